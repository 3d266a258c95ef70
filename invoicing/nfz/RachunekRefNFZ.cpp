#include "invoicing/nfz/RachunekRefNFZ.h"

#include "framework/text/KvnFuncNumbers.h"
#include "nfz/bindings/WersjeKomunikatowNFZ.h"
#include "nfz/bindings/rach_ref_2_2_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/xml/XmlDocument.h"

#include <optional>

using namespace rach_ref_2_2;

QString TRachunekRefNFZ::Buduj(XmlDocument& ADokument, bool AKorekta) {
    const TNaglowek& n = FNaglowek;
    if (AKorekta)
        CzytajKorygowany(true);
    TdmKomunikacjaNFZ::AktywacjaXML(ADokument);
    TXMLKomunikatRachunek root(
        GetDocBinding(ADokument, TXMLKomunikatRachunek::RootTag(), TXMLKomunikatRachunek::Description()));
    XmlNode rootNode = root.Node();
    rootNode.DeclareNamespace(QString(), TdmKomunikacjaNFZ::NamespaceNFZ());
    NaglowekKomunikatu(root.Node(), QStringLiteral("REF"),
                       WersjeKomunikatowNFZ::WersjaRachunkuRef(n.RokRozl));

    TXMLNaglowekdok naglowek = root.Get_Naglowekdok();
    naglowek.Set_Numerdok(n.Numer);
    naglowek.Set_Typdok(AKorekta ? QStringLiteral("K") : QStringLiteral("P"));
    naglowek.Set_Typrach(TypRachunku());
    if (AKorekta && n.Korygowany > 0)
        naglowek.Set_Numerdokkoryg(FKorygowany.Numer);
    naglowek.Set_Umowaoddzial(n.Oddzial);
    naglowek.Set_Nrumowy(n.NumerUmowy);
    if (!n.Opis.trimmed().isEmpty())
        naglowek.Set_Opis(n.Opis.trimmed());
    naglowek.Set_Rokrozlicz(QString::number(AKorekta ? FKorygowany.Rok : RokOkresu()));
    naglowek.Set_Miesiacrozlicz(Miesiac(AKorekta ? FKorygowany.Miesiac : MiesiacOkresu()));
    naglowek.Set_Datawystawienia(DataXML(n.DataWyst));
    naglowek.Set_Miesiacsprzedazy(Miesiac(n.VatMiesiac));
    naglowek.Set_Roksprzedazy(QString::number(n.VatRok));
    naglowek.Set_Kwota(Kwota(n.Razem));

    const bool uslugi = n.Kapitacja == u"N" || n.Kapitacja == u"P";
    const bool kapitacja = n.Kapitacja == u"T";
    const bool szablon = n.Szablon >= 1 && (uslugi || (kapitacja && n.RokRozl > 2013));
    const bool szablonKor =
        AKorekta && FKorygowany.Szablon > 0 &&
        ((uslugi && n.RokRozl >= 2013) || (kapitacja && n.Szablon > 0 && n.RokRozl > 2013));
    if (szablon || szablonKor) {
        TXMLNapodstszablonu s = naglowek.Get_Napodstszablonu();
        if (szablon)
            s.Set_Idszablonu(QString::number(n.Szablon));
        if (szablonKor)
            s.SetAttribute(QStringLiteral("id-szablonu-kor"), QString::number(FKorygowany.Szablon));
    }

    if (AKorekta)
        PozycjeKorekty(root);
    else
        PozycjeOryginalu(root);
    return Wykoncz(ADokument);
}

void TRachunekRefNFZ::PozycjeOryginalu(TXMLKomunikatRachunek& ARoot) {
    TXMLPozycjaList pozycje = ARoot.Get_Pozycja();
    std::optional<TXMLRozlicziloscpozumowy> pozycja;
    bool pierwsza = true;
    int produkt = 0;
    QString wyroznik;
    int ostatnia = 0;
    bool jestOstatnia = false;
    double ilosc = 0, brutto = 0, doplata = 0;
    LiniePozycji([&](const TLinia& l) {
        if (pierwsza || l.ProduktUmowy != produkt || l.Wyroznik != wyroznik) {
            pierwsza = false;
            produkt = l.ProduktUmowy;
            wyroznik = l.Wyroznik;
            pozycja.emplace(pozycje.Add().Get_Rozlicziloscpozumowy());
            pozycja->Set_Zakresswiadcz(l.KodProduktu);
            pozycja->Set_Wyroznik(l.Wyroznik);
            ilosc = brutto = doplata = 0;
            jestOstatnia = false;
        }
        ilosc += l.Ilosc;
        brutto += l.Brutto;
        doplata += l.Doplata;
        if (!l.Kapitacyjna()) {
            TXMLRozlicziloscwartakt akt = pozycja->Get_Rozlicziloscwartakt();
            akt.Set_Cenastawka(Kwota(l.Cena));
            akt.Set_Lbjednrozlicz(Ilosc(ilosc));
            akt.Set_Oplataplat(Kwota(brutto));
            akt.Set_Doplatapacj(Kwota(doplata));
        } else if (!jestOstatnia || l.Swiadczenie != ostatnia) {
            TXMLSwiadczenie swiadczenie = pozycja->Get_Swiadczenie().Add();
            swiadczenie.Set_Kodswiadcz(l.Symbol);
            TXMLSwiadczwartakt akt = swiadczenie.Get_Swiadczwartakt();
            akt.Set_Wspkoryg(Ilosc(l.Waga));
            akt.Set_Cenastawkabaz(Kwota(l.Cena));
            akt.Set_Stawkakapitacyjna(Kwota(RoundValue(l.Waga * l.Cena, 2)));
            akt.Set_Lbosob(Calkowita(l.Ilosc));
            akt.Set_Oplataplat(Kwota(l.Brutto));
            ostatnia = l.Swiadczenie;
            jestOstatnia = true;
        }
    });
}

void TRachunekRefNFZ::PozycjeKorekty(TXMLKomunikatRachunek& ARoot) {
    TListaNFZ<TSpecyfikacjaNFZ> lista;
    RekordyKorekty(lista, false);
    TXMLPozycjaList pozycje = ARoot.Get_Pozycja();
    std::optional<TXMLRozlicziloscpozumowy> pozycja;
    QString ostatniaPozycja, ostatnieSwiadczenie;
    bool jestPozycja = false, jestSwiadczenie = false;
    const bool kapitacja = FNaglowek.Kapitacja == u"T" || FNaglowek.Kapitacja == u"P";
    std::optional<TXMLSwiadczenie> swiadczenie;
    for (const auto& wsk : lista) {
        const TSpecyfikacjaNFZ& r = *wsk;
        if (Kwota(r.AktWartosc) == Kwota(r.PierwWartosc))
            continue;
        const QString klucz = r.Produkt + u';' + r.Wyroznik;
        if (!jestPozycja || klucz != ostatniaPozycja) {
            pozycja.emplace(pozycje.Add().Get_Rozlicziloscpozumowy());
            pozycja->Set_Zakresswiadcz(r.Produkt);
            pozycja->Set_Wyroznik(r.Wyroznik);
            ostatniaPozycja = klucz;
            jestPozycja = true;
            jestSwiadczenie = false;
        }
        if (kapitacja) {
            if (!jestSwiadczenie || r.Swiadczenie != ostatnieSwiadczenie) {
                swiadczenie.emplace(pozycja->Get_Swiadczenie().Add());
                swiadczenie->Set_Kodswiadcz(r.Swiadczenie);
                ostatnieSwiadczenie = r.Swiadczenie;
                jestSwiadczenie = true;
            }
            const auto wartosci = [](auto w, double wsp, double cena, double stawka, double ilosc,
                                     double wartosc) {
                w.Set_Wspkoryg(Ilosc(wsp));
                w.Set_Cenastawkabaz(Kwota(cena));
                w.Set_Stawkakapitacyjna(Kwota(stawka));
                w.Set_Lbosob(Calkowita(ilosc));
                w.Set_Oplataplat(Kwota(wartosc));
            };
            wartosci(swiadczenie->Get_Swiadczwartakt(), r.AktWsp_koryg, r.AktCena, r.AktStawkaKapitacyjna,
                     r.AktIlosc, r.AktWartosc);
            wartosci(swiadczenie->Get_Swiadczwartpierw(), r.PierwWsp_koryg, r.PierwCena,
                     r.PierwStawkaKapitacyjna, r.PierwIlosc, r.PierwWartosc);
        } else {
            const auto wartosci = [](auto w, double cena, double ilosc, double wartosc, double doplata) {
                w.Set_Cenastawka(Kwota(cena));
                w.Set_Lbjednrozlicz(Ilosc(ilosc));
                w.Set_Oplataplat(Kwota(wartosc));
                w.Set_Doplatapacj(Kwota(doplata));
            };
            wartosci(pozycja->Get_Rozlicziloscwartakt(), r.AktCena, r.AktIlosc, r.AktWartosc, r.AktDoplata);
            wartosci(pozycja->Get_Rozlicziloscwartpierw(), r.PierwCena, r.PierwIlosc, r.PierwWartosc,
                     r.PierwDoplata);
        }
    }
}
