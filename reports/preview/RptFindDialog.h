#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The preview's find dialog: the text looked for and whether letter case counts.
class RptFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit RptFindDialog(QWidget* parent = nullptr);

    QLineEdit* TextEdit() const { return m_text; }
    QCheckBox* CaseBox() const { return m_case; }

private:
    QLineEdit* m_text = nullptr;
    QCheckBox* m_case = nullptr;
};
