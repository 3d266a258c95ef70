#pragma once

#include <QString>

class KvnDataSet;

// The calculated fields of folders and documents and the content kinds of stored files.

// The portal's mobile service, shown as the unit of a document a patient sent through it (the
// document's creator is the patient's key negated).
extern const QString kOpisPortaluPacjenta;

// Add the calculated fields to a dataset that is not open yet.
void DodajPolaTeczek(KvnDataSet& teczki);
void DodajPolaDokumentow(KvnDataSet& dokumenty);
void DodajPolaWykazuDokumentow(KvnDataSet& wykaz);

// OpisDotyczy, OpisZakladu and OpisOsoby of the current folder.
void Teczki_dokumentowOblicz(KvnDataSet& teczki);
// OpisZakladu, OpisOsoby, OpisZawartosci, OpisSkad and OpisRodzaju of the current document; the
// folder type comes from the dataset's custom state (STAN, TYPTECZEK).
void Dokumenty_teczkiOblicz(KvnDataSet& dokumenty);
// The document fields, then OpisDotyczy of the document's folder subject.
void WykazDokumentowTeczekOblicz(KvnDataSet& wykaz);

// The extension of a working file of the content kind (".pdf"); empty for an unknown kind.
QString RozszerzenieZawartosci(const QString& zawartosc);
// The kind whose recognised extensions hold the file's extension, upper-cased; 'B' otherwise.
QString ZawartoscRozszerzenia(const QString& plik);
// The description of the kind; empty for a kind without one.
QString OpisZawartosciDokumentu(const QString& zawartosc);
// 'R' "Ręcznie", 'S' "Skanowanie", 'W' "Wydruk", 'P' "Z pliku", otherwise empty.
QString OpisSkadDokumentu(const QString& skad);
