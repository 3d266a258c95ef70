#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnDateTime.h"
#include "testsupport/QtPrinters.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Stands in for a widget: what the open-data object needs of a control is its "visible" property.
class FakeControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ IsVisible WRITE SetVisible)

public:
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }

private:
    bool m_visible = true;
};

struct Call {
    QObject* control;
    TKvnOpenDataField* field;
    QString value;

    bool operator==(const Call&) const = default;
};

// Records every call of the handlers it hands out, with the value the field held at the time.
struct Recorder {
    std::vector<Call> changes;
    std::vector<Call> unregisters;

    TOnOpenDataChange Change() {
        return [this](QObject* control, TKvnOpenDataField* field) {
            changes.push_back({control, field, field->AsString()});
        };
    }
    TOnOpenDataUnRegister UnRegister() {
        return [this](QObject* control, TKvnOpenDataField* field) {
            unregisters.push_back({control, field, field->AsString()});
        };
    }
};

QDateTime ZeroDate() {
    return KvnDays::ToDateTime(0);
}

struct ReadCase {
    const char* name;
    QVariant value;
    std::optional<QString> asString; // left out where the text follows the workstation's locale
    int asInteger;
    double asFloat;
    bool asBoolean;
    std::optional<QDateTime> asDateTime; // left out where the day lies past any calendar
};

TEST(OpenDataField, TypedGettersConvertOrGiveNeutralValues) {
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
    const std::vector<ReadCase> cases = {
        {"null", QVariant(), QString(), 0, 0.0, false, ZeroDate()},
        {"empty text", QString(), QString(), 0, 0.0, false, ZeroDate()},
        {"text that is no number", QStringLiteral("abc"), QStringLiteral("abc"), 0, 0.0, false, ZeroDate()},
        {"number as text", QStringLiteral("12"), QStringLiteral("12"), 12, 12.0, false, ZeroDate()},
        {"date as text", QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"), 0, 0.0, false, day},
        {"T as text", QStringLiteral("T"), QStringLiteral("T"), 0, 0.0, true, ZeroDate()},
        {"integer", 7, QStringLiteral("7"), 7, 7.0, true, KvnDays::ToDateTime(7)},
        {"zero", 0, QStringLiteral("0"), 0, 0.0, false, ZeroDate()},
        {"large number", qlonglong(3000000000LL), QStringLiteral("3000000000"), 0, 3e9, true, std::nullopt},
        {"whole float", 2.0, QStringLiteral("2"), 2, 2.0, true, KvnDays::ToDateTime(2)},
        {"true", true, QStringLiteral("True"), 1, 1.0, true, ZeroDate()},
        {"false", false, QStringLiteral("False"), 0, 0.0, false, ZeroDate()},
        {"date-time", day, std::nullopt, int(KvnDays::FromDateTime(day)), KvnDays::FromDateTime(day), false,
         day},
        {"invalid date-time", QDateTime(), std::nullopt, 0, 0.0, false, ZeroDate()},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKvnOpenDataField field;
        field.SetAsVariant(c.value);
        if (c.asString) {
            EXPECT_EQ(field.AsString(), *c.asString);
        }
        EXPECT_EQ(field.AsInteger(), c.asInteger);
        EXPECT_DOUBLE_EQ(field.AsFloat(), c.asFloat);
        EXPECT_EQ(field.AsBoolean(), c.asBoolean);
        if (c.asDateTime) {
            EXPECT_EQ(field.AsDateTime(), *c.asDateTime);
        }
    }
}

TEST(OpenDataField, EverySetterStoresItsTypeAndNotifiesEveryRegistration) {
    struct SetCase {
        const char* name;
        std::function<void(TKvnOpenDataField&)> set;
        QMetaType::Type type;
    };
    const std::vector<SetCase> cases = {
        {"AsString", [](TKvnOpenDataField& f) { f.SetAsString(QStringLiteral("x")); }, QMetaType::QString},
        {"AsInteger", [](TKvnOpenDataField& f) { f.SetAsInteger(5); }, QMetaType::Int},
        {"AsFloat", [](TKvnOpenDataField& f) { f.SetAsFloat(1.5); }, QMetaType::Double},
        {"AsDateTime", [](TKvnOpenDataField& f) { f.SetAsDateTime(QDateTime(QDate(2020, 1, 1), QTime())); },
         QMetaType::QDateTime},
        {"AsBoolean", [](TKvnOpenDataField& f) { f.SetAsBoolean(true); }, QMetaType::Bool},
        {"AsVariant", [](TKvnOpenDataField& f) { f.SetAsVariant(qlonglong(9)); }, QMetaType::LongLong},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKvnOpenDataObject object;
        FakeControl first;
        FakeControl second;
        Recorder recorder;
        TKvnOpenDataField* const field =
            object.RegisterControl(QStringLiteral("Pole"), &first, nullptr, recorder.Change(), {});
        object.RegisterControl(QStringLiteral("Pole"), &second, nullptr, recorder.Change(), {});
        c.set(*field);
        EXPECT_EQ(field->AsVariant().typeId(), int(c.type));
        const QString value = field->AsString();
        EXPECT_EQ(recorder.changes, (std::vector<Call>{{&first, field, value}, {&second, field, value}}));
    }
}

TEST(OpenDataObject, FieldByNameCreatesAnEmptyFieldFoundAgainWhateverTheCase) {
    TKvnOpenDataObject object;
    EXPECT_EQ(object.FindField(QStringLiteral("Pacjent")), nullptr);
    TKvnOpenDataField* const field = object.FieldByName(QStringLiteral("Pacjent"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->AsString(), QString());
    EXPECT_EQ(field->AsInteger(), 0);
    EXPECT_TRUE(field->Visible());
    EXPECT_TRUE(field->Enabled());
    EXPECT_EQ(object.FieldByName(QStringLiteral("PACJENT")), field);
    EXPECT_EQ(object.FindField(QStringLiteral("pacjent")), field);
    object.FieldByName(QStringLiteral("Pobyt"));
    EXPECT_EQ(object.Count(), 2);
    EXPECT_EQ(object.GetField(0), field);
    EXPECT_EQ(object.FieldName(1), QStringLiteral("Pobyt"));
    EXPECT_EQ(object.GetField(2), nullptr);
    EXPECT_EQ(object.GetField(-1), nullptr);
}

TEST(OpenDataObject, SeveralControlsUnderOneNameFollowAWriteOfEither) {
    TKvnOpenDataObject object;
    FakeControl edit;
    FakeControl combo;
    FakeControl other;
    Recorder recorder;
    TKvnOpenDataField* const field =
        object.RegisterControl(QStringLiteral("Oddzial"), &edit, nullptr, recorder.Change(), {});
    EXPECT_EQ(object.RegisterControl(QStringLiteral("ODDZIAL"), &combo, nullptr, recorder.Change(), {}),
              field);
    object.RegisterControl(QStringLiteral("Inne"), &other, nullptr, recorder.Change(), {});

    // The writing control is told too: guarding against re-entry is the control's own business.
    field->SetAsString(QStringLiteral("Chirurgia"));
    const QString text = QStringLiteral("Chirurgia");
    EXPECT_EQ(recorder.changes, (std::vector<Call>{{&edit, field, text}, {&combo, field, text}}));
}

TEST(OpenDataObject, UnregisteringTheLastControlLeavesTheNumberZero) {
    TKvnOpenDataObject object;
    FakeControl first;
    FakeControl second;
    Recorder recorder;
    TKvnOpenDataField* const field = object.RegisterControl(QStringLiteral("Opis"), &first, nullptr,
                                                            recorder.Change(), recorder.UnRegister());
    object.RegisterControl(QStringLiteral("Opis"), &first, nullptr, recorder.Change(), {});
    object.RegisterControl(QStringLiteral("Opis"), &second, nullptr, recorder.Change(), {});
    field->SetAsString(QStringLiteral("tekst"));
    recorder.changes.clear();

    object.UnRegisterControl(QStringLiteral("opis"), &first);
    EXPECT_EQ(field->ControlCount(), 1);
    EXPECT_EQ(field->AsString(), QStringLiteral("tekst"));
    field->SetAsInteger(3);
    EXPECT_EQ(recorder.changes, (std::vector<Call>{{&second, field, QStringLiteral("3")}}));

    object.UnRegisterControl(QStringLiteral("Opis"), &second);
    EXPECT_EQ(field->ControlCount(), 0);
    EXPECT_EQ(field->AsString(), QStringLiteral("0"));
    EXPECT_EQ(field->AsInteger(), 0);
    // Removing a registration is not the loss of the value: no unregister handler runs.
    EXPECT_TRUE(recorder.unregisters.empty());

    object.UnRegisterControl(QStringLiteral("Nieznane"), &second);
    EXPECT_EQ(object.FindField(QStringLiteral("Nieznane")), nullptr);
}

TEST(OpenDataObject, FreeingTheObjectTellsEveryRegistrationOnceAndSwallowsFailures) {
    FakeControl edit;
    FakeControl key;
    Recorder recorder;
    TKvnOpenDataField* value = nullptr;
    TKvnOpenDataField* keyField = nullptr;
    {
        TKvnOpenDataObject object;
        value = object.RegisterControl(QStringLiteral("Nazwa"), &edit, nullptr, {}, recorder.UnRegister());
        object.RegisterControl(QStringLiteral("Nazwa"), &key, nullptr, {},
                               [](QObject*, TKvnOpenDataField*) { throw std::runtime_error("zepsuty"); });
        keyField = object.RegisterControl(QStringLiteral("Klucz"), &key, nullptr, {}, recorder.UnRegister());
        object.RegisterControl(QStringLiteral("Klucz"), &edit, nullptr, {}, recorder.UnRegister());
        value->SetAsString(QStringLiteral("A"));
        keyField->SetAsInteger(4);
    }
    EXPECT_EQ(recorder.unregisters, (std::vector<Call>{{&edit, value, QStringLiteral("A")},
                                                       {&key, keyField, QStringLiteral("4")},
                                                       {&edit, keyField, QStringLiteral("4")}}));
}

TEST(OpenDataObject, ClearFieldsLetsAControlUnregisterFromItsHandler) {
    TKvnOpenDataObject object;
    FakeControl edit;
    int told = 0;
    object.RegisterControl(QStringLiteral("Data"), &edit, nullptr, {},
                           [&](QObject* control, TKvnOpenDataField*) {
                               ++told;
                               object.UnRegisterControl(QStringLiteral("Data"), control);
                           });
    object.ClearFields();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(object.Count(), 0);
}

TEST(OpenDataObject, AControlDestroyedWithoutUnregisteringIsNoLongerCalled) {
    TKvnOpenDataObject object;
    FakeControl stays;
    Recorder recorder;
    auto gone = std::make_unique<FakeControl>();
    TKvnOpenDataField* const field = object.RegisterControl(QStringLiteral("Kod"), gone.get(), nullptr,
                                                            recorder.Change(), recorder.UnRegister());
    object.RegisterControl(QStringLiteral("Kod"), &stays, nullptr, recorder.Change(), {});
    gone.reset();

    field->SetAsString(QStringLiteral("K1"));
    EXPECT_EQ(recorder.changes, (std::vector<Call>{{&stays, field, QStringLiteral("K1")}}));
    EXPECT_EQ(field->ControlCount(), 1);
    object.ClearFields();
    EXPECT_TRUE(recorder.unregisters.empty());
}

TEST(OpenDataObject, AHandlerMayUnregisterItsControlWhileBeingNotified) {
    TKvnOpenDataObject object;
    FakeControl first;
    FakeControl second;
    Recorder recorder;
    TKvnOpenDataField* const field =
        object.RegisterControl(QStringLiteral("Pole"), &first, nullptr,
                               [&](QObject* control, TKvnOpenDataField*) {
                                   object.UnRegisterControl(QStringLiteral("Pole"), control);
                               },
                               {});
    object.RegisterControl(QStringLiteral("Pole"), &second, nullptr, recorder.Change(), {});
    field->SetAsString(QStringLiteral("v"));
    field->SetAsString(QStringLiteral("w"));
    EXPECT_EQ(field->ControlCount(), 1);
    EXPECT_EQ(recorder.changes, (std::vector<Call>{{&second, field, QStringLiteral("v")},
                                                   {&second, field, QStringLiteral("w")}}));
}

TEST(OpenDataObject, VisibilityShowsAndHidesControlsAndLabelsOfKnownNames) {
    TKvnOpenDataObject object;
    FakeControl edit;
    FakeControl label;
    FakeControl otherEdit;
    object.RegisterControl(QStringLiteral("Uwagi"), &edit, &label, {}, {});
    object.RegisterControl(QStringLiteral("Inne"), &otherEdit, nullptr, {}, {});
    object.FieldByName(QStringLiteral("BezKontrolek"));

    object.SetFieldVisible(QStringLiteral("UWAGI"), false);
    EXPECT_FALSE(object.GetFieldVisible(QStringLiteral("Uwagi")));
    EXPECT_FALSE(edit.IsVisible());
    EXPECT_FALSE(label.IsVisible());
    EXPECT_TRUE(otherEdit.IsVisible());
    EXPECT_TRUE(object.GetFieldVisible(QStringLiteral("Inne")));

    object.SetFieldVisible(QStringLiteral("Nieznane"), false);
    EXPECT_FALSE(object.GetFieldVisible(QStringLiteral("Nieznane")));
    EXPECT_EQ(object.FindField(QStringLiteral("Nieznane")), nullptr);

    object.SetAllVisible(false);
    EXPECT_FALSE(otherEdit.IsVisible());
    EXPECT_FALSE(object.GetFieldVisible(QStringLiteral("BezKontrolek")));
    object.SetAllVisible(true);
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_TRUE(label.IsVisible());
    EXPECT_TRUE(object.GetFieldVisible(QStringLiteral("Uwagi")));
}

TEST(OpenDataObject, CopyTakesValuesAndStateButNotReferencesOrVisibility) {
    TKvnOpenDataObject org;
    org.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(12);
    org.FieldByName(QStringLiteral("Opis"))->SetAsString(QStringLiteral("nowy"));
    org.SetFieldVisible(QStringLiteral("Opis"), false);
    org.SetState(QStringLiteral("SZUKANIE"));
    QObject module;
    org.SetKvnObject(QStringLiteral("dmRecepty"), &module);

    TKvnOpenDataObject copy;
    FakeControl edit;
    Recorder recorder;
    TKvnOpenDataField* const opis =
        copy.RegisterControl(QStringLiteral("OPIS"), &edit, nullptr, recorder.Change(), {});
    opis->SetAsString(QStringLiteral("stary"));
    recorder.changes.clear();

    copy.Copy(org);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.FieldName(1), QStringLiteral("Pacjent"));
    EXPECT_EQ(copy.FieldByName(QStringLiteral("Pacjent"))->AsInteger(), 12);
    EXPECT_EQ(opis->AsString(), QStringLiteral("nowy"));
    EXPECT_EQ(recorder.changes, (std::vector<Call>{{&edit, opis, QStringLiteral("nowy")}}));
    EXPECT_TRUE(copy.GetFieldVisible(QStringLiteral("Opis")));
    EXPECT_EQ(copy.State(), QStringLiteral("SZUKANIE"));
    EXPECT_EQ(copy.GetKvnObject(QStringLiteral("dmRecepty")), nullptr);
}

struct PlainThing {
    int value = 0;
};

TEST(OpenDataObject, NamedReferencesAreStoredReplacedAndRemoved) {
    TKvnOpenDataObject object;
    QObject first;
    QObject second;
    FakeControl control;

    object.SetKvnObject(QStringLiteral("Nieznane"), nullptr);
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("Nieznane")), nullptr);

    object.SetKvnObject(QStringLiteral("dmDokumenty"), &first);
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("DMDOKUMENTY")), &first);
    object.SetKvnObject(QStringLiteral("dmdokumenty"), &second);
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("dmDokumenty")), &second);
    object.SetKvnObject(QStringLiteral("dmDokumenty"), nullptr);
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("dmDokumenty")), nullptr);

    object.SetKvnObject(QStringLiteral("Kontrolka"), &control);
    EXPECT_EQ(object.GetKvnObject<FakeControl>(QStringLiteral("Kontrolka")), &control);

    PlainThing thing;
    object.SetKvnObject(QStringLiteral("Choroba"), &thing);
    EXPECT_EQ(object.GetKvnObject<PlainThing>(QStringLiteral("Choroba")), &thing);
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("Choroba")), nullptr);
    EXPECT_EQ(object.GetKvnObject<FakeControl>(QStringLiteral("Choroba")), nullptr);

    // Not owned, and never left dangling.
    {
        QObject shortLived;
        object.SetKvnObject(QStringLiteral("Krotki"), &shortLived);
    }
    EXPECT_EQ(object.GetKvnObject(QStringLiteral("Krotki")), nullptr);
}

} // namespace

#include "OpenDataObjectTest.moc"
