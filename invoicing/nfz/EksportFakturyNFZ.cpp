#include "invoicing/nfz/EksportFakturyNFZ.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "helpers/xml/KvnXMLNode.h"
#include "invoicing/dSprzedazZakupy.h"
#include "nfz/bindings/WersjeKomunikatowNFZ.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <QHash>
#include <QSaveFile>

namespace {

// Rounded first, so that a value that rounds to zero is written without a sign.
QString Liczba(const char* wzor, int miejsca, double wartosc) {
    double v = RoundValue(wartosc, miejsca);
    if (v == 0)
        v = 0;
    return FormatFloatDot(QString::fromLatin1(wzor), v);
}

double Rzeczywista(const TKvnSqlQuery& q, int kolumna) {
    return kolumna < 0 ? 0.0 : q.FieldData(kolumna).toDouble();
}

int Calk(const TKvnSqlQuery& q, int kolumna) {
    return kolumna < 0 ? 0 : q.FieldData(kolumna).toInt();
}

QString Tkst(const TKvnSqlQuery& q, int kolumna) {
    return kolumna < 0 ? QString() : q.FieldData(kolumna).toString().trimmed();
}

} // namespace

TEksportFakturyNFZ::TEksportFakturyNFZ(TdmSprzedazZakupy& AModul)
    : FModul(AModul), FQuery(TdmDataBase::GlobalRequired().NewQuery()) {
    if (!AModul.dmDokumentyKsiegowe() || !MaWiersz(AModul.dmDokumentyKsiegowe()->DokumentyKsiegowe()))
        throw EKvnError(QStringLiteral("Brak bieżącego dokumentu do zapisania dla NFZ"));
    const TKvnClientDataSet& h = *AModul.dmDokumentyKsiegowe()->DokumentyKsiegowe();
    TNaglowek& n = FNaglowek;
    n.Klucz = Liczba(h, "KLUCZ");
    n.Umowa = Liczba(h, "UMOWA_NFZ");
    n.Rok = Liczba(h, "ROK");
    n.Miesiac = Liczba(h, "MIESIAC");
    n.RokRozl = Liczba(h, "ROK_ROZL_NFZ");
    n.MiesiacRozl = Liczba(h, "MIESIAC_ROZL_NFZ");
    n.VatMiesiac = Liczba(h, "VATMIESIAC");
    n.VatRok = Liczba(h, "VATROK");
    n.Szablon = Liczba(h, "SZABLON_RACH_NFZ");
    n.Firma = Liczba(h, "FIRMA");
    n.Korygowany = Liczba(h, "VATORYGKLUCZ");
    n.TypRach = Tekst(h, "TYP_RACH_NFZ").trimmed();
    n.Oddzial = Tekst(h, "ODDZIAL_NFZ").trimmed();
    n.Aneks = Tekst(h, "ANEKS_UGODOWY").trimmed();
    n.Opis = Tekst(h, "OPIS");
    n.Kapitacja = Tekst(h, "KAPITACJA").trimmed();
    n.Przyczyna = Tekst(h, "NFZ_PRZYCZYNA_KOREKTY");
    n.Numer = TekstJesliJest(h, QStringLiteral("OpisDokumentu"));
    n.NumerUmowy = TekstJesliJest(h, QStringLiteral("OpisUmowyNFZ"));
    n.NumerUmowyPierwotnej = TekstJesliJest(h, QStringLiteral("OpisUmowyNFZPierwotnej"));
    n.DataWyst = Data(h, "DATA_WYST").date();
    n.DataSprz = Data(h, "DATA_SPRZ").date();
    n.Razem = h.FieldByName(QStringLiteral("RAZEM")).AsFloat();
}

TEksportFakturyNFZ::~TEksportFakturyNFZ() = default;

QString TEksportFakturyNFZ::Kwota(double AWartosc) {
    return Liczba("#0.00", 2, AWartosc);
}

QString TEksportFakturyNFZ::Ilosc(double AWartosc) {
    return Liczba("#0.0000", 4, AWartosc);
}

QString TEksportFakturyNFZ::Calkowita(double AWartosc) {
    return Liczba("#0", 0, AWartosc);
}

QString TEksportFakturyNFZ::DataXML(const QDate& AData) {
    return AData.isValid() ? AData.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TEksportFakturyNFZ::Miesiac(int AMiesiac) {
    return QStringLiteral("%1").arg(AMiesiac, 2, 10, QLatin1Char('0'));
}

QString TEksportFakturyNFZ::TekstStawki(int ARok, const QString& ASymbol) {
    const QString stawka = StawkaVat(ARok, ASymbol).trimmed();
    bool calkowita = false;
    stawka.toInt(&calkowita);
    return calkowita ? stawka : QStringLiteral("zw");
}

QString TEksportFakturyNFZ::Wykoncz(const XmlDocument& ADokument) {
    QString tekst = WersjeKomunikatowNFZ::WykonczTekstFaktury(ADokument.ToString());
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\n', QStringLiteral("\r\n"));
    return tekst;
}

void TEksportFakturyNFZ::Zapisz(const QString& ATekst, const QString& ANazwaPliku) {
    QByteArray bajty("\xEF\xBB\xBF");
    bajty += ATekst.toUtf8();
    QSaveFile plik(ANazwaPliku);
    if (!plik.open(QIODevice::WriteOnly) || plik.write(bajty) != bajty.size() || !plik.commit())
        throw EKvnError(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(ANazwaPliku, plik.errorString()));
}

int TEksportFakturyNFZ::RokOkresu() const {
    return FNaglowek.RokRozl > 0 && FNaglowek.MiesiacRozl > 0 ? FNaglowek.RokRozl : FNaglowek.Rok;
}

int TEksportFakturyNFZ::MiesiacOkresu() const {
    return FNaglowek.RokRozl > 0 && FNaglowek.MiesiacRozl > 0 ? FNaglowek.MiesiacRozl : FNaglowek.Miesiac;
}

QString TEksportFakturyNFZ::TypRachunku() const {
    if (!FNaglowek.TypRach.isEmpty())
        return FNaglowek.TypRach;
    const int rok = FNaglowek.RokRozl;
    return (rok == 2013 && FNaglowek.MiesiacRozl > 8) || rok >= 2014 ? QStringLiteral("11")
                                                                     : QStringLiteral("1");
}

void TEksportFakturyNFZ::CzytajKorygowany(bool AWymagany) {
    FKorygowany = TKorygowany();
    if (FNaglowek.Korygowany > 0 &&
        Czytaj(*FQuery,
               QStringLiteral(
                   "SELECT zaklad, definicja, rok, miesiac, typ, typ_dokum, nr_dokum, oryginal, "
                   "vatorygklucz, szablon_rach_nfz, data_wyst FROM DokumentyKsiegowe WHERE klucz = :k"),
               FNaglowek.Korygowany)) {
        FKorygowany.Jest = true;
        FKorygowany.Rok = FQuery->FieldByName(QStringLiteral("ROK")).AsInteger();
        FKorygowany.Miesiac = FQuery->FieldByName(QStringLiteral("MIESIAC")).AsInteger();
        FKorygowany.Szablon = FQuery->FieldByName(QStringLiteral("SZABLON_RACH_NFZ")).AsInteger();
        FKorygowany.DataWyst = FQuery->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date();
        FKorygowany.Numer = NumerDokumentuZRekordu(*FQuery, true);
    }
    if (AWymagany && !FKorygowany.Jest)
        throw EKvnError(
            QStringLiteral("Nie znaleziono dokumentu korygowanego przez korektę %1").arg(FNaglowek.Numer));
}

void TEksportFakturyNFZ::NaglowekKomunikatu(XmlNode ARoot, const QString& ATyp, const QString& AWersja) {
    int instalacja = 0;
    if (Czytaj(*FQuery, QStringLiteral("SELECT instalacja_nfz FROM Umowy_nfz WHERE klucz = :k"),
               FNaglowek.Umowa))
        instalacja = FQuery->Fields(0).AsInteger();
    QString oddzial, numer, dlugiNumer, kodSwiadczeniodawcy, mail;
    DaneInstalacjiNFZ(instalacja, oddzial, numer, dlugiNumer, kodSwiadczeniodawcy, mail);
    TdmKomunikacjaNFZ komunikacja;
    komunikacja.XMLDaneOgolneKomunikatu(ARoot, *FQuery, ATyp, QString(), AWersja, QString(), false, true,
                                        oddzial, kodSwiadczeniodawcy, dlugiNumer, false, QString(), false);
}

void TEksportFakturyNFZ::LiniePozycji(const std::function<void(const TLinia&)>& AKazda) {
    // The names are read apart, not carried through the sort of every line (an invoice of a
    // month's services has a hundred thousand lines): the products of the year at once, the few
    // services of capitation lines one by one.
    QHash<int, QString> produkty, swiadczenia;
    auto slownik = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *slownik, {QStringLiteral("SELECT KLUCZ, NAZWA_PROD FROM Produkty_kontraktu WHERE ROK = :r")},
        {RokOkresu()});
    for (slownik->First(); !slownik->Eof(); slownik->Next())
        produkty.insert(slownik->Fields(0).AsInteger(),
                        TranslatePolish(slownik->Fields(1).AsString().trimmed(), false));
    const auto nazwaSwiadczenia = [&slownik, &swiadczenia](const TLinia& l) {
        if (!l.Kapitacyjna() || l.Swiadczenie <= 0)
            return QString();
        auto it = swiadczenia.constFind(l.Swiadczenie);
        if (it == swiadczenia.constEnd())
            it = swiadczenia.insert(l.Swiadczenie,
                                    Czytaj(*slownik,
                                           QStringLiteral("SELECT NAZWA FROM Swiadczenia WHERE KLUCZ = :k"),
                                           l.Swiadczenie)
                                        ? TranslatePolish(slownik->Fields(0).AsString().trimmed(), false)
                                        : QString());
        return *it;
    };
    TKvnSqlQuery& q = *FQuery;
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral(
             "SELECT S.LP, S.PRODUKT_UMOWY, S.WYROZNIK_NFZ, S.KAPITACJA_NFZ, S.SWIADCZENIE, S.TYPVAT,"),
         QStringLiteral("  S.ILOSC, S.CENA, S.BRUTTO, S.NETTO, S.VAT, S.DOPLATA_PACJ, S.WAGA_NFZ,"),
         QStringLiteral("  K.KOD_PROD, COALESCE(W.SYMBOL, '') AS SYMBOL_SW"),
         QStringLiteral("FROM SpecyfikacjaFaktury S"),
         QStringLiteral("JOIN Produkty_kontraktu K ON K.KLUCZ = S.PRODUKT_UMOWY"),
         QStringLiteral("JOIN (SELECT DISTINCT PRODUKT FROM Produkty_umowy WHERE MIESIAC = :m) U"),
         QStringLiteral("  ON U.PRODUKT = S.PRODUKT_UMOWY"),
         QStringLiteral("LEFT JOIN Swiadczenia W ON W.KLUCZ = S.SWIADCZENIE"),
         QStringLiteral("WHERE S.DOKUMENT = :d AND K.ROK = :r"),
         QStringLiteral("ORDER BY K.KOD_PROD, COALESCE(W.SYMBOL, ''), S.LP")},
        {MiesiacOkresu(), FNaglowek.Klucz, RokOkresu()});
    const auto kol = [&q](const char* nazwa) { return q.FieldIndex(QString::fromLatin1(nazwa)); };
    const int cLp = kol("LP"), cProdukt = kol("PRODUKT_UMOWY"), cWyroznik = kol("WYROZNIK_NFZ"),
              cKapitacja = kol("KAPITACJA_NFZ"), cSwiadczenie = kol("SWIADCZENIE"), cTyp = kol("TYPVAT"),
              cIlosc = kol("ILOSC"), cCena = kol("CENA"), cBrutto = kol("BRUTTO"), cNetto = kol("NETTO"),
              cVat = kol("VAT"), cDoplata = kol("DOPLATA_PACJ"), cWaga = kol("WAGA_NFZ"),
              cKod = kol("KOD_PROD"), cSymbol = kol("SYMBOL_SW");
    TLinia l;
    for (q.First(); !q.Eof(); q.Next()) {
        l.Lp = Calk(q, cLp);
        l.ProduktUmowy = Calk(q, cProdukt);
        l.Swiadczenie = Calk(q, cSwiadczenie);
        l.Wyroznik = Tkst(q, cWyroznik);
        l.KapitacjaNFZ = Tkst(q, cKapitacja);
        l.TypVat = Tkst(q, cTyp);
        l.KodProduktu = Tkst(q, cKod);
        l.NazwaProduktu = produkty.value(l.ProduktUmowy);
        l.Symbol = Tkst(q, cSymbol);
        l.NazwaSwiadczenia = nazwaSwiadczenia(l);
        l.Ilosc = Rzeczywista(q, cIlosc);
        l.Cena = Rzeczywista(q, cCena);
        l.Brutto = Rzeczywista(q, cBrutto);
        l.Netto = Rzeczywista(q, cNetto);
        l.Vat = Rzeczywista(q, cVat);
        l.Doplata = Rzeczywista(q, cDoplata);
        l.Waga = Rzeczywista(q, cWaga);
        AKazda(l);
    }
}

void TEksportFakturyNFZ::RekordyKorekty(TListaNFZ<TSpecyfikacjaNFZ>& ALista, bool AFaktura) {
    // Each line counts once, under its own distinguisher: the contract's products of the month
    // only decide whether it belongs to the bill. The rows come in the order of their grouping.
    QStringList kolumny = {QStringLiteral("S.PRODUKT_UMOWY"), QStringLiteral("K.KOD_PROD"),
                           QStringLiteral("K.NAZWA_PROD"), QStringLiteral("S.WYROZNIK_NFZ"),
                           QStringLiteral("S.SWIADCZENIE")};
    if (AFaktura)
        kolumny << QStringLiteral("S.KAPITACJA_NFZ");
    kolumny << QStringLiteral("W.SYMBOL") << QStringLiteral("W.NAZWA")
            << QStringLiteral("IIF(S.LPORYGINALU > 0, 1, 0)");
    if (AFaktura)
        kolumny << QStringLiteral("S.TYPVAT");
    kolumny << QStringLiteral("S.CENA") << QStringLiteral("S.WAGA_NFZ");
    if (AFaktura)
        kolumny << QStringLiteral("S.JM") << QStringLiteral("S.SWW");
    QStringList numery;
    for (int i = 1; i <= kolumny.size(); ++i)
        numery << QString::number(i);
    const int cStrona = static_cast<int>(kolumny.indexOf(QStringLiteral("IIF(S.LPORYGINALU > 0, 1, 0)")));
    kolumny[cStrona] += QStringLiteral(" AS STRONA");
    TKvnSqlQuery& q = *FQuery;
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")) +
             QStringLiteral(
                 ", SUM(S.ILOSC) AS S_ILOSC, SUM(S.BRUTTO) AS S_BRUTTO, SUM(S.DOPLATA_PACJ) AS S_DOPLATA,"
                 " SUM(S.NETTO) AS S_NETTO, SUM(S.VAT) AS S_VAT"),
         QStringLiteral("FROM SpecyfikacjaFaktury S"),
         QStringLiteral("JOIN DokumentyKsiegowe D ON D.KLUCZ = S.DOKUMENT"),
         QStringLiteral("JOIN Produkty_kontraktu K ON K.KLUCZ = S.PRODUKT_UMOWY AND K.ROK = D.ROK_ROZL_NFZ"),
         QStringLiteral("LEFT JOIN Swiadczenia W ON W.KLUCZ = S.SWIADCZENIE"),
         QStringLiteral("WHERE S.DOKUMENT = :d AND EXISTS (SELECT 1 FROM Produkty_umowy U"),
         QStringLiteral("  WHERE U.PRODUKT = S.PRODUKT_UMOWY AND U.UMOWA = D.UMOWA_NFZ AND U.MIESIAC = "
                        "D.MIESIAC_ROZL_NFZ"),
         QStringLiteral(
             "  AND COALESCE(U.ANEKS, 0) = (SELECT COALESCE(MAX(U2.ANEKS), 0) FROM Produkty_umowy U2"),
         QStringLiteral("    WHERE U2.UMOWA = D.UMOWA_NFZ AND U2.MIESIAC = D.MIESIAC_ROZL_NFZ))"),
         QStringLiteral("GROUP BY ") + numery.join(QStringLiteral(", ")),
         QStringLiteral("ORDER BY ") + numery.join(QStringLiteral(", "))},
        {FNaglowek.Klucz});
    const auto kol = [&q](const char* nazwa) { return q.FieldIndex(QString::fromLatin1(nazwa)); };
    const int cProdukt = kol("PRODUKT_UMOWY"), cKod = kol("KOD_PROD"), cNazwa = kol("NAZWA_PROD"),
              cWyroznik = kol("WYROZNIK_NFZ"), cSwiadczenie = kol("SWIADCZENIE"),
              cKapitacja = kol("KAPITACJA_NFZ"), cSymbol = kol("SYMBOL"), cNazwaSw = kol("NAZWA"),
              cByl = kol("STRONA"), cTyp = kol("TYPVAT"), cCena = kol("CENA"), cWaga = kol("WAGA_NFZ"),
              cSww = kol("SWW"), cIlosc = kol("S_ILOSC"), cBrutto = kol("S_BRUTTO"),
              cDoplata = kol("S_DOPLATA"), cNetto = kol("S_NETTO"), cVat = kol("S_VAT");
    int licznikByl = 0, licznikAkt = 0;
    QString poprzedni;
    for (q.First(); !q.Eof(); q.Next()) {
        const int produkt = Calk(q, cProdukt), swiadczenie = Calk(q, cSwiadczenie);
        const QString wyroznik = Tkst(q, cWyroznik);
        const bool byl = Calk(q, cByl) == 1;
        const QString strona = QString::number(produkt) + u';' + wyroznik + (byl ? u'B' : u'A');
        if (strona != poprzedni)
            ++(byl ? licznikByl : licznikAkt);
        poprzedni = strona;
        bool nowy = false;
        TSpecyfikacjaNFZ& r = ALista.Pobierz(
            QString::number(produkt) + u';' + wyroznik + u';' + QString::number(swiadczenie), &nowy);
        if (nowy) {
            const QString kapitacja = Tkst(q, cKapitacja);
            r.Produkt = Tkst(q, cKod);
            r.ProduktNazwa = TranslatePolish(Tkst(q, cNazwa), false);
            r.Wyroznik = wyroznik;
            r.Swiadczenie = Tkst(q, cSymbol);
            r.SwiadczenieNazwa = TranslatePolish(Tkst(q, cNazwaSw), false);
            r.JM = kapitacja == u"T" || kapitacja == u"P" ? QStringLiteral("deklaracja")
                                                          : QStringLiteral("usługa");
            r.SWW = Tkst(q, cSww);
            r.AktLp = licznikByl;
            r.PierwLp = licznikAkt;
        }
        // Groups of one record and side (one position at two prices) add up; the last price stays.
        const double cena = Rzeczywista(q, cCena), waga = Rzeczywista(q, cWaga);
        const auto dodaj = [&](double& ilosc, double& wartosc, double& netto, double& vat, double& doplata) {
            ilosc = RoundValue(ilosc + Rzeczywista(q, cIlosc), 4);
            wartosc = RoundValue(wartosc + Rzeczywista(q, cBrutto), 2);
            netto = RoundValue(netto + Rzeczywista(q, cNetto), 2);
            vat = RoundValue(vat + Rzeczywista(q, cVat), 2);
            doplata = RoundValue(doplata + Rzeczywista(q, cDoplata), 2);
        };
        if (byl) {
            r.AktLp = licznikByl;
            dodaj(r.PierwIlosc, r.PierwWartosc, r.PierwNetto, r.PierwVat, r.PierwDoplata);
            r.PierwCena = cena;
            r.PierwTypVat = Tkst(q, cTyp);
            r.PierwWsp_koryg = waga;
            r.PierwStawkaKapitacyjna = RoundValue(cena * waga, 2);
        } else {
            r.PierwLp = licznikAkt;
            dodaj(r.AktIlosc, r.AktWartosc, r.AktNetto, r.AktVat, r.AktDoplata);
            r.AktCena = cena;
            r.AktTypVat = Tkst(q, cTyp);
            r.AktWsp_koryg = waga;
            r.AktStawkaKapitacyjna = RoundValue(cena * waga, 2);
        }
    }
}
