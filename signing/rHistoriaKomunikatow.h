#pragma once

#include <QString>
#include <functional>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class TdlgDialogs;
class TKvnDBGrid;
class TrmkXML;

// The body of a dialog that lists a history of exchanged messages over the XML of the current one:
// the list (read only, its date and description columns) above the XML view, an information label
// in the button strip where Cancel is hidden, and the dialog's own step shown at each new row.
struct TWidokHistoriiKomunikatow {
    KvnDataSource* Zrodlo = nullptr;
    TKvnDBGrid* Siatka = nullptr;
    TrmkXML* Xml = nullptr;
    QLabel* Informacja = nullptr;
};

TWidokHistoriiKomunikatow ZbudujHistorieKomunikatow(TdlgDialogs& ADialog, KvnDataSet* AZbior,
                                                    const QString& ANazwaSiatki, const QString& APoleDaty,
                                                    const QString& APoleOpisu,
                                                    std::function<void()> APokazPozycje);
