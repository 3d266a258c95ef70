#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fFaktury.h"
#include "invoicing/pFaktury.h"
#include "invoicing/pSprzedazZakupy.h"
#include "invoicing/tests/FakturyNFZTestBed.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QMenu>
#include <QPointer>

namespace {

using E = TdmSprzedazZakupy::TEksportNFZ;

const QString kOpis = QStringLiteral("Świadczenia za maj — żółć");

} // namespace

// The NFZ exports of the invoicing window: refusals before the user's file is touched, the two
// signed forms checked by xmlsec1 against the test authority, and the "sent" mark they leave.
class FakturyTest : public FakturyNFZTest {
protected:
    static void SetUpTestSuite() {
        FakturyNFZTest::SetUpTestSuite();
        bed = std::make_unique<SigningTestBed>();
    }
    static void TearDownTestSuite() {
        bed.reset();
        FakturyNFZTest::TearDownTestSuite();
    }

    void SetUp() override {
        FakturyNFZTest::SetUp();
        qputenv("XDG_DATA_HOME", bed->Path(QStringLiteral("pusty")).toUtf8());
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                       bed->caFile);
        OdczytajCertyfikat(SigningTestBed::Pem(bed->signer), {});
        ASSERT_TRUE(JestZapamietanyCertyfikat());
        PracaWMaju();
    }
    void TearDown() override {
        delete okno.data();
        ZapomnijCertyfikat();
        FakturyNFZTest::TearDown();
    }

    int Faktura() {
        TNaglowekNFZ n;
        n.opis = kOpis;
        return FakturaNFZ(n, {TLiniaNFZ{1, 1, "1", "N", S1, "Z", 2, 50, 100, 0, 100}});
    }

    QString Plik(const char* nazwa) const { return katalog.filePath(QString::fromLatin1(nazwa)); }

    static void Stary(const QString& plik) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }

    void OtworzOkno(int klucz) {
        OpenForm(okno);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->OtwarcieDokumentu(101, Rok, 5, klucz);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    }

    bool Aktywna(QAction* a) {
        okno->ActionList()->UpdateFormState(true, true);
        return a->isEnabled();
    }

    QString Wyslano(int klucz) {
        return Db()
            .Select("SELECT COALESCE(WYSLANO_XML, '') FROM DokumentyKsiegowe WHERE KLUCZ = :k", {klucz})
            .toString()
            .trimmed();
    }

    const KvnDataSet& H2() const { return *okno->dmDokumentyKsiegowe()->DokumentyKsiegowe(); }

    static inline std::unique_ptr<SigningTestBed> bed;
    // The test authority's certificates are valid today, not on a fixed day.
    KvnClockScope zegar{QDateTime::currentDateTime()};
    QPointer<TfrmFaktury> okno;
};

// Too old a year is refused before anything is written: the file the user chose keeps its bytes.
TEST_F(FakturyTest, OldYearsAreRefusedAndTheChosenFileIsUntouched) {
    Faktura();
    const QString plik = Plik("stary.xml");
    Stary(plik);
    const struct {
        E rodzaj;
        int rok;
        const char* blad;
    } przypadki[] = {
        {E::Ref, 2011, "Faktury z roku 2011 i wcześniejszych nie są w tej wersji systemu obsługiwane"},
        {E::Fakt, 2013, "Faktury z roku 2013 i wcześniejszych nie są obsługiwane"},
        {E::FaktPodpisana, 2013, "Faktury z roku 2013 i wcześniejszych nie są obsługiwane"},
        {E::FaktXAdES, 2012, "Faktury z roku 2013 i wcześniejszych nie są obsługiwane"},
    };
    for (const auto& c : przypadki) {
        H().Edit();
        H().FieldByName(QStringLiteral("ROK")).SetAsInteger(c.rok);
        EXPECT_EQ(Blad([&] { dm->ZapiszDoPlikuNFZ(c.rodzaj, plik); }), QString::fromUtf8(c.blad)) << c.rok;
        H().Cancel();
        EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
    }
    EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("stary.xml")});
}

// The plain signature covers the UTF-8 bytes and the file holds exactly what the signer gave
// back: Polish letters intact and xmlsec1 agrees. The XAdES form passes xmlsec1 as well.
TEST_F(FakturyTest, SignedDocumentsPassXmlsecAndKeepPolishLetters) {
    Faktura();
    const QString podpisana = Plik("podpisana.xml");
    Stary(podpisana);
    dm->ZapiszDoPlikuNFZ(E::FaktPodpisana, podpisana);
    const QByteArray bajty = Czytaj(podpisana);
    EXPECT_EQ(bajty, PodpisanyXML);
    EXPECT_TRUE(QString::fromUtf8(bajty).contains(kOpis));
    EXPECT_TRUE(bajty.contains("<ds:Signature") || bajty.contains("<Signature"));
    EXPECT_EQ(bed->Xmlsec1Verify(podpisana), 0);

    const QString xades = Plik("xades.xml");
    dm->ZapiszDoPlikuNFZ(E::FaktXAdES, xades);
    const QByteArray x = Czytaj(xades);
    EXPECT_TRUE(x.contains("SignedProperties"));
    EXPECT_EQ(bed->Xmlsec1Verify(xades), 0);

    // The plain FAKT keeps its letters too, and the REF is written.
    dm->ZapiszDoPlikuNFZ(E::Fakt, Plik("fakt.xml"));
    EXPECT_TRUE(QString::fromUtf8(Czytaj(Plik("fakt.xml"))).contains(kOpis));
    dm->ZapiszDoPlikuNFZ(E::Ref, Plik("ref.xml"));
    EXPECT_EQ(Xmllint(Plik("ref.xml")), QString());
}

TEST_F(FakturyTest, ProposedNamesReplaceSlashes) {
    EXPECT_EQ(TdmSprzedazZakupy::NazwaPlikuNFZ(E::Ref, QStringLiteral(" FV/12/2026 ")),
              QStringLiteral("REF_FV_12_2026.xml"));
    for (const E e : {E::Fakt, E::FaktPodpisana, E::FaktXAdES})
        EXPECT_EQ(TdmSprzedazZakupy::NazwaPlikuNFZ(e, QStringLiteral("7/NFZ")),
                  QStringLiteral("FRA_7_NFZ.xml"));
}

// Through the window: an export marks the invoice sent (and read-only), the withdrawal clears it,
// and a refused signature fails with the signer's reason, leaving the mark and the file as they were.
TEST_F(FakturyTest, ExportsMarkTheInvoiceSentOnlyWhenTheyWrote) {
    const int klucz = Faktura();
    OtworzOkno(klucz);
    ASSERT_EQ(okno->BiezacyDokument(), klucz);
    KvnInteractionScope rozmowa;
    QString proponowana;
    const QString plik = Plik("wybrany.xml");
    okno->WyborPlikuNFZ = [&](const QString& p) {
        proponowana = p;
        return plik;
    };
    ASSERT_TRUE(Aktywna(okno->actZapiszDoXMLFaktureNFZ));
    EXPECT_FALSE(Aktywna(okno->actWycofanieXML));
    okno->actZapiszDoXMLFaktureNFZ->Execute();
    EXPECT_EQ(proponowana, TdmSprzedazZakupy::NazwaPlikuNFZ(
                               E::Fakt, TekstJesliJest(H2(), QStringLiteral("OpisDokumentu"))));
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_EQ(Wyslano(klucz), QStringLiteral("T"));
    EXPECT_TRUE(Aktywna(okno->actWycofanieXML));

    // Again: both questions are asked, the second about the existing file.
    rozmowa.Script().AnswerNext(true);
    rozmowa.Script().AnswerNext(false);
    EXPECT_THROW(okno->actZapiszDoXMLNFZ->Execute(), EKvnAbort);
    EXPECT_EQ(rozmowa.Script().Questions(),
              (QStringList{
                  QStringLiteral("Dokument już był wyprowadzany do pliku XML\n\rCzy wyprowadzać ponownie ?"),
                  QStringLiteral("Podany plik już istnieje, czy zapisać dane na jego miejsce ?")}));

    rozmowa.Script().AnswerNext(true);
    okno->actWycofanieXML->Execute();
    EXPECT_EQ(Wyslano(klucz), QString());

    // A certificate that is no longer valid: the signature is refused.
    Stary(plik);
    zegar.Clock().SetNow(QDateTime::currentDateTime().addDays(30));
    rozmowa.Script().AnswerNext(true);
    const QString blad = Blad([&] { okno->actZapiszDoXMLFaktureNFZPodpisana->Execute(); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Podpis nie został złożony\n\r"))) << blad.toStdString();
    EXPECT_GT(blad.size(), QStringLiteral("Podpis nie został złożony\n\r").size());
    EXPECT_EQ(Wyslano(klucz), QString());
    EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
}

// The NFZ actions hang on the NFZ right and on an NFZ contract; the actions the program leaves
// without effect are there and do nothing.
TEST_F(FakturyTest, NfzActionsNeedTheRightAndAContract) {
    const int nfz = Faktura();
    OtworzOkno(nfz);
    EXPECT_TRUE(okno->PrawoNFZ());
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(okno->GetUserState(QStringLiteral("NFZFAKTURY")));
    EXPECT_TRUE(okno->mnNFZ->menuAction()->isVisible());
    EXPECT_TRUE(Aktywna(okno->actZapiszDoXMLNFZ));
    EXPECT_TRUE(Aktywna(okno->actFakturyNFZ)) << "made from the register, with or without an open document";
    Db().Exec("UPDATE DokumentyKsiegowe SET UMOWA_NFZ = NULL WHERE KLUCZ = :k", {nfz});
    okno->WyczyscDane();
    okno->OtwarcieDokumentu(101, Rok, 5, nfz);
    ASSERT_EQ(okno->BiezacyDokument(), nfz);
    for (QAction* a : {static_cast<QAction*>(okno->actZapiszDoXMLNFZ),
                       static_cast<QAction*>(okno->actZapiszDoXMLFaktureNFZ),
                       static_cast<QAction*>(okno->actZapiszDoXMLFaktureNFZPodpisana),
                       static_cast<QAction*>(okno->actZapiszDoXMLFaktureNFZPodpisanaxAdES)})
        EXPECT_FALSE(Aktywna(a)) << a->text().toStdString();

    // A user without the right: no NFZ submenu, and the user line refuses the actions too.
    delete okno.data();
    program->UserId = QStringLiteral("KASIA");
    OpenForm(okno);
    EXPECT_FALSE(okno->PrawoNFZ());
    EXPECT_FALSE(okno->mnNFZ->menuAction()->isVisible());
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->GetUserState(QStringLiteral("NFZFAKTURY")));
}

// "Umowa z firmą" needs the header's firm and no edit; a firm without a contract valid on the issue
// date is told so instead of an empty dialog.
TEST_F(FakturyTest, TheFirmsContractIsLookedUpOnTheIssueDate) {
    const int nfz = Faktura();
    OtworzOkno(nfz);
    ASSERT_GT(H2().FieldByName(QStringLiteral("FIRMA")).AsInteger(), 0);
    EXPECT_TRUE(Aktywna(okno->actUmowaZFirma));
    KvnInteractionScope rozmowa;
    okno->actUmowaZFirma->trigger();
    EXPECT_EQ(rozmowa.Script().Messages(), QStringList{QStringLiteral("Brak umowy z firmą")});
    okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Edit();
    EXPECT_FALSE(Aktywna(okno->actUmowaZFirma));
    okno->dmDokumentyKsiegowe()->DokumentyKsiegowe()->Cancel();
}

// "Drukuj fakturę" opens the invoice printout on the current invoice, once while it is open; the
// listings open on the window's register.
TEST_F(FakturyTest, ThePrintoutAndTheListingsOpenFromTheWindow) {
    const int nfz = Faktura();
    OtworzOkno(nfz);
    ASSERT_TRUE(Aktywna(okno->actDrukuj));
    okno->actDrukuj->trigger();
    QPointer<TprnFaktury> wydruk = okno->OknoWydruku();
    ASSERT_TRUE(wydruk);
    EXPECT_EQ(wydruk->KluczFaktury(), nfz);
    EXPECT_FALSE(wydruk->TrybGrupowy());
    okno->actDrukuj->trigger();
    EXPECT_EQ(okno->OknoWydruku(), wydruk.data()) << "an open printout is not opened again";
    delete wydruk.data();

    if (okno->objFinanse() && okno->Rejestr() > 0) {
        ASSERT_TRUE(Aktywna(okno->actZestawieniaSprzedazy));
        okno->actZestawieniaSprzedazy->trigger();
        TprnSprzedazZakupy* z = okno->OknoZestawien();
        ASSERT_TRUE(z);
        // A document clicked in the listing opens in the window.
        const int drugi = Faktura();
        z->FDaneDokument = drugi;
        z->FDaneDefinicja = 101;
        z->FDaneTyp = QStringLiteral("F");
        z->FDaneRok = Rok;
        z->FDaneMiesiac = 5;
        okno->DokumentZZestawienia();
        EXPECT_EQ(okno->BiezacyDokument(), drugi);
        delete z;
    } else {
        ADD_FAILURE() << "the window has no finance object or register";
    }
}

// Leaving an unbalanced invoice, by clearing or by the look-up, asks whether it may stay so; a
// refusal keeps it open. The printout closes with the invoice it
// printed.
TEST_F(FakturyTest, LeavingAnIncompleteInvoiceAsksFirst) {
    const int nfz = Faktura();
    Db().Exec("UPDATE DokumentyKsiegowe SET WINIEN = 1, MA = 0 WHERE KLUCZ = :k", {nfz});
    const QString pytanie =
        QStringLiteral("Dokument jest niekompletny lub błędnie wypełniony, czy tak ma zostać ?");
    const auto otworz = [&] {
        okno->OtwarcieDokumentu(101, Rok, 5, nfz);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->OpisDefDokksiegowego->BlokadaBledowDekretacji = true;
        ASSERT_EQ(okno->BiezacyDokument(), nfz);
    };
    OtworzOkno(nfz);
    {
        SCOPED_TRACE("clearing refused, then allowed");
        ASSERT_NO_FATAL_FAILURE(otworz());
        KvnInteractionScope rozmowa;
        rozmowa.Script().AnswerNext(false);
        EXPECT_THROW(okno->WyczyscDane(), EKvnAbort);
        EXPECT_EQ(okno->BiezacyDokument(), nfz);
        rozmowa.Script().AnswerNext(true);
        okno->WyczyscDane();
        EXPECT_EQ(okno->BiezacyDokument(), 0);
        EXPECT_EQ(rozmowa.Script().Questions(), (QStringList{pytanie, pytanie}));
    }
    {
        SCOPED_TRACE("the look-up refused");
        ASSERT_NO_FATAL_FAILURE(otworz());
        KvnInteractionScope rozmowa;
        rozmowa.Script().AnswerNext(false);
        ASSERT_TRUE(Aktywna(okno->actDokWybor));
        EXPECT_THROW(okno->actDokWybor->Execute(), EKvnAbort);
        EXPECT_FALSE(okno->skDokumentyKsiegowe);
        EXPECT_EQ(rozmowa.Script().Questions(), QStringList{pytanie});
        EXPECT_EQ(okno->BiezacyDokument(), nfz);
    }
    {
        SCOPED_TRACE("the printout closes with its invoice");
        ASSERT_NO_FATAL_FAILURE(otworz());
        okno->OpisDefDokksiegowego->BlokadaBledowDekretacji = false;
        okno->actDrukuj->trigger();
        QPointer<TprnFaktury> wydruk = okno->OknoWydruku();
        ASSERT_TRUE(wydruk);
        okno->WyczyscDane();
        EXPECT_TRUE(!wydruk || !wydruk->isVisible());
        delete wydruk.data();
    }
}

// On a sales invoice a line made for the NFZ stays editable for a user allowed to change NFZ
// invoices; an advance's settlement line keeps its price data.
TEST_F(FakturyTest, TheLineEditorFollowsTheSalesInvoicesRules) {
    const struct {
        const char* opis;
        const char* automat;
        int cennik;
        bool linia;
        bool cena;
    } przypadki[] = {
        {"a typed line", "N", 0, true, true},
        {"a line made for the NFZ", "T", 0, true, false},
        {"an advance's settlement", "N", -1, true, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const int nfz = Faktura();
        Db().Exec("UPDATE SpecyfikacjaFaktury SET AUTOMAT = :a, CENNIK = :c WHERE DOKUMENT = :d",
                  {QString::fromLatin1(c.automat), c.cennik, nfz});
        OtworzOkno(nfz);
        ASSERT_TRUE(okno->ZmianyFakturNFZ());
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(okno->actEdycjaSpecyfikacjiDostepna->KvnActionActive(), c.linia);
        EXPECT_EQ(okno->actEdycjaCennikaDostepna->KvnActionActive(), c.cena);
        delete okno.data();
    }
}

// The sales listing shows the register it was opened on: applying a register closes it.
TEST_F(FakturyTest, ApplyingARegisterClosesTheListing) {
    OtworzOkno(Faktura());
    ASSERT_TRUE(Aktywna(okno->actZestawieniaSprzedazy));
    okno->actZestawieniaSprzedazy->trigger();
    QPointer<TprnSprzedazZakupy> z = okno->OknoZestawien();
    ASSERT_TRUE(z);
    ASSERT_TRUE(z->isVisible());
    okno->PoZmianieRejestru();
    EXPECT_TRUE(!z || !z->isVisible());
    delete z.data();
}

// Acceptance waits for a receipt being printed, but no longer for a processing run.
TEST_F(FakturyTest, AcceptanceWaitsOnlyForAReceiptBeingPrinted) {
    OtworzOkno(Faktura());
    okno->ZatwierdzaniePustych = true;
    const struct {
        bool przetwarzanie;
        bool paragon;
        bool aktywna;
    } przypadki[] = {{false, false, true}, {true, false, true}, {false, true, false}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(testing::Message() << c.przetwarzanie << c.paragon);
        okno->Przetwarzanie = c.przetwarzanie;
        okno->DrukowanieParagonu = c.paragon;
        EXPECT_EQ(Aktywna(okno->actAkceptacja), c.aktywna);
    }
    okno->Przetwarzanie = false;
    okno->DrukowanieParagonu = false;
}
