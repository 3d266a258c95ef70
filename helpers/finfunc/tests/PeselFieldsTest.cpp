#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/data/KvnDataSet.h"

#include <gtest/gtest.h>

namespace {

class PeselFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        person.AddField("IMIE", KvnFieldType::String, 30);
        person.AddField("PESEL", KvnFieldType::String, 11);
        person.AddField("PLEC", KvnFieldType::String, 1);
        person.AddField("DATAURODZENIA", KvnFieldType::Date);
        person.CreateDataSet();
        person.Append();
    }

    KvnField& F(const char* name) { return person.FieldByName(name); }

    KvnDataSet person;
};

TEST_F(PeselFieldsTest, SexAndBirthDateFromThePesel) {
    F("IMIE").SetAsString("Jan");
    F("PESEL").SetAsString("44051401359");
    UstalPlec(F("IMIE"), F("PESEL"), F("PLEC"));
    EXPECT_EQ(F("PLEC").AsString(), "M");
    UzupelnijDateUrodzenia(F("PESEL"), F("DATAURODZENIA"));
    EXPECT_EQ(F("DATAURODZENIA").AsDateTime().date(), QDate(1944, 5, 14));

    // A filled sex stays; a 2100-range month clears an empty birth date.
    F("IMIE").SetAsString("Anna");
    UstalPlec(F("IMIE"), F("PESEL"), F("PLEC"));
    EXPECT_EQ(F("PLEC").AsString(), "M");
    F("DATAURODZENIA").Clear();
    F("PESEL").SetAsString("44451401359");
    UzupelnijDateUrodzenia(F("PESEL"), F("DATAURODZENIA"));
    EXPECT_TRUE(F("DATAURODZENIA").IsNull());
}

TEST_F(PeselFieldsTest, ChecksTheRecord) {
    TKvnProgram program;
    QString message;
    F("PESEL").SetAsString("02070803628");
    F("PLEC").SetAsString("K");
    F("DATAURODZENIA").SetAsDateTime(QDate(1902, 7, 8).startOfDay());
    EXPECT_TRUE(SprawdzPesel(person, message));
    F("PLEC").SetAsString("M");
    EXPECT_FALSE(SprawdzPesel(person, message));
    EXPECT_EQ(message, "Niezgodność płci z symbolem Pesel");
    F("PLEC").SetAsString("K");
    F("DATAURODZENIA").SetAsDateTime(QDate(1902, 7, 9).startOfDay());
    EXPECT_FALSE(SprawdzPesel(person, message));
    EXPECT_EQ(message, "Niezgodność daty urodzenia z numerem Pesel");
}

} // namespace
