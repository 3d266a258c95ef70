#pragma once

#include <QString>

class KvnDataSet;

// Around saving and deleting in the registers of persons, firms, patients and units.

// Whether the object (kind "P", "K", "C" or "M") may be deleted: false with the message naming
// the first use found (the description followed by the use), and false with an empty message
// when a look-up fails. Never raises.
bool MoznaUsunac(const QString& kind, int key, const QString& description, QString& message);

// Clears the DOK_UBEZP_ fields that the chosen institution and document kind do not use, fills
// the default NFZ branch and numbers documents of kind "N". The dataset is being edited.
void UporzadkujDokumentUbezpieczenia(KvnDataSet& dataset);

// The unit's ledger book, or KsiegaGlowna of [Firma] when it has none.
int NumerKsiegiZakladu(int unitKey);

// The given NIP; when empty, the firm's own, else its head office's.
void NipFirmy(int firmKey, const QString& nip, QString& result);
