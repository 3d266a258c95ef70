#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/records/dmHistoria.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The registers' deletions of a single row, each refused by the database: the deletion raises in
// Polish, the row stays in the module's dataset and nothing of it waits in the log for the next
// save, whether the program reports the refusal or not.
class UsuwanieOdmowioneTest : public SysdbaSessionTest {
protected:
    UsuwanieOdmowioneTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Connection().ExecuteImmediate(
            "CREATE EXCEPTION E_TEST_ODMOWA 'deletion refused by the test database'");
    }

    // Every deletion of the table is refused from now on, in this suite's database only.
    static void Odmawiaj(const char* tabela) {
        static int numer = 0;
        database->Connection().ExecuteImmediate(
            QStringLiteral("CREATE OR ALTER TRIGGER T_TEST_ODMOWA_%1 FOR %2 BEFORE DELETE AS "
                           "BEGIN EXCEPTION E_TEST_ODMOWA; END")
                .arg(++numer)
                .arg(QString::fromLatin1(tabela)));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }
};

TEST_F(UsuwanieOdmowioneTest, ARefusedDeletionRaisesAndTheRowStaysWithNothingLeftToDelete) {
    database->Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (18801, 'Wydany', 'Adam')");
    database->Exec("INSERT INTO WYDANIE_DOKUMENTACJI (PACJENT, LP, SPOSOB) VALUES (18801, 1, 'W')");
    database->Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (18802, 'Kadrowy', 'Jan')");
    database->Exec("INSERT INTO Dokumenty_kadrowe (KLUCZ, WERSJA, RODZAJ, OSOBA, DATA) "
                   "VALUES (18803, 1, 'OSB', 18802, '2026-01-05')");
    database->Exec(
        "INSERT INTO Deklaracje_PPK (OSOBA, WERSJA, TYP, WAZNE_OD) VALUES (18802, 1, 'R', '2025-01-01')");
    database->Exec(
        "INSERT INTO Poz_lecz_dojelit (ZLECENIE, POZYCJA, TYP, HISTORIA) VALUES (18804, 1, 'W', 18805)");
    for (const char* tabela :
         {"WYDANIE_DOKUMENTACJI", "DOKUMENTY_KADROWE", "DEKLARACJE_PPK", "POZ_LECZ_DOJELIT"})
        Odmawiaj(tabela);

    // Each deletion with the module it belongs to, opened on its row.
    struct Przypadek {
        const char* what;
        const char* policz;
        std::function<TKvnClientDataSet*(std::unique_ptr<QObject>&)> otworz;
        std::function<void(QObject&)> usun;
    };
    const Przypadek przypadki[] = {
        {"release of records", "SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI WHERE PACJENT = 18801",
         [](std::unique_ptr<QObject>& modul) {
             auto dm = std::make_unique<TdmPacjenci>();
             dm->SetKluczPacjenta(18801);
             dm->WydanieDokOtworz();
             TKvnClientDataSet* zbior = dm->WydanieDok();
             modul = std::move(dm);
             return zbior;
         },
         [](QObject& m) { static_cast<TdmPacjenci&>(m).WydanieDokUsun(); }},
        {"staff change", "SELECT COUNT(*) FROM Dokumenty_kadrowe WHERE KLUCZ = 18803",
         [](std::unique_ptr<QObject>& modul) {
             auto dm = std::make_unique<TdmOsoby>();
             dm->PracownicyZmianyOtworz(18802);
             TKvnClientDataSet* zbior = dm->PracownicyZmiany();
             modul = std::move(dm);
             return zbior;
         },
         [](QObject& m) { static_cast<TdmOsoby&>(m).PracownicyZmianyUsun(); }},
        {"PPK declaration", "SELECT COUNT(*) FROM Deklaracje_PPK WHERE OSOBA = 18802",
         [](std::unique_ptr<QObject>& modul) {
             auto dm = std::make_unique<TdmOsoby>();
             dm->DeklaracjePPKOtworz(18802);
             TKvnClientDataSet* zbior = dm->Deklaracje_PPK();
             modul = std::move(dm);
             return zbior;
         },
         [](QObject& m) { static_cast<TdmOsoby&>(m).DeklaracjePPKUsun(); }},
        {"enteral plan line of the record", "SELECT COUNT(*) FROM Poz_lecz_dojelit WHERE ZLECENIE = 18804",
         [](std::unique_ptr<QObject>& modul) {
             auto dm = std::make_unique<TdmHistoria>();
             dm->PozLeczDojelitOpenHist(18805);
             TKvnClientDataSet* zbior = dm->PozLeczDojelit();
             modul = std::move(dm);
             return zbior;
         },
         [](QObject& m) { static_cast<TdmHistoria&>(m).PozLeczDojelitUsun(); }},
    };
    for (const Przypadek& p : przypadki) {
        for (const bool zglasza : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + (zglasza ? ", reported" : ", not reported"));
            module->BindProgram(*program);
            if (!zglasza)
                program->OnReconcileError = nullptr;
            std::unique_ptr<QObject> modul;
            TKvnClientDataSet* zbior = p.otworz(modul);
            ASSERT_EQ(zbior->RecordCount(), 1);
            const QString blad = Blad([&] { p.usun(*modul); });
            EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie usunięto wiersza"))) << blad.toStdString();
            EXPECT_EQ(zbior->RecordCount(), 1);
            EXPECT_EQ(zbior->ChangeCount(), 0);
            EXPECT_EQ(database->Count(QString::fromLatin1(p.policz)), 1);
        }
    }
}

} // namespace
