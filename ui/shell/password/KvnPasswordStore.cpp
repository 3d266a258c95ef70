#include "ui/shell/password/KvnPasswordStore.h"

#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/firebird/FbConnection.h"
#include "platform/os/KvnClock.h"

void TKvnPasswordStore::ChangeServerUser(const QString& userId, const QString& newPassword) {
    auto query = m_dataBase.NewQuery();
    m_dataBase.QuickExecSQL(*query,
                            {QStringLiteral("SELECT IMIE, DRUGIEIMIE, NAZWISKO FROM Osoby"),
                             QStringLiteral("WHERE klucz = :klucz")},
                            {m_userKey});
    if (query->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych zalogowanej osoby"));
    if (FbConnection::IsLocalAddress(m_dataBase.DataBase()))
        return;
    m_dataBase.ModifyUser(userId, newPassword, query->FieldByName(QStringLiteral("IMIE")).AsString(),
                          query->FieldByName(QStringLiteral("DRUGIEIMIE")).AsString(),
                          query->FieldByName(QStringLiteral("NAZWISKO")).AsString());
}

void TKvnPasswordStore::NoteChange(const QString& newPassword, bool record) {
    auto query = m_dataBase.NewQuery();
    const QDateTime now = KvnClock::Instance().Now();
    if (record)
        m_dataBase.QuickExecSQL(*query,
                                {QStringLiteral("UPDATE Osoby SET haslo = :haslo, OstatniaZmHasla = :teraz"),
                                 QStringLiteral("WHERE klucz = :klucz")},
                                {KvnPasswordHash::Hash(newPassword), now, m_userKey});
    else
        m_dataBase.QuickExecSQL(*query,
                                {QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :teraz"),
                                 QStringLiteral("WHERE klucz = :klucz")},
                                {now, m_userKey});
}

void TKvnPasswordStore::Record(const QString& password) {
    if (password.isEmpty())
        return;
    auto query = m_dataBase.NewQuery();
    m_dataBase.QuickExecSQL(*query, {QStringLiteral("UPDATE Osoby SET haslo = :haslo WHERE klucz = :klucz")},
                            {KvnPasswordHash::Hash(password), m_userKey});
}
