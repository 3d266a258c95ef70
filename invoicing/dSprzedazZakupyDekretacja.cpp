#include "invoicing/dSprzedazZakupy.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "registers/firms/dmFirmy.h"
#include "stores/oMagazynu.h"

// One snapshot of an invoice line (or of the header's customs and payment amounts) into the
// accumulators of the register definition's lines, with a sign: the windows post the state
// before a change with -1 and after it with +1, so the accumulators hold the sum over the lines.

namespace {

// Where the VAT period lies against the accounting period: "-" before, "0" the same, "+" after.
QString OkresVat(const QDate& ksiegowy, const QDate& vat) {
    if (vat < ksiegowy)
        return QStringLiteral("-");
    return vat == ksiegowy ? QStringLiteral("0") : QStringLiteral("+");
}

} // namespace

void TdmSprzedazZakupy::DekretujSpecyfikacje(int ATryb, const TRekordSpecyfikacji& r,
                                             TobjFinanse* AobjFinanse, const QStringList& ASlownikCennika) {
    TOpisDefDokksiegowego* def = m_dk->OpisDefDokksiegowego();
    if (!def)
        return;
    const TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const TKvnClientDataSet& s = *m_spec;
    const QDate ksiegowy = PeriodFirstDay(Liczba(h, "ROK"), Liczba(h, "MIESIAC"));
    const QDate okresVat = PeriodFirstDay(Liczba(h, "VATROK"), Liczba(h, "VATMIESIAC"));
    const QString polozenieVat = OkresVat(ksiegowy, okresVat);
    QString symbol = m_dk->SymbolDekretacji();
    const qint64 znak = MaWiersz(s) && Liczba(s, "LPORYGINALU") >= 1 ? -1 : 1;
    const QString typDotyczy = Tekst(h, "TYPDOTYCZY");
    const int kontrahent = typDotyczy == u"K"   ? Liczba(h, "FIRMA")
                           : typDotyczy == u"C" ? Liczba(h, "PACJENT")
                                                : 0;
    const QString typPlatnosci =
        m_dk->DokumentyKsiegoweMemo.Active()
            ? m_dk->DokumentyKsiegoweMemo.FieldByName(QStringLiteral("TypPlatnosci")).AsString()
            : QString();
    const QString rodzajDok = Tekst(h, "RODZAJDOK");
    QString grupaFirmy;
    if (AobjFinanse && AobjFinanse->dmFirmy() && MaWiersz(AobjFinanse->dmFirmy()->Firmy()))
        grupaFirmy = Tekst(*AobjFinanse->dmFirmy()->Firmy(), "GRUPA");
    const KvnCurrency netto = r.Netto, vat = r.Vat, vatKoszty = r.VatKoszty, brutto = r.Brutto;
    const KvnCurrency wartoscWZ = r.ZdjetoZeStanu == u"T" ? r.WartoscWZ : KvnCurrency();
    const QString c = QString::number(r.Cennik);
    const int zaklad = r.Zaklad > 0 ? r.Zaklad : Liczba(h, "ZAKLAD");
    const bool korektaVat = Tekst(h, "VATKOREKTA") == u"T";
    const QString ucSad = Tekst(h, "UC_SAD");
    const QString waluta = Tekst(h, "WLT_KRAJ");
    const QString opisCennika = [&] {
        if (r.PozCennika >= 1)
            return MaWiersz(s) ? Tekst(s, "NazwaPozCennika") : QString();
        const QString klucz = QString::number(MaWiersz(s) ? Liczba(s, "CENNIK") : r.Cennik) + u'=';
        for (const QString& linia : ASlownikCennika)
            if (linia.startsWith(klucz))
                return linia.mid(klucz.size());
        return QString();
    }();
    // The percentage split lives across the definition lines of this call only.
    KvnCurrency podstawa, uzyty, wydane, wydaneWlt;
    for (const auto& pozycja : def->Skladniki) {
        TOpisPozDefDokksiegowego& pd = *pozycja;
        if (!pd.DoKsiegowania)
            continue;
        if (!pd.TypVatu.isEmpty() && pd.TypVatu != polozenieVat)
            continue;
        if ((!pd.DotyczyVat.isEmpty() && pd.DotyczyVat != r.RozliczenieVat) ||
            (!pd.DlaUrzedu.isEmpty() && pd.DlaUrzedu != r.DlaUrzedu) ||
            (!pd.WierszVat7.isEmpty() && pd.WierszVat7 != r.WierszVat7))
            continue;
        if (!pd.Korekta.isEmpty() && (pd.Korekta == u"T") != korektaVat)
            continue;
        if (pd.PozCennika != 0 && (pd.PozCennika <= 0 || pd.PozCennika != r.PozCennika))
            continue;
        if (!pd.GrupyFirm.isEmpty() && pd.GrupyFirm != grupaFirmy)
            continue;
        if (!pd.TypPlatnosci.isEmpty() && (def->Typ != u"F" || pd.TypPlatnosci != typPlatnosci))
            continue;
        if (!pd.RodzajFaktury.isEmpty() && pd.RodzajFaktury != rodzajDok)
            continue;
        const bool kontrahentowy = !pd.TypDotyczy.isEmpty() && QStringLiteral("K;C").contains(pd.TypDotyczy);
        if (kontrahentowy && pd.TypDotyczy != typDotyczy)
            continue;

        KvnCurrency V = vat, B = brutto;
        if (pd.VatKoszty == u"K") {
            V = vatKoszty;
            B = (netto + vatKoszty).Rounded();
        } else if (pd.VatKoszty == u"O") {
            V = (vat - vatKoszty).Rounded();
            B = (netto + V - vatKoszty).Rounded();
        }
        const QString& t = pd.TypKwoty;
        KvnCurrency a, w;
        bool zCennika = false;
        if (c == u"-11" && (t.startsWith(u'v') || t == u'b' + c || t == c))
            symbol = ucSad;
        if (t == u"B_")
            a = B * znak;
        else if (t == u"N_")
            a = netto * znak;
        else if (t == u"Z_")
            a = r.Zaplata * znak;
        else if (t == u"EZ_")
            a = r.EZaplata * znak;
        else if (t == u"W_") {
            a = r.WltPLN * znak;
            w = r.WltNetto * znak;
        } else if (t == u"V_")
            a = V * znak;
        else if (t == u"PV_" || t == u"IV_") {
            a = t == u"PV_" ? r.UC_PVAT : r.UC_VAT;
            symbol = ucSad;
        } else if (t.size() == 2 && t.at(0) == u'N')
            a = t.mid(1) == r.TypVat ? netto * znak : KvnCurrency();
        else if (t.size() == 2 && t.at(0) == u'V')
            a = t.mid(1) == r.TypVat ? V * znak : KvnCurrency();
        else if (t == u'v' + c || t == u'v' + r.TypVat + c) {
            a = V * znak;
            zCennika = true;
        } else if (t == u'b' + c) {
            a = B * znak;
            zCennika = true;
        } else if (t == u'w' + c) {
            a = wartoscWZ * znak;
            zCennika = true;
        } else if (t == c) {
            a = netto * znak;
            zCennika = true;
        }
        a = a.Rounded();
        if (a == KvnCurrency())
            continue;
        if (pd.Znak == u"-") {
            a = -a;
            w = -w;
        }
        a = a * ATryb;
        w = w * ATryb;
        if (pd.Procent > KvnCurrency()) {
            uzyty = (uzyty + pd.Procent).Rounded();
            if (podstawa == KvnCurrency() || podstawa != a || uzyty > KvnCurrency::FromInteger(100)) {
                podstawa = a;
                uzyty = pd.Procent;
                wydane = wydaneWlt = {};
            }
            KvnCurrency kawalek, kawalekWlt;
            if (uzyty >= KvnCurrency::FromInteger(100)) {
                kawalek = (a - wydane).Rounded();
                kawalekWlt = (w - wydaneWlt).Rounded();
            } else {
                kawalek = KvnCurrency::FromDouble(a.ToDouble() * pd.Procent.ToDouble() / 100).Rounded();
                kawalekWlt = KvnCurrency::FromDouble(w.ToDouble() * pd.Procent.ToDouble() / 100).Rounded();
            }
            wydane = (wydane + kawalek).Rounded();
            wydaneWlt = (wydaneWlt + kawalekWlt).Rounded();
            a = kawalek;
            w = kawalekWlt;
        }
        TDaneDoKsiegowania& dane = def->DaneDoKsiegowania(pd);
        dane.Symbol = symbol;
        if (zCennika)
            dane.Opis = opisCennika;
        const auto pozycjaKs = [&](const QString& typ, int dotyczy) {
            dane.PozycjaKsiegowania(typ, dotyczy, pd.Klucze, r.Klasyfikacja1, r.Klasyfikacja2,
                                    r.Klasyfikacja3, KvnCurrency::FromInteger(1), a, symbol, dane.Opis, {}, w,
                                    waluta, pd.Strona);
        };
        if (pd.Operacja == u"Ksg") {
            if (pd.TypDotyczy == u"M" && pd.Dotyczy == 0 && zaklad >= 1)
                pozycjaKs(QStringLiteral("M"), zaklad);
            else if (pd.TypDotyczy == u"M" && pd.Dotyczy >= 1)
                pozycjaKs(QStringLiteral("M"), pd.Dotyczy);
            else if (kontrahentowy && pd.Dotyczy == 0 && kontrahent >= 1)
                pozycjaKs(pd.TypDotyczy, kontrahent);
            else if (!pd.TypDotyczy.isEmpty() && pd.TypDotyczy != u"M" && pd.Dotyczy > 0)
                pozycjaKs(pd.TypDotyczy, pd.Dotyczy);
            else if (pd.TypDotyczy.isEmpty())
                pozycjaKs({}, 0);
            continue;
        }
        dane.Kwota = (dane.Kwota + a).Rounded();
        dane.WltKwota = (dane.WltKwota + w).Rounded();
        const int miesiac = Liczba(h, "MIESIAC");
        for (const auto& [jednostka, ilosc] :
             Ewidencja(pd.Ewidencja, Liczba(h, "ROK"), pd.Operacja == u"KEM" ? miesiac : 1, miesiac)) {
            const KvnCurrency wsp = KvnCurrency::FromDouble(ilosc);
            if (pd.Operacja == u"KER" ? wsp == KvnCurrency() : wsp <= KvnCurrency())
                continue;
            dane.PozycjaKsiegowania(QStringLiteral("M"), jednostka, pd.Klucze, r.Klasyfikacja1,
                                    r.Klasyfikacja2, r.Klasyfikacja3, wsp, {}, symbol, dane.Opis, {}, {},
                                    waluta, pd.Strona);
        }
    }
}

void TdmSprzedazZakupy::DekretacjaCalejFaktury(bool AWlacz) {
    m_pamiecEwidencji = AWlacz;
    m_ewidencje.clear();
    m_spec->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                   QStringLiteral("SPRZEDAZZAKUPY"), AWlacz);
}

const std::vector<std::pair<int, double>>& TdmSprzedazZakupy::Ewidencja(const QString& AIdent, int ARok,
                                                                        int AOdMiesiaca, int ADoMiesiaca) {
    const QString klucz =
        QStringLiteral("%1|%2|%3|%4").arg(AIdent).arg(ARok).arg(AOdMiesiaca).arg(ADoMiesiaca);
    if (const auto i = m_ewidencje.find(klucz); i != m_ewidencje.end() && m_pamiecEwidencji)
        return i->second;
    std::vector<std::pair<int, double>> wiersze;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    OtworzEwidencjePomocnicza(*q, AIdent, ARok, AOdMiesiaca, ADoMiesiaca);
    if (q->Active())
        for (; !q->Eof(); q->Next())
            wiersze.emplace_back(q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                                 q->FieldByName(QStringLiteral("ILOSC")).AsFloat());
    // Without the memory on, only the last register read is held, for the caller's loop.
    if (!m_pamiecEwidencji)
        m_ewidencje.clear();
    return m_ewidencje[klucz] = std::move(wiersze);
}
