#pragma once

#include "ui/dialogs/KvnDialogs.h"

class TKvnEdit;
class TKvnMemo;

// What the condition editor is given and gives back. typ: "N" new, "E" view and edit, "P"
// preview; desc: the help text of the calling window (the fields a condition may use).
struct TSqlConditionRecord {
    QString typ;
    QString desc;
    QString nazwa;
    QString warunek;
    QString opis;
};

// The editor of one SQL condition: its name, the condition and a description.
class TdlgSqlConditions : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgSqlConditions(QWidget* parent = nullptr);
    ~TdlgSqlConditions() override;

    // The exchange record (set before the execution, written back by OK).
    TSqlConditionRecord* Record = nullptr;

    TKvnEdit* sqlNazwa = nullptr;
    TKvnMemo* SqlMemo = nullptr;
    TKvnMemo* sqlOpis = nullptr;
    TKvnMemo* SqlDescription = nullptr;

    void Install() override;
    void KvnTestForm() override;
    bool Changed() const { return m_changed; }

protected:
    void OkExecute() override;

private:
    bool Preview() const { return Record && Record->typ == u"P"; }

    bool m_changed = false;
    bool m_loading = false;
};

// Runs the editor; the name, description and condition change only when it was confirmed and
// the mode is not preview. True when confirmed.
bool EditSqlConditions(const QString& mode, const QString& help, QString& nazwa, QString& opis,
                       QString& warunek);
