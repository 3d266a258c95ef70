#include "pharmacy/pDokumentInwentaryzacyjny.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/dInwentaryzacja.h"
#include "platform/core/KvnError.h"
#include "registers/units/dmZaklady.h"
#include "reports/KvnReport.h"
#include "ui/actions/KvnActionList.h"

#include <QCheckBox>
#include <QVBoxLayout>

TprnDokumentInwentaryzacyjny::TprnDokumentInwentaryzacyjny(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Druk dokumentu inwentaryzacyjnego"));
    ActionList()->Info = QStringLiteral("DIN");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
    auto* strona = new QWidget;
    auto* uklad = new QVBoxLayout(strona);
    TylkoRoznice = new QCheckBox(QStringLiteral("Tylko różnice inwentaryzacyjne"), strona);
    TylkoRoznice->setObjectName(QStringLiteral("TylkoRoznice"));
    uklad->addWidget(TylkoRoznice);
    uklad->addStretch(1);
    DodajZrodlo(QStringLiteral("Dokument"));
    DodajZrodlo(QStringLiteral("DokumentMemo"));
    DodajZrodlo(QStringLiteral("Pozycje"));
    for (const char* kod : {"APT", "MGZ"}) {
        const QString k = QString::fromLatin1(kod);
        TKvnReport* raport = DodajRaport(k, QStringLiteral(":/pharmacy/printouts/DIN_%1.xml").arg(k),
                                         QStringLiteral("Pozycje"), strona);
        raport->OnBegin = [this](TKvnReport*) {
            WarunekZakresu = TylkoRoznice->isChecked() ? TylkoRoznice->text() : QString();
            SetReportVariable(QStringLiteral("WarunekZakresu"), WarunekZakresu);
        };
    }
}

TprnDokumentInwentaryzacyjny::~TprnDokumentInwentaryzacyjny() = default;

TKontekstDrukuInwentaryzacji TKontekstDrukuInwentaryzacji::ZArgumentow(const TKvnArgs& AArgs,
                                                                       QObject* AParam) {
    return {qobject_cast<TdmInwentaryzacja*>(AParam), AArgs.ArgsAsString(0)};
}

void TprnDokumentInwentaryzacyjny::Install() {
    const TKontekstDrukuInwentaryzacji& kontekst = Kontekst<TKontekstDrukuInwentaryzacji>();
    if (!Installed()) {
        FdmInwentaryzacja = kontekst.Inwentaryzacja;
        if (!FdmInwentaryzacja)
            throw EKvnError(QStringLiteral("Brak modułu inwentaryzacji"));
        Dane(QStringLiteral("Dokument")) = FdmInwentaryzacja->Inwentaryzacja();
        Dane(QStringLiteral("DokumentMemo")) = FdmInwentaryzacja->InwentaryzacjaMemo();
        Dane(QStringLiteral("Pozycje")) = FdmInwentaryzacja->PozycjaInwent();
        PodlaczDane();
    }
    TkvnPrintoutForm::Install();
    if (!kontekst.Raport.isEmpty())
        FindReport(kontekst.Raport);
}

void TprnDokumentInwentaryzacyjny::GetReportValue(const QString& name, QVariant& value) {
    if (name.compare(QStringLiteral("TYLKOROZNICE"), Qt::CaseInsensitive) == 0)
        value = TylkoRoznice->isChecked();
    else
        TkvnPrintoutForm::GetReportValue(name, value);
}

void TprnDokumentInwentaryzacyjny::SetUserRights(const QString&, const QString&, const QString& ARodzaj,
                                                 const QString&, int ADotyczy, const QString& APrefix,
                                                 const QString& ADomyslne) {
    UstawPrawaWydrukuApteczki(*this, FdmInwentaryzacja ? FdmInwentaryzacja->TypMaterialu() : QString(),
                              FdmInwentaryzacja ? FdmInwentaryzacja->Magazyn() : 0, ARodzaj, ADotyczy,
                              APrefix, ADomyslne);
}

void UstawPrawaWydrukuApteczki(TkvnReportForm& AWydruk, const QString& ATypMaterialu, int AMagazyn,
                               const QString& ARodzaj, int ADotyczy, const QString& APrefix,
                               const QString& ADomyslne) {
    if (ATypMaterialu != u"L") {
        AWydruk.TkvnReportForm::SetUserRights(QStringLiteral("MAGAZYN"), QStringLiteral("PRNMAGAZYN"),
                                              ARodzaj, QString(), ADotyczy, APrefix, ADomyslne);
        return;
    }
    // A drug store's unit group picks the tab; a group outside the known ones has none.
    const QString g = TdmZaklady::PoleZakladu(AMagazyn, QStringLiteral("GRUPA")).toUpper();
    const QString zakladka =
        g.size() == 1 && QStringLiteral("RIOBPDZT").contains(g) ? ZakladkaGrupyZakladu(g) : QString();
    AWydruk.TkvnReportForm::SetUserRights(zakladka, QStringLiteral("PRNAPTEKA"), ARodzaj, g,
                                          ADotyczy > 0 ? ADotyczy : AMagazyn, APrefix, ADomyslne);
}
