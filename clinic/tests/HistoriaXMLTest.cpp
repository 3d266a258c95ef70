#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 8501;
constexpr int kInny = 8502;
constexpr int kPobyt = 8511;
constexpr int kOsoba = 8521;

class HistoriaXMLTest : public SysdbaSessionTest {
protected:
    HistoriaXMLTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Łoś', 'Jerzy')"),
            {kOsoba});
        // The visit's row (type 'A') with three NFZ messages, and a deleted stay's row.
        database->Exec(
            QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ, "
                           "OSTATNI_LP_NFZ) VALUES (8531, :pc, :pb, 2, 'A', 'PS', 2)"),
            {kPacjent, kPobyt});
        database->Exec(
            QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, USUNIETE) "
                           "VALUES (8532, :pc, :pb, 0, 'S', 'T')"),
            {kPacjent, kPobyt});
        database->Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP) "
                                      "VALUES (8533, :pc, 8512, 0, 'S')"),
                       {kInny});
        const struct {
            int historia;
            int lp;
            const char* rodzaj;
            const char* opis;
            const char* poprawnosc;
            int wersja;
        } pozycje[] = {
            {8531, 1, "NFZ", "WS", nullptr, 4},   {8531, 2, "NFZ", "PS", "N", 5},
            {8531, 3, "PE", nullptr, nullptr, 0}, {8531, 4, "NFZ", "PS", "T", 6},
            {8532, 1, "JGP", "ZG", "T", 0},       {8533, 1, "NFZ", "WR", nullptr, 0},
        };
        for (const auto& p : pozycje)
            database->Exec(
                QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, "
                               "POPRAWNOSC, WERSJA_POBYTU, WERSJA_ROZL_POBYTU, UTWORZYL, UTWORZONO, XML) "
                               "VALUES (:h, :lp, :r, :o, :p, :w, :w2, :u, '2026-03-05 10:20', '<a/>')"),
                {p.historia, p.lp, QString::fromLatin1(p.rodzaj),
                 p.opis ? QVariant(QString::fromLatin1(p.opis)) : QVariant(),
                 p.poprawnosc ? QVariant(QString::fromLatin1(p.poprawnosc)) : QVariant(), p.wersja,
                 p.wersja * 10, kOsoba});
    }

    static QStringList Opisy(TKvnClientDataSet& d) {
        QStringList opisy;
        for (d.First(); !d.Eof(); d.Next())
            opisy << QStringLiteral("%1/%2 %3")
                         .arg(d.FieldByName(QStringLiteral("HISTORIAXML")).AsInteger())
                         .arg(d.FieldByName(QStringLiteral("LP")).AsInteger())
                         .arg(d.FieldByName(QStringLiteral("TrescKomunikatu")).AsString());
        return opisy;
    }
};

TEST_F(HistoriaXMLTest, TheRowsOfAVisitAndKindWithTheVersionsOfTheLastNfzMessage) {
    const struct {
        const char* typ;
        int wizyta;
        QList<int> klucze;
        int wersja;
    } cases[] = {
        {"A", 2, {8531}, 5}, {"R", 2, {8531}, 5}, {"", 2, {8531}, 5}, {"S", 2, {}, 0}, {"S", 0, {8532}, 0},
    };
    for (const auto& c : cases) {
        TdmHistoriaXML dm;
        dm.HistoriaXMLOtworz(kPacjent, kPobyt, c.wizyta, QString::fromLatin1(c.typ), true);
        TKvnClientDataSet& h = *dm.HistoriaXML();
        QList<int> klucze;
        for (h.First(); !h.Eof(); h.Next())
            klucze << h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(klucze, c.klucze) << c.typ << c.wizyta;
        EXPECT_EQ(dm.Wersja_pobytu(), c.wersja) << c.typ << c.wizyta;
        EXPECT_EQ(dm.WersjaRozlPobytu(), c.wersja * 10) << c.typ << c.wizyta;
    }
    TdmHistoriaXML dm;
    dm.HistoriaXMLOtworz(8531, false);
    EXPECT_EQ(dm.HistoriaXML()->FieldByName(QStringLiteral("STATUS_NFZ")).AsString().trimmed(), u"PS");
    EXPECT_EQ(dm.Wersja_pobytu(), 0);
}

TEST_F(HistoriaXMLTest, PositionsOfAConditionOrOfThePatientWithTheirDescriptions) {
    TdmHistoriaXML dm;
    dm.PozHistoriiXMLOtworz(QStringLiteral(" PX.HistoriaXML = :h AND PX.Rodzaj = 'NFZ' "), {8531});
    TKvnClientDataSet& p = *dm.PozycjeHistoriXML();
    EXPECT_EQ(Opisy(p), (QStringList{QStringLiteral("8531/1 Wyslane sprawozdanie"),
                                     QStringLiteral("8531/2 Potwierdzone sprawozdanie (błędne)"),
                                     QStringLiteral("8531/4 Potwierdzone sprawozdanie (poprawne)")}));
    p.First();
    EXPECT_EQ(p.FieldByName(QStringLiteral("KtoUtworzyl")).AsString(), u"Łoś Jerzy");
    EXPECT_EQ(p.FieldByName(QStringLiteral("XML")).AsString(), u"<a/>");
    EXPECT_EQ(p.FieldByName(QStringLiteral("UTWORZONO")).AsDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 20)));

    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPacjent);
    dm.PozHistoriiXMLOtworz(o);
    EXPECT_EQ(Opisy(p), (QStringList{QStringLiteral("8531/1 Wyslane sprawozdanie"),
                                     QStringLiteral("8531/2 Potwierdzone sprawozdanie (błędne)"),
                                     QStringLiteral("8531/3 "),
                                     QStringLiteral("8531/4 Potwierdzone sprawozdanie (poprawne)"),
                                     QStringLiteral("8532/1 Dane dla grupera - usunięte")}));

    dm.PozHistoriiXMLOtworz(QString());
    EXPECT_FALSE(p.Active());
}

} // namespace
