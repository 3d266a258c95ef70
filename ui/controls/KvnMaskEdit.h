#pragma once

#include "ui/controls/KvnEdit.h"

// An edit with an input mask (Qt's inputMask); Enter always takes part in the keyboard movement
// and the text is the masked text.
class TKvnMaskEdit : public TKvnEdit {
    Q_OBJECT

public:
    explicit TKvnMaskEdit(QWidget* parent = nullptr);
    ~TKvnMaskEdit() override;
};
