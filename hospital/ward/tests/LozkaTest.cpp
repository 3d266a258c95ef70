#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/tSeekLozka.h"
#include "platform/data/KvnDataSet.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnTreeView.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <map>

// The bed tree over two wards whose rooms share a building, a building whose room has the same
// ident as one of the first, and a room of no unit.

namespace {

constexpr int kOddzial = 731;
constexpr int kInny = 732;
constexpr int kNaPrzepustce = 741; // lies in a bed of the ward and is on a pass
constexpr int kZInnego = 742;      // lies in a bed of the ward, his open row is on the other ward

struct Lozko {
    int klucz;
    const char* budynek;
    const char* lokal;
    const char* numer;
    const char* stan;
    int zaklad;
    int pacjent;
    const char* rodzaj;
    const char* plec;
};

const Lozko kLozka[] = {
    {1, "A", "101", "1", "W", 0, 0, nullptr, nullptr},        // no unit, in the ward's room
    {2, "A", "101", "2", "W", kInny, 0, nullptr, nullptr},    // the ward's room, given to the other
    {3, "A", "201", "1", "W", kOddzial, 0, nullptr, nullptr}, // the other's room, given to the ward
    {4, "A", "201", "2", "W", 0, 0, nullptr, nullptr},        // no unit, in the other's room
    {5, "A", "300", "1", "W", 0, 0, nullptr, nullptr},        // no unit, in a room of no unit
    {6, "A", "101", "3", "Z", kOddzial, kNaPrzepustce, nullptr, nullptr},
    {7, "A", "101", "4", "Z", kOddzial, kZInnego, nullptr, nullptr},
    {8, "B", "101", "1", "W", kInny, 0, nullptr, nullptr}, // same room ident, other building
    {9, "A", "101", "5", "R", kOddzial, 0, "O", "K"},
};

class LozkaTest : public SysdbaSessionTest {
protected:
    LozkaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (int z : {kOddzial, kInny})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, LOZKA) VALUES (:k, :n, 'O', 'T')"),
                {z, QStringLiteral("Oddział %1").arg(z)});
        database->Exec(QStringLiteral("INSERT INTO Budynki (IDENT, NAZWA) VALUES ('A', 'Budynek główny')"));
        database->Exec(QStringLiteral("INSERT INTO Budynki (IDENT, NAZWA) VALUES ('B', 'Pawilon')"));
        const struct {
            const char* budynek;
            const char* ident;
            const char* nazwa;
            int zaklad;
        } lokale[] = {{"A", "101", "Sala 101", kOddzial},
                      {"A", "201", "Sala 201", kInny},
                      {"A", "300", "Sala wspólna", 0},
                      {"B", "101", "Sala B101", kInny}};
        for (const auto& l : lokale)
            database->Exec(QStringLiteral("INSERT INTO Lokale (BUDYNEK, IDENT, NAZWA, GRUPA, ZAKLAD) "
                                          "VALUES (:b, :i, :n, 'O', :z)"),
                           {QString::fromLatin1(l.budynek), QString::fromLatin1(l.ident),
                            QString::fromUtf8(l.nazwa), l.zaklad > 0 ? QVariant(l.zaklad) : QVariant()});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
                           "VALUES (:k, 'Kowalski', 'Adam', 'Kraków', 'Długa', '5')"),
            {kNaPrzepustce});
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) "
                                      "VALUES (:k, 'Żak', 'Ewa', 'Łódź')"),
                       {kZInnego});
        database->Exec(
            QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ZAKLAD, STAN, PRZEPUSTKA, "
                           "ROK, NUMER, POWROT) VALUES (751, 1, :p, :z, 'O', 77, 2026, 1, 0)"),
            {kNaPrzepustce, kOddzial});
        database->Exec(
            QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ZAKLAD, STAN, ROK, "
                           "NUMER, POWROT) VALUES (752, 1, :p, :z, 'Z', 2026, 2, 0)"),
            {kZInnego, kOddzial});
        database->Exec(
            QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ZAKLAD, STAN, ROK, "
                           "NUMER, POWROT) VALUES (752, 2, :p, :z, 'O', 2026, 1, 0)"),
            {kZInnego, kInny});
        for (const Lozko& l : kLozka)
            database->Exec(
                QStringLiteral("INSERT INTO Lozka (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN, ZAKLAD, PACJENT, "
                               "RODZAJ, PLEC) VALUES (:k, :b, :l, :n, :s, :z, :p, :r, :pl)"),
                {l.klucz, QString::fromLatin1(l.budynek), QString::fromLatin1(l.lokal),
                 QString::fromLatin1(l.numer), QString::fromLatin1(l.stan),
                 l.zaklad > 0 ? QVariant(l.zaklad) : QVariant(),
                 l.pacjent > 0 ? QVariant(l.pacjent) : QVariant(),
                 l.rodzaj ? QVariant(QString::fromLatin1(l.rodzaj)) : QVariant(),
                 l.plec ? QVariant(QString::fromLatin1(l.plec)) : QVariant()});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->Params.SetParamText(QStringLiteral("[StanyLozek]\nW=Wolne\nZ=Zajęte\nR=Remont\n"
                                                    "[RodzajeLozek]\nO=Odziałowe\nT=Intensywna terapia\n"
                                                    "[PlecLozka]\nM=Męskie\nK=Żeńskie\n"));
        program->ColorWarning = QColor(Qt::red);
        obj = std::make_unique<TobjSzpitala>();
        obj->SetState(QStringLiteral("ODDZIAL"));
        Oddzial(kOddzial);
    }

    void TearDown() override {
        ReleaseForm(drzewo);
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    void Oddzial(int zaklad) { obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(zaklad); }

    // The tree opened without waiting for a choice.
    TtrSeekLozka& Otworz(int tryb) {
        if (!drzewo) {
            drzewo = new TtrSeekLozka();
            TkvnForm::AdoptByApplication(*drzewo);
        }
        drzewo->objSzpitala = obj.get();
        EXPECT_TRUE(OpenForm(drzewo, {.Args = {tryb}}));
        return *drzewo;
    }

    // The beds the tree offers, in its order.
    std::vector<int> Lozka() const {
        std::vector<int> klucze;
        KvnDataSet& d = *drzewo->Dane;
        for (d.First(); !d.Eof(); d.Next())
            klucze.push_back(d.FieldByName(QStringLiteral("Klucz")).AsInteger());
        return klucze;
    }

    QString Linia(int lozko) const {
        KvnDataSet& d = *drzewo->Dane;
        return d.Locate(QStringLiteral("Klucz"), lozko) ? d.FieldByName(QStringLiteral("Name3")).AsString()
                                                        : QString();
    }

    QTreeWidgetItem* Wezel(int lozko) const {
        KvnDataSet& d = *drzewo->Dane;
        if (!d.Locate(QStringLiteral("Klucz"), lozko))
            return nullptr;
        const int wiersz = d.RecNo();
        for (QTreeWidgetItemIterator it(drzewo->TreeView); *it; ++it)
            if ((*it)->childCount() == 0 && (*it)->data(0, Qt::UserRole).toInt() == wiersz)
                return *it;
        return nullptr;
    }

    // Moves to the bed in the tree; true when the window lets it be chosen.
    bool DoWyboru(int lozko) {
        QTreeWidgetItem* wezel = Wezel(lozko);
        if (!wezel)
            return false;
        drzewo->TreeView->setCurrentItem(wezel);
        drzewo->KvnTestForm();
        return drzewo->GetFormState(QStringLiteral("ISRESULT"));
    }

    void Szukaj(const QString& tekst) {
        drzewo->ePacjent->setText(tekst);
        drzewo->FiltrZmieniony();
    }

    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TtrSeekLozka> drzewo;
};

TEST_F(LozkaTest, EachWardSeesItsRoomsBedsTheBedsGivenToItAndTheBedsOfNoUnit) {
    const std::map<int, std::vector<int>> oczekiwane = {{kOddzial, {1, 6, 7, 9, 3, 5}},
                                                        {kInny, {2, 4, 5, 8}}};
    for (const auto& [zaklad, lozka] : oczekiwane) {
        SCOPED_TRACE(zaklad);
        Oddzial(zaklad);
        Otworz(0);
        EXPECT_EQ(drzewo->windowTitle(), QStringLiteral("Łóżka oddziału"));
        EXPECT_EQ(Lozka(), lozka);
    }
    // Buildings on top, their rooms below, the beds in the rooms.
    Oddzial(kOddzial);
    Otworz(0);
    ASSERT_EQ(drzewo->TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem* budynek = drzewo->TreeView->topLevelItem(0);
    EXPECT_EQ(budynek->text(0), QStringLiteral("A : Budynek główny"));
    ASSERT_EQ(budynek->childCount(), 3);
    EXPECT_EQ(budynek->child(0)->text(0), QStringLiteral("101 : Sala 101"));
    EXPECT_EQ(budynek->child(0)->childCount(), 4);
    EXPECT_TRUE(budynek->child(0)->isExpanded());

    EXPECT_EQ(Linia(1), QStringLiteral("Lóżko nr 1, Wolne"));
    EXPECT_EQ(Linia(9), QStringLiteral("Lóżko nr 5, Odziałowe, Żeńskie, Remont"));
    EXPECT_EQ(Linia(6), QStringLiteral("Lóżko nr 3, Kowalski Adam, Kraków Długa 5 (na przepustce)"));
    EXPECT_EQ(Linia(7), QStringLiteral("Lóżko nr 4, Żak Ewa, Łódź - Oddział 732"));
    EXPECT_EQ(Wezel(6)->text(0),
              QStringLiteral("3 : Lóżko nr 3, Kowalski Adam, Kraków Długa 5 (na przepustce)"));
    // A view chooses nothing.
    EXPECT_FALSE(DoWyboru(1));
    EXPECT_FALSE(DoWyboru(6));
}

TEST_F(LozkaTest, PatientsOfTheWardAreFoundByNameAndOnlyTheyCanBeChosen) {
    Otworz(2);
    EXPECT_TRUE(drzewo->ePacjent->isVisibleTo(drzewo));
    EXPECT_FALSE(drzewo->cbTylkoWolne->isVisibleTo(drzewo));
    EXPECT_TRUE(DoWyboru(6));
    EXPECT_FALSE(DoWyboru(7));
    EXPECT_FALSE(DoWyboru(1));
    const QColor kolor = drzewo->ePacjent->palette().color(QPalette::Text);
    const struct {
        const char* tekst;
        std::vector<int> lozka;
    } przypadki[] = {
        {"kowal", {6}}, {"ADAM kowalski", {6}}, {"przepustce", {6}},
        {"żak", {7}},   {"Kowalski Ewa", {}},   {"", {1, 6, 7, 9, 3, 5}},
    };
    for (const auto& p : przypadki) {
        Szukaj(QString::fromUtf8(p.tekst));
        EXPECT_EQ(Lozka(), p.lozka) << p.tekst;
        const bool nikt = p.lozka.empty();
        EXPECT_EQ(drzewo->TreeView->topLevelItemCount() == 0, nikt) << p.tekst;
        EXPECT_EQ(drzewo->ePacjent->palette().color(QPalette::Text), nikt ? program->ColorWarning : kolor)
            << p.tekst;
    }

    // Chosen in the modal tree, the patient's key comes back; a cancel gives nothing.
    ReleaseForm(drzewo);
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& f = dynamic_cast<TtrSeekLozka&>(okno);
        f.ePacjent->setText(QStringLiteral("kowalski"));
        f.FiltrZmieniony();
        EXPECT_TRUE(f.NameSeek(QStringLiteral("Kowalski")));
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(TtrSeekLozka::Wybierz(drzewo, *obj, 2), kNaPrzepustce);
    modal.Next([](QWidget& okno) {
        auto& f = dynamic_cast<TtrSeekLozka&>(okno);
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(TtrSeekLozka::Wybierz(drzewo, *obj, 2), 0);
}

TEST_F(LozkaTest, TheBedChoiceOpensOnTheFirstFreeBedAndOffersOnlyFreeOnes) {
    Otworz(1);
    EXPECT_TRUE(drzewo->cbTylkoWolne->isVisibleTo(drzewo));
    EXPECT_FALSE(drzewo->ePacjent->isVisibleTo(drzewo));
    ASSERT_TRUE(drzewo->TreeView->currentItem());
    EXPECT_EQ(drzewo->TreeView->currentItem(), Wezel(1));
    EXPECT_EQ(drzewo->Result, QStringLiteral("1"));
    EXPECT_TRUE(DoWyboru(3));
    EXPECT_FALSE(DoWyboru(6));
    EXPECT_FALSE(DoWyboru(9));
    drzewo->cbTylkoWolne->setChecked(true);
    drzewo->FiltrZmieniony();
    EXPECT_EQ(Lozka(), (std::vector<int>{1, 3, 5}));

    // A bed made meanwhile shows after "Odśwież".
    Db().Exec(QStringLiteral(
        "INSERT INTO Lozka (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN) VALUES (10, 'A', '300', '2', 'W')"));
    drzewo->btnOdswiez->click();
    EXPECT_EQ(Lozka(), (std::vector<int>{1, 3, 5, 10}));
    Db().Exec(QStringLiteral("DELETE FROM Lozka WHERE KLUCZ = 10"));

    ReleaseForm(drzewo);
    KvnModalScope modal;
    modal.Next([this](QWidget& okno) {
        auto& f = dynamic_cast<TtrSeekLozka&>(okno);
        f.TreeView->setCurrentItem(Wezel(5));
        f.KvnTestForm();
        EXPECT_TRUE(f.GetFormState(QStringLiteral("ISRESULT")));
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(TtrSeekLozka::Wybierz(drzewo, *obj, 1), 5);
}

} // namespace
