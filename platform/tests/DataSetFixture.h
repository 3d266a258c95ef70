#pragma once

#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnRowLoader.h"
#include "testsupport/QtPrinters.h"

#include <QLocale>
#include <QStringList>
#include <QVariantList>
#include <vector>

// A dataset whose "database" is a list of rows in the test; every open loads them in bulk, as
// a provider does.
class TestDataSet : public KvnDataSet {
public:
    using KvnDataSet::KvnDataSet;

    KvnFieldDefs Columns;
    std::vector<QVariantList> Rows;

protected:
    void OpenData() override {
        FieldDefs() = Columns;
        KvnRowLoader loader = BeginLoad();
        for (const QVariantList& row : Rows) {
            loader.AppendRow();
            for (int i = 0; i < row.size(); ++i)
                loader.SetValue(i, row[i]);
        }
    }
    void RefreshData() override { OpenData(); }
};

// Polish workstation settings: decimal comma, dates yyyy-mm-dd.
inline KvnFormatSettings PolishSettings() {
    KvnFormatSettings settings(QLocale(QLocale::Polish, QLocale::Poland));
    settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.DateSeparator = QLatin1Char('-');
    return settings;
}

// Writes the name of every event into a list, in order.
inline void RecordEvents(KvnDataSet& ds, QStringList& log) {
    const auto hook = [&log](KvnDataSet::Event& event, const char* name) {
        event = [&log, name](KvnDataSet&) { log << QString::fromLatin1(name); };
    };
    hook(ds.BeforeOpen, "BeforeOpen");
    hook(ds.AfterOpen, "AfterOpen");
    hook(ds.BeforeClose, "BeforeClose");
    hook(ds.AfterClose, "AfterClose");
    hook(ds.BeforeInsert, "BeforeInsert");
    hook(ds.AfterInsert, "AfterInsert");
    hook(ds.BeforeEdit, "BeforeEdit");
    hook(ds.AfterEdit, "AfterEdit");
    hook(ds.BeforePost, "BeforePost");
    hook(ds.AfterPost, "AfterPost");
    hook(ds.BeforeCancel, "BeforeCancel");
    hook(ds.AfterCancel, "AfterCancel");
    hook(ds.BeforeDelete, "BeforeDelete");
    hook(ds.AfterDelete, "AfterDelete");
    hook(ds.BeforeScroll, "BeforeScroll");
    hook(ds.AfterScroll, "AfterScroll");
    hook(ds.OnNewRecord, "OnNewRecord");
}

inline void ClearEvents(KvnDataSet& ds) {
    for (KvnDataSet::Event* event :
         {&ds.BeforeOpen, &ds.AfterOpen, &ds.BeforeClose, &ds.AfterClose, &ds.BeforeInsert, &ds.AfterInsert,
          &ds.BeforeEdit, &ds.AfterEdit, &ds.BeforePost, &ds.AfterPost, &ds.BeforeCancel, &ds.AfterCancel,
          &ds.BeforeDelete, &ds.AfterDelete, &ds.BeforeScroll, &ds.AfterScroll, &ds.OnNewRecord})
        *event = nullptr;
}

// Patients: KLUCZ, NAZWISKO, IMIE, KWOTA (money), DATA.
inline void FillPatients(TestDataSet& ds) {
    ds.Columns.Add("KLUCZ", KvnFieldType::Integer);
    ds.Columns.Add("NAZWISKO", KvnFieldType::String, 40);
    ds.Columns.Add("IMIE", KvnFieldType::String, 30);
    ds.Columns.Add("KWOTA", KvnFieldType::Currency);
    ds.Columns.Add("DATA", KvnFieldType::Date);
    ds.Rows = {
        {1, "Kowalski", "Jan", "10,50", QDate(2024, 1, 5)},
        {2, "Nowak", "Anna", "0,10", QDate(2024, 2, 1)},
        {3, "Łukasiewicz", "Ignacy", QVariant(), QDate(2023, 12, 24)},
        {4, "kowalczyk", "Jan", "7", QVariant()},
        {5, "Zieliński", "Ewa", "2,25", QDate(2024, 3, 8)},
    };
}

// The values of a field over all records in the current order.
inline QStringList Column(KvnDataSet& ds, const QString& field) {
    QStringList values;
    const KvnBookmark back = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next())
        values << (ds.FieldByName(field).IsNull() ? QStringLiteral("<null>")
                                                  : ds.FieldByName(field).AsString());
    if (ds.BookmarkValid(back))
        ds.GotoBookmark(back);
    ds.EnableControls();
    return values;
}
