#include "ui/grid/KvnSeekColumns.h"

#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

void KolumnyWyszukiwania(TKvnDBGrid& AGrid,
                         std::initializer_list<std::pair<const char*, const char*>> AKolumny) {
    for (const auto& [pole, tytul] : AKolumny)
        AGrid.AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    AGrid.ColumnsChanged();
    AGrid.OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}
