#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/fOddzial.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/dlgWypisZeSzpitala.h"
#include "testsupport/ScreenFit.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnScrollBox.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScreen>
#include <QTimeEdit>

namespace {

constexpr int kLekarz = 7431;
constexpr int kBezPesel = 7432;

// The discharge dialog over the stay object of a ward workstation: the clock at noon of 20 March
// 2026, the patient admitted on the 18th at 10:00 to bed A with an attending doctor.
class WypisZeSzpitalaTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Sowa', "
                                      "'Ewa', 'L')"),
                       {kLekarz});
        for (int p : {kPacjent, kInny})
            database->Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '80010112345' WHERE KLUCZ = :k"), {p});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Bąk', 'Ola')"),
            {kBezPesel});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        Wyczysc();
        program->UserId = QStringLiteral("LEKARZ1");
        PrawoDoOddzialu();
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :k"), {kOddzial});
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
    }

    // No stays, records or entitlements; beds A and B free.
    void Wyczysc() {
        obj->ZamknijWszystko();
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Zlecenia", "DELETE FROM Historia", "DELETE FROM Uprawnienia",
                              "DELETE FROM Odpowiedzi_ewus", "DELETE FROM Swiadczenia_pacjenta"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE Lozka SET STAN = 'W', PACJENT = NULL WHERE KLUCZ IN (:a, :b)"),
                  {kLozkoA, kLozkoB});
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    // The stay of the patient on bed A, with the doctor unless told otherwise, opened in the object.
    int Przyjety(int pacjent = kPacjent, bool zLekarzem = true, int lozko = kLozkoA) {
        const int pobyt = NowyPobyt(Chwila(2026, 3, 18), lozko, pacjent);
        if (zLekarzem)
            Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LEKARZ = :l WHERE POBYT = :p"),
                      {kLekarz, pobyt});
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N', DOK_UBEZP_ODDZIAL_NFZ = '06' "
                           "WHERE KLUCZ = :p"),
            {pobyt});
        obj->ZamknijWszystko();
        Otworz(pobyt, pacjent);
        return pobyt;
    }

    void Wpis(int pobyt, const char* typ, const char* rodzaj, const QVariant& procedura,
              const QDateTime& data, const QDateTime& dataDo = {}) {
        static int klucz = 7440;
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, PROCEDURA, "
                           "DATA, DATA_DO) VALUES (:k, :pa, :po, :z, :t, :r, :pr, :d, :dd)"),
            {++klucz, kPacjent, pobyt, kOddzial, QString::fromLatin1(typ), QString::fromLatin1(rodzaj),
             procedura, data, dataDo.isValid() ? QVariant(dataDo) : QVariant()});
    }

    // Runs the dialog; the work gets it after its installation and answers whether it closed
    // with OK (the dialog's own result unless the work ends it otherwise).
    bool Wypis(const std::function<void(TdlgWypisZeSzpitala&)>& work) {
        KvnModalScope modal;
        modal.Next([&work](QWidget& w) {
            auto& d = dynamic_cast<TdlgWypisZeSzpitala&>(w);
            work(d);
            return d.result() == QDialog::Accepted;
        });
        return TdlgWypisZeSzpitala::Wypisz(*obj);
    }

    // The save's error text; empty when it went through or a "no" ended it silently.
    static QString Blad(TdlgWypisZeSzpitala& d) {
        try {
            d.acnZapisz->Execute();
        } catch (const EKvnError& e) {
            return e.Message();
        } catch (const EKvnAbort&) {
        }
        return {};
    }

    QString Wiersz(const QString& sql, int pobyt) { return Select(sql, {pobyt}).toString(); }

    QPointer<TfrmOddzial> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(WypisZeSzpitalaTest, TheRecordDischargesOnlyWithADoctorAndTheSaveClosesEverything) {
    const int bezLekarza = Przyjety(kPacjent, false);
    OpenForm(okno,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->actWypis->isEnabled());
    try {
        okno->actWypis->Execute();
        ADD_FAILURE() << "no doctor, yet the dialog ran";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak danych o lekarzu prowadzącym"));
    }
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LEKARZ = :l WHERE POBYT = :p"),
              {kLekarz, bezLekarza});
    obj->ZamknijWszystko();
    Otworz(bezLekarza);
    okno->ActionList()->UpdateFormState(true, true);

    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<TdlgWypisZeSzpitala&>(w);
        // Now, to the minute, by the attending doctor; a ward without settings takes the fixed defaults.
        EXPECT_EQ(d.DataWypisu(), Chwila(2026, 3, 20, 12));
        EXPECT_EQ(d.eOsoba->text(), QStringLiteral("Sowa Ewa"));
        d.acnZapisz->Execute();
        return d.result() == QDialog::Accepted;
    });
    okno->actWypis->Execute();
    EXPECT_TRUE(modal.AllUsed());

    EXPECT_EQ(
        Wiersz(QStringLiteral("SELECT STAN || WYPIS || COALESCE(LOZKO, '-') || WYP_TRYB || WYP_SWIADCZ || "
                              "'/' || GL_SWIADCZENIE || '/' || KODSWIADCZMZ || '/' || KODSWIADCZMZ3 FROM "
                              "RuchOddzialowy WHERE POBYT = :p"),
               bezLekarza),
        QStringLiteral("ZZ-12/1.1/0.1/1"));
    EXPECT_EQ(Select(QStringLiteral("SELECT WYP_DATA FROM RuchOddzialowy WHERE POBYT = :p"), {bezLekarza})
                  .toDateTime(),
              Chwila(2026, 3, 20, 12));
    EXPECT_EQ(Wiersz(QStringLiteral("SELECT STAN || WYP_TRYB || TRYB || CHARAKTER FROM DaneRuchuSzpitalnego "
                                    "WHERE POBYT = :p"),
                     bezLekarza),
              QStringLiteral("Z110"));
    EXPECT_EQ(
        Wiersz(QStringLiteral("SELECT LIST(TYP || RODZAJ || STAN || ZLC_OSOBA || '/' || ZLC_ZAKLAD || '/' || "
                              "IIF(NA_KIEDY = DATA AND WYK_DATA = DATA, 'T', 'N')) FROM Zlecenia WHERE "
                              "POBYT = :p"),
               bezLekarza),
        QStringLiteral("ZJW%1/%2/T").arg(kLekarz).arg(kOddzial));
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("W"));
}

// The dialog opens at the size of its fields, within the screen, and shows them all at once.
TEST_F(WypisZeSzpitalaTest, TheDialogOpensAtTheSizeOfItsFieldsWithinTheScreen) {
    Przyjety();
    Wypis([](TdlgWypisZeSzpitala& d) {
        d.show();
        QApplication::processEvents();
        const QSize ekran = d.screen()->availableGeometry().size().boundedTo(kWorkstationScreen);
        EXPECT_EQ(d.size().boundedTo(ekran), d.size()) << d.width() << "x" << d.height();
        EXPECT_FALSE(ScrollBarsShown(*d.sbxData())) << d.width() << "x" << d.height();
        d.hide();
    });
}

TEST_F(WypisZeSzpitalaTest, TheClinicalRecordHoldsTheDischargeBackByItsLastTimes) {
    const int pobyt = Przyjety();
    Wpis(pobyt, "B", "Z", 5, Chwila(2026, 3, 19, 9));                          // a procedure
    Wpis(pobyt, "O", "Z", 6, Chwila(2026, 3, 19, 8), Chwila(2026, 3, 19, 11)); // an operation and its end
    Wpis(pobyt, "O", "Z", 7, Chwila(2026, 3, 18, 12));                         // an operation without end
    Wpis(pobyt, "B", "B", QVariant(), Chwila(2026, 3, 20, 9));                 // a bare examination
    const QString wczesniej =
        QStringLiteral("Data wypisu wcześniejsza od czasu wykonania procedury/obserwacji/podania leków");
    const struct {
        QDateTime kiedy;
        QString blad;
    } proby[] = {
        {Chwila(2026, 3, 17, 12), QStringLiteral("Data wypisu wcześniejsza od daty przyjęcia")},
        {Chwila(2026, 3, 19, 8, 59), wczesniej},
        {Chwila(2026, 3, 19, 10, 59), wczesniej},
        {Chwila(2026, 3, 19, 11), {}}, // equal to the operation's end
    };
    EXPECT_TRUE(Wypis([&](TdlgWypisZeSzpitala& d) {
        // The second health-ministry code alone is enough.
        Ruch().FieldByName(QStringLiteral("KODSWIADCZMZ")).Clear();
        for (const auto& p : proby) {
            d.SetDataWypisu(p.kiedy);
            EXPECT_EQ(Blad(d), p.blad) << p.kiedy.toString(Qt::ISODate).toStdString();
        }
    }));
    EXPECT_EQ(Select(QStringLiteral("SELECT WYP_DATA FROM DaneRuchuSzpitalnego WHERE POBYT = :p"), {pobyt})
                  .toDateTime(),
              Chwila(2026, 3, 19, 11));
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :p AND TYP = 'Z'"), {pobyt}),
        1);
}

TEST_F(WypisZeSzpitalaTest, MissingDataStopTheSaveInTheirOrderAndNothingIsWritten) {
    const int pobyt = Przyjety();
    const struct {
        const char* pole;
        bool oddzial;
        QString blad;
    } braki[] = {
        {"WYP_SWIADCZ", true, QStringLiteral("Brak opisu świadczenia")},
        {"GL_SWIADCZENIE", true, QStringLiteral("Brak opisu świadczenia dla NFZ")},
        {"KODSWIADCZMZ", true, {}},
        {"KODSWIADCZMZ3", true, QStringLiteral("Brak kodu świadczenia MZ")},
        {"WYP_TRYB", false, QStringLiteral("Brak trybu wypisu ze szpitala")},
        {"TRYB", false, QStringLiteral("Brak danych o trybie hospitalizacji")},
    };
    EXPECT_FALSE(Wypis([&](TdlgWypisZeSzpitala& d) {
        d.SetOsoba(0);
        EXPECT_EQ(Blad(d), QStringLiteral("Brak danych o osobie wypisującej"));
        d.SetOsoba(kLekarz);
        // Each field emptied alone; the health-ministry codes fail only both together.
        for (const auto& b : braki) {
            KvnField& pole = (b.oddzial ? Ruch() : Dane()).FieldByName(QString::fromLatin1(b.pole));
            const QString bylo = pole.AsString();
            pole.Clear();
            if (b.blad.isEmpty())
                continue;
            EXPECT_EQ(Blad(d), b.blad) << b.pole;
            pole.SetAsString(bylo);
            if (QLatin1String(b.pole) == QLatin1String("KODSWIADCZMZ3")) {
                Ruch().FieldByName(QStringLiteral("KODSWIADCZMZ")).SetAsString(QStringLiteral("0.1"));
            }
        }
        d.reject();
    }));
    EXPECT_EQ(
        Wiersz(QStringLiteral("SELECT STAN || COALESCE(WYP_SWIADCZ, '-') FROM RuchOddzialowy WHERE POBYT = "
                              ":p"),
               pobyt),
        QStringLiteral("O-"));
    EXPECT_FALSE(Edytowany(Ruch()));
    EXPECT_FALSE(Edytowany(Dane()));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :p"), {pobyt}), 0);
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("Z/%1").arg(kPacjent));
}

TEST_F(WypisZeSzpitalaTest, ADischargeMoreThanADayAheadIsAskedAbout) {
    const int pobyt = Przyjety();
    EXPECT_TRUE(Wypis([&](TdlgWypisZeSzpitala& d) {
        d.SetDataWypisu(Chwila(2026, 3, 22, 8));
        interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad(d), QString()) << "a no ends silently";
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :p"), {pobyt}), 0);
        d.SetDataWypisu(Chwila(2026, 3, 21, 23, 59));
        d.acnZapisz->Execute();
    }));
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Wypis do przodu, czy tak ma pozostać ?")});
}

TEST_F(WypisZeSzpitalaTest, DefaultsComeFromTheWardThenTheVariablesAndCancelTakesThemBack) {
    Db().Exec(
        QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
        {QStringLiteral("[Domyslne]\nSwiadczenie=3\nGl_swiadczenie=2.5\nSwiadczenie_MZ=0.2\n"
                        "Swiadczenie_MZ3=4\nTryb_Wypisu=2\n[ListaSwiadczenMZ]\n0.2=Pierwszy\n0.3=Drugi\n"),
         kOddzial});
    program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("TrybHospitalizacji"),
                                     QStringLiteral("3"));
    program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("CharakterHospitalizacji"),
                                     QStringLiteral("2"));
    const int pobyt = Przyjety();
    Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET TRYB = 0, CHARAKTER = NULL WHERE POBYT = :p"),
              {pobyt});
    obj->ZamknijWszystko();
    Otworz(pobyt);
    EXPECT_FALSE(Wypis([&](TdlgWypisZeSzpitala& d) {
        const auto pole = [](KvnDataSet& ds, const char* n) {
            return ds.FieldByName(QString::fromLatin1(n)).AsString();
        };
        EXPECT_EQ(QStringList({pole(Ruch(), "WYP_SWIADCZ"), pole(Ruch(), "GL_SWIADCZENIE"),
                               pole(Ruch(), "KODSWIADCZMZ"), pole(Ruch(), "KODSWIADCZMZ3"),
                               pole(Dane(), "WYP_TRYB"), pole(Dane(), "TRYB"), pole(Dane(), "CHARAKTER")}),
                  QStringList({"3", "2.5", "0.2", "4", "2", "3", "2"}));
        EXPECT_EQ(d.ListaKodowMZ(), QStringList({"0.2=Pierwszy", "0.3=Drugi"}));
        EXPECT_TRUE(d.UprawnieniaWidoczne());
        d.reject();
    }));
    EXPECT_TRUE(Ruch().FieldByName(QStringLiteral("WYP_SWIADCZ")).IsNull());
    EXPECT_EQ(Dane().FieldByName(QStringLiteral("TRYB")).AsInteger(), 0);
    EXPECT_TRUE(Dane().FieldByName(QStringLiteral("CHARAKTER")).IsNull());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :p"), {pobyt}), 0);
}

TEST_F(WypisZeSzpitalaTest, TheEntitlementBoxNeedsAPeselAndAPayerOtherThanThePatient) {
    const struct {
        int pacjent;
        const char* instytucja;
        bool widoczne;
    } cases[] = {
        {kPacjent, "N", true}, {kPacjent, "P", false}, {kPacjent, "", false}, {kBezPesel, "N", false}};
    for (const auto& c : cases) {
        Wyczysc();
        const int pobyt = Przyjety(c.pacjent);
        Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = :i WHERE KLUCZ = :p"),
                  {*c.instytucja ? QVariant(QString::fromLatin1(c.instytucja)) : QVariant(), pobyt});
        obj->ZamknijWszystko();
        Otworz(pobyt, c.pacjent);
        Wypis([&](TdlgWypisZeSzpitala& d) {
            EXPECT_EQ(d.UprawnieniaWidoczne(), c.widoczne) << c.pacjent << c.instytucja;
            EXPECT_EQ(d.chkUprawnienia->isVisibleTo(&d), c.widoczne) << c.pacjent << c.instytucja;
            d.reject();
        });
    }
}

TEST_F(WypisZeSzpitalaTest, AnEntitlementErrorIsReportedAndTheDischargeCommitsWithoutItsRows) {
    const int pobyt = Przyjety();
    // Every day of the stay confirmed, so the stay's own rows are written; a service before the
    // admission on a day without an answer then fails the list.
    for (int dzien : {18, 19, 20})
        Db().Exec(
            QStringLiteral("INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (:p, :d, "
                           "'11', '<status_cwu_odp id_operacji=\"OP\"/>')"),
            {kPacjent, Chwila(2026, 3, dzien, 9)});
    Db().Exec(
        QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, POBYT, DATA_OD, DATA_DO, DOKASY) VALUES "
                       "(7450, :p, '2026-03-15', '2026-03-15', 'T')"),
        {pobyt});
    obj->ZamknijWszystko();
    Otworz(pobyt);
    EXPECT_TRUE(Wypis([&](TdlgWypisZeSzpitala& d) {
        ASSERT_TRUE(d.UprawnieniaWidoczne());
        d.chkUprawnienia->setChecked(true);
        d.acnZapisz->Execute();
    }));
    ASSERT_EQ(interakcja.Script().Messages().size(), 1);
    const QString uwaga = interakcja.Script().Messages().constFirst();
    EXPECT_TRUE(uwaga.startsWith(QStringLiteral("UWAGA"))) << uwaga.toStdString();
    for (const char* linia : {"Wystąpiły błędy przy tworzeniu wykazu uprawnień",
                              "Brak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala"})
        EXPECT_TRUE(uwaga.contains(QString::fromUtf8(linia))) << uwaga.toStdString();
    EXPECT_EQ(Wiersz(QStringLiteral("SELECT STAN FROM DaneRuchuSzpitalnego WHERE POBYT = :p"), pobyt),
              QStringLiteral("Z"));
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("W"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p"), {pobyt}), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Odpowiedzi_ewus WHERE NR_OSW IS NOT NULL")), 0);

    // Another patient with the missing day answered: the list is built with the discharge.
    const int drugi = Przyjety(kInny, true, kLozkoB);
    for (int dzien : {15, 18, 19, 20})
        Db().Exec(
            QStringLiteral("INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (:p, :d, "
                           "'11', '<status_cwu_odp id_operacji=\"OP\"/>')"),
            {kInny, Chwila(2026, 3, dzien, 10)});
    Db().Exec(
        QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, POBYT, DATA_OD, DATA_DO, DOKASY) VALUES "
                       "(7451, :p, '2026-03-15', '2026-03-15', 'T')"),
        {drugi});
    obj->ZamknijWszystko();
    Otworz(drugi, kInny);
    interakcja.Script().Clear();
    EXPECT_TRUE(Wypis([&](TdlgWypisZeSzpitala& d) {
        d.chkUprawnienia->setChecked(true);
        d.acnZapisz->Execute();
    }));
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p"), {drugi}), 4);
}

} // namespace
