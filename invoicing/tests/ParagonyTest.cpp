#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "fiscal/CustomFiscal.h"
#include "fiscal/KvnDrukarkaFiskalna.h"
#include "fiscal/Serial.h"
#include "fiscal/tests/FakeFiscalPrinter.h"
#include "framework/program/KvnInteraction.h"
#include "invoicing/fDrukParagonu.h"
#include "invoicing/fFaktury.h"
#include "invoicing/tests/OknoFakturTestSetup.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Receipts of the invoicing window on a DF300 printer played by the pseudo-terminal fake: an
// invoice of register 101 registered today with two lines.
class ParagonyTest : public KsiegiTest {
protected:
    static constexpr int Faktura = 9801;

    void SetUp() override {
        KsiegiTest::SetUp();
        UstawProgramFaktur(*program, *module, Rok);
        program->IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("COM1"),
                                       drukarka.SlavePath());
        for (const char* t : {"DELETE FROM Zasoby", "DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = 9801",
                              "DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 9801"})
            Db().Exec(QString::fromLatin1(t));
        const QDateTime dzien = QDate(Rok, 5, 20).startOfDay();
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, SYMBOL, DATA_REJ, "
            "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, TERMIN_PLAT, TYPDOTYCZY) VALUES (:k, "
            ":r, 5, "
            "'F', 101, '1', 'FV/1', :d, :d2, :d3, :d4, :d5, 0, 0, 7, 'C')",
            {Faktura, Rok, dzien, dzien, dzien, dzien, dzien});
    }
    void TearDown() override {
        delete okno.data();
        TSerialPort::CloseAllPorts();
        KsiegiTest::TearDown();
    }

    void Linie(std::initializer_list<double> brutto) {
        int lp = 0;
        for (const double b : brutto)
            Db().Exec(
                "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, OPIS, TYPVAT, JM, ILOSC, CENA, NETTO, VAT, "
                "BRUTTO) VALUES (:d, :lp, 'Porada', 'A', 'usł', 1, :c, :n, 0, :b)",
                {Faktura, ++lp, b, b, b});
    }
    void Otworz() {
        OpenForm(okno);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->SetMiesiac(5);
        okno->SetDefinicjaDokKsiegowego(101);
        okno->SetBiezacyDokument(Faktura);
        ASSERT_TRUE(okno->RezerwacjaZasobow(Rok, 5, QStringLiteral("F"), QString(), 0, Faktura));
        // The register's receipt printer, as its definition names it.
        okno->OpisDefDokksiegowego->TypParagonu = QStringLiteral("DF300");
        okno->OpisDefDokksiegowego->PortParagonu = QStringLiteral("0");
        okno->UstawParagony();
        ASSERT_TRUE(okno->Fiskal()->Otwarta()) << okno->Fiskal()->OstatniBlad().toStdString();
        TCustomFiscal& port = *okno->Fiskal()->Fiskal();
        port.SetLongDelay(50);
        port.SetShortDelay(5);
        port.SetPollInterval(2);
        okno->PokazDrukParagonu = [](TfrmDrukParagonu& o) { o.Drukuj(); };
        okno->ActionList()->UpdateFormState(true, true);
    }
    int Paragon() {
        return Db()
            .Select("SELECT COALESCE(PARAGON, 0) FROM DokumentyKsiegowe WHERE KLUCZ = :k", {Faktura})
            .toInt();
    }

    KvnClockScope zegar{QDateTime(QDate(Rok, 5, 20), QTime(9, 0))};
    KvnInteractionScope rozmowa;
    FakeFiscalPrinter drukarka;
    QPointer<TfrmFaktury> okno;
};

// A receipt prints the lines of a non-zero gross and keeps the printer's number; it cannot be
// printed again.
TEST_F(ParagonyTest, AReceiptKeepsThePrintersNumber) {
    Linie({12.30, 0, 20});
    ASSERT_NO_FATAL_FAILURE(Otworz());
    ASSERT_TRUE(okno->actDrukParagonu->isVisible());
    ASSERT_TRUE(okno->actDrukParagonu->isEnabled());
    rozmowa.Script().AnswerNext(true);
    okno->actDrukParagonu->Execute();
    EXPECT_EQ(rozmowa.Script().Questions(), QStringList{QStringLiteral("Czy wydrukować paragon ?")});
    EXPECT_TRUE(rozmowa.Script().Messages().isEmpty())
        << rozmowa.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(drukarka.Receipts(), 1);
    int wiersze = 0;
    for (const QByteArray& o : drukarka.Orders())
        wiersze += o.contains("$lPorada") ? 1 : 0;
    EXPECT_EQ(wiersze, 2);
    EXPECT_EQ(Paragon(), 1);
    EXPECT_FALSE(okno->actDrukParagonu->isEnabled());
    EXPECT_FALSE(okno->actParagonWycofanie->isEnabled());
}

// The printer's number unknown, or an error once the printer took the footer: the invoice is
// marked -1, never left printable, and the faulty receipt can be withdrawn.
TEST_F(ParagonyTest, AReceiptTakenByThePrinterIsNeverLeftPrintable) {
    const struct {
        const char* opis;
        QByteArray raport;
        bool blad;
    } przypadki[] = {
        {"number 0",
         "0;1;0;0;0;0;26;1;15/23.00/8.00/5.00/0.00/0/100.00/50,00/20.00/0.00/0.00/170.00/ABC12345678", false},
        {"the report fails after the footer", "0;1;0", true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Db().Exec("UPDATE DokumentyKsiegowe SET PARAGON = NULL WHERE KLUCZ = :k", {Faktura});
        Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :k", {Faktura});
        Linie({10});
        drukarka.SetReport(c.raport);
        ASSERT_NO_FATAL_FAILURE(Otworz());
        rozmowa.Script().AnswerNext(true);
        okno->actDrukParagonu->Execute();
        EXPECT_EQ(Paragon(), -1);
        EXPECT_EQ(!rozmowa.Script().Messages().filter(QStringLiteral("Wystąpił błąd")).isEmpty(), c.blad);
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(okno->actDrukParagonu->isEnabled());
        ASSERT_TRUE(okno->actParagonWycofanie->isEnabled());
        rozmowa.Script().AnswerNext(true);
        okno->actParagonWycofanie->Execute();
        EXPECT_EQ(Paragon(), 0);
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(okno->actDrukParagonu->isEnabled());
        delete okno.data();
        TSerialPort::CloseAllPorts();
        rozmowa.Script().Clear();
    }
}

// The printer took the receipt and the invoice cannot be marked: the user is told in plain words
// that the receipt was printed and must not be printed again, beside no printer error; a number
// that cannot be stored leaves the -1 mark.
TEST_F(ParagonyTest, AReceiptPrintedButNotMarkedIsToldAsSuch) {
    // The database refuses every mark above the sequence's value (a sequence, so that the refusal
    // changes at once for the window's connection too).
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_PARAGON 'Zapis odrzucony'"));
    Db().Exec(QStringLiteral("CREATE SEQUENCE G_TEST_PARAGON"));
    Db().Exec(
        QStringLiteral("CREATE TRIGGER T_TEST_PARAGON FOR DokumentyKsiegowe BEFORE UPDATE AS BEGIN "
                       "IF (NEW.PARAGON > GEN_ID(G_TEST_PARAGON, 0)) THEN EXCEPTION E_TEST_PARAGON; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_PARAGON"));
        Db().Exec(QStringLiteral("DROP SEQUENCE G_TEST_PARAGON"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_PARAGON"));
    });
    const struct {
        const char* opis;
        int granica; // the highest mark the database takes
        int paragon;
        const char* komunikat;
    } przypadki[] = {
        {"no mark can be stored", -2, 0,
         "Paragon został wydrukowany, ale nie udało się zapisać tego w fakturze.\n\r"
         "Nie drukuj paragonu ponownie.\n\r"},
        {"the number cannot be stored", 0, -1,
         "Paragon został wydrukowany i faktura jest oznaczona jako wydrukowana, ale nie udało się "
         "zapisać numeru paragonu 2.\n\r"},
    };
    int wydrukowane = 0;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Db().Select(
            QStringLiteral("SELECT GEN_ID(G_TEST_PARAGON, CAST(:d AS BIGINT) - GEN_ID(G_TEST_PARAGON, 0)) "
                           "FROM RDB$DATABASE"),
            {c.granica});
        Db().Exec("UPDATE DokumentyKsiegowe SET PARAGON = NULL WHERE KLUCZ = :k", {Faktura});
        Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :k", {Faktura});
        Linie({10});
        ASSERT_NO_FATAL_FAILURE(Otworz());
        rozmowa.Script().AnswerNext(true);
        okno->actDrukParagonu->Execute();
        EXPECT_EQ(drukarka.Receipts(), ++wydrukowane);
        EXPECT_EQ(Paragon(), c.paragon);
        const QStringList komunikaty = rozmowa.Script().Messages();
        ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join(u'|').toStdString();
        EXPECT_TRUE(komunikaty.front().startsWith(QString::fromUtf8(c.komunikat)))
            << komunikaty.front().toStdString();
        EXPECT_TRUE(komunikaty.front().contains(QStringLiteral("Zapis odrzucony")))
            << "the database's reason goes with it";
        delete okno.data();
        TSerialPort::CloseAllPorts();
        rozmowa.Script().Clear();
    }
}

// Nothing of value to print: the action stays off and the printing itself says so; a refused
// line leaves the invoice printable.
TEST_F(ParagonyTest, NothingToPrintAndARefusedLine) {
    Linie({0});
    ASSERT_NO_FATAL_FAILURE(Otworz());
    EXPECT_FALSE(okno->actDrukParagonu->isEnabled());
    okno->DrukParagonu();
    EXPECT_EQ(rozmowa.Script().Messages(), QStringList{QStringLiteral("Brak danych do drukowania")});
    EXPECT_EQ(drukarka.Receipts(), 0);
    EXPECT_EQ(Paragon(), 0);

    rozmowa.Script().Clear();
    Db().Exec("UPDATE SpecyfikacjaFaktury SET BRUTTO = 5 WHERE DOKUMENT = :k", {Faktura});
    delete okno.data();
    TSerialPort::CloseAllPorts();
    ASSERT_NO_FATAL_FAILURE(Otworz());
    drukarka.Refuse("$l", 18);
    okno->DrukParagonu();
    EXPECT_EQ(rozmowa.Script().Messages().size(), 1);
    EXPECT_TRUE(rozmowa.Script().Messages().value(0).startsWith(QStringLiteral("Wystąpił błąd")));
    EXPECT_EQ(Paragon(), 0);
}

} // namespace

namespace {

// After a receipt the recipient swaps between the person and a firm: a person's invoice goes to
// the chosen firm with the person named in the remarks; a cancelled choice changes nothing.
TEST_F(ParagonyTest, TheRecipientOfAReceiptInvoiceSwaps) {
    Linie({10});
    Db().Exec("UPDATE DokumentyKsiegowe SET PARAGON = 7 WHERE KLUCZ = :k", {Faktura});
    ASSERT_NO_FATAL_FAILURE(Otworz());
    ASSERT_TRUE(okno->actZmianaOdbiorcy->isVisible());
    ASSERT_TRUE(okno->actZmianaOdbiorcy->isEnabled());
    QStringList wybory;
    int wybor = 0;
    okno->WyborOdbiorcy = [&](const QString& typ) {
        wybory << typ;
        return wybor;
    };
    rozmowa.Script().AnswerNext(true);
    EXPECT_THROW(okno->actZmianaOdbiorcy->Execute(), EKvnAbort);
    EXPECT_EQ(Db().Select("SELECT TYPDOTYCZY FROM DokumentyKsiegowe WHERE KLUCZ = :k", {Faktura}).toString(),
              QStringLiteral("C"));
    wybor = WlasnaFirma;
    rozmowa.Script().AnswerNext(true);
    okno->actZmianaOdbiorcy->Execute();
    EXPECT_EQ(wybory, (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
    EXPECT_EQ(rozmowa.Script().Questions().value(0),
              QStringLiteral("UWAGA\n\rCzy zmienić odbiorcę faktury ?\n\rPARAGON został już wydrukowany !"));
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :k AND TYPDOTYCZY = 'K' AND FIRMA = "
                   ":f AND DANE CONTAINING 'Faktura dla : '",
                   {Faktura, WlasnaFirma}),
        1);
}

} // namespace

namespace {

// Advance invoices of a party are unsettled until the lines referring to them balance their gross;
// a correction's mirror lines count back.
TEST_F(ParagonyTest, UnsettledAdvancesOfTheParty) {
    constexpr int Zaliczkowy = 9850, Zaliczka = 9851, Rozliczenie = 9852, Korekta = 9853;
    Db().Exec("UPDATE OR INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) "
              "VALUES (:k, :r, "
              "'F', 'FS', 'ZAL', 'Zaliczki') MATCHING (KLUCZ, ROK)",
              {Zaliczkowy, Rok});
    for (const int k : {Zaliczka, Rozliczenie, Korekta})
        Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :k", {k});
    const QDateTime dzien = QDate(Rok, 5, 20).startOfDay();
    for (const auto& [k, d] :
         {std::pair{Zaliczka, Zaliczkowy}, std::pair{Rozliczenie, 101}, std::pair{Korekta, Zaliczkowy}})
        Db().Exec("UPDATE OR INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, "
                  "DATA_REJ, "
                  "WINIEN, MA, TYPDOTYCZY, FIRMA) VALUES (:k, :r, 5, 'F', :d, :n, :dz, 0, 0, 'K', :f) "
                  "MATCHING (KLUCZ)",
                  {k, Rok, d, QString::number(k), dzien, FirmaTP});
    const auto linia = [&](int dokument, int lp, int cennik, double brutto, QVariant fraZal, QVariant lpZal,
                           QVariant lpOryg = {}) {
        Db().Exec(
            "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, CENNIK, BRUTTO, FRA_ZAL, LP_ZAL, LPORYGINALU) "
            "VALUES (:d, :lp, :c, :b, :fz, :lz, :lo)",
            {dokument, lp, cennik, brutto, fraZal, lpZal, lpOryg});
    };
    EXPECT_FALSE(TfrmFaktury::NierozliczoneZaliczki(0, FirmaTP)) << "no advances";
    linia(Zaliczka, 1, -1, 100, {}, {});
    EXPECT_TRUE(TfrmFaktury::NierozliczoneZaliczki(0, FirmaTP)) << "an advance not settled";
    linia(Rozliczenie, 1, 0, -100, Zaliczka, 1);
    EXPECT_FALSE(TfrmFaktury::NierozliczoneZaliczki(0, FirmaTP)) << "settled in full";
    // A correction of the advance: its mirror line takes the 100 back, its new line asks 60.
    linia(Korekta, 1, -1, 100, {}, {}, 1);
    linia(Korekta, 2, -1, 60, {}, {});
    EXPECT_TRUE(TfrmFaktury::NierozliczoneZaliczki(0, FirmaTP))
        << "the corrected advance is not what was settled";
    EXPECT_FALSE(TfrmFaktury::NierozliczoneZaliczki(9899, 0)) << "another party";
}

} // namespace
