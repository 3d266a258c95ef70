#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// What the mail dialog starts from.
struct TKontekstDanychMaila {
    static constexpr const char* Opis = "temat i treść maila";
    QString Temat;
    QString Tresc;
    // Argument 0 the subject, 1 the body.
    static TKontekstDanychMaila ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Dane do maila": the subject and the body of an e-mail, edited before a printout is sent.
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
