#include "clinic/dmSwiadczenia.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWolne = 8601;
constexpr int kUmowne = 8602;
constexpr int kUzywane = 8603;
constexpr int kPakiety = 8604;
constexpr int kGrupaAOS = 8605;
constexpr int kProdukt = 8611;
constexpr int kProduktPakietu5 = 8612;
constexpr int kProduktPakietu6 = 8613;
constexpr int kPoradnia = 8651;

// A dictionary of a free entry, one a contract product lists, one a patient service uses, one
// with points of package 5 that the contract rows of packages 5 and 6 cover, and an outpatient
// JGP group; all in March 2026.
class SwiadczeniaTest : public SysdbaSessionTest {
protected:
    SwiadczeniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* symbol;
            const char* nazwa;
        } wpisy[] = {{kWolne, "W1", "Wolne"},
                     {kUmowne, "U1", "Umowne"},
                     {kUzywane, "Z1", "Używane"},
                     {kPakiety, "P1", "Pakiety"},
                     {kGrupaAOS, "5.30.00.0000001", "Porada AOS"}};
        for (const auto& w : wpisy)
            database->Exec(
                QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, :s, :n)"),
                {w.klucz, QString::fromUtf8(w.symbol), QString::fromUtf8(w.nazwa)});
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, SWIADCZENIE) VALUES (8621, :s)"),
            {kUzywane});
        database->Exec(
            QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD) VALUES "
                           "(:k, 2026, 'PR-U', 'Produkt umowny')"),
            {kProdukt});
        for (const auto& [klucz, pakiet] : {std::pair{kProduktPakietu5, 5}, std::pair{kProduktPakietu6, 6}}) {
            database->Exec(
                QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD) VALUES "
                               "(:k, 2026, :kod, :nazwa)"),
                {klucz, QStringLiteral("PR-%1").arg(pakiet),
                 QStringLiteral("Produkt pakietu %1").arg(pakiet)});
            database->Exec(
                QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (:s, :p)"),
                {kPakiety, klucz});
            database->Exec(
                QStringLiteral("INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, "
                               "WYROZNIK, ID_PAKIETU) VALUES (:k, 8641, 0, :p, 3, '1', :pakiet)"),
                {klucz + 20, klucz, pakiet});
        }
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (:s, :p)"),
            {kUmowne, kProdukt});
        // The contract entry is given in the clinic, whose contract row lists it, at 15 points.
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, SYMBOL) VALUES (:z, 'Poradnia', 'PZ1')"),
            {kPoradnia});
        database->Exec(QStringLiteral("UPDATE Produkty_kontraktu SET KOD_ZAKLADU = 'PZ1' WHERE KLUCZ = :k"),
                       {kProdukt});
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_zakladu (SWIADCZENIE, ZAKLAD) VALUES (:s, :z)"),
            {kUmowne, kPoradnia});
        database->Exec(QStringLiteral("INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, "
                                      "WYROZNIK, ID_PAKIETU) VALUES (8633, 8642, 1, :p, 3, '2', 1)"),
                       {kProdukt});
        database->Exec(
            QStringLiteral("INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD) VALUES (8633, :z)"),
            {kPoradnia});
        database->Exec(QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, "
                                      "STATUS_AKT, PUNKTY) VALUES (:s, 2026, 1, '2026-01-01', 'A', 15)"),
                       {kUmowne});
        database->Exec(QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, "
                                      "STATUS_AKT, PUNKTY, NAZWA) VALUES (:s, 2026, 5, '2026-01-01', 'A', 7, "
                                      "'Pakiety w pakiecie 5')"),
                       {kPakiety});

        database->Exec(
            QStringLiteral("INSERT INTO Jgp_aos_grupy (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES "
                           "('5.30.00.0000001', 3, 'A01', 'Porada specjalistyczna', 40)"));
        const struct {
            int lp;
            const char* typ;
            const char* lista;
            int ilosc;
        } parametry[] = {{1, "ICD10", "A", 0}, {1, "ICD9", "P", 2}, {2, "ICD10", "B", 0}};
        for (const auto& p : parametry)
            database->Exec(
                QStringLiteral("INSERT INTO Jgp_aos_param (GRUPA, WERSJA, LP, TYP_LISTY, KOD_LISTY, "
                               "ILOSC) VALUES ('A01', 3, :lp, :t, :l, :i)"),
                {p.lp, QString::fromLatin1(p.typ), QString::fromLatin1(p.lista), p.ilosc});
        for (const char* kod : {"I11", "I10"})
            database->Exec(
                QStringLiteral(
                    "INSERT INTO Jgp_aos_lrozp (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'A', :k)"),
                {QString::fromLatin1(kod)});
        database->Exec(QStringLiteral(
            "INSERT INTO Jgp_aos_lrozp (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'B', 'J45')"));
    }

    static void Warunki(TKvnOpenDataObject& o,
                        const std::initializer_list<std::pair<const char*, QVariant>>& pola) {
        o.FieldByName(QStringLiteral("StanNa"))->SetAsDateTime(QDateTime(QDate(2026, 3, 10), QTime()));
        for (const auto& [nazwa, wartosc] : pola)
            o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    }

    static QStringList Wiersze(TKvnClientDataSet& d) {
        QStringList wiersze;
        for (d.First(); !d.Eof(); d.Next())
            wiersze << d.FieldByName(QStringLiteral("SYMBOLSWIADCZENIA")).AsString().trimmed() + u'/' +
                           d.FieldByName(QStringLiteral("Nazwa")).AsString() + u'/' +
                           d.FieldByName(QStringLiteral("OpisProduktu")).AsString();
        return wiersze;
    }

    // The rows of the package entry P1 in the tariff list opened on the conditions, ordered by
    // symbol and product.
    static QStringList WierszePakietow(bool tylkoProdukty) {
        TKvnOpenDataObject o;
        Warunki(o, {{"TylkoProduktyKontraktu", tylkoProdukty},
                    {"Order", QStringLiteral("SW.Symbol, PK.Kod_prod")}});
        TdmSwiadczenia dm;
        dm.WykazSwiadczenOtworz(o);
        QStringList pakiety;
        for (const QString& w : Wiersze(*dm.WykazSwiadczen()))
            if (w.startsWith(u"P1/"))
                pakiety << w;
        return pakiety;
    }
};

TEST_F(SwiadczeniaTest, AnEntryNeedsANameAndASymbolNoOtherEntryHas) {
    const struct {
        const char* nazwa;
        const char* symbol;
        const char* blad;
    } cases[] = {
        {"", "N1", "Brak nazwy świadczenia"},
        {"Nowe", "   ", "Brak symbolu świadczenia"},
        {"Nowe", "  W1 ", "Istnieje już symbol : W1"},
        {"Nowe", "N1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        TdmSwiadczenia dm;
        dm.SwiadczeniaNowe();
        dm.Swiadczenia()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(c.nazwa));
        dm.Swiadczenia()->FieldByName(QStringLiteral("SYMBOL")).SetAsString(QString::fromLatin1(c.symbol));
        EXPECT_EQ(Blad([&] { dm.SwiadczeniaZapisz(); }), QString::fromUtf8(c.blad));
    }
    auto q = module->NewQuery();
    module->QuickExecSQL(*q, {QStringLiteral("SELECT COUNT(*) FROM Swiadczenia WHERE SYMBOL = 'N1'")}, {});
    EXPECT_EQ(q->Fields(0).AsInteger(), 1);
}

// The diagnoses an entry is given for carry their names from the ICD-10 dictionary.
TEST_F(SwiadczeniaTest, AnEntrysDiagnosesAreNamedFromTheDictionary) {
    database->Exec(QStringLiteral("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('J45', '', "
                                  "'Dychawica oskrzelowa', NULL)"));
    database->Exec(
        QStringLiteral("INSERT INTO Swiadczenia_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (:s, 'J45')"),
        {kUzywane});
    TdmSwiadczenia dm;
    dm.Synchronizacja = true;
    dm.SwiadczeniaOtworz(kUzywane);
    const KvnDataSet& rozpoznania = *dm.Swiadczenia_ICD10();
    ASSERT_EQ(rozpoznania.RecordCount(), 1);
    EXPECT_EQ(rozpoznania.FieldByName(QStringLiteral("Nazwa")).AsString(),
              QStringLiteral("Dychawica oskrzelowa"));
}

TEST_F(SwiadczeniaTest, AnEntryInUseOrInAContractStaysAndAFreeOneGoesWithItsPoints) {
    database->Exec(
        QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT) "
                       "VALUES (:s, 2026, 1, '2026-01-01', 'A')"),
        {kWolne});
    const struct {
        int klucz;
        const char* blad;
        int zostaje;
    } cases[] = {
        {kUzywane, "Świadczenie jest wykorzystywane w danych pacjentów", 1},
        {kUmowne, "Świadczenie jest elementem umowy NFZ", 1},
        {kWolne, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klucz);
        TdmSwiadczenia dm;
        dm.SwiadczeniaOtworz(c.klucz);
        EXPECT_EQ(Blad([&] { dm.SwiadczeniaUsun(); }), QString::fromUtf8(c.blad));
        auto q = module->NewQuery();
        module->QuickExecSQL(*q, {QStringLiteral("SELECT COUNT(*) FROM Swiadczenia WHERE KLUCZ = :k")},
                             {c.klucz});
        EXPECT_EQ(q->Fields(0).AsInteger(), c.zostaje);
    }
    auto q = module->NewQuery();
    module->QuickExecSQL(*q, {QStringLiteral("SELECT COUNT(*) FROM Punkty_swiadczen WHERE SWIADCZENIE = :k")},
                         {kWolne});
    EXPECT_EQ(q->Fields(0).AsInteger(), 0);
}

// The points rows have no key of their own: a row edited and saved is found by what it held, and
// no other row of the entry changes with it, not even a twin that holds the same.
TEST_F(SwiadczeniaTest, AnEditedPointsRowChangesThatRowOnly) {
    constexpr int kPunktowe = 8606;
    database->Exec(
        QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, 'PK', 'Punktowe')"),
        {kPunktowe});
    const struct {
        int pakiet;
        const char* od;
        const char* doDnia;
        double punkty;
    } wiersze[] = {
        {1, "2026-01-01", nullptr, 10.5},      // the row edited
        {1, "2026-01-01", nullptr, 10.5},      // its twin
        {1, "2026-01-01", "2026-06-30", 10.5}, // differs only by its end
        {2, "2026-01-01", nullptr, 10.5},      // differs only by its package
    };
    for (const auto& w : wiersze)
        database->Exec(
            QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, "
                           "DATA_DO, STATUS_AKT, PUNKTY) VALUES (:s, 2026, :p, :od, :do, 'A', :pk)"),
            {kPunktowe, w.pakiet, QDate::fromString(QString::fromLatin1(w.od), Qt::ISODate),
             w.doDnia ? QVariant(QDate::fromString(QString::fromLatin1(w.doDnia), Qt::ISODate)) : QVariant(),
             w.punkty});
    const auto stan = [&] {
        auto q = module->NewQuery();
        module->QuickExecSQL(*q,
                             {QStringLiteral("SELECT ID_PAKIETU, DATA_DO, PUNKTY FROM Punkty_swiadczen"),
                              QStringLiteral("WHERE SWIADCZENIE = :s ORDER BY ID_PAKIETU, DATA_DO, PUNKTY")},
                             {kPunktowe});
        QStringList t;
        for (q->First(); !q->Eof(); q->Next())
            t << QStringLiteral("%1/%2/%3")
                     .arg(q->Fields(0).AsInteger())
                     .arg(q->Fields(1).IsNull() ? QStringLiteral("-")
                                                : q->Fields(1).AsDateTime().date().toString(Qt::ISODate))
                     .arg(q->Fields(2).AsFloat());
        return t.join(u';');
    };
    TdmSwiadczenia dm;
    dm.SetKluczSwiadczenia(kPunktowe);
    KvnDataSet& p = *dm.Punkty_swiadczen();
    ASSERT_EQ(p.RecordCount(), 4);
    const auto doEdycji = [&p] {
        for (p.First(); !p.Eof(); p.Next())
            if (p.FieldByName(QStringLiteral("ID_PAKIETU")).AsInteger() == 1 &&
                p.FieldByName(QStringLiteral("DATA_DO")).IsNull())
                break;
        ASSERT_FALSE(p.Eof());
        p.Edit();
    };
    doEdycji();
    p.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(12.25);
    dm.PunktySwiadczenZapisz();
    EXPECT_EQ(stan(), QStringLiteral("1/-/10.5;1/-/12.25;1/2026-06-30/10.5;2/-/10.5"));
    // The same row once more, as the dataset holds it after its save.
    p.Edit();
    p.FieldByName(QStringLiteral("DATA_DO")).SetAsDateTime(QDateTime(QDate(2026, 12, 31), QTime()));
    dm.PunktySwiadczenZapisz();
    EXPECT_EQ(stan(), QStringLiteral("1/-/10.5;1/2026-06-30/10.5;1/2026-12-31/12.25;2/-/10.5"));
    // The twin left behind is edited alone too.
    doEdycji();
    p.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(9);
    dm.PunktySwiadczenZapisz();
    EXPECT_EQ(stan(), QStringLiteral("1/-/9;1/2026-06-30/10.5;1/2026-12-31/12.25;2/-/10.5"));
}

TEST_F(SwiadczeniaTest, WithEveryFilterOffPointsAndContractRowMustShareThePackage) {
    const struct {
        const char* nazwa;
        bool tylkoProdukty;
        QStringList wiersze;
    } cases[] = {
        {"no filter", false, {"P1/Pakiety w pakiecie 5/PR-5  Produkt pakietu 5"}},
        {"contract products only",
         true,
         {"P1/Pakiety w pakiecie 5/PR-5  Produkt pakietu 5",
          "P1/Pakiety w pakiecie 5/PR-6  Produkt pakietu 6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        EXPECT_EQ(WierszePakietow(c.tylkoProdukty), c.wiersze);
    }
}

// The tariff list offers exactly the contract products that the contract-products module calls
// active, read from the one column that module keeps.
TEST_F(SwiadczeniaTest, TheTariffListOffersTheProductsTheContractModuleCallsActive) {
    Db().Exec(QStringLiteral("UPDATE Produkty_kontraktu SET STATUS_AKT = 'N' WHERE KLUCZ = :k"),
              {kProduktPakietu6});
    Db().Exec(QStringLiteral("UPDATE Produkty_kontraktu SET AKTYWNE = 'N' WHERE KLUCZ = :k"),
              {kProduktPakietu5});
    const auto przywroc = qScopeGuard([this] {
        Db().Exec(QStringLiteral("UPDATE Produkty_kontraktu SET STATUS_AKT = NULL, AKTYWNE = NULL"));
    });
    EXPECT_EQ(WierszePakietow(true), QStringList{"P1/Pakiety w pakiecie 5/PR-5  Produkt pakietu 5"});

    TdmProduktyUmowy produkty;
    TKvnOpenDataObject aktywne;
    aktywne.FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
    aktywne.FieldByName(QStringLiteral("Rok"))->SetAsInteger(2026);
    produkty.ProduktyKontraktuOtworz(aktywne);
    QStringList kody;
    KvnDataSet& d = *produkty.Produkty_kontraktu();
    for (d.First(); !d.Eof(); d.Next())
        kody << Tekst(d, "KOD_PROD").trimmed();
    EXPECT_TRUE(kody.contains(QStringLiteral("PR-5")));
    EXPECT_FALSE(kody.contains(QStringLiteral("PR-6")));
}

TEST_F(SwiadczeniaTest, AnOutpatientGroupDescribesItsQualificationRows) {
    TKvnOpenDataObject o;
    Warunki(o, {{"TypJGP", 1}, {"WersjaJGP", 3}});
    TdmSwiadczenia dm;
    dm.WykazSwiadczenOtworz(o);
    TKvnClientDataSet& w = *dm.WykazSwiadczen();
    ASSERT_EQ(w.RecordCount(), 1);
    w.First();
    EXPECT_EQ(w.FieldByName(QStringLiteral("Grupa")).AsString(), u"A01");
    EXPECT_EQ(w.FieldByName(QStringLiteral("PunktyGrupy")).AsFloat(), 40);
    EXPECT_EQ(w.FieldByName(QStringLiteral("AOS_opis")).AsString().split(u'\n'),
              (QStringList{QStringLiteral("A (I10, I11)   ORAZ   Lista P  procedur 2"), QStringLiteral("LUB"),
                           QStringLiteral("B (J45)")}));
    EXPECT_EQ(w.FieldByName(QStringLiteral("AOS_listy")).AsString().split(u'\n'),
              (QStringList{QStringLiteral("A= Lista A"), QStringLiteral("P= Lista P"),
                           QStringLiteral("B= Lista B")}));
    EXPECT_EQ(w.FieldByName(QStringLiteral("AOS_param")).AsString().section(u'\n', 1, 1), u"1;ICD9;P;2");

    // The look-up's own condition leaves every JGP group out.
    TKvnOpenDataObject bezGrup;
    Warunki(bezGrup, {{"TypJGP", 0}, {"Symbol", QStringLiteral("5.30")}});
    dm.WykazSwiadczenOtworz(bezGrup);
    EXPECT_EQ(dm.WykazSwiadczen()->RecordCount(), 0);
}

// Opened for a clinic on a day, the look-up offers the clinic's contract entries with points and
// hands over the pick with its product, contract and distinguisher.
TEST_F(SwiadczeniaTest, TheLookUpHandsOverTheClinicsContractEntry) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskSwiadczenia&>(window);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór świadczeia NFZ - wizyta"));
        EXPECT_EQ(f.chDlaZakladu->text(), u"Poradnia");
        for (TKvnCheckBox* c : {f.chDlaZakladu, f.chTylkoPunkty, f.chTylkoProduktyKontraktu})
            EXPECT_TRUE(c->isChecked());
        EXPECT_EQ(f.cbProdukt->count() > 0 ? f.cbProdukt->itemText(f.cbProdukt->count() - 1) : QString(),
                  u"Produkt umowny");
        EXPECT_EQ(Wiersze(*f.dmSwiadczenia()->WykazSwiadczen()),
                  QStringList{"U1/Umowne/PR-U  Produkt umowny"});
        f.actPobierz->Execute();
        return true;
    });
    TWybraneSwiadczenie s;
    ASSERT_TRUE(
        TskSwiadczenia::Wybierz(nullptr,
                                {TVarRec(0), TVarRec(kPoradnia), TVarRec(QStringLiteral("Poradnia")),
                                 TVarRec(int(KvnDays::FromDate(QDate(2026, 3, 10)))), TVarRec(QString()),
                                 TVarRec(false), TVarRec(QStringLiteral("wizyta"))},
                                s));
    EXPECT_EQ(s.Swiadczenie, kUmowne);
    EXPECT_EQ(s.Produkt, kProdukt);
    EXPECT_EQ(s.Umowa, 8642);
    EXPECT_EQ(s.Wyroznik, 2);
    EXPECT_EQ(s.Punkty, 15);
}

// The dictionary as its window lists it: active or inactive entries, by a part of the name in
// any letter case, of the symbol, and by a points row of a year.
TEST_F(SwiadczeniaTest, TheDictionaryListsEntriesByActivityNameSymbolAndPointsYear) {
    Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = 'N' WHERE KLUCZ = :k"), {kUzywane});
    const struct {
        const char* what;
        std::initializer_list<std::pair<const char*, QVariant>> pola;
        QStringList symbole;
    } cases[] = {
        {"a part of the name", {{"Nazwa", QStringLiteral("umow")}}, {"U1"}},
        {"points of the year", {{"Rok", 2026}}, {"P1", "U1"}},
        {"no points of the year", {{"Rok", 2025}}, {}},
        {"inactive", {{"Aktywne", QStringLiteral("n")}}, {"Z1"}},
        {"active", {{"Aktywne", QStringLiteral("T")}, {"Symbol", QStringLiteral("Z1")}}, {}},
    };
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        // Entries other tests of the suite add or delete stay out: only symbols ending in 1.
        o.FieldByName(QStringLiteral("Symbol"))->SetAsString(QStringLiteral("1"));
        for (const auto& [nazwa, wartosc] : c.pola)
            o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
        TdmSwiadczenia dm;
        dm.SwiadczeniaOtworz(o);
        QStringList symbole;
        TKvnClientDataSet& d = *dm.Swiadczenia();
        for (d.First(); !d.Eof(); d.Next())
            if (const QString symbol = d.FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed();
                symbol.size() == 2)
                symbole << symbol;
        EXPECT_EQ(symbole, c.symbole) << c.what;
    }
    Db().Exec(QStringLiteral("UPDATE Swiadczenia SET AKTYWNE = NULL WHERE KLUCZ = :k"), {kUzywane});
}

// The tariff list's contract products, for the product filter of the look-up: each once, by code.
TEST_F(SwiadczeniaTest, TheTariffListsContractProductsComeOnceEachByCode) {
    TKvnOpenDataObject o;
    Warunki(o, {{"TylkoProduktyKontraktu", true}});
    TdmSwiadczenia dm;
    auto query = module->NewQuery();
    dm.WykazSwiadczenOtworz(o, query.get());
    QStringList produkty;
    for (query->First(); !query->Eof(); query->Next())
        produkty << query->FieldByName(QStringLiteral("KOD_PROD")).AsString().trimmed() + u'/' +
                        query->FieldByName(QStringLiteral("NAZWA_PROD")).AsString().trimmed();
    EXPECT_EQ(produkty,
              (QStringList{QStringLiteral("PR-5/Produkt pakietu 5"), QStringLiteral("PR-6/Produkt pakietu 6"),
                           QStringLiteral("PR-U/Produkt umowny")}));
    // The list itself is left as it was.
    EXPECT_FALSE(dm.WykazSwiadczen()->Active());
}

} // namespace
