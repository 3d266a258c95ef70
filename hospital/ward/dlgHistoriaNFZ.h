#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class QLabel;
class TKvnDBGrid;
class TdmHistoriaXML;
class TrmkXML;

// "Historia komunikacji z NFZ": the NFZ messages kept for a stay or visit, each shown in the XML
// view as the row moves. Arguments: 0 the data kind ('S' a hospital stay, 'D' declarations),
// 1 patient, 2 stay, 3 visit, 4 for kind 'D' the declaration. Closes with OK only.
class TdlgHistoriaNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgHistoriaNFZ(QWidget* parent = nullptr);
    ~TdlgHistoriaNFZ() override;

    TdmHistoriaXML* dmHistoriaXML() const { return m_dm.get(); }
    TKvnDBGrid* Siatka() const { return m_siatka; }
    TrmkXML* rmkXML() const { return m_xml; }
    QLabel* Naglowek() const { return m_naglowek; }
    QLabel* Informacja() const { return m_informacja; }

    void Install() override;

private:
    void PokazPozycje();

    std::unique_ptr<TdmHistoriaXML> m_dm;
    KvnDataSource* m_src = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
    TrmkXML* m_xml = nullptr;
    QLabel* m_naglowek = nullptr;
    QLabel* m_informacja = nullptr;
};
