#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPoradnia = 8401;
constexpr int kGabinet = 8402;
constexpr int kAnna = 8411;
constexpr int kBolek = 8412;
constexpr int kPobytAnny = 8421;
constexpr int kPobytBolka = 8422;
constexpr int kLekarz = 8431;
constexpr int kKarta = 8441;
// The NFZ identifiers of the visits below, far from those the generator gives new visits.
constexpr int kIdNfz = 840000;

// Visits of two patients in two units around the first days of March; 5 is cancelled.
struct Wizyta {
    int id;
    int pacjent;
    int pobyt;
    int zaklad;
    const char* data;
    const char* anulowano;
};

const Wizyta kWizyty[] = {
    {1, kAnna, kPobytAnny, kPoradnia, "2026-03-01 10:00", nullptr},
    {2, kAnna, kPobytAnny, kPoradnia, "2026-03-05 23:30", nullptr},
    {3, kAnna, kPobytAnny, kPoradnia, "2026-03-06 00:00", nullptr},
    {4, kAnna, kPobytAnny, kGabinet, "2026-03-02 08:00", nullptr},
    {5, kAnna, kPobytAnny, kPoradnia, "2026-03-03 12:00", "T"},
    {6, kBolek, kPobytBolka, kPoradnia, "2026-03-02 09:00", nullptr},
};

class RuchPrzychodniTest : public SysdbaSessionTest {
protected:
    RuchPrzychodniTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, JEDNOSTKA, NRJEDNOSTKI) "
                                      "VALUES (:k, 'Poradnia kardiologiczna', 'P', '1', '0001')"),
                       {kPoradnia});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Gabinet', 'P')"),
            {kGabinet});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL, SPECJALNOSC) "
                                      "VALUES (:k, 'Żak', 'Ewa', '2345678', 'kardiolog')"),
                       {kLekarz});
        for (auto [klucz, nazwisko] : {std::pair{kAnna, "Nowak"}, std::pair{kBolek, "Bąk"}})
            database->Exec(
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, 'Anna')"),
                {klucz, QString::fromUtf8(nazwisko)});
        for (auto [pobyt, pacjent] : {std::pair{kPobytAnny, kAnna}, std::pair{kPobytBolka, kBolek}})
            database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'A')"),
                           {pobyt, pacjent});
        for (const Wizyta& w : kWizyty)
            database->Exec(
                QStringLiteral("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                               "PRZ_DATA, PRZ_OSOBA, ANULOWANO, NUMER) "
                               "VALUES (:id, :pc, :pb, :z, :w, :d, :o, :a, :n)"),
                {kIdNfz + w.id, w.pacjent, w.pobyt, w.zaklad, w.id, QString::fromLatin1(w.data), kLekarz,
                 w.anulowano ? QVariant(QString::fromLatin1(w.anulowano)) : QVariant(), w.id});
        // Visit 2 was done on the patient's card.
        database->Exec(
            QStringLiteral("INSERT INTO Skladniki_KartyPac (KLUCZ, KARTA, WYKONANIE) VALUES (8442, :k, :w)"),
            {kKarta, QString::number(kIdNfz + 2)});
    }

    static QList<int> Klucze(const KvnDataSet& d) {
        QList<int> klucze;
        for (const_cast<KvnDataSet&>(d).First(); !d.Eof(); const_cast<KvnDataSet&>(d).Next())
            klucze << d.FieldByName(QStringLiteral("ID_NFZ")).AsInteger() - kIdNfz;
        return klucze;
    }
};

TEST_F(RuchPrzychodniTest, VisitsOfAConditionObjectArePatientUnitAndWholeDaysWithoutCancelledOnes) {
    const struct {
        const char* what;
        int pacjent;
        int zaklad;
        QDate od;
        QDate doDnia;
        bool bezAnulowanych;
        QList<int> wizyty;
    } cases[] = {
        {"patient in unit, the last day to its end",
         kAnna,
         kPoradnia,
         QDate(2026, 3, 1),
         QDate(2026, 3, 5),
         true,
         {1, 2}},
        {"with cancelled", kAnna, kPoradnia, QDate(2026, 3, 1), QDate(2026, 3, 5), false, {1, 5, 2}},
        {"patient in any unit", kAnna, 0, QDate(2026, 3, 2), QDate(2026, 3, 6), true, {4, 2, 3}},
        {"unit of any patient", 0, kPoradnia, QDate(2026, 3, 2), QDate(2026, 3, 3), false, {6, 5}},
        {"one day", kAnna, 0, QDate(2026, 3, 6), QDate(2026, 3, 6), true, {3}},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(c.pacjent);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(c.zaklad);
        // The ends are whole days whatever time they carry.
        o.FieldByName(QStringLiteral("HistoriaOd"))->SetAsDateTime(QDateTime(c.od, QTime(15, 0)));
        o.FieldByName(QStringLiteral("HistoriaDo"))->SetAsDateTime(QDateTime(c.doDnia, QTime(1, 0)));
        dm.RuchPrzychodniOtworz(o, c.bezAnulowanych);
        EXPECT_EQ(Klucze(*dm.RuchPrzychodni()), c.wizyty) << c.what;
    }
}

TEST_F(RuchPrzychodniTest, ThePatientHistoryListsThePatientsVisitsOfAUnitAndCard) {
    const struct {
        const char* what;
        int pacjent;
        int zaklad;
        int karta;
        int anulowanie;
        QList<int> wizyty;
    } cases[] = {
        {"every visit of the patient", kAnna, 0, 0, 0, {1, 4, 5, 2, 3}},
        {"of one unit, not cancelled", kAnna, kPoradnia, 0, 1, {1, 2, 3}},
        {"only cancelled", kAnna, 0, 0, 2, {5}},
        {"of the card", kAnna, 0, kKarta, 0, {2}},
        {"no patient lists nothing", 0, kPoradnia, 0, 0, {}},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("HISTORIAPACJENTA"));
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(c.pacjent);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(c.zaklad);
        o.FieldByName(QStringLiteral("KartaPacjenta"))->SetAsInteger(c.karta);
        o.FieldByName(QStringLiteral("WskaznikAnulowania"))->SetAsInteger(c.anulowanie);
        dm.WykazRuchuPrzychodniOtworz(o);
        EXPECT_EQ(Klucze(*dm.WykazRuchuPrzychodni()), c.wizyty) << c.what;
    }
    TdmRuchPrzychodni dm;
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("HISTORIAPACJENTA"));
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kAnna);
    o.FieldByName(QStringLiteral("WskaznikAnulowania"))->SetAsInteger(2);
    dm.WykazRuchuPrzychodniOtworz(o);
    const KvnDataSet& w = *dm.WykazRuchuPrzychodni();
    EXPECT_EQ(w.FieldByName(QStringLiteral("NazwaZakladu")).AsString().trimmed(), u"Poradnia kardiologiczna");
    EXPECT_EQ(w.FieldByName(QStringLiteral("OsobyNazwImie")).AsString(), u"Żak Ewa");
    EXPECT_EQ(w.FieldByName(QStringLiteral("Prz_osoba_opis")).AsString(), u"Żak Ewa");
    EXPECT_EQ(w.FieldByName(QStringLiteral("OpisAnulowania")).AsString(), u"ANULOWANO");
    EXPECT_EQ(w.FieldByName(QStringLiteral("PlatnikFirma")).AsString(), u"P0");
}

TEST_F(RuchPrzychodniTest, AVisitKeepsItsRecordAndAsksItsOwnersGuard) {
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET INFORMACJADLAKIERUJACEGO = 'T', SKR_OSOBA = :o, "
                             "DANE = :dane WHERE ID_NFZ = :id"),
              {kLekarz,
               QStringLiteral(
                   "[Inne.Rozpoznanie]\nNadciśnienie\n[Rehabilitacja.Procedury]\n1|93.11|Ćwiczenia|10\n"),
               kIdNfz + 1});
    TobjPrzychodni obj;
    obj.SetTypInstalacji(QStringLiteral("A"));
    TdmRuchPrzychodni& dm = *obj.dmRuchPrzychodni();
    dm.RuchPrzychodniOtworz(kPobytAnny, kPoradnia, 1, true);
    TKvnClientDataSet& ruch = *dm.RuchPrzychodni();
    ASSERT_FALSE(ruch.IsEmpty());
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("OpisInformacjiDlaKierujacego")).AsString(),
              u"Wydano informację dla lekarza kierującego");
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("Skr_osoba_opis")).AsString(), u"Żak Ewa");
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("Skr_osoba_prawo")).AsString(), u"2345678");
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("Prz_osoba_specjalnosc")).AsString(), u"kardiolog");
    EXPECT_EQ(ruch.FieldByName(QStringLiteral("Prz_zaklad_opis")).AsString(), u"Poradnia kardiologiczna");
    TKvnMemoRecordDataSet& memo = *dm.RuchPrzychodniMemo();
    EXPECT_EQ(memo.FieldByName(QStringLiteral("Rozpoznanie")).AsString().trimmed(), u"Nadciśnienie");
    TKvnMemoFileDataSet& fizjoterapia = *dm.ProceduryFizjoterapii();
    ASSERT_EQ(fizjoterapia.RecordCount(), 1);
    EXPECT_EQ(fizjoterapia.FieldByName(QStringLiteral("Nazwa")).AsString(), u"Ćwiczenia");
    EXPECT_EQ(fizjoterapia.FieldByName(QStringLiteral("Ilosc")).AsInteger(), 10);

    // Saved through the record and read back; a referring firm of 0 is stored as none.
    memo.Edit();
    memo.FieldByName(QStringLiteral("Zalecenia")).SetAsString(QStringLiteral("Kontrola za miesiąc"));
    memo.Post();
    ruch.FieldByName(QStringLiteral("SKR_FIRMA")).SetAsInteger(0);
    dm.RuchPrzychodniZapisz();
    dm.RuchPrzychodniOtworz(kIdNfz + 1);
    EXPECT_EQ(dm.RuchPrzychodniMemo()->FieldByName(QStringLiteral("Zalecenia")).AsString().trimmed(),
              u"Kontrola za miesiąc");
    EXPECT_EQ(dm.RuchPrzychodniMemo()->FieldByName(QStringLiteral("Rozpoznanie")).AsString().trimmed(),
              u"Nadciśnienie");
    EXPECT_EQ(dm.ProceduryFizjoterapii()->RecordCount(), 1);
    EXPECT_TRUE(
        Db().Select(QStringLiteral("SELECT SKR_FIRMA FROM RuchPrzychodni WHERE ID_NFZ = :id"), {kIdNfz + 1})
            .isNull());

    // Once the visit is settled with NFZ, an owner that reads its state refuses the change.
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ) "
                             "VALUES (8491, :pc, :pb, 1, 'A', 'WR')"),
              {kAnna, kPobytAnny});
    TobjPrzychodni pozniej;
    pozniej.SetTypInstalacji(QStringLiteral("A"));
    pozniej.dmRuchPrzychodni()->RuchPrzychodniOtworz(kIdNfz + 1);
    TKvnClientDataSet& rozliczona = *pozniej.dmRuchPrzychodni()->RuchPrzychodni();
    try {
        rozliczona.Edit();
        ADD_FAILURE() << "a settled visit was opened for editing";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Dane zostały rozliczone z NFZ !");
    }
    EXPECT_FALSE(Edytowany(rozliczona));
    Db().Exec(QStringLiteral("DELETE FROM HistoriaXML WHERE KLUCZ = 8491"));
}

TEST_F(RuchPrzychodniTest, ANewVisitTakesItsNfzIdentifier) {
    TdmRuchPrzychodni dm;
    dm.RuchPrzychodniOtworz(-1);
    TKvnClientDataSet& ruch = *dm.RuchPrzychodni();
    ruch.Append();
    const int id = ruch.FieldByName(QStringLiteral("ID_NFZ")).AsInteger();
    EXPECT_GT(id, 0);
    for (auto [pole, wartosc] : {std::pair{"PACJENT", kBolek}, std::pair{"POBYT", kPobytBolka},
                                 std::pair{"ZAKLAD", kGabinet}, std::pair{"WIZYTA", 2}})
        ruch.FieldByName(QString::fromLatin1(pole)).SetAsInteger(wartosc);
    ruch.FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    dm.RuchPrzychodniZapisz();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni WHERE ID_NFZ = :id AND POBYT = :p"),
                   {id, kPobytBolka}),
        1);
    dm.RuchPrzychodniOtworz(kPobytBolka, kGabinet, 2, true);
    EXPECT_EQ(dm.RuchPrzychodni()->FieldByName(QStringLiteral("ID_NFZ")).AsInteger(), id);
    Db().Exec(QStringLiteral("DELETE FROM RuchPrzychodni WHERE ID_NFZ = :id"), {id});
}

} // namespace

TEST_F(RuchPrzychodniTest, AFirmKeepsEachOfItsUnitsOnceByItsTwoMinistryCodes) {
    const QString wstaw =
        QStringLiteral("INSERT INTO Zaklady_firm (FIRMA, NAZWA, KOD_VII, KOD_VIII) VALUES (9301, ?, ?, ?)");
    Db().Exec(wstaw, {QStringLiteral("Poradnia"), QStringLiteral("001"), QStringLiteral("1010")});
    Db().Exec(wstaw, {QVariant(), QStringLiteral("001"), QStringLiteral("0000")});
    EXPECT_ANY_THROW(
        Db().Exec(wstaw, {QStringLiteral("Druga"), QStringLiteral("001"), QStringLiteral("1010")}));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zaklady_firm WHERE FIRMA = 9301")), 2);
}
