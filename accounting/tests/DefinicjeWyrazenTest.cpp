#include "accounting/dmWyrazenia.h"
#include "accounting/tests/WyrazeniaTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/ErrorText.h"

namespace {

using DefinicjeWyrazen = WyrazeniaKsiegTest;

// Appends and saves a row of the current module; gives the save's message, empty when saved.
QString Zapisz(TdmWyrazenia& m, const QString& ident, const QString& opr = QStringLiteral("OBR")) {
    return Blad([&] {
        m.WyrazeniaAppend();
        m.Wyrazenia()->FieldByName(QStringLiteral("IDENT")).SetAsString(ident);
        m.Wyrazenia()->FieldByName(QStringLiteral("OPERACJA")).SetAsString(opr);
        m.WyrazeniaZapisz();
    });
}

TEST_F(DefinicjeWyrazen, AnIdentifierOnceInAYearAndAReservedCodeOnce) {
    EXPECT_EQ(Zapisz(*modul, QStringLiteral(" przychody ")), QString());
    EXPECT_EQ(database->Select("SELECT IDENT FROM Wyrazenia WHERE IDENT = 'PRZYCHODY'").toString(),
              QStringLiteral("PRZYCHODY"))
        << "stored trimmed and upper case";
    modul->WyrazeniaAnuluj();
    EXPECT_EQ(Zapisz(*modul, QStringLiteral("Przychody")),
              QStringLiteral("Istnieje już podany identyfikator : PRZYCHODY"));
    modul->WyrazeniaAnuluj();
    EXPECT_EQ(Zapisz(*modul, QString()), QStringLiteral("Brak identyfikatora"));
    modul->WyrazeniaAnuluj();
    EXPECT_EQ(Zapisz(*modul, QString(), QStringLiteral("$ZWR")), QString())
        << "a reserved code needs no identifier";
    modul->WyrazeniaAnuluj();
    EXPECT_EQ(Zapisz(*modul, QString(), QStringLiteral("$ZWR")),
              QStringLiteral("Można definiować tylko jedno wyrażenie podanego typu"));
    modul->WyrazeniaAnuluj();

    TRoczneDaneFinansowe inny(0, Rok + 1);
    auto* nastepny = dynamic_cast<TdmWyrazenia*>(&inny.dmWyrazenia());
    ASSERT_NE(nastepny, nullptr);
    EXPECT_EQ(Zapisz(*nastepny, QStringLiteral("PRZYCHODY")), QString()) << "another year has its own";
}

TEST_F(DefinicjeWyrazen, AnArgumentOfAnotherCannotGoAndAFreeOneTakesItsArgumentsAlong) {
    const int suma = Wyrazenie({QStringLiteral("SUM")});
    const int a = Stala("1"), b = Stala("2");
    modul->ObslugaBiezacegoWyrazenia = true;
    modul->WyrazeniaOtworz(suma);
    ASSERT_NE(modul->BiezaceWyrazenie(), nullptr);
    TPOpisWyrazenia ow = modul->BiezaceWyrazenie();
    EXPECT_EQ(modul->DolaczArgument(ow, a, QStringLiteral("+"))->lp, 1);
    EXPECT_EQ(Blad([&] { modul->DolaczArgument(ow, a, QStringLiteral("+")); }),
              QStringLiteral("Argument już występuje w wykazie"));
    EXPECT_EQ(Blad([&] { modul->DolaczArgument(ow, suma, QStringLiteral("+")); }),
              QStringLiteral("Dołączenie siebie jako argumentu ???"));
    // Arguments numbered 1 and 5: the next is 6.
    Argument(suma, b, "+", 5);
    modul->PobierzArgumenty(*ow);
    const int c = Stala("3");
    EXPECT_EQ(modul->DolaczArgument(ow, c, {})->lp, 6);
    modul->ZmianaZnakuArgumentu(ow, ow->argumenty.back().get());
    EXPECT_EQ(ow->argumenty.back()->znak, QStringLiteral("+")) << "an empty sign becomes +";
    EXPECT_EQ(Wartosc(suma), 6.0);

    modul->WyrazeniaOtworz(a);
    EXPECT_EQ(Blad([&] { modul->WyrazeniaUsun(); }),
              QStringLiteral("Wyrażenie jest argumentem innego wyrażenia"));
    EXPECT_EQ(database->Select("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ = :k", {a}).toInt(), 1);
    modul->WyrazeniaOtworz(suma);
    modul->WyrazeniaUsun();
    EXPECT_EQ(database->Select("SELECT COUNT(*) FROM Argumenty WHERE WYRAZENIE = :k", {suma}).toInt(), 0);
    EXPECT_EQ(database->Select("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ = :k", {suma}).toInt(), 0);
}

TEST_F(DefinicjeWyrazen, ARowHasEitherAKeyPathOrATemplate) {
    modul->WyrazeniaAppend();
    KvnDataSet& w = *modul->Wyrazenia();
    const auto pole = [&w](const char* nazwa) -> KvnField& {
        return w.FieldByName(QString::fromLatin1(nazwa));
    };
    pole("SZABLON").SetAsString(QStringLiteral("201-??"));
    pole("KLUCZE").SetAsString(QStringLiteral(";000010;000011;"));
    EXPECT_TRUE(pole("SZABLON").IsNull()) << "a key path clears the template";
    pole("TYPDOTYCZY").SetAsString(QStringLiteral("M"));
    pole("DOTYCZY").SetAsInteger(61);
    pole("SZABLON").SetAsString(QStringLiteral("202-01"));
    EXPECT_TRUE(pole("KLUCZE").IsNull()) << "a template clears the key path and its analytic";
    EXPECT_TRUE(pole("TYPDOTYCZY").IsNull());
    EXPECT_TRUE(pole("DOTYCZY").IsNull());
    pole("DOTYCZY").SetAsInteger(61);
    pole("TYPDOTYCZY").SetAsString(QStringLiteral("K"));
    EXPECT_TRUE(pole("DOTYCZY").IsNull()) << "another kind of object clears the object";
    modul->WyrazeniaAnuluj();
}

TEST_F(DefinicjeWyrazen, AKeyIsFoundByIdentifierElseByOperation) {
    DefWyrazenia d{QStringLiteral("$STR1")};
    const int str1 = Wyrazenie(d);
    DefWyrazenia n{QStringLiteral("OBR")};
    n.ident = QStringLiteral("NAZWANE");
    const int nazwane = Wyrazenie(n);
    EXPECT_EQ(modul->WyszukajKluczWyrazenia(QStringLiteral("NAZWANE"), {}), nazwane);
    EXPECT_EQ(modul->WyszukajKluczWyrazenia(QStringLiteral("BRAK"), QStringLiteral("$STR1")), str1);
    EXPECT_EQ(modul->WyszukajKluczWyrazenia({}, {}), 0);
    EXPECT_EQ(modul->WyszukajWyrazenie(0), nullptr);
}

TEST_F(DefinicjeWyrazen, TheListOfExpressionsFollowsTheKeysAndTemplatesOfAnAccount) {
    const int k = Wyrazenie({QStringLiteral("OBR"), QStringLiteral(";000010;000011;")});
    const int inne = Wyrazenie({QStringLiteral("OBR"), QStringLiteral(";000020;000021;")});
    const int suma = Wyrazenie({QStringLiteral("SUM")});
    const int petla = Wyrazenie({QStringLiteral("SUM")});
    Argument(suma, petla, "+", 1);
    Argument(petla, suma, "+", 1);
    Argument(suma, k, "+", 2);
    TKvnOpenDataObject filtr;
    filtr.FieldByName(QStringLiteral("KluczeKontaWyrazenia"))->SetAsString(QStringLiteral(";000010;000011;"));
    filtr.FieldByName(QStringLiteral("FiltrowanieDlaKontaWyrazenia"))->SetAsBoolean(true);
    modul->WyrazeniaOtworz(filtr);
    QList<int> widoczne;
    for (TKvnClientDataSet* w = modul->Wyrazenia(); !w->Eof(); w->Next())
        widoczne << w->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_TRUE(widoczne.contains(k));
    EXPECT_TRUE(widoczne.contains(suma)) << "through its argument, past the cycle";
    EXPECT_TRUE(widoczne.contains(petla));
    EXPECT_FALSE(widoczne.contains(inne));
}

TEST_F(DefinicjeWyrazen, DescriptionsWriteTheRowTheFormulaAndTheTree) {
    program->Params.WriteAsString(QStringLiteral("StronyFunkcjiKsiegowych"), QStringLiteral("W"),
                                  QStringLiteral("Winien"));
    program->Params.WriteAsString(QStringLiteral("OkresyFunkcjiKsiegowych"), QStringLiteral("M1"),
                                  QStringLiteral("styczeń"));
    program->Params.WriteAsString(QStringLiteral("OkresyFunkcjiKsiegowych"), QStringLiteral("M12"),
                                  QStringLiteral("grudzień"));
    DefWyrazenia obr{QStringLiteral("OBR"), QStringLiteral(";000010;000011;")};
    obr.pocz = QStringLiteral("M1");
    obr.kon = QStringLiteral("M12");
    const int a = Wyrazenie(obr);
    DefWyrazenia obr2{QStringLiteral("OBR"), QStringLiteral(";000010;000012;")};
    const int b = Wyrazenie(obr2);
    EXPECT_EQ(modul->WyszukajWyrazenie(a)->opis, QStringLiteral("OBR('201-01', Winien, styczeń, grudzień)"));
    const int suma = Wyrazenie({QStringLiteral("SUM")});
    Argument(suma, a, "+", 1);
    Argument(suma, b, "+", 2);
    EXPECT_EQ(modul->OpisWyrazeniaFinansowego(suma, true, false),
              QStringLiteral("(('201-01' W)  + ('201-02' W) ) "))
        << "each piece ends in a blank before the joining text";
    EXPECT_EQ(modul->OpisWyrazeniaFinansowego(0, true, false), QString());

    const int petla = Wyrazenie({QStringLiteral("SUM")});
    Argument(petla, suma, "-", 1);
    Argument(suma, petla, "+", 3);
    modul->WyczyscWyrazenia();
    const QStringList drzewo = modul->OpisWyrazeniaFinansowego(suma, false, false).split(u'\n');
    ASSERT_EQ(drzewo.size(), 5) << drzewo.join(u'\n').toStdString();
    EXPECT_EQ(drzewo[0], QStringLiteral("SUM(...)"));
    EXPECT_EQ(drzewo[1], QStringLiteral(":...OBR('201-01', Winien, styczeń, grudzień)"));
    EXPECT_TRUE(drzewo[3].startsWith(QStringLiteral(":...SUM(...)")));
    EXPECT_EQ(drzewo[4], QStringLiteral("    :...-SUM(...) >>>>> wywołanie rekursywne"));
    EXPECT_EQ(drzewo.filter(QStringLiteral("wywołanie rekursywne")).size(), 1);
}

TEST_F(DefinicjeWyrazen, ReportColumnsComeOncePerNameOrAsOneEmptyField) {
    DefWyrazenia d{QStringLiteral("OBR")};
    d.ident = QStringLiteral("KOLUMNA_Z_BARDZO_DLUGA_NAZWA_X");
    Wyrazenie(d);
    TKvnClientDataSet raport;
    raport.setObjectName(QStringLiteral("Raport"));
    modul->UtworzWyrazeniaRaportu(raport,
                                  QStringLiteral("KOLUMNA_Z_BARDZO_DLUGA_NAZWA_X;1;12\n"
                                                 "KOLUMNA_Z_BARDZO_DLUGA_NAZWA_X;1;11\nBRAK;1;1\n"),
                                  true);
    ASSERT_EQ(raport.FieldCount(), 1) << "two lines, one 32-character name";
    EXPECT_EQ(raport.Field(0)->FieldName().size(), 32);
    EXPECT_EQ(raport.RecordCount(), 1);
    modul->UtworzWyrazeniaRaportu(raport, {}, true);
    ASSERT_EQ(raport.FieldCount(), 1);
    EXPECT_EQ(raport.Field(0)->FieldName(), QStringLiteral("puste_pole"));
    TdmWyrazenia::WyczyscWyrazeniaRaportu(raport);
    EXPECT_EQ(raport.FieldCount(), 0);
}

} // namespace
