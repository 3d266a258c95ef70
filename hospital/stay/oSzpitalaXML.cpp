#include "hospital/stay/oSzpitala.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/xml/KvnXMLNode.h"
#include "helpers/xml/KvnXMLNodeFill.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "orders/data/dZlecenia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QHash>
#include <QStringList>

using namespace xmlpola;

namespace {

std::unique_ptr<TKvnXMLNode> Wezel(const TKvnXMLNode& parent) {
    return std::make_unique<TKvnXMLNode>(parent.DateTimeFormat, parent.DateFormat, parent.FloatFormat);
}

// The persons named by the audit of the rows of the document being built, each read once: a
// ward stay's document names the few people of the ward on thousands of rows.
QHash<int, QString>* gAutorzyDokumentu = nullptr;

class AutorzyDokumentu {
public:
    AutorzyDokumentu() : m_poprzedni(gAutorzyDokumentu) {
        if (!gAutorzyDokumentu)
            gAutorzyDokumentu = &m_autorzy;
    }
    ~AutorzyDokumentu() { gAutorzyDokumentu = m_poprzedni; }
    AutorzyDokumentu(const AutorzyDokumentu&) = delete;
    AutorzyDokumentu& operator=(const AutorzyDokumentu&) = delete;

private:
    QHash<int, QString> m_autorzy;
    QHash<int, QString>* m_poprzedni;
};

void UserData(TKvnXMLNode& n, KvnDataSet* d) {
    if (!d || !d->Active() || d->IsEmpty())
        return;
    if (gAutorzyDokumentu)
        n.AddUserData(*d, *gAutorzyDokumentu);
    else
        n.AddUserData(*d);
}

TKvnMemoEditObject* Edytor(const TobjSzpitala& obj, const char* name) {
    return qobject_cast<TKvnMemoEditObject*>(obj.GetKvnObject(QString::fromLatin1(name)));
}

// The root into a fresh document, the declaration written with the encoding at once.
QString Zapisz(TobjSzpitala& obj, XmlDocument& ADoc, const char* root, TKvnXMLNode& drzewo) {
    return obj.ZapiszXMLHistorii(ADoc, QString::fromLatin1(root), drzewo);
}

// The ward, its books and its doctor: the head of documents 2, 3 and 4.
void NaglowekOddzialu(TobjSzpitala& obj, TKvnXMLNode& n, bool zIzba) {
    const KvnDataSet* pobyt = obj.dmPobyty()->Pobyty();
    const KvnDataSet* dane = obj.dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    const KvnDataSet* ruch = obj.dmRuchSzpitalny()->RuchOddzialowy();
    const KvnDataSet* numery = obj.dmRuchSzpitalny()->NumeryRuchuSzpitalnego();
    const KvnDataSet* zaklad = obj.dmZaklady()->Zaklady();
    if (zIzba) {
        T(n, "izba-przyjec", Tekst(pobyt, "NAZWAZAKLADU"));
        T(n, "tryb-przyjecia-do-szpitala", Slownik("TrybZgloszenia2002", Tekst(pobyt, "ZGL_TRYB")));
        DT(n, "data-przyjecia-do-szpitala", Data(dane, "PRZ_DATA"));
    }
    T(n, "oddzial-szpitala", Tekst(zaklad, "NAZWA"));
    T(n, "kod-VIII-oddzialu", Tekst(zaklad, "SYMBOL"));
    DT(n, "data-przyjecia-na-oddzial", Data(ruch, "PRZ_DATA"));
    I(n, "rok-ksiegi-glownej", Liczba(numery, "ROK"));
    I(n, "nr-w-ksiedze-glownej", Liczba(numery, "NUMER"));
    T(n, "pelny-numer-ksiegi", Tekst(numery, "Ksiega"));
    I(n, "rok-ksiegi-oddzialu", Liczba(ruch, "ROK"));
    I(n, "nr-w-ksiedze-oddzialu", Liczba(ruch, "NUMER"));
    T(n, "pelny-numer-oddzialu", Tekst(ruch, "Ksiega"));
    T(n, "lekarz-prowadzacy", Tekst(ruch, "OsobyNazwImie"));
    T(n, "nr-prawa-wyk-zawodu-lekarza", Tekst(ruch, "OSOBYSYMBOL"));
}

} // namespace

QString TobjSzpitala::PoleIOpis(const QString& AKod, const QString& AOpis) {
    return xmlpola::KodZOpisem(AKod, AOpis);
}

QString TobjSzpitala::GodzinyPodaniaLekow(const QString& AKody) {
    QStringList teksty;
    for (const QString& kod : AKody.split(u';', Qt::SkipEmptyParts))
        teksty << Slownik("GodzPodaniaLekow", kod.trimmed());
    return teksty.join(QStringLiteral(", "));
}

void TobjSzpitala::MemoEditOdczytZestawu(QObject* ASender) {
    if (auto* edytor = qobject_cast<TKvnMemoEditObject*>(ASender))
        WczytajZestawStron(*edytor, 0);
}

void TobjSzpitala::FarmakoterapiaDoXML(TKvnXMLNode& ANode, int APacjent, int AWizyta, int AZaklad,
                                       int APobyt) {
    TdmDokumentyMagazynowe dokumenty;
    TKvnOpenDataObject warunki;
    warunki.SetState(QStringLiteral("FARMAKOTERAPIA"));
    warunki.FieldByName(QStringLiteral("PacjentFarmakoterapii"))->SetAsInteger(APacjent);
    warunki.FieldByName(QStringLiteral("PobytFarmakoterapii"))->SetAsInteger(APobyt);
    warunki.FieldByName(QStringLiteral("ZakladFarmakoterapii"))->SetAsInteger(AZaklad);
    warunki.FieldByName(QStringLiteral("WizytaFarmakoterapii"))->SetAsInteger(AWizyta);
    warunki.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(true);
    dokumenty.PozycjaObrotuOtworz(warunki);
    FarmakoterapiaZPozycji(ANode, *dokumenty.PozycjaObrotu());
}

void TobjSzpitala::FarmakoterapiaZPozycji(TKvnXMLNode& ANode, KvnDataSet& APozycje) {
    if (!APozycje.Active() || APozycje.IsEmpty())
        return;
    TKvnXMLNode& farmakoterapia = ANode.NodeByName(QStringLiteral("Farmakoterapia"));
    TKvnXMLNode* podanie = nullptr;
    int poprzednie = 0;
    for (APozycje.First(); !APozycje.Eof(); APozycje.Next()) {
        const int historia = Liczba(&APozycje, "HISTORIA");
        if (!podanie || historia != poprzednie) {
            auto nowe = Wezel(farmakoterapia);
            podanie = nowe.get();
            T(*podanie, "Podane-przez", Tekst(&APozycje, "Osoba_historii"));
            DT(*podanie, "Data", Data(&APozycje, "Data_historii"));
            farmakoterapia.AddNode(QStringLiteral("Podanie-lekow"), std::move(nowe));
            poprzednie = historia;
        }
        auto lek = Wezel(*podanie);
        T(*lek, "Nazwa", Tekst(&APozycje, "OpisPozycji"));
        F(*lek, "Dawka", &APozycje, "DAWKA");
        T(*lek, "JM", Tekst(&APozycje, "OpisJM"));
        T(*lek, "Postac", Tekst(&APozycje, "Postac"));
        UserData(*lek, &APozycje);
        podanie->AddNode(QStringLiteral("Podanie-leku"), std::move(lek));
    }
}

void TobjSzpitala::NaglowekZleceniaLekarskiegoDoXML(TKvnXMLNode& ANode, TdmZlecenia& AdmZlecenia,
                                                    const std::function<QString(int)>& AOsoba) {
    KvnDataSet* z = AdmZlecenia.Zlecenia();
    DT(ANode, "data", Data(z, "DATA"));
    DT(ANode, "wazne-do", Data(z, "WYK_DATA"));
    T(ANode, "lekarz", AOsoba ? AOsoba(Liczba(z, "ZLC_OSOBA")) : Tekst(z, "Zlc_OsobyNazwImie"));
    T(ANode, "dieta", Slownik("RodzajeDiet", Tekst(z, "DIETA")));
    T(ANode, "opis-diety", Tekst(z, "OPISDIETY"));
    M(ANode, "uwagi", Tekst(z, "UWAGI"));
    UserData(ANode, z);
}

void TobjSzpitala::Poz_zlec_lekowDoXML(TKvnXMLNode& ANode, TdmZlecenia& AdmZlecenia) {
    KvnDataSet* p = AdmZlecenia.Poz_zlec_lekow();
    T(ANode, "nazwa", Tekst(p, "NAZWAIOPIS"));
    F(ANode, "dawka", p, "ILOSC");
    T(ANode, "JM", Tekst(p, "JM"));
    M(ANode, "dawkowanie-opis", Tekst(p, "DAWKOWANIE"));
    T(ANode, "pora-podania", Slownik("PoraPodaniaLeku", Tekst(p, "PORA_PODANIA")));
    T(ANode, "godzina-podania", GodzinyPodaniaLekow(Tekst(p, "GODZ_PODANIA")));
    T(ANode, "droga-podania", Slownik("DrogaPodaniaLeku", Tekst(p, "DROGA_PODANIA")));
    UserData(ANode, p);
}

QString TobjSzpitala::UtworzXMLWrotnii(XmlDocument& ADoc) {
    const AutorzyDokumentu autorzy;
    TKvnXMLNode root;
    KvnDataSet* pobyt = dmPobyty()->Pobyty();
    KvnDataSet* memo = dmPobyty()->PobytyMemo();
    T(root, "Id", KvnGuid::New());
    T(root, "izba-przyjec", Tekst(dmZaklady()->Zaklady(), "NAZWA"));
    T(root, "tryb-przyjecia", Slownik("TrybZgloszenia2002", Tekst(pobyt, "ZGL_TRYB")));
    DT(root, "data-przyjecia", Data(pobyt, "ZGL_DATA"));
    T(root, "przyjecie-art-62", Slownik("TakNie", Tekst(pobyt, "PRZYJECIE_62")));
    T(root, "przyjmuje", Tekst(pobyt, "OsobyNazwImie"));
    T(root, "nr-prawa-wyk-zawodu", Tekst(pobyt, "OSOBYSYMBOL"));
    const QString rodzaj = Tekst(pobyt, "RODZAJ");
    const auto kolejka = [&] {
        KvnDataSet* z = dmZlecenieBiezace() ? dmZlecenieBiezace()->Zlecenia() : nullptr;
        if (!z || !z->Active() || z->IsEmpty())
            return;
        D(root, "wpis-do-kolejki", Data(z, "DATA"));
        T(root, "wpis-w-kolejce-NFZ", Tekst(z, "W_KOLEJCE"));
        T(root, "wpis-przypadek-NFZ", Tekst(z, "PRZYPADEK"));
        D(root, "wpis-na-kiedy", Data(z, "NA_KIEDY"));
        I(root, "wpis-nr-kolejki", Liczba(z, "NR_KOLEJKI"));
        T(root, "wpis-rozpoznanie", PoleIOpis(Tekst(z, "Choroba"), Tekst(z, "OpisChoroby")));
        T(root, "wpis-na-oddzial", Tekst(z, "zlc_NazwaZakladu"));
    };
    if (rodzaj == u"S") {
        const KvnDataSet* numery = dmRuchSzpitalny()->NumeryRuchuSzpitalnego();
        T(root, "decyzja", QStringLiteral("Przyjęcie do szpitala"));
        T(root, "decydent", Tekst(dmRuchSzpitalny()->DaneRuchuSzpitalnego(), "Prz_osobyNazwImie"));
        I(root, "rok-ksiegi-glownej", Liczba(numery, "ROK"));
        I(root, "nr-w-ksiedze-glownej", Liczba(numery, "NUMER"));
        T(root, "pelny-numer-ksiegi", Tekst(numery, "Ksiega"));
        const KvnDataSet* ruch = dmRuchSzpitalny()->RuchOddzialowy();
        auto query = NewQuery();
        const bool jestRuch = MaWiersz(ruch);
        if (jestRuch)
            QuickExecSQL(
                *query,
                {QStringLiteral("SELECT ZK.Nazwa, ZK.Symbol FROM Zaklady ZK WHERE ZK.Klucz = :klucz")},
                {Liczba(ruch, "ZAKLAD")});
        else
            QuickExecSQL(
                *query,
                {QStringLiteral("SELECT ZK.Nazwa, ZK.Symbol FROM Zaklady ZK, Zlecenia ZL"),
                 QStringLiteral("WHERE ZK.Klucz = Zl.Wyk_zaklad AND ZL.Typ = 'I' AND ZL.Pobyt = :pob")},
                {Liczba(pobyt, "KLUCZ")});
        const bool jest = query->Active() && !query->IsEmpty();
        T(root, "na-oddzial",
          jest ? TranslatePolish(query->FieldByName(QStringLiteral("NAZWA")).AsString(), false) : QString());
        T(root, "kod-VIII-oddzialu",
          jest ? TranslatePolish(query->FieldByName(QStringLiteral("SYMBOL")).AsString(), false) : QString());
        kolejka();
    } else if (rodzaj == u"D") {
        T(root, "decyzja", QStringLiteral("Odmowa przyjęcia"));
        I(root, "rok-ksiegi-odmow", Liczba(pobyt, "ZGL_ROK"));
        I(root, "nr-w-ksiedze-odmow", Liczba(pobyt, "ZGL_NUMER"));
        const QString mz = Tekst(pobyt, "KODSWIADCZMZ");
        T(root, "kod-MZ", mz + QStringLiteral(" : ") + Slownik("KodSwiadczMZ", mz));
        const QString mz3 = Tekst(pobyt, "KODSWIADCZMZ3");
        T(root, "kod-MZ3", mz3 + QStringLiteral(" : ") + Slownik("KodSwiadczMZ3", mz3));
        M(root, "powod-odmowy", Tekst(memo, "PowodOdmowy"));
    } else if (rodzaj == u"O") {
        T(root, "decyzja", QStringLiteral("Wpis do kolejki oczekujących"));
        kolejka();
    }
    M(root, "w-razie-potrzeby-zawiadomic", Tekst(memo, "Zawiadomic"));
    M(root, "informacje-dodatkowe", Tekst(pobyt, "UWAGI"));
    UserData(root, pobyt);

    XMLDanePacjenta(root.NodeByName(QStringLiteral("pacjent")), Edytor(*this, "MemoEditPacjent"), false);
    TKvnXMLNode& skierowanie = root.NodeByName(QStringLiteral("skierowanie"));
    T(skierowanie, "podstawa-przyjecia", Slownik("PodstawaSwiadczeniaGabinetu", Tekst(pobyt, "PODSTAWA")));
    D(skierowanie, "skierowanie-z-dnia", Data(pobyt, "SKR_DATA"));
    T(skierowanie, "lekarz_kierujacy", Tekst(pobyt, "SKR_LEK_NI"));
    T(skierowanie, "nr-prawa-wyk-zawodu", Tekst(pobyt, "SKR_LEK_NR"));
    TKvnXMLNode& rozpoznanie = root.NodeByName(QStringLiteral("rozpoznanie"));
    KodIOpis(rozpoznanie, "Choroba-ze-skierowania", pobyt, "CHOROBASKR", "OpisChSkr");
    M(rozpoznanie, "Rozpoznanie-ze-skierowania-opis", Tekst(memo, "RozpSkierowania"));
    Rozpoznania(rozpoznanie, pobyt);
    M(rozpoznanie, "Rozpoznanie-opis", Tekst(memo, "RozpPrzyjecia"));
    TKvnXMLNode& badanie = root.NodeByName(QStringLiteral("badanie-pacjenta"));
    if (TKvnMemoEditObject* e = Edytor(*this, "MemoEditBadanie"))
        badanie.AddFromMemo(*e);
    if (dmBadanie)
        UserData(badanie, dmBadanie->Historia());
    const int pacjent = Pacjent();
    const int izba = Liczba(pobyt, "ZGL_ZAKLAD");
    FarmakoterapiaDoXML(root, pacjent, 0, izba, Pobyt());
    const int wrotnia = FieldByName(QStringLiteral("Wrotnia"))->AsInteger();
    XMLWykonaneProcedury(root, pacjent, Pobyt(), wrotnia, 0);
    XMLWystawioneRecepty(root, pacjent, Pobyt(), wrotnia, 0);
    XMLZwolnienia(root, pacjent, Pobyt(), wrotnia, 0);
    XMLDokumentyRozne(root, pacjent, Pobyt(), wrotnia);
    XMLSkierowania(root, pacjent, Pobyt(), wrotnia, 0);
    return Zapisz(*this, ADoc, "historia-choroby-w-izbie-przyjec", root);
}

QString TobjSzpitala::UtworzXMLOddzialu(XmlDocument& ADoc) {
    // The document reads some twenty parts of the stay: in one read-only transaction, not in a
    // transaction of every statement's own.
    if (TdmDataBase* module = TdmDataBase::Global();
        module && module->Connected() && !module->InTransaction()) {
        QString tekst;
        module->RunReadOnly([&] { tekst = UtworzXMLOddzialu(ADoc); });
        return tekst;
    }
    const AutorzyDokumentu autorzy;
    TKvnXMLNode root;
    KvnDataSet* pobyt = dmPobyty()->Pobyty();
    KvnDataSet* pobytMemo = dmPobyty()->PobytyMemo();
    KvnDataSet* dane = dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    KvnDataSet* daneMemo = dmRuchSzpitalny()->DaneRuchuSzpitalnegoMemo();
    KvnDataSet* ruch = dmRuchSzpitalny()->RuchOddzialowy();
    KvnDataSet* ruchMemo = dmRuchSzpitalny()->RuchOddzialowyMemo();
    T(root, "Id", KvnGuid::New());
    NaglowekOddzialu(*this, root, true);
    DT(root, "data-wypisu", Data(dane, "WYP_DATA"));
    T(root, "tryb-wypisu", Slownik("TrybWypisuMz2002Oddzial", Tekst(ruch, "WYP_TRYB")));
    T(root, "swiadczenie", Slownik("TypySwiadczen", Tekst(ruch, "WYP_SWIADCZ")));
    T(root, "swiadczenie-NFZ", Slownik("TypyGlSwiadczenOddzialu", Tekst(ruch, "GL_SWIADCZENIE")));
    if (Tekst(ruch, "DOD_SWIADCZENIE") == u"4.23") {
        T(root, "swiadczenie-dodatkowe", QStringLiteral("Transport pacjenta"));
        T(root, "cel-transportu", Slownik("TransportCel", Tekst(ruch, "TRANSPORT_CEL")));
    }
    T(root, "swiadczenie-MZ", Slownik("KodSwiadczMZ", Tekst(ruch, "KODSWIADCZMZ")));
    T(root, "swiadczenie-MZ3", Slownik("KodSwiadczMZ3", Tekst(ruch, "KODSWIADCZMZ3")));
    const QString trybSzpitala = Tekst(dane, "WYP_TRYB");
    if (!trybSzpitala.isEmpty() && trybSzpitala == Tekst(ruch, "WYP_TRYB")) {
        T(root, "efekty-leczenia", Slownik("EfektyLeczenia", Tekst(daneMemo, "EfektyLeczenia")));
        T(root, "tryb-hospitalizacji", Slownik("TrybHospitalizacjiNFZ", Tekst(dane, "TRYB")));
        T(root, "charakter-hospitalizacji", Slownik("CharakterHospitalizacjiNFZ", Tekst(dane, "CHARAKTER")));
    }
    UserData(root, ruch);

    const int pacjent = Pacjent();
    const int oddzial = FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const int wizyta = Wizyta();
    // 1. The passes of this ward and visit.
    {
        dmRuchSzpitalny()->PrzepustkiOddzialuOtwarcie(Pobyt(), oddzial, wizyta, false);
        KvnDataSet& p = *dmRuchSzpitalny()->PrzepustkiOddzialu();
        if (MaWiersz(p)) {
            TKvnXMLNode& lista = root.NodeByName(QStringLiteral("Przepustki"));
            int lp = 0;
            for (p.First(); !p.Eof(); p.Next()) {
                auto n = Wezel(lista);
                I(*n, "Lp", ++lp);
                DT(*n, "Wyjscie", Data(&p, "DATA_OD"));
                const QDateTime powrot = Data(&p, "DATA_DO");
                if (powrot.isValid() && powrot.date() > QDate(1899, 12, 30))
                    DT(*n, "Powrot", powrot);
                else
                    DT(*n, "Planowany-powrot", Data(&p, "DO_KIEDY"));
                lista.AddNode(QStringLiteral("Przepustka"), std::move(n));
            }
        }
    }
    // 2. and 3.
    XMLDanePacjenta(root.NodeByName(QStringLiteral("pacjent")), Edytor(*this, "MemoEditPacjent"), false);
    TKvnXMLNode& badanie = root.NodeByName(QStringLiteral("badanie-pacjenta"));
    if (TKvnMemoEditObject* e = Edytor(*this, "MemoEditBadanie"))
        badanie.AddFromMemo(*e);
    if (dmBadanie)
        UserData(badanie, dmBadanie->Historia());
    // 4. and 5. The observations and the nursing entries of this ward.
    // The entries' own look-ups (patient, unit, order) do not go into the document: only the
    // person is, read once per person.
    QHash<int, QString> osoby;
    const auto osoba = [&osoby](int klucz) {
        if (klucz <= 0)
            return QString();
        if (const auto it = osoby.constFind(klucz); it != osoby.constEnd())
            return *it;
        auto query = NewQuery();
        const bool jest =
            IsRecord(*query, {QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :k")}, {klucz});
        const QString opis = jest ? (query->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() +
                                     u' ' + query->FieldByName(QStringLiteral("IMIE")).AsString().trimmed())
                                        .trimmed()
                                  : QString();
        osoby.insert(klucz, opis);
        return opis;
    };
    // The ordering persons named as the orders' own description names them.
    QHash<int, QString> lekarze;
    const auto lekarz = [&lekarze](int klucz) {
        if (klucz <= 0)
            return QString();
        if (const auto it = lekarze.constFind(klucz); it != lekarze.constEnd())
            return *it;
        auto query = NewQuery();
        const bool jest =
            IsRecord(*query, {QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :k")}, {klucz});
        const auto kolumna = [&query](const char* name) {
            return TranslatePolish(query->FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
        };
        const QString opis = jest ? (kolumna("NAZWISKO") + u' ' + kolumna("IMIE")).trimmed() : QString();
        lekarze.insert(klucz, opis);
        return opis;
    };
    const auto wpisy = [&](const char* sekcja, const char* wpis, bool pielegniarka) {
        TdmHistoria historia;
        historia.Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                    QStringLiteral("MOBILE"), true);
        // The entries' typed pages, laid out by the ward's set for observations or for nursing.
        historia.PodlaczMemo();
        TKvnMemoEditObject edytor;
        edytor.SetKvnMemoRecordDataSet(historia.HistoriaMemo());
        edytor.OnOdczytZestawu = &TobjSzpitala::MemoEditOdczytZestawu;
        edytor.SetZestaw(Tekst(dmZaklady()->Zaklady(), pielegniarka ? "ZESTAWPIEL" : "ZESTAWOBS"));
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(pacjent);
        o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(Pobyt());
        o.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(oddzial);
        o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(wizyta);
        if (pielegniarka) {
            o.FieldByName(QStringLiteral("WarunkiPielegniarkiOddzialu"))->SetAsInteger(0);
            o.FieldByName(QStringLiteral("TylkoRiririvozeduBiezacegoOddzialu"))->SetAsBoolean(true);
            historia.PielegniarkeOtworz(o);
        } else {
            o.FieldByName(QStringLiteral("WarunkiObserwacjiOddzialu"))->SetAsInteger(0);
            o.FieldByName(QStringLiteral("TylkoObserwacjeBiezacegoOddzialu"))->SetAsBoolean(true);
            historia.ObserwacjeOtworz(o);
        }
        KvnDataSet& h = *historia.Historia();
        if (!h.Active() || h.IsEmpty())
            return;
        TKvnXMLNode& lista = root.NodeByName(QString::fromLatin1(sekcja));
        for (h.First(); !h.Eof(); h.Next()) {
            auto n = Wezel(lista);
            DT(*n, "data", Data(&h, "DATA"));
            if (pielegniarka) {
                T(*n, "riririvozedu", osoba(Liczba(&h, "OSOBA")));
                // The temperature card of the entry's record, as the module's calculation reads it.
                const TKvnParamList karta(Tekst(&h, "DANE"));
                const QString sekcja = QStringLiteral("KartaGoraczkowa");
                const auto liczba = [&](const char* key) {
                    bool ok = false;
                    const double v = karta.ReadAsString(sekcja, QString::fromLatin1(key))
                                         .replace(u',', u'.')
                                         .toDouble(&ok);
                    return ok ? v : 0.0;
                };
                const auto dodatnia = [&](const char* name, const char* key) {
                    if (const double v = liczba(key); v > 0)
                        n->FieldByName(QString::fromLatin1(name)).SetAsFloat(v);
                };
                dodatnia("Cieplota-ciala", "CieplotaCiala");
                dodatnia("Tetno", "Tetno");
                const double c1 = liczba("Cisnienie1");
                const double c2 = liczba("Cisnienie2");
                T(*n, "Cisnienie",
                  c1 > 0 && c2 > 0 ? QStringLiteral("%1/%2").arg(int(c1)).arg(int(c2)) : QString());
                dodatnia("Ciezar-ciala", "CiezarCiala");
                T(*n, "dieta",
                  Slownik("RodzajeDiet", karta.ReadAsString(sekcja, QStringLiteral("Dieta")).trimmed()));
                T(*n, "opis-diety", karta.ReadAsString(sekcja, QStringLiteral("OpisDiety")));
                T(*n, "Stolec", karta.ReadAsString(sekcja, QStringLiteral("Stolec")));
                M(*n, "tresc-obserwacji-dzialania", Tekst(&h, "UWAGI"));
            } else {
                T(*n, "lekarz", osoba(Liczba(&h, "OSOBA")));
                M(*n, "tresc-obserwacji", Tekst(&h, "UWAGI"));
            }
            n->AddFromMemo(edytor);
            UserData(*n, &h);
            lista.AddNode(QString::fromLatin1(wpis), std::move(n));
        }
    };
    wpisy("Wykonane-obserwacje", "Obserwacja", false);
    wpisy("Obserwacje-i-dzialania-pielegniarki", "Obserwacja-dzialanie", true);
    // 6. The physician orders of this ward with their drug positions.
    {
        TdmZlecenia zlecenia;
        zlecenia.ZleceniaLekarskieOtworz(pacjent, Pobyt(), oddzial, true, false, QString());
        KvnDataSet& p = *zlecenia.Poz_zlec_lekow();
        if (MaWiersz(p)) {
            TKvnXMLNode& lista = root.NodeByName(QStringLiteral("zlecenia-lekarskie"));
            TKvnXMLNode* zlecenie = nullptr;
            int poprzednie = 0;
            for (p.First(); !p.Eof(); p.Next()) {
                const int klucz = Liczba(&p, "ZLECENIE");
                if (!zlecenie || klucz != poprzednie) {
                    zlecenia.Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz);
                    auto n = Wezel(lista);
                    zlecenie = n.get();
                    NaglowekZleceniaLekarskiegoDoXML(*zlecenie, zlecenia, lekarz);
                    lista.AddNode(QStringLiteral("zlecenie-lekarskie"), std::move(n));
                    poprzednie = klucz;
                }
                auto n = Wezel(*zlecenie);
                Poz_zlec_lekowDoXML(*n, zlecenia);
                zlecenie->AddNode(QStringLiteral("pozycja-zlecenia"), std::move(n));
            }
        }
    }
    // 7. and 8.
    FarmakoterapiaDoXML(root, pacjent, wizyta, Zaklad(), Pobyt());
    XMLWykonaneProcedury(root, pacjent, Pobyt(), oddzial, wizyta);
    XMLWystawioneRecepty(root, pacjent, Pobyt(), oddzial, wizyta);
    XMLZwolnienia(root, pacjent, Pobyt(), oddzial, wizyta);
    XMLDokumentyRozne(root, pacjent, Pobyt(), oddzial);
    XMLSkierowania(root, pacjent, Pobyt(), oddzial, wizyta);
    // 9.
    TKvnXMLNode& karta = root.NodeByName(QStringLiteral("karta-informacyjna"));
    M(karta, "Rozpoznanie", Tekst(pobytMemo, "Rozpoznanie"));
    M(karta, "Wyniki-badan", Tekst(pobytMemo, "WynikiBadan"));
    M(karta, "Leczenie", Tekst(pobytMemo, "Leczenie"));
    M(karta, "Zalecenia", Tekst(pobytMemo, "Zalecenia"));
    UserData(karta, pobyt);
    // 10.
    TKvnXMLNode& statystyka = root.NodeByName(QStringLiteral("karta-statystyczna"));
    Rozpoznania(statystyka, ruch);
    M(statystyka, "Rozpoznanie-opis", Tekst(ruchMemo, "RozpoznanieWypisowe"));
    for (int i = 1; i <= 5; ++i) {
        const QByteArray nazwa = "procedura-" + QByteArray::number(i);
        const QByteArray kod = "PROCEDURY" + QByteArray::number(i);
        const QByteArray opis = "OpisProc" + QByteArray::number(i);
        KodIOpis(statystyka, nazwa.constData(), ruch, kod.constData(), opis.constData());
    }
    if (Tekst(ruch, "WYP_TRYB") == u"9") {
        DT(statystyka, "data-zgonu", Data(dmPacjenci()->Pacjenci(), "DATAZGONU"));
        T(statystyka, "termin-zgonu", Slownik("TerminZgonu", Tekst(ruchMemo, "TerminZgonu")));
        T(statystyka, "autopsja", Slownik("TakNie", Tekst(ruchMemo, "Autopsja")));
        KodIOpis(statystyka, "bezposrednia-przyczyna-zgonu", ruch, "PRZZGONU1", "OpisPRZZGONU1");
        KodIOpis(statystyka, "wtorna-przyczyna-zgonu", ruch, "PRZZGONU2", "OpisPRZZGONU2");
        KodIOpis(statystyka, "wyjsciowa-przyczyna-zgonu", ruch, "PRZZGONU3", "OpisPRZZGONU3");
        KodIOpis(statystyka, "przyczyna-zgonu-po-sekcji", ruch, "PRZZGONUSEK", "OpisPRZZGONUSEK");
    }
    return Zapisz(*this, ADoc, "historia-choroby-oddzialu-szpitalnego", root);
}

QString TobjSzpitala::UtworzXMLZleceniaLekarskiego(XmlDocument& ADoc, int AZlecenie) {
    const AutorzyDokumentu autorzy;
    TKvnXMLNode root;
    T(root, "Id", KvnGuid::New());
    NaglowekOddzialu(*this, root, false);
    XMLDanePacjenta(root.NodeByName(QStringLiteral("pacjent")), nullptr, false);
    TdmZlecenia zlecenia;
    zlecenia.ZleceniaLekarskieOtworz(AZlecenie);
    KvnDataSet& p = *zlecenia.Poz_zlec_lekow();
    if (MaWiersz(p)) {
        TKvnXMLNode& zlecenie = root.NodeByName(QStringLiteral("zlecenie-lekarskie"));
        NaglowekZleceniaLekarskiegoDoXML(zlecenie, zlecenia);
        for (p.First(); !p.Eof(); p.Next()) {
            auto n = Wezel(zlecenie);
            Poz_zlec_lekowDoXML(*n, zlecenia);
            zlecenie.AddNode(QStringLiteral("pozycja-zlecenia"), std::move(n));
        }
    }
    return Zapisz(*this, ADoc, "historia-choroby-zlecenie-lekarskie", root);
}

QString TobjSzpitala::UtworzXMLProceduryOddzialu(XmlDocument& ADoc, int AProcedura,
                                                 TKvnMemoEditObject* AMemoEditProcedura) {
    const AutorzyDokumentu autorzy;
    TKvnXMLNode root;
    T(root, "Id", KvnGuid::New());
    NaglowekOddzialu(*this, root, false);
    XMLDanePacjenta(root.NodeByName(QStringLiteral("pacjent")), nullptr, false);
    TdmHistoria historia;
    historia.WykazHistoriiOtworzDlaKlucza(AProcedura);
    KvnDataSet& wykaz = *historia.WykazHistorii();
    if (MaWiersz(wykaz))
        root.AddNode(QStringLiteral("Procedura"), XMLProcedury(wykaz, AMemoEditProcedura));
    return Zapisz(*this, ADoc, "historia-choroby-procedura", root);
}
