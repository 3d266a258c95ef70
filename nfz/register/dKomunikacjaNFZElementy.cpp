// The builders of the patient, provider, referral and entitlement elements of a services report.

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/ElementyNFZ.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/core/KvnError.h"

namespace {

using namespace ElementyNFZ;

QString Zmienna(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->Variables.ReadAsString(section, key) : QString();
}

// Capital letters in keyboard order and the signs after them: a unit code made of a run of them
// is a placeholder typed to get past the field, not a code.
const QString kKlawiatura = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM!@#$%^&*()_+-={}[]\":;/\\\\.,<>?`~");

bool KodZKlawiatury(const QString& kod) {
    return (kod.size() == 3 || kod.size() == 4) && kKlawiatura.contains(kod.toUpper());
}

QString CzescVII(const QString& kod) {
    const QString k = kod.trimmed();
    if (k.isEmpty() || k == u"0000" || k.size() < 3 || k.size() > 4 || KodZKlawiatury(k))
        return QStringLiteral("000");
    return k;
}

QString CzescVIII(const QString& kod) {
    const QString k = kod.trimmed();
    if (k.isEmpty() || k == u"000" || k.size() != 4 || KodZKlawiatury(k))
        return QStringLiteral("0000");
    return k;
}

bool JestWsrod(const QString& value, std::initializer_list<const char16_t*> values) {
    for (const char16_t* v : values)
        if (value == QStringView(v))
            return true;
    return false;
}

// A patient with no foreigner's document or status: the report names and locates him by his
// PESEL alone.
bool BezDanychCudzoziemca(const KvnRecordFields& row) {
    return !JestWsrod(PrzycietyPola(row, "CudzTyp"), {u"0", u"1", u"2", u"3"}) &&
           !JestWsrod(PrzycietyPola(row, "CudzTyp2"), {u"U", u"C"});
}

// The identity rules of a person's row: PESEL unless the document type is "3", else a document.
bool Tozsamosc(TKvnXMLNode& ident, const KvnRecordFields& row) {
    const QString pesel = PrzycietyPola(row, "Pesel");
    const QString typ = PrzycietyPola(row, "TypDowodu");
    const QString dowod = PrzycietyPola(row, "Dowod");
    if (!pesel.isEmpty() && typ != u"3") {
        ident.FieldByName(QStringLiteral("typ-id")).SetAsString(QStringLiteral("P"));
        ident.FieldByName(QStringLiteral("id-osoby")).SetAsString(pesel);
        return true;
    }
    if (!typ.isEmpty() && !dowod.isEmpty()) {
        const QString typId = typ == u"1"   ? QStringLiteral("D")
                              : typ == u"2" ? QStringLiteral("T")
                                            : QStringLiteral("R");
        ident.FieldByName(QStringLiteral("typ-id")).SetAsString(typId);
        ident.FieldByName(QStringLiteral("id-osoby")).SetAsString(dowod);
        return true;
    }
    return false;
}

QString TytulUprawnienia(const KvnRecordFields& row) {
    const QString tytul = TekstPola(row, "dok_ubezp_tytul_ubezp");
    return tytul.trimmed().isEmpty() ? QStringLiteral("U") : tytul;
}

// The identifier of the entitlement: the row's own where it carries one.
QString IdentyfikatorUprawnienia(const KvnRecordFields& row, int IdUpraw, bool tylkoDodatni) {
    if (row.FieldIndex(QStringLiteral("ident")) >= 0) {
        const int ident = LiczbaPola(row, "ident");
        if (!tylkoDodatni || ident > 0)
            return QString::number(ident);
    }
    return QString::number(IdUpraw);
}

void PodmiotFinansujacy(TKvnXMLNode& ANode, const KvnRecordFields& row, bool forma2013) {
    const QString typ = PrzycietyPola(row, "dok_ubezp_typ_instytucji");
    const QString p = forma2013 ? QStringLiteral("of-") : QString();
    TKvnXMLNode* podmiot = nullptr;
    const auto wezel = [&](const char* name) -> TKvnXMLNode& {
        podmiot = &ANode.NodeByName(p + QStringLiteral("podmiot-fin"));
        return podmiot->NodeByName(p + QString::fromLatin1(name));
    };
    if (typ == u"N") {
        QString kod = TekstPola(row, "dok_ubezp_oddzial_nfz");
        if (kod.trimmed().isEmpty())
            kod = Zmienna(QStringLiteral("Domyslne"), QStringLiteral("KCh"));
        wezel("nfz-min").FieldByName(QStringLiteral("kod")).SetAsString(kod);
    } else if (typ == u"G") {
        TKvnXMLNode& gmina = wezel("gmina");
        UstawNiepusty(gmina, "teryt", TekstPola(row, "dok_ubezp_gmina"));
        gmina.FieldByName(QStringLiteral("organ")).SetAsString(TekstPola(row, "dok_ubezp_gmina_organ"));
    } else if (typ == u"I") {
        TKvnXMLNode& inst = wezel("instytucja");
        inst.FieldByName(QStringLiteral("kod-inst")).SetAsString(TekstPola(row, "dok_ubezp_firma_kod"));
        UstawNiepusty(inst, "akronim-nazwy", TekstPola(row, "dok_ubezp_firma_akronim"));
        UstawNiepusty(inst, forma2013 ? "id-inst-cwu" : "nfz:id-inst-cwu",
                      TekstPola(row, "dok_ubezp_firma_cwu"));
    }
}

void DaneFirmyDoWezla(QString& id_swd, QString& id_inst, TKvnSqlQuery& AQuery) {
    const TKvnProgram* program = TKvnProgram::Current();
    const int firma = program != nullptr ? program->Variables.ReadAsInteger(QStringLiteral("Firma"),
                                                                            QStringLiteral("Klucz"), 0)
                                         : 0;
    const QString instalacja = Zmienna(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUM"));
    const bool jest = Czytaj(AQuery, QStringLiteral("SELECT * FROM Firmy WHERE klucz = ?"), firma);
    if (id_swd.isEmpty() && jest)
        id_swd = TekstKolumny(AQuery, QStringLiteral("KOD_SWIADCZ"));
    if (id_inst.isEmpty())
        id_inst = instalacja;
}

} // namespace

namespace ElementyNFZ {

QString TekstPola(const KvnRecordFields& row, const char* column) {
    // A null number is no text, not "0".
    const QVariant value = WartoscKolumny(row, QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString();
}

QString PrzycietyPola(const KvnRecordFields& row, const char* column) {
    return TekstPola(row, column).trimmed();
}

int LiczbaPola(const KvnRecordFields& row, const char* column) {
    return LiczbaKolumny(row, QString::fromLatin1(column));
}

double RzeczywistaPola(const KvnRecordFields& row, const char* column) {
    return LiczbaRzeczywistaKolumny(row, QString::fromLatin1(column));
}

QDateTime DataPola(const KvnRecordFields& row, const char* column) {
    return WartoscKolumny(row, QString::fromLatin1(column)).toDateTime();
}

int LiczbaZTekstu(const QString& text, const QString& column) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EKvnError(
            QStringLiteral("Wartość \"%1\" w kolumnie %2 nie jest liczbą całkowitą").arg(text, column));
    return value;
}

std::vector<int> ListaLiczb(const QString& text, const QString& column) {
    std::vector<int> result;
    for (const QString& item : text.split(u';')) {
        // The lists end in ";" as typed: an empty item is the end, not a value.
        if (!item.trimmed().isEmpty())
            result.push_back(LiczbaZTekstu(item, column));
    }
    return result;
}

bool Pusty(const QString& value) {
    for (const QChar c : value)
        if (!c.isSpace())
            return false;
    return true;
}

void UstawNiepusty(TKvnXMLNode& node, const char* name, const QString& value) {
    if (!Pusty(value))
        node.FieldByName(QString::fromLatin1(name)).SetAsString(value);
}

void UstawDate(TKvnXMLNode& node, const char* name, const QDateTime& value) {
    node.FieldByName(QString::fromLatin1(name)).SetAsDate(value.date());
}

bool PowyzejZera(const QDateTime& value) {
    return value.isValid() && value.date() > QDate(1899, 12, 30);
}

std::unique_ptr<TKvnXMLNode> NowyWezel(const QString& AFloatFormat) {
    return std::make_unique<TKvnXMLNode>(kFormatDatyICzasu, QStringLiteral("yyyy-mm-dd"), AFloatFormat);
}

TKvnXMLNode& DodajWezel(TKvnXMLNode& parent, const QString& name, const QString& AFloatFormat) {
    parent.AddNode(name, NowyWezel(AFloatFormat));
    return *parent.NodesList.back().Node;
}

} // namespace ElementyNFZ

void TdmKomunikacjaNFZ::XMLDaneJednostki(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, QString id_swd,
                                         QString id_inst, const QString&) {
    DaneFirmyDoWezla(id_swd, id_inst, AQuery);
    TKvnXMLNode& swd = ANode.NodeByName(QStringLiteral("swiadczeniodawca"));
    swd.FieldByName(QStringLiteral("typ-id-swd")).SetAsString(QStringLiteral("X"));
    swd.FieldByName(QStringLiteral("id-swd")).SetAsString(id_swd);
    swd.FieldByName(QStringLiteral("id-inst")).SetAsString(id_inst);
}

void TdmKomunikacjaNFZ::XMLDaneJednostki(XmlNode ANode, TKvnSqlQuery& AQuery, QString id_swd, QString id_inst,
                                         const QString&) {
    DaneFirmyDoWezla(id_swd, id_inst, AQuery);
    XmlNode swd = ANode.AddElement(QStringLiteral("swiadczeniodawca"));
    SetNodeAttribute(swd, QStringLiteral("typ-id-swd"), QStringLiteral("X"));
    SetNodeAttribute(swd, QStringLiteral("id-swd"), id_swd);
    SetNodeAttribute(swd, QStringLiteral("id-inst"), id_inst);
}

void TdmKomunikacjaNFZ::XMLDaneSkierowania(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery,
                                           const QDateTime& skr_data, int skr_firma, int skr_zaklad,
                                           int skr_osoba, const QString& skr_jedn,
                                           const QString& skr_jedn_VIII, const QString& skr_lek_nr,
                                           const QString& skr_lek_typ, const QString& skr_root,
                                           const QString& skr_extension, int AWersja) {
    TKvnXMLNode& zlecenie = ANode.NodeByName(QStringLiteral("zlecenie"));
    zlecenie.FieldByName(QStringLiteral("typ")).SetAsString(QStringLiteral("S"));
    UstawDate(zlecenie, "data", skr_data);
    if (AWersja >= 8 && !skr_root.trimmed().isEmpty() && !skr_extension.trimmed().isEmpty()) {
        TKvnXMLNode& e = zlecenie.NodeByName(QStringLiteral("nfz:e-skier"));
        e.FieldByName(QStringLiteral("root")).SetAsString(skr_root.trimmed());
        e.FieldByName(QStringLiteral("ident")).SetAsString(skr_extension.trimmed());
        return;
    }
    QString regon;
    QString typSwd;
    QString ksiega;
    if (skr_firma > 0) {
        const QString sql =
            QStringLiteral("SELECT regon, centrala, typ_swd, ksiega_rejestrowa FROM Firmy WHERE klucz = ?");
        if (Czytaj(AQuery, sql, skr_firma)) {
            regon = PrzycietyPola(AQuery, "regon");
            typSwd = PrzycietyPola(AQuery, "typ_swd");
            ksiega = PrzycietyPola(AQuery, "ksiega_rejestrowa");
            const int centrala = LiczbaPola(AQuery, "centrala");
            if (regon.isEmpty() && centrala > 0 && Czytaj(AQuery, sql, centrala)) {
                regon = PrzycietyPola(AQuery, "regon");
                typSwd = PrzycietyPola(AQuery, "typ_swd");
                ksiega = PrzycietyPola(AQuery, "ksiega_rejestrowa");
            }
        }
        if (typSwd.isEmpty())
            typSwd = QStringLiteral("PL");
        if (typSwd != u"PL")
            ksiega.clear();
    }
    TKvnXMLNode& swd = zlecenie.NodeByName(QStringLiteral("swd-zlec"));
    if (AWersja >= 3)
        swd.FieldByName(QStringLiteral("nfz:typ-swd")).SetAsString(typSwd);
    swd.FieldByName(QStringLiteral("typ-id"))
        .SetAsString(regon.isEmpty() ? QStringLiteral("K") : QStringLiteral("R"));
    swd.FieldByName(QStringLiteral("id-swd")).SetAsString(regon.isEmpty() ? ksiega : regon);

    QString czescVII = skr_jedn;
    QString czescVIII = skr_jedn_VIII;
    if (skr_zaklad > 0) {
        czescVII.clear();
        czescVIII.clear();
        if (Czytaj(AQuery, QStringLiteral("SELECT NrJednostki, symbol FROM Zaklady WHERE klucz = ?"),
                   skr_zaklad)) {
            czescVII = TekstPola(AQuery, "NrJednostki");
            czescVIII = TekstPola(AQuery, "symbol");
        }
    }
    swd.FieldByName(QStringLiteral("id-kom-org")).SetAsString(CzescVII(czescVII));
    swd.FieldByName(QStringLiteral("id-typ-kom-org")).SetAsString(CzescVIII(czescVIII));

    TKvnXMLNode& personel = swd.NodeByName(QStringLiteral("personel-zlec"));
    if (skr_osoba <= 0) {
        personel.FieldByName(QStringLiteral("typ-pers"))
            .SetAsString(skr_lek_typ.isEmpty() ? QStringLiteral("11") : skr_lek_typ);
        personel.FieldByName(QStringLiteral("npwz")).SetAsString(skr_lek_nr);
    } else if (Czytaj(AQuery, QStringLiteral("SELECT symbol, typ_personelu FROM Osoby WHERE klucz = ?"),
                      skr_osoba)) {
        UstawNiepusty(personel, "typ-pers", TekstPola(AQuery, "typ_personelu"));
        UstawNiepusty(personel, "npwz", TekstPola(AQuery, "symbol"));
    }
}

void TdmKomunikacjaNFZ::XMLDaneOsobowePacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery) {
    TKvnXMLNode& dane = ANode.NodeByName(QStringLiteral("dane-osob"));
    dane.FieldByName(QStringLiteral("imie")).SetAsString(TekstPola(AQuery, "imie"));
    dane.FieldByName(QStringLiteral("imie2")).SetAsString(TekstPola(AQuery, "drugieimie"));
    dane.FieldByName(QStringLiteral("nazwisko")).SetAsString(TekstPola(AQuery, "nazwisko"));
}

void TdmKomunikacjaNFZ::XMLDaneStatPacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery) {
    TKvnXMLNode& stat = ANode.NodeByName(QStringLiteral("pacjent-stat"));
    const QString plec = TekstPola(AQuery, "plec");
    stat.FieldByName(QStringLiteral("plec"))
        .SetAsString(plec == u"M"   ? QStringLiteral("1")
                     : plec == u"K" ? QStringLiteral("2")
                     : plec == u"N" ? QStringLiteral("9")
                                    : QStringLiteral("0"));
    const QDateTime urodzenie = DataPola(AQuery, "DataUrodzenia");
    if (PowyzejZera(urodzenie))
        UstawDate(stat, "data-urodz", urodzenie);
}

void TdmKomunikacjaNFZ::XMLDaneAdresowePacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery,
                                                const QString& NazwaWezla, const QString& RodzajAdresu,
                                                bool DajPanstwo, bool DajKodTeryt,
                                                const QString& vPoleTeryt) {
    const auto kolumna = [&](const char* suffix) {
        return TekstKolumny(AQuery, RodzajAdresu + QString::fromLatin1(suffix));
    };
    const QString kod = kolumna("KodPocztowy");
    const QString miejscowosc = kolumna("Miejscowosc");
    const QString ulica = kolumna("Ulica");
    const QString dom = kolumna("Dom");
    const QString lokal = kolumna("Lokal");
    const QString teryt = kolumna("KodTeryt");
    QString panstwo;
    if (!DajPanstwo) {
        bool pusty = true;
        for (const QString* v : {&kod, &miejscowosc, &ulica, &dom, &lokal, &teryt})
            pusty = pusty && v->trimmed().isEmpty();
        if (pusty)
            return;
    }
    TKvnXMLNode& adres = ANode.NodeByName(NazwaWezla);
    if (DajPanstwo) {
        if (RodzajAdresu.compare(u"ADR", Qt::CaseInsensitive) == 0)
            panstwo = kolumna("Panstwo").trimmed();
        if (panstwo.isEmpty())
            panstwo = QStringLiteral("PL");
        adres.FieldByName(QStringLiteral("panstwo")).SetAsString(panstwo);
    }
    if (kod.trimmed() != u"-")
        adres.FieldByName(QStringLiteral("kod-pocztowy")).SetAsString(kod);
    adres.FieldByName(QStringLiteral("miejscowosc")).SetAsString(miejscowosc);
    adres.FieldByName(QStringLiteral("ulica")).SetAsString(ulica);
    adres.FieldByName(QStringLiteral("nr-domu")).SetAsString(dom);
    adres.FieldByName(QStringLiteral("nr-lok")).SetAsString(lokal);
    const bool krajowy =
        RodzajAdresu.compare(u"ADR", Qt::CaseInsensitive) == 0 && NazwaWezla == u"adres" && panstwo == u"PL";
    if ((DajKodTeryt && !teryt.trimmed().isEmpty()) || krajowy)
        adres.FieldByName(vPoleTeryt).SetAsString(teryt);
}

void TdmKomunikacjaNFZ::XMLDajPacjenta(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, TKvnSqlQuery& BQuery,
                                       int vPacjent, bool vJestKoordynacja, bool, bool, bool vUbezp_poza_U,
                                       const QDateTime& prz_data, const QString& NumerKsiegi, int vWersja) {
    Czytaj(AQuery, QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = ?"), vPacjent);
    const QString pesel = PrzycietyPola(AQuery, "Pesel");
    TKvnXMLNode& ident = ANode.NodeByName(QStringLiteral("ident-pacj"));
    const auto osoba = [&](const char* typ) {
        ident.FieldByName(QStringLiteral("typ-osoby")).SetAsString(QString::fromLatin1(typ));
    };
    const QDateTime urodzenie = DataPola(AQuery, "DataUrodzenia");
    const bool niemowle = !PowyzejZera(urodzenie) || urodzenie.date().daysTo(prz_data.date()) <= 180;
    const int rodzic = LiczbaPola(AQuery, "ubezpieczyciel");
    if (Tozsamosc(ident, AQuery)) {
        osoba("P");
    } else if (niemowle && rodzic > 0) {
        Czytaj(BQuery, QStringLiteral("SELECT pesel, typdowodu, dowod FROM Pacjenci WHERE klucz = ?"),
               rodzic);
        osoba("O");
        Tozsamosc(ident, BQuery);
    } else if (!NumerKsiegi.isEmpty()) {
        osoba("P");
        ident.FieldByName(QStringLiteral("typ-id")).SetAsString(QStringLiteral("NN"));
        ident.FieldByName(QStringLiteral("id-osoby")).SetAsString(NumerKsiegi);
    }
    if (vWersja > 0 && vJestKoordynacja && !pesel.isEmpty())
        ident.FieldByName(QStringLiteral("pesel-ue")).SetAsString(pesel);
    if (vJestKoordynacja || pesel.isEmpty())
        XMLDaneStatPacjenta(ANode, AQuery);
    const bool zwykly = BezDanychCudzoziemca(AQuery);
    if (!(!pesel.isEmpty() && !vUbezp_poza_U && zwykly))
        XMLDaneOsobowePacjenta(ANode, AQuery);
    if (zwykly && !vUbezp_poza_U)
        return;
    TKvnXMLNode& dane = ANode.NodeByName(QStringLiteral("dane-osob"));
    bool bezPobytu = true;
    for (const char* c :
         {"MSZKodPocztowy", "MSZMiejscowosc", "MSZUlica", "MSZDom", "MSZLokal", "MSZKodTeryt"})
        bezPobytu = bezPobytu && PrzycietyPola(AQuery, c).isEmpty();
    const QString teryt = QStringLiteral("teryt");
    if (bezPobytu) {
        XMLDaneAdresowePacjenta(dane, AQuery, QStringLiteral("adres"), QStringLiteral("ADR"), false, true,
                                teryt);
    } else {
        XMLDaneAdresowePacjenta(dane, AQuery, QStringLiteral("adres"), QStringLiteral("ADR"), true, true,
                                teryt);
        XMLDaneAdresowePacjenta(dane, AQuery, QStringLiteral("adres-w-polsce"), QStringLiteral("MSZ"), false,
                                true, teryt);
    }
}

void TdmKomunikacjaNFZ::XMLUprawnienie(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, int IdUpraw) {
    if (PrzycietyPola(AQuery, "dok_ubezp_typ_instytucji") == u"P")
        return;
    ANode.FieldByName(QStringLiteral("nfz:id-upraw"))
        .SetAsString(IdentyfikatorUprawnienia(AQuery, IdUpraw, false));
    UstawNiepusty(ANode, "panstwo", TekstPola(AQuery, "dok_ubezp_panstwo"));
    ANode.FieldByName(QStringLiteral("tytul-uprawn")).SetAsString(TytulUprawnienia(AQuery));
    PodmiotFinansujacy(ANode, AQuery, false);

    const QString typ = PrzycietyPola(AQuery, "dok_ubezp_typ_dokum");
    const QString numer = TekstPola(AQuery, "dok_ubezp_numer");
    const auto data = [&](TKvnXMLNode& n, const char* name) {
        UstawDate(
            n, name,
            DataPola(AQuery,
                     (QByteArrayLiteral("dok_ubezp_") + QByteArray(name).replace('-', '_')).constData()));
    };
    const auto dokument = [&](const char* name) -> TKvnXMLNode& {
        return ANode.NodeByName(QStringLiteral("dokument")).NodeByName(QString::fromLatin1(name));
    };
    const auto ue = [&](const char* name) -> TKvnXMLNode& {
        return dokument("dokum-ue").NodeByName(QString::fromLatin1(name));
    };
    if (typ == u"K") {
        dokument("karta").FieldByName(QStringLiteral("numer")).SetAsString(numer);
    } else if (typ == u"D") {
        TKvnXMLNode& d = dokument("decyzja");
        d.FieldByName(QStringLiteral("numer")).SetAsString(numer);
        data(d, "data-od");
    } else if (typ == u"Z") {
        TKvnXMLNode& d = ue("ekuz");
        d.FieldByName(QStringLiteral("numer")).SetAsString(numer);
        data(d, "data-do");
    } else if (typ == u"C") {
        TKvnXMLNode& d = ue("certyfikat");
        UstawNiepusty(d, "nfz:numer-cert", numer);
        data(d, "data-wyst");
        data(d, "data-od");
        data(d, "data-do");
    } else if (typ == u"P") {
        TKvnXMLNode& d = ue("poswiadcz");
        d.FieldByName(QStringLiteral("numer")).SetAsString(numer);
        data(d, "data-wyst");
        data(d, "data-od");
        data(d, "data-do");
    } else if (typ == u"E") {
        TKvnXMLNode& d = ue("druk-e");
        d.FieldByName(QStringLiteral("rodzaj")).SetAsString(TekstPola(AQuery, "dok_ubezp_rodzaj_e"));
        data(d, "data-wyst");
        data(d, "data-od");
        data(d, "data-do");
    } else if (typ == u"I") {
        TKvnXMLNode& d = dokument("dokum-inne-upraw");
        d.FieldByName(QStringLiteral("nazwa")).SetAsString(TekstPola(AQuery, "dok_ubezp_nazwa"));
        d.FieldByName(QStringLiteral("nr-dok")).SetAsString(numer);
        data(d, "data-wyst");
        d.FieldByName(QStringLiteral("podm-wyst")).SetAsString(TekstPola(AQuery, "dok_ubezp_podmiot"));
        UstawNiepusty(d, "npwz", TekstPola(AQuery, "dok_ubezp_npwz"));
    } else if (typ == u"L") {
        TKvnXMLNode& d = dokument("karta-polaka");
        d.FieldByName(QStringLiteral("numer")).SetAsString(numer);
        UstawDate(d, "data-waznosci", DataPola(AQuery, "dok_ubezp_data_do"));
    }
}

void TdmKomunikacjaNFZ::XMLUprawnienie2013(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, int IdUpraw,
                                           const QDateTime& vDataPrzyjecia, const QDateTime& vDataWypisu,
                                           int vWersja) {
    const QString nazwa = TekstPola(AQuery, "dok_ubezp_nazwa");
    QString nip = BezKresekISpacji(nazwa);
    QString blad;
    SprawdzNipUE(QStringLiteral("PL"), nip, blad);
    if (!blad.isEmpty())
        nip.clear();
    if (PrzycietyPola(AQuery, "dok_ubezp_typ_instytucji") == u"P")
        return;
    ANode.FieldByName(QStringLiteral("id-okresu"))
        .SetAsString(IdentyfikatorUprawnienia(AQuery, IdUpraw, true));
    const QString panstwo = PrzycietyPola(AQuery, "dok_ubezp_panstwo");
    ANode.FieldByName(QStringLiteral("panstwo"))
        .SetAsString(panstwo.isEmpty() ? QStringLiteral("PL") : panstwo);
    ANode.FieldByName(QStringLiteral("tytul-uprawn")).SetAsString(TytulUprawnienia(AQuery));
    const QDateTime poczatek = DataPola(AQuery, "dok_ubezp_poczatek");
    const QDateTime koniec = DataPola(AQuery, "dok_ubezp_koniec");
    UstawDate(ANode, "data-od", PowyzejZera(poczatek) ? poczatek : vDataPrzyjecia);
    UstawDate(ANode, "data-do", PowyzejZera(koniec) ? koniec : vDataWypisu);
    PodmiotFinansujacy(ANode, AQuery, true);

    const QString typ = PrzycietyPola(AQuery, "dok_ubezp_typ_dokum");
    const QString numer = TekstPola(AQuery, "dok_ubezp_numer");
    const bool v1 = vWersja == 1;
    const auto data = [&](TKvnXMLNode& n, const char* name, const char* column) {
        UstawDate(n, name, DataPola(AQuery, column));
    };
    const auto dokument = [&](const char* name) -> TKvnXMLNode& {
        // These kinds of proof each stand in an "of-dokument" of their own; the rest share one.
        if (JestWsrod(typ, {u"R", u"U", u"G", u"S", u"B"}))
            return DodajWezel(ANode, QStringLiteral("of-dokument"), kFormatLiczby)
                .NodeByName(QString::fromLatin1(name));
        return ANode.NodeByName(QStringLiteral("of-dokument")).NodeByName(QString::fromLatin1(name));
    };
    const auto ue = [&](const char* name) -> TKvnXMLNode& {
        return dokument("of-dokum-ue").NodeByName(QString::fromLatin1(name));
    };
    const auto numerDo = [&](TKvnXMLNode& n) { n.FieldByName(QStringLiteral("numer")).SetAsString(numer); };
    const auto nipFirmy = [&](TKvnXMLNode& n) {
        if (!nazwa.isEmpty())
            n.FieldByName(QStringLiteral("nip")).SetAsString(nip);
    };
    if (typ == u"K") {
        numerDo(dokument("of-karta"));
    } else if (typ == u"D") {
        TKvnXMLNode& d = dokument("of-decyzja");
        numerDo(d);
        data(d, "data-od", "dok_ubezp_data_od");
        data(d, "data-do", "dok_ubezp_data_do");
    } else if (typ == u"Z") {
        TKvnXMLNode& d = ue("of-ekuz");
        numerDo(d);
        data(d, "data-do", "dok_ubezp_data_do");
    } else if (typ == u"C") {
        TKvnXMLNode& d = ue("of-certyfikat");
        UstawNiepusty(d, "numer-cert", numer);
        data(d, "data-wyst", "dok_ubezp_data_wyst");
        data(d, "data-od", "dok_ubezp_data_od");
        data(d, "data-do", "dok_ubezp_data_do");
    } else if (typ == u"P") {
        TKvnXMLNode& d = ue("of-poswiadcz");
        numerDo(d);
        data(d, "data-wyst", "dok_ubezp_data_wyst");
        data(d, "data-od", "dok_ubezp_data_od");
        data(d, "data-do", "dok_ubezp_data_do");
    } else if (typ == u"E") {
        TKvnXMLNode& d = ue("of-druk-e");
        d.FieldByName(QStringLiteral("rodzaj")).SetAsString(TekstPola(AQuery, "dok_ubezp_rodzaj_e"));
        data(d, "data-wyst", "dok_ubezp_data_wyst");
        data(d, "data-od", "dok_ubezp_data_od");
        data(d, "data-do", "dok_ubezp_data_do");
    } else if (typ == u"I") {
        TKvnXMLNode& d = dokument("of-dokum-inne-upraw");
        d.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwa);
        d.FieldByName(QStringLiteral("nr-dok")).SetAsString(numer);
        data(d, "data-wyst", "dok_ubezp_data_wyst");
        d.FieldByName(QStringLiteral("podm-wyst")).SetAsString(TekstPola(AQuery, "dok_ubezp_podmiot"));
        UstawNiepusty(d, "npwz", TekstPola(AQuery, "dok_ubezp_npwz"));
    } else if (typ == u"L") {
        TKvnXMLNode& d = dokument("of-karta-polaka");
        numerDo(d);
        data(d, "data-waznosci", "dok_ubezp_data_do");
    } else if (typ == u"R") {
        TKvnXMLNode& d = dokument("of-rmua");
        nipFirmy(d);
        if (v1) {
            d.FieldByName(QStringLiteral("miesiac"))
                .SetAsString(
                    QStringLiteral("%1").arg(LiczbaPola(AQuery, "dok_ubezp_miesiac"), 2, 10, QChar(u'0')));
            d.FieldByName(QStringLiteral("rok")).SetAsString(TekstPola(AQuery, "dok_ubezp_rok"));
        }
    } else if (typ == u"U") {
        TKvnXMLNode& d = dokument("of-leg-ubezp");
        nipFirmy(d);
        if (v1)
            data(d, "data-potw", "dok_ubezp_data_wyst");
    } else if (typ == u"M") {
        TKvnXMLNode& d = dokument("of-leg-em");
        UstawNiepusty(d, "numer", numer);
        if (v1) {
            data(d, "data-wyst", "dok_ubezp_data_wyst");
            d.FieldByName(QStringLiteral("instytucja")).SetAsString(TekstPola(AQuery, "dok_ubezp_zus"));
        }
    } else if (typ == u"G") {
        TKvnXMLNode& d = dokument("of-zgloszenie");
        nipFirmy(d);
        if (v1) {
            data(d, "data-zglosz", "dok_ubezp_data_wyst");
            data(d, "data-oplac", "dok_ubezp_data_do");
            QString zgloszenie = TekstPola(AQuery, "dok_ubezp_zgloszenie");
            if (zgloszenie == u"ZCN")
                zgloszenie = QStringLiteral("ZCNA");
            d.FieldByName(QStringLiteral("typ")).SetAsString(zgloszenie);
        }
    } else if (typ == u"S") {
        TKvnXMLNode& d = dokument("of-zaswiadczenie");
        nipFirmy(d);
        if (v1) {
            data(d, "data-wyst", "dok_ubezp_data_wyst");
            data(d, "data-od", "dok_ubezp_data_od");
            data(d, "data-do", "dok_ubezp_data_do");
        }
    } else if (typ == u"B") {
        TKvnXMLNode& d = dokument("of-karta-pobyt");
        numerDo(d);
        d.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwa);
        data(d, "data", "dok_ubezp_data_wyst");
        data(d, "data-do", "dok_ubezp_data_do");
        d.FieldByName(QStringLiteral("rodzaj-zezw")).SetAsString(TekstPola(AQuery, "dok_ubezp_podmiot"));
    } else if (typ == u"N") {
        TKvnXMLNode& d = dokument("of-inny");
        d.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwa);
        numerDo(d);
        data(d, "data-wyst", "dok_ubezp_data_wyst");
        d.FieldByName(QStringLiteral("podmiot")).SetAsString(TekstPola(AQuery, "dok_ubezp_podmiot"));
    } else if (typ == u"W") {
        TKvnXMLNode& d = dokument("of-dokument-el");
        d.FieldByName(QStringLiteral("id")).SetAsString(numer);
        data(d, "data", "dok_ubezp_data_wyst");
    } else if (typ == u"O") {
        TKvnXMLNode& d = dokument("of-oswiadczenie");
        d.FieldByName(QStringLiteral("id")).SetAsString(numer);
        data(d, "data", "dok_ubezp_data_wyst");
        data(d, "data-od", "dok_ubezp_data_od");
        data(d, "data-do", "dok_ubezp_data_do");
        d.FieldByName(QStringLiteral("typ-oswiadczenia")).SetAsString(TekstPola(AQuery, "dok_ubezp_osw_typ"));
        d.FieldByName(QStringLiteral("podstawa-uprawnien-do-swiadczen"))
            .SetAsInteger(PrzycietyPola(AQuery, "dok_ubezp_osw_pdst").toInt());
    }
}

void TdmKomunikacjaNFZ::XMLPersonel(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, int vOsoba) {
    if (vOsoba <= 0 ||
        !Czytaj(AQuery, QStringLiteral("SELECT symbol, pesel, typ_personelu FROM Osoby WHERE klucz = ?"),
                vOsoba))
        return;
    const QString typ = TekstPola(AQuery, "typ_personelu");
    if (!typ.isEmpty())
        ANode.FieldByName(QStringLiteral("typ-pers"))
            .SetAsInteger(LiczbaZTekstu(typ, QStringLiteral("TYP_PERSONELU")));
    const QString symbol = TekstPola(AQuery, "symbol");
    const QString pesel = TekstPola(AQuery, "pesel");
    if (!symbol.isEmpty()) {
        ANode.FieldByName(QStringLiteral("typ")).SetAsInteger(1);
        ANode.FieldByName(QStringLiteral("wartosc")).SetAsString(symbol);
    } else if (!pesel.isEmpty()) {
        ANode.FieldByName(QStringLiteral("typ")).SetAsInteger(2);
        ANode.FieldByName(QStringLiteral("wartosc")).SetAsString(pesel);
    }
}

void TdmKomunikacjaNFZ::XMLDodatkoweUprawnienia(TKvnXMLNode& ANode, const KvnRecordFields& AQuery) {
    const QString po = PrzycietyPola(AQuery, "uprawnienie_po");
    if (po == u"PO-MON")
        ANode.FieldByName(QStringLiteral("upraw-dod")).SetAsString(QStringLiteral("42MON"));
    else if (po == u"PO-MSWIA")
        ANode.FieldByName(QStringLiteral("upraw-dod")).SetAsString(QStringLiteral("42MSWIA"));
    else if (po != u"AZ")
        ANode.FieldByName(QStringLiteral("upraw-dod")).SetAsString(po);
    const QString nazwa = PrzycietyPola(AQuery, "dok_po_nazwa");
    if (nazwa.isEmpty())
        return;
    TKvnXMLNode& dok = ANode.NodeByName(QStringLiteral("dok-upr-dod"));
    dok.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwa);
    UstawNiepusty(dok, "id-dok", PrzycietyPola(AQuery, "dok_po_numer"));
    UstawDate(dok, "data-wyst", DataPola(AQuery, "dok_po_data_wyst"));
    UstawDate(dok, "data-do", DataPola(AQuery, "dok_po_data_do"));
}

void TdmKomunikacjaNFZ::XMLDodatkoweKryteria(TKvnXMLNode& ANode, const KvnRecordFields& AQuery) {
    QString reszta = TekstPola(AQuery, "dodatkowe_kryterium");
    while (!reszta.isEmpty() && reszta != u";") {
        const qsizetype sep = reszta.indexOf(u';');
        const QString item = sep < 0 ? reszta : reszta.left(sep);
        reszta = sep < 0 ? QString() : reszta.mid(sep + 1);
        DodajWezel(ANode, QStringLiteral("nfz:dod-kryterium"), kFormatLiczby)
            .FieldByName(QStringLiteral("dod-kryterium"))
            .SetAsString(item);
    }
}
