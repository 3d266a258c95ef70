#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmZamowienia;

// "Wybór zamówienia": the orders of a year of an orderer and/or executor, by state, over the
// orders module given as the parameter object. Arguments: year (text), orderer unit, executor
// unit, and a flag that hides the execution columns and the state choice.
class TskZamowienia : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskZamowienia(QWidget* parent = nullptr);
    ~TskZamowienia() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    TKvnOpenDataObject& Warunki() const { return *FOpenDataObject; }

    TKvnComboBox* ORok = nullptr;
    TKvnRadioGroup* Warunki_ = nullptr;

private:
    TdmZamowienia* FdmZamowienia = nullptr;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataObject;
    bool FWstrzymaj = false;
};
