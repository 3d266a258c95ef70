#pragma once

#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldDataLink.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/memo/ZestawStron.h"

#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <functional>
#include <memory>

class KvnField;
class QWidget;
class TKvnParamList;

// Edit pages of memo forms built at run time. The current record's set list (DataSource,
// DataField) names the sets whose forms become tabs of PageControl; the concepts of the forms
// become typed fields of the memo-record dataset, which keeps their values in its memo column,
// and the forms' control descriptions become data-aware controls over MemoDataSource. The editor
// also shows values with their formats and range texts, keeps sum concepts up to date from
// point values, and fills empty values of the active page.
class TKvnMemoEditObject : public QObject {
    Q_OBJECT

public:
    explicit TKvnMemoEditObject(QObject* parent = nullptr);
    ~TKvnMemoEditObject() override;
    TKvnMemoEditObject(const TKvnMemoEditObject&) = delete;
    TKvnMemoEditObject& operator=(const TKvnMemoEditObject&) = delete;

    // The field holding the set list; the editor never writes it.
    KvnDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(KvnDataSource* source);
    const QString& DataField() const { return m_dataField; }
    void SetDataField(const QString& field);

    // Neither is owned.
    QTabWidget* PageControl() const { return m_pageControl; }
    void SetPageControl(QTabWidget* pageControl) { m_pageControl = pageControl; }
    TKvnMemoRecordDataSet* KvnMemoRecordDataSet() const { return m_memoDataSet; }
    void SetKvnMemoRecordDataSet(TKvnMemoRecordDataSet* dataSet) { m_memoDataSet = dataSet; }
    KvnDataSource* MemoDataSource() const { return m_memoDataSource; }
    void SetMemoDataSource(KvnDataSource* source) { m_memoDataSource = source; }

    // Passed to the scroll box of every page.
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    TKvnCustomAction* KvAction() const { return m_action; }
    void SetKvAction(TKvnCustomAction* action);

    // Loads the page set now (WczytajZestawStron); called for every non-empty set list.
    std::function<void(QObject* sender)> OnOdczytZestawu;

    KvnFieldDataLink& FieldDataLink() const { return *m_link; }
    const QString& Zestaw() const { return m_zestaw; }
    // Rebuilds pages and structure, unless the list is the same non-empty one.
    void SetZestaw(const QString& value);
    TZestawStron& ZestawStron() const { return *m_zestawStron; }
    // Fills the empty values of the active page: with defaults, or with the values of another
    // record's memo text when one is given.
    void Inicjowanie(const QString& AParamText = {});

private:
    void Relink();
    void DataChange();
    void ActiveChange();
    QString FieldText() const;

    void Przebuduj();
    QStringList Struktura() const;
    void ZbudujStrone(TOpisStrony& strona);
    QWidget* UtworzKontrolke(const QString& typ, const QString& sekcja, const TKvnParamList& opis,
                             const TOpisPojecia* pojecie, QWidget* obszar);

    void PokazTekst(KvnField& field, QString& text, bool displayText) const;
    void ZmianaPola(KvnField& field);
    void DoEdycji();
    bool TekstDomyslny(const KvnField& field, QString& text) const;

    void ActionDestroyed();
    void MenuDestroyed();

    QPointer<KvnDataSource> m_dataSource;
    QString m_dataField;
    QPointer<QTabWidget> m_pageControl;
    QPointer<TKvnMemoRecordDataSet> m_memoDataSet;
    QPointer<KvnDataSource> m_memoDataSource;
    QPointer<QMenu> m_popupMenu;
    QPointer<TKvnCustomAction> m_action;
    QMetaObject::Connection m_actionConnection;
    QMetaObject::Connection m_menuConnection;
    bool m_readOnly = false;

    std::unique_ptr<KvnFieldDataLink> m_link;
    QString m_zestaw;
    std::unique_ptr<TZestawStron> m_zestawStron;
    bool FWritingData = false;
    bool FReadingData = false;
    int m_glebokoscSumy = 0;
};
