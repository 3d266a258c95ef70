#pragma once

#include <QDateTime>

class KvnDataSet;
class TdmLaboratorium;

// The calculated fields of a patient's cards, their components and vaccinations, and the planned
// date of a component.

// Add the calculated fields to the datasets before they are first opened.
void DodajPolaKart(KvnDataSet& karty, KvnDataSet& skladniki, KvnDataSet& szczepienia);
void KartaPacjentaOblicz(KvnDataSet& d);
// A laboratory component names the procedures chosen whole in its stored choice through ALab;
// without it the component names none.
void SkladnikiKartyPacOblicz(KvnDataSet& d, TdmLaboratorium* ALab);
void SzczepieniaOblicz(KvnDataSet& d);

// The card's start moved by the delay of a definition's position (years and months as calendar
// months that keep the day, clamped to the month's length, then days), and on past Saturdays,
// Sundays and the days of Swieta.
QDateTime TerminSkladnika(const QDateTime& start, int lata, int miesiace, int dni);
