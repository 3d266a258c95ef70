#include "stores/StronyOkna.h"

#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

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

TKvnDBEdit* PoleEdycji(QWidget* ARodzic, KvnDataSource* AZrodlo, const char* APole, bool ATylkoOdczyt) {
    auto* e = new TKvnDBEdit(ARodzic);
    e->setObjectName(QString::fromLatin1(APole));
    e->SetDataSource(AZrodlo);
    e->SetDataField(QString::fromLatin1(APole));
    e->SetReadOnly(ATylkoOdczyt);
    return e;
}

TKvnDBComboBox* PoleSlownika(QWidget* ARodzic, KvnDataSource* AZrodlo, const char* APole,
                             const char* ASlownik) {
    auto* c = new TKvnDBComboBox(ARodzic);
    c->setObjectName(QString::fromLatin1(APole));
    c->SetDataSource(AZrodlo);
    c->SetDataField(QString::fromLatin1(APole));
    if (ASlownik)
        c->SetDictionary(QString::fromLatin1(ASlownik));
    return c;
}
