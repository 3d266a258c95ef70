#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dInwentaryzacja.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fInwentaryzacja.h"
#include "pharmacy/pDokumentInwentaryzacyjny.h"
#include "pharmacy/tests/FinanseApteczki.h"
#include "pharmacy/tests/MagazynApteczki.h"
#include "pharmacy/wPrzeksiegowanieRoznicInwent.h"
#include "platform/os/KvnClock.h"
#include "reports/export/RptPdfExport.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 8800;
constexpr int kProdukt = 8801;
constexpr int kMaterial = 8802;
constexpr int kStanA = 8810;
constexpr int kStanB = 8811;

// A ward store with one drug on two stock records received in March, counted in the window.
class OknoInwentaryzacjiTest : public SysdbaSessionTest {
protected:
    OknoInwentaryzacjiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        WyczyscSpisy(Db(), kProdukt, {kOddzial});
        Db().Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (:k, 'Oddział', 'ODD', "
                           "'O')"),
            {kOddzial});
        DodajKetonal(Db(), kProdukt, kMaterial);
        for (const auto& [stan, seria] : {std::pair{kStanA, "SERIA-A"}, {kStanB, "SERIA-B"}}) {
            DodajStanPusty(Db(), stan, kOddzial, kProdukt, kMaterial, seria);
            TdmDokumentyMagazynowe d;
            d.Magazyn = kOddzial;
            d.Rok = 2026;
            d.Miesiac = 3;
            d.Przych_rozch = QStringLiteral("+");
            d.Typ_dokum = QStringLiteral("PZ");
            d.PodTyp_dokum = QStringLiteral("XXX");
            d.TypMaterialu = QStringLiteral("L");
            TLiniaObrotu l;
            l.Obrot = d.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
            l.Przych_rozch = QStringLiteral("+");
            l.WMagazynie = stan;
            l.Material = kMaterial;
            l.Ilosc = 4;
            l.Wartosc = KvnCurrency::FromInteger(10);
            d.PozycjaObrotuZapisz(l);
        }
        ZalogujAdministratora(*program);
        InstallBuiltInTexts(*program);
        program->Params = TKvnParamList(program->StartedParams());
        finanse = FinanseApteczki(kOddzial);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    TfrmInwentaryzacja& Okno() {
        OpenForm(okno, {.ParamObject = finanse.get(), .OnNotModalOK = [this](QObject*) {
                            prosba = okno->TypDoOtwarcia() + QString::number(okno->DokDoOtwarcia());
                        }});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    void Odswiez() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    // A saved document with A counted 6 (a surplus of 2) and B as booked.
    void Policzony(TfrmInwentaryzacja& o) {
        ASSERT_TRUE(o.actNowyDokument->isEnabled());
        o.actNowyDokument->Execute();
        Odswiez();
        ASSERT_TRUE(o.actZapiszDokument->isEnabled());
        o.actZapiszDokument->Execute();
        Odswiez();
        for (const auto& [stan, spisano] : {std::pair{kStanA, 6.0}, {kStanB, 4.0}}) {
            o.WybranoStan(kMaterial, stan, true);
            o.dmInwentaryzacja()->PozycjaInwent()->FieldByName(QStringLiteral("SPISANO")).SetAsFloat(spisano);
            Odswiez();
            ASSERT_TRUE(o.actZapiszPozycje->isEnabled());
            o.actZapiszPozycje->Execute();
            Odswiez();
        }
    }

    QTemporaryDir katalog;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmInwentaryzacja> okno;
    QString prosba;
};

TEST_F(OknoInwentaryzacjiTest, AUserCountsPostsTheSurplusAndAsksForItsDocument) {
    TfrmInwentaryzacja& o = Okno();
    EXPECT_EQ(o.windowTitle(), u"Inwentaryzacja stanów magazynowych");
    EXPECT_EQ(o.objMagazynu()->Rok(), 2026);
    EXPECT_EQ(o.objMagazynu()->Miesiac(), 3);
    EXPECT_EQ(o.PrawaDoRejestru(), u"NEW") << "SYSDBA";
    EXPECT_FALSE(o.actZapiszDokument->isEnabled());
    Policzony(o);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent")), 2);
    EXPECT_TRUE(o.actPrzeksiegujRoznice->isEnabled());
    EXPECT_FALSE(o.actDokNadwyzek->isEnabled());

    PrzeksiegujRozniceInwentaryzacji(*o.dmInwentaryzacja());
    Odswiez();
    // Posted: only the surplus document is offered, the document can no longer change.
    EXPECT_TRUE(o.actDokNadwyzek->isEnabled());
    EXPECT_FALSE(o.actDokNiedoborow->isEnabled());
    for (QAction* a :
         std::initializer_list<QAction*>{o.actPrzeksiegujRoznice, o.actNowaPozycja, o.actUsunDokument,
                                         o.actUzupelnienieStanow, o.actPrzeliczenieStanow})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(o.TekstStatusu(), u"Dokument przeksięgowany");
    o.actDokNadwyzek->Execute();
    const int ip = Db().Count(QStringLiteral("SELECT KLUCZ FROM ObrotyMagazynu WHERE TYP_DOKUM = 'IP'"));
    EXPECT_EQ(prosba, QStringLiteral("+") + QString::number(ip));
    EXPECT_EQ(o.RokDoOtwarcia(), 2026);
    EXPECT_EQ(o.MiesiacDoOtwarcia(), 3);
}

TEST_F(OknoInwentaryzacjiTest, AClosedMonthIsOnlyBrowsedAndSaysSo) {
    program->SetProcessedYear(2026);
    program->SetProcessedMonth(5);
    TfrmInwentaryzacja& o = Okno();
    o.UstawOkres(2026, 3);
    Odswiez();
    EXPECT_EQ(o.TekstStatusu(), u"Zamknięty miesiąc");
    EXPECT_FALSE(o.actNowyDokument->isEnabled());
    EXPECT_TRUE(o.actWyborDokumentu->isEnabled());
    o.UstawOkres(2026, 6);
    Odswiez();
    EXPECT_EQ(o.objMagazynu()->Miesiac(), 6);
    EXPECT_EQ(o.TekstStatusu(), u"");
    EXPECT_TRUE(o.actNowyDokument->isEnabled());
}

TEST(PrawoRejestruMagazynu, WholeLevelsOnlyAndAnEmptyRightGrantsNothing) {
    const struct {
        const char* prawo;
        const char* dostepne; // SEEK EDIT NEW
    } przypadki[] = {{"", "---"},  {"SEEK", "S--"}, {"EDIT", "SE-"},    {"NEW", "SEN"},
                     {"N", "---"}, {"EE", "---"},   {"EDIT;NEW", "---"}};
    for (const auto& p : przypadki) {
        const QString prawo = QString::fromLatin1(p.prawo);
        QString wynik;
        wynik += PrawoRejestruObejmuje(prawo, QStringLiteral("SEEK")) ? u'S' : u'-';
        wynik += PrawoRejestruObejmuje(prawo, QStringLiteral("EDIT")) ? u'E' : u'-';
        wynik += PrawoRejestruObejmuje(prawo, QStringLiteral("NEW")) ? u'N' : u'-';
        EXPECT_EQ(wynik.toStdString(), p.dostepne) << p.prawo;
    }
}

TEST_F(OknoInwentaryzacjiTest, TheDocumentPrintsAllLinesOrOnlyTheDifferences) {
    TfrmInwentaryzacja& o = Okno();
    Policzony(o);
    QPointer<TprnDokumentInwentaryzacyjny> druk;
    OpenForm(druk, {.Args = {QStringLiteral("APT")}, .ParamObject = o.dmInwentaryzacja()});
    ASSERT_TRUE(druk);
    const auto pdf = [&](bool tylkoRoznice) {
        druk->TylkoRoznice->setChecked(tylkoRoznice);
        EXPECT_TRUE(druk->FindReport(QStringLiteral("APT")));
        druk->ChangeReport();
        const QString plik =
            katalog.filePath(tylkoRoznice ? QStringLiteral("r.pdf") : QStringLiteral("w.pdf"));
        RptPdfExport eksport;
        eksport.FileName = plik;
        eksport.ShowDialog = false;
        eksport.OpenAfterExport = false;
        KvnInteractionScope interakcja;
        druk->ExportTo(eksport);
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'|').toStdString();
        return KvnPdfText::Read(plik, true);
    };
    const QString wszystko = pdf(false);
    EXPECT_TRUE(wszystko.contains(QStringLiteral("INWENTARYZACJA"))) << wszystko.toStdString();
    EXPECT_TRUE(wszystko.contains(QStringLiteral("SERIA-A")));
    EXPECT_TRUE(wszystko.contains(QStringLiteral("SERIA-B")));
    const QString roznice = pdf(true);
    EXPECT_TRUE(roznice.contains(QStringLiteral("SERIA-A")));
    EXPECT_FALSE(roznice.contains(QStringLiteral("SERIA-B"))) << roznice.toStdString();
    EXPECT_TRUE(roznice.contains(QStringLiteral("Tylko różnice inwentaryzacyjne")));
    ReleaseForm(druk);
}

// The printout is opened for the store's unit by its key and its name (the name a refusal of the
// printout's rights names).
TEST_F(OknoInwentaryzacjiTest, ThePrintoutIsOpenedForTheUnitByKeyAndName) {
    TfrmInwentaryzacja& o = Okno();
    Policzony(o);
    Odswiez();
    ASSERT_TRUE(o.actDrukujDokument->isEnabled());
    o.actDrukujDokument->Execute();
    TprnDokumentInwentaryzacyjny* druk = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<TprnDokumentInwentaryzacyjny*>(w))
            druk = p;
    ASSERT_TRUE(druk);
    EXPECT_EQ(druk->ZakladOrg(), kOddzial);
    EXPECT_EQ(druk->NazwaZakladuOrg(), u"Oddział");
    delete druk;
}

} // namespace
