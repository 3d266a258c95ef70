#include "programs/PanelKategorii.h"

#include <QToolButton>
#include <QVBoxLayout>

QWidget* PanelKategorii(const QString& title, QWidget* parent, QVBoxLayout*& content) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(title);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* naglowek = new QToolButton(panel);
    naglowek->setText(title);
    naglowek->setCheckable(true);
    naglowek->setChecked(true);
    naglowek->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    naglowek->setArrowType(Qt::DownArrow);
    naglowek->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(naglowek);
    auto* wnetrze = new QWidget(panel);
    wnetrze->setObjectName(QStringLiteral("wnetrze"));
    content = new QVBoxLayout(wnetrze);
    content->setContentsMargins(2, 0, 2, 2);
    layout->addWidget(wnetrze);
    QObject::connect(naglowek, &QToolButton::toggled, wnetrze, [naglowek, wnetrze](bool rozwiniety) {
        wnetrze->setVisible(rozwiniety);
        naglowek->setArrowType(rozwiniety ? Qt::DownArrow : Qt::RightArrow);
    });
    return panel;
}

void RozwinPanel(QWidget* panel, bool rozwiniety) {
    if (auto* naglowek = panel->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        naglowek->setChecked(rozwiniety);
}
