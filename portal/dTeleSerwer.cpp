#include "portal/dTeleSerwer.h"

#include "portal/dTeleDane.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "portal/dmTeleClient.h"
#include "ui/dialogs/KvnListDialog.h"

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

void TdmTeleSerwer::SetDmTeleClient(TdmTeleClient* client) {
    m_dmTeleClient = client;
    if (m_dane)
        m_dane->SetdmTeleClient(client);
}

TdmTeleDane& TdmTeleSerwer::dmTeleDane() {
    if (!m_dane) {
        m_dane = std::make_unique<TdmTeleDane>();
        m_dane->SetdmTeleClient(m_dmTeleClient);
    }
    return *m_dane;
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

bool TdmTeleSerwer::UtworzeniePlatnosciPacjenta(int AFilia, int APacjent,
                                                const KvnDataSet& ASpecyfikacjaFaktury) {
    const auto pole = [&ASpecyfikacjaFaktury](const char* nazwa) -> const KvnField& {
        const KvnField* f = ASpecyfikacjaFaktury.FindField(QLatin1String(nazwa));
        if (!f)
            throw EKvnError(QStringLiteral("Brak pola %1 pozycji faktury").arg(QLatin1String(nazwa)));
        return *f;
    };
    const int cennik = pole("cennik").AsInteger();
    const int pozycja = pole("pozycjacennika").AsInteger();
    const QString nazwa = pole("NazwaPozCennika").AsString().trimmed();
    const double ilosc = pole("ilosc").AsFloat();
    const double brutto = pole("brutto").AsFloat();
    const QJsonObject zadanie{{QStringLiteral("ident"), QString::number(APacjent)},
                              {QStringLiteral("id_cennik"), QString::number(cennik)},
                              {QStringLiteral("id_cena"), QString::number(pozycja)},
                              {QStringLiteral("nazwa_ceny"), nazwa},
                              {QStringLiteral("ilosc"), ilosc},
                              {QStringLiteral("winien"), brutto}};
    int klucz = 0;
    PlatnoscPacjenta([&](TdmTeleClient& c) { return c.UtworzeniePlatnosciPacjenta(AFilia, zadanie, klucz); });
    if (klucz == 0)
        throw EKvnError(QStringLiteral("Błędna odpowiedź portalu"));
    const QDateTime teraz = KvnClock::Instance().Now();
    try {
        WTransakcji(nullptr, [&] {
            auto q = TdmDataBase::GlobalRequired().NewQuery();
            q->SQL = {QStringLiteral(
                "INSERT INTO ERozliczenia (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, ID_CENNIK, ID_CENA, "
                "NAZWA_CENY, ROK, MIESIAC, TYP, DZIALANIE, INNYKLUCZ, ILOSC, WINIEN, MA) VALUES "
                "(?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 'J', 'CF_IND', 0, ?, ?, 0)")};
            q->Params = {klucz,
                         APacjent,
                         teraz,
                         QString::number(cennik),
                         QString::number(pozycja),
                         nazwa.left(60),
                         teraz.date().year(),
                         teraz.date().month(),
                         ilosc,
                         brutto};
            q->ExecSQL();
        });
    } catch (const std::exception& e) {
        // The portal holds the payment already: say under which key, so that it can be found.
        const auto* k = dynamic_cast<const EKvnError*>(&e);
        throw EKvnError(QStringLiteral("Portal przyjął płatność nr %1, lecz jej zapis się nie powiódł: %2")
                            .arg(klucz)
                            .arg(k ? k->Message() : QString::fromUtf8(e.what())));
    }
    return true;
}

QList<QPair<int, QString>> FilieFirmyDlaPortalu() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const int firma = PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    QString nazwa;
    if (db.IsRecord(*q, {QStringLiteral("SELECT Nazwa FROM Firmy WHERE Klucz = :k")}, {firma}))
        nazwa = TranslatePolish(q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false);
    q->Close();
    QList<QPair<int, QString>> filie{{0, nazwa}};
    q->SQL = {
        QStringLiteral("SELECT Klucz, Nazwa FROM FILIE_DLA_PORTALU WHERE Aktywna = 'T' ORDER BY Nazwa")};
    q->Params = {};
    q->Open();
    for (; !q->Eof(); q->Next())
        filie.append({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                      TranslatePolish(q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false)});
    q->Close();
    return filie;
}

int WybierzFilieDlaPortalu(const QString& ACaption) {
    const QList<QPair<int, QString>> filie = FilieFirmyDlaPortalu();
    if (filie.size() < 2)
        return 0;
    QStringList linie;
    for (const auto& [klucz, nazwa] : filie)
        linie << QString::number(klucz) + u'=' + nazwa;
    if (!SelectFromList(linie.join(QStringLiteral("\r\n")), QStringLiteral("0"), ACaption))
        throw EKvnAbort();
    bool ok = false;
    const int klucz = SelectedListValue.trimmed().toInt(&ok);
    return ok ? klucz : 0;
}
