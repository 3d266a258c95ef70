#pragma once

#include "reports/designer/RptDesignCheck.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RptComponent;
class RptDataTree;
class RptDesignCanvas;
class RptDesignDocument;
class RptPropertyGrid;
class RptReport;

// The end-user designer of one report, run modally. It works on a copy of the report's template:
// OK puts the design into the report, Cancel (and closing, after "Czy porzucić zmiany w projekcie
// raportu ?" when something changed) leaves the report exactly as it was. It never touches the
// database; the printout window compares the report's text afterwards and stores it. Scripts are
// offered nothing beyond what the report engine exposes to them.
class RptDesigner : public QDialog {
    Q_OBJECT

public:
    // The entry of the printout windows ("Edytuj"): the designer on the report, modally through
    // KvnModal. True when it closed with OK (the report then holds the design, which may be the
    // same as before).
    static bool Edit(RptReport& report, QWidget* parent = nullptr);

    explicit RptDesigner(RptReport& report, QWidget* parent = nullptr);
    ~RptDesigner() override;

    RptDesignDocument& Document() const { return *m_document; }
    RptDesignCanvas& Canvas() const { return *m_canvas; }
    RptPropertyGrid& Properties() const { return *m_properties; }
    QTreeWidget& ObjectTree() const { return *m_objectTree; }
    RptDataTree& DataTree() const { return *m_dataTree; }
    QPlainTextEdit& ScriptEditor() const { return *m_scriptEditor; }
    QComboBox& ScriptTarget() const { return *m_scriptTarget; }
    QLabel& StatusLine() const { return *m_status; }

    // --- Commands (the tool bar's actions run these) -----------------------------------------------
    // Puts the design into the report and closes, asking first when it does not compile.
    void accept() override;
    // Closes without changing the report, asking first when the design changed.
    void reject() override;
    // A new report: one A4 portrait page, margins of 10 mm, texts in Arial 10 pt.
    void NewReport();
    // Opens a template file in place of the design (one undoable step). A file that is not a
    // template is refused with the loader's message and the design stays as it was.
    bool OpenTemplate(const QString& path);
    bool SaveTemplate(const QString& path);
    // A new object of the kind on the current band; its name, or "" when there is no band.
    QString AddObject(const QString& element);
    QString AddBand(const QString& kind);
    QString AddPage();
    QString AddDialogPage();
    QString AddControl(const QString& kind);
    void MoveBand(int delta);
    void DeleteSelection();
    void CopySelection();
    void Paste();
    enum class Align { Left, Top, Right, Bottom, SameWidth, SameHeight };
    void AlignSelection(Align how);
    // A picture of the selected picture object from a file, kept in the template.
    bool LoadPicture(const QString& path);
    // A sum of the selected data field: a text under it in its data band's footer, else in the
    // report's summary (made when there is none); its name, or "" when no field is selected.
    QString AddSum();
    // The variables editor; true when it closed with OK.
    bool EditVariables();
    // Prepares the design with the window's data into a preview, without leaving the designer.
    void Preview();
    // Checks the script, events and expressions; the faults found are marked where they stand.
    std::vector<RptDesignCheck::Fault> CheckDesign();
    // Selects an element in every view (the report itself is "report").
    void Select(const QString& name);

    QAction* ActionUndo() const { return m_undo; }
    QAction* ActionRedo() const { return m_redo; }
    QAction* ActionSnap() const { return m_snap; }

protected:
    // Enter belongs to the editor that has the focus: it never closes the designer.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildViews(QSplitter* splitter);
    void BuildActions(QWidget* bar);
    void BuildInsertMenus(QWidget* bar);
    void ConnectViews();
    void ScheduleRefresh();
    void Refresh();
    void FillObjectTree();
    QTreeWidgetItem* TreeItem(QTreeWidgetItem* parent, const RptComponent& component);
    void FillScriptTargets();
    void ShowScriptTarget();
    // The text of the script editor into the design (one step), when it was edited.
    void ApplyScript();
    void MarkFaults(const std::vector<RptDesignCheck::Fault>& faults);
    bool AskToDiscard();
    QString AskFileName(bool save, const QString& filter);
    void AskPicture();
    RptComponent* SelectedElement() const;
    void Guarded(const std::function<void()>& work);

    RptReport& m_report;
    std::unique_ptr<RptDesignDocument> m_document;
    RptDesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    RptPropertyGrid* m_properties = nullptr;
    QTreeWidget* m_objectTree = nullptr;
    RptDataTree* m_dataTree = nullptr;
    QTabWidget* m_centre = nullptr;
    QComboBox* m_pages = nullptr;
    QComboBox* m_scriptTarget = nullptr;
    QPlainTextEdit* m_scriptEditor = nullptr;
    QPushButton* m_checkScript = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_snap = nullptr;
    QString m_selected;
    bool m_scriptDirty = false;
    bool m_refreshPending = false;
    bool m_filling = false;
    bool m_selecting = false;
    std::vector<RptDesignCheck::Fault> m_faults;
};
