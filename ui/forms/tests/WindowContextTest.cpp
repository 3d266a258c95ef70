#include "platform/core/KvnError.h"
#include "ui/tests/FormTestBed.h"

#include <gtest/gtest.h>

namespace {

// A family whose windows are still opened by the argument order too: 0 the unit's key, 1 its
// name; the parameter object is the module.
struct KontekstJednostki {
    static constexpr const char* Opis = "jednostka i jej moduł";
    int Zaklad = 0;
    QString Nazwa;
    QObject* Modul = nullptr;
    static KontekstJednostki ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
        ++Odczyty;
        return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1), AParam};
    }
    static inline int Odczyty = 0;
};

// A family opened only by its context.
struct KontekstWydruku {
    static constexpr const char* Opis = "wydruk pacjenta";
    int Pacjent = 0;
};

static_assert(KvnKontekstZArgumentow<KontekstJednostki>);
static_assert(KvnKontekstOkna<KontekstWydruku> && !KvnKontekstZArgumentow<KontekstWydruku>);

// The window reads its context where its code needs it: in the rights and in Install.
template <class K> class ContextForm : public RightsForm {
public:
    ContextForm() { setWindowTitle(QStringLiteral("Okno próbne")); }
    K Odczytany;
    void Install() override {
        RightsForm::Install();
        Odczytany = this->template Kontekst<K>();
    }
};

class WindowContextTest : public FormDatabaseTest {
protected:
    void SetUp() override {
        FormDatabaseTest::SetUp();
        RightsForm::Definition.clear();
        KontekstJednostki::Odczyty = 0;
    }
};

TEST_F(WindowContextTest, TheTypedContextIsHandedOutAndEachOpeningTakesItsOwn) {
    QObject modul;
    QPointer<ContextForm<KontekstJednostki>> form;
    ASSERT_TRUE(OpenForm(form, {.Args = {99, QStringLiteral("nie ta")},
                                .Kontekst = KontekstJednostki{
                                    .Zaklad = 7, .Nazwa = QStringLiteral("Oddział"), .Modul = &modul}}));
    EXPECT_EQ(form->Odczytany.Zaklad, 7) << "a given context wins over the arguments";
    EXPECT_EQ(form->Odczytany.Nazwa, QStringLiteral("Oddział"));
    EXPECT_EQ(form->Odczytany.Modul, &modul);
    EXPECT_EQ(&form->Kontekst<KontekstJednostki>(), &form->Kontekst<KontekstJednostki>());
    EXPECT_EQ(KontekstJednostki::Odczyty, 0);

    // The same window opened again, by the argument order this time: nothing of the last
    // context stays, the arguments are read once for the opening.
    ASSERT_TRUE(OpenForm(form, {.Args = {12, QStringLiteral("Izba")}, .ParamObject = &modul}));
    EXPECT_EQ(form->Odczytany.Zaklad, 12);
    EXPECT_EQ(form->Odczytany.Nazwa, QStringLiteral("Izba"));
    EXPECT_EQ(form->Odczytany.Modul, &modul);
    form->Kontekst<KontekstJednostki>();
    EXPECT_EQ(KontekstJednostki::Odczyty, 1);

    // No arguments at all read as the neutral values, as the argument readers give them.
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->Odczytany.Zaklad, 0);
    EXPECT_TRUE(form->Odczytany.Nazwa.isEmpty());
    EXPECT_EQ(form->Odczytany.Modul, nullptr);
    ReleaseForm(form);
}

TEST_F(WindowContextTest, NewArgumentsOfAnOpenWindowAreReadAgainButAGivenContextStays) {
    QPointer<ContextForm<KontekstJednostki>> form;
    ASSERT_TRUE(OpenForm(form, {.Args = {12, QStringLiteral("Izba")}}));
    EXPECT_EQ(form->Kontekst<KontekstJednostki>().Zaklad, 12);
    form->SetArgs({14, QStringLiteral("Oddział")});
    EXPECT_EQ(form->Kontekst<KontekstJednostki>().Zaklad, 14);
    EXPECT_EQ(form->Kontekst<KontekstJednostki>().Nazwa, QStringLiteral("Oddział"));
    EXPECT_EQ(KontekstJednostki::Odczyty, 2);

    ASSERT_TRUE(OpenForm(form, {.Kontekst = KontekstJednostki{.Zaklad = 7}}));
    form->SetArgs({15});
    EXPECT_EQ(form->Kontekst<KontekstJednostki>().Zaklad, 7);
    ReleaseForm(form);
}

TEST_F(WindowContextTest, AWrongOrMissingContextFailsNamingTheWindowAndTheExpectedOne) {
    struct Przypadek {
        const char* opis;
        TOpenFormParams params;
        QString komunikat;
    };
    const QString okno = QStringLiteral("Okno „Okno próbne” (");
    const std::vector<Przypadek> przypadki{
        {"no context to a family without an argument order",
         {.Args = {5}},
         QStringLiteral("otwarto bez kontekstu: wydruk pacjenta")},
        {"another family's context",
         {.Kontekst = KontekstJednostki{.Zaklad = 5}},
         QStringLiteral("otwarto z kontekstem innego rodzaju niż oczekiwany: wydruk pacjenta")},
        {"a pointer to the right context instead of the context",
         {.Kontekst = std::make_shared<KontekstWydruku>()},
         QStringLiteral("otwarto z kontekstem innego rodzaju niż oczekiwany: wydruk pacjenta")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QPointer<ContextForm<KontekstWydruku>> form;
        try {
            OpenForm(form, p.params);
            ADD_FAILURE() << "opened";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(e.Message().startsWith(okno)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().endsWith(p.komunikat)) << e.Message().toStdString();
        }
        ReleaseForm(form);
    }

    // The right one opens the same window.
    QPointer<ContextForm<KontekstWydruku>> form;
    ASSERT_TRUE(OpenForm(form, {.Kontekst = KontekstWydruku{.Pacjent = 3}}));
    EXPECT_EQ(form->Odczytany.Pacjent, 3);
    ReleaseForm(form);
}

} // namespace
