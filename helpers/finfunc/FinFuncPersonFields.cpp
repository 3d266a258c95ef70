#include "helpers/finfunc/FinFuncPersonFields.h"

#include "helpers/finfunc/FinFunc.h"
#include "platform/data/KvnDataSet.h"

namespace {

QDate DateOf(const KvnField& field) {
    return field.IsNull() ? QDate() : field.AsDateTime().date();
}

} // namespace

void UstalPlec(KvnField& firstName, KvnField& pesel, KvnField& sex) {
    if (const auto value = UstalPlec(firstName.AsString(), pesel.AsString(), sex.AsString()))
        sex.SetAsString(*value);
}

void UzupelnijDateUrodzenia(KvnField& pesel, KvnField& birthDate) {
    const auto date = UzupelnijDateUrodzenia(pesel.AsString(), DateOf(birthDate));
    if (!date)
        return;
    if (date->isValid())
        birthDate.SetAsDateTime(date->startOfDay());
    else
        birthDate.Clear();
}

bool SprawdzPesel(KvnDataSet& dataset, QString& message) {
    return SprawdzPesel(dataset.FieldByName(QStringLiteral("pesel")).AsString(),
                        dataset.FieldByName(QStringLiteral("plec")).AsString(),
                        DateOf(dataset.FieldByName(QStringLiteral("DataUrodzenia"))), message);
}
