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

// A row of NFZ positions 1-3 that the store signs as the next position, or for which it stores
// documents of a given length.
class HistoriaXMLZapisTest : public HistoriaXMLTest {
protected:
    static constexpr int kWiersz = 8541;
    static constexpr int kPobytZapisu = 8542;

    void SetUp() override {
        HistoriaXMLTest::SetUp();
        Przygotuj();
    }

    static void Przygotuj() {
        database->Exec(QStringLiteral("DELETE FROM PozycjeHistoriXML WHERE HistoriaXML IN "
                                      "(SELECT KLUCZ FROM HistoriaXML WHERE POBYT = :pb)"),
                       {kPobytZapisu});
        database->Exec(QStringLiteral("DELETE FROM HistoriaXML WHERE POBYT = :pb"), {kPobytZapisu});
        database->Exec(
            QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ, "
                           "OSTATNI_LP_NFZ, OSTATNIO_PODPISANE) VALUES (:k, :pc, :pb, 5, 'A', 'WS', 3, "
                           "'2026-01-02 08:00')"),
            {kWiersz, kPacjent, kPobytZapisu});
        for (int lp = 1; lp <= 3; ++lp)
            database->Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, "
                                          "OPIS_KOMUNIKATU, WERSJA_POBYTU, WERSJA_ROZL_POBYTU) "
                                          "VALUES (:k, :lp, 'NFZ', 'WS', :w, :w2)"),
                           {kWiersz, lp, lp + 10, lp + 20});
    }

    QVariant Kolumna(const QString& sql, const QVariantList& params) {
        auto q = module->NewQuery();
        module->QuickExecSQL(*q, {sql}, params);
        return q->Eof() ? QVariant() : q->Fields(0).Value();
    }
};

TEST_F(HistoriaXMLZapisTest, ASignatureTakesTheNextPositionOfTheRowWhateverItsKind) {
    const struct {
        const char* nazwa;
        int kluczDanych;
        bool podpisaneTeraz;
    } cases[] = {{"the whole record", 0, true}, {"one part of it", 77, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        Przygotuj();
        TdmHistoriaXML dm;
        dm.OtworzPodpisy(kPacjent, kPobytZapisu, 5, QStringLiteral("A"), QStringLiteral("01"),
                         QStringLiteral("2"), c.kluczDanych);
        dm.ZapiszPodpis(QStringLiteral("<podpis/>"));

        TKvnClientDataSet& h = *dm.HistoriaXML();
        EXPECT_EQ(h.FieldByName(QStringLiteral("OSTATNI_LP_PE")).AsInteger(), 4);
        EXPECT_EQ(h.FieldByName(QStringLiteral("OSTATNI_LP_NFZ")).AsInteger(), 3);
        EXPECT_EQ(h.FieldByName(QStringLiteral("STATUS_PE")).AsString(), u"T");
        const QDateTime podpisane =
            Kolumna(QStringLiteral("SELECT OSTATNIO_PODPISANE FROM HistoriaXML WHERE KLUCZ = :k"), {kWiersz})
                .toDateTime();
        EXPECT_EQ(podpisane != QDateTime(QDate(2026, 1, 2), QTime(8, 0)), c.podpisaneTeraz);
        EXPECT_EQ(
            Kolumna(QStringLiteral("SELECT RODZAJ || '/' || TYP_DANYCH || '/' || KLUCZ_DANYCH || '/' || "
                                   "WIZYTA FROM PozycjeHistoriXML WHERE HistoriaXML = :k AND LP = 4"),
                    {kWiersz})
                .toString(),
            QStringLiteral("PE/A012/%1/5").arg(c.kluczDanych));
        TKvnClientDataSet& p = *dm.PozycjeHistoriXML();
        EXPECT_EQ(p.FieldByName(QStringLiteral("LP")).AsInteger(), 4);
        EXPECT_EQ(p.RecordCount(), 1);
    }
}

TEST_F(HistoriaXMLZapisTest, DocumentsOfAnyLengthReadBackWhole) {
    const QString wzor = QStringLiteral("<a>zażółć gęślą jaźń</a>");
    for (const int dlugosc : {25000, 25001, 10 * 1024 * 1024}) {
        SCOPED_TRACE(dlugosc);
        Przygotuj();
        QString xml;
        xml.reserve(dlugosc);
        while (xml.size() < dlugosc)
            xml += wzor;
        xml.truncate(dlugosc);
        TdmHistoriaXML dm;
        dm.OtworzPodpisy(kPacjent, kPobytZapisu, 5, QStringLiteral("A"), QString(), QString(), 0);
        dm.ZapiszPodpis(xml);
        EXPECT_EQ(dm.PozycjeHistoriXML()->FieldByName(QStringLiteral("XML")).AsString() == xml, true);
        TdmHistoriaXML odczyt;
        odczyt.PozHistoriiXMLOtworz(QStringLiteral("PX.HistoriaXML = :h AND PX.LP = 4"), {kWiersz});
        const QString wczytany = odczyt.PozycjeHistoriXML()->FieldByName(QStringLiteral("XML")).AsString();
        EXPECT_EQ(wczytany.size(), dlugosc);
        EXPECT_TRUE(wczytany == xml);
    }
}

TEST_F(HistoriaXMLZapisTest, ARowIsMadeOncePerStayOrVisitAndType) {
    const struct {
        const char* typ;
        int wizyta;
        const char* zapisany;
        int zapisanaWizyta;
    } cases[] = {{"R", 6, "A", 6}, {"S", 6, "S", 0}, {"I", 9, "I", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        TdmHistoriaXML dm;
        EXPECT_FALSE(
            dm.HistoriaXMLOtworzLubUtworz(kPacjent, kPobytZapisu, c.wizyta, QString::fromLatin1(c.typ)));
        dm.HistoriaXMLZapisz(false);
        const int klucz = dm.HistoriaXML()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_GT(klucz, 0);
        EXPECT_EQ(
            Kolumna(QStringLiteral("SELECT TYP || '/' || WIZYTA FROM HistoriaXML WHERE KLUCZ = :k"), {klucz})
                .toString(),
            QStringLiteral("%1/%2").arg(QString::fromLatin1(c.zapisany)).arg(c.zapisanaWizyta));
        TdmHistoriaXML drugi;
        // A stay's row serves every visit of it.
        const int innaWizyta = c.zapisanaWizyta == 0 ? c.wizyta + 1 : c.wizyta;
        EXPECT_TRUE(
            drugi.HistoriaXMLOtworzLubUtworz(kPacjent, kPobytZapisu, innaWizyta, QString::fromLatin1(c.typ)));
        EXPECT_EQ(drugi.HistoriaXML()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);
        EXPECT_EQ(drugi.HistoriaXML()->State(), KvnDataSetState::Edit);
    }
    TdmHistoriaXML dm;
    EXPECT_FALSE(dm.HistoriaXMLOtworzLubUtworz(999999));
    EXPECT_TRUE(dm.HistoriaXMLOtworzLubUtworz(kWiersz));
}

TEST_F(HistoriaXMLZapisTest, AGrouperDocumentCarriesTheVersionsOfTheLastNfzPosition) {
    database->Exec(QStringLiteral("UPDATE HistoriaXML SET TYP = 'S', WIZYTA = 0 WHERE KLUCZ = :k"),
                   {kWiersz});
    TdmHistoriaXML dm;
    dm.OtworzLubUtworzJGP(kPacjent, kPobytZapisu);
    dm.ZapiszJGP(QStringLiteral("ZG"), QStringLiteral("<grupa/>"));
    EXPECT_EQ(Kolumna(QStringLiteral(
                          "SELECT STATUS_JGP || '/' || OSTATNI_LP_JGP FROM HistoriaXML WHERE KLUCZ = :k"),
                      {kWiersz})
                  .toString(),
              u"ZG/4");
    EXPECT_EQ(
        Kolumna(QStringLiteral("SELECT RODZAJ || '/' || OPIS_KOMUNIKATU || '/' || POPRAWNOSC || '/' || "
                               "WERSJA_POBYTU || '/' || WERSJA_ROZL_POBYTU || '/' || NR_KOMUNIKATU FROM "
                               "PozycjeHistoriXML WHERE HistoriaXML = :k AND LP = 4"),
                {kWiersz})
            .toString(),
        u"JGP/ZG/T/13/23/0");
}

TEST_F(HistoriaXMLZapisTest, TheSendingStateOfAStayOrVisitByType) {
    const struct {
        int wizyta;
        const char* typ;
        int historia;
    } cases[] = {{5, "A", kWiersz}, {5, "R", kWiersz}, {6, "A", 0}, {5, "S", 0}, {0, "", kWiersz}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        auto q = module->NewQuery();
        module->QuickExecSQL(*q, {QStringLiteral("SELECT historiaxml FROM Wysylki_XML(:pc, :pb, :w, :t)")},
                             {kPacjent, kPobytZapisu, c.wizyta, QString::fromLatin1(c.typ)});
        QList<int> klucze;
        for (; !q->Eof(); q->Next())
            klucze << q->Fields(0).AsInteger();
        EXPECT_EQ(klucze, QList<int>{c.historia});
    }
}

} // namespace
