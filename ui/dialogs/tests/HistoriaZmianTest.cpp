#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/dialogs/dlgHistoriaZmian.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/UiTestDatabase.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class HistoriaZmianTest : public UiDatabaseTest {
protected:
    static void SetUpTestSuite() {
        UiDatabaseTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>("documents");
        database->SetSystemVariables("[Firma]\r\nBazaDokumentow=" + documents->Database() + "\r\n");
    }
    static void TearDownTestSuite() {
        documents.reset();
        UiDatabaseTest::TearDownTestSuite();
    }

    void SetUp() override {
        UiDatabaseTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        documents->Connection().ExecuteImmediate("DELETE FROM HISTORIA_ZMIAN");
        Db().Exec("DELETE FROM Osoby WHERE KLUCZ = 501");
        Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA) VALUES (501, 'Nowak', 'Anna', 'ANOWAK')");
        pacjenci.setObjectName("Pacjenci");
        pacjenci.PostDataLogKey = "KLUCZ";
        pacjenci.FieldDefs().Add("KLUCZ", KvnFieldType::Integer);
        pacjenci.FieldDefs().Add("NAZWISKO", KvnFieldType::String, 40);
        pacjenci.FieldDefs().Add("UWAGI", KvnFieldType::Memo);
        pacjenci.FieldDefs().Add("DANE", KvnFieldType::Memo);
        pacjenci.CreateDataSet();
        pacjenci.Append();
        pacjenci.FieldByName("KLUCZ").SetAsInteger(1234);
        pacjenci.FieldByName("NAZWISKO").SetAsString("K");
        pacjenci.Post();
    }

    SessionDatabase& Db() { return *database; }

    void Copy(const QString& when, const QString& data) {
        FbStatement statement(
            documents->Connection(),
            "INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES (:k, 501, :w, :d)");
        statement.SetParam(0, QString("PACJENCI|1234|"));
        statement.SetParam(1, QDateTime::fromString(when, "yyyy-MM-dd HH:mm"));
        statement.SetParam(2, data);
        statement.Execute();
    }

    // Opens the dialog of the field and hands it to the check, then closes it.
    void Show(KvnField& field, const std::function<void(TdlgHistoriaZmian&)>& check,
              const QString& slownik = {}) {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto* dialog = qobject_cast<TdlgHistoriaZmian*>(&window);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                check(*dialog);
            return false;
        });
        OpenFieldHistoryDialog(&field, slownik);
        EXPECT_TRUE(modal.AllUsed());
    }

    static QStringList Column(const TdlgHistoriaZmian& d, const char* field) {
        QStringList values;
        KvnDataSet& dane = *d.Dane();
        for (dane.First(); !dane.Eof(); dane.Next())
            values << dane.FieldByName(field).AsString();
        return values;
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
    TKvnClientDataSet pacjenci;
};

TEST_F(HistoriaZmianTest, WithoutCopiesTheDialogDoesNotOpen) {
    KvnModalScope modal;
    try {
        OpenFieldHistoryDialog(&pacjenci.FieldByName("NAZWISKO"), {});
        ADD_FAILURE() << "the dialog opened";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak danych historii zmian");
    }
    EXPECT_EQ(modal.Runs(), 0);
}

TEST_F(HistoriaZmianTest, CopiesInTimeOrderWithTheFieldAndWithoutHiddenSections) {
    Copy("2026-01-02 09:30", "[Pacjenci]\r\nKLUCZ=1234\r\nNAZWISKO=Nowak\r\n[Tajne]\r\nPIN=1\r\n");
    Copy("2026-01-01 08:00",
         "[Pacjenci]\r\nKLUCZ=1234\r\nNAZWISKO=K\r\n[Pacjenci.UWAGI]\r\n.pierwsza\r\n.druga\r\n");
    pacjenci.SectionNotToShow = "Tajne";
    Show(pacjenci.FieldByName("NAZWISKO"), [](TdlgHistoriaZmian& d) {
        EXPECT_EQ(d.windowTitle(), "Historia zmian : Pacjenci : NAZWISKO");
        EXPECT_EQ(Column(d, "SkrotPola"), QStringList({"K", "Nowak"}));
        EXPECT_EQ(Column(d, "OpisKto"), QStringList({"Nowak Anna", "Nowak Anna"}));
        EXPECT_FALSE(Column(d, "Dane").join("|").contains("Tajne"));
        EXPECT_TRUE(Column(d, "Dane").at(1).contains("NAZWISKO=Nowak"));
        EXPECT_EQ(d.grdDane->topLevelItem(1)->text(0), "02.01.2026 09:30");
        EXPECT_FALSE(d.acnCancel()->isVisible());
    });
    // A dictionary shows the stored code's text, and nothing for a code it lacks.
    Show(
        pacjenci.FieldByName("NAZWISKO"),
        [](TdlgHistoriaZmian& d) {
            EXPECT_EQ(Column(d, "Pole"), QStringList({"", "Pani Nowak"}));
        },
        "Nowak=Pani Nowak\r\nX=Y");
    // A memo column's lines are joined with blanks on the grid.
    Show(pacjenci.FieldByName("UWAGI"), [](TdlgHistoriaZmian& d) {
        EXPECT_EQ(Column(d, "SkrotPola").at(0), "pierwsza druga");
        EXPECT_EQ(Column(d, "Pole").at(0).trimmed(), "pierwsza\r\ndruga");
    });
}

TEST_F(HistoriaZmianTest, MemoRecordFieldStoredWithBreaksShowsAsLines) {
    Copy("2026-01-01 08:00",
         "[Pacjenci]\r\nKLUCZ=1234\r\n[Pacjenci.DANE]\r\n.[Wywiad]\r\n.Opis=ból<br/>gorączka\r\n");
    KvnDataSource source;
    source.SetDataSet(&pacjenci);
    TKvnMemoRecordDataSet memo;
    memo.SetKvnMemoStructure({"Opis;M;0;Wywiad;Opis"});
    memo.KvnCreateFieldStructure(nullptr, nullptr);
    memo.SetDataSource(&source);
    memo.SetDataField("DANE");
    Show(memo.FieldByName("Opis"), [](TdlgHistoriaZmian& d) {
        EXPECT_EQ(d.windowTitle(), "Historia zmian : Pacjenci : DANE.Wywiad.Opis");
        EXPECT_EQ(Column(d, "Pole").at(0), "ból\r\ngorączka");
        EXPECT_EQ(Column(d, "SkrotPola").at(0), "ból gorączka");
    });
}

TEST_F(HistoriaZmianTest, PrintoutListsEveryCopyWithItsHead) {
    Copy("2026-01-01 08:00", "[Pacjenci]\r\nKLUCZ=1234\r\nNAZWISKO=Kowalska\r\n");
    Copy("2026-01-03 12:15", "[Pacjenci]\r\nKLUCZ=1234\r\nNAZWISKO=Zięba\r\n");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("historia.pdf");
    Show(pacjenci.FieldByName("NAZWISKO"), [&](TdlgHistoriaZmian& d) {
        QPdfWriter writer(pdf);
        d.Drukuj(writer);
    });
    const QString text = KvnPdfText::Read(pdf, true);
    EXPECT_TRUE(text.contains("- strona 1 -")) << text.toStdString();
    EXPECT_TRUE(text.contains("--- Pacjenci ---"));
    EXPECT_TRUE(text.contains("--> 01.01.2026 08:00 : Nowak Anna"));
    EXPECT_TRUE(text.contains("NAZWISKO=Zięba"));
    EXPECT_TRUE(text.contains("--- KONIEC ---"));
    EXPECT_LT(text.indexOf("Kowalska"), text.indexOf("Zięba"));
}

TEST_F(HistoriaZmianTest, PrintingAsksFirst) {
    Copy("2026-01-01 08:00", "[Pacjenci]\r\nKLUCZ=1234\r\n");
    Show(pacjenci.FieldByName("NAZWISKO"), [](TdlgHistoriaZmian& d) {
        KvnInteractionScope interaction;
        interaction.Script().AnswerNext(false);
        EXPECT_THROW(d.acnDrukujExecute(), EKvnAbort);
    });
}

} // namespace
