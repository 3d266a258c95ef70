#pragma once

#include "framework/dataset/KvnFields.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class KvnDataSet;
class TKvnSqlQuery;

// The calculated fields and the record test of a patient's services, computed alike on the
// dataset and on the provider side, and the readers of the stored NFZ answers they describe.

// Adds the calculated fields of the services to a dataset that is not open yet; their
// dependency lines.
void DodajPolaSwiadczenPacjenta(KvnDataSet& dataSet);
QStringList ZaleznosciSwiadczenPacjenta();

// The description of an NFZ status of a service ("Nierozliczone" for none).
QString OpisStatusuNFZ(const QString& status);

// The confirmation element of an NFZ answer that quotes the key as an attribute value; empty
// when no element does.
QString ZnajdzPotwierdzeniePozycji(const QString& xml, int klucz);
// The description of the first problem of the text; empty when it names none.
QString OpisProblemu(const QString& text);

// The incorrect NFZ answers a list of services reads: each stored answer is read and searched
// once, and the problem it gives for every key its confirmations quote is kept for the next
// service of the same answer.
class TOdpowiedziNFZ {
public:
    // The problem NFZ gave the service in the answer at that position; empty for a correct answer.
    QString OpisBledu(TKvnSqlQuery& query, int historia, int lp, int klucz);
    // What the list reads of a dictionary row (a unit, an entry, a visit's person) is read once per
    // opening too.
    QStringList Slownik(const QString& klucz, const std::function<QStringList()>& czytaj);
    void Wyczysc() {
        m_odpowiedzi.clear();
        m_slownik.clear();
    }

private:
    struct Odpowiedz {
        QString ogolny;
        QHash<int, QString> pozycje;
    };
    QHash<std::pair<int, int>, Odpowiedz> m_odpowiedzi;
    QHash<QString, QStringList> m_slownik;
};

// Fields both service datasets carry; the query is the caller's to reuse, the answers' store
// the list's (none: each service reads its answer).
void PolaWspolneSwiadczen(TKvnFields& record, TKvnSqlQuery& query, TOdpowiedziNFZ* odpowiedzi = nullptr);
void PolaSwiadczeniaPacjenta(TKvnFields& record);
// The list of services by conditions: patient, period, and the person responsible for the unit.
void DodajPolaWykazuSwiadczen(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuSwiadczen();
void PolaWykazuSwiadczen(TKvnFields& record, TOdpowiedziNFZ& odpowiedzi);

// The entitlements of a stay or visit: the commune of the insurance document, the descriptions of
// its title, payer and document type, and its end to show.
void DodajPolaUprawnien(KvnDataSet& dataSet);
QStringList ZaleznosciUprawnien();
void PolaUprawnien(TKvnFields& record);

// The purchase-invoice links of a service: the seller, invoice and stock receipt of the stock line
// drawn on, what of the line is left after every link, and the link's quantity in units and value.
void DodajPolaFakturZakupu(KvnDataSet& dataSet);
void UstawFormatyFakturZakupu(KvnDataSet& dataSet);
void PolaFakturZakupu(TKvnFields& record);
// The quantity of active substance in a quantity of a chemotherapy drug's units: the units times
// the product's quantity of its unit of measure per unit (Produkty.ILOSC_J_MIARY), to 4 places.
// The services window, the invoice dialog and the NFZ report all count the substance by it.
double IloscSubstancjiCzynnej(double AIlosc, double AIloscJMiary);

// Before edit a service with corrections is refused; before post its dates, a future end and a
// one-off service done more than once are checked; before delete a service reported to NFZ is
// refused unless no correct phase-I confirmation came after its creation day.
void TestSwiadczeniaPacjenta(TKvnFields& record, TKvnDataSetTestMode mode, QString& error,
                             TKvnDataSetTestResult& result);
