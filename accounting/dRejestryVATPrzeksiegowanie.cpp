#include "accounting/PolaZbioru.h"
#include "accounting/dRejestryVAT.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/gPrzeksiegowanieVat.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "platform/core/KvnError.h"

// The VAT of a register line carried into later periods, and a line turned into posting data for
// the VAT correction posting.

namespace {

using ksiegi::UstawKwote;

struct TKwotyLinii {
    KvnCurrency Netto, Vat, VatKoszty, Brutto;
    TKwotyLinii operator-() const { return {-Netto, -Vat, -VatKoszty, -Brutto}; }
};

// The day an accounting month stands for: its first day, month 0 the last day of the year
// before, month 13 the last day of the year.
QDate DzienMiesiaca(int ARok, int AMiesiac) {
    if (AMiesiac <= 0)
        return QDate(ARok - 1, 12, 31);
    if (AMiesiac >= 13)
        return QDate(ARok, 12, 31);
    return QDate(ARok, AMiesiac, 1);
}

} // namespace

void TdmRejestryVAT::DodajPozycjeRejestru(int ARejestr, int ALp, int ARok, int AMiesiac,
                                          const KvnDataSet& AWzor, KvnCurrency ANetto, KvnCurrency AVat,
                                          KvnCurrency AVatKoszty, KvnCurrency ABrutto) {
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    struct {
        int rokVat;
        QString typVat, vatTyp, dlaUrzedu, wiersz;
    } w{Liczba(AWzor, "ROKVAT"), Tekst(AWzor, "TYPVAT"), Tekst(AWzor, "VATTYP"), Tekst(AWzor, "DLAURZEDU"),
        Tekst(AWzor, "WIERSZVAT7")};
    p.Append();
    ksiegi::UstawLiczbe(p, "REJESTR", ARejestr);
    ksiegi::UstawLiczbe(p, "LP", ALp);
    ksiegi::UstawLiczbe(p, "VATROK", ARok);
    ksiegi::UstawLiczbe(p, "VATMIESIAC", AMiesiac);
    ksiegi::UstawLiczbe(p, "ROKVAT", w.rokVat);
    ksiegi::UstawTekst(p, "TYPVAT", w.typVat);
    ksiegi::UstawTekst(p, "VATTYP", w.vatTyp);
    ksiegi::UstawTekst(p, "DLAURZEDU", w.dlaUrzedu);
    ksiegi::UstawTekst(p, "WIERSZVAT7", w.wiersz);
    UstawKwote(p, "NETTO", ANetto.Rounded());
    UstawKwote(p, "VAT", AVat.Rounded());
    UstawKwote(p, "VAT_KOSZTY", AVatKoszty.Rounded());
    UstawKwote(p, "BRUTTO", ABrutto.Rounded());
    p.Post();
}

void TdmRejestryVAT::PrzeksiegujVatDoPrzodu() {
    TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (!MaWiersz(p))
        return;
    const int rejestr = Liczba(p, "REJESTR");
    const TKwotyLinii linia{KwotaPola(p, "NETTO"), KwotaPola(p, "VAT"), KwotaPola(p, "VAT_KOSZTY"),
                            KwotaPola(p, "BRUTTO")};
    // Slices are parts of the net: without a positive net there is nothing to divide, and the
    // line would be booked out with nothing booked in.
    if (linia.Netto <= KvnCurrency())
        throw EKvnError(QStringLiteral("Przeksięgować można tylko pozycję o dodatniej kwocie netto"));
    const int rodzaj = PrzeksiegowanieRodzaj;
    if (rodzaj < 2 && PrzeksiegowanieNetto <= KvnCurrency() && PrzeksiegowanieIloscMiesiecy <= 0)
        throw EKvnError(QStringLiteral("Brak ilości miesięcy lub kwoty netto w miesiącu"));
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT MAX(Lp) FROM PozycjeRejestruVat WHERE Rejestr = :r")};
    query->Params = {rejestr};
    query->Open();
    int lp = query->Fields(0).AsInteger();
    const int rokLinii = Liczba(p, "VATROK");
    const int miesiacLinii = Liczba(p, "VATMIESIAC");
    // The line is copied before the first append moves the current row.
    TKvnClientDataSet wzor;
    ksiegi::Struktura(wzor, "WzorLinii",
                      {{"ROKVAT", KvnFieldType::Integer},
                       {"TYPVAT", KvnFieldType::String, 1},
                       {"VATTYP", KvnFieldType::String, 1},
                       {"DLAURZEDU", KvnFieldType::String, 2},
                       {"WIERSZVAT7", KvnFieldType::String, 2}});
    wzor.CreateDataSet();
    wzor.Append();
    for (const char* pole : {"ROKVAT", "TYPVAT", "VATTYP", "DLAURZEDU", "WIERSZVAT7"})
        wzor.FieldByName(QString::fromLatin1(pole))
            .SetValue(p.FieldByName(QString::fromLatin1(pole)).Value());
    wzor.Post();

    const auto czesc = [&linia](KvnCurrency netto) {
        const auto udzial = [&](KvnCurrency x) {
            return x.MulDiv(netto.Units(), linia.Netto.Units()).Rounded();
        };
        return TKwotyLinii{netto, udzial(linia.Vat), udzial(linia.VatKoszty), udzial(linia.Brutto)};
    };
    const auto dodaj = [&](int rok, int miesiac, const TKwotyLinii& k) {
        DodajPozycjeRejestru(rejestr, ++lp, rok, miesiac, wzor, k.Netto, k.Vat, k.VatKoszty, k.Brutto);
    };
    int rok = PrzeksiegowanieRok;
    int miesiac = PrzeksiegowanieMiesiac;
    if (rodzaj >= 2) {
        const KvnCurrency a = PrzeksiegowanieNetto.Rounded();
        const TKwotyLinii kwoty = a == linia.Netto ? linia : czesc(a);
        if (!PrzeksiegowanieBezWyksiegowania)
            dodaj(rokLinii, miesiacLinii, -kwoty);
        dodaj(rok, miesiac, kwoty);
    } else {
        dodaj(rokLinii, miesiacLinii, -linia);
        const KvnCurrency plaster = PrzeksiegowanieNetto > KvnCurrency()
                                        ? PrzeksiegowanieNetto.Rounded()
                                        : linia.Netto.MulDiv(1, PrzeksiegowanieIloscMiesiecy).Rounded();
        if (plaster <= KvnCurrency())
            throw EKvnError(QStringLiteral("Kwota netto w miesiącu jest zbyt mała"));
        const TKwotyLinii kawalek = czesc(plaster);
        TKwotyLinii reszta = linia;
        const KvnCurrency jeden = KvnCurrency::FromInteger(1);
        while (reszta.Netto > KvnCurrency()) {
            if (reszta.Netto - plaster >= jeden) {
                reszta = {reszta.Netto - kawalek.Netto, reszta.Vat - kawalek.Vat,
                          reszta.VatKoszty - kawalek.VatKoszty, reszta.Brutto - kawalek.Brutto};
                dodaj(rok, miesiac, kawalek);
            } else {
                // The last slice takes what is left, so the slices add up to the line exactly.
                dodaj(rok, miesiac, reszta);
                reszta.Netto = {};
            }
            if (rodzaj == 1) {
                ++rok;
            } else if (++miesiac > 12) {
                miesiac = 1;
                ++rok;
            }
        }
    }
    if (p.ChangeCount() > 0)
        WTransakcji(this, [&p] { p.ApplyUpdates(0); });
}

void TdmRejestryVAT::DekretujPozycjeRejestru(TdmDokumentyKsiegowe& AdmOrygDokumentyKsiegowe) {
    TdmDokumentyKsiegowe& wlasny = *FdmDokumentyKsiegowe;
    TOpisDefDokksiegowego* opis = wlasny.OpisDefDokksiegowego();
    const TKvnClientDataSet& p = *FPozycjeRejestruVAT;
    if (!opis || !MaWiersz(p))
        return;
    const TKvnClientDataSet& h = *wlasny.DokumentyKsiegowe();
    const int rok = Liczba(h, "ROK");
    const int miesiac = Liczba(h, "MIESIAC");
    const QDate dzienDokumentu = DzienMiesiaca(rok, miesiac);
    const QString symbol = wlasny.SymbolDekretacji();
    const int dzialanie = Liczba(*FRejestryVAT, "DZIALANIE");
    const QDate dzienVat = DzienMiesiaca(Liczba(p, "VATROK"), Liczba(p, "VATMIESIAC"));

    const TKvnClientDataSet& o = *AdmOrygDokumentyKsiegowe.DokumentyKsiegowe();
    const QString typ = Tekst(o, "TYP");
    const int definicja = Liczba(o, "DEFINICJA");
    const QString typDotyczy = Tekst(o, "TYPDOTYCZY");
    const int kontrahent =
        typDotyczy == u"K" ? Liczba(o, "FIRMA") : (typDotyczy == u"C" ? Liczba(o, "PACJENT") : 0);
    const int zaklad = Liczba(o, "ZAKLAD");
    const int klas1 = Liczba(o, "KLASYFIKACJA1");
    const int klas2 = Liczba(o, "KLASYFIKACJA2");
    const int klas3 = Liczba(o, "KLASYFIKACJA3");
    const QString opisKsiegowania = QStringLiteral("Dekretacja korekt VAT");

    const QString typVat = Tekst(p, "TYPVAT");
    const auto kwotaLinii = [&](const QString& typKwoty) -> KvnCurrency {
        const QString t = typKwoty.trimmed();
        if (t == u"B_")
            return KwotaPola(p, "BRUTTO");
        if (t == u"N_")
            return KwotaPola(p, "NETTO");
        if (t == u"V_")
            return KwotaPola(p, "VAT");
        if (t == u"VK_")
            return KwotaPola(p, "VAT_KOSZTY");
        if (t == u"VO_")
            return KwotaPola(p, "VAT") - KwotaPola(p, "VAT_KOSZTY");
        if (t.size() >= 2 && (t.at(0) == u'N' || t.at(0) == u'V'))
            return t.mid(1, 1) == typVat ? KwotaPola(p, t.at(0) == u'N' ? "NETTO" : "VAT") : KvnCurrency();
        return {};
    };
    const auto przechodzi = [&](const TOpisPozDefDokksiegowego& L) {
        if (const QString t = L.TypVatu.trimmed(); !t.isEmpty()) {
            const bool ok = (t == u"-" && dzienVat < dzienDokumentu) ||
                            (t == u"0" && dzienVat == dzienDokumentu) ||
                            (t == u"+" && dzienVat > dzienDokumentu);
            if (!ok)
                return false;
        }
        if (!L.TypRejestruVat.trimmed().isEmpty() && L.TypRejestruVat.trimmed() != typ)
            return false;
        if (const QString d = L.DzialanieRejestruVat.trimmed(); !d.isEmpty()) {
            if (!((d == u"0" && dzialanie == 0) || (d == u"1" && dzialanie == 1)))
                return false;
        }
        if (L.RejestrVat != 0 && L.RejestrVat != definicja)
            return false;
        const auto rowne = [&p](const QString& wzor, const char* pole) {
            return wzor.trimmed().isEmpty() || wzor.trimmed() == Tekst(p, pole).trimmed();
        };
        if (!rowne(L.DotyczyVat, "VATTYP") || !rowne(L.DlaUrzedu, "DLAURZEDU") ||
            !rowne(L.WierszVat7, "WIERSZVAT7"))
            return false;
        const QString typLinii = L.TypDotyczy.trimmed();
        return !((typLinii == u"K" || typLinii == u"C") && typLinii != typDotyczy);
    };

    // Consecutive lines with percentages of one amount divide it; the one that reaches 100 %
    // takes what rounding left.
    KvnCurrency podstawa, zaksiegowane, procentRazem;
    const KvnCurrency sto = KvnCurrency::FromInteger(100);
    for (const auto& L : opis->Skladniki) {
        if (!L->DoKsiegowania || !przechodzi(*L))
            continue;
        KvnCurrency kwota = kwotaLinii(L->TypKwoty).Rounded();
        if (kwota == KvnCurrency())
            continue;
        if (L->Znak.trimmed() == u"-")
            kwota = -kwota;
        if (L->Procent > KvnCurrency()) {
            procentRazem += L->Procent;
            if (podstawa == KvnCurrency() || podstawa != kwota || procentRazem > sto) {
                podstawa = kwota;
                procentRazem = L->Procent;
                zaksiegowane = {};
            }
            const KvnCurrency udzial = procentRazem >= sto
                                           ? kwota - zaksiegowane
                                           : kwota.MulDiv(L->Procent.Units(), sto.Units()).Rounded();
            zaksiegowane += udzial;
            kwota = udzial;
        }
        TDaneDoKsiegowania& dane = opis->DaneDoKsiegowania(*L);
        dane.Symbol = symbol;
        dane.Opis = opisKsiegowania;
        const QString operacja = L->Operacja.trimmed();
        const QString typLinii = L->TypDotyczy.trimmed();
        const auto pozycja = [&](const QString& typPozycji, int dotyczy, KvnCurrency wsp,
                                 KvnCurrency wartosc) {
            dane.PozycjaKsiegowania(typPozycji, dotyczy, L->Klucze, klas1, klas2, klas3, wsp, wartosc, symbol,
                                    opisKsiegowania, {}, {}, {}, {});
        };
        if (operacja.compare(QStringLiteral("Ksg"), Qt::CaseInsensitive) != 0) {
            dane.Kwota = (dane.Kwota + kwota).Rounded();
            auto q = NewQuery();
            OtworzEwidencjePomocnicza(*q, L->Ewidencja, rok, operacja == u"KEM" ? miesiac : 1, miesiac);
            if (q->Active())
                for (; !q->Eof(); q->Next()) {
                    const KvnCurrency ilosc = KvnCurrency::FromDouble(q->Fields(1).AsFloat());
                    if (ilosc == KvnCurrency() || (ilosc < KvnCurrency() && operacja != u"KER"))
                        continue;
                    pozycja(QStringLiteral("M"), q->Fields(0).AsInteger(), ilosc, {});
                }
            continue;
        }
        const KvnCurrency jeden = KvnCurrency::FromInteger(1);
        if (typLinii == u"M" && L->Dotyczy == 0 && zaklad > 0)
            pozycja(QStringLiteral("M"), zaklad, jeden, kwota);
        else if (typLinii == u"M" && L->Dotyczy > 0)
            pozycja(QStringLiteral("M"), L->Dotyczy, jeden, kwota);
        else if ((typLinii == u"K" || typLinii == u"C") && L->Dotyczy == 0 && kontrahent > 0)
            pozycja(typLinii, kontrahent, jeden, kwota);
        else if (!typLinii.isEmpty() && L->Dotyczy > 0)
            pozycja(typLinii, L->Dotyczy, jeden, kwota);
        else if (typLinii.isEmpty())
            pozycja(QString(), 0, jeden, kwota);
    }
}
