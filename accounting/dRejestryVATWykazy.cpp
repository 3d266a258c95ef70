#include "accounting/PolaZbioru.h"
#include "accounting/dRejestryVAT.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

// The VAT registers read across documents: the list of register lines, the list the VAT
// statement is made of, and the statement itself. Every condition of a filter is bound; the
// extra condition and the sort come from program code.

namespace {

using ksiegi::PorzadekWykazu;
using ksiegi::TWarunekSql;
using ksiegi::UstawKwote;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

const QString kStan = QStringLiteral("CALCULATE");
const QString kLitery = QStringLiteral("ABCDEFGH");

const QStringList kKolumny = {
    QStringLiteral("  TRIM(DK.Nr_dokum) AS NR_DOKUM_TRIM,"),
    QStringLiteral(
        "  DF.Typ AS DF_TYP, DF.Rodzaj AS DF_RODZAJ, DF.Podrodzaj AS DF_PODRODZAJ, DF.Nazwa AS DF_NAZWA,"),
    QStringLiteral(
        "  ZK.Ident AS ZK_IDENT, ZK.Nazwa AS ZK_NAZWA, FR.Nazwa AS FR_NAZWA, FR.Grupa AS FR_GRUPA,"),
    QStringLiteral("  FR.Nip AS FR_NIP, FR.Ue_kraj AS FR_UE_KRAJ, FR.Ue_nip AS FR_UE_NIP,"),
    QStringLiteral("  PC.Nazwisko AS PC_NAZWISKO, PC.Imie AS PC_IMIE, PC.Pesel AS PESEL,")};

const QStringList& kZlaczenia = ksiegi::ZlaczeniaDokumentu();

QString Parametr(const QString& sekcja, const QString& klucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && !klucz.trimmed().isEmpty() ? program->Params.ReadAsString(sekcja, klucz.trimmed())
                                                 : QString();
}

QString OpisMiesiaca(int rok, int miesiac) {
    return QString::number(rok) + u' ' + Parametr(QStringLiteral("Miesiace"), QString::number(miesiac));
}

QString OpisKontrahenta(const KvnDataSet& d) {
    QString osoba = Tekst(d, "PC_NAZWISKO").trimmed();
    AddText(osoba, QStringLiteral(" "), Tekst(d, "PC_IMIE").trimmed());
    return osoba.trimmed() + Tekst(d, "FR_NAZWA").trimmed();
}

// The document's full number, "/K" for a correction.
QString OpisDokumentuWiersza(const KvnDataSet& d) {
    return NumerDokumentu(Liczba(d, "ZAKLAD"), Liczba(d, "DEFINICJA"), Liczba(d, "ROK"), Liczba(d, "MIESIAC"),
                          Liczba(d, "ORYGINAL"), Tekst(d, "TYP"), Tekst(d, "TYP_DOKUM"),
                          Tekst(d, "NR_DOKUM")) +
           (Tekst(d, "VATKOREKTA") == u"T" ? QStringLiteral("/K") : QString());
}

QString NipWiersza(const KvnDataSet& d) {
    QString nip;
    if (const int firma = Liczba(d, "FIRMA"); firma > 0)
        NipFirmy(firma, Tekst(d, "FR_NIP").trimmed(), nip);
    return nip;
}

// A number of a filter given as text: 0 when it is none.
int LiczbaTekstu(const TKvnOpenDataObject& o, const char* nazwa) {
    bool ok = false;
    const int n = Tekst(o, nazwa).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void WarunkiOgolne(TKvnOpenDataObject& o, TWarunekSql& w) {
    QString ogolny;
    QVariantList params;
    WarunekWykazuDokumentowKsiegowych(o, 0, ogolny, params);
    w.Dodaj(ogolny, params);
}

void WarunekSql(const TKvnOpenDataObject& o, TWarunekSql& w) {
    // A condition of the calling code, never typed text; its values come bound.
    if (const QString sql = Tekst(o, "Sql"); !sql.trimmed().isEmpty())
        w.Dodaj(u'(' + sql + u')', ksiegi::ParametrySql(o));
}

} // namespace

void TdmRejestryVAT::UtworzWykazyVat() {
    FWykazDokumentowRejestrow =
        NowyZbiorRejestru(this, QStringLiteral("WykazDokumentowRejestrow"), FprvWykazDokumentowRejestrow);
    TKvnClientDataSet& r = *FWykazDokumentowRejestrow;
    for (const auto& [nazwa, rozmiar] :
         {std::pair{"OpisKontrahenta", 100}, std::pair{"NiezgodnoscStron", 1}, std::pair{"OpisSalda", 30},
          std::pair{"VatRozliczenie", 30}, std::pair{"DlaUrzeduOpis", 30}, std::pair{"OpisMiesiaca", 40},
          std::pair{"OpisMiesiacaVAT", 40}, std::pair{"OpisDokumentu", 40}, std::pair{"VatOpis", 15},
          std::pair{"NipFirmyLubCentrali", 13}})
        r.AddField(QString::fromLatin1(nazwa), S, rozmiar, KvnFieldKind::Calculated);
    r.OnCalcFields = [](KvnDataSet& d) {
        const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
            KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
            f.SetAsString(wartosc.left(f.Size()));
        };
        ustaw("OpisKontrahenta", OpisKontrahenta(d));
        ustaw("NiezgodnoscStron", (KwotaPola(d, "WINIEN") - KwotaPola(d, "MA")).Rounded() != KvnCurrency()
                                      ? QStringLiteral("?")
                                      : QString());
        const QString typ = Tekst(d, "DF_TYP");
        ustaw("VatRozliczenie", typ == u"Z" || (typ == u"R" && Tekst(d, "DF_PODRODZAJ") != u"SSS")
                                    ? Parametr(QStringLiteral("RozliczenieVat"), Tekst(d, "PR_VATTYP"))
                                    : QString());
        ustaw("DlaUrzeduOpis", Parametr(QStringLiteral("VatDlaUrzedu"), Tekst(d, "PR_DLAURZEDU")));
        ustaw("OpisMiesiaca", OpisMiesiaca(Liczba(d, "ROK"), Liczba(d, "MIESIAC")));
        ustaw("OpisMiesiacaVAT", OpisMiesiaca(Liczba(d, "PR_VATROK"), Liczba(d, "PR_VATMIESIAC")));
        QString saldo;
        OpisSalda(Liczba(d, "ILOSC_SALD"), Liczba(d, "ROK"), Tekst(d, "DS_ROZLICZONE"),
                  KwotaPola(d, "DS_WINIEN"), KwotaPola(d, "DS_MA"), saldo);
        ustaw("OpisSalda", saldo);
        ustaw("OpisDokumentu", OpisDokumentuWiersza(d));
        ustaw("NipFirmyLubCentrali", NipWiersza(d));
        // The rate with its percent when the rate text is a number.
        const QString litera = Tekst(d, "PR_TYPVAT");
        const QString stawka = StawkaVat(Liczba(d, "PR_ROKVAT"), litera).trimmed();
        bool liczba = false;
        const double procent = QString(stawka).replace(u',', u'.').toDouble(&liczba);
        ustaw("VatOpis",
              liczba && procent > 0 ? litera + QStringLiteral(": ") + stawka + QStringLiteral(" %") : litera);
    };
    FWykazDokumentowVat =
        NowyZbiorRejestru(this, QStringLiteral("WykazDokumentowVat"), FprvWykazDokumentowVat);
    FWykazDokumentowVat->AddField(QStringLiteral("NipFirmyLubCentrali"), S, 13, KvnFieldKind::Calculated);
    FWykazDokumentowVat->OnCalcFields = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("NipFirmyLubCentrali")).SetAsString(NipWiersza(d).left(13));
    };

    FDokumentyVat = new TKvnClientDataSet(this);
    TKvnClientDataSet& v = *FDokumentyVat;
    ksiegi::Struktura(v, "DokumentyVat",
                      {{"Klucz", I},
                       {"Firma", I},
                       {"Pacjent", I},
                       {"ZAKLAD", I},
                       {"ZK_NAZWA", S, 100},
                       {"DF_NAZWA", S, 40},
                       {"OpisDokumentu", S, 40},
                       {"Symbol", S, 40},
                       {"Data_otrz", D},
                       {"Data_rej", D},
                       {"Data_plat", D},
                       {"Data_wyst", D},
                       {"Data_sprz", D},
                       {"FR_NAZWA", S, 60},
                       {"FR_GRUPA", S, 1},
                       {"OpisFirmy", S, 60},
                       {"NIPFirmy", S, 15},
                       {"NipFirmyLubCentrali", S, 13},
                       {"PC_NAZWISKO", S, 50},
                       {"PC_IMIE", S, 30},
                       {"PESEL", S, 11},
                       {"DF_TYP", S, 1},
                       {"DF_RODZAJ", S, 5},
                       {"DF_PODRODZAJ", S, 5},
                       {"DLAURZEDU", S, 2},
                       {"WierszVat7", S, 2},
                       {"VatKorekta", S, 1},
                       {"Typ", S, 1},
                       {"VatTyp", S, 1},
                       {"TypVat", S, 1},
                       {"OpisTypVat", S, 15},
                       {"Dane", KvnFieldType::Memo},
                       {"Netto", K},
                       {"Vat", K},
                       {"Razem", K},
                       {"Rok", I},
                       {"Miesiac", I},
                       {"RokVat", I},
                       {"VatRok", I},
                       {"VatMiesiac", I},
                       {"Typ_dokum", S, 5},
                       {"Definicja", I},
                       {"OpisRodzaju", S, 50},
                       {"OpisVatTyp", S, 25},
                       {"FirmaOsoba", S, 80},
                       {"OpisOsoby", S, 60},
                       {"Opis", S, 40},
                       {"UE_kraj", S, 2},
                       {"UE_nip", S, 13},
                       {"UC_data", D},
                       {"UC_SAD", S, 40},
                       {"UC_PODSTAWA_VAT", K},
                       {"UC_VAT", K}});
    for (const char* kolumna :
         {"Netto_bm",      "Netto_nm",     "Netto_bzv",    "Vat_bm",        "Vat_nm",        "Vat_bzv",
          "Netto_zw",      "Netto_pr",     "Vat_pr",       "Vat_pr_odl_bm", "Vat_pr_odl_nm", "Vat_pr_ksz_bm",
          "Vat_pr_ksz_nm", "Netto_bzv_bm", "Netto_bzv_nm", "Vat_bzv_bm",    "Vat_bzv_nm",    "Netto_zw_bm",
          "Netto_zw_nm",   "Netto_pr_bm",  "Netto_pr_nm",  "Vat_pr_bm",     "Vat_pr_nm",     "Vat_odl_bm",
          "Vat_odl_nm",    "SaldoWn",      "SaldoMa"})
        v.AddField(QString::fromLatin1(kolumna), K);
    v.AddField(QStringLiteral("OpisSalda"), S, 30);
    v.AddField(QStringLiteral("OpisMiesiaca"), S, 40);
    v.AddField(QStringLiteral("OpisMiesiacaVat"), S, 40);
    for (const char* rodzaj : {"Netto", "Vat", "Brutto"})
        for (const QChar litera : kLitery)
            v.AddField(QString::fromLatin1(rodzaj) + litera, K);
}

void TdmRejestryVAT::WykazDokumentowRejestrowOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *FWykazDokumentowRejestrow;
    w.Close();
    const QString porzadek =
        PorzadekWykazu(o, QStringLiteral("DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, RV.Wersja, PR.Lp"));
    const int rokSalda = Liczba(o, "WykazDokumentowKsiegowychRokSalda");
    w.KvnDataSetCustomState().WriteAsInteger(kStan, QStringLiteral("ROKSALDA"), rokSalda);
    const QString odwrocony = Tekst(o, "WykazDokumentowKsiegowychVATOdwrocony");
    const QString rodzajVat = Tekst(o, "WykazDokumentowKsiegowychRodzajVAT");
    const QString wzorUrzedu = rodzajVat + (odwrocony.isEmpty() ? QStringLiteral("_") : odwrocony);
    TWarunekSql warunek;
    if (const int klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        warunek.Dodaj(QStringLiteral("DK.Klucz = :klucz"), {klucz});
    } else {
        WarunkiOgolne(o, warunek);
        if (o.State() == u"REJESTRYVAT") {
            if (Logiczne(o, "WykazDokumentowKsiegowychVatOkres")) {
                if (const int rok = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatRok"); rok > 0)
                    warunek.Dodaj(QStringLiteral("PR.VatRok = :vatrok"), {rok});
                if (const int miesiac = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatMiesiac"); miesiac > 0)
                    warunek.Dodaj(QStringLiteral("PR.VatMiesiac = :vatmiesiac"), {miesiac});
            }
            warunek.Dodaj(QStringLiteral("PR.DlaUrzedu LIKE :dlaurzedu"), {wzorUrzedu});
            const QString rozliczenie = Tekst(o, "WykazDokumentowKsiegowychVATRozliczenie");
            if (!rozliczenie.isEmpty() && rodzajVat == u"Z")
                warunek.Dodaj(QStringLiteral("PR.VatTyp = :vattyp"), {rozliczenie});
        }
    }
    WarunekSql(o, warunek);
    if (warunek.czesci.isEmpty())
        return;
    QStringList tekst{QStringLiteral("SELECT DK.*,")};
    tekst << kKolumny
          << QStringLiteral("  DS.Winien AS DS_WINIEN, DS.Ma AS DS_MA, DS.Rozliczone AS DS_ROZLICZONE, "
                            "DS.Ilosc_sald AS ILOSC_SALD,")
          << QStringLiteral(
                 "  RV.Wersja AS WERSJA, PR.Rejestr AS REJESTR, PR.RokVat AS PR_ROKVAT, PR.VatRok AS "
                 "PR_VATROK, PR.VatMiesiac AS PR_VATMIESIAC,")
          << QStringLiteral(
                 "  PR.DlaUrzedu AS PR_DLAURZEDU, PR.WierszVat7 AS PR_WIERSZVAT7, PR.TypVat AS PR_TYPVAT, "
                 "PR.VatTyp AS PR_VATTYP,")
          << QStringLiteral(
                 "  PR.Netto AS PR_NETTO, PR.Vat AS PR_VAT, PR.Vat_koszty AS PR_VAT_KOSZTY, PR.Brutto AS "
                 "PR_BRUTTO")
          << QStringLiteral("FROM PozycjeRejestruVAT PR")
          << QStringLiteral("  JOIN RejestryVAT RV ON RV.Klucz = PR.Rejestr")
          << QStringLiteral("  JOIN DokumentyKsiegowe DK ON DK.Klucz = RV.Dokument") << kZlaczenia
          << QStringLiteral(
                 "  LEFT JOIN DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, "
                 "IIF(CAST(:roksalda AS INTEGER) > 0, CAST(:roksalda2 AS INTEGER), DK.Rok)) DS ON 1 = 1")
          << QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
                 QStringLiteral(" AND ") + warunek.Tekst()
          << QStringLiteral("ORDER BY ") + porzadek;
    QVariantList params{rokSalda, rokSalda};
    params << warunek.params;
    w.QuickExecSQL(tekst, params);
}

void TdmRejestryVAT::WykazDokumentowVatOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *FWykazDokumentowVat;
    w.Close();
    const QString porzadek = PorzadekWykazu(
        o, QStringLiteral(
               "DK.Rok, DK.Miesiac, DK.Data_rej, DK.Nr_dokum, DK.Klucz, SF.VatTyp, SF.TypVat, SF.Lp"));
    TWarunekSql warunek;
    QString typySpecyfikacji = QStringLiteral("'Z'");
    QString warunekLinii;
    QVariantList parametryLinii;
    if (const int klucz = Liczba(o, "WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        warunek.Dodaj(QStringLiteral("DK.Klucz = :klucz"), {klucz});
    } else {
        WarunkiOgolne(o, warunek);
        const QString sz = Tekst(o, "SprzedazZakup");
        if (sz == u"S" || sz == u"Z")
            typySpecyfikacji = QStringLiteral("'F', 'Z'");
        if (sz == u"S")
            warunek.Dodaj(
                QStringLiteral("((DK.Typ = 'F' AND COALESCE(DF.Podrodzaj, '') <> 'PRF') OR (DK.Typ = 'Z' "
                               "AND DF.Podrodzaj IN ('WNT', 'IMP')) OR (DK.Typ = 'Z' AND SF.DlaUrzedu = "
                               "'ZO'))"));
        else if (sz == u"Z")
            warunek.Dodaj(QStringLiteral("((DK.Typ = 'Z' AND SF.VatTyp IN ('O', 'P')) OR (DK.Typ = 'R' AND "
                                         "DF.Podrodzaj = 'ZZZ' AND DK.VatTyp IN ('O', 'P')))"));
        if (o.State() == u"REJESTRYVAT") {
            if (Logiczne(o, "WykazDokumentowKsiegowychVatOkres")) {
                if (const int rok = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatRok"); rok > 0)
                    warunek.Dodaj(QStringLiteral("DK.VatRok = :vatrok"), {rok});
                if (const int miesiac = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatMiesiac"); miesiac > 0)
                    warunek.Dodaj(QStringLiteral("DK.VatMiesiac = :vatmiesiac"), {miesiac});
            }
            const int rodzajRejestru = Liczba(o, "RodzajRejestruVAT");
            if (rodzajRejestru == 0)
                warunek.Dodaj(
                    QStringLiteral("(DF.Typ IN ('F', 'Z', 'R') OR (DF.Typ = 'T' AND DF.Rodzaj = 'P' AND "
                                   "UPPER(DF.Dane) CONTAINING 'DOTYCZY=T'))"));
            const QString rozliczenie = Tekst(o, "WykazDokumentowKsiegowychVATRozliczenie");
            if (!rozliczenie.isEmpty() && rodzajRejestru != 1) {
                warunek.Dodaj(
                    QStringLiteral("((DK.Typ = 'Z' AND EXISTS(SELECT 1 FROM SpecyfikacjaFaktury S2 WHERE "
                                   "S2.Dokument = DK.Klucz AND S2.VatTyp = :rozl1)) OR (DK.Typ = 'R' AND "
                                   "DK.VatTyp = :rozl2))"),
                    {rozliczenie, rozliczenie});
                warunekLinii = QStringLiteral(" AND SF.VatTyp = :rozl3");
                parametryLinii = {rozliczenie};
            }
        }
    }
    WarunekSql(o, warunek);
    if (warunek.czesci.isEmpty())
        return;
    QStringList tekst{QStringLiteral("SELECT DK.*,")};
    tekst << kKolumny << QStringLiteral("  FR.AdrKodKraju AS FR_ADRKODKRAJU,")
          << QStringLiteral("  SF.Lp AS LP, SF.Cennik AS CENNIK, SF.LpOryginalu AS LPORYGINALU, SF.RokVat AS "
                            "SF_ROKVAT, SF.TypVat AS SF_TYPVAT,")
          << QStringLiteral(
                 "  SF.KodGrupy AS SF_KODGRUPY, SF.VatTyp AS SF_VATTYP, SF.DlaUrzedu AS DLAURZEDU, "
                 "SF.WierszVat7 AS WIERSZVAT7,")
          << QStringLiteral(
                 "  SF.Netto AS SF_NETTO, SF.Vat AS SF_VAT, SF.Vat_koszty AS SF_VAT_KOSZTY, SF.Brutto AS "
                 "SF_BRUTTO, SF.WMagazynie AS WMAGAZYNIE, SF.Wnt AS WNT,")
          << QStringLiteral("  DS.Winien AS DS_WINIEN, DS.Ma AS DS_MA, DS.Rozliczone AS DS_ROZLICZONE, "
                            "DS.Ilosc_sald AS ILOSC_SALD")
          << QStringLiteral("FROM DokumentyKsiegowe DK") << kZlaczenia
          << QStringLiteral("  LEFT JOIN SpecyfikacjaFaktury SF ON SF.Dokument = DK.Klucz AND DK.Typ IN (") +
                 typySpecyfikacji + u')' + warunekLinii
          << QStringLiteral(
                 "  LEFT JOIN DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, DK.Rok) DS ON 1 = 1")
          << QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("DK")) +
                 QStringLiteral(" AND ") + warunek.Tekst()
          << QStringLiteral("ORDER BY ") + porzadek;
    QVariantList params = parametryLinii;
    params << warunek.params;
    w.QuickExecSQL(tekst, params);
}

namespace {

// The statement row being built and what its invoice has gathered so far.
struct TBudowaDokumentuVat {
    bool Otwarty = false;
    bool Faktura = false;
    int Klucz = 0;
    QString VatTyp;
    TKvnParamList Stawki{QString()};
    KvnCurrency Netto, Vat, Brutto, KosztyVat;

    void Wyczysc() {
        Stawki = TKvnParamList(QString());
        Netto = Vat = Brutto = KosztyVat = {};
    }
};

// The document month's last day and the VAT month's first day decide between this month and
// the next ones.
bool BiezacyMiesiac(const KvnDataSet& v) {
    const int vatRok = Liczba(v, "VatRok");
    const int vatMiesiac = std::clamp(Liczba(v, "VatMiesiac"), 1, 12);
    const int rok = Liczba(v, "Rok");
    const int miesiac = std::clamp(Liczba(v, "Miesiac"), 1, 12);
    const QDate pierwszyVat(vatRok > 0 ? vatRok : rok, vatMiesiac, 1);
    const QDate ostatni = QDate(rok, miesiac, 1).addMonths(1).addDays(-1);
    return !(pierwszyVat > ostatni);
}

// The statement's columns and the rate columns from the row's DANE, amounts and settlement.
void RozdzielKolumny(KvnDataSet& v, KvnCurrency AKosztyVat) {
    const TKvnParamList dane(Tekst(v, "Dane"));
    const auto stawka = [&dane](const char* sekcja, QChar litera) {
        return ReadAsCurrency(dane, QString::fromLatin1(sekcja), QString(litera)).Rounded();
    };
    KvnCurrency opodatkowane;
    for (const QChar litera : kLitery) {
        const KvnCurrency netto = stawka("Netto", litera);
        const KvnCurrency vat = stawka("Vat", litera);
        // A rate from D on with no VAT is an exempt rate.
        if (kLitery.indexOf(litera) < 3 || vat != KvnCurrency())
            opodatkowane = (opodatkowane + netto).Rounded();
        UstawKwote(v, QStringLiteral("Netto%1").arg(litera).toLatin1().constData(), netto);
        UstawKwote(v, QStringLiteral("Vat%1").arg(litera).toLatin1().constData(), vat);
        UstawKwote(v, QStringLiteral("Brutto%1").arg(litera).toLatin1().constData(), (netto + vat).Rounded());
    }
    const KvnCurrency vat = KwotaPola(v, "Vat").Rounded();
    const KvnCurrency zwolnione = (KwotaPola(v, "Netto") - opodatkowane).Rounded();
    const QString okres = BiezacyMiesiac(v) ? QStringLiteral("_bm") : QStringLiteral("_nm");
    const auto ustaw = [&v, &okres](const QString& nazwa, KvnCurrency kwota, bool wOkresie) {
        v.FieldByName(wOkresie ? nazwa + okres : nazwa).SetAsCurrency(kwota);
    };
    ustaw(QStringLiteral("Netto_zw"), zwolnione, false);
    ustaw(QStringLiteral("Netto_zw"), zwolnione, true);
    const QString typ = Tekst(v, "VatTyp");
    if (typ == u"P") {
        const KvnCurrency odliczony = (vat - AKosztyVat).Rounded();
        ustaw(QStringLiteral("Netto_pr"), opodatkowane, false);
        ustaw(QStringLiteral("Vat_pr"), vat, false);
        ustaw(QStringLiteral("Netto"), opodatkowane, true);
        ustaw(QStringLiteral("Vat"), vat, true);
        ustaw(QStringLiteral("Vat_pr_ksz"), AKosztyVat.Rounded(), true);
        ustaw(QStringLiteral("Vat_pr_odl"), odliczony, true);
        ustaw(QStringLiteral("Vat_odl"), odliczony, true);
        ustaw(QStringLiteral("Netto_pr"), opodatkowane, true);
        ustaw(QStringLiteral("Vat_pr"), vat, true);
    } else if (typ == u"B" || typ == u"N" || typ == u"Z" || typ == u"I") {
        ustaw(QStringLiteral("Netto_bzv"), opodatkowane, false);
        ustaw(QStringLiteral("Vat_bzv"), vat, false);
        ustaw(QStringLiteral("Netto_bzv"), opodatkowane, true);
        ustaw(QStringLiteral("Vat_bzv"), vat, true);
    } else {
        ustaw(QStringLiteral("Netto"), opodatkowane, true);
        ustaw(QStringLiteral("Vat"), vat, true);
        ustaw(QStringLiteral("Vat_odl"), vat, true);
    }
}

void NowyWierszVat(KvnDataSet& v, const KvnDataSet& w) {
    v.Append();
    const auto kopiuj = [&](const char* do_, const char* z) {
        const KvnField* zrodlo = w.FindField(QString::fromLatin1(z));
        if (zrodlo && !zrodlo->IsNull())
            v.FieldByName(QString::fromLatin1(do_)).SetValue(zrodlo->Value());
    };
    for (const char* pole :
         {"Klucz",        "Rok",       "Miesiac",    "Definicja",   "Typ",     "DF_TYP",          "DF_RODZAJ",
          "DF_PODRODZAJ", "DLAURZEDU", "WierszVat7", "DF_NAZWA",    "Firma",   "FR_NAZWA",        "FR_GRUPA",
          "ZAKLAD",       "ZK_NAZWA",  "Pacjent",    "PC_NAZWISKO", "PC_IMIE", "PESEL",           "VatRok",
          "VatMiesiac",   "Typ_dokum", "VatKorekta", "Opis",        "Symbol",  "Data_otrz",       "Data_rej",
          "Data_plat",    "Data_wyst", "Data_sprz",  "UC_SAD",      "UC_data", "UC_PODSTAWA_VAT", "UC_VAT"})
        kopiuj(pole, pole);
    kopiuj("SaldoWn", "DS_WINIEN");
    kopiuj("SaldoMa", "DS_MA");
    kopiuj("OpisFirmy", "FR_NAZWA");
    kopiuj("NIPFirmy", "FR_NIP");
    kopiuj("UE_kraj", "FR_UE_KRAJ");
    kopiuj("UE_nip", "FR_UE_NIP");
    const auto ustaw = [&v](const char* nazwa, const QString& wartosc) {
        KvnField& f = v.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size()));
    };
    ustaw("OpisMiesiaca", OpisMiesiaca(Liczba(w, "ROK"), Liczba(w, "MIESIAC")));
    ustaw("OpisMiesiacaVat", OpisMiesiaca(Liczba(w, "VATROK"), Liczba(w, "VATMIESIAC")));
    ustaw("OpisDokumentu", OpisDokumentuWiersza(w));
    ustaw("NipFirmyLubCentrali", Tekst(w, "NipFirmyLubCentrali"));
    ustaw("OpisRodzaju", Parametr(QStringLiteral("TypyDokumentowKsiegowych"), Tekst(w, "TYP")));
    QString osoba = Tekst(w, "PC_NAZWISKO").trimmed();
    AddText(osoba, QStringLiteral(" "), Tekst(w, "PC_IMIE").trimmed());
    ustaw("OpisOsoby", osoba.trimmed());
    ustaw("FirmaOsoba", Tekst(w, "FR_NAZWA").trimmed() + osoba.trimmed());
    QString saldo;
    OpisSalda(Liczba(w, "ILOSC_SALD"), Liczba(w, "ROK"), Tekst(w, "DS_ROZLICZONE"), KwotaPola(w, "DS_WINIEN"),
              KwotaPola(w, "DS_MA"), saldo);
    ustaw("OpisSalda", saldo);
}

} // namespace

void TdmRejestryVAT::UtworzDokumentyVat(TRoczneDaneFinansowe& ARoczneDaneFinansowe) {
    TKvnClientDataSet& v = *FDokumentyVat;
    TKvnClientDataSet& w = *FWykazDokumentowVat;
    if (!v.Active()) {
        v.CreateDataSet();
        v.SetLogChanges(false);
    }
    v.EmptyDataSet();
    const KvnCurrency procentKosztow = KvnCurrency::FromDouble(ARoczneDaneFinansowe.ProcentKosztow());
    const KvnCurrency sto = KvnCurrency::FromInteger(100);
    const auto procent = [&sto](KvnCurrency kwota, KvnCurrency p) {
        return kwota.MulDiv(p.Units(), sto.Units()).Rounded();
    };
    TBudowaDokumentuVat b;
    const auto zamknij = [&] {
        if (b.Otwarty && b.Faktura) {
            ksiegi::UstawTekst(v, "Dane", b.Stawki.ParamText());
            UstawKwote(v, "Netto", b.Netto);
            UstawKwote(v, "Vat", b.Vat);
            UstawKwote(v, "Razem", b.Brutto);
            RozdzielKolumny(v, b.KosztyVat);
            v.Post();
        }
        b.Otwarty = false;
        b.Wyczysc();
    };
    if (w.Active()) {
        for (; !w.Eof(); w.Next()) {
            const int klucz = Liczba(w, "KLUCZ");
            const QString typ = Tekst(w, "TYP");
            const KvnCurrency vatKosztowy = KwotaPola(w, "VATKOSZTOWY");
            if (typ != u"Z") {
                zamknij();
                NowyWierszVat(v, w);
                const QString vatTyp = Tekst(w, "VATTYP");
                ksiegi::UstawTekst(v, "VatTyp", vatTyp);
                if (typ != u"F")
                    ksiegi::UstawTekst(v, "OpisVatTyp",
                                       Parametr(QStringLiteral("RozliczenieVat"), vatTyp).left(25));
                ksiegi::UstawTekst(v, "Dane", Tekst(w, "DANE"));
                UstawKwote(v, "Netto", KwotaPola(w, "NETTO"));
                UstawKwote(v, "Vat", KwotaPola(w, "VAT"));
                UstawKwote(v, "Razem", KwotaPola(w, "RAZEM"));
                const KvnCurrency vat = KwotaPola(w, "VAT");
                RozdzielKolumny(v, procent(vat, vatKosztowy > KvnCurrency() ? vatKosztowy : procentKosztow));
                v.Post();
                continue;
            }
            const QString vatTyp = Tekst(w, "SF_VATTYP");
            if (!b.Otwarty || b.Klucz != klucz || b.VatTyp != vatTyp) {
                zamknij();
                NowyWierszVat(v, w);
                ksiegi::UstawTekst(v, "VatTyp", vatTyp);
                ksiegi::UstawTekst(v, "OpisVatTyp",
                                   Parametr(QStringLiteral("RozliczenieVat"), vatTyp).left(25));
                b.Otwarty = b.Faktura = true;
                b.Klucz = klucz;
                b.VatTyp = vatTyp;
            }
            // A correction invoice's corrected line counts against it.
            const int znak = Liczba(w, "LPORYGINALU") >= 1 ? -1 : 1;
            const KvnCurrency netto = KwotaPola(w, "SF_NETTO") * znak;
            const KvnCurrency vat = KwotaPola(w, "SF_VAT") * znak;
            const KvnCurrency brutto = KwotaPola(w, "SF_BRUTTO") * znak;
            KvnCurrency koszty = (KwotaPola(w, "SF_VAT_KOSZTY") * znak).Rounded();
            if (koszty == KvnCurrency())
                koszty = procent(vat, vatKosztowy > KvnCurrency() ? vatKosztowy : procentKosztow);
            b.Netto = (b.Netto + netto).Rounded();
            b.Vat = (b.Vat + vat).Rounded();
            b.Brutto = (b.Brutto + brutto).Rounded();
            b.KosztyVat = (b.KosztyVat + koszty).Rounded();
            const QString litera = Tekst(w, "SF_TYPVAT");
            for (const auto& [sekcja, kwota] : {std::pair{"netto", netto}, std::pair{"vat", vat}}) {
                const QString s = QString::fromLatin1(sekcja);
                b.Stawki.WriteAsString(s, litera,
                                       (ReadAsCurrency(b.Stawki, s, litera) + kwota).Rounded().ToString());
            }
        }
    }
    zamknij();
    v.First();
}
