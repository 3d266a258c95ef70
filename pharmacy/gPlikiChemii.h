#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QLineEdit;
class QToolButton;

// The two files of the NFZ chemotherapy product dictionaries chosen for the import, for the
// formulary after the dialog closed with OK.
inline QString PlikSlownikaChemii;
inline QString PlikWykazuChemii;

// "Pobranie słowników produktów chemioterapii": the smaller dictionary (*.xml) and the larger list
// (*.xml or the packed *.prh); OK only with both chosen.
class TdlgPlikiChemii : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPlikiChemii(QWidget* parent = nullptr);
    ~TdlgPlikiChemii() override;

    void Install() override;
    void UstawStany();

    QLineEdit* eSlownik = nullptr;
    QLineEdit* eWykaz = nullptr;
    QToolButton* btnSlownik = nullptr;
    QToolButton* btnWykaz = nullptr;

protected:
    void OkExecute() override;

private:
    void Wybierz(QLineEdit* APole);
};
