#include "stores/ptmpStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace {

bool RaportProduktu(const QString& kod) {
    return kod == u"WDP" || kod == u"SPP";
}

bool RaportDokumentow(const QString& kod) {
    return kod == u"WDP" || kod == u"WDS";
}

} // namespace

TprnStanyMagazynoweTemplate::TprnStanyMagazynoweTemplate(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Raporty dla stanów magazynowych"));
    ActionList()->Info = QStringLiteral("SMG");
    FWarunki.SetState(QStringLiteral("STANYPRODUKTYMAGAZYNU"));

    tsStandard = new QWidget;
    auto* f = new QFormLayout(tsStandard);
    Typ_dokum = new QComboBox(tsStandard);
    Typ_dokum->setObjectName(QStringLiteral("Typ_dokum"));
    f->addRow(QStringLiteral("Typ dokumentu"), Typ_dokum);
    OkresOd = new QDateEdit(tsStandard);
    OkresDo = new QDateEdit(tsStandard);
    f->addRow(QStringLiteral("Za okres od"), OkresOd);
    f->addRow(QStringLiteral("do"), OkresDo);
    DotZakladu = PoleWyboru(tsStandard, f, QStringLiteral("Dotyczy zakladu"), btnZaklad, btnBezZakladu);
    DotFirmy = PoleWyboru(tsStandard, f, QStringLiteral("Dotyczy firmy"), btnFirma, btnBezFirmy);
    ConditionPageControl->addTab(tsStandard, QStringLiteral("Warunki"));
    tsOgolne = new QWidget;
    auto* g = new QFormLayout(tsOgolne);
    StanNa = new QDateEdit(tsOgolne);
    g->addRow(QStringLiteral("Stan na"), StanNa);
    ConditionPageControl->addTab(tsOgolne, QStringLiteral("Warunki ogólne"));
    for (QDateEdit* e : {OkresOd, OkresDo, StanNa}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    connect(btnZaklad, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzZaklad(); }); });
    connect(btnFirma, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzFirme(); }); });
    connect(btnBezZakladu, &QToolButton::clicked, this, [this] { UstawZaklad(0, {}); });
    connect(btnBezFirmy, &QToolButton::clicked, this, [this] { UstawFirme(0, {}); });
}

TprnStanyMagazynoweTemplate::~TprnStanyMagazynoweTemplate() {
    ReleaseForm(FskZaklady);
    ReleaseForm(FskFirmy);
}

TKvnReport* TprnStanyMagazynoweTemplate::Dodaj(const QString& kod, QWidget* strona) {
    TKvnReport* raport = DodajRaport(kod, WzorzecRaportu(kod), QStringLiteral("WykazObrotow"), strona);
    raport->SetSqlVisible(true);
    raport->SetSqlType(QStringLiteral("SMG"));
    raport->SetOpenDataObject(&FWarunki);
    // The turnover list may carry the user's own condition: it is read where nothing is written.
    raport->OnBegin = [this, kod](TKvnReport*) {
        TdmDataBase::GlobalRequired().RunReadOnly([this, &kod] { PrzedRaportem(kod); });
    };
    return raport;
}

QString TprnStanyMagazynoweTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/stores/printouts/SMG_%1.xml").arg(AKod);
}

TKontekstRaportowMagazynu TKontekstRaportowMagazynu::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TobjMagazynu*>(AParam)};
}

void TprnStanyMagazynoweTemplate::Install() {
    if (!Installed()) {
        FobjMagazynu = Kontekst<TKontekstRaportowMagazynu>().Magazyn;
        if (!FobjMagazynu)
            throw EKvnError(QStringLiteral("Brak obiektu magazynu dla raportów stanów magazynowych"));
        FdmProdukty = FobjMagazynu->dmProduktyMagazynu();
        FdmDokumenty = FobjMagazynu->dmDokumentyMagazynowe();
        FdmStany = FobjMagazynu->dmStanyMagazynowe();
        FMagazyn = FobjMagazynu->Magazyn();
        DodajZrodlo(QStringLiteral("WykazObrotow"), FdmDokumenty->WykazObrotow());
        DodajZrodlo(QStringLiteral("Indeks"), FdmProdukty->Indeks());
        DodajZrodlo(QStringLiteral("Produkt"), FdmProdukty->Produkty());
        DodajZrodlo(QStringLiteral("StanMagazynu"), FdmStany->WMagazynie());
        Dodaj(QStringLiteral("WDP"), tsStandard);
        Dodaj(QStringLiteral("SPP"), tsOgolne);
        Dodaj(QStringLiteral("WDS"), tsStandard);
        Dodaj(QStringLiteral("SPS"), tsOgolne);
        Typ_dokum->clear();
        Typ_dokum->addItem(QString(), QString());
        for (const QString& linia :
             {QStringLiteral("+=Dokumenty przychodowe"), QStringLiteral("-=Dokumenty rozchodowe"),
              QStringLiteral("/=Przeszacowania")})
            Typ_dokum->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
        for (const char* sekcja :
             {"TypyDokumentowPrzychodu", "TypyDokumentowRozchodu", "PozostaleDokumentyObrotowe"}) {
            const QString tekst = PodmiotParams(0).SectionText(QString::fromLatin1(sekcja));
            for (const QString& linia :
                 tekst.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                if (linia.contains(u'='))
                    Typ_dokum->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
        }
        const QDate dzis = KvnClock::Instance().Now().date();
        OkresOd->setDate(QDate(dzis.year(), 1, 1));
        OkresDo->setDate(dzis);
        StanNa->setDate(dzis);
    }
    TkvnPrintoutForm::Install();
}

void TprnStanyMagazynoweTemplate::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    btnBezZakladu->setVisible(FZaklad > 0);
    btnBezFirmy->setVisible(FFirma > 0);
}

void TprnStanyMagazynoweTemplate::UstawZaklad(int AKlucz, const QString& ANazwa) {
    FZaklad = AKlucz;
    DotZakladu->setText(AKlucz > 0 ? ANazwa : QString());
    KvnTestForm();
}

void TprnStanyMagazynoweTemplate::UstawFirme(int AKlucz, const QString& ANazwa) {
    FFirma = AKlucz;
    DotFirmy->setText(AKlucz > 0 ? ANazwa : QString());
    KvnTestForm();
}

void TprnStanyMagazynoweTemplate::WybierzZaklad() {
    WybierzZListy(FskZaklady, "NAZWA", [this](int k, const QString& n) { UstawZaklad(k, n); });
}

void TprnStanyMagazynoweTemplate::WybierzFirme() {
    WybierzZListy(FskFirmy, "NAZWA", [this](int k, const QString& n) { UstawFirme(k, n); });
}

void TprnStanyMagazynoweTemplate::UstawWarunkiRaportu() {
    const QString kod = GetReportType();
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
    if (RaportDokumentow(kod)) {
        WarunekOkresu = KvnFormat::FormatDateTime(format, OkresOd->date().startOfDay()) +
                        QStringLiteral("  -  ") +
                        KvnFormat::FormatDateTime(format, OkresDo->date().startOfDay());
        // Only what is chosen, without empty parts.
        QStringList zakres;
        if (!Typ_dokum->currentData().toString().isEmpty())
            zakres << Typ_dokum->currentText();
        if (FZaklad > 0)
            zakres << DotZakladu->text();
        if (FFirma > 0)
            zakres << DotFirmy->text();
        WarunekZakresu = zakres.join(QStringLiteral(", "));
    } else {
        WarunekOkresu =
            QStringLiteral("Stan na ") + KvnFormat::FormatDateTime(format, StanNa->date().startOfDay());
        WarunekZakresu.clear();
    }
}

void TprnStanyMagazynoweTemplate::PrzedRaportem(const QString& kod) {
    TKvnOpenDataObject& o = FWarunki;
    const bool produkt = RaportProduktu(kod);
    // A store of the hospital pharmacy's group reports a product over every store.
    int magazyn = FMagazyn;
    if (produkt && FMagazyn > 0 &&
        TdmZaklady::PoleZakladu(FMagazyn, QStringLiteral("GRUPA")).trimmed() == u"T")
        magazyn = 0;
    o.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(magazyn);
    UstawWarunkiRaportu();
    o.FieldByName(QStringLiteral("WykazObrotowRodzajDanych"))->SetAsInteger(RaportDokumentow(kod) ? 0 : 1);
    o.FieldByName(QStringLiteral("WykazObrotowTyp_dokum"))->SetAsString(Typ_dokum->currentData().toString());
    o.FieldByName(QStringLiteral("WykazObrotowPocz"))->SetAsDateTime(OkresOd->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowKon"))->SetAsDateTime(OkresDo->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowZaklad_przyj"))->SetAsInteger(FZaklad);
    o.FieldByName(QStringLiteral("WykazObrotowFirma"))->SetAsInteger(FFirma);
    o.FieldByName(QStringLiteral("WykazObrotowStanNa"))->SetAsDateTime(StanNa->date().startOfDay());
    const int klucz =
        produkt ? (MaWiersz(FdmProdukty->Produkty()) ? Liczba(*FdmProdukty->Produkty(), "KLUCZ") : 0)
                : (MaWiersz(FdmStany->WMagazynie()) ? Liczba(*FdmStany->WMagazynie(), "KLUCZ") : 0);
    o.FieldByName(QStringLiteral("WykazObrotowProdukt"))->SetAsInteger(produkt ? klucz : 0);
    o.FieldByName(QStringLiteral("WykazObrotowWMagazynie"))->SetAsInteger(produkt ? 0 : klucz);
    FdmDokumenty->WykazObrotowOtworz(o);
}
