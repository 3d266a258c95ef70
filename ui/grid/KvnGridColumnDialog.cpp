#include "ui/grid/KvnGridColumnDialog.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// A filter line is key=text; the key is a run of values between bars and may hold "=" itself.
QString FilterKey(const QString& line) {
    const qsizetype end = line.indexOf(QStringLiteral("|="));
    return end >= 0 ? line.left(end + 1) : line;
}

QString FilterText(const QString& line) {
    const qsizetype end = line.indexOf(QStringLiteral("|="));
    return end >= 0 ? line.mid(end + 2) : line.section(u'=', 1);
}

QString ColumnTitle(const TKvnGridColumn* column) {
    if (!column)
        return {};
    return column->Caption();
}

constexpr int kLineRole = Qt::UserRole + 1;

} // namespace

TdlgGridColumnDialog::TdlgGridColumnDialog(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Obsługa kolumny grida"));
    resize(440, 520);
    BuildWindow();
    BuildActions();
}

TdlgGridColumnDialog::~TdlgGridColumnDialog() = default;

TKontekstKolumnyGrida TKontekstKolumnyGrida::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TKvnDBGrid*>(AParam), nullptr};
}

TKvnDBGrid* TdlgGridColumnDialog::Grid() const {
    return Kontekst<TKontekstKolumnyGrida>().Grid;
}

void TdlgGridColumnDialog::BuildWindow() {
    QVBoxLayout* layout = DataLayout();
    QWidget* content = layout->parentWidget();
    Sortowanie = new TKvnRadioGroup(QString(), content);
    Sortowanie->setObjectName(QStringLiteral("Sortowanie"));
    Sortowanie->SetItems({QStringLiteral("Bez sortowania"), QStringLiteral("Sortowanie rosnace"),
                          QStringLiteral("Sortowanie malejące")});
    layout->addWidget(Sortowanie);

    auto* szukajRow = new QHBoxLayout;
    auto* szukajLabel = new QLabel(QStringLiteral("&Szukaj"), content);
    Szukaj = new TKvnEdit(content);
    Szukaj->setObjectName(QStringLiteral("Szukaj"));
    szukajLabel->setBuddy(Szukaj);
    szukajRow->addWidget(szukajLabel);
    szukajRow->addWidget(Szukaj, 1);
    layout->addLayout(szukajRow);

    auto* sumaRow = new QHBoxLayout;
    btnSumuj = new TKvnBitBtn(QStringLiteral("Sumuj"), content);
    btnSumuj->setObjectName(QStringLiteral("btnSumuj"));
    Suma = new TKvnEdit(content);
    Suma->setObjectName(QStringLiteral("Suma"));
    Suma->SetReadOnly(true);
    sumaRow->addWidget(btnSumuj);
    sumaRow->addWidget(Suma, 1);
    layout->addLayout(sumaRow);

    Filtrowanie = new TKvnCheckBox(QStringLiteral("Filtrowanie danych"), content);
    Filtrowanie->setObjectName(QStringLiteral("Filtrowanie"));
    layout->addWidget(Filtrowanie);
    DaneFiltru = new TKvnCheckListBox(content);
    DaneFiltru->setObjectName(QStringLiteral("DaneFiltru"));
    layout->addWidget(DaneFiltru, 1);
    auto* filtrButtons = new QHBoxLayout;
    btnWszystkie = new TKvnBitBtn(QStringLiteral("+"), content);
    btnZadne = new TKvnBitBtn(QStringLiteral("-"), content);
    btnZastosuj = new TKvnBitBtn(QStringLiteral("Zastosuj"), content);
    filtrButtons->addWidget(btnWszystkie);
    filtrButtons->addWidget(btnZadne);
    filtrButtons->addStretch(1);
    filtrButtons->addWidget(btnZastosuj);
    layout->addLayout(filtrButtons);

    lblSort = new QLabel(content);
    lblFiltr = new QLabel(content);
    layout->addWidget(lblSort);
    layout->addWidget(lblFiltr);

    btnOK()->setText(QStringLiteral("Zamknij"));
    acnOK()->setText(QStringLiteral("Zamknij"));
    btnCancel()->hide();

    Sortowanie->OnClick = [this](QWidget*) {
        if (!m_loading)
            RunReported([this] { SortowanieClick(); });
    };
    connect(Szukaj, &QLineEdit::textEdited, this, [this] { RunReported([this] { SzukajChange(); }); });
    connect(Filtrowanie, &QCheckBox::clicked, this, [this] { RunReported([this] { FiltrowanieClick(); }); });
    DaneFiltru->OnClickCheck = [this](QWidget*) { FilterTouched(); };
}

void TdlgGridColumnDialog::BuildActions() {
    TKvnActionList* list = ActionList();
    actSortowanie = new TKvnCustomAction(list);
    actSortowanie->SetActionStates(QStringLiteral("[FORM]\nSORTENABLED\n"));
    actSortowanie->RegisterControl(Sortowanie);

    actSzukaj = new TKvnCustomAction(list);
    actSzukaj->SetActionStates(QStringLiteral("[FORM]\nSEEKENABLED\n"));
    actSzukaj->RegisterControl(Szukaj);

    actSumuj = new TKvnAction(list, QStringLiteral("Sumuj"));
    actSumuj->SetActionStates(QStringLiteral("[FORM]\nSUMENABLED\n"));
    actSumuj->OnExecute = [this](QObject*) { SumujExecute(); };
    btnSumuj->SetKvnAction(actSumuj);

    actFiltrowanie = new TKvnCustomAction(list);
    actFiltrowanie->SetActionStates(QStringLiteral("[FORM]\nFILTRENABLED\n"));
    actFiltrowanie->RegisterControl(Filtrowanie);

    actZastosuj = new TKvnAction(list, QStringLiteral("Zastosuj"));
    actZastosuj->SetActionStates(QStringLiteral("[FORM]\nFILTRENABLED\nFILTRCHANGED\nFILTRTOSAVE\n"));
    actZastosuj->OnExecute = [this](QObject*) { ZastosujExecute(); };
    btnZastosuj->SetKvnAction(actZastosuj);

    actWszystkie = new TKvnAction(list, QStringLiteral("+"));
    actWszystkie->SetActionStates(QStringLiteral("[FORM]\nFILTRENABLED\nISFILTRDATA\n"));
    actWszystkie->OnExecute = [this](QObject*) {
        DaneFiltru->AllCheck();
        FilterTouched();
    };
    btnWszystkie->SetKvnAction(actWszystkie);

    actZadne = new TKvnAction(list, QStringLiteral("-"));
    actZadne->SetActionStates(QStringLiteral("[FORM]\nFILTRENABLED\nISFILTRDATA\n"));
    actZadne->OnExecute = [this](QObject*) {
        DaneFiltru->ClearChecked();
        FilterTouched();
    };
    btnZadne->SetKvnAction(actZadne);
}

void TdlgGridColumnDialog::Install() {
    TdlgDialogs::Install();
    const QScopedValueRollback loading(m_loading, true);
    if (TKvnGridColumn* kolumna = Kontekst<TKontekstKolumnyGrida>().Kolumna)
        Column = kolumna;
    TKvnDBGrid* grid = Grid();
    const bool known = grid && Column;
    SetFormState(QStringLiteral("SORTENABLED"), known && grid->CanSort(Column));
    SetFormState(QStringLiteral("SEEKENABLED"), known && grid->CanSeekData(Column));
    SetFormState(QStringLiteral("SUMENABLED"), known && grid->CanSumColumn(Column));
    SetFormState(QStringLiteral("FILTRENABLED"), known && !grid->ColumnDataFields(Column).isEmpty());
    setWindowTitle(ColumnTitle(Column));
    Szukaj->clear();
    Suma->clear();

    auto* dataSet = known ? qobject_cast<TKvnClientDataSet*>(grid->DataSet()) : nullptr;
    int sort = 0;
    if (known && dataSet && grid->SortServicedColumn() == Column && dataSet->KvnIsSort())
        sort = dataSet->KvnSortOrder() == u"DESC" ? 2 : dataSet->KvnSortOrder() == u"ASC" ? 1 : 0;
    Sortowanie->SetItemIndex(sort);

    const bool filtered =
        known && dataSet && grid->FilterServicedColumn() == Column && dataSet->KvnIsFilter();
    Filtrowanie->setChecked(filtered);
    if (filtered) {
        QStringList keys;
        for (const QString& line : dataSet->KvnFilterData().split(u'\n', Qt::SkipEmptyParts))
            keys << FilterKey(line.endsWith(u'\r') ? line.chopped(1) : line);
        FillFilterList(dataSet->KvnFilterValues(), keys);
    } else {
        FillFilterList({}, {});
    }
    if (GetFormState(QStringLiteral("SEEKENABLED")))
        Szukaj->setFocus();
    m_filterChanged = false;
}

void TdlgGridColumnDialog::FillFilterList(const QStringList& values, const QStringList& checkedKeys) {
    m_values = values;
    const QSignalBlocker blocker(DaneFiltru);
    DaneFiltru->clear();
    for (const QString& line : values) {
        auto* item = new QListWidgetItem(FilterText(line), DaneFiltru);
        item->setData(Qt::UserRole, FilterKey(line));
        item->setData(kLineRole, line);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checkedKeys.contains(FilterKey(line)) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TdlgGridColumnDialog::CheckedValues() const {
    QStringList lines;
    for (int i = 0; i < DaneFiltru->count(); ++i)
        if (DaneFiltru->item(i)->checkState() == Qt::Checked)
            lines << DaneFiltru->item(i)->data(kLineRole).toString();
    return lines;
}

void TdlgGridColumnDialog::FilterTouched() {
    if (m_loading)
        return;
    m_filterChanged = true;
    if (TKvnDBGrid* grid = Grid())
        grid->viewport()->update();
}

void TdlgGridColumnDialog::SortowanieClick() {
    TKvnDBGrid* grid = Grid();
    if (!grid || !Column)
        return;
    switch (Sortowanie->ItemIndex()) {
    case 0:
        grid->UnSort();
        break;
    case 1:
        grid->SortColumn(Column, QStringLiteral("ASC"));
        break;
    case 2:
        grid->SortColumn(Column, QStringLiteral("DESC"));
        break;
    default:
        break;
    }
}

void TdlgGridColumnDialog::SzukajChange() {
    TKvnDBGrid* grid = Grid();
    const QString text = Szukaj->text();
    if (!grid || !Column || text.isEmpty())
        return;
    const bool found = grid->SeekData(Column, text);
    QPalette palette = Szukaj->palette();
    const TKvnProgram* program = TKvnProgram::Current();
    const QColor warning =
        program && program->ColorWarning.isValid() ? program->ColorWarning : QColor(Qt::red);
    palette.setColor(QPalette::Text, found ? QWidget::palette().color(QPalette::Text) : warning);
    Szukaj->setPalette(palette);
}

void TdlgGridColumnDialog::SumujExecute() {
    TKvnDBGrid* grid = Grid();
    if (grid && Column)
        Suma->setText(grid->SumColumn(Column));
}

void TdlgGridColumnDialog::FiltrowanieClick() {
    TKvnDBGrid* grid = Grid();
    if (!grid || !Column)
        return;
    if (Filtrowanie->isChecked()) {
        grid->CloseFilter();
        QStringList values;
        grid->CreateFilterData(Column, values);
        FillFilterList(values, {});
        DaneFiltru->AllCheck();
    } else {
        FillFilterList({}, {});
    }
    m_filterChanged = true;
    grid->viewport()->update();
}

void TdlgGridColumnDialog::ZastosujExecute() {
    TKvnDBGrid* grid = Grid();
    if (!grid || !Column)
        return;
    if (Filtrowanie->isChecked()) {
        const QStringList checked = CheckedValues();
        QStringList texts;
        for (const QString& line : checked)
            texts << FilterText(line);
        grid->ApplyFilterData(Column, m_values, checked.join(u'\n'), texts.join(QStringLiteral(", ")));
    } else {
        grid->CloseFilter();
    }
    m_filterChanged = false;
}

void TdlgGridColumnDialog::KvnTestForm() {
    SetFormState(QStringLiteral("FILTRCHANGED"), m_filterChanged);
    SetFormState(QStringLiteral("ISFILTRDATA"), DaneFiltru->count() > 0);
    SetFormState(QStringLiteral("FILTRTOSAVE"), !Filtrowanie->isChecked() || !CheckedValues().isEmpty());
    const TKvnDBGrid* grid = Grid();
    lblSort->setText(QStringLiteral("Bieżący sort : ") +
                     ColumnTitle(grid ? grid->SortServicedColumn() : nullptr));
    lblFiltr->setText(QStringLiteral("Bieżący filtr : ") +
                      ColumnTitle(grid ? grid->FilterServicedColumn() : nullptr));
}

void GridColumnDialog(TKvnDBGrid& grid, TKvnGridColumn* column) {
    QPointer<TdlgGridColumnDialog> dialog;
    ExecuteDialog(dialog, TKontekstKolumnyGrida{&grid, column});
}
