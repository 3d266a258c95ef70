#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

void WTransakcji(QObject* sender, const std::function<void()>& work) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (db.InTransaction()) {
        // A step that fails inside the caller's transaction puts its datasets back at once, so
        // that the caller, which rolls back or goes on, finds them as they were before it.
        const int level = KvnDataSetJournal::Open();
        try {
            work();
        } catch (...) {
            KvnDataSetJournal::Rollback(level);
            throw;
        }
        KvnDataSetJournal::Commit(level);
        return;
    }
    db.RunTransaction(
        sender, [&work](QObject*) { work(); }, nullptr, nullptr);
}

bool Edytowany(const KvnDataSet& d) {
    return d.State() == KvnDataSetState::Edit || d.State() == KvnDataSetState::Insert;
}

bool MaWiersz(const KvnDataSet& d) {
    return d.Active() && !d.IsEmpty();
}

bool MaWiersz(const KvnDataSet* d) {
    return d && MaWiersz(*d);
}

void DoEdycji(KvnDataSet& d) {
    if (!Edytowany(d))
        d.Edit();
}

void UstawLubWyczysc(KvnDataSet& d, const char* name, const QVariant& value) {
    KvnField& f = d.FieldByName(QString::fromLatin1(name));
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        f.Clear();
    else
        f.SetAsVariant(value);
}

QString Tekst(const KvnDataSet& d, const char* name) {
    return Tekst(d.FieldByName(QString::fromLatin1(name)));
}

int Liczba(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

QDateTime Data(const KvnDataSet& d, const char* name) {
    const KvnField& f = d.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

QString Tekst(const KvnField& field) {
    return field.AsString().trimmed();
}

QString Data(const KvnField& field, const char* format) {
    return field.IsNull() ? QString() : field.AsDateTime().toString(QString::fromLatin1(format));
}

QString Tekst(const KvnDataSet& d, const QString& name) {
    return Tekst(d.FieldByName(name));
}

int Liczba(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name).AsInteger();
}

QDateTime Data(const KvnDataSet& d, const QString& name) {
    const KvnField& f = d.FieldByName(name);
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

const KvnField& PoleZbioru(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

const KvnField& PoleZbioru(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name);
}

KvnField& PoleZbioru(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

KvnField& PoleZbioru(KvnDataSet& d, const QString& name) {
    return d.FieldByName(name);
}

QString TekstSurowy(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsString();
}

QString TekstSurowy(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name).AsString();
}

double LiczbaRzeczywista(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsFloat();
}

double LiczbaRzeczywista(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name).AsFloat();
}

KvnCurrency KwotaPola(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsCurrency();
}

KvnCurrency KwotaPola(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name).AsCurrency();
}

bool Logiczne(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsBoolean();
}

bool Logiczne(const KvnDataSet& d, const QString& name) {
    return d.FieldByName(name).AsBoolean();
}

QString TekstJesliJest(const KvnDataSet& d, const char* name) {
    return TekstJesliJest(d, QString::fromLatin1(name));
}

int LiczbaJesliJest(const KvnDataSet& d, const char* name) {
    return LiczbaJesliJest(d, QString::fromLatin1(name));
}

bool LogiczneJesliJest(const KvnDataSet& d, const char* name) {
    return LogiczneJesliJest(d, QString::fromLatin1(name));
}

QString TekstSurowyJesliJest(const KvnDataSet& d, const char* name) {
    return TekstSurowyJesliJest(d, QString::fromLatin1(name));
}

QString TekstSurowyJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field ? field->AsString() : QString();
}

double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const char* name) {
    return LiczbaRzeczywistaJesliJest(d, QString::fromLatin1(name));
}

double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field ? field->AsFloat() : 0.0;
}

QDateTime DataJesliJest(const KvnDataSet& d, const char* name) {
    return DataJesliJest(d, QString::fromLatin1(name));
}

QDateTime DataJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

QVariant WartoscJesliJest(const KvnDataSet& d, const char* name) {
    const KvnField* field = d.FindField(QString::fromLatin1(name));
    return field ? field->AsVariant() : QVariant();
}

QString TekstJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field ? Tekst(*field) : QString();
}

int LiczbaJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field ? field->AsInteger() : 0;
}

bool LogiczneJesliJest(const KvnDataSet& d, const QString& name) {
    const KvnField* field = d.FindField(name);
    return field && field->AsBoolean();
}

QString Tekst(const KvnDataSet* d, const QString& name) {
    return MaWiersz(d) ? TekstJesliJest(*d, name) : QString();
}

int Liczba(const KvnDataSet* d, const QString& name) {
    return MaWiersz(d) ? LiczbaJesliJest(*d, name) : 0;
}

QString Tekst(const KvnDataSet* d, const char* name) {
    return Tekst(d, QString::fromLatin1(name));
}

int Liczba(const KvnDataSet* d, const char* name) {
    return Liczba(d, QString::fromLatin1(name));
}

QString TekstSurowy(const KvnDataSet* d, const char* name) {
    return TekstSurowy(d, QString::fromLatin1(name));
}

QString TekstSurowy(const KvnDataSet* d, const QString& name) {
    return MaWiersz(d) ? TekstSurowyJesliJest(*d, name) : QString();
}

double LiczbaRzeczywista(const KvnDataSet* d, const char* name) {
    return MaWiersz(d) ? LiczbaRzeczywistaJesliJest(*d, name) : 0.0;
}

QDateTime Data(const KvnDataSet* d, const char* name) {
    return Data(d, QString::fromLatin1(name));
}

QDateTime Data(const KvnDataSet* d, const QString& name) {
    return MaWiersz(d) ? DataJesliJest(*d, name) : QDateTime();
}

QString TekstZWiersza(const KvnDataSet* d, const char* name) {
    return MaWiersz(d) ? Tekst(*d, name) : QString();
}

int LiczbaZWiersza(const KvnDataSet* d, const char* name) {
    return MaWiersz(d) ? Liczba(*d, name) : 0;
}

KvnDataSetState AnulujWiersz(TKvnClientDataSet& d) {
    const KvnDataSetState stan = d.State();
    if (!Edytowany(d))
        return stan;
    d.Cancel();
    if (stan == KvnDataSetState::Insert)
        d.Close();
    return stan;
}

void UsunBiezacyWiersz(QObject* sender, TKvnClientDataSet& d) {
    WTransakcji(sender, [&d] {
        d.Delete();
        if (d.ApplyUpdates(0) == 0)
            return;
        // A refusal that no handler raised would leave the row gone from the screen and its
        // deletion in the log, to be tried again at the next save: it fails the unit instead,
        // whose rollback puts the row back as it was. The unit's error text says why, after ours.
        QString tekst = QStringLiteral("Nie usunięto wiersza: baza danych odmówiła jego usunięcia");
        const QString powod = TransactionErrorText();
        if (!powod.isEmpty())
            tekst += QStringLiteral("\n\r") + powod;
        SetTransactionErrorText(tekst);
        throw EKvnError(tekst);
    });
}

void UsunWiersz(QObject* sender, TKvnClientDataSet& d) {
    UsunBiezacyWiersz(sender, d);
    d.Close();
}

TKvnClientDataSet* NowyZbiorRejestru(QObject* owner, const QString& name, TKvnDataSetProvider*& provider) {
    provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), owner);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* dataSet = new TKvnClientDataSet(owner);
    dataSet->setObjectName(name);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    dataSet->KvnCalcMode = kvncmStandard;
    return dataSet;
}

QString Tekst(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsString().trimmed() : QString();
}

int Liczba(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsInteger() : 0;
}

void UstawPoleZestawu(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField& field = f.FieldByName(QString::fromLatin1(name));
    const int size = field.Field ? field.Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field.FValue = value.toString().left(size);
    else
        field.FValue = value;
}

QString TekstParametru(const TKvnParamList& list, const char* section, const char* key) {
    return TekstParametru(list, QString::fromLatin1(section), QString::fromLatin1(key));
}

QString TekstParametru(const TKvnParamList& list, const QString& section, const QString& key) {
    return list.ReadAsString(section, key).trimmed();
}

QString KlauzulaWhere(const QStringList& conditions, const QString& separator) {
    return conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(separator);
}

namespace {

const TKvnOpenDataField* Pole(const TKvnOpenDataObject& o, const char* name) {
    return o.FindField(QString::fromLatin1(name));
}

} // namespace

int Liczba(const TKvnOpenDataObject& o, const char* name) {
    const TKvnOpenDataField* f = Pole(o, name);
    return f ? f->AsInteger() : 0;
}

QString Tekst(const TKvnOpenDataObject& o, const char* name) {
    const TKvnOpenDataField* f = Pole(o, name);
    return f ? f->AsString().trimmed() : QString();
}

QDateTime Data(const TKvnOpenDataObject& o, const char* name) {
    const TKvnOpenDataField* f = Pole(o, name);
    const QDateTime value = f ? f->AsDateTime() : QDateTime();
    return value.isValid() && value.date() > QDate(1899, 12, 30) ? value : QDateTime();
}

bool Logiczne(const TKvnOpenDataObject& o, const char* name) {
    const TKvnOpenDataField* f = Pole(o, name);
    return f && f->AsBoolean();
}

bool Czytaj(TKvnSqlQuery& query, const QString& sql, const QVariant& key) {
    query.SQL = {sql};
    query.Params = {key};
    query.Open();
    return !query.IsEmpty();
}

QString Tekst(const TKvnSqlQuery& query, const char* column) {
    return TranslatePolish(query.FieldByName(QString::fromLatin1(column)).AsString(), false).trimmed();
}

QVariant WartoscKolumny(const KvnRecordFields& row, const QString& column) {
    const int index = row.FieldIndex(column);
    return index < 0 ? QVariant() : row.FieldData(index);
}

QString TekstKolumny(const KvnRecordFields& row, const QString& column) {
    return WartoscKolumny(row, column).toString();
}

int LiczbaKolumny(const KvnRecordFields& row, const QString& column) {
    return WartoscKolumny(row, column).toInt();
}

double LiczbaRzeczywistaKolumny(const KvnRecordFields& row, const QString& column) {
    return WartoscKolumny(row, column).toDouble();
}
