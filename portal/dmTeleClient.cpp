#include "portal/dmTeleClient.h"

#include "framework/program/KvnServiceLimits.h"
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
    const QString wynik =
        ServerMethodsClient().Wywolaj(metoda, QString::fromLatin1(TeleJson(zadanie).toBase64()));
    const QByteArray tekst = QByteArray::fromBase64(wynik.toLatin1());
    QJsonParseError blad{};
    const QJsonDocument dokument = QJsonDocument::fromJson(tekst, &blad);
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

bool TdmTeleClient::Zaloguj(const QString& ALogin, const QString& AHaslo) {
    Wyczysc();
    m_zalogowany = false;
    m_sesja.clear();
    try {
        const QJsonObject odpowiedz =
            Wyslij(QStringLiteral("LoginFirma"), {{QStringLiteral("login"), ALogin},
                                                  {QStringLiteral("haslo"), AHaslo},
                                                  {QStringLiteral("partnermp"), PartnerMP()}});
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

bool TdmTeleClient::Wyloguj() {
    Wyczysc();
    if (!Zalogowany())
        return false;
    try {
        TelePary zadanie;
        DodajSesje(zadanie);
        const bool wynik = SprawdzOdpowiedz(Wyslij(QStringLiteral("LogoutFirma"), zadanie));
        m_zalogowany = false;
        m_sesja.clear();
        return wynik;
    } catch (const EKvnError& e) {
        m_ostatniBlad = e.Message();
        return false;
    }
}

bool TdmTeleClient::LogowanieFirmy(const QString& ALogin, const QString& AHaslo) {
    return Zaloguj(ALogin, AHaslo);
}

bool TdmTeleClient::WylogujFirme() {
    return Wyloguj();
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

int TdmTeleClient::FirmaVorn(int AKlucz, const QString& ANip) {
    m_responseText.clear();
    m_responseCode = 0;
    const TelePary dane{{QStringLiteral("vorn"), Wartosc(AKlucz)}, {QStringLiteral("nip"), ANip}};
    const QByteArray tresc = ("{\"dane_firmy\":" + TeleJson(dane) + '}').toBase64();
    HttpClient http;
    http.SetConnectTimeout(m_polaczenie->CzasPolaczenia);
    http.SetTimeout(m_polaczenie->CzasPolaczenia + m_polaczenie->CzasOdczytu);
    if (!m_polaczenie->PlikCA.isEmpty())
        http.SetCaFile(m_polaczenie->PlikCA);
    KvnServiceLimits::Apply(KvnServiceLimits::Settings(), kSekcja, http);
    if (m_polaczenie->Host.isEmpty())
        throw EKvnError(
            QStringLiteral("Brak adresu serwera portalu (Serwer w sekcji [PORTAL] pliku ustawień)"));
    if (!http.Post(AdresPrzesylek(*m_polaczenie) + QStringLiteral("/FirmaVorn"), tresc,
                   {{"Content-Type", "application/json"}}))
        throw EKvnError(http.LastError());
    m_responseCode = static_cast<int>(http.Response().StatusCode);
    m_responseText = http.Response().Body;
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
