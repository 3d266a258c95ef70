// The posting of stock-document lines into the accumulators of the store's register definition:
// a line's snapshot with a sign, and a whole document.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFunc.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "stores/MagFunc.h"

namespace {

KvnCurrency Kwota2(double v) {
    return KvnCurrency::FromDouble(v).Rounded();
}

KvnCurrency Roznica(const TLiniaObrotu& l) {
    return (l.Wartosc.Rounded() - l.OrygWartosc.Rounded()).Rounded();
}

// The header, stock record, product and index entry the snapshot of a line reads.
const QString kKontekst = QStringLiteral(
    "O.ROK, O.TYP_DOKUM, O.PODTYP_DOKUM AS PODTYP_NAGLOWKA, O.ZAKLAD_PRZYJ, O.FIRMA, O.POBRAL, O.FAKTURA, "
    "I.GRUPA, PR.VAT, W.TYPWIZYTY AS TYP_WIZYTY_STANU");

int Calkowita(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsInteger();
}

bool Zawiera(const QString& lista, const QString& typ) {
    return !typ.isEmpty() && lista.split(u';').contains(typ);
}

} // namespace

KvnCurrency TdmDokumentyMagazynowe::PrzychodPozycji(const TLiniaObrotu& l) {
    const KvnCurrency roznica = Roznica(l);
    if (l.Przych_rozch == u"+")
        return roznica;
    if (l.Przych_rozch == u"/")
        return roznica > KvnCurrency() ? roznica : KvnCurrency();
    return {};
}

KvnCurrency TdmDokumentyMagazynowe::RozchodPozycji(const TLiniaObrotu& l) {
    const KvnCurrency roznica = Roznica(l);
    if (l.Przych_rozch == u"-")
        return roznica;
    if (l.Przych_rozch == u"/")
        return roznica < KvnCurrency() ? -roznica : KvnCurrency();
    return {};
}

KvnCurrency TdmDokumentyMagazynowe::ZmianaPrzychoduPozycji() const {
    return (PrzychodPozycji(m_poZmianie) - PrzychodPozycji(m_przedZmiana)).Rounded();
}

TRekordPozycjiObrotu TdmDokumentyMagazynowe::RekordZWiersza(const TKvnSqlQuery& w,
                                                            const TLiniaObrotu& l) const {
    TRekordPozycjiObrotu r;
    r.Przych_rozch = l.Przych_rozch;
    r.TypVat = Tekst(w, "VAT").trimmed();
    const int rok = Calkowita(w, "ROK");
    const double stawka = ProcentVat(rok, r.TypVat);
    const auto rozbij = [&](KvnCurrency brutto, KvnCurrency& netto, KvnCurrency& vat) {
        netto = Kwota2(NettoZBrutto(QStringLiteral("B"), 2, stawka, brutto.ToDouble()));
        vat = (brutto - netto).Rounded();
    };
    r.PrzychodBrutto = PrzychodPozycji(l);
    rozbij(r.PrzychodBrutto, r.PrzychodNetto, r.PrzychodVat);
    r.RozchodBrutto = RozchodPozycji(l);
    rozbij(r.RozchodBrutto, r.RozchodNetto, r.RozchodVat);
    r.Grupa = Tekst(w, "GRUPA").trimmed();
    r.OpisGrupy = r.Grupa.isEmpty() ? QString() : NazwaGrupyMaterialu(r.Grupa, TypMaterialu);
    const QString typ = Tekst(w, "TYP_DOKUM").trimmed();
    if (Zawiera(QStringLiteral("RW;ZW"), typ)) {
        r.TypRwZw = l.PodTyp_dokum.trimmed().isEmpty() ? Tekst(w, "PODTYP_NAGLOWKA").trimmed()
                                                       : l.PodTyp_dokum.trimmed();
        if (const TKvnProgram* program = TKvnProgram::Current())
            r.OpisTypuRwZw = program->Params.ReadAsString(QStringLiteral("PodTypyRwZw"), r.TypRwZw);
    }
    r.TypWizyty = Tekst(w, "TYP_WIZYTY_STANU").trimmed();
    if (Zawiera(QStringLiteral("RW;ZW;MM+;MM-"), typ))
        r.Zaklad = Calkowita(w, "ZAKLAD_PRZYJ");
    r.Firma = Calkowita(w, "FIRMA");
    r.Pracownik = Calkowita(w, "POBRAL");
    r.Symbol = Tekst(w, "FAKTURA");
    return r;
}

TRekordPozycjiObrotu TdmDokumentyMagazynowe::PozycjaObrotuDoRekordu(const TLiniaObrotu& ALinia) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT ") + kKontekst + QStringLiteral(" FROM ObrotyMagazynu O"),
              QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = :w"),
              QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
              QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = COALESCE(CAST(:m AS INTEGER), W.MATERIAL)"),
              QStringLiteral("WHERE O.KLUCZ = :o")};
    q->Params = {ALinia.WMagazynie, ALinia.Material > 0 ? QVariant(ALinia.Material) : QVariant(),
                 ALinia.Obrot};
    q->Open();
    if (q->IsEmpty()) {
        TRekordPozycjiObrotu r;
        r.Przych_rozch = ALinia.Przych_rozch;
        return r;
    }
    return RekordZWiersza(*q, ALinia);
}

TRekordPozycjiObrotu TdmDokumentyMagazynowe::RekordPozycjiObrotu() {
    if (m_przedZmiana.Klucz <= 0) {
        // A new line was nothing before.
        TRekordPozycjiObrotu r;
        r.Przych_rozch = m_przedZmiana.Przych_rozch;
        return r;
    }
    return PozycjaObrotuDoRekordu(m_przedZmiana);
}

void TdmDokumentyMagazynowe::DekretujPozycjeObrotu(int ATryb, const TRekordPozycjiObrotu& r) {
    if (!dmDokumentyKsiegowe || dmDokumentyKsiegowe->DefinicjaDokKsiegowego() <= 0)
        return;
    TOpisDefDokksiegowego* def = dmDokumentyKsiegowe->OpisDefDokksiegowego();
    if (!def)
        return;
    const bool rwZw = Typ_dokum == u"RW" || Typ_dokum == u"ZW";
    for (const auto& skladnik : def->Skladniki) {
        TOpisPozDefDokksiegowego& pd = *skladnik;
        const bool podtyp = !rwZw || pd.PodtypyRwZw.isEmpty() || pd.PodtypyRwZw == r.TypRwZw;
        if (!pd.DoKsiegowania || (!pd.GrupaMaterialow.isEmpty() && pd.GrupaMaterialow != r.Grupa) ||
            (!pd.TypWizyty.isEmpty() && pd.TypWizyty != r.TypWizyty) || !podtyp ||
            (pd.Zaklad != 0 && pd.Zaklad != r.Zaklad))
            continue;
        KvnCurrency a;
        const QString& t = pd.TypKwoty;
        if (t == u"_D+")
            a = r.PrzychodBrutto;
        else if (t == u"_DN+")
            a = r.PrzychodNetto;
        else if (t == u"_DV+")
            a = r.PrzychodVat;
        else if (t == u"_D-")
            a = r.RozchodBrutto;
        else if (t == u"_DN-")
            a = r.RozchodNetto;
        else if (t == u"_DV-")
            a = r.RozchodVat;
        a = (a * ATryb * (pd.Znak == u"-" ? -1 : 1)).Rounded();
        if (a == KvnCurrency())
            continue;
        TDaneDoKsiegowania& dane = def->DaneDoKsiegowania(pd);
        dane.Symbol = r.Symbol;
        QStringList opis;
        if (!pd.GrupaMaterialow.isEmpty() && pd.GrupaMaterialow == r.Grupa && !r.OpisGrupy.isEmpty())
            opis << r.OpisGrupy;
        if (!pd.PodtypyRwZw.isEmpty() && pd.PodtypyRwZw == r.TypRwZw && !r.OpisTypuRwZw.isEmpty())
            opis << r.OpisTypuRwZw;
        dane.Opis = opis.join(QStringLiteral(", "));
        if (dane.Operacja != u"Ksg")
            continue;
        QString typDotyczy;
        int dotyczy = 0;
        if (pd.TypDotyczy == u"M" && pd.Dotyczy == 0 && r.Zaklad > 0) {
            typDotyczy = pd.TypDotyczy;
            dotyczy = r.Zaklad;
        } else if (pd.TypDotyczy == u"M" && pd.Dotyczy > 0) {
            typDotyczy = pd.TypDotyczy;
            dotyczy = pd.Dotyczy;
        } else if (pd.TypDotyczy == u"K" && pd.Dotyczy == 0 && r.Firma > 0) {
            typDotyczy = pd.TypDotyczy;
            dotyczy = r.Firma;
        } else if (pd.TypDotyczy == u"P" && pd.Dotyczy == 0 && r.Pracownik > 0) {
            typDotyczy = pd.TypDotyczy;
            dotyczy = r.Pracownik;
        } else if (!pd.TypDotyczy.isEmpty() && pd.Dotyczy > 0) {
            typDotyczy = pd.TypDotyczy;
            dotyczy = pd.Dotyczy;
        } else if (!pd.TypDotyczy.isEmpty()) {
            // An analytic the document does not name: nothing to post it on.
            continue;
        }
        dane.PozycjaKsiegowania(typDotyczy, dotyczy, pd.Klucze, 0, 0, 0, KvnCurrency::FromInteger(1), a, {},
                                {}, {}, {}, {}, {});
    }
}

void TdmDokumentyMagazynowe::DekretujDokumentObrotu(int ADokument) {
    if (!dmDokumentyKsiegowe || dmDokumentyKsiegowe->DefinicjaDokKsiegowego() <= 0)
        return;
    TOpisDefDokksiegowego* def = dmDokumentyKsiegowe->OpisDefDokksiegowego();
    if (!def)
        return;
    def->WyczyscKsiegowania(true);
    // One read for the whole document: each line with what its snapshot needs.
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT P.PRZYCH_ROZCH AS KIERUNEK, P.WARTOSC, P.ORYGWARTOSC, P.PODTYP_DOKUM, ") +
            kKontekst,
        QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
        QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE"),
        QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
        QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = COALESCE(P.MATERIAL, W.MATERIAL)"),
        QStringLiteral("WHERE P.OBROTYMAGAZYNU = :o ORDER BY P.POZYCJA, P.KLUCZ")};
    q->Params = {ADokument};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TLiniaObrotu l;
        l.Przych_rozch = Tekst(*q, "KIERUNEK").trimmed();
        l.Wartosc = AsCurrency(q->FieldByName(QStringLiteral("WARTOSC")));
        l.OrygWartosc = AsCurrency(q->FieldByName(QStringLiteral("ORYGWARTOSC")));
        l.PodTyp_dokum = Tekst(*q, "PODTYP_DOKUM");
        DekretujPozycjeObrotu(1, RekordZWiersza(*q, l));
    }
    q->Close();
    dmDokumentyKsiegowe->Dekretuj(*def, 1, false);
}
