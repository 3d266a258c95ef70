#include "stores/dProduktyMagazynu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/dProduktyMagazynuUnit.h"

#include <QScopeGuard>

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");
const QString kKlucz = QStringLiteral("KLUCZ");

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

bool Jest(const QStringList& sql, const QVariantList& params) {
    auto q = Baza().NewQuery();
    return Baza().IsRecord(*q, sql, params);
}

void Wykonaj(const QStringList& sql, const QVariantList& params) {
    auto q = Baza().NewQuery();
    Baza().QuickExecSQL(*q, sql, params);
}

// The product list: the index entry's columns, then the product's (its description, VAT and
// classification arrive as OPIS_1, VAT_1 and SWW_1 beside the entry's).
const QStringList kKolumnyWykazu = {QStringLiteral("I.TYP"),
                                    QStringLiteral("I.GRUPA"),
                                    QStringLiteral("I.SYMBOL"),
                                    QStringLiteral("I.JM"),
                                    QStringLiteral("I.NAZWA"),
                                    QStringLiteral("I.NAZWA_MNAR"),
                                    QStringLiteral("I.OPIS"),
                                    QStringLiteral("I.VAT"),
                                    QStringLiteral("I.SWW"),
                                    QStringLiteral("PR.KLUCZ"),
                                    QStringLiteral("PR.MATERIAL"),
                                    QStringLiteral("PR.NAZWA_HANDLOWA"),
                                    QStringLiteral("PR.PRODUCENT"),
                                    QStringLiteral("PR.OPIS_1"),
                                    QStringLiteral("PR.DAWKA"),
                                    QStringLiteral("PR.JM_EWID"),
                                    QStringLiteral("PR.ILOSC_J_MIARY"),
                                    QStringLiteral("PR.ILOSC_DAWEK"),
                                    QStringLiteral("PR.JM_OPAK"),
                                    QStringLiteral("PR.ILOSC_W_OPAK"),
                                    QStringLiteral("PR.POSTAC"),
                                    QStringLiteral("PR.VAT_1"),
                                    QStringLiteral("PR.SWW_1"),
                                    QStringLiteral("PR.KRAJ_PROD"),
                                    QStringLiteral("PR.PRZECHOWYWANIE"),
                                    QStringLiteral("PR.KTO_ATESTUJE"),
                                    QStringLiteral("PR.NR_ATESTU"),
                                    QStringLiteral("PR.DATA_ATESTU"),
                                    QStringLiteral("PR.CENA_PROD"),
                                    QStringLiteral("PR.CENA_HURT"),
                                    QStringLiteral("PR.CENA_DET"),
                                    QStringLiteral("PR.CENA_URZ"),
                                    QStringLiteral("PR.CENA_SPEC"),
                                    QStringLiteral("PR.KOD_CN"),
                                    QStringLiteral("PR.JM_STAT"),
                                    QStringLiteral("PR.ILOSC_W_STAT"),
                                    QStringLiteral("PR.MASA_NETTO"),
                                    QStringLiteral("PR.CECHY"),
                                    QStringLiteral("PR.ODPLATNOSC"),
                                    QStringLiteral("PR.DO_ZSMOPL"),
                                    QStringLiteral("PR.KRAJ_KOD"),
                                    QStringLiteral("PR.KOD_KRESKOWY"),
                                    QStringLiteral("PR.URPL"),
                                    QStringLiteral("PR.CHEMIOTERAPIA"),
                                    QStringLiteral("PR.KOD_NFZ"),
                                    QStringLiteral("PR.GR_SUBST_LECZ"),
                                    QStringLiteral("PR.NAZWA_HANDLOWA_PL")};

QStringList SelectWykazu() {
    QStringList kolumny;
    for (const QString& k : kKolumnyWykazu) {
        if (k == u"PR.VAT_1")
            kolumny << QStringLiteral("PR.VAT AS VAT_1");
        else if (k == u"PR.SWW_1")
            kolumny << QStringLiteral("PR.SWW AS SWW_1");
        else
            kolumny << k;
    }
    return {QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")),
            QStringLiteral("FROM Produkty PR LEFT JOIN Indeks I ON I.KLUCZ = PR.MATERIAL")};
}

const QStringList kKolumnyIndeksu = {
    QStringLiteral("KLUCZ"),      QStringLiteral("TYP"),       QStringLiteral("JM"),
    QStringLiteral("NAZWA_MNAR"), QStringLiteral("PRODUCENT"), QStringLiteral("OPIS"),
    QStringLiteral("VAT"),        QStringLiteral("SWW"),       QStringLiteral("SYMBOL"),
    QStringLiteral("NAZWA"),      QStringLiteral("GRUPA"),     QStringLiteral("NAZWA_PL")};

// A pattern the column's upper-cased text must hold, its own wildcards taken literally.
QString Zawiera(const QString& tekst) {
    QString wzor = tekst.toUpper();
    wzor.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + wzor + u'%';
}

} // namespace

TdmProduktyMagazynu::TdmProduktyMagazynu(QObject* owner)
    : QObject(owner), m_zapytania(std::make_unique<TZapytaniaProduktow>()) {
    Utworz();
    SetTypMaterialu(QStringLiteral("M"));
}

TdmProduktyMagazynu::~TdmProduktyMagazynu() = default;

void TdmProduktyMagazynu::Utworz() {
    TKvnDataSetProvider* provider = nullptr;
    const auto zbior = [this, &provider](const char* name) {
        TKvnClientDataSet* d = NowyZbiorRejestru(this, QString::fromLatin1(name), provider);
        d->KvnCalcMode = kvncmOnDataSet;
        d->AfterOpen = [](KvnDataSet& ds) { UstawFormatDaty(ds); };
        return d;
    };
    m_indeks = zbior("Indeks");
    DodajPolaIndeksu(*m_indeks);
    m_indeks->OnCalcFields = [this](KvnDataSet&) { IndeksOblicz(m_indeks->KvnFields()); };
    m_indeks->BeforePost = [this](KvnDataSet& d) { IndeksPrzedZapisem(d); };
    m_indeks->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (KvnField* nazwa = d.FindField(QStringLiteral("NAZWA")))
            nazwa->OnChange = [this](KvnField&) { NazwaIndeksuZmieniona(); };
    };

    m_produkty = zbior("Produkty");
    DodajPolaProduktu(*m_produkty);
    m_produkty->OnCalcFields = [this](KvnDataSet&) {
        ProduktOblicz(m_produkty->KvnFields(), m_typMaterialu, *m_zapytania);
    };
    m_produkty->BeforePost = [this](KvnDataSet& d) { ProduktPrzedZapisem(d); };
    m_produkty->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        for (const char* name : {"DAWKA", "ILOSC_DAWEK", "ILOSC_J_MIARY", "JM_EWID"})
            if (KvnField* f = d.FindField(QString::fromLatin1(name)))
                f->OnChange = [this, name](KvnField&) { PrzeliczDawke(name); };
        if (KvnField* f = d.FindField(QStringLiteral("ILOSC_W_OPAK")))
            f->OnValidate = [this](KvnField&) { IloscWOpakZmieniana(); };
    };
    m_produkty->AfterClose = [this](KvnDataSet&) { m_taryfyProduktow->Close(); };

    m_zakladyProduktow = zbior("ZakladyProduktow");
    DodajPolaZakladowProduktow(*m_zakladyProduktow);
    m_zakladyProduktow->OnCalcFields = [this](KvnDataSet&) {
        const bool produkt = MaWiersz(m_produkty);
        ZakladyProduktowOblicz(m_zakladyProduktow->KvnFields(), produkt ? Liczba(*m_produkty, "KLUCZ") : 0,
                               produkt ? LiczbaRzeczywista(*m_produkty, "ILOSC_W_OPAK") : 0);
    };

    m_kodyProduktow = zbior("KodyProduktow");
    DodajPolaKodowProduktow(*m_kodyProduktow);
    m_kodyProduktow->OnCalcFields = [this](KvnDataSet&) {
        KodyProduktowOblicz(m_kodyProduktow->KvnFields(), *m_zapytania);
    };
    m_kodyProduktow->BeforePost = [](KvnDataSet& d) {
        if (PoleZbioru(d, "DOSTAWCA").IsNull())
            PoleZbioru(d, "DOSTAWCA").SetAsInteger(0);
    };

    m_taryfyProduktow = zbior("TaryfyProduktow");

    m_wykaz = zbior("WykazProduktow");
    DodajPolaWykazuProduktow(*m_wykaz);
    m_wykaz->OnCalcFields = [this](KvnDataSet&) {
        TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
        WykazProduktowOblicz(m_wykaz->KvnFields(),
                             stan.ReadAsInteger(kCalculate, QStringLiteral("MAGAZYN"), 0),
                             stan.ReadAsInteger(kCalculate, QStringLiteral("Receptariusz"), 0), *m_zapytania);
    };
}

void TdmProduktyMagazynu::SetTypMaterialu(const QString& value) {
    m_typMaterialu = value;
    for (TKvnClientDataSet* d : {m_indeks, m_produkty, m_wykaz})
        d->KvnDataSetCustomState().WriteAsString(kCalculate, QStringLiteral("TYPMATERIALU"), value);
}

// --- Index entries -----------------------------------------------------------------------------

void TdmProduktyMagazynu::IndeksOtworz(int AKlucz) {
    if (MaWiersz(m_indeks) && Liczba(*m_indeks, "KLUCZ") == AKlucz)
        return;
    m_indeks->Close();
    m_indeks->QuickExecSQL({QStringLiteral("SELECT * FROM Indeks WHERE KLUCZ = :k")}, {AKlucz});
}

void TdmProduktyMagazynu::IndeksAppend(int AKlucz) {
    const int klucz = AKlucz > 0 ? AKlucz : Baza().FetchKey(QStringLiteral("DAJ_INDEKS"));
    if (!m_indeks->Active())
        m_indeks->QuickExecSQL({QStringLiteral("SELECT * FROM Indeks WHERE KLUCZ = :k")}, {klucz});
    m_indeks->Append();
    PoleZbioru(*m_indeks, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(*m_indeks, "TYP").SetAsString(m_typMaterialu);
}

void TdmProduktyMagazynu::IndeksZapisz() {
    KvnRegisterDataSet(this, *m_indeks).Save();
}

void TdmProduktyMagazynu::IndeksAnuluj() {
    AnulujWiersz(*m_indeks);
}

void TdmProduktyMagazynu::IndeksUsun() {
    UsunWiersz(this, *m_indeks);
}

void TdmProduktyMagazynu::IndeksWyczysc() {
    m_indeks->Close();
}

void TdmProduktyMagazynu::IndeksPrzedZapisem(KvnDataSet& d) {
    if (WCzasieImportu)
        return;
    const QString typ = Tekst(d, "TYP");
    const QString symbol = Tekst(d, "SYMBOL");
    if (typ == u"M" && symbol.isEmpty())
        throw EKvnError(QStringLiteral("Brak symbolu materiału"));
    if (Tekst(d, "GRUPA").isEmpty() || Tekst(d, "NAZWA").isEmpty() || Tekst(d, "JM").isEmpty())
        throw EKvnError(QStringLiteral("Brak rodzaju, jednostki miary lub nazwy"));
    if (typ == u"M" &&
        Jest({QStringLiteral("SELECT 1 FROM Indeks WHERE TYP = :t AND GRUPA = :g AND SYMBOL = :s"),
              QStringLiteral("  AND KLUCZ <> :k")},
             {typ, Tekst(d, "GRUPA"), symbol, Liczba(d, "KLUCZ")}))
        throw EKvnError(QStringLiteral("Istnieje indeks o podanym symbolu i rodzaju"));
}

void TdmProduktyMagazynu::NazwaIndeksuZmieniona() {
    const QString nazwa = PoleZbioru(*m_indeks, "NAZWA").AsString();
    if (Tekst(*m_indeks, "NAZWA_MNAR").isEmpty())
        PoleZbioru(*m_indeks, "NAZWA_MNAR").SetAsString(nazwa);
    if (Edytowany(*m_produkty) && Tekst(*m_produkty, "NAZWA_HANDLOWA").isEmpty())
        PoleZbioru(*m_produkty, "NAZWA_HANDLOWA").SetAsString(nazwa);
}

// --- Products ----------------------------------------------------------------------------------

void TdmProduktyMagazynu::ProduktOtworz(int AKlucz) {
    m_produkty->Close();
    m_produkty->QuickExecSQL({QStringLiteral("SELECT * FROM Produkty WHERE KLUCZ = :k")}, {AKlucz});
    IndeksOtworz(MaWiersz(m_produkty) ? Liczba(*m_produkty, "MATERIAL") : 0);
}

void TdmProduktyMagazynu::ProduktyAppend(int AKlucz) {
    const int klucz = AKlucz > 0 ? AKlucz : Baza().FetchKey(QStringLiteral("DAJ_WMAGAZYNIE"));
    if (!m_produkty->Active())
        m_produkty->QuickExecSQL({QStringLiteral("SELECT * FROM Produkty WHERE KLUCZ = :k")}, {klucz});
    m_produkty->Append();
    PoleZbioru(*m_produkty, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(*m_produkty, "VAT").SetAsString(QStringLiteral("A"));
    PoleZbioru(*m_produkty, "ILOSC_W_STAT").SetAsFloat(1);
}

void TdmProduktyMagazynu::ProduktyZapisz() {
    KvnRegisterDataSet(this, *m_produkty).Save();
}

void TdmProduktyMagazynu::ProduktyAnuluj() {
    AnulujWiersz(*m_produkty);
}

void TdmProduktyMagazynu::ProduktyUsun() {
    const int klucz = Liczba(*m_produkty, "KLUCZ");
    WTransakcji(this, [this, klucz] {
        Wykonaj({QStringLiteral("DELETE FROM Taryfy_produktow WHERE PRODUKT = :p")}, {klucz});
        UsunWiersz(this, *m_produkty);
    });
}

void TdmProduktyMagazynu::ProduktyWyczysc() {
    m_produkty->Close();
}

void TdmProduktyMagazynu::ProduktZamknij() {
    ProduktyWyczysc();
    IndeksWyczysc();
}

void TdmProduktyMagazynu::ProduktPrzedZapisem(KvnDataSet& d) {
    if (PoleZbioru(d, "MASA_NETTO").IsNull())
        PoleZbioru(d, "MASA_NETTO").SetAsFloat(0);
    if (WCzasieImportu)
        return;
    if (Tekst(d, "NAZWA_HANDLOWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy produktu"));
    if (Tekst(d, "JM_EWID").isEmpty())
        throw EKvnError(QStringLiteral("Brak jednostki ewidencyjnej"));
    if (Tekst(d, "JM_OPAK").isEmpty() || LiczbaRzeczywista(d, "ILOSC_W_OPAK") <= 0)
        throw EKvnError(QStringLiteral("Niekompletny opis opakowania"));
    if (m_typMaterialu == u"L") {
        if (LiczbaRzeczywista(d, "DAWKA") <= 0 || LiczbaRzeczywista(d, "ILOSC_DAWEK") <= 0)
            throw EKvnError(QStringLiteral("Brak opisu dawki"));
        if (LiczbaRzeczywista(d, "ILOSC_J_MIARY") <= 0)
            throw EKvnError(QStringLiteral("Brak przeliczenia jednostek miary"));
    }
    const QString kod = Tekst(d, "KOD_KRESKOWY");
    if (PoleZbioru(d, "KOD_KRESKOWY").AsString() != kod)
        PoleZbioru(d, "KOD_KRESKOWY").SetAsString(kod);
    if (kod.isEmpty())
        return;
    // One bar code may serve several NFZ chemotherapy codes: a product with an NFZ code meets only
    // products of none or of the same one.
    const int nfz = Liczba(d, "KOD_NFZ");
    QStringList sql = {QStringLiteral("SELECT 1 FROM Produkty WHERE KOD_KRESKOWY = :k AND KLUCZ <> :p")};
    QVariantList params = {kod, Liczba(d, "KLUCZ")};
    if (nfz > 0) {
        sql << QStringLiteral("  AND (KOD_NFZ IS NULL OR TRIM(KOD_NFZ) IN ('', '0') OR KOD_NFZ = :n)");
        params << QString::number(nfz);
    }
    if (Jest(sql, params))
        throw EKvnError(QStringLiteral("Podany kod kreskowy / EAN występuje już dla innego produktu"));
}

void TdmProduktyMagazynu::PrzeliczDawke(const char* APole) {
    if (m_przeliczanie)
        return;
    m_przeliczanie = true;
    const auto koniec = qScopeGuard([this] { m_przeliczanie = false; });
    KvnDataSet& d = *m_produkty;
    const QString pole = QString::fromLatin1(APole);
    const double dawka = LiczbaRzeczywista(d, "DAWKA");
    const double dawek = LiczbaRzeczywista(d, "ILOSC_DAWEK");
    const double jMiary = LiczbaRzeczywista(d, "ILOSC_J_MIARY");
    if (pole == u"DAWKA") {
        if (dawka > 0 && dawek > 0)
            PoleZbioru(d, "ILOSC_J_MIARY").SetAsFloat(RoundValue(dawka * dawek, 3));
        else if (dawka > 0 && jMiary > 0)
            PoleZbioru(d, "ILOSC_DAWEK").SetAsFloat(RoundValue(jMiary / dawka, 2));
        else
            PoleZbioru(d, "ILOSC_DAWEK").SetAsFloat(0);
    } else if (pole == u"ILOSC_DAWEK") {
        PoleZbioru(d, "ILOSC_J_MIARY").SetAsFloat(RoundValue(dawka * dawek, 3));
    } else if (pole == u"ILOSC_J_MIARY") {
        PoleZbioru(d, "ILOSC_DAWEK").SetAsFloat(dawka > 0 ? RoundValue(jMiary / dawka, 2) : 0.0);
    } else if (pole == u"JM_EWID") {
        if (Tekst(d, "JM_STAT").isEmpty())
            PoleZbioru(d, "JM_STAT").SetAsString(PoleZbioru(d, "JM_EWID").AsString());
    }
}

void TdmProduktyMagazynu::IloscWOpakZmieniana() {
    if (m_przeliczanie || WCzasieImportu)
        return;
    const int klucz = Liczba(*m_produkty, "KLUCZ");
    if (!Jest({QStringLiteral(
                   "SELECT FIRST 1 1 FROM WMagazynie W JOIN PozycjaObrotu P ON P.WMagazynie = W.KLUCZ"),
               QStringLiteral("WHERE W.Produkt = :p")},
              {klucz}))
        return;
    if (!QuestionLines({QStringLiteral("UWAGA"), QStringLiteral("Występują dokumenty dla produktu"),
                        QStringLiteral("Zmiana w opisie opakowania spowoduje niezgodności w dokumentach"),
                        QStringLiteral("(stany ewidencyjne pozostaną poprawne)"),
                        QStringLiteral("Czy kontynuować zmiany (dla anulowania wciśnij Nie a potem Esc) ?")}))
        throw EKvnAbort();
}

// --- Formulary rows and codes ------------------------------------------------------------------

void TdmProduktyMagazynu::ZakladyProduktowOtworz(int AProdukt, int AMagazyn) {
    m_zakladyProduktow->Close();
    m_zakladyProduktow->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Zaklady_produktow WHERE PRODUKT = :p AND ZAKLAD = :z")},
        {AProdukt, AMagazyn});
}

void TdmProduktyMagazynu::ZakladyProduktowAppend(int AZaklad, int AProdukt) {
    if (!m_zakladyProduktow->Active())
        ZakladyProduktowOtworz(AProdukt, AZaklad);
    m_zakladyProduktow->Append();
    PoleZbioru(*m_zakladyProduktow, "ZAKLAD").SetAsInteger(AZaklad);
    PoleZbioru(*m_zakladyProduktow, "PRODUKT").SetAsInteger(AProdukt);
}

void TdmProduktyMagazynu::ZakladyProduktowZapisz() {
    KvnRegisterDataSet(this, *m_zakladyProduktow).Save();
}

void TdmProduktyMagazynu::ZakladyProduktowAnuluj() {
    KvnRegisterDataSet(this, *m_zakladyProduktow).Cancel();
}

void TdmProduktyMagazynu::ZakladyProduktowUsun() {
    UsunBiezacyWiersz(this, *m_zakladyProduktow);
}

void TdmProduktyMagazynu::ZakladyProduktowWyczysc() {
    m_zakladyProduktow->Close();
}

void TdmProduktyMagazynu::KodyProduktowOtworz(int AProdukt) {
    m_kodyProduktow->Close();
    m_kodyProduktow->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Kody_produktow WHERE PRODUKT = :p ORDER BY TYP, KOD")}, {AProdukt});
}

void TdmProduktyMagazynu::KodProduktuUtworz(const QString& ATyp, const QString& AKod, const QString& ABloz7,
                                            int AProdukt, int ADostawca) {
    if (Jest({QStringLiteral("SELECT 1 FROM Kody_produktow WHERE TYP = :t AND KOD = :k")}, {ATyp, AKod}))
        throw EKvnError(QStringLiteral("Pobrany kod jest już wykorzystany dla innego produktu"));
    if (!m_kodyProduktow->Active())
        KodyProduktowOtworz(AProdukt);
    const int klucz = Baza().FetchKey(QStringLiteral("DAJ_KODY_PRODUKTOW"));
    m_kodyProduktow->Append();
    PoleZbioru(*m_kodyProduktow, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(*m_kodyProduktow, "TYP").SetAsString(ATyp);
    PoleZbioru(*m_kodyProduktow, "KOD").SetAsString(AKod);
    UstawLubWyczysc(*m_kodyProduktow, "BLOZ7", ABloz7);
    PoleZbioru(*m_kodyProduktow, "PRODUKT").SetAsInteger(AProdukt);
    PoleZbioru(*m_kodyProduktow, "DOSTAWCA").SetAsInteger(ADostawca);
}

void TdmProduktyMagazynu::KodProduktuZapisz() {
    KvnRegisterDataSet(this, *m_kodyProduktow).Save();
}

void TdmProduktyMagazynu::KodProduktuAnuluj() {
    KvnRegisterDataSet(this, *m_kodyProduktow).Cancel();
}

void TdmProduktyMagazynu::KodProduktuUsun() {
    UsunBiezacyWiersz(this, *m_kodyProduktow);
}

void TdmProduktyMagazynu::KodProduktuWyczysc() {
    m_kodyProduktow->Close();
}

// --- Lists and checks --------------------------------------------------------------------------

void TdmProduktyMagazynu::TestProduktuIndeksu() {
    if (Edytowany(*m_indeks))
        IndeksPrzedZapisem(*m_indeks);
    if (Edytowany(*m_produkty))
        ProduktPrzedZapisem(*m_produkty);
}

void TdmProduktyMagazynu::IndeksOtworz(TKvnOpenDataObject& AWarunki) {
    QStringList warunki;
    QVariantList params;
    if (const QString typ = Tekst(AWarunki, "typ"); !typ.isEmpty()) {
        warunki << QStringLiteral("TYP = :t");
        params << typ;
    }
    if (const QString grupa = Tekst(AWarunki, "grupa"); !grupa.isEmpty()) {
        warunki << QStringLiteral("GRUPA = :g");
        params << grupa;
    }
    if (const QString nazwa = Tekst(AWarunki, "Nazwa_indeksu"); !nazwa.isEmpty()) {
        warunki << QStringLiteral(
            "(UPPER(NAZWA) LIKE :n1 ESCAPE '\\' OR UPPER(NAZWA_MNAR) LIKE :n2 ESCAPE '\\')");
        params << Zawiera(nazwa) << Zawiera(nazwa);
    }
    const QString porzadek = PorzadekListy(Tekst(AWarunki, "order"), QStringLiteral("NAZWA"), kKolumnyIndeksu,
                                           QStringLiteral("Niepoprawny porządek wykazu indeksów: "));
    m_indeks->Close();
    if (warunki.isEmpty())
        return;
    m_indeks->QuickExecSQL({QStringLiteral("SELECT * FROM Indeks"), KlauzulaWhere(warunki),
                            QStringLiteral("ORDER BY ") + porzadek},
                           params);
}

void TdmProduktyMagazynu::OtworzWykaz(const QStringList& AWarunki, const QVariantList& AParametry,
                                      const QString& APorzadek, const QString& ADodatkowy,
                                      const QVariantList& ADodatkowe) {
    QStringList sql = SelectWykazu();
    QStringList warunki = AWarunki;
    QVariantList params = AParametry;
    if (!ADodatkowy.isEmpty()) {
        warunki << u'(' + ADodatkowy + u')';
        params << ADodatkowe;
    }
    sql << KlauzulaWhere(warunki, QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + APorzadek;
    m_wykaz->Close();
    if (ADodatkowy.isEmpty())
        m_wykaz->QuickExecSQL(sql, params);
    else
        // The caller's condition is its own text: it is read where nothing can be written.
        Baza().RunReadOnly([&] { m_wykaz->QuickExecSQL(sql, params); });
}

void TdmProduktyMagazynu::WykazProduktowOtworz(int AKlucz) {
    m_wykaz->KvnDataSetCustomState().WriteAsInteger(kCalculate, QStringLiteral("MAGAZYN"), 0);
    m_wykaz->KvnDataSetCustomState().WriteAsInteger(kCalculate, QStringLiteral("Receptariusz"), 0);
    OtworzWykaz({QStringLiteral("PR.KLUCZ = :k")}, {AKlucz}, QStringLiteral("PR.KLUCZ"));
}

void TdmProduktyMagazynu::ProduktOtworz(TKvnClientDataSet& ADane, int AKlucz) {
    ADane.QuickExecSQL({QStringLiteral("SELECT * FROM Produkty WHERE KLUCZ = :klucz")}, QVariantList{AKlucz});
}

void TdmProduktyMagazynu::WykazProduktowOtworz(const QString& AKodKreskowy) {
    m_wykaz->KvnDataSetCustomState().WriteAsInteger(kCalculate, QStringLiteral("MAGAZYN"), 0);
    m_wykaz->KvnDataSetCustomState().WriteAsInteger(kCalculate, QStringLiteral("Receptariusz"), 0);
    const QString kod = AKodKreskowy.trimmed();
    const QString porzadek = QStringLiteral("PR.NAZWA_HANDLOWA_PL, PR.NAZWA_HANDLOWA, PR.KLUCZ");
    OtworzWykaz({QStringLiteral("PR.KOD_KRESKOWY = :k")}, {kod}, porzadek);
    if (m_wykaz->IsEmpty() && kod.length() == 14 && kod.startsWith(u'0'))
        OtworzWykaz({QStringLiteral("PR.KOD_KRESKOWY = :k")}, {kod.mid(1)}, porzadek);
}

void TdmProduktyMagazynu::WykazProduktowOtworz(TKvnOpenDataObject& AWarunki) {
    QStringList warunki;
    QVariantList params;
    const auto tekst = [&AWarunki](const char* name) { return Tekst(AWarunki, name); };
    if (const QString typ = tekst("typ"); !typ.isEmpty()) {
        warunki << QStringLiteral("I.TYP = :typ");
        params << typ;
    }
    if (const QString grupa = tekst("grupa"); !grupa.isEmpty()) {
        warunki << QStringLiteral("I.GRUPA = :grupa");
        params << grupa;
    }
    if (const QString nazwa = tekst("Nazwa_produktu"); !nazwa.isEmpty()) {
        QStringList czesci;
        for (const char* kolumna :
             {"PR.NAZWA_HANDLOWA", "PR.OPIS_1", "PR.PRODUCENT", "I.NAZWA", "I.OPIS", "I.NAZWA_MNAR"}) {
            czesci << QStringLiteral("UPPER(%1) LIKE :n%2 ESCAPE '\\'")
                          .arg(QString::fromLatin1(kolumna))
                          .arg(czesci.size());
            params << Zawiera(nazwa);
        }
        warunki << u'(' + czesci.join(QStringLiteral(" OR ")) + u')';
    }
    if (const QString symbol = tekst("Symbol_produktu"); !symbol.isEmpty()) {
        warunki << QStringLiteral("UPPER(I.SYMBOL) LIKE :symbol ESCAPE '\\'");
        params << Zawiera(symbol);
    }
    if (const QString kod = tekst("Kod_kreskowy"); !kod.isEmpty()) {
        warunki << QStringLiteral("PR.KOD_KRESKOWY LIKE :kod ESCAPE '\\'");
        params << Zawiera(kod);
    }
    const int zaklad = Liczba(AWarunki, "zaklad");
    int receptariusz = 0;
    if (zaklad > 0 && Logiczne(AWarunki, "WReceptariuszu")) {
        warunki << QStringLiteral("EXISTS(SELECT 1 FROM Zaklady_produktow ZP WHERE ZP.PRODUKT = PR.KLUCZ AND "
                                  "ZP.ZAKLAD = :rz)");
        params << zaklad;
        receptariusz = zaklad;
    }
    if (zaklad > 0 && Logiczne(AWarunki, "NiezeroweStany")) {
        warunki << QStringLiteral(
            "EXISTS(SELECT 1 FROM WMagazynie W WHERE W.PRODUKT = PR.KLUCZ AND W.ZAKLAD = :sz "
            "AND W.ILOSC > 0.0001 AND (W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= :dzis))");
        params << zaklad << KvnClock::Instance().Now().date();
    }
    const int receptura = Liczba(AWarunki, "RecepturaProduktu");
    if (receptura == 1 || receptura == -1)
        warunki << (receptura == 1 ? QStringLiteral("EXISTS") : QStringLiteral("NOT EXISTS")) +
                       QStringLiteral("(SELECT 1 FROM Receptura R WHERE R.PRODUKT = PR.KLUCZ)");
    if (const int indeks = Liczba(AWarunki, "indeks"); indeks > 0 && Logiczne(AWarunki, "DlaIndeksu")) {
        warunki << QStringLiteral("PR.MATERIAL = :indeks");
        params << indeks;
    }
    if (const int dostawca = Liczba(AWarunki, "Dostawca"); dostawca > 0) {
        warunki << QStringLiteral(
            "EXISTS(SELECT 1 FROM WMagazynie W JOIN PozycjaObrotu P ON P.WMAGAZYNIE = W.KLUCZ "
            "JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU WHERE W.PRODUKT = PR.KLUCZ "
            "AND P.PRZYCH_ROZCH = '+' AND O.FIRMA = :dostawca)");
        params << dostawca;
    }
    const QString dodatkowy = tekst("Sql");
    QVariantList dodatkowe;
    if (!dodatkowy.isEmpty())
        for (const QString& linia : tekst("SqlParams").split(u'\n', Qt::SkipEmptyParts))
            dodatkowe << linia.trimmed();
    const QString porzadek =
        PorzadekListy(tekst("order"), QStringLiteral("PR.NAZWA_HANDLOWA_PL, PR.NAZWA_HANDLOWA"),
                      kKolumnyWykazu, QStringLiteral("Niepoprawny porządek wykazu produktów: "));
    TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
    stan.WriteAsInteger(kCalculate, QStringLiteral("Receptariusz"), receptariusz);
    stan.WriteAsInteger(kCalculate, QStringLiteral("MAGAZYN"), zaklad);
    if (warunki.isEmpty() && dodatkowy.isEmpty()) {
        m_wykaz->Close();
        return;
    }
    OtworzWykaz(warunki, params, porzadek, dodatkowy, dodatkowe);
}

void TdmProduktyMagazynu::WykazProduktowOtworz(const QString& ATekst, int AZaklad, bool AStany, int AIndeks,
                                               bool ATylkoIndeks) {
    const bool stany = AStany && AZaklad > 0;
    QStringList sql = {
        QStringLiteral("SELECT P.Klucz, P.Material, P.Nazwa_handlowa, P.Opis_1, P.JM, P.JM_EWID, P.Dawka,"),
        QStringLiteral("  P.Ilosc_j_miary, P.Ilosc_w_opak, P.JM_OPAK, P.PRODUCENT,"),
        QStringLiteral("  I.Nazwa AS Nazwa_indeksu, I.Grupa, I.TYP,"),
        stany ? QStringLiteral("  (SELECT SUM(W.Ilosc) FROM WMagazynie W WHERE W.Zaklad = :zaklad AND "
                               "W.Produkt = P.Klucz) AS Stan")
              : QStringLiteral("  CAST(NULL AS DOUBLE PRECISION) AS Stan"),
        QStringLiteral("FROM Produkty P LEFT JOIN Indeks I ON I.Klucz = P.Material"),
        QStringLiteral("WHERE 1 = 1")};
    QVariantList params;
    if (stany)
        params << AZaklad;
    if (!ATekst.trimmed().isEmpty()) {
        sql << QStringLiteral(
            "  AND (UPPER(P.Nazwa_handlowa) LIKE :t1 ESCAPE '\\' OR UPPER(P.Opis_1) LIKE :t2 ESCAPE '\\')");
        const QString wzor = Zawiera(ATekst.trimmed());
        params << wzor << wzor;
    }
    if (AIndeks > 0 && ATylkoIndeks) {
        sql << QStringLiteral("  AND P.Material = :indeks");
        params << AIndeks;
    }
    sql << QStringLiteral("ORDER BY P.Nazwa_handlowa_PL, P.Nazwa_handlowa, P.Opis_1");
    // The unit's stock not expired and its formulary minimum come from the list's calculation.
    TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
    stan.WriteAsInteger(kCalculate, QStringLiteral("MAGAZYN"), stany ? AZaklad : 0);
    stan.WriteAsInteger(kCalculate, QStringLiteral("Receptariusz"), stany ? AZaklad : 0);
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
}

void TdmProduktyMagazynu::TaryfyProduktuOtworz(int AProdukt) {
    m_taryfyProduktow->Close();
    m_taryfyProduktow->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Taryfy_produktow WHERE produkt = :produkt"),
         QStringLiteral("ORDER BY kod_katalogu, data_od")},
        {AProdukt});
}
