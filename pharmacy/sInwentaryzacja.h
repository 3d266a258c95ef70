#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class TKvnComboBox;
class TdmInwentaryzacja;

// "Wybór dokumentu inwentaryzacyjnego": the store's stocktaking documents of a period, over the
// stocktaking module given as the parameter object; arguments year and month (texts). The pick's
// klucz, rok and miesiac go back to the caller.
class TskInwentaryzacja : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskInwentaryzacja(QWidget* parent = nullptr);
    ~TskInwentaryzacja() override;

    void Install() override;
    void OpenData(bool ARefresh) override;

    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;

private:
    TdmInwentaryzacja* FdmInwentaryzacja = nullptr;
    int FMagazyn = -1;
    bool FWstrzymaj = false;
};
