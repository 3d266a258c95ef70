#include "assets/tests/SrodkiTestBed.h"
#include "platform/firebird/FbStatement.h"

#include <QStringList>

namespace {

using namespace srodki_test;

constexpr int DefDekretacji = 9130;
constexpr int Drugi = 9104;

// The posting of asset documents of May 2026 through a depreciation definition whose lines the
// tests write; the postings go to the cash account, a complete account of the seeded chart.
class DekretacjaSrodkowTest : public SrodkiTestBed {
protected:
    static void SetUpTestSuite() {
        SrodkiTestBed::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Interna', 'O')", {Drugi});
        database->Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
            "(:k, 2026, 'T', '-', 'XXX', 'Dekretacja')",
            {DefDekretacji});
    }

    void SetUp() override {
        SrodkiTestBed::SetUp();
        Db().Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = :d", {DefDekretacji});
        Db().Exec("DELETE FROM PozDokumentowKsiegowych");
    }

    // A definition line: the account is the cash account, the rest from the arguments.
    void LiniaDefinicji(int lp, const char* operacja, const char* typDotyczy, int dotyczy,
                        const QString& dane, const char* szablon = "") {
        Db().Exec(
            "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, STRONA, "
            "TYPDOTYCZY, DOTYCZY, SZABLON, DANE) VALUES (:d, 2026, :lp, :i, :o, ';000090;', 'W', :t, :k, :s, "
            ":dane)",
            {DefDekretacji, lp, QString::number(lp), operacja, typDotyczy, dotyczy, szablon,
             QStringLiteral("[Dekretacja]\r\n") + dane});
    }

    // Posts the stored document into a new accounting document of the definition; the
    // postings (analytic kind, key, debit) in their order.
    QStringList Dekretuj(int dokument, const char* rodzaj = "-", int vatMiesiac = 5) {
        // The definition read anew: the tests change its lines.
        modul->SetDefinicjaDokKsiegowego(0);
        modul->SetDefinicjaDokKsiegowego(DefDekretacji);
        modul->SetKluczDokumentu(0);
        Ustaw(*modul->DokumentyKsiegowe(), "VATMIESIAC", vatMiesiac);
        Ustaw(*modul->DokumentyKsiegowe(), "VATROK", 2026);
        modul->DokumentyZapisz();
        const int ksiegowy = modul->DokumentyKsiegowe()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        dm->Typ_naliczenia = QString::fromLatin1(rodzaj);
        dm->DokumentySrodkowOtwarcie(dokument);
        dm->PozycjeDokSrodkowOtwarcie(dokument);
        komunikaty.clear();
        dm->DekretujDokument([this](const QString& k) { komunikaty << k; }, false);
        QStringList wynik;
        FbStatement s(Db().Connection(),
                      "SELECT COALESCE(TYPDOTYCZY, ''), COALESCE(DOTYCZY, 0), CAST(WINIEN AS "
                      "VARCHAR(30)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d ORDER BY LP");
        s.SetParam(0, ksiegowy);
        s.Execute();
        while (s.Fetch())
            wynik << QStringLiteral("%1%2 %3").arg(
                s.Value(0).toString().trimmed(),
                s.Value(1).toInt() > 0 ? QString::number(s.Value(1).toInt()) : QString(),
                QString::number(s.Value(2).toString().trimmed().toDouble(), 'f', 2));
        return wynik;
    }

    QStringList komunikaty;

    void Konto(int srodek, int lp, const char* typ, int dotyczy, double procent, const char* strona = "") {
        Db().Exec(
            "INSERT INTO KontaSrodkow (SRODEKTRWALY, ROK, LP, TYPDOTYCZY, DOTYCZY, KLUCZE, PROCENT, STRONA) "
            "VALUES (:s, 2026, :lp, :t, :d, ';000090;', :p, :st)",
            {srodek, lp, typ, dotyczy, procent, strona});
    }
};

TEST_F(DekretacjaSrodkowTest, DirectPostingsOfOneAmountShareItAndTheLastTakesTheRest) {
    Srodek(1);
    Linia(90, 2026, 5, "-", 1, {{"WPRZYCHOD", 100.01}});
    LiniaDefinicji(1, "Ksg", "", 0, QStringLiteral("Kwota=_W+\r\nProcent=30\r\n"));
    LiniaDefinicji(2, "Ksg", "", 0, QStringLiteral("Kwota=_W+\r\nProcent=70\r\n"));
    EXPECT_EQ(Dekretuj(90), (QStringList{" 30.00", " 70.01"}));
}

TEST_F(DekretacjaSrodkowTest, CostAccountsSplitByPercentOrByShare) {
    LiniaDefinicji(1, "KKS", "M", 0, QStringLiteral("Kwota=_W+\r\n"));
    const struct {
        const char* opis;
        std::vector<std::tuple<const char*, int, double>> konta;
        QStringList postingi;
    } przypadki[] = {
        {"60 and 40 add up to 100",
         {{"M", Oddzial, 60}, {"M", Drugi, 40}},
         {QStringLiteral("M%1 60.01").arg(Oddzial), QStringLiteral("M%1 40.00").arg(Drugi)}},
        {"two units of 60 and 30 share it 2:1",
         {{"M", Oddzial, 60}, {"M", Drugi, 30}},
         {QStringLiteral("M%1 66.67").arg(Oddzial), QStringLiteral("M%1 33.34").arg(Drugi)}},
        {"without analytic 60 and 30 leave the rest", {{"", 0, 60}, {"", 0, 30}}, {QStringLiteral(" 90.01")}},
        {"no rows: the line's own analytic", {}, {QStringLiteral("M%1 100.01").arg(Drugi)}},
    };
    int dokument = 100;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int srodek = dokument;
        Srodek(srodek);
        int lp = 0;
        for (const auto& [typ, dotyczy, procent] : p.konta)
            Konto(srodek, ++lp, typ, dotyczy, procent);
        Linia(dokument, 2026, 5, "-", srodek, {{"WPRZYCHOD", 100.01}});
        if (p.konta.empty())
            Db().Exec("UPDATE PozDefinicjiDokKsiegowych SET DOTYCZY = :z WHERE DEFINICJA = :d",
                      {Drugi, DefDekretacji});
        Db().Exec("DELETE FROM PozDokumentowKsiegowych");
        EXPECT_EQ(Dekretuj(dokument), p.postingi);
        ++dokument;
    }
}

TEST_F(DekretacjaSrodkowTest, ATransferTakesTheValueOutOfTheOriginUnit) {
    Srodek(1);
    Linia(95, 2026, 5, "-", 1, {{"WROZCHOD", 500}, {"WPRZYCHOD", 500}, {"AROZCHOD", 50}});
    Db().Exec("UPDATE DokumentySrodkow SET ZAKLAD_POCH = :z WHERE KLUCZ = 95", {Drugi});
    LiniaDefinicji(1, "Ksg", "M", 0, QStringLiteral("Kwota=_W-\r\n"));
    LiniaDefinicji(2, "Ksg", "M", 0, QStringLiteral("Kwota=_A-\r\n"));
    LiniaDefinicji(3, "Ksg", "M", 0, QStringLiteral("Kwota=_W+\r\n"));
    EXPECT_EQ(Dekretuj(95),
              (QStringList{QStringLiteral("M%1 500.00").arg(Drugi), QStringLiteral("M%1 50.00").arg(Drugi),
                           QStringLiteral("M%1 500.00").arg(Oddzial)}));
    EXPECT_EQ(Dekretuj(95, "P"), (QStringList{QStringLiteral("M%1 500.00").arg(Oddzial),
                                              QStringLiteral("M%1 50.00").arg(Oddzial),
                                              QStringLiteral("M%1 500.00").arg(Oddzial)}))
        << "another kind posts all to the document's unit";
}

TEST_F(DekretacjaSrodkowTest, VatPeriodAndAZeroPercentFieldDecideWhetherALinePosts) {
    Srodek(1);
    Linia(96, 2026, 5, "-", 1, {{"WPRZYCHOD", 80}});
    LiniaDefinicji(1, "Ksg", "", 0, QStringLiteral("Kwota=_W+\r\nMiesiacVat=-\r\n"));
    EXPECT_EQ(Dekretuj(96, "-", 5), QStringList{}) << "the VAT period is the accounting period";
    EXPECT_TRUE(komunikaty.isEmpty()) << "nothing to post";
    EXPECT_EQ(Dekretuj(96, "-", 4), QStringList{" 80.00"}) << "an earlier VAT period";
    Db().Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = :d", {DefDekretacji});
    LiniaDefinicji(1, "Ksg", "", 0, QStringLiteral("Kwota=_W+\r\nProcent_kup=Proc_kup\r\n"));
    // A zero percent of the asset gives a line of 0, which the engine hears and does not store.
    EXPECT_EQ(Dekretuj(96), QStringList{});
    EXPECT_FALSE(komunikaty.isEmpty());
}

} // namespace
