#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

namespace {

constexpr int kApteczka = 7900;
constexpr int kInnaApteczka = 7901;

QString Blad(const std::function<void()>& praca) {
    try {
        praca();
    } catch (const EKvnAbort&) {
        return QStringLiteral("(przerwano)");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class DefinicjeDokKsiegowychTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka interny', 'O')",
                       {kApteczka});
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka chirurgii', 'O')",
                       {kInnaApteczka});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        database->Exec("DELETE FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA >= 20000 OR DEFINICJA BETWEEN "
                       "7900 AND 7999");
        database->Exec(
            "DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ >= 20000 OR KLUCZ BETWEEN 7900 AND 7999");
        dane = std::make_unique<TRoczneDaneFinansowe>(0, Rok);
        dm = std::make_unique<TdmDefinicjeDokKsiegowych>();
        dm->SetRoczneDaneFinansowe(dane.get());
    }

    void TearDown() override {
        dm.reset();
        dane.reset();
        KsiegiTest::TearDown();
    }

    KvnDataSet& Def() { return *dm->DefinicjeDokKsiegowych(); }
    KvnDataSet& Poz() { return *dm->PozDefinicjiDokKsiegowych(); }

    // A new definition of the register of the unit, named, saved.
    QString NowaDefinicja(const QString& rodzaj, const QString& podrodzaj, int zaklad) {
        dm->DefinicjeDokKsiegowychOtworz(rodzaj, podrodzaj, zaklad);
        dm->DefinicjeDokKsiegowychAppend();
        Def().FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(zaklad);
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Dekretacja"));
        return Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); });
    }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TRoczneDaneFinansowe> dane;
    std::unique_ptr<TdmDefinicjeDokKsiegowych> dm;
};

TEST_F(DefinicjeDokKsiegowychTest, StoreDefinitionsOfTwoUnitsCoexistAndAnEmptySubkindIsXXX) {
    dm->Typ = QStringLiteral("E");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("MM+"), QStringLiteral("ZAP"), kApteczka), QString());
    EXPECT_EQ(NowaDefinicja(QStringLiteral("MM+"), QStringLiteral("ZAP"), kInnaApteczka), QString());
    EXPECT_EQ(
        database->Count("SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TYP = 'E' AND RODZAJ = 'MM+' "
                        "AND PODRODZAJ = 'ZAP' AND ROK = :r",
                        {Rok}),
        2);
    EXPECT_EQ(NowaDefinicja(QStringLiteral("IR"), QString(), kApteczka), QString());
    EXPECT_EQ(Tekst(Def(), "PODRODZAJ"), "XXX");
    // The same symbols twice in a register type that checks them.
    dm->Typ = QStringLiteral("P");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("PK2"), QString(), 0), QString());
    EXPECT_EQ(NowaDefinicja(QStringLiteral("PK2"), QString(), 0),
              QStringLiteral("Istnieje już grupa dokumentów o podanej symbolice"));
    dm->DefinicjeDokKsiegowychAnuluj();
}

TEST_F(DefinicjeDokKsiegowychTest, TheDefinitionsSaveTestsInTheirOrder) {
    dm->Typ = QStringLiteral("E");
    const struct {
        const char* rodzaj;
        const char* nazwa;
        int k1, k2, k3;
        const char* blad;
    } przypadki[] = {
        {"_X", "Dekretacja", 0, 0, 0, "Znak '_' na początku symbolu jest zastrzeżony"},
        {"", "Dekretacja", 0, 0, 0, "Brak rodzaju/symbolu/kwoty"},
        {"RW", "", 0, 0, 0, "Brak nazwy"},
        {"RW", "Dekretacja", 0, 0, 0, ""},
        {"RW", "Dekretacja", 0, 0, 5, ""},
        {"RW", "Dekretacja", 2, 0, 2, "Powtórzenie klasyfikacji dokumentu"},
        {"RW", "Dekretacja", 0, 3, 3, "Powtórzenie klasyfikacji dokumentu"},
        {"RW", "Dekretacja", 4, 4, 0, "Powtórzenie klasyfikacji dokumentu"},
    };
    for (const auto& c : przypadki) {
        dm->DefinicjeDokKsiegowychOtworz(QString(), QString(), 0);
        dm->DefinicjeDokKsiegowychAppend();
        Def().FieldByName(QStringLiteral("RODZAJ")).SetAsString(QString::fromUtf8(c.rodzaj));
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(c.nazwa));
        Def().FieldByName(QStringLiteral("KLASYFIKACJA1")).SetAsInteger(c.k1);
        Def().FieldByName(QStringLiteral("KLASYFIKACJA2")).SetAsInteger(c.k2);
        Def().FieldByName(QStringLiteral("KLASYFIKACJA3")).SetAsInteger(c.k3);
        Def().FieldByName(QStringLiteral("WYMAGANE1")).SetAsString(QStringLiteral("T"));
        EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QString::fromUtf8(c.blad))
            << c.rodzaj << " " << c.k1 << c.k2 << c.k3;
        if (!*c.blad && c.k1 == 0) {
            EXPECT_EQ(Tekst(Def(), "WYMAGANE1"), QString()) << "a classification of 0 is not required";
        }
        dm->DefinicjeDokKsiegowychAnuluj();
    }
    // The type letters "C" and "V" may begin their symbols with "_".
    dm->Typ = QStringLiteral("V");
    EXPECT_EQ(NowaDefinicja(QStringLiteral("_VX"), QString(), 0), QString());
}

// Register fields carry their values into others; a chain may not close on itself.
TEST_F(DefinicjeDokKsiegowychTest, RegisterFieldLinksMayNotFormACycle) {
    dm->Typ = QStringLiteral("R");
    const auto pole = [](int klucz, const char* ident, int doPola) {
        return QStringLiteral("%1\t%2\t\tPole %2\t-\t%3\t%4\t0\t\t")
            .arg(klucz)
            .arg(QLatin1String(ident))
            .arg(doPola)
            .arg(doPola ? QStringLiteral("1") : QString());
    };
    const struct {
        const char* przypadek;
        QStringList pola;
        const char* blad;
    } przypadki[] = {
        {"A into A", {pole(1, "A", 1)}, "Występują cykliczne powiązania między polami"},
        {"A into B into A",
         {pole(1, "A", 2), pole(2, "B", 1)},
         "Występują cykliczne powiązania między polami"},
        {"A into B into C", {pole(1, "A", 2), pole(2, "B", 3), pole(3, "C", 0)}, ""},
    };
    int klucz = 7950;
    for (const auto& c : przypadki) {
        ++klucz;
        database->Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
            "(:k, :r, 'R', :rodzaj, 'XXX', 'Rejestr', :dane)",
            {klucz, Rok, QStringLiteral("RG%1").arg(klucz - 7950),
             QStringLiteral("[PolaRejestru]\r\n") + c.pola.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n")});
        dm->DefinicjeDokKsiegowychOtworz(klucz);
        ASSERT_EQ(dm->WykazPolRejestru.size(), c.pola.size());
        DoEdycji(Def());
        Def().FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Rejestr ogólny"));
        EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QString::fromUtf8(c.blad))
            << c.przypadek;
        dm->DefinicjeDokKsiegowychAnuluj();
    }
}

TEST_F(DefinicjeDokKsiegowychTest, ADeletedFieldThatALinePostsStopsTheSaveAfterTheQuestion) {
    dm->Typ = QStringLiteral("R");
    database->Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
        "(7960, :r, 'R', 'RGX', 'XXX', 'Rejestr', :dane)",
        {Rok, QStringLiteral("[PolaRejestru]\r\n1\tA\t\tPole A\t23\t0\t\t0\t\t\r\n"
                             "2\tB\t\tPole B\t-\t0\t\t0\t\t\r\n[DanePomocnicze]\r\nKlucz=2\r\n")});
    database->Exec(
        "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, "
        "DANE) VALUES (7960, :r, 1, 'A', 'Ksg', '201-01', 'W', :dane)",
        {Rok, QStringLiteral("[Dekretacja]\r\nKwota=v1\r\n")});
    dm->DefinicjeDokKsiegowychOtworz(7960);
    dm->PodlaczPolaRejestru();
    ASSERT_TRUE(dm->PolaRejestru.Active());
    ASSERT_EQ(dm->PolaRejestru.RecordCount(), 2);
    // The amount dictionary offers the fields, the VAT and gross of the field with a rate.
    const QString kwoty = dm->SlownikKwoty();
    EXPECT_TRUE(kwoty.contains(
        QStringLiteral("\r\n1=A : Pole A\r\n2=B : Pole B\r\nv1=Vat A : Pole A\r\nb1=Brutto A : Pole A\r\n")))
        << kwoty.toStdString();
    DoEdycji(Def());
    ASSERT_TRUE(dm->PolaRejestru.Locate(QStringLiteral("Klucz"), 1));
    dm->PolaRejestruUsun();
    EXPECT_EQ(dm->WykazPolRejestru, QStringList{QStringLiteral("2=B : Pole B")});
    rozmowa.Script().AnswerNext(false);
    EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }), QStringLiteral("(przerwano)"));
    rozmowa.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { dm->DefinicjeDokKsiegowychZapisz(); }),
              QStringLiteral("Usunięte pola rejestru występują w dekretacji"));
    EXPECT_EQ(rozmowa.Script().Questions().size(), 2);
    EXPECT_TRUE(
        rozmowa.Script().Questions().value(0).startsWith(QStringLiteral("Zostały usunięte pola rejestru")));
    dm->DefinicjeDokKsiegowychAnuluj();
    EXPECT_EQ(dm->WykazPolRejestru.size(), 2) << "the cancelled edit reads the stored fields again";
}

TEST_F(DefinicjeDokKsiegowychTest, ThePharmacysDictionariesAndTheLineDescriptions) {
    dm->Typ = QStringLiteral("E");
    EXPECT_EQ(dm->SlownikKwoty(),
              QStringLiteral("_D+=Kwota przychodu dokumentu\r\n_D-=Kwota rozchodu dokumentu\r\n"));
    EXPECT_EQ(dm->SlownikOperacji(), QStringLiteral("Ksg=Księgowanie na koncie\r\n"));
    EXPECT_EQ(dm->OpisKwoty(QStringLiteral("[Dekretacja]\r\nZnak=-\r\nKwota=_D-\r\n")),
              QStringLiteral("- Kwota rozchodu dokumentu"));
    EXPECT_EQ(dm->OpisKwoty(QStringLiteral("[Dekretacja]\r\nKwota=_D-\r\n")),
              QStringLiteral("Kwota rozchodu dokumentu"));

    // A new line of the register: the largest number + 1, posted on the account as "W".
    EXPECT_EQ(NowaDefinicja(QStringLiteral("RW"), QStringLiteral("PLP"), kApteczka), QString());
    for (int i = 1; i <= 2; ++i) {
        dm->PozDefinicjiDokKsiegowychAppend();
        EXPECT_EQ(Liczba(Poz(), "LP"), i);
        EXPECT_EQ(Tekst(Poz(), "OPERACJA"), "Ksg");
        EXPECT_EQ(Tekst(Poz(), "STRONA"), "W");
        Poz().FieldByName(QStringLiteral("IDENT")).SetAsString(QString::number(i));
        if (i == 1) {
            EXPECT_EQ(Blad([&] { dm->PozDefinicjiDokKsiegowychZapisz(); }),
                      QStringLiteral("Brak konta/Szablonu"));
        }
        Poz().FieldByName(QStringLiteral("SZABLON")).SetAsString(QStringLiteral("201-01"));
        Poz()
            .FieldByName(QStringLiteral("DANE"))
            .SetAsString(QStringLiteral("[Dekretacja]\r\nKwota=_D-\r\nZnak=-\r\n"));
        EXPECT_EQ(Blad([&] { dm->PozDefinicjiDokKsiegowychZapisz(); }), QString());
    }
    EXPECT_EQ(Tekst(Poz(), "OpisKwoty"), QStringLiteral("- Kwota rozchodu dokumentu"));
    EXPECT_EQ(Tekst(Poz(), "KontoSzablon"), QStringLiteral("201-01"));
    EXPECT_EQ(Tekst(Poz(), "OpisOperacji"), QStringLiteral("Księgowanie na koncie"));
    EXPECT_EQ(database->Count("SELECT COUNT(*) FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = :d",
                              {Liczba(Def(), "KLUCZ")}),
              2);
}

TEST_F(DefinicjeDokKsiegowychTest, TheVatAmountsSkipAnExemptRateAndEndWithTheRegistersTotals) {
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "A", "23");
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "E", "zw");
    dm->Typ = QStringLiteral("V");
    const QStringList linie = dm->SlownikKwoty().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(linie.contains(QStringLiteral("NE= Netto zw")));
    EXPECT_TRUE(linie.contains(QStringLiteral("VA= Vat 23")));
    EXPECT_FALSE(linie.contains(QStringLiteral("VE= Vat zw")));
    ASSERT_GE(linie.size(), 3);
    EXPECT_EQ(linie.mid(linie.size() - 3),
              (QStringList{QStringLiteral("VK_=VAT KOSZTOWY"), QStringLiteral("VO_=VAT DO ODLICZENIA"),
                           QStringLiteral("B_=BRUTTO")}));
}

TEST_F(DefinicjeDokKsiegowychTest, TheSettlementDictionaryIsBuiltOncePerRegisterAndSide) {
    const QString pierwszy = dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("WN"));
    EXPECT_EQ(dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("WN")), pierwszy);
    EXPECT_EQ(dm->OdczytySlownikaRozrachunkow(), 1);
    dm->SlownikDokumentowRozrachunkowych(QStringLiteral("A"), QStringLiteral("MA"));
    EXPECT_EQ(dm->OdczytySlownikaRozrachunkow(), 2);
    EXPECT_TRUE(pierwszy.startsWith(QStringLiteral("C_CZM=Opłata miesięczna\r\n")));
    EXPECT_TRUE(pierwszy.contains(QStringLiteral("C_DWJ=Do wyjaśnienia")));
    EXPECT_FALSE(dm->SlownikDokumentowRozrachunkowych(QStringLiteral("_"), QStringLiteral("MA"))
                     .contains(QStringLiteral("C_DWJ")));
}

} // namespace
