#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QTemporaryDir;

// The outcome of the last PodpiszEPUAP (main thread only): the signed document, or its source
// after a failure; and the failure's message.
extern QByteArray PodpisanyEPUAP;
extern QString BladEPUAP;

// Signs the document (UTF-8) with the signer's trusted profile of the e-government platform,
// AInfo being the description the signing page shows. Never raises: false leaves the message in
// BladEPUAP (a cancellation's standard text after the three-line message was shown).
bool PodpiszEPUAP(const QByteArray& ASource, const QByteArray& AInfo);

// Trusted-profile signing over the platform's SOAP service TPSigning (RPC style, literal): the
// document is handed over with a request signed by the provider's communication certificate,
// the user signs on the platform's page in the program's browser, and the signed document is
// fetched back. The service's address and namespaces are settings of section [EPUAP]: Adres,
// PrzestrzenNazw, PrzestrzenNazwWyjatku.
class TdmEPUAP : public QObject {
    Q_OBJECT

public:
    explicit TdmEPUAP(QObject* owner = nullptr);
    ~TdmEPUAP() override;

    // The signed document; raises EKvnError, or EKvnAbort after a service error was shown.
    QString dmPodpisEPUAP(const QByteArray& ASource, const QByteArray& AInfo);
    // Reads the stored certificates and the password of the own one.
    void PobierzCertyfikaty();

    // The text a cancellation leaves in BladEPUAP.
    static const QString kPrzerwano;

    const QString& FileSuccess() const { return FFileSuccess; }
    const QString& FileFailure() const { return FFileFailure; }

private:
    void UtworzStrony();
    QByteArray ZadanieDodania() const;
    QByteArray ZadaniePobrania(const QString& id) const;
    // Posts the envelope; false with the error's text.
    bool Wywolaj(const QString& operacja, const QByteArray& koperta, QString& blad);
    void PokazBlad(const QString& blad) const;

    QString m_adres;
    QString m_przestrzen;
    QString m_przestrzenWyjatku;
    QByteArray FCertWlasny;
    QByteArray FCertEPUAP;
    QString FCertHaslo;
    QByteArray Fb64Source;
    QString FInfo;
    QByteArray FLastResponse;
    QString FFileSuccess;
    QString FFileFailure;
    QByteArray FPodpisany;
    std::unique_ptr<QTemporaryDir> m_strony;
};
