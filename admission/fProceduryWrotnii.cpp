#include "admission/fProceduryWrotnii.h"

#include "admission/fProceduraWrotnii.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/record/tmpHistoria.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/grid/KvnDBGrid.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kProcedura = QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!GABINETEDIT\nSAPROCEDURYPACJENTA\n"
                                          "!EDYCJAZEWNETRZNA\n!EDIT\n");

} // namespace

TfrmProceduryWrotnii::TfrmProceduryWrotnii(QWidget* parent)
    : TfrmProceduryTemplate(
          parent, QStringLiteral("Badania, procedury, zabiegi"),
          QStringLiteral("[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n")) {
    Buduj();
}

TfrmProceduryWrotnii::~TfrmProceduryWrotnii() = default;

void TfrmProceduryWrotnii::Buduj() {
    auto* gora = new QVBoxLayout(TopPanel);
    auto* warunki = new QHBoxLayout();
    gora->addLayout(warunki);
    WyborWarunkow(warunki, {"Bieżące", "Wszystko", "Za okres", "Do NFZ dla wizyty"});
    OkresWarunkow(warunki, QStringLiteral("Od"), QStringLiteral("Do"));
    cbTylkoIzba = TylkoBiezace(warunki, QStringLiteral("Tylko z bieżącej izby przyjęć"));
    cbTylkoIzba->setObjectName(QStringLiteral("cbTylkoIzba"));
    warunki->addStretch(1);
    auto* rodzaje = new QHBoxLayout();
    gora->addLayout(rodzaje);
    rodzaje->addWidget(new QLabel(QStringLiteral("Rodzaj procedury"), TopPanel));
    rgRodzaj = new QButtonGroup(TopPanel);
    int n = 0;
    for (const char* opis : {"Wszystkie", "Badanie lekarskie", "Badanie laboratoryjne",
                             "Badanie diagnostyczne", "Zabieg", "Operacja"}) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), TopPanel);
        rgRodzaj->addButton(r, n++);
        rodzaje->addWidget(r);
    }
    rgRodzaj->button(0)->setChecked(true);
    connect(rgRodzaj, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
    rodzaje->addStretch(1);
    PoleICD9(rodzaje, QStringLiteral("ICD9"));

    QFormLayout* f = BudujListe();
    PoleTekstu(f, QString(), "OpisTypu", false);
    PoleTekstu(f, QStringLiteral("Gdzie wykonano"), "NazwaZakladu", false);
    WierszOsoby(f, QStringLiteral("Kto wykonał"));
    PoleTekstu(f, QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    auto* nfz = new TKvnDBComboBox(f->parentWidget());
    nfz->setObjectName(QStringLiteral("cbDOKASY"));
    nfz->SetDataSource(srcHistoria);
    nfz->SetDataField(QStringLiteral("DOKASY"));
    nfz->SetDictionary(QStringLiteral("TakNie"));
    Edytowalne(nfz);
    f->addRow(QStringLiteral("Do NFZ"), nfz);
    PoleTekstu(f, QStringLiteral("Ilość"), "ILOSC", true);
    PoleTekstu(f, QString(), "Zalaczniki", false);
    lblPacs = WierszPACS(f, true);
    PoleTekstu(f, QString(), "OpisAnulowania", false);
    PoleUwag(f);

    BudujAkcje({.Nowa = QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!GABINETEDIT\n!ANULOWANAWIZYTA\n"
                                       "!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n[USER]\nEDIT\n"),
                .Opis = kProcedura,
                .Zalaczniki = kProcedura + QStringLiteral("ZALACZNIKI\n"),
                .Dicom = kProcedura + QStringLiteral("DICOM\n"),
                .PotwierdzAnulowanie = false,
                .DicomZPobytem = true,
                .PrzerwaDICOM = QStringLiteral("\n\r")});
    // The admission room shows pictures of the Agfa viewer only, through the one login path of
    // the template: the workstation's own viewer account.
    actPACS->OnExecute = [this](QObject*) {
        const KvnDataSet& h = *FdmHistoria->Historia();
        if (Tekst(h, "TYPPACS").compare(QStringLiteral("AGFA"), Qt::CaseInsensitive) == 0)
            TfrmHistoriaTemplate::PokazZdjecie(h, twPACS);
    };
    DodajDoMenu(QStringLiteral("Procedura"), {actOpisProcedury, actNowaProcedura, actZapisz, actAnuluj,
                                              actUsun, actZalaczniki, actDICOM, actPACS});
}

// --- Installation --------------------------------------------------------------------------------

void TfrmProceduryWrotnii::Install() {
    const bool pierwsza = !Installed();
    if (pierwsza)
        Powiaz(Kontekst<TKontekstRekorduPobytu>().Szpital, {{"OpisDolaczeniaDoInnegoPobytu", " "},
                                                            {"DATA", "Data"},
                                                            {"MKPM", "ICD 9"},
                                                            {"DOKASY", "NFZ"},
                                                            {"ILOSC", "Ilość"},
                                                            {"OpisProcedury", "Nazwa"},
                                                            {"NazwaZakladu", "Gdzie"},
                                                            {"OsobyNazwImie", "Kto"}});
    TkvnEditForm::Install();
    const bool podstawowe = Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane;
    actOpisProcedury->setVisible(!podstawowe);
    actZalaczniki->setVisible(!podstawowe && TdmDataBase::GlobalRequired().Dokumenty());
    if (pierwsza) {
        UstawieniaDICOM();
        UstawieniaPACS();
    }
    OtworzListe();
    KvnTestForm();
}

void TfrmProceduryWrotnii::UstawieniaDICOM() {
    FOpisDICOM = TfrmHistoriaTemplate::OpisDICOM(FobjSzpitala);
    actDICOM->setVisible(TfrmHistoriaTemplate::DicomWlaczony(FOpisDICOM));
}

void TfrmProceduryWrotnii::UstawieniaPACS() {
    twPACS = TfrmHistoriaTemplate::DefinicjePACS(FobjSzpitala);
    TfrmHistoriaTemplate::WypelnijTypyPACS(*TypPacs, twPACS);
    actPACS->setVisible(twPACS.Count() > 0 && !Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane);
    if (Installed())
        KvnTestForm();
}

// --- The list --------------------------------------------------------------------------------------

int TfrmProceduryWrotnii::RodzajProcedur() const {
    return rgRodzaj->checkedId();
}

void TfrmProceduryWrotnii::UstawRodzaj(int ARodzaj) {
    rgRodzaj->button(ARodzaj)->setChecked(true);
}

void TfrmProceduryWrotnii::OpisyWarunkow(TobjSzpitala& AObiekt) {
    AObiekt.FieldByName(QStringLiteral("OpisWarunkowProcedurGabinetu"))
        ->SetAsString(rgWarunki->checkedButton()->text());
    AObiekt.FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
        ->SetAsString(rgRodzaj->checkedButton()->text());
}

void TfrmProceduryWrotnii::UtworzProcedure(int AProcedura) {
    FobjSzpitala->UtworzProcedureWrotnii(AProcedura, 1);
    FdmHistoria->HistoriaZapisz();
}

void TfrmProceduryWrotnii::ZapiszProcedure() {
    FobjSzpitala->ZapiszProcedureWrotnii();
}

void TfrmProceduryWrotnii::SprawdzUsuniecie() {
    const KvnDataSet& h = *FdmHistoria->Historia();
    if (const KvnField* opis = h.FindField(QStringLiteral("OpisDolaczeniaDoInnegoPobytu"));
        opis && !opis->AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Procedura rozliczona dla innej wizyty"));
}

void TfrmProceduryWrotnii::OpisProcedury() {
    if (FobjSzpitala->EdycjaWrotnii())
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    QPointer<TfrmProceduraWrotnii> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno,
             {.Kontekst = TKontekstProceduryWrotnii{FobjSzpitala, !GetFormState(QStringLiteral("CANEDIT"))},
              .Modal = true,
              .MasterForm = this,
              .ZakladOrg = FobjSzpitala->Zaklad(),
              .NazwaZakladuOrg = TdmZaklady::NazwaZakladu(FobjSzpitala->Zaklad())});
    OtworzListe();
    KvnTestForm();
}

// --- States ------------------------------------------------------------------------------------------

bool TfrmProceduryWrotnii::StanyWpisu(const TStanWpisu& AWpis) {
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* h = AWpis.Historia;
    stan("GABINETEDIT", FobjSzpitala->EdycjaWrotnii());
    const bool anulowana = AWpis.Wizyta && Tekst(*AWpis.Pobyty, "ANULOWANO") == u"T";
    stan("ANULOWANAWIZYTA", anulowana);
    // Only what this admission room recorded in this visit may change.
    const bool biezaca = AWpis.Wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
                         Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() && Liczba(*h, "WIZYTA") == 1;
    stan("BIEZACA", biezaca);
    stan("PROCEDURYDONFZ", rgWarunki->checkedId() == 3);
    stan("ZAZNACZONOPROCEDURY", DataList->selectionModel() && DataList->selectionModel()->hasSelection());
    const bool mozna = FobjSzpitala->FCanEditWrotnia;
    stan("ARCHIWUM", !mozna);
    const bool edit = GetUserState(QStringLiteral("EDIT"));
    const bool zewnetrzne = FEdycjaZewnetrzna || FBlokadaZewnetrzna;
    const bool zmiany =
        AWpis.IsData && biezaca && !anulowana && !AWpis.AnulowanaProcedura && !zewnetrzne && edit;
    const bool canEdit = mozna && zmiany;
    stan("CANEDIT", canEdit);
    stan("ZALACZNIKI", (mozna && edit && biezaca) || (AWpis.Wiersz && Liczba(*h, "GRAFIKA") > 0));
    stan("DICOM", mozna && edit && biezaca);
    btnOsoba->setVisible(zmiany);
    cbTylkoIzba->setVisible(rgWarunki->checkedId() != 3);
    return canEdit;
}
