#include "reports/dMailData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The texts the dialog accepted last.
QString AcceptedSubject;
QString AcceptedBody;

} // namespace

TdlgMailData::TdlgMailData(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Dane do maila"));
    resize(596, 351);
    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Temat"), top);
    m_temat = new QLineEdit(top);
    m_temat->setObjectName(QStringLiteral("Temat"));
    label->setBuddy(m_temat);
    topLayout->addWidget(label);
    topLayout->addWidget(m_temat, 1);
    DataLayout()->addWidget(top);
    m_tresc = new QPlainTextEdit(this);
    m_tresc->setObjectName(QStringLiteral("Tresc"));
    m_tresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataLayout()->addWidget(m_tresc, 1);
}

TKontekstDanychMaila TKontekstDanychMaila::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsString(1)};
}

void TdlgMailData::Install() {
    TdlgDialogs::Install();
    const auto& k = Kontekst<TKontekstDanychMaila>();
    m_temat->setText(k.Temat);
    m_tresc->setPlainText(k.Tresc);
}

void TdlgMailData::OkExecute() {
    AcceptedSubject = m_temat->text();
    AcceptedBody = m_tresc->toPlainText();
    TdlgDialogs::OkExecute();
}

bool AskMailData(QString& subject, QString& body) {
    QPointer<TdlgMailData> dialog;
    if (!ExecuteDialog(dialog, TKontekstDanychMaila{subject, body}))
        return false;
    subject = AcceptedSubject;
    body = AcceptedBody;
    return true;
}
