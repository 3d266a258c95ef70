#pragma once

#include "testsupport/net/HttpsTestBed.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>
#include <mutex>

// The remote patient portal on 127.0.0.1 over HTTPS, as its REST protocol carries it: a GET of
// /datasnap/rest/TServerMethods/<method>/<argument>/ whose argument is the base64 text of a JSON
// request, answered with {"result":["<base64 of the JSON reply>"]}, and the direct post
// .../FirmaVorn with a base64 body and answer. The firm logs in with the login and password set
// here and gets session "S1", key "K1"; requests of another session are refused. Bookings get
// keys from 7001 on unless the order is refused; removed bookings are kept for the test.
class FakePortal {
public:
    using Metoda = std::function<QJsonObject(const QJsonObject& zadanie)>;

    FakePortal();
    // The server is stopped first: a request still being answered (a stall) reads the members.
    ~FakePortal() { m_bed.Server().Stop(); }
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    void Start() { m_bed.Start(); }
    int Port() const;
    // The settings file's lines that lead a program to this portal, with the installation's key
    // file (the portal password is stored sealed with it).
    QString Ustawienia(const QString& plikKlucza) const {
        return QStringLiteral("[PORTAL]\r\nSerwer=127.0.0.1\r\nPort=%1\r\nPlikCA=%2\r\n[INSTALACJA]"
                              "\r\nPlikKlucza=%3\r\n")
            .arg(Port())
            .arg(m_bed.CaFile(), plikKlucza);
    }

    // A request as the portal decoded it: the method, the JSON text as sent, and the object.
    struct Zadanie {
        QString Metoda;
        QByteArray Tekst;
        QJsonObject Obiekt;
        QByteArray Pragma;
    };
    QList<Zadanie> Zadania() const;
    QList<Zadanie> Zadania(const QString& metoda) const;
    int Ile(const QString& metoda) const { return static_cast<int>(Zadania(metoda).size()); }

    // The answer of a method, instead of the portal's own.
    void Odpowiedz(const QString& metoda, Metoda odpowiedz);
    // An HTTP error status for every call of a method.
    void Blad(const QString& metoda, int status);
    void UstawLogowanie(const QString& login, const QString& haslo);
    void UstawWygasanie(const QString& sekundy);
    // The portal refuses to book (or to remove the booking of) this order.
    void OdmowZlecenia(int zlecenie);
    // The firm number FirmaVorn gives, and the raw answer instead of it when set.
    void UstawFirmaVorn(int numer, const QByteArray& surowa = {});

    // Answers of methods the fake has no rule for: accepted with these pairs.
    void Domyslnie(const QJsonObject& pary) {
        std::lock_guard lock(m_mutex);
        m_domyslnie = pary;
        m_maDomyslnie = true;
    }
    // The method's result text as given, instead of base64 of a JSON reply.
    void Surowa(const QString& metoda, const QByteArray& wynik) {
        std::lock_guard lock(m_mutex);
        m_surowe.insert(metoda, wynik);
    }
    // Every answer waits this long first (a portal that stalls).
    void Zwloka(int milliseconds) {
        std::lock_guard lock(m_mutex);
        m_zwloka = milliseconds;
    }
    // The next request that carries a protocol session is answered as an expired one.
    void WygasSesjeProtokolu() {
        std::lock_guard lock(m_mutex);
        m_wygasSesje = true;
    }
    // The parcel post's answer: the key it gives (0: none), or an error status.
    void UstawPrzesylke(int klucz, int status = 200) {
        std::lock_guard lock(m_mutex);
        m_kluczPrzesylki = klucz;
        m_statusPrzesylki = status;
    }
    // The raw target of every request, as it arrived.
    QList<QByteArray> Adresy() const {
        std::lock_guard lock(m_mutex);
        return m_adresy;
    }

    // The queue of actions PobierzDzialania hands out: identifier → {"dzialanie", "info"}. A
    // report (WykonaneDzialania) takes the reported identifiers off it and keeps their replies.
    void Kolejka(const QJsonObject& dzialania) {
        std::lock_guard lock(m_mutex);
        m_kolejka = dzialania;
        m_maKolejke = true;
    }
    QJsonObject KolejkaTeraz() const {
        std::lock_guard lock(m_mutex);
        return m_kolejka;
    }
    // Every reported action as identifier and reply, in the order the reports came.
    QList<QPair<QString, QJsonObject>> Raporty() const {
        std::lock_guard lock(m_mutex);
        return m_raporty;
    }
    // The next reports are refused (the portal could not take them).
    void OdrzucRaporty(int ile) {
        std::lock_guard lock(m_mutex);
        m_odrzucRaporty = ile;
    }

    // Bookings the portal holds: order key → booking key.
    QMap<int, int> Rezerwacje() const;
    QList<int> UsunieteRezerwacje() const;

    static QJsonObject Poprawna(const QJsonObject& pary = {});
    static QJsonObject Bledna(const QString& opis);

private:
    QJsonObject Obsluz(const QString& metoda, const QJsonObject& zadanie);

    HttpsTestBed m_bed;
    mutable std::mutex m_mutex;
    QList<Zadanie> m_zadania;
    QMap<QString, Metoda> m_odpowiedzi;
    QMap<QString, int> m_bledy;
    QString m_login = QStringLiteral("firma");
    QString m_haslo = QStringLiteral("haslo-firmy");
    QString m_wygasa = QStringLiteral("600");
    bool m_zalogowana = false;
    QSet<int> m_odmowy;
    QMap<int, int> m_rezerwacje;
    QList<int> m_usuniete;
    int m_nastepna = 7001;
    int m_firmaVorn = 0;
    QByteArray m_firmaVornSurowa;
    QJsonObject m_domyslnie;
    QMap<QString, QByteArray> m_surowe;
    bool m_maDomyslnie = false;
    int m_zwloka = 0;
    bool m_wygasSesje = false;
    int m_kluczPrzesylki = 0;
    int m_statusPrzesylki = 200;
    QList<QByteArray> m_adresy;
    QJsonObject m_kolejka;
    bool m_maKolejke = false;
    QList<QPair<QString, QJsonObject>> m_raporty;
    int m_odrzucRaporty = 0;
    void Czekaj();
};
