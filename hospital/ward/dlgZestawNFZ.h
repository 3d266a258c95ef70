#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QLineEdit;

// The identifier of the NFZ set a stay was reported in ("Pobranie identyfikatora zestawu NFZ"):
// OK only for a positive number, which it leaves in ZestawNFZ.
class TdlgZestawNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZestawNFZ(QWidget* parent = nullptr);

    void Install() override;

    QLineEdit* eZestaw = nullptr;

protected:
    void OkExecute() override;

private:
    int Wartosc() const;
};

// The identifier confirmed last.
inline int ZestawNFZ = 0;
