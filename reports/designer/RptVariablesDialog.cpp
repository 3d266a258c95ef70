#include "reports/designer/RptVariablesDialog.h"

#include "framework/text/KvnDbFunc.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

RptVariablesDialog::RptVariablesDialog(const std::vector<Variable>& variables, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zmienne raportu"));
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Nazwa"), QStringLiteral("Kategoria"), QStringLiteral("Wyrażenie")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Dodaj"), this);
    auto* remove = new QPushButton(QStringLiteral("Usuń"), this);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        AddRow();
        m_table->setCurrentCell(m_table->rowCount() - 1, 0);
        m_table->editItem(m_table->item(m_table->rowCount() - 1, 0));
    });
    connect(remove, &QPushButton::clicked, this, &RptVariablesDialog::RemoveCurrentRow);
    connect(buttons, &QDialogButtonBox::accepted, this, &RptVariablesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RptVariablesDialog::reject);
    for (const Variable& variable : variables)
        AddRow(variable);
}

void RptVariablesDialog::AddRow(const Variable& variable) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(variable.name));
    m_table->setItem(row, 1, new QTableWidgetItem(variable.category));
    m_table->setItem(row, 2, new QTableWidgetItem(variable.expression));
}

void RptVariablesDialog::RemoveCurrentRow() {
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
}

std::vector<RptVariablesDialog::Variable> RptVariablesDialog::Variables() const {
    std::vector<Variable> variables;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto text = [&](int column) {
            return m_table->item(row, column) ? m_table->item(row, column)->text().trimmed() : QString();
        };
        if (!text(0).isEmpty())
            variables.push_back({text(0), text(1), text(2)});
    }
    return variables;
}

void RptVariablesDialog::accept() {
    QSet<QString> names;
    for (const Variable& variable : Variables()) {
        if (names.contains(variable.name.toLower())) {
            ShowMsg(QStringLiteral("Zmienna \"%1\" występuje więcej niż raz").arg(variable.name));
            return;
        }
        names.insert(variable.name.toLower());
    }
    QDialog::accept();
}
