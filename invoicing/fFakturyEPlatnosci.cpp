// Payments of patients made through the remote patient portal, on the invoice's lines.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "clinic/gERozliczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fFaktury.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QLabel>
#include <QMenu>

namespace {

const QString kStanyEPlatnosci = QStringLiteral(
    "JESTDOKUMENT\nJESTSPECYFIKACJA\n!POZYCJAORYGINALU\n!TYLKODOODCZYTU\n!JESTKOREKTADODOKUMENTU\n"
    "!BLOKADAFAKTURYNFZ\n!EDYCJADOKUMENTU\n!EDYCJAPOZYCJI\n!JESTXML\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n"
    "JESTPACJENT\nSADANEPACJENTA\n");
const QString kPrawa = QStringLiteral("[USER]\nEDIT\nDODEDIT\n");

} // namespace

void TfrmFaktury::BudujAkcjeEPlatnosci() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const char* nazwa, const char* tekst, const QString& stany) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(stany);
        return a;
    };
    actEPobranie =
        akcja("actEPobranie", "Pobranie e-płatności",
              QStringLiteral("[FORM]\n") + kStanyEPlatnosci + QStringLiteral("!JESTEROZLICZENIE\n") + kPrawa);
    actEPobranie->OnExecute = [this](QObject*) { EPobranie(); };
    actENowe = akcja("actENowe", "Nowa e-płatność",
                     QStringLiteral("[FORM]\n") + kStanyEPlatnosci +
                         QStringLiteral("!JESTEROZLICZENIE\nJESTCENNIK\nJESTCENA\nSAWARTOSCI\n") + kPrawa);
    actENowe->OnExecute = [this](QObject*) { ENowe(); };
    actEUsun =
        akcja("actEUsun", "Usuń e-płatność",
              QStringLiteral("[FORM]\n") + kStanyEPlatnosci + QStringLiteral("JESTEROZLICZENIE\n") + kPrawa);
    actEUsun->OnExecute = [this](QObject*) { EUsun(); };
    actERozliczenie =
        akcja("actERozliczenie", "Zarejestrowanie e-płatności",
              QStringLiteral("[FORM]\nJESTDOKUMENT\n!EDYCJADOKUMENTU\n!EDYCJAPOZYCJI\nJESTPACJENT\n"
                             "SADANEPACJENTA\n[USER]\nEDIT\nDODEDIT\nEROZLICZENIE\n"));
    actERozliczenie->OnExecute = [this](QObject*) {
        if (!objFinanse() || !objFinanse()->dmPacjenci())
            return;
        QPointer<TdlgERozliczenia> dlg;
        ExecuteDialog(dlg, {false}, objFinanse()->dmPacjenci(), true, this);
    };
    pmEPlatnosci = new QMenu(this);
    pmEPlatnosci->setObjectName(QStringLiteral("pmEPlatnosci"));
    pmEPlatnosci->addActions({actENowe, actEPobranie, actEUsun});
    pmEPlatnosci->addSeparator();
    pmEPlatnosci->addAction(actERozliczenie);
    for (QAction* a : {static_cast<QAction*>(actEPobranie), static_cast<QAction*>(actENowe),
                       static_cast<QAction*>(actEUsun), static_cast<QAction*>(actERozliczenie)})
        a->setVisible(false);
}

void TfrmFaktury::UstawEPlatnosci() {
    const TKvnProgram* program = TKvnProgram::Current();
    FPortal = program && program->WPortalu;
    for (QAction* a : {static_cast<QAction*>(actEPobranie), static_cast<QAction*>(actENowe),
                       static_cast<QAction*>(actEUsun), static_cast<QAction*>(actERozliczenie)})
        a->setVisible(FPortal);
    for (QWidget* c : {static_cast<QWidget*>(lSEZaplata), static_cast<QWidget*>(SEZaplata),
                       static_cast<QWidget*>(SOpisERozliczenia)})
        c->setVisible(FPortal);
    if (!FPortal)
        return;
    SetUserState(QStringLiteral("EROZLICZENIE"),
                 HasUserRight(QStringLiteral("MEDYCYNA"), QStringLiteral("EROZLICZANIE"), 0,
                              QStringLiteral("YES"), false, false));
    // The line editor's popup holds the e-payments.
    QWidget* w = pnlEdycjaSpecyfikacji;
    if (!w || w->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& p) { pmEPlatnosci->popup(w->mapToGlobal(p)); });
}

void TfrmFaktury::EPobranie() {
    TdmPacjenci* pacjenci = objFinanse() ? objFinanse()->dmPacjenci() : nullptr;
    if (!pacjenci)
        return;
    QPointer<TdlgERozliczenia> dlg;
    if (!ExecuteDialog(dlg, {true}, pacjenci, true, this))
        return;
    const KvnDataSet& e = *pacjenci->ERozliczenia();
    if (!MaWiersz(e))
        return;
    PobierzEPlatnosc(e);
}

void TfrmFaktury::PobierzEPlatnosc(const KvnDataSet& AWplata) {
    TKvnClientDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    const int idCennik = LiczbaJesliJest(AWplata, QStringLiteral("ID_CENNIK"));
    const int idCena = LiczbaJesliJest(AWplata, QStringLiteral("ID_CENA"));
    // A line already priced from another list or position cannot take this payment.
    if (idCennik > 0 && idCena > 0) {
        const int cennik = LiczbaJesliJest(s, QStringLiteral("CENNIK"));
        const int pozycja = LiczbaJesliJest(s, QStringLiteral("POZYCJACENNIKA"));
        if ((cennik != 0 && cennik != idCennik) || (pozycja != 0 && pozycja != idCena))
            throw EKvnError(QStringLiteral("Niezgodność danych cennikowych"));
    }
    DoEdycji(s);
    int c = idCennik, d = idCena;
    if (c <= 0 || d <= 0) {
        c = d = 0;
        if (const auto p = TdmSprzedazZakupy::PozycjaCennikaDzialania(
                TekstJesliJest(AWplata, QStringLiteral("DZIALANIE")).trimmed())) {
            c = p->Cennik;
            d = p->Klucz;
        }
    }
    bool wRejestrze = false;
    for (const QString& l : SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts))
        if (l.section(u'=', 0, 0).trimmed().toInt() == c)
            wRejestrze = true;
    const auto pole = [&s](const char* nazwa) -> KvnField& {
        return s.FieldByName(QString::fromLatin1(nazwa));
    };
    if (c > 0 && d > 0 && wRejestrze) {
        pole("CENNIK").SetAsInteger(c);
        pole("POZYCJACENNIKA").SetAsInteger(d);
        if (const auto cena = TdmSprzedazZakupy::DaneCeny(d)) {
            pole("TYPVAT").SetAsString(cena->Vat);
            pole("SWW").SetAsString(cena->SWW);
            pole("JM").SetAsString(cena->JM);
        }
        if (const auto zaklad = TdmSprzedazZakupy::ZakladWykonujacyCene(d); zaklad && *zaklad > 0)
            pole("ZAKLAD").SetAsInteger(*zaklad);
    } else {
        pole("POZYCJACENNIKA").Clear();
        pole("CENNIK").Clear();
    }
    const double ma = AWplata.FieldByName(QStringLiteral("MA")).AsFloat();
    const double winien = AWplata.FieldByName(QStringLiteral("WINIEN")).AsFloat();
    pole("EROZLICZENIE").SetAsInteger(LiczbaJesliJest(AWplata, QStringLiteral("KLUCZ")));
    pole("OPIS").SetAsString(TekstJesliJest(AWplata, QStringLiteral("Opis")).trimmed());
    pole("ILOSC").SetAsFloat(AWplata.FieldByName(QStringLiteral("ILOSC")).AsFloat());
    pole("BRUTTO").SetAsFloat(ma);
    pole("EZAPLATA").SetAsFloat(ma);
    if (RoundValue(winien - ma, 2) > 0)
        pole("DANE").SetAsString(
            QStringLiteral("Rabat : ") +
            KvnFormat::FormatFloat(QStringLiteral("### ##0.00"), RoundValue(winien - ma, 2)) +
            QStringLiteral(" zł"));
}

void TfrmFaktury::ENowe() {
    if (!Question(
            QStringLiteral("Czy utworzyć w portalu opis płatności pacjenta na podstawie pozycji faktury ?")))
        return;
    const int filia = WybierzFilieDlaPortalu(QStringLiteral("Wybierz filię dla której jest zapłata"));
    const int pacjent = objFinanse() ? objFinanse()->Pacjent() : 0;
    TdmTeleSerwer serwer;
    const bool utworzono =
        serwer.UtworzeniePlatnosciPacjenta(filia, pacjent, *dmSprzedazZakupy()->SpecyfikacjaFaktury());
    ShowMsg(utworzono ? QStringLiteral("Płatność utworzono") : QStringLiteral("Nierozpoznany błąd"));
}

void TfrmFaktury::EUsun() {
    TKvnClientDataSet& s = *dmSprzedazZakupy()->SpecyfikacjaFaktury();
    DoEdycji(s);
    s.FieldByName(QStringLiteral("EROZLICZENIE")).Clear();
    // The description shown is worked out from EROZLICZENIE, so it empties with it.
    s.FieldByName(QStringLiteral("EZAPLATA")).Clear();
}
