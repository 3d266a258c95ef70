#include "orders/record/fProceduryOddzialu.h"

#include "orders/record/fProceduraOddzialu.h"
#include "orders/record/tmpHistoria.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControl.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kWizyta = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n");
const QString kZmiany =
    QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
const QString kProcedura = QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\nSAPROCEDURYPACJENTA\n"
                                          "!EDYCJAZEWNETRZNA\n!EDIT\n");

} // namespace

TfrmProceduryOddzialu::TfrmProceduryOddzialu(QWidget* parent)
    : TfrmProceduryTemplate(
          parent, QStringLiteral("Wykonane procedury"),
          QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n")) {
    Buduj();
}

TfrmProceduryOddzialu::~TfrmProceduryOddzialu() = default;

void TfrmProceduryOddzialu::Buduj() {
    auto* top = new QHBoxLayout(TopPanel);
    WyborWarunkow(top, {"Bieżące", "Wszystko", "Za okres"});
    OkresWarunkow(top, QString(), QString());
    cbTylkoOddzial = TylkoBiezace(top, QStringLiteral("Tylko z bieżącego oddziału"));
    top->addWidget(new QLabel(QStringLiteral("Rodzaj procedury"), TopPanel));
    cbRodzaj = new QComboBox(TopPanel);
    cbRodzaj->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Badanie lekarskie"),
                        QStringLiteral("Badanie laboratoryjne"), QStringLiteral("Badanie diagnostyczne"),
                        QStringLiteral("Zabieg"), QStringLiteral("Operacja"), QStringLiteral("Pielęgniarka"),
                        QStringLiteral("Psycholog")});
    top->addWidget(cbRodzaj);
    PoleICD9(top, QStringLiteral("eICD9"));
    top->addStretch(1);
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, [this] { ZmianaWarunkow(); });

    QFormLayout* f = BudujListe();
    QWidget* panel = f->parentWidget();
    PoleTekstu(f, QStringLiteral("Typ"), "OpisTypu", false);
    PoleTekstu(f, QStringLiteral("Gdzie"), "NazwaZakladu", false);
    WierszOsoby(f, QStringLiteral("Kto"));
    PoleTekstu(f, QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    for (const auto& [caption, pole] :
         {std::pair{"NFZ", "DOKASY"}, std::pair{"Statystyka", "DOSTATYSTYKI"}}) {
        auto* c = new TKvnDBComboBox(panel);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        c->SetDataSource(srcHistoria);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetDictionary(QStringLiteral("TakNie"));
        m_statystyka << c;
        f->addRow(QString::fromLatin1(caption), c);
    }
    PoleTekstu(f, QStringLiteral("Ilość"), "ILOSC", true);
    auto* kiedy = new QHBoxLayout();
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* d = new TKvnDBDateTimePicker(panel);
        d->SetKind(rodzaj);
        d->SetDataSource(srcHistoria);
        d->SetDataField(QStringLiteral("DATA"));
        Edytowalne(d);
        kiedy->addWidget(d);
    }
    f->addRow(QStringLiteral("Data"), kiedy);
    auto* glowna = new TKvnDBCheckBox(QStringLiteral("Procedura główna"), panel);
    glowna->setObjectName(QStringLiteral("cbGLOWNA"));
    glowna->ValueChecked = QStringLiteral("G");
    glowna->ValueUnchecked = QStringLiteral(" ");
    glowna->SetDataSource(srcHistoria);
    glowna->SetDataField(QStringLiteral("GLOWNA"));
    Edytowalne(glowna);
    f->addRow(QString(), glowna);
    WierszPACS(f, false);
    PoleUwag(f);

    BudujAkcje({.Nowa = QStringLiteral("!EDIT\nJESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\n!ANULOWANAWIZYTA\n"
                                       "!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n[USER]\nEDIT\n"),
                .Opis = kProcedura,
                .Zalaczniki = kProcedura + QStringLiteral("ZALACZNIKI\n"),
                .Dicom = kProcedura + QStringLiteral("DICOM\n"),
                .PotwierdzAnulowanie = true,
                .DicomZPobytem = false,
                .PrzerwaDICOM = QStringLiteral("\n")});
    actZmianaProc = Akcja(QStringLiteral("Zmiana kodu procedury (ICD-9)"),
                          kForm + kProcedura + QStringLiteral("CANEDIT\n[USER]\nNEW\n"), "actZmianaProc");
    actZmianaProc->OnExecute = [this](QObject*) {
        const int procedura = WybierzProcedure();
        if (procedura <= 0)
            return;
        KvnDataSet& h = *FdmHistoria->Historia();
        if (!Edytowany(h))
            h.Edit();
        h.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
    };
    actDoStatystyki = new TKvnCustomAction(ActionList());
    actDoStatystyki->SetActionStates(kWizyta + QStringLiteral("ISDATA\nDOSTATYSTYKI\n!ANULOWANAPROCEDURA\n") +
                                     kZmiany + QStringLiteral("[USER]\nEDIT\n"));

    QMenu* menu =
        DodajDoMenu(QStringLiteral("Procedury"), {actNowaProcedura, actZapisz, actAnuluj, actUsun,
                                                  actOpisProcedury, actZalaczniki, actDICOM, actPACS});
    menu->addAction(actZmianaProc);
    frmPopupMenu->addAction(actZmianaProc);
}

// --- Installation --------------------------------------------------------------------------------

void TfrmProceduryOddzialu::Install() {
    if (!Installed())
        Powiaz(Kontekst<TKontekstSzpitala>().Szpital, {{"GLOWNA", " "},
                                                       {"OpisDolaczeniaDoInnegoPobytu", " "},
                                                       {"DATA", "Data"},
                                                       {"MKPM", "ICD 9"},
                                                       {"DOSTATYSTYKI", "Stat"},
                                                       {"DOKASY", "NFZ"},
                                                       {"ILOSC", "Ilość"},
                                                       {"OpisProcedury", "Nazwa"},
                                                       {"NazwaZakladu", "Gdzie"},
                                                       {"OsobyNazwImie", "Kto"}});
    TkvnEditForm::Install();
    OtworzListe();
    KvnTestForm();
}

void TfrmProceduryOddzialu::UstawieniaDICOM() {
    FOpisDICOM.clear();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const bool dostepny = db.Dokumenty();
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        const QString plik =
            program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("DICOM"));
        if (QFile f(plik); !plik.isEmpty() && f.open(QIODevice::ReadOnly))
            FOpisDICOM = QString::fromUtf8(f.readAll());
    }
    if (FOpisDICOM.isEmpty() && FobjSzpitala)
        FOpisDICOM = TdmZaklady::UstawieniaZakladu(FobjSzpitala->Zaklad())
                         .SectionText(QStringLiteral("DefinicjeDICOM"));
    actDICOM->setVisible(dostepny && !FOpisDICOM.trimmed().isEmpty());
    actZalaczniki->setVisible(dostepny);
}

void TfrmProceduryOddzialu::UstawieniaPACS() {
    twPACS = TfrmHistoriaTemplate::DefinicjePACS(FobjSzpitala);
    TfrmHistoriaTemplate::WypelnijTypyPACS(*TypPacs, twPACS);
    actPACS->setVisible(twPACS.Count() > 0);
    KvnTestForm();
}

// --- The list --------------------------------------------------------------------------------------

int TfrmProceduryOddzialu::RodzajProcedur() const {
    return cbRodzaj->currentIndex();
}

void TfrmProceduryOddzialu::UstawRodzaj(int ARodzaj) {
    cbRodzaj->setCurrentIndex(ARodzaj);
}

void TfrmProceduryOddzialu::UtworzProcedure(int AProcedura) {
    FobjSzpitala->UtworzProcedureOddzialu(AProcedura, 1);
    FobjSzpitala->ZapiszProcedureOddzialu();
}

void TfrmProceduryOddzialu::ZapiszProcedure() {
    FobjSzpitala->ZapiszProcedureOddzialu();
}

void TfrmProceduryOddzialu::OpisProcedury() {
    if (FobjSzpitala->EdycjaOddzialu())
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    QPointer<TfrmProceduraOddzialu> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstSzpitala{FobjSzpitala},
                    .Modal = true,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzListe();
    KvnTestForm();
}

// --- States ------------------------------------------------------------------------------------------

bool TfrmProceduryOddzialu::StanyWpisu(const TStanWpisu& AWpis) {
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* h = AWpis.Historia;
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    stan("ODDZIALEDIT", FobjSzpitala->EdycjaOddzialu());
    const bool anulowana = (AWpis.Wizyta && Tekst(*AWpis.Pobyty, "ANULOWANO") == u"T") ||
                           (MaWiersz(ruch) && Tekst(*ruch, "ANULOWANO") == u"T");
    stan("ANULOWANAWIZYTA", anulowana);
    const bool biezaca = AWpis.Wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
                         Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() &&
                         Liczba(*h, "WIZYTA") == FobjSzpitala->Wizyta();
    stan("BIEZACA", biezaca);
    // Statistics take the entries of this stay that have a code.
    const bool statystyka =
        AWpis.Wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() && !Tekst(*h, "MKPM").isEmpty();
    stan("DOSTATYSTYKI", statystyka);
    const bool archiwum = !FobjSzpitala->FCanEditOddzial;
    stan("ARCHIWUM", archiwum);
    const bool canEdit = AWpis.IsData && biezaca && !anulowana && !AWpis.AnulowanaProcedura &&
                         !FEdycjaZewnetrzna && !FBlokadaZewnetrzna && !archiwum &&
                         GetUserState(QStringLiteral("EDIT"));
    stan("CANEDIT", canEdit);
    stan("DICOM", GetUserState(QStringLiteral("EDIT")) && biezaca && !archiwum);
    for (QWidget* w : m_statystyka)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!(canEdit && statystyka));
    btnOsoba->setVisible(canEdit);
    return canEdit;
}
