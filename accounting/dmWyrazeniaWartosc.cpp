#include "accounting/dmWyrazenia.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

// The value of an expression for a period: the period codes, the dispatch on the operation, the
// guard against cycles through arguments and the memo of one calculation. The ledger's sums come
// exact from the value sources; a value is rounded, halves away from zero, to the places of its
// own expression, which may be more than an amount's four: a coefficient, a quotient or a share
// of a percent keeps its places.

namespace {

// The places a value keeps at most: as many as a double carries for the amounts of a ledger.
constexpr int kNajwiecejMiejsc = 10;

const QStringList kSumujace = {
    QStringLiteral("SUM"),   QStringLiteral("$PRZ"),  QStringLiteral("$PRZ1"), QStringLiteral("$KU"),
    QStringLiteral("$STR1"), QStringLiteral("$DW07"), QStringLiteral("$DW08"), QStringLiteral("$DW09"),
    QStringLiteral("$DW10"), QStringLiteral("$DW11"), QStringLiteral("$DW12"), QStringLiteral("$DW13"),
    QStringLiteral("$DW15"), QStringLiteral("$DW17"), QStringLiteral("$DW18"), QStringLiteral("$DW19"),
    QStringLiteral("$DW20"), QStringLiteral("$DW22"), QStringLiteral("$DW24"), QStringLiteral("$DW25"),
    QStringLiteral("$OSPR"), QStringLiteral("$ZW1"),  QStringLiteral("$ZW2"),  QStringLiteral("$OD28"),
    QStringLiteral("$OD29"), QStringLiteral("$OD31"), QStringLiteral("$OD34"), QStringLiteral("$OD37"),
    QStringLiteral("$ZL41"), QStringLiteral("$ZL42"), QStringLiteral("$ZLUM"), QStringLiteral("$INDC"),
    QStringLiteral("$INKP"), QStringLiteral("$INOD"), QStringLiteral("$DN44")};

double Iloraz(double a, double b) {
    return b == 0 ? 0.0 : a / b;
}

double Procent(double a, double b) {
    return b == 0 ? 0.0 : 100.0 * a / b;
}

double Max0(double a) {
    return a < 0 ? 0.0 : a;
}

// Half away from zero. To six places as every amount of the system is rounded; beyond, where the
// system's fixed allowance would reach the last place itself, with an allowance of a few units in
// the last bits of the value, so that 0.1234567895 stored a hair below still goes up.
double Zaokraglona(double wartosc, int miejsca) {
    miejsca = std::clamp(miejsca, 0, kNajwiecejMiejsc);
    if (miejsca <= 6)
        return RoundValue(wartosc, miejsca);
    const double skala = std::pow(10.0, miejsca);
    const double a = std::fabs(wartosc) * skala;
    const double wynik = std::floor(a + 0.5 + a * 1e-14) / skala;
    return wynik == 0 ? 0.0 : std::copysign(wynik, wartosc);
}

double Strona(const QString& strona, KvnCurrency kwn, KvnCurrency kma) {
    const double wn = kwn.ToDouble(), ma = kma.ToDouble();
    if (strona == u"W")
        return wn;
    if (strona == u"M")
        return ma;
    if (strona == u"SW")
        return Max0(wn - ma);
    if (strona == u"SM")
        return Max0(ma - wn);
    if (strona == u"PSW")
        return wn - ma;
    if (strona == u"PSM")
        return ma - wn;
    return 0;
}

double Wykonczona(const TOpisWyrazenia& ow, double wartosc) {
    if (ow.wspolczynnik != 0)
        wartosc *= ow.wspolczynnik;
    return Zaokraglona(wartosc, ow.zaokraglenie);
}

QString Warunek(int Zatwierdzenie) {
    if (Zatwierdzenie == 1)
        return QStringLiteral("D.Zatwierdzil > 0");
    if (Zatwierdzenie == 2)
        return QStringLiteral("(D.Zatwierdzil IS NULL OR D.Zatwierdzil = 0)");
    return {};
}

KvnCurrency PoleKwoty(const TDaneRejestrowWyrazenia& r, const QString& kod, const QString& prefiks) {
    const QString k = kod.mid(prefiks.size());
    if (prefiks == u"RJ") {
        static const QHash<QString, KvnCurrency TDaneRejestrowWyrazenia::*> pola = {
            {QStringLiteral("BRT"), &TDaneRejestrowWyrazenia::brutto},
            {QStringLiteral("NTT"), &TDaneRejestrowWyrazenia::netto},
            {QStringLiteral("VAT"), &TDaneRejestrowWyrazenia::vat},
            {QStringLiteral("NBV"), &TDaneRejestrowWyrazenia::netto_bv},
            {QStringLiteral("NTP"), &TDaneRejestrowWyrazenia::netto_prop},
            {QStringLiteral("VOD"), &TDaneRejestrowWyrazenia::vatOdl},
            {QStringLiteral("NTA"), &TDaneRejestrowWyrazenia::nettoA},
            {QStringLiteral("NTB"), &TDaneRejestrowWyrazenia::nettoB},
            {QStringLiteral("NTC"), &TDaneRejestrowWyrazenia::nettoC},
            {QStringLiteral("NTD"), &TDaneRejestrowWyrazenia::nettoD},
            {QStringLiteral("NTE"), &TDaneRejestrowWyrazenia::nettoE},
            {QStringLiteral("NTF"), &TDaneRejestrowWyrazenia::nettoF},
            {QStringLiteral("NTG"), &TDaneRejestrowWyrazenia::nettoG},
            {QStringLiteral("NTH"), &TDaneRejestrowWyrazenia::nettoH},
            {QStringLiteral("NTZ"), &TDaneRejestrowWyrazenia::nettoZ},
            {QStringLiteral("NTŻ"), &TDaneRejestrowWyrazenia::nettoX},
            {QStringLiteral("NPA"), &TDaneRejestrowWyrazenia::netto_propA},
            {QStringLiteral("NPB"), &TDaneRejestrowWyrazenia::netto_propB},
            {QStringLiteral("NPC"), &TDaneRejestrowWyrazenia::netto_propC},
            {QStringLiteral("VTA"), &TDaneRejestrowWyrazenia::vatA},
            {QStringLiteral("VTB"), &TDaneRejestrowWyrazenia::vatB},
            {QStringLiteral("VTC"), &TDaneRejestrowWyrazenia::vatC},
            {QStringLiteral("VTD"), &TDaneRejestrowWyrazenia::vatD},
            {QStringLiteral("VTE"), &TDaneRejestrowWyrazenia::vatE},
            {QStringLiteral("VTF"), &TDaneRejestrowWyrazenia::vatF},
            {QStringLiteral("VTG"), &TDaneRejestrowWyrazenia::vatG},
            {QStringLiteral("VTH"), &TDaneRejestrowWyrazenia::vatH},
            {QStringLiteral("VOA"), &TDaneRejestrowWyrazenia::vatOdlA},
            {QStringLiteral("VOB"), &TDaneRejestrowWyrazenia::vatOdlB},
            {QStringLiteral("VOC"), &TDaneRejestrowWyrazenia::vatOdlC},
            {QStringLiteral("VKS"), &TDaneRejestrowWyrazenia::vatKsz}};
        if (k == u"NTV")
            return (r.netto - r.netto_bv).Rounded(2);
        const auto it = pola.find(k);
        return it == pola.end() ? KvnCurrency() : r.*(it.value());
    }
    static const QHash<QString, KvnCurrency TDaneRejestrowWyrazenia::*> czynsze = {
        {QStringLiteral("BT"), &TDaneRejestrowWyrazenia::brutto},
        {QStringLiteral("NT"), &TDaneRejestrowWyrazenia::netto},
        {QStringLiteral("VT"), &TDaneRejestrowWyrazenia::vat},
        {QStringLiteral("NA"), &TDaneRejestrowWyrazenia::nettoA},
        {QStringLiteral("NB"), &TDaneRejestrowWyrazenia::nettoB},
        {QStringLiteral("NC"), &TDaneRejestrowWyrazenia::nettoC},
        {QStringLiteral("ND"), &TDaneRejestrowWyrazenia::nettoD},
        {QStringLiteral("NE"), &TDaneRejestrowWyrazenia::nettoE},
        {QStringLiteral("NF"), &TDaneRejestrowWyrazenia::nettoF},
        {QStringLiteral("NG"), &TDaneRejestrowWyrazenia::nettoG},
        {QStringLiteral("NH"), &TDaneRejestrowWyrazenia::nettoH},
        {QStringLiteral("NZ"), &TDaneRejestrowWyrazenia::nettoZ},
        {QStringLiteral("NŻ"), &TDaneRejestrowWyrazenia::nettoX},
        {QStringLiteral("VA"), &TDaneRejestrowWyrazenia::vatA},
        {QStringLiteral("VB"), &TDaneRejestrowWyrazenia::vatB},
        {QStringLiteral("VC"), &TDaneRejestrowWyrazenia::vatC},
        {QStringLiteral("VD"), &TDaneRejestrowWyrazenia::vatD},
        {QStringLiteral("VE"), &TDaneRejestrowWyrazenia::vatE},
        {QStringLiteral("VF"), &TDaneRejestrowWyrazenia::vatF},
        {QStringLiteral("VG"), &TDaneRejestrowWyrazenia::vatG},
        {QStringLiteral("VH"), &TDaneRejestrowWyrazenia::vatH}};
    const auto it = czynsze.find(k);
    return it == czynsze.end() ? KvnCurrency() : r.*(it.value());
}

double Pole(const TDaneRejestrowWyrazenia& r, const QString& kod, const QString& prefiks) {
    return PoleKwoty(r, kod, prefiks).ToDouble();
}

// The month a code other than "???" names: the program's processed month for "SST", else the
// number after its first character ("M3" is 3, anything else 0).
int MiesiacKodu(const QString& okres) {
    if (okres == u"SST") {
        const TKvnProgram* program = TKvnProgram::Current();
        return program ? program->ProcessedMonth() : 0;
    }
    return okres.mid(1).toInt();
}

// Keeps the key on the list of expressions being computed while it lives.
class Zagniezdzenie {
public:
    Zagniezdzenie(QStringList& lista, const TOpisWyrazenia& ow)
        : m_lista(lista), m_klucz(QString::number(ow.klucz)) {
        if (m_lista.contains(m_klucz))
            throw EKvnError(QStringLiteral("Rekursywne wywołania nie są dopuszczalne : ") + ow.opis);
        m_lista << m_klucz;
    }
    ~Zagniezdzenie() { m_lista.removeOne(m_klucz); }
    Zagniezdzenie(const Zagniezdzenie&) = delete;
    Zagniezdzenie& operator=(const Zagniezdzenie&) = delete;

private:
    QStringList& m_lista;
    QString m_klucz;
};

// Counts the evaluator's levels while it lives.
class Poziom {
public:
    Poziom(int& glebokosc, const TOpisWyrazenia& ow) : m_glebokosc(glebokosc) {
        if (m_glebokosc >= TdmWyrazenia::NajwiekszeZagniezdzenie)
            throw EKvnError(QStringLiteral("Wyrażenia są zagnieżdżone zbyt głęboko (ponad %1 poziomów) : ")
                                .arg(TdmWyrazenia::NajwiekszeZagniezdzenie) +
                            ow.opis);
        ++m_glebokosc;
    }
    ~Poziom() { --m_glebokosc; }
    Poziom(const Poziom&) = delete;
    Poziom& operator=(const Poziom&) = delete;

private:
    int& m_glebokosc;
};

} // namespace

void TdmWyrazenia::PobierzPoczatekOkresu(const QString& okres, QDate& poczatek, int& mp) const {
    if (okres.isEmpty() || okres == u"???") {
        if (poczatek.year() != m_rok)
            throw EKvnError(QStringLiteral("Niewłaściwy rok początkowy dla wyrażenia"));
        if (mp == 0 && poczatek == QDate(m_rok, 1, 1))
            return;
        if (mp == 13 && poczatek == QDate(m_rok, 12, 31))
            return;
        mp = poczatek.month();
        return;
    }
    mp = MiesiacKodu(okres);
    if (mp <= 0)
        poczatek = QDate(m_rok, 1, 1);
    else if (mp >= 13)
        poczatek = QDate(m_rok, 12, 31);
    else
        poczatek = QDate(m_rok, mp, 1);
}

void TdmWyrazenia::PobierzKoniecOkresu(const QString& okres, QDate& koniec, int& mk) const {
    if (okres.isEmpty() || okres == u"???") {
        if (koniec.addDays(-1).year() != m_rok)
            throw EKvnError(QStringLiteral("Niewłaściwy rok końcowy dla wyrażenia"));
        return;
    }
    mk = MiesiacKodu(okres);
    // Month 0, the opening balance, is the first day alone.
    if (mk <= 0)
        koniec = QDate(m_rok, 1, 2);
    else if (mk >= 12)
        koniec = QDate(m_rok + 1, 1, 1);
    else
        koniec = QDate(m_rok, mk + 1, 1);
}

void TdmWyrazenia::NoweObliczenia() {
    SetLicznikObliczen(LicznikObliczen() + 1);
    WyczyscWykazKontWyrazen();
    WyczyscWykazSaldWyrazen();
    WyczyscWykazRejestrowWyrazen();
    WyczyscWykazFCZ();
    WyczyscWykazNCZ();
    if (m_wykazWyrazen)
        for (int i = 0; i < m_wykazWyrazen->Count(); ++i)
            static_cast<TPOpisWyrazenia>(m_wykazWyrazen->Entry(i))->WartosciZaOkres.clear();
}

double TdmWyrazenia::WartoscWyrazenia(int klucz, const QDate& pocz, const QDate& kon, int OdMiesiaca,
                                      int DoMiesiaca, const QString& TypDotyczy, int dotyczy,
                                      int Zatwierdzenie, const TKvnCalculateDescription& CalcDesc) {
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return 0;
    if (ow->licznik == LicznikObliczen()) {
        if (ow->pocz == pocz && ow->kon == kon && ow->odMiesiaca == OdMiesiaca &&
            ow->doMiesiaca == DoMiesiaca)
            return ow->wartosc;
        for (const TWartoscZaOkres& w : ow->WartosciZaOkres)
            if (w.pocz == pocz && w.kon == kon && w.OdMiesiaca == OdMiesiaca && w.DoMiesiaca == DoMiesiaca)
                return w.wartosc;
    }
    const Poziom poziom(m_glebokosc, *ow);
    if (CalcDesc) {
        CalcDesc(ow->nazwa);
        QCoreApplication::processEvents();
    }
    const double wynik =
        Oblicz(*ow, pocz, kon, OdMiesiaca, DoMiesiaca, TypDotyczy, dotyczy, Zatwierdzenie, CalcDesc);
    // The description may have been refilled by a nested look-up; it is the same record.
    ow->pocz = pocz;
    ow->kon = kon;
    ow->odMiesiaca = OdMiesiaca;
    ow->doMiesiaca = DoMiesiaca;
    ow->licznik = LicznikObliczen();
    ow->wartosc = wynik;
    ow->WartosciZaOkres.push_back({pocz, kon, OdMiesiaca, DoMiesiaca, wynik});
    return wynik;
}

double TdmWyrazenia::Oblicz(TOpisWyrazenia& ow, const QDate& pocz, const QDate& kon, int OdMiesiaca,
                            int DoMiesiaca, const QString& TypDotyczy, int dotyczy, int Zatwierdzenie,
                            const TKvnCalculateDescription& CalcDesc) {
    QDate poczatek = pocz;
    QDate koniec = kon;
    int mp = OdMiesiaca;
    int mk = DoMiesiaca;
    const QString& opr = ow.operacja;
    const bool wlasnaAnalityka = ow.TypDotyczy != u"B";
    const QString typ = TypDotyczy.isEmpty() && wlasnaAnalityka ? ow.TypDotyczy : TypDotyczy;
    const int obiekt = dotyczy == 0 && wlasnaAnalityka ? ow.dotyczy : dotyczy;
    const auto wartosc = [&](int argument) {
        return WartoscWyrazenia(argument, pocz, kon, OdMiesiaca, DoMiesiaca, TypDotyczy, dotyczy,
                                Zatwierdzenie, CalcDesc);
    };
    const auto podpisana = [&](const TOPisArgumentu& a) {
        const double v = wartosc(a.argument);
        return a.znak == u"-" ? -v : v;
    };
    const int argumentow = int(ow.argumenty.size());

    if (opr == u"RJPRK" || opr == u"RJPRO") {
        const double procent = m_dane ? m_dane->ProcentKosztow() : 0.0;
        return opr == u"RJPRK" ? procent : 100.0 - procent;
    }
    if (opr == u"VAT7") {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        return SumaKolumnyRejestrowVAT(ow.ewidencja, pocz.year(), mp, mk).ToDouble();
    }
    if (WyrazenieRejestrowe(opr) || WyrazenieCzynszoweFaktur(opr) || WyrazenieCzynszoweNaliczen(opr)) {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        if (WyrazenieRejestrowe(opr)) {
            const QString nazwa = ow.ident.isEmpty() ? ow.opis : ow.ident;
            const auto* r = RejestrWyrazenia(mp, ow.rejestry, ow.rozl_vat, ow.rodzaj_vat, ow.wierszVat7,
                                             Zatwierdzenie, nazwa);
            return Wykonczona(ow, Pole(*r, opr, QStringLiteral("RJ")));
        }
        const auto* r = WyrazenieCzynszoweFaktur(opr) ? RejestrFCZ(mp) : RejestrNCZ(mp);
        return Wykonczona(ow, Pole(*r, opr, opr.left(3)));
    }
    if (opr == u"OBR") {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        KvnCurrency wn, ma;
        if (!ow.klucze.isEmpty()) {
            ObrotyZaOkres(m_podmiot, ow.klucze, typ, obiekt, poczatek, koniec, mp, mk, wn, ma,
                          Warunek(Zatwierdzenie));
        } else {
            const TKontaWyrazen* konta = PobierzKontaWyrazen(mp, mk, poczatek, koniec, ow.szablon, ow.klucze,
                                                             typ, obiekt, Zatwierdzenie);
            SumaObrotowKontWyrazen(*konta, wn, ma);
        }
        return Wykonczona(ow, Strona(ow.strona, wn, ma));
    }
    if (opr == u"POBR") {
        const QDate rokPocz(m_rok, 1, 1);
        const auto obroty = [&](QDate koniecOkresu, int mkOkresu) {
            PobierzKoniecOkresu(ow.pocz_okresu, koniecOkresu, mkOkresu);
            KvnCurrency wn, ma;
            const TKontaWyrazen* konta = PobierzKontaWyrazen(0, mkOkresu, rokPocz, koniecOkresu, ow.szablon,
                                                             ow.klucze, typ, obiekt, Zatwierdzenie);
            SumaObrotowKontWyrazen(*konta, wn, ma);
            return Strona(ow.strona, wn, ma);
        };
        const double pierwsza = obroty(poczatek.addDays(1), mp == 0 ? 1 : mp);
        QDate k = koniec;
        int m = mk;
        PobierzKoniecOkresu(ow.kon_okresu, k, m);
        KvnCurrency wn, ma;
        const TKontaWyrazen* konta =
            PobierzKontaWyrazen(0, m, rokPocz, k, ow.szablon, ow.klucze, typ, obiekt, Zatwierdzenie);
        SumaObrotowKontWyrazen(*konta, wn, ma);
        return Wykonczona(ow, (pierwsza + Strona(ow.strona, wn, ma)) / 2);
    }
    if (opr == u"SLD" || opr == u"SLK" || opr == u"SLA") {
        mp = 0;
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        KvnCurrency wn, ma;
        if (!ow.klucze.isEmpty()) {
            SaldoKontaWyrazenia(ow.klucze, typ, obiekt, koniec, mk, wn, ma, opr, Zatwierdzenie);
        } else {
            const TKontaWyrazen* konta = PobierzKontaWyrazen(0, mk, poczatek, koniec, ow.szablon, ow.klucze,
                                                             typ, obiekt, Zatwierdzenie);
            SumaSaldKontWyrazen(*konta, wn, ma, Zatwierdzenie, opr, mk, koniec);
        }
        return Wykonczona(ow, Strona(ow.strona, wn, ma));
    }
    if (opr == u"SRDO") {
        if (argumentow != 1)
            return 0;
        Zagniezdzenie straz(m_zagniezdzenia, ow);
        const TOPisArgumentu a = *ow.argumenty.front();
        const QDate rokPocz(pocz.year(), 1, 1);
        const double pierwsza =
            WartoscWyrazenia(a.argument, rokPocz, pocz.addDays(1), 0, OdMiesiaca == 0 ? 1 : OdMiesiaca,
                             TypDotyczy, dotyczy, Zatwierdzenie, CalcDesc);
        const double druga = WartoscWyrazenia(a.argument, rokPocz, kon, 0, DoMiesiaca, TypDotyczy, dotyczy,
                                              Zatwierdzenie, CalcDesc);
        const double wynik = Wykonczona(ow, (pierwsza + druga) / 2);
        return a.znak == u"-" ? -wynik : wynik;
    }
    const bool sumujaca = kSumujace.contains(opr);
    const bool dwuargumentowa = opr == u"DZ" || opr == u"PR";
    if (sumujaca || opr == u"MN" || opr == u"MAX" || opr == u"MIN" || opr == u"MAXZ" || opr == u"MINZ" ||
        (dwuargumentowa && argumentow == 2)) {
        Zagniezdzenie straz(m_zagniezdzenia, ow);
        static const QStringList zObiektem = {
            QStringLiteral("SUM"), QStringLiteral("MN"),  QStringLiteral("DZ"),   QStringLiteral("PR"),
            QStringLiteral("MAX"), QStringLiteral("MIN"), QStringLiteral("MAXZ"), QStringLiteral("MINZ")};
        if (zObiektem.contains(opr) && ow.dotyczy != 0 && !(ow.dotyczy > 0 && ow.dotyczy == dotyczy))
            return 0;
        const bool zZerem = opr == u"MAXZ" || opr == u"MINZ";
        double wynik = 0;
        bool pierwszy = true;
        // The list may change under a nested look-up of the same description; it is read by value.
        std::vector<TOPisArgumentu> argumenty;
        for (const auto& a : ow.argumenty)
            argumenty.push_back(*a);
        for (const TOPisArgumentu& arg : argumenty) {
            const double a = podpisana(arg);
            if (sumujaca) {
                wynik = Zaokraglona(wynik + a, ow.zaokraglenie);
            } else if (pierwszy && !zZerem) {
                wynik = a;
            } else if (opr == u"MN") {
                wynik *= a;
            } else if (opr == u"DZ") {
                wynik = Iloraz(wynik, a);
            } else if (opr == u"PR") {
                wynik = Procent(wynik, a);
            } else if (opr == u"MAX" || opr == u"MAXZ") {
                wynik = std::max(wynik, a);
            } else {
                wynik = std::min(wynik, a);
            }
            pierwszy = false;
        }
        const auto V = [&](const char* kod) {
            return Zastrzezona(QString::fromLatin1(kod), pocz, kon, OdMiesiaca, DoMiesiaca, TypDotyczy,
                               dotyczy, Zatwierdzenie, CalcDesc);
        };
        if (opr == u"$OSPR")
            wynik = Max0(std::min(V("$DCH2") - V("$DWR"), wynik));
        else if (opr == u"$DW18")
            wynik = Max0(std::min(V("$DCH2") * 0.1 - V("$DWDW"), wynik));
        return Wykonczona(ow, wynik);
    }
    if (((opr == u"INT" || opr == u"FRAC") && argumentow == 1) || (opr == u"IF" && argumentow >= 2)) {
        Zagniezdzenie straz(m_zagniezdzenia, ow);
        std::vector<TOPisArgumentu> argumenty;
        for (const auto& a : ow.argumenty)
            argumenty.push_back(*a);
        const double a = podpisana(argumenty.front());
        double wynik = 0;
        if (opr == u"INT")
            wynik = std::trunc(a);
        else if (opr == u"FRAC")
            wynik = a - std::trunc(a);
        else if (const std::size_t pozycja = a > 0 ? 1 : 2; pozycja < argumenty.size())
            wynik = podpisana(argumenty[pozycja]);
        return Wykonczona(ow, wynik);
    }
    if (opr == u"EWP" || opr == u"PEWP" || opr == u"SEWP") {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        int jednostka = 0;
        if (ow.TypDotyczy == u"M" && ow.dotyczy > 0)
            jednostka = ow.dotyczy;
        else if (TypDotyczy == u"M" && dotyczy > 0)
            jednostka = dotyczy;
        if (opr == u"EWP")
            return Wykonczona(ow,
                              WartoscEwidencjiPomocniczej(ow.ewidencja, jednostka, true, poczatek, koniec));
        if (opr == u"PEWP") {
            const double razem = WartoscEwidencjiPomocniczejRazem(ow.ewidencja, poczatek, koniec);
            if (razem <= 0)
                return 0;
            const double jej = WartoscEwidencjiPomocniczej(ow.ewidencja, jednostka, true, poczatek, koniec);
            return Wykonczona(ow, Procent(razem - jej, razem));
        }
        const bool bezAnalityki = ow.TypDotyczy.isEmpty() && ow.dotyczy == 0;
        if (!bezAnalityki && !(ow.TypDotyczy == TypDotyczy && ow.dotyczy == dotyczy))
            return 0;
        return Wykonczona(ow, WartoscEwidencjiPomocniczejRazem(ow.ewidencja, poczatek, koniec));
    }
    if (opr == u"DOKR")
        return Wykonczona(ow, double(pocz.daysTo(kon)));
    if (opr == u"CNST" || opr == u"$STPD")
        return ow.wspolczynnik;
    if (opr.startsWith(u'$')) {
        const auto V = [&](const char* kod) {
            return Zastrzezona(QString::fromLatin1(kod), pocz, kon, OdMiesiaca, DoMiesiaca, TypDotyczy,
                               dotyczy, Zatwierdzenie, CalcDesc);
        };
        const auto min = [](double a, double b) { return std::min(a, b); };
        double w = 0;
        if (opr == u"$DCH") {
            w = Max0(V("$PRZ") - V("$KU"));
        } else if (opr == u"$STR") {
            w = Max0(V("$KU") - V("$PRZ"));
        } else if (opr == u"$DCH2") {
            if (V("$STR") != 0)
                w = V("$DCH") == 0 ? RoundValue(Max0(V("$STR1") - V("$STR")), 2) : 0.0;
            else
                w = RoundValue(V("$DCH") + V("$STR1"), 2);
        } else if (opr == u"$STR2") {
            w = RoundValue(Max0(V("$STR") - V("$STR1")), 2);
        } else if (opr == u"$DW16") {
            for (const char* k : {"$DW07", "$DW08", "$DW09", "$DW10", "$DW11", "$DW12", "$DW13", "$DW15"})
                w += V(k);
        } else if (opr == u"$DWDW") {
            w = V("$DW16");
        } else if (opr == u"$DW23") {
            for (const char* k : {"$DW17", "$DW18", "$DW19", "$DW20", "$DW22"})
                w += V(k);
        } else if (opr == u"$DWOD") {
            w = Max0(min(V("$DCH2") - V("$DWDW"), V("$DW23")));
        } else if (opr == u"$DW26") {
            w = V("$DW24") + V("$DW25");
        } else if (opr == u"$DWIN") {
            w = Max0(min(V("$DCH2") - V("$DWDW") - V("$DWOD"), V("$DW26")));
        } else if (opr == u"$DWR") {
            w = V("$DWDW") + V("$DWOD") + V("$DWIN");
        } else if (opr == u"$ZWR") {
            w = V("$ZW1") + V("$ZW2");
        } else if (opr == u"$PDOP") {
            if (V("$DCH2") > 0)
                w = Max0(V("$DCH2") - V("$DWR") - V("$OSPR") + V("$ZWR"));
            else if (RoundValue(V("$ZWR") - V("$STR2"), 2) > 0)
                w = Max0(V("$ZWR") - V("$STR2") - V("$DWR"));
        } else if (opr == u"$DPST") {
            w = Max0(V("$STR2") + V("$DWR") + V("$OSPR") - V("$DCH2") - V("$ZWR"));
        } else if (opr == u"$KPDT") {
            w = V("$STPD") * V("$PDOP") * 0.01;
        } else if (opr == u"$OD38") {
            for (const char* k : {"$OD28", "$OD29", "$OD31", "$OD34", "$OD37"})
                w += V(k);
        } else if (opr == u"$ODPD") {
            w = Max0(min(V("$OD38"), V("$KPDT")));
        } else if (opr == u"$PDOD") {
            w = V("$KPDT") - V("$ODPD");
        } else if (opr == u"$ZLBM") {
            w = Max0(V("$PDOD") - V("$ZLUM"));
        } else if (opr == u"$ZLRK") {
            w = Max0(V("$ZLUM") + V("$ZLBM"));
        } else if (opr == u"$ZL43") {
            w = Max0(V("$ZL41") - V("$ZL42"));
        } else if (opr == u"$ZLOG") {
            w = Max0(min(V("$ZL43"), V("$ZLBM")));
        } else if (opr == u"$ZLDZ") {
            w = Max0(V("$ZLBM") - V("$ZLOG"));
        } else if (opr == u"$INPD") {
            w = V("$STPD") * V("$INDC") * 0.01;
        } else {
            return 0;
        }
        return Wykonczona(ow, w);
    }
    return 0;
}

double TdmWyrazenia::Zastrzezona(const QString& opr, const QDate& pocz, const QDate& kon, int OdMiesiaca,
                                 int DoMiesiaca, const QString& TypDotyczy, int dotyczy, int Zatwierdzenie,
                                 const TKvnCalculateDescription& CalcDesc) {
    const int klucz = WyszukajKluczWyrazenia({}, opr);
    if (klucz < 1)
        return 0;
    return WartoscWyrazenia(klucz, pocz, kon, OdMiesiaca, DoMiesiaca, TypDotyczy, dotyczy, Zatwierdzenie,
                            CalcDesc);
}
