#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

// The one point through which the system talks to the person at the workstation: message
// boxes, yes/no questions and modal dialogs. Programs install the widget-based point; tests
// install the scripted one, so that no test ever waits for a person.
class KvnInteraction {
public:
    virtual ~KvnInteraction() = default;

    virtual void ShowMessage(const QString& text) = 0;
    // true for "Tak"; closing the box counts as "Nie".
    virtual bool AskQuestion(const QString& text) = 0;

    static KvnInteraction& Current();
    // nullptr restores the default point, which refuses to ask (it has nobody to ask).
    static void Install(std::unique_ptr<KvnInteraction> interaction);
};

// Answers come from a script; every text shown is kept for the test to read. A question with
// no scripted answer is a fault of the test: it throws instead of blocking.
class KvnScriptedInteraction : public KvnInteraction {
public:
    void ShowMessage(const QString& text) override;
    bool AskQuestion(const QString& text) override;

    void AnswerNext(bool yes) { m_answers.push_back(yes); }
    const QStringList& Messages() const { return m_messages; }
    const QStringList& Questions() const { return m_questions; }
    void Clear();

private:
    std::deque<bool> m_answers;
    QStringList m_messages;
    QStringList m_questions;
};

// RAII for tests: a scripted point for the scope, the previous point restored after it.
class KvnInteractionScope {
public:
    KvnInteractionScope();
    ~KvnInteractionScope();
    KvnInteractionScope(const KvnInteractionScope&) = delete;
    KvnInteractionScope& operator=(const KvnInteractionScope&) = delete;

    KvnScriptedInteraction& Script() { return *m_script; }

private:
    KvnScriptedInteraction* m_script;
};
