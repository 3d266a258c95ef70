#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmProduktyUmowy;
class TdmSwiadczenia;

// What a look-up of NFZ entries is opened on: the settlement year (0 or less: the current one).
struct TKontekstRokuNFZ {
    static constexpr const char* Opis = "rok rozliczenia NFZ";
    int Rok = 0;
    // Argument 0 the year.
    static TKontekstRokuNFZ ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The look-ups of NFZ entries of a settlement year: a fragment of the code and of the name ("%"
// stands for any text), the activity and the year, opened on the context above.
class TskRokuNFZ : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskRokuNFZ(QWidget* parent = nullptr);
    ~TskRokuNFZ() override;

    void Install() override;

    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    TKvnEdit* Symbol = nullptr;
    TKvnEdit* Nazwa = nullptr;
    TKvnComboBox* Aktywne = nullptr;
    TKvnComboBox* Rok = nullptr;

protected:
    // Whether the year of the arguments is taken at every opening or only at the first.
    virtual bool RokPrzyKazdymOtwarciu() const = 0;
    void UstawRok();

    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
};

// "Produkty NFZ": the NFZ contract products of a year.
class TskProduktyNFZ : public TskRokuNFZ {
    Q_OBJECT

public:
    explicit TskProduktyNFZ(QWidget* parent = nullptr);
    ~TskProduktyNFZ() override;

    void OpenData(bool ARefresh) override;
    TdmProduktyUmowy* dmProduktyUmowy() const { return m_dm.get(); }

protected:
    bool RokPrzyKazdymOtwarciu() const override { return true; }

private:
    std::unique_ptr<TdmProduktyUmowy> m_dm;
};

// "Świadczenia NFZ": the entries of the services dictionary with points in a year.
class TskSwiadczeniaNFZ : public TskRokuNFZ {
    Q_OBJECT

public:
    explicit TskSwiadczeniaNFZ(QWidget* parent = nullptr);
    ~TskSwiadczeniaNFZ() override;

    void OpenData(bool ARefresh) override;
    TdmSwiadczenia* dmSwiadczenia() const { return m_dm.get(); }

protected:
    bool RokPrzyKazdymOtwarciu() const override { return false; }

private:
    std::unique_ptr<TdmSwiadczenia> m_dm;
};
