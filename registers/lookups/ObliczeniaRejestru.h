#pragma once

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"

#include <QDate>
#include <QVariant>

// What the registers' calculated fields (firms, persons, patients) are computed with: the row's
// fields, the row as an address record, and readers and a setter by name. A field the row lacks
// reads as empty and is not set, since a dataset opened for a look-up holds only some of them.
class TObliczeniaRejestru {
public:
    // What the password field of a blocked patient-portal account holds.
    static constexpr QLatin1String kHasloZablokowane{"!!!!!!!!!"};

    explicit TObliczeniaRejestru(TKvnFields& AFields) : f(AFields), rekord(AFields) {}

protected:
    // Whether the calculation group is asked for.
    bool Mozna(const char* AGrupa) const { return f.CanCalculate(QString::fromLatin1(AGrupa)); }
    // A flag of the dataset's own state, false when it has none.
    bool Stan(const char* ASekcja, const char* AKlucz) const {
        return f.KvnDataSetCustomState &&
               f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(ASekcja),
                                                      QString::fromLatin1(AKlucz), false);
    }
    QString Tekst(const char* ANazwa) const { return ::Tekst(f, ANazwa); }
    int Liczba(const char* ANazwa) const { return ::Liczba(f, ANazwa); }
    QDate Data(const char* ANazwa) const {
        const TKvnField* field = f.FindField(QString::fromLatin1(ANazwa));
        return field && !field->IsNull() ? field->AsDateTime().date() : QDate();
    }
    // A text is cut to the field's size.
    void Ustaw(const char* ANazwa, const QVariant& AWartosc) {
        TKvnField* field = f.FindField(QString::fromLatin1(ANazwa));
        if (!field)
            return;
        if (AWartosc.typeId() == QMetaType::QString && field->Field && field->Field->Size() > 0)
            field->FValue = AWartosc.toString().left(field->Field->Size());
        else
            field->FValue = AWartosc;
    }

    // The row's patient-portal login and what its password field shows: blocked, declared, or
    // the default password the portal computes from the login (ADomyslne()), which is shown only
    // to holders of the right and never written anywhere.
    template <class Domyslne> void LoginPortalu(const QString& ALogin, Domyslne ADomyslne) {
        Ustaw("iLoginKlucz", ALogin);
        const QString haslo = Tekst("IHASLO");
        if (haslo == kHasloZablokowane)
            Ustaw("iLoginHaslo", QStringLiteral("Hasło zablokowane"));
        else if (!haslo.isEmpty())
            Ustaw("iLoginHaslo", QStringLiteral("Hasło zadeklarowano"));
        else
            Ustaw("iLoginHaslo", QStringLiteral("Domyślne hasło : ") + ADomyslne());
    }

    TKvnFields& f;
    TKvnFieldsRecord rekord;
};
