#include "accounting/KvnCheckListDialog.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/pPK.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>

namespace {

// A register window as the descendants build it: the register resource "REJESTR" renewed for the
// current year, month, register and document.
class OknoRejestru : public TfrmDokumentyKsiegoweTemplate {
public:
    OknoRejestru() {
        TypZasobu = QStringLiteral("R");
        NazwaZasobu = QStringLiteral("REJESTR");
    }
    void OdswiezRezerwacje() override {
        TfrmDokumentyKsiegoweTemplate::OdswiezRezerwacje();
        if (Rok() > 0 && DefinicjaDokKsiegowego() > 0)
            RezerwacjaZasobow(Rok(), Miesiac(), Rodzaj, PodRodzaj, Zaklad(), BiezacyDokument());
        else
            ZwolnienieZasobow();
    }
};

// Makes the session module the one every query and reservation goes through while it lives.
struct NaSesji {
    explicit NaSesji(TdmDataBase& baza) : poprzednia(TdmDataBase::Global()) { TdmDataBase::SetGlobal(&baza); }
    ~NaSesji() { TdmDataBase::SetGlobal(poprzednia); }
    TdmDataBase* poprzednia;
};

class RejestrDokumentowTest : public KsiegiTest {
protected:
    void SetUp() override {
        KsiegiTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
        program->UserKey = module->UserKey();
        program->SetProcessedYear(Rok);
        program->SetProcessedMonth(5);
        for (const auto& [m, nazwa] :
             {std::pair{4, "Kwiecień"}, std::pair{5, "Maj"}, std::pair{6, "Czerwiec"}})
            program->Params.WriteAsString(QStringLiteral("MiesiaceBoBz"), QString::number(m),
                                          QString::fromUtf8(nazwa));
        for (const char* t :
             {"DELETE FROM Zasoby", "DELETE FROM PozDokumentowKsiegowych", "DELETE FROM DokumentyKsiegowe",
              "DELETE FROM RejestryVAT", "DELETE FROM Prawa_uzytkownikow"})
            Db().Exec(QString::fromLatin1(t));
    }

    void TearDown() override {
        delete okno.data();
        KsiegiTest::TearDown();
    }

    static OknoRejestru& Otworz(QPointer<OknoRejestru>& o, const char* typ, int definicja, int miesiac = 5) {
        OpenForm(o);
        // The questions before leaving an unbalanced or unposted document have tests of their own.
        o->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        o->PobierzWykazDefinicji(Rok, QString::fromLatin1(typ), {});
        o->SetMiesiac(miesiac);
        o->SetDefinicjaDokKsiegowego(definicja);
        o->OdswiezRezerwacje();
        return *o;
    }
    OknoRejestru& Okno(const char* typ = "P", int definicja = 103, int miesiac = 5) {
        return Otworz(okno, typ, definicja, miesiac);
    }

    // A document with lines of the given debit and credit amounts.
    void Dokument(int klucz, int definicja, const char* typ,
                  std::initializer_list<std::pair<double, double>> linie = {}, int miesiac = 5) {
        double winien = 0, ma = 0;
        const QDate dzien(Rok, miesiac, 10);
        for (const auto& [w, m] : linie) {
            winien += w;
            ma += m;
        }
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ, "
            "DATA_WYST, "
            "DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA) VALUES (:k, :r, :m, :t, :d, :n, :d1, :d2, :d3, "
            ":d4, :d5, :w, :ma)",
            {klucz, Rok, miesiac, typ, definicja, QString::number(klucz), dzien, dzien, dzien, dzien, dzien,
             winien, ma});
        int lp = 0;
        for (const auto& [w, m] : linie)
            Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, "
                      "PODMIOT_FINANSOWY) VALUES (:d, :lp, :r, :m, ';000200;', :w, :ma, 0)",
                      {klucz, ++lp, Rok, miesiac, w, m});
    }

    static void Stany(OknoRejestru& o) { o.ActionList()->UpdateFormState(true, true); }
    static bool Dostepna(OknoRejestru& o, QAction* a) {
        Stany(o);
        return a->isEnabled();
    }
    // Runs the action; a refused question ends it quietly, as it does for the user.
    template <class A> static void Wykonaj(A* a) {
        try {
            a->Execute();
        } catch (const EKvnAbort&) {
        }
    }
    int Zasoby(const TdmDataBase& baza) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :c"),
                          {baza.ConnectionId()});
    }
    void Prawo(int osoba, const char* zakladka, const QString& prawo, const char* wartosc) {
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:o, 'O', 'F', :z, 0, :p, :w)",
                  {osoba, zakladka, prawo, wartosc});
    }

    QPointer<OknoRejestru> okno;
    KvnInteractionScope interakcja;
};

QString StanyUzytkownika(TfrmDokumentyKsiegoweTemplate& o, std::initializer_list<const char*> nazwy) {
    QStringList wlaczone;
    for (const char* n : nazwy)
        if (o.GetUserState(QString::fromLatin1(n)))
            wlaczone << QString::fromLatin1(n);
    return wlaczone.join(u' ');
}

TEST(PrawoRejestruTest, ARightCountsOnlyAsAWholeElementOfItsLevel) {
    const struct {
        const char* prawo;
        bool seek, edit, nowy;
    } przypadki[] = {{"EDIT", true, true, false},  {"NEW", true, true, true},    {"SEEK", true, false, false},
                     {"", false, false, false},    {"E", false, false, false},   {"EK", false, false, false},
                     {"???", false, false, false}, {" EDIT ", true, true, false}};
    for (const auto& c : przypadki) {
        const QString prawo = QString::fromLatin1(c.prawo);
        EXPECT_EQ(PrawoRejestruConajmniej(prawo, QStringLiteral("SEEK;EDIT;NEW")), c.seek) << c.prawo;
        EXPECT_EQ(PrawoRejestruConajmniej(prawo, QStringLiteral("EDIT;NEW")), c.edit) << c.prawo;
        EXPECT_EQ(PrawoRejestruConajmniej(prawo, QStringLiteral("NEW")), c.nowy) << c.prawo;
    }
}

// The user states of a register follow the user's own rights, also while the program works for a
// financial entity; only SYSDBA passes them, and registers of types C, L, E and M carry none.
TEST_F(RejestrDokumentowTest, UserStatesFollowTheRightsOfTheChosenRegister) {
    OpenForm(okno);
    const TestUser user = Db().AddUser({QStringLiteral("FK")});
    const auto przywroc = qScopeGuard([&] {
        program->UserId = QStringLiteral("SYSDBA");
        program->SetPodmiotFinansowy(0);
    });
    const struct {
        const char* opis;
        const char* rejestr;
        const char* akcept;
        const char* faktury;
        int podmiot;
        const char* stany;
        bool widoczny;
    } przypadki[] = {
        {"EDIT", "EDIT", nullptr, nullptr, 0, "SEEK EDIT PKSEEK PKEDIT", true},
        {"no row", nullptr, nullptr, nullptr, 0, "", false},
        {"E", "E", nullptr, nullptr, 0, "", false},
        {"acceptance and invoices", "SEEK", "YES", "NEW", 0,
         "SEEK EDIT NEW AKCEPTACJA PKSEEK DODSEEK DODEDIT DODNEW", true},
        {"entity mode reads the own rights", "EDIT", nullptr, nullptr, 3, "SEEK EDIT PKSEEK PKEDIT", true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Db().Exec("DELETE FROM Prawa_uzytkownikow");
        if (c.rejestr)
            Prawo(user.key, "REJESTRY", QStringLiteral("REJESTR_101"), c.rejestr);
        if (c.akcept)
            Prawo(user.key, "AKCEPTACJA", QStringLiteral("AKCEPT_101"), c.akcept);
        if (c.faktury)
            Prawo(user.key, "FAKTURY", QStringLiteral("FAKTURY_101"), c.faktury);
        program->UserId = user.name;
        program->UserKey = user.key;
        program->SetPodmiotFinansowy(c.podmiot);
        okno->PobierzWykazDefinicji(0, {}, {});
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->SetDefinicjaDokKsiegowego(101);
        EXPECT_EQ(StanyUzytkownika(*okno, {"SEEK", "EDIT", "NEW", "AKCEPTACJA", "PKSEEK", "PKEDIT", "PKNEW",
                                           "DODSEEK", "DODEDIT", "DODNEW"}),
                  QString::fromLatin1(c.stany));
        EXPECT_EQ(okno->SlownikRejestrow().contains(QStringLiteral("101=")), c.widoczny);
    }

    program->UserId = QStringLiteral("sysdba");
    okno->PobierzWykazDefinicji(0, {}, {});
    okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
    okno->SetDefinicjaDokKsiegowego(100);
    EXPECT_EQ(okno->PrawaDoRejestru + u'/' + okno->PrawaDoAkceptacji + u'/' + okno->PrawaDodatkowe,
              QStringLiteral("NEW/YES/NEW"));
    EXPECT_EQ(okno->SlownikRejestrow(), QStringLiteral("100=Faktury eksportowe\n101=Faktury sprzedaży"));
    // The same year and type keep the list and the register; a new year resets the register.
    okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
    EXPECT_EQ(okno->DefinicjaDokKsiegowego(), 100);
    okno->PobierzWykazDefinicji(Rok + 1, QStringLiteral("F"), {});
    EXPECT_EQ(okno->DefinicjaDokKsiegowego(), 0);
    EXPECT_EQ(okno->WykazDefinicji()->RecordCount(), 0);

    // A pharmacy register: no rights in the list, the user states stay, always multi-access.
    okno->PobierzWykazDefinicji(Rok, QStringLiteral("E"), {});
    okno->SetUserState(QStringLiteral("EDIT"), true);
    okno->SetDefinicjaDokKsiegowego(130);
    EXPECT_TRUE(okno->WykazDefinicji()->FieldByName(QStringLiteral("Uprawnienia")).AsString().isEmpty());
    EXPECT_TRUE(okno->GetUserState(QStringLiteral("EDIT")));
    EXPECT_TRUE(okno->Wielodostep());
}

// Two workstations: an ordinary register is one user's for its whole period, a cash register's
// documents each one user's.
TEST_F(RejestrDokumentowTest, TheReservationDecidesWhoMayWriteTheRegister) {
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    QPointer<OknoRejestru> drugie;
    const auto zamknij = qScopeGuard([&] {
        NaSesji s(inna);
        delete drugie.data();
    });
    const auto naDrugiej = [&](const std::function<void(OknoRejestru&)>& krok) {
        NaSesji s(inna);
        if (!drugie)
            OpenForm(drugie);
        krok(*drugie);
    };

    OknoRejestru& o = Okno("F", 101);
    EXPECT_FALSE(o.TylkoDoOdczytu());
    EXPECT_EQ(o.StatusPanel->text(), QStringLiteral("Do odczytu i zapisu"));
    EXPECT_EQ(o.ZarezerwowaneZasoby(),
              (QStringList{"PLANKONT.2026=0", "FINANSE.2026.Maj=0", "REJESTR.2026.Maj.F||||.XXX||=1"}));
    const int trzymane = Zasoby(*module);
    o.OdswiezRezerwacje();
    EXPECT_EQ(Zasoby(*module), trzymane);
    naDrugiej([](OknoRejestru& d) {
        d.PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        d.SetMiesiac(5);
        d.SetDefinicjaDokKsiegowego(101);
        d.OdswiezRezerwacje();
        EXPECT_TRUE(d.TylkoDoOdczytu());
        EXPECT_TRUE(d.BlokadaRejestru());
        EXPECT_EQ(d.StatusPanel->text(), QStringLiteral("Tylko do odczytu"));
        EXPECT_TRUE(d.ZarezerwowaneZasoby().isEmpty());
        // Another month of the register is free.
        d.SetMiesiac(6);
        d.OdswiezRezerwacje();
        EXPECT_FALSE(d.TylkoDoOdczytu());
    });

    // Cash: the register name carries the document, so two documents are written side by side.
    Dokument(9101, 104, "K");
    Dokument(9102, 104, "K");
    o.PobierzWykazDefinicji(Rok, QStringLiteral("K"), {});
    o.SetDefinicjaDokKsiegowego(104);
    o.SetBiezacyDokument(9101);
    o.OdswiezRezerwacje();
    EXPECT_FALSE(o.TylkoDoOdczytu());
    EXPECT_EQ(o.ZarezerwowaneZasoby().value(2), QStringLiteral("REJESTR.2026.Maj.K.RK|||.9101*=1"));
    naDrugiej([](OknoRejestru& d) {
        d.SetMiesiac(5);
        d.PobierzWykazDefinicji(Rok, QStringLiteral("K"), {});
        d.SetDefinicjaDokKsiegowego(104);
        d.SetBiezacyDokument(9102);
        d.OdswiezRezerwacje();
        EXPECT_FALSE(d.TylkoDoOdczytu());
        d.SetBiezacyDokument(9101);
        d.OdswiezRezerwacje();
        EXPECT_TRUE(d.TylkoDoOdczytu());
        EXPECT_TRUE(d.BlokadaRejestru());
    });
}

TEST_F(RejestrDokumentowTest, ClosedMonthsAcceptedDocumentsAndMissingRightsLeaveTheDocumentReadOnly) {
    Dokument(9201, 103, "P", {{10, 10}});
    Db().Exec("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = 1 WHERE KLUCZ = 9201");
    OknoRejestru& o = Okno("P", 103, 4);
    EXPECT_TRUE(o.TylkoDoOdczytu());
    EXPECT_TRUE(o.BlokadaRejestru());
    o.SetMiesiac(5);
    o.SetBiezacyDokument(9201);
    o.OdswiezRezerwacje();
    EXPECT_TRUE(o.TylkoDoOdczytu());
    EXPECT_FALSE(o.BlokadaRejestru());
    EXPECT_EQ(o.StatusPanel->text(), QStringLiteral("Tylko do odczytu, zatwierdzony"));

    // Without resource names nothing is reserved, but the write right and the month still count.
    o.WyczyscDane();
    o.ZwolnienieZasobow();
    o.TypZasobu.clear();
    const struct {
        const char* prawo;
        int miesiac;
        bool tylkoDoOdczytu;
    } przypadki[] = {{"NEW", 5, false}, {"NEW", 4, true}, {"SEEK", 5, true}, {"", 5, true}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.prawo);
        o.PrawaDoRejestru = QString::fromLatin1(c.prawo);
        o.PrawaDodatkowe.clear();
        EXPECT_EQ(o.RezerwacjaZasobow(Rok, c.miesiac, o.Rodzaj, o.PodRodzaj, 0, 0), !c.tylkoDoOdczytu);
        EXPECT_EQ(o.TylkoDoOdczytu(), c.tylkoDoOdczytu);
    }
    EXPECT_EQ(Zasoby(*module), 0);
}

TEST_F(RejestrDokumentowTest, DeletingADocumentOrItsPostingAsksAndKeepsWhatItShould) {
    Dokument(9301, 103, "P", {{10, 0}, {0, 10}});
    Dokument(9302, 103, "P");
    OknoRejestru& o = Okno();
    auto& pytania = interakcja.Script();
    o.SetBiezacyDokument(9301);
    EXPECT_TRUE(Dostepna(o, o.actPKUsun));
    pytania.AnswerNext(true);
    Wykonaj(o.actPKUsun);
    EXPECT_EQ(pytania.Questions(), QStringList{"Czy usunąć dekretację dokumentu ?"});
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = 9301"), 0);
    EXPECT_EQ(Db().Select("SELECT CAST(WINIEN AS INTEGER) || '/' || CAST(MA AS INTEGER) FROM "
                          "DokumentyKsiegowe WHERE KLUCZ = 9301")
                  .toString(),
              QStringLiteral("0/0"));

    Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA) "
              "VALUES (9301, 1, :r, 5, ';000200;', 5, 0)",
              {Rok});
    o.WyczyscDane();
    o.SetBiezacyDokument(9301);
    pytania.Clear();
    pytania.AnswerNext(true);
    pytania.AnswerNext(false);
    Wykonaj(o.actDokUsun);
    EXPECT_EQ(pytania.Questions(), (QStringList{"Czy usunąć bieżący dokument ?",
                                                "Dokument nie jest pusty, czy go na pewno usunąć ?"}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = 9301"), 1);

    o.WyczyscDane();
    o.SetBiezacyDokument(9302);
    pytania.Clear();
    pytania.AnswerNext(true);
    Wykonaj(o.actDokUsun);
    EXPECT_EQ(pytania.Questions(), QStringList{"Czy usunąć bieżący dokument ?"});
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = 9302"), 0);
    EXPECT_EQ(o.BiezacyDokument(), 0);
}

// Run directly, whatever its enabled state, acceptance refuses a document whose sides differ and
// one with no posting lines, before asking anything, and stores nothing.
TEST_F(RejestrDokumentowTest, AcceptanceRunDirectlyRefusesAnUnbalancedOrUnpostedDocument) {
    Dokument(9411, 103, "P", {{10, 0}, {0, 7}});
    Dokument(9412, 103, "P");
    OknoRejestru& o = Okno();
    const struct {
        int dokument;
        const char* blad;
    } przypadki[] = {{9411, "Dokumentu nie można zaakceptować: strony Winien i Ma są różne"},
                     {9412, "Dokumentu bez dekretacji nie można zaakceptować"}};
    auto& pytania = interakcja.Script();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.dokument);
        o.WyczyscDane();
        o.SetBiezacyDokument(c.dokument);
        o.OdswiezRezerwacje();
        EXPECT_FALSE(Dostepna(o, o.actAkceptacja));
        pytania.Clear();
        pytania.AnswerNext(true);
        pytania.AnswerNext(true);
        try {
            o.actAkceptacja->Execute();
            ADD_FAILURE() << "accepted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.blad));
        }
        EXPECT_TRUE(pytania.Questions().isEmpty());
        EXPECT_TRUE(
            Db().Select("SELECT ZATWIERDZIL FROM DokumentyKsiegowe WHERE KLUCZ = :k", {c.dokument}).isNull());
        EXPECT_FALSE(o.TylkoDoOdczytu());
    }
}

// Acceptance needs equal sides and lines; only SYSDBA removes it, in an open month.
TEST_F(RejestrDokumentowTest, AcceptanceAndItsRemoval) {
    Dokument(9401, 103, "P", {{10, 0}, {0, 10}});
    Dokument(9402, 103, "P", {{10, 0}});
    Dokument(9403, 103, "P");
    OknoRejestru& o = Okno();
    const struct {
        int dokument;
        bool puste;
        bool dostepna;
    } przypadki[] = {{9401, false, true}, {9402, false, false}, {9403, false, false}, {9403, true, true}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.dokument);
        o.WyczyscDane();
        o.ZatwierdzaniePustych = c.puste;
        o.SetBiezacyDokument(c.dokument);
        o.OdswiezRezerwacje();
        EXPECT_EQ(Dostepna(o, o.actAkceptacja), c.dostepna);
    }
    o.ZatwierdzaniePustych = false;
    o.WyczyscDane();
    o.SetBiezacyDokument(9401);
    o.OdswiezRezerwacje();
    auto& pytania = interakcja.Script();
    pytania.AnswerNext(true);
    pytania.AnswerNext(true);
    Wykonaj(o.actAkceptacja);
    EXPECT_EQ(Db().Count("SELECT ZATWIERDZIL FROM DokumentyKsiegowe WHERE KLUCZ = 9401"), module->UserKey());
    EXPECT_TRUE(o.TylkoDoOdczytu());
    EXPECT_EQ(o.StatusPanel->text(), QStringLiteral("Tylko do odczytu, zatwierdzony"));

    Stany(o);
    EXPECT_TRUE(o.actOdblokowanie->isVisible());
    EXPECT_TRUE(o.actOdblokowanie->isEnabled());
    program->UserId = QStringLiteral("KSIEGOWA");
    o.Install();
    EXPECT_FALSE(o.actOdblokowanie->isVisible());
    try {
        o.actOdblokowanie->Execute();
        ADD_FAILURE() << "removed an acceptance as another user";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień"));
    }
    program->UserId = QStringLiteral("sysdba");
    o.Install();
    program->SetProcessedMonth(6);
    EXPECT_FALSE(Dostepna(o, o.actOdblokowanie));
    program->SetProcessedMonth(5);
    pytania.Clear();
    pytania.AnswerNext(true);
    Wykonaj(o.actOdblokowanie);
    EXPECT_EQ(pytania.Questions(), QStringList{"Czy usunąć akceptację dokumentu ?"});
    EXPECT_EQ(pytania.Messages(), QStringList{"Akceptacja usunieta"});
    EXPECT_TRUE(Db().Select("SELECT ZATWIERDZIL FROM DokumentyKsiegowe WHERE KLUCZ = 9401").isNull());
    EXPECT_FALSE(o.TylkoDoOdczytu());
}

TEST_F(RejestrDokumentowTest, TheJournalVoucherOpensOnceAndClosingWhileEditingIsRefused) {
    Dokument(9501, 103, "P", {{10, 0}, {0, 10}});
    OknoRejestru& o = Okno();
    o.SetBiezacyDokument(9501);
    ASSERT_TRUE(Dostepna(o, o.actDrukujPK));
    o.actDrukujPK->Execute();
    QPointer<TprnPK> pierwszy = o.prnPK();
    ASSERT_TRUE(pierwszy);
    EXPECT_TRUE(pierwszy->isVisible());
    o.actDrukujPK->Execute();
    EXPECT_EQ(o.prnPK(), pierwszy.data());
    int ile = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        ile += qobject_cast<TprnPK*>(w) != nullptr;
    EXPECT_EQ(ile, 1);
    // Clearing the document closes the printout.
    o.WyczyscDane();
    EXPECT_TRUE(!pierwszy || !pierwszy->isVisible());

    o.SetBiezacyDokument(9501);
    o.dmDokumentyKsiegowe()->DokumentyKsiegowe()->Edit();
    try {
        o.CloseTest();
        ADD_FAILURE() << "closed while editing";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    }
    o.actDokAnuluj->Execute();
    EXPECT_EQ(o.BiezacyDokument(), 9501);
}

// The corrections of a document: its ordinary chain and its VAT corrections; a VAT correction
// lists only the newer versions.
TEST_F(RejestrDokumentowTest, TheListOfCorrections) {
    Dokument(9601, 101, "F");
    Dokument(9602, 101, "F");
    Dokument(9603, 101, "F");
    Db().Exec("UPDATE DokumentyKsiegowe SET VATORYGKLUCZ = 9601 WHERE KLUCZ = 9602");
    Db().Exec("UPDATE DokumentyKsiegowe SET VATORYGKLUCZ = 9602 WHERE KLUCZ = 9603");
    for (const auto& [rejestr, wersja, dokument] :
         {std::tuple{9651, 0, 9601}, std::tuple{9652, 1, 9601}, std::tuple{9653, 2, 9601}})
        Db().Exec(
            "INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC) VALUES (:k, :d, :w, :r, 5)",
            {rejestr, dokument, wersja, Rok});
    Dokument(9611, 101, "V");
    Dokument(9612, 101, "V");
    Db().Exec("UPDATE DokumentyKsiegowe SET ORYGINAL = 9652 WHERE KLUCZ = 9611");
    Db().Exec("UPDATE DokumentyKsiegowe SET ORYGINAL = 9653 WHERE KLUCZ = 9612");
    OknoRejestru& o = Okno("F", 101);

    const auto wykaz = [&o](int dokument) {
        o.WyczyscDane();
        o.SetBiezacyDokument(dokument);
        return o.WykazKorekt().split(QStringLiteral("\r\n"));
    };
    const QStringList pierwszy = wykaz(9601);
    ASSERT_EQ(pierwszy.size(), 7) << pierwszy.join(u'|').toStdString();
    EXPECT_EQ(pierwszy.at(0), QStringLiteral("KOREKTY DOKUMENTU"));
    EXPECT_TRUE(pierwszy.at(1).startsWith(QStringLiteral("- ")) && pierwszy.at(1).contains(u"9602"));
    EXPECT_TRUE(pierwszy.at(2).contains(u"9603"));
    EXPECT_EQ(pierwszy.at(4), QStringLiteral("KOREKTY VAT"));
    EXPECT_TRUE(pierwszy.at(5).contains(u"9611"));
    EXPECT_TRUE(pierwszy.at(6).contains(u"9612"));
    const QStringList vat = wykaz(9611);
    EXPECT_EQ(vat.size(), 4);
    EXPECT_TRUE(vat.last().contains(u"9612"));
    EXPECT_FALSE(vat.join(u' ').contains(u"KOREKTY DOKUMENTU"));

    o.WyczyscDane();
    o.SetBiezacyDokument(9603);
    try {
        o.actWykazKorekt->Execute();
        ADD_FAILURE() << "a document without corrections listed some";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dokument nie był korygowany"));
    }
    o.WyczyscDane();
    o.SetBiezacyDokument(9601);
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgInfo&>(window);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Korekty dokumentu"));
        EXPECT_TRUE(d.Info()->toPlainText().startsWith(QStringLiteral("Korekty dla dokumentu : ")));
        d.acnCancel()->trigger();
        return false;
    });
    o.actWykazKorekt->Execute();
}

// The register's look-ups: the document of a register, year and month made from a source, and
// whether another document of the year for the firm and party type already has a symbol (trimmed,
// any letter case), never counting the document itself.
TEST_F(RejestrDokumentowTest, TheDocumentOfASourceAndATwinSymbolAreFoundInTheirRegisterAndYear) {
    Dokument(9711, 101, "F");
    Dokument(9712, 101, "F", {}, 6);
    Db().Exec("UPDATE DokumentyKsiegowe SET ORYGINAL = 55, FIRMA = :f, SYMBOL = ' fv/7 ', TYPDOTYCZY = 'K' "
              "WHERE KLUCZ IN (9711, 9712)",
              {FirmaTP});
    const struct {
        int definicja, miesiac, oryginal, dokument;
    } zrodla[] = {{101, 5, 55, 9711}, {101, 6, 55, 9712}, {101, 4, 55, 0}, {102, 5, 55, 0}, {101, 5, 56, 0}};
    for (const auto& z : zrodla)
        EXPECT_EQ(
            TdmDokumentyKsiegowe::DokumentWgOryginalu(z.definicja, Rok, z.miesiac, z.oryginal).value_or(0),
            z.dokument)
            << z.definicja << "/" << z.miesiac << "/" << z.oryginal;
    const struct {
        int rok, klucz;
        const char* typ;
        int firma;
        const char* symbol;
        bool uzyty;
    } symbole[] = {{Rok, 0, "K", FirmaTP, "FV/7", true},  {Rok, 9711, "K", FirmaTP, "fv/7", true},
                   {Rok, 0, "C", FirmaTP, "FV/7", false}, {Rok, 0, "K", FirmaTP + 1, "FV/7", false},
                   {Rok, 0, "K", FirmaTP, "FV/8", false}, {Rok + 1, 0, "K", FirmaTP, "FV/7", false}};
    for (const auto& c : symbole)
        EXPECT_EQ(TdmDokumentyKsiegowe::SymbolFirmyUzyty(0, c.rok, c.klucz, QString::fromLatin1(c.typ),
                                                         c.firma, QString::fromLatin1(c.symbol)),
                  c.uzyty)
            << c.rok << " " << c.klucz << " " << c.typ << " " << c.firma << " " << c.symbol;
    Db().Exec("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 9712");
    EXPECT_FALSE(TdmDokumentyKsiegowe::SymbolFirmyUzyty(0, Rok, 9711, QStringLiteral("K"), FirmaTP,
                                                        QStringLiteral("FV/7")))
        << "the document itself is no twin";
}

TEST_F(RejestrDokumentowTest, TheSameSymbolForTheSameFirmOnlyWarns) {
    Dokument(9701, 101, "F");
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f, SYMBOL = 'fv/1' WHERE KLUCZ = 9701", {FirmaTP});
    Dokument(9702, 101, "F");
    OknoRejestru& o = Okno("F", 101);
    o.show();
    o.SetBiezacyDokument(9702);
    KvnDataSet& h = *o.dmDokumentyKsiegowe()->DokumentyKsiegowe();
    h.Edit();
    h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(FirmaTP);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
    h.FieldByName(QStringLiteral("SYMBOL")).SetAsString(QStringLiteral("FV/1"));
    ASSERT_EQ(interakcja.Script().Messages().size(), 1);
    EXPECT_TRUE(
        interakcja.Script().Messages().first().contains(u"Wprowadzono już dokument o podanym symbolu"));
    o.dmDokumentyKsiegowe()->DokumentyZapisz();
    EXPECT_EQ(Db().Select("SELECT SYMBOL FROM DokumentyKsiegowe WHERE KLUCZ = 9702").toString(),
              QStringLiteral("FV/1"));
}

// Renumbering, agreeing and posting 4 from 5 need the EDIT and PKEDIT rights; agreeing stays open on
// the read-only documents of a closed month, not on those of an open one.
TEST_F(RejestrDokumentowTest, PostingMaintenanceFollowsRightsAndMonth) {
    Dokument(9801, 103, "P", {{10, 0}, {0, 10}});
    Dokument(9802, 103, "P", {{10, 0}, {0, 10}}, 4);
    Dokument(9803, 103, "P", {{10, 0}, {0, 10}});
    Db().Exec("UPDATE DokumentyKsiegowe SET ZATWIERDZIL = 1 WHERE KLUCZ = 9803");
    OknoRejestru& o = Okno();
    const struct {
        const char* opis;
        int dokument;
        int miesiac;
        bool pkEdit;
        bool przenumerowanie, uzgodnienie;
    } przypadki[] = {{"writable", 9801, 5, true, true, true},
                     {"without PKEDIT", 9801, 5, false, false, false},
                     {"closed month", 9802, 4, true, false, true},
                     {"accepted in an open month", 9803, 5, true, false, false}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        o.WyczyscDane();
        o.SetMiesiac(c.miesiac);
        o.SetBiezacyDokument(c.dokument);
        o.OdswiezRezerwacje();
        o.SetUserState(QStringLiteral("PKEDIT"), c.pkEdit);
        EXPECT_EQ(Dostepna(o, o.actPrzenumerowaniePozycji), c.przenumerowanie);
        EXPECT_EQ(o.act4_5->isEnabled(), c.przenumerowanie);
        EXPECT_EQ(o.actUzgodnienieObrotow->isEnabled(), c.uzgodnienie);
    }
}

TEST_F(RejestrDokumentowTest, TheCurrentDocumentAndItsRegistrationDate) {
    OknoRejestru& o = Okno();
    o.SetDefinicjaDokKsiegowego(0);
    o.SetBiezacyDokument(0);
    EXPECT_EQ(o.BiezacyDokument(), 0);
    o.SetDefinicjaDokKsiegowego(103);
    o.SetBiezacyDokument(0);
    const int pierwszy = o.BiezacyDokument();
    EXPECT_GT(pierwszy, 0);
    o.dmDokumentyKsiegowe()->DokumentyAnuluj();
    o.SetBiezacyDokument(0);
    EXPECT_GT(o.BiezacyDokument(), pierwszy);
    o.dmDokumentyKsiegowe()->DokumentyAnuluj();

    Dokument(9901, 103, "P");
    o.WyczyscDane();
    o.SetBiezacyDokument(9901);
    const QString daty = QStringLiteral(
        "SELECT CAST(CAST(DATA_REJ AS DATE) AS VARCHAR(10)) || CAST(CAST(DATA_WYST AS DATE) AS VARCHAR(10)) "
        "|| "
        "CAST(CAST(DATA_PLAT AS DATE) AS VARCHAR(10)) FROM DokumentyKsiegowe WHERE KLUCZ = 9901");
    o.SetDatyBiezacegoDokumentu(QDateTime(QDate(Rok, 5, 10), QTime(15, 30)));
    EXPECT_EQ(Db().Select(daty).toString(), QStringLiteral("2026-05-102026-05-102026-05-10"));
    o.SetDatyBiezacegoDokumentu(QDateTime(QDate(Rok, 5, 12), QTime()));
    EXPECT_EQ(o.DatyBiezacegoDokumentu().date(), QDate(Rok, 5, 12));
    EXPECT_EQ(Db().Select(daty).toString(), QStringLiteral("2026-05-122026-05-122026-05-12"));
}

// The definition's posting lines offered for one posting: what is unticked is left out of the
// descriptor only, Cancel keeps them, and only SYSDBA may choose.
TEST_F(RejestrDokumentowTest, TheDefinitionsPostingLinesAreChosenInTheCheckList) {
    OknoRejestru& o = Okno("k", 110);
    Stany(o);
    EXPECT_TRUE(o.actDefinicjaDekretacji->isVisible());
    ASSERT_NE(o.OpisDefDokksiegowego, nullptr);
    const auto& skladniki = o.OpisDefDokksiegowego->Skladniki;
    ASSERT_EQ(skladniki.size(), 2u);
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgCheckList&>(window);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wykaz pozycji z automatu dekretacji"));
        EXPECT_TRUE(d.Wykaz->IsChecked(QStringLiteral("|0|")));
        EXPECT_TRUE(d.Wykaz->IsChecked(QStringLiteral("|1|")));
        EXPECT_EQ(d.Wykaz->item(0)->text(), QStringLiteral("A : M 201-??"));
        d.Wykaz->SetValue(QStringLiteral("|1|"));
        d.acnOK()->trigger();
        return true;
    });
    o.actDefinicjaDekretacji->Execute();
    EXPECT_FALSE(skladniki[0]->DoKsiegowania);
    EXPECT_TRUE(skladniki[1]->DoKsiegowania);
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgCheckList&>(window);
        EXPECT_FALSE(d.Wykaz->IsChecked(QStringLiteral("|0|")));
        d.Wykaz->SetValue(QString());
        d.acnCancel()->trigger();
        return false;
    });
    o.actDefinicjaDekretacji->Execute();
    EXPECT_TRUE(skladniki[1]->DoKsiegowania);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = 110"), 2);

    program->UserId = QStringLiteral("KSIEGOWA");
    Stany(o);
    EXPECT_FALSE(o.actDefinicjaDekretacji->isVisible());
    try {
        o.actDefinicjaDekretacji->Execute();
        ADD_FAILURE() << "chose posting lines as another user";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień"));
    }
}

} // namespace
