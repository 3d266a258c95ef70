#pragma once

#include "platform/data/KvnDataLink.h"

#include <QAbstractTableModel>
#include <functional>

class TKvnDBGrid;

// The item model of a data grid: one row per displayed record of the dataset, one column per
// grid column. Cells are read through a record peek, so painting never moves the cursor and
// costs nothing for rows that are not on screen.
class TKvnGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TKvnGridModel(TKvnDBGrid& grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    KvnDataLink& Link() { return m_link; }
    // The shown texts of the given columns of one row, read under one look at its record: its
    // calculated fields are computed once for all of them, not once a cell.
    QStringList RowTexts(int row, const QList<int>& columns) const;
    // The rows or columns changed as a whole.
    void Reset();
    void RowChanged(int row);

private:
    // What the grid hears of its dataset.
    class DataLink : public KvnDataLink {
    public:
        explicit DataLink(TKvnGridModel& model) : m_model(model) {}

    protected:
        void ActiveChanged() override;
        void EditingChanged() override;
        void DataSetChanged() override;
        void DataSetScrolled(int distance) override;
        void LayoutChanged() override;
        void RecordChanged(KvnField* field) override;

    private:
        TKvnGridModel& m_model;
    };

    TKvnDBGrid& m_grid;
    DataLink m_link;
    int m_rows = 0;
};
