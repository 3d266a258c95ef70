#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QListWidget;

// What the contract product choice lists: one line a product, the key, "=" and the text shown.
struct TKontekstWyboruProduktuKontraktowego {
    static constexpr const char* Opis = "lista produktów kontraktowych";
    QString Lista;
};

// "Wybór produktu kontraktowego": a plain choice among the contract products a caller lists, one
// line each: the key, "=" and the text shown.
class TdlgWyborProduktuKontraktowego : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWyborProduktuKontraktowego(QWidget* parent = nullptr);

    void Install() override;
    QListWidget* Wykaz() const { return m_wykaz; }

protected:
    void OkExecute() override;

private:
    QListWidget* m_wykaz = nullptr;
    QStringList m_klucze;
};

// The key chosen by the last run (0 for none).
inline int WybranyProduktKontraktowy = 0;

// Runs the choice over the lines; the key chosen, or 0 when cancelled or not a number.
int WybierzProduktKontraktowy(const QString& ALista);
