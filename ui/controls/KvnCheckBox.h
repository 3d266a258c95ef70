#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QCheckBox>

class QLabel;

// A check box bound to named values of an open-data object, as a Boolean. Its action may lock it.
class TKvnCheckBox : public TKvnControlOf<QCheckBox> {
    Q_OBJECT

public:
    explicit TKvnCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    ~TKvnCheckBox() override;

    // A locked check box is disabled.
    bool ReadOnly() const override { return !isEnabled(); }
    void SetReadOnly(bool value) override { setEnabled(!value); }
    void LookRefresh() override {}

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

    TKvnNotify OnClick;

private:
    TKvnOpenDataBinding m_binding;
};
