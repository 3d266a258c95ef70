#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QTextBrowser;

// What the description viewer shows: the title and the text, an HTML fragment whose marks may come
// as the entities "&lt;" and "&gt;".
struct TKontekstTekstuPharmindex {
    static constexpr const char* Opis = "tytuł i tekst opisu z bazy leków";
    QString Tytul;
    QString Tekst;
};

// A description text of the drug database (its action, indications, dosage, ...) shown as a page
// from memory, opened on TKontekstTekstuPharmindex. The fragment is shown without scripts, and no
// file is written.
class TdlgPHI_browser : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPHI_browser(QWidget* parent = nullptr);

    void Install() override;

    QTextBrowser* Przegladarka() const { return m_przegladarka; }

private:
    QTextBrowser* m_przegladarka = nullptr;
};

// The page of a text: its marks restored, in the body of a page whose font is 11 pixels plus
// the user's font-size shift.
QString PrzygotujHTML(const QString& ATekst, int AFontSizeShift);

// Shows the text under the title in the viewer, modally, over the parent.
void PokazTekstPharmindex(QWidget* AParent, const QString& ATytul, const QString& ATekst);
