#include "framework/session/KvnStoredSecrets.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFuncPolish.h"

namespace {

QString Plain(const QString& value) {
    return value;
}

// Each secret with the reading its callers make of a value stored plain, so that the sealed form
// opens to the very secret they took from it.
struct Secret {
    const char* section;
    const char* key;
    QString (*read)(const QString&);
};

const Secret kSecrets[] = {
    {"Powiadomienia", "PowMailHaslo", &KvnSekrety::OdczytajZapisane},
    {"Powiadomienia", "PowSMSHaslo", &KvnSekrety::OdczytajZapisane},
    {"Powiadomienia", "PowSMSCertHaslo", &KvnSekrety::Odczytaj},
    {"ZnanyLekarz", "ZN_Secret", &Plain},
    {"ZUS", "ZUS_Haslo", &Plain},
    {"Telemedycyna", "Haslo", &KvnSekrety::OdczytajZapisane},
};

bool IsPlain(const QString& stored) {
    const QString trimmed = stored.trimmed();
    return !trimmed.isEmpty() && !KvnSekrety::Zabezpieczone(trimmed);
}

} // namespace

TKvnStoredSecrets::TKvnStoredSecrets(TKvnSessionState& state, TKvnSqlHelpers& sql)
    : m_state(state), m_sql(sql) {}

QString TKvnStoredSecrets::SealedVariables(const QString& text) {
    TKvnParamList variables(text);
    bool changed = false;
    for (const Secret& s : kSecrets) {
        const QString section = QString::fromLatin1(s.section);
        const QString key = QString::fromLatin1(s.key);
        const QString stored = variables.ReadAsString(section, key);
        if (!IsPlain(stored))
            continue;
        variables.WriteAsString(section, key, KvnSekrety::Zabezpiecz(s.read(stored)));
        changed = true;
    }
    return changed ? variables.ParamText() : text;
}

QString TKvnStoredSecrets::SealedKey(const QString& stored) {
    return IsPlain(stored) ? KvnSekrety::Zabezpiecz(KvnSekrety::OdczytajZapisane(stored)) : stored;
}

int TKvnStoredSecrets::SealPlain() {
    if (!KvnSekrety::JestKluczInstalacji() || Pass(false) == 0)
        return 0;
    TKvnTransactionScope transaction(*m_state.main);
    const int written = Pass(true);
    transaction.Commit();
    return written;
}

int TKvnStoredSecrets::Pass(bool write) {
    // Read again under a lock before the write, so that a change another workstation saved
    // meanwhile is sealed, not overwritten.
    const QString lock = write ? QStringLiteral(" WITH LOCK") : QString();
    int plain = 0;
    const auto data =
        m_sql.Exec({QStringLiteral("SELECT KLUCZ, ZMIENNE, SMS_CERT_WLASNY FROM Systemu_dane") + lock});
    for (; !data->Eof(); data->Next()) {
        const TKvnRecordField variablesField = data->FieldByName(QStringLiteral("ZMIENNE"));
        const TKvnRecordField keyField = data->FieldByName(QStringLiteral("SMS_CERT_WLASNY"));
        const QString variables = TranslatePolish(variablesField.AsString(), false);
        const QString sealedVariables = SealedVariables(variables);
        const QString sealedKey = SealedKey(keyField.AsString());
        const bool variablesChange = sealedVariables != variables;
        const bool keyChanges = sealedKey != keyField.AsString();
        if (!variablesChange && !keyChanges)
            continue;
        ++plain;
        if (write)
            m_sql.Exec(
                {QStringLiteral("UPDATE Systemu_dane SET ZMIENNE = :zmienne, SMS_CERT_WLASNY = :klucz"),
                 QStringLiteral("WHERE KLUCZ = :kl")},
                {variablesChange ? QVariant(TranslatePolish(sealedVariables, true)) : variablesField.Value(),
                 keyChanges ? QVariant(sealedKey) : keyField.Value(),
                 data->FieldByName(QStringLiteral("KLUCZ")).Value()});
    }
    const auto entities =
        m_sql.Exec({QStringLiteral("SELECT FIRMA, ZMIENNE FROM Podmioty_finansowe") + lock});
    for (; !entities->Eof(); entities->Next()) {
        const QString variables =
            TranslatePolish(entities->FieldByName(QStringLiteral("ZMIENNE")).AsString(), false);
        const QString sealed = SealedVariables(variables);
        if (sealed == variables)
            continue;
        ++plain;
        if (write)
            m_sql.Exec(
                {QStringLiteral("UPDATE Podmioty_finansowe SET ZMIENNE = :zmienne"),
                 QStringLiteral("WHERE FIRMA = :firma")},
                {TranslatePolish(sealed, true), entities->FieldByName(QStringLiteral("FIRMA")).Value()});
    }
    return plain;
}
