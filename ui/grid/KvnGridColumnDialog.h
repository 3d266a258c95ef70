#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QStringList>

class QLabel;
class TKvnAction;
class TKvnBitBtn;
class TKvnCheckBox;
class TKvnCheckListBox;
class TKvnCustomAction;
class TKvnDBGrid;
class TKvnEdit;
class TKvnRadioGroup;
struct TKvnGridColumn;

// The grid and the column the column dialog serves.
struct TKontekstKolumnyGrida {
    static constexpr const char* Opis = "grid i jego kolumna";
    QPointer<TKvnDBGrid> Grid;
    TKvnGridColumn* Kolumna = nullptr;
    // The parameter object the grid; such a caller sets the dialog's Column.
    static TKontekstKolumnyGrida ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The services of one grid column: its sort order, a seek in its data, its sum and a filter by
// its distinct values, on the context above.
class TdlgGridColumnDialog : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgGridColumnDialog(QWidget* parent = nullptr);
    ~TdlgGridColumnDialog() override;

    // The column served; the context's, when it names one, from the execution on.
    TKvnGridColumn* Column = nullptr;
    TKvnDBGrid* Grid() const;

    TKvnRadioGroup* Sortowanie = nullptr;
    TKvnEdit* Szukaj = nullptr;
    TKvnBitBtn* btnSumuj = nullptr;
    TKvnEdit* Suma = nullptr;
    TKvnCheckBox* Filtrowanie = nullptr;
    TKvnCheckListBox* DaneFiltru = nullptr;
    TKvnBitBtn* btnWszystkie = nullptr;
    TKvnBitBtn* btnZadne = nullptr;
    TKvnBitBtn* btnZastosuj = nullptr;
    QLabel* lblSort = nullptr;
    QLabel* lblFiltr = nullptr;

    TKvnCustomAction* actSortowanie = nullptr;
    TKvnCustomAction* actSzukaj = nullptr;
    TKvnAction* actSumuj = nullptr;
    TKvnCustomAction* actFiltrowanie = nullptr;
    TKvnAction* actZastosuj = nullptr;
    TKvnAction* actWszystkie = nullptr;
    TKvnAction* actZadne = nullptr;

    void Install() override;
    void KvnTestForm() override;

    void SortowanieClick();
    void SzukajChange();
    void SumujExecute();
    void FiltrowanieClick();
    void ZastosujExecute();
    bool FilterChanged() const { return m_filterChanged; }
    // The lines key=text of the checked values.
    QStringList CheckedValues() const;

private:
    void BuildWindow();
    void BuildActions();
    void FillFilterList(const QStringList& values, const QStringList& checkedKeys);
    void FilterTouched();

    QStringList m_values;
    bool m_filterChanged = false;
    bool m_loading = false;
};

// Runs the column dialog of the grid's column modally and frees it afterwards.
void GridColumnDialog(TKvnDBGrid& grid, TKvnGridColumn* column);
