#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnLabel.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"
#include "ui/tests/RenderToPng.h"
#include "ui/tests/UiTestDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

namespace {

// A small patient window built only from the library's controls and actions.
class PatientWindow : public QWidget {
public:
    explicit PatientWindow(KvnDataSet& data, UiDatabaseTest& test) : m_data(data) {
        setWindowTitle("Pacjent");
        resize(420, 260);
        source.SetDataSet(&data);
        panel = new TKvnPanel(this);
        panel->setGeometry(8, 8, 404, 200);
        Label("Nazwisko", 10);
        nazwisko = new TKvnDBEdit(panel);
        nazwisko->setGeometry(100, 10, 200, 24);
        nazwisko->SetDataSource(&source);
        nazwisko->SetDataField("NAZWISKO");
        Label("Płeć", 44);
        plec = new TKvnDBComboBox(panel);
        plec->setGeometry(100, 44, 200, 24);
        plec->SetDictionary("Plec");
        plec->SetDataSource(&source);
        plec->SetDataField("PLEC");
        Label("Kwota", 78);
        kwota = new TKvnDBEdit(panel);
        kwota->setGeometry(100, 78, 120, 24);
        kwota->SetDataSource(&source);
        kwota->SetDataField("KWOTA");
        radio = new TKvnDBRadioGroup("Płeć", panel);
        radio->setGeometry(100, 108, 200, 88);
        radio->SetDictionary("Plec");
        radio->SetDataSource(&source);
        radio->SetDataField("PLEC");

        navigator = new TKvnDBNavigator(this);
        navigator->setGeometry(8, 220, 260, 28);
        navigator->SetDataSource(&source);

        actions = new TKvnActionList(this, false);
        actions->OnKvnTestForm = [this] {
            actions->SetFormState("EDIT", m_data.State() == KvnDataSetState::Edit ||
                                              m_data.State() == KvnDataSetState::Insert);
        };
        actions->OnRunTransaction = [](QObject* sender, const TKvnNotifyEvent& inside,
                                       const TKvnNotifyEvent& commit, const TKvnNotifyEvent& rollback) {
            RunTransaction(sender, inside, commit, rollback);
        };
        save = new TKvnDBAction(actions, "Zapisz");
        save->SetActionStates("[FORM]\nEDIT\n");
        save->BeforeTransaction = [this](QObject*) { m_data.Post(); };
        save->InsideTransaction = [this, &test](QObject*) { test.SavePatient(m_data); };
        save->AfterRollback = [this](QObject*) { m_data.Edit(); };
        saveButton = new TKvnBitBtn("Zapisz", this);
        saveButton->setGeometry(300, 220, 112, 28);
        saveButton->SetKvnAction(save);
    }

    KvnDataSource source;
    TKvnPanel* panel;
    TKvnDBEdit* nazwisko;
    TKvnDBComboBox* plec;
    TKvnDBEdit* kwota;
    TKvnDBRadioGroup* radio;
    TKvnDBNavigator* navigator;
    TKvnActionList* actions;
    TKvnDBAction* save;
    TKvnBitBtn* saveButton;

private:
    void Label(const QString& text, int y) {
        auto* label = new TKvnLabel(text, panel);
        label->setGeometry(10, y + 4, 80, 20);
    }

    KvnDataSet& m_data;
};

class PatientWindowTest : public UiDatabaseTest {};

} // namespace

TEST_F(PatientWindowTest, EditsARecordEndToEnd) {
    const KvnFormatSettingsScope polish(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    program->ColorActive = QColor(255, 251, 240);
    program->SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna\nN=Nieznana", aplmClear);
    KvnClockScope clock;
    auto data = LoadPatients();
    PatientWindow window(*data, *this);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    window.actions->Update();
    EXPECT_FALSE(window.save->isEnabled());
    EXPECT_FALSE(window.saveButton->isEnabled());
    EXPECT_EQ(window.nazwisko->text(), "Nowak");
    EXPECT_EQ(window.plec->currentText(), "Kobieta");
    EXPECT_EQ(window.radio->Value(), "K");

    window.nazwisko->setFocus();
    QTest::keyClick(window.nazwisko, Qt::Key_End);
    QTest::keyClicks(window.nazwisko, "-Kowalska");
    EXPECT_EQ(window.nazwisko->palette().color(QPalette::Base), QColor(255, 251, 240));
    QTest::keyClick(window.nazwisko, Qt::Key_Down); // to the combo box below
    EXPECT_EQ(QApplication::focusWidget(), window.plec);
    EXPECT_EQ(data->FieldByName("NAZWISKO").AsString(), "Nowak-Kowalska");
    QTest::keyClicks(window.plec, "czy"); // QTest types ASCII only
    EXPECT_FALSE(RenderToPng(window, "patient-window-typing").isEmpty());
    QTest::keyClick(window.plec, Qt::Key_Return);
    EXPECT_EQ(data->FieldByName("PLEC").AsString(), "M");
    EXPECT_EQ(window.radio->Value(), "M");
    QTest::keyClick(window.plec, Qt::Key_Return); // on to the amount
    EXPECT_EQ(QApplication::focusWidget(), window.kwota);
    window.kwota->selectAll();
    QTest::keyClicks(window.kwota, "99,5");

    clock.Clock().Advance(150);
    window.actions->Update();
    ASSERT_TRUE(window.saveButton->isEnabled());
    const QString png = RenderToPng(window, "patient-window");
    EXPECT_TRUE(QFileInfo::exists(png)) << png.toStdString();

    QTest::mouseClick(window.saveButton, Qt::LeftButton);
    EXPECT_EQ(data->State(), KvnDataSetState::Browse);
    EXPECT_EQ(Db().Select("SELECT NAZWISKO FROM PACJENCI_UI WHERE KLUCZ = 1").toString(), "Nowak-Kowalska");
    EXPECT_EQ(Db().Select("SELECT PLEC FROM PACJENCI_UI WHERE KLUCZ = 1").toString(), "M");
    EXPECT_DOUBLE_EQ(Db().Select("SELECT KWOTA FROM PACJENCI_UI WHERE KLUCZ = 1").toDouble(), 99.5);

    clock.Clock().Advance(150);
    window.actions->Update();
    EXPECT_FALSE(window.saveButton->isEnabled());
    window.navigator->BtnClick(TKvnDBNavigator::nbNext);
    EXPECT_EQ(window.nazwisko->text(), "Kowal");
    EXPECT_EQ(window.plec->Value(), "M");
}
