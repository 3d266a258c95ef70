#pragma once

#include "helpers/ewus/AuthorizationNFZ.h"
#include "helpers/ewus/KopertyNFZ.h"
#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "helpers/ewus/UstawieniaEWUS.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TdmPacjenci;
class TdmZlecenia;

// Who logs in to AP-KOLCE: the NFZ branch and provider of the order's unit and the person's NFZ
// login. Sprawdz raises the message of the first missing or wrong item; nothing is sent then.
struct TDaneLogowaniaKolce : KopertyNFZ::DaneLogowania {
    void Sprawdz() const;
};

// The client of AP-KOLCE, the NFZ central waiting-list service: a session at its authentication
// service, the broker's executeService for each action, logout. Every exchange goes through
// KvnOutsideCall within the [EWUS] answer bounds; requests and answers go to the exchange folder
// (KATALOGNFZ) masked, one file per method.
class TdmAP_KOLCE {
public:
    // Raises EKvnError when the settings cannot build a request.
    explicit TdmAP_KOLCE(const TUstawieniaEWUS& settings = TUstawieniaEWUS::Current());
    ~TdmAP_KOLCE();
    TdmAP_KOLCE(const TdmAP_KOLCE&) = delete;
    TdmAP_KOLCE& operator=(const TdmAP_KOLCE&) = delete;

    SoapClient HTTPRIOAut;
    SoapClient HTTPRIOBroker;

    // The message of the current send, as UTF-8 bytes of its XML.
    QByteArray KOLCE_wysylka;
    QByteArray KOLCE_odpowiedz;
    QString KOLCE_status;
    // For a send: the identifier AP-KOLCE gave, else its description.
    QString KOLCE_opis;
    QString KOLCE_error;

    bool BlokadaKomWygasnieciaHasla = false;
    bool BezWyswietlaniaKomunikatuHasla = false;
    TdmPacjenci* dmPacjenci = nullptr;
    TdmZlecenia* dmZlecenia = nullptr;

    const QByteArray& Request() const { return FRequest; }
    const QByteArray& Response() const { return FResponse; }
    bool Dilo() const { return FDilo; }
    void SetDilo(bool value) { FDilo = value; }
    bool Synchronizacja() const { return FSynchronizacja; }
    // The password-expiry warning of the last login; empty when none.
    const QString& KomunikatHasla() const { return FKomunikatHasla; }

    // The patient of the list actions and of the current message.
    void UstawPacjenta(const QString& typIdPac, const QString& idPac, const QString& osoba);
    void UstawMiejsce(const QString& kodTechMiejsca, const QString& kodProc);

    // Who logs in: the owner fills it before an operation that logs in itself.
    TDaneLogowaniaKolce DaneLogowania;

    // Sets the patient identification of the current patient of dmPacjenci: own PESEL or
    // document, else those of the person in UBEZPIECZYCIEL (osoba "O"). False when none.
    bool IdentyfikacjaPacjenta();
    // The patient message of the current patient into KOLCE_wysylka; raises the message of a
    // missing town or territorial code. A town of [KOLCE] whose code differs from the stored
    // one has it replaced and the patient saved.
    void PrzygotujKomunikatPacjenta();
    // Whether AP-KOLCE knows the current patient; a failure goes to KOLCE_error and gives false.
    bool TestPacjentaWKolceDilo(bool ALogowanie);
    // Marks the current patient as known to AP-KOLCE, keeping its modification time.
    void PacjentDoKolceDilo();

    // The transport: call inside one outside call (see Wymiana).
    void LoginKolce(const TDaneLogowaniaKolce& dane);
    void LogoutKolce();
    void WykonajUsluge(const QString& akcja);
    void WyczyscBufory();
    // Login, the work, logout (also after a failure of the work; a failed logout is a warning
    // only, since the answers are in by then), as one outside call.
    void Wymiana(const QString& opis, const TDaneLogowaniaKolce& dane, const std::function<void()>& praca);

    // The text of a message as AP-KOLCE takes it: no XML declaration, no empty default-namespace
    // declaration (every element is in the root's namespace), a line break between "><", UTF-8.
    static QByteArray TekstKomunikatu(const XmlDocument& komunikat);

    // Whether the sessions's identifiers are set.
    bool Zalogowany() const { return FZalogowany; }

private:
    SoapEnvelope LoginEnvelope() const;
    SoapEnvelope LogoutEnvelope() const;
    SoapEnvelope BrokerEnvelope() const;
    void CzytajOdpowiedzLogowania(const SoapResponse& response);
    void CzytajOdpowiedzBrokera(const SoapResponse& response);

    TUstawieniaEWUS m_ustawienia;
    std::unique_ptr<AuthorizationNFZ::Auth> FAuth;
    std::unique_ptr<ServiceBrokerNFZ::ServiceBroker> FServiceBroker;
    bool FZalogowany = false;

    QString FloginReturn;
    QString FSessionId;
    QString FAuthTokenId;
    TDaneLogowaniaKolce FDane;
    QString FId_schematu;
    QString FWersja = QStringLiteral("4.1");
    QString FId_akcji;
    QString FTypIdPac;
    QString FIdPac;
    QString FOsoba;
    QString FKodTechMiejsca;
    QString FKodProc;
    bool FDilo = false;
    bool FSynchronizacja = false;
    QByteArray FRequest;
    QByteArray FResponse;
    QString FKomunikatHasla;
};
