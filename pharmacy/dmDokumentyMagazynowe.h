#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class TdmDataBase;

// One line of a stock document: what the caller fills before posting it. The quantity is taken
// from the chosen stock record and the value is worked out there.
struct TPozycjaObrotu {
    int Historia = 0;
    int Pacjent = 0;
    int Pobyt = 0;
    int WMagazynie = 0;
    double IloscDawek = 1;
    double Dawka = 0;
    double Ilosc = 0;
    double Zuzycie = 0;
};

// The stock-document module: headers of ObrotyMagazynu of the store, period and kinds set on it,
// and their lines in PozycjaObrotu. A line is posted and deleted under the reservation of its
// stock record, so two workstations never take from the same batch at once.
// Each of these runs as a unit of work of its own, committed before the reservation is given
// back, so it is called with no transaction open.
class TdmDokumentyMagazynowe : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmDokumentyMagazynowe(TdmDataBase* session = nullptr, QObject* parent = nullptr);

    QString TypMaterialu;
    QString Przych_rozch = QStringLiteral("-");
    QString Typ_dokum;
    QString PodTyp_dokum;
    int Magazyn = 0;
    int Rok = 0;
    int Miesiac = 0;

    // Inserts a header of the store, period and kinds set on the module with a key from
    // DAJ_OBROTYMAGAZYNU and the date of the document given; returns the key.
    int ObrotyMagazynuAppend(const QDateTime& ADataWyst);
    // The store's header of the set period and kinds dated on the day, made when missing. The
    // look-up and the creation run under a reservation of store and day, so workstations
    // asking at once share one document.
    int DokumentDnia(const QDate& ADzien);

    // Posts a new line of the header: the stock record's quantity goes down by the line's, the
    // line is valued at the record's price rounded to 2 decimals. Raises "Dane zajęte, proszę
    // spróbować ponownie za chwilę" while another workstation holds the stock record. Returns
    // the line's key.
    int PozycjaObrotuZapisz(int AObrot, const TPozycjaObrotu& APozycja);
    // Deletes the line and gives its quantity back to its stock record, under the same
    // reservation.
    void PozycjaObrotuUsun(int APozycja);
    // The value the line takes out of stock, rounded to 2 decimals.
    double RozchodPozycji(int APozycja);

private:
    TdmDataBase& Session() const;
    // Runs the work while this workstation holds the reservation, waiting a little for a
    // holder that is about to finish.
    void PodRezerwacja(const QString& AZasob, const std::function<void()>& AWork);

    TdmDataBase* m_session;
};
