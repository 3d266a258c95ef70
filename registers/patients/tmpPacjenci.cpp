#include "registers/patients/tmpPacjenci.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

bool WEdycji(const TKvnClientDataSet* d) {
    return d && d->Active() && Edytowany(*d);
}

} // namespace

const QStringList TfrmPacjenciTemplate::kPolaZamieszkania = {
    QStringLiteral("MSZKODTERYT"), QStringLiteral("MSZKODPOCZTOWY"), QStringLiteral("MSZMIEJSCOWOSC"),
    QStringLiteral("MSZULICA"),    QStringLiteral("MSZDOM"),         QStringLiteral("MSZLOKAL")};
const QStringList TfrmPacjenciTemplate::kPolaZameldowania = {
    QStringLiteral("ADRKODTERYT"), QStringLiteral("ADRKODPOCZTOWY"), QStringLiteral("ADRMIEJSCOWOSC"),
    QStringLiteral("ADRULICA"),    QStringLiteral("ADRDOM"),         QStringLiteral("ADRLOKAL")};

TfrmPacjenciTemplate::TfrmPacjenciTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Kartoteka pacjentów"));
    srcPacjenci = new KvnDataSource(this);
    srcPacjenciMemo = new KvnDataSource(this);
    srcTelefonyPacjenta = new KvnDataSource(this);
    srcUprawnieniaDodatkowe = new KvnDataSource(this);
    BudujAkcje();
    BudujStrone();
    m_akcje->SetEntryField(PageControl, tsDaneOsobowe, Edycja(QStringLiteral("NAZWISKO")));
    PageControl->setCurrentWidget(tsDaneOsobowe);
}

TfrmPacjenciTemplate::~TfrmPacjenciTemplate() {
    for (KvnDataSource* src : {srcPacjenci, srcPacjenciMemo, srcTelefonyPacjenta, srcUprawnieniaDodatkowe})
        src->SetDataSet(nullptr);
    if (m_wlasnyModul)
        delete FdmPacjenci;
}

TdmPacjenci* TfrmPacjenciTemplate::dmPacjenci() const {
    return FdmPacjenci;
}

TKvnDBEdit* TfrmPacjenciTemplate::DodajEdycje(QWidget* parent, QFormLayout* layout, const QString& caption,
                                              const QString& column, KvnDataSource* source,
                                              TKvnAction* blokada) {
    auto* edit = new TKvnDBEdit(parent);
    edit->setObjectName(QStringLiteral("e") + column);
    edit->SetDataSource(source);
    edit->SetDataField(column);
    if (layout)
        layout->addRow(caption, edit);
    if (blokada)
        blokada->RegisterControl(edit);
    m_edycje.insert(column.toUpper(), edit);
    return edit;
}

TKvnDBComboBox* TfrmPacjenciTemplate::DodajListe(QWidget* parent, QFormLayout* layout, const QString& caption,
                                                 const QString& column, const QString& dictionary,
                                                 KvnDataSource* source, TKvnAction* blokada,
                                                 const QStringList& lines) {
    auto* lista = new TKvnDBComboBox(parent);
    lista->setObjectName(QStringLiteral("cb") + column);
    lista->SetDataSource(source);
    lista->SetDataField(column);
    if (dictionary.isEmpty())
        lista->SetLocalDictionary(lines);
    else
        lista->SetDictionary(dictionary);
    if (layout)
        layout->addRow(caption, lista);
    if (blokada)
        blokada->RegisterControl(lista);
    m_listy.insert(column.toUpper(), lista);
    return lista;
}

void TfrmPacjenciTemplate::BudujStrone() {
    auto* topLayout = new QHBoxLayout(TopPanel);
    topLayout->setContentsMargins(4, 2, 4, 2);
    lblNaglowek = new QLabel(TopPanel);
    lblNaglowek->setObjectName(QStringLiteral("lblNaglowek"));
    topLayout->addWidget(lblNaglowek, 1);

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsDaneOsobowe = new QWidget(PageControl);
    PageControl->addTab(tsDaneOsobowe, QStringLiteral("Dane osobowe"));
    auto* f = new QFormLayout(tsDaneOsobowe);
    m_ukladDanych = f;
    f->setObjectName(QStringLiteral("UkladDanychOsobowych"));
    QWidget* p = tsDaneOsobowe;
    DodajEdycje(p, f, QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"), srcPacjenci, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Pierwsze imię"), QStringLiteral("IMIE"), srcPacjenci, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Drugie imię"), QStringLiteral("DRUGIEIMIE"), srcPacjenci, actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Numer"), QStringLiteral("NUMER"), srcPacjenci, actCanEdit);
    auto* wierszPesel = new QWidget(p);
    auto* pesel = new QHBoxLayout(wierszPesel);
    pesel->setContentsMargins(0, 0, 0, 0);
    pesel->addWidget(DodajEdycje(wierszPesel, nullptr, {}, QStringLiteral("PESEL"), srcPacjenci, actCanEdit),
                     1);
    TKvnDBEdit* poprawny =
        DodajEdycje(wierszPesel, nullptr, {}, QStringLiteral("PoprawnyPesel"), srcPacjenci, nullptr);
    poprawny->SetReadOnly(true);
    pesel->addWidget(poprawny, 1);
    f->addRow(QStringLiteral("Pesel"), wierszPesel);
    DodajEdycje(p, f, QStringLiteral("NIP"), QStringLiteral("NIP"), srcPacjenci, actCanEdit);
    DodajListe(p, f, QStringLiteral("Płeć"), QStringLiteral("PLEC"), QStringLiteral("Plec"), srcPacjenci,
               actCanEdit);
    auto* wierszDowod = new QWidget(p);
    auto* dowod = new QHBoxLayout(wierszDowod);
    dowod->setContentsMargins(0, 0, 0, 0);
    dowod->addWidget(DodajListe(wierszDowod, nullptr, {}, QStringLiteral("TYPDOWODU"),
                                QStringLiteral("TypDowodu"), srcPacjenci, actCanEdit));
    dowod->addWidget(DodajEdycje(wierszDowod, nullptr, {}, QStringLiteral("DOWOD"), srcPacjenci, actCanEdit),
                     1);
    f->addRow(QStringLiteral("Dowód"), wierszDowod);
    DodajEdycje(p, f, QStringLiteral("Data urodzenia"), QStringLiteral("DATAURODZENIA"), srcPacjenci,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Miejsce urodzenia"), QStringLiteral("MIEJSCEURODZ"), srcPacjenci,
                actCanEdit);
    DodajEdycje(p, f, QStringLiteral("Data zgonu"), QStringLiteral("DATAZGONU"), srcPacjenci, actCanEdit);
    auto* wierszRodzice = new QWidget(p);
    auto* rodzice = new QHBoxLayout(wierszRodzice);
    rodzice->setContentsMargins(0, 0, 0, 0);
    rodzice->addWidget(
        DodajEdycje(wierszRodzice, nullptr, {}, QStringLiteral("ImieOjca"), srcPacjenciMemo, actCanEdit), 1);
    rodzice->addWidget(
        DodajEdycje(wierszRodzice, nullptr, {}, QStringLiteral("ImieMatki"), srcPacjenciMemo, actCanEdit), 1);
    f->addRow(QStringLiteral("Imię ojca / matki"), wierszRodzice);
}

void TfrmPacjenciTemplate::BudujAkcje() {
    m_akcje = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { FdmPacjenci->SetKluczPacjenta(0); },
            .Search =
                [this] {
                    OpenForm(SkPacjenci, {.ParamObject = FdmPacjenci->Pacjenci(), .MasterForm = this});
                    return SkPacjenci.data();
                },
            .Save = [this] { Zapisz(); },
            .Cancel =
                [this] {
                    if (WEdycji(FdmPacjenci->Pacjenci()))
                        FdmPacjenci->PacjenciAnuluj();
                    if (WEdycji(FdmPacjenci->PacjenciPoradni()))
                        FdmPacjenci->PacjenciPoradni()->Cancel();
                },
            .Delete = [this] { FdmPacjenci->PacjenciUsun(); },
            .Clear = [this] { WyczyscPacjenta(); },
        },
        // The clinic registration of the patient is saved and cancelled with the patient.
        TKvnRegisterActions::Options{.NewNeedsRight = true,
                                     .EditState = "PACJENTPORADNIAEDIT",
                                     .DeleteStates = "CANDELETE\n",
                                     .DeleteQuestion = "Czy usunąć dane osoby z systemu ?",
                                     .MenuTitle = "Pacjent",
                                     .Items = {{{"&Nowy pacjent"},
                                                {"&Szukaj pacjenta", "&Wybór pacjenta"},
                                                {"&Zapisz dane pacjenta", "&Zapisz zmiany"},
                                                {"&Anuluj zmiany"},
                                                {"Usuń pacjenta z systemu"},
                                                {"Wyczyść zawartość formatki", "Wyczyść formatkę"}}}});
    m_akcje->Publish(actNowy, actSzukaj, actZapisz, actAnuluj, actUsun, actWyczysc);

    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    // Never run: their conditions only lock the controls registered on them.
    actCanEdit = akcja(QString(), QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"));
    actTelefonyCanEdit = akcja(QString(), QStringLiteral("[FORM]\nTELEFONYCANEDIT\n[USER]\nEDIT\n"));
    for (TKvnAction* a : {actCanEdit, actTelefonyCanEdit}) {
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
        a->SetReadOnly(true);
    }
    actZameldowanieDoMieszkania = akcja(QStringLiteral("Przepisz z zameldowania"),
                                        QStringLiteral("[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT\n"));
    actZameldowanieDoMieszkania->OnExecute = [this](QObject*) { ZmienAdresZamieszkania(true); };
    actWyczyscZamieszkanie = akcja(QStringLiteral("Wyczyść dane zamieszkania"),
                                   QStringLiteral("[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT\n"));
    actWyczyscZamieszkanie->OnExecute = [this](QObject*) { ZmienAdresZamieszkania(false); };
    actPowiadomieniaPacjenta = akcja(QStringLiteral("Wysłane/odebrane powiadomienia SMS i e-mail"),
                                     QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    actPowiadomieniaPacjenta->OnExecute = [this](QObject*) {
        QPointer<TdlgPowiadomieniaPacjenta> dialog;
        ExecuteDialog(dialog,
                      {FdmPacjenci->KluczPacjenta(),
                       FdmPacjenci->Pacjenci()->FieldByName(QStringLiteral("NazwImieAdres")).AsString()});
    };
    actKontakty =
        akcja(QStringLiteral("Rozmowy telefoniczne z pacjentem"), QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
}

TKontekstPacjenta TKontekstPacjenta::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstPacjenta k{.Pacjenci = qobject_cast<TdmPacjenci*>(AParam),
                        .Wizyta = dynamic_cast<TobjDaneWizyty*>(AParam) ? AParam : nullptr,
                        .Usuwanie = AArgs.ArgsAsBoolean(0),
                        .OtworzPacjenta = AArgs.ArgsAsBoolean(1),
                        .Pacjent = AArgs.ArgsAsInteger(2),
                        .Nazwisko = AArgs.ArgsAsString(3),
                        .Imie = AArgs.ArgsAsString(4),
                        .AdresMail = AArgs.ArgsAsString(5),
                        .Telefon = AArgs.ArgsAsString(6)};
    if (!k.Pacjenci)
        if (auto* obiekt = dynamic_cast<TKvnOpenDataObject*>(AParam))
            k.Pacjenci = obiekt->GetKvnObject<TdmPacjenci>(QStringLiteral("dmPacjenci"));
    return k;
}

void TfrmPacjenciTemplate::Install() {
    if (!Installed()) {
        const TKontekstPacjenta& kontekst = Kontekst<TKontekstPacjenta>();
        FdmPacjenci = kontekst.Pacjenci;
        FPacjenciZewnetrzni = FdmPacjenci != nullptr;
        if (!FdmPacjenci) {
            FdmPacjenci = new TdmPacjenci();
            m_wlasnyModul = true;
            SetFormState(QStringLiteral("CANDELETE"), true);
        }
        srcPacjenci->SetDataSet(FdmPacjenci->Pacjenci());
        srcPacjenciMemo->SetDataSet(FdmPacjenci->PacjenciMemo());
        srcTelefonyPacjenta->SetDataSet(FdmPacjenci->TelefonyPacjenta());
        srcUprawnieniaDodatkowe->SetDataSet(FdmPacjenci->UprawnieniaDodPacjenta());
        if (FPacjenciZewnetrzni) {
            m_akcje->SetBrowsingVisible(false);
            actUsun->setVisible(kontekst.Usuwanie);
            if (ModalForm() && !WEdycji(FdmPacjenci->Pacjenci()) && kontekst.OtworzPacjenta) {
                const int klucz = kontekst.Pacjent;
                FdmPacjenci->SetKluczPacjenta(klucz);
                if (klucz == 0 && WEdycji(FdmPacjenci->Pacjenci())) {
                    const char* kolumny[] = {"NAZWISKO", "IMIE", "ADRMAIL", "ADRTELEFON"};
                    const QString wartosci[] = {kontekst.Nazwisko, kontekst.Imie, kontekst.AdresMail,
                                                kontekst.Telefon};
                    for (int i = 0; i < 4; ++i)
                        if (!wartosci[i].isEmpty())
                            FdmPacjenci->Pacjenci()
                                ->FieldByName(QString::fromLatin1(kolumny[i]))
                                .SetAsString(wartosci[i]);
                }
            }
            SetFormState(QStringLiteral("CANDELETE"), true);
        }
        PierwszaInstalacja();
    }
    TkvnEditForm::Install();
    OdswiezNaglowek();
    if (WEdycji(FdmPacjenci->Pacjenci()) && FdmPacjenci->Pacjenci()->State() == KvnDataSetState::Insert)
        if (TKvnDBEdit* nazwisko = Edycja(QStringLiteral("NAZWISKO")); nazwisko && nazwisko->isVisible())
            nazwisko->setFocus();
}

void TfrmPacjenciTemplate::CloseTest() {
    TkvnForm::CloseTest();
}

void TfrmPacjenciTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FPacjenciZewnetrzni)
        return;
    if (FdmPacjenci)
        WyczyscPacjenta();
    ReleaseForm(SkPacjenci);
}

void TfrmPacjenciTemplate::WyczyscPacjenta() {
    FdmPacjenci->PacjenciWyczysc();
}

void TfrmPacjenciTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const bool szukanie = SkPacjenci && SkPacjenci->isVisible();
    SetFormState(QStringLiteral("SEEKING"), szukanie);
    const TKvnClientDataSet* pacjenci = FdmPacjenci ? FdmPacjenci->Pacjenci() : nullptr;
    const bool dane = MaWiersz(pacjenci);
    const bool pacjentEdit = FdmPacjenci && WEdycji(pacjenci);
    const bool telefonyEdit = FdmPacjenci && WEdycji(FdmPacjenci->TelefonyPacjenta());
    const bool poradniaEdit = FdmPacjenci && WEdycji(FdmPacjenci->PacjenciPoradni());
    SetFormState(QStringLiteral("ISDATA"), dane);
    SetFormState(QStringLiteral("PACJENTEDIT"), pacjentEdit);
    SetFormState(QStringLiteral("TELEFONYEDIT"), telefonyEdit);
    SetFormState(QStringLiteral("PORADNIAEDIT"), poradniaEdit);
    SetFormState(QStringLiteral("PACJENTPORADNIAEDIT"), pacjentEdit || poradniaEdit);
    SetFormState(QStringLiteral("EDIT"), pacjentEdit || telefonyEdit || poradniaEdit);
    // A floating look-up window locks editing; one docked in the window does not.
    const bool wolne = FdmPacjenci && FdmPacjenci->KluczPacjenta() > 0 &&
                       !(szukanie && !GetFormState(QStringLiteral("ISDOCKEDFORM")));
    SetFormState(QStringLiteral("CANEDIT"), wolne && !telefonyEdit);
    SetFormState(QStringLiteral("TELEFONYCANEDIT"),
                 wolne && !pacjentEdit && GetUserState(QStringLiteral("EDIT")));
    OdswiezNaglowek();
}

void TfrmPacjenciTemplate::OdswiezNaglowek() {
    const TKvnClientDataSet* pacjenci = FdmPacjenci ? FdmPacjenci->Pacjenci() : nullptr;
    if (!pacjenci || !pacjenci->Active() || pacjenci->IsEmpty()) {
        lblNaglowek->clear();
        return;
    }
    auto* d = const_cast<TKvnClientDataSet*>(pacjenci);
    lblNaglowek->setText(d->FieldByName(QStringLiteral("NazwImieAdres")).AsString() + QStringLiteral("   [") +
                         d->FieldByName(QStringLiteral("KLUCZ")).AsString() + u']');
}

void TfrmPacjenciTemplate::Zapisz() {
    TKvnClientDataSet* pacjenci = FdmPacjenci->Pacjenci();
    const bool nowy = WEdycji(pacjenci) && pacjenci->State() == KvnDataSetState::Insert;
    DodanyPacjent = nowy ? pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    if (WEdycji(pacjenci))
        FdmPacjenci->PacjenciZapisz();
    if (nowy) {
        const QString telefon = pacjenci->FieldByName(QStringLiteral("ADRTELEFON")).AsString().trimmed();
        if (!telefon.isEmpty()) {
            TKvnClientDataSet* telefony = FdmPacjenci->TelefonyPacjenta();
            if (!FdmPacjenci->SynchronizacjaTelefonow || !telefony->Active())
                FdmPacjenci->PodlaczTelefonyPacjenta();
            telefony->Append();
            telefony->FieldByName(QStringLiteral("TELEFON")).SetAsString(telefon);
            telefony->Post();
        }
    }
    if (WEdycji(FdmPacjenci->PacjenciPoradni()))
        FdmPacjenci->PacjenciPoradniZapisz();
}

void TfrmPacjenciTemplate::ZmienAdresZamieszkania(bool kopiuj) {
    TKvnClientDataSet* pacjenci = FdmPacjenci->Pacjenci();
    if (!Edytowany(*pacjenci))
        pacjenci->Edit();
    const bool byloLiczenie = pacjenci->AutoCalcFields();
    pacjenci->SetAutoCalcFields(false);
    auto przywroc = qScopeGuard([pacjenci, byloLiczenie] { pacjenci->SetAutoCalcFields(byloLiczenie); });
    for (int i = 0; i < kPolaZamieszkania.size(); ++i) {
        KvnField& pole = pacjenci->FieldByName(kPolaZamieszkania.at(i));
        if (i == kPolaZamieszkania.size() - 1) {
            przywroc.dismiss();
            pacjenci->SetAutoCalcFields(byloLiczenie);
        }
        if (kopiuj)
            pole.SetAsVariant(pacjenci->FieldByName(kPolaZameldowania.at(i)).AsVariant());
        else
            pole.Clear();
    }
}
