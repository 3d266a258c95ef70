#include "pharmacy/ptmpZestawieniaMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/PrawaApteczki.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>

TprnZestawieniaMagazynuTemplate::TprnZestawieniaMagazynuTemplate(QWidget* parent)
    : TkvnPrintoutForm(parent) {}

TprnZestawieniaMagazynuTemplate::~TprnZestawieniaMagazynuTemplate() {
    ReleaseForm(FskFirmy);
    ReleaseForm(FskZaklady);
}

void TprnZestawieniaMagazynuTemplate::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                    const QString& ARodzaj, const QString& ATypDotyczy,
                                                    int ADotyczy, const QString& APrefix,
                                                    const QString& ADomyslne) {
    if (!FPrawaApteczki || !AZakladka.isEmpty()) {
        TkvnPrintoutForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix,
                                        ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TkvnPrintoutForm::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy, APrefix,
                                    p.domyslne);
}

void TprnZestawieniaMagazynuTemplate::NadajPrawaApteczki() {
    FPrawaApteczki = true;
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
}

QString TprnZestawieniaMagazynuTemplate::NazwaJednostkiKontekstu() const {
    const int zaklad = FobjFinanse ? FobjFinanse->Zaklad() : 0;
    return zaklad > 0 ? TdmZaklady::PoleZakladu(zaklad, QStringLiteral("NAZWA")).trimmed() : QString();
}

void TprnZestawieniaMagazynuTemplate::UtworzMagazyn(const QString& ABrakKontekstu) {
    FobjFinanse = Kontekst<TKontekstFinansowApteczki>().Obiekt;
    if (!FobjFinanse)
        throw EKvnError(ABrakKontekstu);
    FobjMagazynu = std::make_unique<TobjMagazynu>();
    FobjMagazynu->Utworz(FobjFinanse);
    FMagazyn = FobjMagazynu->Magazyn();
}

void TprnZestawieniaMagazynuTemplate::WypelnijGrupy(QComboBox* AGrupa) const {
    const bool materialy = !FobjMagazynu || QString(FobjMagazynu->CTypMaterialu()) == u"M";
    AGrupa->clear();
    AGrupa->addItem(QString(), QString());
    DodajLinie(AGrupa, PodmiotParams(0).SectionText(materialy ? QStringLiteral("GrupyMaterialow")
                                                              : QStringLiteral("GrupyLeku")));
}

TKvnReport* TprnZestawieniaMagazynuTemplate::DodajRaportMagazynu(const QString& AKod, const QString& AWzorzec,
                                                                 const QString& AGlowny, QWidget* AStrona,
                                                                 bool ASqlWidoczny, const QString& ATypSql,
                                                                 const std::function<void()>& APrzed,
                                                                 bool AKlikalny) {
    TKvnReport* raport = DodajRaport(AKod, AWzorzec, AGlowny, AStrona);
    raport->SetSqlVisible(ASqlWidoczny);
    raport->SetSqlType(ATypSql);
    raport->SetOpenDataObject(&FWarunki);
    raport->OnBegin = [APrzed](TKvnReport*) { APrzed(); };
    if (AKlikalny)
        raport->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
            KlikniecieWRaporcie(item.tag);
        };
    return raport;
}

void TprnZestawieniaMagazynuTemplate::WypelnijTypyWizyty(QLabel* AEtykieta, QComboBox* ATypWizyty,
                                                         bool AZachowajWybor) const {
    const bool wgTypu = FobjMagazynu && FobjMagazynu->DoraviziWgTypuWizyty();
    AEtykieta->setVisible(wgTypu);
    ATypWizyty->setVisible(wgTypu);
    const QString wybrany = ATypWizyty->currentData().toString();
    ATypWizyty->clear();
    if (!wgTypu)
        return;
    ATypWizyty->addItem(QString(), QString());
    DodajLinie(ATypWizyty, SlownikTypowPobytow());
    if (AZachowajWybor)
        ATypWizyty->setCurrentIndex(std::max(0, ATypWizyty->findData(wybrany)));
}

void TprnZestawieniaMagazynuTemplate::DodajLinie(QComboBox* ACombo, const QString& ATekst) {
    for (const QString& linia :
         ATekst.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (linia.contains(u'='))
            ACombo->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
}

QString TprnZestawieniaMagazynuTemplate::DataWyswietlana(const QDate& AData) {
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
    return KvnFormat::FormatDateTime(format, AData.startOfDay());
}

QLabel* TprnZestawieniaMagazynuTemplate::OstatniaEtykieta(QFormLayout* AForm) {
    QLayoutItem* item = AForm->itemAt(AForm->rowCount() - 1, QFormLayout::LabelRole);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

void TprnZestawieniaMagazynuTemplate::Pokaz(std::initializer_list<QWidget*> AOkna, bool AWidoczne) {
    for (QWidget* w : AOkna)
        if (w)
            w->setVisible(AWidoczne);
}

void TprnZestawieniaMagazynuTemplate::PolaczWybor(QToolButton* AWybor, QToolButton* ACzysc,
                                                  const std::function<void()>& AWybierz,
                                                  const TUstawWybor& AUstaw) {
    connect(AWybor, &QToolButton::clicked, this, [AWybierz] { RunReported(AWybierz); });
    connect(ACzysc, &QToolButton::clicked, this, [AUstaw] { AUstaw(0, {}); });
}

void TprnZestawieniaMagazynuTemplate::PolaczWyborFirmy(QToolButton* AWybor, QToolButton* ACzysc,
                                                       const TUstawWybor& AUstaw) {
    PolaczWybor(
        AWybor, ACzysc, [this, AUstaw] { WybierzZListy(FskFirmy, "NAZWA", AUstaw); }, AUstaw);
}

void TprnZestawieniaMagazynuTemplate::PolaczWyborZakladu(QToolButton* AWybor, QToolButton* ACzysc,
                                                         const TUstawWybor& AUstaw) {
    PolaczWybor(
        AWybor, ACzysc, [this, AUstaw] { WybierzZListy(FskZaklady, "NAZWA", AUstaw); }, AUstaw);
}

void TprnZestawieniaMagazynuTemplate::UstawWybor(int& AKlucz, QLineEdit* APole, int AWartosc,
                                                 const QString& ATekst) {
    AKlucz = AWartosc;
    APole->setText(AWartosc > 0 ? ATekst : QString());
    KvnTestForm();
}
