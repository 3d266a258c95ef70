#include "framework/session/KvnLoginService.h"

#include "framework/session/KvnAuditTrail.h"
#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnLiveSessions.h"
#include "framework/session/KvnLoginRequest.h"
#include "framework/session/KvnLoginResult.h"
#include "framework/session/KvnNameLocks.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnStoredSecrets.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/os/KvnOsUser.h"

#include <QHash>
#include <utility>

namespace {

const QString kUser = QStringLiteral("U");
const QString kAdmin = QStringLiteral("ADMIN");
const QString kSystem = QStringLiteral("SYSTEM");
// Logins of one person seldom meet; a few seconds cover one that is writing its session row.
constexpr int kLoginWaitLimitMs = 5000;
// How long the logout's deletes wait out another workstation's clean-up of the same rows.
constexpr int kRowWaitMs = 5000;

bool IsTrustedName(const QString& upperName) {
    return upperName == QLatin1String("WINDOWS") || upperName == QLatin1String("WINDOWSADMIN");
}

// The role each user took at his last login to each database in this program. A role is taken only
// at connect, so an administrator's login asking for the user role attached twice; the next one
// asks at once for the role he took before. The role's check still runs on every login: a guess
// that no longer holds costs the second attachment the guess saves.
QHash<QString, QString>& LastRoles() {
    static QHash<QString, QString> roles;
    return roles;
}

QString RoleKey(const QString& dataBase, const QString& user) {
    return dataBase + u'\n' + user.toUpper();
}

QString MessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const EKvnError*>(&e))
        return error->Message();
    return QString::fromLocal8Bit(e.what());
}

// Seals the service secrets an older installation keeps plain, when the session may write them:
// only SYSDBA and the administrator role may write the rows that keep them.
void SealStoredSecrets(TKvnSessionState& state, TKvnSqlHelpers& sql) {
    if (state.connectOptions.role != FbGrantRule::AdminRole &&
        state.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0)
        return;
    try {
        TKvnStoredSecrets(state, sql).SealPlain();
    } catch (const std::exception&) {
        // The secrets stay readable as they are stored; a later administrator's login seals them.
    }
}

} // namespace

TKvnLoginService::TKvnLoginService(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions,
                                   TKvnAuditTrail& audit)
    : m_state(state), m_sql(sql), m_sessions(sessions), m_audit(audit), m_checks(sql) {
    m_state.attachDocuments = [this] {
        OtwarcieBazyDokumentow(std::exchange(m_state.documentsToAttach, {}));
    };
}

bool TKvnLoginService::LoginDataBase(const TKvnLoginRequest& request, TKvnLoginResult& result) {
    m_state.dataBase = request.dataBase;
    m_state.user = request.user.trimmed();
    m_state.password = request.password.trimmed();
    m_state.loginType = request.type;
    const QString prog = request.program.toUpper();
    result = TKvnLoginResult();
    result.usr = request.user;
    m_state.lastError.clear();
    CloseDocuments();
    m_state.trusted = false;

    // The facts gathered step by step; on failure they go into the audit row.
    TKvnLoginResult facts;
    facts.usr = m_state.user;
    try {
        const bool windowsAdmin = Connect(request.dataBase, facts, result);
        Steps(facts, windowsAdmin, request, prog);
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        m_state.lastError = message;
        result.err = message;
        Fail(facts, request.type, prog, message);
        if (request.doRaise)
            throw;
        return false;
    }
    facts.ok = true;
    result = facts;
    return true;
}

bool TKvnLoginService::Connect(const QString& dataBase, TKvnLoginResult& facts, TKvnLoginResult& result) {
    FbConnectOptions options;
    options.database = dataBase;
    bool windowsAdmin = false;
    const QString upper = m_state.user.toUpper();
    if (IsTrustedName(upper)) {
        // The operating-system account stands in for the Windows account. Only the embedded
        // engine can take it, where the database file's permissions are the check; a server
        // would need an account it knows itself.
        if (!FbConnection::IsLocalAddress(dataBase))
            throw EKvnError(QStringLiteral("Logowanie kontem systemu operacyjnego jest możliwe tylko do "
                                           "bazy danych na tym komputerze"));
        const QString account = KvnOsUser::Name();
        if (!m_state.password.isEmpty() && m_state.password.compare(account, Qt::CaseInsensitive) != 0)
            throw EKvnError(
                QStringLiteral("Podane konto nie jest kontem zalogowanym w systemie operacyjnym"));
        m_state.trusted = true;
        windowsAdmin = upper == QLatin1String("WINDOWSADMIN") && KvnOsUser::IsAdministrator();
        facts.usr = account;
        m_state.user = account;
        m_state.password.clear();
        result.usr = account;
    } else {
        options.user = m_state.user;
        options.password = DataBasePassword(m_state.user, m_state.password);
    }
    m_state.sessionLogin = facts.usr;
    // The server's rights of a program user come with the user role; an administrator of the
    // programs works with the administrator role, which a session can take only at connect.
    const QString roleKey = RoleKey(dataBase, facts.usr);
    options.role = LastRoles().value(roleKey, FbGrantRule::UserRole);
    m_state.main->Open(options);
    // The login's reads share one read-only transaction, the role's check the first of them.
    m_state.main->StartReadOnlyTransaction();
    const QString role = HoldsRole(FbGrantRule::AdminRole) ? FbGrantRule::AdminRole : FbGrantRule::UserRole;
    if (role != options.role) {
        options.role = role;
        m_state.main->Reopen(options);
        m_state.main->StartReadOnlyTransaction();
    }
    LastRoles().insert(roleKey, role);
    m_state.connectOptions = options;
    return windowsAdmin;
}

bool TKvnLoginService::HoldsRole(const QString& role) {
    return m_sql
               .Exec({QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES"),
                      QStringLiteral("WHERE RDB$USER = CURRENT_USER AND RDB$RELATION_NAME = :rola AND"),
                      QStringLiteral("  RDB$PRIVILEGE = 'M'")},
                     {role})
               ->Fields(0)
               .AsInteger() > 0;
}

void TKvnLoginService::Steps(TKvnLoginResult& facts, bool windowsAdmin, const TKvnLoginRequest& request,
                             const QString& prog) {
    const bool userSession = request.type == kUser;
    const bool checkPassword = !m_state.trusted && FbConnection::IsLocalAddress(m_state.dataBase);
    std::unique_ptr<TKvnSqlQuery> user;
    if (checkPassword || userSession)
        user = m_checks.ReadUser(m_state.user);
    if (checkPassword)
        m_checks.CheckLocalPassword(*user, m_state.password);
    if (userSession) {
        facts.wersjaBazy =
            m_checks.CheckVersions(request.computer, prog, request.programVersion, request.dataBaseVersion);
        m_checks.FindUser(facts, windowsAdmin, *user);
        m_state.sessionLogin = facts.usr;
        m_state.userName = facts.imie + u' ' + facts.nazwisko;
        m_checks.CheckProgramRight(facts, prog);
    }
    const TKvnParamList rights(facts.prawa);
    const TKvnParamList variables(TranslatePolish(
        m_sql.Exec({QStringLiteral("SELECT zmienne FROM Systemu_dane")})->FieldValue("zmienne").toString(),
        false));
    if (userSession)
        m_checks.CheckInactivity(facts, prog, variables);
    m_state.main->Commit();
    if (prog != kAdmin && prog != kSystem)
        OpenDocuments(variables);
    OpenSession(facts, request, prog, rights);
    SealStoredSecrets(m_state, m_sql);
    m_state.programName = prog;
    m_state.computerName = request.computer;
    m_state.sessionLogin = facts.usr;
    m_state.connectionTime = facts.connectionTime;
    m_state.connectionId = facts.connectionId;
    m_state.userKey = facts.userKey;
    m_state.connectionCount = 1;
}

void TKvnLoginService::OpenDocuments(const TKvnParamList& variables) {
    m_state.documentsToAttach =
        variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("BazaDokumentow")).trimmed();
}

void TKvnLoginService::OpenSession(TKvnLoginResult& facts, const TKvnLoginRequest& request,
                                   const QString& prog, const TKvnParamList& rights) {
    const bool userSession = request.type == kUser;
    // The login's writes are one transaction; one reading of the server's time serves the
    // clean-up, the session row and the audit row.
    TKvnTransactionScope transaction(*m_state.main);
    const QDateTime now = m_sql.ServerTime();
    // Dead sessions go before the single-program rules count the person's live ones.
    if (userSession)
        m_sessions.CleanUpAtLogin(now);
    facts.connectionTime = TruncMilliseconds(now);
    const QString timeText = DateTimeToSQL(facts.connectionTime);
    facts.connectionId = m_sql.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"), false);
    // Without the single-program rules the person's other sessions can stop nothing, so they
    // are not read at all.
    const bool singleProgram = userSession && TKvnLoginChecks::SingleProgramRulesApply(prog, rights);
    if (singleProgram && prog == kSystem)
        m_checks.CheckSinglePrograms(facts, prog, rights);
    if (userSession && prog != kSystem) {
        // Under the single-program rules the person's logins take turns from the check to the
        // session row, so that of simultaneous starts exactly the first one counts the others.
        if (singleProgram) {
            if (!TKvnNameLocks(m_sql).Lock({TKvnNameLocks::LoginKey(facts.userKey)}, kLoginWaitLimitMs))
                throw EKvnError(QStringLiteral("Przekroczony czas oczekiwania na otwarcie sesji"));
            m_checks.CheckSinglePrograms(facts, prog, rights);
        }
        // Cut to the columns, so that a long host name cannot stop the login.
        m_sql.Exec({QStringLiteral("INSERT INTO Pracujacy("),
                    QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA,"),
                    QStringLiteral("  OSOBYNAZWA, KOMPUTER, PROGRAMUID,"),
                    QStringLiteral("  DZIALANIE, CZAS, ODSWIEZANO)"), QStringLiteral("VALUES("),
                    QStringLiteral("  :OSOBYKLUCZ, :OTWARCIEBAZY, :IDPOLACZENIA,"),
                    QStringLiteral("  :OSOBYNAZWA, :KOMPUTER, :PROGRAMUID,"),
                    QStringLiteral("  :DZIALANIE, :CZAS, :ODSWIEZANO)")},
                   {facts.userKey, timeText, facts.connectionId, facts.usr.left(40),
                    request.computer.left(20), prog.left(20), QStringLiteral("O"), timeText, timeText});
        try {
            m_sql.Exec({QStringLiteral("DELETE FROM ZASADY_BUDOWLI ZB"), QStringLiteral("WHERE"),
                        QStringLiteral("  (SELECT COUNT(PR.IDPOLACZENIA)"),
                        QStringLiteral("   FROM Pracujacy PR"),
                        QStringLiteral("   WHERE PR.IDPOLACZENIA = ZB.CONNECTIONID) = 0")});
        } catch (const EKvnError&) {
            // Working rows of old sessions go at a later login; the statement alone is undone.
        }
    }
    if (userSession)
        m_audit.ToTrace(facts.userKey, facts.connectionTime, QStringLiteral("O"), QStringLiteral("P"), 0, 0,
                        prog, QStringLiteral("Poprawne otwarcie"), now);
    transaction.Commit();
}

void TKvnLoginService::Fail(const TKvnLoginResult& facts, const QString& ATyp, const QString& prog,
                            const QString& message) {
    if (m_state.Connected()) {
        try {
            m_state.main->Rollback();
            // Before the session row there is no connection time yet: day 0 stands for it.
            const QDateTime connectionTime =
                facts.connectionTime.isValid() ? facts.connectionTime : KvnDays::ToDateTime(0);
            if (ATyp == kUser)
                m_audit.ToTrace(facts.userKey, connectionTime, QStringLiteral("O"), QStringLiteral("B"), 0, 0,
                                prog, message);
        } catch (const std::exception&) {
            // The login's own error is the one to report.
        }
    }
    m_state.main->Close();
    CloseDocuments();
    m_state.connectionId = 0;
    m_state.userKey = 0;
    m_state.connectionCount = 0;
}

void TKvnLoginService::LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy) {
    if (!m_state.Connected())
        return;
    if (!AOnDestroy) {
        m_audit.ToTrace(AUserKey, m_state.connectionTime, QStringLiteral("Z"), QStringLiteral("P"), 0, 0,
                        m_state.programName, QStringLiteral("Poprawne zamknięcie"));
        TKvnTransactionScope transaction(*m_state.main);
        // Another workstation's clean-up may be removing these rows as dead at this moment: once
        // it is done there is nothing left to delete, so the meeting is waited out, not reported.
        TKvnBackOff::RetryWhileHeld(kRowWaitMs, [&] {
            m_sql.Exec({QStringLiteral("DELETE FROM Zasoby"), QStringLiteral("WHERE"),
                        QStringLiteral("  Osoba = :klucz AND"), QStringLiteral("  IdPolaczenia = :id")},
                       {AUserKey, AConnectionID});
        });
        TKvnBackOff::RetryWhileHeld(kRowWaitMs, [&] {
            m_sql.Exec({QStringLiteral("DELETE FROM Pracujacy"), QStringLiteral("WHERE"),
                        QStringLiteral("  OsobyKlucz = :klucz AND"), QStringLiteral("  IdPolaczenia = :id")},
                       {AUserKey, AConnectionID});
        });
        transaction.Commit();
    }
    m_state.main->Close();
    m_state.connectionId = 0;
    m_state.userKey = 0;
    m_state.connectionCount = 0;
    CloseDocuments();
}

bool TKvnLoginService::LoginDataBase() {
    if (m_state.connectionCount == 0 && !m_state.Connected())
        m_state.main->Open(m_state.connectOptions);
    ++m_state.connectionCount;
    return true;
}

void TKvnLoginService::LogoutDataBase() {
    if (m_state.connectionCount == 0)
        return;
    --m_state.connectionCount;
    if (m_state.connectionCount == 0)
        m_state.main->Close();
}

bool TKvnLoginService::OtwarcieBazyDokumentow(const QString& AAdresDokumentow) {
    if (AAdresDokumentow.trimmed().isEmpty() || m_state.dokumenty)
        return false;
    try {
        FbConnectOptions options;
        options.database = AAdresDokumentow;
        options.role = m_state.connectOptions.role;
        if (!m_state.trusted) {
            options.user = m_state.sessionLogin;
            options.password = DataBasePassword(m_state.sessionLogin, m_state.password);
        }
        m_state.documents->Open(options);
        TKvnSqlQuery version(m_state.documents);
        m_sql.QuickExecSQL(version, {QStringLiteral("SELECT wersja FROM Baza")}, {});
        m_state.wersjaDokumentow = version.FieldByName(QStringLiteral("wersja")).AsFloat();
        m_state.adresDokumentow = AAdresDokumentow;
        m_state.dokumenty = true;
        return true;
    } catch (const std::exception&) {
        CloseDocuments();
        return false;
    }
}

void TKvnLoginService::CloseDocuments() noexcept {
    m_state.documentsToAttach.clear();
    m_state.documents->Close();
    m_state.dokumenty = false;
    m_state.adresDokumentow.clear();
    m_state.wersjaDokumentow = 0;
}

bool TKvnLoginService::LoginInternet(const QString& ADataBase, const QString& AUsr, const QString& APas) {
    m_state.defIntUser = AUsr;
    m_state.defIntPassword = APas;
    TKvnLoginRequest request;
    request.dataBase = ADataBase;
    request.user = AUsr;
    request.password = APas;
    request.type = QStringLiteral("I");
    TKvnLoginResult result;
    const bool ok = LoginDataBase(request, result);
    m_state.intConnectionId = result.connectionId;
    return ok;
}

void TKvnLoginService::LogoutInternet() {
    m_state.main->Close();
    m_state.connectionCount = 0;
    CloseDocuments();
}
