#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/DaneLogowania.h"
#include "hospital/ward/dlgGetPeriod.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/dlgUserData.h"
#include "hospital/ward/dlgZakwaterowanie.h"
#include "hospital/ward/dlgZestawNFZ.h"
#include "platform/data/KvnDataSet.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/tests/DialogSteps.h"

#include <QCalendarWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

constexpr int kUzytkownik = 751;

// The small dialogs of the ward: the period, the NFZ set identifier, the outside-service logins
// kept in a person's rights text under the installation key, the NFZ message history and the
// accommodation periods of a service.
class MaleOknaTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = :k"), {kUzytkownik});
        Db().Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, PRAWA) "
                                 "VALUES (:k, 'Lis', 'Anna', 'L', :p)"),
                  {kUzytkownik, QStringLiteral("[OGOLNE]\r\nA=1\r\n[EWUS]\r\nUSR=anna0\r\nidntLek=55\r\n"
                                               "[EWUS.2]\r\nUSR=anna2\r\nPSW=stare\r\n[DILO]\r\nUSR=x\r\n")});
    }

    void Klucz() {
        const QString plik = m_folder.filePath(QStringLiteral("klucz"));
        QFile klucz(plik);
        ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
        klucz.write(QByteArray(32, '\x33').toHex());
        klucz.close();
        program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);
    }

    QString Prawa() {
        return Select(QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k"), {kUzytkownik}).toString();
    }

    QTemporaryDir m_folder;
};

KvnModal::Runner Hasla(const QString& haslo, const QString& powtorzenie, bool* okWlaczone = nullptr,
                       QString* tytul = nullptr, QString* uzytkownik = nullptr) {
    return Work<TdlgUserData>([=](TdlgUserData& d) {
        if (tytul)
            *tytul = d.windowTitle();
        if (uzytkownik)
            *uzytkownik = d.Uzytkownik()->text() + (d.Uzytkownik()->isReadOnly() ? "|ro" : "|rw");
        d.Haslo()->setText(haslo);
        d.Powtorzenie()->setText(powtorzenie);
        d.ActionList()->UpdateFormState(true, true);
        if (okWlaczone)
            *okWlaczone = d.acnOK()->isEnabled();
        PressOK(d);
    });
}

} // namespace

TEST_F(MaleOknaTest, PeriodAndSetIdentifierConfirmOnlyValidValues) {
    KvnModalScope modal;
    // The period: a start after the end cannot be confirmed; the label joins both dates.
    bool okOdwrotny = true;
    modal.Next(Work<TdlgGetPeriod>([&](TdlgGetPeriod& d) {
        EXPECT_EQ(d.Poczatek()->selectedDate(), QDate(2026, 3, 1));
        EXPECT_EQ(d.Okres()->text(), QStringLiteral("2026-03-01  >  2026-03-31"));
        d.Poczatek()->setSelectedDate(QDate(2026, 4, 2));
        d.ActionList()->UpdateFormState(true, true);
        okOdwrotny = d.acnOK()->isEnabled();
        PressOK(d);
        d.Poczatek()->setSelectedDate(QDate(2026, 3, 31));
        PressOK(d);
    }));
    QDate od(2026, 3, 1);
    QDate doDnia(2026, 3, 31);
    EXPECT_TRUE(WybierzOkres(od, doDnia));
    EXPECT_FALSE(okOdwrotny);
    EXPECT_EQ(od, QDate(2026, 3, 31));
    EXPECT_EQ(doDnia, QDate(2026, 3, 31));

    const struct {
        const char* tekst;
        bool ok;
    } przypadki[] = {{"0", false}, {"-5", false}, {"12a", false}, {"", false}, {" 4711 ", true}};
    for (const auto& p : przypadki) {
        IdentyfikatorZestawuNFZ = 0;
        bool wlaczone = false;
        modal.Next(Work<TdlgZestawNFZ>([&](TdlgZestawNFZ& d) {
            d.Identyfikator()->setText(QString::fromLatin1(p.tekst));
            d.ActionList()->UpdateFormState(true, true);
            wlaczone = d.acnOK()->isEnabled();
            PressOK(d);
        }));
        QPointer<TdlgZestawNFZ> dialog;
        EXPECT_EQ(ExecuteDialog(dialog), p.ok) << p.tekst;
        EXPECT_EQ(wlaczone, p.ok) << p.tekst;
        EXPECT_EQ(IdentyfikatorZestawuNFZ, p.ok ? 4711 : 0) << p.tekst;
    }
}

TEST_F(MaleOknaTest, EwusPasswordIsSealedInTheSectionOfTheInstallationAndReadBack) {
    Klucz();
    KvnModalScope modal;
    const struct {
        int instalacja;
        const char* sekcja;
        const char* usr;
        const char* haslo;
    } przypadki[] = {{2, "EWUS.2", "anna2", "Nowe hasło 2"}, {0, "EWUS", "anna0", "zero-hasło"}};
    for (const auto& p : przypadki) {
        QString tytul;
        QString uzytkownik;
        modal.Next(
            Hasla(QString::fromUtf8(p.haslo), QString::fromUtf8(p.haslo), nullptr, &tytul, &uzytkownik));
        EXPECT_TRUE(EdytujDaneUzytkownika(kUzytkownik, p.instalacja));
        EXPECT_EQ(tytul, QStringLiteral("Dane logowania do e-WUŚ"));
        EXPECT_EQ(uzytkownik, QString::fromLatin1(p.usr) + QStringLiteral("|ro"));

        const TKvnParamList prawa(Prawa());
        const QString zapisane = prawa.ReadAsString(QString::fromLatin1(p.sekcja), QStringLiteral("PSW"));
        const QString haslo = QString::fromUtf8(p.haslo);
        EXPECT_NE(zapisane, haslo);
        EXPECT_NE(zapisane, QString::fromLatin1(haslo.toUtf8().toBase64()));
        EXPECT_TRUE(KvnSekrety::Zabezpieczone(zapisane)) << zapisane.toStdString();
        // The rest of the rights text stays as it was.
        EXPECT_EQ(prawa.ReadAsString(QStringLiteral("OGOLNE"), QStringLiteral("A")), QStringLiteral("1"));
        EXPECT_EQ(prawa.ReadAsString(QStringLiteral("EWUS"), QStringLiteral("idntLek")),
                  QStringLiteral("55"));
        EXPECT_EQ(prawa.ReadAsString(QStringLiteral("DILO"), QStringLiteral("USR")), QStringLiteral("x"));
        EXPECT_EQ(prawa.ReadAsString(QString::fromLatin1(p.sekcja), QStringLiteral("USR")),
                  QString::fromLatin1(p.usr));

        program->OdczytEwus(p.instalacja, kUzytkownik);
        EXPECT_EQ(program->eWUS_usr, QString::fromLatin1(p.usr));
        EXPECT_EQ(program->eWUS_psw, haslo);
    }
    // Only one PSW line in the section, the new one.
    EXPECT_EQ(Prawa().count(QStringLiteral("PSW=")), 2);
}

TEST_F(MaleOknaTest, LegacyBase64PasswordStillReads) {
    Db().Exec(QStringLiteral("UPDATE Osoby SET PRAWA = :p WHERE KLUCZ = :k"),
              {QStringLiteral("[EWUS]\r\nUSR=anna0\r\nPSW=") +
                   QString::fromLatin1(QStringLiteral("dawne hasło").toUtf8().toBase64()) +
                   QStringLiteral("\r\n"),
               kUzytkownik});
    program->OdczytEwus(0, kUzytkownik);
    EXPECT_EQ(program->eWUS_psw, QStringLiteral("dawne hasło"));
}

TEST_F(MaleOknaTest, DifferingRepetitionOrNoKeyStoresNothing) {
    KvnModalScope modal;
    KvnInteractionScope interakcja;
    const QString przed = Prawa();
    bool ok = true;
    modal.Next(Hasla(QStringLiteral("abc"), QStringLiteral("abd"), &ok));
    EXPECT_FALSE(EdytujDaneUzytkownika(kUzytkownik, 0));
    EXPECT_FALSE(ok);

    // No installation key: refused with the message, nothing written.
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<TdlgUserData&>(w);
        d.Haslo()->setText(QStringLiteral("abc"));
        d.Powtorzenie()->setText(QStringLiteral("abc"));
        PressOK(d);
        EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
        return d.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(EdytujDaneUzytkownika(kUzytkownik, 0));
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Brak klucza do zabezpieczenia haseł")});
    EXPECT_EQ(Prawa(), przed);
}

TEST_F(MaleOknaTest, CredentialsModeKeepsTheGivenUserAndReturnsTrimmedValues) {
    KvnModalScope modal;
    TDaneLogowania dane;
    dane.PUsr = QStringLiteral("ola");
    dane.PCaption = QStringLiteral("Logowanie do usługi");
    QString tytul;
    QString uzytkownik;
    modal.Next(Hasla(QStringLiteral(" sekret "), QStringLiteral(" sekret "), nullptr, &tytul, &uzytkownik));
    QPointer<TdlgUserData> dialog;
    EXPECT_TRUE(ExecuteDialog(dialog, {0, 0}, &dane));
    EXPECT_EQ(tytul, QStringLiteral("Logowanie do usługi"));
    EXPECT_EQ(uzytkownik, QStringLiteral("ola|ro"));
    EXPECT_EQ(dane.PHsl, QStringLiteral("sekret"));
}

TEST_F(MaleOknaTest, NfzHistoryShowsTheMessagesOfTheStayOrSaysNoneWereSent) {
    const int pobyt = NowyPobyt(Chwila(2026, 3, 2));
    const int inny = NowyPobyt(Chwila(2026, 3, 5), 0, kInny);
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) "
                             "VALUES (9101, :p, :b, 0, 'S')"),
              {kPacjent, pobyt});
    Db().Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, XML) "
                             "VALUES (9101, 1, 'NFZ', :x)"),
              {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><komunikat id=\"7\" nazwa=\"SZP\">"
                              "<pozycja>tekst</pozycja></komunikat>")});
    Db().Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, XML) "
                             "VALUES (9101, 2, 'PE', '<podpis/>')"));
    KvnModalScope modal;
    modal.Next(Work<TdlgHistoriaNFZ>([](TdlgHistoriaNFZ& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Historia komunikacji z NFZ"));
        EXPECT_FALSE(d.btnCancel()->isVisibleTo(&d));
        EXPECT_EQ(d.dmHistoriaXML()->PozycjeHistoriXML()->RecordCount(), 1);
        EXPECT_TRUE(d.Informacja()->text().isEmpty());
        // The declaration, then the message.
        const QAbstractItemModel& drzewo = *d.rmkXML()->MainView->model();
        ASSERT_EQ(drzewo.rowCount(), 2);
        EXPECT_EQ(drzewo.index(0, 0).data().toString(), QStringLiteral("xml"));
        EXPECT_EQ(drzewo.index(1, 0).data().toString(), QStringLiteral("komunikat (7 : SZP)"));
        EXPECT_TRUE(d.rmkXML()->MainView->isExpanded(drzewo.index(1, 0)));
        PressOK(d);
    }));
    QPointer<TdlgHistoriaNFZ> dialog;
    EXPECT_TRUE(ExecuteDialog(dialog, {QChar(u'S'), kPacjent, pobyt, 0}));

    modal.Next(Work<TdlgHistoriaNFZ>([](TdlgHistoriaNFZ& d) {
        EXPECT_EQ(d.Informacja()->text(), QStringLiteral("  Dane nie były wysyłane do NFZ"));
        EXPECT_FALSE(d.rmkXML()->IsData());
        PressOK(d);
    }));
    EXPECT_TRUE(ExecuteDialog(dialog, {QChar(u'S'), kInny, inny, 0}));
}

TEST_F(MaleOknaTest, AccommodationPeriodsMustLieWithinTheService) {
    KvnModalScope modal;
    KvnInteractionScope interakcja;
    TListaZakwaterowania lista;
    // Loaded entries pass unchecked, even one outside the service.
    lista.push_back({QStringLiteral("a"), std::make_unique<TDaneZakwaterowania>(TDaneZakwaterowania{
                                              QStringLiteral("2"), QDate(2026, 1, 1), QDate(2026, 1, 2)})});
    const QDate od(2026, 3, 10);
    const QDate doDnia(2026, 3, 20);

    // Cancel leaves the caller's list and status.
    ZakwaterowanieSprawnosc = QStringLiteral("1");
    modal.Next(Work<TdlgZakwaterowanie>([](TdlgZakwaterowanie& d) {
        d.Zakwaterowania()->First();
        d.Zakwaterowania()->Delete();
        d.Sprawnosc()->SetValue(QStringLiteral("3"));
        d.acnCancel()->trigger();
    }));
    EXPECT_FALSE(EdytujZakwaterowanie(lista, QStringLiteral("1"), od, doDnia));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Tekst, QStringLiteral("a"));
    EXPECT_EQ(ZakwaterowanieSprawnosc, QStringLiteral("1"));

    const struct {
        QDate od;
        QDate doDnia;
        const char* blad;
    } przypadki[] = {
        {QDate(2026, 3, 9), QDate(2026, 3, 20), "Okres zakwaterowania wykracza poza okres świadczenia"},
        {QDate(2026, 3, 10), QDate(2026, 3, 21), "Okres zakwaterowania wykracza poza okres świadczenia"},
        {QDate(2026, 3, 15), QDate(2026, 3, 12),
         "Data początku okresu zakwaterowania jest późniejsza od daty początku"},
        {QDate(2026, 3, 10), QDate(2026, 3, 20), nullptr},
    };
    modal.Next(Work<TdlgZakwaterowanie>([&](TdlgZakwaterowanie& d) {
        KvnDataSet& t = *d.Zakwaterowania();
        EXPECT_EQ(t.RecordCount(), 1);
        EXPECT_EQ(d.Sprawnosc()->Value(), QStringLiteral("2"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("OpisMiejsca")).AsString(),
                  QStringLiteral("miejsce świadczenia usług hotelarskich"));
        t.Append();
        // A new row starts with the service's days; without a place it is refused.
        EXPECT_EQ(t.FieldByName(QStringLiteral("DataOd")).AsDateTime().date(), QDate(2026, 3, 10));
        EXPECT_EQ(t.FieldByName(QStringLiteral("DataDo")).AsDateTime().date(), QDate(2026, 3, 20));
        try {
            t.Post();
            ADD_FAILURE() << "posted without a place";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak kodu miejsca zakwaterowania"));
        }
        t.FieldByName(QStringLiteral("KodMiejsca")).SetAsString(QStringLiteral("1"));
        for (const auto& p : przypadki) {
            t.FieldByName(QStringLiteral("DataOd")).SetAsDateTime(p.od.startOfDay());
            t.FieldByName(QStringLiteral("DataDo")).SetAsDateTime(p.doDnia.startOfDay());
            try {
                t.Post();
                EXPECT_EQ(p.blad, nullptr);
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(p.blad ? p.blad : ""));
            }
        }
        // Editing the loaded entry checks it.
        t.First();
        t.Edit();
        EXPECT_THROW(t.Post(), EKvnError);
        t.Cancel();
        d.Sprawnosc()->SetValue(QStringLiteral("4"));
        PressOK(d);
    }));
    EXPECT_TRUE(EdytujZakwaterowanie(lista, QStringLiteral("2"), od, doDnia));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].Tekst, QStringLiteral("0"));
    EXPECT_EQ(lista[0].Dane->vKod, QStringLiteral("2"));
    EXPECT_EQ(lista[1].Tekst, QStringLiteral("1"));
    EXPECT_EQ(lista[1].Dane->vKod, QStringLiteral("1"));
    EXPECT_EQ(lista[1].Dane->vPoczatek, QDate(2026, 3, 10));
    EXPECT_EQ(lista[1].Dane->vKoniec, QDate(2026, 3, 20));
    EXPECT_EQ(ZakwaterowanieSprawnosc, QStringLiteral("4"));
}
