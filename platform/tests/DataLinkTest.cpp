#include "DataSetFixture.h"

#include "platform/data/KvnDataLink.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldDataLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes down every notification, as a control would receive it.
class RecordingLink : public KvnDataLink {
public:
    QStringList Log;

protected:
    void ActiveChanged() override { Log << (Active() ? "active" : "inactive"); }
    void EditingChanged() override { Log << (Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { Log << "dataset"; }
    void DataSetScrolled(int distance) override { Log << QStringLiteral("scroll %1").arg(distance); }
    void LayoutChanged() override { Log << "layout"; }
    void RecordChanged(KvnField* field) override { Log << "record " + (field ? field->FieldName() : "*"); }
    void UpdateData() override { Log << "update"; }
};

class DataLinkTest : public ::testing::Test {
protected:
    DataLinkTest() : m_settings(PolishSettings()) {
        FillPatients(ds);
        source.SetDataSet(&ds);
        link.SetDataSource(&source);
    }

    QStringList Take() {
        QStringList log = link.Log;
        link.Log.clear();
        return log;
    }

    KvnFormatSettingsScope m_settings;
    TestDataSet ds;
    KvnDataSource source;
    RecordingLink link;
};

} // namespace

TEST_F(DataLinkTest, LinksHearEveryStepOfWork) {
    struct Step {
        const char* name;
        std::function<void()> action;
        QStringList expected;
    };
    const std::vector<Step> steps = {
        {"open", [&] { ds.Open(); }, {"active"}},
        {"next", [&] { ds.Next(); }, {"scroll 1"}},
        {"last", [&] { ds.Last(); }, {"scroll 3"}},
        {"edit", [&] { ds.Edit(); }, {"editing"}},
        {"field", [&] { ds.FieldByName("IMIE").SetAsString("Ola"); }, {"record IMIE"}},
        {"post", [&] { ds.Post(); }, {"update", "browsing", "dataset"}},
        {"append", [&] { ds.Append(); }, {"editing", "dataset"}},
        {"cancel", [&] { ds.Cancel(); }, {"browsing", "dataset"}},
        {"delete", [&] { ds.Delete(); }, {"dataset"}},
        {"sort", [&] { ds.SetIndexFieldNames("NAZWISKO"); }, {"dataset"}},
        {"relabel", [&] { ds.FieldByName("IMIE").SetDisplayLabel("Imię"); }, {"layout"}},
        {"close", [&] { ds.Close(); }, {"inactive"}},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(Take(), step.expected) << step.name;
    }
}

TEST_F(DataLinkTest, DisabledControlsHearOneDataSetChangeAtTheEnd) {
    ds.Open();
    Take();
    ds.DisableControls();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("IMIE").SetAsString("X");
        ds.Post();
    }
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_TRUE(Take().isEmpty());
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(Take(), QStringList({"dataset"}));

    // A state change while disabled is told at the end, before the data change.
    ds.DisableControls();
    ds.Edit();
    ds.EnableControls();
    EXPECT_EQ(Take(), QStringList({"editing", "dataset"}));
    ds.Cancel();
    Take();
    ds.DisableControls();
    ds.Close();
    ds.EnableControls();
    EXPECT_EQ(Take(), QStringList({"inactive"}));
}

TEST_F(DataLinkTest, DataSourceOnOffAndLifetimes) {
    ds.Open();
    Take();
    source.SetEnabled(false);
    EXPECT_EQ(Take(), QStringList({"inactive"}));
    ds.Next();
    EXPECT_TRUE(Take().isEmpty());
    source.SetEnabled(true);
    EXPECT_EQ(Take(), QStringList({"active"}));

    auto second = std::make_unique<RecordingLink>();
    second->SetDataSource(&source);
    EXPECT_TRUE(second->Active());
    second.reset(); // a destroyed link leaves its data source
    ds.Next();
    EXPECT_EQ(Take(), QStringList({"scroll 1"}));

    auto other = std::make_unique<TestDataSet>();
    FillPatients(*other);
    other->Open();
    source.SetDataSet(other.get());
    EXPECT_TRUE(link.Active());
    other.reset(); // the dataset goes away under the data source
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(source.DataSet(), nullptr);

    auto shortLived = std::make_unique<KvnDataSource>();
    shortLived->SetDataSet(&ds);
    link.SetDataSource(shortLived.get());
    EXPECT_TRUE(link.Active());
    shortLived.reset();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.DataSource(), nullptr);
    ds.Next(); // the dataset no longer knows the data source
}

TEST_F(DataLinkTest, DataSourceEventsAndAutoEdit) {
    QStringList log;
    source.OnStateChange = [&](KvnDataSource& s) { log << QStringLiteral("state %1").arg(int(s.State())); };
    source.OnDataChange = [&](KvnDataSource&, KvnField* f) { log << "data " + (f ? f->FieldName() : "*"); };
    source.OnUpdateData = [&](KvnDataSource&) { log << "update"; };
    ds.Open();
    source.Edit();
    ds.FieldByName("IMIE").SetAsString("Ola");
    ds.Post();
    EXPECT_EQ(log, QStringList({"state 1", "state 2", "data IMIE", "update", "state 1", "data *"}));
    source.SetAutoEdit(false);
    source.Edit();
    EXPECT_EQ(ds.State(), KvnDataSetState::Browse);
}

TEST_F(DataLinkTest, FieldLinkFollowsItsFieldOnly) {
    KvnFieldDataLink fieldLink;
    QStringList log;
    fieldLink.OnDataChange = [&] {
        log << "data " + (fieldLink.Field() ? fieldLink.Field()->AsString() : QStringLiteral("-"));
    };
    fieldLink.OnEditingChange = [&] { log << "editing"; };
    fieldLink.OnActiveChange = [&] { log << "active"; };
    fieldLink.OnUpdateData = [&] {
        log << "update";
        fieldLink.Field()->SetAsString("z kontrolki");
    };
    fieldLink.SetFieldName("IMIE");
    fieldLink.SetDataSource(&source);
    EXPECT_EQ(fieldLink.Field(), nullptr);
    ds.Open();
    ASSERT_EQ(fieldLink.Field(), &ds.FieldByName("IMIE"));
    ds.Next();
    EXPECT_TRUE(fieldLink.Edit());
    ds.FieldByName("NAZWISKO").SetAsString("Nowicka"); // another field: not told
    ds.FieldByName("IMIE").SetAsString("Alina");
    ds.Post(); // nothing pending in the control: no update
    fieldLink.Edit();
    fieldLink.Modify();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("IMIE").AsString(), "z kontrolki");
    EXPECT_EQ(
        log, QStringList({"data Jan", "active", "data Anna", "editing", "data Alina", "editing", "data Alina",
                          "editing", "update", "data z kontrolki", "editing", "data z kontrolki"}));
    ds.FieldByName("IMIE").SetReadOnly(true);
    EXPECT_FALSE(fieldLink.CanModify());
    EXPECT_FALSE(fieldLink.Edit());
    EXPECT_EQ(ds.State(), KvnDataSetState::Browse);
}

TEST(DataLinkCalc, InvalidatedCalculationIsReadAgainByControls) {
    struct CachingDataSet : TestDataSet {
        using KvnDataSet::InvalidateCalcFields;
    } ds;
    FillPatients(ds);
    ds.AddField("ETYKIETA", KvnFieldType::String, 20, KvnFieldKind::Calculated);
    QString suffix = "a";
    ds.OnCalcFields = [&](KvnDataSet& d) { d.FieldByName("ETYKIETA").SetAsString(suffix); };
    KvnDataSource source;
    source.SetDataSet(&ds);
    RecordingLink link;
    link.SetDataSource(&source);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("ETYKIETA").AsString(), "a");
    suffix = "b";
    EXPECT_EQ(ds.FieldByName("ETYKIETA").AsString(), "a"); // kept for the current record
    link.Log.clear();
    ds.InvalidateCalcFields();
    EXPECT_EQ(link.Log, QStringList({"record *"}));
    EXPECT_EQ(ds.FieldByName("ETYKIETA").AsString(), "b");
}
