#pragma once

#include <QString>
#include <QTabWidget>
#include <functional>

class KvnDataSet;
class KvnDataSource;
class QListWidget;
class TKvnAction;
class TKvnActionList;
class TKvnDBGrid;

// The five pages over a package of the drug database, its drug and its reimbursement rows, as
// the Pharmindex look-up and the product description show them: "Dane podstawowe", "Dane
// szczegółowe", "Ryzyko stosowania", "Refundacja" and "Producent", with the ten actions that show
// the drug's description texts. Every field is read-only.
class TStronyOpisuPharmindex : public QTabWidget {
    Q_OBJECT

public:
    // The actions go into the window's list; the data sources are the window's.
    TStronyOpisuPharmindex(QWidget* parent, TKvnActionList* AActions, KvnDataSource* APakiet,
                           KvnDataSource* ALek, KvnDataSource* ARefundacja);

    // The substances of the package, lines "id=name": the list shows the names.
    void PokazSkladniki(const QString& ASkladniki);
    // Each description action's form state: on when the drug's text is not empty.
    void UstawStanyOpisu(const KvnDataSet* ALek);

    // A double click on a substance, with its name.
    std::function<void(const QString&)> OnWybranySkladnik;

    QListWidget* lbSkladniki = nullptr;
    TKvnDBGrid* grRefundacja = nullptr;
    TKvnAction* actDzialanie = nullptr;
    TKvnAction* actWskazania = nullptr;
    TKvnAction* actPrzeciwwskazania = nullptr;
    TKvnAction* actOstroznosc = nullptr;
    TKvnAction* actCiaza = nullptr;
    TKvnAction* actNiepozadane = nullptr;
    TKvnAction* actInterakcje = nullptr;
    TKvnAction* actDawkowanie = nullptr;
    TKvnAction* actUwagi = nullptr;
    TKvnAction* actZawartosc = nullptr;

private:
    TKvnActionList* m_actions = nullptr;
    KvnDataSource* m_lek = nullptr;
};
