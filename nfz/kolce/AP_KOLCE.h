#pragma once

#include "helpers/ewus/SesjaNFZ.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QScopeGuard>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TdmPacjenci;
class TdmZlecenia;
class TKvnClientDataSet;
class TKvnSqlQuery;
class TdmAP_KOLCE;

// Which waiting entries a group operation takes.
enum class TGrupaKolce { Wykonane, Niewykonane, Rezygnacje, ZmianyTerminu, Rezerwacje, Synchronizacja };

// The choices of a group operation over the orders of a period.
struct TWarunkiGrupyKolce {
    TGrupaKolce Grupa = TGrupaKolce::Wykonane;
    // The clinic's orders (B, G, A) by their executing unit, else the waiting entries by their
    // ordering unit.
    bool Klinika = false;
    // 0: every unit.
    int Zaklad = 0;
    QDate Od;
    QDate Do;
    // Bookings: also the entries not on a queue (and, unless series are taken, only the first of
    // a series).
    bool BezKolejek = false;
    bool UwzgledniacSerie = false;
};

struct TProceduraKolce {
    QString Nazwa;
    QString KodNFZ;
};

struct TPacjentKolce {
    QString NazwiskoImie;
    QString Pesel;
};

// Told after every order of a group operation; KOLCE_error is empty when the order went well.
using TKomunikatKolce = std::function<void(TdmAP_KOLCE& sender)>;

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

    // Whether the order an order was moved from was sent to the queues' services already.
    static bool WyslanePrzeniesienie(int APrzeniesienie);
    // The patient's exchanges of the list type, by date, opened in the caller's dataset: of the
    // order and every order it was moved from when an order is given, else all of them.
    static void HistoriaOtworz(TKvnClientDataSet& AKolce, int APacjent, const QString& ATyp,
                               std::optional<int> AZlecenie);

    // The procedure's name and NFZ code (none when there is no such procedure).
    static std::optional<TProceduraKolce> Procedura(int AProcedura);
    // "Surname Name" and PESEL of a patient (none when there is no such patient).
    static std::optional<TPacjentKolce> Pacjent(int APacjent);
    // The orders to book or to ask about (PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ) by patient, series
    // and planned time; raises "Brak danych" when there are none.
    static std::unique_ptr<TKvnSqlQuery> RezerwacjeGrupy(const TWarunkiGrupyKolce& AWarunki);
    // The orders to report opened in the orders module's list, by patient, planned time and key.
    static void ZleceniaGrupyOtworz(TdmZlecenia& AZlecenia, const TWarunkiGrupyKolce& AWarunki);

    // The session at the queues' broker, with the clients of its authentication service and broker.
    TSesjaNFZ SesjaNFZ;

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
    const QString& KomunikatHasla() const { return SesjaNFZ.KomunikatHasla(); }

    // The group-booking fields of the group operations: the booking's procedure for orders
    // without one, its NFZ code and the reason sent for an order without a diagnosis.
    bool FGrupowaRezerwacja = false;
    int FGrupowaProcedura = 0;
    QString FKodGrupowejProcedury;
    QString FGrupoweUzasadnienie;

    // The patient of the list actions and of the current message.
    void UstawPacjenta(const QString& typIdPac, const QString& idPac, const QString& osoba);
    void UstawMiejsce(const QString& kodTechMiejsca, const QString& kodProc);

    // Who logs in for the current order of dmZlecenia (none: the installation's defaults): the
    // NFZ installation of the order's unit, else the system variables, and the user's NFZ login
    // held by the program. Not checked yet; the login checks it.
    TDaneLogowaniaKolce DaneLogowania() const;

    // Sends the current order of dmZlecenia (position action 1-4) of the current patient of
    // dmPacjenci: the patient message first when the patient is new (ANowyPacjent) or AKorekta
    // asks for it, then the schedule message; with ACykl an add also sends the later orders of
    // the series. The checks before sending raise their message and nothing is sent; every
    // later failure ends the send and is left in KOLCE_error. Each exchange's log row is
    // committed before the call and its outcome in a transaction of its own after it, so it
    // runs outside any transaction. Without ALogin the caller is logged in (Sesja).
    void Wyslij_Kolce_kol_pac(int ADzialanie, bool ANowyPacjent, bool AKorekta, bool ACykl, bool ALogin,
                              int APlusSek);

    // Sets the patient identification of the current patient of dmPacjenci (of the group's
    // patient within WyslijGrupowo): own PESEL or document, else those of the person in
    // UBEZPIECZYCIEL (osoba "O"). False when none.
    bool IdentyfikacjaPacjenta();
    // The patient message of the current patient into KOLCE_wysylka; raises the message of a
    // missing town or territorial code. A town of [KOLCE] whose code differs from the stored
    // one has it replaced and the patient saved.
    void PrzygotujKomunikatPacjenta();
    // The checks of the current order and patient before a send, each raising its message.
    void TestDanychDoWysylki();
    // The schedule message of the current order for the position action into KOLCE_wysylka;
    // raises the message of what is missing. A diagnosis taken from the patient's stays is
    // written into the order.
    void PrzygotujKomunikatHarmonogramu(int ADzialanie);
    // Reads back what AP-KOLCE holds for the current order (listHarmPac, logged as kind 5) and,
    // when it holds the position active on the order's dates, writes its identifier, number on
    // the list and diagnosis into the order: true then. The checks before sending raise their
    // message; a later failure, a date of AP-KOLCE other than the order's among them, goes to
    // KOLCE_error and gives false. The patient steps of a send come first.
    bool TestZleceniaWKolceDilo(bool ANowyPacjent, bool AKorekta, bool ALogowanie);
    // The group operations: one login for the orders of Zlecenia from its current row to its
    // end, each sent on its own (executions, removals of orders not carried out, resignations,
    // date changes); a failing order is left as it was with its message in KOLCE_error, and the
    // next one goes. A failed login raises before any order is touched.
    void WyslijWykonania(const TKomunikatKolce& AKomunikat);
    void WyslijWykreslenia(const TKomunikatKolce& AKomunikat);
    void WyslijRezygnacje(const TKomunikatKolce& AKomunikat);
    void WyslijZmianyTerminu(const TKomunikatKolce& AKomunikat);
    // The group booking and its synchronisation over the rows of AQuery (pacjent, kontynuacja,
    // Na_kiedy, Klucz, in that order): a series once a day; orders without a procedure take
    // AProcedura (its NFZ code AKodProcedury), orders without a diagnosis send AUzasadnienie.
    void WyslijRezerwacje(const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery, int AProcedura,
                          const QString& AKodProcedury, const QString& AUzasadnienie);
    void PobierzRezerwacje(const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery, int AProcedura,
                           const QString& AKodProcedury, const QString& AUzasadnienie);
    // Whether AP-KOLCE knows the current patient; a failure goes to KOLCE_error and gives false.
    bool TestPacjentaWKolceDilo(bool ALogowanie);
    // Marks the current patient as known to AP-KOLCE, keeping its modification time.
    void PacjentDoKolceDilo();

    // The text of a message as AP-KOLCE takes it: no XML declaration, no empty default-namespace
    // declaration (every element is in the root's namespace), a line break between "><", UTF-8.
    static QByteArray TekstKomunikatu(const XmlDocument& komunikat);

    // Whether the session's identifiers are set.
    bool Zalogowany() const { return SesjaNFZ.Zalogowany(); }

    // Logs in, runs the work here on the window thread and logs out (also after a failure of
    // the work; a failed logout is a warning only, since the answers are in by then). The login,
    // each action and the logout are outside calls of their own, so that the work can write to
    // the database between them.
    void Sesja(const TDaneLogowaniaKolce& dane, const std::function<void()>& praca);

private:
    friend class ApKolceTransportTest;

    // The transport, each within an outside call.
    void LoginKolce(const TDaneLogowaniaKolce& dane);
    void LogoutKolce();
    void WykonajUsluge(const QString& akcja);
    void WyczyscBufory();
    // WykonajUsluge as one outside call.
    void Usluga(const QString& akcja);

    // One send of the current message (kinds 0-4): its log row committed first, the call, then
    // the answer and the order's and patient's marks in one transaction; a refusal of AP-KOLCE
    // takes the row away again.
    void WyslijKomunikat(const QString& akcja, int ARodzaj, bool AOznaczPacjenta, int APlusSek);
    // The log row of an exchange, with its answer when it is in (a list action), else before the
    // call; its time, a second after the patient's latest row at least.
    QDateTime ZapiszZamiar(const QString& akcja, int ARodzaj, int APlusSek);
    // The answer into the log row of that time, the order's state and the patient's mark.
    void ZapiszWysylke(const QDateTime& AData, int ARodzaj, bool AOznaczPacjenta);
    void UsunWpis(const QDateTime& AData);
    QDateTime DopiszWpis(const QString& akcja, int ARodzaj, int APlusSek);
    // The NFZ codes of the own firm, of a unit and of a procedure, read once an operation.
    QString Kod(const QString& rodzaj, int klucz) const;
    QString KodSwiadczeniodawcy() const;
    QString KodOddzialuNFZ(int zaklad) const;
    QString KodBadaniaNFZ(int procedura) const;
    // While a group operation runs, its orders share the codes read.
    auto Grupa() {
        m_kody.clear();
        m_wGrupie = true;
        return qScopeGuard([this] { m_wGrupie = false; });
    }
    // The rest of a series after its first order was added.
    void WyslijResztaCyklu(int APlusSek);
    // An error's message as KOLCE_error keeps it: character references of the answer decoded.
    static QString OpisBledu(const QString& message);
    void WyslijGrupowo(int ADzialanie, bool AWykreslenie, const TKomunikatKolce& AKomunikat);
    void Rezerwacje(bool AWysylka, const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery, int AProcedura,
                    const QString& AKodProcedury, const QString& AUzasadnienie);
    // Refuses to run inside an open transaction of the session.
    static void PozaTransakcja();
    // The patient test and the patient message of a send (Wyslij_Kolce_kol_pac, TestZleceniaWKolceDilo).
    void KrokiPacjenta(bool ANowyPacjent, bool AKorekta, int APlusSek);
    // The unit and procedure codes of the synchronisation request.
    void UstawMiejsceSynchronizacji();
    // listHarmPac for the current order, its log row, the checks of its answer and the write-back.
    bool SynchronizujZlecenie(int APlusSek);
    // An add of the current order whose outcome nobody knows (its log row has no answer).
    bool WynikDodaniaNieznany() const;
    // Before an add: when an earlier add of the order has no known outcome, asks AP-KOLCE first;
    // true when it holds the position, which is then recorded and not added a second time.
    bool PozycjaPrzyjetaWczesniej(int APlusSek);
    // The latest diagnosis of the patient in the order's unit; empty when none.
    QString OstatnieRozpoznanie() const;
    // The patient's first entitlement to admission out of turn valid on the day; empty when none.
    QString UprawnienieDodatkowe(const QDate& dzien) const;
    QString TypKolejki() const;
    int Pacjent() const;
    int ZakladZlecenia() const;

    SoapEnvelope BrokerEnvelope() const;
    void CzytajOdpowiedzBrokera(const SoapResponse& response);

    const TUstawieniaEWUS& Ustawienia() const { return SesjaNFZ.Ustawienia(); }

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
    mutable QHash<QString, QString> m_kody;
    bool m_wGrupie = false;

    // A group of schedule messages (WyslijGrupowo) needs of a patient only the key and the
    // identification: each patient is read once a run, in those columns only, and dmPacjenci is
    // left where it is. m_pacjentGrupy: the patient of the order at hand, 0 outside a group.
    struct TPacjentGrupy {
        QString typId;
        QString id;
        QString osoba;
    };
    void UstawPacjentaGrupy(int klucz);
    int m_pacjentGrupy = 0;
    QHash<int, TPacjentGrupy> m_pacjenciGrupy;
};
