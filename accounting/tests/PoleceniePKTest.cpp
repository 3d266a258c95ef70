#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/pPK.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/PdfText.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {

class PoleceniePKTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
        Db().Exec("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = 9801");
        Db().Exec("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 9801");
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, "
            "PODMIOT_FINANSOWY, "
            "NR_DOKUM, DATA_REJ, WINIEN, MA) VALUES (9801, :r, 5, 'P', 'PK', 103, 0, '17', :d, 200, 200)",
            {Rok, QDate(Rok, 5, 20)});
        const struct {
            int lp;
            const char* klucze;
            int winien;
            int ma;
        } linie[] = {{1, ";000010;000011;", 100, 0},
                     {2, ";000010;000011;", 20, 0},
                     {3, ";000020;000021;", 0, 120},
                     {4, ";000080;", 80, 0},
                     {5, ";000010;000012;", 0, 80}};
        for (const auto& l : linie)
            Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
                      "PODMIOT_FINANSOWY, SYMBOL, OPISPK) VALUES (9801, :lp, :r, 5, :k, :w, :m, 0, 'FV 1', "
                      "'Zakup')",
                      {l.lp, Rok, l.klucze, l.winien, l.ma});
    }

    // Runs the work on the printout window of the document opened as the register window opens it.
    void Okno(const std::function<void(TprnPK&)>& praca) {
        QPointer<TprnPK> okno;
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            praca(dynamic_cast<TprnPK&>(window));
            return false;
        });
        OpenForm(okno, {.Args = {"", 0, "", 9801}, .ParamObject = modul.get(), .Modal = true});
        EXPECT_TRUE(modal.AllUsed());
        ReleaseForm(okno);
    }
};

TEST(FragmentKontaTest, TheSumTemplateTakesTheSymbolsCharacters) {
    const struct {
        const char* symbol;
        const char* szablon;
        const char* fragment;
    } przypadki[] = {{"201-01", "???", "201"},
                     {"202-03", "???", "202"},
                     {"201-01",
                      "2?"
                      "?-",
                      "201-"},
                     {"202-03",
                      "2?"
                      "?-",
                      "202-"},
                     {"201",
                      "???"
                      "-??",
                      "201"},
                     {"201-01", "", ""},
                     {" 201-01 ", " ?x? ", "2x1"}};
    for (const auto& c : przypadki)
        EXPECT_EQ(FragmentKonta(QString::fromLatin1(c.symbol), QString::fromLatin1(c.szablon)),
                  QString::fromLatin1(c.fragment))
            << c.symbol << " / " << c.szablon;
}

// The per-account summary: one row per account with its sides summed, grouped by the template.
TEST_F(PoleceniePKTest, TheSummaryGroupsAccountsByTheSumTemplate) {
    Okno([&](TprnPK& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Drukowanie polecenia księgowania"));
        f.SzablonSum->setText(QStringLiteral("???"));
        f.PrzygotujRaport(QStringLiteral("SUM"));
        TKvnDataSumDataSet& s = *f.Sumy();
        QStringList wiersze;
        for (s.First(); !s.Eof(); s.Next())
            wiersze << s.FieldByName(QStringLiteral("Fragment")).AsString() + u'|' +
                           s.FieldByName(QStringLiteral("SymbolKonta")).AsString() + u'|' +
                           QString::number(s.FieldByName(QStringLiteral("Winien")).AsFloat()) + u'|' +
                           QString::number(s.FieldByName(QStringLiteral("Ma")).AsFloat());
        EXPECT_EQ(wiersze,
                  (QStringList{"201|201-01|120|0", "201|201-02|0|80", "202|202-01|0|120", "999|999|80|0"}));
        f.SzablonSum->setText(QStringLiteral("2?"
                                             "?-"));
        f.PrzygotujRaport(QStringLiteral("SUM"));
        QStringList grupy;
        for (s.First(); !s.Eof(); s.Next())
            grupy << s.FieldByName(QStringLiteral("Fragment")).AsString();
        // Characters of the template other than '?' are copied, so 999 falls into 299.
        EXPECT_EQ(grupy, (QStringList{"201-", "201-", "202-", "299"}));
        // The caller's rows stay where they were: the printout reads through its own module.
        EXPECT_NE(f.Modul(), modul.get());
        EXPECT_FALSE(modul->PozDokumentowKsiegowych()->Active());
    });
}

// "Bilansowe" prints the balance lines only and names itself in the header.
TEST_F(PoleceniePKTest, TheBalanceRangeShowsInTheHeaderAndLeavesOffBalanceLinesOut) {
    QTemporaryDir dir;
    const struct {
        int zakres;
        bool pozabilansowe;
        const char* naglowek;
    } przypadki[] = {{0, true, ""}, {1, false, "Bilansowe"}};
    for (const auto& c : przypadki) {
        QString tekst;
        Okno([&](TprnPK& f) {
            ASSERT_TRUE(f.FindReport(QStringLiteral("PK")));
            f.Zakres->SetItemIndex(c.zakres);
            KvnInteractionScope pytania;
            const QString pdf = dir.filePath(QStringLiteral("pk%1.pdf").arg(c.zakres));
            f.ExportToPdf(pdf);
            tekst = KvnPdfText::Read(pdf, true);
            EXPECT_EQ(f.WarunekZakresu, QString::fromLatin1(c.naglowek));
        });
        EXPECT_TRUE(tekst.contains(QStringLiteral("PK nr "))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("17"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("201-01")));
        EXPECT_EQ(tekst.contains(QStringLiteral("999")), c.pozabilansowe) << tekst.toStdString();
        if (*c.naglowek) {
            EXPECT_TRUE(tekst.contains(QString::fromLatin1(c.naglowek)));
        }
    }
}

} // namespace
