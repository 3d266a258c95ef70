#pragma once

#include <QString>
#include <optional>

struct TKvnSessionState;
class TKvnSqlHelpers;
class TKvnProgram;

// The system parameters, variables and formats and the yearly data: read from the yearly rows
// of System and the one row of Systemu_dane on top of the program's built-in texts, divided
// between them again when saved, and loaded into the application object.
class TKvnSystemData {
public:
    TKvnSystemData(TKvnSessionState& state, TKvnSqlHelpers& sql);

    // The first parameter text handed in is kept as the built-in base of every later load.
    void LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                        int& AProcessedYear, int& AProcessedMonth);
    void SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats);
    void LoadYearData(int AYear, QString& AParams, QString& AVariables);
    void SaveYearData(int AYear, const QString& AParams, const QString& AVariables);
    // Loads the system data into the application object. The financial dictionaries of the
    // dictionary hooks are read from their tables at their first use, not at every load: most
    // windows of a program never show one.
    void ReloadSystemData();
    void ReloadSystemDataAndPodmiot();
    void LoadPodmiotData();

    // The application object; EKvnError "Brak obiektu programu" when there is none.
    static TKvnProgram& Program();

private:
    QString GeneratedSections() const;
    // LoadSystemData, with the financial dictionaries read now or left to the caller.
    void Load(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
              int& AProcessedYear, int& AProcessedMonth, bool dictionaries);

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
    std::optional<QString> m_baseParams;
};
