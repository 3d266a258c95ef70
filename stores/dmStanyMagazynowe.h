#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <map>
#include <memory>

class TKvnClientDataSet;
class TKvnOpenDataObject;
class TdmDataBase;
class TobjMagazynu;
struct TZapytaniaStanu;

// The stock module of a store: its stock records (WMagazynie, one per product batch held), their
// monthly turnover (ObrotyMiesieczne) and the stock lists (WykazStanow).
class TdmStanyMagazynowe : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmStanyMagazynowe(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmStanyMagazynowe() override;

    // The store object owning the module, set by it.
    TobjMagazynu* objMagazynu = nullptr;
    // The stock-document module sets it while it writes stock records from document lines.
    bool ZapisObrotu = false;

    const QString& TypMaterialu() const { return m_typMaterialu; }
    // Also written into the stock record's calculation state (CALCULATE/TYPMATERIALU).
    void SetTypMaterialu(const QString& value);
    int Magazyn() const { return m_magazyn; }
    // Also written into the stock record's calculation state (CALCULATE/MAGAZYN).
    void SetMagazyn(int value);

    // The key of the open stock record, 0 when none. Another key opens its record (an empty
    // dataset for an unknown key); the same key above 0 reads the record again.
    int KluczStanu() const { return m_kluczStanu; }
    void SetKluczStanu(int value);

    // --- One stock record ------------------------------------------------------------------------

    TKvnClientDataSet* WMagazynie() const { return m_wMagazynie; }
    // Another key opens that record; the same key reads it again unless it is being edited.
    void WMagazyniePobierz(int AWMagazynie);
    // A new record of the store under a key from DAJ_WMAGAZYNIE, which becomes KluczStanu.
    void WMagazynieAppend();
    // Posts an open edit and applies what the record holds.
    void WMagazynieZapisz();
    void WMagazynieAnuluj();
    // Deletes the record with its monthly turnover, then closes it. Refused with "Niezerowy stan"
    // while any quantity or value is left and with "Występują dokumenty obrotowe" while document
    // lines lie on it; the record and its turnover then stay as they were.
    void WMagazynieUsun();
    void WMagazynieWyczysc();

    // The monthly turnover of a stock record by year and month; the list of the same record is
    // read again.
    TKvnClientDataSet* ObrotyMiesieczne() const { return m_obrotyMiesieczne; }
    void ObrotyMiesiecznePobierz(int AWMagazynie);
    void ObrotyMiesieczneWyczysc();

    // --- Stock lists (each closes the list first and binds every value) ----------------------------

    TKvnClientDataSet* WykazStanow() const { return m_wykazStanow; }
    // The usable stock of the product in the unit: records of no patient or of APacjent, not
    // expired on the day, still held, of the status ("A": usable, another: exactly that, empty:
    // any) and, when given, of the visit type. Undated records first, then by expiry.
    void WykazStanowOtworz(int AZaklad, int APacjent, int AProdukt, const QDate& ANaKiedy,
                           const QString& AStatus, const QString& ATypWizyty);
    // The stock of the product held in every unit, by unit name and expiry.
    void WykazStanowOtworz(int AProdukt, const QString& AStatus);
    // The bar-code look-up: the usable records of the unit for the patient and stay on the day
    // whose product carries the code (and, when given, of the batch), the batch that expires first
    // first. A 13-digit code also finds its 14-digit form with a leading 0 and back. Raises "Brak
    // kodu kreskowego" for an empty code and "Błedny kod kreskowy" for one of another length.
    void WykazStanowOtworz(int AZaklad, int APacjent, int APobyt, const QString& AEAN, const QString& ASeria,
                           const QDate& ANaKiedy);
    // The stock records the look-up lists, by the values of its open-data object: store
    // (ZakladWykazuStanow), patient and stay (PacjentWykazuStanow, PobytWykazuStanow: records of
    // nobody or of them), only those still held (NiezeroweWykazuStanow), a fragment of the
    // product's name (NazwaWykazuStanow) and the visit type (TypWizyty). Soonest expiry first.
    void WykazStanowOtworz(TKvnOpenDataObject& AWarunki);
    // The turnover from AOd to ADo of the unit's records (by record: receipt quantity and value,
    // withdrawn quantity and value, as ObrotyWMagazynieWOkresie gives them, a record without lines
    // left out) for the next list of the unit over those days: summed by a caller that read the
    // lines anyway, so that the list reads only the opening stock. Any other opening drops it.
    void WykazStanowObrotyOkresu(int AZaklad, const QDate& AOd, const QDate& ADo,
                                 std::map<int, std::array<double, 4>> AObroty);
    // The unit's stock records whose product row is gone.
    static QList<int> RekordyBezProduktu(int AZaklad);

private:
    TdmDataBase& Session() const;
    void OtworzStan(int AKlucz);
    void PrzedUsunieciem();
    void OtworzWykaz(const QStringList& AWarunki, const QVariantList& AParametry, const QString& APorzadek);

    TdmDataBase* m_session;
    QString m_typMaterialu;
    int m_magazyn = 0;
    int m_kluczStanu = 0;
    int m_kluczObrotow = 0;
    TKvnClientDataSet* m_wMagazynie = nullptr;
    TKvnClientDataSet* m_obrotyMiesieczne = nullptr;
    TKvnClientDataSet* m_wykazStanow = nullptr;
    std::unique_ptr<TZapytaniaStanu> m_zapytania;
};
