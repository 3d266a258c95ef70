#include "programs/ZapisHaslaOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "registers/persons/dmOsoby.h"
#include "ui/shell/password/KvnPasswordStore.h"

void ZapiszHasloOsoby(const QString& newPassword, bool record) {
    TKvnProgram* program = TKvnProgram::Current();
    TdmDataBase* dataBase = TdmDataBase::Global();
    if (!program || !dataBase)
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
    TdmOsoby osoby;
    osoby.SetKluczOsoby(program->UserKey);
    if (osoby.Osoby()->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych zalogowanej osoby"));
    if (!FbConnection::IsLocalAddress(dataBase->DataBase()))
        dataBase->ModifyUser(program->UserId, newPassword, osoby.OsobyIMIE().AsString(),
                             osoby.OsobyDRUGIEIMIE().AsString(), osoby.OsobyNAZWISKO().AsString());
    // The password columns are the server's procedure's to write: a plain user may not update
    // them in the row itself.
    TKvnPasswordStore(*dataBase, program->UserKey).NoteChange(newPassword, record);
}
