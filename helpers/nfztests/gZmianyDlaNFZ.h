#pragma once

#include <QString>
#include <functional>

// The confirmation asked before data already sent to or settled with NFZ are changed. The window
// that asks it installs itself here; the guard only calls PotwierdzZmianyDlaNFZ.
namespace ZmianyDlaNFZ {

inline const QString kTytul = QStringLiteral("Potwierdzenie zmiany danych");
inline const QString kWyslane = QStringLiteral("Dane zostały wysłane do NFZ ! ");
inline const QString kRozliczone = QStringLiteral("Dane zostały rozliczone z NFZ !");
inline const QString kPytanie = QStringLiteral("Czy chcesz zmienić dane ?");
inline const QString kUwaga =
    QStringLiteral("Wskazane będzie ponowne wysłanie danych oraz wyliczenie wykonania umowy !");
inline const QString kNieDotyczyNFZ = QStringLiteral("Zmiany nie dotyczą NFZ");

// The header for the kind: "W" sent, anything else settled.
inline QString Naglowek(const QString& kind) {
    return kind == u"W" ? kWyslane : kRozliczone;
}

} // namespace ZmianyDlaNFZ

// What the user chose: "Tak" or "Nie", and the check box "Zmiany nie dotyczą NFZ".
struct TOdpowiedzZmianDlaNFZ {
    bool Tak = false;
    bool NieDotyczyNFZ = false;
};

using TOknoZmianDlaNFZ = std::function<TOdpowiedzZmianDlaNFZ(const QString& kind)>;

// Installs the window that asks for the rest of the run (an empty one restores the plain
// question); answers the window installed before.
TOknoZmianDlaNFZ ZainstalujOknoZmianDlaNFZ(TOknoZmianDlaNFZ window);

// Installs the window that asks (the dialog of the program, or a test's script) for its lifetime,
// and restores the previous one after it.
class TOknoZmianDlaNFZScope {
public:
    explicit TOknoZmianDlaNFZScope(TOknoZmianDlaNFZ window);
    ~TOknoZmianDlaNFZScope();
    TOknoZmianDlaNFZScope(const TOknoZmianDlaNFZScope&) = delete;
    TOknoZmianDlaNFZScope& operator=(const TOknoZmianDlaNFZScope&) = delete;

private:
    TOknoZmianDlaNFZ m_previous;
};

// Kind "R" settled or "W" sent. 0: "Nie"; 1: "Tak" with "Zmiany nie dotyczą NFZ" ticked; 2: "Tak".
// Without an installed window the question goes through the common yes/no question, which has no
// check box.
int PotwierdzZmianyDlaNFZ(const QString& kind);
