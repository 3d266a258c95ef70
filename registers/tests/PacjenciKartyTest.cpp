#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestLaboratory.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

QDateTime Dzien(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

class PacjenciKartyTest : public SysdbaSessionTest {
protected:
    PacjenciKartyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        if (Db().Count("SELECT COUNT(*) FROM DEFINICJE_KART_PACJENTA WHERE KLUCZ = 901") > 0)
            return;
        Db().Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (901, 'Ciąża', 'D')");
        // Positions: lp, years, months, days, active.
        const struct {
            int lp, rok, miesiac, dzien;
            const char* aktywne;
        } pozycje[] = {{10, 0, 1, 0, "T"}, {20, 0, 2, 3, nullptr}, {30, 1, 1, 0, "T"}, {40, 0, 0, 1, "N"}};
        for (const auto& p : pozycje)
            Db().Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, "
                      "AKTYWNE) "
                      "VALUES (901, :lp, :r, :m, :d, 'Wizyta', 'DB', :a)",
                      {p.lp, p.rok, p.miesiac, p.dzien,
                       p.aktywne ? QVariant(QString::fromLatin1(p.aktywne)) : QVariant()});
        Db().Exec("INSERT INTO Swieta (DATA) VALUES ('2025-05-13')");
    }

    // A saved card of the patient starting on the day, of the definition.
    int Karta(TdmPacjenci& dm, int pacjent, const QDateTime& od, int definicja = 901) {
        dm.KartaPacjentaAppend(pacjent, QStringLiteral("D"));
        Set(*dm.KartaPacjenta(), "DATA_OD", od);
        if (definicja > 0)
            Set(*dm.KartaPacjenta(), "DEFINICJA", definicja);
        dm.KartaPacjentaZapisz();
        return dm.KartaPacjenta()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    }

    QList<QDate> Daty(int karta) {
        QList<QDate> daty;
        for (int lp : {10, 20, 30})
            daty << Db().Select("SELECT DATA FROM Skladniki_kartyPac WHERE KARTA = :k AND LP = :lp",
                                {karta, lp})
                        .toDateTime()
                        .date();
        return daty;
    }
};

// The planned dates of a definition's positions: calendar months that keep the day of the month
// (clamped to the month's end), years before months, then days, moved on past weekends and holidays.
TEST_F(PacjenciKartyTest, PlannedDatesOfTheDefinitionsPositions) {
    const struct {
        QDateTime od;
        QList<QDate> daty; // +1 month, +2 months 3 days, +1 year 1 month
    } przypadki[] = {
        // 28 February 2026 is a Saturday; 13 May a Wednesday.
        {Dzien(2026, 1, 31), {QDate(2026, 3, 2), QDate(2026, 4, 3), QDate(2027, 3, 1)}},
        // 13 May 2025 is a holiday; 28 March 2025 a Friday (28 February 2025 plus a month).
        {Dzien(2025, 3, 10), {QDate(2025, 4, 10), QDate(2025, 5, 14), QDate(2026, 4, 10)}},
        {Dzien(2024, 2, 29), {QDate(2024, 3, 29), QDate(2024, 5, 2), QDate(2025, 3, 28)}},
    };
    int pacjent = 300;
    for (const auto& p : przypadki) {
        TdmPacjenci dm;
        const int karta = Karta(dm, ++pacjent, p.od);
        dm.SkladnikiKartyPacUtworz(karta, 901);
        EXPECT_EQ(Daty(karta), p.daty) << p.od.toString().toStdString();
        // The inactive position is left out; each component stands for an order key of its own.
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k", {karta}), 3);
        EXPECT_EQ(
            Db().Count("SELECT COUNT(DISTINCT DOTYCZY) FROM Skladniki_kartyPac WHERE KARTA = :k", {karta}),
            3);
        // A card that has components gets none again.
        EXPECT_THROW(dm.SkladnikiKartyPacUtworz(karta, 901), EKvnAbort);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k", {karta}), 3);
    }
}

TEST_F(PacjenciKartyTest, ANewStartDateRecomputesEveryComponent) {
    TdmPacjenci dm;
    const int karta = Karta(dm, 320, Dzien(2026, 1, 31));
    dm.SkladnikiKartyPacUtworz(karta, 901);
    // Another field changed: the dates stay, even one moved by hand.
    Db().Exec("UPDATE Skladniki_kartyPac SET DATA = '2026-03-05' WHERE KARTA = :k AND LP = 10", {karta});
    dm.KartaPacjenta()->Edit();
    Set(*dm.KartaPacjenta(), "UWAGI", QStringLiteral("bez zmian"));
    dm.KartaPacjentaZapisz();
    EXPECT_EQ(Daty(karta).at(0), QDate(2026, 3, 5));

    TdmPacjenci inny;
    inny.KartaPacjentaOtworz(320, QStringLiteral("D"));
    ASSERT_EQ(inny.KartaPacjenta()->RecordCount(), 1);
    inny.KartaPacjenta()->Edit();
    Set(*inny.KartaPacjenta(), "DATA_OD", Dzien(2025, 3, 10));
    inny.KartaPacjentaZapisz();
    EXPECT_EQ(Daty(karta), (QList<QDate>{QDate(2025, 4, 10), QDate(2025, 5, 14), QDate(2026, 4, 10)}));
    KvnDataSet& s = *inny.SkladnikiKartyPac();
    ASSERT_EQ(s.RecordCount(), 3);
    s.First();
    EXPECT_EQ(s.FieldByName(QStringLiteral("DATA")).AsDateTime().date(), QDate(2025, 4, 10));
}

TEST_F(PacjenciKartyTest, AddedExaminationsAndTheCardsRules) {
    TdmPacjenci dm;
    const QDateTime przyszly(QDate::currentDate().addDays(40), QTime(0, 0));
    const int karta = Karta(dm, 330, przyszly, 0);
    QList<int> lp;
    for (int i = 0; i < 2; ++i) {
        dm.SkladnikiKartyPacAppend();
        KvnDataSet& s = *dm.SkladnikiKartyPac();
        EXPECT_EQ(s.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("DB"));
        EXPECT_EQ(s.FieldByName(QStringLiteral("DATA")).AsDateTime(), przyszly);
        EXPECT_GT(s.FieldByName(QStringLiteral("DOTYCZY")).AsInteger(), 0);
        lp << s.FieldByName(QStringLiteral("LP")).AsInteger();
        dm.SkladnikiKartyPacZapisz();
    }
    EXPECT_EQ(lp, (QList<int>{10, 20}));
    EXPECT_EQ(dm.SkladnikiKartyPac()->FieldByName(QStringLiteral("OpisTypu")).AsString(),
              QStringLiteral("Badanie lekarskie"));

    // A card that started in the past plans an added examination for today.
    const int stara = Karta(dm, 331, Dzien(2020, 1, 1), 0);
    dm.SkladnikiKartyPacAppend();
    EXPECT_EQ(dm.SkladnikiKartyPac()->FieldByName(QStringLiteral("KARTA")).AsInteger(), stara);
    EXPECT_EQ(dm.SkladnikiKartyPac()->FieldByName(QStringLiteral("DATA")).AsDateTime().date(),
              QDate::currentDate());
    EXPECT_EQ(dm.SkladnikiKartyPac()->FieldByName(QStringLiteral("LP")).AsInteger(), 10);
    dm.SkladnikiKartyPacAnuluj();

    // Where cards need a definition, one without it is refused.
    dm.ObslugaKartyPac = true;
    dm.KartaPacjentaAppend(332, QStringLiteral("D"));
    try {
        dm.KartaPacjentaZapisz();
        ADD_FAILURE() << "saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak rodzaju karty"));
    }
    dm.KartaPacjentaAnuluj();

    // Deleting a card takes its components along.
    dm.KartaPacjentaOtworz(330, QStringLiteral("D"));
    dm.KartaPacjentaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Karta_pacjenta WHERE KLUCZ = :k", {karta}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k", {karta}), 0);
}

// The vaccination card: the same order twice is refused, one not on the card cannot be removed,
// and the card's vaccinations list the order, vaccine, schedule age and performance.
TEST_F(PacjenciKartyTest, Vaccinations) {
    Db().Exec(
        "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (551, 'Szczepienie BCG', '99.33', 'BCG')");
    Db().Exec("INSERT INTO Harmonogram_szczepien (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
              "VALUES (851, 'D', 551, 'T', 0, 2, 0)");
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (651, 'Poradnia dziecięca')");
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (751, 'Lis', 'Anna', '1234567')");
    const int pacjent = 340;
    TdmPacjenci dm;
    dm.KartaPacjentaAppend(pacjent, QStringLiteral("S"));
    dm.KartaPacjentaZapisz();
    const int karta = dm.KartaPacjenta()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();

    TdmZlecenia zlecenia;
    QList<int> klucze;
    for (const QDate& kiedy : {QDate(2026, 5, 4), QDate(2026, 3, 2)}) {
        zlecenia.SetKluczZlecenia(0);
        KvnDataSet& z = *zlecenia.Zlecenia();
        Set(z, "PACJENT", pacjent);
        Set(z, "RODZAJ", QStringLiteral("J"));
        Set(z, "TYP", QStringLiteral("E"));
        Set(z, "STAN", QStringLiteral("D"));
        Set(z, "PROCEDURA", 551);
        Set(z, "INNYKLUCZ", 851);
        Set(z, "DATA", Dzien(2026, 1, 2));
        Set(z, "NA_KIEDY", QDateTime(kiedy, QTime(0, 0)));
        zlecenia.ZleceniaZapisz();
        klucze << zlecenia.KluczZlecenia();
        dm.UtworzSkladnikKartyPac(karta, QStringLiteral("SH"), zlecenia.KluczZlecenia());
    }
    try {
        dm.UtworzSkladnikKartyPac(karta, QStringLiteral("SH"), klucze.at(0));
        ADD_FAILURE() << "added twice";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Pozycja składnika karty pacjenta już istnieje"));
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skladniki_kartyPac WHERE KARTA = :k", {karta}), 2);
    Db().Exec("INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE, DATA, ZAKLAD, OSOBA) "
              "VALUES (95101, :p, :z, '2026-03-03 10:00', 651, 751)",
              {pacjent, klucze.at(1)});

    dm.SzczepieniaOtwarcie(pacjent, QStringLiteral("P"));
    KvnDataSet& s = *dm.Szczepienia();
    ASSERT_EQ(s.RecordCount(), 2);
    s.First();
    EXPECT_EQ(s.FieldByName(QStringLiteral("ZLECENIE")).AsInteger(), klucze.at(1));
    EXPECT_EQ(s.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), QStringLiteral("Szczepienie BCG"));
    EXPECT_EQ(s.FieldByName(QStringLiteral("OpisTerminu")).AsString(), QStringLiteral("2 miesiąc życia"));
    EXPECT_TRUE(s.FieldByName(QStringLiteral("OpisWykonania"))
                    .AsString()
                    .endsWith(QStringLiteral("  Lis Anna, Poradnia dziecięca")))
        << s.FieldByName(QStringLiteral("OpisWykonania")).AsString().toStdString();
    s.Next();
    EXPECT_EQ(s.FieldByName(QStringLiteral("ZLECENIE")).AsInteger(), klucze.at(0));
    EXPECT_TRUE(s.FieldByName(QStringLiteral("OpisWykonania")).AsString().isEmpty());
    dm.SzczepieniaOtwarcie(karta, QStringLiteral("K"));
    EXPECT_EQ(s.RecordCount(), 2);

    // The notification list of planned vaccinations finds them through the vaccination card.
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:p, 'Szczepiony', 'Adam')", {pacjent});
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("SMSMAIL"));
    o.FieldByName(QStringLiteral("SMSMailSzczepienia"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("SMSMailSzczPocz"))->SetAsDateTime(Dzien(2026, 5, 1));
    o.FieldByName(QStringLiteral("SMSMailSzczKon"))->SetAsDateTime(Dzien(2026, 5, 31));
    dm.PacjenciOtworz(o);
    ASSERT_EQ(dm.Pacjenci()->RecordCount(), 1);
    EXPECT_EQ(dm.Pacjenci()->FieldByName(QStringLiteral("SzczNazwa")).AsString().trimmed(),
              QStringLiteral("Szczepienie BCG"));

    // Removing: the component first, then the order; a second removal is refused.
    dm.UsunSkladnikKartyPac(karta, QStringLiteral("SH"), klucze.at(0));
    zlecenia.ZleceniaOtworz(klucze.at(0));
    zlecenia.ZleceniaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k", {klucze.at(0)}), 0);
    try {
        dm.UsunSkladnikKartyPac(karta, QStringLiteral("SH"), klucze.at(0));
        ADD_FAILURE() << "removed twice";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak składnika karty pacjenta"));
    }
    dm.SzczepieniaOtwarcie(karta, QStringLiteral("K"));
    EXPECT_EQ(s.RecordCount(), 1);
}

} // namespace

// A laboratory component of a card names the procedures ordered whole in its stored choice, as
// the visit-data object's laboratory module reads them; a module without one names none.
TEST_F(PacjenciKartyTest, ALaboratoryComponentNamesItsTests) {
    AddTestLaboratory(Db(), 961,
                      {{962,
                        QStringLiteral("Morfologia"),
                        QStringLiteral("C55.01"),
                        {{QStringLiteral("HGB"), QStringLiteral("Hemoglobina")}}},
                       {963, QStringLiteral("Glukoza"), QStringLiteral("L43.02"), {}}});
    TobjDaneWizyty obj;
    TdmPacjenci bezLaboratorium;
    const struct {
        TdmPacjenci* dm;
        const char* wybor;
        const char* opis;
    } przypadki[] = {
        {obj.dmPacjenci(), "[L43.02]\r\nCale:L43.02=T\r\n[C55.01]\r\nCale:C55.01=T\r\nHGB=T\r\n",
         "Glukoza, Morfologia"},
        {obj.dmPacjenci(), "[C55.01]\r\nHGB=T\r\n[L43.02]\r\nCale:L43.02=T\r\n", "Glukoza"},
        {obj.dmPacjenci(), "[C55.01]\r\nHGB=T\r\n", ""},
        {&bezLaboratorium, "[L43.02]\r\nCale:L43.02=T\r\n", ""},
    };
    int pacjent = 350;
    for (const auto& p : przypadki) {
        Karta(*p.dm, ++pacjent, Dzien(2026, 1, 5), 0);
        p.dm->SkladnikiKartyPacAppend();
        KvnDataSet& s = *p.dm->SkladnikiKartyPac();
        Set(s, "TYP", QStringLiteral("DL"));
        Set(s, "LABORATORIUM", QString::fromLatin1(p.wybor));
        Set(s, "PROCEDURA", 962);
        EXPECT_EQ(s.FieldByName(QStringLiteral("OpisProcedury")).AsString(), QString::fromUtf8(p.opis))
            << p.wybor;
        EXPECT_EQ(s.FieldByName(QStringLiteral("OpisTypu")).AsString(), QStringLiteral("Laboratorium"));
        p.dm->SkladnikiKartyPacAnuluj();
    }
}
