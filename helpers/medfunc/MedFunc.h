#pragma once

#include <QString>
#include <QVariant>

// Medical domain routines: diagnosis and procedure codes, medicine pack codes.

// --- Diagnosis and procedure codes -------------------------------------------------------------

// True for a code that is empty or a lone "." after trimming.
bool PustyKod(const QString& code);
// Cuts the trailing characters that belong to `characters`; true when anything was cut.
bool UsunKoncoweZnaki(QString& text, const QString& characters);
// Tidies a code as a field holds it: a null value stays; an empty code becomes null; trailing
// blanks and dots are cut. True when the value changed. The overloads on dataset fields come
// with the client dataset and write the value back only when this says it changed.
bool PoprawKod(QVariant& value);

// --- Medicine pack codes -----------------------------------------------------------------------

// The data of a medicine pack's two-dimensional code that a drug is picked by.
struct TKodOpakowania {
    QString Rodzaj; // "GTIN" or "PPN"
    QString Numer;
    QString Seria;
    // The six characters of the code (GS1) or the text as given (IFA).
    QString DataWaznosci;
    QString NumerSeryjny;
};

// Reads GS1 element strings with the identifiers in parentheses, raw GS1 scanner output with "^"
// as the group separator, and IFA strings with "#" between identifiers and values. The
// reimbursement numbers 710-713 are dropped. True when all five data were found; what was read
// stays in `result` either way.
bool RozbierzKodOpakowania(const QString& code, TKodOpakowania& result);

// --- Stay and insurance texts ------------------------------------------------------------------

// The text of an eWUS insurance status (status_cwu followed by status_ubezp, or "OSW" / "OSO" for
// a patient's or guardian's statement, which get " nr " and the statement's number when given).
QString OpisStatusuEWUS(const QString& status, const QString& numer);

#include "helpers/medfunc/MedFuncRecords.h"
