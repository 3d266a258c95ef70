#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/gPlikiChemii.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "pharmacy/tests/FinanseApteczki.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "reports/export/RptPdfExport.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 8700, kPerStay = 8701, kZabiegowy = 8702;
constexpr int kFerrum = 8711, kAspiryna = 8713;
constexpr int kStan = 8720;

// A ward store, a store kept per type of stay and a treatment room; two drugs, one of them in the
// ward's formulary with its stock record received in February and March and partly issued.
class OknaApteczkiTest : public SysdbaSessionTest {
protected:
    OknaApteczkiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8700, 'Oddział wewnętrzny', 'INT', "
            "'O')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, DANE) VALUES (8701, 'Oddział dzienny', 'DZI', "
            "'O', "
            "'[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DoraviziWgTypuWizyty=T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8702, 'Gabinet zabiegowy', 'ZAB', 'Z')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (8710, 'L', 'Ferrum', 'T', 'mg')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (8712, 'L', 'Acidum "
            "acetylsalicylicum', 'P', "
            "'mg')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_EWID, JM_OPAK, DAWKA, "
            "ILOSC_DAWEK, ILOSC_J_MIARY) VALUES (8711, 8710, 'Ferrum Lek', 28, 'tabl.', 'op.', 1, 1, 1)",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_EWID, JM_OPAK, DAWKA, "
            "ILOSC_DAWEK, ILOSC_J_MIARY) VALUES (8713, 8712, 'Aspiryna', 0, 'tabl.', 'op.', 1, 1, 1)",
            "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (8700, 8711, 28, 56)",
            "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (8700, 8713, 10, 20)",
            "INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (8730, 8713, 'BAZYL', 'B-ASP')",
            "INSERT INTO Bazyl_kody (TYP, BAZYL, BLOZ7, NAZWA, NAZWA_MN, POSTAC, DAWKA, OPAKOWANIE) VALUES "
            "('BAZYL', 'B-FER2', '1234567', 'Ferrum Forte', 'Ferrosi sulfas', 'tabl.', '100 mg', '30 szt.')",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, SERIA, TYPWIZYTY) "
            "VALUES "
            "(8720, 8700, 8711, 8710, 12, 24, 'FE01', 'S')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8740, 8700, 2026, 2, 'L', '+', 'PZ', 'XXX', '51', '2026-02-03')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8741, 8700, 2026, 2, 'L', '-', 'RW', 'XXX', '52', '2026-02-11')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8742, 8700, 2026, 3, 'L', '+', 'PZ', 'XXX', '53', '2026-03-02')",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (8750, 1, 8740, 8720, "
            "8710, "
            "'+', 10, 20, 0, 0, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (8751, 1, 8741, 8720, 8710, '-', 3, 6, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (8752, 1, 8742, 8720, "
            "8710, "
            "'+', 5, 10, 0, 0, 0, 0)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ZalogujAdministratora(*program);
        // The reports name the months from the built-in dictionary.
        InstallBuiltInTexts(*program);
        program->Params = TKvnParamList(program->StartedParams());
        finanse = FinanseApteczki(kOddzial);
    }
    void TearDown() override {
        ReleaseForm(stany);
        ReleaseForm(karta);
        finanse.reset();
        TfrmProduktyMagazynuTemplate::WybranyProdukt = 0;
        SysdbaSessionTest::TearDown();
    }

    TfrmStanyMagazynu& Stany(int stan) {
        OpenForm(stany, {.Args = {stan}, .ParamObject = finanse.get()});
        stany->ActionList()->UpdateFormState(true, true);
        return *stany;
    }
    TfrmProduktyFarmakologiczne& Karta() {
        OpenForm(karta, {.ParamObject = finanse.get()});
        karta->ActionList()->UpdateFormState(true, true);
        return *karta;
    }
    void Odswiez(TkvnForm& f) { f.ActionList()->UpdateFormState(true, true); }

    static QStringList Raporty(TkvnReportForm& druk) {
        QStringList typy;
        for (int i = 0; i < druk.ReportsTree->topLevelItemCount(); ++i)
            typy << druk.ReportOf(druk.ReportsTree->topLevelItem(i))->ReportType();
        return typy;
    }

    QString Pdf(TprnStanyMagazynoweApteczne& druk, const QString& kod) {
        EXPECT_TRUE(druk.FindReport(kod)) << kod.toStdString();
        druk.ChangeReport();
        const QString plik = katalog.filePath(kod + QStringLiteral(".pdf"));
        RptPdfExport pdf;
        pdf.FileName = plik;
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        KvnInteractionScope interaction;
        druk.ExportTo(pdf);
        EXPECT_TRUE(interaction.Script().Messages().isEmpty())
            << interaction.Script().Messages().join(u'|').toStdString();
        return KvnPdfText::Read(plik, true);
    }

    QTemporaryDir katalog;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmStanyMagazynu> stany;
    QPointer<TfrmProduktyFarmakologiczne> karta;
};

// --- Stock window -----------------------------------------------------------------------------------

// "Typ pobytu" shows only for a store kept per type of stay, whatever the record carries; the
// window works on the context's unit.
TEST_F(OknaApteczkiTest, TheStayTypeShowsOnlyForAStoreKeptPerStayType) {
    for (const int zaklad : {kOddzial, kPerStay}) {
        SCOPED_TRACE(zaklad);
        finanse->SetZaklad(zaklad);
        TfrmStanyMagazynu& o = Stany(kStan);
        EXPECT_EQ(o.objMagazynu()->Magazyn(), zaklad);
        EXPECT_EQ(o.TypWizyty->isVisibleTo(&o), zaklad == kPerStay);
        EXPECT_EQ(o.lTypWizyty->isVisibleTo(&o), zaklad == kPerStay);
        EXPECT_EQ(o.windowTitle(), u"Stany magazynowe produktów farmaceutycznych");
        ReleaseForm(stany);
    }
}

// The stock window prints the record's reports only, the formulary the product's.
TEST_F(OknaApteczkiTest, EachWindowOffersItsOwnReports) {
    TfrmStanyMagazynu& s = Stany(kStan);
    ASSERT_TRUE(s.actDrukuj->isVisible());
    ASSERT_TRUE(s.actDrukuj->isEnabled());
    s.actDrukuj->Execute();
    ASSERT_TRUE(s.prnStany());
    EXPECT_EQ(Raporty(*s.prnStany()), (QStringList{QStringLiteral("WDS"), QStringLiteral("SPS")}));
    EXPECT_EQ(s.prnStany()->objMagazynu(), s.objMagazynu());
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    ASSERT_TRUE(k.actDrukuj->isEnabled());
    k.actDrukuj->Execute();
    ASSERT_TRUE(k.prnStany());
    EXPECT_EQ(Raporty(*k.prnStany()), (QStringList{QStringLiteral("WDP"), QStringLiteral("SPP")}));
}

// The documents of a product are summed by month and in total; the batch report by unit.
TEST_F(OknaApteczkiTest, TheDocumentReportSumsEachMonth) {
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    k.actDrukuj->Execute();
    TprnStanyMagazynoweApteczne& druk = *k.prnStany();
    druk.OkresOd->setDate(QDate(2026, 1, 1));
    const QString tekst = Pdf(druk, QStringLiteral("WDP"));
    for (const char* s : {"Wykaz dokumentów", "Ferrum Lek", "2026 Luty", "2026 Marzec", "Razem Luty 2026",
                          "Razem Marzec 2026", "Ostatnia strona"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s << "\n" << tekst.toStdString();
    // February: 10 in for 20,00 and 3 out for 6,00; March 5 in for 10,00; in total 30,00 in.
    const auto linia = [&tekst](const QString& poczatek) {
        for (const QString& l : tekst.split(u'\n'))
            if (l.simplified().startsWith(poczatek))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(linia(QStringLiteral("Razem Luty 2026")), u"Razem Luty 2026 10 20,00 3 6,00");
    EXPECT_EQ(linia(QStringLiteral("Razem Marzec 2026")), u"Razem Marzec 2026 5 10,00 0 0,00");
    EXPECT_EQ(linia(QStringLiteral("Razem 15")), u"Razem 15 30,00 3 6,00");
    const QString partie = Pdf(druk, QStringLiteral("SPP"));
    for (const char* s : {"Stany wg partii", "Oddział wewnętrzny", "Razem Oddział wewnętrzny"})
        EXPECT_TRUE(partie.contains(QString::fromUtf8(s))) << s << "\n" << partie.toStdString();
}

// The windows read their rights in the tab of the store's unit kind, for the unit itself, and a
// stored fragment of a value grants nothing.
TEST_F(OknaApteczkiTest, TheRightsFollowTheStoresUnitKind) {
    database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, CZYUZYTKOWNIK, NAZWA) VALUES "
                                  "(8790, 'Zabiegowa', 'Anna', 'T', 'AZABIEGOWA')"));
    const auto usun = qScopeGuard([] {
        database->Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 8790"));
        database->Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = 8790"));
    });
    const auto prawo = [](const char* zakladka, int zaklad, const char* nazwa, const char* wartosc) {
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (8790, 'O', 'F', :t, :z, :p, :w)"),
            {QString::fromLatin1(zakladka), zaklad, QString::fromLatin1(nazwa),
             QString::fromLatin1(wartosc)});
    };
    prawo("ZABIEGI", kZabiegowy, "STANYMAGAZYNU", "EDIT");
    prawo("MEDYCYNA", 0, "STANYMAGAZYNU", "NEW");
    prawo("ZABIEGI", kZabiegowy, "RECEPTARIUSZ", "NE");
    program->UserKey = 8790;
    program->UserId = QStringLiteral("AZABIEGOWA");
    finanse->SetZaklad(kZabiegowy);
    ASSERT_EQ(program->OrgUnitGroup, u"Z");
    TfrmStanyMagazynu& s = Stany(0);
    EXPECT_EQ(s.ActionList()->Params.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA")),
              u"ZABIEGI");
    EXPECT_TRUE(s.GetUserState(QStringLiteral("EDIT")));
    EXPECT_FALSE(s.GetUserState(QStringLiteral("NEW"))) << "the medical tab's right does not count";
    // The formulary's stored value is a fragment of a level: it grants nothing, not even a look.
    try {
        Karta();
        ADD_FAILURE() << "the formulary opened without a right";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Brak uprawnień"))) << e.Message().toStdString();
    }
}

// --- Product card ------------------------------------------------------------------------------------

// The minimum typed in packages is stored in record units; without a package size the edit is not
// offered.
TEST_F(OknaApteczkiTest, TheMinimumInPackagesIsStoredInRecordUnits) {
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    ASSERT_TRUE(k.gbReceptariusz->isVisibleTo(&k)) << "in the ward's formulary";
    ASSERT_TRUE(k.cbReceptariusz->isChecked());
    ASSERT_TRUE(k.MinOpk->isVisibleTo(&k));
    EXPECT_DOUBLE_EQ(k.MinOpk->AsFloat(), 1) << "28 tablets are one package";
    k.MinOpk->setText(QStringLiteral("2"));
    emit k.MinOpk->textEdited(QStringLiteral("2"));
    emit k.MinOpk->editingFinished();
    Odswiez(k);
    ASSERT_TRUE(k.actZapisz->isEnabled());
    k.actZapisz->Execute();
    EXPECT_DOUBLE_EQ(
        Db().Select(QStringLiteral(
                        "SELECT MINIMUM FROM Zaklady_produktow WHERE ZAKLAD = 8700 AND PRODUKT = 8711"))
            .toDouble(),
        56);
    k.OtworzProdukt(kAspiryna);
    Odswiez(k);
    EXPECT_TRUE(k.gbReceptariusz->isVisibleTo(&k));
    EXPECT_FALSE(k.MinOpk->isVisibleTo(&k));
    database->Exec(
        QStringLiteral("UPDATE Zaklady_produktow SET MINIMUM = 28 WHERE ZAKLAD = 8700 AND PRODUKT = 8711"));
}

// A modal new-product call with a bar code fills the bar code only; with a drug-database code it
// adds the code and describes the product from the database; "Anuluj" ends the call.
TEST_F(OknaApteczkiTest, ANewProductCallTakesItsCode) {
    const struct {
        const char* typ;
        const char* kod;
        const char* kreskowy;
        const char* nazwaGrupy;
        int kody;
    } przypadki[] = {
        {"EAN", "5900000000017", "5900000000017", "", 0},
        {"BAZYL", "B-FER2", "", "Ferrum Forte", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        KvnModalScope modal;
        bool sprawdzone = false;
        modal.Next([&](QWidget& okno) {
            auto& k = dynamic_cast<TfrmProduktyFarmakologiczne&>(okno);
            KvnDataSet& produkt = *k.dmProdukty()->Produkty();
            EXPECT_EQ(produkt.State(), KvnDataSetState::Insert);
            EXPECT_EQ(produkt.FieldByName(QStringLiteral("KOD_KRESKOWY")).AsString().trimmed(),
                      QString::fromLatin1(p.kreskowy));
            EXPECT_EQ(k.dmProdukty()->Indeks()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
                      QString::fromLatin1(p.nazwaGrupy));
            KvnDataSet& kody = *k.dmProdukty()->KodyProduktow();
            int liczba = 0;
            if (kody.Active())
                for (kody.First(); !kody.Eof(); kody.Next())
                    ++liczba;
            EXPECT_EQ(liczba, p.kody);
            if (p.kody > 0) {
                EXPECT_EQ(produkt.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).AsString().trimmed(),
                          u"Ferrum Forte");
                EXPECT_EQ(kody.FieldByName(QStringLiteral("KOD")).AsString().trimmed(), u"B-FER2");
            }
            EXPECT_EQ(k.actKoniec->text(), u"Pobierz");
            Odswiez(k);
            // A new product takes one code; the code of the call is that one.
            EXPECT_EQ(k.GetFormState(QStringLiteral("POBRANIEKODU")), p.kody == 0);
            k.actAnuluj->Execute();
            sprawdzone = true;
            return k.ModalResult() == mrOK;
        });
        const bool ok = OpenForm(karta, {.Args = {1, QString::fromLatin1(p.typ), QString::fromLatin1(p.kod)},
                                         .ParamObject = finanse.get(),
                                         .Modal = true});
        EXPECT_TRUE(sprawdzone);
        EXPECT_FALSE(ok);
        ASSERT_TRUE(karta);
        EXPECT_EQ(karta->ModalResult(), mrCancel) << "the inserted product was given up";
        ReleaseForm(karta);
    }
}

// A code another product holds is refused for the new one; a second code of a type for an
// existing product too; cancelling an existing product's edit keeps the window.
TEST_F(OknaApteczkiTest, CodesAreRefusedWhereTheyWouldRepeat) {
    KvnModalScope modal;
    modal.Next([](QWidget&) { return false; });
    try {
        OpenForm(karta, {.Args = {1, QStringLiteral("BAZYL"), QStringLiteral("B-ASP")},
                         .ParamObject = finanse.get(),
                         .Modal = true});
        ADD_FAILURE() << "the code of another product was taken";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Pobrany kod jest już wykorzystany dla innego produktu");
    }
    ReleaseForm(karta);
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kAspiryna);
    Odswiez(k);
    TdmBazyLekow baza;
    baza.WykazLekowOtworz(QStringLiteral("BAZYL"), QStringLiteral("B-FER2"));
    ASSERT_TRUE(MaWiersz(baza.WykazLekow()));
    try {
        k.PobierzKodZBazyLekow(*baza.WykazLekow());
        ADD_FAILURE() << "a second code of the type was added";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Produkt posiada już kod wybranego typu");
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM Kody_produktow WHERE PRODUKT = 8713")).toInt(),
              1);
    k.dmProdukty()->Produkty()->Edit();
    Odswiez(k);
    k.actAnuluj->Execute();
    EXPECT_EQ(k.ModalResult(), mrNone) << "the window stays";
    EXPECT_TRUE(k.isVisible() || k.IsOpen());
}

// "&Nowy" and "&Szukaj" carry their variants; the description is edited only with a product
// shown; the product look-up docked in the card, even hidden, is not opened again.
TEST_F(OknaApteczkiTest, TheCardsButtonsOfferTheVariantsAndItsDescriptionIsEditedWithAProduct) {
    TfrmProduktyFarmakologiczne& k = Karta();
    const auto menu = [](TKvnBitBtn* b) {
        QList<QAction*> akcje;
        if (b && b->PopupMenu())
            akcje = b->PopupMenu()->actions();
        return akcje;
    };
    EXPECT_EQ(menu(k.btnNowy),
              (QList<QAction*>{k.actNowy, k.actNowyBiezacejGrupy, k.actNowyDlaWybranejGrupy}));
    EXPECT_EQ(menu(k.btnSzukaj), (QList<QAction*>{k.actSzukaj, k.actSzukajDlaRodzaju}));
    TKvnDBEdit* nazwa = nullptr;
    TKvnDBEdit* jednostka = nullptr;
    for (TKvnDBEdit* e : k.findChildren<TKvnDBEdit*>()) {
        if (e->DataField() == u"NAZWA_HANDLOWA")
            nazwa = e;
        if (e->DataField() == u"OpisJM")
            jednostka = e;
    }
    ASSERT_TRUE(nazwa && jednostka);
    EXPECT_TRUE(nazwa->ReadOnly()) << "no product shown";
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    EXPECT_FALSE(nazwa->ReadOnly());
    EXPECT_TRUE(jednostka->ReadOnly()) << "a described field stays read-only";
    EXPECT_TRUE(k.btnNowy->isEnabled());
    EXPECT_TRUE(k.btnSzukaj->isEnabled());

    k.actSzukaj->Execute();
    Odswiez(k);
    TkvnSeekForm* szukanie = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TkvnSeekForm*>(w); f && f->isVisible())
            szukanie = f;
    ASSERT_NE(szukanie, nullptr);
    // Docked in the card as the user docks it.
    szukanie->ActionList()->UpdateFormState(true, true);
    szukanie->actDokowanie->Execute();
    Odswiez(k);
    EXPECT_FALSE(k.actSzukaj->isEnabled());
    EXPECT_FALSE(k.btnSzukaj->isEnabled());
    EXPECT_FALSE(k.actSzukajDlaRodzaju->isEnabled()) << "the look-up is shown";
    szukanie->hide();
    Odswiez(k);
    EXPECT_TRUE(k.GetFormState(QStringLiteral("ISDOCKEDFORM")));
    EXPECT_FALSE(k.actSzukaj->isEnabled()) << "the docked look-up is there to be shown again";
    EXPECT_TRUE(k.actSzukajDlaRodzaju->isEnabled());
}

// A package chosen in the real Pharmindex look-up becomes the shown product's "PHI" code, the
// product is described from it where it says nothing and takes the package's payment level; a
// second package is refused.
TEST_F(OknaApteczkiTest, APackageChosenInThePharmindexLookUpBecomesTheProductsCode) {
    for (const char* s : {"DELETE FROM Kody_produktow WHERE PRODUKT = 8713 AND TYP = 'PHI'",
                          "DELETE FROM PHI_DrugForms WHERE PACKAGEID IN (98100, 98101)",
                          "DELETE FROM PHI_Drugs WHERE DRUGID = 981"})
        database->Exec(QString::fromLatin1(s));
    database->Exec(
        "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, STATUS) VALUES (981, 'Polopiryna', 'active')");
    for (const auto& [pakiet, opakowanie] : {std::pair{98100, "20 szt."}, std::pair{98101, "60 szt."}})
        database->Exec("INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, "
                       "DRUGFULLNAME, DRUGDOSAGE, DRUGFORM, DRUGPACKAGE, ISREIMBURSED, ISNARCPSYCH, STATUS) "
                       "VALUES (:p, 981, 1, :s, 'Polopiryna', 'Polopiryna S', '300 mg', 'tabl.', :o, 0, 0, "
                       "'active')",
                       {pakiet, pakiet - 98099, QString::fromLatin1(opakowanie)});
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kAspiryna);
    Odswiez(k);
    const auto wybierz = [&](int pakiet) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& f = dynamic_cast<TskPharmindex&>(okno);
            EXPECT_EQ(f.windowTitle(), u"Wybór produktu z bazy Pharmindex");
            f.Nazwa->setText(QStringLiteral("polopir"));
            int klawisz = Qt::Key_Return;
            f.Nazwa->OnKeyDown(f.Nazwa, klawisz, Qt::NoModifier);
            KvnDataSet& wykaz = *f.dmPharmindex()->WykazLekow();
            EXPECT_TRUE(wykaz.Locate(QStringLiteral("PACKAGEID"), pakiet)) << pakiet;
            f.KvnTestForm();
            f.actPobierz->trigger();
            return f.ModalResult() == mrOK;
        });
        ASSERT_TRUE(k.actPharmindex->isEnabled());
        k.actPharmindex->trigger();
        EXPECT_TRUE(modal.AllUsed());
    };
    KvnInteractionScope interakcja;
    wybierz(98100);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT KOD FROM Kody_produktow WHERE PRODUKT = 8713 AND TYP = 'PHI'"))
            .toString()
            .trimmed(),
        u"98100")
        << "the code is kept at once";
    KvnDataSet& p = *k.dmProdukty()->Produkty();
    EXPECT_EQ(Tekst(p, "NAZWA_HANDLOWA"), u"Aspiryna") << "a name of its own stays";
    EXPECT_EQ(Tekst(p, "POSTAC"), u"tabl.");
    EXPECT_EQ(Tekst(p, "ODPLATNOSC"), u"100") << "a package without reimbursement is at full price";
    // The description waits for "Zapisz"; the code does not.
    Odswiez(k);
    EXPECT_TRUE(k.GetFormState(QStringLiteral("EDIT")));
    k.actAnuluj->Execute();
    Odswiez(k);
    wybierz(98101);
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Produkt posiada już kod wybranego typu")});
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT COUNT(*) FROM Kody_produktow WHERE PRODUKT = 8713 AND TYP = 'PHI'"))
                  .toInt(),
              1);
    database->Exec("UPDATE Produkty SET POSTAC = NULL, ODPLATNOSC = NULL WHERE KLUCZ = 8713");
    database->Exec("DELETE FROM Kody_produktow WHERE PRODUKT = 8713 AND TYP = 'PHI'");
}

// A stock record saved on another workstation after the questions stops the delete inside its
// transaction: the product stays.
TEST_F(OknaApteczkiTest, AStockRecordSavedMeanwhileStopsTheDelete) {
    database->Exec(
        QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (8714, 'L', 'Nowy', 'P', "
                       "'mg')"));
    database->Exec(
        QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (8715, 8714, "
                       "'Nowy lek')"));
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(8715);
    Odswiez(k);
    ASSERT_TRUE(k.actUsun->isEnabled());
    const auto przed = k.actUsun->BeforeTransaction;
    k.actUsun->BeforeTransaction = [&przed](QObject* s) {
        przed(s);
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) "
                           "VALUES (8725, 8702, 8715, 8714, 1, 1)"));
    };
    KvnInteractionScope interakcja;
    interakcja.Script().AnswerNext(true);
    try {
        k.actUsun->Execute();
        ADD_FAILURE() << "the product went with a stock record";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Istnieją stany magazynowe produktu");
    }
    EXPECT_EQ(interakcja.Script().Questions(), QStringList{QStringLiteral("Czy usunąć produkt z systemu ?")});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM Produkty WHERE KLUCZ = 8715")).toInt(), 1);
    database->Exec(QStringLiteral("DELETE FROM WMagazynie WHERE KLUCZ = 8725"));
    // Without the record the delete goes through.
    k.actUsun->BeforeTransaction = przed;
    interakcja.Script().AnswerNext(true);
    k.actUsun->Execute();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM Produkty WHERE KLUCZ = 8715")).toInt(), 0);
    EXPECT_FALSE(MaWiersz(k.dmProdukty()->Produkty()));
}

// The check box puts the product into the unit's formulary and takes it out after asking; "No"
// changes nothing.
TEST_F(OknaApteczkiTest, TheCheckBoxJoinsAndLeavesTheFormulary) {
    const auto wiersze = [this] {
        return Db()
            .Select(QStringLiteral("SELECT COUNT(*) FROM Zaklady_produktow WHERE ZAKLAD = 8700 AND "
                                   "PRODUKT = 8713"))
            .toInt();
    };
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kAspiryna);
    Odswiez(k);
    ASSERT_TRUE(k.cbReceptariusz->isChecked());
    ASSERT_TRUE(k.cbReceptariusz->isEnabled());
    KvnInteractionScope interakcja;
    for (const bool tak : {false, true}) {
        interakcja.Script().AnswerNext(tak);
        k.cbReceptariusz->click();
        EXPECT_EQ(wiersze(), tak ? 0 : 1);
        EXPECT_EQ(k.cbReceptariusz->isChecked(), !tak);
        EXPECT_EQ(k.gbReceptariusz->isVisibleTo(&k), !tak);
    }
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList(2, QStringLiteral("Czy usunąć produkt z receptariusza ?")));
    k.cbReceptariusz->click();
    EXPECT_EQ(wiersze(), 1) << "joined again without a question";
    EXPECT_TRUE(k.gbReceptariusz->isVisibleTo(&k));
    EXPECT_EQ(interakcja.Script().Questions().size(), 2);
    database->Exec(
        QStringLiteral("UPDATE Zaklady_produktow SET MINIMUM = 10, PARTIA = 20 WHERE ZAKLAD = 8700 AND "
                       "PRODUKT = 8713"));
}

// A product's code goes only after the question: a refusal keeps it, a yes deletes it in the
// database; with no code left there is nothing to delete.
TEST_F(OknaApteczkiTest, ACodeIsDeletedOnlyAfterTheQuestion) {
    const auto kody = [this] {
        return Db().Select(QStringLiteral("SELECT COUNT(*) FROM Kody_produktow WHERE KLUCZ = 8730")).toInt();
    };
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kAspiryna);
    Odswiez(k);
    ASSERT_TRUE(k.actKodUsun->isEnabled());
    KvnInteractionScope interakcja;
    interakcja.Script().AnswerNext(false);
    k.actKodUsun->trigger();
    EXPECT_EQ(kody(), 1) << "the refusal keeps the code";
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy usunąć kod z opisu produktu ?")});
    interakcja.Script().AnswerNext(true);
    k.actKodUsun->trigger();
    EXPECT_EQ(kody(), 0);
    EXPECT_EQ(interakcja.Script().Questions().size(), 2) << "the yes was asked again";
    Odswiez(k);
    EXPECT_FALSE(k.actKodUsun->isEnabled()) << "no code is left to delete";
    database->Exec(QStringLiteral(
        "INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (8730, 8713, 'BAZYL', 'B-ASP')"));
}

// The product's own group chosen again is refused.
TEST_F(OknaApteczkiTest, TheSameGroupChosenAgainIsRefused) {
    TfrmProduktyFarmakologiczne& k = Karta();
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    KvnInteractionScope interakcja;
    interakcja.Script().AnswerNext(true);
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& sk = dynamic_cast<TskIndeks&>(okno);
        sk.Nazwa->setText(QStringLiteral("Ferrum"));
        sk.OpenData(false);
        EXPECT_TRUE(sk.DataSet()->Locate(QStringLiteral("KLUCZ"), 8710));
        sk.actPobierzExecute();
        return true;
    });
    ASSERT_TRUE(k.actZmianaRodzajuProduktu->isEnabled());
    try {
        k.actZmianaRodzajuProduktu->Execute();
        ADD_FAILURE() << "the product's own group was taken";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Wybrano aktualny rodzaj produktu");
    }
    EXPECT_EQ(interakcja.Script().Questions().size(), 1);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT MATERIAL FROM Produkty WHERE KLUCZ = 8711")).toInt(), 8710);
}

// The chemotherapy files' dialog offers OK only with both files chosen.
TEST_F(OknaApteczkiTest, TheChemotherapyImportWantsBothFiles) {
    TfrmProduktyFarmakologiczne& k = Karta();
    EXPECT_TRUE(k.actImportChemioterapii->isEnabled()) << "no product shown";
    TdlgPlikiChemii dialog;
    dialog.Install();
    EXPECT_FALSE(dialog.acnOK()->isEnabled());
    dialog.eSlownik->setText(QStringLiteral("/tmp/slownik.xml"));
    dialog.UstawStany();
    EXPECT_FALSE(dialog.acnOK()->isEnabled());
    dialog.eWykaz->setText(QStringLiteral("/tmp/wykaz.prh"));
    dialog.UstawStany();
    EXPECT_TRUE(dialog.acnOK()->isEnabled());
    k.OtworzProdukt(kFerrum);
    Odswiez(k);
    EXPECT_FALSE(k.actImportChemioterapii->isEnabled()) << "not while a product is shown";
}

} // namespace
