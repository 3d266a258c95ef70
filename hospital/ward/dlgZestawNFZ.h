#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QLineEdit;

// "Pobranie identyfikatora zestawu NFZ": one field; OK only for a whole number above 0, which is
// then left in IdentyfikatorZestawuNFZ.
class TdlgZestawNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZestawNFZ(QWidget* parent = nullptr);

    QLineEdit* Identyfikator() const { return m_identyfikator; }

    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;
    void showEvent(QShowEvent* event) override;

private:
    int Wartosc() const;

    QLineEdit* m_identyfikator = nullptr;
};

// The identifier the dialog confirmed last.
extern int IdentyfikatorZestawuNFZ;
