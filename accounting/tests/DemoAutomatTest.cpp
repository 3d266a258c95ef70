#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dOdsetki.h"
#include "accounting/dmWyrazenia.h"
#include "accounting/oAutomaty.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport//db/FbTestDatabase.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDate>
#include <memory>

// The demo database's month closing: its automaton closes the month's costs onto the units and
// the cost settlement, balanced definition by definition, and its interest table answers.

namespace {

TEST(DemoAutomatTest, TheDemoAutomatonClosesTheMonthBalancedAndTheInterestTableAnswers) {
    FbTestDatabase demo(QStringLiteral("main"), true);
    TKvnProgram program;
    TdmDataBase baza;
    LoginRequest zadanie;
    zadanie.user = QStringLiteral("SYSDBA");
    zadanie.password = QStringLiteral("dowolne");
    zadanie.program = QString();
    const LoginResult r = Login(baza, demo.Database(), zadanie);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    baza.BindProgram(program);
    TdmDataBase::SetGlobal(&baza);
    RejestrujModulWyrazen();
    const QDate dzis = QDate::currentDate();
    const int rok = dzis.year();
    const int miesiac = dzis.month();
    {
        // The month's depreciation, salaries and the internal ward's own cost.
        FbStatement s(
            demo.Connection(),
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, "
            "TYPDOTYCZY, DOTYCZY, WINIEN, MA, PODMIOT_FINANSOWY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
        int lp = 0;
        for (const auto& [klucze, typ, dotyczy, wn] :
             {std::tuple{";004006;", "", 0, 1000}, std::tuple{";004010;", "", 0, 8000},
              std::tuple{";004021;004030;", "M", 103, 300}}) {
            s.SetParam(0, 999001);
            s.SetParam(1, ++lp);
            s.SetParam(2, rok);
            s.SetParam(3, miesiac);
            s.SetParam(4, QString::fromLatin1(klucze));
            s.SetParam(5, *typ ? QVariant(QString::fromLatin1(typ)) : QVariant());
            s.SetParam(6, dotyczy > 0 ? QVariant(dotyczy) : QVariant());
            s.SetParam(7, wn);
            s.Execute();
        }
    }
    {
        TRoczneDaneFinansowe dane(0, rok);
        TdmDokumentyKsiegowe modul;
        modul.SetRoczneDaneFinansowe(&dane);
        modul.SetMiesiac(miesiac);
        modul.SetDefinicjaDokKsiegowego(0);
        TOpisAutomatu automat(4700, rok);
        ASSERT_EQ(automat.Skladniki.size(), 3u);
        TOpisDefDokksiegowego pk(4102, rok, {});
        modul.UstawObiektyModulu(&pk, &dane);
        modul.SetKluczDokumentu(0);
        modul.WykonajAutomat(automat);
        EXPECT_TRUE(modul.Pominiete().empty());
        FbStatement s(
            demo.Connection(),
            "SELECT LPDEFINICJI, CAST(SUM(WINIEN) AS NUMERIC(15,2)), CAST(SUM(MA) AS NUMERIC(15,2)) "
            "FROM PozDokumentowKsiegowych WHERE DOKUMENT = ? GROUP BY LPDEFINICJI ORDER BY 1");
        s.SetParam(0, modul.KluczDokumentu());
        s.Execute();
        QStringList sumy;
        while (s.Fetch())
            sumy << QStringLiteral("%1: %2 %3")
                        .arg(s.Value(0).toInt())
                        .arg(s.Value(1).toString(), s.Value(2).toString());
        // Salaries 8000 spread 620:180 over the ward and the admission room; the ward's 300 + 6200
        // and the admission room's 1800 settled onto 490.
        EXPECT_EQ(sumy, (QStringList{"1: 1000 1000", "2: 8000 8000", "3: 8300 8300"}));
    }
    {
        TdmOdsetki odsetki;
        EXPECT_TRUE(odsetki.OdsetkiOtwarcieDoLiczenia(QStringLiteral("K"), QStringLiteral("U"), 0));
        EXPECT_EQ(odsetki.Odsetki()->RecordCount(), 3);
    }
    TdmDataBase::SetGlobal(nullptr);
}

} // namespace
