#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fFirmy.h"
#include "pharmacy/fObrotyApteczki.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/gChemoterapiaDoNFZ.h"
#include "pharmacy/gHistoriaFakturyNFZ.h"
#include "pharmacy/import/iDokumentyMagazynu.h"
#include "pharmacy/pDokumentyMagazynoweApteczne.h"
#include "pharmacy/sDokumentyMagazynowe.h"
#include "pharmacy/tests/FinanseApteczki.h"
#include "pharmacy/verification/gNVMSTest.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "reports/export/RptPdfExport.h"
#include "stores/oMagazynu.h"
#include "testsupport/ErrorText.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kApteczka = 9300, kApteka = 9301, kInny = 9302, kMedyczny = 9303;
constexpr int kProdukt = 9310, kMaterial = 9311, kObcy = 9312;
constexpr int kFirma = 9320, kFirma2 = 9321;

// A ward store, the hospital pharmacy sending it transfers, a unit of group "T" and two drugs.
class ObrotyMagazynuTest : public SysdbaSessionTest {
protected:
    ObrotyMagazynuTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (9300, 'Apteczka oddziału', 'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (9301, 'Apteka', 'T', "
            "'T', 'T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (9302, 'Oddział chirurgii', 'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (9303, 'Pracownia', 'T')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, JM) VALUES (9311, 'L', 'Ketoprofenum', 'mg')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, ILOSC_J_MIARY, DAWKA) "
            "VALUES (9310, 9311, 'Ketonal', 10, 1, 1)",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, ILOSC_J_MIARY, DAWKA, "
            "KOD_KRESKOWY) VALUES (9312, 9311, 'Ketonal forte', 10, 1, 1, '5900000000001')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (9320, 'Hurtownia A')",
            "INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (9321, 'Hurtownia B')",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Zasoby", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 1",
              "UPDATE Produkty SET KOD_KRESKOWY = NULL WHERE KLUCZ = 9310"})
            Db().Exec(QString::fromLatin1(t));
        ZalogujAdministratora(*program);
        program->Params = TKvnParamList(program->StartedParams());
        finanse = FinanseApteczki(kApteczka);
    }
    void TearDown() override {
        delete okno.data();
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    template <class F> F* Otworz() {
        QPointer<F> o;
        OpenForm(o, {.ParamObject = finanse.get()});
        okno = o.data();
        if (o && o->Przych_rozch() == u"+")
            o->UstawRejestry(
                QStringLiteral("PZ;XXX=Przyjęcie\nMM+;XXX=Z apteki\nMM+;ZAP=Z apteki szpitalnej"));
        else if (o && o->Przych_rozch() == u"-")
            o->UstawRejestry(QStringLiteral("RW;XXX=Rozchód\nIR;XXX=Likwidacja"));
        return o.data();
    }

    // A new document of the window's register, to or from the unit given, saved with no lines yet.
    template <class F> static void NowyZapisany(F* o, const char* rejestr, int zakladPrzyj) {
        o->WybierzRejestr(QString::fromLatin1(rejestr));
        o->NowyDokument(false);
        o->dmDokumentyMagazynowe()
            ->ObrotyMagazynu()
            ->FieldByName(QStringLiteral("ZAKLAD_PRZYJ"))
            .SetAsInteger(zakladPrzyj);
        o->WTransakcji([o] { o->ZapiszDokument(); });
    }

    // A stored header of the store.
    int Dokument(int klucz, const char* kierunek, const char* typ, int zaklad = kApteczka,
                 int zakladPrzyj = 0, const QDate& data = QDate::currentDate()) {
        Db().Exec(
            QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, "
                           "PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) "
                           "VALUES (:k, :z, :zp, :r, :m, 'L', :pr, :t, 'XXX', :n, :d, 0, 0)"),
            {klucz, zaklad, zakladPrzyj > 0 ? QVariant(zakladPrzyj) : QVariant(), data.year(), data.month(),
             QString::fromLatin1(kierunek), QString::fromLatin1(typ),
             QString::number(klucz).rightJustified(15, u' '), QDateTime(data, QTime(10, 0))});
        return klucz;
    }
    void Stan(int klucz, int zaklad, double ilosc, const QString& seria, const QVariant& waznosc = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA, "
                           "SERIA, DATA_WAZNOSCI) VALUES (:k, :z, 9310, 9311, :i, :w, 2, :s, :d)"),
            {klucz, zaklad, ilosc, ilosc * 2, seria, waznosc});
    }
    int Ile(const QString& sql, const QVariantList& params = {}) { return Db().Select(sql, params).toInt(); }
    static KvnField& Pole(TfrmObrotyMagazynuTemplate& o, const char* pole) {
        return o.dmDokumentyMagazynowe()->ObrotyMagazynu()->FieldByName(QString::fromLatin1(pole));
    }

    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmObrotyApteczki> okno;
};

// Every right for the administrator in any letter case; a store of group "T" reads tab
// "MEDYCYNA" under unit 0; a stored "E" or no row grants nothing.
TEST_F(ObrotyMagazynuTest, RightsComeFromTheStoresGroupAndWholeLevels) {
    QString pk, akc, obr;
    for (const char* login : {"SYSDBA", "sysdba", "SysDba"}) {
        program->UserId = QString::fromLatin1(login);
        TfrmObrotyMagazynuTemplate::PrawaMagazynu(kApteczka, pk, akc, obr);
        EXPECT_EQ(pk, u"NEW");
        EXPECT_EQ(obr, u"NEW");
        EXPECT_EQ(akc, u"YES");
    }
    program->UserId = QStringLiteral("NOWAK");
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                             "VALUES (1, 'O', 0, 'MEDYCYNA', 'OBROTYMAGAZYNU', 'EDIT')"));
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                             "VALUES (1, 'O', 9300, 'ODDZIALY', 'OBROTYMAGAZYNU', 'E')"));
    TfrmObrotyMagazynuTemplate::PrawaMagazynu(kMedyczny, pk, akc, obr);
    EXPECT_EQ(obr, u"EDIT");
    EXPECT_TRUE(pk.isEmpty());
    TfrmObrotyMagazynuTemplate::PrawaMagazynu(kApteczka, pk, akc, obr);
    EXPECT_EQ(obr, u"E");
    const struct {
        const char* prawo;
        bool seek, edit, nowy;
    } poziomy[] = {{"E", false, false, false},
                   {"", false, false, false},
                   {"EDIT", true, true, false},
                   {"NEW", true, true, true},
                   {"SEEK", true, false, false}};
    for (const auto& p : poziomy) {
        const QString prawo = QString::fromLatin1(p.prawo);
        EXPECT_EQ(PrawoMagazynuSiega(prawo, QStringLiteral("SEEK")), p.seek) << p.prawo;
        EXPECT_EQ(PrawoMagazynuSiega(prawo, QStringLiteral("EDIT")), p.edit) << p.prawo;
        EXPECT_EQ(PrawoMagazynuSiega(prawo, QStringLiteral("NEW")), p.nowy) << p.prawo;
    }
}

// The original of a correction is refused when it was corrected, taken into an MM+ or made
// automatically; the header keeps the original it had.
TEST_F(ObrotyMagazynuTest, ACorrectionsOriginalIsCheckedBeforeItIsTaken) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Dokument(9401, "+", "PZ");
    Dokument(9402, "+", "PZ");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET KOREKTA = 'T', ORYGKLUCZ = 9401 WHERE KLUCZ = 9402"));
    Dokument(9403, "-", "MM-", kApteka, kApteczka);
    Dokument(9404, "+", "MM+");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET DOKUMENT_MM = 9403 WHERE KLUCZ = 9404"));
    Dokument(9405, "+", "PZ");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET DO_FAKTURY = 77 WHERE KLUCZ = 9405"));
    Dokument(9406, "+", "PZ");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET FIRMA = 9320 WHERE KLUCZ = 9406"));
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9402,
                                QDate::currentDate().month(), QDate::currentDate().year());
    TdmDokumentyMagazynowe wiersze;
    const struct {
        int klucz;
        const char* blad;
    } przypadki[] = {{9401, "Wybrany dokument był już korygowany"},
                     {9403, "Z wybranego dokumentu utworzono MM+"},
                     {9405, "Wybrany dokument powstał automatycznie"}};
    for (const auto& p : przypadki) {
        wiersze.ObrotyMagazynuOtworz(p.klucz);
        EXPECT_EQ(Blad([&] { o->WybranoOryginal(*wiersze.ObrotyMagazynu()); }), QString::fromUtf8(p.blad));
        EXPECT_EQ(o->dmDokumentyMagazynowe()
                      ->ObrotyMagazynu()
                      ->FieldByName(QStringLiteral("ORYGKLUCZ"))
                      .AsInteger(),
                  9401);
    }
    wiersze.ObrotyMagazynuOtworz(9406);
    o->WybranoOryginal(*wiersze.ObrotyMagazynu());
    const KvnDataSet& h = *o->dmDokumentyMagazynowe()->ObrotyMagazynu();
    EXPECT_EQ(h.FieldByName(QStringLiteral("ORYGKLUCZ")).AsInteger(), 9406);
    EXPECT_EQ(h.FieldByName(QStringLiteral("FIRMA")).AsInteger(), kFirma);
}

// The checks of a header's save, and the question of an invoice number the same firm used in the
// year; another firm or year is not asked about.
TEST_F(ObrotyMagazynuTest, SavingAReceiptChecksItsParties) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    KvnInteractionScope interakcja;
    const QDate dzis = QDate::currentDate();
    Dokument(9410, "+", "PZ");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET FIRMA = 9320, FAKTURA = 'FV/1' WHERE KLUCZ = 9410"));
    Dokument(9411, "+", "PZ", kApteczka, 0, dzis.addYears(-1));
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET FIRMA = 9321, FAKTURA = 'FV/2' WHERE KLUCZ = 9411"));
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->NowyDokument(false);
    EXPECT_EQ(Blad([&] { o->TestyZapisuDokumentu(); }), u"Brak danych sprzedawcy");
    KvnDataSet& h = *o->dmDokumentyMagazynowe()->ObrotyMagazynu();
    h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(kFirma);
    h.FieldByName(QStringLiteral("FAKTURA")).SetAsString(QStringLiteral("FV/1"));
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(o->TestyZapisuDokumentu(), EKvnAbort);
    ASSERT_EQ(interakcja.Script().Questions().size(), 1);
    EXPECT_TRUE(interakcja.Script().Questions().first().contains(
        QStringLiteral("Istnieje już podany numer faktury dla firmy w bieżącym roku")));
    for (const auto& [firma, faktura] : {std::pair{kFirma2, "FV/1"}, std::pair{kFirma2, "FV/2"}}) {
        h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(firma);
        h.FieldByName(QStringLiteral("FAKTURA")).SetAsString(QString::fromLatin1(faktura));
        o->TestyZapisuDokumentu();
    }
    EXPECT_EQ(interakcja.Script().Questions().size(), 1);
    o->WTransakcji([o] { o->ZapiszDokument(); });
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE FIRMA = 9321 AND FAKTURA = 'FV/2'")),
        2);
}

// A receipt line's batch: the same series reuses the store's record, an edited series of a picked
// batch makes a new one, another product's bar code is refused and a typed code is kept on a
// product without one.
TEST_F(ObrotyMagazynuTest, ReceiptLinesFindOrMakeTheirBatch) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Stan(9501, kApteczka, 0, QStringLiteral("S1"));
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->NowyDokument(false);
    KvnDataSet& h = *o->dmDokumentyMagazynowe()->ObrotyMagazynu();
    h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(kFirma);
    o->WTransakcji([o] { o->ZapiszDokument(); });
    const auto linia = [&](const QString& seria, const QString& kod, bool zMenu) {
        o->WybranoProdukt(kProdukt, kMaterial, QStringLiteral("Ketonal"));
        if (zMenu)
            o->WybierzSerie(9501);
        o->edSeria->setText(seria);
        o->edKodKreskowy->setText(kod);
        o->dmDokumentyMagazynowe()->PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC")).SetAsFloat(5);
        o->dmDokumentyMagazynowe()->PozycjaObrotu()->FieldByName(QStringLiteral("WARTOSC")).SetAsFloat(10);
        o->TestyZapisuPozycji();
        o->WTransakcji([o] { o->ZapiszPozycje(); });
        return o->dmDokumentyMagazynowe()
            ->PozycjaObrotu()
            ->FieldByName(QStringLiteral("WMAGAZYNIE"))
            .AsInteger();
    };
    EXPECT_EQ(linia(QStringLiteral("S1"), {}, false), 9501);
    // The product's batches of the store, for the batch menu.
    ASSERT_EQ(o->SerieIKody().size(), 1u);
    EXPECT_EQ(o->SerieIKody().front().Seria, u"S1");
    const int nowa = linia(QStringLiteral("S2"), {}, true);
    EXPECT_NE(nowa, 9501);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT SERIA FROM WMagazynie WHERE KLUCZ = :k"), {nowa}).toString(),
              u"S2");
    const int stanow = Ile(QStringLiteral("SELECT COUNT(*) FROM WMagazynie"));
    EXPECT_EQ(Blad([&] { linia(QStringLiteral("S3"), QStringLiteral("5900000000001"), false); }),
              u"Podany kod kreskowy dotyczy innego produktu");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM WMagazynie")), stanow);
    EXPECT_EQ(
        o->dmDokumentyMagazynowe()->PozycjaObrotu()->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(),
        0);
    o->dmDokumentyMagazynowe()->PozycjaObrotuAnuluj();
    linia(QStringLiteral("S4"), QStringLiteral("5900000000099"), false);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT KOD_KRESKOWY FROM Produkty WHERE KLUCZ = 9310")).toString(),
              u"5900000000099");
}

// The transfer import keeps the source numbers and names the source; a transfer without lines
// imports nothing, and a second workstation importing the same transfer is refused.
TEST_F(ObrotyMagazynuTest, TheTransferImportTakesAnIssueTransferOnce) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Stan(9601, kApteka, 0, QStringLiteral("A1"));
    Dokument(9602, "-", "MM-", kApteka, kApteczka);
    for (const auto& [klucz, pozycja, ilosc] : {std::tuple{9611, 3, 4.0}, std::tuple{9612, 7, 2.0}})
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                      "WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (:k, 9602, :p, '-', 9311, "
                      "9601, :i, :w, 0, 0)"),
                  {klucz, pozycja, ilosc, ilosc * 2});
    Dokument(9603, "-", "MM-", kApteka, kApteczka);
    NowyZapisany(o, "MM+;XXX", kApteka);
    const int biezacy = o->BiezacyDokumentObrotu();
    bool znaleziono = true;
    o->WTransakcji([&] { znaleziono = o->ImportMM(9603); });
    EXPECT_FALSE(znaleziono);
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"), {biezacy}),
              0);

    // Another workstation holds the transfer while it takes it, and commits a moment later.
    FbTransaction drugie(Db().Connection());
    drugie.Start();
    FbStatement blokada(Db().Connection(),
                        QStringLiteral("SELECT KLUCZ FROM ObrotyMagazynu WHERE KLUCZ = 9602 WITH LOCK"));
    blokada.Execute(&drugie);
    ASSERT_TRUE(blokada.Fetch());
    blokada.Close();
    FbStatement pobranie(Db().Connection(),
                         QStringLiteral("UPDATE ObrotyMagazynu SET DOKUMENT_MM = 9602 WHERE KLUCZ = 9603"));
    pobranie.Execute(&drugie);
    std::thread zatwierdz([&drugie] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        drugie.Commit();
    });
    const QString blad = Blad([&] { o->WTransakcji([&] { o->ImportMM(9602); }); });
    zatwierdz.join();
    EXPECT_EQ(blad, u"Z wybranego dokumentu utworzono MM+");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"), {biezacy}),
              0);

    // Once the other's receipt is gone, this one takes it.
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET DOKUMENT_MM = NULL WHERE KLUCZ = 9603"));
    o->WTransakcji([&] { znaleziono = o->ImportMM(9602); });
    EXPECT_TRUE(znaleziono);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT DOKUMENT_MM FROM ObrotyMagazynu WHERE KLUCZ = :k"), {biezacy})
            .toInt(),
        9602);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LIST(POZYCJA, ',') FROM (SELECT POZYCJA FROM PozycjaObrotu WHERE "
                                   "OBROTYMAGAZYNU = :o ORDER BY POZYCJA)"),
                    {biezacy})
            .toString(),
        u"3,7");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ZAKLAD = 9300 AND SERIA = 'A1'")), 1);
}

// Each imported line takes the ward's record its search finds, else a new one; lines of one batch
// (product and series, or bar code without a series) share the record the first of them made, and
// each line gets its product's package size from its record.
TEST_F(ObrotyMagazynuTest, TheTransferImportMakesOneRecordPerBatch) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Stan(9950, kApteczka, 0, QStringLiteral("A"));
    const struct {
        int pozycja;
        const char* seria;
        const char* kod;
        double ilosc;
    } zrodlo[] = {{1, "A", "", 4},  {2, "B", "", 5},  {3, "B", "", 2},  {4, "C", "", 3},
                  {5, "", "K1", 1}, {6, "", "K2", 6}, {7, "", "K1", 2}, {8, "B", "K9", 1}};
    Dokument(9902, "-", "MM-", kApteka, kApteczka);
    int klucz = 9910;
    for (const auto& z : zrodlo) {
        ++klucz;
        Stan(klucz, kApteka, 0, QString::fromLatin1(z.seria));
        if (*z.kod)
            Db().Exec(QStringLiteral("UPDATE WMagazynie SET KOD_KRESKOWY = :kod WHERE KLUCZ = :k"),
                      {QString::fromLatin1(z.kod), klucz});
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                      "WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (:k, 9902, :p, '-', 9311, "
                      ":w, :i, :v, 0, 0)"),
                  {klucz + 100, z.pozycja, klucz, z.ilosc, z.ilosc * 2});
    }
    o->WybierzRejestr(QStringLiteral("MM+;XXX"));
    o->NowyDokument(false);
    Pole(*o, "ZAKLAD_PRZYJ").SetAsInteger(kApteka);
    o->WTransakcji([o] { o->ZapiszDokument(); });
    const int biezacy = o->BiezacyDokumentObrotu();
    bool znaleziono = false;
    o->WTransakcji([&] { znaleziono = o->ImportMM(9902); });
    ASSERT_TRUE(znaleziono);
    // Each line's record: the ward's own one by its key, the new ones by the order they came in.
    QStringList rekordy;
    QMap<int, QString> nowe;
    FbStatement s(
        Db().Connection(),
        QStringLiteral("SELECT P.WMAGAZYNIE, P.ILOSCOPAK, P.ILOSC, W.ZAKLAD FROM PozycjaObrotu P JOIN "
                       "WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE WHERE P.OBROTYMAGAZYNU = ? ORDER BY "
                       "P.POZYCJA"));
    s.SetParam(0, biezacy);
    s.Execute();
    while (s.Fetch()) {
        const int stan = s.Value(0).toInt();
        EXPECT_EQ(s.Value(3).toInt(), kApteczka);
        EXPECT_DOUBLE_EQ(s.Value(1).toDouble(), s.Value(2).toDouble() / 10) << stan;
        if (stan == 9950)
            rekordy << QStringLiteral("A");
        else {
            if (!nowe.contains(stan))
                nowe.insert(stan, QStringLiteral("n%1").arg(nowe.size() + 1));
            rekordy << nowe.value(stan);
        }
    }
    EXPECT_EQ(rekordy.join(u' '), u"A n1 n1 n2 n3 n4 n3 n1");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ZAKLAD = :z"), {kApteczka}), 5);
    const struct {
        const char* warunek;
        double ilosc;
    } stany[] = {{"SERIA = 'A'", 4},
                 {"SERIA = 'B'", 8},
                 {"SERIA = 'C'", 3},
                 {"SERIA IS NULL AND KOD_KRESKOWY = 'K1'", 3},
                 {"SERIA IS NULL AND KOD_KRESKOWY = 'K2'", 6}};
    for (const auto& st : stany)
        EXPECT_DOUBLE_EQ(Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE ZAKLAD = :z AND ") +
                                         QString::fromLatin1(st.warunek),
                                     {kApteczka})
                             .toDouble(),
                         st.ilosc)
            << st.warunek;
}

// The write-off takes every record expired by the document's day, that day too, after the last
// line; stock of 0.00001 or less is left.
TEST_F(ObrotyMagazynuTest, TheWriteOffTakesStockExpiredByTheDocumentsDay) {
    auto* o = Otworz<TfrmRozchodyApteczki>();
    ASSERT_TRUE(o);
    const QDate dzis = QDate::currentDate();
    Stan(9701, kApteczka, 3, QStringLiteral("P1"), QDateTime(dzis, QTime(0, 0)));
    Stan(9702, kApteczka, 0.00001, QStringLiteral("P2"), QDateTime(dzis.addDays(-3), QTime(0, 0)));
    Stan(9703, kApteczka, 4, QStringLiteral("P3"), QDateTime(dzis.addDays(1), QTime(0, 0)));
    Stan(9704, kApteczka, 2, QStringLiteral("P4"), QDateTime(dzis.addDays(-30), QTime(0, 0)));
    for (int k : {9701, 9702, 9703, 9704})
        Db().AddOpeningBatch(k);
    NowyZapisany(o, "IR;XXX", kInny);
    o->WTransakcji([o] { o->ZdjeciePrzeterminowanych(); });
    const int biezacy = o->BiezacyDokumentObrotu();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LIST(WMAGAZYNIE, ',') FROM (SELECT WMAGAZYNIE FROM PozycjaObrotu "
                                   "WHERE OBROTYMAGAZYNU = :o ORDER BY POZYCJA)"),
                    {biezacy})
            .toString(),
        u"9704,9701");
    EXPECT_EQ(Ile(QStringLiteral(
                  "SELECT COUNT(*) FROM WMagazynie WHERE KLUCZ IN (9701, 9704) AND ILOSC > 0.00001")),
              0);
    EXPECT_EQ(Blad([&] { o->WTransakcji([o] { o->ZdjeciePrzeterminowanych(); }); }),
              u"Brak przeterminowanych stanów");
}

// Deleting a receipt whose batch was issued is refused before anything changes; an empty one
// goes after its question.
TEST_F(ObrotyMagazynuTest, AReceiptWhoseBatchWasIssuedIsNotDeleted) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    KvnInteractionScope interakcja;
    Stan(9801, kApteczka, 5, QStringLiteral("D1"));
    Dokument(9802, "+", "PZ");
    Db().Exec(QStringLiteral(
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
        "WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI) VALUES (9803, 9802, "
        "1, '+', 9311, 9801, 5, 10, 0, 0, 2)"));
    const QDate dzis = QDate::currentDate();
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9802, dzis.month(), dzis.year());
    interakcja.Script().AnswerNext(true);
    const QString blad = Blad([&] { o->TestyUsunieciaDokumentu(); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Występują rozchody z bieżącej partii przychodu\n\rdla : ")))
        << blad.toStdString();
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = 9802")), 1);
    Dokument(9804, "+", "PZ");
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9804, dzis.month(), dzis.year());
    interakcja.Script().AnswerNext(true);
    o->TestyUsunieciaDokumentu();
    EXPECT_EQ(interakcja.Script().Questions().last(), u"Czy usunąć dokument ?");
    o->WTransakcji([o] { o->UsunDokument(); });
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE KLUCZ = 9804")), 0);
}

// What the header checks read of stored documents: an invoice made from a line, the first line
// whose batch has given something, corrections and transfers made from a document.
TEST_F(ObrotyMagazynuTest, TheHeaderChecksReadTheDocumentsLinks) {
    TdmDokumentyMagazynowe dm;
    Stan(9821, kApteczka, 5, QStringLiteral("H1"));
    Dokument(9822, "-", "WZ");
    Dokument(9823, "+", "PZ");
    const auto linia = [this](int klucz, int dokument, int pozycja, const QVariant& zdjeto) {
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                           "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI) "
                           "VALUES (:k, :d, :p, '+', 9311, 9821, 5, 10, 0, 0, :z)"),
            {klucz, dokument, pozycja, zdjeto});
    };
    linia(9824, 9822, 1, {});
    linia(9825, 9823, 1, 0);
    linia(9826, 9823, 2, 1);
    linia(9827, 9823, 3, 2);
    EXPECT_FALSE(dm.DokumentZafakturowany(9822));
    Db().Exec(QStringLiteral(
        "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, POZYCJAOBROTU) VALUES (9828, 1, 9824)"));
    const auto usun = qScopeGuard(
        [this] { Db().Exec(QStringLiteral("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = 9828")); });
    EXPECT_TRUE(dm.DokumentZafakturowany(9822));
    EXPECT_FALSE(dm.DokumentZafakturowany(9823));
    // By line number, a batch with nothing given (0 or empty) skipped.
    EXPECT_EQ(dm.PierwszaWydanaPartia(9823), 9826);
    EXPECT_EQ(dm.PierwszaWydanaPartia(9822), 0);

    EXPECT_FALSE(dm.DokumentKorygowany(9823));
    EXPECT_FALSE(dm.DokumentPrzyjetyMM(9823));
    Dokument(9829, "+", "PZ");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET ORYGKLUCZ = 9823 WHERE KLUCZ = 9829"));
    EXPECT_TRUE(dm.DokumentKorygowany(9823));
    EXPECT_FALSE(dm.DokumentPrzyjetyMM(9823));
    Db().Exec(
        QStringLiteral("UPDATE ObrotyMagazynu SET ORYGKLUCZ = NULL, DOKUMENT_MM = 9823 WHERE KLUCZ = 9829"));
    EXPECT_FALSE(dm.DokumentKorygowany(9823));
    EXPECT_TRUE(dm.DokumentPrzyjetyMM(9823));
    // A transfer is free for its own receipt only.
    EXPECT_TRUE(dm.ZrodloMMWolne(9823, 9829));
    EXPECT_FALSE(dm.ZrodloMMWolne(9823, 9830));
    const auto zrodlo = dm.ZrodloDokumentu(9829);
    ASSERT_TRUE(zrodlo);
    EXPECT_EQ(zrodlo->Dokument_mm, 9823);
    EXPECT_EQ(zrodlo->Do_faktury, 0);
    EXPECT_FALSE(dm.ZrodloDokumentu(9899));
    EXPECT_FALSE(dm.DaneOryginalu(9899));
}

// The hospital pharmacy is the default source of "MM+;ZAP" only while it is the one active unit
// of group "T" served here.
TEST_F(ObrotyMagazynuTest, TheHospitalPharmacyIsTheDefaultSourceWhenItIsTheOnlyOne) {
    const auto zrodlo = [this] {
        auto* o = Otworz<TfrmPrzychodyApteczki>();
        o->WybierzRejestr(QStringLiteral("MM+;ZAP"));
        o->actOMNowy->Execute();
        const int zaklad = o->dmDokumentyMagazynowe()
                               ->ObrotyMagazynu()
                               ->FieldByName(QStringLiteral("ZAKLAD_PRZYJ"))
                               .AsInteger();
        delete okno.data();
        return zaklad;
    };
    EXPECT_EQ(zrodlo(), kApteka);
    Db().Exec(QStringLiteral("UPDATE Zaklady SET MODULOBSLUGI = 'T', AKTYWNY = 'T' WHERE KLUCZ = 9303"));
    EXPECT_EQ(zrodlo(), 0);
    Db().Exec(QStringLiteral("UPDATE Zaklady SET MODULOBSLUGI = NULL, AKTYWNY = NULL WHERE KLUCZ = 9303"));
}

// The issue document prints each line with the receipt batches it was taken from.
TEST_F(ObrotyMagazynuTest, TheIssuePrintoutListsEachLinesBatches) {
    InstallBuiltInTexts(*program);
    auto* o = Otworz<TfrmRozchodyApteczki>();
    ASSERT_TRUE(o);
    Stan(9901, kApteczka, 6, QStringLiteral("W1"));
    Db().AddOpeningBatch(9901);
    NowyZapisany(o, "RW;XXX", kInny);
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 6 WHERE KLUCZ = 9901"));
    o->dmDokumentyMagazynowe()->PozycjaObrotuAppend(0, true);
    KvnDataSet& p = *o->dmDokumentyMagazynowe()->PozycjaObrotu();
    p.FieldByName(QStringLiteral("MATERIAL")).SetAsInteger(kMaterial);
    p.FieldByName(QStringLiteral("WMAGAZYNIE")).SetAsInteger(9901);
    p.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(2);
    o->WTransakcji([o] { o->ZapiszPozycje(); });
    ASSERT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"),
                  {o->BiezacyDokumentObrotu()}),
              1);
    o->actOMDrukuj->Execute();
    TprnDokumentyMagazynoweApteczne* druk = o->prnDokumenty();
    ASSERT_TRUE(druk);
    QTemporaryDir katalog;
    ASSERT_TRUE(druk->FindReport(QStringLiteral("DKR")));
    druk->ChangeReport();
    const QString plik = katalog.filePath(QStringLiteral("DKR.pdf"));
    RptPdfExport pdf;
    pdf.FileName = plik;
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    KvnInteractionScope interakcja;
    druk->ExportTo(pdf);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'|').toStdString();
    const QString tekst = KvnPdfText::Read(plik, true);
    for (const char* s : {"Dokument rozchodu magazynowego", "Ketonal", "W1", "4,00 zł", "Ostatnia strona"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s << "\n" << tekst.toStdString();
    // The batch line: the opening receipt's document with the quantity taken from it.
    bool partia = false;
    for (const QString& l : tekst.split(u'\n'))
        partia = partia || (l.contains(QStringLiteral("2,00")) && l.contains(QStringLiteral("zł")) &&
                            !l.contains(QStringLiteral("Ketonal")));
    EXPECT_TRUE(partia) << tekst.toStdString();
}

// The transfer mode lists the sending unit's accepted MM- to this store not taken yet; typing a
// number's beginning moves to the first listed one in any letter case and is red without one.
TEST_F(ObrotyMagazynuTest, TheSeekFindsNumbersAndTheTransfersNotTaken) {
    const QDate dzis = QDate::currentDate();
    for (int k : {9951, 9952, 9953, 9954})
        Dokument(k, "-", "MM-", kApteka, kApteczka);
    Dokument(9955, "+", "MM+");
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET DOKUMENT_MM = 9952 WHERE KLUCZ = 9955"));
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET NR_DOKUM = '         APT/7a' WHERE KLUCZ = 9953"));
    Db().Exec(QStringLiteral("DELETE FROM DokumentyKsiegowe WHERE ORYGINAL BETWEEN 9951 AND 9954"));
    for (const auto& [dokument, oryginal, zatwierdzil] :
         {std::tuple{9961, 9951, 1}, std::tuple{9962, 9952, 1}, std::tuple{9963, 9953, 1},
          std::tuple{9964, 9954, 0}})
        Db().Exec(
            QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM, ORYGINAL, "
                           "ZATWIERDZIL) VALUES (:k, :r, :m, 'E', :n, :o, :z)"),
            {dokument, dzis.year(), dzis.month(), QString::number(dokument), oryginal,
             zatwierdzil > 0 ? QVariant(zatwierdzil) : QVariant()});
    TdmDokumentyMagazynowe dm;
    dm.Magazyn = kApteczka;
    dm.TypMaterialu = QStringLiteral("L");
    QPointer<TskDokumentyMagazynowe> sk;
    OpenForm(sk, {.Args = {QString(), QString::number(dzis.year()), QString::number(dzis.month()), QString(),
                           false, 0, kApteka, false},
                  .ParamObject = &dm});
    ASSERT_TRUE(sk);
    const auto zwolnij = qScopeGuard([&sk] { delete sk.data(); });
    sk->OpenData(false);
    QStringList klucze;
    KvnDataSet& w = *dm.WykazDokumentowMagazynu();
    for (w.First(); !w.Eof(); w.Next())
        klucze << w.FieldByName(QStringLiteral("KLUCZ")).AsString();
    klucze.sort();
    EXPECT_EQ(klucze.join(u','), u"9951,9953") << "taken 9952, not accepted 9954";
    EXPECT_TRUE(sk->SzukajNumeru(QStringLiteral("apt/7")));
    EXPECT_EQ(w.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 9953);
    EXPECT_NE(sk->Numer->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(sk->SzukajNumeru(QStringLiteral("XYZ")));
    EXPECT_EQ(sk->Numer->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(w.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 9953) << "the row stays";
}

// The receipts' file import opens the import window on the store object and reads the document
// again; the sellers open the pharmacy's firm window, for a new firm and for the chosen one.
TEST_F(ObrotyMagazynuTest, TheReceiptsOpenTheFileImportAndThePharmacysFirmWindow) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->NowyDokument(false);
    Pole(*o, "FIRMA").SetAsInteger(kFirma);
    o->WTransakcji([o] { o->ZapiszDokument(); });
    const int dokument = o->BiezacyDokumentObrotu();
    ASSERT_GT(dokument, 0);
    const QDate dzis = QDate::currentDate();
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), dokument, dzis.month(),
                                dzis.year());
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(o->actImportDokumentow->isVisible());
    EXPECT_EQ(o->actImportDokumentow->text(), u"Import dokumentu z pliku");
    KvnModalScope modal;
    QObject* magazyn = nullptr;
    modal.Next([&](QWidget& okno) {
        if (auto* import = qobject_cast<TimpDokumentyMagazynu*>(&okno))
            magazyn = import->ParamObject();
        return false;
    });
    QStringList firmy;
    for (int i = 0; i < 2; ++i)
        modal.Next([&](QWidget& okno) {
            if (qobject_cast<pharmacy::TfrmFirmy*>(&okno))
                firmy << okno.windowTitle();
            return false;
        });
    // The fixture's store has no period to reserve, so the action's handler runs directly.
    ASSERT_TRUE(o->actImportDokumentow->OnExecute);
    o->actImportDokumentow->OnExecute(o->actImportDokumentow);
    EXPECT_EQ(magazyn, static_cast<QObject*>(o->objMagazynu()));
    EXPECT_EQ(o->BiezacyDokumentObrotu(), dokument) << "the document stays open";
    EXPECT_EQ(Pole(*o, "KLUCZ").AsInteger(), dokument);
    o->NowyKontrahent();
    EXPECT_EQ(Pole(*o, "FIRMA").AsInteger(), kFirma) << "a cancelled new firm changes nothing";
    o->EdycjaKontrahenta();
    EXPECT_EQ(modal.Runs(), 3);
    EXPECT_EQ(firmy.size(), 2);
}

// A PZ with a chemotherapy drug is to be reported; once reported its history opens, and an
// erroneous confirmation or a withdrawal makes it to be reported again. The NFZ submenu is for
// PZ only.
TEST_F(ObrotyMagazynuTest, TheNfzReportFollowsTheDocumentsReportingState) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Db().Exec(QStringLiteral("UPDATE Produkty SET CHEMIOTERAPIA = 'T' WHERE KLUCZ = 9310"));
    const auto przywroc = qScopeGuard(
        [this] { Db().Exec(QStringLiteral("UPDATE Produkty SET CHEMIOTERAPIA = NULL WHERE KLUCZ = 9310")); });
    Stan(9901, kApteczka, 5, QStringLiteral("C1"));
    Dokument(9902, "+", "PZ");
    Dokument(9904, "+", "MM+");
    for (const auto& [klucz, dok] : {std::pair{9903, 9902}, std::pair{9905, 9904}})
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                           "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (:k, :o, "
                           "1, '+', 9311, 9901, 5, 10, 0, 0)"),
            {klucz, dok});
    const QDate dzis = QDate::currentDate();
    const struct {
        const char* nfz; // KOM_NFZ, POTW_NFZ, POPRAWNOSC_NFZ, USUNIECIE_NFZ
        bool doWyslania, wyslano;
        const char* opis;
    } przypadki[] = {
        {"0;0;;", true, false, "Do wysłania do NFZ"},
        {"1;0;;", false, true, "Wysłano do NFZ"},
        {"1;1;T;", false, true, "Wysłano do NFZ - potwierdzenie poprawne"},
        {"1;1;N;", true, true, "Wysłano do NFZ - potwierdzenie błędne"},
        {"2;0;;T", true, true, "Wysłano do NFZ (wycofano z NFZ)"},
    };
    for (const auto& p : przypadki) {
        const QStringList v = QString::fromLatin1(p.nfz).split(u';');
        Db().Exec(
            QStringLiteral("UPDATE ObrotyMagazynu SET KOM_NFZ = :k, POTW_NFZ = :p, POPRAWNOSC_NFZ = :pp, "
                           "USUNIECIE_NFZ = :u WHERE KLUCZ = 9902"),
            {v[0].toInt(), v[1].toInt(), v[2].isEmpty() ? QVariant() : QVariant(v[2]),
             v[3].isEmpty() ? QVariant() : QVariant(v[3])});
        o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9902, dzis.month(),
                                    dzis.year());
        o->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o->edOpisDoNFZ->text(), QString::fromUtf8(p.opis)) << p.nfz;
        EXPECT_EQ(o->actNFZWyslij->isEnabled(), p.doWyslania) << p.nfz;
        EXPECT_EQ(o->actNFZKomunikat->isEnabled(), p.wyslano) << p.nfz;
        EXPECT_TRUE(o->mnNFZ->menuAction()->isVisible());
    }
    KvnModalScope modal;
    int historia = 0;
    modal.Next([&](QWidget& okno) {
        historia += qobject_cast<TdlgHistoriaFakturyNFZ*>(&okno) != nullptr;
        return false;
    });
    o->actNFZKomunikat->Execute();
    EXPECT_EQ(historia, 1);
    int raport = 0;
    modal.Next([&](QWidget& okno) {
        raport += qobject_cast<TdlgChemoterapiaDoNFZ*>(&okno) != nullptr;
        return false;
    });
    o->actNFZWyslij->Execute();
    EXPECT_EQ(raport, 1);
    EXPECT_EQ(o->BiezacyDokumentObrotu(), 9902);
    // A transfer has no NFZ report.
    o->WybierzRejestr(QStringLiteral("MM+;XXX"));
    o->OtworzDokumentMagazynowy(QStringLiteral("MM+"), QStringLiteral("XXX"), 9904, dzis.month(),
                                dzis.year());
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o->mnNFZ->menuAction()->isVisible());
    EXPECT_FALSE(o->actNFZWyslij->isEnabled());
}

// The pack the verification read last becomes the line's product, found by its key or by its
// code, with its batch and expiry; without one read the user is told.
TEST_F(ObrotyMagazynuTest, TheLastVerifiedPackBecomesTheLinesProduct) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    const auto przywroc = qScopeGuard([] {
        OstatniProdukt = 0;
        OstatniKodKreskowy.clear();
        OstatniaSeria.clear();
        OstatniaWaznosc = QDate();
    });
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->NowyDokument(false);
    Pole(*o, "FIRMA").SetAsInteger(kFirma);
    o->WTransakcji([o] { o->ZapiszDokument(); });
    OstatniProdukt = 0;
    OstatniKodKreskowy.clear();
    EXPECT_EQ(Blad([&] { o->OstatnioWeryfikowanyProdukt(false); }), u"Brak danych o weryfikowanym produkcie");
    EXPECT_TRUE(o->mnOstatniProdukt->isVisible());
    EXPECT_TRUE(o->mnOstatniProduktGrupy->isVisible());
    const QDate waznosc(2029, 5, 31);
    for (const auto& [produkt, kod, oczekiwany] :
         {std::tuple{0, "5900000000001", kObcy}, std::tuple{kProdukt, "", kProdukt}}) {
        OstatniProdukt = produkt;
        OstatniKodKreskowy = QString::fromLatin1(kod);
        OstatniaSeria = QStringLiteral("NV%1").arg(oczekiwany);
        OstatniaWaznosc = waznosc;
        o->OstatnioWeryfikowanyProdukt(false);
        EXPECT_EQ(o->WybranyProduktPozycji(), oczekiwany);
        EXPECT_EQ(o->WybranyMaterialPozycji(), kMaterial);
        EXPECT_EQ(o->edSeria->text(), QStringLiteral("NV%1").arg(oczekiwany));
        EXPECT_EQ(o->edWaznosc->date(), waznosc);
        o->dmDokumentyMagazynowe()->PozycjaObrotuAnuluj();
    }
    // A code no product has: the formulary card makes it, here cancelled, and nothing is chosen.
    OstatniProdukt = 0;
    OstatniKodKreskowy = QStringLiteral("5909999999999");
    KvnModalScope modal;
    QStringList argumenty;
    for (int i = 0; i < 3; ++i)
        modal.Next([&](QWidget& okno) {
            if (auto* karta = qobject_cast<TfrmProduktyFarmakologiczne*>(&okno);
                karta && argumenty.isEmpty()) {
                const TKontekstKartyProduktu& k = karta->Kontekst<TKontekstKartyProduktu>();
                argumenty << QString::number(k.Tryb) << k.TypKodu << k.Kod;
            }
            return false;
        });
    o->OstatnioWeryfikowanyProdukt(false);
    EXPECT_EQ(argumenty,
              (QStringList{QStringLiteral("1"), QStringLiteral("EAN"), QStringLiteral("5909999999999")}));
    EXPECT_NE(o->dmDokumentyMagazynowe()->PozycjaObrotu()->State(), KvnDataSetState::Insert);
}

// A new document is written by its save only: a cancel leaves no row and uses no number, a save
// refused for its number keeps what was typed, and a save rolled back after the header was
// written starts the document again as it was, still unnumbered.
TEST_F(ObrotyMagazynuTest, ANewDocumentReachesTheDatabaseOnlyWithItsSave) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_OBROT 'Awaria zapisu'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER T_TEST_OBROT FOR OBROTYMAGAZYNU BEFORE UPDATE AS BEGIN IF "
                             "(NEW.OPIS = 'AWARIA') THEN EXCEPTION E_TEST_OBROT; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_OBROT"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_OBROT"));
    });
    const auto naglowki = [this] {
        return Ile(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE ZAKLAD = 9300"));
    };
    KvnDataSet& h = *o->dmDokumentyMagazynowe()->ObrotyMagazynu();
    const auto numer = [o] { return Pole(*o, "NR_DOKUM").AsString().trimmed().toInt(); };
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->NowyDokument(false);
    Pole(*o, "FIRMA").SetAsInteger(kFirma);
    o->ZapiszDokumentWTransakcji();
    const int pierwszy = numer();
    ASSERT_GT(pierwszy, 0);
    EXPECT_EQ(o->BiezacyDokumentObrotu(), Pole(*o, "KLUCZ").AsInteger());
    EXPECT_EQ(h.State(), KvnDataSetState::Browse);

    o->NowyDokument(false);
    EXPECT_EQ(h.State(), KvnDataSetState::Insert);
    EXPECT_EQ(Pole(*o, "ODBIERAJACY").AsInteger(), 1);
    EXPECT_EQ(o->BiezacyDokumentObrotu(), 0);
    EXPECT_EQ(naglowki(), 1);
    o->actOMAnuluj->Execute();
    EXPECT_FALSE(MaWiersz(h));
    EXPECT_EQ(o->BiezacyDokumentObrotu(), 0);
    EXPECT_EQ(naglowki(), 1);

    o->NowyDokument(false);
    Pole(*o, "FIRMA").SetAsInteger(kFirma2);
    Pole(*o, "NR_DOKUM").SetAsString(QString::number(pierwszy));
    EXPECT_EQ(Blad([o] { o->ZapiszDokumentWTransakcji(); }), u"Istnieje już podany numer dokumentu");
    EXPECT_EQ(h.State(), KvnDataSetState::Insert);
    EXPECT_EQ(Pole(*o, "FIRMA").AsInteger(), kFirma2);
    Pole(*o, "NR_DOKUM").Clear();
    Pole(*o, "OPIS").SetAsString(QStringLiteral("AWARIA"));
    EXPECT_THROW(o->ZapiszDokumentWTransakcji(), std::exception);
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(o->BiezacyDokumentObrotu(), 0);
    ASSERT_EQ(h.State(), KvnDataSetState::Insert) << "the document is offered again";
    EXPECT_EQ(Pole(*o, "FIRMA").AsInteger(), kFirma2);
    EXPECT_EQ(numer(), 0);
    Pole(*o, "OPIS").SetAsString(QStringLiteral("Dostawa"));
    o->ZapiszDokumentWTransakcji();
    EXPECT_EQ(numer(), pierwszy + 1) << "neither the cancel nor the rolled back save used a number";
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE KLUCZ = :k AND FIRMA = :f AND OPIS "
                           "= 'Dostawa'"),
            {o->BiezacyDokumentObrotu(), kFirma2}),
        1);

    // A correction is started as one.
    o->NowyDokument(true);
    Pole(*o, "FIRMA").SetAsInteger(kFirma);
    o->ZapiszDokumentWTransakcji();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT KOREKTA FROM ObrotyMagazynu WHERE KLUCZ = :k"),
                          {o->BiezacyDokumentObrotu()})
                  .toString(),
              u"T");
}

// The grid's patient, the invoice a line is on (it can then be neither edited nor deleted) and
// the reports of its product.
TEST_F(ObrotyMagazynuTest, TheLinesShowTheirPatientInvoiceAndReports) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9330, 'Nowak', 'Anna')"));
    Db().Exec(QStringLiteral("UPDATE Produkty SET DO_ZSMOPL = 'T' WHERE KLUCZ = 9310"));
    const auto przywroc = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Produkty SET DO_ZSMOPL = NULL WHERE KLUCZ = 9310"));
        Db().Exec(QStringLiteral("DELETE FROM SpecyfikacjaFaktury WHERE POZYCJAOBROTU IN (9343, 9344)"));
        Db().Exec(QStringLiteral("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 9345"));
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ = 9330"));
    });
    Stan(9341, kApteczka, 5, QStringLiteral("L1"));
    Dokument(9342, "+", "PZ");
    for (const auto& [klucz, pozycja, pacjent] : {std::tuple{9343, 1, 9330}, std::tuple{9344, 2, 0}})
        Db().Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                           "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC, PACJENT) VALUES "
                           "(:k, 9342, :p, '+', 9311, 9341, 1, 2, 0, 0, :pac)"),
            {klucz, pozycja, pacjent > 0 ? QVariant(pacjent) : QVariant()});
    const QDate dzis = QDate::currentDate();
    Db().Exec(
        QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, NR_DOKUM) VALUES (9345, "
                       ":r, :m, 'F', '17')"),
        {dzis.year(), dzis.month()});
    Db().Exec(QStringLiteral(
        "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, POZYCJAOBROTU) VALUES (9345, 1, 9344)"));
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9342, dzis.month(), dzis.year());
    KvnDataSet& p = *o->dmDokumentyMagazynowe()->PozycjaObrotu();
    const auto tekst = [&p](const char* pole) { return p.FieldByName(QString::fromLatin1(pole)).AsString(); };
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 9343));
    EXPECT_TRUE(tekst("OpisPacjenta").startsWith(QStringLiteral("Nowak Anna")))
        << tekst("OpisPacjenta").toStdString();
    EXPECT_TRUE(tekst("OpisFaktury").isEmpty());
    EXPECT_EQ(tekst("DoZSMOPL"), u"Sprawozdawane do ZSMOPL");
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o->GetFormState(QStringLiteral("POZYCJADOFAKTURY")));
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 9344));
    EXPECT_TRUE(tekst("OpisPacjenta").isEmpty());
    EXPECT_TRUE(tekst("OpisFaktury").startsWith(QStringLiteral("F-ra : ")))
        << tekst("OpisFaktury").toStdString();
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(o->GetFormState(QStringLiteral("POZYCJADOFAKTURY")));
    EXPECT_FALSE(o->actPOCanEdit->KvnActionActive());
    EXPECT_FALSE(o->actPOUsun->KvnActionActive());
}

// The receipts' transfer import sits under the header for MM+ registers only; the lines panel's
// "Import" opens the file import of a document without lines.
TEST_F(ObrotyMagazynuTest, TheReceiptsImportButtons) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->btnImport->text(), u"Import");
    EXPECT_EQ(o->btnImport->parentWidget(), o->cpPozycje);
    EXPECT_EQ(o->btnImportMM->text(), u"Import dokumentu z apteki (apteczki)");
    const QDate dzis = QDate::currentDate();
    for (const auto& [rejestr, widoczny] : {std::pair{"PZ;XXX", false}, std::pair{"MM+;XXX", true}}) {
        o->WybierzRejestr(QString::fromLatin1(rejestr));
        o->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(!o->btnImportMM->isHidden(), widoczny) << rejestr;
    }
    Dokument(9351, "+", "PZ");
    o->WybierzRejestr(QStringLiteral("PZ;XXX"));
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9351, dzis.month(), dzis.year());
    KvnModalScope modal;
    int importy = 0;
    modal.Next([&](QWidget& okno) {
        importy += qobject_cast<TimpDokumentyMagazynu*>(&okno) != nullptr;
        return false;
    });
    ASSERT_TRUE(o->btnImport->KvnAction() == o->actImportDokumentow);
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(o->btnImport->isEnabled());
    o->btnImport->click();
    EXPECT_EQ(importy, 1);
    // A document with lines takes no import.
    Db().Exec(
        QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) "
                       "VALUES (9352, 9300, 9310, 9311, 1, 2, 2)"));
    Db().Exec(QStringLiteral(
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
        "WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (9353, 9351, 1, '+', 9311, "
        "9352, 1, 2, 0, 0)"));
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9351, dzis.month(), dzis.year());
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o->btnImport->isEnabled());
}

// A double click on the grid opens the line's stock record; any change of the lines closes it,
// and nothing opens while something is edited.
TEST_F(ObrotyMagazynuTest, ADoubleClickedLineShowsItsStockRecord) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Stan(9361, kApteczka, 5, QStringLiteral("K1"));
    Stan(9362, kApteczka, 5, QStringLiteral("K2"));
    Dokument(9363, "+", "PZ");
    for (const auto& [klucz, pozycja, stan] : {std::tuple{9364, 1, 9361}, std::tuple{9365, 2, 9362}})
        Db().Exec(QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                                 "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES "
                                 "(:k, 9363, :p, '+', 9311, :w, 1, 2, 0, 0)"),
                  {klucz, pozycja, stan});
    const QDate dzis = QDate::currentDate();
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9363, dzis.month(), dzis.year());
    o->ActionList()->UpdateFormState(true, true);
    KvnDataSet& p = *o->dmDokumentyMagazynowe()->PozycjaObrotu();
    ASSERT_TRUE(p.Locate(QStringLiteral("KLUCZ"), 9365));
    emit o->grPozycje->doubleClicked(o->grPozycje->currentIndex());
    ASSERT_TRUE(o->frmStanyMagazynu());
    EXPECT_EQ(o->frmStanyMagazynu()->Kontekst<TKontekstStanuMagazynu>().Stan, 9362);
    EXPECT_TRUE(IsFormVisible(o->frmStanyMagazynu()));
    p.First();
    EXPECT_FALSE(o->frmStanyMagazynu() && IsFormVisible(o->frmStanyMagazynu())) << "another line closes it";
    p.Edit();
    o->ActionList()->UpdateFormState(true, true);
    emit o->grPozycje->doubleClicked(o->grPozycje->currentIndex());
    EXPECT_FALSE(o->frmStanyMagazynu() && IsFormVisible(o->frmStanyMagazynu()));
    p.Cancel();
}

// The register, year and month change only while the window shows no document.
TEST_F(ObrotyMagazynuTest, ThePeriodAndRegisterAreFixedWhileADocumentIsShown) {
    auto* o = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(o);
    Dokument(9371, "+", "PZ");
    const QDate dzis = QDate::currentDate();
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(o->cbRejestr->isEnabled());
    o->OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), 9371, dzis.month(), dzis.year());
    o->ActionList()->UpdateFormState(true, true);
    for (QWidget* c : std::initializer_list<QWidget*>{o->cbRejestr, o->cbLata, o->cbMiesiace})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    o->WyczyscDane();
    o->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(o->cbMiesiace->isEnabled());
}

// The header pop-up menu: the document's actions, the lines', the posting ones, then what only
// the window's kind of document has.
TEST_F(ObrotyMagazynuTest, ThePopupMenusListTheirKindsActions) {
    const auto menu = [](const TfrmObrotyMagazynuTemplate& o) {
        QStringList teksty;
        for (const QAction* a : o.pmNaglowek->actions())
            if (!a->isSeparator())
                teksty << a->text();
        return teksty;
    };
    auto* p = Otworz<TfrmPrzychodyApteczki>();
    ASSERT_TRUE(p);
    const QStringList przychody = menu(*p);
    EXPECT_EQ(przychody.mid(0, 3),
              (QStringList{QStringLiteral("Nowy dokument"), QStringLiteral("Korekta dokumentu"),
                           QStringLiteral("Wyszukanie dokumentu")}));
    EXPECT_LT(przychody.indexOf(QStringLiteral("Usuń pozycję obrotu")),
              przychody.indexOf(QStringLiteral("Dekretuj dokument")));
    EXPECT_EQ(przychody.mid(przychody.size() - 3),
              (QStringList{QStringLiteral("Import dokumentu z pliku"),
                           QStringLiteral("Import dokumentu z apteki (apteczki)"), QStringLiteral("NFZ")}));
    delete okno.data();
    auto* r = Otworz<TfrmRozchodyApteczki>();
    ASSERT_TRUE(r);
    const QStringList rozchody = menu(*r);
    EXPECT_EQ(rozchody.last(), u"Zdjęcie przeterminowanych stanów");
    EXPECT_FALSE(rozchody.contains(QStringLiteral("Import dokumentu MM-")));
}

} // namespace
