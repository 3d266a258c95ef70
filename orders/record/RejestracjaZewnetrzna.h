#pragma once

#include "framework/extensions/KvnAPIDefinitions.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class KvnDataSet;
class QObject;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;

// A medical-record window's registration with the hospital's extension package under the
// identifier of a form set, the events the package asked for, and the package's requests on the
// window's entry. The registration goes with this object at the latest.
class TRejestracjaZewnetrzna {
public:
    TRejestracjaZewnetrzna() = default;
    ~TRejestracjaZewnetrzna();
    TRejestracjaZewnetrzna(const TRejestracjaZewnetrzna&) = delete;
    TRejestracjaZewnetrzna& operator=(const TRejestracjaZewnetrzna&) = delete;

    // Registers AForm under AIdent; an empty identifier registers nothing and leaves no events.
    void Podlacz(const QString& AIdent, QObject* AForm, TKvnOpenDataObject* AObiekt,
                 const TOnFormFunctionCall& AZapis, const TOnFormDataCall& AOdczyt);
    void Odlacz();
    // Raised only when the package named the event; its errors stop the caller.
    void Zdarzenie(const QString& AZdarzenie) const;

    // "POLEDANYCH" (source, field, value) on an entry: source "HISTORIA" is the entry, "MEMO" the
    // memo record over its DANE, where "Section;Key" names a value by its place in DANE when no
    // field has that name. Dates are read locale first, then year first, then day first.
    static void ZapiszPole(KvnDataSet& AHistoria, TKvnMemoRecordDataSet* AMemo, const QVariantList& AArgs);
    // "POLEDANYCH" (source, field): the value, null when there is no such field.
    static QVariant OdczytajPole(const KvnDataSet& AHistoria, TKvnMemoRecordDataSet* AMemo,
                                 const QVariantList& AArgs);

    QString FIdentZewnetrzny;
    QString FFunkcjeZewnetrzne;

private:
    QObject* m_forma = nullptr;
};
