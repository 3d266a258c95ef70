#include "admission/fProceduraWrotnii.h"
#include "admission/fProceduryWrotnii.h"
#include "admission/tests/DaneIzby.h"
#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/record/fZalacznikiRozne.h"
#include "orders/record/gDicomServer.h"
#include "orders/record/tests/AgfaStandIn.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "reports/documents/dDokumenty.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/dicom/DicomTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// The admission room's procedures over an admission-room visit of the stay object.

namespace {

constexpr int kIzba = 881;
constexpr int kInnaIzba = 882;
constexpr int kLekarz = 883;
constexpr int kPacjent = 884;
constexpr int kBadanie = 885;  // 89.00, active
constexpr int kWycofana = 886; // 99.01, inactive
const QDateTime kTeraz(QDate(2026, 3, 10), QTime(10, 0));

class ProceduryWrotniiTest : public SysdbaSessionTest {
protected:
    ProceduryWrotniiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        for (int z : {kIzba, kInnaIzba})
            DodajIzbe(d, z, QStringLiteral("Izba %1").arg(z));
        DodajLekarza(d, kLekarz);
        DodajPacjentke(d, kPacjent);
        d.Exec(QStringLiteral(
                   "INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '89.00', 'Badanie', 'B')"),
               {kBadanie});
        d.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP, AKTYWNA) VALUES (:k, '99.01', "
                              "'Stara', 'Z', 'N')"),
               {kWycofana});
        PrawoDoWizytIzby(d, kLekarz, kIzba);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        program->UserId = QStringLiteral("LEKARZ");
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        Db().Exec(QStringLiteral("DELETE FROM Pobyty"));
        obj = ObiektIzby(*module, kIzba, kLekarz);
        pobyt = 45001;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                                 "ZGL_OSOBA) VALUES (:k, :p, 'I', :d, 2026, :z, :o)"),
                  {pobyt, kPacjent, kTeraz, kIzba, kLekarz});
        obj->FDataPobytu = kTeraz;
        obj->OtwarciePobytuWrotnii(kPacjent, pobyt);
        obj->FCanEditWrotnia = true;
    }

    void TearDown() override {
        ReleaseForm(okno);
        obj.reset();
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"), QString());
        SysdbaSessionTest::TearDown();
    }

    TfrmProceduryWrotnii& Okno() {
        OpenForm(okno,
                 {.ParamObject = obj.get(), .ZakladOrg = kIzba, .NazwaZakladuOrg = QStringLiteral("Izba")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    // An entry written straight into the record: its key.
    int Wpis(int zaklad, int wizyta, const char* anulowano = nullptr) {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, "
                      "PROCEDURA, DATA, ANULOWANO) VALUES (:k, :pa, :po, :w, :z, 'B', 'B', :pr, :d, :a)"),
                  {klucz, kPacjent, pobyt, wizyta, zaklad, kBadanie, kTeraz,
                   anulowano ? QVariant(QString::fromLatin1(anulowano)) : QVariant()});
        return klucz;
    }

    QString Wpisy() {
        return Db()
            .Select(QStringLiteral("SELECT LIST(PROCEDURA || '/' || ZAKLAD || '/' || WIZYTA) FROM Historia "
                                   "WHERE POBYT = :p"),
                    {pobyt})
            .toString();
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TfrmProceduryWrotnii> okno;
    int pobyt = 0;
    static inline int m_klucze = 46000;
};

TEST_F(ProceduryWrotniiTest, AnIcd9CodeAddsAnActiveProcedureOfThisRoomsVisit) {
    TfrmProceduryWrotnii& o = Okno();
    for (const char* kod : {"99.01", "12.34"}) {
        o.eICD9->clear();
        QTest::keyClicks(o.eICD9, QString::fromLatin1(kod));
        QTest::keyClick(o.eICD9, Qt::Key_Return);
        EXPECT_EQ(interakcja.Script().Messages().value(0), QStringLiteral("Brak procedury o podanym symbolu"))
            << kod;
        interakcja.Script().Clear();
    }
    EXPECT_EQ(Wpisy(), QString());
    o.eICD9->clear();
    QTest::keyClicks(o.eICD9, QStringLiteral("89.00"));
    QTest::keyClick(o.eICD9, Qt::Key_Return);
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(Wpisy(), QStringLiteral("%1/%2/1").arg(kBadanie).arg(kIzba));
    EXPECT_FALSE(Edytowany(*o.dmHistoria()->Historia()));
}

TEST_F(ProceduryWrotniiTest, ANewEntryBringsTheFiltersBackToThisRoomsCurrentVisit) {
    TfrmProceduryWrotnii& o = Okno();
    o.rgWarunki->button(2)->click();
    o.rgRodzaj->button(5)->click();
    o.cbTylkoIzba->click();
    EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->AsInteger(), 2);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))->AsString(),
              QStringLiteral("Operacja"));
    EXPECT_FALSE(obj->FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->AsBoolean());
    o.SzukajICD9(QStringLiteral("89.00"));
    EXPECT_EQ(o.rgWarunki->checkedId(), 0);
    EXPECT_EQ(o.rgRodzaj->checkedId(), 0);
    EXPECT_TRUE(o.cbTylkoIzba->isChecked());
    EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->AsInteger(), 0);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("OpisWarunkowProcedurGabinetu"))->AsString(),
              QStringLiteral("Bieżące"));
    EXPECT_EQ(obj->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger(), 0);
    EXPECT_TRUE(obj->FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->AsBoolean());
    EXPECT_EQ(o.dmHistoria()->Historia()->RecordCount(), 1);
}

TEST_F(ProceduryWrotniiTest, OnlyThisRoomsLiveEntriesOfTheVisitChange) {
    const struct {
        const char* opis;
        int zaklad;
        int wizyta;
        const char* anulowano;
        bool zmiany; // CANEDIT, delete and the edit switch
        bool kto;    // the performer's choose button
    } cases[] = {
        {"this room, visit 1", kIzba, 1, nullptr, true, true},
        {"another admission room", kInnaIzba, 1, nullptr, false, false},
        {"another visit of the stay", kIzba, 2, nullptr, false, false},
        {"a cancelled entry", kIzba, 1, "T", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        const int klucz = Wpis(c.zaklad, c.wizyta, c.anulowano);
        TfrmProceduryWrotnii& o = Okno();
        o.rgWarunki->button(1)->click();
        o.cbTylkoIzba->setChecked(false);
        o.OtworzListe();
        KvnDataSet& h = *o.dmHistoria()->Historia();
        ASSERT_TRUE(h.Locate(QStringLiteral("KLUCZ"), klucz));
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.GetFormState(QStringLiteral("CANEDIT")), c.zmiany);
        EXPECT_EQ(o.actUsun->isEnabled(), c.zmiany);
        EXPECT_EQ(o.actCanEdit->isEnabled(), c.zmiany);
        EXPECT_EQ(o.btnOsoba->isVisibleTo(&o), c.kto);
        ReleaseForm(okno);
    }
}

TEST_F(ProceduryWrotniiTest, ThePictureNeedsPacsSettingsAndGoesOnlyToTheAgfaViewerWithItsOwnLogin) {
    QStringList wywolania;
    TfrmAgfa::NowyPrzebieg();
    TfrmAgfa::Kontekst() = [&wywolania] { return std::make_unique<KontekstAgfy>(wywolania); };
    TfrmAgfa::Krypto() = [] { return std::make_unique<KryptoAgfy>(); };
    const auto sprzatanie = qScopeGuard([] {
        TfrmAgfa::Kontekst() = nullptr;
        TfrmAgfa::Krypto() = nullptr;
        TfrmAgfa::NowyPrzebieg();
    });
    const int klucz = Wpis(kIzba, 1);
    Db().Exec(QStringLiteral("UPDATE Historia SET ETAPPACS = 'R' WHERE KLUCZ = :k"), {klucz});
    TfrmProceduryWrotnii& o = Okno();
    o.UstawieniaPACS();
    EXPECT_FALSE(o.actPACS->isVisible()) << "neither a settings file nor the unit's definitions";
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("pacs.ini"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[AGFA]\nNAZWA=Serwer Agfy\n[PIXEL]\nExpacs=http://127.0.0.1/\n");
    f.close();
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"), plik);
    program->IniFile.WriteAsString(QStringLiteral("OSOBA"), QStringLiteral("AGFA.USER"),
                                   QStringLiteral("radiolog"));
    program->IniFile.WriteAsString(QStringLiteral("OSOBA"), QStringLiteral("AGFA.PASSWORD"),
                                   QStringLiteral("cGFjcw=="));
    program->UserPassword = QStringLiteral("haslo-bazy");
    o.UstawieniaPACS();
    EXPECT_TRUE(o.actPACS->isVisible());
    const struct {
        const char* typ;
        QStringList wywolania;
    } cases[] = {
        {"AGFA",
         {QStringLiteral("Zaloguj radiolog"),
          QStringLiteral("ADD_TO_DISPLAY_LIST|%1||%2").arg(kPacjent).arg(klucz)}},
        {"agfa", {QStringLiteral("ADD_TO_DISPLAY_LIST|%1||%2").arg(kPacjent).arg(klucz)}},
        {"PIXEL", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        wywolania.clear();
        Db().Exec(QStringLiteral("UPDATE Historia SET TYPPACS = :t WHERE KLUCZ = :k"),
                  {QString::fromLatin1(c.typ), klucz});
        o.OtworzListe();
        o.ActionList()->UpdateFormState(true, true);
        if (o.actPACS->isEnabled())
            o.actPACS->Execute();
        EXPECT_EQ(wywolania, c.wywolania) << "one login, then the entry by patient and key";
        EXPECT_FALSE(wywolania.join(u' ').contains(QStringLiteral("haslo-bazy")));
    }
}

TEST_F(ProceduryWrotniiTest, AFailingDicomDialogIsToldWithItsReasonAndAttachesNothing) {
    Wpis(kIzba, 1);
    TfrmProceduryWrotnii& o = Okno();
    o.FOpisDICOM = QStringLiteral("[CR]\nNAME=Aparat RTG\nHOST=127.0.0.1\nPORT=1\n");
    // The patient has neither PESEL, nor passport, nor number: the device cannot be asked.
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = NULL, DOWOD = NULL, NUMER = NULL WHERE KLUCZ = :k"),
              {kPacjent});
    obj->dmPacjenci()->PacjenciOtworz(kPacjent);
    o.PobierzDICOM();
    EXPECT_EQ(
        interakcja.Script().Messages(),
        QStringList{QStringLiteral("Brak obsługi DICOM na tym komputerze\n\rBrak identyfikatora pacjenta")});
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE GRAFIKA > 0")), 0);
}

TEST_F(ProceduryWrotniiTest, TheRecordWindowOpensLockedWhenTheListCannotEditAndPrintsTheEntry) {
    const int klucz = Wpis(kIzba, 1);
    TfrmProceduryWrotnii& o = Okno();
    o.OtworzListe();
    ASSERT_TRUE(o.dmHistoria()->Historia()->Locate(QStringLiteral("KLUCZ"), klucz));
    for (const bool archiwum : {false, true}) {
        SCOPED_TRACE(archiwum);
        obj->FCanEditWrotnia = !archiwum;
        o.ActionList()->UpdateFormState(true, true);
        KvnModalScope modal;
        bool zmiany = !archiwum;
        modal.Next([&zmiany](QWidget& w) {
            auto& r = dynamic_cast<TfrmProceduraWrotnii&>(w);
            r.ActionList()->UpdateFormState(true, true);
            EXPECT_EQ(r.GetFormState(QStringLiteral("CANEDIT")), zmiany);
            EXPECT_EQ(r.btnOsoba->isVisibleTo(&r), zmiany);
            EXPECT_TRUE(r.actDrukuj->isEnabled());
            return true;
        });
        ASSERT_TRUE(o.actOpisProcedury->isEnabled());
        o.actOpisProcedury->Execute();
        EXPECT_TRUE(modal.AllUsed());
    }
}

} // namespace

// The same room with the documents database connected, where the images a device sends are kept.
class ProceduryWrotniiDicomTest : public ProceduryWrotniiTest {
protected:
    static void SetUpTestSuite() {
        ProceduryWrotniiTest::SetUpTestSuite();
        dokumenty = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + dokumenty->Database() +
                                     QStringLiteral("\r\n"));
    }

    static void TearDownTestSuite() {
        ProceduryWrotniiTest::TearDownTestSuite();
        dokumenty.reset();
    }

    static inline std::unique_ptr<FbTestDatabase> dokumenty;
};

TEST_F(ProceduryWrotniiDicomTest, TheImagesADeviceSentBecomeTheEntrysAttachments) {
    ASSERT_TRUE(module->Dokumenty());
    // The device is asked for the patient by PESEL.
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '85061512345' WHERE KLUCZ = :k"), {kPacjent});
    const auto bezPesel = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = NULL WHERE KLUCZ = :k"), {kPacjent});
    });
    obj->dmPacjenci()->PacjenciOtworz(kPacjent);
    const int klucz = Wpis(kIzba, 1);
    TfrmProceduryWrotnii& o = Okno();
    o.OtworzListe();
    ASSERT_TRUE(o.dmHistoria()->Historia()->Locate(QStringLiteral("KLUCZ"), klucz));
    o.FOpisDICOM = QStringLiteral("[CR]\nNAME=Aparat RTG\nHOST=127.0.0.1\nPORT=104\n");
    DicomTestBed dicom;
    const QString obraz = dicom.Instance(QStringLiteral("85061512345"), kTeraz.date());
    ASSERT_TRUE(QFile::exists(obraz));

    KvnModalScope modal;
    QStringList okna;
    // The device's dialog hands over the file it received.
    modal.Next([&](QWidget& w) {
        okna << QString::fromLatin1(w.metaObject()->className());
        EXPECT_NE(dynamic_cast<TdlgDicomServer*>(&w), nullptr);
        TdlgDicomServer::OdebraneObrazyDICOM() = obraz + u'\n';
        return true;
    });
    QString zawartosc;
    modal.Next([&](QWidget& w) {
        okna << QString::fromLatin1(w.metaObject()->className());
        auto& z = dynamic_cast<TfrmZalacznikiRozne&>(w);
        const KvnDataSet& d = *z.dmDokumenty()->Dane_dokumentu();
        zawartosc = MaWiersz(d) ? d.FieldByName(QStringLiteral("ZAWARTOSC")).AsString() : QString();
        return true;
    });
    o.PobierzDICOM();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(okna, (QStringList{QStringLiteral("TdlgDicomServer"), QStringLiteral("TfrmZalacznikiRozne")}));
    EXPECT_EQ(zawartosc.trimmed(), QStringLiteral("D")) << "the image is kept as a DICOM attachment";
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_GT(Db().Select(QStringLiteral("SELECT GRAFIKA FROM Historia WHERE KLUCZ = :k"), {klucz}).toInt(),
              0)
        << "the entry points at its attachments";
    EXPECT_FALSE(QFile::exists(obraz)) << "the received file goes once it is stored";
    EXPECT_TRUE(TdlgDicomServer::OdebraneObrazyDICOM().isEmpty()) << "a later acquisition starts empty";
}
