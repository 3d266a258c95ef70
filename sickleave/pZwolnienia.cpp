#include "sickleave/pZwolnienia.h"

#include "sickleave/dZwolnienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "reports/KvnReport.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kBrakDanych = QStringLiteral("Brak danych zwolnienia");

} // namespace

TprnZwolnienia::TprnZwolnienia(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmZwolnieniaDruk(std::make_unique<TdmZwolnienia>()),
      FobjZwolnienia(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Drukowanie zwolnień"));
    ActionList()->Info = QStringLiteral("ZWL");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNRECEPTY\nDOMYSLNIE=SEEK\nRODZAJ=R\nTYPDOTYCZY=\n"));

    auto* strona = new QWidget(this);
    strona->setObjectName(QStringLiteral("NStandardTab"));
    auto* u = new QVBoxLayout(strona);
    rgZakres = new TKvnRadioGroup(QStringLiteral("Zakres"), strona);
    rgZakres->setObjectName(QStringLiteral("rgZakres"));
    rgZakres->SetItems({QStringLiteral("Bieżący płatnik"), QStringLiteral("Wszyscy płatnicy"),
                        QStringLiteral("Płatnicy bez profilu w PUE"),
                        QStringLiteral("Płatnicy z wyłączonym powiadamianiem")});
    rgZakres->SetItemIndex(2);
    u->addWidget(rgZakres);
    cbTylkoOstatnia = new QCheckBox(QStringLiteral("Tylko ostatnia wysyłka"), strona);
    cbTylkoOstatnia->setObjectName(QStringLiteral("cbTylkoOstatnia"));
    cbTylkoOstatnia->setChecked(true);
    u->addWidget(cbTylkoOstatnia);
    u->addStretch(1);
    ConditionPageControl->addTab(strona, QStringLiteral("Warunki"));

    TdmZwolnienia& dm = *FdmZwolnieniaDruk;
    for (const char* nazwa : {"Dokumenty", "Pacjent", "Platnicy", "Zwolnienie"})
        DodajZrodlo(QString::fromLatin1(nazwa));
    Dane(QStringLiteral("Dokumenty")) = dm.Dokumenty();
    Dane(QStringLiteral("Platnicy")) = dm.Platnicy();
    Dane(QStringLiteral("Zwolnienie")) = dm.Zwolnienia();
    const struct {
        const char *kod, *glowny;
        bool warunki;
    } raporty[] = {{"ZWL", "Dokumenty", true}, {"UNW", "Dokumenty", true}, {"STR", "Zwolnienie", false}};
    for (const auto& r : raporty) {
        const QString kod = QString::fromLatin1(r.kod);
        TKvnReport* raport = DodajRaport(kod, QStringLiteral(":/sickleave/reports/%1.xml").arg(kod),
                                         QString::fromLatin1(r.glowny), r.warunki ? strona : nullptr);
        raport->SetStandardVisible(true);
        raport->OnBegin = [this](TKvnReport* report) { Poczatek(report); };
    }

    // The payer of the document the report stands on, also while the report runs through them.
    srcDokumenty = new KvnDataSource(this);
    srcDokumenty->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaDokumentu();
    };
    srcDokumenty->SetDataSet(dm.Dokumenty());
}

TprnZwolnienia::~TprnZwolnienia() {
    srcDokumenty->SetDataSet(nullptr);
}

TKontekstDrukuZwolnien TKontekstDrukuZwolnien::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    auto* obiekt = dynamic_cast<TKvnOpenDataObject*>(AParam);
    if (!obiekt)
        return {};
    return {obiekt, obiekt->GetKvnObject<TdmPacjenci>(QStringLiteral("dmPacjenci")),
            TdmZwolnienia::ZarejestrowanyW(*obiekt)};
}

void TprnZwolnienia::Install() {
    if (!Installed()) {
        const auto& k = Kontekst<TKontekstDrukuZwolnien>();
        FobjZewnetrzny = k.Obiekt;
        if (!FobjZewnetrzny)
            throw EKvnError(QStringLiteral("Brak danych wizyty pacjenta"));
        FdmPacjenci = k.Pacjenci;
        FdmZwolnieniaBiezace = k.Zwolnienia;
        Dane(QStringLiteral("Pacjent")) = FdmPacjenci ? static_cast<KvnDataSet*>(FdmPacjenci->Pacjenci())
                                          : FdmZwolnieniaBiezace ? FdmZwolnieniaBiezace->Pacjenci
                                                                 : nullptr;
        PodlaczDane();
    }
    TkvnPrintoutForm::Install();
}

void TprnZwolnienia::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                   const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                   const QString& ADomyslne) {
    TkvnPrintoutForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    const TKvnProgram* program = TKvnProgram::Current();
    if (program && program->UserGroup.trimmed() == u"L")
        SetUserState(QStringLiteral("SEEK"), true);
}

// --- Selection -------------------------------------------------------------------------------

void TprnZwolnienia::Poczatek(TKvnReport* AReport) {
    const QString kod = AReport->ReportType();
    WybierzZwolnienie();
    if (kod == u"STR") {
        if (!MaWiersz(FdmZwolnieniaDruk->Zwolnienia()))
            throw EKvnError(kBrakDanych);
        return;
    }
    WybierzDokumenty(kod == u"UNW" ? QStringLiteral("AZLA") : QStringLiteral("ZLA"));
}

// Exactly the sick-leave window's current certificate, as saved.
void TprnZwolnienia::WybierzZwolnienie() {
    const KvnDataSet* biezace = FdmZwolnieniaBiezace ? FdmZwolnieniaBiezace->Zwolnienia() : nullptr;
    if (!MaWiersz(biezace) || !FobjZewnetrzny) {
        FdmZwolnieniaDruk->ZwolnieniaWyczysc();
        return;
    }
    TKvnOpenDataObject& o = *FobjZwolnienia;
    o.Copy(*FobjZewnetrzny);
    o.FieldByName(QStringLiteral("TylkoZwolnieniaBiezacegoZakladu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("Lp"))->SetAsInteger(Liczba(*biezace, "LP"));
    FdmZwolnieniaDruk->ZwolnieniaOtworz(o, false);
}

void TprnZwolnienia::WybierzDokumenty(const QString& ARodzaj) {
    TKvnClientDataSet& d = *FdmZwolnieniaDruk->Dokumenty();
    d.Close();
    const KvnDataSet* biezace = FdmZwolnieniaBiezace ? FdmZwolnieniaBiezace->Zwolnienia() : nullptr;
    if (!MaWiersz(FdmZwolnieniaDruk->Zwolnienia()) || !MaWiersz(biezace))
        throw EKvnError(kBrakDanych);
    using Z = TdmZwolnienia::TZakresDokumentow;
    int numer = Liczba(*biezace, "NUMER");
    int platnik = 0;
    Z zakres = Z::BezPUE;
    switch (rgZakres->ItemIndex()) {
    case 0: {
        const KvnDataSet* platnicy = FdmZwolnieniaBiezace->Platnicy();
        if (!MaWiersz(platnicy))
            throw EKvnError(kBrakDanych);
        zakres = Z::Platnika;
        numer = Liczba(*platnicy, "NUMER");
        platnik = Liczba(*platnicy, "LP");
        break;
    }
    case 1:
        zakres = Z::Wszystkie;
        break;
    case 3:
        zakres = Z::BezPowiadamiania;
        break;
    default:
        break;
    }
    FdmZwolnieniaDruk->DokumentyWgZakresuOtworz(zakres, numer, platnik, ARodzaj,
                                                cbTylkoOstatnia->isChecked());
    if (d.IsEmpty())
        throw EKvnError(kBrakDanych);
    ZmianaDokumentu();
}

void TprnZwolnienia::ZmianaDokumentu() {
    const KvnDataSet* d = FdmZwolnieniaDruk->Dokumenty();
    if (!Installed() || !MaWiersz(d))
        return;
    FdmZwolnieniaDruk->PlatnikDokumentuOtworz(Liczba(*d, "NUMER"), Liczba(*d, "PLATNIK"));
}
