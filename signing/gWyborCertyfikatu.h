#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnCertificate;
class KvnCertStore;
class QTableWidget;

// The choice of a signing certificate from the personal store: a copy of the chosen certificate
// with its key, owned by the caller. No dialog for exactly one usable certificate; none when the
// store has no usable one or the user cancels.
std::unique_ptr<KvnCertificate> WybierzCertyfikat();

// "Wybór certyfikatu": the certificates of the store that can sign now (valid at this moment,
// both ends included, and with a private key).
class TdlgWyborCertyfikatu : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWyborCertyfikatu(QWidget* parent = nullptr);
    ~TdlgWyborCertyfikatu() override;

    void Install() override;
    // Refills the list from the store.
    void UpdateCertificates();

    // The certificate of the current row, or null; owned by the dialog's store.
    const KvnCertificate* Certificate() const { return m_certificate; }
    int Ilosc = 0;
    // The store position (1-based, counting every certificate of the store) of each row.
    QList<int> Lp;

    QTableWidget* grdCertyfikaty = nullptr;

protected:
    void OkExecute() override;

private:
    void DataChange();

    std::unique_ptr<KvnCertStore> m_store;
    const KvnCertificate* m_certificate = nullptr;
    bool m_odczyt = false;
};
