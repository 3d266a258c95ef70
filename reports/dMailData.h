#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// "Dane do maila": the subject and the body of an e-mail, edited before a printout is sent.
// Arguments: 0 the subject, 1 the body.
class TdlgMailData : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgMailData(QWidget* parent = nullptr);

    QLineEdit* Temat() const { return m_temat; }
    QPlainTextEdit* Tresc() const { return m_tresc; }

    void Install() override;

protected:
    // Keeps what the user left in the dialog for AskMailData.
    void OkExecute() override;

private:
    QLineEdit* m_temat = nullptr;
    QPlainTextEdit* m_tresc = nullptr;
};

// Lets the user edit the subject and the body; on OK both are replaced and the answer is true,
// on cancel they stay as they were and the answer is false.
bool AskMailData(QString& subject, QString& body);
