#include "ui/grid/KvnGridModel.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnRecordPeek.h"
#include "ui/grid/KvnDBGrid.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <optional>

namespace {

// The funnel drawn on the title of the filter column.
QIcon FunnelIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(9, 7);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const int x = 4;
        const int y = 3;
        const QPoint points[] = {{x - 3, y - 2}, {x + 3, y - 2}, {x + 1, y},
                                 {x + 1, y + 2}, {x - 1, y + 2}, {x - 1, y}};
        painter.setPen(Qt::black);
        painter.drawPolygon(points, 6);
        return QIcon(pixmap);
    }();
    return icon;
}

// What a cell shows of its field: a logical field as the user's "Tak"/"Nie", not the value's
// English name.
QString CellText(const KvnField& field) {
    if (field.DataType() == KvnFieldType::Boolean && !field.OnGetText)
        return field.IsNull() ? QString() : field.AsBoolean() ? QStringLiteral("Tak") : QStringLiteral("Nie");
    return field.DisplayText();
}

} // namespace

TKvnGridModel::TKvnGridModel(TKvnDBGrid& grid) : m_grid(grid), m_link(*this) {}

int TKvnGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int TKvnGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.ColumnCount();
}

QVariant TKvnGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole) {
        const QColor& color = m_grid.Column(index.column())->Color;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    KvnDataSet* dataSet = m_link.DataSet();
    if (!m_link.Active() || !dataSet || index.row() >= dataSet->DisplayRecordCount())
        return {};
    KvnField* field = dataSet->FindField(m_grid.Column(index.column())->FieldName);
    if (!field)
        return {};
    if (index.row() == dataSet->DisplayPosition())
        return role == Qt::EditRole ? field->Text() : CellText(*field);
    const KvnRecordPeek peek(*dataSet, index.row());
    return role == Qt::EditRole ? field->Text() : CellText(*field);
}

QStringList TKvnGridModel::RowTexts(int row, const QList<int>& columns) const {
    QStringList texts;
    KvnDataSet* dataSet = m_link.DataSet();
    if (!m_link.Active() || !dataSet || row < 0 || row >= dataSet->DisplayRecordCount())
        return texts;
    std::optional<KvnRecordPeek> peek;
    if (row != dataSet->DisplayPosition())
        peek.emplace(*dataSet, row);
    texts.reserve(columns.size());
    for (const int column : columns) {
        const KvnField* field = dataSet->FindField(m_grid.Column(column)->FieldName);
        texts << (field ? CellText(*field) : QString());
    }
    return texts;
}

QVariant TKvnGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= m_grid.ColumnCount())
        return {};
    const TKvnGridColumn* column = m_grid.Column(section);
    if (role == Qt::DisplayRole)
        return column->Caption();
    if (role == Qt::DecorationRole && column == m_grid.FilterServicedColumn())
        return FunnelIcon();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->TitleAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TKvnGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    KvnDataSet* dataSet = m_link.DataSet();
    if (m_grid.ReadOnly() || !dataSet || !dataSet->CanModify())
        return flags;
    const KvnField* field = dataSet->FindField(m_grid.Column(index.column())->FieldName);
    if (field && !field->ReadOnly() && field->FieldKind() == KvnFieldKind::Data)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TKvnGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    KvnDataSet* dataSet = m_link.DataSet();
    if (role != Qt::EditRole || !dataSet || m_grid.ReadOnly())
        return false;
    KvnField* field = dataSet->FindField(m_grid.Column(index.column())->FieldName);
    if (!field)
        return false;
    if (index.row() != dataSet->DisplayPosition())
        dataSet->MoveBy(index.row() - dataSet->DisplayPosition());
    if (field->Text() == value.toString())
        return true;
    if (!m_link.Edit())
        return false;
    field->SetAsString(value.toString());
    return true;
}

void TKvnGridModel::Reset() {
    beginResetModel();
    KvnDataSet* dataSet = m_link.DataSet();
    m_rows = m_link.Active() && dataSet ? dataSet->DisplayRecordCount() : 0;
    endResetModel();
    m_grid.WidenForShortValues();
}

void TKvnGridModel::RowChanged(int row) {
    if (row >= 0 && row < m_rows && m_grid.ColumnCount() > 0)
        emit dataChanged(index(row, 0), index(row, m_grid.ColumnCount() - 1));
}

void TKvnGridModel::DataLink::ActiveChanged() {
    if (Active() && m_model.m_grid.m_defaultColumns)
        m_model.m_grid.MakeDefaultColumns();
    m_model.Reset();
    m_model.m_grid.SyncCurrentRow();
}

void TKvnGridModel::DataLink::EditingChanged() {
    DataSetChanged();
}

void TKvnGridModel::DataLink::DataSetChanged() {
    // An insert or a cancelled one changes the number of rows shown; anything else only the
    // records themselves, which the view reads again as it paints.
    KvnDataSet* dataSet = DataSet();
    const int rows = Active() && dataSet ? dataSet->DisplayRecordCount() : 0;
    if (rows != m_model.m_rows) {
        m_model.Reset();
    } else if (m_model.m_rows > 0 && m_model.m_grid.ColumnCount() > 0) {
        emit m_model.dataChanged(m_model.index(0, 0),
                                 m_model.index(m_model.m_rows - 1, m_model.m_grid.ColumnCount() - 1));
    }
    m_model.m_grid.SyncCurrentRow();
    m_model.m_grid.UpdateSortIndicator();
}

void TKvnGridModel::DataLink::DataSetScrolled(int) {
    m_model.m_grid.SyncCurrentRow();
}

void TKvnGridModel::DataLink::LayoutChanged() {
    if (m_model.m_grid.m_defaultColumns)
        m_model.m_grid.MakeDefaultColumns();
    m_model.Reset();
    m_model.m_grid.SyncCurrentRow();
}

void TKvnGridModel::DataLink::RecordChanged(KvnField*) {
    if (KvnDataSet* dataSet = DataSet())
        m_model.RowChanged(dataSet->DisplayPosition());
}
