#pragma once

#include "framework/dataset/KvnClientDataSet.h"

#include "platform/data/KvnBookmark.h"

#include <QHash>
#include <QPointer>
#include <functional>

// A dataset of one row per combination of key values found in a source dataset, adding up
// chosen columns and counting the source rows of each combination. Its fields (keys, sums, the
// count and any copied columns) are designed like those of any dataset.
class TKvnDataSumDataSet : public TKvnClientDataSet {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(TKvnDataSumDataSet& sender)>;
    using AcceptEvent = std::function<void(TKvnDataSumDataSet& sender, bool& accept)>;

    explicit TKvnDataSumDataSet(QObject* parent = nullptr);
    ~TKvnDataSumDataSet() override;

    QPointer<KvnDataSet> KvnSourceDataSet;
    int KvnRecordLeapCount = 50;
    NotifyEvent OnKvnRecordRead;
    AcceptEvent OnKvnRecordAccept;
    NotifyEvent OnKvnAppend;
    NotifyEvent OnKvnSumCalculate;

    // Source rows added in the last run.
    int KvnRecordCount() const { return m_recordCount; }

    // Keys ';'-separated; sums as target=source entries, ';'-separated, ended by an entry
    // without '='. The sums read ASumDataDataSet (the source itself when none); keys and copied
    // values always come from the source.
    void KvnCalculateSum(bool AClear, bool ASorted, const QString& AKeyFields, const QString& ACountField,
                         const QString& ASumFields, KvnDataSet* ASumDataDataSet = nullptr);

private:
    struct SumEntry {
        KvnField* Target = nullptr;
        QString Source;
    };

    QStringList SourceKey(const std::vector<KvnField*>& keyFields) const;
    QStringList OwnKey(const QStringList& keyNames) const;
    void NewRow(const QStringList& keyNames, const QString& countField, const QStringList& sumSources);
    void PostIfEditing();
    // The sum rows by their key text, so that an unsorted source finds its row without a search
    // of all the rows for each source row.
    static QString JoinedKey(const QStringList& key);
    void IndexOwnRows(const QStringList& keyNames);
    void AddSums(const std::vector<SumEntry>& sums, KvnDataSet& data);

    int m_recordCount = 0;
    QHash<QString, KvnBookmark> m_rows;
    // The key of the row appended and not yet posted: its bookmark is known after the post.
    QString m_pendingKey;
    bool m_pending = false;
};
