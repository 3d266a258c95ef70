#include "ui/shell/password/KvnPasswordAgeing.h"

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "platform/os/KvnClock.h"
#include "ui/shell/password/KvnPasswordStore.h"

namespace {

const QString kDomyslne = QStringLiteral("Domyslne");

} // namespace

TKvnPasswordAgeing::TKvnPasswordAgeing(const TKvnParamList& variables)
    : TKvnPasswordAgeing(variables.ReadAsInteger(kDomyslne, QStringLiteral("PowiadomZmHasla"), 0),
                         variables.ReadAsInteger(kDomyslne, QStringLiteral("WymuszZmHasla"), 0)) {}

TKvnPasswordAgeing::Verdict TKvnPasswordAgeing::Judge(qint64 days) const {
    if (m_notifyDays <= 0 || days < m_notifyDays)
        return {};
    const bool forcing = m_notifyDays < m_forceDays;
    if (forcing && days >= m_forceDays)
        return {
            Step::ForceChange,
            QStringLiteral("UWAGA\n\rHasło nie zostało zmienione\n\rPołączenie z bazą zostanie zamknięte")};
    if (forcing)
        return {Step::Remind,
                QStringLiteral("Zmiana hasła zostanie wymuszona za dni %1").arg(m_forceDays - days)};
    return {Step::Remind, QStringLiteral("Od ostatniej zmiany hasła minęło już dni %1").arg(days)};
}

TKvnPasswordAgeing::Verdict TKvnPasswordAgeing::AfterLogin(TdmDataBase& dataBase, int userKey,
                                                           bool sysdba) const {
    if (sysdba || m_notifyDays <= 0)
        return {};
    const QDateTime now = KvnClock::Instance().Now();
    auto query = dataBase.NewQuery();
    const auto last = dataBase.QuickExecSQL(
        *query, {QStringLiteral("SELECT OstatniaZmHasla FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
        {userKey}, QStringLiteral("OstatniaZmHasla"));
    if (!last || last->IsNull()) {
        TKvnPasswordStore(dataBase, userKey).NoteFirstLogin(now);
        return {};
    }
    return Judge(last->AsDateTime().date().daysTo(now.date()));
}
