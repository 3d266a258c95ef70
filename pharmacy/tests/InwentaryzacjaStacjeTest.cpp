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

INSTANTIATE_TEST_SUITE_P(, InwentaryzacjaStacjeTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
