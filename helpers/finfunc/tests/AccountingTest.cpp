#include "helpers/tests/LedgerTestBed.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/core/KvnError.h"

namespace {

KvnCurrency Money(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

class AccountingTest : public LedgerTest {
protected:
    static void SetUpTestSuite() {
        LedgerTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        // Document 1: approved, with three settlements of firm 7 - 100 open on the debit side,
        // 30 open on the credit side, one settled. Document 2: approved with 0 (not approved).
        db.Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_REJ, ZATWIERDZIL, TYP, FIRMA) "
                "VALUES (1, 2024, 3, '2024-03-01', 5, 'F', 7)");
        db.Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_REJ, ZATWIERDZIL, TYP, FIRMA) "
                "VALUES (2, 2024, 3, '2024-03-02', 0, 'Z', 7)");
        db.Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_REJ, ZATWIERDZIL, TYP, FIRMA) "
                "VALUES (3, 2024, 12, '2024-12-10', 5, 'F', 8)");
        const char* item =
            "INSERT INTO Pozycje_sald (KLUCZ, SALDO, DOKUMENT, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, "
            "MA, ROK, MIESIAC) VALUES (:k, :s, :d, ';000100;000101', 'K', 7, :w, :m, 2024, 3)";
        // Keys well above those the database gives the items of the settlement lines below.
        db.Exec(item, {9001, 10, 1, 150.0, 0.0});
        db.Exec(item, {9002, 10, 1, 0.0, 50.0});
        db.Exec(item, {9003, 11, 1, 20.0, 0.0});
        db.Exec(item, {9004, 11, 1, 0.0, 50.0});
        db.Exec(item, {9005, 12, 1, 40.0, 40.0});
        db.Exec(item, {9006, 20, 2, 80.0, 0.0});
        const char* posting =
            "INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, KLUCZE, TYPDOTYCZY, DOTYCZY, "
            "WINIEN, MA, ROK, MIESIAC) VALUES (:k, :d, :kl, 'K', :o, :w, :m, 2024, :mc)";
        db.Exec(posting, {1, 1, ";000200;000201", 7, 100.0, 0.0, 3});
        db.Exec(posting, {2, 1, ";000300", 7, 0.0, 100.0, 3});
        db.Exec(posting, {3, 3, ";000200;000202", 8, 12.345, 0.0, 12});
    }
};

TEST_F(AccountingTest, EntityConditionKeepsRowsWithoutEntityInTheNoEntityCase) {
    EXPECT_EQ(WarunekPodmiotuFinansowego(0, "P"),
              " (P.Podmiot_finansowy IS NULL OR P.Podmiot_finansowy = 0) ");
    EXPECT_EQ(WarunekPodmiotuFinansowego(-3, ""), " (Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0) ");
    EXPECT_EQ(WarunekPodmiotuFinansowego(4, "D"), "D.Podmiot_finansowy = 4");
}

TEST_F(AccountingTest, OpenSettlementsAreSummedPerSideNotNetted) {
    KvnCurrency debit = Money("-1"), credit = Money("-1");
    SaldoRozrachunkow(0, ";000100", "", 0, 2024, QDate(2024, 4, 1), -1, debit, credit, false,
                      TFiltrZatwierdzenia::Zatwierdzone);
    EXPECT_EQ(debit, Money("100"));
    EXPECT_EQ(credit, Money("30"));
    // Per object the settlements of firm 7 fall into one group.
    SaldoRozrachunkow(0, ";000100", "K", 7, 2024, QDate(2024, 4, 1), 3, debit, credit, true,
                      TFiltrZatwierdzenia::Zatwierdzone);
    EXPECT_EQ(debit, Money("70"));
    EXPECT_EQ(credit, Money("0"));
    // Approved by 0 is not approved.
    SaldoRozrachunkow(0, ";000100", "", 0, 2024, QDate(2024, 4, 1), -1, debit, credit, false,
                      TFiltrZatwierdzenia::Niezatwierdzone);
    EXPECT_EQ(debit, Money("80"));
    EXPECT_EQ(credit, Money("0"));
    SaldoRozrachunkow(0, ";000100", "", 0, 2024, QDate(2024, 4, 1), -1, debit, credit, false,
                      TFiltrZatwierdzenia::Wszystkie);
    EXPECT_EQ(debit, Money("180"));
    EXPECT_EQ(credit, Money("30"));
    // The date is exclusive; a month limit before March leaves nothing.
    SaldoRozrachunkow(0, ";000100", "", 0, 2024, QDate(2024, 3, 1), -1, debit, credit, false,
                      TFiltrZatwierdzenia::Wszystkie);
    EXPECT_EQ(debit + credit, KvnCurrency());
    SaldoRozrachunkow(0, ";000100", "", 0, 2024, QDate(2024, 4, 1), 2, debit, credit, false,
                      TFiltrZatwierdzenia::Wszystkie);
    EXPECT_EQ(debit + credit, KvnCurrency());
}

TEST_F(AccountingTest, AccountBalanceAndTurnovers) {
    KvnCurrency debit, credit;
    SaldoKonta(0, ";000200", 2024, QDate(2025, 1, 1), -1, debit, credit, TFiltrZatwierdzenia::Wszystkie);
    EXPECT_EQ(debit, Money("112.35"));
    EXPECT_EQ(credit, Money("0"));

    // From 1 December to 1 January the end is exclusive: still one year.
    ObrotyZaOkres(0, ";000200", "", 0, QDate(2024, 12, 1), QDate(2025, 1, 1), 1, 12, debit, credit);
    EXPECT_EQ(debit, Money("12.35"));
    try {
        ObrotyZaOkres(0, ";000200", "", 0, QDate(2024, 12, 1), QDate(2025, 1, 2), 1, 12, debit, credit);
        FAIL() << "a period across a year boundary was accepted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Obroty tylko w ramach roku");
    }
    EXPECT_THROW(
        ObrotyZaOkres(0, ";000200", "", 0, QDate(2024, 3, 1), QDate(2024, 4, 1), 4, 12, debit, credit),
        EKvnError);
    ObrotyZaOkres(0, ";000200", "K", 7, QDate(2024, 1, 1), QDate(2024, 12, 31), 1, 12, debit, credit);
    EXPECT_EQ(debit, Money("100"));

    ObrotyKontaZaMiesiace(0, ";000200", "", 0, 2024, 1, 12, debit, credit);
    EXPECT_EQ(debit, Money("112.35"));
    ObrotyKontaZaMiesiace(0, ";000300", "K", 7, 2024, 1, 2, debit, credit);
    EXPECT_EQ(credit, Money("0"));
}

TEST_F(AccountingTest, DocumentBalanceText) {
    KvnCurrency debit = Money("-1"), credit = Money("-1");
    QString text = "stary";
    SaldoDokumentu(0, 0, 7, 2024, debit, credit, nullptr, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(debit, KvnCurrency());

    SaldoDokumentu(2, 0, 7, 2024, debit, credit, nullptr, text);
    EXPECT_EQ(debit, Money("80"));
    EXPECT_TRUE(text.startsWith("Saldo : WN ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" zł")) << text.toStdString();

    auto query = NewQuery();
    SaldoDokumentu(1, 0, 7, 2024, debit, credit, query.get(), text);
    EXPECT_EQ(text, "Saldo : ???");
    SaldoDokumentu(2, 0, 7, 2023, debit, credit, query.get(), text);
    EXPECT_EQ(text, "Brak salda za rok 2023");

    text = "bez zmian";
    OpisSalda(1, 2024, "N", {}, {}, text);
    EXPECT_EQ(text, "bez zmian");
    OpisSalda(1, 2024, "T", Money("5"), {}, text);
    EXPECT_EQ(text, "Saldo : ROZLICZONE");
}

TEST_F(AccountingTest, AuxiliaryRegisterProratesMonthlyValues) {
    Db().Exec("INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE) VALUES ('POW', 'M', 'S')");
    Db().Exec("INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE, OPIS) VALUES ('OSO', 'O', '', "
              "'SELECT 3, 12.5 FROM RDB$DATABASE WHERE CAST(:od AS DATE) < CAST(:do AS DATE)')");
    Db().Exec("INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('POW', 3, 2024, "
              "1, 310)");
    Db().Exec("INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('POW', 4, 2024, "
              "1, 62)");

    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej("POW", 3, true, QDate(2024, 1, 15), QDate(2024, 2, 1)), 170);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej("POW", 3, false, QDate(2024, 1, 15), QDate(2024, 2, 1)),
                     310);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej("POW", 3, true, QDate(2024, 1, 1), QDate(2024, 2, 1)), 310);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczejRazem("POW", QDate(2024, 1, 15), QDate(2024, 2, 1)),
                     372.0 * 17 / 31);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej("OSO", 3, true, QDate(2024, 1, 1), QDate(2024, 2, 1)), 12.5);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej("BRAK", 3, true, QDate(2024, 1, 1), QDate(2024, 2, 1)), 0);
    EXPECT_THROW(WartoscEwidencjiPomocniczej("POW", 3, true, QDate(2024, 12, 1), QDate(2025, 1, 2)),
                 EKvnError);

    auto query = NewQuery();
    OtworzEwidencjePomocnicza(*query, "OSO", 2024, 1, 1);
    EXPECT_FALSE(query->Active());
    OtworzEwidencjePomocnicza(*query, "POW", 2024, 1, 1);
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(query->RecordCount(), 2);
}

TEST_F(AccountingTest, AuxiliaryRegisterRunsItsOwnSqlOnlyAsAReadOnlySelect) {
    Db().Exec(
        "INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('ZOSTAJE', 3, 2024, "
        "1, 5)");
    const auto rows = [] {
        auto query = NewQuery();
        query->SQL = {"SELECT COUNT(*) FROM EwidencjaPomocnicza WHERE ILOSC = 5"};
        query->Open();
        return query->Fields(0).AsInteger();
    };
    const auto refusal = [](const char* ident) {
        try {
            WartoscEwidencjiPomocniczej(ident, 3, true, QDate(2024, 1, 1), QDate(2024, 2, 1));
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return QString();
    };
    struct Case {
        const char* ident;
        const char* opis;
        const char* message;
    } const refused[] = {
        {"R_DEL", "DELETE FROM EwidencjaPomocnicza WHERE CAST(:od AS DATE) < CAST(:do AS DATE)",
         "Definicja ewidencji pomocniczej R_DEL może zawierać tylko polecenie SELECT"},
        {"R_UPD",
         "UPDATE EwidencjaPomocnicza SET ILOSC = 0 WHERE CAST(:od AS DATE) < CAST(:do AS DATE) "
         "RETURNING ZAKLAD, ILOSC",
         "Definicja ewidencji pomocniczej R_UPD może zawierać tylko polecenie SELECT"},
        {"R_BLK",
         "EXECUTE BLOCK (od DATE = :od, dd DATE = :do) RETURNS (z INTEGER, v DOUBLE PRECISION) AS BEGIN "
         "DELETE FROM EwidencjaPomocnicza; z = 3; v = 1; SUSPEND; END",
         "Definicja ewidencji pomocniczej R_BLK może zawierać tylko polecenie SELECT"},
    };
    const char* define =
        "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE, OPIS) VALUES (:i, 'O', '', :o)";
    for (const Case& c : refused) {
        Db().Exec(define, {c.ident, c.opis});
        EXPECT_EQ(refusal(c.ident), QString::fromUtf8(c.message));
        EXPECT_EQ(rows(), 1) << c.ident;
    }

    Db().Exec(define,
              {"R_SEL", "SELECT 3, 12.5 FROM RDB$DATABASE WHERE CAST(:od AS DATE) < CAST(:do AS DATE)"});
    double value = 0;
    TdmDataBase::Global()->RunReadOnly(
        [&] { value = WartoscEwidencjiPomocniczej("R_SEL", 3, true, QDate(2024, 1, 1), QDate(2024, 2, 1)); });
    EXPECT_DOUBLE_EQ(value, 12.5);
    // Inside a unit of work that writes, the definition's SQL is not run at all.
    auto query = NewQuery();
    query->SqlConnection().StartTransaction();
    EXPECT_EQ(refusal("R_SEL"),
              "Definicja ewidencji pomocniczej R_SEL nie może być wykonana w transakcji zapisującej");
    query->SqlConnection().Rollback();
}

TEST_F(AccountingTest, VatRegisterColumnFollowsTheDefinitionsMapping) {
    Db().Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, PODRODZAJ, DANE) VALUES (50, 2024, 'R', 'VAT', "
        ":d)",
        {QString("[PolaRejestru]\r\nNetto23\tK10\r\nVat23\tK11\r\n")});
    const char* doc = "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, TYP, DEFINICJA, VATROK, VATMIESIAC, DANE) "
                      "VALUES (:k, 2024, 'R', 50, 2024, :m, :d)";
    Db().Exec(doc, {60, 5, QString("[WartosciVat]\r\nRNetto23=100.255\r\nRVat23=23\r\n")});
    Db().Exec(doc, {61, 6, QString("[WartosciVat]\r\nRNetto23=0.5\r\n")});
    Db().Exec(doc, {62, 9, QString("[WartosciVat]\r\nRNetto23=1000\r\n")});
    EXPECT_EQ(SumaKolumnyRejestrowVAT("K10", 2024, 5, 6), Money("100.76"));
    EXPECT_EQ(SumaKolumnyRejestrowVAT("K11", 2024, 5, 6), Money("23"));
    EXPECT_EQ(SumaKolumnyRejestrowVAT("K99", 2024, 1, 12), Money("0"));
}

int CountDocuments(const QString& condition, const QVariantList& params) {
    auto query = NewQuery();
    query->SQL = {"SELECT COUNT(*) FROM DokumentyKsiegowe DK WHERE " +
                  (condition.isEmpty() ? "1 = 1" : condition)};
    query->Params = params;
    query->Open();
    return query->Fields(0).AsInteger();
}

TEST_F(AccountingTest, DocumentListConditionBindsTheFilterValues) {
    TKvnOpenDataObject filter;
    QString text;
    QVariantList params;
    // Approved by 0 counts as not approved, as in the balances.
    filter.FieldByName("WykazDokumentowKsiegowychZatwierdzenie")->SetAsInteger(1);
    WarunekWykazuDokumentowKsiegowych(filter, 0, text, params);
    EXPECT_EQ(text, "DK.Zatwierdzil > 0");
    EXPECT_EQ(CountDocuments(text, params), 2);
    filter.FieldByName("WykazDokumentowKsiegowychZatwierdzenie")->SetAsInteger(2);
    WarunekWykazuDokumentowKsiegowych(filter, 0, text, params);
    EXPECT_EQ(CountDocuments(text, params),
              CountDocuments("(DK.Zatwierdzil IS NULL OR DK.Zatwierdzil = 0)", {}));
    EXPECT_GE(CountDocuments(text, params), 1);

    filter.FieldByName("WykazDokumentowKsiegowychZatwierdzenie")->SetAsInteger(0);
    filter.FieldByName("RodzajeRejestruDok")->SetAsString("F;Z");
    filter.FieldByName("RejestryVAT")->SetAsString("");
    filter.FieldByName("WykazDokumentowKsiegowychDataPocz")
        ->SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    filter.FieldByName("WykazDokumentowKsiegowychDataKon")
        ->SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    WarunekWykazuDokumentowKsiegowych(filter, 0, text, params);
    EXPECT_FALSE(text.contains("'F'")) << text.toStdString();
    EXPECT_EQ(CountDocuments(text, params), 1);

    // A kind outside the fixed letters, or a register key that is no number, is refused.
    filter.FieldByName("RodzajeRejestruDok")->SetAsString("F;') OR 1=1 --");
    EXPECT_THROW(WarunekWykazuDokumentowKsiegowych(filter, 0, text, params), EKvnError);
    filter.FieldByName("RodzajeRejestruDok")->SetAsString("");
    filter.FieldByName("RejestryVAT")->SetAsString("50;1 OR 1=1");
    EXPECT_THROW(WarunekWykazuDokumentowKsiegowych(filter, 0, text, params), EKvnError);
    filter.FieldByName("RejestryVAT")->SetAsString("");
    filter.FieldByName("WykazDokumentowKsiegowychTypDotyczy")->SetAsString("K' OR 'a'='a");
    EXPECT_THROW(WarunekWykazuDokumentowKsiegowych(filter, 0, text, params), EKvnError);

    filter.FieldByName("WykazDokumentowKsiegowychTypDotyczy")->SetAsString("K");
    filter.FieldByName("WykazDokumentowKsiegowychDotyczy")->SetAsInteger(7);
    filter.FieldByName("WykazDokumentowKsiegowychDataKon")
        ->SetAsDateTime(QDateTime(QDate(2024, 12, 31), QTime()));
    filter.FieldByName("WykazDokumentowKsiegowychDlaKlucze")->SetAsString(";000300");
    WarunekWykazuDokumentowKsiegowych(filter, 0, text, params);
    EXPECT_EQ(CountDocuments(text, params), 0) << "no document has the kind K";
    Db().Exec("UPDATE DokumentyKsiegowe SET TYPDOTYCZY = 'K' WHERE KLUCZ IN (1, 2)");
    EXPECT_EQ(CountDocuments(text, params), 1);
    Db().Exec("UPDATE DokumentyKsiegowe SET TYPDOTYCZY = NULL");
}

} // namespace
