#include "testsupport/net/FakePortal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <chrono>
#include <thread>

namespace {

const std::string kKlasa = "/datasnap/rest/TServerMethods/";

} // namespace

FakePortal::FakePortal() {
    m_bed.Server().Get(QStringLiteral("/datasnap/rest/TServerMethods/.*"), [this](const httplib::Request& req,
                                                                                  httplib::Response& res) {
        // The target as sent: the argument's escapes are undone here, once.
        std::string cel = req.target.substr(kKlasa.size());
        const size_t ukosnik = cel.find('/');
        const QString metoda = QString::fromStdString(cel.substr(0, ukosnik));
        std::string argument = ukosnik == std::string::npos ? std::string() : cel.substr(ukosnik + 1);
        if (!argument.empty() && argument.back() == '/')
            argument.pop_back();
        const QByteArray tekst =
            QByteArray::fromBase64(QByteArray::fromPercentEncoding(QByteArray::fromStdString(argument)));
        Zadanie z{metoda, tekst, QJsonDocument::fromJson(tekst).object(),
                  QByteArray::fromStdString(req.get_header_value("Pragma"))};
        Czekaj();
        int status = 0;
        {
            std::lock_guard lock(m_mutex);
            m_zadania.append(z);
            m_adresy.append(QByteArray::fromStdString(req.target));
            status = m_bledy.value(metoda, 0);
            // The protocol's answer to a session it no longer holds.
            if (m_wygasSesje && z.Pragma.startsWith("dssession=")) {
                m_wygasSesje = false;
                res.status = 403;
                res.set_content("{\"SessionExpired\":\"Session has expired\"}", "application/json");
                return;
            }
        }
        if (status != 0) {
            res.status = status;
            res.set_content("{\"error\":\"Blad serwera portalu\"}", "application/json");
            return;
        }
        QByteArray b64;
        {
            std::lock_guard lock(m_mutex);
            b64 = m_surowe.value(metoda);
        }
        if (b64.isNull())
            b64 = QJsonDocument(Obsluz(metoda, z.Obiekt)).toJson(QJsonDocument::Compact).toBase64();
        const QJsonObject koperta{{QStringLiteral("result"), QJsonArray{QString::fromLatin1(b64)}}};
        res.set_header("Pragma", "dssession=4242.17,dssessionexpires=1200000");
        res.set_content(QJsonDocument(koperta).toJson(QJsonDocument::Compact).toStdString(),
                        "application/json");
    });
    m_bed.Server().Post(
        QStringLiteral("/datasnap/rest/TServerMethods/FirmaVorn"),
        [this](const httplib::Request& req, httplib::Response& res) {
            Czekaj();
            const QByteArray tekst = QByteArray::fromBase64(QByteArray::fromStdString(req.body));
            QByteArray odp;
            {
                std::lock_guard lock(m_mutex);
                m_zadania.append(
                    {QStringLiteral("FirmaVorn"), tekst, QJsonDocument::fromJson(tekst).object(), {}});
                if (const int status = m_bledy.value(QStringLiteral("FirmaVorn"), 0)) {
                    res.status = status;
                    res.set_content("Brak firmy", "text/plain");
                    return;
                }
                odp = m_firmaVornSurowa.isEmpty()
                          ? QByteArray("{\"telefirma\":\"") + QByteArray::number(m_firmaVorn) + "\"}"
                          : m_firmaVornSurowa;
            }
            res.set_content(odp.toBase64().toStdString(), "application/json");
        });
    // The parcel post: plain JSON both ways.
    m_bed.Server().Post(
        QStringLiteral("/datasnap/rest/TServerMethods/Przesylka"),
        [this](const httplib::Request& req, httplib::Response& res) {
            Czekaj();
            const QByteArray tekst = QByteArray::fromStdString(req.body);
            std::lock_guard lock(m_mutex);
            m_zadania.append({QStringLiteral("Przesylka"), tekst, QJsonDocument::fromJson(tekst).object(),
                              QByteArray::fromStdString(req.get_header_value("Content-Type"))});
            if (m_statusPrzesylki >= 400) {
                res.status = m_statusPrzesylki;
                res.set_content("Przesylka odrzucona", "text/plain");
                return;
            }
            res.set_content(m_kluczPrzesylki == 0
                                ? std::string("{}")
                                : "{\"kluczprzesylki\":\"" + std::to_string(m_kluczPrzesylki) + "\"}",
                            "application/json");
        });
    // The object methods: their body is the JSON value of the parameter.
    m_bed.Server().Post(QStringLiteral("/datasnap/rest/TServerMethods/.*"),
                        [this](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard lock(m_mutex);
                            const QByteArray tekst = QByteArray::fromStdString(req.body);
                            m_adresy.append(QByteArray::fromStdString(req.target));
                            m_zadania.append({QString::fromStdString(req.path.substr(kKlasa.size())),
                                              tekst,
                                              QJsonDocument::fromJson(tekst).object(),
                                              {}});
                            res.set_content("{\"result\":[]}", "application/json");
                        });
}

void FakePortal::Czekaj() {
    int zwloka = 0;
    {
        std::lock_guard lock(m_mutex);
        zwloka = m_zwloka;
    }
    if (zwloka > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(zwloka));
}

int FakePortal::Port() const {
    return const_cast<HttpsTestBed&>(m_bed).Server().Port();
}

QJsonObject FakePortal::Poprawna(const QJsonObject& pary) {
    QJsonObject o = pary;
    o.insert(QStringLiteral("poprawnosc"), QStringLiteral("T"));
    if (!o.contains(QStringLiteral("wygasa_za_sekund")))
        o.insert(QStringLiteral("wygasa_za_sekund"), QStringLiteral("600"));
    return o;
}

QJsonObject FakePortal::Bledna(const QString& opis) {
    return {{QStringLiteral("poprawnosc"), QStringLiteral("N")}, {QStringLiteral("opis_bledu"), opis}};
}

QJsonObject FakePortal::Obsluz(const QString& metoda, const QJsonObject& zadanie) {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_odpowiedzi.constFind(metoda); it != m_odpowiedzi.constEnd())
        return it.value()(zadanie);
    const auto tekst = [&](const char* nazwa) { return zadanie.value(QLatin1String(nazwa)).toString(); };
    if (metoda == u"LoginFirma" || metoda == u"LoginOsoba") {
        m_zalogowana = tekst("login") == m_login && tekst("haslo") == m_haslo;
        if (!m_zalogowana)
            return Bledna(QStringLiteral("Błędny login lub hasło"));
        return {{QStringLiteral("poprawnosc"), QStringLiteral("T")},
                {QStringLiteral("sesja"), QStringLiteral("S1")},
                {QStringLiteral("kluczsesji"), QStringLiteral("K1")},
                {QStringLiteral("wygasa_za_sekund"), m_wygasa},
                {QStringLiteral("ost_zm_hasla"), QStringLiteral("2026-01-05T09:30:00+00:00")}};
    }
    // A firm registers before it has any login.
    if (metoda == u"RejestracjaFirmy")
        return Poprawna(m_domyslnie);
    if (!m_zalogowana || tekst("sesja") != u"S1" || tekst("kluczsesji") != u"K1")
        return Bledna(QStringLiteral("Sesja wygasła"));
    if (metoda == u"LogoutFirma" || metoda == u"LogoutOsoba") {
        m_zalogowana = false;
        return Poprawna();
    }
    const bool dopisanie = metoda == u"DopisanieRezerwacji";
    if (dopisanie || metoda == u"UsuniecieRezerwacji") {
        const QJsonObject lista =
            zadanie
                .value(dopisanie ? QStringLiteral("nowe_rezerwacje") : QStringLiteral("usuwane_rezerwacje"))
                .toObject();
        QJsonObject wykaz;
        for (auto it = lista.begin(); it != lista.end(); ++it) {
            const int zlecenie = it.key().toInt();
            if (m_odmowy.contains(zlecenie)) {
                wykaz.insert(it.key(), Bledna(QStringLiteral("Termin zajęty")));
                continue;
            }
            if (dopisanie) {
                const int klucz = m_nastepna++;
                m_rezerwacje.insert(zlecenie, klucz);
                wykaz.insert(it.key(), QJsonObject{{QStringLiteral("poprawnosc"), QStringLiteral("T")},
                                                   {QStringLiteral("rezerwacja"), QString::number(klucz)}});
            } else {
                m_rezerwacje.remove(zlecenie);
                m_usuniete.append(
                    it.value().toObject().value(QStringLiteral("rezerwacja")).toString().toInt());
                wykaz.insert(it.key(), QJsonObject{{QStringLiteral("poprawnosc"), QStringLiteral("T")}});
            }
        }
        return Poprawna({{QStringLiteral("wykaz_rezerwacji"), wykaz}});
    }
    if (m_maKolejke && metoda == u"PobierzDzialania")
        return Poprawna({{QStringLiteral("dzialania_do_realizacji"), m_kolejka}});
    if (m_maKolejke && metoda == u"WykonaneDzialania") {
        if (m_odrzucRaporty > 0) {
            --m_odrzucRaporty;
            return Bledna(QStringLiteral("Nie zapisano wykonania działań"));
        }
        const QJsonObject wykonane = zadanie.value(QStringLiteral("dzialania_wykonane")).toObject();
        for (auto it = wykonane.begin(); it != wykonane.end(); ++it) {
            m_kolejka.remove(it.key());
            m_raporty.append({it.key(), it.value().toObject()});
        }
        return Poprawna();
    }
    if (m_maDomyslnie)
        return Poprawna(m_domyslnie);
    return Bledna(QStringLiteral("Nieznana metoda ") + metoda);
}

QList<FakePortal::Zadanie> FakePortal::Zadania() const {
    std::lock_guard lock(m_mutex);
    return m_zadania;
}

QList<FakePortal::Zadanie> FakePortal::Zadania(const QString& metoda) const {
    QList<Zadanie> wynik;
    for (const Zadanie& z : Zadania())
        if (z.Metoda == metoda)
            wynik.append(z);
    return wynik;
}

void FakePortal::Odpowiedz(const QString& metoda, Metoda odpowiedz) {
    std::lock_guard lock(m_mutex);
    m_odpowiedzi.insert(metoda, std::move(odpowiedz));
}

void FakePortal::Blad(const QString& metoda, int status) {
    std::lock_guard lock(m_mutex);
    m_bledy.insert(metoda, status);
}

void FakePortal::UstawLogowanie(const QString& login, const QString& haslo) {
    std::lock_guard lock(m_mutex);
    m_login = login;
    m_haslo = haslo;
}

void FakePortal::UstawWygasanie(const QString& sekundy) {
    std::lock_guard lock(m_mutex);
    m_wygasa = sekundy;
}

void FakePortal::OdmowZlecenia(int zlecenie) {
    std::lock_guard lock(m_mutex);
    m_odmowy.insert(zlecenie);
}

void FakePortal::UstawFirmaVorn(int numer, const QByteArray& surowa) {
    std::lock_guard lock(m_mutex);
    m_firmaVorn = numer;
    m_firmaVornSurowa = surowa;
}

QMap<int, int> FakePortal::Rezerwacje() const {
    std::lock_guard lock(m_mutex);
    return m_rezerwacje;
}

QList<int> FakePortal::UsunieteRezerwacje() const {
    std::lock_guard lock(m_mutex);
    return m_usuniete;
}
