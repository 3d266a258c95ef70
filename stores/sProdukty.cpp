#include "stores/sProdukty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QLabel>

TskProdukty::TskProdukty(QWidget* parent)
    : TkvnSeekForm(parent), m_dmProdukty(std::make_unique<TdmProduktyMagazynu>()) {
    setWindowTitle(QStringLiteral("Wybór produktu"));
    DataSource->SetDataSet(m_dmProdukty->WykazProduktow());
    CloseBeforeRefresh = true;
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    top->insertWidget(0, new QLabel(QStringLiteral("&Nazwa"), TopPanel));
    eNazwa = new TKvnEdit(TopPanel);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    eNazwa->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        OnKeyDown(sender, key, shift);
    };
    eNazwa->OnExit = [this](QWidget* sender) { OnExit(sender); };
    top->insertWidget(1, eNazwa);
    lReceptariusz = new QLabel(TopPanel);
    top->insertWidget(2, lReceptariusz);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWA_HANDLOWA", "Nazwa handlowa"},
                   {"OPIS_1", "Opis"},
                   {"JM", "JM"},
                   {"DAWKA", "Dawka"},
                   {"GRUPA", "Grupa"},
                   {"STAN", "Stan"},
                   {"MINIMUM", "Minimum"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskProdukty::~TskProdukty() {
    DataSource->SetDataSet(nullptr);
}

void TskProdukty::Install() {
    const bool leki = ArgsAsChar(0).trimmed() != u"M";
    const QString nazwa = ArgsAsString(2).trimmed();
    lReceptariusz->setText(leki && ArgsAsInteger(1) > 0 && !nazwa.isEmpty()
                               ? QStringLiteral("W receptatiuszu dla : ") + nazwa
                               : QString());
    const bool stany = ArgsAsBoolean(3) && ArgsAsInteger(1) > 0;
    for (const char* pole : {"STAN", "MINIMUM"})
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = stany;
    DataList->ColumnsChanged();
    if (const QString tekst = ArgsAsString(5).trimmed(); !tekst.isEmpty())
        eNazwa->setText(tekst);
    OpenData(false);
    TkvnSeekForm::Install();
}

void TskProdukty::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dmProdukty->WykazProduktow();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    m_dmProdukty->WykazProduktowOtworz(eNazwa->text(), ArgsAsInteger(1), ArgsAsBoolean(3), ArgsAsInteger(4),
                                       ArgsAsBoolean(6));
}
