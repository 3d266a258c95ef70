#include "framework/session/dmDataBase.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QScopeGuard>

namespace {

TdmDataBase* g_global = nullptr;

TdmDataBase& GlobalModule() {
    if (!g_global)
        throw EKvnError(QStringLiteral("Brak modułu bazy danych"));
    return *g_global;
}

TKvnSqlQuery& SessionQuery(KvnQuery& query) {
    auto* sqlQuery = dynamic_cast<TKvnSqlQuery*>(&query);
    if (!sqlQuery)
        throw EKvnError(QStringLiteral("Zbiór danych nie jest zapytaniem modułu bazy danych"));
    return *sqlQuery;
}

TKvnProgram& CurrentProgram() {
    return TKvnSystemData::Program();
}

} // namespace

// --- Life ----------------------------------------------------------------------------------------

TdmDataBase::TdmDataBase(QObject* parent)
    : QObject(parent), m_createTime(KvnClock::Instance().Now()), m_sql(m_state), m_unitOfWork(*m_state.main),
      m_audit(*m_state.main, m_sql, m_createTime), m_liveSessions(m_state, m_sql),
      m_reservations(m_state, m_sql, m_liveSessions), m_login(m_state, m_sql, m_liveSessions, m_audit),
      m_systemData(m_state, m_sql), m_systemYears(*m_state.main, m_sql), m_serverUsers(*this, m_state) {}

TdmDataBase::~TdmDataBase() {
    try {
        if (Connected()) {
            if (m_state.loginType != QLatin1String("U"))
                LogoutInternet();
            else
                LogoutDataBase(m_state.connectionId, m_state.userKey, true);
        }
    } catch (const std::exception&) {
        // The program is ending; the connection goes with the module anyway.
    }
    m_login.CloseDocuments();
    m_state.main->Close();
    if (m_boundProgram) {
        m_boundProgram->OnNewQuery = nullptr;
        m_boundProgram->OnExecSql = nullptr;
        m_boundProgram->OnFetchKey = nullptr;
        m_boundProgram->OnReconcileError = nullptr;
        m_boundProgram->OnGroupWanted = nullptr;
        m_boundProgram->OnLoadPodmiot = nullptr;
    }
    if (g_global == this)
        g_global = nullptr;
}

TdmDataBase* TdmDataBase::Global() {
    return g_global;
}

TdmDataBase& TdmDataBase::GlobalRequired() {
    if (!g_global)
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
    return *g_global;
}

void TdmDataBase::SetGlobal(TdmDataBase* module) {
    g_global = module;
}

void TdmDataBase::BindProgram(TKvnProgram& program) {
    m_boundProgram = &program;
    program.OnNewQuery = [this]() -> std::unique_ptr<KvnQuery> { return NewQuery(false); };
    program.OnExecSql = [this](KvnQuery& query, const QStringList& sql, const QVariantList& params) {
        QuickExecSQL(SessionQuery(query), sql, params);
    };
    program.OnFetchKey = [this](const QString& procedure) { return FetchKey(procedure, false); };
    program.OnReconcileError = [](const QString& error) { AddTransactionError(error); };
    program.OnGroupWanted = [this](const QString& group) -> std::optional<TKvnGroupTexts> {
        bool number = false;
        const int year = group.trimmed().toInt(&number);
        if (!Connected() || !number || year <= 2000)
            return std::nullopt;
        TKvnGroupTexts texts;
        LoadYearData(year, texts.Params, texts.Variables);
        return texts;
    };
    program.OnLoadPodmiot = [this](TKvnProgram&) { LoadPodmiotData(); };
    program.OnDokumenty = [this] {
        const bool dokumenty = Dokumenty();
        return std::pair{dokumenty, dokumenty ? WersjaDokumentow() : 0.0};
    };
}

// --- Forwards that need more than one call ------------------------------------------------------

bool TdmDataBase::LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas,
                                const QString& ATyp, const QString& AComp, const QString& AProg,
                                double AProgVer, double ADataBaseVer, int& AConnectionID, int& AUserKey,
                                QDateTime& AConnectionTime, QString& ANazwisko, QString& AImie,
                                QString& AGrupa, QString& APrawa, bool& ADokumenty, double& AWersjaDokumentow,
                                QString& err, bool DoRaise) {
    const TKvnLoginRequest request{.dataBase = ADataBase,
                                   .user = AUsr,
                                   .password = APas,
                                   .type = ATyp,
                                   .computer = AComp,
                                   .program = AProg,
                                   .programVersion = AProgVer,
                                   .dataBaseVersion = ADataBaseVer,
                                   .doRaise = DoRaise};
    TKvnLoginResult result;
    // Copied out on a raised error too, as the outputs always were.
    const auto copyOut = qScopeGuard([&] {
        AUsr = result.usr;
        AConnectionID = result.connectionId;
        AUserKey = result.userKey;
        AConnectionTime = result.connectionTime;
        ANazwisko = result.nazwisko;
        AImie = result.imie;
        AGrupa = result.grupa;
        APrawa = result.prawa;
        // The caller asks for the documents database here, so it is attached now.
        ADokumenty = result.ok && Dokumenty();
        AWersjaDokumentow = ADokumenty ? WersjaDokumentow() : 0;
        err = result.err;
    });
    return LoginDataBase(request, result);
}

bool TdmDataBase::ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                                 bool AToWorkDesc, const QString& AAction, int AOrg,
                                 const QString& AToRelease) {
    return ResourceAssign(AUser, AConnectionId, JoinSemicolon(AResource), AReleaseOld, AToWorkDesc, AAction,
                          AOrg, AToRelease);
}

void TdmDataBase::ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource,
                                  bool AToWorkDesc, const QString& AAction, int AOrg) {
    ResourceRelease(AUser, AConnectionId, JoinSemicolon(AResource), AToWorkDesc, AAction, AOrg);
}

// --- Transaction error text ----------------------------------------------------------------------

QString TransactionErrorText() {
    return TKvnUnitOfWork::ErrorText();
}

void SetTransactionErrorText(const QString& text) {
    TKvnUnitOfWork::SetErrorText(text);
}

void AddTransactionError(const QString& error) {
    TKvnUnitOfWork::AddError(error);
}

// --- Unit-level routines -------------------------------------------------------------------------

bool LoginDataBase(const TKvnLoginRequest& request, TKvnLoginResult& result) {
    return GlobalModule().LoginDataBase(request, result);
}

void LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy) {
    GlobalModule().LogoutDataBase(AConnectionID, AUserKey, AOnDestroy);
}

void LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                    int& AProcessedYear, int& AProcessedMonth) {
    GlobalModule().LoadSystemData(AParams, AVariables, AFormats, AStartedYear, AProcessedYear,
                                  AProcessedMonth);
}

void LoadYearData(int AYear, QString& AParams, QString& AVariables) {
    GlobalModule().LoadYearData(AYear, AParams, AVariables);
}

void WorkDescription(int AConnectionID, int AUserKey, const QString& AAction, const QString& AResources,
                     int AOrg) {
    GlobalModule().WorkDescription(AConnectionID, AUserKey, AAction, AResources, AOrg);
}

void ToTrace(int AConnectionID, int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
             const QString& AKod, int AKlucz, int AOrg, const QString& AProg, const QString& AInfo) {
    GlobalModule().ToTrace(AConnectionID, AUserKey, AConnectionTime, ATyp, AKod, AKlucz, AOrg, AProg, AInfo);
}

bool ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                    bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease) {
    return GlobalModule().ResourceAssign(AUser, AConnectionId, AResource, AReleaseOld, AToWorkDesc, AAction,
                                         AOrg, AToRelease);
}

void ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource, bool AToWorkDesc,
                     const QString& AAction, int AOrg) {
    GlobalModule().ResourceRelease(AUser, AConnectionId, AResource, AToWorkDesc, AAction, AOrg);
}

int FetchKey(const QString& procedure, bool ADokumenty) {
    return GlobalModule().FetchKey(procedure, ADokumenty);
}

std::unique_ptr<TKvnSqlQuery> NewQuery(bool ADokumenty) {
    return GlobalModule().NewQuery(ADokumenty);
}

bool IsRecord(KvnQuery& query, const QStringList& sql, const QVariantList& params) {
    return GlobalModule().IsRecord(SessionQuery(query), sql, params);
}

bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting, const TKvnNotifyEvent& WhenCommit,
                    const TKvnNotifyEvent& WhenRollback) {
    return GlobalModule().RunTransaction(Sender, WhenExecuting, WhenCommit, WhenRollback);
}

void StartTransaction() {
    GlobalModule().StartTransaction();
}

void CommitTransaction() {
    GlobalModule().CommitTransaction();
}

void RollbackTransaction() {
    GlobalModule().RollbackTransaction();
}

std::optional<TKvnRecordField> QuickExecSQL(KvnQuery& query, const QStringList& sql,
                                            const QVariantList& params, const QString& field) {
    return GlobalModule().QuickExecSQL(SessionQuery(query), sql, params, field);
}

std::optional<TKvnRecordField> QuickExecSQLToStrings(KvnQuery& query, const QStringList& sql,
                                                     const QStringList& values, const QString& field) {
    return GlobalModule().QuickExecSQLToStrings(SessionQuery(query), sql, values, field);
}

int ReadProcessedYear(const QString& periodName, int entity) {
    return CurrentProgram().ReadProcessedYear(periodName, entity);
}

int ReadProcessedMonth(const QString& periodName, int entity) {
    return CurrentProgram().ReadProcessedMonth(periodName, entity);
}

QDateTime ServerTime() {
    const auto query = GlobalModule().NewQuery(false);
    GlobalModule().QuickExecSQL(*query, {QStringLiteral("SELECT czas FROM Czas_serwera")}, {});
    return query->FieldByName(QStringLiteral("czas")).AsDateTime();
}

bool HasUserRight(const QString& tab, const QString& right, int subject, const QString& accepted,
                  bool defaultValue, bool skipWhenEntity) {
    TKvnProgram& program = CurrentProgram();
    if (program.UserId.toUpper() == QLatin1String("SYSDBA") ||
        (skipWhenEntity && program.PodmiotFinansowy() > 0))
        return true;
    const auto query = GlobalModule().NewQuery(false);
    GlobalModule().QuickExecSQL(
        *query,
        {QStringLiteral("SELECT wartosc FROM Prawa_uzytkownikow"), QStringLiteral("WHERE"),
         QStringLiteral("  osoba = :osoba AND kto = 'O' AND"),
         QStringLiteral("  zakladka = :zakladka AND prawo = :prawo AND dotyczy = :dotyczy")},
        {program.UserKey, tab, right, subject});
    const QString stored = query->FieldByName(QStringLiteral("wartosc")).AsString().trimmed();
    if (stored.isEmpty())
        return defaultValue;
    // Whole elements only: a stored "N" is no part of "SEEK;EDIT;NEW".
    QString rest = accepted;
    while (!rest.isEmpty()) {
        const QString value = CutToken(rest, u';').trimmed();
        if (value.isEmpty())
            break;
        if (value == stored)
            return true;
    }
    return false;
}

QString FieldToSQLLiteral(const TKvnRecordField& field) {
    return TKvnSqlHelpers::FieldToSQLLiteral(field);
}

void BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                    const QString& skip) {
    GlobalModule().BuildInsertSQL(table, dataset, query, skip);
}

void BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                    TKvnSqlQuery* query, const QString& skip) {
    GlobalModule().BuildUpdateSQL(table, keys, dataset, query, skip);
}

QString AddBaseKind(const QString& text) {
    return GlobalModule().AddBaseKind(text);
}

namespace {

TKvnParamList& SharedEntityList() {
    static thread_local TKvnParamList list;
    return list;
}

// The entity's own text loaded into the shared list, or the program's list when it has none.
TKvnParamList& EntityList(int entity, QString TPodmiotRecord::*text, TKvnParamList& fallback) {
    if (entity > 0) {
        const TPodmiotRecord* record = CurrentProgram().GetPodmiotRecord(entity, false);
        if (record && !(record->*text).isEmpty()) {
            SharedEntityList().SetParamText(record->*text);
            return SharedEntityList();
        }
    }
    return fallback;
}

} // namespace

TKvnParamList& PodmiotParams(int entity) {
    return EntityList(entity, &TPodmiotRecord::PodmiotParams, CurrentProgram().Params);
}

TKvnParamList& PodmiotVariables(int entity) {
    return EntityList(entity, &TPodmiotRecord::PodmiotVariables, CurrentProgram().Variables);
}

TKvnParamList& SystemFormats() {
    return CurrentProgram().Formats;
}

QString DisplayDateFormat() {
    return CurrentProgram().Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"));
}

QString DisplayDateTimeFormat() {
    return CurrentProgram().Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateTimeFormat"));
}

int FirmKey() {
    return CurrentProgram().Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
}

void LoadGroup(const QString& group, bool always) {
    CurrentProgram().LoadGroup(group, always);
}

void ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie, const QString& DrugieImie,
                const QString& Nazwisko) {
    GlobalModule().ModifyUser(Nazwa, haslo, Imie, DrugieImie, Nazwisko);
}
