#include "pharmacy/import/iDokumentyMagazynu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/import/DopasowanieProduktow.h"
#include "pharmacy/import/KvnTextDataSet.h"
#include "pharmacy/import/dImport.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "registers/units/dmZaklady.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kNieobslugiwany = QStringLiteral("Wybrany typ pliku nie jest obsługiwany");
// The largest supplier invoice taken: far above any wholesaler's, far below what would hurt.
constexpr qint64 kMaksXml = 64LL * 1024 * 1024;

QString Z(const char* s) {
    return QString::fromLatin1(s);
}

} // namespace

TimpDokumentyMagazynu::TimpDokumentyMagazynu(QWidget* parent) : TkvnImportForm(parent) {
    setWindowTitle(QStringLiteral("Import dokumentów magazynowych"));
    FiltrPlikow =
        QStringLiteral("XML (hurtownia) (*.xml *.XML);;Apteczne (hurtownia) (*.kt* *.KT* *.fak *.FAK "
                       "*.FA4 *.fa4);;dBase i apteczne dbfy (*.dbf *.DBF *.fv* *.FV*);;Pozostałe pliki (*)");
    DomyslneRozszerzenie = QStringLiteral("xml");
    TKvnParamList& p = ActionList()->Params;
    p.SetSection(QStringLiteral("MAG+"),
                 {Z("IND_SYMBOL"),
                  Z("IND_NAZWA"),
                  Z("IND_GRUPA"),
                  Z("IND_JM"),
                  QString(),
                  Z("PRD_NAZWA_HANDL"),
                  Z("PRD_JM_OPAK"),
                  Z("PRD_JM_EWID"),
                  Z("PRD_ILOSC_W_OPAK"),
                  Z("PRD_ILOSC_J_MIARY"),
                  QString(),
                  Z("MAG_SERIA"),
                  Z("MAG_DATA_WAZNOSCI"),
                  Z("MAG_KOD_KRESKOWY"),
                  QString(),
                  Z("DOK_ILOSC"),
                  Z("DOK_CENA"),
                  Z("DOK_TYP_CENY"),
                  Z("DOK_STAWKA_VAT"),
                  Z("DOK_UPUST"),
                  Z("DOK_ILOSCOPAK"),
                  Z("DOK_CENAOPAK"),
                  Z("DOK_NETTO"),
                  Z("DOK_VAT"),
                  Z("DOK_WARTOSC")},
                 aplmClear);
    p.SetSection(QStringLiteral("APT+"),
                 {Z("PRD_NAZWA_HANDL"),  Z("PRD_BAZYL"),      Z("PRD_KSBLOZ"), Z("PRD_TYP_KODU"),
                  Z("PRD_KOD"),          QString(),           Z("MAG_SERIA"),  Z("MAG_DATA_WAZNOSCI"),
                  Z("MAG_KOD_KRESKOWY"), QString(),           Z("DOK_ILOSC"),  Z("DOK_CENA"),
                  Z("DOK_TYP_CENY"),     Z("DOK_STAWKA_VAT"), Z("DOK_UPUST"),  Z("DOK_ILOSCOPAK"),
                  Z("DOK_CENAOPAK"),     Z("DOK_NETTO"),      Z("DOK_VAT"),    Z("DOK_WARTOSC")},
                 aplmClear);
    UtworzDaneApteki();

    tsDaneDoOdczytu = new QWidget(pcDane);
    auto* layout = new QVBoxLayout(tsDaneDoOdczytu);
    grdDaneApteki = new TKvnDBGrid(tsDaneDoOdczytu);
    grdDaneApteki->setObjectName(QStringLiteral("grdDaneApteki"));
    grdDaneApteki->SetReadOnly(true);
    auto* src = new KvnDataSource(this);
    src->SetDataSet(m_daneApteki);
    grdDaneApteki->SetDataSource(src);
    const struct {
        const char* field;
        const char* title;
    } kolumny[] = {{"Pozycja", "Lp"},
                   {"TypKodu", "Typ kodu"},
                   {"Kod", "Kod"},
                   {"Opis", "Opis"},
                   {"SERIA", "Seria"},
                   {"KOD_KRESKOWY", "Kod kreskowy"},
                   {"DATA_WAZNOSCI", "Ważność"},
                   {"IlOpk", "Opakowań"},
                   {"CenaOpk", "Cena opak."},
                   {"Brutto", "Brutto"},
                   {"OpisBledu", "Błędy"}};
    for (const auto& k : kolumny)
        grdDaneApteki->AddColumn(Z(k.field), QString::fromUtf8(k.title));
    layout->addWidget(grdDaneApteki);
    pcDane->insertTab(1, tsDaneDoOdczytu, QStringLiteral("Dane do odczytu"));

    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const char* stan) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(QStringLiteral("[FORM]\n!WORKING\n!EDIT\n") + QString::fromLatin1(stan));
        return a;
    };
    actIstniejacyProdukt = akcja(QStringLiteral("Istniejący produkt"), "ISTNIEJACYPRODUKT");
    actIstniejacyProdukt->OnExecute = [this](QObject*) { WybierzProdukt(0, {}); };
    actIstniejacyDlaGrupy = akcja(QStringLiteral("Produkt ze wskazanej grupy"), "ISTNIEJACYPRODUKT");
    actIstniejacyDlaGrupy->OnExecute = [this](QObject*) {
        QPointer<TskIndeks> sk;
        int grupa = 0;
        QString nazwa;
        TOpenFormParams params;
        params.Args = {QString(FobjMagazynu->CTypMaterialu())};
        params.Modal = true;
        params.OnSetResult = [&grupa, &nazwa](QObject*, KvnDataSet* d) {
            if (MaWiersz(d)) {
                grupa = ::Liczba(*d, "KLUCZ");
                nazwa = Tekst(*d, "NAZWA");
            }
        };
        if (OpenForm(sk, params) && grupa > 0)
            WybierzProdukt(grupa, nazwa);
    };
    actNowyProdukt = akcja(QStringLiteral("Nowy produkt"), "NOWYPRODUKT");
    actNowyProdukt->OnExecute = [this](QObject*) { NowyProdukt(1); };
    actNowyDlaGrupy = akcja(QStringLiteral("Nowy produkt ze wskazanej grupy"), "NOWYPRODUKT");
    actNowyDlaGrupy->OnExecute = [this](QObject*) { NowyProdukt(2); };
    grdDaneApteki->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (TKvnAction* a : {actIstniejacyProdukt, actIstniejacyDlaGrupy, actNowyProdukt, actNowyDlaGrupy})
        grdDaneApteki->addAction(a);
}

TimpDokumentyMagazynu::~TimpDokumentyMagazynu() = default;

void TimpDokumentyMagazynu::UtworzDaneApteki() {
    m_daneApteki = new TKvnClientDataSet(this);
    m_daneApteki->setObjectName(QStringLiteral("DaneApteki"));
    m_daneApteki->KvnTranslateMode = kvntrNone;
    m_daneApteki->KvnCalcMode = kvncmStandard;
    TKvnClientDataSet& d = *m_daneApteki;
    d.AddField(Z("Pozycja"), KvnFieldType::Integer);
    d.AddField(Z("Material"), KvnFieldType::Integer);
    d.AddField(Z("Produkt"), KvnFieldType::Integer);
    d.AddField(Z("WMagazynie"), KvnFieldType::Integer);
    d.AddField(Z("SERIA"), KvnFieldType::String, 40);
    d.AddField(Z("DATA_WAZNOSCI"), KvnFieldType::DateTime);
    d.AddField(Z("KOD_KRESKOWY"), KvnFieldType::String, 15);
    d.AddField(Z("Opis"), KvnFieldType::String, 100);
    d.AddField(Z("IlEwid"), KvnFieldType::Float);
    d.AddField(Z("Ilosc_w_opak"), KvnFieldType::Float);
    d.AddField(Z("TypIlosci"), KvnFieldType::String, 1);
    d.AddField(Z("IlOpk"), KvnFieldType::Float);
    d.AddField(Z("CenaOpk"), KvnFieldType::Float)->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    d.AddField(Z("Brutto"), KvnFieldType::Float)->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    d.AddField(Z("WskBledu"), KvnFieldType::String, 1);
    d.AddField(Z("OpisBledu"), KvnFieldType::String, 120);
    d.AddField(Z("TypKodu"), KvnFieldType::String, 6);
    d.AddField(Z("Kod"), KvnFieldType::String, 15);
    d.AddField(Z("JestKod"), KvnFieldType::Boolean);
    d.CreateDataSet();
    d.SetLogChanges(false);
    d.SetIndexFieldNames(Z("Pozycja"));

    m_xml = new TKvnClientDataSet(this);
    m_xml->setObjectName(QStringLiteral("XMLHurtownia"));
    m_xml->KvnTranslateMode = kvntrNone;
    m_xml->KvnCalcMode = kvncmStandard;
}

bool TimpDokumentyMagazynu::SklepMaterialowy() const {
    return FobjMagazynu && FobjMagazynu->CTypMaterialu() == u'M';
}

void TimpDokumentyMagazynu::Install() {
    if (!Installed() && !FobjMagazynu)
        FobjMagazynu = Kontekst<TKontekstMagazynuApteczki>().Obiekt;
    TkvnImportForm::Install();
    if (!FobjMagazynu)
        return;
    pcDane->setTabVisible(pcDane->indexOf(tsDaneDoOdczytu), FobjMagazynu->TypMaterialu() == u"L");
    const TdmDokumentyMagazynowe* dm = FobjMagazynu->dmDokumentyMagazynowe();
    if (dm->Przych_rozch != u"+")
        return;
    if (SklepMaterialowy())
        OtworzSchematy(QStringLiteral("MAG+"), {});
    else if (FobjMagazynu->TypMaterialu() == u"L")
        OtworzSchematy(QStringLiteral("APT+"), {});
}

void TimpDokumentyMagazynu::KvnTestForm() {
    TkvnImportForm::KvnTestForm();
    const bool wolny = !FCzytanieWstepne && InputDataOpened() && StructureOK() && SchemaOk() &&
                       JestSchemat() && MaWiersz(*m_daneApteki) &&
                       m_daneApteki->FieldByName(Z("IlEwid")).AsFloat() > 0 &&
                       m_daneApteki->FieldByName(Z("Produkt")).AsInteger() == 0;
    SetFormState(QStringLiteral("NOWYPRODUKT"), wolny);
    SetFormState(QStringLiteral("ISTNIEJACYPRODUKT"), wolny);
}

// --- Inputs ------------------------------------------------------------------------------------

QString TimpDokumentyMagazynu::InputTypeFromExt(const QString& AExt) {
    const QString e = AExt.toUpper();
    if (e.startsWith(u"FV"))
        return QStringLiteral("DBF");
    if (e.startsWith(u"KT") || e == u"FAK" || e == u"FA4")
        return QStringLiteral("KMS");
    return e;
}

bool TimpDokumentyMagazynu::OpenOtherInput(const QString& AFileName, const QString& AType) {
    if (AType != u"XML")
        return false;
    FNr_faktury.clear();
    FData_plat = QDate();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Brak podanego pliku"));
    if (file.size() > kMaksXml)
        throw EKvnError(
            QStringLiteral("Plik %1 jest za duży na fakturę").arg(QFileInfo(AFileName).fileName()));
    // The bytes go to the parser once, which reads the file's own encoding declaration; no
    // network, no document type, no entities.
    const XmlDocument doc = XmlDocument::Parse(file.readAll(), XmlLimits{});
    XmlNode root = doc.Root();
    if (root && root.LocalName() != u"dokumenty")
        root = root.FindDescendant(QStringLiteral("dokumenty"));
    if (!root || !root.FirstChildElement())
        return false;
    const XmlNode towary = root.FindChild(QStringLiteral("towary"));
    const XmlNode faktury = root.FindChild(QStringLiteral("faktury"));
    if (!towary || !faktury)
        return false;

    const auto tekst = [](const XmlNode& n, const char* name) {
        const XmlNode c = n.FindChild(Z(name));
        return c ? c.Text().trimmed() : QString();
    };
    const auto liczba = [&tekst](const XmlNode& n, const char* name) {
        return TextToFloat(tekst(n, name), 0);
    };
    struct Towar {
        int ks = 0;
        QString nazwa;
    };
    QHash<QString, Towar> wykaz;
    for (const XmlNode& t : towary.ChildElements())
        wykaz.insert(tekst(t, "id-towaru"), {tekst(t, "id-towaru-ks").toInt(), tekst(t, "nazwa")});

    TKvnClientDataSet& x = *m_xml;
    x.Close();
    x.ClearFields();
    x.FieldDefs().Clear();
    const auto pole = [&x](const char* name, KvnFieldType type, int size = 0) {
        x.AddField(Z(name), type, size);
    };
    pole("nr_poz_faktury", KvnFieldType::Integer);
    pole("id_towaru", KvnFieldType::Integer);
    pole("Nazwa", KvnFieldType::String, 100);
    pole("id_towaru_ks", KvnFieldType::Integer);
    for (const char* n :
         {"cena_netto_bu", "cena_netto", "wartosc_netto", "cena_brutto_bu", "cena_brutto", "wartosc_brutto"})
        pole(n, KvnFieldType::Float);
    pole("rodzaj_ceny", KvnFieldType::String, 1);
    pole("ilosc", KvnFieldType::Float);
    pole("stawka_vat", KvnFieldType::String, 3);
    pole("cena_detal_brutto", KvnFieldType::Float);
    pole("upust", KvnFieldType::Float);
    pole("data_waznosci", KvnFieldType::DateTime);
    pole("seria", KvnFieldType::String, 20);
    pole("pkwiu", KvnFieldType::String, 20);
    pole("kod_kreskowy", KvnFieldType::String, 15);
    pole("jednostka_miary", KvnFieldType::String, 10);
    x.CreateDataSet();
    x.SetLogChanges(false);

    const XmlNode faktura = faktury.FindChild(QStringLiteral("faktura"));
    if (faktura) {
        const XmlNode naglowek = faktura.FindChild(QStringLiteral("naglowek"));
        if (naglowek) {
            FNr_faktury = tekst(naglowek, "nr-faktury");
            if (const QString t = tekst(naglowek, "termin-platnosci"); !t.isEmpty())
                FData_plat = TextToDateYMD(t, true);
        }
        const XmlNode pozycje = faktura.FindChild(QStringLiteral("pozycje"));
        for (const XmlNode& p : pozycje ? pozycje.ChildElements() : std::vector<XmlNode>{}) {
            x.Append();
            const auto ustaw = [&x](const char* name, const QVariant& v) {
                x.FieldByName(Z(name)).SetValue(v);
            };
            ustaw("nr_poz_faktury", tekst(p, "nr-poz-faktury").toInt());
            const QString id = tekst(p, "id-towaru");
            ustaw("id_towaru", id.toInt());
            ustaw("id_towaru_ks", wykaz.value(id).ks);
            ustaw("Nazwa", wykaz.value(id).nazwa.left(100));
            for (const char* n : {"cena-netto-bu", "cena-netto", "wartosc-netto", "cena-brutto-bu",
                                  "cena-brutto", "wartosc-brutto", "ilosc", "cena-detal-brutto", "upust"})
                ustaw(QString::fromLatin1(n).replace(u'-', u'_').toLatin1().constData(), liczba(p, n));
            ustaw("rodzaj_ceny", tekst(p, "rodzaj-ceny").left(1));
            ustaw("stawka_vat", tekst(p, "stawka-vat").left(3));
            if (const QString w = tekst(p, "data-waznosci"); !w.isEmpty())
                if (const QDate d = TextToDateYMD(w, true); d.isValid())
                    ustaw("data_waznosci", QDateTime(d, QTime(0, 0)));
            ustaw("seria", tekst(p, "seria").left(20));
            ustaw("pkwiu", tekst(p, "pkwiu").left(20));
            ustaw("kod_kreskowy", tekst(p, "kod-kreskowy").left(15));
            ustaw("jednostka_miary", tekst(p, "jednostka-miary").left(10));
            x.Post();
        }
    }
    x.First();
    SetPlikImportu(m_xml);
    return true;
}

bool TimpDokumentyMagazynu::TestStructure() {
    if (!PlikImportu() || !PlikImportu()->Active() || PlikImportu()->IsEmpty())
        return false;
    bool ok = true;
    const auto jest = [this](const char* t) { return IsInputField(Z(t), true); };
    if (SklepMaterialowy()) {
        if (!jest("IND_SYMBOL") || !jest("IND_NAZWA")) {
            DoUwag(QStringLiteral("W pliku brak symbolu/nazwy"));
            ok = false;
        }
    } else if (!jest("PRD_BAZYL") && !jest("PRD_KSBLOZ") && !jest("PRD_KOD") && !jest("MAG_KOD_KRESKOWY")) {
        DoUwag(QStringLiteral("W pliku brak kodowania produktu"));
        ok = false;
    }
    if (!jest("DOK_ILOSC") && !jest("DOK_ILOSCOPAK")) {
        DoUwag(QStringLiteral("W pliku brak danych ilościowych"));
        ok = false;
    }
    return ok;
}

bool TimpDokumentyMagazynu::TestSchema() {
    if (!dmImport() || dmImport()->Klucz() <= 0)
        return false;
    bool ok = true;
    const auto ma = [this](const char* t) { return JestPoleZrodlowe(Z(t)); };
    if (SklepMaterialowy()) {
        for (const char* t : {"IND_SYMBOL", "IND_NAZWA", "IND_GRUPA", "IND_JM"})
            if (!ma(t)) {
                DoUwag(QStringLiteral("W schemacie brak symbolu/nazwy/grupy/jednostki"));
                ok = false;
                break;
            }
    } else if (!ma("PRD_BAZYL") && !ma("PRD_KSBLOZ") && !(ma("PRD_TYP_KODU") && ma("PRD_KOD")) &&
               !ma("MAG_KOD_KRESKOWY")) {
        DoUwag(QStringLiteral("W schemacie brak kodowania produktu"));
        ok = false;
    }
    if (!ma("DOK_ILOSC") && !ma("DOK_ILOSCOPAK")) {
        DoUwag(QStringLiteral("W schemacie brak danych ilościowych"));
        ok = false;
    }
    if (!(ma("DOK_ILOSC") && ma("DOK_CENA")) && !(ma("DOK_ILOSCOPAK") && ma("DOK_CENAOPAK")) &&
        !(ma("DOK_NETTO") && ma("DOK_VAT")) && !ma("DOK_WARTOSC")) {
        DoUwag(QStringLiteral("W schemacie brak danych wartościowych"));
        ok = false;
    }
    return ok;
}

void TimpDokumentyMagazynu::AfterInputOpened() {
    WyczyscCzytanieWstepne();
}

void TimpDokumentyMagazynu::PrepareInput() {
    if (InputDataOpened() && StructureOK() && SchemaOk() && JestSchemat())
        CzytanieWstepne();
    else
        WyczyscCzytanieWstepne();
}

void TimpDokumentyMagazynu::WyczyscCzytanieWstepne() {
    m_daneApteki->EmptyDataSet();
    FPoprawne = 0;
    FBledne = 0;
}

// --- One line ----------------------------------------------------------------------------------

void TimpDokumentyMagazynu::Blad(const QString& text) {
    FBlad += FBlad.isEmpty() ? text : QStringLiteral(", ") + text;
}

QString TimpDokumentyMagazynu::Kod(const char* target) const {
    const QString v = InputValue(Z(target));
    return v.size() > 12 ? QString() : v;
}

double TimpDokumentyMagazynu::Liczba(const char* target) const {
    return TextToFloat(InputValue(Z(target)), 0);
}

bool TimpDokumentyMagazynu::SzukajProduktu() {
    FTypKodu.clear();
    FKod.clear();
    FJestKod = false;
    FMaterial = 0;
    FProdukt = 0;
    FOpisProd.clear();
    m_utworzony = false;
    const QString symbol = InputValue(Z("IND_SYMBOL"));
    QString indNazwa = InputValue(Z("IND_NAZWA"));
    const QString grupa = InputValue(Z("IND_GRUPA"));
    QString indJm = InputValue(Z("IND_JM"));
    QString nazwa = InputValue(Z("PRD_NAZWA_HANDL"));
    QString jmEwid = InputValue(Z("PRD_JM_EWID"));
    QString jmOpak = InputValue(Z("PRD_JM_OPAK"));
    if (nazwa.isEmpty())
        nazwa = indNazwa;
    if (indNazwa.isEmpty())
        indNazwa = nazwa;
    if (jmEwid.isEmpty())
        jmEwid = indJm;
    if (indJm.isEmpty())
        indJm = jmEwid;
    if (jmOpak.isEmpty())
        jmOpak = QStringLiteral("Opk");
    const auto jedenGdyBrak = [this](const char* t) {
        bool ok = false;
        const double v = InputValue(Z(t)).replace(u',', u'.').toDouble(&ok);
        return ok ? v : 1.0;
    };
    FIl_w_opak = jedenGdyBrak("PRD_ILOSC_W_OPAK");
    const double ilJMiary = jedenGdyBrak("PRD_ILOSC_J_MIARY");
    FOpisProd = (symbol + u' ' + nazwa).trimmed();

    const QString bazyl = Kod("PRD_BAZYL");
    const QString ksbloz = Kod("PRD_KSBLOZ");
    const QString typ = InputValue(Z("PRD_TYP_KODU")).toUpper();
    const QString kod = Kod("PRD_KOD");
    const QString ean = InputValue(Z("MAG_KOD_KRESKOWY"));
    if ((typ == u"KSBLOZ" || typ == u"BAZYL") && !kod.isEmpty()) {
        FTypKodu = typ;
        FKod = kod;
    } else if (!bazyl.isEmpty()) {
        FTypKodu = QStringLiteral("BAZYL");
        FKod = bazyl;
    } else if (!ksbloz.isEmpty()) {
        FTypKodu = QStringLiteral("KSBLOZ");
        FKod = ksbloz;
    } else if (!ean.isEmpty()) {
        FTypKodu = QStringLiteral("EAN");
        FKod = ean;
    }

    const auto wez = [this](const std::vector<TProduktDopasowany>& p) {
        if (p.empty())
            return false;
        FProdukt = p.front().produkt;
        FMaterial = p.front().material;
        FIl_w_opak = p.front().iloscWOpak;
        return true;
    };
    if (!SklepMaterialowy()) {
        const bool jest =
            (!ean.isEmpty() && wez(DopasowanieProduktow::WgKoduKreskowego(ean))) ||
            (!bazyl.isEmpty() && wez(DopasowanieProduktow::WgKodu(QStringLiteral("BAZYL"), bazyl))) ||
            (ksbloz.size() > 7 && wez(DopasowanieProduktow::WgKodu(QStringLiteral("KSBLOZ"), ksbloz))) ||
            (ksbloz.size() == 7 &&
             wez(DopasowanieProduktow::WgKodu(QStringLiteral("KSBLOZ"), ksbloz, true))) ||
            (!typ.isEmpty() && !kod.isEmpty() && wez(DopasowanieProduktow::WgKodu(typ, kod)));
        if (jest) {
            FJestKod = true;
            return true;
        }
        if (!FTypKodu.isEmpty()) {
            Blad(QStringLiteral("Brak produktu w receptariuszu"));
            if (DopasowanieProduktow::WBazieLekow(FTypKodu, FKod) == 1)
                FJestKod = true;
            else
                Blad(QStringLiteral("Brak kodu produktu w bazie"));
        } else {
            Blad(QStringLiteral("Brak kodu produktu"));
        }
        return false;
    }

    if (symbol.isEmpty()) {
        Blad(QStringLiteral("Brak symbolu"));
        return false;
    }
    const std::vector<TProduktDopasowany> znalezione = DopasowanieProduktow::WgSymbolu(symbol, grupa);
    if (znalezione.size() == 1)
        return wez(znalezione);
    if (znalezione.size() > 1) {
        Blad(QStringLiteral("Niejednoznaczny symbol"));
        return false;
    }
    if (AutTworzenieProduktu && !grupa.isEmpty() && !indJm.isEmpty() && !indNazwa.isEmpty()) {
        UtworzMaterial(symbol, grupa, indJm, indNazwa, nazwa, jmEwid, jmOpak, FIl_w_opak, ilJMiary);
        m_utworzony = true;
    } else
        Blad(QStringLiteral("Niekompletny opis produktu do utworzenia"));
    return false;
}

void TimpDokumentyMagazynu::UtworzMaterial(const QString& symbol, const QString& grupa, const QString& jm,
                                           const QString& nazwa, const QString& nazwaHandl,
                                           const QString& jmEwid, const QString& jmOpak, double ilWOpak,
                                           double ilJMiary) {
    TobjMagazynu& obj = *FobjMagazynu;
    RunTransaction(
        this,
        [&](QObject*) {
            obj.NowyProduktMagazynu(0, false);
            TdmProduktyMagazynu& dm = *obj.dmProduktyMagazynu();
            KvnDataSet& indeks = *dm.Indeks();
            DoEdycji(indeks);
            PoleZbioru(indeks, "SYMBOL").SetAsString(symbol);
            PoleZbioru(indeks, "JM").SetAsString(jm);
            PoleZbioru(indeks, "NAZWA").SetAsString(nazwa);
            PoleZbioru(indeks, "GRUPA").SetAsString(grupa);
            dm.IndeksZapisz();
            KvnDataSet& produkt = *dm.Produkty();
            DoEdycji(produkt);
            PoleZbioru(produkt, "MATERIAL").SetAsInteger(::Liczba(indeks, "KLUCZ"));
            PoleZbioru(produkt, "NAZWA_HANDLOWA").SetAsString(nazwaHandl);
            PoleZbioru(produkt, "JM_EWID").SetAsString(jmEwid);
            PoleZbioru(produkt, "JM_OPAK").SetAsString(jmOpak);
            PoleZbioru(produkt, "ILOSC_J_MIARY").SetAsFloat(ilJMiary);
            PoleZbioru(produkt, "ILOSC_W_OPAK").SetAsFloat(ilWOpak);
            dm.ProduktyZapisz();
        },
        nullptr, [&](QObject*) { obj.AnulujProduktMagazynu(); });
}

void TimpDokumentyMagazynu::UstalStanMagazynowy(bool AUtworz) {
    FSeria = InputValue(Z("MAG_SERIA"));
    FKodKreskowy = InputValue(Z("MAG_KOD_KRESKOWY"));
    FDataWaznosci = InputDate(Z("MAG_DATA_WAZNOSCI"));
    FWMagazynie = 0;
    if (FProdukt > 0 && FMaterial > 0)
        FWMagazynie =
            SzukajStanuMagazynowego(FobjMagazynu->Magazyn(), FProdukt, 0, FSeria, FKodKreskowy, 0, {});
    if (FWMagazynie == 0 && AUtworz && FProdukt > 0)
        FWMagazynie = NowyStanMagazynowy();
}

int TimpDokumentyMagazynu::NowyStanMagazynowy() {
    TdmStanyMagazynowe& dm = *FobjMagazynu->dmStanyMagazynowe();
    dm.WMagazynieAppend();
    KvnDataSet& s = *dm.WMagazynie();
    PoleZbioru(s, "PRODUKT").SetAsInteger(FProdukt);
    PoleZbioru(s, "MATERIAL").SetAsInteger(FMaterial);
    UstawLubWyczysc(s, "SERIA", FSeria.left(40));
    UstawLubWyczysc(s, "KOD_KRESKOWY", FKodKreskowy);
    if (FDataWaznosci.isValid())
        PoleZbioru(s, "DATA_WAZNOSCI").SetAsDateTime(QDateTime(FDataWaznosci, QTime(0, 0)));
    const int klucz = ::Liczba(s, "KLUCZ");
    dm.WMagazynieZapisz();
    return klucz;
}

bool TimpDokumentyMagazynu::PoliczIlosciIWartosc() {
    const QString typCeny = InputValue(Z("DOK_TYP_CENY")).toUpper();
    const bool netto = typCeny == u"N" || typCeny == u"NETTO";
    const double stawka = Liczba("DOK_STAWKA_VAT");
    const double wspVat = netto ? (100 + stawka) / 100 : 1;
    const double wspUpustu = (100 - Liczba("DOK_UPUST")) / 100;
    const double ilosc = Liczba("DOK_ILOSC");
    const double iloscOpak = Liczba("DOK_ILOSCOPAK");
    FIlEwid = 0;
    FIlOpak = 0;
    FBrutto = 0;
    FCenaOpk = 0;
    FTypIlosci.clear();
    if (ilosc > 0 && FIl_w_opak > 0) {
        FIlEwid = ilosc;
        FIlOpak = RoundValue(ilosc / FIl_w_opak, 2);
        FTypIlosci = QStringLiteral("E");
    } else if (iloscOpak > 0 && FIl_w_opak > 0) {
        FIlEwid = RoundValue(iloscOpak * FIl_w_opak, 4);
        FIlOpak = iloscOpak;
        FTypIlosci = QStringLiteral("O");
    } else {
        Blad(QStringLiteral("Brak ilości"));
        return false;
    }
    const double wartosc = Liczba("DOK_WARTOSC");
    const double nettoLinii = Liczba("DOK_NETTO");
    const double cena = Liczba("DOK_CENA");
    const double cenaOpak = Liczba("DOK_CENAOPAK");
    if (wartosc > 0) {
        FBrutto = wartosc;
    } else if (nettoLinii > 0) {
        double vat = Liczba("DOK_VAT");
        if (vat == 0 && stawka > 0)
            vat = nettoLinii * stawka / 100;
        FBrutto = RoundValue((nettoLinii + vat) * wspUpustu, 2);
    } else if (cena > 0) {
        FBrutto = RoundValue(RoundValue(cena * wspUpustu, 2) * wspVat * FIlEwid, 2);
    } else if (cenaOpak > 0) {
        FBrutto = RoundValue(RoundValue(cenaOpak * wspUpustu, 2) * wspVat * FIlOpak, 2);
    }
    if (FIlOpak > 0)
        FCenaOpk = RoundValue(FBrutto / FIlOpak, 2);
    return true;
}

// --- Pre-read ----------------------------------------------------------------------------------

void TimpDokumentyMagazynu::CzytanieWstepne() {
    if (FCzytanieWstepne)
        return;
    FCzytanieWstepne = true;
    KvnDataSet* plik = PlikImportu();
    TKvnClientDataSet& d = *m_daneApteki;
    d.DisableControls();
    plik->DisableControls();
    try {
        WyczyscCzytanieWstepne();
        int lp = 0;
        for (plik->First(); !plik->Eof(); plik->Next()) {
            FBlad.clear();
            d.Append();
            PoleZbioru(d, "Pozycja").SetAsInteger(++lp);
            const bool jest = SzukajProduktu();
            UstalStanMagazynowy(false);
            const bool ilosc = PoliczIlosciIWartosc();
            PoleZbioru(d, "Material").SetAsInteger(FMaterial);
            PoleZbioru(d, "Produkt").SetAsInteger(FProdukt);
            PoleZbioru(d, "WMagazynie").SetAsInteger(FWMagazynie);
            PoleZbioru(d, "SERIA").SetAsString(FSeria.left(40));
            if (FDataWaznosci.isValid())
                PoleZbioru(d, "DATA_WAZNOSCI").SetAsDateTime(QDateTime(FDataWaznosci, QTime(0, 0)));
            PoleZbioru(d, "KOD_KRESKOWY").SetAsString(FKodKreskowy.left(15));
            PoleZbioru(d, "Opis").SetAsString(FOpisProd.trimmed().left(100));
            PoleZbioru(d, "IlEwid").SetAsFloat(FIlEwid);
            PoleZbioru(d, "Ilosc_w_opak").SetAsFloat(FIl_w_opak);
            PoleZbioru(d, "TypIlosci").SetAsString(FTypIlosci);
            PoleZbioru(d, "IlOpk").SetAsFloat(FIlOpak);
            PoleZbioru(d, "CenaOpk").SetAsFloat(FCenaOpk);
            PoleZbioru(d, "Brutto").SetAsFloat(FBrutto);
            PoleZbioru(d, "TypKodu").SetAsString(FTypKodu);
            PoleZbioru(d, "Kod").SetAsString(FKod.left(15));
            PoleZbioru(d, "JestKod").SetAsBoolean(FJestKod);
            // A material made just now is found by the run: its line is not an error.
            if ((jest || m_utworzony) && ilosc) {
                ++FPoprawne;
            } else {
                ++FBledne;
                PoleZbioru(d, "WskBledu").SetAsString(QStringLiteral("?"));
                PoleZbioru(d, "OpisBledu").SetAsString(FBlad.left(120));
                DoUwag(FKodKreskowy.isEmpty() ? FOpisProd + QStringLiteral(" -> ") + FBlad
                                              : FOpisProd + QStringLiteral(" (EAN ") + FKodKreskowy +
                                                    QStringLiteral(") -> ") + FBlad);
            }
            d.Post();
        }
        DoUwag(QString());
        DoUwag(FPoprawne > 0 ? QStringLiteral("Poprawnych pozycji : %1").arg(FPoprawne)
                             : QStringLiteral("Brak danych"));
        if (FBledne > 0)
            DoUwag(QStringLiteral("Błędnych pozycji : %1").arg(FBledne));
        d.First();
        plik->First();
    } catch (...) {
        if (Edytowany(d))
            d.Cancel();
        d.EnableControls();
        plik->EnableControls();
        FCzytanieWstepne = false;
        throw;
    }
    d.EnableControls();
    plik->EnableControls();
    FCzytanieWstepne = false;
}

// --- The run -----------------------------------------------------------------------------------

int TimpDokumentyMagazynu::KluczDokumentu() const {
    return ::Liczba(*FobjMagazynu->dmDokumentyMagazynowe()->ObrotyMagazynu(), "KLUCZ");
}

void TimpDokumentyMagazynu::Wczytaj() {
    if (!Question(TekstPytania()))
        throw EKvnAbort();
    actExecute->OnExecute(this);
}

void TimpDokumentyMagazynu::DoExecute() {
    TdmDokumentyMagazynowe& dm = *FobjMagazynu->dmDokumentyMagazynowe();
    const int dokument = KluczDokumentu();
    if (DopasowanieProduktow::PozycjeDokumentu(dokument) > 0)
        throw EKvnError(QStringLiteral("Dokument nie jest pusty"));
    const bool apteka = !SklepMaterialowy();
    if (apteka) {
        if (FPoprawne == 0)
            throw EKvnError(QStringLiteral("Brak poprawnych danych do odczytu"));
        if (FBledne > 0 &&
            !QuestionLines({QStringLiteral("W danych wejściowych występują błędy"),
                            QStringLiteral("Czy mimo to czytać dane (błędy będą pominięte) ?")}))
            throw EKvnAbort();
    }
    FStart = true;
    FLp = 0;
    const auto linia = [this] {
        try {
            RunDBExecute();
        } catch (const EKvnAbort&) {
            throw;
        } catch (const std::exception& e) {
            // The line's transaction is rolled back: nothing it applied stays.
            AnulujEdycje();
            const QString opis = SklepMaterialowy() ? FOpisProd : Tekst(*m_daneApteki, "Opis");
            const EKvnError* k = dynamic_cast<const EKvnError*>(&e);
            DoUwag(opis + QStringLiteral(" -> ") + (k ? k->Message() : QString::fromLocal8Bit(e.what())));
        }
        PlusOdczytano();
    };
    if (apteka) {
        TKvnClientDataSet& d = *m_daneApteki;
        for (d.First(); !d.Eof(); d.Next()) {
            if (!Tekst(d, "WskBledu").isEmpty())
                continue;
            linia();
            if (Cancel())
                throw EKvnAbort();
        }
    } else {
        KvnDataSet& plik = *PlikImportu();
        for (plik.First(); !plik.Eof(); plik.Next()) {
            linia();
            if (Cancel())
                throw EKvnAbort();
        }
    }
    RunTransaction(
        this, [&dm, dokument](QObject*) { dm.DekretujDokumentObrotu(dokument); }, nullptr, nullptr);
}

void TimpDokumentyMagazynu::AnulujEdycje() {
    TdmDokumentyMagazynowe& dm = *FobjMagazynu->dmDokumentyMagazynowe();
    dm.PozycjaObrotuAnuluj();
    if (Edytowany(*dm.ObrotyMagazynu()))
        dm.ObrotyMagazynuAnuluj();
    FobjMagazynu->dmStanyMagazynowe()->WMagazynieAnuluj();
    // The header was read again before the line: what the database holds after the rollback.
    dm.ObrotyMagazynuPobierz(KluczDokumentu(), true);
}

void TimpDokumentyMagazynu::DoDBExecute() {
    if (SklepMaterialowy())
        LiniaMaterialow();
    else
        LiniaApteki();
}

void TimpDokumentyMagazynu::LiniaApteki() {
    TdmDokumentyMagazynowe& dm = *FobjMagazynu->dmDokumentyMagazynowe();
    TKvnClientDataSet& d = *m_daneApteki;
    if (FStart) {
        QString faktura;
        QDate platnosc;
        if (InputType() == u"KMS") {
            const QString pole =
                dmImport()->Ustawienie(QStringLiteral("SCHEMAT"), QStringLiteral("SYMBOLFAKTURY"));
            if (!pole.isEmpty())
                for (const QString& line : TekstowyPlik()->DaneNaglowka())
                    if (line.section(u'=', 0, 0) == pole)
                        faktura = line.section(u'=', 1).trimmed();
        } else if (InputType() == u"XML") {
            faktura = FNr_faktury;
            platnosc = FData_plat;
        }
        KvnDataSet& h = *dm.ObrotyMagazynu();
        if (!faktura.isEmpty() && Tekst(h, "FAKTURA").isEmpty()) {
            DoEdycji(h);
            PoleZbioru(h, "FAKTURA").SetAsString(faktura.left(40));
            if (platnosc.isValid())
                PoleZbioru(h, "DATA_PLAT").SetAsDateTime(QDateTime(platnosc, QTime(0, 0)));
            dm.ObrotyMagazynuZapisz();
        }
        FStart = false;
    }
    int stan = ::Liczba(d, "WMagazynie");
    double ilEwid = PoleZbioru(d, "IlEwid").AsFloat();
    FBrutto = PoleZbioru(d, "Brutto").AsFloat();
    if (stan == 0) {
        FProdukt = ::Liczba(d, "Produkt");
        FMaterial = ::Liczba(d, "Material");
        FSeria = Tekst(d, "SERIA");
        FKodKreskowy = Tekst(d, "KOD_KRESKOWY");
        FDataWaznosci = PoleZbioru(d, "DATA_WAZNOSCI").AsDateTime().date();
        stan = NowyStanMagazynowy();
        const double nowa = DopasowanieProduktow::IloscWOpakowaniu(FProdukt);
        const double stara = PoleZbioru(d, "Ilosc_w_opak").AsFloat();
        if (nowa > 0 && RoundValue(nowa - stara, 4) != 0) {
            if (Tekst(d, "TypIlosci") == u"O")
                ilEwid = RoundValue(PoleZbioru(d, "IlOpk").AsFloat() * nowa, 4);
        }
    }
    FWMagazynie = stan;
    FMaterial = ::Liczba(d, "Material");
    FIlEwid = ilEwid;
    DodajPozycje(::Liczba(d, "Pozycja"));
}

void TimpDokumentyMagazynu::LiniaMaterialow() {
    ++FLp;
    FBlad.clear();
    bool dobrze = SzukajProduktu();
    if (dobrze)
        UstalStanMagazynowy(true);
    dobrze = PoliczIlosciIWartosc() && dobrze;
    if (dobrze && FWMagazynie > 0)
        DodajPozycje(FLp);
    else
        DoUwag(FOpisProd + QStringLiteral(" -> ") + FBlad);
}

void TimpDokumentyMagazynu::DodajPozycje(int ANumer) {
    TdmDokumentyMagazynowe& dm = *FobjMagazynu->dmDokumentyMagazynowe();
    dm.PozycjaObrotuAppend(ANumer, true);
    KvnDataSet& p = *dm.PozycjaObrotu();
    PoleZbioru(p, "WMAGAZYNIE").SetAsInteger(FWMagazynie);
    PoleZbioru(p, "MATERIAL").SetAsInteger(FMaterial);
    PoleZbioru(p, "ILOSC").SetAsFloat(FIlEwid);
    if (dm.Przych_rozch == u"+")
        PoleZbioru(p, "WARTOSC").SetAsFloat(FBrutto);
    dm.PozycjaObrotuZapisz(false);
    PlusZapisano();
}

// --- Binding by hand ------------------------------------------------------------------------------

void TimpDokumentyMagazynu::WybierzProdukt(int AIndeks, const QString& ANazwaIndeksu) {
    QPointer<TskProdukty> sk;
    const int zaklad = FobjMagazynu->Magazyn();
    TOpenFormParams params;
    params.Args = {
        QString(FobjMagazynu->CTypMaterialu()), zaklad,
        zaklad > 0 ? TdmZaklady::PoleZakladu(zaklad, QStringLiteral("NAZWA")).trimmed() : QString(), false};
    if (AIndeks > 0)
        params.Args.insert(params.Args.end(), {AIndeks, ANazwaIndeksu, true});
    params.Modal = true;
    int produkt = 0;
    params.OnSetResult = [&produkt](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            produkt = ::Liczba(*d, "KLUCZ");
    };
    if (OpenForm(sk, params) && produkt > 0)
        PrzypiszProdukt(produkt);
}

void TimpDokumentyMagazynu::NowyProdukt(int ATryb) {
    QPointer<TfrmProduktyFarmakologiczne> karta;
    TOpenFormParams params;
    params.Args = {ATryb, Tekst(*m_daneApteki, "TypKodu"), Tekst(*m_daneApteki, "Kod"),
                   Tekst(*m_daneApteki, "KOD_KRESKOWY")};
    params.Modal = true;
    params.DeleteAfterClose = true;
    TfrmProduktyMagazynuTemplate::WybranyProdukt = 0;
    if (OpenForm(karta, params) && TfrmProduktyMagazynuTemplate::WybranyProdukt > 0)
        PoUtworzeniuProduktu(TfrmProduktyMagazynuTemplate::WybranyProdukt,
                             TfrmProduktyMagazynuTemplate::WybranyMaterial,
                             TfrmProduktyMagazynuTemplate::WybranyOpisProduktu);
}

void TimpDokumentyMagazynu::PrzypiszProdukt(int AProdukt) {
    TKvnClientDataSet& d = *m_daneApteki;
    if (!MaWiersz(d) || AProdukt <= 0)
        return;
    const QString typ = Tekst(d, "TypKodu");
    const QString kod = Tekst(d, "Kod");
    TdmProduktyMagazynu& produkty = *FobjMagazynu->dmProduktyMagazynu();
    if (PoleZbioru(d, "JestKod").AsBoolean() && !typ.isEmpty() && !kod.isEmpty()) {
        if (DopasowanieProduktow::KodProduktu(AProdukt, typ))
            throw EKvnError(QStringLiteral("Produkt ma już kod typu ") + typ);
        TdmBazyLekow baza(this);
        baza.WykazLekowOtworz(typ, kod);
        if (MaWiersz(baza.WykazLekow()))
            RunTransaction(
                this,
                [&](QObject*) {
                    produkty.KodProduktuUtworz(
                        typ, kod, TekstJesliJest(*baza.WykazLekow(), QStringLiteral("BLOZ7")), AProdukt, 0);
                    produkty.KodProduktuZapisz();
                },
                nullptr, [&](QObject*) { produkty.KodProduktuAnuluj(); });
    }
    produkty.ProduktOtworz(AProdukt);
    DoEdycji(d);
    PoleZbioru(d, "Produkt").SetAsInteger(AProdukt);
    PoleZbioru(d, "Material").SetAsInteger(::Liczba(*produkty.Produkty(), "MATERIAL"));
    PoleZbioru(d, "Opis").SetAsString(
        TekstJesliJest(*produkty.Produkty(), QStringLiteral("OpisPelny")).left(100));
    PoleZbioru(d, "TypKodu").SetAsString(QStringLiteral("Z bazy"));
    PoleZbioru(d, "Kod").SetAsString(QString());
    Powiazany();
}

void TimpDokumentyMagazynu::PoUtworzeniuProduktu(int AProdukt, int AMaterial, const QString& AOpis) {
    TKvnClientDataSet& d = *m_daneApteki;
    if (!MaWiersz(d))
        return;
    DoEdycji(d);
    PoleZbioru(d, "Produkt").SetAsInteger(AProdukt);
    PoleZbioru(d, "Material").SetAsInteger(AMaterial);
    if (!PoleZbioru(d, "JestKod").AsBoolean()) {
        PoleZbioru(d, "Opis").SetAsString(AOpis.left(100));
        PoleZbioru(d, "TypKodu").SetAsString(QStringLiteral("Z bazy"));
        PoleZbioru(d, "Kod").SetAsString(QString());
    }
    Powiazany();
}

void TimpDokumentyMagazynu::Powiazany() {
    TKvnClientDataSet& d = *m_daneApteki;
    const bool bylBlad = !Tekst(d, "WskBledu").isEmpty();
    PoleZbioru(d, "WskBledu").SetAsString(QString());
    PoleZbioru(d, "OpisBledu").SetAsString(QString());
    if (::Liczba(d, "WMagazynie") == 0) {
        FProdukt = ::Liczba(d, "Produkt");
        FMaterial = ::Liczba(d, "Material");
        PoleZbioru(d, "WMagazynie")
            .SetAsInteger(SzukajStanuMagazynowego(FobjMagazynu->Magazyn(), FProdukt, 0, Tekst(d, "SERIA"),
                                                  Tekst(d, "KOD_KRESKOWY"), 0, {}));
    }
    d.Post();
    if (bylBlad) {
        ++FPoprawne;
        --FBledne;
    }
    ActionList()->UpdateFormState(true, true);
}

bool ImportujDokument(QWidget* parent, TobjMagazynu& AobjMagazynu) {
    QPointer<TimpDokumentyMagazynu> okno;
    TOpenFormParams params;
    params.ParamObject = &AobjMagazynu;
    params.Kontekst = TKontekstMagazynuApteczki{&AobjMagazynu};
    params.Modal = true;
    params.DeleteAfterClose = true;
    params.MasterForm = qobject_cast<TkvnForm*>(parent);
    return OpenForm(okno, params);
}
