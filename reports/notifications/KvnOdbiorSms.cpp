#include "reports/notifications/KvnOdbiorSms.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "reports/notifications/KvnNotificationCommon.h"
#include "reports/notifications/WydrukPacjentowi.h"
#include "reports/notifications/dmSMSMail.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScopeGuard>

namespace {

Q_LOGGING_CATEGORY(lcOdbiorSms, "kvn.sms.odbior")

} // namespace

TKvnOdbiorSms::TKvnOdbiorSms() : m_koniec(KvnClock::Instance().TickCount()) {}

bool TKvnOdbiorSms::Wlaczony() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return false;
    const QString dostawca =
        program->Variables.ReadAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowSMSDostawca"));
    return dostawca.trimmed().toUpper() == u"PLUS" &&
           !KvnPowiadomienia::Ustawienie(QStringLiteral("PLUS_URL")).isEmpty();
}

int TKvnOdbiorSms::Tick() {
    if (m_wTrakcie || KvnClock::Instance().TickCount() - m_koniec < kOdstepMs)
        return 0;
    const TdmDataBase* db = TdmDataBase::Global();
    if (!db || !db->Connected() || db->InTransaction() || QApplication::activeModalWidget() || !Wlaczony())
        return 0;
    m_wTrakcie = true;
    const auto koniec = qScopeGuard([this] {
        m_koniec = KvnClock::Instance().TickCount();
        m_wTrakcie = false;
    });
    return Odbierz();
}

int TKvnOdbiorSms::Odbierz() {
    try {
        TdmSMSMail sms;
        UstawieniaPowiadomienWydruku(sms, TKvnProgram::Current()->Variables);
        const int ilosc = sms.OdczytSMS();
        m_blad.clear();
        if (ilosc > 0)
            qCInfo(lcOdbiorSms) << "received SMS stored:" << ilosc;
        return ilosc;
    } catch (const EKvnError& e) {
        m_blad = e.Message();
    } catch (const std::exception& e) {
        m_blad = QString::fromUtf8(e.what());
    }
    qCWarning(lcOdbiorSms) << "fetching received SMS failed:" << m_blad;
    return 0;
}
