#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TKvnSqlQuery;

// A stay's movement data as the book of hospital stays shows it: admission and discharge, the
// main and the accompanying diagnosis as stored, the discharging doctor and the main-book number
// of the latest year ("number/year", empty when the stay has none).
struct TDaneRuchuPobytu {
    QDateTime Przyjecie;
    QDateTime Wypis;
    QString ChorobaZas1;
    QString ChorobaWsp1;
    QString Lekarz;
    QString Ksiega;
};

// The reads of the admission room's books beyond the stays and movement modules. One object
// serves one printout: the per-stay reads of a run are prepared once and kept.
class TdmPacjenciWrotnii {
public:
    TdmPacjenciWrotnii();
    ~TdmPacjenciWrotnii();

    // The active served admission rooms ('I'), by name: key and name.
    static std::vector<std::pair<int, QString>> IzbyPrzyjec();
    // The stay's movement data; none for a stay without one.
    std::optional<TDaneRuchuPobytu> DaneRuchuPobytu(int APobyt);

private:
    std::unique_ptr<TKvnSqlQuery> m_qDane;
    std::unique_ptr<TKvnSqlQuery> m_qKsiega;
};
