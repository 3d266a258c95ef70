#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/fZamowieniaApteczki.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 9200;

// A ward ordering two formulary drugs from the hospital pharmacy in the orders window.
class OknoZamowienTest : public SysdbaSessionTest {
protected:
    OknoZamowienTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM PozycjaZamowienia", "DELETE FROM Zamowienia", "DELETE FROM Zaklady_produktow",
              "DELETE FROM WMagazynie", "DELETE FROM ObrotyMagazynu", "DELETE FROM NUMERY_SERII",
              "DELETE FROM Produkty WHERE KLUCZ IN (9210, 9211)",
              "DELETE FROM Zaklady WHERE KLUCZ = 9200 OR GRUPA = 'T'",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (9200, 'Oddział', 'ODD', 'O')",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, MODULOBSLUGI) VALUES (9201, 'Apteka', 'APT', "
              "'T', 'T')",
              "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES (9210, "
              "9220, 'Apap', "
              "20, 'OP')",
              "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES (9211, "
              "9221, "
              "'Biseptol', 10, 'OP')",
              "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (9200, 9210, 100, 2)",
              "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (9200, 9211, 50, 5)"})
            Db().Exec(QString::fromLatin1(t));
        program->UserKey = 1;
        program->UserId = QStringLiteral("SYSDBA");
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(kOddzial);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    void Odswiez() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmZamowieniaApteczki> okno;
};

TEST_F(OknoZamowienTest, AnOrderIsFilledFromTheMinimumsAndAnExecutedOneIsOnlyBrowsed) {
    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    EXPECT_EQ(o.windowTitle(), u"Zamówienia środków farmaceutycznych");
    EXPECT_EQ(o.RokZamowienia(), 2026);
    ASSERT_TRUE(o.actZamNowe->isEnabled());
    o.actZamNowe->Execute();
    Odswiez();
    ASSERT_TRUE(o.actZamZapisz->isEnabled());
    o.actZamZapisz->Execute();
    Odswiez();
    ASSERT_TRUE(o.actZamAutomatyczne->isEnabled());
    {
        KvnInteractionScope interakcja;
        interakcja.Script().AnswerNext(true);
        o.actZamAutomatyczne->Execute();
    }
    Odswiez();
    const int klucz = o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k"), {klucz}),
        2);
    // With lines the automatic order is no longer offered; a product already ordered is refused.
    EXPECT_FALSE(o.actZamAutomatyczne->isEnabled());
    KvnInteractionScope interakcja;
    RunReported([&] { o.WybranoProdukt(9210, 9220, QStringLiteral("Apap"), {}, {}); });
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Wybrany produkt już jest w zamówieniu")});

    // Executed by a stock document: browsing and clearing only.
    Db().Exec(QStringLiteral(
                  "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                  "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, ZAMOWIENIE) VALUES (9260, 9201, 2026, 3, '-', 'MM-', "
                  "'PNO', '1', '2026-03-21', :z)"),
              {klucz});
    o.OtworzZamowienie(klucz);
    Odswiez();
    for (QAction* a :
         std::initializer_list<QAction*>{o.actZamUsun, o.actZamPNowa, o.actZamPUsun, o.actZamAutomatyczne,
                                         o.actDokumentEditable, o.actPozycjaEditable})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(o.actWyczysc->isEnabled());
    EXPECT_EQ(o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("OpisStanu")).AsString(),
              u"Wykonane");
}

} // namespace
