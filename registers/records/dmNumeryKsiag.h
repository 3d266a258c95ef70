#pragma once

#include <QObject>
#include <QString>
#include <memory>

class KvnDataSet;
class TdmDataBase;
class TKvnSqlQuery;
class TKvnClientDataSet;

// The counters of the books (the admission book, ward books, the admission room's books of
// advice, refusals and waiting-list entries, the clinic's registration and office books, the
// laboratory books): one row of NUMERYKSIAG per year, unit and kind. Numbers are given out by the
// numbering service inside the caller's transaction, so the counter row stays locked until the
// caller has stored its number. The callers check typed numbers against their own tables.
class TdmNumeryKsiag : public QObject {
    Q_OBJECT

public:
    explicit TdmNumeryKsiag(QObject* owner = nullptr);
    ~TdmNumeryKsiag() override;

    TKvnClientDataSet* NumeryKsiag() const { return m_numeryKsiag; }

    // The number for a new entry of the book: AWpisano when not 0 (the counter only raised to
    // it), else the counter + 1. With the caller's dataset, whose current record is being
    // numbered, an existing counter first follows the highest number the book holds.
    int NowyNumer(int ARok, int AZaklad, const QString& ARodzaj, int AWpisano, const KvnDataSet* dsWyklucz);
    // The highest number of the book in its own table, not counting the current record of
    // dsWyklucz; 0 for an empty book or a kind whose entries the module does not know.
    int BiezacyNumer(int ARok, int AZaklad, const QString& ARodzaj, const KvnDataSet* dsWyklucz);
    // Number the current record of a laboratory dataset in place (rok, zaklad, numer by the
    // date Prz_data, respectively data).
    void NowyLabNumer(KvnDataSet& DataSet, const QString& typ);
    void NowyProbkiNumer(KvnDataSet& DataSet, const QString& typ);
    // Maintenance: the counters are listed and corrected; no row is added, each change is
    // written at once.
    void DoEdycji();
    bool Edycja() const { return m_edycja; }

    // The unit's group; unit 0 is the default admission room, group 'I'.
    QString GrupaZakladu(int AZaklad);

private:
    int Numeruj(int ARok, int AZaklad, const QString& ARodzaj, int AWpisano, const KvnDataSet* dsWyklucz);
    void NumerujRekord(KvnDataSet& DataSet, const QString& typ, const QString& poleDaty);
    void Oblicz();
    // A query of the module kept prepared between numbers; made again for another session.
    TKvnSqlQuery& Zapytanie(std::unique_ptr<TKvnSqlQuery>& query);

    TKvnClientDataSet* m_numeryKsiag = nullptr;
    bool m_edycja = false;
    TdmDataBase* m_baza = nullptr;
    std::unique_ptr<TKvnSqlQuery> m_grupa;
    std::unique_ptr<TKvnSqlQuery> m_maks;
};
