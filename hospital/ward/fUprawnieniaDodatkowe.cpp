#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "hospital/ward/PolaOddzialu.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgGetPeriod.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kPytanie = QStringLiteral("Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?");

} // namespace

TfrmUprawnieniaDodatkowe::TfrmUprawnieniaDodatkowe(QWidget* parent)
    : TkvnEditForm(parent), m_dm(std::make_unique<TdmSwiadczeniaPacjenta>()) {
    setWindowTitle(QStringLiteral("Wykaz uprawnień pacjenta"));
    BlokadaDokowania = true;
    BudujOkno();
    BudujAkcje();
}

TfrmUprawnieniaDodatkowe::~TfrmUprawnieniaDodatkowe() {
    m_src->SetDataSet(nullptr);
}

void TfrmUprawnieniaDodatkowe::BudujOkno() {
    auto* naglowek = new QVBoxLayout(TopPanel);
    m_pacjent = new QLabel(TopPanel);
    m_pacjent->setObjectName(QStringLiteral("lblPacjent"));
    naglowek->addWidget(m_pacjent);
    auto* obszar = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);
    m_src = new KvnDataSource(this);
    m_src->SetDataSet(m_dm->Uprawnienia());
    m_siatka = new TKvnDBGrid(obszar);
    m_siatka->setObjectName(QStringLiteral("grdUprawnienia"));
    m_siatka->SetDataSource(m_src);
    m_siatka->AddColumn(QStringLiteral("DOK_UBEZP_POCZATEK"), QStringLiteral("Początek"));
    m_siatka->AddColumn(QStringLiteral("DOK_UBEZP_KONIEC_Opis"), QStringLiteral("Koniec"));
    m_siatka->AddColumn(QStringLiteral("OpisPlatnika"), QStringLiteral("Płatnik"));
    m_siatka->AddColumn(QStringLiteral("OpisUprawnien"), QStringLiteral("Uprawnienia"));
    m_siatka->AddColumn(QStringLiteral("OpisDokumentu"), QStringLiteral("Dokument"));
    m_siatka->SetReadOnly(true);
    uklad->addWidget(m_siatka, 1);
    m_podstawa = new TrmkPodstawaPrzyjecia(obszar);
    uklad->addWidget(m_podstawa);
    m_panelNFZ = new QWidget(obszar);
    m_panelNFZ->setObjectName(QStringLiteral("pnlNFZ"));
    auto* nfz = new QVBoxLayout(m_panelNFZ);
    nfz->setContentsMargins(0, 0, 0, 0);
    nfz->addWidget(new QLabel(QStringLiteral(" Błędy/uwagi pobytu dla NFZ"), m_panelNFZ));
    m_bledy = new QPlainTextEdit(m_panelNFZ);
    m_bledy->setObjectName(QStringLiteral("mBledyNFZ"));
    m_bledy->setReadOnly(true);
    m_bledy->setMaximumHeight(70);
    nfz->addWidget(m_bledy);
    m_status = new QLabel(m_panelNFZ);
    m_status->setObjectName(QStringLiteral("lblStatusNFZ"));
    nfz->addWidget(m_status);
    m_problem = new QPlainTextEdit(m_panelNFZ);
    m_problem->setObjectName(QStringLiteral("mProblemNFZ"));
    m_problem->setReadOnly(true);
    m_problem->setMaximumHeight(50);
    nfz->addWidget(m_problem);
    uklad->addWidget(m_panelNFZ);
    m_src->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmUprawnieniaDodatkowe::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this] {
                    m_dm->SwiadczeniaTestNFZiPodpisuBeforeInsert();
                    m_dm->UprawnieniaUtworz(*FobjDaneWizyty);
                    KvnDataSet& u = *m_dm->Uprawnienia();
                    u.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")).SetAsDateTime(FPoczatek.startOfDay());
                    u.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")).SetAsDateTime(FKoniec.startOfDay());
                },
            .Save = [this] { m_dm->UprawnieniaZapisz(); },
            .AfterSave = [this] { PoZmianie(); },
            .Cancel = [this] { m_dm->UprawnieniaAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { m_dm->UprawnieniaUsun(); },
            .AfterDelete = [this] { PoZmianie(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć uprawnienie z wykazu ?",
            .Commands = {{{"&Nowe", "[FORM]\n!EDIT\n[USER]\nEDIT\n"},
                          {.Built = false},
                          {.States = "[FORM]\nEDIT\n"},
                          {},
                          {.States = "[FORM]\n!EDIT\nJESTUPRAWNIENIE\n[USER]\nEDIT\n"},
                          {.Built = false}}},
            .Placed = false});
    actNowe = m_komendy->New;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actEWUS = new TKvnDBAction(list, QStringLiteral("e-WUŚ"));
    actEWUS->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n[USER]\nEDIT\n"));
    actEWUS->BeforeTransaction = [this](QObject*) {
        const bool pusty = !MaWiersz(m_dm->Uprawnienia());
        if (!Question(pusty ? kPytanie
                            : QStringLiteral(
                                  "UWAGA\n\r\n\rWykaz uprawnień nie jest pusty i zostanie usunięty\n\r") +
                                  kPytanie))
            throw EKvnAbort();
        m_dm->SwiadczeniaTestNFZiPodpisuBeforeInsert();
        QDate od = FPoczatek;
        QDate doDnia = FKoniec;
        if (!WybierzOkres(od, doDnia))
            throw EKvnAbort();
        FPoczatek = od;
        FKoniec = doDnia;
    };
    actEWUS->InsideTransaction = [this](QObject*) { Generuj(); };
    actEWUS->AfterCommit = [this](QObject*) {
        PoZmianie();
        if (!FBledy.isEmpty())
            ShowMsg(FBledy);
    };
    actEWUS->AfterRollback = [this](QObject*) {
        TKvnClientDataSet& u = *m_dm->Uprawnienia();
        if (u.ChangeCount() > 0)
            u.CancelUpdates();
        m_dm->UprawnieniaOtworz(*FobjDaneWizyty);
    };

    PrzyciskiIPozycjeAkcji(TopCategoryPanelGroup, MainMenu->addMenu(QStringLiteral("Uprawnienia")),
                           {{actNowe, "&Nowe uprawnienie"},
                            {actZapisz, "&Zapisz zmiany"},
                            {actAnuluj, "&Anuluj zmiany"},
                            {actUsun, "Usuń uprawnienie"},
                            {actEWUS, "Generowanie uprawnień z danych e-WUŚ / oświadczeń"}});
}

TKontekstUprawnien TKontekstUprawnien::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(AParam);
    return {dynamic_cast<TobjDaneWizyty*>(AParam), przychodnia ? przychodnia->dmRuchPrzychodni() : nullptr,
            AArgs.ArgsAsBoolean(0), AArgs.ArgsAsInteger(1), AArgs.ArgsAsInteger(2)};
}

void TfrmUprawnieniaDodatkowe::Install() {
    const TKontekstUprawnien& kontekst = Kontekst<TKontekstUprawnien>();
    if (!Installed()) {
        FobjDaneWizyty = WymaganyObiekt(kontekst.Wizyta, "Brak obiektu danych wizyty");
        m_dm->Pacjenci = FobjDaneWizyty->dmPacjenci()->Pacjenci();
        m_dm->objDaneWizyty = FobjDaneWizyty;
        SetUserState(QStringLiteral("EDIT"), kontekst.Edycja);
        m_podstawa->Install(FobjDaneWizyty, nullptr, m_dm->Uprawnienia(),
                            GetUserState(QStringLiteral("EDIT")), false, true);
        m_dm->UprawnieniaOtworz(*FobjDaneWizyty);
    }
    TkvnEditForm::Install();
    FPoczatek = KvnDays::ToDate(kontekst.PierwszyDzien);
    FKoniec = KvnDays::ToDate(kontekst.OstatniDzien);
    const KvnDataSet* pacjenci = FobjDaneWizyty->dmPacjenci()->Pacjenci();
    if (MaWiersz(pacjenci)) {
        const KvnField* opis = pacjenci->FindField(QStringLiteral("NazwImieAdres"));
        m_pacjent->setText((opis ? opis->AsString() : QString()) + QStringLiteral("   PESEL : ") +
                           pacjenci->FieldByName(QStringLiteral("PESEL")).AsString());
    }
    PokazNFZ();
    KvnTestForm();
}

void TfrmUprawnieniaDodatkowe::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const KvnDataSet* u = m_dm->Uprawnienia();
    SetFormState(QStringLiteral("EDIT"), u && Edytowany(*u));
    SetFormState(QStringLiteral("JESTUPRAWNIENIE"), MaWiersz(u));
    if (Installed())
        m_podstawa->ActionListKvnTestForm();
}

void TfrmUprawnieniaDodatkowe::PoZmianie() {
    FobjDaneWizyty->PobierzBledyNFZ();
    FobjDaneWizyty->Powiadom();
    PokazNFZ();
}

void TfrmUprawnieniaDodatkowe::PokazNFZ() {
    auto* szpital = dynamic_cast<TobjSzpitala*>(FobjDaneWizyty);
    const bool pobyt = szpital && FobjDaneWizyty->RodzajObiektu() == u"S";
    m_panelNFZ->setVisible(pobyt);
    if (!pobyt)
        return;
    FobjDaneWizyty->PobierzBledyNFZ();
    m_bledy->setPlainText(FobjDaneWizyty->OpisBledowDlaNFZ_pacjent + QStringLiteral("\n") +
                          FobjDaneWizyty->OpisBledowDlaNFZ_wizyta);
    const KvnDataSet* dane = szpital->dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    const bool jest = MaWiersz(dane);
    const KvnField* status = jest ? dane->FindField(QStringLiteral("OpisStatusuNFZ")) : nullptr;
    const KvnField* problem = jest ? dane->FindField(QStringLiteral("Problem_NFZ")) : nullptr;
    m_status->setText(status ? status->AsString() : QString());
    m_problem->setPlainText(problem ? problem->AsString() : QString());
}

void TfrmUprawnieniaDodatkowe::Generuj() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_src->SetEnabled(false);
    m_dm->ObslugaBledowDlaNFZ = true;
    auto koniec = qScopeGuard([this] {
        m_dm->ObslugaBledowDlaNFZ = false;
        m_src->SetEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    // 1. The list goes.
    TKvnClientDataSet& u = *m_dm->Uprawnienia();
    u.First();
    while (!u.IsEmpty())
        u.Delete();
    if (u.ChangeCount() > 0)
        u.ApplyUpdates(0);
    // 2.
    FBledy.clear();
    KvnDataSet* daneWizyty = nullptr;
    if (FobjDaneWizyty->RodzajObiektu() == u"P")
        if (auto* ruch = Kontekst<TKontekstUprawnien>().RuchPrzychodni)
            daneWizyty = ruch->RuchPrzychodni();
    const bool szpital = FobjDaneWizyty->RodzajObiektu() == u"S";
    const QDateTime od = FPoczatek.startOfDay();
    const QDateTime doDnia = FKoniec.startOfDay();
    // 3. Its errors do not stop the transaction: what was built stays.
    try {
        if (!FobjDaneWizyty->UtworzUprawnieniaPobytu(FobjDaneWizyty->Pobyt(),
                                                     szpital ? 0 : FobjDaneWizyty->Wizyta(), od, doDnia,
                                                     *m_dm, daneWizyty, true))
            throw EKvnError(QStringLiteral("Brak danych e-WUŚ / oświadczeń"));
    } catch (const EKvnError& e) {
        FBledy = e.Message();
    }
    // 4.
    if (szpital) {
        QString blad;
        try {
            if (!FobjDaneWizyty->UtworzUprawnieniaZeSwiadczen(FobjDaneWizyty->Pacjent(),
                                                              FobjDaneWizyty->Pobyt(), 0, od, *m_dm))
                blad = QStringLiteral("Brak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala");
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        if (!blad.isEmpty())
            FBledy = FBledy.isEmpty() ? blad : FBledy + QStringLiteral("\n\r") + blad;
    }
}
