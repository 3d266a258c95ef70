#include "registers/lookups/ZapisPolaRejestru.h"

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/data/KvnDataSource.h"

KvnDataSource* ZrodloZbioru(QObject* AWlasciciel, const QString& ANazwa, KvnDataSet* AZbior) {
    auto* zrodlo = new KvnDataSource(AWlasciciel);
    if (!ANazwa.isEmpty())
        zrodlo->setObjectName(ANazwa);
    zrodlo->SetDataSet(AZbior);
    return zrodlo;
}

void PodlaczZapisPola(TKvnMemoRecordDataSet& AZapis, const QStringList& AStruktura, KvnDataSource* AZrodlo,
                      const QString& APole,
                      const std::function<void(TKvnMemoRecordDataSet&)>& AZanimPodlaczysz) {
    AZapis.SetKvnMemoStructure(AStruktura);
    AZapis.KvnCreateFieldStructure(nullptr, nullptr);
    AZapis.Close();
    if (AZanimPodlaczysz)
        AZanimPodlaczysz(AZapis);
    AZapis.SetDataSource(AZrodlo);
    AZapis.SetDataField(APole);
}

TKvnMemoRecordDataSet* NowyZapisPola(QObject* AWlasciciel, const QString& ANazwa,
                                     const QStringList& AStruktura, KvnDataSource* AZrodlo,
                                     const QString& APole,
                                     const std::function<void(TKvnMemoRecordDataSet&)>& AZanimPodlaczysz) {
    auto* zapis = new TKvnMemoRecordDataSet(AWlasciciel);
    zapis->setObjectName(ANazwa);
    PodlaczZapisPola(*zapis, AStruktura, AZrodlo, APole, AZanimPodlaczysz);
    return zapis;
}
