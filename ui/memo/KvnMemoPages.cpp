#include "ui/memo/KvnMemoPages.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

TKvnMemoEditObject* EdytorStronMemo(QObject* AOwner, QTabWidget* APages, KvnDataSource* ASource,
                                    KvnDataSource* AMemoSource, const QString& AName,
                                    TKvnMemoRecordDataSet*& AMemo) {
    AMemo = new TKvnMemoRecordDataSet(AOwner);
    AMemo->setObjectName(AName + QStringLiteral("MemoDataSet"));
    AMemo->SetDataSource(ASource);
    AMemo->SetDataField(QStringLiteral("DANE"));
    auto* edytor = new TKvnMemoEditObject(AOwner);
    edytor->setObjectName(QStringLiteral("MemoEdit") + AName);
    edytor->SetPageControl(APages);
    edytor->SetKvnMemoRecordDataSet(AMemo);
    edytor->SetMemoDataSource(AMemoSource);
    edytor->OnOdczytZestawu = [edytor](QObject*) { WczytajZestawStron(*edytor, 0); };
    return edytor;
}
