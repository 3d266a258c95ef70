#pragma once

class KvnDataSet;

// The calculated fields of a patient's satellite records: clinic registrations, additional
// entitlements, central-queue log, measurements, e-payments and insurance answers.

// Adds the calculated fields to the datasets before they are first opened.
void DodajPolaSatelitow(KvnDataSet& poradnie, KvnDataSet& uprawnienia, KvnDataSet& apKolce,
                        KvnDataSet& pomiary, KvnDataSet& eRozliczenia, KvnDataSet& odpowiedzi);
void PacjenciPoradniLicz(KvnDataSet& d);
void UprawnieniaLicz(KvnDataSet& d);
void ApKolceLicz(KvnDataSet& d);
void PomiaryLicz(KvnDataSet& d);
void ERozliczeniaLicz(KvnDataSet& d);
void OdpowiedziLicz(KvnDataSet& d);
