#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/dlgNaOddzial.h"
#include "hospital/ward/dlgNoworodek.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/fPrzepustkiOddzialu.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "orders/data/dZlecenia.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/firebird/FbCounters.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "testsupport/StepError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <cstdio>

// The transfer dialog, the passes window and the newborn dialog over the stay object of a ward
// workstation: two wards that manage beds, a third that does not, a user with the ward right.

namespace {

constexpr int kBezLozek = 703;
constexpr int kMatka = 751;
constexpr int kMezczyzna = 752;
constexpr int kLekarz = 7;

class OknaPobytuTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, LOZKA) VALUES (:k, 'Bez łóżek', "
                           "'O', 'N')"),
            {kBezLozek});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL, DATAURODZENIA) "
                           "VALUES (:k, 'Wójcik', 'Ewa', 'K', '85022733541', '1985-02-27')"),
            {kMatka});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (:k, 'Nowak', "
                           "'Adam', 'M')"),
            {kMezczyzna});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        PrawoDoOddzialu();
        for (const char* t : {"DELETE FROM PrzepustkiOddzialu", "DELETE FROM RuchOddzialowy",
                              "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM DaneRuchuSzpitalnego",
                              "DELETE FROM Pobyty", "DELETE FROM Zlecenia", "DELETE FROM Historia",
                              "DELETE FROM Lokale", "DELETE FROM NumeryKsiag"})
            Db().Exec(QString::fromLatin1(t));
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Oddział 701"));
    }

    void TearDown() override {
        delete naOddzial.data();
        delete noworodek.data();
        delete przepustki.data();
        delete okno.data();
        SzpitalTest::TearDown();
    }

    // A patient lying on the ward since the moment, with the attending doctor; the stay is open.
    int Lezacy(const QDateTime& przyjecie, int lozko = 0, int pacjent = kPacjent) {
        const int pobyt = NowyPobyt(przyjecie, lozko, pacjent);
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LEKARZ = :l WHERE POBYT = :p"), {kLekarz, pobyt});
        Otworz(pobyt, pacjent);
        return pobyt;
    }

    hospital::TdlgNaOddzial& NaOddzial() {
        delete naOddzial.data();
        naOddzial = new hospital::TdlgNaOddzial();
        naOddzial->ParamObject = static_cast<QObject*>(obj.get());
        naOddzial->Install();
        return *naOddzial;
    }

    KvnDataSet& Zlecenie() { return *naOddzial->dmZlecenia()->Zlecenia(); }

    void Swiadczenie(const QString& kod) {
        if (!Edytowany(Ruch()))
            Ruch().Edit();
        Ruch().FieldByName(QStringLiteral("WYP_SWIADCZ")).SetAsString(kod);
    }

    static QString Blad(const std::function<void()>& krok) { return StepError(krok); }

    int Liczba(const QString& sql, const QVariantList& params = {}) { return Select(sql, params).toInt(); }

    TfrmOddzial& Okno() {
        OpenForm(okno,
                 {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("W")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    TfrmPrzepustkiOddzialu& Przepustki(bool canEdit) {
        delete przepustki.data();
        OpenForm(przepustki, {.Args = {canEdit}, .ParamObject = obj.get()});
        przepustki->ActionList()->UpdateFormState(true, true);
        return *przepustki;
    }

    void Stany() { przepustki->ActionList()->UpdateFormState(true, true); }

    // The mother's row of the ward stays look-up in its newborn mode.
    void Matki(TdmRuchSzpitalny& lista) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("TrybWyboruPobytuOddzialu"))->SetAsInteger(2);
        o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(kOddzial);
        lista.SzukanieOddzialowe();
        lista.WykazRuchuOddzialowegoOtworz(o);
        ASSERT_TRUE(lista.WykazRuchuOddzialowego()->Locate(QStringLiteral("PACJENT"), kMatka));
    }

    TdlgNoworodek& Noworodek() {
        delete noworodek.data();
        noworodek = new TdlgNoworodek();
        noworodek->ParamObject = static_cast<QObject*>(obj.get());
        noworodek->Install();
        return *noworodek;
    }

    QPointer<hospital::TdlgNaOddzial> naOddzial;
    QPointer<TdlgNoworodek> noworodek;
    QPointer<TfrmPrzepustkiOddzialu> przepustki;
    QPointer<TfrmOddzial> okno;
    KvnInteractionScope interakcja;
};

// --- Transfer --------------------------------------------------------------------------------

TEST_F(OknaPobytuTest, FreeBedsFollowSexRoomsAndOrdersOfOthers) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    Db().Exec(QStringLiteral("INSERT INTO Lokale (BUDYNEK, IDENT, ZAKLAD) VALUES ('A', '201', :z)"),
              {kOddzial2});
    Db().Exec(QStringLiteral("INSERT INTO Lokale (BUDYNEK, IDENT, ZAKLAD) VALUES ('A', '101', :z)"),
              {kOddzial});
    const struct {
        int klucz;
        const char* stan;
        int zaklad;
        const char* lokal;
        const char* plec;
    } lozka[] = {
        {731, "W", kOddzial2, "201", nullptr}, // counts for everybody
        {732, "W", kOddzial2, "201", "K"},     // women's
        {733, "Z", kOddzial2, "201", nullptr}, // taken
        {734, "W", 0, "201", "M"},             // no unit, in the target's room: men's
        {735, "W", 0, "101", nullptr},         // no unit, in another ward's room
    };
    for (const auto& l : lozka)
        Db().Exec(
            QStringLiteral("INSERT INTO Lozka (KLUCZ, STAN, ZAKLAD, BUDYNEK, LOKAL, PLEC) VALUES (:k, :s, "
                           ":z, 'A', :l, :p)"),
            {l.klucz, QString::fromLatin1(l.stan), l.zaklad, QString::fromLatin1(l.lokal),
             l.plec ? QVariant(QString::fromLatin1(l.plec)) : QVariant()});
    // Open orders for the target: another patient's admission counts, this patient's own transfer
    // and an executed one do not.
    const struct {
        int klucz;
        int pacjent;
        const char* typ;
        const char* stan;
    } zlecenia[] = {{801, kInny, "I", "D"}, {802, kPacjent, "O", "D"}, {803, kInny, "O", "W"}};
    for (const auto& z : zlecenia)
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, :t, "
                           ":s, :z)"),
            {z.klucz, z.pacjent, QString::fromLatin1(z.typ), QString::fromLatin1(z.stan), kOddzial2});
    const struct {
        const char* plec;
        int wolne;
    } przypadki[] = {{"", 2}, {"K", 1}, {"M", 1}, {"X", 2}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plec);
        EXPECT_EQ(TdmRuchSzpitalny::WolneLozka(kOddzial2, kPacjent, QString::fromLatin1(p.plec)), p.wolne);
    }

    // The dialog counts for the patient's sex once, when the ward is chosen; a full ward is
    // negative and asks before the transfer, a ward without beds asks only about the move.
    Lezacy(Chwila(2026, 3, 18), 0, kMezczyzna);
    hospital::TdlgNaOddzial& d = NaOddzial();
    d.WyborOddzialu(kOddzial2);
    EXPECT_TRUE(d.ObslugaLozek());
    EXPECT_EQ(d.WolneLozka(), 0) << "a man's beds less two orders of others";
    for (int k : {804, 805, 806})
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, 'O', "
                      "'D', :z)"),
                  {k, kInny, kOddzial2});
    EXPECT_EQ(d.WolneLozka(), 0) << "a hint read once";
    Swiadczenie(QStringLiteral("1"));
    const struct {
        int oddzial;
        int wolne;
        const char* pytanie;
    } pytania[] = {{kOddzial2, -3, "Brak wolnych łóżek, czy przyjąć pacjenta ?"},
                   {kBezLozek, 0, "Czy przenieść pacjenta na nowy oddział ?"}};
    for (const auto& p : pytania) {
        SCOPED_TRACE(p.oddzial);
        d.WyborOddzialu(p.oddzial);
        EXPECT_EQ(d.WolneLozka(), p.wolne);
        EXPECT_EQ(d.eWolneLozka->isVisibleTo(&d), p.oddzial == kOddzial2);
        interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad([&d] { d.acnZapisz->Execute(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(interakcja.Script().Questions().last(), QString::fromUtf8(p.pytanie));
    }
    interakcja.Script().AnswerNext(true);
    d.WyborOddzialu(kOddzial2);
    d.acnZapisz->Execute();
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE ZAKLAD = :z AND STAN = 'O'"),
                     {kOddzial2}),
              1)
        << "a full ward takes the patient all the same";
}

TEST_F(OknaPobytuTest, TransferChecksStopTheSaveAndCancelWritesNothing) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    Lezacy(Chwila(2026, 3, 18, 9));
    hospital::TdlgNaOddzial& d = NaOddzial();
    EXPECT_EQ(Zlecenie().FieldByName(QStringLiteral("ZLC_OSOBA")).AsInteger(), kLekarz);
    EXPECT_EQ(Zlecenie().FieldByName(QStringLiteral("STAN")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(Blad([&d] { d.WyborOddzialu(kOddzial); }),
              QStringLiteral("Oddział docelowy tożsamy z wyjściowym"));
    const struct {
        const char* nazwa;
        int oddzial;
        QDateTime data;
        int osoba;
        const char* swiadczenie;
        const char* blad;
    } przypadki[] = {
        {"no ward", 0, Chwila(2026, 3, 20, 12), kLekarz, "1", "Brak oddziału"},
        {"before the ward admission", kOddzial2, Chwila(2026, 3, 18, 8, 59), kLekarz, "1",
         "Data wypisu wcześniejsza od daty przyjęcia"},
        {"nobody directs", kOddzial2, Chwila(2026, 3, 20, 12), 0, "1", "Brak danych o osobie wypisującej"},
        {"two days ahead", kOddzial2, Chwila(2026, 3, 22, 0, 5), kLekarz, "1", "Wypis do przodu ?"},
        {"no service", kOddzial2, Chwila(2026, 3, 21, 23, 0), kLekarz, "", "Brak opisu świadczenia"},
        {"tomorrow reaches the question", kOddzial2, Chwila(2026, 3, 21, 23, 0), kLekarz, "1", "(abort)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.oddzial > 0)
            d.WyborOddzialu(p.oddzial);
        Zlecenie().FieldByName(QStringLiteral("DATA")).SetAsDateTime(p.data);
        d.UstawKierujacego(p.osoba);
        Swiadczenie(QString::fromLatin1(p.swiadczenie));
        interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad([&d] { d.acnZapisz->Execute(); }), QString::fromUtf8(p.blad));
    }
    EXPECT_EQ(Zlecenie().FieldByName(QStringLiteral("wyk_NazwaZakladu")).AsString(),
              QStringLiteral("Oddział %1").arg(kOddzial2));
    d.acnCancel()->Execute();
    EXPECT_FALSE(Edytowany(Ruch()));
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM Zlecenia")), 0);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy")), 1);
    EXPECT_TRUE(Select(QStringLiteral("SELECT WYP_SWIADCZ FROM RuchOddzialowy")).isNull());
}

TEST_F(OknaPobytuTest, TransferEndsTheRowFreesOnlyItsOwnBedAndNumbersTheNewWard) {
    Doba(QStringLiteral("0.25"));
    for (const bool zajete : {false, true}) {
        SCOPED_TRACE(zajete ? "bed given to another meanwhile" : "own bed");
        Db().Exec(QStringLiteral("DELETE FROM RuchOddzialowy"));
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
        for (const char* t : {"DELETE FROM NumeryKsiag", "DELETE FROM NumeryRuchuSzpitalnego",
                              "DELETE FROM DaneRuchuSzpitalnego"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE Lozka SET STAN = 'W', PACJENT = NULL WHERE KLUCZ = :k"), {kLozkoA});
        KvnClockScope przyjecie(Chwila(2026, 12, 20, 10));
        const int pobyt = Lezacy(Chwila(2026, 12, 20, 10), kLozkoA);
        ASSERT_EQ(StanLozka(kLozkoA), QStringLiteral("Z/%1").arg(kPacjent));
        // 05:00 on New Year's Day lies before the hospital-day boundary: the previous year's book.
        KvnClockScope zegar(Chwila(2027, 1, 1, 5));
        hospital::TdlgNaOddzial& d = NaOddzial();
        d.WyborOddzialu(kOddzial2);
        Swiadczenie(QStringLiteral("1"));
        if (zajete)
            Db().Exec(QStringLiteral("UPDATE Lozka SET PACJENT = :p WHERE KLUCZ = :k"), {kInny, kLozkoA});
        interakcja.Script().AnswerNext(true);
        d.acnZapisz->Execute();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Select(QStringLiteral(
                             "SELECT STAN || WYPIS || WYP_TRYB || COALESCE(LOZKO, 0) || '/' || WYP_OSOBA "
                             "FROM RuchOddzialowy WHERE POBYT = :p AND WIZYTA = 1"),
                         {pobyt})
                      .toString(),
                  QStringLiteral("ZOO0/%1").arg(kLekarz));
        EXPECT_EQ(
            Select(QStringLiteral("SELECT WYP_DATA FROM RuchOddzialowy WHERE POBYT = :p AND WIZYTA = 1"),
                   {pobyt})
                .toDateTime(),
            Chwila(2027, 1, 1, 5));
        EXPECT_EQ(StanLozka(kLozkoA), zajete ? QStringLiteral("Z/%1").arg(kInny) : QStringLiteral("W"));
        EXPECT_EQ(
            Select(QStringLiteral("SELECT ZAKLAD || '/' || ROK || '/' || NUMER || '/' || STAN || PRZ_TRYB || "
                                  "'/' || PRZ_OSOBA || '/' || COALESCE(LOZKO, 0) FROM RuchOddzialowy "
                                  "WHERE POBYT = :p AND WIZYTA = 2"),
                   {pobyt})
                .toString(),
            QStringLiteral("%1/2026/1/OO/%2/0").arg(kOddzial2).arg(kLekarz));
        EXPECT_EQ(
            Select(QStringLiteral("SELECT RODZAJ || TYP || STAN || '/' || ZLC_ZAKLAD || '/' || WYK_ZAKLAD || "
                                  "'/' || WYK_OSOBA FROM Zlecenia WHERE POBYT = :p"),
                   {pobyt})
                .toString(),
            QStringLiteral("JOW/%1/%2/%3").arg(kOddzial).arg(kOddzial2).arg(kLekarz));
        EXPECT_EQ(
            Select(QStringLiteral("SELECT NA_KIEDY FROM Zlecenia WHERE POBYT = :p"), {pobyt}).toDateTime(),
            Chwila(2027, 1, 1, 5));
        EXPECT_EQ(
            Liczba(QStringLiteral(
                       "SELECT COUNT(*) FROM DaneRuchuSzpitalnego WHERE POBYT = :p AND WYP_DATA IS NULL"),
                   {pobyt}),
            1)
            << "the hospital movement stays";
    }
}

// The last write of the transfer fails: what the earlier ones wrote is rolled back, and the rows
// in memory are again as stored and as typed, so the retry frees the old bed and writes the new
// ward's row and the order once.
TEST_F(OknaPobytuTest, ATransferWhoseLastWriteFailsIsRetriedFromWhatIsStored) {
    Db().Exec(QStringLiteral("UPDATE Lozka SET STAN = 'W', PACJENT = NULL WHERE KLUCZ = :k"), {kLozkoA});
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    const int pobyt = Lezacy(Chwila(2026, 3, 18, 9), kLozkoA);
    ASSERT_EQ(StanLozka(kLozkoA), QStringLiteral("Z/%1").arg(kPacjent));
    // The order's write is refused while the table holds a row (the trigger stays, idle, for the
    // suite's database: the program's connection keeps using the table).
    Db().Exec(QStringLiteral("CREATE TABLE TEST_ODMOWA (X INTEGER)"));
    Db().Exec(QStringLiteral("CREATE EXCEPTION TEST_ODMOWA_ZLECENIA 'Zlecenie odrzucone'"));
    Db().Exec(QStringLiteral(
        "CREATE TRIGGER TEST_ODMOWA_ZLECENIA FOR Zlecenia BEFORE INSERT OR UPDATE AS "
        "BEGIN IF (EXISTS(SELECT 1 FROM TEST_ODMOWA)) THEN EXCEPTION TEST_ODMOWA_ZLECENIA; END"));
    Db().Exec(QStringLiteral("INSERT INTO TEST_ODMOWA (X) VALUES (1)"));
    hospital::TdlgNaOddzial& d = NaOddzial();
    d.WyborOddzialu(kOddzial2);
    Swiadczenie(QStringLiteral("1"));
    interakcja.Script().AnswerNext(true);
    EXPECT_TRUE(Blad([&d] { d.acnZapisz->Execute(); }).contains(QStringLiteral("Zlecenie odrzucone")));
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("Z/%1").arg(kPacjent)) << "nothing stored";
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}), 1);
    // The row being left is as stored, its edit again in progress with what was typed.
    EXPECT_EQ(Ruch().State(), KvnDataSetState::Edit);
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("LOZKO")).AsInteger(), kLozkoA);
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("LOZKO")).OldValue().toInt(), kLozkoA);
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("STAN")).AsString(), QStringLiteral("O"));
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("WYP_SWIADCZ")).AsString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(Ruch().ChangeCount(), 0);
    EXPECT_EQ(Zlecenie().State(), KvnDataSetState::Insert);
    EXPECT_EQ(Zlecenie().FieldByName(QStringLiteral("STAN")).AsString(), QStringLiteral("D"));

    Db().Exec(QStringLiteral("DELETE FROM TEST_ODMOWA"));
    interakcja.Script().AnswerNext(true);
    d.acnZapisz->Execute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("W")) << "the old bed is freed";
    EXPECT_EQ(
        Select(QStringLiteral("SELECT STAN || WYPIS || WYP_TRYB || COALESCE(LOZKO, 0) FROM RuchOddzialowy "
                              "WHERE POBYT = :p AND WIZYTA = 1"),
               {pobyt})
            .toString(),
        QStringLiteral("ZOO0"));
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE POBYT = :p AND WIZYTA = 2"),
                     {pobyt}),
              1);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :p"), {pobyt}), 1);
}

TEST_F(OknaPobytuTest, StayRecordOffersTheTransferOnlyWithADoctorAndOffThePass) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    const int pobyt = Lezacy(Chwila(2026, 3, 18));
    TfrmOddzial& o = Okno();
    ASSERT_TRUE(o.actNaOddzial->isEnabled());
    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<hospital::TdlgNaOddzial&>(w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Przeniesienie na inny oddział"));
        d.acnCancel()->Execute();
        return d.result() == QDialog::Accepted;
    });
    o.actNaOddzial->Execute();
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM Zlecenia")), 0);

    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LEKARZ = NULL WHERE POBYT = :p"), {pobyt});
    Otworz(pobyt);
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_EQ(Blad([&o] { o.actNaOddzial->Execute(); }), QStringLiteral("Brak danych o lekarzu prowadzącym"));
    EXPECT_EQ(modal.Runs(), 1);

    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LEKARZ = :l, PRZEPUSTKA = 1 WHERE POBYT = :p"),
              {kLekarz, pobyt});
    Otworz(pobyt);
    o.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(o.actNaOddzial->isEnabled()) << "not offered on a pass";
}

// The stay record's "Typ pobytu" offers the hospital's stay types, never the clinic's kinds of
// visit, even when the clinic's dictionary changes after the window opened.
TEST_F(OknaPobytuTest, TheStayRecordOffersTheHospitalsStayTypes) {
    program->Params.ReadFromString(QStringLiteral("[TypyPobytowSzpitalnych]\r\n1;Planowy\r\n2;Nagły;3\r\n"),
                                   aplmOverWrite);
    const auto gabinety = [this] {
        program->SetDictionary(QString(), QStringLiteral("TypWizytyWGabinecie"),
                               QStringLiteral("W=Wizyta w gabinecie\r\n"), aplmClear);
        program->DictionaryChange(QString(), QStringLiteral("TypWizytyWGabinecie"));
    };
    gabinety();
    Lezacy(Chwila(2026, 3, 18));
    TfrmOddzial& o = Okno();
    auto* typ = o.rmkPodstawaPrzyjecia->findChild<TKvnDBComboBox*>(QStringLiteral("cbTYPWIZYTY"));
    ASSERT_TRUE(typ);
    gabinety();
    QStringList pozycje;
    for (int i = 0; i < typ->count(); ++i)
        pozycje << typ->itemText(i);
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Planowy")) && pozycje.contains(QStringLiteral("Nagły")))
        << pozycje.join(u'|').toStdString();
    EXPECT_FALSE(pozycje.contains(QStringLiteral("Wizyta w gabinecie")));
    const auto* uklad = qobject_cast<QFormLayout*>(typ->parentWidget()->layout());
    ASSERT_TRUE(uklad);
    const auto* etykieta = qobject_cast<QLabel*>(uklad->labelForField(typ));
    ASSERT_TRUE(etykieta);
    EXPECT_EQ(etykieta->text(), QStringLiteral("Typ pobytu"));
}

// --- Passes ------------------------------------------------------------------------------------

TEST_F(OknaPobytuTest, PassesOpenReturnWithdrawAndDeleteKeepTheWardMark) {
    KvnClockScope przyjecie(Chwila(2026, 3, 1, 10));
    const int pobyt = Lezacy(Chwila(2026, 3, 1, 10));
    const auto znacznik = [this, pobyt] {
        return Liczba(QStringLiteral("SELECT COALESCE(PRZEPUSTKA, 0) FROM RuchOddzialowy WHERE POBYT = :p"),
                      {pobyt});
    };
    KvnDataSet& p = *R().PrzepustkiOddzialu();
    // The stay record opens the window with its own right to edit.
    TfrmOddzial& o = Okno();
    ASSERT_TRUE(o.actPrzepustki->isEnabled());
    o.actPrzepustki->Execute();
    TfrmPrzepustkiOddzialu* otwarte = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmPrzepustkiOddzialu*>(w))
            otwarte = f;
    ASSERT_TRUE(otwarte);
    otwarte->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(otwarte->GetFormState(QStringLiteral("CANEDIT")));
    EXPECT_EQ(otwarte->windowTitle(), QStringLiteral("Przepustki oddziału szpitalnego"));
    delete okno.data();

    KvnClockScope wyjscie(Chwila(2026, 3, 5, 8));
    TfrmPrzepustkiOddzialu& f = Przepustki(true);
    ASSERT_TRUE(f.actNowa->isEnabled());
    interakcja.Script().AnswerNext(true);
    f.actNowa->Execute();
    const int pierwsza = p.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(znacznik(), pierwsza);
    EXPECT_EQ(p.FieldByName(QStringLiteral("DO_KIEDY")).AsDateTime(), Chwila(2026, 3, 6, 8));
    Stany();
    EXPECT_FALSE(f.actNowa->isEnabled()) << "on a pass";

    // "Powrót" then "Anuluj" leaves the pass open.
    KvnClockScope powrot(Chwila(2026, 3, 6, 9));
    f.actPowrot->Execute();
    Stany();
    EXPECT_TRUE(f.Powrot());
    EXPECT_TRUE(f.actPowrotCanEdit->isEnabled());
    EXPECT_FALSE(f.actKoniec->isEnabled());
    f.actAnuluj->Execute();
    Stany();
    EXPECT_FALSE(f.Powrot());
    EXPECT_TRUE(p.FieldByName(QStringLiteral("DATA_DO")).IsNull());
    EXPECT_EQ(znacznik(), pierwsza);
    // The return saved clears the mark.
    f.actPowrot->Execute();
    Stany();
    f.actZapisz->Execute();
    EXPECT_EQ(znacznik(), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT DATA_DO FROM PrzepustkiOddzialu WHERE KLUCZ = :k"), {pierwsza})
                  .toDateTime(),
              Chwila(2026, 3, 6, 9));

    // A second pass, returned; only the last one's return can be withdrawn.
    KvnClockScope druga(Chwila(2026, 3, 8, 8));
    Stany();
    interakcja.Script().AnswerNext(true);
    f.actNowa->Execute();
    const int ostatnia = p.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    Stany();
    f.actPowrot->Execute();
    Stany();
    f.actZapisz->Execute();
    Stany();
    ASSERT_EQ(p.RecordCount(), 2);
    p.First();
    Stany();
    EXPECT_EQ(p.FieldByName(QStringLiteral("Lp")).AsInteger(), 1);
    EXPECT_FALSE(f.actWycofanie->isEnabled()) << "not the last pass";
    EXPECT_FALSE(f.actUsun->isEnabled()) << "a closed pass";
    p.Last();
    Stany();
    EXPECT_EQ(p.FieldByName(QStringLiteral("Lp")).AsInteger(), 2);
    ASSERT_TRUE(f.actWycofanie->isEnabled());
    interakcja.Script().AnswerNext(true);
    f.actWycofanie->Execute();
    EXPECT_EQ(znacznik(), ostatnia);
    EXPECT_TRUE(Select(QStringLiteral("SELECT DATA_DO FROM PrzepustkiOddzialu WHERE KLUCZ = :k"), {ostatnia})
                    .isNull());

    // Deleting the open pass clears the mark.
    Stany();
    ASSERT_TRUE(f.actUsun->isEnabled());
    interakcja.Script().AnswerNext(true);
    f.actUsun->Execute();
    EXPECT_EQ(znacznik(), 0);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM PrzepustkiOddzialu")), 1);
}

TEST_F(OknaPobytuTest, NewPassOnlyOnTheWardWithTheRightAndOffAPass) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    const int pobyt = Lezacy(Chwila(2026, 3, 18));
    const struct {
        const char* nazwa;
        const char* stan;
        int przepustka;
        bool canEdit;
        bool nowa;
    } przypadki[] = {
        {"on the ward", "O", 0, true, true},
        {"left the ward", "Z", 0, true, false},
        {"without the right", "O", 0, false, false},
        {"on a pass", "O", 1, true, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Db().Exec(QStringLiteral(
                      "UPDATE RuchOddzialowy SET STAN = :s, PRZEPUSTKA = NULLIF(:p, 0) WHERE POBYT = :b"),
                  {QString::fromLatin1(c.stan), c.przepustka, pobyt});
        Otworz(pobyt);
        TfrmPrzepustkiOddzialu& f = Przepustki(c.canEdit);
        EXPECT_EQ(f.actNowa->isEnabled(), c.nowa);
    }
}

// --- Newborn -----------------------------------------------------------------------------------

TEST_F(OknaPobytuTest, TwinsShareTheMothersNumberAndTheSexNamesTheChild) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    const int matki = Lezacy(Chwila(2026, 3, 19, 8), 0, kMatka);
    const QString ksiega =
        Select(QStringLiteral("SELECT N.ROK || '/' || N.NUMER FROM NumeryRuchuSzpitalnego N JOIN "
                              "DaneRuchuSzpitalnego D ON D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
               {matki})
            .toString();
    TdmRuchSzpitalny lista;
    for (int ordinal : {1, 2}) {
        SCOPED_TRACE(ordinal);
        obj->ZamknijWszystko();
        Matki(lista);
        TdlgNoworodek& d = Noworodek();
        d.WyborMatki(*lista.WykazRuchuOddzialowego());
        EXPECT_EQ(d.Matka(), kMatka);
        EXPECT_EQ(Numery().FieldByName(QStringLiteral("NOWORODEK")).AsInteger(), ordinal);
        d.UstawPlec(QStringLiteral("K"));
        d.UstawPlec(QStringLiteral("M"));
        KvnDataSet& dziecko = *obj->dmPacjenci()->Pacjenci();
        EXPECT_EQ(dziecko.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Syn"));
        if (ordinal == 2)
            dziecko.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Piotr"));
        Dane().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(Chwila(2026, 3, 20, 11, ordinal));
        interakcja.Script().AnswerNext(true); // no PESEL yet
        d.acnZapisz->Execute();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        const int pobyt = obj->dmPobyty()->KluczPobytu();
        EXPECT_EQ(Select(QStringLiteral("SELECT N.ROK || '/' || N.NUMER || ':' || N.NOWORODEK FROM "
                                        "NumeryRuchuSzpitalnego N JOIN DaneRuchuSzpitalnego D ON D.KLUCZ = "
                                        "N.KLUCZDANYCH WHERE D.POBYT = :p"),
                         {pobyt})
                      .toString(),
                  ksiega + QStringLiteral(":%1").arg(ordinal));
        EXPECT_EQ(Select(QStringLiteral("SELECT P.IMIE FROM Pacjenci P JOIN Pobyty B ON B.PACJENT = P.KLUCZ "
                                        "WHERE B.KLUCZ = :p"),
                         {pobyt})
                      .toString(),
                  ordinal == 1 ? QStringLiteral("Syn") : QStringLiteral("Piotr"))
            << "a name typed after the sex stays";
        EXPECT_EQ(
            Select(QStringLiteral("SELECT ZGL_DATA FROM Pobyty WHERE KLUCZ = :p"), {pobyt}).toDateTime(),
            Chwila(2026, 3, 20, 11, ordinal));
        EXPECT_EQ(Liczba(QStringLiteral(
                             "SELECT COUNT(*) FROM Historia WHERE POBYT = :p AND TYP = 'B' AND WIZYTA = 1 "
                             "AND ZAKLAD = :z"),
                         {pobyt, kOddzial}),
                  1)
            << "the first ward examination";
    }
}

TEST_F(OknaPobytuTest, BirthTimeWithinTheDelayAndAcrossTheYear) {
    const struct {
        const char* nazwa;
        QDateTime matka;
        QDateTime teraz;
        QDateTime urodzony;
        const char* blad;
    } przypadki[] = {
        {"a minute ahead", Chwila(2026, 3, 10), Chwila(2026, 3, 20, 12), Chwila(2026, 3, 20, 12, 1),
         "Błędna data urodzenia"},
        {"the day before yesterday", Chwila(2026, 3, 10), Chwila(2026, 3, 20, 12),
         Chwila(2026, 3, 18, 23, 59), "Błędna data urodzenia"},
        {"yesterday", Chwila(2026, 3, 10), Chwila(2026, 3, 20, 12), Chwila(2026, 3, 19, 0, 0), ""},
        {"2 January, mother admitted in December", Chwila(2026, 12, 28), Chwila(2027, 1, 2, 10),
         Chwila(2027, 1, 2, 9), ""},
    };
    program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"),
                                     QStringLiteral("0"));
    TdmRuchSzpitalny lista;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Db().Exec(QStringLiteral("DELETE FROM RuchOddzialowy"));
        KvnClockScope przyjecie(c.matka);
        const int matki = Lezacy(c.matka, 0, kMatka);
        KvnClockScope zegar(c.teraz);
        obj->ZamknijWszystko();
        Matki(lista);
        TdlgNoworodek& d = Noworodek();
        d.WyborMatki(*lista.WykazRuchuOddzialowego());
        d.UstawPlec(QStringLiteral("K"));
        Dane().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(c.urodzony);
        interakcja.Script().AnswerNext(true);
        EXPECT_EQ(Blad([&d] { d.acnZapisz->Execute(); }), QString::fromUtf8(c.blad));
        if (*c.blad) {
            d.acnCancel()->Execute();
            continue;
        }
        const int pobyt = obj->dmPobyty()->KluczPobytu();
        EXPECT_EQ(
            Select(QStringLiteral("SELECT N.ROK FROM NumeryRuchuSzpitalnego N JOIN DaneRuchuSzpitalnego D ON "
                                  "D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
                   {pobyt})
                .toInt(),
            c.matka.date().year())
            << "the mother's book year";
        EXPECT_EQ(Select(QStringLiteral("SELECT ROK FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toInt(),
                  c.urodzony.date().year())
            << "the ward book by the birth";
        EXPECT_NE(matki, pobyt);
    }
}

TEST_F(OknaPobytuTest, MotherLookUpStartsOnceAndAnEmptyChoiceCancels) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    Lezacy(Chwila(2026, 3, 19, 8), 0, kMatka);
    obj->ZamknijWszystko();
    const int pobyty = Liczba(QStringLiteral("SELECT COUNT(*) FROM Pobyty"));
    KvnModalScope modal;
    // The look-up closed without a choice closes the dialog with Cancel.
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<TdlgNoworodek&>(w);
        d.Aktywacja();
        return d.result() == QDialog::Accepted;
    });
    modal.Next([](QWidget& w) {
        auto& s = dynamic_cast<TskPobytyOddzialu&>(w);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Wybór matki noworodka"));
        s.actAnuluj->Execute();
        return false;
    });
    QPointer<TdlgNoworodek> dialog;
    EXPECT_FALSE(ExecuteDialog(dialog, {}, obj.get()));
    EXPECT_EQ(modal.Runs(), 2);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM Pobyty")), pobyty);

    // A mother chosen is kept: activated again, the dialog asks no more.
    modal.Next([](QWidget& w) {
        auto& d = dynamic_cast<TdlgNoworodek&>(w);
        d.Aktywacja();
        d.Aktywacja();
        EXPECT_EQ(d.Matka(), kMatka);
        EXPECT_FALSE(d.eKsiegaSzpitala->text().isEmpty());
        d.acnCancel()->Execute();
        return d.result() == QDialog::Accepted;
    });
    modal.Next([](QWidget& w) {
        auto& s = dynamic_cast<TskPobytyOddzialu&>(w);
        s.Seek(false);
        EXPECT_TRUE(s.dmRuchSzpitalny()->WykazRuchuOddzialowego()->Locate(QStringLiteral("PACJENT"), kMatka));
        s.actPobierz->Execute();
        return s.ModalResult() == mrOK;
    });
    EXPECT_FALSE(ExecuteDialog(dialog, {}, obj.get()));
    EXPECT_EQ(modal.Runs(), 4);
    EXPECT_EQ(Liczba(QStringLiteral("SELECT COUNT(*) FROM Pobyty")), pobyty) << "cancel writes nothing";
}

// --- Doctor of the modules ---------------------------------------------------------------------

TEST_F(OknaPobytuTest, PrescribingDoctorIsTheUserDoctorElseTheAdmittingPerson) {
    KvnClockScope zegar(Chwila(2026, 3, 20, 12));
    const int pobyt = Lezacy(Chwila(2026, 3, 19, 8));
    Db().Exec(QStringLiteral("UPDATE Pobyty SET ZGL_OSOBA = 55 WHERE KLUCZ = :p"), {pobyt});
    Otworz(pobyt);
    obj->DaneIzbyDoModulow(); // nothing registered: nothing to do
    TdmRecepty recepty;
    obj->SetKvnObject(QStringLiteral("dmRecepty"), &recepty);
    const struct {
        const char* grupa;
        int lekarz;
    } przypadki[] = {{"P", 55}, {"L", kLekarz}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.grupa);
        program->UserGroup = QString::fromLatin1(c.grupa);
        recepty.FLekarz = 0;
        obj->DaneIzbyDoModulow();
        EXPECT_EQ(recepty.FLekarz, c.lekarz);
    }
    // The ward's doctor of the ward data goes to the module too.
    program->UserGroup = QStringLiteral("P");
    obj->DaneOddzialuDoModulow();
    EXPECT_EQ(recepty.FLekarz, kLekarz);
}

// --- What an opening costs the database -------------------------------------------------------

TEST_F(OknaPobytuTest, OpenedAgainInTheWardWindowAStayPreparesNothing) {
    const int pobyt = NowyPobyt(Chwila(2024, 3, 1), kLozkoA);
    // The window stays open: it leaves its notice with the stay object, and the stay would call it.
    const auto open = [&] {
        const FbCounts before = FbCounters::Now();
        Okno();
        Otworz(pobyt);
        okno->ActionList()->UpdateFormState(true, true);
        const FbCounts cost = FbCounters::Now() - before;
        obj->ZamknijWszystko();
        return cost;
    };
    const FbCounts first = open();
    const FbCounts again = open();
    std::printf("ward window and stay, first opening: %lld prepares, %lld transactions\n", first.prepares,
                first.transactions);
    std::printf("stay in the ward window, opened again: %lld prepares, %lld transactions\n", again.prepares,
                again.transactions);
    EXPECT_GT(first.prepares, 0);
    EXPECT_EQ(again.prepares, 0);
    EXPECT_EQ(again.attachments, 0);
}

// The stay object outlives the ward window: telling its listeners after the window is gone reaches
// no freed window.
TEST_F(OknaPobytuTest, AStayObjectOutlivingTheWardWindowNoLongerCallsIt) {
    const int pobyt = NowyPobyt(Chwila(2024, 3, 1), kLozkoA);
    Okno();
    Otworz(pobyt);
    obj->ZamknijWszystko();
    delete okno.data();
    ASSERT_TRUE(okno.isNull());
    obj->Powiadom();
    Okno();
    EXPECT_FALSE(okno.isNull());
}

} // namespace
