#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QTableWidget;

// The report's variables as one table: a variable is added, renamed, deleted, given a category
// (the printout windows fill those of "WarunkiRaportu") and an expression.
class RptVariablesDialog : public QDialog {
    Q_OBJECT

public:
    struct Variable {
        QString name;
        QString category;
        QString expression;
    };

    explicit RptVariablesDialog(const std::vector<Variable>& variables, QWidget* parent = nullptr);

    // The rows with a name, in order.
    std::vector<Variable> Variables() const;
    QTableWidget* Table() const { return m_table; }
    // A new row, which the user then fills in.
    void AddRow(const Variable& variable = {});
    void RemoveCurrentRow();

    void accept() override;

private:
    QTableWidget* m_table = nullptr;
};
