#pragma once

#include <QString>

class QMenu;
class QObject;
class TKvnParamList;
class TKvnProgram;

// The main window's part in the pop-up menu of a memo field: the field's hints come from the
// database, the user's own before the unit's before everybody's, and the menu offers their
// editor, which manages the general and unit hints only for a user holding the right to.
class TKvnMemoHints {
public:
    // The editor's menu items live as long as the context object.
    explicit TKvnMemoHints(QObject* context) : m_context(context) {}
    TKvnMemoHints(const TKvnMemoHints&) = delete;
    TKvnMemoHints& operator=(const TKvnMemoHints&) = delete;

    void SetRight(bool right) { FPrawaMemoPopUp = right; }
    // The address of the last field whose menu was given hints.
    const QString& Address() const { return FAdresMemoPopUp; }
    // Nothing for a field without an address.
    void MemoPopUp(QMenu* menu, TKvnParamList& entries, const QString& address, const TKvnProgram& program);

private:
    QObject* m_context;
    bool FPrawaMemoPopUp = false;
    QString FAdresMemoPopUp;
};
