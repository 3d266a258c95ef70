#include "accounting/dmWyrazenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"

#include <QSet>

// What a user reads of expressions: the calculated fields of a row, the one-line description,
// the formula and the tree of arguments, the list of named expressions and report columns.

namespace {

const QString kRekursja = QStringLiteral(" >>>>> wywołanie rekursywne");
const QString kZaGleboko = QStringLiteral(" >>>>> dalsze zagnieżdżenia pominięte");

// The coefficient as "#0.##" writes it.
QString Liczba2(KvnCurrency w) {
    return w.Rounded(2).ToString();
}
QString Liczba2(double w) {
    return Liczba2(KvnCurrency::FromDouble(RoundValue(w, 2)));
}

bool ZJednostka(const QString& opr) {
    static const QStringList lista = {QStringLiteral("SUM"),  QStringLiteral("MN"),  QStringLiteral("DZ"),
                                      QStringLiteral("PR"),   QStringLiteral("MAX"), QStringLiteral("MIN"),
                                      QStringLiteral("MAXZ"), QStringLiteral("MINZ")};
    return lista.contains(opr);
}

bool Sumujaca(const QString& opr) {
    return opr == u"SUM" || (opr.startsWith(u'$') && TdmWyrazenia::WyrazenieMaSkladniki(opr));
}

} // namespace

QString TdmWyrazenia::Slownik(const QString& sekcja, const QString& kod) const {
    if (kod.isEmpty())
        return {};
    return PodmiotParams(0).ReadAsString(sekcja, kod);
}

void TdmWyrazenia::PolaObliczane(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(f.Size() > 0 ? wartosc.left(f.Size()) : wartosc);
    };
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = false;
    const QString klucze = Tekst(d, "KLUCZE");
    const QString typ = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    if (m_planKont && !klucze.isEmpty())
        m_planKont->SymbolNazwaKonta(klucze, typ, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, true,
                                     true);
    ustaw("SymbolKonta", symbol);
    ustaw("NazwaKonta", nazwa);
    ustaw("NazwaAnalityki", anazwa);
    QString opisKonta = symbol;
    AddText(opisKonta, QStringLiteral(" : "), nazwa.trimmed());
    ustaw("OpisKonta", opisKonta);
    ustaw("OpisDotyczy",
          m_planKont && !typ.isEmpty() ? m_planKont->OpisDotyczyKonta(typ, dotyczy) : QString());
    const QString opis = OpisWyrazenia(d);
    ustaw("OpisWyrazenia", opis);
    QString pelny = Tekst(d, "IDENT");
    AddText(pelny, QStringLiteral(" : "), Tekst(d, "NAZWA"));
    AddText(pelny, QStringLiteral(" --> "), opis);
    ustaw("PelnyOpis", pelny);
    ustaw("NazwaOperacji", Slownik(QStringLiteral("FunkcjeKsiegowe"), Tekst(d, "OPERACJA")));
}

QString TdmWyrazenia::OpisWyrazenia(const KvnDataSet& d) {
    const QString opr = Tekst(d, "OPERACJA");
    const KvnCurrency wsp = d.FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsCurrency();
    const auto okres = [this](const QString& kod) {
        return Slownik(QStringLiteral("OkresyFunkcjiKsiegowych"), kod);
    };
    QString s = opr + u'(';
    static const QStringList konta = {QStringLiteral("OBR"), QStringLiteral("POBR"), QStringLiteral("SLD"),
                                      QStringLiteral("SLK"), QStringLiteral("SLA")};
    static const QStringList ewidencje = {QStringLiteral("EWP"), QStringLiteral("SEWP"),
                                          QStringLiteral("PEWP")};
    if (konta.contains(opr)) {
        s += u'\'' + Tekst(d, "SymbolKonta") + Tekst(d, "SZABLON") + u'\'';
        if (const QString typ = Tekst(d, "TYPDOTYCZY"); !typ.isEmpty())
            s += QStringLiteral(" (") + Slownik(QStringLiteral("RodzajeSkladnikowKont"), typ) + u')';
        s += QStringLiteral(", ") + Slownik(QStringLiteral("StronyFunkcjiKsiegowych"), Tekst(d, "STRONA"));
    }
    if (ewidencje.contains(opr))
        if (const QString ident = Tekst(d, "EWIDENCJA"); !ident.isEmpty()) {
            auto query = NewQuery();
            if (Czytaj(*query, QStringLiteral("SELECT NAZWA FROM DefEwidencjiPomocniczej WHERE IDENT = :i"),
                       ident))
                s += Tekst(*query, "NAZWA");
        }
    if (opr == u"OBR" || ewidencje.contains(opr))
        s += QStringLiteral(", ") + okres(Tekst(d, "POCZ_OKRESU"));
    if (opr == u"OBR" || ewidencje.contains(opr) || opr == u"SLD" || opr == u"SLK" || opr == u"SLA")
        s += QStringLiteral(", ") + okres(Tekst(d, "KON_OKRESU"));
    if (opr == u"SEWP")
        if (const QString dla = TekstJesliJest(d, QStringLiteral("OpisDotyczy")); !dla.isEmpty())
            s += QStringLiteral(", dla : ") + dla;
    if (opr == u"MN")
        s += QStringLiteral(". * .");
    else if (opr == u"DZ")
        s += QStringLiteral(". / .");
    else if (opr == u"PR")
        s += QStringLiteral("100 * . / .");
    else if (opr == u"SUM" || opr == u"MAX" || opr == u"MIN" || Sumujaca(opr))
        s += QStringLiteral("...");
    else if (opr == u"MAXZ" || opr == u"MINZ")
        s += QStringLiteral("0, ...");
    else if (opr == u"CNST" || opr == u"$STPD")
        s += wsp.ToString();
    else if (opr == u"INT" || opr == u"FRAC")
        s += u'.';
    else if (opr == u"IF")
        s += QStringLiteral("., THEN, ELSE");
    s += u')';
    if (opr != u"CNST" && opr != u"$STPD" && wsp.Units() != 0)
        s += QStringLiteral(" * ") + wsp.ToString();
    return s;
}

QString TdmWyrazenia::OpisWyrazeniaFinansowego(int klucz, bool skrocone, bool ZNazwami) {
    if (klucz < 1)
        return {};
    QStringList sciezka, linie;
    QString wynik;
    OpisFinansowy(klucz, u'+', skrocone, ZNazwami, sciezka, {}, {}, {}, linie, wynik);
    return skrocone ? wynik : linie.join(u'\n');
}

void TdmWyrazenia::OpisFinansowy(int klucz, int znakRodzica, bool skrocone, bool ZNazwami,
                                 QStringList& sciezka, const QString& prefiks, const QString& znakGalezi,
                                 const QString& kontynuacja, QStringList& linie, QString& wynik) {
    if (klucz < 1)
        return;
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return;
    const QString k = QString::number(klucz);
    const bool rekursja = sciezka.contains(k);
    // A chain deeper than the evaluator takes is shown up to where it would stop.
    const bool zaGleboko = !rekursja && sciezka.size() >= NajwiekszeZagniezdzenie;
    const QString& opr = ow->operacja;
    const auto dla = [&]() {
        return ZJednostka(opr) && ow->dotyczy > 0
                   ? QStringLiteral(" [dla: ") + OpisObiektu(QStringLiteral("M"), ow->dotyczy) + u']'
                   : QString();
    };
    if (skrocone) {
        QString kawalek = QStringLiteral("(");
        if (WyrazenieDotyczyKonta(opr)) {
            kawalek += u'\'' + ow->symbolKonta + ow->szablon + QStringLiteral("' ") + ow->strona;
            if (opr != u"OBR")
                kawalek.prepend(opr);
        } else if (opr == u"EWP" || opr == u"SEWP" || opr == u"PEWP") {
            kawalek += ow->ewidencja;
        } else if (QStringList{QStringLiteral("PR"), QStringLiteral("MAX"), QStringLiteral("MIN"),
                               QStringLiteral("MAXZ"), QStringLiteral("MINZ"), QStringLiteral("INT"),
                               QStringLiteral("FRAC"), QStringLiteral("IF")}
                       .contains(opr)) {
            kawalek.prepend(opr);
        }
        if (opr == u"CNST" || opr == u"$STPD")
            kawalek += Liczba2(ow->wspolczynnik);
        else if (ow->wspolczynnik != 0)
            kawalek.prepend(Liczba2(ow->wspolczynnik) + QStringLiteral(" * "));
        if (znakRodzica == u'-')
            kawalek.prepend(u'-');
        if (rekursja)
            kawalek += kRekursja;
        else if (zaGleboko)
            kawalek += kZaGleboko;
        wynik += kawalek;
    } else {
        QString tekst = ow->opis;
        if (ZNazwami)
            tekst += QStringLiteral(" {") + ow->ident + QStringLiteral(" : ") + ow->nazwa + u'}';
        if (znakRodzica == u'-')
            tekst.prepend(u'-');
        if (rekursja)
            tekst += kRekursja;
        else if (zaGleboko)
            tekst += kZaGleboko;
        tekst += dla();
        linie << prefiks + znakGalezi + tekst;
    }
    if (rekursja || zaGleboko)
        return;
    sciezka << k;
    QString separator = QStringLiteral(", ");
    if (opr == u"MN")
        separator = QStringLiteral(" * ");
    else if (opr == u"DZ")
        separator = QStringLiteral(" / ");
    else if (Sumujaca(opr))
        separator = QStringLiteral(" + ");
    std::vector<TOPisArgumentu> argumenty;
    for (const auto& a : ow->argumenty)
        argumenty.push_back(*a);
    for (std::size_t i = 0; i < argumenty.size(); ++i) {
        if (skrocone && i > 0)
            wynik += separator;
        const bool ostatni = i + 1 == argumenty.size();
        OpisFinansowy(argumenty[i].argument, argumenty[i].znak == u"-" ? u'-' : u'+', skrocone, ZNazwami,
                      sciezka, prefiks + kontynuacja, QStringLiteral(":..."),
                      ostatni ? QStringLiteral("    ") : QStringLiteral(":   "), linie, wynik);
    }
    if (skrocone)
        wynik += QStringLiteral(") ") + dla();
    sciezka.removeLast();
}

QString TdmWyrazenia::PobierzWykazWyrazen() {
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT IDENT, NAZWA FROM Wyrazenia WHERE ROK = :rok AND ") + WarunekPodmiotu({}),
        QStringLiteral("AND IDENT IS NOT NULL AND IDENT <> '' AND NAZWA IS NOT NULL AND NAZWA <> ''"),
        QStringLiteral("ORDER BY IDENT")};
    query->Params = {m_rok};
    query->Open();
    QStringList linie;
    for (; !query->Eof(); query->Next())
        linie << Tekst(*query, "IDENT") + u'=' + Tekst(*query, "NAZWA");
    return linie.join(u'\n');
}

void TdmWyrazenia::WyczyscWyrazeniaRaportu(TKvnClientDataSet& ds) {
    ds.Close();
    for (int i = ds.FieldCount() - 1; i >= 0; --i) {
        KvnField* f = ds.Field(i);
        delete static_cast<TOpisWyrazeniaRaportu*>(f->Tag());
        f->SetTag(nullptr);
        ds.DetachField(f);
    }
    ds.FieldDefs().Clear();
}

void TdmWyrazenia::UtworzWyrazeniaRaportu(TKvnClientDataSet& ds, const QString& wykaz, bool ABezNazw) {
    WyczyscWyrazeniaRaportu(ds);
    QSet<QString> nazwy;
    for (const QString& linia : wykaz.split(u'\n')) {
        if (linia.trimmed().isEmpty())
            continue;
        const QStringList czesci = linia.trimmed().split(u';');
        const auto czesc = [&czesci](int i) {
            return i < czesci.size() ? czesci.at(i).trimmed() : QString();
        };
        const QString ident = czesc(0), pocz = czesc(1), kon = czesc(2);
        const QString ub = czesc(3) == u"U" ? QStringLiteral("U") : QString();
        const int klucz = WyszukajKluczWyrazenia(ident, {});
        if (klucz < 1)
            continue;
        TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
        const QString nazwaWyrazenia = ow ? ow->nazwa : QString();
        QString pole;
        if (ABezNazw) {
            pole = ToIdentifier(ident);
            if (!pocz.isEmpty() || !kon.isEmpty() || !ub.isEmpty())
                pole += u'_' + pocz;
            if (!kon.isEmpty() || !ub.isEmpty())
                pole += u'_' + kon;
            if (!ub.isEmpty())
                pole += u'_' + ub;
        } else {
            pole = QStringList{ToIdentifier(ident), ToIdentifier(pocz), ToIdentifier(kon), ToIdentifier(ub),
                               ToIdentifier(nazwaWyrazenia)}
                       .join(u'_');
        }
        pole = pole.left(32);
        if (nazwy.contains(pole.toUpper()))
            continue;
        nazwy.insert(pole.toUpper());
        KvnField* f = ds.AddField(pole, KvnFieldType::Float);
        f->SetTag(new TOpisWyrazeniaRaportu{klucz, ident, nazwaWyrazenia, pocz, kon, ub, pole});
    }
    if (nazwy.isEmpty())
        ds.AddField(QStringLiteral("puste_pole"), KvnFieldType::Float);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    ds.Append();
    ds.Post();
}
