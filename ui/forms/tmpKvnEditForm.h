#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <QPointer>

class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolButton;
class TKvnAction;
class TKvnBitBtn;
class TKvnDockPanel;

// The template of data-entry and register windows: a work area with a command column on the
// right that folds away, a top strip for headers, a status bar, a dock strip on top for the
// window's look-up window, and the commands that dock the window into the main window's pages
// or float it again. Descendants fill TopPanel, MainPanel (in front of the command column) and
// TopCategoryPanelGroup.
class TkvnEditForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnEditForm(QWidget* parent = nullptr);
    ~TkvnEditForm() override;

    void Install() override;
    // Descendants that test their own states here call this one too.
    void KvnTestForm() override;

    bool BlokadaZamykania() const { return m_blokadaZamykania; }
    // While on, the window offers no command that closes it.
    void SetBlokadaZamykania(bool value);
    // The window stays where it is: neither docking command is offered.
    bool BlokadaDokowania = false;
    // The look-up window that may dock in DockPanel; the descendant makes and frees it.
    QPointer<TkvnForm> SeekForm;

    bool MenuPanelVisible() const { return FMenuPanelVisibility; }
    int MenuPanelWidth() const { return FMenuPanelWidth; }
    void sbMenuPanelVisibilityClick();

    void actKoniecExecute();
    void actDokowanieExecute();
    void actOdlaczenieExecute();

    TKvnAction* actKoniec = nullptr;
    TKvnAction* actDokowanie = nullptr;
    TKvnAction* actOdlaczenie = nullptr;

    TKvnDockPanel* DockPanel = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* FormPanel = nullptr;
    QWidget* TopPanel = nullptr;
    QWidget* MainPanel = nullptr;
    QWidget* ButtonPanel = nullptr;
    QWidget* TopMenuPanel = nullptr;
    QWidget* TopCategoryPanelGroup = nullptr;
    QWidget* BottomMenuPanel = nullptr;
    TKvnBitBtn* btnZamknij = nullptr;
    QToolButton* sbMenuPanelVisibility = nullptr;
    QLabel* LEdycja = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* frmPopupMenu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

    bool FIsDockedForm = false;
    bool FDockedFormVisible = false;
    bool FMenuPanelVisibility = true;
    int FMenuPanelWidth = 134;

private:
    void BuildWindow();
    void BuildActions();
    void TestDockedForm();
    void TestMaster();
    void ShowPage(bool visible);

    bool m_blokadaZamykania = false;
};
