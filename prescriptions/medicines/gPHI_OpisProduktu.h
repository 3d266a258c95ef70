#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class TKvnClientDataSet;
class TStronyOpisuPharmindex;
class TdmPharmindex;

// What the description of a package is opened on: the package identifier.
struct TKontekstOpisuProduktu {
    static constexpr const char* Opis = "identyfikator opakowania z bazy Pharmindex";
    QString Opakowanie;
};

// "Opis produktu farmaceutycznego z bazy Pharmindex": the full description of one package of the
// drug database, read-only, opened on TKontekstOpisuProduktu. An unknown package gives an empty
// description with every description button disabled.
class TdlgPHI_OpisProduktu : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPHI_OpisProduktu(QWidget* parent = nullptr);
    ~TdlgPHI_OpisProduktu() override;

    void Install() override;

    TdmPharmindex* dmPharmindex() const { return m_dm.get(); }
    TKvnClientDataSet* Refundacja() const { return m_refundacja.get(); }
    TStronyOpisuPharmindex* Strony() const { return m_strony; }

private:
    std::unique_ptr<TdmPharmindex> m_dm;
    std::unique_ptr<TKvnClientDataSet> m_refundacja;
    KvnDataSource* m_pakiet = nullptr;
    KvnDataSource* m_lek = nullptr;
    KvnDataSource* m_zrodloRefundacji = nullptr;
    TStronyOpisuPharmindex* m_strony = nullptr;
};

// Shows the description of the package modally; the dialog goes after it closes.
void PokazOpisProduktuPharmindex(const QString& APackageId, QWidget* AParent = nullptr);
