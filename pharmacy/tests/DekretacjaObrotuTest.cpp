#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMagazyn = 7700;
constexpr int kMaterial = 7701;
constexpr int kProdukt = 7702;
constexpr int kStan = 7703;
constexpr int kOddzial = 7704;
constexpr int kFirma = 7705;
constexpr int kDefinicja = 170;
constexpr int kDefinicjaDokumentu = 171;

// The store's register definition of stock documents feeds its lines from the snapshots of
// stock-document lines: a drug of rate A (23 %) in group AN, on one stock record.
class DekretacjaObrotuTest : public ModulKsiegTest {
protected:
    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')", {kMagazyn});
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Interna', 'O')", {kOddzial});
        db.Exec("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Amoksycylina', 'AN')", {kMaterial});
        db.Exec("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT) VALUES (:k, :m, 'Amotaks', 'A')",
                {kProdukt, kMaterial});
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (:k, "
                ":z, :p, :m, 0, 0, 0)",
                {kStan, kMagazyn, kProdukt, kMaterial});
        const char* def = "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) "
                          "VALUES (:k, :r, 'E', :rodzaj, 'XXX', 'Apteczka')";
        db.Exec(def, {kDefinicja, Rok, QStringLiteral("PZ")});
        db.Exec(def, {kDefinicjaDokumentu, Rok, QStringLiteral("PW")});
        const char* linia = "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, "
                            "SZABLON, STRONA, TYPDOTYCZY, DOTYCZY, DANE) VALUES (:d, :r, :lp, :i, 'Ksg', "
                            "'201-01', 'W', :td, :dot, :dane)";
        const struct {
            int definicja;
            const char* typDotyczy;
            int dotyczy;
            const char* dane;
        } linie[] = {
            {kDefinicja, "", 0, "Kwota=_DN+"},
            {kDefinicja, "", 0, "Kwota=_DV+\r\nZnak=-"},
            {kDefinicja, "", 0, "Kwota=_D-"},
            // A firm's analytic on a document without a firm.
            {kDefinicja, "K", 0, "Kwota=_D+"},
            {kDefinicja, "M", 0, "Kwota=_D-\r\nGrupaMaterialow=AN\r\nPodtypyRwZw=PLP"},
            {kDefinicja, "M", 0, "Kwota=_D-\r\nPodtypyRwZw=INN"},
            {kDefinicjaDokumentu, "", 0, "Kwota=_D+"},
        };
        int lp = 0;
        for (const auto& l : linie)
            db.Exec(linia, {l.definicja, Rok, ++lp, QString(QChar(u'A' + lp)),
                            QString::fromLatin1(l.typDotyczy), l.dotyczy,
                            QStringLiteral("[Dekretacja]\r\n") + QString::fromLatin1(l.dane) +
                                QStringLiteral("\r\n")});
    }

    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        program->Params.WriteAsString("PodTypyRwZw", "PLP", QStringLiteral("Podania leków"));
        PodmiotParams(0).WriteAsString("GrupyLeku", "AN", "Antybiotyki");
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM Zasoby"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec("UPDATE WMagazynie SET ILOSC = 0, WARTOSC = 0, CENA = 0 WHERE KLUCZ = :k", {kStan});
        modulMagazynu = std::make_unique<TdmDokumentyMagazynowe>();
        TdmDokumentyMagazynowe& dm = *modulMagazynu;
        dm.dmDokumentyKsiegowe = modul.get();
        dm.Magazyn = kMagazyn;
        dm.Rok = Rok;
        dm.Miesiac = 5;
        dm.TypMaterialu = QStringLiteral("L");
        modul->SetDefinicjaDokKsiegowego(kDefinicja);
    }

    int Dokument(const QString& kierunek, const QString& typ, const QString& podtyp = QStringLiteral("XXX")) {
        Dm().Przych_rozch = kierunek;
        Dm().Typ_dokum = typ;
        Dm().PodTyp_dokum = podtyp;
        return Dm().ObrotyMagazynuAppend(QDateTime(QDate(Rok, 5, 4), QTime(9, 0)));
    }

    TLiniaObrotu Linia(int obrot, const QString& kierunek, double ilosc, double wartosc) {
        TLiniaObrotu l;
        l.Obrot = obrot;
        l.Przych_rozch = kierunek;
        l.WMagazynie = kStan;
        l.Ilosc = ilosc;
        l.Wartosc = KvnCurrency::FromDouble(wartosc);
        Dm().PozycjaObrotuZapisz(l);
        return l;
    }

    // What a window posts of the last save: the line before it taken back, the line after it added.
    void DekretujZmiane(const TLiniaObrotu& po) {
        Dm().DekretujPozycjeObrotu(-1, Dm().RekordPozycjiObrotu());
        Dm().DekretujPozycjeObrotu(1, Dm().PozycjaObrotuDoRekordu(po));
    }

    QString Kwoty() {
        QStringList w;
        TOpisDefDokksiegowego& def = *modul->OpisDefDokksiegowego();
        for (const auto& p : def.Skladniki)
            w << def.DaneDoKsiegowania(*p).Kwota.ToString();
        return w.join(u' ');
    }

    void TearDown() override {
        modulMagazynu.reset();
        ModulKsiegTest::TearDown();
    }

    std::unique_ptr<TdmDokumentyMagazynowe> modulMagazynu;
    TdmDokumentyMagazynowe& Dm() { return *modulMagazynu; }
};

TEST_F(DekretacjaObrotuTest, AReceiptPostsItsNetAndItsVatByTheDefinitionLinesSigns) {
    const TLiniaObrotu l = Linia(Dokument("+", "PZ"), "+", 10, 123);
    DekretujZmiane(l);
    // Net 100.00, VAT 23.00 with the sign "-", nothing issued, and no firm to post the firm line on.
    EXPECT_EQ(Kwoty(), "100 -23 0 0 0 0");
    TOpisDefDokksiegowego& def = *modul->OpisDefDokksiegowego();
    EXPECT_TRUE(def.DaneDoKsiegowania(*def.Skladniki[3]).Pozycje.empty());
    ASSERT_EQ(def.DaneDoKsiegowania(*def.Skladniki[0]).Pozycje.size(), 1u);
    EXPECT_EQ(def.DaneDoKsiegowania(*def.Skladniki[0]).Pozycje[0]->Dotyczy, 0);

    // Saving the line again unchanged takes back what it adds.
    def.WyczyscKsiegowania(false);
    TLiniaObrotu znowu = Dm().PozycjaObrotuPobierz(l.Klucz);
    Dm().PozycjaObrotuZapisz(znowu);
    DekretujZmiane(znowu);
    EXPECT_EQ(Kwoty(), "0 0 0 0 0 0");

    // A firm on the document puts the firm line on the firm's analytic; raising the receipt to
    // 246.00 posts the difference only.
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, 'Hurtownia')", {kFirma});
    Db().Exec("UPDATE ObrotyMagazynu SET FIRMA = :f WHERE KLUCZ = :k", {kFirma, l.Obrot});
    def.WyczyscKsiegowania(false);
    znowu.Ilosc = 20;
    znowu.Wartosc = KvnCurrency::FromInteger(246);
    Dm().PozycjaObrotuZapisz(znowu);
    DekretujZmiane(znowu);
    EXPECT_EQ(Kwoty(), "100 -23 0 123 0 0");
    const TDaneDoKsiegowania& firmowa = def.DaneDoKsiegowania(*def.Skladniki[3]);
    ASSERT_EQ(firmowa.Pozycje.size(), 1u);
    EXPECT_EQ(firmowa.Pozycje[0]->TypDotyczy, "K");
    EXPECT_EQ(firmowa.Pozycje[0]->Dotyczy, kFirma);
}

TEST_F(DekretacjaObrotuTest, AnRwIssueLineWithoutSubtypeTakesTheHeadersForTheFiltersAndTheDescription) {
    Linia(Dokument("+", "PZ"), "+", 10, 50);
    Dm().Przych_rozch = QStringLiteral("-");
    Dm().Typ_dokum = QStringLiteral("RW");
    Dm().PodTyp_dokum = QStringLiteral("PLP");
    const int rw = Dm().ObrotyMagazynuAppend(QDateTime(QDate(Rok, 5, 6), QTime(9, 0)));
    Db().Exec("UPDATE ObrotyMagazynu SET ZAKLAD_PRZYJ = :z WHERE KLUCZ = :k", {kOddzial, rw});
    TLiniaObrotu l = Linia(rw, "-", 4, 0);
    l.PodTyp_dokum.clear();
    const TRekordPozycjiObrotu r = Dm().PozycjaObrotuDoRekordu(l);
    EXPECT_EQ(r.TypRwZw, "PLP");
    EXPECT_EQ(r.OpisTypuRwZw, QStringLiteral("Podania leków"));
    EXPECT_EQ(r.Zaklad, kOddzial);
    EXPECT_EQ(r.RozchodBrutto.ToString(), "20");
    Dm().DekretujPozycjeObrotu(1, r);
    // The issue line of the line's group and subtype takes the issue on the receiving unit; the
    // line of another subtype does not.
    EXPECT_EQ(Kwoty(), "0 0 20 0 20 0");
    TOpisDefDokksiegowego& def = *modul->OpisDefDokksiegowego();
    const TDaneDoKsiegowania& dane = def.DaneDoKsiegowania(*def.Skladniki[4]);
    EXPECT_EQ(dane.Opis, QStringLiteral("Antybiotyki, Podania leków"));
    ASSERT_EQ(dane.Pozycje.size(), 1u);
    EXPECT_EQ(dane.Pozycje[0]->TypDotyczy, "M");
    EXPECT_EQ(dane.Pozycje[0]->Dotyczy, kOddzial);
}

TEST_F(DekretacjaObrotuTest, ARevaluationDownPostsItsValueAsAnIssueOnly) {
    Linia(Dokument("+", "PZ"), "+", 10, 50);
    const TLiniaObrotu l = Linia(Dokument("/", "PRZ"), "/", 0, -5);
    const TRekordPozycjiObrotu r = Dm().PozycjaObrotuDoRekordu(l);
    EXPECT_EQ(r.PrzychodBrutto.ToString(), "0");
    EXPECT_EQ(r.RozchodBrutto.ToString(), "5");
}

TEST_F(DekretacjaObrotuTest, AWholeDocumentPostsItsLinesIntoItsLedgerDocumentAndReplacesThemWhenPostedAgain) {
    const int obrot = Dokument("+", "PW");
    Linia(obrot, "+", 10, 123);
    Linia(obrot, "+", 5, 61.5);
    modul->SetDefinicjaDokKsiegowego(kDefinicjaDokumentu);
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    const int dokument = modul->KluczDokumentu();
    const auto winien = [&] {
        return Db()
            .Select("SELECT CAST(SUM(WINIEN) AS VARCHAR(30)) || '/' || CAST(COUNT(*) AS VARCHAR(10)) FROM "
                    "PozDokumentowKsiegowych WHERE DOKUMENT = :d",
                    {dokument})
            .toString();
    };
    Dm().DekretujDokumentObrotu(obrot);
    EXPECT_EQ(winien(), "184.5000/1");
    Dm().DekretujDokumentObrotu(obrot);
    EXPECT_EQ(winien(), "184.5000/1");
    // Without a bound definition nothing is posted.
    modul->SetDefinicjaDokKsiegowego(0);
    EXPECT_NO_THROW(Dm().DekretujDokumentObrotu(obrot));
}

} // namespace
