#pragma once

#include <QString>
#include <QStringList>

// What the login dialog is given and hands back: the databases as "name=name" lines in the
// settings file's order, the chosen one (the first preset), the user and the password.
struct TKvnLoginData {
    QStringList DataBases;
    QString DataBase;
    QString User;
    QString Password;
};
