#pragma once

#include "prescriptions/eprescription/tests/EReceptaTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/window/fRecepty.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/net/FakeSmsGateway.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dialogs/KvnCallRunner.h"

#include <QDir>
#include <QEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

// A visit context as the programs give the windows theirs: the visit data and a Qt object.
class KontekstWizyty : public TobjDaneWizyty, public QObject {};

// The window over a visit context holding the prescriptions module, as the programs register
// theirs, against the fake P1 of the e-prescription module's tests: one header of three positions
// of the doctor who is the user.
class OknoReceptTest : public EReceptaTest {
protected:
    static constexpr int kZaklad = 10;

    void SetUp() override {
        EReceptaTest::SetUp();
        // The rights of the windows are not under test: the administrator opens every one.
        program->UserId = QStringLiteral("SYSDBA");
        Db().Exec(QStringLiteral("UPDATE Recepty SET JM = 'Opk'"));
        obj = std::make_unique<KontekstWizyty>();
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        Wartosc("Pacjent").SetAsInteger(kPacjent);
        Wartosc("Pobyt").SetAsInteger(0);
        Wartosc("Zaklad").SetAsInteger(kZaklad);
        Wartosc("WarunkiReceptPacjenta").SetAsInteger(1);
        dm = std::make_unique<TdmRecepty>();
        dm->FLekarz = kLekarz;
        dm->FPacjenci = obj->dmPacjenci()->Pacjenci();
        obj->SetKvnObject(QStringLiteral("dmRecepty"), dm.get());
    }

    void TearDown() override {
        delete okno.data();
        obj->SetKvnObject(QStringLiteral("dmRecepty"), static_cast<QObject*>(nullptr));
        dm.reset();
        obj.reset();
        EReceptaTest::TearDown();
    }

    TfrmRecepty& Okno(const QString& rodzaj = QStringLiteral("O")) {
        const int zaklad = kZaklad;
        const QString nazwa = QStringLiteral("Oddział");
        TOpenFormParams p;
        p.Args = {rodzaj, zaklad, nazwa};
        p.ParamObject = obj.get();
        p.ZakladOrg = zaklad;
        p.NazwaZakladuOrg = nazwa;
        OpenForm(okno, p);
        okno->CzasOczekiwaniaMs = 0;
        Stany();
        return *okno;
    }
    void Zamknij() {
        delete okno.data();
        okno = nullptr;
    }
    void Stany() { okno->ActionList()->UpdateFormState(true, true); }
    void Wykonaj(QAction* a) {
        Stany();
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
        Stany();
    }
    TKvnOpenDataField& Wartosc(const char* nazwa) { return *obj->FieldByName(QString::fromLatin1(nazwa)); }
    QStringList Komunikaty() { return interakcja.Script().Messages(); }

    KvnInteractionScope interakcja;
    std::unique_ptr<KontekstWizyty> obj;
    std::unique_ptr<TdmRecepty> dm;
    QPointer<TfrmRecepty> okno;
};
