#include "platform/scan/KvnSane.h"

#include "platform/core/KvnError.h"

#include <QSocketNotifier>
#include <sane/sane.h>

namespace {

const QString kBladBiblioteki = QStringLiteral("Błąd ładowania biblioteki obsługi skanowania");
// One read between two events: small enough that the window answers while a page comes in.
constexpr int kPorcja = 64 * 1024;
// The widest and longest page taken: 2400 dpi over a metre is below it, a backend's garbage is not.
constexpr int kMaksPikseli = 100000;

// A backend's frame is believed only when its parts agree: a row holds every sample of its pixels,
// the page fits the limits, and the depth is one the picture can show. Otherwise rows would be
// taken past their end (foreign bytes in a stored page) or a picture would be too large to make.
bool ZgodneParametry(const SANE_Parameters& p) {
    if (p.pixels_per_line <= 0 || p.pixels_per_line > kMaksPikseli || p.bytes_per_line <= 0 ||
        p.lines > kMaksPikseli)
        return false;
    const qint64 kanaly = p.format == SANE_FRAME_RGB ? 3 : 1;
    qint64 potrzebne = 0;
    if (p.depth == 1 && kanaly == 1)
        potrzebne = (qint64(p.pixels_per_line) + 7) / 8;
    else if (p.depth == 8 || p.depth == 16)
        potrzebne = qint64(p.pixels_per_line) * kanaly * (p.depth / 8);
    else
        return false;
    return p.bytes_per_line >= potrzebne;
}

} // namespace

struct KvnSane::Api {
    SANE_Status (*init)(SANE_Int*, SANE_Auth_Callback) = nullptr;
    void (*exit)() = nullptr;
    SANE_Status (*get_devices)(const SANE_Device***, SANE_Bool) = nullptr;
    SANE_Status (*open)(SANE_String_Const, SANE_Handle*) = nullptr;
    void (*close)(SANE_Handle) = nullptr;
    SANE_Status (*start)(SANE_Handle) = nullptr;
    SANE_Status (*get_parameters)(SANE_Handle, SANE_Parameters*) = nullptr;
    SANE_Status (*read)(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*) = nullptr;
    void (*cancel)(SANE_Handle) = nullptr;
    SANE_Status (*set_io_mode)(SANE_Handle, SANE_Bool) = nullptr;
    SANE_Status (*get_select_fd)(SANE_Handle, SANE_Int*) = nullptr;
    SANE_String_Const (*strstatus)(SANE_Status) = nullptr;

    QString Opis(SANE_Status status) const { return QString::fromLocal8Bit(strstatus(status)); }
};

namespace {

template <class F> bool Pobierz(QLibrary& biblioteka, F& funkcja, const char* nazwa) {
    funkcja = reinterpret_cast<F>(biblioteka.resolve(nazwa));
    return funkcja != nullptr;
}

} // namespace

KvnSane::KvnSane(QObject* parent) : QObject(parent), m_api(std::make_unique<Api>()) {
    m_biblioteka.setFileName(NazwaBiblioteki);
    if (!m_biblioteka.load())
        throw EKvnError(kBladBiblioteki);
    Api& a = *m_api;
    const bool pelna =
        Pobierz(m_biblioteka, a.init, "sane_init") && Pobierz(m_biblioteka, a.exit, "sane_exit") &&
        Pobierz(m_biblioteka, a.get_devices, "sane_get_devices") &&
        Pobierz(m_biblioteka, a.open, "sane_open") && Pobierz(m_biblioteka, a.close, "sane_close") &&
        Pobierz(m_biblioteka, a.start, "sane_start") &&
        Pobierz(m_biblioteka, a.get_parameters, "sane_get_parameters") &&
        Pobierz(m_biblioteka, a.read, "sane_read") && Pobierz(m_biblioteka, a.cancel, "sane_cancel") &&
        Pobierz(m_biblioteka, a.set_io_mode, "sane_set_io_mode") &&
        Pobierz(m_biblioteka, a.get_select_fd, "sane_get_select_fd") &&
        Pobierz(m_biblioteka, a.strstatus, "sane_strstatus");
    SANE_Int wersja = 0;
    if (!pelna || a.init(&wersja, nullptr) != SANE_STATUS_GOOD) {
        m_biblioteka.unload();
        throw EKvnError(kBladBiblioteki);
    }
    m_zainicjowana = true;
    const SANE_Device** lista = nullptr;
    if (a.get_devices(&lista, SANE_FALSE) == SANE_STATUS_GOOD && lista)
        for (const SANE_Device** d = lista; *d; ++d) {
            m_identyfikatory << QString::fromLocal8Bit((*d)->name);
            m_nazwy << QString::fromLocal8Bit((*d)->model);
        }
}

KvnSane::~KvnSane() {
    if (m_zainicjowana) {
        ZamknijUrzadzenie();
        m_api->exit();
    }
    m_biblioteka.unload();
}

void KvnSane::ZamknijUrzadzenie() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_uchwyt) {
        if (m_pracuje)
            m_api->cancel(m_uchwyt);
        m_api->close(m_uchwyt);
    }
    m_uchwyt = nullptr;
    m_otwarte = -1;
    m_pracuje = false;
}

void KvnSane::Skanuj(int urzadzenie) {
    if (m_pracuje)
        return;
    if (urzadzenie < 0 || urzadzenie >= m_identyfikatory.size())
        throw EKvnError(QStringLiteral("Nie wybrano urządzenia skanującego"));
    const Api& a = *m_api;
    if (m_otwarte != urzadzenie) {
        ZamknijUrzadzenie();
        SANE_Handle uchwyt = nullptr;
        const SANE_Status status = a.open(m_identyfikatory.at(urzadzenie).toLocal8Bit().constData(), &uchwyt);
        if (status != SANE_STATUS_GOOD)
            throw EKvnError(QStringLiteral("Nie można otworzyć urządzenia skanującego : ") + a.Opis(status));
        m_uchwyt = uchwyt;
        m_otwarte = urzadzenie;
    }
    SANE_Status status = a.start(m_uchwyt);
    if (status != SANE_STATUS_GOOD)
        throw EKvnError(QStringLiteral("Błąd skanowania : ") + a.Opis(status));
    SANE_Parameters p{};
    status = a.get_parameters(m_uchwyt, &p);
    if (status != SANE_STATUS_GOOD || (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) ||
        !p.last_frame) {
        a.cancel(m_uchwyt);
        throw EKvnError(QStringLiteral("Nieobsługiwany format danych skanera"));
    }
    if (!ZgodneParametry(p)) {
        a.cancel(m_uchwyt);
        throw EKvnError(
            QStringLiteral("Skaner podał niespójne parametry obrazu (%1 pikseli w linii, %2 bajtów "
                           "w linii, głębia %3)")
                .arg(p.pixels_per_line)
                .arg(p.bytes_per_line)
                .arg(p.depth));
    }
    m_format = p.format;
    m_bajtyLinii = p.bytes_per_line;
    m_piksele = p.pixels_per_line;
    m_linie = p.lines;
    m_glebia = p.depth;
    m_dane.clear();
    m_pracuje = true;
    SANE_Int fd = -1;
    if (a.set_io_mode(m_uchwyt, SANE_TRUE) == SANE_STATUS_GOOD &&
        a.get_select_fd(m_uchwyt, &fd) == SANE_STATUS_GOOD && fd >= 0) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { Czytaj(); });
    } else {
        a.set_io_mode(m_uchwyt, SANE_FALSE);
        KolejnyOdczyt();
    }
}

void KvnSane::KolejnyOdczyt() {
    QMetaObject::invokeMethod(
        this, [this] { Czytaj(); }, Qt::QueuedConnection);
}

void KvnSane::Czytaj() {
    if (!m_pracuje)
        return;
    const qsizetype poczatek = m_dane.size();
    m_dane.resize(poczatek + kPorcja);
    SANE_Int dlugosc = 0;
    const SANE_Status status =
        m_api->read(m_uchwyt, reinterpret_cast<SANE_Byte*>(m_dane.data() + poczatek), kPorcja, &dlugosc);
    m_dane.resize(poczatek + (status == SANE_STATUS_GOOD ? dlugosc : 0));
    if (status == SANE_STATUS_GOOD) {
        if (!m_notifier)
            KolejnyOdczyt();
        return;
    }
    Koniec(status == SANE_STATUS_EOF ? QString()
                                     : QStringLiteral("Błąd skanowania : ") + m_api->Opis(status));
}

void KvnSane::Koniec(const QString& blad) {
    delete m_notifier;
    m_notifier = nullptr;
    // SANE asks for a cancel after every page, also a complete one.
    m_api->cancel(m_uchwyt);
    m_pracuje = false;
    if (blad.isEmpty()) {
        const QImage strona = Obraz();
        if (strona.isNull()) {
            if (PoBledzie)
                PoBledzie(QStringLiteral("Skaner nie przekazał obrazu"));
        } else if (PoStronie) {
            PoStronie(strona);
        }
    } else if (PoBledzie) {
        PoBledzie(blad);
    }
    m_dane.clear();
    if (PoZakonczeniu)
        PoZakonczeniu();
}

void KvnSane::Przerwij() {
    if (!m_pracuje)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    m_api->cancel(m_uchwyt);
    m_pracuje = false;
    m_dane.clear();
    if (PoZakonczeniu)
        PoZakonczeniu();
}

QImage KvnSane::Obraz() const {
    if (m_bajtyLinii <= 0 || m_piksele <= 0)
        return {};
    // A hand scanner tells the height only by the amount of data.
    const int linie = m_linie > 0 ? qMin<qsizetype>(m_linie, m_dane.size() / m_bajtyLinii)
                                  : int(m_dane.size() / m_bajtyLinii);
    if (linie <= 0)
        return {};
    const bool kolor = m_format == SANE_FRAME_RGB;
    QImage obraz;
    if (m_glebia == 1 && !kolor) {
        obraz = QImage(m_piksele, linie, QImage::Format_Mono);
        // SANE's line art: a set bit is black.
        obraz.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else if (m_glebia == 8 || m_glebia == 16) {
        obraz = QImage(m_piksele, linie, kolor ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    } else {
        return {};
    }
    // A picture Qt could not allocate is no page.
    if (obraz.isNull())
        return {};
    const int kanaly = kolor ? 3 : 1;
    for (int y = 0; y < linie; ++y) {
        const auto* zrodlo = reinterpret_cast<const uchar*>(m_dane.constData()) + qsizetype(y) * m_bajtyLinii;
        uchar* cel = obraz.scanLine(y);
        if (m_glebia == 1) {
            memcpy(cel, zrodlo, size_t((m_piksele + 7) / 8));
        } else if (m_glebia == 8) {
            memcpy(cel, zrodlo, size_t(m_piksele * kanaly));
        } else {
            // 16 bits a sample in the host's order; the picture keeps the upper eight.
            const auto* probki = reinterpret_cast<const quint16*>(zrodlo);
            for (int i = 0; i < m_piksele * kanaly; ++i)
                cel[i] = uchar(probki[i] >> 8);
        }
    }
    return obraz;
}
