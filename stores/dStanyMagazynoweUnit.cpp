#include "stores/dStanyMagazynoweUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "platform/data/KvnDataSet.h"
#include "stores/MagFunc.h"

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaStanu[] = {
    {"SaDokumenty", B, 0}, {"NazwImie", S, 50},      {"Adres", S, 100},       {"NazwImieAdres", S, 150},
    {"Odchylenie", F, 0},  {"Ilosc_w_opak", F, 0},   {"Ilosc_j_miary", F, 0}, {"Ilosc_dawek", F, 0},
    {"Dawka", F, 0},       {"CenaOpak", F, 0},       {"CenaDawki", F, 0},     {"IloscOpak", F, 0},
    {"DoZSMOPL", S, 30},   {"Chemioterapia", S, 30},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"OpisGrupy", S, 50},      {"IloscOpak", F, 0},  {"OpisJM", S, 15},         {"OpisJM_ewid", S, 15},
    {"OpisJM_opak", S, 15},    {"CenaOpak", F, 0},   {"NazwImie", S, 50},       {"Adres", S, 100},
    {"NazwImieAdres", S, 150}, {"Odchylenie", F, 0}, {"OpisTypuWizyty", S, 30},
};

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField* field = f.FindField(QString::fromLatin1(name));
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field->FValue = value.toString().left(size);
    else
        field->FValue = value;
}

double Ulamek(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsFloat() : 0;
}

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

// Name, address and both of a patient read from the register (letters as stored).
void OpisPacjenta(TKvnFields& f, const KvnRecordFields& pacjent) {
    Ustaw(f, "NazwImie", NazwiskoImie(pacjent));
    Ustaw(f, "Adres", Adres(pacjent));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdres(pacjent));
}

// The same of the row's own patient columns, whose letters the dataset converted already.
void OpisPacjentaWiersza(TKvnFields& f) {
    const TKvnFieldsRecord wiersz(f);
    Ustaw(f, "NazwImie", NazwiskoImieRekordu(wiersz));
    Ustaw(f, "Adres", AdresRekordu(wiersz));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(wiersz));
}

} // namespace

TZapytaniaStanu::TZapytaniaStanu() = default;
TZapytaniaStanu::~TZapytaniaStanu() = default;

QString NazwaWSlowniku(const QString& slownik, const QString& kod) {
    if (kod.isEmpty())
        return {};
    const QString klucz = kod + u'=';
    for (const QString& linia : slownik.split(u'\n')) {
        const QString l = linia.trimmed();
        if (l.startsWith(klucz, Qt::CaseInsensitive))
            return l.mid(klucz.size());
    }
    return {};
}

void DodajPolaWMagazynie(KvnDataSet& stan) {
    AddFields(stan, kPolaStanu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void WMagazynieOblicz(TKvnFields& f, TZapytaniaStanu& z) {
    const double ilosc = Ulamek(f, "ILOSC");
    const double wartosc = Ulamek(f, "WARTOSC");
    const double cena = Ulamek(f, "CENA");
    Ustaw(f, "Odchylenie", RoundValue(wartosc - ilosc * cena, 2));
    const int klucz = Liczba(f, "KLUCZ");
    bool saDokumenty = false;
    if (klucz > 0) {
        if (!z.Dokumenty)
            z.Dokumenty = Baza().NewQuery();
        saDokumenty = Baza().IsRecord(
            *z.Dokumenty, {QStringLiteral("SELECT FIRST 1 1 FROM PozycjaObrotu WHERE WMagazynie = :w")},
            {klucz});
    }
    Ustaw(f, "SaDokumenty", saDokumenty);
    if (const int pacjent = Liczba(f, "PACJENT"); pacjent > 0) {
        if (!z.Pacjent)
            z.Pacjent = Baza().NewQuery();
        if (CzytajPacjenta(*z.Pacjent, pacjent) && !z.Pacjent->Eof())
            OpisPacjenta(f, *z.Pacjent);
    }
    double naOpak = 0, jMiary = 0, dawek = 0, dawka = 0;
    QString zsmopl, chemia;
    if (const int produkt = Liczba(f, "PRODUKT"); produkt > 0) {
        if (!z.Produkt)
            z.Produkt = Baza().NewQuery();
        TKvnSqlQuery& q = *z.Produkt;
        Baza().QuickExecSQL(
            q,
            {QStringLiteral("SELECT ILOSC_W_OPAK, ILOSC_J_MIARY, ILOSC_DAWEK, DAWKA, DO_ZSMOPL,"),
             QStringLiteral("  CHEMIOTERAPIA FROM Produkty WHERE KLUCZ = :k")},
            {produkt});
        if (!q.Eof()) {
            naOpak = q.Fields(0).AsFloat();
            jMiary = q.Fields(1).AsFloat();
            dawek = q.Fields(2).AsFloat();
            dawka = q.Fields(3).AsFloat();
            if (q.Fields(4).AsString().trimmed() == u"T")
                zsmopl = QStringLiteral("Sprawozdawane do ZSMOPL");
            if (q.Fields(5).AsString().trimmed() == u"T")
                chemia = QStringLiteral("Do chemioterapii");
        }
    }
    Ustaw(f, "Ilosc_w_opak", naOpak);
    Ustaw(f, "Ilosc_j_miary", jMiary);
    Ustaw(f, "Ilosc_dawek", dawek);
    Ustaw(f, "Dawka", dawka);
    Ustaw(f, "DoZSMOPL", zsmopl);
    Ustaw(f, "Chemioterapia", chemia);
    Ustaw(f, "CenaDawki", dawek > 0 ? cena / dawek : 0.0);
    const double iloscOpak = naOpak > 0 ? ilosc / naOpak : 0.0;
    Ustaw(f, "IloscOpak", iloscOpak);
    Ustaw(f, "CenaOpak", iloscOpak > 0 ? wartosc / iloscOpak : 0.0);
}

void DodajPolaWykazuStanow(KvnDataSet& wykaz) {
    AddFields(wykaz, kPolaWykazu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void WykazStanowOblicz(TKvnFields& f) {
    const double ilosc = Ulamek(f, "ILOSC");
    const double naOpak = Ulamek(f, "ILOSC_W_OPAK");
    const double cena = Ulamek(f, "CENA");
    // The list leaves the package figures empty where a product has no package size.
    Ustaw(f, "IloscOpak", naOpak > 0 ? QVariant(ilosc / naOpak) : QVariant());
    Ustaw(f, "CenaOpak", naOpak > 0 ? QVariant(cena * naOpak) : QVariant());
    Ustaw(f, "Odchylenie", RoundValue(Ulamek(f, "WARTOSC") - ilosc * cena, 2));
    const QString typ = Tekst(f, "TYP");
    Ustaw(f, "OpisGrupy", NazwaGrupyMaterialu(Tekst(f, "GRUPA"), typ));
    Ustaw(f, "OpisJM", NazwaJednostkiMiary(Tekst(f, "JM"), typ));
    Ustaw(f, "OpisJM_ewid", NazwaJednostkiMiary(Tekst(f, "JM_EWID"), typ));
    const QString opak = Tekst(f, "JM_OPAK");
    Ustaw(f, "OpisJM_opak",
          opak.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QStringLiteral("Opakowania"), opak));
    OpisPacjentaWiersza(f);
    const QString typWizyty = Tekst(f, "TYPWIZYTY");
    Ustaw(f, "OpisTypuWizyty",
          typWizyty.isEmpty() ? QString() : NazwaWSlowniku(SlownikTypowPobytow(), typWizyty));
}
