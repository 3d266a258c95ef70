#include "ui/shell/KvnLoginCredentials.h"

#include "framework/program/KvnParamList.h"
#include "platform/os/KvnOsUser.h"
#include "ui/shell/KvnLogin.h"

namespace {

const QString kWindows = QStringLiteral("WINDOWS");

} // namespace

TKvnLoginCredentials::TKvnLoginCredentials(const TKvnParamList& settings, const QString& programId,
                                           bool firstLogin) {
    m_data.User = settings.ReadAsString(QStringLiteral("OSOBA"), QStringLiteral("USERNAME"));
    m_data.Password = qEnvironmentVariable("KVN_DB_PASSWORD");
    m_data.DataBases = LoginDatabaseList(settings);
    m_data.DataBase = m_data.DataBases.isEmpty() ? QString() : m_data.DataBases.first().section(u'=', 0, 0);
    const bool windows = m_data.User.compare(kWindows, Qt::CaseInsensitive) == 0 && m_data.Password.isEmpty();
    m_trusted = firstLogin && windows;
    if (!m_trusted && windows)
        m_data.User.clear();
    m_automatic = programId == QStringLiteral("SYSTEM") &&
                  settings.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("AUTOMATYCZNYSTART"))
                          .compare(QStringLiteral("TAK"), Qt::CaseInsensitive) == 0;
}

TKvnLoginCredentials::Next TKvnLoginCredentials::Prepare() {
    const QString first =
        m_data.DataBases.isEmpty() ? QString() : m_data.DataBases.first().section(u'=', 0, 0);
    if (m_trusted) {
        if (m_data.DataBases.isEmpty())
            return Next::Stop;
        m_data.DataBase = first;
        m_data.Password = KvnOsUser::Name();
        if (KvnOsUser::IsAdministrator())
            m_data.User = QStringLiteral("WINDOWSADMIN");
        return Next::Connect;
    }
    if (m_automatic && !m_data.User.isEmpty() && !m_data.Password.isEmpty() && !m_data.DataBases.isEmpty()) {
        m_data.DataBase = first;
        return Next::Connect;
    }
    return Next::Dialog;
}

void TKvnLoginCredentials::DropTrusted() {
    m_trusted = false;
    m_data.User.clear();
    m_data.Password.clear();
}
