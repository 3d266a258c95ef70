#pragma once

#include "framework/text/KvnFunc.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"

#include <QString>
#include <QStringList>

// The 18 Polish letters, capitals included.
inline const QString kMemoPolishLetters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");

// The stored-text encoding for one test, put back afterwards.
class MemoEncodingScope {
public:
    explicit MemoEncodingScope(const QString& encoding) : m_previous(StoredTextEncoding()) {
        SetStoredTextEncoding(encoding);
    }
    ~MemoEncodingScope() { SetStoredTextEncoding(m_previous); }
    MemoEncodingScope(const MemoEncodingScope&) = delete;
    MemoEncodingScope& operator=(const MemoEncodingScope&) = delete;

private:
    QString m_previous;
};

// A dataset that claims to translate its texts itself, as a client dataset on a "DOS" database.
class TranslatingSource : public KvnDataSet {
protected:
    bool TranslatesText() const override { return true; }
};

// Rows (KLUCZ, DANE) in memory: the dataset whose memo column a memo dataset edits.
inline void FillMemoSource(KvnDataSet& source, const QStringList& texts) {
    source.AddField("KLUCZ", KvnFieldType::Integer);
    source.AddField("DANE", KvnFieldType::Memo);
    source.CreateDataSet();
    int key = 0;
    for (const QString& text : texts) {
        source.Append();
        source.FieldByName("KLUCZ").SetAsInteger(++key);
        source.FieldByName("DANE").SetAsString(text);
        source.Post();
    }
    source.MergeChangeLog();
    source.First();
}
