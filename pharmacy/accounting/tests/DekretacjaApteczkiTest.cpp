#include "accounting/oFinanse.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "ui/actions/KvnDBAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kApteczka = 8700;
constexpr int kMaterial = 8701;
constexpr int kProdukt = 8702;
constexpr int kStan = 8703;
constexpr int kDefinicja = 8710;
constexpr int kDefinicjaBezLinii = 8711;
constexpr int kMiesiac = 5;

// The ward pharmacy's receipts of May posted by its register definition: the receipt's value on
// 201-01 and on 202-01, both sides alike.
class DekretacjaApteczkiTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')", {kApteczka});
        db.Exec("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA, TYP) VALUES (:k, 'Amoksycylina', 'AN', 'L')",
                {kMaterial});
        db.Exec("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT) VALUES (:k, :m, 'Amotaks', 'A')",
                {kProdukt, kMaterial});
        db.Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (:k, "
                ":z, :p, "
                ":m, 0, 0, 0)",
                {kStan, kApteczka, kProdukt, kMaterial});
        const char* def =
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD) "
            "VALUES (:k, :r, 'E', 'PZ', :p, 'Zakup leków', :z)";
        db.Exec(def, {kDefinicja, Rok, QStringLiteral("REC"), kApteczka});
        db.Exec(def, {kDefinicjaBezLinii, Rok, QStringLiteral("DRY"), kApteczka});
        const char* linia =
            "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
            "STRONA, DANE) VALUES (:d, :r, :lp, :i, 'Ksg', :s, :strona, :dane)";
        db.Exec(linia, {kDefinicja, Rok, 1, QStringLiteral("A"), QStringLiteral("201-01"),
                        QStringLiteral("W"), QStringLiteral("[Dekretacja]\r\nKwota=_D+\r\n")});
        db.Exec(linia, {kDefinicja, Rok, 2, QStringLiteral("B"), QStringLiteral("202-01"),
                        QStringLiteral("M"), QStringLiteral("[Dekretacja]\r\nKwota=_D+\r\n")});
        // A line of a drug group none of the documents hold: nothing to post.
        db.Exec(linia,
                {kDefinicjaBezLinii, Rok, 1, QStringLiteral("A"), QStringLiteral("201-01"),
                 QStringLiteral("W"), QStringLiteral("[Dekretacja]\r\nKwota=_D+\r\nGrupaMaterialow=ZZ\r\n")});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        for (const char* t : {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
                              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM Zasoby",
                              "DELETE FROM PozDokumentowKsiegowych", "DELETE FROM DokumentyKsiegowe"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec("UPDATE WMagazynie SET ILOSC = 0, WARTOSC = 0, CENA = 0 WHERE KLUCZ = :k", {kStan});
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        program->SystemYear = Rok;
        program->SystemMonth = 1;
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(kApteczka);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        KsiegiTest::TearDown();
    }

    SessionDatabase& Db() { return *database; }

    // A receipt of the register with one line of the value.
    int Przyjecie(const QString& podtyp, double wartosc) {
        TdmDokumentyMagazynowe dm;
        dm.Magazyn = kApteczka;
        dm.Rok = Rok;
        dm.Miesiac = kMiesiac;
        dm.TypMaterialu = QStringLiteral("L");
        dm.Przych_rozch = QStringLiteral("+");
        dm.Typ_dokum = QStringLiteral("PZ");
        dm.PodTyp_dokum = podtyp;
        const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(Rok, kMiesiac, 4), QTime(9, 0)));
        TLiniaObrotu l;
        l.Obrot = obrot;
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = kStan;
        l.Ilosc = 10;
        l.Wartosc = KvnCurrency::FromDouble(wartosc);
        dm.PozycjaObrotuZapisz(l);
        return obrot;
    }

    TfrmDekretacjaApteczki& Okno(const QString& rejestr) {
        if (!okno)
            OpenForm(okno, {.ParamObject = finanse.get()});
        okno->UstawRok(Rok);
        okno->UstawMiesiac(kMiesiac);
        okno->UstawRejestr(rejestr);
        return *okno;
    }

    QString Status() { return okno->StatusPanel->text(); }

    // Runs the posting as the user does; the message after the commit or the error comes back.
    QString Dekretuj() {
        rozmowa.Script().Clear();
        rozmowa.Script().AnswerNext(true);
        try {
            okno->actDekretuj->Execute();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return rozmowa.Script().Messages().value(0);
    }

    QStringList Log() { return okno->Uwagi->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmDekretacjaApteczki> okno;
};

TEST_F(DekretacjaApteczkiTest, ThreeBalancedDocumentsArePostedAndCountedAndTheirMirrorsReused) {
    const int pierwszy = Przyjecie(QStringLiteral("REC"), 123);
    Przyjecie(QStringLiteral("REC"), 50);
    Przyjecie(QStringLiteral("REC"), 27.5);
    TfrmDekretacjaApteczki& o = Okno(QStringLiteral("+;PZ;REC"));
    ASSERT_TRUE(o.DekretacjaDostepna()) << Status().toStdString();
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(Dekretuj(), QStringLiteral("Dekretacja zakończona pomyślnie"));
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 3) << o.Uwagi->toPlainText().toStdString();
    EXPECT_TRUE(log.value(0).endsWith(QStringLiteral(" : WN = 123,00, MA = 123,00")))
        << log.value(0).toStdString();
    EXPECT_TRUE(log.value(2).endsWith(QStringLiteral(" : WN = 27,50, MA = 27,50")));
    EXPECT_EQ(o.Ilosc->text(), QStringLiteral("3"));
    EXPECT_EQ(o.Winien->text(), QStringLiteral("200,50"));
    EXPECT_EQ(o.Ma->text(), o.Winien->text());
    EXPECT_FALSE(o.LBledy->isVisible());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE DEFINICJA = :d AND ZAKLAD = :z",
                         {kDefinicja, kApteczka}),
              3);
    const QVariant numer =
        Db().Select("SELECT NR_DOKUM FROM DokumentyKsiegowe WHERE ORYGINAL = :o", {pierwszy});

    // Posted again: the same three documents, their numbers kept, the postings replaced.
    EXPECT_EQ(Dekretuj(), QStringLiteral("Dekretacja zakończona pomyślnie"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE DEFINICJA = :d", {kDefinicja}), 3);
    EXPECT_EQ(Db().Select("SELECT NR_DOKUM FROM DokumentyKsiegowe WHERE ORYGINAL = :o", {pierwszy}), numer);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.KLUCZ = "
                   "P.DOKUMENT WHERE D.DEFINICJA = :d",
                   {kDefinicja}),
        6);
}

TEST_F(DekretacjaApteczkiTest, ADocumentWithoutPostingsIsLoggedAndMarksTheRun) {
    Przyjecie(QStringLiteral("DRY"), 10);
    TfrmDekretacjaApteczki& o = Okno(QStringLiteral("+;PZ;DRY"));
    ASSERT_TRUE(o.DekretacjaDostepna()) << Status().toStdString();
    const QString wynik = Dekretuj();
    EXPECT_EQ(wynik, QStringLiteral("UWAGA - wystąpiły błędy")) << wynik.toStdString();
    EXPECT_TRUE(Log().value(0).endsWith(QStringLiteral(" --> brak dekretacji")));
    EXPECT_FALSE(o.LBledy->isHidden());
}

TEST_F(DekretacjaApteczkiTest, WhatKeepsTheRunFromStartingOrStoresNothing) {
    TfrmDekretacjaApteczki& o = Okno(QStringLiteral("+;PZ;REC"));
    ASSERT_TRUE(o.DekretacjaDostepna());
    // An empty register month: the run fails and nothing stays.
    EXPECT_EQ(Dekretuj(), QStringLiteral("Brak dokumentów do dekretacji"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe"), 0);
    EXPECT_TRUE(o.DekretacjaDostepna()) << "the window is available again";

    const struct {
        const char* rejestr;
        const char* status;
    } przypadki[] = {{"", "???"}, {"+;PZ;IMD", "Brak definicji dekretacji"}};
    for (const auto& c : przypadki) {
        o.UstawRejestr(QString::fromLatin1(c.rejestr));
        EXPECT_EQ(Status(), QString::fromUtf8(c.status)) << c.rejestr;
        EXPECT_FALSE(o.DekretacjaDostepna());
    }
    // A closed month.
    program->SystemMonth = kMiesiac + 1;
    o.UstawRejestr(QStringLiteral("+;PZ;REC"));
    EXPECT_EQ(Status(), QStringLiteral("Miesiąc jest zamknięty"));
    EXPECT_FALSE(o.DekretacjaDostepna());
}

// A run that fails at a document keeps nothing, and its log (shown in steps while the run goes
// on) shows how far it came: the documents before in full, the failed one's description.
TEST_F(DekretacjaApteczkiTest, ARunThatFailsAtADocumentKeepsNothingAndItsLogShowsHowFarItCame) {
    const int pierwszy = Przyjecie(QStringLiteral("REC"), 10);
    TfrmDekretacjaApteczki& o = Okno(QStringLiteral("+;PZ;REC"));
    ASSERT_TRUE(o.DekretacjaDostepna()) << Status().toStdString();
    ASSERT_EQ(Dekretuj(), QStringLiteral("Dekretacja zakończona pomyślnie"));
    const int drugi = Przyjecie(QStringLiteral("REC"), 20);
    // Another workstation numbers in the register: the first document has its mirror, the
    // second one's new mirror cannot be numbered.
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    inna.StartTransaction();
    auto q = inna.NewQuery();
    inna.QuickExecSQL(
        *q, {QStringLiteral("UPDATE NUMERY_SERII SET LICZNIK = LICZNIK WHERE SERIA STARTING WITH 'DOKKS.'")},
        {});
    const QString wynik = Dekretuj();
    inna.RollbackTransaction();
    q.reset();
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
    EXPECT_TRUE(wynik.contains(QStringLiteral("innym stanowisku"))) << wynik.toStdString();
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 2) << o.Uwagi->toPlainText().toStdString();
    EXPECT_TRUE(log.at(0).endsWith(QStringLiteral(" : WN = 10,00, MA = 10,00"))) << log.at(0).toStdString();
    EXPECT_TRUE(log.at(1).startsWith(QStringLiteral("PZ "))) << log.at(1).toStdString();
    EXPECT_FALSE(log.at(1).contains(QStringLiteral(" : WN = "))) << log.at(1).toStdString();
    EXPECT_FALSE(o.WCzasieDekretacji());
    EXPECT_TRUE(o.DekretacjaDostepna()) << "the window is available again";
    // The first run's mirror and postings stay as they were, the second document has none.
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE ORYGINAL = :o", {drugi}), 0);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.KLUCZ = "
                   "P.DOKUMENT WHERE D.ORYGINAL = :o",
                   {pierwszy}),
        2);
}

// A document another workstation holds is left out of the run and logged while the others are
// posted; the run's documents are held against the other workstation while it goes on, and
// given back at its end.
TEST_F(DekretacjaApteczkiTest, ADocumentHeldElsewhereIsLeftOutAndTheRunsDocumentsAreHeldWhileItRuns) {
    const int pierwszy = Przyjecie(QStringLiteral("REC"), 10);
    const int drugi = Przyjecie(QStringLiteral("REC"), 20);
    const int trzeci = Przyjecie(QStringLiteral("REC"), 30);
    TfrmDekretacjaApteczki& o = Okno(QStringLiteral("+;PZ;REC"));
    ASSERT_TRUE(o.DekretacjaDostepna()) << Status().toStdString();
    const QStringList okna = o.ZarezerwowaneZasoby();
    ASSERT_EQ(okna.size(), 3);
    ASSERT_TRUE(okna.at(2).endsWith(QStringLiteral("=0"))) << "the register month is shared";
    const auto dokument = [rejestr = okna.at(2).chopped(2)](int klucz) {
        return rejestr + u'.' + QString::number(klucz).leftJustified(10, u'|') + QStringLiteral("=1");
    };
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    inna.SetReservationWaitLimit(50);
    const auto zajmij = [&inna](const QString& nazwa) {
        return inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwa, false, false, {}, 0, {});
    };
    ASSERT_TRUE(zajmij(dokument(drugi)));
    // The first line of the log is written once the run holds its documents (the run empties
    // the log before).
    std::optional<bool> wTrakcie;
    const auto polaczenie = QObject::connect(o.Uwagi, &QPlainTextEdit::textChanged, [&] {
        if (!wTrakcie && !o.Uwagi->toPlainText().isEmpty())
            wTrakcie = zajmij(dokument(trzeci));
    });
    EXPECT_EQ(Dekretuj(), QStringLiteral("UWAGA - wystąpiły błędy"));
    QObject::disconnect(polaczenie);
    ASSERT_TRUE(wTrakcie.has_value());
    EXPECT_FALSE(*wTrakcie) << "a document of the run was taken while the run went on";
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 3) << o.Uwagi->toPlainText().toStdString();
    EXPECT_TRUE(log.at(0).endsWith(QStringLiteral(" : WN = 10,00, MA = 10,00"))) << log.at(0).toStdString();
    EXPECT_TRUE(log.at(1).endsWith(QStringLiteral(" --> dokument zablokowany"))) << log.at(1).toStdString();
    EXPECT_TRUE(log.at(2).endsWith(QStringLiteral(" : WN = 30,00, MA = 30,00"))) << log.at(2).toStdString();
    EXPECT_EQ(o.Ilosc->text(), QStringLiteral("3"));
    EXPECT_EQ(o.Winien->text(), QStringLiteral("40,00"));
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE ORYGINAL IN (:a, :b)", {pierwszy, trzeci}),
        2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE ORYGINAL = :o", {drugi}), 0);
    // After the run the window holds its register month again and nothing more.
    EXPECT_EQ(o.ZarezerwowaneZasoby(), okna);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id",
                         {TdmDataBase::GlobalRequired().ConnectionId()}),
              3);
    EXPECT_TRUE(zajmij(dokument(trzeci)));
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
}

} // namespace
