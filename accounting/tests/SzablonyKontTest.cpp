#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/QtPrinters.h"

#include <QStringList>

namespace {

class SzablonyKontTest : public KsiegiTest {
protected:
    // The accounts KontaDekretu holds, as "symbol key-path object".
    static QStringList Konta(TKvnClientDataSet& konta) {
        QStringList wynik;
        for (konta.First(); !konta.Eof(); konta.Next())
            wynik << konta.FieldByName("Konto").AsString() + u' ' + konta.FieldByName("Klucze").AsString() +
                         u' ' + konta.FieldByName("TypDotyczy").AsString() +
                         QString::number(konta.FieldByName("Dotyczy").AsInteger());
        return wynik;
    }
};

TEST_F(SzablonyKontTest, TemplatesExpandIntoTheAccountsTheyName) {
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    const struct {
        const char* szablon;
        const char* typ;
        int dotyczy;
        bool ewidencja;
        int slownik, element;
        QStringList konta;
    } cases[] = {
        {"201-??", "", 0, true, 0, 0, {"201-01 ;000010;000011; 0", "201-02 ;000010;000012; 0"}},
        // A template may stop above a level with one choice only.
        {"202", "", 0, true, 0, 0, {"202-01 ;000020;000021; 0"}},
        {"201", "", 0, true, 0, 0, {}},
        {"201", "", 0, false, 0, 0, {"201 ;000010; 0"}},
        {"203-K", "K", 15, false, 0, 0, {"203 ;000030;000031; K15"}},
        {"203-K", "C", 15, false, 0, 0, {}},
        {"201;;202", "", 0, false, 0, 0, {"201 ;000010; 0"}},
        {" 202 ; 201-02", "", 0, true, 0, 0, {"202-01 ;000020;000021; 0", "201-02 ;000010;000012; 0"}},
        // The dictionary choice picks its element; one of another dictionary matches by length.
        {"550-??", "", 0, true, 60, 62, {"550-U2 ;000040;000062; 0"}},
        {"550-??", "", 0, true, 70, 71, {"550-U1 ;000040;000061; 0", "550-U2 ;000040;000062; 0"}},
        {"550-U1?", "", 0, true, 0, 0, {"550-U10 ;000040;000063; 0"}},
        {"998", "", 0, false, 0, 0, {}},
        {"999", "", 0, true, 0, 0, {"999 ;000080; 0"}},
    };
    for (const auto& c : cases) {
        dm.KontaDekretu.EmptyDataSet();
        const int ile = dm.RozpakujSzablony(QString::fromUtf8(c.szablon), c.typ, c.dotyczy, c.ewidencja,
                                            c.slownik, c.element);
        EXPECT_EQ(Konta(dm.KontaDekretu), c.konta) << c.szablon;
        EXPECT_EQ(ile, c.konta.size()) << c.szablon;
    }
    // RozpakujSzablon adds to what the table holds.
    dm.KontaDekretu.EmptyDataSet();
    dm.RozpakujSzablon("202", "", 0, true);
    dm.RozpakujSzablon("202", "", 0, true);
    EXPECT_EQ(dm.KontaDekretu.RecordCount(), 2);
}

TEST_F(SzablonyKontTest, ATypedSymbolMustNameOneCompleteAccount) {
    TRoczneDaneFinansowe dane(0, Rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    QString klucze = "stare", typ = "X";
    int dotyczy = 9;
    EXPECT_FALSE(dm.RozpakujSymbolKonta("201", klucze, typ, dotyczy));
    EXPECT_TRUE(klucze.isEmpty());
    EXPECT_EQ(dotyczy, 0);
    EXPECT_FALSE(dm.RozpakujSymbolKonta("", klucze, typ, dotyczy));
    ASSERT_TRUE(dm.RozpakujSymbolKonta("202", klucze, typ, dotyczy));
    EXPECT_EQ(klucze, ";000020;000021;");
    EXPECT_TRUE(typ.isEmpty());
    EXPECT_EQ(dm.KontaDekretu.RecordCount(), 1);

    // Without a chart nothing expands.
    TRoczneDaneFinansowe pusty(0, 1990);
    dm.SetRoczneDaneFinansowe(&pusty);
    EXPECT_EQ(dm.RozpakujSzablon("202", "", 0, true), 0);
}

} // namespace
