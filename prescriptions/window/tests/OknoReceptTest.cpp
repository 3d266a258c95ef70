#include "prescriptions/window/tests/OknoReceptTestBed.h"

#include "framework/program/KvnSekrety.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// P1's answer to a package saved: the key of each document by its number.
QString Klucze() {
    QString lista;
    for (int nr = 1; nr <= 3; ++nr)
        lista +=
            QStringLiteral(
                "<ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>%1</ns2:numerReceptyWPakiecie>"
                "<ns2:kluczRecepty>KR-%1</ns2:kluczRecepty><ns2:wynikWeryfikacjiZbioruRegul>"
                "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny"
                "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR-1</ns2:identyfikatorZbioruRegul>"
                "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanaRecepta>")
                .arg(nr);
    return PotwierdzenieZapisuPakietu("KP-1", "1234", lista);
}

} // namespace

TEST_F(OknoReceptTest, TheUnitsKindNamesTheBoxAndTheFilterComesBackAtTheNextOpening) {
    const std::pair<const char*, const char*> rodzaje[] = {{"O", "Tylko z bieżącego oddziału"},
                                                           {"I", "Tylko z bieżącej izby przyjęć"},
                                                           {"G", "Tylko z bieżącego gabinetu"},
                                                           {"Z", "Tylko z bieżącego gabinetu"},
                                                           {"X", "Tylko z bieżącej jednostki"}};
    for (const auto& [rodzaj, tytul] : rodzaje) {
        SCOPED_TRACE(rodzaj);
        EXPECT_EQ(Okno(QString::fromLatin1(rodzaj)).TylkoBiezacyZaklad->text(), QString::fromUtf8(tytul));
        Zamknij();
    }

    // The first opening in a context without dates: the half year up to today.
    Wartosc("DataOdReceptPacjenta").SetAsDateTime({});
    Wartosc("DataDoReceptPacjenta").SetAsDateTime({});
    const QDate dzis = KvnClock::Instance().Now().date();
    TfrmRecepty& o = Okno();
    EXPECT_EQ(o.Rec_dt_od->date(), dzis.addDays(-180));
    EXPECT_EQ(o.Rec_dt_do->date(), dzis);
    EXPECT_EQ(o.WarunkiRecept->ItemIndex(), 1);
    EXPECT_EQ(dm->NaglowekRecepty()->RecordCount(), 1);

    o.WarunkiRecept->SetItemIndex(2);
    o.Rec_dt_od->setDate(QDate(2026, 3, 1));
    o.Rec_dt_do->setDate(QDate(2026, 3, 31));
    o.TylkoBiezacyZaklad->setChecked(true);
    Zamknij();
    EXPECT_EQ(Wartosc("WarunkiReceptPacjenta").AsInteger(), 2);
    TfrmRecepty& znowu = Okno();
    EXPECT_EQ(znowu.WarunkiRecept->ItemIndex(), 2);
    EXPECT_EQ(znowu.Rec_dt_od->date(), QDate(2026, 3, 1));
    EXPECT_EQ(znowu.Rec_dt_do->date(), QDate(2026, 3, 31));
    EXPECT_TRUE(znowu.TylkoBiezacyZaklad->isChecked());
    EXPECT_TRUE(znowu.Rec_dt_od->isVisibleTo(&znowu));
}

TEST_F(OknoReceptTest, TheMedicineDatabaseKindShowsItsSources) {
    const struct {
        int typ;
        int widoczne;
    } przypadki[] = {{0, 5}, {1, 5}, {2, 2}, {3, 3}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("TypBazyLekow"),
                                         QString::number(p.typ));
        TfrmRecepty& o = Okno();
        int widoczne = 0;
        for (TKvnAction* a :
             {o.actZReceptariusza, o.actZBazyLekow, o.actMZRefundacja, o.actPharmindex, o.actProdLecz})
            widoczne += a->isVisible() ? 1 : 0;
        EXPECT_EQ(widoczne, p.widoczne);
        EXPECT_EQ(o.actNZBazyLekow->isVisible(), p.typ < 2);
        Zamknij();
    }
}

TEST_F(OknoReceptTest, SentPrintedOrCancelledPrescriptionsTakeNoPositionsAndRpwKeepsItsDate) {
    TfrmRecepty& o = Okno();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BIEZACARECEPTA")));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("SADANERECEPTY")));
    EXPECT_TRUE(o.actNowaPozycja->isEnabled());
    EXPECT_FALSE(o.actUsunRecepte->isEnabled()) << "it has positions";
    EXPECT_TRUE(o.actDataRealizacji->isEnabled());
    const struct {
        const char* opis;
        const char* sql;
        bool dataRealizacji;
    } przypadki[] = {
        {"wydrukowana", "UPDATE NaglowekRecepty SET WYDRUKOWANA = 'T'", false},
        {"anulowana", "UPDATE NaglowekRecepty SET WYDRUKOWANA = 'A'", false},
        {"wysłana", "UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1'", false},
        {"Rpw", "UPDATE NaglowekRecepty SET TYPRECEPTY = '9'", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral(
            "UPDATE NaglowekRecepty SET WYDRUKOWANA = NULL, P1_KLUCZ = NULL, TYPRECEPTY = '8'"));
        Db().Exec(QString::fromUtf8(p.sql));
        o.WarunkiReceptClick();
        Stany();
        const bool rpw = QByteArray(p.opis) == "Rpw";
        EXPECT_EQ(o.actNowaPozycja->isEnabled(), rpw);
        EXPECT_EQ(o.actPozycjaEditable->isEnabled(), rpw);
        EXPECT_EQ(o.actDataRealizacji->isEnabled(), p.dataRealizacji);
    }
}

TEST_F(OknoReceptTest, ANewPrescriptionOutsideThePeriodSwitchesTheFilterToTheCurrentOnes) {
    Wartosc("DataPrzyjecia").SetAsDateTime(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    TfrmRecepty& o = Okno();
    const struct {
        QDate od, doDnia;
        int potem;
    } przypadki[] = {{QDate(2026, 1, 1), QDate(2026, 1, 31), 2},
                     {QDate(2026, 2, 1), QDate(2026, 2, 28), 0},
                     {QDate(2026, 1, 20), QDate(2026, 1, 10), 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.od.toString(Qt::ISODate).toStdString());
        o.WarunkiRecept->SetItemIndex(2);
        Wartosc("WarunkiReceptPacjenta").SetAsInteger(2);
        o.Rec_dt_od->setDate(p.od);
        o.Rec_dt_do->setDate(p.doDnia);
        Wykonaj(o.actNowaRecepta);
        EXPECT_EQ(Wartosc("WarunkiReceptPacjenta").AsInteger(), p.potem);
        if (Edytowany(*dm->Recepty()))
            dm->ReceptyAnuluj();
        Stany();
    }
}

// The checks before a send, on one position of an ordinary prescription with payer "07".
TEST(KontrolaPozycjiRecepty, EveryCheckHasItsMessage) {
    KvnDataSet naglowek, pozycja;
    for (const char* pole : {"KASACHORYCH", "TYPRECEPTY"})
        naglowek.AddField(QLatin1String(pole), KvnFieldType::String, 10);
    naglowek.CreateDataSet();
    for (const char* pole : {"NAZWAIOPIS", "KOD", "KOD_KRESKOWY", "JM", "DAWKOWANIE", "IDPROD", "ODPLATNOSC",
                             "Senior", "SUBST_CZ_JEDN"})
        pozycja.AddField(QLatin1String(pole), KvnFieldType::String, 40);
    pozycja.AddField(QStringLiteral("PRODUKT"), KvnFieldType::Integer, 0);
    pozycja.AddField(QStringLiteral("SUBST_CZ_ILOSC"), KvnFieldType::Float, 0);
    pozycja.CreateDataSet();
    const struct {
        const char* opis;
        std::vector<std::pair<const char*, QVariant>> naglowek, pozycja;
        const char* blad;
    } przypadki[] = {
        {"wszystko dobrze", {}, {}, nullptr},
        {"bez produktu", {}, {{"NAZWAIOPIS", ""}}, "Brak produktu w pozycji recepty, recepty nie wysłano"},
        {"jednostka opk", {}, {{"JM", "opk"}}, nullptr},
        {"jednostka szt", {}, {{"JM", "szt"}}, "Jednostką miary może być tylko opakowanie"},
        {"3 x 1", {}, {{"DAWKOWANIE", "3 x 1"}}, nullptr},
        {"dwie linie", {}, {{"DAWKOWANIE", "1\nx2"}}, nullptr},
        {"3X1", {}, {{"DAWKOWANIE", "3X1"}}, "3-znakowy opis dawkowania musi być postaci NxM"},
        {"3*1", {}, {{"DAWKOWANIE", "3*1"}}, "3-znakowy opis dawkowania musi być postaci NxM"},
        {"1x", {}, {{"DAWKOWANIE", "1x"}}, "Brak lub za krótki opis dawkowania"},
        {"bez kodu kreskowego", {}, {{"KOD_KRESKOWY", ""}}, "Brak kodu kreskowego (EAN) produktu"},
        {"zera bez IDPROD",
         {},
         {{"KOD_KRESKOWY", "0000000000000"}, {"IDPROD", ""}},
         "Dla kodu kreskowego 0000000000000"},
        {"pełnopłatny X", {{"KASACHORYCH", "X"}}, {{"ODPLATNOSC", "100"}}, nullptr},
        {"senior X",
         {{"KASACHORYCH", "X"}},
         {{"ODPLATNOSC", "100"}, {"Senior", "S"}},
         "Brak płatnika dla leku z obniżoną płatnością"},
        {"zniżka X", {{"KASACHORYCH", "X"}}, {}, "Brak płatnika dla leku z obniżoną płatnością"},
        {"Rpw bez ilości",
         {{"TYPRECEPTY", "9"}},
         {{"SUBST_CZ_ILOSC", 0.0}},
         "Brak danych o ilości substancji czynnej dla Rpw"},
        {"Rpw z ilością", {{"TYPRECEPTY", "9"}}, {}, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        naglowek.EmptyDataSet();
        naglowek.Append();
        naglowek.FieldByName(QStringLiteral("KASACHORYCH")).SetAsString(QStringLiteral("07"));
        naglowek.FieldByName(QStringLiteral("TYPRECEPTY")).SetAsString(QStringLiteral("8"));
        for (const auto& [pole, wartosc] : p.naglowek)
            naglowek.FieldByName(QLatin1String(pole)).SetAsVariant(wartosc);
        naglowek.Post();
        pozycja.EmptyDataSet();
        pozycja.Append();
        const std::pair<const char*, QVariant> dobre[] = {{"NAZWAIOPIS", QStringLiteral("Polopiryna")},
                                                          {"PRODUKT", 7},
                                                          {"KOD_KRESKOWY", QStringLiteral("5909990733828")},
                                                          {"JM", QStringLiteral("Opk")},
                                                          {"DAWKOWANIE", QStringLiteral("3x1")},
                                                          {"IDPROD", QStringLiteral("100")},
                                                          {"ODPLATNOSC", QStringLiteral("50")},
                                                          {"SUBST_CZ_ILOSC", 10.0},
                                                          {"SUBST_CZ_JEDN", QStringLiteral("mg")}};
        for (const auto& [pole, wartosc] : dobre)
            pozycja.FieldByName(QLatin1String(pole)).SetAsVariant(wartosc);
        for (const auto& [pole, wartosc] : p.pozycja)
            pozycja.FieldByName(QLatin1String(pole)).SetAsVariant(wartosc);
        pozycja.Post();
        if (p.blad == nullptr) {
            EXPECT_NO_THROW(TfrmRecepty::SprawdzPozycje(naglowek, pozycja));
            continue;
        }
        try {
            TfrmRecepty::SprawdzPozycje(naglowek, pozycja);
            ADD_FAILURE() << "passed";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(p.blad))) << e.Message().toStdString();
            if (QByteArray(p.opis) != "bez produktu") {
                EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" - Polopiryna")))
                    << e.Message().toStdString();
            }
        }
    }
}

TEST_F(OknoReceptTest, ASendAcceptedAtOnceOrAfterTheWaitTellsSoAndAFailedOneIsReadAfterTheError) {
    TfrmRecepty& o = Okno();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Recepta została wysłana i zaakceptowana w P1\n"));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("WYSLANADOP1")));
    EXPECT_FALSE(o.actP1_wyslanieRecepty->isEnabled());
    EXPECT_TRUE(o.actP1_odczytStatusow->isEnabled());
    EXPECT_EQ(Naglowek("P1_KLUCZ").toString(), QStringLiteral("KP-1"));
}

TEST_F(OknoReceptTest, APackageStillProcessedAfterTheRetryOffersOnlyItsFetching) {
    TfrmRecepty& o = Okno();
    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), kZadaniePakietu);
    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), kZadaniePakietu);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    EXPECT_EQ(p1->Requests().size(), 2) << "one retry after the wait";
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Recepta została wysłana i jest przetwarzana w P1\n"
                                                  "Spróbuj za chwilę (do 10 min) pobrać jej dane z P1\n"));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("OCZEKUJACAWP1")));
    EXPECT_FALSE(o.actP1_wyslanieRecepty->isEnabled());
    EXPECT_FALSE(o.actP1_OdczytPoBledzie->isEnabled());
    EXPECT_TRUE(o.actP1_ponowneWyslanie->isEnabled());

    p1->QueueAnswer(QStringLiteral("zapisPakietuRecept"), Klucze());
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_ponowneWyslanie);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Recepta została wysłana i zaakceptowana w P1\n"));
    EXPECT_EQ(Naglowek("P1_KLUCZ").toString(), QStringLiteral("KP-1"));
}

TEST_F(OknoReceptTest, AFailedSendIsMarkedAndTheReadingAfterTheErrorFindsWhatP1Kept) {
    TfrmRecepty& o = Okno();
    p1->SetTryb(FakeP1Service::Tryb::Http500);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Wystąpiły błędy przy przetwarzaniu recepty"));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BLEDYP1")));
    EXPECT_FALSE(o.actP1_wyslanieRecepty->isEnabled());
    EXPECT_EQ(o.pcNaglowek->count(), 2) << "the P1 notes are shown";

    // P1 saved the package before its answer was lost: the reading stores its keys.
    p1->SetTryb(FakeP1Service::Tryb::Sukces);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_OdczytPoBledzie);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Dane pobrano"));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("BLEDYP1")));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("WYSLANADOP1")));
}

TEST_F(OknoReceptTest, AReadingAfterAnErrorP1NeverHeardOfClearsTheMarkForANewSend) {
    Db().Exec(
        QStringLiteral("UPDATE NaglowekRecepty SET P1_WYSLANO = '2026-03-05 10:00', UWAGI = 'Wysyłka'"));
    TfrmRecepty& o = Okno();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BLEDYP1")));
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_OdczytPoBledzie);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Brak recepty w P1, usunięto informację o wysłaniu"));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("BLEDYP1")));
    EXPECT_TRUE(o.actP1_wyslanieRecepty->isEnabled());
}

TEST_F(OknoReceptTest, APositionFailingItsCheckStopsTheSendBeforeAnythingIsSent) {
    Db().Exec(QStringLiteral("UPDATE Recepty SET JM = 'szt' WHERE POZYCJA = 2"));
    TfrmRecepty& o = Okno();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    EXPECT_TRUE(p1->Requests().isEmpty());
    EXPECT_TRUE(Naglowek("P1_WYSLANO").isNull());
    EXPECT_TRUE(Komunikaty().last().startsWith(QStringLiteral("Jednostką miary może być tylko opakowanie")))
        << Komunikaty().last().toStdString();
}

// "Nowa Rp", a drug typed by hand and its dosage, "Zapisz": the drug stays in the box, the grid and
// the table. The header shows only its own page with every title its own; a position left
// without a drug stops the sending before anything goes to P1.
TEST_F(OknoReceptTest, ADrugTypedByHandIsKeptAndAPositionWithoutOneIsNeverSent) {
    TfrmRecepty& o = Okno();
    o.resize(1366, 700);
    o.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(o.NUwagi->isVisible()) << "no P1 remarks, no page of them over the header";
    for (TKvnDBGrid* siatka : {o.WykazRecept, o.WykazPozycji}) {
        const QAbstractItemModel& model = *siatka->model();
        for (int k = 0; k < model.columnCount(); ++k) {
            const QString tytul = model.headerData(k, Qt::Horizontal).toString();
            EXPECT_NE(tytul, QStringLiteral("OpisAnulowania1"));
            EXPECT_NE(tytul, QStringLiteral("Senior"));
        }
    }

    Wykonaj(o.actNowaRecepta);
    ASSERT_TRUE(Edytowany(*dm->Recepty())) << Komunikaty().join(u'\n').toStdString();
    ASSERT_TRUE(o.Produkt->isEnabled() && !o.Produkt->isReadOnly());
    o.Produkt->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(o.Produkt, QStringLiteral("Polopiryna S tabl. 300 mg"));
    auto* dawkowanie = o.findChild<TKvnDBMemo*>(QStringLiteral("mDAWKOWANIE"));
    ASSERT_TRUE(dawkowanie);
    dawkowanie->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(dawkowanie, QStringLiteral("1 tabletka 3 x dziennie"));
    Wykonaj(o.actZapiszPozycje);
    EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT LIST(CAST(DAWKOWANIE AS VARCHAR(100))) FROM Recepty WHERE "
                                         "NAZWAIOPIS = :n AND RECEPTA <> :r"),
                          {QStringLiteral("Polopiryna S tabl. 300 mg"), kNaglowek})
                  .toString(),
              QStringLiteral("1 tabletka 3 x dziennie"));
    EXPECT_EQ(o.Produkt->text(), QStringLiteral("Polopiryna S tabl. 300 mg"));
    EXPECT_EQ(dm->Recepty()->FieldByName(QStringLiteral("NAZWAIOPIS")).AsString(),
              QStringLiteral("Polopiryna S tabl. 300 mg"));

    // The patient's other prescription, its second position's drug cleared.
    Db().Exec(QStringLiteral("UPDATE Recepty SET NAZWAIOPIS = '' WHERE RECEPTA = :r AND POZYCJA = 2"),
              {kNaglowek});
    o.WarunkiReceptClick();
    ASSERT_TRUE(dm->NaglowekRecepty()->Locate(QStringLiteral("KLUCZ"), kNaglowek));
    Stany();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    EXPECT_TRUE(p1->Requests().isEmpty());
    EXPECT_TRUE(Naglowek("P1_WYSLANO").isNull());
    ASSERT_FALSE(Komunikaty().isEmpty());
    EXPECT_EQ(Komunikaty().last(),
              QStringLiteral("Brak produktu w pozycji recepty nr 2, recepty nie wysłano"));
}

TEST_F(OknoReceptTest, ACancellationOfAnUnsentPrescriptionMarksItWithoutP1) {
    TfrmRecepty& o = Okno();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actAnulowanieRecepty);
    EXPECT_EQ(Naglowek("WYDRUKOWANA").toString(), QStringLiteral("A"));
    EXPECT_TRUE(p1->Requests().isEmpty());
    EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("ANULOWANA")));
}

TEST_F(OknoReceptTest, ACancellationOfASentPrescriptionCountsItsPositions) {
    Db().Exec(
        QStringLiteral(
            "UPDATE Recepty SET P1_KLUCZ = 'KR-' || POZYCJA, P1_STATUS = 'WYSTAWIONA' WHERE POZYCJA > 1"),
        {});
    Db().Exec(
        QStringLiteral("UPDATE Recepty SET P1_KLUCZ = 'KR-1', P1_STATUS = 'ZREALIZOWANA' WHERE POZYCJA = 1"));
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1'"));
    TfrmRecepty& o = Okno();
    interakcja.Script().AnswerNext(true);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actAnulowanieRecepty);
    EXPECT_EQ(interakcja.Script().Questions().size(), 2);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Anulowano pozycji recepty : 2/2\n\n"));
    EXPECT_EQ(Naglowek("WYDRUKOWANA").toString(), QStringLiteral("A"));
}

TEST_F(OknoReceptTest, TheBrowserViewKeepsOnlyTheFilesOfItsLastShowingInAPrivateFolder) {
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO SYSTEMU_DANE (KLUCZ, P1_TRANSFORMATA) VALUES (1, "
        "'<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>') "
        "MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("UPDATE Recepty SET XML = :x"),
              {QStringLiteral("<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"../../x.xsl\" "
                              "type=\"text/xsl\"?>\n<ClinicalDocument/>")});
    TfrmRecepty& o = Okno();
    Wykonaj(o.actP1_PokazPrzegladarka);
    const QString pierwszy = o.FolderPodgladu();
    ASSERT_FALSE(pierwszy.isEmpty()) << Komunikaty().join(u'\n').toStdString();
    Wykonaj(o.actP1_PokazPrzegladarka);
    const QString drugi = o.FolderPodgladu();
    EXPECT_FALSE(QDir(pierwszy).exists());
    const QStringList pliki = QDir(drugi).entryList(QDir::Files);
    EXPECT_EQ(pliki.size(), 2) << pliki.join(u' ').toStdString();
    EXPECT_TRUE(pliki.contains(QStringLiteral("x.xsl")) ||
                pliki.contains(QStringLiteral("CDA_PL_IG_1.3.1.xsl")))
        << pliki.join(u' ').toStdString();
    Zamknij();
    EXPECT_FALSE(QDir(drugi).exists());
}

namespace {

// Counts the paint events a widget receives.
class Malowania : public QObject {
public:
    int ile = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++ile;
        return false;
    }
};

} // namespace

// A platform slow to answer: the call runs while the window goes on painting, and no action can
// start anything meanwhile.
TEST_F(OknoReceptTest, WhileP1WorksEveryActionWaitsAndTheWindowKeepsPainting) {
    TfrmRecepty& o = Okno();
    o.show();
    KvnOutsideCall::Install(std::make_unique<KvnCallRunner>(60000));
    const auto przywroc = qScopeGuard([] { KvnOutsideCall::Install(nullptr); });
    p1->SetOpoznienie(2000);
    Malowania malowania;
    o.installEventFilter(&malowania);
    int sprawdzen = 0;
    QStringList wlaczone;
    QTimer zegarek;
    zegarek.setInterval(200);
    QObject::connect(&zegarek, &QTimer::timeout, &o, [&] {
        if (!o.GetFormState(QStringLiteral("WCZASIEOPERACJI")))
            return;
        ++sprawdzen;
        for (QAction* a : std::initializer_list<QAction*>{
                 o.actNowaRecepta, o.actNowaRpw, o.actNowaPozycja, o.actUsunRecepte, o.actUsunPozycje,
                 o.actP1_wyslanieRecepty, o.actP1_ponowneWyslanie, o.actP1_OdczytPoBledzie,
                 o.actP1_odczytStatusow, o.actAnulowanieRecepty, o.actP1_PokazProg, o.actP1_PinDoSMS,
                 o.actP1_Historia, o.actPharmindex, o.actNPharmindex, o.actKoniec})
            if (a->isEnabled())
                wlaczone << a->text();
        o.update();
    });
    zegarek.start();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_wyslanieRecepty);
    zegarek.stop();
    EXPECT_GE(sprawdzen, 3);
    EXPECT_TRUE(wlaczone.isEmpty()) << wlaczone.join(u',').toStdString();
    EXPECT_GE(malowania.ile, 3);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Recepta została wysłana i zaakceptowana w P1\n"));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("WCZASIEOPERACJI")));
}

TEST_F(OknoReceptTest, APinGoesOnlyToAPatientWithAnSmsNumber) {
    program->Variables.WriteAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowSMSDostawca"),
                                     QStringLiteral("PLUS"));
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1', P1_KOD_DOSTEPU = '1234'"));
    TfrmRecepty& o = Okno();
    EXPECT_TRUE(o.GetFormState(QStringLiteral("DOSTEPNYSMS")));
    Wykonaj(o.actP1_PinDoSMS);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("Brak danych o telefonie pacjenta z obsługą SMS"));
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
}

// The PIN through the PLUS gateway on 127.0.0.1, to the patient's current SMS number.
TEST_F(OknoReceptTest, ThePinGoesByTheGatewayWithItsText) {
    FakeSmsGateway bramka(true);
    bramka.Start();
    program->IniFile.SetParamText(
        QStringLiteral("[POWIADOMIENIA]\r\nPLUS_URL=%1\r\nCA_PLIK=%2\r\n")
            .arg(bramka.Bed().Url(QStringLiteral("/plus/")), bramka.Bed().CaFile()));
    const TestCertificate klient = bramka.Bed().Authority().IssueClient(QStringLiteral("Szpital"));
    Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
              {QString::fromLatin1(klient.KeyPem() + klient.CertificatePem())});
    for (const auto& [klucz, wartosc] :
         {std::pair{"PowSMSDostawca", "PLUS"}, std::pair{"PowSMSServiceID", "S1"},
          std::pair{"PowSMSUser", "jan"}, std::pair{"PowSMSHaslo", "tajne"}})
        program->Variables.WriteAsString(QStringLiteral("Powiadomienia"), QString::fromLatin1(klucz),
                                         QString::fromLatin1(wartosc));
    bramka.SetAnswer(QStringLiteral("/plus/sendsms.aspx"), "0\r\nSM-1\r\n");
    bramka.SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nPK-7\r\n");
    Db().Exec(
        QStringLiteral("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON, SMSY, AKTUALNY) VALUES (:k, 'C', "
                       "'600100200', 'T', 'T')"),
        {kPacjent});
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1', P1_KOD_DOSTEPU = '123456'"));
    TfrmRecepty& o = Okno();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actP1_PinDoSMS);
    EXPECT_EQ(Komunikaty().last(), QStringLiteral("PIN recepty wysłany"))
        << Komunikaty().join(u'\n').toStdString();
    QStringList teksty;
    for (const QString& sciezka :
         {QStringLiteral("/plus/sendsms.aspx"), QStringLiteral("/plus/package.aspx")})
        for (const auto& forma : bramka.Forms(sciezka))
            for (const auto& [nazwa, wartosc] : forma)
                teksty << wartosc;
    EXPECT_TRUE(teksty.join(u'|').contains(
        QStringLiteral("PIN recepty : 1234, z dnia 05-03-2026 (wysłano z systemu S.VORN)")))
        << teksty.join(u'|').toStdString();
}

// The gateway's password is stored sealed under the installation key (or in an older form); the
// window hands the gateway the password it opens to, never the stored text.
TEST_F(OknoReceptTest, TheGatewayGetsThePasswordTheStoredSettingOpensTo) {
    FakeSmsGateway bramka(true);
    bramka.Start();
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString klucz = katalog.filePath(QStringLiteral("kvn.key"));
    QFile plik(klucz);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(QByteArray(32, '\x5a').toHex());
    plik.close();
    program->IniFile.SetParamText(
        QStringLiteral("[POWIADOMIENIA]\r\nPLUS_URL=%1\r\nCA_PLIK=%2\r\n[INSTALACJA]\r\nPlikKlucza=%3\r\n")
            .arg(bramka.Bed().Url(QStringLiteral("/plus/")), bramka.Bed().CaFile(), klucz));
    const TestCertificate klient = bramka.Bed().Authority().IssueClient(QStringLiteral("Szpital"));
    Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
              {QString::fromLatin1(klient.KeyPem() + klient.CertificatePem())});
    bramka.SetAnswer(QStringLiteral("/plus/sendsms.aspx"), "0\r\nSM-1\r\n");
    bramka.SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nPK-7\r\n");
    Db().Exec(
        QStringLiteral("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON, SMSY, AKTUALNY) VALUES (:k, 'C', "
                       "'600100200', 'T', 'T')"),
        {kPacjent});
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'KP-1', P1_KOD_DOSTEPU = '123456'"));
    const struct {
        const char* forma;
        QString zapisane;
    } formy[] = {
        {"sealed", KvnSekrety::Zabezpiecz(QStringLiteral("Tajne hasło 7"))},
        {"Base64 of an older save", QString::fromLatin1(QStringLiteral("Tajne hasło 7").toUtf8().toBase64())},
        {"as typed", QStringLiteral("Tajne hasło 7")},
    };
    ASSERT_TRUE(KvnSekrety::Zabezpieczone(formy[0].zapisane));
    // The PIN goes by one of the gateway's two ways of sending, as the gateway is set.
    const auto Wysylki = [&bramka] {
        return bramka.Forms(QStringLiteral("/plus/sendsms.aspx")) +
               bramka.Forms(QStringLiteral("/plus/package.aspx"));
    };
    for (const auto& f : formy) {
        SCOPED_TRACE(f.forma);
        for (const auto& [nazwa, wartosc] :
             {std::pair{"PowSMSDostawca", QStringLiteral("PLUS")},
              std::pair{"PowSMSServiceID", QStringLiteral("S1")},
              std::pair{"PowSMSUser", QStringLiteral("jan")}, std::pair{"PowSMSHaslo", f.zapisane}})
            program->Variables.WriteAsString(QStringLiteral("Powiadomienia"), QString::fromLatin1(nazwa),
                                             wartosc);
        ReleaseForm(okno);
        const qsizetype przed = Wysylki().size();
        TfrmRecepty& o = Okno();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actP1_PinDoSMS);
        EXPECT_EQ(Komunikaty().last(), QStringLiteral("PIN recepty wysłany"))
            << Komunikaty().join(u'\n').toStdString();
        const auto formularze = Wysylki();
        ASSERT_GT(formularze.size(), przed);
        EXPECT_EQ(FakeSmsGateway::Value(formularze.last(), QStringLiteral("password")),
                  QStringLiteral("Tajne hasło 7"));
    }
}

// The fill of a position from each source's chosen row, on the first position of the header.
TEST_F(OknoReceptTest, EverySourceFillsThePositionByItsOwnRules) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (1, 77, 'PHI', '12345')"));
    Db().Exec(
        QStringLiteral("INSERT INTO PHI_DrugForms (PACKAGEID, DRUGEAN) VALUES (12345, '5900000000017')"));
    const struct {
        const char* opis;
        int zrodlo;
        const char* kasa;
        const char* urodzony;
        std::vector<std::pair<const char*, QVariant>> wiersz;
        std::vector<std::pair<const char*, const char*>> oczekiwane;
    } przypadki[] = {
        {"receptariusz z kodem PHI",
         TfrmRecepty::zrReceptariusz,
         "07",
         "1985-06-15",
         {{"klucz", 77},
          {"Nazwa_handlowa", "Polopiryna"},
          {"opis_1", "20 tabl."},
          {"kod_kreskowy", ""},
          {"Odplatnosc", "50"},
          {"ILOSC_J_MIARY", "500"},
          {"JM", "mg"}},
         {{"TYPKODU", "PHI"},
          {"KOD", "12345"},
          {"KOD_KRESKOWY", "5900000000017"},
          {"NAZWAIOPIS", "Polopiryna, 20 tabl."},
          {"DAWKA", "500 mg"},
          {"ODPLATNOSC", "50"}}},
        {"receptariusz, pełnopłatna",
         TfrmRecepty::zrReceptariusz,
         "X",
         "1985-06-15",
         {{"klucz", 78}, {"Nazwa_handlowa", "Aspiryna"}, {"Odplatnosc", "50"}},
         {{"ODPLATNOSC", "100"}}},
        {"BAZYL bez dawki",
         TfrmRecepty::zrBazyl,
         "07",
         "1985-06-15",
         {{"Typ", "BAZYL"},
          {"Bazyl", "B1"},
          {"Nazwa", "Lek"},
          {"postac", "tabl."},
          {"dawka", "-"},
          {"opakowanie", "30"},
          {"Odplatnosc", "30"}},
         {{"DAWKA", "500 mg"}, {"NAZWAIOPIS", "Lek, tabl., opak.30"}, {"KOD", "B1"}, {"ODPLATNOSC", "30"}}},
        {"Pharmindex, płatnik zagraniczny",
         TfrmRecepty::zrPharmindex,
         "DE",
         "1985-06-15",
         {{"PACKAGEID", "999"},
          {"EAN14", ""},
          {"DRUGEAN", "5901"},
          {"DoReceptyOpis", "Lek P"},
          {"DRUGPACKAGE", "10 szt."},
          {"DRUGDOSAGE", "5 mg/m<sup>2</sup>"},
          {"Senior", "T"}},
         {{"ODPLATNOSC", "100"}, {"KOD_KRESKOWY", "5901"}, {"DAWKA", "5 mg/m2"}, {"Senior", ""}}},
        {"Pharmindex, NFZ, senior",
         TfrmRecepty::zrPharmindex,
         "07",
         "1940-01-01",
         {{"PACKAGEID", "999"}, {"EAN14", "05901"}, {"DoReceptyOpis", "Lek P"}, {"Senior", "T"}},
         {{"ODPLATNOSC", "50"}, {"KOD_KRESKOWY", "05901"}, {"Senior", "S"}, {"TYPKODU", "PHI"}}},
        {"rejestr",
         TfrmRecepty::zrRejestr,
         "07",
         "1985-06-15",
         {{"EAN", "5909"},
          {"IdOpak", "7"},
          {"IDPROD", "100"},
          {"NazwaProduktu", "Lek R"},
          {"postac", "-"},
          {"moc", "1 g"},
          {"opakowanie", "1 fiol."}},
         {{"ODPLATNOSC", "100"}, {"TYPKODU", "PRL"}, {"NAZWAIOPIS", "Lek R, 1 g, opak.1 fiol."}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        WybranaOdplatnosc = QStringLiteral("50");
        Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET KASACHORYCH = :k"),
                  {QString::fromLatin1(p.kasa)});
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET DATAURODZENIA = :d WHERE KLUCZ = :k"),
                  {QString::fromLatin1(p.urodzony), kPacjent});
        obj->dmPacjenci()->SetKluczPacjenta(0);
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        TfrmRecepty& o = Okno();
        KvnDataSet wiersz;
        for (const auto& [pole, wartosc] : p.wiersz)
            wiersz.AddField(QLatin1String(pole),
                            wartosc.typeId() == QMetaType::Int ? KvnFieldType::Integer : KvnFieldType::String,
                            60);
        wiersz.CreateDataSet();
        wiersz.Append();
        for (const auto& [pole, wartosc] : p.wiersz)
            wiersz.FieldByName(QLatin1String(pole)).SetAsVariant(wartosc);
        wiersz.Post();
        KvnDataSet& r = *dm->Recepty();
        r.First();
        r.Edit();
        o.WypelnijZeZrodla(p.zrodlo, wiersz);
        for (const auto& [pole, wartosc] : p.oczekiwane)
            EXPECT_EQ(r.FieldByName(QLatin1String(pole)).AsString().trimmed(), QString::fromUtf8(wartosc))
                << pole;
        dm->ReceptyAnuluj();
        Zamknij();
    }
    WybranaOdplatnosc.clear();
}

// The number buttons take the next number of the doctor's pool and give it back.
TEST_F(OknoReceptTest, TheNumberButtonsTakeANumberOfThePoolAndGiveItBack) {
    Db().Exec(QStringLiteral("DELETE FROM NumeryRecept"));
    Db().Exec(
        QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, "
                       "TYPRECEPTY, POCZATEK) VALUES (1, '07', :l, 100, 199, 100, '2024-01-01', '8', '02')"),
        {kLekarz});
    program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"), QStringLiteral("07"));
    TfrmRecepty& o = Okno();
    EXPECT_TRUE(o.Numer->LeftButton()->isVisible());
    EXPECT_FALSE(o.Numer->RightButton()->isVisible());
    interakcja.Script().AnswerNext(true);
    o.Numer->LeftButton()->trigger();
    Stany();
    EXPECT_EQ(Naglowek("NR_NFZ").toInt(), 100) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(Naglowek("NUMER").toString().size(), 22);
    EXPECT_TRUE(o.Numer->RightButton()->isVisible());
    interakcja.Script().AnswerNext(true);
    o.Numer->RightButton()->trigger();
    Stany();
    EXPECT_TRUE(Naglowek("NUMER").toString().isEmpty());
    EXPECT_EQ(interakcja.Script().Questions(), (QStringList{QStringLiteral("Czy pobrać numer recepty ?"),
                                                            QStringLiteral("Czy usunąć numer recepty ?")}));
}
