#include "hospital/stay/tests/SzpitalTestBed.h"
#include "testsupport/ErrorText.h"

#include <QScopeGuard>

namespace {

TEST_F(SzpitalTest, BookYearFollowsTheHospitalDayBoundary) {
    struct Przypadek {
        QDateTime przyjecie;
        QString doba;
        int rok;
    };
    const Przypadek przypadki[] = {
        {Chwila(2021, 1, 1, 0, 30), QStringLiteral("0.25"), 2020},
        {Chwila(2021, 1, 1, 7, 0), QStringLiteral("0.25"), 2021},
        {Chwila(2021, 1, 1, 0, 30), QString(), 2021},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.przyjecie.toString(Qt::ISODate).toStdString() + " " + p.doba.toStdString());
        Doba(p.doba);
        const int pobyt = NowyPobyt(p.przyjecie);
        EXPECT_EQ(Select(QStringLiteral("SELECT ROK FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toInt(),
                  p.rok);
        EXPECT_EQ(
            Select(QStringLiteral("SELECT N.ROK FROM NumeryRuchuSzpitalnego N JOIN DaneRuchuSzpitalnego D "
                                  "ON D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
                   {pobyt})
                .toInt(),
            p.rok);
    }
    // An edited admission keeps the book the row was written in; a move into another book year is
    // refused.
    Doba(QStringLiteral("0.25"));
    const int pobyt = NowyPobyt(Chwila(2021, 1, 1, 0, 30));
    Otworz(pobyt);
    Ruch().Edit();
    Ruch().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(Chwila(2021, 1, 1, 1, 15));
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("ROK")).AsInteger(), 2020);
    Zapisz();
    EXPECT_EQ(Select(QStringLiteral("SELECT ROK FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toInt(),
              2020);
    Otworz(pobyt);
    Ruch().Edit();
    Ruch().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(Chwila(2021, 1, 2, 9));
    EXPECT_EQ(Ruch().FieldByName(QStringLiteral("ROK")).AsInteger(), 2020);
    EXPECT_EQ(Blad([&] { Zapisz(); }), QStringLiteral("Niezgodność daty przyjęcia z rokiem księgi"));
    obj->AnulujRuchSzpitalny();
    // A discharge before the admission is refused.
    Otworz(pobyt);
    Ruch().Edit();
    Ruch().FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(Chwila(2020, 12, 31, 9));
    EXPECT_EQ(Blad([&] { Zapisz(); }), QStringLiteral("Data wypisu wcześniejsza od daty przyjęcia"));
    obj->AnulujRuchSzpitalny();
}

TEST_F(SzpitalTest, BookNumbersAreDrawnCheckedAndVisitsCounted) {
    const int pierwszy = NowyPobyt(Chwila(2022, 3, 1));
    const int drugi = NowyPobyt(Chwila(2022, 3, 2));
    const auto numer = [this](int pobyt) {
        return Select(
                   QStringLiteral("SELECT N.NUMER FROM NumeryRuchuSzpitalnego N JOIN DaneRuchuSzpitalnego D "
                                  "ON D.KLUCZ = N.KLUCZDANYCH WHERE D.POBYT = :p"),
                   {pobyt})
            .toInt();
    };
    EXPECT_EQ(numer(drugi), numer(pierwszy) + 1);
    EXPECT_EQ(
        Select(QStringLiteral("SELECT WIZYTA FROM RuchOddzialowy WHERE POBYT = :p"), {pierwszy}).toInt(), 1);
    const int wardNumber =
        Select(QStringLiteral("SELECT NUMER FROM RuchOddzialowy WHERE POBYT = :p"), {drugi}).toInt();
    EXPECT_GT(wardNumber, 0);

    // A typed number of another stay is refused, and nothing is written.
    Otworz(drugi);
    Numery().Edit();
    Numery().FieldByName(QStringLiteral("NUMER")).SetAsInteger(numer(pierwszy));
    EXPECT_EQ(Blad([&] { Zapisz(); }), QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
    obj->AnulujRuchSzpitalny();
    // The same number under a newborn's ordinal is another position.
    Otworz(drugi);
    Numery().Edit();
    Numery().FieldByName(QStringLiteral("NUMER")).SetAsInteger(numer(pierwszy));
    Numery().FieldByName(QStringLiteral("NOWORODEK")).SetAsInteger(1);
    EXPECT_NO_THROW(Zapisz());
    EXPECT_EQ(numer(drugi), numer(pierwszy));
    // An unchanged number is not checked again, even though another row now carries it.
    Otworz(drugi);
    Dane().Edit();
    Dane().FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18"));
    Numery().Edit();
    EXPECT_NO_THROW(Zapisz());

    // A transfer adds the next ward visit of the stay, whatever the ward.
    Otworz(pierwszy);
    Ruch().Close();
    NowyRuch(pierwszy, kOddzial2, Chwila(2022, 3, 5));
    Zapisz();
    EXPECT_EQ(
        Select(QStringLiteral("SELECT MAX(WIZYTA) FROM RuchOddzialowy WHERE POBYT = :p"), {pierwszy}).toInt(),
        2);
}

TEST_F(SzpitalTest, BedsFollowTheWardRow) {
    const int pobyt = NowyPobyt(Chwila(2023, 5, 1), kLozkoA);
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("Z/%1").arg(kPacjent));
    struct Krok {
        const char* opis;
        QVariant lozko; // the new bed, null to clear
        QString a, b;   // states of A and B afterwards
    };
    const Krok kroki[] = {
        {"A to B", kLozkoB, QStringLiteral("W"), QStringLiteral("Z/%1").arg(kPacjent)},
        {"unchanged", kLozkoB, QStringLiteral("W"), QStringLiteral("Z/%1").arg(kPacjent)},
        {"cleared", QVariant(), QStringLiteral("W"), QStringLiteral("W")},
        {"B again", kLozkoB, QStringLiteral("W"), QStringLiteral("Z/%1").arg(kPacjent)},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        // Unchanged: another workstation's change to the bed row must survive.
        Db().Exec(QStringLiteral("UPDATE Lozka SET RODZAJ = 'X' WHERE KLUCZ = :k"), {kLozkoB});
        Otworz(pobyt);
        Ruch().Edit();
        if (k.lozko.isNull())
            Ruch().FieldByName(QStringLiteral("LOZKO")).Clear();
        else
            Ruch().FieldByName(QStringLiteral("LOZKO")).SetAsInteger(k.lozko.toInt());
        Zapisz();
        EXPECT_EQ(StanLozka(kLozkoA), k.a);
        EXPECT_EQ(StanLozka(kLozkoB), k.b);
    }
    // The bed of another patient is refused and nothing is written.
    Otworz(pobyt);
    Ruch().Edit();
    Ruch().FieldByName(QStringLiteral("LOZKO")).SetAsInteger(kLozkoInnego);
    EXPECT_EQ(Blad([&] { Zapisz(); }), QStringLiteral("Wybrane łóżko jest zajęte przez innego pacjenta"));
    EXPECT_EQ(StanLozka(kLozkoInnego), QStringLiteral("Z/%1").arg(kInny));
    EXPECT_EQ(StanLozka(kLozkoB), QStringLiteral("Z/%1").arg(kPacjent));
    EXPECT_TRUE(Edytowany(Ruch())) << "the row stays for correction";
    obj->AnulujRuchSzpitalny();
    // In the NFZ-error write-back mode the beds are not touched.
    Otworz(pobyt);
    R().FObslugaBledowDlaNFZ = true;
    Ruch().Edit();
    Ruch().FieldByName(QStringLiteral("LOZKO")).SetAsInteger(kLozkoA);
    WTransakcji(nullptr, [this] { R().RuchOddzialowyZapisz(); });
    R().FObslugaBledowDlaNFZ = false;
    EXPECT_EQ(StanLozka(kLozkoA), QStringLiteral("W"));
    // Deleting the ward row frees only this patient's bed.
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LOZKO = :l WHERE POBYT = :p"), {kLozkoB, pobyt});
    Otworz(pobyt);
    WTransakcji(nullptr, [this] { R().RuchOddzialowyUsun(); });
    EXPECT_EQ(StanLozka(kLozkoB), QStringLiteral("W"));
    EXPECT_EQ(StanLozka(kLozkoInnego), QStringLiteral("Z/%1").arg(kInny));
}

TEST_F(SzpitalTest, PassesKeepTheirOrder) {
    KvnClockScope zegar(Chwila(2024, 2, 10, 12));
    const int pobyt = NowyPobyt(Chwila(2024, 2, 1));
    Otworz(pobyt);
    R().PrzepustkiOddzialuOtwarcie(pobyt, kOddzial, 1, true);
    TKvnClientDataSet& p = *R().PrzepustkiOddzialu();
    R().PrzepustkiOddzialuAppend();
    EXPECT_EQ(p.FieldByName(QStringLiteral("DO_KIEDY")).AsDateTime(),
              p.FieldByName(QStringLiteral("DATA_OD")).AsDateTime().addDays(1));
    struct Odmowa {
        QVariant od, doKiedy, powrot;
        QString komunikat;
    };
    const QDateTime od = Chwila(2024, 2, 10, 12);
    const Odmowa odmowy[] = {
        {QVariant(), od.addDays(1), QVariant(), QStringLiteral("Brak daty wyjścia na przepustkę")},
        {od, QVariant(), QVariant(), QStringLiteral("Przewidywany powrót wcześniejszy od wyjścia")},
        {od, od.addDays(1), od.addSecs(-60), QStringLiteral("Powrót wcześniejszy od wyjścia")},
        {Chwila(2024, 1, 30), Chwila(2024, 1, 31), QVariant(),
         QStringLiteral("Wyjście na przepustkę przed przyjęciem na oddział")},
    };
    for (const Odmowa& o : odmowy) {
        SCOPED_TRACE(o.komunikat.toStdString());
        for (const auto& [pole, wartosc] :
             {std::pair{"DATA_OD", o.od}, {"DO_KIEDY", o.doKiedy}, {"DATA_DO", o.powrot}}) {
            KvnField& f = p.FieldByName(QString::fromLatin1(pole));
            if (wartosc.isNull())
                f.Clear();
            else
                f.SetAsDateTime(wartosc.toDateTime());
        }
        EXPECT_EQ(Blad([&] { R().PrzepustkiOddzialuZapisz(); }), o.komunikat);
    }
    // The first pass, still open, then a second one leaving before it ended.
    p.FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(Chwila(2024, 2, 3));
    p.FieldByName(QStringLiteral("DO_KIEDY")).SetAsDateTime(Chwila(2024, 2, 4));
    p.FieldByName(QStringLiteral("DATA_DO")).Clear();
    WTransakcji(nullptr, [this] { R().PrzepustkiOddzialuZapisz(); });
    R().PrzepustkiOddzialuAppend();
    p.FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(Chwila(2024, 2, 5));
    p.FieldByName(QStringLiteral("DO_KIEDY")).SetAsDateTime(Chwila(2024, 2, 6));
    EXPECT_EQ(Blad([&] { R().PrzepustkiOddzialuZapisz(); }),
              QStringLiteral("Wyjście przed końcem wcześniejszej przepustki"));
    R().PrzepustkiOddzialuAnuluj();
    // The first pass ends; the second one follows; numbering runs over all wards.
    R().PrzepustkiOddzialuOtwarcie(pobyt, kOddzial, 1, false);
    p.Edit();
    p.FieldByName(QStringLiteral("DATA_DO")).SetAsDateTime(Chwila(2024, 2, 4));
    WTransakcji(nullptr, [this] { R().PrzepustkiOddzialuZapisz(); });
    R().PrzepustkiOddzialuAppend();
    p.FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(Chwila(2024, 2, 5));
    p.FieldByName(QStringLiteral("DO_KIEDY")).SetAsDateTime(Chwila(2024, 2, 6));
    WTransakcji(nullptr, [this] { R().PrzepustkiOddzialuZapisz(); });
    Db().Exec(QStringLiteral(
                  "INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) "
                  "VALUES (99001, :p, :z, 2, '2024-02-07 10:00', '2024-02-08 10:00', '2024-02-08 09:00')"),
              {pobyt, kOddzial2});
    R().PrzepustkiOddzialuOtwarcie(pobyt, kOddzial, 1, false);
    ASSERT_EQ(p.RecordCount(), 2);
    EXPECT_EQ(p.FieldByName(QStringLiteral("Lp")).AsInteger(), 1);
    EXPECT_FALSE(p.FieldByName(QStringLiteral("Ostatnia")).AsBoolean());
    EXPECT_EQ(Blad([&] { p.Edit(); }), QStringLiteral("Istnieją późniejsze przepustki"));
    p.Last();
    EXPECT_EQ(p.FieldByName(QStringLiteral("Lp")).AsInteger(), 2);
    EXPECT_FALSE(p.FieldByName(QStringLiteral("Ostatnia")).AsBoolean()) << "a later pass on another ward";
}

TEST_F(SzpitalTest, DeathDateFollowsTheDischarge) {
    const int wczesniejszy = NowyPobyt(Chwila(2025, 1, 10));
    const int pobyt = NowyPobyt(Chwila(2025, 2, 1, 10));
    const auto zgon = [this] {
        return Select(QStringLiteral("SELECT DATAZGONU FROM Pacjenci WHERE KLUCZ = :k"), {kPacjent});
    };
    const auto wypisz = [this](const QDateTime& kiedy, const char* tryb) {
        Dane().Edit();
        Dane().FieldByName(QStringLiteral("WYP_TRYB")).SetAsString(QString::fromLatin1(tryb));
        Dane().FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(kiedy);
        Dane().FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("Z"));
        Ruch().Edit();
        Ruch().FieldByName(QStringLiteral("WYP_TRYB")).SetAsString(QString::fromLatin1(tryb));
        Ruch().FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(kiedy);
        Ruch().FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("Z"));
    };
    // A cancelled discharge by death leaves nothing written.
    Otworz(pobyt);
    wypisz(Chwila(2025, 2, 1, 20), "9");
    obj->AnulujRuchSzpitalny();
    EXPECT_TRUE(zgon().isNull());
    // Death within a day of the admission.
    Otworz(pobyt);
    wypisz(Chwila(2025, 2, 1, 20), "9");
    Zapisz();
    EXPECT_EQ(zgon().toDateTime().date(), QDate(2025, 2, 1));
    Otworz(pobyt);
    EXPECT_EQ(R().RuchOddzialowyMemo()->FieldByName(QStringLiteral("TerminZgonu")).AsString(),
              QStringLiteral("1"));
    EXPECT_EQ(R().RuchOddzialowy()->FieldByName(QStringLiteral("ZgonPrzed24g")).AsString(),
              QStringLiteral("X"));
    // Editing the earlier stay keeps the date of death.
    Otworz(wczesniejszy);
    Dane().Edit();
    Dane().FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18"));
    Zapisz();
    EXPECT_EQ(zgon().toDateTime().date(), QDate(2025, 2, 1));
    // A later day of death is the second term.
    Otworz(pobyt);
    wypisz(Chwila(2025, 2, 3, 8), "9");
    Zapisz();
    EXPECT_EQ(zgon().toDateTime().date(), QDate(2025, 2, 3));
    Otworz(pobyt);
    EXPECT_EQ(R().RuchOddzialowyMemo()->FieldByName(QStringLiteral("TerminZgonu")).AsString(),
              QStringLiteral("2"));
    EXPECT_EQ(R().RuchOddzialowy()->FieldByName(QStringLiteral("ZgonPo24g")).AsString(), QStringLiteral("X"));
    // Taking the death away from this stay clears it.
    Otworz(pobyt);
    wypisz(Chwila(2025, 2, 3, 8), "1");
    Zapisz();
    EXPECT_TRUE(zgon().isNull());
}

TEST_F(SzpitalTest, WardRowDeletionChecksWhatTheVisitHolds) {
    struct Przypadek {
        QStringList wiersze;
        QString komunikat;
    };
    const Przypadek przypadki[] = {
        {{QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, %1, "
                         "%2, %3, 1)")},
         QStringLiteral("Pacjentowi wystawiono receptę")},
        {{QStringLiteral(
              "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, %1, %2, %3, 1)"),
          QStringLiteral(
              "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, %1, %2, "
              "%3, 1)")},
         QStringLiteral("Są świadczenia NFZ zarejestrowane w trakcie wizyty")},
        {{QStringLiteral(
             "INSERT INTO Skl_wyk_prod_med (KLUCZ, POBYT, ZAKLAD, WIZYTA) VALUES (1, %2, %3, 1)")},
         QStringLiteral("Pacjent został rozliczony finansowo")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komunikat.toStdString());
        const int pobyt = NowyPobyt(Chwila(2026, 4, 1));
        for (const char* t : {"NaglowekRecepty", "Zlecenia", "Swiadczenia_pacjenta", "Skl_wyk_prod_med"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const QString& w : p.wiersze)
            Db().Exec(QString(w)
                          .replace(QStringLiteral("%1"), QString::number(kPacjent))
                          .replace(QStringLiteral("%2"), QString::number(pobyt))
                          .replace(QStringLiteral("%3"), QString::number(kOddzial)));
        Otworz(pobyt);
        EXPECT_EQ(Blad([&] { WTransakcji(nullptr, [this] { R().RuchOddzialowyUsun(); }); }), p.komunikat);
        EXPECT_EQ(
            Select(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE POBYT = :p"), {pobyt}).toInt(),
            1);
    }
}

TEST_F(SzpitalTest, BookTextShowsTheNewbornAndTheUnitBook) {
    Db().Exec(QStringLiteral("UPDATE Zaklady SET NUMERKSIEGI = 3 WHERE KLUCZ = :k"), {kOddzial2});
    const int pobyt = NowyPobyt(Chwila(2020, 6, 1));
    Db().Exec(
        QStringLiteral("UPDATE NumeryRuchuSzpitalnego SET NUMER = 12, ROK = 2020, NOWORODEK = 2, ZAKLAD = :z "
                       "WHERE KLUCZDANYCH = (SELECT KLUCZ FROM DaneRuchuSzpitalnego WHERE POBYT = :p)"),
        {kOddzial2, pobyt});
    Otworz(pobyt);
    EXPECT_EQ(Numery().FieldByName(QStringLiteral("Ksiega")).AsString(), QStringLiteral("12/2020/N2/3"));
    EXPECT_EQ(Numery().FieldByName(QStringLiteral("NrKsiegiGlownej")).AsInteger(), 3);
    Db().Exec(QStringLiteral("UPDATE NumeryRuchuSzpitalnego SET ZAKLAD = 0 "
                             "WHERE KLUCZDANYCH = (SELECT KLUCZ FROM DaneRuchuSzpitalnego WHERE POBYT = :p)"),
              {pobyt});
    Otworz(pobyt);
    EXPECT_EQ(Numery().FieldByName(QStringLiteral("Ksiega")).AsString(), QStringLiteral("12/2020/N2"));
    EXPECT_EQ(Numery().FieldByName(QStringLiteral("NrKsiegiGlownej")).AsInteger(), 1);
}

// The hospital movement tells where the stay is in its exchange with NFZ; the problems of the
// answer only for a stay whose sending was confirmed.
TEST_F(SzpitalTest, HospitalMovementShowsItsNfzStatus) {
    program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"),
                                   QStringLiteral("dd-mm-yyyy"));
    auto formaty = qScopeGuard([this] {
        program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"), QString());
    });
    const int pobyt = NowyPobyt(Chwila(2024, 3, 1));
    Otworz(pobyt);
    EXPECT_EQ(Dane().FieldByName(QStringLiteral("OpisStatusuNFZ")).AsString(),
              QStringLiteral("Pobyt nie był wysyłany do NFZ"));
    EXPECT_TRUE(Dane().FieldByName(QStringLiteral("DataStatusu")).IsNull());
    const struct {
        const char* status;
        QString opis;
        QString problem;
    } przypadki[] = {
        {"WS", QStringLiteral("Pobyt wysłany do NFZ dnia 05-03-2024"), QString()},
        {"PS", QStringLiteral("Pobyt wysłany do NFZ i potwierdzony dnia 05-03-2024"),
         QStringLiteral("Kod: E1, Opis: Brak danych")},
        {"WR", QStringLiteral("Rozliczenie wysłane do NFZ dnia 05-03-2024"), QString()},
        {"PR", QStringLiteral("Rozliczenie potwierdzone z dniem 05-03-2024"), QString()},
        {"XX", QString(), QString()},
    };
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, OSTATNIO_WYSLANE, "
                             "OSTATNI_LP_NFZ) VALUES (88101, :pac, :p, 0, :d, 2)"),
              {kPacjent, pobyt, Chwila(2024, 3, 5, 14)});
    Db().Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, XML) VALUES (88101, 2, :x)"),
              {QStringLiteral(R"(<a><problem kod="E1" opis="Brak danych"/></a>)")});
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.status);
        Db().Exec(QStringLiteral("UPDATE HistoriaXML SET STATUS_NFZ = :s WHERE KLUCZ = 88101"),
                  {QString::fromLatin1(p.status)});
        Otworz(pobyt);
        EXPECT_EQ(Dane().FieldByName(QStringLiteral("StatusNFZ")).AsString(), QString::fromLatin1(p.status));
        EXPECT_EQ(Dane().FieldByName(QStringLiteral("OpisStatusuNFZ")).AsString(), p.opis);
        EXPECT_EQ(Dane().FieldByName(QStringLiteral("DataStatusu")).AsDateTime(), Chwila(2024, 3, 5, 14));
        EXPECT_EQ(Dane().FieldByName(QStringLiteral("Problem_NFZ")).AsString(), p.problem);
    }
    // Batch processing leaves the status alone.
    Dane().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("PRZETWARZANIE"),
                                                  true);
    Otworz(pobyt);
    EXPECT_TRUE(Dane().FieldByName(QStringLiteral("StatusNFZ")).AsString().isEmpty());
}

TEST_F(SzpitalTest, OpeningShowsTheLatestBookAndMakesTheExamination) {
    const int pobyt = NowyPobyt(Chwila(2019, 12, 30));
    const int dane =
        Select(QStringLiteral("SELECT KLUCZ FROM DaneRuchuSzpitalnego WHERE POBYT = :p"), {pobyt}).toInt();
    for (int rok : {2020, 2021})
        Db().Exec(
            QStringLiteral("INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) "
                           "VALUES (:r, 0, 500, 0, :d)"),
            {rok, dane});
    obj->dmBadanie = new TdmHistoria();
    obj->dmBadanie->objDaneWizyty = obj.get();
    Otworz(pobyt);
    ASSERT_EQ(Numery().RecordCount(), 1);
    EXPECT_EQ(Numery().FieldByName(QStringLiteral("ROK")).AsInteger(), 2021);
    const QString badania = QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :p AND TYP = 'B' AND "
                                           "RODZAJ = 'B' AND PROCEDURA IS NULL");
    EXPECT_EQ(Select(badania, {pobyt}).toInt(), 1);
    Otworz(pobyt);
    EXPECT_EQ(Select(badania, {pobyt}).toInt(), 1) << "the examination is made once";

    // A discharged stay sent to NFZ takes no new entry: it opens without one, and nothing is written.
    const int wyslany = NowyPobyt(Chwila(2019, 11, 2));
    Db().Exec(QStringLiteral("UPDATE DaneRuchuSzpitalnego SET STAN = 'Z' WHERE POBYT = :p"), {wyslany});
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ) "
                             "VALUES (88001, :pac, :p, 0, 'WS')"),
              {kPacjent, wyslany});
    EXPECT_NO_THROW(Otworz(wyslany));
    EXPECT_EQ(Select(badania, {wyslany}).toInt(), 0);
    EXPECT_EQ(Dane().FieldByName(QStringLiteral("POBYT")).AsInteger(), wyslany);
}

} // namespace
