#include "orders/windows/rZakladGrafiku.h"

#include "framework/program/KvnParamList.h"
#include "orders/data/dZlecenia.h"
#include "registers/units/dmZaklady.h"

#include <QMenu>

TrZakladGrafiku::TrZakladGrafiku(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("btnZaklad"));
    setText(QStringLiteral("Gabinet"));
    setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    setVisible(false);
}

bool TrZakladGrafiku::Dozwolony(int AZaklad) {
    return AZaklad > 0 &&
           TdmZaklady::UstawieniaZakladu(AZaklad).ReadAsBoolean(
               QStringLiteral("Domyslne"), QStringLiteral("DopuszczacZmianeZakladuGrafiku"), false);
}

bool TrZakladGrafiku::Przygotuj(int AZaklad) {
    m_menu->clear();
    const bool dozwolony = Dozwolony(AZaklad);
    setVisible(dozwolony);
    if (!dozwolony)
        return false;
    const QString grupa = TdmZaklady::PoleZakladu(AZaklad, QStringLiteral("GRUPA")).trimmed();
    for (const auto& [klucz, nazwa] : TdmZlecenia::JednostkiObslugiwane(grupa)) {
        QAction* a = m_menu->addAction(nazwa);
        a->setData(klucz);
        connect(a, &QAction::triggered, this, [this, klucz = klucz] {
            if (OnWybor)
                OnWybor(klucz);
        });
    }
    return true;
}
