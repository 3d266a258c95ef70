#include "helpers/tests/HelperDatabase.h"

#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"

namespace {

TEST(LabTestCode, FromProcedureCodes) {
    struct Case {
        const char* code;
        const char* testCode;
    };
    for (const Case& c : {Case{"L43.C55", "C55"}, Case{" L43. - C55/1 ", "C55"}, Case{"L43 I81", "I81"},
                          Case{"L43C55", "C55"}, Case{"L-4-3C55x", "C55x"}, Case{"L4", ""}, Case{"", ""},
                          Case{"L43.", ""}, Case{"L4-3", ""}})
        EXPECT_EQ(KodBadaniaZMKPM(c.code), c.testCode) << c.code;
}

QDateTime At(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

class LabFieldsTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Firmy", "Zaklady", "Procedury", "ProceduryZakladu", "ProbkiLabor", "RuchSzpitalny"});
        Exec(
            {"DELETE FROM Osoby WHERE KLUCZ BETWEEN 500 AND 599",
             "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (70, 'Laboratorium Diagnostyka')",
             "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (501, 'Wiśniewska', 'Anna')",
             "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Pracownia analityczna', 'C')",
             "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (6, 'Oddział wewnętrzny', 'O')",
             "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, ZESTAW) VALUES (1, 'Morfologia', 'L43.C55', "
             "'MORF', 3)",
             "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, ZESTAW) VALUES (2, 'Badanie zlecone', "
             "'L99Z01', "
             "'ZEW:Z7', NULL)",
             "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA, IMPORT) VALUES (5, 1, 'T')",
             "INSERT INTO ProbkiLabor (KLUCZ, ZLECENIE, MATERIAL, DATA) VALUES (1, 900, 'C55', '2026-03-01 "
             "08:00:00')",
             "INSERT INTO ProbkiLabor (KLUCZ, ZLECENIE, MATERIAL, DATA) VALUES (2, 900, 'C55', '2026-03-02 "
             "09:30:00')",
             "INSERT INTO ProbkiLabor (KLUCZ, ZLECENIE, MATERIAL, DATA) VALUES (3, 901, 'C55', '2026-03-05 "
             "07:00:00')",
             "INSERT INTO RuchSzpitalny (KLUCZ, POBYT, ROK, NUMER, NOWORODEK) VALUES (1, 40, 2025, 812, 0)",
             "INSERT INTO RuchSzpitalny (KLUCZ, POBYT, ROK, NUMER, NOWORODEK) VALUES (2, 40, 2026, 15, 2)",
             "INSERT INTO RuchSzpitalny (KLUCZ, POBYT, ROK, NUMER) VALUES (3, 41, 2026, 16)"});
        program->Params.ReadFromString("[StanZlecenia]\r\nZ=Zlecone\r\nW=Wykonane\r\n"
                                       "[PilnoscZlecenia]\r\nC=Cito\r\n"
                                       "[MaterialyProbek]\r\nC55=Krew żylna\r\n"
                                       "[MaterialyProbekZewnetrzne]\r\nZ7=Wymaz zewnętrzny\r\n",
                                       aplmOverWrite);
        program->SetOrgUnitKey(5);
    }

    void Make(const QStringList& strings, const QStringList& integers = {}, const QStringList& times = {}) {
        for (const QString& name : strings)
            order.AddField(name, KvnFieldType::String, 250);
        for (const QString& name : integers)
            order.AddField(name, KvnFieldType::Integer);
        for (const QString& name : times)
            order.AddField(name, KvnFieldType::DateTime);
        order.CreateDataSet();
        order.Append();
    }
    void MakeState() {
        Make({"Stan", "Anulowane", "OpisStanu", "OpisAnulowania"}, {}, {"Wyslano", "AWyslano"});
    }
    void Set(const char* name, const QVariant& value) {
        order.FieldByName(QLatin1String(name)).SetValue(value);
    }
    QString Get(const char* name) { return order.FieldByName(QLatin1String(name)).AsString(); }

    KvnDataSet order;
};

TEST_F(LabFieldsTest, StatesOfAnOrder) {
    MakeState();
    struct Case {
        const char* state;
        bool sent;
        const char* cancelled;
        bool cancellationSent;
        const char* stateText;
        const char* cancellationText;
    };
    for (const Case& c :
         {Case{"Z", false, "N", false, "Zlecone", ""}, Case{"X", false, "", false, "", ""},
          Case{"W", true, "N", false, "Odebrano wyniki", ""},
          Case{"R", true, "N", false, "Wysłane, rezygnacja", ""}, Case{"Z", true, "N", false, "Wysłane", ""},
          Case{"Z", true, "T", false, "Anulowane (po wysłaniu)", "Anulowane (po wysłaniu)"},
          Case{"Z", true, "T", true, "Wysłano anulowanie", "Wysłano anulowanie"}}) {
        Set("Stan", c.state);
        Set("Anulowane", c.cancelled);
        Set("Wyslano", c.sent ? QVariant(At(2026, 3, 1)) : QVariant());
        Set("AWyslano", c.cancellationSent ? QVariant(At(2026, 3, 2)) : QVariant());
        Set("OpisAnulowania", "stary");
        OpisStanuZleceniaLab(order);
        EXPECT_EQ(Get("OpisStanu"), c.stateText) << c.state << c.sent << c.cancelled;
        EXPECT_EQ(Get("OpisAnulowania"), c.cancellationText) << c.state << c.sent << c.cancelled;
    }
    // The zero date is no sending.
    Set("Stan", "W");
    Set("Anulowane", "N");
    Set("Wyslano", KvnDays::ToDateTime(0));
    OpisStanuZleceniaLab(order);
    EXPECT_EQ(Get("OpisStanu"), "Wykonane");
}

TEST_F(LabFieldsTest, ItemDoneInTheOwnLaboratory) {
    Make({"Stan", "Anulowane", "OpisStanu", "OpisAnulowania", "Symbol", "OpisProcedury", "MKPM", "zestaw",
          "import", "Material", "OpisFirmy", "OpisPracowni", "KtoWykonuje", "Ksiega", "ksiegaSzpitala"},
         {"procedura", "Zlecenie", "Do_firmy", "Zaklad", "numer", "rok", "pobyt"},
         {"Wyslano", "AWyslano", "CzasProbki"});
    Set("Stan", "Z");
    Set("procedura", 1);
    Set("Zlecenie", 900);
    Set("Zaklad", 5);
    Set("numer", 31);
    Set("rok", 2026);
    Set("pobyt", 41);
    OpisyPozycjiZleceniaLab(order);
    EXPECT_EQ(Get("OpisStanu"), "Zlecone");
    EXPECT_EQ(Get("OpisProcedury"), "Morfologia");
    EXPECT_EQ(Get("Symbol"), "MORF");
    EXPECT_EQ(Get("MKPM"), "L43.C55");
    EXPECT_EQ(Get("zestaw"), "3");
    EXPECT_EQ(Get("import"), "T");
    EXPECT_EQ(Get("Material"), "C55: Krew żylna");
    EXPECT_EQ(order.FieldByName("CzasProbki").AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    EXPECT_EQ(Get("OpisPracowni"), "Pracownia analityczna");
    EXPECT_EQ(Get("KtoWykonuje"), "Pracownia analityczna");
    EXPECT_EQ(Get("OpisFirmy"), "");
    EXPECT_EQ(Get("Ksiega"), "31/2026");
    EXPECT_EQ(Get("ksiegaSzpitala"), "16/2026");
}

TEST_F(LabFieldsTest, ItemSentToAnExternalLaboratory) {
    Make({"Symbol", "MKPM", "import", "Material", "OpisFirmy", "OpisPracowni", "KtoWykonuje", "Ksiega",
          "ksiegaSzpitala"},
         {"procedura", "Zlecenie", "Do_firmy", "Zaklad", "numer", "rok", "pobyt"}, {"CzasProbki"});
    Set("procedura", 2);
    Set("Zlecenie", 900);
    Set("Do_firmy", 70);
    Set("Zaklad", 5);
    Set("numer", 32);
    Set("rok", 2026);
    Set("pobyt", 40);
    OpisyPozycjiZleceniaLab(order);
    EXPECT_EQ(Get("import"), "") << "the procedure is not imported for the unit";
    // No material is named for the test code Z01, so the external laboratory's own one is taken.
    EXPECT_EQ(Get("Material"), "Wymaz zewnętrzny");
    EXPECT_TRUE(order.FieldByName("CzasProbki").IsNull());
    EXPECT_EQ(Get("OpisFirmy"), OpisObiektuZAdresem("K", 70));
    EXPECT_TRUE(Get("OpisFirmy").startsWith("Laboratorium Diagnostyka"));
    EXPECT_EQ(Get("OpisPracowni"), "Pracownia analityczna");
    EXPECT_EQ(Get("KtoWykonuje"), Get("OpisFirmy")) << "the firm does the test, not the unit";
    // The newborn's stay: the entry of the latest year with the newborn's number.
    EXPECT_EQ(Get("ksiegaSzpitala"), "15/2026/2");

    // A unit that is no laboratory, and no firm: nobody named.
    Set("Do_firmy", 0);
    Set("Zaklad", 6);
    Set("KtoWykonuje", "stary");
    OpisyPozycjiZleceniaLab(order);
    EXPECT_EQ(Get("OpisPracowni"), "");
    EXPECT_EQ(Get("KtoWykonuje"), "");
}

TEST_F(LabFieldsTest, OrderPatientAndSample) {
    Make({"OpisFirmy", "Prz_osoba_opis", "Ksiega", "Stan", "Anulowane", "OpisStanu", "OpisAnulowania",
          "NAZWISKO", "IMIE", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL", "NazwImie", "Adres",
          "NazwImieAdres", "AdrUlDomLokal", "Pilnosc", "OpisPilnosci"},
         {"SKR_FIRMA", "Prz_osoba", "Numer", "Rok"}, {"Wyslano", "AWyslano"});
    Set("SKR_FIRMA", 70);
    Set("Prz_osoba", 501);
    Set("Numer", 0);
    Set("Rok", 2026);
    OpisyZleceniaLab(order);
    EXPECT_EQ(Get("OpisFirmy"), OpisObiektuZAdresem("K", 70));
    EXPECT_EQ(Get("Prz_osoba_opis"), "Wiśniewska Anna");
    EXPECT_EQ(Get("Ksiega"), "");
    Set("Numer", 7);
    OpisyZleceniaLab(order);
    EXPECT_EQ(Get("Ksiega"), "7/2026");

    Set("NAZWISKO", " Kowalski ");
    Set("IMIE", "Jan");
    Set("ADRMIEJSCOWOSC", "Kraków");
    Set("ADRULICA", "Polna");
    Set("ADRDOM", "1");
    Set("Pilnosc", "C");
    Set("Stan", "Z");
    OpisyZleceniaLabPacjenta(order);
    EXPECT_EQ(Get("OpisStanu"), "Zlecone");
    EXPECT_EQ(Get("NazwImie"), "Kowalski Jan");
    EXPECT_TRUE(Get("Adres").contains("Kraków"));
    EXPECT_EQ(Get("NazwImieAdres"), "Kowalski Jan, " + Get("Adres"));
    EXPECT_TRUE(Get("AdrUlDomLokal").startsWith("Polna 1"));
    EXPECT_EQ(Get("OpisPilnosci"), "Cito");
}

TEST_F(LabFieldsTest, SampleWithItsTaker) {
    Make({"Material", "OpisProbki", "Nazwisko", "imie", "NazwImie"}, {"Osoba"});
    Set("Material", "C55");
    OpisyProbkiLab(order);
    EXPECT_EQ(Get("OpisProbki"), "C55 : Krew żylna");
    EXPECT_EQ(Get("NazwImie"), "");
    Set("Osoba", 501);
    OpisyProbkiLab(order);
    EXPECT_EQ(Get("Nazwisko"), "Wiśniewska");
    EXPECT_EQ(Get("imie"), "Anna");
    EXPECT_EQ(Get("NazwImie"), "Wiśniewska Anna");
}

} // namespace
