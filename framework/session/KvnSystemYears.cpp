#include "framework/session/KvnSystemYears.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/KvnTransactionScope.h"
#include "platform/core/KvnError.h"

namespace {

// How long a write of the shared system rows waits out another workstation's.
constexpr int kSharedRowWaitMs = 5000;

} // namespace

TKvnSystemYears::TKvnSystemYears(TKvnSqlConnection& main, TKvnSqlHelpers& sql) : m_main(main), m_sql(sql) {}

int TKvnSystemYears::MaxSystemYear() {
    return m_sql.Exec({QStringLiteral("SELECT MAX(rok) FROM System")})->Fields(0).AsInteger();
}

void TKvnSystemYears::OpenNextYear(int year) {
    if (year != MaxSystemYear())
        return;
    m_sql.Exec({QStringLiteral("INSERT INTO System("), QStringLiteral("  ROK, MIESIAC, BIEZACY, ZMIENNE,"),
                QStringLiteral("  WYKAZYDANYCH, FORMATY, LOGO, TYPLOGO)"), QStringLiteral("SELECT"),
                QStringLiteral("  ROK+1, 1, 'N', ZMIENNE,"),
                QStringLiteral("  WYKAZYDANYCH, FORMATY, LOGO, TYPLOGO"), QStringLiteral("FROM System"),
                QStringLiteral("WHERE rok = :rok")},
               {year});
}

void TKvnSystemYears::SwitchCurrentYear() {
    // One unit of work: a failure half way must not leave the system without a current year.
    TKvnTransactionScope transaction(m_main);
    const auto current = m_sql.Exec({QStringLiteral("SELECT rok FROM System WHERE Biezacy = 'T' ")});
    if (current->Eof())
        throw EKvnError(QStringLiteral("Błędne dane w pliku SYSTEM"));
    const int year = current->FieldByName(QStringLiteral("rok")).AsInteger();
    OpenNextYear(year);
    // Another workstation saving a year's data this moment writes the same rows: it is waited
    // out rather than the switch failing.
    TKvnBackOff::RetryWhileHeld(kSharedRowWaitMs, [&] {
        m_sql.Exec({QStringLiteral("UPDATE system"), QStringLiteral("SET Biezacy = 'N' "),
                    QStringLiteral("WHERE rok = :rok")},
                   {year});
    });
    TKvnBackOff::RetryWhileHeld(kSharedRowWaitMs, [&] {
        m_sql.Exec({QStringLiteral("UPDATE system"), QStringLiteral("SET Biezacy = 'T', miesiac = 1 "),
                    QStringLiteral("WHERE rok = :rok")},
                   {year + 1});
    });
    transaction.Commit();
}

bool TKvnSystemYears::IsPeriodOpen(int month, int year, const QString& periodName, int entity) {
    TKvnProgram& program = TKvnSystemData::Program();
    const int processedMonth = program.ReadProcessedMonth(periodName, entity);
    const int processedYear = program.ReadProcessedYear(periodName, entity);
    if (year == processedYear - 1 && month == 13)
        return true;
    if (year == processedYear && (month == 0 || month >= processedMonth))
        return true;
    return year > processedYear;
}
