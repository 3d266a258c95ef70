#pragma once

#include <QObject>

class TKvnClientDataSet;
class TKvnFields;
class TKvnOpenDataObject;

// The register of medical devices that orders are booked on (Aparatura_medyczna in
// AparaturaMedyczna), their out-of-use periods (WYLACZENIA_UZYTKOWANIA in WylaczeniaUzytkowania)
// and, read only, the devices' reservations for orders within duties (Rezerwacje_aparatury in
// RezerwacjeAparatury, with the device and the patient). Reservations are written with the orders.
class TdmAparaturaMedyczna : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmAparaturaMedyczna(QObject* owner = nullptr);
    ~TdmAparaturaMedyczna() override;

    TKvnClientDataSet* AparaturaMedyczna() const { return m_aparatura; }
    TKvnClientDataSet* WylaczeniaUzytkowania() const { return m_wylaczenia; }
    TKvnClientDataSet* RezerwacjeAparatury() const { return m_rezerwacje; }

    // The device being edited. Setting it opens that device; 0 or less appends a new device under
    // a new key.
    int KluczAparatu() const { return m_klucz; }
    void SetKluczAparatu(int AKlucz);

    // When on, moving to another device opens its out-of-use periods and closing the devices
    // closes them.
    bool SynchronizacjaWylaczen = false;

    void AparaturaOtworz(int AKlucz);
    // The register by the object's TypAparatuMedycznego (that type only) and Aktywny ("T" active
    // or unmarked, "N" inactive), by name.
    void AparaturaOtworz(TKvnOpenDataObject& AOpenDataObject);
    // Appends a device under a new key, with quantity 1.
    void AparaturaAppend();
    void AparaturaZapisz();
    void AparaturaAnuluj();
    // Deletes the current device with its out-of-use periods in one transaction; a device with
    // reservations, or one whose deletion the database refuses, keeps both.
    void AparaturaUsun();
    void AparaturaWyczysc();

    // The out-of-use periods of the current device, by start.
    void PodlaczWylaczenia();
    // The reservations of a device, a duty and/or an order (each when above 0), by start and device
    // name; with none of them the reservations stay closed.
    void RezerwacjeAparaturyOtworz(int AAparat, int ADyzur, int AZlecenie);

private:
    void OtworzAparature(const QStringList& warunki, const QVariantList& params);
    void Oblicz(TKvnFields& f);

    TKvnClientDataSet* m_aparatura = nullptr;
    TKvnClientDataSet* m_wylaczenia = nullptr;
    TKvnClientDataSet* m_rezerwacje = nullptr;
    int m_klucz = 0;
};

// The device's calculated descriptions: OpisOsoby (the responsible person's surname and first
// name) and OpisProcedury (the procedure's code, or symbol, and name).
void AparaturaMedycznaOblicz(TKvnFields& f);
