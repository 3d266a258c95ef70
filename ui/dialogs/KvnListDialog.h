#pragma once

#include "ui/dialogs/KvnDialogs.h"

class TKvnListBox;

// What the list dialog offers: the lines value=description, the value chosen at the start and the
// caption (empty keeps the default).
struct TKontekstListy {
    static constexpr const char* Opis = "lista pozycji do wyboru";
    QString Lista;
    QString Wartosc;
    QString Tytul;
    // Arguments 0 the list text, 1 the preset value, 2 the caption.
    static TKontekstListy ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór pozycji listy": one line of a list value=description to choose.
class TdlgList : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgList(QWidget* parent = nullptr);

    TKvnListBox* Wykaz() const { return m_wykaz; }

    // Offers the context above.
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
