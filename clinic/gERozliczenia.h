#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QComboBox;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnClientDataSet;
class TKvnDBGrid;
class TdmPacjenci;
class TdmTeleSerwer;

// "Płatności internetowe": a patient's payments registered through the patient portal; at the
// desk, with the right and a portal installation, the patient's price-list items go into a basket,
// the portal gives the discount, registers the payment and its payments are stored. Opened on the
// context below. Every register or cancel is journalled in
// EROZLICZENIA_ZLECENIA before the portal is asked and completed from the portal's stored answer,
// so a payment the portal took is written here too, once, even after a failed local write.
class TdlgERozliczenia : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgERozliczenia(QWidget* parent = nullptr);
    ~TdlgERozliczenia() override;

    void Install() override;
    void KvnTestForm();

    // The patient's items of the chosen branch from the portal.
    void WczytajCenniki();
    void DoKoszyka();
    void ZKoszyka();
    void Rejestruj();
    void Anuluj();
    // A journalled register whose answer was not yet written: written from the stored answer.
    void Dokoncz(int AZlecenie);
    // Every such register or cancel of the patient.
    void DokonczWszystkie();

    // The payment object of the basket, as the portal takes it.
    QJsonObject ObiektZaplaty() const;

    TKvnClientDataSet* Cenniki() const { return m_cenniki; }
    TKvnClientDataSet* Koszyk() const { return m_koszyk; }
    double Suma() const { return FSuma; }
    double Rabat() const { return FRabat; }
    bool Rozliczanie() const { return FErozliczanie; }

    QComboBox* Filie = nullptr;
    QComboBox* OkresOd = nullptr;
    QComboBox* OkresDo = nullptr;
    QLabel* lblSuma = nullptr;
    QLabel* lblRabat = nullptr;
    QLabel* lblNiedokonczone = nullptr;
    QTabWidget* Strony = nullptr;
    TKvnDBGrid* grdERozliczenia = nullptr;
    TKvnAction* actDoKoszyka = nullptr;
    TKvnAction* actZKoszyka = nullptr;
    TKvnAction* actRejestruj = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actDokoncz = nullptr;

protected:
    void OkExecute() override;

private:
    void Buduj();
    void WypelnijFilie();
    void WypelnijMiesiace();
    void PoZmianieFilii();
    void PrzeliczRabat();
    void PokazSumy();
    void OtworzPlatnosci(int AKlucz = 0);
    void PokazNiedokonczone();
    // The journal row of a call about to be made, committed before it: its key.
    int ZamiarWJournalu(const QString& ARodzaj, const QString& ADane);
    void StanJournalu(int AZlecenie, const QString& AStan, const QString& AOdpowiedz, const QString& ABlad);
    // The payments of the portal's answer, keyed by the portal's own keys, and the journal row
    // recorded, in one transaction.
    void ZapiszOdpowiedz(int AZlecenie, const QJsonObject& AOdpowiedz);
    // The cancelled payment's way 'A' and the journal row recorded, in one transaction.
    void ZapiszAnulowanie(int AZlecenie, int AKlucz);
    // The local write after the portal's yes failed: told, and offered again from the answer.
    void ZapisPoOdpowiedzi(int AZlecenie, const std::function<void()>& AZapis);
    void Przenies(TKvnClientDataSet& AZ, TKvnClientDataSet& ADo);
    bool MiesiecznaOplata(const QString& ADzialanie) const;
    int Pacjent() const;

    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TdmTeleSerwer> m_teleSerwer;
    TKvnClientDataSet* m_cenniki = nullptr;
    TKvnClientDataSet* m_koszyk = nullptr;
    KvnDataSource* m_srcPlatnosci = nullptr;
    KvnDataSource* m_srcCenniki = nullptr;
    KvnDataSource* m_srcKoszyk = nullptr;
    double FSuma = 0;
    double FRabat = 0;
    bool FWybor = false;
    bool FErozliczanie = false;
};

// The patient whose payments are shown, and the choice mode (pick a paid payment not yet
// invoiced).
struct TKontekstERozliczen {
    static constexpr const char* Opis = "moduł pacjentów i tryb wyboru";
    // Argument 0 the choice mode; the parameter object the patients' module.
    static TKontekstERozliczen ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);

    TdmPacjenci* Pacjenci = nullptr;
    bool Wybor = false;
};
