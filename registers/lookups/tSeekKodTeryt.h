#pragma once

#include "ui/forms/tmpKvnTreeSeekForm.h"

#include <QColor>
#include <memory>

class QLabel;
class TKvnComboBox;
class TKvnRecordLink;
class TKvnEdit;

// The tree look-up of territorial codes ("Wybór kodu terytorialnego"): the communes of the
// register under their counties, narrowed to a voivodeship and to the words of a name; the pick is
// the seven-character code of a commune (voivodeship, county, commune, kind). A commune of kind
// '3' (an urban-rural commune as a whole) is never offered: only its town and rural parts.
// Opened through SeekInTree; the tree is built once per window.
class TtrSeekKodTeryt : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    explicit TtrSeekKodTeryt(QWidget* parent = nullptr);
    ~TtrSeekKodTeryt() override;

    // Opens the look-up modally in the caller's variable (kept for later openings: the tree is
    // built once); the chosen seven-character code after OK, else an empty text.
    static QString Wybierz(QPointer<TtrSeekKodTeryt>& okno);

    void Install() override;

    // The chosen voivodeship (empty: all); changing it refilters and rebuilds the tree.
    const QString& Wojewodztwo() const { return FWojewodztwo; }
    void SetWojewodztwo(const QString& code);
    // What typing into the name field does: refilter, rebuild, warn when nothing is left.
    void NazwaZmieniona();

    TKvnComboBox* cbWojewodztwo = nullptr;
    TKvnEdit* eNazwa = nullptr;
    // The description of the current row and its code.
    QLabel* LOpisKodu = nullptr;

private:
    void WczytajDane();
    void Filtruj(KvnDataSet& d, bool& accept) const;
    void Przebuduj();
    void PokazOpis();

    QString FWojewodztwo;
    QColor OrygColorNazwa;
    bool m_wczytane = false;
    std::unique_ptr<TKvnRecordLink> m_opis;
};
