#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fObrotyApteczki.h"
#include "testsupport/db/GlobalSessionScope.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kMagazyn = 9380;
constexpr int kDokument = 9381, kInny = 9382;

// Two workstations with the receipts window of one store, each its own session on its own
// attachment.
class ObrotyMagazynuStacjeTest : public BackendTest {
protected:
    struct Stacja {
        std::unique_ptr<TdmDataBase> baza;
        std::unique_ptr<TobjFinanse> finanse;
        QPointer<TfrmPrzychodyApteczki> okno;
    };

    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        const QDate dzis = QDate::currentDate();
        for (const char* t : {"DELETE FROM PozycjaObrotu WHERE OBROTYMAGAZYNU IN (9381, 9382)",
                              "DELETE FROM ObrotyMagazynu WHERE ZAKLAD = 9380", "DELETE FROM Zasoby",
                              "DELETE FROM Zaklady WHERE KLUCZ = 9380"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (9380, 'Apteczka', 'O')"));
        for (int klucz : {kDokument, kInny})
            Db().Exec(
                QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
                               "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:k, "
                               ":z, :r, :m, 'L', '+', 'PZ', 'XXX', :n, :d, 0, 0)"),
                {klucz, kMagazyn, dzis.year(), dzis.month(), QString::number(klucz).rightJustified(15, u' '),
                 QDateTime(dzis, QTime(10, 0))});
        program = std::make_unique<TKvnProgram>();
        program->UserId = QStringLiteral("SYSDBA");
        program->Params = TKvnParamList(program->StartedParams());
    }

    void TearDown() override {
        for (Stacja& s : stacje) {
            if (!s.baza)
                continue;
            GlobalSessionScope na(*s.baza);
            delete s.okno.data();
            s.finanse.reset();
        }
        for (Stacja& s : stacje)
            if (s.baza && s.baza->Connected())
                s.baza->LogoutDataBase(s.baza->ConnectionId(), s.baza->UserKey(), false);
        stacje.clear();
        program.reset();
    }

    // A workstation's receipts window of the store, showing nothing yet.
    Stacja& NowaStacja(const char* komputer) {
        stacje.emplace_back();
        Stacja& s = stacje.back();
        s.baza = std::make_unique<TdmDataBase>();
        LoginRequest request;
        request.computer = QString::fromLatin1(komputer);
        EXPECT_TRUE(LoginAsSysdba(*s.baza, request).ok);
        if (stacje.size() == 1)
            s.baza->BindProgram(*program);
        program->UserKey = s.baza->UserKey();
        GlobalSessionScope na(*s.baza);
        s.finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        s.finanse->SetZaklad(kMagazyn);
        OpenForm(s.okno, {.ParamObject = s.finanse.get()});
        EXPECT_TRUE(s.okno);
        if (s.okno)
            s.okno->UstawRejestry(QStringLiteral("PZ;XXX=Przyjęcie"));
        return s;
    }

    static void Na(Stacja& s, const std::function<void(TfrmPrzychodyApteczki&)>& krok) {
        GlobalSessionScope na(*s.baza);
        krok(*s.okno);
        s.okno->ActionList()->UpdateFormState(true, true);
    }

    static void Otworz(TfrmPrzychodyApteczki& o, int klucz) {
        const QDate dzis = QDate::currentDate();
        o.OtworzDokumentMagazynowy(QStringLiteral("PZ"), QStringLiteral("XXX"), klucz, dzis.month(),
                                   dzis.year());
    }

    // What the window lets its user do with the document shown.
    static std::string Zapis(TfrmPrzychodyApteczki& o) {
        std::string stan = o.TylkoDoOdczytu() ? "odczyt" : "zapis";
        for (const TKvnCustomAction* a :
             std::initializer_list<const TKvnCustomAction*>{o.actOMUsun, o.actPONowa, o.actOMCanEdit})
            stan += a->KvnActionActive() ? " +" : " -";
        return stan;
    }

    std::unique_ptr<TKvnProgram> program;
    std::vector<Stacja> stacje;
};

// The first workstation showing a document holds it; the second reads it only, and writes once
// the first has let it go.
TEST_P(ObrotyMagazynuStacjeTest, TheSecondWorkstationOnADocumentReadsItOnly) {
    stacje.reserve(2);
    Stacja& a = NowaStacja("STACJA1");
    Stacja& b = NowaStacja("STACJA2");
    ASSERT_TRUE(a.okno && b.okno);
    std::string stanA, stanB;
    Na(a, [](TfrmPrzychodyApteczki& o) { Otworz(o, kDokument); });
    Na(a, [&](TfrmPrzychodyApteczki& o) { stanA = Zapis(o); });
    EXPECT_EQ(stanA, "zapis + + +");
    Na(b, [](TfrmPrzychodyApteczki& o) { Otworz(o, kDokument); });
    Na(b, [&](TfrmPrzychodyApteczki& o) {
        stanB = Zapis(o);
        EXPECT_TRUE(o.BlokadaRejestru());
        EXPECT_EQ(o.BiezacyDokumentObrotu(), kDokument) << "it is shown";
    });
    EXPECT_EQ(stanB, "odczyt - - -");
    // The first one leaves the register's month: the second may write once it asks again.
    Na(a, [](TfrmPrzychodyApteczki& o) { o.WybierzMiesiac(QDate::currentDate().month() % 12 + 1); });
    Na(b, [](TfrmPrzychodyApteczki& o) { Otworz(o, kDokument); });
    Na(b, [&](TfrmPrzychodyApteczki& o) { stanB = Zapis(o); });
    EXPECT_EQ(stanB, "zapis + + +");
    Na(a, [](TfrmPrzychodyApteczki& o) { Otworz(o, kDokument); });
    Na(a, [&](TfrmPrzychodyApteczki& o) { stanA = Zapis(o); });
    EXPECT_EQ(stanA, "odczyt - - -");
}

INSTANTIATE_TEST_SUITE_P(, ObrotyMagazynuStacjeTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
