#include "portal/dmTeleClient.h"

#include "framework/program/KvnProgram.h"
#include "framework/program/KvnServiceLimits.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"
#include "portal/TeleClientClasses.h"

#include <QJsonDocument>

namespace {

const QString kSekcja = QStringLiteral("PORTAL");

QString Tekst(const QJsonObject& o, const char* nazwa) {
    return o.value(QLatin1String(nazwa)).toString();
}

// Integers travel as decimal text; anything else reads as 0.
int Liczba(const QJsonValue& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QJsonValue Para(const QJsonObject& o, const char* nazwa, QJsonValue::Type typ) {
    const QJsonValue v = o.value(QLatin1String(nazwa));
    if (v.type() != typ)
        throw EKvnError(QStringLiteral("Brak pola \"%1\" w odpowiedzi portalu").arg(QLatin1String(nazwa)));
    return v;
}

QString Wartosc(int n) {
    return QString::number(n);
}

// A reply's integer: the pair must be there; a value that is not decimal text reads as 0.
int ParaLiczba(const QJsonObject& o, const char* nazwa) {
    const QJsonValue v = o.value(QLatin1String(nazwa));
    if (v.isUndefined())
        throw EKvnError(QStringLiteral("Brak pola \"%1\" w odpowiedzi portalu").arg(QLatin1String(nazwa)));
    return Liczba(v);
}

// A single value read under its own guard: 0 when missing or of another type.
int LiczbaStrzezona(const QJsonObject& o, const char* nazwa) {
    const QJsonValue v = o.value(QLatin1String(nazwa));
    return v.isString() ? Liczba(v) : 0;
}

QString Data(const QDateTime& d) {
    return DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), d);
}

QString Filia() {
    return QStringLiteral("filia");
}

QString PartnerMP() {
    return KvnServiceLimits::Settings().ReadAsString(kSekcja, QStringLiteral("KodPartnera")).trimmed();
}

QString AdresPrzesylek(const TeleSerwerPolaczenie& p) {
    const QString adres =
        KvnServiceLimits::Settings().ReadAsString(kSekcja, QStringLiteral("AdresPrzesylek")).trimmed();
    return adres.isEmpty() ? p.Adres() + QStringLiteral("/datasnap/rest/TServerMethods") : adres;
}

} // namespace

namespace {

// One value as JSON text: written inside an array by the JSON writer and the brackets dropped, so
// texts are escaped as any JSON text is.
QByteArray JsonTekst(const QJsonValue& wartosc) {
    const QByteArray tablica = QJsonDocument(QJsonArray{wartosc}).toJson(QJsonDocument::Compact);
    return tablica.mid(1, tablica.size() - 2);
}

} // namespace

QByteArray TeleJson(const TelePary& pary) {
    QByteArray tekst("{");
    for (const auto& [nazwa, wartosc] : pary) {
        if (tekst.size() > 1)
            tekst += ',';
        tekst += JsonTekst(nazwa) + ':' + JsonTekst(wartosc);
    }
    return tekst + '}';
}

TdmTeleClient::TdmTeleClient() : TdmTeleClient(TeleSerwerPolaczenie::ZUstawien()) {}

TdmTeleClient::TdmTeleClient(const TeleSerwerPolaczenie& polaczenie)
    : m_polaczenie(std::make_unique<TeleSerwerPolaczenie>(polaczenie)) {}

TdmTeleClient::~TdmTeleClient() {
    try {
        WylogujFirme();
    } catch (...) {
        // The module goes whatever the portal answers.
    }
}

bool TdmTeleClient::Skonfigurowany() {
    return !TeleSerwerPolaczenie::ZUstawien().Host.isEmpty();
}

void TdmTeleClient::CzasOczekiwania(int ACzas) {
    m_polaczenie->CzasPolaczenia = ACzas;
    m_polaczenie->CzasOdczytu = ACzas;
    if (m_serverMethodsClient)
        m_serverMethodsClient->CzasOczekiwania(ACzas);
}

TServerMethodsClient& TdmTeleClient::ServerMethodsClient() {
    if (!m_serverMethodsClient)
        m_serverMethodsClient = std::make_unique<TServerMethodsClient>(*m_polaczenie, m_instanceOwner);
    return *m_serverMethodsClient;
}

bool TdmTeleClient::PoSesji() const {
    return m_zalogowany && Zegar() >= m_wygasaKiedy.addSecs(-5);
}

bool TdmTeleClient::Zalogowany() {
    if (PoSesji())
        m_zalogowany = false;
    return m_zalogowany;
}

bool TdmTeleClient::MinalCzasSesji() const {
    return PoSesji();
}

QString TdmTeleClient::OpisPolaczenia() {
    if (!Zalogowany())
        return QStringLiteral("Nie zalogowany");
    const qint64 n = Zegar().secsTo(m_wygasaKiedy) - 5;
    QString opis = QStringLiteral("Wygaśnie za ");
    if (n / 60 > 0)
        opis += QStringLiteral("%1' ").arg(n / 60);
    return opis + QStringLiteral("%1''").arg(n % 60);
}

void TdmTeleClient::Wyczysc() {
    m_ostatniBlad.clear();
    m_ostatniWynik.clear();
}

void TdmTeleClient::DodajSesje(TelePary& zadanie) {
    if (!Zalogowany())
        throw EKvnError(QStringLiteral("Proszę się zalogować"));
    if (m_sesja.isEmpty() || m_kluczSesji.isEmpty())
        throw EKvnError(QStringLiteral("Brak identyfikatora sesji"));
    zadanie.append({QStringLiteral("sesja"), m_sesja});
    zadanie.append({QStringLiteral("kluczsesji"), m_kluczSesji});
}

bool TdmTeleClient::SprawdzOdpowiedz(const QJsonObject& odpowiedz) {
    Wyczysc();
    const QJsonValue poprawnosc = odpowiedz.value(QStringLiteral("poprawnosc"));
    if (poprawnosc.isUndefined())
        throw EKvnError(QStringLiteral("Brak pola \"poprawnosc\" w odpowiedzi portalu"));
    if (poprawnosc.toString() != u"T") {
        const QJsonValue opis = odpowiedz.value(QStringLiteral("opis_bledu"));
        m_ostatniBlad = opis.isString() ? opis.toString() : QStringLiteral("Nierozpoznany błąd");
        return false;
    }
    const QJsonValue opis = odpowiedz.value(QStringLiteral("opis_dzialania"));
    m_ostatniWynik = opis.isString() ? opis.toString() : QStringLiteral("Poprawne działanie");
    const QJsonValue wygasa = odpowiedz.value(QStringLiteral("wygasa_za_sekund"));
    if (wygasa.isUndefined())
        throw EKvnError(QStringLiteral("Brak pola \"wygasa_za_sekund\" w odpowiedzi portalu"));
    m_wygasaZa = Liczba(wygasa);
    m_wygasaKiedy = Zegar().addSecs(m_wygasaZa);
    return true;
}

QJsonObject TdmTeleClient::Wyslij(const QString& metoda, const TelePary& zadanie) {
    return Wyslij(metoda, TeleJson(zadanie));
}

QJsonObject TdmTeleClient::Wyslij(const QString& metoda, const QByteArray& json) {
    const QString wynik = ServerMethodsClient().Wywolaj(metoda, QString::fromLatin1(json.toBase64()));
    const auto tekst =
        QByteArray::fromBase64Encoding(wynik.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QJsonDocument dokument = tekst ? QJsonDocument::fromJson(*tekst) : QJsonDocument();
    if (!dokument.isObject())
        throw EKvnError(QStringLiteral("Odpowiedź portalu nie jest obiektem JSON"));
    return dokument.object();
}

bool TdmTeleClient::Zadanie(const QString& metoda, const TelePary& pary, const Czytnik& czytaj) {
    Wyczysc();
    if (!Zalogowany())
        return false;
    bool wynik = false;
    try {
        TelePary zadanie;
        DodajSesje(zadanie);
        zadanie += pary;
        const QJsonObject odpowiedz = Wyslij(metoda, zadanie);
        wynik = SprawdzOdpowiedz(odpowiedz);
        if (wynik && czytaj)
            czytaj(odpowiedz);
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
    }
    return wynik;
}

bool TdmTeleClient::Zaloguj(const QString& ALogin, const QString& AHaslo, bool AOsoba) {
    Wyczysc();
    m_zalogowany = false;
    m_sesja.clear();
    try {
        TelePary zadanie{{QStringLiteral("login"), ALogin},
                         {QStringLiteral("haslo"), AHaslo},
                         {QStringLiteral("partnermp"), PartnerMP()}};
        if (AOsoba) {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto query = db.NewQuery();
            const auto symbol = db.QuickExecSQL(
                *query, {QStringLiteral("SELECT symbol FROM Osoby WHERE klucz = ?")},
                {TKvnProgram::Current() ? TKvnProgram::Current()->UserKey : 0}, QStringLiteral("SYMBOL"));
            const QString tekst = symbol && !query->IsEmpty() ? symbol->AsString() : QString();
            zadanie.append({QStringLiteral("symbol"), tekst});
        }
        const QJsonObject odpowiedz =
            Wyslij(AOsoba ? QStringLiteral("LoginOsoba") : QStringLiteral("LoginFirma"), zadanie);
        if (!SprawdzOdpowiedz(odpowiedz))
            return false;
        m_zalogowany = true;
        m_sesja = Tekst(odpowiedz, "sesja");
        m_kluczSesji = Tekst(odpowiedz, "kluczsesji");
        m_ostZmHasla = ISOToDateTime(Tekst(odpowiedz, "ost_zm_hasla"), QDateTime());
        m_domyslneHaslo = Tekst(odpowiedz, "domyslne_haslo") == u"T";
        return true;
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
        return false;
    }
}

bool TdmTeleClient::Wyloguj(bool AOsoba) {
    Wyczysc();
    if (!Zalogowany())
        return false;
    try {
        TelePary zadanie;
        DodajSesje(zadanie);
        const bool wynik = SprawdzOdpowiedz(
            Wyslij(AOsoba ? QStringLiteral("LogoutOsoba") : QStringLiteral("LogoutFirma"), zadanie));
        m_zalogowany = false;
        m_sesja.clear();
        return wynik;
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
        return false;
    }
}

bool TdmTeleClient::LogowanieFirmy(const QString& ALogin, const QString& AHaslo) {
    return Zaloguj(ALogin, AHaslo, false);
}

bool TdmTeleClient::Logowanieosoby(const QString& ALogin, const QString& AHaslo) {
    return Zaloguj(ALogin, AHaslo, true);
}

bool TdmTeleClient::WylogujFirme() {
    return Wyloguj(false);
}

bool TdmTeleClient::WylogujOsobe() {
    return Wyloguj(true);
}

bool TdmTeleClient::DopisanieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik) {
    AWynik = QJsonObject();
    return Zadanie(
        QStringLiteral("DopisanieRezerwacji"), {{QStringLiteral("nowe_rezerwacje"), AData}},
        [&](const QJsonObject& o) { AWynik = Para(o, "wykaz_rezerwacji", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::UsuniecieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik) {
    return Zadanie(
        QStringLiteral("UsuniecieRezerwacji"), {{QStringLiteral("usuwane_rezerwacje"), AData}},
        [&](const QJsonObject& o) { AWynik = Para(o, "wykaz_rezerwacji", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::UtworzeniePlatnosciPacjenta(int AFilia, const QJsonObject& AData, int& AKluczPlatnosci) {
    TelePary pary;
    if (AFilia > 0)
        pary.append({Filia(), Wartosc(AFilia)});
    pary.append({QStringLiteral("dane_platnosci"), AData});
    return Zadanie(QStringLiteral("UtworzeniePlatnosciPacjenta"), pary,
                   [&](const QJsonObject& o) { AKluczPlatnosci = LiczbaStrzezona(o, "klucz_platnosci"); });
}

bool TdmTeleClient::CennikiPacjentaDlaFirmy(int APacjent, int AFilia, QJsonArray& AOdpowiedz) {
    TelePary pary{{QStringLiteral("ident"), Wartosc(APacjent)}};
    if (AFilia > 0)
        pary.append({QStringLiteral("filia"), Wartosc(AFilia)});
    return Zadanie(QStringLiteral("CennikiPacjentaDlaFirmy"), pary, [&](const QJsonObject& o) {
        AOdpowiedz = Para(o, "cenniki_pacjenta", QJsonValue::Array).toArray();
    });
}

bool TdmTeleClient::RabatPacjentaDlaFirmy(int APacjent, const QJsonObject& AData, double& ARabat) {
    ARabat = 0;
    Wyczysc();
    TelePary zadanie{{QStringLiteral("ident"), Wartosc(APacjent)}};
    DodajSesje(zadanie);
    zadanie.append({QStringLiteral("dane_zaplaty"), AData});
    const QJsonObject odpowiedz = Wyslij(QStringLiteral("RabatPacjentaDlaFirmy"), zadanie);
    if (!SprawdzOdpowiedz(odpowiedz))
        return false;
    const QJsonValue rabat = odpowiedz.value(QStringLiteral("rabat"));
    ARabat = rabat.isDouble() ? rabat.toDouble() : 0;
    return true;
}

bool TdmTeleClient::ZlecenieZaplatyPacjentaDlaFirmy(int APacjent, const QJsonObject& AData,
                                                    QJsonObject& AOdpowiedz) {
    Wyczysc();
    TelePary zadanie{{QStringLiteral("ident"), Wartosc(APacjent)}};
    DodajSesje(zadanie);
    zadanie.append({QStringLiteral("dane_zaplaty"), AData});
    const QJsonObject odpowiedz = Wyslij(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy"), zadanie);
    if (!SprawdzOdpowiedz(odpowiedz))
        return false;
    AOdpowiedz = Para(odpowiedz, "opis_zaplaty", QJsonValue::Object).toObject();
    return true;
}

bool TdmTeleClient::AnulowanieZaplatyPacjentaDlaFirmy(int APacjent, int AKlucz) {
    Wyczysc();
    TelePary zadanie{{QStringLiteral("ident"), Wartosc(APacjent)},
                     {QStringLiteral("klucz"), Wartosc(AKlucz)}};
    DodajSesje(zadanie);
    return SprawdzOdpowiedz(Wyslij(QStringLiteral("AnulowanieZaplatyPacjentaDlaFirmy"), zadanie));
}

void TdmTeleClient::PostujWprost(const QString& nazwa, const QByteArray& tresc) {
    m_responseText.clear();
    m_responseCode = 0;
    // A client of its own for each post: no cookies, no credentials, the body as JSON.
    HttpClient http;
    http.SetConnectTimeout(m_polaczenie->CzasPolaczenia);
    http.SetTimeout(m_polaczenie->CzasPolaczenia + m_polaczenie->CzasOdczytu);
    if (!m_polaczenie->PlikCA.isEmpty())
        http.SetCaFile(m_polaczenie->PlikCA);
    KvnServiceLimits::Apply(KvnServiceLimits::Settings(), kSekcja, http);
    if (m_polaczenie->Host.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu portalu (Serwer w sekcji [PORTAL] pliku ustawień)"));
    if (!http.Post(AdresPrzesylek(*m_polaczenie) + u'/' + nazwa, tresc,
                   {{"Content-Type", "application/json"}}))
        throw EKvnError(QStringLiteral("Błąd połączenia z portalem (%1): %2").arg(nazwa, http.LastError()));
    m_responseCode = static_cast<int>(http.Response().StatusCode);
    m_responseText = http.Response().Body;
}

int TdmTeleClient::FirmaVorn(int AKlucz, const QString& ANip) {
    const TelePary dane{{QStringLiteral("vorn"), Wartosc(AKlucz)}, {QStringLiteral("nip"), ANip}};
    PostujWprost(QStringLiteral("FirmaVorn"), ("{\"dane_firmy\":" + TeleJson(dane) + '}').toBase64());
    if (m_responseCode >= 400) {
        m_ostatniBlad = QStringLiteral("%1 : %2").arg(m_responseCode).arg(QString::fromUtf8(m_responseText));
        return 0;
    }
    m_responseText = QByteArray::fromBase64(m_responseText);
    const QJsonDocument dokument = QJsonDocument::fromJson(m_responseText);
    const QJsonValue firma = dokument.object().value(QStringLiteral("telefirma"));
    if (!dokument.isObject() || firma.isUndefined()) {
        m_ostatniBlad = QStringLiteral("Nierozpoznany błąd");
        return 0;
    }
    return Liczba(firma);
}

int TdmTeleClient::WyslijPrzesylke(const QByteArray& przesylka) {
    const TelePary zadanie{{QStringLiteral("kluczsesji"), m_kluczSesji},
                           {QStringLiteral("przesylka"), QString::fromLatin1(przesylka)}};
    PostujWprost(QStringLiteral("Przesylka"), TeleJson(zadanie));
    if (m_responseCode >= 400)
        return 0;
    return Liczba(QJsonDocument::fromJson(m_responseText).object().value(QStringLiteral("kluczprzesylki")));
}

bool TdmTeleClient::DaneHistoriiPacjenta(const QString& ASesja, const QString& AWynik) {
    Wyczysc();
    if (!Zalogowany())
        return false;
    try {
        const TelePary historia{{QStringLiteral("poprawnosc"), QStringLiteral("T")},
                                {QStringLiteral("historia"), AWynik},
                                {QStringLiteral("koniec"), QStringLiteral("T")}};
        const QByteArray przesylka = ('{' + JsonTekst(ASesja) + ':' + TeleJson(historia) + '}').toBase64();
        const int klucz = WyslijPrzesylke(przesylka);
        if (klucz == 0)
            throw EKvnError(QStringLiteral("Odpowiedź serwera : %1 %2")
                                .arg(m_responseCode)
                                .arg(QString::fromUtf8(m_responseText)));
        TelePary zadanie;
        DodajSesje(zadanie);
        zadanie.append({QStringLiteral("kluczprzesylki"), Wartosc(klucz)});
        return SprawdzOdpowiedz(Wyslij(QStringLiteral("WykonaneDzialania"), zadanie));
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
        return false;
    }
}

// --- Firm and branches ---

bool TdmTeleClient::RejestracjaFirmy(QJsonObject AData) {
    Wyczysc();
    try {
        // The partner code goes after the caller's pairs.
        AData.remove(QStringLiteral("partnermp"));
        QByteArray firma = QJsonDocument(AData).toJson(QJsonDocument::Compact);
        firma.chop(1);
        if (firma.size() > 1)
            firma += ',';
        firma += TeleJson({{QStringLiteral("partnermp"), PartnerMP()}}).mid(1);
        return SprawdzOdpowiedz(Wyslij(QStringLiteral("RejestracjaFirmy"), "{\"dane_firmy\":" + firma + '}'));
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
        return false;
    }
}

bool TdmTeleClient::WyrejestrowanieFirmy(int AFilia) {
    Wyczysc();
    if (!Zalogowany())
        return false;
    const bool wynik = Zadanie(QStringLiteral("WyrejestrowanieFirmy"), {{Filia(), Wartosc(AFilia)}});
    if (AFilia == 0) {
        m_zalogowany = false;
        m_sesja.clear();
    }
    return wynik;
}

bool TdmTeleClient::PrzywrocenieFilii(int AFilia) {
    return Zadanie(QStringLiteral("PrzywrocenieFilii"), {{Filia(), Wartosc(AFilia)}});
}

bool TdmTeleClient::ZmianaHasla(const QString& AStare, const QString& ANowe) {
    return Zadanie(QStringLiteral("ZmianaHaslaFirmy"),
                   {{QStringLiteral("stare_haslo"), AStare}, {QStringLiteral("nowe_haslo"), ANowe}});
}

bool TdmTeleClient::PobierzDaneFirmy(QJsonObject& AData, int AFilia) {
    return Zadanie(
        QStringLiteral("PobierzDaneFirmy"), {{Filia(), Wartosc(AFilia)}},
        [&](const QJsonObject& o) { AData = Para(o, "dane_firmy", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::NowaFiliaFirmy(int& AFilia) {
    return Zadanie(QStringLiteral("NowaFiliaFirmy"), {},
                   [&](const QJsonObject& o) { AFilia = ParaLiczba(o, "filia"); });
}

bool TdmTeleClient::ZapiszDaneFirmy(const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("ZapiszDaneFirmy"),
                   {{QStringLiteral("dane_firmy"), AData}, {Filia(), Wartosc(AFilia)}});
}

bool TdmTeleClient::PobierzRegulaminFirmy(QString& ADomyslny, QString& ARegulamin, int AFilia) {
    return Zadanie(QStringLiteral("PobierzRegulaminFirmy"),
                   {{QStringLiteral("domyslny"), ADomyslny}, {Filia(), Wartosc(AFilia)}},
                   [&](const QJsonObject& o) {
                       ARegulamin = QString::fromUtf8(QByteArray::fromBase64(
                           Para(o, "regulamin", QJsonValue::String).toString().toLatin1()));
                       ADomyslny = Para(o, "domyslny", QJsonValue::String).toString();
                   });
}

bool TdmTeleClient::ZapiszRegulaminFirmy(const QString& ARegulamin, int AFilia) {
    return Zadanie(QStringLiteral("ZapiszRegulaminFirmy"),
                   {{QStringLiteral("regulamin"), QString::fromLatin1(ARegulamin.toUtf8().toBase64())},
                    {Filia(), Wartosc(AFilia)}});
}

// --- Organisational units and persons ---

bool TdmTeleClient::PobierzWykazZakladow(QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("PobierzZaklady"), {{Filia(), Wartosc(AFilia)}}, [&](const QJsonObject& o) {
        AData = Para(o, "lista_zakladow", QJsonValue::Object).toObject();
    });
}

int TdmTeleClient::DolaczZaklad(const QString& ANazwa, const QString& AIdent, const QString& AGrupa,
                                int AFilia) {
    int klucz = 0;
    const bool wynik = Zadanie(QStringLiteral("DolaczZaklad"),
                               {{Filia(), Wartosc(AFilia)},
                                {QStringLiteral("nazwa"), ANazwa},
                                {QStringLiteral("ident"), AIdent},
                                {QStringLiteral("grupa"), AGrupa}},
                               [&](const QJsonObject& o) { klucz = ParaLiczba(o, "kluczzakladu"); });
    return wynik ? klucz : 0;
}

bool TdmTeleClient::AktualizacjaZakladow(const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("AktualizujZaklady"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("lista_zakladow"), AData}});
}

bool TdmTeleClient::UsunZaklady(const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("UsunZaklady"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("lista_zakladow"), AData}});
}

bool TdmTeleClient::PobierzWykazOsob(QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("PobierzOsoby"), {{Filia(), Wartosc(AFilia)}}, [&](const QJsonObject& o) {
        AData = Para(o, "lista_osob", QJsonValue::Object).toObject();
    });
}

bool TdmTeleClient::DopiszOsobe(const QJsonObject& AOsoba, QJsonObject& AWPortalu, bool& ANowa, int AFilia) {
    return Zadanie(QStringLiteral("DopiszOsobe"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("osoba"), AOsoba}},
                   [&](const QJsonObject& o) {
                       AWPortalu = Para(o, "osoba", QJsonValue::Object).toObject();
                       ANowa = Tekst(o, "nowa") == u"T";
                   });
}

bool TdmTeleClient::AktualizacjaOsob(const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("AktualizujOsoby"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("lista_osob"), AData}});
}

bool TdmTeleClient::UsunOsobe(const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("UsunOsoby"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("lista_osob"), AData}});
}

// --- Contracts and statistics ---

bool TdmTeleClient::PobierzWykazUmow(QJsonObject& AData, int AFilia) {
    return Zadanie(
        QStringLiteral("PobierzWykazUmow"), {{Filia(), Wartosc(AFilia)}},
        [&](const QJsonObject& o) { AData = Para(o, "wykaz_umow", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::NowaWersjaUmowy(const QDateTime& APoczatek, int AFilia) {
    return Zadanie(QStringLiteral("NowaWersjaUmowy"),
                   {{Filia(), Wartosc(AFilia)}, {QStringLiteral("poczatekumowy"), Data(APoczatek)}});
}

bool TdmTeleClient::PobierzPozycjeUmowy(int AWersja, QJsonObject& AData, int AFilia) {
    return Zadanie(
        QStringLiteral("PobierzPozycjeUmowy"),
        {{Filia(), Wartosc(AFilia)}, {QStringLiteral("wersjaumowy"), Wartosc(AWersja)}},
        [&](const QJsonObject& o) { AData = Para(o, "pozycje_umowy", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::DopiszPozycjeUmowy(int AWersja, const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("DopiszPozycjeUmowy"), {{Filia(), Wartosc(AFilia)},
                                                          {QStringLiteral("wersjaumowy"), Wartosc(AWersja)},
                                                          {QStringLiteral("pozycje_umowy"), AData}});
}

bool TdmTeleClient::AktualizujPozycjeUmowy(int AWersja, const QJsonObject& AData, int AFilia) {
    return Zadanie(QStringLiteral("AktualizujPozycjeUmowy"),
                   {{Filia(), Wartosc(AFilia)},
                    {QStringLiteral("wersjaumowy"), Wartosc(AWersja)},
                    {QStringLiteral("pozycje_umowy"), AData}});
}

bool TdmTeleClient::UsunPozycjeUmowy(int AWersja, const QString& AData, int AFilia) {
    return Zadanie(QStringLiteral("UsunPozycjeUmowy"), {{Filia(), Wartosc(AFilia)},
                                                        {QStringLiteral("wersjaumowy"), Wartosc(AWersja)},
                                                        {QStringLiteral("pozycje_umowy"), AData}});
}

bool TdmTeleClient::PobierzDaneStatystyczne(int ARok, int AMiesiac, QJsonArray& AData, int AFilia) {
    return Zadanie(QStringLiteral("PobierzDaneStatystyczne"),
                   {{Filia(), Wartosc(AFilia)},
                    {QStringLiteral("rok"), Wartosc(ARok)},
                    {QStringLiteral("miesiac"), Wartosc(AMiesiac)}},
                   [&](const QJsonObject& o) { AData = Para(o, "statystyka", QJsonValue::Array).toArray(); });
}

// --- Actions, messages and opinions ---

bool TdmTeleClient::PobierzDzialaniaZSerwera(QJsonObject& AData) {
    return Zadanie(QStringLiteral("PobierzDzialania"), {}, [&](const QJsonObject& o) {
        AData = Para(o, "dzialania_do_realizacji", QJsonValue::Object).toObject();
    });
}

bool TdmTeleClient::WykonaneDzialaniaZSerwera(const QJsonObject& AData) {
    return Zadanie(QStringLiteral("WykonaneDzialania"), {{QStringLiteral("dzialania_wykonane"), AData}});
}

bool TdmTeleClient::OsobaDoPacjenta(const QJsonObject& AData) {
    return Zadanie(QStringLiteral("OsobaDoPacjenta"), {{QStringLiteral("komunikat"), AData}},
                   [&](const QJsonObject& o) {
                       m_kluczKomunikatu = ParaLiczba(o, "kluczkomunikatu");
                       m_sesjaKomunikatu = ParaLiczba(o, "kluczsesji");
                       m_lpKomunikatu = ParaLiczba(o, "lpsesji");
                   });
}

bool TdmTeleClient::PobierzKomunikatyDoOsoby(QJsonObject& AData) {
    return Zadanie(QStringLiteral("PobierzKomunikatyDoOsoby"), {}, [&](const QJsonObject& o) {
        AData = Para(o, "komunikaty", QJsonValue::Object).toObject();
    });
}

bool TdmTeleClient::OdebranoKomunikatyDoOsoby(const QString& AKomunikaty, const QJsonObject& AOdrzucone) {
    return Zadanie(QStringLiteral("OdebranoKomunikatyDoOsoby"),
                   {{QStringLiteral("odebrane_komunikaty"), AKomunikaty},
                    {QStringLiteral("odrzucone_komunikaty"), AOdrzucone}});
}

bool TdmTeleClient::PobierzOpinieOsoby(int AMaxKlucz, int& AIlosc, double& ASrednia, QJsonArray& AData) {
    return Zadanie(QStringLiteral("OpinieDlaOsoby"), {{QStringLiteral("maxklucz"), Wartosc(AMaxKlucz)}},
                   [&](const QJsonObject& o) {
                       AIlosc = ParaLiczba(o, "ilosc_opinii");
                       ASrednia = Para(o, "srednia_punktow", QJsonValue::Double).toDouble();
                       AData = Para(o, "wykaz_opinii", QJsonValue::Array).toArray();
                   });
}

// --- Duties and absences ---

bool TdmTeleClient::RejestracjaDyzurow(const QJsonObject& AData, QJsonObject& AWynik) {
    return Zadanie(
        QStringLiteral("RejestracjaDyzurow"), {{QStringLiteral("nowe_dyzury"), AData}},
        [&](const QJsonObject& o) { AWynik = Para(o, "utworzone_dyzury", QJsonValue::Object).toObject(); });
}

bool TdmTeleClient::AktualizacjaDyzurow(const QJsonObject& AData) {
    return Zadanie(QStringLiteral("AktualizacjaDyzurow"), {{QStringLiteral("aktualizowane_dyzury"), AData}});
}

bool TdmTeleClient::UsuniecieDyzurow(const QJsonObject& AData) {
    return Zadanie(QStringLiteral("UsuniecieDyzurow"), {{QStringLiteral("usuwane_dyzury"), AData}});
}

bool TdmTeleClient::PamietajNieobecnosc(const QJsonObject& AData, int& AKluczNieobecnosci) {
    return Zadanie(QStringLiteral("PamietajNieobecnosc"), {{QStringLiteral("nowa_nieobecnosc"), AData}},
                   [&](const QJsonObject& o) { AKluczNieobecnosci = ParaLiczba(o, "klucznieobecnosci"); });
}

bool TdmTeleClient::UsunNieobecnosc(const QJsonObject& AData) {
    return Zadanie(QStringLiteral("UsunNieobecnosc"), {{QStringLiteral("usuwana_nieobecnosc"), AData}});
}

// --- Patient schedules ---

TelePary TdmTeleClient::Harmonogram(const QDateTime& NaKiedy, const QDateTime& Powiadomic,
                                    const QString& rodzaj, const QString& tytul, const QString& trescl,
                                    const QString& wycofano, const QString& powzmian,
                                    const QString& powwykonania) {
    return {{QStringLiteral("nakiedy"), Data(NaKiedy)},
            {QStringLiteral("powiadomic"), Data(Powiadomic)},
            {QStringLiteral("rodzaj"), rodzaj},
            {QStringLiteral("powzmian"), powzmian},
            {QStringLiteral("powwykonania"), powwykonania},
            {QStringLiteral("tytul"), tytul},
            {QStringLiteral("trescl"), trescl},
            {QStringLiteral("wycofano"), wycofano}};
}

bool TdmTeleClient::HarmonogramPacDlaOsoby(const QString& ident, const QDateTime& pocz, const QDateTime& kon,
                                           QJsonArray& AData) {
    return Zadanie(
        QStringLiteral("HarmonogramPacDlaOsoby"),
        {{QStringLiteral("ident"), ident},
         {QStringLiteral("poczatek"), Data(pocz)},
         {QStringLiteral("koniec"), Data(kon)}},
        [&](const QJsonObject& o) { AData = Para(o, "harmonogram", QJsonValue::Array).toArray(); });
}

bool TdmTeleClient::HarmonogramPacNowy(const QString& ident, const QDateTime& NaKiedy,
                                       const QDateTime& Powiadomic, const QString& rodzaj,
                                       const QString& tytul, const QString& trescl, const QString& wycofano,
                                       const QString& powzmian, const QString& powwykonania, int& lp) {
    TelePary pary{{QStringLiteral("ident"), ident}};
    pary += Harmonogram(NaKiedy, Powiadomic, rodzaj, tytul, trescl, wycofano, powzmian, powwykonania);
    return Zadanie(QStringLiteral("HarmonogramPacNowy"), pary,
                   [&](const QJsonObject& o) { lp = LiczbaStrzezona(o, "lpharmonogramu"); });
}

bool TdmTeleClient::HarmonogramPacZmianaOsoba(const QString& ident, const QDateTime& NaKiedy,
                                              const QDateTime& Powiadomic, const QString& rodzaj,
                                              const QString& tytul, const QString& trescl,
                                              const QString& wycofano, const QString& powzmian,
                                              const QString& powwykonania, int lp) {
    TelePary pary{{QStringLiteral("ident"), ident}, {QStringLiteral("lpharmonogramu"), Wartosc(lp)}};
    pary += Harmonogram(NaKiedy, Powiadomic, rodzaj, tytul, trescl, wycofano, powzmian, powwykonania);
    return Zadanie(QStringLiteral("HarmonogramPacZmianaOsoba"), pary);
}

bool TdmTeleClient::HarmonogramPacUsunOsoba(const QString& ident, int lp) {
    return Zadanie(QStringLiteral("HarmonogramPacUsunOsoba"),
                   {{QStringLiteral("ident"), ident}, {QStringLiteral("lpharmonogramu"), Wartosc(lp)}});
}
