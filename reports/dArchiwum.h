#pragma once

#include "framework/session/KvnSqlConnection.h"
#include "framework/session/KvnUnitOfWork.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class KvnRecordFields;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnSqlQuery;

// The tables that hold a stay's medical data, in the order of the module's dataset pairs.
enum class TArchiwumTabela {
    Pobyty,
    Historia,
    Zlecenia,
    ProceduryZlecenia,
    RezerwacjaAparatury,
    HistoriaXML,
    PozHistoriiXML,
    NaglowekRecepty,
    Recepta,
    Zwolnienia,
    PlatnicyZwolnienia,
    WysylkaZwolnienia,
    DokZwolnienia,
    DaneRuchuSzpit,
    NumeryRuchuSzpit,
    RuchOddzialowy,
    PozZlecLekow,
    PrzepustkiOddzialu,
    RuchPrzychodni,
    RuchLaboratorium,
    ProbkiLabor,
    ZleceniaPracLab,
    PomiaryLabor,
    SwiadczeniaPacjenta,
    RozliczeniaSwiadczen,
    ObceProcedury,
    PozycjaObrotu,
    Uprawnienia,
};
inline constexpr int kArchiwumTabel = 28;

// The medical-data archive: a second database holding the stays of past years under the same
// tables, columns and keys as the main database. The module keeps its own connection to it (read
// committed, waiting on locks) with the logged-in user's credentials, a client dataset over the
// main database and one over the archive for each of the 28 tables of a stay, and the routines
// that copy rows between the databases and delete a stay with all its data from either of them.
//
// An archive statement outside an archive transaction runs in one of its own. Rows copied into
// the main datasets keep the audit values they had: the datasets do not fill them on post.
class TdmArchiwum : public QObject {
    Q_OBJECT

public:
    // Reads BazaArchiwum of section Firma of the system variables; connects nothing.
    explicit TdmArchiwum(QObject* owner = nullptr);
    ~TdmArchiwum() override;

    // The archive database's address; empty when the installation has no archive.
    const QString& BazaArchiwum() const { return m_bazaArchiwum; }
    bool ArchiwumConnected() const { return m_connected; }

    // False, doing nothing, when there is no archive or it is connected already. A connection
    // error passes on and leaves the module disconnected.
    bool OtwarcieArchiwum();

    // A query on the archive connection, owned by the module.
    TKvnSqlQuery* NewQuery();
    // A provider over a new query on the archive connection, owned by the module until freed.
    TKvnDataSetProvider* NewProvider();
    void FreeProvider(TKvnDataSetProvider*& provider);
    // Runs the key procedure of the archive database and returns its first output.
    int FetchKey(const QString& procedure);

    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return m_connection->InTransaction(); }
    // Starts the archive transaction, runs WhenExecuting and commits, then WhenCommit; anything
    // failing up to the commit rolls back, runs WhenRollback and is raised again.
    bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                        const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback);

    // The dataset of a table over the main database, and its twin over the archive.
    TKvnClientDataSet& Glowny(TArchiwumTabela tabela) const;
    TKvnClientDataSet& Archiwalny(TArchiwumTabela tabela) const;
    TKvnClientDataSet& Pobyty() const { return Glowny(TArchiwumTabela::Pobyty); }
    TKvnClientDataSet& PozycjaObrotu() const { return Glowny(TArchiwumTabela::PozycjaObrotu); }
    static QString NazwaTabeli(TArchiwumTabela tabela);

    // Appends the current row of ASkad to ADokad: every non-null value into the field of the same
    // name. A field ADokad lacks raises "Brak pola <name> z tabeli <table>" when AZgodnoscTabel
    // is set (nothing of the row stays) and is skipped otherwise. Unless ABezZapisu the row is
    // posted and applied at once.
    static void PrzepiszRekord(const KvnRecordFields& ASkad, TKvnClientDataSet& ADokad, bool AZgodnoscTabel,
                               bool ABezZapisu);
    // Copies ASkad's rows from the current one to its end, then applies ADokad when it holds
    // changes. With APoleIN, the integer values of that column as "(1, 2, 3)" for an IN list;
    // empty otherwise or when nothing was copied.
    static QString PrzepiszDane(TKvnSqlQuery& ASkad, TKvnClientDataSet& ADokad, bool AZgodnoscTabel,
                                const QString& APoleIN);
    // Deletes the stay with its medical data from the database of AQuery; QPobyty holds the stay's
    // POBYTY row (its RODZAJ decides which tables take part). With AOryginal (the main database,
    // whose stock documents stay) the stock lines are only unlinked from the stay. Statements
    // run in AQuery's open transaction, or each in its own when none is open.
    void UsunPobyt(int APacjent, int APobyt, const KvnRecordFields& QPobyty, TKvnSqlQuery& AQuery,
                   bool AOryginal);

    // Whether the archive holds any stay of the patient; read through AQuery.
    static bool SaPobytyPacjenta(TKvnSqlQuery& AQuery, int APacjent);
    // The archive's stays registered from AOd to ADo (days), of one patient when APacjent > 0,
    // by registration time, opened in APobyty.
    static void PobytyOkresuOtworz(TKvnSqlQuery& APobyty, const QDate& AOd, const QDate& ADo, int APacjent);
    // Whether the main database holds the stay already (its row is left open in Pobyty()).
    bool PobytWBazieGlownej(int APobyt);
    // Copies the stay (of kind ARodzaj) with all its medical data from the archive into the main
    // datasets, each table applied as it is copied, reading through AQuery; with ABezDatyArchiwum
    // the stay's archive date is cleared. A stock line the main database no longer holds is left
    // unlinked and told to ABrakPozycji.
    void PrzywrocPobyt(TKvnSqlQuery& AQuery, int APacjent, int APobyt, const QString& ARodzaj,
                       bool ABezDatyArchiwum, const std::function<void(int APozycja)>& ABrakPozycji);

    // Gives the main database's stay back the archive date it had, in a transaction of its own:
    // used when the stay could not be deleted from the archive after its restore.
    void PrzywrocDateArchiwum(int APobyt, const QVariant& AData);

    // Sends the dataset's changes; a row the database refuses raises its error.
    static void Zapisz(TKvnClientDataSet& dataSet);

private:
    void UtworzZbiory();
    void SkonfigurujZbior(TKvnClientDataSet& dataSet, const QString& name);
    void UsunLaboratorium(int APacjent, int APobyt, TKvnSqlQuery& AQuery);
    void UsunRuchSzpitalny(int APacjent, int APobyt, TKvnSqlQuery& AQuery);
    void UsunPozycjeObrotu(int APacjent, int APobyt, TKvnSqlQuery& AQuery, bool AOryginal);
    // Copies the archive's rows of the table that meet the condition; the IN list of the named
    // column of the copied rows, or empty. AKluczPusty: the key column of a table chosen by a list
    // of parent keys, on whose value 0 the main table is opened empty.
    QString Kopiuj(TKvnSqlQuery& AQuery, TArchiwumTabela ATabela, const QString& AWarunek,
                   const QVariantList& AParams, const QString& APoleIN = {}, const QString& AKluczPusty = {});
    void PrzywrocPozycjeObrotu(TKvnSqlQuery& AQuery, int APacjent, int APobyt,
                               const std::function<void(int APozycja)>& ABrakPozycji);

    QString m_bazaArchiwum;
    bool m_connected = false;
    std::shared_ptr<TKvnSqlConnection> m_connection;
    std::array<TKvnClientDataSet*, kArchiwumTabel> m_glowne{};
    std::array<TKvnClientDataSet*, kArchiwumTabel> m_archiwalne{};
    std::vector<std::unique_ptr<TKvnSqlQuery>> m_queries;
};
