#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/ErrorText.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The dialog over the stay object of a ward: waiting-list orders ("C") of its patient and their
// AP-KOLCE log.
class ApKolceDialogTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t : {"DELETE FROM AP_KOLCE", "DELETE FROM Zlecenia"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec("UPDATE Pacjenci SET W_AP_KOLCE = NULL, DATA_AP_KOLCE = NULL WHERE KLUCZ = :k", {kPacjent});
        obj->dmPacjenci()->Pacjenci()->Close();
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        obj->SetPacjent(kPacjent);
    }

    // A waiting order of the patient in queue "K"; `zmiany` (an SQL SET list) changes it.
    int Zlecenie(int klucz, const QString& zmiany = {}) {
        Db().Exec("INSERT INTO Zlecenia (KLUCZ, TYP, PACJENT, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, STAN, "
                  "W_KOLEJCE, NR_KOLEJKI, PRZYPADEK) VALUES (:k, 'C', :p, :z, :w, '2026-01-15 10:00:00', "
                  "'2026-03-02 00:00:00', 'D', 'K', :nr, '1')",
                  {klucz, kPacjent, kOddzial, kOddzial, klucz});
        if (!zmiany.isEmpty())
            Db().Exec(QStringLiteral("UPDATE Zlecenia SET %1 WHERE KLUCZ = :k").arg(zmiany), {klucz});
        return klucz;
    }

    void Wpis(int zlecenie, const char* typ, const QString& data) {
        Db().Exec("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, RODZAJ, WYSYLKA) VALUES "
                  "(:p, :d, :z, :t, 'dodPoz', 1, '<a/>')",
                  {kPacjent, data, zlecenie, QString::fromLatin1(typ)});
    }

    // Runs the dialog on the order (mode "Z"), or on the patient (0, mode "P").
    void Okno(int zlecenie, const std::function<void(TdlgAP_KOLCE&)>& praca) {
        const int przed = modalne.Runs();
        modalne.Next(Work<TdlgAP_KOLCE>([&](TdlgAP_KOLCE& d) {
            d.KvnTestForm();
            d.ActionList()->UpdateFormState(true, true);
            praca(d);
        }));
        if (zlecenie > 0) {
            obj->dmZlecenia()->ZleceniaOtworz(zlecenie);
            TdlgAP_KOLCE::Pokaz(obj.get(), nullptr);
        } else {
            TdlgAP_KOLCE::PokazPacjenta(*obj->dmPacjenci());
        }
        ASSERT_EQ(modalne.Runs(), przed + 1);
    }

    static int Wiersze(TdlgAP_KOLCE& d) { return d.dmPacjenci()->Ap_kolce()->RecordCount(); }

    KvnModalScope modalne;
    KvnInteractionScope interakcja;
};

// The due action follows the order's state and what AP-KOLCE was told of it and of the order it
// was moved from; synchronisation is offered only before an add.
TEST_F(ApKolceDialogTest, DueActionAndItsCaption) {
    // The user's own NFZ login lets the dialog send.
    Db().Exec("UPDATE OR INSERT INTO Osoby (KLUCZ, PRAWA) VALUES (:k, :p) MATCHING (KLUCZ)",
              {program->UserKey, QStringLiteral("[EWUS]\nUSR=jkowalski\n")});
    Zlecenie(1, "W_AP_KOLCE = 'D'");
    Zlecenie(2);
    const struct {
        const char* zmiany;
        int rodzaj;
        const char* podpis;
    } przypadki[] = {
        {"STAN = 'D', W_AP_KOLCE = 'D'", 0, "Dane wysłano do NFZ"},
        {"STAN = 'W'", -1, "Dane nie podlegają wysyłce"},
        {"STAN = 'D', PRZENIESIENIE = 2", -1, "Dane nie podlegają wysyłce"},
        {"STAN = 'D'", 1, "Wpisz pacjenta do kolejki"},
        {"STAN = 'D', PRZENIESIENIE = 1", 2, "Zmień planowany termin realizacji"},
        {"STAN = 'W', W_AP_KOLCE = 'D'", 3, "Zarejestruj wykonanie świadczenia"},
        {"STAN = 'R', W_AP_DILO = 'D'", 4, "Wykreśl pacjenta z kolejki"},
    };
    int klucz = 10;
    for (const auto& p : przypadki) {
        Zlecenie(++klucz, QString::fromLatin1(p.zmiany));
        Okno(klucz, [&](TdlgAP_KOLCE& d) {
            EXPECT_EQ(d.RodzajWysylki(), p.rodzaj) << p.zmiany;
            EXPECT_EQ(d.acnWyslij->text(), QString::fromUtf8(p.podpis)) << p.zmiany;
            EXPECT_EQ(d.acnSynchronizuj->isVisible(), p.rodzaj == 1) << p.zmiany;
            EXPECT_EQ(d.acnWyslij->isEnabled(), p.rodzaj > 0) << p.zmiany;
        });
    }
}

// The history of an order holds the exchanges of the orders it was moved from, by queue; the
// patient's history holds all of its exchanges and offers nothing to send.
TEST_F(ApKolceDialogTest, HistoryFollowsMovedOrdersAndQueue) {
    Zlecenie(1, "STAN = 'P', W_AP_KOLCE = 'D'");
    Zlecenie(2, "PRZENIESIENIE = 1");
    Zlecenie(3);
    Wpis(1, "S", "2026-01-15 10:00:00");
    Wpis(2, "S", "2026-01-20 10:00:00");
    Wpis(3, "S", "2026-01-21 10:00:00");
    Wpis(2, "O", "2026-01-22 10:00:00");
    Okno(2, [&](TdlgAP_KOLCE& d) {
        EXPECT_EQ(Wiersze(d), 2) << "this order and the one it was moved from";
        EXPECT_EQ(d.dmPacjenci()->Ap_kolce()->FieldByName(QStringLiteral("ZLECENIE")).AsInteger(), 2)
            << "the latest current";
        d.rbDilo->setChecked(true);
        EXPECT_EQ(Wiersze(d), 1) << "the oncology queue";
        d.rbKolce->setChecked(true);
        EXPECT_EQ(Wiersze(d), 2);
        TdmAP_KOLCE::HistoriaOtworz(*d.dmPacjenci()->Ap_kolce(), kPacjent, QStringLiteral("S"), 0);
        EXPECT_EQ(Wiersze(d), 0) << "a position of no order has no exchanges of an order";
    });
    Okno(0, [&](TdlgAP_KOLCE& d) {
        EXPECT_EQ(Wiersze(d), 3);
        EXPECT_EQ(d.RodzajWysylki(), -2);
        EXPECT_EQ(d.pcGlowny->count(), 1);
        EXPECT_EQ(d.pcGlowny->tabText(0), QStringLiteral("Historia wysyłek - dla pacjenta"));
        EXPECT_FALSE(d.acnWyslij->isEnabled());
        EXPECT_FALSE(d.acnSynchronizuj->isEnabled());
    });
}

// A patient AP-KOLCE never heard of goes as new; a known one is corrected when changed since.
TEST_F(ApKolceDialogTest, UpdatePatientOnlyForAReportedPatient) {
    Zlecenie(1);
    const struct {
        const char* zmiany;
        bool widoczne, zaznaczone;
    } przypadki[] = {
        {"W_AP_KOLCE = NULL", false, false},
        {"W_AP_KOLCE = 'T', DATA_AP_KOLCE = '2026-01-10', ZMIENIANO = '2026-01-10 12:00'", true, false},
        {"W_AP_KOLCE = 'T', DATA_AP_KOLCE = '2026-01-10', ZMIENIANO = '2026-01-12 12:00'", true, true},
    };
    for (const auto& p : przypadki) {
        Db().Exec(
            QStringLiteral("UPDATE Pacjenci SET %1 WHERE KLUCZ = :k").arg(QString::fromLatin1(p.zmiany)),
            {kPacjent});
        obj->dmPacjenci()->Pacjenci()->Close();
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        Okno(1, [&](TdlgAP_KOLCE& d) {
            EXPECT_EQ(!d.chkAktualizuj->isHidden(), p.widoczne) << p.zmiany;
            EXPECT_EQ(d.chkAktualizuj->isChecked(), p.zaznaczone) << p.zmiany;
        });
    }
}

// The queue data are checked before anything is asked or written.
TEST_F(ApKolceDialogTest, MissingQueueDataStopsTheSend) {
    const struct {
        const char* zmiany;
        bool dilo;
        const char* blad;
    } przypadki[] = {
        {"W_KOLEJCE = 'T'", false, "Brak/błędne dane o kolejce"},
        {"NR_KOLEJKI = 0", false, "Brak/błędne dane o kolejce"},
        {"PRZYPADEK = NULL", false, "Brak/błędne dane o kolejce"},
        {"ONKOLOGIA_KARTA = 'K1', ONKOLOGIA_ETAP = NULL", true, "Brak danych DILO"},
    };
    int klucz = 0;
    for (const auto& p : przypadki) {
        Zlecenie(++klucz, QString::fromLatin1(p.zmiany));
        Okno(klucz, [&](TdlgAP_KOLCE& d) {
            d.rbDilo->setChecked(p.dilo);
            for (TKvnAction* a : {d.acnWyslij, d.acnSynchronizuj}) {
                try {
                    a->Execute();
                    ADD_FAILURE() << p.zmiany;
                } catch (const EKvnError& e) {
                    EXPECT_EQ(e.Message(), QString::fromUtf8(p.blad)) << p.zmiany;
                }
            }
        });
        EXPECT_TRUE(interakcja.Script().Questions().isEmpty()) << p.zmiany;
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM AP_KOLCE")).toInt(), 0);
}

// The admission order window of a ward opens the dialog on its order.
TEST_F(ApKolceDialogTest, TheAdmissionOrderWindowOpensTheDialogOnItsOrder) {
    PrawoDoOddzialu();
    obj->SetZaklad(kOddzial);
    obj->dmZlecenia()->ZleceniaOtworz(Zlecenie(1));
    QPointer<TfrmZleceniePrzyjecia> okno;
    OpenForm(okno, {.Args = {false, true}, .ParamObject = obj.get(), .ZakladOrg = kOddzial});
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    okno->KvnTestForm();
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->actAP_KOLCE->isVisible());
    ASSERT_TRUE(okno->actAP_KOLCE->isEnabled());
    int zlecenie = 0;
    modalne.Next(Work<TdlgAP_KOLCE>([&](TdlgAP_KOLCE& d) {
        zlecenie = Liczba(*d.dmZlecenia()->Zlecenia(), "KLUCZ");
        EXPECT_EQ(d.RodzajWysylki(), 1);
    }));
    okno->actAP_KOLCE->trigger();
    EXPECT_EQ(modalne.Runs(), 1);
    EXPECT_EQ(zlecenie, 1);
}

// The dialog exchanging with the fake AP-KOLCE: the provider's, ward's and procedure's NFZ codes,
// a patient with a full address and the user's NFZ login.
class ApKolceDialogWymianaTest : public ApKolceDialogTest {
protected:
    static constexpr int kProcedura = 7201;

    void SetUp() override {
        ApKolceDialogTest::SetUp();
        Db().Exec(
            "UPDATE OR INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ) VALUES (1, '123456789') MATCHING (KLUCZ)");
        Db().Exec("UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (:k, 'Endoproteza', "
                  "'ENDO-1') MATCHING (KLUCZ)",
                  {kProcedura});
        // The dialog reads the user's NFZ login from the user's rights, as the program does (the
        // password in its older stored form, which needs no installation key).
        Db().Exec("UPDATE OR INSERT INTO Osoby (KLUCZ, PRAWA) VALUES (:k, :p) MATCHING (KLUCZ)",
                  {program->UserKey, QStringLiteral("[EWUS]\nUSR=jkowalski\nPSW=%1\n")
                                         .arg(QString::fromLatin1(QByteArray("tajne").toBase64()))});
        Db().Exec("UPDATE Pacjenci SET PESEL = '60041200516', ADRKODPOCZTOWY = '00-950', ADRMIEJSCOWOSC = "
                  "'Warszawa', ADRDOM = '1', ADRKODTERYT = '1465011', W_AP_KOLCE = 'T', DATA_AP_KOLCE = "
                  "'2026-01-10', ZMIENIANO = '2026-01-10 12:00' WHERE KLUCZ = :k",
                  {kPacjent});
        obj->dmPacjenci()->Pacjenci()->Close();
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        program->IniFile.ReadFromString(broker.SettingsText(), aplmClear);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QStringLiteral("1"));
    }

    // A waiting order of the patient due to be added to the queue.
    int DoDodania(int klucz) {
        return Zlecenie(klucz, QStringLiteral("PODSTAWA = 'X', PROCEDURA = %1, CHOROBA = 'M16', "
                                              "DOK_UBEZP_TYP_INSTYTUCJI = 'N', DOK_UBEZP_ODDZIAL_NFZ = '07'")
                                   .arg(kProcedura));
    }

    QVariant Pole(const TdlgAP_KOLCE& d, const char* name) const {
        return d.dmZlecenia()->Zlecenia()->FieldByName(QString::fromLatin1(name)).AsVariant();
    }

    FakeNfzBroker broker;
};

// The send asked for and taken: the order is marked as reported with the identifier AP-KOLCE
// gave, the dialog shows it so, and the history holds the exchange.
TEST_F(ApKolceDialogWymianaTest, ASendTakenMarksTheOrderAndSaysSo) {
    DoDodania(1);
    broker.SetKolceText(QStringLiteral("KOLCE-0042"));
    Okno(1, [&](TdlgAP_KOLCE& d) {
        ASSERT_EQ(d.RodzajWysylki(), 1);
        interakcja.Script().AnswerNext(true);
        ASSERT_NO_THROW(d.acnWyslij->Execute()) << Blad([&] { d.acnWyslij->Execute(); }).toStdString();
        EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Komunikat wysłany")})
            << interakcja.Script().Messages().join(u'|').toStdString();
        EXPECT_EQ(Pole(d, "ID_KOLCE").toString(), u"KOLCE-0042");
        EXPECT_EQ(Pole(d, "W_AP_KOLCE").toString(), u"D");
        EXPECT_EQ(d.RodzajWysylki(), 0);
        EXPECT_EQ(d.acnWyslij->text(), u"Dane wysłano do NFZ");
        EXPECT_EQ(Wiersze(d), 1);
        EXPECT_FALSE(d.acnWyslij->isEnabled()) << "nothing is due once the send is taken";
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(d.acnWyslij->isEnabled());
    });
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 1);
    EXPECT_EQ(Db().Select("SELECT ID_KOLCE FROM Zlecenia WHERE KLUCZ = 1").toString(), u"KOLCE-0042");
}

// A refused send: "Wystąpił błąd" with AP-KOLCE's reason, nothing marked, and the order shown as
// it is stored now (here changed meanwhile at another workstation), not as the dialog held it.
TEST_F(ApKolceDialogWymianaTest, AnExchangeErrorIsShownAndTheOrderRefreshed) {
    DoDodania(1);
    broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("kolce_fault"));
    Okno(1, [&](TdlgAP_KOLCE& d) {
        Db().Exec("UPDATE Zlecenia SET UWAGI = 'z innego stanowiska' WHERE KLUCZ = 1");
        interakcja.Script().AnswerNext(true);
        ASSERT_NO_THROW(d.acnWyslij->Execute()) << Blad([&] { d.acnWyslij->Execute(); }).toStdString();
        const QStringList komunikaty = interakcja.Script().Messages();
        ASSERT_EQ(komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty.first().startsWith(QStringLiteral("Wystąpił błąd")))
            << komunikaty.first().toStdString();
        EXPECT_GT(komunikaty.first().size(), QStringLiteral("Wystąpił błąd").size() + 2);
        EXPECT_EQ(Pole(d, "UWAGI").toString(), u"z innego stanowiska");
        EXPECT_TRUE(Pole(d, "W_AP_KOLCE").toString().isEmpty());
        EXPECT_EQ(d.dmZlecenia()->Zlecenia()->ChangeCount(), 0);
        EXPECT_EQ(d.RodzajWysylki(), 1);
        EXPECT_EQ(Wiersze(d), 0) << "a refusal leaves no trace of the message";
    });
    EXPECT_TRUE(Db().Select("SELECT W_AP_KOLCE FROM Zlecenia WHERE KLUCZ = 1").toString().isEmpty());
}

} // namespace
