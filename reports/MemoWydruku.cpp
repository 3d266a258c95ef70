#include "reports/MemoWydruku.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

void TMemoWydruku::Utworz(QObject* AWlasciciel, const QString& ANazwa) {
    dane = new TKvnMemoRecordDataSet(AWlasciciel);
    dane->setObjectName(ANazwa);
    zrodlo = new KvnDataSource(AWlasciciel);
    edytor = new TKvnMemoEditObject(AWlasciciel);
    edytor->SetKvnMemoRecordDataSet(dane);
    edytor->OnOdczytZestawu = [this](QObject*) { WczytajZestawStron(*edytor, zaklad); };
}

void TMemoWydruku::Podlacz(KvnDataSet* AZrodlo) {
    zrodlo->SetDataSet(AZrodlo);
    dane->SetDataSource(AZrodlo ? zrodlo : nullptr);
    dane->SetDataField(QStringLiteral("DANE"));
}
