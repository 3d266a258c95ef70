#pragma once

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <vector>

class KvnDataSet;
class TKvnFields;
class TKvnSqlQuery;

// The calculated fields of the sick-leave certificates, computed alike on the dataset and on the
// provider side.

// Adds the calculated fields of the certificates to a dataset that is not open yet; their
// dependency lines (the insured person, the doctor and the unit are read again only when their
// keys changed).
void DodajPolaZwolnien(KvnDataSet& dataSet);
QStringList ZaleznosciZwolnien();

// The look-ups of the calculated fields, each prepared once per module and reused for every row.
// The patient's certificates (their periods, codes and whether they have payers) are read once
// per opening of the list: a chain of continuations and the rows without ZUS data need no
// statement of their own per row.
struct TZapytaniaZwolnien {
    TZapytaniaZwolnien();
    ~TZapytaniaZwolnien();
    // The next row reads the patient's certificates again.
    void Zapomnij() {
        pacjentZbioru = 0;
        pamiec.clear();
    }

    struct Okres {
        QDateTime od, doDnia;
    };
    std::unique_ptr<TKvnSqlQuery> pacjent, urodzony, lekarz, zaklad, stanZus, zmianyDokumentow,
        pozniejszeWysylki, zwolnieniaPacjenta;
    int pacjentZbioru = 0;
    // By disease code, each in the order of the last day.
    std::map<QString, std::vector<Okres>> okresy;
    QSet<int> zPlatnikami;
    // The rows of the person, doctor and unit look-ups by statement and key.
    std::map<std::pair<const void*, int>, QVariantList> pamiec;
};

void PolaZwolnienia(TKvnFields& record, TZapytaniaZwolnien& zapytania);

// The shown texts of the payers, dispatches and documents of a certificate: the cases and
// statuses by the program's dictionaries, the payer's name and identifier, and whether a dispatch
// is its payer's last.
void DodajPolaPlatnikowZwolnienia(KvnDataSet& dataSet);
void PolaPlatnika(TKvnFields& record);
void DodajPolaWysylekZwolnienia(KvnDataSet& dataSet);
void PolaWysylki(TKvnFields& record, TZapytaniaZwolnien& zapytania);
void DodajPolaDokumentowZwolnienia(KvnDataSet& dataSet);
void PolaDokumentu(TKvnFields& record);
