#include "prescriptions/pools/tests/PuleReceptTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "prescriptions/pools/fNumeryRecept.h"
#include "prescriptions/printout/pRecepty.h"
#include "testsupport/db/HeldRowWrite.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"

#include <QPointer>
#include <QSpinBox>
#include <gtest/gtest.h>

// The pools window of the bed's doctor over pools of his and of another doctor.
class NumeryReceptTest : public PuleReceptTest {
protected:
    void SetUp() override {
        PuleReceptTest::SetUp();
        Pula(1, kLekarz, "07", 100, 200, 100);
        Pula(2, kInny, "07", 1000, 2000, 1000);
    }
    void TearDown() override {
        delete prnRecepty.data();
        delete okno.data();
        EReceptaTest::TearDown();
    }
    void Pula(int lp, int lekarz, const char* kasa, double od, double doNr, double wolny) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, "
                      "TYPRECEPTY, POCZATEK) VALUES (:lp, :k, :l, :s, :e, :w, '2026-01-01', '8', '02')"),
                  {lp, QLatin1String(kasa), lekarz, od, doNr, wolny});
    }
    TfrmNumeryRecept& Okno(int lekarz = kLekarz) {
        TOpenFormParams p;
        p.Args = {lekarz, QStringLiteral("Kowalski Jan")};
        OpenForm(okno, p);
        Stany();
        return *okno;
    }
    void Stany() { okno->ActionList()->UpdateFormState(true, true); }
    KvnDataSet& Pule() { return *okno->dmRecepty()->NumeryRecept(); }
    void Ustaw(const char* pole, const QVariant& v) {
        DoEdycji(Pule());
        Pule().FieldByName(QLatin1String(pole)).SetAsVariant(v);
    }
    int Ile() { return Db().Select(QStringLiteral("SELECT COUNT(*) FROM NumeryRecept")).toInt(); }
    QStringList Komunikaty() { return interakcja.Script().Messages(); }

    KvnInteractionScope interakcja;
    QPointer<TfrmNumeryRecept> okno;
};

TEST_F(NumeryReceptTest, ANewPoolOfADoctorWithoutTheRightIsHisAndPassesTheChecksInOrder) {
    TfrmNumeryRecept& o = Okno();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Numery recept - Kowalski Jan"));
    EXPECT_EQ(Pule().RecordCount(), 1) << "his current pools only";
    EXPECT_FALSE(o.PulaDowolnegoLekarza());
    const struct {
        const char* opis;
        const char* kasa;
        double od, doNr;
        const char* blad;
    } przypadki[] = {
        {"no branch", "", 0, 0, "Brak oddziału NFZ"},
        {"no range", "07", 0, 300, "Brak lub niewłaściwy zakres numerów"},
        {"backwards", "07", 300, 300, "Brak lub niewłaściwy zakres numerów"},
        {"overlapping another doctor's", "07", 1500, 2500, "Zakres recept pokrywa się z istniejącym"},
        {"overlapping one of another branch", "12", 150, 160, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        interakcja.Script().Clear();
        if (!Edytowany(Pule())) {
            Stany();
            ASSERT_TRUE(o.actNowy->isEnabled());
            o.actNowy->trigger();
        }
        EXPECT_FALSE(o.Lekarz->LeftButton()->isVisible()) << "no look-up without the right";
        EXPECT_EQ(Liczba(Pule(), "LEKARZ"), kLekarz);
        Ustaw("KASACHORYCH", QLatin1String(p.kasa));
        Ustaw("NR_START", p.od);
        Ustaw("NR_END", p.doNr);
        Stany();
        o.actZapisz->trigger();
        EXPECT_EQ(Komunikaty(), p.blad ? QStringList{QString::fromUtf8(p.blad)} : QStringList{});
    }
    EXPECT_EQ(Ile(), 3);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT NR_WOLNY FROM NumeryRecept WHERE KASACHORYCH = '12'")).toInt(),
        150);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT LEKARZ FROM NumeryRecept WHERE KASACHORYCH = '12'")).toInt(),
              kLekarz);
}

// Another workstation stores a pool overlapping the range typed into an existing pool: the edit
// waits for the pools' series, then sees that pool and is refused, never stored beside it.
TEST_F(NumeryReceptTest, AnEditedRangeIsCheckedAgainstAPoolAnotherWorkstationIsStoring) {
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('NUMERYRECEPT', 2) "
                             "MATCHING (SERIA)"));
    TfrmNumeryRecept& o = Okno();
    ASSERT_TRUE(Pule().Locate(QStringLiteral("LP"), 1));
    Ustaw("NR_END", 400.0);
    Stany();
    ASSERT_TRUE(o.actZapisz->isEnabled());
    const std::unique_ptr<FbConnection> inne = Db().Database().Connect();
    {
        HeldRowWrite nowa(
            *inne,
            QStringLiteral("EXECUTE BLOCK AS BEGIN "
                           "UPDATE NUMERY_SERII SET LICZNIK = 3 WHERE SERIA = 'NUMERYRECEPT'; "
                           "INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                           "DATA, TYPRECEPTY, POCZATEK) VALUES (3, '07', 502, 300, 350, 300, "
                           "'2026-01-01', '8', '02'); END"));
        nowa.CommitAfter(300);
        o.actZapisz->trigger();
    }
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Zakres recept pokrywa się z istniejącym")});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NR_END FROM NumeryRecept WHERE LP = 1")).toInt(), 200);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = 'NUMERYRECEPT'")).toInt(),
        3)
        << "the lock gives out no number";
}

TEST_F(NumeryReceptTest, APoolWithPrescriptionsOnlyClosesAndAClosedOneLeavesTheCurrentOnes) {
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET NR_NFZ = 150"));
    TfrmNumeryRecept& o = Okno();
    ASSERT_TRUE(Pule().Locate(QStringLiteral("LP"), 1));
    Stany();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("SARECEPTY")));
    EXPECT_FALSE(o.actUsun->isEnabled());
    EXPECT_FALSE(o.actCanEdit->isEnabled());
    ASSERT_TRUE(o.actZamknieciePuli->isEnabled());
    interakcja.Script().AnswerNext(true);
    o.actZamknieciePuli->trigger();
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{
                  QStringLiteral("UWAGA\n\r\n\rTo działanie jest nieodwracalne\n\rCzy zamknąć zestaw numerów "
                                 "recept ?\n\r")});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NR_WOLNY FROM NumeryRecept WHERE LP = 1")).toInt(), 201);
    EXPECT_EQ(Pule().RecordCount(), 0) << "no longer current";

    o.ZakresNumerow->SetItemIndex(2);
    o.OtworzNumery();
    Stany();
    ASSERT_EQ(Pule().RecordCount(), 1);
    for (QAction* a :
         std::initializer_list<QAction*>{o.actNowy, o.actUsun, o.actZamknieciePuli, o.actPusteRecepty})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(NumeryReceptTest, WithTheRightADoctorKeepsAnothersPoolsAndPrintsBlankFormsOfTheCurrentPool) {
    program->UserId = QStringLiteral("SYSDBA");
    TfrmNumeryRecept& o = Okno(0);
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Numery recept"));
    EXPECT_TRUE(o.PulaDowolnegoLekarza());
    EXPECT_EQ(Pule().RecordCount(), 2);
    ASSERT_TRUE(Pule().Locate(QStringLiteral("LP"), 2));
    Stany();
    ASSERT_TRUE(o.actPusteRecepty->isEnabled());
    o.actPusteRecepty->trigger();
    ASSERT_TRUE(prnRecepty);
    EXPECT_TRUE(prnRecepty->PusteRecepty());
    EXPECT_EQ(prnRecepty->Kontekst<TKontekstDrukuRecept>().Recepty, o.dmRecepty());
    EXPECT_EQ(prnRecepty->IloscRecept->value(), 10);
    // Another row: the printout of the last pool closes.
    ASSERT_TRUE(Pule().Locate(QStringLiteral("LP"), 1));
    EXPECT_FALSE(prnRecepty && prnRecepty->isVisible());
}
