#include "ui/shell/KvnMenuColumn.h"

#include "ui/controls/KvnControlsFunc.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* CategoryPanel(const QString& title, QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* caption = new QLabel(title, panel);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    return panel;
}

QPushButton* ActionButton(QAction* action, QWidget* parent) {
    auto* button = new QPushButton(action->text(), parent);
    button->setProperty("kvnActionVisible", action->isVisible());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setProperty("kvnActionVisible", action->isVisible());
        // A folded panel keeps its buttons hidden until it unfolds.
        if (!button->parentWidget() || button->parentWidget()->property("kvnFolded").value<bool>())
            return;
        button->setVisible(action->isVisible());
    });
    return button;
}

} // namespace

TKvnMenuColumn::TKvnMenuColumn(QAction* login, QAction* logout, QAction* koniec, QWidget* parent)
    : QWidget(parent) {
    FitColumnWidth(*this, FMenuPanelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(BuildInfoStrip());

    cpPolaczenie = CategoryPanel(QStringLiteral("Logowanie"), this);
    m_loginButtons << ActionButton(login, cpPolaczenie) << ActionButton(logout, cpPolaczenie);
    for (QWidget* button : m_loginButtons)
        cpPolaczenie->layout()->addWidget(button);
    m_loginCaption = cpPolaczenie->findChild<QLabel*>();
    m_loginCaption->setCursor(Qt::PointingHandCursor);
    m_loginCaption->installEventFilter(this);
    layout->addWidget(cpPolaczenie);
    cpKartoteki = CategoryPanel(QStringLiteral("Kartoteki"), this);
    layout->addWidget(cpKartoteki);
    layout->addStretch();
    auto* btnKoniec = new QPushButton(QStringLiteral("Koniec pracy"), this);
    connect(btnKoniec, &QPushButton::clicked, koniec, &QAction::trigger);
    layout->addWidget(btnKoniec);
    m_foldedParts << btnKoniec;
    // Once its buttons are in, the column knows the width their captions need.
    FitColumnWidth(*this, FMenuPanelWidth);
}

void TKvnMenuColumn::SetLoginCollapsed(bool collapsed) {
    m_loginCollapsed = collapsed;
    cpPolaczenie->setProperty("kvnFolded", collapsed);
    // A button hidden by its action stays hidden when the panel unfolds.
    for (QWidget* button : m_loginButtons)
        button->setHidden(collapsed || !button->property("kvnActionVisible").value<bool>());
}

bool TKvnMenuColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_loginCaption && event->type() == QEvent::MouseButtonRelease)
        SetLoginCollapsed(!m_loginCollapsed);
    return QWidget::eventFilter(watched, event);
}

QWidget* TKvnMenuColumn::BuildInfoStrip() {
    auto* infoPanel = new QWidget(this);
    auto* layout = new QHBoxLayout(infoPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    sbMenuPanelVisibility = new QToolButton(infoPanel);
    sbMenuPanelVisibility->setText(QStringLiteral("-"));
    sbMenuPanelVisibility->setMinimumWidth(sbMenuPanelVisibility->sizeHint().width());
    connect(sbMenuPanelVisibility, &QToolButton::clicked, this, &TKvnMenuColumn::FoldClicked);
    layout->addWidget(sbMenuPanelVisibility);
    for (int shift = 0; shift < 3; ++shift) {
        auto* button = new QToolButton(infoPanel);
        button->setText(QStringLiteral("A"));
        button->setObjectName(QStringLiteral("A%1").arg(shift));
        connect(button, &QToolButton::clicked, this, [this, shift] { emit FontSizeClicked(shift); });
        layout->addWidget(button);
        m_foldedParts << button;
    }
    LDoZamkniecia = new QLabel(infoPanel);
    LDoZamkniecia->setStyleSheet(QStringLiteral("color: red"));
    LDoZamkniecia->hide();
    layout->addWidget(LDoZamkniecia);
    LInfo = new QLabel(QStringLiteral("<a href=\"komunikaty\" style=\"color: navy; text-decoration: none\">"
                                      "<b>INFO</b></a>"),
                       infoPanel);
    connect(LInfo, &QLabel::linkActivated, this, [this] {
        if (LInfo->isVisible())
            emit InfoClicked();
    });
    LInfo->hide();
    layout->addWidget(LInfo);
    return infoPanel;
}

void TKvnMenuColumn::ToggleFold() {
    FMenuPanelVisibility = !FMenuPanelVisibility;
    if (FMenuPanelVisibility) {
        FitColumnWidth(*this, FMenuPanelWidth);
        sbMenuPanelVisibility->setText(QStringLiteral("-"));
        return;
    }
    const int offset = sbMenuPanelVisibility->mapTo(this, QPoint(0, 0)).x();
    setFixedWidth(2 * offset + sbMenuPanelVisibility->sizeHint().width());
    sbMenuPanelVisibility->setText(QStringLiteral("+"));
}

void TKvnMenuColumn::ShowPanels(bool connected, bool closeLoginAfterLogin) {
    for (QWidget* part : m_foldedParts)
        part->setVisible(FMenuPanelVisibility);
    cpPolaczenie->setVisible(FMenuPanelVisibility && (!connected || !closeLoginAfterLogin));
    cpKartoteki->setVisible(FMenuPanelVisibility && connected);
}
