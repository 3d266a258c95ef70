#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QObject>

class TKvnEdit;

// What the change-password dialog exchanges with its caller.
class TChangePasswordObj : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    static constexpr const char* OpisWymiany = "wymiana haseł";
    QString POld;
    QString PHsl;
};

using TKontekstZmianyHasla = TKontekstWymiany<TChangePasswordObj>;

// "Zmiana hasła": the current password and the new one twice. The password policy is the
// caller's; the dialog only refuses a new password that keeps the first 8 characters.
class TdlgChangePassword : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgChangePassword(QWidget* parent = nullptr);

    TKvnEdit* PasswordOld() const { return m_passwordOld; }
    TKvnEdit* Password() const { return m_password; }
    TKvnEdit* Password1() const { return m_password1; }

    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;

private:
    TChangePasswordObj* Exchange() const;

    TKvnEdit* m_passwordOld = nullptr;
    TKvnEdit* m_password = nullptr;
    TKvnEdit* m_password1 = nullptr;
};

// Runs the dialog with the current password; on OK gives the new one.
bool ChangePasswordDialog(const QString& currentPassword, QString& newPassword);
