#include "stores/dDokumentyMagazynoweUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnField.h"
#include "stores/MagFunc.h"
#include "stores/PolaRekordu.h"
#include "stores/dStanyMagazynoweUnit.h"

namespace {

const QString kRobocze = QStringLiteral("ROBOCZE");
const QString kCalculate = QStringLiteral("CALCULATE");

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

// The query's first row of the statement, kept prepared across rows; false when there is none.
bool Czytaj(std::unique_ptr<TKvnSqlQuery>& q, const QStringList& sql, const QVariantList& params) {
    if (!q)
        q = Baza().NewQuery();
    Baza().QuickExecSQL(*q, sql, params);
    return !q->Eof();
}

int LiczbaZ(const TKvnSqlQuery& q, const char* name) {
    const auto f = q.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

double UlamekZ(const TKvnSqlQuery& q, const char* name) {
    const auto f = q.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0;
}

QVariant DataZ(const TKvnSqlQuery& q, const char* name) {
    const auto f = q.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? QVariant(f->AsDateTime()) : QVariant();
}

QString DataProgramu(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    const QString format = DisplayDateFormat();
    return KvnFormat::FormatDateTime(format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format,
                                     value.toDateTime());
}

// A header with its unit's identifier, by key or by the column naming this document.
const QString kNaglowek = QStringLiteral(
    "SELECT O.*, Z.IDENT AS IDENT_ZAKLADU FROM ObrotyMagazynu O LEFT JOIN Zaklady Z ON Z.KLUCZ = O.ZAKLAD");

QString NumerZapytania(const TKvnSqlQuery& q) {
    return ZlozNumerDokumentuMagazynowego(Tekst(q, "IDENT_ZAKLADU"), Tekst(q, "TYP"), Tekst(q, "NR_DOKUM"),
                                          Tekst(q, "TYP_DOKUM"), Tekst(q, "PODTYP_DOKUM"),
                                          Tekst(q, "MIESIAC"), Tekst(q, "ROK"), Tekst(q, "KOREKTA"));
}

QString Opis(TZapytaniaDokumentow& z, const char* rodzaj, int klucz) {
    if (klucz <= 0)
        return {};
    if (!z.Obiekt)
        z.Obiekt = Baza().NewQuery();
    return OpisObiektuZapytaniem(*z.Obiekt, QString::fromLatin1(rodzaj), klucz);
}

QString OpisPacjentaZAdresem(TZapytaniaDokumentow& z, int klucz) {
    if (klucz <= 0)
        return {};
    if (!z.Obiekt)
        z.Obiekt = Baza().NewQuery();
    return OpisObiektuZAdresemZapytaniem(*z.Obiekt, QStringLiteral("C"), klucz);
}

// Whether the document has a line of a ZSMOPL product, and one of an NFZ chemotherapy drug that is
// not kept outside the NFZ reporting.
struct Oznaczenia {
    bool zsmopl = false;
    bool nfz = false;
};

Oznaczenia OznaczeniaDokumentu(TZapytaniaDokumentow& z, int klucz) {
    Oznaczenia o;
    if (klucz <= 0)
        return o;
    if (Czytaj(z.Oznaczenia,
               {QStringLiteral("SELECT MAX(CASE WHEN P.DO_ZSMOPL = 'T' THEN 1 ELSE 0 END) AS ZSMOPL,"),
                QStringLiteral(
                    "  MAX(CASE WHEN P.CHEMIOTERAPIA = 'T' AND COALESCE(PO.BEZNFZ, 'N') = 'N' THEN 1 ELSE 0 "
                    "END) AS NFZ"),
                QStringLiteral("FROM PozycjaObrotu PO LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
                QStringLiteral("  JOIN Produkty P ON P.KLUCZ = COALESCE(W.PRODUKT, PO.PRODUKT)"),
                QStringLiteral("WHERE PO.OBROTYMAGAZYNU = :k")},
               {klucz})) {
        o.zsmopl = LiczbaZ(*z.Oznaczenia, "ZSMOPL") > 0;
        o.nfz = LiczbaZ(*z.Oznaczenia, "NFZ") > 0;
    }
    return o;
}

// The trade name of the product a compounding document makes: that of its first receipt line.
bool Sporzadzenie(TZapytaniaDokumentow& z, int klucz) {
    return klucz > 0 &&
           Czytaj(
               z.Sporzadzenie,
               {QStringLiteral(
                    "SELECT FIRST 1 PO.WMAGAZYNIE, PO.TAXLABORUM, PO.ILOSC, W.PRODUKT, W.DATA_WAZNOSCI,"),
                QStringLiteral("  W.SERIA, W.KOD_KRESKOWY, P.NAZWA_HANDLOWA, P.ILOSC_W_OPAK"),
                QStringLiteral("FROM PozycjaObrotu PO LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
                QStringLiteral("  LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
                QStringLiteral("WHERE PO.OBROTYMAGAZYNU = :k AND PO.PRZYCH_ROZCH = '+' ORDER BY PO.POZYCJA")},
               {klucz});
}

QString Polacz(QString a, const QString& b, const QString& sep = QStringLiteral(", ")) {
    AddText(a, sep, b);
    return a;
}

} // namespace

void DodajPolaObrotowMagazynu(KvnDataSet& naglowek) {
    using namespace KvnFieldTypes;
    static const KvnFieldSpec pola[] = {
        {"OpisDokumentu", S, 60},
        {"Kwota", F, 0},
        {"OpisOryginalu", S, 60},
        {"DataOryginalu", DT, 0},
        {"UtworzonoOryginalu", DT, 0},
        {"NaglowekKorekty", S, 20},
        {"OpisKorekty", S, 60},
        {"NaglowekOpisu_MM", S, 10},
        {"Opis_MM", S, 100},
        {"OpisFirmy", S, 200},
        {"OpisZlecajacego", S, 100},
        {"OpisWydajacego", S, 100},
        {"OpisPobierajacego", S, 100},
        {"OpisZakladu", S, 100},
        {"OpisZakladu_przyj", S, 100},
        {"OpisPacjenta", S, 200},
        {"OpisZamowienia", S, 100},
        {"OpisDotyczy", S, 200},
        {"ProduktSporzadzenia", I, 0},
        {"WMagazynieSporzadzenia", I, 0},
        {"Data_waznosciSporzadzenia", DT, 0},
        {"SeriaSporzadzenia", S, 40},
        {"Kod_kreskowySporzadzenia", S, 15},
        {"TaxLaborum", F, 0},
        {"IloscSporzadzenia", F, 0},
        {"IloscOpakSporzadzenia", F, 0},
        {"SaSkladnikiSporzadzenia", B, 0},
        {"DoZSOMPL", B, 0},
        {"DoNFZ", B, 0},
        {"OpisDoNFZ", S, 100},
    };
    AddFields(naglowek, pola, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void DodajPolaWykazuObrotow(KvnDataSet& wykaz) {
    using namespace KvnFieldTypes;
    static const KvnFieldSpec pola[] = {
        {"OpisDokumentu", S, 30},  {"OpisDotyczy", S, 80},   {"Kwota", F, 0},
        {"Partii_ilosc", F, 0},    {"Partii_wartosc", F, 0}, {"PPrzychod", F, 0},
        {"WPrzychod", F, 0},       {"PRozchod", F, 0},       {"WRozchod", F, 0},
        {"PPrzychodOpak", F, 0},   {"PRozchodOpak", F, 0},   {"OrygIloscOpak", F, 0},
        {"NazwImie", S, 50},       {"Adres", S, 100},        {"NazwImieAdres", S, 150},
        {"OpisTypuWizyty", S, 30},
    };
    AddFields(wykaz, pola, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void DodajPolaWykazuDokumentowMagazynu(KvnDataSet& wykaz) {
    using namespace KvnFieldTypes;
    static const KvnFieldSpec pola[] = {
        {"OpisDokumentu", S, 30}, {"Kwota", F, 0},           {"NazwImie", S, 50},
        {"Adres", S, 100},        {"NazwImieAdres", S, 150}, {"OpisDotyczy", S, 100},
        {"WskNFZ", S, 3},         {"WskZSMOPL", S, 6},       {"OpisNFZ", S, 15},
    };
    AddFields(wykaz, pola, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void DodajPolaWykazuPrzychodowRozchodu(KvnDataSet& wykaz) {
    using namespace KvnFieldTypes;
    static const KvnFieldSpec pola[] = {
        {"Cena_1", F, 0}, {"IloscOpak_1", F, 0}, {"CenaOpak_1", F, 0}, {"OpisDokum", S, 80}};
    AddFields(wykaz, pola, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

TZapytaniaDokumentow::TZapytaniaDokumentow() = default;
TZapytaniaDokumentow::~TZapytaniaDokumentow() = default;

void OpisDokumentuIKwotaOblicz(TKvnFields& f, const QString& AIdent, TZapytaniaDokumentow& z) {
    QString ident = AIdent.trimmed();
    if (ident.isEmpty()) {
        const int zaklad = Liczba(f, "ZAKLAD");
        if (zaklad > 0 &&
            Czytaj(z.Ident, {QStringLiteral("SELECT IDENT FROM Zaklady WHERE KLUCZ = :k")}, {zaklad}))
            ident = Tekst(*z.Ident, "IDENT");
    }
    UstawWartosc(f, "OpisDokumentu",
                 ZlozNumerDokumentuMagazynowego(ident, Tekst(f, "TYP"), Tekst(f, "NR_DOKUM"),
                                                Tekst(f, "TYP_DOKUM"), Tekst(f, "PODTYP_DOKUM"),
                                                Tekst(f, "MIESIAC"), Tekst(f, "ROK"), Tekst(f, "KOREKTA")));
    const QString kierunek = Tekst(f, "PRZYCH_ROZCH");
    const double przychod = Rzeczywista(f, "PRZYCHOD");
    const double rozchod = Rzeczywista(f, "ROZCHOD");
    UstawWartosc(f, "Kwota", kierunek == u"+" ? przychod : kierunek == u"-" ? rozchod : przychod - rozchod);
}

void ObrotyMagazynuOblicz(TKvnFields& f, TZapytaniaDokumentow& z) {
    OpisDokumentuIKwotaOblicz(f, {}, z);
    const int klucz = Liczba(f, "KLUCZ");
    if (const int oryginal = Liczba(f, "ORYGKLUCZ");
        oryginal > 0 && Czytaj(z.Naglowek, {kNaglowek, QStringLiteral("WHERE O.KLUCZ = :k")}, {oryginal})) {
        UstawWartosc(f, "DataOryginalu", DataZ(*z.Naglowek, "DATA_WYST"));
        UstawWartosc(f, "UtworzonoOryginalu", DataZ(*z.Naglowek, "UTWORZONO"));
        UstawWartosc(f, "OpisOryginalu", NumerZapytania(*z.Naglowek));
    }
    if (klucz > 0 &&
        Czytaj(z.Korekta, {kNaglowek, QStringLiteral("WHERE O.ORYGKLUCZ = :k ORDER BY O.KLUCZ")}, {klucz})) {
        UstawWartosc(f, "NaglowekKorekty", QStringLiteral("Skorygowano w :"));
        UstawWartosc(f, "OpisKorekty", NumerZapytania(*z.Korekta));
    }
    // The transfer's other side: the issue a receipt came from, or the receipt of an issue.
    const int dokumentMM = Liczba(f, "DOKUMENT_MM");
    TKvnSqlQuery* drugi = nullptr;
    QString naglowek;
    if (dokumentMM >= 1) {
        naglowek = QStringLiteral("MM- :");
        if (Czytaj(z.Naglowek, {kNaglowek, QStringLiteral("WHERE O.KLUCZ = :k")}, {dokumentMM}))
            drugi = z.Naglowek.get();
    } else if (Tekst(f, "TYP_DOKUM") == u"MM-" && klucz > 0) {
        naglowek = QStringLiteral("MM+ :");
        if (Czytaj(z.DokumentMM, {kNaglowek, QStringLiteral("WHERE O.DOKUMENT_MM = :k ORDER BY O.KLUCZ")},
                   {klucz}))
            drugi = z.DokumentMM.get();
    }
    if (drugi) {
        UstawWartosc(f, "NaglowekOpisu_MM", naglowek);
        UstawWartosc(f, "Opis_MM",
                     NumerZapytania(*drugi) + QStringLiteral(" z ") +
                         DataProgramu(DataZ(*drugi, "DATA_WYST")));
    }
    const int firma = Liczba(f, "FIRMA");
    const QString opisFirmy = Opis(z, "K", firma);
    const QString opisZakladuPrzyj = Opis(z, "M", Liczba(f, "ZAKLAD_PRZYJ"));
    UstawWartosc(f, "OpisFirmy", opisFirmy);
    UstawWartosc(f, "OpisZlecajacego", Opis(z, "P", Liczba(f, "ZLECAJACY")));
    UstawWartosc(f, "OpisWydajacego", Opis(z, "P", Liczba(f, "ODBIERAJACY")));
    UstawWartosc(f, "OpisPobierajacego", Opis(z, "P", Liczba(f, "POBRAL")));
    UstawWartosc(f, "OpisZakladu", Opis(z, "M", Liczba(f, "ZAKLAD")));
    UstawWartosc(f, "OpisZakladu_przyj", opisZakladuPrzyj);
    UstawWartosc(f, "OpisPacjenta", OpisPacjentaZAdresem(z, Liczba(f, "PACJENT")));
    if (const int zamowienie = Liczba(f, "ZAMOWIENIE");
        zamowienie > 0 &&
        Czytaj(z.Zamowienie,
               {QStringLiteral("SELECT ZA.NR_DOKUM, ZA.ROK, ZA.DATA_WYST, Z.IDENT FROM Zamowienia ZA"),
                QStringLiteral("  LEFT JOIN Zaklady Z ON Z.KLUCZ = ZA.ZAKLAD WHERE ZA.KLUCZ = :k")},
               {zamowienie})) {
        TKvnSqlQuery& q = *z.Zamowienie;
        UstawWartosc(f, "OpisZamowienia",
                     QStringLiteral("Zamówienie ") + Tekst(q, "NR_DOKUM") + u'/' + Tekst(q, "IDENT") + u'/' +
                         Tekst(q, "ROK") + QStringLiteral(" z ") + DataProgramu(DataZ(q, "DATA_WYST")));
    }
    const QString typ = Tekst(f, "TYP_DOKUM");
    if (typ == u"SL" && klucz > 0) {
        QString dotyczy;
        if (Sporzadzenie(z, klucz)) {
            TKvnSqlQuery& q = *z.Sporzadzenie;
            const double ilosc = UlamekZ(q, "ILOSC");
            const double naOpak = UlamekZ(q, "ILOSC_W_OPAK");
            UstawWartosc(f, "ProduktSporzadzenia", LiczbaZ(q, "PRODUKT"));
            UstawWartosc(f, "WMagazynieSporzadzenia", LiczbaZ(q, "WMAGAZYNIE"));
            UstawWartosc(f, "Data_waznosciSporzadzenia", DataZ(q, "DATA_WAZNOSCI"));
            UstawWartosc(f, "SeriaSporzadzenia", Tekst(q, "SERIA"));
            UstawWartosc(f, "Kod_kreskowySporzadzenia", Tekst(q, "KOD_KRESKOWY"));
            UstawWartosc(f, "TaxLaborum", UlamekZ(q, "TAXLABORUM"));
            UstawWartosc(f, "IloscSporzadzenia", ilosc);
            UstawWartosc(f, "IloscOpakSporzadzenia", naOpak > 0 ? RoundValue(ilosc / naOpak, 4) : 0.0);
            dotyczy = Tekst(q, "NAZWA_HANDLOWA");
        }
        UstawWartosc(
            f, "SaSkladnikiSporzadzenia",
            Czytaj(
                z.Skladniki,
                {QStringLiteral(
                    "SELECT FIRST 1 1 FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :k AND PRZYCH_ROZCH = '-'")},
                {klucz}));
        UstawWartosc(f, "OpisDotyczy", dotyczy);
    } else {
        UstawWartosc(f, "OpisDotyczy", firma < 1 ? opisZakladuPrzyj : opisFirmy);
    }
    const Oznaczenia o = OznaczeniaDokumentu(z, klucz);
    UstawWartosc(f, "DoZSOMPL", o.zsmopl);
    if (typ == u"PZ") {
        UstawWartosc(f, "DoNFZ", o.nfz);
        if (o.nfz) {
            QString opis;
            if (Liczba(f, "KOM_NFZ") == 0) {
                opis = QStringLiteral("Do wysłania do NFZ");
            } else {
                opis = QStringLiteral("Wysłano do NFZ");
                if (Liczba(f, "POTW_NFZ") > 0)
                    opis += Tekst(f, "POPRAWNOSC_NFZ") == u"T" ? QStringLiteral(" - potwierdzenie poprawne")
                                                               : QStringLiteral(" - potwierdzenie błędne");
                if (Tekst(f, "USUNIECIE_NFZ") == u"T")
                    opis += QStringLiteral(" (wycofano z NFZ)");
            }
            UstawWartosc(f, "OpisDoNFZ", opis);
        }
    }
}

void WykazDokumentowMagazynuOblicz(TKvnFields& f, TZapytaniaDokumentow& z) {
    OpisDokumentuIKwotaOblicz(f, {}, z);
    OpisPacjentaWiersza(f);
    const int klucz = Liczba(f, "KLUCZ");
    const QString typ = Tekst(f, "TYP_DOKUM");
    if (typ == u"SL") {
        UstawWartosc(f, "OpisDotyczy",
                     Sporzadzenie(z, klucz) ? Tekst(*z.Sporzadzenie, "NAZWA_HANDLOWA") : QString());
        return;
    }
    QString dotyczy = Tekst(f, "NAZWAZAKLADU_PRZYJ");
    AddText(dotyczy, QStringLiteral(", "), Tekst(f, "NAZWAFIRMY"));
    AddText(dotyczy, QStringLiteral(", "), Tekst(f, "NazwImie"));
    UstawWartosc(f, "OpisDotyczy", dotyczy);
    const Oznaczenia o = OznaczeniaDokumentu(z, klucz);
    if (typ == u"PZ" && o.nfz) {
        UstawWartosc(f, "WskNFZ", QStringLiteral("NFZ"));
        QString opis;
        if (Liczba(f, "KOM_NFZ") == 0)
            opis = QStringLiteral("Do wysłania");
        else if (Liczba(f, "POTW_NFZ") > 0)
            opis = Tekst(f, "POPRAWNOSC_NFZ") == u"T" ? QStringLiteral("Poprawne") : QStringLiteral("Błędne");
        if (Liczba(f, "KOM_NFZ") != 0 && Tekst(f, "USUNIECIE_NFZ") == u"T")
            opis = QStringLiteral("Wycofane");
        UstawWartosc(f, "OpisNFZ", opis);
    }
    if (o.zsmopl)
        UstawWartosc(f, "WskZSMOPL", QStringLiteral("ZSMOPL"));
}

void DaneProduktuPozycjiOblicz(TKvnFields& f, const TKvnSqlQuery& q, const QString& ATypMaterialu) {
    const QString nazwa = Tekst(q, "NAZWA_HANDLOWA");
    const QString producent = Tekst(q, "PRODUCENT");
    const QString opis = Tekst(q, "OPIS");
    const QString jmEwid = Tekst(q, "JM_EWID");
    const QString jmOpak = Tekst(q, "JM_OPAK");
    const double naOpak = UlamekZ(q, "ILOSC_W_OPAK");
    UstawWartosc(f, "Produkt", LiczbaZ(q, "PRODUKT"));
    UstawWartosc(f, "JM_ewid", jmEwid);
    UstawWartosc(f, "JM_opak", jmOpak);
    UstawWartosc(f, "Ilosc_w_opak", naOpak);
    UstawWartosc(f, "DawkaProd", UlamekZ(q, "DAWKA"));
    UstawWartosc(f, "Postac", Tekst(q, "POSTAC"));
    UstawWartosc(f, "Ilosc_j_miary", UlamekZ(q, "ILOSC_J_MIARY"));
    UstawWartosc(f, "Nazwa_handlowa", nazwa);
    UstawWartosc(f, "Producent", producent);
    UstawWartosc(f, "Opis", opis);
    UstawWartosc(f, "Vat", Tekst(q, "VAT"));
    UstawWartosc(f, "Chemioterapia", Tekst(q, "CHEMIOTERAPIA"));
    UstawWartosc(f, "KOD_NFZ", Tekst(q, "KOD_NFZ"));
    const QString pozycja = Polacz(nazwa, producent);
    UstawWartosc(f, "OpisPozycji", pozycja);
    UstawWartosc(f, "OpisPelny", Polacz(pozycja, opis));
    UstawWartosc(f, "OpisJM_ewid", NazwaJednostkiMiary(jmEwid, ATypMaterialu));
    UstawWartosc(f, "OpisJM_opak",
                 jmOpak.isEmpty() ? QString()
                                  : PodmiotParams(0).ReadAsString(QStringLiteral("Opakowania"), jmOpak));
    if (naOpak > 0)
        UstawWartosc(f, "OrygIloscOpak", RoundValue(Rzeczywista(f, "ORYGILOSC") / naOpak, 2));
    if (Tekst(q, "DO_ZSMOPL") == u"T")
        UstawWartosc(f, "WskZSMOPL", QStringLiteral("Z"));
    if (Tekst(q, "CHEMIOTERAPIA") == u"T")
        UstawWartosc(f, "WskChemioterapii", QStringLiteral("C"));
    UstawWartosc(f, "DoZSMOPL", RaportyProduktu(Tekst(q, "DO_ZSMOPL"), Tekst(q, "CHEMIOTERAPIA")));
}

QString RaportyProduktu(const QString& ADoZsmopl, const QString& AChemioterapia) {
    QString raport;
    if (ADoZsmopl.trimmed() == u"T")
        raport = QStringLiteral("Sprawozdawane do ZSMOPL");
    if (AChemioterapia.trimmed() == u"T")
        AddText(raport, QStringLiteral("; "), QStringLiteral("Do chemioterapii"));
    return raport;
}

QString OpisFakturyPozycji(int APozycja, TZapytaniaDokumentow& z) {
    if (APozycja <= 0 ||
        !Czytaj(z.Faktura,
                {QStringLiteral("SELECT FIRST 1 D.* FROM SpecyfikacjaFaktury S JOIN DokumentyKsiegowe D ON "
                                "D.KLUCZ = S.DOKUMENT"),
                 QStringLiteral("WHERE S.POZYCJAOBROTU = :k")},
                {APozycja}))
        return {};
    TKvnSqlQuery& q = *z.Faktura;
    QString numer = QStringLiteral("F-ra : ") + NumerDokumentuZRekordu(q, true);
    if (Tekst(q, "VATKOREKTA") == u"T")
        numer += QStringLiteral("/K");
    return numer;
}

namespace {

const QString kKolumnyProduktu = QStringLiteral(
    "P.KLUCZ AS PRODUKT, P.JM_EWID, P.JM_OPAK, P.ILOSC_W_OPAK, P.DAWKA, P.POSTAC, P.ILOSC_J_MIARY, "
    "P.NAZWA_HANDLOWA, P.PRODUCENT, P.OPIS, P.VAT, P.CHEMIOTERAPIA, P.KOD_NFZ, P.DO_ZSMOPL, "
    "P.KOD_KRESKOWY AS KOD_PRODUKTU");

} // namespace

void PozycjaObrotuOblicz(TKvnFields& f, const TKvnParamList& AStan, TZapytaniaDokumentow& z) {
    const QString rodzaj = AStan.ReadAsString(kCalculate, QStringLiteral("TypMaterialu")) == u"M"
                               ? QStringLiteral("M")
                               : QStringLiteral("L");
    const QString typDokum = AStan.ReadAsString(kCalculate, QStringLiteral("TYP_DOKUM")).trimmed();
    int indeks = Liczba(f, "MATERIAL");
    if (indeks == 0)
        indeks = AStan.ReadAsInteger(kCalculate, QStringLiteral("Material"), 0);
    if (indeks > 0 &&
        Czytaj(z.Indeks,
               {QStringLiteral("SELECT NAZWA, GRUPA, JM, SYMBOL, NAZWA_MNAR FROM Indeks WHERE KLUCZ = :k")},
               {indeks})) {
        TKvnSqlQuery& q = *z.Indeks;
        UstawWartosc(f, "Nazwa", Tekst(q, "NAZWA"));
        UstawWartosc(f, "Nazwa_mnar", Tekst(q, "NAZWA_MNAR"));
        UstawWartosc(f, "Grupa", Tekst(q, "GRUPA"));
        UstawWartosc(f, "JM", Tekst(q, "JM"));
        UstawWartosc(f, "Symbol", Tekst(q, "SYMBOL"));
        UstawWartosc(f, "OpisGrupy", NazwaGrupyMaterialu(Tekst(q, "GRUPA"), rodzaj));
        UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(q, "JM"), rodzaj));
    }
    int produkt = 0;
    if (const int partia = Liczba(f, "WMAGAZYNIE"); partia > 0) {
        if (Czytaj(z.Partia,
                   {QStringLiteral("SELECT W.SERIA, W.KOD_KRESKOWY, W.DATA_WAZNOSCI, W.TYPWIZYTY, ") +
                        kKolumnyProduktu,
                    QStringLiteral(
                        "FROM WMagazynie W LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT WHERE W.KLUCZ = :k")},
                   {partia})) {
            TKvnSqlQuery& q = *z.Partia;
            const QString kod = Tekst(q, "KOD_KRESKOWY");
            UstawWartosc(f, "Seria", Tekst(q, "SERIA"));
            UstawWartosc(f, "Kod_Kreskowy", kod.isEmpty() ? Tekst(q, "KOD_PRODUKTU") : kod);
            UstawWartosc(f, "Data_waznosci", DataZ(q, "DATA_WAZNOSCI"));
            UstawWartosc(f, "TypWizyty", Tekst(q, "TYPWIZYTY"));
            produkt = LiczbaZ(q, "PRODUKT");
            if (produkt > 0)
                DaneProduktuPozycjiOblicz(f, q, rodzaj);
        }
    } else if (const int wybrany = AStan.ReadAsInteger(kCalculate, QStringLiteral("Produkt"), 0);
               wybrany > 0) {
        // A new line with its product chosen before a batch.
        if (Czytaj(z.Produkt,
                   {QStringLiteral("SELECT ") + kKolumnyProduktu,
                    QStringLiteral("FROM Produkty P WHERE P.KLUCZ = :k")},
                   {wybrany})) {
            produkt = wybrany;
            DaneProduktuPozycjiOblicz(f, *z.Produkt, rodzaj);
        }
    }
    if (produkt > 0 &&
        Czytaj(z.KodPhi,
               {QStringLiteral("SELECT FIRST 1 KOD FROM Kody_produktow WHERE PRODUKT = :p AND TYP = 'PHI'")},
               {produkt}))
        UstawWartosc(f, "PHI_kod", Tekst(*z.KodPhi, "KOD"));
    const int klucz = Liczba(f, "KLUCZ");
    if (typDokum == u"WZ" || typDokum == u"PZ")
        if (const QString faktura = OpisFakturyPozycji(klucz, z); !faktura.isEmpty())
            UstawWartosc(f, "OpisFaktury", faktura);
    UstawWartosc(f, "OpisPacjenta", OpisPacjentaZAdresem(z, Liczba(f, "PACJENT")));
    if (const int historia = Liczba(f, "HISTORIA");
        historia > 0 &&
        Czytaj(
            z.Historia,
            {QStringLiteral(
                 "SELECT H.DATA, O.NAZWISKO, O.IMIE FROM Historia H LEFT JOIN Osoby O ON O.KLUCZ = H.OSOBA"),
             QStringLiteral("WHERE H.KLUCZ = :k")},
            {historia})) {
        const QVariant data = DataZ(*z.Historia, "DATA");
        UstawWartosc(f, "Data_historii", data);
        UstawWartosc(f, "Osoba_historii",
                     (Tekst(*z.Historia, "NAZWISKO") + u' ' + Tekst(*z.Historia, "IMIE")).trimmed());
        // The administration date shows on the entry's first line only.
        if (Czytaj(z.PierwszaPozycja,
                   {QStringLiteral("SELECT MIN(POZYCJA) AS POZYCJA FROM PozycjaObrotu WHERE HISTORIA = :h")},
                   {historia}) &&
            LiczbaZ(*z.PierwszaPozycja, "POZYCJA") == Liczba(f, "POZYCJA"))
            UstawWartosc(f, "Data_podania", data);
        else
            UstawWartosc(f, "Data_podania", QVariant());
    }
}

void WykazObrotowOblicz(TKvnFields& f, TKvnParamList& AStan, TZapytaniaDokumentow& z) {
    const int klucz = Liczba(f, "KLUCZ");
    // The list's lines come by record, so a document's lines seldom follow one another: each
    // document's number and amount are kept by document, the line's direction (the amount's side)
    // and the unit's identifier until the list's opening drops its working section.
    if (AStan.ReadAsInteger(kRobocze, QStringLiteral("Opisy"), 0) == 0) {
        z.OpisyDokumentow.clear();
        AStan.WriteAsInteger(kRobocze, QStringLiteral("Opisy"), 1);
    }
    const QString ident = Tekst(f, "IdentZakladu");
    const auto opis = z.OpisyDokumentow.find({klucz, Tekst(f, "PRZYCH_ROZCH"), ident});
    if (klucz != 0 && opis != z.OpisyDokumentow.end()) {
        UstawWartosc(f, "OpisDokumentu", opis->second.first);
        UstawWartosc(f, "Kwota", opis->second.second);
    } else {
        OpisDokumentuIKwotaOblicz(f, ident, z);
        if (klucz != 0)
            z.OpisyDokumentow[{klucz, Tekst(f, "PRZYCH_ROZCH"), ident}] = {Tekst(f, "OpisDokumentu"),
                                                                           Rzeczywista(f, "Kwota")};
    }
    const double dQ = RoundValue(Rzeczywista(f, "ILOSC") - Rzeczywista(f, "ORYGILOSC"), 4);
    const double dV = RoundValue(Rzeczywista(f, "WARTOSC") - Rzeczywista(f, "ORYGWARTOSC"), 2);
    const QString kierunek = Tekst(f, "PRZYCH_ROZCH");
    if (kierunek == u"+") {
        UstawWartosc(f, "Partii_ilosc", RoundValue(dQ - Rzeczywista(f, "ZDJETO_ILOSCI"), 4));
        UstawWartosc(f, "Partii_wartosc", RoundValue(dV - Rzeczywista(f, "ZDJETO_WARTOSCI"), 2));
        UstawWartosc(f, "PPrzychod", dQ);
        UstawWartosc(f, "WPrzychod", dV);
        UstawWartosc(f, "PRozchod", 0.0);
        UstawWartosc(f, "WRozchod", 0.0);
    } else if (kierunek == u"-") {
        UstawWartosc(f, "PPrzychod", 0.0);
        UstawWartosc(f, "WPrzychod", 0.0);
        UstawWartosc(f, "PRozchod", dQ);
        UstawWartosc(f, "WRozchod", dV);
    } else if (kierunek == u"/") {
        // A revaluation raises the receipt value when it adds, the issue value when it takes.
        const bool wzrost = Rzeczywista(f, "WARTOSC") > 0;
        UstawWartosc(f, "WPrzychod", wzrost ? dV : 0.0);
        UstawWartosc(f, "WRozchod", wzrost ? 0.0 : -dV);
    }
    if (const double naOpak = Rzeczywista(f, "ILOSC_W_OPAK"); naOpak > 0) {
        UstawWartosc(f, "PPrzychodOpak", RoundValue(Rzeczywista(f, "PPrzychod") / naOpak, 2));
        UstawWartosc(f, "PRozchodOpak", RoundValue(Rzeczywista(f, "PRozchod") / naOpak, 2));
        UstawWartosc(f, "OrygIloscOpak", RoundValue(Rzeczywista(f, "ORYGILOSC") / naOpak, 2));
    }
    OpisPacjentaWiersza(f);
    UstawWartosc(f, "OpisDotyczy", Tekst(f, "NAZWAFIRMY") + Tekst(f, "NAZWAZAKLADU_PRZYJ"));
    if (const QString typWizyty = Tekst(f, "TypWizyty"); !typWizyty.isEmpty())
        UstawWartosc(f, "OpisTypuWizyty", NazwaWSlowniku(SlownikTypowPobytow(), typWizyty));
}

void WykazPrzychodowRozchoduOblicz(TKvnFields& f, TZapytaniaDokumentow& z) {
    const double ilosc1 = Rzeczywista(f, "ILOSC_1");
    const double cena1 = ilosc1 != 0 ? RoundValue(Rzeczywista(f, "WARTOSC_1") / ilosc1, 4) : 0.0;
    UstawWartosc(f, "Cena_1", cena1);
    const double iloscOpak = Rzeczywista(f, "ILOSCOPAK");
    const double p = iloscOpak != 0 ? Rzeczywista(f, "ILOSC") / iloscOpak : 0.0;
    if (p > 0)
        UstawWartosc(f, "IloscOpak_1", RoundValue(ilosc1 / p, 4));
    UstawWartosc(f, "CenaOpak_1", RoundValue(p * cena1, 4));
    QString numer;
    if (const int dokument = Liczba(f, "OBROTYMAGAZYNU");
        dokument > 0 && Czytaj(z.Naglowek, {kNaglowek, QStringLiteral("WHERE O.KLUCZ = :k")}, {dokument}))
        numer = NumerZapytania(*z.Naglowek);
    UstawWartosc(f, "OpisDokum", numer + QStringLiteral(" : ") + Tekst(f, "POZYCJA"));
}
