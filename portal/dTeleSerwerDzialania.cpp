// The run of the portal's action queue, its journal, the patient check and the account actions,
// and the reconciliation of portal bookings.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncFiles.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleDane.h"
#include "portal/dTeleSerwer.h"
#include "portal/dmTeleClient.h"
#include "registers/patients/HasloPortalu.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString kZasob = QStringLiteral("PORTAL=1");
// A reply kept in the journal is the portal's to hear; a larger one is no reply of ours.
constexpr qsizetype kNajwiekszaOdpowiedz = 1 << 20;

// Raised by an exchange when the module was freed while it was waited for.
struct PrzebiegPrzerwany {};

QString Tekst(const QJsonObject& o, const char* nazwa) {
    const QJsonValue v = o.value(QLatin1String(nazwa));
    return v.isString() ? v.toString() : QString();
}

int Liczba(const QJsonObject& o, const char* nazwa) {
    bool ok = false;
    const int v = Tekst(o, nazwa).trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString Json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject Obiekt(const QString& tekst) {
    return QJsonDocument::fromJson(tekst.toUtf8()).object();
}

QString Tresc(const std::exception& e) {
    if (const auto* k = dynamic_cast<const EKvnError*>(&e))
        return k->Message();
    return QString::fromUtf8(e.what());
}

[[noreturn]] void Odmowa(const char* utf8) {
    throw EKvnError(QString::fromUtf8(utf8));
}

QString Iso(const QDateTime& moment) {
    return DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), moment);
}

QJsonObject PierwszaPozycja(const QJsonObject& wykaz) {
    return wykaz.isEmpty() ? QJsonObject() : wykaz.begin().value().toObject();
}

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

// Runs the statement with the values bound by position.
void Wykonaj(const QString& sql, const QVariantList& params) {
    auto q = Baza().NewQuery();
    q->SQL = {sql};
    q->Params = params;
    q->ExecSQL();
}

// The identifiers of the queue in the order the portal made them: numbers by value, then the rest.
QStringList Kolejnosc(const QJsonObject& kolejka) {
    QStringList klucze = kolejka.keys();
    std::stable_sort(klucze.begin(), klucze.end(), [](const QString& a, const QString& b) {
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        if (okA != okB)
            return okA;
        return okA ? na < nb : a < b;
    });
    return klucze;
}

} // namespace

namespace {

// The one worker of a run: its exchanges go to it one at a time, so that a run of a hundred
// actions does not start and join a hundred threads (and warm up each thread's library state
// anew) while the main thread waits for each.
class WatekWymian {
public:
    WatekWymian() : m_watek([this] { Petla(); }) {}
    ~WatekWymian() {
        {
            const std::lock_guard<std::mutex> blokada(m_mutex);
            m_koniec = true;
        }
        m_sygnal.notify_all();
        m_watek.join();
    }
    WatekWymian(const WatekWymian&) = delete;
    WatekWymian& operator=(const WatekWymian&) = delete;

    // The work runs on the worker; the caller waits for it as it chooses.
    void Zlec(std::function<void()> praca) {
        {
            const std::lock_guard<std::mutex> blokada(m_mutex);
            m_praca = std::move(praca);
            m_zajety = true;
        }
        m_sygnal.notify_all();
    }
    // Until the work given last has ended.
    void Czekaj() {
        std::unique_lock<std::mutex> blokada(m_mutex);
        m_sygnal.wait(blokada, [this] { return !m_zajety; });
    }

private:
    void Petla() {
        for (;;) {
            std::function<void()> praca;
            {
                std::unique_lock<std::mutex> blokada(m_mutex);
                m_sygnal.wait(blokada, [this] { return m_koniec || m_praca; });
                if (!m_praca)
                    return;
                praca = std::exchange(m_praca, nullptr);
            }
            praca();
            {
                const std::lock_guard<std::mutex> blokada(m_mutex);
                m_zajety = false;
            }
            m_sygnal.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_sygnal;
    std::function<void()> m_praca;
    bool m_koniec = false;
    bool m_zajety = false;
    std::thread m_watek;
};

} // namespace

struct TdmTeleSerwer::Przebieg {
    // Declared first, so that it ends last: nothing of the run is in use on it by then.
    std::unique_ptr<WatekWymian> watek;
    std::shared_ptr<bool> zyje;
    QString login, haslo;
    bool dzialania = false, rezerwacje = false;
    std::unique_ptr<TdmTeleClient> klient;
    // Actions reported but not yet marked so: marked in the next transaction the run opens (an
    // action's own, or the last one), not in one of their own each. A mark lost to a failure is
    // harmless: the portal no longer lists the action, and when it does, its reply is told again.
    QStringList doOznaczenia;
};

namespace {

void OznaczZgloszone(const QStringList& idents) {
    for (const QString& ident : idents)
        Wykonaj(QStringLiteral("UPDATE DZIALANIA_PORTALU SET STAN = 'R' WHERE IDENT = ?"), {ident});
}

} // namespace

// --- Replies and the common form of a handler -----------------------------------------------------

void TdmTeleSerwer::OdpowiedzPoprawna(QJsonObject& AOdpowiedz, const QString& AOpis) {
    AOdpowiedz.insert(QStringLiteral("poprawnosc"), QStringLiteral("T"));
    if (!AOpis.isEmpty())
        AOdpowiedz.insert(QStringLiteral("opis_dzialania"), AOpis);
}

void TdmTeleSerwer::OdpowiedzBledna(QJsonObject& AOdpowiedz, const QString& AOpis) {
    AOdpowiedz.insert(QStringLiteral("poprawnosc"), QStringLiteral("N"));
    AOdpowiedz.insert(QStringLiteral("opis_bledu"), AOpis);
}

QString TdmTeleSerwer::Obsluz(const QString& AData, Krok krok) {
    return Obsluz(Obiekt(AData), krok);
}

QString TdmTeleSerwer::Obsluz(const QJsonObject& zadanie, Krok krok) {
    QJsonObject odpowiedz;
    try {
        (this->*krok)(zadanie, odpowiedz);
    } catch (const std::exception& e) {
        OdpowiedzBledna(odpowiedz, Tresc(e));
    }
    return Json(odpowiedz);
}

QString TdmTeleSerwer::PacjentDoPrzychodni(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokPacjentDoPrzychodni);
}

QString TdmTeleSerwer::ZmianaHaslaPacjenta(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokZmianaHaslaPacjenta);
}

QString TdmTeleSerwer::LogowanieDoPrzychodni(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokLogowanieDoPrzychodni);
}

// --- The patient check ------------------------------------------------------------------------------

bool TdmTeleSerwer::HasloPasuje(int klucz, const QString& haslo, const QString& zapisane) {
    if (zapisane.isEmpty())
        return !haslo.isEmpty() &&
               (haslo == DomyslneHasloPortalu(klucz, true) || haslo == DomyslneHasloPortalu(klucz, false));
    if (KvnPasswordHash::IsHash(zapisane))
        return KvnPasswordHash::Verify(haslo, zapisane);
    // The older scrambled form: right, and kept from now on as a hash.
    if (haslo.isEmpty() || ScrambleText(haslo, RotatedKey(0)) != zapisane)
        return false;
    Wykonaj(QStringLiteral("UPDATE Pacjenci SET IHASLO = ? WHERE KLUCZ = ?"),
            {KvnPasswordHash::Hash(haslo), klucz});
    return true;
}

void TdmTeleSerwer::SprawdzPacjenta(const QJsonObject& z) {
    m_ostatniBlad.clear();
    m_domyslneHaslo = false;
    m_kluczPacjenta = 0;
    const QJsonValue logowanie = z.value(QStringLiteral("logowanie"));
    if ((logowanie.isString() ? logowanie.toString() : QStringLiteral("N")) != u"T")
        return;
    const QString haslo = Tekst(z, "haslo");
    m_kluczPacjenta = int(DecodeNumber(Tekst(z, "login")));
    auto q = Baza().NewQuery();
    q->SQL = {QStringLiteral("SELECT IHASLO FROM Pacjenci WHERE KLUCZ = ?")};
    q->Params = {m_kluczPacjenta};
    q->Open();
    if (m_kluczPacjenta <= 0 || q->IsEmpty())
        Odmowa("Błędny login");
    const QString zapisane = q->FieldByName(QStringLiteral("IHASLO")).AsString().trimmed();
    if (!HasloPasuje(m_kluczPacjenta, haslo, zapisane))
        Odmowa("Błędne hasło");
    m_domyslneHaslo = zapisane.isEmpty();
}

bool TdmTeleSerwer::WeryfikacjaPacjenta(const QJsonObject& AZadanie) {
    try {
        SprawdzPacjenta(AZadanie);
        return true;
    } catch (const std::exception& e) {
        m_ostatniBlad = Tresc(e);
        m_domyslneHaslo = false;
        return false;
    }
}

// --- Account actions ---------------------------------------------------------------------------------

void TdmTeleSerwer::KrokPacjentDoPrzychodni(const QJsonObject& z, QJsonObject& o) {
    QString login, haslo;
    int klucz = 0;
    if (z.contains(QStringLiteral("login")) && z.contains(QStringLiteral("haslo"))) {
        SprawdzPacjenta(z);
        if (m_kluczPacjenta <= 0)
            Odmowa("Błędne dane rejestracyjne");
        klucz = m_kluczPacjenta;
        login = Tekst(z, "login");
        haslo = Tekst(z, "haslo");
        o.insert(QStringLiteral("domyslne_haslo"),
                 m_domyslneHaslo ? QStringLiteral("T") : QStringLiteral("N"));
        OdpowiedzPoprawna(o, QStringLiteral("Zweryfikowano pacjenta w przychodni"));
    } else {
        const QString pesel = Tekst(z, "pesel").trimmed();
        const int teleKlucz = Liczba(z, "kluczpacjenta");
        const QString nazwisko = Tekst(z, "nazwisko").trimmed();
        const QString imie = Tekst(z, "imie").trimmed();
        const QString mail = Tekst(z, "mail").trimmed();
        const QString telefon = NormalizePhone(Tekst(z, "adrtelefon"));
        if (!((!pesel.isEmpty() || teleKlucz != 0) && !nazwisko.isEmpty() && !imie.isEmpty() &&
              !mail.isEmpty() && !telefon.isEmpty()))
            Odmowa("Brak kompletu danych");
        if (!IsEmail(mail))
            Odmowa("Błędny adres mail");
        if (!IsPhoneNumber(telefon))
            Odmowa("Błędny numer telefonu");
        if (!pesel.isEmpty() && !SumaKontrolnaPesel(pesel, false))
            Odmowa("Błędny Pesel");
        TdmDataBase& db = Baza();
        auto q = db.NewQuery();
        if (!pesel.isEmpty() &&
            db.IsRecord(*q, {QStringLiteral("SELECT 1 FROM Pacjenci WHERE Pesel = ?")}, {pesel}))
            Odmowa("Pacjent o podanym pesel jest juz pacjentem przychodni");
        if (teleKlucz > 0 &&
            db.IsRecord(*q, {QStringLiteral("SELECT 1 FROM Pacjenci WHERE TeleKlucz = ?")}, {teleKlucz}))
            Odmowa("Pacjent jest juz zarejestrowany w przychodni");
        klucz = db.FetchKey(QStringLiteral("DAJ_PACJENTA"));
        login = EncodeNumber(klucz);
        haslo = DomyslneHasloPortalu(klucz);
        const QDateTime teraz = KvnClock::Instance().Now();
        const QDate urodzony = DataUrodzeniaZPesel(pesel);
        Wykonaj(QStringLiteral(
                    "INSERT INTO Pacjenci (KLUCZ, TELEKLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, "
                    "ADRTELEFON, ADRMAIL, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {klucz, teleKlucz != 0 ? QVariant(teleKlucz) : QVariant(), nazwisko.left(50), imie.left(20),
                 pesel.isEmpty() ? QVariant() : QVariant(pesel), PlecZPesel(pesel),
                 urodzony.isValid() ? QVariant(QDateTime(urodzony, QTime())) : QVariant(), telefon.left(30),
                 mail.left(100), -klucz, teraz});
        Wykonaj(
            QStringLiteral("INSERT INTO Telefony (TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY, UTWORZYL, "
                           "UTWORZONO) VALUES (?, ?, 'C', 'T', 'T', ?, ?)"),
            {telefon.left(15), klucz, -klucz, teraz});
        m_kluczPacjenta = klucz;
        o.insert(QStringLiteral("domyslne_haslo"), QStringLiteral("T"));
        OdpowiedzPoprawna(o, QStringLiteral("Zarejestrowano nowego pacjenta w przychodni"));
    }
    o.insert(QStringLiteral("login"), login);
    o.insert(QStringLiteral("haslo"), haslo);
    o.insert(QStringLiteral("ident"), QString::number(klucz));
}

void TdmTeleSerwer::KrokZmianaHaslaPacjenta(const QJsonObject& z, QJsonObject& o) {
    SprawdzPacjenta(z);
    const QString login = Tekst(z, "login");
    const QString stare = Tekst(z, "stare_haslo");
    const QString nowe = Tekst(z, "nowe_haslo");
    if (login.isEmpty() || stare.isEmpty() || nowe.isEmpty())
        Odmowa("Brak kompletu danych");
    if (stare == nowe)
        Odmowa("Oba hasła są te same");
    const int klucz = int(DecodeNumber(login));
    auto q = Baza().NewQuery();
    q->SQL = {QStringLiteral("SELECT IHASLO FROM Pacjenci WHERE KLUCZ = ?")};
    q->Params = {klucz};
    q->Open();
    if (klucz <= 0 || q->IsEmpty())
        Odmowa("Błędny login");
    if (Tekst(z, "ident") != QString::number(klucz))
        Odmowa("Nie rozpoznano pacjenta");
    const QString zapisane = q->FieldByName(QStringLiteral("IHASLO")).AsString().trimmed();
    if (!HasloPasuje(klucz, stare, zapisane))
        Odmowa("Błędne stare hasło");
    Wykonaj(QStringLiteral("UPDATE Pacjenci SET IHASLO = ?, ZMIENIAL = ?, ZMIENIANO = ? WHERE KLUCZ = ?"),
            {KvnPasswordHash::Hash(nowe), -klucz, KvnClock::Instance().Now(), klucz});
    o.insert(QStringLiteral("haslo"), nowe);
    OdpowiedzPoprawna(o, QStringLiteral("Hasło zostalo zmienione"));
}

void TdmTeleSerwer::KrokLogowanieDoPrzychodni(const QJsonObject& z, QJsonObject& o) {
    const QString login = Tekst(z, "login");
    const QString haslo = Tekst(z, "haslo");
    const QString mail = Tekst(z, "mail").trimmed();
    const QString telefon = Tekst(z, "adrtelefon").trimmed();
    const int teleKlucz = Liczba(z, "kluczpacjenta");
    if (login.isEmpty() || haslo.isEmpty())
        Odmowa("Brak loginu/hasła");
    SprawdzPacjenta(z);
    if (m_kluczPacjenta <= 0)
        Odmowa("Błędne dane rejestracyjne");
    const int klucz = m_kluczPacjenta;
    o.insert(QStringLiteral("domyslne_haslo"), m_domyslneHaslo ? QStringLiteral("T") : QStringLiteral("N"));
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT Nazwisko, Imie, AdrMail, TeleKlucz FROM Pacjenci WHERE KLUCZ = ?")};
    q->Params = {klucz};
    q->Open();
    o.insert(QStringLiteral("nazwisko"), q->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed());
    o.insert(QStringLiteral("imie"), q->FieldByName(QStringLiteral("IMIE")).AsString().trimmed());
    const bool bezMaila = q->FieldByName(QStringLiteral("ADRMAIL")).AsString().trimmed().isEmpty();
    const int zapisanyTeleKlucz = q->FieldByName(QStringLiteral("TELEKLUCZ")).AsInteger();
    q->Close();
    const QDateTime teraz = KvnClock::Instance().Now();
    if (zapisanyTeleKlucz != teleKlucz)
        Wykonaj(
            QStringLiteral("UPDATE Pacjenci SET TELEKLUCZ = ?, ZMIENIAL = ?, ZMIENIANO = ? WHERE KLUCZ = ?"),
            {teleKlucz, -klucz, teraz, klucz});
    if (!mail.isEmpty() && bezMaila)
        Wykonaj(
            QStringLiteral("UPDATE Pacjenci SET ADRMAIL = ?, ZMIENIAL = ?, ZMIENIANO = ? WHERE KLUCZ = ?"),
            {mail.left(100), -klucz, teraz, klucz});
    if (!telefon.isEmpty() &&
        !db.IsRecord(
            *q,
            {QStringLiteral("SELECT 1 FROM Telefony WHERE Dotyczy = ? AND TypDotyczy = 'C' AND Telefon = ?")},
            {klucz, telefon.left(15)}))
        Wykonaj(
            QStringLiteral("INSERT INTO Telefony (TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY, UTWORZYL, "
                           "UTWORZONO) VALUES (?, ?, 'C', 'T', 'T', ?, ?)"),
            {telefon.left(15), klucz, -klucz, teraz});
    OdpowiedzPoprawna(o, QStringLiteral("Zweryfikowano pacjenta w przychodni"));
    o.insert(QStringLiteral("login"), login);
    o.insert(QStringLiteral("haslo"), haslo);
    o.insert(QStringLiteral("ident"), QString::number(klucz));
}

// --- Visits and payments -----------------------------------------------------------------------------

QString TdmTeleSerwer::RezerwacjaWizyty(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokRezerwacjaWizyty);
}

QString TdmTeleSerwer::AnulowanieWizyty(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokAnulowanieWizyty);
}

QString TdmTeleSerwer::ZaplataPacjenta(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokZaplataPacjenta);
}

void TdmTeleSerwer::SprawdzPacjentaZadania(const QJsonObject& z) {
    SprawdzPacjenta(z);
    // Without a login the check identifies nobody, and nobody's visits are touched then.
    if (m_kluczPacjenta <= 0 || Liczba(z, "ident") != m_kluczPacjenta)
        Odmowa("Błedne dane pacjenta");
}

namespace {

int OsobaWgSymbolu(const QString& symbol) {
    if (symbol.trimmed().isEmpty())
        return 0;
    auto q = Baza().NewQuery();
    const auto klucz =
        Baza().QuickExecSQL(*q, {QStringLiteral("SELECT FIRST 1 Klucz FROM Osoby WHERE Symbol = ?")},
                            {symbol.trimmed()}, QStringLiteral("KLUCZ"));
    return klucz ? klucz->AsInteger() : 0;
}

// The echoed pairs of a visit action, put into the reply before anything can fail.
void Echo(const QJsonObject& z, QJsonObject& o) {
    for (const char* nazwa : {"kluczdyzuru", "lpdyzuru", "rezerwacja"})
        o.insert(QLatin1String(nazwa), QString::number(Liczba(z, nazwa)));
}

} // namespace

void TdmTeleSerwer::KrokRezerwacjaWizyty(const QJsonObject& z, QJsonObject& o) {
    Echo(z, o);
    o.insert(QStringLiteral("video"), Tekst(z, "video"));
    o.insert(QStringLiteral("link_video"), Tekst(z, "link_video"));
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    const int lekarz = OsobaWgSymbolu(Tekst(z, "symbol"));
    if (lekarz <= 0)
        Odmowa("Błędne dane lekarza");
    const int dyzur = Liczba(z, "dyzurwfirmie");
    const QDateTime naKiedy = ISOToDateTime(Tekst(z, "na_kiedy"), QDateTime());
    if (dyzur <= 0 || !naKiedy.isValid())
        Odmowa("Błedne dane dyżuru");
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    if (db.IsRecord(
            *q,
            {QStringLiteral("SELECT 1 FROM Zlecenia WHERE Pacjent = ? AND Dyzur = ? AND Stan IN ('D', 'W')")},
            {pacjent, dyzur}))
        Odmowa("Jest już rezerwacja wizyty dla Pana/Pani na wskazany dyżur");
    const QDateTime teraz = KvnClock::Instance().Now();
    const QDateTime dzis(teraz.date(), QTime());
    // The visits a patient books in one day share one stay of kind 'T', whatever their dates.
    int pobyt = 0;
    if (const auto k = db.QuickExecSQL(
            *q,
            {QStringLiteral("SELECT FIRST 1 Klucz FROM Pobyty WHERE Pacjent = ? AND "
                            "Rodzaj = 'T' AND Zgl_data >= ? AND Zgl_data < ? ORDER BY Klucz")},
            {pacjent, dzis, dzis.addDays(1)}, QStringLiteral("KLUCZ")))
        pobyt = k->AsInteger();
    if (pobyt <= 0) {
        pobyt = db.FetchKey(QStringLiteral("DAJ_POBYT"));
        Wykonaj(QStringLiteral(
                    "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, UTWORZYL, UTWORZONO) VALUES "
                    "(?, ?, 'T', ?, ?, ?)"),
                {pobyt, pacjent, teraz, -pacjent, teraz});
    }
    const int jednorazowo = Liczba(z, "jednorazowo");
    int zajecie = 0;
    for (int proba = 0; proba < 3 && zajecie == 0; ++proba) {
        try {
            const auto k = db.QuickExecSQL(
                *q, {QStringLiteral("SELECT zlecenie FROM Rezerwacja_wizyty(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")},
                {dyzur, pacjent, pobyt, lekarz, naKiedy, jednorazowo, naKiedy.addSecs(-299),
                 naKiedy.addSecs(299), -pacjent, teraz},
                QStringLiteral("ZLECENIE"));
            zajecie = k ? k->AsInteger() : 0;
        } catch (const std::exception&) {
            // A locked duty counts as a taken slot.
            zajecie = 0;
        }
    }
    if (zajecie < 1)
        Odmowa("Przepraszamy, termin został juz zarezerwowany przez kogoś innego");
    QString grupa;
    int zaklad = 0;
    q->SQL = {QStringLiteral(
        "SELECT Z.Grupa, Z.Klucz FROM Dyzur D JOIN Zaklady Z ON Z.Klucz = D.Zaklad WHERE D.Klucz = ?")};
    q->Params = {dyzur};
    q->Open();
    if (!q->IsEmpty()) {
        grupa = q->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed();
        zaklad = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    }
    q->Close();
    const QString typ = grupa == u"D"   ? QStringLiteral("G")
                        : grupa == u"Z" ? QStringLiteral("A")
                                        : QStringLiteral("B");
    const int lp = Liczba(z, "lpdyzuru");
    const int klucz = db.FetchKey(QStringLiteral("DAJ_ZLECENIE"));
    Wykonaj(QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ROK, MIESIAC, DATA, RODZAJ, TYP, PODTYP, STAN, "
                "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, DYZUR, WPORTALU, UWAGI, UTWORZYL, UTWORZONO, LP_DYZURU) "
                "VALUES (?, ?, ?, ?, ?, ?, 'J', ?, ?, 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {klucz, pacjent, pobyt, naKiedy.date().year(), naKiedy.date().month(), teraz, typ,
             Tekst(z, "video") == u"T" ? QVariant(1) : QVariant(), zaklad > 0 ? QVariant(zaklad) : QVariant(),
             lekarz, naKiedy, dyzur, Liczba(z, "rezerwacja"), Tekst(z, "uwagi"), -pacjent, teraz,
             jednorazowo <= 1 && lp > 0 ? QVariant(lp) : QVariant()});
    // The procedure's row only held the slot while this order was made.
    Wykonaj(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ = ?"), {zajecie});
    o.insert(QStringLiteral("rezerwacjawfirmie"), QString::number(klucz));
    OdpowiedzPoprawna(o, QStringLiteral("Wizyta została zarezerwowana"));
}

void TdmTeleSerwer::KrokAnulowanieWizyty(const QJsonObject& z, QJsonObject& o) {
    Echo(z, o);
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    const int zlecenie = Liczba(z, "rezerwacjawfirmie");
    if (zlecenie <= 0)
        Odmowa("Błędne dane rezerwacji");
    auto q = Baza().NewQuery();
    q->SQL = {QStringLiteral("SELECT Stan FROM Zlecenia WHERE Klucz = ? AND Pacjent = ?")};
    q->Params = {zlecenie, pacjent};
    q->Open();
    const bool jest = !q->IsEmpty();
    const QString stan = jest ? q->FieldByName(QStringLiteral("STAN")).AsString().trimmed() : QString();
    q->Close();
    // Only a visit still to come is cancelled; one cancelled already answers as done, and a
    // visit performed or otherwise closed is left as it is.
    if (jest && stan != u"R") {
        if (stan != u"D" && stan != u"W")
            Odmowa("Błędne dane rezerwacji");
        const QDateTime teraz = KvnClock::Instance().Now();
        Wykonaj(QStringLiteral("UPDATE Zlecenia SET Wyk_data = ?, Stan = 'R', Przyczyna_rezygnacji = '2', "
                               "Zmieniano = ?, Zmienial = ? WHERE Klucz = ? AND Pacjent = ?"),
                {teraz, teraz, -pacjent, zlecenie, pacjent});
    }
    OdpowiedzPoprawna(o, QStringLiteral("Wizyta została anulowana"));
}

void TdmTeleSerwer::KrokZaplataPacjenta(const QJsonObject& z, QJsonObject& o) {
    const int osoba = OsobaWgSymbolu(Tekst(z, "symbol"));
    const int pacjent = Liczba(z, "ident");
    const int klucz = Liczba(z, "klucz");
    if (pacjent <= 0 || klucz <= 0)
        Odmowa("Błędne dane zapłaty");
    const QJsonValue maWartosc = z.value(QStringLiteral("ma"));
    const double ma = maWartosc.isDouble() ? RoundValue(maWartosc.toDouble(), 2) : 0;
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    const QDateTime teraz = KvnClock::Instance().Now();
    if (db.IsRecord(*q, {QStringLiteral("SELECT 1 FROM ERozliczenia WHERE Klucz = ?")}, {klucz})) {
        Wykonaj(QStringLiteral("UPDATE ERozliczenia SET MA = ? WHERE KLUCZ = ?"), {ma, klucz});
    } else {
        // Only the payment's own pairs are taken: who made the row, and when, is this system's.
        const auto liczba = [&z](const char* nazwa) -> QVariant {
            const QJsonValue v = z.value(QLatin1String(nazwa));
            bool ok = false;
            const double d = v.isDouble() ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
            return v.isDouble() || ok ? QVariant(d) : QVariant();
        };
        const auto tekst = [&z](const char* nazwa, int dlugosc) -> QVariant {
            const QJsonValue v = z.value(QLatin1String(nazwa));
            return v.isString() ? QVariant(v.toString().left(dlugosc)) : QVariant();
        };
        const QJsonValue sposob = z.value(QStringLiteral("sposob_platnosci"));
        const QString dzialanie = Tekst(z, "dzialanie").trimmed();
        const int innyKlucz = dzialanie == u"CF_PWT" ? Liczba(z, "r_ident") : 0;
        const int zaklad = Liczba(z, "z_ident");
        Wykonaj(
            QStringLiteral(
                "INSERT INTO ERozliczenia (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, SPOSOB, ID_CENNIK, "
                "ID_CENA, NAZWA_CENY, ILOSC, WINIEN, MA, RABAT, TYP, DZIALANIE, ROK, MIESIAC, INNYKLUCZ, "
                "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {klucz,
             pacjent,
             osoba > 0 ? QVariant(osoba) : QVariant(),
             zaklad > 0 ? QVariant(zaklad) : QVariant(),
             teraz,
             sposob.isString() ? sposob.toString().left(1) : QStringLiteral("I"),
             tekst("id_cennik", 15),
             tekst("id_cena", 15),
             tekst("nazwa_ceny", 60),
             liczba("ilosc"),
             liczba("winien"),
             ma,
             liczba("rabat"),
             tekst("typ", 1),
             dzialanie.isEmpty() ? QVariant() : QVariant(dzialanie.left(10)),
             liczba("rok"),
             liczba("miesiac"),
             innyKlucz > 0 ? QVariant(innyKlucz) : QVariant(),
             -pacjent,
             teraz});
        // A visit's prepayment is noted on that patient's own order only.
        if (dzialanie == u"CF_PWT" && innyKlucz > 0)
            Wykonaj(QStringLiteral(
                        "UPDATE Zlecenia SET Przedplata = ?, Zmieniano = ?, Zmienial = ? WHERE Klucz = ? AND "
                        "Pacjent = ?"),
                    {ma, teraz, -pacjent, innyKlucz, pacjent});
    }
    OdpowiedzPoprawna(o, QStringLiteral("Przedpłata została zarejestrowana"));
}

// --- Patient data ------------------------------------------------------------------------------------

QString TdmTeleSerwer::PomiaryDoFirmy(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokPomiaryDoFirmy);
}

QString TdmTeleSerwer::ZdjecieDoFirmy(const QString& AData, const QJsonArray& AZdjecie) {
    QJsonObject zadanie = Obiekt(AData);
    zadanie.insert(QStringLiteral("zdjecie"), AZdjecie);
    return Obsluz(zadanie, &TdmTeleSerwer::KrokZdjecieDoFirmy);
}

QString TdmTeleSerwer::ZamowienieRecepty(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokZamowienieRecepty);
}

QString TdmTeleSerwer::DeklaracjePacjenta(const QString& AData) {
    return Obsluz(AData, &TdmTeleSerwer::KrokDeklaracjePacjenta);
}

namespace {

QString NazwiskoImie(int pacjent) {
    auto q = Baza().NewQuery();
    q->SQL = {QStringLiteral("SELECT Nazwisko, Imie FROM Pacjenci WHERE Klucz = ?")};
    q->Params = {pacjent};
    q->Open();
    const QString wynik = q->IsEmpty()
                              ? QString()
                              : q->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                                    q->FieldByName(QStringLiteral("IMIE")).AsString().trimmed();
    q->Close();
    return wynik;
}

// The largest photo a patient may send, in bytes ([PORTAL] MaksRozmiarZdjecia, megabytes).
qsizetype NajwiekszeZdjecie() {
    int megabajty = 10;
    if (const TKvnProgram* program = TKvnProgram::Current())
        megabajty = program->IniFile.ReadAsInteger(QStringLiteral("PORTAL"),
                                                   QStringLiteral("MaksRozmiarZdjecia"), 10);
    return qsizetype(std::max(1, megabajty)) * 1024 * 1024;
}

} // namespace

void TdmTeleSerwer::KrokPomiaryDoFirmy(const QJsonObject& z, QJsonObject& o) {
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    o.insert(QStringLiteral("zapisane_pomiary"), QJsonObject());
    const QJsonValue wykaz = z.value(QStringLiteral("wykaz_pomiarow"));
    if (!wykaz.isObject())
        Odmowa("Błędny wykaz pomiarów");
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    QJsonObject zapisane;
    const QJsonObject pomiary = wykaz.toObject();
    for (const QString& numer : Kolejnosc(pomiary)) {
        bool ok = false;
        const int n = numer.trimmed().toInt(&ok);
        const int upacjenta = ok ? n : 0;
        int klucz = 0;
        if (const auto k = db.QuickExecSQL(
                *q,
                {QStringLiteral(
                    "SELECT FIRST 1 Klucz FROM Pomiary_pacjentow WHERE Pacjent = ? AND Upacjenta = ?")},
                {pacjent, upacjenta}, QStringLiteral("KLUCZ")))
            klucz = k->AsInteger();
        if (klucz <= 0) {
            const QJsonObject pomiar = pomiary.value(numer).toObject();
            const QJsonValue dane = pomiar.value(QStringLiteral("dane"));
            if (!dane.isObject())
                Odmowa("Brak danych pomiaru");
            const QDateTime czas = ISOToDateTime(Tekst(pomiar, "czas"), QDateTime());
            klucz = db.FetchKey(QStringLiteral("DAJ_PACJENTA"));
            Wykonaj(QStringLiteral(
                        "INSERT INTO Pomiary_pacjentow (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, OPIS, DANE, "
                        "AUTOMAT, UTWORZONO, UTWORZYL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {klucz, upacjenta, pacjent, czas.isValid() ? QVariant(czas) : QVariant(),
                     Tekst(pomiar, "rodzaj").left(5), Tekst(pomiar, "opis").left(100), Json(dane.toObject()),
                     Tekst(pomiar, "automat").left(1), czas.isValid() ? QVariant(czas) : QVariant(),
                     -pacjent});
        }
        zapisane.insert(QString::number(upacjenta), QString::number(klucz));
    }
    o.insert(QStringLiteral("zapisane_pomiary"), zapisane);
    OdpowiedzPoprawna(o, QStringLiteral("Pomiary zostały zapisane"));
}

void TdmTeleSerwer::KrokZdjecieDoFirmy(const QJsonObject& z, QJsonObject& o) {
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    // The bytes first: a photo that is not one, or is too large, writes nothing.
    const QJsonValue zdjecie = z.value(QStringLiteral("zdjecie"));
    if (!zdjecie.isArray())
        Odmowa("Brak zdjęcia");
    const QJsonArray bajty = zdjecie.toArray();
    if (bajty.size() > NajwiekszeZdjecie())
        Odmowa("Zdjęcie jest za duże");
    QByteArray dane;
    dane.reserve(bajty.size());
    for (const QJsonValue& b : bajty) {
        const double v = b.toDouble(-1);
        if (!b.isDouble() || v < 0 || v > 255 || v != std::floor(v))
            Odmowa("Błędne dane zdjęcia");
        dane.append(char(int(v)));
    }
    const QString osoba = NazwiskoImie(pacjent);
    const QString opis = z.contains(QStringLiteral("opiszdjecia")) ? Tekst(z, "opiszdjecia") : osoba;
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    const QDateTime teraz = KvnClock::Instance().Now();
    int teczka = 0;
    if (const auto k =
            db.QuickExecSQL(*q,
                            {QStringLiteral("SELECT FIRST 1 Klucz FROM Teczki_dokumentow WHERE Typ = 'M' AND "
                                            "TypDotyczy = 'C' AND Dotyczy = ? ORDER BY Klucz")},
                            {pacjent}, QStringLiteral("KLUCZ")))
        teczka = k->AsInteger();
    if (teczka <= 0) {
        teczka = db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
        Wykonaj(QStringLiteral(
                    "INSERT INTO Teczki_dokumentow (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA, OPIS, UTWORZYL, "
                    "UTWORZONO) VALUES (?, ?, 'C', 'M', ?, ?, ?, ?)"),
                {teczka, pacjent, teraz, osoba.left(100), -pacjent, teraz});
    }
    const int dokument = db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
    const int klucz = db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
    auto d = db.NewQuery(true);
    d->SQL = {
        QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, OPIS, UTWORZYL, "
                       "UTWORZONO) VALUES (?, 1, ?, '1', ?, ?, ?, ?)")};
    d->Params = {klucz, dokument, dane, opis.left(100), -pacjent, teraz};
    d->ExecSQL();
    Wykonaj(
        QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, ZAWARTOSC, KLUCZ_DOKUMENTU, OPIS, DATA, "
                       "UTWORZYL, UTWORZONO) VALUES (?, ?, '1', ?, ?, ?, ?, ?)"),
        {dokument, teczka, klucz, opis.left(100), teraz, -pacjent, teraz});
    OdpowiedzPoprawna(o, QStringLiteral("Zdjęcie zostało zapisane"));
}

void TdmTeleSerwer::KrokZamowienieRecepty(const QJsonObject& z, QJsonObject& o) {
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    const int sesja = Liczba(z, "kluczsesji");
    const int lp = Liczba(z, "lpsesji");
    const int komunikat = Liczba(z, "komunikat");
    const QString symbol = Tekst(z, "symbol").trimmed();
    if (sesja == 0 || lp == 0 || komunikat == 0 || symbol.isEmpty())
        Odmowa("Błędne dane komunikatu zamówienia");
    const int lekarz = OsobaWgSymbolu(symbol);
    if (lekarz <= 0)
        Odmowa("Brak danych lekarza");
    const QString nadawca = NazwiskoImie(pacjent).left(60);
    const QDateTime teraz = KvnClock::Instance().Now();
    const QDateTime utworzono = ISOToDateTime(Tekst(z, "utworzono"), QDateTime());
    const int dzien = int(QDate(1899, 12, 30).daysTo(teraz.date()));
    // The order is a row of the portal data module's prescription orders.
    TdmTeleDane& dane = dmTeleDane();
    TKvnClientDataSet& d = *dane.Zamowienia();
    d.QuickExecSQL({QStringLiteral("SELECT * FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?")}, {komunikat});
    // The same order brought again under another action is the one already received.
    if (MaWiersz(d) && Liczba(d, "PACJENT") == pacjent && Tekst(d, "RODZAJ") == u"RCP") {
        OdpowiedzPoprawna(o, QStringLiteral("Zamówienie zostało odebrane"));
        return;
    }
    d.Append();
    const auto pole = [&d](const char* nazwa, const QVariant& wartosc) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsVariant(wartosc);
    };
    pole("KLUCZ", komunikat);
    pole("DZIEN", dzien);
    pole("SESJA", sesja);
    pole("LP", lp);
    pole("STATUS", QStringLiteral("N"));
    pole("RODZAJ", QStringLiteral("RCP"));
    pole("PODRODZAJ", QStringLiteral("PAC"));
    pole("DOTYCZY", lekarz);
    pole("TYPDOTYCZY", QStringLiteral("P"));
    pole("PACJENT", pacjent);
    pole("OSOBA", lekarz);
    pole("OPISPACJENTA", nadawca);
    pole("NAZWISKOIMIE", nadawca);
    pole("UTWORZONY", utworzono.isValid() ? QVariant(utworzono) : QVariant());
    pole("ODEBRANY", teraz);
    pole("INFO", Json(z));
    pole("ZAWARTOSC", QStringLiteral("J"));
    pole("ODCZYTANY", QStringLiteral("N"));
    KvnRegisterDataSet(&dane, d).Save();
    OdpowiedzPoprawna(o, QStringLiteral("Zamówienie zostało odebrane"));
}

void TdmTeleSerwer::KrokDeklaracjePacjenta(const QJsonObject& z, QJsonObject& o) {
    SprawdzPacjentaZadania(z);
    o.insert(QStringLiteral("deklaracje"), QJsonObject());
    const QDate dzis = KvnClock::Instance().Now().date();
    auto q = Baza().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT D.Numer, D.Wersja, D.Lista, D.Poczatek, D.Koniec, O.Nazwisko, O.Imie FROM "
                       "DeklaracjeNFZ D LEFT JOIN Osoby O ON O.Klucz = D.Opiekun WHERE D.Pacjent = ? AND "
                       "D.Poczatek <= ? AND (D.Koniec IS NULL OR D.Koniec > ?) ORDER BY D.Numer, D.Wersja")};
    q->Params = {m_kluczPacjenta, QDateTime(dzis, QTime()), QDateTime(dzis.addDays(1), QTime())};
    q->Open();
    QJsonObject deklaracje;
    const auto data = [&q](const char* kolumna) -> QJsonValue {
        const QVariant v = q->FieldValue(QString::fromLatin1(kolumna));
        return v.isNull() ? QJsonValue(QString()) : QJsonValue(v.toDateTime().toString(Qt::ISODate));
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const QString lista = q->FieldByName(QStringLiteral("LISTA")).AsString().trimmed();
        const QString numer = q->FieldByName(QStringLiteral("NUMER")).AsString().trimmed();
        deklaracje.insert(
            numer,
            QJsonObject{
                {QStringLiteral("numer"), numer},
                {QStringLiteral("wersja"), q->FieldByName(QStringLiteral("WERSJA")).AsString().trimmed()},
                {QStringLiteral("lista"), lista},
                {QStringLiteral("poczatek"), data("POCZATEK")},
                {QStringLiteral("koniec"), data("KONIEC")},
                {QStringLiteral("nazwisko"), q->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed()},
                {QStringLiteral("imie"), q->FieldByName(QStringLiteral("IMIE")).AsString().trimmed()},
                {QStringLiteral("nazwa_listy"), lista == u"L"   ? QStringLiteral("Lekarz")
                                                : lista == u"P" ? QStringLiteral("Pielęgniarka")
                                                : lista == u"O" ? QStringLiteral("Polozna")
                                                                : QStringLiteral("Medycyna szkolna")},
            });
    }
    q->Close();
    o.insert(QStringLiteral("deklaracje"), deklaracje);
    OdpowiedzPoprawna(o, QStringLiteral("Deklaracje pobrano"));
}

// --- History -------------------------------------------------------------------------------------------

namespace {

const char* const kSekcjeOpisu[][2] = {{"rozpoznanie", "Inne.Rozpoznanie"},
                                       {"wywiad_lekarski", "Inne.WywiadLekarski"},
                                       {"badanie_lekarskie", "Inne.BadanieLekarskie"},
                                       {"wyniki_badan", "Inne.WynikiBadan"},
                                       {"leczenie", "Inne.Leczenie"},
                                       {"zalecenia", "Inne.Zalecenia"},
                                       {"skierowania", "Inne.Skierowania"}};

// The sections of a visit's or stay's record text, each whole (empty when missing).
void Opisy(QJsonObject& rekord, const QString& dane, std::initializer_list<const char*> pary) {
    TKvnParamList lista;
    lista.ReadFromString(dane, aplmOverWrite);
    for (const char* para : pary)
        for (const auto& s : kSekcjeOpisu)
            if (qstrcmp(s[0], para) == 0)
                rekord.insert(QLatin1String(para), lista.ReadAsMemo(QLatin1String(s[1])));
}

// The text of a compounded drug, line by line, from its Receptura parameter text.
QString Receptura(const QString& tekst) {
    TKvnParamList lista;
    lista.ReadFromString(tekst, aplmOverWrite);
    QStringList linie{QStringLiteral("Opakowanie ") +
                      lista.ReadAsString(QStringLiteral("Dane"), QStringLiteral("WielkoscOpakowania")) +
                      u' ' + lista.ReadAsString(QStringLiteral("Dane"), QStringLiteral("JednostkaMiary"))};
    for (const QString& skladnik :
         lista.ReadAsMemo(QStringLiteral("Skladniki")).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList c = skladnik.trimmed().split(u'=');
        linie << QStringLiteral("- ") + c.value(0) + QStringLiteral(" : ") + c.value(1) + u' ' + c.value(2);
    }
    for (const char* sekcja : {"Podsumowanie", "Info"})
        for (const QString& l : lista.ReadAsMemo(QLatin1String(sekcja)).split(u'\n', Qt::SkipEmptyParts))
            linie << l.trimmed().mid(1).left(250);
    return linie.join(u'\n');
}

} // namespace

QString TdmTeleSerwer::ImportHistorii(const QString& AData, bool ASerwerAplikacji) {
    const QJsonObject zadanie = Obiekt(AData);
    QJsonObject odpowiedz;
    QJsonObject historia;
    try {
        Historia(zadanie, odpowiedz, historia);
    } catch (const std::exception& e) {
        OdpowiedzBledna(odpowiedz, Tresc(e));
    }
    if (!ASerwerAplikacji)
        return Json(historia);
    odpowiedz.insert(QStringLiteral("wykaz_historii"), historia);
    return Json(odpowiedz);
}

void TdmTeleSerwer::KrokImportHistorii(const QJsonObject& z, QJsonObject& o) {
    QJsonObject odpowiedz;
    o = QJsonObject();
    try {
        Historia(z, odpowiedz, o);
    } catch (const std::exception&) {
        // The portal gets what was gathered, never the error text.
    }
}

void TdmTeleSerwer::Historia(const QJsonObject& z, QJsonObject& o, QJsonObject& historia) {
    SprawdzPacjentaZadania(z);
    const int pacjent = m_kluczPacjenta;
    const QJsonObject w = z.value(QStringLiteral("warunki_importu")).toObject();
    const int zaklad = Liczba(w, "z_ident");
    const QString rodzaje = Tekst(w, "rodzaje_historii");
    const QDateTime poczatek = ISOToDateTime(Tekst(w, "poczatek"), QDateTime(QDate(1900, 1, 1), QTime()));
    const QDateTime koniec = ISOToDateTime(Tekst(w, "koniec"), KvnClock::Instance().Now());
    const QDateTime od(poczatek.date(), QTime());
    const QDateTime doKiedy(koniec.date().addDays(1), QTime());
    QObject wlasciciel;
    TKvnDataSetProvider* dostawca = nullptr;
    TKvnClientDataSet& d = *NowyZbiorRejestru(&wlasciciel, QStringLiteral("Historia"), dostawca);
    TKvnClientDataSet& pozycje = *NowyZbiorRejestru(&wlasciciel, QStringLiteral("Pozycje"), dostawca);
    const auto tekst = [&d](const char* pole) {
        return d.FieldByName(QLatin1String(pole)).AsString().trimmed();
    };
    // One section: its rows, each a record under its identifier, base64 of the record's JSON.
    const auto sekcja = [&](const char* nazwa, const QStringList& sql, const QVariantList& params,
                            const char* wyklucz, const std::function<QString()>& ident,
                            const std::function<void(QJsonObject&)>& uzupelnij) {
        if (!rodzaje.contains(QLatin1String(nazwa)))
            return;
        d.QuickExecSQL(sql, params);
        QJsonObject rekordy;
        for (d.First(); !d.Eof(); d.Next()) {
            QJsonObject rekord = DataSetToJSON(d, {}, QLatin1String(wyklucz));
            uzupelnij(rekord);
            rekord.insert(QStringLiteral("rodzaj"), QLatin1String(nazwa));
            rekordy.insert(ident(), EncodeBase64(Json(rekord)));
        }
        d.Close();
        if (!rekordy.isEmpty())
            historia.insert(QLatin1String(nazwa), rekordy);
    };
    QStringList ambulatoryjne{
        QStringLiteral(
            "SELECT R.Id_NFZ, R.Zaklad AS Z_ident, R.Prz_data AS Czas, R.ChorobaZas1 AS ChorobaZas, R.Dane, "
            "Z.Nazwa AS Z_nazwa, O.Nazwisko, O.Imie, O.Symbol FROM RuchPrzychodni R JOIN Zaklady Z ON "
            "Z.Klucz = R.Zaklad AND Z.Grupa = 'P' LEFT JOIN Osoby O ON O.Klucz = R.Prz_osoba"),
        QStringLiteral("WHERE R.Pacjent = ? AND R.Prz_data >= ? AND R.Prz_data < ?")};
    QVariantList parametry{pacjent, od, doKiedy};
    if (zaklad > 0) {
        ambulatoryjne << QStringLiteral("AND R.Zaklad = ?");
        parametry << zaklad;
    }
    ambulatoryjne << QStringLiteral("ORDER BY R.Prz_data");
    sekcja(
        "AMB", ambulatoryjne, parametry, "id_nfz,dane,z_ident",
        [&] { return QStringLiteral("AMB_") + tekst("ID_NFZ"); },
        [&](QJsonObject& r) {
            r.insert(QStringLiteral("z_ident"), tekst("Z_IDENT"));
            r.insert(QStringLiteral("chorobazas_opis"), OpisICD10(tekst("CHOROBAZAS")));
            Opisy(r, d.FieldByName(QStringLiteral("DANE")).AsString(),
                  {"rozpoznanie", "wywiad_lekarski", "badanie_lekarskie", "wyniki_badan", "leczenie",
                   "zalecenia"});
        });
    sekcja(
        "SZP",
        {QStringLiteral(
             "SELECT R.Pobyt, R.Zaklad, R.Wizyta, R.Prz_data AS Przyjecie, R.Wyp_data AS Wypis, "
             "R.ChorobaZas1 AS ChorobaZas, R.ChorobaWsp1 AS ChorobaWsp, Z.Nazwa AS Z_nazwa, O.Nazwisko, "
             "O.Imie, O.Symbol, B.Dane, (SELECT FIRST 1 H.Dane FROM Historia H WHERE H.Procedura IS NULL AND "
             "H.Typ = 'B' AND H.Rodzaj = 'B' AND H.Pacjent = R.Pacjent AND H.Pobyt = R.Pobyt AND H.Wizyta = "
             "R.Wizyta AND H.Zaklad = R.Zaklad) AS H_dane"),
         QStringLiteral(
             "FROM RuchOddzialowy R JOIN Zaklady Z ON Z.Klucz = R.Zaklad JOIN Pobyty B ON B.Klucz = R.Pobyt "
             "LEFT JOIN Osoby O ON O.Klucz = R.Lekarz"),
         QStringLiteral(
             "WHERE R.Pacjent = ? AND R.Wyp_data IS NOT NULL AND R.Wyp_data >= R.Prz_data AND "
             "R.Wyp_data >= ? AND R.Wyp_data < ? AND R.Wizyta = (SELECT MAX(R2.Wizyta) FROM RuchOddzialowy "
             "R2 WHERE R2.Pobyt = R.Pobyt)"),
         QStringLiteral("ORDER BY R.Prz_data")},
        {pacjent, od, doKiedy}, "pobyt,zaklad,wizyta,dane,h_dane",
        [&] { return QStringLiteral("SZP_%1/%2/%3").arg(tekst("POBYT"), tekst("ZAKLAD"), tekst("WIZYTA")); },
        [&](QJsonObject& r) {
            r.insert(QStringLiteral("chorobazas_opis"), OpisICD10(tekst("CHOROBAZAS")));
            r.insert(QStringLiteral("chorobawsp_opis"), OpisICD10(tekst("CHOROBAWSP")));
            Opisy(r, d.FieldByName(QStringLiteral("DANE")).AsString(),
                  {"rozpoznanie", "wyniki_badan", "leczenie", "zalecenia", "skierowania"});
            TKvnParamList wpis;
            wpis.ReadFromString(d.FieldByName(QStringLiteral("H_DANE")).AsString(), aplmOverWrite);
            r.insert(QStringLiteral("epikryza"), wpis.ReadAsMemo(QStringLiteral("MEMDANE.Epik")));
        });
    for (const auto& [nazwa, typ] : {std::pair{"LAB", "L"}, std::pair{"DGN", "G"}}) {
        const bool lab = qstrcmp(nazwa, "LAB") == 0;
        sekcja(
            nazwa,
            {QStringLiteral(
                "SELECT H.Klucz, H.Data AS Czas, H.Uwagi AS Wyniki, P.Nazwa AS NazwaProcedury FROM Historia "
                "H "
                "JOIN Procedury P ON P.Klucz = H.Procedura WHERE H.Pacjent = ? AND H.Typ = ? AND H.Data >= ? "
                "AND H.Data < ? ORDER BY H.Data")},
            {pacjent, QString::fromLatin1(typ), od, doKiedy}, "klucz,wyniki",
            [&] { return QLatin1String(nazwa) + u'_' + tekst("KLUCZ"); },
            [&](QJsonObject& r) {
                const QString wyniki = d.FieldByName(QStringLiteral("WYNIKI")).AsString();
                r.insert(QStringLiteral("wyniki"), lab ? EncodeBase64(wyniki) : wyniki);
                if (lab)
                    r.insert(QStringLiteral("base64"), QStringLiteral("T"));
            });
    }
    sekcja(
        "RCP",
        {QStringLiteral(
            "SELECT N.Klucz, N.DataWystawienia AS Czas, N.P1_KOD_DOSTEPU, N.P1_KLUCZ, Z.Nazwa AS Z_nazwa, "
            "O.Nazwisko, O.Imie, O.Symbol FROM NaglowekRecepty N LEFT JOIN Zaklady Z ON Z.Klucz = N.Zaklad "
            "LEFT JOIN Osoby O ON O.Klucz = N.Lekarz WHERE N.Pacjent = ? AND N.DataWystawienia >= ? AND "
            "N.DataWystawienia < ? AND (N.Wydrukowana IS NULL OR N.Wydrukowana <> 'A') ORDER BY "
            "N.DataWystawienia")},
        {pacjent, od, doKiedy}, "klucz", [&] { return QStringLiteral("RCP_") + tekst("KLUCZ"); },
        [&](QJsonObject& r) {
            pozycje.QuickExecSQL(
                {QStringLiteral("SELECT Pozycja, Produkt, TypKodu, Kod, NazwaIOpis, Ilosc, JM, Dawkowanie, "
                                "Receptura, Odplatnosc, NZ, Senior, Ciaza FROM Recepty WHERE Recepta = ? "
                                "ORDER BY Pozycja")},
                {d.FieldByName(QStringLiteral("KLUCZ")).AsInteger()});
            for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
                QJsonObject linia =
                    DataSetToJSON(pozycje, {}, QStringLiteral("pozycja,produkt,typkodu,kod,receptura"));
                const QStringList czesci{pozycje.FieldByName(QStringLiteral("PRODUKT")).AsString().trimmed(),
                                         pozycje.FieldByName(QStringLiteral("TYPKODU")).AsString().trimmed(),
                                         pozycje.FieldByName(QStringLiteral("KOD")).AsString().trimmed()};
                linia.insert(QStringLiteral("produkt"),
                             czesci.join(QString()).isEmpty() ? QString() : czesci.join(u';'));
                const QString receptura = pozycje.FieldByName(QStringLiteral("RECEPTURA")).AsString();
                if (!receptura.trimmed().isEmpty())
                    linia.insert(QStringLiteral("receptura"), Receptura(receptura));
                r.insert(pozycje.FieldByName(QStringLiteral("POZYCJA")).AsString().trimmed(), linia);
            }
            pozycje.Close();
        });
    OdpowiedzPoprawna(o, QStringLiteral("Historia została przekazana"));
}

// --- The user's messages -----------------------------------------------------------------------------

namespace {

int NumerDnia(const QDateTime& czas) {
    return int(QDate(1899, 12, 30).daysTo(czas.date()));
}

int Uzytkownik() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserKey : 0;
}

void ZapiszBlad(const QString& tekst) {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        program->LogAppend(KvnClock::Instance().Now().toString(QStringLiteral("dd-MM-yyyy HH:mm")) +
                           QStringLiteral(" --> ") + tekst);
        try {
            program->LogWrite();
        } catch (const std::exception&) {
            // The line stays in the buffer for the next write.
        }
    }
}

// What a fetched message lacks, as the portal's older messages leave it out: the state "W", the
// time of its fetch, an empty kind and the plain content kind "J"; texts longer than their
// columns are cut to them.
void UzupelnijOdebrany(KvnDataSet& k) {
    for (KvnField* f : k.Fields())
        if (f->FieldKind() == KvnFieldKind::Data && f->DataType() == KvnFieldType::String && f->Size() > 0 &&
            !f->IsNull() && f->AsString().size() > f->Size())
            f->SetAsString(f->AsString().left(f->Size()));
    KvnField& status = k.FieldByName(QStringLiteral("STATUS"));
    if (status.AsString().trimmed().isEmpty())
        status.SetAsString(QStringLiteral("W"));
    KvnField& utworzony = k.FieldByName(QStringLiteral("UTWORZONY"));
    if (utworzony.IsNull() || utworzony.AsDateTime() <= KvnDays::ToDateTime(0))
        utworzony.SetAsDateTime(KvnClock::Instance().Now());
    KvnField& rodzaj = k.FieldByName(QStringLiteral("RODZAJ"));
    if (rodzaj.IsNull())
        rodzaj.SetAsString(QString());
    KvnField& zawartosc = k.FieldByName(QStringLiteral("ZAWARTOSC"));
    if (zawartosc.AsString().trimmed().isEmpty())
        zawartosc.SetAsString(QStringLiteral("J"));
}

bool JestSeria(int dzien, const QString& rodzaj, int pacjent, int osoba) {
    auto q = Baza().NewQuery();
    return Baza().IsRecord(
        *q,
        {QStringLiteral("SELECT 1 FROM SERIE_KOM_PORTALU WHERE DZIEN = ? AND RODZAJ = ? AND "
                        "PACJENT = ? AND OSOBA = ?")},
        {dzien, rodzaj, pacjent, osoba});
}

} // namespace

bool TdmTeleSerwer::WyslijKomunikat(int APacjent, const QString& ANazwImie, const QString& ARodzaj,
                                    const QString& APodrodzaj, const QString& AZawartosc,
                                    const QString& AInfo, bool ASms) {
    TdmTeleClient* klient = m_dmTeleClient;
    if (klient == nullptr) {
        m_ostatniBlad = QStringLiteral("Brak połączenia z portalem");
        return false;
    }
    const QDateTime teraz = KvnClock::Instance().Now();
    const int dzien = NumerDnia(teraz);
    const int osoba = Uzytkownik();
    m_nowaSeriaKomunikatow = !JestSeria(dzien, ARodzaj, APacjent, osoba);
    if (m_nowaSeriaKomunikatow)
        klient->UstawSesjeKomunikatu(0, 0);
    QJsonObject zadanie{{QStringLiteral("info"), AInfo},
                        {QStringLiteral("kluczsesji"), QString::number(klient->SesjaKomunikatu())},
                        {QStringLiteral("lpsesji"), QString::number(klient->LpKomunikatu())},
                        {QStringLiteral("sms"), ASms ? QStringLiteral("T") : QStringLiteral("N")},
                        {QStringLiteral("ident"), QString::number(APacjent)}};
    // Only a chat has a body of its own; other kinds say what they are.
    if (ARodzaj != u"CZAT") {
        zadanie.insert(QStringLiteral("rodzaj"), ARodzaj);
        zadanie.insert(QStringLiteral("podrodzaj"), APodrodzaj);
        zadanie.insert(QStringLiteral("zawartosc"), AZawartosc);
    }
    if (!klient->OsobaDoPacjenta(zadanie)) {
        m_ostatniBlad = klient->OstatniBlad();
        return false;
    }
    const QString nadawca = TKvnProgram::Current() ? TKvnProgram::Current()->UserName.left(60) : QString();
    // The message, and a new series with it, are rows of the portal data module.
    TdmTeleDane& dane = dmTeleDane();
    TKvnClientDataSet& k = *dane.KomPortalu();
    TKvnClientDataSet& s = *dane.SerieKomPortalu();
    WTransakcji(nullptr, [&] {
        k.QuickExecSQL({QStringLiteral("SELECT * FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?")},
                       {klient->KluczKomunikatu()});
        k.Append();
        const auto pole = [](KvnDataSet& d, const char* nazwa, const QVariant& wartosc) {
            d.FieldByName(QString::fromLatin1(nazwa)).SetAsVariant(wartosc);
        };
        pole(k, "KLUCZ", klient->KluczKomunikatu());
        pole(k, "DZIEN", dzien);
        pole(k, "SESJA", klient->SesjaKomunikatu());
        pole(k, "LP", klient->LpKomunikatu());
        pole(k, "STATUS", QStringLiteral("D"));
        pole(k, "RODZAJ", ARodzaj.left(5));
        pole(k, "PODRODZAJ", APodrodzaj.left(5));
        pole(k, "DOTYCZY", APacjent);
        pole(k, "TYPDOTYCZY", QStringLiteral("C"));
        pole(k, "PACJENT", APacjent);
        pole(k, "OSOBA", osoba);
        pole(k, "OPISPACJENTA", ANazwImie.left(60));
        pole(k, "NAZWISKOIMIE", nadawca);
        pole(k, "UTWORZONY", teraz);
        pole(k, "INFO", AInfo);
        pole(k, "ZAWARTOSC", AZawartosc.left(1));
        k.Post();
        KvnRegisterDataSet(&dane, k).Save();
        if (m_nowaSeriaKomunikatow) {
            s.QuickExecSQL(
                {QStringLiteral("SELECT * FROM SERIE_KOM_PORTALU WHERE DZIEN = ? AND RODZAJ = ? AND "
                                "PACJENT = ? AND OSOBA = ?")},
                {dzien, ARodzaj.left(5), APacjent, osoba});
            s.Append();
            for (const char* nazwa : {"DZIEN", "RODZAJ", "PODRODZAJ", "PACJENT", "OSOBA", "OPISPACJENTA",
                                      "NAZWISKOIMIE", "UTWORZONY"})
                pole(s, nazwa, k.FieldByName(QString::fromLatin1(nazwa)).AsVariant());
            s.Post();
            KvnRegisterDataSet(&dane, s).Save();
        }
    });
    return true;
}

bool TdmTeleSerwer::PobierzKomunikaty() {
    bool wynik = false;
    try {
        const int osoba = Uzytkownik();
        std::unique_ptr<TdmTeleClient> wlasny;
        TdmTeleClient* klient = m_dmTeleClient;
        if (klient == nullptr) {
            if (!JestLogowanie())
                throw EKvnError(QStringLiteral("Brak danych logowania portalu"));
            wlasny = std::make_unique<TdmTeleClient>();
            klient = wlasny.get();
            if (!klient->Logowanieosoby(m_login, m_haslo))
                throw EKvnError(klient->OstatniBlad());
        }
        QJsonObject komunikaty;
        if (!klient->PobierzKomunikatyDoOsoby(komunikaty))
            return false;
        // The messages and their series are rows of the portal data module.
        TdmTeleDane& dane = dmTeleDane();
        TKvnClientDataSet& k = *dane.KomPortalu();
        TKvnClientDataSet& s = *dane.SerieKomPortalu();
        QStringList odebrane;
        QJsonObject odrzucone;
        for (const QString& klucz : Kolejnosc(komunikaty)) {
            const QJsonObject m = komunikaty.value(klucz).toObject();
            const int pacjent = Liczba(m, "ident");
            // A patient's message comes from the patient it names, logged in.
            if (!WeryfikacjaPacjenta(m) || m_kluczPacjenta <= 0 || m_kluczPacjenta != pacjent) {
                odrzucone.insert(klucz, m_ostatniBlad.isEmpty() ? QStringLiteral("Błedne dane pacjenta")
                                                                : m_ostatniBlad);
                continue;
            }
            bool nowy = false;
            QString odmowa;
            WTransakcji(nullptr, [&] {
                k.QuickExecSQL({QStringLiteral("SELECT * FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?")},
                               {klucz.toInt()});
                if (MaWiersz(k)) {
                    if (Tekst(m, "status") == u"E") {
                        const QString blad = Tekst(m, "blad");
                        k.Edit();
                        k.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
                        k.FieldByName(QStringLiteral("BLAD"))
                            .SetAsString(
                                (blad.isEmpty() ? QStringLiteral("Nierozpoznany błąd") : blad).left(100));
                        KvnRegisterDataSet(&dane, k).Save();
                    }
                    return;
                }
                k.Append();
                try {
                    JSONToRecord(k, m,
                                 QStringLiteral("klucz,dzien,pacjent,opispacjenta,odebrany,osoba,dotyczy,"
                                                "typdotyczy,odczytany"));
                } catch (const std::exception& e) {
                    // A message whose values are not of their columns' kinds is the portal's to hear
                    // of, not a stop of every later fetch.
                    k.Cancel();
                    odmowa = Tresc(e);
                    return;
                }
                UzupelnijOdebrany(k);
                const QDateTime utworzony = k.FieldByName(QStringLiteral("UTWORZONY")).AsDateTime();
                const auto pole = [&k](const char* nazwa, const QVariant& wartosc) {
                    k.FieldByName(QString::fromLatin1(nazwa)).SetAsVariant(wartosc);
                };
                pole("KLUCZ", klucz.toInt());
                pole("DZIEN", NumerDnia(utworzony));
                pole("PACJENT", pacjent);
                pole("OPISPACJENTA", k.FieldByName(QStringLiteral("NAZWISKOIMIE")).AsVariant());
                pole("ODEBRANY", KvnClock::Instance().Now());
                pole("OSOBA", osoba);
                pole("DOTYCZY", osoba);
                pole("TYPDOTYCZY", QStringLiteral("P"));
                pole("ODCZYTANY", QStringLiteral("N"));
                KvnRegisterDataSet(&dane, k).Save();
                s.QuickExecSQL(
                    {QStringLiteral("SELECT * FROM SERIE_KOM_PORTALU WHERE DZIEN = ? AND RODZAJ = ? AND "
                                    "PACJENT = ? AND OSOBA = ?")},
                    {NumerDnia(utworzony), k.FieldByName(QStringLiteral("RODZAJ")).AsString(), pacjent,
                     osoba});
                if (!MaWiersz(s)) {
                    s.Append();
                    KopiujPola(k, s, {}, {}, false, false, false, false);
                    KvnRegisterDataSet(&dane, s).Save();
                }
                nowy = true;
            });
            if (!odmowa.isEmpty()) {
                odrzucone.insert(klucz, odmowa);
                continue;
            }
            wynik = wynik || nowy;
            odebrane << klucz;
        }
        if (!odebrane.isEmpty() || !odrzucone.isEmpty())
            if (!klient->OdebranoKomunikatyDoOsoby(odebrane.join(u';'), odrzucone))
                throw EKvnError(klient->OstatniBlad());
    } catch (const std::exception& e) {
        m_ostatniBlad = Tresc(e);
        ZapiszBlad(m_ostatniBlad);
    }
    return wynik;
}

// --- The run --------------------------------------------------------------------------------------------

void TdmTeleSerwer::Wymiana(Przebieg& p, const std::function<void()>& wymiana) {
    QCoreApplication* aplikacja = QCoreApplication::instance();
    if (aplikacja == nullptr || QThread::currentThread() != aplikacja->thread()) {
        wymiana();
        return;
    }
    std::exception_ptr blad;
    QEventLoop petla;
    if (!p.watek)
        p.watek = std::make_unique<WatekWymian>();
    // The quit is queued to this thread: the loop ends once the worker is done, also when the
    // worker is done before the loop starts.
    p.watek->Zlec([&wymiana, &blad, &petla] {
        try {
            wymiana();
        } catch (...) {
            blad = std::current_exception();
        }
        QMetaObject::invokeMethod(&petla, &QEventLoop::quit, Qt::QueuedConnection);
    });
    petla.exec();
    // A loop ended from elsewhere (the program closing) still waits for the worker.
    p.watek->Czekaj();
    if (!*p.zyje)
        throw PrzebiegPrzerwany{};
    if (blad)
        std::rethrow_exception(blad);
}

void TdmTeleSerwer::WykonajDzialaniaZSerwera(bool dzialania, bool uzgadnianieRezerwacji) {
    const std::shared_ptr<bool> zyje = m_zyje;
    m_iloscDzialan = 0;
    m_blad = false;
    if (!dzialania && !uzgadnianieRezerwacji)
        return;
    TdmDataBase* db = TdmDataBase::Global();
    // A run never joins another's transaction (a window waiting on its own outside call); the
    // next tick tries again.
    if (!JestLogowanie() || db == nullptr || db->InTransaction())
        return;
    const int uzytkownik = db->UserKey();
    const int polaczenie = db->ConnectionId();
    try {
        if (!db->ResourceAssign(uzytkownik, polaczenie, kZasob, false, false, QString(), 0, QString()))
            return; // another workstation runs the queue now
    } catch (const std::exception& e) {
        m_blad = true;
        m_ostatniBlad = Tresc(e);
        return;
    }
    Przebieg p;
    p.zyje = zyje;
    p.login = m_login;
    p.haslo = m_haslo;
    p.dzialania = dzialania;
    p.rezerwacje = uzgadnianieRezerwacji;
    try {
        Wykonanie(p);
    } catch (const PrzebiegPrzerwany&) {
        return; // the module is gone; the logout released the session's reservations
    } catch (const std::exception& e) {
        m_blad = true;
        m_ostatniBlad = Tresc(e);
        if (TKvnProgram* program = TKvnProgram::Current()) {
            program->LogAppend(KvnClock::Instance().Now().toString(QStringLiteral("dd-MM-yyyy HH:mm")) +
                               QStringLiteral(" --> ") + m_ostatniBlad);
            try {
                program->LogWrite();
            } catch (const std::exception&) {
                // The line stays in the buffer for the next write.
            }
        }
        try {
            if (!p.doOznaczenia.isEmpty())
                WTransakcji(nullptr, [&p] { OznaczZgloszone(p.doOznaczenia); });
        } catch (const std::exception&) {
            // Marked at the next report of the same actions.
        }
        try {
            if (p.klient)
                Wymiana(p, [&p] { p.klient.reset(); });
        } catch (const PrzebiegPrzerwany&) {
            return;
        } catch (const std::exception&) {
            // A failed logout of the run's client changes nothing of its outcome.
        }
    }
    try {
        db->ResourceRelease(uzytkownik, polaczenie, kZasob, false, QString(), 0);
    } catch (const std::exception&) {
        // Released at the latest when the session ends.
    }
}

void TdmTeleSerwer::Wykonanie(Przebieg& p) {
    p.klient = std::make_unique<TdmTeleClient>();
    p.klient->CzasOczekiwania(2500);
    TdmTeleClient& klient = *p.klient;
    bool ok = false;
    Wymiana(p, [&] { ok = klient.LogowanieFirmy(p.login, p.haslo); });
    if (!ok)
        throw EKvnError(klient.OstatniBlad());
    if (p.dzialania) {
        QJsonObject kolejka;
        Wymiana(p, [&] { ok = klient.PobierzDzialaniaZSerwera(kolejka); });
        if (!ok)
            throw EKvnError(klient.OstatniBlad());
        for (const QString& ident : Kolejnosc(kolejka)) {
            ++m_iloscDzialan;
            WykonajDzialanie(p, ident, kolejka.value(ident));
        }
    }
    if (!p.doOznaczenia.isEmpty()) {
        WTransakcji(nullptr, [&p] { OznaczZgloszone(p.doOznaczenia); });
        p.doOznaczenia.clear();
    }
    if (p.rezerwacje)
        UzgodnienieRezerwacji(p);
    Wymiana(p, [&p] { p.klient.reset(); });
}

void TdmTeleSerwer::WykonajDzialanie(Przebieg& p, const QString& ident, const QJsonValue& dzialanie) {
    const auto zDziennika = [&ident](QString& rodzaj, QString& odpowiedz) {
        auto q = Baza().NewQuery();
        q->SQL = {QStringLiteral("SELECT RODZAJ, ODPOWIEDZ FROM DZIALANIA_PORTALU WHERE IDENT = ?")};
        q->Params = {ident};
        q->Open();
        if (q->IsEmpty())
            return false;
        rodzaj = q->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed();
        odpowiedz = q->FieldByName(QStringLiteral("ODPOWIEDZ")).AsString();
        return true;
    };
    const QJsonObject d = dzialanie.toObject();
    const QJsonValue r = d.value(QStringLiteral("dzialanie"));
    const QString rodzaj = r.isString() ? r.toString() : QString();
    const QJsonValue info = d.value(QStringLiteral("info"));
    Krok krok = nullptr;
    if (rodzaj == u"CS_RPP")
        krok = &TdmTeleSerwer::KrokPacjentDoPrzychodni;
    else if (rodzaj == u"CS_ZHP")
        krok = &TdmTeleSerwer::KrokZmianaHaslaPacjenta;
    else if (rodzaj == u"CF_RWT")
        krok = &TdmTeleSerwer::KrokRezerwacjaWizyty;
    else if (rodzaj == u"CF_ZPL")
        krok = &TdmTeleSerwer::KrokZaplataPacjenta;
    else if (rodzaj == u"CF_AWT")
        krok = &TdmTeleSerwer::KrokAnulowanieWizyty;
    else if (rodzaj == u"CF_PMR")
        krok = &TdmTeleSerwer::KrokPomiaryDoFirmy;
    else if (rodzaj == u"CF_ZDJ")
        krok = &TdmTeleSerwer::KrokZdjecieDoFirmy;
    else if (rodzaj == u"CF_RCP")
        krok = &TdmTeleSerwer::KrokZamowienieRecepty;
    else if (rodzaj == u"CF_HST")
        krok = &TdmTeleSerwer::KrokImportHistorii;
    // An unknown kind is never in the journal: it ends the run before anything is looked up.
    if (krok == nullptr || !info.isObject() || ident.size() > 100)
        Odmowa("Nierozpoznany błąd");

    const QJsonObject zadanie = info.toObject();
    QJsonObject odpowiedz;
    QString zapisanyRodzaj, zapisana;
    bool wDzienniku = false;
    // The patient the action was for: the one its check identified, else the one it names.
    const auto pacjentDziennika = [&]() -> QVariant {
        const int pacjent = m_kluczPacjenta > 0 ? m_kluczPacjenta : Liczba(zadanie, "ident");
        return pacjent > 0 ? QVariant(pacjent) : QVariant();
    };
    const auto doDziennika = [&] {
        TdmDataBase& db = Baza();
        QString tekst = Json(odpowiedz);
        // A history is gathered here and may be long; any other reply is short.
        if (rodzaj != u"CF_HST" && tekst.size() > kNajwiekszaOdpowiedz)
            tekst = Json(QJsonObject{{QStringLiteral("poprawnosc"), QStringLiteral("N")},
                                     {QStringLiteral("opis_bledu"), QStringLiteral("Nierozpoznany błąd")}});
        Wykonaj(QStringLiteral(
                    "INSERT INTO DZIALANIA_PORTALU (KLUCZ, IDENT, RODZAJ, PACJENT, CZAS, ODPOWIEDZ, STAN) "
                    "VALUES (?, ?, ?, ?, ?, ?, 'E')"),
                {db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")), ident, rodzaj.left(10),
                 pacjentDziennika(), KvnClock::Instance().Now(), tekst});
    };
    m_kluczPacjenta = 0;
    try {
        // The look-up, the action's changes and its journal row are one transaction: an action
        // carried out already (by this workstation or another) only has its reply told again.
        WTransakcji(nullptr, [&] {
            OznaczZgloszone(p.doOznaczenia);
            if ((wDzienniku = zDziennika(zapisanyRodzaj, zapisana)))
                return;
            odpowiedz = QJsonObject();
            (this->*krok)(zadanie, odpowiedz);
            doDziennika();
        });
        p.doOznaczenia.clear();
    } catch (const std::exception& e) {
        // Another workstation carried it out meanwhile: it tells the portal.
        if (zDziennika(zapisanyRodzaj, zapisana))
            return;
        // Its changes are rolled back; the failure is its reply, kept like any other.
        OdpowiedzBledna(odpowiedz, Tresc(e));
        WTransakcji(nullptr, [&] {
            OznaczZgloszone(p.doOznaczenia);
            doDziennika();
        });
        p.doOznaczenia.clear();
    }
    if (wDzienniku)
        ZglosWykonanie(p, ident, zapisanyRodzaj, Obiekt(zapisana));
    else
        ZglosWykonanie(p, ident, rodzaj, odpowiedz);
}

void TdmTeleSerwer::ZglosWykonanie(Przebieg& p, const QString& ident, const QString& rodzaj,
                                   const QJsonObject& odpowiedz) {
    TdmTeleClient& klient = *p.klient;
    bool ok = false;
    if (rodzaj == u"CF_HST") {
        // The history goes as a parcel of its own, reported with it.
        const QString lista = Json(odpowiedz);
        Wymiana(p, [&] { ok = klient.DaneHistoriiPacjenta(ident, lista); });
    } else {
        const QJsonObject raport{{ident, odpowiedz}};
        Wymiana(p, [&] { ok = klient.WykonaneDzialaniaZSerwera(raport); });
    }
    if (!ok)
        throw EKvnError(klient.OstatniBlad());
    p.doOznaczenia << ident;
}

// --- Booking reconciliation --------------------------------------------------------------------------

void TdmTeleSerwer::UzgodnienieRezerwacji(Przebieg& p) {
    struct Zlecenie {
        int klucz = 0, pacjent = 0, wportalu = 0;
        QDateTime naKiedy;
    };
    const auto wczytaj = [](const QString& sql) {
        QList<Zlecenie> wynik;
        auto q = Baza().NewQuery();
        q->SQL = {sql};
        q->Params = {QDateTime(KvnClock::Instance().Now().date(), QTime())};
        Baza().RunReadOnly([&] {
            q->Open();
            for (q->First(); !q->Eof(); q->Next())
                wynik.append({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                              q->FieldByName(QStringLiteral("PACJENT")).AsInteger(),
                              q->FieldByName(QStringLiteral("WPORTALU")).AsInteger(),
                              q->FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime()});
            q->Close();
        });
        return wynik;
    };
    TdmTeleClient& klient = *p.klient;
    // Portal orders that still lack their portal booking.
    const QList<Zlecenie> doRejestracji = wczytaj(QStringLiteral(
        "SELECT Z.KLUCZ, Z.PACJENT, Z.NA_KIEDY, D.WPORTALU FROM Zlecenia Z JOIN Dyzur D ON D.KLUCZ = Z.DYZUR "
        "WHERE D.WPORTALU > 0 AND Z.NA_KIEDY >= ? AND Z.STAN IN ('D', 'W') AND Z.KLUCZ > 0 AND "
        "(Z.WPORTALU IS NULL OR Z.WPORTALU = 0) AND Z.UTWORZYL < 0 ORDER BY Z.KLUCZ"));
    for (const Zlecenie& z : doRejestracji) {
        const QJsonObject zadanie{{QString::number(z.klucz),
                                   QJsonObject{{QStringLiteral("kluczdyzuru"), QString::number(z.wportalu)},
                                               {QStringLiteral("ident"), QString::number(z.pacjent)},
                                               {QStringLiteral("poczatek"), Iso(z.naKiedy)}}}};
        QJsonObject wynik;
        bool ok = false;
        Wymiana(p, [&] { ok = klient.DopisanieRezerwacji(zadanie, wynik); });
        if (!ok)
            throw EKvnError(klient.OstatniBlad());
        const QJsonObject pozycja = PierwszaPozycja(wynik);
        if (Tekst(pozycja, "poprawnosc") != u"T")
            throw EKvnError(Tekst(pozycja, "opis_bledu"));
        const int rezerwacja = Liczba(pozycja, "rezerwacja");
        WTransakcji(nullptr, [&] {
            Wykonaj(QStringLiteral("UPDATE Zlecenia SET WPORTALU = ? WHERE KLUCZ = ?"),
                    {rezerwacja, z.klucz});
        });
    }
    // Portal bookings of orders cancelled here.
    const QList<Zlecenie> doUsuniecia = wczytaj(QStringLiteral(
        "SELECT Z.KLUCZ, Z.PACJENT, Z.NA_KIEDY, Z.WPORTALU FROM Zlecenia Z WHERE Z.NA_KIEDY >= ? AND "
        "COALESCE(Z.STAN, '') NOT IN ('D', 'W') AND Z.WPORTALU > 0 AND Z.UTWORZYL < 0 ORDER BY Z.KLUCZ"));
    for (const Zlecenie& z : doUsuniecia) {
        const QJsonObject zadanie{{QString::number(z.klucz),
                                   QJsonObject{{QStringLiteral("rezerwacja"), QString::number(z.wportalu)},
                                               {QStringLiteral("poczatek"), Iso(z.naKiedy)}}}};
        QJsonObject wynik;
        bool ok = false;
        Wymiana(p, [&] { ok = klient.UsuniecieRezerwacji(zadanie, wynik); });
        if (!ok)
            throw EKvnError(klient.OstatniBlad());
        const QJsonObject pozycja = PierwszaPozycja(wynik);
        if (Tekst(pozycja, "poprawnosc") != u"T")
            throw EKvnError(Tekst(pozycja, "opis_bledu"));
        WTransakcji(nullptr, [&] {
            Wykonaj(QStringLiteral("UPDATE Zlecenia SET WPORTALU = NULL WHERE KLUCZ = ?"), {z.klucz});
        });
    }
}
