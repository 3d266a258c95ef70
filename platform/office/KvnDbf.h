#pragma once

#include "platform/office/KvnTableFile.h"
#include "platform/os/KvnPartLibrary.h"

#include <QByteArray>
#include <shapefil.h>

// shapelib opened by name (libshp.so.2) at the first dBase table read. The tests and the
// benchmark write their tables through the same functions.
// clang-format off
#define KVN_SHP_FUNCTIONS(F) \
    F(DBFOpen) \
    F(DBFClose) \
    F(DBFGetFieldCount) \
    F(DBFGetRecordCount) \
    F(DBFGetFieldInfo) \
    F(DBFGetNativeFieldType) \
    F(DBFGetCodePage) \
    F(DBFIsRecordDeleted) \
    F(DBFIsAttributeNULL) \
    F(DBFReadStringAttribute) \
    F(DBFCreateEx) \
    F(DBFAddNativeFieldType) \
    F(DBFWriteStringAttribute) \
    F(DBFWriteDoubleAttribute) \
    F(DBFWriteIntegerAttribute) \
    F(DBFWriteLogicalAttribute) \
    F(DBFWriteAttributeDirectly) \
    F(DBFMarkRecordDeleted)
// clang-format on

struct KvnShapeLib {
    KVN_SHP_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    static const KvnShapeLib& Api();
};

// A dBase table read only: field names, types and widths as the file gives them (C text of its
// width, N and F numbers, L logical, D date, anything else text), deleted records left out.
// Texts are read in the code page the file's language mark names (a .cpg file beside it, or the
// header's mark), else in the given one. Raises EKvnError when the file cannot be read, when its
// header promises more records than the file holds, and at the first record that cannot be read.
class KvnDbf final : public KvnTableFile {
public:
    KvnDbf(const QString& path, const QByteArray& defaultCodePage);
    ~KvnDbf() override;
    KvnDbf(const KvnDbf&) = delete;
    KvnDbf& operator=(const KvnDbf&) = delete;

    const std::vector<KvnTableColumn>& Columns() const override { return m_columns; }
    void Fill(KvnRowLoader& loader) const override;

    // The code page used for texts.
    const QByteArray& CodePage() const { return m_codePage; }
    // The code page of a mark as shapelib reports it ("LDID/100", "CP1250", "UTF-8"); the
    // fallback for no mark or one this system does not know.
    static QByteArray CodePageOfMark(const QByteArray& mark, const QByteArray& fallback);

private:
    QString m_path;
    DBFHandle m_dbf = nullptr;
    std::vector<KvnTableColumn> m_columns;
    std::vector<char> m_native;
    QByteArray m_codePage;
};
