#pragma once

#include <QString>

class KvnDataSet;
class KvnField;
class TKvnFields;

// Diagnosis (ICD-10) and procedure codes against their tables, and the coding rules a stay's
// diagnoses are checked by before it is saved.

// Tidies the code of a field (absent fields and nulls stay); writes only when it changed.
void PoprawKod(KvnField* field);
// The sixteen diagnosis and procedure code fields, while the dataset is being edited.
void PoprawKodyRozpoznanIProcedur(KvnDataSet& dataset);

// The reference mark followed by the label of the code's row; empty when there is none.
QString OpisICD10(const QString& code);
void OpisICD10Zbioru(KvnDataSet& dataset, const QString& codeField, const QString& descriptionField);
void OpisyRozpoznan(KvnDataSet& dataset);
// The procedure's code (or symbol), " : " and its name.
QString OpisProcedury(int key);

// The same descriptions computed on a field record, each only when the record may recalculate
// the description now; a record without the code or description field is left alone.
void OpisICD10Rekordu(TKvnFields& record, const QString& codeField, const QString& descriptionField);
// The main diagnosis and the first comorbidity always; the rest unless the dataset's custom state
// says MOBILE in [CALCULATE].
void OpisyRozpoznanRekordu(TKvnFields& record);
// The procedure's name for the code; an empty code empties the description.
void OpisProceduryRekordu(TKvnFields& record, const QString& codeField, const QString& descriptionField);
void OpisyProcedurRekordu(TKvnFields& record);

// The form of a code; with fourCharacters a category that has subcodes must be given with one.
bool PoprawnyKodICD10(const QString& code, bool fourCharacters);
// Raises EKvnError when BlokadaBledowICD of [Firma] is set; otherwise asks whether the code may
// stay, and a "no" raises EKvnAbort.
void SprawdzKodICD10(const QString& code, const QString& label, bool externalCause, bool asteriskAllowed,
                     bool asteriskExpected);
// Clears lone dots and checks every diagnosis code of the stay by the rules above.
void SprawdzRozpoznania(KvnDataSet& dataset);
