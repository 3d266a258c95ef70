#include "pharmacy/ptmpZestawieniaProduktow.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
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
#include <QToolButton>

TprnZestawieniaProduktowTemplate::TprnZestawieniaProduktowTemplate(QWidget* parent)
    : TprnZestawieniaMagazynuTemplate(parent) {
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

    PolaczWyborFirmy(btnDostawca, btnBezDostawcy, [this](int k, const QString& n) { UstawDostawce(k, n); });
    PolaczWyborZakladu(btnJednostka, btnBezJednostki,
                       [this](int k, const QString& n) { UstawJednostke(k, n); });
}

TprnZestawieniaProduktowTemplate::~TprnZestawieniaProduktowTemplate() = default;

TdmProduktyMagazynu* TprnZestawieniaProduktowTemplate::dmProdukty() const {
    return FobjMagazynu ? FobjMagazynu->dmProduktyMagazynu() : nullptr;
}

TdmStanyMagazynowe* TprnZestawieniaProduktowTemplate::dmStany() const {
    return FobjMagazynu ? FobjMagazynu->dmStanyMagazynowe() : nullptr;
}

QString TprnZestawieniaProduktowTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/ZPF_%1.xml").arg(AKod);
}

void TprnZestawieniaProduktowTemplate::Install() {
    if (!Installed()) {
        UtworzMagazyn(QStringLiteral("Brak kontekstu finansowego dla zestawień produktów"));
        DodajZrodlo(QStringLiteral("WykazProduktow"), dmProdukty()->WykazProduktow());
        DodajZrodlo(QStringLiteral("WykazStanow"), dmStany()->WykazStanow());
        WypelnijGrupy(Grupa);
        DataWaznosci->setDate(KvnClock::Instance().Now().date());
        for (const char* kod : {"WPR", "BSM"}) {
            const QString typRaportu = QString::fromLatin1(kod);
            DodajRaportMagazynu(
                typRaportu, WzorzecRaportu(typRaportu),
                typRaportu == u"WPR" ? QStringLiteral("WykazProduktow") : QStringLiteral("WykazStanow"),
                tsStandard, true, typRaportu, [this, typRaportu] { PrzedRaportem(typRaportu); },
                typRaportu == u"WPR");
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
    Pokaz({lDostawca, Dostawca, btnDostawca}, wpr);
    btnBezDostawcy->setVisible(wpr && FDostawca > 0);
    WReceptariuszu->setVisible(wpr && leki);
    Pokaz({TestWaznosci, DataWaznosci, lJednostka, Jednostka, btnJednostka, lSeria, Seria}, bsm);
    btnBezJednostki->setVisible(bsm && FJednostka > 0);
}

// --- Picks -------------------------------------------------------------------------------------

void TprnZestawieniaProduktowTemplate::UstawDostawce(int AKlucz, const QString& ANazwa) {
    UstawWybor(FDostawca, Dostawca, AKlucz, ANazwa);
}

void TprnZestawieniaProduktowTemplate::UstawJednostke(int AKlucz, const QString& ANazwa) {
    UstawWybor(FJednostka, Jednostka, AKlucz, ANazwa);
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
