#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nursing/fRiririvozedu.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "testsupport/StepError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QToolButton>

namespace {

// The nurse's stay view over the stay object of a nurse station whose user edits the ward's visits,
// the clock at noon of 20 March 2026 and the patient on the ward since the 18th.
class RiririvozeduTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        // A ward movement's write is refused while the table holds a row.
        database->Exec(QStringLiteral("CREATE TABLE TEST_ODMOWA (X INTEGER)"));
        database->Exec(QStringLiteral("CREATE EXCEPTION TEST_ODMOWA_RUCHU 'Ruch odrzucony'"));
        database->Exec(QStringLiteral(
            "CREATE TRIGGER TEST_ODMOWA_RUCHU FOR RuchOddzialowy BEFORE UPDATE AS "
            "BEGIN IF (EXISTS(SELECT 1 FROM TEST_ODMOWA)) THEN EXCEPTION TEST_ODMOWA_RUCHU; END"));
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("PIELEGNIARKA1");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM TEST_ODMOWA", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        Prawo("F", "WIZYTY", "NEW");
        obj->SetState(QStringLiteral("RIRIRIVOZEDU"));
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        Otworz(pobyt);
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    void Prawo(const char* rodzaj, const char* prawo, const char* wartosc) {
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', :r, 'ODDZIALY', :z, :p, :w)"),
            {QString::fromLatin1(rodzaj), kOddzial, QString::fromLatin1(prawo),
             QString::fromLatin1(wartosc)});
    }

    TfrmRiririvozedu& Okno() {
        OpenForm(okno,
                 {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("W")});
        Stany();
        return *okno;
    }

    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    int pobyt = 0;
    QPointer<TfrmRiririvozedu> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(RiririvozeduTest, TheMemoEditorsAreRegisteredAndTheAdmissionBasisIsBlocked) {
    Db().Exec(
        QStringLiteral("UPDATE Zaklady SET ZESTAW = 'A', ZESTAW1 = NULL, ZESTAWPAC = 'P' WHERE KLUCZ = :k"),
        {kOddzial});
    obj->ZamknijWszystko();
    obj->SetZaklad(0);
    obj->SetZaklad(kOddzial);
    Otworz(pobyt);
    TfrmRiririvozedu& o = Okno();
    EXPECT_EQ(obj->GetKvnObject(QStringLiteral("MemoEditBadanie")), o.MemoEditBadanie);
    EXPECT_EQ(obj->GetKvnObject(QStringLiteral("MemoEditPacjent")), o.MemoEditPacjent);
    EXPECT_EQ(o.MemoEditBadanie->Zestaw(), QStringLiteral("A")) << "ZESTAW when ZESTAW1 is empty";
    EXPECT_EQ(o.MemoEditPacjent->Zestaw(), QStringLiteral("P"));
    Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAW1 = 'B' WHERE KLUCZ = :k"), {kOddzial});
    obj->SetZaklad(0);
    obj->SetZaklad(kOddzial);
    o.UstawieniaOddzialu();
    EXPECT_EQ(o.MemoEditBadanie->Zestaw(), QStringLiteral("B"));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("CANEDIT")));
    EXPECT_TRUE(o.rmkPodstawaPrzyjecia->Blokada()) << "read-only here even while the ward data may change";
    Db().Exec(
        QStringLiteral("UPDATE Zaklady SET ZESTAW = NULL, ZESTAW1 = NULL, ZESTAWPAC = NULL WHERE KLUCZ = :k"),
        {kOddzial});
}

// Who may change the ward data of the stay, and whether it counts as current.
TEST_F(RiririvozeduTest, TheEditRulesFollowTheMovementTheDelayTheUserAndTheCancellations) {
    const struct {
        const char* opis;
        const char* stan;
        int dniTemu;    // the ward discharge, days before today
        int opoznienie; // DniOpoznienia
        const char* uzytkownik;
        bool archiwum;
        const char* anulowano; // "P" the stay, "O" the ward movement, "S" the hospital movement
        bool biezaca;
        bool canEdit;
    } przypadki[] = {
        {"on the ward", "O", 0, 0, "PIELEGNIARKA1", false, "", true, true},
        {"discharged yesterday", "Z", 1, 0, "PIELEGNIARKA1", false, "", true, true},
        {"discharged two days ago", "Z", 2, 0, "PIELEGNIARKA1", false, "", false, false},
        {"two days ago, one day's delay", "Z", 2, 1, "PIELEGNIARKA1", false, "", true, true},
        {"two days ago, SYSDBA", "Z", 2, 0, "sysdba", false, "", true, true},
        {"two days ago, the archive right", "Z", 2, 0, "PIELEGNIARKA1", true, "", true, true},
        {"the stay cancelled", "O", 0, 0, "PIELEGNIARKA1", false, "P", true, false},
        {"the ward movement cancelled", "O", 0, 0, "PIELEGNIARKA1", false, "O", true, false},
        {"the hospital movement cancelled", "O", 0, 0, "PIELEGNIARKA1", false, "S", true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        program->UserId = QString::fromLatin1(p.uzytkownik);
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"),
                                          p.opoznienie);
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7 AND PRAWO = 'ARCHIWUM'"));
        if (p.archiwum)
            Prawo("U", "ARCHIWUM", "YES");
        const bool wypisany = QLatin1String(p.stan) == QLatin1String("Z");
        Db().Exec(
            QStringLiteral(
                "UPDATE RuchOddzialowy SET STAN = :s, WYP_DATA = :w, ANULOWANO = :a WHERE POBYT = :p"),
            {QString::fromLatin1(p.stan),
             wypisany ? QVariant(Chwila(2026, 3, 20 - p.dniTemu, 9)) : QVariant(),
             QLatin1String(p.anulowano) == QLatin1String("O") ? QStringLiteral("T") : QStringLiteral("N"),
             pobyt});
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET ANULOWANO = :a WHERE KLUCZ = :p"),
            {QLatin1String(p.anulowano) == QLatin1String("P") ? QStringLiteral("T") : QStringLiteral("N"),
             pobyt});
        Db().Exec(
            QStringLiteral("UPDATE DaneRuchuSzpitalnego SET ANULOWANO = :a WHERE POBYT = :p"),
            {QLatin1String(p.anulowano) == QLatin1String("S") ? QStringLiteral("T") : QStringLiteral("N"),
             pobyt});
        obj->ZamknijWszystko();
        Otworz(pobyt);
        TfrmRiririvozedu& o = Okno();
        o.UstawieniaOddzialu();
        o.KvnTestForm();
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACAWIZYTA")), p.biezaca);
        EXPECT_EQ(o.GetFormState(QStringLiteral("CANEDIT")), p.canEdit);
        EXPECT_EQ(o.GetFormState(QStringLiteral("ANULOWANA")), *p.anulowano != 0);
        EXPECT_EQ(obj->WizytaAnulowana, *p.anulowano != 0);
        EXPECT_EQ(obj->FCanEditOddzial, p.canEdit);
        EXPECT_EQ(obj->FCanEditDaneOddzialu, p.canEdit) << "the visit is this object's";
        Stany();
        EXPECT_EQ(o.actCanEdit->isEnabled(), p.canEdit);
        EXPECT_EQ(o.btnLekarz->isHidden(), !p.canEdit);
        EXPECT_EQ(o.actNaLozko->isEnabled(), p.canEdit && !wypisany);
        auto* problemy = o.findChild<TKvnDBMemo*>(QStringLiteral("mPielegnacjaPrzyjecie"));
        ASSERT_TRUE(problemy);
        EXPECT_EQ(problemy->isReadOnly(), !p.canEdit);
    }
}

// The bed and the physician are changed, saved with the patient in one transaction; a refused
// write rolls both back and leaves them in edit.
TEST_F(RiririvozeduTest, SavingWritesThePatientAndTheMovementTogether) {
    TfrmRiririvozedu& o = Okno();
    o.PoWyborzeLekarza(7);
    KvnDataSet& pacjenci = *obj->dmPacjenci()->Pacjenci();
    pacjenci.Edit();
    pacjenci.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Janusz"));
    o.KvnTestForm();
    ASSERT_TRUE(o.GetFormState(QStringLiteral("EDIT")));
    Db().Exec(QStringLiteral("INSERT INTO TEST_ODMOWA (X) VALUES (1)"));
    Stany();
    EXPECT_TRUE(StepError([&o] { o.actZapisz->Execute(); }).contains(QStringLiteral("Ruch odrzucony")));
    EXPECT_EQ(Select(QStringLiteral("SELECT IMIE FROM Pacjenci WHERE KLUCZ = :k"), {kPacjent}).toString(),
              QStringLiteral("Jan"))
        << "the patient's write is rolled back with the movement's";
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Edit);
    EXPECT_EQ(Ruch().State(), KvnDataSetState::Edit);
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("LEKARZ")).AsInteger(), 7);
    Db().Exec(QStringLiteral("DELETE FROM TEST_ODMOWA"));
    o.actZapisz->Execute();
    EXPECT_EQ(Select(QStringLiteral("SELECT IMIE FROM Pacjenci WHERE KLUCZ = :k"), {kPacjent}).toString(),
              QStringLiteral("Janusz"));
    EXPECT_EQ(Select(QStringLiteral("SELECT LEKARZ FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toInt(),
              7);
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET IMIE = 'Jan' WHERE KLUCZ = :k"), {kPacjent});
}

TEST_F(RiririvozeduTest, CancelAsksOnlyWithTheConfirmOption) {
    TfrmRiririvozedu& o = Okno();
    for (const bool potwierdzenie : {true, false}) {
        SCOPED_TRACE(potwierdzenie);
        program->UserPotwAnuluj = potwierdzenie;
        DoEdycji(Ruch());
        Ruch().FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(7);
        o.KvnTestForm();
        Stany();
        if (potwierdzenie) {
            // "No" keeps the edit; "Yes" drops it.
            interakcja.Script().AnswerNext(false);
            o.actAnuluj->Execute();
            EXPECT_EQ(Ruch().State(), KvnDataSetState::Edit);
            interakcja.Script().AnswerNext(true);
        }
        o.actAnuluj->Execute();
        EXPECT_EQ(interakcja.Script().Questions(),
                  potwierdzenie ? QStringList(2, QStringLiteral("Czy anulować zmiany danych ?"))
                                : QStringList());
        EXPECT_FALSE(Edytowany(Ruch()));
        EXPECT_EQ(Ruch().FieldByName(QStringLiteral("LEKARZ")).AsInteger(), 0);
        interakcja.Script().Clear();
    }
}

} // namespace
