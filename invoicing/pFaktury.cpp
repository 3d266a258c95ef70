#include "invoicing/pFaktury.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/notifications/WydrukPacjentowi.h"
#include "reports/notifications/dmSMSMail.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dialogs/KvnInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUuid>

namespace {

const QString kRaportyFirm = QStringLiteral("FKF;KFF;ZAL;SWF;SWK;KPF;KPK");
const QString kRaportyOsob = QStringLiteral("FKO;KFO;ZL1");
// The property of the invoicing window's documents module its print action sets.
const char* const kDrukowanie = "DrukowanieFaktury";

struct TRaportFaktury {
    const char* typ;
    bool nfz;
    bool grupowy;
    bool drukowana;
};

const TRaportFaktury kRaporty[] = {{"FKF", false, true, true},  {"FKO", false, true, true},
                                   {"KFF", false, false, true}, {"KFO", false, false, true},
                                   {"SWF", true, false, true},  {"KPF", true, false, true},
                                   {"SWK", true, false, true},  {"KPK", true, false, true},
                                   {"ZAL", false, false, true}, {"ZL1", false, false, false}};

bool WTekscie(const QString& lista, const QString& typ) {
    return lista.split(u';').contains(typ);
}

} // namespace

TprnFaktury::TprnFaktury(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmDokumentyKsiegowe(std::make_unique<TdmDokumentyKsiegowe>()),
      FdmSprzedazZakupy(std::make_unique<TdmSprzedazZakupy>()), FdmFirmy(std::make_unique<TdmFirmy>()),
      FdmCentrala(std::make_unique<TdmFirmy>()), FdmPacjenci(std::make_unique<TdmPacjenci>()),
      FdmSMSMail(std::make_unique<TdmSMSMail>()) {
    setWindowTitle(QStringLiteral("Drukowanie faktur"));
    ActionList()->Info = QStringLiteral("FAK");
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=RAPORTYFIN\nPRAWO=FAKTURY\nRODZAJ=R\nDOMYSLNIE=SEEK\n"));
    FdmSprzedazZakupy->SetdmDokumentyKsiegowe(FdmDokumentyKsiegowe.get());
    if (const TdmDataBase* db = TdmDataBase::Global(); db && db->Connected())
        FDostepnyMail = UstawieniaPowiadomienWydruku(*FdmSMSMail, PodmiotVariables(0));

    FEgzemplarze = new TKvnClientDataSet(this);
    FEgzemplarze->setObjectName(QStringLiteral("Egzemplarze"));
    FEgzemplarze->AddField(QStringLiteral("Opis"), KvnFieldType::String, 10);
    FEgzemplarze->CreateDataSet();
    for (const char* opis : {"Oryginał", "Kopia"}) {
        FEgzemplarze->Append();
        FEgzemplarze->FieldByName(QStringLiteral("Opis")).SetAsString(QString::fromUtf8(opis));
        FEgzemplarze->Post();
    }

    BudujWarunki();

    TdmDokumentyKsiegowe& dk = *FdmDokumentyKsiegowe;
    DodajZrodlo(QStringLiteral("WykazFaktur"), dk.WykazDokumentow());
    DodajZrodlo(QStringLiteral("Egzemplarze"), FEgzemplarze);
    DodajZrodlo(QStringLiteral("Faktura"), dk.DokumentyKsiegowe());
    DodajZrodlo(QStringLiteral("FakturaMemo"), &dk.DokumentyKsiegoweMemo);
    DodajZrodlo(QStringLiteral("VAT"), &dk.DKNettoVatBrutto);
    DodajZrodlo(QStringLiteral("SpecyfikacjaFaktury"), FdmSprzedazZakupy->SpecyfikacjaFaktury());
    DodajZrodlo(QStringLiteral("Osoba"), FdmPacjenci->Pacjenci());
    DodajZrodlo(QStringLiteral("OsobaMemo"), FdmPacjenci->PacjenciMemo());
    DodajZrodlo(QStringLiteral("Firma"), FdmFirmy->Firmy());
    DodajZrodlo(QStringLiteral("FirmaMemo"), FdmFirmy->FirmyMemo());
    DodajZrodlo(QStringLiteral("Centrala"), FdmCentrala->Firmy());
    DodajZrodlo(QStringLiteral("FirmaNaDzien"), FdmFirmy->FirmaNaDzien());
    DodajZrodlo(QStringLiteral("CentralaNaDzien"), FdmCentrala->FirmaNaDzien());

    for (const TRaportFaktury& r : kRaporty) {
        const QString typ = QString::fromLatin1(r.typ);
        TKvnReport* raport = DodajRaport(typ, QStringLiteral(":/invoicing/printouts/FAK_%1.xml").arg(typ),
                                         QStringLiteral("WykazFaktur"), tsWarunki);
        raport->SetSqlVisible(true);
        raport->SetSqlType(QStringLiteral("FAK"));
        raport->SetOpenDataObject(&FOpenDataObject);
        if (r.nfz)
            raport->OnBegin = [this](TKvnReport*) { KvnNFZFraBegin(); };
        else
            raport->OnBegin = [this, typ](TKvnReport*) { KvnFakturaBegin(typ); };
        if (r.drukowana)
            raport->AfterPrint = [this](TKvnReport*) { KvnFakturaAfterPrint(); };
        if (r.grupowy) {
            raport->SetGroupMail(true);
            raport->OnStartDividePDF = [this](TKvnReport*) { FakturaFirmyStartDividePDF(); };
            raport->OnNextDividePDF = [this](TKvnReport*) { FakturaFirmyNextDividePDF(); };
            raport->OnEOFDividePDF = [this](TKvnReport*, QString& plik) {
                return FakturaFirmyEOFDividePDF(plik);
            };
        }
    }

    // Every row of the list prints its own invoice and recipient.
    FsrcWykazFaktur = new KvnDataSource(this);
    FsrcWykazFaktur->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole && Installed())
            WykazFakturZmiana();
    };
    FsrcWykazFaktur->SetDataSet(dk.WykazDokumentow());
}

TprnFaktury::~TprnFaktury() {
    FsrcWykazFaktur->SetDataSet(nullptr);
    ReleaseForm(FskOsoby);
    for (const char* nazwa :
         {"WykazFaktur", "Egzemplarze", "Faktura", "FakturaMemo", "VAT", "SpecyfikacjaFaktury", "Osoba",
          "OsobaMemo", "Firma", "FirmaMemo", "Centrala", "FirmaNaDzien", "CentralaNaDzien"})
        if (RptDataSource* z = Zrodlo(QString::fromLatin1(nazwa)))
            z->SetDataSet(nullptr);
}

QString TprnFaktury::RaportyFaktur(bool ANFZ) {
    return QStringLiteral("FKF;FKO;KFF;KFO;ZAL;ZL1") +
           (ANFZ ? QStringLiteral(";SWF;SWK;KPF;KPK") : QString());
}

TOpenFormParams TprnFaktury::ParametryFaktury(TdmDokumentyKsiegowe& ADokumenty, int AKlucz, bool ANFZ,
                                              bool ANotatka, bool AZaznaczona, bool AWidoczna) {
    ADokumenty.setProperty(kDrukowanie, true);
    TOpenFormParams p;
    p.Args = {RaportyFaktur(ANFZ), 0, QString(), AKlucz, ANotatka, AZaznaczona, AWidoczna};
    p.ParamObject = &ADokumenty;
    return p;
}

TOpenFormParams TprnFaktury::ParametryGrupowe(TobjFinanse& AFinanse, bool ANFZ) {
    TOpenFormParams p;
    p.Args = {RaportyFaktur(ANFZ), 0, QString(), 0, false, false, false};
    p.ParamObject = &AFinanse;
    return p;
}

void TprnFaktury::BudujWarunki() {
    tsWarunki = new QWidget;
    auto* f = new QFormLayout(tsWarunki);
    pnlGrupowe = new QWidget(tsWarunki);
    auto* g = new QFormLayout(pnlGrupowe);
    g->setContentsMargins(0, 0, 0, 0);
    Rok = new QComboBox(pnlGrupowe);
    Rok->setObjectName(QStringLiteral("Rok"));
    g->addRow(QStringLiteral("Rok"), Rok);
    Miesiac = new QSpinBox(pnlGrupowe);
    Miesiac->setObjectName(QStringLiteral("Miesiac"));
    Miesiac->setRange(0, 13);
    g->addRow(QStringLiteral("Miesiąc"), Miesiac);
    Rejestr = new QComboBox(pnlGrupowe);
    Rejestr->setObjectName(QStringLiteral("Rejestr"));
    g->addRow(QStringLiteral("Rejestr faktur"), Rejestr);
    Nr_od = new QLineEdit(pnlGrupowe);
    Nr_od->setObjectName(QStringLiteral("Nr_od"));
    g->addRow(QStringLiteral("Numery od"), Nr_od);
    Nr_do = new QLineEdit(pnlGrupowe);
    Nr_do->setObjectName(QStringLiteral("Nr_do"));
    g->addRow(QStringLiteral("do"), Nr_do);
    AdrMail = new QComboBox(pnlGrupowe);
    AdrMail->setObjectName(QStringLiteral("AdrMail"));
    AdrMail->addItems(
        {QStringLiteral("Wszystko"), QStringLiteral("Jest adres"), QStringLiteral("Brak adresu")});
    g->addRow(QStringLiteral("Adres e-mail"), AdrMail);
    f->addRow(pnlGrupowe);

    auto* podpis = new QWidget(tsWarunki);
    auto* h = new QHBoxLayout(podpis);
    h->setContentsMargins(0, 0, 0, 0);
    Podpisuje = new QLineEdit(podpis);
    Podpisuje->setObjectName(QStringLiteral("Podpisuje"));
    Podpisuje->setReadOnly(true);
    btnPodpisuje = new QToolButton(podpis);
    btnPodpisuje->setText(QStringLiteral("..."));
    h->addWidget(Podpisuje);
    h->addWidget(btnPodpisuje);
    f->addRow(QStringLiteral("Podpisuje"), podpis);
    Banki = new QComboBox(tsWarunki);
    Banki->setObjectName(QStringLiteral("Banki"));
    f->addRow(QStringLiteral("Bank"), Banki);
    SplitPayment = new QLabel(QStringLiteral("Mechanizm podzielonej płatności"), tsWarunki);
    SplitPayment->setObjectName(QStringLiteral("SplitPayment"));
    f->addRow(SplitPayment);
    FraSplitPayment = new QCheckBox(
        QStringLiteral("Proszę umieścić adnotację o mechanizmie podzielnej płatności"), tsWarunki);
    FraSplitPayment->setObjectName(QStringLiteral("FraSplitPayment"));
    f->addRow(FraSplitPayment);

    connect(Rok, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed() && TrybGrupowy())
            RunReported([this] { RokChange(); });
    });
    connect(btnPodpisuje, &QToolButton::clicked, this,
            [this] { RunReported([this] { PodpisujeLeftButtonClick(); }); });
}

// --- Install ------------------------------------------------------------------------------------

TKontekstDrukuFaktur TKontekstDrukuFaktur::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsBoolean(4),
            AArgs.ArgsAsBoolean(5),
            AArgs.ArgsAsBoolean(6),
            qobject_cast<TdmDokumentyKsiegowe*>(AParam),
            qobject_cast<TobjFinanse*>(AParam)};
}

void TprnFaktury::Install() {
    const TKontekstDrukuFaktur& kontekst = Kontekst<TKontekstDrukuFaktur>();
    if (FPierwszaInstalacja) {
        FKluczFaktury = kontekst.Faktura;
        TKvnProgram* program = TKvnProgram::Current();
        if (TrybGrupowy()) {
            FObjFinanse = kontekst.Finanse;
            if (!FObjFinanse)
                throw EKvnError(QStringLiteral("Brak obiektu finansowego dla wydruku faktur"));
            const QDate dzis = KvnClock::Instance().Now().date();
            Rok->blockSignals(true);
            Rok->clear();
            for (int r = dzis.year() + 1; r >= dzis.year() - 10; --r)
                Rok->addItem(QString::number(r), r);
            Rok->setCurrentIndex(Rok->findData(dzis.year()));
            Rok->blockSignals(false);
            Miesiac->setValue(dzis.month());
            RokChange();
            SetGrupowaWysylkaMaila(FDostepnyMail);
        } else {
            FdmDokKsiegFaktury = kontekst.Dokumenty;
            if (!FdmDokKsiegFaktury)
                throw EKvnError(QStringLiteral("Brak modułu dokumentów księgowych"));
            SetWysylkaMaila(FDostepnyMail);
        }
        if (program)
            UstawPodpisujacego(program->UserKey,
                               (program->UserLastName + u' ' + program->UserFirstName).trimmed());
        Banki->clear();
        Banki->addItem(QString(), QString());
        const QString banki = PodmiotParams(0).SectionText(QStringLiteral("Banki"));
        for (const QString& linia : banki.split(u'\n', Qt::SkipEmptyParts))
            if (const QString l = linia.trimmed(); l.contains(u'='))
                Banki->addItem(l.section(u'=', 0, 0), l.section(u'=', 1));
    }
    TkvnPrintoutForm::Install();
    if (FPierwszaInstalacja) {
        FPierwszaInstalacja = false;
        PodlaczDane();
        FWzorDoWyboru = !TrybGrupowy();
    }
    if (TrybGrupowy()) {
        pnlGrupowe->setVisible(true);
        SplitPayment->setVisible(false);
        FraSplitPayment->setVisible(false);
        FraSplitPayment->setChecked(false);
    } else {
        pnlGrupowe->setVisible(false);
        TdmDokumentyKsiegowe& okno = *FdmDokKsiegFaktury;
        FdmDokumentyKsiegowe->UstawObiektyModulu(okno.OpisDefDokksiegowego(), okno.RoczneDaneFinansowe());
        FdmDokumentyKsiegowe->SetMiesiac(okno.Miesiac());
        FdmSprzedazZakupy->Podmiot = okno.Podmiot();
        SplitPayment->setVisible(kontekst.UwagaPodzielonejPlatnosci);
        FraSplitPayment->setVisible(kontekst.WyborPodzielonejPlatnosci);
        FraSplitPayment->setChecked(kontekst.PodzielonaPlatnosc);
    }
}

void TprnFaktury::showEvent(QShowEvent* event) {
    // The list's first layout is taken at the first show; the invoice's own comes after it.
    TkvnPrintoutForm::showEvent(event);
    if (FWzorDoWyboru) {
        FWzorDoWyboru = false;
        RunReported([this] { WybierzWzorFaktury(); });
    }
}

void TprnFaktury::WybierzWzorFaktury() {
    // One invoice: the layout of its buyer (a firm's or a person's) and of its kind (an advance
    // invoice, a correction, else the plain one) comes first, so that the first print fits it.
    const auto faktura = TdmSprzedazZakupy::RodzajFaktury(FKluczFaktury);
    if (!faktura)
        return;
    const bool firma = faktura->Firma > 0;
    if (!firma && faktura->Pacjent <= 0)
        return;
    const QString kod = faktura->PodRodzaj == u"ZAL" ? (firma ? QStringLiteral("ZAL") : QStringLiteral("ZL1"))
                        : faktura->VatKorekta == u"T"
                            ? (firma ? QStringLiteral("KFF") : QStringLiteral("KFO"))
                            : (firma ? QStringLiteral("FKF") : QStringLiteral("FKO"));
    if (GetReportType() != kod && FindReport(kod))
        ChangeReport();
}

void TprnFaktury::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
}

QStringList TprnFaktury::RejestryFaktur() const {
    QStringList lista;
    if (!FObjFinanse)
        return lista;
    const int rok = Rok->currentData().toInt();
    for (const auto& r : TdmSprzedazZakupy::RejestryFaktur(rok, FObjFinanse->Podmiot())) {
        if (!HasUserRight(QStringLiteral("FAKTURY"), QStringLiteral("FAKTURY_") + QString::number(r.Klucz), 0,
                          QStringLiteral("SEEK;EDIT;NEW"), false, false))
            continue;
        lista << QString::number(r.Klucz) + u'=' + TranslatePolish(r.Nazwa, false);
    }
    return lista;
}

void TprnFaktury::RokChange() {
    Rejestr->clear();
    for (const QString& linia : RejestryFaktur())
        Rejestr->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0).toInt());
    if (Rejestr->count() > 0)
        Rejestr->setCurrentIndex(0);
}

void TprnFaktury::UstawPodpisujacego(int AKlucz, const QString& ANazwa) {
    FPodpisuje = AKlucz;
    Podpisuje->setText(ANazwa);
}

void TprnFaktury::PodpisujeLeftButtonClick() {
    TOpenFormParams p;
    p.Modal = true;
    p.OnSetResult = [this](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            UstawPodpisujacego(Liczba(*d, "KLUCZ"),
                               (Tekst(*d, "NAZWISKO") + u' ' + Tekst(*d, "IMIE")).trimmed());
    };
    OpenForm(FskOsoby, p);
}

// --- Report runs ----------------------------------------------------------------------------------

void TprnFaktury::UstawZmienneFaktury() {
    SetReportVariable(QStringLiteral("Podpisuje"), Podpisuje->text());
    if (!Banki->currentData().toString().isEmpty()) {
        SetReportVariable(QStringLiteral("NazwaBanku"), Banki->currentText());
        SetReportVariable(QStringLiteral("KontoBankowe"), Banki->currentData().toString());
    } else if (dmFirmy() && MaWiersz(dmFirmy()->Firmy())) {
        SetReportVariable(QStringLiteral("NazwaBanku"), Tekst(*dmFirmy()->Firmy(), "BANK"));
        SetReportVariable(QStringLiteral("KontoBankowe"), Tekst(*dmFirmy()->Firmy(), "KONTO"));
    }
}

void TprnFaktury::UstawWarunkiWykazu() {
    const int rejestr = Rejestr->currentData().toInt();
    if (rejestr <= 0)
        throw EKvnError(QStringLiteral("Brak rejestru faktur"));
    const int rok = Rok->currentData().toInt();
    FdmDokumentyKsiegowe->UstawObiektyModulu(rejestr, &FObjFinanse->DaneRoczne(FObjFinanse->Podmiot(), rok));
    FdmDokumentyKsiegowe->SetMiesiac(Miesiac->value());
    FdmSprzedazZakupy->Podmiot = FObjFinanse->Podmiot();
    TKvnOpenDataObject& o = FOpenDataObject;
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychRok"))->SetAsString(QString::number(rok));
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychMiesiac"))
        ->SetAsString(QString::number(Miesiac->value()));
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychDefinicja"))->SetAsInteger(rejestr);
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychNrPocz"))->SetAsString(Nr_od->text().trimmed());
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychNrKon"))->SetAsString(Nr_do->text().trimmed());
    o.FieldByName(QStringLiteral("AdrMail"))->SetAsInteger(AdrMail->currentIndex());
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychKlucz"))->SetAsInteger(0);
    const QString typ = GetReportType();
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychFirmaOsoba"))
        ->SetAsInteger(WTekscie(kRaportyFirm, typ)   ? 1
                       : WTekscie(kRaportyOsob, typ) ? 2
                                                     : 0);
}

void TprnFaktury::OtworzWykazFaktur(bool APodzielona) {
    UstawZmienneFaktury();
    SetReportVariable(QStringLiteral("SplitPayment"),
                      APodzielona ? QStringLiteral("true") : QStringLiteral("false"));
    if (TrybGrupowy())
        UstawWarunkiWykazu();
    else
        FOpenDataObject.FieldByName(QStringLiteral("WykazDokumentowKsiegowychKlucz"))
            ->SetAsInteger(FKluczFaktury);
    FdmDokumentyKsiegowe->WykazDokumentowOtworz(FOpenDataObject);
    WykazFakturZmiana();
}

void TprnFaktury::KvnFakturaBegin(const QString& ATyp) {
    OtworzWykazFaktur(FraSplitPayment->isVisible() && FraSplitPayment->isChecked());
    if (!TrybGrupowy()) {
        if (MaWiersz(FdmDokumentyKsiegowe->DokumentyKsiegowe()))
            FdmDokumentyKsiegowe->TestPoprawnosciDlaSprzedazy(true);
        SprawdzOdbiorce(ATyp);
    }
}

void TprnFaktury::KvnNFZFraBegin() {
    OtworzWykazFaktur(false);
}

void TprnFaktury::SprawdzOdbiorce(const QString& ATyp) {
    KvnDataSet* w = FdmDokumentyKsiegowe->WykazDokumentow();
    if (!MaWiersz(w))
        return;
    if (WTekscie(kRaportyFirm, ATyp) && Liczba(*w, "FIRMA") <= 0)
        throw EKvnError(QStringLiteral("Faktura nie jest dla firmy"));
    if (WTekscie(kRaportyOsob, ATyp) && Liczba(*w, "PACJENT") <= 0)
        throw EKvnError(QStringLiteral("Faktura nie jest dla osoby"));
}

void TprnFaktury::ZamknijOdbiorcow() {
    FdmDokumentyKsiegowe->DokumentyKsiegowe()->Close();
    FdmSprzedazZakupy->SpecyfikacjaFaktury()->Close();
    FdmFirmy->Firmy()->Close();
    FdmFirmy->FirmaNaDzien()->Close();
    FdmCentrala->Firmy()->Close();
    FdmCentrala->FirmaNaDzien()->Close();
    FdmPacjenci->Pacjenci()->Close();
}

void TprnFaktury::WykazFakturZmiana() {
    ZamknijOdbiorcow();
    KvnDataSet* w = FdmDokumentyKsiegowe->WykazDokumentow();
    if (!MaWiersz(w))
        return;
    const int klucz = Liczba(*w, "KLUCZ");
    if (klucz <= 0)
        return;
    FdmDokumentyKsiegowe->SetKluczDokumentu(klucz);
    FdmSprzedazZakupy->SpecyfikacjaFakturyOtworz(klucz, false);
    KvnDataSet& h = *FdmDokumentyKsiegowe->DokumentyKsiegowe();
    if (const int firma = Liczba(h, "FIRMA"); firma > 0) {
        FdmFirmy->SetKluczFirmy(firma);
        const QDate dzien = h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date();
        FdmFirmy->FirmaNaDzienOtworz(dzien);
        if (const int centrala = Liczba(*FdmFirmy->FirmaNaDzien(), "CENTRALA"); centrala > 0) {
            FdmCentrala->SetKluczFirmy(centrala);
            FdmCentrala->FirmaNaDzienOtworz(dzien);
        }
    } else if (const int pacjent = Liczba(h, "PACJENT"); pacjent > 0) {
        FdmPacjenci->SetKluczPacjenta(pacjent);
    }
}

void TprnFaktury::KvnFakturaAfterPrint() {
    if (TrybGrupowy() || !FdmDokKsiegFaktury)
        return;
    TdmDokumentyKsiegowe& okno = *FdmDokKsiegFaktury;
    if (!okno.property(kDrukowanie).toBool())
        return;
    okno.setProperty(kDrukowanie, false);
    KvnDataSet* h = okno.DokumentyKsiegowe();
    if (!MaWiersz(h) || Liczba(*h, "KLUCZ") != FKluczFaktury || Liczba(*h, "DRUKOWAL") != 0)
        return;
    const TKvnProgram* program = TKvnProgram::Current();
    TdmDataBase::GlobalRequired().RunTransaction(
        this,
        [&](QObject*) {
            h->Edit();
            h->FieldByName(QStringLiteral("DRUKOWAL")).SetAsInteger(program ? program->UserKey : 0);
            okno.DokumentyZapisz();
        },
        {}, {});
    for (QObject* o = okno.parent(); o; o = o->parent())
        if (auto* w = qobject_cast<TfrmDokumentyKsiegoweTemplate*>(o)) {
            w->OpisStatusu();
            break;
        }
}

// --- E-mail ---------------------------------------------------------------------------------------

bool TprnFaktury::FirmaOtwarta() const {
    return MaWiersz(FdmFirmy->Firmy());
}

bool TprnFaktury::PacjentOtwarty() const {
    return MaWiersz(FdmPacjenci->Pacjenci());
}

QString TprnFaktury::AdresOdbiorcy() const {
    if (FirmaOtwarta())
        return Tekst(*FdmFirmy->Firmy(), "KORMAIL").trimmed();
    if (PacjentOtwarty())
        return Tekst(*FdmPacjenci->Pacjenci(), "ADRMAIL").trimmed();
    return {};
}

QString TprnFaktury::NazwaOdbiorcy() const {
    if (FirmaOtwarta())
        return Tekst(*FdmFirmy->Firmy(), "NAZWA");
    if (PacjentOtwarty())
        return Tekst(*FdmPacjenci->Pacjenci(), "NazwImie");
    return {};
}

void TprnFaktury::BeforeMail() {
    if (GrupowyMail()) {
        FKomMailGrupowy = {QStringLiteral("Wykaz mejli z fakturami, ") +
                               KvnClock::Instance().Now().toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                           QString()};
    } else {
        if (!FirmaOtwarta() && !PacjentOtwarty()) {
            KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
            const int firma = MaWiersz(h) ? Liczba(*h, "FIRMA") : 0;
            const int pacjent = MaWiersz(h) ? Liczba(*h, "PACJENT") : 0;
            if (firma > 0)
                FdmFirmy->SetKluczFirmy(firma);
            else if (pacjent > 0)
                FdmPacjenci->SetKluczPacjenta(pacjent);
            else
                throw EKvnError(QStringLiteral("Brak danych odbiorcy"));
        }
        // One plain mailbox only: the address goes into the envelope and the header as it is.
        if (!ZwyklyAdresMailowy(AdresOdbiorcy()))
            throw EKvnError(FirmaOtwarta() ? QStringLiteral("Brak adresu mailowego firmy")
                                           : QStringLiteral("Brak adresu mailowego osoby"));
    }
    QString temat = QStringLiteral("W załaczeniu faktura <NrFaktury>");
    QString tresc = QStringLiteral("Mail z systemu S.VORN");
    if (!AskMailData(temat, tresc))
        throw EKvnAbort();
    FMailTemat = temat;
    FMailTresc = tresc;
}

void TprnFaktury::SendMail(const QString& AFileName) {
    const auto usun = qScopeGuard([&] {
        if (GrupowyMail())
            QFile::remove(AFileName);
    });
    const QString nazwa = NazwaOdbiorcy();
    KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    const QString numer = MaWiersz(h) ? Tekst(*h, "OpisDokumentu") : QString();
    const QString temat = ReplaceFirst(FMailTemat, QStringLiteral("<NrFaktury>"), numer);
    const QString adres = AdresOdbiorcy();
    const int odbiorca = FirmaOtwarta()     ? -Liczba(*FdmFirmy->Firmy(), "KLUCZ")
                         : PacjentOtwarty() ? Liczba(*FdmPacjenci->Pacjenci(), "KLUCZ")
                                            : 0;
    KvnInteraction& i = KvnInteraction::Current();
    // An address that is no plain mailbox never reaches the server, nor another one with it.
    const TWynikWydruku wynik = ZwyklyAdresMailowy(adres)
                                    ? WyslijWydruk(*FdmSMSMail, QStringLiteral("F"), odbiorca, QString(),
                                                   adres, temat, FMailTresc, AFileName)
                                    : TWynikWydruku::BledneDane;
    if (wynik == TWynikWydruku::BledneDane) {
        if (GrupowyMail())
            FKomMailGrupowy << QStringLiteral("Błędne dane do wysyłki - ") + nazwa;
        else
            i.ShowMessage(QStringLiteral("Błędne dane do wysyłki"));
        return;
    }
    const bool wyslano = wynik == TWynikWydruku::Wyslany;
    if (GrupowyMail())
        FKomMailGrupowy << (wyslano ? QStringLiteral("FAKTURA WYSŁANA - ") + nazwa
                                    : BladWydruku(*FdmSMSMail) + QStringLiteral(" - ") + nazwa);
    else
        i.ShowMessage(wyslano
                          ? QStringLiteral("Faktura wysłana")
                          : QStringLiteral("UWAGA : Wystąpiły błędy wysyłki\r\n") + BladWydruku(*FdmSMSMail));
}

void TprnFaktury::AfterGroupMail() {
    StatusPanel2->clear();
    FOpenDataObject.FieldByName(QStringLiteral("WykazDokumentowKsiegowychKlucz"))->SetAsInteger(0);
    if (FKomMailGrupowy.isEmpty())
        return;
    QString wynik;
    ShowInfo(FKomMailGrupowy.join(u'\n'), QStringLiteral("Wykaz wysłanych faktur"), true, false, wynik);
}

void TprnFaktury::FakturaFirmyStartDividePDF() {
    FFakturyMailGrupowy.clear();
    FKomMailGrupowy.clear();
    FNrMailGrupowy = 0;
    StatusPanel2->setText(QStringLiteral("Pobieranie wykazu faktur"));
    FPrzygotowanieMailGrupowy = true;
    const auto koniec = qScopeGuard([this] { FPrzygotowanieMailGrupowy = false; });
    UstawZmienneFaktury();
    UstawWarunkiWykazu();
    FdmDokumentyKsiegowe->WykazDokumentowOtworz(FOpenDataObject);
    KvnDataSet* w = FdmDokumentyKsiegowe->WykazDokumentow();
    // The list is read without following its rows: the recipients are opened invoice by invoice.
    FsrcWykazFaktur->SetDataSet(nullptr);
    const auto podlacz = qScopeGuard([&] { FsrcWykazFaktur->SetDataSet(w); });
    if (w->Active())
        for (w->First(); !w->Eof(); w->Next())
            FFakturyMailGrupowy << QString::number(Liczba(*w, "KLUCZ")) + u'=' + Tekst(*w, "OpisDotyczy");
    if (FFakturyMailGrupowy.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do wysyłki"));
}

bool TprnFaktury::FakturaFirmyEOFDividePDF(QString& AFileName) {
    if (FNrMailGrupowy >= FFakturyMailGrupowy.size())
        return true;
    AFileName = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                      QStringLiteral("_dokument.pdf"));
    return false;
}

void TprnFaktury::FakturaFirmyNextDividePDF() {
    const QString wpis = FFakturyMailGrupowy.value(FNrMailGrupowy);
    FOpenDataObject.FieldByName(QStringLiteral("WykazDokumentowKsiegowychKlucz"))
        ->SetAsInteger(wpis.section(u'=', 0, 0).toInt());
    StatusPanel2->setText(wpis.section(u'=', 1));
    QApplication::processEvents();
    FdmDokumentyKsiegowe->WykazDokumentowOtworz(FOpenDataObject);
    WykazFakturZmiana();
    ++FNrMailGrupowy;
}
