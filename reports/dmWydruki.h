#pragma once

#include "reports/KvnReport.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class FbStatement;
class KvnDataSet;
class TKvnSqlQuery;

// One stored definition of WYDRUKI_FR, its texts as the program shows them and the names of
// the persons who created and last changed it.
struct TWydrukFr {
    int klucz = 0;
    QString nazwa;
    QString opis;
    QString raport;
    QString dane;
    int dotyczy = 0;
    QString utworzyl;
    QString zmienial;
    QDateTime utworzono;
    QDateTime zmieniano;
};

// What a printout window writes of a definition.
struct TWydrukFrDane {
    QString nazwa;
    QString raport;
    QString opis;
    QString dane;
    // Null for a definition that belongs to no object.
    QVariant dotyczy;
};

// The data of the printout windows: the export right, the report definitions and the saved SQL
// conditions of a window, the pictures every report may show, and what a report's script reads
// from the database (persons' names, one row of an SQL text). Writes run in the main
// connection's open transaction, or each in one of its own; the logged-in user is their author.
class TdmWydruki : public QObject {
    Q_OBJECT

public:
    explicit TdmWydruki(QObject* owner = nullptr);
    ~TdmWydruki() override;

    // Whether the main database is connected; nothing else here reads without it.
    static bool Polaczony();

    // The right to export printouts to files: SYSDBA always, anyone else by the YES of
    // ADMINISTRACYJNE/EXPORTRAPORT; false when not connected or when the right cannot be read.
    bool PrawoEksportu();

    // The stored definitions of a report of the window "typ": its one changed built-in
    // (glowny) or the users' copies, by name. With "dotyczy", only those that belong to that
    // object or to none.
    std::vector<TWydrukFr> Wydruki(const QString& typ, const QString& podtyp, bool glowny,
                                   std::optional<int> dotyczy);
    // Stores a changed definition under its key.
    void ZmienWydruk(int klucz, const QDateTime& zmieniano, const TWydrukFrDane& dane);
    // Stores a new definition and returns its key.
    int DodajWydruk(const QString& typ, const QString& podtyp, bool glowny, const QDateTime& utworzono,
                    const TWydrukFrDane& dane);
    void UsunWydruk(int klucz);

    // Appends the saved conditions of the window "typ" for reports of the SQL type "podtyp".
    void Warunki(TConditionList& list, const QString& typ, const QString& podtyp);
    void ZmienWarunek(int klucz, const QString& nazwa, const QString& warunek, const QString& opis,
                      const QDateTime& zmieniano);
    // Stores a new condition and returns its key.
    int DodajWarunek(const QString& typ, const QString& podtyp, const QString& nazwa, const QString& warunek,
                     const QString& opis, const QDateTime& utworzono);
    void UsunWarunek(int klucz);

    // One row of the pictures: the logo of the system's data, then each picture as IDENT_NAZWA;
    // a single text field BrakRysunkow and no row when there is none.
    std::unique_ptr<KvnDataSet> Rysunki();

    // "First name Last name" of a person (key > 0) or a patient (key < 0); empty for 0 or a key
    // not found. Names read stay known until Zapomnij.
    QString UtworzylZmienial(int key);
    // A column of the first row of a SELECT: a text quoted, a null number 0, a null text '',
    // nothing for a column that holds a password. Rows read stay known until Zapomnij.
    QVariant QuerySql(const QString& sql, const QString& field);
    // Forgets the names and rows read: a run repeats few keys over many rows, the next run
    // reads them again.
    void Zapomnij();

private:
    QString ReadPersonName(int key);

    std::unique_ptr<TKvnSqlQuery> m_wydruki;
    // One prepared query for persons and one for patients.
    std::unique_ptr<TKvnSqlQuery> m_osoby;
    std::unique_ptr<TKvnSqlQuery> m_pacjenci;
    // One prepared statement per SQL text (the most recent ones), and the last row read.
    std::map<QString, std::unique_ptr<FbStatement>> m_queryStatements;
    struct QueryRow {
        bool open = false;
        QStringList names;
        QStringList origins;
        QVariantList values;
    } m_queryRow;
    QHash<QString, QueryRow> m_queryCache;
    QHash<int, QString> m_namesCache;
};
