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

TKontekstSymboluSalda TKontekstSymboluSalda::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmDokumentyKsiegowe*>(AParam),
            AArgs.ArgsAsString(0),
            AArgs.ArgsAsString(1),
            AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsString(3),
            AArgs.ArgsAsBoolean(4),
            AArgs.ArgsAsBoolean(5),
            AArgs.ArgsAsString(6),
            AArgs.ArgsAsBoolean(7),
            AArgs.ArgsAsBoolean(8)};
}

void TskSymbolSalda::Install() {
    const TKontekstSymboluSalda& kontekst = Kontekst<TKontekstSymboluSalda>();
    if (!Installed()) {
        FdmDokumentyKsiegowe = kontekst.Dokumenty;
        if (!FdmDokumentyKsiegowe)
            throw EKvnError(QStringLiteral("Brak modułu dokumentów księgowych"));
        DataSource->SetDataSet(FdmDokumentyKsiegowe->WykazSald());
        FdmDokumentyKsiegowe->WykazSald()->Close();
        FKlucze = kontekst.Klucze;
        FTypDotyczy = kontekst.TypDotyczy;
        FDotyczy = kontekst.Dotyczy;
        FBlokada = kontekst.TylkoWykaz;
        FWaluta = kontekst.Waluta;
        FWar = kontekst.Warunek;
        if (FBlokada) {
            btnAnuluj->hide();
            btnPobierz->setText(QStringLiteral("OK"));
            if (Navigator)
                btnPobierz->setFixedWidth(Navigator->width());
            setWindowTitle(QStringLiteral("Wykaz sald"));
        }
        OpisDotyczy->setText(kontekst.OpisDotyczy);
        if (TKvnGridColumn* c = DataList->ColumnByFieldName(QStringLiteral("WOpis")))
            c->Visible = FWaluta;
        DataList->ColumnsChanged();
    }
    SplitPayment->setVisible(kontekst.PokazSplitPayment);
    SplitPayment->setChecked(kontekst.SplitPayment && kontekst.PokazSplitPayment);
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
