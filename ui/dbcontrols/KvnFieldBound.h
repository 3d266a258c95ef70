#pragma once

#include "platform/data/KvnFieldDataLink.h"

#include <QString>
#include <functional>

class KvnDataSource;
class KvnField;

// What every control bound to one dataset field shares: the link to its source and field, the
// control showing the field again whenever either is set, and the steps of the edit protocol
// (typing puts the dataset into edit, a change the field may not take is undone, the pending change
// goes to the field before a post).
class TKvnFieldBound {
public:
    virtual ~TKvnFieldBound() = default;

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    KvnField* Field() const { return m_link.Field(); }
    KvnFieldDataLink& FieldDataLink() { return m_link; }

protected:
    // Shows the field's value as it is now.
    virtual void ReadField() = 0;
    // Gives the field the control's value; a control that writes at once has nothing to give.
    virtual void WriteField() {}

    // The control reads the field when the record or the dataset's state changes and, when it
    // writes before a post, gives it its value then. A control whose lock follows the dataset's
    // state hears of it (LockChanged) when the dataset opens, closes or enters or leaves edit.
    void FollowField(bool writesBeforePost, const std::function<void()>& lockChanged = {});
    // The field, when the dataset is in edit or insert and the link lets it be changed; else null.
    KvnField* WritableField() const;
    // Whether the person may not type: the control, the link or the field itself says so.
    bool TypingBarred(bool controlReadOnly) const;
    // The person began a change: the dataset goes into edit without the field being read over
    // what was just typed. Where it may not, the pending change is dropped and false comes back.
    bool BeginTyping(bool controlReadOnly);
    // The pending typed change goes to the field.
    void CommitTyping();
    // A control whose value changes as a whole (a date): in an open dataset the value goes to the
    // field, or the field is shown again where it may not change (Show); with no open dataset the
    // control is emptied (Clear). Reading the field meanwhile does not undo the change.
    void TakeValueChange(bool controlReadOnly, const std::function<void()>& show,
                         const std::function<void()>& clear);

    KvnFieldDataLink m_link;
    bool m_reading = false;
    bool m_writing = false;
};
