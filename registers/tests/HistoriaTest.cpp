#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmHistoria.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 711;
constexpr int kGabinet = 721;
constexpr int kObcy = 722;
constexpr int kBadanie = 731;  // procedure of type B, settled with NFZ
constexpr int kOperacja = 732; // procedure of type O, not settled with NFZ

// A guard that records what the medical record asks.
class Straznik : public TobjTestyNFZiPodpisu {
public:
    std::vector<QVariantList> pytania;
    void AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ, bool APytanie,
                         int ADotyczyPE, bool ABezPodpisu, bool WykonajAfterPost, bool ARozliczenie,
                         const QString& ATyp) override {
        pytania.push_back({APacjent, APobyt, AWizyta, ADotyczyNFZ, APytanie, ADotyczyPE, ABezPodpisu,
                           WykonajAfterPost, ARozliczenie, ATyp});
    }
};

class HistoriaTest : public SysdbaSessionTest {
protected:
    HistoriaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Łukasik', 'Jan')"),
            {kPacjent});
        for (int z : {kGabinet, kObcy})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Gabinet', 'P')"), {z});
        database->Exec(
            QStringLiteral("INSERT INTO Procedury (KLUCZ, TYP, NAZWA, NFZ) VALUES (:k, 'B', 'Badanie', 'T')"),
            {kBadanie});
        database->Exec(
            QStringLiteral(
                "INSERT INTO Procedury (KLUCZ, TYP, NAZWA, NFZ) VALUES (:k, 'O', 'Operacja', 'N')"),
            {kOperacja});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    void Wpis(int klucz, int pobyt, int wizyta, int zaklad, int procedura, const char* typ = "B",
              const QVariant& nadrzedna = {}, const QVariant& zlecenie = {}) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, TYP, "
                      "RODZAJ, NADRZEDNA, ZLECENIE, DATA) VALUES (:k, :p, :s, :w, :z, :r, :t, 'B', :n, :l, "
                      "'2026-04-01 10:00')"),
                  {klucz, kPacjent, pobyt, wizyta, zaklad, procedura > 0 ? QVariant(procedura) : QVariant(),
                   QString::fromLatin1(typ), nadrzedna, zlecenie});
    }

    QList<int> Klucze(TKvnClientDataSet& d) {
        QList<int> klucze;
        if (!d.Active())
            return klucze;
        for (d.First(); !d.Eof(); d.Next())
            klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        std::sort(klucze.begin(), klucze.end());
        return klucze;
    }
};

TEST_F(HistoriaTest, NewEntriesByKeyAndByAppend) {
    TdmHistoria dm;
    dm.HistoriaOtworz(0);
    const int pierwszy = dm.KluczHistorii();
    EXPECT_GT(pierwszy, 0);
    EXPECT_EQ(dm.Historia()->State(), KvnDataSetState::Insert);
    EXPECT_TRUE(dm.Historia()->FieldByName(QStringLiteral("ILOSC")).IsNull());
    dm.HistoriaAnuluj();
    dm.HistoriaAppend();
    EXPECT_NE(dm.KluczHistorii(), pierwszy);
    EXPECT_EQ(dm.Historia()->FieldByName(QStringLiteral("ILOSC")).AsInteger(), 1);
    dm.HistoriaAnuluj();
}

TEST_F(HistoriaTest, ContextOpenings) {
    TdmHistoria dm;
    Wpis(5001, 50, 1, kGabinet, kBadanie);
    Wpis(5002, 50, 2, kGabinet, kBadanie);
    Wpis(5003, 50, 1, kGabinet, 0);     // no procedure: never in a context list
    Wpis(5004, 51, 4, kObcy, kBadanie); // another stay's entry attached to visit 50/2
    Wpis(5005, 50, 2, kObcy, kBadanie); // the visit's stay, another unit
    Db().Exec(
        QStringLiteral("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, HISTORIA) "
                       "VALUES (1, :p, 50, 2, :z, 5004)"),
        {kPacjent, kGabinet});
    struct Case {
        const char* what;
        const char* stan;
        std::function<void(TKvnOpenDataObject&)> pola;
        QList<int> klucze;
    } cases[] = {
        {"Historia set wins",
         "GABINETLEKARSKI",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("Historia"))->SetAsInteger(5003);
             o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
             o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(99);
         },
         {5003}},
        {"the admission room uses visit 1",
         "WROTNIA",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
             o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(50);
             o.FieldByName(QStringLiteral("Wizyta"))->SetAsInteger(2);
             o.FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(kGabinet);
             o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->SetAsBoolean(true);
         },
         {5001}},
        {"office mode 3: the visit with attached procedures, unit not restricted",
         "GABINETLEKARSKI",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
             o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(50);
             o.FieldByName(QStringLiteral("Wizyta"))->SetAsInteger(2);
             o.FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(kGabinet);
             o.FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->SetAsInteger(3);
             o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->SetAsBoolean(true);
         },
         {5002, 5004}},
        {"no patient: closed", "ODDZIAL", [](TKvnOpenDataObject&) {}, {}},
    };
    for (const Case& c : cases) {
        TKvnOpenDataObject o;
        o.SetState(QString::fromLatin1(c.stan));
        c.pola(o);
        dm.HistoriaOtworz(o);
        EXPECT_EQ(Klucze(*dm.Historia()), c.klucze) << c.what;
    }
    dm.WykazHistoriiOtworz(50, kGabinet, 2);
    EXPECT_EQ(Klucze(*dm.WykazHistorii()), QList<int>{5002});
    EXPECT_EQ(dm.WykazHistorii()->FieldByName(QStringLiteral("NazwImie")).AsString(),
              QStringLiteral("Łukasik Jan"));
}

TEST_F(HistoriaTest, DeletingFreesAttachedOperationsAndReopensOnlyItsAdmissionOrder) {
    TdmHistoria dm;
    Straznik straznik;
    dm.objDaneWizyty = &straznik;
    Wpis(5101, 60, 1, kGabinet, kOperacja, "O");
    Wpis(5102, 60, 1, kGabinet, kOperacja, "O", 5101);
    const auto zlecenie = [&](int klucz, const char* rodzaj, const char* stan) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, RODZAJ, STAN, WYK_DATA, WYK_OSOBA) VALUES (:k, :r, :s, "
                      "'2026-04-01', 3)"),
                  {klucz, QString::fromLatin1(rodzaj), QString::fromLatin1(stan)});
    };
    zlecenie(5201, "J", "W");
    zlecenie(5202, "C", "W");
    Wpis(5103, 60, 1, kGabinet, kBadanie, "B", {}, 5201);
    Wpis(5104, 60, 1, kGabinet, kBadanie, "B", {}, 5202);
    dm.HistoriaOtworz(5101);
    dm.HistoriaUsun();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE KLUCZ = 5101")), 0);
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT NADRZEDNA FROM Historia WHERE KLUCZ = 5102")).isNull());
    for (int klucz : {5103, 5104}) {
        dm.HistoriaOtworz(klucz);
        dm.HistoriaUsun();
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = 5201")).toString(),
              QStringLiteral("D"));
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = 5201")).isNull());
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = 5202")).toString(),
              QStringLiteral("W"));
    ASSERT_EQ(straznik.pytania.size(), 3u);
    EXPECT_EQ(straznik.pytania[0],
              (QVariantList{kPacjent, 60, 1, true, true, 5101, false, true, false, QStringLiteral("SPP")}));

    // With the pharmacy's handling the guard is still asked, but the data test is not.
    Wpis(5105, 60, 1, kGabinet, kBadanie);
    Db().Exec(QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA) VALUES (1, 5105)"));
    dm.HistoriaOtworz(5105);
    try {
        dm.HistoriaUsun();
        ADD_FAILURE() << "deleted an administration with stock lines";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Do procedury podłączone jest podanie leków"));
    }
    straznik.pytania.clear();
    dm.ObslugaApteczki = true;
    dm.HistoriaUsun();
    EXPECT_EQ(straznik.pytania.size(), 1u);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE KLUCZ = 5105")), 0);
}

TEST_F(HistoriaTest, FieldRulesAndPostRefusals) {
    TdmHistoria dm;
    dm.HistoriaAppend();
    TKvnClientDataSet& h = *dm.Historia();
    const auto ustaw = [&](const char* pole, const QDateTime& v) {
        h.FieldByName(QString::fromLatin1(pole)).SetAsDateTime(v);
    };
    const auto pole = [&](const char* n) { return h.FieldByName(QString::fromLatin1(n)).AsDateTime(); };
    const QDateTime rano(QDate(2026, 4, 2), QTime(8, 0));
    ustaw("DATA", rano);
    EXPECT_EQ(pole("DATA_DO"), rano); // an empty end is filled
    EXPECT_EQ(pole("ZO_ZNIECZ_OD"), rano);
    ustaw("DATA_DO", rano.addSecs(3600 * 4));
    EXPECT_EQ(pole("ZO_ZNIECZ_DO"), rano.addSecs(3600 * 4));
    ustaw("DATA", rano.addSecs(-3600)); // earlier on the same day: the end stays
    EXPECT_EQ(pole("DATA_DO"), rano.addSecs(3600 * 4));
    ustaw("DATA", rano.addDays(1)); // a later day: the end follows
    EXPECT_EQ(pole("DATA_DO"), rano.addDays(1));

    h.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(kPacjent);
    h.FieldByName(QStringLiteral("POBYT")).SetAsInteger(70);
    h.FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(1);
    h.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(kGabinet);
    h.FieldByName(QStringLiteral("DOKASY")).SetAsString(QStringLiteral("T"));
    const auto odmowa = [&](const QString& tekst) {
        try {
            dm.HistoriaZapisz();
            ADD_FAILURE() << tekst.toStdString();
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), tekst);
        }
        EXPECT_EQ(h.State(), KvnDataSetState::Insert);
    };
    odmowa(QStringLiteral("Procedura nie podlega rozliczeniu w NFZ"));
    h.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(kBadanie);
    h.FieldByName(QStringLiteral("GLOWNA")).SetAsString(QStringLiteral("G"));
    dm.HistoriaZapisz();
    const int glowna = dm.KluczHistorii();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT RODZAJ FROM Historia WHERE KLUCZ = :k"), {glowna}).toString(),
        QStringLiteral("B"));
    // The same main procedure saved again is not counted against itself.
    h.Edit();
    dm.HistoriaZapisz();
    dm.HistoriaAppend();
    for (const auto& [n, v] : {std::pair{"PACJENT", kPacjent},
                               {"POBYT", 70},
                               {"WIZYTA", 1},
                               {"ZAKLAD", kGabinet},
                               {"PROCEDURA", kBadanie}})
        h.FieldByName(QString::fromLatin1(n)).SetAsInteger(v);
    h.FieldByName(QStringLiteral("GLOWNA")).SetAsString(QStringLiteral("G"));
    odmowa(QStringLiteral("Procedura główna może być tylko jedna w czasie pobytu"));
    dm.HistoriaAnuluj();
}

TEST_F(HistoriaTest, TheSignatureTextTellsOfChangesAfterSigning) {
    Wpis(5301, 80, 1, kGabinet, kBadanie);
    Db().Exec(
        QStringLiteral(
            "INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_PE) VALUES (90, :p, 80, 0, 'T')"),
        {kPacjent});
    Db().Exec(
        QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, TYP_DANYCH, KLUCZ_DANYCH, "
                       "UTWORZONO, OSTATNIA_ZMIANA) VALUES (90, 1, 'PE', 'SPP', 5301, '2026-04-03 09:15', "
                       "'2026-04-04 11:30')"));
    TdmHistoria dm;
    dm.HistoriaOtworz(5301);
    TKvnClientDataSet& h = *dm.Historia();
    EXPECT_TRUE(h.FieldByName(QStringLiteral("JestPodpis")).AsBoolean());
    EXPECT_TRUE(h.FieldByName(QStringLiteral("ZmianyPoPodpisie")).AsBoolean());
    EXPECT_EQ(h.FieldByName(QStringLiteral("OpisPodpisuProcedury")).AsString(),
              QStringLiteral("Podpisano 2026-04-03 09:15, zmieniano : 2026-04-04 11:30"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("OpisProcedury")).AsString(), QStringLiteral("Badanie"));
}

TEST_F(HistoriaTest, AnEntryWithoutAProcedureAndItsFeverChart) {
    program->Params.SetParamText(BuiltInParamsText());
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, TYP, RODZAJ, DANE) VALUES (5401, :p, 90, "
                  "'S', 'S', :d)"),
              {kPacjent, QStringLiteral("[KartaGoraczkowa]\nCieplotaCiala=36,6\nCisnienie1=120\nTetno=0\n")});
    TdmHistoria dm;
    dm.HistoriaOtworz(5401);
    const auto pole = [&](const char* n) -> KvnField& {
        return dm.Historia()->FieldByName(QString::fromLatin1(n));
    };
    EXPECT_EQ(pole("OpisProcedury").AsString(), QStringLiteral("Obserwacja"));
    EXPECT_EQ(pole("OpisTypu").AsString(), QStringLiteral("Obserwacja"));
    EXPECT_DOUBLE_EQ(pole("CieplotaCiala").AsFloat(), 36.6);
    EXPECT_TRUE(pole("Cisnienie").AsString().isEmpty()); // one blood-pressure value only
    EXPECT_TRUE(pole("Tetno").IsNull());
    EXPECT_EQ(pole("NazwImie").AsString(), QStringLiteral("Łukasik Jan"));
    dm.PodlaczMemo();
    EXPECT_DOUBLE_EQ(dm.HistoriaMemo()->FieldByName(QStringLiteral("CieplotaCiala")).AsFloat(), 36.6);
}

TEST_F(HistoriaTest, EnteralFeedingPositionsFollowTheOrdersLast) {
    Db().Exec(QStringLiteral("INSERT INTO Poz_lecz_dojelit (ZLECENIE, TYP, POZYCJA) VALUES (5501, 'Z', 3)"));
    TdmHistoria dm;
    for (int expected : {4, 5}) {
        dm.PozLeczDojelitAppend(5501, 5502);
        EXPECT_EQ(dm.PozLeczDojelit()->FieldByName(QStringLiteral("POZYCJA")).AsInteger(), expected);
        dm.PozLeczDojelitZapisz();
    }
    dm.PozLeczDojelitOpenHist(5502);
    EXPECT_EQ(dm.PozLeczDojelit()->RecordCount(), 2);
    EXPECT_EQ(dm.PozLeczDojelit()->FieldByName(QStringLiteral("TYP")).AsString().trimmed(),
              QStringLiteral("W"));
}

} // namespace
