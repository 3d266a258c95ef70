#include "platform/core/KvnError.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptReport.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

const QString Template = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Wykaz pacjentów" description="Pacjenci oddziału">
 <variable name="WarunekZakresu" category="WarunkiRaportu" expression="'wszyscy'"/>
 <variable name="Stawka" value="12.5"/>
 <script>function Podwoj(x) { return x * 2; }</script>
 <page name="Page1" orientation="landscape" leftmargin="15">
  <band kind="pageheader" name="PageHeader1" height="8">
   <text name="Naglowek" width="100" bold="true" halign="center">Pacjenci [WarunekZakresu]</text>
  </band>
  <band kind="groupheader" name="GroupHeader1" condition="Pacjenci.ODDZIAL" drilldown="true">
   <text name="Oddzial" source="Pacjenci" field="ODDZIAL"/>
  </band>
  <band kind="masterdata" name="MasterData1" source="Pacjenci" height="6">
   <text name="Nazwisko" width="60" source="Pacjenci" field="NAZWISKO" frame="ltrb"/>
   <line name="Linia" width="190" height="0"/>
  </band>
  <band kind="groupfooter" name="GroupFooter1">
   <text name="Suma" format="### ##0.00" halign="right">[SUM(Pacjenci.KWOTA)]</text>
  </band>
 </page>
 <dialogpage name="Dialog1" caption="Warunki">
  <control kind="edit" name="Edit1" left="10" top="10"/>
 </dialogpage>
</report>
)");

TEST(RptTemplate, SavesTheSameTextAfterLoadingWhatItSaved) {
    RptReport report;
    report.LoadFromText(Template);
    const QString first = report.SaveToText();
    RptReport again;
    again.LoadFromText(first);
    EXPECT_EQ(again.SaveToText(), first);
    EXPECT_EQ(report.Name(), QStringLiteral("Wykaz pacjentów"));
    EXPECT_EQ(report.Description(), QStringLiteral("Pacjenci oddziału"));
}

TEST(RptTemplate, WritesAttributesInItsOwnOrderWithoutDefaultsAndWithCNumbers) {
    RptReport ordered;
    ordered.LoadFromText(QStringLiteral(
        "<report name=\"R\"><page name=\"P\"><band kind=\"title\" name=\"T\">"
        "<text name=\"A\" left=\"1.50\" top=\"2\" width=\"20\" bold=\"false\" halign=\"right\">x</text>"
        "</band></page></report>"));
    RptReport shuffled;
    shuffled.LoadFromText(
        QStringLiteral("<report name=\"R\"><page name=\"P\"><band name=\"T\" kind=\"title\">"
                       "<text halign=\"right\" top=\"2.0\" name=\"A\" left=\"1.5\">x</text>"
                       "</band></page></report>"));
    EXPECT_EQ(ordered.SaveToText(), shuffled.SaveToText());
    EXPECT_TRUE(ordered.SaveToText().contains(
        QStringLiteral("<text name=\"A\" left=\"1.5\" top=\"2\" halign=\"right\">x</text>")))
        << ordered.SaveToText().toStdString();
}

TEST(RptTemplate, GivesAccessByNameToObjectsBandsAndVariables) {
    RptReport report;
    report.LoadFromText(Template);
    ASSERT_NE(report.FindObject(QStringLiteral("nazwisko")), nullptr);
    EXPECT_EQ(report.FindObject(QStringLiteral("Nazwisko"))->Attr(QStringLiteral("field")),
              QStringLiteral("NAZWISKO"));
    EXPECT_EQ(report.FindObject(QStringLiteral("Nazwisko"))->Attr(QStringLiteral("source")),
              QStringLiteral("Pacjenci"));
    ASSERT_NE(report.FirstMasterData(), nullptr);
    EXPECT_EQ(report.FirstMasterData()->Name(), QStringLiteral("MasterData1"));
    const auto objects = report.Objects(*report.FirstMasterData());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Name(), QStringLiteral("Nazwisko"));
    EXPECT_EQ(objects[1]->Element(), QStringLiteral("line"));
    ASSERT_EQ(report.GroupHeaders().size(), 1u);
    RptComponent& group = *report.GroupHeaders().front();
    EXPECT_TRUE(RptReport::DrillDown(group));
    EXPECT_FALSE(RptReport::ExpandDrillDown(group));
    RptReport::SetExpandDrillDown(group, true);
    EXPECT_TRUE(report.SaveToText().contains(QStringLiteral("expanddrilldown=\"true\"")));
    EXPECT_EQ(report.Variables(QStringLiteral("WarunkiRaportu")),
              QStringList{QStringLiteral("WarunekZakresu")});
    EXPECT_EQ(report.VariableValue(QStringLiteral("WarunekZakresu")).toString(), QStringLiteral("wszyscy"));
    report.SetVariable(QStringLiteral("WarunekZakresu"), QStringLiteral("'O\"Brien'"));
    EXPECT_EQ(report.VariableValue(QStringLiteral("WarunekZakresu")).toString(), QStringLiteral("O\"Brien"));
    EXPECT_EQ(report.VariableValue(QStringLiteral("Stawka")).toString(), QStringLiteral("12.5"));
    ASSERT_NE(report.FindObject(QStringLiteral("Edit1")), nullptr);
}

// A number once read follows every later change of its attribute: set, set back to its default,
// set as text, and the state a run gives back.
TEST(RptTemplate, NumbersReadFollowEveryChangeOfTheirAttribute) {
    RptReport report;
    report.LoadFromText(Template);
    RptComponent& nazwisko = *report.FindObject(QStringLiteral("Nazwisko"));
    EXPECT_EQ(nazwisko.Width(), 60.0);
    const RptComponent::State before = nazwisko.SaveState();
    nazwisko.SetWidth(42.5);
    EXPECT_EQ(nazwisko.Width(), 42.5);
    nazwisko.SetAttr(QStringLiteral("width"), QStringLiteral("17"));
    EXPECT_EQ(nazwisko.Width(), 17.0);
    EXPECT_EQ(nazwisko.Left(), 0.0);
    nazwisko.SetLeft(5);
    EXPECT_EQ(nazwisko.Left(), 5.0);
    nazwisko.SetLeft(0);
    EXPECT_EQ(nazwisko.Left(), 0.0);
    nazwisko.RestoreState(before);
    EXPECT_EQ(nazwisko.Width(), 60.0);
}

struct BrokenCase {
    const char* name;
    QString text;
    QString expected;
};

class RptBrokenTemplate : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RptBrokenTemplate, RaisesAPolishErrorWithTheLineAndLeavesTheReportAsItWas) {
    RptReport report;
    report.LoadFromText(Template);
    const QString before = report.SaveToText();
    try {
        report.LoadFromText(GetParam().text);
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_TRUE(error.Message().startsWith(GetParam().expected)) << error.Message().toStdString();
    }
    EXPECT_EQ(report.SaveToText(), before);
    EXPECT_NE(report.FindObject(QStringLiteral("Nazwisko")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RptBrokenTemplate,
    ::testing::Values(
        BrokenCase{"BrokenXml",
                   QStringLiteral("<report>\n<page name=\"P\">\n<band kind=\"title\">\n</page>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 4: ")},
        BrokenCase{"UnknownObjectKind",
                   QStringLiteral("<report>\n<page>\n<band kind=\"title\">\n\n<chart "
                                  "name=\"W\"/>\n</band>\n</page>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 5: nieznany rodzaj obiektu \"chart\"")},
        BrokenCase{"UnknownBandKind",
                   QStringLiteral("<report>\n<page>\n<band kind=\"sidebar\"/>\n</page>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 3: Niepoprawna wartość")},
        BrokenCase{"NumberThatIsNot", QStringLiteral("<report>\n<page leftmargin=\"1,5\"/>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 2: Niepoprawna wartość \"1,5\"")},
        BrokenCase{"ExpressionThatDoesNotCompile",
                   QStringLiteral("<report>\n<page>\n<band kind=\"title\">\n<text name=\"A\">\n"
                                  "Razem: [Pacjenci.KWOTA * (2 +]</text>\n</band>\n</page>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 4: ")},
        BrokenCase{"ScriptThatDoesNotCompile",
                   QStringLiteral("<report>\n<script>function (</script>\n</report>"),
                   QStringLiteral("Błąd w definicji raportu, wiersz 2: ")},
        BrokenCase{
            "DocumentType",
            QStringLiteral(
                "<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                "<report name=\"&x;\"/>"),
            QStringLiteral("Błąd w definicji raportu, wiersz 2: ")}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

} // namespace
