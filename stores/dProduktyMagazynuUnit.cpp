#include "stores/dProduktyMagazynuUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"
#include "stores/PolaRekordu.h"

#include <QDate>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaIndeksu[] = {{"OpisJM", S, 15}, {"OpisGrupy", S, 50}};
const KvnFieldSpec kPolaProduktu[] = {{"OpisJM", S, 15},
                                      {"OpisJMOpk", S, 15},
                                      {"SaDokumenty", B, 0},
                                      {"OpisPelny", S, 200},
                                      {"BladEAN", S, 100}};
const KvnFieldSpec kPolaWykazu[] = {
    {"StanBiezacyZakladu", F, 0}, {"StanBiezacyZakladuOpk", F, 0}, {"OpisJM", S, 15}, {"OpisJMOpk", S, 15},
    {"OpisGrupy", S, 50},         {"OpisPelny", S, 200},           {"Minimum", F, 0}, {"Partia", F, 0},
    {"MinimumOpak", F, 0},
};
const KvnFieldSpec kPolaZakladow[] = {{"MinimumOpk", F, 0}};
const KvnFieldSpec kPolaKodow[] = {{"Opis", S, 100}};

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

TKvnSqlQuery& Zapytanie(std::unique_ptr<TKvnSqlQuery>& q) {
    if (!q)
        q = Baza().NewQuery();
    return *q;
}

QString Opakowanie(const QString& kod) {
    return kod.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QStringLiteral("Opakowania"), kod);
}

QString Polacz(QString a, const QString& b, const QString& sep = QStringLiteral(", ")) {
    AddText(a, sep, b);
    return a;
}

} // namespace

TZapytaniaProduktow::TZapytaniaProduktow() = default;
TZapytaniaProduktow::~TZapytaniaProduktow() = default;

QString OpisPelnyProduktu(const QString& ANazwa, const QString& AProducent, const QString& AOpis,
                          const QString& ATypMaterialu) {
    if (ATypMaterialu != u"L")
        return ANazwa;
    return Polacz(Polacz(ANazwa, AProducent), AOpis);
}

void DodajPolaIndeksu(KvnDataSet& indeks) {
    AddFields(indeks, kPolaIndeksu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void IndeksOblicz(TKvnFields& f) {
    const QString typ = Tekst(f, "TYP");
    UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(f, "JM"), typ));
    // Groups of drugs for drug entries, of materials for every other kind.
    UstawWartosc(f, "OpisGrupy",
                 NazwaGrupyMaterialu(Tekst(f, "GRUPA"), typ == u"L" ? typ : QStringLiteral("M")));
}

void DodajPolaProduktu(KvnDataSet& produkty) {
    AddFields(produkty, kPolaProduktu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void ProduktOblicz(TKvnFields& f, const QString& ATypMaterialu, TZapytaniaProduktow& z) {
    UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(f, "JM_EWID"), ATypMaterialu));
    UstawWartosc(f, "OpisJMOpk", Opakowanie(Tekst(f, "JM_OPAK")));
    UstawWartosc(f, "OpisPelny",
                 OpisPelnyProduktu(Tekst(f, "NAZWA_HANDLOWA"), Tekst(f, "PRODUCENT"), Tekst(f, "OPIS"),
                                   ATypMaterialu));
    const int klucz = Liczba(f, "KLUCZ");
    UstawWartosc(f, "SaDokumenty",
                 klucz > 0 && Baza().IsRecord(
                                  Zapytanie(z.Dokumenty),
                                  {QStringLiteral("SELECT FIRST 1 1 FROM WMagazynie W JOIN PozycjaObrotu P"),
                                   QStringLiteral("  ON P.WMagazynie = W.KLUCZ WHERE W.Produkt = :p")},
                                  {klucz}));
    QString blad;
    if (const QString kod = Tekst(f, "KOD_KRESKOWY"); !kod.isEmpty()) {
        TKvnSqlQuery& q = Zapytanie(z.InnyKod);
        Baza().QuickExecSQL(q,
                            {QStringLiteral("SELECT FIRST 1 KOD_NFZ FROM Produkty"),
                             QStringLiteral("WHERE KOD_KRESKOWY = :k AND KLUCZ <> :p")},
                            {kod, klucz});
        if (!q.Eof()) {
            blad = QStringLiteral("Istnieje inny produkt o tym samym kodzie kreskowym");
            const int nfz = Liczba(f, "KOD_NFZ");
            const int inny = q.Fields(0).AsInteger();
            if (nfz > 0 && inny > 0 && nfz != inny)
                blad += QStringLiteral(" (dotyczy innego kodu NFZ)");
        }
    }
    UstawWartosc(f, "BladEAN", blad);
}

void DodajPolaWykazuProduktow(KvnDataSet& wykaz) {
    AddFields(wykaz, kPolaWykazu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void WykazProduktowOblicz(TKvnFields& f, int AMagazyn, int AReceptariusz, TZapytaniaProduktow& z) {
    const QString typ = Tekst(f, "TYP");
    UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(f, "JM_EWID"), typ));
    UstawWartosc(f, "OpisJMOpk", Opakowanie(Tekst(f, "JM_OPAK")));
    UstawWartosc(f, "OpisGrupy",
                 NazwaGrupyMaterialu(Tekst(f, "GRUPA"), typ == u"L" ? typ : QStringLiteral("M")));
    UstawWartosc(
        f, "OpisPelny",
        OpisPelnyProduktu(Tekst(f, "NAZWA_HANDLOWA"), Tekst(f, "PRODUCENT"), Tekst(f, "OPIS_1"), typ));
    const int produkt = Liczba(f, "KLUCZ");
    const double naOpak = Rzeczywista(f, "ILOSC_W_OPAK");
    if (AMagazyn > 0) {
        TKvnSqlQuery& q = Zapytanie(z.StanZakladu);
        Baza().QuickExecSQL(
            q,
            {QStringLiteral("SELECT SUM(ILOSC) FROM WMagazynie WHERE ZAKLAD = :z AND PRODUKT = :p"),
             QStringLiteral("  AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :d)")},
            {AMagazyn, produkt, KvnClock::Instance().Now().date()});
        const double stan = RoundValue(q.Eof() ? 0 : q.Fields(0).AsFloat(), 4);
        UstawWartosc(f, "StanBiezacyZakladu", stan);
        if (naOpak > 0)
            UstawWartosc(f, "StanBiezacyZakladuOpk", RoundValue(stan / naOpak, 2));
    }
    if (AReceptariusz > 0 && naOpak > 0) {
        TKvnSqlQuery& q = Zapytanie(z.Receptariusz);
        Baza().QuickExecSQL(
            q,
            {QStringLiteral(
                "SELECT MINIMUM, PARTIA FROM Zaklady_produktow WHERE ZAKLAD = :z AND PRODUKT = :p")},
            {AReceptariusz, produkt});
        if (!q.Eof()) {
            const double minimum = q.Fields(0).AsFloat();
            UstawWartosc(f, "Minimum", minimum);
            UstawWartosc(f, "MinimumOpak", RoundValue(minimum / naOpak, 2));
            UstawWartosc(f, "Partia", q.Fields(1).AsFloat());
        }
    }
}

void DodajPolaZakladowProduktow(KvnDataSet& zaklady) {
    AddFields(zaklady, kPolaZakladow, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void ZakladyProduktowOblicz(TKvnFields& f, int AProdukt, double AIloscWOpak) {
    if (AProdukt > 0 && Liczba(f, "PRODUKT") == AProdukt && AIloscWOpak > 0)
        UstawWartosc(f, "MinimumOpk", RoundValue(Rzeczywista(f, "MINIMUM") / AIloscWOpak, 4));
}

void DodajPolaKodowProduktow(KvnDataSet& kody) {
    AddFields(kody, kPolaKodow, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void KodyProduktowOblicz(TKvnFields& f, TZapytaniaProduktow& z) {
    const QString typ = Tekst(f, "TYP");
    if (typ == u"FIRMA") {
        if (const int dostawca = Liczba(f, "DOSTAWCA"); dostawca > 0)
            UstawWartosc(f, "Opis", OpisObiektu(QStringLiteral("K"), dostawca));
        return;
    }
    const QString kod = Tekst(f, "KOD");
    const QString bloz7 = Tekst(f, "BLOZ7");
    if (kod.isEmpty() && bloz7.isEmpty())
        return;
    TKvnSqlQuery& q = Zapytanie(z.KodBazy);
    Baza().QuickExecSQL(q,
                        {QStringLiteral("SELECT FIRST 1 DAWKA, OPAKOWANIE FROM Bazyl_kody"),
                         QStringLiteral("WHERE TYP = :t AND (BAZYL = :k OR BLOZ7 = :b)")},
                        {typ, kod, bloz7});
    if (q.Eof())
        return;
    QString opis;
    if (const QString dawka = Tekst(q, "DAWKA"); !dawka.isEmpty())
        opis = QStringLiteral("Dawka ") + dawka;
    if (const QString opak = Tekst(q, "OPAKOWANIE"); !opak.isEmpty())
        AddText(opis, QStringLiteral(", "), QStringLiteral("Opak. ") + opak);
    UstawWartosc(f, "Opis", opis);
}
