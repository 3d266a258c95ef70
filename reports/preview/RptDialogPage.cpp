#include "reports/preview/RptDialogPage.h"

#include "reports/engine/RptComponent.h"
#include "reports/engine/RptReport.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QString Kind(const RptComponent& control) {
    return control.Attr(QStringLiteral("kind"));
}

} // namespace

RptDialogPage::RptDialogPage(RptComponent& page, QWidget* parent) : QDialog(parent), m_page(page) {
    setObjectName(page.Name());
    setWindowTitle(page.Attr(QStringLiteral("caption")));
    setFixedSize(int(page.Width()), int(page.Height()));
    bool closes = false;
    for (const auto& child : page.Children()) {
        if (child->Element() != QStringLiteral("control"))
            continue;
        QWidget* widget = MakeControl(*child);
        widget->setGeometry(int(child->Left()), int(child->Top()), int(child->Width()), int(child->Height()));
        m_controls.insert(child->Name().toUpper(), widget);
        m_components.insert(widget, child.get());
        closes = closes || child->Attr(QStringLiteral("modalresult")) != QStringLiteral("none");
    }
    if (closes)
        return;
    // A page whose designer placed no closing button still has to be answerable.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setFixedSize(width(), height() + 40);
    buttons->setGeometry(0, height() - 40, width() - 8, 36);
}

QWidget* RptDialogPage::MakeControl(RptComponent& control) {
    const QString kind = Kind(control);
    const QString caption = control.Attr(QStringLiteral("caption"));
    const QString value = control.Attr(QStringLiteral("value"));
    if (kind == QStringLiteral("edit"))
        return new QLineEdit(value, this);
    if (kind == QStringLiteral("checkbox")) {
        auto* box = new QCheckBox(caption, this);
        box->setChecked(value == QStringLiteral("true"));
        return box;
    }
    if (kind == QStringLiteral("combobox")) {
        auto* box = new QComboBox(this);
        box->addItems(control.Attr(QStringLiteral("items")).split(u';', Qt::SkipEmptyParts));
        box->setCurrentIndex(qMax(0, box->findText(value)));
        return box;
    }
    if (kind == QStringLiteral("date")) {
        auto* edit = new QDateEdit(this);
        edit->setCalendarPopup(true);
        const QDate date = QDate::fromString(value, DateFormat);
        edit->setDate(date.isValid() ? date : QDate::currentDate());
        return edit;
    }
    if (kind == QStringLiteral("button")) {
        auto* button = new QPushButton(caption, this);
        const QString result = control.Attr(QStringLiteral("modalresult"));
        if (result == QStringLiteral("ok"))
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
        else if (result == QStringLiteral("cancel"))
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        return button;
    }
    return new QLabel(caption, this);
}

QWidget* RptDialogPage::Control(const QString& name) const {
    return m_controls.value(name.toUpper());
}

void RptDialogPage::StoreValues() {
    for (auto it = m_components.cbegin(); it != m_components.cend(); ++it) {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(it.key()))
            text = edit->text();
        else if (auto* box = qobject_cast<QCheckBox*>(it.key()))
            text = box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        else if (auto* combo = qobject_cast<QComboBox*>(it.key()))
            text = combo->currentText();
        else if (auto* date = qobject_cast<QDateEdit*>(it.key()))
            text = date->date().toString(DateFormat);
        else
            text = it.value()->Attr(QStringLiteral("caption"));
        it.value()->SetContent(text);
    }
}

bool RptDialogPage::RunAll(RptReport& report) {
    for (RptComponent* page : report.DialogPages()) {
        RptDialogPage dialog(*page);
        const bool ok = KvnModal::Run(
            dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == Accepted; });
        if (!ok)
            return false;
        dialog.StoreValues();
    }
    return true;
}

void RptDialogPage::Install() {
    RptReport::SetDialogRunner(&RptDialogPage::RunAll);
}
