#pragma once

#include "platform/xml/XmlDocument.h"
#include "sickleave/KeduZla.h"
#include "sickleave/zus_2020.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class KvnDataSet;
class TKvnSqlQuery;
class SoapClient;
struct SoapExchange;

// The e-ZLA client of ZUS (physician channel). It keeps the login session on a signed
// declaration and turns each service operation into one method with a success flag: false leaves
// the reason in LastError, and no operation raises. Without the service's address or the channel's
// credentials nothing is sent. Every exchanged message is written to the folder of [PROGRAM]
// KATALOGZUS (owner-only files, the session identifier masked).
//
// The other part builds and edits the KEDU documents:
// the sick-leave certificate (ZLA, an original for ZUS and a copy for the payer) and its
// cancellation (AZLA), from the current rows of the borrowed datasets, which the caller positions
// first and keeps alive. Every routine returns UTF-8 text; a stored text that is not valid UTF-8
// is read as code page 1250 (documents of older versions), and stored texts are parsed within the
// bounds of XmlLimits, entities refused. A routine that fails raises EKvnError and returns
// nothing.
class TdmZUS_2020 : public QObject {
    Q_OBJECT

public:
    explicit TdmZUS_2020(QObject* owner = nullptr);
    // Ends a session still open; a failure goes to the log.
    ~TdmZUS_2020() override;

    // --- Session ---------------------------------------------------------------------------------

    void Inicjowanie();
    // The declaration to be signed for the login (UTF-8); empty on failure, with LastError set.
    QByteArray OswiadczenieLogowania();
    // The login on the signed declaration: AMetoda 1 for the trusted profile, else the
    // certificate. The session identifier is kept even when the login is refused.
    bool Logowanie(const QByteArray& AOswiadczenie, int AMetoda);
    // Ends the session when one was opened; the state is cleared even when the call fails, and
    // the failure raises EKvnError.
    void Wylogowanie();
    // Logged in and active within the last 1500 seconds; answers from the clock alone, the
    // expired session is ended by the next ZUS step.
    bool Zalogowany() const;
    // Success when KodBledu is exactly "0"; otherwise LastError is KodBledu + " : " + OpisBledu.
    // A missing result is a failure. Counts as activity either way.
    bool ZUSRezultat(const zus_2020::docTypeRef_Rezultat* ARezultat);

    // --- Operations ------------------------------------------------------------------------------

    bool UprawnieniaLekarza(const QDateTime& AData, bool& Uprawniony);
    bool
    PlatnicyUbezpieczonego(std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                           std::unique_ptr<zus_2020::pobierzPlatnikowUbezpieczonegoResponse>& AResponse);
    bool DaneUbezpieczonego(zus_2020::KontekstDostepu AKontekstDostepu,
                            std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                            std::unique_ptr<zus_2020::pobierzDaneUbezpieczonegoResponse>& AResponse);
    bool
    CzlonkowieRodziny(zus_2020::KontekstDostepu AKontekstDostepu,
                      std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                      std::unique_ptr<zus_2020::pobierzCzlonkowRodzinyUbezpieczonegoResponse>& AResponse);
    bool LiteroweKodyChoroby(std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                             const QDateTime& ADataPocz, const QString& AStatystycznyKodChoroby, bool& KodA,
                             bool& KodD);
    bool IdentyfikatoryDokumentu(int AIlosc,
                                 std::unique_ptr<zus_2020::pobierzIdentyfikatorDokumentuResponse>& AResponse);
    bool RezerwujNumeryZla(int ALiczba, std::unique_ptr<zus_2020::rezerwujSeriaNumerZlaResponse>& AResponse);
    bool SeriaINumerDokumentu(std::vector<zus_2020::docTypeRef_ParaDokumentowZla> AParaDokumentowIN,
                              std::unique_ptr<zus_2020::nadajSeriaNumerZlaResponse>& AResponse);
    bool PobierzSeriaINumerDokumentu(std::vector<zus_2020::KolekcjaPaczekDokumentowZla> AIN,
                                     std::unique_ptr<zus_2020::pobierzSeriaNumerZlaResponse>& AResponse);
    bool WalidacjaDokumentow(zus_2020::TrybWystawianiaEnumeracja Tryb, zus_2020::docTypeRef_Dokument Dokument,
                             std::unique_ptr<zus_2020::walidujDokumentyResponse>& AResponse);
    bool WalidacjaDokumentow(zus_2020::TrybWystawianiaEnumeracja Tryb,
                             zus_2020::docTypeRef_ListaDokumentow ListaDokumentow,
                             std::unique_ptr<zus_2020::walidujDokumentyResponse>& AResponse);
    bool WysylkaDokumentow(zus_2020::TrybWystawianiaEnumeracja Tryb,
                           std::vector<zus_2020::docTypeRef_Dokument> Dokument,
                           std::unique_ptr<zus_2020::wyslijDokumentyResponse>& AResponse);
    // The receipt of a document; an XML text, plain text wrapped in <upp>. A failed call leaves
    // UPP empty.
    bool UppDokumentu(zus_2020::RodzajDokumentuEnumeracja ARodzajDokumentu,
                      std::unique_ptr<zus_2020::docTypeRef_SeriaNumerZla> ASeriaNumerZla, QString& UPP);
    bool UppDokumentu(zus_2020::RodzajDokumentuEnumeracja ARodzajDokumentu, const QString& ASeria,
                      const QString& ANumer, QString& UPP);
    bool PobranieDokumentu(zus_2020::KontekstDostepu AKontekstDostepu,
                           zus_2020::RodzajDokumentuEnumeracja ARodzajDokumentu,
                           std::unique_ptr<zus_2020::docTypeRef_SeriaNumerZla> ASeriaNumerZla,
                           std::unique_ptr<zus_2020::pobierzDokumentResponse>& AResponse);
    bool TestAnulowania(std::vector<zus_2020::docTypeRef_SeriaNumerZla> SeriaNumerZla,
                        std::unique_ptr<zus_2020::sprawdzMozliwoscAnulowaniaResponse>& AResponse);
    bool TestElektronizacji(std::vector<zus_2020::docTypeRef_SeriaNumerZla> SeriaNumerZla,
                            std::unique_ptr<zus_2020::sprawdzMozliwoscElektronizacjiResponse>& AResponse);
    bool TestUniewaznienia(std::vector<zus_2020::docTypeRef_SeriaNumerZla> SeriaNumerZla,
                           std::unique_ptr<zus_2020::sprawdzMozliwoscUniewaznieniaResponse>& AResponse);
    bool AnulowanieZLA(std::unique_ptr<zus_2020::docTypeRef_NotyfikujAnulowanieZlaIn> ADaneNotyfikacji,
                       std::unique_ptr<zus_2020::notyfikujAnulowanieZlaResponse>& AResponse);
    bool ListaZla(zus_2020::KontekstDostepu AKontekstDostepu,
                  std::unique_ptr<zus_2020::docTypeRef_Stronicowanie> AStronicowanie,
                  std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                  std::optional<zus_2020::docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> ASortowanie,
                  std::optional<zus_2020::docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie> AFiltrowanie,
                  std::unique_ptr<zus_2020::pobierzListeZlaUbezpieczonegoResponse>& AResponse);
    bool ListaPr4(zus_2020::KontekstDostepu AKontekstDostepu,
                  std::unique_ptr<zus_2020::docTypeRef_Stronicowanie> AStronicowanie,
                  std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                  const QDateTime& ADataOd, const QDateTime& ADataDo,
                  std::unique_ptr<zus_2020::pobierzListePr4UbezpieczonegoResponse>& AResponse);
    // One line per reason: Kod=Nazwa, with " (Opis)" when the description differs.
    QString SlownikPrzyczynyAnulowania();

    // The identification of the insured person from a patient row: the PESEL, else the passport
    // (TypDowodu "2"); none for anything else.
    static std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego>
    UtworzUbezpieczonego(const KvnDataSet& APacjent);
    static std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego>
    UtworzUbezpieczonego(const TKvnSqlQuery& APacjent);

    QString IdSesjii;
    QDateTime StartSesji;
    QDateTime OstatniaAktywnosc;
    QString LastError;

    // The transport, for its certificates and bounds.
    SoapClient& Klient();

    // The certificate for the period (the original when AOryg), with the hospital stay when
    // ASzpital is above 0, its own series and number when already known, the payer of the
    // certificate row instead of the payer row when PlatnikZeZwolnienia, and the certificate it
    // refers to. One element per line (CR LF between tags).
    QByteArray UtworzZLA(bool AOryg, const QString& AIdent, const QDateTime& AOdDnia,
                         const QDateTime& ADoDnia, double ASzpital, const QDateTime& ASzpitalOd,
                         const QDateTime& ASzpitalDo, const QString& ASeria, const QString& ANumer,
                         bool PlatnikZeZwolnienia, const QString& AOrygSeria, const QString& AOrygNumer);
    // The cancellation of the certificate ASeria ANumer.
    QByteArray UtworzAZLA(const QString& AIdent, const QString& ASeria, const QString& ANumer);

    // The series and number written into I/p1, every nil mark dropped.
    QByteArray NumeryZLA(const QByteArray& ADok, const QString& ASeria, const QString& ANumer);
    // A ZUS series-and-number text (series: its first 2 characters, number: the next 10, each
    // trimmed) put in place of the nil elements I/p1/p1 and p2; the rest of the text stays as it
    // is.
    QByteArray NumeryZLA(const QByteArray& ADok, const QString& ASeriaNumer, QString& ASeria,
                         QString& ANumer);
    QByteArray IdentyfikatorZLA(const QByteArray& ADok, const QString& AIdent);
    QByteArray PowiadamianieZLA(const QByteArray& ADok, bool APowiadamianie);
    // A related certificate as VIII/p5, right after the last of VIII's p1 to p4.
    QByteArray NumeryPowiazaneZLA(const QByteArray& ADok, const QString& ASeria, const QString& ANumer);
    void PobierzNumeryZLA(const QByteArray& ADok, QString& ASeria, QString& ANumer);
    void PobierzDatyZLA(const QByteArray& ADok, QDate& APocz, QDate& AKon);
    // VIII/p2 = today.
    QByteArray DataPodpisu(const QByteArray& ADok);

    // The insured person's row of Pacjenci, the certificate (with its calculated fields), the
    // payer and the dispatch; read by field name.
    KvnDataSet* Pacjent = nullptr;
    KvnDataSet* Zwolnienie = nullptr;
    KvnDataSet* Platnicy = nullptr;
    KvnDataSet* Wysylka = nullptr;

    // The certificate's and the cancellation's documents, cleared before each one built; the
    // editing routines load the stored certificate into ZLA.
    XmlDocument ZLA, AZLA;

private:
    template <class Z> bool Wykonaj(Z& AZadanie, std::unique_ptr<typename Z::Odpowiedz>& AResponse);
    // A request of one field, set to the value given: of the field's own type, or Z of a
    // content it shares.
    template <class Z = void, class B, class M, class R>
    bool WykonajZPolem(M B::*APole, M AWartosc, std::unique_ptr<R>& AResponse);
    // A request of the issuing mode and one more field.
    template <class Z, class M, class R>
    bool WykonajWTrybie(zus_2020::TrybWystawianiaEnumeracja ATryb, M Z::*APole, M AWartosc,
                        std::unique_ptr<R>& AResponse);
    template <class Z>
    bool
    WykonajDlaUbezpieczonego(zus_2020::KontekstDostepu AKontekstDostepu,
                             std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                             std::unique_ptr<typename Z::Odpowiedz>& AResponse);
    // Ends an expired session before the next step; a failure goes to the log only.
    void ZakonczWygasla();
    void ZapiszDziennik(const SoapExchange& AWymiana) const;

    std::unique_ptr<SoapClient> m_klient;
    std::unique_ptr<zus_2020::zla_PortType> m_port;
    bool m_ustawienia = false;
    bool m_zalogowany = false;
    QString FKatalogZUS;

    // The stored certificate loaded into ZLA: its content element.
    KeduZla::IXMLTrescDokumentuTyp WczytajZLA(const QByteArray& ADok);
    QByteArray ZapiszZLA() const;
};
