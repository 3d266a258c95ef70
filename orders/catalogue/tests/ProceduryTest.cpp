#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <gtest/gtest.h>

namespace {

class ProceduryTest : public SysdbaSessionTest {
protected:
    ProceduryTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        SeekResultKey = 0;
        if (Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz BETWEEN 511 AND 514") > 0)
            return;
        const char* const wiersze[] = {
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (511, 'Szczepienie przeciw "
            "odrze', "
            "'99.45', 'MMR', 'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (512, 'szczepienie przeciw grypie', "
            "'99.52', "
            "'GRYPA')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, AKTYWNA) VALUES (513, 'Szczepienie dawne', "
            "'99.59', "
            "'STARE', 'N')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (514, 'Zdjęcie RTG klatki', '87.44', "
            "'RTG')",
        };
        for (const char* sql : wiersze)
            Db().Exec(QString::fromUtf8(sql));
        const char* const katalog[] = {
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL) VALUES (521, 'Badanie A', 'SYMA')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM) VALUES (522, 'Badanie bez symbolu', '89.98')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL) VALUES (523, 'Badanie w cenniku', 'CENNIK')",
            "INSERT INTO SkladnikiCen (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (1, 523, 'R')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL) VALUES (524, 'Badanie wolne', 'WOLNE')",
            "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (1, 524)",
            "INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (2, 524)",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, WERSJA, NFZ) VALUES (531, 'Katalog stary', 'K1', "
            "1, 'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, WERSJA, NFZ) VALUES (532, 'Katalog nowy', 'K2', 2, "
            "'T')",
            "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, WERSJA, NFZ) VALUES (533, 'Katalog nowy bez NFZ', "
            "'K3', 2, "
            "'N')",
            "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('IX', 'I30-I52', 'I50', '0', "
            "'Niewydolność serca zastoinowa')",
            "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('IX', 'I30-I52', 'I50', '1', "
            "'Lewokomorowa niewydolność serca')",
            "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('IX', 'I30-I52', 'I51', '0', "
            "'Ubytek przegrody serca, nabyty')",
            "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('X', 'J95-J99', 'J96', '0', "
            "'Ostra niewydolność oddechowa')",
            "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('X', 'J00-J06', 'J00', NULL, "
            "'Ostre zapalenie nosa i gardła')",
        };
        for (const char* sql : katalog)
            Db().Exec(QString::fromUtf8(sql));
    }

    static QString Blad(const std::function<void()>& krok) {
        try {
            krok();
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }

    static QList<int> Klucze(KvnDataSet& w) {
        QList<int> klucze;
        for (w.First(); !w.Eof(); w.Next())
            klucze << w.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        return klucze;
    }
    void TearDown() override {
        ReleaseForm(form);
        SysdbaSessionTest::TearDown();
    }

    QPointer<TskProcedury> form;
};

// The list by a name fragment in any letter case, by the start of a code, active or not.
TEST_F(ProceduryTest, TheListFilters) {
    TdmProcedury dm;
    const struct {
        const char* nazwa;
        const char* wartosc;
        const char* aktywna;
        QList<int> klucze;
    } przypadki[] = {
        // In the order of the names, small and capital letters together: grypa before odra.
        {"Nazwa", "szczepienie", "T", {512, 511}},
        {"Nazwa", "Szczepienie", "N", {513}},
        {"MKPM", "99.4", "T", {511}},
        {"Symbol", "rt", "", {514}},
        {"Nazwa", "rtg", "", {514}},
    };
    for (const auto& p : przypadki) {
        TKvnOpenDataObject o;
        o.FieldByName(QString::fromLatin1(p.nazwa))->SetAsString(QString::fromUtf8(p.wartosc));
        o.FieldByName(QStringLiteral("Aktywna"))->SetAsString(QString::fromLatin1(p.aktywna));
        dm.WykazProcedurOtworz(o);
        QList<int> klucze;
        KvnDataSet& w = *dm.WykazProcedur();
        for (w.First(); !w.Eof(); w.Next())
            klucze << w.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(klucze, p.klucze) << p.nazwa << " " << p.wartosc;
    }
}

// Opened modally, a search by the name and a pick hand the chosen procedure's key to the caller.
TEST_F(ProceduryTest, TheLookUpHandsOverTheChosenProcedure) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProcedury&>(window);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór procedury"));
        f.eNazwa->setText(QStringLiteral("odrze"));
        f.eNazwa->SendToDataOpenObject();
        f.SeekObject = f.eNazwa;
        f.Seek(false);
        EXPECT_EQ(f.dmProcedury()->WykazProcedur()->RecordCount(), 1);
        f.actPobierz->Execute();
        return true;
    });
    OpenForm(form, {.Modal = true});
    EXPECT_EQ(SeekResultKey, 511);
}

// The checks before a save: a symbol or ICD-9 code another procedure has is refused, an empty one
// is no one's; the same procedure saves again; a laboratory code needs a sample code of at most
// three characters.
TEST_F(ProceduryTest, SavingChecks) {
    TdmProcedury dm;
    KvnDataSet& p = *dm.Procedury();
    const auto nowa = [&](const char* nazwa, const char* symbol, const char* mkpm, const char* typ) {
        dm.ProceduryWyczysc();
        dm.ProceduryAppend();
        p.FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(nazwa));
        p.FieldByName(QStringLiteral("SYMBOL")).SetAsString(QString::fromLatin1(symbol));
        p.FieldByName(QStringLiteral("MKPM")).SetAsString(QString::fromLatin1(mkpm));
        p.FieldByName(QStringLiteral("TYP")).SetAsString(QString::fromLatin1(typ));
        return Blad([&] { dm.ProceduryZapisz(); });
    };
    const struct {
        const char *nazwa, *symbol, *mkpm, *typ, *blad;
    } przypadki[] = {
        {"", "NOWA", "", "", "Brak nazwy procedury"},
        {"Nowa", " ", " ", "", "Brak symbolu/kodu procedury"},
        {"Nowa", "SYMA ", "", "", "Istnieje już symbol : SYMA"},
        {"Nowa", "", "89.98", "", "Istnieje już kod ICD-9 : 89.98"},
        {"Nowa z samym kodem", "", "88.01", "", ""},
        {"Laboratorium", "LAB4", "C55.1234", "L",
         "Brak lub błędny kod próbki w kodzie procedury laboratorium"},
        {"Laboratorium", "LAB0", "C55.", "L", "Brak lub błędny kod próbki w kodzie procedury laboratorium"},
        {"Laboratorium", "LAB3", "C55.123", "L", ""},
        {"Symbol bez laboratorium", "LABX", "C55.1234", "Z", ""},
    };
    for (const auto& c : przypadki) {
        EXPECT_EQ(nowa(c.nazwa, c.symbol, c.mkpm, c.typ), QString::fromUtf8(c.blad))
            << c.nazwa << " " << c.symbol;
        dm.ProceduryAnuluj();
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury WHERE Nazwa = 'Nowa z samym kodem' AND "
                         "COALESCE(Symbol, '') = ''"),
              1);

    dm.ProceduryOtworz(521);
    p.Edit();
    p.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Badanie A po zmianie"));
    p.FieldByName(QStringLiteral("NADRZEDNA")).SetAsInteger(0);
    EXPECT_EQ(Blad([&] { dm.ProceduryZapisz(); }), QString());
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz = 521 AND Nazwa = 'Badanie A po zmianie' AND "
                   "Nadrzedna IS NULL"),
        1);
}

// A procedure in a price list stays even when no medical record uses it; a free one goes with its
// units' rows.
TEST_F(ProceduryTest, DeletingChecks) {
    TdmProcedury dm;
    dm.ProceduryOtworz(523);
    EXPECT_EQ(Blad([&] { dm.ProceduryUsun(); }),
              QStringLiteral("Procedura jest wykorzystywana w cenniku sprzedaży"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz = 523"), 1);
    dm.ProceduryOtworz(524);
    EXPECT_EQ(Blad([&] { dm.ProceduryUsun(); }), QString());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz = 524"), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ProceduryZakladu WHERE Procedura = 524"), 0);
}

TEST_F(ProceduryTest, UnitProceduresAndTheNewestNfzCatalogue) {
    TdmProcedury dm;
    dm.PodlaczProcedureZakladu(7, 521, false);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ProceduryZakladu WHERE Zaklad = 7 AND Procedura = 521"), 1);
    EXPECT_EQ(dm.ProceduryZakladu()->FieldByName(QStringLiteral("Symbol")).AsString(),
              QStringLiteral("SYMA"));
    EXPECT_TRUE(dm.MaProceduryZakladu(7));

    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("DlaNFZ"))->SetAsBoolean(true);
    dm.WykazProcedurOtworz(o);
    EXPECT_EQ(Klucze(*dm.WykazProcedur()), QList<int>({532}));
    o.FieldByName(QStringLiteral("DlaNFZ"))->SetAsBoolean(false);
    o.FieldByName(QStringLiteral("DlaZakladu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(7);
    dm.WykazProcedurOtworz(o);
    EXPECT_EQ(Klucze(*dm.WykazProcedur()), QList<int>({521}));

    dm.OdlaczProcedureZakladu();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ProceduryZakladu WHERE Zaklad = 7"), 0);
}

// The look-up shows "Dla zakładu" only for a unit with procedures of its own, ticked at first.
TEST_F(ProceduryTest, TheLookUpOffersTheUnitsProcedures) {
    Db().Exec("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (8, 514)");
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskProcedury&>(window);
        EXPECT_FALSE(f.chDlaZakladu->isHidden());
        EXPECT_TRUE(f.chDlaZakladu->isChecked());
        EXPECT_EQ(f.chDlaZakladu->text(), QStringLiteral("Pracowni RTG"));
        EXPECT_EQ(Klucze(*f.dmProcedury()->WykazProcedur()), QList<int>({514}));
        f.actPobierz->Execute();
        return true;
    });
    EXPECT_EQ(TskProcedury::Wybierz(nullptr, {TVarRec(8), TVarRec(QStringLiteral("Pracowni RTG"))}), 514);
}

// The argument order and a typed context open the look-up alike: hiding the NFZ column wins over
// ticking it at the first opening, and the pick opens the caller's client dataset on the chosen
// procedure.
TEST_F(ProceduryTest, TheArgumentOrderAndATypedContextOpenTheLookUpAlike) {
    for (const bool typowany : {false, true}) {
        SCOPED_TRACE(typowany ? "typed context" : "argument order");
        SeekResultKey = 0;
        TdmProcedury wywolujacy;
        TKvnClientDataSet* zbior = wywolujacy.WykazProcedur();
        KvnModalScope modal;
        modal.Next([](QWidget& window) {
            auto& f = dynamic_cast<TskProcedury&>(window);
            EXPECT_TRUE(f.chDlaNFZ->isHidden());
            EXPECT_FALSE(f.chDlaNFZ->isChecked());
            EXPECT_TRUE(f.chDlaZakladu->isHidden()) << "no unit given";
            f.eNazwa->setText(QStringLiteral("RTG"));
            f.eNazwa->SendToDataOpenObject();
            f.SeekObject = f.eNazwa;
            f.Seek(false);
            f.actPobierz->Execute();
            return true;
        });
        TOpenFormParams p{.Modal = true};
        if (typowany)
            p.Kontekst = TKontekstWyboruProcedury{.DlaNFZ = true, .BezNFZ = true, .Zbior = zbior};
        else {
            p.Args = {TVarRec(0), TVarRec(QString()), TVarRec(true), TVarRec(true)};
            p.ParamObject = zbior;
        }
        OpenForm(form, p);
        EXPECT_EQ(SeekResultKey, 514);
        ASSERT_TRUE(zbior->Active());
        ASSERT_EQ(zbior->RecordCount(), 1);
        EXPECT_EQ(zbior->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 514);
        ReleaseForm(form);
    }
}

// Two words of a name find the descriptions holding both, in any order; a chapter narrows them; a
// code is found from its beginning.
TEST_F(ProceduryTest, TheIcd10LookUpFiltersByWordsAndChapter) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekICD10&>(window);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór rozpoznania ICD-10"));
        const auto wyniki = [&f] {
            QStringList r;
            for (f.Dane->First(); !f.Dane->Eof(); f.Dane->Next())
                r << f.Dane->FieldByName(QStringLiteral("Result")).AsString();
            return r;
        };
        EXPECT_EQ(wyniki(), QStringList({"I50.0", "I50.1", "I51.0", "J00", "J96.0"}));
        f.eNazwa->setText(QStringLiteral("serca NIEWYDOLNOŚĆ"));
        f.NazwaZmieniona();
        EXPECT_EQ(wyniki(), QStringList({"I50.0", "I50.1"}));
        f.eNazwa->setText(QStringLiteral("niewydolność"));
        f.NazwaZmieniona();
        f.SetRozdzial(QStringLiteral("X"));
        EXPECT_EQ(wyniki(), QStringList({"J96.0"}));
        f.eNazwa->setText(QStringLiteral("zapalenie płuc"));
        f.NazwaZmieniona();
        EXPECT_TRUE(f.Dane->IsEmpty());
        f.eNazwa->clear();
        f.SetRozdzial(QString());
        f.eKod->setText(QStringLiteral("i51"));
        f.KodZmieniony();
        EXPECT_EQ(f.Dane->FieldByName(QStringLiteral("Result")).AsString(), QStringLiteral("I51.0"));
        f.actPobierz->Execute();
        return true;
    });
    EXPECT_EQ(TtrSeekICD10::Wybierz(static_cast<QWidget*>(nullptr)), QStringLiteral("I51.0"));
}

} // namespace
