#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QByteArray>
#include <memory>

class QCheckBox;
class QLineEdit;
class TKvnAction;
class TdmOsoby;

// The person whose certificate the dialog keeps.
struct TKontekstCertyfikatuOsoby {
    static constexpr const char* Opis = "osoba";
    int Osoba = 0;
    // Argument 0 the person's key.
    static TKontekstCertyfikatuOsoby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Zapamiętanie/usunięcie certyfikatu": keeps a signing certificate file and its password with
// a person (the context above), through the persons module only. The stored password
// is never shown; a certificate is replaced by removing it, loading the new file and saving.
class TdlgCertOsoby : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgCertOsoby(QWidget* parent = nullptr);
    ~TdlgCertOsoby() override;

    void Install() override;
    void KvnTestForm() override;

    TdmOsoby* FdmOsoby() const { return m_osoby.get(); }

    QLineEdit* HCert = nullptr;
    QCheckBox* PokazHaslo = nullptr;
    TKvnAction* acnPobierz = nullptr;
    TKvnAction* acnUsun = nullptr;

protected:
    void OkExecute() override;

private:
    void Pobierz();
    void Usun();
    void Edytuj();

    std::unique_ptr<TdmOsoby> m_osoby;
    // The certificate as it stands in the dialog (stored, loaded or removed).
    QByteArray m_cert;
};
