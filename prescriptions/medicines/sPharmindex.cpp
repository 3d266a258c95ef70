#include "prescriptions/medicines/sPharmindex.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/data/KvnDataSource.h"
#include "prescriptions/medicines/StronyOpisuPharmindex.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/tSeekPhiATC.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

void WyczyscOdplatnosc() {
    WybranaOdplatnosc.clear();
}

} // namespace

TskPharmindex::TskPharmindex(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmPharmindex>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()),
      m_refundacja(std::make_unique<TKvnClientDataSet>()), m_wiersz(std::make_unique<TKvnRecordLink>()),
      m_wierszRefundacji(std::make_unique<TKvnRecordLink>()) {
    static const bool raz = (qAddPostRoutine(WyczyscOdplatnosc), true);
    Q_UNUSED(raz);
    setWindowTitle(QStringLiteral("Wybór produktu z bazy Pharmindex"));
    m_dm->OdczytSlownikow();
    DataSource->SetDataSet(m_dm->WykazLekow());
    m_lek = new KvnDataSource(this);
    m_lek->SetDataSet(m_dm->PHI_Drugs());
    m_refundacja->setObjectName(QStringLiteral("Refundacja"));
    TdmPharmindex::PolaRefundacji(*m_refundacja);
    m_zrodloRefundacji = new KvnDataSource(this);
    m_zrodloRefundacji->SetDataSet(m_refundacja.get());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    m_openDataObject->FieldByName(QStringLiteral("Status_produktu"))->SetAsString(QStringLiteral("active"));

    Nazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    // The name reaches the search when it is sent (ENTER, a substance), not while it is typed or
    // cleared on leaving the edit: an ATC search carries the name sent last.
    Nazwa->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(shift & Qt::ShiftModifier))
            WyslijNazwe();
        OnKeyDown(sender, key, shift);
    };
    TrybSzukania = new TKvnRadioGroup(QStringLiteral("Szukaj w nazwie"), TopPanel);
    TrybSzukania->setObjectName(QStringLiteral("TrybSzukania"));
    TrybSzukania->SetItems({QStringLiteral("Produktu"), QStringLiteral("Składników"), QStringLiteral("Obu")});
    TrybSzukania->SetItemIndex(2);
    DodajDoPanelu({}, TrybSzukania);
    ATC = new TKvnButtonedEdit(TopPanel);
    ATC->setObjectName(QStringLiteral("ATC"));
    ATC->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        AtcKeyDown(sender, key, shift);
    };
    ATC->OnExit = [this](QWidget*) { ATC->clear(); };
    if (QAction* przycisk = ATC->RightButton())
        connect(przycisk, &QAction::triggered, this, [this] { RunReported([this] { WybierzATC(); }); });
    DodajDoPanelu(QStringLiteral("kod &ATC"), ATC);
    chRefundowane = new TKvnCheckBox(QStringLiteral("Refundowane"), TopPanel);
    chRefundowane->setObjectName(QStringLiteral("chRefundowane"));
    chDlaSeniora = new TKvnCheckBox(QStringLiteral("Dla seniora"), TopPanel);
    chDlaSeniora->setObjectName(QStringLiteral("chDlaSeniora"));
    chCiaza = new TKvnCheckBox(QStringLiteral("Dla kobiet w ciąży"), TopPanel);
    chCiaza->setObjectName(QStringLiteral("chCiaza"));
    for (QWidget* c : {static_cast<QWidget*>(chRefundowane), static_cast<QWidget*>(chDlaSeniora),
                       static_cast<QWidget*>(chCiaza)})
        DodajDoPanelu({}, c);
    lOdplatnosc = new QLabel(QStringLiteral("Odpłatność"), TopPanel);
    Odplatnosc = new TKvnComboBox(TopPanel);
    Odplatnosc->setObjectName(QStringLiteral("Odplatnosc"));
    // The levels a prescription knows, by the codes the prescriptions store.
    Odplatnosc->SetLocalDictionary({QStringLiteral("100=100%"), QStringLiteral("B=bezpłatnie"),
                                    QStringLiteral("R=ryczałt"), QStringLiteral("30=30%"),
                                    QStringLiteral("50=50%")});
    DodajDoPanelu({}, lOdplatnosc);
    DodajDoPanelu({}, Odplatnosc);
    Rownowazne = new TKvnAction(ActionList(), QStringLiteral("Zamienniki"));
    Rownowazne->setObjectName(QStringLiteral("Rownowazne"));
    Rownowazne->SetActionStates(QStringLiteral("[FORM]\nZAMIENNIKI\n"));
    Rownowazne->OnExecute = [this](QObject*) {
        m_dm->WykazLekowOtworz(Liczba(*m_dm->WykazLekow(), "equivalentgroupid"));
    };
    auto* zamienniki = new TKvnBitBtn(Rownowazne->text(), TopPanel);
    zamienniki->setObjectName(QStringLiteral("btnRownowazne"));
    zamienniki->SetKvnAction(Rownowazne);
    DodajDoPanelu({}, zamienniki);

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {
        {"DRUGFULLNAME_txt", "Nazwa"}, {"DRUGFORM", "Postać"},         {"DRUGDOSAGE", "Dawka"},
        {"DRUGPACKAGE", "Opakowanie"}, {"PRICE", "Cena det"},          {"WskaznikRefundacji", ""},
        {"WskaznikSeniora", ""},       {"WskaznikCiazy", ""},          {"PRICELIMIT", "Limit ceny"},
        {"WskaznikNarkotyku", ""},     {"COMPANYNAME", "Producent"},   {"DRUGEAN", "EAN (Kod kreskowy)"},
        {"Ean14", "EAN 14 znakowy"},   {"csiozproductid", "Kod CSIOZ"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };

    auto* uklad = static_cast<QVBoxLayout*>(layout());
    eOpisProduktu = new TKvnDBEdit(this);
    eOpisProduktu->setObjectName(QStringLiteral("eOpisProduktu"));
    eOpisProduktu->SetDataSource(DataSource);
    eOpisProduktu->SetDataField(QStringLiteral("OpisProduktu"));
    eOpisProduktu->SetReadOnly(true);
    uklad->addWidget(eOpisProduktu);
    Strony = new TStronyOpisuPharmindex(this, ActionList(), DataSource, m_lek, m_zrodloRefundacji);
    Strony->OnWybranySkladnik = [this](const QString& n) { RunReported([this, n] { SzukajSkladnika(n); }); };
    uklad->addWidget(Strony, 1);

    m_wiersz->SetDataSource(DataSource);
    m_wiersz->OnRowChange = [this] { RunReported([this] { WierszZmieniony(); }); };
    m_wierszRefundacji->SetDataSource(m_zrodloRefundacji);
    m_wierszRefundacji->OnRowChange = [this] { RunReported([this] { WierszRefundacji(); }); };
}

TskPharmindex::~TskPharmindex() {
    m_wiersz->SetDataSource(nullptr);
    m_wierszRefundacji->SetDataSource(nullptr);
    TrybSzukania->UnRegisterOpenDataObject(QStringLiteral("OpisTrybu"), m_openDataObject.get());
    DataSource->SetDataSet(nullptr);
    m_lek->SetDataSet(nullptr);
    m_zrodloRefundacji->SetDataSet(nullptr);
    delete FtrSeekPhiATC.data();
}

void TskPharmindex::Przegladaj(QWidget* AMainForm) {
    QPointer<TskPharmindex> okno;
    OpenForm(okno,
             {.Modal = true, .DeleteAfterClose = true, .MasterForm = qobject_cast<TkvnForm*>(AMainForm)});
    ReleaseForm(okno);
}

void TskPharmindex::Install() {
    if (!Installed()) {
        m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
        TrybSzukania->RegisterOpenDataObject(QStringLiteral("OpisTrybu"), QStringLiteral("TrybSzukania"),
                                             m_openDataObject.get());
        if (!m_refundacja->Active())
            m_refundacja->CreateDataSet();
        m_refundacja->SetLogChanges(false);
        m_refundacja->EmptyDataSet();
        // Browsing from a menu chooses nothing: no pick and no reimbursement level to hand over.
        const bool wybor = bool(OnSetResult());
        actPobierz->setVisible(wybor);
        btnPobierz->setVisible(wybor);
        lOdplatnosc->setVisible(wybor);
        Odplatnosc->setVisible(wybor);
    }
    TkvnSeekForm::Install();
    RefreshOnActivate = false;
}

void TskPharmindex::FormActivate() {
    TkvnSeekForm::FormActivate();
    if (!MaWiersz(*m_dm->WykazLekow()))
        Nazwa->setFocus();
}

void TskPharmindex::OpenData(bool ARefresh) {
    TkvnSeekForm::OpenData(ARefresh);
    if (Nazwa->text().trimmed().isEmpty() && ATC->text().trimmed().isEmpty())
        return;
    TKvnOpenDataObject& o = *m_openDataObject;
    o.FieldByName(QStringLiteral("Refundowane"))->SetAsBoolean(chRefundowane->isChecked());
    o.FieldByName(QStringLiteral("DlaSeniora"))->SetAsBoolean(chDlaSeniora->isChecked());
    o.FieldByName(QStringLiteral("Ciaza"))->SetAsBoolean(chCiaza->isChecked());
    m_dm->WykazLekowOtworz(o);
}

void TskPharmindex::WierszZmieniony() {
    if (!Installed())
        return;
    DataList->SetNewHint();
    KvnDataSet& wykaz = *m_dm->WykazLekow();
    const bool wiersz = MaWiersz(wykaz);
    Strony->PokazSkladniki(wiersz ? wykaz.FieldByName(QStringLiteral("Skladniki")).AsString() : QString());
    FOdczytProduktu = true;
    const auto koniec = qScopeGuard([this] { FOdczytProduktu = false; });
    if (!wiersz || Liczba(wykaz, "ISREIMBURSED") < 1) {
        m_refundacja->EmptyDataSet();
        Odplatnosc->SetValue(QStringLiteral("100"));
        return;
    }
    m_dm->Refundacja(*m_refundacja);
    UstawOdplatnosc();
}

void TskPharmindex::WierszRefundacji() {
    if (FOdczytProduktu || !MaWiersz(*m_dm->WykazLekow()) || Liczba(*m_dm->WykazLekow(), "ISREIMBURSED") < 1)
        return;
    UstawOdplatnosc();
}

void TskPharmindex::UstawOdplatnosc() {
    if (!MaWiersz(*m_refundacja))
        return;
    static const char* const kPoziomy[] = {"100", "B", "R", "30", "50"};
    const int typ = m_refundacja->FieldByName(QStringLiteral("PaymentTypeId")).AsInteger();
    if (typ >= 0 && typ < 5)
        Odplatnosc->SetValue(QString::fromLatin1(kPoziomy[typ]));
}

void TskPharmindex::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    if (!Installed())
        return;
    const bool wiersz = MaWiersz(*m_dm->WykazLekow());
    Strony->UstawStanyOpisu(wiersz ? m_dm->PHI_Drugs() : nullptr);
    WybranaOdplatnosc = Odplatnosc->Value();
    SetFormState(QStringLiteral("ZAMIENNIKI"),
                 wiersz && Liczba(*m_dm->WykazLekow(), "equivalentgroupid") > 0);
}

void TskPharmindex::SzukajZKomunikatem(const QString& ATekst) {
    Seek(false);
    if (!MaWiersz(*m_dm->WykazLekow()))
        ShowMsg(QStringLiteral("Brak danych dla : ") + ATekst);
    else
        DataList->setFocus();
}

void TskPharmindex::SzukajSkladnika(const QString& ANazwa) {
    if (ANazwa.isEmpty())
        return;
    Nazwa->setText(ANazwa);
    WyslijNazwe();
    SeekText = ANazwa;
    SeekObject = Nazwa;
    SzukajZKomunikatem(Nazwa->text());
}

void TskPharmindex::WyslijNazwe() {
    m_openDataObject->FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(Nazwa->text());
}

void TskPharmindex::SzukajATC(const QString& AKod) {
    ATC->setText(AKod);
    m_openDataObject->FieldByName(QStringLiteral("ATC_produktu"))->SetAsString(AKod);
    SeekText = AKod;
    SeekObject = ATC;
    if (!AKod.trimmed().isEmpty())
        SzukajZKomunikatem(AKod);
}

void TskPharmindex::AtcKeyDown(QWidget*, int& key, Qt::KeyboardModifiers shift) {
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || shift != Qt::NoModifier)
        return;
    key = 0;
    RunReported([this] { SzukajATC(ATC->text().trimmed()); });
}

void TskPharmindex::WybierzATC() {
    QString kod;
    if (OpenForm(FtrSeekPhiATC, {.Kontekst = TKontekstKodowATC{m_dm.get()}, .Modal = true}))
        kod = TreeSeekResult;
    if (kod.isEmpty())
        return;
    QCoreApplication::processEvents();
    SzukajATC(kod);
}
