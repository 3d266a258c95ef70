#include "platform/core/KvnError.h"
#include "ui/tests/FormTestBed.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QString Definition(const char* kind, const QString& extra = {}) {
    return QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=PACJENCI\nRODZAJ=%1\n%2")
        .arg(QString::fromLatin1(kind), extra);
}

QString Granted(const TkvnForm& form) {
    QString steps;
    for (const char* step : {"SEEK", "EDIT", "NEW"})
        if (form.GetUserState(QString::fromLatin1(step)))
            steps += QString::fromLatin1(step) + u' ';
    return steps.trimmed();
}

} // namespace

TEST_F(FormDatabaseTest, RightsLadderDecidesTheStatesAndTheOpening) {
    struct Case {
        const char* kind;
        const char* stored; // nullptr: no row
        const char* defaultValue;
        const char* granted;
    } cases[] = {
        {"F", "EDIT", "", "SEEK EDIT"},
        {"F", "NEW", "", "SEEK EDIT NEW"},
        {"F", "SEEK", "", "SEEK"},
        {"R", "NEW", "", "SEEK EDIT NEW"},
        {"U", "EDIT", "", "SEEK EDIT"},
        {"U", "NEW", "", ""}, // no step of the short ladder
        {"F", "N", "", ""},   // a part of a step grants nothing
        {"F", "EDI", "", ""},
        {"F", "SEEK;EDIT", "", ""},
        {"F", nullptr, "EDIT", "SEEK EDIT"},
        {"F", nullptr, "", ""},
        {"X", "NEW", "", ""}, // an unknown kind sets nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + (c.stored ? c.stored : "-"));
        const TestUser user = ActAs();
        if (c.stored)
            GrantRight(user, QString::fromLatin1(c.stored));
        RightsForm::Definition =
            Definition(c.kind, QStringLiteral("DOMYSLNIE=%1\n").arg(QString::fromLatin1(c.defaultValue)));
        QPointer<RightsForm> form;
        const QString granted = QString::fromLatin1(c.granted);
        if (granted.isEmpty()) {
            try {
                OpenForm(form, {.DeleteAfterClose = true});
                ADD_FAILURE() << "the window opened";
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień"));
            }
            EXPECT_TRUE(form.isNull()) << "the variable is cleared before the refusal";
        } else {
            ASSERT_TRUE(OpenForm(form));
            EXPECT_EQ(Granted(*form), granted);
            EXPECT_EQ(form->Installs, 1);
            EXPECT_TRUE(form->isVisible());
            ReleaseForm(form);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormDatabaseTest, FormWithoutRightsOpensForEveryoneWithSeekOnly) {
    ActAs();
    RightsForm::Definition.clear();
    QPointer<RightsForm> form;
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK"));
    ReleaseForm(form);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormDatabaseTest, SysdbaGetsTheTopStepWithoutStoredRights) {
    for (const auto& [kind, granted] : {std::pair{"F", "SEEK EDIT NEW"}, std::pair{"U", "SEEK EDIT"}}) {
        const TestUser user = ActAs();
        GrantRight(user, QStringLiteral("SEEK")); // never read for SYSDBA
        program->UserId = QStringLiteral("sysdba");
        RightsForm::Definition = Definition(kind);
        QPointer<RightsForm> form;
        ASSERT_TRUE(OpenForm(form));
        EXPECT_EQ(Granted(*form), QString::fromLatin1(granted)) << kind;
        ReleaseForm(form);
    }
}

TEST_F(FormDatabaseTest, CommunityFormsGrantTheTopStepWhileAFinancialEntityIsChosen) {
    const TestUser user = ActAs();
    GrantRight(user, QStringLiteral("SEEK"));
    RightsForm::Definition = Definition("F", QStringLiteral("WSPOLNOTY=T\n"));
    QPointer<RightsForm> form;
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK")); // no entity chosen: the stored right
    ReleaseForm(form);

    program->SetPodmiotFinansowy(5);
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK EDIT NEW"));
    ReleaseForm(form);
}

TEST_F(FormDatabaseTest, ReopeningWithAnotherUnitEvaluatesTheRightsAgain) {
    const TestUser user = ActAs();
    GrantRight(user, QStringLiteral("EDIT"), 5);
    GrantRight(user, QStringLiteral("NEW"), 9);
    RightsForm::Definition = Definition("F", QStringLiteral("TYPDOTYCZY=M\n"));
    QPointer<RightsForm> form;
    ASSERT_TRUE(OpenForm(form, {.ZakladOrg = 5, .NazwaZakladuOrg = QStringLiteral("Oddział 5")}));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK EDIT"));
    EXPECT_EQ(form->ZakladOrg(), 5);

    // The same unit again: rights stay as they are, Install runs again.
    Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = :o AND DOTYCZY = 5", {user.key});
    ASSERT_TRUE(OpenForm(form, {.ZakladOrg = 5}));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK EDIT"));
    EXPECT_EQ(form->Installs, 2);

    ASSERT_TRUE(OpenForm(form, {.ZakladOrg = 9, .NazwaZakladuOrg = QStringLiteral("Oddział 9")}));
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK EDIT NEW"));
    EXPECT_EQ(form->NazwaZakladuOrg(), QStringLiteral("Oddział 9"));

    // Unit 0 keeps the unit and evaluates again.
    Db().Exec("UPDATE Prawa_uzytkownikow SET WARTOSC = 'SEEK' WHERE OSOBA = :o AND DOTYCZY = 9", {user.key});
    ASSERT_TRUE(OpenForm(form, {}));
    EXPECT_EQ(form->ZakladOrg(), 9);
    EXPECT_EQ(Granted(*form), QStringLiteral("SEEK"));

    // A unit without a right: refused with its name; the window stays created and hidden.
    form->hide();
    try {
        OpenForm(form, {.ZakladOrg = 7, .NazwaZakladuOrg = QStringLiteral("Oddział 7")});
        ADD_FAILURE() << "the window opened";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień - Oddział 7"));
    }
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Installs, 4);
    ReleaseForm(form);
}

TEST(FormArgs, ReadersGiveNeutralValuesForMissingArguments) {
    TkvnForm form;
    form.SetArgs({QStringLiteral("tekst"), 42, true, QChar(u'X'), QChar(u'\0'), 2.5});
    EXPECT_EQ(form.ArgsAsString(0), QStringLiteral("tekst"));
    EXPECT_EQ(form.ArgsAsInteger(1), 42);
    EXPECT_TRUE(form.ArgsAsBoolean(2));
    EXPECT_EQ(form.ArgsAsChar(3), QStringLiteral("X"));
    EXPECT_EQ(form.ArgsAsChar(4), QString());
    for (int missing : {-1, 6, 100}) {
        EXPECT_EQ(form.ArgsAsString(missing), QString());
        EXPECT_EQ(form.ArgsAsInteger(missing), 0);
        EXPECT_FALSE(form.ArgsAsBoolean(missing));
        EXPECT_EQ(form.ArgsAsChar(missing), QString());
        EXPECT_EQ(form.GetArgs(missing).Kind, TVarRecKind::Pointer);
    }
    // Another kind reads as the neutral value too.
    EXPECT_EQ(form.ArgsAsInteger(0), 0);
    EXPECT_EQ(form.ArgsAsString(1), QString());
}
