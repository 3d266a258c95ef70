#pragma once

#include <QString>
#include <functional>

struct TKvnLoginData;

// What the main-window template asks of the program around it: its dialogs, the end of the
// application, and the parts of higher layers (the persons module, extension packages, the
// message thread and its window). An empty handler is skipped, except where a member says
// what the window does without it.
struct TKvnProgHandlers {
    // The login dialog; false when cancelled.
    std::function<bool(TKvnLoginData& data)> OnLoginDialog;
    // The change-password dialog given the current password; false when cancelled.
    std::function<bool(const QString& current, QString& newPassword)> OnChangePasswordDialog;
    // Ends the application after the inactivity close; without it the event loop ends.
    std::function<void()> OnTerminate;
    // The persons module's part of a password change of the logged-in user: the database
    // server user's password and names, then the person's row with the change time and, when
    // record is on, the salted hash of the password. The programs give it the registers'
    // module; without it the window writes the row itself.
    std::function<void(const QString& newPassword, bool record)> OnZapiszHasloOsoby;
    // The extension package named by [PROGRAM] EXTPACKAGE, loaded after login, unloaded at logout.
    std::function<void(const QString& fileName)> OnLoadExtension;
    std::function<void()> OnUnloadExtension;
    // The message thread of programs that use system messages, and its count of unread messages.
    std::function<void()> OnStartMessages;
    std::function<void()> OnStopMessages;
    std::function<int()> OnUnreadMessages;
    // The received-messages window (non-modal, a new one each time).
    std::function<void()> OnOdebraneKomunikaty;
};
