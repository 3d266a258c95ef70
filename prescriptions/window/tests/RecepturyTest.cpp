#include "prescriptions/window/tests/OknoReceptTestBed.h"

#include "framework/memodata/KvnMemoFileDataSet.h"
#include "prescriptions/window/gReceptury.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

const QString kReceptura =
    QStringLiteral("[Dane]\nNazwa=Maść salicylowa\nWielkoscOpakowania=30\nJednostkaMiary=g\n"
                   "[Skladniki]\n.Acidum salicylicum=0,6=G=Tak\n.Vaselinum album=ad 30=g=Nie\n"
                   "[Info]\n.Do użytku zewnętrznego\n");

} // namespace

class RecepturyTest : public OknoReceptTest {
protected:
    static constexpr int kInnyZaklad = 77;
    static constexpr int kInnaOsoba = 55;

    void SetUp() override {
        OknoReceptTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM RecepturyRecepty"));
    }
    void TearDown() override {
        dialog.reset();
        OknoReceptTest::TearDown();
    }

    void Receptura(int klucz, int zaklad, int osoba, const char* ident) {
        Db().Exec(
            QStringLiteral("INSERT INTO RecepturyRecepty (KLUCZ, ZAKLAD, OSOBA, IDENT, NAZWA, RECEPTURA) "
                           "VALUES (:k, :z, :o, :i, :n, :r)"),
            {klucz, zaklad, osoba, QLatin1String(ident), QLatin1String(ident), kReceptura});
    }

    TdlgReceptury& Dialog(bool doEdycji, const QString& receptura = {}) {
        dialog = std::make_unique<TdlgReceptury>();
        dialog->SetArgs({doEdycji, receptura});
        dialog->Install();
        return *dialog;
    }
    void StanyDialogu() { dialog->ActionList()->UpdateFormState(true, true); }
    QStringList Identyfikatory() {
        QStringList wynik;
        KvnDataSet& d = *dialog->RecepturyRecepty();
        for (d.First(); !d.Eof(); d.Next())
            wynik << Tekst(d, "IDENT");
        return wynik;
    }
    void Skladnik(const char* nazwa, const char* ilosc, const char* jm, const char* czynna) {
        KvnDataSet& s = *dialog->Skladniki();
        s.Append();
        s.FieldByName(QStringLiteral("Nazwa")).SetAsString(QString::fromUtf8(nazwa));
        s.FieldByName(QStringLiteral("Ilosc")).SetAsString(QString::fromUtf8(ilosc));
        s.FieldByName(QStringLiteral("Jm")).SetAsString(QString::fromUtf8(jm));
        s.FieldByName(QStringLiteral("SCzynna")).SetAsString(QString::fromUtf8(czynna));
        s.Post();
    }
    // A recipe typed in full, ready to be kept.
    void Wpisz() {
        dialog->NazwaReceptury->setText(QStringLiteral("Maść"));
        dialog->WielkoscOpakowania->setText(QStringLiteral("2,5"));
        dialog->JednostkaMiary->setText(QStringLiteral("g"));
        dialog->Info->setPlainText(QStringLiteral("Przechowywać w lodówce"));
        Skladnik("Acidum salicylicum", "0,6", "g", "tak");
        Skladnik("Vaselinum album", "ad 30", "g", "");
        StanyDialogu();
    }
    int Wiersze(const char* ident) {
        return Db()
            .Select(QStringLiteral("SELECT COUNT(*) FROM RecepturyRecepty WHERE IDENT = :i"),
                    {QLatin1String(ident)})
            .toInt();
    }

    std::unique_ptr<TdlgReceptury> dialog;
};

TEST_F(RecepturyTest, TheLibraryFallsBackFromTheUsersRecipesToTheUnitsAndThenToAll) {
    const int zaklad = program->OrgUnitKey(), osoba = program->UserKey;
    const struct {
        const char* opis;
        int klucz, zaklad, osoba;
        const char* ident;
        bool cbZaklad, cbOsoba;
        QStringList widoczne;
    } kroki[] = {
        {"only another unit's", 9001, kInnyZaklad, kInnaOsoba, "OBCA", false, false, {"OBCA"}},
        {"the unit's of another person", 9002, zaklad, kInnaOsoba, "ODDZ", true, false, {"ODDZ"}},
        {"the user's own", 9003, zaklad, osoba, "MOJA", true, true, {"MOJA"}},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.opis);
        Receptura(k.klucz, k.zaklad, k.osoba, k.ident);
        TdlgReceptury& d = Dialog(true);
        EXPECT_EQ(d.cbZaklad->isChecked(), k.cbZaklad);
        EXPECT_EQ(d.cbOsoba->isChecked(), k.cbOsoba);
        EXPECT_EQ(Identyfikatory(), k.widoczne);
    }
    // Clearing both boxes shows every recipe, by identifier.
    dialog->cbZaklad->click();
    dialog->cbOsoba->click();
    EXPECT_EQ(Identyfikatory(), (QStringList{"MOJA", "OBCA", "ODDZ"}));
}

TEST_F(RecepturyTest, ARecipeIsKeptUnderItsIdentifierOnceWithThePackageSizeWrittenWithADot) {
    TdlgReceptury& d = Dialog(true);
    Wpisz();
    ASSERT_TRUE(d.acnZapamietajRecepture->isEnabled());

    const struct {
        const char* ident;
        const char* komunikat;
        int wiersze;
    } przypadki[] = {
        {"", "Brak identyfikatora nowej receptury", 0},
        {"M1", nullptr, 1},
        {"M1", "Istnieje już podany identyfikator", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ident);
        interakcja.Script().Clear();
        if (!p.komunikat)
            interakcja.Script().AnswerNext(true);
        d.Ident->setText(QLatin1String(p.ident));
        d.acnZapamietajRecepture->trigger();
        EXPECT_EQ(Komunikaty(), p.komunikat ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList{});
        EXPECT_EQ(Wiersze("M1"), p.wiersze);
    }
    const QString zapisana =
        Db().Select(QStringLiteral("SELECT RECEPTURA FROM RecepturyRecepty WHERE IDENT = 'M1'")).toString();
    TKvnParamList p;
    p.ReadFromString(zapisana, aplmClear);
    EXPECT_EQ(p.ReadAsString(QStringLiteral("Dane"), QStringLiteral("WielkoscOpakowania")),
              QStringLiteral("2.5"));
    EXPECT_EQ(p.ReadAsMemo(QStringLiteral("Skladniki"))
                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{"Acidum salicylicum=0,6=g=Tak", "Vaselinum album=ad 30=g=Nie"}));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT ZAKLAD FROM RecepturyRecepty WHERE IDENT = 'M1'")).toInt(),
              program->OrgUnitKey());
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT OSOBA FROM RecepturyRecepty WHERE IDENT = 'M1'")).toInt(),
              program->UserKey);

    // Read back, the controls hold what was typed.
    d.RecepturaDoKontrolek(zapisana);
    EXPECT_EQ(d.NazwaReceptury->text(), QStringLiteral("Maść"));
    EXPECT_EQ(d.WielkoscOpakowania->text(), QStringLiteral("2.5"));
    EXPECT_EQ(d.Skladniki()->RecordCount(), 2);
    EXPECT_EQ(d.Info->toPlainText(), QStringLiteral("Przechowywać w lodówce"));
    EXPECT_EQ(d.RecepturaZKontrolek(), zapisana);
}

TEST_F(RecepturyTest, TwoWorkstationsKeepingOneIdentifierLeaveOneRowAndTellTheSecond) {
    TdlgReceptury& d = Dialog(true);
    Wpisz();
    d.Ident->setText(QStringLiteral("WSPOLNA"));
    // The other workstation writes the identifier after this one counted it free.
    const TKvnDBAction::Event sprawdzenie = d.acnZapamietajRecepture->BeforeTransaction;
    d.acnZapamietajRecepture->BeforeTransaction = [&](QObject* sender) {
        sprawdzenie(sender);
        Receptura(9100, kInnyZaklad, kInnaOsoba, "WSPOLNA");
    };
    interakcja.Script().AnswerNext(true);
    d.acnZapamietajRecepture->trigger();
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Istnieje już podany identyfikator")});
    EXPECT_EQ(Wiersze("WSPOLNA"), 1);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT KLUCZ FROM RecepturyRecepty WHERE IDENT = 'WSPOLNA'")).toInt(),
        9100);
}

TEST_F(RecepturyTest, OkWantsTheWholeRecipeAndAPositionThatMayChangeWhileTheLibraryStaysOpen) {
    const struct {
        const char* opis;
        bool doEdycji;
        bool info;
        bool ok;
    } przypadki[] = {
        {"complete, position editable", true, true, true},
        {"no information for the pharmacist", true, false, false},
        {"position not editable", false, true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TdlgReceptury& d = Dialog(p.doEdycji);
        Wpisz();
        if (!p.info)
            d.Info->clear();
        StanyDialogu();
        EXPECT_EQ(d.acnOK()->isEnabled(), p.ok);
        EXPECT_EQ(d.lNieDoEdycji->isVisibleTo(&d), !p.doEdycji);
        EXPECT_EQ(d.acnZapamietajRecepture->isEnabled(), p.info);
    }
}

TEST_F(RecepturyTest, WithoutTheRightOnlyOnesOwnRecipeChangesAndUpdatingMovesItToTheCurrentUnit) {
    program->UserId = QStringLiteral("LEKARZ");
    const int zaklad = program->OrgUnitKey(), osoba = program->UserKey;
    Receptura(9201, kInnyZaklad, kInnaOsoba, "A_OBCA");
    Receptura(9202, kInnyZaklad, osoba, "B_MOJA");
    TdlgReceptury& d = Dialog(true);
    ASSERT_FALSE(d.cbZaklad->isChecked());
    ASSERT_FALSE(d.cbOsoba->isChecked());
    KvnDataSet& r = *d.RecepturyRecepty();
    ASSERT_TRUE(r.Locate(QStringLiteral("IDENT"), QStringLiteral("A_OBCA")));
    StanyDialogu();
    EXPECT_TRUE(d.acnPobierzRecepture->isEnabled());
    EXPECT_FALSE(d.actAktualizujRecepture->isEnabled());
    EXPECT_FALSE(d.acnUsunRecepture->isEnabled());

    ASSERT_TRUE(r.Locate(QStringLiteral("IDENT"), QStringLiteral("B_MOJA")));
    StanyDialogu();
    ASSERT_TRUE(d.actAktualizujRecepture->isEnabled());
    EXPECT_TRUE(d.acnUsunRecepture->isEnabled());
    d.acnPobierzRecepture->trigger();
    EXPECT_EQ(d.NazwaReceptury->text(), QStringLiteral("Maść salicylowa"));
    d.NazwaReceptury->setText(QStringLiteral("Maść 2%"));
    interakcja.Script().AnswerNext(true);
    d.actAktualizujRecepture->trigger();
    EXPECT_EQ(Komunikaty(), QStringList{});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT ZAKLAD FROM RecepturyRecepty WHERE KLUCZ = 9202")).toInt(),
              zaklad);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NAZWA FROM RecepturyRecepty WHERE KLUCZ = 9202")).toString(),
              QStringLiteral("Maść 2%"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT IDENT FROM RecepturyRecepty WHERE KLUCZ = 9202")).toString(),
              QStringLiteral("B_MOJA"));

    // With the right every recipe may change.
    program->UserId = QStringLiteral("SYSDBA");
    TdlgReceptury& z = Dialog(true);
    z.cbZaklad->click();
    z.cbOsoba->click();
    ASSERT_TRUE(z.RecepturyRecepty()->Locate(QStringLiteral("IDENT"), QStringLiteral("A_OBCA")));
    StanyDialogu();
    EXPECT_TRUE(z.acnUsunRecepture->isEnabled());
    interakcja.Script().AnswerNext(true);
    z.acnUsunRecepture->trigger();
    EXPECT_EQ(Wiersze("A_OBCA"), 0);
}

TEST_F(RecepturyTest, APositionTakesTheRecipeWithTheLastActiveSubstanceAndLosesItToABarCode) {
    const struct {
        const char* opis;
        const char* skladniki;
        const char* nazwa;
        double ilosc;
        const char* jm;
    } przypadki[] = {
        {"two active lines: the last",
         ".Codeini phosphas=0,02=G=Tak\n.Ephedrini=0.5=mg=TAK\n.Aqua=ad 100=ml=Nie\n", "Ephedrini", 0.5,
         "mg"},
        {"none active", ".Aqua=100=ml=Nie\n.Glycerolum=5=g=nie\n", "", 0, ""},
        {"an active line without a quantity", ".Codeini phosphas=q.s.=g=Tak\n", "", 0, ""},
    };
    TfrmRecepty& o = Okno();
    KvnDataSet& r = *dm->Recepty();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString tekst =
            QStringLiteral("[Dane]\nWielkoscOpakowania=100\nJednostkaMiary=ml\n[Skladniki]\n") +
            QString::fromUtf8(p.skladniki) + QStringLiteral("[Info]\n.Wstrząsnąć\n");
        TfrmRecepty::PozycjaZReceptury(r, QStringLiteral("Syrop"), tekst);
        EXPECT_EQ(Tekst(r, "NAZWAIOPIS"), QStringLiteral("Syrop"));
        EXPECT_EQ(r.FieldByName(QStringLiteral("RECEPTURA")).AsString(), tekst);
        for (const char* pole : {"PRODUKT", "KOD_KRESKOWY", "KOD", "TYPKODU", "IDPROD", "DAWKA"})
            EXPECT_TRUE(r.FieldByName(QString::fromLatin1(pole)).IsNull()) << pole;
        EXPECT_EQ(Tekst(r, "NAZWA_PSYCHO"), QString::fromUtf8(p.nazwa));
        EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("SUBST_CZ_ILOSC")).AsFloat(), p.ilosc);
        EXPECT_EQ(Tekst(r, "SUBST_CZ_JEDN"), QString::fromUtf8(p.jm));
        o.actAnulujPozycje->trigger();
    }
    TfrmRecepty::PozycjaZReceptury(r, QStringLiteral("Syrop"), kReceptura);
    r.FieldByName(QStringLiteral("KOD_KRESKOWY")).SetAsString(QStringLiteral("5909990733828"));
    EXPECT_TRUE(r.FieldByName(QStringLiteral("RECEPTURA")).IsNull());
    o.actAnulujPozycje->trigger();
}

TEST_F(RecepturyTest, TheWindowsRecipeActionRunsTheDialogAndKeepsItsResultInThePosition) {
    TfrmRecepty& o = Okno();
    Stany();
    ASSERT_TRUE(o.actReceptura->isVisible());
    ASSERT_TRUE(o.actReceptura->isEnabled());
    bool otwarty = false;
    KvnModalScope modal;
    modal.Next([&](QWidget& okno) {
        auto* d = qobject_cast<TdlgReceptury*>(&okno);
        if (!d)
            return false;
        otwarty = true;
        EXPECT_FALSE(d->lNieDoEdycji->isVisibleTo(d));
        d->RecepturaDoKontrolek(kReceptura);
        d->ActionList()->UpdateFormState(true, true);
        d->acnOK()->trigger();
        return true;
    });
    o.actReceptura->trigger();
    ASSERT_TRUE(otwarty);
    KvnDataSet& r = *dm->Recepty();
    EXPECT_TRUE(Edytowany(r));
    EXPECT_EQ(Tekst(r, "NAZWAIOPIS"), QStringLiteral("Maść salicylowa"));
    EXPECT_EQ(Tekst(r, "NAZWA_PSYCHO"), QStringLiteral("Acidum salicylicum"));
    EXPECT_EQ(Tekst(r, "SUBST_CZ_JEDN"), QStringLiteral("g"));
    EXPECT_EQ(TdlgReceptury::NazwaWyniku, QStringLiteral("Maść salicylowa"));
    o.actZapiszPozycje->trigger();
    Stany();
    EXPECT_EQ(Komunikaty(), QStringList{});
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE NAZWAIOPIS = 'Maść salicylowa' AND "
                                   "RECEPTURA IS NOT NULL AND KOD_KRESKOWY IS NULL"))
            .toInt(),
        1);
}
