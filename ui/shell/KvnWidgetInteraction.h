#pragma once

#include "framework/program/KvnInteraction.h"

// The programs' interaction point: the platform's standard message box and a yes/no question
// with caption "Pytanie", buttons "&Tak" and "&Nie", "Nie" being the default.
class KvnWidgetInteraction : public KvnInteraction {
public:
    void ShowMessage(const QString& text) override;
    bool AskQuestion(const QString& text) override;
};
