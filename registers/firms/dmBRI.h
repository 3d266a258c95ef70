#pragma once

#include <QString>
#include <memory>

class SoapEnvelope;

// One look-up in the statistics office's REGON search service (SOAP 1.2 with WS-Addressing): log
// in with the installation's user key, ask, log out. A session once opened is always closed, also
// after an error.
class TdmBRI {
public:
    TdmBRI();
    ~TdmBRI();
    TdmBRI(const TdmBRI&) = delete;
    TdmBRI& operator=(const TdmBRI&) = delete;

    // The basic data of the businesses with this NIP as XML; empty when nothing came.
    QString DaneRegon(const QString& ANip);
    // The full report of the business with this REGON as XML.
    QString PelneDaneRegon(const QString& ARegon);

    // The namespaces of the service, from the installation's root.
    static QString PrzestrzenUslugi();
    static QString PrzestrzenDanych();

private:
    QString Wywolaj(const QString& operacja);
    std::unique_ptr<SoapEnvelope> Zapytanie(const QString& operacja) const;

    QString m_adres;
    QString m_sId;
    QString m_nip;
    QString m_regon;
    QString m_daneRegon;
};

QString DaneRegonWgNip(const QString& ANip);
QString PelneDaneRegonWgRegon(const QString& ARegon);
