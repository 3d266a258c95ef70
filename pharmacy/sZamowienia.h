#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QString>
#include <memory>

class TKvnComboBox;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmZamowienia;

// What the order look-up is opened on: the orders module, the year (a text), the orderer and the
// executor unit (0 any), and whether the execution columns and the state choice are hidden.
struct TKontekstWyboruZamowienia {
    static constexpr const char* Opis = "moduł zamówień i warunki wyboru";
    TdmZamowienia* Zamowienia = nullptr;
    QString Rok;
    int Zleceniodawca = 0;
    int Wykonawca = 0;
    bool BezRealizacji = false;
    // Arguments 0 the year, 1 the orderer, 2 the executor, 3 without execution; the parameter
    // object the orders module.
    static TKontekstWyboruZamowienia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór zamówienia": the orders of a year of an orderer and/or executor, by state, over the
// context's orders module.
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
