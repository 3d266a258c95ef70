#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable a test bed points elsewhere (the personal certificate store under
// XDG_DATA_HOME, ...), given back as it was when the bed goes: a later test of the same process
// must not find its store in a folder already removed.
class ZmiennaSrodowiska {
public:
    explicit ZmiennaSrodowiska(const char* ANazwa)
        : m_nazwa(ANazwa), m_byla(qEnvironmentVariableIsSet(ANazwa)), m_wartosc(qgetenv(ANazwa)) {}
    ~ZmiennaSrodowiska() {
        if (m_byla)
            qputenv(m_nazwa, m_wartosc);
        else
            qunsetenv(m_nazwa);
    }
    ZmiennaSrodowiska(const ZmiennaSrodowiska&) = delete;
    ZmiennaSrodowiska& operator=(const ZmiennaSrodowiska&) = delete;

    void Ustaw(const QByteArray& AWartosc) const { qputenv(m_nazwa, AWartosc); }

private:
    const char* m_nazwa;
    bool m_byla;
    QByteArray m_wartosc;
};
