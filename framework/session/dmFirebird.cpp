#include "framework/session/dmFirebird.h"

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbGrantRule.h"

#include <QRegularExpression>

namespace {

// Identifiers of Firebird 3 hold at most 31 bytes.
constexpr qsizetype kMaxUserName = 31;

QString StringLiteral(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Names go to the server as 8-bit text of the workstation's code page with nothing but ASCII
// letters and digits, as the older servers kept them.
QString ServerPersonName(const QString& name) {
    return NormalizeLoginText(FromAnsi(ToAnsi(name)), true);
}

bool IsDriveLetter(const QString& text) {
    return text.size() == 1 && text.at(0).isLetter();
}

} // namespace

TdmFirebird::TdmFirebird(TdmDataBase& session) : m_session(session) {}

void TdmFirebird::Inicjowanie(const QString& AServerName, const QString& AUser, const QString& APassword) {
    Q_UNUSED(APassword);
    m_serverName = AServerName;
    m_uzytkownik = AUser;
    m_ibServerName.clear();
    m_ibProtocol = TIBProtocol::Local;
    m_ibAdresPliku = AServerName;

    const QString& a = AServerName;
    // A path of this system's own file tree is a file the embedded engine opens, whatever
    // characters its name holds.
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('.')))
        return;
    if (const qsizetype at = a.indexOf(QLatin1Char('@')); at >= 0) {
        m_ibServerName = a.left(at);
        m_ibProtocol = TIBProtocol::SPX;
        m_ibAdresPliku = a.mid(at + 1);
        return;
    }
    if (a.startsWith(QLatin1String("\\\\"))) {
        const QString rest = a.mid(2);
        const qsizetype backslash = rest.indexOf(QLatin1Char('\\'));
        if (backslash >= 1) {
            m_ibServerName = rest.left(backslash);
            m_ibProtocol = TIBProtocol::NamedPipe;
            m_ibAdresPliku = rest.mid(backslash + 1);
        }
        return;
    }
    if (const qsizetype slash = a.indexOf(QLatin1String(":/")); slash >= 0) {
        m_ibServerName = a.left(slash);
        m_ibProtocol = TIBProtocol::TCP;
        m_ibAdresPliku = a.mid(slash + 1);
        return;
    }
    const qsizetype colon = a.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return;
    const QString server = a.left(colon);
    const QString rest = a.mid(colon + 1);
    // Only a drive letter before the colon makes a local path; a longer name is a server and
    // the rest an alias or a relative path there, as the connection itself reads it.
    if (!rest.contains(QLatin1Char(':')) && IsDriveLetter(server))
        return;
    m_ibServerName = server;
    m_ibProtocol = TIBProtocol::TCP;
    m_ibAdresPliku = rest;
}

QString TdmFirebird::ServerUserName(const QString& nazwa) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_]+$"));
    const QString name = nazwa.trimmed();
    if (name.size() > kMaxUserName || !allowed.match(name).hasMatch())
        throw EKvnError(
            QStringLiteral("Niepoprawna nazwa użytkownika serwera \"%1\": dozwolone są tylko litery "
                           "łacińskie bez polskich znaków, cyfry i podkreślenie, najwyżej %2 znaki")
                .arg(name)
                .arg(kMaxUserName));
    return name.toUpper();
}

void TdmFirebird::RequireConnection() const {
    if (!m_session.Connected())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
}

void TdmFirebird::RequireServer() const {
    if (IsLocal())
        throw EKvnError(QStringLiteral("Baza danych otwierana z pliku na tym komputerze nie ma użytkowników "
                                       "serwera: zakładanie, zmiana i usuwanie użytkowników wymaga bazy na "
                                       "serwerze Firebird"));
    if (!m_session.Connected())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
}

void TdmFirebird::Execute(const QString& sql, bool dokumenty) {
    auto query = m_session.NewQuery(dokumenty);
    m_session.QuickExecSQL(*query, {sql}, {});
}

// Roles are kept by each database, so the documents database gets the grant too: through the
// session when it has it open (the administration program does not), else on an attachment of
// its own to the address the logins use.
void TdmFirebird::InEveryDatabase(const QString& sql) {
    Execute(sql);
    if (m_session.Dokumenty()) {
        Execute(sql, true);
        return;
    }
    auto query = m_session.NewQuery();
    const auto zmienne = m_session.QuickExecSQL(*query, {QStringLiteral("SELECT zmienne FROM Systemu_dane")},
                                                {}, QStringLiteral("zmienne"));
    const QString address = TKvnParamList(TranslatePolish(zmienne ? zmienne->AsString() : QString(), false))
                                .ReadAsString(QStringLiteral("Firma"), QStringLiteral("BazaDokumentow"))
                                .trimmed();
    if (address.isEmpty())
        return;
    try {
        FbConnection documents;
        FbConnectOptions options;
        options.database = address;
        if (!m_session.Trusted()) {
            options.user = m_session.SessionLogin();
            options.password = DataBasePassword(options.user, m_session.Password());
        }
        documents.Open(options);
        documents.ExecuteImmediate(sql);
    } catch (const std::exception& e) {
        throw EKvnError(QStringLiteral("Nie udało się nadać roli w bazie dokumentów %1: %2")
                            .arg(address, QString::fromUtf8(e.what())));
    }
}

QString TdmFirebird::CurrentUser() {
    auto query = m_session.NewQuery();
    const auto user = m_session.QuickExecSQL(
        *query, {QStringLiteral("SELECT CURRENT_USER AS KTO FROM RDB$DATABASE")}, {}, QStringLiteral("KTO"));
    return user ? user->AsString().trimmed() : QString();
}

bool TdmFirebird::IstniejeUzytkownik(const QString& nazwa) {
    if (IsLocal())
        return false;
    RequireServer();
    auto query = m_session.NewQuery();
    return m_session.IsRecord(*query,
                              {QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS"),
                               QStringLiteral("WHERE UPPER(SEC$USER_NAME) = :nazwa")},
                              {nazwa.trimmed().toUpper()});
}

void TdmFirebird::DodajUzytkownika(const QString& Nazwa, const QString& haslo, const QString& Imie,
                                   const QString& DrugieImie, const QString& Nazwisko) {
    CreateOrAlter(true, Nazwa, haslo, Imie, DrugieImie, Nazwisko);
}

void TdmFirebird::ModyfikujUzytkownika(const QString& Nazwa, const QString& haslo, const QString& Imie,
                                       const QString& DrugieImie, const QString& Nazwisko) {
    CreateOrAlter(false, Nazwa, haslo, Imie, DrugieImie, Nazwisko);
}

// User statements take no parameters: the name is checked and quoted as an identifier, the
// texts are written as literals with their quotes doubled.
void TdmFirebird::CreateOrAlter(bool create, const QString& Nazwa, const QString& haslo, const QString& Imie,
                                const QString& DrugieImie, const QString& Nazwisko) {
    RequireServer();
    const QString name = ServerUserName(Nazwa);
    const QString attributes =
        QStringLiteral("PASSWORD %1 FIRSTNAME %2 MIDDLENAME %3 LASTNAME %4")
            .arg(StringLiteral(DataBasePassword(name, haslo)), StringLiteral(ServerPersonName(Imie)),
                 StringLiteral(ServerPersonName(DrugieImie)), StringLiteral(ServerPersonName(Nazwisko)));
    if (create) {
        Execute(QStringLiteral("CREATE USER \"%1\" %2").arg(name, attributes));
        InEveryDatabase(QStringLiteral("GRANT %1 TO \"%2\"").arg(FbGrantRule::UserRole, name));
        return;
    }
    // Everyone may change their own password; other users only an administrator.
    if (CurrentUser().compare(name, Qt::CaseInsensitive) == 0)
        Execute(QStringLiteral("ALTER CURRENT USER SET %1").arg(attributes));
    else
        Execute(QStringLiteral("ALTER USER \"%1\" SET %2").arg(name, attributes));
}

void TdmFirebird::UstawAdministratora(const QString& Nazwa, bool administrator) {
    RequireConnection();
    const QString name = ServerUserName(Nazwa);
    // An administrator also makes users, so he may hand both roles on.
    const QString grants[] = {
        QStringLiteral("GRANT %1 TO \"%2\" WITH ADMIN OPTION").arg(FbGrantRule::AdminRole, name),
        QStringLiteral("GRANT %1 TO \"%2\" WITH ADMIN OPTION").arg(FbGrantRule::UserRole, name)};
    const QString revokes[] = {
        QStringLiteral("REVOKE %1 FROM \"%2\"").arg(FbGrantRule::AdminRole, name),
        QStringLiteral("REVOKE ADMIN OPTION FOR %1 FROM \"%2\"").arg(FbGrantRule::UserRole, name)};
    for (const QString& sql : administrator ? grants : revokes)
        InEveryDatabase(sql);
}

void TdmFirebird::UsunUzytkownika(const QString& Nazwa) {
    RequireServer();
    Execute(QStringLiteral("DROP USER \"%1\"").arg(ServerUserName(Nazwa)));
}

bool TdmFirebird::PoprawneHaslo(const QString& usr, const QString& haslo) {
    if (IsLocal())
        return false;
    FbConnection test;
    FbConnectOptions options;
    options.database = m_serverName;
    options.user = usr.trimmed();
    options.password = DataBasePassword(options.user, haslo);
    bool accepted = false;
    try {
        test.Open(options);
        accepted = true;
    } catch (const std::exception&) {
        // A refused login is an answer, not an error.
    }
    test.Close();
    return accepted;
}
