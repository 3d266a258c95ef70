#include "fiscal/KvnDrukarkaFiskalna.h"
#include "fiscal/PrDF300.h"
#include "fiscal/tests/FiscalTestBed.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"

#include <QTemporaryDir>

namespace {

class FiskalTest : public FiscalTestBed {
protected:
    void SetUp() override { MapPort(0, printer.SlavePath()); }

    void Open(const QString& type) {
        ASSERT_TRUE(fiskal.Otwarcie(type, QStringLiteral("0"), {})) << fiskal.OstatniBlad().toStdString();
        ShortenDelays(*fiskal.Fiskal());
    }

    // The body of the framed order with these order letters.
    QByteArray OrderWith(const QByteArray& command) const {
        for (const QByteArray& order : printer.Orders()) {
            if (order.contains(command))
                return order;
        }
        return {};
    }

    FakeFiscalPrinter printer;
    KvnFiskal fiskal;
};

TEST(FiskalQuantity, FittingTheUnitPrice) {
    struct Case {
        double brutto;
        double quantity;
        bool twoDecimals;
        double fitted;
        double price;
        int multiplier;
    };
    const Case cases[] = {
        {1.00, 3, false, 0.3, 3.33, 10},
        {1.00, 3, true, 0.3, 3.33, 10},
        {3.00, 2, true, 2, 1.5, 1},
        {5.00, 0, true, 1, 5, 1},
        // Without the two decimals a thousandth fits; as sent it would be 0.00.
        {1.00, 0.003, false, 0.003, 333.33, 1},
    };
    for (const Case& c : cases) {
        double quantity = c.quantity;
        double price = 0;
        int multiplier = 0;
        KvnFiskal::DopasujIlosc(c.brutto, c.twoDecimals, QStringLiteral("Kawa"), quantity, price, multiplier);
        EXPECT_DOUBLE_EQ(quantity, c.fitted) << c.brutto << " " << c.quantity;
        EXPECT_DOUBLE_EQ(price, c.price) << c.brutto << " " << c.quantity;
        EXPECT_EQ(multiplier, c.multiplier) << c.brutto << " " << c.quantity;
    }
}

TEST(FiskalQuantity, NoFitNamesTheItem) {
    struct Case {
        double brutto;
        double quantity;
        bool twoDecimals;
    };
    for (const Case& c : {Case{1.00, 7777, false}, Case{1.00, 0.003, true}}) {
        double quantity = c.quantity;
        double price = 0;
        int multiplier = 0;
        EXPECT_EQ(Blad([&] {
                      KvnFiskal::DopasujIlosc(c.brutto, c.twoDecimals, QStringLiteral("Kawa"), quantity,
                                              price, multiplier);
                  }),
                  "Błąd zaokrągleń dla : Kawa");
    }
}

TEST_F(FiskalTest, ReceiptOnDF300) {
    Open(QStringLiteral("DF300"));
    fiskal.DrukujNaglowek(2, QStringLiteral("Apteka"), {});
    fiskal.DrukujWiersz(QStringLiteral("A"), QStringLiteral("23"), QStringLiteral("Kawa"), {}, 3, 1.00);
    fiskal.DrukujWiersz(QStringLiteral("B"), QStringLiteral("8"), QStringLiteral("Herbata"),
                        QStringLiteral("op"), 2, 5.00);
    EXPECT_FALSE(fiskal.StopkaPrzyjeta());
    fiskal.DrukujStopke(QStringLiteral("FV 1/2026"), {}, QStringLiteral("G"));
    EXPECT_TRUE(fiskal.StopkaPrzyjeta());
    EXPECT_EQ(fiskal.NumerParagonu(), 1);
    EXPECT_DOUBLE_EQ(fiskal.SumaParagonu(), 6.00);
    const QByteArray first = OrderWith("$lKawa");
    EXPECT_TRUE(first.startsWith("1;0$lKawa\r0.30\rA/3.33/1.00/")) << first.toStdString();
    EXPECT_TRUE(OrderWith("$lHerbata").startsWith("2;0$lHerbata\r2.00\rB/2.50/5.00/"));
    EXPECT_TRUE(OrderWith("$e   ").startsWith("1;0$e   \r0.00/6.00/"));
    EXPECT_TRUE(fiskal.OstatniBlad().isEmpty());
}

TEST_F(FiskalTest, BlankDescriptionIsRefused) {
    Open(QStringLiteral("DF300"));
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    const QString message = Blad([&] { fiskal.DrukujWiersz("A", "23", "  ", {}, 1, 1.00); });
    EXPECT_EQ(message, "Brak opisu pozycji faktury - do paragonu musi wystąpić");
    EXPECT_EQ(fiskal.OstatniBlad(), message);
    EXPECT_TRUE(OrderWith("$l").isEmpty());
}

TEST_F(FiskalTest, ThermalPrinterSendsMazoviaAndCutsNames) {
    Open(QStringLiteral("PT5V"));
    fiskal.DrukujNaglowek(1, QStringLiteral("Zażółć"), {});
    fiskal.DrukujWiersz("A", "23", QStringLiteral("ąęłóśżź") + QString(40, QLatin1Char('x')), {}, 1, 1.00);
    const QByteArray mazovia("\x86\x91\x92\xA2\x9E\xA7\xA6");
    EXPECT_TRUE(OrderWith("$l").startsWith("1;0$l" + mazovia + QByteArray(28, 'x') + '\r'));
    EXPECT_TRUE(OrderWith("$h").startsWith("1;1$hZa\xA7\xA2\x92\x8D\r"));
    fiskal.DrukujStopke(QStringLiteral("FV 1/2026"), {}, {});
    EXPECT_EQ(fiskal.NumerParagonu(), 1);
}

TEST_F(FiskalTest, RefusedLineRaisesThePrintersTextAndIsCancelled) {
    Open(QStringLiteral("DF300"));
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    printer.Refuse("$l", 18);
    const QString message = Blad([&] { fiskal.DrukujWiersz("A", "23", "Kawa", {}, 1, 1.00); });
    EXPECT_EQ(message, "Bledne oznaczenie stawki PTU lub stawka nieaktywna");
    EXPECT_EQ(fiskal.OstatniBlad(), message);
    fiskal.ObslugaBledu();
    // The cancel is not answered; the next receipt's start is, after the printer left its
    // transaction.
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    const QList<QByteArray> orders = printer.Orders();
    ASSERT_GE(orders.size(), 3);
    EXPECT_EQ(orders.at(orders.size() - 2), "0$e8E");
    EXPECT_TRUE(orders.constLast().startsWith("1;1$hApteka"));
}

TEST_F(FiskalTest, PortThatWillNotOpenIsNamed) {
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("ttyKASA"));
    MapPort(4, device);
    ASSERT_TRUE(fiskal.Otwarcie(QStringLiteral("DF300"), QStringLiteral("4"), {}));
    const QString message = Blad([&] { fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {}); });
    EXPECT_EQ(message, "Urzadzenie jest niewlasciwe. (" + device + ")");
    EXPECT_EQ(fiskal.OstatniBlad(), message);
}

TEST_F(FiskalTest, OpeningFailuresKeepTheFacadeClosed) {
    struct Case {
        const char* type;
        const char* port;
        const char* message;
    };
    const Case cases[] = {
        {"EPSON", "0", "Nierozpoznany typ drukarki"},
        {"DF300", "123", "Błędy opis portu drukarki"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(fiskal.Otwarcie(QString::fromUtf8(c.type), QString::fromUtf8(c.port), {}));
        EXPECT_EQ(fiskal.OstatniBlad(), QString::fromUtf8(c.message));
        EXPECT_FALSE(fiskal.Otwarta());
    }
}

TEST_F(FiskalTest, ClosedFacadeDoesNothing) {
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    fiskal.DrukujWiersz("A", "23", "", {}, 1, 1.00);
    fiskal.DrukujStopke({}, {}, {});
    fiskal.ObslugaBledu();
    Open(QStringLiteral("DF300"));
    fiskal.Zamkniecie();
    fiskal.DrukujNaglowek(1, QStringLiteral("Apteka"), {});
    EXPECT_FALSE(fiskal.Otwarta());
    EXPECT_TRUE(printer.Transcript().isEmpty());
    EXPECT_DOUBLE_EQ(fiskal.SumaParagonu(), 0);
    EXPECT_TRUE(fiskal.OstatniBlad().isEmpty());
}

} // namespace
