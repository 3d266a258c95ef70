#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnSqlQuery;
class TdmDataBase;
class TobjMagazynu;

// What the pharmacy's stocktaking and order modules share in handling the datasets of their own
// session.

// A dataset of the module over the session given, texts translated as the registers store them,
// calculated fields computed on its mirror.
TKvnClientDataSet* ZbiorModulu(QObject* AOwner, TdmDataBase& ASession, const QString& AName);
// The work inside the session's open transaction, else in one of its own.
void WSesjiModulu(TdmDataBase& ASession, const std::function<void()>& AWork);
// Posts the row being edited or inserted and applies every change the dataset holds, the same way.
void ZapiszZbiorModulu(TdmDataBase& ASession, TKvnClientDataSet& ADataSet);
// The parts that are not blank, trimmed, joined by ", ".
QString Polacz(const QStringList& czesci);
// A document number kept right-aligned read as a positive whole number; 0 when it is not one.
qint64 NumerDokumentu(const QString& ATekst);
// The remarks record ("Uwagi") of the DANE memo of the source's dataset.
TKvnMemoRecordDataSet* MemoUwag(QObject* AOwner, const QString& AName, KvnDataSource* ASource);

// The base of those modules: the session their SQL runs through, the store object the owner
// sets, and one query reused for the module's own look-ups.
class TdmModulApteczki : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmModulApteczki(TdmDataBase* session, QObject* parent);
    ~TdmModulApteczki() override;

    // The store whose key and material kind the documents take; not owned.
    TobjMagazynu* FobjMagazynu = nullptr;
    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    void SetobjMagazynu(TobjMagazynu* value) { FobjMagazynu = value; }

    TdmDataBase& Session() const;
    // The work in the module's session: inside its open transaction, else in one of its own.
    void WSesji(const std::function<void()>& AWork);
    // The store key of the store object (0 without one).
    int Magazyn() const;

protected:
    void Zapisz(TKvnClientDataSet& d);
    TKvnSqlQuery& Zapytanie();

    TdmDataBase* m_session;

private:
    std::unique_ptr<TKvnSqlQuery> m_zapytanie;
};
