#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnGridColumn.h"

#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class QMenu;
class TKvnClientDataSet;
class TKvnGridModel;
class TKvnParamList;

// The data grid of list, look-up and edit windows: a table view over its dataset with title-click
// sorting, seeking, sums and the distinct-value filter of a client dataset, Enter movement through
// the cells, and the spreadsheet export for users holding the export right.
class TKvnDBGrid : public TKvnControlOf<QTableView> {
    Q_OBJECT

public:
    using ColumnMovedEvent = std::function<void(TKvnDBGrid& sender, int fromIndex, int toIndex)>;
    using TitleClickEvent = std::function<void(TKvnDBGrid& sender, TKvnGridColumn* column)>;
    using MouseDownEvent =
        std::function<void(TKvnDBGrid& sender, Qt::MouseButton button, const QPoint& point)>;

    explicit TKvnDBGrid(QWidget* parent = nullptr);
    ~TKvnDBGrid() override;
    // Never below its titles, three rows and its scroll bar, nor narrower than 150 px: a layout
    // that gives its room to other controls still leaves a list to work in.
    QSize minimumSizeHint() const override;

    KvnDataSource* DataSource() const;
    void SetDataSource(KvnDataSource* source);
    KvnDataSet* DataSet() const;

    // --- Columns (indexes are the grid's own order of adding; the view may show them moved) ----
    TKvnGridColumn* AddColumn(const QString& fieldName, const QString& title = {});
    void ClearColumns();
    int ColumnCount() const { return int(m_columns.size()); }
    TKvnGridColumn* Column(int index) const { return m_columns.at(size_t(index)).get(); }
    int ColumnIndex(const TKvnGridColumn* column) const;
    // The columns in the order they are shown.
    std::vector<TKvnGridColumn*> ShownColumns() const;
    TKvnGridColumn* ColumnByFieldName(const QString& AField) const;
    TKvnGridColumn* SelectedColumn() const;
    void SetSelectedColumn(TKvnGridColumn* column);
    void ColumnsChanged();
    // Widens the shown columns whose short values (codes, symbols, dates, amounts) among the
    // first rows their width would cut; a column is never narrowed.
    void WidenForShortValues();

    // Per-user column settings: order, width and visibility by field name.
    void SaveColumnSettings(TKvnParamList& settings, const QString& section) const;
    void LoadColumnSettings(const TKvnParamList& settings, const QString& section);

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    void LookRefresh() override { LookFontOnly(); }

    bool PostOnExit = false;
    bool PostAndApplyOnExit = false;
    bool ShowValueAsHint = false;

    ColumnMovedEvent OnColumnMoved;
    TitleClickEvent OnTitleClick;
    MouseDownEvent OnMouseDown;
    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnExit;
    TKvnNotify OnColEnter;
    TKvnNotify OnColExit;

    TKvnGridColumn* SortServicedColumn() const { return m_sortColumn; }
    TKvnGridColumn* FilterServicedColumn() const { return m_filterColumn; }

    // --- Column services ------------------------------------------------------------------------
    QString ColumnDataFields(const TKvnGridColumn* column) const;
    bool CanSort(const TKvnGridColumn* column) const { return !ColumnDataFields(column).isEmpty(); }
    void SortColumn(TKvnGridColumn* column, const QString& AOrder);
    void UnSort();
    bool CanSeekData(const TKvnGridColumn* column) const;
    bool SeekData(const TKvnGridColumn* column, const QString& seekText);
    bool CanSumColumn(const TKvnGridColumn*) const { return true; }
    QString SumColumn(const TKvnGridColumn* column);
    void CreateFilterData(const TKvnGridColumn* column, QStringList& values);
    void ApplyFilterData(TKvnGridColumn* column, const QStringList& values, const QString& data,
                         const QString& DataDesc);
    void CloseFilter();
    void SetNewHint();

    // The platform's title-click and column-moved events; the header calls them.
    void TitleClick(TKvnGridColumn* column);
    void ColumnMoved(int fromIndex, int toIndex);

    // --- Export ---------------------------------------------------------------------------------
    // Asked at the moment of the export, so that a grid made before a login or kept across a
    // change of user answers for the user working now.
    bool HasExportRight() const;
    // The export menu, made on demand; nullptr without the right.
    QMenu* ExportMenu();
    // Writes the rows into an .xlsx file: the visible columns or all fields, never a password.
    void WriteSheet(bool allFields, const QString& fileName);
    // Writes a temporary sheet, opens it in the desktop's spreadsheet program and reports.
    void ExportToSheet(bool allFields, bool openOffice);

signals:
    // The export wrote its file and wants it shown; by default the desktop opens it.
    void SheetWritten(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TKvnGridModel;

    TKvnClientDataSet* ClientDataSet() const;
    TKvnClientDataSet& RequireClientDataSet() const;
    void MakeDefaultColumns();
    void SyncCurrentRow();
    void MoveToRow(int row);
    void CornerMouseDown(Qt::MouseButton button, const QPoint& point);
    void UpdateSortIndicator();
    std::vector<KvnField*> ExportFields(bool allFields) const;

    std::unique_ptr<TKvnGridModel> m_model;
    std::vector<std::unique_ptr<TKvnGridColumn>> m_columns;
    bool m_defaultColumns = false;
    bool m_readOnly = false;
    bool m_columnMoved = false;
    bool m_syncing = false;
    bool m_exportShown = false;
    TKvnGridColumn* m_sortColumn = nullptr;
    TKvnGridColumn* m_filterColumn = nullptr;
    QPointer<QMenu> m_exportMenu;
};
