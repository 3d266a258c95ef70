#include "helpers/nfztests/oTestyNFZiPodpisu.h"

#include "framework/session/KvnBackOff.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/nfztests/TestyNFZPola.h"
#include "helpers/nfztests/gZmianyDlaNFZ.h"
#include "platform/core/KvnError.h"

#include <algorithm>
#include <optional>

using namespace NfzPola;

namespace {

bool Later(const QDateTime& a, const QDateTime& b) {
    return a.isValid() && (!b.isValid() || a > b);
}

bool Settled(const QString& status) {
    return status == u"WR" || status == u"PR";
}

bool Sent(const QString& status) {
    return status == u"WS" || status == u"PS";
}

// Two workstations saving data of one stay at the same moment both mark its change rows: the
// later waits the earlier out instead of failing a save that is otherwise sound.
constexpr int kStatusRowWaitMs = 5000;

const QString kNoDelete = QStringLiteral("\n\rUsunięcie danych nie jest możliwe !");

} // namespace

const TOpisPodpisu* TOpisStatusu::ZnajdzPodpis(int klucz, int wizyta, const QString& typ) const {
    for (const TOpisPodpisu& item : StatusyPodpisow)
        if (item.klucz == klucz && item.wizyta == wizyta && (typ.isEmpty() || item.typ_danych == typ))
            return &item;
    return nullptr;
}

TobjTestyNFZiPodpisu::TobjTestyNFZiPodpisu() = default;

TobjTestyNFZiPodpisu::~TobjTestyNFZiPodpisu() = default;

void TobjTestyNFZiPodpisu::RejestrujPowiadamianie(const void* ASender, TNotifyEvent ANotifyEvent) {
    m_listeners.push_back({ASender, std::move(ANotifyEvent)});
}

void TobjTestyNFZiPodpisu::WyrejestrujPowiadamianie(const void* ASender) {
    std::erase_if(m_listeners, [ASender](const Listener& l) { return l.sender == ASender; });
}

void TobjTestyNFZiPodpisu::Powiadom() {
    // A listener may unregister itself while being told.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners)
        if (listener.event)
            listener.event(listener.sender);
}

bool TobjTestyNFZiPodpisu::PobierzStatusyPobytu(int APacjent, int APobyt, int AWizyta, bool AZawszeCzytaj) {
    if (!AZawszeCzytaj && FJestStatusPobytu && APacjent == LPacjent && APobyt == LPobyt && AWizyta == LWizyta)
        return false;
    LPacjent = APacjent;
    LPobyt = APobyt;
    LWizyta = AWizyta;

    QString rowCondition;
    QVariantList params{APacjent, APobyt};
    std::optional<int> itemVisit;
    const bool allVisits = FTypInstalacji == u"R";
    if (FTypInstalacji == u"S") {
        rowCondition = QStringLiteral(" AND wizyta = 0 ");
        itemVisit = AWizyta;
        HWizyta = 0;
        PWizyta = AWizyta;
    } else if (FTypInstalacji == u"I") {
        rowCondition = QStringLiteral(" AND wizyta = 0 ");
        itemVisit = 0;
        HWizyta = 0;
        PWizyta = 0;
    } else if (FTypInstalacji == u"A") {
        rowCondition = QStringLiteral(" AND wizyta = :wizyta ");
        params << AWizyta;
        itemVisit = AWizyta;
        HWizyta = AWizyta;
        PWizyta = AWizyta;
    } else if (allVisits) {
        HWizyta = 0;
        PWizyta = 0;
    }

    m_statusy.clear();
    FStatusNFZ.clear();
    FPoprawnoscNFZ = true;
    FJestStatusPobytu = true;
    FSaPodpisyWizyt = false;
    FSaPodpisyCzastkowe = false;
    FZmianaNFZ = FZmianaPE = FZmianaDanych = FZmianaDanychRozl = FZmianaDanychPE = FZmianaJGP = QDateTime();

    const auto query = NewQuery();
    const bool found = IsRecord(
        *query,
        {QStringLiteral("SELECT"), QStringLiteral("  klucz, wizyta, status_nfz, status_pe, status_jgp, "),
         QStringLiteral("  ostatni_lp_pe, ostatni_lp_nfz, ostatni_lp_jgp, "),
         QStringLiteral("  ostatnio_wyslane, ostatnio_podpisane, ostatnia_zmiana, ostatnio_grupowane, "),
         QStringLiteral("  ostatnia_zmiana_rozl "), QStringLiteral("FROM HistoriaXML "),
         QStringLiteral("WHERE"), QStringLiteral("  pacjent = :pacjent  AND pobyt = :pobyt") + rowCondition,
         QStringLiteral("ORDER BY klucz")},
        params);
    for (; found && !query->Eof(); query->Next()) {
        const KvnRecordFields& row = *query;
        auto status = std::make_unique<TOpisStatusu>();
        status->Historia = Integer(row, QStringLiteral("klucz"));
        status->Wizyta = Integer(row, QStringLiteral("wizyta"));
        status->StatusNFZ = Trimmed(row, QStringLiteral("status_nfz"));
        status->StatusPE = Trimmed(row, QStringLiteral("status_pe"));
        status->StatusJGP = Trimmed(row, QStringLiteral("status_jgp"));
        status->Lp_PE = Integer(row, QStringLiteral("ostatni_lp_pe"));
        status->Lp_NFZ = Integer(row, QStringLiteral("ostatni_lp_nfz"));
        status->Lp_JGP = Integer(row, QStringLiteral("ostatni_lp_jgp"));
        status->ZmianaNFZ = Moment(row, QStringLiteral("ostatnio_wyslane"));
        status->ZmianaPE = Moment(row, QStringLiteral("ostatnio_podpisane"));
        status->ZmianaDanych = Moment(row, QStringLiteral("ostatnia_zmiana"));
        status->ZmianaJGP = Moment(row, QStringLiteral("ostatnio_grupowane"));
        status->ZmianaDanychRozl = Moment(row, QStringLiteral("ostatnia_zmiana_rozl"));
        FStatusNFZ += status->StatusNFZ + u';';
        if (!allVisits) {
            FZmianaNFZ = status->ZmianaNFZ;
            FZmianaPE = status->ZmianaPE;
            FZmianaDanych = status->ZmianaDanych;
            FZmianaDanychRozl = status->ZmianaDanychRozl;
            FZmianaJGP = status->ZmianaJGP;
        }
        ReadCorrectness(*status);
        if (status->Lp_PE > 0) {
            if (allVisits)
                ReadSignatures(*status, status->Wizyta < 1, status->Wizyta);
            else
                ReadSignatures(*status, !itemVisit.has_value(), itemVisit.value_or(0));
        }
        m_statusy.push_back(std::move(status));
    }
    return found;
}

void TobjTestyNFZiPodpisu::ReadCorrectness(TOpisStatusu& status) {
    if (status.Lp_NFZ <= 0)
        return;
    const auto query = NewQuery();
    if (!IsRecord(*query,
                  {QStringLiteral("SELECT P.poprawnosc"), QStringLiteral("FROM PozycjeHistoriXML P "),
                   QStringLiteral("WHERE"), QStringLiteral("  P.HistoriaXML = :historia AND "),
                   QStringLiteral("  P.lp = (SELECT MAX(X.lp) FROM PozycjeHistoriXML X "),
                   QStringLiteral("     WHERE X.HistoriaXML = P.HistoriaXML AND "),
                   QStringLiteral("     X.rodzaj = 'NFZ' AND "),
                   QStringLiteral("     X.opis_komunikatu IN ('PS', 'PR'))")},
                  {status.Historia}))
        return;
    status.Poprawnosc = Trimmed(*query, QStringLiteral("poprawnosc")) == u"T";
    if (!status.Poprawnosc)
        FPoprawnoscNFZ = false;
}

void TobjTestyNFZiPodpisu::ReadSignatures(TOpisStatusu& status, bool allVisits, int itemVisit) {
    QStringList sql{QStringLiteral("SELECT klucz_danych, lp, wizyta, typ_danych, ostatnia_zmiana, utworzono"),
                    QStringLiteral("FROM PozycjeHistoriXML "), QStringLiteral("WHERE"),
                    QStringLiteral("  historiaxml = :historia AND rodzaj = 'PE'")};
    QVariantList params{status.Historia};
    if (!allVisits) {
        sql << QStringLiteral("  AND wizyta = :wizyta");
        params << itemVisit;
    }
    sql << QStringLiteral("ORDER BY Lp");
    const auto query = NewQuery();
    const bool found = IsRecord(*query, sql, params);
    for (; found && !query->Eof(); query->Next()) {
        const KvnRecordFields& row = *query;
        const int key = Integer(row, QStringLiteral("klucz_danych"));
        const int visit = Integer(row, QStringLiteral("wizyta"));
        const QString type = Trimmed(row, QStringLiteral("typ_danych"));
        auto item = std::find_if(status.StatusyPodpisow.begin(), status.StatusyPodpisow.end(),
                                 [&](const TOpisPodpisu& p) {
                                     return p.klucz == key && p.wizyta == visit && p.typ_danych == type;
                                 });
        if (item == status.StatusyPodpisow.end()) {
            status.StatusyPodpisow.push_back({key, visit, 0, type, {}, {}});
            item = status.StatusyPodpisow.end() - 1;
        }
        item->lp = Integer(row, QStringLiteral("lp"));
        item->ZmianaDanych = Moment(row, QStringLiteral("ostatnia_zmiana"));
        item->ZmianaPE = Moment(row, QStringLiteral("utworzono"));
        if (Later(item->ZmianaDanych, FZmianaDanychPE))
            FZmianaDanychPE = item->ZmianaDanych;
        if (key != 0) {
            FSaPodpisyCzastkowe = true;
            status.SaPodpisyCzastkowe = true;
        } else {
            FSaPodpisyWizyt = true;
            status.JestPodpisWizyty = true;
        }
    }
}

void TobjTestyNFZiPodpisu::WyczyscStatusyPobytu() {
    m_statusy.clear();
    LPacjent = LPobyt = LWizyta = 0;
    FJestStatusPobytu = false;
    FSaPodpisyWizyt = false;
    FSaPodpisyCzastkowe = false;
}

bool TobjTestyNFZiPodpisu::PobytZakonczony() {
    return true;
}

bool TobjTestyNFZiPodpisu::RowSigned(const TOpisStatusu& status, int visit, int dataKey, const QString& type,
                                     bool wholeVisitToo, bool& changedAfterSigning) const {
    if (status.StatusPE != u"T")
        return false;
    const TOpisPodpisu* item = status.ZnajdzPodpis(dataKey, visit, type);
    if (!item && wholeVisitToo && dataKey > 0)
        item = status.ZnajdzPodpis(0, visit, QString());
    if (item && Later(item->ZmianaDanych, item->ZmianaPE))
        changedAfterSigning = true;
    return item != nullptr;
}

void TobjTestyNFZiPodpisu::AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                                           bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu,
                                           bool WykonajAfterPost, bool ARozliczenie,
                                           const QString& ATypDanychPE) {
    if (FWTrakcieTestowNFZPodpisu)
        return;
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    FBlokadaZapisuZmianDlaNFZ = false;

    bool settled = false;
    bool sent = false;
    bool changedAfterSending = false;
    bool isSigned = false;
    bool changedAfterSigning = false;
    for (const auto& status : m_statusy) {
        if (ADotyczyNFZ) {
            settled = settled || Settled(status->StatusNFZ);
            if (Sent(status->StatusNFZ)) {
                sent = true;
                if (Later(status->ZmianaDanych, status->ZmianaNFZ) ||
                    Later(status->ZmianaDanychRozl, status->ZmianaNFZ))
                    changedAfterSending = true;
            }
        }
        if (ABezPodpisu)
            continue;
        if (FTypInstalacji == u"R") {
            isSigned = isSigned ||
                       (status->StatusPE == u"T" && (status->JestPodpisWizyty || status->SaPodpisyCzastkowe));
            continue;
        }
        if (RowSigned(*status, PWizyta, ADotyczyPE, ATypDanychPE, true, changedAfterSigning))
            isSigned = true;
    }

    const auto confirm = [this](const QString& kind) {
        switch (PotwierdzZmianyDlaNFZ(kind)) {
        case 0:
            throw EKvnAbort();
        case 1:
            FBlokadaZapisuZmianDlaNFZ = true;
            break;
        default:
            break;
        }
    };
    if (settled && PobytZakonczony()) {
        if (!FZmianyPoRozliczeniuNFZ || !APytanieDlaDopuszczalnych)
            throw EKvnError(QStringLiteral("Dane zostały rozliczone z NFZ !"));
        confirm(QStringLiteral("R"));
    }
    if (sent && PobytZakonczony()) {
        if (!FZmianyPoWysylceNFZ || !APytanieDlaDopuszczalnych)
            throw EKvnError(QStringLiteral("Dane zostały wysłane do NFZ !"));
        if (!changedAfterSending)
            confirm(QStringLiteral("W"));
    }
    if (isSigned && PobytZakonczony()) {
        if (!FZmianyPoPodpisie || !APytanieDlaDopuszczalnych)
            throw EKvnError(QStringLiteral("Dane zostały podpisane elektronicznie !"));
        if (!changedAfterSigning &&
            !Question(QStringLiteral("Dane zostały podpisane elektronicznie !\n\rCzy chcesz zmienić dane ?")))
            throw EKvnAbort();
    }
    if (WykonajAfterPost)
        AkcjaAfterPost(ARozliczenie, ADotyczyPE, ABezPodpisu, true, QString());
}

void TobjTestyNFZiPodpisu::AkcjaBeforeDelete(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                                             bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                             const QString& ATypDanychPE) {
    if (FWTrakcieTestowNFZPodpisu)
        return;
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    bool isSigned = false;
    bool settled = false;
    bool sent = false;
    for (const auto& status : m_statusy) {
        bool changed = false;
        if (!ABezPodpisu && RowSigned(*status, HWizyta, ADotyczyPE, ATypDanychPE, false, changed))
            isSigned = true;
        settled = settled || (ADotyczyNFZ && Settled(status->StatusNFZ));
        sent = sent || (ADotyczyNFZ && !ARozliczenie && Sent(status->StatusNFZ));
    }
    if (isSigned)
        throw EKvnError(QStringLiteral("Dane zostały podpisane elektronicznie ! ") + kNoDelete);
    if (settled)
        throw EKvnError(QStringLiteral("Dane zostały rozliczona z NFZ ! ") + kNoDelete);
    if (sent)
        throw EKvnError(QStringLiteral("Dane zostały wysłane do NFZ ! ") + kNoDelete);
    AkcjaAfterPost(ARozliczenie, ADotyczyPE, ABezPodpisu, true, ATypDanychPE);
}

void TobjTestyNFZiPodpisu::AkcjaAfterPost(bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                          bool AOdswiezanie, const QString& ATypDanychPE) {
    FWTrakcieTestowNFZPodpisu = false;
    if (m_statusy.empty())
        return;
    const QDateTime moment = ServerTime();
    const auto query = NewQuery();
    for (const auto& status : m_statusy) {
        if (!FBlokadaZapisuZmianDlaNFZ) {
            TKvnBackOff::RetryWhileHeld(kStatusRowWaitMs, [&] {
                if (ARozliczenie)
                    QuickExecSQL(*query,
                                 {QStringLiteral("UPDATE HistoriaXML"), QStringLiteral("SET"),
                                  QStringLiteral("  ostatnia_zmiana = :ostatnia_zmiana,"),
                                  QStringLiteral("  ostatnia_zmiana_rozl = :ostatnia_zmiana_rozl"),
                                  QStringLiteral("WHERE klucz = :klucz")},
                                 {moment, moment, status->Historia});
                else
                    QuickExecSQL(*query,
                                 {QStringLiteral("UPDATE HistoriaXML"), QStringLiteral("SET"),
                                  QStringLiteral("  ostatnia_zmiana = :ostatnia_zmiana"),
                                  QStringLiteral("WHERE klucz = :klucz")},
                                 {moment, status->Historia});
            });
        }
        if (ABezPodpisu)
            continue;
        const auto markItem = [&](int dataKey, const QString& type) {
            QStringList sql{QStringLiteral("UPDATE PozycjeHistoriXML P1"),
                            QStringLiteral("SET P1.ostatnia_zmiana = :ostatniaZmiana "),
                            QStringLiteral("WHERE"),
                            QStringLiteral("  P1.HistoriaXML = :historia AND"),
                            QStringLiteral("  P1.Lp = "),
                            QStringLiteral("    (SELECT MAX(P2.Lp) FROM PozycjeHistoriXML P2"),
                            QStringLiteral("     WHERE"),
                            QStringLiteral("       P2.HistoriaXML = :historia1 AND"),
                            QStringLiteral("       P2.Wizyta = :Wizyta AND"),
                            QStringLiteral("       P2.Typ_danych IS NOT NULL AND P2.Typ_danych <> '' AND ")};
            QVariantList params{moment, status->Historia, status->Historia, PWizyta};
            if (!type.isEmpty()) {
                sql << QStringLiteral("       P2.Typ_danych = :typ AND ");
                params << type;
            }
            sql << QStringLiteral("       P2.Klucz_danych = :klucz )");
            params << dataKey;
            TKvnBackOff::RetryWhileHeld(kStatusRowWaitMs, [&] { QuickExecSQL(*query, sql, params); });
        };
        markItem(ADotyczyPE, ATypDanychPE);
        if (ADotyczyPE > 0)
            markItem(0, QString());
    }
    if (AOdswiezanie)
        PobierzStatusyPobytu(LPacjent, LPobyt, LWizyta, true);
}

void TobjTestyNFZiPodpisu::ZapiszZmianyDlaNFZ(int APacjent, int APobyt, int AWizyta) {
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    AkcjaAfterPost(true, 0, true, false, QString());
}
