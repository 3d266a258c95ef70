#include "ui/dbcontrols/KvnFieldBound.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"

#include <QScopeGuard>

void TKvnFieldBound::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadField();
}

void TKvnFieldBound::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadField();
}

void TKvnFieldBound::FollowField(bool writesBeforePost, const std::function<void()>& lockChanged) {
    m_link.OnDataChange = [this] { ReadField(); };
    if (writesBeforePost)
        m_link.OnUpdateData = [this] { WriteField(); };
    if (!lockChanged) {
        m_link.OnActiveChange = [this] { ReadField(); };
        return;
    }
    m_link.OnEditingChange = lockChanged;
    m_link.OnActiveChange = [this, lockChanged] {
        ReadField();
        lockChanged();
    };
}

KvnField* TKvnFieldBound::WritableField() const {
    KvnField* field = m_link.Field();
    const KvnDataSource* source = m_link.DataSource();
    if (!field || m_link.ReadOnly() || !source || !KvnIsEditState(source->State()))
        return nullptr;
    return field;
}

bool TKvnFieldBound::TypingBarred(bool controlReadOnly) const {
    const bool fieldReadOnly = m_link.Field() && !m_link.Field()->CanModify();
    return controlReadOnly || m_link.ReadOnly() || fieldReadOnly;
}

bool TKvnFieldBound::BeginTyping(bool controlReadOnly) {
    m_reading = true;
    const bool editing = !controlReadOnly && !m_link.ReadOnly() && m_link.Edit();
    m_reading = false;
    if (!editing) {
        m_link.Reset();
        return false;
    }
    m_link.Modify();
    return true;
}

void TKvnFieldBound::CommitTyping() {
    if (m_link.Modified())
        m_link.UpdateRecord();
}

void TKvnFieldBound::TakeValueChange(bool controlReadOnly, const std::function<void()>& show,
                                     const std::function<void()>& clear) {
    KvnField* field = m_link.Field();
    if (field && field->DataSet() && field->DataSet()->Active()) {
        m_writing = true;
        const auto done = qScopeGuard([this] { m_writing = false; });
        if (controlReadOnly || m_link.ReadOnly()) {
            show();
        } else {
            m_link.Edit();
            WriteField();
        }
    } else {
        m_reading = true;
        clear();
        m_reading = false;
    }
}
