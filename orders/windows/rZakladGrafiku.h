#pragma once

#include <QToolButton>
#include <functional>

class QMenu;

// The choice of the unit that executes orders booked on a duty: offered only where the duty's unit
// allows it (its setting "DopuszczacZmianeZakladuGrafiku"), among the served active units of the
// unit's group, the unit itself included. The button shows its menu; a choice goes to OnWybor.
class TrZakladGrafiku : public QToolButton {
    Q_OBJECT

public:
    explicit TrZakladGrafiku(QWidget* parent = nullptr);

    static bool Dozwolony(int AZaklad);
    // Fills the menu for the duty's unit and shows the button when the unit allows the change;
    // whether it does.
    bool Przygotuj(int AZaklad);
    QMenu* Menu() const { return m_menu; }

    std::function<void(int)> OnWybor;

private:
    QMenu* m_menu = nullptr;
};
