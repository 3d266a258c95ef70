#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class RptComponent;
class RptReport;

// One dialog page of a report shown as a modal dialog: its controls placed as the template places
// them, started from their values; after OK their entries become the controls' texts for the run.
class RptDialogPage : public QDialog {
    Q_OBJECT

public:
    explicit RptDialogPage(RptComponent& page, QWidget* parent = nullptr);

    // The widget made for the control of that name (compared without regard to case).
    QWidget* Control(const QString& name) const;
    // Writes what was entered into the controls' texts.
    void StoreValues();

    // Every dialog page of the report in turn through KvnModal; false when one was cancelled.
    static bool RunAll(RptReport& report);
    // Makes RunAll the report engine's dialog runner.
    static void Install();

private:
    QWidget* MakeControl(RptComponent& control);

    RptComponent& m_page;
    QHash<QString, QWidget*> m_controls;
    QHash<QWidget*, RptComponent*> m_components;
};
