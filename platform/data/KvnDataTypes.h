#pragma once

#include <QFlags>
#include <QString>
#include <QtGlobal>

// Types shared by the dataset engine, its fields, data links and the datasets built on it.

enum class KvnFieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Boolean,
    Float,
    Currency, // money: exact, four decimal places
    Bcd,      // exact decimal with Size places (a NUMERIC column)
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
};

// The numbers are the ones that travel between a client dataset and its provider.
enum class KvnFieldKind { Data = 0, Calculated = 1, Lookup = 2, InternalCalc = 3, Aggregate = 4 };

enum class KvnDataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

enum class KvnUpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum class KvnUpdateKind { Modify, Insert, Delete };

enum class KvnReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };

enum class KvnLocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(KvnLocateOptions, KvnLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(KvnLocateOptions)

enum class KvnIndexOption { Descending = 0x1, CaseInsensitive = 0x2 };
Q_DECLARE_FLAGS(KvnIndexOptions, KvnIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(KvnIndexOptions)

// What a dataset tells the data links of its data sources.
enum class KvnDataEvent {
    FieldChange,   // a field of the current record got a new value (the field goes along)
    RecordChange,  // the current record changed as a whole
    DataSetChange, // the rows changed: open, sort, filter, post, delete, refresh
    DataSetScroll, // the current record moved (the distance goes along)
    LayoutChange,  // fields were added, removed, shown, hidden or relabelled
    UpdateRecord,  // about to post: controls write their pending text into the fields
    UpdateState,   // the dataset's state changed (active, editing)
};

inline bool KvnIsStringType(KvnFieldType type) {
    return type == KvnFieldType::String || type == KvnFieldType::Memo;
}

inline bool KvnIsEditState(KvnDataSetState state) {
    return state == KvnDataSetState::Edit || state == KvnDataSetState::Insert;
}

// The index the rows have in the order they were loaded and inserted.
inline QString KvnDefaultOrderIndex() {
    return QStringLiteral("DEFAULT_ORDER");
}
