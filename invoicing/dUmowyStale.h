#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;

// Standing contracts with firms: their versions, fixed components, packages and registers, and
// the contract list. A contract's versions share its key and number; a new version ends the
// previous one the day before it starts.
class TdmUmowyStale : public QObject {
    Q_OBJECT

public:
    explicit TdmUmowyStale(QObject* parent = nullptr);
    ~TdmUmowyStale() override;

    // One version with its components (by Lp) and packages (by Nazwa).
    void UmowaOtwarcie(int AUmowa, int AWersja);
    // The versions of the register valid in the month; DoFakturowania: only those invoiced in
    // it; AFirma > 0: only that firm's.
    void UmowaOtwarcie(int ARejestr, int ARok, int AMiesiac, bool DoFakturowania, int AFirma);
    void UmowaAppend(int AUmowa, int AWersja, int AFirma);
    // Posts the version being edited and saves it: the number is given out and checked against
    // the register's other contracts while the register-year series is held.
    void UmowaZapisz();
    void UmowaAnuluj();
    void UmowaUsun();
    void UmowaWyczysc();

    void SpecyfikacjaUmowyOtwarcie(int AUmowa, int AWersja);
    void SpecyfikacjaUmowyAppend();
    void SpecyfikacjaUmowyZapisz();
    void SpecyfikacjaUmowyAnuluj();
    void SpecyfikacjaUmowyUsun();

    void PakietyUmowyOtwarcie(int AUmowa, int AWersja);
    void PakietyUmowyAppend();
    void PakietyUmowyZapisz();
    void PakietyUmowyUsun();

    // The next version of the current contract, with its components and packages.
    void NowaWersjaUmowy();

    void DefinicjeUmowStalychOtwarcie();
    void DefinicjeUmowStalychAppend();
    void DefinicjeUmowStalychZapisz();
    void DefinicjeUmowStalychAnuluj();
    void DefinicjeUmowStalychUsun();

    // From the filter fields WykazUmowRejestr, WykazUmowZakres and WykazUmowNaDzien.
    void WykazUmowOtwarcie(const TKvnOpenDataObject& AOpenDataObject);

    TKvnClientDataSet* UmowyStale() const { return FUmowyStale; }
    TKvnClientDataSet* SpecyfikacjaUmowy() const { return FSpecyfikacjaUmowy; }
    TKvnClientDataSet* PakietyUmowy() const { return FPakietyUmowy; }
    TKvnClientDataSet* DefinicjeUmowStalych() const { return FDefinicjeUmowStalych; }
    TKvnClientDataSet* WykazUmow() const { return FWykazUmow; }
    TKvnMemoRecordDataSet* UmowyStaleMemo() const { return FUmowyStaleMemo; }
    KvnDataSource* srcUmowyStale() const { return FsrcUmowyStale; }

    bool ZmianyIlosciCenyUmowy = false;
    bool ZmianyVat = false;
    bool ZmianyWartosci = false;
    // Copies keep the number they were given; imported components leave the totals alone.
    bool KopieUmow = false;
    bool ImportSpecyfikacji = false;

    // The month selection of MIESIACEFAKTUR: empty or ";" is every month.
    static bool FakturowanaWMiesiacu(const QString& AMiesiace, int AMiesiac);

    // The data (DANE) of the firm's newest contract that starts before APrzed and has not ended
    // before AOd; none when no contract overlaps.
    static std::optional<QString> DaneUmowyWOkresie(int AFirma, const QDateTime& APrzed,
                                                    const QDateTime& AOd);
    // The payment of the firm's contract valid on ADzien, only when exactly one is valid then.
    struct TPlatnoscUmowy {
        QString TypPlatnosci;
        int Termin = 0;
    };
    static std::optional<TPlatnoscUmowy> PlatnoscJedynejUmowy(int AFirma, const QDateTime& ADzien);
    // The key and version of the firm's newest contract valid on ADzien (the latest version first).
    struct TWersjaUmowy {
        int Klucz = 0;
        int Wersja = 0;
    };
    static std::optional<TWersjaUmowy> UmowaNaDzien(int AFirma, const QDateTime& ADzien);
    // The versions of the firm's contracts valid on ADzien, by key and version, into UmowyStale.
    void UmowyFirmyNaDzienOtworz(int AFirma, const QDateTime& ADzien);

private:
    void UmowyPrzedZapisem();
    void NumerujIZapisz();
    void UmowyOblicz();
    void SpecyfikacjaOblicz();
    void PrzeliczWartosc();
    void PrzeliczNetto();
    void PrzeliczVat();
    void PrzeliczBrutto();
    void PrzeliczStawke();
    double Stawka() const;
    void DodajDoSum(double netto, double vat, double brutto);
    void PakietPrzedUsunieciem();
    void PakietPrzedZapisem();

    TKvnDataSetProvider* FprvUmowyStale = nullptr;
    TKvnDataSetProvider* FprvSpecyfikacjaUmowy = nullptr;
    TKvnDataSetProvider* FprvPakietyUmowy = nullptr;
    TKvnDataSetProvider* FprvDefinicjeUmowStalych = nullptr;
    TKvnDataSetProvider* FprvWykazUmow = nullptr;
    TKvnClientDataSet* FUmowyStale = nullptr;
    TKvnClientDataSet* FSpecyfikacjaUmowy = nullptr;
    TKvnClientDataSet* FPakietyUmowy = nullptr;
    TKvnClientDataSet* FDefinicjeUmowStalych = nullptr;
    TKvnClientDataSet* FWykazUmow = nullptr;
    TKvnMemoRecordDataSet* FUmowyStaleMemo = nullptr;
    KvnDataSource* FsrcUmowyStale = nullptr;
    // The amounts of the component when its edit began (0 for a new one).
    double FNetto = 0;
    double FVat = 0;
    double FBrutto = 0;
};
