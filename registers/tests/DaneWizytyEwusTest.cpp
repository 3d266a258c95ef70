#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

const QString kBrakOddzialu = QStringLiteral("Brak lub błędny oddział NFZ w danych instalacji");
const QString kBrakTypu = QStringLiteral("Brak typu świadczeniodawcy w danych instalacji");
const QString kBrakIdentyfikatora =
    QStringLiteral("Brak identyfikatora świadczeniodawcy w danych instalacji");

class DaneWizytyEwusTest : public SysdbaSessionTest {
protected:
    DaneWizytyEwusTest() : SysdbaSessionTest(TestProgram::Bound) {}
};

TEST_F(DaneWizytyEwusTest, InstallationDataByBranch) {
    struct Case {
        const char* opis;
        std::optional<QString> oddzial; // an installation row of that branch; none: the program's settings
        QString kodSwiadcz;
        QString kch;
        QString ewusTyp;
        QString ewusIdent;
        QString blad;
        QString typ;
        QString ident;
    };
    const std::vector<Case> cases = {
        {"branch 02 needs no type", QStringLiteral("02"), QStringLiteral("55"), {}, {}, {}, {}, {}, {}},
        {"branch 07 needs no type", QStringLiteral("07"), {}, {}, {}, {}, {}, {}, {}},
        {"branch 17 does not exist", QStringLiteral("17"), {}, {}, {}, {}, kBrakOddzialu, {}, {}},
        {"no branch", QString(), {}, {}, {}, {}, kBrakOddzialu, {}, {}},
        // "1" is found inside "01;04;..." but is no branch.
        {"branch 1", QStringLiteral("1"), QStringLiteral("55"), {}, {}, {}, kBrakOddzialu, {}, {}},
        {"branch 01 takes the provider code",
         QStringLiteral("01"),
         QStringLiteral("0112345"),
         {},
         {},
         {},
         {},
         QStringLiteral("SWD"),
         QStringLiteral("0112345")},
        {"branch 01 without a provider code",
         QStringLiteral("01"),
         QString(),
         {},
         {},
         {},
         kBrakIdentyfikatora,
         QStringLiteral("SWD"),
         {}},
        {"settings: 04 with lek",
         std::nullopt,
         {},
         QStringLiteral("04"),
         QStringLiteral("lek"),
         {},
         {},
         QStringLiteral("LEK"),
         {}},
        {"settings: 04 SWD without identifier",
         std::nullopt,
         {},
         QStringLiteral("04"),
         QStringLiteral("SWD"),
         {},
         kBrakIdentyfikatora,
         QStringLiteral("SWD"),
         {}},
        {"settings: 04 SWD with identifier",
         std::nullopt,
         {},
         QStringLiteral("04"),
         QStringLiteral("swd"),
         QStringLiteral("0412"),
         {},
         QStringLiteral("SWD"),
         QStringLiteral("0412")},
        {"settings: 04 without type", std::nullopt, {}, QStringLiteral("04"), {}, {}, kBrakTypu, {}, {}},
        {"settings: 12 with an unknown type",
         std::nullopt,
         {},
         QStringLiteral("12"),
         QStringLiteral("XYZ"),
         {},
         kBrakTypu,
         QStringLiteral("XYZ"),
         {}},
        {"settings: 15 needs no type",
         std::nullopt,
         {},
         QStringLiteral("15"),
         QStringLiteral("SWD"),
         {},
         {},
         {},
         {}},
    };
    int klucz = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        int instalacja = 0;
        if (c.oddzial) {
            instalacja = ++klucz;
            Db().Exec(QStringLiteral(
                          "INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (:k, :o, :s)"),
                      {instalacja, *c.oddzial, c.kodSwiadcz});
        }
        program->Variables.ClearAll();
        program->Variables.WriteAsString(QStringLiteral("domyslne"), QStringLiteral("KCh"), c.kch);
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_TYP"), c.ewusTyp);
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_IDENT"), c.ewusIdent);
        TobjDaneWizyty obj;
        QString blad;
        try {
            obj.UstawInstalacjeEWUS(instalacja);
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        EXPECT_EQ(blad, c.blad);
        EXPECT_EQ(obj.Ewus_NFZ(), c.oddzial ? *c.oddzial : c.kch);
        EXPECT_EQ(obj.Ewus_typ(), c.typ);
        EXPECT_EQ(obj.Ewus_ident(), c.ident);
    }
}

TEST_F(DaneWizytyEwusTest, TheLatestAnswerOfTheDayGoesIntoADocument) {
    constexpr int kPacjent = 951;
    const QString xml = QStringLiteral(
        "<ns2:status_cwu_odp xmlns:ns2=\"urn:cwu\" id_operacji=\"%1\"%2><ns2:status_cwu>1</ns2:status_cwu>"
        "</ns2:status_cwu_odp>");
    const auto odpowiedz = [&](const QDateTime& data, const char* test, const QVariant& dane,
                               const QVariant& numer, const QVariant& tytul, const QVariant& podstawa) {
        Db().Exec(
            QStringLiteral("INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE, NR_OSW, "
                           "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_PDST) VALUES (:p, :d, :t, :x, :n, :u, :o)"),
            {kPacjent, data, QString::fromLatin1(test), dane, numer, tytul, podstawa});
    };
    // 3 March: a statement, then an answer without its time, then a refusal that does not count.
    odpowiedz(QDateTime(QDate(2026, 3, 3), QTime(0, 0)), "OSO", {}, 77, QStringLiteral("BZ"),
              QStringLiteral("4"));
    odpowiedz(QDateTime(QDate(2026, 3, 3), QTime(9, 15)), "11", xml.arg(QStringLiteral("OP-1"), QString()),
              {}, {}, {});
    odpowiedz(QDateTime(QDate(2026, 3, 3), QTime(11, 0)), "10", xml.arg(QStringLiteral("OP-X"), QString()),
              {}, {}, {});
    // 4 March: an answer with its time; 5 March: a statement of the patient.
    odpowiedz(QDateTime(QDate(2026, 3, 4), QTime(8, 0)), "11",
              xml.arg(QStringLiteral("OP-2"), QStringLiteral(" data_czas_operacji=\"2026-03-04T07:59:58\"")),
              {}, {}, {});
    odpowiedz(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), "OSW", {}, 78, QStringLiteral("PR"),
              QStringLiteral("1"));

    TobjDaneWizyty obj;
    struct Case {
        QDate dzien;
        QString wartosc, numer;
        QDateTime wystawiony;
        QString typDokum, tytul, oswTyp, podstawa;
    };
    const std::vector<Case> cases = {
        {QDate(2026, 3, 3), "11", "OP-1", QDateTime(QDate(2026, 3, 3), QTime(9, 15)), "W", "EL", {}, {}},
        {QDate(2026, 3, 4), "11", "OP-2", QDateTime(QDate(2026, 3, 4), QTime(7, 59, 58)), "W", "EL", {}, {}},
        {QDate(2026, 3, 5), "OSW", "78", QDateTime(QDate(2026, 3, 5), QTime(0, 0)), "O", "PR", "P", "1"},
    };
    obj.dmPobyty()->SetKluczPobytu(0);
    TKvnClientDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    const auto pole = [&pobyt](const char* nazwa) {
        return pobyt.FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dzien.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(obj.Pobierz_EWUS(kPacjent, QDateTime(c.dzien, QTime(17, 0))));
        EXPECT_EQ(obj.Ewus_wartosc(), c.wartosc);
        EXPECT_EQ(obj.Ewus_numer(), c.numer);
        EXPECT_EQ(obj.Ewus_data_wyst(), c.wystawiony);
        TobjDaneWizyty::WyczyscUbezpieczenie(pobyt);
        obj.DaneZEwusDoDataSeta(pobyt, QDateTime(c.dzien, QTime(17, 0)));
        EXPECT_EQ(pole("DOK_UBEZP_TYP_DOKUM"), c.typDokum);
        EXPECT_EQ(pole("DOK_UBEZP_NUMER"), c.numer);
        EXPECT_EQ(pole("DOK_UBEZP_TYTUL_UBEZP"), c.tytul);
        EXPECT_EQ(pole("DOK_UBEZP_OSW_TYP"), c.oswTyp);
        EXPECT_EQ(pole("DOK_UBEZP_OSW_PDST"), c.podstawa);
        EXPECT_EQ(pobyt.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")).AsDateTime(),
                  QDateTime(c.dzien, QTime(0, 0)));
        EXPECT_EQ(pobyt.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")).AsDateTime(),
                  QDateTime(c.dzien, QTime(0, 0)));
    }
    // The guardian's statement gives kind 'O'; a day without an answer keeps what was read.
    Db().Exec(QStringLiteral("DELETE FROM Odpowiedzi_ewus WHERE PACJENT = :p AND TEST_CWU = '11'"),
              {kPacjent});
    ASSERT_TRUE(obj.Pobierz_EWUS(kPacjent, QDateTime(QDate(2026, 3, 3), QTime(23, 0))));
    obj.DaneZEwusDoDataSeta(pobyt, QDateTime(QDate(2026, 3, 3), QTime(23, 0)));
    EXPECT_EQ(pole("DOK_UBEZP_OSW_TYP"), QStringLiteral("O"));
    EXPECT_EQ(pole("DOK_UBEZP_NUMER"), QStringLiteral("77"));
    EXPECT_FALSE(obj.Pobierz_EWUS(kPacjent, QDateTime(QDate(2026, 3, 6), QTime(8, 0))));
    EXPECT_EQ(obj.Ewus_wartosc(), QStringLiteral("OSO"));

    // Clearing leaves the payer, its branch and the period alone.
    pobyt.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
    pobyt.FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).SetAsString(QStringLiteral("07"));
    TobjDaneWizyty::WyczyscUbezpieczenie(pobyt);
    for (const char* nazwa : {"DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_NUMER", "DOK_UBEZP_TYTUL_UBEZP",
                              "DOK_UBEZP_OSW_TYP", "DOK_UBEZP_OSW_PDST", "DOK_UBEZP_DATA_WYST"})
        EXPECT_TRUE(pobyt.FieldByName(QString::fromLatin1(nazwa)).IsNull()) << nazwa;
    EXPECT_EQ(pole("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N"));
    EXPECT_EQ(pole("DOK_UBEZP_ODDZIAL_NFZ"), QStringLiteral("07"));
    EXPECT_FALSE(pobyt.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")).IsNull());
    obj.dmPobyty()->PobytyAnuluj();
}

} // namespace
