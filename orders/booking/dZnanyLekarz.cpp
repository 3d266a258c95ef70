#include "orders/booking/dZnanyLekarz.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncFiles.h"
#include "platform/core/KvnError.h"
#include "registers/lookups/tXML.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTemporaryFile>

namespace {

const QString kZmienne = QStringLiteral("ZnanyLekarz");
const QString kUstawienia = QStringLiteral("ZNANYLEKARZ");

// The answer names patients: a file of the user's private folder (mode 0600), never of the shared
// temporary one.
QString PlikOdpowiedzi() {
    QTemporaryFile plik(QDir(KatalogPrzegladarki()).filePath(QStringLiteral("znl_XXXXXX.txt")));
    plik.setAutoRemove(false);
    if (!plik.open())
        throw EKvnError(QStringLiteral("Nie można utworzyć pliku odpowiedzi : ") + plik.errorString());
    return plik.fileName();
}

[[noreturn]] void ZlaOdpowiedz(const QString& member) {
    throw EKvnError(QStringLiteral("Niepoprawna odpowiedź Znanego Lekarza: pole \"%1\"").arg(member));
}

// A text member; a member of another kind, or a required one that is missing, raises.
QString Wartosc(const QJsonObject& json, const QString& member, bool required, bool number) {
    const QJsonValue value = json.value(member);
    if (value.isUndefined()) {
        if (required)
            ZlaOdpowiedz(member);
        return {};
    }
    if (value.isNull())
        return {};
    if (value.isString())
        return value.toString();
    if (number && value.isDouble())
        return QString::number(value.toInteger());
    ZlaOdpowiedz(member);
}

QString Tekst(const QJsonObject& json, const QString& member, bool required = false) {
    return Wartosc(json, member, required, false);
}

// Identifiers and counts come as texts or as numbers; both are read as their digits.
QString Ident(const QJsonObject& json, const QString& member, bool required = false) {
    return Wartosc(json, member, required, true);
}

QJsonObject Obiekt(const QJsonObject& json, const QString& member, bool required = false) {
    const QJsonValue value = json.value(member);
    if (value.isUndefined() || value.isNull()) {
        if (required)
            ZlaOdpowiedz(member);
        return {};
    }
    if (!value.isObject())
        ZlaOdpowiedz(member);
    return value.toObject();
}

QJsonArray Tablica(const QJsonObject& json, const QString& member) {
    const QJsonValue value = json.value(member);
    if (!value.isArray())
        ZlaOdpowiedz(member);
    return value.toArray();
}

QJsonObject Element(const QJsonValue& value, const QString& member) {
    if (!value.isObject())
        ZlaOdpowiedz(member);
    return value.toObject();
}

QJsonObject Link(const QString& href, const QString& method) {
    return {{QStringLiteral("href"), href}, {QStringLiteral("method"), method}};
}

void CzytajLink(const QJsonObject& links, const QString& name, QString& href, QString& method) {
    const QJsonObject link = Obiekt(links, name);
    href = Tekst(link, QStringLiteral("href"));
    method = Tekst(link, QStringLiteral("method"));
}

QString DoISO(const QDateTime& time) {
    return DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), time);
}

QString DoISOwAdresie(const QDateTime& time) {
    return DateTimeToISO(QStringLiteral("%2B"), QStringLiteral("%3A"), time);
}

QDateTime ZISO(const QString& text) {
    return ISOToDateTime(text, QDateTime());
}

template <typename List, typename Read>
void CzytajListe(List& list, const QJsonObject& json, const QString& member, Read read) {
    list.items.clear();
    for (const QJsonValue& value : Tablica(json, member))
        read(list.Add(), Element(value, member));
}

template <typename List, typename Write>
QJsonObject PiszListe(const List& list, const QString& member, Write write) {
    QJsonArray array;
    for (const auto& item : list.items)
        array.append(write(item));
    return {{member, array}};
}

int LiczbaZTekstu(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// --- JSON model --------------------------------------------------------------------------------

QJsonObject TznlService::ServiceToJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

void TznlService::ServiceFromJSon(const QJsonObject& json) {
    id = Ident(json, QStringLiteral("id"), true);
    name = Tekst(json, QStringLiteral("name"), true);
}

QJsonObject TznlFacilite::FaciliteToJson(bool doctors) const {
    QJsonObject links{{QStringLiteral("self"), Link(href, method)}};
    if (doctors)
        links.insert(QStringLiteral("doctors"), Link(d_href, d_method));
    return {{QStringLiteral("_links"), links}, {QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

void TznlFacilite::FaciliteFromJSon(const QJsonObject& json, bool doctors) {
    id = Ident(json, QStringLiteral("id"), true);
    name = Tekst(json, QStringLiteral("name"), true);
    const QJsonObject links = Obiekt(json, QStringLiteral("_links"));
    CzytajLink(links, QStringLiteral("self"), href, method);
    if (doctors)
        CzytajLink(links, QStringLiteral("doctors"), d_href, d_method);
}

QJsonObject TznlDoctor::DoctorToJson() const {
    return {{QStringLiteral("_links"), QJsonObject{{QStringLiteral("self"), Link(href, method)}}},
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("surname"), surname}};
}

void TznlDoctor::DoctorFromJSon(const QJsonObject& json) {
    id = Ident(json, QStringLiteral("id"), true);
    name = Tekst(json, QStringLiteral("name"), true);
    surname = Tekst(json, QStringLiteral("surname"), true);
    CzytajLink(Obiekt(json, QStringLiteral("_links")), QStringLiteral("self"), href, method);
}

QJsonObject TznlAddress::AddressToJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("post_code"), post_code},
            {QStringLiteral("street"), street},
            {QStringLiteral("_links"), QJsonObject{{QStringLiteral("self"), Link(href, method)},
                                                   {QStringLiteral("doctor"), Link(d_href, d_method)},
                                                   {QStringLiteral("facility"), Link(f_href, f_method)}}}};
}

void TznlAddress::AddressFromJSon(const QJsonObject& json) {
    id = Ident(json, QStringLiteral("id"), true);
    name = Tekst(json, QStringLiteral("name"), true);
}

QJsonObject TznlPatient::PatientToJson() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("surname"), surname},
            {QStringLiteral("email"), email},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("birth_date"),
             birth_date.isValid() ? birth_date.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
            {QStringLiteral("nin"), nin},
            {QStringLiteral("gender"), gender}};
}

void TznlPatient::PatientFromJSon(const QJsonObject& json) {
    name = Tekst(json, QStringLiteral("name"));
    surname = Tekst(json, QStringLiteral("surname"));
    email = Tekst(json, QStringLiteral("email"));
    phone = Tekst(json, QStringLiteral("phone"));
    birth_date = TextToDate(Tekst(json, QStringLiteral("birth_date")), 0);
    nin = Tekst(json, QStringLiteral("nin"));
    gender = Tekst(json, QStringLiteral("gender"));
}

QJsonObject TznlSlot::SlotToJson() const {
    return {{QStringLiteral("start"), DoISO(start)},
            {QStringLiteral("end"), DoISO(koniec)},
            {QStringLiteral("address_services"),
             QJsonArray{QJsonObject{{QStringLiteral("address_service_id"), service},
                                    {QStringLiteral("duration"), QString::number(duration)}}}}};
}

void TznlSlot::SlotFromJSon(const QJsonObject& json) {
    start = ZISO(Tekst(json, QStringLiteral("start"), true));
    koniec = ZISO(Tekst(json, QStringLiteral("end"), true));
    service.clear();
    duration = 0;
    if (json.contains(QStringLiteral("doctor_services"))) {
        const QJsonArray services = Tablica(json, QStringLiteral("doctor_services"));
        if (!services.isEmpty()) {
            const QJsonObject first = Element(services.first(), QStringLiteral("doctor_services"));
            service = Ident(first, QStringLiteral("doctor_service_id"));
            duration = LiczbaZTekstu(Ident(first, QStringLiteral("duration")));
        }
    }
}

QJsonObject TznlBook::BookToJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("status"), status},
            {QStringLiteral("booked_by"), booked_by},
            {QStringLiteral("canceled_by"), canceled_by},
            {QStringLiteral("booked_at"), booked_at.isValid() ? DoISO(booked_at) : QString()},
            {QStringLiteral("canceled_at"), canceled_at.isValid() ? DoISO(canceled_at) : QString()},
            {QStringLiteral("patient"), patient.PatientToJson()}};
}

void TznlBook::BookFromJSon(const QJsonObject& json) {
    id = Ident(json, QStringLiteral("id"), true);
    status = Tekst(json, QStringLiteral("status"));
    booked_by = Tekst(json, QStringLiteral("booked_by"));
    canceled_by = Tekst(json, QStringLiteral("canceled_by"));
    booked_at = ZISO(Tekst(json, QStringLiteral("booked_at")));
    canceled_at = ZISO(Tekst(json, QStringLiteral("canceled_at")));
    patient = TznlPatient();
    patient.PatientFromJSon(Obiekt(json, QStringLiteral("patient")));
}

QStringList TznlArrayOfServices::Dictionary() const {
    QStringList lines;
    for (const TznlService& item : items)
        lines << item.id + u'=' + item.name;
    return lines;
}

QJsonObject TznlArrayOfServices::ServicesToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlService& item) { return item.ServiceToJson(); });
}

void TznlArrayOfServices::ServicesFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member,
                [](TznlService& item, const QJsonObject& o) { item.ServiceFromJSon(o); });
}

QJsonObject TznlArrayOfFacilities::FacilitiesToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlFacilite& item) { return item.FaciliteToJson(); });
}

void TznlArrayOfFacilities::FacilitiesFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member,
                [](TznlFacilite& item, const QJsonObject& o) { item.FaciliteFromJSon(o); });
}

QStringList TznlArrayOfDoctors::Dictionary() const {
    QStringList lines;
    for (const TznlDoctor& item : items)
        lines << item.id + u'=' + item.surname + u' ' + item.name;
    return lines;
}

QJsonObject TznlArrayOfDoctors::DoctorsToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlDoctor& item) { return item.DoctorToJson(); });
}

void TznlArrayOfDoctors::DoctorsFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member, [](TznlDoctor& item, const QJsonObject& o) { item.DoctorFromJSon(o); });
}

QStringList TznlArrayOfAddresses::Dictionary() const {
    QStringList lines;
    for (const TznlAddress& item : items)
        lines << item.id + u'=' + item.name;
    return lines;
}

QJsonObject TznlArrayOfAddresses::AddressesToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlAddress& item) { return item.AddressToJson(); });
}

void TznlArrayOfAddresses::AddressesFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member,
                [](TznlAddress& item, const QJsonObject& o) { item.AddressFromJSon(o); });
}

QJsonObject TznlArrayOfSlots::SlotsToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlSlot& item) { return item.SlotToJson(); });
}

void TznlArrayOfSlots::SlotsFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member, [](TznlSlot& item, const QJsonObject& o) { item.SlotFromJSon(o); });
}

QJsonObject TznlArrayOfBooks::BooksToJson(const QString& member) const {
    return PiszListe(*this, member, [](const TznlBook& item) { return item.BookToJson(); });
}

void TznlArrayOfBooks::BooksFromJSon(const QJsonObject& json, const QString& member) {
    CzytajListe(*this, json, member, [](TznlBook& item, const QJsonObject& o) { item.BookFromJSon(o); });
}

// --- The module --------------------------------------------------------------------------------

TdmZnanyLekarz::TdmZnanyLekarz(QObject* owner)
    : QObject(owner), m_objDerIvuv(std::make_unique<TobjDerIvuv>()) {
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        m_clientId = program->Variables.ReadAsString(kZmienne, QStringLiteral("ZN_ClientId")).trimmed();
        const QString sekret =
            program->Variables.ReadAsString(kZmienne, QStringLiteral("ZN_Secret")).trimmed();
        m_secret = KvnSekrety::Zabezpieczone(sekret) ? KvnSekrety::Odczytaj(sekret) : sekret;
        m_facility = program->Variables.ReadAsString(kZmienne, QStringLiteral("ZN_Facility")).trimmed();
        m_baseUrl = program->IniFile.ReadAsString(kUstawienia, QStringLiteral("Adres")).trimmed();
        if (!m_baseUrl.isEmpty() && !m_baseUrl.endsWith(u'/'))
            m_baseUrl += u'/';
        m_email = program->IniFile.ReadAsString(kUstawienia, QStringLiteral("Email"),
                                                QStringLiteral("pacjent@example.invalid"));
    }
}

TdmZnanyLekarz::~TdmZnanyLekarz() = default;

void TdmZnanyLekarz::Wyczysc() {
    m_responseText.clear();
    m_responseCode.clear();
    m_error.clear();
}

void TdmZnanyLekarz::InitLibrary() {
    if (!m_objDerIvuv->Initialised())
        m_objDerIvuv->KvnHttp_Init();
    if (m_baseUrl.isEmpty())
        throw EKvnError(
            QStringLiteral("Brak adresu Znanego Lekarza (Adres w sekcji [ZNANYLEKARZ] pliku ustawień)"));
}

bool TdmZnanyLekarz::Autoryzacja() {
    if (m_clientId.isEmpty() || m_secret.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych identyfikacyjnych w Znanym Lekarzu"));
    QJsonObject zapytanie;
    try {
        InitLibrary();
        if (m_tokenOpen && QDateTime::currentDateTime().addSecs(30) < m_tokenExpiry)
            return true;
        m_tokenOpen = false;
        zapytanie = {{QStringLiteral("username"), m_clientId},
                     {QStringLiteral("password"), m_secret},
                     {QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                     {QStringLiteral("scope"), QStringLiteral("integration")},
                     {QStringLiteral("url"), m_baseUrl + QStringLiteral("oauth/v2/token")}};
        m_error.clear();
        QString odpowiedz;
        m_objDerIvuv->KvnHttp_BasicAuthentication(
            QString::fromUtf8(QJsonDocument(zapytanie).toJson(QJsonDocument::Compact)), odpowiedz);
        const QJsonObject json = QJsonDocument::fromJson(odpowiedz.toUtf8()).object();
        const QJsonValue token = json.value(QStringLiteral("access_token"));
        const QJsonValue wygasa = json.value(QStringLiteral("expires_in"));
        if (!token.isString() || token.toString().isEmpty())
            ZlaOdpowiedz(QStringLiteral("access_token"));
        if (!wygasa.isDouble())
            ZlaOdpowiedz(QStringLiteral("expires_in"));
        m_token = token.toString();
        m_tokenExpiry = QDateTime::currentDateTime().addSecs(wygasa.toInteger());
        m_objDerIvuv->KvnHttp_SetToken(m_token);
        m_tokenOpen = true;
        return true;
    } catch (const EKvnError& e) {
        m_error = e.Message();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    zapytanie.remove(QStringLiteral("password"));
    if (TKvnProgram* program = TKvnProgram::Current()) {
        program->LogAppend({QStringLiteral("Błąd autoryzacji w Znanym Lekarzu"),
                            QStringLiteral("Error : ") + m_error,
                            QStringLiteral("Dane : ") +
                                QString::fromUtf8(QJsonDocument(zapytanie).toJson(QJsonDocument::Compact))});
        program->LogWrite();
    }
    return false;
}

bool TdmZnanyLekarz::ZN_Get(const QString& AUrl) {
    Wyczysc();
    const QString url = m_baseUrl + AUrl;
    QString plik;
    int status = 0;
    bool ok = false;
    try {
        plik = PlikOdpowiedzi();
        InitLibrary();
        m_objDerIvuv->KvnHttp_GetToFile(url, plik, status);
        m_responseText = LoadTextFromFile(plik);
        ok = true;
    } catch (const std::exception& e) {
        const QString text = dynamic_cast<const EKvnError*>(&e) ? static_cast<const EKvnError&>(e).Message()
                                                                : QString::fromLocal8Bit(e.what());
        m_error = QStringLiteral("ZN_Get(") + url + QStringLiteral("): ") + text;
    }
    QFile::remove(plik);
    m_responseCode = status ? QString::number(status) : QString();
    return ok;
}

namespace {

QString TekstBledu(const std::exception& e) {
    if (const auto* blad = dynamic_cast<const EKvnError*>(&e))
        return blad->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

bool TdmZnanyLekarz::ZN_Post(const QString& AUrl, const QString& AParams) {
    Wyczysc();
    const QString url = m_baseUrl + AUrl;
    int status = 0;
    bool ok = false;
    try {
        InitLibrary();
        m_objDerIvuv->KvnHttp_Post(url, AParams, m_responseText, status);
        ok = true;
    } catch (const std::exception& e) {
        m_error = QStringLiteral("ZN_post(") + url + QStringLiteral("): ") + TekstBledu(e);
        if (m_responseText.isEmpty())
            m_responseText = m_error;
    }
    m_responseCode = status ? QString::number(status) : QString();
    return ok;
}

bool TdmZnanyLekarz::ZN_Put(const QString& AUrl, const QString& AParams) {
    Wyczysc();
    const QString url = m_baseUrl + AUrl;
    int status = 0;
    bool ok = false;
    try {
        InitLibrary();
        m_objDerIvuv->KvnHttp_Put(url, AParams, m_responseText, status);
        ok = true;
    } catch (const std::exception& e) {
        m_error = QStringLiteral("ZN_Put(") + url + QStringLiteral("): ") + TekstBledu(e);
    }
    m_responseCode = status ? QString::number(status) : QString();
    return ok;
}

bool TdmZnanyLekarz::ZN_Delete(const QString& AUrl) {
    Wyczysc();
    const QString url = m_baseUrl + AUrl;
    int status = 0;
    bool ok = false;
    try {
        InitLibrary();
        m_objDerIvuv->KvnHttp_Delete(url, m_responseText, status);
        ok = true;
    } catch (const std::exception& e) {
        m_error = QStringLiteral("ZN_delete(") + url + QStringLiteral("): ") + TekstBledu(e);
    }
    m_responseCode = status ? QString::number(status) : QString();
    return ok;
}

QString TdmZnanyLekarz::UrlZNL() const {
    return QStringLiteral("api/v") + m_version + QStringLiteral("/integration/");
}

QString TdmZnanyLekarz::UrlFacility() const {
    return UrlZNL() + QStringLiteral("facilities/") + m_facility + u'/';
}

QString TdmZnanyLekarz::UrlDoctor() const {
    return UrlFacility() + QStringLiteral("doctors/") + DoctorId + u'/';
}

QJsonObject TdmZnanyLekarz::OdpowiedzJson() const {
    QJsonParseError blad{};
    const QJsonDocument document = QJsonDocument::fromJson(m_responseText.toUtf8(), &blad);
    if (blad.error != QJsonParseError::NoError || !document.isObject())
        throw EKvnError(
            QStringLiteral("Niepoprawna odpowiedź Znanego Lekarza: ") +
            (blad.error != QJsonParseError::NoError ? blad.errorString() : QStringLiteral("brak obiektu")));
    return document.object();
}

std::unique_ptr<TznlDoctor> TdmZnanyLekarz::GetDoctorObject() {
    try {
        if (!Autoryzacja() || !ZN_Get(UrlFacility() + QStringLiteral("doctors/") + DoctorId))
            return nullptr;
        auto doctor = std::make_unique<TznlDoctor>();
        doctor->DoctorFromJSon(OdpowiedzJson());
        return doctor;
    } catch (const EKvnError& e) {
        m_error = e.Message();
        return nullptr;
    }
}

QString TdmZnanyLekarz::GetDoctorName() {
    const std::unique_ptr<TznlDoctor> doctor = GetDoctorObject();
    return doctor ? doctor->surname + u' ' + doctor->name : QString();
}

QStringList TdmZnanyLekarz::GetDoctorAddresses() {
    if (!Autoryzacja() || !ZN_Get(UrlDoctor() + QStringLiteral("addresses")))
        return {};
    TznlArrayOfAddresses addresses;
    addresses.AddressesFromJSon(OdpowiedzJson());
    return addresses.Dictionary();
}

QString TdmZnanyLekarz::GetDoctorServices(const QStringList& AAddresses) {
    if (!Autoryzacja())
        return {};
    TKvnParamList wynik;
    for (const QString& line : AAddresses) {
        const QString id = line.section(u'=', 0, 0).trimmed();
        if (id.isEmpty())
            continue;
        if (!ZN_Get(UrlDoctor() + QStringLiteral("addresses/") + id + QStringLiteral("/services")))
            continue;
        TznlArrayOfServices services;
        services.ServicesFromJSon(OdpowiedzJson());
        const QStringList slownik = services.Dictionary();
        wynik.SetSection(QStringLiteral("ZNL_") + id, slownik, aplmClear);
        for (const QString& gabinet : Gabinety) {
            if (gabinet.section(u'=', 0, 0).trimmed() == id) {
                const QString sekcja = gabinet.section(u'=', 1).trimmed();
                if (!sekcja.isEmpty())
                    wynik.SetSection(sekcja, slownik, aplmClear);
                break;
            }
        }
    }
    return wynik.ParamText();
}

QString TdmZnanyLekarz::NewDoctorService(const QString& AId, const QString& AAdress) {
    if (!Autoryzacja())
        return {};
    const QJsonObject body{{QStringLiteral("service_id"), AId},
                           {QStringLiteral("price"), 1},
                           {QStringLiteral("is_price_from"), true}};
    return ZN_Post(UrlDoctor() + QStringLiteral("addresses/") + AAdress + QStringLiteral("/services"),
                   QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)))
               ? AId
               : QString();
}

bool TdmZnanyLekarz::DeleteDoctorService(const QString& AId, const QString& AAdress) {
    return ZN_Delete(UrlDoctor() + QStringLiteral("addresses/") + AAdress + QStringLiteral("/services/") +
                     AId) &&
           m_responseCode == u"204";
}

QString TdmZnanyLekarz::GetDoctorSlots(const QString& AAddress, const QDateTime& AStart,
                                       const QDateTime& AKoniec) {
    if (!Autoryzacja())
        return {};
    if (!ZN_Get(UrlDoctor() + QStringLiteral("addresses/") + AAddress + QStringLiteral("/slots?start=") +
                DoISOwAdresie(AStart) + QStringLiteral("&end=") + DoISOwAdresie(AKoniec)))
        throw EKvnError(m_error);
    return m_responseText;
}

bool TdmZnanyLekarz::NewDoctorSlots(const QString& AAddress, const TznlArrayOfSlots& ASlots) {
    if (!Autoryzacja())
        return false;
    return ZN_Put(
        UrlDoctor() + QStringLiteral("addresses/") + AAddress + QStringLiteral("/slots"),
        QString::fromUtf8(
            QJsonDocument(ASlots.SlotsToJson(QStringLiteral("slots"))).toJson(QJsonDocument::Compact)));
}

bool TdmZnanyLekarz::NewDoctorSlot(const QString& AAddress, const QString& AService, const QDateTime& AStart,
                                   const QDateTime& AEnd, int ADuration) {
    TznlArrayOfSlots lista;
    TznlSlot& slot = lista.AddSlot();
    slot.service = AService;
    slot.start = AStart;
    slot.koniec = AEnd;
    slot.duration = ADuration;
    return NewDoctorSlots(AAddress, lista);
}

void TdmZnanyLekarz::CreateDoctorSlots() {
    m_slots = std::make_unique<TznlArrayOfSlots>();
}

void TdmZnanyLekarz::AddDoctorSlot(const QString& AService, const QDateTime& AStart, const QDateTime& AEnd,
                                   int ADuration) {
    if (!m_slots)
        CreateDoctorSlots();
    TznlSlot& slot = m_slots->AddSlot();
    slot.service = AService;
    slot.start = AStart;
    slot.koniec = AEnd;
    slot.duration = ADuration;
}

bool TdmZnanyLekarz::SendDoctorSlots(const QString& AAddress) {
    return m_slots && NewDoctorSlots(AAddress, *m_slots);
}

void TdmZnanyLekarz::FreeDoctorSlots() {
    m_slots.reset();
}

QString TdmZnanyLekarz::GetDoctorbookings(const QString& AAddress, const QDateTime& AStart,
                                          const QDateTime& AKoniec) {
    if (!Autoryzacja())
        return {};
    if (!ZN_Get(UrlDoctor() + QStringLiteral("addresses/") + AAddress + QStringLiteral("/bookings?start=") +
                DoISOwAdresie(AStart) + QStringLiteral("&end=") + DoISOwAdresie(AKoniec) +
                QStringLiteral("&with=booking.patient")))
        throw EKvnError(m_error);
    return m_responseText;
}

QString TdmZnanyLekarz::AdresLekarza(int ALekarz, int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto prawa = db.QuickExecSQL(*query, {QStringLiteral("SELECT PRAWA FROM OSOBY WHERE KLUCZ = :k")},
                                       {ALekarz}, QStringLiteral("PRAWA"));
    const TKvnParamList parametry(prawa ? prawa->AsString() : QString());
    DoctorId = parametry.ReadAsString(kZmienne, QStringLiteral("ZNL_Ident")).trimmed();
    QString adres;
    const QStringList gabinety =
        parametry.ReadAsMemo(QStringLiteral("ZnanyLekarz.ZNL_Gabinety")).split(u'\n');
    for (const QString& line : gabinety) {
        const QString zaklad = line.section(u'=', 1).trimmed();
        if (!zaklad.isEmpty() && LiczbaZTekstu(zaklad) == AZaklad && AZaklad != 0) {
            adres = line.section(u'=', 0, 0).trimmed();
            break;
        }
    }
    if (DoctorId.isEmpty() || adres.isEmpty())
        throw EKvnError(QStringLiteral("Brak/błędne dane Znanego lekarza"));
    return adres;
}

int TdmZnanyLekarz::NewDoctorBook(int ALekarz, int AZaklad, int AUsluga, const QDateTime& ANaKiedy,
                                  const TKvnClientDataSet* /*APacjent: the platform gets a placeholder*/) {
    m_error.clear();
    if (m_facility.isEmpty())
        return 0;
    const QString adres = AdresLekarza(ALekarz, AZaklad);
    if (!Autoryzacja())
        throw EKvnError(QStringLiteral("Błąd autoryzacji: ") + m_error);
    const QJsonObject body{
        {QStringLiteral("address_service_id"), AUsluga},
        {QStringLiteral("is_returning"), false},
        {QStringLiteral("patient"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Pacjent")},
                                                {QStringLiteral("surname"), QStringLiteral("Przychodni")},
                                                {QStringLiteral("email"), m_email},
                                                {QStringLiteral("phone"), QStringLiteral("999999999")},
                                                {QStringLiteral("gender"), QStringLiteral("m")}}},
        {QStringLiteral("start"), DoISO(ANaKiedy)}};
    const QString dane = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    const QString url = UrlDoctor() + QStringLiteral("addresses/") + adres + QStringLiteral("/slots/") +
                        DoISO(ANaKiedy) + QStringLiteral("/book");
    if (!ZN_Post(url, dane)) {
        if (TKvnProgram* program = TKvnProgram::Current()) {
            program->LogAppend(
                {QStringLiteral("Odmowa rezerwacji w Znanym Lekarzu"), QStringLiteral("URL : ") + url,
                 QStringLiteral("ResponseCode : ") + m_responseCode,
                 QStringLiteral("ResponseText : ") + m_responseText, QStringLiteral("Dane : ") + dane});
            program->LogWrite();
        }
        if (m_responseCode == u"400")
            throw EKvnError(QStringLiteral("Prawdopodobnie termin jest zajęty"));
        throw EKvnError(m_error);
    }
    return LiczbaZTekstu(Ident(OdpowiedzJson(), QStringLiteral("id"), true));
}

bool TdmZnanyLekarz::DeleteDoctorBook(int ALekarz, int AZaklad, int ABook) {
    if (m_facility.isEmpty())
        return false;
    const QString adres = AdresLekarza(ALekarz, AZaklad);
    if (!Autoryzacja())
        return false;
    if (!ZN_Delete(UrlDoctor() + QStringLiteral("addresses/") + adres + QStringLiteral("/bookings/") +
                   QString::number(ABook))) {
        // An answer of the platform refusing the cancel is a failed cancel; only a failed exchange
        // is an error of its own.
        if (m_responseCode.isEmpty())
            throw EKvnError(QStringLiteral("Błąd Znanego Lekarza : ") + m_error);
        return false;
    }
    return m_responseCode == u"204";
}

bool TdmZnanyLekarz::GetNotification() {
    return Autoryzacja() && ZN_Get(UrlZNL() + QStringLiteral("notifications"));
}

void TdmZnanyLekarz::RejestrujPowiadamianie(QObject* ASender, NotifyEvent ANotifyEvent) {
    m_powiadomienia.append({ASender, std::move(ANotifyEvent)});
}

void TdmZnanyLekarz::WyrejestrujPowiadamianie(QObject* ASender) {
    m_powiadomienia.removeIf([ASender](const Powiadomienie& p) { return p.sender == ASender; });
}

void TdmZnanyLekarz::Powiadom() {
    const QList<Powiadomienie> kopia = m_powiadomienia;
    for (const Powiadomienie& p : kopia) {
        if (p.event)
            p.event(p.sender);
    }
}
