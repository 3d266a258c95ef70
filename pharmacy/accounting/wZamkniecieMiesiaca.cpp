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
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT P.klucze, SUM(P.winien) AS winien, SUM(P.ma) AS ma"),
        QStringLiteral("FROM DokumentyKsiegowe D JOIN PozDokumentowKsiegowych P ON P.dokument = D.klucz"),
        QStringLiteral("WHERE D.zaklad = :zaklad AND D.rok = :rok AND D.miesiac BETWEEN 0 AND :miesiac AND "
                       "D.typ = :typ"),
        QStringLiteral("GROUP BY P.klucze")};
    q->Params = {AZaklad, ARok, AMiesiac, ATyp};
    q->Open();
    const bool sa = !q->IsEmpty();
    AWinien = 0;
    AMa = 0;
    // Groups of one synthetic account read its balance mark once.
    QHash<int, bool> pozabilansowe;
    for (; !q->Eof(); q->Next()) {
        const int syntetyka = PierwszyKluczSciezki(q->FieldByName(QStringLiteral("KLUCZE")).AsString());
        auto it = pozabilansowe.find(syntetyka);
        if (it == pozabilansowe.end()) {
            TOpisDefinicjiKonta opis;
            PobierzSkladnikKonta(opis, ARok, syntetyka);
            it = pozabilansowe.insert(syntetyka, opis.Bilans.trimmed() == u"Z");
        }
        if (*it)
            continue;
        AWinien = RoundValue(AWinien + q->FieldByName(QStringLiteral("WINIEN")).AsFloat(), 2);
        AMa = RoundValue(AMa + q->FieldByName(QStringLiteral("MA")).AsFloat(), 2);
    }
    return sa;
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
    return OpenForm(okno, {.Args = {rok, miesiac},
                           .ParamObject = &objFinanse,
                           .Modal = true,
                           .MasterForm = qobject_cast<TkvnForm*>(master)});
}

TwrkZamkniecieMiesiaca::TwrkZamkniecieMiesiaca(QWidget* parent) : TkvnWorkForm(parent) {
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

void TwrkZamkniecieMiesiaca::Install() {
    TkvnWorkForm::Install();
    m_objFinanse = qobject_cast<TobjFinanse*>(ParamObject());
    if (!m_objFinanse)
        throw EKvnError(QStringLiteral("Brak kontekstu finansowego zamknięcia miesiąca"));
    m_rok = ArgsAsInteger(0);
    m_miesiac = ArgsAsInteger(1);
    m_naDzien = PeriodLastDay(m_rok, m_miesiac);
    LOpisMiesiaca->setText(OpisMiesiaca(m_rok, m_miesiac));
    m_zaklad = m_objFinanse->Zaklad();
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    const QString grupa = Czytaj(*q, QStringLiteral("SELECT GRUPA FROM Zaklady WHERE KLUCZ = :k"), m_zaklad)
                              ? Tekst(*q, "GRUPA")
                              : QString();
    m_typDok = !grupa.isEmpty() && QStringLiteral("RIOBPDZT").contains(grupa) && grupa.size() == 1
                   ? QStringLiteral("E")
                   : QStringLiteral("M");
}

QString TwrkZamkniecieMiesiaca::WarunekDokumentow(const QString& alias, bool AOdZera) const {
    const QString a = alias + u'.';
    return a + QStringLiteral("zaklad = :zaklad AND ") + a + QStringLiteral("rok = :rok AND ") + a +
           QStringLiteral("miesiac BETWEEN ") + (AOdZera ? QStringLiteral("0") : QStringLiteral("1")) +
           QStringLiteral(" AND :miesiac AND ") + a + QStringLiteral("typ = :typ");
}

QVariantList TwrkZamkniecieMiesiaca::ParametryDokumentow() const {
    return {m_zaklad, m_rok, m_miesiac, m_typDok};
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
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const QString stary = LOpisMiesiaca->text();
    m_start.start();
    m_etap = 1;
    WyswietlLicznik(QStringLiteral("Testowanie ..."));

    DoUwag(QStringLiteral("Test poprawności dokumentów"));
    const auto niezgodne =
        db.QuickExecSQL(*q,
                        {QStringLiteral("SELECT COUNT(*) AS ILE FROM DokumentyKsiegowe D WHERE ") +
                             WarunekDokumentow("D", false),
                         QStringLiteral("  AND COALESCE(D.winien, 0) <> COALESCE(D.ma, 0)")},
                        ParametryDokumentow(), QStringLiteral("ILE"));
    if (niezgodne && niezgodne->AsInteger() > 0)
        Blad(QStringLiteral("Występują dokumenty z WINIEN <> MA"));
    DoUwag(QStringLiteral(" - OK"), true);

    DoUwag(QStringLiteral("Test zgodności stron księgowania"));
    double winien = 0;
    double ma = 0;
    const bool sa = SumyStronKsiegowan(m_zaklad, m_rok, m_miesiac, m_typDok, winien, ma);
    if (RoundValue(winien - ma, 2) != 0)
        Blad(QStringLiteral("Niezgodność stron księgowych"));
    if (sa)
        DoUwag(QStringLiteral(" - OK"), true);

    const QString niezatwierdzone = QStringLiteral(" AND (D.zatwierdzil = 0 OR D.zatwierdzil IS NULL)");
    DoUwag(QStringLiteral("Test istnienia dekretacji"));
    q->SQL = {
        QStringLiteral("SELECT D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, D.typ_dokum, "
                       "D.nr_dokum"),
        QStringLiteral("FROM DokumentyKsiegowe D WHERE ") + WarunekDokumentow("D", false) + niezatwierdzone,
        QStringLiteral(
            "  AND NOT EXISTS (SELECT 1 FROM PozDokumentowKsiegowych P WHERE P.dokument = D.klucz)"),
        QStringLiteral("ORDER BY D.miesiac, D.nr_dokum")};
    q->Params = ParametryDokumentow();
    q->Open();
    bool bezDekretacji = false;
    for (; !q->Eof(); q->Next()) {
        bezDekretacji = true;
        DoUwag(QStringLiteral("brak dekretacji --> ") + NumerDokumentuZRekordu(*q, true));
    }
    q->Close();
    if (!bezDekretacji) {
        DoUwag(QStringLiteral(" - OK"), true);
    } else if (!Question(QStringLiteral("Występują dokumenty bez dekretacji") + kNl +
                         QStringLiteral("Czy kontynuować zamykanie ?"))) {
        WyswietlLicznik(QStringLiteral("Testowanie - wystapiły uwagi, zamknięcie przerwano") + Czas());
        return;
    }

    DoUwag(QStringLiteral("Test dokumentów do akceptacji"));
    const auto doAkceptacji =
        db.QuickExecSQL(*q,
                        {QStringLiteral("SELECT COUNT(*) AS ILE FROM DokumentyKsiegowe D WHERE ") +
                         WarunekDokumentow("D", false) + niezatwierdzone},
                        ParametryDokumentow(), QStringLiteral("ILE"));
    if (doAkceptacji && doAkceptacji->AsInteger() > 0) {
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
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (m_etap == 2) {
        TKvnProgram& program = TKvnSystemData::Program();
        QVariantList params = {program.UserKey, program.UserKey, program.ServerTime()};
        params << ParametryDokumentow();
        db.QuickExecSQL(*q,
                        {QStringLiteral("UPDATE DokumentyKsiegowe D SET zatwierdzil = :u, zmienial = :z, "
                                        "zmieniano = :czas"),
                         QStringLiteral("WHERE ") + WarunekDokumentow("D", false) +
                             QStringLiteral(" AND (D.zatwierdzil = 0 OR D.zatwierdzil IS NULL)")},
                        params);
    } else if (m_etap == 3) {
        int rok = m_rok;
        int miesiac = m_miesiac;
        IncYearMonth(rok, miesiac, 1);
        // The system data are the administrator's: the store's period alone moves, through the
        // procedure granted for it.
        db.QuickExecSQL(*q,
                        {QStringLiteral("EXECUTE PROCEDURE ZAPIS_OKRESU_MAGAZYNU(:zaklad, :rok, :miesiac)")},
                        {m_zaklad, rok, miesiac});
    }
}
