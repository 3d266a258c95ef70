#include "stores/StronyOkna.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

QTabWidget* StronyOkna(QWidget* AMainPanel) {
    auto* strony = new QTabWidget(AMainPanel);
    static_cast<QHBoxLayout*>(AMainPanel->layout())->insertWidget(0, strony, 1);
    return strony;
}

QVBoxLayout* StronaOpisu(QTabWidget* AStrony, const QString& ATytul, QWidget*& APanel) {
    auto* przewijanie = new QScrollArea(AStrony);
    przewijanie->setWidgetResizable(true);
    APanel = new QWidget(przewijanie);
    APanel->setObjectName(QStringLiteral("OpisPanel"));
    auto* uklad = new QVBoxLayout(APanel);
    przewijanie->setWidget(APanel);
    AStrony->addTab(przewijanie, ATytul);
    return uklad;
}
