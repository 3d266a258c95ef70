#pragma once

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QTimer;
class TKvnCustomAction;
class TKvnStateSource;

// Runs the inside step in one database transaction, then the after-commit or after-rollback step.
using TKvnRunTransaction =
    std::function<void(QObject* sender, const TKvnNotifyEvent& whenTransaction,
                       const TKvnNotifyEvent& whenCommit, const TKvnNotifyEvent& whenRollback)>;

// The actions of one window with the window's named states (sections SYSTEM, FORM, USER). The
// actions carry their conditions; a timer of the list re-evaluates them at most every 100 ms and
// pushes Enabled, Visible and ReadOnly to the controls bound to each action.
class TKvnActionList : public QObject {
    Q_OBJECT

public:
    // The list's timer runs while the parent window lives; tests drive Update() directly.
    explicit TKvnActionList(QObject* parent = nullptr, bool withTimer = true);
    ~TKvnActionList() override;

    TKvnParamList KvnState;
    TKvnParamList Params;
    QString UserData;
    QString FormData;
    QString SystemData;
    QString Info;

    TKvnStateSource* StateSource() const { return m_stateSource; }
    void SetStateSource(TKvnStateSource* source) { m_stateSource = source; }
    std::function<void()> OnUpdate;
    std::function<void()> OnKvnTestForm;
    TKvnRunTransaction OnRunTransaction;

    void SetSystemState(const QString& name, bool value) { SetState(SystemSection(), name, value); }
    bool GetSystemState(const QString& name) const { return GetState(SystemSection(), name); }
    void SetFormState(const QString& name, bool value) { SetState(FormSection(), name, value); }
    bool GetFormState(const QString& name) const { return GetState(FormSection(), name); }
    void SetUserState(const QString& name, bool value) { SetState(UserSection(), name, value); }
    bool GetUserState(const QString& name) const { return GetState(UserSection(), name); }

    // Names separated by ";", each optionally marked "!" for must-be-off; an empty list holds.
    bool IsInState(const QString& stateType, const QString& data) const;
    // The lines of the section of the conditions; an absent section holds.
    bool IsInState(const QString& stateType, const TKvnParamList& actionStates) const;

    // The throttled step: does its work only when more than 100 ms passed since the last one.
    void Update();
    void UpdateFormState(bool testujZawsze, bool kvnTest);

    int ActionCount() const { return int(m_actions.size()); }
    TKvnCustomAction* Action(int index) const { return m_actions.at(size_t(index)); }

    static QString SystemSection() { return QStringLiteral("SYSTEM"); }
    static QString FormSection() { return QStringLiteral("FORM"); }
    static QString UserSection() { return QStringLiteral("USER"); }

private:
    friend class TKvnCustomAction;
    void AddAction(TKvnCustomAction* action);
    void RemoveAction(TKvnCustomAction* action);
    void SetState(const QString& section, const QString& name, bool value);
    bool GetState(const QString& section, const QString& name) const;
    bool NameHolds(const QString& section, QString name) const;
    void UpdateAction(TKvnCustomAction& action, bool testujZawsze);

    TKvnStateSource* m_stateSource = nullptr;
    std::vector<TKvnCustomAction*> m_actions;
    std::optional<qint64> m_lastTest;
    QTimer* m_timer = nullptr;
};
