#include "prescriptions/medicines/dBazyLekowUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFields.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

void WykazLekowOblicz(TKvnFields& f, std::unique_ptr<TKvnSqlQuery>& zapytanie) {
    TKvnField* producent = f.FindField(QStringLiteral("PRODUCENT"));
    if (!producent || !f.CanCalculate(QStringLiteral("PRODUCENT")))
        return;
    const QString typ = Tekst(f, "TYP");
    const QString kod = Tekst(f, "SL_PROD");
    if (typ.isEmpty() || typ == u"MZREF" || kod.isEmpty())
        return;
    if (!zapytanie) {
        zapytanie = TdmDataBase::GlobalRequired().NewQuery();
        zapytanie->SQL = {QStringLiteral("SELECT Kraj, Producent"), QStringLiteral("FROM BAZYL_PRODUCENCI"),
                          QStringLiteral("WHERE typ = :typ AND sl_prod = :prod")};
    }
    zapytanie->Params = {typ, kod};
    zapytanie->Open();
    if (!zapytanie->Eof()) {
        producent->SetAsString(Tekst(*zapytanie, "PRODUCENT"));
        if (TKvnField* kraj = f.FindField(QStringLiteral("KRAJ")))
            kraj->SetAsString(Tekst(*zapytanie, "KRAJ"));
    }
    zapytanie->Close();
}
