#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/SessionTestBed.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// A handle of the test's own on the stand-in, so that its counters outlive the loader's unload.
class StandIn {
public:
    explicit StandIn(const char* library) : m_handle(dlopen(library, RTLD_NOW)) {}
    ~StandIn() {
        if (m_handle)
            dlclose(m_handle);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    int Counter(const char* name) const {
        using Function = int (*)();
        const auto function = m_handle ? reinterpret_cast<Function>(dlsym(m_handle, name)) : nullptr;
        return function ? function() : -1;
    }

private:
    void* m_handle;
};

class ExtPackageTest : public SysdbaSessionTest {
protected:
    ExtPackageTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void TearDown() override {
        ExtPackageUnInstall();
        SysdbaSessionTest::TearDown();
    }

    QObject form;
    QStringList calls;
};

TEST_F(ExtPackageTest, PackageWithoutFormInstallIsInstalledButTakesNoForms) {
    const StandIn standIn(KVN_EXT_PLAIN);
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_PLAIN)));
    EXPECT_TRUE(ExtPackageInstalled());
    // Install reached the database through the interface.
    EXPECT_GE(standIn.Counter("StandInInstallKey"), 1000);
    // A second attempt in the same login does nothing.
    EXPECT_FALSE(ExtPackageInstall(QStringLiteral(KVN_EXT_PLAIN)));

    QString events = QStringLiteral("x");
    ExtFormInstall(QStringLiteral("Pobyt"), &form, nullptr, nullptr, nullptr, events);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(ExtFormRegistrationCount(), 0);

    const int before = standIn.Counter("StandInUnInstallCalls");
    ExtPackageUnInstall();
    EXPECT_FALSE(ExtPackageInstalled());
    EXPECT_EQ(standIn.Counter("StandInUnInstallCalls"), before + 1);
    // A new login may load again.
    EXPECT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_PLAIN)));
}

TEST_F(ExtPackageTest, MissingLibraryOrEmptyNameGivesNoExtension) {
    EXPECT_FALSE(ExtPackageInstall(QString()));
    EXPECT_FALSE(ExtPackageInstall(QStringLiteral("/nie/ma/takiej/biblioteki.so")));
    EXPECT_FALSE(ExtPackageInstalled());
    QString events;
    ExtFormInstall(QStringLiteral("POBYT"), &form, nullptr, nullptr, nullptr, events);
    ExtFormEvent(QStringLiteral("POBYT"), QStringLiteral("ZAPIS"), &form, {});
    EXPECT_EQ(ExtFormRegistrationCount(), 0);
}

TEST_F(ExtPackageTest, RefusedFormLeavesNoRegistration) {
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_FULL)));
    QString events = QStringLiteral("x");
    ExtFormInstall(QStringLiteral("odmowa"), &form, nullptr, nullptr, nullptr, events);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(ExtFormRegistrationCount(), 0);
}

TEST_F(ExtPackageTest, EventReachesRegistrationWhateverTheLetterCase) {
    const StandIn standIn(KVN_EXT_FULL);
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_FULL)));
    const auto onFunction = [this](const QString& name, const QVariantList& params) {
        QStringList line{name};
        for (const QVariant& value : params)
            line << value.toString();
        calls << line.join(u'|');
        return true;
    };
    QString events;
    ExtFormInstall(QStringLiteral("Pobyt"), &form, nullptr, onFunction, nullptr, events);
    EXPECT_EQ(events, QStringLiteral("ZAPIS;ODCZYT"));
    ASSERT_EQ(ExtFormRegistrationCount(), 1);

    ExtFormEvent(QStringLiteral("pObYt"), QStringLiteral("Zapis"), &form, {42});
    ExtFormEvent(QStringLiteral("POBYT"), QStringLiteral("odczyt"), &form, {});
    // Another object under the same identifier is another registration.
    QObject other;
    ExtFormEvent(QStringLiteral("POBYT"), QStringLiteral("ZAPIS"), &other, {});
    EXPECT_EQ(calls, (QStringList{"ZDARZENIE|ZAPIS|42", "ZDARZENIE|ODCZYT"}));

    const int procCalls = standIn.Counter("StandInUnInstallProcCalls");
    ExtFormUnInstall(QStringLiteral("pobyt"), &form, true);
    EXPECT_EQ(ExtFormRegistrationCount(), 0);
    EXPECT_EQ(standIn.Counter("StandInUnInstallProcCalls"), procCalls + 1);
    ExtFormEvent(QStringLiteral("POBYT"), QStringLiteral("ZAPIS"), &form, {});
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(ExtPackageTest, UnInstallTellsThePackageAboutEveryAttachedObject) {
    const StandIn standIn(KVN_EXT_FULL);
    ASSERT_TRUE(ExtPackageInstall(QStringLiteral(KVN_EXT_FULL)));
    QObject second;
    QString events;
    ExtFormInstall(QStringLiteral("POBYT"), &form, nullptr, nullptr, nullptr, events);
    ExtFormInstall(QStringLiteral("WIZYTA"), &second, nullptr, nullptr, nullptr, events);
    ASSERT_EQ(ExtFormRegistrationCount(), 2);
    const int procCalls = standIn.Counter("StandInUnInstallProcCalls");
    ExtPackageUnInstall();
    EXPECT_EQ(ExtFormRegistrationCount(), 0);
    EXPECT_EQ(standIn.Counter("StandInUnInstallProcCalls"), procCalls + 2);
}

TEST_F(ExtPackageTest, DataBaseInterfaceKeepsWhatItHandsOut) {
    TKvnDataBase dataBase(*module);
    TKvnSqlQuery* query = dataBase.KvnNewQuery();
    TKvnClientDataSet* dataSet = dataBase.KvnNewClientDataSet();
    EXPECT_EQ(dataBase.RegisteredCount(), 2);
    const auto field = dataBase.KvnQuickExecSQL(
        query, {QStringLiteral("SELECT 7 AS siedem FROM rdb$database")}, QStringLiteral("siedem"), {});
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->AsInteger(), 7);
    EXPECT_NE(dataBase.KvnQuickOpen(dataSet, {QStringLiteral("SELECT 1 AS jeden FROM rdb$database")},
                                    QStringLiteral("jeden"), {}),
              nullptr);
    EXPECT_EQ(dataBase.KvnFetchSeekStringKey(QStringLiteral("ZAKLADY"), {}), 0);
    EXPECT_EQ(dataBase.KvnFetchSeekIntegerKey(QStringLiteral("NIEZNANE"), {}), 0);
    EXPECT_EQ(dataBase.KvnSystemParams(), &program->Params);
    dataBase.KvnFreeQuery(query);
    dataBase.KvnFreeClientDataSet(dataSet);
    EXPECT_EQ(dataBase.RegisteredCount(), 0);
}

} // namespace
