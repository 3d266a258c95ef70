#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <QVariantList>

class KvnDataSource;
class QMenu;
class QShowEvent;
class QTabWidget;
class TKvnAction;
class TKvnBitBtn;
class TKvnButtonedEdit;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnDBNavigator;
class TKvnPanel;

// The template of list windows: a read-only grid, a field for an extra SQL condition whose
// conditions users may save for reuse, "Zastosuj" and "Zamknij". Descendants override OpenData,
// call it first and then open their data with ConditionSql and ConditionParams.
//
// SQL a user typed runs on the database with the user's session: the list's data are therefore
// always opened in a read-only unit (RunOpenData), and a condition that is not a saved one
// needs the user's SQL right, as saving one does.
class TkvnListForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnListForm(QWidget* parent = nullptr);
    ~TkvnListForm() override;

    bool ReadOnActivate = true;

    TKvnPanel* TopPanel = nullptr;
    QTabWidget* MainPageControl = nullptr;
    QWidget* NListaGlowna = nullptr;
    TKvnDBGrid* DataList = nullptr;
    QTabWidget* CondPageControl = nullptr;
    QWidget* NGlowna = nullptr;
    TKvnPanel* pnGlowny = nullptr;
    TKvnButtonedEdit* WarunkiDodatkowe = nullptr;
    TKvnBitBtn* btnZamknij = nullptr;
    TKvnBitBtn* btnZastosuj = nullptr;
    TKvnDBNavigator* Navigator = nullptr;
    QMenu* CondMenu = nullptr;

    TKvnAction* actKoniec = nullptr;
    TKvnDBAction* actOtworz = nullptr;
    TKvnAction* actSqlNew = nullptr;
    TKvnAction* actSqlView = nullptr;
    TKvnDBAction* actSqlSave = nullptr;
    TKvnDBAction* actSqlDelete = nullptr;
    TKvnAction* actSqlClear = nullptr;
    TKvnAction* actSqlUserDescription = nullptr;
    TKvnAction* actDokowanie = nullptr;

    TKvnClientDataSet* Warunki_FR() const { return m_warunki; }

    // The grid and the navigator show the descendant's data.
    void SetDataSource(KvnDataSource* source);

    // Removes the grid's sort and filter and fixes the condition's parameter values; a person
    // who cancels the values aborts the opening silently.
    virtual void OpenData(bool ARefresh);
    // OpenData in a read-only unit of the session: what a condition typed by a user runs in.
    void RunOpenData(bool ARefresh);
    // The condition in force (its lines joined), empty without one.
    QString ConditionSql() const;
    // The values of the condition's parameters, by position.
    QVariantList ConditionParams() const;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;

    void SqlNewExecute();
    void SqlViewExecute();
    void SqlUserDescriptionExecute();
    void DokowanieExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void BuildActions();
    void BuildCondMenu();
    bool MasterFormIsProgram() const;
    bool HasCondition() const;
    void RunReadOnlyUnit(QObject* sender, const TKvnNotifyEvent& inside, const TKvnNotifyEvent& whenCommit,
                         const TKvnNotifyEvent& whenRollback);

    TKvnDataSetProvider* m_provider = nullptr;
    TKvnClientDataSet* m_warunki = nullptr;
    bool m_firstActivation = true;
};
