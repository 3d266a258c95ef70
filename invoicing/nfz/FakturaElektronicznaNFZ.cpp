#include "invoicing/nfz/FakturaElektronicznaNFZ.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "invoicing/nfz/SumyVATNFZ.h"
#include "nfz/bindings/WersjeKomunikatowNFZ.h"
#include "nfz/bindings/fakt_rach_1_0_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"

#include <optional>

#include <cmath>

using namespace fakt_rach_1_0;

namespace {

const QDate kWersja21(2014, 10, 1);

// The firm's row the parties are written from (empty when there is none).
struct TStrona {
    QString Nazwa, Nazwa1, Nazwa2, Nazwa3, Nip, Regon, Kod, Miejscowosc, Adres, Telefon, Fax;
    int Centrala = 0;
};

TStrona CzytajStrone(TKvnSqlQuery& q, int AKlucz) {
    TStrona s;
    if (AKlucz == 0 ||
        !Czytaj(q,
                QStringLiteral(
                    "SELECT NAZWA, NAZWA1, NAZWA2, NAZWA3, NIP, REGON, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
                    "ADRULICA, ADRDOM, ADRLOKAL, ADRTELEFON, KORFAX, CENTRALA FROM Firmy WHERE KLUCZ = :k"),
                AKlucz))
        return s;
    const auto t = [&q](const char* kolumna) { return Tekst(q, kolumna); };
    s.Nazwa = t("NAZWA").trimmed();
    s.Nazwa1 = t("NAZWA1").trimmed();
    s.Nazwa2 = t("NAZWA2").trimmed();
    s.Nazwa3 = t("NAZWA3").trimmed();
    s.Nip = BezKresekISpacji(t("NIP"));
    s.Regon = t("REGON").trimmed();
    s.Kod = t("ADRKODPOCZTOWY").trimmed();
    s.Miejscowosc = t("ADRMIEJSCOWOSC").trimmed();
    AddText(s.Adres, QString(), t("ADRULICA").trimmed());
    AddText(s.Adres, QStringLiteral(" "), t("ADRDOM").trimmed());
    AddText(s.Adres, QStringLiteral(" / "), t("ADRLOKAL").trimmed());
    s.Telefon = t("ADRTELEFON").trimmed();
    s.Fax = t("KORFAX").trimmed();
    s.Centrala = q.FieldByName(QStringLiteral("CENTRALA")).AsInteger();
    return s;
}

// A party's identifiers and address; the telephone and fax only where the party has them.
template <class Party> void PiszStrone(Party p, const QString& ANazwa, const TStrona& s, bool ATelefon) {
    p.Set_Nazwa(ANazwa);
    p.Set_Nip(s.Nip);
    if (!s.Regon.isEmpty())
        p.Set_Regon(s.Regon);
    TXMLAdrestelefon a = p.Get_Adrestelefon();
    a.Set_Kodpocztowy(s.Kod);
    a.Set_Miejscowosc(s.Miejscowosc);
    a.Set_Adres(s.Adres);
    if (ATelefon && !s.Telefon.isEmpty())
        a.Set_Telefon(s.Telefon);
    if (ATelefon && !s.Fax.isEmpty())
        a.Set_Fax(s.Fax);
}

QString NazwaZLinii(const TStrona& s) {
    return s.Nazwa1 + u' ' + s.Nazwa2 + u' ' + s.Nazwa3;
}

bool Kapitacyjny(const QString& AKapitacja) {
    return AKapitacja != u"N" && AKapitacja != u"R";
}

// Sums kept to whole grosze after each addition.
void Dodaj(double& ASuma, double AWartosc) {
    ASuma = RoundValue(ASuma + AWartosc, 2);
}

// The VAT child of a quantity position's values, and of a capitation service's.
template <class V> void VatIlosci(V v, double cena, const QString& stawkaVat, double netto, double vat) {
    v.Set_Cenastawkanetto(TEksportFakturyNFZ::Kwota(cena));
    v.Set_Stawkavat(stawkaVat);
    v.Set_Wartnetto(TEksportFakturyNFZ::Kwota(netto));
    v.Set_Wartvat(TEksportFakturyNFZ::Kwota(vat));
}

template <class V> void VatUslugi(V v, double stawka, const QString& stawkaVat, double netto, double vat) {
    v.Set_Stawkakapitacyjnanetto(TEksportFakturyNFZ::Kwota(stawka));
    v.Set_Stawkavat(stawkaVat);
    v.Set_Wartnetto(TEksportFakturyNFZ::Kwota(netto));
    v.Set_Wartvat(TEksportFakturyNFZ::Kwota(vat));
}

template <class W> void Wartosci(W w, double netto, double vat, double brutto) {
    w.Set_Wartnetto(TEksportFakturyNFZ::Kwota(netto));
    w.Set_Wartvat(TEksportFakturyNFZ::Kwota(vat));
    w.Set_Wartbrutto(TEksportFakturyNFZ::Kwota(brutto));
}

} // namespace

TFakturaElektronicznaNFZ::TFakturaElektronicznaNFZ(TdmSprzedazZakupy& AModul)
    : TEksportFakturyNFZ(AModul), FDzien(KvnClock::Instance().Now().date()) {}

QString TFakturaElektronicznaNFZ::Buduj(XmlDocument& ADokument, bool AKorekta) {
    TdmKomunikacjaNFZ::AktywacjaXML(ADokument);
    TXMLKomunikatFaktura root(
        GetDocBinding(ADokument, TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description()));
    XmlNode rootNode = root.Node();
    rootNode.DeclareNamespace(QString(),
                              WersjeKomunikatowNFZ::NamespaceFaktury(TdmKomunikacjaNFZ::DomenaNFZ(), FDzien));
    NaglowekKomunikatu(root.Node(), QStringLiteral("FAKT"), WersjeKomunikatowNFZ::WersjaFaktury(FDzien));
    TXMLNaglowekdok naglowek = root.Get_Naglowekdok();
    NaglowekFaktury(naglowek, AKorekta);
    if (AKorekta) {
        PozycjeKorekty(root);
        PodsumowanieKorektyFaktury(root, true);
    } else {
        PozycjeOryginalu(root);
        PodsumowanieFaktury(root, false);
    }
    return Wykoncz(ADokument);
}

void TFakturaElektronicznaNFZ::NaglowekFaktury(TXMLNaglowekdok& NodePozycji, bool FKorekta) {
    const TNaglowek& n = FNaglowek;
    TXMLNaglowekdok& h = NodePozycji;
    h.Set_Numerdok(n.Numer);
    h.Set_Interpretacjadok(QStringLiteral("DE"));
    h.Set_Typdok(FKorekta ? QStringLiteral("K") : QStringLiteral("P"));
    h.Set_Duplikat(QStringLiteral("N"));
    h.Set_Typdokum(TypRachunku());
    if (FKorekta)
        CzytajKorygowany(false);
    const bool korekta = FKorekta && n.Korygowany >= 1;
    if (korekta) {
        h.Set_Numerdokkoryg(FKorygowany.Numer);
        if (FDzien >= kWersja21)
            h.SetAttribute(QStringLiteral("data-wyst-dok-kor"), DataXML(FKorygowany.DataWyst));
        h.SetAttribute(QStringLiteral("przyczyna-korekty"), n.Przyczyna);
    }
    h.Set_Umowaoddzial(n.Oddzial);
    h.Set_Nrumowy(n.NumerUmowy);
    if (!n.NumerUmowyPierwotnej.isEmpty())
        h.SetAttribute(QStringLiteral("nr-pierw-umowy"), n.NumerUmowyPierwotnej);
    if (!n.Aneks.isEmpty())
        h.Set_Nraneksuugodowego(n.Aneks);
    h.Set_Rokrozlicz(QString::number(RokOkresu()));
    h.Set_Miesiacrozlicz(Miesiac(MiesiacOkresu()));
    if (!n.Opis.trimmed().isEmpty())
        h.Set_Opis(n.Opis);
    h.Set_Datawystawienia(DataXML(n.DataWyst));

    const TKvnProgram* program = TKvnProgram::Current();
    const int wlasna =
        program ? program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0) : 0;
    const TStrona sprzedawca = CzytajStrone(*FQuery, wlasna);
    // The issuing place NFZ has always been given the firm's name.
    h.Set_Miejscewystawienia(sprzedawca.Nazwa);
    h.SetAttribute(QStringLiteral("data-dost-wyk"), DataXML(n.DataSprz));
    h.Set_Kwota(Kwota(n.Razem));
    PiszStrone(h.Get_Sprzedawca(), NazwaZLinii(sprzedawca), sprzedawca, false);

    const TStrona odbiorca = CzytajStrone(*FQuery, n.Firma);
    const TStrona centrala = CzytajStrone(*FQuery, odbiorca.Centrala);
    PiszStrone(h.Get_Nabywca(), QStringLiteral("Narodowy Fundusz Zdrowia z siedzibą w Warszawie"), centrala,
               true);
    PiszStrone(h.Get_Odbiorca(), NazwaZLinii(odbiorca), odbiorca, true);
    h.Get_Terminplatnosci().Get_Terminwgumowy();
    h.Get_Formaplatnosci().Get_Przelew().Get_Kontowgumowy();
    h.Get_Podstzwolvat().Set_Podstzwolvat(
        QStringLiteral("Usługi zwolnione na podstawie art. 43 ust. 1 pkt 18 - 20 ustawy o VAT - PKWiU 86"));

    const bool regula =
        n.Kapitacja == u"N" || n.Kapitacja == u"P" || (n.Kapitacja == u"T" && n.RokRozl >= 2014);
    const bool szablon = n.Szablon > 0 && regula;
    const bool szablonKor = korekta && FKorygowany.Szablon > 0 && n.RokRozl > 2012 && regula;
    if (szablon || szablonKor) {
        TXMLNapodstszablonu s = h.Get_Napodstszablonu();
        if (szablon)
            s.Set_Idszablonu(QString::number(n.Szablon));
        if (szablonKor)
            s.Set_Idszablonukor(QString::number(FKorygowany.Szablon));
    }
}

void TFakturaElektronicznaNFZ::PozycjeOryginalu(TXMLKomunikatFaktura& ARoot) {
    TXMLPozycje pozycje = ARoot.Get_Pozycje();
    std::optional<TXMLDanepozycji> pozycja;
    bool pierwsza = true, jestOstatnia = false;
    int produkt = 0, ostatnia = 0;
    QString wyroznik;
    double ilosc = 0, brutto = 0, doplata = 0, netto = 0, vat = 0;
    const int rok = FNaglowek.Rok;
    LiniePozycji([&](const TLinia& l) {
        if (pierwsza || l.ProduktUmowy != produkt || l.Wyroznik != wyroznik) {
            pierwsza = false;
            produkt = l.ProduktUmowy;
            wyroznik = l.Wyroznik;
            pozycja.emplace(pozycje.Add());
            pozycja->Set_Nrpozycji(static_cast<quint32>(l.Lp));
            pozycja->Set_Zakresswiadcz(l.KodProduktu);
            pozycja->Set_Wyroznik(l.Wyroznik);
            pozycja->Set_Nazwatowaru(l.NazwaProduktu);
            pozycja->Set_Jednostkamiary(l.Kapitacyjna() ? QStringLiteral("deklaracja")
                                                        : QStringLiteral("PUNKT"));
            ilosc = brutto = doplata = netto = vat = 0;
            jestOstatnia = false;
        }
        ilosc = RoundValue(ilosc + l.Ilosc, 4);
        Dodaj(brutto, l.Brutto);
        Dodaj(doplata, l.Doplata);
        Dodaj(netto, l.Netto);
        Dodaj(vat, l.Vat);
        if (!l.Kapitacyjna()) {
            TXMLRozlicziloscwartakt akt = pozycja->Get_Rozlicziloscpozumowy().Get_Rozlicziloscwartakt();
            akt.Set_Cenastawkabrutto(Kwota(l.Cena));
            akt.Set_Lbjednrozlicz(Ilosc(ilosc));
            akt.Set_Oplataplat(Kwota(brutto));
            akt.Set_Doplatapacj(Kwota(doplata));
            VatIlosci(akt.Get_Rozlicziloscwartaktvat(), l.Cena, TekstStawki(rok, l.TypVat), netto, vat);
        } else if (!jestOstatnia || l.Swiadczenie != ostatnia) {
            TXMLSwiadczenieFaktura s = pozycja->Get_Rozlicziloscpozkapumowy().Add();
            s.Set_Kodswiadcz(l.Symbol);
            s.Set_Nazwaswiadcz(l.NazwaSwiadczenia);
            const double stawka = RoundValue(l.Waga * l.Cena, 2);
            TXMLSwiadczwartakt akt = s.Get_Swiadczwartakt();
            akt.Set_Wspkoryg(Ilosc(l.Waga));
            akt.Set_Cenastawkabazbrutto(Kwota(l.Cena));
            akt.Set_Stawkakapitacyjnabrutto(Kwota(stawka));
            akt.Set_Lbosob(Calkowita(l.Ilosc));
            akt.Set_Oplataplat(Kwota(l.Brutto));
            VatUslugi(akt.Get_Swiadczwartaktvat(), stawka, TekstStawki(rok, l.TypVat), l.Netto, l.Vat);
            ostatnia = l.Swiadczenie;
            jestOstatnia = true;
        }
    });
}

void TFakturaElektronicznaNFZ::PozycjeKorekty(TXMLKomunikatFaktura& ARoot) {
    TListaNFZ<TSpecyfikacjaNFZ> lista;
    RekordyKorekty(lista, true);
    TXMLPozycje pozycje = ARoot.Get_Pozycje();
    std::optional<TXMLDanepozycji> pozycja;
    std::optional<TXMLSwiadczenieFaktura> swiadczenie;
    QString ostatniaPozycja, ostatnieSwiadczenie;
    bool jestPozycja = false, jestSwiadczenie = false;
    const bool kapitacja = Kapitacyjny(FNaglowek.Kapitacja);
    const int rok = FNaglowek.Rok;
    for (const auto& wsk : lista) {
        const TSpecyfikacjaNFZ& r = *wsk;
        if (Kwota(r.AktWartosc) == Kwota(r.PierwWartosc))
            continue;
        const QString klucz = r.Produkt + u';' + r.Wyroznik;
        if (!jestPozycja || klucz != ostatniaPozycja) {
            pozycja.emplace(pozycje.Add());
            pozycja->Set_Nrpozycji(static_cast<quint32>(r.AktLp));
            pozycja->Set_Nrpozycjikoryg(static_cast<quint32>(r.PierwLp));
            pozycja->Set_Zakresswiadcz(r.Produkt);
            pozycja->Set_Wyroznik(r.Wyroznik);
            pozycja->Set_Nazwatowaru(r.ProduktNazwa);
            pozycja->Set_Jednostkamiary(r.JM);
            ostatniaPozycja = klucz;
            jestPozycja = true;
            jestSwiadczenie = false;
        }
        const QString stawkaVat = TekstStawki(rok, r.AktTypVat);
        if (!kapitacja) {
            TXMLRozlicziloscpozumowy p = pozycja->Get_Rozlicziloscpozumowy();
            const auto ilosci = [](auto w, double cena, double ilosc, double wartosc, double doplata) {
                w.Set_Cenastawkabrutto(Kwota(cena));
                w.Set_Lbjednrozlicz(Ilosc(ilosc));
                w.Set_Oplataplat(Kwota(wartosc));
                w.Set_Doplatapacj(Kwota(doplata));
            };
            const auto vat = [](auto v, double cena, double netto, double wartVat) {
                v.Set_Cenastawkanetto(Kwota(cena));
                v.Set_Wartnetto(Kwota(netto));
                v.Set_Wartvat(Kwota(wartVat));
            };
            TXMLRozlicziloscwartakt akt = p.Get_Rozlicziloscwartakt();
            ilosci(akt, r.AktCena, r.AktIlosc, r.AktWartosc, r.AktDoplata);
            VatIlosci(akt.Get_Rozlicziloscwartaktvat(), r.AktCena, stawkaVat, r.AktNetto, r.AktVat);
            TXMLRozlicziloscwartpierw pierw = p.Get_Rozlicziloscwartpierw();
            ilosci(pierw, r.PierwCena, r.PierwIlosc, r.PierwWartosc, r.PierwDoplata);
            VatIlosci(pierw.Get_Rozlicziloscwartpierwvat(), r.PierwCena, stawkaVat, r.PierwNetto, r.PierwVat);
            TXMLRozlicziloscwartkor kor = p.Get_Rozlicziloscwartkor();
            ilosci(kor, r.PierwCena, r.PierwIlosc - r.AktIlosc, r.PierwWartosc - r.AktWartosc,
                   r.PierwDoplata - r.AktDoplata);
            vat(kor.Get_Rozlicziloscwartkorvat(), r.AktCena, r.PierwNetto - r.AktNetto,
                r.PierwVat - r.AktVat);
        } else {
            if (!jestSwiadczenie || r.Swiadczenie != ostatnieSwiadczenie) {
                swiadczenie.emplace(pozycja->Get_Rozlicziloscpozkapumowy().Add());
                swiadczenie->Set_Kodswiadcz(r.Swiadczenie);
                swiadczenie->Set_Nazwaswiadcz(r.SwiadczenieNazwa);
                ostatnieSwiadczenie = r.Swiadczenie;
                jestSwiadczenie = true;
            }
            TXMLSwiadczwartakt akt = swiadczenie->Get_Swiadczwartakt();
            akt.Set_Wspkoryg(Ilosc(r.AktWsp_koryg));
            akt.Set_Cenastawkabazbrutto(Kwota(r.AktCena));
            akt.Set_Stawkakapitacyjnabrutto(Kwota(r.AktStawkaKapitacyjna));
            akt.Set_Lbosob(Calkowita(r.AktIlosc));
            akt.Set_Oplataplat(Kwota(r.AktWartosc));
            VatUslugi(akt.Get_Swiadczwartaktvat(), r.AktStawkaKapitacyjna, stawkaVat, r.AktNetto, r.AktVat);
            TXMLSwiadczwartpierw pierw = swiadczenie->Get_Swiadczwartpierw();
            pierw.Set_Wspkoryg(Ilosc(r.PierwWsp_koryg));
            pierw.Set_Cenastawkabaz(Kwota(r.PierwCena));
            pierw.Set_Stawkakapitacyjna(Kwota(r.PierwStawkaKapitacyjna));
            pierw.Set_Lbosob(Calkowita(r.PierwIlosc));
            pierw.Set_Oplataplat(Kwota(r.PierwWartosc));
            VatUslugi(pierw.Get_Swiadczwartpierwvat(), r.PierwStawkaKapitacyjna, stawkaVat, r.PierwNetto,
                      r.PierwVat);
            TXMLSwiadczwartkor kor = swiadczenie->Get_Swiadczwartkor();
            kor.Set_Stawkakapitacyjna(Kwota(r.AktStawkaKapitacyjna));
            kor.Set_Lbosob(Calkowita(r.PierwIlosc - r.AktIlosc));
            kor.Set_Oplataplat(Kwota(r.PierwWartosc - r.AktWartosc));
            TXMLSwiadczwartkorvat korVat = kor.Get_Swiadczwartkorvat();
            korVat.Set_Stawkakapitacyjnanetto(Kwota(r.AktStawkaKapitacyjna));
            korVat.Set_Wartnetto(Kwota(r.PierwNetto - r.AktNetto));
            korVat.Set_Wartvat(Kwota(r.PierwVat - r.AktVat));
        }
    }
}

void TFakturaElektronicznaNFZ::PodsumowanieFaktury(TXMLKomunikatFaktura& NodePozycji, bool FKorekta) {
    TKvnSqlQuery& q = *FQuery;
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral(
             "SELECT TYPVAT, IIF(LPORYGINALU > 0, 1, 0) AS STRONA, SUM(NETTO) AS NETTO, SUM(VAT) AS VAT,"),
         QStringLiteral("  SUM(BRUTTO) AS BRUTTO FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d"),
         QStringLiteral("GROUP BY 1, 2 ORDER BY 1, 2")},
        {FNaglowek.Klucz});
    TListaNFZ<TSumyVATNFZ> stawki;
    double akt[3] = {0, 0, 0}, pierw[3] = {0, 0, 0};
    for (q.First(); !q.Eof(); q.Next()) {
        const QString symbol = Tekst(q, "TYPVAT").trimmed();
        bool nowa = false;
        TSumyVATNFZ& s = stawki.Pobierz(symbol, &nowa);
        if (nowa)
            s.Procent = TekstStawki(FNaglowek.Rok, symbol);
        const double netto = q.FieldByName(QStringLiteral("NETTO")).AsFloat();
        const double vat = q.FieldByName(QStringLiteral("VAT")).AsFloat();
        const double brutto = q.FieldByName(QStringLiteral("BRUTTO")).AsFloat();
        const bool byl = q.FieldByName(QStringLiteral("STRONA")).AsInteger() == 1;
        double* sumy = byl ? pierw : akt;
        Dodaj(byl ? s.PierwNetto : s.AktNetto, netto);
        Dodaj(byl ? s.PierwVat : s.AktVat, vat);
        Dodaj(byl ? s.PierwBrutto : s.AktBrutto, brutto);
        Dodaj(sumy[0], netto);
        Dodaj(sumy[1], vat);
        Dodaj(sumy[2], brutto);
    }
    TXMLPodsumvat podsumowanie = NodePozycji.Get_Podsumvat();
    for (const auto& wsk : stawki) {
        const TSumyVATNFZ& s = *wsk;
        if (Kwota(s.AktBrutto) == Kwota(s.PierwBrutto))
            continue;
        TXMLPodsumstawkivat p = podsumowanie.Add();
        p.Set_Stawkavat(s.Procent);
        Wartosci(p.Get_Podsumstawkivatwartakt(), s.AktNetto, s.AktVat, s.AktBrutto);
        if (FKorekta) {
            Wartosci(p.Get_Podsumstawkivatwartpierw(), s.PierwNetto, s.PierwVat, s.PierwBrutto);
            Wartosci(p.Get_Podsumstawkivatwartkor(), s.AktNetto - s.PierwNetto, s.AktVat - s.PierwVat,
                     s.AktBrutto - s.PierwBrutto);
        }
    }
    PodsumowanieDokumentu(NodePozycji, FKorekta, akt, pierw);
}

void TFakturaElektronicznaNFZ::PodsumowanieKorektyFaktury(TXMLKomunikatFaktura& NodePozycji, bool FKorekta) {
    TKvnSqlQuery& q = *FQuery;
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT PRODUKT_UMOWY, WYROZNIK_NFZ, SWIADCZENIE, TYPVAT, IIF(LPORYGINALU > 0, 1, 0) "
                        "AS STRONA,"),
         QStringLiteral("  SUM(NETTO) AS NETTO, SUM(VAT) AS VAT, SUM(BRUTTO) AS BRUTTO"),
         QStringLiteral("FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d"),
         QStringLiteral("GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5")},
        {FNaglowek.Klucz});
    TListaNFZ<TSpecyfikacjaNFZ> pozycje;
    for (q.First(); !q.Eof(); q.Next()) {
        TSpecyfikacjaNFZ& r =
            pozycje.Pobierz(Tekst(q, "PRODUKT_UMOWY") + u';' + Tekst(q, "WYROZNIK_NFZ").trimmed() + u';' +
                            Tekst(q, "SWIADCZENIE"));
        const QString symbol = Tekst(q, "TYPVAT").trimmed();
        const double netto = q.FieldByName(QStringLiteral("NETTO")).AsFloat();
        const double vat = q.FieldByName(QStringLiteral("VAT")).AsFloat();
        const double brutto = q.FieldByName(QStringLiteral("BRUTTO")).AsFloat();
        if (q.FieldByName(QStringLiteral("STRONA")).AsInteger() == 1) {
            Dodaj(r.PierwWartosc, brutto);
            Dodaj(r.PierwNetto, netto);
            Dodaj(r.PierwVat, vat);
            r.PierwTypVat = symbol;
        } else {
            Dodaj(r.AktWartosc, brutto);
            Dodaj(r.AktNetto, netto);
            Dodaj(r.AktVat, vat);
        }
        // A position the correction removed counts under the rate of its corrected lines.
        r.AktTypVat = symbol;
    }
    // One record per rate, however the positions' symbols alternate.
    TListaNFZ<TSumyVATNFZ> stawki;
    double akt[3] = {0, 0, 0}, pierw[3] = {0, 0, 0};
    for (const auto& wsk : pozycje) {
        const TSpecyfikacjaNFZ& r = *wsk;
        if (Kwota(r.AktWartosc) == Kwota(r.PierwWartosc))
            continue;
        bool nowa = false;
        TSumyVATNFZ& s = stawki.Pobierz(r.AktTypVat, &nowa);
        if (nowa)
            s.Procent = TekstStawki(FNaglowek.Rok, r.AktTypVat);
        Dodaj(s.AktNetto, r.AktNetto);
        Dodaj(s.AktVat, r.AktVat);
        Dodaj(s.AktBrutto, r.AktWartosc);
        Dodaj(s.PierwNetto, r.PierwNetto);
        Dodaj(s.PierwVat, r.PierwVat);
        Dodaj(s.PierwBrutto, r.PierwWartosc);
        Dodaj(akt[0], r.AktNetto);
        Dodaj(akt[1], r.AktVat);
        Dodaj(akt[2], r.AktWartosc);
        Dodaj(pierw[0], r.PierwNetto);
        Dodaj(pierw[1], r.PierwVat);
        Dodaj(pierw[2], r.PierwWartosc);
    }
    TXMLPodsumvat podsumowanie = NodePozycji.Get_Podsumvat();
    for (const auto& wsk : stawki) {
        const TSumyVATNFZ& s = *wsk;
        if (Kwota(s.AktBrutto) == Kwota(s.PierwBrutto))
            continue;
        TXMLPodsumstawkivat p = podsumowanie.Add();
        p.Set_Stawkavat(s.Procent);
        Wartosci(p.Get_Podsumstawkivatwartakt(), s.AktNetto, s.AktVat, s.AktBrutto);
        Wartosci(p.Get_Podsumstawkivatwartpierw(), s.PierwNetto, s.PierwVat, s.PierwBrutto);
        Wartosci(p.Get_Podsumstawkivatwartkor(), s.AktNetto - s.PierwNetto, s.AktVat - s.PierwVat,
                 s.AktBrutto - s.PierwBrutto);
    }
    PodsumowanieDokumentu(NodePozycji, FKorekta, akt, pierw);
}

void TFakturaElektronicznaNFZ::PodsumowanieDokumentu(TXMLKomunikatFaktura& ARoot, bool FKorekta,
                                                     const double (&AAkt)[3], const double (&APierw)[3]) {
    const double razem = FNaglowek.Razem;
    TXMLPodsumdok dok = ARoot.Get_Podsumdok();
    dok.Set_Dozaplatykwota(Kwota(razem));
    // The words of the amount without its sign, as the printout shows it after "Do zwrotu:".
    dok.Set_Dozaplatyslownie((razem > 0 ? QStringLiteral("Do zapłaty:") : QStringLiteral("Do zwrotu:")) +
                             KwotaSlownie(QStringLiteral("zł"), std::fabs(razem)));
    TXMLPodsumdokfaktury faktury = dok.Get_Podsumdokfaktury();
    Wartosci(faktury.Get_Podsumdokwartakt(), AAkt[0], AAkt[1], AAkt[2]);
    if (FKorekta) {
        Wartosci(faktury.Get_Podsumdokwartpierw(), APierw[0], APierw[1], APierw[2]);
        Wartosci(faktury.Get_Podsumdokwartkor(), AAkt[0] - APierw[0], AAkt[1] - APierw[1],
                 AAkt[2] - APierw[2]);
    }
}
