#include "accounting/KvnCheckListDialog.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "accounting/sSymbolSalda.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

namespace {

class WyborDokumentuTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
    }
};

QStringList Klucze(const QStringList& linie) {
    QStringList k;
    for (const QString& l : linie)
        k << l.section(u'=', 0, 0);
    return k;
}

TEST(KolumnyWyboruDokumentuTest, ColumnsFollowTheRegisterType) {
    const struct {
        const char* typ;
        const char* widoczne;
        const char* ukryte;
    } przypadki[] = {
        {"K", "BO;BladBO;WPLATY;WYPLATY;BZ;OpisDokumentu", "BO_VAT;WPLATY_VAT;BZ_VAT;OPIS;WINIEN;RAZEM"},
        {"B", "BO;WPLATY;BZ;BO_VAT;BladBO_VAT;WPLATY_VAT;WYPLATY_VAT;BZ_VAT", "OPIS;MA;SYMBOL"},
        {"P", "WINIEN;MA;NiezgodnoscStron;OPIS", "BO;RAZEM;SYMBOL;OpisKontrahenta"},
        {"F", "OpisKontrahenta;RAZEM;OpisSalda;OPIS", "SYMBOL;WINIEN;BO"},
        {"Z", "SYMBOL;OpisKontrahenta;OPIS", "MA;BZ_VAT"},
    };
    for (const auto& c : przypadki) {
        const QString typ = QString::fromLatin1(c.typ);
        for (const QString& pole : QString::fromLatin1(c.widoczne).split(u';'))
            EXPECT_TRUE(KolumnaDokumentuWidoczna(pole, typ)) << c.typ << ' ' << pole.toStdString();
        for (const QString& pole : QString::fromLatin1(c.ukryte).split(u';'))
            EXPECT_FALSE(KolumnaDokumentuWidoczna(pole, typ)) << c.typ << ' ' << pole.toStdString();
    }
}

// SYSDBA sees every register of the type and year; a user only those of his REJESTRY or FAKTURY
// rights with a value, also while a financial entity is chosen.
TEST_F(WyborDokumentuTest, TheRegisterListKeepsToTheUsersRights) {
    EXPECT_EQ(Klucze(RejestryDokumentow(0, QStringLiteral("F"), Rok, false)), (QStringList{"100", "101"}));
    EXPECT_TRUE(RejestryDokumentow(0, QStringLiteral("F"), Rok + 5, false).isEmpty());
    EXPECT_TRUE(RejestryDokumentow(0, QStringLiteral("F"), Rok, true).isEmpty());

    const TestUser user = Db().AddUser({QStringLiteral("ODDZIAL")});
    const auto prawo = [&](const char* zakladka, const char* nazwa, const char* wartosc) {
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:o, 'O', 'F', :z, 0, :p, :w)",
                  {user.key, zakladka, nazwa, wartosc});
    };
    prawo("REJESTRY", "REJESTR_101", "EDIT");
    prawo("REJESTRY", "REJESTR_100", "");
    prawo("AKCEPTACJA", "REJESTR_102", "YES");
    const QString kto = program->UserId;
    const auto klucz = program->UserKey;
    program->UserId = user.name;
    program->UserKey = user.key;
    auto przywroc = qScopeGuard([&] {
        program->UserId = kto;
        program->UserKey = klucz;
        program->SetPodmiotFinansowy(0);
    });
    EXPECT_EQ(Klucze(RejestryDokumentow(0, QStringLiteral("F"), Rok, false)), QStringList{"101"});
    EXPECT_TRUE(RejestryDokumentow(0, QStringLiteral("Z"), Rok, false).isEmpty());
    prawo("FAKTURY", "FAKTURY_100", "SEEK");
    EXPECT_EQ(Klucze(RejestryDokumentow(0, QStringLiteral("F"), Rok, false)), (QStringList{"100", "101"}));
    program->SetPodmiotFinansowy(3);
    Db().Exec("UPDATE DefinicjeDokKsiegowych SET PODMIOT_FINANSOWY = 3 WHERE KLUCZ IN (101, 102)");
    auto zwroc = qScopeGuard([&] {
        Db().Exec("UPDATE DefinicjeDokKsiegowych SET PODMIOT_FINANSOWY = NULL WHERE KLUCZ IN (101, 102)");
    });
    EXPECT_EQ(Klucze(RejestryDokumentow(3, QStringLiteral("F"), Rok, false)), QStringList{"101"});
    EXPECT_TRUE(RejestryDokumentow(3, QStringLiteral("Z"), Rok, false).isEmpty());
}

// A cash register's documents: the cash columns without VAT, and a number prefix no document has
// turns the field red while the row stays.
TEST_F(WyborDokumentuTest, TheNumberSearchOfACashRegister) {
    for (const auto& [k, nr] : {std::pair{9701, "5/K"}, std::pair{9702, "6/K"}})
        Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ) "
                  "VALUES (:k, :r, 5, 'K', 104, :n, :d)",
                  {k, Rok, nr, QDate(Rok, 5, k - 9690)});
    QPointer<TskDokumentyKsiegowe> okno;
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& f = dynamic_cast<TskDokumentyKsiegowe&>(window);
        f.Seek(false);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór dokumentu"));
        EXPECT_EQ(f.Rejestr->Value(), QStringLiteral("104"));
        EXPECT_FALSE(f.ORok->isEnabled());
        EXPECT_TRUE(f.DataList->ColumnByFieldName(QStringLiteral("WPLATY"))->Visible);
        EXPECT_FALSE(f.DataList->ColumnByFieldName(QStringLiteral("WPLATY_VAT"))->Visible);
        KvnDataSet& w = *modul->WykazDokumentow();
        EXPECT_TRUE(w.Active());
        EXPECT_EQ(w.RecordCount(), 2);
        const QColor zwykly = f.Numer->palette().color(QPalette::Text);
        f.Numer->setText(QStringLiteral("6/k"));
        EXPECT_EQ(w.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 9702);
        EXPECT_EQ(f.Numer->palette().color(QPalette::Text), zwykly);
        f.Numer->setText(QStringLiteral("9"));
        EXPECT_EQ(w.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 9702);
        EXPECT_EQ(f.Numer->palette().color(QPalette::Text), QColor(Qt::red));
        return false;
    });
    OpenForm(okno, {.Args = {0, "K", Rok, 5, 104, false, true, "", 0, false},
                    .ParamObject = modul.get(),
                    .Modal = true});
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(modul->WykazDokumentow()->KvnDataSetCustomState().ReadAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("KASABANK"), false));
    ReleaseForm(okno);
}

// Opened as a list the balance form has one "OK" button and calls itself "Wykaz sald"; otherwise
// the split-payment box is shown and ticked by the opener.
TEST_F(WyborDokumentuTest, TheBalanceFormAsAListAndAsALookUp) {
    const struct {
        bool lista;
        bool split;
        const char* tytul;
    } przypadki[] = {{true, false, "Wykaz sald"}, {false, true, "Wybór symbolu salda"}};
    for (const auto& c : przypadki) {
        QPointer<TskSymbolSalda> okno;
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& f = dynamic_cast<TskSymbolSalda&>(window);
            EXPECT_FALSE(modul->WykazSald()->Active());
            f.Seek(false);
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.tytul));
            EXPECT_EQ(f.btnAnuluj->isHidden(), c.lista);
            EXPECT_EQ(f.btnPobierz->text() == u"OK", c.lista);
            EXPECT_EQ(f.OpisDotyczy->text(), QStringLiteral("Apteka"));
            EXPECT_EQ(f.SplitPayment->isHidden(), !c.split);
            EXPECT_EQ(f.SplitPayment->isChecked(), c.split);
            EXPECT_FALSE(f.DataList->ColumnByFieldName(QStringLiteral("WOpis"))->Visible);
            EXPECT_TRUE(modul->WykazSald()->Active());
            f.SetResult();
            return false;
        });
        OpenForm(okno, {.Args = {";000030;%", "K", 711, "Apteka", c.lista, false, "", true, c.split},
                        .ParamObject = modul.get(),
                        .Modal = true});
        EXPECT_TRUE(modal.AllUsed());
        EXPECT_EQ(WybranySplitPayment, c.split);
        EXPECT_TRUE(WybranySymbolSalda.isEmpty());
        ReleaseForm(okno);
    }
}

// Sets mode: the first set cannot be deleted, a set with no ticks stores ";", a name may not
// repeat, and OK hands the sets over.
TEST(CheckListDialogTest, SetsKeepTheirTicksAndTheFirstSetStays) {
    KvnInteractionScope pytania;
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& d = dynamic_cast<TdlgCheckList&>(window);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Zestawy kont"));
        EXPECT_FALSE(d.pnlZestawy->isHidden());
        EXPECT_TRUE(d.Wykaz->IsChecked(QStringLiteral("1")));
        EXPECT_FALSE(d.Wykaz->IsChecked(QStringLiteral("2")));
        EXPECT_EQ(d.PozycjaListy->text(), QStringLiteral("Pierwszy"));
        EXPECT_FALSE(d.btnUsun->isEnabled());
        d.UsunZestaw();
        EXPECT_EQ(d.NameList().size(), 2);

        d.Lista->SetValue(QStringLiteral("1"));
        d.WybierzZestaw(1);
        EXPECT_EQ(d.Wykaz->Value(), QString());
        d.Wykaz->SetValue(QStringLiteral("2;3"));
        d.Wykaz->OnClickCheck(d.Wykaz);
        EXPECT_EQ(d.ValueList().value(1), QStringLiteral("2;3;"));
        d.Wykaz->SetValue(QString());
        d.Wykaz->OnClickCheck(d.Wykaz);
        EXPECT_EQ(d.ValueList().value(1), QStringLiteral(";"));

        d.PozycjaListy->setText(QStringLiteral("Pierwszy"));
        try {
            d.DodajZestaw();
            ADD_FAILURE() << "a repeated name was accepted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Istnieje już wskazana nazwa"));
        }
        d.PozycjaListy->setText(QStringLiteral("Trzeci"));
        d.DodajZestaw();
        EXPECT_EQ(d.NameList(), (QStringList{"Pierwszy", "Drugi", "Trzeci"}));
        EXPECT_EQ(d.ValueList().value(2), QStringLiteral(";"));
        EXPECT_TRUE(d.btnUsun->isEnabled());
        pytania.Script().AnswerNext(true);
        d.UsunZestaw();
        EXPECT_EQ(pytania.Script().Questions(), QStringList{"Czy usunąć dane bieżącej pozycji ?"});
        EXPECT_EQ(d.NameList().size(), 2);
        EXPECT_EQ(d.PozycjaListy->text(), QStringLiteral("Pierwszy"));
        d.btnPlus->click();
        EXPECT_EQ(d.Wykaz->Value(), QStringLiteral("1;2;3"));
        EXPECT_EQ(d.ValueList().value(0), QStringLiteral("1;"));
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    QPointer<TdlgCheckList> dialog;
    ASSERT_TRUE(
        ExecuteDialog(dialog, {true, "1=Alfa\n2=Beta\n3=Gamma", "Pierwszy\nDrugi", "1;", "Zestawy kont"}));
    EXPECT_EQ(WybranePozycjeListy, QStringLiteral("1;2;3;"));
    EXPECT_EQ(NazwyZestawow, QStringLiteral("Pierwszy\nDrugi"));
    EXPECT_EQ(WartosciZestawow, QStringLiteral("1;\n;"));
}

TEST(CheckListDialogTest, PlainModeKeepsTheDefaultCaptionAndHandsTheTicksOver) {
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& d = dynamic_cast<TdlgCheckList&>(window);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybór pozycji listy"));
        EXPECT_TRUE(d.pnlZestawy->isHidden());
        EXPECT_TRUE(d.Wykaz->IsChecked(QStringLiteral("B")));
        d.btnMinus->click();
        d.Wykaz->SetValue(QStringLiteral("C"));
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(WyborPozycjiListy(
        {QStringLiteral("A=Pierwsza"), QStringLiteral("B=Druga"), QStringLiteral("C=Trzecia")},
        QStringLiteral("B;"), QString()));
    EXPECT_EQ(WybranePozycjeListy, QStringLiteral("C;"));
}

} // namespace
