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
    Write(record ? QVariant(KvnPasswordHash::Hash(newPassword)) : QVariant(QMetaType(QMetaType::QString)),
          KvnClock::Instance().Now());
}

void TKvnPasswordStore::Record(const QString& password) {
    if (password.isEmpty())
        return;
    Write(KvnPasswordHash::Hash(password), QVariant(QMetaType(QMetaType::QDateTime)));
}

void TKvnPasswordStore::NoteFirstLogin(const QDateTime& now) {
    Write(QVariant(QMetaType(QMetaType::QString)), now);
}

// The password columns of Osoby are written by the server's procedure alone, which lets a user
// write his own row only; a null leaves a column as it is.
void TKvnPasswordStore::Write(const QVariant& hash, const QVariant& changed) {
    auto query = m_dataBase.NewQuery();
    m_dataBase.QuickExecSQL(*query,
                            {QStringLiteral("EXECUTE PROCEDURE ZAPIS_HASLA_OSOBY(:klucz, :haslo, :zmiana)")},
                            {m_userKey, hash, changed});
}
