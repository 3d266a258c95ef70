#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/record/fProceduryOddzialu.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <vector>

namespace {

constexpr int kKonsultacja = 7471; // 89.00, active
constexpr int kWycofana = 7472;    // 99.01, inactive

// The ward's procedures over the stay object of a ward workstation with the right to edit its
// visits, the clock at noon of 20 March 2026, the patient on the ward since the 18th and an
// earlier stay in February.
class ProceduryOddzialuTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '89.00', "
                                      "'Porada lekarska', 'Z')"),
                       {kKonsultacja});
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP, AKTYWNA) VALUES (:k, "
                                      "'99.01', 'Stara', 'Z', 'N')"),
                       {kWycofana});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Historia", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        PrawoDoOddzialu();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        dawny = NowyPobyt(Chwila(2026, 2, 1));
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
                  {Chwila(2026, 2, 5), dawny});
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        obj->ZamknijWszystko();
        Otworz(pobyt);
        obj->FCanEditOddzial = true;
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmProceduryOddzialu& Okno() {
        OpenForm(
            okno,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    // A consultation entered in the earlier stay under the key AKlucz, and the window showing the
    // entries of every stay.
    TfrmProceduryOddzialu& OknoZWpisemDawnegoPobytu(int AKlucz) {
        const int wizyta =
            Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {dawny});
        Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, "
                                 "PROCEDURA, DATA) VALUES (:k, :pa, :po, :w, :z, 'Z', 'B', :pr, :d)"),
                  {AKlucz, kPacjent, dawny, wizyta, kOddzial, kKonsultacja, Chwila(2026, 2, 2)});
        TfrmProceduryOddzialu& o = Okno();
        o.SzukajICD9(QStringLiteral("89.00"));
        o.rgWarunki->button(1)->click();
        return o;
    }

    QString Wpisy(int wPobycie) {
        return Db()
            .Select(
                QStringLiteral(
                    "SELECT LIST(PROCEDURA || '/' || TYP || '/' || ZAKLAD) FROM Historia WHERE POBYT = :p"),
                {wPobycie})
            .toString();
    }

    int dawny = 0;
    int pobyt = 0;
    QPointer<TfrmProceduryOddzialu> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(ProceduryOddzialuTest, TheIcd9CodeAddsAnActiveProcedureAndSavesIt) {
    TfrmProceduryOddzialu& o = Okno();
    // Typed in the field and confirmed with Enter; an inactive or unknown code is refused.
    for (const char* kod : {"99.01", "12.34"}) {
        o.eICD9->clear();
        QTest::keyClicks(o.eICD9, QString::fromLatin1(kod));
        QTest::keyClick(o.eICD9, Qt::Key_Return);
        EXPECT_EQ(interakcja.Script().Messages().value(0), QStringLiteral("Brak procedury o podanym symbolu"))
            << kod;
        interakcja.Script().Clear();
    }
    EXPECT_EQ(Wpisy(pobyt), QString());
    o.eICD9->clear();
    QTest::keyClicks(o.eICD9, QStringLiteral("89.00"));
    QTest::keyClick(o.eICD9, Qt::Key_Return);
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(Wpisy(pobyt), QStringLiteral("%1/Z/%2").arg(kKonsultacja).arg(kOddzial));
    KvnDataSet& h = *o.dmHistoria()->Historia();
    EXPECT_FALSE(Edytowany(h));
    EXPECT_EQ(h.FieldByName(QStringLiteral("PROCEDURA")).AsInteger(), kKonsultacja);
}

TEST_F(ProceduryOddzialuTest, ANewProcedureFirstBringsTheListBackToTheCurrentStay) {
    TfrmProceduryOddzialu& o = Okno();
    o.rgWarunki->button(2)->click();
    o.cbRodzaj->setCurrentIndex(5);
    o.cbTylkoOddzial->click();
    EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->AsInteger(), 2);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger(), 5);
    o.SzukajICD9(QStringLiteral("89.00"));
    EXPECT_EQ(o.rgWarunki->checkedId(), 0);
    EXPECT_EQ(o.cbRodzaj->currentIndex(), 0);
    EXPECT_TRUE(o.cbTylkoOddzial->isChecked());
    EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->AsInteger(), 0);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger(), 0);
    EXPECT_TRUE(obj->FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->AsBoolean());
    EXPECT_EQ(o.dmHistoria()->Historia()->RecordCount(), 1);
}

TEST_F(ProceduryOddzialuTest, AnEntryOfAnEarlierStayIsReadOnlyAndCannotBeDeleted) {
    TfrmProceduryOddzialu& o = OknoZWpisemDawnegoPobytu(7475);
    KvnDataSet& h = *o.dmHistoria()->Historia();
    ASSERT_EQ(h.RecordCount(), 2);
    for (bool dawnego : {true, false}) {
        h.First();
        if (!dawnego)
            h.Last();
        ASSERT_EQ(h.FieldByName(QStringLiteral("POBYT")).AsInteger(), dawnego ? dawny : pobyt);
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.GetFormState(QStringLiteral("CANEDIT")), !dawnego) << dawnego;
        EXPECT_EQ(o.actUsun->isEnabled(), !dawnego) << dawnego;
        EXPECT_EQ(o.actCanEdit->isEnabled(), !dawnego) << dawnego;
    }
    interakcja.Script().AnswerNext(true);
    o.actUsun->Execute();
    EXPECT_EQ(Wpisy(pobyt), QString());
    EXPECT_EQ(Wpisy(dawny), QStringLiteral("%1/Z/%2").arg(kKonsultacja).arg(kOddzial));
}

// The panel's rows change only with an entry that may change, the statistics' flag only with a
// coded one of this stay; the changes are cancelled at once, or after a "Tak" when the user wants
// to be asked.
TEST_F(ProceduryOddzialuTest, ThePanelFollowsTheEntryAndCancellingAsksOnlyWhenTheUserWantsIt) {
    TfrmProceduryOddzialu& o = OknoZWpisemDawnegoPobytu(7476);
    KvnDataSet& h = *o.dmHistoria()->Historia();
    ASSERT_EQ(h.RecordCount(), 2);
    const auto tylkoDoOdczytu = [&o](const char* nazwa) {
        auto* c = dynamic_cast<TKvnControl*>(o.findChild<QWidget*>(QString::fromLatin1(nazwa)));
        EXPECT_NE(c, nullptr) << nazwa;
        return c && c->ReadOnly();
    };
    for (bool dawnego : {true, false}) {
        SCOPED_TRACE(dawnego ? "earlier stay" : "this stay");
        h.First();
        if (!dawnego)
            h.Last();
        o.ActionList()->UpdateFormState(true, true);
        for (const char* nazwa : {"eILOSC", "mUWAGI", "cbGLOWNA", "cbDOKASY", "cbDOSTATYSTYKI"})
            EXPECT_EQ(tylkoDoOdczytu(nazwa), dawnego) << nazwa;
        EXPECT_TRUE(tylkoDoOdczytu("eOpisTypu"));
        EXPECT_EQ(o.btnOsoba->isHidden(), dawnego);
        EXPECT_EQ(o.GetFormState(QStringLiteral("DOSTATYSTYKI")), !dawnego);
    }

    const struct {
        bool pytaj;
        std::vector<bool> odpowiedzi;
        bool anulowano;
    } przypadki[] = {{false, {}, true}, {true, {false}, false}, {true, {true}, true}};
    const auto pytanie = qScopeGuard([this] { program->UserPotwAnuluj = false; });
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pytaj ? (p.odpowiedzi.front() ? "asked, yes" : "asked, no") : "not asked");
        program->UserPotwAnuluj = p.pytaj;
        interakcja.Script().Clear();
        for (bool odpowiedz : p.odpowiedzi)
            interakcja.Script().AnswerNext(odpowiedz);
        if (!Edytowany(h))
            h.Edit();
        h.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(3);
        o.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(o.actAnuluj->isEnabled());
        o.actAnuluj->Execute();
        EXPECT_EQ(interakcja.Script().Questions().size(), p.pytaj ? 1 : 0);
        EXPECT_EQ(Edytowany(h), !p.anulowano);
        EXPECT_EQ(h.FieldByName(QStringLiteral("ILOSC")).AsInteger(), p.anulowano ? 1 : 3);
    }
}

TEST_F(ProceduryOddzialuTest, ThePictureOfAnEntryOfALoadedPacsDefinitionWithDataPresent) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("pacs.ini"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[AGFA]\nNAZWA=Serwer Agfy\n[PIXEL]\nExpacs=http://127.0.0.1/\n");
    f.close();
    const auto bezPliku = qScopeGuard([this] {
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"), QString());
    });
    TfrmProceduryOddzialu& o = Okno();
    o.UstawieniaPACS();
    EXPECT_FALSE(o.actPACS->isVisible()) << "no definitions";
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"), plik);
    o.UstawieniaPACS();
    EXPECT_TRUE(o.actPACS->isVisible());
    ASSERT_EQ(o.TypPacs->count(), 2);
    EXPECT_EQ(o.TypPacs->itemText(1), QStringLiteral("PIXEL=PIXEL"));
    WTransakcji(nullptr, [&] { o.NowaProcedura(kKonsultacja); });
    const int klucz = o.dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const struct {
        const char* typ;
        const char* etap;
        bool zdjecie;   // "Zdjęcie" enabled
        bool kontrolki; // the PACS choice shown
    } cases[] = {
        {"AGFA", "R", true, true},  {"AGFA", "W", true, true},   {"AGFA", "N", false, true},
        {"AGFA", "Z", false, true}, {"INNY", "R", false, false}, {"", "R", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + "/" + c.etap);
        Db().Exec(QStringLiteral("UPDATE Historia SET TYPPACS = :t, ETAPPACS = :e WHERE KLUCZ = :k"),
                  {QString::fromLatin1(c.typ), QString::fromLatin1(c.etap), klucz});
        o.OtworzListe();
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.actPACS->isEnabled(), c.zdjecie);
        EXPECT_EQ(o.TypPacs->isVisibleTo(&o), c.kontrolki);
        if (c.kontrolki) {
            EXPECT_EQ(o.TypPacs->currentData().toString(), QString::fromLatin1(c.typ));
        }
    }
    // Without the viewer's link on this workstation the picture is refused with the reason.
    Db().Exec(QStringLiteral("UPDATE Historia SET TYPPACS = 'AGFA', ETAPPACS = 'R' WHERE KLUCZ = :k"),
              {klucz});
    o.OtworzListe();
    o.ActionList()->UpdateFormState(true, true);
    try {
        o.actPACS->Execute();
        ADD_FAILURE() << "shown without a link";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak obsługi serwera PACS Agfy na tym komputerze"));
    }
}

// Save waits for an edited entry and writes it; delete checks with the user first and a "Nie"
// keeps the entry.
TEST_F(ProceduryOddzialuTest, SaveWritesTheEditedEntryAndARefusedDeleteKeepsIt) {
    TfrmProceduryOddzialu& o = Okno();
    o.SzukajICD9(QStringLiteral("89.00"));
    KvnDataSet& h = *o.dmHistoria()->Historia();
    ASSERT_EQ(h.RecordCount(), 1);
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o.actZapisz->isEnabled());
    EXPECT_FALSE(o.actAnuluj->isEnabled());
    h.Edit();
    h.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(4);
    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actZapisz->isEnabled());
    EXPECT_FALSE(o.actUsun->isEnabled());
    o.actZapisz->Execute();
    EXPECT_FALSE(Edytowany(h));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT ILOSC FROM Historia WHERE POBYT = :p"), {pobyt}), 4);

    o.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(o.actUsun->isEnabled());
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(o.actUsun->Execute(), EKvnAbort);
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy usunąć dane procedury z systemu ?")});
    EXPECT_EQ(Wpisy(pobyt), QStringLiteral("%1/Z/%2").arg(kKonsultacja).arg(kOddzial));
}

} // namespace
