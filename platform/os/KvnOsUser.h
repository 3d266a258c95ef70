#pragma once

#include <QString>
#include <optional>

// The operating-system account the program runs under. It stands in for the Windows account of
// the trusted login: its name, and whether it may administer the workstation (root, or a member
// of the group "sudo", "wheel" or "admin").
class KvnOsUser {
public:
    static QString Name();
    static bool IsAdministrator();
};

// RAII for tests: the account seen by KvnOsUser for the scope, the real one after it.
class KvnOsUserScope {
public:
    KvnOsUserScope(const QString& name, bool administrator);
    ~KvnOsUserScope();
    KvnOsUserScope(const KvnOsUserScope&) = delete;
    KvnOsUserScope& operator=(const KvnOsUserScope&) = delete;

private:
    std::optional<QString> m_previousName;
    std::optional<bool> m_previousAdministrator;
};
