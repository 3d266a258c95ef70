#include "orders/record/tmpHistoria.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "orders/record/fZalacznikiRozne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/record/fAgfa.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/tXML.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

} // namespace

TfrmHistoriaTemplate::TfrmHistoriaTemplate(QWidget* parent)
    : TkvnEditForm(parent), m_memoEdit(std::make_unique<TKvnMemoEditObject>()) {
    srcHistoria = new KvnDataSource(this);
    srcMemoDane = new KvnDataSource(this);
    m_memoDane = new TKvnMemoRecordDataSet(this);
    m_memoDane->setObjectName(QStringLiteral("ProceduraMemoDataSet"));
    m_memoDane->SetDataSource(srcHistoria);
    m_memoDane->SetDataField(QStringLiteral("DANE"));
    srcMemoDane->SetDataSet(m_memoDane);

    auto* top = new QHBoxLayout(TopPanel);
    lblPACS = new QLabel(QStringLiteral("PACS"), TopPanel);
    TypPacs = new QComboBox(TopPanel);
    TypPacs->setObjectName(QStringLiteral("TypPacs"));
    lblKlucz = new QLabel(TopPanel);
    lblEtap = new QLabel(TopPanel);
    for (QWidget* w : {static_cast<QWidget*>(lblPACS), static_cast<QWidget*>(TypPacs),
                       static_cast<QWidget*>(lblKlucz), static_cast<QWidget*>(lblEtap)}) {
        top->addWidget(w);
        w->setVisible(false);
    }
    top->addStretch(1);
    connect(TypPacs, &QComboBox::activated, this, [this] {
        RunReported([this] {
            KvnDataSet& h = *FdmHistoria->Historia();
            if (!Edytowany(h))
                h.Edit();
            h.FieldByName(QStringLiteral("TYPPACS")).SetAsString(TypPacs->currentData().toString());
        });
    });

    PageControl = new QTabWidget(MainPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, PageControl, 1);
    pnlDane = new QWidget(PageControl);
    PageControl->addTab(pnlDane, QStringLiteral("Dane podstawowe"));

    m_memoEdit->setObjectName(QStringLiteral("MemoEditProcedura"));
    m_memoEdit->SetDataSource(srcHistoria);
    m_memoEdit->SetDataField(QStringLiteral("ZESTAW"));
    m_memoEdit->SetPageControl(PageControl);
    m_memoEdit->SetKvnMemoRecordDataSet(m_memoDane);
    m_memoEdit->SetMemoDataSource(srcMemoDane);
    m_memoEdit->OnOdczytZestawu = [this](QObject*) { WczytajZestawStron(*m_memoEdit, 0); };

    TKvnActionList* list = ActionList();
    const auto powiadom = [this](QObject*) {
        if (FobjWizytyHistorii)
            FobjWizytyHistorii->Powiadom();
    };
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save =
                [this] {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                    ZapiszHistorie();
                },
            .AfterSave = [powiadom] { powiadom(nullptr); },
            .Cancel =
                [this] {
                    const TKvnProgram* program = TKvnProgram::Current();
                    if (program && program->UserPotwAnuluj &&
                        !Question(QStringLiteral("Czy anulować zmiany danych ?")))
                        return;
                    FdmHistoria->HistoriaAnuluj();
                },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { FdmHistoria->HistoriaUsun(); },
            .AfterDelete =
                [this, powiadom] {
                    if (FdmHistoria->Historia()->Active())
                        FdmHistoria->Historia()->Refresh();
                    powiadom(nullptr);
                    if (ModalForm())
                        SetModalResult(mrOK);
                },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć dane procedury z systemu ?",
                                     .Commands = {{{.Built = false},
                                                   {.Built = false},
                                                   {"Zapisz", "[FORM]\nISDATA\nEDIT\n[USER]\nEDIT\n"},
                                                   {"Anuluj", "[FORM]\nISDATA\nEDIT\n"},
                                                   {.States = "[FORM]\nISDATA\n!EDIT\n[USER]\nNEW\n"},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZapisz = m_komendy->Save;
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actAnuluj = m_komendy->Cancel;
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actUsun = m_komendy->Delete;
    actUsun->setObjectName(QStringLiteral("actUsun"));
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kForm + QStringLiteral("ISDATA\n[USER]\nEDIT\n"));
    actPACS = new TKvnAction(list, QStringLiteral("Zdjęcie"));
    actPACS->setObjectName(QStringLiteral("actPACS"));
    actPACS->SetActionStates(kForm + QStringLiteral("ISDATA\n!EDIT\nPACSSADANE\nPACSOBSLUGIWANE\n"));
    actPACS->OnExecute = [this](QObject*) { PokazZdjecie(); };
    actZalaczniki = new TKvnAction(list, QStringLiteral("Załączniki"));
    actZalaczniki->setObjectName(QStringLiteral("actZalaczniki"));
    actZalaczniki->SetActionStates(kForm + QStringLiteral("ISDATA\n!EDIT\n"));
    actZalaczniki->OnExecute = [this](QObject*) {
        OtworzZalaczniki(*FdmHistoria, FobjWizytyHistorii, GetFormState(QStringLiteral("CANEDIT")), {}, this);
    };
    actInitProcedura = new TKvnAction(list, QStringLiteral("Inicjowanie danych procedury na zakładce"));
    actInitProcedura->SetActionStates(kForm + QStringLiteral("ISDATA\n[USER]\nEDIT\n"));
    actInitProcedura->OnExecute = [this](QObject*) { m_memoEdit->Inicjowanie(); };
    // "Zamknij" during an edit saves first.
    actKoniec->OnExecute = [this](QObject*) {
        if (GetFormState(QStringLiteral("EDIT")))
            actZapisz->Execute();
        actKoniecExecute();
    };

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    mnProcedura = MainMenu->addMenu(QStringLiteral("Procedura"));
    QMenu* menu = mnProcedura;
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj),
          static_cast<TKvnCustomAction*>(actUsun), static_cast<TKvnCustomAction*>(actZalaczniki),
          static_cast<TKvnCustomAction*>(actPACS)}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
    menu->addAction(actInitProcedura);
    frmPopupMenu->addAction(actInitProcedura);
}

TfrmHistoriaTemplate::~TfrmHistoriaTemplate() = default;

void TfrmHistoriaTemplate::UstawHistorie(TobjDaneWizyty* AWizyta, TdmHistoria* AModul, bool AZewnetrzny) {
    FobjWizytyHistorii = AWizyta;
    FHistoriaZewnetrzna = AZewnetrzny;
    if (!AModul) {
        m_wlasny = std::make_unique<TdmHistoria>();
        AModul = m_wlasny.get();
        FHistoriaZewnetrzna = false;
    }
    FdmHistoria = AModul;
    srcHistoria->SetDataSet(FdmHistoria->Historia());
}

void TfrmHistoriaTemplate::Install() {
    if (!Installed()) {
        if (!FdmHistoria)
            UstawHistorie(FobjWizytyHistorii, nullptr, false);
        WczytajDefinicjePACS();
    }
    TkvnEditForm::Install();
    actPACS->setVisible(twPACS.Count() > 0);
    actZalaczniki->setVisible(TdmDataBase::GlobalRequired().Dokumenty());
    KvnTestForm();
}

void TfrmHistoriaTemplate::WczytajDefinicjePACS() {
    twPACS = DefinicjePACS(FobjWizytyHistorii);
    WypelnijTypyPACS(*TypPacs, twPACS);
    const bool sa = twPACS.Count() > 0;
    for (QWidget* w : {static_cast<QWidget*>(lblPACS), static_cast<QWidget*>(TypPacs),
                       static_cast<QWidget*>(lblKlucz), static_cast<QWidget*>(lblEtap)})
        w->setVisible(sa);
}

TKvnParamList TfrmHistoriaTemplate::DefinicjePACS(TobjDaneWizyty* AObiekt) {
    TKvnParamList definicje;
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        const QString plik = program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("PACS"));
        if (!plik.isEmpty() && QFile::exists(plik)) {
            definicje.ReadFromFile(plik, aplmClear);
            return definicje;
        }
    }
    if (AObiekt)
        definicje.SetParamText(
            TdmZaklady::UstawieniaZakladu(AObiekt->Zaklad()).SectionText(QStringLiteral("DefinicjePACS")));
    return definicje;
}

int TfrmHistoriaTemplate::WybierzProcedureZakladu(QWidget* AMaster, int AZaklad) {
    const bool nfz = TdmZaklady::UstawieniaZakladu(AZaklad).ReadAsBoolean(
        QStringLiteral("Domyslne"), QStringLiteral("ProceduryNFZ"), false);
    return TskProcedury::Wybierz(AMaster, {AZaklad, TdmZaklady::NazwaZakladu(AZaklad), nfz});
}

void TfrmHistoriaTemplate::WybierzOsobeWpisu(QWidget* AMaster, KvnDataSet& AHistoria, int AZaklad,
                                             const QString& APole) {
    const int wybrana =
        TskOsoby::WybierzOsobeZakladu(AMaster, QChar(u'L'), AZaklad, TdmZaklady::NazwaZakladu(AZaklad));
    if (wybrana <= 0)
        return;
    if (!Edytowany(AHistoria))
        AHistoria.Edit();
    AHistoria.FieldByName(APole).SetAsInteger(wybrana);
}

QString TfrmHistoriaTemplate::OpisDICOM(TobjDaneWizyty* AObiekt) {
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        const QString plik =
            program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("DICOM"));
        if (QFile f(plik); !plik.isEmpty() && f.open(QIODevice::ReadOnly)) {
            TKvnParamList lista;
            lista.SetParamText(QString::fromUtf8(f.readAll()));
            if (const QString opis = lista.ParamText(); !opis.trimmed().isEmpty())
                return opis;
        }
    }
    if (!AObiekt)
        return {};
    return DecodePolishEntities(
        TdmZaklady::UstawieniaZakladu(AObiekt->Zaklad()).SectionText(QStringLiteral("DefinicjeDICOM")));
}

void TfrmHistoriaTemplate::DrukujWpis(QPointer<TprnSzpitalnaHistoriaChoroby>& AOkno, TkvnForm* AMaster,
                                      TobjSzpitala* AObiekt, const KvnDataSet* AHistoria,
                                      const QString& AKod) {
    if (!AObiekt)
        throw EKvnError(QStringLiteral("Brak danych pobytu szpitalnego"));
    const bool wiersz = MaWiersz(AHistoria);
    const int procedura = wiersz ? AHistoria->FieldByName(QStringLiteral("PROCEDURA")).AsInteger() : 0;
    QString nazwa;
    if (const KvnField* pole = wiersz ? AHistoria->FindField(QStringLiteral("NAZWAPROCEDURY")) : nullptr)
        nazwa = pole->AsString().trimmed();
    if (nazwa.isEmpty() && procedura > 0)
        nazwa = TdmHistoria::NazwaProcedury(procedura);
    OpenForm(AOkno, {.Args = {AKod, procedura, nazwa,
                              wiersz ? AHistoria->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0},
                     .ParamObject = AObiekt,
                     .MasterForm = AMaster});
}

bool TfrmHistoriaTemplate::DicomWlaczony(const QString& AOpis) {
    const int tryb =
        PodmiotVariables(0).ReadAsInteger(QStringLiteral("SYSTEMOWE"), QStringLiteral("PRG.DICOM"), 0);
    return TdmDataBase::GlobalRequired().Dokumenty() && (tryb == 1 || tryb == 2) &&
           !AOpis.trimmed().isEmpty();
}

void TfrmHistoriaTemplate::WypelnijTypyPACS(QComboBox& AWybor, const TKvnParamList& APACS) {
    AWybor.clear();
    for (const QString& nazwa : APACS.SectionNames()) {
        const QString opis = APACS.ReadAsString(nazwa, QStringLiteral("NAZWA"));
        AWybor.addItem(nazwa + u'=' + (opis.isEmpty() ? nazwa : opis), nazwa);
    }
}

QString TfrmHistoriaTemplate::AdresZdjeciaPixel(const QString& ADane, const QString& AExpacs) {
    QString adres = ADane;
    adres.replace(QStringLiteral("\\T\\"), QStringLiteral("&"));
    if (const int i = adres.indexOf(QStringLiteral("expacs")); i >= 0)
        adres.replace(i, 6, AExpacs);
    return adres;
}

void TfrmHistoriaTemplate::PokazZdjecie() {
    PokazZdjecie(*FdmHistoria->Historia(), twPACS);
}

void TfrmHistoriaTemplate::PokazZdjecie(const KvnDataSet& h, const TKvnParamList& APACS) {
    const QString typ = h.FieldByName(QStringLiteral("TYPPACS")).AsString().trimmed();
    const QString rodzaj = typ.toUpper();
    if (rodzaj == u"AGFA") {
        if (!TfrmAgfa::PolaczZAgfa())
            throw EKvnError(QStringLiteral("Brak obsługi serwera PACS Agfy na tym komputerze"));
        TfrmAgfa* link = TfrmAgfa::Link();
        if (!link->FLoggedAgfa) {
            // Only the viewer's own login of the settings file: the program user's database
            // credentials never go to another vendor's server.
            const TKvnProgram* program = TKvnProgram::Current();
            const QString user =
                program ? program->IniFile.ReadAsString(QStringLiteral("OSOBA"), QStringLiteral("AGFA.USER"))
                              .trimmed()
                        : QString();
            const QString haslo = program ? KvnSekrety::Odczytaj(program->IniFile.ReadAsString(
                                                QStringLiteral("OSOBA"), QStringLiteral("AGFA.PASSWORD")))
                                          : QString();
            if (user.isEmpty() || haslo.isEmpty() || !link->LoginAgfa(user, haslo))
                throw EKvnError(QStringLiteral("Błąd logowania do serwera Agfy"));
        }
        link->AddToDisplayList(h.FieldByName(QStringLiteral("PACJENT")).AsString().trimmed(),
                               h.FieldByName(QStringLiteral("KLUCZ")).AsString().trimmed());
        return;
    }
    if (rodzaj == u"PIXEL") {
        const QString dane = h.FieldByName(QStringLiteral("DANE")).AsString().trimmed();
        if (dane.isEmpty())
            throw EKvnError(QStringLiteral("Brak danych o adresie zdjęcia"));
        PokazWPrzegladarce(AdresZdjeciaPixel(dane, APACS.ReadAsString(typ, QStringLiteral("Expacs"))), {},
                           {});
    }
}

void TfrmHistoriaTemplate::PrzypiszZalaczniki(TdmHistoria& AHistoria, TKvnClientDataSet* AZalaczniki) {
    KvnDataSet& h = *AHistoria.Historia();
    if (!MaWiersz(&h))
        return;
    if (!Edytowany(h))
        h.Edit();
    KvnField& grafika = h.FieldByName(QStringLiteral("GRAFIKA"));
    const int klucz =
        MaWiersz(AZalaczniki) ? AZalaczniki->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    if (klucz > 0 && grafika.AsInteger() <= 0)
        grafika.SetAsInteger(klucz);
    else
        grafika.Clear();
    AHistoria.HistoriaZapisz();
}

void TfrmHistoriaTemplate::OtworzZalaczniki(TdmHistoria& AHistoria, TobjDaneWizyty* AObiekt,
                                            bool AMozeEdytowac, const QString& APlikiDICOM,
                                            QWidget* AMaster) {
    const KvnDataSet& h = *AHistoria.Historia();
    if (!MaWiersz(&h))
        return;
    TfrmZalacznikiRozne::Pokaz(h.FieldByName(QStringLiteral("GRAFIKA")).AsInteger(),
                               h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), AMozeEdytowac, APlikiDICOM,
                               AObiekt, AMaster,
                               [&AHistoria](TKvnClientDataSet* d) { PrzypiszZalaczniki(AHistoria, d); });
}

void TfrmHistoriaTemplate::ZapiszHistorie() {
    FdmHistoria->HistoriaZapisz();
}

void TfrmHistoriaTemplate::CloseTest() {
    TkvnEditForm::CloseTest();
    if (GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
}

void TfrmHistoriaTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (!FHistoriaZewnetrzna && FdmHistoria)
        FdmHistoria->HistoriaWyczysc();
}

void TfrmHistoriaTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FdmHistoria) {
        SetFormState(QStringLiteral("ISDATA"), false);
        SetFormState(QStringLiteral("EDIT"), false);
        return;
    }
    const KvnDataSet* h = FdmHistoria->Historia();
    const bool wiersz = MaWiersz(h);
    SetFormState(QStringLiteral("ISDATA"), wiersz);
    SetFormState(QStringLiteral("EDIT"), h && Edytowany(*h));
    StanyPACS(*this, h, twPACS);
    if (wiersz) {
        const QString typ = h->FieldByName(QStringLiteral("TYPPACS")).AsString().trimmed();
        const QString etap = h->FieldByName(QStringLiteral("ETAPPACS")).AsString().trimmed();
        lblKlucz->setText(h->FieldByName(QStringLiteral("KLUCZ")).AsString());
        lblEtap->setText(etap);
        const int i = TypPacs->findData(typ);
        TypPacs->setCurrentIndex(i);
    }
}

void TfrmHistoriaTemplate::StanyPACS(TkvnForm& AOkno, const KvnDataSet* AHistoria,
                                     const TKvnParamList& APACS) {
    const bool wiersz = MaWiersz(AHistoria);
    const QString typ =
        wiersz ? AHistoria->FieldByName(QStringLiteral("TYPPACS")).AsString().trimmed() : QString();
    const QString etap =
        wiersz ? AHistoria->FieldByName(QStringLiteral("ETAPPACS")).AsString().trimmed() : QString();
    const auto jest = [&etap](const char* litery) {
        return !etap.isEmpty() && QString::fromLatin1(litery).contains(etap);
    };
    AOkno.SetFormState(QStringLiteral("PACSOBSLUGIWANE"), !typ.isEmpty() && APACS.IsSection(typ));
    AOkno.SetFormState(QStringLiteral("PACSNOWE"), etap == u"N");
    AOkno.SetFormState(QStringLiteral("PACSROBOCZO"), jest("ZPWTD"));
    AOkno.SetFormState(QStringLiteral("PACSSADANE"), jest("WTDR"));
    AOkno.SetFormState(QStringLiteral("PACSZATWIERDZONE"), etap == u"R");
}
