#include "programs/OknoGlowneSzpitala.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/prescriptions/dRecepty.h"
#include "programs/ProjectVersion.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "sickleave/dZwolnienia.h"
#include "ui/forms/tmpKvnForm.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

void TozsamoscProgramu(TKvnProgram& AProgram, const QString& AId, const QString& ANazwa) {
    AProgram.ProgramId = AId;
    AProgram.ProgramName = ANazwa;
    AProgram.ProgVersion = ProjectVersion();
    AProgram.DataBaseVersion = ProjectDataBaseVersion();
}

QString NazwaZakladuMenu(const QMenu& AMenu, int AZaklad) {
    const QList<QAction*> pozycje = AMenu.actions();
    for (const QAction* a : pozycje)
        if (!a->isSeparator() && a->data().toInt() == AZaklad)
            return a->text();
    return {};
}

QAction* JedynaPozycja(const QMenu& AMenu) {
    QAction* jedyna = nullptr;
    for (QAction* a : AMenu.actions()) {
        if (a->isSeparator())
            continue;
        if (jedyna)
            return nullptr;
        jedyna = a;
    }
    return jedyna;
}

QLabel* EtykietaEdycji(QWidget* AParent, QObject* AFilter) {
    auto* l = new QLabel(QStringLiteral("EDYCJA"), AParent);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    l->hide();
    l->installEventFilter(AFilter);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void PanelePaskaStanu(QMainWindow& AOkno, QLabel* (&APanele)[3]) {
    QStatusBar* pasek = AOkno.statusBar();
    const int szerokosci[3] = {400, 300, 400};
    for (int i = 0; i < 3; ++i) {
        APanele[i] = new QLabel(pasek);
        APanele[i]->setMinimumWidth(szerokosci[i]);
        pasek->addWidget(APanele[i]);
    }
}

void PrawaPacjentow(TkvnForm& AForm) {
    AForm.SetUserRights(QStringLiteral("MEDYCYNA"), QStringLiteral("PACJENCI"), QStringLiteral("F"), {}, 0,
                        QStringLiteral("PACJENCI"), {});
    AForm.SetUserState(QStringLiteral("ROZLICZANIE"),
                       HasUserRight(QStringLiteral("MEDYCYNA"), QStringLiteral("ROZLICZANIE"), 0,
                                    QStringLiteral("YES"), false, false));
    AForm.SetUserState(QStringLiteral("PACJENCI"), AForm.GetUserState(QStringLiteral("PACJENCISEEK")) ||
                                                       AForm.GetUserState(QStringLiteral("PACJENCIEDIT")) ||
                                                       AForm.GetUserState(QStringLiteral("PACJENCINEW")));
}

void PrawaEWUS(TkvnForm& AForm) {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    program->OdczytEwus(0, 0);
    AForm.SetUserState(QStringLiteral("PRAWODOEWUS"), program->eWUS_jestDOSTEP);
    AForm.SetUserState(QStringLiteral("USEREWUS"), program->eWUS_jestUSR);
}

std::unique_ptr<TobjSzpitala> ObiektSzpitalaUzytkownika(const QString& ATyp, const QString& AStan) {
    const TKvnProgram* program = TKvnProgram::Current();
    auto obj = std::make_unique<TobjSzpitala>();
    obj->SetTypInstalacji(ATyp);
    obj->UserKey = program ? program->UserKey : 0;
    obj->ConnectionId = program ? program->ConnectionId : 0;
    obj->dmBadanie = new TdmHistoria();
    obj->dmBadanie->objDaneWizyty = obj.get();
    obj->SetState(AStan);
    obj->dmPobyty()->TypWizyty = ATyp;
    obj->SetOsoba(obj->UserKey);
    obj->dmBadanie->PodlaczMemo();
    obj->dmBadanie->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                       QStringLiteral("BADANIE"), true);
    return obj;
}

std::unique_ptr<TdmRecepty> ModulRecept(TobjSzpitala& AObj) {
    auto recepty = std::make_unique<TdmRecepty>();
    recepty->FobjDaneWizyty = &AObj;
    recepty->FPacjenci = AObj.dmPacjenci()->Pacjenci();
    recepty->FUbezpieczenie = AObj.dmPobyty()->Pobyty();
    AObj.SetKvnObject(QStringLiteral("dmRecepty"), recepty.get());
    return recepty;
}

std::unique_ptr<TdmZwolnienia> ModulZwolnien(TobjSzpitala& AObj) {
    auto zwolnienia = std::make_unique<TdmZwolnienia>();
    zwolnienia->objDaneWizyty = &AObj;
    zwolnienia->Pacjenci = AObj.dmPacjenci()->Pacjenci();
    AObj.SetKvnObject(QStringLiteral("dmZwolnienia"), zwolnienia.get());
    return zwolnienia;
}

QString OpisPodpisow(TobjSzpitala& AObj) {
    if (!AObj.SaPodpisyWizyt())
        return {};
    const QString format = SystemFormats().ReadAsString(
        QStringLiteral("Display"), QStringLiteral("DateTimeFormat"), QStringLiteral("yyyy-MM-dd HH:mm"));
    QString opis = QStringLiteral("Podpisano ") + AObj.ZmianaPE().toString(format);
    if (AObj.ZmianaDanychPE() > AObj.ZmianaPE())
        opis += QStringLiteral(", zmieniano po podpisie ") + AObj.ZmianaDanychPE().toString(format);
    return opis;
}

QString OpisStatusuNFZ(TobjSzpitala& AObj) {
    if (AObj.StatusNFZ().isEmpty())
        return {};
    const TKvnProgram* program = TKvnProgram::Current();
    QString status =
        QStringLiteral("Status NFZ : ") +
        (program ? program->Params.ReadAsString(QStringLiteral("StatusRozliczeniaNFZ"), AObj.StatusNFZ())
                 : AObj.StatusNFZ());
    if (!AObj.PoprawnoscNFZ())
        status += QStringLiteral(", błędne");
    return status;
}
