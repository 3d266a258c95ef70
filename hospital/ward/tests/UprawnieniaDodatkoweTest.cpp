#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/dlgGetPeriod.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "platform/core/KvnDateTime.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/tests/DialogSteps.h"

#include <QCalendarWidget>

namespace {

// The entitlements window over a ward stay of 2 to 12 March 2012 insured by the NFZ, with no eWUS
// answers stored (before February 2013 a stay without them is reported, not refused).
class UprawnieniaDodatkoweTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t :
             {"DELETE FROM Uprawnienia", "DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2012, 3, 2));
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N', DOK_UBEZP_ODDZIAL_NFZ = '07', "
                           "DOK_UBEZP_TYP_DOKUM = 'O' WHERE KLUCZ = :k"),
            {pobyt});
        Otworz(pobyt);
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmUprawnieniaDodatkowe& Okno(bool edycja) {
        OpenForm(okno, {.Args = {edycja, int(KvnDays::FromDate(QDate(2012, 3, 2))),
                                 int(KvnDays::FromDate(QDate(2012, 3, 12)))},
                        .ParamObject = obj.get()});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    void Uprawnienie(int klucz, int lp) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Uprawnienia (KLUCZ, PACJENT, POBYT, WIZYTA, LP, DOK_UBEZP_TYP_INSTYTUCJI, "
                      "DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC) VALUES (:k, :p, :b, 0, :lp, 'P', :od, :do)"),
                  {klucz, kPacjent, pobyt, lp, Chwila(2012, 3, lp, 0), Chwila(2012, 3, lp, 0)});
    }

    int Uprawnien() {
        return Select(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE POBYT = :p"), {pobyt}).toInt();
    }

    int pobyt = 0;
    QPointer<TfrmUprawnieniaDodatkowe> okno;
    KvnClockScope zegar{Chwila(2012, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

} // namespace

TEST_F(UprawnieniaDodatkoweTest, WithoutTheEditArgumentOnlyClosingWorks) {
    Uprawnienie(9201, 3);
    TfrmUprawnieniaDodatkowe& w = Okno(false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wykaz uprawnień pacjenta"));
    EXPECT_EQ(w.dmSwiadczeniaPacjenta()->Uprawnienia()->RecordCount(), 1);
    EXPECT_TRUE(w.actKoniec->isEnabled());
    for (QAction* a : {static_cast<QAction*>(w.actNowe), static_cast<QAction*>(w.actUsun),
                       static_cast<QAction*>(w.actEWUS), static_cast<QAction*>(w.actZapisz),
                       static_cast<QAction*>(w.actAnuluj)})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // A hospital stay shows its NFZ panel.
    EXPECT_FALSE(w.PanelNFZ()->isHidden());
}

TEST_F(UprawnieniaDodatkoweTest, NewEntitlementTakesThePeriodOfTheWindow) {
    TfrmUprawnieniaDodatkowe& w = Okno(true);
    ASSERT_TRUE(w.actNowe->isEnabled());
    w.actNowe->trigger();
    w.ActionList()->UpdateFormState(true, true);
    KvnDataSet& u = *w.dmSwiadczeniaPacjenta()->Uprawnienia();
    EXPECT_EQ(u.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")).AsDateTime().date(), QDate(2012, 3, 2));
    EXPECT_EQ(u.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")).AsDateTime().date(), QDate(2012, 3, 12));
    EXPECT_TRUE(w.GetFormState(QStringLiteral("EDIT")));
    EXPECT_FALSE(w.actKoniec->isEnabled());
    EXPECT_TRUE(w.actAnuluj->isEnabled());
    w.actAnuluj->trigger();
    w.ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(w.actKoniec->isEnabled());
    EXPECT_EQ(Uprawnien(), 0);
}

TEST_F(UprawnieniaDodatkoweTest, GeneratingOverAListAsksTheLongerQuestionAndReplacesIt) {
    Uprawnienie(9211, 3);
    Uprawnienie(9212, 5);
    TfrmUprawnieniaDodatkowe& w = Okno(true);
    KvnModalScope modal;

    // No: nothing happens.
    interakcja.Script().AnswerNext(false);
    w.actEWUS->trigger();
    EXPECT_EQ(Uprawnien(), 2);
    ASSERT_EQ(interakcja.Script().Questions().size(), 1);
    EXPECT_EQ(interakcja.Script().Questions().first(),
              QStringLiteral("UWAGA\n\r\n\rWykaz uprawnień nie jest pusty i zostanie usunięty\n\r"
                             "Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?"));

    // Yes and a changed period: without eWUS answers the list ends empty, with the message.
    interakcja.Script().Clear();
    interakcja.Script().AnswerNext(true);
    modal.Next(Work<TdlgGetPeriod>([](TdlgGetPeriod& d) {
        EXPECT_EQ(d.Poczatek()->selectedDate(), QDate(2012, 3, 2));
        EXPECT_EQ(d.Koniec()->selectedDate(), QDate(2012, 3, 12));
        d.Koniec()->setSelectedDate(QDate(2012, 3, 10));
        PressOK(d);
    }));
    w.ActionList()->UpdateFormState(true, true);
    w.actEWUS->trigger();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Uprawnien(), 0);
    EXPECT_EQ(w.dmSwiadczeniaPacjenta()->Uprawnienia()->RecordCount(), 0);
    EXPECT_EQ(w.Koniec(), QDate(2012, 3, 10));
    ASSERT_FALSE(interakcja.Script().Messages().isEmpty());
    EXPECT_TRUE(
        interakcja.Script().Messages().last().startsWith(QStringLiteral("Brak danych e-WUŚ / oświadczeń")))
        << interakcja.Script().Messages().last().toStdString();

    // Over an empty list the short question; cancelling the period ends silently.
    interakcja.Script().Clear();
    interakcja.Script().AnswerNext(true);
    modal.Next(Work<TdlgGetPeriod>([](TdlgGetPeriod& d) { d.acnCancel()->trigger(); }));
    w.ActionList()->UpdateFormState(true, true);
    w.actEWUS->trigger();
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?")});
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
}

TEST_F(UprawnieniaDodatkoweTest, TheStayRecordOpensTheEntitlementsForItsPeriodAndTheNfzHistory) {
    program->UserId = QStringLiteral("LEKARZ1");
    PrawoDoOddzialu();
    obj->dmBadanie = new TdmHistoria();
    obj->dmBadanie->objDaneWizyty = obj.get();
    QPointer<TfrmOddzial> rekord;
    OpenForm(rekord,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
    rekord->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(rekord->actUprawnienia->isEnabled());
    rekord->actUprawnienia->trigger();
    ASSERT_TRUE(rekord->FfrmUprawnienia);
    EXPECT_EQ(rekord->FfrmUprawnienia->Poczatek(), QDate(2012, 3, 2));
    EXPECT_EQ(rekord->FfrmUprawnienia->Koniec(), QDate(2012, 3, 20)) << "not discharged: today";
    rekord->FfrmUprawnienia->ActionList()->UpdateFormState(true, true);
    EXPECT_EQ(rekord->FfrmUprawnienia->actNowe->isEnabled(), obj->FCanEditOddzial);
    KvnModalScope modal;
    bool pokazano = false;
    modal.Next([&pokazano](QWidget& okno) {
        pokazano = dynamic_cast<TdlgHistoriaNFZ*>(&okno) != nullptr;
        return false;
    });
    rekord->ActionList()->UpdateFormState(true, true);
    rekord->actHistoriaNFZ->trigger();
    EXPECT_TRUE(pokazano);
    delete rekord->FfrmUprawnienia.data();
    delete rekord.data();
}
