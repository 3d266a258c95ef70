#pragma once

class KvnDataSet;
class QString;

// The calculated fields of invoice lines and of the sales and purchase listing: what a line
// sells, its VAT rate, unit prices with and without discount, signed sums, correction and advance
// remarks. They read section CALCULATE of the dataset's custom state: ROKDOKUMENTU, ROKNFZ,
// MIESIACNFZ, PODRODZAJ, and SPRZEDAZZAKUPY, which a long listing sets to drop the look-ups it
// cannot afford.

// Adds the calculated fields of the lines and of the listing.
void DodajPolaSpecyfikacji(KvnDataSet& d);
void DodajPolaWykazu(KvnDataSet& d);

// The descriptive fields both share, of unit AZaklad, NFZ year and month and register subkind.
void OpisyPozycjiSpecyfikacji(int AZaklad, int ARok, int AMiesiac, KvnDataSet& d, const QString& APodRodzaj);

// The current line's calculated fields.
void SpecyfikacjaFakturyOblicz(KvnDataSet& d);

// The document and contractor fields of the current listing row, then the rest of the row.
void WykazDokumentowSprzedazyZakupuOblicz(KvnDataSet& d);
void WykazDokumentowOblicz(KvnDataSet& d);
