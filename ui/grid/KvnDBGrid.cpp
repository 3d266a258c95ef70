#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnSecretFields.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnPrivateFolder.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnRecordPeek.h"
#include "ui/grid/KvnGridModel.h"
#include "ui/grid/KvnSheetWriter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QToolTip>
#include <QUrl>

namespace {

// Fields that hold passwords or login secrets never leave the program in an export.
bool IsSecretField(const KvnField& field) {
    return IsSecretFieldName(field.FieldName());
}

bool IsIntegerType(KvnFieldType type) {
    return type == KvnFieldType::SmallInt || type == KvnFieldType::Integer || type == KvnFieldType::LargeInt;
}

bool IsFloatType(KvnFieldType type) {
    return type == KvnFieldType::Float || type == KvnFieldType::Currency || type == KvnFieldType::Bcd;
}

// A column with a pick list edits its cells in a combo box of the list's values, in which any
// other value may still be typed; every other column keeps the plain editor.
class PickListDelegate : public QStyledItemDelegate {
public:
    explicit PickListDelegate(TKvnDBGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QStringList& list = m_grid.Column(index.column())->PickList;
        if (list.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        box->setEditable(true);
        box->addItems(list);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TKvnDBGrid& m_grid;
};

} // namespace

TKvnDBGrid::TKvnDBGrid(QWidget* parent)
    : TKvnControlOf(parent), m_model(std::make_unique<TKvnGridModel>(*this)) {
    InitControl();
    setModel(m_model.get());
    setItemDelegate(new PickListDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows keep one height: a view over many rows must never measure them all.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        TitleClick(logical >= 0 && logical < ColumnCount() ? Column(logical) : nullptr);
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { ColumnMoved(from, to); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical >= 0 && logical < ColumnCount())
            Column(logical)->Width = size;
    });
    horizontalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

QSize TKvnDBGrid::minimumSizeHint() const {
    const int tytuly = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int pasek = horizontalScrollBar()->sizeHint().height();
    return QTableView::minimumSizeHint().expandedTo(
        QSize(150, 2 * frameWidth() + tytuly + 3 * verticalHeader()->defaultSectionSize() + pasek));
}

TKvnDBGrid::~TKvnDBGrid() {
    DoneControl();
    setModel(nullptr);
}

KvnDataSource* TKvnDBGrid::DataSource() const {
    return m_model->Link().DataSource();
}

void TKvnDBGrid::SetDataSource(KvnDataSource* source) {
    m_model->Link().SetDataSource(source);
    if (m_columns.empty() || m_defaultColumns)
        MakeDefaultColumns();
    m_model->Reset();
    SyncCurrentRow();
}

KvnDataSet* TKvnDBGrid::DataSet() const {
    return m_model->Link().DataSet();
}

TKvnClientDataSet* TKvnDBGrid::ClientDataSet() const {
    return qobject_cast<TKvnClientDataSet*>(DataSet());
}

TKvnClientDataSet& TKvnDBGrid::RequireClientDataSet() const {
    TKvnClientDataSet* dataSet = ClientDataSet();
    if (!dataSet)
        throw EKvnError(QStringLiteral("Zbiór danych siatki nie jest zbiorem klienta"));
    return *dataSet;
}

// --- Columns ------------------------------------------------------------------------------------

TKvnGridColumn* TKvnDBGrid::AddColumn(const QString& fieldName, const QString& title) {
    if (m_defaultColumns) {
        m_columns.clear();
        m_defaultColumns = false;
    }
    auto column = std::make_unique<TKvnGridColumn>();
    column->FieldName = fieldName;
    column->Title = title;
    m_columns.push_back(std::move(column));
    ColumnsChanged();
    return m_columns.back().get();
}

void TKvnDBGrid::ClearColumns() {
    m_sortColumn = nullptr;
    m_filterColumn = nullptr;
    m_columns.clear();
    m_defaultColumns = false;
    ColumnsChanged();
}

void TKvnDBGrid::MakeDefaultColumns() {
    // Without columns of its own the grid shows the dataset's visible fields, as they stand.
    m_sortColumn = nullptr;
    m_filterColumn = nullptr;
    m_columns.clear();
    m_defaultColumns = true;
    if (KvnDataSet* dataSet = DataSet()) {
        for (KvnField* field : dataSet->Fields()) {
            if (!field->Visible())
                continue;
            auto column = std::make_unique<TKvnGridColumn>();
            column->FieldName = field->FieldName();
            column->Title = field->DisplayName();
            m_columns.push_back(std::move(column));
        }
    }
    ColumnsChanged();
}

void TKvnDBGrid::ColumnsChanged() {
    m_model->Reset();
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < ColumnCount(); ++i) {
        const TKvnGridColumn* column = Column(i);
        header->setSectionHidden(i, !column->Visible);
        // Widths carried from the designs, or the view's default, must not cut the title.
        const int width = column->Width > 0 ? column->Width : header->sectionSize(i);
        header->resizeSection(i, std::max(width, header->sectionSizeHint(i)));
    }
}

void TKvnDBGrid::WidenForShortValues() {
    // Longer texts (names, descriptions) are the ones a narrow column may cut: the person widens
    // them. A code cut to "5...." says nothing.
    constexpr int kShortValue = 16;
    constexpr int kRowsLookedAt = 30;
    QHeaderView* header = horizontalHeader();
    const int rows = std::min(m_model->rowCount(), kRowsLookedAt);
    if (rows == 0)
        return;
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 6;
    QList<int> shown;
    for (int i = 0; i < ColumnCount(); ++i)
        if (!header->isSectionHidden(i))
            shown << i;
    // Row by row: a row's calculated fields are computed once for all its cells.
    std::vector<int> needed(size_t(shown.size()), 0);
    const QFontMetrics metrics = fontMetrics();
    // A value repeated down the rows (a unit, a doctor, a code) is measured once.
    QHash<QString, int> widths;
    for (int r = 0; r < rows; ++r) {
        const QStringList texts = m_model->RowTexts(r, shown);
        for (qsizetype k = 0; k < texts.size(); ++k) {
            const QString& text = texts.at(k);
            if (text.isEmpty() || text.size() > kShortValue)
                continue;
            auto width = widths.constFind(text);
            if (width == widths.constEnd())
                width = widths.insert(text, metrics.horizontalAdvance(text));
            needed[size_t(k)] = std::max(needed[size_t(k)], *width + padding);
        }
    }
    for (qsizetype k = 0; k < shown.size(); ++k)
        if (header->sectionSize(shown.at(k)) < needed[size_t(k)])
            header->resizeSection(shown.at(k), needed[size_t(k)]);
}

int TKvnDBGrid::ColumnIndex(const TKvnGridColumn* column) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i) == column)
            return i;
    return -1;
}

std::vector<TKvnGridColumn*> TKvnDBGrid::ShownColumns() const {
    std::vector<TKvnGridColumn*> columns;
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (logical >= 0 && Column(logical)->Visible)
            columns.push_back(Column(logical));
    }
    return columns;
}

TKvnGridColumn* TKvnDBGrid::ColumnByFieldName(const QString& AField) const {
    for (const auto& column : m_columns)
        if (column->FieldName.compare(AField, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

TKvnGridColumn* TKvnDBGrid::SelectedColumn() const {
    const int logical = currentIndex().column();
    return logical >= 0 && logical < ColumnCount() ? Column(logical) : nullptr;
}

void TKvnDBGrid::SetSelectedColumn(TKvnGridColumn* column) {
    const int logical = ColumnIndex(column);
    KvnDataSet* dataSet = DataSet();
    if (logical < 0 || !dataSet || !dataSet->Active())
        return;
    const int row = std::max(0, dataSet->DisplayPosition());
    setCurrentIndex(m_model->index(row, logical));
}

void TKvnDBGrid::SaveColumnSettings(TKvnParamList& settings, const QString& section) const {
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const TKvnGridColumn* column = Column(horizontalHeader()->logicalIndex(visual));
        const QString key = column->FieldName;
        settings.WriteAsInteger(section, key + QStringLiteral(".Index"), visual);
        settings.WriteAsInteger(section, key + QStringLiteral(".Width"),
                                horizontalHeader()->sectionSize(ColumnIndex(column)));
        settings.WriteAsBoolean(section, key + QStringLiteral(".Visible"), column->Visible);
    }
}

void TKvnDBGrid::LoadColumnSettings(const TKvnParamList& settings, const QString& section) {
    // Columns the settings do not know keep their place after the known ones.
    std::vector<std::pair<int, int>> order; // (wanted place, logical index)
    for (int i = 0; i < ColumnCount(); ++i) {
        TKvnGridColumn* column = Column(i);
        const QString key = column->FieldName;
        column->Width = settings.ReadAsInteger(section, key + QStringLiteral(".Width"), column->Width);
        column->Visible = settings.ReadAsBoolean(section, key + QStringLiteral(".Visible"), column->Visible);
        order.emplace_back(settings.ReadAsInteger(section, key + QStringLiteral(".Index"), ColumnCount() + i),
                           i);
    }
    std::stable_sort(order.begin(), order.end());
    QHeaderView* header = horizontalHeader();
    const QSignalBlocker block(header);
    for (int visual = 0; visual < int(order.size()); ++visual)
        header->moveSection(header->visualIndex(order[size_t(visual)].second), visual);
    ColumnsChanged();
}

void TKvnDBGrid::SetReadOnly(bool value) {
    m_readOnly = value;
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
}

// --- Cursor -------------------------------------------------------------------------------------

void TKvnDBGrid::SyncCurrentRow() {
    KvnDataSet* dataSet = DataSet();
    if (m_syncing || !dataSet || !dataSet->Active() || ColumnCount() == 0)
        return;
    const int row = dataSet->DisplayPosition();
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = currentIndex().column();
    if (column < 0)
        column = ShownColumns().empty() ? 0 : ColumnIndex(ShownColumns().front());
    m_syncing = true;
    const auto done = qScopeGuard([this] { m_syncing = false; });
    setCurrentIndex(m_model->index(row, column));
}

void TKvnDBGrid::MoveToRow(int row) {
    KvnDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || row == dataSet->DisplayPosition())
        return;
    m_syncing = true;
    const auto done = qScopeGuard([this] { m_syncing = false; });
    dataSet->MoveBy(row - dataSet->DisplayPosition());
}

void TKvnDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!m_syncing && current.isValid())
        MoveToRow(current.row());
    if (current.column() == previous.column())
        return;
    if (previous.isValid()) {
        if (ShowValueAsHint)
            setToolTip(QString());
        if (OnColExit)
            OnColExit(this);
    }
    if (current.isValid()) {
        SetNewHint();
        if (OnColEnter)
            OnColEnter(this);
    }
}

void TKvnDBGrid::SetNewHint() {
    if (!ShowValueAsHint)
        return;
    const TKvnGridColumn* column = SelectedColumn();
    KvnDataSet* dataSet = DataSet();
    KvnField* field = column && dataSet ? dataSet->FindField(column->FieldName) : nullptr;
    setToolTip(field ? field->DisplayText() : QString());
}

// --- Sorting ------------------------------------------------------------------------------------

QString TKvnDBGrid::ColumnDataFields(const TKvnGridColumn* column) const {
    const TKvnClientDataSet* dataSet = ClientDataSet();
    if (!column || column->FieldName.isEmpty() || !dataSet || !dataSet->Active())
        return {};
    const KvnField* field = dataSet->FindField(column->FieldName);
    if (!field)
        return {};
    if (field->FieldKind() == KvnFieldKind::Data || field->FieldKind() == KvnFieldKind::InternalCalc)
        return column->FieldName;
    // A calculated field sorts by the fields it is computed from, when the module named them.
    const QString prefix = column->FieldName + u'=';
    for (const QString& line : const_cast<TKvnClientDataSet*>(dataSet)->KvnCalcDependency())
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed();
    return {};
}

void TKvnDBGrid::TitleClick(TKvnGridColumn* column) {
    if (m_columnMoved) {
        m_columnMoved = false;
        return;
    }
    if (OnTitleClick) {
        OnTitleClick(*this, column);
        return;
    }
    TKvnClientDataSet* dataSet = ClientDataSet();
    if (!dataSet || ColumnDataFields(column).isEmpty())
        return;
    const bool descending = column == m_sortColumn && dataSet->KvnSortOrder() == QLatin1String("ASC");
    SortColumn(column, descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

void TKvnDBGrid::ColumnMoved(int fromIndex, int toIndex) {
    if (OnColumnMoved)
        OnColumnMoved(*this, fromIndex, toIndex);
    m_columnMoved = true;
}

void TKvnDBGrid::SortColumn(TKvnGridColumn* column, const QString& AOrder) {
    const QString fields = ColumnDataFields(column);
    if (fields.isEmpty())
        return;
    const KvnWaitCursor wait;
    ClientDataSet()->KvnSort(column->FieldName, fields, AOrder);
    m_sortColumn = column;
    UpdateSortIndicator();
}

void TKvnDBGrid::UnSort() {
    RequireClientDataSet().KvnUnSort();
    m_sortColumn = nullptr;
    UpdateSortIndicator();
}

void TKvnDBGrid::UpdateSortIndicator() {
    TKvnClientDataSet* dataSet = ClientDataSet();
    const int logical = ColumnIndex(m_sortColumn);
    if (!dataSet || logical < 0 || !dataSet->KvnIsSort()) {
        horizontalHeader()->setSortIndicatorShown(false);
        return;
    }
    // Qt's marker points down for a descending order; ours points down for an ascending one,
    // as the rows then grow downwards.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        logical, dataSet->KvnSortOrder() == QLatin1String("ASC") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// --- Seeking ------------------------------------------------------------------------------------

bool TKvnDBGrid::CanSeekData(const TKvnGridColumn* column) const {
    const QString fields = ColumnDataFields(column);
    if (fields.isEmpty())
        return false;
    const QString first = fields.section(u';', 0, 0).trimmed();
    const KvnField* field = DataSet()->FindField(first);
    if (!field)
        return false;
    if (field->DataType() == KvnFieldType::String)
        return true;
    return IsIntegerType(field->DataType()) && first.compare(column->FieldName, Qt::CaseInsensitive) == 0;
}

bool TKvnDBGrid::SeekData(const TKvnGridColumn* column, const QString& seekText) {
    const QString text = seekText.trimmed();
    if (text.isEmpty() || !CanSeekData(column))
        return false;
    QStringList words;
    for (const QString& word : text.split(u' ')) {
        if (word.isEmpty())
            break;
        words << word;
    }
    const QStringList fields = ColumnDataFields(column).split(u';', Qt::SkipEmptyParts);
    QStringList used;
    QStringList values;
    for (const QString& word : words) {
        if (used.size() < fields.size()) {
            used << fields.at(used.size()).trimmed();
            values << word;
        } else {
            values.last() += u' ' + word;
        }
    }
    return DataSet()->Locate(used.join(u';'), StringsToVarArray(values),
                             KvnLocateOption::CaseInsensitive | KvnLocateOption::PartialKey);
}

// --- Sums ---------------------------------------------------------------------------------------

QString TKvnDBGrid::SumColumn(const TKvnGridColumn* column) {
    TKvnClientDataSet& dataSet = RequireClientDataSet();
    KvnField* field = column ? dataSet.FindField(column->FieldName) : nullptr;
    const KvnFieldType type = field ? field->DataType() : KvnFieldType::Unknown;
    const int recNo = dataSet.RecNo();
    dataSet.DisableControls();
    const KvnWaitCursor wait;
    const auto restore = qScopeGuard([&] {
        if (recNo > 0 && recNo <= dataSet.RecordCount())
            dataSet.SetRecNo(recNo);
        dataSet.EnableControls();
    });
    // Whole numbers add up in 64 bits: a column of large keys must not wrap round.
    qint64 integerSum = 0;
    double floatSum = 0;
    int count = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        ++count;
        if (IsIntegerType(type))
            integerSum += field->AsLargeInt();
        else if (IsFloatType(type))
            floatSum += field->AsFloat();
    }
    QString text;
    if (IsIntegerType(type))
        text = QString::number(integerSum);
    else if (IsFloatType(type))
        text = KvnFormat::FormatFloat(QStringLiteral("### ### ### ### ##0.00##"), floatSum);
    return text + QStringLiteral("  [pozycji : ") + QString::number(count) + u']';
}

// --- Filter -------------------------------------------------------------------------------------

void TKvnDBGrid::CreateFilterData(const TKvnGridColumn* column, QStringList& values) {
    const QString fields = ColumnDataFields(column);
    if (fields.isEmpty())
        return;
    const KvnWaitCursor wait;
    TKvnClientDataSet* dataSet = ClientDataSet();
    dataSet->KvnCreateFilterData(dataSet->FindField(column->FieldName), fields, values);
}

void TKvnDBGrid::ApplyFilterData(TKvnGridColumn* column, const QStringList& values, const QString& data,
                                 const QString& DataDesc) {
    TKvnClientDataSet& dataSet = RequireClientDataSet();
    m_filterColumn = column;
    const KvnWaitCursor wait;
    dataSet.KvnApplyFilter(ColumnDataFields(column), values, data, column ? column->Caption() : QString(),
                           DataDesc);
    m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
}

void TKvnDBGrid::CloseFilter() {
    TKvnClientDataSet* dataSet = ClientDataSet();
    if (!dataSet)
        return;
    dataSet->KvnCloseFilter();
    m_filterColumn = nullptr;
    m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
}

// --- Keys, focus and mouse ----------------------------------------------------------------------

void TKvnDBGrid::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == 0)
        return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_readOnly || !enter || shift != Qt::NoModifier) {
        QTableView::keyPressEvent(event);
        return;
    }
    const std::vector<TKvnGridColumn*> shown = ShownColumns();
    if (shown.empty())
        return;
    auto it = std::find(shown.begin(), shown.end(), SelectedColumn());
    if (it != shown.end() && it + 1 != shown.end()) {
        SetSelectedColumn(*(it + 1));
        return;
    }
    if (KvnDataSet* dataSet = DataSet(); dataSet && dataSet->Active()) {
        dataSet->Next();
        if (dataSet->Eof() && dataSet->CanModify())
            dataSet->Append();
    }
    SetSelectedColumn(shown.front());
}

void TKvnDBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
    KvnDataSet* dataSet = DataSet();
    if (!(PostOnExit || PostAndApplyOnExit) || !dataSet)
        return;
    if (KvnIsEditState(dataSet->State()))
        dataSet->Post();
    if (PostAndApplyOnExit && dataSet->ChangeCount() > 0)
        dataSet->ApplyUpdates(0);
}

void TKvnDBGrid::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) {
        OnMouseDown(*this, event->button(), event->position().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

bool TKvnDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == viewport()) {
        // The view asks for a row's cells one by one; its calculated fields are computed once.
        KvnDataSet* dataSet = m_model->Link().DataSet();
        if (!dataSet || !m_model->Link().Active())
            return false;
        const KvnRecordPeek::Reuse reuse(*dataSet);
        viewportEvent(event);
        return true;
    }
    // Only the click that ends a drag is ignored: the header raises none after a real move, so
    // the next press starts afresh.
    if (event->type() == QEvent::MouseButtonPress && watched == horizontalHeader()->viewport()) {
        m_columnMoved = false;
        return false;
    }
    if (event->type() == QEvent::Paint && m_exportShown && qobject_cast<QAbstractButton*>(watched)) {
        // The corner paints itself first; the disc goes on top.
        auto* corner = static_cast<QWidget*>(watched);
        corner->removeEventFilter(this);
        QCoreApplication::sendEvent(corner, event);
        corner->installEventFilter(this);
        QPainter painter(corner);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        const QRect rect = corner->rect();
        const int radius = std::min(rect.width(), rect.height()) / 2 - 2;
        if (radius > 0)
            painter.drawEllipse(QRectF(rect).center(), radius, radius);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QAbstractButton*>(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        CornerMouseDown(mouse->button(),
                        static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TKvnDBGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // The disc only tells whether export is there; the export itself asks for the right again.
    try {
        m_exportShown = HasExportRight();
    } catch (const EKvnError&) {
        m_exportShown = false;
    }
}

void TKvnDBGrid::CornerMouseDown(Qt::MouseButton button, const QPoint& point) {
    if (OnMouseDown) {
        OnMouseDown(*this, button, point);
        return;
    }
    if (QMenu* menu = ExportMenu())
        menu->popup(mapToGlobal(point));
}

// --- Export -------------------------------------------------------------------------------------

bool TKvnDBGrid::HasExportRight() const {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || !program->Connected || !TdmDataBase::Global())
        return false;
    return HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("EXPORTGRIDA"), 0,
                        QStringLiteral("YES"), false, false);
}

QMenu* TKvnDBGrid::ExportMenu() {
    if (!HasExportRight()) {
        delete m_exportMenu;
        return nullptr;
    }
    if (m_exportMenu)
        return m_exportMenu;
    m_exportMenu = new QMenu(this);
    const auto add = [this](const char* name, const QString& caption, bool allFields, bool openOffice) {
        QAction* action = m_exportMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, allFields, openOffice] { ExportToSheet(allFields, openOffice); });
    };
    add("menu1", QStringLiteral("Eksport do Excela - widoczne pola tabeli"), false, false);
    add("menu2", QStringLiteral("Eksport do Excela - wszystkie pola tabeli"), true, false);
    m_exportMenu->addSeparator();
    add("menu3", QStringLiteral("Eksport do OpenOffice - widoczne pola tabeli"), false, true);
    add("menu4", QStringLiteral("Eksport do OpenOffice - wszystkie pola tabeli"), true, true);
    return m_exportMenu;
}

std::vector<KvnField*> TKvnDBGrid::ExportFields(bool allFields) const {
    std::vector<KvnField*> fields;
    const auto exportable = [](const KvnField* field) {
        return field && field->DataType() != KvnFieldType::Blob && !IsSecretField(*field);
    };
    KvnDataSet* dataSet = DataSet();
    if (allFields) {
        for (KvnField* field : dataSet->Fields())
            if (exportable(field))
                fields.push_back(field);
        return fields;
    }
    for (const TKvnGridColumn* column : ShownColumns()) {
        KvnField* field = dataSet->FindField(column->FieldName);
        if (exportable(field))
            fields.push_back(field);
    }
    return fields;
}

void TKvnDBGrid::WriteSheet(bool allFields, const QString& fileName) {
    if (!HasExportRight())
        throw EKvnError(QStringLiteral("Brak uprawnień do eksportu danych"));
    KvnDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych do eksportu"));
    const KvnWaitCursor wait;
    dataSet->DisableControls();
    const auto enable = qScopeGuard([dataSet] { dataSet->EnableControls(); });
    const std::vector<KvnField*> fields = ExportFields(allFields);
    TKvnSheetWriter sheet(fileName);
    for (int c = 0; c < int(fields.size()); ++c)
        sheet.WriteText(0, c, fields[size_t(c)]->FieldName());
    int row = 1;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next(), ++row) {
        for (int c = 0; c < int(fields.size()); ++c) {
            const KvnField& field = *fields[size_t(c)];
            if (field.IsNull())
                continue;
            if (IsIntegerType(field.DataType())) {
                sheet.WriteNumber(row, c, double(field.AsLargeInt()));
                continue;
            }
            // The apostrophe told the spreadsheet "this is text"; a text cell says it itself.
            const QString text = FieldToSheetText(field);
            sheet.WriteText(row, c, text.startsWith(u'\'') ? text.mid(1) : text);
        }
    }
    sheet.Close();
}

void TKvnDBGrid::ExportToSheet(bool allFields, bool openOffice) {
    // The sheet holds the rows shown, patients' data among them: it goes where no other user reads.
    const QString folder = KvnPrivateFolder();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("eksport_XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        throw EKvnError(QStringLiteral("Nie można utworzyć pliku eksportu w %1").arg(folder));
    const QString fileName = file.fileName();
    file.close();
    try {
        WriteSheet(allFields, fileName);
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    emit SheetWritten(fileName);
    if (!isSignalConnected(QMetaMethod::fromSignal(&TKvnDBGrid::SheetWritten)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    ShowMsg(openOffice ? QStringLiteral("Przepisywanie danych do OpenOffice zakończono")
                       : QStringLiteral("Przepisywanie danych do Excela zakończono"));
}
