#include "ui/controls/KvnMaskEdit.h"

TKvnMaskEdit::TKvnMaskEdit(QWidget* parent) : TKvnEdit(parent) {
    JumpOnReturn = true;
}

TKvnMaskEdit::~TKvnMaskEdit() = default;
