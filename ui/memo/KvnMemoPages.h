#pragma once

#include <QString>

class KvnDataSource;
class QObject;
class QTabWidget;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;

// A memo-form editor over the DANE field of ASource's dataset, its pages in APages: the record
// dataset goes to AMemo ("<AName>MemoDataSet"), the editor ("MemoEdit<AName>") is returned and
// reads its page set for unit 0 when its form set changes.
TKvnMemoEditObject* EdytorStronMemo(QObject* AOwner, QTabWidget* APages, KvnDataSource* ASource,
                                    KvnDataSource* AMemoSource, const QString& AName,
                                    TKvnMemoRecordDataSet*& AMemo);
