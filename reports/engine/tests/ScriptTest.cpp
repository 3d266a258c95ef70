#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnPartLibrary.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A report of one title band with one text per expression; the texts it prints.
QStringList Evaluate(RptReport& report, const QStringList& expressions) {
    QString bands;
    int i = 0;
    for (const QString& expression : expressions) {
        ++i;
        bands += QStringLiteral("<text name=\"T%1\" top=\"%2\" width=\"150\">%3</text>")
                     .arg(i)
                     .arg(i * 5)
                     .arg(expression.toHtmlEscaped());
    }
    report.LoadFromText(QStringLiteral("<report><page><band kind=\"title\" name=\"B\" height=\"5\">") +
                        bands + QStringLiteral("</band></page></report>"));
    report.PrepareReport();
    return AllTexts(report.PreparedPages());
}

TEST(RptScript, RegisteredFunctionsReachOneHandlerWithTheNameUpperCased) {
    RptReport report;
    report.AddFunction(QStringLiteral("function Slownik(nazwa: string; wartosc:string): string"),
                       QStringLiteral("VornFunc"));
    report.AddFunction(QStringLiteral("function NowaLinia() : integer"), QStringLiteral("VornFunc"));
    ASSERT_EQ(report.Functions().size(), 2u);
    EXPECT_EQ(report.Functions()[0].name, QStringLiteral("Slownik"));
    EXPECT_EQ(report.Functions()[0].category, QStringLiteral("VornFunc"));
    QStringList calls;
    report.OnUserFunction = [&](const QString& name, const QVariantList& args) -> QVariant {
        calls << name + QStringLiteral("/") + QString::number(args.size());
        if (name == QStringLiteral("SLOWNIK"))
            return args.value(0).toString() + QStringLiteral(":") + args.value(1).toString();
        return calls.size();
    };
    EXPECT_EQ(Evaluate(report, {"[Slownik('PLEC', 'K')]", "Linia [NowaLinia()]", "[slownik('A', 1 + 1)]"}),
              QStringList({"PLEC:K", "Linia 2", "A:2"}));
    EXPECT_EQ(calls, QStringList({"SLOWNIK/2", "NOWALINIA/0", "SLOWNIK/2"}));
}

TEST(RptScript, UnknownNamesAreAskedOfTheGetValueCallbackBeforeTheyAreAnError) {
    RptReport report;
    QStringList asked;
    report.OnGetValue = [&](const QString& name, QVariant& value) {
        asked << name;
        if (name == QStringLiteral("KodOddzialu"))
            value = QStringLiteral("OD-7");
    };
    EXPECT_EQ(Evaluate(report, {"[KodOddzialu]", "[KodOddzialu + '/2026']"}),
              QStringList({"OD-7", "OD-7/2026"}));
    EXPECT_TRUE(asked.contains(QStringLiteral("KodOddzialu")));
    for (const QString& expression : {QStringLiteral("[Nieznana]"), QStringLiteral("[Nieznana + 1]")}) {
        asked.clear();
        try {
            Evaluate(report, {expression});
            FAIL() << "no error for " << expression.toStdString();
        } catch (const EKvnError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("Nieznana")))
                << error.Message().toStdString();
        }
        EXPECT_TRUE(asked.contains(QStringLiteral("Nieznana")));
    }
}

TEST(RptScript, ErrorsAndAbortsOfTheProgramsHandlersEndTheRunWithTheirOwnKind) {
    RptReport report;
    report.AddFunction(QStringLiteral("function Blad(): string"), QStringLiteral("VornFunc"));
    report.OnUserFunction = [](const QString&, const QVariantList&) -> QVariant {
        throw EKvnError(QStringLiteral("Brak słownika PLEC"));
    };
    report.OnGetValue = [](const QString& name, QVariant&) {
        if (name == QStringLiteral("Przerwij"))
            throw EKvnAbort();
    };
    try {
        Evaluate(report, {"[Blad() + '!']"});
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Brak słownika PLEC")))
            << error.Message().toStdString();
    }
    EXPECT_THROW(Evaluate(report, {"[Przerwij + 1]"}), EKvnAbort);
    EXPECT_THROW(Evaluate(report, {"[Przerwij]"}), EKvnAbort);
}

TEST(RptScript, SystemValuesAndTheLibraryAreThere) {
    KvnClockScope clock(QDateTime(QDate(2026, 3, 4), QTime(8, 30)));
    RptReport report;
    EXPECT_EQ(Evaluate(report, {"[YearOf(Date)]", "[IIF(Page == 1, 'pierwsza', 'inna')]", "[Round(2.345, 2)]",
                                "[UpperCase(Copy('abcdef', 2, 3))]", "[FormatFloat('000', 7)]"}),
              QStringList({"2026", "pierwsza", KvnFormat::FloatToText(2.35), "BCD", "007"}));
}

TEST(RptScript, EventsOfTheTemplateChangeObjectsOnlyForTheRun) {
    KvnDataSet dataSet;
    FillDataSet(dataSet, {"NAZWISKO:s", "KWOTA:f"}, {{"Kowalski", 10.0}, {"Nowak", -3.0}});
    RptDataSource source(QStringLiteral("Pacjenci"), &dataSet);
    RptReport report;
    report.AddDataSource(&source);
    report.LoadFromText(QStringLiteral(R"X(<report>
        <script>function Ujemna() { return Pacjenci.KWOTA &lt; 0; }</script>
        <page><band kind="masterdata" name="MD" source="Pacjenci" onbeforeprint="Uwaga.Visible = Ujemna()">
        <text name="N" width="40">[Pacjenci.NAZWISKO]</text>
        <text name="Uwaga" left="50" width="40">ujemna kwota</text>
        </band></page></report>)X"));
    const QString before = report.SaveToText();
    report.PrepareReport();
    EXPECT_EQ(AllTexts(report.PreparedPages()), QStringList({"Kowalski", "Nowak", "ujemna kwota"}));
    EXPECT_EQ(report.SaveToText(), before);
}

TEST(RptScript, ScriptsReachNoFileProcessOrNetwork) {
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("tajne.mjs"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("export const tajne = 'WYCIEK';\n");
    file.close();
    RptReport report;
    EXPECT_EQ(Evaluate(report, {"[typeof require]", "[typeof XMLHttpRequest]", "[typeof console]",
                                "[typeof Qt]", "[typeof print]"}),
              QStringList({"undefined", "undefined", "undefined", "undefined", "undefined"}));
    // A module import is not part of the language the engine offers, written out or built at run time.
    const QString import =
        QStringLiteral("import('file://%1').then(function (m) { wynik = m.tajne; })").arg(secret);
    EXPECT_THROW(
        report.LoadFromText(QStringLiteral("<report><script>var wynik = 'nic';\n%1;</script></report>")
                                .arg(import.toHtmlEscaped())),
        EKvnError);
    for (const QString& expression :
         {QStringLiteral("[eval(\"%1\")]"), QStringLiteral("[Function(\"return %1\")()]")}) {
        try {
            const QStringList texts = Evaluate(report, {expression.arg(import)});
            QCoreApplication::processEvents();
            EXPECT_FALSE(texts.join(QString()).contains(QStringLiteral("WYCIEK")));
        } catch (const EKvnError& error) {
            EXPECT_FALSE(error.Message().contains(QStringLiteral("WYCIEK")));
        }
    }
}

TEST(RptScript, AScriptRunningPastTheLimitIsInterrupted) {
    TKvnProgram program;
    program.IniFile.WriteAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitSkryptu"), 1);
    RptReport report;
    try {
        // Every round looks a name up through the scope, so that the stop most often comes inside
        // the look-up.
        Evaluate(report, {"[(function () { while (true) { Math; } })()]"});
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Przekroczono czas wykonania skryptu raportu"));
    }
    // The engine is usable again after the interruption.
    EXPECT_EQ(Evaluate(report, {"[1 + 1]"}), QStringList({"2"}));
}

// The template's script runs when the template is read, and an expression's text is compiled with
// the script's scope: both run under the watchdog too. Each would run for four seconds.
TEST(RptScript, LoadingAndCompilingRunUnderTheLimit) {
    TKvnProgram program;
    program.IniFile.WriteAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitSkryptu"), 1);
    // The language's clock: "Date" is the report's own value of the day.
    const QString czekaj =
        QStringLiteral("var z = Function('return Date')(), t = z.now(); while (z.now() - t < 4000) {}")
            .toHtmlEscaped();
    const QString szablony[] = {
        QStringLiteral("<report><script>%1</script></report>").arg(czekaj),
        QStringLiteral("<report><page><band kind=\"title\" name=\"B\" height=\"5\"><text name=\"T\" "
                       "width=\"50\">[1); })(); (function () { %1 })(); (function () { return "
                       "(1]</text></band></page></report>")
            .arg(czekaj),
    };
    RptReport report;
    for (const QString& szablon : szablony) {
        SCOPED_TRACE(szablon.toStdString());
        try {
            report.LoadFromText(szablon);
            ADD_FAILURE() << "loaded";
        } catch (const EKvnError& error) {
            EXPECT_TRUE(
                error.Message().contains(QStringLiteral("Przekroczono czas wykonania skryptu raportu")))
                << error.Message().toStdString();
        }
    }
    EXPECT_EQ(Evaluate(report, {"[1 + 1]"}), QStringList({"2"}));
}

// A script that piles up memory is stopped at the memory limit, long before its time is up, and
// what it piled up is let go of.
TEST(RptScript, AScriptGrowingPastTheMemoryLimitIsStopped) {
    TKvnProgram program;
    program.IniFile.WriteAsInteger(QStringLiteral("RAPORTY"), QStringLiteral("LimitPamieciSkryptu"), 64);
    const QString rosnie =
        QStringLiteral("var a = new Array(); while (true) a.push(new Array(10000).fill(1.5));");
    RptReport report;
    try {
        report.LoadFromText(QStringLiteral("<report><script>%1</script></report>").arg(rosnie));
        ADD_FAILURE() << "loaded";
    } catch (const EKvnError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Przekroczono limit pamięci skryptu raportu")))
            << error.Message().toStdString();
    }
    try {
        Evaluate(report, {QStringLiteral("[(function () { %1 })()]").arg(rosnie)});
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Przekroczono limit pamięci skryptu raportu"));
    }
    EXPECT_EQ(Evaluate(report, {"[1 + 1]"}), QStringList({"2"}));
}

} // namespace

TEST(RptScript, WithoutItsPartAReportOfFieldsAndValuesStillPreparesAndAScriptTellsWhy) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    KvnPartLibrary::SetSearchFolders({empty.path()});
    const auto restore = qScopeGuard([] { KvnPartLibrary::SetSearchFolders({}); });
    RptReport report;
    EXPECT_EQ(Evaluate(report, {"Strona [PAGE]", "[42]"}), QStringList({"Strona 1", "42"}));
    QString message;
    try {
        Evaluate(report, {"[1 + 1]"});
    } catch (const EKvnError& error) {
        message = error.Message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("Nie można uruchomić modułu skryptów raportów")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("libkvn_script.so"))) << message.toStdString();
}
