#pragma once

#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnComboBox.h"

#include <QPointer>
#include <QString>
#include <functional>

class KvnDataSource;

// A list box over the records of a dataset: each entry KEY=NAME from the key fields (one name, or
// several separated by ";", their values joined by ";") and the name field. Choosing an entry
// moves the dataset to its record; BeforeChange may refuse the change (the box returns to the
// last value and the error passes on), OnChange hears every accepted one.
class TKvnComboNavigator : public TKvnComboBox {
    Q_OBJECT

public:
    explicit TKvnComboNavigator(QWidget* parent = nullptr);
    ~TKvnComboNavigator() override;

    KvnDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(KvnDataSource* source) { m_dataSource = source; }
    QString KeyDataField;
    QString NameDataField;
    std::function<void(TKvnComboNavigator&)> BeforeChange;
    std::function<void(TKvnComboNavigator&)> OnNavigatorChange;

    // Reloads the entries from the dataset and selects the key (else the first entry).
    void LoadDictionary(const QString& ANewKey = {});
    const QString& LastValue() const { return m_last; }
    // Selects the entry of the key as the user would.
    void Wybierz(const QString& key);

private:
    void Changed();

    QPointer<KvnDataSource> m_dataSource;
    QString m_last;
    bool m_changing = false;
};
