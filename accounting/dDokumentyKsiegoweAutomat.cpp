#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/dmWyrazenia.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>

// A posting automaton closes out accounts: each definition takes a turnover or balance off its
// source accounts and spreads the same amount onto target accounts by keys of an auxiliary
// register, by the turnover of other accounts, by the amounts just taken off per unit, or equally.

namespace {

using ksiegi::UstawKwote;
using ksiegi::UstawLiczbe;
using ksiegi::UstawTekst;

bool KwotaZWyrazenia(const QString& op) {
    return op == u"M_WR" || op == u"R_WR";
}

// The amount a measure takes off an account of debit d and credit k.
KvnCurrency Miara(const QString& miara, KvnCurrency d, KvnCurrency k) {
    const KvnCurrency zero;
    if (miara == u"W")
        return d;
    if (miara == u"M")
        return k;
    if (miara == u"SW")
        return std::max((d - k).Rounded(), zero);
    if (miara == u"SM")
        return std::max((k - d).Rounded(), zero);
    if (miara == u"PSW")
        return (d - k).Rounded();
    if (miara == u"PSM")
        return (k - d).Rounded();
    return zero;
}

// Whether the measure takes off the side the definition posts to, so that the take-off goes the
// other way.
bool StronaWMierze(const QString& strona, const QString& miara) {
    if (strona == u"W")
        return miara == u"W" || miara == u"SW" || miara == u"PSW";
    if (strona == u"M")
        return miara == u"M" || miara == u"SM" || miara == u"PSM";
    return false;
}

// An amount times a four-place coefficient, to the grosz.
KvnCurrency RazyWspolczynnik(KvnCurrency kwota, KvnCurrency wsp) {
    return kwota.MulDiv(wsp.Units(), KvnCurrency::UnitsPerOne).Rounded();
}

// The sums of the lines of the year's months by key path and object, as a query of bound values:
// keys beginning with the prefix, of the object type and key when given.
void SumyPozycji(TKvnSqlQuery& q, int podmiot, int rok, int od, int doMiesiaca, const QString& prefiks,
                 const QString& typ, int dotyczy) {
    q.Close();
    q.SQL = {QStringLiteral("SELECT klucze, typDotyczy, dotyczy, SUM(winien), SUM(ma)"),
             QStringLiteral("FROM PozDokumentowKsiegowych WHERE ") + WarunekPodmiotuFinansowego(podmiot, {}),
             QStringLiteral("  AND rok = :rok AND miesiac >= :od AND miesiac <= :do")};
    q.Params = {rok, od, doMiesiaca};
    if (!prefiks.isEmpty()) {
        q.SQL << QStringLiteral("  AND klucze STARTING WITH :prefiks");
        q.Params << prefiks;
    }
    if (!typ.isEmpty()) {
        q.SQL << QStringLiteral("  AND typDotyczy = :typ");
        q.Params << typ;
    }
    if (dotyczy > 0) {
        q.SQL << QStringLiteral("  AND dotyczy = :dotyczy");
        q.Params << dotyczy;
    }
    q.SQL << QStringLiteral("GROUP BY klucze, typDotyczy, dotyczy")
          << QStringLiteral("HAVING SUM(winien) <> 0 OR SUM(ma) <> 0");
    q.Open();
}

KvnCurrency Suma(const TKvnRecordField& f) {
    return AsCurrency(f).Rounded();
}

} // namespace

KvnCurrency TdmDokumentyKsiegowe::WspolczynnikAutomatu(const TOpisDefDokksiegowego& /*F*/, int AKlucz,
                                                       int AStart, const QString& ATypDotyczy, int ADotyczy,
                                                       bool AProcent) {
    if (AKlucz <= 0)
        return KvnCurrency::FromInteger(1);
    auto* wyrazenia = dynamic_cast<TdmWyrazenia*>(&FRoczneDaneFinansowe->dmWyrazenia());
    if (!wyrazenia)
        throw EKvnError(QStringLiteral("Brak modułu wyrażeń księgowych"));
    // Every coefficient is a calculation of its own: the caches hold no value of another analytic.
    wyrazenia->NoweObliczenia();
    const QDate pocz = PeriodFirstDay(FRok, AStart == 0 ? 1 : AStart);
    const QDate kon = PeriodLastDay(FRok, FMiesiac).addDays(1);
    // The value to four places; a percent is a share of it to as many as the coefficient holds.
    const KvnCurrency wartosc = KvnCurrency::FromDouble(RoundValue(
        wyrazenia->WartoscWyrazenia(AKlucz, pocz, kon, AStart, FMiesiac, ATypDotyczy, ADotyczy, 0), 4));
    return AProcent ? wartosc.MulDiv(1, 100) : wartosc;
}

void TdmDokumentyKsiegowe::WyksiegowaniaZSzablonu(TDaneDoKsiegowania& A, int AStart, int AZnak) {
    TPlanKont& plan = *PlanKont();
    const QString prefiks =
        A.Szablon.contains(u';') ? QString() : plan.SzablonDoKluczy(A.Szablon, A.TypDotyczy, A.Dotyczy);
    auto q = NewQuery();
    SumyPozycji(*q, FPodmiot, FRok, AStart, FMiesiac, prefiks, A.TypDotyczy.trimmed(), A.Dotyczy);
    const KvnCurrency znak = KvnCurrency::FromInteger(AZnak);
    for (; !q->Eof(); q->Next()) {
        const QString klucze = q->Fields(0).AsString().trimmed();
        const QString typ = q->Fields(1).AsString().trimmed();
        const int dotyczy = q->Fields(2).AsInteger();
        if (!A.TypDotyczy.trimmed().isEmpty() && A.TypDotyczy.trimmed() != typ)
            continue;
        if (A.Dotyczy > 0 && A.Dotyczy != dotyczy)
            continue;
        QString symbol, nazwa, anazwa, bilans;
        bool ewidencja = false;
        plan.SymbolNazwaKonta(klucze, typ, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, false, false);
        if (!KontoZgodneZWzorcami(symbol.trimmed(), A.Szablon))
            continue;
        Wyksiegowania.Append();
        UstawTekst(Wyksiegowania, "Klucze", klucze);
        UstawTekst(Wyksiegowania, "TypDotyczy", typ);
        UstawLiczbe(Wyksiegowania, "Dotyczy", dotyczy);
        UstawKwote(Wyksiegowania, "Winien", RazyWspolczynnik(Suma(q->Fields(3)), znak));
        UstawKwote(Wyksiegowania, "Ma", RazyWspolczynnik(Suma(q->Fields(4)), znak));
        UstawTekst(Wyksiegowania, "Konto", symbol.trimmed());
        UstawKwote(Wyksiegowania, "Kwota", {});
        Wyksiegowania.Post();
    }
}

void TdmDokumentyKsiegowe::KontaLiniiAutomatu(TDaneDoKsiegowania& B) {
    KontaDekretu.EmptyDataSet();
    if (!B.Klucze.trimmed().isEmpty()) {
        if (!UtworzPozKsiegowania(B, B.Klucze, B.TypDotyczy, B.Dotyczy, 0, 0, 0, {}, {}, {}, {}, {}, {}, {},
                                  true, true))
            KontaDekretu.EmptyDataSet();
        return;
    }
    // A template names every account it matches: the spread chooses among them.
    const TOpisDefDokksiegowego* def = B.OpisDefDokksiegowego;
    RozpakujSzablony(B.Szablon, B.TypDotyczy, B.Dotyczy, true, def ? def->Klasyfikacja1 : 0, 0,
                     def ? def->Klasyfikacja2 : 0, 0, def ? def->Klasyfikacja3 : 0, 0);
}

void TdmDokumentyKsiegowe::PrzeciwstronaAutomatu(TOpisAutomatu& AOpisAutomatu, TOpisDefDokksiegowego& F,
                                                 TDaneDoKsiegowania& A, const QString& AKonto,
                                                 KvnCurrency AKwota) {
    A.Wyczysc();
    TDaneDoKsiegowania* ostatnia = nullptr;
    // The amounts of the units no target account takes: reported, not lost without a word.
    std::vector<std::pair<int, KvnCurrency>> bezKonta;
    for (const auto& L : F.Skladniki) {
        TDaneDoKsiegowania& B = AOpisAutomatu.DaneDoKsiegowania(*L);
        ostatnia = &B;
        QString t = B.SzablonAnalityk;
        if (!AKonto.isEmpty()) {
            if (F.WgAnalityk) {
                if (t.isEmpty() || t.size() >= AKonto.size())
                    throw EKvnError(QStringLiteral("Niezgodność szablonów przy księgowaniu wg analityk"));
                t += AKonto.mid(t.size());
            } else {
                t = WypelnijWzorzec(AKonto, L->Szablon, u'?');
            }
        }
        B.Szablon = t;
        KontaLiniiAutomatu(B);
        const QString& op = B.Operacja;
        const bool jednostki = L->TypDotyczy.trimmed() == u"M";
        const auto dodaj = [&](KvnCurrency wsp, KvnCurrency kwota) {
            A.PozycjaKsiegowania(Tekst(KontaDekretu, "TypDotyczy"), Liczba(KontaDekretu, "Dotyczy"),
                                 Tekst(KontaDekretu, "Klucze"), 0, 0, 0, wsp, kwota, {}, {}, {}, {}, {}, {});
        };
        const auto naJednostce = [this](int zaklad) {
            return KontaDekretu.Locate(QStringLiteral("TypDotyczy;Dotyczy"),
                                       QVariantList{QStringLiteral("M"), zaklad});
        };
        if (op == u"Ksg") {
            for (KontaDekretu.First(); !KontaDekretu.Eof(); KontaDekretu.Next())
                dodaj(KvnCurrency::FromInteger(1), {});
        } else if (op == u"WWK" && jednostki) {
            for (KwotyDotyczy.First(); !KwotyDotyczy.Eof(); KwotyDotyczy.Next()) {
                const int zaklad = Liczba(KwotyDotyczy, "Dotyczy");
                const KvnCurrency kwota = KwotaPola(KwotyDotyczy, "Kwota");
                if (Tekst(KwotyDotyczy, "TypDotyczy") != u"M")
                    continue;
                if (naJednostce(zaklad))
                    dodaj(KvnCurrency::FromInteger(1), kwota);
                else if (kwota != KvnCurrency())
                    bezKonta.emplace_back(zaklad, kwota);
            }
        } else if ((op == u"KEM" || op == u"KER") && jednostki) {
            auto q = NewQuery();
            OtworzEwidencjePomocnicza(*q, L->Ewidencja, FRok, op == u"KEM" ? FMiesiac : 1, FMiesiac);
            if (q->Active())
                for (; !q->Eof(); q->Next()) {
                    const int zaklad = q->Fields(0).AsInteger();
                    const KvnCurrency ilosc = KvnCurrency::FromDouble(q->Fields(1).AsFloat());
                    if (ilosc == KvnCurrency() || (ilosc < KvnCurrency() && op != u"KER"))
                        continue;
                    if (naJednostce(zaklad))
                        dodaj(ilosc, {});
                }
        } else if ((op == u"KKM" || op == u"KKR") && jednostki) {
            TPlanKont& plan = *PlanKont();
            const QString prefiks = L->SzablonKonta.contains(u';')
                                        ? QString()
                                        : plan.SzablonDoKluczy(L->SzablonKonta, QStringLiteral("M"), 0);
            auto q = NewQuery();
            SumyPozycji(*q, FPodmiot, FRok, op == u"KKM" ? FMiesiac : 0, FMiesiac, prefiks,
                        QStringLiteral("M"), 0);
            for (; !q->Eof(); q->Next()) {
                const int zaklad = q->Fields(2).AsInteger();
                if (zaklad <= 0)
                    continue;
                QString symbol, nazwa, anazwa, bilans;
                bool ewidencja = false;
                plan.SymbolNazwaKonta(q->Fields(0).AsString().trimmed(), QStringLiteral("M"), zaklad, symbol,
                                      nazwa, anazwa, bilans, ewidencja, false, false);
                if (!KontoZgodneZWzorcami(symbol.trimmed(), L->SzablonKonta))
                    continue;
                const KvnCurrency wn = Suma(q->Fields(3));
                const KvnCurrency ma = Suma(q->Fields(4));
                const QString& s = L->StronaKonta;
                const KvnCurrency kwota = (s == u"W"    ? wn
                                           : s == u"M"  ? ma
                                           : s == u"SW" ? wn - ma
                                           : s == u"SM" ? ma - wn
                                                        : KvnCurrency())
                                              .Rounded();
                if (kwota > KvnCurrency() && naJednostce(zaklad))
                    dodaj(kwota, {});
            }
        }
    }
    if (F.Skladniki.empty())
        return;
    A.Kwota = AKwota;
    const QString strona = A.Strona == u"W" ? QStringLiteral("M") : QStringLiteral("W");
    const size_t przed = FPominiete.size();
    const bool bezWsp = ostatnia && ostatnia->Operacja == u"WWK" && ostatnia->TypDotyczy.trimmed() == u"M";
    KvnCurrency wsp;
    for (const auto& r : A.Pozycje)
        if (r->Wspolczynnik > KvnCurrency())
            wsp += r->Wspolczynnik;
    if (bezWsp)
        Dekretuj_BezWsp(A, strona, 1);
    else
        Dekretuj_Wsp(A, strona, 1);
    if (FPominiete.size() > przed)
        return;
    // Nothing took the amount, or the units of the take-off found no account of their own.
    for (const auto& [zaklad, kwota] : bezKonta)
        Pomin(A, QStringLiteral("M"), zaklad, {}, kwota);
    if ((bezWsp && A.Pozycje.empty()) || (!bezWsp && wsp <= KvnCurrency()))
        Pomin(A, A.TypDotyczy, A.Dotyczy, A.Klucze, AKwota);
}

void TdmDokumentyKsiegowe::WykonajAutomat(TOpisAutomatu& AOpisAutomatu,
                                          const std::function<void(const QString&)>& CalcDesc) {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    FPominiete.clear();
    FCalcDesc = CalcDesc;
    AOpisAutomatu.WyczyscKsiegowania(false);
    h.DisableControls();
    p.DisableControls();
    const bool obliczaneH = h.AutoCalcFields();
    const bool obliczaneP = p.AutoCalcFields();
    h.SetAutoCalcFields(false);
    p.SetAutoCalcFields(false);
    ZapisAutomatyczny = true;
    const auto koniec = [&] {
        h.SetAutoCalcFields(obliczaneH);
        p.SetAutoCalcFields(obliczaneP);
        p.EnableControls();
        h.EnableControls();
        ZapisAutomatyczny = false;
        FCalcDesc = {};
        if (h.Active() && !Edytowany(h) && h.ChangeCount() == 0)
            h.Refresh();
        if (p.Active() && !Edytowany(p) && p.ChangeCount() == 0)
            p.Refresh();
    };
    try {
        // The document whole or as it was: every save of the run lands in one transaction. A
        // balance another workstation is writing sends the whole run round again, as a save does,
        // from the document and the definitions' sums as they were.
        ZapisDokumentu([&] {
            FPominiete.clear();
            AOpisAutomatu.WyczyscKsiegowania(false);
            // The next free line of the document, whatever the caller left in LpPozycji.
            BiezaceLpPozycji(FKluczDokumentu);
            for (const auto& Fp : AOpisAutomatu.Skladniki) {
                TOpisDefDokksiegowego& F = *Fp;
                if (CalcDesc) {
                    CalcDesc(QStringLiteral("Dekretacja: ") + F.Nazwa);
                    QCoreApplication::processEvents();
                }
                TDaneDoKsiegowania& A = AOpisAutomatu.DaneDoKsiegowania(F);
                A.Symbol = F.Nazwa;
                const QString op = A.Operacja;
                const int start = op.startsWith(u'M') ? FMiesiac : 0;
                const QString miara = op.mid(2, 3);
                const bool zWyrazenia = KwotaZWyrazenia(op);
                KvnCurrency wsp = KvnCurrency::FromInteger(1);
                int klucz = 0;
                const QString id =
                    F.Dane.ReadAsString(QStringLiteral("Wyksiegowanie"), QStringLiteral("Procent"));
                if (!id.trimmed().isEmpty()) {
                    auto* wyrazenia = dynamic_cast<TdmWyrazenia*>(&FRoczneDaneFinansowe->dmWyrazenia());
                    klucz = wyrazenia ? wyrazenia->WyszukajKluczWyrazenia(id.trimmed(), {}) : 0;
                    if (klucz == 0)
                        throw EKvnError(QStringLiteral("Brak wyrażenia dla procentu/kwoty księgowania"));
                }
                bool wykonuj = true;
                if (!zWyrazenia && !(!A.TypDotyczy.trimmed().isEmpty() && A.Dotyczy == 0)) {
                    wsp = WspolczynnikAutomatu(F, klucz, start, A.TypDotyczy, A.Dotyczy, true);
                    wykonuj = wsp >= KvnCurrency() && wsp <= KvnCurrency::FromInteger(1);
                }
                if (wykonuj) {
                    Wyksiegowania.EmptyDataSet();
                    KwotyDotyczy.EmptyDataSet();
                    const int znak = F.ZmianaZnaku ? -1 : 1;
                    const KvnCurrency kznak = KvnCurrency::FromInteger(znak);
                    if (!A.Klucze.trimmed().isEmpty()) {
                        KvnCurrency d, k;
                        if (!zWyrazenia)
                            ObrotyKontaZaMiesiace(FPodmiot, A.Klucze, A.TypDotyczy, A.Dotyczy, FRok, start,
                                                  FMiesiac, d, k);
                        else
                            d = WspolczynnikAutomatu(F, klucz, start, {}, 0, false).Rounded();
                        Wyksiegowania.Append();
                        UstawTekst(Wyksiegowania, "Klucze", A.Klucze);
                        UstawTekst(Wyksiegowania, "TypDotyczy", A.TypDotyczy);
                        UstawLiczbe(Wyksiegowania, "Dotyczy", A.Dotyczy);
                        UstawKwote(Wyksiegowania, "Winien", RazyWspolczynnik(d, kznak));
                        UstawKwote(Wyksiegowania, "Ma", RazyWspolczynnik(k, kznak));
                        UstawTekst(Wyksiegowania, "Konto", {});
                        UstawKwote(Wyksiegowania, "Kwota", {});
                        Wyksiegowania.Post();
                    } else {
                        WyksiegowaniaZSzablonu(A, start, znak);
                    }

                    // The take-off.
                    KvnCurrency T;
                    QString typWsp = A.TypDotyczy;
                    int dotyczyWsp = A.Dotyczy;
                    for (Wyksiegowania.First(); !Wyksiegowania.Eof(); Wyksiegowania.Next()) {
                        const QString typ = Tekst(Wyksiegowania, "TypDotyczy");
                        const int dotyczy = Liczba(Wyksiegowania, "Dotyczy");
                        if (!zWyrazenia && (typ != typWsp.trimmed() || dotyczy != dotyczyWsp)) {
                            wsp = WspolczynnikAutomatu(F, klucz, start, typ, dotyczy, true);
                            typWsp = typ;
                            dotyczyWsp = dotyczy;
                        }
                        const KvnCurrency D = RazyWspolczynnik(KwotaPola(Wyksiegowania, "Winien"), wsp);
                        const KvnCurrency K = RazyWspolczynnik(KwotaPola(Wyksiegowania, "Ma"), wsp);
                        KvnCurrency q;
                        if (!zWyrazenia) {
                            q = Miara(miara, D, K);
                            if (StronaWMierze(A.Strona, miara))
                                q = -q;
                        } else {
                            q = D;
                        }
                        q = q.Rounded();
                        if (q == KvnCurrency())
                            continue;
                        Wyksiegowania.Edit();
                        UstawKwote(Wyksiegowania, "Kwota", q);
                        Wyksiegowania.Post();
                        if (!A.BezWyksiegowania) {
                            NowaPozDok(false, FLpPozycji);
                            ++FLpPozycji;
                            UstawLiczbe(p, "AUTOMATPK", A.Automat);
                            UstawLiczbe(p, "DEFINICJA", A.Definicja);
                            UstawLiczbe(p, "LPDEFINICJI", A.LpAutomatu);
                            UstawTekst(p, "SYMBOL", A.Symbol);
                            UstawTekst(p, "OPISPK", A.Opis);
                            UstawTekst(p, "TYPDOTYCZY", typ);
                            if (dotyczy > 0)
                                UstawLiczbe(p, "DOTYCZY", dotyczy);
                            UstawTekst(p, "KLUCZE", Tekst(Wyksiegowania, "Klucze"));
                            UstawKwote(p, A.Strona != u"W" ? "MA" : "WINIEN", q);
                            p.Post();
                        }
                        if (A.Dotyczy == 0 && !typ.isEmpty() && dotyczy > 0) {
                            if (KwotyDotyczy.Locate(QStringLiteral("Dotyczy;TypDotyczy"),
                                                    QVariantList{dotyczy, typ})) {
                                KwotyDotyczy.Edit();
                            } else {
                                KwotyDotyczy.Append();
                                UstawTekst(KwotyDotyczy, "TypDotyczy", typ);
                                UstawLiczbe(KwotyDotyczy, "Dotyczy", dotyczy);
                                UstawKwote(KwotyDotyczy, "Kwota", {});
                            }
                            UstawKwote(KwotyDotyczy, "Kwota",
                                       (KwotaPola(KwotyDotyczy, "Kwota") + q).Rounded());
                            KwotyDotyczy.Post();
                        }
                        T = (T + q).Rounded();
                    }

                    // The counter side.
                    if (T != KvnCurrency()) {
                        if (F.WgAnalityk || F.WgSzablonu) {
                            // The rows are read first: the counter side works the scratch tables.
                            std::vector<std::pair<QString, KvnCurrency>> wiersze;
                            for (Wyksiegowania.First(); !Wyksiegowania.Eof(); Wyksiegowania.Next())
                                if (const KvnCurrency kw = KwotaPola(Wyksiegowania, "Kwota");
                                    kw != KvnCurrency())
                                    wiersze.emplace_back(Tekst(Wyksiegowania, "Konto"), kw);
                            for (const auto& [konto, kw] : wiersze)
                                PrzeciwstronaAutomatu(AOpisAutomatu, F, A, konto, kw);
                        } else {
                            PrzeciwstronaAutomatu(AOpisAutomatu, F, A, {}, T);
                        }
                    }
                }
                ZapiszDokumentIPozycje();
            }
        });
    } catch (...) {
        DokumentyAnuluj();
        DokumentyWyczysc();
        if (p.Active() && p.ChangeCount() > 0)
            p.CancelUpdates();
        if (h.Active() && h.ChangeCount() > 0)
            h.CancelUpdates();
        koniec();
        throw;
    }
    koniec();
}
