#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPalette>

class TKvnComboBox;
class TKvnEdit;
class TdmDokumentyMagazynowe;

// The stock-document look-up of the ward pharmacy ("Wybór dokumentu") over the document list of
// the caller's stock-document module, given as the parameter object. Arguments: 0 the register
// dictionary (key=name lines), 1 year, 2 month, 3 the register to select, 4 the register fixed,
// 5 the firm whose documents are listed (0 all), 6 the sending store: above 0 lists only its
// accepted issue transfers to this store not taken yet, 7 errors of the caller's choice are shown
// and the window stays open.
class TskDokumentyMagazynowe : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskDokumentyMagazynowe(QWidget* parent = nullptr);
    ~TskDokumentyMagazynowe() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TKvnOpenDataObject& Warunki() { return FWarunki; }
    int MagazynWysylajacy() const { return FWysylajacy; }
    // Moves to the first listed document whose number starts with the text, in any letter case;
    // false (the text red) when none does.
    bool SzukajNumeru(const QString& ATekst);

    TKvnComboBox* Rejestr = nullptr;
    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnEdit* Numer = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);

    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TKvnOpenDataObject FWarunki;
    QPalette FKolorNumeru;
    int FWysylajacy = 0;
    bool FPokazBledy = false;
    bool FInstalacja = false;
};
