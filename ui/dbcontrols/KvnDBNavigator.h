#pragma once

#include <QToolButton>
#include <QWidget>
#include <array>

class KvnDataSource;

// The record buttons of a data source, with Polish hints.
class TKvnDBNavigator : public QWidget {
    Q_OBJECT

public:
    enum Button {
        nbFirst,
        nbPrior,
        nbNext,
        nbLast,
        nbInsert,
        nbDelete,
        nbEdit,
        nbPost,
        nbCancel,
        nbRefresh,
        nbCount
    };

    explicit TKvnDBNavigator(QWidget* parent = nullptr);

    KvnDataSource* DataSource() const { return m_source; }
    void SetDataSource(KvnDataSource* source) { m_source = source; }
    QToolButton* ButtonAt(Button button) const { return m_buttons.at(button); }
    // Runs one button's work on the dataset; errors reach the caller.
    void BtnClick(Button button);

private:
    KvnDataSource* m_source = nullptr;
    std::array<QToolButton*, nbCount> m_buttons{};
};
