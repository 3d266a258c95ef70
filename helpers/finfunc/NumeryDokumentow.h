#pragma once

#include "helpers/finfunc/FinFuncObjects.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TKvnSqlQuery;

// The printed numbers of the many documents of a list's rows: what a number reads of units,
// registers and source documents is read once per key while the object lives (one opening of
// the list), so that rows of the same register cost no statement. Each read runs through the
// given reader (a read-only transaction, say), which only a row needing a new key calls.
class TNumeryDokumentow {
public:
    using TOdczyt = std::function<void(const std::function<void()>&)>;

    explicit TNumeryDokumentow(TOdczyt odczyt = {});
    ~TNumeryDokumentow();
    TNumeryDokumentow(const TNumeryDokumentow&) = delete;
    TNumeryDokumentow& operator=(const TNumeryDokumentow&) = delete;

    // As NumerDokumentuKsiegowego.
    QString Numer(int unit, int definition, int year, int month, int source, const QString& type,
                  const QString& kind, const QString& number);
    // Forgets every answer (a list read anew).
    void Wyczysc();

private:
    // Runs the look-up through the reader on the object's own query.
    template <typename T> T Odczytaj(const std::function<T(const TOdczytyNumeru&)>& lookUp);

    TOdczyt m_odczyt;
    std::unique_ptr<TKvnSqlQuery> m_query;
    TOdczytyNumeru m_odczyty;
    QHash<int, QString> m_zaklady;
    QHash<std::pair<int, int>, std::pair<QString, QString>> m_rejestry;
    QHash<std::pair<QString, int>, std::optional<std::pair<QString, QString>>> m_zrodla;
};
