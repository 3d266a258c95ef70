#include "pharmacy/ptmpZestawieniaProduktow.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace {

QString DataWyswietlana(const QDate& d) {
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
    return KvnFormat::FormatDateTime(format, d.startOfDay());
}

// The caption of the form's last row, so that a hidden condition hides its caption with it.
QLabel* OstatniaEtykieta(QFormLayout* f) {
    QLayoutItem* item = f->itemAt(f->rowCount() - 1, QFormLayout::LabelRole);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

} // namespace

TprnZestawieniaProduktowTemplate::TprnZestawieniaProduktowTemplate(QWidget* parent)
    : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Zestawienia produktów"));
    ActionList()->Info = QStringLiteral("ZPF");

    tsStandard = new QWidget;
    auto* f = new QFormLayout(tsStandard);
    Grupa = new QComboBox(tsStandard);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    f->addRow(QStringLiteral("Rodzaj"), Grupa);
    WReceptariuszu = new QCheckBox(QStringLiteral("W receptariuszu jednostki"), tsStandard);
    WReceptariuszu->setObjectName(QStringLiteral("WReceptariuszu"));
    f->addRow(WReceptariuszu);
    Dostawca = PoleWyboru(tsStandard, f, QStringLiteral("Dostawca"), btnDostawca, btnBezDostawcy);
    lDostawca = OstatniaEtykieta(f);
    TestWaznosci = new QCheckBox(QStringLiteral("Ważność do dnia"), tsStandard);
    TestWaznosci->setObjectName(QStringLiteral("TestWaznosci"));
    DataWaznosci = new QDateEdit(tsStandard);
    DataWaznosci->setCalendarPopup(true);
    DataWaznosci->setDisplayFormat(KvnDateDisplay::EditFormat());
    f->addRow(TestWaznosci, DataWaznosci);
    Jednostka = PoleWyboru(tsStandard, f, QStringLiteral("Jednostka"), btnJednostka, btnBezJednostki);
    lJednostka = OstatniaEtykieta(f);
    Seria = new QLineEdit(tsStandard);
    Seria->setObjectName(QStringLiteral("Seria"));
    Seria->setToolTip(QStringLiteral("Można podać kilka serii oddzielonych średnikiem"));
    f->addRow(QStringLiteral("Seria"), Seria);
    lSeria = OstatniaEtykieta(f);
    ConditionPageControl->addTab(tsStandard, QStringLiteral("Warunki"));

    connect(btnDostawca, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzDostawce(); }); });
    connect(btnJednostka, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzJednostke(); }); });
    connect(btnBezDostawcy, &QToolButton::clicked, this, [this] { UstawDostawce(0, {}); });
    connect(btnBezJednostki, &QToolButton::clicked, this, [this] { UstawJednostke(0, {}); });
}

TprnZestawieniaProduktowTemplate::~TprnZestawieniaProduktowTemplate() {
    ReleaseForm(FskFirmy);
    ReleaseForm(FskZaklady);
}

TdmProduktyMagazynu* TprnZestawieniaProduktowTemplate::dmProdukty() const {
    return FobjMagazynu ? FobjMagazynu->dmProduktyMagazynu() : nullptr;
}

TdmStanyMagazynowe* TprnZestawieniaProduktowTemplate::dmStany() const {
    return FobjMagazynu ? FobjMagazynu->dmStanyMagazynowe() : nullptr;
}

QString TprnZestawieniaProduktowTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/ZPF_%1.xml").arg(AKod);
}

QString TprnZestawieniaProduktowTemplate::NazwaJednostkiKontekstu() const {
    const int zaklad = FobjFinanse ? FobjFinanse->Zaklad() : 0;
    return zaklad > 0 ? TdmZaklady::PoleZakladu(zaklad, QStringLiteral("NAZWA")).trimmed() : QString();
}

void TprnZestawieniaProduktowTemplate::Install() {
    if (!Installed()) {
        FobjFinanse = Kontekst<TKontekstFinansowApteczki>().Obiekt;
        if (!FobjFinanse)
            throw EKvnError(QStringLiteral("Brak kontekstu finansowego dla zestawień produktów"));
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->Utworz(FobjFinanse);
        FMagazyn = FobjMagazynu->Magazyn();
        DodajZrodlo(QStringLiteral("WykazProduktow"), dmProdukty()->WykazProduktow());
        DodajZrodlo(QStringLiteral("WykazStanow"), dmStany()->WykazStanow());
        const QString typ = FobjMagazynu->CTypMaterialu();
        Grupa->clear();
        Grupa->addItem(QString(), QString());
        const QString slownik = PodmiotParams(0).SectionText(typ == u"M" ? QStringLiteral("GrupyMaterialow")
                                                                         : QStringLiteral("GrupyLeku"));
        for (const QString& linia :
             slownik.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            if (linia.contains(u'='))
                Grupa->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
        DataWaznosci->setDate(KvnClock::Instance().Now().date());
        for (const char* kod : {"WPR", "BSM"}) {
            const QString typRaportu = QString::fromLatin1(kod);
            TKvnReport* raport = DodajRaport(typRaportu, WzorzecRaportu(typRaportu),
                                             typRaportu == u"WPR" ? QStringLiteral("WykazProduktow")
                                                                  : QStringLiteral("WykazStanow"),
                                             tsStandard);
            raport->SetSqlVisible(true);
            raport->SetSqlType(typRaportu);
            raport->SetOpenDataObject(&FWarunki);
            raport->OnBegin = [this, typRaportu](TKvnReport*) { PrzedRaportem(typRaportu); };
            if (typRaportu == u"WPR")
                raport->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
                    KlikniecieWRaporcie(item.tag);
                };
        }
    }
    TkvnPrintoutForm::Install();
}

void TprnZestawieniaProduktowTemplate::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    const QString kod = GetReportType();
    const bool wpr = kod == u"WPR";
    const bool bsm = kod == u"BSM";
    const bool leki = FobjMagazynu && FobjMagazynu->CTypMaterialu() == u'L';
    for (QWidget* w : std::initializer_list<QWidget*>{lDostawca, Dostawca, btnDostawca})
        if (w)
            w->setVisible(wpr);
    btnBezDostawcy->setVisible(wpr && FDostawca > 0);
    WReceptariuszu->setVisible(wpr && leki);
    for (QWidget* w : std::initializer_list<QWidget*>{TestWaznosci, DataWaznosci, lJednostka, Jednostka,
                                                      btnJednostka, lSeria, Seria})
        if (w)
            w->setVisible(bsm);
    btnBezJednostki->setVisible(bsm && FJednostka > 0);
}

// --- Picks -------------------------------------------------------------------------------------

void TprnZestawieniaProduktowTemplate::UstawDostawce(int AKlucz, const QString& ANazwa) {
    FDostawca = AKlucz;
    Dostawca->setText(AKlucz > 0 ? ANazwa : QString());
    KvnTestForm();
}

void TprnZestawieniaProduktowTemplate::UstawJednostke(int AKlucz, const QString& ANazwa) {
    FJednostka = AKlucz;
    Jednostka->setText(AKlucz > 0 ? ANazwa : QString());
    KvnTestForm();
}

void TprnZestawieniaProduktowTemplate::WybierzDostawce() {
    WybierzZListy(FskFirmy, "NAZWA", [this](int k, const QString& n) { UstawDostawce(k, n); });
}

void TprnZestawieniaProduktowTemplate::WybierzJednostke() {
    WybierzZListy(FskZaklady, "NAZWA", [this](int k, const QString& n) { UstawJednostke(k, n); });
}

// --- Runs --------------------------------------------------------------------------------------

void TprnZestawieniaProduktowTemplate::UstawWarunkiRaportu() {
    const QString kod = GetReportType();
    QStringList zakres;
    if (kod == u"BSM" && FJednostka > 0)
        zakres << Jednostka->text();
    if (!Grupa->currentData().toString().isEmpty())
        zakres << Grupa->currentText();
    if (kod == u"WPR") {
        if (!WReceptariuszu->isHidden() && WReceptariuszu->isChecked())
            zakres << QStringLiteral("w receptariuszu dla : ") + NazwaJednostkiKontekstu();
        if (FDostawca > 0)
            zakres << QStringLiteral("dostawca : ") + Dostawca->text();
    }
    if (kod == u"BSM") {
        if (TestWaznosci->isChecked())
            zakres << QStringLiteral("ważność do ") + DataWyswietlana(DataWaznosci->date());
        if (!Seria->text().trimmed().isEmpty())
            zakres << QStringLiteral("Seria : ") + Seria->text().trimmed();
    }
    zakres.removeAll(QString());
    WarunekZakresu = zakres.join(QStringLiteral(", "));
}

void TprnZestawieniaProduktowTemplate::PrzedRaportem(const QString& AKod) {
    TKvnOpenDataObject& o = FWarunki;
    const QString typ = FobjMagazynu->CTypMaterialu();
    const QString grupa = Grupa->currentData().toString();
    UstawWarunkiRaportu();
    if (AKod == u"WPR") {
        o.FieldByName(QStringLiteral("typ"))->SetAsString(typ);
        o.FieldByName(QStringLiteral("grupa"))->SetAsString(grupa);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(FMagazyn);
        o.FieldByName(QStringLiteral("WReceptariuszu"))
            ->SetAsBoolean(!WReceptariuszu->isHidden() && WReceptariuszu->isChecked());
        o.FieldByName(QStringLiteral("Dostawca"))->SetAsInteger(FDostawca);
        o.FieldByName(QStringLiteral("order"))
            ->SetAsString(QStringLiteral("I.Grupa, I.Nazwa, I.Nazwa_mnar, PR.Nazwa_handlowa"));
    } else {
        o.FieldByName(QStringLiteral("TypWykazuStanow"))->SetAsString(typ);
        o.FieldByName(QStringLiteral("GrupaWykazuStanow"))->SetAsString(grupa);
        o.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(FJednostka);
        o.FieldByName(QStringLiteral("StanIlosciowyWykazuStanow"))->SetAsInteger(1);
        o.FieldByName(QStringLiteral("TestWaznosciWykazuStanow"))->SetAsBoolean(TestWaznosci->isChecked());
        o.FieldByName(QStringLiteral("DataWaznosciWykazuStanow"))
            ->SetAsDateTime(DataWaznosci->date().startOfDay());
        o.FieldByName(QStringLiteral("SeriaWykazuStanow"))->SetAsString(Seria->text().trimmed());
        o.FieldByName(QStringLiteral("PorzadekWykazuStanow"))
            ->SetAsString(QStringLiteral("Z.Nazwa, I.Grupa, PR.Nazwa_handlowa, WM.Data_waznosci"));
    }
    UstawWarunkiWykazu();
    // The lists may carry the user's own condition: they are read where nothing is written.
    TdmDataBase::GlobalRequired().RunReadOnly([this, &o, &AKod] {
        if (AKod == u"WPR")
            dmProdukty()->WykazProduktowOtworz(o);
        else
            dmStany()->WykazStanowOtworz(o);
    });
}

void TprnZestawieniaProduktowTemplate::KlikniecieWRaporcie(const QString& ATag) {
    bool ok = false;
    const int klucz = ATag.section(u';', 0, 0).trimmed().toInt(&ok);
    if (!ok || klucz <= 0)
        return;
    FProdukt = klucz;
    if (OnNotModalOK())
        OnNotModalOK()(this);
}
