#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnMemoFileDataSet;
class TKvnOpenDataObject;
class TZapytaniaCen;
class TdmOsoby;

// The sales price lists: the lists, their items with the current price of an item for a firm and
// a day, the items' components, performing units and persons, the price kinds with their
// margins, firm prices by contract and package, the patients' packages, and the commission and
// promotion groups.
class TdmCennikiSprzedazy : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmCennikiSprzedazy(QObject* owner = nullptr);
    ~TdmCennikiSprzedazy() override;

    TKvnClientDataSet* CennikiSprzedazy() const { return m_cenniki; }
    TKvnClientDataSet* CenySprzedazy() const { return m_ceny; }
    TKvnClientDataSet* SkladnikiCen() const { return m_skladniki; }
    TKvnClientDataSet* JednostkiWykonujace() const { return m_jednostki; }
    TKvnClientDataSet* OsobyWykonujace() const { return m_osoby; }
    TKvnMemoFileDataSet* RodzajeCen() const { return m_rodzajeCen; }
    TKvnClientDataSet* CenyFirmowe() const { return m_cenyFirmowe; }
    TKvnClientDataSet* WykazCenFirmowych() const { return m_wykaz; }
    TKvnClientDataSet* PakietyPacjentow() const { return m_pakiety; }
    TKvnClientDataSet* GrupyProwizyjne() const { return m_grupy; }
    TKvnClientDataSet* Prowizje() const { return m_prowizje; }
    TKvnClientDataSet* PozycjeProwizji() const { return m_pozycje; }

    // The financial entity whose lists are made and checked.
    int Podmiot = 0;
    int AktualnoscProwizji = 1;
    QDate ProwizjeNaDzien = QDate::currentDate();
    int CennikProwizji = 0;
    bool WstawianiePozycjiProwizji = false;
    bool SynchronizacjaCenyFirmowej = false;
    // A persons module of the caller: when set it lists the persons of the current group.
    QPointer<TdmOsoby> dmOsoby;

    // --- Lists ---
    void CennikiOtworz(int APodmiot);
    void CennikiAppend();
    void CennikiZapisz();
    void CennikiAnuluj();
    void CennikiUsun();
    QString SlownikCennikow(const QString& ATypy) const;

    // --- Items ---
    void CenyOtworz(int AKlucz);
    void CenyOtworz(TKvnOpenDataObject& AOpenDataObject);
    void CenyAppend();
    void CenyZapisz();
    void CenyAnuluj();
    void CenyUsun();
    void CenyWyczysc();
    void FiltrujCene(const QString& ANazwa);
    void ZamknijFiltrCeny();
    void SkladnikiCenOtworz(int ACena);
    void SkladnikiCenDolacz(int ACena, int ASkladnik, const QString& ATyp);
    void SkladnikiCenOdlacz(int ACena, int ASkladnik, const QString& ATyp);
    void SkladnikiCenWyczysc();
    void JednostkiWykonujaceOtworz(int ACena);
    void JednostkiWykonujacePodlacz(int ACena, int AZaklad);
    void JednostkiWykonujaceOdlacz(int ACena, int AZaklad);
    void JednostkiWykonujaceWyczysc();
    void OsobyWykonujaceOtworz(int ACena);
    void OsobyWykonujacePodlacz(int ACena, int AOsoba);
    void OsobyWykonujaceOdlacz(int ACena, int AOsoba);
    void OsobyWykonujaceWyczysc();

    // --- Price kinds ---
    QString SlownikRodzajowCen() const;
    double MarzaCeny(const QString& ARodzajCeny) const;

    // --- Firm prices and patients' packages ---
    void WykazCenFirmowychOtworz(int AFirma, const QString& APakiet, const QDate& AData_od,
                                 const QDate& AData_do);
    void WykazCenFirmowychOtworz(int AUmowa, int AWersja, const QString& APakiety);
    void WykazCenFirmowychWyczysc();
    void PodlaczCeneFirmowa();
    void CenyFirmoweAppend(int AUmowa, int AWersja, int ACenaSprzedazy);
    void CenyFirmoweZapisz();
    void CenyFirmoweAnuluj();
    void CenyFirmoweUsun();
    void NowaWersjaCenFirmowych(int AUmowa, int AWersja);
    QString SlownikPakietowUmowy(int AUmowa, int AWersja) const;
    void PakietyPacjentowOtworz(int APacjent);
    void PakietyZapisz();
    void PakietyAnuluj();
    void PakietyUsun();

    // --- Commission and promotion groups ---
    void GrupyProwizyjneOtworz(const QString& ATyp);
    void GrupyProwizyjneAppend(int AOsoba);
    void GrupyProwizyjneZapisz();
    void GrupyProwizyjneAnuluj();
    void GrupyProwizyjneUsun();
    void PodlaczOsobyGrupy();
    QString DolaczDoGrupy(int AOsoba);
    void OdlaczOdGrupy(int AOsoba);
    void PodlaczProwizje();
    void ProwizjeAppend();
    void ProwizjeZapisz();
    void ProwizjeAnuluj();
    void ProwizjeUsun();
    void PodlaczPozycjeProwizji();
    void PozycjeProwizjiDolacz(int ACennik, int ACenaSprzedazy, double ACena, bool AApply);
    void PozycjeProwizjiUsun();

private:
    void Utworz();
    void CenaPrzedZapisem();
    void CenaPrzedUsunieciem();
    void CennikPrzedZapisem();
    void CenaFirmowaPrzedZapisem();
    void PakietPrzedZapisem();
    void ProwizjaPrzedZapisem();
    void RodzajZmieniony();
    void TeledzialanieZmienione();
    void PakietZmieniony(bool lista);
    int FirmaProwizji(int AProwizja) const;

    TKvnClientDataSet* m_cenniki = nullptr;
    TKvnClientDataSet* m_ceny = nullptr;
    TKvnClientDataSet* m_skladniki = nullptr;
    TKvnClientDataSet* m_jednostki = nullptr;
    TKvnClientDataSet* m_osoby = nullptr;
    TKvnMemoFileDataSet* m_rodzajeCen = nullptr;
    TKvnClientDataSet* m_cenyFirmowe = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_pakiety = nullptr;
    TKvnClientDataSet* m_grupy = nullptr;
    TKvnClientDataSet* m_prowizje = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    QDate m_dataPakietu;
    QString m_nazwaFiltruCeny;
    QString m_typGrupyProwizyjnej;
    bool m_obslugaPakietow = false;
    bool m_wstawianiePozycji = false;
    std::unique_ptr<TZapytaniaCen> m_zapytaniaCen;
};
