#include "helpers/finfunc/NumeryDokumentow.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

TNumeryDokumentow::TNumeryDokumentow(TOdczyt odczyt) : m_odczyt(std::move(odczyt)) {
    const auto zapamietaj = [](auto& pamiec, const auto& klucz, const auto& odczytaj) {
        const auto znany = pamiec.constFind(klucz);
        if (znany != pamiec.constEnd())
            return *znany;
        return *pamiec.insert(klucz, odczytaj());
    };
    m_odczyty.IdentZakladu = [this, zapamietaj](int unit) {
        return zapamietaj(m_zaklady, unit, [&] {
            return Odczytaj<QString>([unit](const TOdczytyNumeru& o) { return o.IdentZakladu(unit); });
        });
    };
    m_odczyty.RodzajRejestru = [this, zapamietaj](int definition, int year) {
        return zapamietaj(m_rejestry, std::pair{definition, year}, [&] {
            return Odczytaj<std::pair<QString, QString>>(
                [=](const TOdczytyNumeru& o) { return o.RodzajRejestru(definition, year); });
        });
    };
    m_odczyty.Zrodlo = [this, zapamietaj](const QString& type, int source) {
        return zapamietaj(m_zrodla, std::pair{type, source}, [&] {
            return Odczytaj<std::optional<std::pair<QString, QString>>>(
                [&](const TOdczytyNumeru& o) { return o.Zrodlo(type, source); });
        });
    };
}

TNumeryDokumentow::~TNumeryDokumentow() = default;

template <typename T> T TNumeryDokumentow::Odczytaj(const std::function<T(const TOdczytyNumeru&)>& lookUp) {
    T wynik{};
    const auto czytaj = [&] {
        if (!m_query)
            m_query = NewQuery();
        wynik = lookUp(OdczytyNumeru(*m_query));
    };
    if (m_odczyt)
        m_odczyt(czytaj);
    else
        czytaj();
    return wynik;
}

QString TNumeryDokumentow::Numer(int unit, int definition, int year, int month, int source,
                                 const QString& type, const QString& kind, const QString& number) {
    return NumerDokumentuKsiegowego(m_odczyty, unit, definition, year, month, source, type, kind, number);
}

void TNumeryDokumentow::Wyczysc() {
    m_zaklady.clear();
    m_rejestry.clear();
    m_zrodla.clear();
}
