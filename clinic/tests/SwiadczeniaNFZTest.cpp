#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 8601;
constexpr int kPobyt = 8602;
constexpr int kZaklad = 8603;
constexpr int kHistoria = 8604;
// Dictionary entries by their multiplicity scheme.
constexpr int kOB = 8611;
constexpr int kOZ = 8612;
constexpr int kK1 = 8613;

QDateTime Dzien(int rok, int miesiac, int dzien) {
    return QDateTime(QDate(rok, miesiac, dzien), QTime(0, 0));
}

class SwiadczeniaNFZTest : public SysdbaSessionTest {
protected:
    SwiadczeniaNFZTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (:k, 'Wróbel')"),
                       {kPacjent});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, :p)"),
                       {kPobyt, kPacjent});
        for (auto [klucz, schemat] : {std::pair{kOB, "OB"}, std::pair{kOZ, "OZ"}, std::pair{kK1, "K1"}})
            database->Exec(
                QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (:k, :s, :s)"),
                {klucz, QString::fromLatin1(schemat), QString::fromLatin1(schemat)});
        database->Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) "
                                      "VALUES (:k, :p, :pb, 1, 'A')"),
                       {kHistoria, kPacjent, kPobyt});
    }

    // A stored service of the stay's visit 1; its key.
    int Swiadczenie(int klucz, const QVariantMap& kolumny = {}) {
        QVariantMap wiersz = {{"KLUCZ", klucz},
                              {"PACJENT", kPacjent},
                              {"POBYT", kPobyt},
                              {"ZAKLAD", kZaklad},
                              {"WIZYTA", 1},
                              {"ILOSC", 1.0},
                              {"WSPOLCZYNNIK", 1.0},
                              {"PUNKTY", 10.0},
                              {"DATA_OD", Dzien(2026, 1, 5)},
                              {"DATA_DO", Dzien(2026, 1, 5)},
                              {"UTWORZONO", Dzien(2026, 1, 5)}};
        for (auto it = kolumny.begin(); it != kolumny.end(); ++it)
            wiersz.insert(it.key(), it.value());
        QStringList znaki(wiersz.size(), QStringLiteral("?"));
        Db().Exec(QStringLiteral("INSERT INTO Swiadczenia_pacjenta (%1) VALUES (%2)")
                      .arg(wiersz.keys().join(u','), znaki.join(u',')),
                  wiersz.values());
        return klucz;
    }

    void Pozycja(int lp, const char* komunikat, const char* poprawnosc, const QDateTime& utworzono,
                 const QString& xml = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, "
                           "POPRAWNOSC, UTWORZONO, XML) VALUES (?, ?, 'NFZ', ?, ?, ?, ?)"),
            {kHistoria, lp, QString::fromLatin1(komunikat), QString::fromLatin1(poprawnosc), utworzono, xml});
    }

    static QString Blad(const std::function<void()>& work) {
        try {
            work();
        } catch (const EKvnError& e) {
            return e.Message();
        } catch (const EKvnAbort&) {
            return QStringLiteral("-");
        }
        return {};
    }
};

TEST_F(SwiadczeniaNFZTest, SettlementQuantityAndPointsFollowTheCodesOfAStoredService) {
    const struct {
        const char* kod;
        double specWsp;
        double wspolczynnik; // set only when it differs from the stored 1
        double ilosc;
        double iloscRozl;
        double punkty;
    } cases[] = {
        {"UJ2", 0, 1, 3, 5.34, 10}, {"UJ2", 2, 1, 3, 6, 10}, {"UJ1", 0, 1, 2, 3.08, 10},
        {"UJ3", 1, 1, 1, 1.85, 10}, {"", 0, 0, 3, 3, 10},    {"", 0, 1.5, 2, 2, 15},
    };
    int klucz = 8620;
    for (const auto& c : cases) {
        // A grouped service keeps its base points, so only the coefficient changes them.
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(Swiadczenie(++klucz, {{"WERSJA_GRUPERA", QStringLiteral("G1")}}));
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        d.Edit();
        d.FieldByName(QStringLiteral("SPEC_ROZL_WSP")).SetAsFloat(c.specWsp);
        d.FieldByName(QStringLiteral("SPEC_ROZL")).SetAsString(QString::fromLatin1(c.kod));
        if (c.wspolczynnik != 1)
            d.FieldByName(QStringLiteral("WSPOLCZYNNIK")).SetAsFloat(c.wspolczynnik);
        d.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(c.ilosc);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("ILOSC_ROZL")).AsFloat(), c.iloscRozl)
            << c.kod << " " << c.specWsp << " " << c.wspolczynnik;
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), c.punkty) << c.wspolczynnik;
        dm.SwiadczeniaAnuluj();
    }

    // A service being added keeps the points it was given.
    TdmSwiadczeniaPacjenta dm;
    dm.SwiadczeniaPacjentaOtworz(klucz);
    dm.SwiadczeniaAppend();
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    d.FieldByName(QStringLiteral("WERSJA_GRUPERA")).SetAsString(QStringLiteral("G1"));
    d.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(10);
    d.FieldByName(QStringLiteral("WSPOLCZYNNIK")).SetAsFloat(2);
    d.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(2);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("ILOSC_ROZL")).AsFloat(), 2);
    dm.SwiadczeniaAnuluj();
}

TEST_F(SwiadczeniaNFZTest, AnOutpatientGroupTakesThePointsOfTheVersionValidAtItsEnd) {
    Db().Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (8614, 'AOS01')"));
    for (auto [wersja, od, punkty] :
         {std::tuple{1, Dzien(2026, 1, 1), 20.0}, std::tuple{2, Dzien(2026, 3, 1), 30.0}}) {
        Db().Exec(QStringLiteral("INSERT INTO JGP_AOS_Wersje (WERSJA, OBOWIAZUJEOD) VALUES (?, ?)"),
                  {wersja, od});
        Db().Exec(
            QStringLiteral(
                "INSERT INTO JGP_AOS_Grupy (KOD_PROD, WERSJA, GRUPA, PUNKTY) VALUES ('AOS01', ?, 'A1', ?)"),
            {wersja, punkty});
    }
    const struct {
        QDateTime doDnia;
        double punkty;
    } cases[] = {{Dzien(2026, 2, 28), 40}, {Dzien(2026, 3, 1), 60}, {Dzien(2025, 12, 31), 0}};
    int klucz = 8650;
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(
            Swiadczenie(++klucz, {{"SWIADCZENIE", 8614}, {"DATA_OD", c.doDnia}, {"DATA_DO", c.doDnia}}));
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        d.Edit();
        d.FieldByName(QStringLiteral("WSPOLCZYNNIK")).SetAsFloat(2);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), c.punkty)
            << c.doDnia.toString().toStdString();
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PUNKTY_BEZ_WSP")).AsFloat(), 10);
        dm.SwiadczeniaAnuluj();
    }
}

TEST_F(SwiadczeniaNFZTest, PerDiemQuantityFollowsTheDatesOfAClinicService) {
    const struct {
        int swiadczenie;
        int noce;
        double ilosc;
    } cases[] = {{kOB, 0, 1}, {kOZ, 0, 1}, {kOB, 3, 3}, {kOZ, 3, 4}};
    int klucz = 8640;
    for (const auto& c : cases) {
        TobjDaneWizyty obj;
        obj.SetRodzajObiektu(QStringLiteral("P"));
        TdmSwiadczeniaPacjenta dm;
        dm.objDaneWizyty = &obj;
        dm.ObslugaBledowDlaNFZ = true;
        dm.SwiadczeniaPacjentaOtworz(Swiadczenie(++klucz, {{"SWIADCZENIE", c.swiadczenie}, {"ILOSC", 9.0}}));
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        d.Edit();
        d.FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(QDateTime(QDate(2026, 1, 10), QTime(8, 0)));
        d.FieldByName(QStringLiteral("DATA_DO"))
            .SetAsDateTime(QDateTime(QDate(2026, 1, 10 + c.noce), QTime(7, 0)));
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("ILOSC")).AsFloat(), c.ilosc)
            << c.swiadczenie << " " << c.noce;
        dm.SwiadczeniaAnuluj();
    }
}

TEST_F(SwiadczeniaNFZTest, DeletingTheLastServiceOfAnEntitlementDeletesIt) {
    for (int klucz : {8661, 8662})
        Db().Exec(QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP, DOK_UBEZP_TYTUL_UBEZP) "
                                 "VALUES (:k, :p, 1, :lp, 'EL')"),
                  {klucz, kPobyt, klucz - 8660});
    // Entitlement 8661 serves two services, 8662 one.
    Swiadczenie(8671, {{"ID_UPRAW", 8661}});
    Swiadczenie(8672, {{"ID_UPRAW", 8661}});
    Swiadczenie(8673, {{"ID_UPRAW", 8662}});
    const auto jest = [&](int uprawnienie) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE KLUCZ = :k"), {uprawnienie});
    };
    const struct {
        int swiadczenie;
        int uprawnienie;
        int zostaje;
    } cases[] = {{8671, 8661, 1}, {8673, 8662, 0}, {8672, 8661, 0}};
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(c.swiadczenie);
        UsunBiezacyWiersz(&dm, *dm.SwiadczeniaPacjenta());
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE KLUCZ = :k"),
                             {c.swiadczenie}),
                  0);
        EXPECT_EQ(jest(c.uprawnienie), c.zostaje) << c.swiadczenie;
    }
}

TEST_F(SwiadczeniaNFZTest, StatusOfAnAnsweredServiceAndTheProblemNFZFoundInIt) {
    // One answer confirms two services: the first element quotes another key.
    const QString odpowiedz = QStringLiteral(
        "<nfz:odpowiedz><problem opis=\"Ogólny błąd komunikatu\"/>"
        "<nfz:potw-pozycji-rozl id-pozycji=\"8699\"><problem opis=\"Inny pacjent\"/></nfz:potw-pozycji-rozl>"
        "<nfz:potw-pozycji-rozl id-pozycji=\"8681\"><nfz:problem opis=\"Brak uprawnienia\"/>"
        "</nfz:potw-pozycji-rozl></nfz:odpowiedz>");
    Pozycja(11, "PS", "N", Dzien(2026, 1, 6), odpowiedz);
    Pozycja(12, "PS", "T", Dzien(2026, 1, 6));
    Swiadczenie(8681,
                {{"STATUS_NFZ", QStringLiteral("PS")}, {"HISTORIAXML", kHistoria}, {"LP_AKTUALNE", 11}});
    Swiadczenie(8682,
                {{"STATUS_NFZ", QStringLiteral("PS")}, {"HISTORIAXML", kHistoria}, {"LP_AKTUALNE", 11}});
    Swiadczenie(8683,
                {{"STATUS_NFZ", QStringLiteral("PS")}, {"HISTORIAXML", kHistoria}, {"LP_AKTUALNE", 12}});
    Swiadczenie(8680,
                {{"STATUS_NFZ", QStringLiteral("PS")}, {"HISTORIAXML", kHistoria}, {"LP_AKTUALNE", 12}});
    Swiadczenie(8684, {{"STATUS_NFZ", QStringLiteral("WS")}, {"BLOKADANFZ", QStringLiteral("T")}});
    // Phase II: a bill template of month 0, one of March, and one of April invoiced.
    Swiadczenie(8685, {{"STATUS_NFZ", QStringLiteral("PR")}});
    Swiadczenie(8686, {{"STATUS_NFZ", QStringLiteral("PR")}});
    Swiadczenie(8691, {{"STATUS_NFZ", QStringLiteral("PR")}});
    Db().Exec(QStringLiteral("INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, ROK, MIESIAC, "
                             "STATUS, SZABLON_RACHUNKU) VALUES (8692, 8691, 2026, 4, 'R', 8693)"));
    Db().Exec(QStringLiteral(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ZAKLAD, DEFINICJA, ROK, MIESIAC, TYP, "
        "TYP_DOKUM, NR_DOKUM, SZABLON_RACH_NFZ) VALUES (8694, 0, 0, 2026, 4, 'F', 'FV', '17', 8693)"));
    Db().Exec(QStringLiteral("INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, ROK, MIESIAC, "
                             "STATUS, SZABLON_RACHUNKU) VALUES (8687, 8685, 2026, 0, 'R', 5)"));
    Db().Exec(QStringLiteral("INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, ROK, MIESIAC, "
                             "STATUS, SZABLON_RACHUNKU) VALUES (8688, 8686, 2026, 3, 'R', 6)"));
    // A correct phase-I answer whose settlement waits in a contract.
    Db().Exec(
        QStringLiteral("INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (8689, 0, 'U-7', 2026)"));
    Db().Exec(
        QStringLiteral("INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA, ROK, MIESIAC, "
                       "STATUS, OSTATNIA_WERSJA) VALUES (8690, 8683, 8689, 2026, 1, 'R', 'T')"));
    const struct {
        int klucz;
        const char* status;
        QString opisBledu;
        const char* opisSwiadczenia;
    } cases[] = {
        {8681, "Potwierdzone sprawozdanie I fazy, Błedne", QStringLiteral("Brak uprawnienia"), ""},
        {8682, "Potwierdzone sprawozdanie I fazy, Błedne", QStringLiteral("Ogólny błąd komunikatu"), ""},
        {8683, "Potwierdzone sprawozdanie I fazy, Do rozliczenia w: U-7 Styczeń", {}, ""},
        {8680, "Potwierdzone sprawozdanie I fazy, Poprawne", {}, ""},
        {8685, "Potwierdzone rozliczenie II fazy, Błedne", {}, ""},
        {8686, "Potwierdzone rozliczenie II fazy, Marzec 2026, brak faktury", {}, ""},
        {8691, "Potwierdzone rozliczenie II fazy, Kwiecień 2026, f-ra: 17/F/FV/4/2026", {}, ""},
        {8684, "Wysłane sprawozdanie I fazy", {}, "bez wysyłki do NFZ"},
    };
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjenta()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("BLEDY"),
                                                                         QStringLiteral("NFZ"), true);
        dm.SwiadczeniaPacjentaOtworz(c.klucz);
        const KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        EXPECT_EQ(Tekst(d, "OpisStatusuNFZ").toStdString(), c.status) << c.klucz;
        EXPECT_EQ(Tekst(d, "OpisBledu"), c.opisBledu) << c.klucz;
        EXPECT_EQ(Tekst(d, "OpisStatusuSwiadczenia"), QString::fromUtf8(c.opisSwiadczenia)) << c.klucz;
    }
}

TEST_F(SwiadczeniaNFZTest, AServiceReportedToNFZIsDeletedOnlyBeforeACorrectConfirmation) {
    // The stay's visit 2 has a correct phase-I confirmation stored on 10 January.
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) "
                             "VALUES (8690, :p, :pb, 2, 'A')"),
              {kPacjent, kPobyt});
    Db().Exec(
        QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, "
                       "POPRAWNOSC, UTWORZONO) VALUES (8690, 1, 'NFZ', 'PS', 'T', '2026-01-10 12:00')"));
    const QString wyslana = QStringLiteral("Pozycja wysłana do NFZ. Nie można jej usunąć");
    const struct {
        const char* what;
        const char* status;
        QDateTime utworzono;
        QString blad;
    } cases[] = {
        {"sent in phase I", "WS", Dzien(2026, 1, 11), wyslana},
        {"sent in phase II, created before the confirmation", "WR", Dzien(2026, 1, 8), wyslana},
        {"sent in phase II, created on the confirmation's day", "WR", Dzien(2026, 1, 10), {}},
        {"not reported", "", Dzien(2026, 1, 8), {}},
    };
    int klucz = 8691;
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(Swiadczenie(
            ++klucz,
            {{"WIZYTA", 2}, {"STATUS_NFZ", QString::fromLatin1(c.status)}, {"UTWORZONO", c.utworzono}}));
        EXPECT_EQ(Blad([&] { UsunBiezacyWiersz(&dm, *dm.SwiadczeniaPacjenta()); }), c.blad) << c.what;
        EXPECT_EQ(
            Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE KLUCZ = :k"), {klucz}),
            c.blad.isEmpty() ? 0 : 1)
            << c.what;
    }
}

TEST_F(SwiadczeniaNFZTest, RecordTestBeforePost) {
    KvnClockScope zegar(QDateTime(QDate(2026, 2, 1), QTime(10, 0)));
    const QString jednorazowe =
        QStringLiteral("Możliwe jest tylko jednorazowe wykonanie\n\rpodanego swiadczenia dla pacjenta");
    const struct {
        const char* what;
        int swiadczenie;
        QDateTime od;
        QDateTime doDnia;
        double ilosc;
        int odpowiedz; // -1: no question, else the answer to the future-date question
        QString blad;
    } cases[] = {
        {"end before start", kOB, Dzien(2026, 1, 20), Dzien(2026, 1, 19), 1, -1,
         QStringLiteral("Data końcowa wcześniejsza od początkowej")},
        {"one-off done twice", kK1, Dzien(2026, 1, 20), Dzien(2026, 1, 20), 2, -1, jednorazowe},
        {"one-off done twice in the future", kK1, Dzien(2026, 2, 3), Dzien(2026, 2, 3), 2, 1, jednorazowe},
        {"one-off in the future, kept", kK1, Dzien(2026, 2, 3), Dzien(2026, 2, 3), 1, 1, {}},
        {"a future end not kept", kOZ, Dzien(2026, 2, 3), Dzien(2026, 2, 4), 2, 0, QStringLiteral("-")},
        {"ending later today", kOZ, Dzien(2026, 2, 1), QDateTime(QDate(2026, 2, 1), QTime(23, 0)), 1, -1, {}},
    };
    for (const auto& c : cases) {
        KvnInteractionScope interakcja;
        if (c.odpowiedz >= 0)
            interakcja.Script().AnswerNext(c.odpowiedz == 1);
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(0);
        dm.SwiadczeniaAppend();
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        for (auto [pole, wartosc] :
             {std::pair{"PACJENT", QVariant(kPacjent)}, std::pair{"POBYT", QVariant(kPobyt)},
              std::pair{"ZAKLAD", QVariant(kZaklad)}, std::pair{"WIZYTA", QVariant(3)},
              std::pair{"SWIADCZENIE", QVariant(c.swiadczenie)}, std::pair{"DATA_OD", QVariant(c.od)},
              std::pair{"DATA_DO", QVariant(c.doDnia)}, std::pair{"ILOSC", QVariant(c.ilosc)}})
            d.FieldByName(QString::fromLatin1(pole)).SetAsVariant(wartosc);
        EXPECT_EQ(Blad([&] { d.Post(); }), c.blad) << c.what;
        EXPECT_EQ(interakcja.Script().Questions().size(), c.odpowiedz >= 0 ? 1 : 0) << c.what;
        dm.SwiadczeniaAnuluj();
    }
}

TEST_F(SwiadczeniaNFZTest, TheListOfWronglyAnsweredServicesReadsEachAnswerForAllItsServices) {
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (8711, 'Zając', 'Ola')"));
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (8712, 'Poradnia', 'P')"));
    Db().Exec(
        QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD) VALUES (8713, 2026, 'P1')"));
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ) "
                             "VALUES (8714, 8711, 8715, 1, 'A', "
                             "'PS')"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, POPRAWNOSC, XML) "
                  "VALUES (8714, 1, 'NFZ', 'PS', 'N', ?)"),
              {QStringLiteral(
                  "<nfz:potw-pozycji-rozl id=\"8721\"><problem opis=\"Zły kod\"/></nfz:potw-pozycji-rozl>"
                  "<nfz:potw-pozycji-rozl id=\"8722\"><problem opis=\"Brak skierowania\"/>"
                  "</nfz:potw-pozycji-rozl>")});
    Db().Exec(
        QStringLiteral("INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (8716, 0, 'U-9', 2026)"));
    for (auto [klucz, umowa] : {std::pair{8721, 8716}, std::pair{8722, 0}, std::pair{8723, 8716}}) {
        QVariantMap kolumny = {{"PACJENT", 8711},
                               {"POBYT", 8715},
                               {"ZAKLAD", 8712},
                               {"SWIADCZENIE", kOB},
                               {"PRODUKT", 8713},
                               {"DOKASY", QStringLiteral("T")},
                               {"DATA_OD", Dzien(2026, 4, 2)},
                               {"DATA_DO", Dzien(2026, 4, 2)},
                               {"WYROZNIK", 1}};
        if (klucz != 8723)
            for (auto [pole, wartosc] :
                 {std::pair{"STATUS_NFZ", QVariant(QStringLiteral("PS"))},
                  std::pair{"HISTORIAXML", QVariant(8714)}, std::pair{"LP_AKTUALNE", QVariant(1)}})
                kolumny.insert(QString::fromLatin1(pole), wartosc);
        if (umowa > 0)
            kolumny.insert("UMOWA_NFZ", umowa);
        Swiadczenie(klucz, kolumny);
    }
    // The portal found two faults in the service never sent.
    for (const char* opis : {"Brak numeru PESEL", "Nieznany lekarz"})
        Db().Exec(QStringLiteral("INSERT INTO Bledy_portalu (SWIAD_PAC, POBYT, WIZYTA, OPIS) "
                                 "VALUES (8723, 8715, 1, ?)"),
                  {QString::fromUtf8(opis)});
    // The service without a contract is of the contract through its product's contract row.
    Db().Exec(QStringLiteral("INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK) "
                             "VALUES (8717, 8716, 0, 8713, 4, '1')"));
    const auto lista = [](TdmSwiadczeniaPacjenta& dm) {
        QStringList wiersze;
        KvnDataSet& d = *dm.WykazSwiadczenPacjenta();
        for (d.First(); !d.Eof(); d.Next())
            wiersze << QString::number(Liczba(d, "KLUCZ")) + u' ' + Tekst(d, "OpisBledu");
        return wiersze;
    };
    const struct {
        const char* what;
        int status;
        QString umowa;
        QString sql;
        QStringList wiersze;
    } cases[] = {
        {"answered with errors", 3, {}, {}, {"8721 Zły kod", "8722 Brak skierowania"}},
        {"never sent", 1, {}, {}, {"8723 "}},
        {"with the portal's errors", 7, {}, {}, {"8723 Brak numeru PESEL", "8723 Nieznany lekarz"}},
        {"the contract's and its product's", 0, QStringLiteral("8716;0"), {}, {"8721 ", "8722 ", "8723 "}},
        {"a contract that is no number", 0, QStringLiteral("8716 OR 1=1;0"), {}, {}},
        {"a caller's condition, read only",
         0,
         {},
         QStringLiteral(
             "SP.Klucz = ? AND EXISTS (SELECT 1 FROM MON$TRANSACTIONS T WHERE T.MON$TRANSACTION_ID = "
             "CURRENT_TRANSACTION AND T.MON$READ_ONLY = 1)"),
         {"8722 "}},
    };
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("MIESIAC"));
        o.FieldByName(QStringLiteral("rokNFZ"))->SetAsInteger(2026);
        o.FieldByName(QStringLiteral("miesiac"))->SetAsInteger(4);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(8712);
        o.FieldByName(QStringLiteral("NumerStatusuSwiadczenia"))->SetAsInteger(c.status);
        o.FieldByName(QStringLiteral("UmowaNFZ"))->SetAsString(c.umowa);
        o.FieldByName(QStringLiteral("Sql"))->SetAsString(c.sql);
        o.FieldByName(QStringLiteral("SqlParams"))->SetAsString(QStringLiteral("8722"));
        o.FieldByName(QStringLiteral("Order"))->SetAsString(QStringLiteral("SP.Klucz"));
        TdmSwiadczeniaPacjenta dm;
        dm.WykazSwiadczenPacjentaOtworz(o);
        QStringList wiersze = lista(dm);
        // The rows of one service come in no order of their own.
        if (c.status == 7)
            wiersze.sort();
        EXPECT_EQ(wiersze.join(u'|').toStdString(), c.wiersze.join(u'|').toStdString()) << c.what;
    }
}

TEST_F(SwiadczeniaNFZTest, AServiceWithCorrectionsCannotBeEdited) {
    Swiadczenie(8701);
    Swiadczenie(8702, {{"ORYGINAL", 8701}});
    TdmSwiadczeniaPacjenta dm;
    dm.SwiadczeniaPacjentaOtworz(8701);
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    EXPECT_TRUE(d.FieldByName(QStringLiteral("SaKorekty")).AsBoolean());
    EXPECT_EQ(Tekst(d, "OpisStatusuSwiadczenia"), u"są korekty");
    EXPECT_EQ(Blad([&] { d.Edit(); }), u"Nie można zmieniać pozycji, dla których istnieją korekty");
    dm.SwiadczeniaPacjentaOtworz(8702);
    EXPECT_EQ(Blad([&] { d.Edit(); }), QString());
    dm.SwiadczeniaAnuluj();
}

} // namespace

TEST_F(SwiadczeniaNFZTest, AGrouperModifierScalesThePointsByItsValueAlone) {
    program->Params.WriteAsFloat(QStringLiteral("ModyfikatorJGP"), QStringLiteral("M1"), 1.5);
    program->Params.WriteAsFloat(QStringLiteral("ModyfikatorJGP"), QStringLiteral("M2"), 2);
    TdmSwiadczeniaPacjenta dm;
    dm.SwiadczeniaPacjentaOtworz(Swiadczenie(8801, {{"WERSJA_GRUPERA", QStringLiteral("G1")}}));
    KvnDataSet& d = *dm.SwiadczeniaPacjenta();
    d.Edit();
    // One modifier after another on the stored 10 points, the last one taken off.
    const struct {
        const char* kod;
        double punkty;
        double wartosc;
    } steps[] = {{"M1", 15, 1.5}, {"M2", 20, 2}, {"NIEZNANY", 10, 0}, {"M2", 20, 2}, {"", 10, 0}};
    for (const auto& s : steps) {
        d.FieldByName(QStringLiteral("MODYFIKATOR")).SetAsString(QString::fromLatin1(s.kod));
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PUNKTY")).AsFloat(), s.punkty) << s.kod;
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("MODYF_WARTOSC")).AsFloat(), s.wartosc) << s.kod;
    }
    dm.SwiadczeniaAnuluj();
}

TEST_F(SwiadczeniaNFZTest, AChemotherapyServiceTakesTheDiLOReferralOfItsStay) {
    for (auto [pobyt, podstawa, numer] : {std::tuple{8802, "D", "DL/7"}, std::tuple{8803, "S", "SK/1"}})
        Db().Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, PODSTAWA, SKR_NUMERZGL) VALUES (?, ?, ?, ?)"),
            {pobyt, kPacjent, QString::fromLatin1(podstawa), QString::fromLatin1(numer)});
    // Stay 8803 has chemotherapy documented in visit 1, and other documentation in visit 2.
    Swiadczenie(8804, {{"POBYT", 8803},
                       {"WERSJA_GRUPERA", QStringLiteral("CHEMIA")},
                       {"DOD_DOKUMENTACJA", QStringLiteral("K-9")},
                       {"DOD_DOKUMENTACJA_KOD", QStringLiteral("KZ")}});
    Swiadczenie(8805, {{"POBYT", 8803},
                       {"WIZYTA", 2},
                       {"WERSJA_GRUPERA", QStringLiteral("CHEMIA")},
                       {"DOD_DOKUMENTACJA", QStringLiteral("INNA")}});
    const struct {
        const char* what;
        int pobyt;
        int wizyta;
        QString wlasna;
        const char* dokumentacja;
        const char* kod;
    } cases[] = {
        {"a stay admitted on a DiLO card", 8802, 1, QStringLiteral("WL"), "DL/7", "DILO"},
        {"another chemotherapy service of the stay and visit", 8803, 1, {}, "K-9", "KZ"},
        {"a service with documentation of its own", 8803, 1, QStringLiteral("WL"), "WL", ""},
        {"no chemotherapy in the visit", 8803, 3, {}, "", ""},
    };
    int klucz = 8806;
    for (const auto& c : cases) {
        TobjDaneWizyty obj;
        obj.SetRodzajObiektu(QStringLiteral("S"));
        obj.dmPobyty()->PobytyOtworz(c.pobyt);
        TdmSwiadczeniaPacjenta dm;
        dm.objDaneWizyty = &obj;
        dm.ObslugaBledowDlaNFZ = true;
        QVariantMap kolumny = {{"POBYT", c.pobyt}, {"WIZYTA", c.wizyta}};
        if (!c.wlasna.isEmpty())
            kolumny.insert("DOD_DOKUMENTACJA", c.wlasna);
        dm.SwiadczeniaPacjentaOtworz(Swiadczenie(++klucz, kolumny));
        KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        d.Edit();
        d.FieldByName(QStringLiteral("WERSJA_GRUPERA")).SetAsString(QStringLiteral("CHEMIA"));
        EXPECT_EQ(Tekst(d, "DOD_DOKUMENTACJA"), QString::fromLatin1(c.dokumentacja)) << c.what;
        EXPECT_EQ(Tekst(d, "DOD_DOKUMENTACJA_KOD"), QString::fromLatin1(c.kod)) << c.what;
        dm.SwiadczeniaAnuluj();
    }
}

TEST_F(SwiadczeniaNFZTest, TheDrugOfAChemotherapyServiceIsShownByItsCodesAndName) {
    Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY, NAZWA_HANDLOWA, KOD_NFZ) VALUES "
                             "(8821, '5909990', 'Cisplatyna', '05.08')"));
    Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (8822, 'Doksorubicyna')"));
    Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_NFZ) VALUES (8823, '01.2')"));
    const struct {
        int produkt;
        const char* kod;
        const char* ean;
    } cases[] = {
        {8821, "5909990", "5909990 :Cisplatyna (kod wg NFZ : 05.08)"},
        {8822, "", "Doksorubicyna"},
        {8823, "", "(kod wg NFZ : 01.2)"},
        {0, "", ""},
    };
    int klucz = 8824;
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.SwiadczeniaPacjentaOtworz(Swiadczenie(++klucz, {{"PRODUKT_CHEMII", c.produkt}}));
        const KvnDataSet& d = *dm.SwiadczeniaPacjenta();
        EXPECT_EQ(Tekst(d, "Kod_kreskowy"), QString::fromLatin1(c.kod)) << c.produkt;
        EXPECT_EQ(Tekst(d, "EAN"), QString::fromLatin1(c.ean)) << c.produkt;
    }
}

TEST_F(SwiadczeniaNFZTest, TheEntitlementsOfAStayGoTogether) {
    for (auto [klucz, pobyt, wizyta] :
         {std::tuple{8831, 8830, 1}, std::tuple{8832, 8830, 2}, std::tuple{8833, 8834, 1}})
        Db().Exec(QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP, DOK_UBEZP_TYTUL_UBEZP) "
                                 "VALUES (?, ?, ?, 1, 'EL')"),
                  {klucz, pobyt, wizyta});
    const auto ile = [&](int pobyt) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p"), {pobyt});
    };
    TdmSwiadczeniaPacjenta dm;
    dm.UsunUprawnieniaPobytu(8830);
    EXPECT_EQ(ile(8830), 0);
    EXPECT_EQ(ile(8834), 1);
    dm.UsunUprawnieniaPobytu(8830);
    EXPECT_EQ(ile(8834), 1);
}

TEST_F(SwiadczeniaNFZTest, AnEntitlementIsDescribedInTheWordsOfTheFinancialEntity) {
    program->Params.ReadFromString(QStringLiteral("[DokUbezp_Tytul_ubezp]\r\nEL=Emeryt\r\n"
                                                  "[DokUbezp_TypPlatnika]\r\nN=NFZ\r\n"
                                                  "[DokUbezp_TypDokumentu]\r\nW=Wniosek\r\n"
                                                  "[Wojewodztwa]\r\n14=mazowieckie\r\n"),
                                   aplmOverWrite);
    Db().Exec(
        QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP, DOK_UBEZP_TYTUL_UBEZP, "
                       "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_GMINA, DOK_UBEZP_KONIEC) "
                       "VALUES (8841, 8840, 1, 1, 'EL', 'N', 'W', '1499999', ?)"),
        {Dzien(2026, 6, 30)});
    Db().Exec(QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP) VALUES (8842, 8840, 2, 1)"));
    const struct {
        int wizyta;
        const char* gmina;
        const char* tytul;
        const char* platnik;
        const char* dokument;
        QDateTime koniec;
    } cases[] = {
        {1, "mazowieckie, ,", "Emeryt", "NFZ", "Wniosek", Dzien(2026, 6, 30)},
        {2, "", "", "", "", {}},
    };
    for (const auto& c : cases) {
        TdmSwiadczeniaPacjenta dm;
        dm.UprawnieniaOtworz(8840, c.wizyta);
        const KvnDataSet& d = *dm.Uprawnienia();
        EXPECT_EQ(Tekst(d, "DokUbezpGminaNazwa").toStdString(), c.gmina) << c.wizyta;
        EXPECT_EQ(Tekst(d, "OpisUprawnien").toStdString(), c.tytul) << c.wizyta;
        EXPECT_EQ(Tekst(d, "OpisPlatnika").toStdString(), c.platnik) << c.wizyta;
        EXPECT_EQ(Tekst(d, "OpisDokumentu").toStdString(), c.dokument) << c.wizyta;
        EXPECT_EQ(Data(d, "DOK_UBEZP_KONIEC_Opis"), c.koniec) << c.wizyta;
    }
}

TEST_F(SwiadczeniaNFZTest, SettlementCodesAndInvoicePositionsToChooseFrom) {
    Db().Exec(QStringLiteral("INSERT INTO Spec_rozliczenie (KOD, NAZWA) VALUES ('UJ9', 'Próbny')"));
    Db().Exec(QStringLiteral("INSERT INTO Spec_rozliczenie_wsp (KOD, LP, DATA_OD, WSPOLCZYNNIK) "
                             "VALUES ('UJ9', 1, ?, 1.25)"),
              {Dzien(2026, 2, 3)});
    TdmSwiadczeniaPacjenta dm;
    dm.SpecRozliczenie()->QuickExecSQL({QStringLiteral("SELECT * FROM Spec_rozliczenie WHERE kod = 'UJ9'")},
                                       {});
    EXPECT_EQ(Tekst(*dm.SpecRozliczenie(), "NAZWA").toStdString(), "Próbny");
    TKvnClientDataSet& wsp = *dm.SpecRozliczenieWsp();
    wsp.QuickExecSQL({QStringLiteral("SELECT * FROM Spec_rozliczenie_wsp WHERE kod = 'UJ9'")}, {});
    EXPECT_EQ(wsp.FieldByName(QStringLiteral("DATA_OD")).DisplayText().toStdString(), "03.02.2026");

    // The positions offered are only in memory: nothing is written when they are taken.
    KvnDataSet& wstepnie = *dm.FakturyZakupuWstepnie();
    wstepnie.Append();
    wstepnie.FieldByName(QStringLiteral("POZYCJA_OBROTU")).SetAsInteger(8851);
    wstepnie.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).SetAsFloat(1234.5);
    wstepnie.FieldByName(QStringLiteral("AKCEPTACJA")).SetAsBoolean(true);
    wstepnie.Post();
    EXPECT_EQ(wstepnie.RecordCount(), 1);
    EXPECT_EQ(wstepnie.FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).DisplayText().toStdString(), "1 234,50");
    EXPECT_EQ(dm.FakturyZakupuWstepnie()->ChangeCount(), 0);
}

TEST_F(SwiadczeniaNFZTest, AnInvoiceLinkShowsItsReceiptAndWhatIsLeftAfterEveryLink) {
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT) VALUES (8861, 'Apteka', 'APT')"));
    Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA1, NAZWA2, NAZWA3, NIP) "
                             "VALUES (8862, '  Hurtownia ', 'Leków', ' Sp. z o.o.', '123-456-78-90')"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, FIRMA, NR_DOKUM, TYP_DOKUM, "
                             "PODTYP_DOKUM, TYP, MIESIAC, ROK, FAKTURA, DATA_WYST) "
                             "VALUES (8863, 8861, 8862, '41', 'PZ', 'XXX', 'L', 2, 2026, 'FV 17/2026', ?)"),
              {Dzien(2026, 2, 9)});
    // The substance is counted by the unit's measure, not by the units in a pack.
    Db().Exec(
        QStringLiteral("INSERT INTO Produkty (KLUCZ, ILOSC_J_MIARY, ILOSC_W_OPAK) VALUES (8864, 20, 5)"));
    Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT, SERIA) VALUES (8865, 8864, 'AB12')"));
    Db().Exec(
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, ILOSC, CENA) "
                       "VALUES (8866, 8863, 3, 8865, 10, 2.5)"));
    // A line drawn on by two services: each link sees what both left.
    for (auto [swiadczenie, ilosc] : {std::pair{8867, 2.0}, std::pair{8868, 3.25}})
        Db().Exec(QStringLiteral("INSERT INTO Faktury_swiadczenia_pacjenta (SWIADCZENIE_PACJENTA, "
                                 "POZYCJA_OBROTU, ILOSC_SUBST_CZ) VALUES (?, 8866, ?)"),
                  {swiadczenie, ilosc});
    TdmSwiadczeniaPacjenta dm;
    dm.FakturyZakupuOtworz(8867, 0);
    const KvnDataSet& f = *dm.FakturyZakupu();
    ASSERT_EQ(f.RecordCount(), 1);
    EXPECT_EQ(Tekst(f, "SprzedajacyNazwa").toStdString(), "Hurtownia Leków Sp. z o.o.");
    EXPECT_EQ(Tekst(f, "SprzedajacyNIP").toStdString(), "123-456-78-90");
    EXPECT_EQ(Tekst(f, "NrPz").toStdString(), "41/APT/PZ/2/2026");
    EXPECT_EQ(Tekst(f, "NrFaktury").toStdString(), "FV 17/2026");
    EXPECT_EQ(Liczba(f, "NrPozycji"), 3);
    EXPECT_EQ(Liczba(f, "Produkt"), 8864);
    EXPECT_EQ(Tekst(f, "Seria").toStdString(), "AB12");
    EXPECT_EQ(f.FieldByName(QStringLiteral("Data_wyst")).DisplayText().toStdString(), "09.02.2026");
    EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Pozostalo")).AsFloat(), 4.75);
    EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Pozostalo_jm")).AsFloat(), 95);
    EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Ilosc_jm")).AsFloat(), 40);
    EXPECT_DOUBLE_EQ(f.FieldByName(QStringLiteral("Wartosc")).AsFloat(), 5);
    EXPECT_EQ(f.FieldByName(QStringLiteral("Pozostalo_jm")).DisplayText().toStdString(), "95,00");
}
