#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/forms/tmpKvnTreeSeekForm.h"

#include <QColor>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QLabel;
class QShowEvent;
class TKvnBitBtn;
class TKvnEdit;
class TobjSzpitala;

// "Łóżka oddziału": the beds of the hospital-stay object's current ward under their buildings and
// rooms, each telling its kind, sex and state or the patient lying in it. Argument 0 is the mode:
// 1 picks a free bed (the bed's key), 2 a bed whose patient lies on this ward (the patient's key),
// any other only shows the beds. The parameter object is the hospital-stay object (or objSzpitala
// when there is none). The beds are read at the first opening, again for another ward or mode,
// and on "Odśwież".
class TtrSeekLozka : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    explicit TtrSeekLozka(QWidget* parent = nullptr);

    // Opens the tree modally in the caller's variable, which keeps the window (and its beds) for
    // later openings; the chosen bed's key in mode 1, the chosen patient's key in mode 2, 0 when
    // nothing was chosen.
    static int Wybierz(QPointer<TtrSeekLozka>& AOkno, TobjSzpitala& AObiekt, int ATryb);

    void Install() override;
    void KvnTestForm() override;

    // Reads the beds again and rebuilds the tree.
    void WczytajLozka();
    // What ticking "Tylko wolne" or typing into the patient field does: refilter, rebuild, and the
    // warning colour when no bed is left.
    void FiltrZmieniony();

    int Tryb() const { return FTryb; }
    int Oddzial() const { return FOddzial; }

    TobjSzpitala* objSzpitala = nullptr;

    QCheckBox* cbTylkoWolne = nullptr;
    QLabel* lPacjent = nullptr;
    TKvnEdit* ePacjent = nullptr;
    TKvnBitBtn* btnOdswiez = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Filtruj(KvnDataSet& d, bool& accept) const;
    void ZbudujDrzewo();
    bool Wybieralny() const;
    QString NazwaOddzialu(int AZaklad);

    int FTryb = 0;
    int FOddzial = 0;
    bool m_wczytane = false;
    QColor OrygColorPacjent;
    QHash<int, QString> m_oddzialy;
};
