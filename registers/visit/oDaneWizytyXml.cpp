#include "registers/visit/oDaneWizytyXml.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncFiles.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/xml/KvnXMLNode.h"
#include "helpers/xml/KvnXMLNodeFill.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/documents/dDokumenty.h"
#include "sickleave/dZwolnienia.h"

namespace {

using xmlpola::Slownik;
constexpr auto Pole = &xmlpola::T;
constexpr auto Memo = &xmlpola::M;
constexpr auto CzasPola = &xmlpola::DT;
constexpr auto DzienPola = &xmlpola::D;

std::unique_ptr<TKvnXMLNode> NowyWezel(const TKvnXMLNode& parent) {
    return std::make_unique<TKvnXMLNode>(parent.DateTimeFormat, parent.DateFormat, parent.FloatFormat);
}

// The permanent teeth of the four quadrants, then the milk teeth.
QStringList KodyZebow() {
    QStringList kody;
    const char* const cwiartki[] = {"LD", "LG", "PD", "PG"};
    for (const char* c : cwiartki)
        for (int i = 1; i <= 8; ++i)
            kody << QStringLiteral("%1_%2").arg(QLatin1String(c)).arg(i);
    for (const char* c : cwiartki)
        for (const char* z : {"I", "II", "III", "IV", "V"})
            kody << QStringLiteral("%1_%2").arg(QLatin1String(c), QLatin1String(z));
    return kody;
}

// The conditions of a list of the visit's documents: its patient, stay, unit (under the module's
// own name of it) and visit; then, where the module has them, its choice of conditions and "only
// the current unit's".
void WarunkiWizyty(TKvnOpenDataObject& o, int APacjent, int APobyt, const char* APoleZakladu, int AZaklad,
                   int AWizyta) {
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(APacjent);
    o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(APobyt);
    o.FieldByName(QString::fromLatin1(APoleZakladu))->SetAsInteger(AZaklad);
    o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(AWizyta);
}

void TylkoBiezacegoZakladu(TKvnOpenDataObject& o, const char* AWarunki, int AWybor, const char* ATylko) {
    o.FieldByName(QString::fromLatin1(AWarunki))->SetAsInteger(AWybor);
    o.FieldByName(QString::fromLatin1(ATylko))->SetAsBoolean(true);
}

} // namespace

void TobjDaneWizyty::XMLDanePacjenta(TKvnXMLNode& ANode, TKvnMemoEditObject* AEdytor, bool AStomatologia) {
    KvnDataSet& pacjent = *dmPacjenci()->Pacjenci();
    Pole(ANode, "nazwisko", TekstJesliJest(pacjent, "NAZWISKO"));
    Pole(ANode, "imie", TekstJesliJest(pacjent, "IMIE"));
    Pole(ANode, "drugie-imie", TekstJesliJest(pacjent, "DRUGIEIMIE"));
    Pole(ANode, "pesel", TekstJesliJest(pacjent, "PESEL"));
    Pole(ANode, "plec", Slownik("Plec", TekstJesliJest(pacjent, "PLEC")));
    Pole(ANode, "miejsce-urodz", TekstJesliJest(pacjent, "MIEJSCEURODZ"));
    if (const QDateTime urodzony = DataJesliJest(pacjent, "DATAURODZENIA"); urodzony.isValid())
        DzienPola(ANode, "data-urodz", urodzony);
    if (AStomatologia) {
        TKvnXMLNode& zeby = ANode.NodeByName(QStringLiteral("stomatologia"));
        const KvnDataSet& memo = *dmPacjenci()->PacjenciMemo();
        for (const QString& kod : KodyZebow()) {
            const KvnField* field = memo.FindField(kod);
            const QString wpis = field ? field->AsString().trimmed() : QString();
            if (!wpis.isEmpty())
                zeby.FieldByName(kod).SetAsString(wpis + QStringLiteral(" - ") + Slownik("Uzebienie", wpis));
        }
        Memo(zeby, "uzebienie-uwagi", TekstJesliJest(memo, "Uzebienie_Uwagi"));
    }
    ANode.AddUserData(pacjent);
    if (AEdytor)
        ANode.AddFromMemo(*AEdytor);
}

std::unique_ptr<TKvnXMLNode> TobjDaneWizyty::XMLProcedury(KvnDataSet& AWykaz, TKvnMemoEditObject* AEdytor) {
    auto node = std::make_unique<TKvnXMLNode>();
    TKvnXMLNode& n = *node;
    Pole(n, "kod-ICD9", TekstJesliJest(AWykaz, "MKPM"));
    Pole(n, "symbol", TekstJesliJest(AWykaz, "SYMBOLPROCEDURY"));
    Pole(n, "nazwa", TekstJesliJest(AWykaz, "NAZWAPROCEDURY"));
    CzasPola(n, "data-wykonania", DataJesliJest(AWykaz, "Data"));
    Pole(n, "miejsce-wykonania", TekstJesliJest(AWykaz, "NAZWAZAKLADU"));
    Pole(n, "wykonujacy",
         TekstJesliJest(AWykaz, "OSOBYNAZWISKO") + u' ' + TekstJesliJest(AWykaz, "OSOBYIMIE"));
    const QString typ = TekstJesliJest(AWykaz, "TYPPROCEDURY");
    Pole(n, "typ-procedury", Slownik("TypyProcedur", typ));
    n.FieldByName(QStringLiteral("ilosc"))
        .SetAsInteger(AWykaz.FieldByName(QStringLiteral("ILOSC")).AsInteger());
    if (typ == u"O") {
        CzasPola(n, "poczatek-operacji", DataJesliJest(AWykaz, "Data"));
        CzasPola(n, "koniec-operacji", DataJesliJest(AWykaz, "Data_do"));
        Pole(n, "asysta-1", TekstJesliJest(AWykaz, "ZO_ASYSTA1_NazwImie"));
        Pole(n, "asysta-2", TekstJesliJest(AWykaz, "ZO_ASYSTA2_NazwImie"));
        Pole(n, "riririvozedu", TekstJesliJest(AWykaz, "ZO_RIRIRIVOZEDU_NazwImie"));
        Pole(n, "anestezjolog", TekstJesliJest(AWykaz, "ZO_ANESTEZJOLOG_NazwImie"));
        Pole(n, "znieczulenie", Slownik("RodzajeZnieczulen", TekstJesliJest(AWykaz, "Zo_zniecz_rodz")));
        Pole(n, "znieczulenie-opis", TekstJesliJest(AWykaz, "Zo_zniecz_opis"));
        CzasPola(n, "znieczulenie-poczatek", DataJesliJest(AWykaz, "Zo_zniecz_od"));
        CzasPola(n, "znieczulenie-koniec", DataJesliJest(AWykaz, "Zo_zniecz_do"));
        const char* const rozpoznania[][3] = {{"rozpoznanie-1", "ZO_CHOROBAZAS1", "OpisChZas1"},
                                              {"rozpoznanie-2", "ZO_CHOROBAZAS2", "OpisChZas2"},
                                              {"rozpoznanie-3", "ZO_CHOROBAZAS3", "OpisChZas3"}};
        for (const auto& r : rozpoznania) {
            QString tekst = TekstJesliJest(AWykaz, r[1]);
            AddText(tekst, QStringLiteral(" : "), TekstJesliJest(AWykaz, r[2]));
            Pole(n, r[0], tekst);
        }
        Memo(n, "przebieg-operacji", TekstJesliJest(AWykaz, "ZO_ROZPOZNANIE"));
    }
    if (AEdytor)
        n.AddFromMemo(*AEdytor);
    Memo(n, "opis-procedury", TekstJesliJest(AWykaz, "UWAGI"));
    n.AddUserData(AWykaz);
    return node;
}

void TobjDaneWizyty::XMLWykonaneProcedury(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad,
                                          int AWizyta) {
    TdmHistoria historia;
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("WYKAZBADAN"));
    WarunkiWizyty(o, APacjent, APobyt, "gabinet", AZaklad, AWizyta);
    historia.WykazHistoriiOtworz(o);
    TKvnClientDataSet& wykaz = *historia.WykazHistorii();
    if (!MaWiersz(wykaz))
        return;
    TKvnXMLNode& sekcja = ANode.NodeByName(QStringLiteral("Wykonane-procedury"));
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next())
        sekcja.AddNode(QStringLiteral("Procedura"), XMLProcedury(wykaz, nullptr));
}

void TobjDaneWizyty::XMLWystawioneRecepty(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad,
                                          int AWizyta) {
    TdmRecepty recepty;
    TKvnOpenDataObject o;
    WarunkiWizyty(o, APacjent, APobyt, "zaklad", AZaklad, AWizyta);
    TylkoBiezacegoZakladu(o, "WarunkiReceptPacjenta", 0, "TylkoReceptyBiezacegoZakladu");
    // The positions lead: walking them keeps the headers on each position's prescription.
    recepty.ReceptyPacjentaOtworz(o, false, QStringLiteral("P"), true, false, false);
    recepty.NaglowekZReceptaOtworz(o);
    XMLReceptyZPozycji(ANode, *recepty.NaglowekZRecepta(), *recepty.Recepty(), *recepty.NaglowekRecepty());
}

void TobjDaneWizyty::XMLZwolnienia(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta) {
    TdmZwolnienia zwolnienia;
    TKvnOpenDataObject o;
    WarunkiWizyty(o, APacjent, APobyt, "zaklad", AZaklad, AWizyta);
    TylkoBiezacegoZakladu(o, "WarunkiZwolnienPacjenta", 0, "TylkoZwolnieniaBiezacegoZakladu");
    zwolnienia.ZwolnieniaOtworz(o, false);
    XMLZwolnieniaZeZbioru(ANode, *zwolnienia.Zwolnienia());
}

void TobjDaneWizyty::XMLDokumentyRozne(TKvnXMLNode& ANode, int APacjent, int AKluczObcy, int AZaklad) {
    TdmDokumenty dokumenty;
    dokumenty.TypTeczek = QStringLiteral("M");
    TKvnOpenDataObject o;
    o.ClearFields();
    o.SetState(QString());
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(APacjent);
    o.FieldByName(QStringLiteral("Klucz_obcyDokumentowPacjenta"))->SetAsInteger(AKluczObcy);
    o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(AZaklad);
    TylkoBiezacegoZakladu(o, "WarunkiDokumentowPacjenta", 0, "TylkoDokumentyBiezacegoZakladu");
    dokumenty.TeczkiOtworz(o);
    TKvnClientDataSet& d = *dokumenty.Dokumenty_teczki();
    if (!MaWiersz(d))
        return;
    const TKvnProgram* program = TKvnProgram::Current();
    const bool bazaDokumentow = program && program->DokumentyConnected();
    TKvnXMLNode& sekcja = ANode.NodeByName(QStringLiteral("dokumenty-rozne"));
    for (d.First(); !d.Eof(); d.Next()) {
        std::unique_ptr<TKvnXMLNode> node = NowyWezel(sekcja);
        TKvnXMLNode& n = *node;
        DzienPola(n, "data", DataJesliJest(d, "DATA"));
        Pole(n, "numer", TekstJesliJest(d, "NUMER"));
        Pole(n, "rodzaj", Slownik("RodzajeDokumentowMedycznych", TekstJesliJest(d, "PODRODZAJ")));
        Pole(n, "nazwa", TekstJesliJest(d, "OPIS"));
        Memo(n, "tresc", TekstJesliJest(d, "DANE"));
        const int klucz = d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
        if (klucz > 0 && bazaDokumentow) {
            dokumenty.OtworzDaneDokumentu(klucz, false);
            // The digest of the bytes as they are stored: a file is no text in any code page.
            const KvnDataSet& dane = *dokumenty.Dane_dokumentu();
            if (!dane.IsEmpty())
                Pole(n, "skrot-dokumentu",
                     QString::fromLatin1(MD5Base64(dane.FieldByName(QStringLiteral("DANE")).AsBytes())));
        }
        n.AddUserData(d);
        sekcja.AddNode(QStringLiteral("Dokument"), std::move(node));
    }
}

QString TobjDaneWizyty::ZapiszXMLHistorii(XmlDocument& ADoc, const QString& ARoot, TKvnXMLNode& ADrzewo) {
    ADoc = XmlDocument::Create(ARoot);
    ADrzewo.SaveToXMLNode(ADoc.Root());
    const QString tekst = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
                          ADoc.ToString({.Declaration = false, .Indent = true});
    FieldByName(QStringLiteral("HistoriaChorobyXML"))->SetAsString(tekst);
    return tekst;
}

void TobjDaneWizyty::XMLSkierowania(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta) {
    TdmZlecenia zlecenia;
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("GABINETLEKARSKI"));
    WarunkiWizyty(o, APacjent, APobyt, "Gabinet", AZaklad, AWizyta);
    o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(3);
    TylkoBiezacegoZakladu(o, "RodzajZlecenGabinetu", 0, "TylkoZleceniaBiezacegoGabinetu");
    zlecenia.ZleceniaOtworz(o, false, QString(), QString());
    TKvnClientDataSet& z = *zlecenia.Zlecenia();
    if (!MaWiersz(z))
        return;
    TKvnXMLNode& sekcja = ANode.NodeByName(QStringLiteral("skierowania"));
    for (z.First(); !z.Eof(); z.Next()) {
        std::unique_ptr<TKvnXMLNode> node = NowyWezel(sekcja);
        TKvnXMLNode& n = *node;
        CzasPola(n, "data-wystawienia", DataJesliJest(z, "DATA"));
        Pole(n, "rodzaj", TekstJesliJest(z, "OpisTypu"));
        CzasPola(n, "na-kiedy", DataJesliJest(z, "NA_KIEDY"));
        Pole(n, "jednostka-wykonujaca", TekstJesliJest(z, "wyk_NazwaZakladu"));
        Pole(n, "osoba-wykonujaca", TekstJesliJest(z, "Do_OsobyNazwImie"));
        Pole(n, "rozpoznanie", TekstJesliJest(z, "CHOROBA"));
        Pole(n, "rozpoznania-opis", TekstJesliJest(z, "OpisChoroby"));
        Pole(n, "procedura", TekstJesliJest(z, "OpisProcedury"));
        n.AddUserData(z);

        zlecenia.OtwarcieProcedurZlecenia();
        TKvnClientDataSet& procedury = *zlecenia.Procedury_zlecenia();
        for (procedury.First(); !procedury.Eof(); procedury.Next()) {
            std::unique_ptr<TKvnXMLNode> p = NowyWezel(n);
            Pole(*p, "nazwa", TekstJesliJest(procedury, "OpisProcedury"));
            Pole(*p, "icd-9", TekstJesliJest(procedury, "MKPM"));
            Pole(*p, "symbol", TekstJesliJest(procedury, "Symbol"));
            Memo(*p, "tresc-uwagi", TekstJesliJest(procedury, "UWAGI"));
            n.AddNode(QStringLiteral("procedura-zlecenia"), std::move(p));
        }

        const QString typ = TekstJesliJest(z, "TYP");
        if (typ == u"S") {
            const KvnDataSet& memo = *zlecenia.ZleceniaMemo();
            struct Wpis {
                const char* nazwa;
                const char* pole;
                bool memo;
            };
            const Wpis wpisy[] = {
                {"specjalista-rodzaj", "Spc_rodzaj", false},
                {"specjalista-poradnia", "Spc_poradnia", false},
                {"specjalista-pilnosc", "Spc_pilnosc", false},
                {"specjalista-cel", "Spc_cel", true},
                {"specjalista-wykonano", "Spc_wykonano", true},
                {"diagnostyka-rodzaj", "Dgn_rodzaj", true},
                {"diagnostyka-pracownia", "Dgn_poradnia", false},
                {"diagnostyka-pilnosc", "Dgn_pilnosc", false},
                {"diagnostyka-cel", "Dgn_cel", true},
                {"diagnostyka-wykonano", "Dgn_wykonano", true},
                {"szpital-nazwa", "Szp_nazwa", false},
                {"szpital-adres", "Szp_adres", false},
                {"szpital-oddzial", "Szp_oddzial", false},
                {"szpital-opis", "Szp_opis", true},
                {"szpital-termin", "Szp_przyjecie", false},
            };
            for (const Wpis& w : wpisy) {
                if (w.memo)
                    Memo(n, w.nazwa, TekstJesliJest(memo, w.pole));
                else
                    Pole(n, w.nazwa, TekstJesliJest(memo, w.pole));
            }
        }
        if (typ == u"L") {
            // The order's executing unit is the laboratory whose components name its tests.
            FdmLaboratorium->SetLaboratorium(z.FieldByName(QStringLiteral("WYK_ZAKLAD")).AsInteger());
            XMLBadaniaZlecenia(n, z.FieldByName(QStringLiteral("DANE")).AsString(),
                               *FdmLaboratorium->SkladnikiZlecenia());
        }
        Memo(n, "tresc-uwagi", TekstJesliJest(z, "UWAGI"));
        sekcja.AddNode(QStringLiteral("skierowanie"), std::move(node));
    }
}

void XMLReceptyZPozycji(TKvnXMLNode& ANode, KvnDataSet& ANaglowekZRecepta, KvnDataSet& ARecepty,
                        KvnDataSet& ANaglowekRecepty) {
    if (!MaWiersz(ANaglowekZRecepta))
        return;
    TKvnXMLNode& sekcja = ANode.NodeByName(QStringLiteral("Wystawione-recepty"));
    TKvnXMLNode* recepta = nullptr;
    int poprzednia = 0;
    bool pierwsza = true;
    for (ARecepty.First(); !ARecepty.Eof(); ARecepty.Next()) {
        const int klucz = ARecepty.FieldByName(QStringLiteral("RECEPTA")).AsInteger();
        if (pierwsza || klucz != poprzednia) {
            pierwsza = false;
            poprzednia = klucz;
            std::unique_ptr<TKvnXMLNode> node = NowyWezel(sekcja);
            Pole(*node, "Typ", TekstJesliJest(ANaglowekRecepty, "OpisTypu"));
            Pole(*node, "Numer", TekstJesliJest(ANaglowekRecepty, "NUMER"));
            Pole(*node, "Lekarz", TekstJesliJest(ANaglowekRecepty, "OsobyNazwImie"));
            DzienPola(*node, "Data-wystawienia", DataJesliJest(ANaglowekRecepty, "DATAWYSTAWIENIA"));
            DzienPola(*node, "Data-realizacji", DataJesliJest(ANaglowekRecepty, "DATAREALIZACJI"));
            Pole(*node, "Uprawnienia", TekstJesliJest(ANaglowekRecepty, "UPRAWNIENIA"));
            Pole(*node, "Platnik", TekstJesliJest(ANaglowekRecepty, "KASACHORYCH"));
            Pole(*node, "Cito", TekstJesliJest(ANaglowekRecepty, "CITO"));
            sekcja.AddNode(QStringLiteral("Recepta"), std::move(node));
            recepta = sekcja.GetNode(sekcja.NodeCount() - 1);
        }
        std::unique_ptr<TKvnXMLNode> pozycja = NowyWezel(*recepta);
        Pole(*pozycja, "nazwa", TekstJesliJest(ARecepty, "NAZWAIOPIS"));
        Pole(*pozycja, "ilosc", TekstJesliJest(ARecepty, "ILOSC"));
        Pole(*pozycja, "JM", Slownik("JednostkiMiaryLekow", TekstJesliJest(ARecepty, "JM")));
        Memo(*pozycja, "dawkowanie", TekstJesliJest(ARecepty, "DAWKOWANIE"));
        pozycja->AddUserData(ARecepty);
        recepta->AddNode(QStringLiteral("Pozycja-recepty"), std::move(pozycja));
    }
}

void XMLZwolnieniaZeZbioru(TKvnXMLNode& ANode, KvnDataSet& AZwolnienia) {
    if (!AZwolnienia.Active())
        return;
    for (AZwolnienia.First(); !AZwolnienia.Eof(); AZwolnienia.Next()) {
        std::unique_ptr<TKvnXMLNode> node = NowyWezel(ANode);
        TKvnXMLNode& n = *node;
        Pole(n, "Ubezpieczony", TekstJesliJest(AZwolnienia, "UbNazwiskoImie"));
        Pole(n, "Pesel", TekstJesliJest(AZwolnienia, "UbPesel"));
        Pole(n, "Lekarz", TekstJesliJest(AZwolnienia, "LekOpis"));
        Pole(n, "nr-prawa-wyk-zawodu", TekstJesliJest(AZwolnienia, "LekSymbol"));
        DzienPola(n, "od-dnia", DataJesliJest(AZwolnienia, "ODDNIA"));
        DzienPola(n, "do-dnia", DataJesliJest(AZwolnienia, "DODNIA"));
        n.FieldByName(QStringLiteral("dni"))
            .SetAsInteger(AZwolnienia.FieldByName(QStringLiteral("Dni")).AsInteger());
        n.FieldByName(QStringLiteral("w-szpitalu"))
            .SetAsInteger(AZwolnienia.FieldByName(QStringLiteral("SZPITAL")).AsInteger());
        Pole(n, "Choroba", TekstJesliJest(AZwolnienia, "CHOROBA"));
        Pole(n, "Wskazanie", Slownik("ZwolnieniaWskazania", TekstJesliJest(AZwolnienia, "WSKAZANIA")));
        Pole(n, "Kod1", TekstJesliJest(AZwolnienia, "KOD1"));
        Pole(n, "Kod2", TekstJesliJest(AZwolnienia, "KOD2"));
        Pole(n, "Kod3", TekstJesliJest(AZwolnienia, "KOD3"));
        Pole(n, "Kod4", TekstJesliJest(AZwolnienia, "KOD4"));
        n.AddUserData(AZwolnienia);
        ANode.AddNode(QStringLiteral("Zwolnienie"), std::move(node));
    }
}

void XMLBadaniaZlecenia(TKvnXMLNode& ASkierowanie, const QString& ADane, KvnDataSet& ASkladnikiZlecenia) {
    TKvnParamList dane;
    dane.SetParamText(ADane);
    QString badanie = QStringLiteral("???");
    TKvnXMLNode* wezel = nullptr;
    int licznik = 0;
    for (ASkladnikiZlecenia.First(); !ASkladnikiZlecenia.Eof(); ASkladnikiZlecenia.Next()) {
        const QString ident = TekstJesliJest(ASkladnikiZlecenia, "IdentProc");
        const QString cale = QStringLiteral("Cale:") + ident;
        if (ident != badanie) {
            badanie = ident;
            if (dane.ReadAsBoolean(badanie, cale, false)) {
                std::unique_ptr<TKvnXMLNode> node = NowyWezel(ASkierowanie);
                Pole(*node, "icd-9", badanie);
                Pole(*node, "nazwa", TekstJesliJest(ASkladnikiZlecenia, "NazwaProc"));
                ASkierowanie.AddNode(QStringLiteral("badanie"), std::move(node));
                wezel = ASkierowanie.GetNode(ASkierowanie.NodeCount() - 1);
                licznik = 0;
            }
        }
        const QString pojecie = TekstJesliJest(ASkladnikiZlecenia, "IdentPojecia");
        if (wezel && dane.ReadAsBoolean(badanie, cale, false) && !pojecie.isEmpty() &&
            dane.ReadAsBoolean(badanie, pojecie, false))
            wezel->FieldByName(QStringLiteral("pomiar-%1").arg(++licznik))
                .SetAsString(TekstJesliJest(ASkladnikiZlecenia, "NazwaPojecia"));
    }
}
