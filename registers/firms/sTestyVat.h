#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class QPagedPaintDevice;
class TKvnAction;
class TKvnClientDataSet;

// Whose VAT checks the history shows: the firm's key and its description for the caption.
struct TKontekstTestowVat {
    static constexpr const char* Opis = "firma historii sprawdzeń VAT";
    int Firma = 0;
    QString OpisFirmy;
    // Arguments 0 the firm's key, 1 its description.
    static TKontekstTestowVat ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1)};
    }
};

// "Historia sprawdzeń VAT": the VAT status checks of the context's firm, oldest first, printable.
class TskTestyVat : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskTestyVat(QWidget* parent = nullptr);

    void Install() override;
    void KvnTestForm() override;
    // The history printed on the device: the caption, an empty line, one wrapped entry a row.
    void Drukuj(QPagedPaintDevice& device);

    TKvnAction* actDrukuj = nullptr;
    TKvnClientDataSet* TestyVat() const { return m_testy; }

private:
    TKvnClientDataSet* m_testy = nullptr;
};

// An entry wrapped as the history printouts wrap it: the first line up to `pierwsza` characters,
// each further one `wciecie` blanks and up to `dalsze` characters.
QStringList ZawinietyWpis(const QString& tekst, int pierwsza, int wciecie, int dalsze);
// Prints the lines from the top of the first page; after every 50 printed lines a new page.
void DrukujLinie(QPagedPaintDevice& device, const QStringList& linie, int pointSize = 10);
