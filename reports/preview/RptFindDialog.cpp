#include "reports/preview/RptFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

RptFindDialog::RptFindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Znajdź"));
    auto* layout = new QFormLayout(this);
    m_text = new QLineEdit(this);
    m_case = new QCheckBox(QStringLiteral("Uwzględniaj wielkość liter"), this);
    layout->addRow(QStringLiteral("Szukany tekst:"), m_text);
    layout->addRow(m_case);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Znajdź"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}
