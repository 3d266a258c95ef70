#include "stores/MagFunc.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

TEST(MagFuncNumber, TheFullNumberJoinsItsPartsAndMarksACorrection) {
    const struct {
        const char* typ;
        const char* podtyp;
        const char* korekta;
        const char* numer;
    } cases[] = {{"L", "XXX", "", "12/APT1/RW/3/2020"},
                 {"L", "ZW", "", "12/APT1/ZW/3/2020"},
                 {"M", "ZW", "", "12/APT1/RW/3/2020"},
                 {"L", "", "", "12/APT1/RW/3/2020"},
                 {"L", "XXX", "T", "12/APT1/RW/3/2020/K"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + "/" + c.podtyp + "/" + c.korekta);
        EXPECT_EQ(ZlozNumerDokumentuMagazynowego(QStringLiteral("APT1"), QString::fromLatin1(c.typ),
                                                 QStringLiteral("12 "), QStringLiteral("RW"),
                                                 QString::fromLatin1(c.podtyp), QStringLiteral("3"),
                                                 QStringLiteral("2020"), QString::fromLatin1(c.korekta)),
                  QString::fromLatin1(c.numer));
    }
}

class MagFuncTest : public SysdbaSessionTest {};

TEST_F(MagFuncTest, AStockDocumentsNumberTakesItsUnitsIdentifier) {
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT) VALUES (7481, 'Apteczka', 'APT1')"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, NR_DOKUM, TYP_DOKUM, PODTYP_DOKUM, "
                             "TYP, MIESIAC, ROK, KOREKTA) VALUES (7482, 7481, '12', 'PZ', 'XXX', 'L', 3, "
                             "2020, 'T')"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, NR_DOKUM, TYP_DOKUM, TYP, MIESIAC, ROK) "
                             "VALUES (7483, '7', 'RW', 'M', 11, 2021)"));
    EXPECT_EQ(NumerObrotuMagazynu(7482), QStringLiteral("12/APT1/PZ/3/2020/K"));
    EXPECT_EQ(NumerObrotuMagazynu(7483), QStringLiteral("7//RW/11/2021")) << "no unit";
    EXPECT_EQ(NumerObrotuMagazynu(7484), QStringLiteral("////")) << "no document";
    EXPECT_EQ(ZlozNumerDokumentuMagazynowegoZakladu(7481, QStringLiteral("L"), QStringLiteral("5"),
                                                    QStringLiteral("RW"), QStringLiteral("PLP"),
                                                    QStringLiteral("4"), QStringLiteral("2026"), QString()),
              QStringLiteral("5/APT1/PLP/4/2026"));
}

} // namespace
