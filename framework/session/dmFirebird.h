#pragma once

#include <QString>

class TdmDataBase;

// How the database server is reached, read from the database address.
enum class TIBProtocol { TCP, SPX, NamedPipe, Local };

// The users of the Firebird server itself: every program user is also a server user whose
// password the server checks at login. Lives for one call of the session module.
//
// Administration runs as SQL on the session's own attachment, so it works only for a session
// of SYSDBA or of a user holding the administrator role, and no administrator password is ever
// kept or read anywhere. A user changes their own password with ALTER CURRENT USER, which the
// server allows to everyone. A new user is granted the user role of the database, which is
// what lets him work at all.
class TdmFirebird {
public:
    explicit TdmFirebird(TdmDataBase& session);

    // Reads the server, protocol and file path from the address. The administration runs as
    // AUser on the session's attachment; no password is kept.
    void Inicjowanie(const QString& AServerName, const QString& AUser, const QString& APassword);

    // Whether the server has the user, letter case aside; false for a local database.
    bool IstniejeUzytkownik(const QString& nazwa);
    void DodajUzytkownika(const QString& Nazwa, const QString& haslo, const QString& Imie,
                          const QString& DrugieImie, const QString& Nazwisko);
    void ModyfikujUzytkownika(const QString& Nazwa, const QString& haslo, const QString& Imie,
                              const QString& DrugieImie, const QString& Nazwisko);
    void UsunUzytkownika(const QString& Nazwa);
    // Gives the user the administrator role of the database (and the right to hand on both
    // roles), or takes it back. A local file keeps grants too, so this works there as well.
    void UstawAdministratora(const QString& Nazwa, bool administrator);
    // Whether a test connection with that user and password succeeds; never raises, false for a
    // local database (the embedded engine checks no password).
    bool PoprawneHaslo(const QString& usr, const QString& haslo);

    const QString& IBServerName() const { return m_ibServerName; }
    TIBProtocol IBProtocol() const { return m_ibProtocol; }
    const QString& IBAdresPliku() const { return m_ibAdresPliku; }
    const QString& Uzytkownik() const { return m_uzytkownik; }
    const QString& ServerName() const { return m_serverName; }
    bool IsLocal() const { return m_ibProtocol == TIBProtocol::Local; }

    // The name as the server keeps it (upper case); EKvnError for anything but ASCII letters,
    // digits and underscores, since the name has to be written into the statement.
    static QString ServerUserName(const QString& nazwa);

private:
    void RequireConnection() const;
    void RequireServer() const;
    void CreateOrAlter(bool create, const QString& Nazwa, const QString& haslo, const QString& Imie,
                       const QString& DrugieImie, const QString& Nazwisko);
    QString CurrentUser();
    void Execute(const QString& sql, bool dokumenty = false);
    void InEveryDatabase(const QString& sql);

    TdmDataBase& m_session;
    QString m_ibServerName;
    TIBProtocol m_ibProtocol = TIBProtocol::Local;
    QString m_ibAdresPliku;
    QString m_uzytkownik;
    QString m_serverName;
};
