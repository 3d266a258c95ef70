#include "admission/pPacjenciWrotnii.h"
#include "admission/tests/DaneIzby.h"
#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/os/KvnClock.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/ReportPdf.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The admission room's books over stays of two admission rooms in March 2026.

namespace {

constexpr int kIzba = 901;
constexpr int kInnaIzba = 902;
constexpr int kOddzial = 903;
constexpr int kLekarz = 904;
constexpr int kPierwszyPacjent = 910;

class PacjenciWrotniiTest : public SysdbaSessionTest {
protected:
    PacjenciWrotniiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        for (const auto& [z, nazwa, grupa] :
             {std::tuple{kIzba, "Izba A", "I"}, std::tuple{kInnaIzba, "Izba B", "I"},
              std::tuple{kOddzial, "Oddział Wewnętrzny", "O"}})
            d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                                  "VALUES (:k, :n, :g, 'T', 'T')"),
                   {z, QString::fromUtf8(nazwa), QString::fromLatin1(grupa)});
        DodajLekarza(d, kLekarz);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM DaneRuchuSzpitalnego",
                              "DELETE FROM RuchOddzialowy", "DELETE FROM Historia", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        ReleaseForm(okno);
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    // A patient of that surname and his stay of the kind, arrived then in the room: the stay's key.
    int Pobyt(const char* nazwisko, const QDateTime& przybycie, const char* rodzaj = "I", int izba = kIzba) {
        const int pacjent = kPierwszyPacjent + m_n;
        const int pobyt = 48000 + m_n++;
        Db().Exec(
            QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, 'Jan') "
                           "MATCHING (KLUCZ)"),
            {pacjent, QString::fromUtf8(nazwisko)});
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_NUMER, "
                                 "ZGL_ZAKLAD, ZGL_OSOBA) VALUES (:k, :p, :r, :d, 2026, :n, :z, :o)"),
                  {pobyt, pacjent, QString::fromLatin1(rodzaj), przybycie, m_n, izba, kLekarz});
        return pobyt;
    }

    TprnPacjenciWrotnii& Okno(int izba = kIzba) {
        OpenForm(okno, {.Args = {QString(), izba, izba > 0 ? QStringLiteral("Izba A") : QString()},
                        .ParamObject = obj.get()});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    QString Pdf(const QString& kod, const QDate& od, const QDate& do_) {
        EXPECT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
        okno->DataOd->setDate(od);
        okno->DataDo->setDate(do_);
        return WydrukDoPdf(*okno, katalog.filePath(kod + QStringLiteral(".pdf")), true);
    }

    QTemporaryDir katalog;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TprnPacjenciWrotnii> okno;
    int m_n = 0;
};

TEST_F(PacjenciWrotniiTest, TheListOfOneDayHoldsTheArrivalsFromItsMidnightToTheNext) {
    Pobyt("Przedtem", QDateTime(QDate(2026, 3, 4), QTime(23, 59)));
    Pobyt("Pólnocny", QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    Pobyt("Wieczorny", QDateTime(QDate(2026, 3, 5), QTime(23, 59)));
    Pobyt("Nazajutrz", QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    Pobyt("Obcy", QDateTime(QDate(2026, 3, 5), QTime(12, 0)), "I", kInnaIzba);
    Okno();
    const QString tekst = Pdf(QStringLiteral("WPI"), QDate(2026, 3, 5), QDate(2026, 3, 5));
    EXPECT_TRUE(KvnPdfText::InOrder(tekst, {QStringLiteral("WYKAZ PACJENTÓW IZBY PRZYJĘĆ"),
                                            QStringLiteral("Pólnocny"), QStringLiteral("Wieczorny")}))
        << tekst.toStdString();
    for (const char* nie : {"Przedtem", "Nazajutrz", "Obcy"})
        EXPECT_FALSE(tekst.contains(QString::fromUtf8(nie))) << nie;
}

// Opened without a room, the printout offers the active served admission rooms by name after an
// empty choice; a room given by the caller is the only one, fixed.
TEST_F(PacjenciWrotniiTest, WithoutARoomGivenTheActiveServedRoomsAreOffered) {
    for (const auto& [z, nazwa, modul, aktywny] :
         {std::tuple{905, "Izba 0 nieczynna", "T", "N"}, std::tuple{906, "Izba 0 obca", "N", "T"},
          std::tuple{907, "Izba C", "T", ""}})
        Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                                 "VALUES (:k, :n, 'I', :m, NULLIF(:a, ''))"),
                  {z, QString::fromUtf8(nazwa), QString::fromLatin1(modul), QString::fromLatin1(aktywny)});
    const auto pozycje = [this] {
        QList<std::pair<QString, int>> wynik;
        for (int i = 0; i < okno->Izba->count(); ++i)
            wynik.append({okno->Izba->itemText(i), okno->Izba->itemData(i).toInt()});
        return wynik;
    };
    Okno(0);
    EXPECT_EQ(pozycje(), (QList<std::pair<QString, int>>{{QString(), 0},
                                                         {QStringLiteral("Izba A"), kIzba},
                                                         {QStringLiteral("Izba B"), kInnaIzba},
                                                         {QStringLiteral("Izba C"), 907}}));
    EXPECT_TRUE(okno->Izba->isEnabled());
    ReleaseForm(okno);
    Okno();
    EXPECT_EQ(pozycje(), (QList<std::pair<QString, int>>{{QStringLiteral("Izba A"), kIzba}}));
    EXPECT_FALSE(okno->Izba->isEnabled());
    Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ IN (905, 906, 907)"));
}

TEST_F(PacjenciWrotniiTest, TheBooksFixTheirRangeOfStayKinds) {
    TprnPacjenciWrotnii& o = Okno();
    const struct {
        const char* kod;
        int zakres;
        bool zmiana;
    } cases[] = {{"POD", 3, false}, {"KPS", 2, false}, {"WPI", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod);
        ASSERT_TRUE(o.FindReport(QString::fromLatin1(c.kod)));
        o.ChangeReport();
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(o.Zakres->ItemIndex(), c.zakres);
        EXPECT_EQ(o.Zakres->isEnabled(), c.zmiana);
    }
}

TEST_F(PacjenciWrotniiTest, AClickOnATaggedPatientHandsPatientAndStayToTheProgram) {
    TprnPacjenciWrotnii& o = Okno();
    KvnInteractionScope interaction;
    o.KlikniecieWRaporcie(QStringLiteral("911;48001"));
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Pobranie pobytu z raportu\n\rtylko z programu dla izby przyjęć")});
    QList<std::pair<int, int>> wybrane;
    o.OnPobytWybrany = [&wybrane](int p, int s) { wybrane.append({p, s}); };
    for (const char* tag : {"911;48001", "911;0", "x;48001", "", "911"})
        o.KlikniecieWRaporcie(QString::fromLatin1(tag));
    ASSERT_EQ(wybrane.size(), 1);
    EXPECT_EQ(wybrane.first(), std::make_pair(911, 48001));
    EXPECT_EQ(o.FPacjent, 911);
    EXPECT_EQ(o.FPobyt, 48001);
}

TEST_F(PacjenciWrotniiTest, TheBookOfHospitalStaysShowsTheLatestYearsBookNumberAndTheWards) {
    const int pobyt = Pobyt("Szpitalny", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), "S");
    Pobyt("Odprawiony", QDateTime(QDate(2026, 3, 5), QTime(10, 0)), "D");
    Db().Exec(QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, "
                             "CHOROBAZAS1) VALUES (49001, :p, :pac, 'O', :d, 'S72.0')"),
              {pobyt, kPierwszyPacjent, QDateTime(QDate(2026, 3, 5), QTime(9, 30))});
    Db().Exec(QStringLiteral("DELETE FROM ICD_10 WHERE KOD = 'S72'"));
    Db().Exec(
        QStringLiteral("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA) VALUES ('S72', '0', 'Złamanie szyjki')"));
    for (const auto& [klucz, rok, numer] : {std::tuple{49011, 2025, 917}, std::tuple{49012, 2026, 33}})
        Db().Exec(
            QStringLiteral(
                "INSERT INTO NumeryRuchuSzpitalnego (KLUCZ, KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) "
                "VALUES (:k, 49001, :r, :z, :n, 0)"),
            {klucz, rok, kOddzial, numer});
    Db().Exec(
        QStringLiteral(
            "INSERT INTO RuchOddzialowy (ROK, NUMER, POBYT, PACJENT, WIZYTA, ZAKLAD, STAN, POWROT, PRZ_DATA, "
            "LEKARZ) VALUES (2026, 5, :p, :pac, 1, :z, 'O', 0, :d, :l)"),
        {pobyt, kPierwszyPacjent, kOddzial, QDateTime(QDate(2026, 3, 5), QTime(9, 30)), kLekarz});
    TprnPacjenciWrotnii& o = Okno();
    o.DaneRuchuPobytu(pobyt);
    ASSERT_EQ(o.DaneRuchu()->RecordCount(), 1);
    EXPECT_EQ(o.DaneRuchu()->FieldByName(QStringLiteral("Ksiega")).AsString(), QStringLiteral("33/2026"));
    ASSERT_EQ(o.OddzialyPobytu()->RecordCount(), 1);
    EXPECT_EQ(o.OddzialyPobytu()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
              QStringLiteral("Oddział Wewnętrzny"));
    EXPECT_EQ(o.DaneRuchu()->FieldByName(QStringLiteral("RozpoznanieWypisowe")).AsString(),
              QStringLiteral("Złamanie szyjki"))
        << "the discharge diagnosis is described, not only coded";
    const QString tekst = Pdf(QStringLiteral("KPS"), QDate(2026, 3, 1), QDate(2026, 3, 20));
    EXPECT_TRUE(
        KvnPdfText::InOrder(tekst, {QStringLiteral("KSIĘGA POBYTÓW W SZPITALU"), QStringLiteral("Szpitalny"),
                                    QStringLiteral("33/2026"), QStringLiteral("Złamanie szyjki"),
                                    QStringLiteral("Oddział Wewnętrzny")}))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Odprawiony"))) << "a refusal is not a hospital stay";
    EXPECT_FALSE(tekst.contains(QStringLiteral("917/2025")));
}

} // namespace
