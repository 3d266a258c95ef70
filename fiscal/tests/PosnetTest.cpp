#include "fiscal/Posnet.h"
#include "fiscal/KvnDrukarkaFiskalna.h"
#include "fiscal/tests/StandInControl.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/text/KvnLocale.h"
#include "testsupport/ErrorText.h"
#include "testsupport/InstallationKey.h"

#include <QTemporaryDir>

namespace {

class PosnetTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaPosnet"),
                                      QStringLiteral(KVN_POSNET_STAND_IN));
    }

    void Receipt(const QString& letter, const QString& payment, double quantity = 1, double brutto = 3.00) {
        ASSERT_TRUE(fiskal.Otwarcie(QStringLiteral("POSNET"), QStringLiteral("2"), {}));
        fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), "5260250995");
        fiskal.DrukujWiersz(letter, QStringLiteral("23"), QStringLiteral("Kawa"), {}, quantity, brutto);
        fiskal.DrukujStopke(QStringLiteral("FV 1"), {}, payment);
    }

    QStringList Params(const QString& command) const {
        return library.Calls(QStringLiteral("PushRequestParam ") + command + QLatin1Char(' '));
    }

    TKvnProgram program;
    StandInControl library{QStringLiteral(KVN_POSNET_STAND_IN)};
    KvnFiskal fiskal;
};

TEST_F(PosnetTest, SerialPortWithDefaultLineSettings) {
    TKvnPosnet posnet;
    posnet.Open("COM3", {}, {});
    EXPECT_TRUE(posnet.Opened());
    EXPECT_TRUE(library.Calls(QStringLiteral("SetDeviceParam ")).contains("0x20001 COM3,9600,8,N,1,H"));
    EXPECT_TRUE(library.Calls(QStringLiteral("SetDeviceParam ")).contains("0x2000A 5"));
    // Open on an open device does nothing.
    posnet.Open("COM3", {}, {});
    EXPECT_EQ(library.Calls(QStringLiteral("OpenDevice")).size(), 1);
}

TEST_F(PosnetTest, NetworkWithoutPortLeavesTheDeviceClosed) {
    TKvnPosnet posnet;
    EXPECT_EQ(Blad([&] { posnet.Open("ETH", "192.168.1.20", {}); }), "Brak adresu drukarki - ip:port");
    EXPECT_FALSE(posnet.Opened());
    EXPECT_EQ(library.Calls(QStringLiteral("DestroyDeviceHandle")).size(), 1);
    posnet.Open("ETH", "127.0.0.1:6666", {});
    EXPECT_TRUE(library.Calls(QStringLiteral("SetDeviceParam ")).contains("0x20005 127.0.0.1"));
    EXPECT_TRUE(library.Calls(QStringLiteral("SetDeviceParam ")).contains("0x20006 6666"));
}

TEST_F(PosnetTest, DeviceThatIsNotReady) {
    library.Set("global", "3");
    TKvnPosnet posnet;
    EXPECT_EQ(Blad([&] { posnet.Open("USB", "AB123", {}); }), "Drukarka nie jest gotowa, status : 3");
    EXPECT_FALSE(posnet.Opened());
    EXPECT_EQ(library.Calls(QStringLiteral("CloseDevice")).size(), 1);
}

TEST_F(PosnetTest, ReceiptRequestsInOrder) {
    library.Set("bt", "117");
    Receipt(QStringLiteral("A"), QStringLiteral("G"));
    EXPECT_EQ(library.Calls(QStringLiteral("CreateRequest ")),
              QStringList({"trinit", "trnipset", "trline", "trpayment", "trend", "scnt"}));
    EXPECT_EQ(Params(QStringLiteral("trnipset")), QStringList({"ni=5260250995"}));
    EXPECT_EQ(Params(QStringLiteral("trend")), QStringList({"to=300", "fp=300"}));
    EXPECT_EQ(fiskal.NumerParagonu(), 117);
    EXPECT_TRUE(fiskal.StopkaPrzyjeta());
    // The device is closed at the end of every receipt.
    EXPECT_EQ(library.Log().constLast(), "DestroyDeviceHandle");
    EXPECT_EQ(library.Calls(QStringLiteral("DestroyRequest ")).size(), 6);
}

TEST_F(PosnetTest, LineFittedToTheQuantity) {
    Receipt(QStringLiteral("z"), {}, 3, 1.00);
    const QString separator = KvnLocale::Workstation().decimalPoint();
    EXPECT_EQ(Params(QStringLiteral("trline")),
              QStringList({"na=Kawa", "vt=4", "pr=333", "il=0" + separator + "3", "jm=jdn*"}));
}

TEST_F(PosnetTest, LetterOutsideTheRangeCancelsTheReceipt) {
    ASSERT_TRUE(fiskal.Otwarcie(QStringLiteral("POSNET"), QStringLiteral("ETH"), "127.0.0.1:6666"));
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    EXPECT_EQ(Blad([&] { fiskal.DrukujWiersz("H", "23", "Kawa", {}, 1, 1.00); }),
              "Stawka VAT poza dopuszczalnym zakresem - ABCDEFG");
    EXPECT_EQ(fiskal.OstatniBlad(), "Stawka VAT poza dopuszczalnym zakresem - ABCDEFG");
    EXPECT_EQ(library.Calls(QStringLiteral("CreateRequest ")), QStringList({"trinit", "prncancel"}));
}

TEST_F(PosnetTest, PaymentCodes) {
    struct Case {
        const char* code;
        QStringList params;
    };
    const Case cases[] = {
        {"E", {"ty=8", "re=0", "wa=300"}},
        {"W", {"ty=6", "re=0", "wa=300", "na=Wg umowy"}},
        {"T", {"ty=2", "re=0", "wa=300"}},
        {"", {"ty=0", "re=0", "wa=300"}},
    };
    for (const Case& c : cases) {
        StandInControl fresh{QStringLiteral(KVN_POSNET_STAND_IN)};
        Receipt(QStringLiteral("A"), QString::fromUtf8(c.code));
        EXPECT_EQ(Params(QStringLiteral("trpayment")), c.params) << c.code;
    }
}

TEST_F(PosnetTest, ReceiptNumberThatIsNoNumber) {
    library.Set("bt", "brak");
    Receipt(QStringLiteral("A"), QStringLiteral("G"));
    EXPECT_EQ(fiskal.NumerParagonu(), 0);
}

TEST_F(PosnetTest, RefusedRequestIsReportedAndDestroyed) {
    library.Set("status.trline", "5");
    ASSERT_TRUE(fiskal.Otwarcie(QStringLiteral("POSNET"), QStringLiteral("USB"), "AB123"));
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    EXPECT_EQ(Blad([&] { fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 1.00); }),
              "Błądny status rozkazu : 5 : blad nr 5 (pl)");
    EXPECT_EQ(library.Calls(QStringLiteral("CreateRequest ")).size(),
              library.Calls(QStringLiteral("DestroyRequest ")).size());
    EXPECT_TRUE(library.Calls(QStringLiteral("CreateRequest ")).contains("prncancel"));
}

TEST_F(PosnetTest, RefusedFooterAfterTheReceiptClosed) {
    library.Set("status.scnt", "9");
    ASSERT_TRUE(fiskal.Otwarcie(QStringLiteral("POSNET"), QStringLiteral("0"), {}));
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 1.00);
    EXPECT_FALSE(Blad([&] { fiskal.DrukujStopke({}, {}, "G"); }).isEmpty());
    // The printer took the footer: the receipt exists, only its number is unknown.
    EXPECT_TRUE(fiskal.StopkaPrzyjeta());
    EXPECT_FALSE(library.Calls(QStringLiteral("CreateRequest ")).contains("prncancel"));
    EXPECT_EQ(library.Log().constLast(), "DestroyDeviceHandle");
}

TEST_F(PosnetTest, MissingLibraryOrFunctionIsNamed) {
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaPosnet"),
                                  QStringLiteral("/nonexistent/libposcmbth.so"));
    TKvnPosnet posnet;
    EXPECT_EQ(Blad([&] { posnet.Open("COM1", {}, {}); }), "Brak biblioteki /nonexistent/libposcmbth.so");
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaPosnet"),
                                  QStringLiteral(KVN_OIC_STAND_IN));
    EXPECT_EQ(Blad([&] { posnet.Open("COM1", {}, {}); }),
              "Brak funkcji POS_CreateDeviceHandle w bibliotece " KVN_OIC_STAND_IN);
}

TEST_F(PosnetTest, ServiceOrderNeedsItsProtectedSettings) {
    TKvnPosnet posnet;
    posnet.Open("COM1", {}, {});
    EXPECT_EQ(Blad([&] { posnet.Przeglad(); }),
              "Brak kodów przeglądu drukarki POSNET (ustawienia [FISKAL] PrzegladTe, PrzegladDa)");
    EXPECT_TRUE(library.Calls(QStringLiteral("CreateRequest ")).isEmpty());
    QTemporaryDir folder;
    program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                  WriteInstallationKey(folder));
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("PrzegladTe"),
                                  KvnSekrety::Zabezpiecz(QStringLiteral("kod1")));
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("PrzegladDa"),
                                  KvnSekrety::Zabezpiecz(QStringLiteral("kod2")));
    posnet.Przeglad();
    EXPECT_EQ(Params(QStringLiteral("maintenance")), QStringList({"te=kod1", "da=kod2"}));
}

} // namespace
