#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;

// The menu column on the left of the main window: the info strip on top (the fold button, the
// three font-size buttons, the countdown to the inactivity close and the message indicator), the
// panel "Logowanie" with the login and logout buttons, the panel "Kartoteki" that the programs
// fill, and "Koniec pracy" at the bottom. Folded, it keeps only its fold button.
class TKvnMenuColumn : public QWidget {
    Q_OBJECT

public:
    TKvnMenuColumn(QAction* login, QAction* logout, QAction* koniec, QWidget* parent);

    QLabel* CountdownLabel() const { return LDoZamkniecia; }
    QLabel* InfoLabel() const { return LInfo; }
    QWidget* Kartoteki() const { return cpKartoteki; }
    // The panel "Logowanie", where a program may add a button of its own.
    QWidget* Logowanie() const { return cpPolaczenie; }
    bool Unfolded() const { return FMenuPanelVisibility; }

    // Folds the column to twice the fold button's offset plus its width, or unfolds it to the
    // width it had.
    void ToggleFold();
    // "Logowanie" while not connected, or always when it is not to close after the login;
    // "Kartoteki" while connected; in a folded column neither.
    void ShowPanels(bool connected, bool closeLoginAfterLogin);
    // Folds "Logowanie" to its caption, or unfolds it; a click on the caption does the other.
    void SetLoginCollapsed(bool collapsed);
    bool LoginCollapsed() const { return m_loginCollapsed; }

signals:
    void FoldClicked();
    void FontSizeClicked(int shift);
    // The message indicator was clicked while shown.
    void InfoClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildInfoStrip();

    bool FMenuPanelVisibility = true;
    int FMenuPanelWidth = 151;
    QToolButton* sbMenuPanelVisibility = nullptr;
    QLabel* LDoZamkniecia = nullptr;
    QLabel* LInfo = nullptr;
    QWidget* cpPolaczenie = nullptr;
    QWidget* cpKartoteki = nullptr;
    // What folding hides besides the panels.
    QList<QWidget*> m_foldedParts;
    QList<QWidget*> m_loginButtons;
    QLabel* m_loginCaption = nullptr;
    bool m_loginCollapsed = false;
};
