#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/SoapEnvelope.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

class SoapClient;

// The binding of the ZUS e-ZLA web service, physician channel ("gabinetowe"), in the version
// of its service description of 2019-12-20: the requests and responses of the operations the
// e-ZLA client calls, and the port that sends them. Messages are SOAP 1.1, document/literal: the
// body holds one element named after the operation in the channel namespace, its children
// unqualified in the order of the service's schema.
//
// A type describes its fields in Pola(); one writer and one reader work from that description.
// A field's C++ type says how it travels:
//   plain value (QString, bool, qint64, QDate, enumeration) or object: always written;
//   std::optional: written only when set (an empty string is an empty element);
//   std::unique_ptr: a required object, written with xsi:nil="true" while it holds none;
//   std::vector: repeated elements of the field's name directly inside the parent.
// Besides that a field may be an attribute (NrRef), a wrapped list (one element of the field's
// name holding repeated item elements) or a required nillable text (nil while unset).
// Every object owns what it holds, so a request frees what the caller attached to it.
namespace zus_2020 {

// The target namespace of the channel as the service description declares it.
extern const QString kKanal;
// The SOAP action is this prefix followed by the operation's name.
extern const QString kPrefiksAkcji;
// The default port and path of the service's address.
constexpr int kDomyslnyPort = 8001;
extern const QString kSciezka;

// --- How fields are described ------------------------------------------------------------------

enum class Forma { Element, Atrybut, Owiniety, Nil };

template <class T, class M> struct Pole {
    const char* nazwa;
    M T::*wskaznik;
    Forma forma = Forma::Element;
    // The item element of a wrapped list.
    const char* element = nullptr;
};

template <class T, class M>
constexpr Pole<T, M> ElementPole(const char* nazwa, M T::*wskaznik, Forma forma = Forma::Element,
                                 const char* element = nullptr) {
    return {nazwa, wskaznik, forma, element};
}

#define ZUS_POLE(n) ::zus_2020::ElementPole(#n, &Self::n)
// A field whose identifier is not its XML name (in_, out_).
#define ZUS_POLE_JAKO(x, n) ::zus_2020::ElementPole(x, &Self::n)
#define ZUS_ATRYBUT(n) ::zus_2020::ElementPole(#n, &Self::n, ::zus_2020::Forma::Atrybut)
#define ZUS_NIL(n) ::zus_2020::ElementPole(#n, &Self::n, ::zus_2020::Forma::Nil)
#define ZUS_OWINIETY(n, e) ::zus_2020::ElementPole(#n, &Self::n, ::zus_2020::Forma::Owiniety, e)

// A request names its operation and its response.
#define ZUS_ZADANIE(op)                                                                                      \
    using Self = op;                                                                                         \
    using Odpowiedz = op##Response;                                                                          \
    static constexpr const char* Operacja = #op

// A request whose fields are those of a content shared with other operations.
#define ZUS_OPERACJA(op)                                                                                     \
    using Odpowiedz = op##Response;                                                                          \
    static constexpr const char* Operacja = #op

// --- Enumerations, written by their XML names ---------------------------------------------------

#define ZUS_WYLICZENIE(Typ, ...)                                                                             \
    inline std::span<const char* const> NazwyXml(Typ) {                                                      \
        static const char* const nazwy[] = {__VA_ARGS__};                                                    \
        return nazwy;                                                                                        \
    }

enum class MetodaUwierzytelnienia { certyfikat, ePuap };
ZUS_WYLICZENIE(MetodaUwierzytelnienia, "certyfikat", "ePuap")
enum class TrybWystawianiaEnumeracja { Biezacy, Alternatywny };
ZUS_WYLICZENIE(TrybWystawianiaEnumeracja, "Biezacy", "Alternatywny")
enum class RodzajDokumentuEnumeracja { ZLA, KOPIA_ZLA, AZLA, UZLA };
ZUS_WYLICZENIE(RodzajDokumentuEnumeracja, "ZLA", "KOPIA_ZLA", "AZLA", "UZLA")
enum class KontekstDostepu {
    WystawienieZla,
    WyszukanieZla,
    SzczegolyAnulowanie,
    SzczegolyNowe,
    SzczegolyPlatnik
};
ZUS_WYLICZENIE(KontekstDostepu, "WystawienieZla", "WyszukanieZla", "SzczegolyAnulowanie", "SzczegolyNowe",
               "SzczegolyPlatnik")
enum class RezultatWalidacjiEnumeracja { POZYTYWNY, NEGATYWNY, OSTRZEZENIE };
ZUS_WYLICZENIE(RezultatWalidacjiEnumeracja, "POZYTYWNY", "NEGATYWNY", "OSTRZEZENIE")
enum class RodzajBleduWalidacjiEnumeracja { OSTRZEZENIE, BLAD };
ZUS_WYLICZENIE(RodzajBleduWalidacjiEnumeracja, "OSTRZEZENIE", "BLAD")
enum class KodyPokrewienstwaEnumeracja { _1, _2, _3 };
ZUS_WYLICZENIE(KodyPokrewienstwaEnumeracja, "1", "2", "3")
enum class SortowanieEnumeracja { ASC, DESC };
ZUS_WYLICZENIE(SortowanieEnumeracja, "ASC", "DESC")
enum class OperatorAndOrEnum { AND_, OR_ };
ZUS_WYLICZENIE(OperatorAndOrEnum, "AND", "OR")
enum class OperatorEnum {
    equalTo,
    isNotEmpty,
    lessThan,
    lessThanOrEqualTo,
    largerThan,
    largerThanOrEqualTo,
    contains_,
    startsWith,
    isEmpty
};
ZUS_WYLICZENIE(OperatorEnum, "equalTo", "isNotEmpty", "lessThan", "lessThanOrEqualTo", "largerThan",
               "largerThanOrEqualTo", "contains", "startsWith", "isEmpty")
enum class ZaswiadczenieLekarskieKsiKolumnyEnumeracja {
    SeriaZla,
    NumerZla,
    PeselUbezpieczonego,
    NumerDokumentuUbezpieczonego,
    ImieUbezpieczonego,
    NazwiskoUbezpieczonego,
    NiezdolnoscDoPracyOd,
    NiezdolnoscDoPracyDo,
    LiczbaDniPobytuWSzpitalu,
    KodPokrewienstwa,
    DataUrodzeniaOsobySpokrewnionej,
    StatystycznyNumerChoroby,
    ImieLekarza,
    NazwiskoLekarza,
    IdentyfikatorLekarza,
    DataWystawieniaZla,
    Status,
    IdentyfikatorPlatnika,
    TypIdentyfikatoraPlatnika,
    PobytWSzpitaluOd,
    PobytWSzpitaluDo
};
ZUS_WYLICZENIE(ZaswiadczenieLekarskieKsiKolumnyEnumeracja, "SeriaZla", "NumerZla", "PeselUbezpieczonego",
               "NumerDokumentuUbezpieczonego", "ImieUbezpieczonego", "NazwiskoUbezpieczonego",
               "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu", "KodPokrewienstwa",
               "DataUrodzeniaOsobySpokrewnionej", "StatystycznyNumerChoroby", "ImieLekarza",
               "NazwiskoLekarza", "IdentyfikatorLekarza", "DataWystawieniaZla", "Status",
               "IdentyfikatorPlatnika", "TypIdentyfikatoraPlatnika", "PobytWSzpitaluOd", "PobytWSzpitaluDo")

// --- Data types ---------------------------------------------------------------------------------

struct docTypeRef_Rezultat {
    using Self = docTypeRef_Rezultat;
    QString KodBledu;
    QString OpisBledu;
    static auto Pola() { return std::tuple{ZUS_POLE(KodBledu), ZUS_POLE(OpisBledu)}; }
};

struct docTypeRef_KEDU {
    using Self = docTypeRef_KEDU;
    // The whole XML text of a KEDU document, carried as character data.
    QString KEDU;
    static auto Pola() { return std::tuple{ZUS_POLE(KEDU)}; }
};

struct docTypeRef_Dokument {
    using Self = docTypeRef_Dokument;
    std::optional<QString> NrRef;
    std::unique_ptr<docTypeRef_KEDU> KEDU;
    static auto Pola() { return std::tuple{ZUS_ATRYBUT(NrRef), ZUS_POLE(KEDU)}; }
};

struct docTypeRef_BladWalidacji {
    using Self = docTypeRef_BladWalidacji;
    std::vector<QString> NrRef;
    RodzajBleduWalidacjiEnumeracja Rodzaj = RodzajBleduWalidacjiEnumeracja::OSTRZEZENIE;
    QString KodBledu;
    QString OpisBledu;
    std::optional<QString> Lokalizacja;
    static auto Pola() {
        return std::tuple{ZUS_POLE(NrRef), ZUS_POLE(Rodzaj), ZUS_POLE(KodBledu), ZUS_POLE(OpisBledu),
                          ZUS_POLE(Lokalizacja)};
    }
};

struct docTypeRef_RezultatWalidacji {
    using Self = docTypeRef_RezultatWalidacji;
    RezultatWalidacjiEnumeracja Rezultat = RezultatWalidacjiEnumeracja::POZYTYWNY;
    std::vector<docTypeRef_BladWalidacji> BladWalidacji;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(BladWalidacji)}; }
};

struct docTypeRef_UPP {
    using Self = docTypeRef_UPP;
    QString UPP;
    static auto Pola() { return std::tuple{ZUS_POLE(UPP)}; }
};

struct docTypeRef_kmdk_RezultatWysylkiPakietu {
    using Self = docTypeRef_kmdk_RezultatWysylkiPakietu;
    std::vector<QString> NrRef;
    RezultatWalidacjiEnumeracja Wynik = RezultatWalidacjiEnumeracja::POZYTYWNY;
    std::vector<docTypeRef_UPP> UtworzoneUPP;
    std::optional<docTypeRef_Rezultat> Blad;
    static auto Pola() {
        return std::tuple{ZUS_POLE(NrRef), ZUS_POLE(Wynik), ZUS_POLE(UtworzoneUPP), ZUS_POLE(Blad)};
    }
};

struct docTypeRef_SeriaNumerZla {
    using Self = docTypeRef_SeriaNumerZla;
    QString Seria;
    QString Numer;
    static auto Pola() { return std::tuple{ZUS_POLE(Seria), ZUS_POLE(Numer)}; }
};

struct docTypeRef_WeryfikacjaAkcjiZla {
    using Self = docTypeRef_WeryfikacjaAkcjiZla;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    bool DopuszczalnaAkcja = false;
    static auto Pola() { return std::tuple{ZUS_POLE(SeriaNumerZla), ZUS_POLE(DopuszczalnaAkcja)}; }
};

struct docTypeRef_Przyczyny {
    using Self = docTypeRef_Przyczyny;
    QString Kod;
    QString Nazwa;
    QString Opis;
    static auto Pola() { return std::tuple{ZUS_POLE(Kod), ZUS_POLE(Nazwa), ZUS_POLE(Opis)}; }
};

// The holder of one document identifier (not docTypeRef_Dokument).
struct Dokument {
    using Self = Dokument;
    std::optional<QString> idDokumentu;
    static auto Pola() { return std::tuple{ZUS_NIL(idDokumentu)}; }
};

struct KolekcjaPaczekDokumentowZla {
    using Self = KolekcjaPaczekDokumentowZla;
    std::unique_ptr<Dokument> Oryginal;
    std::unique_ptr<Dokument> Kopia;
    std::optional<QString> SeriaNumer;
    static auto Pola() { return std::tuple{ZUS_POLE(Oryginal), ZUS_POLE(Kopia), ZUS_NIL(SeriaNumer)}; }
};

struct Kom_PobierzSeriaNumerZla_We {
    using Self = Kom_PobierzSeriaNumerZla_We;
    std::vector<::zus_2020::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    std::optional<QString> idSesji;
    static auto Pola() { return std::tuple{ZUS_NIL(KolekcjaPaczekDokumentowZla), ZUS_NIL(idSesji)}; }
};

struct Kom_PobierzSeriaNumerZla_Wy {
    using Self = Kom_PobierzSeriaNumerZla_Wy;
    std::vector<::zus_2020::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<QString> idSesji;
    static auto Pola() {
        return std::tuple{ZUS_NIL(KolekcjaPaczekDokumentowZla), ZUS_POLE(Rezultat), ZUS_NIL(idSesji)};
    }
};

struct docTypeRef_IdentyfikacjaUbezpieczonego {
    using Self = docTypeRef_IdentyfikacjaUbezpieczonego;
    std::optional<QString> Pesel;
    std::optional<QString> SeriaNumerPaszportu;
    static auto Pola() { return std::tuple{ZUS_POLE(Pesel), ZUS_POLE(SeriaNumerPaszportu)}; }
};

struct docTypeRef_Platnik_Ubezpieczonego {
    using Self = docTypeRef_Platnik_Ubezpieczonego;
    std::optional<bool> PlatnikIstnieje;
    std::optional<QString> Nazwa;
    std::optional<QString> Imie;
    std::optional<QString> Nazwisko;
    std::optional<QString> NIP;
    std::optional<QString> Pesel;
    std::optional<QString> SeriaNumerPaszportu;
    bool ProfilPUE = false;
    static auto Pola() {
        return std::tuple{ZUS_POLE(PlatnikIstnieje),
                          ZUS_POLE(Nazwa),
                          ZUS_POLE(Imie),
                          ZUS_POLE(Nazwisko),
                          ZUS_POLE(NIP),
                          ZUS_POLE(Pesel),
                          ZUS_POLE(SeriaNumerPaszportu),
                          ZUS_POLE(ProfilPUE)};
    }
};

struct docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek {
    using Self = docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek;
    ZaswiadczenieLekarskieKsiKolumnyEnumeracja Kolumna = ZaswiadczenieLekarskieKsiKolumnyEnumeracja::SeriaZla;
    OperatorEnum Operator = OperatorEnum::equalTo;
    QString Wartosc;
    static auto Pola() { return std::tuple{ZUS_POLE(Kolumna), ZUS_POLE(Operator), ZUS_POLE(Wartosc)}; }
};

struct docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie {
    using Self = docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie;
    std::vector<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek> WarunekFiltrowania;
    OperatorAndOrEnum LogiczneZlaczenieWarunkow = OperatorAndOrEnum::AND_;
    static auto Pola() {
        return std::tuple{ZUS_POLE(WarunekFiltrowania), ZUS_POLE(LogiczneZlaczenieWarunkow)};
    }
};

struct docTypeRef_ZaswiadczenieLekarskieKsiSortowanieWarunek {
    using Self = docTypeRef_ZaswiadczenieLekarskieKsiSortowanieWarunek;
    ZaswiadczenieLekarskieKsiKolumnyEnumeracja Kolumna = ZaswiadczenieLekarskieKsiKolumnyEnumeracja::SeriaZla;
    SortowanieEnumeracja Kierunek = SortowanieEnumeracja::ASC;
    static auto Pola() { return std::tuple{ZUS_POLE(Kolumna), ZUS_POLE(Kierunek)}; }
};

// Written wrapped: one Sortowanie holding WarunekSortowania items.
using docTypeRef_ZaswiadczenieLekarskieKsiSortowanie =
    std::vector<docTypeRef_ZaswiadczenieLekarskieKsiSortowanieWarunek>;
// Written wrapped: one ListaDokumentow holding Dokument items.
using docTypeRef_ListaDokumentow = std::vector<docTypeRef_Dokument>;

struct docTypeRef_Stronicowanie {
    using Self = docTypeRef_Stronicowanie;
    qint64 RekordyOd = 0;
    qint64 LiczbaRekordow = 0;
    static auto Pola() { return std::tuple{ZUS_POLE(RekordyOd), ZUS_POLE(LiczbaRekordow)}; }
};

struct docTypeRef_ZaswiadczenieLekarskie {
    using Self = docTypeRef_ZaswiadczenieLekarskie;
    std::optional<QString> PeselUbezpieczonego, PaszportUbezpieczonego, ImieUbezpieczonego,
        NazwiskoUbezpieczonego, NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo;
    std::optional<qint64> LiczbaDniPobytuWSzpitalu;
    std::optional<QString> PobytWSzpitaluOd, PobytWSzpitaluDo;
    std::optional<KodyPokrewienstwaEnumeracja> KodPokrewienstwa;
    std::optional<QString> DataUrodzeniaOsobySpokrewnionej, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika,
        StatystycznyNumerChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza, StatusZla, DataWystawieniaZla,
        SeriaZla, NumerZla, ImieAsystenta, NazwiskoAsystenta;
    static auto Pola() {
        return std::tuple{ZUS_POLE(PeselUbezpieczonego),
                          ZUS_POLE(PaszportUbezpieczonego),
                          ZUS_POLE(ImieUbezpieczonego),
                          ZUS_POLE(NazwiskoUbezpieczonego),
                          ZUS_POLE(NiezdolnoscDoPracyOd),
                          ZUS_POLE(NiezdolnoscDoPracyDo),
                          ZUS_POLE(LiczbaDniPobytuWSzpitalu),
                          ZUS_POLE(PobytWSzpitaluOd),
                          ZUS_POLE(PobytWSzpitaluDo),
                          ZUS_POLE(KodPokrewienstwa),
                          ZUS_POLE(DataUrodzeniaOsobySpokrewnionej),
                          ZUS_POLE(IdentyfikatorPlatnika),
                          ZUS_POLE(TypIdentyfikatoraPlatnika),
                          ZUS_POLE(StatystycznyNumerChoroby),
                          ZUS_POLE(NpwzLekarza),
                          ZUS_POLE(ImieLekarza),
                          ZUS_POLE(NazwiskoLekarza),
                          ZUS_POLE(StatusZla),
                          ZUS_POLE(DataWystawieniaZla),
                          ZUS_POLE(SeriaZla),
                          ZUS_POLE(NumerZla),
                          ZUS_POLE(ImieAsystenta),
                          ZUS_POLE(NazwiskoAsystenta)};
    }
};

struct docTypeRef_WniosekPr4 {
    using Self = docTypeRef_WniosekPr4;
    QString DataWystawienia, NumerStatystycznyChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza;
    static auto Pola() {
        return std::tuple{ZUS_POLE(DataWystawienia), ZUS_POLE(NumerStatystycznyChoroby),
                          ZUS_POLE(NpwzLekarza), ZUS_POLE(ImieLekarza), ZUS_POLE(NazwiskoLekarza)};
    }
};

struct docTypeRef_kmdk_Adres {
    using Self = docTypeRef_kmdk_Adres;
    std::optional<QString> KodPocztowy, Miejscowosc, Ulica, NrDomu, NrLokalu;
    static auto Pola() {
        return std::tuple{ZUS_POLE(KodPocztowy), ZUS_POLE(Miejscowosc), ZUS_POLE(Ulica), ZUS_POLE(NrDomu),
                          ZUS_POLE(NrLokalu)};
    }
};

struct docTypeRef_kmdk_Ubezpieczony {
    using Self = docTypeRef_kmdk_Ubezpieczony;
    QString Imie, Nazwisko;
    std::optional<QString> DataUrodzenia, DataZgonu;
    std::vector<docTypeRef_kmdk_Adres> Adres;
    static auto Pola() {
        return std::tuple{ZUS_POLE(Imie), ZUS_POLE(Nazwisko), ZUS_POLE(DataUrodzenia), ZUS_POLE(DataZgonu),
                          ZUS_POLE(Adres)};
    }
};

struct docTypeRef_CzlonekRodzinyUbezpieczonego {
    using Self = docTypeRef_CzlonekRodzinyUbezpieczonego;
    QString Imie, Nazwisko;
    QDate DataUrodzenia;
    static auto Pola() { return std::tuple{ZUS_POLE(Imie), ZUS_POLE(Nazwisko), ZUS_POLE(DataUrodzenia)}; }
};

struct docTypeRef_NotyfikujAnulowanieZlaIn {
    using Self = docTypeRef_NotyfikujAnulowanieZlaIn;
    std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    QString MiejsceWykonywaniaZawodu;
    std::optional<QString> DodatkoweInformacje;
    static auto Pola() {
        return std::tuple{ZUS_NIL(SeriaNumerZla), ZUS_POLE(MiejsceWykonywaniaZawodu),
                          ZUS_NIL(DodatkoweInformacje)};
    }
};

struct docTypeRef_WynikNotyfikacjiPlatnik {
    using Self = docTypeRef_WynikNotyfikacjiPlatnik;
    QString PlatnikStatusWysylki;
    std::optional<QString> Nip, Pesel, Paszport;
    static auto Pola() {
        return std::tuple{ZUS_POLE(PlatnikStatusWysylki), ZUS_POLE(Nip), ZUS_POLE(Pesel), ZUS_POLE(Paszport)};
    }
};

struct docTypeRef_ParaDokumentowZla {
    using Self = docTypeRef_ParaDokumentowZla;
    std::optional<QString> NrRef;
    std::unique_ptr<docTypeRef_Dokument> Oryginal;
    std::unique_ptr<docTypeRef_Dokument> Kopia;
    static auto Pola() { return std::tuple{ZUS_ATRYBUT(NrRef), ZUS_POLE(Oryginal), ZUS_POLE(Kopia)}; }
};

// --- The operations the e-ZLA client calls: response first, then its request ---------------------

// Contents that several operations share, field for field.
struct ZadanieSerii {
    using Self = ZadanieSerii;
    QString IdSesji;
    std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(SeriaNumerZla)}; }
};
struct ZadanieUbezpieczonego {
    using Self = ZadanieUbezpieczonego;
    QString IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    ::zus_2020::KontekstDostepu KontekstDostepu = ::zus_2020::KontekstDostepu::WystawienieZla;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Ubezpieczony), ZUS_POLE(KontekstDostepu)};
    }
};
struct ZadanieSesji {
    using Self = ZadanieSesji;
    QString IdSesji;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji)}; }
};

struct zalogujPodpisemResponse {
    using Self = zalogujPodpisemResponse;
    QString IdSesji;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Rezultat)}; }
};
struct zalogujPodpisem {
    ZUS_ZADANIE(zalogujPodpisem);
    QString PodpisaneOswiadczenie;
    MetodaUwierzytelnienia MetodaWeryfikacji = MetodaUwierzytelnienia::certyfikat;
    std::optional<QString> NumerPrawaWykonywaniaZawodu;
    static auto Pola() {
        return std::tuple{ZUS_POLE(PodpisaneOswiadczenie), ZUS_POLE(MetodaWeryfikacji),
                          ZUS_POLE(NumerPrawaWykonywaniaZawodu)};
    }
};

struct notyfikujAnulowanieZlaResponse {
    using Self = notyfikujAnulowanieZlaResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    QString UbezpieczonyStatusWysylki;
    std::vector<docTypeRef_WynikNotyfikacjiPlatnik> PlatnikStatusWysylki;
    static auto Pola() {
        return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(UbezpieczonyStatusWysylki),
                          ZUS_POLE(PlatnikStatusWysylki)};
    }
};
struct notyfikujAnulowanieZla {
    ZUS_ZADANIE(notyfikujAnulowanieZla);
    QString IdSesji;
    std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> DaneNotyfikacji;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(DaneNotyfikacji)}; }
};

struct sprawdzMozliwoscElektronizacjiResponse {
    using Self = sprawdzMozliwoscElektronizacjiResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_WeryfikacjaAkcjiZla> MozliwoscElektronizacji;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(MozliwoscElektronizacji)}; }
};
struct sprawdzMozliwoscElektronizacji : ZadanieSerii {
    ZUS_OPERACJA(sprawdzMozliwoscElektronizacji);
};

struct sprawdzMozliwoscAnulowaniaResponse {
    using Self = sprawdzMozliwoscAnulowaniaResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_WeryfikacjaAkcjiZla> MozliwoscAnulowania;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(MozliwoscAnulowania)}; }
};
struct sprawdzMozliwoscAnulowania : ZadanieSerii {
    ZUS_OPERACJA(sprawdzMozliwoscAnulowania);
};

struct pobierzUprawnieniaNaDzienResponse {
    using Self = pobierzUprawnieniaNaDzienResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<bool> MozliwoscWystawianiaZaswiadczenia;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(MozliwoscWystawianiaZaswiadczenia)}; }
};
struct pobierzUprawnieniaNaDzien {
    ZUS_ZADANIE(pobierzUprawnieniaNaDzien);
    QString IdSesji;
    std::optional<QDate> Data;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Data)}; }
};

struct pobierzIdentyfikatorDokumentuResponse {
    using Self = pobierzIdentyfikatorDokumentuResponse;
    std::vector<QString> IdDokumentu;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() { return std::tuple{ZUS_POLE(IdDokumentu), ZUS_POLE(Rezultat)}; }
};
struct pobierzIdentyfikatorDokumentu {
    ZUS_ZADANIE(pobierzIdentyfikatorDokumentu);
    QString IdSesji;
    // A decimal of the schema; counts are whole.
    qint64 IloscIdentyfikatorow = 0;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(IloscIdentyfikatorow)}; }
};

struct pobierzListeZlaUbezpieczonegoResponse {
    using Self = pobierzListeZlaUbezpieczonegoResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<qint64> LiczbaWszystkichRekordow;
    std::vector<docTypeRef_ZaswiadczenieLekarskie> ZaswiadczenieLekarskie;
    static auto Pola() {
        return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(LiczbaWszystkichRekordow),
                          ZUS_POLE(ZaswiadczenieLekarskie)};
    }
};
struct pobierzListeZlaUbezpieczonego {
    ZUS_ZADANIE(pobierzListeZlaUbezpieczonego);
    QString IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    std::optional<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> Sortowanie;
    std::optional<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie> Filtrowanie;
    ::zus_2020::KontekstDostepu KontekstDostepu = ::zus_2020::KontekstDostepu::WystawienieZla;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji),       ZUS_POLE(Ubezpieczony),
                          ZUS_POLE(Stronicowanie), ZUS_OWINIETY(Sortowanie, "WarunekSortowania"),
                          ZUS_POLE(Filtrowanie),   ZUS_POLE(KontekstDostepu)};
    }
};

struct walidujDokumentyResponse {
    using Self = walidujDokumentyResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<docTypeRef_RezultatWalidacji> RezultatWalidacji;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(RezultatWalidacji)}; }
};
struct walidujDokumenty {
    ZUS_ZADANIE(walidujDokumenty);
    QString IdSesji;
    TrybWystawianiaEnumeracja Tryb = TrybWystawianiaEnumeracja::Biezacy;
    std::optional<docTypeRef_ListaDokumentow> ListaDokumentow;
    std::optional<docTypeRef_Dokument> Dokument;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Tryb), ZUS_OWINIETY(ListaDokumentow, "Dokument"),
                          ZUS_POLE(Dokument)};
    }
};

struct rezerwujSeriaNumerZlaResponse {
    using Self = rezerwujSeriaNumerZlaResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(SeriaNumerZla)}; }
};
struct rezerwujSeriaNumerZla {
    ZUS_ZADANIE(rezerwujSeriaNumerZla);
    QString IdSesji;
    qint64 Liczba = 0;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Liczba)}; }
};

struct nadajSeriaNumerZlaResponse {
    using Self = nadajSeriaNumerZlaResponse;
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    std::optional<docTypeRef_RezultatWalidacji> RezultatWalidacji;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() {
        return std::tuple{ZUS_POLE(ParaDokumentow), ZUS_POLE(RezultatWalidacji), ZUS_POLE(Rezultat)};
    }
};
struct nadajSeriaNumerZla {
    ZUS_ZADANIE(nadajSeriaNumerZla);
    QString IdSesji;
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(ParaDokumentow)}; }
};

struct pobierzOswiadczenieResponse {
    using Self = pobierzOswiadczenieResponse;
    QString Oswiadczenie;
    static auto Pola() { return std::tuple{ZUS_POLE(Oswiadczenie)}; }
};
struct pobierzOswiadczenie {
    ZUS_ZADANIE(pobierzOswiadczenie);
    static auto Pola() { return std::tuple{}; }
};

struct pobierzSeriaNumerZlaResponse {
    using Self = pobierzSeriaNumerZlaResponse;
    std::unique_ptr<Kom_PobierzSeriaNumerZla_Wy> out_;
    static auto Pola() { return std::tuple{ZUS_POLE_JAKO("out", out_)}; }
};
struct pobierzSeriaNumerZla {
    ZUS_ZADANIE(pobierzSeriaNumerZla);
    std::unique_ptr<Kom_PobierzSeriaNumerZla_We> in_;
    static auto Pola() { return std::tuple{ZUS_POLE_JAKO("in", in_)}; }
};

struct sprawdzMozliwoscUniewaznieniaResponse {
    using Self = sprawdzMozliwoscUniewaznieniaResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_WeryfikacjaAkcjiZla> MozliwoscUniewaznienia;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(MozliwoscUniewaznienia)}; }
};
struct sprawdzMozliwoscUniewaznienia : ZadanieSerii {
    ZUS_OPERACJA(sprawdzMozliwoscUniewaznienia);
};

struct pobierzSlownikPrzyczynAnulowaniaResponse {
    using Self = pobierzSlownikPrzyczynAnulowaniaResponse;
    std::vector<docTypeRef_Przyczyny> Przyczyna;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() { return std::tuple{ZUS_POLE(Przyczyna), ZUS_POLE(Rezultat)}; }
};
struct pobierzSlownikPrzyczynAnulowania : ZadanieSesji {
    ZUS_OPERACJA(pobierzSlownikPrzyczynAnulowania);
};

struct pobierzListePr4UbezpieczonegoResponse {
    using Self = pobierzListePr4UbezpieczonegoResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_WniosekPr4> WniosekPr4;
    std::optional<qint64> LiczbaWszystkichRekordow;
    static auto Pola() {
        return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(WniosekPr4), ZUS_POLE(LiczbaWszystkichRekordow)};
    }
};
struct pobierzListePr4Ubezpieczonego {
    ZUS_ZADANIE(pobierzListePr4Ubezpieczonego);
    QString IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    std::optional<QString> DataOd;
    std::optional<QString> DataDo;
    ::zus_2020::KontekstDostepu KontekstDostepu = ::zus_2020::KontekstDostepu::WystawienieZla;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Stronicowanie), ZUS_POLE(Ubezpieczony),
                          ZUS_POLE(DataOd),  ZUS_POLE(DataDo),        ZUS_POLE(KontekstDostepu)};
    }
};

struct pobierzDokumentResponse {
    using Self = pobierzDokumentResponse;
    std::optional<QString> WersjaKedu;
    std::optional<docTypeRef_KEDU> Dokument;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() { return std::tuple{ZUS_POLE(WersjaKedu), ZUS_POLE(Dokument), ZUS_POLE(Rezultat)}; }
};
struct pobierzDokument {
    ZUS_ZADANIE(pobierzDokument);
    QString IdSesji;
    RodzajDokumentuEnumeracja RodzajDokumentu = RodzajDokumentuEnumeracja::ZLA;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    ::zus_2020::KontekstDostepu KontekstDostepu = ::zus_2020::KontekstDostepu::WystawienieZla;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(RodzajDokumentu), ZUS_POLE(SeriaNumerZla),
                          ZUS_POLE(KontekstDostepu)};
    }
};

struct pobierzUppDlaDokumentuResponse {
    using Self = pobierzUppDlaDokumentuResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<docTypeRef_UPP> UPP;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(UPP)}; }
};
struct pobierzUppDlaDokumentu {
    ZUS_ZADANIE(pobierzUppDlaDokumentu);
    QString IdSesji;
    RodzajDokumentuEnumeracja RodzajDokumentu = RodzajDokumentuEnumeracja::ZLA;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(RodzajDokumentu), ZUS_POLE(SeriaNumerZla)};
    }
};

struct pobierzDaneUbezpieczonegoResponse {
    using Self = pobierzDaneUbezpieczonegoResponse;
    std::optional<docTypeRef_kmdk_Ubezpieczony> DaneUbezpieczonego;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // Nillable: unset when the answer says nil.
    std::optional<bool> PrzekroczonyDziennyLimitDostepow;
    static auto Pola() {
        return std::tuple{ZUS_POLE(DaneUbezpieczonego), ZUS_POLE(Rezultat),
                          ZUS_NIL(PrzekroczonyDziennyLimitDostepow)};
    }
};
struct pobierzDaneUbezpieczonego : ZadanieUbezpieczonego {
    ZUS_OPERACJA(pobierzDaneUbezpieczonego);
};

struct pobierzLiterowyKodChorobyResponse {
    using Self = pobierzLiterowyKodChorobyResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<bool> KodA;
    std::optional<bool> KodD;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(KodA), ZUS_POLE(KodD)}; }
};
struct pobierzLiterowyKodChoroby {
    ZUS_ZADANIE(pobierzLiterowyKodChoroby);
    QString IdSesji;
    QString DataPoczatkuNiezdolnosci;
    QString StatystycznyKodChoroby;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(DataPoczatkuNiezdolnosci),
                          ZUS_POLE(StatystycznyKodChoroby), ZUS_POLE(Ubezpieczony)};
    }
};

struct pobierzCzlonkowRodzinyUbezpieczonegoResponse {
    using Self = pobierzCzlonkowRodzinyUbezpieczonegoResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_CzlonekRodzinyUbezpieczonego> CzlonekRodzinyUbezpieczonego;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(CzlonekRodzinyUbezpieczonego)}; }
};
struct pobierzCzlonkowRodzinyUbezpieczonego : ZadanieUbezpieczonego {
    ZUS_OPERACJA(pobierzCzlonkowRodzinyUbezpieczonego);
};

struct usunSesjeResponse {
    using Self = usunSesjeResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat)}; }
};
struct usunSesje : ZadanieSesji {
    ZUS_OPERACJA(usunSesje);
};

struct wyslijDokumentyResponse {
    using Self = wyslijDokumentyResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::optional<docTypeRef_RezultatWalidacji> RezultatWalidacji;
    std::vector<docTypeRef_kmdk_RezultatWysylkiPakietu> RezultatWysylki;
    static auto Pola() {
        return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(RezultatWalidacji), ZUS_POLE(RezultatWysylki)};
    }
};
struct wyslijDokumenty {
    ZUS_ZADANIE(wyslijDokumenty);
    QString IdSesji;
    TrybWystawianiaEnumeracja Tryb = TrybWystawianiaEnumeracja::Biezacy;
    // 1..n: written inline, one Dokument element each.
    std::vector<docTypeRef_Dokument> Dokument;
    static auto Pola() { return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Tryb), ZUS_POLE(Dokument)}; }
};

struct pobierzPlatnikowUbezpieczonegoResponse {
    using Self = pobierzPlatnikowUbezpieczonegoResponse;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_Platnik_Ubezpieczonego> Platnik;
    static auto Pola() { return std::tuple{ZUS_POLE(Rezultat), ZUS_POLE(Platnik)}; }
};
struct pobierzPlatnikowUbezpieczonego {
    ZUS_ZADANIE(pobierzPlatnikowUbezpieczonego);
    QString IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    std::optional<QString> MiejsceUbezpieczenia;
    static auto Pola() {
        return std::tuple{ZUS_POLE(IdSesji), ZUS_POLE(Ubezpieczony), ZUS_POLE(MiejsceUbezpieczenia)};
    }
};

// The operations of the service that nothing calls: their names only, for the record of what
// the port could carry.
struct OperacjaUslugi {
    const char* operacja;
    const char* zadanie;
    const char* odpowiedz;
};
std::span<const OperacjaUslugi> OperacjeNiewywolywane();

// --- Writer and reader ---------------------------------------------------------------------------

namespace wire {

template <class> struct JestOpcja : std::false_type {};
template <class V> struct JestOpcja<std::optional<V>> : std::true_type {};
template <class> struct JestWskaznik : std::false_type {};
template <class V> struct JestWskaznik<std::unique_ptr<V>> : std::true_type {};
template <class> struct JestLista : std::false_type {};
template <class V> struct JestLista<std::vector<V>> : std::true_type {};
template <class> struct JestOwiniety : std::false_type {};
template <class V> struct JestOwiniety<std::optional<std::vector<V>>> : std::true_type {};
template <class T>
concept Obiekt = requires {
    T::Pola();
};

QString Tekst(const QString& value);
QString Tekst(bool value);
QString Tekst(qint64 value);
QString Tekst(const QDate& value);
// Raise EKvnError naming the element when the text is not of the type.
void Wartosc(const XmlNode& node, QString& value);
void Wartosc(const XmlNode& node, bool& value);
void Wartosc(const XmlNode& node, qint64& value);
void Wartosc(const XmlNode& node, QDate& value);
int IndeksWyliczenia(const XmlNode& node, std::span<const char* const> names);

XmlNode Dziecko(XmlNode parent, const char* name);
void UstawNil(XmlNode node);
bool JestNil(const XmlNode& node);

template <class T> void PiszPola(XmlNode node, const T& object);
template <class T> void CzytajPola(const XmlNode& node, T& object);

template <class V> void PiszElement(XmlNode parent, const char* name, const V& value) {
    if constexpr (JestOpcja<V>::value) {
        if (value)
            PiszElement(parent, name, *value);
    } else if constexpr (JestWskaznik<V>::value) {
        if (value)
            PiszElement(parent, name, *value);
        else
            UstawNil(Dziecko(parent, name));
    } else if constexpr (JestLista<V>::value) {
        for (const auto& item : value)
            PiszElement(parent, name, item);
    } else if constexpr (Obiekt<V>) {
        PiszPola(Dziecko(parent, name), value);
    } else if constexpr (std::is_enum_v<V>) {
        Dziecko(parent, name).SetText(QString::fromLatin1(NazwyXml(value)[static_cast<size_t>(value)]));
    } else {
        Dziecko(parent, name).SetText(Tekst(value));
    }
}

template <class V> void CzytajWartosc(const XmlNode& node, V& value) {
    if constexpr (JestOpcja<V>::value) {
        typename V::value_type inner{};
        CzytajWartosc(node, inner);
        value = std::move(inner);
    } else if constexpr (JestWskaznik<V>::value) {
        value = std::make_unique<typename V::element_type>();
        CzytajWartosc(node, *value);
    } else if constexpr (Obiekt<V>) {
        CzytajPola(node, value);
    } else if constexpr (std::is_enum_v<V>) {
        value = static_cast<V>(IndeksWyliczenia(node, NazwyXml(V{})));
    } else {
        Wartosc(node, value);
    }
}

template <class V> void CzytajElement(const XmlNode& parent, const char* name, V& value) {
    const QString local = QString::fromLatin1(name);
    if constexpr (JestLista<V>::value) {
        value.clear();
        for (const XmlNode& child : parent.FindChildren(local)) {
            if (JestNil(child))
                continue;
            typename V::value_type item{};
            CzytajWartosc(child, item);
            value.push_back(std::move(item));
        }
    } else {
        const XmlNode child = parent.FindChild(local);
        if (child.IsNull() || JestNil(child))
            return;
        CzytajWartosc(child, value);
    }
}

template <class O, class T, class M> void PiszPole(XmlNode node, const O& object, const Pole<T, M>& pole) {
    const M& value = object.*(pole.wskaznik);
    switch (pole.forma) {
    case Forma::Atrybut:
        if constexpr (std::is_same_v<M, std::optional<QString>>) {
            if (value)
                node.SetAttribute(QString::fromLatin1(pole.nazwa), *value);
        }
        return;
    case Forma::Owiniety:
        if constexpr (JestOwiniety<M>::value) {
            if (value)
                PiszElement(Dziecko(node, pole.nazwa), pole.element, *value);
        }
        return;
    case Forma::Nil:
        if constexpr (JestOpcja<M>::value) {
            if (!value)
                UstawNil(Dziecko(node, pole.nazwa));
            else
                PiszElement(node, pole.nazwa, value);
        } else if constexpr (JestLista<M>::value) {
            if (value.empty())
                UstawNil(Dziecko(node, pole.nazwa));
            else
                PiszElement(node, pole.nazwa, value);
        } else {
            PiszElement(node, pole.nazwa, value);
        }
        return;
    case Forma::Element:
        PiszElement(node, pole.nazwa, value);
        return;
    }
}

template <class O, class T, class M> void CzytajPole(const XmlNode& node, O& object, const Pole<T, M>& pole) {
    M& value = object.*(pole.wskaznik);
    switch (pole.forma) {
    case Forma::Atrybut:
        if constexpr (std::is_same_v<M, std::optional<QString>>) {
            if (node.HasAttribute(QString::fromLatin1(pole.nazwa)))
                value = node.Attribute(QString::fromLatin1(pole.nazwa));
        }
        return;
    case Forma::Owiniety:
        if constexpr (JestOwiniety<M>::value) {
            const XmlNode wrapper = node.FindChild(QString::fromLatin1(pole.nazwa));
            if (wrapper) {
                typename M::value_type items;
                CzytajElement(wrapper, pole.element, items);
                value = std::move(items);
            }
        }
        return;
    case Forma::Nil:
    case Forma::Element:
        CzytajElement(node, pole.nazwa, value);
        return;
    }
}

template <class T> void PiszPola(XmlNode node, const T& object) {
    std::apply([&](const auto&... pole) { (PiszPole(node, object, pole), ...); }, T::Pola());
}

template <class T> void CzytajPola(const XmlNode& node, T& object) {
    std::apply([&](const auto&... pole) { (CzytajPole(node, object, pole), ...); }, T::Pola());
}

} // namespace wire

// --- The port ------------------------------------------------------------------------------------

// Sends the requests over a SoapClient (its transport settings, bounds and exchange log belong
// to whoever made it). Every call raises EKvnError on a SOAP fault, a transport failure and an
// answer that cannot be read; the service's own Rezultat is data for the caller.
class zla_PortType {
public:
    explicit zla_PortType(SoapClient& klient);
    explicit zla_PortType(std::unique_ptr<SoapClient> klient);
    ~zla_PortType();

    SoapClient& Klient() { return *m_klient; }
    // Headers sent with every call (the basic authentication of the channel).
    void UstawNaglowki(const HttpHeaders& naglowki) { m_naglowki = naglowki; }

    template <class Z> std::unique_ptr<typename Z::Odpowiedz> Wywolaj(const Z& zadanie) {
        SoapEnvelope koperta;
        const QString operacja = QString::fromLatin1(Z::Operacja);
        wire::PiszPola(Tresc(koperta, operacja), zadanie);
        const XmlNode odpowiedz = Wyslij(operacja, koperta);
        auto wynik = std::make_unique<typename Z::Odpowiedz>();
        wire::CzytajPola(odpowiedz, *wynik);
        return wynik;
    }

private:
    // The body element of the operation, in the channel namespace.
    static XmlNode Tresc(SoapEnvelope& koperta, const QString& operacja);
    // The element "<operation>Response" of the answer's body.
    XmlNode Wyslij(const QString& operacja, const SoapEnvelope& koperta);

    std::unique_ptr<SoapClient> m_wlasny;
    SoapClient* m_klient;
    HttpHeaders m_naglowki;
};

// The port at that address, over the client given or over one of its own.
std::unique_ptr<zla_PortType> Getzla_PortType(const QString& Addr, SoapClient* HTTPRIO = nullptr);

} // namespace zus_2020
