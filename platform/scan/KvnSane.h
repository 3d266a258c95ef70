#pragma once

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;

// The scanners of the workstation through SANE, loaded by name at run time so that a workstation
// without it still runs the program. One page is read per Skanuj without blocking the window:
// in SANE's non-blocking mode the reads follow a socket notifier on the backend's descriptor;
// where the backend does not offer it, short reads are queued between the window's events.
// Nothing runs in another thread.
class KvnSane : public QObject {
    Q_OBJECT

public:
    // The library the next instances load; tests name one that does not exist.
    static inline QString NazwaBiblioteki = QStringLiteral("libsane.so.1");

    // Loads the library and starts SANE; "Błąd ładowania biblioteki obsługi skanowania" when
    // either fails.
    explicit KvnSane(QObject* parent = nullptr);
    // Cancels a page under way, closes the device and unloads the library.
    ~KvnSane() override;

    // The scanners found, in SANE's order: their product names.
    const QStringList& Urzadzenia() const { return m_nazwy; }

    // Starts a page of the scanner of that index; the result arrives through PoStronie or
    // PoBledzie, then PoZakonczeniu.
    void Skanuj(int urzadzenie);
    // The page under way is given up; PoZakonczeniu follows.
    void Przerwij();
    bool Pracuje() const { return m_pracuje; }

    std::function<void(const QImage& strona)> PoStronie;
    std::function<void(const QString& blad)> PoBledzie;
    std::function<void()> PoZakonczeniu;

private:
    struct Api;

    void Czytaj();
    void KolejnyOdczyt();
    void Koniec(const QString& blad);
    QImage Obraz() const;
    void ZamknijUrzadzenie();

    QLibrary m_biblioteka;
    std::unique_ptr<Api> m_api;
    bool m_zainicjowana = false;
    QStringList m_nazwy;
    QStringList m_identyfikatory;
    void* m_uchwyt = nullptr;
    int m_otwarte = -1;
    bool m_pracuje = false;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_dane;
    // The frame parameters SANE gave at the start of the page.
    int m_format = 0;
    int m_bajtyLinii = 0;
    int m_piksele = 0;
    int m_linie = 0;
    int m_glebia = 0;
};
