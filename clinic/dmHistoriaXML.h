#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class TKvnClientDataSet;
class TKvnOpenDataObject;

// The store of the XML documents of stays and visits: the status row of a stay or visit
// (HISTORIAXML) in HistoriaXML and its numbered documents (POZYCJEHISTORIXML) in
// PozycjeHistoriXML, each shown with its message description and who made it. Other modules read
// the tables directly for their guards; this module is for the windows that show or store the
// documents.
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

    // Every position of every status row of the object's "pacjent", by row and position.
    void PozHistoriiXMLOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The positions matching the condition over PX (the positions) and HX (their status row),
    // with the values of its parameters, by row and position; an empty condition only closes them.
    void PozHistoriiXMLOtworz(const QString& AWar, const QVariantList& AParams = {});
    void PozHistoriiXMLWyczysc();

    // The stay-data and settlement versions the row's last NFZ message carried; 0 when none.
    int Wersja_pobytu() const { return m_wersjaPobytu; }
    int WersjaRozlPobytu() const { return m_wersjaRozlPobytu; }

private:
    void PobierzWersje();
    void OtworzPozycje(const QString& warunek, const QVariantList& params);

    TKvnClientDataSet* m_historia = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    int m_wersjaPobytu = 0;
    int m_wersjaRozlPobytu = 0;
};
