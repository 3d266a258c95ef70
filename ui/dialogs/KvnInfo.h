#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QCheckBox;
class QPlainTextEdit;
class TKvnAction;

// What the text dialog shows: the text, the caption (empty keeps "Info"), OK only, and no printing
// or file.
struct TKontekstInfo {
    static constexpr const char* Opis = "tekst do pokazania";
    QString Tekst;
    QString Tytul;
    bool TylkoOK = false;
    bool BezDrukowania = false;
    // Arguments 0 the text, 1 the caption, 2 OK only, 3 no printing or file.
    static TKontekstInfo ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Info": an editable text with word wrapping on demand, printing and saving to a file.
class TdlgInfo : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgInfo(QWidget* parent = nullptr);

    QPlainTextEdit* Info() const { return m_info; }
    QCheckBox* Zawijanie() const { return m_zawijanie; }
    TKvnAction* acnDrukuj() const { return m_acnDrukuj; }
    TKvnAction* acnDoPliku() const { return m_acnDoPliku; }
    QString ResultText;

    // Shows the context above.
    void Install() override;
    void KvnTestForm() override;

    // The file the text goes to, asked through a save dialog run as a modal window.
    QString AskFileName();
    void SaveToFile(const QString& fileName) const;
    void Print();

protected:
    void OkExecute() override;

private:
    void SetWrapping(bool wrap);

    QPlainTextEdit* m_info = nullptr;
    QCheckBox* m_zawijanie = nullptr;
    TKvnAction* m_acnDrukuj = nullptr;
    TKvnAction* m_acnDoPliku = nullptr;
    QWidget* m_btnDrukuj = nullptr;
    QWidget* m_btnDoPliku = nullptr;
};

// Shows the text; result is the edited text on OK, the given text otherwise. True on OK.
bool ShowInfo(const QString& text, const QString& caption, bool okOnly, bool noPrint, QString& result);

// A timing trace: StartTrace notes the start, EndTrace shows every line with ShowInfo.
void StartTrace(const QString& text);
void EndTrace();
