#include "accounting/oAutomaty.h"

#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncAccounting.h"

namespace {

// Columns a row may lack (an older table, a narrower query) read as empty or 0.
class TWiersz {
public:
    explicit TWiersz(const KvnRecordFields& row) : m_row(row) {}

    QString Tekst(const char* name) const {
        const int index = m_row.FieldIndex(QString::fromLatin1(name));
        return index < 0 ? QString() : TKvnRecordField(m_row, index).AsString().trimmed();
    }
    int Liczba(const char* name) const {
        const int index = m_row.FieldIndex(QString::fromLatin1(name));
        return index < 0 ? 0 : TKvnRecordField(m_row, index).AsInteger();
    }

private:
    const KvnRecordFields& m_row;
};

const QString kDekretacja = QStringLiteral("Dekretacja");

using TWykazDanych = std::vector<std::unique_ptr<TDaneDoKsiegowania>>;

// The first accumulator made for the description, appended when there is none.
template <typename TOpis>
TDaneDoKsiegowania& PierwszeDane(TWykazDanych& wykaz, TOpis& opis, TOpis* TDaneDoKsiegowania::*dla) {
    for (const auto& d : wykaz)
        if (d.get()->*dla == &opis)
            return *d;
    wykaz.push_back(std::make_unique<TDaneDoKsiegowania>(opis));
    return *wykaz.back();
}

void WyczyscDane(TWykazDanych& wykaz, bool usuwanie) {
    if (usuwanie) {
        wykaz.clear();
        return;
    }
    for (const auto& d : wykaz)
        d->Wyczysc();
}

// The own firm is a VAT payer when its row says "J".
QString DomyslneRozliczenieVat(int podmiot) {
    const int firma =
        PodmiotVariables(podmiot).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT vat FROM firmy WHERE klucz = :klucz")};
    query->Params = {firma};
    query->Open();
    return !query->Eof() && query->Fields(0).AsString().trimmed() == u"J" ? QStringLiteral("O")
                                                                          : QStringLiteral("B");
}

} // namespace

TOpisPozDefDokksiegowego::TOpisPozDefDokksiegowego(const KvnRecordFields& AQuery) {
    const TWiersz w(AQuery);
    Definicja = w.Liczba("DEFINICJA");
    Rok = w.Liczba("ROK");
    Zaklad = w.Liczba("ZAKLAD");
    Lp = w.Liczba("LP");
    Podmiot = w.Liczba("PODMIOT_FINANSOWY");
    Ident = w.Tekst("IDENT");
    TypPozycji = w.Tekst("TYPPOZYCJI");
    Operacja = w.Tekst("OPERACJA");
    Klucze = w.Tekst("KLUCZE");
    TypDotyczy = w.Tekst("TYPDOTYCZY");
    Dotyczy = w.Liczba("DOTYCZY");
    Szablon = w.Tekst("SZABLON");
    Strona = w.Tekst("STRONA");
    Dane = TKvnParamList(w.Tekst("DANE"));
    const auto d = [this](const char* key) {
        return Dane.ReadAsString(kDekretacja, QString::fromLatin1(key));
    };
    Ewidencja = d("EwidencjaPomocnicza");
    SzablonKonta = d("SzablonKonta");
    StronaKonta = d("StronaSzablonu");
    Znak = d("Znak");
    TypKwoty = d("Kwota");
    TypVatu = d("MiesiacVat");
    DlaUrzedu = d("DlaUrzedu");
    WierszVat7 = d("WierszVat7");
    DotyczyVat = d("DotyczyVat");
    TypRejestruVat = d("TypRejestruVat");
    RejestrVat = Dane.ReadAsInteger(kDekretacja, QStringLiteral("RejestrVat"), 0);
    DzialanieRejestruVat = d("DzialanieRejestruVAT");
    PozCennika = Dane.ReadAsInteger(kDekretacja, QStringLiteral("PozycjaCennika"), 0);
    Korekta = d("Korekta");
    if (Korekta.isEmpty())
        Korekta = d("KorektaVat");
    GrupyFirm = d("GrupyFirm");
    TypPlatnosci = d("TypPlatnosci");
    RodzajFaktury = d("RodzajeFaktur");
    Procent = ReadAsCurrency(Dane, kDekretacja, QStringLiteral("Procent"));
    VatKoszty = d("VatKoszty");
    GrupaMaterialow = d("GrupaMaterialow");
    PodtypyRwZw = d("PodtypyRwZw");
    TypWizyty = d("TypWizyty");
}

TDaneDoKsiegowania::TDaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego)
    : OpisDefDokksiegowego(&AOpisDefDokksiegowego) {
    const TOpisDefDokksiegowego& d = AOpisDefDokksiegowego;
    Definicja = d.Klucz;
    Automat = d.Automat;
    LpAutomatu = d.Lp;
    Lp = d.Lp;
    Klucze = d.Klucze;
    TypDotyczy = d.TypDotyczy;
    Dotyczy = d.Dotyczy;
    Szablon = d.Szablon;
    Strona = d.Strona;
    BezWyksiegowania = d.BezWyksiegowania;
    Symbol = d.Nazwa;
    Operacja = d.Rodzaj;
    Wyczysc();
}

TDaneDoKsiegowania::TDaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego)
    : OpisDefDokksiegowego(AOpisPozDefDokksiegowego.OpisDefDokksiegowego),
      OpisPozDefDokksiegowego(&AOpisPozDefDokksiegowego) {
    const TOpisPozDefDokksiegowego& p = AOpisPozDefDokksiegowego;
    Definicja = p.Definicja;
    if (OpisDefDokksiegowego) {
        Automat = OpisDefDokksiegowego->Automat;
        LpAutomatu = OpisDefDokksiegowego->Lp;
        Symbol = OpisDefDokksiegowego->Nazwa;
        BezWyksiegowania = OpisDefDokksiegowego->BezWyksiegowania;
    }
    Lp = p.Lp;
    Klucze = p.Klucze;
    TypDotyczy = p.TypDotyczy;
    Dotyczy = p.Dotyczy;
    Strona = p.Strona;
    TypPozycji = p.TypPozycji;
    Operacja = p.Operacja;
    Szablon = p.Szablon;
    SzablonAnalityk = p.Szablon;
    Wyczysc();
}

TPPozycjaKsiegowania TDaneDoKsiegowania::PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy,
                                                            const QString& AKlucze, int AKlas1, int AKlas2,
                                                            int AKlas3, const QString& AStrona) {
    for (const auto& p : Pozycje) {
        if (p->TypDotyczy != ATypDotyczy || p->Dotyczy != ADotyczy || p->Strona != AStrona)
            continue;
        if (!AKlucze.isEmpty() && p->Klucze == AKlucze)
            return p.get();
        if (AKlucze.isEmpty() && p->Klucze.isEmpty() && p->Klasyfikacja1 == AKlas1 &&
            p->Klasyfikacja2 == AKlas2 && p->Klasyfikacja3 == AKlas3)
            return p.get();
    }
    auto nowa = std::make_unique<TPozycjaKsiegowania>();
    nowa->TypDotyczy = ATypDotyczy;
    nowa->Dotyczy = ADotyczy;
    nowa->Klucze = AKlucze;
    nowa->Klasyfikacja1 = AKlas1;
    nowa->Klasyfikacja2 = AKlas2;
    nowa->Klasyfikacja3 = AKlas3;
    nowa->Strona = AStrona;
    Pozycje.push_back(std::move(nowa));
    return Pozycje.back().get();
}

TPPozycjaKsiegowania TDaneDoKsiegowania::PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy,
                                                            const QString& AKlucze, int AKlas1, int AKlas2,
                                                            int AKlas3, KvnCurrency AWsp, KvnCurrency AKwota,
                                                            const QString& ASymbol, const QString& AOpis,
                                                            const QDateTime& AData, KvnCurrency AWltKwota,
                                                            const QString& AWltKraj, const QString& AStrona) {
    TPPozycjaKsiegowania p =
        PozycjaKsiegowania(ATypDotyczy, ADotyczy, AKlucze, AKlas1, AKlas2, AKlas3, AStrona);
    p->Wspolczynnik += AWsp;
    p->Kwota += AKwota;
    p->WltKwota += AWltKwota;
    if (!AWltKraj.isEmpty())
        p->WltKraj = AWltKraj;
    if (!ASymbol.isEmpty())
        p->Symbol = ASymbol;
    if (!AOpis.isEmpty())
        p->Opis = AOpis;
    if (AData.isValid())
        p->Data = AData;
    Kwota = (Kwota + AKwota).Rounded();
    WltKwota = (WltKwota + AWltKwota).Rounded();
    if (!AWltKraj.isEmpty())
        WltKraj = AWltKraj;
    return p;
}

TPPozycjaKsiegowania TDaneDoKsiegowania::PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy,
                                                            KvnCurrency AWsp, KvnCurrency AKwota,
                                                            const QString& ASymbol, const QString& AOpis,
                                                            const QDateTime& AData, KvnCurrency AWltKwota,
                                                            const QString& AWltKraj, const QString& AStrona) {
    return PozycjaKsiegowania(ATypDotyczy, ADotyczy, {}, 0, 0, 0, AWsp, AKwota, ASymbol, AOpis, AData,
                              AWltKwota, AWltKraj, AStrona);
}

void TDaneDoKsiegowania::Wyczysc() {
    Pozycje.clear();
    Klasyfikacja1 = Klasyfikacja2 = Klasyfikacja3 = 0;
    SrodekTrwaly = 0;
    Kwota = {};
    WltKwota = {};
    Data = {};
    WltKraj.clear();
}

TOpisDefDokksiegowego::TOpisDefDokksiegowego(int AKlucz, int ARok, const QString& APodTypZewnetrzny) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE klucz = :klucz AND rok = :rok")};
    query->Params = {AKlucz, ARok};
    query->Open();
    Czytaj(*query);
    CzytajPozycje(APodTypZewnetrzny);
}

TOpisDefDokksiegowego::TOpisDefDokksiegowego(const KvnRecordFields& AQuery,
                                             const QString& APodTypZewnetrzny) {
    Czytaj(AQuery);
    CzytajPozycje(APodTypZewnetrzny);
}

TOpisDefDokksiegowego::~TOpisDefDokksiegowego() = default;

void TOpisDefDokksiegowego::Czytaj(const KvnRecordFields& AQuery) {
    const TWiersz w(AQuery);
    Klucz = w.Liczba("KLUCZ");
    Rok = w.Liczba("ROK");
    Zaklad = w.Liczba("ZAKLAD");
    Podmiot = w.Liczba("PODMIOT_FINANSOWY");
    Automat = w.Liczba("AUTOMATPK");
    Lp = w.Liczba("LP");
    Typ = w.Tekst("TYP");
    Rodzaj = w.Tekst("RODZAJ");
    PodRodzaj = w.Tekst("PODRODZAJ");
    Nazwa = TranslatePolish(w.Tekst("NAZWA"), false);
    const QString kod = w.Tekst("BEZWYKSIEGOWANIA").toUpper();
    BezWyksiegowania = kod == u"T" || kod == u"U" || kod == u"B" || kod == u"R";
    ZmianaZnaku = kod == u"U";
    WgAnalityk = kod == u"B" || kod == u"A";
    WgSzablonu = kod == u"R" || kod == u"S";
    Klucze = w.Tekst("KLUCZE");
    TypDotyczy = w.Tekst("TYPDOTYCZY");
    Dotyczy = w.Liczba("DOTYCZY");
    Szablon = w.Tekst("SZABLON");
    Strona = w.Tekst("STRONA");
    Klucze_VAT = w.Tekst("KLUCZE_VAT");
    TypDotyczy_VAT = w.Tekst("TYPDOTYCZY_VAT");
    Dotyczy_VAT = w.Liczba("DOTYCZY_VAT");
    Odejmowac_VAT = w.Tekst("ODEJMOWAC_VAT") == u"T";
    Czerwony_VAT = w.Tekst("CZERWONY_VAT") == u"T";
    Klucze_DRK = w.Tekst("KLUCZE_DRK");
    TypDotyczy_DRK = w.Tekst("TYPDOTYCZY_DRK");
    Dotyczy_DRK = w.Liczba("DOTYCZY_DRK");
    Klucze_URK = w.Tekst("KLUCZE_URK");
    TypDotyczy_URK = w.Tekst("TYPDOTYCZY_URK");
    Dotyczy_URK = w.Liczba("DOTYCZY_URK");
    Klasyfikacja1 = w.Liczba("KLASYFIKACJA1");
    Klasyfikacja2 = w.Liczba("KLASYFIKACJA2");
    Klasyfikacja3 = w.Liczba("KLASYFIKACJA3");
    Wymagane1 = w.Tekst("WYMAGANE1").toUpper() == u"T";
    Wymagane2 = w.Tekst("WYMAGANE2").toUpper() == u"T";
    Wymagane3 = w.Tekst("WYMAGANE3").toUpper() == u"T";
    Zaliczki = w.Tekst("ZALICZKI");
    Dane = TKvnParamList(TranslatePolish(w.Tekst("DANE"), false));

    const auto s = [this](const char* section, const char* key) {
        return Dane.ReadAsString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const auto tak = [&s](const char* section, const char* key, const char* value) {
        return s(section, key) == QLatin1String(value);
    };
    DomyslneTypDotyczy = s("Domyslne", "TypDotyczy");
    if (DomyslneTypDotyczy.isEmpty())
        DomyslneTypDotyczy = QStringLiteral("K");
    TypParagonu = s("Fiskal", "Typ");
    PortParagonu = s("Fiskal", "Port");
    ParamParagonu = s("Fiskal", "Param");
    RodzajFaktury = s("Domyslne", "RodzajFaktury");
    TerminPlatnosci = Dane.ReadAsInteger(QStringLiteral("Ogolne"), QStringLiteral("TerminPlatnosci"), 0);
    TypPlatnosci = s("Ogolne", "TypPlatnosci");
    RodzajeCen = s("Ogolne", "RodzajeCen");
    SymbolDowodu = s("Domyslne", "SymbolDowodu");
    KorektyNumeracja = s("Korekty", "Numeracja");
    KorektySymbol = s("Korekty", "Symbol");
    BlokadaPoDrukowaniu = tak("Blokada", "Blokada", "PDr");
    BlokadaPoprzedniegoKB = tak("Blokada", "Kwota", "T");
    WartoscPZ = s("Domyslne", "WartoscPZ");
    NumeracjaRoczna = tak("Domyslne", "NumeracjaRoczna", "T");
    NumeracjaKpKw = tak("Domyslne", "NumeracjaKpKw", "T");
    Wielodostep = tak("Domyslne", "Wielodostep", "T");
    BlokadaBledowDekretacji =
        Dane.ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("BlokadaBledowDekretacji"), false);
    RozliczenieVAT = s("Domyslne", "RozliczenieVat");
    if (RozliczenieVAT.isEmpty())
        RozliczenieVAT = DomyslneRozliczenieVat(Podmiot);
    DomyslnaStawkaVAT = RozliczenieVAT == u"B" ? QStringLiteral("E") : QStringLiteral("A");

    const bool walutaWprost = tak("Waluta", "Waluta", "T");
    const auto podrodzajW = [this](const char* lista) {
        return !PodRodzaj.isEmpty() && QString::fromLatin1(lista).contains(PodRodzaj);
    };
    if (Typ == u"P")
        Waluta = walutaWprost;
    else if (Typ == u"F")
        Waluta = podrodzajW("WDT;EXP;PRF") || walutaWprost;
    else if (Typ == u"Z")
        Waluta = podrodzajW("WNT;IMP") || walutaWprost;
    else if (Typ == u"K" || Typ == u"B")
        Waluta = !Klucze_DRK.isEmpty() && !Klucze_URK.isEmpty();
}

void TOpisDefDokksiegowego::CzytajPozycje(const QString& APodTypZewnetrzny) {
    auto query = NewQuery();
    if (Typ == u"C" && (APodTypZewnetrzny == u"K" || APodTypZewnetrzny == u"B")) {
        query->SQL = {QStringLiteral("SELECT P.* FROM PozDefinicjiDokKsiegowych P, DefinicjeDokKsiegowych D"),
                      QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(Podmiot, QStringLiteral("D")),
                      QStringLiteral("  AND D.Rok = :rok AND D.Typ = 'C' AND D.Rodzaj IN (:r1, :r2)"),
                      QStringLiteral("  AND P.Definicja = D.Klucz AND P.Rok = D.Rok"),
                      QStringLiteral("ORDER BY P.Ident, P.Lp")};
        query->Params = {Rok, QStringLiteral("_KB"),
                         APodTypZewnetrzny == u"K" ? QStringLiteral("_KK") : QStringLiteral("_BB")};
        query->Open();
        for (; !query->Eof(); query->Next()) {
            Skladniki.push_back(std::make_unique<TOpisPozDefDokksiegowego>(*query));
            Skladniki.back()->OpisDefDokksiegowego = this;
        }
        query->Close();
    }
    if (Typ == u"K" || Typ == u"B") {
        // A cash report posts by the lines of every cash-document register of its entity and year.
        query->SQL = {
            QStringLiteral("SELECT P.* FROM PozDefinicjiDokKsiegowych P, DefinicjeDokKsiegowych D"),
            QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(Podmiot, QStringLiteral("P")),
            QStringLiteral("  AND P.Rok = :rok AND D.Klucz = P.Definicja AND D.Rok = P.Rok AND D.Typ = :typ"),
            QStringLiteral("ORDER BY P.Definicja, P.Ident, P.Lp")};
        query->Params = {Rok, Typ.toLower()};
    } else {
        query->SQL = {QStringLiteral("SELECT * FROM PozDefinicjiDokKsiegowych"),
                      QStringLiteral("WHERE Definicja = :definicja AND Rok = :rok"),
                      QStringLiteral("ORDER BY Ident, Lp")};
        query->Params = {Klucz, Rok};
    }
    query->Open();
    for (; !query->Eof(); query->Next()) {
        Skladniki.push_back(std::make_unique<TOpisPozDefDokksiegowego>(*query));
        Skladniki.back()->OpisDefDokksiegowego = this;
    }
}

TDaneDoKsiegowania&
TOpisDefDokksiegowego::DaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego) {
    return PierwszeDane(DoKsiegowania, AOpisPozDefDokksiegowego,
                        &TDaneDoKsiegowania::OpisPozDefDokksiegowego);
}

TDaneDoKsiegowania& TOpisDefDokksiegowego::DaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego) {
    DoKsiegowania.push_back(std::make_unique<TDaneDoKsiegowania>(AOpisDefDokksiegowego));
    return *DoKsiegowania.back();
}

void TOpisDefDokksiegowego::WyczyscKsiegowania(bool Usuwanie) {
    WyczyscDane(DoKsiegowania, Usuwanie);
}

bool TOpisDefDokksiegowego::DotyczyRejestruVat() const {
    return Typ == u"R" || Typ == u"F" || Typ == u"Z" ||
           (Typ == u"T" && Rodzaj == u"P" &&
            Dane.ReadAsString(QStringLiteral("Vat"), QStringLiteral("Dotyczy")) == u"T");
}

bool TOpisDefDokksiegowego::DotyczySprzedazy() const {
    return Typ == u"F" || (Typ == u"R" && PodRodzaj == u"SSS");
}

bool TOpisDefDokksiegowego::DotyczyZakupu() const {
    return Typ == u"Z" || (Typ == u"R" && PodRodzaj != u"SSS") ||
           (Typ == u"T" && Rodzaj == u"P" &&
            Dane.ReadAsString(QStringLiteral("Vat"), QStringLiteral("Dotyczy")) == u"T");
}

TOpisAutomatu::TOpisAutomatu(int AKlucz, int ARok) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT * FROM AutomatyPK WHERE klucz = :klucz AND rok = :rok")};
    query->Params = {AKlucz, ARok};
    query->Open();
    if (query->Eof())
        return;
    const TWiersz w(*query);
    Klucz = w.Liczba("KLUCZ");
    Rok = w.Liczba("ROK");
    Podmiot = w.Liczba("PODMIOT_FINANSOWY");
    Nazwa = TranslatePolish(w.Tekst("NAZWA"), false);
    query->Close();
    query->SQL = {
        QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE AutomatPK = :automat AND Rok = :rok"),
        QStringLiteral("ORDER BY Lp")};
    query->Params = {Klucz, Rok};
    query->Open();
    for (; !query->Eof(); query->Next())
        Skladniki.push_back(std::make_unique<TOpisDefDokksiegowego>(*query, QString()));
}

TOpisAutomatu::~TOpisAutomatu() = default;

TDaneDoKsiegowania& TOpisAutomatu::DaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego) {
    // The accumulators of the definition's lines name the definition too: only the one of the
    // whole definition (no line) is its own.
    for (const auto& d : DoKsiegowania)
        if (d->OpisDefDokksiegowego == &AOpisDefDokksiegowego && !d->OpisPozDefDokksiegowego)
            return *d;
    DoKsiegowania.push_back(std::make_unique<TDaneDoKsiegowania>(AOpisDefDokksiegowego));
    return *DoKsiegowania.back();
}

TDaneDoKsiegowania& TOpisAutomatu::DaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego) {
    return PierwszeDane(DoKsiegowania, AOpisPozDefDokksiegowego,
                        &TDaneDoKsiegowania::OpisPozDefDokksiegowego);
}

void TOpisAutomatu::WyczyscKsiegowania(bool Usuwanie) {
    WyczyscDane(DoKsiegowania, Usuwanie);
}
