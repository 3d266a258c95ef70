#include "fiscal/KvnDrukarkaFiskalna.h"
#include "fiscal/tests/StandInControl.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/ErrorText.h"

namespace {

class NovitusTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaNovitus"),
                                      QStringLiteral(KVN_OIC_STAND_IN));
    }

    void Open(const QString& type, const QString& port = QStringLiteral("1"), const QByteArray& param = {}) {
        ASSERT_TRUE(fiskal.Otwarcie(type, port, param)) << fiskal.OstatniBlad().toStdString();
    }

    TKvnProgram program;
    StandInControl library{QStringLiteral(KVN_OIC_STAND_IN)};
    KvnFiskal fiskal;
};

TEST_F(NovitusTest, WithoutTheLibraryTheFacadeStaysClosed) {
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaNovitus"), {});
    EXPECT_FALSE(fiskal.Otwarcie(QStringLiteral("QUARTO"), QStringLiteral("0"), {}));
    EXPECT_EQ(fiskal.OstatniBlad(), "Brak biblioteki drukarki QUARTO/Novitus");
    EXPECT_FALSE(fiskal.Otwarta());
}

TEST_F(NovitusTest, PortsOfTheNovitusPrinter) {
    Open(QStringLiteral("NOVITUS"), QStringLiteral("ETH"), " 127.0.0.1:6001 ");
    EXPECT_TRUE(
        library.Log().contains("PortConfigString=PortName=TCP/IP;Host=127.0.0.1;Port=6001;Timeout=20000"));
    EXPECT_TRUE(library.Log().contains("PrinterDriver=HD ONLINE PL 1.0"));
    fiskal.Zamkniecie();
    EXPECT_FALSE(fiskal.Otwarcie(QStringLiteral("NOVITUS"), QStringLiteral("COM"), {}));
    EXPECT_EQ(fiskal.OstatniBlad(), "Błędny opis portu dla drukarki Novitus");
    EXPECT_FALSE(fiskal.Otwarcie(QStringLiteral("NOVITUS"), QStringLiteral("ETH"), "127.0.0.1"));
    EXPECT_EQ(fiskal.OstatniBlad(), "Brak adresu/portu dla drukarki Novitus (TCP/IP)");
    Open(QStringLiteral("QUARTO"), QStringLiteral("2"));
    EXPECT_EQ(library.Calls(QStringLiteral("PortName=")).constLast(), "COM3");
}

TEST_F(NovitusTest, RateTextPicksTheProgrammedLetter) {
    library.Set("rates", "23,8,-2");
    Open(QStringLiteral("QUARTO"));
    fiskal.DrukujNaglowek(1, {}, {});
    fiskal.DrukujWiersz("C", "zw", "Wizyta", {}, 1, 150.00);
    fiskal.DrukujWiersz("A", "23", "Kawa", {}, 3, 1.00);
    EXPECT_EQ(library.Calls(QStringLiteral("ReceiptItem ")),
              QStringList({"Wizyta|C|1500000|1|jdn|1500000", "Kawa|A|33300|0.3|jdn*10|10000"}));
    EXPECT_EQ(Blad([&] { fiskal.DrukujWiersz("A", "7", "Kawa", {}, 1, 1.00); }),
              "nierozpoznana stawka VAT : A=7");
}

TEST_F(NovitusTest, ReceiptSummaryAndPayment) {
    library.Set("count", "42");
    Open(QStringLiteral("NOVITUS"));
    fiskal.DrukujNaglowek(1, {}, "5260250995");
    fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 12.30);
    fiskal.DrukujStopke(QStringLiteral("FV 7/2026"), QStringLiteral("Dziękujemy"), QStringLiteral("T"));
    const QStringList log = library.Log();
    const qsizetype summary = log.indexOf("CreateReceiptSummary");
    ASSERT_GE(summary, 0);
    EXPECT_EQ(log.mid(summary, 8),
              QStringList({"CreateReceiptSummary", "AddPayment 7 0 123000 Wartość paragonu",
                           "AddPayment 1 0 123000 Zapłata kartą", "Description FV 7/2026", "Number 3",
                           "CloseReceiptEx2", "FooterTextItem 4 Dziękujemy", "FinalizeReceipt 0"}));
    EXPECT_TRUE(log.contains("PrintCustomerIdentifier 0 5260250995"));
    EXPECT_EQ(fiskal.NumerParagonu(), 42);
    EXPECT_TRUE(fiskal.StopkaPrzyjeta());
    EXPECT_EQ(log.constLast(), "Active=0");
}

TEST_F(NovitusTest, FailuresGiveTheLibrarysTextsAndAbortTheReceipt) {
    Open(QStringLiteral("NOVITUS"));
    fiskal.DrukujNaglowek(1, {}, {});
    library.Set("fail.ReceiptItem", "Brak papieru");
    library.Set("native.ReceiptItem", "E12");
    const QString message = Blad([&] { fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 1.00); });
    EXPECT_EQ(message, "Brak papieru, E12");
    EXPECT_EQ(fiskal.OstatniBlad(), message);
    fiskal.ObslugaBledu();
    EXPECT_EQ(library.Log().mid(library.Log().size() - 2), QStringList({"AbortReceipt", "Active=0"}));
}

TEST_F(NovitusTest, FooterRefusedAtTheEndIsNotAccepted) {
    Open(QStringLiteral("QUARTO"));
    fiskal.DrukujNaglowek(1, {}, {});
    fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 1.00);
    library.Set("fail.FinalizeReceipt", "Awaria mechanizmu");
    EXPECT_EQ(Blad([&] { fiskal.DrukujStopke({}, {}, {}); }), "Awaria mechanizmu");
    EXPECT_FALSE(fiskal.StopkaPrzyjeta());
}

} // namespace
