#include "pharmacy/sInwentaryzacja.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/dInwentaryzacja.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

TskInwentaryzacja::TskInwentaryzacja(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór dokumentu inwentaryzacyjnego"));
    OMiesiac = new TKvnComboBox(TopPanel);
    OMiesiac->setObjectName(QStringLiteral("OMiesiac"));
    OMiesiac->SetDictionary(QStringLiteral("Miesiace"));
    DodajDoPanelu(QStringLiteral("Okres"), OMiesiac);
    ORok = new TKvnComboBox(TopPanel);
    ORok->setObjectName(QStringLiteral("ORok"));
    ORok->SetDictionary(QStringLiteral("Lata"));
    DodajDoPanelu({}, ORok);
    for (TKvnComboBox* c : {OMiesiac, ORok})
        c->OnChange = [this](QWidget*) {
            if (!FWstrzymaj)
                OpenData(false);
        };
    DataList->AddColumn(QStringLiteral("OpisInwent"), QStringLiteral("Numer dokumentu"));
    DataList->AddColumn(QStringLiteral("DATA_WYST"), QStringLiteral("Data"));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
}

TskInwentaryzacja::~TskInwentaryzacja() = default;

TKontekstWyboruInwentaryzacji TKontekstWyboruInwentaryzacji::ZArgumentow(const TKvnArgs& AArgs,
                                                                         QObject* AParam) {
    return {qobject_cast<TdmInwentaryzacja*>(AParam), AArgs.ArgsAsString(0), AArgs.ArgsAsString(1)};
}

void TskInwentaryzacja::Install() {
    const TKontekstWyboruInwentaryzacji& kontekst = Kontekst<TKontekstWyboruInwentaryzacji>();
    if (!Installed()) {
        FdmInwentaryzacja = kontekst.Inwentaryzacja;
        if (!FdmInwentaryzacja)
            throw EKvnError(QStringLiteral("Brak modułu inwentaryzacji"));
        DataSource->SetDataSet(FdmInwentaryzacja->WykazInwent());
    }
    FWstrzymaj = true;
    ORok->SetValue(kontekst.Rok);
    OMiesiac->SetValue(kontekst.Miesiac);
    FWstrzymaj = false;
    // Another store's list is not shown for this one.
    if (FMagazyn != FdmInwentaryzacja->Magazyn() && FdmInwentaryzacja->WykazInwent()->Active())
        FdmInwentaryzacja->WykazInwent()->Close();
    FMagazyn = FdmInwentaryzacja->Magazyn();
    TkvnSeekForm::Install();
}

void TskInwentaryzacja::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = FdmInwentaryzacja->WykazInwent();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    FdmInwentaryzacja->WykazInwentOtworz(ORok->Value().toInt(), OMiesiac->Value().toInt());
}
