#include "platform/os/KvnOsUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<QString> g_name;
std::optional<bool> g_administrator;

const passwd* Account() {
    return ::getpwuid(::geteuid());
}

bool InAdministratorGroup(const passwd& account) {
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    for (const gid_t gid : groups) {
        const group* g = ::getgrgid(gid);
        if (!g)
            continue;
        const QString name = QString::fromLocal8Bit(g->gr_name);
        if (name == QLatin1String("sudo") || name == QLatin1String("wheel") || name == QLatin1String("admin"))
            return true;
    }
    return false;
}

} // namespace

QString KvnOsUser::Name() {
    if (g_name)
        return *g_name;
    const passwd* account = Account();
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

bool KvnOsUser::IsAdministrator() {
    if (g_administrator)
        return *g_administrator;
    if (::geteuid() == 0)
        return true;
    const passwd* account = Account();
    return account && InAdministratorGroup(*account);
}

KvnOsUserScope::KvnOsUserScope(const QString& name, bool administrator)
    : m_previousName(g_name), m_previousAdministrator(g_administrator) {
    g_name = name;
    g_administrator = administrator;
}

KvnOsUserScope::~KvnOsUserScope() {
    g_name = m_previousName;
    g_administrator = m_previousAdministrator;
}
