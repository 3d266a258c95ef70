#include "orders/record/dKorzenieUID.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnField.h"
#include "platform/firebird/FbError.h"

QString TdmKorzenieUID::KorzenDICOM(TdmDataBase& db) {
    const auto query = db.NewQuery();
    for (int proba = 0;; ++proba) {
        const auto stored = db.QuickExecSQL(
            *query, {QStringLiteral("SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'")}, {},
            QStringLiteral("KORZEN"));
        if (stored && !stored->AsString().trimmed().isEmpty())
            return stored->AsString().trimmed();
        try {
            // Made by the server, only where none is stored: a workstation that made one first
            // keeps its root, and no user writes the table.
            const auto insert = db.NewQuery();
            insert->SQL = {QStringLiteral("EXECUTE PROCEDURE UTWORZ_KORZEN_UID('DICOM')")};
            insert->ExecSQL();
        } catch (const FbError& error) {
            // Another workstation is storing its root this moment: it is read on the next round.
            if ((!error.IsUniqueViolation() && !error.IsLockConflict()) || proba >= 2)
                throw;
        }
    }
}
