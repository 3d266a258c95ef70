#pragma once

#include <QString>

class TKvnClientDataSet;
class TKvnProgram;
class TdmDataBase;

// The change history of saved records and the audit row of deleted ones, behind the application
// object's BeforePostRecord and BeforeDeleteRecord. Both keep the record as a parameter text.
class TKvnChangeHistory {
public:
    TKvnChangeHistory(const TKvnProgram& program, TdmDataBase& dataBase)
        : m_program(program), m_dataBase(dataBase) {}

    // Whether saved records leave history: only in a documents database of version 15 on.
    static bool Kept(const TKvnProgram& program);
    // A row of HISTORIA_ZMIAN for the saved record: the table and the values of the dataset's
    // PostDataLogKey as its key, the server time (at least 10 ms after the dataset's previous
    // row, so that two saves keep their order) and the record without SaveLogWithout and
    // NeverLogged.
    void SavePostData(TKvnClientDataSet& dataset) const;
    // The session's trace row of a deleted record, the whole record in it but NeverLogged.
    void DeletedRecord(const TKvnClientDataSet& dataset) const;

    // The record as a parameter text: a section named after the table with one key for each data
    // field holding a value, blobs and the excluded fields (names separated by ";", any case) left
    // out; a memo goes to a section of its own, named table.field.
    static QString RecordText(const TKvnClientDataSet& dataset, const QString& table, const QString& without);
    // The dataset's table, or its name when it has none.
    static QString TableOf(const TKvnClientDataSet& dataset);

private:
    const TKvnProgram& m_program;
    TdmDataBase& m_dataBase;
};
