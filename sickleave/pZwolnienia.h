#pragma once

#include "reports/tmpKvnPrintoutForm.h"

#include <memory>

class KvnDataSource;
class QCheckBox;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmPacjenci;
class TdmZwolnienia;

// The sick-leave window's stay object with its patients' and sick-leave modules.
struct TKontekstDrukuZwolnien {
    static constexpr const char* Opis = "dane wizyty pacjenta z modułem zwolnień";
    TKvnOpenDataObject* Obiekt = nullptr;
    TdmPacjenci* Pacjenci = nullptr;
    TdmZwolnienia* Zwolnienia = nullptr;
    // The parameter object the stay object with its modules "dmPacjenci" and "dmZwolnienia".
    static TKontekstDrukuZwolnien ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Drukowanie zwolnień": the current certificate of the sick-leave window printed as the ZUS ZLA
// form of each chosen document (ZWL), the statement of its cancellation (UNW) and the older
// paper form (STR). The parameter object is the sick-leave window's context; its sick-leave
// module says which certificate and payer are current. The window reads the saved certificate
// through a storage module of its own.
class TprnZwolnienia : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZwolnienia(QWidget* parent = nullptr);
    ~TprnZwolnienia() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }

    TdmZwolnienia* dmZwolnieniaDruk() const { return FdmZwolnieniaDruk.get(); }

    // "Zakres": 0 the current payer, 1 all payers, 2 the payers without a PUE profile, 3 those
    // not to be notified.
    TKvnRadioGroup* rgZakres = nullptr;
    QCheckBox* cbTylkoOstatnia = nullptr;

private:
    void Poczatek(TKvnReport* AReport);
    void WybierzZwolnienie();
    void WybierzDokumenty(const QString& ARodzaj);
    void ZmianaDokumentu();

    std::unique_ptr<TdmZwolnienia> FdmZwolnieniaDruk;
    std::unique_ptr<TKvnOpenDataObject> FobjZwolnienia;
    TKvnOpenDataObject* FobjZewnetrzny = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZwolnienia* FdmZwolnieniaBiezace = nullptr;
    KvnDataSource* srcDokumenty = nullptr;
};
