#include "pharmacy/accounting/wZamkniecieMiesiaca.h"

#include "accounting/oFinanse.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "pharmacy/accounting/FunkcjeKsiegowe.h"
#include "pharmacy/accounting/dZamkniecieMiesiaca.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QHash>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kNl = QStringLiteral("\n\r");
const QString kBladRezerwacji = QStringLiteral("Zamknięcie miesiąca niemożliwe z powodu pracy innych");

QString OpisMiesiaca(int rok, int miesiac) {
    return PeriodMonthName(miesiac) + u' ' + QString::number(rok);
}

} // namespace

QStringList ZasobyZamknieciaMiesiaca(int APodmiot, int AZaklad, int ARok, int AMiesiac) {
    return {QStringLiteral("SYSTEM=1"),
            NazwaZasobuOkresu(QStringLiteral("FINANSE"), APodmiot, 0, ARok, AMiesiac) + QStringLiteral("=0"),
            NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), APodmiot, AZaklad, ARok, AMiesiac) +
                QStringLiteral("=1")};
}

bool SumyStronKsiegowan(int AZaklad, int ARok, int AMiesiac, const QString& ATyp, double& AWinien,
                        double& AMa) {
    TdmZamkniecieMiesiaca dm;
    dm.UstawDokumenty(AZaklad, ARok, AMiesiac, ATyp);
    return dm.SumyStron(AWinien, AMa);
}

bool ZamkniecieMiesiaca(TobjFinanse& objFinanse, QWidget* master) {
    TKvnProgram& program = TKvnSystemData::Program();
    const int rok = program.ProcessedYear();
    const int miesiac = program.ProcessedMonth();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int zaklad = objFinanse.Zaklad();
    const QStringList zasoby = ZasobyZamknieciaMiesiaca(objFinanse.Podmiot(), zaklad, rok, miesiac);
    // Whatever the connection held goes first: the closing works alone on the store's month.
    if (!db.ResourceAssign(db.UserKey(), db.ConnectionId(), zasoby, true, true, QStringLiteral("M"), zaklad,
                           QString()))
        throw EKvnError(kBladRezerwacji);
    const auto zwolnij = qScopeGuard([&db, zaklad] {
        db.ResourceRelease(db.UserKey(), db.ConnectionId(), QStringList(), true, QStringLiteral("G"), zaklad);
    });
    QPointer<TwrkZamkniecieMiesiaca> okno;
    const auto zamknij = qScopeGuard([&okno] { ReleaseForm(okno); });
    return OpenForm(okno, {.Kontekst = TKontekstZamknieciaMiesiaca{&objFinanse, rok, miesiac},
                           .Modal = true,
                           .MasterForm = qobject_cast<TkvnForm*>(master)});
}

TwrkZamkniecieMiesiaca::TwrkZamkniecieMiesiaca(QWidget* parent)
    : TkvnWorkForm(parent), m_dm(new TdmZamkniecieMiesiaca(nullptr, this)) {
    setWindowTitle(QStringLiteral("Zamknięcie miesiąca"));
    auto* uklad = new QVBoxLayout(pnlMain);
    LOpisMiesiaca = new QLabel(pnlMain);
    LOpisMiesiaca->setObjectName(QStringLiteral("LOpisMiesiaca"));
    QFont czcionka = LOpisMiesiaca->font();
    czcionka.setBold(true);
    czcionka.setPointSize(czcionka.pointSize() + 4);
    LOpisMiesiaca->setFont(czcionka);
    uklad->addWidget(LOpisMiesiaca);
    SetTekstPytania(QStringLiteral("Czy rozpocząć zamykanie miesiaca ?"));
    actExecute->setText(QStringLiteral("Zamknij miesiąc"));
    DodajPrzycisk(actExecute, QStringLiteral("Zamknij miesiąc"));
}

TwrkZamkniecieMiesiaca::~TwrkZamkniecieMiesiaca() = default;

TKontekstZamknieciaMiesiaca TKontekstZamknieciaMiesiaca::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TobjFinanse*>(AParam), AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1)};
}

void TwrkZamkniecieMiesiaca::Install() {
    TkvnWorkForm::Install();
    const TKontekstZamknieciaMiesiaca& kontekst = Kontekst<TKontekstZamknieciaMiesiaca>();
    m_objFinanse = kontekst.Finanse;
    if (!m_objFinanse)
        throw EKvnError(QStringLiteral("Brak kontekstu finansowego zamknięcia miesiąca"));
    m_rok = kontekst.Rok;
    m_miesiac = kontekst.Miesiac;
    m_naDzien = PeriodLastDay(m_rok, m_miesiac);
    LOpisMiesiaca->setText(OpisMiesiaca(m_rok, m_miesiac));
    m_zaklad = m_objFinanse->Zaklad();
    m_typDok = m_dm->TypDokumentowZakladu(m_zaklad);
}

QString TwrkZamkniecieMiesiaca::Czas() const {
    return QStringLiteral(" (") + DurationText(m_start.elapsed() / 1000) + u')';
}

void TwrkZamkniecieMiesiaca::Blad(const QString& tekst) {
    DoUwag(QStringLiteral("- ") + tekst);
    WyswietlLicznik(QStringLiteral("Testowanie - wystapiły błędy, zamknięcie przerwano"));
    throw EKvnError(QStringLiteral("Wystąpiły błędy"));
}

void TwrkZamkniecieMiesiaca::DoExecute() {
    // The month being closed: after a closing the window stands at the next one.
    m_dm->UstawDokumenty(m_zaklad, m_rok, m_miesiac, m_typDok);
    const QString stary = LOpisMiesiaca->text();
    m_start.start();
    m_etap = 1;
    WyswietlLicznik(QStringLiteral("Testowanie ..."));

    DoUwag(QStringLiteral("Test poprawności dokumentów"));
    if (m_dm->DokumentyNiezbilansowane() > 0)
        Blad(QStringLiteral("Występują dokumenty z WINIEN <> MA"));
    DoUwag(QStringLiteral(" - OK"), true);

    DoUwag(QStringLiteral("Test zgodności stron księgowania"));
    double winien = 0;
    double ma = 0;
    const bool sa = m_dm->SumyStron(winien, ma);
    if (RoundValue(winien - ma, 2) != 0)
        Blad(QStringLiteral("Niezgodność stron księgowych"));
    if (sa)
        DoUwag(QStringLiteral(" - OK"), true);

    DoUwag(QStringLiteral("Test istnienia dekretacji"));
    const QStringList bezPozycji = m_dm->DokumentyBezDekretacji();
    for (const QString& numer : bezPozycji)
        DoUwag(QStringLiteral("brak dekretacji --> ") + numer);
    const bool bezDekretacji = !bezPozycji.isEmpty();
    if (!bezDekretacji) {
        DoUwag(QStringLiteral(" - OK"), true);
    } else if (!Question(QStringLiteral("Występują dokumenty bez dekretacji") + kNl +
                         QStringLiteral("Czy kontynuować zamykanie ?"))) {
        WyswietlLicznik(QStringLiteral("Testowanie - wystapiły uwagi, zamknięcie przerwano") + Czas());
        return;
    }

    DoUwag(QStringLiteral("Test dokumentów do akceptacji"));
    if (m_dm->DokumentyNiezatwierdzone() > 0) {
        DoUwag(QStringLiteral(" - istnieją nie zaakceptowane dokumenty"), true);
        if (!Question(QStringLiteral("Istnieją nie zaakceptowane dokumenty") + kNl +
                      QStringLiteral("Czy kontynuować zamykanie ?"))) {
            WyswietlLicznik(QStringLiteral("Testowanie - wystapiły uwagi, zamknięcie przerwano") + Czas());
            return;
        }
    } else {
        DoUwag(QStringLiteral(" - OK"), true);
    }

    m_etap = 2;
    WyswietlLicznik(QStringLiteral("Akceptacja dokumentów ..."));
    DoUwag(QStringLiteral("Akceptacja dokumentów"));
    RunDBExecute();
    DoUwag(QStringLiteral(" - OK"), true);

    m_etap = 3;
    WyswietlLicznik(QStringLiteral("Następny miesiąc"));
    DoUwag(QStringLiteral("Następny miesiąc"));
    int rok = m_rok;
    int miesiac = m_miesiac;
    IncYearMonth(rok, miesiac, 1);
    RunDBExecute();
    // Only a committed move reaches the program: a failure above leaves both at the closed month.
    TKvnProgram& program = TKvnSystemData::Program();
    program.SetProcessedYear(rok);
    program.SetProcessedMonth(miesiac);
    m_rok = rok;
    m_miesiac = miesiac;
    DoUwag(QStringLiteral(" - OK"), true);

    WyswietlLicznik(QStringLiteral("Miesiąc ") + stary + QStringLiteral(" zamknięty pomyślnie") + Czas());
    LOpisMiesiaca->setText(OpisMiesiaca(m_rok, m_miesiac));
    m_naDzien = PeriodLastDay(m_rok, m_miesiac);
}

void TwrkZamkniecieMiesiaca::DoDBExecute() {
    if (m_etap == 2) {
        TKvnProgram& program = TKvnSystemData::Program();
        m_dm->ZatwierdzDokumenty(program.UserKey, program.ServerTime());
    } else if (m_etap == 3) {
        int rok = m_rok;
        int miesiac = m_miesiac;
        IncYearMonth(rok, miesiac, 1);
        // The system data are the administrator's: the store's period alone moves, through the
        // procedure granted for it.
        m_dm->ZapiszOkresMagazynu(rok, miesiac);
    }
}
