#pragma once

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/tests/UiTestDatabase.h"

// A window whose right definition the test chooses before it is made.
class RightsForm : public TkvnForm {
    Q_OBJECT

public:
    static inline QString Definition;

    RightsForm() { ActionList()->Params.SetParamText(Definition); }
    int Installs = 0;
    void Install() override {
        ++Installs;
        TkvnForm::Install();
    }
};

// The window tests' session, with the application object's user taken from a row of Osoby.
class FormDatabaseTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE ZAKLADKA = 'KARTOTEKI'");
    }

    TestUser ActAs(const QString& rights = {}) {
        const TestUser user = Db().AddUser({}, rights);
        program->UserKey = user.key;
        program->UserId = user.name;
        return user;
    }

    void GrantRight(const TestUser& user, const QString& value, int dotyczy = 0) {
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:osoba, 'O', 'F', 'KARTOTEKI', :dotyczy, 'PACJENCI', :wartosc)",
                  {user.key, dotyczy, value});
    }
};
