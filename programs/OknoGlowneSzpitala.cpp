#include "programs/OknoGlowneSzpitala.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "nfz/ewus/wGrupowyEWUS.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnDateDisplay.h"
#include "programs/ProjectVersion.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "sickleave/dZwolnienia.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/shell/KvnProg.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>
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

bool MenuOddzialow(TkvnProg& AOkno, QMenu* AMenu, QMenu* APopup,
                   const std::function<void(int AZaklad, const QString& ANazwa)>& AWybor) {
    return AOkno.UtworzMenuZakladu(QStringLiteral("O"), QStringLiteral("ODDZIALY"), AMenu, APopup,
                                   [APopup, AWybor](int zaklad) {
                                       const QString nazwa = NazwaZakladuMenu(*APopup, zaklad);
                                       RunReported([&AWybor, zaklad, &nazwa] { AWybor(zaklad, nazwa); });
                                   },
                                   false, nullptr, {});
}

void JedynyOddzial(const QMenu& APopup,
                   const std::function<void(int AZaklad, const QString& ANazwa)>& AWybor) {
    if (const QAction* jedyna = JedynaPozycja(APopup))
        AWybor(jedyna->data().toInt(), jedyna->text());
}

int OddzialObiektu(const TobjSzpitala* AObj) {
    const TKvnOpenDataField* f = AObj ? AObj->FindField(QStringLiteral("OddzialSzpitala")) : nullptr;
    return f ? f->AsInteger() : 0;
}

bool PrawoOddzialu(int AZaklad, const char* APrawo, const char* AWartosci) {
    return HasUserRight(QStringLiteral("ODDZIALY"), QString::fromLatin1(APrawo), AZaklad,
                        QString::fromLatin1(AWartosci), false, false);
}

void PrawaOddzialu(TkvnForm& AForm, TobjSzpitala& AObj, int AZaklad, bool ALekarz) {
    AObj.SetZmianyPoPodpisie(ALekarz || PrawoOddzialu(AZaklad, "ZMIANYPODPISU", "YES"));
    AObj.SetZmianyPoWysylceNFZ(PrawoOddzialu(AZaklad, "ZMIANYWYSYLKI", "YES"));
    AObj.SetZmianyPoRozliczeniuNFZ(PrawoOddzialu(AZaklad, "ZMIANYROZLICZ", "YES"));
    AForm.SetUserState(QStringLiteral("PRNODDZIAL"),
                       ALekarz || PrawoOddzialu(AZaklad, "PRNODDZIAL", "SEEK;EDIT;NEW"));
    AForm.SetUserState(QStringLiteral("ZESTODDZIAL"), PrawoOddzialu(AZaklad, "ZESTODDZIAL", "SEEK;EDIT;NEW"));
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
    // The system's picture is written in its own letters ("dd/mm/yyyy hh:nn"), which Qt's own
    // formatting reads otherwise (minutes for the month): the date shows as every other date does.
    const QString format = KvnDateDisplay::UserPicture(SystemFormats().ReadAsString(
        QStringLiteral("Display"), QStringLiteral("DateTimeFormat"), QStringLiteral("dd/mm/yyyy hh:nn")));
    QString opis = QStringLiteral("Podpisano ") + KvnDateDisplay::Text(format, AObj.ZmianaPE());
    if (AObj.ZmianaDanychPE() > AObj.ZmianaPE())
        opis +=
            QStringLiteral(", zmieniano po podpisie ") + KvnDateDisplay::Text(format, AObj.ZmianaDanychPE());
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

void PodpisHistoriiChoroby(TobjSzpitala& AObj, const QString& ARodzaj, bool AWolno, QWidget* AMaster,
                           const std::function<void()>& ABuduj) {
    {
        // The signing dialog shows the document from the stay object's "HistoriaChorobyXML".
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ABuduj();
    }
    const TKvnProgram* program = TKvnProgram::Current();
    QPointer<TdlgPodpisHistoriiChoroby> dialog;
    ExecuteDialog(dialog, {ARodzaj, QString(), QString(), 0, program ? program->UserName : QString(), AWolno},
                  &AObj, true, AMaster);
}

QString OpisNFZPobytu(TobjSzpitala& AObj, bool& ABledy) {
    ABledy = false;
    QStringList teksty;
    if (const QString status = OpisStatusuNFZ(AObj); !status.isEmpty())
        teksty << status;
    const KvnDataSet& dane = *AObj.dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    if (MaWiersz(&dane)) {
        const QDateTime prz = dane.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime();
        const QDateTime wyp = dane.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
        // An empty discharge date counts as the earliest: only a discharged stay is tested.
        if (wyp.isValid() && prz.isValid() && prz <= wyp) {
            const QStringList pacjenta =
                WybierzBledyNFZLubWszystkie(AObj.BledyDlaNFZ_pacjent, QStringLiteral("SZ"))
                    .split(u';', Qt::SkipEmptyParts);
            const QStringList pobytu =
                WybierzBledyNFZLubWszystkie(AObj.BledyDlaNFZ_wizyta, QStringLiteral("SZ"))
                    .split(u';', Qt::SkipEmptyParts);
            if (pobytu.size() == 1 && pobytu.first().trimmed() == u"5001") {
                teksty << QStringLiteral("Pobyt nie dotyczy NFZ - pacjent pełnopłatny");
            } else if (!pacjenta.isEmpty() || !pobytu.isEmpty()) {
                teksty << QStringLiteral("Błędy NFZ w danych pobytu");
                ABledy = true;
            }
        }
    }
    return teksty.join(QStringLiteral(", "));
}

void GrupowyEWUS(TobjSzpitala& AObj, TkvnForm* AMaster) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    // The window goes with this call: a close after it returns (a refused close, a failed
    // opening left to the application's end) must not reach this local variable.
    QPointer<TwrkGrupowyEWUS> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {program->eWUS_usr, program->eWUS_psw},
                    .ParamObject = &AObj,
                    .Modal = true,
                    .MasterForm = AMaster});
}
