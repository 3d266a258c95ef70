#include "registers/units/dZakladyUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "platform/data/KvnDataSet.h"

namespace {

void Ustaw(TKvnFields& f, const char* name, const QString& value, int width) {
    TKvnField* field = f.FindField(QString::fromLatin1(name));
    if (field)
        field->FValue = value.left(width);
}

} // namespace

void DodajPolaZakladow(KvnDataSet& dataSet) {
    for (const char* name : {"OpisNadrzednego", "OpisSzefa", "OpisFirmy", "OpisPodmiotu"})
        dataSet.AddField(QString::fromLatin1(name), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    dataSet.AddField(QStringLiteral("OpisInstalacji_NFZ"), KvnFieldType::String, 30,
                     KvnFieldKind::Calculated);
    dataSet.AddField(QStringLiteral("AdrKodTeryt_opis"), KvnFieldType::String, 60, KvnFieldKind::Calculated);
}

QStringList ZaleznosciZakladow() {
    return {QStringLiteral("OpisNadrzednego=Nadrzedny"), QStringLiteral("OpisSzefa=Szef"),
            QStringLiteral("OpisInstalacji_NFZ=INSTALACJA_NFZ"),
            QStringLiteral("OpisPodmiotu=Podmiot_finansowy")};
}

void ZakladyOblicz(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (f.CanCalculate(QStringLiteral("OpisNadrzednego")) && Liczba(f, "NADRZEDNY") > 0)
        Ustaw(f, "OpisNadrzednego",
              OpisObiektuZapytaniem(*query, QStringLiteral("M"), Liczba(f, "NADRZEDNY")), 100);
    if (f.CanCalculate(QStringLiteral("OpisSzefa")) && Liczba(f, "SZEF") > 0)
        Ustaw(f, "OpisSzefa", OpisObiektuZapytaniem(*query, QStringLiteral("P"), Liczba(f, "SZEF")), 100);
    if (f.CanCalculate(QStringLiteral("OpisFirmy")) && Liczba(f, "FIRMA") > 0)
        Ustaw(f, "OpisFirmy", OpisObiektuZAdresemZapytaniem(*query, QStringLiteral("K"), Liczba(f, "FIRMA")),
              100);
    if (f.CanCalculate(QStringLiteral("OpisPodmiotu")) && Liczba(f, "PODMIOT_FINANSOWY") > 0)
        Ustaw(f, "OpisPodmiotu",
              OpisObiektuZAdresemZapytaniem(*query, QStringLiteral("K"), Liczba(f, "PODMIOT_FINANSOWY")),
              100);
    if (f.CanCalculate(QStringLiteral("OpisInstalacji_NFZ")) && Liczba(f, "INSTALACJA_NFZ") > 0)
        Ustaw(f, "OpisInstalacji_NFZ", OpisInstalacjiNFZ(Liczba(f, "INSTALACJA_NFZ")), 30);
    const TKvnField* teryt = f.FindField(QStringLiteral("ADRKODTERYT"));
    if (f.CanCalculate(QStringLiteral("AdrKodTeryt_opis")) && teryt)
        Ustaw(f, "AdrKodTeryt_opis", OpisKoduTerytorialnego(teryt->AsString().trimmed()), 60);
}

void ZakladyTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                       TKvnDataSetTestResult& result) {
    const TKvnField* nazwa = f.FindField(QStringLiteral("NAZWA"));
    const QString tekst = nazwa ? nazwa->AsString().trimmed() : QString();
    if (mode == kvntmBeforePost) {
        if (tekst.isEmpty()) {
            error = QStringLiteral("Brak nazwy jednostki organizacyjnej");
            result = kvntrAbort;
        }
        return;
    }
    if (mode != kvntmBeforeDelete)
        return;
    const int klucz = Liczba(f, "KLUCZ");
    QString komunikat;
    if (!MoznaUsunac(QStringLiteral("M"), klucz, tekst, komunikat)) {
        error = komunikat;
        result = kvntrAbort;
        return;
    }
    ExecWithParams({QStringLiteral("DELETE FROM Pracownicy WHERE Typ = 'Z' AND Gdzie = :k")}, {klucz});
}
