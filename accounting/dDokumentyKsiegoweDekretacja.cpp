#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QSet>

// Posting by a register definition: each accumulator becomes posting lines of the current
// document, the whole run one write.

namespace {

using ksiegi::UstawKwote;
using ksiegi::UstawLiczbe;
using ksiegi::UstawTekst;

// How many parent units a template is tried for before the structure is taken for a loop.
constexpr int kNajwiecejNadrzednych = 10;

// value × numerator / denominator in whole numbers, rounded half away from zero.
qint64 Proporcja(qint64 value, qint64 numerator, qint64 denominator) {
    return KvnCurrency::FromUnits(value).MulDiv(numerator, denominator).Units();
}

// The amount on its side of a scratch row, 0 on the other.
void UstawStrone(KvnDataSet& k, bool winien, KvnCurrency kwota) {
    UstawKwote(k, "Winien", winien ? kwota : KvnCurrency());
    UstawKwote(k, "Ma", winien ? KvnCurrency() : kwota);
}

// The lines a clearing mode deletes before the run.
bool DoUsuniecia(int Czyszczenie, int lpDefinicji) {
    switch (Czyszczenie) {
    case 1:
        return lpDefinicji != 0;
    case 2:
        return true;
    case 3:
        return lpDefinicji > 0;
    default:
        return false;
    }
}

// Removes the rows appended to the scratch table past the given count.
void Obetnij(TKvnClientDataSet& d, int ile) {
    while (d.RecordCount() > ile) {
        d.Last();
        d.Delete();
    }
}

} // namespace

TRozklad RozlozKwote(KvnCurrency AKwota, const std::vector<KvnCurrency>& AWspolczynniki) {
    TRozklad r;
    r.Czesci.assign(AWspolczynniki.size(), KvnCurrency());
    r.Udzialy.assign(AWspolczynniki.size(), KvnCurrency());
    qint64 suma = 0;
    qint64 najwiekszy = 0;
    int najlepszy = -1;
    for (size_t i = 0; i < AWspolczynniki.size(); ++i) {
        const qint64 w = AWspolczynniki[i].Units();
        if (w <= 0)
            continue;
        suma += w;
        if (w > najwiekszy) {
            najwiekszy = w;
            najlepszy = static_cast<int>(i);
        }
    }
    if (suma <= 0)
        return r;
    const qint64 grosze = AKwota.ToScaled(2);
    qint64 reszta = grosze;
    qint64 resztaUdzialu = KvnCurrency::UnitsPerOne;
    for (size_t i = 0; i < AWspolczynniki.size(); ++i) {
        const qint64 w = AWspolczynniki[i].Units();
        if (w <= 0)
            continue;
        qint64 czesc = Proporcja(grosze, w, suma);
        czesc = grosze > 0 ? std::min(czesc, reszta) : std::max(czesc, reszta);
        reszta -= czesc;
        const qint64 udzial = Proporcja(KvnCurrency::UnitsPerOne, w, suma);
        resztaUdzialu -= udzial;
        r.Czesci[i] = KvnCurrency::FromScaled(czesc, 2);
        r.Udzialy[i] = KvnCurrency::FromUnits(udzial);
    }
    r.Czesci[najlepszy] += KvnCurrency::FromScaled(reszta, 2);
    r.Udzialy[najlepszy] += KvnCurrency::FromUnits(resztaUdzialu);
    return r;
}

void TdmDokumentyKsiegowe::Pomin(const TDaneDoKsiegowania& ADane, const QString& ATypDotyczy, int ADotyczy,
                                 const QString& AKlucze, KvnCurrency AKwota) {
    const TPominietaPozycja p{ADane.Definicja, ADane.Lp, ATypDotyczy, ADotyczy, AKlucze, AKwota};
    FPominiete.push_back(p);
    if (FCalcDesc)
        FCalcDesc(QStringLiteral("Nie znaleziono konta: pozycja definicji %1, analityka %2 %3, kwota %4")
                      .arg(p.LpDefinicji)
                      .arg(p.TypDotyczy.trimmed().isEmpty() ? QStringLiteral("-") : p.TypDotyczy)
                      .arg(p.Dotyczy)
                      .arg(p.Kwota.ToString(QLatin1Char(','))));
}

void TdmDokumentyKsiegowe::Dekretuj(TOpisDefDokksiegowego& AOpisDefDokksiegowego, int Czyszczenie,
                                    bool CzastkoweZapisy,
                                    const std::function<void(const QString&)>& CalcDesc) {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    FPominiete.clear();
    FCalcDesc = CalcDesc;
    h.DisableControls();
    p.DisableControls();
    // The header's descriptions are read once the run is over, not at each line it carries in.
    const bool obliczane = h.AutoCalcFields();
    h.SetAutoCalcFields(false);
    ZapisAutomatyczny = true;
    FSumyNaglowkaNaKoniec = true;
    const auto koniec = [&] {
        ZapisAutomatyczny = false;
        FSumyNaglowkaNaKoniec = false;
        FCalcDesc = {};
        h.SetAutoCalcFields(obliczane);
        // The stored rows take their keys and the database's own values only when read again.
        if (OdczytPoDekretacji && h.Active() && !Edytowany(h) && h.ChangeCount() == 0)
            h.Refresh();
        if (OdczytPoDekretacji && p.Active() && !Edytowany(p) && p.ChangeCount() == 0)
            p.Refresh();
        p.EnableControls();
        h.EnableControls();
    };
    try {
        // One document, whole or not at all: partial saves land in the same transaction. A balance
        // another workstation is writing sends the whole run round again, as a save does; each
        // round starts from the lines as they were.
        ZapisDokumentu([&] {
            FPominiete.clear();
            if (Czyszczenie > 0) {
                p.KvnDeleteToLog = false;
                try {
                    p.First();
                    while (!p.Eof()) {
                        if (DoUsuniecia(Czyszczenie, Liczba(p, "LPDEFINICJI")))
                            p.Delete();
                        else
                            p.Next();
                    }
                } catch (...) {
                    p.KvnDeleteToLog = true;
                    throw;
                }
                p.KvnDeleteToLog = true;
                p.Last();
                if (FKasaBank == 0)
                    FLpPozycji = MaWiersz(p) ? Liczba(p, "LP") + 1 : 1;
                else
                    BiezaceLpPozycji(FKluczDokumentu);
            } else {
                BiezaceLpPozycji(FKluczDokumentu);
            }
            int n = 0;
            for (const auto& dane : AOpisDefDokksiegowego.DoKsiegowania) {
                if (CalcDesc) {
                    CalcDesc(QStringLiteral("Dekretacja %1 : %2, %3").arg(n).arg(dane->Symbol, dane->Opis));
                    QCoreApplication::processEvents();
                }
                ++n;
                const QString& op = dane->Operacja;
                if (op == QLatin1String("Ksg") || (op == QLatin1String("KKS") && !dane->Pozycje.empty()))
                    Dekretuj_Ksg(*dane, Czyszczenie);
                else if (op == QLatin1String("KEM") || op == QLatin1String("KER") ||
                         op == QLatin1String("KKM") || op == QLatin1String("KKR"))
                    Dekretuj_Wsp(*dane, {}, Czyszczenie);
                if (CzastkoweZapisy)
                    ZapiszDokumentIPozycje();
            }
            if (!CzastkoweZapisy)
                ZapiszDokumentIPozycje();
        });
    } catch (...) {
        DokumentyAnuluj();
        PozDokumentowAnuluj();
        if (p.Active() && p.ChangeCount() > 0)
            p.CancelUpdates();
        if (h.Active() && h.ChangeCount() > 0)
            h.CancelUpdates();
        koniec();
        throw;
    }
    koniec();
}

void TdmDokumentyKsiegowe::Dekretuj_Ksg(TDaneDoKsiegowania& ADane, int Czyszczenie) {
    KontaDekretu.EmptyDataSet();
    if (!ADane.Pozycje.empty()) {
        bool jest = false;
        for (const auto& r : ADane.Pozycje) {
            if (UtworzPozKsiegowania(ADane, r->Klucze, r->TypDotyczy, r->Dotyczy, r->Klasyfikacja1,
                                     r->Klasyfikacja2, r->Klasyfikacja3, r->Strona, r->Kwota, r->WltKwota,
                                     r->WltKraj, r->Symbol, r->Opis, r->Data, false, false))
                jest = true;
            else
                Pomin(ADane, r->TypDotyczy, r->Dotyczy, r->Klucze, r->Kwota);
        }
        if (!jest)
            return;
    } else {
        if (ADane.Kwota == KvnCurrency())
            return;
        if (!UtworzPozKsiegowania(ADane, ADane.Klucze, ADane.TypDotyczy, ADane.Dotyczy, ADane.Klasyfikacja1,
                                  ADane.Klasyfikacja2, ADane.Klasyfikacja3, ADane.Strona, ADane.Kwota,
                                  ADane.WltKwota, ADane.WltKraj, ADane.Symbol, ADane.Opis, ADane.Data, false,
                                  false)) {
            Pomin(ADane, ADane.TypDotyczy, ADane.Dotyczy, ADane.Klucze, ADane.Kwota);
            return;
        }
    }
    ZapiszKontaDekretu(ADane, Czyszczenie);
}

bool TdmDokumentyKsiegowe::KontoRekordu(TDaneDoKsiegowania& ADane, size_t i, KvnCurrency AWspolczynnik) {
    TPozycjaKsiegowania& r = *ADane.Pozycje[i];
    if (r.Wspolczynnik <= KvnCurrency())
        return false;
    if (!UtworzPozKsiegowania(ADane, r.Klucze, r.TypDotyczy, r.Dotyczy, r.Klasyfikacja1, r.Klasyfikacja2,
                              r.Klasyfikacja3, {}, {}, {}, {}, r.Symbol, r.Opis, r.Data, true, false)) {
        Pomin(ADane, r.TypDotyczy, r.Dotyczy, r.Klucze, r.Kwota);
        return false;
    }
    KontaDekretu.Edit();
    UstawKwote(KontaDekretu, "Wspolczynnik", AWspolczynnik);
    UstawLiczbe(KontaDekretu, "Wskaznik", static_cast<int>(i));
    KontaDekretu.Post();
    r.JestKonto = true;
    return true;
}

void TdmDokumentyKsiegowe::Dekretuj_Wsp(TDaneDoKsiegowania& ADane, const QString& AStrona, int Czyszczenie) {
    if (ADane.Pozycje.empty() || ADane.Kwota == KvnCurrency())
        return;
    KontaDekretu.EmptyDataSet();
    std::vector<KvnCurrency> wsp(ADane.Pozycje.size());
    for (size_t i = 0; i < ADane.Pozycje.size(); ++i) {
        if (KontoRekordu(ADane, i, ADane.Pozycje[i]->Wspolczynnik))
            wsp[i] = ADane.Pozycje[i]->Wspolczynnik;
    }
    const TRozklad rozklad = RozlozKwote(ADane.Kwota, wsp);
    const QString strona = AStrona.isEmpty() ? ADane.Strona : AStrona;
    const bool winien = strona == QLatin1String("W");
    bool jest = false;
    for (size_t i = 0; i < wsp.size(); ++i) {
        if (wsp[i] <= KvnCurrency() || rozklad.Czesci[i] == KvnCurrency())
            continue;
        if (!KontaDekretu.Locate(QStringLiteral("Wskaznik"), static_cast<int>(i)))
            continue;
        KontaDekretu.Edit();
        UstawStrone(KontaDekretu, winien, rozklad.Czesci[i]);
        UstawKwote(KontaDekretu, "Wspolczynnik", rozklad.Udzialy[i]);
        KontaDekretu.Post();
        jest = true;
    }
    if (jest)
        ZapiszKontaDekretu(ADane, Czyszczenie);
}

void TdmDokumentyKsiegowe::Dekretuj_BezWsp(TDaneDoKsiegowania& ADane, const QString& AStrona,
                                           int Czyszczenie) {
    if (ADane.Pozycje.empty())
        return;
    KontaDekretu.EmptyDataSet();
    const QString strona = AStrona.isEmpty() ? ADane.Strona : AStrona;
    const bool winien = strona == QLatin1String("W");
    bool jest = false;
    for (size_t i = 0; i < ADane.Pozycje.size(); ++i) {
        const TPozycjaKsiegowania& r = *ADane.Pozycje[i];
        if (!KontoRekordu(ADane, i, KvnCurrency::FromInteger(1)) || r.Kwota == KvnCurrency())
            continue;
        KontaDekretu.Edit();
        UstawStrone(KontaDekretu, winien, r.Kwota);
        KontaDekretu.Post();
        jest = true;
    }
    if (jest)
        ZapiszKontaDekretu(ADane, Czyszczenie);
}

bool TdmDokumentyKsiegowe::UtworzPozKsiegowania(TDaneDoKsiegowania& ADane, QString AKlucze,
                                                const QString& ATypDotyczy, int ADotyczy, int AKlas1,
                                                int AKlas2, int AKlas3, QString AStrona, KvnCurrency AKwota,
                                                KvnCurrency AWltKwota, const QString& AWltKraj,
                                                QString ASymbol, QString AOpis, QDateTime AData,
                                                bool ABezKwot, bool BezNadrzednego) {
    if (AKlucze.isEmpty())
        AKlucze = ADane.Klucze;
    if (AStrona.isEmpty())
        AStrona = ADane.Strona;
    if (ASymbol.isEmpty())
        ASymbol = ADane.Symbol;
    if (AOpis.isEmpty())
        AOpis = ADane.Opis;
    if (!AData.isValid())
        AData = ADane.Data;
    if (AKlas1 == 0)
        AKlas1 = ADane.Klasyfikacja1;
    if (AKlas2 == 0)
        AKlas2 = ADane.Klasyfikacja2;
    if (AKlas3 == 0)
        AKlas3 = ADane.Klasyfikacja3;
    KvnCurrency winien, ma, wltWinien, wltMa;
    if (AStrona == QLatin1String("W")) {
        winien = AKwota;
        wltWinien = AWltKwota;
    } else if (AStrona == QLatin1String("M")) {
        ma = AKwota;
        wltMa = AWltKwota;
    }
    if (winien == KvnCurrency() && ma == KvnCurrency() && !ABezKwot)
        return false;
    TKvnClientDataSet& k = KontaDekretu;
    bool wynik = false;
    if (!AKlucze.trimmed().isEmpty()) {
        wynik = ATypDotyczy.trimmed().isEmpty() || ADotyczy > 0;
        if (wynik) {
            k.Append();
            UstawTekst(k, "Klucze", AKlucze);
            UstawTekst(k, "TypDotyczy", ATypDotyczy);
            UstawLiczbe(k, "Dotyczy", ADotyczy);
            UstawLiczbe(k, "Wskaznik", 0);
            UstawKwote(k, "Wspolczynnik", {});
            k.Post();
        }
    } else {
        const TOpisDefDokksiegowego* def = ADane.OpisDefDokksiegowego;
        const int s1 = def ? def->Klasyfikacja1 : 0;
        const int s2 = def ? def->Klasyfikacja2 : 0;
        const int s3 = def ? def->Klasyfikacja3 : 0;
        const int przed = k.RecordCount();
        const auto rozpakuj = [&](int dotyczy) {
            Obetnij(k, przed);
            return RozpakujSzablon(ADane.Szablon, ATypDotyczy, dotyczy, true, s1, AKlas1, s2, AKlas2, s3,
                                   AKlas3);
        };
        wynik = rozpakuj(ADotyczy) == 1;
        if (!wynik && ATypDotyczy == QLatin1String("M") && ADotyczy > 0 && !BezNadrzednego) {
            auto query = NewQuery();
            query->SQL = {QStringLiteral("SELECT nadrzedny FROM zaklady WHERE klucz = :klucz")};
            int zaklad = ADotyczy;
            int wspinaczki = 0;
            while (!wynik && zaklad > 0) {
                if (++wspinaczki > kNajwiecejNadrzednych)
                    throw EKvnError(QStringLiteral("Zapętlona struktura jednostki organizacyjnej\n\r"
                                                   "Nie można zadekretować dokumentu"));
                query->Close();
                query->Params = {zaklad};
                query->Open();
                zaklad = query->Eof() ? 0 : query->Fields(0).AsInteger();
                if (zaklad > 0)
                    wynik = rozpakuj(zaklad) == 1;
            }
        }
        if (!wynik)
            Obetnij(k, przed);
    }
    if (!wynik)
        return false;
    k.Last();
    k.Edit();
    UstawKwote(k, "Winien", winien);
    UstawKwote(k, "Ma", ma);
    UstawTekst(k, "Wlt_kraj", AWltKraj);
    UstawKwote(k, "Wlt_winien", wltWinien);
    UstawKwote(k, "Wlt_ma", wltMa);
    UstawTekst(k, "Symbol", ASymbol);
    UstawTekst(k, "Opis", AOpis);
    if (AData.isValid())
        k.FieldByName(QStringLiteral("Data")).SetValue(AData);
    UstawLiczbe(k, "SumaKlasyfikacji", AKlas1 + 10 * AKlas2 + 100 * AKlas3);
    UstawLiczbe(k, "SrodekTrwaly", ADane.SrodekTrwaly);
    k.Post();
    return true;
}

void TdmDokumentyKsiegowe::ZapiszKontaDekretu(TDaneDoKsiegowania& ADane, int Czyszczenie) {
    TKvnClientDataSet& k = KontaDekretu;
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    k.First();
    for (; !k.Eof(); k.Next()) {
        const KvnCurrency winien = KwotaPola(k, "Winien");
        const KvnCurrency ma = KwotaPola(k, "Ma");
        if (winien.Rounded() == KvnCurrency() && ma.Rounded() == KvnCurrency())
            continue;
        const QString klucze = Tekst(k, "Klucze");
        const QString typDotyczy = Tekst(k, "TypDotyczy");
        const int dotyczy = Liczba(k, "Dotyczy");
        bool znaleziony = false;
        if (Czyszczenie == 0 && p.Active()) {
            for (p.First(); !p.Eof(); p.Next()) {
                if (Liczba(p, "DEFINICJA") == ADane.Definicja && Liczba(p, "LPDEFINICJI") == ADane.Lp &&
                    (ADane.SrodekTrwaly < 1 || Liczba(p, "SRODEK") == ADane.SrodekTrwaly) &&
                    Tekst(p, "TYPDOTYCZY") == typDotyczy.trimmed() && Liczba(p, "DOTYCZY") == dotyczy &&
                    Tekst(p, "KLUCZE") == klucze.trimmed()) {
                    znaleziony = true;
                    break;
                }
            }
            if (znaleziony && (KwotaPola(p, "WINIEN") + winien).Rounded() == KvnCurrency() &&
                (KwotaPola(p, "MA") + ma).Rounded() == KvnCurrency()) {
                p.Delete();
                continue;
            }
        }
        if (znaleziony) {
            p.Edit();
        } else {
            NowaPozDok(false, FLpPozycji);
            ++FLpPozycji;
            UstawLiczbe(p, "DEFINICJA", ADane.Definicja);
            UstawLiczbe(p, "AUTOMATPK", ADane.Automat);
            UstawLiczbe(p, "LPDEFINICJI", ADane.Lp);
            if (ADane.Data.isValid())
                for (const char* pole : {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"})
                    p.FieldByName(QString::fromLatin1(pole)).SetValue(ADane.Data);
            UstawTekst(p, "KLUCZE", klucze);
            UstawTekst(p, "TYPDOTYCZY", typDotyczy);
            if (dotyczy > 0)
                UstawLiczbe(p, "DOTYCZY", dotyczy);
            const QString symbol = Tekst(k, "Symbol");
            UstawTekst(p, "SYMBOL", symbol.isEmpty() ? ADane.Symbol : symbol);
            const QString opis = Tekst(k, "Opis");
            UstawTekst(p, "OPISPK", opis.isEmpty() ? ADane.Opis : opis);
            if (const int srodek = Liczba(k, "SrodekTrwaly"); srodek > 0)
                UstawLiczbe(p, "SRODEK", srodek);
            UstawTekst(p, "TYPPOZYCJI", ADane.TypPozycji);
            UstawLiczbe(p, "KLASYFIKACJA", Liczba(k, "SumaKlasyfikacji"));
            const QString waluta = Tekst(k, "Wlt_kraj");
            if (!waluta.isEmpty() &&
                (KwotaPola(k, "Wlt_winien") != KvnCurrency() || KwotaPola(k, "Wlt_ma") != KvnCurrency()))
                UstawTekst(p, "WLT_KRAJ", waluta);
        }
        UstawKwote(p, "WSPOLCZYNNIK", KwotaPola(p, "WSPOLCZYNNIK") + KwotaPola(k, "Wspolczynnik"));
        UstawKwote(p, "WINIEN", (KwotaPola(p, "WINIEN") + winien).Rounded());
        UstawKwote(p, "MA", (KwotaPola(p, "MA") + ma).Rounded());
        UstawKwote(p, "WLT_WINIEN", (KwotaPola(p, "WLT_WINIEN") + KwotaPola(k, "Wlt_winien")).Rounded());
        UstawKwote(p, "WLT_MA", (KwotaPola(p, "WLT_MA") + KwotaPola(k, "Wlt_ma")).Rounded());
        p.Post();
    }
}

QString TdmDokumentyKsiegowe::SymbolDekretacji() {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const TOpisDefDokksiegowego* d = FOpisDefDokksiegowego;
    const bool korekta = Tekst(h, "VATKOREKTA") == QLatin1String("T");
    if (korekta && (!d || d->KorektySymbol != QLatin1String("K")) &&
        (Liczba(h, "VATORYGKLUCZ") > 0 || !Tekst(h, "VATORYGSYMBOL").isEmpty())) {
        QString wynik = Tekst(h, "VATORYGSYMBOL");
        auto query = NewQuery();
        query->SQL = {
            QStringLiteral("SELECT VatOrygKlucz, VatOrygSymbol FROM DokumentyKsiegowe WHERE klucz = :k")};
        // A chain that comes back to a document already passed stops there instead of for ever.
        QSet<int> odwiedzone{FKluczDokumentu};
        int k = Liczba(h, "VATORYGKLUCZ");
        while (k > 0 && !odwiedzone.contains(k)) {
            odwiedzone.insert(k);
            query->Close();
            query->Params = {k};
            query->Open();
            if (query->Eof())
                break;
            k = query->Fields(0).AsInteger();
            if (k > 0)
                wynik = query->Fields(1).AsString().trimmed();
        }
        return wynik;
    }
    const QString typ = d ? d->Typ : QString();
    if (typ == QLatin1String("F")) {
        if (d->SymbolDowodu == QLatin1String("O"))
            return Tekst(h, "OPIS");
        if (h.AutoCalcFields() && h.FindField(QStringLiteral("OpisDokumentu")))
            return Tekst(h, "OpisDokumentu");
        auto query = NewQuery();
        if (!Czytaj(
                *query,
                QStringLiteral("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum "
                               "FROM DokumentyKsiegowe WHERE klucz = :k"),
                FKluczDokumentu))
            return Tekst(h, "NR_DOKUM").trimmed();
        return NumerDokumentuZRekordu(*query, true) + (korekta ? QStringLiteral("/K") : QString());
    }
    if (typ == QLatin1String("V") && h.FindField(QStringLiteral("OpisDokumentu")))
        return Tekst(h, "OpisDokumentu");
    return Tekst(h, "SYMBOL");
}
