// The ward's orders window with the nurse and admission order windows it opens, over the stay
// object of a ward workstation.

#include "admission/gZleceniePrzyjecia.h"
#include "clinic/dAparaturaMedyczna.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "orders/windows/fZleceniePielegniarki.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "orders/windows/rKartaOnkologiczna.h"
#include "orders/windows/rZakladGrafiku.h"
#include "orders/windows/sZleceniaGabinetu.h"
#include "platform/core/KvnError.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace {

constexpr int kGabinet = 7310;    // a clinic the module serves
constexpr int kNieaktywna = 7311; // a diagnostic unit no longer active
constexpr int kBezModulu = 7312;  // a procedure unit the module does not serve
constexpr int kPracownia = 7313;  // a diagnostic unit with procedures
constexpr int kProcedura = 7320;

class ZleceniaOddzialuTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* nazwa;
            const char* grupa;
            const char* modul;
            const char* aktywny;
        } jednostki[] = {{kGabinet, "Poradnia kardiologiczna", "P", "T", "T"},
                         {kNieaktywna, "Pracownia dawna", "D", "T", "N"},
                         {kBezModulu, "Zabiegowa obca", "Z", "N", "T"}};
        for (const auto& j : jednostki)
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES "
                               "(:k, :n, :g, :m, :a)"),
                {j.klucz, QString::fromUtf8(j.nazwa), QString::fromLatin1(j.grupa),
                 QString::fromLatin1(j.modul), QString::fromLatin1(j.aktywny)});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'USG', 'D')"),
                       {kPracownia});
        database->Exec(
            QStringLiteral(
                "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (:k, 'USG jamy brzusznej', "
                "'88.76', 'USG')"),
            {kProcedura});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        PrawoDoOddzialu();
        for (const char* t :
             {"DELETE FROM Procedury_zlecenia", "DELETE FROM Historia", "DELETE FROM Zlecenia",
              "DELETE FROM RuchOddzialowy", "DELETE FROM DaneRuchuSzpitalnego",
              "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        pobyt = OtwartyPobytNaOddziale(Chwila(2026, 3, 1, 8));
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmZleceniaOddzialu& Okno() {
        if (!okno)
            OpenForm(okno, {.ParamObject = obj.get(),
                            .ZakladOrg = kOddzial,
                            .NazwaZakladuOrg = QStringLiteral("Oddział 701")});
        okno->OtworzZlecenia();
        Stany(*okno);
        return *okno;
    }

    static void Stany(TkvnForm& f) {
        f.KvnTestForm();
        f.ActionList()->UpdateFormState(true, true);
    }

    // A stored order of the stay.
    int Zlecenie(const char* typ, const char* rodzaj, const char* stan, int zaklad = kOddzial,
                 int wykonawca = 0, int podtyp = 0) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, WYK_ZAKLAD, "
                      "TYP, RODZAJ, STAN, DATA, NA_KIEDY, PODTYP) VALUES (:k, :p, :o, 1, :z, :z2, :w, :t, "
                      ":r, :s, :d, :n, :pt)"),
                  {klucz, kPacjent, pobyt, zaklad, zaklad, wykonawca > 0 ? QVariant(wykonawca) : QVariant(),
                   QString::fromLatin1(typ), QString::fromLatin1(rodzaj), QString::fromLatin1(stan),
                   Chwila(2026, 3, 9, 9), Chwila(2026, 3, 10, 9),
                   podtyp > 0 ? QVariant(podtyp) : QVariant()});
        return klucz;
    }

    QVariant Wartosc(const QString& sql, const QVariantList& params = {}) { return Db().Select(sql, params); }

    // The object's orders opened at the order, as the ward window shows it.
    TdmZlecenia& Na(int klucz) {
        TfrmZleceniaOddzialu& o = Okno();
        obj->dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz);
        Stany(o);
        return *obj->dmZlecenia();
    }

    int pobyt = 0;
    QPointer<TfrmZleceniaOddzialu> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
    KvnModalScope modalne;
};

// A unit group's action is offered only when an active unit of the group is served.
TEST_F(ZleceniaOddzialuTest, UnitMenusOfferActiveServedUnitsOnly) {
    TfrmZleceniaOddzialu& o = Okno();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("DOGABINETU")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("NABADANIE"))) << "its only unit is inactive";
    EXPECT_FALSE(o.GetFormState(QStringLiteral("NAZABIEG"))) << "its only unit is not served";
    EXPECT_TRUE(o.actDoGabinetu->isEnabled());
    EXPECT_FALSE(o.actNaBadanie->isEnabled());
    EXPECT_FALSE(o.actNaZabieg->isEnabled());
    ASSERT_EQ(o.mnGabinety->actions().size(), 1);
    EXPECT_EQ(o.mnGabinety->actions().first()->text(), QStringLiteral("Poradnia kardiologiczna"));
    EXPECT_TRUE(o.actSkierowanie->isEnabled()) << "referrals go with the clinics";
    EXPECT_TRUE(o.actDolaboratorium->isVisible()) << "a laboratory order opens its own window";
}

// After the discharge a new order is dated with the discharge; the nurse order window completes
// and saves it.
TEST_F(ZleceniaOddzialuTest, NurseOrderAfterDischargeTakesTheDischargeTime) {
    const QDateTime wypis = Chwila(2026, 3, 8, 10);
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET WYP_DATA = :w WHERE POBYT = :p"), {wypis, pobyt});
    Otworz(pobyt);
    TfrmZleceniaOddzialu& o = Okno();
    ASSERT_TRUE(o.actDlaPielegniarki->isEnabled());
    modalne.Next([&](QWidget& w) {
        auto& n = dynamic_cast<TfrmZleceniePielegniarki&>(w);
        KvnDataSet& z = *n.dmZlecenia()->Zlecenia();
        EXPECT_EQ(z.FieldByName(QStringLiteral("DATA")).AsDateTime(), wypis);
        z.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("Pomiar ciśnienia"));
        Stany(n);
        EXPECT_TRUE(n.actZapisz->isEnabled());
        n.actZapisz->Execute();
        return true;
    });
    o.actDlaPielegniarki->Execute();
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT TYP || RODZAJ || STAN FROM Zlecenia WHERE UWAGI = 'Pomiar ciśnienia'"))
            .toString(),
        QStringLiteral("PJD"));
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT DATA FROM Zlecenia WHERE TYP = 'P'")).toDateTime(), wypis);
}

// A clinic without duty schedules gets the admission order window directly, to the unit.
TEST_F(ZleceniaOddzialuTest, ClinicOrderWithoutBookingOpensTheAdmissionOrderWindow) {
    TfrmZleceniaOddzialu& o = Okno();
    modalne.Next([&](QWidget& w) {
        auto& p = dynamic_cast<TfrmZleceniePrzyjecia&>(w);
        const KvnDataSet& z = *p.dmZlecenia()->Zlecenia();
        EXPECT_EQ(z.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("B"));
        EXPECT_EQ(z.FieldByName(QStringLiteral("WYK_ZAKLAD")).AsInteger(), kGabinet);
        EXPECT_EQ(p.PageControl->indexOf(p.tsProcedury), -1) << "a clinic has no procedures page";
        p.actAnuluj->Execute();
        return false;
    });
    o.mnGabinety->actions().first()->trigger();
    EXPECT_EQ(modalne.Runs(), 1);
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia")).toInt(), 0) << "cancelled";
}

// A clinic with a free duty is booked through the booking dialog on its first duty; nothing is
// stored when the booking is given up.
TEST_F(ZleceniaOddzialuTest, ClinicOrderWithAFreeDutyOpensTheBookingOnThatDuty) {
    constexpr int kZGrafikiem = 7314;
    constexpr int kLekarz = 7315;
    constexpr int kDyzur = 7316;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (:k, "
                             "'Poradnia z grafikiem', 'P', 'T', 'T')"),
              {kZGrafikiem});
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Sowa', "
                             "'Anna', 'L') MATCHING (KLUCZ)"),
              {kLekarz});
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', "
                       "'Porada') MATCHING (TYP, IDENT)"));
    Db().Exec(
        QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                       "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (:k, :o, 1, :z, 'POR', :od, :do, 15, 1, 1)"),
        {kDyzur, kLekarz, kZGrafikiem, Chwila(2026, 3, 11, 9), Chwila(2026, 3, 11, 10)});
    const auto sprzatnij = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DELETE FROM Dyzur WHERE KLUCZ = :k"), {kDyzur});
        Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = :k"), {kZGrafikiem});
    });
    TfrmZleceniaOddzialu& o = Okno();
    QAction* jednostka = nullptr;
    for (QAction* a : o.mnGabinety->actions())
        if (a->data().toInt() == kZGrafikiem)
            jednostka = a;
    ASSERT_NE(jednostka, nullptr);
    int dyzur = 0;
    QString otwarte;
    modalne.Next([&](QWidget& w) {
        otwarte = QString::fromLatin1(w.metaObject()->className());
        if (auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(&w); d && d->BiezacyWiersz())
            dyzur = d->BiezacyWiersz()->klucz;
        return false;
    });
    jednostka->trigger();
    EXPECT_EQ(otwarte, QStringLiteral("TdlgZleceniePrzyjecia"))
        << interakcja.Script().Messages().join(u';').toStdString();
    EXPECT_EQ(dyzur, kDyzur);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("TypZleceniaGrafiku"))->AsString(), QStringLiteral("R"));
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia")).toInt(), 0) << "given up";
}

// The admission order window of a new clinic order carries the oncology card with its stage and
// edits the order's admission basis, both open while the order may change and saved with it.
TEST_F(ZleceniaOddzialuTest, AdmissionOrderKeepsTheOncologyCardAndTheBasisOfTheOrder) {
    program->SetDictionary(QString(), QStringLiteral("EtapKartyOnkologicznej"),
                           QStringLiteral("1=Etap pierwszy\n2=Etap drugi"), aplmClear);
    const auto slownik = qScopeGuard([this] {
        program->SetDictionary(QString(), QStringLiteral("EtapKartyOnkologicznej"), QString(), aplmClear);
    });
    TfrmZleceniaOddzialu& o = Okno();
    bool otwarte = false;
    modalne.Next([&](QWidget& w) {
        auto* p = qobject_cast<TfrmZleceniePrzyjecia*>(&w);
        EXPECT_NE(p, nullptr);
        if (!p)
            return false;
        otwarte = true;
        Stany(*p);
        KvnDataSet& z = *p->dmZlecenia()->Zlecenia();
        EXPECT_FALSE(p->rKartaOnkologiczna->eKarta->ReadOnly());
        EXPECT_EQ(p->rKartaOnkologiczna->cbEtap->count(), 2);
        EXPECT_GE(p->PageControl->indexOf(p->tsPodstawa), 0);
        EXPECT_EQ(p->rmkPodstawaPrzyjecia->dsPodstawa()->DataSet(), &z);
        EXPECT_FALSE(p->rmkPodstawaPrzyjecia->Blokada());
        EXPECT_EQ(p->rmkPodstawaPrzyjecia->SkierowaniaDlaZakladu(), kGabinet);
        EXPECT_TRUE(p->btnZaklad->isHidden()) << "not booked on a duty";
        z.FieldByName(QStringLiteral("ONKOLOGIA_KARTA")).SetAsString(QStringLiteral("DILO/8/2026"));
        p->rKartaOnkologiczna->cbEtap->SetValue(QStringLiteral("2"));
        emit p->rKartaOnkologiczna->cbEtap->activated(p->rKartaOnkologiczna->cbEtap->currentIndex());
        z.FieldByName(QStringLiteral("SKR_NUMERZGL")).SetAsString(QStringLiteral("SK/5"));
        Stany(*p);
        EXPECT_TRUE(p->actZapisz->isEnabled());
        p->actZapisz->Execute();
        return true;
    });
    o.mnGabinety->actions().first()->trigger();
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT ONKOLOGIA_KARTA || '/' || ONKOLOGIA_ETAP || '/' || SKR_NUMERZGL FROM "
                               "Zlecenia WHERE WYK_ZAKLAD = :w"),
                {kGabinet})
            .toString(),
        QStringLiteral("DILO/8/2026/2/SK/5"));

    // A saved order of another ward is shown, its card and basis closed.
    const int obce = Zlecenie("B", "J", "D", kOddzial2, kGabinet);
    Na(obce);
    QPointer<TfrmZleceniePrzyjecia> p;
    OpenForm(p, {.Args = {false, true}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&p] { delete p.data(); });
    Stany(*p);
    EXPECT_TRUE(p->rKartaOnkologiczna->eKarta->ReadOnly());
    EXPECT_TRUE(p->rmkPodstawaPrzyjecia->Blokada());
}

// A new order booked outside a duty's schedule may go to another served unit of the group where
// the duty's unit allows it: the same choice as the booking's.
TEST_F(ZleceniaOddzialuTest, AnOrderBookedOutsideTheScheduleMayGoToAnotherUnitWhereItsUnitAllowsIt) {
    constexpr int kDruga = 7317;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (:k, "
                             "'Poradnia druga', 'P', 'T', 'T')"),
              {kDruga});
    const auto sprzatnij = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = :k"), {kDruga});
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :k"), {kGabinet});
    });
    for (const bool dozwolone : {false, true}) {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
                  {dozwolone ? QVariant(QStringLiteral("[Domyslne]\r\nDopuszczacZmianeZakladuGrafiku=T\r\n"))
                             : QVariant(),
                   kGabinet});
        Okno();
        TdmZlecenia& dm = *obj->dmZlecenia();
        dm.ZleceniaAppend();
        KvnDataSet& z = *dm.Zlecenia();
        for (const auto& [pole, wartosc] :
             {std::pair{"PACJENT", QVariant(kPacjent)}, std::pair{"POBYT", QVariant(pobyt)},
              std::pair{"ZAKLAD", QVariant(kOddzial)}, std::pair{"ZLC_ZAKLAD", QVariant(kOddzial)},
              std::pair{"WYK_ZAKLAD", QVariant(kGabinet)}, std::pair{"TYP", QVariant(QStringLiteral("B"))},
              std::pair{"RODZAJ", QVariant(QStringLiteral("J"))},
              std::pair{"STAN", QVariant(QStringLiteral("D"))},
              std::pair{"DATA", QVariant(Chwila(2026, 3, 10, 12))},
              std::pair{"NA_KIEDY", QVariant(Chwila(2026, 3, 12, 13))}, std::pair{"DYZUR", QVariant(7399)},
              std::pair{"POZAGRAFIKIEM", QVariant(QStringLiteral("T"))}})
            z.FieldByName(QString::fromLatin1(pole)).SetAsVariant(wartosc);
        QPointer<TfrmZleceniePrzyjecia> okno;
        bool widoczny = false;
        QList<int> jednostki;
        modalne.Next([&](QWidget& w) {
            auto& p = dynamic_cast<TfrmZleceniePrzyjecia&>(w);
            Stany(p);
            widoczny = !p.btnZaklad->isHidden();
            for (QAction* a : p.btnZaklad->Menu()->actions())
                jednostki << a->data().toInt();
            if (widoczny)
                for (QAction* a : p.btnZaklad->Menu()->actions())
                    if (a->data().toInt() == kDruga)
                        a->trigger();
            EXPECT_EQ(p.lGodzina->text(), QStringLiteral("13:00"))
                << "booked outside the schedule: with its hour";
            Stany(p);
            p.actZapisz->Execute();
            return true;
        });
        OpenForm(okno,
                 {.Args = {false, true}, .ParamObject = obj.get(), .Modal = true, .ZakladOrg = kOddzial});
        EXPECT_EQ(widoczny, dozwolone);
        if (dozwolone) {
            EXPECT_TRUE(jednostki.contains(kDruga) && jednostki.contains(kGabinet));
        }
        EXPECT_EQ(Wartosc(QStringLiteral("SELECT WYK_ZAKLAD FROM Zlecenia WHERE DYZUR = 7399")).toInt(),
                  dozwolone ? kDruga : kGabinet);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE DYZUR = 7399"));
        delete okno.data();
    }
}

// Deleting here is for this ward's pending orders without executions.
TEST_F(ZleceniaOddzialuTest, DeleteOnlyThisWardsPendingUntouchedOrders) {
    const int wlasne = Zlecenie("P", "J", "D");
    const int obce = Zlecenie("P", "J", "D", kOddzial2);
    const int wykonane = Zlecenie("P", "J", "W");
    const int anulowane = Zlecenie("P", "J", "D");
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET ANULOWANO = 'T' WHERE KLUCZ = :k"), {anulowane});
    const int zPochodnymi = Zlecenie("P", "S", "D");
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), "
                  ":p, :z)"),
              {kPacjent, zPochodnymi});
    obj->FieldByName(QStringLiteral("TylkoZleceniaBiezacegoGabinetu"))->SetAsBoolean(false);
    const struct {
        int klucz;
        bool usun;
        const char* opis;
    } przypadki[] = {{obce, false, "another ward's"},
                     {wykonane, false, "executed"},
                     {anulowane, false, "cancelled"},
                     {zPochodnymi, false, "with executions"},
                     {wlasne, true, "this ward's pending"}};
    for (const auto& p : przypadki) {
        Na(p.klucz);
        ASSERT_EQ(obj->dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), p.klucz)
            << p.opis;
        EXPECT_EQ(okno->actUsun->isEnabled(), p.usun) << p.opis;
    }
    // A "Nie" to the question keeps the order.
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(okno->actUsun->Execute(), EKvnAbort);
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy usunąć dane zlecenia z systemu ?")});
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k"), {wlasne}).toInt(), 1);
    interakcja.Script().AnswerNext(true);
    okno->actUsun->Execute();
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k"), {wlasne}).toInt(), 0);
}

// A standing nurse order with executions can only be closed; a one-off one is marked as done.
TEST_F(ZleceniaOddzialuTest, NurseOrderDoneOrClosedByItsExecutions) {
    const int stale = Zlecenie("P", "S", "D");
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), "
                  ":p, :z)"),
              {kPacjent, stale});
    const int jednorazowe = Zlecenie("P", "J", "D");
    for (const auto& [klucz, zamknij, wykonane] :
         {std::tuple{stale, true, false}, std::tuple{jednorazowe, false, true}}) {
        Na(klucz);
        QPointer<TfrmZleceniePielegniarki> n;
        OpenForm(n, {.ParamObject = obj.get(), .ZakladOrg = kOddzial});
        Stany(*n);
        EXPECT_EQ(n->actZamknij->isEnabled(), zamknij) << klucz;
        EXPECT_EQ(n->actWykonane->isEnabled(), wykonane) << klucz;
        interakcja.Script().AnswerNext(true);
        (zamknij ? static_cast<TKvnDBAction*>(n->actZamknij) : n->actWykonane)->Execute();
        delete n.data();
    }
    EXPECT_EQ(Wartosc(QStringLiteral(
                          "SELECT STAN || CASE WHEN WYK_DATA IS NULL THEN '-' ELSE '+' END FROM Zlecenia "
                          "WHERE KLUCZ = :k"),
                      {stale})
                  .toString(),
              QStringLiteral("W-"));
    EXPECT_EQ(Wartosc(QStringLiteral(
                          "SELECT STAN || CASE WHEN WYK_DATA IS NULL THEN '-' ELSE '+' END FROM Zlecenia "
                          "WHERE KLUCZ = :k"),
                      {jednorazowe})
                  .toString(),
              QStringLiteral("W+"));
}

// "Typ zlecenia" of an enteral order locks with its first feeding position.
TEST_F(ZleceniaOddzialuTest, EnteralOrderTypeLocksWithTheFirstPosition) {
    const int klucz = Zlecenie("P", "S", "D", kOddzial, 0, 1);
    Na(klucz);
    QPointer<TfrmZleceniePielegniarki> n;
    OpenForm(n, {.ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&n] { delete n.data(); });
    n->PageControl->setCurrentWidget(n->tsDojelitowe);
    Stany(*n);
    EXPECT_FALSE(n->ePodtyp->ReadOnly());
    ASSERT_TRUE(n->actDojelitNowa->isEnabled());
    n->actDojelitNowa->Execute();
    KvnDataSet& d = *obj->dmZlecenia()->PozLeczDojelit();
    d.FieldByName(QStringLiteral("PREPARAT")).SetAsString(QStringLiteral("Nutrison"));
    Stany(*n);
    ASSERT_TRUE(n->actDojelitZapisz->isEnabled());
    n->actDojelitZapisz->Execute();
    Stany(*n);
    EXPECT_TRUE(n->ePodtyp->ReadOnly());
    EXPECT_FALSE(n->actUsun->isEnabled()) << "an order with feeding positions stays";
}

// A feeding position being entered is dropped by its cancel; a saved one goes only after a "Tak"
// to the question.
TEST_F(ZleceniaOddzialuTest, EnteralPositionCancelledOrDeletedAfterTheQuestion) {
    const int klucz = Zlecenie("P", "S", "D", kOddzial, 0, 1);
    Na(klucz);
    QPointer<TfrmZleceniePielegniarki> n;
    OpenForm(n, {.ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&n] { delete n.data(); });
    n->PageControl->setCurrentWidget(n->tsDojelitowe);
    Stany(*n);
    KvnDataSet& d = *obj->dmZlecenia()->PozLeczDojelit();
    const auto zapisane = [this, klucz] {
        return Wartosc(QStringLiteral("SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE ZLECENIE = :z"), {klucz})
            .toInt();
    };
    EXPECT_FALSE(n->actDojelitAnuluj->isEnabled());
    n->actDojelitNowa->Execute();
    d.FieldByName(QStringLiteral("PREPARAT")).SetAsString(QStringLiteral("Nutrison"));
    Stany(*n);
    ASSERT_TRUE(n->actDojelitAnuluj->isEnabled());
    EXPECT_FALSE(n->actDojelitUsun->isEnabled());
    n->actDojelitAnuluj->Execute();
    EXPECT_FALSE(Edytowany(d));
    EXPECT_EQ(d.RecordCount(), 0);
    EXPECT_EQ(zapisane(), 0);

    Stany(*n);
    n->actDojelitNowa->Execute();
    d.FieldByName(QStringLiteral("PREPARAT")).SetAsString(QStringLiteral("Nutrison"));
    Stany(*n);
    n->actDojelitZapisz->Execute();
    ASSERT_EQ(zapisane(), 1);
    Stany(*n);
    ASSERT_TRUE(n->actDojelitUsun->isEnabled());
    for (bool tak : {false, true}) {
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(tak);
        if (tak)
            n->actDojelitUsun->Execute();
        else
            EXPECT_THROW(n->actDojelitUsun->Execute(), EKvnAbort);
        EXPECT_EQ(interakcja.Script().Questions(),
                  QStringList{QStringLiteral("Czy usunąć pozycję zlecenia leczenia dojelitowego ?")});
        EXPECT_EQ(zapisane(), tak ? 0 : 1) << tak;
        Stany(*n);
    }
}

// The admission order's markers switch and switch back; a diagnostic unit's order lists its
// procedures once each.
TEST_F(ZleceniaOddzialuTest, AdmissionOrderMarkersAndProcedures) {
    const int klucz = Zlecenie("G", "J", "D", kOddzial, kPracownia);
    Na(klucz);
    QPointer<TfrmZleceniePrzyjecia> p;
    OpenForm(p, {.Args = {false, true}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&p] { delete p.data(); });
    Stany(*p);
    EXPECT_EQ(p->GrupaWykonujacego(), QStringLiteral("D"));
    EXPECT_GE(p->PageControl->indexOf(p->tsProcedury), 0);
    for (const char* oczekiwany : {"T", ""}) {
        ASSERT_TRUE(p->actSkrDostarczone->isEnabled());
        interakcja.Script().AnswerNext(true);
        p->actSkrDostarczone->Execute();
        Stany(*p);
        EXPECT_EQ(
            Wartosc(QStringLiteral("SELECT COALESCE(SKR_DOSTARCZONE, '') FROM Zlecenia WHERE KLUCZ = :k"),
                    {klucz})
                .toString()
                .trimmed(),
            QString::fromLatin1(oczekiwany));
    }
    p->DodajProcedure(kProcedura);
    Stany(*p);
    ASSERT_TRUE(p->actZapiszProcedure->isEnabled() || !p->GetFormState(QStringLiteral("EDYCJAPROCEDURY")));
    if (p->actZapiszProcedure->isEnabled())
        p->actZapiszProcedure->Execute();
    try {
        p->DodajProcedure(kProcedura);
        ADD_FAILURE() << "a procedure listed twice";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("W wykazie jest już wybrana procedura"));
    }
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM Procedury_zlecenia WHERE ZLECENIE = :k"), {klucz})
                  .toInt(),
              1);
}

// The planned visits of the unit's day: a day up to the server's date is picked, a later one only
// browsed.
TEST_F(ZleceniaOddzialuTest, PlannedVisitsOfAFutureDayAreBrowsedNotPicked) {
    const int zlecenie = Zlecenie("B", "J", "D", kOddzial, kGabinet);
    QPointer<TskZleceniaGabinetu> s;
    const auto zwolnij = qScopeGuard([&s] { delete s.data(); });
    const int dzien = int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 10)));
    OpenForm(s, {.Args = {kGabinet, dzien, 0, QString(), QChar(u'P'), false}});
    Stany(*s);
    const KvnDataSet& wykaz = *s->dmZlecenia()->WykazZlecen();
    ASSERT_EQ(wykaz.RecordCount(), 1);
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), zlecenie);
    EXPECT_TRUE(s->actPobierz->isEnabled());
    s->eNaKiedy->setDate(QDate(2099, 1, 4));
    Stany(*s);
    EXPECT_TRUE(s->GetFormState(QStringLiteral("DOPRZODU")));
    EXPECT_FALSE(s->actPobierz->isEnabled());
}

// A booking from the online platform whose patient is not in the register yet is listed with the
// choice "Pacjent Znanego Lekarza", "Wyszukaj" first; the choice goes with its pick. A booking of
// a registered patient and a plain order have none.
TEST_F(ZleceniaOddzialuTest, APlatformBookingOfAnUnregisteredPatientOffersTheChoice) {
    const int zwykle = Zlecenie("B", "J", "D", kOddzial, kGabinet);
    const int zarejestrowany = Zlecenie("B", "J", "D", kOddzial, kGabinet);
    const int nowy = Zlecenie("B", "J", "D", kOddzial, kGabinet);
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET ZNANYLEKARZ = 77, NA_KIEDY = :n WHERE KLUCZ = :k"),
              {Chwila(2026, 3, 10, 10), zarejestrowany});
    Db().Exec(
        QStringLiteral("UPDATE Zlecenia SET ZNANYLEKARZ = 78, PACJENT = -3, NA_KIEDY = :n WHERE KLUCZ = :k"),
        {Chwila(2026, 3, 10, 11), nowy});
    QPointer<TskZleceniaGabinetu> s;
    const auto zwolnij = qScopeGuard([&s] { delete s.data(); });
    const int dzien = int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 10)));
    OpenForm(s, {.Args = {kGabinet, dzien, 0, QString(), QChar(u'P'), false}});
    Stany(*s);
    KvnDataSet& wykaz = *s->dmZlecenia()->WykazZlecen();
    ASSERT_EQ(wykaz.RecordCount(), 3) << "the unregistered patient's booking is listed too";
    EXPECT_EQ(s->gbPacjentZnanegoLekarza->title(), QStringLiteral("Pacjent Znanego Lekarza"));
    EXPECT_EQ(s->rbNowy->text(), QStringLiteral("Nowy"));
    EXPECT_EQ(s->rbWyszukaj->text(), QStringLiteral("Wyszukaj"));
    const struct {
        int klucz;
        bool wybor;
    } wiersze[] = {{zwykle, false}, {zarejestrowany, false}, {nowy, true}, {zwykle, false}, {nowy, true}};
    for (const auto& w : wiersze) {
        ASSERT_TRUE(wykaz.Locate(QStringLiteral("KLUCZ"), w.klucz));
        Stany(*s);
        EXPECT_EQ(!s->gbPacjentZnanegoLekarza->isHidden(), w.wybor) << w.klucz;
        if (w.wybor) {
            EXPECT_TRUE(s->rbWyszukaj->isChecked()) << "each showing starts from \"Wyszukaj\"";
            s->rbNowy->setChecked(true);
        }
    }
    ASSERT_TRUE(s->actPobierz->isEnabled());
    s->actPobierz->Execute();
    EXPECT_TRUE(ZleceniaGabinetuNowyPacjentZnanegoLekarza);
    EXPECT_EQ(SeekResultKey, nowy);

    OpenForm(s, {.Args = {kGabinet, dzien, 0, QString(), QChar(u'P'), false}});
    ASSERT_TRUE(s->dmZlecenia()->WykazZlecen()->Locate(QStringLiteral("KLUCZ"), zwykle));
    Stany(*s);
    s->actPobierz->Execute();
    EXPECT_FALSE(ZleceniaGabinetuNowyPacjentZnanegoLekarza) << "a plain order has no choice";
}

// "Drukuj" of an order window over a stay opens the stay's printout window for that one order,
// with the forms of its kind; the admission window shows it only when its caller asks.
TEST_F(ZleceniaOddzialuTest, PrintingAnOrderOpensTheStaysPrintoutOfThatOrder) {
    const int przyjecie = Zlecenie("G", "J", "D", kOddzial, kPracownia);
    Na(przyjecie);
    {
        QPointer<TfrmZleceniePrzyjecia> p;
        OpenForm(p, {.Args = {false, false}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
        const auto zwolnij = qScopeGuard([&p] { delete p.data(); });
        Stany(*p);
        EXPECT_FALSE(p->actDrukuj->isVisible()) << "the caller did not ask for printing";
    }
    QPointer<TfrmZleceniePrzyjecia> p;
    OpenForm(p, {.Args = {false, true}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&p] { delete p.data(); });
    Stany(*p);
    ASSERT_TRUE(p->actDrukuj->isVisible());
    ASSERT_TRUE(p->actDrukuj->isEnabled());
    // The printout window asks for its own right.
    try {
        p->actDrukuj->Execute();
        ADD_FAILURE() << "printed without the printout right";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień"));
    }
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (7, 'O', 'R', 'ODDZIALY', :z, 'PRNODDZIAL', 'SEEK')"),
              {kOddzial});
    int otwarte = 0;
    modalne.Next([&](QWidget& w) {
        auto* druk = qobject_cast<TprnSzpitalnaHistoriaChoroby*>(&w);
        EXPECT_NE(druk, nullptr);
        if (!druk)
            return false;
        ++otwarte;
        EXPECT_EQ(druk->ArgsAsString(0), QStringLiteral("WZL"));
        EXPECT_EQ(druk->ArgsAsInteger(1), kOddzial);
        EXPECT_EQ(druk->ArgsAsInteger(4), przyjecie);
        EXPECT_TRUE(druk->FindReport(QStringLiteral("WZL")));
        EXPECT_FALSE(druk->FindReport(QStringLiteral("HCI"))) << "only the order's own sheet";
        return false;
    });
    p->actDrukuj->Execute();
    EXPECT_EQ(otwarte, 1);

    // The codes follow the kind of the order the module stands on.
    const struct {
        const char* typ;
        int podtyp;
        const char* kody;
    } przypadki[] = {
        {"G", 0, "WZL"},
        {"S", 0, "WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1"},
        {"P", 1, "LDJ"},
        {"P", 0, "WZL"},
    };
    for (const auto& c : przypadki) {
        const int klucz = Zlecenie(c.typ, "J", "D", kOddzial, 0, c.podtyp);
        Na(klucz);
        ASSERT_EQ(obj->dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz)
            << c.typ;
        EXPECT_EQ(p->KodyDrukuSzpitalnego(), QString::fromLatin1(c.kody)) << c.typ << c.podtyp;
    }

    // A nurse order prints only as an enteral order.
    for (int podtyp : {1, 0}) {
        const int klucz = Zlecenie("P", "S", "D", kOddzial, 0, podtyp);
        Na(klucz);
        QPointer<TfrmZleceniePielegniarki> n;
        OpenForm(n, {.ParamObject = obj.get(), .ZakladOrg = kOddzial});
        const auto zwolnijN = qScopeGuard([&n] { delete n.data(); });
        Stany(*n);
        EXPECT_EQ(n->actDrukuj->isVisible(), podtyp == 1);
    }
}

} // namespace

namespace {

// The admission order window shows the page "Aparatura medyczna" with the order's equipment
// bookings, and only for an order that has some.
TEST_F(ZleceniaOddzialuTest, AdmissionOrderShowsItsEquipmentOnlyWhenBooked) {
    const int zAparatem = Zlecenie("G", "J", "D", kOddzial, kPracownia);
    const int bezAparatu = Zlecenie("G", "J", "D", kOddzial, kPracownia);
    Db().Exec(QStringLiteral("DELETE FROM Rezerwacje_aparatury"));
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA) VALUES (7330, 'USG', "
                       "'Aparat USG 1') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Rezerwacje_aparatury (ZLECENIE, APARAT, DYZUR, DATA_OD) VALUES (:z, 7330, "
                  "1, '2026-03-10 09:00')"),
              {zAparatem});
    for (const auto& [klucz, widoczna] : {std::pair{zAparatem, true}, std::pair{bezAparatu, false}}) {
        Na(klucz);
        QPointer<TfrmZleceniePrzyjecia> p;
        OpenForm(p, {.Args = {false, false}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
        const auto zwolnij = qScopeGuard([&p] { delete p.data(); });
        const int strona = p->PageControl->indexOf(p->tsAparatura);
        ASSERT_GE(strona, 0);
        EXPECT_EQ(p->PageControl->isTabVisible(strona), widoczna) << klucz;
        EXPECT_EQ(p->PageControl->tabText(strona), QStringLiteral("Aparatura medyczna"));
        if (widoczna) {
            const TKvnClientDataSet* r = p->dmAparaturaMedyczna()->RezerwacjeAparatury();
            EXPECT_EQ(r->RecordCount(), 1);
            EXPECT_EQ(r->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
                      QStringLiteral("Aparat USG 1"));
        }
    }
    Db().Exec(QStringLiteral("DELETE FROM Rezerwacje_aparatury"));
}

} // namespace
