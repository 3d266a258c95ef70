#pragma once

#include "framework/dataset/KvnRecordField.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnAuditTrail.h"
#include "framework/session/KvnLiveSessions.h"
#include "framework/session/KvnLoginRequest.h"
#include "framework/session/KvnLoginResult.h"
#include "framework/session/KvnLoginService.h"
#include "framework/session/KvnReservations.h"
#include "framework/session/KvnServerUsers.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/KvnSystemYears.h"
#include "framework/session/KvnUnitOfWork.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class TKvnProgram;

// The database session module: one per program, made by the main window right after itself and
// living until the program ends (tests make their own, one per simulated workstation). It owns
// the main connection (read committed, no wait), the documents connection (read committed,
// waiting) and the state of the workstation's one user session: login and logout, the live
// session row and heartbeat, named reservations, the audit trail, the SQL helpers with the
// single unit-of-work transaction, and the system and yearly data.
//
// The module keeps the connections and the session's facts (TKvnSessionState) and hands each
// concern to a part of its own: the login service, the live sessions, the reservations, the
// audit trail, the SQL helpers, the unit of work, the system data and years, and the server
// users. Its methods forward to them.
//
// Everything runs on the main thread. Values are always bound to parameters, never written
// into SQL text.
class TdmDataBase : public QObject {
    Q_OBJECT

public:
    explicit TdmDataBase(QObject* parent = nullptr);
    // Ends a live session as a program end does: the session row stays until others find it dead.
    ~TdmDataBase() override;

    // The program's module, reached by the unit-level routines; nullptr when there is none.
    static TdmDataBase* Global();
    // The program's module; EKvnError "Brak połączenia z bazą danych" when there is none.
    static TdmDataBase& GlobalRequired();
    static void SetGlobal(TdmDataBase* module);

    // Binds the application object's database events to this module (the main window does it
    // once at start-up); they are unbound again when the module goes.
    void BindProgram(TKvnProgram& program);

    // --- Connection and login ----------------------------------------------------------------

    // The result is filled whatever the outcome (and before a raised error passes on).
    bool LoginDataBase(const TKvnLoginRequest& request, TKvnLoginResult& result) {
        return m_login.LoginDataBase(request, result);
    }
    // The same with every fact of the request and the result as an argument of its own.
    bool LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas, const QString& ATyp,
                       const QString& AComp, const QString& AProg, double AProgVer, double ADataBaseVer,
                       int& AConnectionID, int& AUserKey, QDateTime& AConnectionTime, QString& ANazwisko,
                       QString& AImie, QString& AGrupa, QString& APrawa, bool& ADokumenty,
                       double& AWersjaDokumentow, QString& err, bool DoRaise);
    void LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy) {
        m_login.LogoutDataBase(AConnectionID, AUserKey, AOnDestroy);
    }
    // A counted open and close of the main connection, for work without a session: the first
    // open connects with the address and user of the last login, the close reaching 0 disconnects.
    bool LoginDataBase() { return m_login.LoginDataBase(); }
    void LogoutDataBase() { m_login.LogoutDataBase(); }
    bool OtwarcieBazyDokumentow(const QString& AAdresDokumentow) {
        return m_login.OtwarcieBazyDokumentow(AAdresDokumentow);
    }
    bool LoginInternet(const QString& ADataBase, const QString& AUsr, const QString& APas) {
        return m_login.LoginInternet(ADataBase, AUsr, APas);
    }
    void LogoutInternet() { m_login.LogoutInternet(); }

    const QString& DataBase() const { return m_state.dataBase; }
    const QString& User() const { return m_state.user; }
    const QString& Password() const { return m_state.password; }
    int UserKey() const { return m_state.userKey; }
    const QString& UserName() const { return m_state.userName; }
    int ConnectionId() const { return m_state.connectionId; }
    bool Connected() const { return m_state.Connected(); }
    // The documents database is attached at the first of these (or of a query on it) after the
    // login, not by the login itself.
    bool Dokumenty() { return m_state.Documents(); }
    const QString& AdresDokumentow() {
        m_state.Documents();
        return m_state.adresDokumentow;
    }
    double WersjaDokumentow() {
        m_state.Documents();
        return m_state.wersjaDokumentow;
    }
    const QString& LastError() const { return m_state.lastError; }
    int ProcessedYear() const { return m_state.processedYear; }
    int ProcessedMonth() const { return m_state.processedMonth; }
    int RefreshTime() const { return m_state.refreshTime; }
    void SetRefreshTime(int seconds) { m_state.refreshTime = seconds; }
    int MaxWaitingTime() const { return m_state.maxWaitingTime; }
    void SetMaxWaitingTime(int seconds) { m_state.maxWaitingTime = seconds; }
    const QDateTime& CreateTime() const { return m_createTime; }
    // The session's facts (read-only): program and computer, the login name written into the
    // session row, the connection time.
    const QString& ProgramName() const { return m_state.programName; }
    const QString& ComputerName() const { return m_state.computerName; }
    const QString& SessionLogin() const { return m_state.sessionLogin; }
    const QDateTime& ConnectionTime() const { return m_state.connectionTime; }
    bool Trusted() const { return m_state.trusted; }
    // The server role the session connected with; other databases of the session are opened with it.
    const QString& ConnectRole() const { return m_state.connectOptions.role; }

    const QString& DefIntUser() const { return m_state.defIntUser; }
    const QString& DefIntPassword() const { return m_state.defIntPassword; }
    int IntConnectionID() const { return m_state.intConnectionId; }
    // Facts of an internet session kept for the remote-portal service; this module never
    // writes them.
    QString IntUser;
    QString IntPassword;
    QString IntUserType;
    int IntUserKey = 0;
    QString IntNazwisko;
    QString IntImie;

    // --- Live sessions, reservations, audit trail --------------------------------------------

    void WorkDescription(int AConnectionID, int AUserKey, const QString& AAction, const QString& AResources,
                         int AOrg) {
        m_liveSessions.WorkDescription(AConnectionID, AUserKey, AAction, AResources, AOrg);
    }
    bool UsuwanieNieczynnych(bool ATransaction) { return m_liveSessions.UsuwanieNieczynnych(ATransaction); }
    bool ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease) {
        return m_reservations.ResourceAssign(AUser, AConnectionId, AResource, AReleaseOld, AToWorkDesc,
                                             AAction, AOrg, AToRelease);
    }
    bool ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    // Each name of the list on its own, in one step (a run over many documents): whether each
    // is now held.
    QList<bool> ResourceAssignEach(int AUser, int AConnectionId, const QStringList& AResources) {
        return m_reservations.ResourceAssignEach(AUser, AConnectionId, AResources);
    }
    void ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg) {
        m_reservations.ResourceRelease(AUser, AConnectionId, AResource, AToWorkDesc, AAction, AOrg);
    }
    void ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);
    // How long a reservation waits for another workstation deciding on the same names.
    void SetReservationWaitLimit(int milliseconds) { m_reservations.SetWaitLimit(milliseconds); }
    // Why the last ResourceAssign answered false.
    TKvnReservations::Refusal ReservationRefusal() const { return m_reservations.LastRefusal(); }
    // The connection id is not written: the user and the connection time name the session.
    void ToTrace(int /*AConnectionID*/, int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
                 const QString& AKod, int AKlucz, int AOrg, const QString& AProg, const QString& AInfo) {
        m_audit.ToTrace(AUserKey, AConnectionTime, ATyp, AKod, AKlucz, AOrg, AProg, AInfo);
    }

    // --- SQL helpers and transactions --------------------------------------------------------

    std::unique_ptr<TKvnSqlQuery> NewQuery(bool ADokumenty = false) { return m_sql.NewQuery(ADokumenty); }
    // Runs the lines with the values bound by position. A first line beginning with SELECT
    // (leading blanks and letter case aside) is opened and the named field returned (none when
    // the name is empty or the result has no such column); anything else is executed.
    std::optional<TKvnRecordField> QuickExecSQL(TKvnSqlQuery& query, const QStringList& sql,
                                                const QVariantList& params, const QString& field = {}) {
        return m_sql.QuickExecSQL(query, sql, params, field);
    }
    // The same with each line of the list as the text value of the parameter at its position.
    std::optional<TKvnRecordField> QuickExecSQLToStrings(TKvnSqlQuery& query, const QStringList& sql,
                                                         const QStringList& values,
                                                         const QString& field = {}) {
        return m_sql.QuickExecSQLToStrings(query, sql, values, field);
    }
    bool IsRecord(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
        return m_sql.IsRecord(query, sql, params);
    }
    int FetchKey(const QString& procedure, bool ADokumenty = false) {
        return m_sql.FetchKey(procedure, ADokumenty);
    }
    void StartTransaction() { m_unitOfWork.StartTransaction(); }
    void CommitTransaction() { m_unitOfWork.CommitTransaction(); }
    void RollbackTransaction() { m_unitOfWork.RollbackTransaction(); }
    bool InTransaction() const { return m_state.main->InTransaction(); }
    // Runs the work in a read-only transaction of the main connection, so that SQL a user typed
    // (a list's conditions) can read and never write. Errors pass on after the rollback.
    void RunReadOnly(const std::function<void()>& work) { m_unitOfWork.RunReadOnly(work); }
    bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                        const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback) {
        return m_unitOfWork.RunTransaction(Sender, WhenExecuting, WhenCommit, WhenRollback);
    }
    // The database's time; the workstation's while not connected.
    QDateTime ServerTime() { return m_sql.ServerTime(); }
    // An INSERT of the record's data fields that are not null and not in the skip list (written
    // ";NAME;" for every name). query: the query to run it on, nullptr for a new one.
    void BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                        const QString& skip) {
        m_sql.BuildInsertSQL(table, dataset, query, skip);
    }
    // An UPDATE of the record: fields named in the key list form the condition, the others
    // (nulls included, skipped ones aside) the assignments. Raises EKvnError when no row changed.
    void BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                        TKvnSqlQuery* query, const QString& skip) {
        m_sql.BuildUpdateSQL(table, keys, dataset, query, skip);
    }
    QString AddBaseKind(const QString& text) { return m_sql.AddBaseKind(text); }

    // --- System and yearly data --------------------------------------------------------------

    void LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                        int& AProcessedYear, int& AProcessedMonth) {
        m_systemData.LoadSystemData(AParams, AVariables, AFormats, AStartedYear, AProcessedYear,
                                    AProcessedMonth);
    }
    void SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats) {
        m_systemData.SaveSystemData(AParams, AVariables, AFormats);
    }
    void LoadYearData(int AYear, QString& AParams, QString& AVariables) {
        m_systemData.LoadYearData(AYear, AParams, AVariables);
    }
    void SaveYearData(int AYear, const QString& AParams, const QString& AVariables) {
        m_systemData.SaveYearData(AYear, AParams, AVariables);
    }
    void ReloadSystemData() { m_systemData.ReloadSystemData(); }
    void ReloadSystemDataAndPodmiot() { m_systemData.ReloadSystemDataAndPodmiot(); }
    void LoadPodmiotData() { m_systemData.LoadPodmiotData(); }
    int MaxSystemYear() { return m_systemYears.MaxSystemYear(); }
    void OpenNextYear(int year) { m_systemYears.OpenNextYear(year); }
    void SwitchCurrentYear() { m_systemYears.SwitchCurrentYear(); }
    bool IsPeriodOpen(int month, int year, const QString& periodName, int entity) {
        return m_systemYears.IsPeriodOpen(month, year, periodName, entity);
    }

    // --- Users of the database server ---------------------------------------------------------
    // They run on this session's attachment: adding, changing and deleting other users needs a
    // session of SYSDBA or of a holder of the administrator role; anyone may change their own
    // password. A database opened from a local file has no server users.

    // Whether the server has the user, letter case aside (false for a local database).
    bool IsUser(const QString& nazwa) { return m_serverUsers.IsUser(nazwa); }
    // Both check the password against the policy of the system variables first.
    void NewUser(const QString& Nazwa, const QString& haslo, const QString& Imie, const QString& DrugieImie,
                 const QString& Nazwisko) {
        m_serverUsers.NewUser(Nazwa, haslo, Imie, DrugieImie, Nazwisko);
    }
    void ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                    const QString& DrugieImie, const QString& Nazwisko) {
        m_serverUsers.ModifyUser(Nazwa, haslo, Imie, DrugieImie, Nazwisko);
    }
    void DeleteUser(const QString& Nazwa) { m_serverUsers.DeleteUser(Nazwa); }
    // Gives or takes back the administrator role of the database (SYSDBA or an administrator).
    void SetAdministrator(const QString& Nazwa, bool administrator) {
        m_serverUsers.SetAdministrator(Nazwa, administrator);
    }
    // Whether the server accepts the user with that password; never raises for a refused login
    // (false for a local database).
    bool CorrectPassword(const QString& usr, const QString& haslo) {
        return m_serverUsers.CorrectPassword(usr, haslo);
    }
    // Raises EKvnError with the policy's message when the password breaks it.
    void CheckPasswordPolicy(const QString& haslo) const { TKvnServerUsers::CheckPasswordPolicy(haslo); }
    // Raises EKvnError when the server would get too short a form of the password.
    void CheckServerPassword(const QString& Nazwa, const QString& haslo) const {
        TKvnServerUsers::CheckServerPassword(Nazwa, haslo);
    }

private:
    TKvnSessionState m_state;
    QDateTime m_createTime;
    QPointer<TKvnProgram> m_boundProgram;
    TKvnSqlHelpers m_sql;
    TKvnUnitOfWork m_unitOfWork;
    TKvnAuditTrail m_audit;
    TKvnLiveSessions m_liveSessions;
    TKvnReservations m_reservations;
    TKvnLoginService m_login;
    TKvnSystemData m_systemData;
    TKvnSystemYears m_systemYears;
    TKvnServerUsers m_serverUsers;
};

// --- The thread's transaction error text ------------------------------------------------------

// Code inside RunTransaction adds a line here to have the whole unit of work rolled back; the
// text becomes the message of the one error raised.
QString TransactionErrorText();
void SetTransactionErrorText(const QString& text);
// Adds the error after a line feed and a carriage return.
void AddTransactionError(const QString& error);

// --- Unit-level routines: each forwards to the global module -----------------------------------
// They raise EKvnError when there is no global module.

bool LoginDataBase(const TKvnLoginRequest& request, TKvnLoginResult& result);
void LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy);
void LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                    int& AProcessedYear, int& AProcessedMonth);
void LoadYearData(int AYear, QString& AParams, QString& AVariables);
void WorkDescription(int AConnectionID, int AUserKey, const QString& AAction, const QString& AResources,
                     int AOrg);
void ToTrace(int AConnectionID, int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
             const QString& AKod, int AKlucz, int AOrg, const QString& AProg, const QString& AInfo);
bool ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                    bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
void ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource, bool AToWorkDesc,
                     const QString& AAction, int AOrg);
int FetchKey(const QString& procedure, bool ADokumenty = false);
std::unique_ptr<TKvnSqlQuery> NewQuery(bool ADokumenty = false);
bool IsRecord(KvnQuery& query, const QStringList& sql, const QVariantList& params);
bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting, const TKvnNotifyEvent& WhenCommit,
                    const TKvnNotifyEvent& WhenRollback);
void StartTransaction();
void CommitTransaction();
void RollbackTransaction();
// The query must be one of the session module's, else EKvnError.
std::optional<TKvnRecordField> QuickExecSQL(KvnQuery& query, const QStringList& sql,
                                            const QVariantList& params, const QString& field = {});
std::optional<TKvnRecordField> QuickExecSQLToStrings(KvnQuery& query, const QStringList& sql,
                                                     const QStringList& values, const QString& field = {});
int ReadProcessedYear(const QString& periodName, int entity);
int ReadProcessedMonth(const QString& periodName, int entity);
// Always the database's time, read on a query of its own.
QDateTime ServerTime();

// Whether the logged-in user holds a right of Prawa_uzytkownikow: SYSDBA always; with
// skipWhenEntity set, everyone while a financial entity is chosen; otherwise when the stored
// value is one of the ';'-separated accepted values (no stored value gives defaultValue).
bool HasUserRight(const QString& tab, const QString& right, int subject, const QString& accepted,
                  bool defaultValue, bool skipWhenEntity);
// The field's value as SQL literal text: NULL, a quoted text with its quotes doubled, digits, a
// number with a decimal point, or a quoted date-time; empty for other kinds.
QString FieldToSQLLiteral(const TKvnRecordField& field);
void BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                    const QString& skip);
void BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                    TKvnSqlQuery* query, const QString& skip);
QString AddBaseKind(const QString& text);
// The entity's stored parameters (or variables) when it has them, else the program's. The
// entity's list is shared and refilled by the next call of either routine: use it at once.
TKvnParamList& PodmiotParams(int entity);
TKvnParamList& PodmiotVariables(int entity);
TKvnParamList& SystemFormats();
QString DisplayDateFormat();
QString DisplayDateTimeFormat();
int FirmKey();
void LoadGroup(const QString& group, bool always);
void ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie, const QString& DrugieImie,
                const QString& Nazwisko);
