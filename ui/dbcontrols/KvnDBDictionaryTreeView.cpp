#include "ui/dbcontrols/KvnDBDictionaryTreeView.h"

#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"

#include <QScopeGuard>

TKvnDBDictionaryTreeView::TKvnDBDictionaryTreeView(QWidget* parent) : TKvnCustomTreeView(parent) {
    m_link.OnDataChange = [this] { ReadField(); };
    m_link.OnActiveChange = [this] { ReadField(); };
    m_link.OnUpdateData = [this] { WriteField(); };
}

// The link goes before the tree, so that clearing the nodes reaches no field.
TKvnDBDictionaryTreeView::~TKvnDBDictionaryTreeView() {
    m_link.SetDataSource(nullptr);
}

void TKvnDBDictionaryTreeView::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadField();
}

void TKvnDBDictionaryTreeView::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadField();
}

void TKvnDBDictionaryTreeView::ReadField() {
    if (m_whenUpdateDataLinkField)
        return;
    SetOldValue(HeldValue());
    const KvnField* field = m_link.Field();
    SetValue(m_link.Active() && field ? field->AsString() : QString());
}

bool TKvnDBDictionaryTreeView::CanChoose() const {
    return IsLeaf(currentItem()) && !ReadOnly() && ActionMode() == cmVorn;
}

void TKvnDBDictionaryTreeView::StoreChoice() {
    KvnField* field = m_link.Field();
    if (!m_link.Active() || !field || field->AsString() == Value())
        return;
    {
        m_whenUpdateDataLinkField = true;
        const auto done = qScopeGuard([this] { m_whenUpdateDataLinkField = false; });
        if (m_link.Edit()) {
            field->SetAsString(Value());
            m_link.Modify();
            return;
        }
    }
    // A field the person may not change keeps its value, and the tree shows it again.
    ReadField();
}

void TKvnDBDictionaryTreeView::WriteField() {
    KvnField* field = m_link.Field();
    const KvnDataSource* source = m_link.DataSource();
    if (!field || !source || m_link.ReadOnly() || !KvnIsEditState(source->State()) ||
        field->AsString() == Value())
        return;
    m_whenUpdateDataLinkField = true;
    const auto done = qScopeGuard([this] { m_whenUpdateDataLinkField = false; });
    field->SetAsString(Value());
}

void TKvnDBDictionaryTreeView::DoDblClick() {
    if (CanChoose() && ChooseSelected(true))
        StoreChoice();
    CallDblClickHandler();
}

void TKvnDBDictionaryTreeView::DoKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Space && CanChoose()) {
        ChooseSelected(false);
        StoreChoice();
    }
    CallKeyDownHandler(key, shift);
}
