#include "pharmacy/fSlownikiApteczne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dZmienneSystemu.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QScopeGuard>

namespace {

const QString kWykazy =
    QStringLiteral("[JednostkiMiaryLekow]\r\nSZT=sztuka\r\nOP=opakowanie\r\n[Inne]\r\nA=1\r\n"
                   "[GrupyLeku]\r\nANT=Antybiotyki\r\n");

QString Blad(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return {};
}

class SlownikiAptekiTest : public SysdbaSessionTest {
protected:
    SlownikiAptekiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("UPDATE Systemu_dane SET WYKAZYDANYCH = :w"), {kWykazy});
    }

    QStringList Zasoby(TdmDataBase& db) {
        auto q = db.NewQuery();
        q->SQL = {QStringLiteral("SELECT ZASOB FROM Zasoby WHERE IDPOLACZENIA = :id ORDER BY ZASOB")};
        q->Params = {db.ConnectionId()};
        q->Open();
        QStringList wynik;
        for (q->First(); !q->Eof(); q->Next())
            wynik << q->Fields(0).AsString().trimmed();
        return wynik;
    }

    TKvnParamList Wykazy() {
        return TKvnParamList(Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString());
    }

    KvnInteractionScope interaction;
};

TEST_F(SlownikiAptekiTest, AnotherWorkstationWorkingKeepsTheDictionariesClosed) {
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    const auto wyloguj =
        qScopeGuard([&inna] { inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false); });
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), QStringLiteral("SYSTEM=1"), false,
                                    false, {}, 0, {}));
    KvnModalScope modal;
    EXPECT_EQ(Blad([] { OtworzSlownikiApteczne(); }), "Słowniki są niedostępne z powodu pracy innych");
    EXPECT_EQ(modal.Runs(), 0);
    EXPECT_EQ(Zasoby(*module), QStringList{});
}

// A docked receipts window goes on holding its register while the dictionaries are open and after.
TEST_F(SlownikiAptekiTest, TheReservationsOfTheDockedWindowsStayDuringAndAfter) {
    const QString rejestr = QStringLiteral("OBROTYMAGAZYNU.7001.PZ=1");
    ASSERT_TRUE(
        module->ResourceAssign(module->UserKey(), module->ConnectionId(), rejestr, false, false, {}, 0, {}));
    KvnModalScope modal;
    QStringList wtrakcie;
    modal.Next([&](QWidget& okno) {
        EXPECT_TRUE(qobject_cast<TfrmSlownikiApteczne*>(&okno));
        EXPECT_EQ(okno.windowTitle(), "Słowniki apteczne");
        wtrakcie = Zasoby(*module);
        return true;
    });
    OtworzSlownikiApteczne();
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(wtrakcie, (QStringList{"OBROTYMAGAZYNU.7001.PZ", "SYSTEM"}));
    EXPECT_EQ(Zasoby(*module), QStringList{"OBROTYMAGAZYNU.7001.PZ"});
}

TEST_F(SlownikiAptekiTest, ARowNeedsBothItsIdentifierAndItsName) {
    TfrmSlownikiApteczne okno;
    okno.Install();
    TKvnMemoFileDataSet& jednostki = *okno.Slownik(0);
    EXPECT_EQ(jednostki.RecordCount(), 2);
    const struct {
        const char* ident;
        const char* nazwa;
    } przypadki[] = {{"ML", ""}, {"", "mililitr"}, {" ", " "}};
    for (const auto& p : przypadki) {
        jednostki.Append();
        jednostki.FieldByName("Ident").SetAsString(QString::fromUtf8(p.ident));
        jednostki.FieldByName("Nazwa").SetAsString(QString::fromUtf8(p.nazwa));
        EXPECT_EQ(Blad([&] { jednostki.Post(); }), "Brak identyfikatora/nazwy") << p.ident << "/" << p.nazwa;
        jednostki.Cancel();
    }
}

TEST_F(SlownikiAptekiTest, UnsavedChangesHoldTheCloseAndAnulujRestoresTheStoredSections) {
    KvnModalScope modal;
    modal.Next([&](QWidget& w) {
        auto& okno = static_cast<TfrmSlownikiApteczne&>(w);
        TKvnMemoFileDataSet& grupy = *okno.Slownik(2);
        grupy.Append();
        grupy.FieldByName("Ident").SetAsString("PBL");
        grupy.FieldByName("Nazwa").SetAsString("Przeciwbólowe");
        grupy.Post();
        EXPECT_EQ(Blad([&] { okno.CloseTest(); }), "Dane w trakcie edycji");
        okno.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(okno.actAnuluj->isEnabled());
        okno.actAnuluj->Execute();
        EXPECT_EQ(Blad([&] { okno.CloseTest(); }), QString());
        EXPECT_EQ(okno.Slownik(2)->RecordCount(), 1);
        return true;
    });
    OtworzSlownikiApteczne();
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(Wykazy().SectionText("GrupyLeku"), "ANT=Antybiotyki\r\n");
}

// A pharmacist, who may not write the system row, saves the three dictionaries; the rest of the
// row and of its dictionaries stays the administrator's. The dictionaries are his as a holder of
// the window's right; a user without it saves nothing.
TEST_F(SlownikiAptekiTest, APlainUserSavesOnlyTheThreeSections) {
    const TestUser farmaceuta = Db().AddUser({QStringLiteral("ODDZIAL")});
    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (:k, 'O', 'U', 'MEDYCYNA', 0, 'SLOWNIKIAPTEKI', 'YES')"),
              {farmaceuta.key});
    {
        const TestUser bezPrawa = Db().AddUser({QStringLiteral("ODDZIAL")});
        TdmDataBase obcego;
        ASSERT_TRUE(LoginUser(obcego, Db(), bezPrawa).ok);
        auto q = obcego.NewQuery();
        q->SQL = {QStringLiteral("EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU('Opakowania', 'a=1')")};
        EXPECT_TRUE(Blad([&] { q->ExecSQL(); }).contains(QStringLiteral("prawem do pozostałych słowników")));
        EXPECT_EQ(Wykazy().SectionText("Opakowania"), QString());
    }
    TdmDataBase uzytkownika;
    const LoginResult r = LoginUser(uzytkownika, Db(), farmaceuta);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&uzytkownika);
    const auto globalny = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });
    {
        TfrmSlownikiApteczne okno;
        okno.Install();
        TKvnMemoFileDataSet& opakowania = *okno.Slownik(1);
        opakowania.Append();
        opakowania.FieldByName("Ident").SetAsString("BL");
        opakowania.FieldByName("Nazwa").SetAsString("blister");
        opakowania.Post();
        TKvnMemoFileDataSet& jednostki = *okno.Slownik(0);
        ASSERT_TRUE(jednostki.Locate("Ident", "OP"));
        interaction.Script().AnswerNext(true);
        jednostki.Delete();
        okno.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(okno.actZapisz->isEnabled());
        okno.actZapisz->Execute();
        EXPECT_EQ(interaction.Script().Questions(),
                  QStringList{
                      "Czy usunąć pozycję słownika\n\r(może to spowodować nieczytelność niektórych danych)"});
        EXPECT_EQ(Blad([&] { okno.CloseTest(); }), QString());
    }
    const TKvnParamList wykazy = Wykazy();
    EXPECT_EQ(wykazy.SectionText("JednostkiMiaryLekow"), "SZT=sztuka\r\n");
    EXPECT_EQ(wykazy.SectionText("Opakowania"), "BL=blister\r\n");
    EXPECT_EQ(wykazy.SectionText("GrupyLeku"), "ANT=Antybiotyki\r\n");
    EXPECT_EQ(wykazy.SectionText("Inne"), "A=1\r\n");

    const char* wrogie[] = {
        "UPDATE Systemu_dane SET ZMIENNE = ''",
        "UPDATE Systemu_dane SET WYKAZYDANYCH = ''",
        "EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU('Inne', 'A=2')",
        "EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU('GrupyLeku', 'A=1' || ASCII_CHAR(10) || '[Inne]')",
        "EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU('GrupyLeku', '=bez klucza')",
    };
    const QString przed = Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString();
    for (const char* sql : wrogie) {
        SCOPED_TRACE(sql);
        auto q = uzytkownika.NewQuery();
        q->SQL = {QString::fromLatin1(sql)};
        EXPECT_ANY_THROW(q->ExecSQL());
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString(), przed);
}

} // namespace
