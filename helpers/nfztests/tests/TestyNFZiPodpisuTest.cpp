#include "helpers/tests/HelperDatabase.h"

#include "framework/program/KvnInteraction.h"
#include "helpers/nfztests/gZmianyDlaNFZ.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/HeldRowWrite.h"

namespace {

const QString kSentUndeletable = "Dane zostały wysłane do NFZ ! \n\rUsunięcie danych nie jest możliwe !";
const QString kSettledUndeletable = "Dane zostały rozliczona z NFZ ! \n\rUsunięcie danych nie jest możliwe !";

// A stay that is still running: nothing is blocked or questioned on edit.
class RunningStay : public TobjTestyNFZiPodpisu {
public:
    bool PobytZakonczony() override { return false; }
};

class GuardTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"HistoriaXML", "PozycjeHistoriXML"});
        guard.SetTypInstalacji("S");
    }

    void Register(const QString& statusNfz, const QString& statusPe = "", int lastPe = 0) {
        Db().Exec(
            "INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, STATUS_PE, OSTATNI_LP_PE, "
            "OSTATNI_LP_NFZ, OSTATNIO_WYSLANE, OSTATNIA_ZMIANA) "
            "VALUES (1, 10, 100, 0, :s, :pe, :lp, 0, '2026-03-10 12:00', '2026-03-09 10:00')",
            {statusNfz, statusPe, lastPe});
    }

    void SignatureItem(int lp, int dataKey, int visit, const QString& type) {
        Db().Exec("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, KLUCZ_DANYCH, WIZYTA, TYP_DANYCH, "
                  "UTWORZONO) "
                  "VALUES (1, :lp, 'PE', :k, :w, :t, '2026-03-10 13:00')",
                  {lp, dataKey, visit, type});
    }

    QString LastChange() {
        return Db().Select("SELECT OSTATNIA_ZMIANA FROM HistoriaXML WHERE KLUCZ = 1").toString();
    }

    void Edit(TobjTestyNFZiPodpisu& object, bool withoutSignature = true) {
        object.AkcjaBeforeEdit(10, 100, 5, true, true, 0, withoutSignature, false, false, "");
    }

    // The window's answers, in order; every kind it was opened with is kept.
    TOknoZmianDlaNFZScope Window(std::vector<TOdpowiedzZmianDlaNFZ> answers) {
        return TOknoZmianDlaNFZScope([this, answers = std::move(answers)](const QString& kind) mutable {
            asked << kind;
            if (answers.empty())
                throw std::logic_error("no scripted answer");
            const TOdpowiedzZmianDlaNFZ answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }

    TobjTestyNFZiPodpisu guard;
    QStringList asked;
    KvnInteractionScope interaction;
};

TEST_F(GuardTest, SentDataNeedPermission) {
    Register("WS");
    try {
        Edit(guard);
        FAIL() << "edit allowed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Dane zostały wysłane do NFZ !");
    }
    // Permission without a question allowed is still a refusal.
    guard.SetZmianyPoWysylceNFZ(true);
    EXPECT_THROW(guard.AkcjaBeforeEdit(10, 100, 5, true, false, 0, true, false, false, ""), EKvnError);
    // Data that do not concern NFZ are free.
    EXPECT_NO_THROW(guard.AkcjaBeforeEdit(10, 100, 5, false, false, 0, true, false, false, ""));
}

TEST_F(GuardTest, ChangeOutsideNfzKeepsTheChangeTime) {
    Register("PS");
    guard.SetZmianyPoWysylceNFZ(true);
    const auto window = Window({{true, true}});
    Edit(guard);
    EXPECT_EQ(asked, QStringList{"W"});
    EXPECT_TRUE(guard.BlokadaZapisuZmianDlaNFZ());
    const QString before = LastChange();
    guard.AkcjaAfterPost(false, 0, true, true, "");
    EXPECT_EQ(LastChange(), before);
}

TEST_F(GuardTest, ConfirmedChangeIsRecordedAndNotAskedAgain) {
    Register("WS");
    guard.SetZmianyPoWysylceNFZ(true);
    const auto window = Window({{true, false}, {false, false}});
    const QString before = LastChange();
    Edit(guard);
    EXPECT_FALSE(guard.BlokadaZapisuZmianDlaNFZ());
    guard.AkcjaAfterPost(false, 0, true, true, "");
    EXPECT_NE(LastChange(), before);
    // Changed after the sending: the next edit goes through without the window.
    Edit(guard);
    EXPECT_EQ(asked.size(), 1);

    // A fresh sending asks again; "Nie" cancels silently.
    Db().Exec("UPDATE HistoriaXML SET OSTATNIO_WYSLANE = DATEADD(1 DAY TO OSTATNIA_ZMIANA)");
    guard.WyczyscStatusyPobytu();
    EXPECT_THROW(Edit(guard), EKvnAbort);
}

// A nurse and a doctor saving data of one stay at the same moment both mark its change row: the
// later save waits for the earlier instead of failing.
TEST_F(GuardTest, ChangeTimeWaitsOutAnotherWorkstation) {
    Register("WS");
    guard.SetZmianyPoWysylceNFZ(true);
    const auto window = Window({{true, false}});
    const QString before = LastChange();
    Edit(guard);
    HeldRowWrite other(Db().Connection(),
                       "UPDATE HistoriaXML SET OSTATNIA_ZMIANA = OSTATNIA_ZMIANA WHERE KLUCZ = 1");
    other.CommitAfter(300);
    EXPECT_NO_THROW(guard.AkcjaAfterPost(false, 0, true, true, ""));
    EXPECT_NE(LastChange(), before);
}

TEST_F(GuardTest, SettledData) {
    Register("PR");
    EXPECT_THROW(Edit(guard), EKvnError);
    guard.SetZmianyPoRozliczeniuNFZ(true);
    const auto window = Window({{true, false}});
    Edit(guard);
    EXPECT_EQ(asked, QStringList{"R"});
    try {
        guard.AkcjaBeforeDelete(10, 100, 5, true, true, 0, true, "");
        FAIL() << "delete allowed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), kSettledUndeletable);
    }
}

TEST_F(GuardTest, DeleteOfSentData) {
    Register("WS");
    try {
        guard.AkcjaBeforeDelete(10, 100, 5, true, false, 0, true, "");
        FAIL() << "delete allowed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), kSentUndeletable);
    }
    // Settlement data of a sent, not settled stay may go; the change is recorded.
    const QString before = LastChange();
    guard.AkcjaBeforeDelete(10, 100, 5, true, true, 0, true, "");
    EXPECT_NE(LastChange(), before);
}

TEST_F(GuardTest, RunningStayIsEditedFreelyButNotDeleted) {
    Register("WR", "T", 1);
    SignatureItem(1, 0, 5, "KARTA");
    RunningStay stay;
    stay.SetTypInstalacji("S");
    stay.AkcjaBeforeEdit(10, 100, 5, true, false, 0, false, false, false, "");
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
    EXPECT_THROW(stay.AkcjaBeforeDelete(10, 100, 5, true, false, 0, true, ""), EKvnError);
}

TEST_F(GuardTest, StatusesAreReadOncePerKeys) {
    Register("WS");
    EXPECT_TRUE(guard.PobierzStatusyPobytu(10, 100, 5, false));
    EXPECT_FALSE(guard.PobierzStatusyPobytu(10, 100, 5, false));
    EXPECT_EQ(guard.StatusNFZ(), "WS;");
    EXPECT_TRUE(guard.PobierzStatusyPobytu(10, 100, 5, true));
    EXPECT_FALSE(guard.PobierzStatusyPobytu(10, 101, 5, false));
    EXPECT_TRUE(guard.JestStatusPobytu());
}

TEST_F(GuardTest, SignedData) {
    Register("WS", "T", 1);
    SignatureItem(1, 0, 5, "KARTA");
    try {
        Edit(guard, false);
        FAIL() << "edit allowed";
    } catch (const EKvnError& e) {
        // The sending is checked before the signature.
        EXPECT_EQ(e.Message(), "Dane zostały wysłane do NFZ !");
    }
    guard.SetZmianyPoWysylceNFZ(true);
    guard.SetZmianyPoPodpisie(true);
    const auto window = Window({{true, true}});
    interaction.Script().AnswerNext(true);
    Edit(guard, false);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{"Dane zostały podpisane elektronicznie !\n\rCzy chcesz zmienić dane ?"});
    // Outside NFZ: the register row keeps its time, the signature item is marked changed.
    const QString before = LastChange();
    guard.AkcjaAfterPost(false, 0, false, true, "");
    EXPECT_EQ(LastChange(), before);
    EXPECT_FALSE(Db().Select("SELECT OSTATNIA_ZMIANA FROM PozycjeHistoriXML WHERE LP = 1").isNull());
    // Changed after signing: no second question.
    guard.SetZmianyPoWysylceNFZ(false);
    EXPECT_THROW(Edit(guard, false), EKvnError);
    EXPECT_NO_THROW(guard.AkcjaBeforeEdit(10, 100, 5, false, true, 0, false, false, false, ""));
    EXPECT_EQ(interaction.Script().Questions().size(), 1);
}

TEST_F(GuardTest, KindRTreatsAnySignatureAsSigned) {
    Register("", "T", 1);
    SignatureItem(1, 7, 5, "WYNIK");
    guard.SetTypInstalacji("R");
    try {
        guard.AkcjaBeforeEdit(10, 100, 0, true, true, 0, false, false, false, "");
        FAIL() << "edit allowed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Dane zostały podpisane elektronicznie !");
    }
    EXPECT_TRUE(guard.SaPodpisyCzastkowe());
    EXPECT_FALSE(guard.SaPodpisyWizyt());
}

TEST_F(GuardTest, ListenersAreToldInOrder) {
    QStringList told;
    int a = 0;
    int b = 0;
    guard.RejestrujPowiadamianie(&a, [&](const void*) { told << "a"; });
    guard.RejestrujPowiadamianie(&b, [&](const void*) { told << "b"; });
    guard.RejestrujPowiadamianie(&a, nullptr);
    guard.Powiadom();
    EXPECT_EQ(told, (QStringList{"a", "b"}));
    guard.WyrejestrujPowiadamianie(&a);
    guard.Powiadom();
    EXPECT_EQ(told, (QStringList{"a", "b", "b"}));
}

} // namespace
