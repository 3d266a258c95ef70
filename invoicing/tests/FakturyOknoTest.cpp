#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "clinic/gERozliczenia.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fFaktury.h"
#include "invoicing/tests/FakturyNFZTestBed.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "nfz/contracts/sProduktyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/firebird/FbStatement.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/net/FakePortal.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The document look-up answering with the given document of its list.
KvnModal::Runner WybierzDokument(int klucz, QStringList* rejestry = nullptr) {
    return [klucz, rejestry](QWidget& w) {
        auto& f = dynamic_cast<TskDokumentyKsiegowe&>(w);
        f.Seek(false);
        auto* modul = qobject_cast<TdmDokumentyKsiegowe*>(f.ParamObject());
        if (rejestry && f.Rejestr)
            for (int i = 0; i < f.Rejestr->count(); ++i)
                *rejestry << f.Rejestr->itemText(i);
        if (!modul || !modul->WykazDokumentow()->Locate(QStringLiteral("KLUCZ"), klucz)) {
            ADD_FAILURE() << "document " << klucz << " not offered";
            return false;
        }
        f.actPobierzExecute();
        return true;
    };
}

} // namespace

// The invoicing window over invoices of May: advance invoices settled in the final invoice, the
// controls the window adds by register and NFZ contract, the NFZ line look-ups and the portal's
// payments taken into a line.
class FakturyOknoTest : public FakturyNFZTest {
protected:
    static constexpr int Firma = 8801;

    static void SetUpTestSuite() {
        FakturyNFZTest::SetUpTestSuite();
        database->Exec(
            "INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1) VALUES (:k, 'Odbiorca', 'Odbiorca sp. z o.o.')",
            {Firma});
    }

    void SetUp() override {
        FakturyNFZTest::SetUp();
        PracaWMaju();
    }
    void TearDown() override {
        delete okno.data();
        program->WPortalu = false;
        FakturyNFZTest::TearDown();
    }

    // An invoice of the register for the firm whose lines are written as given; the header's
    // totals are those of the lines.
    struct TLinia {
        double netto, vat, brutto;
        int cennik = 0, fraZal = 0, lpZal = 0;
    };
    int Faktura(int rejestr, const std::vector<TLinia>& linie) {
        const int klucz = Nowy(rejestr, [](TKvnClientDataSet& h) {
            h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("K"));
            h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(Firma);
        });
        double n = 0, v = 0, b = 0;
        int lp = 0;
        for (const TLinia& l : linie) {
            Db().Exec(
                "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, TYPVAT, NETTO, VAT, BRUTTO, CENNIK, FRA_ZAL, "
                "LP_ZAL, DO_FRY, TYPCENY, SWW) VALUES (:d, :lp, 'A', :n, :v, :b, :c, :fz, :lz, 'T', 'B', "
                "'86.10')",
                {klucz, ++lp, l.netto, l.vat, l.brutto, l.cennik,
                 l.fraZal > 0 ? QVariant(l.fraZal) : QVariant(),
                 l.lpZal > 0 ? QVariant(l.lpZal) : QVariant()});
            n += l.netto;
            v += l.vat;
            b += l.brutto;
        }
        Db().Exec(
            "UPDATE DokumentyKsiegowe SET NETTO = :n, VAT = :v, RAZEM = :b, NR_DOKUM = :nr WHERE KLUCZ = :k",
            {n, v, b, QStringLiteral("Z%1").arg(klucz), klucz});
        return klucz;
    }

    void OtworzOkno(int rejestr, int klucz) {
        if (!okno)
            OpenForm(okno);
        // The same document opened again is read anew.
        if (okno->BiezacyDokument() > 0)
            okno->WyczyscDane();
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->OtwarcieDokumentu(rejestr, Rok, 5, klucz);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        ASSERT_EQ(okno->BiezacyDokument(), klucz);
    }

    bool Aktywna(QAction* a) {
        okno->ActionList()->UpdateFormState(true, true);
        return a->isEnabled();
    }

    // The lines settling an advance, as stored: gross amounts by LP.
    QStringList Rozliczenia(int faktura) {
        QStringList wynik;
        FbStatement q(
            Db().Connection(),
            QStringLiteral("SELECT LP_ZAL, FRA_ZAL, NETTO, VAT, BRUTTO FROM SpecyfikacjaFaktury WHERE "
                           "DOKUMENT = ? AND CENNIK = -1 ORDER BY LP"));
        q.SetParam(0, faktura);
        q.Execute();
        while (q.Fetch())
            wynik << QStringLiteral("%1/%2 %3 %4 %5")
                         .arg(q.Value(0).toInt())
                         .arg(q.Value(1).toInt() > 0 ? QStringLiteral("z") : QStringLiteral("-"))
                         .arg(q.Value(2).toDouble(), 0, 'f', 2)
                         .arg(q.Value(3).toDouble(), 0, 'f', 2)
                         .arg(q.Value(4).toDouble(), 0, 'f', 2);
        q.Close();
        return wynik;
    }

    const KvnDataSet& H2() const { return *okno->dmDokumentyKsiegowe()->DokumentyKsiegowe(); }
    TKvnClientDataSet& S2() const { return *okno->dmSprzedazZakupy()->SpecyfikacjaFaktury(); }

    QPointer<TfrmFaktury> okno;
};

// What is still open on an advance line is settled, at most down to what the invoice still has:
// a fully settled line is not offered, a partly settled one gives the rest, several lines stop
// once the invoice's net, VAT and gross are all used up.
TEST_F(FakturyOknoTest, AdvancesAreSettledUpToWhatIsOpenAndWhatTheInvoiceHas) {
    const struct {
        const char* opis;
        std::vector<TLinia> zaliczka;
        // Earlier settlements of advance line 1 (gross, net, VAT negative).
        std::vector<TLinia> wczesniej;
        TLinia faktura;
        QStringList oczekiwane;
    } przypadki[] = {
        {"settled in full before",
         {{813.01, 186.99, 1000, -1}},
         {{-813.01, -186.99, -1000}},
         {2000, 460, 2460},
         {}},
        {"settled by 600 before",
         {{813.01, 186.99, 1000, -1}},
         {{-487.80, -112.20, -600}},
         {2000, 460, 2460},
         {QStringLiteral("1/z -325.21 -74.79 -400.00")}},
        {"the invoice has less than is open",
         {{813.01, 186.99, 1000, -1}},
         {},
         {243.90, 56.10, 300},
         {QStringLiteral("1/z -243.90 -56.10 -300.00")}},
        {"several lines stop when the invoice is used up",
         {{813.01, 186.99, 1000, -1}, {813.01, 186.99, 1000, -1}, {813.01, 186.99, 1000, -1}},
         {},
         {1219.51, 280.49, 1500},
         {QStringLiteral("1/z -813.01 -186.99 -1000.00"), QStringLiteral("2/z -406.50 -93.50 -500.00")}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        std::vector<TLinia> zaliczka = c.zaliczka;
        const int zal = Faktura(Zaliczkowe, zaliczka);
        for (TLinia l : c.wczesniej) {
            l.cennik = -1;
            l.fraZal = zal;
            l.lpZal = 1;
            Faktura(101, {l});
        }
        const int faktura = Faktura(101, {c.faktura});
        ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
        ASSERT_TRUE(okno->AkcZaliczki->isVisible());
        ASSERT_TRUE(Aktywna(okno->AkcZaliczki));
        okno->WyborZaliczki = [zal](QString& opis) {
            opis = QStringLiteral("ZAL/1");
            return zal;
        };
        okno->AkcZaliczki->Execute();
        EXPECT_EQ(Rozliczenia(faktura), c.oczekiwane);
        // The header lost what the settlements took.
        double brutto = c.faktura.brutto;
        for (const QString& r : c.oczekiwane)
            brutto += r.section(u' ', 3, 3).toDouble();
        EXPECT_NEAR(Db().Select("SELECT RAZEM FROM DokumentyKsiegowe WHERE KLUCZ = :k", {faktura}).toDouble(),
                    brutto, 0.005);
        if (!c.oczekiwane.isEmpty()) {
            EXPECT_EQ(
                Db().Select("SELECT OPIS FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND LP = 2", {faktura})
                    .toString(),
                QStringLiteral("Przedpłata z f-ry ZAL/1 poz. 1"));
        }
        okno->WyborZaliczki = nullptr;
        okno->WyczyscDane();
    }
}

// Without a test's choice the document look-up offers only the advance registers, and the advance
// chosen there is named in the settlement line; the action is not offered on the advance register
// itself, and a party with an open advance is warned of it while its invoice is edited.
TEST_F(FakturyOknoTest, TheAdvanceIsChosenAmongAdvanceRegistersOnly) {
    const int zal = Faktura(Zaliczkowe, {{813.01, 186.99, 1000, -1}});
    const int faktura = Faktura(101, {{2000, 460, 2460}});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    {
        KvnInteractionScope rozmowa;
        okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Edit();
        okno->OstrzezenieOZaliczkach();
        EXPECT_EQ(rozmowa.Script().Messages(),
                  QStringList{QStringLiteral("UWAGA : Kontrahent posiada nierozliczone faktury zaliczkowe")});
        okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Cancel();
    }
    KvnModalScope modal;
    QStringList rejestry;
    modal.Next(WybierzDokument(zal, &rejestry));
    okno->AkcZaliczki->Execute();
    EXPECT_TRUE(modal.AllUsed());
    for (const QString& r : rejestry)
        EXPECT_TRUE(r.contains(QStringLiteral("zaliczk"), Qt::CaseInsensitive)) << r.toStdString();
    EXPECT_EQ(Rozliczenia(faktura), QStringList{QStringLiteral("1/z -813.01 -186.99 -1000.00")});
    const QString opis =
        Db().Select("SELECT OPIS FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND LP = 2", {faktura})
            .toString();
    EXPECT_TRUE(opis.startsWith(QStringLiteral("Przedpłata z f-ry "))) << opis.toStdString();
    EXPECT_TRUE(opis.endsWith(QStringLiteral(" poz. 1"))) << opis.toStdString();
    EXPECT_GT(opis.size(), QStringLiteral("Przedpłata z f-ry  poz. 1").size()) << "the advance is named";

    // On the advance register the action is not there.
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(Zaliczkowe, zal));
    EXPECT_FALSE(okno->AkcZaliczki->isVisible());
}

// The window's pages and panels follow the register and the NFZ contract of the invoice.
TEST_F(FakturyOknoTest, PagesAndPanelsFollowTheRegisterAndTheContract) {
    TNaglowekNFZ n;
    const int nfz = FakturaNFZ(n, {TLiniaNFZ{1, 1, "1", "N", S1, "Z", 2, 50, 100, 0, 100}});
    const int zwykla = Faktura(101, {{100, 23, 123}});
    const int zal = Faktura(Zaliczkowe, {{813.01, 186.99, 1000, -1}});
    const struct {
        const char* opis;
        int rejestr, klucz;
        bool nfz, zaliczka, akcja;
    } przypadki[] = {
        {"an NFZ invoice", 101, nfz, true, false, true},
        {"a plain invoice", 101, zwykla, false, false, true},
        {"an advance invoice", Zaliczkowe, zal, false, true, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        ASSERT_NO_FATAL_FAILURE(OtworzOkno(c.rejestr, c.klucz));
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(okno->pcNaglowek->isTabVisible(okno->pcNaglowek->indexOf(okno->tsUmowaNFZ)), c.nfz);
        EXPECT_EQ(okno->pcSpecyfikacja->isTabVisible(okno->pcSpecyfikacja->indexOf(okno->tsDaneNFZ)), c.nfz);
        EXPECT_EQ(!okno->pnlZaliczka->isHidden(), c.zaliczka);
        EXPECT_EQ(okno->AkcZaliczki->isVisible(), c.akcja);
        // No export register here: the document kind, not the export kind.
        EXPECT_FALSE(okno->cTypDokum->isHidden());
        EXPECT_TRUE(okno->cKlasExport->isHidden());
        // No receipt printer on these registers.
        EXPECT_TRUE(okno->lblParagon->isHidden());
        if (c.nfz) {
            EXPECT_EQ(okno->cUmowaNFZ->Group(), QStringLiteral("2014")) << "the settlement year's contracts";
        }
    }
    // A page that goes while in front leaves the general page there.
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, nfz));
    okno->ActionList()->UpdateFormState(true, true);
    okno->pcNaglowek->setCurrentWidget(okno->tsUmowaNFZ);
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, zwykla));
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_EQ(okno->pcNaglowek->currentIndex(), 0);
}

// The contract product chosen in its look-up fills the line's product, distinguisher and text; the
// NFZ fields can be typed into only on a line made for the NFZ, and the buttons show by whether the
// field is empty.
TEST_F(FakturyOknoTest, TheContractProductLookUpFillsTheLine) {
    TNaglowekNFZ n;
    const int nfz = FakturaNFZ(n, {TLiniaNFZ{1, 1, "1", "N", S1, "Z", 2, 50, 100, 0, 100}});
    Db().Exec("UPDATE Produkty_kontraktu SET WYROZNIK = '2' WHERE KLUCZ = :k", {P(2014, 3)});
    Db().Exec("UPDATE SpecyfikacjaFaktury SET PRODUKT_UMOWY = NULL, SWIADCZENIE = NULL, AUTOMAT = 'N' WHERE "
              "DOKUMENT = :d",
              {nfz});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, nfz));
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(okno->SProduktUmowy->ReadOnly()) << "a typed line";
    EXPECT_TRUE(okno->SProduktUmowy->LeftButton()->isVisible());
    EXPECT_FALSE(okno->SProduktUmowy->RightButton()->isVisible());

    KvnModalScope modal;
    int rok = 0;
    modal.Next([&](QWidget& w) {
        auto& f = dynamic_cast<TskProduktyNFZ&>(w);
        rok = f.ArgsAsInteger(0);
        if (!f.dmProduktyUmowy()->Produkty_kontraktu()->Locate(QStringLiteral("KLUCZ"), P(2014, 3))) {
            ADD_FAILURE() << "product not offered";
            return false;
        }
        f.actPobierzExecute();
        return true;
    });
    okno->WyborProduktuNFZ();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(rok, 2014);
    EXPECT_EQ(S2().FieldByName(QStringLiteral("PRODUKT_UMOWY")).AsInteger(), P(2014, 3));
    EXPECT_EQ(S2().FieldByName(QStringLiteral("WYROZNIK_NFZ")).AsString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(S2().FieldByName(QStringLiteral("OPIS")).AsString(),
              QStringLiteral("03.4000.103.02 (w. 2): Porady specjalistyczne"));
    okno->actSpcZapisz->Execute();
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->SProduktUmowy->LeftButton()->isVisible());
    EXPECT_TRUE(okno->SProduktUmowy->RightButton()->isVisible());

    // The service: chosen, then cleared by the right button.
    modal.Next([&](QWidget& w) {
        auto& f = dynamic_cast<TskSwiadczeniaNFZ&>(w);
        f.SetModalResult(mrCancel);
        return false;
    });
    okno->WyborSwiadczeniaNFZ();
    EXPECT_TRUE(S2().FieldByName(QStringLiteral("SWIADCZENIE")).IsNull()) << "a cancel changes nothing";
    okno->SProduktUmowy->RightButton()->trigger();
    EXPECT_TRUE(S2().FieldByName(QStringLiteral("PRODUKT_UMOWY")).IsNull());
    okno->actSpcAnuluj->Execute();

    Db().Exec("UPDATE SpecyfikacjaFaktury SET AUTOMAT = 'T' WHERE DOKUMENT = :d", {nfz});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, nfz));
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->SProduktUmowy->ReadOnly()) << "a line made for the NFZ";
    EXPECT_FALSE(okno->SSwiadczenie->ReadOnly());
}

// A payment taken from the portal into a line: a line priced from another list is refused before it
// changes; a payment below what was due notes the discount; removing the e-payment clears it.
TEST_F(FakturyOknoTest, PortalPaymentsGoIntoTheLine) {
    const int faktura = Faktura(101, {{100, 23, 123}});
    Db().Exec("UPDATE SpecyfikacjaFaktury SET CENNIK = 77 WHERE DOKUMENT = :d", {faktura});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    const auto wplata = [](int cennik, int cena, double winien, double ma) {
        auto d = std::make_unique<TKvnClientDataSet>();
        ksiegi::Struktura(*d, "ERozliczenia",
                          {{"KLUCZ", KvnFieldType::Integer},
                           {"ID_CENNIK", KvnFieldType::Integer},
                           {"ID_CENA", KvnFieldType::Integer},
                           {"DZIALANIE", KvnFieldType::String, 10},
                           {"Opis", KvnFieldType::String, 120},
                           {"ILOSC", KvnFieldType::Float},
                           {"WINIEN", KvnFieldType::Float},
                           {"MA", KvnFieldType::Float}});
        d->CreateDataSet();
        d->Append();
        d->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(5501);
        d->FieldByName(QStringLiteral("ID_CENNIK")).SetAsInteger(cennik);
        d->FieldByName(QStringLiteral("ID_CENA")).SetAsInteger(cena);
        d->FieldByName(QStringLiteral("DZIALANIE")).SetAsString(QStringLiteral("CF_IND"));
        d->FieldByName(QStringLiteral("Opis")).SetAsString(QStringLiteral("Konsultacja (PayU)"));
        d->FieldByName(QStringLiteral("ILOSC")).SetAsFloat(1);
        d->FieldByName(QStringLiteral("WINIEN")).SetAsFloat(winien);
        d->FieldByName(QStringLiteral("MA")).SetAsFloat(ma);
        d->Post();
        return d;
    };
    {
        const auto w = wplata(4, 41, 150, 150);
        EXPECT_EQ(Blad([&] { okno->PobierzEPlatnosc(*w); }),
                  QStringLiteral("Niezgodność danych cennikowych"));
        EXPECT_EQ(S2().State(), KvnDataSetState::Browse) << "the line is left as it was";
        EXPECT_EQ(S2().FieldByName(QStringLiteral("CENNIK")).AsInteger(), 77);
    }
    Db().Exec("UPDATE SpecyfikacjaFaktury SET CENNIK = NULL WHERE DOKUMENT = :d", {faktura});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    {
        // A price list the register does not have: the line keeps no price list.
        const auto w = wplata(4, 41, 150, 120.5);
        okno->PobierzEPlatnosc(*w);
        EXPECT_EQ(S2().FieldByName(QStringLiteral("EROZLICZENIE")).AsInteger(), 5501);
        EXPECT_DOUBLE_EQ(S2().FieldByName(QStringLiteral("EZAPLATA")).AsFloat(), 120.5);
        EXPECT_DOUBLE_EQ(S2().FieldByName(QStringLiteral("BRUTTO")).AsFloat(), 120.5);
        EXPECT_EQ(S2().FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("Konsultacja (PayU)"));
        EXPECT_EQ(S2().FieldByName(QStringLiteral("DANE")).AsString(),
                  QStringLiteral("Rabat : ") + KvnFormat::FormatFloat(QStringLiteral("### ##0.00"), 29.5) +
                      QStringLiteral(" zł"));
        EXPECT_EQ(S2().FieldByName(QStringLiteral("CENNIK")).AsInteger(), 0);
        okno->actSpcZapisz->Execute();
    }
    // The payment as the portal left it: the line names its patient.
    Db().Exec("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (8802, 'Nowak', 'Anna') "
              "MATCHING (KLUCZ)");
    Db().Exec(
        "INSERT INTO ERozliczenia (KLUCZ, PACJENT, DZIALANIE, WINIEN, MA) VALUES (5501, 8802, 'CF_IND', 150, "
        "120.5)");
    program->WPortalu = true;
    delete okno.data();
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    EXPECT_EQ(S2().FieldByName(QStringLiteral("OpisERozliczenia")).AsString().trimmed(),
              QStringLiteral("Nowak Anna"));
    EXPECT_TRUE(okno->Portal());
    EXPECT_TRUE(okno->actEUsun->isVisible());
    EXPECT_FALSE(okno->SEZaplata->isHidden());
    okno->actEUsun->OnExecute(nullptr);
    EXPECT_TRUE(S2().FieldByName(QStringLiteral("EROZLICZENIE")).IsNull());
    EXPECT_TRUE(S2().FieldByName(QStringLiteral("EZAPLATA")).IsNull());
    EXPECT_EQ(S2().FieldByName(QStringLiteral("OpisERozliczenia")).AsString(), QString());
    okno->actSpcAnuluj->Execute();
}

// With the portal in use: "Nowa e-płatność" asks the portal for a payment request from the line
// (its price list, position, quantity and gross) and keeps it among the patient's payments;
// "Pobranie e-płatności" takes the payment the patient's dialog is left on into the line.
TEST_F(FakturyOknoTest, ThePortalMakesAndGivesPaymentsOfTheLine) {
    FakePortal portal;
    portal.Start();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString klucz = dir.filePath(QStringLiteral("klucz"));
    {
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x22').toHex());
    }
    program->IniFile.ReadFromString(portal.Ustawienia(klucz), aplmOverWrite);
    program->Variables.ReadFromString(QStringLiteral("[Telemedycyna]\r\nLogin=firma\r\nHaslo=%1\r\n")
                                          .arg(KvnSekrety::Zabezpiecz(QStringLiteral("haslo-firmy"))),
                                      aplmOverWrite);
    program->WPortalu = true;
    portal.Odpowiedz(QStringLiteral("UtworzeniePlatnosciPacjenta"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{QStringLiteral("klucz_platnosci"), QStringLiteral("9")}});
    });
    Db().Exec("DELETE FROM ERozliczenia");
    Db().Exec("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (8802, 'Nowak', 'Anna') "
              "MATCHING (KLUCZ)");
    Db().Exec("UPDATE OR INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, VAT, JM) VALUES (4141, 77, "
              "'Konsultacja', "
              "'A', 'szt') MATCHING (KLUCZ)");
    // The price list is one of the register's; its position is carried out in the store unit.
    Db().Exec("UPDATE OR INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP, TYPCENY) VALUES (77, 'Poradnia', "
              "'O', 'B') "
              "MATCHING (KLUCZ)");
    Db().Exec("DELETE FROM JednostkiWykonujace WHERE CenaSprzedazy = 4141");
    Db().Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (4141, :z)", {Magazyn});
    const int faktura = Faktura(101, {{100, 23, 123}});
    Db().Exec("UPDATE DokumentyKsiegowe SET TYPDOTYCZY = 'C', FIRMA = NULL, PACJENT = 8802 WHERE KLUCZ = :k",
              {faktura});
    Db().Exec(
        "UPDATE SpecyfikacjaFaktury SET CENNIK = 77, POZYCJACENNIKA = 4141, ILOSC = 1 WHERE DOKUMENT = :d",
        {faktura});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    // The window works for the program's patient, the invoice's.
    okno->SetPacjent(8802);
    okno->OpisDefDokksiegowego->Dane.WriteAsString(QStringLiteral("Cenniki"), QStringLiteral("77"),
                                                   QStringLiteral("T"));
    ASSERT_TRUE(Aktywna(okno->actENowe));
    KvnInteractionScope rozmowa;
    rozmowa.Script().AnswerNext(true);
    okno->actENowe->Execute();
    EXPECT_EQ(rozmowa.Script().Messages(), QStringList{QStringLiteral("Płatność utworzono")});
    const QList<FakePortal::Zadanie> zadania = portal.Zadania(QStringLiteral("UtworzeniePlatnosciPacjenta"));
    ASSERT_EQ(zadania.size(), 1);
    const QJsonObject dane = zadania.first().Obiekt.value(QStringLiteral("dane_platnosci")).toObject();
    EXPECT_EQ(dane.value(QStringLiteral("ident")).toString(), QStringLiteral("8802"));
    EXPECT_EQ(dane.value(QStringLiteral("id_cennik")).toString(), QStringLiteral("77"));
    EXPECT_EQ(dane.value(QStringLiteral("id_cena")).toString(), QStringLiteral("4141"));
    EXPECT_DOUBLE_EQ(dane.value(QStringLiteral("winien")).toDouble(), 123);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ERozliczenia WHERE KLUCZ = 9 AND PACJENT = 8802"), 1);

    // The patient paid it: the dialog, left on that payment, gives it to the line.
    Db().Exec("UPDATE ERozliczenia SET MA = 123 WHERE KLUCZ = 9");
    ASSERT_TRUE(Aktywna(okno->actEPobranie));
    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<TdlgERozliczenia&>(w);
        auto* pacjenci = qobject_cast<TdmPacjenci*>(d.ParamObject.data());
        return pacjenci && pacjenci->ERozliczenia()->Locate(QStringLiteral("KLUCZ"), 9);
    });
    okno->actEPobranie->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(S2().FieldByName(QStringLiteral("EROZLICZENIE")).AsInteger(), 9);
    EXPECT_DOUBLE_EQ(S2().FieldByName(QStringLiteral("EZAPLATA")).AsFloat(), 123);
    EXPECT_EQ(S2().FieldByName(QStringLiteral("DANE")).AsString(), QString()) << "paid in full: no discount";
    EXPECT_EQ(S2().FieldByName(QStringLiteral("CENNIK")).AsInteger(), 77);
    EXPECT_EQ(S2().FieldByName(QStringLiteral("POZYCJACENNIKA")).AsInteger(), 4141);
    EXPECT_EQ(S2().FieldByName(QStringLiteral("JM")).AsString().trimmed(), QStringLiteral("szt"));
    EXPECT_EQ(S2().FieldByName(QStringLiteral("ZAKLAD")).AsInteger(), Magazyn);
    okno->actSpcAnuluj->Execute();
}

// The header's own fields: "Sprzedano", the discount and the price kind from the price-list
// module's kinds, and the JPK marks, where B_MPV_PROWIZJA is shown as B_SPV_PROWIZJA and kept
// under its own key.
TEST_F(FakturyOknoTest, TheHeaderShowsDiscountPriceKindAndJpkMarks) {
    program->Params.SetSection(QStringLiteral("RodzajeCen"),
                               QStringList{QStringLiteral("D1;Detal;0.125"), QStringLiteral("H;Hurt;10")},
                               aplmClear);
    const int faktura = Faktura(101, {{100, 23, 123}});
    Db().Exec(
        "UPDATE DokumentyKsiegowe SET DANE = :d WHERE KLUCZ = :k",
        {QStringLiteral("[Ogolne]\r\nBonifikata=5\r\nRodzajeCen=H\r\n[VAT]\r\nKlasJPK=TP\r\n"), faktura});
    ASSERT_NO_FATAL_FAILURE(OtworzOkno(101, faktura));
    auto* ogolne = okno->pcNaglowek->widget(0);
    QStringList etykiety;
    for (const QLabel* l : ogolne->findChildren<QLabel*>())
        etykiety << l->text();
    EXPECT_TRUE(etykiety.contains(QStringLiteral("Sprzedano")));
    EXPECT_TRUE(etykiety.contains(QStringLiteral("% bonif.")));
    EXPECT_EQ(okno->cRodzajeCen->count(), 2);
    EXPECT_EQ(okno->cRodzajeCen->Value(), QStringLiteral("H"));
    EXPECT_EQ(okno->eBonifikata->text().trimmed(), QStringLiteral("5"));
    EXPECT_TRUE(okno->clKlasJPK->IsChecked(QStringLiteral("TP")));

    okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Edit();
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_FALSE(okno->clKlasJPK->ReadOnly());
    QListWidgetItem* prowizja = nullptr;
    for (int i = 0; i < okno->clKlasJPK->count(); ++i)
        if (okno->clKlasJPK->item(i)->text().contains(QStringLiteral("B_SPV_PROWIZJA")))
            prowizja = okno->clKlasJPK->item(i);
    ASSERT_NE(prowizja, nullptr);
    prowizja->setCheckState(Qt::Checked);
    EXPECT_TRUE(okno->clKlasJPK->IsChecked(QStringLiteral("B_MPV_PROWIZJA")));
    const QString jpk =
        okno->dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName(QStringLiteral("KlasJPK")).AsString();
    EXPECT_TRUE(jpk.split(u';').contains(QStringLiteral("B_MPV_PROWIZJA"))) << jpk.toStdString();
    okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Cancel();
}
