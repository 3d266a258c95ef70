#include "stores/oMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"

namespace {

// A product field is filled only while it is empty and the source has a value.
void Uzupelnij(KvnDataSet& d, const char* name, const QString& value) {
    KvnField* f = d.FindField(QString::fromLatin1(name));
    if (f && !value.isEmpty() && f->AsString().trimmed().isEmpty())
        f->SetAsString(value);
}

QString OpisDawkiOpakowania(const QString& dawka, const QString& opakowanie) {
    QString opis;
    if (!dawka.isEmpty())
        opis = QStringLiteral("Dawka ") + dawka;
    if (!opakowanie.isEmpty())
        AddText(opis, QStringLiteral(", "), QStringLiteral("Opak. ") + opakowanie);
    return opis;
}

void Zwolnij(QPointer<QWidget>& okno) {
    if (!okno)
        return;
    if (okno->isVisible())
        okno->close();
    delete okno.data();
    okno = nullptr;
}

} // namespace

TobjMagazynu::TobjMagazynu(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session), m_dokumenty(new TdmDokumentyMagazynowe(session, this)),
      m_produkty(new TdmProduktyMagazynu(this)), m_stany(new TdmStanyMagazynowe(session, this)) {
    m_stany->objMagazynu = this;
    m_produkty->objMagazynu = this;
}

TobjMagazynu::~TobjMagazynu() {
    Zwolnij(skOsoby);
    Zwolnij(skFirmy);
    Zwolnij(skZaklady);
}

TdmDataBase& TobjMagazynu::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TobjMagazynu::Utworz(TobjFinanse* AObj) {
    SetobjFinanse(AObj);
    m_rok = 0;
    m_miesiac = 0;
    m_magazyn = 0;
    m_wgTypuWizyty = false;
    if (AObj)
        SetMagazyn(AObj->Zaklad());
}

QString TobjMagazynu::TypMaterialuZakladu(const QString& AGrupa, const QString& ATypOddzialu) {
    const QString grupa = AGrupa.trimmed();
    if (grupa.size() == 1 && QStringLiteral("RIOBPDZT").contains(grupa))
        return QStringLiteral("L");
    if (grupa == u"G" && !ATypOddzialu.trimmed().isEmpty())
        return ATypOddzialu.trimmed();
    return QStringLiteral("M");
}

void TobjMagazynu::SetobjFinanse(TobjFinanse* value) {
    m_objFinanse = value;
    int zaklad = value ? value->Zaklad() : 0;
    QString grupa, typOddzialu;
    if (zaklad > 0) {
        // The context's units module stands on its unit when it has one; else the unit is read.
        auto query = Session().NewQuery();
        if (Czytaj(*query, QStringLiteral("SELECT GRUPA, TYPODDZIALU FROM Zaklady WHERE KLUCZ = :k"),
                   zaklad)) {
            grupa = Tekst(*query, "GRUPA");
            typOddzialu = Tekst(*query, "TYPODDZIALU");
        }
    } else if (const TKvnProgram* program = TKvnProgram::Current()) {
        zaklad = program->OrgUnitKey();
        grupa = program->OrgUnitGroup;
    }
    if (zaklad > 0) {
        SetMagazyn(zaklad);
        SetTypMaterialu(TypMaterialuZakladu(grupa, typOddzialu));
    } else {
        SetTypMaterialu(QStringLiteral("M"));
    }
}

void TobjMagazynu::SetTypMaterialu(const QString& value) {
    m_typMaterialu = value;
    m_dokumenty->TypMaterialu = value;
    m_stany->SetTypMaterialu(value);
    m_produkty->SetTypMaterialu(value);
}

void TobjMagazynu::SetPrzych_rozch(const QString& value) {
    m_dokumenty->Przych_rozch = value;
}

void TobjMagazynu::SetTyp_dokum(const QString& value) {
    m_dokumenty->Typ_dokum = value;
}

void TobjMagazynu::SetPodTyp_dokum(const QString& value) {
    m_dokumenty->PodTyp_dokum = value;
}

void TobjMagazynu::SetMagazyn(int value) {
    if (value == m_magazyn)
        return;
    m_magazyn = value;
    m_dokumenty->Magazyn = value;
    m_stany->SetMagazyn(value);
    m_wgTypuWizyty = false;
    if (value <= 0)
        return;
    auto query = Session().NewQuery();
    if (Czytaj(*query, QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :k"), value)) {
        const TKvnParamList ustawienia(TranslatePolish(Tekst(*query, "DANE"), false));
        m_wgTypuWizyty = ustawienia.ReadAsBoolean(QStringLiteral("Domyslne"),
                                                  QStringLiteral("DoraviziWgTypuWizyty"), false);
    }
}

void TobjMagazynu::SetRok(int value) {
    m_rok = value;
    m_dokumenty->Rok = value;
}

void TobjMagazynu::SetMiesiac(int value) {
    m_miesiac = value;
    m_dokumenty->Miesiac = value;
}

void TobjMagazynu::UstawDaneMagazynu(int AMagazyn, int ARok, int AMiesiac) {
    if (AMagazyn != m_magazyn) {
        QString grupa, typOddzialu;
        auto query = Session().NewQuery();
        if (Czytaj(*query, QStringLiteral("SELECT GRUPA, TYPODDZIALU FROM Zaklady WHERE KLUCZ = :k"),
                   AMagazyn)) {
            grupa = Tekst(*query, "GRUPA");
            typOddzialu = Tekst(*query, "TYPODDZIALU");
        }
        SetMagazyn(AMagazyn);
        SetTypMaterialu(TypMaterialuZakladu(grupa, typOddzialu));
    }
    SetRok(ARok);
    SetMiesiac(AMiesiac);
}

bool TobjMagazynu::MagazynOtwarty() const {
    const int podmiot = m_objFinanse ? m_objFinanse->Podmiot() : 0;
    return Session().IsPeriodOpen(m_miesiac, m_rok, QString::number(m_magazyn), podmiot);
}

bool TobjMagazynu::DokumentMagazynuEdit() const {
    return m_dokumenty->ObrotEdytowany() || m_dokumenty->PozycjaEdytowana();
}

bool TobjMagazynu::StanMagazynuEdit() const {
    return Edytowany(*m_stany->WMagazynie());
}

bool TobjMagazynu::ProduktMagazynuEdit() const {
    return Edytowany(*m_produkty->Produkty()) || Edytowany(*m_produkty->Indeks()) ||
           Edytowany(*m_produkty->KodyProduktow()) || Edytowany(*m_produkty->ZakladyProduktow());
}

// --- Stock documents -------------------------------------------------------------------------

void TobjMagazynu::OtworzDokumentObrotu(int AKlucz) {
    m_dokumenty->ObrotyMagazynuOtworz(AKlucz);
    m_dokumenty->PozycjaObrotuOtworz(AKlucz);
}

void TobjMagazynu::ZamknijDokumentObrotu() {
    m_dokumenty->ObrotyMagazynuWyczysc();
}

// --- Stock records ---------------------------------------------------------------------------

void TobjMagazynu::OtworzStanMagazynu(int AStan) {
    if (AStan <= 0)
        return;
    m_stany->SetKluczStanu(AStan);
    m_stany->ObrotyMiesiecznePobierz(AStan);
    m_produkty->ProduktOtworz(Liczba(m_stany->WMagazynie(), QStringLiteral("PRODUKT")));
}

void TobjMagazynu::ZamknijStanMagazynu() {
    m_stany->WMagazynieWyczysc();
    m_stany->ObrotyMiesieczneWyczysc();
    m_produkty->ProduktZamknij();
}

void TobjMagazynu::ZapiszStanMagazynu() {
    KvnDataSet& produkt = *m_produkty->Produkty();
    KvnDataSet& stan = *m_stany->WMagazynie();
    const QString kodProduktu = MaWiersz(produkt) ? Tekst(produkt, "KOD_KRESKOWY") : QString();
    const QString kodStanu = MaWiersz(stan) ? Tekst(stan, "KOD_KRESKOWY") : QString();
    if (!kodProduktu.isEmpty() && !kodStanu.isEmpty() && kodProduktu != kodStanu)
        throw EKvnError(QStringLiteral("Niezgodność kodów kreskowych produktu i stanu"));
    if (kodProduktu.isEmpty() && !kodStanu.isEmpty() && MaWiersz(produkt)) {
        auto q = Session().NewQuery();
        if (Session().IsRecord(
                *q, {QStringLiteral("SELECT 1 FROM Produkty WHERE KOD_KRESKOWY = :k AND KLUCZ <> :p")},
                {kodStanu, Liczba(produkt, "KLUCZ")}))
            throw EKvnError(QStringLiteral("Podany kod kreskowy dotyczy innego produktu"));
        DoEdycji(produkt);
        PoleZbioru(produkt, "KOD_KRESKOWY").SetAsString(kodStanu);
    }
    ZapiszProduktMagazynu();
    m_stany->WMagazynieZapisz();
}

void TobjMagazynu::AnulujStanMagazynu() {
    m_produkty->IndeksAnuluj();
    m_produkty->ProduktyAnuluj();
    const bool nowy = m_stany->WMagazynie()->State() == KvnDataSetState::Insert;
    m_stany->WMagazynieAnuluj();
    if (nowy)
        ZamknijStanMagazynu();
}

// --- Products --------------------------------------------------------------------------------

void TobjMagazynu::OtworzProduktMagazynu(int AKlucz) {
    m_produkty->ProduktOtworz(AKlucz);
    DaneProduktuMagazynu(AKlucz);
}

void TobjMagazynu::DaneProduktuMagazynu(int AKlucz) {
    m_stany->WykazStanowOtworz(AKlucz, QString());
    if (m_produkty->TypMaterialu() == u"L") {
        m_produkty->KodyProduktowOtworz(AKlucz);
        m_produkty->ZakladyProduktowOtworz(AKlucz, m_magazyn);
    }
}

void TobjMagazynu::NowyProduktMagazynu(int AIndeks, bool AOtworzDane) {
    TdmProduktyMagazynu& dm = *m_produkty;
    const int klucz = Session().FetchKey(QStringLiteral("DAJ_WMAGAZYNIE"));
    dm.ProduktyWyczysc();
    dm.ProduktyAppend(klucz);
    KvnDataSet& produkt = *dm.Produkty();
    if (AIndeks <= 0) {
        dm.IndeksWyczysc();
        dm.IndeksAppend(0);
    } else {
        dm.IndeksOtworz(AIndeks);
        KvnDataSet& indeks = *dm.Indeks();
        if (MaWiersz(indeks)) {
            PoleZbioru(produkt, "JM_EWID").SetValue(PoleZbioru(indeks, "JM").Value());
            PoleZbioru(produkt, "NAZWA_HANDLOWA").SetValue(PoleZbioru(indeks, "NAZWA").Value());
        }
    }
    PoleZbioru(produkt, "MATERIAL").SetAsInteger(Liczba(*dm.Indeks(), "KLUCZ"));
    PoleZbioru(produkt, "ILOSC_DAWEK").SetAsFloat(1);
    PoleZbioru(produkt, "JM_OPAK").SetAsString(QStringLiteral("Opk"));
    PoleZbioru(produkt, "ILOSC_W_OPAK").SetAsFloat(1);
    if (AOtworzDane)
        DaneProduktuMagazynu(klucz);
}

void TobjMagazynu::OpiszProduktZBazyLekow(const KvnDataSet& ds) {
    KvnDataSet& indeks = *m_produkty->Indeks();
    if (indeks.State() == KvnDataSetState::Insert) {
        PoleZbioru(indeks, "NAZWA").SetAsString(TekstJesliJest(ds, "Nazwa"));
        const QString mn = TekstJesliJest(ds, "NAZWA_MN");
        PoleZbioru(indeks, "NAZWA_MNAR").SetAsString(mn.isEmpty() ? TekstJesliJest(ds, "Nazwa") : mn);
    }
    KvnDataSet& p = *m_produkty->Produkty();
    if (!MaWiersz(p))
        return;
    DoEdycji(p);
    Uzupelnij(p, "NAZWA_HANDLOWA", TekstJesliJest(ds, "NAZWA"));
    Uzupelnij(p, "POSTAC", TekstJesliJest(ds, "POSTAC"));
    Uzupelnij(p, "PRODUCENT", TekstJesliJest(ds, "PRODUCENT"));
    Uzupelnij(p, "OPIS", OpisDawkiOpakowania(TekstJesliJest(ds, "Dawka"), TekstJesliJest(ds, "Opakowanie")));
}

void TobjMagazynu::OpiszProduktZPharmindex(const KvnDataSet& ds, const QString& Odplatnosc) {
    KvnDataSet& indeks = *m_produkty->Indeks();
    const QString nazwa = TekstJesliJest(ds, "DrugShortName");
    if (indeks.State() == KvnDataSetState::Insert) {
        PoleZbioru(indeks, "NAZWA").SetAsString(nazwa);
        PoleZbioru(indeks, "NAZWA_MNAR").SetAsString(nazwa);
    }
    KvnDataSet& p = *m_produkty->Produkty();
    if (!MaWiersz(p))
        return;
    DoEdycji(p);
    Uzupelnij(p, "NAZWA_HANDLOWA", nazwa);
    Uzupelnij(p, "POSTAC", TekstJesliJest(ds, "DRUGFORM"));
    Uzupelnij(p, "PRODUCENT", TekstJesliJest(ds, "DrugProdName"));
    Uzupelnij(p, "KOD_KRESKOWY", TekstJesliJest(ds, "DrugEAN"));
    Uzupelnij(p, "OPIS",
              OpisDawkiOpakowania(TekstJesliJest(ds, "DRUGDOSAGE"), TekstJesliJest(ds, "DRUGPACKAGE")));
    if (!Odplatnosc.trimmed().isEmpty())
        PoleZbioru(p, "ODPLATNOSC").SetAsString(Odplatnosc.trimmed());
}

void TobjMagazynu::ZapiszProduktMagazynu() {
    TdmProduktyMagazynu& dm = *m_produkty;
    KvnDataSet& indeks = *dm.Indeks();
    KvnDataSet& produkt = *dm.Produkty();
    const bool jestProdukt = MaWiersz(produkt);
    if (Edytowany(indeks) && jestProdukt && !Tekst(produkt, "JM_EWID").isEmpty() &&
        Tekst(indeks, "JM").isEmpty())
        PoleZbioru(indeks, "JM").SetValue(PoleZbioru(produkt, "JM_EWID").Value());
    if (Edytowany(produkt)) {
        if (Tekst(produkt, "JM_EWID").isEmpty() && MaWiersz(indeks) && !Tekst(indeks, "JM").isEmpty())
            PoleZbioru(produkt, "JM_EWID").SetValue(PoleZbioru(indeks, "JM").Value());
        if (PoleZbioru(produkt, "ILOSC_J_MIARY").AsFloat() == 0 && !Tekst(produkt, "JM_EWID").isEmpty())
            PoleZbioru(produkt, "ILOSC_J_MIARY").SetAsFloat(1);
        if (PoleZbioru(produkt, "ILOSC_W_OPAK").AsFloat() == 0 && !Tekst(produkt, "JM_OPAK").isEmpty())
            PoleZbioru(produkt, "ILOSC_W_OPAK").SetAsFloat(1);
    }
    WTransakcji(this, [&dm] {
        if (dm.Indeks()->Active())
            dm.IndeksZapisz();
        if (dm.Produkty()->Active())
            dm.ProduktyZapisz();
        if (dm.ZakladyProduktow()->Active())
            dm.ZakladyProduktowZapisz();
        if (dm.KodyProduktow()->Active())
            dm.KodProduktuZapisz();
    });
}

void TobjMagazynu::AnulujProduktMagazynu() {
    TdmProduktyMagazynu& dm = *m_produkty;
    const bool nowy = dm.Produkty()->State() == KvnDataSetState::Insert;
    dm.IndeksAnuluj();
    dm.ProduktyAnuluj();
    dm.ZakladyProduktowAnuluj();
    dm.KodProduktuAnuluj();
    if (nowy)
        WyczyscProduktMagazynu();
}

void TobjMagazynu::TestUsunieciaProduktuMagazynu() {
    const int produkt = Liczba(m_produkty->Produkty(), QStringLiteral("KLUCZ"));
    auto q = Session().NewQuery();
    if (Session().IsRecord(*q, {QStringLiteral("SELECT FIRST 1 1 FROM WMagazynie WHERE PRODUKT = :p")},
                           {produkt}))
        throw EKvnError(QStringLiteral("Istnieją stany magazynowe produktu"));
    if (m_typMaterialu == u"L" &&
        Session().IsRecord(
            *q,
            {QStringLiteral("SELECT FIRST 1 1 FROM Zaklady_produktow WHERE PRODUKT = :p AND ZAKLAD <> :z")},
            {produkt, m_magazyn}))
        throw EKvnError(QStringLiteral("Produkt jest w receptariuszu innych jednostek"));
}

void TobjMagazynu::UsuniecieProduktuMagazynu() {
    TdmProduktyMagazynu& dm = *m_produkty;
    WTransakcji(this, [&dm] {
        KvnDataSet& kody = *dm.KodyProduktow();
        if (kody.Active())
            while (!kody.IsEmpty())
                dm.KodProduktuUsun();
        if (MaWiersz(dm.ZakladyProduktow()))
            dm.ZakladyProduktowUsun();
        dm.ProduktyUsun();
    });
    WyczyscProduktMagazynu();
}

void TobjMagazynu::WyczyscProduktMagazynu() {
    m_produkty->IndeksWyczysc();
    m_produkty->ProduktyWyczysc();
    m_produkty->ZakladyProduktowWyczysc();
    m_produkty->KodProduktuWyczysc();
}

void TobjMagazynu::NowyIndeksProduktu(int AIndeks) {
    TdmProduktyMagazynu& dm = *m_produkty;
    KvnDataSet& produkt = *dm.Produkty();
    const int klucz = Liczba(produkt, "KLUCZ");
    DoEdycji(produkt);
    PoleZbioru(produkt, "MATERIAL").SetAsInteger(AIndeks);
    dm.ProduktyZapisz();
    dm.IndeksOtworz(AIndeks);
    // Every row naming the product's entry takes the new one, whatever period it belongs to.
    const QString stanyProduktu = QStringLiteral("(SELECT W.KLUCZ FROM WMagazynie W WHERE W.PRODUKT = :p)");
    const QStringList zmiany = {
        QStringLiteral("UPDATE WMagazynie SET MATERIAL = :m WHERE PRODUKT = :p"),
        QStringLiteral("UPDATE PozycjaObrotu SET MATERIAL = :m WHERE WMAGAZYNIE IN ") + stanyProduktu,
        QStringLiteral("UPDATE ObrotyMiesieczne SET MATERIAL = :m WHERE WMAGAZYNIE IN ") + stanyProduktu,
        QStringLiteral("UPDATE PozycjaInwent SET MATERIAL = :m WHERE WMAGAZYNIE IN ") + stanyProduktu,
        QStringLiteral("UPDATE PozycjaZamowienia SET MATERIAL = :m WHERE PRODUKT = :p"),
        QStringLiteral("UPDATE Recepty SET MATERIAL = :m WHERE PRODUKT = :p"),
        QStringLiteral("UPDATE Receptura SET MATERIAL = :m WHERE PRODUKT = :p"),
        QStringLiteral("UPDATE PozReceptury SET MATERIAL = :m WHERE SKLADNIK = :p"),
    };
    WTransakcji(this, [&] {
        auto q = Session().NewQuery();
        for (const QString& sql : zmiany)
            Session().QuickExecSQL(*q, {sql}, {AIndeks, klucz});
    });
}
