#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"

// The datasets of the module beside the header and its lines: the lists and bodies that read the
// database through providers of their own, and the tables kept in memory.

namespace {

using ksiegi::Struktura;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

// Field name; kind letter; size; section; key.
const QStringList kStrukturaMemo = {
    QStringLiteral("Uwagi;U;0;Uwagi;Uwagi"),
    QStringLiteral("TypPlatnosci;C;1;Ogolne;TypPlatnosci"),
    QStringLiteral("Bonifikata;N;0;Ogolne;Bonifikata"),
    QStringLiteral("RodzajeCen;C;3;Ogolne;RodzajeCen"),
    QStringLiteral("KlasGTU;C;100;VAT;KlasGTU"),
    QStringLiteral("KlasJPK;C;100;VAT;KlasJPK"),
    QStringLiteral("KlasExport;C;5;VAT;KlasExport"),
    QStringLiteral("TypDokum;C;10;VAT;TypDokum"),
    QStringLiteral("KorPdstOpod;B;0;VAT;KorPdstOpod"),
};

} // namespace

void TdmDokumentyKsiegowe::UtworzZbiory() {
    const auto zbior = [this](const char* nazwa, TKvnDataSetProvider*& provider) {
        return NowyZbiorRejestru(this, QString::fromLatin1(nazwa), provider);
    };
    FWykazDokumentow = zbior("WykazDokumentow", FprvWykazDokumentow);
    FWykazKsiegowan = zbior("WykazKsiegowan", FprvWykazKsiegowan);
    FWykazSald = zbior("WykazSald", FprvWykazSald);
    FWykazPozycjiSald = zbior("WykazPozycjiSald", FprvWykazPozycjiSald);
    FWykazObrotow = zbior("WykazObrotow", FprvWykazObrotow);
    FDokumentyKasyBanku = zbior("DokumentyKasyBanku", FprvDokumentyKasyBanku);
    FPrzelewy = zbior("Przelewy", FprvPrzelewy);
    FPozycjePrzelewow = zbior("PozycjePrzelewow", FprvPozycjePrzelewow);

    // The scratch tables of the posting runs stay open, without a change log.
    Struktura(Wyksiegowania, "Wyksiegowania",
              {{"Klucze", S, 106},
               {"TypDotyczy", S, 1},
               {"Dotyczy", I},
               {"Winien", K},
               {"Ma", K},
               {"Konto", S, 40},
               {"Kwota", K}});
    Struktura(KwotyDotyczy, "KwotyDotyczy", {{"TypDotyczy", S, 1}, {"Dotyczy", I}, {"Kwota", K}});
    for (TKvnClientDataSet* d : {&Wyksiegowania, &KwotyDotyczy}) {
        d->CreateDataSet();
        d->SetLogChanges(false);
    }
    // The tables filled on demand wait closed.
    Struktura(SaldaDoRozliczenia, "SaldaDoRozliczenia",
              {{"PODMIOT_FINANSOWY", I},
               {"KLUCZE", S, 106},
               {"TYPDOTYCZY", S, 1},
               {"DOTYCZY", I},
               {"SYMBOL", S, 40},
               {"WKRAJ", S, 3},
               {"SWINIEN", K},
               {"SMA", K},
               {"SMAVAT", K},
               {"WWINIEN", K},
               {"WMA", K},
               {"Data_wyst", D},
               {"Data_otrz", D},
               {"Data_plat", D},
               {"Data_rej", D},
               {"Przelew", K},
               {"OpisDokumentu", S, 40},
               {"SymbolKonta", S, 40},
               {"WOpis", S, 25},
               {"TypPlatnosci", S, 1},
               {"OpisPlatnosci", S, 20},
               {"Wplata", K},
               {"Wyplata", K},
               {"VAT", K},
               {"PrzelewVat", K},
               {"Winien", K},
               {"Ma", K},
               {"OpisPodmiotu", S, 100},
               {"OpisDotyczy", S, 100},
               {"Zbiorczo", S, 40}});
    SaldaDoRozliczenia.SetIndexFieldNames(QStringLiteral("OpisPodmiotu;Data_plat;symbol"));
    // Both sides of the opening balance, the turnover before the period, the period and the total,
    // then the same four as net balances.
    SumyWykazuKsiegowan.setObjectName(QStringLiteral("SumyWykazuKsiegowan"));
    for (const QString& strony : {QStringLiteral("_Wn;_Ma"), QStringLiteral("_SWn;_SMa")})
        for (const char* okres : {"BO", "Ub", "Bz", "Rz"})
            for (const QString& strona : strony.split(u';'))
                SumyWykazuKsiegowan.AddField(QString::fromLatin1(okres) + strona, K);
    Struktura(K5_do_4, "K5_do_4", {{"Konto", S, 40}, {"Winien", K}, {"Ma", K}});
}

void TdmDokumentyKsiegowe::UtworzMemo() {
    FsrcDokumentyKsiegowe = new KvnDataSource(this);
    FsrcDokumentyKsiegowe->setObjectName(QStringLiteral("srcDokumentyKsiegowe"));
    FsrcDokumentyKsiegowe->SetDataSet(FDokumentyKsiegowe);
    DokumentyKsiegoweMemo.setObjectName(QStringLiteral("DokumentyKsiegoweMemo"));
    DokumentyKsiegoweMemo.SetKvnMemoStructure(kStrukturaMemo);
    DokumentyKsiegoweMemo.KvnCreateFieldStructure(nullptr, nullptr);
    DokumentyKsiegoweMemo.Close();
    DokumentyKsiegoweMemo.SetDataSource(FsrcDokumentyKsiegowe);
    DokumentyKsiegoweMemo.SetDataField(QStringLiteral("DANE"));
}
