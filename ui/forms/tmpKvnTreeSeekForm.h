#pragma once

#include "platform/data/KvnDataSet.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>
#include <QRect>
#include <memory>

class KvnDataSource;
class QLabel;
class QMenu;
class QTabWidget;
class QTreeWidgetItem;
class TKvnAction;
class TKvnBitBtn;
class TKvnDBGrid;
class TKvnRecordLink;
class TKvnTreeView;

// The last pick of a tree look-up window: the picked value and the window's data.
inline QString TreeSeekResult;
inline QPointer<KvnDataSet> TreeSeekDataSet;

// The template of tree look-ups: descendants fill Dane, sorted by the keys, with up to three
// key levels (Key1..Key3, their names Name1..Name3 and the value to pick in Result) and build
// the tree with UtworzDrzewo. The list page shows the same rows as a grid.
class TkvnTreeSeekForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnTreeSeekForm(QWidget* parent = nullptr);
    ~TkvnTreeSeekForm() override;

    // Leaves the pick in TreeSeekResult and TreeSeekDataSet and hands Dane to OnSetResult.
    virtual void ReturnResult();

    void Install() override;
    // Descendants that test their own states here call this one too.
    void KvnTestForm() override;

    // Builds the tree from Dane; a level's key is part of its nodes' captions when shown.
    void UtworzDrzewo(bool AKey1Visible, bool AKey2Visible, bool AKey3Visible);
    // Selects the first node whose caption holds every word of the text, in any letter case.
    bool NameSeek(const QString& n);
    // Tells the caller that the branch changed.
    void GdyZmianaGalezi();

    void actPobierzExecute();
    void actAnulujExecute();
    void actDokowanieExecute();

    KvnDataSet* Dane = nullptr;
    KvnDataSource* DaneSource = nullptr;

    QString Result;
    bool PodczasOdczytu = false;
    QString ResultKeyFieldName = QStringLiteral("Result");
    bool ResultOnlyLastNode = true;
    bool SetResultAfterClose = false;
    bool BezRozwijaniaPoOdczycie = false;
    bool BlokadaRozwijania = false;

    TKvnAction* actPobierz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actDokowanie = nullptr;

    TKvnBitBtn* btnPobierz = nullptr;
    TKvnBitBtn* btnAnuluj = nullptr;
    QLabel* LOpis = nullptr;
    TKvnBitBtn* btnZwin = nullptr;
    TKvnBitBtn* btnRozwin = nullptr;
    QTabWidget* PageControl = nullptr;
    TKvnTreeView* TreeView = nullptr;
    TKvnDBGrid* Wykaz = nullptr;
    QMenu* PopupMenu = nullptr;

private:
    void BuildData();
    void BuildWindow();
    void BuildActions();
    void NodeChanged(QTreeWidgetItem* node);
    void ListRowChanged();
    QTreeWidgetItem* NodeOfRow(int recNo) const;
    void PressPobierz();

    std::unique_ptr<TKvnRecordLink> m_link;
    bool m_clearing = false;
    bool m_picking = false;
    QRect m_undockedRect;
};

// Opens the tree look-up modally, kept after closing, without arguments; the pick after OK,
// else an empty text.
template <class F> QString SeekInTree(QPointer<F>& form) {
    static_assert(std::is_base_of_v<TkvnTreeSeekForm, F>);
    return OpenForm(form, {.Modal = true}) ? TreeSeekResult : QString();
}

// The same with arguments, a parameter object and the choice of freeing it after closing; the
// pick goes into result (empty unless OK). True after OK.
template <class F>
bool SeekInTreeWithArgs(QPointer<F>& form, const TVarRecsArray& args, QObject* paramObject,
                        bool deleteAfterClose, QString& result) {
    static_assert(std::is_base_of_v<TkvnTreeSeekForm, F>);
    const bool ok = OpenForm(
        form,
        {.Args = args, .ParamObject = paramObject, .Modal = true, .DeleteAfterClose = deleteAfterClose});
    result = ok ? TreeSeekResult : QString();
    return ok;
}
