#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/actions/KvnActionList.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <vector>

class TKvnActionList;

// An action whose availability follows the window's states: ActionStates holds a section per state
// set (USER, FORM, SYSTEM), one name a line, "!" in front meaning the state must be off.
class TKvnCustomAction : public QAction {
    Q_OBJECT

public:
    explicit TKvnCustomAction(TKvnActionList* list, const QString& text = {});
    ~TKvnCustomAction() override;

    TKvnActionList* ActionList() const { return m_list; }

    const TKvnParamList& ActionStates() const { return m_actionStates; }
    // The conditions as parameter-list text; parsed once here, not at every evaluation.
    void SetActionStates(const QString& text);
    bool HasConditions() const;

    bool AlterEnabled = true;
    bool AlterVisible = false;
    bool AlterReadOnly = false;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }

    bool KvnActionActive() const;

    // A registered control follows the action's visibility, however the action is hidden or shown
    // (by its conditions or by the window itself); its enabled state follows the conditions.
    void RegisterControl(QWidget* control);
    void UnRegisterControl(QWidget* control);
    std::vector<QWidget*> Controls() const;

private:
    void FollowVisibility();

    friend class TKvnActionList;
    QPointer<TKvnActionList> m_list;
    TKvnParamList m_actionStates;
    bool m_readOnly = false;
    // The visibility the controls were last given.
    bool m_shownVisible = true;
    std::vector<QPointer<QWidget>> m_controls;
};
