#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QObject>
#include <QStringList>
#include <optional>

class QLabel;
class TKvnComboBox;
class TKvnEdit;

// What the login dialog exchanges with its caller.
class TLoginObj : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    static constexpr const char* OpisWymiany = "wymiana danych logowania";
    // Lines value=description of the databases; none hides the database box.
    std::optional<QStringList> PWykazBaz;
    QString PUsr;
    QString PHsl;
    QString PBaza;
};

using TKontekstLogowania = TKontekstWymiany<TLoginObj>;

// "Logowanie": the user name, the password and, when the caller gives a list, the database.
class TdlgLogin : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgLogin(QWidget* parent = nullptr);

    TKvnEdit* User() const { return m_user; }
    TKvnEdit* Password() const { return m_password; }
    TKvnComboBox* Baza() const { return m_baza; }
    // The control that takes the focus on the first state test.
    QWidget* FirstFocus() const { return m_firstFocus; }

    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;

private:
    TLoginObj* Exchange() const;

    TKvnEdit* m_user = nullptr;
    TKvnEdit* m_password = nullptr;
    TKvnComboBox* m_baza = nullptr;
    QLabel* m_bazaLabel = nullptr;
    QWidget* m_firstFocus = nullptr;
    bool m_focusPending = false;
};

// Runs the login dialog; on OK gives back the user name, the password and the chosen database
// (empty without a list).
bool LoginDialog(const std::optional<QStringList>& databases, QString& user, QString& password,
                 QString& database);

// The databases of the settings file: every section with the key "SERVER NAME", in file order,
// as lines name=name for the login dialog.
QStringList LoginDatabaseList(const TKvnParamList& iniFile);
