#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnError.h"
#include "testsupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QLocale kPolish(QLocale::Polish, QLocale::Poland);
const QLocale kC = QLocale::c();

QString Text(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return LinesToText(list);
}

struct Case {
    const char* name;
    QString before;
    // Acts on the list and returns what it read (empty when it only changes the list).
    std::function<QString(TKvnParamList&)> act;
    QString result;
    QString after;
};

QString LoadWith(TKvnParamList& list, const QString& text, TKvnParamLoadMode mode) {
    list.ReadFromString(text, mode);
    return {};
}

std::vector<Case> Cases() {
    const QDateTime fallback(QDate(2001, 1, 1), QTime(1, 1));
    const auto dateTimeOf = [fallback](const char* stored) {
        return [fallback, stored](TKvnParamList& list) {
            list.WriteAsString("A", "d", QString::fromUtf8(stored));
            const QDateTime value = list.ReadAsDateTime("A", "d", fallback);
            list.ClearAll();
            return value.toString(Qt::ISODate);
        };
    };
    return {
        {"key lines trimmed, two equals signs, a dot line with equals and a free line stay as read",
         Text({"ignored=before any header", "[A]", "  k  =  v  ", "a=b=c", ".x = y ", "free text"}),
         [](TKvnParamList& l) { return l.ReadAsString("a", "A") + u'|' + l.ReadAsString("A", "K"); }, "b=c|v",
         Text({"[A]", "k=v", "a=b=c", ".x = y ", "free text"})},
        {"sections of Polish letters and of long names are found in any letter case",
         Text({"[Środki]", "k=1", "[Sekcja_o_nazwie_dluzszej_niz_czterdziesci_osiem_znakow_x]", "m=2"}),
         [](TKvnParamList& l) {
             return l.ReadAsString("ŚRODKI", "K") + u'|' +
                    l.ReadAsString("SEKCJA_O_NAZWIE_DLUZSZEJ_NIZ_CZTERDZIESCI_OSIEM_ZNAKOW_X ", "m");
         },
         "1|2",
         Text({"[Środki]", "k=1", "[Sekcja_o_nazwie_dluzszej_niz_czterdziesci_osiem_znakow_x]", "m=2"})},
        {"a header with a leading blank is a free line, trailing blanks are allowed, [] is no header",
         Text({"[]", "[A]", " [B]", "[]", "[C]   ", "k=1"}), nullptr, "",
         Text({"[A]", " [B]", "[]", "[C]", "k=1"})},
        {"a final blank line of a section is lost, an inner one is kept",
         Text({"[A]", "a=1", "", "b=2", "   ", "[B]", "c=3", ""}), nullptr, "",
         Text({"[A]", "a=1", "", "b=2", "[B]", "c=3"})},
        {"a section named twice is replaced by its later occurrence", Text({"[A]", "a=1", "[a]", "b=2"}),
         nullptr, "", Text({"[A]", "b=2"})},
        {"a key present with an empty value reads as empty, a missing key as the default",
         Text({"[A]", "k="}),
         [](TKvnParamList& l) {
             return l.ReadAsString("A", "k", "def") + u'|' + l.ReadAsString("A", "x", "def");
         },
         "|def", Text({"[A]", "k="})},
        {"a blank value deletes the key and keeps the section", Text({"[A]", "k=1"}),
         [](TKvnParamList& l) { return l.WriteAsString("A", "k", "   "), QString(); }, "", Text({"[A]"})},
        {"a value with blanks is kept as given and read back trimmed after a round trip", Text({}),
         [](TKvnParamList& l) {
             l.WriteAsString(" A ", " k ", " v ");
             return l.ReadAsString("A", "k") + u'|' + TKvnParamList(l.ParamText()).ReadAsString("A", "k");
         },
         " v |v", Text({"[A]", "k= v "})},
        {"booleans: tak is true, Yes and 1 give the default; written as T and F",
         Text({"[A]", "a=tak", "b=Yes", "c=1", "d=nie"}),
         [](TKvnParamList& l) {
             l.WriteAsBoolean("B", "t", true);
             l.WriteAsBoolean("B", "f", false);
             return QStringLiteral("%1%2%3%4")
                 .arg(l.ReadAsBoolean("A", "a", false))
                 .arg(l.ReadAsBoolean("A", "b", true))
                 .arg(l.ReadAsBoolean("A", "c", false))
                 .arg(l.ReadAsBoolean("A", "d", true));
         },
         "1100", Text({"[A]", "a=tak", "b=Yes", "c=1", "d=nie", "[B]", "t=T", "f=F"})},
        {"a memo with a trailing blank line stores two dotted lines and reads them back", Text({}),
         [](TKvnParamList& l) {
             l.WriteAsMemo("M", "a=1\r\n b \r\n\r\n");
             return l.ReadAsMemo("M");
         },
         "a=1\r\n b \r\n", Text({"[M]", ".a=1", ". b "})},
        {"memo lines with equals signs survive a merge and a round trip", Text({"[M]", ".x=1", ".x=2"}),
         [](TKvnParamList& l) {
             TKvnParamList other;
             other.ReadFromString(l.ParamText(), aplmOverWrite);
             return other.ReadAsMemo("M");
         },
         "x=1\r\nx=2\r\n", Text({"[M]", ".x=1", ".x=2"})},
        {"a memo section with a line lacking the dot is returned as stored", Text({"[M]", ".a", "b"}),
         [](TKvnParamList& l) { return l.ReadAsMemo("M"); }, ".a\r\nb\r\n", Text({"[M]", ".a", "b"})},
        {"a blank memo deletes the section", Text({"[M]", ".a", "[N]", "n=1"}),
         [](TKvnParamList& l) { return l.WriteAsMemo("M", "  \r\n"), QString(); }, "", Text({"[N]", "n=1"})},
        {"aplmAdd keeps the existing value", Text({"[A]", "k=2", "[B]", "x=1"}),
         [](TKvnParamList& l) {
             return LoadWith(l, Text({"[A]", "k=1", "n=3", "free"}), aplmAdd);
         },
         "", Text({"[A]", "k=2", "n=3", "free", "[B]", "x=1"})},
        {"aplmOverWrite takes the incoming value in place", Text({"[A]", "k=2", "m=0", "[B]", "x=1"}),
         [](TKvnParamList& l) {
             return LoadWith(l, Text({"[A]", "k=1"}), aplmOverWrite);
         },
         "", Text({"[A]", "k=1", "m=0", "[B]", "x=1"})},
        {"aplmClear without a group empties the whole list first", Text({"[A]", "k=2", "[B]", "x=1"}),
         [](TKvnParamList& l) {
             return LoadWith(l, Text({"[A]", "k=1"}), aplmClear);
         },
         "", Text({"[A]", "k=1"})},
        {"a group load replaces only that group and writes back under plain names",
         Text({"[2020:A]", "old=1", "[2021:A]", "z=1", "[B]", "b=1"}),
         [](TKvnParamList& l) {
             l.ReadFromString(Text({"[A]", "k=1", "[PROCENTYVAT]", "23=23"}), aplmClear, " 2020 ");
             return LinesToText(l.WriteToStrings("2020"));
         },
         Text({"[A]", "k=1", "[PROCENTYVAT]", "23=23"}),
         Text({"[2021:A]", "z=1", "[B]", "b=1", "[2020:A]", "k=1", "[2020:PROCENTYVAT]", "23=23"})},
        {"ClearAll of a group leaves other groups and plain sections",
         Text({"[2020:A]", "a=1", "[2020]", "b=1", "[20201:A]", "c=1"}),
         [](TKvnParamList& l) { return l.ClearAll("2020"), QString(); }, "",
         Text({"[2020]", "b=1", "[20201:A]", "c=1"})},
        {"CopyGroup with equal names does nothing; otherwise replaces or appends",
         Text({"[PF_0:X]", "a=1", "[5:X]", "old=1", "[PF_0:Y]", "b=2"}),
         [](TKvnParamList& l) {
             l.CopyGroup("PF_0", "pf_0");
             l.CopyGroup("PF_0", "5");
             return QString();
         },
         "", Text({"[PF_0:X]", "a=1", "[5:X]", "a=1", "[PF_0:Y]", "b=2", "[5:Y]", "b=2"})},
        {"DelKey removes the first key line only, never a memo line", Text({"[A]", ".k=memo", "k=1", "k=2"}),
         [](TKvnParamList& l) { return l.DelKey("A", "K"), l.ReadAsString("A", "k"); }, "2",
         Text({"[A]", ".k=memo", "k=2"})},
        {"positional date and time", Text({}), dateTimeOf("2020-03-05 07:08:09"), "2020-03-05T07:08:09",
         Text({})},
        {"positional date with month 13 gives the default", Text({}), dateTimeOf("2020-13-05 07:08:09"),
         "2001-01-01T01:01:00", Text({})},
        {"day number with a decimal comma", Text({}), dateTimeOf("43895,5"), "2020-03-05T12:00:00", Text({})},
        {"day number with a decimal point", Text({}), dateTimeOf("43895.5"), "2020-03-05T12:00:00", Text({})},
        {"a text that is no date gives the default", Text({}), dateTimeOf("wczoraj"), "2001-01-01T01:01:00",
         Text({})},
        {"a day number beyond any date gives the default", Text({}), dateTimeOf("1e300"),
         "2001-01-01T01:01:00", Text({})},
        {"a day number before the year 1 gives the default", Text({}), dateTimeOf("-1e300"),
         "2001-01-01T01:01:00", Text({})},
        {"an infinite day number gives the default", Text({}), dateTimeOf("inf"), "2001-01-01T01:01:00",
         Text({})},
        {"a day number that is not a number gives the default", Text({}), dateTimeOf("nan"),
         "2001-01-01T01:01:00", Text({})},
        {"aplmOverWrite matches keys in any letter case and keeps a repeated key's first line",
         Text({"[A]", "K=1", "k=2", "m=0"}),
         [](TKvnParamList& l) {
             return LoadWith(l, Text({"[A]", "k=3", "n=4", "N=5"}), aplmOverWrite);
         },
         "", Text({"[A]", "k=3", "k=2", "m=0", "N=5"})},
    };
}

class ParamListLocales : public ::testing::TestWithParam<QLocale> {};

} // namespace

// Every edge case of the text format under a Polish and a C workstation: nothing here may
// depend on the workstation's decimal separator.
TEST_P(ParamListLocales, TextFormatAndMergeRules) {
    KvnLocaleScope locale(GetParam());
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TKvnParamList list;
        list.SetParamText(c.before);
        const QString result = c.act ? c.act(list) : QString();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(list.ParamText(), c.after);
    }
}

TEST_P(ParamListLocales, NumbersReadWithEitherSeparatorAndWriteInTheLocaleForm) {
    KvnLocaleScope locale(GetParam());
    const bool polish = GetParam().decimalPoint() == u',';
    TKvnParamList list(Text({"[N]", "comma=1,5", "point=1.5", "grouped=1.234,5", "bad=1,5x", "int= 42 "}));
    EXPECT_DOUBLE_EQ(list.ReadAsFloat("N", "comma", 0), 1.5);
    EXPECT_DOUBLE_EQ(list.ReadAsFloat("N", "point", 0), 1.5);
    EXPECT_DOUBLE_EQ(list.ReadAsFloat("N", "grouped", -1), -1);
    EXPECT_DOUBLE_EQ(list.ReadAsFloat("N", "bad", -1), -1);
    EXPECT_EQ(list.ReadAsInteger("N", "int", 0), 42);
    EXPECT_EQ(list.ReadAsInteger("N", "comma", 7), 7);

    list.WriteAsFloat("N", "w", 1234567.25);
    EXPECT_EQ(list.ReadAsString("N", "w"), polish ? "1234567,25" : "1234567.25");
    list.WriteAsDateTime("N", "dt", QDateTime(QDate(2020, 3, 5), QTime(12, 0)));
    EXPECT_EQ(list.ReadAsString("N", "dt"), polish ? "43895,5" : "43895.5");
    list.WriteAsDate("N", "d", QDate(2020, 3, 5));
    EXPECT_EQ(list.ReadAsDate("N", "d", QDate()), QDate(2020, 3, 5));
    list.WriteAsTime("N", "t", QTime(18, 30));
    EXPECT_EQ(list.ReadAsTime("N", "t", QTime()), QTime(18, 30));
    EXPECT_EQ(list.ReadAsDate("N", "missing", QDate(1999, 1, 2)), QDate(1999, 1, 2));
}

INSTANTIATE_TEST_SUITE_P(Locales, ParamListLocales, ::testing::Values(kPolish, kC), [](const auto& info) {
    return info.index == 0 ? std::string("Polish") : std::string("C");
});

TEST(ParamList, ColoursAndFontsRoundTrip) {
    TKvnParamList list;
    list.WriteAsColor("L", "named", QColor(Qt::red));
    list.WriteAsColor("L", "number", QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(list.ReadAsString("L", "named"), "clRed");
    EXPECT_EQ(list.ReadAsString("L", "number"), "$00563412");
    EXPECT_EQ(list.ReadAsColor("L", "number", Qt::black), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(list.ReadAsColor("L", "missing", Qt::green), QColor(Qt::green));
    list.WriteAsString("L", "bad", "clNoSuchColour");
    EXPECT_EQ(list.ReadAsColor("L", "bad", Qt::blue), QColor(Qt::blue));

    KvnFont font;
    font.Font.setFamily("Tahoma");
    font.Font.setPointSize(8);
    font.Font.setBold(true);
    font.Color = QColor(0, 0, 0x80);
    list.WriteAsFont("L", "Tytul", font);
    EXPECT_EQ(list.ReadAsString("L", "Tytul.Style.Bold"), "T");
    EXPECT_EQ(list.ReadAsString("L", "Tytul.Style.Italic"), "F");
    KvnFont read;
    list.ReadAsFont("L", "Tytul", read);
    EXPECT_EQ(read.Font.family(), "Tahoma");
    EXPECT_EQ(read.Font.pointSize(), 8);
    EXPECT_TRUE(read.Font.bold());
    EXPECT_FALSE(read.Font.italic());
    EXPECT_EQ(read.Color, QColor(0, 0, 0x80));

    KvnFont untouched = font;
    list.ReadAsFont("L", "Brak", untouched);
    EXPECT_EQ(untouched, font);
}

TEST(ParamList, FilesInUtf8AndInTheOldCodePage) {
    QTemporaryDir dir;
    const QString utf8 = dir.filePath("utf8.ini");
    const QString ansi = dir.filePath("ansi.ini");
    QFile(utf8).open(QIODevice::WriteOnly);
    {
        QFile f(utf8);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Oddział]\nNazwa=Łódź\n").toUtf8());
    }
    {
        QFile f(ansi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToAnsi(QStringLiteral("[Oddział]\r\nNazwa=Łódź\r\n")));
    }
    for (const QString& file : {utf8, ansi}) {
        TKvnParamList list;
        list.ReadFromFile(file, aplmClear);
        EXPECT_EQ(list.ReadAsString("ODDZIAŁ", "nazwa"), "Łódź") << file.toStdString();
    }

    TKvnParamList list(Text({"[A]", "k=1"}));
    EXPECT_THROW(list.ReadFromFile(dir.filePath("missing.ini"), aplmClear), EKvnError);
    EXPECT_EQ(list.ReadAsString("A", "k"), "1");

    const QString written = dir.filePath("written.ini");
    list.WriteAsString("A", "miasto", QStringLiteral("Kraków"));
    list.WriteToFile(written);
    TKvnParamList back;
    back.ReadFromFile(written, aplmClear);
    EXPECT_EQ(back.ParamText(), list.ParamText());
}

// Values that once reached a cast to an integer day count; each must read as the default.
TEST(ParamList, DayNumbersOutsideEveryDateReadAsTheDefault) {
    const QDate dateDefault(1999, 1, 2);
    const QTime timeDefault(3, 4, 5);
    for (const char* stored : {"1e300", "-1e300", "inf", "-inf", "nan", "2958466", "-693594", "1e19"}) {
        TKvnParamList list;
        list.WriteAsString("A", "d", QString::fromUtf8(stored));
        EXPECT_EQ(list.ReadAsDate("A", "d", dateDefault), dateDefault) << stored;
        EXPECT_EQ(list.ReadAsTime("A", "d", timeDefault), timeDefault) << stored;
    }
    TKvnParamList list;
    list.WriteAsString("A", "d", QStringLiteral("2958465.5"));
    EXPECT_EQ(list.ReadAsDate("A", "d", dateDefault), QDate(9999, 12, 31));
}

TEST(ParamList, MergingALargeSectionKeepsEveryKeyOnce) {
    constexpr int keys = 50000;
    QStringList existing{QStringLiteral("[A]")};
    QStringList incoming{QStringLiteral("[A]")};
    for (int i = 0; i < keys; ++i) {
        existing << QStringLiteral("k%1=old").arg(i);
        incoming << QStringLiteral("K%1=new").arg(i) << QStringLiteral("n%1=%1").arg(i);
    }
    TKvnParamList list(LinesToText(existing));
    list.ReadFromStrings(incoming, aplmOverWrite);
    EXPECT_EQ(list.GetSection("A").size(), 2 * keys);
    EXPECT_EQ(list.ReadAsString("A", "k0"), "new");
    EXPECT_EQ(list.ReadAsString("A", QStringLiteral("k%1").arg(keys - 1)), "new");
    EXPECT_EQ(list.ReadAsString("A", QStringLiteral("n%1").arg(keys - 1)), QString::number(keys - 1));
    list.ReadFromStrings(incoming.replaceInStrings("=new", "=again"), aplmAdd);
    EXPECT_EQ(list.GetSection("A").size(), 2 * keys);
    EXPECT_EQ(list.ReadAsString("A", "k0"), "new");
}

TEST(ParamList, GetSectionCreatesWhileReadsDoNot) {
    TKvnParamList list;
    EXPECT_FALSE(list.IsKey("A", "k"));
    EXPECT_EQ(list.ReadAsMemo("A"), "");
    EXPECT_EQ(list.Count(), 0);
    list.GetSection("A") << "k=1";
    EXPECT_TRUE(list.IsKey("a", "K"));
    EXPECT_EQ(list.SectionNames(), QStringList({"A"}));
    list.DelSection("a");
    EXPECT_FALSE(list.IsSection("A"));
}

// What a use of the list does to its pending sections: fills them, or leaves them for later.
struct PendingUse {
    const char* what;
    std::function<void(TKvnParamList&)> use;
    bool fills;
};

TEST(ParamList, PendingSectionsAreMadeAtTheirFirstUseOrAtAUseOfTheWholeList) {
    const std::vector<PendingUse> uses = {
        {"other section read",
         [](TKvnParamList& l) { l.ReadAsString(QStringLiteral("Inne"), QStringLiteral("a")); }, false},
        {"other section written",
         [](TKvnParamList& l) {
             l.WriteAsString(QStringLiteral("Inne"), QStringLiteral("b"), QStringLiteral("2"));
         },
         false},
        {"pending read, other case", [](TKvnParamList& l) { l.SectionText(QStringLiteral("listyplac")); },
         true},
        {"pending written",
         [](TKvnParamList& l) {
             l.WriteAsString(QStringLiteral("ListyPlac"), QStringLiteral("9"), QStringLiteral("X"));
         },
         true},
        {"names", [](TKvnParamList& l) { l.SectionNames(); }, true},
        {"count", [](TKvnParamList& l) { l.Count(); }, true},
        {"text", [](TKvnParamList& l) { l.ParamText(); }, true},
        {"copy", [](TKvnParamList& l) { TKvnParamList copy(l); }, true},
    };
    for (const PendingUse& c : uses) {
        TKvnParamList list(QStringLiteral("[Inne]\r\na=1\r\n[ListyPlac]\r\n1=Stara\r\n"));
        int fills = 0;
        list.SetPendingSections(
            {QStringLiteral("ListyPlac"), QStringLiteral("Osiedla")}, [&](TKvnParamList& l) {
                ++fills;
                l.SetSection(QStringLiteral("ListyPlac"), QStringList{QStringLiteral("1=Etat")}, aplmClear);
                l.SetSection(QStringLiteral("Osiedla"), QStringList{QStringLiteral("5=Zielone")}, aplmClear);
            });
        c.use(list);
        EXPECT_EQ(fills, c.fills ? 1 : 0) << c.what;
        EXPECT_EQ(list.ReadAsString(QStringLiteral("Osiedla"), QStringLiteral("5")),
                  QStringLiteral("Zielone"))
            << c.what;
        EXPECT_EQ(list.ReadAsString(QStringLiteral("ListyPlac"), QStringLiteral("1")), QStringLiteral("Etat"))
            << c.what;
        EXPECT_EQ(fills, 1) << c.what;
        if (QString::fromLatin1(c.what) == QLatin1String("pending written")) {
            EXPECT_EQ(list.ReadAsString(QStringLiteral("ListyPlac"), QStringLiteral("9")),
                      QStringLiteral("X"));
        }
    }
}

TEST(ParamList, PendingSectionsGoWithTheWholeListAndAFailedFillIsTriedAgain) {
    TKvnParamList cleared;
    int fills = 0;
    cleared.SetPendingSections({QStringLiteral("Osiedla")}, [&](TKvnParamList&) { ++fills; });
    cleared.SetParamText(QStringLiteral("[Osiedla]\r\n1=Nowe\r\n"));
    EXPECT_EQ(cleared.ReadAsString(QStringLiteral("Osiedla"), QStringLiteral("1")), QStringLiteral("Nowe"));
    EXPECT_EQ(fills, 0);

    TKvnParamList failing;
    int tries = 0;
    failing.SetPendingSections({QStringLiteral("Osiedla")}, [&](TKvnParamList& l) {
        if (++tries == 1)
            throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
        l.SetSection(QStringLiteral("Osiedla"), QStringList{QStringLiteral("1=Stare")}, aplmClear);
    });
    EXPECT_EQ(failing.ReadAsString(QStringLiteral("Osiedla"), QStringLiteral("1"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(failing.ReadAsString(QStringLiteral("Osiedla"), QStringLiteral("1")), QStringLiteral("Stare"));
    EXPECT_EQ(tries, 2);
}
