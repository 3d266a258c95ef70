#include "accounting/dmWyrazenia.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

// What the account and register operations read: account sets with their turnover, balances,
// VAT-register and rent sums of a month. Each distinct question is read once per calculation
// and kept in its cache, and kept only once it has been read whole.

namespace {

constexpr qint64 kJeden = KvnCurrency::UnitsPerOne;

// Sums grow by amounts rounded to the grosz as each is added.
void Dodaj(KvnCurrency& suma, KvnCurrency kwota) {
    suma = (suma + kwota).Rounded(2);
}

KvnCurrency Kwota(const TKvnSqlQuery& q, int kolumna) {
    return AsCurrency(q.Fields(kolumna));
}

// amount * (numerator / denominator) at four places; 0 for a zero denominator.
KvnCurrency Udzial(KvnCurrency kwota, KvnCurrency licznik, KvnCurrency mianownik) {
    return mianownik.Units() == 0 ? KvnCurrency() : kwota.MulDiv(licznik.Units(), mianownik.Units());
}

void WarunekZatwierdzenia(int zatwierdzenie, QStringList& sql) {
    if (zatwierdzenie == 1)
        sql << QStringLiteral("AND D.Zatwierdzil > 0");
    else if (zatwierdzenie == 2)
        sql << QStringLiteral("AND (D.Zatwierdzil IS NULL OR D.Zatwierdzil = 0)");
}

// "IN (:p0, :p1, ...)" for the values, which go to the parameters.
QString Lista(const QVariantList& wartosci, QVariantList& params) {
    QStringList znaki;
    for (const QVariant& w : wartosci) {
        znaki << QStringLiteral(":l%1").arg(params.size());
        params << w;
    }
    return QStringLiteral("IN (") + znaki.join(QStringLiteral(", ")) + u')';
}

QList<int> KluczeRejestrow(QString rejestry, const QString& nazwa) {
    if (rejestry.startsWith(u';'))
        rejestry.remove(0, 1);
    QList<int> klucze;
    for (const QString& k : rejestry.split(u';')) {
        const QString t = k.trimmed();
        if (t.isEmpty())
            continue;
        bool liczba = false;
        const int klucz = t.toInt(&liczba);
        if (!liczba)
            throw EKvnError(
                QStringLiteral("Niewłaściwy wykaz rejestrów \"%1\" w wyrażeniu : %2").arg(rejestry, nazwa));
        klucze << klucz;
    }
    return klucze;
}

QStringList Rozliczenia(const QString& rozl_vat, const QString& nazwa) {
    QStringList kody;
    for (const QString& k : rozl_vat.split(u';')) {
        const QString t = k.trimmed().toUpper();
        if (t.isEmpty())
            continue;
        if (t.size() != 1 || !QStringLiteral("BONZPI").contains(t))
            throw EKvnError(QStringLiteral("Niewłaściwy rodzaj rozliczenia VAT \"%1\" w wyrażeniu : %2")
                                .arg(rozl_vat, nazwa));
        kody << t;
    }
    return kody;
}

// The net, VAT and deductible parts of one rate letter.
void WedlugStawki(TDaneRejestrowWyrazenia& r, const QString& t, KvnCurrency n, KvnCurrency nProp,
                  KvnCurrency v, KvnCurrency vOdl) {
    struct Abc {
        KvnCurrency TDaneRejestrowWyrazenia::*netto;
        KvnCurrency TDaneRejestrowWyrazenia::*prop;
        KvnCurrency TDaneRejestrowWyrazenia::*vat;
        KvnCurrency TDaneRejestrowWyrazenia::*odl;
    };
    static const QHash<QString, Abc> abc = {
        {QStringLiteral("A"),
         {&TDaneRejestrowWyrazenia::nettoA, &TDaneRejestrowWyrazenia::netto_propA,
          &TDaneRejestrowWyrazenia::vatA, &TDaneRejestrowWyrazenia::vatOdlA}},
        {QStringLiteral("B"),
         {&TDaneRejestrowWyrazenia::nettoB, &TDaneRejestrowWyrazenia::netto_propB,
          &TDaneRejestrowWyrazenia::vatB, &TDaneRejestrowWyrazenia::vatOdlB}},
        {QStringLiteral("C"),
         {&TDaneRejestrowWyrazenia::nettoC, &TDaneRejestrowWyrazenia::netto_propC,
          &TDaneRejestrowWyrazenia::vatC, &TDaneRejestrowWyrazenia::vatOdlC}}};
    static const QHash<
        QString, std::pair<KvnCurrency TDaneRejestrowWyrazenia::*, KvnCurrency TDaneRejestrowWyrazenia::*>>
        dh = {{QStringLiteral("D"), {&TDaneRejestrowWyrazenia::nettoD, &TDaneRejestrowWyrazenia::vatD}},
              {QStringLiteral("E"), {&TDaneRejestrowWyrazenia::nettoE, &TDaneRejestrowWyrazenia::vatE}},
              {QStringLiteral("F"), {&TDaneRejestrowWyrazenia::nettoF, &TDaneRejestrowWyrazenia::vatF}},
              {QStringLiteral("G"), {&TDaneRejestrowWyrazenia::nettoG, &TDaneRejestrowWyrazenia::vatG}},
              {QStringLiteral("H"), {&TDaneRejestrowWyrazenia::nettoH, &TDaneRejestrowWyrazenia::vatH}}};
    if (const auto it = abc.find(t); it != abc.end()) {
        Dodaj(r.*(it->netto), n);
        Dodaj(r.*(it->prop), nProp);
        Dodaj(r.*(it->vat), v);
        Dodaj(r.*(it->odl), vOdl);
    } else if (const auto jt = dh.find(t); jt != dh.end()) {
        Dodaj(r.*(jt->first), n);
        Dodaj(r.*(jt->second), v);
    } else if (t == u"Z") {
        Dodaj(r.nettoZ, n);
    } else if (t == u"Ż") {
        Dodaj(r.nettoX, n);
    }
}

} // namespace

bool TKontaWyrazen::Widoczne(const TKontoWyrazen& konto) const {
    if (!Filtrowane)
        return true;
    if (!Obl_TypDotyczy.isEmpty() && konto.TypDotyczy != Obl_TypDotyczy)
        return false;
    if (Obl_Dotyczy != 0 && konto.Dotyczy != Obl_Dotyczy)
        return false;
    if (!Obl_klucze.isEmpty() && Obl_klucze == konto.Klucze)
        return true;
    return KontoZgodneZWzorcami(konto.Symbol.trimmed(), Obl_szablon, u'?', u'|');
}

TKontaWyrazen* TdmWyrazenia::PobierzKontaWyrazen(int mp, int mk, const QDate& poczatek, const QDate& koniec,
                                                 const QString& szablon, const QString& klucze,
                                                 const QString& TypDotyczy, int dotyczy, int Zatwierdzenie) {
    const bool analityka = !TypDotyczy.isEmpty() && dotyczy > 0;
    const bool wieleSzablonow = szablon.contains(u';');
    const QString stala = analityka || wieleSzablonow ? QString() : StalaCzescWzorca(szablon);
    TKontaWyrazen* konta = nullptr;
    for (int i = 0; i < m_wykazKont->Count() && !konta; ++i) {
        auto* k = static_cast<TKontaWyrazen*>(m_wykazKont->Entry(i));
        if (k->Obl_mp == mp && k->Obl_mk == mk && k->Obl_Poczatek == poczatek && k->Obl_koniec == koniec &&
            k->Obl_poczSzabl == stala && k->Obl_klucze == klucze && k->Obl_TypDotyczy == TypDotyczy &&
            k->Obl_Dotyczy == dotyczy && k->Zatwierdzenie == Zatwierdzenie)
            konta = k;
    }
    if (!konta) {
        auto nowe = std::make_unique<TKontaWyrazen>();
        nowe->Obl_mp = mp;
        nowe->Obl_mk = mk;
        nowe->Obl_Poczatek = poczatek;
        nowe->Obl_koniec = koniec;
        nowe->Obl_poczSzabl = stala;
        nowe->Obl_klucze = klucze;
        nowe->Obl_TypDotyczy = TypDotyczy;
        nowe->Obl_Dotyczy = dotyczy;
        nowe->Zatwierdzenie = Zatwierdzenie;
        QString sciezka = klucze;
        if (sciezka.isEmpty() && !analityka && !wieleSzablonow && m_planKont)
            sciezka = m_planKont->SzablonDoKluczy(szablon, TypDotyczy, dotyczy);
        auto query = NewQuery();
        query->SQL = {
            QStringLiteral("SELECT P.Klucze, P.TypDotyczy, P.Dotyczy, SUM(P.Winien), SUM(P.Ma)"),
            QStringLiteral("FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.Klucz = P.Dokument"),
            QStringLiteral("WHERE D.Rok = :rok AND D.Data_rej >= :pocz AND D.Data_rej < :kon"),
            QStringLiteral("AND D.Miesiac BETWEEN :mp AND :mk AND ") + WarunekPodmiotu(QStringLiteral("P"))};
        query->Params = {m_rok, poczatek, koniec, mp, mk};
        WarunekZatwierdzenia(Zatwierdzenie, query->SQL);
        if (!sciezka.isEmpty()) {
            query->SQL << QStringLiteral("AND P.Klucze STARTING WITH :klucze");
            query->Params << sciezka;
        }
        if (!TypDotyczy.isEmpty()) {
            query->SQL << QStringLiteral("AND P.TypDotyczy = :typ");
            query->Params << TypDotyczy;
        }
        if (dotyczy > 0) {
            query->SQL << QStringLiteral("AND P.Dotyczy = :dotyczy");
            query->Params << dotyczy;
        }
        query->SQL << QStringLiteral("GROUP BY P.Klucze, P.TypDotyczy, P.Dotyczy")
                   << QStringLiteral("HAVING SUM(P.Winien) <> 0 OR SUM(P.Ma) <> 0");
        query->Open();
        for (; !query->Eof(); query->Next()) {
            TKontoWyrazen k;
            k.Klucze = query->Fields(0).AsString().trimmed();
            k.TypDotyczy = query->Fields(1).AsString().trimmed();
            k.Dotyczy = query->Fields(2).AsInteger();
            QString nazwa, anazwa, bilans;
            bool ewidencja = false;
            if (m_planKont)
                m_planKont->SymbolNazwaKonta(k.Klucze, k.TypDotyczy, k.Dotyczy, k.Symbol, nazwa, anazwa,
                                             bilans, ewidencja, true, false);
            if (!analityka && !stala.isEmpty() &&
                !KontoZgodneZWzorcami(k.Symbol.trimmed(), stala, u'?', u'|'))
                continue;
            k.Winien = Kwota(*query, 3).Rounded(2);
            k.Ma = Kwota(*query, 4).Rounded(2);
            nowe->Tabela.push_back(std::move(k));
        }
        konta = nowe.get();
        m_wykazKont->Add(QString(), std::move(nowe));
    }
    konta->Obl_szablon = szablon;
    konta->Filtrowane = !szablon.isEmpty() || analityka;
    return konta;
}

void TdmWyrazenia::SumaObrotowKontWyrazen(const TKontaWyrazen& konta, KvnCurrency& wn, KvnCurrency& ma) {
    wn = {};
    ma = {};
    for (const TKontoWyrazen& k : konta.Tabela)
        if (konta.Widoczne(k)) {
            Dodaj(wn, k.Winien);
            Dodaj(ma, k.Ma);
        }
}

void TdmWyrazenia::SumaSaldKontWyrazen(const TKontaWyrazen& konta, KvnCurrency& wn, KvnCurrency& ma,
                                       int Zatwierdzenie, const QString& opr, int DoMiesiaca,
                                       const QDate& dzien) {
    wn = {};
    ma = {};
    // The set stays in its cache while the balances fill theirs.
    const std::vector<TKontoWyrazen> tabela = konta.Tabela;
    for (const TKontoWyrazen& k : tabela) {
        if (!konta.Widoczne(k))
            continue;
        KvnCurrency w, m;
        SaldoKontaWyrazenia(k.Klucze, k.TypDotyczy, k.Dotyczy, dzien, DoMiesiaca, w, m, opr, Zatwierdzenie);
        Dodaj(wn, w);
        Dodaj(ma, m);
    }
}

void TdmWyrazenia::SaldoKontaWyrazenia(const QString& klucz, const QString& TypDotyczy, int dotyczy,
                                       const QDate& dzien, int DoMiesiaca, KvnCurrency& wn, KvnCurrency& ma,
                                       const QString& opr, int Zatwierdzenie) {
    for (int i = 0; i < m_wykazSald->Count(); ++i) {
        const auto* s = static_cast<const TDaneSaldaWyrazenia*>(m_wykazSald->Entry(i));
        if (s->klucze == klucz && s->TypDotyczy == TypDotyczy && s->Dotyczy == dotyczy && s->rok == m_rok &&
            s->dzien == dzien && s->DoMiesiaca == DoMiesiaca && s->zatwierdzenie == Zatwierdzenie &&
            s->opr == opr) {
            wn = s->wn;
            ma = s->ma;
            return;
        }
    }
    const auto filtr = static_cast<TFiltrZatwierdzenia>(std::clamp(Zatwierdzenie, 0, 2));
    auto s = std::make_unique<TDaneSaldaWyrazenia>();
    if (opr == u"SLD" || opr == u"SLK")
        SaldoRozrachunkow(m_podmiot, klucz, TypDotyczy, dotyczy, m_rok, dzien, DoMiesiaca, s->wn, s->ma,
                          opr == u"SLK", filtr);
    else
        SaldoKonta(m_podmiot, klucz, m_rok, dzien, DoMiesiaca, s->wn, s->ma, filtr);
    s->klucze = klucz;
    s->TypDotyczy = TypDotyczy;
    s->Dotyczy = dotyczy;
    s->rok = m_rok;
    s->dzien = dzien;
    s->DoMiesiaca = DoMiesiaca;
    s->zatwierdzenie = Zatwierdzenie;
    s->opr = opr;
    wn = s->wn;
    ma = s->ma;
    m_wykazSald->Add(QString(), std::move(s));
}

TPDaneRejestrowWyrazenia TdmWyrazenia::RejestrWyrazenia(int miesiac, const QString& rejestry,
                                                        const QString& rozl_vat, const QString& rodzaj_vat,
                                                        const QString& wierszVat7, int zatwierdzenie,
                                                        const QString& opis) {
    for (int i = 0; i < m_wykazRejestrow->Count(); ++i) {
        auto* r = static_cast<TPDaneRejestrowWyrazenia>(m_wykazRejestrow->Entry(i));
        if (r->rok == m_rok && r->miesiac == miesiac && r->rejestry == rejestry && r->rozl_vat == rozl_vat &&
            r->rodzaj_vat == rodzaj_vat && r->wierszVat7 == wierszVat7 && r->zatwierdzenie == zatwierdzenie)
            return r;
    }
    const QList<int> definicje = KluczeRejestrow(rejestry, opis);
    const QStringList rozliczenia = Rozliczenia(rozl_vat, opis);
    auto r = std::make_unique<TDaneRejestrowWyrazenia>();
    r->rok = m_rok;
    r->miesiac = miesiac;
    r->rejestry = rejestry;
    r->rozl_vat = rozl_vat;
    r->rodzaj_vat = rodzaj_vat;
    r->wierszVat7 = wierszVat7;
    r->zatwierdzenie = zatwierdzenie;
    if (ObliczeniaVAT == 1)
        WypelnijRejestrVatPozycje(*r, definicje, rozliczenia, zatwierdzenie);
    else
        WypelnijRejestrVatDokumenty(*r, definicje, rozliczenia, zatwierdzenie);
    TPDaneRejestrowWyrazenia wynik = r.get();
    m_wykazRejestrow->Add(QString(), std::move(r));
    return wynik;
}

void TdmWyrazenia::WypelnijRejestrVatPozycje(TDaneRejestrowWyrazenia& r, const QList<int>& definicje,
                                             const QStringList& rozliczenia, int zatwierdzenie) {
    auto query = NewQuery();
    QVariantList params = {m_rok, r.miesiac};
    query->SQL = {
        QStringLiteral("SELECT P.TypVat, SUM(P.Netto), SUM(P.Vat), SUM(P.Vat_koszty), SUM(P.Brutto)"),
        QStringLiteral("FROM PozycjeRejestruVAT P JOIN RejestryVAT R ON R.Klucz = P.Rejestr"),
        QStringLiteral("JOIN DokumentyKsiegowe D ON D.Klucz = R.Dokument"),
        QStringLiteral("WHERE P.VatRok = :rok AND P.VatMiesiac = :m AND D.Typ IN ('R', 'F', 'Z')")};
    if (!definicje.isEmpty()) {
        QVariantList w;
        for (int d : definicje)
            w << d;
        query->SQL << QStringLiteral("AND D.Definicja ") + Lista(w, params);
    }
    WarunekZatwierdzenia(zatwierdzenie, query->SQL);
    if (r.rodzaj_vat == u"N") {
        query->SQL << QStringLiteral("AND P.DlaUrzedu IN ('FP', 'ZP')");
    } else if (r.rodzaj_vat == u"O") {
        query->SQL << QStringLiteral("AND P.DlaUrzedu IN ('FO', 'ZO')");
        if (r.wierszVat7 == u"14")
            query->SQL << QStringLiteral(
                "AND (P.WierszVat7 IS NULL OR P.WierszVat7 = '' OR P.WierszVat7 = '14')");
        else if (r.wierszVat7 == u"15")
            query->SQL << QStringLiteral("AND P.WierszVat7 = '15'");
    }
    if (!rozliczenia.isEmpty()) {
        QVariantList w;
        for (const QString& k : rozliczenia)
            w << k;
        query->SQL << QStringLiteral("AND P.VatTyp ") + Lista(w, params);
    }
    query->SQL << QStringLiteral("GROUP BY P.TypVat");
    query->Params = params;
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString t = Tekst(*query, "TYPVAT");
        const KvnCurrency n = Kwota(*query, 1), v = Kwota(*query, 2), k = Kwota(*query, 3),
                          b = Kwota(*query, 4);
        Dodaj(r.brutto, b);
        Dodaj(r.netto, n);
        Dodaj(r.vat, v);
        if (v.Rounded(2).Units() == 0)
            Dodaj(r.netto_bv, n);
        Dodaj(r.vatKsz, k);
        Dodaj(r.vatOdl, v - k);
        const KvnCurrency nProp = Udzial(n, v - k, v);
        Dodaj(r.netto_prop, nProp);
        WedlugStawki(r, t, n, nProp, v, v - k);
    }
}

void TdmWyrazenia::WypelnijRejestrVatDokumenty(TDaneRejestrowWyrazenia& r, const QList<int>& definicje,
                                               const QStringList& rozliczenia, int zatwierdzenie) {
    const KvnCurrency procentKosztow = KvnCurrency::FromDouble(m_dane ? m_dane->ProcentKosztow() : 0);
    const auto ograniczenia = [&](QStringList& sql, QVariantList& params) {
        if (!definicje.isEmpty()) {
            QVariantList w;
            for (int d : definicje)
                w << d;
            sql << QStringLiteral("AND D.Definicja ") + Lista(w, params);
        }
        WarunekZatwierdzenia(zatwierdzenie, sql);
    };
    auto query = NewQuery();
    QVariantList params = {m_rok, r.miesiac};
    query->SQL = {
        QStringLiteral("SELECT D.Klucz, D.Typ, D.VatTyp, D.Razem, D.Netto, D.Vat, D.VatKosztowy, D.Dane"),
        QStringLiteral("FROM DokumentyKsiegowe D"),
        QStringLiteral("WHERE D.VatRok = :rok AND D.VatMiesiac = :m AND D.Typ IN ('R', 'F')")};
    ograniczenia(query->SQL, params);
    query->Params = params;
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString vatTyp = Tekst(*query, "VATTYP");
        if (!rozliczenia.isEmpty() && !rozliczenia.contains(vatTyp))
            continue;
        const KvnCurrency netto = Kwota(*query, 4), vat = Kwota(*query, 5);
        Dodaj(r.brutto, Kwota(*query, 3));
        Dodaj(r.netto, netto);
        Dodaj(r.vat, vat);
        if (vat.Rounded(2).Units() == 0)
            Dodaj(r.netto_bv, netto);
        const TKvnParamList dane(Tekst(*query, "DANE"));
        const auto z = [&dane](const char* sekcja, const QString& klucz) {
            return ReadAsCurrency(dane, QString::fromLatin1(sekcja), klucz);
        };
        // Section Netto by rate letter, section Vat for A to H; the deductible parts follow below.
        for (const QChar l : QStringLiteral("ABCDEFGHZŻ")) {
            const QString t(l);
            WedlugStawki(r, t, z("Netto", t), {}, z("Vat", t), {});
        }
        // The percent of the VAT that goes to costs; the shares are taken of it as a ratio, so
        // that a percent with places of its own keeps them.
        const KvnCurrency sto = KvnCurrency::FromInteger(100);
        KvnCurrency procent = sto;
        if (vatTyp == u"P") {
            const KvnCurrency kosztowy = Kwota(*query, 6);
            procent = kosztowy > KvnCurrency() ? kosztowy : procentKosztow;
        } else if (vatTyp == u"O") {
            procent = {};
        }
        const KvnCurrency k = Udzial(vat, procent, sto).Rounded(2);
        Dodaj(r.vatKsz, k);
        Dodaj(r.vatOdl, vat - k);
        if (vat.Units() != 0) {
            Dodaj(r.netto_prop, Udzial(netto, vat - k, vat));
            Dodaj(r.netto_propA, Udzial(z("Netto", QStringLiteral("A")), vat - k, vat));
            Dodaj(r.netto_propB, Udzial(z("Netto", QStringLiteral("B")), vat - k, vat));
            Dodaj(r.netto_propC, Udzial(z("Netto", QStringLiteral("C")), vat - k, vat));
            const KvnCurrency reszta = sto - procent;
            Dodaj(r.vatOdlA, Udzial(z("Vat", QStringLiteral("A")), reszta, sto));
            Dodaj(r.vatOdlB, Udzial(z("Vat", QStringLiteral("B")), reszta, sto));
            Dodaj(r.vatOdlC, Udzial(z("Vat", QStringLiteral("C")), reszta, sto));
        }
    }

    // Purchase invoices count by their lines, all documents of the month in one question; lines
    // of a correction that repeat an earlier line count against it.
    params = {m_rok, r.miesiac};
    query->SQL = {
        QStringLiteral("SELECT S.VatTyp, S.TypVat, SUM(S.Netto), SUM(S.Vat), SUM(S.Brutto), "
                       "SUM(S.Vat_koszty), S.Dokument, COALESCE(S.LpOryginalu, 0)"),
        QStringLiteral("FROM SpecyfikacjaFaktury S JOIN DokumentyKsiegowe D ON D.Klucz = S.Dokument"),
        QStringLiteral("WHERE D.VatRok = :rok AND D.VatMiesiac = :m AND D.Typ = 'Z'")};
    ograniczenia(query->SQL, params);
    query->SQL << QStringLiteral("GROUP BY S.Dokument, S.VatTyp, S.TypVat, COALESCE(S.LpOryginalu, 0)")
               << QStringLiteral("ORDER BY S.Dokument");
    query->Params = params;
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString vatTyp = Tekst(*query, "VATTYP");
        if (!rozliczenia.isEmpty() && !rozliczenia.contains(vatTyp))
            continue;
        const bool korekta = query->Fields(7).AsInteger() >= 1;
        const auto znak = [korekta](KvnCurrency a) { return korekta ? -a : a; };
        const KvnCurrency n = znak(Kwota(*query, 2)), v = znak(Kwota(*query, 3)), b = znak(Kwota(*query, 4));
        KvnCurrency k = znak(Kwota(*query, 5));
        Dodaj(r.brutto, b);
        Dodaj(r.netto, n);
        Dodaj(r.vat, v);
        if (v.Rounded(2).Units() == 0)
            Dodaj(r.netto_bv, n);
        const KvnCurrency nProp = Udzial(n, v - k, v);
        Dodaj(r.netto_prop, nProp);
        WedlugStawki(r, Tekst(*query, "TYPVAT"), n, nProp, v, v - k);
        if (vatTyp == u"P") {
            if (k.Rounded(2).Units() == 0)
                k = Udzial(v, procentKosztow, KvnCurrency::FromInteger(100)).Rounded(2);
            Dodaj(r.vatKsz, k);
            Dodaj(r.vatOdl, v - k);
        } else if (vatTyp == u"O") {
            Dodaj(r.vatOdl, v);
        } else if (vatTyp != u"I") {
            Dodaj(r.vatKsz, v);
        }
    }
}

TDaneRejestrowWyrazenia* TdmWyrazenia::RejestrCzynszowy(TWykazWyrazen* wykaz, int miesiac, bool faktury) {
    for (int i = 0; i < wykaz->Count(); ++i) {
        auto* r = static_cast<TDaneRejestrowWyrazenia*>(wykaz->Entry(i));
        if (r->rok == m_rok && r->miesiac == miesiac)
            return r;
    }
    auto r = std::make_unique<TDaneRejestrowWyrazenia>();
    r->rok = m_rok;
    r->miesiac = miesiac;
    auto query = NewQuery();
    if (faktury)
        query->SQL = {
            QStringLiteral("SELECT S.Procent_vat, SUM(S.Netto), SUM(S.Vat), SUM(S.Przypis)"),
            QStringLiteral(
                "FROM Skl_faktur_czynszowych S JOIN Faktury_czynszowe F ON F.Klucz = S.Faktura_czynszowa"),
            QStringLiteral("WHERE F.Rok_wyst = :rok AND F.Miesiac_wyst = :m GROUP BY S.Procent_vat")};
    else
        query->SQL = {
            QStringLiteral("SELECT S.Procent_vat, SUM(S.Netto), SUM(S.Vat), SUM(S.Przypis)"),
            QStringLiteral(
                "FROM Skl_miesiecznych_czynszow S JOIN Miesieczne_czynsze M ON M.Klucz = S.Mies_czynsz"),
            QStringLiteral("WHERE M.Rok = :rok AND M.Miesiac = :m GROUP BY S.Procent_vat")};
    query->Params = {m_rok, miesiac};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString t = Tekst(*query, "PROCENT_VAT");
        const KvnCurrency n = Kwota(*query, 1), v = Kwota(*query, 2);
        Dodaj(r->brutto, Kwota(*query, 3));
        Dodaj(r->netto, n);
        Dodaj(r->vat, v);
        if (v.Rounded(2).Units() == 0)
            Dodaj(r->netto_bv, n);
        // Rent components have no deductible share: only net and VAT by rate.
        if (QStringLiteral("ABCDEFGHZŻ").contains(t) && t.size() == 1) {
            TDaneRejestrowWyrazenia czesc;
            WedlugStawki(czesc, t, n, {}, v, {});
            for (auto pole : {&TDaneRejestrowWyrazenia::nettoA, &TDaneRejestrowWyrazenia::nettoB,
                              &TDaneRejestrowWyrazenia::nettoC, &TDaneRejestrowWyrazenia::nettoD,
                              &TDaneRejestrowWyrazenia::nettoE, &TDaneRejestrowWyrazenia::nettoF,
                              &TDaneRejestrowWyrazenia::nettoG, &TDaneRejestrowWyrazenia::nettoH,
                              &TDaneRejestrowWyrazenia::nettoZ, &TDaneRejestrowWyrazenia::nettoX,
                              &TDaneRejestrowWyrazenia::vatA, &TDaneRejestrowWyrazenia::vatB,
                              &TDaneRejestrowWyrazenia::vatC, &TDaneRejestrowWyrazenia::vatD,
                              &TDaneRejestrowWyrazenia::vatE, &TDaneRejestrowWyrazenia::vatF,
                              &TDaneRejestrowWyrazenia::vatG, &TDaneRejestrowWyrazenia::vatH})
                Dodaj(r.get()->*pole, czesc.*pole);
        }
    }
    TDaneRejestrowWyrazenia* wynik = r.get();
    wykaz->Add(QString(), std::move(r));
    return wynik;
}

TPDaneFakturCzynszowych TdmWyrazenia::RejestrFCZ(int miesiac) {
    return RejestrCzynszowy(m_wykazFCZ, miesiac, true);
}

TPDaneNaliczenCzynszowych TdmWyrazenia::RejestrNCZ(int miesiac) {
    return RejestrCzynszowy(m_wykazNCZ, miesiac, false);
}
