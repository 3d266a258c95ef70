#pragma once

#include "orders/booking/DerIvuv.h"
#include "orders/data/ZnanyLekarzRezerwacje.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TKvnClientDataSet;

// The platform's objects as its integration interface writes them in JSON. Reading is strict: a
// missing member or one of another kind raises EKvnError, so an unexpected answer stops the
// operation that reads it instead of passing on empty values.
class TznlService {
public:
    QString id;
    QString name;
    QJsonObject ServiceToJson() const;
    void ServiceFromJSon(const QJsonObject& json);
};

class TznlFacilite {
public:
    QString id;
    QString name;
    QString href;
    QString method;
    QString d_href;
    QString d_method;
    QJsonObject FaciliteToJson(bool doctors = false) const;
    void FaciliteFromJSon(const QJsonObject& json, bool doctors = false);
};

class TznlDoctor {
public:
    QString id;
    QString name;
    QString surname;
    QString href;
    QString method;
    QJsonObject DoctorToJson() const;
    void DoctorFromJSon(const QJsonObject& json);
};

class TznlAddress {
public:
    QString id;
    QString name;
    QString post_code;
    QString street;
    QString href;
    QString method;
    QString d_href;
    QString d_method;
    QString f_href;
    QString f_method;
    QJsonObject AddressToJson() const;
    void AddressFromJSon(const QJsonObject& json);
};

class TznlPatient {
public:
    QString name;
    QString surname;
    QString email;
    QString phone;
    QDate birth_date;
    QString nin;
    QString gender;
    QJsonObject PatientToJson() const;
    void PatientFromJSon(const QJsonObject& json);
};

class TznlSlot {
public:
    QDateTime start;
    QDateTime koniec;
    QString service;
    int duration = 0;
    QJsonObject SlotToJson() const;
    void SlotFromJSon(const QJsonObject& json);
};

class TznlBook {
public:
    QString id;
    QString status;
    QString booked_by;
    QString canceled_by;
    QDateTime booked_at;
    QDateTime canceled_at;
    TznlPatient patient;
    QJsonObject BookToJson() const;
    void BookFromJSon(const QJsonObject& json);
};

// A list is an object with one array member; the caller names it, the platform's answers use
// "_items".
template <typename Item> class TznlArrayOf {
public:
    QList<Item> items;
    Item& Add() { return items.emplace_back(); }
};

class TznlArrayOfServices : public TznlArrayOf<TznlService> {
public:
    TznlService& AddService() { return Add(); }
    QStringList Dictionary() const;
    QJsonObject ServicesToJson(const QString& member) const;
    void ServicesFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

class TznlArrayOfFacilities : public TznlArrayOf<TznlFacilite> {
public:
    TznlFacilite& AddFacilite() { return Add(); }
    QJsonObject FacilitiesToJson(const QString& member) const;
    void FacilitiesFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

class TznlArrayOfDoctors : public TznlArrayOf<TznlDoctor> {
public:
    TznlDoctor& AddDoctor() { return Add(); }
    QStringList Dictionary() const;
    QJsonObject DoctorsToJson(const QString& member) const;
    void DoctorsFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

class TznlArrayOfAddresses : public TznlArrayOf<TznlAddress> {
public:
    TznlAddress& AddAddress() { return Add(); }
    QStringList Dictionary() const;
    QJsonObject AddressesToJson(const QString& member) const;
    void AddressesFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

class TznlArrayOfSlots : public TznlArrayOf<TznlSlot> {
public:
    TznlSlot& AddSlot() { return Add(); }
    QJsonObject SlotsToJson(const QString& member) const;
    void SlotsFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

class TznlArrayOfBooks : public TznlArrayOf<TznlBook> {
public:
    TznlBook& AddBook() { return Add(); }
    QJsonObject BooksToJson(const QString& member) const;
    void BooksFromJSon(const QJsonObject& json, const QString& member = QStringLiteral("_items"));
};

// The client of the online doctor-booking platform: OAuth 2 client credentials and the
// integration interface (version 3) with JSON bodies. The client id, secret (sealed in the system
// variables) and facility come from section "ZnanyLekarz" of the system variables; the base
// address and the placeholder e-mail of a booking from section [ZNANYLEKARZ] of the settings file
// (Adres, Email). Neither the secret nor the token is ever written to a log or a file.
class TdmZnanyLekarz : public QObject, public IZnanyLekarzRezerwacje {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TdmZnanyLekarz(QObject* owner = nullptr);
    ~TdmZnanyLekarz() override;

    TobjDerIvuv& objDerIvuv() { return *m_objDerIvuv; }

    QString DoctorId;
    QStringList Gabinety;
    QString SpecjalnosciDoktora;
    bool SaDaneZNL = false;
    bool SaDaneDoktora = false;

    const QString& Facility() const { return m_facility; }
    const QString& BaseUrl() const { return m_baseUrl; }
    QString ResponseText() const override { return m_responseText; }
    QString ResponseCode() const override { return m_responseCode; }
    const QString& Error() const { return m_error; }
    bool TokenOpen() const { return m_tokenOpen; }
    const QDateTime& TokenExpiry() const { return m_tokenExpiry; }

    bool Autoryzacja();

    bool ZN_Get(const QString& AUrl);
    bool ZN_Post(const QString& AUrl, const QString& AParams);
    bool ZN_Put(const QString& AUrl, const QString& AParams);
    bool ZN_Delete(const QString& AUrl);

    QString UrlZNL() const;
    QString UrlFacility() const;
    QString UrlDoctor() const;

    std::unique_ptr<TznlDoctor> GetDoctorObject();
    QString GetDoctorName();
    QStringList GetDoctorAddresses();
    QString GetDoctorServices(const QStringList& AAddresses);
    QString NewDoctorService(const QString& AId, const QString& AAdress);
    bool DeleteDoctorService(const QString& AId, const QString& AAdress);
    QString GetDoctorSlots(const QString& AAddress, const QDateTime& AStart, const QDateTime& AKoniec);
    bool NewDoctorSlots(const QString& AAddress, const TznlArrayOfSlots& ASlots);
    bool NewDoctorSlot(const QString& AAddress, const QString& AService, const QDateTime& AStart,
                       const QDateTime& AEnd, int ADuration);
    void CreateDoctorSlots();
    void AddDoctorSlot(const QString& AService, const QDateTime& AStart, const QDateTime& AEnd,
                       int ADuration);
    bool SendDoctorSlots(const QString& AAddress);
    void FreeDoctorSlots();
    QString GetDoctorbookings(const QString& AAddress, const QDateTime& AStart, const QDateTime& AKoniec);
    // The platform's booking number of a visit of the doctor on the unit at the time; 0 when none.
    // The patient's own data is not sent: the platform gets a placeholder patient.
    int NewDoctorBook(int ALekarz, int AZaklad, int AUsluga, const QDateTime& ANaKiedy,
                      const TKvnClientDataSet* APacjent);
    bool DeleteDoctorBook(int ALekarz, int AZaklad, int ABook) override;
    bool GetNotification();

    void RejestrujPowiadamianie(QObject* ASender, NotifyEvent ANotifyEvent);
    void WyrejestrujPowiadamianie(QObject* ASender);
    void Powiadom();

private:
    void Wyczysc();
    void InitLibrary();
    // The doctor's platform identifier and the platform address of the unit, from the person's
    // parameters; "Brak/błędne dane Znanego lekarza" without either.
    QString AdresLekarza(int ALekarz, int AZaklad);
    QJsonObject OdpowiedzJson() const;

    std::unique_ptr<TobjDerIvuv> m_objDerIvuv;
    QString m_baseUrl;
    QString m_email;
    QString m_clientId;
    QString m_secret;
    QString m_facility;
    QString m_version = QStringLiteral("3");
    bool m_tokenOpen = false;
    QString m_token;
    QDateTime m_tokenExpiry;
    QString m_responseText;
    QString m_responseCode;
    QString m_error;
    std::unique_ptr<TznlArrayOfSlots> m_slots;
    struct Powiadomienie {
        QObject* sender;
        NotifyEvent event;
    };
    QList<Powiadomienie> m_powiadomienia;
};
