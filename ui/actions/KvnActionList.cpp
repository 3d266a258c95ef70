#include "ui/actions/KvnActionList.h"

#include "platform/os/KvnClock.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnStateSource.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

constexpr qint64 kUpdateInterval = 100;

} // namespace

TKvnActionList::TKvnActionList(QObject* parent, bool withTimer) : QObject(parent) {
    if (!withTimer)
        return;
    // Qt has no idle update of actions: a timer ticks more often than the throttle lets through.
    m_timer = new QTimer(this);
    m_timer->setInterval(int(kUpdateInterval / 2));
    connect(m_timer, &QTimer::timeout, this, &TKvnActionList::Update);
    m_timer->start();
}

TKvnActionList::~TKvnActionList() {
    for (TKvnCustomAction* action : m_actions)
        action->m_list = nullptr;
}

void TKvnActionList::AddAction(TKvnCustomAction* action) {
    m_actions.push_back(action);
}

void TKvnActionList::RemoveAction(TKvnCustomAction* action) {
    std::erase(m_actions, action);
}

void TKvnActionList::SetState(const QString& section, const QString& name, bool value) {
    KvnState.WriteAsBoolean(section, name.trimmed(), value);
}

bool TKvnActionList::GetState(const QString& section, const QString& name) const {
    return KvnState.ReadAsBoolean(section, name.trimmed(), false);
}

bool TKvnActionList::NameHolds(const QString& section, QString name) const {
    name = name.trimmed();
    if (name.isEmpty())
        return true;
    if (name.startsWith(u'!'))
        return !GetState(section, name.mid(1));
    return GetState(section, name);
}

bool TKvnActionList::IsInState(const QString& stateType, const QString& data) const {
    const QStringList names = data.split(u';');
    return std::all_of(names.begin(), names.end(),
                       [&](const QString& name) { return NameHolds(stateType, name); });
}

bool TKvnActionList::IsInState(const QString& stateType, const TKvnParamList& actionStates) const {
    if (!actionStates.IsSection(stateType))
        return true;
    const QString text = actionStates.SectionText(stateType);
    const QStringList lines = text.split(u'\n');
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return NameHolds(stateType, line); });
}

void TKvnActionList::Update() {
    const qint64 now = KvnClock::Instance().TickCount();
    if (m_lastTest && now - *m_lastTest <= kUpdateInterval)
        return;
    m_lastTest = now;
    if (OnUpdate)
        OnUpdate();
    if (m_stateSource)
        m_stateSource->KvnUpdate();
    if (OnKvnTestForm)
        OnKvnTestForm();
    if (m_stateSource)
        m_stateSource->KvnTestForm();
    UpdateFormState(false, false);
}

void TKvnActionList::UpdateFormState(bool testujZawsze, bool kvnTest) {
    if (kvnTest && (OnKvnTestForm || m_stateSource)) {
        if (OnKvnTestForm)
            OnKvnTestForm();
        if (m_stateSource)
            m_stateSource->KvnTestForm();
        QCoreApplication::processEvents();
    }
    // A copy of guarded pointers: a pushed state may make a window delete an action, this one or
    // one still to come.
    const std::vector<QPointer<TKvnCustomAction>> actions(m_actions.begin(), m_actions.end());
    for (const QPointer<TKvnCustomAction>& action : actions)
        if (action)
            UpdateAction(*action, testujZawsze);
}

void TKvnActionList::UpdateAction(TKvnCustomAction& action, bool testujZawsze) {
    if (!action.HasConditions())
        return;
    const TKvnParamList& states = action.ActionStates();
    const bool value = IsInState(UserSection(), states) && IsInState(FormSection(), states) &&
                       IsInState(SystemSection(), states);
    bool changed = false;
    if (action.AlterReadOnly && action.ReadOnly() != !value) {
        action.SetReadOnly(!value);
        changed = true;
    }
    if (action.AlterEnabled && action.isEnabled() != value) {
        action.setEnabled(value);
        changed = true;
    }
    if (action.AlterVisible && action.isVisible() != value) {
        action.setVisible(value);
        changed = true;
    }
    if (!testujZawsze && !changed)
        return;
    for (QWidget* control : action.Controls()) {
        if (action.AlterEnabled) {
            control->setEnabled(action.isEnabled());
            control->update();
        }
        if (action.AlterVisible)
            control->setVisible(action.isVisible());
        if (action.AlterReadOnly)
            SetControlReadOnly(control, action.ReadOnly());
    }
}
