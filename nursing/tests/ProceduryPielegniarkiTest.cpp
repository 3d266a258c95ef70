#include "clinic/fDoLaboratorium.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nursing/fProceduryPielegniarki.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fZalacznikiRozne.h"
#include "registers/records/dmHistoria.h"
#include "testsupport/StepError.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

constexpr int kOpatrunek = 7481; // 93.57, active
constexpr int kWycofana = 7482;  // 99.01, inactive
constexpr int kZlecenie = 7491;

// The nurse's orders and procedures over the stay object of a nurse station whose user edits the
// ward's visits, the clock at noon of 20 March 2026, the patient on the ward since the 18th, and
// the documents database connected.
class ProceduryPielegniarkiTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        dokumenty = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + dokumenty->Database() +
                                     QStringLiteral("\r\n"));
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '93.57', "
                                      "'Zmiana opatrunku', 'P')"),
                       {kOpatrunek});
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP, AKTYWNA) VALUES (:k, "
                                      "'99.01', 'Stara', 'P', 'N')"),
                       {kWycofana});
        database->Exec(QStringLiteral("CREATE TABLE TEST_ODMOWA (X INTEGER)"));
        database->Exec(QStringLiteral("CREATE EXCEPTION TEST_ODMOWA_WPISU 'Wpis odrzucony'"));
        database->Exec(QStringLiteral(
            "CREATE TRIGGER TEST_ODMOWA_WPISU FOR Historia BEFORE INSERT AS "
            "BEGIN IF (EXISTS(SELECT 1 FROM TEST_ODMOWA)) THEN EXCEPTION TEST_ODMOWA_WPISU; END"));
    }

    static void TearDownTestSuite() {
        SzpitalTest::TearDownTestSuite();
        dokumenty.reset();
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        program->UserId = QStringLiteral("PIELEGNIARKA1");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Historia", "DELETE FROM Zlecenia", "DELETE FROM Poz_lecz_dojelit",
                              "DELETE FROM TEST_ODMOWA", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        PrawoDoOddzialu();
        obj->SetState(QStringLiteral("RIRIRIVOZEDU"));
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Oddział 701"));
        dawny = NowyPobyt(Chwila(2026, 2, 1));
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
                  {Chwila(2026, 2, 5), dawny});
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        obj->ZamknijWszystko();
        Otworz(pobyt);
        obj->FCanEditOddzial = obj->FCanEditDaneOddzialu = true;
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmProceduryPielegniarki& Okno() {
        OpenForm(okno,
                 {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("W")});
        okno->WarunkiZlecenClick();
        Stany();
        return *okno;
    }

    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    // A nurse's order of the stay for the procedure, 'J' one-off or 'S' standing, due that day.
    void Zlecenie(const char* rodzaj, const QDate& naKiedy, int podtyp = 0) {
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, "
                           "PODTYP, RODZAJ, STAN, DATA, NA_KIEDY, PROCEDURA) VALUES (:k, :pa, :po, 1, :z, "
                           ":z2, 'P', :pt, :r, 'D', :d, :n, :pr)"),
            {kZlecenie, kPacjent, pobyt, kOddzial, kOddzial, podtyp, QString::fromLatin1(rodzaj),
             Chwila(2026, 3, 18), QDateTime(naKiedy, QTime(0, 0)), kOpatrunek});
    }

    QString Wpisy(int wPobycie) {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(PROCEDURA || '/' || COALESCE(ZLECENIE, 0)) FROM Historia WHERE "
                               "POBYT = :p"),
                {wPobycie})
            .toString();
    }

    static inline std::unique_ptr<FbTestDatabase> dokumenty;
    int dawny = 0;
    int pobyt = 0;
    QPointer<TfrmProceduryPielegniarki> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

// A one-off order is done by its procedure; a standing one stays open, and one already past asks
// once more.
TEST_F(ProceduryPielegniarkiTest, AProcedureFromAnOrderDoesOnlyAOneOffOrder) {
    const struct {
        const char* rodzaj;
        QDate naKiedy;
        int pytania;
        const char* stan;
    } przypadki[] = {
        {"J", QDate(2026, 3, 20), 1, "W"},
        {"S", QDate(2026, 3, 20), 1, "D"},
        {"S", QDate(2026, 3, 19), 2, "D"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.rodzaj) + p.naKiedy.toString().toStdString());
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
        Zlecenie(p.rodzaj, p.naKiedy);
        TfrmProceduryPielegniarki& o = Okno();
        ASSERT_TRUE(o.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), kZlecenie));
        Stany();
        ASSERT_TRUE(o.actZeZlecenia->isEnabled());
        for (int n = 0; n < p.pytania; ++n)
            interakcja.Script().AnswerNext(true);
        o.actZeZlecenia->Execute();
        EXPECT_EQ(interakcja.Script().Questions().size(), p.pytania);
        if (p.pytania == 2) {
            EXPECT_EQ(interakcja.Script().Questions().last(),
                      QStringLiteral("Zlecenie stałe jest już nieaktualne\n\rCzy mimo to je wykonać ?"));
        }
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
        EXPECT_EQ(Wpisy(pobyt), QStringLiteral("%1/%2").arg(kOpatrunek).arg(kZlecenie));
        const int wpis =
            Select(QStringLiteral("SELECT KLUCZ FROM Historia WHERE ZLECENIE = :z"), {kZlecenie}).toInt();
        const bool wykonane = QLatin1String(p.stan) == QLatin1String("W");
        EXPECT_EQ(Select(QStringLiteral("SELECT STAN || '/' || COALESCE(ZDARZENIE, 0) || '/' || "
                                        "COALESCE(WYK_OSOBA, 0) FROM Zlecenia WHERE KLUCZ = :k"),
                         {kZlecenie})
                      .toString(),
                  wykonane ? QStringLiteral("W/%1/7").arg(wpis) : QStringLiteral("D/0/0"));
        if (wykonane) {
            EXPECT_EQ(
                Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = :k"), {kZlecenie})
                    .toDateTime(),
                Select(QStringLiteral("SELECT DATA FROM Historia WHERE KLUCZ = :k"), {wpis}).toDateTime());
        }
        interakcja.Script().Clear();
        delete okno.data();
    }
}

TEST_F(ProceduryPielegniarkiTest, AFeedingPositionIsCopiedAndGoesWithItsProcedure) {
    Zlecenie("S", QDate(2026, 3, 25), 1);
    Db().Exec(QStringLiteral(
                  "INSERT INTO Poz_lecz_dojelit (ZLECENIE, POZYCJA, TYP, DOBA, CZAS, PREPARAT, SZYBKOSC, "
                  "KCL, OBJETOSC) VALUES (:z, 1, 'Z', '1', '8:00', 'Nutrison', '50 ml/h', 300, 500)"),
              {kZlecenie});
    TfrmProceduryPielegniarki& o = Okno();
    ASSERT_TRUE(o.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), kZlecenie));
    EXPECT_GE(o.pcZlecenia->indexOf(o.tsZywienieZlecenia), 0) << "the order's feeding tab shows";
    ASSERT_TRUE(MaWiersz(o.dmZlecenia()->PozLeczDojelit()));
    Stany();
    interakcja.Script().AnswerNext(true);
    o.actZeZlecenia->Execute();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    const int wpis =
        Select(QStringLiteral("SELECT KLUCZ FROM Historia WHERE ZLECENIE = :z"), {kZlecenie}).toInt();
    ASSERT_GT(wpis, 0);
    EXPECT_EQ(Select(QStringLiteral(
                         "SELECT TYP || '/' || DOPOZYCJI || '/' || DOBA || '/' || CZAS || '/' || PREPARAT "
                         "|| '/' || SZYBKOSC || '/' || KCL || '/' || OBJETOSC FROM Poz_lecz_dojelit "
                         "WHERE HISTORIA = :h"),
                     {wpis})
                  .toString(),
              QStringLiteral("W/1/1/8:00/Nutrison/50 ml/h/300/500"));
    // The entry of a feeding order shows its feeding data; deleting it deletes them.
    o.dmHistoria()->Historia()->Locate(QStringLiteral("KLUCZ"), wpis);
    EXPECT_GE(o.pcProcedura->indexOf(o.tsZywienieProcedury), 0);
    EXPECT_TRUE(MaWiersz(o.dmHistoria()->PozLeczDojelit()));
    Stany();
    ASSERT_TRUE(o.actUsun->isEnabled());
    interakcja.Script().AnswerNext(true);
    o.actUsun->Execute();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE HISTORIA = :h"), {wpis}).toInt(),
        0);
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE KLUCZ = :h"), {wpis}).toInt(), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE ZLECENIE = :z"), {kZlecenie})
                  .toInt(),
              1)
        << "the order's plan stays";
}

TEST_F(ProceduryPielegniarkiTest, TheIcd9CodeMakesAProcedureInOneTransaction) {
    TfrmProceduryPielegniarki& o = Okno();
    // The kind filter shows operations: a new procedure brings every kind back.
    o.rgRodzajProcedur->button(5)->click();
    EXPECT_EQ(obj->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger(), 5);
    for (const char* kod : {"99.01", "12.34"}) {
        EXPECT_EQ(StepError([&o, kod] { o.SzukajICD9(QString::fromLatin1(kod)); }),
                  QStringLiteral("Brak procedury o podanym symbolu"))
            << kod;
    }
    EXPECT_EQ(Wpisy(pobyt), QString()) << "nothing made for an unknown code";
    // A refused write leaves no entry behind, stored or in the list.
    Db().Exec(QStringLiteral("INSERT INTO TEST_ODMOWA (X) VALUES (1)"));
    EXPECT_TRUE(StepError([&o] {
                    o.SzukajICD9(QStringLiteral("93.57"));
                }).contains(QStringLiteral("Wpis odrzucony")));
    EXPECT_EQ(Wpisy(pobyt), QString());
    EXPECT_FALSE(Edytowany(*o.dmHistoria()->Historia()));
    EXPECT_EQ(o.dmHistoria()->Historia()->RecordCount(), 0);
    Db().Exec(QStringLiteral("DELETE FROM TEST_ODMOWA"));
    o.SzukajICD9(QStringLiteral("93.57"));
    EXPECT_EQ(Wpisy(pobyt), QStringLiteral("%1/0").arg(kOpatrunek));
    EXPECT_EQ(obj->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger(), 0);
    EXPECT_TRUE(o.rgRodzajProcedur->button(0)->isChecked());
    EXPECT_EQ(o.dmHistoria()->Historia()->RecordCount(), 1);
}

TEST_F(ProceduryPielegniarkiTest, AnotherStaysEntryIsReadOnlyAndCannotBeDeleted) {
    // The same hospital stay's entry of its earlier ward stay on another ward.
    Db().Exec(
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, PROCEDURA, "
                       "DATA) VALUES (7495, :pa, :po, 2, :z, 'P', 'B', :pr, :d)"),
        {kPacjent, pobyt, kOddzial2, kOpatrunek, Chwila(2026, 3, 18, 11)});
    TfrmProceduryPielegniarki& o = Okno();
    o.RodzajProceduryClick();
    ASSERT_TRUE(o.dmHistoria()->Historia()->Locate(QStringLiteral("KLUCZ"), 7495));
    o.KvnTestForm();
    Stany();
    EXPECT_FALSE(o.GetFormState(QStringLiteral("BIEZACA")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("CANEDIT")));
    EXPECT_FALSE(o.actUsun->isEnabled());
    EXPECT_FALSE(o.actCanEdit->isEnabled());
    EXPECT_TRUE(o.btnOsoba->isHidden());
    EXPECT_FALSE(o.GetFormState(QStringLiteral("ZALACZNIKI"))) << "no attachments to look at";
    Db().Exec(QStringLiteral("UPDATE Historia SET GRAFIKA = 1 WHERE KLUCZ = 7495"));
    o.RodzajProceduryClick();
    o.dmHistoria()->Historia()->Locate(QStringLiteral("KLUCZ"), 7495);
    o.KvnTestForm();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("ZALACZNIKI"))) << "its attachments open to be read";
}

TEST_F(ProceduryPielegniarkiTest, DicomShowsOnlyForItsModeAndADescription) {
    TfrmProceduryPielegniarki& o = Okno();
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("dicom.ini"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SERWER]\r\nAE=PRACOWNIA\r\n");
    f.close();
    const struct {
        int tryb;
        bool opis;
        bool widoczne;
    } przypadki[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, true, false}, {1, false, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        program->Variables.WriteAsInteger(QStringLiteral("SYSTEMOWE"), QStringLiteral("PRG.DICOM"), p.tryb);
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("DICOM"),
                                       p.opis ? plik : QString());
        o.UstawieniaDICOM();
        EXPECT_EQ(o.actDICOM->isVisible(), p.widoczne);
        if (p.opis) {
            EXPECT_TRUE(o.FOpisDICOM.contains(QStringLiteral("AE=PRACOWNIA")));
        }
    }
    // Without the file, the ward's settings give the description.
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
              {QStringLiteral("[DefinicjeDICOM]\r\nAE=ODDZIAL\r\n"), kOddzial});
    program->Variables.WriteAsInteger(QStringLiteral("SYSTEMOWE"), QStringLiteral("PRG.DICOM"), 1);
    o.UstawieniaDICOM();
    EXPECT_TRUE(o.actDICOM->isVisible());
    EXPECT_TRUE(o.FOpisDICOM.contains(QStringLiteral("AE=ODDZIAL"))) << o.FOpisDICOM.toStdString();
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :k"), {kOddzial});
}

// The attachments window tells the entry of its first attachment and of its last one gone.
TEST_F(ProceduryPielegniarkiTest, TheFirstAttachmentSetsTheEntrysPictureAndTheLastGoneClearsIt) {
    TfrmProceduryPielegniarki& o = Okno();
    EXPECT_TRUE(o.actZalaczniki->isVisible()) << "the documents database is connected";
    o.SzukajICD9(QStringLiteral("93.57"));
    const int wpis = Select(QStringLiteral("SELECT KLUCZ FROM Historia WHERE POBYT = :p"), {pobyt}).toInt();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Rana"));
    }
    o.KvnTestForm();
    Stany();
    ASSERT_TRUE(o.actZalaczniki->isEnabled());
    KvnModalScope modal;
    modal.Next([&pdf](QWidget& w) {
        auto& z = dynamic_cast<TfrmZalacznikiRozne&>(w);
        z.DodajZalacznik(QStringLiteral("P"), pdf, true);
        return true;
    });
    o.actZalaczniki->Execute();
    EXPECT_TRUE(modal.AllUsed());
    const int grupa = Select(QStringLiteral("SELECT GRAFIKA FROM Historia WHERE KLUCZ = :k"), {wpis}).toInt();
    EXPECT_GT(grupa, 0);
    modal.Next([this](QWidget& w) {
        auto& z = dynamic_cast<TfrmZalacznikiRozne&>(w);
        interakcja.Script().AnswerNext(true);
        z.actUsun->Execute();
        return true;
    });
    o.KvnTestForm();
    Stany();
    o.actZalaczniki->Execute();
    EXPECT_TRUE(Select(QStringLiteral("SELECT GRAFIKA FROM Historia WHERE KLUCZ = :k"), {wpis}).isNull());
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
}

// "Dane zlecenia" on the ward's laboratory order opens it in the laboratory order form, locked:
// the nurse reads what the ward asked for and changes nothing.
TEST_F(ProceduryPielegniarkiTest, ALaboratoryOrderOpensLockedInTheLaboratoryForm) {
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (7486, "
                             "'Laboratorium', 'L', 'T', 'T')"));
    const auto sprzatnij =
        qScopeGuard([this] { Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = 7486")); });
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, WYK_ZAKLAD, "
                       "TYP, RODZAJ, STAN, DATA, NA_KIEDY) VALUES (:k, :pa, :po, 1, :z, :z2, 7486, 'L', 'J', "
                       "'D', :d, :n)"),
        {kZlecenie, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 19, 9), Chwila(2026, 3, 20, 9)});
    TfrmProceduryPielegniarki& o = Okno();
    ASSERT_TRUE(o.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), kZlecenie));
    o.KvnTestForm();
    Stany();
    ASSERT_TRUE(o.actOpisZlecenia->isEnabled());
    bool otwarte = false;
    KvnModalScope modal;
    modal.Next([&otwarte](QWidget& w) {
        auto& lab = dynamic_cast<TfrmDoLaboratorium&>(w);
        otwarte = true;
        EXPECT_EQ(lab.windowTitle(), QStringLiteral("Zlecenie do laboratorium"));
        lab.KvnTestForm();
        lab.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(lab.GetFormState(QStringLiteral("CANEDIT")));
        EXPECT_FALSE(lab.actUsun->isEnabled());
        return true;
    });
    o.actOpisZlecenia->Execute();
    EXPECT_TRUE(otwarte);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
}

} // namespace
