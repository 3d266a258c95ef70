#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class KvnDataSet;
class KvnDataSource;
class QObject;
class TKvnMemoRecordDataSet;

// The helpers the registers' data modules bind their rows and text fields with.

// A data source of the owner over the dataset, named as forms look it up (no name: unnamed).
KvnDataSource* ZrodloZbioru(QObject* AWlasciciel, const QString& ANazwa, KvnDataSet* AZbior);

// Binds the memo record to a text field of the source's row: the field's "key=value" lines read as
// the fields of the structure. AZanimPodlaczysz adds what the record needs of its own (calculated
// fields) once its fields exist and before it follows the row.
void PodlaczZapisPola(TKvnMemoRecordDataSet& AZapis, const QStringList& AStruktura, KvnDataSource* AZrodlo,
                      const QString& APole,
                      const std::function<void(TKvnMemoRecordDataSet&)>& AZanimPodlaczysz = {});

// A memo record of the owner, named, bound as above.
TKvnMemoRecordDataSet*
NowyZapisPola(QObject* AWlasciciel, const QString& ANazwa, const QStringList& AStruktura,
              KvnDataSource* AZrodlo, const QString& APole,
              const std::function<void(TKvnMemoRecordDataSet&)>& AZanimPodlaczysz = {});
