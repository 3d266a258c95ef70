#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

class TKvnClientDataSet;
class TKvnOpenDataObject;

// The store of the XML documents of stays and visits: the status row of a stay or visit
// (HISTORIAXML) in HistoriaXML and its numbered documents (POZYCJEHISTORIXML) in
// PozycjeHistoriXML, each shown with its message description and who made it. Other modules read
// the tables directly for their guards; this module is for the windows that show or store the
// documents. A document goes to the database as a bound parameter, whatever its length.
class TdmHistoriaXML : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmHistoriaXML(QObject* owner = nullptr);
    ~TdmHistoriaXML() override;

    TKvnClientDataSet* HistoriaXML() const { return m_historia; }
    TKvnClientDataSet* PozycjeHistoriXML() const { return m_pozycje; }

    // The status row with that key; with APobrWersji also the versions of its last NFZ position.
    void HistoriaXMLOtworz(int AKlucz, bool APobrWersji);
    // The rows of the patient, stay and visit, only of type ATyp when given (a clinic visit's
    // documents asked for as 'R' are stored as 'A'); the versions are those of the first row.
    void HistoriaXMLOtworz(int APacjent, int APobyt, int AWizyta, const QString& ATyp, bool APobrWersji);
    void HistoriaXMLWyczysc();

    // The row of that stay (one row for types 'S' and 'I', whatever the visit) or visit and type,
    // put in edit; a new one appended when there is none. Gives whether the row existed.
    bool HistoriaXMLOtworzLubUtworz(int APacjent, int APobyt, int AWizyta, const QString& ATyp);
    // The row of that key, put in edit; gives whether it exists.
    bool HistoriaXMLOtworzLubUtworz(int AKlucz);
    // Writes the row being edited or appended; unless ABezRefresh reads it again and stands on it.
    void HistoriaXMLZapisz(bool ABezRefresh);

    // Every position of every status row of the object's "pacjent", by row and position.
    void PozHistoriiXMLOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The positions matching the condition over PX (the positions) and HX (their status row),
    // with the values of its parameters, by row and position; an empty condition only closes them.
    void PozHistoriiXMLOtworz(const QString& AWar, const QVariantList& AParams = {});
    void PozHistoriiXMLWyczysc();
    // Writes the position being edited or appended; unless ABezRefresh reads the positions again
    // and stands on it.
    void PozHistoriiXMLZapisz(bool ABezRefresh);

    // The signatures of a stay or visit of one signed-data kind (ATyp + AGrupa + APodGrupa) and
    // signed record (0 = the whole record), on the status row opened or made for them, standing on
    // the last one.
    void OtworzPodpisy(int APacjent, int APobyt, int AWizyta, const QString& ATyp, const QString& AGrupa,
                       const QString& APodGrupa, int AKlucz_danych);
    // Stores a signature of what OtworzPodpisy opened, as the next position of the row.
    void ZapiszPodpis(const QString& AXML);
    // The grouper documents of a ward stay on its status row, standing on the last one.
    void OtworzLubUtworzJGP(int APacjent, int APobyt);
    // Stores a grouper document (ZG, OG, RG, WG) as the next position of the ward stay's row.
    void ZapiszJGP(const QString& ATypKomunikatu, const QString& AXML);

    // The stay-data and settlement versions the row's last NFZ message carried; 0 when none.
    int Wersja_pobytu() const { return m_wersjaPobytu; }
    int WersjaRozlPobytu() const { return m_wersjaRozlPobytu; }

    // The document type a request stands for: 'R' is kept as 'A'.
    static QString TypDokumentu(const QString& ATyp);

private:
    void PobierzWersje();
    void OtworzPozycje(const QString& warunek, const QVariantList& params);
    // A new row starts with no NFZ state and every position pointer at 0.
    void UstawNowyWiersz(const QDateTime& czas);
    int NastepnyLp() const;

    struct Podpisy {
        QString typ;
        QString grupa;
        QString podGrupa;
        QString typDanych;
        int kluczDanych = 0;
        int wizyta = 0;
    };

    TKvnClientDataSet* m_historia = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    int m_wersjaPobytu = 0;
    int m_wersjaRozlPobytu = 0;
    Podpisy m_podpisy;
};
