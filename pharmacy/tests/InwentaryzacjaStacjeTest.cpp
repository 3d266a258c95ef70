#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/dInwentaryzacja.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kMagazyn = 7960;
constexpr int kProdukt = 7961;
constexpr int kStan = 7962;

// Two workstations counting the same stock record on one day, each into its own document, each its
// own session on its own attachment.
class InwentaryzacjaStacjeTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* t :
             {"DELETE FROM PozycjaInwent", "DELETE FROM Inwentaryzacja", "DELETE FROM Zasoby",
              "DELETE FROM PozycjaObrotu WHERE KLUCZ = 7981", "DELETE FROM ObrotyMagazynu WHERE KLUCZ = 7980",
              "DELETE FROM WMagazynie WHERE KLUCZ = 7962", "DELETE FROM Produkty WHERE KLUCZ = 7961"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (:k, 'Ketonal')"),
                  {kProdukt});
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (:k, :z, :p, 3)"),
            {kStan, kMagazyn, kProdukt});
        for (int klucz : {7970, 7971})
            Db().Exec(QStringLiteral(
                          "INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, DATA_WYST) "
                          "VALUES (:k, :z, 2026, 3, :n, '2026-03-20')"),
                      {klucz, kMagazyn, QString::number(klucz)});
    }

    void TearDown() override {
        moduly.clear();
        if (TdmDataBase::Global() && !stacje.empty())
            TdmDataBase::SetGlobal(nullptr);
        for (const auto& s : stacje)
            if (s->Connected())
                s->LogoutDataBase(s->ConnectionId(), s->UserKey(), false);
    }

    // A workstation's stocktaking module on the document.
    TdmInwentaryzacja& Stacja(int dokument) {
        const TestUser user = Db().AddUser({"ODDZIAL"});
        stacje.push_back(std::make_unique<TdmDataBase>());
        EXPECT_TRUE(LoginAs(*stacje.back(), user).ok);
        if (!TdmDataBase::Global())
            TdmDataBase::SetGlobal(stacje.front().get());
        moduly.push_back(std::make_unique<TdmInwentaryzacja>(stacje.back().get()));
        moduly.back()->InwentaryzacjaOtworz(dokument);
        return *moduly.back();
    }

    static std::string Dodaj(TdmInwentaryzacja& m) {
        try {
            m.PozycjaInwentAppend(0);
            m.PozycjaInwent()->FieldByName(QStringLiteral("WMAGAZYNIE")).SetAsInteger(kStan);
            m.PozycjaInwent()->FieldByName(QStringLiteral("SPISANO")).SetAsFloat(3);
            m.PozycjaInwentZapisz();
        } catch (const EKvnError& e) {
            m.PozycjaInwentAnuluj();
            return e.Message().toStdString();
        }
        return {};
    }

    std::vector<std::unique_ptr<TdmDataBase>> stacje;
    std::vector<std::unique_ptr<TdmInwentaryzacja>> moduly;
};

TEST_P(InwentaryzacjaStacjeTest, TheSecondWorkstationCountingTheRecordOnTheDayIsRefused) {
    TdmInwentaryzacja& a = Stacja(7970);
    TdmInwentaryzacja& b = Stacja(7971);
    // The first workstation's line is written but its transaction is still open: the record stays
    // held, so the second cannot pass the check before the first line is visible.
    a.Session().StartTransaction();
    EXPECT_EQ(Dodaj(a), "");
    std::thread konczy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        a.Session().CommitTransaction();
    });
    const std::string pierwsza = Dodaj(b);
    konczy.join();
    EXPECT_TRUE(pierwsza == "Dane zajęte, proszę spróbować ponownie za chwilę" ||
                pierwsza == "Pozycja została już spisana w dniu dzisiejszym")
        << pierwsza;
    // Once the first is committed the check sees its line.
    EXPECT_EQ(Dodaj(b), "Pozycja została już spisana w dniu dzisiejszym");
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent WHERE WMAGAZYNIE = :w"), {kStan}),
              1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

// A workstation's stocktaking reads through its own session, not the program's main one: what its
// open transaction holds (a receipt of the record, a renamed product, a posting of the document's
// differences) is in the header's flags, the fill and the lines, however the main session sees them.
TEST_P(InwentaryzacjaStacjeTest, AWorkstationsStocktakingReadsThroughItsOwnSession) {
    Stacja(7970);
    TdmInwentaryzacja& b = Stacja(7971);
    TdmDataBase& sesja = b.Session();
    ASSERT_NE(&sesja, TdmDataBase::Global());
    // A statement of the workstation's open transaction.
    const auto wykonaj = [&sesja](const QString& sql, const QVariantList& params) {
        auto q = sesja.NewQuery();
        q->SQL = {sql};
        q->Params = params;
        q->ExecSQL();
    };
    sesja.StartTransaction();
    wykonaj(QStringLiteral(
                "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, PRZYCH_ROZCH, DATA_WYST, ROK, MIESIAC, INWENT) "
                "VALUES (7980, :z, '+', '2026-03-10', 2026, 3, 7971)"),
            {kMagazyn});
    wykonaj(QStringLiteral(
                "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
                "VALUES (7981, 7980, :w, '+', 3, 12)"),
            {kStan});
    wykonaj(QStringLiteral("UPDATE Produkty SET NAZWA_HANDLOWA = 'Ketonal forte' WHERE KLUCZ = :k"),
            {kProdukt});

    b.InwentaryzacjaOtworz(7971);
    EXPECT_TRUE(b.Przeksiegowany());
    EXPECT_TRUE(b.Nadwyzki());
    EXPECT_FALSE(b.Niedobory());
    EXPECT_EQ(b.UzupelnijStany(), 1);
    b.InwentaryzacjaOtworz(7971);
    TKvnClientDataSet& l = *b.PozycjaInwent();
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName(QStringLiteral("ILOSC")).AsFloat(), 3);
    EXPECT_EQ(l.FieldByName(QStringLiteral("WARTOSC")).AsFloat(), 12);
    EXPECT_EQ(l.FieldByName(QStringLiteral("Nazwa_handlowa")).AsString(), QStringLiteral("Ketonal forte"));
    sesja.RollbackTransaction();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent")), 0);
}

INSTANTIATE_TEST_SUITE_P(, InwentaryzacjaStacjeTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
