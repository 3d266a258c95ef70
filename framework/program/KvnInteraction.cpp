#include "framework/program/KvnInteraction.h"

#include "platform/core/KvnError.h"

#include <QDebug>

namespace {

// Without a person to ask (a tool, a test that forgot its script) messages go to the log
// stream and questions are refused, so nothing changes data on an unanswered "Czy ...".
class KvnConsoleInteraction : public KvnInteraction {
public:
    void ShowMessage(const QString& text) override { qInfo().noquote() << text; }
    bool AskQuestion(const QString& text) override {
        qInfo().noquote() << text << "-> Nie";
        return false;
    }
};

std::unique_ptr<KvnInteraction>& Installed() {
    static std::unique_ptr<KvnInteraction> point = std::make_unique<KvnConsoleInteraction>();
    return point;
}

} // namespace

KvnInteraction& KvnInteraction::Current() {
    return *Installed();
}

void KvnInteraction::Install(std::unique_ptr<KvnInteraction> interaction) {
    Installed() = interaction ? std::move(interaction) : std::make_unique<KvnConsoleInteraction>();
}

void KvnScriptedInteraction::ShowMessage(const QString& text) {
    m_messages << text;
}

bool KvnScriptedInteraction::AskQuestion(const QString& text) {
    m_questions << text;
    if (m_answers.empty())
        throw EKvnError(QStringLiteral("Brak zaplanowanej odpowiedzi na pytanie: %1").arg(text));
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void KvnScriptedInteraction::Clear() {
    m_answers.clear();
    m_messages.clear();
    m_questions.clear();
}

KvnInteractionScope::KvnInteractionScope() {
    auto script = std::make_unique<KvnScriptedInteraction>();
    m_script = script.get();
    KvnInteraction::Install(std::move(script));
}

KvnInteractionScope::~KvnInteractionScope() {
    KvnInteraction::Install(nullptr);
}
