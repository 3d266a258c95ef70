#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/os/KvnClock.h"

#include <QScopedValueRollback>

namespace {

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// A register whose field 1 carries VAT and moves every change of its amount out of field 3.
class PolaRejestruTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "B", "8");
        Db().Exec(
            "UPDATE OR INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) "
            "VALUES (140, :rok, 'R', 'R', 'XXX', 'Rejestr', :dane) MATCHING (KLUCZ)",
            {Rok, QString("[PolaRejestru]\r\n1\tN1\t\tNetto\tA\t3\t-1\t0\t0\t\r\n"
                          "3\tN3\t\tRazem\t-\t0\t0\t0\t0\t\r\n")});
        modul->SetMiesiac(5);
        modul->SetDefinicjaDokKsiegowego(140);
        modul->SetKluczDokumentu(0);
        DoEdycji(*modul->DokumentyKsiegowe());
        h().FieldByName("VATROK").SetAsInteger(Rok);
        const QScopedValueRollback blokada(modul->BlokadaOnChangeDanychRejestru, true);
        Pole("S1").SetAsString("A");
    }

    TKvnClientDataSet& h() { return *modul->DokumentyKsiegowe(); }
    KvnField& Pole(const char* nazwa) { return modul->DaneRejestru.FieldByName(QString::fromLatin1(nazwa)); }
    KvnCurrency Dane(const char* sekcja, const char* klucz) {
        return KvnCurrency::Parse(TKvnParamList(Tekst(h(), "DANE"))
                                      .ReadAsString(QString::fromLatin1(sekcja), QString::fromLatin1(klucz))
                                      .replace(u',', u'.'))
            .value_or(KvnCurrency());
    }
    void Naglowek(const char* netto, const char* vat, const char* razem) {
        EXPECT_EQ(h().FieldByName("NETTO").AsCurrency(), Kwota(netto));
        EXPECT_EQ(h().FieldByName("VAT").AsCurrency(), Kwota(vat));
        EXPECT_EQ(h().FieldByName("RAZEM").AsCurrency(), Kwota(razem));
    }

    KvnClockScope zegar{QDateTime(QDate(Rok, 6, 17), QTime(9, 30))};
};

TEST_F(PolaRejestruTest, TheRecordHasTheDefinitionsFields) {
    QStringList nazwy;
    for (const KvnField* f : modul->DaneRejestru.Fields())
        nazwy << f->FieldName();
    EXPECT_EQ(nazwy, (QStringList{"R1", "S1", "V1", "R3"})) << "a field without VAT has no rate";
    EXPECT_EQ(Pole("R1").DisplayFormat(), "### ### ##0.00");
}

TEST_F(PolaRejestruTest, AnAmountCarriesItsVatAndMovesItsTarget) {
    Pole("R1").SetAsCurrency(Kwota("100"));
    EXPECT_EQ(Pole("V1").AsCurrency(), Kwota("23"));
    EXPECT_EQ(Pole("R3").AsCurrency(), Kwota("-100"));
    Naglowek("100", "23", "123");
    EXPECT_EQ(Dane("Netto", "A"), Kwota("100"));
    EXPECT_EQ(Dane("Vat", "A"), Kwota("23"));
    EXPECT_EQ(Dane("DaneRejestru", "R1"), Kwota("100"));

    // The rate moves the whole amount from one rate to the other.
    Pole("S1").SetAsString("B");
    EXPECT_EQ(Pole("V1").AsCurrency(), Kwota("8"));
    Naglowek("100", "8", "108");
    EXPECT_EQ(Dane("Netto", "A"), Kwota("0"));
    EXPECT_EQ(Dane("Netto", "B"), Kwota("100"));
    EXPECT_EQ(Dane("Vat", "B"), Kwota("8"));

    // A VAT typed by hand changes only the VAT and the gross.
    Pole("V1").SetAsCurrency(Kwota("7.99"));
    Naglowek("100", "7.99", "107.99");
    EXPECT_EQ(Dane("Vat", "B"), Kwota("7.99"));
}

TEST_F(PolaRejestruTest, TheBlockadeLeavesTheTotals) {
    {
        const QScopedValueRollback blokada(modul->BlokadaOnChangeDanychRejestru, true);
        Pole("R1").SetAsCurrency(Kwota("100"));
    }
    EXPECT_EQ(Pole("V1").AsCurrency(), Kwota("0"));
    Naglowek("0", "0", "0");
    EXPECT_FALSE(modul->BlokadaOnChangeDanychRejestru);
}

} // namespace
