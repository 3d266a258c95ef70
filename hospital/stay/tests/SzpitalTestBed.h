#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>

// The hospital-stay object of a ward workstation over a database with two wards, two patients
// and three beds, one of them taken by the other patient.

constexpr int kOddzial = 701;  // a ward with its own ward book, group O
constexpr int kOddzial2 = 702; // a second ward
constexpr int kPacjent = 711;
constexpr int kInny = 712;
constexpr int kLozkoA = 721;
constexpr int kLozkoB = 722;
constexpr int kLozkoInnego = 723;

inline QDateTime Chwila(int y, int m, int d, int h = 10, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class SzpitalTest : public SysdbaSessionTest {
protected:
    SzpitalTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (int z : {kOddzial, kOddzial2})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, LOZKA, NRJEDNOSTKI, KOD_ODDZ_NFZ) "
                               "VALUES (:k, :n, 'O', 'T', '001', '4100')"),
                {z, QStringLiteral("Oddział %1").arg(z)});
        for (int p : {kPacjent, kInny})
            database->Exec(
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Łukasik', 'Jan')"),
                {p});
    }

    // The test's user (7) has the one right (of the kind, with its value) on the ward and nothing
    // more, given afresh.
    void JedynePrawoDoOddzialu(const char* ARodzaj, const char* APrawo, const char* AWartosc) {
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', :r, 'ODDZIALY', :z, :p, :w)"),
            {QString::fromLatin1(ARodzaj), kOddzial, QString::fromLatin1(APrawo),
             QString::fromLatin1(AWartosc)});
    }

    // The test's user may enter and change the ward's visits and nothing more: the right a ward's
    // doctor has.
    void PrawoDoOddzialu() { JedynePrawoDoOddzialu("F", "WIZYTY", "NEW"); }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        Db().Exec(QStringLiteral("DELETE FROM Lozka"));
        for (int l : {kLozkoA, kLozkoB})
            Db().Exec(QStringLiteral("INSERT INTO Lozka (KLUCZ, STAN, ZAKLAD) VALUES (:k, 'W', :z)"),
                      {l, kOddzial});
        Db().Exec(QStringLiteral("INSERT INTO Lozka (KLUCZ, STAN, PACJENT, ZAKLAD) VALUES (:k, 'Z', :p, :z)"),
                  {kLozkoInnego, kInny, kOddzial});
        program->Variables.ClearAll();
        obj = std::make_unique<TobjSzpitala>();
        obj->SetState(QStringLiteral("ODDZIAL"));
        obj->SetTypInstalacji(QStringLiteral("S"));
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
    }

    void TearDown() override {
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    TdmRuchSzpitalny& R() { return *obj->dmRuchSzpitalny(); }
    TKvnClientDataSet& Ruch() { return *R().RuchOddzialowy(); }
    TKvnClientDataSet& Dane() { return *R().DaneRuchuSzpitalnego(); }
    TKvnClientDataSet& Numery() { return *R().NumeryRuchuSzpitalnego(); }

    void Doba(const QString& wartosc) {
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("DobaSzpitalna"),
                                         wartosc);
    }

    // Appends a ward row for the open stay (not saved).
    void NowyRuch(int pobyt, int zaklad, const QDateTime& przyjecie, int lozko = 0, int pacjent = kPacjent) {
        if (!Ruch().Active())
            Ruch().QuickExecSQL({QStringLiteral("SELECT * FROM RuchOddzialowy WHERE pobyt = -1")});
        Ruch().Append();
        Ruch().FieldByName(QStringLiteral("POBYT")).SetAsInteger(pobyt);
        Ruch().FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
        Ruch().FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(zaklad);
        Ruch().FieldByName(QStringLiteral("PRZ_TRYB")).SetAsString(QStringLiteral("I"));
        Ruch().FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("O"));
        Ruch().FieldByName(QStringLiteral("POWROT")).SetAsInteger(0);
        Ruch().FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(przyjecie);
        if (lozko > 0)
            Ruch().FieldByName(QStringLiteral("LOZKO")).SetAsInteger(lozko);
    }

    void Zapisz() {
        WTransakcji(nullptr, [this] { obj->ZapiszRuchSzpitalny(); });
    }

    // A new hospital stay with its movement, book row and first ward row, saved; its key.
    int NowyPobyt(const QDateTime& przyjecie, int lozko = 0, int pacjent = kPacjent) {
        obj->ZamknijWszystko();
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->SetPacjent(pacjent);
        obj->dmPobyty()->SetKluczPobytu(0);
        const int pobyt = obj->dmPobyty()->KluczPobytu();
        TKvnClientDataSet& p = *obj->dmPobyty()->Pobyty();
        p.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
        p.FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("S"));
        p.FieldByName(QStringLiteral("ZGL_ZAKLAD")).SetAsInteger(kOddzial);
        p.FieldByName(QStringLiteral("ZGL_DATA")).SetAsDateTime(przyjecie);
        obj->SetPobyt(pobyt);
        obj->NowyZapisSzpitalny(pacjent, pobyt, 0, 0);
        NowyRuch(pobyt, kOddzial, przyjecie, lozko, pacjent);
        Zapisz();
        return pobyt;
    }

    // The ward's store processed from the month on: earlier months are closed.
    void OkresMagazynu(int rok, int miesiac) {
        const QString nazwa = QString::number(kOddzial);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.") + nazwa, rok);
        program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.") + nazwa,
                                          miesiac);
    }

    // The object works on the ward ("Ward"), whose store is processed from the month of the
    // admission on; a stay admitted then, the object closed again for the test's window to open
    // it. The stay's key.
    int PobytNaOddzialeZMagazynem(const QDateTime& przyjecie) {
        OkresMagazynu(przyjecie.date().year(), przyjecie.date().month());
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Ward"));
        const int pobyt = NowyPobyt(przyjecie);
        obj->ZamknijWszystko();
        return pobyt;
    }

    // A stay admitted then on "Oddział 701", open in the object, whose ward data may be edited.
    // The stay's key.
    int OtwartyPobytNaOddziale(const QDateTime& przyjecie) {
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(QStringLiteral("Oddział 701"));
        const int pobyt = NowyPobyt(przyjecie);
        Otworz(pobyt);
        obj->SetZaklad(kOddzial);
        obj->FCanEditDaneOddzialu = true;
        return pobyt;
    }

    void Otworz(int pobyt, int pacjent = kPacjent, int wizyta = 1, int zaklad = kOddzial) {
        obj->OtwarciePobytuOddzialu(pacjent, pobyt, false, wizyta, zaklad);
    }

    QVariant Select(const QString& sql, const QVariantList& params = {}) { return Db().Select(sql, params); }

    QString StanLozka(int lozko) {
        return Select(
                   QStringLiteral("SELECT STAN || COALESCE('/' || PACJENT, '') FROM Lozka WHERE KLUCZ = :k"),
                   {lozko})
            .toString();
    }

    std::unique_ptr<TobjSzpitala> obj;
};
