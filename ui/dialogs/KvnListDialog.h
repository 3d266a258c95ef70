#pragma once

#include "ui/dialogs/KvnDialogs.h"

class TKvnListBox;

// "Wybór pozycji listy": one line of a list value=description to choose.
class TdlgList : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgList(QWidget* parent = nullptr);

    TKvnListBox* Wykaz() const { return m_wykaz; }

    // Arguments: the list text, the preset value, the caption (empty keeps the default).
    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;

private:
    TKvnListBox* m_wykaz = nullptr;
};

// The value chosen by the last SelectFromList that ended with OK.
extern QString SelectedListValue;

bool SelectFromList(const QString& listText, const QString& preset, const QString& caption = {});
