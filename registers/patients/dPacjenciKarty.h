#pragma once

#include <QDateTime>

class KvnDataSet;

// The calculated fields of a patient's cards, their components and vaccinations, and the planned
// date of a component.

// Add the calculated fields to the datasets before they are first opened.
void DodajPolaKart(KvnDataSet& karty, KvnDataSet& skladniki, KvnDataSet& szczepienia);
void KartaPacjentaOblicz(KvnDataSet& d);
void SkladnikiKartyPacOblicz(KvnDataSet& d);
void SzczepieniaOblicz(KvnDataSet& d);

// The card's start moved by the delay of a definition's position (years and months as calendar
// months that keep the day, clamped to the month's length, then days), and on past Saturdays,
// Sundays and the days of Swieta.
QDateTime TerminSkladnika(const QDateTime& start, int lata, int miesiace, int dni);
