#include "nfz/kolce/gAP_KOLCE.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/sKodyMiast.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList kPrzyczynyZmianyTerminu = {
    QStringLiteral("1=Termin wpisany przez pomyłkę"),
    QStringLiteral("2=Termin przypada na dzień wolny od pracy"),
    QStringLiteral("3=Względy medyczne - przyśpieszenie terminu"),
    QStringLiteral("4=Względy medyczne - czasowe odroczenie terminu"),
    QStringLiteral("5=Uzasadniona prośba pacjenta (domyślnie)"),
    QStringLiteral("7=Z przyczyn leżących po stronie świadczeniodawcy "),
    QStringLiteral("8=Brak kompletu badań"),
    QStringLiteral("11=Aktualizacja terminu w wyniku rezygnacji innych pacjentów"),
    QStringLiteral("13=Nieobecność lekarza"),
    QStringLiteral("14=Brak kwalifikacji do leczenia ze względów medycznych w pierwotnym terminie"),
    QStringLiteral("16=Zmiana kategorii,  o której mowa w art. 19a ust. 4 pkt 3 ustawy "),
    QStringLiteral("10=Inny powód")};

const char* const kPodpisyWysylki[] = {
    "Niepoprawne dane",          "Dane nie podlegają wysyłce",        "Dane wysłano do NFZ",
    "Wpisz pacjenta do kolejki", "Zmień planowany termin realizacji", "Zarejestruj wykonanie świadczenia",
    "Wykreśl pacjenta z kolejki"};

// A data control bound to its field, named after it.
template <class C> void Powiaz(C& control, const QString& prefix, KvnDataSource* source, const char* field) {
    const QString name = QString::fromLatin1(field);
    control.SetDataField(name);
    control.SetDataSource(source);
    control.setObjectName(prefix + name);
}

QDateTime Pozniejsza(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid())
        return b;
    return b.isValid() && b > a ? b : a;
}

} // namespace

void TdlgAP_KOLCE::Pokaz(QObject* AobjDaneWizyty, TdmZlecenia* AdmZlecenia, QWidget* AMasterForm) {
    QPointer<TdlgAP_KOLCE> dialog = new TdlgAP_KOLCE();
    dialog->FdmZlecenia = AdmZlecenia;
    TKontekstAP_KOLCE kontekst;
    kontekst.Tryb = QStringLiteral("Z");
    kontekst.Wizyta = dynamic_cast<TobjDaneWizyty*>(AobjDaneWizyty);
    ExecuteDialog(dialog, kontekst, true, AMasterForm);
}

void TdlgAP_KOLCE::PokazPacjenta(TdmPacjenci& AdmPacjenci, QWidget* AMasterForm) {
    QPointer<TdlgAP_KOLCE> dialog;
    TKontekstAP_KOLCE kontekst;
    kontekst.Tryb = QStringLiteral("P");
    kontekst.Pacjenci = &AdmPacjenci;
    ExecuteDialog(dialog, kontekst, true, AMasterForm);
}

TKontekstAP_KOLCE TKontekstAP_KOLCE::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstAP_KOLCE k;
    k.Tryb = AArgs.ArgsAsString(0).left(1).toUpper();
    if (k.Tryb == u"P")
        k.Pacjenci = dynamic_cast<TdmPacjenci*>(AParam);
    else
        k.Wizyta = dynamic_cast<TobjDaneWizyty*>(AParam);
    k.Zlecenie = AArgs.ArgsAsInteger(1);
    return k;
}

TdlgAP_KOLCE::TdlgAP_KOLCE(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Komunikacja z systemem kolejek centralnych "));
    setObjectName(QStringLiteral("dlgAP_KOLCE"));
    srcPacjenci = new KvnDataSource(this);
    srcZlecenia = new KvnDataSource(this);
    srcKolce = new KvnDataSource(this);
    acnCancel()->setVisible(false);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WYSYLKA\n"));
    acnCancel()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WYSYLKA\n"));

    auto* gora = new QHBoxLayout();
    rbKolce = new QRadioButton(QStringLiteral("Kolejka standardowa"), this);
    rbKolce->setObjectName(QStringLiteral("rbKolce"));
    rbKolce->setChecked(true);
    rbDilo = new QRadioButton(QStringLiteral("Kolejka onkologiczna"), this);
    rbDilo->setObjectName(QStringLiteral("rbDilo"));
    gora->addWidget(rbKolce);
    gora->addWidget(rbDilo);
    gora->addStretch(1);
    DataLayout()->addLayout(gora);
    const auto kolejka = [this](bool checked) {
        if (checked && Installed)
            RunReported([this] { OtworzHistorie(); });
    };
    connect(rbKolce, &QRadioButton::toggled, this, kolejka);
    connect(rbDilo, &QRadioButton::toggled, this, kolejka);

    pcGlowny = new QTabWidget(this);
    pcGlowny->setObjectName(QStringLiteral("pcGlowny"));
    DataLayout()->addWidget(pcGlowny, 1);

    const auto pole = [this](QFormLayout* f, const QString& caption, KvnDataSource* source, const char* field,
                             bool readOnly) {
        auto* e = new TKvnDBEdit(this);
        Powiaz(*e, QStringLiteral("e"), source, field);
        e->SetReadOnly(readOnly);
        if (f)
            f->addRow(caption, e);
        return e;
    };
    const auto lista = [this](QFormLayout* f, const QString& caption, KvnDataSource* source,
                              const char* field, const QString& dictionary, const QStringList& local) {
        auto* c = new TKvnDBComboBox(this);
        Powiaz(*c, QStringLiteral("cb"), source, field);
        if (!dictionary.isEmpty())
            c->SetDictionary(dictionary);
        else
            c->SetLocalDictionary(local);
        f->addRow(caption, c);
        return c;
    };
    const auto przycisk = [this](const QString& name, const std::function<void()>& work) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [work] { RunReported(work); });
        return b;
    };
    const auto wiersz = [](QWidget* a, QWidget* b) {
        auto* l = new QHBoxLayout();
        l->addWidget(a, 1);
        l->addWidget(b);
        return l;
    };

    // "Dane komunikatu"
    tsKomunikat = new QWidget(this);
    auto* komunikat = new QVBoxLayout(tsKomunikat);
    auto* przewijanie = new QScrollArea(tsKomunikat);
    przewijanie->setWidgetResizable(true);
    sbxKomunikat = new QWidget(przewijanie);
    sbxKomunikat->setObjectName(QStringLiteral("sbxKomunikat"));
    przewijanie->setWidget(sbxKomunikat);
    komunikat->addWidget(przewijanie, 1);
    auto* tresc = new QVBoxLayout(sbxKomunikat);

    auto* gbPacjent = new QGroupBox(QStringLiteral("PACJENT"), sbxKomunikat);
    auto* fp = new QFormLayout(gbPacjent);
    pole(fp, QStringLiteral("Nazwisko"), srcPacjenci, "NAZWISKO", false);
    pole(fp, QStringLiteral("Pierwsze imię"), srcPacjenci, "IMIE", false);
    pole(fp, QStringLiteral("Drugie imię"), srcPacjenci, "DRUGIEIMIE", false);
    lista(fp, QStringLiteral("Płeć"), srcPacjenci, "PLEC", QStringLiteral("Plec"), {});
    pole(fp, QStringLiteral("Data urodzenia"), srcPacjenci, "DATAURODZENIA", false);
    auto* pesel = new QHBoxLayout();
    pesel->addWidget(pole(nullptr, {}, srcPacjenci, "PESEL", false), 1);
    pesel->addWidget(pole(nullptr, {}, srcPacjenci, "PoprawnyPesel", true));
    fp->addRow(QStringLiteral("Pesel"), pesel);
    lista(fp, QStringLiteral("Dokument"), srcPacjenci, "TYPDOWODU", QStringLiteral("TypDowodu"), {});
    pole(fp, QStringLiteral("Numer dokumentu"), srcPacjenci, "DOWOD", false);
    tresc->addWidget(gbPacjent);

    gbAdres = new QGroupBox(QStringLiteral("Adres zameldowania"), sbxKomunikat);
    gbAdres->setObjectName(QStringLiteral("gbAdres"));
    auto* adres = new QVBoxLayout(gbAdres);
    const auto blokAdresu = [&](const char* prefix) {
        auto* w = new QWidget(gbAdres);
        auto* f = new QFormLayout(w);
        const QByteArray p(prefix);
        const auto nazwa = [&p](const char* s) { return QByteArray(p + s); };
        pole(f, QStringLiteral("Kod pocztowy"), srcPacjenci, nazwa("KODPOCZTOWY").constData(), false);
        f->addRow(QStringLiteral("Miejscowość"),
                  wiersz(pole(nullptr, {}, srcPacjenci, nazwa("MIEJSCOWOSC").constData(), false),
                         przycisk(QStringLiteral("btnMiasto") + QString::fromLatin1(prefix),
                                  [this] { WybierzMiasto(); })));
        pole(f, QStringLiteral("Ulica"), srcPacjenci, nazwa("ULICA").constData(), false);
        f->addRow(QStringLiteral("Nr domu / lokalu"),
                  wiersz(pole(nullptr, {}, srcPacjenci, nazwa("DOM").constData(), false),
                         pole(nullptr, {}, srcPacjenci, nazwa("LOKAL").constData(), false)));
        f->addRow(QStringLiteral("Jedn.administr."),
                  wiersz(pole(nullptr, {}, srcPacjenci, nazwa("KODTERYT").constData(), false),
                         przycisk(QStringLiteral("btnTeryt") + QString::fromLatin1(prefix),
                                  [this] { WybierzTeryt(); })));
        adres->addWidget(w);
        return w;
    };
    wAdresZamieszkania = blokAdresu("MSZ");
    wAdresZameldowania = blokAdresu("ADR");
    tresc->addWidget(gbAdres);

    auto* gbZlecenie = new QGroupBox(QStringLiteral("ZLECENIE"), sbxKomunikat);
    auto* fz = new QFormLayout(gbZlecenie);
    pole(fz, QStringLiteral("Wystawione"), srcZlecenia, "DATA", true);
    pole(fz, QStringLiteral("do"), srcZlecenia, "wyk_NazwaZakladu", true);
    pole(fz, QStringLiteral("Na kiedy"), srcZlecenia, "NA_KIEDY", true);
    pole(fz, QStringLiteral("do kogo"), srcZlecenia, "DO_KOGO", true);
    pole(fz, QStringLiteral("Wykonano"), srcZlecenia, "WYK_DATA", true);
    btnChoroba = przycisk(QStringLiteral("btnChoroba"), [this] { WybierzChorobe(); });
    fz->addRow(QStringLiteral("Rozpoznanie (ICD-10)"),
               wiersz(pole(nullptr, {}, srcZlecenia, "CHOROBA", false), btnChoroba));
    btnProcedura = przycisk(QStringLiteral("btnProcedura"), [this] { WybierzProcedure(); });
    auto* procedura = new QHBoxLayout();
    procedura->addWidget(pole(nullptr, {}, srcZlecenia, "PROCEDURA", true), 1);
    procedura->addWidget(btnProcedura);
    procedura->addWidget(pole(nullptr, {}, srcZlecenia, "KodBadaniaNFZ", true), 1);
    fz->addRow(QStringLiteral("Procedura / kod NFZ"), procedura);
    lista(fz, QStringLiteral("Kolejka oczekujących"), srcZlecenia, "PRZYPADEK", {},
          {QStringLiteral("1=przypadek Stabilny"), QStringLiteral("2=przypadek Pilny")});
    lista(fz, QString(), srcZlecenia, "W_KOLEJCE", {},
          {QStringLiteral("T=Do kolejki"), QStringLiteral("N=Bez kolejki"), QStringLiteral("K=AP KOLCE")});
    pole(fz, QStringLiteral("Nr w kolejce"), srcZlecenia, "NR_KOLEJKI", false);

    wDilo = new QWidget(gbZlecenie);
    wDilo->setObjectName(QStringLiteral("wDilo"));
    auto* fd = new QFormLayout(wDilo);
    pole(fd, QStringLiteral("K. onkolog."), srcZlecenia, "ONKOLOGIA_KARTA", false);
    lista(fd, QStringLiteral("Etap"), srcZlecenia, "ONKOLOGIA_ETAP", QStringLiteral("EtapKartyOnkologicznej"),
          {});
    lista(fd, QStringLiteral("Operowana strona"), srcZlecenia, "OPEROWANA_STRONA", {},
          {QStringLiteral("L=Lewa "), QStringLiteral("P=Prawa "), QStringLiteral("N=Nie dotyczy"),
           QStringLiteral("B=Brak")});
    fz->addRow(wDilo);

    wPowtornie = new QWidget(gbZlecenie);
    wPowtornie->setObjectName(QStringLiteral("wPowtornie"));
    auto* fpw = new QFormLayout(wPowtornie);
    lista(fpw, QStringLiteral("Powtórnie"), srcZlecenia, "PRZYWROCENIE", {},
          {QStringLiteral("1=Po niezgłoszeniu się na wizytę"),
           QStringLiteral("2=Z innej przychodni (zakończenie działalności)")});
    fz->addRow(wPowtornie);

    wZmianaTerminu = new QWidget(gbZlecenie);
    wZmianaTerminu->setObjectName(QStringLiteral("wZmianaTerminu"));
    auto* fzt = new QFormLayout(wZmianaTerminu);
    lista(fzt, QStringLiteral("Przyczyna zm. terminu"), srcZlecenia, "PRZYCZYNA_REZYGNACJI", {},
          kPrzyczynyZmianyTerminu);
    pole(fzt, QStringLiteral("Opis przyczyny zm. terminu - dla kodu 10"), srcZlecenia,
         "PRZYCZYNA_REZYGNACJI_OPIS", false);
    pole(fzt, QStringLiteral("Powód zmiany kategorii medycznej (pilny - stabilny)"), srcZlecenia,
         "POWOD_ZM_KM", false);
    fz->addRow(wZmianaTerminu);
    pole(fz, QStringLiteral("Nr w AP-KOLCE"), srcZlecenia, "ID_KOLCE_DILO", true);
    tresc->addWidget(gbZlecenie);
    tresc->addStretch(1);

    acnWyslij = new TKvnAction(ActionList(), QStringLiteral("Wyślij"));
    acnWyslij->setObjectName(QStringLiteral("acnWyslij"));
    acnWyslij->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nPRAWOKOLCEDILO\nDOWYSLANIA\n"));
    acnWyslij->OnExecute = [this](QObject*) { Wyslij(); };
    acnSynchronizuj = new TKvnAction(ActionList(), QStringLiteral("Synchronizuj z AP-KOLCE"));
    acnSynchronizuj->setObjectName(QStringLiteral("acnSynchronizuj"));
    acnSynchronizuj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nPRAWOKOLCEDILO\nDOWYSLANIA\n"));
    acnSynchronizuj->OnExecute = [this](QObject*) { Synchronizuj(); };
    acnZapisz = new TKvnAction(ActionList(), QStringLiteral("Zapisz"));
    acnZapisz->setObjectName(QStringLiteral("acnZapisz"));
    acnZapisz->SetActionStates(QStringLiteral("[FORM]\nEDIT\n"));
    acnZapisz->OnExecute = [this](QObject*) { Zapisz(); };
    acnAnuluj = new TKvnAction(ActionList(), QStringLiteral("Anuluj"));
    acnAnuluj->setObjectName(QStringLiteral("acnAnuluj"));
    acnAnuluj->SetActionStates(QStringLiteral("[FORM]\nEDIT\n"));
    acnAnuluj->OnExecute = [this](QObject*) { Anuluj(); };

    const auto przyciski = [this](QWidget* parent, std::initializer_list<TKvnAction*> actions) {
        auto* l = new QHBoxLayout();
        for (TKvnAction* a : actions) {
            auto* b = new TKvnBitBtn(a->text(), parent);
            b->SetKvnAction(a);
            l->addWidget(b);
        }
        return l;
    };
    auto* dol = przyciski(tsKomunikat, {acnWyslij, acnZapisz, acnAnuluj});
    chkAktualizuj = new QCheckBox(QStringLiteral("Aktualizuj dane pacjenta"), tsKomunikat);
    chkAktualizuj->setObjectName(QStringLiteral("chkAktualizuj"));
    chkCykl = new QCheckBox(QStringLiteral("Wyślij całą serię (do wyjaśnienia)"), tsKomunikat);
    chkCykl->setObjectName(QStringLiteral("chkCykl"));
    dol->addWidget(chkAktualizuj);
    dol->addWidget(chkCykl);
    dol->addStretch(1);
    auto* btnSynchronizuj = new TKvnBitBtn(acnSynchronizuj->text(), tsKomunikat);
    btnSynchronizuj->SetKvnAction(acnSynchronizuj);
    dol->addWidget(btnSynchronizuj);
    komunikat->addLayout(dol);
    pcGlowny->addTab(tsKomunikat, QStringLiteral("Dane komunikatu"));

    // "Dane zlecenia"
    tsZlecenie = new QWidget(this);
    auto* zlecenie = new QVBoxLayout(tsZlecenie);
    rmkPodstawa = new TrmkPodstawaPrzyjecia(tsZlecenie);
    zlecenie->addWidget(rmkPodstawa, 1);
    zlecenie->addLayout(przyciski(tsZlecenie, {acnZapisz, acnAnuluj}));
    pcGlowny->addTab(tsZlecenie, QStringLiteral("Dane zlecenia"));

    // "Historia wysyłek"
    tsHistoria = new QWidget(this);
    auto* historia = new QHBoxLayout(tsHistoria);
    auto* dzielnik = new QSplitter(tsHistoria);
    grdHistoria = new TKvnDBGrid(dzielnik);
    grdHistoria->setObjectName(QStringLiteral("grdHistoria"));
    grdHistoria->SetDataSource(srcKolce);
    grdHistoria->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
    grdHistoria->AddColumn(QStringLiteral("OpisRodzaju"), QStringLiteral("Działanie"));
    grdHistoria->AddColumn(QStringLiteral("OpisZakladu"), QStringLiteral("Gabinet"));
    auto* wpis = new QWidget(dzielnik);
    auto* wpisLayout = new QVBoxLayout(wpis);
    lblZaklad = new QLabel(wpis);
    lblZaklad->setObjectName(QStringLiteral("lblZaklad"));
    wpisLayout->addWidget(lblZaklad);
    auto* xml = new QTabWidget(wpis);
    rmkWysylka = new TrmkXML(xml);
    rmkOdpowiedz = new TrmkXML(xml);
    xml->addTab(rmkWysylka, QStringLiteral("Wysłane dane"));
    xml->addTab(rmkOdpowiedz, QStringLiteral("Odpowiedź systemu"));
    wpisLayout->addWidget(xml, 1);
    historia->addWidget(dzielnik);
    pcGlowny->addTab(tsHistoria, QStringLiteral("Historia wysyłek - dla zlecenia"));
    srcKolce->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field)
            PokazWpis();
    };
    pcGlowny->setCurrentWidget(tsKomunikat);
    xml->setCurrentWidget(rmkWysylka);
}

TdlgAP_KOLCE::~TdlgAP_KOLCE() {
    // The controls let go of the datasets before the modules they belong to go.
    for (KvnDataSource* s : {srcPacjenci, srcZlecenia, srcKolce})
        s->SetDataSet(nullptr);
    delete trSeekKodTeryt.data();
}

void TdlgAP_KOLCE::Install() {
    if (!Installed) {
        const TKontekstAP_KOLCE& kontekst = Kontekst<TKontekstAP_KOLCE>();
        FTyp = kontekst.Tryb;
        if (FTyp == u"P") {
            FdmPacjenci = kontekst.Pacjenci;
        } else {
            FobjDaneWizyty = kontekst.Wizyta;
            if (!FobjDaneWizyty)
                throw EKvnError(QStringLiteral("Brak danych wizyty dla komunikacji z AP-KOLCE"));
            if (FTyp == u"L") {
                FWlasniPacjenci = std::make_unique<TdmPacjenci>();
                FWlasneZlecenia = std::make_unique<TdmZlecenia>();
                FdmPacjenci = FWlasniPacjenci.get();
                FdmZlecenia = FWlasneZlecenia.get();
                FdmZlecenia->ZleceniaOtworz(kontekst.Zlecenie);
            } else {
                FdmPacjenci = FobjDaneWizyty->dmPacjenci();
                if (!FdmZlecenia)
                    FdmZlecenia = FobjDaneWizyty->dmZlecenia();
            }
            if (!MaWiersz(FdmZlecenia->Zlecenia()))
                throw EKvnError(QStringLiteral("Brak zlecenia do komunikacji z AP-KOLCE"));
            const int pacjent = Liczba(*FdmZlecenia->Zlecenia(), "PACJENT");
            if (FdmPacjenci->KluczPacjenta() != pacjent || !MaWiersz(FdmPacjenci->Pacjenci()))
                FdmPacjenci->SetKluczPacjenta(pacjent);
            FZlecenie = Liczba(*FdmZlecenia->Zlecenia(), "KLUCZ");
        }
        if (!FdmPacjenci || !MaWiersz(FdmPacjenci->Pacjenci()))
            throw EKvnError(QStringLiteral("Brak danych pacjenta dla komunikacji z AP-KOLCE"));
        FPacjent = FdmPacjenci->KluczPacjenta();
        srcPacjenci->SetDataSet(FdmPacjenci->Pacjenci());
        srcZlecenia->SetDataSet(FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr);
        srcKolce->SetDataSet(FdmPacjenci->Ap_kolce());
        if (FTyp == u"P") {
            pcGlowny->removeTab(pcGlowny->indexOf(tsKomunikat));
            pcGlowny->removeTab(pcGlowny->indexOf(tsZlecenie));
            pcGlowny->setTabText(pcGlowny->indexOf(tsHistoria),
                                 QStringLiteral("Historia wysyłek - dla pacjenta"));
            pcGlowny->setCurrentWidget(tsHistoria);
        }
        UstalRodzajWysylki();
        // AP-KOLCE authorises the user's own NFZ login; the openers' rights gate the dialog.
        bool dostep = false;
        if (TKvnProgram* program = TKvnProgram::Current()) {
            program->OdczytEwus(0, 0);
            dostep = program->eWUS_jestDOSTEP;
        }
        SetUserState(QStringLiteral("PRAWODOKOLCE"), dostep);
        SetUserState(QStringLiteral("PRAWODODILO"), dostep);
    }
    TdlgDialogs::Install();
    if (FTyp != u"P" && !FPodstawaPrzyjeciaZainstalowana) {
        rmkPodstawa->Install(FobjDaneWizyty, FdmZlecenia->Zlecenia(), nullptr, true,
                             FobjDaneWizyty->RodzajObiektu().trimmed() == u"P", false);
        FPodstawaPrzyjeciaZainstalowana = true;
    }
    if (FdmZlecenia && !Tekst(*FdmZlecenia->Zlecenia(), "W_AP_DILO").isEmpty())
        rbDilo->setChecked(true);
    UstawAdres();
    OtworzHistorie();
}

TdmAP_KOLCE& TdlgAP_KOLCE::Klient() {
    // Made at the first exchange: the history reads without the [EWUS] settings a request needs.
    if (!FdmAP_KOLCE) {
        FdmAP_KOLCE = std::make_unique<TdmAP_KOLCE>();
        FdmAP_KOLCE->dmPacjenci = FdmPacjenci;
        FdmAP_KOLCE->dmZlecenia = FdmZlecenia;
    }
    return *FdmAP_KOLCE;
}

bool TdlgAP_KOLCE::Onkologiczna() const {
    return rbDilo->isChecked();
}

bool TdlgAP_KOLCE::Zamieszkanie() const {
    return !Tekst(*FdmPacjenci->Pacjenci(), "MSZMIEJSCOWOSC").isEmpty();
}

void TdlgAP_KOLCE::UstawAdres() {
    const bool zamieszkanie = Zamieszkanie();
    gbAdres->setTitle(zamieszkanie ? QStringLiteral("Adres zamieszkania")
                                   : QStringLiteral("Adres zameldowania"));
    wAdresZamieszkania->setVisible(zamieszkanie);
    wAdresZameldowania->setVisible(!zamieszkanie);
}

void TdlgAP_KOLCE::UstalRodzajWysylki() {
    FRodzajWysylki = -2;
    if (FTyp != u"P" && MaWiersz(FdmZlecenia->Zlecenia())) {
        const KvnDataSet& z = *FdmZlecenia->Zlecenia();
        const QString stan = Tekst(z, "STAN");
        const QString kolce = Tekst(z, "W_AP_KOLCE");
        const QString dilo = Tekst(z, "W_AP_DILO");
        FWyslane = !kolce.isEmpty() || !dilo.isEmpty();
        FZmianaStanu = FWyslane && ((!kolce.isEmpty() && kolce != stan) || (!dilo.isEmpty() && dilo != stan));
        const int przeniesienie = Liczba(z, "PRZENIESIENIE");
        if (FWyslane && !FZmianaStanu) {
            FRodzajWysylki = 0;
        } else if (stan == u"D" && !FWyslane && przeniesienie > 0) {
            FRodzajWysylki = TdmAP_KOLCE::WyslanePrzeniesienie(przeniesienie) ? 2 : -1;
        } else if (stan == u"D" && !FWyslane) {
            FRodzajWysylki = 1;
        } else if (stan == u"W" && FWyslane && FZmianaStanu) {
            FRodzajWysylki = 3;
        } else if (stan == u"R" && FWyslane && FZmianaStanu) {
            FRodzajWysylki = 4;
        } else {
            FRodzajWysylki = -1;
        }
    }
    const QString podpis = QString::fromUtf8(kPodpisyWysylki[FRodzajWysylki + 2]);
    acnWyslij->setText(podpis);
    acnWyslij->setIconText(podpis);
    wPowtornie->setVisible(FRodzajWysylki == 1);
    wZmianaTerminu->setVisible(FRodzajWysylki == 2);
    chkCykl->setVisible(FRodzajWysylki == 1 && FdmZlecenia &&
                        Liczba(*FdmZlecenia->Zlecenia(), "KONTYNUACJA") > 0);
    acnSynchronizuj->setVisible(FRodzajWysylki == 1);
}

void TdlgAP_KOLCE::OtworzHistorie() {
    const QString typ = Onkologiczna() ? QStringLiteral("O") : QStringLiteral("S");
    TKvnClientDataSet& kolce = *FdmPacjenci->Ap_kolce();
    TdmAP_KOLCE::HistoriaOtworz(kolce, FPacjent, typ,
                                FTyp != u"P" ? std::optional<int>(FZlecenie) : std::nullopt);
    kolce.Last();
    PokazWpis();

    KvnDataSet& p = *FdmPacjenci->Pacjenci();
    if (Tekst(p, "W_AP_KOLCE") != u"T") {
        chkAktualizuj->setVisible(false);
        chkAktualizuj->setChecked(false);
    } else {
        chkAktualizuj->setVisible(true);
        const QDateTime zmiana = Pozniejsza(Data(p, "UTWORZONO"), Data(p, "ZMIENIANO"));
        const QDateTime wyslano = Data(p, "DATA_AP_KOLCE");
        chkAktualizuj->setChecked(zmiana.isValid() && (!wyslano.isValid() || wyslano.addDays(1) < zmiana));
    }
}

void TdlgAP_KOLCE::PokazWpis() {
    KvnDataSet& kolce = *FdmPacjenci->Ap_kolce();
    const bool jest = MaWiersz(kolce);
    const QString dzialanie = jest ? Tekst(kolce, "DZIALANIE") : QString();
    lblZaklad->setText(jest ? Tekst(kolce, "OpisZakladu") : QString());
    rmkWysylka->SetTytul(dzialanie);
    rmkOdpowiedz->SetTytul(dzialanie);
    rmkWysylka->SetXML(jest ? kolce.FieldByName(QStringLiteral("WYSYLKA")).AsString().toUtf8()
                            : QByteArray());
    rmkOdpowiedz->SetXML(jest ? kolce.FieldByName(QStringLiteral("ODPOWIEDZ")).AsString().toUtf8()
                              : QByteArray());
}

void TdlgAP_KOLCE::KvnTestForm() {
    const bool edycjaPacjenta = FdmPacjenci && Edytowany(*FdmPacjenci->Pacjenci());
    const bool edycjaZlecenia = FdmZlecenia && FTyp != u"P" && Edytowany(*FdmZlecenia->Zlecenia());
    SetFormState(QStringLiteral("ZLECENIE"), FTyp != u"P");
    SetFormState(QStringLiteral("EDYCJAPACJENTA"), edycjaPacjenta);
    SetFormState(QStringLiteral("EDYCJAZLECENIA"), edycjaZlecenia);
    SetFormState(QStringLiteral("EDIT"), edycjaPacjenta || edycjaZlecenia);
    SetFormState(QStringLiteral("WYSYLKA"), FWysylka);
    SetFormState(QStringLiteral("DOWYSLANIA"), FRodzajWysylki > 0);
    SetFormState(QStringLiteral("PRAWOKOLCEDILO"), Onkologiczna()
                                                       ? GetUserState(QStringLiteral("PRAWODODILO"))
                                                       : GetUserState(QStringLiteral("PRAWODOKOLCE")));
    btnChoroba->setVisible(FTyp != u"P");
    btnProcedura->setVisible(FTyp != u"P");
    wDilo->setVisible(Onkologiczna());
    tsKomunikat->setEnabled(!FWysylka);
    tsHistoria->setEnabled(!FWysylka);
    if (FPodstawaPrzyjeciaZainstalowana) {
        const KvnDataSet& z = *FdmZlecenia->Zlecenia();
        rmkPodstawa->SetBlokada(false);
        rmkPodstawa->SetSkierowaniaDlaZakladu(FobjDaneWizyty->RodzajObiektu().trimmed() == u"P"
                                                  ? Liczba(z, "WYK_ZAKLAD")
                                                  : Liczba(z, "ZLC_ZAKLAD"));
        rmkPodstawa->ActionListKvnTestForm();
    }
}

void TdlgAP_KOLCE::PrzedWymiana(const QString& APytanie) {
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (Tekst(z, "W_KOLEJCE") != u"K" || Liczba(z, "NR_KOLEJKI") == 0 || Tekst(z, "PRZYPADEK").isEmpty())
        throw EKvnError(QStringLiteral("Brak/błędne dane o kolejce"));
    if (Onkologiczna() && (Tekst(z, "ONKOLOGIA_KARTA").isEmpty() || Tekst(z, "ONKOLOGIA_ETAP").isEmpty() ||
                           Tekst(z, "OPEROWANA_STRONA").isEmpty()))
        throw EKvnError(QStringLiteral("Brak danych DILO"));
    Klient().SetDilo(Onkologiczna());
    if (!Question(APytanie))
        throw EKvnAbort();
}

void TdlgAP_KOLCE::OdrzucZmianyZlecenia() {
    TKvnClientDataSet& z = *FdmZlecenia->Zlecenia();
    if (Edytowany(z))
        FdmZlecenia->ZleceniaAnuluj();
    if (z.ChangeCount() > 0) {
        z.CancelUpdates();
        z.Refresh();
    }
}

void TdlgAP_KOLCE::PoWymianie() {
    TKvnClientDataSet& z = *FdmZlecenia->Zlecenia();
    if (Edytowany(z))
        FdmZlecenia->ZleceniaAnuluj();
    if (z.Active())
        z.Refresh();
}

void TdlgAP_KOLCE::Wymiana(const std::function<void()>& praca, const std::function<QString()>& AKomunikat) {
    {
        KvnWaitCursor kursor;
        FWysylka = true;
        const auto koniec = qScopeGuard([this] {
            FWysylka = false;
            ActionList()->UpdateFormState(true, true);
        });
        ActionList()->UpdateFormState(true, true);
        repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            praca();
        } catch (...) {
            // A check refused the exchange before anything went out.
            PoWymianie();
            throw;
        }
        // The due action follows the order as the exchange left it before the closing refresh
        // of the actions' states reads it.
        if (FdmAP_KOLCE->KOLCE_error.isEmpty())
            UstalRodzajWysylki();
    }
    if (!FdmAP_KOLCE->KOLCE_error.isEmpty()) {
        PoWymianie();
        OtworzHistorie();
        ShowMsgLines({QStringLiteral("Wystąpił błąd"), FdmAP_KOLCE->KOLCE_error});
        return;
    }
    OtworzHistorie();
    ShowMsg(AKomunikat());
}

void TdlgAP_KOLCE::Wyslij() {
    PrzedWymiana(QStringLiteral("Czy wysłać komunikat do systemu kolejek centralnych NFZ"));
    Wymiana(
        [this] {
            const bool aktualizuj = !chkAktualizuj->isHidden();
            Klient().Wyslij_Kolce_kol_pac(FRodzajWysylki, !aktualizuj,
                                          aktualizuj && chkAktualizuj->isChecked(),
                                          !chkCykl->isHidden() && chkCykl->isChecked(), true, 0);
            OdrzucZmianyZlecenia();
        },
        [] { return QStringLiteral("Komunikat wysłany"); });
}

void TdlgAP_KOLCE::Synchronizuj() {
    PrzedWymiana(QStringLiteral("Czy pobrać dane z systemu kolejek centralnych NFZ"));
    Wymiana(
        [this] {
            const bool aktualizuj = !chkAktualizuj->isHidden();
            FResult =
                Klient().TestZleceniaWKolceDilo(!aktualizuj, aktualizuj && chkAktualizuj->isChecked(), true);
            if (FResult)
                OdrzucZmianyZlecenia();
        },
        [this] {
            return FResult ? QStringLiteral("Pobrano dane z AP-KOLCE")
                           : QStringLiteral("Brak danych w AP-KOLCE");
        });
}

void TdlgAP_KOLCE::Zapisz() {
    WTransakcji(this, [this] {
        if (Edytowany(*FdmPacjenci->Pacjenci()))
            FdmPacjenci->PacjenciZapisz();
        if (FTyp != u"P" && Edytowany(*FdmZlecenia->Zlecenia())) {
            const bool blokada = FdmZlecenia->BlokadaTestuKolejkiZZapisem;
            FdmZlecenia->BlokadaTestuKolejkiZZapisem = true;
            const auto przywroc =
                qScopeGuard([this, blokada] { FdmZlecenia->BlokadaTestuKolejkiZZapisem = blokada; });
            FdmZlecenia->ZleceniaZapisz();
        }
    });
    UstalRodzajWysylki();
}

void TdlgAP_KOLCE::Anuluj() {
    if (Edytowany(*FdmPacjenci->Pacjenci()))
        FdmPacjenci->PacjenciAnuluj();
    if (FTyp != u"P" && Edytowany(*FdmZlecenia->Zlecenia()))
        FdmZlecenia->ZleceniaAnuluj();
    UstawAdres();
}

void TdlgAP_KOLCE::WybierzMiasto() {
    QString miasto;
    QString kodMiasta;
    QString kodGminy;
    if (!TskKodyMiast::Wybierz(miasto, kodMiasta, kodGminy))
        return;
    KvnDataSet& p = *FdmPacjenci->Pacjenci();
    const QString prefix = Zamieszkanie() ? QStringLiteral("MSZ") : QStringLiteral("ADR");
    DoEdycji(p);
    p.FieldByName(prefix + QStringLiteral("MIEJSCOWOSC")).SetAsString(miasto);
    p.FieldByName(prefix + QStringLiteral("KOD_MIASTA")).SetAsString(kodMiasta);
    p.FieldByName(prefix + QStringLiteral("KODTERYT")).SetAsString(kodGminy);
}

void TdlgAP_KOLCE::WybierzTeryt() {
    const QString kod = TtrSeekKodTeryt::Wybierz(trSeekKodTeryt);
    if (kod.isEmpty())
        return;
    KvnDataSet& p = *FdmPacjenci->Pacjenci();
    const QString prefix = Zamieszkanie() ? QStringLiteral("MSZ") : QStringLiteral("ADR");
    DoEdycji(p);
    p.FieldByName(prefix + QStringLiteral("KODTERYT")).SetAsString(kod);
}

void TdlgAP_KOLCE::WybierzChorobe() {
    const QString kod = TtrSeekICD10::Wybierz(this);
    if (kod.trimmed().isEmpty())
        return;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("CHOROBA")).SetAsString(kod.trimmed());
}

void TdlgAP_KOLCE::WybierzProcedure() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int procedura =
        TskProcedury::Wybierz(this, {Liczba(z, "WYK_ZAKLAD"), Tekst(z, "wyk_NazwaZakladu")});
    if (procedura <= 0)
        return;
    DoEdycji(z);
    z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
}
