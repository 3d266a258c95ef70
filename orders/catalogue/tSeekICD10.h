#pragma once

#include "ui/forms/tmpKvnTreeSeekForm.h"

#include <QColor>
#include <memory>

class QLabel;
class TKvnComboBox;
class TKvnEdit;
class TKvnRecordLink;

// The ICD-10 look-up ("Wybór rozpoznania ICD-10"): the diagnoses under their groups, narrowed to
// a chapter and to the words of a name in any order, or found by the beginning of the code. The
// dictionary is read at the first activation and kept for the life of the window; the pick is
// the code with its fourth character after a dot.
class TtrSeekICD10 : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    explicit TtrSeekICD10(QWidget* parent = nullptr);
    ~TtrSeekICD10() override;

    // Opens the look-up modally in the caller's variable (kept for later openings, so the
    // dictionary is read once); the chosen code after OK, else an empty text.
    static QString Wybierz(QPointer<TtrSeekICD10>& okno);
    // The same over the parent's window, freed afterwards.
    static QString Wybierz(QWidget* parent);
    // The entry mask of an ICD-10 code: a letter in upper case, then up to two digits, a dot and
    // up to three digits.
    static QString MaskaKodu() { return QStringLiteral(">x<00.000"); }

    void Install() override;

    // The chosen chapter (empty: all); changing it filters again and rebuilds the tree.
    const QString& Rozdzial() const { return FRozdzial; }
    void SetRozdzial(const QString& code);
    // What typing into the name field does: filter, rebuild, warn when nothing is left.
    void NazwaZmieniona();
    // What typing into the code field does: go to the first code beginning with it, warn when
    // none does.
    void KodZmieniony();

    TKvnComboBox* cbRozdzialy = nullptr;
    TKvnEdit* eKod = nullptr;
    TKvnEdit* eNazwa = nullptr;
    QLabel* LOpisKodu = nullptr;

private:
    void WczytajDane();
    void Filtruj(KvnDataSet& d, bool& accept) const;
    void Przebuduj();
    void PokazOpis();
    static void Ostrzez(TKvnEdit& edit, const QColor& own, bool warn);

    QString FRozdzial;
    QString m_slowa;
    QColor OrygColorNazwa;
    QColor OrygColorKod;
    bool m_wczytane = false;
    std::unique_ptr<TKvnRecordLink> m_opis;
};
