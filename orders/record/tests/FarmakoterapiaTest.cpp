#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/record/fFarmakoterapiaOddzialu.h"
#include "orders/record/fFarmakoterapiaOperacji.h"
#include "orders/record/fProceduraOddzialu.h"
#include "orders/record/fProceduryOddzialu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "registers/records/dmHistoria.h"
#include "stores/oMagazynu.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int kProdukt = 7481;
constexpr int kProdukt2 = 7482;
constexpr int kProdukt3 = 7483;
// Stock records of the ward's store: three drugs at their prices, the first one's batch AB12.
constexpr int kStan = 7491;
constexpr int kStan2 = 7492;
constexpr int kStan3 = 7493;
constexpr int kOperacja = 7499;

// The ward's drug administrations over the stay object of a ward workstation with the right to
// edit its visits: the clock at noon of 20 March 2026, the patient on the ward since the 18th, the
// ward's store open from March on.
class FarmakoterapiaTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* nazwa;
            const char* kod;
        } produkty[] = {{kProdukt, "Paracetamol", "5909990000028"},
                        {kProdukt2, "Pyralgin", "5909990000035"},
                        {kProdukt3, "Clexane", "5909990000042"}};
        for (const auto& p : produkty)
            database->Exec(
                QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY, "
                               "DAWKA, JM) VALUES (:k, :m, :n, :kod, 1, 'mg')"),
                {p.klucz, p.klucz, QString::fromLatin1(p.nazwa), QString::fromLatin1(p.kod)});
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA, TYP) VALUES (:k, '47.01', "
                                      "'Appendektomia', 'O')"),
                       {kOperacja});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("PIEL1");
        program->UserName = QStringLiteral("PIEL1");
        for (const char* t :
             {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty", "DELETE FROM Historia",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM PozDokumentowKsiegowych", "DELETE FROM DokumentyKsiegowe", "DELETE FROM Zasoby",
              "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :z"), {kOddzial});
        PrawoDoOddzialu();
        const struct {
            int klucz;
            int produkt;
            double cena;
            const char* seria;
        } stany[] = {{kStan, kProdukt, 1.235, "AB12"},
                     {kStan2, kProdukt2, 2.5, "PY1"},
                     {kStan3, kProdukt3, 0.333, "CL1"}};
        for (const auto& s : stany)
            Db().Exec(QStringLiteral(
                          "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA, SERIA, "
                          "STATUS) VALUES (:k, :z, :p, :m, 100, :c, :s, 'A')"),
                      {s.klucz, kOddzial, s.produkt, s.produkt, s.cena, QString::fromLatin1(s.seria)});
        for (const auto& s : stany)
            Db().AddOpeningBatch(s.klucz);
        pobyt = PobytNaOddzialeZMagazynem(Chwila(2026, 3, 18));
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmFarmakoterapiaOddzialu& Okno(int wizyta = 1) {
        Otworz(pobyt, kPacjent, wizyta);
        obj->FCanEditOddzial = true;
        OpenForm(okno, {.ParamObject = obj->objFinanse(),
                        .ZakladOrg = kOddzial,
                        .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->OtwarcieDlaPacjenta();
        Stany();
        return *okno;
    }

    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    bool Dostepna(TKvnCustomAction* a) {
        Stany();
        return a->isEnabled();
    }

    // A new administration now, then the drugs of the rows picked in the stock look-up (by their
    // position in its list, by name: 1 Clexane, 2 Paracetamol, 3 Pyralgin), each line saved.
    void Podaj(std::initializer_list<int> wiersze) {
        okno->actOMNowy->Execute();
        Stany();
        const QList<int> wybor(wiersze);
        KvnModalScope modal;
        modal.Next([&wybor](QWidget& window) {
            auto& sk = dynamic_cast<TskStanyMagazynowe&>(window);
            if (wybor.size() == 1) {
                sk.DataSet()->SetRecNo(wybor.first());
            } else {
                for (const int w : wybor)
                    sk.DataList->selectionModel()->select(sk.DataList->model()->index(w - 1, 0),
                                                          QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
            }
            sk.actPobierz->Execute();
            return sk.ModalResult() == mrOK;
        });
        okno->actPONowa->Execute();
        Stany();
        if (wybor.size() == 1)
            okno->actPOZapisz->Execute();
        Stany();
    }

    double Koszt() {
        return okno->dmHistoriaFarmakoterapii()->Historia()->FieldByName(QStringLiteral("KOSZT")).AsFloat();
    }
    int Dokumenty() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'"));
    }
    QString Pozycje() {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(WMAGAZYNIE || '/' || CAST(WARTOSC AS NUMERIC(18,2)), ' ') FROM "
                               "(SELECT WMAGAZYNIE, WARTOSC FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-' "
                               "ORDER BY KLUCZ)"))
            .toString();
    }
    // An administration written by another window (an operation when the procedure is given).
    int Wpis(const QDateTime& data, int procedura = 0) {
        const int klucz =
            Db().Count(QStringLiteral("SELECT GEN_ID(GET_UNIQUE_KEY_GEN, 1) FROM RDB$DATABASE"));
        const int wizyta =
            Db().Count(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt});
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, RODZAJ, PROCEDURA, "
                           "DATA, KOSZT) VALUES (:k, :pa, :po, :w, :z, :r, :pr, :d, 0)"),
            {klucz, kPacjent, pobyt, wizyta, kOddzial,
             procedura > 0 ? QStringLiteral("B") : QStringLiteral("L"),
             procedura > 0 ? QVariant(procedura) : QVariant(), data});
        return klucz;
    }

    int pobyt = 0;
    QPointer<TfrmFarmakoterapiaOddzialu> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(FarmakoterapiaTest, TheFirstDrugOfADayMakesTheIssueDocumentAndTheNextReuseIt) {
    TfrmFarmakoterapiaOddzialu& o = Okno();
    EXPECT_TRUE(Dostepna(o.actOMNowy));
    Podaj({2});
    ASSERT_EQ(Dokumenty(), 1);
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT ZAKLAD || '/' || ROK || '/' || MIESIAC || '/' || PRZYCH_ROZCH || '/' "
                              "|| TYP_DOKUM || '/' || PODTYP_DOKUM || '/' || TYP || '/' || "
                              "CAST(DATA_WYST AS VARCHAR(30)) FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'"))
                  .toString(),
              QStringLiteral("%1/2026/3/-/RW/PLP/L/2026-03-20 00:00:00.0000").arg(kOddzial));
    // One unit of the record at 1.235, half away from zero.
    EXPECT_EQ(Pozycje(), QStringLiteral("%1/1.24").arg(kStan));
    EXPECT_DOUBLE_EQ(Koszt(), 1.24);
    Podaj({3});
    EXPECT_EQ(Dokumenty(), 1);
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(DISTINCT OBROTYMAGAZYNU) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'")),
              1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE RODZAJ = 'L'")), 2);
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
}

TEST_F(FarmakoterapiaTest, ThreeStockRowsPickedAtOnceMakeThreeLinesAndTheCostIsTheirSum) {
    Okno();
    Podaj({1, 2, 3});
    EXPECT_EQ(Pozycje(), QStringLiteral("%1/0.33 %2/1.24 %3/2.50").arg(kStan3).arg(kStan).arg(kStan2));
    EXPECT_DOUBLE_EQ(Koszt(), 4.07);
    EXPECT_DOUBLE_EQ(Db().Select(QStringLiteral("SELECT KOSZT FROM Historia WHERE RODZAJ = 'L'")).toDouble(),
                     4.07);
    EXPECT_EQ(okno->dmDokumentyMagazynowe()->PozycjaObrotu()->RecordCount(), 3);
    // Each record gave one unit.
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ILOSC = 99")), 3);
    // Deleting the current line (the last saved) takes its value off the cost and gives its unit
    // back.
    interakcja.Script().AnswerNext(true);
    okno->actPOUsun->Execute();
    EXPECT_EQ(interakcja.Script().Questions(), QStringList{QStringLiteral("Czy usunąć podanie leku ?")});
    EXPECT_DOUBLE_EQ(Db().Select(QStringLiteral("SELECT KOSZT FROM Historia WHERE RODZAJ = 'L'")).toDouble(),
                     1.57);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kStan2}).toDouble(),
        100);
}

TEST_F(FarmakoterapiaTest, AClosedMonthOrAPostedDayRefusesNewLines) {
    const struct {
        const char* what;
        bool zamknietyMiesiac;
        const char* status;
        const char* blad;
    } cases[] = {
        {"closed month", true, "Miesiąc apteczki jest zamknięty", "Miesiąc apteczki jesyt już zamknięty"},
        {"posted day", false, "Dokument apteczki jest zadekretowany",
         "Dokument rozchodowy jest już zadekretowany"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete okno.data();
        for (const char* t : {"DELETE FROM PozDokumentowKsiegowych", "DELETE FROM DokumentyKsiegowe",
                              "DELETE FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'", "DELETE FROM Historia"})
            Db().Exec(QString::fromLatin1(t));
        OkresMagazynu(2026, c.zamknietyMiesiac ? 4 : 3);
        if (!c.zamknietyMiesiac) {
            Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, "
                                     "TYP_DOKUM, PODTYP_DOKUM, TYP, DATA_WYST) VALUES (7495, :z, 2026, 3, "
                                     "'-', 'RW', 'PLP', 'L', '2026-03-20 00:00')"),
                      {kOddzial});
            Db().Exec(QStringLiteral(
                "INSERT INTO DokumentyKsiegowe (KLUCZ, TYP, ORYGINAL) VALUES (7496, 'E', 7495)"));
            Db().Exec(
                QStringLiteral("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT) VALUES (7497, 7496)"));
        }
        Wpis(Chwila(2026, 3, 20, 9));
        TfrmFarmakoterapiaOddzialu& o = Okno();
        EXPECT_EQ(o.lStatus->text(), QString::fromUtf8(c.status));
        EXPECT_FALSE(Dostepna(o.actPONowa));
        EXPECT_FALSE(Dostepna(o.actOMNowy));
        try {
            o.DokumentFarmakoterapii(kOddzial, Chwila(2026, 3, 20, 9));
            ADD_FAILURE() << "no refusal";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.blad));
        }
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'")),
                  0);
    }
    // Another day of an open month is free again.
    okno->SetDataPodania(Chwila(2026, 3, 21));
    okno->KvnTestForm();
    EXPECT_EQ(okno->lStatus->text(), QString());
}

TEST_F(FarmakoterapiaTest, TheCodeFieldTakesProductCodesAndCompletePackCodes) {
    TfrmFarmakoterapiaOddzialu& o = Okno();
    const struct {
        const char* kod;
        const char* produkt;
        const char* seria;
        bool rozpoznany;
    } cases[] = {{"5909990000028", "5909990000028", "", true},
                 {"05909990000028", "05909990000028", "", true},
                 {"(01)05909990000028(17)271231(10)AB12(21)SN1", "05909990000028", "AB12", true},
                 // No serial: one of the five parts is missing.
                 {"(01)05909990000028(17)271231(10)AB12", "", "", false},
                 {"590999000002", "", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod);
        try {
            o.RozbierzKod(QString::fromLatin1(c.kod));
            EXPECT_TRUE(c.rozpoznany);
        } catch (const EKvnError& e) {
            EXPECT_FALSE(c.rozpoznany);
            EXPECT_EQ(e.Message(), QStringLiteral("Nie rozpoznano kodu"));
        }
        EXPECT_EQ(o.EANProd(), QString::fromLatin1(c.produkt));
        EXPECT_EQ(o.SeriaProd(), QString::fromLatin1(c.seria));
    }
    // Scanned into the field of an administration: the line of that batch is saved at once.
    o.actOMNowy->Execute();
    Stany();
    o.eKod->setFocus();
    QTest::keyClicks(o.eKod, QStringLiteral("(01)05909990000028(17)271231(10)AB12(21)SN1"));
    QTest::keyClick(o.eKod, Qt::Key_Return);
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(o.eKod->text(), QString());
    EXPECT_EQ(Pozycje(), QStringLiteral("%1/1.24").arg(kStan));
    EXPECT_DOUBLE_EQ(Koszt(), 1.24);
    // A code no record of the store carries.
    QTest::keyClicks(o.eKod, QStringLiteral("5909990000059"));
    QTest::keyClick(o.eKod, Qt::Key_Return);
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Brak na stanie wskazanego produktu")});
}

TEST_F(FarmakoterapiaTest, WithBlokPoprzednieLekiAnAdministrationFollowedByLaterOnesIsLocked) {
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"),
              {QStringLiteral("[Domyslne]\r\nBlokPoprzednieLeki=T\r\n"), kOddzial});
    const int pierwsze = Wpis(Chwila(2026, 3, 20, 8));
    Wpis(Chwila(2026, 3, 20, 10));
    TfrmFarmakoterapiaOddzialu& o = Okno();
    KvnDataSet& h = *o.dmHistoriaFarmakoterapii()->Historia();
    ASSERT_EQ(h.RecordCount(), 2);
    EXPECT_TRUE(Dostepna(o.actPONowa)) << "the last one";
    ASSERT_TRUE(h.Locate(QStringLiteral("KLUCZ"), pierwsze));
    EXPECT_FALSE(Dostepna(o.actPONowa));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BLOKADA")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("CANEDIT")));
}

TEST_F(FarmakoterapiaTest, ADischargedStayStaysEditableForTheDelayDaysAfterTheDischargeDay) {
    Db().Exec(QStringLiteral(
                  "UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = '2026-03-18 15:00' WHERE POBYT = :p"),
              {pobyt});
    // The clock stands on the 20th: the discharge day plus the delay plus one.
    const struct {
        int dni;
        bool biezaca;
    } cases[] = {{0, false}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dni);
        delete okno.data();
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"), c.dni);
        TfrmFarmakoterapiaOddzialu& o = Okno();
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACAWIZYTA")), c.biezaca);
        EXPECT_EQ(Dostepna(o.actOMNowy), c.biezaca);
        // The new administration is dated at the discharge, which has passed.
        EXPECT_EQ(o.DataPodania(), Chwila(2026, 3, 18, 0, 0));
    }
    obj->UprawnieniaArchiwum = true;
    okno->KvnTestForm();
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("BIEZACAWIZYTA"))) << "the archive right";
}

TEST_F(FarmakoterapiaTest, AnOperationsAdministrationIsShownButReadOnly) {
    const int operacja = Wpis(Chwila(2026, 3, 19, 9), kOperacja);
    Db().Exec(QStringLiteral(
                  "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, PACJENT, POBYT, HISTORIA, MATERIAL, "
                  "WMAGAZYNIE, ILOSC_DAWEK, ILOSC, WARTOSC) VALUES (7498, 0, :pa, :po, :h, :m, :w, 1, "
                  "1, 2.5)"),
              {kPacjent, pobyt, operacja, kProdukt2, kStan2});
    TfrmFarmakoterapiaOddzialu& o = Okno();
    KvnDataSet& h = *o.dmHistoriaFarmakoterapii()->Historia();
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), operacja);
    EXPECT_EQ(o.dmDokumentyMagazynowe()->PozycjaObrotu()->RecordCount(), 1);
    EXPECT_TRUE(o.GetFormState(QStringLiteral("OPERACJA")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("CANEDIT")));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(o.actPONowa), static_cast<TKvnCustomAction*>(o.actPOUsun),
          static_cast<TKvnCustomAction*>(o.actOMUsun)})
        EXPECT_FALSE(Dostepna(a)) << a->text().toStdString();
    EXPECT_FALSE(o.actOMCanEdit->KvnActionActive());
}

TEST_F(FarmakoterapiaTest, VisitZeroIsStoredAndComparedAsOne) {
    TfrmFarmakoterapiaOddzialu& o = Okno();
    obj->SetWizyta(0);
    o.actOMNowy->Execute();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT WIZYTA FROM Historia WHERE RODZAJ = 'L'")), 1);
    EXPECT_TRUE(o.JestBiezacePodanieLekow());
}

TEST_F(FarmakoterapiaTest, AnAdministrationOutsideTheWardStayIsNotSaved) {
    TfrmFarmakoterapiaOddzialu& o = Okno();
    o.actOMNowy->Execute();
    KvnDataSet& h = *o.dmHistoriaFarmakoterapii()->Historia();
    const struct {
        QDateTime data;
        const char* blad;
    } cases[] = {{Chwila(2026, 3, 17, 23), "Data wykonania wcześniejsza od daty przyjęcia na oddiał"},
                 {Chwila(2026, 3, 18, 0, 1), nullptr}};
    for (const auto& c : cases) {
        h.Edit();
        h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(c.data);
        if (c.blad) {
            try {
                o.actOMZapisz->Execute();
                ADD_FAILURE() << "saved";
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.blad));
            }
            o.actOMAnuluj->Execute();
        } else {
            o.actOMZapisz->Execute();
        }
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT CAST(DATA AS VARCHAR(30)) FROM Historia WHERE RODZAJ = 'L'"))
                  .toString(),
              QStringLiteral("2026-03-18 00:01:00.0000"));
}

TEST_F(FarmakoterapiaTest, AnOperationTakesItsDrugsFromTheWardStockOrFromAKitOfItsUnit) {
    constexpr int kBlok = 7488;
    Db().Exec(QStringLiteral(
                  "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (:k, 'Blok operacyjny', "
                  "'B', 'T')"),
              {kBlok});
    Otworz(pobyt);
    obj->FCanEditOddzial = true;
    QPointer<TfrmProceduryOddzialu> lista;
    const auto zwolnij = qScopeGuard([&lista] { delete lista.data(); });
    OpenForm(lista,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Ward")});
    WTransakcji(nullptr, [&] { lista->NowaProcedura(kOperacja); });
    const int operacja = obj->dmHistoria()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    QObject wlasciciel;
    TKvnDataSetProvider* dostawca = nullptr;
    TKvnClientDataSet& zaklad = *NowyZbiorRejestru(&wlasciciel, QStringLiteral("Zaklad"), dostawca);
    const auto jednostka = [&zaklad](int klucz) -> KvnDataSet& {
        zaklad.Close();
        zaklad.QuickExecSQL({QStringLiteral("SELECT * FROM Zaklady WHERE KLUCZ = :k")}, {klucz});
        return zaklad;
    };
    KvnModalScope modal;
    modal.Next([&](QWidget& w) {
        auto& okno = dynamic_cast<TfrmProceduraOddzialu&>(w);
        TfrmFarmakoterapiaOperacji* leki = okno.FFarmakoterapiaOperacji;
        EXPECT_NE(leki, nullptr);
        if (!leki)
            return false;
        EXPECT_GE(okno.PageControl->indexOf(leki), 0);
        okno.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(leki->Magazyn(), kOddzial) << "no kit: the ward stock";
        try {
            leki->PrzyjmijApteczke(jednostka(kOddzial2));
            ADD_FAILURE() << "a ward taken as a kit";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Oddział %1 - nie obsługuje apteczki dla operacji").arg(kOddzial2));
        }
        leki->PrzyjmijApteczke(jednostka(kBlok));
        EXPECT_EQ(obj->dmHistoria()->Historia()->FieldByName(QStringLiteral("DORAVIZI")).AsInteger(), kBlok);
        EXPECT_EQ(leki->Magazyn(), kBlok);
        obj->dmHistoria()->HistoriaAnuluj();
        leki->KvnTestForm();
        EXPECT_EQ(leki->Magazyn(), kOddzial) << "the kit given up";
        // A drug of the ward stock: the line of the operation, its value the operation's cost.
        leki->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(leki->actPONowa->isEnabled());
        leki->actPONowa->Execute();
        leki->ActionList()->UpdateFormState(true, true);
        leki->actPOZapisz->Execute();
        return true;
    });
    modal.Next([](QWidget& window) {
        auto& sk = dynamic_cast<TskStanyMagazynowe&>(window);
        sk.DataSet()->SetRecNo(2);
        sk.actPobierz->Execute();
        return sk.ModalResult() == mrOK;
    });
    lista->OpisProcedury();
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT HISTORIA FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'")),
              operacja);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT O.ZAKLAD FROM ObrotyMagazynu O WHERE O.TYP_DOKUM <> 'BO'")),
              kOddzial);
    EXPECT_DOUBLE_EQ(
        Db().Select(QStringLiteral("SELECT KOSZT FROM Historia WHERE KLUCZ = :k"), {operacja}).toDouble(),
        1.24);
}

TEST_F(FarmakoterapiaTest, TheStockTemplateWaitsForItsInstallAndPassesThePeriodOnBothWays) {
    TfrmFarmakoterapiaOddzialu przed;
    EXPECT_FALSE(przed.EdycjaZewnetrzna());
    przed.KvnTestForm();
    EXPECT_FALSE(przed.GetFormState(QStringLiteral("ROZCHODY")));
    TfrmFarmakoterapiaOddzialu& o = Okno();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("ROZCHODY")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("PRZYCHODY")));
    o.SetRok(2025);
    o.SetMiesiac(11);
    EXPECT_EQ(o.Rok(), 2025);
    EXPECT_EQ(o.Miesiac(), 11);
    EXPECT_EQ(o.objMagazynu()->Rok(), 2025);
    EXPECT_EQ(o.objMagazynu()->Miesiac(), 11);
    EXPECT_EQ(o.dmDokumentyMagazynowe()->Rok, 2025);
    ASSERT_NE(o.RoczneDaneFinansowe(), nullptr);
    EXPECT_EQ(o.RoczneDaneFinansowe()->Rok(), 2025);
    EXPECT_EQ(o.RoczneDaneFinansowe(), &obj->objFinanse()->DaneRoczne(0, 2025)) << "shared by the context";
    // A line being inserted is an edit of the store's documents.
    o.actOMNowy->Execute();
    TdmDokumentyMagazynowe& dm = *o.dmDokumentyMagazynowe();
    o.DokumentFarmakoterapii(kOddzial, Chwila(2026, 3, 20, 12));
    dm.PozycjaObrotuAppend(kPacjent, pobyt, o.dmHistoriaFarmakoterapii()->KluczHistorii());
    EXPECT_TRUE(o.EdycjaZewnetrzna());
    o.KvnTestForm();
    EXPECT_TRUE(obj->objFinanse()->Edycja());
    dm.PozycjaObrotuAnuluj();
    o.KvnTestForm();
    EXPECT_FALSE(o.EdycjaZewnetrzna());
    EXPECT_FALSE(obj->objFinanse()->Edycja());
}

TEST_F(FarmakoterapiaTest, AnAdministrationWithLinesKeepsItsDateAndCannotBeDeleted) {
    TfrmFarmakoterapiaOddzialu& o = Okno();
    o.actOMNowy->Execute();
    Stany();
    EXPECT_TRUE(o.actOMDataCanEdit->KvnActionActive()) << "no line yet";
    EXPECT_TRUE(Dostepna(o.actOMUsun));
    Podaj({2});
    o.dmHistoriaFarmakoterapii()->Historia()->Last();
    o.KvnTestForm();
    Stany();
    ASSERT_TRUE(o.JestBiezacaPozycjaPodaniaLekow());
    EXPECT_FALSE(o.actOMDataCanEdit->KvnActionActive());
    EXPECT_TRUE(o.dtData->ReadOnly());
    EXPECT_FALSE(o.dtCzas->ReadOnly()) << "the time may change";
    EXPECT_FALSE(o.actOMUsun->isEnabled());
    EXPECT_TRUE(o.actPOUsun->isEnabled()) << "its line can go";
}

// The pharmacy's issue register on the window's own register template: listed without rights,
// open to several users and so reserved shared for its month, and the status in the template's
// panel.
TEST_F(FarmakoterapiaTest, TheWindowRunsOnTheRegisterTemplate) {
    Db().Exec(QStringLiteral("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) "
                             "VALUES (7601, 2026, 'E', 'RW', '', 'Rozchody apteczki')"));
    const auto usun = qScopeGuard(
        [this] { Db().Exec(QStringLiteral("DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ = 7601")); });
    TfrmFarmakoterapiaOddzialu& o = Okno();
    EXPECT_EQ(o.lStatus, o.StatusPanel);
    EXPECT_EQ(o.Typ, QStringLiteral("E"));
    const bool edycja = o.GetUserState(QStringLiteral("EDIT"));
    o.PobierzWykazDefinicji(2026, o.Typ, {});
    ASSERT_EQ(o.WykazDefinicji()->RecordCount(), 1);
    o.DefinicjaKsiegowaWgRodzaju(0, QStringLiteral("RW"), {});
    EXPECT_EQ(o.DefinicjaDokKsiegowego(), 7601);
    EXPECT_TRUE(o.Wielodostep());
    EXPECT_TRUE(o.WykazDefinicji()->FieldByName(QStringLiteral("Uprawnienia")).AsString().isEmpty());
    EXPECT_EQ(o.GetUserState(QStringLiteral("EDIT")), edycja);

    // A pharmacy register's rights come from the window that opens it.
    o.TypZasobu = QStringLiteral("N");
    o.NazwaZasobu = QStringLiteral("MAGAZYN");
    o.PrawaDoRejestru = QStringLiteral("EDIT");
    o.SetMiesiac(3);
    ASSERT_TRUE(o.RezerwacjaZasobow(2026, 3, QStringLiteral("RW"), {}, kOddzial, 0));
    EXPECT_EQ(o.StatusPanel->text(), QStringLiteral("Do odczytu i zapisu"));
    const QString rejestr = o.ZarezerwowaneZasoby().value(2);
    ASSERT_TRUE(rejestr.startsWith(QStringLiteral("MAGAZYN.")) &&
                rejestr.endsWith(QStringLiteral(".RW|||=0")))
        << rejestr.toStdString();
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    const QString nazwa = rejestr.chopped(2);
    EXPECT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwa + QStringLiteral("=0"), false,
                                    false, {}, 0, {}));
    EXPECT_FALSE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwa + QStringLiteral("=1"), false,
                                     false, {}, 0, {}));
    o.ZwolnienieZasobow();
    EXPECT_TRUE(o.TylkoDoOdczytu());
    EXPECT_TRUE(o.ZarezerwowaneZasoby().isEmpty());
}

} // namespace
