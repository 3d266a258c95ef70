// The settlement position and procedure elements of a services report.

#include "clinic/dSwiadczeniaPacjentaUnit.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/ElementyNFZ.h"
#include "nfz/register/dKomunikacjaNFZ.h"

#include <array>

namespace {

using namespace ElementyNFZ;

const QString kFormatPozycji = QStringLiteral("#0.0000");
const QString kFormatModyfikatora = QStringLiteral("#0.00");

bool Pogrupowana(const QString& wersjaGrupera) {
    return !wersjaGrupera.isEmpty();
}

QString Dwucyfrowy(int value) {
    // A report writes a month at every position: the months' texts are made once.
    static const auto miesiace = [] {
        std::array<QString, 13> texts;
        for (int m = 0; m <= 12; ++m)
            texts[size_t(m)] = QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
        return texts;
    }();
    if (value >= 0 && value <= 12)
        return miesiace[size_t(value)];
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

TPozycjaRozliczeniowa::Oko Oko(const KvnRecordFields& row, const char* zacma, const char* dioptrie,
                               const char* pekniecie, const char* zapalenie) {
    TPozycjaRozliczeniowa::Oko oko;
    oko.Zacma = TekstPola(row, zacma) == u"T";
    oko.Dioptrie = RzeczywistaPola(row, dioptrie);
    oko.Pekniecie = TekstPola(row, pekniecie);
    oko.Zapalenie = TekstPola(row, zapalenie);
    return oko;
}

void ZapiszOko(TKvnXMLNode& dane, const TPozycjaRozliczeniowa::Oko& oko, const char* strona) {
    if (!oko.Zacma)
        return;
    TKvnXMLNode& n = DodajWezel(dane, QStringLiteral("nfz:okulistyka"));
    n.FieldByName(QStringLiteral("umiejscowienie")).SetAsString(QString::fromLatin1(strona));
    n.FieldByName(QStringLiteral("ostrosc")).SetAsFloat(RoundValue(oko.Dioptrie, 2));
    n.FieldByName(QStringLiteral("pekniecie")).SetAsString(oko.Pekniecie);
    n.FieldByName(QStringLiteral("zapalenie"))
        .SetAsString(oko.Zapalenie.isEmpty() ? QStringLiteral("N") : oko.Zapalenie);
}

bool Chemioterapia(const TPozycjaRozliczeniowa& p) {
    return !p.SchematChem.isEmpty() || p.IloscSubstChem > 0 || !p.TypParamChem.isEmpty() ||
           p.DzienPodaniaChem >= 1;
}

} // namespace

TPozycjaRozliczeniowa TdmKomunikacjaNFZ::ZbierzPozycjeRozliczeniowa(const KvnRecordFields& AQuery,
                                                                    TKvnSqlQuery& BQuery, int vRok,
                                                                    int vMiesiac, int vRokOdd,
                                                                    int vMiesiacOdd, int UprawGlowne,
                                                                    int AWersja, bool AZawszeZmianaWersji) {
    const KvnRecordFields& r = AQuery;
    TPozycjaRozliczeniowa p;
    p.Instalacja = TekstPola(r, "Instalacja");
    const QString idSwiadczenia = PrzycietyPola(r, "id_swiadczenia");
    const int klucz = LiczbaPola(r, "klucz");
    p.IdPozRozlicz =
        idSwiadczenia.isEmpty() ? klucz : LiczbaZTekstu(idSwiadczenia, QStringLiteral("ID_SWIADCZENIA"));
    p.Anulowano = TekstPola(r, "anulowano") == u"T";
    p.WersjaGrupera = TekstPola(r, "wersja_grupera");
    p.Symbol = TekstPola(r, "symbol");
    p.KodProd = TekstPola(r, "kod_prod");
    p.Wyroznik = LiczbaPola(r, "wyroznik");
    p.SchemRozlMies = TekstPola(r, "schem_rozl_mies").trimmed();
    p.FlRatujaceZycie = TekstPola(r, "fl_ratujace_zycie");
    p.DataOd = DataPola(r, "data_od");
    p.DataDo = DataPola(r, "data_do");
    p.Ilosc = RzeczywistaPola(r, "ilosc");
    p.IloscRozl = RzeczywistaPola(r, "ilosc_rozl");
    p.SpecRozl = TekstPola(r, "spec_rozl");
    p.OplataPacjenta = RzeczywistaPola(r, "oplata_pacjenta");
    p.KosztUe = RzeczywistaPola(r, "koszt_ue");
    p.Modyfikator = TekstPola(r, "modyfikator");
    p.ModyfWartosc = RzeczywistaPola(r, "modyf_wartosc");
    p.SpoBarthel = LiczbaPola(r, "spo_barthel");
    p.SpoGlasgow = LiczbaPola(r, "spo_glasgow");
    p.TypOddzialu = TekstPola(r, "TypOddzialu");
    // The lists are read only where they are written, and before the service's version moves on:
    // a value that is not a number stops the position with nothing changed.
    if (p.TypOddzialu == u"O" && AWersja >= 3)
        p.CechyOaiit = ListaLiczb(TekstPola(r, "cechy_oaiit"), QStringLiteral("CECHY_OAIIT"));
    p.OcStatus = TekstPola(r, "oc_status");
    p.OcNrPisma = TekstPola(r, "oc_nr_pisma");
    p.ZgodaPlatnika = TekstPola(r, "nfz_zgoda_platnika");
    p.ZgodaPlatnikaTyp = PrzycietyPola(r, "nfz_zgoda_platnika_typ");
    if (!Pusty(p.ZgodaPlatnika) && !p.ZgodaPlatnikaTyp.isEmpty())
        LiczbaZTekstu(p.ZgodaPlatnikaTyp, QStringLiteral("NFZ_ZGODA_PLATNIKA_TYP"));
    p.SchematChem = PrzycietyPola(r, "schemat_chem");
    p.IloscSubstChem = RzeczywistaPola(r, "ilosc_subst_chem");
    p.TypParamChem = TekstPola(r, "typ_param_chem").trimmed();
    p.DzienPodaniaChem = LiczbaPola(r, "dzien_podania_chem");
    p.GrupaSubstChem = TekstPola(r, "grupa_subst_chem");
    p.MasaChem = RzeczywistaPola(r, "wart_param_chem_masa");
    p.PowierzchniaChem = RzeczywistaPola(r, "wart_param_chem");
    p.FlLekDoDomu = TekstPola(r, "fl_lek_do_domu");
    p.DniLekDoDomu = LiczbaPola(r, "dni_lek_do_domu");
    if (Chemioterapia(p) && !p.SchematChem.isEmpty())
        LiczbaZTekstu(p.SchematChem, QStringLiteral("SCHEMAT_CHEM"));
    p.DodDokumentacja = TekstPola(r, "DOD_DOKUMENTACJA");
    p.DodDokumentacjaKod = TekstPola(r, "DOD_DOKUMENTACJA_KOD");
    p.StomatologiaTyp = TekstPola(r, "stomatologia_typ");
    p.StomatologiaKod = TekstPola(r, "stomatologia_kod");
    p.DializaPacTyp = TekstPola(r, "dializa_pac_typ");
    p.DializaHemogl = RzeczywistaPola(r, "dializa_hemogl");
    p.LekRodzaj = TekstPola(r, "lek_rodzaj");
    p.LekJm = TekstPola(r, "lek_jm");
    p.LekIlosc = RzeczywistaPola(r, "lek_ilosc");
    const QString efekty = PrzycietyPola(r, "poz_efekty_prog");
    p.PozKwalifikacja = TekstPola(r, "poz_kwalifikacja");
    p.MaEfektyProgramu = (!efekty.isEmpty() && efekty != u";") || !Pusty(p.PozKwalifikacja);
    if (p.MaEfektyProgramu)
        p.EfektyProgramu = ListaLiczb(efekty, QStringLiteral("POZ_EFEKTY_PROG"));
    p.PozBarthel = LiczbaPola(r, "poz_barthel");
    p.PozOpiekaDo = DataPola(r, "poz_opieka_do");
    p.TydzCiazy = LiczbaPola(r, "tydz_ciazy");
    p.OkoLewe = Oko(r, "ok_zacma", "ok_dioptrie", "ok_pekniecie", "ok_zapalenie");
    p.OkoPrawe = Oko(r, "ok_zacma_prawe", "ok_dioptrie_prawe", "ok_pekniecie_prawe", "ok_zapalenie_prawe");
    if (vRok < 2013) {
        const QVariant upraw = WartoscKolumny(r, QStringLiteral("id_upraw"));
        p.IdUprawnienia =
            !upraw.isNull() && upraw.toInt() != 0 ? QVariant(upraw.toInt()) : QVariant(UprawGlowne);
    }

    // A new version when the service changed since the version last reported. The version date
    // is compared later with ZMIENIANO, which the server stamps: it takes the server's time.
    const int nrWersji = LiczbaPola(r, "nr_wersji");
    const QDateTime zmieniano = DataPola(r, "zmieniano");
    const QDateTime dataWersji = DataPola(r, "data_wersji");
    if (AZawszeZmianaWersji || (zmieniano.isValid() && (!dataWersji.isValid() || zmieniano > dataWersji))) {
        p.NrWersji = nrWersji + 1;
        BQuery.SQL = {QStringLiteral("UPDATE Swiadczenia_pacjenta SET nr_wersji = ?, data_wersji = ?, "
                                     "status_nfz = 'WS' WHERE klucz = ?")};
        BQuery.Params = {p.NrWersji, AZawszeZmianaWersji ? ServerTime() : zmieniano, klucz};
        BQuery.ExecSQL();
    } else {
        p.NrWersji = nrWersji;
    }

    // The contract: of the report's year, for the product, month and distinguisher, in its last
    // annex; the service's own contract when it names one.
    const int produkt = LiczbaPola(r, "produkt");
    const int umowaNfz = LiczbaPola(r, "umowa_nfz");
    QStringList umowa = {
        QStringLiteral("SELECT DISTINCT u.NUMER, u.KLUCZ, u.ANEKS, p.CENA, p.ID_PAKIETU FROM Umowy_NFZ u"),
        QStringLiteral("JOIN Produkty_Umowy p ON p.UMOWA = u.KLUCZ AND p.ANEKS = u.ANEKS"),
        QStringLiteral("WHERE u.ROK = ? AND p.PRODUKT = ? AND p.MIESIAC = ? AND p.WYROZNIK = ?"),
        QStringLiteral("AND u.ANEKS = (SELECT MAX(u2.ANEKS) FROM Umowy_NFZ u2 WHERE u2.NUMER = u.NUMER)")};
    QVariantList parametry = {vRok, produkt, p.DataDo.date().month(), QString::number(p.Wyroznik)};
    if (umowaNfz >= 1) {
        umowa << QStringLiteral("AND u.KLUCZ = ?");
        parametry << umowaNfz;
    }
    BQuery.SQL = umowa;
    BQuery.Params = parametry;
    BQuery.Open();
    QVariant pakiet;
    if (!BQuery.IsEmpty()) {
        p.NumerUmowy = TekstPola(BQuery, "NUMER");
        p.Cena = RzeczywistaPola(BQuery, "CENA");
        pakiet = WartoscKolumny(BQuery, QStringLiteral("ID_PAKIETU"));
        const int kluczUmowy = LiczbaPola(BQuery, "KLUCZ");
        const int aneks = LiczbaPola(BQuery, "ANEKS");
        BQuery.SQL = {QStringLiteral("SELECT MAX(MIESIAC) AS MIESIAC FROM Produkty_Umowy WHERE UMOWA = ? AND "
                                     "ANEKS = ? AND PRODUKT = ? AND WYROZNIK = ?")};
        BQuery.Params = {kluczUmowy, aneks, produkt, QString::number(p.Wyroznik)};
        BQuery.Open();
        p.MiesiacPlanu = BQuery.IsEmpty() ? 0 : LiczbaPola(BQuery, "MIESIAC");
    }
    if (p.Anulowano)
        return p;

    if (p.SchemRozlMies.isEmpty() || p.SchemRozlMies == u"P") {
        p.Rok = p.DataDo.date().year();
        p.Miesiac = p.DataDo.date().month();
    } else if (p.SchemRozlMies == u"K") {
        p.Rok = vRokOdd;
        p.Miesiac = vMiesiacOdd;
    } else {
        p.Rok = vRok;
        p.Miesiac = p.MiesiacPlanu >= vMiesiac && p.MiesiacPlanu != 0 ? vMiesiac : p.MiesiacPlanu;
    }

    p.Punkty = RzeczywistaPola(r, "punkty");
    double bazowe = RzeczywistaPola(r, "punkty_bazowe");
    if (bazowe == 0) {
        BQuery.SQL = {
            QStringLiteral("SELECT punkty FROM Punkty_swiadczen WHERE swiadczenie = ? AND rok = ? AND "
                           "id_pakietu = ? AND status_akt = 'A'")};
        BQuery.Params = {LiczbaPola(r, "swiadczenie"), vRok, pakiet};
        BQuery.Open();
        if (!BQuery.IsEmpty())
            bazowe = RzeczywistaPola(BQuery, "punkty");
    }
    if (p.Punkty == 0)
        p.Punkty = bazowe;

    if (Chemioterapia(p)) {
        const int produktChemii = LiczbaPola(r, "produkt_chemii");
        if (produktChemii > 0 &&
            Czytaj(BQuery, QStringLiteral("SELECT kod_kreskowy FROM Produkty WHERE klucz = ?"),
                   produktChemii))
            p.LekEan = TekstPola(BQuery, "kod_kreskowy").trimmed();
        BQuery.SQL = {QStringLiteral("SELECT f.NIP, o.FAKTURA, o.DATA_WYST, p.POZYCJA, fs.ILOSC_SUBST_CZ, "
                                     "pr.ILOSC_J_MIARY FROM Faktury_swiadczenia_pacjenta fs"),
                      QStringLiteral("JOIN PozycjaObrotu p ON p.KLUCZ = fs.POZYCJA_OBROTU"),
                      QStringLiteral("JOIN ObrotyMagazynu o ON o.KLUCZ = p.OBROTYMAGAZYNU"),
                      QStringLiteral("LEFT JOIN Firmy f ON f.KLUCZ = o.FIRMA"),
                      QStringLiteral("LEFT JOIN WMagazynie w ON w.KLUCZ = p.WMAGAZYNIE"),
                      QStringLiteral("LEFT JOIN Produkty pr ON pr.KLUCZ = w.PRODUKT"),
                      QStringLiteral("WHERE fs.SWIADCZENIE_PACJENTA = ? ORDER BY fs.POZYCJA_OBROTU")};
        BQuery.Params = {klucz};
        for (BQuery.Open(); !BQuery.Eof(); BQuery.Next()) {
            TFakturaZakupuChemii f;
            f.NipSprzedajacego = TekstPola(BQuery, "NIP");
            f.NrFaktury = TekstPola(BQuery, "FAKTURA");
            f.DataFaktury = DataPola(BQuery, "DATA_WYST");
            f.NrPoz = LiczbaPola(BQuery, "POZYCJA");
            f.IloscSubstCz = IloscSubstancjiCzynnej(RzeczywistaPola(BQuery, "ILOSC_SUBST_CZ"),
                                                    RzeczywistaPola(BQuery, "ILOSC_J_MIARY"));
            p.Faktury.push_back(f);
        }
    }

    const int zaklad = LiczbaPola(r, "zaklad");
    if (Czytaj(BQuery, QStringLiteral("SELECT TypOddzialu FROM Zaklady WHERE klucz = ?"), zaklad) &&
        TekstPola(BQuery, "TypOddzialu") == u"S") {
        p.Psychiatria = true;
        if (Czytaj(
                BQuery,
                QStringLiteral(
                    "SELECT student, MszMiejscowosc, AdrKodTeryt, MszKodTeryt FROM Pacjenci WHERE klucz = ?"),
                LiczbaPola(r, "pacjent"))) {
            p.PsychiatriaTeryt = TekstPola(BQuery, "MszMiejscowosc").isEmpty()
                                     ? TekstPola(BQuery, "AdrKodTeryt")
                                     : TekstPola(BQuery, "MszKodTeryt");
            p.Student = TekstPola(BQuery, "student");
        }
    }
    return p;
}

void TdmKomunikacjaNFZ::ZapiszPozycjeRozliczeniowa(TKvnXMLNode& ANode, const TPozycjaRozliczeniowa& p,
                                                   bool DajWersjeGrupera, int AWersja,
                                                   const QDateTime& ADataDoKolejki) {
    ANode.FloatFormat = kFormatPozycji;
    const Pola ANode_(ANode);
    ANode_.Niepusty(QStringLiteral("id-inst"), p.Instalacja);
    ANode_[QStringLiteral("id-poz-rozlicz")].SetAsInteger(p.IdPozRozlicz);
    ANode_[QStringLiteral("nr-wersji-pr")].SetAsInteger(p.NrWersji);
    if (p.Anulowano) {
        DodajWezel(ANode, QStringLiteral("nfz:pozycja-kor"));
        return;
    }
    TKvnXMLNode& d = ANode.NodeByName(QStringLiteral("nfz:dane-poz-rozl"));
    const Pola d_(d);
    if (p.IdUprawnienia.isValid())
        d_[QStringLiteral("id-upraw")].SetAsInteger(p.IdUprawnienia.toInt());
    const bool pogrupowana = Pogrupowana(p.WersjaGrupera);
    if (pogrupowana && p.WersjaGrupera != u"CHEMIA" && DajWersjeGrupera)
        d_[QStringLiteral("nr-wersji-grupera")].SetAsString(p.WersjaGrupera);
    d_[QStringLiteral("prod-jedn")].SetAsString(p.Symbol);
    d_.Niepusty(QStringLiteral("prod-kontr"), p.KodProd);
    d_[QStringLiteral("wyroznik")].SetAsInteger(p.Wyroznik);
    d_[QStringLiteral("nr-umowy")].SetAsString(p.NumerUmowy);
    d_[QStringLiteral("rok")].SetAsInteger(p.Rok);
    d_[QStringLiteral("miesiac")].SetAsString(Dwucyfrowy(p.Miesiac));
    d_[QStringLiteral("swiadcz-ratuj-zycie")].SetAsString(p.FlRatujaceZycie.isEmpty() ? QStringLiteral("N")
                                                                                      : p.FlRatujaceZycie);
    d_.Data(QStringLiteral("data-od"), p.DataOd);
    d_.Data(QStringLiteral("data-do"), p.DataDo);
    d_[QStringLiteral("cena")].SetAsFloat(p.Cena);
    if (pogrupowana) {
        d_[QStringLiteral("waga-pkt")].SetAsFloat(1);
        d_[QStringLiteral("taryfa")].SetAsFloat(p.Punkty);
    } else {
        d_[QStringLiteral("waga-pkt")].SetAsFloat(p.Punkty);
    }
    d_[QStringLiteral("krotn-fakt")].SetAsFloat(p.Ilosc);
    d_[QStringLiteral("krotnosc")].SetAsFloat(p.IloscRozl);
    if (!p.SpecRozl.isEmpty() && p.SpecRozl != u"N")
        d_[QStringLiteral("specj-rozlicz")].SetAsString(p.SpecRozl);
    d_[QStringLiteral("lb-jedn-rozlicz")].SetAsFloat(RoundValue(p.IloscRozl * p.Punkty, 4));
    if (p.OplataPacjenta > 0)
        d_[QStringLiteral("doplata-pacj")].SetAsFloat(p.OplataPacjenta);
    if (p.KosztUe != 0)
        d_[QStringLiteral("koszt")].SetAsFloat(p.KosztUe);

    if (pogrupowana && p.WersjaGrupera != u"CHEMIA") {
        if (!p.Modyfikator.isEmpty() && p.ModyfWartosc > 0) {
            TKvnXMLNode& z = DodajWezel(d, QStringLiteral("nfz:modyfikator"), kFormatModyfikatora)
                                 .NodeByName(QStringLiteral("nfz:zastosowano"));
            const Pola z_(z);
            z_[QStringLiteral("kod-modyf")].SetAsString(p.Modyfikator);
            z_[QStringLiteral("wartosc")].SetAsFloat(p.ModyfWartosc);
        } else if (p.Modyfikator.isEmpty() || p.ModyfWartosc == 0) {
            DodajWezel(d, QStringLiteral("nfz:modyfikator"), kFormatModyfikatora)
                .NodeByName(QStringLiteral("nfz:nie-zastosowano"));
        }
    }
    if (p.SpoBarthel >= 1 || p.SpoGlasgow >= 1) {
        TKvnXMLNode& spo = d.NodeByName(QStringLiteral("nfz:spo"));
        if (p.SpoBarthel > 0)
            spo.FieldByName(QStringLiteral("skala-barthel")).SetAsInteger(p.SpoBarthel);
        if (p.SpoGlasgow > 0)
            spo.FieldByName(QStringLiteral("skala-glasgow")).SetAsInteger(p.SpoGlasgow);
    }
    if (p.TypOddzialu == u"O" && AWersja >= 3)
        for (const int cecha : p.CechyOaiit)
            DodajWezel(d, QStringLiteral("nfz:charakt-oaiit"))
                .FieldByName(QStringLiteral("oaiit-cecha"))
                .SetAsInteger(cecha);
    if (!Pusty(p.OcStatus)) {
        TKvnXMLNode& oc = d.NodeByName(QStringLiteral("nfz:oc"));
        oc.FieldByName(QStringLiteral("status")).SetAsString(p.OcStatus);
        UstawNiepusty(oc, "nr-pisma", p.OcNrPisma);
    }
    if (!Pusty(p.ZgodaPlatnika)) {
        TKvnXMLNode& z = d.NodeByName(QStringLiteral("nfz:zgoda-plat"));
        const Pola z_(z);
        z_[QStringLiteral("typ-zgody")].SetAsInteger(
            p.ZgodaPlatnikaTyp.isEmpty() ? 4 : p.ZgodaPlatnikaTyp.toInt());
        z_[QStringLiteral("nr-zgody")].SetAsString(p.ZgodaPlatnika);
    }
    if (Chemioterapia(p)) {
        TKvnXMLNode& c = d.NodeByName(QStringLiteral("nfz:chemioterapia"));
        const Pola c_(c);
        c_.Niepusty(QStringLiteral("lek-ean"), p.LekEan);
        if (!p.SchematChem.isEmpty())
            c_[QStringLiteral("id-schematu")].SetAsInteger(p.SchematChem.toInt());
        c_.Niepusty(QStringLiteral("grupa-subst"), p.GrupaSubstChem);
        if (p.DzienPodaniaChem > 0)
            c_[QStringLiteral("dzien-podania")].SetAsInteger(p.DzienPodaniaChem);
        c_[QStringLiteral("typ-param")].SetAsString(p.TypParamChem.isEmpty() ? QStringLiteral("B")
                                                                             : p.TypParamChem);
        if (p.MasaChem > 0)
            c_[QStringLiteral("masa")].SetAsFloat(p.MasaChem);
        if (p.PowierzchniaChem > 0)
            c_[QStringLiteral("powierzchnia")].SetAsFloat(p.PowierzchniaChem);
        const QString doDomu = p.FlLekDoDomu.isEmpty() ? QStringLiteral("N") : p.FlLekDoDomu;
        c_[QStringLiteral("podane-do-domu")].SetAsString(doDomu);
        if (doDomu == u"T")
            c_[QStringLiteral("liczba-dni")].SetAsInteger(p.DniLekDoDomu);
        c_[QStringLiteral("il-subst-cz")].SetAsFloat(p.IloscSubstChem);
        // Up to version 7 the invoices belong to the chemotherapy, from version 8 to the position,
        // with their quantity in a child of their own.
        TKvnXMLNode& host = AWersja >= 8 ? d : c;
        for (const TFakturaZakupuChemii& f : p.Faktury) {
            TKvnXMLNode& n = DodajWezel(host, QStringLiteral("nfz:faktura-zakup"));
            const Pola n_(n);
            n_[QStringLiteral("nip-sprzedajacego")].SetAsString(f.NipSprzedajacego);
            n_[QStringLiteral("nr-faktury")].SetAsString(f.NrFaktury);
            n_.Data(QStringLiteral("data-faktury"), f.DataFaktury);
            n_[QStringLiteral("nr-poz")].SetAsInteger(f.NrPoz);
            TKvnXMLNode& ilosc = AWersja >= 8 ? n.NodeByName(QStringLiteral("nfz:dane-poz-chem")) : n;
            ilosc.FieldByName(QStringLiteral("il-subst-cz")).SetAsFloat(f.IloscSubstCz);
        }
    }
    const QString kodDokumentacji = p.DodDokumentacjaKod.trimmed();
    if (!Pusty(p.DodDokumentacja) && !kodDokumentacji.isEmpty()) {
        TKvnXMLNode& dok =
            DodajWezel(d.NodeByName(QStringLiteral("nfz:dod-dok")), QStringLiteral("nfz:dokument"));
        dok.FieldByName(QStringLiteral("kod-systemu")).SetAsString(p.DodDokumentacjaKod);
        dok.FieldByName(QStringLiteral("id-dokumentu")).SetAsString(p.DodDokumentacja);
    }
    if (AWersja >= 3 && kodDokumentacji.toUpper() == u"DILO") {
        TKvnXMLNode& lista = d.NodeByName(QStringLiteral("nfz:dod-dok"))
                                 .NodeByName(QStringLiteral("nfz:dokument"))
                                 .NodeByName(QStringLiteral("nfz:lista-oczek-dilo"));
        if (PowyzejZera(ADataDoKolejki))
            UstawDate(DodajWezel(lista, QStringLiteral("nfz:wpis-dilo")), "data-wpisu", ADataDoKolejki);
        else
            DodajWezel(lista, QStringLiteral("nfz:brak-wpisu-dilo"));
    }
    const QString stomatologiaKod = p.StomatologiaKod.trimmed();
    QString typKodu = p.StomatologiaTyp.trimmed();
    if (typKodu.isEmpty() && (stomatologiaKod == u"L" || stomatologiaKod == u"P" || stomatologiaKod == u"O"))
        typKodu = QStringLiteral("2");
    if (!typKodu.isEmpty())
        d.NodeByName(QStringLiteral("nfz:umiej-wyk"))
            .FieldByName(QStringLiteral("typ-kodu"))
            .SetAsString(typKodu);
    if (!stomatologiaKod.isEmpty())
        d.NodeByName(QStringLiteral("nfz:umiej-wyk"))
            .FieldByName(QStringLiteral("kod"))
            .SetAsString(stomatologiaKod);
    if (!Pusty(p.DializaPacTyp)) {
        TKvnXMLNode& n = d.NodeByName(QStringLiteral("nfz:dializa"));
        n.FieldByName(QStringLiteral("pac-typ")).SetAsString(p.DializaPacTyp);
        if (p.DializaHemogl != 0)
            n.FieldByName(QStringLiteral("wart-hem")).SetAsFloat(p.DializaHemogl);
    }
    if (!Pusty(p.LekRodzaj)) {
        TKvnXMLNode& n = d.NodeByName(QStringLiteral("nfz:lek"));
        n.FieldByName(QStringLiteral("id-leku")).SetAsString(p.LekRodzaj);
        n.FieldByName(QStringLiteral("jed-miary")).SetAsString(p.LekJm);
        n.FieldByName(QStringLiteral("ilosc-leku")).SetAsFloat(p.LekIlosc);
    }
    if (p.MaEfektyProgramu) {
        for (const int efekt : p.EfektyProgramu)
            DodajWezel(d.NodeByName(QStringLiteral("nfz:poz")), QStringLiteral("nfz:efekty-programu"))
                .FieldByName(QStringLiteral("kod-efektu"))
                .SetAsInteger(efekt);
        if (!Pusty(p.PozKwalifikacja)) {
            TKvnXMLNode& n =
                d.NodeByName(QStringLiteral("nfz:poz")).NodeByName(QStringLiteral("nfz:opieka-srod"));
            n.FieldByName(QStringLiteral("barthel")).SetAsInteger(p.PozBarthel);
            n.FieldByName(QStringLiteral("zakwalifikowany")).SetAsString(p.PozKwalifikacja);
            UstawDate(n, "opieka-do", p.PozOpiekaDo);
        }
    }
    if (p.TydzCiazy > 0 && AWersja >= 8)
        d.NodeByName(QStringLiteral("nfz:dane-dod"))
            .FieldByName(QStringLiteral("tydz-ciazy"))
            .SetAsInteger(p.TydzCiazy);
    if (p.Psychiatria) {
        TKvnXMLNode& n = d.NodeByName(QStringLiteral("nfz:psychiatria"));
        n.FieldByName(QStringLiteral("teryt")).SetAsString(p.PsychiatriaTeryt);
        n.FieldByName(QStringLiteral("student"))
            .SetAsString(p.Student.isEmpty() ? QStringLiteral("N") : p.Student);
    }
    ZapiszOko(d, p.OkoLewe, "L");
    ZapiszOko(d, p.OkoPrawe, "P");
}

void TdmKomunikacjaNFZ::XMLPozycjaRozliczeniowa(TKvnXMLNode& ANode, const KvnRecordFields& AQuery,
                                                TKvnSqlQuery& BQuery, int vRok, int vMiesiac, int vRokOdd,
                                                int vMiesiacOdd, int UprawGlowne, bool DajWersjeGrupera,
                                                int AWersja, const QDateTime& ADataDoKolejki,
                                                bool AZawszeZmianaWersji) {
    const TPozycjaRozliczeniowa p = ZbierzPozycjeRozliczeniowa(
        AQuery, BQuery, vRok, vMiesiac, vRokOdd, vMiesiacOdd, UprawGlowne, AWersja, AZawszeZmianaWersji);
    ZapiszPozycjeRozliczeniowa(ANode, p, DajWersjeGrupera, AWersja, ADataDoKolejki);
}

void TdmKomunikacjaNFZ::XMLUstawProcedureICD9(TKvnXMLNode& ANode, const KvnRecordFields& AQuery,
                                              const QString& kodMKPM, const QDateTime&,
                                              const QDateTime& vKoniec, int AWersja) {
    const QString idProcedury = TekstPola(AQuery, "id_procedury");
    if (!idProcedury.isEmpty())
        ANode.FieldByName(QStringLiteral("id-proc")).SetAsString(idProcedury);
    else
        ANode.FieldByName(QStringLiteral("id-proc")).SetAsInteger(LiczbaPola(AQuery, "klucz"));
    if (AWersja >= 8) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT wersja_grupera, jgp_icd9 FROM Swiadczenia_pacjenta WHERE "
                                     "COALESCE(pobyt, 0) = ? AND COALESCE(wizyta, 0) = ?")};
        query->Params = {LiczbaPola(AQuery, "pobyt"), LiczbaPola(AQuery, "wizyta")};
        QString znak;
        for (query->Open(); !query->Eof(); query->Next()) {
            const QString wersja = TekstPola(*query, "wersja_grupera");
            if (wersja.isEmpty() || wersja == u"CHEMIA" || wersja.contains(u"AOS"))
                continue;
            const QString icd9 = TekstPola(*query, "jgp_icd9").trimmed();
            if (znak != u"T")
                znak = !icd9.isEmpty() && kodMKPM.contains(icd9) ? QStringLiteral("T") : QStringLiteral("N");
        }
        if (!znak.isEmpty())
            ANode.FieldByName(QStringLiteral("nfz:proc-kierunk")).SetAsString(znak);
    }
    ANode.FieldByName(QStringLiteral("typ-kodu")).SetAsString(QStringLiteral("5"));
    ANode.FieldByName(QStringLiteral("kod")).SetAsString(kodMKPM.trimmed());
    ANode.FieldByName(QStringLiteral("krotnosc")).SetAsInteger(LiczbaPola(AQuery, "ilosc"));
    const QDateTime data = DataPola(AQuery, "data");
    if (data.isValid() && vKoniec.isValid() && data <= vKoniec) {
        UstawDate(ANode, "data-wyk", data);
        if (AWersja >= 8 && data.time() != QTime(0, 0))
            ANode.FieldByName(QStringLiteral("czas"))
                .SetAsString(data.time().toString(QStringLiteral("HH:mm")));
    }
    const QString jednostka = TekstPola(AQuery, "NrJednostki");
    const QString oddzial = TekstPola(AQuery, "kod_oddz_nfz");
    if (!jednostka.isEmpty() && !oddzial.isEmpty()) {
        ANode.FieldByName(QStringLiteral("nfz:id-kom-org"))
            .SetAsString(Pusty(jednostka) ? QStringLiteral("000") : jednostka);
        if (Pusty(oddzial))
            ANode.FieldByName(QStringLiteral("nfz:id-tech-kom-org")).SetAsString(QStringLiteral("0000"));
        else
            ANode.FieldByName(QStringLiteral("nfz:id-tech-kom-org")).SetAsInteger(oddzial.trimmed().toInt());
    }
    const int osoba = LiczbaPola(AQuery, "osoba");
    if (TekstPola(AQuery, "typ") == u"O" && osoba > 0) {
        auto query = NewQuery();
        XMLPersonel(ANode.NodeByName(QStringLiteral("personel-proc")), *query, osoba);
    }
}
