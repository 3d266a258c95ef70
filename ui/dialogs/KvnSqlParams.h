#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QStringList>

class KvnDataSet;
class KvnDataSource;
class TKvnDBGrid;

// The values of the parameters of an SQL condition: one row per parameter, in the order they
// appear in the condition; the person types only the values and cannot add rows.
class TdlgSqlParams : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgSqlParams(QWidget* parent = nullptr);
    ~TdlgSqlParams() override;

    KvnDataSet* SqlParams() const { return m_sqlParams; }
    TKvnDBGrid* Grid() const { return m_grid; }

    // The names the dialog asks for (set before the execution).
    QStringList Names;
    // After OK: the values by position of the parameters.
    QStringList Values;

    void Install() override;

protected:
    void OkExecute() override;

private:
    void CommitGridEditor();

    KvnDataSet* m_sqlParams = nullptr;
    KvnDataSource* m_source = nullptr;
    TKvnDBGrid* m_grid = nullptr;
    bool m_filling = false;
};

// The parameters of the condition are its words that begin with a colon (the name is the rest
// of the word). values receives the typed values by position; false when the person cancelled.
// Without parameters: true at once, no dialog.
bool AskSqlParams(const QString& condition, QStringList& values);
// The same for a condition held in lines: the trimmed lines are joined with blanks first.
bool AskSqlParamsForLines(const QStringList& lines, QStringList& values);
