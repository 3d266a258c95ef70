#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/ward/DaneZakwaterowania.h"
#include "ui/dialogs/KvnDialogs.h"

class KvnDataSet;
class KvnDataSource;
class TKvnComboBox;
class TKvnDBGrid;

// "Dane zakwaterowania w chemio i radioterapii ": the accommodation periods of a service and the
// patient's performance status, edited in memory. Every period edited here must lie within the
// service; OK hands the whole list back, Cancel leaves the caller's list as it was.
class TdlgZakwaterowanie : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZakwaterowanie(QWidget* parent = nullptr);
    ~TdlgZakwaterowanie() override;

    // The caller's list, set before the dialog runs.
    TListaZakwaterowania* Lista = nullptr;

    KvnDataSet* Zakwaterowania() const { return m_tabela.get(); }
    TKvnComboBox* Sprawnosc() const { return m_sprawnosc; }
    TKvnDBGrid* Siatka() const { return m_siatka; }

    void Install() override;

protected:
    void OkExecute() override;

private:
    void Sprawdz(KvnDataSet& ds) const;

    std::unique_ptr<KvnDataSet> m_tabela;
    KvnDataSource* m_src = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
    TKvnComboBox* m_sprawnosc = nullptr;
    bool FBezKontroli = false;
};

// The service's days and the performance status the dialog gave back last.
extern QDate ZakwaterowaniePoczatekSwiadczenia;
extern QDate ZakwaterowanieKoniecSwiadczenia;
extern QString ZakwaterowanieSprawnosc;

// Runs the dialog over the list with the status; true on OK, the status then in
// ZakwaterowanieSprawnosc.
bool EdytujZakwaterowanie(TListaZakwaterowania& ALista, const QString& ASprawnosc, const QDate& APoczatek,
                          const QDate& AKoniec);
