#pragma once

#include "framework/session/KvnSqlConnection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

// What the session module knows of its workstation's one session: the two connections and the
// facts of the login. The module owns it; the parts that do the module's work share it by
// reference, so every fact has one home however many parts read or write it.
struct TKvnSessionState {
    // The main connection reads committed rows and never waits for a lock; the documents
    // connection waits.
    std::shared_ptr<TKvnSqlConnection> main =
        std::make_shared<TKvnSqlConnection>(FbTransactionOptions::NoWait());
    std::shared_ptr<TKvnSqlConnection> documents =
        std::make_shared<TKvnSqlConnection>(FbTransactionOptions::Waiting());
    // Those of the last login, for the counted open without a session.
    FbConnectOptions connectOptions;

    QString dataBase;
    QString user;
    QString password;
    QString loginType;
    QString programName;
    QString computerName;
    // The login name written into the session row (SYSDBA for a workstation administrator
    // unknown to the programs).
    QString sessionLogin;
    QString userName;
    QString lastError;
    QDateTime connectionTime;
    int userKey = 0;
    int connectionId = 0;
    int connectionCount = 0;
    bool trusted = false;

    bool dokumenty = false;
    QString adresDokumentow;
    double wersjaDokumentow = 0;
    // The documents database's address as the login found it: it is attached at its first use,
    // so that a session whose windows never ask for it never attaches it.
    QString documentsToAttach;
    // Attaches it (the login service's); a failed attachment leaves dokumenty false.
    std::function<void()> attachDocuments;

    int processedYear = 0;
    int processedMonth = 0;
    int refreshTime = 60;
    int maxWaitingTime = 180;

    QString defIntUser;
    QString defIntPassword;
    int intConnectionId = 0;

    bool Connected() const { return main->IsOpen(); }
    // Whether the session has its documents database, attaching it first when the login left it.
    bool Documents() {
        if (!documentsToAttach.isEmpty() && attachDocuments)
            attachDocuments();
        return dokumenty;
    }
};
