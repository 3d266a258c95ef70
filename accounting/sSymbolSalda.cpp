#include "accounting/sSymbolSalda.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCheckBox>
#include <QLabel>

TskSymbolSalda::TskSymbolSalda(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór symbolu salda"));
    OpisDotyczy = new QLabel(TopPanel);
    OpisDotyczy->setObjectName(QStringLiteral("OpisDotyczy"));
    DodajDoPanelu({}, OpisDotyczy);
    SplitPayment = new QCheckBox(QStringLiteral("Mechanizm podzielonej płatności - split payment"), TopPanel);
    SplitPayment->setObjectName(QStringLiteral("SplitPayment"));
    DodajDoPanelu({}, SplitPayment);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"SymbolKonta", "Konto"},      {"SYMBOL", "Symbol dowodu"},
                   {"SWINIEN", "WINIEN"},         {"SMA", "MA"},
                   {"SMAVAT", "W tym VAT"},       {"WOpis", "Waluta"},
                   {"Przelew", "Przelew"},        {"PrzelewVat", "W tym VAT"},
                   {"OpisDokumentu", "Dokument"}, {"Data_wyst", "Z dnia"},
                   {"Data_plat", "Płatność"},     {"TypPlatnosci", "TypPlatnosci"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
}

void TskSymbolSalda::Install() {
    if (!Installed()) {
        FdmDokumentyKsiegowe = qobject_cast<TdmDokumentyKsiegowe*>(ParamObject());
        if (!FdmDokumentyKsiegowe)
            throw EKvnError(QStringLiteral("Brak modułu dokumentów księgowych"));
        DataSource->SetDataSet(FdmDokumentyKsiegowe->WykazSald());
        FdmDokumentyKsiegowe->WykazSald()->Close();
        FKlucze = ArgsAsString(0);
        FTypDotyczy = ArgsAsString(1);
        FDotyczy = ArgsAsInteger(2);
        FBlokada = ArgsAsBoolean(4);
        FWaluta = ArgsAsBoolean(5);
        FWar = ArgsAsString(6);
        if (FBlokada) {
            btnAnuluj->hide();
            btnPobierz->setText(QStringLiteral("OK"));
            if (Navigator)
                btnPobierz->setFixedWidth(Navigator->width());
            setWindowTitle(QStringLiteral("Wykaz sald"));
        }
        OpisDotyczy->setText(ArgsAsString(3));
        if (TKvnGridColumn* c = DataList->ColumnByFieldName(QStringLiteral("WOpis")))
            c->Visible = FWaluta;
        DataList->ColumnsChanged();
    }
    SplitPayment->setVisible(ArgsAsBoolean(8));
    SplitPayment->setChecked(ArgsAsBoolean(7) && ArgsAsBoolean(8));
    TkvnSeekForm::Install();
}

void TskSymbolSalda::OpenData(bool ARefresh) {
    if (!FdmDokumentyKsiegowe)
        return;
    TKvnClientDataSet* w = FdmDokumentyKsiegowe->WykazSald();
    if (ARefresh && w->Active()) {
        w->Refresh();
        return;
    }
    if (!w->Active())
        FdmDokumentyKsiegowe->WykazSaldOtworz(FKlucze, FTypDotyczy, FDotyczy, FWar, false);
}

void TskSymbolSalda::SetResult() {
    TkvnSeekForm::SetResult();
    KvnDataSet* w = DataSet();
    WybranySymbolSalda = MaWiersz(w) ? w->FieldByName(QStringLiteral("SYMBOL")).AsString() : QString();
    WybranySplitPayment = SplitPayment->isChecked();
}
