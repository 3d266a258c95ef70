#include "admission/PolaDialogu.h"

#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TKvnDBEdit* PoleOdczytu(QWidget* AParent, KvnDataSource* ASource, const QString& AField) {
    auto* e = new TKvnDBEdit(AParent);
    e->setObjectName(QStringLiteral("e") + AField);
    e->SetDataSource(ASource);
    e->SetDataField(AField);
    e->SetReadOnly(true);
    return e;
}

QWidget* PoleWyboru(QWidget* AParent, KvnDataSource* ASource, const QString& AField, QToolButton*& AButton) {
    auto* w = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(PoleOdczytu(w, ASource, AField), 1);
    AButton = new QToolButton(w);
    AButton->setText(QStringLiteral("..."));
    uklad->addWidget(AButton);
    return w;
}

QWidget* DzienIGodzina(QWidget* AParent, KvnDataSource* ASource, const QString& AField) {
    auto* w = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* p = new TKvnDBDateTimePicker(w);
        const bool czas = rodzaj == TKvnDateTimeKind::Time;
        p->setObjectName((czas ? QStringLiteral("t") : QStringLiteral("d")) + AField);
        p->SetKind(rodzaj);
        if (czas)
            p->SetFormat(QStringLiteral("HH:mm"));
        p->SetDataSource(ASource);
        p->SetDataField(AField);
        p->SetReadOnly(!czas);
        uklad->addWidget(p);
    }
    return w;
}

TKvnDBAction* AkcjaZapisu(TdlgDialogs& ADialog, std::function<void()> ACheck, std::function<void()> AWrite,
                          std::function<void()> ADone) {
    auto* a = new TKvnDBAction(ADialog.ActionList(), QStringLiteral("Zapisz"));
    a->setObjectName(QStringLiteral("acnZapisz"));
    a->BeforeTransaction = [check = std::move(ACheck)](QObject*) { check(); };
    a->InsideTransaction = [write = std::move(AWrite)](QObject*) { write(); };
    a->AfterCommit = [&ADialog, done = std::move(ADone)](QObject*) {
        if (done)
            done();
        ADialog.accept();
    };
    ADialog.btnOK()->setText(a->text());
    ADialog.btnOK()->SetKvnAction(a);
    return a;
}

QMenu* MenuPrzycisku(QToolButton* AButton) {
    auto* menu = new QMenu(AButton);
    AButton->setMenu(menu);
    AButton->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void WierszWolnychLozek(QWidget* AParent, QFormLayout* AForm, QLabel*& ALabel, QLineEdit*& AEdit) {
    ALabel = new QLabel(QStringLiteral("Wolne łóżka"), AParent);
    AEdit = new QLineEdit(AParent);
    AEdit->setObjectName(QStringLiteral("eWolneLozka"));
    AEdit->setReadOnly(true);
    AForm->addRow(ALabel, AEdit);
    for (QWidget* w : {static_cast<QWidget*>(ALabel), static_cast<QWidget*>(AEdit)})
        w->setVisible(false);
}
