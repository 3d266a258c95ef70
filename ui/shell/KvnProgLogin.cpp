#include "ui/shell/KvnProgLogin.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnLoginRequest.h"
#include "framework/session/KvnLoginResult.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormatSettings.h"
#include "ui/shell/KvnLoginCredentials.h"
#include "ui/shell/data/KvnPortalFlags.h"

#include <QSysInfo>

void TKvnProgLogin::NoteComputerName() {
    m_program.ComputerName = QSysInfo::machineHostName().left(20).toUpper();
}

bool TKvnProgLogin::Login(TKvnLoginCredentials& credentials, const Dialog& dialog) {
    if (!Credentials(credentials, dialog))
        return false;
    try {
        return Connect(credentials.Data(), credentials.Trusted());
    } catch (const EKvnAbort&) {
        throw;
    } catch (const std::exception&) {
        if (!credentials.Trusted())
            throw;
    }
    // A refused trusted login falls back to the dialog.
    credentials.DropTrusted();
    if (!Credentials(credentials, dialog))
        return false;
    return Connect(credentials.Data(), false);
}

bool TKvnProgLogin::Credentials(TKvnLoginCredentials& credentials, const Dialog& dialog) const {
    switch (credentials.Prepare()) {
    case TKvnLoginCredentials::Next::Connect:
        return true;
    case TKvnLoginCredentials::Next::Stop:
        return false;
    case TKvnLoginCredentials::Next::Dialog:
        break;
    }
    return dialog && dialog(credentials.Data());
}

bool TKvnProgLogin::Connect(const TKvnLoginData& data, bool trusted) {
    TKvnLoginResult result;
    if (!m_dataBase.LoginDataBase(Request(data), result))
        return false;
    Apply(result, data, trusted);
    return true;
}

TKvnLoginRequest TKvnProgLogin::Request(const TKvnLoginData& data) const {
    return {.dataBase = m_program.IniFile.ReadAsString(data.DataBase, QStringLiteral("SERVER NAME")),
            .user = data.User,
            .password = data.Password,
            .type = QStringLiteral("U"),
            .computer = m_program.ComputerName,
            .program = m_program.ProgramId,
            .programVersion = m_program.ProgVersion,
            .dataBaseVersion = m_program.DataBaseVersion,
            .doRaise = true};
}

void TKvnProgLogin::Apply(const TKvnLoginResult& result, const TKvnLoginData& data, bool trusted) {
    m_program.BaseName = data.DataBase;
    m_program.UserKey = result.userKey;
    m_program.UserId = result.usr;
    m_program.UserPassword = trusted ? QString() : data.Password;
    m_program.UserFirstName = result.imie;
    m_program.UserLastName = result.nazwisko;
    m_program.UserName = result.imie + u' ' + result.nazwisko;
    m_program.UserGroup = result.grupa;
    m_program.UserRights.SetParamText(result.prawa);
    m_program.ConnectionId = result.connectionId;
    m_program.ConnectionTime = result.connectionTime;
    m_program.WersjaBazy = result.wersjaBazy;
}

void TKvnProgLogin::LoadPortalFlags() {
    TKvnPortalFlags::Load(m_dataBase, m_program);
}

void TKvnProgLogin::LoadSystemData() {
    m_dataBase.ReloadSystemData();
}

bool TKvnProgLogin::LoadAfterLogin() {
    bool memoHints = false;
    m_dataBase.RunReadOnly([&] {
        LoadPortalFlags();
        LoadSystemData();
        memoHints = MemoHintsRight();
    });
    return memoHints;
}

bool TKvnProgLogin::MemoHintsRight() const {
    return HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("MEMOPOPUP"), 0,
                        QStringLiteral("YES"), false, false);
}

int TKvnProgLogin::InactivityMinutes() const {
    return m_program.Variables.ReadAsInteger(QStringLiteral("Domyslne"),
                                             QStringLiteral("ZamknieciePoNieaktywnosci"), 0);
}

void TKvnProgLogin::ApplyDateFormat() const {
    const QString format =
        m_program.Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"));
    KvnFormatSettings settings = KvnFormatSettings::Current();
    settings.ShortDateFormat = format.startsWith(u'D', Qt::CaseInsensitive) ? QStringLiteral("dd/mm/yyyy")
                                                                            : QStringLiteral("yyyy/mm/dd");
    KvnFormatSettings::SetCurrent(settings);
}
