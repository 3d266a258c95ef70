#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

// An in-memory dataset of a module's shape: its stored fields, its calculated fields and one
// routine computing them from the row's field mirror and the dataset's calculation state.
class ZbiorObliczany {
public:
    using Oblicz = std::function<void(TKvnFields&, TKvnParamList&)>;

    ZbiorObliczany(std::initializer_list<KvnFieldSpec> dane, std::initializer_list<KvnFieldSpec> obliczane,
                   Oblicz oblicz)
        : m_oblicz(std::move(oblicz)) {
        d.KvnTranslateMode = kvntrNone;
        d.KvnCalcMode = kvncmOnDataSet;
        AddFields(d, dane, KvnFieldKind::Data);
        AddFields(d, obliczane, KvnFieldKind::Calculated);
        d.OnCalcFields = [this](KvnDataSet&) { m_oblicz(d.KvnFields(), d.KvnDataSetCustomState()); };
        d.CreateDataSet();
        if (d.KvnFields().Count() == 0)
            d.KvnFields().CreateFields(d, [](KvnField&) {});
    }

    // Appends a row of the values (field=value pairs) and stays on it.
    void Wiersz(std::initializer_list<std::pair<const char*, QVariant>> wartosci) {
        d.Append();
        for (const auto& [pole, wartosc] : wartosci)
            d.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
        d.Post();
    }

    QString T(const char* pole) const { return d.FieldByName(QString::fromLatin1(pole)).AsString(); }
    double F(const char* pole) const { return d.FieldByName(QString::fromLatin1(pole)).AsFloat(); }
    // "T" or "F".
    QString B(const char* pole) const {
        return d.FieldByName(QString::fromLatin1(pole)).AsBoolean() ? QStringLiteral("T")
                                                                    : QStringLiteral("F");
    }

    TKvnClientDataSet d;

private:
    Oblicz m_oblicz;
};
