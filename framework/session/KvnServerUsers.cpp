#include "framework/session/KvnServerUsers.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmFirebird.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"

#include <algorithm>

namespace {

// The older servers compared only the first 8 characters of a password, so the policy looks
// at no more of them and says so.
constexpr int kExaminedPasswordCharacters = 8;

} // namespace

TKvnServerUsers::TKvnServerUsers(TdmDataBase& session, TKvnSessionState& state)
    : m_session(session), m_state(state) {}

void TKvnServerUsers::CheckPasswordPolicy(const QString& haslo) {
    const QString password = haslo.trimmed();
    if (password.isEmpty())
        throw EKvnError(QStringLiteral("Brak hasła"));
    const QString note = QStringLiteral("\n\r(na pierwszych 8 znakach)");
    const QString examined = password.left(kExaminedPasswordCharacters);
    const TKvnParamList& variables = TKvnSystemData::Program().Variables;
    const QString section = QStringLiteral("Domyslne");
    const int minimum = variables.ReadAsInteger(section, QStringLiteral("MinimalnaDlugoscHasla"), 0);
    if (minimum > 0 && password.size() < minimum)
        throw EKvnError(QStringLiteral("Za krótkie hasło, minimum znaków : %1").arg(minimum) + note);
    const auto has = [&examined](bool (*test)(QChar)) {
        return std::any_of(examined.begin(), examined.end(), test);
    };
    if (variables.ReadAsBoolean(section, QStringLiteral("WymaganeCyfryWHasle"), false) &&
        !has([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        throw EKvnError(QStringLiteral("W haśle musi wystąpić conajmniej jedna cyfra") + note);
    if (variables.ReadAsBoolean(section, QStringLiteral("WymaganeDuzeLiteryWHasle"), false) &&
        !has([](QChar c) { return c.isUpper(); }))
        throw EKvnError(QStringLiteral("W haśle musi wystąpić conajmniej jedna duża litera") + note);
    if (variables.ReadAsBoolean(section, QStringLiteral("WymaganeMaleLiteryWHasle"), false) &&
        !has([](QChar c) { return c.isLower(); }))
        throw EKvnError(QStringLiteral("W haśle musi wystąpić conajmniej jedna mała litera") + note);
}

void TKvnServerUsers::CheckServerPassword(const QString& Nazwa, const QString& haslo) {
    const int minimum =
        std::max(1, TKvnSystemData::Program().Variables.ReadAsInteger(
                        QStringLiteral("Domyslne"), QStringLiteral("MinimalnaDlugoscHasla"), 0));
    // The server gets only the letters and digits of a password (Polish letters as their Latin
    // base letters): a password of other characters would reach it empty, or too short.
    if (DataBasePassword(Nazwa.trimmed(), haslo.trimmed()).size() < minimum)
        throw EKvnError(
            QStringLiteral("Hasło musi zawierać co najmniej %1 liter lub cyfr: inne znaki nie liczą się "
                           "do hasła na serwerze bazy danych")
                .arg(minimum));
}

void TKvnServerUsers::SetAdministrator(const QString& Nazwa, bool administrator) {
    Server().UstawAdministratora(Nazwa, administrator);
}

TdmFirebird TKvnServerUsers::Server() {
    TdmFirebird users(m_session);
    users.Inicjowanie(m_state.dataBase, m_state.user, {});
    return users;
}

bool TKvnServerUsers::IsUser(const QString& nazwa) {
    return Server().IstniejeUzytkownik(nazwa);
}

void TKvnServerUsers::NewUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                              const QString& DrugieImie, const QString& Nazwisko) {
    CheckPasswordPolicy(haslo);
    CheckServerPassword(Nazwa, haslo);
    Server().DodajUzytkownika(Nazwa, haslo.trimmed(), Imie, DrugieImie, Nazwisko);
}

void TKvnServerUsers::ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                                 const QString& DrugieImie, const QString& Nazwisko) {
    CheckPasswordPolicy(haslo);
    CheckServerPassword(Nazwa, haslo);
    Server().ModyfikujUzytkownika(Nazwa, haslo.trimmed(), Imie, DrugieImie, Nazwisko);
    // The session reopens its connections with the password it keeps, so a user who changed
    // their own one must not be locked out by the old one.
    if (!m_state.trusted && Nazwa.trimmed().compare(m_state.user, Qt::CaseInsensitive) == 0) {
        m_state.password = haslo.trimmed();
        m_state.connectOptions.password = DataBasePassword(m_state.user, m_state.password);
    }
}

void TKvnServerUsers::DeleteUser(const QString& Nazwa) {
    Server().UsunUzytkownika(Nazwa);
}

bool TKvnServerUsers::CorrectPassword(const QString& usr, const QString& haslo) {
    return Server().PoprawneHaslo(usr, haslo.trimmed());
}
