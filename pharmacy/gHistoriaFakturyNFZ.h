#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class QLabel;
class TKvnDBGrid;
class TdmKomunikacjaNFZ;
class TrmkXML;

// The stock document whose NFZ messages the history lists.
struct TKontekstHistoriiFakturyNFZ {
    static constexpr const char* Opis = "dokument magazynowy";
    int Dokument = 0;
    // Argument 0 the document's key.
    static TKontekstHistoriiFakturyNFZ ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Historia komunikacji z NFZ" of a stock document: the NFZ messages registered for the context's
// document, each shown in the XML view as the row moves.
class TdlgHistoriaFakturyNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgHistoriaFakturyNFZ(QWidget* parent = nullptr);
    ~TdlgHistoriaFakturyNFZ() override;

    void Install() override;

    TdmKomunikacjaNFZ* dmKomunikacjaNFZ() const { return m_dm.get(); }
    TKvnDBGrid* Siatka() const { return m_siatka; }
    TrmkXML* rmkXML() const { return m_xml; }
    QLabel* Informacja() const { return m_informacja; }

private:
    void PokazPozycje();

    std::unique_ptr<TdmKomunikacjaNFZ> m_dm;
    KvnDataSource* m_src = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
    TrmkXML* m_xml = nullptr;
    QLabel* m_informacja = nullptr;
};

// Opens the history of the document (the receipts window's "Pokaż historię komunikacji z NFZ").
void PokazHistorieFakturyNFZ(QWidget* parent, int ADokument);
