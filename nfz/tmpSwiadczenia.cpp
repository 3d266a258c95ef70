#include "nfz/tmpSwiadczenia.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kWarunki = QStringLiteral("WarunkiSwiadczenPacjenta");
const QString kOpisWarunkow = QStringLiteral("OpisWarunkowSwiadczenPacjenta");
const QString kTylkoZakladu = QStringLiteral("TylkoSwiadczeniaBiezacegoZakladu");
const QString kDataOd = QStringLiteral("DataOdSwiadczenPacjenta");
const QString kDataDo = QStringLiteral("DataDoSwiadczenPacjenta");
const QStringList kOpisyWarunkow = {QStringLiteral("Bieżące"), QStringLiteral("Wszystko"),
                                    QStringLiteral("Za okres")};

// The unit's setting of section "Domyslne".
QString Ustawienie(TdmZaklady* zaklady, const QString& name) {
    const KvnDataSet* z = zaklady ? zaklady->Zaklady() : nullptr;
    if (!MaWiersz(z))
        return {};
    TKvnParamList dane;
    dane.SetParamText(z->FieldByName(QStringLiteral("DANE")).AsString());
    return dane.ReadAsString(QStringLiteral("Domyslne"), name);
}

// Enter with a text in the symbol field opens the look-up on that text.
class TSzukajSymbol : public QObject {
public:
    TSzukajSymbol(QLineEdit* edit, std::function<void(const QString&)> szukaj)
        : QObject(edit), m_szukaj(std::move(szukaj)) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusOut)
            edit->clear();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & Qt::ShiftModifier) || edit->text().trimmed().isEmpty())
            return false;
        m_szukaj(edit->text().trimmed());
        return true;
    }

private:
    std::function<void(const QString&)> m_szukaj;
};

} // namespace

TfrmSwiadczeniaTemplate::TfrmSwiadczeniaTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Wykaz świadczeń pacjenta"));
    BudujOkno();
    BudujAkcje();
}

TfrmSwiadczeniaTemplate::~TfrmSwiadczeniaTemplate() {
    srcSwiadczenia->SetDataSet(nullptr);
    srcFaktury->SetDataSet(nullptr);
}

void TfrmSwiadczeniaTemplate::BudujOkno() {
    srcSwiadczenia = new KvnDataSource(this);
    srcSwiadczenia->setObjectName(QStringLiteral("srcSwiadczenia"));
    srcFaktury = new KvnDataSource(this);
    srcFaktury->setObjectName(QStringLiteral("srcFaktury"));

    auto* naglowek = new QVBoxLayout(TopPanel);
    m_pacjent = new QLabel(TopPanel);
    m_pacjent->setObjectName(QStringLiteral("lblPacjent"));
    naglowek->addWidget(m_pacjent);

    auto* obszar = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);

    // The filter.
    auto* filtr = new QHBoxLayout();
    filtr->addWidget(new QLabel(QStringLiteral("Świadczenia"), obszar));
    m_warunki = new QButtonGroup(obszar);
    for (int i = 0; i < kOpisyWarunkow.size(); ++i) {
        auto* radio = new QRadioButton(kOpisyWarunkow.at(i), obszar);
        m_warunki->addButton(radio, i);
        filtr->addWidget(radio);
    }
    m_okres = new QWidget(obszar);
    auto* okres = new QHBoxLayout(m_okres);
    okres->setContentsMargins(0, 0, 0, 0);
    m_od = new QDateEdit(m_okres);
    m_od->setObjectName(QStringLiteral("dtOd"));
    m_do = new QDateEdit(m_okres);
    m_do->setObjectName(QStringLiteral("dtDo"));
    okres->addWidget(new QLabel(QStringLiteral("Od"), m_okres));
    okres->addWidget(m_od);
    okres->addWidget(new QLabel(QStringLiteral("Do"), m_okres));
    okres->addWidget(m_do);
    filtr->addWidget(m_okres);
    m_tylkoJednostki = new QCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), obszar);
    filtr->addWidget(m_tylkoJednostki);
    filtr->addStretch(1);
    filtr->addWidget(new QLabel(QStringLiteral("szukaj wg s&Ymbolu"), obszar));
    m_symbol = new QLineEdit(obszar);
    m_symbol->setObjectName(QStringLiteral("SzukajSymbol"));
    filtr->addWidget(m_symbol);
    uklad->addLayout(filtr);
    connect(m_warunki, &QButtonGroup::idClicked, this, [this](int) { WarunkiSwiadczenClick(); });
    connect(m_tylkoJednostki, &QCheckBox::clicked, this, [this] { WarunkiSwiadczenClick(); });
    connect(m_od, &QDateEdit::dateChanged, this, [this] { WarunkiSwiadczenClick(); });
    connect(m_do, &QDateEdit::dateChanged, this, [this] { WarunkiSwiadczenClick(); });
    new TSzukajSymbol(
        m_symbol, [this](const QString& tekst) { RunReported([this, tekst] { SzukajSwiadczenia(tekst); }); });

    // The list.
    m_wykaz = new TKvnDBGrid(obszar);
    m_wykaz->setObjectName(QStringLiteral("WykazSwiadczen"));
    m_wykaz->SetDataSource(srcSwiadczenia);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DATA_OD", "Od"},
                   {"DATA_DO", "Do"},
                   {"SYMBOL", "Kod"},
                   {"NAZWASWIADCZENIA", "Nazwa"},
                   {"ILOSC", "Ilość"},
                   {"PunktyRazem", "P-kty"},
                   {"NAZWAZAKLADU", "Jednostka"}};
    for (const auto& k : kolumny)
        m_wykaz->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    m_wykaz->SetReadOnly(true);
    uklad->addWidget(m_wykaz, 1);

    // The current service.
    m_zakladki = new QTabWidget(obszar);
    m_zakladki->setObjectName(QStringLiteral("PageControl"));
    auto* ogolne = new QWidget(m_zakladki);
    ogolne->setObjectName(QStringLiteral("tsOgolne"));
    auto* pola = new QFormLayout(ogolne);
    const auto pole = [&](const char* nazwa, const char* etykieta, bool tylkoOdczyt = false) {
        auto* edit = new TKvnDBEdit(ogolne);
        edit->setObjectName(QString::fromLatin1(nazwa));
        edit->SetDataSource(srcSwiadczenia);
        edit->SetDataField(QString::fromLatin1(nazwa));
        edit->SetReadOnly(true);
        pola->addRow(QString::fromUtf8(etykieta), edit);
        if (!tylkoOdczyt)
            m_pola << edit;
        return edit;
    };
    pole("SYMBOL", "Kod", true);
    pole("NAZWASWIADCZENIA", "Nazwa", true);
    pole("Nazwa_prod", "Produkt", true);
    pole("WYROZNIK", "Wyróżnik");
    pole("DATA_OD", "Realizacja od");
    pole("DATA_DO", "do");
    pole("ILOSC", "Ilość");
    pole("ILOSC_ROZL", "Ilość rozl.");
    pole("PUNKTY", "Punkty");
    pole("PunktyRazem", "Razem", true);
    pole("WSPOLCZYNNIK", "Współczynnik");
    pole("KOSZT_UE", "Koszt UE");
    pole("OPLATA_PACJENTA", "Opł.pac.");
    pole("DOKASY", "NFZ");
    pole("FL_RATUJACE_ZYCIE", "Św.ratujące życie");
    pole("NFZ_ZGODA_PLATNIKA", "Zgoda indywid.");
    pole("NFZ_ZGODA_PLATNIKA_TYP", "Typ zgody");
    pole("DOD_DOKUMENTACJA", "Id.dokumentacji");
    pole("DOD_DOKUMENTACJA_KOD", "Kod dokumentacji");
    pole("TYDZ_CIAZY", "Tydzień ciąży");
    m_umowa = new TKvnDBComboBox(ogolne);
    m_umowa->setObjectName(QStringLiteral("UMOWA_NFZ"));
    m_umowa->SetDataSource(srcSwiadczenia);
    m_umowa->SetDataField(QStringLiteral("UMOWA_NFZ"));
    m_umowa->SetReadOnly(true);
    pola->addRow(QStringLiteral("Umowa NFZ"), m_umowa);
    m_pola << m_umowa;
    m_opisSwiadczenia = new QLabel(ogolne);
    m_opisSwiadczenia->setObjectName(QStringLiteral("OpisStatusuSwiadczenia"));
    m_opisSwiadczenia->setStyleSheet(QStringLiteral("color: red"));
    pola->addRow(m_opisSwiadczenia);
    m_zakladki->addTab(ogolne, QStringLiteral("Dane ogólne i rozliczenie"));
    uklad->addWidget(m_zakladki);

    // What NFZ says of the service.
    uklad->addWidget(new QLabel(QStringLiteral("Błędy świadczenia dla NFZ"), obszar));
    const auto czerwony = [&](const char* nazwa, int wysokosc) {
        auto* memo = new QPlainTextEdit(obszar);
        memo->setObjectName(QString::fromLatin1(nazwa));
        memo->setReadOnly(true);
        memo->setStyleSheet(QStringLiteral("color: red"));
        memo->setMaximumHeight(wysokosc);
        uklad->addWidget(memo);
        return memo;
    };
    m_bledyDlaNFZ = czerwony("BledyDlaNFZ", 60);
    m_opisBledu = czerwony("OpisBledu", 40);
    m_statusNFZ = new QLabel(obszar);
    m_statusNFZ->setObjectName(QStringLiteral("OpisStatusuNFZ"));
    uklad->addWidget(m_statusNFZ);

    srcSwiadczenia->OnDataChange = [this](KvnDataSource&, KvnField* field) { PoZmianieDanych(field); };
    srcSwiadczenia->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmSwiadczeniaTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actJGP = new TKvnAction(list, QStringLiteral("&JGP"));
    actJGP->SetActionStates(
        QStringLiteral("[FORM]\nJGP\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT\n"));
    // The grouper belongs to the ward window; elsewhere the action is never enabled.
    actJGP->setVisible(false);
    actSzukaj = new TKvnAction(list, QStringLiteral("szu&Kaj"));
    actSzukaj->SetActionStates(
        QStringLiteral("[FORM]\n!EDIT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n[USER]\nEDIT\n"));
    actSzukaj->OnExecute = [this](QObject*) {
        UstawBiezaceSwiadczenia();
        // The unit's usual symbol starts only the first search of the program's run.
        static bool pierwsze = true;
        const QString symbol =
            pierwsze ? Ustawienie(FdmZaklady, QStringLiteral("SymbolSwiadczeniaNFZ")).left(20) : QString();
        pierwsze = false;
        SzukajSwiadczenia(symbol);
    };
    actZapisz = new TKvnDBAction(list, QStringLiteral("&Zapisz"));
    actZapisz->SetActionStates(QStringLiteral("[FORM]\nEDIT\n"));
    actZapisz->InsideTransaction = [this](QObject*) { FdmSwiadczeniaPacjenta->SwiadczeniaZapisz(false); };
    actZapisz->AfterCommit = [this](QObject*) { FOpenDataObject->Powiadom(); };
    actAnuluj = new TKvnAction(list, QStringLiteral("&Anuluj"));
    actAnuluj->SetActionStates(QStringLiteral("[FORM]\nEDIT\n"));
    actAnuluj->OnExecute = [this](QObject*) { FdmSwiadczeniaPacjenta->SwiadczeniaAnuluj(); };
    actUsun = new TKvnDBAction(list, QStringLiteral("Usuń"));
    actUsun->SetActionStates(QStringLiteral("[FORM]\nJESTSWIADCZENIE\n!EDIT\n!EDYCJAZEWNETRZNA\n"
                                            "!BLOKADAZEWNETRZNA\nBIEZACESWIADCZENIE\n!WNFZ\n[USER]\nEDIT\n"));
    actUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć świadczenie z systemu ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FdmSwiadczeniaPacjenta->FakturyZakupuUsun();
        FdmSwiadczeniaPacjenta->SwiadczeniaUsun();
    };
    actUsun->AfterCommit = [this](QObject*) { FOpenDataObject->Powiadom(); };
    // Holds the state line under which the current service may be typed in.
    actCanEdit = new TKvnAction(list, QStringLiteral("CanEdit"));
    actCanEdit->SetActionStates(
        QStringLiteral("[FORM]\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n"
                       "[USER]\nEDIT\n"));
    actCanEdit->setVisible(false);
    // The additional entitlements come with the ward window.
    actUprawnienia = new TKvnAction(list, QStringLiteral("Wykaz uprawnień dodatkowych (za dłuższy okres)"));
    actUprawnienia->setVisible(false);

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Świadczenia"));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actSzukaj), static_cast<TKvnCustomAction*>(actZapisz),
          static_cast<TKvnCustomAction*>(actAnuluj), static_cast<TKvnCustomAction*>(actUsun)}) {
        auto* button = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        button->SetKvnAction(a);
        layout->addWidget(button);
        menu->addAction(a);
    }
}

void TfrmSwiadczeniaTemplate::Install() {
    if (!Installed()) {
        FOpenDataObject = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!FOpenDataObject)
            throw EKvnError(QStringLiteral("Brak obiektu danych wizyty"));
        FdmSwiadczeniaPacjenta =
            FOpenDataObject->GetKvnObject<TdmSwiadczeniaPacjenta>(QStringLiteral("dmSwiadczeniaPacjenta"));
        if (!FdmSwiadczeniaPacjenta)
            throw EKvnError(QStringLiteral("Brak modułu świadczeń pacjenta"));
        srcSwiadczenia->SetDataSet(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta());
        srcFaktury->SetDataSet(FdmSwiadczeniaPacjenta->FakturyZakupu());
        FdmZaklady = FOpenDataObject->GetKvnObject<TdmZaklady>(QStringLiteral("dmZaklady"));
        if (!FdmZaklady)
            FdmZaklady = FOpenDataObject->dmZaklady();
        // The filter of the last opening in this work.
        TobjDaneWizyty& o = *FOpenDataObject;
        m_wczytywanie = true;
        const int warunki = std::clamp(Liczba(o, "WarunkiSwiadczenPacjenta"), 0, 2);
        m_warunki->button(warunki)->setChecked(true);
        m_tylkoJednostki->setChecked(Logiczne(o, "TylkoSwiadczeniaBiezacegoZakladu"));
        const QDate dzis = QDate::currentDate();
        const QDateTime od = Data(o, "DataOdSwiadczenPacjenta");
        const QDateTime doDnia = Data(o, "DataDoSwiadczenPacjenta");
        m_od->setDate(od.isValid() ? od.date() : dzis);
        m_do->setDate(doDnia.isValid() ? doDnia.date() : dzis);
        m_wczytywanie = false;
        const QString rodzaj = ArgsAsString(0);
        m_tylkoJednostki->setText(rodzaj == u"G"   ? QStringLiteral("Tylko z bieżącego gabinetu")
                                  : rodzaj == u"O" ? QStringLiteral("Tylko z bieżącego oddziału")
                                  : rodzaj == u"I" ? QStringLiteral("Tylko z bieżącei izby przyjęć")
                                                   : m_tylkoJednostki->text());
        m_zakladki->setCurrentIndex(0);
    }
    TkvnEditForm::Install();
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    FBiezacaData = KvnDays::ToDate(ArgsAsInteger(3));
    const KvnDataSet* pacjenci = FdmSwiadczeniaPacjenta->Pacjenci;
    const KvnField* opis =
        MaWiersz(pacjenci) ? pacjenci->FindField(QStringLiteral("NazwImieAdres")) : nullptr;
    m_pacjent->setText(opis ? opis->AsString() : QString());
    OtwarcieSwiadczen();
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::FormCleanup() {
    if (Installed() && FOpenDataObject)
        ZapiszWarunki();
    TkvnEditForm::FormCleanup();
}

void TfrmSwiadczeniaTemplate::ZapiszWarunki() {
    TobjDaneWizyty& o = *FOpenDataObject;
    const int warunki = std::max(0, m_warunki->checkedId());
    o.FieldByName(kWarunki)->SetAsInteger(warunki);
    o.FieldByName(kOpisWarunkow)->SetAsString(kOpisyWarunkow.value(warunki));
    o.FieldByName(kTylkoZakladu)->SetAsBoolean(m_tylkoJednostki->isChecked());
    o.FieldByName(kDataOd)->SetAsDateTime(m_od->date().startOfDay());
    o.FieldByName(kDataDo)->SetAsDateTime(m_do->date().startOfDay());
}

void TfrmSwiadczeniaTemplate::WarunkiSwiadczenClick() {
    if (m_wczytywanie || !Installed())
        return;
    ZapiszWarunki();
    OtwarcieSwiadczen();
}

void TfrmSwiadczeniaTemplate::OtwarcieSwiadczen() {
    if (!Installed())
        return;
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjentaOtworz(*FOpenDataObject);
    FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Last();
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::UstawBiezaceSwiadczenia() {
    TobjDaneWizyty& o = *FOpenDataObject;
    if (Liczba(o, "WarunkiSwiadczenPacjenta") == 0 && Logiczne(o, "TylkoSwiadczeniaBiezacegoZakladu"))
        return;
    o.FieldByName(kWarunki)->SetAsInteger(0);
    o.FieldByName(kTylkoZakladu)->SetAsBoolean(true);
    m_wczytywanie = true;
    m_warunki->button(0)->setChecked(true);
    m_tylkoJednostki->setChecked(true);
    m_wczytywanie = false;
    OtwarcieSwiadczen();
}

void TfrmSwiadczeniaTemplate::SzukajSwiadczenia(const QString& ASzukaj) {
    TWybraneSwiadczenie wybrane;
    const bool bezPunktow = QVariant(Ustawienie(FdmZaklady, QStringLiteral("BezPunktowSwiadczen"))).toBool();
    if (TskSwiadczenia::Wybierz(this,
                                {ArgsAsString(0), FZaklad, FNazwaZakladu,
                                 int(KvnDays::FromDate(FBiezacaData)), ASzukaj, bezPunktow},
                                wybrane))
        DodajSwiadczenieZWyboru(wybrane);
}

void TfrmSwiadczeniaTemplate::DodajSwiadczenieZWyboru(const TWybraneSwiadczenie& AWybrane) {
    FdmSwiadczeniaPacjenta->SwiadczeniaTestNFZiPodpisuBeforeInsert(
        FOpenDataObject->Pacjent(), FOpenDataObject->Pobyt(), FOpenDataObject->Wizyta());
    DodajSwiadczenie(AWybrane);
}

void TfrmSwiadczeniaTemplate::DodajSwiadczenie(const TWybraneSwiadczenie& AWybrane) {
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    TKvnClientDataSet& d = *dm.SwiadczeniaPacjenta();
    if (d.Active() &&
        d.Locate(QStringLiteral("swiadczenie;produkt"),
                 QVariantList{AWybrane.Swiadczenie, AWybrane.Produkt}) &&
        !Question(QStringLiteral("Wybrane świadczenie jest już zarejestrowane\n\rCzy kontynuować zapis ?")))
        throw EKvnAbort();
    try {
        dm.SwiadczeniaPacjentaUtworz(*FOpenDataObject, AWybrane.Swiadczenie, AWybrane.Umowa, AWybrane.Produkt,
                                     AWybrane.Wyroznik, AWybrane.Punkty, QString(), AWybrane.SchemKrotn, {},
                                     {}, QString());
        const int klucz = Liczba(d, "KLUCZ");
        WTransakcji(this, [&dm] { dm.SwiadczeniaZapisz(true); });
        OtwarcieSwiadczen();
        d.Locate(QStringLiteral("KLUCZ"), klucz);
        dm.FakturyZakupuOtworz(klucz, 0);
        FOpenDataObject->Powiadom();
    } catch (...) {
        dm.SwiadczeniaAnuluj();
        throw;
    }
    KvnTestForm();
}

void TfrmSwiadczeniaTemplate::PoZmianieDanych(KvnField* AField) {
    if (!Installed())
        return;
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const int wiersz = MaWiersz(d) ? Liczba(*d, "KLUCZ") : -1;
    const QString pole = AField ? AField->FieldName().toUpper() : QString();
    if (wiersz != m_ostatniWiersz || pole == u"UMOWA_NFZ" || pole == u"PRODUKT" || pole == u"DATA_DO") {
        m_ostatniWiersz = wiersz;
        UmowyNFZ();
    }
    PokazBledyDlaNFZ();
}

void TfrmSwiadczeniaTemplate::UmowyNFZ() {
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    if (!MaWiersz(d)) {
        m_umowa->SetLocalDictionary({});
        return;
    }
    const QDate doDnia = Data(*d, "DATA_DO").date();
    m_umowa->SetLocalDictionary(
        WykazUmowNFZ(doDnia.year(), doDnia.month(), Liczba(*d, "PRODUKT")).split(u'\n', Qt::SkipEmptyParts));
    m_umowa->SetValue(Tekst(*d, "UMOWA_NFZ"));
}

void TfrmSwiadczeniaTemplate::PokazBledyDlaNFZ() {
    if (!Installed())
        return;
    const KvnDataSet* d = FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const bool jest = MaWiersz(d);
    QString kody = jest && !Edytowany(*d) ? Tekst(*d, "BLEDY_NFZ") : QString();
    if (QVariant(Ustawienie(FdmZaklady, QStringLiteral("BezKontroliDaty"))).toBool())
        kody = PominBledyNFZ(kody, QStringLiteral("3007"));
    m_bledyDlaNFZ->setPlainText(OpisyBledowNFZ(kody, QString(), QStringLiteral("\n")));
    m_opisBledu->setPlainText(jest ? TekstJesliJest(*d, QStringLiteral("OpisBledu")) : QString());
    m_statusNFZ->setText(jest ? TekstJesliJest(*d, QStringLiteral("OpisStatusuNFZ")) : QString());
    m_opisSwiadczenia->setText(jest ? TekstJesliJest(*d, QStringLiteral("OpisStatusuSwiadczenia"))
                                    : QString());
}

void TfrmSwiadczeniaTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    m_okres->setVisible(m_warunki->checkedId() == 2);
    const KvnDataSet* d = FdmSwiadczeniaPacjenta ? FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta() : nullptr;
    const bool jest = MaWiersz(d);
    const auto tekst = [&](const char* name) { return jest ? Tekst(*d, name) : QString(); };
    const auto liczba = [&](const char* name) { return jest ? Liczba(*d, name) : 0; };
    SetFormState(QStringLiteral("JESTSWIADCZENIE"), jest);
    SetFormState(QStringLiteral("JESTUBEZPIECZENIE"), liczba("ID_UPRAW") > 0);
    SetFormState(QStringLiteral("WNFZ"), liczba("HISTORIAXML") > 0 || tekst("REJESTRACJANFZ") == u"T" ||
                                             tekst("STATUS_NFZ") == u"WS");
    SetFormState(QStringLiteral("ANULOWANE"), tekst("ANULOWANO") == u"T");
    SetFormState(QStringLiteral("ZABLOKOWANE"), tekst("BLOKADANFZ") == u"T");
    bool biezace = false;
    if (jest && FOpenDataObject) {
        const TobjDaneWizyty& o = *FOpenDataObject;
        const bool izba = MaWiersz(FdmZaklady ? FdmZaklady->Zaklady() : nullptr) &&
                          Tekst(*FdmZaklady->Zaklady(), "GRUPA") == u"I";
        biezace = liczba("PACJENT") == Liczba(o, "Pacjent") && liczba("POBYT") == Liczba(o, "Pobyt") &&
                  liczba("ZAKLAD") == Liczba(o, "Zaklad") &&
                  (izba || liczba("WIZYTA") == Liczba(o, "Wizyta"));
    }
    SetFormState(QStringLiteral("BIEZACESWIADCZENIE"), biezace);
    SetFormState(QStringLiteral("SAFAKTURYZAKUPU"),
                 FdmSwiadczeniaPacjenta && MaWiersz(FdmSwiadczeniaPacjenta->FakturyZakupu()));
    const bool edycja = d && Edytowany(*d);
    SetFormState(QStringLiteral("EDIT"), edycja);
    SetFormState(QStringLiteral("EDYCJAZEWNETRZNA"), EdycjaZewnetrzna);
    SetFormState(QStringLiteral("BLOKADAZEWNETRZNA"), BlokadaZewnetrzna);
    TestStanuWariantu();
    const bool canEdit = ActionList()->IsInState(QStringLiteral("FORM"), actCanEdit->ActionStates()) &&
                         ActionList()->IsInState(QStringLiteral("USER"), actCanEdit->ActionStates());
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    m_edytowalne = canEdit;
    for (TKvnControl* c : m_pola)
        c->SetReadOnly(!canEdit);
    m_wykaz->setEnabled(!edycja);
}
