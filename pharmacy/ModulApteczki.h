#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class KvnDataSource;
class QObject;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TdmDataBase;

// What the pharmacy's stocktaking and order modules share in handling the datasets of their own
// session.

// A dataset of the module over the session given, texts translated as the registers store them,
// calculated fields computed on its mirror.
TKvnClientDataSet* ZbiorModulu(QObject* AOwner, TdmDataBase& ASession, const QString& AName);
// The work inside the session's open transaction, else in one of its own.
void WSesjiModulu(TdmDataBase& ASession, const std::function<void()>& AWork);
// Posts the row being edited or inserted and applies every change the dataset holds, the same way.
void ZapiszZbiorModulu(TdmDataBase& ASession, TKvnClientDataSet& ADataSet);
// The parts that are not blank, trimmed, joined by ", ".
QString Polacz(const QStringList& czesci);
// A document number kept right-aligned read as a positive whole number; 0 when it is not one.
qint64 NumerDokumentu(const QString& ATekst);
// The remarks record ("Uwagi") of the DANE memo of the source's dataset.
TKvnMemoRecordDataSet* MemoUwag(QObject* AOwner, const QString& AName, KvnDataSource* ASource);
