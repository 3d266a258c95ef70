#include "ui/shell/password/KvnPasswordChange.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "ui/shell/password/KvnPasswordAgeing.h"
#include "ui/shell/password/KvnPasswordRules.h"
#include "ui/shell/password/KvnPasswordStore.h"

#include <utility>

TKvnPasswordChange::TKvnPasswordChange(TKvnProgram& program, TdmDataBase& dataBase, Dialog dialog, Save save)
    : m_program(program), m_dataBase(dataBase), m_dialog(std::move(dialog)), m_save(std::move(save)) {}

bool TKvnPasswordChange::Execute() {
    QString newPassword;
    if (!m_dialog || !m_dialog(m_program.UserPassword, newPassword))
        return false;
    newPassword = newPassword.trimmed();
    const TKvnPasswordRules rules(m_program.Variables);
    if (const QString refusal = rules.Refusal(newPassword); !refusal.isEmpty())
        throw EKvnError(refusal);
    // Also where the database is a local file: the same password may be taken to a server.
    m_dataBase.CheckServerPassword(m_program.UserId, newPassword);
    if (const QString warning = rules.Warning(newPassword); !warning.isEmpty())
        ShowMsg(warning);
    ChangePassword(newPassword);
    return true;
}

QString TKvnPasswordChange::AfterLogin() {
    const TKvnPasswordAgeing::Verdict verdict =
        TKvnPasswordAgeing(m_program.Variables).AfterLogin(m_dataBase, m_program.UserKey, IsSysdba());
    if (verdict.step == TKvnPasswordAgeing::Step::Remind)
        ShowMsg(verdict.message);
    if (verdict.step != TKvnPasswordAgeing::Step::ForceChange)
        return {};
    try {
        if (Execute())
            return {};
    } catch (const EKvnAbort&) {
        // A silent abort counts as a cancel.
    } catch (const EKvnError& error) {
        return error.Message();
    }
    return verdict.message;
}

void TKvnPasswordChange::RecordLoginPassword(bool trusted) {
    if (!IsSysdba() && !trusted && RecordsPasswords())
        TKvnPasswordStore(m_dataBase, m_program.UserKey).Record(m_program.UserPassword);
}

void TKvnPasswordChange::ChangePassword(const QString& newPassword) {
    const bool record = IsSysdba() || RecordsPasswords();
    if (m_save) {
        m_save(newPassword, record);
        m_program.UserPassword = newPassword;
        return;
    }
    TKvnPasswordStore store(m_dataBase, m_program.UserKey);
    store.ChangeServerUser(m_program.UserId, newPassword);
    m_program.UserPassword = newPassword;
    store.NoteChange(newPassword, record);
}

bool TKvnPasswordChange::RecordsPasswords() const {
    return m_program.Variables.ReadAsBoolean(QStringLiteral("Firma"), QStringLiteral("RejestracjaHasla"),
                                             false);
}

bool TKvnPasswordChange::IsSysdba() const {
    return m_program.UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
}
