#include "registers/firms/dFirmyUnit.h"

#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "platform/data/KvnDataSet.h"
#include "registers/lookups/ObliczeniaRejestru.h"

namespace {

const KvnFieldSpec kPolaFirm[] = {
    {"Adres", KvnFieldType::String, 100},          {"AdresKoresp", KvnFieldType::String, 80},
    {"AdresUlDomLokal", KvnFieldType::String, 60}, {"NazwaIAdres", KvnFieldType::String, 150},
    {"iLoginKlucz", KvnFieldType::String, 30},     {"iLoginHaslo", KvnFieldType::String, 30},
    {"iLoginHasloDod", KvnFieldType::String, 30},  {"NipFirmyLubCentrali", KvnFieldType::String, 13},
    {"OpisCentrali", KvnFieldType::String, 150},   {"AdrKodTeryt_opis", KvnFieldType::String, 60},
    {"Wlasciciel", KvnFieldType::Boolean, 0},      {"DodWlasciciel", KvnFieldType::Boolean, 0},
};

QVariant Pierwszy(const QStringList& sql, const QVariantList& params, const QString& field) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto value = db.QuickExecSQL(*query, sql, params, field);
    return value && !query->IsEmpty() ? value->Value() : QVariant();
}

bool Jest(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, sql, params);
}

class ObliczeniaFirmy : public TObliczeniaRejestru {
public:
    using TObliczeniaRejestru::TObliczeniaRejestru;

    void Licz() {
        if (Mozna("Adres"))
            Ustaw("Adres", AdresRekordu(rekord));
        if (Mozna("AdresKoresp"))
            Ustaw("AdresKoresp", AdresKorespondencyjnyRekordu(rekord));
        if (Mozna("NazwaIAdres")) {
            QString tekst = Tekst("NAZWA");
            AddText(tekst, QStringLiteral(", "), AdresRekordu(rekord));
            Ustaw("NazwaIAdres", tekst);
            Ustaw("AdresUlDomLokal", UlicaDomLokalRekordu(rekord));
        }
        if (Mozna("AdrKodTeryt_opis"))
            Ustaw("AdrKodTeryt_opis", OpisKoduTerytorialnego(Tekst("ADRKODTERYT")));
        if (Stan("STAN", "SZUKANIE"))
            return;
        const int klucz = Liczba("KLUCZ");
        const int centrala = Liczba("CENTRALA");
        if (Mozna("OpisCentrali"))
            Ustaw("OpisCentrali",
                  centrala > 0 ? OpisObiektuZAdresem(QStringLiteral("K"), centrala) : QString());
        if (Stan("PRAWA", "IFIRMA"))
            Portal(klucz);
        QString nip = Tekst("NIP");
        if (nip.isEmpty() && centrala > 0)
            nip = Pierwszy({QStringLiteral("SELECT Nip FROM Firmy WHERE Klucz = :k")}, {centrala},
                           QStringLiteral("NIP"))
                      .toString()
                      .trimmed();
        Ustaw("NipFirmyLubCentrali", nip);
        Ustaw("Wlasciciel", klucz != 0 && klucz == FirmKey());
        Ustaw("DodWlasciciel", Jest({QStringLiteral("SELECT 1 FROM Zaklady WHERE Firma = :k")}, {klucz}));
    }

private:
    void Portal(int klucz) {
        const QString login = QStringLiteral("F") + EncodeNumber(klucz);
        LoginPortalu(login, [&] { return ScrambleText(login + u'F', RotatedKey(klucz % 13)); });
        Ustaw("iLoginHasloDod", ScrambleText(login + u'F', RotatedKey(klucz % 11)));
    }
};

// Another firm than `klucz` matching the condition.
bool InnaFirma(const QString& warunek, int klucz, QVariantList params) {
    params << klucz;
    return Jest({QStringLiteral("SELECT 1 FROM Firmy"),
                 QStringLiteral("WHERE (") + warunek + QStringLiteral(") AND Klucz <> :k")},
                params);
}

QString TestPrzedZapisem(const TKvnFields& f) {
    const auto tekst = [&f](const char* name) {
        const TKvnField* field = f.FindField(QString::fromLatin1(name));
        return field ? field->AsString().trimmed() : QString();
    };
    const TKvnField* pole = f.FindField(QStringLiteral("KLUCZ"));
    const int klucz = pole ? pole->AsInteger() : 0;
    QString komunikat;
    const QString nip = tekst("NIP");
    if (!nip.isEmpty()) {
        SprawdzNipUE(QStringLiteral("PL"), nip, komunikat);
        if (!komunikat.isEmpty())
            return komunikat;
        if (InnaFirma(QStringLiteral("Nip = :n OR NipBezKresek = :b"), klucz, {nip, BezKresekISpacji(nip)}))
            return QStringLiteral("Istnieje już NIP : ") + nip;
    }
    const QString ueNip = tekst("UE_NIP");
    const QString kraj = tekst("UE_KRAJ");
    if (!ueNip.isEmpty()) {
        SprawdzNipUE(kraj, ueNip, komunikat);
        if (!komunikat.isEmpty())
            return komunikat;
        if (InnaFirma(QStringLiteral("Ue_kraj = :u AND Ue_nip = :n"), klucz, {kraj, ueNip}))
            return QStringLiteral("Istnieje już NIP : ") + kraj + u' ' + ueNip;
    }
    const QString regon = tekst("REGON");
    if (!regon.isEmpty()) {
        if (regon.size() < 9)
            komunikat = QStringLiteral("Za krótki numer Regon");
        if (InnaFirma(QStringLiteral("Regon = :r"), klucz, {regon}))
            komunikat = QStringLiteral("Istnieje już REGON : ") + regon;
        if (!komunikat.isEmpty())
            return komunikat;
    }
    const QString ident = tekst("IDENT");
    if (!ident.isEmpty() && InnaFirma(QStringLiteral("Ident = :i"), klucz, {ident}))
        return QStringLiteral("Istnieje już identyfikator : ") + ident;
    return {};
}

} // namespace

void DodajPolaFirm(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaFirm);
}

QStringList ZaleznosciFirm() {
    return {QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("AdresKoresp=KORMIEJSCOWOSC;KORULICA;KORDOM;KORLOKAL"),
            QStringLiteral("NazwaIAdres=NAZWA;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("OpisCentrali=Centrala")};
}

void FirmyOblicz(TKvnFields& fields) {
    ObliczeniaFirmy(fields).Licz();
}

void FirmyTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error, TKvnDataSetTestResult& result) {
    if (mode == kvntmBeforePost) {
        const QString komunikat = TestPrzedZapisem(f);
        if (komunikat.isEmpty())
            return;
        error = komunikat;
        result = kvntrAbort;
        return;
    }
    if (mode != kvntmBeforeDelete)
        return;
    const TKvnField* klucz = f.FindField(QStringLiteral("KLUCZ"));
    const TKvnField* nazwa = f.FindField(QStringLiteral("NAZWA"));
    QString komunikat;
    if (MoznaUsunac(QStringLiteral("K"), klucz ? klucz->AsInteger() : 0,
                    nazwa ? nazwa->AsString().trimmed() : QString(), komunikat))
        return;
    error = komunikat;
    result = kvntrAbort;
}
