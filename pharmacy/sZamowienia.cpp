#include "pharmacy/sZamowienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/dZamowienia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

TskZamowienia::TskZamowienia(QWidget* parent)
    : TkvnSeekForm(parent), FOpenDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór zamówienia"));
    ORok = new TKvnComboBox(TopPanel);
    ORok->setObjectName(QStringLiteral("ORok"));
    ORok->SetDictionary(QStringLiteral("Lata"));
    ORok->OnChange = [this](QWidget*) {
        if (!FWstrzymaj)
            OpenData(false);
    };
    DodajDoPanelu(QStringLiteral("Rok"), ORok);
    Warunki_ = new TKvnRadioGroup(QStringLiteral("Stan zamówienia"), TopPanel);
    Warunki_->setObjectName(QStringLiteral("Warunki"));
    Warunki_->SetItems(
        {QStringLiteral("Wszystko"), QStringLiteral("Do realizacji"), QStringLiteral("Zrealizowane")});
    Warunki_->SetColumns(3);
    Warunki_->SetItemIndex(1);
    Warunki_->OnClick = [this](QWidget*) {
        if (!FWstrzymaj)
            OpenData(false);
    };
    DodajDoPanelu({}, Warunki_);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisDokum", "Numer"},        {"DATA_WYST", "Wystawiono"},
                   {"WARTOSC", "Wartość"},        {"OpisZakladu", "Zlecenie"},
                   {"DlaKogo", "Wykonanie"},      {"Dok_realizacji", "Realizacja"},
                   {"Data_realizacji", "W dniu"}, {"OpisPacjenta", "Pacjent"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
}

TskZamowienia::~TskZamowienia() = default;

TKontekstWyboruZamowienia TKontekstWyboruZamowienia::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmZamowienia*>(AParam), AArgs.ArgsAsString(0), AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsInteger(2), AArgs.ArgsAsBoolean(3)};
}

void TskZamowienia::Install() {
    const TKontekstWyboruZamowienia& kontekst = Kontekst<TKontekstWyboruZamowienia>();
    if (!Installed()) {
        FdmZamowienia = kontekst.Zamowienia;
        if (!FdmZamowienia)
            throw EKvnError(QStringLiteral("Brak modułu zamówień"));
        DataSource->SetDataSet(FdmZamowienia->WykazZamowien());
    }
    FWstrzymaj = true;
    if (ORok->Value() != kontekst.Rok && FdmZamowienia->WykazZamowien()->Active())
        FdmZamowienia->WykazZamowien()->Close();
    ORok->SetValue(kontekst.Rok);
    FWstrzymaj = false;
    const int zleceniodawca = kontekst.Zleceniodawca;
    const int wykonawca = kontekst.Wykonawca;
    const bool bezRealizacji = kontekst.BezRealizacji;
    FOpenDataObject->FieldByName(QStringLiteral("WykazZamowienZleceniodawca"))->SetAsInteger(zleceniodawca);
    FOpenDataObject->FieldByName(QStringLiteral("WykazZamowienWykonawca"))->SetAsInteger(wykonawca);
    Warunki_->setVisible(!bezRealizacji);
    const auto widoczna = [this](const char* pole, bool v) {
        if (TKvnGridColumn* c = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            c->Visible = v;
    };
    widoczna("OpisZakladu", wykonawca > 0 && !bezRealizacji);
    widoczna("DlaKogo", zleceniodawca > 0);
    widoczna("Dok_realizacji", !bezRealizacji);
    widoczna("Data_realizacji", !bezRealizacji);
    DataList->ColumnsChanged();
    TkvnSeekForm::Install();
}

void TskZamowienia::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = FdmZamowienia->WykazZamowien();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    FOpenDataObject->FieldByName(QStringLiteral("WykazZamowienRok"))
        ->SetAsString(ORok->Value().isEmpty() ? Kontekst<TKontekstWyboruZamowienia>().Rok : ORok->Value());
    FOpenDataObject->FieldByName(QStringLiteral("WykazZamowienWarunki"))
        ->SetAsInteger(Warunki_->isVisible() || !Warunki_->isHidden() ? Warunki_->ItemIndex() : 0);
    FdmZamowienia->WykazZamowienOtworz(*FOpenDataObject);
}
