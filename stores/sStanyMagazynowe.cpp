#include "stores/sStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <algorithm>

TskStanyMagazynowe::TskStanyMagazynowe(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór stanu"));
    CloseBeforeRefresh = true;
    FWarunki.SetState(QStringLiteral("SZUKANIE"));
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    top->insertWidget(0, new QLabel(QStringLiteral("&Nazwa"), TopPanel));
    Nazwa = new TKvnEdit(TopPanel);
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    Nazwa->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        OnKeyDown(sender, key, shift);
    };
    Nazwa->OnExit = [this](QWidget* sender) { OnExit(sender); };
    top->insertWidget(1, Nazwa);
    TylkoNiezerowe = new TKvnCheckBox(QStringLiteral("Tylko niezerowe stany"), TopPanel);
    TylkoNiezerowe->setObjectName(QStringLiteral("TylkoNiezerowe"));
    TylkoNiezerowe->setChecked(true);
    TylkoNiezerowe->OnClick = [this](QWidget*) { RunReported([this] { OpenData(false); }); };
    top->insertWidget(2, TylkoNiezerowe);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWA_HANDLOWA", "Nazwa"},  {"POSTAC", "Postać"},    {"ILOSC", "Ilość"},
                   {"OpisJM_ewid", "JM"},        {"WARTOSC", "Wartość"},  {"SERIA", "Seria"},
                   {"DATA_WAZNOSCI", "Ważność"}, {"NazwImie", "Pacjent"}, {"KOD_KRESKOWY", "Kod kreskowy"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskStanyMagazynowe::~TskStanyMagazynowe() {
    DataSource->SetDataSet(nullptr);
}

void TskStanyMagazynowe::Install() {
    if (!Installed()) {
        FdmStanyMagazynowe = qobject_cast<TdmStanyMagazynowe*>(ParamObject());
        if (FdmStanyMagazynowe)
            DataSource->SetDataSet(FdmStanyMagazynowe->WykazStanow());
    }
    const QString typ = ArgsAsChar(0).trimmed();
    const int zaklad = ArgsAsInteger(1);
    if (zaklad != FZaklad && FdmStanyMagazynowe) {
        FdmStanyMagazynowe->WykazStanow()->Close();
        // Only a store that keeps its stock by visit type narrows the list to the caller's visit
        // type: the stock of any other store carries none, and would never be found.
        FWgTypuWizyty = false;
        if (auto* magazyn = FdmStanyMagazynowe->objMagazynu) {
            magazyn->SetMagazyn(zaklad);
            FWgTypuWizyty = magazyn->DoraviziWgTypuWizyty();
        }
    }
    FZaklad = zaklad;
    const bool niezerowe = ArgsAsBoolean(2);
    DataList->clearSelection();
    DataList->setSelectionMode(ArgsAsBoolean(5) ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    FWarunki.FieldByName(QStringLiteral("TypWykazuStanow"))->SetAsString(typ);
    // The look-up offers only what may be given out.
    FWarunki.FieldByName(QStringLiteral("StatusWykazuStanow"))->SetAsString(QStringLiteral("A"));
    FWarunki.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(zaklad);
    FWarunki.FieldByName(QStringLiteral("PacjentWykazuStanow"))->SetAsInteger(ArgsAsInteger(3));
    FWarunki.FieldByName(QStringLiteral("PobytWykazuStanow"))->SetAsInteger(ArgsAsInteger(4));
    FWarunki.FieldByName(QStringLiteral("TypWizyty"))
        ->SetAsString(FWgTypuWizyty ? ArgsAsString(7).trimmed() : QString());
    if (niezerowe)
        TylkoNiezerowe->setChecked(true);
    TylkoNiezerowe->setEnabled(!niezerowe || ArgsAsBoolean(6));
    for (const char* pole : {"POSTAC", "NazwImie"})
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = typ == u"L";
    DataList->ColumnsChanged();
    if (FdmStanyMagazynowe && !FdmStanyMagazynowe->WykazStanow()->Active())
        OpenData(false);
    TkvnSeekForm::Install();
}

void TskStanyMagazynowe::OpenData(bool ARefresh) {
    if (!FdmStanyMagazynowe)
        return;
    TKvnClientDataSet* wykaz = FdmStanyMagazynowe->WykazStanow();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    FWarunki.FieldByName(QStringLiteral("NiezeroweWykazuStanow"))->SetAsBoolean(TylkoNiezerowe->isChecked());
    FWarunki.FieldByName(QStringLiteral("NazwaWykazuStanow"))->SetAsString(Nazwa->text().trimmed());
    FdmStanyMagazynowe->WykazStanowOtworz(FWarunki);
}

QList<TWybranyStan> TskStanyMagazynowe::WybraneStany() const {
    QList<TWybranyStan> wybrane;
    KvnDataSet* wykaz = FdmStanyMagazynowe ? FdmStanyMagazynowe->WykazStanow() : nullptr;
    if (!wykaz || !wykaz->Active() || wykaz->IsEmpty())
        return wybrane;
    const auto wiersz = [&] {
        wybrane.append({wykaz->FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                        wykaz->FieldByName(QStringLiteral("KLUCZ")).AsInteger()});
    };
    QList<int> wiersze;
    if (DataList->selectionMode() == QAbstractItemView::ExtendedSelection && DataList->selectionModel())
        for (const QModelIndex& i : DataList->selectionModel()->selectedRows())
            wiersze.append(i.row());
    if (wiersze.size() <= 1) {
        wiersz();
        return wybrane;
    }
    std::sort(wiersze.begin(), wiersze.end());
    const int biezacy = wykaz->RecNo();
    for (const int w : wiersze) {
        wykaz->SetRecNo(w + 1);
        wiersz();
    }
    wykaz->SetRecNo(biezacy);
    return wybrane;
}
