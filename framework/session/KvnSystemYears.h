#pragma once

#include <QString>

class TKvnSqlConnection;
class TKvnSqlHelpers;

// The years of table System: the last one, the opening of the next, the switch of the current
// year, and whether a period is still open for changes.
class TKvnSystemYears {
public:
    TKvnSystemYears(TKvnSqlConnection& main, TKvnSqlHelpers& sql);

    int MaxSystemYear();
    // Copies the year's row into the next year, only when the year is the last one.
    void OpenNextYear(int year);
    void SwitchCurrentYear();
    bool IsPeriodOpen(int month, int year, const QString& periodName, int entity);

private:
    TKvnSqlConnection& m_main;
    TKvnSqlHelpers& m_sql;
};
