#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/dlgZakwaterowanie.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "nfz/gPobierzFakturyChemioterapii.h"
#include "nfz/sSpecRozliczenie.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

// The ward's services window over a stay of the ward: its states and NFZ actions, the
// chemotherapy drug priced from the purchase invoices of the ward store, the special settlement
// codes and the stay's accommodation.

namespace {

constexpr int kSwiadczenie = 9301;
constexpr int kInneSwiadczenie = 9302;
constexpr int kFirma = 9303;
constexpr int kMagazynGlowny = 9304;
const QDateTime kTeraz(QDate(2026, 3, 10), QTime(12, 0));

QDateTime Dzien(int d) {
    return QDateTime(QDate(2026, 3, d), QTime(0, 0));
}

class SwiadczeniaOddzialuTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, '5.08.07.0000001', "
                              "'Chemioterapia - hospitalizacja')"),
               {kSwiadczenie});
        d.Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, '5.08.07.0000002', "
                              "'Chemioterapia - ambulatoryjnie')"),
               {kInneSwiadczenie});
        d.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA1, NAZWA2, NIP) VALUES (:k, ' Hurtownia ', "
                              "'Leków', '123-456-78-90')"),
               {kFirma});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteka', 'A')"),
               {kMagazynGlowny});
        for (const char* kod : {"ALFA", "BETA", "GAMMA"})
            d.Exec(QStringLiteral("INSERT INTO SPEC_ROZLICZENIE (KOD, NAZWA) VALUES (:k, :n)"),
                   {QString::fromLatin1(kod), QStringLiteral("Kod ") + QString::fromLatin1(kod)});
        const struct {
            const char* kod;
            int lp;
            double wsp;
            QVariant od, doDnia, wiekOd, wiekDo;
        } wspolczynniki[] = {
            {"ALFA", 1, 1.2, {}, {}, {}, {}},
            {"ALFA", 2, 1.5, {}, {}, 0, 17},
            {"ALFA", 3, 1.1, QDate(2026, 1, 1), {}, 18, 200},
            {"BETA", 1, 0, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}},
            {"GAMMA", 1, 2, QDate(2020, 1, 1), QDate(2020, 12, 31), {}, {}},
        };
        for (const auto& w : wspolczynniki)
            d.Exec(
                QStringLiteral("INSERT INTO SPEC_ROZLICZENIE_WSP (KOD, LP, WSPOLCZYNNIK, DATA_OD, DATA_DO, "
                               "WIEK_OD, WIEK_DO) VALUES (:k, :l, :w, :o, :d, :wo, :wd)"),
                {QString::fromLatin1(w.kod), w.lp, w.wsp, w.od, w.doDnia, w.wiekOd, w.wiekDo});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        if (HasFatalFailure())
            return;
        PrawoDoOddzialu();
        pobyt = OtwartyPobytNaOddziale(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }

    void TearDown() override {
        ReleaseForm(okno);
        if (obj)
            obj->AnulujRuchSzpitalny();
        SzpitalTest::TearDown();
    }

    int Klucz() { return ++m_klucze; }

    // A service of the patient, stored; by default of the open stay and visit, on the ward.
    int Usluga(const QString& status = {}, int wPobycie = 0, int od = 2, int doDnia = 9, int wizyta = 1) {
        const int klucz = Klucz();
        Db().Exec(QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                                 "SWIADCZENIE, ILOSC, PUNKTY, DATA_OD, DATA_DO, STATUS_NFZ, WERSJA_GRUPERA) "
                                 "VALUES (:k, :p, :b, :z, :w, :s, 1, 5, :od, :do, :st, 'X')"),
                  {klucz, kPacjent, wPobycie ? wPobycie : pobyt, kOddzial, wizyta, kSwiadczenie, Dzien(od),
                   Dzien(doDnia), status.isEmpty() ? QVariant() : QVariant(status)});
        return klucz;
    }

    void OtworzOkno(int warunki = 0) {
        obj->FieldByName(QStringLiteral("WarunkiSwiadczenPacjenta"))->SetAsInteger(warunki);
        OpenForm(okno, {.Args = {QChar(u'O'), kOddzial, QStringLiteral("Oddział 701"),
                                 int(KvnDays::FromDate(kTeraz.date()))},
                        .ParamObject = obj.get()});
        ASSERT_TRUE(okno);
        Odswiez();
    }

    void Odswiez() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    TdmSwiadczeniaPacjenta& Dm() { return *okno->dmSwiadczeniaPacjenta(); }
    KvnDataSet& Uslugi() { return *Dm().SwiadczeniaPacjenta(); }

    QVariant Kolumna(const char* kolumna, int usluga) {
        return Db().Select(QStringLiteral("SELECT %1 FROM Swiadczenia_pacjenta WHERE KLUCZ = :k")
                               .arg(QString::fromLatin1(kolumna)),
                           {usluga});
    }

    // --- The stock -------------------------------------------------------------------------------

    int Produkt(double jm = 1, double wOpakowaniu = 1) {
        const int k = Klucz();
        Db().Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, CHEMIOTERAPIA, ILOSC_J_MIARY, "
                           "ILOSC_W_OPAK, KOD_KRESKOWY) VALUES (:k, :n, 'T', :jm, :op, :kod)"),
            {k, QStringLiteral("Cisplatyna %1").arg(k), jm, wOpakowaniu, QStringLiteral("590%1").arg(k)});
        return k;
    }

    int Pozycja(int produkt, const QString& seria, int zaklad = kOddzial) {
        const int k = Klucz();
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, SERIA) VALUES (:k, :z, :p, :s)"),
            {k, zaklad, produkt, seria});
        return k;
    }

    int Dokument(const char* typ, const char* kierunek, int dzien, const QString& faktura = {}, int mm = 0,
                 int zaklad = kOddzial) {
        const int k = Klucz();
        Db().Exec(QStringLiteral(
                      "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "DATA_WYST, FIRMA, FAKTURA, DOKUMENT_MM) VALUES (:k, :z, 2026, 3, :pr, :t, :d, "
                      ":f, :fa, :mm)"),
                  {k, zaklad, QString::fromLatin1(kierunek), QString::fromLatin1(typ),
                   Dzien(dzien).addSecs(3600), faktura.isEmpty() ? QVariant() : QVariant(kFirma),
                   faktura.isEmpty() ? QVariant() : QVariant(faktura), mm > 0 ? QVariant(mm) : QVariant()});
        return k;
    }

    // A line; the direction only when given (the ward stock writes it on the document).
    int Linia(int obrot, int wmagazynie, double ilosc, double wartosc = 0, int lp = 1, bool pacjenta = false,
              double zuzycie = 1, const char* kierunek = nullptr) {
        const int k = Klucz();
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, ILOSC, WARTOSC, CENA, "
                      "POZYCJA, "
                      "PACJENT, POBYT, DAWKA, ZUZYCIE, PRZYCH_ROZCH) VALUES (:k, :o, :w, :i, :wa, :c, :lp, "
                      ":pac, :pob, 1, :zu, :kr)"),
                  {k, obrot, wmagazynie, ilosc, wartosc, ilosc != 0 ? wartosc / ilosc : 0.0, lp,
                   pacjenta ? QVariant(kPacjent) : QVariant(), pacjenta ? QVariant(pobyt) : QVariant(),
                   zuzycie, kierunek ? QVariant(QString::fromLatin1(kierunek)) : QVariant()});
        return k;
    }

    // Two purchases into the ward store (2 for 200 on the 1st, 3 for 330 on the 4th) and an issue
    // of 4 to the patient on the 5th; the product's key, the lines in lineOld/lineNew.
    int DwaZakupyIWydanie(double jm = 1, double wOpakowaniu = 1) {
        const int produkt = Produkt(jm, wOpakowaniu);
        const int w = Pozycja(produkt, QStringLiteral("S1"));
        liniaStara = Linia(Dokument("PZ", "+", 1, QStringLiteral("FV/1")), w, 2, 200);
        liniaNowa = Linia(Dokument("PZ", "+", 4, QStringLiteral("FV/2")), w, 3, 330);
        Linia(Dokument("RW", "-", 5), w, 4, 0, 1, true);
        return produkt;
    }

    struct TWiersz {
        QString faktura;
        double ilosc;
        double pozostalo;
        bool operator==(const TWiersz&) const = default;
    };

    // The dialog's lines as it offers them; the dialog is closed with the answer.
    void Dialog(bool pobierz, const std::function<void(TdlgPobierzFakturyChemioterapii&)>& sprawdz = {}) {
        modal.Next([this, pobierz, sprawdz](QWidget& w) {
            auto& d = dynamic_cast<TdlgPobierzFakturyChemioterapii&>(w);
            wiersze.clear();
            KvnDataSet& f = *Dm().FakturyZakupuWstepnie();
            for (f.First(); !f.Eof(); f.Next())
                wiersze.push_back({Tekst(f, "NrFaktury"),
                                   f.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).AsFloat(),
                                   f.FieldByName(QStringLiteral("Pozostalo")).AsFloat()});
            f.First();
            d.ActionList()->UpdateFormState(true, true);
            okWlaczone = d.acnOK()->isEnabled();
            if (sprawdz)
                sprawdz(d);
            return pobierz;
        });
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    KvnModalScope modal;
    QPointer<TfrmSwiadczeniaOddzialu> okno;
    int pobyt = 0;
    int liniaStara = 0;
    int liniaNowa = 0;
    std::vector<TWiersz> wiersze;
    bool okWlaczone = false;
    static inline int m_klucze = 93000;
};

TEST_F(SwiadczeniaOddzialuTest, TheStatesFollowNfzKnowledgeTheStayTheArchiveAndTheOpener) {
    // Usun, Anuluj, Blokada, Podmien, Produkt, Szukaj, the fields.
    // 0 a new service, 1 one sent to NFZ without its XML, 2 another stay's shown with everything,
    // 3 an archive stay, 4 the ward data edited elsewhere, 5 a cancelled ward movement.
    const struct {
        const char* opis;
        std::array<bool, 7> stan;
    } przypadki[] = {
        {"a new service", {true, false, true, false, true, true, true}},
        {"sent to NFZ without its XML", {false, true, true, true, true, true, true}},
        {"another stay's service shown with everything", {false, false, false, false, false, true, false}},
        {"an archive stay", {false, true, true, true, true, false, false}},
        {"the ward data edited elsewhere", {false, false, false, false, false, false, false}},
        {"a cancelled ward movement", {false, false, false, false, false, false, false}},
    };
    int i = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("DELETE FROM Swiadczenia_pacjenta WHERE PACJENT = :p"), {kPacjent});
        Usluga(i == 0 ? QString() : QStringLiteral("WS"));
        if (i == 2)
            Usluga(QStringLiteral("WS"), pobyt + 50000, 9, 9);
        obj->FCanEditDaneOddzialu = i != 3;
        OtworzOkno(i == 2 ? 1 : 0);
        ASSERT_FALSE(HasFatalFailure());
        okno->EdycjaZewnetrzna = i == 4;
        okno->BlokadaZewnetrzna = i == 5;
        Odswiez();
        const std::array<bool, 7> stan = {okno->actUsun->isEnabled(),
                                          okno->actAnulowanieSwiadczenia->isEnabled(),
                                          okno->actBlokadaWysylki->isEnabled(),
                                          okno->actPodmienDaneSwiadczenia->isEnabled(),
                                          okno->actPobierzProdukt->isEnabled(),
                                          okno->actSzukaj->isEnabled(),
                                          okno->PolaEdytowalne()};
        EXPECT_EQ(stan, p.stan);
        EXPECT_EQ(okno->GetFormState(QStringLiteral("ARCHIWUM")), i == 3);
        EXPECT_TRUE(okno->GetFormState(QStringLiteral("JGP")));
        // The grouping stands where the search does: off on an archive stay and while editing.
        EXPECT_TRUE(okno->actJGP->isVisible());
        EXPECT_EQ(okno->actJGP->isEnabled(), p.stan[5]);
        EXPECT_FALSE(okno->actUprawnienia->isVisible());
        ReleaseForm(okno);
        ++i;
    }
}

TEST_F(SwiadczeniaOddzialuTest, CancellingAsksTwiceAndTheLockAndItsUndoSetTheirMarks) {
    const int usluga = Usluga(QStringLiteral("WS"));
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    KvnScriptedInteraction& s = interakcja.Script();
    // No at the second question changes nothing.
    s.AnswerNext(true);
    s.AnswerNext(false);
    okno->actAnulowanieSwiadczenia->trigger();
    EXPECT_EQ(s.Questions().size(), 2);
    EXPECT_TRUE(s.Questions().value(1).startsWith(QStringLiteral("Czy na pewno anulować świadczenie")));
    EXPECT_TRUE(Kolumna("ANULOWANO", usluga).isNull());
    const struct {
        TKvnDBAction* akcja;
        int pytania;
        const char* kolumna;
        QVariant wynik;
    } kroki[] = {
        {okno->actAnulowanieSwiadczenia, 2, "ANULOWANO", QStringLiteral("T")},
        {okno->actWycofanieAnulowania, 2, "ANULOWANO", QVariant()},
        {okno->actBlokadaWysylki, 1, "BLOKADANFZ", QStringLiteral("T")},
        {okno->actOdblokowanieWysylki, 1, "BLOKADANFZ", QVariant()},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.akcja->text().toStdString());
        Odswiez();
        ASSERT_TRUE(k.akcja->isEnabled());
        s.Clear();
        for (int i = 0; i < k.pytania; ++i)
            s.AnswerNext(true);
        k.akcja->trigger();
        EXPECT_EQ(s.Questions().size(), k.pytania);
        EXPECT_TRUE(s.Messages().isEmpty()) << s.Messages().join(u'\n').toStdString();
        EXPECT_EQ(Kolumna(k.kolumna, usluga).toString().trimmed(), k.wynik.toString());
        EXPECT_FALSE(Edytowany(Uslugi()));
    }
}

TEST_F(SwiadczeniaOddzialuTest, ReplacingTheDataLeavesTheRowInEditWithTheChosenEntry) {
    const int usluga = Usluga(QStringLiteral("WS"));
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    // No to the question: the look-up does not open.
    interakcja.Script().AnswerNext(false);
    okno->actPodmienDaneSwiadczenia->trigger();
    EXPECT_EQ(modal.Runs(), 0);
    EXPECT_FALSE(Edytowany(Uslugi()));

    TWybraneSwiadczenie wybrane;
    wybrane.Swiadczenie = kInneSwiadczenie;
    wybrane.Punkty = 12.5;
    wybrane.Wyroznik = 3;
    okno->PodmienDaneZWyboru(wybrane);
    EXPECT_TRUE(Edytowany(Uslugi()));
    EXPECT_EQ(Liczba(Uslugi(), "SWIADCZENIE"), kInneSwiadczenie);
    EXPECT_TRUE(Uslugi().FieldByName(QStringLiteral("PRODUKT")).IsNull());
    EXPECT_TRUE(Uslugi().FieldByName(QStringLiteral("UMOWA_NFZ")).IsNull());
    EXPECT_EQ(Tekst(Uslugi(), "WYROZNIK"), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(Uslugi().FieldByName(QStringLiteral("PUNKTY")).AsFloat(), 12.5);
    EXPECT_TRUE(Tekst(Uslugi(), "WERSJA_GRUPERA").isEmpty());
    EXPECT_EQ(Kolumna("SWIADCZENIE", usluga).toInt(), kSwiadczenie) << "nothing saved yet";
    Odswiez();
    EXPECT_TRUE(okno->actZapisz->isEnabled());
    okno->actAnuluj->Execute();
}

TEST_F(SwiadczeniaOddzialuTest, TheDrugIsTakenFromTheNewestReceiptsAndPricedUnderTheLowestTariff) {
    const int produkt = DwaZakupyIWydanie();
    const int usluga = Usluga();
    // Tariffs of the drug: the lowest positive "1N" valid on the service's last day wins.
    const struct {
        const char* katalog;
        double taryfa;
        QVariant od, doDnia;
    } taryfy[] = {{"1N", 105, QDate(2026, 1, 1), {}},
                  {"1n", 90, QDate(2026, 1, 1), QDate(2026, 3, 31)},
                  {"1N", 0, QDate(2026, 1, 1), {}},
                  {"1N", 80, QDate(2025, 1, 1), QDate(2025, 12, 31)},
                  {"2N", 50, QDate(2026, 1, 1), {}}};
    for (const auto& t : taryfy)
        Db().Exec(QStringLiteral("INSERT INTO Taryfy_produktow (KLUCZ, PRODUKT, KOD_KATALOGU, TARYFA_BAZOWA, "
                                 "DATA_OD, DATA_DO) VALUES (:k, :p, :c, :t, :o, :d)"),
                  {Klucz(), produkt, QString::fromLatin1(t.katalog), t.taryfa, t.od, t.doDnia});
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(okno->actPobierzProdukt->isEnabled());
    QString podano;
    Dialog(true, [&podano](TdlgPobierzFakturyChemioterapii& d) {
        EXPECT_EQ(d.WykazProduktow()->IValue(), d.Produkty().value(0)) << "the one product is chosen";
        podano = d.Podano()->text();
    });
    okno->actPobierzProdukt->trigger();
    ASSERT_TRUE(modal.AllUsed());
    EXPECT_EQ(wiersze,
              (std::vector<TWiersz>{{QStringLiteral("FV/2"), 3, 0}, {QStringLiteral("FV/1"), 1, 1}}));
    EXPECT_TRUE(okWlaczone);
    EXPECT_EQ(podano, QStringLiteral("4,0"));
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    for (const char* kolumna : {"ILOSC", "ILOSC_ROZL", "ILOSC_SUBST_CHEM"})
        EXPECT_DOUBLE_EQ(Kolumna(kolumna, usluga).toDouble(), 4) << kolumna;
    // 430 for 4 is 107.5 a unit, lowered to the lowest tariff below it.
    EXPECT_DOUBLE_EQ(Kolumna("PUNKTY", usluga).toDouble(), 90);
    EXPECT_DOUBLE_EQ(Kolumna("PUNKTY_BAZOWE", usluga).toDouble(), 90);
    EXPECT_EQ(Kolumna("PRODUKT_CHEMII", usluga).toInt(), produkt);
    EXPECT_EQ(Kolumna("WERSJA_GRUPERA", usluga).toString(), QStringLiteral("CHEMIA"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Faktury_swiadczenia_pacjenta WHERE "
                                        "SWIADCZENIE_PACJENTA = :s"),
                         {usluga}),
              2);

    // Removing the drug: one point, no quantities, no links.
    Odswiez();
    ASSERT_TRUE(okno->actUsunProdukt->isEnabled());
    interakcja.Script().AnswerNext(true);
    okno->actUsunProdukt->trigger();
    EXPECT_DOUBLE_EQ(Kolumna("PUNKTY", usluga).toDouble(), 1);
    for (const char* kolumna : {"ILOSC", "ILOSC_ROZL", "ILOSC_SUBST_CHEM", "PUNKTY_BAZOWE"})
        EXPECT_DOUBLE_EQ(Kolumna(kolumna, usluga).toDouble(), 0) << kolumna;
    EXPECT_TRUE(Kolumna("PRODUKT_CHEMII", usluga).isNull());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Faktury_swiadczenia_pacjenta WHERE "
                                        "SWIADCZENIE_PACJENTA = :s"),
                         {usluga}),
              0);
}

// A drug whose substance per unit differs from its units per pack: the dialog, the service's
// links and the service's stored quantity of substance and price all count the substance per unit.
TEST_F(SwiadczeniaOddzialuTest, TheSubstanceIsCountedAlikeInTheDialogAndInTheService) {
    DwaZakupyIWydanie(2.5, 10);
    const int usluga = Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    const auto substancja = [](KvnDataSet& f) {
        std::vector<double> ilosci;
        for (f.First(); !f.Eof(); f.Next())
            ilosci.push_back(f.FieldByName(QStringLiteral("Ilosc_jm")).AsFloat());
        f.First();
        std::sort(ilosci.begin(), ilosci.end());
        return ilosci;
    };
    std::vector<double> wDialogu;
    Dialog(true,
           [&](TdlgPobierzFakturyChemioterapii&) { wDialogu = substancja(*Dm().FakturyZakupuWstepnie()); });
    okno->actPobierzProdukt->trigger();
    ASSERT_TRUE(modal.AllUsed());
    EXPECT_EQ(wDialogu, (std::vector<double>{2.5, 7.5}));
    Dm().FakturyZakupuOtworz(usluga, 0);
    EXPECT_EQ(substancja(*Dm().FakturyZakupu()), wDialogu);
    EXPECT_DOUBLE_EQ(Kolumna("ILOSC_SUBST_CHEM", usluga).toDouble(), 10);
    // 330 and 100 of the two receipts for 10 of the substance.
    EXPECT_DOUBLE_EQ(Kolumna("PUNKTY", usluga).toDouble(), 43);
}

TEST_F(SwiadczeniaOddzialuTest, OnlyWhatALineHasFreeIsOfferedAndTyped) {
    DwaZakupyIWydanie();
    // Another stay's service took 2 of the newer line.
    const int inna = Usluga({}, pobyt + 60000);
    Db().Exec(
        QStringLiteral("INSERT INTO Faktury_swiadczenia_pacjenta (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, "
                       "ILOSC_SUBST_CZ) VALUES (:s, :p, 2)"),
        {inna, liniaNowa});
    Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    QString blad;
    Dialog(false, [this, &blad](TdlgPobierzFakturyChemioterapii&) {
        KvnDataSet& f = *Dm().FakturyZakupuWstepnie();
        ASSERT_TRUE(f.Locate(QStringLiteral("NrFaktury"), QStringLiteral("FV/2")));
        f.Edit();
        try {
            f.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).SetAsFloat(1.5);
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).AsFloat(), 1) << "kept";
        f.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).SetAsFloat(0.5);
        EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Pozostalo")).AsFloat(), 0.5);
        EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Ilosc_jm")).AsFloat(), 0.5);
        f.Cancel();
    });
    okno->actPobierzProdukt->trigger();
    ASSERT_TRUE(modal.AllUsed());
    EXPECT_EQ(wiersze,
              (std::vector<TWiersz>{{QStringLiteral("FV/2"), 1, 0}, {QStringLiteral("FV/1"), 2, 0}}));
    EXPECT_EQ(blad, QStringLiteral("Ilość przekracza ilość pozostałą na fakturze"));
    // Three of the four given were found.
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{
                  QStringLiteral("UWAGA\n\rPobrano mniej niż podano pacjentowi\n\rPrawdopodobnie daty faktur "
                                 "są późniejsze od daty świadczenia")});
}

TEST_F(SwiadczeniaOddzialuTest, TheIssueIsTracedThroughTransfersAndLaterInvoicesAreSkipped) {
    // A transfer from the pharmacy: its purchase is the pharmacy's.
    const int produkt = Produkt();
    const int wApteka = Pozycja(produkt, QStringLiteral("A1"), kMagazynGlowny);
    const int wOddzial = Pozycja(produkt, QStringLiteral("A1"));
    Linia(Dokument("PZ", "+", 1, QStringLiteral("FV/A"), 0, kMagazynGlowny), wApteka, 5, 500);
    const int mmMinus = Dokument("MM-", "-", 2, {}, 0, kMagazynGlowny);
    Linia(mmMinus, wApteka, 2, 200, 1);
    Linia(Dokument("MM+", "+", 2, {}, mmMinus), wOddzial, 2, 200, 1);
    Linia(Dokument("RW", "-", 3), wOddzial, 2, 0, 1, true);
    Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    Dialog(false);
    okno->actPobierzProdukt->trigger();
    EXPECT_EQ(wiersze, (std::vector<TWiersz>{{QStringLiteral("FV/A"), 2, 3}}));
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
    ReleaseForm(okno);

    // A service ending before the newer invoice: only the older one is taken, then the warning.
    Db().Exec(QStringLiteral("DELETE FROM Swiadczenia_pacjenta WHERE POBYT = :p"), {pobyt});
    DwaZakupyIWydanie();
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET POBYT = NULL WHERE WMAGAZYNIE = :w"), {wOddzial});
    Usluga({}, 0, 2, 3);
    // The issue of the two purchases lies on the 5th: within a service to the 5th only.
    Db().Exec(QStringLiteral("UPDATE Swiadczenia_pacjenta SET DATA_DO = :d WHERE POBYT = :p"),
              {Dzien(5), pobyt});
    Db().Exec(
        QStringLiteral("UPDATE ObrotyMagazynu SET DATA_WYST = :d WHERE KLUCZ = (SELECT OBROTYMAGAZYNU FROM "
                       "PozycjaObrotu WHERE KLUCZ = :k)"),
        {Dzien(6).addSecs(3600), liniaNowa});
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    interakcja.Script().Clear();
    Dialog(false);
    okno->actPobierzProdukt->trigger();
    EXPECT_EQ(wiersze, (std::vector<TWiersz>{{QStringLiteral("FV/1"), 2, 0}}));
    EXPECT_EQ(interakcja.Script().Messages().size(), 1);
}

TEST_F(SwiadczeniaOddzialuTest, ZeroConsumptionGivesNothingAndNoQuantityKeepsTheService) {
    const int produkt = Produkt();
    const int w = Pozycja(produkt, QStringLiteral("Z1"));
    Linia(Dokument("PZ", "+", 1, QStringLiteral("FV/Z")), w, 2, 200);
    Linia(Dokument("RW", "-", 3), w, 2, 0, 1, true, 0);
    Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    Dialog(false, [produkt](TdlgPobierzFakturyChemioterapii& d) {
        ASSERT_EQ(d.Produkty(), QList<int>{produkt});
        EXPECT_DOUBLE_EQ(d.PozycjeProduktu(produkt).value(0).Podano, 0);
    });
    okno->actPobierzProdukt->trigger();
    EXPECT_TRUE(wiersze.empty());
    EXPECT_FALSE(okWlaczone);
    ReleaseForm(okno);

    // Lines of no substance (no units per pack): the service keeps what it had.
    Db().Exec(QStringLiteral("DELETE FROM Swiadczenia_pacjenta WHERE POBYT = :p"), {pobyt});
    DwaZakupyIWydanie(1, 0);
    const int usluga = Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    interakcja.Script().Clear();
    Dialog(true);
    okno->actPobierzProdukt->trigger();
    EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Brak ilości podanej substancji")});
    EXPECT_EQ(Kolumna("WERSJA_GRUPERA", usluga).toString(), QStringLiteral("X"));
    EXPECT_FALSE(Edytowany(Uslugi()));
    EXPECT_FALSE(okno->GetFormState(QStringLiteral("SAFAKTURYZAKUPU"))) << "the links as stored";
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Faktury_swiadczenia_pacjenta WHERE "
                                        "SWIADCZENIE_PACJENTA = :s"),
                         {usluga}),
              0);
}

TEST_F(SwiadczeniaOddzialuTest, SpecialCodesListTheCoefficientsOfTheDayAndAge) {
    Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    QPointer<TskSpecRozliczenie> sk;
    const auto otworz = [&](const QDate& dzien, int wiek) {
        OpenForm(sk, {.Args = {int(KvnDays::FromDate(dzien)), wiek}, .ParamObject = &Dm()});
    };
    const auto lp = [this] {
        QList<int> wynik;
        KvnDataSet& w = *Dm().SpecRozliczenieWsp();
        for (w.First(); !w.Eof(); w.Next())
            wynik << Liczba(w, "LP");
        return wynik;
    };
    const struct {
        const char* kod;
        QDate dzien;
        int wiek;
        QList<int> lp;
    } przypadki[] = {{"a", QDate(2026, 3, 9), 0, {1, 2, 3}}, {"A", QDate(2026, 3, 9), 10, {1, 2}},
                     {"al", QDate(2026, 3, 9), 30, {1, 3}},  {"al", QDate(2025, 6, 1), 30, {1}},
                     {"g", QDate(2026, 3, 9), 0, {}},        {"be", QDate(2026, 3, 9), 40, {1}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        otworz(p.dzien, p.wiek);
        ASSERT_TRUE(sk);
        sk->KodChange(QString::fromLatin1(p.kod));
        EXPECT_TRUE(Tekst(*Dm().SpecRozliczenie(), "KOD")
                        .startsWith(QString::fromLatin1(p.kod), Qt::CaseInsensitive));
        EXPECT_EQ(lp(), p.lp);
        sk->close();
    }
    // The next opening keeps the list where it stood and reads the coefficients for its day.
    otworz(QDate(2026, 3, 9), 0);
    EXPECT_EQ(Tekst(*Dm().SpecRozliczenie(), "KOD"), QStringLiteral("BETA"));
    try {
        sk->KodChange(QStringLiteral("zz"));
        ADD_FAILURE() << "no such code";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak podanego kodu"));
    }
    ReleaseForm(sk);

    // Chosen from the window: a coefficient of 0 is stored as 1, and the row waits in edit.
    ASSERT_TRUE(okno->SpecRozliczWybor()->isVisibleTo(okno));
    modal.Next([](QWidget& w) {
        auto& s = dynamic_cast<TskSpecRozliczenie&>(w);
        EXPECT_EQ(s.FWiek(), 0) << "no birth date";
        EXPECT_EQ(s.FData(), QDate(2026, 3, 9));
        s.KodChange(QStringLiteral("b"));
        return true;
    });
    okno->SpecRozliczWybierz();
    EXPECT_TRUE(Edytowany(Uslugi()));
    EXPECT_EQ(Tekst(Uslugi(), "SPEC_ROZL"), QStringLiteral("BETA"));
    EXPECT_DOUBLE_EQ(Uslugi().FieldByName(QStringLiteral("SPEC_ROZL_WSP")).AsFloat(), 1);
    okno->SpecRozliczWyczysc();
    EXPECT_TRUE(Uslugi().FieldByName(QStringLiteral("SPEC_ROZL")).IsNull());
    okno->actAnuluj->Execute();
}

TEST_F(SwiadczeniaOddzialuTest, TheAccommodationPeriodsLiveInTheStayAsNumberedSections) {
    Usluga();
    OtworzOkno();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(okno->PobierzZakwaterowanie().isEmpty());
    EXPECT_TRUE(okno->FListaZakwaterowan.empty());
    for (int i = 0; i < 3; ++i) {
        auto dane = std::make_unique<TDaneZakwaterowania>();
        dane->vKod = i == 1 ? QStringLiteral("2") : QStringLiteral("1");
        dane->vPoczatek = QDate(2026, 3, 2 + 2 * i);
        dane->vKoniec = QDate(2026, 3, 3 + 2 * i);
        okno->FListaZakwaterowan.push_back({QStringLiteral("x"), std::move(dane)});
    }
    okno->ZapiszZakwaterowanie(QStringLiteral("2"));
    okno->FListaZakwaterowan.clear();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT OCENASPRAWNOSCI FROM Pobyty WHERE KLUCZ = :k"), {pobyt})
                  .toString(),
              QStringLiteral("2"));
    const TKvnParamList zapis(
        obj->dmPobyty()->PobytyMemo()->FieldByName(QStringLiteral("Zakwaterowanie")).AsString());
    EXPECT_EQ(zapis.SectionNames(),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(zapis.ReadAsString(QStringLiteral("1"), QStringLiteral("KodMiejsca")), QStringLiteral("2"));
    // Read back from the stored stay.
    obj->ZamknijWszystko();
    obj->OtwarciePobytuOddzialu(kPacjent, pobyt, false, 1, kOddzial);
    EXPECT_EQ(okno->PobierzZakwaterowanie(), QStringLiteral("2"));
    ASSERT_EQ(okno->FListaZakwaterowan.size(), 3u);
    EXPECT_EQ(okno->FListaZakwaterowan[2].Tekst, QStringLiteral("2"));
    EXPECT_EQ(okno->FListaZakwaterowan[2].Dane->vPoczatek, QDate(2026, 3, 6));
    EXPECT_EQ(okno->FListaZakwaterowan[1].Dane->vKod, QStringLiteral("2"));
    okno->FListaZakwaterowan.clear();

    // The action hands the stay's periods and the service's days to the dialog; Cancel keeps them.
    Odswiez();
    ASSERT_TRUE(okno->actZakwaterowanie->isEnabled());
    int okresy = -1;
    modal.Next([&okresy](QWidget& w) {
        okresy = dynamic_cast<TdlgZakwaterowanie&>(w).Zakwaterowania()->RecordCount();
        EXPECT_EQ(ZakwaterowaniePoczatekSwiadczenia, QDate(2026, 3, 2));
        EXPECT_EQ(ZakwaterowanieKoniecSwiadczenia, QDate(2026, 3, 9));
        return false;
    });
    okno->actZakwaterowanie->trigger();
    EXPECT_EQ(okresy, 3);
    EXPECT_TRUE(okno->FListaZakwaterowan.empty()) << "freed after the action";
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT OCENASPRAWNOSCI FROM Pobyty WHERE KLUCZ = :k"), {pobyt})
                  .toString(),
              QStringLiteral("2"));
}

} // namespace
