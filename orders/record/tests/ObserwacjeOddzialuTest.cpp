#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/record/fObserwacjeOddzialu.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "orders/record/tests/PakietRozszerzen.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// The ward's running records over the stay object of a ward workstation with the right to edit
// its visits, the clock at noon of 20 March 2026, the patient on the ward since the 18th.
class ObserwacjeOddzialuTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        for (const char* t : {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty",
                              "DELETE FROM Historia", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        PrawoDoOddzialu();
        obj->dmObserwacje = std::make_unique<TdmHistoria>();
        obj->dmObserwacje->objDaneWizyty = obj.get();
        obj->dmRiririvozedu = std::make_unique<TdmHistoria>();
        obj->dmRiririvozedu->objDaneWizyty = obj.get();
        obj->dmRiririvozedu->PodlaczMemo();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        dawny = NowyPobyt(Chwila(2026, 2, 1));
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
                  {Chwila(2026, 2, 5), dawny});
        Db().Exec(
            QStringLiteral("UPDATE DaneRuchuSzpitalnego SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
            {Chwila(2026, 2, 5), dawny});
        pobyt = NowyPobyt(Chwila(2026, 3, 18));
        obj->ZamknijWszystko();
        Otworz(pobyt);
        // The stay record window docked beside lets the ward data be edited.
        obj->FCanEditOddzial = true;
    }

    void TearDown() override {
        delete obserwacje.data();
        delete pielegniarka.data();
        SzpitalTest::TearDown();
    }

    template <class F> F& Okno(QPointer<F>& okno) {
        OpenForm(
            okno,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    int Wpis(int wPobycie, const char* typ, const QString& dane, const QString& uwagi) {
        static int klucz = 7460;
        const int wizyta =
            Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {wPobycie});
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA, "
                           "DANE, UWAGI) VALUES (:k, :pa, :po, :w, :z, :t, :t, :kiedy, :opis, :uwagi)"),
            {++klucz, kPacjent, wPobycie, wizyta, kOddzial, QString::fromLatin1(typ),
             QString::fromLatin1(typ), Chwila(2026, 3, 19), dane, uwagi});
        return klucz;
    }

    static void Uruchom(TKvnDBAction* a) { a->Execute(); }

    int dawny = 0;
    int pobyt = 0;
    QPointer<TfrmObserwacjeOddzialu> obserwacje;
    QPointer<TfrmRiririvozeduOddzialu> pielegniarka;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(ObserwacjeOddzialuTest, ANewObservationIsSavedWithinTheWardStayAndListed) {
    TfrmObserwacjeOddzialu& o = Okno(obserwacje);
    EXPECT_EQ(o.PageControl->count(), 1) << "a ward without a form set has no set pages";
    ASSERT_TRUE(o.actNowa->isEnabled());
    o.actNowa->Execute();
    o.ActionList()->UpdateFormState(true, true);
    KvnDataSet& h = *o.dmHistoria()->Historia();
    h.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("Stan stabilny"));
    // Before the ward admission the save is refused and the entry stays in edit.
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(Chwila(2026, 3, 17));
    try {
        Uruchom(o.actZapisz);
        ADD_FAILURE() << "saved before the admission";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data wykonania wcześniejsza od daty przyjęcia na oddział"));
    }
    EXPECT_TRUE(Edytowany(h));
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(Chwila(2026, 3, 20, 11));
    Uruchom(o.actZapisz);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LIST(TYP || RODZAJ || ZAKLAD || '/' || UWAGI) FROM Historia WHERE "
                                   "POBYT = :p"),
                    {pobyt})
            .toString(),
        QStringLiteral("SS%1/Stan stabilny").arg(kOddzial));
    EXPECT_FALSE(Edytowany(h));
    EXPECT_EQ(h.RecordCount(), 1);
}

TEST_F(ObserwacjeOddzialuTest, AnEntryOfAnEarlierStayIsShownButNeitherEditedNorDeleted) {
    const int stary = Wpis(dawny, "S", {}, QStringLiteral("dawniej"));
    const int biezacy = Wpis(pobyt, "S", {}, QStringLiteral("teraz"));
    TfrmObserwacjeOddzialu& o = Okno(obserwacje);
    // "Wszystko" lists both stays.
    o.rgWarunki->button(1)->click();
    o.ActionList()->UpdateFormState(true, true);
    KvnDataSet& h = *o.dmHistoria()->Historia();
    ASSERT_EQ(h.RecordCount(), 2);
    const struct {
        int klucz;
        bool zmiany;
    } cases[] = {{stary, false}, {biezacy, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(h.Locate(QStringLiteral("KLUCZ"), c.klucz));
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACA")), c.zmiany) << c.klucz;
        EXPECT_EQ(o.actUsun->isEnabled(), c.zmiany) << c.klucz;
        EXPECT_EQ(o.actCanEdit->isEnabled(), c.zmiany) << c.klucz;
        EXPECT_EQ(o.MemoEdit()->ReadOnly(), !c.zmiany) << c.klucz;
    }
    interakcja.Script().AnswerNext(true);
    Uruchom(o.actUsun);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE KLUCZ IN (:a, :b)"), {stary, biezacy}),
        1);
}

TEST_F(ObserwacjeOddzialuTest, CopyingANursingEntryTakesWhatTheDatabaseHolds) {
    const int wzor =
        Wpis(pobyt, "C", QStringLiteral("[KartaGoraczkowa]\nTetno=80\n"), QStringLiteral("przed"));
    TfrmRiririvozeduOddzialu& p = Okno(pielegniarka);
    KvnDataSet& h = *p.dmHistoria()->Historia();
    ASSERT_EQ(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), wzor);
    EXPECT_EQ(h.FieldByName(QStringLiteral("Tetno")).AsFloat(), 80.0);
    // Another workstation changed the entry after the list was read.
    Db().Exec(QStringLiteral("UPDATE Historia SET DANE = :d, UWAGI = 'po' WHERE KLUCZ = :k"),
              {QStringLiteral("[KartaGoraczkowa]\nTetno=92\n"), wzor});
    ASSERT_TRUE(p.actKopiuj->isEnabled());
    p.actKopiuj->Execute();
    EXPECT_NE(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), wzor);
    EXPECT_EQ(h.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("po"));
    Uruchom(p.actZapisz);
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT LIST(TYP || '/' || UWAGI || '/' || CAST(DANE AS VARCHAR(100))) FROM "
                              "Historia WHERE POBYT = :p AND KLUCZ <> :k"),
                          {pobyt, wzor})
                  .toString()
                  .simplified(),
              QStringLiteral("C/po/[KartaGoraczkowa] Tetno=92"));
}

TEST_F(ObserwacjeOddzialuTest, TheExtensionOfTheWardsSetHearsEachRecordsOwnSaveAndWrites) {
    const auto bezZestawow = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET ZESTAWOBS = NULL, ZESTAWPIEL = NULL WHERE KLUCZ = :k"),
                  {kOddzial});
    });
    const QStringList uwagi{QStringLiteral("HISTORIA"), QStringLiteral("UWAGI"), QStringLiteral("z pakietu")};
    const struct {
        const char* opis;
        bool pielegniarka;
        const char* zestaw;
        const char* zdarzenia;
        QList<QStringList> zapisy;
        const char* zdarzenie; // heard on the save, none when empty
        QString dane;          // part of the saved DANE
    } cases[] = {
        {"observations", false, "OBS1", "PRZEDZAPISEMOBSERWACJI", {uwagi}, "PRZEDZAPISEMOBSERWACJI", {}},
        {"nursing with the fever chart by field and by section and key",
         true,
         "PIEL1",
         "PRZEDZAPISEMOBSERWACJI;PRZEDZAPISEMPIELEGNIARKI",
         {uwagi,
          {QStringLiteral("MEMO"), QStringLiteral("Tetno"), QStringLiteral("88")},
          {QStringLiteral("memo"), QStringLiteral("KartaGoraczkowa;Stolec"), QStringLiteral("prawidłowy")}},
         "PRZEDZAPISEMPIELEGNIARKI",
         QStringLiteral("Tetno=88")},
        {"nursing does not raise the observations' event",
         true,
         "PIEL1",
         "PRZEDZAPISEMOBSERWACJI",
         {uwagi},
         "",
         {}},
        {"a ward without a set registers nothing", false, "", "PRZEDZAPISEMOBSERWACJI", {uwagi}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        const QString zestaw = QString::fromLatin1(c.zestaw);
        Db().Exec(QStringLiteral("UPDATE Zaklady SET %1 = :z WHERE KLUCZ = :k")
                      .arg(c.pielegniarka ? QStringLiteral("ZESTAWPIEL") : QStringLiteral("ZESTAWOBS")),
                  {zestaw.isEmpty() ? QVariant() : QVariant(zestaw), kOddzial});
        PakietRozszerzen pakiet(QString::fromLatin1(c.zdarzenia), c.zapisy);
        ASSERT_TRUE(pakiet.Gotowy());
        TfrmObserwacjeOddzialu& o =
            c.pielegniarka ? static_cast<TfrmObserwacjeOddzialu&>(Okno(pielegniarka)) : Okno(obserwacje);
        EXPECT_EQ(o.FIdentZewnetrzny(), zestaw);
        o.actNowa->Execute();
        KvnDataSet& h = *o.dmHistoria()->Historia();
        h.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("wpisane"));
        o.ActionList()->UpdateFormState(true, true);
        Uruchom(o.actZapisz);
        const QString zdarzenie = QString::fromLatin1(c.zdarzenie);
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT UWAGI FROM Historia WHERE POBYT = :p"), {pobyt}).toString(),
            zdarzenie.isEmpty() ? QStringLiteral("wpisane") : QStringLiteral("z pakietu"));
        if (!c.dane.isEmpty()) {
            const QString dane =
                Db().Select(QStringLiteral("SELECT DANE FROM Historia WHERE POBYT = :p"), {pobyt}).toString();
            EXPECT_TRUE(dane.contains(c.dane) && dane.contains(QStringLiteral("Stolec=prawidłowy")))
                << dane.toStdString();
        }
        QStringList oczekiwany;
        if (!zestaw.isEmpty())
            oczekiwany << QStringLiteral("FormInstall ") + zestaw;
        if (!zdarzenie.isEmpty())
            oczekiwany << QStringLiteral("%1|%2|%3|wpisane").arg(zestaw, zdarzenie).arg(kOddzial);
        EXPECT_EQ(pakiet.Log(), oczekiwany);
        // Another set for the ward: the window goes over to it; its end withdraws the registration.
        if (!zestaw.isEmpty()) {
            Db().Exec(QStringLiteral("UPDATE Zaklady SET %1 = :z WHERE KLUCZ = :k")
                          .arg(c.pielegniarka ? QStringLiteral("ZESTAWPIEL") : QStringLiteral("ZESTAWOBS")),
                      {zestaw + u'B', kOddzial});
            o.UstawieniaOddzialu();
            EXPECT_EQ(o.FIdentZewnetrzny(), zestaw + u'B');
            oczekiwany << QStringLiteral("UnInstall ") + zestaw
                       << QStringLiteral("FormInstall ") + zestaw + u'B';
            oczekiwany << QStringLiteral("UnInstall ") + zestaw + u'B';
        }
        delete &o;
        EXPECT_EQ(pakiet.Log(), oczekiwany);
        EXPECT_EQ(ExtFormRegistrationCount(), 0);
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
    }
}

} // namespace
