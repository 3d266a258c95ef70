#pragma once

#include <QString>
#include <memory>

class KvnDataSet;
class KvnField;
class KvnRecordFields;
class TKvnFields;
class TKvnParamList;

// Carrying values between datasets by field name, loading fields from a parameter section,
// fields added at run time, and the program's display formats of dates and amounts.

// Copies the source's current values into the target's record being edited. Name lists are
// written ",NAME,NAME,"; an empty list leaves that test out, and the exclude list wins.
void KopiujPola(KvnDataSet& source, KvnDataSet& target, const QString& include, const QString& exclude,
                bool copyNulls, bool keepFilled, bool convertLetters, bool nonData);
// The query's values into the record's calculated fields of the same names; texts have their
// letters converted from the stored encoding.
void PolaZapytaniaDoRekordu(const KvnRecordFields& query, TKvnFields& record);
// Every data field from the key of its name in the section; exceptions written ";NAME;NAME;".
void PolaZParametrow(KvnDataSet& dataset, const TKvnParamList& params, const QString& section,
                     const QString& exceptions);
// Names the field, sets its kind and size and hands it to the dataset, which owns it from then.
KvnField* DodajPoleZbioru(KvnDataSet& dataset, std::unique_ptr<KvnField> field, const QString& name, int kind,
                          int size);

void UstawFormatDaty(KvnDataSet& dataset);
void UstawFormatDatyCzasu(KvnDataSet& dataset);
void UstawFormatKwot(KvnDataSet& dataset);
void UstawFormatEdycjiKwot(KvnDataSet& dataset);
