#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Laboratory 9001 with workshops 9011 and 9012; its tests: a blood count (C55.01, concepts HGB
// and WBC) and a haematocrit (C53.01) that take the same sample, glucose (L43.02, in mmol/l)
// of another sample, a test without a code and an inactive one. Orders 9501 on.
class LaboratoriumTest : public SysdbaSessionTest {
protected:
    LaboratoriumTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Params.WriteAsString(QStringLiteral("JednostkiMiary"), QStringLiteral("mmol"),
                                      QStringLiteral("mmol/l"));
        if (Db().Count("SELECT COUNT(*) FROM Zaklady WHERE Klucz = 9001") > 0)
            return;
        const char* const wiersze[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (9001, 'Laboratorium', "
            "'L', "
            "'T', 'T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) VALUES (9011, "
            "'Pracownia hematologii', 'C', 'T', 'T', 9001)",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) VALUES (9012, "
            "'Pracownia biochemii', 'C', NULL, 'T', 9001)",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) VALUES (9013, "
            "'Pracownia zamknięta', 'C', 'N', 'T', 9001)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (9101, 'Morfologia', "
            "'C55.01', 'MORF', 'L', 901)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (9105, 'Hematokryt', 'C53.01', "
            "'HCT', 'L')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (9102, 'Glukoza', "
            "'L43.02', "
            "'GLU', 'L', 902)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, TYP) VALUES (9103, 'Bez kodu', 'BK', 'L')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, AKTYWNA) VALUES (9104, 'Wycofane', "
            "'X11.01', 'WYC', 'L', 'N')",
            "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (901, 'MORF', 'Morfologia', '')",
            "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (902, 'GLU', 'Glukoza', '')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (9201, 'HGB', 'Hemoglobina', 'N')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (9202, 'WBC', 'Leukocyty', 'N')",
            "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (9203, 'GLU', 'Glukoza', 'N', "
            "'mmol')",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (901, 9201)",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (901, 9202)",
            "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (902, 9203)",
            "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (901, 901)",
            "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (902, 902)",
        };
        for (const char* sql : wiersze)
            Db().Exec(QString::fromUtf8(sql));
        for (int procedura : {9101, 9102, 9103, 9104, 9105})
            Db().Exec(
                "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA, IMPORT, WYK_ZAKLAD) VALUES (9001, :p, "
                "'LIS', 9011)",
                {procedura});
        Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9301, 'Kowalska', 'Anna')");
    }

    void Zlecenie(int klucz) {
        Db().Exec("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, STAN) VALUES (:k, 9301, 1, 'D')", {klucz});
    }

    // One item of the order through the module; its external number as saved.
    int Pozycja(TdmLaboratorium& lab, int zlecenie, int numer, int procedura) {
        lab.ZleceniaPracLabAppend();
        KvnDataSet& d = *lab.ZleceniaPracLab();
        const auto ustaw = [&d](const char* pole, const QVariant& v) {
            d.FieldByName(QString::fromLatin1(pole)).SetValue(v);
        };
        ustaw("ROK", 2026);
        ustaw("ZAKLAD", 9011);
        ustaw("NUMER", numer);
        ustaw("PACJENT", 9301);
        ustaw("POBYT", 1);
        ustaw("ZLECENIE", zlecenie);
        ustaw("PROCEDURA", procedura);
        ustaw("STAN", QStringLiteral("D"));
        lab.ZleceniaPracLabZapisz();
        return Db()
            .Select("SELECT ZLEC_ZEWNETRZNE FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9011 AND "
                    "NUMER = :n",
                    {numer})
            .toInt();
    }

    void Wynik(int klucz, int procedura, const char* data, const char* dane) {
        Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DATA, TYP, "
                                 "RODZAJ, DANE) VALUES (:k, 9301, 77, 9001, :p, :d, 'L', 'W', :dane)"),
                  {klucz, procedura, QDateTime::fromString(QString::fromLatin1(data), Qt::ISODate),
                   QString::fromUtf8(dane)});
    }

    static QString Blad(const std::function<void()>& krok) {
        try {
            krok();
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }
};

} // namespace

TEST_F(LaboratoriumTest, WithoutAnActiveLaboratoryThereIsNoneAndNoComponents) {
    Db().Exec("UPDATE Zaklady SET AKTYWNY = 'N' WHERE GRUPA = 'L' AND (AKTYWNY IS NULL OR AKTYWNY = 'T')");
    TdmLaboratorium lab;
    EXPECT_EQ(lab.Laboratorium(), 0);
    EXPECT_EQ(lab.SkladnikiZlecenia()->RecordCount(), 0);
    Db().Exec("UPDATE Zaklady SET AKTYWNY = 'T' WHERE KLUCZ = 9001");
    TdmLaboratorium drugi;
    EXPECT_EQ(drugi.Laboratorium(), 9001);
}

TEST_F(LaboratoriumTest, ComponentsAndTheChosenTestsOfAnOrder) {
    TdmLaboratorium lab;
    lab.OdczytZleceniaLab(9001, QStringLiteral("[C55.01]\r\nHGB=T\r\n[L43.02]\r\nCale:L43.02=T\r\n"));
    KvnDataSet& s = *lab.SkladnikiZlecenia();
    // Blood count twice (two concepts), glucose, haematocrit without a form; the one without a
    // code and the inactive one are left out.
    ASSERT_EQ(s.RecordCount(), 4);
    struct Oczekiwany {
        const char* proc;
        const char* pojecie;
        bool cale;
        bool pojecieWybrane;
        const char* jm;
    };
    const Oczekiwany oczekiwane[] = {{"L43.02", "GLU", true, false, "mmol/l"},
                                     {"C53.01", "", false, false, ""},
                                     {"C55.01", "HGB", false, true, ""},
                                     {"C55.01", "WBC", false, false, ""}};
    int i = 0;
    for (s.First(); !s.Eof(); s.Next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.FieldByName("IdentProc").AsString(), QString::fromLatin1(oczekiwane[i].proc));
        EXPECT_EQ(s.FieldByName("IdentPojecia").AsString(), QString::fromLatin1(oczekiwane[i].pojecie));
        EXPECT_EQ(s.FieldByName("WybranaProc").AsBoolean(), oczekiwane[i].cale);
        EXPECT_EQ(s.FieldByName("WybranePojecie").AsBoolean(), oczekiwane[i].pojecieWybrane);
        EXPECT_EQ(s.FieldByName("JM").AsString(), QString::fromLatin1(oczekiwane[i].jm));
        EXPECT_EQ(s.FieldByName("Pracownia").AsInteger(), 9011);
    }
    EXPECT_EQ(lab.SlownikPracowni(),
              QStringLiteral("9012=Pracownia biochemii\r\n9011=Pracownia hematologii"));
}

TEST_F(LaboratoriumTest, ItemsSharingASampleShareTheExternalNumberAndAnotherSampleTakesTheNext) {
    Zlecenie(9500);
    Zlecenie(9501);
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    // Another order of the year already went out under 7.
    Db().Exec("INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, "
              "ZLEC_ZEWNETRZNE) VALUES (2026, 9011, 100, 9301, 1, 9500, 9101, 'D', 7)");
    EXPECT_EQ(Pozycja(lab, 9501, 101, 9101), 8);
    EXPECT_EQ(Pozycja(lab, 9501, 102, 9105), 8);
    EXPECT_EQ(Pozycja(lab, 9501, 103, 9102), 9);
    // The numbering service goes on from there, even if the highest item went away.
    Db().Exec("DELETE FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9011 AND NUMER = 103");
    Zlecenie(9502);
    EXPECT_EQ(Pozycja(lab, 9502, 104, 9102), 10);
}

TEST_F(LaboratoriumTest, AnEditIsSavedByTheItemKeyAndAMoveResetsTheOldUnitsCounter) {
    Zlecenie(9510);
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    Pozycja(lab, 9510, 201, 9101);
    Db().Exec("DELETE FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = 9011 AND RODZAJ = 'R'");
    Db().Exec("INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2026, 9011, 'R', 201)");
    TKvnClientDataSet& d = *lab.ZleceniaPracLab();
    d.Close();
    d.QuickExecSQL(
        {QStringLiteral("SELECT * FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9011 AND NUMER = 201")});
    d.Edit();
    d.FieldByName("ZAKLAD").SetAsInteger(9012);
    d.FieldByName("STAN").SetAsString(QStringLiteral("O"));
    lab.ZleceniaPracLabZapisz();
    EXPECT_EQ(
        Db().Select("SELECT STAN FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9012 AND NUMER = 201")
            .toString(),
        "O");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ZleceniaPracLab WHERE ZAKLAD = 9011 AND NUMER = 201"), 0);
    const int najwyzszy =
        Db().Count("SELECT COALESCE(MAX(NUMER), 0) FROM ZleceniaPracLab WHERE ROK = 2026 AND "
                   "ZAKLAD = 9011");
    EXPECT_EQ(Db().Count("SELECT NUMER FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = 9011 AND RODZAJ = 'R'"),
              najwyzszy);
    EXPECT_EQ(d.State(), KvnDataSetState::Browse);
}

TEST_F(LaboratoriumTest, AnOrderClosesOnceNoItemIsWaiting) {
    struct Przypadek {
        int zlecenie;
        const char* pozycje; // state, cancelled, sent, cancellation sent, per item
        const char* stan;
    };
    const Przypadek przypadki[] = {
        {9520, "DTSS;DTSS", "R"}, // all cancelled and the cancellations sent
        {9521, "DTSS;WNSN", "W"}, // one done
        {9522, "DNNN;WNSN", "D"}, // one still waiting
        {9523, "WNSN;DTSN", "D"}, // a cancellation not yet sent
    };
    TdmLaboratorium lab;
    int numer = 300;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zlecenie);
        Zlecenie(p.zlecenie);
        for (const QString& poz : QString::fromLatin1(p.pozycje).split(u';')) {
            Db().Exec(
                "INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, "
                "ANULOWANE, WYSLANO, AWYSLANO) VALUES (2026, 9012, :n, 9301, 1, :z, 9101, :s, :a, :w, :aw)",
                {++numer, p.zlecenie, poz.mid(0, 1),
                 poz.mid(1, 1) == u"T" ? QVariant(QStringLiteral("T")) : QVariant(),
                 poz.mid(2, 1) == u"S" ? QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0))) : QVariant(),
                 poz.mid(3, 1) == u"S" ? QVariant(QDateTime(QDate(2026, 3, 2), QTime(8, 0))) : QVariant()});
        }
        lab.ZakonczenieZlecenia(p.zlecenie, QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        EXPECT_EQ(
            Db().Select("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k", {p.zlecenie}).toString().trimmed(),
            QString::fromLatin1(p.stan));
    }
}

TEST_F(LaboratoriumTest, ResultsOnTwoDaysMakeTwoDayColumnsWithUnits) {
    Db().Exec("DELETE FROM Historia WHERE PACJENT = 9301");
    Wynik(9401, 9102, "2026-03-02T08:00:00", "[MEMDANE]\r\nGLU=5.4\r\n");
    Wynik(9402, 9102, "2026-03-04T23:40:00", "[MEMDANE]\r\nGLU=6.1\r\n");
    Wynik(9403, 9101, "2026-03-04T10:20:00", "[MEMDANE]\r\nHGB=13.5\r\n");
    TdmLaboratorium lab;
    lab.UtworzTabeleBadan(9001);
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(9301);
    lab.WykazBadanOtworz(o);
    ASSERT_EQ(lab.WykazBadanLaboratorium()->RecordCount(), 3);
    lab.WykazDoTabeli();
    lab.TabelaDoUkladuRodzajowego();
    KvnDataSet& b = *lab.BadaniaWgRodzaju();
    ASSERT_NE(b.FindField("N_02_03_2026"), nullptr);
    ASSERT_NE(b.FindField("N_04_03_2026"), nullptr);
    EXPECT_EQ(b.RecordCount(), 2);
    ASSERT_TRUE(b.Locate("Badanie", QStringLiteral("Glukoza")));
    EXPECT_EQ(b.FieldByName("N_02_03_2026").AsString(), "5,4 [mmol/l]");
    EXPECT_EQ(b.FieldByName("N_04_03_2026").AsString(), "6,1 [mmol/l]");
    EXPECT_EQ(b.FieldByName("OpisPomiaru").AsString(), "Glukoza");
    ASSERT_TRUE(b.Locate("Badanie", QStringLiteral("Morfologia")));
    EXPECT_TRUE(b.FieldByName("N_02_03_2026").AsString().isEmpty());
    EXPECT_EQ(b.FieldByName("N_04_03_2026").AsString(), "13,5");

    // From 23:30 on a result belongs to the next day's midnight.
    lab.TabelaDoCrossTab();
    KvnDataSet& c = *lab.BadaniaDoCrossTab();
    QStringList daty;
    for (c.First(); !c.Eof(); c.Next())
        daty << c.FieldByName("OpisDaty").AsString();
    daty.sort();
    EXPECT_EQ(daty, (QStringList{"2026-03-02 08:00", "2026-03-04 10:00", "2026-03-05 00:00"}));
}

TEST_F(LaboratoriumTest, AnAdmissionChecksTheYearAndMarksTheCardComponents) {
    Zlecenie(9530);
    Db().Exec("DELETE FROM Skladniki_kartypac WHERE ZLECENIE = 9530");
    Db().Exec("INSERT INTO Skladniki_kartypac (KLUCZ, KARTA, ZLECENIE) VALUES (9601, 1, 9530)");
    TdmLaboratorium lab;
    lab.RuchLaboratoriumAppend();
    KvnDataSet& r = *lab.RuchLaboratorium();
    for (const auto& [pole, wartosc] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"ROK", 2025},
                                                                 {"ZAKLAD", 9001},
                                                                 {"NUMER", 1},
                                                                 {"PACJENT", 9301},
                                                                 {"POBYT", 44},
                                                                 {"ZLECENIE", 9530}})
        r.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
    r.FieldByName("PRZ_DATA").SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    EXPECT_EQ(Blad([&] { lab.RuchLaboratoriumZapisz(); }),
              QStringLiteral("Rok ewidencyjny niezgodny z datą"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RuchLaboratorium WHERE ZLECENIE = 9530"), 0);
    r.FieldByName("ROK").SetAsInteger(2026);
    lab.RuchLaboratoriumZapisz();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RuchLaboratorium WHERE ZLECENIE = 9530"), 1);
    EXPECT_EQ(Db().Count("SELECT WYKONANIE FROM Skladniki_kartypac WHERE KLUCZ = 9601"), 44);
    lab.RuchLaboratoriumUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RuchLaboratorium WHERE ZLECENIE = 9530"), 0);
    EXPECT_TRUE(Db().Select("SELECT WYKONANIE FROM Skladniki_kartypac WHERE KLUCZ = 9601").isNull());
}

TEST_F(LaboratoriumTest, AWorkListConditionWrittenByHandHasItsValuesBound) {
    Zlecenie(9540);
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9302, 'O''Brien', 'Tom')");
    Db().Exec("INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, "
              "PRZ_DATA) "
              "VALUES (2026, 9012, 400, 9302, 1, 9540, 9101, 'D', '2026-04-01 09:00')");
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("data_pocz"))->SetAsDateTime(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    o.FieldByName(QStringLiteral("data_kon"))->SetAsDateTime(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    o.FieldByName(QStringLiteral("Sql"))->SetAsString(QStringLiteral("PC.Nazwisko = :nazwisko"));
    o.FieldByName(QStringLiteral("SqlParams"))->SetAsString(QStringLiteral("nazwisko=O'Brien"));
    lab.WykazZlecenOtworz(o);
    ASSERT_EQ(lab.WykazZlecenPracLab()->RecordCount(), 1);
    EXPECT_EQ(lab.WykazZlecenPracLab()->FieldByName("NUMER").AsInteger(), 400);
}

TEST_F(LaboratoriumTest, ItemsToSendOfASchemeWaitTheDelay) {
    Zlecenie(9550);
    Zlecenie(9551);
    Db().Exec("UPDATE Zlecenia SET EKSPORT = 'INNY' WHERE KLUCZ = 9551");
    const QDateTime teraz = QDateTime::currentDateTime();
    const QDateTime dawno = teraz.addSecs(-2 * 3600);
    Db().Exec("UPDATE Zlecenia SET UTWORZONO = :t WHERE KLUCZ IN (9550, 9551)", {dawno});
    struct Pozycja {
        int numer;
        int zlecenie;
        const char* anulowane;
        bool wyslano;
        bool awyslano;
        bool swieza;
    };
    const Pozycja pozycje[] = {
        {501, 9550, nullptr, false, false, false}, // waiting long enough: sent
        {502, 9550, nullptr, false, false, true},  // made a moment ago: waits
        {503, 9550, nullptr, true, false, false},  // already sent
        {504, 9550, "T", true, false, false},      // cancelled after sending: the cancellation goes
        {505, 9550, "T", true, true, false},       // its cancellation went too
        {506, 9551, nullptr, false, false, false}, // the order goes by another scheme
    };
    for (const Pozycja& p : pozycje)
        Db().Exec(
            "INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, "
            "ANULOWANE, WYSLANO, AWYSLANO, UTWORZONO) VALUES (2026, 9012, :n, 9301, 1, :z, 9101, 'D', :a, "
            ":w, "
            ":aw, :u)",
            {p.numer, p.zlecenie, p.anulowane ? QVariant(QString::fromLatin1(p.anulowane)) : QVariant(),
             p.wyslano ? QVariant(dawno) : QVariant(), p.awyslano ? QVariant(dawno) : QVariant(),
             p.swieza ? teraz : dawno});
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    lab.ZleceniaDoWysylki(QStringLiteral("lis"), 30);
    QList<int> numery;
    KvnDataSet& w = *lab.WykazZlecenPracLab();
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName("NUMER").AsInteger() > 500 && w.FieldByName("NUMER").AsInteger() < 600)
            numery << w.FieldByName("NUMER").AsInteger();
    std::sort(numery.begin(), numery.end());
    EXPECT_EQ(numery, (QList<int>{501, 504}));
    // By patient first.
    w.First();
    EXPECT_EQ(w.FieldByName("NAZWISKO").AsString().trimmed(), "Kowalska");

    // The chosen items go into the buffer field by field.
    lab.WyczyscBufor();
    for (w.First(); !w.Eof(); w.Next())
        lab.ZlecenieDoBufora();
    EXPECT_EQ(lab.BuforZlecen()->RecordCount(), w.RecordCount());
    lab.WyczyscBufor();
    EXPECT_EQ(lab.BuforZlecen()->RecordCount(), 0);
}

TEST_F(LaboratoriumTest, SamplesAndMeasurementsTakeKeysOfTheirOwnAndThePerformedListReadsThem) {
    Zlecenie(9560);
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    lab.ProbkiLaborAppend();
    KvnDataSet& p = *lab.ProbkiLabor();
    const int probka = p.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(probka, 0);
    for (const auto& [pole, wartosc] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"ROK", 2026}, {"ZAKLAD", 9011}, {"NUMER", 1}, {"ZLECENIE", 9560}, {"PACJENT", 9301}})
        p.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
    lab.ProbkiLaborZapisz();
    Db().Exec("DELETE FROM Historia WHERE KLUCZ = 9411");
    Wynik(9411, 9101, "2026-05-06T09:00:00", "[MEMDANE]\r\nHGB=12.0\r\n");
    Db().Exec("UPDATE Historia SET ZLECENIE = 9560 WHERE KLUCZ = 9411");
    lab.PomiaryAppend();
    KvnDataSet& m = *lab.PomiaryLabor();
    for (const auto& [pole, wartosc] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"ZAKLAD", 9001},
                                                                 {"PACJENT", 9301},
                                                                 {"ZLECENIE", 9560},
                                                                 {"PROCEDURA", 9101},
                                                                 {"PROBKA", probka},
                                                                 {"HISTORIA", 9411}})
        m.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
    lab.PomiaryZapisz();
    Db().Exec("INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, "
              "WYK_DATA) "
              "VALUES (2026, 9011, 601, 9301, 1, 9560, 9101, 'W', '2026-05-06 10:00')");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ProbkiLabor WHERE KLUCZ = :k", {probka}), 1);

    TKvnOpenDataObject o;
    for (const char* pole : {"data_pocz", "data_kon", "Pdata_pocz", "Pdata_kon"})
        o.FieldByName(QString::fromLatin1(pole))->SetAsDateTime(QDateTime(QDate(2026, 5, 6), QTime(0, 0)));
    lab.WykonaneBadaniaLabOtworz(o);
    ASSERT_EQ(lab.WykonaneBadaniaLab()->RecordCount(), 1);
    EXPECT_EQ(lab.WykonaneBadaniaLab()->FieldByName("NUMER").AsInteger(), 601);
    o.FieldByName(QStringLiteral("SaWyniki"))->SetAsInteger(1);
    lab.WykonaneBadaniaLabOtworz(o);
    EXPECT_EQ(lab.WykonaneBadaniaLab()->RecordCount(), 0);
}

TEST_F(LaboratoriumTest, ImportSchemesProceduresOfASchemeAndComponentsOfTheCurrentProcedure) {
    Db().Exec(
        "UPDATE Zaklady SET DANE = :d WHERE KLUCZ = 9001",
        {QStringLiteral("[Ogolne]\r\nCos=1\r\n[SchematyImportu]\r\n.[LIS]\r\n.nazwa=System LIS\r\n.[HL7]\r\n"
                        ".nazwa=Wymiana HL7\r\n")});
    Db().Exec("UPDATE ProceduryZakladu SET IMPORT = 'HL7;LIS' WHERE ZAKLAD = 9001 AND PROCEDURA = 9102");
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    EXPECT_EQ(lab.SlownikSchematowImportu(), QStringLiteral("LIS=System LIS\r\nHL7=Wymiana HL7"));

    lab.WykazProcedurLabOtworz(9001, QStringLiteral("HL7"));
    KvnDataSet& p = *lab.WykazProcedurLab();
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(p.FieldByName("NAZWA").AsString().trimmed(), "Glukoza");
    EXPECT_EQ(p.FieldByName("NAZWAPRACOWNI").AsString().trimmed(), "Pracownia hematologii");
    lab.WykazProcedurLabOtworz(9001);
    EXPECT_EQ(p.RecordCount(), 5);
    ASSERT_TRUE(p.Locate("PROCEDURA", 9101));
    EXPECT_EQ(p.FieldByName("OpisImportu").AsString(), "System LIS");

    // Following the procedure list, the components show that procedure's concepts only.
    lab.SetPodlaczanieSkladnikowProc(true);
    KvnDataSet& s = *lab.SkladnikiZlecenia();
    EXPECT_EQ(s.RecordCount(), 2);
    ASSERT_TRUE(p.Locate("PROCEDURA", 9102));
    EXPECT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("IdentPojecia").AsString(), "GLU");
    lab.SetPodlaczanieSkladnikowProc(false);
    EXPECT_EQ(s.RecordCount(), 4);

    lab.WykazPojecOtworz(QStringLiteral("901"));
    EXPECT_EQ(lab.WykazPojec()->RecordCount(), 2);
    lab.WykazPojecOtworz(QString());
    EXPECT_EQ(lab.WykazPojec()->RecordCount(), 0);
    Db().Exec("UPDATE ProceduryZakladu SET IMPORT = 'LIS' WHERE ZAKLAD = 9001 AND PROCEDURA = 9102");
}

// A laboratory item of a patient-card definition is described by the procedures of its chosen
// tests, each once, as the laboratory module reads the stored choice.
TEST_F(LaboratoriumTest, ALaboratoryCardComponentNamesTheProceduresOfItsTests) {
    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    TdmZlecenia dm;
    dm.dmLaboratorium = &lab;
    dm.DefinicjeKartPacjentaAppend(QStringLiteral("K"));
    dm.DefinicjeKartPacjenta()->FieldByName("NAZWA").SetAsString(QStringLiteral("Cukrzyca"));
    dm.DefinicjeKartPacjentaZapisz();
    KvnDataSet& s = *dm.SklDefinicjiKartPacjenta();
    const struct {
        const char* wybor;
        const char* opis;
    } przypadki[] = {
        {"[C55.01]\r\nHGB=T\r\nWBC=T\r\n[L43.02]\r\nCale:L43.02=T\r\n", "Glukoza, Morfologia"},
        {"[C53.01]\r\nCale:C53.01=T\r\n", "Hematokryt"},
        {"[C55.01]\r\nWBC=N\r\n", ""},
    };
    for (const auto& p : przypadki) {
        dm.SklDefinicjiKartPacjentaAppend();
        s.FieldByName("TYP").SetAsString(QStringLiteral("DL"));
        s.FieldByName("LABORATORIUM").SetAsString(QString::fromLatin1(p.wybor));
        EXPECT_EQ(s.FieldByName("OpisProcedury").AsString().toStdString(), p.opis) << p.wybor;
        dm.SklDefinicjiKartPacjentaAnuluj();
    }
}

// On the server, as a ward user and no administrator: an order item moved to another workshop
// sets the old workshop's book counter back to its highest number through the numbering's
// procedure, the books' counters being no user's to write directly.
TEST(LaboratoriumSerwerTest, APlainUsersMoveResetsTheOldUnitsCounterThroughTheProcedure) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    const char* const wiersze[] = {
        "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (9001, "
        "'Laboratorium', 'L', 'T', 'T') MATCHING (KLUCZ)",
        "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) VALUES (9011, "
        "'Pracownia hematologii', 'C', 'T', 'T', 9001) MATCHING (KLUCZ)",
        "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) VALUES (9012, "
        "'Pracownia biochemii', 'C', 'T', 'T', 9001) MATCHING (KLUCZ)",
        "UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (9105, 'Hematokryt', "
        "'C53.01', 'HCT', 'L') MATCHING (KLUCZ)",
        "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9301, 'Kowalska', 'Anna') MATCHING "
        "(KLUCZ)",
        "UPDATE OR INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, STAN) VALUES (9510, 9301, 1, 'D') MATCHING "
        "(KLUCZ)",
        "DELETE FROM ZleceniaPracLab WHERE ZLECENIE = 9510",
        "INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN) VALUES "
        "(2026, 9011, 150, 9301, 1, 9510, 9105, 'D')",
        "INSERT INTO ZleceniaPracLab (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN) VALUES "
        "(2026, 9011, 201, 9301, 1, 9510, 9105, 'D')",
        "UPDATE OR INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2026, 9011, 'R', 201) "
        "MATCHING (ROK, ZAKLAD, RODZAJ)",
    };
    for (const char* sql : wiersze)
        database.Exec(QString::fromUtf8(sql));
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")});
    TKvnProgram program;
    TdmDataBase module;
    const LoginResult r = LoginUser(module, database, user);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    program.UserKey = r.userKey;

    TdmLaboratorium lab;
    lab.SetLaboratorium(9001);
    TKvnClientDataSet& d = *lab.ZleceniaPracLab();
    d.Close();
    d.QuickExecSQL(
        {QStringLiteral("SELECT * FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9011 AND NUMER = 201")});
    d.Edit();
    d.FieldByName("ZAKLAD").SetAsInteger(9012);
    lab.ZleceniaPracLabZapisz();
    EXPECT_EQ(database.Count("SELECT COUNT(*) FROM ZleceniaPracLab WHERE ROK = 2026 AND ZAKLAD = 9012 AND "
                             "NUMER = 201"),
              1);
    EXPECT_EQ(
        database.Count("SELECT NUMER FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = 9011 AND RODZAJ = 'R'"),
        150);
}
