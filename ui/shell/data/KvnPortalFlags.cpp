#include "ui/shell/data/KvnPortalFlags.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"

void TKvnPortalFlags::Load(TdmDataBase& dataBase, TKvnProgram& program) {
    auto query = dataBase.NewQuery();
    const auto system = dataBase.QuickExecSQL(*query, {QStringLiteral("SELECT WPortalu FROM Systemu_dane")},
                                              {}, QStringLiteral("WPortalu"));
    program.WPortalu = system && system->AsString() == QStringLiteral("T");
    dataBase.QuickExecSQL(*query,
                          {QStringLiteral("SELECT WPortalu, Prawa, LINK_LIVI FROM Osoby"),
                           QStringLiteral("WHERE klucz = :klucz")},
                          {program.UserKey});
    if (query->IsEmpty()) {
        program.UserWPortalu = false;
        program.UserVideo = false;
        program.UserPotwAnuluj = false;
        return;
    }
    program.UserWPortalu = query->FieldByName(QStringLiteral("WPortalu")).AsString() == QStringLiteral("T");
    program.UserVideo = !query->FieldByName(QStringLiteral("LINK_LIVI")).AsString().isEmpty();
    const TKvnParamList rights(query->FieldByName(QStringLiteral("Prawa")).AsString());
    program.UserPotwAnuluj =
        rights.ReadAsBoolean(QStringLiteral("Ogolne"), QStringLiteral("PotwierdzenieAnulowania"), false);
}
