#include "portal/dTeleSerwer.h"

#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "portal/dmTeleClient.h"

#include <memory>

namespace {

const QString kZmienne = QStringLiteral("Telemedycyna");

QString Iso(const QDateTime& moment) {
    return DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), moment);
}

// The value of the first pair of a booking list.
QJsonObject PierwszaPozycja(const QJsonObject& wykaz) {
    return wykaz.isEmpty() ? QJsonObject() : wykaz.begin().value().toObject();
}

} // namespace

TdmTeleSerwer::TdmTeleSerwer() {
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        m_login = program->Variables.ReadAsString(kZmienne, QStringLiteral("Login")).trimmed();
        m_haslo =
            KvnSekrety::OdczytajZapisane(program->Variables.ReadAsString(kZmienne, QStringLiteral("Haslo")));
    }
}

TdmTeleSerwer::~TdmTeleSerwer() {
    *m_zyje = false;
}

void TdmTeleSerwer::Zaloguj(TdmTeleClient& client) {
    if (!client.Zalogowany() && !client.LogowanieFirmy(m_login, m_haslo))
        throw EKvnError(client.OstatniBlad());
}

template <typename Call> bool TdmTeleSerwer::FirmowePolaczenie(Call&& call) {
    if (!JestLogowanie())
        return false;
    std::unique_ptr<TdmTeleClient> wlasny;
    TdmTeleClient* client = m_dmTeleClient;
    if (!client) {
        wlasny = std::make_unique<TdmTeleClient>();
        client = wlasny.get();
    }
    Zaloguj(*client);
    if (!call(*client))
        throw EKvnError(client->OstatniBlad());
    return true;
}

template <typename Call> bool TdmTeleSerwer::PlatnoscPacjenta(Call&& call) {
    if (!JestLogowanie())
        throw EKvnError(QStringLiteral("Brak danych logowania portalu"));
    // Never the client of a run: a payment does not share its login.
    TdmTeleClient client;
    Zaloguj(client);
    if (!call(client))
        throw EKvnError(client.OstatniBlad());
    return true;
}

bool TdmTeleSerwer::DopisanieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.DopisanieRezerwacji(AData, AWynik); });
}

bool TdmTeleSerwer::UsuniecieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.UsuniecieRezerwacji(AData, AWynik); });
}

bool TdmTeleSerwer::RejestracjaDyzurow(const QJsonObject& AData, QJsonObject& AWynik) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.RejestracjaDyzurow(AData, AWynik); });
}

bool TdmTeleSerwer::AktualizacjaDyzurow(const QJsonObject& AData) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.AktualizacjaDyzurow(AData); });
}

bool TdmTeleSerwer::UsuniecieDyzurow(const QJsonObject& AData) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.UsuniecieDyzurow(AData); });
}

bool TdmTeleSerwer::PamietajNieobecnosc(const QJsonObject& AData, int& AKluczNieobecnosci) {
    return FirmowePolaczenie(
        [&](TdmTeleClient& c) { return c.PamietajNieobecnosc(AData, AKluczNieobecnosci); });
}

bool TdmTeleSerwer::UsunNieobecnosc(const QJsonObject& AData) {
    return FirmowePolaczenie([&](TdmTeleClient& c) { return c.UsunNieobecnosc(AData); });
}

int TdmTeleSerwer::NowaRezerwacja(int AZlecenie, int APacjent, int AWPortalu, const QDateTime& APoczatek) {
    const QJsonObject zadanie{
        {QString::number(AZlecenie), QJsonObject{{QStringLiteral("kluczdyzuru"), QString::number(AWPortalu)},
                                                 {QStringLiteral("ident"), QString::number(APacjent)},
                                                 {QStringLiteral("poczatek"), Iso(APoczatek)}}}};
    QJsonObject wynik;
    if (!DopisanieRezerwacji(zadanie, wynik))
        return 0;
    const QJsonObject pozycja = PierwszaPozycja(wynik);
    if (pozycja.value(QStringLiteral("poprawnosc")).toString() != u"T")
        return 0;
    bool ok = false;
    const int klucz = pozycja.value(QStringLiteral("rezerwacja")).toString().trimmed().toInt(&ok);
    return ok ? klucz : 0;
}

bool TdmTeleSerwer::UsunRezerwacje(int AZlecenie, int AWPortalu, const QDateTime& APoczatek) {
    const QJsonObject zadanie{
        {QString::number(AZlecenie), QJsonObject{{QStringLiteral("rezerwacja"), QString::number(AWPortalu)},
                                                 {QStringLiteral("poczatek"), Iso(APoczatek)}}}};
    QJsonObject wynik;
    if (!UsuniecieRezerwacji(zadanie, wynik))
        return false;
    return PierwszaPozycja(wynik).value(QStringLiteral("poprawnosc")).toString() == u"T";
}

bool TdmTeleSerwer::CennikiPacjentaDlaFirmy(int APacjent, int AFilia, QJsonArray& AOdpowiedz) {
    return PlatnoscPacjenta(
        [&](TdmTeleClient& c) { return c.CennikiPacjentaDlaFirmy(APacjent, AFilia, AOdpowiedz); });
}

bool TdmTeleSerwer::RabatPacjentaDlaFirmy(int APacjent, QJsonObject& AData, double& ARabat) {
    return PlatnoscPacjenta(
        [&](TdmTeleClient& c) { return c.RabatPacjentaDlaFirmy(APacjent, AData, ARabat); });
}

bool TdmTeleSerwer::ZlecenieZaplatyPacjentaDlaFirmy(int APacjent, QJsonObject& AData,
                                                    QJsonObject& AOdpowiedz) {
    return PlatnoscPacjenta(
        [&](TdmTeleClient& c) { return c.ZlecenieZaplatyPacjentaDlaFirmy(APacjent, AData, AOdpowiedz); });
}

bool TdmTeleSerwer::AnulowanieZaplatyPacjentaDlaFirmy(int APacjent, int AKlucz) {
    return PlatnoscPacjenta(
        [&](TdmTeleClient& c) { return c.AnulowanieZaplatyPacjentaDlaFirmy(APacjent, AKlucz); });
}
