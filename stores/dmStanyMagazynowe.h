#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class TKvnClientDataSet;
class TKvnOpenDataObject;
class TdmDataBase;
class TKvnSqlQuery;

// The stock-records module of a store: rows of WMagazynie, one per product batch held.
class TdmStanyMagazynowe : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmStanyMagazynowe(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmStanyMagazynowe() override;

    // The stock records of the unit still to give out for the patient and stay on the date whose
    // product carries the bar code (and, when given, of the batch), soonest expiry first. A
    // 13-digit code also finds its 14-digit form with a leading 0 and back. Raises "Brak kodu
    // kreskowego" for an empty code and "Błedny kod kreskowy" for one of another length.
    void WykazStanowOtworz(int AZaklad, int APacjent, const QDate& AData, const QString& ASeria,
                           const QString& AKodKreskowy, int APobyt);
    // The usable stock records of the product in the unit for the patient on the date: of him or
    // of nobody, not expired, still held, of the visit type and the status when given. Records
    // without an expiry date come first, then the soonest to expire: what would go out of date
    // is given before what keeps.
    void WykazStanowOtworz(int AZaklad, int APacjent, const QString& ATypWizyty, const QString& AStatus,
                           const QDate& AData, int AProdukt);
    // The rows opened last (columns KLUCZ, MATERIAL, PRODUKT, ILOSC, CENA, SERIA,
    // DATA_WAZNOSCI).
    TKvnSqlQuery& WMagazynie() const { return *m_wMagazynie; }

    // The stock records the look-up lists, by the values of its open-data object: store
    // (ZakladWykazuStanow), material type (TypWykazuStanow), patient and stay (PacjentWykazuStanow,
    // PobytWykazuStanow: records of nobody or of them), only those still held
    // (NiezeroweWykazuStanow), a fragment of the product's name (NazwaWykazuStanow) and the visit
    // type (TypWizyty). Soonest expiry first.
    void WykazStanowOtworz(TKvnOpenDataObject& AWarunki);
    TKvnClientDataSet* WykazStanow() const { return m_wykazStanow; }

private:
    TdmDataBase& Session() const;

    TdmDataBase* m_session;
    std::unique_ptr<TKvnSqlQuery> m_wMagazynie;
    TKvnClientDataSet* m_wykazStanow = nullptr;
};
