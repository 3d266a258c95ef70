#pragma once

#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/session/KvnSqlConnection.h"
#include "framework/session/KvnSqlQuery.h"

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

using TKvnNotifyEvent = std::function<void(QObject* sender)>;

// The database session module: one per program, made by the main window right after itself and
// living until the program ends (tests make their own, one per simulated workstation). It owns
// the main connection (read committed, no wait), the documents connection (read committed,
// waiting) and the state of the workstation's one user session: login and logout, the live
// session row and heartbeat, named reservations, the audit trail, the SQL helpers with the
// single unit-of-work transaction, and the system and yearly data.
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

    bool LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas, const QString& ATyp,
                       const QString& AComp, const QString& AProg, double AProgVer, double ADataBaseVer,
                       int& AConnectionID, int& AUserKey, QDateTime& AConnectionTime, QString& ANazwisko,
                       QString& AImie, QString& AGrupa, QString& APrawa, bool& ADokumenty,
                       double& AWersjaDokumentow, QString& err, bool DoRaise);
    void LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy);
    // A counted open and close of the main connection, for work without a session: the first
    // open connects with the address and user of the last login, the close reaching 0 disconnects.
    bool LoginDataBase();
    void LogoutDataBase();
    bool OtwarcieBazyDokumentow(const QString& AAdresDokumentow);
    bool LoginInternet(const QString& ADataBase, const QString& AUsr, const QString& APas);
    void LogoutInternet();

    const QString& DataBase() const { return m_dataBase; }
    const QString& User() const { return m_user; }
    const QString& Password() const { return m_password; }
    int UserKey() const { return m_userKey; }
    const QString& UserName() const { return m_userName; }
    int ConnectionId() const { return m_connectionId; }
    bool Connected() const { return m_main->IsOpen(); }
    bool Dokumenty() const { return m_dokumenty; }
    const QString& AdresDokumentow() const { return m_adresDokumentow; }
    double WersjaDokumentow() const { return m_wersjaDokumentow; }
    const QString& LastError() const { return m_lastError; }
    int ProcessedYear() const { return m_processedYear; }
    int ProcessedMonth() const { return m_processedMonth; }
    int RefreshTime() const { return m_refreshTime; }
    void SetRefreshTime(int seconds) { m_refreshTime = seconds; }
    int MaxWaitingTime() const { return m_maxWaitingTime; }
    void SetMaxWaitingTime(int seconds) { m_maxWaitingTime = seconds; }
    const QDateTime& CreateTime() const { return m_createTime; }
    // The session's facts (read-only): program and computer, the login name written into the
    // session row, the connection time.
    const QString& ProgramName() const { return m_programName; }
    const QString& ComputerName() const { return m_computerName; }
    const QString& SessionLogin() const { return m_sessionLogin; }
    const QDateTime& ConnectionTime() const { return m_connectionTime; }
    bool Trusted() const { return m_trusted; }

    const QString& DefIntUser() const { return m_defIntUser; }
    const QString& DefIntPassword() const { return m_defIntPassword; }
    int IntConnectionID() const { return m_intConnectionId; }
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
                         int AOrg);
    bool UsuwanieNieczynnych(bool ATransaction);
    bool ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    bool ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    void ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);
    void ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);
    void ToTrace(int AConnectionID, int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
                 const QString& AKod, int AKlucz, int AOrg, const QString& AProg, const QString& AInfo);

    // --- SQL helpers and transactions --------------------------------------------------------

    std::unique_ptr<TKvnSqlQuery> NewQuery(bool ADokumenty = false);
    // Runs the lines with the values bound by position. A first line beginning with SELECT
    // (leading blanks and letter case aside) is opened and the named field returned (none when
    // the name is empty or the result has no such column); anything else is executed.
    std::optional<TKvnRecordField> QuickExecSQL(TKvnSqlQuery& query, const QStringList& sql,
                                          const QVariantList& params, const QString& field = {});
    // The same with each line of the list as the text value of the parameter at its position.
    std::optional<TKvnRecordField> QuickExecSQLToStrings(TKvnSqlQuery& query, const QStringList& sql,
                                                   const QStringList& values, const QString& field = {});
    bool IsRecord(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params);
    int FetchKey(const QString& procedure, bool ADokumenty = false);
    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return m_main->InTransaction(); }
    // Runs the work in a read-only transaction of the main connection, so that SQL a user typed
    // (a list's conditions) can read and never write. Errors pass on after the rollback.
    void RunReadOnly(const std::function<void()>& work);
    bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                        const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback);
    // The database's time; the workstation's while not connected.
    QDateTime ServerTime();
    // An INSERT of the record's data fields that are not null and not in the skip list (written
    // ";NAME;" for every name). query: the query to run it on, nullptr for a new one.
    void BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                        const QString& skip);
    // An UPDATE of the record: fields named in the key list form the condition, the others
    // (nulls included, skipped ones aside) the assignments. Raises EKvnError when no row changed.
    void BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                        TKvnSqlQuery* query, const QString& skip);
    QString AddBaseKind(const QString& text);

    // --- System and yearly data --------------------------------------------------------------

    void LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                        int& AProcessedYear, int& AProcessedMonth);
    void SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats);
    void LoadYearData(int AYear, QString& AParams, QString& AVariables);
    void SaveYearData(int AYear, const QString& AParams, const QString& AVariables);
    void ReloadSystemData();
    void ReloadSystemDataAndPodmiot();
    void LoadPodmiotData();
    int MaxSystemYear();
    void OpenNextYear(int year);
    void SwitchCurrentYear();
    bool IsPeriodOpen(int month, int year, const QString& periodName, int entity);

    // --- Users of the database server ---------------------------------------------------------
    // They run on this session's attachment: adding, changing and deleting other users needs a
    // session of SYSDBA or of a holder of the administrator role; anyone may change their own
    // password. A database opened from a local file has no server users.

    // Whether the server has the user, letter case aside (false for a local database).
    bool IsUser(const QString& nazwa);
    // Both check the password against the policy of the system variables first.
    void NewUser(const QString& Nazwa, const QString& haslo, const QString& Imie, const QString& DrugieImie,
                 const QString& Nazwisko);
    void ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                    const QString& DrugieImie, const QString& Nazwisko);
    void DeleteUser(const QString& Nazwa);
    // Whether the server accepts the user with that password; never raises for a refused login
    // (false for a local database).
    bool CorrectPassword(const QString& usr, const QString& haslo);
    // Raises EKvnError with the policy's message when the password breaks it.
    void CheckPasswordPolicy(const QString& haslo) const;

private:
    struct LoginFacts;
    struct ResourceItem {
        QString name;
        QString mode;
    };

    std::unique_ptr<TKvnSqlQuery> Exec(const QStringList& sql, const QVariantList& params = {});
    void OpenMain(const FbConnectOptions& options);
    void LoginSteps(LoginFacts& facts, const QString& ATyp, const QString& AComp, const QString& AProg,
                    double AProgVer, double ADataBaseVer);
    void CheckVersions(const QString& AComp, const QString& prog, double AProgVer, double ADataBaseVer);
    void FindUser(LoginFacts& facts);
    void CheckProgramRight(const LoginFacts& facts, const QString& prog);
    void CheckInactivity(const LoginFacts& facts, const QString& prog, const TKvnParamList& variables);
    void CheckSinglePrograms(const LoginFacts& facts, const QString& prog, const TKvnParamList& rights);
    void OpenSession(LoginFacts& facts, const QString& ATyp, const QString& AComp, const QString& prog);
    void FailLogin(const LoginFacts& facts, const QString& ATyp, const QString& prog, const QString& message);
    void CloseDocuments() noexcept;

    static QList<ResourceItem> ResourceItems(const QString& text);
    bool ClashTest(int AConnectionId, const QString& AResource);
    void Reserve(int AUser, int AConnectionId, const QString& AResource);
    void Release(int AConnectionId, const QString& AResource);

    TKvnProgram& Program() const;
    QString GeneratedSections() const;

    std::shared_ptr<TKvnSqlConnection> m_main;
    std::shared_ptr<TKvnSqlConnection> m_dokumentyConnection;
    std::unique_ptr<TKvnSqlQuery> m_query;
    FbConnectOptions m_connectOptions;
    QPointer<TKvnProgram> m_boundProgram;

    QString m_dataBase;
    QString m_user;
    QString m_password;
    QString m_loginType;
    QString m_programName;
    QString m_computerName;
    QString m_sessionLogin;
    QString m_userName;
    QString m_lastError;
    QDateTime m_connectionTime;
    QDateTime m_createTime;
    QDateTime m_lastTraceTime;
    int m_userKey = 0;
    int m_connectionId = 0;
    int m_connectionCount = 0;
    bool m_trusted = false;
    bool m_dokumenty = false;
    QString m_adresDokumentow;
    double m_wersjaDokumentow = 0;
    int m_processedYear = 0;
    int m_processedMonth = 0;
    int m_refreshTime = 60;
    int m_maxWaitingTime = 180;
    QString m_defIntUser;
    QString m_defIntPassword;
    int m_intConnectionId = 0;
    std::optional<QString> m_baseParams;
    std::optional<int> m_baseKind;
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

bool LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas, const QString& ATyp,
                   const QString& AComp, const QString& AProg, double AProgVer, double ADataBaseVer,
                   int& AConnectionID, int& AUserKey, QDateTime& AConnectionTime, QString& ANazwisko,
                   QString& AImie, QString& AGrupa, QString& APrawa, bool& ADokumenty,
                   double& AWersjaDokumentow, QString& err, bool DoRaise);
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
std::optional<TKvnRecordField> QuickExecSQL(KvnQuery& query, const QStringList& sql, const QVariantList& params,
                                      const QString& field = {});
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
