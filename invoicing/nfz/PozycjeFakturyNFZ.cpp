#include "invoicing/nfz/PozycjeFakturyNFZ.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/OdczytNFZ.h"
#include "nfz/bindings/rdz_xbind.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <QScopeGuard>

#include <memory>

using namespace OdczytNFZ;

namespace {

// ":s0, :s1, ..." for the list, its values appended to the parameters.
QString Parametry(const QList<int>& AWartosci, QVariantList& AParams) {
    QStringList nazwy;
    for (int i = 0; i < AWartosci.size(); ++i) {
        nazwy << QStringLiteral(":s%1").arg(i);
        AParams << AWartosci[i];
    }
    return nazwy.join(QStringLiteral(", "));
}

// A declaration-settlement message is outside input: bounded before libxml2 sees it.
constexpr qsizetype MaksDlugoscKomunikatu = 64 * 1024 * 1024;

} // namespace

TPozycjeFakturyNFZ::TPozycjeFakturyNFZ(TdmSprzedazZakupy& ASprzedazZakupy) : dm(ASprzedazZakupy) {}

QList<int> TPozycjeFakturyNFZ::ListaSzablonow(const QString& ALista) {
    QList<int> wynik;
    for (const QString& czesc : ALista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int s = czesc.trimmed().toInt(&ok);
        if (!ok || s <= 0)
            throw EKvnError(QStringLiteral("Niepoprawna lista szablonów rozliczenia: ") + ALista);
        if (!wynik.contains(s))
            wynik << s;
    }
    return wynik;
}

QString TPozycjeFakturyNFZ::OpisProduktu(const QString& AKod, int AWyroznik, const QString& ANazwa) {
    return AKod + QStringLiteral(" (w. ") + QString::number(AWyroznik) + QStringLiteral("): ") +
           TranslatePolish(ANazwa, false);
}

int TPozycjeFakturyNFZ::ZakladProduktu(int AZaklad, const QString& ASymbol) {
    if (AZaklad != 0)
        return AZaklad;
    if (ASymbol.trimmed().isEmpty())
        return 0;
    auto q = Otworz(QStringLiteral("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE SYMBOL = :s ORDER BY KLUCZ"),
                    {ASymbol.trimmed()});
    return q->Eof() ? 0 : Int(*q, "KLUCZ");
}

void TPozycjeFakturyNFZ::NowaPozycja(const TArgumentyPozycjiNFZ& A, const QString& AKapitacja, int AProdukt,
                                     int AWyroznik, const QString& AOpis, int AZaklad, int ASwiadczenie,
                                     bool ZSwiadczeniem) {
    TKvnClientDataSet& s = *dm.SpecyfikacjaFaktury();
    dm.NowaPozSpecyfikacji(0, true);
    const auto wlacz = qScopeGuard([&s] { s.SetAutoCalcFields(true); });
    PoleZbioru(s, "AUTOMAT").SetAsString(QStringLiteral("T"));
    PoleZbioru(s, "KAPITACJA_NFZ").SetAsString(AKapitacja);
    PoleZbioru(s, "SWW").SetAsString(A.Pkwiu);
    PoleZbioru(s, "TYPVAT").SetAsString(A.StawkaVat);
    PoleZbioru(s, "JM").SetAsString(A.JednMiary);
    PoleZbioru(s, "PRODUKT_UMOWY").SetAsInteger(AProdukt);
    PoleZbioru(s, "WYROZNIK_NFZ").SetAsInteger(AWyroznik);
    PoleZbioru(s, "OPIS").SetAsString(AOpis);
    if (AZaklad > 0)
        PoleZbioru(s, "ZAKLAD").SetAsInteger(AZaklad);
    if (ZSwiadczeniem)
        PoleZbioru(s, "SWIADCZENIE").SetAsInteger(ASwiadczenie);
}

// The weight first: the value is worked out from quantity, price and weight whichever comes last.
void TPozycjeFakturyNFZ::Wartosci(double AIlosc, double ACena, double AWaga, double ADoplata) {
    TKvnClientDataSet& s = *dm.SpecyfikacjaFaktury();
    PoleZbioru(s, "WAGA_NFZ").SetAsFloat(AWaga);
    PoleZbioru(s, "ILOSC").SetAsFloat(RoundValue(AIlosc, 4));
    PoleZbioru(s, "CENA").SetAsFloat(RoundValue(ACena, 4));
    PoleZbioru(s, "DOPLATA_PACJ").SetAsFloat(ADoplata);
}

void TPozycjeFakturyNFZ::PozycjeZRozliczeniaSwiadczen(const TArgumentyPozycjiNFZ& A,
                                                      const QList<int>& ASzablony) {
    if (ASzablony.isEmpty())
        return;
    QString punkty;
    if (A.Rok <= 2010)
        punkty = QStringLiteral("R.ILOSC_ROZL * S.PUNKTY");
    else if (A.Rok == 2012)
        punkty = QStringLiteral("R.ILOSC_ROZL * ABS(S.PUNKTY)");
    else
        punkty = QStringLiteral("R.PUNKTY_ROZL");
    const auto czytaj = [&](bool ANajwyzszyMiesiac) {
        QVariantList params{A.Umowa, A.Aneks};
        const QString miesiac =
            ANajwyzszyMiesiac
                ? QStringLiteral(
                      "(SELECT MAX(U2.MIESIAC) FROM PRODUKTY_UMOWY U2 WHERE U2.UMOWA = U.UMOWA AND "
                      "U2.ANEKS = U.ANEKS AND U2.WYROZNIK = S.WYROZNIK AND U2.PRODUKT = R.PRODUKT)")
                : QStringLiteral(":m");
        if (!ANajwyzszyMiesiac)
            params << A.Miesiac;
        const QString lista = Parametry(ASzablony, params);
        return Otworz(
            QStringLiteral("SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, U.CENA, "
                           "SUM(%1) AS PUNKTY, SUM(S.OPLATA_PACJENTA) AS OPLATA "
                           "FROM ROZLICZENIA_SWIADCZEN R "
                           "JOIN SWIADCZENIA_PACJENTA S ON S.KLUCZ = R.SWIADCZENIE_PACJENTA "
                           "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = R.PRODUKT "
                           "JOIN PRODUKTY_UMOWY U ON U.PRODUKT = R.PRODUKT AND U.UMOWA = :u AND "
                           "U.ANEKS = :a AND U.WYROZNIK = S.WYROZNIK AND U.MIESIAC = %2 "
                           "WHERE R.SZABLON_RACHUNKU IN (%3) "
                           "GROUP BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, U.CENA "
                           "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, U.CENA")
                .arg(punkty, miesiac, lista),
            params);
    };
    auto q = czytaj(false);
    if (q->IsEmpty() && A.Rok > 2012)
        q = czytaj(true);
    const auto linie = [&](TKvnSqlQuery& w) {
        for (; !w.Eof(); w.Next()) {
            const int wyroznik = Int(w, "WYROZNIK");
            NowaPozycja(A, QStringLiteral("N"), Int(w, "PRODUKT"), wyroznik,
                        OpisProduktu(Str(w, "KOD_PROD"), wyroznik, Str(w, "NAZWA_PROD")), Int(w, "ZAKLAD"), 0,
                        false);
            Wartosci(Num(w, "PUNKTY"), Num(w, "CENA"), 0, Num(w, "OPLATA"));
            dm.SpecyfikacjaFakturyZapisz();
        }
    };
    linie(*q);
    QVariantList params{A.Umowa, A.Aneks, A.Miesiac};
    const QString lista = Parametry(ASzablony, params);
    auto simp =
        Otworz(QStringLiteral("SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, K.ZAKLAD, U.CENA, "
                              "SUM(R.PUNKTY_ROZL) AS PUNKTY, 0 AS OPLATA "
                              "FROM ROZLICZENIA_SIMP R "
                              "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = R.PRODUKT "
                              "JOIN PRODUKTY_UMOWY U ON U.PRODUKT = R.PRODUKT AND U.UMOWA = :u AND "
                              "U.ANEKS = :a AND U.MIESIAC = :m AND U.WYROZNIK = R.WYROZNIK "
                              "JOIN KOMORKI_PRODUKTU K ON K.PRODUKT_UMOWY = U.KLUCZ "
                              "WHERE R.SZABLON_RACHUNKU IN (%1) "
                              "GROUP BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, K.ZAKLAD, U.CENA "
                              "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, K.ZAKLAD, U.CENA")
                   .arg(lista),
               params);
    linie(*simp);
}

void TPozycjeFakturyNFZ::PozycjeZRozliczeniaDeklaracji(const TArgumentyPozycjiNFZ& A,
                                                       const QList<int>& ASzablony) {
    Deklaracje(A, ASzablony, false);
}

void TPozycjeFakturyNFZ::PozycjeZRozliczeniaTransportu(const TArgumentyPozycjiNFZ& A,
                                                       const QList<int>& ASzablony) {
    Deklaracje(A, ASzablony, true);
}

void TPozycjeFakturyNFZ::Deklaracje(const TArgumentyPozycjiNFZ& A, const QList<int>& ASzablony,
                                    bool ATransport) {
    if (ASzablony.isEmpty())
        return;
    QVariantList params{A.Umowa, A.Aneks, A.Miesiac};
    const QString lista = Parametry(ASzablony, params);
    const QString sql =
        ATransport ? QStringLiteral(
                         "SELECT U.PRODUKT, R.SWIADCZENIE, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, U.CENA, "
                         "R.WSP_KORYGUJACY, SUM(R.ILOSC) AS LICZBA, '00' AS POPRAWNOSC "
                         "FROM ROZLICZENIA_TRANSPORTU_POZ R "
                         "JOIN SWIADCZENIA W ON W.KLUCZ = R.SWIADCZENIE "
                         "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = R.PRODUKT "
                         "JOIN PRODUKTY_UMOWY U ON U.PRODUKT = R.PRODUKT AND U.UMOWA = :u AND U.ANEKS = :a "
                         "AND U.MIESIAC = :m AND U.WYROZNIK = R.WYROZNIK "
                         "WHERE R.SZABLON_RACHUNKU IN (%1) "
                         "GROUP BY U.PRODUKT, R.SWIADCZENIE, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, U.CENA, "
                         "R.WSP_KORYGUJACY "
                         "ORDER BY U.PRODUKT, R.SWIADCZENIE, P.KOD_PROD, P.NAZWA_PROD, R.WYROZNIK, U.CENA, "
                         "R.WSP_KORYGUJACY")
                   : QStringLiteral(
                         "SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.SWIADCZENIE, R.WSP_KORYGUJACY, "
                         "R.WYROZNIK, U.CENA, R.POPRAWNOSC, COUNT(R.DEKLARACJA) AS LICZBA "
                         "FROM ROZLICZENIA_DEKLARACJI R "
                         "JOIN SWIADCZENIA W ON W.KLUCZ = R.SWIADCZENIE "
                         "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = R.PRODUKT "
                         "JOIN PRODUKTY_UMOWY U ON U.PRODUKT = R.PRODUKT AND U.UMOWA = :u AND U.ANEKS = :a "
                         "AND U.MIESIAC = :m AND U.WYROZNIK = R.WYROZNIK "
                         "WHERE R.SZABLON_RACHUNKU IN (%1) "
                         "GROUP BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.SWIADCZENIE, R.WSP_KORYGUJACY, "
                         "R.WYROZNIK, U.CENA, R.POPRAWNOSC "
                         "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, R.SWIADCZENIE, R.WSP_KORYGUJACY, "
                         "R.WYROZNIK, U.CENA, R.POPRAWNOSC");
    auto q = Otworz(sql.arg(lista), params);
    dm.TworzenieSpecyfikacjiNFZ = true;
    const auto wylacz = qScopeGuard([this] { dm.TworzenieSpecyfikacjiNFZ = false; });
    TKvnClientDataSet& s = *dm.SpecyfikacjaFaktury();
    bool jest = false;
    int produkt = 0, wyroznik = 0, swiadczenie = 0;
    for (; !q->Eof(); q->Next()) {
        const int p = Int(*q, "PRODUKT"), w = Int(*q, "WYROZNIK"), sw = Int(*q, "SWIADCZENIE");
        if (jest && p == produkt && w == wyroznik && sw == swiadczenie) {
            DoEdycji(s);
        } else {
            NowaPozycja(A, ATransport ? QStringLiteral("P") : QStringLiteral("T"), p, w,
                        OpisProduktu(Str(*q, "KOD_PROD"), w, Str(*q, "NAZWA_PROD")), 0, sw, true);
            PoleZbioru(s, "DOPLATA_PACJ").SetAsFloat(0);
            PoleZbioru(s, "ILOSC").SetAsFloat(0);
            PoleZbioru(s, "WAGA_NFZ").SetAsFloat(0);
            jest = true;
            produkt = p;
            wyroznik = w;
            swiadczenie = sw;
        }
        const double liczba = Num(*q, "LICZBA");
        const double ilosc = PoleZbioru(s, "ILOSC").AsFloat();
        const bool dobra = Str(*q, "POPRAWNOSC") == u"00";
        Wartosci(dobra ? ilosc + liczba : ilosc - liczba, Num(*q, "CENA"), Num(*q, "WSP_KORYGUJACY"), 0);
        dm.SpecyfikacjaFakturyZapisz();
    }
}

void TPozycjeFakturyNFZ::PozycjeRyczaltowe(const TArgumentyPozycjiNFZ& A) {
    const QVariantList params{A.Umowa, A.Aneks, A.Miesiac};
    auto q =
        Otworz(QStringLiteral("SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, U.WYROZNIK, P.ZAKLAD AS SYMBOL, "
                              "K.ZAKLAD, K.ILOSC, U.CENA "
                              "FROM PRODUKTY_UMOWY U "
                              "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = U.PRODUKT "
                              "JOIN KOMORKI_PRODUKTU K ON K.PRODUKT_UMOWY = U.KLUCZ "
                              "WHERE U.UMOWA = :u AND U.ANEKS = :a AND U.MIESIAC = :m AND P.RYCZALT = 'R' "
                              "AND U.CENA <> 0 "
                              "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, K.ZAKLAD, U.CENA, U.WYROZNIK"),
               params);
    if (q->IsEmpty())
        q = Otworz(
            QStringLiteral("SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, U.WYROZNIK, P.ZAKLAD AS SYMBOL, "
                           "0 AS ZAKLAD, U.ILOSC, U.CENA "
                           "FROM PRODUKTY_UMOWY U "
                           "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = U.PRODUKT "
                           "WHERE U.UMOWA = :u AND U.ANEKS = :a AND U.MIESIAC = :m AND P.RYCZALT = 'R' "
                           "AND U.CENA <> 0 "
                           "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, U.CENA, U.WYROZNIK"),
            params);
    for (; !q->Eof(); q->Next()) {
        const int wyroznik = Int(*q, "WYROZNIK");
        NowaPozycja(A, QStringLiteral("N"), Int(*q, "PRODUKT"), wyroznik,
                    OpisProduktu(Str(*q, "KOD_PROD"), wyroznik, Str(*q, "NAZWA_PROD")),
                    ZakladProduktu(Int(*q, "ZAKLAD"), Str(*q, "SYMBOL")), 0, false);
        Wartosci(Num(*q, "ILOSC"), Num(*q, "CENA"), 0, 0);
        dm.SpecyfikacjaFakturyZapisz();
    }
}

void TPozycjeFakturyNFZ::PozycjeUzupelniajace(const TArgumentyPozycjiNFZ& A,
                                              const std::vector<TLimitProduktu>& ALimity) {
    dm.TworzenieSpecyfikacjiNFZ = true;
    const auto wylacz = qScopeGuard([this] { dm.TworzenieSpecyfikacjiNFZ = false; });
    TKvnClientDataSet& s = *dm.SpecyfikacjaFaktury();
    for (const TLimitProduktu& l : ALimity) {
        NowaPozycja(A, QStringLiteral("N"), l.Produkt, l.Wyroznik, l.Opis,
                    ZakladProduktu(l.Zaklad, l.SymbolZakladu), 0, true);
        PoleZbioru(s, "DOPLATA_PACJ").SetAsFloat(0);
        if (l.IloscZFaktur < l.Ilosc)
            PoleZbioru(s, "ILOSC").SetAsFloat(RoundValue(l.Ilosc - l.IloscZFaktur, 4));
        PoleZbioru(s, "CENA").SetAsFloat(RoundValue(l.Cena, 4));
        if (PoleZbioru(s, "BRUTTO").AsFloat() + l.WartoscZFaktur > l.Wartosc)
            PoleZbioru(s, "BRUTTO").SetAsFloat(RoundValue(l.Wartosc - l.WartoscZFaktur, 2));
        if (PoleZbioru(s, "ILOSC").AsFloat() != 0)
            dm.SpecyfikacjaFakturyZapisz();
        else
            dm.SpecyfikacjaFakturyAnuluj();
    }
}

QString TPozycjeFakturyNFZ::TekstPoprawnosci(const QString& AKod) {
    static const std::pair<const char*, const char*> teksty[] = {
        {"01", "wystornowane"},
        {"02", "negatywna weryfikacja"},
        {"03", "zmniejszenie limitu umowy"},
        {"04", "konieczność rozliczenia świadczenia o wyższym priorytecie"},
        {"05", "skrócenie okresu obowiązywania punktu umowy lub umowy"},
        {"06", "zmiana liczby punktów"},
        {"07", "zmiana podstawy finansowania"},
        {"08", "zmiana planu rozliczeniowego"},
        {"11", "nowa wersja sprawozdania"},
        {"12", "negatywna weryfikacja"},
        {"13", "zmiana współczynnika finansowania"},
        {"14", "blokada współczynnika finansowania"},
        {"15", "aneks do umowy"},
    };
    for (const auto& [kod, tekst] : teksty)
        if (AKod == QLatin1String(kod))
            return QString::fromUtf8(tekst);
    return {};
}

QString TPozycjeFakturyNFZ::OpisPrzyczynKorekty(int ASzablon, QChar ARodzaj) {
    const QString tabela =
        ARodzaj == u'D' ? QStringLiteral("ROZLICZENIA_DEKLARACJI") : QStringLiteral("ROZLICZENIA_SWIADCZEN");
    auto q = Otworz(QStringLiteral("SELECT DISTINCT POPRAWNOSC FROM %1 WHERE SZABLON_RACHUNKU = :s "
                                   "ORDER BY POPRAWNOSC")
                        .arg(tabela),
                    {ASzablon});
    QStringList czesci;
    for (; !q->Eof(); q->Next())
        if (const QString t = TekstPoprawnosci(Str(*q, "POPRAWNOSC")); !t.isEmpty())
            czesci << t;
    return czesci.join(QStringLiteral("; "));
}

int TPozycjeFakturyNFZ::PozycjeZPlikuRozliczenia(const QString& ANumerUmowy, const TArgumentyPozycjiNFZ& A,
                                                 int ANumer, int ARokWagi) {
    // A number names one message of the type whatever period it lies under; without one, every
    // message of the period is read.
    auto komunikaty =
        ANumer != 0 ? Otworz(QStringLiteral(
                                 "SELECT NUMER, XML FROM KOMUNIKACJANFZ WHERE TYP = 'Z_RDP' AND NUMER = :n "
                                 "ORDER BY NUMER"),
                             {ANumer})
                    : Otworz(QStringLiteral(
                                 "SELECT NUMER, XML FROM KOMUNIKACJANFZ WHERE TYP = 'Z_RDP' AND ROK = :r AND "
                                 "MIESIAC = :m ORDER BY NUMER"),
                             {A.Rok, A.Miesiac});
    int linie = 0;
    for (; !komunikaty->Eof(); komunikaty->Next()) {
        const QString tekst = komunikaty->FieldByName(QStringLiteral("XML")).AsString();
        if (tekst.trimmed().isEmpty())
            continue;
        XmlDocument dokument = WczytajKomunikat(tekst);
        const rdz::TXMLKomunikatRozlDeklaracji root =
            rdz::GetKomunikatRozlDeklaracji(dokument, dokument.Root().NamespaceUri());
        const std::vector<XmlNode> dzieci = root.Node().ChildElements();
        if (dzieci.size() < 2)
            continue;
        const XmlNode& szablon = dzieci[1];
        if (szablon.Attribute(QStringLiteral("umowa")) != ANumerUmowy)
            continue;
        for (const XmlNode& pozycja : szablon.ChildElements()) {
            const QString kod = pozycja.Attribute(QStringLiteral("prod-kontr"));
            const QString jednostkowe = pozycja.Attribute(QStringLiteral("prod-jedn"));
            for (const XmlNode& statystyka : pozycja.ChildElements())
                for (const XmlNode& kategoria : statystyka.ChildElements()) {
                    auto u = Otworz(
                        QStringLiteral("SELECT U.PRODUKT, K.KOD_PROD, K.NAZWA_PROD, U.ID_PAKIETU, U.CENA, "
                                       "MIN(U.WYROZNIK) AS WYROZNIK "
                                       "FROM PRODUKTY_UMOWY U JOIN PRODUKTY_KONTRAKTU K ON U.PRODUKT = "
                                       "K.KLUCZ WHERE K.KOD_PROD = :k AND U.UMOWA = :u AND U.ANEKS = :a "
                                       "AND U.MIESIAC = :m "
                                       "GROUP BY U.PRODUKT, K.KOD_PROD, K.NAZWA_PROD, U.ID_PAKIETU, U.CENA "
                                       "ORDER BY U.PRODUKT, K.KOD_PROD, K.NAZWA_PROD, U.ID_PAKIETU, U.CENA"),
                        {kod, A.Umowa, A.Aneks, A.Miesiac});
                    if (u->Eof())
                        continue;
                    const int wyroznik = Int(*u, "WYROZNIK");
                    auto sw =
                        Otworz(QStringLiteral("SELECT FIRST 1 S.KLUCZ, P.PUNKTY FROM SWIADCZENIA S "
                                              "JOIN PUNKTY_SWIADCZEN P ON P.SWIADCZENIE = S.KLUCZ "
                                              "WHERE P.ID_PAKIETU = :p AND S.SYMBOL = :s AND P.ROK = :r "
                                              "ORDER BY S.KLUCZ, P.PUNKTY"),
                               {Int(*u, "ID_PAKIETU"), jednostkowe, ARokWagi});
                    NowaPozycja(A, QStringLiteral("T"), Int(*u, "PRODUKT"), wyroznik,
                                OpisProduktu(kod, wyroznik, Str(*u, "NAZWA_PROD")), 0,
                                sw->Eof() ? 0 : Int(*sw, "KLUCZ"), true);
                    const double ilosc = kategoria.Attribute(QStringLiteral("lb-dekl")).toDouble();
                    Wartosci(ilosc, Num(*u, "CENA"), sw->Eof() ? 0 : Num(*sw, "PUNKTY"), 0);
                    dm.SpecyfikacjaFakturyZapisz();
                    ++linie;
                }
        }
    }
    return linie;
}

XmlDocument TPozycjeFakturyNFZ::WczytajKomunikat(const QString& ATekst) {
    if (ATekst.size() > MaksDlugoscKomunikatu)
        throw EKvnError(
            QStringLiteral("Niepoprawny dokument XML: komunikat przekracza dopuszczalny rozmiar"));
    return XmlDocument::ParseText(ATekst);
}

std::unique_ptr<TKvnSqlQuery> OdczytNFZ::Otworz(const QString& ASql, const QVariantList& AParams) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = QStringList{ASql};
    q->Params = AParams;
    q->Open();
    return q;
}
