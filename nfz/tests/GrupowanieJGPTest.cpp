#include "clinic/dmHistoriaXML.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nfz/contracts/gWyborProduktuKontraktowego.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "nfz/jgp/gJGP_SZP.h"
#include "nfz/jgp/tests/JgpFixture.h"
#include "nfz/tests/OknoSwiadczenOddzialu.h"
#include "platform/core/KvnDateTime.h"
#include "platform/firebird/FbStatement.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

// The grouping dialog over a ward stay: the stay's data and the state of the form, the candidates
// of a stored result, the registration of the chosen group with its product and contract, and the
// ward services window's two grouping actions.

namespace {

constexpr int kWersja = 9401;
constexpr int kUmowa = 9402;
constexpr int kSwiadczenie = 9403;
constexpr int kProdukt = 9405;
constexpr int kProcedura = 9481;
const char* const kKodProd = "5.51.01.0001";

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// A result message of one service of the stay's visit 1 with the groups given as attribute texts.
QString Wynik(int pobyt, const QStringList& grupy, bool symulacja = false, const QString& daneZestawu = {}) {
    QString jgp;
    for (const QString& g : grupy)
        jgp += QStringLiteral("<jgp nr-wersji-grupera=\"5.16.%1\" %2/>").arg(kWersja).arg(g);
    const QString id = QString::number(pobyt);
    return QStringLiteral("<komunikat><zestaw-swiadczen id-zest-swiad=\"") + id +
           QStringLiteral("\" nr-wersji=\"1\"") +
           (symulacja ? QStringLiteral(" symulacja=\"Tak\"") : QString()) + QStringLiteral("><dane-zestawu") +
           daneZestawu + QStringLiteral("><swiadczenie id-swiad=\"") + id + QStringLiteral("001\">") + jgp +
           QStringLiteral("</swiadczenie></dane-zestawu></zestaw-swiadczen></komunikat>");
}

class GrupowanieJGPTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        Jgp(d, kWersja)
            .grupa("A01", kKodProd, 5000.5, "Zabieg A")
            .lproc("L1", "47.01", "2")
            .regula("A01", "ICD9", "L1")
            .wersja(2026, 1, 12, 1);
        d.Exec(QStringLiteral(
                   "UPDATE Jgp_zakresy SET KOD_PROD = :k, WSPOLCZYNNIK = 1.25 WHERE GRUPA = 'A01' AND "
                   "WERSJA = :w"),
               {QString::fromLatin1(kKodProd), kWersja});
        d.Exec(
            QStringLiteral("UPDATE Zaklady SET SYMBOL = 'OW01', DANE = :d WHERE KLUCZ = :z"),
            {QStringLiteral("[ModyfikatoryJGP]\r\n%1=M1\r\n").arg(QString::fromLatin1(kKodProd)), kOddzial});
        d.Exec(
            QStringLiteral("UPDATE Pacjenci SET PLEC = 'M', DATAURODZENIA = '1980-01-01' WHERE KLUCZ = :k"),
            {kPacjent});
        d.Exec(QStringLiteral("INSERT INTO Umowy_nfz (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA, "
                              "WERSJA_GRUPERA_3) VALUES (:k, 0, '01/SZP/2026', 2026, '03', :w)"),
               {kUmowa, QStringLiteral("5.16.%1").arg(kWersja)});
        d.Exec(QStringLiteral(
                   "INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA, AKTYWNE) VALUES (:k, :s, 'JGP A01', "
                   "'T')"),
               {kSwiadczenie, QString::fromLatin1(kKodProd)});
        d.Exec(
            QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, PUNKTY, ID_PAKIETU) VALUES (:s, "
                           "2026, 1, 77)"),
            {kSwiadczenie});
        d.Exec(QStringLiteral("INSERT INTO Swiadczenia_zakladu (SWIADCZENIE, ZAKLAD) VALUES (:s, :z)"),
               {kSwiadczenie, kOddzial});
        Produkt(kProdukt, "OW01");
        d.Exec(QStringLiteral(
                   "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM) VALUES (:k, 'Appendektomia', '47.01')"),
               {kProcedura});
    }

    // A contract product of the service for the ward's symbol, carried out by the ward in March.
    static void Produkt(int klucz, const char* zaklad, int umowa = kUmowa, int wyroznik = 1) {
        SessionDatabase& d = *database;
        d.Exec(
            QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, KOD_PROD, NAZWA_PROD, ROK, ZAKLAD) VALUES "
                           "(:k, :kod, 'Produkt JGP', 2026, :z)"),
            {klucz, QStringLiteral("03.4580.%1").arg(klucz), QString::fromLatin1(zaklad)});
        AnotherPair(klucz, umowa, wyroznik);
        d.Exec(QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (:s, :p)"),
               {kSwiadczenie, klucz});
    }
    static void AnotherPair(int produkt, int umowa, int wyroznik) {
        static int klucz = 94900;
        SessionDatabase& d = *database;
        ++klucz;
        d.Exec(QStringLiteral("INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, "
                              "ID_PAKIETU) VALUES (:k, :u, 0, :p, 3, :w, 77)"),
               {klucz, umowa, produkt, wyroznik});
        d.Exec(QStringLiteral("INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD) VALUES (:k, :z)"),
               {klucz, kOddzial});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        if (HasFatalFailure())
            return;
        PrawoDoOddzialu();
        program->SetDictionary(QStringLiteral("2026"), QStringLiteral("OstatnieUmowyNFZ_SZP"),
                               QStringLiteral("%1;0=01/SZP/2026.0 : Leczenie szpitalne").arg(kUmowa),
                               aplmClear);
        program->SetDictionary(QString(), QStringLiteral("TrybHospitalizacjiNFZ"),
                               QStringLiteral("1=planowa\n2=nagła\n3=jednodniowa"), aplmClear);
        program->SetDictionary(QString(), QStringLiteral("TrybWypisuMz2002"),
                               QStringLiteral("2=zakończenie procesu\n9=zgon"), aplmClear);
    }

    void TearDown() override {
        if (obj)
            obj->AnulujRuchSzpitalny();
        SzpitalTest::TearDown();
    }

    // A stay admitted on 10 March 2026 with the ward's procedure 47.01 and main diagnosis K35.8,
    // discharged from the hospital at that ward movement when a date is given, opened afresh.
    int Stay(const QDateTime& wypis, const QString& tryb = QStringLiteral("2"), int trybHosp = 3,
             const QDateTime& wypisOddzialu = {}) {
        pobyt = OtwartyPobytNaOddziale(QDateTime(D(2026, 3, 10), QTime(8, 0)));
        Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = :p"),
                  {pobyt});
        Db().Exec(
            QStringLiteral("UPDATE RuchOddzialowy SET WIZYTA = 1, CHOROBAZAS1 = 'K35.8', KODSWIADCZMZ = "
                           "'4580', WYP_DATA = :w WHERE POBYT = :p"),
            {wypisOddzialu.isValid() ? QVariant(wypisOddzialu)
                                     : (wypis.isValid() ? QVariant(wypis) : QVariant()),
             pobyt});
        Db().Exec(
            QStringLiteral("UPDATE DaneRuchuSzpitalnego SET WYP_DATA = :w, WYP_TRYB = :t, TRYB = :h WHERE "
                           "POBYT = :p"),
            {wypis.isValid() ? QVariant(wypis) : QVariant(), tryb, trybHosp, pobyt});
        Db().Exec(QStringLiteral("DELETE FROM Historia WHERE POBYT = :p"), {pobyt});
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DOKASY, "
                           "DATA) VALUES (:k, :pac, :p, 1, :z, :pr, 'T', :d)"),
            {pobyt * 10, kPacjent, pobyt, kOddzial, kProcedura, QDateTime(D(2026, 3, 10), QTime(11, 0))});
        Otworz(pobyt);
        obj->SetZaklad(kOddzial);
        obj->FCanEditDaneOddzialu = true;
        obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjentaOtworz(kPacjent, pobyt);
        return pobyt;
    }

    // Runs the dialog; the step works it and answers how it closes.
    bool Run(const std::function<bool(TjgpSZP&)>& krok, bool nadpisanie = false) {
        modal.Next([krok](QWidget& w) { return krok(dynamic_cast<TjgpSZP&>(w)); });
        return WykonajJGP(obj.get(), nadpisanie);
    }

    static void Odswiez(TjgpSZP& d) { d.ActionList()->UpdateFormState(true, true); }

    static void Wybierz(TjgpSZP& d, int wiersz) {
        d.WybraneJGP->setCurrentRow(wiersz);
        Odswiez(d);
    }

    // Stores the result as the stay's current position.
    static void Zapisz(TjgpSZP& d, const QString& xml) {
        d.dmHistoriaXML()->ZapiszJGP(QStringLiteral("WG"), xml);
        d.OdczytajPozycjeJGP();
    }

    QVariantList Service(const char* kolumny) {
        FbStatement st(
            Db().Connection(),
            QStringLiteral("SELECT %1 FROM Swiadczenia_pacjenta WHERE POBYT = :p AND WERSJA_GRUPERA IS "
                           "NOT NULL")
                .arg(QString::fromLatin1(kolumny)));
        st.SetParam(0, pobyt);
        st.Execute();
        QVariantList w;
        if (st.Fetch())
            for (int i = 0; i < int(QString::fromLatin1(kolumny).count(u',')) + 1; ++i)
                w << st.Value(i);
        st.Close();
        return w;
    }

    int Services() {
        return Db()
            .Select(QStringLiteral(
                        "SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p AND WERSJA_GRUPERA "
                        "IS NOT NULL"),
                    {pobyt})
            .toInt();
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{QDateTime(QDate(2026, 4, 15), QTime(10, 0))};
    KvnModalScope modal;
    int pobyt = 0;
};

const QString kTrybKomunikat =
    QStringLiteral("Niezgodność trybu hospitalizacji z dniami pobytu (hospitalizacja jednodniowa)");

TEST_F(GrupowanieJGPTest, TheDaysModeAndReasonsFollowTheStay) {
    const struct {
        const char* opis;
        QDateTime wypis;
        const char* tryb;
        int trybHosp;
        QDateTime wypisOddzialu;
        bool wypisany;
        int dni;
        bool komunikat;
        const char* powody;
    } przypadki[] = {
        {"same day, one-day mode", QDateTime(D(2026, 3, 10), QTime(18, 0)), "2", 3, {}, true, 1, false, ""},
        {"same day, planned mode", QDateTime(D(2026, 3, 10), QTime(18, 0)), "2", 1, {}, true, 1, true, ""},
        {"three nights, death", QDateTime(D(2026, 3, 13), QTime(18, 0)), "9", 1, {}, true, 4, false, ""},
        {"two days in one-day mode", QDateTime(D(2026, 3, 12), QTime(18, 0)), "2", 3, {}, true, 2, true, ""},
        // A ward movement that ended before the hospital discharge is a transfer: today is shown.
        {"transfer", QDateTime(D(2026, 3, 14), QTime(18, 0)), "2", 1, QDateTime(D(2026, 3, 12), QTime(9, 0)),
         false, 36, false, "Brak wypisu"},
        {"not discharged", {}, "2", 1, {}, false, 36, false, "Brak wypisu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Stay(p.wypis, QString::fromLatin1(p.tryb), p.trybHosp, p.wypisOddzialu);
        Run([&](TjgpSZP& d) {
            Odswiez(d);
            EXPECT_EQ(d.Wypisany(), p.wypisany);
            KvnDataSet& dane = *d.dmJGP()->Dane();
            EXPECT_EQ(Liczba(dane, "Dni"), p.dni);
            EXPECT_EQ(d.lblTryb->text(), p.komunikat ? kTrybKomunikat : QString());
            EXPECT_EQ(d.lblPowody->text(), QString::fromUtf8(p.powody));
            EXPECT_EQ(d.TylkoSymulacja(), !p.wypisany);
            EXPECT_EQ(d.RokUmowy->text(), QStringLiteral("2026"));
            EXPECT_EQ(d.Umowa->Value(), QStringLiteral("%1;0").arg(kUmowa));
            // The ward's procedure of the stay.
            EXPECT_EQ(d.dmJGP()->Procedury()->RecordCount(), 1);
            return false;
        });
        obj->AnulujRuchSzpitalny();
    }
}

TEST_F(GrupowanieJGPTest, EditingTheDataMakesASimulationAndTheDischargeDateMovesTheDays) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    Run([&](TjgpSZP& d) {
        Odswiez(d);
        EXPECT_FALSE(d.TylkoSymulacja());
        KvnDataSet& dane = *d.dmJGP()->Dane();
        dane.Edit();
        dane.FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(QDateTime(D(2027, 1, 2), QTime()));
        dane.Post();
        Odswiez(d);
        EXPECT_TRUE(d.ZmianyDanych());
        EXPECT_TRUE(d.TylkoSymulacja());
        EXPECT_EQ(Liczba(dane, "Dni"), 298);
        EXPECT_EQ(d.RokUmowy->text(), QStringLiteral("2027"));
        EXPECT_TRUE(d.lblPowody->text().startsWith(QStringLiteral("zmieniono dane pacjenta")));
        EXPECT_FALSE(d.acnPobierz->isEnabled());
        // The refresh reads the stay again.
        EXPECT_TRUE(d.acnOdswiez->isEnabled());
        d.acnOdswiez->Execute();
        EXPECT_FALSE(d.ZmianyDanych());
        EXPECT_EQ(Liczba(dane, "Dni"), 1);
        // A stored input read back replaces the data on screen and counts as a change.
        interakcja.Script().AnswerNext(true);
        d.acnDaneDlaJGP->Execute();
        dane.Edit();
        dane.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18.9"));
        dane.Post();
        Odswiez(d);
        EXPECT_TRUE(d.acnPobierzDaneDlaJGP->isEnabled());
        interakcja.Script().AnswerNext(true);
        d.acnPobierzDaneDlaJGP->Execute();
        EXPECT_EQ(Tekst(dane, "CHOROBAZAS1"), QStringLiteral("K35.8"));
        EXPECT_EQ(Liczba(dane, "Dni"), 1);
        EXPECT_TRUE(d.ZmianyDanych());
        return false;
    });
}

TEST_F(GrupowanieJGPTest, CandidatesOfAStoredResultCarryTheirKeysAndPoints) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    Run([&](TjgpSZP& d) {
        Zapisz(
            d,
            Wynik(
                pobyt,
                {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"%1\" nazwa=\"Zabieg A\" kod-icd9=\"47.01\" "
                                "taryfa=\"123.456\" taryfa-dod=\"10\"")
                     .arg(QString::fromLatin1(kKodProd)),
                 QStringLiteral("kod-grupy=\"A02\" prod-jedn=\"X\" taryfa=\"12,5\""),
                 QStringLiteral("kod-grupy=\"A03\" prod-jedn=\"Y\" nazwa=\"wg 47.09 (?)\" taryfa=\"abc\"")}));
        EXPECT_EQ(d.WybraneJGP->count(), 3);
        if (d.WybraneJGP->count() != 3)
            return false;
        const struct {
            const char* klucz;
            const char* tekst;
            const char* bazowe;
            const char* zapisu;
            const char* icd9;
        } oczekiwane[] = {
            {"|0|0", "A01 (133.46 pkt) Zabieg A (Oddział 701)", "123.46", "133.46", "47.01"},
            {"|0|1", "A02 (12.5 pkt)  (Oddział 701)", "12.5", "12.5", "---"},
            {"|0|2", "A03 (0 pkt) wg 47.09 (?) (Oddział 701)", "0", "0", "---"},
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(d.WybraneJGP->item(i)
                            ->data(Qt::UserRole)
                            .toString()
                            .endsWith(QString::fromLatin1(oczekiwane[i].klucz)));
            EXPECT_EQ(d.WybraneJGP->item(i)->text(), QString::fromUtf8(oczekiwane[i].tekst));
            EXPECT_EQ(d.PunktyBazowe().at(i), QString::fromLatin1(oczekiwane[i].bazowe));
            EXPECT_EQ(d.PunktyZapisu().at(i), QString::fromLatin1(oczekiwane[i].zapisu));
            EXPECT_EQ(d.KodyICD9().at(i), QString::fromLatin1(oczekiwane[i].icd9));
        }
        EXPECT_EQ(d.WersjaGrupera(), QStringLiteral("5.16.%1").arg(kWersja));
        // A candidate found by simulation may be selected but not taken.
        Wybierz(d, 2);
        EXPECT_FALSE(d.acnPobierz->isEnabled());
        EXPECT_TRUE(d.lblSymulacja->isVisibleTo(&d));
        Wybierz(d, 0);
        EXPECT_TRUE(d.acnPobierz->isEnabled());
        // A simulated result takes nothing over.
        Zapisz(d, Wynik(pobyt, {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"X\" taryfa=\"1\"")}, true));
        Wybierz(d, 0);
        EXPECT_FALSE(d.acnPobierz->isEnabled());
        EXPECT_TRUE(d.lblPowody->text().contains(QStringLiteral("JGP wybrano na podstawie symulacji")));
        return false;
    });
}

TEST_F(GrupowanieJGPTest, TheGroupIsRegisteredOncePerStayWithItsProductAndContract) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    // The unit counts per-diem days without days off: the group is still one unit.
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"),
              {QStringLiteral("[ModyfikatoryJGP]\r\n%1=M1\r\n[Domyslne]\r\nOsobodniBezWolnych=T\r\n")
                   .arg(QString::fromLatin1(kKodProd)),
               kOddzial});
    int powiadomienia = 0;
    obj->RejestrujPowiadamianie(this, [&powiadomienia](const void*) { ++powiadomienia; });
    auto wyrejestruj = qScopeGuard([this] { obj->WyrejestrujPowiadamianie(this); });
    const bool ok = Run([&](TjgpSZP& d) {
        Zapisz(d,
               Wynik(pobyt, {QStringLiteral(
                                 "kod-grupy=\"A01\" prod-jedn=\"%1\" nazwa=\"Zabieg A\" kod-icd9=\"47.01\" "
                                 "taryfa=\"123.456\" taryfa-dod=\"10\"")
                                 .arg(QString::fromLatin1(kKodProd))}));
        Wybierz(d, 0);
        interakcja.Script().AnswerNext(true);
        d.acnPobierz->Execute();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(ok);
    const QVariantList w = Service(
        "PUNKTY_BAZOWE, PUNKTY_BEZ_WSP, NR_WERSJI, ILOSC, ILOSC_ROZL, JGP_ICD9, MODYFIKATOR, WSPOLCZYNNIK, "
        "PRODUKT, UMOWA_NFZ, SWIADCZENIE, WERSJA_GRUPERA, PUNKTY");
    ASSERT_EQ(w.size(), 13);
    EXPECT_DOUBLE_EQ(w[0].toDouble(), 123.46);
    EXPECT_DOUBLE_EQ(w[1].toDouble(), 133.46);
    // The group's coefficient of its range applies to its points.
    EXPECT_DOUBLE_EQ(w[12].toDouble(), 166.825);
    EXPECT_EQ(w[2].toInt(), 1);
    EXPECT_DOUBLE_EQ(w[3].toDouble(), 1);
    EXPECT_DOUBLE_EQ(w[4].toDouble(), 1);
    EXPECT_EQ(w[5].toString().trimmed(), QStringLiteral("47.01"));
    EXPECT_EQ(w[6].toString().trimmed(), QStringLiteral("M1"));
    EXPECT_DOUBLE_EQ(w[7].toDouble(), 1.25);
    EXPECT_EQ(w[8].toInt(), kProdukt);
    EXPECT_EQ(w[9].toInt(), kUmowa);
    EXPECT_EQ(w[10].toInt(), kSwiadczenie);
    EXPECT_EQ(w[11].toString().trimmed(), QStringLiteral("5.16.%1").arg(kWersja));

    // A live group refuses a second one; the replace mode writes over the current row and leaves it
    // in edit.
    Run([&](TjgpSZP& d) {
        Zapisz(d, Wynik(pobyt, {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"%1\" taryfa=\"7\"")
                                    .arg(QString::fromLatin1(kKodProd))}));
        Wybierz(d, 0);
        EXPECT_ANY_THROW(d.acnPobierz->Execute());
        return false;
    });
    EXPECT_EQ(Services(), 1);
    KvnDataSet& uslugi = *obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta();
    ASSERT_TRUE(uslugi.Locate(QStringLiteral("SWIADCZENIE"), kSwiadczenie));
    const bool podmieniono = Run(
        [&](TjgpSZP& d) {
            EXPECT_TRUE(d.Nadpisanie());
            Zapisz(d, Wynik(pobyt, {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"%1\" taryfa=\"7,5\"")
                                        .arg(QString::fromLatin1(kKodProd))}));
            Wybierz(d, 0);
            interakcja.Script().AnswerNext(true);
            d.acnPobierz->Execute();
            return d.result() == QDialog::Accepted;
        },
        true);
    EXPECT_TRUE(podmieniono);
    EXPECT_EQ(uslugi.State(), KvnDataSetState::Edit);
    EXPECT_DOUBLE_EQ(uslugi.FieldByName(QStringLiteral("PUNKTY_BEZ_WSP")).AsFloat(), 7.5);
    EXPECT_DOUBLE_EQ(uslugi.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), 7.5 * 1.25);
    uslugi.Cancel();
    EXPECT_EQ(powiadomienia, 0);
}

TEST_F(GrupowanieJGPTest, TheProductIsChosenAmongSeveralAndACancelledChoiceRollsBack) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    // A second product of the service for the ward and a second distinguisher of the first.
    Produkt(kProdukt + 1, "OW01");
    AnotherPair(kProdukt, kUmowa, 2);
    auto usun = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DELETE FROM Swiadczenia_produktu WHERE PRODUKT = :p"), {kProdukt + 1});
        Db().Exec(QStringLiteral("DELETE FROM Komorki_produktu WHERE PRODUKT_UMOWY IN (SELECT KLUCZ FROM "
                                 "Produkty_umowy WHERE PRODUKT = :p OR (PRODUKT = :q AND WYROZNIK = 2))"),
                  {kProdukt + 1, kProdukt});
        Db().Exec(QStringLiteral(
                      "DELETE FROM Produkty_umowy WHERE PRODUKT = :p OR (PRODUKT = :q AND WYROZNIK = 2)"),
                  {kProdukt + 1, kProdukt});
        Db().Exec(QStringLiteral("DELETE FROM Produkty_kontraktu WHERE KLUCZ = :p"), {kProdukt + 1});
    });
    Run([&](TjgpSZP& d) {
        Zapisz(d, Wynik(pobyt, {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"%1\" taryfa=\"7\"")
                                    .arg(QString::fromLatin1(kKodProd))}));
        Wybierz(d, 0);
        // Cancelled: nothing is written and the dialog stays open.
        modal.Next([](QWidget&) { return false; });
        interakcja.Script().AnswerNext(true);
        EXPECT_ANY_THROW(d.acnPobierz->Execute());
        EXPECT_EQ(Services(), 0);
        EXPECT_NE(d.result(), QDialog::Accepted);
        // The first product chosen: two distinguishers, the first taken with a warning.
        modal.Next([](QWidget& w) {
            auto& wybor = dynamic_cast<TdlgWyborProduktuKontraktowego&>(w);
            EXPECT_EQ(wybor.Wykaz()->count(), 2);
            wybor.Wykaz()->setCurrentRow(0);
            wybor.acnOK()->Execute();
            return wybor.result() == QDialog::Accepted;
        });
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        d.acnPobierz->Execute();
        EXPECT_EQ(
            interakcja.Script().Messages(),
            QStringList{QStringLiteral("UWAGA\n\r\n\rDla produktu kontraktowego istnieje kilka wyróżników "
                                       "(umów), WYBRANO PIERWSZY")});
        return d.result() == QDialog::Accepted;
    });
    const QVariantList w = Service("PRODUKT, WYROZNIK");
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].toInt(), kProdukt);
    EXPECT_EQ(w[1].toInt(), 1);
}

TEST_F(GrupowanieJGPTest, AWardWithoutASymbolRegistersNoProductNorContract) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    Db().Exec(QStringLiteral("UPDATE Zaklady SET SYMBOL = NULL WHERE KLUCZ = :z"), {kOddzial});
    auto wroc = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET SYMBOL = 'OW01' WHERE KLUCZ = :z"), {kOddzial});
    });
    Run([&](TjgpSZP& d) {
        // The multi-organ trauma code of the result is the service's special settlement code.
        Zapisz(d, Wynik(pobyt,
                        {QStringLiteral("kod-grupy=\"A01\" prod-jedn=\"%1\" taryfa=\"7\"")
                             .arg(QString::fromLatin1(kKodProd))},
                        false, QStringLiteral(" specj_rozlicz=\"UJ2\"")));
        EXPECT_EQ(Tekst(*d.dmJGP()->Dane(), "WIELONARZADOWOSC"), QStringLiteral("UJ2"));
        Wybierz(d, 0);
        interakcja.Script().AnswerNext(true);
        d.acnPobierz->Execute();
        return d.result() == QDialog::Accepted;
    });
    const QVariantList w = Service("PRODUKT, UMOWA_NFZ, SWIADCZENIE, SPEC_ROZL");
    ASSERT_EQ(w.size(), 4);
    EXPECT_TRUE(w[0].isNull());
    EXPECT_TRUE(w[1].isNull());
    EXPECT_EQ(w[2].toInt(), kSwiadczenie);
    EXPECT_EQ(w[3].toString().trimmed(), QStringLiteral("UJ2"));
}

// The message an action failed with; empty when it ran through.
QString Blad(TKvnAction& akcja) {
    try {
        akcja.Execute();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST_F(GrupowanieJGPTest, PreparingAndDeterminingTellWhyNothingCameOfThem) {
    const auto pozycje = [this] {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(K, ',') FROM (SELECT TRIM(PX.OPIS_KOMUNIKATU) AS K FROM "
                               "PozycjeHistoriXML PX JOIN HistoriaXML HX ON HX.KLUCZ = PX.HISTORIAXML WHERE "
                               "HX.POBYT = :p AND PX.RODZAJ = 'JGP' ORDER BY PX.LP)"),
                {pobyt})
            .toString();
    };
    const QDateTime wypis(D(2026, 3, 10), QTime(18, 0));
    // Without a diagnosis no input is made.
    Stay(wypis);
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET CHOROBAZAS1 = NULL WHERE POBYT = :p"), {pobyt});
    Otworz(pobyt);
    Run([&](TjgpSZP& d) {
        interakcja.Script().AnswerNext(true);
        EXPECT_EQ(
            Blad(*d.acnDaneDlaJGP),
            QStringLiteral("Brak możliwości utworzenia danych JGP : brak rozpoznania, trybu hospitalizacji"));
        return false;
    });
    EXPECT_EQ(pozycje(), QString());
    obj->AnulujRuchSzpitalny();

    // A procedure of no list gives no working group.
    Stay(wypis);
    Run([&](TjgpSZP& d) {
        d.dmJGP()->Procedury()->First();
        d.dmJGP()->Procedury()->Edit();
        d.dmJGP()->Procedury()->FieldByName(QStringLiteral("MKPM")).SetAsString(QStringLiteral("99.99"));
        d.dmJGP()->Procedury()->Post();
        interakcja.Script().AnswerNext(true);
        d.acnDaneDlaJGP->Execute();
        Odswiez(d);
        interakcja.Script().AnswerNext(true);
        EXPECT_EQ(Blad(*d.acnWyznaczJGP), QStringLiteral("Brak danych do wyboru JGP"));
        return false;
    });
    EXPECT_EQ(pozycje(), QStringLiteral("ZG"));
    obj->AnulujRuchSzpitalny();

    // The contract holds the group's product in April only: a working group, none chosen.
    Stay(wypis);
    Db().Exec(QStringLiteral("UPDATE Produkty_umowy SET MIESIAC = 4 WHERE PRODUKT = :p"), {kProdukt});
    auto wroc = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Produkty_umowy SET MIESIAC = 3 WHERE PRODUKT = :p"), {kProdukt});
    });
    Run([&](TjgpSZP& d) {
        interakcja.Script().AnswerNext(true);
        d.acnDaneDlaJGP->Execute();
        Odswiez(d);
        interakcja.Script().AnswerNext(true);
        EXPECT_EQ(Blad(*d.acnWyznaczJGP), QStringLiteral("Nie wybrano JGP, wstępny wykaz grup zawiera dane"));
        EXPECT_EQ(d.WybraneJGP->count(), 0);
        return false;
    });
    EXPECT_EQ(pozycje(), QStringLiteral("ZG,RG"));
}

TEST_F(GrupowanieJGPTest, TheWardWindowGroupsTheStayAndRefusesAPrivatePayer) {
    Stay(QDateTime(D(2026, 3, 10), QTime(18, 0)));
    QPointer<TfrmSwiadczeniaOddzialu> okno;
    auto zamknij = qScopeGuard([&okno] { ReleaseForm(okno); });
    ASSERT_NO_FATAL_FAILURE(OtworzSwiadczeniaOddzialu(okno, *obj));
    EXPECT_TRUE(okno->actJGP->isVisible());
    ASSERT_TRUE(okno->actJGP->isEnabled());

    for (const char* typ : {"P", ""}) {
        SCOPED_TRACE(typ);
        Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = :t WHERE KLUCZ = :p"),
                  {*typ ? QVariant(QString::fromLatin1(typ)) : QVariant(), pobyt});
        obj->dmPobyty()->Pobyty()->Refresh();
        EXPECT_ANY_THROW(okno->actJGP->Execute());
        EXPECT_TRUE(modal.AllUsed());
    }
    Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = :p"), {pobyt});
    obj->dmPobyty()->Pobyty()->Refresh();

    // Prepared, determined and taken: one service, and the window learns of it.
    modal.Next([this](QWidget& w) {
        auto& d = dynamic_cast<TjgpSZP&>(w);
        interakcja.Script().AnswerNext(true);
        d.acnDaneDlaJGP->Execute();
        Odswiez(d);
        EXPECT_TRUE(d.acnWyznaczJGP->isEnabled());
        interakcja.Script().AnswerNext(true);
        d.acnWyznaczJGP->Execute();
        if (d.WybraneJGP->count() == 0)
            return false;
        Wybierz(d, 0);
        interakcja.Script().AnswerNext(true);
        d.acnPobierz->Execute();
        return d.result() == QDialog::Accepted;
    });
    okno->actJGP->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Services(), 1);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT COUNT(*) FROM PozycjeHistoriXML PX JOIN HistoriaXML HX ON "
                                   "HX.KLUCZ = PX.HISTORIAXML WHERE HX.POBYT = :p AND PX.RODZAJ = 'JGP'"),
                    {pobyt})
            .toInt(),
        3);
    KvnDataSet& uslugi = *okno->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta();
    EXPECT_TRUE(uslugi.Locate(QStringLiteral("SWIADCZENIE"), kSwiadczenie));
}

} // namespace

namespace {

// The demo's discharged stay of the internal ward, grouped into its group E53 (product 1372 of the
// demo contract) and registered as the ward window does.
class GrupowanieJGPDemoTest : public SysdbaSessionTest {
protected:
    GrupowanieJGPDemoTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded, std::nullopt, true);
    }

    KvnInteractionScope interakcja;
    KvnModalScope modal;
};

TEST_F(GrupowanieJGPDemoTest, TheDischargedDemoStayIsGroupedAndRegistered) {
    constexpr int kDemoPobyt = 205;
    constexpr int kDemoPacjent = 107;
    constexpr int kInterna = 103;
    program->UserKey = 1;
    auto obj = std::make_unique<TobjSzpitala>();
    obj->SetState(QStringLiteral("ODDZIAL"));
    obj->SetTypInstalacji(QStringLiteral("S"));
    obj->UserKey = module->UserKey();
    obj->ConnectionId = module->ConnectionId();
    obj->SetZaklad(kInterna);
    obj->OtwarciePobytuOddzialu(kDemoPacjent, kDemoPobyt, false, 1, kInterna);
    obj->SetZaklad(kInterna);
    obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjentaOtworz(kDemoPacjent, kDemoPobyt);
    QStringList kandydaci;
    modal.Next([&](QWidget& w) {
        auto& d = dynamic_cast<TjgpSZP&>(w);
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.Wypisany());
        EXPECT_FALSE(d.TylkoSymulacja()) << d.lblPowody->text().toStdString();
        interakcja.Script().AnswerNext(true);
        d.acnDaneDlaJGP->Execute();
        d.ActionList()->UpdateFormState(true, true);
        interakcja.Script().AnswerNext(true);
        d.acnWyznaczJGP->Execute();
        for (int i = 0; i < d.WybraneJGP->count(); ++i)
            kandydaci << d.WybraneJGP->item(i)->text();
        if (kandydaci.isEmpty())
            return false;
        d.WybraneJGP->setCurrentRow(0);
        d.ActionList()->UpdateFormState(true, true);
        interakcja.Script().AnswerNext(true);
        d.acnPobierz->Execute();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(WykonajJGP(obj.get()));
    ASSERT_FALSE(kandydaci.isEmpty()) << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_TRUE(kandydaci.first().startsWith(QStringLiteral("E53 (72 pkt)")))
        << kandydaci.first().toStdString();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p AND "
                                   "WERSJA_GRUPERA = '5.16.9001' AND PRODUKT = 1372 AND UMOWA_NFZ = 1300"),
                    {kDemoPobyt})
            .toInt(),
        1);
    obj->AnulujRuchSzpitalny();
}

} // namespace
