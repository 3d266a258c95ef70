#include "framework/session/dmDataBase.h"

#include "framework/text/KvnDbFunc.h"
#include "framework/session/KvnDictionaryHooks.h"
#include "framework/text/KvnFunc.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSystemSections.h"
#include "framework/session/dmFirebird.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnOsUser.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

TdmDataBase* g_global = nullptr;
thread_local QString t_transactionError;

const QString kUser = QStringLiteral("U");
const QString kSysdba = QStringLiteral("SYSDBA");
const QString kAdmin = QStringLiteral("ADMIN");
const QString kSystem = QStringLiteral("SYSTEM");
const QString kExclusive = QStringLiteral("1");

const QString kYearParams = QStringLiteral(
    "JEDNOSTKIKALKULACYJNE;KALKULACJAPRZYCHODNI;KLASYFIKACJAWPLAT;KLASYFIKACJAWYPLAT;PROCENTYVAT");
const QString kYearVariables = QStringLiteral(
    "PLACE.PODATKI;PLACE.KCH;PLACE.ZUS;PLACE.INNE;KRAGKOSZTOW;ZGODNOSCKOSZTOW;INNEPARAMETRY;NFZ");
const QString kEntityVariables = QStringLiteral("CZYNSZE;SPOLDZIELNIE;WINDYKACJE");
const QString kEntityParams = QStringLiteral("BANKI");
const QString kOverridable =
    QStringLiteral("GrupyFirm;Czynsze_typ_lokalu_spoldzielnia;CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia;"
                   "CZYNSZE_MEDIA;CZYNSZE_MEDIA_BEZ_DODATKU;RodzajeZuzycia;JM");
const QString kYearOverridable =
    QStringLiteral("GrupyFirm;Czynsze_typ_lokalu_spoldzielnia;CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia");
const QString kMissingSystemRow = QStringLiteral("Błędne dane w pliku SYSTEM");

// 0.00002 of a day: the least distance between two audit rows of one session.
constexpr qint64 kTraceStepMs = 1728;

bool IsTrustedName(const QString& upperName) {
    return upperName == QLatin1String("WINDOWS") || upperName == QLatin1String("WINDOWSADMIN");
}

QString MessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const EKvnError*>(&e))
        return error->Message();
    return QString::fromLocal8Bit(e.what());
}

QString ToStorage(const QString& text) {
    return TranslatePolish(text, true);
}

QString FromStorage(const QString& text) {
    return TranslatePolish(text, false);
}

QStringList SectionLines(const TKvnParamList& list, const QString& section) {
    return TextToLines(list.SectionText(section));
}

// Starts a transaction when none is open and finishes only the one it started: a unit of work
// of the caller stays the caller's to commit or roll back.
class TransactionScope {
public:
    explicit TransactionScope(TKvnSqlConnection& connection)
        : m_connection(connection), m_started(!connection.InTransaction()) {
        if (m_started)
            m_connection.StartTransaction();
    }
    ~TransactionScope() {
        if (!m_started)
            return;
        try {
            m_connection.Rollback();
        } catch (const std::exception&) {
            // The error that brought us here is the one to report.
        }
    }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void Commit() {
        if (!m_started)
            return;
        m_connection.Commit();
        m_started = false;
    }

private:
    TKvnSqlConnection& m_connection;
    bool m_started;
};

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

// Whole names of a key list, whatever separates them.
QStringList KeyNames(const QString& keys) {
    static const QRegularExpression separators(QStringLiteral("[^A-Z0-9_$]+"));
    return keys.toUpper().split(separators, Qt::SkipEmptyParts);
}

} // namespace

// The facts of a login gathered step by step; on failure they go into the audit row.
struct TdmDataBase::LoginFacts {
    QString loginName;
    bool windowsAdmin = false;
    int connectionId = 0;
    int userKey = 0;
    QDateTime connectionTime;
    QString nazwisko;
    QString imie;
    QString grupa;
    QString prawa;
};

// --- Life ----------------------------------------------------------------------------------------

TdmDataBase::TdmDataBase(QObject* parent)
    : QObject(parent), m_main(std::make_shared<TKvnSqlConnection>(FbTransactionOptions::NoWait())),
      m_dokumentyConnection(std::make_shared<TKvnSqlConnection>(FbTransactionOptions::Waiting())),
      m_query(std::make_unique<TKvnSqlQuery>(m_main)) {
    m_createTime = KvnClock::Instance().Now();
    m_lastTraceTime = m_createTime;
}

TdmDataBase::~TdmDataBase() {
    try {
        if (Connected()) {
            if (m_loginType != kUser)
                LogoutInternet();
            else
                LogoutDataBase(m_connectionId, m_userKey, true);
        }
    } catch (const std::exception&) {
        // The program is ending; the connection goes with the module anyway.
    }
    CloseDocuments();
    m_main->Close();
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
}

TKvnProgram& TdmDataBase::Program() const {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak obiektu programu"));
    return *program;
}

std::unique_ptr<TKvnSqlQuery> TdmDataBase::Exec(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery(false);
    QuickExecSQL(*query, sql, params);
    return query;
}

// --- Login ---------------------------------------------------------------------------------------

bool TdmDataBase::LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas,
                                const QString& ATyp, const QString& AComp, const QString& AProg,
                                double AProgVer, double ADataBaseVer, int& AConnectionID, int& AUserKey,
                                QDateTime& AConnectionTime, QString& ANazwisko, QString& AImie,
                                QString& AGrupa, QString& APrawa, bool& ADokumenty, double& AWersjaDokumentow,
                                QString& err, bool DoRaise) {
    m_dataBase = ADataBase;
    m_user = AUsr.trimmed();
    m_password = APas.trimmed();
    m_loginType = ATyp;
    const QString prog = AProg.toUpper();
    AConnectionID = 0;
    AUserKey = 0;
    AConnectionTime = QDateTime();
    ANazwisko.clear();
    AImie.clear();
    AGrupa.clear();
    APrawa.clear();
    ADokumenty = false;
    AWersjaDokumentow = 0;
    err.clear();
    m_lastError.clear();
    CloseDocuments();
    m_trusted = false;

    LoginFacts facts;
    facts.loginName = m_user;
    try {
        FbConnectOptions options;
        options.database = ADataBase;
        const QString upper = m_user.toUpper();
        if (IsTrustedName(upper)) {
            // The operating-system account stands in for the Windows account. Only the embedded
            // engine can take it, where the database file's permissions are the check; a server
            // would need an account it knows itself.
            if (!FbConnection::IsLocalAddress(ADataBase))
                throw EKvnError(QStringLiteral("Logowanie kontem systemu operacyjnego jest możliwe tylko do "
                                               "bazy danych na tym komputerze"));
            const QString account = KvnOsUser::Name();
            if (!m_password.isEmpty() && m_password.compare(account, Qt::CaseInsensitive) != 0)
                throw EKvnError(
                    QStringLiteral("Podane konto nie jest kontem zalogowanym w systemie operacyjnym"));
            m_trusted = true;
            facts.windowsAdmin = upper == QLatin1String("WINDOWSADMIN") && KvnOsUser::IsAdministrator();
            facts.loginName = account;
            m_user = account;
            m_password.clear();
            AUsr = account;
        } else {
            options.user = m_user;
            options.password = DataBasePassword(m_user, m_password);
        }
        m_sessionLogin = facts.loginName;
        OpenMain(options);
        LoginSteps(facts, ATyp, AComp, prog, AProgVer, ADataBaseVer);
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        m_lastError = message;
        err = message;
        FailLogin(facts, ATyp, prog, message);
        if (DoRaise)
            throw;
        return false;
    }
    AUsr = facts.loginName;
    AConnectionID = facts.connectionId;
    AUserKey = facts.userKey;
    AConnectionTime = facts.connectionTime;
    ANazwisko = facts.nazwisko;
    AImie = facts.imie;
    AGrupa = facts.grupa;
    APrawa = facts.prawa;
    ADokumenty = m_dokumenty;
    AWersjaDokumentow = m_wersjaDokumentow;
    return true;
}

void TdmDataBase::OpenMain(const FbConnectOptions& options) {
    m_connectOptions = options;
    m_main->Open(options);
}

void TdmDataBase::LoginSteps(LoginFacts& facts, const QString& ATyp, const QString& AComp,
                             const QString& prog, double AProgVer, double ADataBaseVer) {
    if (ATyp == kUser) {
        CheckVersions(AComp, prog, AProgVer, ADataBaseVer);
        FindUser(facts);
        CheckProgramRight(facts, prog);
        UsuwanieNieczynnych(true);
    }
    const TKvnParamList rights(facts.prawa);
    const TKvnParamList variables(FromStorage(
        Exec({QStringLiteral("SELECT zmienne FROM Systemu_dane")})->FieldValue("zmienne").toString()));
    if (ATyp == kUser) {
        CheckInactivity(facts, prog, variables);
        CheckSinglePrograms(facts, prog, rights);
    }
    if (prog != kAdmin && prog != kSystem) {
        const QString address =
            variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("BazaDokumentow")).trimmed();
        if (!OtwarcieBazyDokumentow(address)) {
            m_adresDokumentow.clear();
            m_wersjaDokumentow = 0;
        }
    }
    OpenSession(facts, ATyp, AComp, prog);
    if (ATyp == kUser)
        ToTrace(facts.connectionId, facts.userKey, facts.connectionTime, QStringLiteral("O"),
                QStringLiteral("P"), 0, 0, prog, QStringLiteral("Poprawne otwarcie"));
    m_programName = prog;
    m_computerName = AComp;
    m_sessionLogin = facts.loginName;
    m_connectionTime = facts.connectionTime;
    m_connectionId = facts.connectionId;
    m_userKey = facts.userKey;
    m_connectionCount = 1;
}

void TdmDataBase::CheckVersions(const QString& AComp, const QString& prog, double AProgVer,
                                double ADataBaseVer) {
    double dataBaseVersion = 0;
    double lowestProgram = 0;
    const auto baza = Exec({QStringLiteral("SELECT * FROM Baza")});
    if (!baza->Eof()) {
        dataBaseVersion = baza->FieldByName(QStringLiteral("wersja")).AsFloat();
        lowestProgram = baza->FieldByName(QStringLiteral("programy")).AsFloat();
        SetStoredTextEncoding(baza->FieldByName(QStringLiteral("kodowanie")).AsString().trimmed());
    }
    if (AComp.toUpper() == QLatin1String("MOBILE"))
        return;
    const auto program = Exec({QStringLiteral("SELECT * FROM Min_wersje_prog"),
                               QStringLiteral("WHERE UPPER(nazwa_prog) = :nazwa_prog")},
                              {prog});
    if (!program->Eof())
        lowestProgram = program->FieldByName(QStringLiteral("wersja")).AsFloat();
    if (AProgVer > 0 && AProgVer < lowestProgram && !prog.isEmpty())
        throw EKvnError(QStringLiteral("Nieaktualna wersja programu"));
    if (ADataBaseVer > 0 && ADataBaseVer > dataBaseVersion)
        throw EKvnError(QStringLiteral("Nieaktualna wersja bazy danych"));
}

void TdmDataBase::FindUser(LoginFacts& facts) {
    const QStringList sql = {QStringLiteral("SELECT klucz, nazwisko, imie, grupa, prawa FROM osoby"),
                             QStringLiteral("WHERE UPPER(nazwa) = :nazwa")};
    auto user = Exec(sql, {facts.loginName.toUpper()});
    if (user->Eof() && facts.windowsAdmin) {
        user = Exec(sql, {kSysdba});
        facts.loginName = kSysdba;
        m_sessionLogin = kSysdba;
    }
    facts.userKey = user->FieldByName(QStringLiteral("klucz")).AsInteger();
    facts.nazwisko = FromStorage(user->FieldByName(QStringLiteral("nazwisko")).AsString());
    facts.imie = FromStorage(user->FieldByName(QStringLiteral("imie")).AsString());
    facts.grupa = user->FieldByName(QStringLiteral("grupa")).AsString();
    facts.prawa = user->FieldByName(QStringLiteral("prawa")).AsString();
    m_userName = facts.imie + u' ' + facts.nazwisko;
}

void TdmDataBase::CheckProgramRight(const LoginFacts& facts, const QString& prog) {
    if (prog.isEmpty() || facts.loginName.toUpper() == kSysdba)
        return;
    const auto right =
        Exec({QStringLiteral("SELECT wartosc FROM Prawa_uzytkownikow"), QStringLiteral("WHERE"),
              QStringLiteral("  osoba = :osoba AND kto = 'O' AND rodzaj = 'P' AND"),
              QStringLiteral("  zakladka = 'PROGRAMY' AND dotyczy = 0 AND prawo = :prawo")},
             {facts.userKey, prog});
    if (right->FieldByName(QStringLiteral("wartosc")).AsString().trimmed() != QLatin1String("T"))
        throw EKvnError(QStringLiteral("Brak uprawnień do programu : ") + prog);
}

void TdmDataBase::CheckInactivity(const LoginFacts& facts, const QString& prog,
                                  const TKvnParamList& variables) {
    if (prog.isEmpty() || facts.loginName.toUpper() == kSysdba)
        return;
    const int days =
        variables.ReadAsInteger(QStringLiteral("Domyslne"), QStringLiteral("BlokadaPoNieaktywnosci"), 0);
    if (days <= 0)
        return;
    // Failed logins are left out, so that attempts do not extend the time of activity.
    const auto last = Exec({QStringLiteral("SELECT MAX(czas) FROM Slad"),
                            QStringLiteral("WHERE OsobyKlucz = :klucz AND (Kod <> 'B' OR typ <> 'O') ")},
                           {facts.userKey});
    const TKvnRecordField czas = last->Fields(0);
    if (czas.IsNull())
        return;
    const QDateTime today = KvnClock::Instance().Now().date().startOfDay();
    if (today > czas.AsDateTime().addDays(days))
        throw EKvnError(
            QStringLiteral("Blokada uzytkownika - przekroczony czas dopuszczalnej nieaktywnosci"));
}

void TdmDataBase::CheckSinglePrograms(const LoginFacts& facts, const QString& prog,
                                      const TKvnParamList& rights) {
    if (prog == kAdmin)
        return;
    const QString general = QStringLiteral("Ogolne");
    const bool onlyOne = rights.ReadAsBoolean(general, QStringLiteral("Tylko1Program"), false);
    const bool once = rights.ReadAsBoolean(general, QStringLiteral("ProgramTylkoRaz"), false);
    const auto rows =
        Exec({QStringLiteral("SELECT * FROM Pracujacy"), QStringLiteral("WHERE OsobyKlucz = :klucz")},
             {facts.userKey});
    int count = 0;
    for (; !rows->Eof(); rows->Next()) {
        const QString program =
            rows->FieldByName(QStringLiteral("ProgramuId")).AsString().trimmed().toUpper();
        if (program == kAdmin)
            continue;
        if (once && program == prog)
            throw EKvnError(QStringLiteral("Program można uruchomić tylko raz"));
        ++count;
    }
    if (onlyOne && count > 0)
        throw EKvnError(QStringLiteral("Proszę najpierw zamknąć wcześniej uruchomione programy systemu"));
}

void TdmDataBase::OpenSession(LoginFacts& facts, const QString& ATyp, const QString& AComp,
                              const QString& prog) {
    facts.connectionTime = TruncMilliseconds(ServerTime());
    const QString timeText = DateTimeToSQL(facts.connectionTime);
    TransactionScope transaction(*m_main);
    facts.connectionId = FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"), false);
    if (ATyp == kUser && prog != kSystem) {
        // Cut to the columns, so that a long host name cannot stop the login.
        Exec({QStringLiteral("INSERT INTO Pracujacy("),
              QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA,"),
              QStringLiteral("  OSOBYNAZWA, KOMPUTER, PROGRAMUID,"),
              QStringLiteral("  DZIALANIE, CZAS, ODSWIEZANO)"), QStringLiteral("VALUES("),
              QStringLiteral("  :OSOBYKLUCZ, :OTWARCIEBAZY, :IDPOLACZENIA,"),
              QStringLiteral("  :OSOBYNAZWA, :KOMPUTER, :PROGRAMUID,"),
              QStringLiteral("  :DZIALANIE, :CZAS, :ODSWIEZANO)")},
             {facts.userKey, timeText, facts.connectionId, facts.loginName.left(40), AComp.left(20),
              prog.left(20), QStringLiteral("O"), timeText, timeText});
        try {
            Exec({QStringLiteral("DELETE FROM ZASADY_BUDOWLI ZB"), QStringLiteral("WHERE"),
                  QStringLiteral("  (SELECT COUNT(PR.IDPOLACZENIA)"), QStringLiteral("   FROM Pracujacy PR"),
                  QStringLiteral("   WHERE PR.IDPOLACZENIA = ZB.CONNECTIONID) = 0")});
        } catch (const EKvnError&) {
            // Working rows of old sessions go at a later login; the statement alone is undone.
        }
    }
    transaction.Commit();
}

void TdmDataBase::FailLogin(const LoginFacts& facts, const QString& ATyp, const QString& prog,
                            const QString& message) {
    if (Connected()) {
        try {
            m_main->Rollback();
            // Before step 9 there is no connection time yet: day 0 stands for it.
            const QDateTime connectionTime =
                facts.connectionTime.isValid() ? facts.connectionTime : KvnDays::ToDateTime(0);
            if (ATyp == kUser)
                ToTrace(facts.connectionId, facts.userKey, connectionTime, QStringLiteral("O"),
                        QStringLiteral("B"), 0, 0, prog, message);
        } catch (const std::exception&) {
            // The login's own error is the one to report.
        }
    }
    m_main->Close();
    CloseDocuments();
    m_connectionId = 0;
    m_userKey = 0;
    m_connectionCount = 0;
}

void TdmDataBase::LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy) {
    if (!Connected())
        return;
    if (!AOnDestroy) {
        ToTrace(AConnectionID, AUserKey, m_connectionTime, QStringLiteral("Z"), QStringLiteral("P"), 0, 0,
                m_programName, QStringLiteral("Poprawne zamknięcie"));
        TransactionScope transaction(*m_main);
        Exec({QStringLiteral("DELETE FROM Zasoby"), QStringLiteral("WHERE"),
              QStringLiteral("  Osoba = :klucz AND"), QStringLiteral("  IdPolaczenia = :id")},
             {AUserKey, AConnectionID});
        Exec({QStringLiteral("DELETE FROM Pracujacy"), QStringLiteral("WHERE"),
              QStringLiteral("  OsobyKlucz = :klucz AND"), QStringLiteral("  IdPolaczenia = :id")},
             {AUserKey, AConnectionID});
        transaction.Commit();
    }
    m_main->Close();
    m_connectionId = 0;
    m_userKey = 0;
    m_connectionCount = 0;
    CloseDocuments();
}

bool TdmDataBase::LoginDataBase() {
    if (m_connectionCount == 0 && !Connected())
        OpenMain(m_connectOptions);
    ++m_connectionCount;
    return true;
}

void TdmDataBase::LogoutDataBase() {
    if (m_connectionCount == 0)
        return;
    --m_connectionCount;
    if (m_connectionCount == 0)
        m_main->Close();
}

bool TdmDataBase::OtwarcieBazyDokumentow(const QString& AAdresDokumentow) {
    if (AAdresDokumentow.trimmed().isEmpty() || m_dokumenty)
        return false;
    try {
        FbConnectOptions options;
        options.database = AAdresDokumentow;
        if (!m_trusted) {
            options.user = m_sessionLogin;
            options.password = DataBasePassword(m_sessionLogin, m_password);
        }
        m_dokumentyConnection->Open(options);
        TKvnSqlQuery version(m_dokumentyConnection);
        QuickExecSQL(version, {QStringLiteral("SELECT wersja FROM Baza")}, {});
        m_wersjaDokumentow = version.FieldByName(QStringLiteral("wersja")).AsFloat();
        m_adresDokumentow = AAdresDokumentow;
        m_dokumenty = true;
        return true;
    } catch (const std::exception&) {
        CloseDocuments();
        return false;
    }
}

void TdmDataBase::CloseDocuments() noexcept {
    m_dokumentyConnection->Close();
    m_dokumenty = false;
    m_adresDokumentow.clear();
    m_wersjaDokumentow = 0;
}

bool TdmDataBase::LoginInternet(const QString& ADataBase, const QString& AUsr, const QString& APas) {
    m_defIntUser = AUsr;
    m_defIntPassword = APas;
    QString user = AUsr;
    QDateTime connectionTime;
    QString nazwisko, imie, grupa, prawa, err;
    int userKey = 0;
    bool dokumenty = false;
    double wersja = 0;
    return LoginDataBase(ADataBase, user, APas, QStringLiteral("I"), {}, {}, 0, 0, m_intConnectionId, userKey,
                         connectionTime, nazwisko, imie, grupa, prawa, dokumenty, wersja, err, false);
}

void TdmDataBase::LogoutInternet() {
    m_main->Close();
    m_connectionCount = 0;
    CloseDocuments();
}

// --- Live sessions -------------------------------------------------------------------------------

void TdmDataBase::WorkDescription(int AConnectionID, int AUserKey, const QString& AAction,
                                  const QString& AResources, int AOrg) {
    if (m_programName == kSystem)
        return;
    const QDateTime now = ServerTime();
    const bool describe = !AAction.isEmpty() || !AResources.isEmpty();
    const QString resources = AResources.left(200);
    const QVariant unit = AOrg > 0 ? QVariant(AOrg) : QVariant();
    TransactionScope transaction(*m_main);
    auto query = NewQuery(false);
    const QString where = QStringLiteral("WHERE IdPolaczenia = :id AND OsobyKlucz = :klucz");
    if (describe)
        QuickExecSQL(*query,
                     {QStringLiteral("UPDATE Pracujacy SET"),
                      QStringLiteral("  DZIALANIE = :dzialanie, ZASOBY = :zasoby, CZAS = :czas,"),
                      QStringLiteral("  ZAKLADUKLUCZ = :zakladuklucz, ODSWIEZANO = :odswiezano"), where},
                     {AAction, resources, now, unit, now, AConnectionID, AUserKey});
    else
        QuickExecSQL(*query, {QStringLiteral("UPDATE Pracujacy SET ODSWIEZANO = :odswiezano"), where},
                     {now, AConnectionID, AUserKey});
    if (query->RowsAffected() == 0) {
        // A session removed as dead comes back with its next heartbeat.
        QuickExecSQL(
            *query,
            {QStringLiteral("INSERT INTO Pracujacy("),
             QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID,"),
             QStringLiteral("  DZIALANIE, ZASOBY, ZAKLADUKLUCZ, CZAS, ODSWIEZANO)"),
             QStringLiteral("VALUES("),
             QStringLiteral(
                 "  :OSOBYKLUCZ, :OTWARCIEBAZY, :IDPOLACZENIA, :OSOBYNAZWA, :KOMPUTER, :PROGRAMUID,"),
             QStringLiteral("  :DZIALANIE, :ZASOBY, :ZAKLADUKLUCZ, :CZAS, :ODSWIEZANO)")},
            {AUserKey, m_connectionTime, m_connectionId, m_sessionLogin.left(40), m_computerName.left(20),
             m_programName.left(20), describe ? QVariant(AAction) : QVariant(),
             describe ? QVariant(resources) : QVariant(), describe ? unit : QVariant(), now, now});
    }
    transaction.Commit();
}

bool TdmDataBase::UsuwanieNieczynnych(bool ATransaction) {
    bool started = false;
    try {
        const QDateTime limit = ServerTime().addSecs(-m_maxWaitingTime);
        if (ATransaction) {
            m_main->StartTransaction();
            started = true;
        }
        // Every clean-up writes this one row: two sessions reserving at once are put in line here.
        Exec({QStringLiteral("UPDATE baza"),
              QStringLiteral("SET odswiezono = (SELECT czas FROM Czas_serwera)")});
        Exec({QStringLiteral("DELETE FROM Pracujacy P"), QStringLiteral("WHERE"),
              QStringLiteral("  P.Odswiezano < :odswiezano")},
             {DateTimeToSQL(limit)});
        Exec({QStringLiteral("DELETE FROM Zasoby Z"), QStringLiteral("WHERE"),
              QStringLiteral("  (SELECT COUNT(*) FROM Pracujacy P"),
              QStringLiteral("   WHERE P.OsobyKlucz = Z.Osoba AND P.IdPolaczenia = Z.IdPolaczenia) = 0")});
        if (started)
            m_main->Commit();
        return true;
    } catch (const std::exception&) {
        if (started) {
            try {
                m_main->Rollback();
            } catch (const std::exception&) {
                // Nothing more can be undone.
            }
        }
        return false;
    }
}

// --- Reservations --------------------------------------------------------------------------------

QList<TdmDataBase::ResourceItem> TdmDataBase::ResourceItems(const QString& text) {
    QList<ResourceItem> items;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString item = CutToken(rest, u';');
        if (item.isEmpty())
            break;
        items.push_back({PairName(item), PairValue(item).trimmed()});
    }
    return items;
}

bool TdmDataBase::ClashTest(int AConnectionId, const QString& AResource) {
    const QList<ResourceItem> wanted = ResourceItems(ToStorage(AResource));
    const auto held =
        Exec({QStringLiteral("SELECT Zasob, Tryb, SUM(Ilosc) AS Ilosc"), QStringLiteral("FROM Zasoby"),
              QStringLiteral("WHERE IdPolaczenia <> :id"), QStringLiteral("GROUP BY Zasob, Tryb")},
             {AConnectionId});
    for (; !held->Eof(); held->Next()) {
        const QString name = held->FieldByName(QStringLiteral("Zasob")).AsString();
        const bool heldExclusive =
            held->FieldByName(QStringLiteral("Tryb")).AsString().trimmed() == kExclusive;
        for (const ResourceItem& item : wanted) {
            const bool exclusive = item.mode == kExclusive;
            if (name == item.name) {
                if (heldExclusive || exclusive)
                    return false;
                continue;
            }
            // An exclusive holding blocks everything below it; an exclusive request is blocked by
            // anything held below it.
            if ((heldExclusive && item.name.startsWith(name)) || (exclusive && name.startsWith(item.name)))
                return false;
        }
    }
    return true;
}

void TdmDataBase::Reserve(int AUser, int AConnectionId, const QString& AResource) {
    struct Held {
        QString mode;
        int count = 0;
        bool inserted = false;
        bool changed = false;
    };
    const QString resources = ToStorage(AResource);
    QMap<QString, Held> held;
    const auto own = Exec({QStringLiteral("SELECT * FROM Zasoby WHERE IdPolaczenia = :id")}, {AConnectionId});
    for (; !own->Eof(); own->Next())
        held.insert(own->FieldByName(QStringLiteral("Zasob")).AsString(),
                    {own->FieldByName(QStringLiteral("Tryb")).AsString().trimmed(),
                     own->FieldByName(QStringLiteral("Ilosc")).AsInteger()});
    for (const ResourceItem& item : ResourceItems(resources)) {
        const auto it = held.find(item.name);
        if (it == held.end()) {
            held.insert(item.name, {item.mode, 1, true, true});
            continue;
        }
        if (item.mode == kExclusive || it->mode == kExclusive)
            throw EKvnError(QStringLiteral("Błąd rezerwacji zasobów na wyłączność\n\r") + AResource);
        ++it->count;
        it->changed = true;
    }
    auto query = NewQuery(false);
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (it->inserted)
            QuickExecSQL(*query,
                         {QStringLiteral("INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC)"),
                          QStringLiteral("VALUES (:idpolaczenia, :osoba, :zasob, :tryb, :ilosc)")},
                         {AConnectionId, AUser, it.key(), it->mode, it->count});
        else if (it->changed)
            QuickExecSQL(*query,
                         {QStringLiteral("UPDATE Zasoby SET ILOSC = :ilosc"),
                          QStringLiteral("WHERE IdPolaczenia = :id AND Zasob = :zasob")},
                         {it->count, AConnectionId, it.key()});
    }
}

void TdmDataBase::Release(int AConnectionId, const QString& AResource) {
    const QString resources = ToStorage(AResource);
    TransactionScope transaction(*m_main);
    if (resources.isEmpty()) {
        Exec({QStringLiteral("DELETE FROM Zasoby WHERE IdPolaczenia = :id")}, {AConnectionId});
        transaction.Commit();
        return;
    }
    struct Held {
        QString mode;
        int count = 0;
        bool changed = false;
    };
    QMap<QString, Held> held;
    const auto own = Exec({QStringLiteral("SELECT * FROM Zasoby WHERE IdPolaczenia = :id")}, {AConnectionId});
    for (; !own->Eof(); own->Next())
        held.insert(own->FieldByName(QStringLiteral("Zasob")).AsString(),
                    {own->FieldByName(QStringLiteral("Tryb")).AsString().trimmed(),
                     own->FieldByName(QStringLiteral("Ilosc")).AsInteger()});
    for (const ResourceItem& item : ResourceItems(resources)) {
        const auto it = held.find(item.name);
        if (it == held.end() || it->count <= 0 || it->mode != item.mode)
            continue;
        --it->count;
        it->changed = true;
    }
    auto query = NewQuery(false);
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (!it->changed)
            continue;
        if (it->count <= 0)
            QuickExecSQL(*query,
                         {QStringLiteral("DELETE FROM Zasoby WHERE IdPolaczenia = :id AND Zasob = :zasob")},
                         {AConnectionId, it.key()});
        else
            QuickExecSQL(*query,
                         {QStringLiteral("UPDATE Zasoby SET ILOSC = :ilosc"),
                          QStringLiteral("WHERE IdPolaczenia = :id AND Zasob = :zasob")},
                         {it->count, AConnectionId, it.key()});
    }
    transaction.Commit();
}

bool TdmDataBase::ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                                 bool AToWorkDesc, const QString& AAction, int AOrg,
                                 const QString& AToRelease) {
    const bool callersTransaction = m_main->InTransaction();
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            if (!callersTransaction)
                m_main->StartTransaction();
            // The clean-up's write of Baza is what puts concurrent reservations in line: when it
            // fails (another session is reserving), this try must not go on unserialised.
            if (!UsuwanieNieczynnych(false))
                throw EKvnError(QStringLiteral("Nie można usunąć nieczynnych sesji"));
            if (!ClashTest(AConnectionId, AResource)) {
                if (!callersTransaction)
                    m_main->Commit();
                continue;
            }
            if (AReleaseOld)
                Release(AConnectionId, AToRelease);
            Reserve(AUser, AConnectionId, AResource);
            if (AToWorkDesc)
                WorkDescription(AConnectionId, AUser, AAction, AResource, AOrg);
            if (!callersTransaction)
                m_main->Commit();
            return true;
        } catch (const std::exception&) {
            if (!callersTransaction) {
                try {
                    m_main->Rollback();
                } catch (const std::exception&) {
                    // The next try starts a new transaction anyway.
                }
            }
        }
    }
    return false;
}

bool TdmDataBase::ResourceAssign(int AUser, int AConnectionId, const QStringList& AResource, bool AReleaseOld,
                                 bool AToWorkDesc, const QString& AAction, int AOrg,
                                 const QString& AToRelease) {
    return ResourceAssign(AUser, AConnectionId, JoinSemicolon(AResource), AReleaseOld, AToWorkDesc, AAction,
                          AOrg, AToRelease);
}

void TdmDataBase::ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                                  const QString& AAction, int AOrg) {
    Release(AConnectionId, AResource);
    if (AToWorkDesc)
        WorkDescription(AConnectionId, AUser, AAction, QString(), AOrg);
}

void TdmDataBase::ResourceRelease(int AUser, int AConnectionId, const QStringList& AResource,
                                  bool AToWorkDesc, const QString& AAction, int AOrg) {
    ResourceRelease(AUser, AConnectionId, JoinSemicolon(AResource), AToWorkDesc, AAction, AOrg);
}

// --- Audit trail ---------------------------------------------------------------------------------

void TdmDataBase::ToTrace(int, int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
                          const QString& AKod, int AKlucz, int AOrg, const QString& AProg,
                          const QString& AInfo) {
    const QDateTime now = ServerTime();
    // The rows of one session keep distinct, increasing times even within one second.
    const QDateTime next = m_lastTraceTime.addMSecs(kTraceStepMs);
    const QDateTime time = m_lastTraceTime.isValid() && now < next ? next : now;
    m_lastTraceTime = time;
    TransactionScope transaction(*m_main);
    Exec(
        {QStringLiteral("INSERT INTO Slad ("),
         QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, CZAS, KLUCZ, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO)"),
         QStringLiteral("VALUES ("),
         QStringLiteral(
             "  :OSOBYKLUCZ, :OTWARCIEBAZY, :CZAS, :KLUCZ, :TYP, :KOD, :PROGRAMUID, :ZAKLADUKLUCZ, :INFO)")},
        {AUserKey, AConnectionTime, time, AKlucz, ATyp, AKod, AProg, AOrg, AInfo});
    transaction.Commit();
}

// --- SQL helpers ---------------------------------------------------------------------------------

std::unique_ptr<TKvnSqlQuery> TdmDataBase::NewQuery(bool ADokumenty) {
    return std::make_unique<TKvnSqlQuery>(ADokumenty ? m_dokumentyConnection : m_main);
}

std::optional<TKvnRecordField> TdmDataBase::QuickExecSQL(TKvnSqlQuery& query, const QStringList& sql,
                                                   const QVariantList& params, const QString& field) {
    query.Close();
    query.SQL = sql;
    query.Params = params;
    query.Prepare();
    const QString first = sql.isEmpty() ? QString() : sql.first().trimmed().left(6).toUpper();
    if (first != QLatin1String("SELECT")) {
        query.ExecSQL();
        return std::nullopt;
    }
    query.Open();
    if (field.isEmpty())
        return std::nullopt;
    return query.FindField(field);
}

std::optional<TKvnRecordField> TdmDataBase::QuickExecSQLToStrings(TKvnSqlQuery& query, const QStringList& sql,
                                                            const QStringList& values, const QString& field) {
    QVariantList params;
    for (const QString& value : values)
        params << value;
    return QuickExecSQL(query, sql, params, field);
}

bool TdmDataBase::IsRecord(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    QuickExecSQL(query, sql, params);
    return query.Active() && !query.Eof();
}

int TdmDataBase::FetchKey(const QString& procedure, bool ADokumenty) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(procedure.trimmed()).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawna nazwa procedury: %1").arg(procedure));
    TKvnSqlQuery documents(m_dokumentyConnection);
    TKvnSqlQuery& query = ADokumenty ? documents : *m_query;
    query.Close();
    query.SQL = {QStringLiteral("EXECUTE PROCEDURE ") + procedure.trimmed()};
    query.Params.clear();
    query.ExecSQL();
    return query.Fields(0).AsInteger();
}

void TdmDataBase::StartTransaction() {
    m_main->StartTransaction();
}

void TdmDataBase::RunReadOnly(const std::function<void()>& work) {
    m_main->StartReadOnlyTransaction();
    try {
        if (work)
            work();
    } catch (...) {
        m_main->Rollback();
        throw;
    }
    m_main->Commit();
}

void TdmDataBase::CommitTransaction() {
    m_main->Commit();
}

void TdmDataBase::RollbackTransaction() {
    m_main->Rollback();
}

bool TdmDataBase::RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                                 const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback) {
    t_transactionError.clear();
    const auto rollback = [&] {
        try {
            RollbackTransaction();
        } catch (const std::exception&) {
            // The unit's own error is the one to report.
        }
        if (WhenRollback)
            WhenRollback(Sender);
    };
    try {
        StartTransaction();
        if (WhenExecuting)
            WhenExecuting(Sender);
        if (t_transactionError.isEmpty())
            CommitTransaction();
    } catch (...) {
        rollback();
        if (!t_transactionError.isEmpty())
            throw EKvnError(t_transactionError);
        throw;
    }
    if (t_transactionError.isEmpty()) {
        if (WhenCommit)
            WhenCommit(Sender);
        return true;
    }
    rollback();
    if (t_transactionError.isEmpty())
        return false;
    throw EKvnError(t_transactionError);
}

QDateTime TdmDataBase::ServerTime() {
    if (!Connected())
        return KvnClock::Instance().Now();
    QuickExecSQL(*m_query, {QStringLiteral("SELECT czas FROM Czas_serwera")}, {});
    return m_query->FieldByName(QStringLiteral("czas")).AsDateTime();
}

void TdmDataBase::BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                                 const QString& skip) {
    const QString skipped = skip.toUpper();
    std::unique_ptr<TKvnSqlQuery> own;
    if (!query) {
        own = NewQuery(false);
        query = own.get();
    }
    QString names;
    QString values;
    QVariantList params;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const QVariant value = dataset.FieldData(i);
        const QString name = dataset.FieldName(i).toUpper();
        if (!dataset.IsDataField(i) || value.isNull())
            continue;
        if (!skipped.isEmpty() && skipped.contains(u';' + name + u';'))
            continue;
        AddText(names, QStringLiteral(", "), name);
        AddText(values, QStringLiteral(",  "), QStringLiteral(":P%1").arg(params.size() + 1));
        params << value;
    }
    QuickExecSQL(*query,
                 {QStringLiteral("INSERT INTO ") + table + u'(' + names + u')',
                  QStringLiteral("VALUES(") + values + u')'},
                 params);
}

void TdmDataBase::BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                                 TKvnSqlQuery* query, const QString& skip) {
    const QStringList keyNames = KeyNames(keys);
    const QString skipped = skip.toUpper();
    std::unique_ptr<TKvnSqlQuery> own;
    if (!query) {
        own = NewQuery(false);
        query = own.get();
    }
    QString assignments;
    QString conditions;
    QVariantList assignmentValues;
    QVariantList conditionValues;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const QString name = dataset.FieldName(i).toUpper();
        if (!dataset.IsDataField(i))
            continue;
        if (!skipped.isEmpty() && skipped.contains(u';' + name + u';'))
            continue;
        const QString parameter =
            QStringLiteral(":P%1").arg(assignmentValues.size() + conditionValues.size() + 1);
        if (keyNames.contains(name)) {
            AddText(conditions, QStringLiteral(" AND "), name + QStringLiteral(" = ") + parameter);
            conditionValues << dataset.FieldData(i);
        } else {
            AddText(assignments, QStringLiteral(",  "), name + QStringLiteral(" = ") + parameter);
            assignmentValues << dataset.FieldData(i);
        }
    }
    QuickExecSQL(*query,
                 {QStringLiteral("UPDATE ") + table, QStringLiteral("SET ") + assignments,
                  QStringLiteral("WHERE ") + conditions},
                 assignmentValues + conditionValues);
    if (query->RowsAffected() == 0)
        throw EKvnError(
            QStringLiteral("Nie zmieniono żadnego rekordu tabeli %1: rekord nie istnieje").arg(table));
}

QString TdmDataBase::AddBaseKind(const QString& text) {
    if (!m_baseKind) {
        const auto kind = Exec({QStringLiteral("SELECT rodzaj FROM Baza")});
        m_baseKind = kind->FieldByName(QStringLiteral("rodzaj")).AsInteger();
    }
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return QString::number((number ? value : 0) + *m_baseKind);
}

// --- System and yearly data ----------------------------------------------------------------------

QString TdmDataBase::GeneratedSections() const {
    const auto& hooks = TKvnDictionaryHooks::Current();
    return JoinSemicolon({hooks.SlownikiFinansowe ? hooks.SlownikiFinansowe() : QString(),
                          QStringLiteral("Lata"),
                          QStringLiteral("Oplaty_czynszu_razem_bez_dodatku;Oplaty_czynszu_razem")});
}

namespace {

QString NfzContractDictionaries(int year) {
    const auto& hooks = TKvnDictionaryHooks::Current();
    return hooks.SlownikiUmowNFZ ? hooks.SlownikiUmowNFZ(year) : QString();
}

// Positions the query on the current year's row; false when there is none.
bool LocateCurrentYear(TKvnSqlQuery& system) {
    for (system.First(); !system.Eof(); system.Next()) {
        if (system.FieldByName(QStringLiteral("BIEZACY")).AsString().trimmed() == QLatin1String("T"))
            return true;
    }
    return false;
}

const QStringList kSystemRows = {QStringLiteral("SELECT * FROM System "),
                                 QStringLiteral("ORDER BY Rok, Miesiac")};

} // namespace

void TdmDataBase::LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                                 int& AProcessedYear, int& AProcessedMonth) {
    const auto system = Exec(kSystemRows);
    const auto data = Exec({QStringLiteral("SELECT * FROM Systemu_dane")});
    const int startedYear = system->FieldByName(QStringLiteral("ROK")).AsInteger();
    if (!LocateCurrentYear(*system))
        throw EKvnError(kMissingSystemRow);
    m_processedYear = system->FieldByName(QStringLiteral("ROK")).AsInteger();
    m_processedMonth = system->FieldByName(QStringLiteral("MIESIAC")).AsInteger();
    const int year = m_processedYear;
    const QString group = QString::number(year);
    if (!m_baseParams)
        m_baseParams = AParams;

    TKvnParamList params(*m_baseParams);
    const QString yearParams = FromStorage(system->FieldByName(QStringLiteral("WYKAZYDANYCH")).AsString());
    params.ReadFromString(KeepSections(SelectStoredSections(params, yearParams, {}), kYearParams) +
                              NfzContractDictionaries(year),
                          aplmOverWrite, group);
    const QString storedParams = FromStorage(data->FieldValue(QStringLiteral("WYKAZYDANYCH")).toString());
    params.ReadFromString(
        CopyDefaultSections(DropSections(SelectStoredSections(params, storedParams, {}), kYearParams),
                            kEntityParams),
        aplmOverWrite);
    if (const auto& fill = TKvnDictionaryHooks::Current().WczytajSlownikFinansowy)
        fill(params, 0);

    QStringList years;
    const int lastYear = std::max(KvnClock::Instance().Now().date().year(), year) + 1;
    for (int y = startedYear; y <= lastYear; ++y)
        years << QString::number(y) + u'=' + QString::number(y);
    params.SetSection(QStringLiteral("Lata"), years, aplmClear);

    const TKvnParamList stored(storedParams);
    for (const QString& name :
         {QStringLiteral("GrupyFirm"), QStringLiteral("Czynsze_typ_lokalu_spoldzielnia"),
          QStringLiteral("CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia"), QStringLiteral("RodzajeZuzycia"),
          QStringLiteral("JM")}) {
        if (stored.IsSection(name))
            params.SetSection(name, SectionLines(stored, name), aplmClear);
    }
    const QString media = QStringLiteral("CZYNSZE_MEDIA");
    const QString mediaPlain = QStringLiteral("CZYNSZE_MEDIA_BEZ_DODATKU");
    if (stored.IsSection(media)) {
        params.SetSection(media, SectionLines(stored, media), aplmOverWrite);
        params.SetSection(mediaPlain, SectionLines(stored, mediaPlain), aplmOverWrite);
    }
    const QString other = QStringLiteral("Inne_oplaty_czynszu");
    const QString other1 = QStringLiteral("Inne_oplaty_czynszu1");
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem_bez_dodatku"),
                      SectionLines(params, other) + SectionLines(params, mediaPlain), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem_bez_dodatku1"),
                      SectionLines(params, other1) + SectionLines(params, mediaPlain), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem"),
                      SectionLines(params, other) + SectionLines(params, media), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem1"),
                      SectionLines(params, other1) + SectionLines(params, media), aplmClear);

    TKvnParamList variables(AVariables);
    const QString yearVariables = FromStorage(system->FieldByName(QStringLiteral("ZMIENNE")).AsString());
    variables.ReadFromString(KeepSections(yearVariables, kYearVariables), aplmOverWrite, group);
    variables.ReadFromString(
        CopyDefaultSections(KeepSections(yearVariables, kEntityVariables), kEntityVariables), aplmOverWrite);
    variables.ReadFromString(
        DropSections(FromStorage(data->FieldValue(QStringLiteral("ZMIENNE")).toString()), kYearVariables),
        aplmOverWrite);

    TKvnParamList formats(AFormats);
    formats.ReadFromString(FromStorage(data->FieldValue(QStringLiteral("FORMATY")).toString()),
                           aplmOverWrite);

    AParams = params.ParamText();
    AVariables = variables.ParamText();
    AFormats = formats.ParamText();
    AStartedYear = startedYear;
    AProcessedYear = m_processedYear;
    AProcessedMonth = m_processedMonth;
}

void TdmDataBase::SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats) {
    const auto system = Exec(kSystemRows);
    if (!LocateCurrentYear(*system))
        throw EKvnError(kMissingSystemRow);
    const int year = system->FieldByName(QStringLiteral("ROK")).AsInteger();

    const TKvnParamList base(m_baseParams.value_or(QString()));
    const QString selection =
        SelectStoredSections(base, DropDefaultSections(AParams, kEntityParams), kOverridable);
    const QString yearParams = ToStorage(KeepSections(TakeGroupSections(selection, year), kYearParams));
    const QString dataParams =
        ToStorage(DropSections(DropGroupSections(selection, year), GeneratedSections()));

    const QString variables = DropDefaultSections(AVariables, kEntityVariables);
    const QString yearVariables = ToStorage(KeepSections(TakeGroupSections(variables, year), kYearVariables) +
                                            KeepSections(variables, kEntityVariables));
    const QString dataVariables = ToStorage(
        DropSections(DropSections(DropGroupSections(variables, year), kYearVariables), kEntityVariables));
    const QString dataFormats = ToStorage(AFormats);

    TransactionScope transaction(*m_main);
    Exec({QStringLiteral("UPDATE System SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne"),
          QStringLiteral("WHERE ROK = :rok")},
         {yearParams, yearVariables, year});
    const auto data =
        Exec({QStringLiteral("UPDATE Systemu_dane"),
              QStringLiteral("SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne, FORMATY = :formaty")},
             {dataParams, dataVariables, dataFormats});
    if (data->RowsAffected() == 0)
        Exec({QStringLiteral("INSERT INTO Systemu_dane (KLUCZ, WYKAZYDANYCH, ZMIENNE, FORMATY)"),
              QStringLiteral("VALUES (1, :wykazydanych, :zmienne, :formaty)")},
             {dataParams, dataVariables, dataFormats});
    transaction.Commit();
}

void TdmDataBase::LoadYearData(int AYear, QString& AParams, QString& AVariables) {
    const auto system = Exec(kSystemRows);
    bool found = false;
    for (; !system->Eof(); system->Next()) {
        if (system->FieldByName(QStringLiteral("ROK")).AsInteger() == AYear) {
            found = true;
            break;
        }
    }
    if (!found) {
        // A year after the last one borrows the last one's data; an earlier one has none.
        if (system->IsEmpty())
            return;
        system->First();
        for (int i = 1; i < system->RecordCount(); ++i)
            system->Next();
        if (system->FieldByName(QStringLiteral("ROK")).AsInteger() >= AYear)
            return;
    }
    const QString group = QString::number(AYear);
    const QString rowParams = FromStorage(system->FieldByName(QStringLiteral("WYKAZYDANYCH")).AsString());
    TKvnParamList params;
    params.ReadFromString(KeepSections(rowParams, kYearParams) + NfzContractDictionaries(AYear),
                          aplmOverWrite, group);
    const TKvnParamList row(rowParams);
    const QString vat = QStringLiteral("PROCENTYVAT");
    if (row.IsSection(vat))
        params.SetSection(vat, SectionLines(row, vat), aplmClear);
    AParams = params.ParamText();

    TKvnParamList variables;
    variables.ReadFromString(
        KeepSections(FromStorage(system->FieldByName(QStringLiteral("ZMIENNE")).AsString()), kYearVariables),
        aplmOverWrite, group);
    AVariables = variables.ParamText();
}

void TdmDataBase::SaveYearData(int AYear, const QString& AParams, const QString& AVariables) {
    const TKvnParamList base(m_baseParams.value_or(QString()));
    const QString params = ToStorage(KeepSections(
        TakeGroupSections(SelectStoredSections(base, AParams, kYearOverridable), AYear), kYearParams));
    const QString variables = ToStorage(KeepSections(TakeGroupSections(AVariables, AYear), kYearVariables) +
                                        KeepSections(AVariables, kEntityVariables));
    const auto update =
        Exec({QStringLiteral("UPDATE System SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne"),
              QStringLiteral("WHERE ROK = :rok")},
             {params, variables, AYear});
    if (update->RowsAffected() == 0)
        throw EKvnError(QStringLiteral("Brak roku %1 w pliku SYSTEM").arg(AYear));
}

void TdmDataBase::ReloadSystemData() {
    TKvnProgram& program = Program();
    QString params = program.StartedParams();
    QString formats = program.StartedFormats();
    QString variables;
    int startedYear = 0;
    int year = 0;
    int month = 0;
    LoadSystemData(params, variables, formats, startedYear, year, month);
    program.Params.SetParamText(params);
    program.Variables.SetParamText(variables);
    program.Formats.SetParamText(formats);
    program.StartedYear = startedYear;
    program.SystemYear = year;
    program.SystemMonth = month;
    program.AddGroup(QString::number(year));
    program.DictionaryChange({}, {});
}

void TdmDataBase::ReloadSystemDataAndPodmiot() {
    ReloadSystemData();
    LoadPodmiotData();
    TKvnProgram& program = Program();
    program.LoadPodmiot(program.PodmiotFinansowy());
}

void TdmDataBase::LoadPodmiotData() {
    TKvnProgram& program = Program();
    const int entity = program.PodmiotFinansowy();
    if (entity < 1) {
        program.PodmiotYear = 0;
        program.PodmiotMonth = 0;
        program.PodmiotVariables.clear();
        program.PodmiotParams.clear();
        program.PodmiotYearData.clear();
        return;
    }
    const auto row =
        Exec({QStringLiteral("SELECT * FROM Podmioty_finansowe"), QStringLiteral("WHERE firma = :firma")},
             {entity});
    TPodmiotRecord record;
    record.Podmiot = entity;
    record.PodmiotYear = row->FieldByName(QStringLiteral("rok")).AsInteger();
    record.PodmiotMonth = row->FieldByName(QStringLiteral("miesiac")).AsInteger();
    record.PodmiotVariables = FromStorage(row->FieldByName(QStringLiteral("zmienne")).AsString());
    record.PodmiotParams = FromStorage(row->FieldByName(QStringLiteral("WykazyDanych")).AsString());
    record.PodmiotYearData = FromStorage(row->FieldByName(QStringLiteral("roczne")).AsString());
    program.PodmiotYear = record.PodmiotYear;
    program.PodmiotMonth = record.PodmiotMonth;
    program.PodmiotVariables = record.PodmiotVariables;
    program.PodmiotParams = record.PodmiotParams;
    program.PodmiotYearData = record.PodmiotYearData;
    program.StorePodmiotRecord(record);
}

int TdmDataBase::MaxSystemYear() {
    return Exec({QStringLiteral("SELECT MAX(rok) FROM System")})->Fields(0).AsInteger();
}

void TdmDataBase::OpenNextYear(int year) {
    if (year != MaxSystemYear())
        return;
    Exec({QStringLiteral("INSERT INTO System("), QStringLiteral("  ROK, MIESIAC, BIEZACY, ZMIENNE,"),
          QStringLiteral("  WYKAZYDANYCH, FORMATY, LOGO, TYPLOGO)"), QStringLiteral("SELECT"),
          QStringLiteral("  ROK+1, 1, 'N', ZMIENNE,"),
          QStringLiteral("  WYKAZYDANYCH, FORMATY, LOGO, TYPLOGO"), QStringLiteral("FROM System"),
          QStringLiteral("WHERE rok = :rok")},
         {year});
}

void TdmDataBase::SwitchCurrentYear() {
    // One unit of work: a failure half way must not leave the system without a current year.
    TransactionScope transaction(*m_main);
    const auto current = Exec({QStringLiteral("SELECT rok FROM System WHERE Biezacy = 'T' ")});
    if (current->Eof())
        throw EKvnError(kMissingSystemRow);
    const int year = current->FieldByName(QStringLiteral("rok")).AsInteger();
    OpenNextYear(year);
    Exec({QStringLiteral("UPDATE system"), QStringLiteral("SET Biezacy = 'N' "),
          QStringLiteral("WHERE rok = :rok")},
         {year});
    Exec({QStringLiteral("UPDATE system"), QStringLiteral("SET Biezacy = 'T', miesiac = 1 "),
          QStringLiteral("WHERE rok = :rok")},
         {year + 1});
    transaction.Commit();
}

bool TdmDataBase::IsPeriodOpen(int month, int year, const QString& periodName, int entity) {
    TKvnProgram& program = Program();
    const int processedMonth = program.ReadProcessedMonth(periodName, entity);
    const int processedYear = program.ReadProcessedYear(periodName, entity);
    if (year == processedYear - 1 && month == 13)
        return true;
    if (year == processedYear && (month == 0 || month >= processedMonth))
        return true;
    return year > processedYear;
}

// --- Transaction error text ----------------------------------------------------------------------

QString TransactionErrorText() {
    return t_transactionError;
}

void SetTransactionErrorText(const QString& text) {
    t_transactionError = text;
}

void AddTransactionError(const QString& error) {
    AddText(t_transactionError, QStringLiteral("\n\r"), error);
}

// --- Unit-level routines -------------------------------------------------------------------------

bool LoginDataBase(const QString& ADataBase, QString& AUsr, const QString& APas, const QString& ATyp,
                   const QString& AComp, const QString& AProg, double AProgVer, double ADataBaseVer,
                   int& AConnectionID, int& AUserKey, QDateTime& AConnectionTime, QString& ANazwisko,
                   QString& AImie, QString& AGrupa, QString& APrawa, bool& ADokumenty,
                   double& AWersjaDokumentow, QString& err, bool DoRaise) {
    return GlobalModule().LoginDataBase(ADataBase, AUsr, APas, ATyp, AComp, AProg, AProgVer, ADataBaseVer,
                                        AConnectionID, AUserKey, AConnectionTime, ANazwisko, AImie, AGrupa,
                                        APrawa, ADokumenty, AWersjaDokumentow, err, DoRaise);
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

std::optional<TKvnRecordField> QuickExecSQL(KvnQuery& query, const QStringList& sql, const QVariantList& params,
                                      const QString& field) {
    return GlobalModule().QuickExecSQL(SessionQuery(query), sql, params, field);
}

std::optional<TKvnRecordField> QuickExecSQLToStrings(KvnQuery& query, const QStringList& sql,
                                               const QStringList& values, const QString& field) {
    return GlobalModule().QuickExecSQLToStrings(SessionQuery(query), sql, values, field);
}

namespace {

TKvnProgram& CurrentProgram() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak obiektu programu"));
    return *program;
}

} // namespace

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
    if (program.UserId.toUpper() == kSysdba || (skipWhenEntity && program.PodmiotFinansowy() > 0))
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
    if (field.IsNull())
        return QStringLiteral("NULL");
    const auto quoted = [](const QString& text) {
        return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' ");
    };
    switch (field.Kind()) {
    case TKvnFieldKind::String:
    case TKvnFieldKind::Memo:
    case TKvnFieldKind::Blob:
        return quoted(field.AsString());
    case TKvnFieldKind::Integer:
    case TKvnFieldKind::LargeInt:
        return QString::number(field.AsLargeInt());
    case TKvnFieldKind::Float:
        return FloatToPointText(field.AsFloat());
    case TKvnFieldKind::DateTime: {
        // Inside SQL text the server reads the part after the third colon as a fraction of a
        // second, so the milliseconds go with their leading zeros.
        const QDateTime value = field.AsDateTime();
        QString text = DateTimeToSQL(value);
        text.truncate(text.lastIndexOf(u':') + 1);
        return quoted(text + QStringLiteral("%1").arg(value.time().msec(), 3, 10, QChar(u'0')));
    }
    case TKvnFieldKind::Date:
        return quoted(DateToSQL(field.AsDateTime().date()));
    default:
        return {};
    }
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

} // namespace

namespace {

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

// --- Users of the database server -------------------------------------------------------------

namespace {

// The older servers compared only the first 8 characters of a password, so the policy looks
// at no more of them and says so.
constexpr int kExaminedPasswordCharacters = 8;

TdmFirebird ServerUsers(TdmDataBase& session) {
    TdmFirebird users(session);
    users.Inicjowanie(session.DataBase(), session.User(), {});
    return users;
}

} // namespace

void TdmDataBase::CheckPasswordPolicy(const QString& haslo) const {
    const QString password = haslo.trimmed();
    if (password.isEmpty())
        throw EKvnError(QStringLiteral("Brak hasła"));
    const QString note = QStringLiteral("\n\r(na pierwszych 8 znakach)");
    const QString examined = password.left(kExaminedPasswordCharacters);
    const TKvnParamList& variables = Program().Variables;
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

bool TdmDataBase::IsUser(const QString& nazwa) {
    return ServerUsers(*this).IstniejeUzytkownik(nazwa);
}

void TdmDataBase::NewUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                          const QString& DrugieImie, const QString& Nazwisko) {
    CheckPasswordPolicy(haslo);
    ServerUsers(*this).DodajUzytkownika(Nazwa, haslo.trimmed(), Imie, DrugieImie, Nazwisko);
}

void TdmDataBase::ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                             const QString& DrugieImie, const QString& Nazwisko) {
    CheckPasswordPolicy(haslo);
    ServerUsers(*this).ModyfikujUzytkownika(Nazwa, haslo.trimmed(), Imie, DrugieImie, Nazwisko);
    // The session reopens its connections with the password it keeps, so a user who changed
    // their own one must not be locked out by the old one.
    if (!m_trusted && Nazwa.trimmed().compare(m_user, Qt::CaseInsensitive) == 0) {
        m_password = haslo.trimmed();
        m_connectOptions.password = DataBasePassword(m_user, m_password);
    }
}

void TdmDataBase::DeleteUser(const QString& Nazwa) {
    ServerUsers(*this).UsunUzytkownika(Nazwa);
}

bool TdmDataBase::CorrectPassword(const QString& usr, const QString& haslo) {
    return ServerUsers(*this).PoprawneHaslo(usr, haslo.trimmed());
}
