#include "ui/shell/KvnChangePassword.h"

#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kKeptPrefix = 8;

} // namespace

TdlgChangePassword::TdlgChangePassword(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    auto* form = new QFormLayout;
    const auto masked = [this](const char* name) {
        auto* edit = new TKvnEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    m_passwordOld = masked("PasswordOld");
    m_password = masked("Password");
    m_password1 = masked("Password1");
    form->addRow(new QLabel(QStringLiteral("Stare hasło"), this), m_passwordOld);
    form->addRow(new QLabel(QStringLiteral("Hasło"), this), m_password);
    form->addRow(new QLabel(QStringLiteral("Powtórzenie"), this), m_password1);
    DataLayout()->addLayout(form);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nSADANE\n"));
}

TChangePasswordObj* TdlgChangePassword::Exchange() const {
    return Kontekst<TKontekstZmianyHasla>().Wymiana;
}

void TdlgChangePassword::Install() {
    TdlgDialogs::Install();
    m_passwordOld->clear();
    m_password->clear();
    m_password1->clear();
    m_passwordOld->setFocus();
}

void TdlgChangePassword::KvnTestForm() {
    const TChangePasswordObj* exchange = Exchange();
    const QString old = exchange ? exchange->POld : QString();
    const QString typedOld = m_passwordOld->text();
    const QString fresh = m_password->text();
    SetFormState(QStringLiteral("SADANE"), typedOld == old && fresh != typedOld && !fresh.isEmpty() &&
                                               !m_password1->text().isEmpty() &&
                                               fresh == m_password1->text());
}

void TdlgChangePassword::OkExecute() {
    TChangePasswordObj* exchange = Exchange();
    const QString old = exchange ? exchange->POld : QString();
    if (old.left(kKeptPrefix) == m_password->text().left(kKeptPrefix))
        throw EKvnError(QStringLiteral("Pierwsze 8 znaków starego i nowego hasła muszą się różnić"));
    if (exchange)
        exchange->PHsl = m_password->text().trimmed();
    TdlgDialogs::OkExecute();
}

bool ChangePasswordDialog(const QString& currentPassword, QString& newPassword) {
    static QPointer<TdlgChangePassword> dialog;
    TChangePasswordObj exchange;
    exchange.POld = currentPassword;
    if (!ExecuteDialog(dialog, TKontekstZmianyHasla{&exchange}, true))
        return false;
    newPassword = exchange.PHsl;
    return true;
}
