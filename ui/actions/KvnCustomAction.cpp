#include "ui/actions/KvnCustomAction.h"

#include "ui/actions/KvnActionList.h"

#include <algorithm>

TKvnCustomAction::TKvnCustomAction(TKvnActionList* list, const QString& text)
    : QAction(text, list), m_list(list), m_shownVisible(isVisible()) {
    if (list)
        list->AddAction(this);
    connect(this, &QAction::changed, this, &TKvnCustomAction::FollowVisibility);
}

void TKvnCustomAction::FollowVisibility() {
    // Only a change of the action's own visibility moves its controls, so that a control the window
    // hides for reasons of its own stays hidden while the action's other properties change.
    if (isVisible() == m_shownVisible)
        return;
    m_shownVisible = isVisible();
    for (QWidget* control : Controls())
        control->setVisible(m_shownVisible);
}

TKvnCustomAction::~TKvnCustomAction() {
    if (m_list)
        m_list->RemoveAction(this);
}

void TKvnCustomAction::SetActionStates(const QString& text) {
    m_actionStates.ReadFromString(text, aplmClear);
}

bool TKvnCustomAction::HasConditions() const {
    for (const QString& section :
         {TKvnActionList::UserSection(), TKvnActionList::FormSection(), TKvnActionList::SystemSection()})
        if (!m_actionStates.SectionText(section).trimmed().isEmpty())
            return true;
    return false;
}

bool TKvnCustomAction::KvnActionActive() const {
    if (!m_list)
        return true;
    return m_list->IsInState(TKvnActionList::UserSection(), m_actionStates) &&
           m_list->IsInState(TKvnActionList::FormSection(), m_actionStates) &&
           m_list->IsInState(TKvnActionList::SystemSection(), m_actionStates);
}

void TKvnCustomAction::RegisterControl(QWidget* control) {
    if (!control || std::any_of(m_controls.begin(), m_controls.end(),
                                [control](const QPointer<QWidget>& c) { return c == control; }))
        return;
    m_controls.emplace_back(control);
    // A control bound to a hidden action is hidden with it from the start.
    if (!isVisible())
        control->setVisible(false);
}

void TKvnCustomAction::UnRegisterControl(QWidget* control) {
    std::erase_if(m_controls, [control](const QPointer<QWidget>& c) { return c.isNull() || c == control; });
}

std::vector<QWidget*> TKvnCustomAction::Controls() const {
    std::vector<QWidget*> controls;
    for (const QPointer<QWidget>& c : m_controls)
        if (c)
            controls.push_back(c);
    return controls;
}
