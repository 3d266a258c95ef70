#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "registers/patients/gPomiarPacjenta.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimeEdit>

#include <functional>
#include <gtest/gtest.h>

namespace {

class PomiarPacjentaTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<TKvnProgram>();
        program->Params.ReadFromString(QStringLiteral("[POZ_tyton]\r\nN=Nie pali\r\nP=Pali papierosy\r\n"),
                                       aplmOverWrite);
        PomiarRodzaj = QStringLiteral("stary");
        PomiarDane = QStringLiteral("{}");
    }
    void TearDown() override { program.reset(); }

    std::unique_ptr<TKvnProgram> program;
};

using Wypelnij = std::function<void(TdlgPomiarPacjenta&)>;

// One measurement per row: what is typed, and either the refusal shown (the dialog stays open) or
// the JSON handed back.
TEST_F(PomiarPacjentaTest, EachKindIsCheckedBeforeItsValuesAreHandedBack) {
    const struct {
        const char* nazwa;
        const char* rodzaj;
        Wypelnij wypelnij;
        const char* odmowa;
        const char* json;
    } przypadki[] = {
        {"1999 znaków", "OBS",
         [](TdlgPomiarPacjenta& d) { d.mObserwacja->setPlainText(QString(1998, u'a') + u'\n'); }, nullptr,
         nullptr},
        {"2000 znaków", "OBS",
         [](TdlgPomiarPacjenta& d) { d.mObserwacja->setPlainText(QString(2000, u'a')); },
         "Zbyt długi opis obserwacji (do 2000 znaków)", nullptr},
        {"pusta obserwacja", "OBS",
         [](TdlgPomiarPacjenta& d) { d.mObserwacja->setPlainText(QStringLiteral(" \n \n")); },
         "Brak opisu obserwacji", nullptr},
        {"puls 0", "PCK",
         [](TdlgPomiarPacjenta& d) {
             d.eSkurczowe->setText(QStringLiteral("120"));
             d.eRozkurczowe->setText(QStringLiteral("80"));
             d.ePuls->setText(QStringLiteral("0"));
         },
         "Brak kompletu danych dla ciśnienia krwi", nullptr},
        {"ciśnienie", "PCK",
         [](TdlgPomiarPacjenta& d) {
             d.eSkurczowe->setText(QStringLiteral("120"));
             d.eRozkurczowe->setText(QStringLiteral("80"));
             d.ePuls->setText(QStringLiteral("72"));
             d.cbArytmia->setChecked(true);
         },
         nullptr, R"({"skurczowe":"120","rozkurczowe":"80","puls":"72","arytmia":"T"})"},
        {"bez cukru", "CKR", [](TdlgPomiarPacjenta&) {}, "Brak pomiaru cukru we krwi", nullptr},
        {"cukier", "CKR", [](TdlgPomiarPacjenta& d) { d.eCukier->setText(QStringLiteral("95")); }, nullptr,
         R"({"cukier":"95"})"},
        {"bez temperatury", "TMP", [](TdlgPomiarPacjenta&) {}, "Brak pomiaru temperatury", nullptr},
        {"temperatura", "TMP", [](TdlgPomiarPacjenta& d) { d.eTemperatura->SetAsFloat(36.6); }, nullptr,
         R"({"temperatura":36.6})"},
        {"masa i wzrost", "MSA",
         [](TdlgPomiarPacjenta& d) {
             d.eMasa->SetAsFloat(70);
             d.eWzrost->setText(QStringLiteral("175"));
             EXPECT_EQ(d.eBMI->text().replace(u',', u'.'), QStringLiteral("22.86"));
         },
         nullptr, R"({"masa":70,"wzrost":"175"})"},
        {"masa bez wzrostu", "MSA",
         [](TdlgPomiarPacjenta& d) {
             d.eMasa->SetAsFloat(70);
             EXPECT_TRUE(d.eBMI->text().isEmpty());
         },
         nullptr, R"({"masa":70})"},
        {"bez masy", "MSA", [](TdlgPomiarPacjenta& d) { d.eWzrost->setText(QStringLiteral("175")); },
         "Brak pomiaru masy ciała", nullptr},
        {"bez tytoniu", "TYT", [](TdlgPomiarPacjenta&) {}, "Brak danych o paleniu tytoniu", nullptr},
        {"tytoń", "TYT", [](TdlgPomiarPacjenta& d) { d.cbTyton->SetValue(QStringLiteral("P")); }, nullptr,
         R"({"tyton":"P"})"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        KvnInteractionScope interakcja;
        KvnModalScope modal;
        bool zamkniety = false;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<TdlgPomiarPacjenta&>(window);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Nowy pomiar"));
            // Every opening starts with blood pressure; the kind chooses the page.
            EXPECT_EQ(d.cbRodzaj->Value(), QStringLiteral("PCK"));
            EXPECT_EQ(d.Strony->currentIndex(), 1);
            d.cbRodzaj->SetValue(QString::fromLatin1(p.rodzaj));
            p.wypelnij(d);
            d.acnOK()->trigger();
            zamkniety = d.result() == QDialog::Accepted;
            return zamkniety;
        });
        const bool ok = PobierzPomiarPacjenta();
        EXPECT_EQ(ok, p.odmowa == nullptr);
        EXPECT_EQ(zamkniety, ok);
        if (p.odmowa) {
            EXPECT_EQ(interakcja.Script().Messages(), QStringList{QString::fromUtf8(p.odmowa)});
            EXPECT_EQ(PomiarRodzaj, QStringLiteral("stary"));
            continue;
        }
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
        EXPECT_EQ(PomiarRodzaj, QString::fromLatin1(p.rodzaj));
        EXPECT_FALSE(PomiarOpis.isEmpty());
        EXPECT_LE(PomiarOpis.size(), 100);
        const QJsonObject dane = QJsonDocument::fromJson(PomiarDane.toUtf8()).object();
        if (p.json)
            EXPECT_EQ(dane, QJsonDocument::fromJson(QByteArray(p.json)).object()) << PomiarDane.toStdString();
        else
            EXPECT_EQ(dane.value(QStringLiteral("obserwacja")).toString(), QString(1998, u'a') + u'\n');
        PomiarRodzaj = QStringLiteral("stary");
    }
}

TEST_F(PomiarPacjentaTest, AMeasurementIsNeverDatedInTheFuture) {
    KvnModalScope modal;
    const QDate dzis = QDate::currentDate();
    modal.Next([&](QWidget& window) {
        auto& d = dynamic_cast<TdlgPomiarPacjenta&>(window);
        EXPECT_EQ(d.dtData->date(), dzis);
        d.dtData->setDate(dzis.addDays(1));
        EXPECT_EQ(d.dtData->date(), dzis);
        d.dtData->setDate(dzis.addDays(-3));
        d.tmCzas->setTime(QTime(7, 45));
        d.cbRodzaj->SetValue(QStringLiteral("CKR"));
        d.eCukier->setText(QStringLiteral("101"));
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(PobierzPomiarPacjenta());
    EXPECT_EQ(PomiarCzas, QDateTime(dzis.addDays(-3), QTime(7, 45)));
}

} // namespace
