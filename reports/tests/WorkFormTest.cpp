#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "reports/tmpKvnWorkForm.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/tests/UiTestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>

namespace {

// A batch window whose job the test supplies.
class TestWorkForm : public TkvnWorkForm {
public:
    std::function<void(TestWorkForm&)> Job;
    std::function<void(TestWorkForm&)> DBJob;
    int Piece = 0;
    int AfterWorks = 0;
    using TkvnWorkForm::RunDBExecute;

protected:
    void DoExecute() override {
        if (Job)
            Job(*this);
    }
    void DoDBExecute() override {
        if (DBJob)
            DBJob(*this);
    }
    void AfterWork() override {
        ++AfterWorks;
        TkvnWorkForm::AfterWork();
    }
};

class WorkFormTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        form = std::make_unique<TestWorkForm>();
    }
    void TearDown() override {
        form.reset();
        UiDatabaseTest::TearDown();
    }

    std::unique_ptr<TestWorkForm> form;
};

TEST_F(WorkFormTest, CounterIsShownAtTheFirstStepAndEverySkokLicznikaSteps) {
    form->SetSkokLicznika(10);
    QStringList shown;
    for (int i = 0; i < 25; ++i) {
        form->PlusLicznik();
        if (shown.isEmpty() || shown.constLast() != form->LLicznik->text())
            shown << form->LLicznik->text();
    }
    EXPECT_EQ(shown, QStringList({"Wykonano : 1", "Wykonano : 10", "Wykonano : 20"}));
    EXPECT_EQ(form->Licznik(), 25);

    form->WyswietlLicznik("Czytanie danych");
    EXPECT_EQ(form->LLicznik->text(), "Czytanie danych");
    form->WyswietlLicznik();
    EXPECT_EQ(form->LLicznik->text(), "Wykonano : 25");
}

TEST_F(WorkFormTest, RemarksAppendToTheLastLineOrStartOne) {
    form->DoUwag("pierwsza", true);
    EXPECT_EQ(form->LinieUwag(), QStringList({"pierwsza"}));
    form->DoUwag(" dalej", true);
    form->DoUwag("druga");
    form->DoUwag("trzecia", false, QDateTime(QDate(2026, 3, 5), QTime(7, 9)));
    EXPECT_EQ(form->LinieUwag(), QStringList({"pierwsza dalej", "druga", "05.03.2026 07:09 > trzecia"}));
    form->KvnTestForm();
    EXPECT_TRUE(form->GetFormState("SAUWAGI"));
}

TEST_F(WorkFormTest, RunAsksItsQuestionAndEndsWithKoniecUnlessBezKomunikatow) {
    int runs = 0;
    form->Job = [&](TestWorkForm& f) {
        ++runs;
        EXPECT_TRUE(f.Working());
        f.DoUwag("uwaga");
    };
    {
        KvnInteractionScope interaction;
        interaction.Script().AnswerNext(false);
        EXPECT_THROW(form->actExecute->Execute(), EKvnAbort);
        EXPECT_EQ(runs, 0);
        interaction.Script().AnswerNext(true);
        form->actExecute->Execute();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(interaction.Script().Questions(),
                  QStringList({"Czy rozpocząć obliczenia ?", "Czy rozpocząć obliczenia ?"}));
        EXPECT_EQ(interaction.Script().Messages(), QStringList({"Koniec"}));
    }
    {
        // No scripted answer: a question would fail the test.
        KvnInteractionScope interaction;
        form->SetBezKomunikatow(true);
        form->actExecute->Execute();
        EXPECT_EQ(runs, 2);
        EXPECT_TRUE(interaction.Script().Questions().isEmpty());
        EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    }
    // A new run starts from empty remarks.
    EXPECT_EQ(form->LinieUwag(), QStringList({"uwaga"}));
    EXPECT_FALSE(form->Working());
}

TEST_F(WorkFormTest, PrzerwijAnsweredNoGoesOnAndYesStopsTheJob) {
    form->SetBezKomunikatow(true);
    int steps = 0;
    bool answer = false;
    form->Job = [&](TestWorkForm& f) {
        for (int i = 0; i < 5; ++i) {
            if (f.Cancel())
                throw EKvnAbort();
            ++steps;
            if (i == 1) {
                f.ActionList()->UpdateFormState(true, true);
                EXPECT_TRUE(f.actCancel->isEnabled());
                try {
                    f.actCancel->Execute();
                } catch (const EKvnAbort&) {
                    // The cancel handler ends itself silently.
                }
            }
        }
    };
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(answer);
    form->actExecute->Execute();
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(form->Cancel());
    EXPECT_EQ(interaction.Script().Questions(), QStringList({"Czy przerwać pracę ?"}));

    steps = 0;
    answer = true;
    interaction.Script().AnswerNext(answer);
    EXPECT_THROW(form->actExecute->Execute(), EKvnAbort);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(form->Cancel());
    EXPECT_FALSE(form->Working());
    EXPECT_EQ(form->AfterWorks, 2);
}

TEST_F(WorkFormTest, FailingPieceRollsBackAloneAndEndsTheRun) {
    form->SetBezKomunikatow(true);
    form->DBJob = [this](TestWorkForm& f) {
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"INSERT INTO PACJENCI_UI (KLUCZ, NAZWISKO) VALUES (:k, 'Kawałek')"},
                             {20 + f.Piece});
        if (f.Piece == 3)
            throw EKvnError("Błąd kawałka 3");
    };
    form->Job = [](TestWorkForm& f) {
        for (f.Piece = 1; f.Piece <= 4; ++f.Piece)
            f.RunDBExecute();
    };
    try {
        form->actExecute->Execute();
        FAIL() << "the third piece must end the run";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Błąd kawałka 3");
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ IN (21, 22)"), 2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ IN (23, 24)"), 0);
    EXPECT_FALSE(form->Working());
    EXPECT_EQ(form->AfterWorks, 1);
}

TEST_F(WorkFormTest, WholeJobInOneTransactionRollsBackEntirely) {
    form->SetBezKomunikatow(true);
    form->DBJob = [this](TestWorkForm&) {
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"INSERT INTO PACJENCI_UI (KLUCZ, NAZWISKO) VALUES (31, 'Jeden')"}, {});
        throw EKvnError("Błąd zadania");
    };
    EXPECT_THROW(form->actDBExecute->Execute(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ = 31"), 0);
    EXPECT_FALSE(form->Working());
}

TEST_F(WorkFormTest, RemarksPrintFiftyLinesAPage) {
    for (int i = 1; i <= 120; ++i)
        form->DoUwag(QStringLiteral("Uwaga %1 zażółć").arg(i));
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(form->actDrukuj->Execute(), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(), QStringList({"Czy drukować uwagi / wykaz błędów ?"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("uwagi.pdf");
    {
        QPdfWriter writer(pdf);
        form->DrukujUwagi(writer);
    }
    const QStringList pages = KvnPdfText::Read(pdf, true).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    const auto lines = [](const QString& page) { return page.count(QStringLiteral("Uwaga ")); };
    EXPECT_EQ(lines(pages.at(0)), 50);
    EXPECT_EQ(lines(pages.at(1)), 50);
    EXPECT_EQ(lines(pages.at(2)), 20);
    EXPECT_TRUE(pages.at(0).contains("Uwaga 50 zażółć"));
    EXPECT_TRUE(pages.at(1).contains("Uwaga 51 zażółć"));
    EXPECT_TRUE(pages.at(2).contains("Uwaga 120 zażółć"));
}

TEST_F(WorkFormTest, SavingOverAnExistingFileAsksFirst) {
    form->DoUwag("Pierwsza");
    form->DoUwag("Druga ąę");
    QTemporaryDir dir;
    const QString fileName = dir.filePath("uwagi.txt");
    const auto read = [&] {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    KvnInteractionScope interaction;
    form->ZapiszUwagi(fileName);
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
    EXPECT_EQ(read(), "Pierwsza\nDruga ąę\n");

    form->DoUwag("Trzecia");
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(form->ZapiszUwagi(fileName), EKvnAbort);
    EXPECT_EQ(read(), "Pierwsza\nDruga ąę\n");
    interaction.Script().AnswerNext(true);
    form->ZapiszUwagi(fileName);
    EXPECT_EQ(read(), "Pierwsza\nDruga ąę\nTrzecia\n");
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList({"Plik istnieje, czy go nadpisać ?", "Plik istnieje, czy go nadpisać ?"}));
}

} // namespace
