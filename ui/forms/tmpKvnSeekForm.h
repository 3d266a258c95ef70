#pragma once

#include "platform/data/KvnDataSet.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>
#include <QRect>
#include <memory>

class KvnDataSource;
class QMenu;
class TKvnAction;
class TKvnBitBtn;
class TKvnCustomAction;
class TKvnDBGrid;
class TKvnDBNavigator;
class TKvnEdit;
class TKvnRecordLink;

// The last pick of a look-up window made without a callback: the key (0 when the key field is
// missing or not an integer field) and the look-up window's dataset.
inline int SeekResultKey = 0;
inline QPointer<KvnDataSet> SeekResultDataSet;

// The template of list look-ups: seek fields on top (added by descendants, which bind them to
// OnKeyDown, OnChange and OnExit), a result grid, "Pobierz" and "Anuluj". Opened modally, or
// non-modally and then dockable into the dock strip of its master (an edit window or the main
// window). The pick goes to the caller's OnSetResult, or without one into SeekResultKey and
// SeekResultDataSet and to SetResult of the descendant.
class TkvnSeekForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnSeekForm(QWidget* parent = nullptr);
    ~TkvnSeekForm() override;

    // Opens (ARefresh false: with the current seek criteria) or refreshes the look-up data.
    virtual void OpenData(bool /*ARefresh*/) {}
    // Copies the picked row to the caller.
    virtual void SetResult() {}

    void Install() override;
    // Descendants that test their own states here call this one too.
    void KvnTestForm() override;

    void Seek(bool ARefresh);
    void DoSetResult();

    // The shared handlers of seek controls: edits (keys, leaving), combo and check-list boxes.
    void OnKeyDown(QWidget* sender, int& key, Qt::KeyboardModifiers shift);
    void OnChange(QWidget* sender);
    void OnExit(QWidget* sender);

    // What the window does when it becomes the active window; descendants run this one first.
    virtual void FormActivate();

    void actPobierzExecute();
    void actAnulujExecute();
    void actDokowanieExecute();

    KvnDataSet* DataSet() const;
    // The grid a pick came from, for callers of OnSetResult; nullptr when the dataset carries
    // none.
    static TKvnDBGrid* GridOf(const KvnDataSet* dataSet);

    bool RefreshOnActivate = true;
    QString ResultKeyFieldName = QStringLiteral("klucz");
    bool CloseBeforeRefresh = false;
    bool RaiseBledyPobierz = false;
    bool InDataChange = false;
    QString SeekText;
    QPointer<QWidget> SeekObject;

    TKvnAction* actPobierz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actDokowanie = nullptr;
    TKvnCustomAction* actSzukanie = nullptr;

    QWidget* TopPanel = nullptr;
    TKvnDBNavigator* Navigator = nullptr;
    TKvnBitBtn* btnPobierz = nullptr;
    TKvnBitBtn* btnAnuluj = nullptr;
    TKvnDBGrid* DataList = nullptr;
    KvnDataSource* DataSource = nullptr;
    QMenu* PopupMenu = nullptr;

protected:
    void changeEvent(QEvent* event) override;

    // Seek controls go on the top panel in the order they are added, before what it holds
    // already: the caption's label (when there is one), then the control.
    void DodajDoPanelu(const QString& caption, QWidget* control);
    // An edit of the panel that seeks on Enter and on leaving it.
    TKvnEdit* NowaEdycja(const QString& caption);

private:
    void BuildWindow();
    void BuildActions();
    void NavigatorRefresh();
    void HandOver();
    void HandOverQuietly();
    void RowChanged();
    void Closed();

    std::unique_ptr<TKvnRecordLink> m_link;
    bool m_firstActivation = true;
    bool m_closing = false;
    int m_pozycjaPanelu = 0;
    QRect m_undockedRect;
};
