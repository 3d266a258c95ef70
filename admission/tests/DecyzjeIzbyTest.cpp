#include "admission/fWrotnia.h"
#include "admission/gNaOddzial.h"
#include "admission/gOdmowaPrzyjecia.h"
#include "admission/tests/DaneIzby.h"
#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnModal.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/tests/DialogSteps.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>

// The decisions of the admission room on one stay: to a ward, refusal, their withdrawal and the
// cancellation of a refused stay, over an admission room, a ward with beds and one without.

namespace {

constexpr int kIzba = 861;
constexpr int kInnaIzba = 862;
constexpr int kOddzial = 863;
constexpr int kBezLozek = 864;
constexpr int kLekarz = 865;

const QDateTime kTeraz(QDate(2026, 3, 10), QTime(10, 0));

class DecyzjeIzbyTest : public SysdbaSessionTest {
protected:
    DecyzjeIzbyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, ZESTAW) "
                              "VALUES (:k, 'Izba', 'I', 'T', 'T', 'IP1')"),
               {kIzba});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Izba druga', 'I')"),
               {kInnaIzba});
        d.Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, LOZKA, ZESTAW) "
                           "VALUES (:k, 'Wewnętrzny', 'O', 'T', 'T', 'T', 'OD1')"),
            {kOddzial});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                              "VALUES (:k, 'Dzienny', 'O', 'T', 'T')"),
               {kBezLozek});
        DodajLekarza(d, kLekarz);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        program->Variables.ClearAll();
        Db().Exec(QStringLiteral("DELETE FROM Lozka"));
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        delete naOddzial.data();
        delete odmowa.data();
        if (obj)
            obj->AnulujRuchSzpitalny();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    // The doctor may enter and change the room's visits.
    void PrawoDoIzby() { PrawoDoWizytIzby(Db(), kLekarz, kIzba); }

    int Pacjent(const char* plec = "M") {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (:k, 'Łukasik', 'Jan', :p)"),
                  {klucz, QString::fromLatin1(plec)});
        return klucz;
    }

    // A stored admission-room stay of kind 'I' with its examination, opened in the stay object.
    int Pobyt(int pacjent, const QDateTime& zgloszenie = kTeraz, int izba = kIzba) {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                                 "ZGL_OSOBA) VALUES (:k, :p, 'I', :d, :r, :z, :o)"),
                  {klucz, pacjent, zgloszenie, zgloszenie.date().year(), izba, kLekarz});
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                           "ILOSC, ZESTAW, DANE) VALUES (:k, :p, :b, 0, :z, :d, 'B', 'B', 1, 'IP1', :dane)"),
            {++m_klucze, pacjent, klucz, izba, zgloszenie, kBadanie});
        Otworz(pacjent, klucz);
        return klucz;
    }

    void Otworz(int pacjent, int pobyt) {
        obj->ZamknijWszystko();
        obj->FDataPobytu = kTeraz;
        obj->OtwarciePobytuWrotnii(pacjent, pobyt);
    }

    void Lozko(int klucz, const char* plec = nullptr, int zaklad = kOddzial) {
        Db().Exec(QStringLiteral("INSERT INTO Lozka (KLUCZ, STAN, ZAKLAD, PLEC) VALUES (:k, 'W', :z, :p)"),
                  {klucz, zaklad, plec ? QVariant(QString::fromLatin1(plec)) : QVariant()});
    }

    admission::TdlgNaOddzial& NaOddzial() {
        delete naOddzial.data();
        naOddzial = new admission::TdlgNaOddzial();
        naOddzial->ParamObject = static_cast<QObject*>(obj.get());
        naOddzial->Install();
        return *naOddzial;
    }

    TdlgOdmowaPrzyjecia& Odmowa() {
        delete odmowa.data();
        odmowa = new TdlgOdmowaPrzyjecia();
        odmowa->ParamObject = static_cast<QObject*>(obj.get());
        odmowa->Install();
        return *odmowa;
    }

    // The dialog directed by the doctor to the ward, saved.
    void PrzyjmijNaOddzial(int oddzial = kOddzial) {
        admission::TdlgNaOddzial& d = NaOddzial();
        d.WyborOddzialu(oddzial);
        d.UstawKierujacego(kLekarz);
        if (d.ObslugaLozek() && d.WolneLozka() <= 0)
            interakcja.Script().AnswerNext(true);
        d.acnZapisz->Execute();
    }

    void PowodOdmowy(const QString& tekst) {
        TKvnMemoRecordDataSet& memo = *obj->dmPobyty()->PobytyMemo();
        DoEdycji(memo);
        memo.FieldByName(QStringLiteral("PowodOdmowy")).SetAsString(tekst);
    }

    static QString Blad(const std::function<void()>& krok) { return StepError(krok); }

    int Ile(const QString& sql, const QVariantList& params) { return Db().Count(sql, params); }
    QString Tekst(const QString& sql, const QVariantList& params) {
        return Db().Select(sql, params).toString().trimmed();
    }

    static inline const QString kBadanie = QStringLiteral("[Badanie]\r\nWywiad=ból w klatce\r\n");
    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<admission::TdlgNaOddzial> naOddzial;
    QPointer<TdlgOdmowaPrzyjecia> odmowa;
    static inline int m_klucze = 30000;
};

// --- To a ward --------------------------------------------------------------------------------

TEST_F(DecyzjeIzbyTest, AWardAdmissionWritesTheWholeStayOnTheWardInOneSave) {
    Lozko(871);
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    PrzyjmijNaOddzial();
    EXPECT_EQ(naOddzial->result(), QDialog::Accepted) << "OK only after the commit";
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"S");
    EXPECT_EQ(Tekst(QStringLiteral("SELECT STAN FROM DaneRuchuSzpitalnego WHERE POBYT = :k"), {pobyt}), u"O");
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM NumeryRuchuSzpitalnego N JOIN DaneRuchuSzpitalnego D ON "
                           "D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :k AND N.NUMER > 0"),
            {pobyt}),
        1)
        << "the main-book number is drawn";
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE POBYT = :k AND STAN = 'O' AND "
                                 "ZAKLAD = :z AND NUMER > 0"),
                  {pobyt, kOddzial}),
              1);
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :k AND RODZAJ = 'J' AND TYP = 'I' "
                           "AND STAN = 'W' AND ZLC_ZAKLAD = :i AND WYK_ZAKLAD = :z AND WYK_OSOBA = :o"),
            {pobyt, kIzba, kOddzial, kLekarz}),
        1);
    EXPECT_EQ(
        Tekst(QStringLiteral("SELECT ZESTAW FROM Historia WHERE POBYT = :k AND WIZYTA = 1 AND ZAKLAD = :z "
                             "AND TYP = 'B' AND RODZAJ = 'B'"),
              {pobyt, kOddzial}),
        u"OD1")
        << "the ward's own form set";
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT DANE FROM Historia WHERE POBYT = :k AND WIZYTA = 1"), {pobyt})
            .toString(),
        kBadanie)
        << "the admission examination copied";
}

TEST_F(DecyzjeIzbyTest, ABookNumberTakenRollsTheWholeAdmissionBackAndKeepsTheDialogOpen) {
    Lozko(872);
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    Db().Exec(
        QStringLiteral(
            "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN) VALUES (39001, 39002, :p, 'Z')"),
        {pacjent});
    Db().Exec(
        QStringLiteral("INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) "
                       "VALUES (2026, 0, 5, 0, 39001)"));
    admission::TdlgNaOddzial& d = NaOddzial();
    d.WyborOddzialu(kOddzial);
    d.UstawKierujacego(kLekarz);
    KvnDataSet& numery = *obj->dmRuchSzpitalny()->NumeryRuchuSzpitalnego();
    DoEdycji(numery);
    numery.FieldByName(QStringLiteral("NUMER")).SetAsInteger(5);
    EXPECT_EQ(Blad([&d] { d.acnZapisz->Execute(); }),
              QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"I");
    for (const char* tabela : {"DaneRuchuSzpitalnego", "RuchOddzialowy", "Zlecenia"})
        EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POBYT = :k").arg(QLatin1String(tabela)),
                      {pobyt}),
                  0)
            << tabela;
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :k AND WIZYTA = 1"), {pobyt}),
              0);
}

TEST_F(DecyzjeIzbyTest, FreeBedsCountTheSexAndTheOtherPatientsOrders) {
    Lozko(873, "M");
    Lozko(874, "K");
    Lozko(875);
    const int pacjentka = Pacjent("K");
    const int inny = Pacjent("M");
    for (const char* typ : {"I", "O", "C"})
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, :t, 'D', :z)"),
            {++m_klucze, inny, QString::fromLatin1(typ), kOddzial});
    Db().Exec(
        QStringLiteral(
            "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, 'I', 'D', :z)"),
        {++m_klucze, pacjentka, kOddzial});
    Pobyt(pacjentka);
    const struct {
        const char* opis;
        int oddzial;
        bool lozka;
        int wolne;
    } przypadki[] = {
        // The women's and the common bed, less the other patient's admission and waiting-list orders.
        {"ward with beds", kOddzial, true, 0},
        {"ward without bed management", kBezLozek, false, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        admission::TdlgNaOddzial& d = NaOddzial();
        d.WyborOddzialu(p.oddzial);
        EXPECT_EQ(d.ObslugaLozek(), p.lozka);
        EXPECT_EQ(d.WolneLozka(), p.wolne);
        EXPECT_EQ(d.lblWolneLozka->isHidden(), !p.lozka);
        EXPECT_EQ(d.eWolneLozka->isHidden(), !p.lozka);
        d.UstawKierujacego(kLekarz);
        if (p.lozka)
            interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad([&d] { d.Sprawdz(); }), p.lozka ? QStringLiteral("(abort)") : QString());
        EXPECT_EQ(interakcja.Script().Questions().size(), p.lozka ? 1 : 0);
        if (p.lozka) {
            EXPECT_EQ(interakcja.Script().Questions().value(0),
                      QStringLiteral("Brak wolnych łóżek, czy przyjąć pacjenta ?"));
        }
        interakcja.Script().Clear();
        obj->AnulujRuchSzpitalny();
        Otworz(pacjentka, obj->Pobyt());
    }
    // For the man: the men's and the common bed, less her admission order; his own do not count.
    EXPECT_EQ(TdmRuchSzpitalny::WolneLozka(kOddzial, inny, QStringLiteral("M")), 2 - 1);
}

TEST_F(DecyzjeIzbyTest, TheDaysBetweenArrivalAndAdmissionDecideTheQuestion) {
    const QDateTime poniedzialek(QDate(2026, 3, 9), QTime(23, 50));
    const struct {
        const char* opis;
        QDateTime przyjecie;
        QString blad;
        int pytan;
    } przypadki[] = {
        {"just after midnight", QDateTime(QDate(2026, 3, 10), QTime(0, 10)), {}, 0},
        {"two days on", QDateTime(QDate(2026, 3, 11), QTime(0, 10)), QStringLiteral("(abort)"), 1},
        {"before the arrival", QDateTime(QDate(2026, 3, 9), QTime(23, 40)),
         QStringLiteral("Data przyjęcia wcześniejsza od daty zgłoszenia"), 0},
    };
    const int pacjent = Pacjent();
    Pobyt(pacjent, poniedzialek);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        admission::TdlgNaOddzial& d = NaOddzial();
        d.WyborOddzialu(kBezLozek);
        d.UstawKierujacego(kLekarz);
        KvnDataSet& dane = *obj->dmRuchSzpitalny()->DaneRuchuSzpitalnego();
        dane.FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(p.przyjecie);
        if (p.pytan)
            interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad([&d] { d.Sprawdz(); }), p.blad);
        EXPECT_EQ(interakcja.Script().Questions().size(), p.pytan);
        if (p.pytan) {
            EXPECT_TRUE(
                interakcja.Script().Questions().value(0).contains(QStringLiteral(" minęła conajmniej doba")));
        }
        interakcja.Script().Clear();
        obj->AnulujRuchSzpitalny();
        Otworz(pacjent, obj->Pobyt());
    }
}

TEST_F(DecyzjeIzbyTest, CancellingTheWardDialogWritesNothing) {
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    admission::TdlgNaOddzial& d = NaOddzial();
    d.WyborOddzialu(kBezLozek);
    d.acnCancel()->Execute();
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"I");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM DaneRuchuSzpitalnego WHERE POBYT = :k"), {pobyt}), 0);
}

// --- Refusal ----------------------------------------------------------------------------------

TEST_F(DecyzjeIzbyTest, ARefusalProposesItsCodesAndNumbersTheBookOfItsYearAndUnit) {
    const int pacjent = Pacjent();
    int numer = 0;
    for (int i = 0; i < 2; ++i) {
        const int pobyt = Pobyt(pacjent, kTeraz.addSecs(60 * i));
        TdlgOdmowaPrzyjecia& d = Odmowa();
        const KvnDataSet& p = *obj->dmPobyty()->Pobyty();
        EXPECT_EQ(p.FieldByName(QStringLiteral("KODSWIADCZMZ")).AsString(), u"7.4");
        EXPECT_EQ(p.FieldByName(QStringLiteral("KODSWIADCZMZ3")).AsString(), u"4");
        EXPECT_EQ(p.FieldByName(QStringLiteral("ODM_DATA")).AsDateTime(),
                  p.FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime());
        EXPECT_EQ(Blad([&d] { d.acnZapisz->Execute(); }), QStringLiteral("Brak powodu odmowy"));
        PowodOdmowy(QStringLiteral("Brak wskazań"));
        d.acnZapisz->Execute();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"D");
        const int nowy =
            Db().Select(QStringLiteral("SELECT ZGL_NUMER FROM Pobyty WHERE KLUCZ = :k"), {pobyt}).toInt();
        EXPECT_EQ(nowy, numer + 1);
        numer = nowy;
    }
}

TEST_F(DecyzjeIzbyTest, CancellingTheRefusalLeavesTheStayAsItWas) {
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    TdlgOdmowaPrzyjecia& d = Odmowa();
    d.acnCancel()->Execute();
    EXPECT_EQ(obj->dmPobyty()->Pobyty()->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed(), u"I");
    EXPECT_EQ(
        Tekst(QStringLiteral("SELECT COALESCE(KODSWIADCZMZ, '') FROM Pobyty WHERE KLUCZ = :k"), {pobyt}),
        QString());
}

// --- Withdrawal and cancellation ----------------------------------------------------------------

TEST_F(DecyzjeIzbyTest, WithdrawingARefusalClearsItsNumberCodesReasonAndDate) {
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    Odmowa();
    PowodOdmowy(QStringLiteral("Brak wskazań"));
    odmowa->acnZapisz->Execute();
    WTransakcji(nullptr, [&] { obj->WycofanieDecyzjiWrotnii(kIzba); });
    EXPECT_EQ(Tekst(QStringLiteral(
                        "SELECT RODZAJ || '|' || COALESCE(ZGL_NUMER, 0) || '|' || COALESCE(KODSWIADCZMZ, '') "
                        "|| '|' || COALESCE(ODM_DATA, '') FROM Pobyty WHERE KLUCZ = :k"),
                    {pobyt}),
              QStringLiteral("I|0||"));
    Otworz(pacjent, pobyt);
    const KvnField* powod = obj->dmPobyty()->PobytyMemo()->FindField(QStringLiteral("PowodOdmowy"));
    EXPECT_TRUE(!powod || powod->AsString().isEmpty());
}

TEST_F(DecyzjeIzbyTest, WithdrawingAWardAdmissionLeavesNoWardExaminationAndFreesTheBed) {
    Lozko(876);
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    PrzyjmijNaOddzial();
    // The patient lies in a bed of the ward; another room's admission order stays.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LOZKO = 876 WHERE POBYT = :k"), {pobyt});
    Db().Exec(QStringLiteral("UPDATE Lozka SET STAN = 'Z', PACJENT = :p WHERE KLUCZ = 876"), {pacjent});
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, RODZAJ, TYP, STAN, ZLC_ZAKLAD) "
                             "VALUES (:k, :p, :b, 'J', 'I', 'W', :z)"),
              {++m_klucze, pacjent, pobyt, kInnaIzba});
    Otworz(pacjent, pobyt);
    WTransakcji(nullptr, [&] { obj->WycofanieDecyzjiWrotnii(kIzba); });
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"I");
    for (const char* tabela : {"DaneRuchuSzpitalnego", "RuchOddzialowy"})
        EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POBYT = :k").arg(QLatin1String(tabela)),
                      {pobyt}),
                  0)
            << tabela;
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :k AND WIZYTA = 1"), {pobyt}),
              0)
        << "a later admission finds one ward examination";
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :k AND WIZYTA = 0"), {pobyt}),
              1)
        << "the admission room's examination stays";
    EXPECT_EQ(Tekst(QStringLiteral("SELECT STAN FROM Lozka WHERE KLUCZ = 876"), {}), u"W");
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :k AND RODZAJ = 'J'"), {pobyt}),
              1);
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :k AND ZLC_ZAKLAD = :z"),
                  {pobyt, kInnaIzba}),
              1);
}

TEST_F(DecyzjeIzbyTest, WithdrawingAWaitingListDecisionDeletesOnlyItsPendingOrder) {
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    Db().Exec(QStringLiteral(
                  "UPDATE Pobyty SET RODZAJ = 'O', ZGL_NUMER = 3, KODSWIADCZMZ = '7.4' WHERE KLUCZ = :k"),
              {pobyt});
    for (const char* stan : {"D", "W"})
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP, STAN) VALUES (:k, :p, :b, 'C', :s)"),
                  {++m_klucze, pacjent, pobyt, QString::fromLatin1(stan)});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP, STAN) VALUES (:k, :p, :b, 'I', 'D')"),
              {++m_klucze, pacjent, pobyt});
    Otworz(pacjent, pobyt);
    WTransakcji(nullptr, [&] { obj->WycofanieDecyzjiWrotnii(kIzba); });
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ || COALESCE(ZGL_NUMER, 0) FROM Pobyty WHERE KLUCZ = :k"),
                    {pobyt}),
              u"I0");
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :k AND TYP = 'C' AND STAN = 'D'"),
            {pobyt}),
        0);
    EXPECT_EQ(Ile(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE POBYT = :k"), {pobyt}), 2);
}

TEST_F(DecyzjeIzbyTest, ACancelledRefusalMarksItsRecordsOfTheUnit) {
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    Odmowa();
    PowodOdmowy(QStringLiteral("Porada"));
    odmowa->acnZapisz->Execute();
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP, STAN, ZAKLAD) VALUES (:k, "
                             ":p, :b, 'L', 'D', :z)"),
              {++m_klucze, pacjent, pobyt, kIzba});
    WTransakcji(nullptr, [&] { obj->AnulowaniePobytuWrotnii(kIzba); });
    EXPECT_EQ(Tekst(QStringLiteral("SELECT ANULOWANO FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), u"T");
    EXPECT_EQ(Tekst(QStringLiteral("SELECT ANULOWANO FROM Historia WHERE POBYT = :k"), {pobyt}), u"T");
    EXPECT_EQ(Tekst(QStringLiteral("SELECT ANULOWANO FROM Zlecenia WHERE POBYT = :k"), {pobyt}), u"T");
}

// --- The visit form ---------------------------------------------------------------------------------

// A stay that arrived two days ago is read-only without the archive right; SYSDBA edits it.
TEST_F(DecyzjeIzbyTest, AnOldStayIsEditableOnlyWithTheArchiveRightOrBySysdba) {
    PrawoDoIzby();
    const int pacjent = Pacjent();
    Pobyt(pacjent, kTeraz.addDays(-2));
    QPointer<TfrmWrotnia> okno;
    OpenForm(okno, {.ParamObject = obj.get(), .ZakladOrg = kIzba, .NazwaZakladuOrg = QStringLiteral("Izba")});
    ASSERT_TRUE(okno);
    const struct {
        const char* opis;
        const char* uzytkownik;
        bool archiwum;
        bool moze;
    } przypadki[] = {{"a user", "LEKARZ", false, false},
                     {"a user with the archive right", "LEKARZ", true, true},
                     {"SYSDBA", "SYSDBA", false, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        program->UserId = QString::fromLatin1(p.uzytkownik);
        okno->FUprawnieniaArchiwum = p.archiwum;
        okno->KvnTestForm();
        EXPECT_EQ(okno->GetFormState(QStringLiteral("CANEDIT")), p.moze);
        EXPECT_EQ(obj->FCanEditWrotnia, p.moze);
    }
    ReleaseForm(okno);
}

// "Typ pobytu" offers the hospital's stay types, not the clinic's kinds of visit; argument 0 leaves
// the arrival, the basis and the diagnoses: no decisions, no deletion, no attachments, no form sets.
TEST_F(DecyzjeIzbyTest, TheVisitFormOffersStayTypesAndItsBasicModeLeavesTheDecisionsOut) {
    PrawoDoIzby();
    program->Params.SetParamText(QStringLiteral("[TypyPobytowSzpitalnych]\r\n1;Planowy\r\n2;Nagły;3\r\n"));
    const auto gabinety = [this] {
        program->SetDictionary(QString(), QStringLiteral("TypWizytyWGabinecie"),
                               QStringLiteral("W=Wizyta w gabinecie\r\n"), aplmClear);
        program->DictionaryChange(QString(), QStringLiteral("TypWizytyWGabinecie"));
    };
    gabinety();
    const int pacjent = Pacjent();
    Pobyt(pacjent);
    for (const bool podstawowe : {false, true}) {
        SCOPED_TRACE(podstawowe ? "basic data only" : "the whole form");
        QPointer<TfrmWrotnia> okno;
        OpenForm(okno, {.Args = {podstawowe},
                        .ParamObject = obj.get(),
                        .ZakladOrg = kIzba,
                        .NazwaZakladuOrg = QStringLiteral("Izba")});
        ASSERT_TRUE(okno);
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        auto* typ = okno->rmkPodstawaPrzyjecia->findChild<TKvnDBComboBox*>(QStringLiteral("cbTYPWIZYTY"));
        ASSERT_TRUE(typ);
        // A later change of the clinic's dictionary does not reach the stay types.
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

        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(okno->TylkoPodstawowe(), podstawowe);
        for (TKvnCustomAction* a : std::initializer_list<TKvnCustomAction*>{
                 okno->actUsun, okno->actNaOddzial, okno->actDoOczekujacych, okno->actOdmowa,
                 okno->actWycofanieDecyzji, okno->actZalaczniki})
            EXPECT_EQ(a->isVisible(), !podstawowe && (a != okno->actZalaczniki || module->Dokumenty()))
                << a->text().toStdString();
        EXPECT_EQ(okno->pnlDecyzja->isHidden(), podstawowe);
        EXPECT_TRUE(okno->actZapisz->isVisible());
        // The examination's form set of the unit is read only by the whole form.
        EXPECT_EQ(okno->MemoEditBadanie->Zestaw(), podstawowe ? QString() : QStringLiteral("IP1"));
    }
}

// A stay sent to the waiting list opens the AP-KOLCE dialog on its waiting order (mode "Z").
TEST_F(DecyzjeIzbyTest, AWaitingStayOpensTheApKolceDialogOnItsOrder) {
    PrawoDoIzby();
    const int pacjent = Pacjent();
    const int pobyt = Pobyt(pacjent);
    const int zlecenie = ++m_klucze;
    Db().Exec(QStringLiteral("UPDATE Pobyty SET RODZAJ = 'O' WHERE KLUCZ = :k"), {pobyt});
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, TYP, PACJENT, POBYT, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, "
                       "NA_KIEDY, STAN, W_KOLEJCE, NR_KOLEJKI, PRZYPADEK) VALUES (:k, 'C', :p, :b, :z, "
                       ":w, :d, :n, 'D', 'K', 1, '1')"),
        {zlecenie, pacjent, pobyt, kIzba, kOddzial, kTeraz, kTeraz.addDays(30)});
    Otworz(pacjent, pobyt);
    obj->dmZlecenieBiezace()->ZleceniaOtworz(zlecenie);
    QPointer<TfrmWrotnia> okno;
    OpenForm(okno, {.ParamObject = obj.get(), .ZakladOrg = kIzba, .NazwaZakladuOrg = QStringLiteral("Izba")});
    ASSERT_TRUE(okno);
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    okno->KvnTestForm();
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->actAP_KOLCE->isVisible());
    ASSERT_TRUE(okno->actAP_KOLCE->isEnabled());
    KvnModalScope modalne;
    int otwarte = 0;
    int zakladki = 0;
    modalne.Next(Work<TdlgAP_KOLCE>([&](TdlgAP_KOLCE& d) {
        otwarte = Liczba(*d.dmZlecenia()->Zlecenia(), "KLUCZ");
        zakladki = d.pcGlowny->count();
    }));
    okno->actAP_KOLCE->trigger();
    EXPECT_EQ(modalne.Runs(), 1);
    EXPECT_EQ(otwarte, zlecenie);
    EXPECT_EQ(zakladki, 3) << "the order's, the message's and the history's tabs";
}

} // namespace
