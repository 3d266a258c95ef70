#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

constexpr int kApteczka = 7460;

// The ward stock's records of two products, one of them in several batches, over the program's
// session.
class StanyMagazynoweTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY) VALUES (7461, '5909990000011')"));
        database->Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY) VALUES (7462, '05909990000028')"));
        // key, product, quantity, batch, expiry, status, patient, stay
        const char* rows[] = {
            "7470, 7461, 5, 'A1', '2026-06-30', NULL, NULL, NULL", // expires last of the usable ones
            "7471, 7461, 2, 'B2', '2026-04-30', 'A', NULL, NULL",  // expires first
            "7472, 7461, 0, 'C3', NULL, NULL, NULL, NULL",         // used up
            "7473, 7461, 1, 'D4', '2026-03-01', NULL, NULL, NULL", // expired
            "7474, 7461, 1, 'E5', NULL, 'Z', NULL, NULL",          // not active
            "7475, 7461, 1, 'F6', NULL, NULL, 99, NULL",           // another patient's
            "7476, 7461, 1, 'G7', NULL, NULL, 1, 50",              // this patient's, another stay
            "7477, 7461, 1, 'H8', NULL, NULL, 1, 5",               // this patient's and stay's
            "7478, 7462, 3, 'K9', NULL, NULL, NULL, NULL",         // the other product
        };
        for (const char* row : rows)
            database->Exec(
                QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT, ILOSC, SERIA, DATA_WAZNOSCI, "
                               "STATUS, PACJENT, POBYT, ZAKLAD) VALUES (%1, %2)")
                    .arg(QString::fromLatin1(row))
                    .arg(kApteczka));
    }

    QString Wykaz(const QString& kod, const QString& seria = {}) {
        TdmStanyMagazynowe dm;
        dm.WykazStanowOtworz(kApteczka, 1, 5, kod, seria, QDate(2026, 3, 20));
        QStringList klucze;
        for (KvnDataSet& q = *dm.WykazStanow(); !q.Eof(); q.Next())
            klucze << q.FieldByName(QStringLiteral("KLUCZ")).AsString();
        return klucze.join(u',');
    }
};

TEST_F(StanyMagazynoweTest, TheListHoldsTheUsableBatchesOfTheProductSoonestExpiryFirst) {
    const struct {
        const char* kod;
        const char* seria;
        const char* klucze;
    } przypadki[] = {
        {"5909990000011", "", "7471,7470,7477"},
        {"05909990000011", "", "7471,7470,7477"}, // the 14-digit form of a 13-digit code
        {"5909990000028", "", "7478"},            // the 13-digit form of a 14-digit code
        {"15909990000011", "", ""},               // 14 digits not beginning with 0
        {"5909990000011", "A1", "7470"},
        {"5909990000011", "C3", ""},
        {"x' OR 1=1 --a", "", ""}, // a code is a value, never a piece of the query
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Wykaz(QString::fromLatin1(p.kod), QString::fromLatin1(p.seria)),
                  QString::fromLatin1(p.klucze))
            << p.kod << " " << p.seria;
}

// The records whose product row is gone are the unit's own only: a record of an existing product
// or of another unit is not among them.
TEST_F(StanyMagazynoweTest, TheRecordsWithoutAProductAreTheUnitsOwn) {
    Db().Exec(
        QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT, ILOSC, ZAKLAD) VALUES (7480, 7499, 1, :z)"),
        {kApteczka + 1});
    Db().Exec(
        QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT, ILOSC, ZAKLAD) VALUES (7481, 7461, 1, :z)"),
        {kApteczka + 1});
    const auto sprzataj =
        qScopeGuard([this] { Db().Exec("DELETE FROM WMagazynie WHERE KLUCZ IN (7480, 7481)"); });
    EXPECT_EQ(TdmStanyMagazynowe::RekordyBezProduktu(kApteczka + 1), QList<int>{7480});
    EXPECT_TRUE(TdmStanyMagazynowe::RekordyBezProduktu(kApteczka).isEmpty());
}

TEST_F(StanyMagazynoweTest, AMissingOrMalformedBarCodeIsRefusedWithItsReason) {
    const struct {
        const char* kod;
        const char* komunikat;
    } przypadki[] = {{"", "Brak kodu kreskowego"},
                     {"  ", "Brak kodu kreskowego"},
                     {"590999000001", "Błedny kod kreskowy"},
                     {"590999000001100", "Błedny kod kreskowy"}};
    for (const auto& p : przypadki) {
        try {
            Wykaz(QString::fromUtf8(p.kod));
            ADD_FAILURE() << p.kod;
        } catch (const EKvnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(p.komunikat)) << p.kod;
        }
    }
}

TEST_F(StanyMagazynoweTest, TheStoreObjectPassesStoreAndPeriodToItsDocumentModule) {
    TobjMagazynu obj;
    obj.SetMagazyn(kApteczka);
    obj.SetRok(2026);
    obj.SetMiesiac(3);
    obj.SetTypMaterialu(QStringLiteral("L"));
    obj.SetTyp_dokum(QStringLiteral("RW"));
    obj.SetPodTyp_dokum(QStringLiteral("PLP"));
    const int klucz = obj.dmDokumentyMagazynowe()->DokumentDnia(QDate(2026, 3, 20));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ZAKLAD || '/' || ROK || '/' || MIESIAC || '/' || TYP_DOKUM || '/' "
                                   "|| PODTYP_DOKUM || '/' || TYP || '/' || PRZYCH_ROZCH FROM "
                                   "ObrotyMagazynu WHERE KLUCZ = :k"),
                    {klucz})
            .toString(),
        QStringLiteral("%1/2026/3/RW/PLP/L/-").arg(kApteczka));
}

// The drug look-up of a stay passes the stay's visit type: a store that keeps no stock by visit
// type (its records carry none) still lists its drugs by name, and only a store that does narrows
// the list to that type.
TEST_F(StanyMagazynoweTest, TheVisitTypeNarrowsTheLookUpOnlyInAStoreKeptByVisitType) {
    const int zwykly = 7480, wgTypu = 7481;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Zwykly', 'O')"),
              {zwykly});
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, DANE) VALUES (:k, 'Wg typu', 'O', "
                             "'[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DoraviziWgTypuWizyty=T')"),
              {wgTypu});
    Db().Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA) VALUES (7482, 'Ketoprofenum')"));
    Db().Exec(QStringLiteral(
        "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (7483, 7482, 'Ketonal 100 mg')"));
    // key, store, visit type
    const char* rows[] = {"7484, 7480, NULL", "7485, 7481, 'S'", "7486, 7481, 'D'"};
    for (const char* row : rows)
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, TYPWIZYTY, MATERIAL, PRODUKT, ILOSC) "
                           "VALUES (%1, 7482, 7483, 4)")
                .arg(QString::fromLatin1(row)));

    const struct {
        int magazyn;
        const char* klucze;
    } przypadki[] = {{zwykly, "7484"}, {wgTypu, "7485"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.magazyn);
        TobjMagazynu obj;
        QPointer<TskStanyMagazynowe> okno;
        QStringList klucze;
        KvnModalScope modal;
        modal.Next([&klucze](QWidget& window) {
            auto& sk = dynamic_cast<TskStanyMagazynowe&>(window);
            sk.Nazwa->setText(QStringLiteral("ket"));
            sk.OpenData(false);
            KvnDataSet* wykaz = sk.DataSet();
            for (wykaz->First(); !wykaz->Eof(); wykaz->Next())
                klucze << wykaz->FieldByName(QStringLiteral("KLUCZ")).AsString();
            return false;
        });
        OpenForm(okno,
                 {.Args = {QStringLiteral("L"), p.magazyn, true, 1, 5, false, false, QStringLiteral("S")},
                  .ParamObject = obj.dmStanyMagazynowe(),
                  .Modal = true});
        delete okno.data();
        EXPECT_EQ(klucze.join(u','), QString::fromLatin1(p.klucze));
    }
}

} // namespace
