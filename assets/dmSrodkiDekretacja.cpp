// The posting of an asset document into the accounting document made for it: every line by
// itself, through the definition of the document's kind.
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnError.h"

#include <QDate>
#include <vector>

using namespace srodki;

namespace {

const QString kDekretacja = QStringLiteral("Dekretacja");

double R6(double value) {
    return RoundValue(value, 6);
}

KvnCurrency Kwota(double value) {
    return KvnCurrency::FromDouble(R2(value));
}

// One row of the asset's cost accounts.
struct TKontoSrodka {
    QString typ;
    int dotyczy = 0;
    QString klucze;
    QString strona;
    double procent = 0;
    QString ewidencja;
    double znak = 1;
    bool BezAnalityki() const { return typ.isEmpty() || dotyczy <= 0; }
    bool StronaW() const { return strona.isEmpty() || strona == u"W"; }
};

// The amount of a line by the amount type, in the plan's fields.
double KwotaTypu(const KvnDataSet& l, const QString& typ, const QString& s) {
    const auto f = [&](const char* pole) {
        return LiczbaRzeczywistaJesliJest(l, QString::fromLatin1(pole) + s);
    };
    if (typ == u"_W+")
        return f("WPRZYCHOD");
    if (typ == u"_W-")
        return f("WROZCHOD");
    if (typ == u"_A+")
        return f("APRZYCHOD");
    if (typ == u"_A-")
        return f("AROZCHOD");
    if (typ == u"_L+")
        return f("WPRZYCHOD") - f("APRZYCHOD");
    if (typ == u"_L-")
        return f("WROZCHOD") - f("AROZCHOD");
    if (typ == u"N_")
        return f("WPRZYCHOD");
    if (typ == u"V_")
        return LiczbaRzeczywistaJesliJest(l, QStringLiteral("VAT"));
    if (typ == u"B_")
        return LiczbaRzeczywistaJesliJest(l, QStringLiteral("BRUTTO"));
    if (typ.size() == 2 && (typ[0] == u'N' || typ[0] == u'V')) {
        if (typ.mid(1) != TekstJesliJest(l, QStringLiteral("TYPVAT")))
            return 0;
        return typ[0] == u'N' ? f("WPRZYCHOD") : LiczbaRzeczywistaJesliJest(l, QStringLiteral("VAT"));
    }
    return 0;
}

} // namespace

void TdmSrodki::DekretujDokument(const std::function<void(const QString&)>& ACalculateDescription,
                                 bool ATylkoBiezacaPozycja) {
    if (!m_dk || !m_dk->OpisDefDokksiegowego() || !MaWiersz(m_dk->DokumentyKsiegowe()))
        throw EKvnError(QStringLiteral("Brak dokumentu księgowego do dekretacji"));
    TOpisDefDokksiegowego& def = *m_dk->OpisDefDokksiegowego();
    const KvnDataSet& h = *m_dk->DokumentyKsiegowe();
    const QDate A = PeriodFirstDay(LiczbaJesliJest(h, QStringLiteral("ROK")),
                                   LiczbaJesliJest(h, QStringLiteral("MIESIAC")));
    const QDate V = PeriodFirstDay(LiczbaJesliJest(h, QStringLiteral("VATROK")),
                                   LiczbaJesliJest(h, QStringLiteral("VATMIESIAC")));
    def.WyczyscKsiegowania(true);
    const auto jednaPozycja = [&] {
        DekretujPozycje(A, V);
        m_dk->Dekretuj(def, 0, true, ACalculateDescription);
        def.WyczyscKsiegowania(true);
    };
    if (ATylkoBiezacaPozycja)
        return jednaPozycja();
    KvnDataSet& l = *m_pozycje;
    for (l.First(); !l.Eof(); l.Next())
        jednaPozycja();
}

void TdmSrodki::DekretujPozycje(const QDate& A, const QDate& V) {
    TOpisDefDokksiegowego& def = *m_dk->OpisDefDokksiegowego();
    const KvnDataSet& h = *m_dk->DokumentyKsiegowe();
    const KvnDataSet& l = *m_pozycje;
    const KvnDataSet& dok = *m_dokumenty;
    const int rok = LiczbaJesliJest(h, QStringLiteral("ROK"));
    const int miesiac = LiczbaJesliJest(h, QStringLiteral("MIESIAC"));
    const int srodek = LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI"));
    if (srodek > 0 && (!MaWiersz(*m_srodki) || LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ")) != srodek))
        SrodkiOtworz(srodek);
    const KvnDataSet& s = *m_srodki;
    OtworzIndeks();
    const KvnDataSet& i = *m_indeks;
    const bool korektaVat = TekstJesliJest(h, QStringLiteral("VATKOREKTA")) == u"T";
    QString symbol = TekstJesliJest(dok, QStringLiteral("OpisDokumentu"));
    if (symbol.isEmpty())
        symbol = TekstJesliJest(dok, QStringLiteral("NR_DOKUM"));
    if (Typ_naliczenia == u"P")
        symbol = korektaVat ? TekstJesliJest(h, QStringLiteral("VATORYGSYMBOL"))
                            : TekstJesliJest(h, QStringLiteral("SYMBOL"));
    const QString opis = TekstJesliJest(i, QStringLiteral("NAZWA")) + QStringLiteral(", ") +
                         TekstJesliJest(s, QStringLiteral("NR_INWENT"));
    const int zaklad = LiczbaJesliJest(dok, QStringLiteral("ZAKLAD"));
    const int firma = LiczbaJesliJest(dok, QStringLiteral("FIRMA"));

    // The asset's cost accounts of the accounting year, read once per line.
    std::vector<TKontoSrodka> konta;
    bool kontaWczytane = false;
    const auto kontaSrodka = [&]() -> const std::vector<TKontoSrodka>& {
        if (kontaWczytane)
            return konta;
        kontaWczytane = true;
        TKvnSqlQuery& q = Zapytanie("kontaDekretacji");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            q,
            {QStringLiteral("SELECT * FROM KontaSrodkow WHERE SrodekTrwaly = :s AND Rok = :r ORDER BY Lp")},
            {srodek, rok});
        for (; !q.Eof(); q.Next()) {
            TKontoSrodka k;
            k.typ = TekstKolumny(q, QStringLiteral("TYPDOTYCZY")).trimmed();
            k.dotyczy = LiczbaKolumny(q, QStringLiteral("DOTYCZY"));
            k.klucze = TekstKolumny(q, QStringLiteral("KLUCZE")).trimmed();
            k.strona = TekstKolumny(q, QStringLiteral("STRONA")).trimmed();
            k.procent = LiczbaRzeczywistaKolumny(q, QStringLiteral("PROCENT"));
            k.ewidencja = TekstKolumny(q, QStringLiteral("EWIDENCJA")).trimmed();
            k.znak = TekstKolumny(q, QStringLiteral("ZNAK")).trimmed() == u"-" ? -1 : 1;
            konta.push_back(k);
        }
        return konta;
    };

    // The running percentage split of direct postings, per document line.
    double S = 0, G = 0, J = 0;
    for (const auto& wsk : def.Skladniki) {
        TOpisPozDefDokksiegowego& p = *wsk;
        if (!p.DoKsiegowania)
            continue;
        const TKvnParamList& dane = p.Dane;
        const auto warunek = [&dane](const char* klucz) {
            return dane.ReadAsString(kDekretacja, QString::fromLatin1(klucz)).trimmed();
        };
        const bool bilans = warunek("AmoBilansowe") == u"T";
        const QString plan = bilans ? QStringLiteral("1") : QString();
        const auto rowny = [](const QString& wymog, const QString& wartosc) {
            return wymog.isEmpty() || wymog == wartosc;
        };
        if (!rowny(warunek("GrupaSrodkow"), TekstJesliJest(i, QStringLiteral("GRUPA"))) ||
            !rowny(warunek("KST"), TekstJesliJest(i, QStringLiteral("SWW"))) ||
            !rowny(warunek("PodzialSrodkow"), TekstJesliJest(s, QStringLiteral("PODZIAL"))) ||
            !rowny(warunek("PodzialSrodkowKsiegowosc"), TekstJesliJest(s, QStringLiteral("KSIEGOWOSC"))) ||
            !rowny(warunek("Bilansowy"), TekstJesliJest(s, QStringLiteral("BILANSOWY") + plan)) ||
            !rowny(warunek("TypAmo"), TekstJesliJest(s, QStringLiteral("TYP_AMO") + plan)))
            continue;
        if (const int jedenSrodek = warunek("Srodek").toInt(); jedenSrodek != 0 && jedenSrodek != srodek)
            continue;
        if (const QString typVatu = p.TypVatu.trimmed(); !typVatu.isEmpty()) {
            const bool zgodny =
                (typVatu == u"-" && V < A) || (typVatu == u"0" && V == A) || (typVatu == u"+" && V > A);
            if (!zgodny)
                continue;
        }
        if (!p.DotyczyVat.trimmed().isEmpty() &&
            p.DotyczyVat.trimmed() != TekstJesliJest(h, QStringLiteral("VATTYP")))
            continue;
        if (const QString korekta = warunek("KorektaVat");
            !korekta.isEmpty() && (korekta == u"T") != korektaVat)
            continue;
        double Q = KwotaTypu(l, p.TypKwoty.trimmed(), plan);
        if (p.Znak.trimmed() == u"-")
            Q = -Q;
        Q = R2(Q);
        if (Q == 0)
            continue;
        double procent = p.Procent.ToDouble();
        if (const QString pole = warunek("Procent_kup"); procent == 0 && !pole.isEmpty() && !bilans) {
            procent = LiczbaRzeczywistaJesliJest(s, pole);
            if (procent == 0)
                Q = 0;
        }
        const QString operacja = p.Operacja.trimmed();
        if (procent > 0 && operacja == u"Ksg") {
            S = R6(S + procent);
            if (G == 0 || G != Q || S > 100) {
                G = Q;
                S = procent;
                J = 0;
            }
            const double U = S < 100 ? R2(Q * procent / 100) : R2(Q - J);
            J = R2(J + U);
            Q = U;
            if (S >= 100)
                G = 0;
        }
        TDaneDoKsiegowania& acc = def.DaneDoKsiegowania(p);
        acc.SrodekTrwaly = srodek;
        acc.Symbol = symbol;
        acc.Opis = opis;
        const auto post = [&](const QString& typ, int dotyczy, const QString& klucze, double kwota,
                              const QString& strona) {
            acc.PozycjaKsiegowania(typ, dotyczy, klucze, 0, 0, 0, KvnCurrency::FromInteger(1), Kwota(kwota),
                                   QString(), QString(), QDateTime(), KvnCurrency(), QString(), strona);
        };
        const QString typ = p.TypDotyczy.trimmed();
        if (operacja == u"KEM" || operacja == u"KER") {
            TKvnSqlQuery& q = Zapytanie("ewidencjaDekretacji");
            OtworzEwidencjePomocnicza(q, p.Ewidencja.trimmed(), rok, operacja == u"KEM" ? miesiac : 1,
                                      miesiac);
            acc.Kwota = Kwota(acc.Kwota.ToDouble() + Q);
            for (; q.Active() && !q.Eof(); q.Next()) {
                const double ilosc = LiczbaRzeczywistaKolumny(q, QStringLiteral("ILOSC"));
                if (ilosc > 0 || (operacja == u"KER" && ilosc < 0))
                    acc.PozycjaKsiegowania(QStringLiteral("M"), LiczbaKolumny(q, QStringLiteral("ZAKLAD")),
                                           p.Klucze, 0, 0, 0, KvnCurrency::FromDouble(ilosc), KvnCurrency(),
                                           QString(), QString(), QDateTime(), KvnCurrency(), QString(),
                                           QString());
            }
            continue;
        }
        if (operacja == u"KKS" && srodek > 0) {
            const std::vector<TKontoSrodka>& rows = kontaSrodka();
            int zaksiegowane = 0;
            double suma = 0;
            bool zRejestremM = false;
            for (const TKontoSrodka& k : rows) {
                suma = R6(suma + k.procent);
                zRejestremM = zRejestremM || (k.ewidencja.isEmpty() && k.strona == u"M");
            }
            const auto reszta = [&](const TKontoSrodka* ostatni, double Jd, bool zeStrona) {
                if (ostatni && R2(Q - Jd) != 0 && !ostatni->klucze.isEmpty())
                    post(ostatni->typ, ostatni->dotyczy, ostatni->klucze, R2(Q - Jd),
                         zeStrona ? ostatni->strona : QString());
            };
            if (!rows.empty() && suma == 100 && !zRejestremM) {
                double Sk = 0, Jk = 0;
                const TKontoSrodka* ostatni = nullptr;
                for (const TKontoSrodka& k : rows) {
                    if (Sk >= 100)
                        break;
                    const double R = k.procent * k.znak;
                    Sk = R6(Sk + R);
                    const double U = Sk >= 100 ? R2(Q - Jk) : R2(Q * R / 100);
                    Jk = R2(Jk + U);
                    post(k.typ, k.dotyczy, k.klucze, U, QString());
                    ostatni = &k;
                    ++zaksiegowane;
                }
                reszta(ostatni, Jk, false);
            } else {
                const auto udzialy = [&](bool stronaM) {
                    std::vector<std::pair<const TKontoSrodka*, double>> wybrane;
                    for (const TKontoSrodka& k : rows)
                        if (k.typ == u"M" && k.dotyczy > 0 && (stronaM ? k.strona == u"M" : k.StronaW())) {
                            const double udzial = k.ewidencja.isEmpty()
                                                      ? k.procent
                                                      : WartoscEwidencjiPomocniczej(k.ewidencja, k.dotyczy,
                                                                                    true, A, A.addMonths(1));
                            wybrane.emplace_back(&k, udzial);
                        }
                    if (wybrane.empty())
                        return;
                    double T = 0;
                    for (const auto& [k, udzial] : wybrane)
                        T = R6(T + k->znak * udzial);
                    if (T == 0)
                        T = 100;
                    zaksiegowane += int(wybrane.size());
                    if (wybrane.size() == 1 && wybrane[0].first->ewidencja.isEmpty() && T <= 100) {
                        const TKontoSrodka& k = *wybrane[0].first;
                        post(k.typ, k.dotyczy, k.klucze, R2(Q * T / 100), k.strona);
                        return;
                    }
                    double Sk = 0, Jk = 0;
                    const TKontoSrodka* ostatni = nullptr;
                    for (const auto& [k, udzial] : wybrane) {
                        if (Sk >= 100)
                            break;
                        const double R = R6(udzial * 100 / T) * k->znak;
                        Sk = R6(Sk + R);
                        const double U = Sk >= 100 ? R2(Q - Jk) : R2(Q * R / 100);
                        Jk = R2(Jk + U);
                        post(k->typ, k->dotyczy, k->klucze, U, k->strona);
                        ostatni = k;
                    }
                    reszta(ostatni, Jk, true);
                };
                const auto grupy = [&](bool stronaM) {
                    double Sk = 0, Jk = 0;
                    for (const TKontoSrodka& k : rows) {
                        if (!k.BezAnalityki() || (stronaM ? k.strona != u"M" : !k.StronaW()))
                            continue;
                        ++zaksiegowane;
                        Sk = R6(Sk + k.znak * k.procent);
                        double U = 0;
                        if (Sk != 100) {
                            U = R2(k.znak * Q * k.procent / 100);
                            Jk = R2(Jk + U);
                        } else {
                            U = R2(k.znak * Q - Jk);
                            Sk = 0;
                            Jk = 0;
                        }
                        post(QString(), 0, k.klucze, U, k.strona);
                    }
                };
                udzialy(false);
                udzialy(true);
                grupy(false);
                grupy(true);
            }
            if (zaksiegowane > 0)
                continue;
            if (typ == u"M" && !p.Szablon.trimmed().isEmpty())
                post(QStringLiteral("M"), zaklad, p.Klucze, Q, QString());
            else
                post(typ, p.Dotyczy, p.Klucze, Q, QString());
            continue;
        }
        if (typ == u"M" && p.Dotyczy == 0 && operacja == u"Ksg") {
            const QString t = p.TypKwoty.trimmed();
            const bool zPoczatkowej = Typ_naliczenia == u"-" && (t == u"_W-" || t == u"_A-");
            post(QStringLiteral("M"),
                 zPoczatkowej ? LiczbaJesliJest(dok, QStringLiteral("ZAKLAD_POCH")) : zaklad, p.Klucze, Q,
                 QString());
        } else if (typ == u"M" && p.Dotyczy > 0) {
            post(typ, p.Dotyczy, p.Klucze, Q, QString());
        } else if ((typ == u"K" || typ == u"C") && p.Dotyczy == 0 && firma > 0) {
            post(typ, firma, p.Klucze, Q, QString());
        } else if (!typ.isEmpty() && p.Dotyczy > 0) {
            post(typ, p.Dotyczy, p.Klucze, Q, QString());
        } else if (typ.isEmpty()) {
            post(QString(), 0, p.Klucze, Q, QString());
        }
    }
}
