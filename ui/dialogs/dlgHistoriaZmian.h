#pragma once

#include "ui/dialogs/KvnDialogs.h"

class KvnDataSet;
class KvnDataSource;
class KvnField;
class QGroupBox;
class QLabel;
class QPagedPaintDevice;
class QTreeWidget;
class TKvnAction;
class TKvnClientDataSet;
class TKvnDBMemo;

// What the history is shown of: the field, and the dictionary (lines name=value) that turns stored
// codes into texts.
struct TKontekstHistoriiZmian {
    static constexpr const char* Opis = "pole i słownik historii zmian";
    KvnField* Pole = nullptr;
    QString Slownik;
    // Argument 0 the dictionary; a field is no QObject, so such a caller sets the dialog's Pole.
    static TKontekstHistoriiZmian ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// Every stored copy of the record of a field, in time order, with who made it, the field's value
// in each copy and the whole stored record; prints the history, on the context above.
class TdlgHistoriaZmian : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgHistoriaZmian(QWidget* parent = nullptr);
    ~TdlgHistoriaZmian() override;

    void Install() override;
    // Asks, then prints on the default printer.
    void acnDrukujExecute();
    // The printout on the given device.
    void Drukuj(QPagedPaintDevice& device);

    // The field whose history is shown when the context names none (set before the execution).
    KvnField* Pole = nullptr;

    TKvnClientDataSet* Dane() const { return m_dane; }
    QTreeWidget* grdDane = nullptr;
    QWidget* pnlPole = nullptr;
    QLabel* lblPole = nullptr;
    TKvnDBMemo* memPole = nullptr;
    QGroupBox* pnlDane = nullptr;
    TKvnDBMemo* memDane = nullptr;
    TKvnAction* acnDrukuj = nullptr;

    // The record key under which the posts of the dataset's current record are stored.
    static QString KluczRekordu(KvnDataSet& dataSet, const QString& tableName, const QString& postDataLogKey);

private:
    void BuildWindow();
    void FillGrid();
    QStringList LinieWydruku() const;

    TKvnClientDataSet* m_dane = nullptr;
    KvnDataSource* m_source = nullptr;
    QString FNazwaPliku;
    bool m_kalkulacyjne = false;
};

// Runs the history dialog of the field modally and frees it afterwards.
void OpenFieldHistoryDialog(KvnField* field, const QString& slownik);
