#include "prescriptions/pools/tests/PuleReceptTestBed.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/files/PlikLubArchiwum.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/office/KvnZip.h"
#include "prescriptions/pools/fNumeryRecept.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A full number: prefix, branch, the 16-digit serial, type and a check digit the import ignores.
QString Nr(const char* prefiks, const char* kasa, qint64 numer, char typ = '8') {
    return QLatin1String(prefiks) + QLatin1String(kasa) +
           QStringLiteral("%1").arg(numer, 16, 10, QLatin1Char('0')) + QLatin1Char(typ) + QLatin1Char('0');
}

struct Zakres {
    QString od, doNr;
};

QByteArray Komunikat(const QString& nrPrawa, const std::vector<Zakres>& zakresy,
                     const char* dawca = "swiadczeniodawca") {
    QString s = QStringLiteral("<komunikat typ=\"NR_REC\" wersja=\"1\">");
    if (*dawca)
        s += QStringLiteral("<%1><osoba_upr nr-prawa=\"%2\">\n").arg(QLatin1String(dawca), nrPrawa);
    for (const Zakres& z : zakresy)
        s += QStringLiteral("  <zakres nr-pocz=\"%1\" nr-konc=\"%2\"/>\n").arg(z.od, z.doNr);
    if (*dawca)
        s += QStringLiteral("</osoba_upr></%1>").arg(QLatin1String(dawca));
    return (s + QStringLiteral("</komunikat>")).toUtf8();
}

QByteArray Wniosek(const QString& nrPrawa, int liczba, const std::vector<Zakres>& bloczki,
                   bool personel = false) {
    QString s =
        QStringLiteral("<komunikat typ=\"WNIOSEK\" id-nad=\"1\"><wniosek id=\"3\" liczba_bloczkow=\"%1\">"
                       "<swiadczeniodawca kod=\"1\" nip=\"1234567890\"/>")
            .arg(liczba);
    s += personel ? QStringLiteral("<personel nr_prawa=\"%1\"/>").arg(nrPrawa)
                  : QStringLiteral("<lekarz kod=\"5\" nr_prawa=\"%1\"/>").arg(nrPrawa);
    int lp = 0;
    for (const Zakres& z : bloczki)
        s += QStringLiteral("<bloczki lp_bloczka=\"%1\" nr_recepty_od=\"%2\" nr_recepty_do=\"%3\"/>")
                 .arg(++lp)
                 .arg(z.od, z.doNr);
    return (s + QStringLiteral("</wniosek></komunikat>")).toUtf8();
}

QByteArray Lista(const QString& nrPrawa, const QString& ilRec, const std::vector<qint64>& numery) {
    QString s = QStringLiteral("<recepty>\n<lekarz pr_zawod=\"%1\"%2>\n")
                    .arg(nrPrawa, ilRec.isNull() ? QString() : QStringLiteral(" il_rec=\"%1\"").arg(ilRec));
    for (qint64 n : numery)
        s += QStringLiteral("  <recepta>%1</recepta>\n").arg(Nr("01", "07", n));
    return (s + QStringLiteral("</lekarz>\n</recepty>")).toUtf8();
}

std::vector<qint64> Kolejne(qint64 od, int ile, qint64 pominiety = -1) {
    std::vector<qint64> w;
    for (qint64 n = od; int(w.size()) < ile; ++n)
        if (n != pominiety)
            w.push_back(n);
    return w;
}

QByteArray Zip(const std::vector<std::pair<const char*, QByteArray>>& pliki) {
    const KvnZip& z = KvnZip::Api();
    QTemporaryDir dir;
    const QByteArray sciezka = (dir.path() + QStringLiteral("/a.zip")).toLocal8Bit();
    int blad = 0;
    zip_t* a = z.zip_open(sciezka.constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    for (const auto& [nazwa, dane] : pliki) {
        zip_source_t* src = z.zip_source_buffer(a, dane.constData(), zip_uint64_t(dane.size()), 0);
        z.zip_file_add(a, nazwa, src, ZIP_FL_OVERWRITE);
    }
    z.zip_close(a);
    QFile f(QString::fromLocal8Bit(sciezka));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// The pools window of the bed's doctor (symbol "1234567") importing NFZ number files.
class ImportNumerowReceptTest : public PuleReceptTest {
protected:
    void SetUp() override {
        PuleReceptTest::SetUp();
        Db().Exec(QStringLiteral("UPDATE Osoby SET SYMBOL = NULL WHERE SYMBOL IN ('1234567', '7654321')"));
        Db().Exec(QStringLiteral("UPDATE Osoby SET SYMBOL = '1234567' WHERE KLUCZ = :k"), {kLekarz});
        Db().Exec(QStringLiteral("UPDATE Osoby SET SYMBOL = '7654321' WHERE KLUCZ = :k"), {kInny});
        // A pool of another branch overlapping every range of the files below.
        Db().Exec(
            QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                           "DATA, TYPRECEPTY, POCZATEK) VALUES (1, '12', :l, 1, 100000, 1, '2026-01-01', "
                           "'8', '02')"),
            {kInny});
        TOpenFormParams p;
        p.Args = {kLekarz, QStringLiteral("Kowalski Jan")};
        OpenForm(okno, p);
    }
    void TearDown() override {
        delete okno.data();
        EReceptaTest::TearDown();
    }
    // The file chosen in the window's file dialog; the messages of the action.
    QStringList Importuj(const QByteArray& dane) {
        const QString plik = dir.path() + QStringLiteral("/numery.xml");
        QFile f(plik);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(dane);
        f.close();
        return ZDialogu(plik);
    }
    QStringList ZDialogu(const QString& plik) {
        interakcja.Script().Clear();
        // The dialog comes up inside the action; the timer looks for it until it is there.
        auto* t = new QTimer(okno);
        auto proby = std::make_shared<int>(0);
        QObject::connect(t, &QTimer::timeout, t, [t, plik, proby] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w);
                    d && d->isVisible() && d->objectName() == QLatin1String("PlikNumerowRecept")) {
                    d->selectFile(plik);
                    // The name typed, as a person would: the selection follows the file list.
                    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        e->setText(plik);
                    static_cast<QDialog*>(d)->done(QDialog::Accepted);
                    t->deleteLater();
                    return;
                }
            if (++*proby > 500)
                t->deleteLater();
        });
        t->start(10);
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(okno->actZPliku->isEnabled() && okno->actZPliku->isVisible());
        okno->actZPliku->trigger();
        return interakcja.Script().Messages();
    }
    // The doctor's pools as "POCZATEK KASA TYP START-END WOLNY".
    QStringList Pule() {
        QStringList w;
        FbStatement q(
            Db().Connection(),
            QStringLiteral(
                "SELECT TRIM(POCZATEK) || ' ' || TRIM(KASACHORYCH) || ' ' || TRIM(TYPRECEPTY) || ' ' "
                "|| CAST(NR_START AS BIGINT) || '-' || CAST(NR_END AS BIGINT) || ' ' || "
                "CAST(NR_WOLNY AS BIGINT) FROM NumeryRecept WHERE LP <> 1 ORDER BY NR_START"));
        q.Execute();
        while (q.Fetch())
            w << q.Value(0).toString();
        q.Close();
        return w;
    }

    KvnInteractionScope interakcja;
    QPointer<TfrmNumeryRecept> okno;
    QTemporaryDir dir;
};

TEST_F(ImportNumerowReceptTest, TheThreeFormsGiveMergedPoolsOrTheirErrorsAndStoreNothingOnAnError) {
    const QString moj = QStringLiteral("1234567");
    const struct {
        const char* opis;
        QByteArray plik;
        QStringList komunikaty;
        QStringList pule;
    } przypadki[] = {
        {"consecutive ranges of one prefix, branch and type make one pool; the others a row each",
         Komunikat(moj, {{Nr("01", "07", 101), Nr("01", "07", 200)},
                         {Nr("01", "07", 201), Nr("01", "07", 300)},
                         {Nr("01", "07", 302), Nr("01", "07", 400)},
                         {Nr("02", "07", 401), Nr("02", "07", 500)},
                         {Nr("02", "10", 501), Nr("02", "10", 600)},
                         {Nr("02", "10", 601, '9'), Nr("02", "10", 700, '9')}}),
         {},
         {"01 07 8 101-300 101", "01 07 8 302-400 302", "02 07 8 401-500 401", "02 10 8 501-600 501",
          "02 10 9 601-700 601"}},
        {"a range overlapping an earlier one of the same file",
         Komunikat(moj, {{Nr("01", "07", 101), Nr("01", "07", 200)},
                         {Nr("01", "07", 250), Nr("01", "07", 300)},
                         {Nr("01", "07", 300), Nr("01", "07", 350)}}),
         {"Zakres recept pokrywa się z istniejącym"},
         {}},
        {"osoba_upr_ind reads as the provider",
         Komunikat(moj, {{Nr("01", "07", 101), Nr("01", "07", 200)}}, "osoba_upr_ind"),
         {},
         {"01 07 8 101-200 101"}},
        {"neither provider element",
         Komunikat(moj, {{Nr("01", "07", 101), Nr("01", "07", 200)}}, ""),
         {"Nie rozpoznano struktury pliku"},
         {}},
        {"none of the forms", "<dokument><lekarz/></dokument>", {"Nie rozpoznano struktury pliku"}, {}},
        {"a single-number range, then one that does not continue it: no pool spans the gap",
         Komunikat(moj,
                   {{Nr("01", "07", 101), Nr("01", "07", 101)}, {Nr("01", "07", 150), Nr("01", "07", 200)}}),
         {"Nie zapisano zakresów krótszych niż dwa numery:\n0107 101 - 101"},
         {"01 07 8 150-200 150"}},
        {"a request of 2 of its 3 blocks takes the first two",
         Wniosek(moj, 2,
                 {{Nr("01", "07", 101), Nr("01", "07", 200)},
                  {Nr("01", "07", 201), Nr("01", "07", 300)},
                  {Nr("01", "07", 301), Nr("01", "07", 400)}}),
         {},
         {"01 07 8 101-300 101"}},
        {"a request of 4 of its 3 blocks",
         Wniosek(moj, 4,
                 {{Nr("01", "07", 101), Nr("01", "07", 200)},
                  {Nr("01", "07", 301), Nr("01", "07", 400)},
                  {Nr("01", "07", 501), Nr("01", "07", 600)}}),
         {"Plik zawiera 3 bloczków zamiast 4"},
         {}},
        {"a request naming the doctor under personel",
         Wniosek(moj, 1, {{Nr("01", "07", 101), Nr("01", "07", 200)}}, true),
         {},
         {"01 07 8 101-200 101"}},
        {"a list of 100", Lista(moj, "100", Kolejne(1001, 100)), {}, {"01 07 8 1001-1100 1001"}},
        {"a list with a gap",
         Lista(moj, "100", Kolejne(1001, 100, 1050)),
         {"Niezgodność w numeracji recept"},
         {}},
        {"a list without il_rec",
         Lista(moj, QString(), Kolejne(1001, 100)),
         {"Brak danych o ilości recept"},
         {}},
        {"a list of one prescription stores nothing and says so",
         Lista(moj, "1", {1001}),
         {"Nie zapisano zakresów krótszych niż dwa numery:\n0107 1001 - 1001"},
         {}},
        {"a file of another doctor",
         Lista(QStringLiteral("7654321"), "100", Kolejne(1001, 100)),
         {"Recepty są dla innego lekarza"},
         {}},
        {"an unknown professional number",
         Lista(QStringLiteral("999"), "100", Kolejne(1001, 100)),
         {"Brak danych lekarza w systemie"},
         {}},
        {"a document declaring an entity",
         "<?xml version=\"1.0\"?><!DOCTYPE recepty [<!ENTITY n \"1234567\">]><recepty><lekarz "
         "pr_zawod=\"&n;\" "
         "il_rec=\"2\"><r>0107000000000000100180</r><r>0107000000000000100280</r></lekarz></recepty>",
         {},
         {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("DELETE FROM NumeryRecept WHERE LP <> 1"));
        const QStringList komunikaty = Importuj(p.plik);
        if (QByteArray(p.opis).contains("entity")) {
            ASSERT_EQ(komunikaty.size(), 1);
            EXPECT_TRUE(komunikaty.front().startsWith(QStringLiteral("Niepoprawny dokument XML")))
                << komunikaty.front().toStdString();
        } else {
            EXPECT_EQ(komunikaty, p.komunikaty) << komunikaty.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Pule(), p.pule);
    }
}

TEST_F(ImportNumerowReceptTest, TheSameFileTwiceOverlapsAndAZipMustHoldOneFile) {
    const QByteArray plik =
        Wniosek(QStringLiteral("1234567"), 2,
                {{Nr("01", "07", 101), Nr("01", "07", 200)}, {Nr("01", "07", 301), Nr("01", "07", 400)}});
    EXPECT_EQ(Importuj(Zip({{"numery.xml", plik}})), QStringList{});
    EXPECT_EQ(Pule(), (QStringList{"01 07 8 101-200 101", "01 07 8 301-400 301"}));
    EXPECT_EQ(Importuj(plik), QStringList{"Zakres recept pokrywa się z istniejącym"});
    EXPECT_EQ(Pule().size(), 2) << "nothing of the second import stays";
    EXPECT_EQ(Importuj(Zip({{"a.xml", plik}, {"b.xml", plik}})),
              QStringList{"Brak lub więcej niż 1 plików w archiwum"});
    EXPECT_EQ(ZDialogu(dir.path() + QStringLiteral("/brak.xml")), QStringList{"Brak podanego pliku"});
    // A member above the bound is refused before it is read.
    const QString zip = dir.path() + QStringLiteral("/duzy.zip");
    QFile f(zip);
    f.open(QIODevice::WriteOnly);
    f.write(Zip({{"numery.xml", QByteArray(4096, ' ') + plik}}));
    f.close();
    EXPECT_THROW(OdczytajPlikLubArchiwum(zip, false, true, 1024), EKvnError);
    EXPECT_EQ(OdczytajPlikLubArchiwum(zip, false, true).size(), 4096 + plik.size());
}

namespace {

// A workstation importing into its own pools window over its own connection to the server.
struct StanowiskoImportu {
    TdmDataBase baza;
    std::unique_ptr<TfrmNumeryRecept> okno;

    void Wybierz() { TdmDataBase::SetGlobal(&baza); }
    // The import as the window's action runs it: in one transaction, the pools read again after it
    // and the row being inserted given up when it is undone. Left open on request, as another
    // workstation's unfinished import; else the error message, empty when stored.
    QString Importuj(const QByteArray& plik, bool zostawOtwarta = false) {
        Wybierz();
        baza.StartTransaction();
        try {
            okno->ImportujTekst(plik);
            if (zostawOtwarta)
                return {};
            baza.CommitTransaction();
            okno->OtworzNumery();
            return {};
        } catch (const EKvnError& e) {
            baza.RollbackTransaction();
            okno->dmRecepty()->NumeryReceptAnuluj();
            okno->OtworzNumery();
            return e.Message();
        }
    }
};

// Two workstations on the database server importing number files at once: the one that meets the
// other's unfinished import waits its turn and is refused, storing nothing; once the other has
// stored its file, an overlapping one is refused by the overlap check; and files imported in turn
// never give one LP twice.
TEST(ImportNumerowReceptSerwerTest, TwoWorkstationsImportingAtOnceNeverStoreOnePoolTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime(QDate(2026, 3, 5), QTime(7, 0));
    program.Variables.ReadFromString(QStringLiteral("[Domyslne]\r\nKCh=07\r\n"), aplmClear);
    database.Exec(
        QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, AKTYWNA) "
                       "VALUES (601, 'Kowalski', 'Jan', 'L', '1234567', 'T') MATCHING (KLUCZ)"));
    KvnInteractionScope rozmowa;
    StanowiskoImportu a, b;
    const auto zwolnij = qScopeGuard([&] {
        for (StanowiskoImportu* s : {&a, &b}) {
            s->Wybierz();
            s->okno.reset();
        }
        TdmDataBase::SetGlobal(nullptr);
    });
    for (StanowiskoImportu* s : {&a, &b}) {
        ASSERT_TRUE(LoginSysdba(s->baza, database).ok);
        s->Wybierz();
        s->okno = std::make_unique<TfrmNumeryRecept>();
        s->okno->OtworzNumery();
    }
    const QString moj = QStringLiteral("1234567");
    const QByteArray plikA = Komunikat(
        moj, {{Nr("01", "07", 101), Nr("01", "07", 200)}, {Nr("01", "07", 301), Nr("01", "07", 400)}});
    const QByteArray plikB = Komunikat(
        moj, {{Nr("01", "07", 401), Nr("01", "07", 500)}, {Nr("01", "07", 351), Nr("01", "07", 450)}});
    const auto pule = [&] { return database.Count(QStringLiteral("SELECT COUNT(*) FROM NumeryRecept")); };

    EXPECT_EQ(a.Importuj(plikA, true), QString());
    EXPECT_EQ(b.Importuj(plikB), QStringLiteral("Numeracja \"NUMERYRECEPT\" jest w tej chwili wykonywana na "
                                                "innym stanowisku.\n\rProszę spróbować ponownie za chwilę."));
    a.Wybierz();
    a.baza.CommitTransaction();
    EXPECT_EQ(pule(), 2);
    EXPECT_EQ(b.Importuj(plikB), QStringLiteral("Zakres recept pokrywa się z istniejącym"));
    EXPECT_EQ(pule(), 2) << "the first range of the refused file stays out as well";

    // Files of their own, in turns: every pool stored once under an LP of its own.
    qint64 od = 10001;
    for (int i = 0; i < 20; ++i)
        for (StanowiskoImportu* s : {i % 2 ? &a : &b, i % 2 ? &b : &a}) {
            EXPECT_EQ(s->Importuj(Komunikat(moj, {{Nr("01", "07", od), Nr("01", "07", od + 49)},
                                                  {Nr("02", "07", od + 50), Nr("02", "07", od + 99)}})),
                      QString());
            od += 100;
        }
    EXPECT_EQ(pule(), 82);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(DISTINCT LP) FROM NumeryRecept")), 82);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT MAX(LP) FROM NumeryRecept")), 82)
        << "the refused imports gave back the numbers they never stored";
    EXPECT_EQ(database.Count(QStringLiteral("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = 'NUMERYRECEPT'")),
              82)
        << "each import reserved the numbers of all its pools";
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM NumeryRecept A JOIN NumeryRecept B ON "
                                            "A.LP < B.LP AND A.KASACHORYCH = B.KASACHORYCH AND "
                                            "A.NR_START <= B.NR_END AND A.NR_END >= B.NR_START")),
              0);
}

} // namespace
