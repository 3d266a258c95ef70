#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

const QString GroupTemplate = QStringLiteral(R"(<report name="Grupy">
 <page name="P">
  <band kind="groupheader" name="GH" condition="Pacjenci.ODDZIAL" drilldown="true">
   <text name="Oddzial" width="80">Oddział [Pacjenci.ODDZIAL]</text>
  </band>
  <band kind="masterdata" name="MD" source="Pacjenci">
   <text name="Nazwisko" width="80" source="Pacjenci" field="NAZWISKO"/>
  </band>
  <band kind="groupfooter" name="GF">
   <text name="Razem" width="80">Razem [Pacjenci.ODDZIAL]: [SUM(Pacjenci.KWOTA)]</text>
  </band>
  <band kind="summary" name="S">
   <text name="Ogolem" width="80">Ogółem: [SUM(Pacjenci.KWOTA)] w [COUNT()] pozycjach</text>
  </band>
 </page>
</report>)");

struct Patients {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Pacjenci"), &dataSet};
    Patients() {
        FillDataSet(dataSet, {"KLUCZ:i", "ODDZIAL:s", "NAZWISKO:s", "KWOTA:f"},
                    {{1, "A", "Kowalski", 10.0}, {2, "A", "Nowak", 20.5}, {3, "B", "Wiśniewski", 5.0}});
    }
};

TEST(RptEngine, CollapsedDrillDownShowsOnlyHeadersAndSumsAndExpandedShowsEveryRow) {
    Patients patients;
    RptReport report;
    report.LoadFromText(GroupTemplate);
    report.AddDataSource(&patients.source);

    const QString a = KvnFormat::FloatToText(30.5);
    const QString all = KvnFormat::FloatToText(35.5);
    report.PrepareReport();
    EXPECT_EQ(AllTexts(report.PreparedPages()),
              QStringList({"Oddział A", "Razem A: " + a, "Oddział B", "Razem B: 5",
                           "Ogółem: " + all + " w 3 pozycjach"}))
        << AllTexts(report.PreparedPages()).join(" | ").toStdString();

    RptReport::SetExpandDrillDown(*report.GroupHeaders().front(), true);
    report.PrepareReport();
    EXPECT_EQ(AllTexts(report.PreparedPages()),
              QStringList({"Oddział A", "Kowalski", "Nowak", "Razem A: " + a, "Oddział B", "Wiśniewski",
                           "Razem B: 5", "Ogółem: " + all + " w 3 pozycjach"}))
        << AllTexts(report.PreparedPages()).join(" | ").toStdString();
}

TEST(RptEngine, AggregatesOfEveryKindCountTheRowsOfTheirBand) {
    Patients patients;
    RptReport report;
    report.AddDataSource(&patients.source);
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci" height="0"/>
        <band kind="summary" name="S">
         <text name="A" width="190">[MIN(Pacjenci.KWOTA)] [MAX(Pacjenci.KWOTA)] [AVG(Pacjenci.KWOTA)] [COUNT(MD)] [MAX(Pacjenci.NAZWISKO)] [SUM(Pacjenci.KWOTA) / COUNT()]</text>
        </band></page></report>)"));
    report.PrepareReport();
    const QString average = KvnFormat::FloatToText(35.5 / 3);
    EXPECT_EQ(AllTexts(report.PreparedPages()),
              QStringList({QStringLiteral("5 ") + KvnFormat::FloatToText(20.5) + " " + average +
                           " 3 Wiśniewski " + average}));
}

TEST(RptEngine, ADataBandMarkedForANewPageBeginsEveryRowButTheFirstOnOne) {
    Patients patients;
    RptReport report;
    report.AddDataSource(&patients.source);
    for (const auto& [flaga, strony] : {std::pair{"true", 3}, std::pair{"false", 1}}) {
        report.LoadFromText(QStringLiteral(R"(<report><page>
            <band kind="title" name="T" height="10"><text name="X">Tytuł</text></band>
            <band kind="masterdata" name="MD" source="Pacjenci" height="10" startnewpage="%1">
             <text name="N" width="50">[Pacjenci.NAZWISKO]</text></band>
            </page></report>)")
                                .arg(QString::fromLatin1(flaga)));
        report.PrepareReport();
        EXPECT_EQ(report.PreparedPages().Count(), strony) << flaga;
    }
}

TEST(RptEngine, ObjectsCarryTheirTagsForTheClickAndErrorsEndTheRunWithTheirText) {
    Patients patients;
    RptReport report;
    report.AddDataSource(&patients.source);
    report.LoadFromText(QStringLiteral(R"(<report><page leftmargin="10" topmargin="10">
        <band kind="masterdata" name="MD" source="Pacjenci" height="10">
         <text name="N" left="5" width="50" tag="Pacjenci.KLUCZ">[Pacjenci.NAZWISKO]</text></band>
        </page></report>)"));
    report.PrepareReport();
    const RptDrawItem* second = report.PreparedPages().ItemAt(0, QPointF(20, 22));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectName, QStringLiteral("N"));
    EXPECT_EQ(second->tag, QStringLiteral("2"));
    EXPECT_EQ(report.PreparedPages().ItemAt(0, QPointF(100, 22)), nullptr);

    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Brak"><text name="N">x</text></band></page></report>)"));
    bool stopped = false;
    report.OnProgressStop = [&](RptReport&) { stopped = true; };
    try {
        report.PrepareReport();
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Nieznane źródło danych \"Brak\" pasma MD"));
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(report.PreparedPages().Count(), 0);
}

TEST(RptEngine, ATerminatedRunEndsSilentlyAfterThePageInHandAndStillSignalsTheStop) {
    KvnDataSet dataSet;
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back({i, QStringLiteral("Pacjent %1").arg(i)});
    FillDataSet(dataSet, {"KLUCZ:i", "NAZWISKO:s"}, rows);
    RptDataSource source(QStringLiteral("Pacjenci"), &dataSet);
    RptReport report;
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci" height="10"><text name="N">[Pacjenci.NAZWISKO]</text></band>
        <band kind="pagefooter" name="PF"><text name="S">Strona [Page] z [TotalPages]</text></band>
        </page></report>)"));
    report.AddDataSource(&source);
    QStringList events;
    int handedOver = 0;
    report.PreparedPages().OnPageAdded = [&](int) { ++handedOver; };
    report.OnProgressStart = [&](RptReport&) { events << QStringLiteral("start"); };
    report.OnProgress = [&](RptReport& sender, int page) {
        events << QStringLiteral("page %1").arg(page);
        sender.Terminate();
    };
    report.OnProgressStop = [&](RptReport&) { events << QStringLiteral("stop"); };
    EXPECT_THROW(report.PrepareReport(), EKvnAbort);
    EXPECT_EQ(report.PreparedPages().Count(), 1);
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(events, QStringList({"start", "page 1", "stop"}));

    report.OnProgress = nullptr;
    report.PrepareReport();
    const int pages = report.PreparedPages().Count();
    EXPECT_EQ(pages, 8); // 277 mm of body, 5 mm footer: 27 rows a page
    EXPECT_EQ(PageTexts(report.PreparedPages(), pages - 1).last(), QStringLiteral("Strona 8 z 8"));
}

TEST(RptEngine, AMemoRecordDatasetFollowsTheMasterRowByRow) {
    KvnDataSet master;
    FillDataSet(master, {"KLUCZ:i", "NAZWISKO:s", "DANE:m"},
                {{1, "Kowalski", "[Ogolne]\r\nKod=K1\r\n"},
                 {2, "Nowak", "[Ogolne]\r\nKod=N2\r\n"},
                 {3, "Zięba", "[Ogolne]\r\nKod=Z3\r\n"}});
    KvnDataSource link;
    link.SetDataSet(&master);
    TKvnMemoRecordDataSet memo;
    memo.SetKvnMemoStructure({"Kod;C;10;Ogolne;Kod"});
    memo.KvnCreateFieldStructure(nullptr, nullptr);
    memo.SetDataSource(&link);
    memo.SetDataField(QStringLiteral("DANE"));
    memo.ExternalOpen();
    RptDataSource masterSource(QStringLiteral("Pacjenci"), &master);
    RptDataSource memoSource(QStringLiteral("Dane"), &memo);
    RptReport report;
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci"><text name="N" width="90">[Pacjenci.NAZWISKO]: [Dane.Kod]</text></band>
        </page></report>)"));
    report.AddDataSource(&masterSource);
    report.AddDataSource(&memoSource);
    report.PrepareReport();
    EXPECT_EQ(AllTexts(report.PreparedPages()), QStringList({"Kowalski: K1", "Nowak: N2", "Zięba: Z3"}));
}

TEST(RptEngine, DetailRowsFollowTheirMasterThroughTheKeyLink) {
    Patients patients;
    KvnDataSet stays;
    FillDataSet(stays, {"PACJENT:i", "OPIS:s", "KWOTA:f"},
                {{3, "Pobyt Z", 7.0}, {1, "Pobyt K1", 1.0}, {2, "Pobyt N", 2.0}, {1, "Pobyt K2", 3.0}});
    RptDataSource staySource(QStringLiteral("Pobyty"), &stays);
    RptReport report;
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci"><text name="N" width="90">[Pacjenci.NAZWISKO]</text></band>
        <band kind="detaildata" name="DD" source="Pobyty" masterfields="KLUCZ" detailfields="PACJENT">
         <text name="O" left="10" width="80">[Pobyty.OPIS]</text></band>
        <band kind="footer" name="DF"><text name="R" left="10" width="80">Pobyty razem: [SUM(Pobyty.KWOTA)]</text></band>
        </page></report>)"));
    report.AddDataSource(&patients.source);
    report.AddDataSource(&staySource);
    report.PrepareReport();
    EXPECT_EQ(AllTexts(report.PreparedPages()),
              QStringList({"Kowalski", "Pobyt K1", "Pobyt K2", "Pobyty razem: 4", "Nowak", "Pobyt N",
                           "Pobyty razem: 2", "Wiśniewski", "Pobyt Z", "Pobyty razem: 7"}))
        << AllTexts(report.PreparedPages()).join(" | ").toStdString();
    EXPECT_TRUE(stays.IndexFieldNames().isEmpty());
}

// An index the details already hold that begins with the link's fields stays, and orders each
// master row's details; any other gives way to the link's own for the run and comes back after it.
TEST(RptEngine, AnIndexBeginningWithTheLinkOrdersEachMastersDetails) {
    const struct {
        const char* index;
        const char* pierwszy;
        const char* drugi;
    } cases[] = {{"", "Pobyt K1", "Pobyt K2"},
                 {"PACJENT;KWOTA", "Pobyt K2", "Pobyt K1"},
                 {"KWOTA", "Pobyt K1", "Pobyt K2"},
                 {"PACJENT", "Pobyt K1", "Pobyt K2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Patients patients;
        KvnDataSet stays;
        FillDataSet(stays, {"PACJENT:i", "OPIS:s", "KWOTA:f"},
                    {{1, "Pobyt K1", 3.0}, {2, "Pobyt N", 2.0}, {1, "Pobyt K2", 1.0}});
        stays.SetIndexFieldNames(QString::fromLatin1(c.index));
        RptDataSource staySource(QStringLiteral("Pobyty"), &stays);
        RptReport report;
        report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci"><text name="N" width="90">[Pacjenci.NAZWISKO]</text></band>
        <band kind="detaildata" name="DD" source="Pobyty" masterfields="KLUCZ" detailfields="PACJENT">
         <text name="O" left="10" width="80">[Pobyty.OPIS]</text></band>
        </page></report>)"));
        report.AddDataSource(&patients.source);
        report.AddDataSource(&staySource);
        report.PrepareReport();
        EXPECT_EQ(AllTexts(report.PreparedPages()),
                  QStringList({"Kowalski", QString::fromLatin1(c.pierwszy), QString::fromLatin1(c.drugi),
                               "Nowak", "Pobyt N", "Wiśniewski"}))
            << AllTexts(report.PreparedPages()).join(" | ").toStdString();
        EXPECT_EQ(stays.IndexFieldNames(), QString::fromLatin1(c.index));
    }
}

TEST(RptEngine, DetailsTheProgramReopensAfterEveryScrollOfTheMasterAreReadWhole) {
    Patients patients;
    KvnDataSet notes;
    FillDataSet(notes, {"TEKST:s"}, {});
    patients.dataSet.AfterScroll = [&](KvnDataSet& master) {
        notes.EmptyDataSet();
        for (int i = 1; i <= master.FieldByName(QStringLiteral("KLUCZ")).AsInteger(); ++i) {
            notes.Append();
            notes.FieldByName(QStringLiteral("TEKST"))
                .SetAsString(QStringLiteral("%1/%2")
                                 .arg(master.FieldByName(QStringLiteral("NAZWISKO")).AsString())
                                 .arg(i));
            notes.Post();
        }
        notes.First();
    };
    RptDataSource noteSource(QStringLiteral("Uwagi"), &notes);
    RptReport report;
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="masterdata" name="MD" source="Pacjenci" height="0"/>
        <band kind="detaildata" name="DD" source="Uwagi"><text name="T" width="90">[Uwagi.TEKST]</text></band>
        </page></report>)"));
    report.AddDataSource(&patients.source);
    report.AddDataSource(&noteSource);
    report.PrepareReport();
    EXPECT_EQ(
        AllTexts(report.PreparedPages()),
        QStringList({"Kowalski/1", "Nowak/1", "Nowak/2", "Wiśniewski/1", "Wiśniewski/2", "Wiśniewski/3"}));
}

TEST(RptEngine, PreparedPagesComeBackFromTheirFileAndAnyOtherFileIsRefused) {
    Patients patients;
    RptReport report;
    report.LoadFromText(GroupTemplate);
    report.AddDataSource(&patients.source);
    RptReport::SetExpandDrillDown(*report.GroupHeaders().front(), true);
    report.PrepareReport();
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("wydruk.kvw"));
    report.PreparedPages().SaveToFile(saved);

    RptPreparedReport loaded;
    loaded.LoadFromFile(saved);
    ASSERT_EQ(loaded.Count(), report.PreparedPages().Count());
    EXPECT_EQ(AllTexts(loaded), AllTexts(report.PreparedPages()));
    EXPECT_EQ(loaded.Page(0).items.size(), report.PreparedPages().Page(0).items.size());
    EXPECT_EQ(loaded.Page(0).items.front().rect, report.PreparedPages().Page(0).items.front().rect);
    EXPECT_EQ(loaded.ReportName(), QStringLiteral("Grupy"));

    const QString text = folder.filePath(QStringLiteral("tekst.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("To jest zwykły tekst, nie wydruk.\n");
    file.close();
    try {
        loaded.LoadFromFile(text);
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Plik nie zawiera zapisanego wydruku"));
    }
    EXPECT_EQ(AllTexts(loaded), AllTexts(report.PreparedPages()));
}

} // namespace
