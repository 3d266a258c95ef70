#pragma once

#include "ui/controls/KvnCustomTreeView.h"
#include "ui/controls/KvnOpenDataBinding.h"

class QLabel;

// A dictionary tree bound to open-data values: the key value follows and receives the value path,
// the name value receives the description. A leaf the person chooses reaches them too, as the
// data-aware tree's choice reaches its field.
class TKvnDictionaryTreeView : public TKvnCustomTreeView {
    Q_OBJECT

public:
    explicit TKvnDictionaryTreeView(QWidget* parent = nullptr);

    // The name value is only written by the tree; a change of the key value sets the tree's value.
    void RegisterOpenDataObject(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

protected:
    void ValueChanged() override;
    void DoDblClick() override;
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    void Send();

    TKvnOpenDataBinding m_binding;
};
