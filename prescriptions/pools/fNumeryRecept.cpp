#include "prescriptions/pools/fNumeryRecept.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/files/PlikLubArchiwum.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "prescriptions/pools/PlikNumerowRecept.h"
#include "prescriptions/pools/dNumeryRecept.h"
#include "prescriptions/printout/pRecepty.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/actions/KvnPozycjaMenu.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
// Lines of a question as the system's messages break them.
const QString kLinia = QStringLiteral("\n\r");

} // namespace

TfrmNumeryRecept::TfrmNumeryRecept(QWidget* parent)
    : TkvnEditForm(parent), FdmRecepty(std::make_unique<TdmRecepty>()) {
    setWindowTitle(QStringLiteral("Numery recept"));
    resize(1000, 600);
    ActionList()->Params =
        TKvnParamList(QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=NUMERYRECEPT\nRODZAJ=F\n"));
    FdmRecepty->NumeryReceptDoEdycji();
    srcNumery = new KvnDataSource(this);
    srcNumery->SetDataSet(FdmRecepty->NumeryRecept());
    srcNumery->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (pole)
            return;
        // Another pool: the blank prescriptions of the last one are not printed from it.
        const int wiersz = FdmRecepty->NumeryRecept()->Active() ? FdmRecepty->NumeryRecept()->RecNo() : -1;
        if (wiersz != FWiersz)
            ZamknijDruk();
        FWiersz = wiersz;
    };
    BudujOkno();
    BudujAkcje();
}

TfrmNumeryRecept::~TfrmNumeryRecept() {
    // The grid's source outlives the module: it lets go of the pools first.
    srcNumery->OnDataChange = {};
    srcNumery->SetDataSet(nullptr);
    // The printout borrows this window's module.
    if (prnRecepty && prnRecepty->Kontekst<TKontekstDrukuRecept>().Recepty == FdmRecepty.get())
        delete prnRecepty.data();
}

void TfrmNumeryRecept::BudujOkno() {
    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    lLekarz = new QLabel(panel);
    lLekarz->setObjectName(QStringLiteral("lLekarz"));
    lLekarz->setStyleSheet(QStringLiteral("color: navy; font-size: 16px;"));
    uklad->addWidget(lLekarz);
    ZakresNumerow = new TKvnRadioGroup(QStringLiteral("Zakres"), panel);
    ZakresNumerow->setObjectName(QStringLiteral("ZakresNumerow"));
    ZakresNumerow->SetColumns(3);
    ZakresNumerow->SetItems(
        {QStringLiteral("Wszystko"), QStringLiteral("Aktualne"), QStringLiteral("Zakończone")});
    ZakresNumerow->SetItemIndex(1);
    ZakresNumerow->OnClick = [this](QWidget*) {
        OtworzNumery();
        ActionList()->UpdateFormState(true, true);
    };
    uklad->addWidget(ZakresNumerow);
    WykazNumerow = new TKvnDBGrid(panel);
    WykazNumerow->setObjectName(QStringLiteral("WykazNumerow"));
    WykazNumerow->SetDataSource(srcNumery);
    WykazNumerow->SetReadOnly(true);
    WykazNumerow->setSelectionBehavior(QAbstractItemView::SelectRows);
    const std::pair<const char*, const char*> kolumny[] = {{"OsobyNazwImie", "Lekarz"},
                                                           {"KASACHORYCH", "NFZ"},
                                                           {"DATA", "Data"},
                                                           {"OpisTypu", " "},
                                                           {"NR_START", "Nr początkowy"},
                                                           {"NR_END", "Nr końcowy"},
                                                           {"Pula", "Pula"},
                                                           {"Zajete", "Zajęte"},
                                                           {"Wolne", "Wolne"},
                                                           {"Wykorzystano", "Recepty"},
                                                           {"NR_WOLNY", "Nr wolny"}};
    for (const auto& [pole, tytul] : kolumny)
        WykazNumerow->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    uklad->addWidget(WykazNumerow, 1);

    auto* box = new QWidget(panel);
    auto* g = new QGridLayout(box);
    int wiersz = 0;
    const auto etykieta = [&](const char* tekst, int kolumna) {
        g->addWidget(new QLabel(QString::fromUtf8(tekst), box), wiersz, kolumna);
    };
    const auto edycja = [&](const char* pole, int kolumna) {
        auto* e = new TKvnDBEdit(box);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcNumery);
        e->SetDataField(QString::fromLatin1(pole));
        g->addWidget(e, wiersz, kolumna);
        return e;
    };
    const auto przycisk = [&](const char* pole, const char* nazwa) {
        auto* e = new TKvnDBButtonedEdit(box);
        e->setObjectName(QLatin1String(nazwa));
        e->SetDataSource(srcNumery);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        return e;
    };
    etykieta("Data", 0);
    edycja("DATA", 1);
    etykieta("NFZ", 2);
    auto* nfz = new TKvnDBComboBox(box);
    nfz->setObjectName(QStringLiteral("cbKASACHORYCH"));
    nfz->SetDictionary(QStringLiteral("OddzialyNFZ"));
    nfz->SetDataSource(srcNumery);
    nfz->SetDataField(QStringLiteral("KASACHORYCH"));
    g->addWidget(nfz, wiersz++, 3);
    etykieta("Lekarz", 0);
    Lekarz = przycisk("OsobyNazwImie", "Lekarz");
    Lekarz->RightButton()->setVisible(false);
    connect(Lekarz->LeftButton(), &QAction::triggered, this, [this] { WybierzLekarza(); });
    g->addWidget(Lekarz, wiersz, 1);
    etykieta("Gabinet", 2);
    Gabinet = przycisk("NazwaZakladu", "Gabinet");
    connect(Gabinet->LeftButton(), &QAction::triggered, this, [this] { WybierzGabinet(); });
    connect(Gabinet->RightButton(), &QAction::triggered, this, [this] {
        DoEdycji(*FdmRecepty->NumeryRecept());
        FdmRecepty->NumeryRecept()->FieldByName(QStringLiteral("ZAKLAD")).Clear();
        ActionList()->UpdateFormState(true, true);
    });
    g->addWidget(Gabinet, wiersz++, 3);
    etykieta("Początek", 0);
    edycja("NR_START", 1);
    etykieta("Koniec", 2);
    edycja("NR_END", 3);
    ++wiersz;
    auto* uwaga = new QLabel(
        QStringLiteral(
            "16 cyfr nr recepty począwszy od 5-tej, wiodące zera można pominąć (dwie pierwsze cyfry nr "
            "recepty to zawsze 01 następne dwie to nr oddziału NFZ). Od 2013 pierwsze dwie cyfry mogą "
            "być inne i wtedy proszę je podać poniżej"),
        box);
    uwaga->setWordWrap(true);
    g->addWidget(uwaga, wiersz++, 0, 1, 4);
    etykieta("Cyfry pocz.", 0);
    edycja("POCZATEK", 1);
    etykieta("Typ recepty", 2);
    auto* typ = new TKvnDBComboBox(box);
    typ->setObjectName(QStringLiteral("cbTYPRECEPTY"));
    typ->SetLocalDictionary({QStringLiteral("8=Rp"), QStringLiteral("9=Rpw")});
    typ->SetDataSource(srcNumery);
    typ->SetDataField(QStringLiteral("TYPRECEPTY"));
    typ->SetReadOnly(true);
    g->addWidget(typ, wiersz++, 3);
    uklad->addWidget(box);
}

void TfrmNumeryRecept::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const QString wolne = QStringLiteral("!EDIT\n!ZAKONCZONE\n");
    actNowy =
        NowaAkcja<TKvnAction>(list, QStringLiteral("&Nowy"), kForm + wolne + QStringLiteral("[USER]\nNEW\n"));
    actNowy->OnExecute = [this](QObject*) { Nowy(); };
    actZPliku = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Z pliku"),
                                        kForm + wolne + QStringLiteral("[USER]\nNEW\n"));
    actZPliku->BeforeTransaction = [this](QObject*) {
        ZamknijDruk();
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("PlikNumerowRecept"));
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Wszystkie pliki (*)")});
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            throw EKvnAbort();
        FTekstPliku = CzytajPlik(dialog.selectedFiles().front());
    };
    actZPliku->InsideTransaction = [this](QObject*) { ImportujTekst(FTekstPliku); };
    actZPliku->AfterCommit = [this](QObject*) { PoImporcie(); };
    actZPliku->AfterRollback = [this](QObject*) {
        FdmRecepty->NumeryReceptAnuluj();
        OtworzNumery();
    };
    actZapisz = NowaAkcja<TKvnDBAction>(list, QStringLiteral("&Zapisz"),
                                        kForm + QStringLiteral("EDIT\n[USER]\nEDIT\n"));
    actZapisz->BeforeTransaction = [this](QObject*) {
        setFocus();
        QCoreApplication::processEvents();
        SprawdzPule(*FdmRecepty->NumeryRecept());
    };
    actZapisz->InsideTransaction = [this](QObject*) {
        // A pool's range is checked again once the series is held, by the new pool's number or
        // by the lock alone for a pool edited: another workstation storing an overlapping pool
        // meanwhile is then seen, never stored beside it.
        KvnDataSet& p = *FdmRecepty->NumeryRecept();
        if (p.State() == KvnDataSetState::Insert)
            FdmRecepty->NumeryReceptNadajLp();
        else
            FdmRecepty->NumeryReceptZablokujSerie();
        SprawdzPule(p);
        FdmRecepty->NumeryReceptZapisz();
    };
    actAnuluj = NowaAkcja<TKvnAction>(list, QStringLiteral("Anuluj"), kForm + QStringLiteral("EDIT\n"));
    actAnuluj->OnExecute = [this](QObject*) { FdmRecepty->NumeryReceptAnuluj(); };
    actUsun =
        NowaAkcja<TKvnDBAction>(list, QStringLiteral("Usuń"),
                                kForm + wolne + QStringLiteral("JESTPOZYCJA\n!SARECEPTY\n[USER]\nNEW\n"));
    actUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć zestaw numerów recept ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) { FdmRecepty->NumeryReceptUsun(); };
    actZamknieciePuli =
        NowaAkcja<TKvnDBAction>(list, QStringLiteral("Zamknij zestaw numerów"),
                                kForm + wolne + QStringLiteral("JESTPOZYCJA\n!WYCZERPANE\n[USER]\nNEW\n"));
    actZamknieciePuli->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("UWAGA") + kLinia + kLinia +
                      QStringLiteral("To działanie jest nieodwracalne") + kLinia +
                      QStringLiteral("Czy zamknąć zestaw numerów recept ?") + kLinia))
            throw EKvnAbort();
    };
    actZamknieciePuli->InsideTransaction = [this](QObject*) {
        KvnDataSet& p = *FdmRecepty->NumeryRecept();
        DoEdycji(p);
        p.FieldByName(QStringLiteral("NR_WOLNY"))
            .SetAsFloat(p.FieldByName(QStringLiteral("NR_END")).AsFloat() + 1);
        FdmRecepty->NumeryReceptZapisz();
    };
    actZamknieciePuli->AfterCommit = [this](QObject*) { OtworzNumery(); };
    actZamknieciePuli->AfterRollback = [this](QObject*) { OtworzNumery(); };
    actPusteRecepty = NowaAkcja<TKvnAction>(list, QStringLiteral("Druk pustych recept"),
                                            kForm + wolne + QStringLiteral("JESTPOZYCJA\n!WYCZERPANE\n"));
    actPusteRecepty->OnExecute = [this](QObject*) { PusteRecepty(); };
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kForm +
                                QStringLiteral("JESTPOZYCJA\n!SARECEPTY\n!ZAKONCZONE\n[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    connect(actGridEnabled, &QAction::changed, this,
            [this] { WykazNumerow->setEnabled(actGridEnabled->isEnabled()); });
    connect(actCanEdit, &QAction::changed, this, [this] {
        const bool edycja = actCanEdit->isEnabled();
        for (TKvnDBEdit* e : findChildren<TKvnDBEdit*>())
            e->SetReadOnly(!edycja);
        if (auto* nfz = findChild<TKvnDBComboBox*>(QStringLiteral("cbKASACHORYCH")))
            nfz->SetReadOnly(!edycja);
    });

    QMenu* menu = MainMenu->addMenu(QStringLiteral("Numery recept"));
    const auto pozycja = [menu](QAction* a, const QString& tekst) { PozycjaMenuAkcji(*menu, *a, tekst); };
    pozycja(actNowy, QStringLiteral("&Nowy zestaw numerów"));
    pozycja(actZPliku, QStringLiteral("Pobierz zestaw z pliku"));
    pozycja(actZapisz, QStringLiteral("&Zapisz zmiany"));
    pozycja(actAnuluj, QStringLiteral("Anuluj zmiany"));
    pozycja(actUsun, QStringLiteral("Usuń zestaw numerów"));
    pozycja(actZamknieciePuli, QStringLiteral("Zamknij zestaw numerów"));
    pozycja(actPusteRecepty, QStringLiteral("Druk pustych recept"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    for (const auto& [a, tekst] : std::initializer_list<std::pair<TKvnCustomAction*, const char*>>{
             {actNowy, "Nowy"},
             {actZPliku, "Z pliku"},
             {actZapisz, "Zapisz"},
             {actAnuluj, "Anuluj"},
             {actUsun, "Usuń"},
             {actZamknieciePuli, "Zamknij"},
             {actPusteRecepty, "Druk pustych recept"}}) {
        auto* b = new TKvnBitBtn(QString::fromUtf8(tekst), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        b->setVisible(a->isVisible());
        layout->addWidget(b);
    }
}

void TfrmNumeryRecept::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                     const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                     const QString& ADomyslne) {
    const TKvnProgram* program = TKvnProgram::Current();
    const bool lekarz = program && program->UserGroup.trimmed() == u"L";
    // A doctor keeps his own pools whatever the rights say; only the right lets him keep another's.
    FDowolnyLekarz = !lekarz || HasUserRight(QStringLiteral("KARTOTEKI"), QStringLiteral("NUMERYRECEPT"), 0,
                                             QStringLiteral("SEEK;EDIT;NEW"), false, false);
    if (lekarz && !FDowolnyLekarz) {
        for (const char* stan : {"SEEK", "EDIT", "NEW"})
            SetUserState(QString::fromLatin1(stan), true);
        return;
    }
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    if (lekarz)
        for (const char* stan : {"SEEK", "EDIT", "NEW"})
            SetUserState(QString::fromLatin1(stan), true);
}

void TfrmNumeryRecept::Install() {
    TkvnEditForm::Install();
    FDlaLekarza = Kontekst<TKontekstNumerowRecept>().Lekarz;
    FNazwImie = Kontekst<TKontekstNumerowRecept>().NazwiskoImie;
    setWindowTitle(FDlaLekarza < 1 ? QStringLiteral("Numery recept")
                                   : QStringLiteral("Numery recept - ") + FNazwImie);
    OtworzNumery();
}

void TfrmNumeryRecept::OtworzNumery() {
    const int tryb = ZakresNumerow->ItemIndex() == 1 ? 1 : ZakresNumerow->ItemIndex() == 2 ? 2 : 0;
    FdmRecepty->NumeryReceptOtworz(tryb, FDlaLekarza);
}

void TfrmNumeryRecept::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed())
        return;
    const KvnDataSet& p = *FdmRecepty->NumeryRecept();
    const bool jest = MaWiersz(p);
    SetFormState(QStringLiteral("JESTPOZYCJA"), jest);
    SetFormState(QStringLiteral("SARECEPTY"), jest && Liczba(p, "Wykorzystano") > 0);
    SetFormState(QStringLiteral("WYCZERPANE"), jest && p.FieldByName(QStringLiteral("NR_WOLNY")).AsFloat() >
                                                           p.FieldByName(QStringLiteral("NR_END")).AsFloat());
    SetFormState(QStringLiteral("EDIT"), p.Active() && Edytowany(p));
    SetFormState(QStringLiteral("ZAKONCZONE"), ZakresNumerow->ItemIndex() == 2);
    lLekarz->setText(jest ? Tekst(p, "OsobyNazwImie") : QString());
    const bool edycja = actCanEdit->isEnabled() || (p.Active() && Edytowany(p));
    Lekarz->LeftButton()->setVisible(edycja && FDowolnyLekarz);
    Gabinet->LeftButton()->setVisible(edycja);
    Gabinet->RightButton()->setVisible(edycja && jest && Liczba(p, "ZAKLAD") > 0);
}

namespace {

struct ZakresPuli {
    QString kasa;
    double start = 0;
    double koniec = 0;
};

// The first two checks of a pool row: its branch, then its range.
ZakresPuli SprawdzZakres(const KvnDataSet& APula) {
    ZakresPuli z;
    z.kasa = APula.FieldByName(QStringLiteral("KASACHORYCH")).AsString().trimmed();
    if (z.kasa.isEmpty())
        throw EKvnError(QStringLiteral("Brak oddziału NFZ"));
    z.start = APula.FieldByName(QStringLiteral("NR_START")).AsFloat();
    z.koniec = APula.FieldByName(QStringLiteral("NR_END")).AsFloat();
    if (z.start == 0 || z.start >= z.koniec)
        throw EKvnError(QStringLiteral("Brak lub niewłaściwy zakres numerów"));
    return z;
}

EKvnError Pokrywa() {
    return EKvnError(QStringLiteral("Zakres recept pokrywa się z istniejącym"));
}

// The ranges of the stored pools, by branch, that meet the span of the import's runs.
QHash<QString, std::vector<std::pair<double, double>>>
PuleWZakresie(const std::vector<PulaNumerowRecept>& APule) {
    QHash<QString, std::vector<std::pair<double, double>>> wynik;
    if (APule.empty())
        return wynik;
    double od = double(APule.front().Start), doN = double(APule.front().Koniec);
    for (const PulaNumerowRecept& p : APule) {
        od = std::min(od, double(p.Start));
        doN = std::max(doN, double(p.Koniec));
    }
    return TdmNumeryRecept::PuleWZakresie(od, doN);
}

} // namespace

void TfrmNumeryRecept::SprawdzPule(const KvnDataSet& APula) {
    const ZakresPuli z = SprawdzZakres(APula);
    const KvnField& lp = APula.FieldByName(QStringLiteral("LP"));
    if (TdmNumeryRecept::InnaPulaWZakresie(lp.IsNull() ? QVariant() : QVariant(lp.AsInteger()), z.kasa,
                                           z.start, z.koniec))
        throw Pokrywa();
}

void TfrmNumeryRecept::Nowy() {
    ZamknijDruk();
    KvnDataSet& p = *FdmRecepty->NumeryRecept();
    p.Append();
    const TKvnProgram* program = TKvnProgram::Current();
    if (!FDowolnyLekarz) {
        // A doctor without the right keeps only his own pools.
        if (program)
            p.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(program->UserKey);
    } else {
        if (FDlaLekarza > 0)
            p.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(FDlaLekarza);
        WybierzLekarza();
    }
    ActionList()->UpdateFormState(true, true);
}

// The key of the row a look-up chose, into the pool's column (the row put into edit).
TKvnSetResultEvent TfrmNumeryRecept::KluczDoPola(const char* APole) {
    return [this, APole](QObject*, KvnDataSet* wiersz) {
        if (!MaWiersz(wiersz))
            return;
        KvnDataSet& p = *FdmRecepty->NumeryRecept();
        DoEdycji(p);
        p.FieldByName(QLatin1String(APole)).SetAsInteger(Liczba(*wiersz, "KLUCZ"));
    };
}

void TfrmNumeryRecept::WybierzLekarza() {
    if (!FDowolnyLekarz)
        return;
    QPointer<TskOsoby> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {false, true, QChar(u'L'), QChar(u'Z')},
                    .Modal = true,
                    .MasterForm = this,
                    .OnSetResult = KluczDoPola("LEKARZ")});
}

void TfrmNumeryRecept::WybierzGabinet() {
    QPointer<TskZaklady> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Modal = true, .MasterForm = this, .OnSetResult = KluczDoPola("ZAKLAD")});
}

void TfrmNumeryRecept::PusteRecepty() {
    if (prnRecepty && prnRecepty->isVisible())
        return;
    TOpenFormParams p;
    p.Args = {QStringLiteral("PST;WKZ"), 0, QString()};
    p.Kontekst = TKontekstDrukuRecept{.PusteRecepty = true, .Recepty = FdmRecepty.get()};
    p.MasterForm = this;
    p.DeleteAfterClose = true;
    OpenForm(prnRecepty, p);
}

void TfrmNumeryRecept::ZamknijDruk() {
    if (prnRecepty && prnRecepty->isVisible() && !prnRecepty->InOpening() &&
        prnRecepty->Kontekst<TKontekstDrukuRecept>().Recepty == FdmRecepty.get())
        prnRecepty->close(); // it goes with its closing
}

QByteArray TfrmNumeryRecept::CzytajPlik(const QString& APlik) {
    if (!QFile::exists(APlik))
        throw EKvnError(QStringLiteral("Brak podanego pliku"));
    return OdczytajPlikLubArchiwum(APlik, false, true);
}

void TfrmNumeryRecept::ImportujTekst(const QByteArray& ATekst) {
    FNiezapisane.clear();
    int lekarz = 0;
    const std::vector<ZakresNumerowRecept> zakresy =
        CzytajPlikNumerowRecept(ATekst, [&](const QString& ANrPrawa) {
            const int osoba = TdmNumeryRecept::LekarzPoNumerzePrawa(ANrPrawa);
            if (osoba == 0 || ANrPrawa.isEmpty())
                throw EKvnError(QStringLiteral("Brak danych lekarza w systemie"));
            lekarz = osoba;
            if (FDlaLekarza > 0 && lekarz != FDlaLekarza)
                throw EKvnError(QStringLiteral("Recepty są dla innego lekarza"));
        });
    // The run starts from the default branch a new row gets.
    KvnDataSet& p = *FdmRecepty->NumeryRecept();
    // The window shows the pools once the import is over, reading them again, not each row as it
    // is stored.
    p.DisableControls();
    FdmRecepty->NumeryReceptLiczKolumny(false);
    const auto pokaz = qScopeGuard([this, &p] {
        FdmRecepty->NumeryReceptLiczKolumny(true);
        p.EnableControls();
    });
    p.Append();
    const QString kasa = p.FieldByName(QStringLiteral("KASACHORYCH")).AsString();
    p.Cancel();
    const std::vector<PulaNumerowRecept> pule = ScalZakresyNumerow(zakresy, kasa, &FNiezapisane);
    // Numbered first, all at once: the series is then held to the end of the import, so two
    // workstations importing at once check their ranges one after the other.
    int lp = pule.empty() ? 0 : FdmRecepty->NumeryReceptZarezerwujLp(int(pule.size()));
    // The stored pools the runs could meet are read once: no other workstation adds one while the
    // series is held. Each run is checked against them and the runs stored before it, in the
    // order of the checks of a pool typed by hand.
    auto zajete = PuleWZakresie(pule);
    for (const PulaNumerowRecept& pula : pule) {
        p.Append();
        p.FieldByName(QStringLiteral("POCZATEK")).SetAsString(pula.Poczatek);
        p.FieldByName(QStringLiteral("KASACHORYCH")).SetAsString(pula.Kasa);
        p.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(lekarz);
        p.FieldByName(QStringLiteral("NR_START")).SetAsFloat(double(pula.Start));
        p.FieldByName(QStringLiteral("NR_END")).SetAsFloat(double(pula.Koniec));
        p.FieldByName(QStringLiteral("NR_WOLNY")).SetAsFloat(double(pula.Start));
        p.FieldByName(QStringLiteral("TYPRECEPTY")).SetAsString(pula.Typ);
        FdmRecepty->NumeryReceptUstawLp(lp++);
        const ZakresPuli z = SprawdzZakres(p);
        std::vector<std::pair<double, double>>& kasy = zajete[z.kasa];
        if (std::any_of(kasy.cbegin(), kasy.cend(),
                        [&z](const auto& r) { return r.first <= z.koniec && r.second >= z.start; }))
            throw Pokrywa();
        kasy.emplace_back(z.start, z.koniec);
        FdmRecepty->NumeryReceptZapisz();
    }
}

QString TfrmNumeryRecept::OpisNiezapisanych() const {
    if (FNiezapisane.empty())
        return {};
    QStringList linie{QStringLiteral("Nie zapisano zakresów krótszych niż dwa numery:")};
    for (const PulaNumerowRecept& z : FNiezapisane)
        linie << QStringLiteral("%1%2 %3 - %4").arg(z.Poczatek, z.Kasa).arg(z.Start).arg(z.Koniec);
    return linie.join(QLatin1Char('\n'));
}

void TfrmNumeryRecept::PoImporcie() {
    OtworzNumery();
    if (!FNiezapisane.empty())
        KvnInteraction::Current().ShowMessage(OpisNiezapisanych());
}
