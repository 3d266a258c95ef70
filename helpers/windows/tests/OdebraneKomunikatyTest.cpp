#include "helpers/tests/HelperDatabase.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/systemservice/dSVorn.h"
#include "helpers/windows/frmOdebraneKomunikaty.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnModal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 0));

class OdebraneKomunikatyTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Odebrane_komunikaty", "Komunikaty", "Definicje_zadan"});
        program->ProgramId = "Oddzial";
        program->UserKey = 7;
        program->UserGroup = "A";
        Exec(
            {"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (5, 'LE', 'Wyniki')",
             // to every program, today; read by user 8 only
             "INSERT INTO Komunikaty (KLUCZ, ZADANIE, UTWORZONY, TYTUL, TRESC) "
             "VALUES (1, 5, '2026-01-15 08:00', 'Pierwszy', 'Linia 1\nLinia 2')",
             // to this program, three days ago; read by user 7
             "INSERT INTO Komunikaty (KLUCZ, ODBIORCA_PROGRAM, UTWORZONY, TYTUL, TRESC) "
             "VALUES (2, 'oddzial', '2026-01-12 09:00', 'Drugi', 'Tekst drugi')",
             // unread by anybody, yesterday, without text
             "INSERT INTO Komunikaty (KLUCZ, ODBIORCA_OSOBA, UTWORZONY, TYTUL) "
             "VALUES (3, 7, '2026-01-14 09:00', 'Trzeci')",
             // not for this user, program or period
             "INSERT INTO Komunikaty (KLUCZ, ODBIORCA_OSOBA, UTWORZONY, TYTUL) VALUES (4, 9, '2026-01-14 "
             "09:00', 'X')",
             "INSERT INTO Komunikaty (KLUCZ, ODBIORCA_PROGRAM, UTWORZONY, TYTUL) "
             "VALUES (5, 'APTEKA', '2026-01-14 09:00', 'X')",
             "INSERT INTO Komunikaty (KLUCZ, UTWORZONY, TYTUL) VALUES (6, '2026-01-07 23:59', 'Stary')",
             "INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (1, 8, '2026-01-15 09:00')",
             "INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (2, 7, '2026-01-13 "
             "09:00')"});
        form = std::make_unique<TfrmOdebraneKomunikaty>();
        form->Install();
    }

    void TearDown() override {
        form.reset();
        HelperDatabaseTest::TearDown();
    }

    QList<int> Keys() {
        QList<int> keys;
        TKvnClientDataSet& k = *form->dmSVorn()->Komunikaty();
        for (k.First(); !k.Eof(); k.Next())
            keys << k.FieldByName("KLUCZ").AsInteger();
        return keys;
    }

    QList<int> Open(int zakres) {
        form->Zakres->SetItemIndex(zakres);
        form->RunOpenData(true);
        return Keys();
    }

    void Locate(int key) { ASSERT_TRUE(form->dmSVorn()->Komunikaty()->Locate("KLUCZ", key, {})); }

    void Update() { form->ActionList()->UpdateFormState(true, true); }

    KvnClockScope clock{kNow};
    std::unique_ptr<TfrmOdebraneKomunikaty> form;
};

} // namespace

TEST_F(OdebraneKomunikatyTest, RangeOptionsTaskAndPeriodChooseTheMessages) {
    EXPECT_EQ(form->DataOd->date(), QDate(2026, 1, 8));
    EXPECT_EQ(form->DataDo->date(), QDate(2026, 1, 15));
    EXPECT_EQ(form->Zakres->ItemIndex(), 3);
    EXPECT_EQ(form->Zadanie->count(), 1);

    EXPECT_EQ(Open(0), QList<int>({2, 3, 1}));
    EXPECT_EQ(Open(1), QList<int>({2}));
    EXPECT_EQ(Open(2), QList<int>({2, 1}));
    EXPECT_EQ(Open(3), QList<int>({3, 1}));
    EXPECT_EQ(Open(4), QList<int>({3}));

    // The status column speaks of anybody, the read time of the current user.
    Open(0);
    Locate(1);
    TKvnClientDataSet& k = *form->dmSVorn()->Komunikaty();
    EXPECT_EQ(k.FieldByName("OpisOdOgolnie").AsString(), "Odczytany");
    EXPECT_TRUE(k.FieldByName("Odebrano").IsNull());

    form->Zadanie->SetIValue(5);
    EXPECT_EQ(Open(0), QList<int>({1}));
    form->Zadanie->SetValue({});
    form->DataOd->setDate(QDate(2026, 1, 7));
    form->DataDo->setDate(QDate(2026, 1, 12));
    EXPECT_EQ(Open(0), QList<int>({6, 2}));
}

TEST_F(OdebraneKomunikatyTest, MarkingReadInsertsTheRowAndOpensAgain) {
    Open(3);
    Locate(3);
    Update();
    EXPECT_TRUE(form->GetFormState("JESTKOMUNIKAT"));
    EXPECT_FALSE(form->GetFormState("ODCZYTANY"));
    EXPECT_FALSE(form->GetFormState("JESTTRESC"));
    ASSERT_TRUE(form->actOdczytany->isEnabled());
    EXPECT_FALSE(form->actDrukuj->isEnabled());

    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    form->actOdczytany->trigger();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Odebrane_komunikaty WHERE komunikat = 3"), 0);

    interaction.Script().AnswerNext(true);
    form->actOdczytany->trigger();
    EXPECT_EQ(interaction.Script().Questions(), QStringList({"Czy zaznaczyć komunikat jako odczytany ?",
                                                             "Czy zaznaczyć komunikat jako odczytany ?"}));
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join("\n").toStdString();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Odebrane_komunikaty WHERE komunikat = 3 AND osoba = 7 AND "
                         "odebrano = '2026-01-15 10:00'"),
              1);
    // Opened again: the message is no longer unread by this user.
    EXPECT_EQ(Keys(), QList<int>({1}));
    Open(0);
    Locate(3);
    Update();
    EXPECT_TRUE(form->GetFormState("ODCZYTANY"));
    EXPECT_FALSE(form->actOdczytany->isEnabled());
    EXPECT_EQ(form->dmSVorn()->Komunikaty()->FieldByName("Odebrano").AsDateTime(), kNow);
}

TEST_F(OdebraneKomunikatyTest, SavingToAFileAsksBeforeOverwriting) {
    Open(0);
    Locate(1);
    Update();
    ASSERT_TRUE(form->actZapiszDoPliku->isEnabled());
    QTemporaryDir dir;
    const QString fileName = dir.filePath("komunikat.txt");
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& save = dynamic_cast<QFileDialog&>(window);
        EXPECT_EQ(save.nameFilters(), QStringList({"Pliki tekstowe (*.txt)"}));
        save.selectFile(fileName);
        return true;
    });
    form->actZapiszDoPliku->trigger();
    const auto read = [&] {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    EXPECT_EQ(read(), "Linia 1\nLinia 2\n");

    Locate(2);
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(form->ZapiszDoPliku(fileName), EKvnAbort);
    EXPECT_EQ(read(), "Linia 1\nLinia 2\n");
    interaction.Script().AnswerNext(true);
    form->ZapiszDoPliku(fileName);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList({"Plik istnieje, czy go nadpisać ?", "Plik istnieje, czy go nadpisać ?"}));
    EXPECT_EQ(read(), "Tekst drugi\n");
}

TEST_F(OdebraneKomunikatyTest, PrintingPutsFiftyLinesOnAPage) {
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Wiersz %1 zażółć").arg(i);
    Db().Exec("UPDATE Komunikaty SET TRESC = ? WHERE KLUCZ = 3", {lines.join("\r\n")});
    Open(0);
    Locate(3);

    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(form->DrukujExecute(), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(), QStringList({"Czy wydrukować komunikat ?"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("komunikat.pdf");
    {
        QPdfWriter writer(pdf);
        form->Drukuj(writer);
    }
    const QString text = KvnPdfText::Read(pdf, true);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    EXPECT_TRUE(pages.at(0).contains("Wiersz 1 zażółć"));
    EXPECT_TRUE(pages.at(0).contains("Wiersz 50 zażółć"));
    EXPECT_FALSE(pages.at(0).contains("Wiersz 51 "));
    EXPECT_TRUE(pages.at(1).contains("Wiersz 51 zażółć"));
    EXPECT_TRUE(pages.at(1).contains("Wiersz 100 zażółć"));
    EXPECT_TRUE(pages.at(2).contains("Wiersz 120 zażółć"));
}

TEST_F(OdebraneKomunikatyTest, OpenedWindowListsAtOnceAndGoesWhenClosed) {
    QPointer<TfrmOdebraneKomunikaty> opened = OtworzOdebraneKomunikaty();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_NE(opened.data(), form.get());
    TKvnClientDataSet& k = *opened->dmSVorn()->Komunikaty();
    ASSERT_TRUE(k.Active());
    EXPECT_EQ(k.RecordCount(), 2);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened);
}

TEST_F(OdebraneKomunikatyTest, ExtraConditionNarrowsTheListWithItsValue) {
    program->UserId = "SYSDBA";
    form->WarunkiDodatkowe->NewCondData("Tytuł", "K.TYTUL = :tytul", {});
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgSqlParams&>(window);
        d.SqlParams()->Edit();
        d.SqlParams()->FieldByName("Wartosc").SetAsString("Drugi");
        d.SqlParams()->Post();
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_EQ(Open(0), QList<int>({2}));
    EXPECT_TRUE(modal.AllUsed());
}

TEST(OdebraneKomunikatyWarunek, OnlyAConditionThatStaysInItsBracketsIsTaken) {
    struct Case {
        const char* warunek;
        bool taken;
    } const cases[] = {
        {"K.TYTUL = :tytul", true},
        {"(K.ZADANIE = 5 OR K.ZADANIE IS NULL) AND K.TYTUL <> 'a)b'", true},
        {"K.TYTUL = 'it''s (' AND \"TYTUL\" IS NOT NULL", true},
        {"1=1) OR (1=1", false},
        {"(1=1", false},
        {"1=1)) UNION SELECT * FROM Komunikaty ((", false},
        {"1=1 -- ", false},
        {"1=1 /* */", false},
        {"1=1; DELETE FROM Komunikaty", false},
        {"K.TYTUL = 'open", false},
        {"K.TYTUL = q'{)}'", false},
        {"\"a\"\")", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmOdebraneKomunikaty::JedenWarunek(QString::fromUtf8(c.warunek)), c.taken) << c.warunek;
}

TEST_F(OdebraneKomunikatyTest, ConditionEscapingItsBracketsIsRefused) {
    program->UserId = "SYSDBA";
    form->WarunkiDodatkowe->NewCondData("Wszystko", "1=1) OR (1=1", {});
    EXPECT_THROW(Open(0), EKvnError);
    // A condition kept inside its brackets still cannot reach another addressee's messages.
    form->WarunkiDodatkowe->NewCondData("Wszystko", "1=1 OR 1=1", {});
    EXPECT_EQ(Open(0), QList<int>({2, 3, 1}));
}
