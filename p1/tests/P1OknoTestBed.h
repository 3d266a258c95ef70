#pragma once

#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "p1/tests/P1Srodowisko.h"
#include "ui/actions/KvnAction.h"

#include <QPointer>

// A ward stay of the patient with the fake P1 of the workstation, for the tests of an order window
// that talks to P1 (TOkno): the doctor has the ward's right, the stay is open, an order key is
// drawn for the test's own order, and the clock stands on 10 March 2026 at noon.
template <class TOkno> class P1OknoTest : public SzpitalTest {
protected:
    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ1");
        PrawoDoOddzialu();
        for (const char* t :
             {"DELETE FROM Skierowania_P1", "DELETE FROM Zlecenia", "DELETE FROM RuchOddzialowy",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL"));
        // The P1 data of the patient are in place before the stay opens his row.
        p1 = std::make_unique<P1Srodowisko>(Db(), *program, 1, kOddzial, program->UserKey, kPacjent);
        obj->SetZaklad(kOddzial);
        obj->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 1, 8));
        Otworz(pobyt);
        obj->SetZaklad(kOddzial);
        obj->FCanEditDaneOddzialu = true;
        klucz = Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
    }

    void TearDown() override {
        delete okno.data();
        p1.reset();
        SzpitalTest::TearDown();
    }

    TOkno& Okno() {
        obj->dmZlecenia()->ZleceniaOtworz(klucz);
        OpenForm(
            okno,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Oddział")});
        Stany();
        return *okno;
    }

    void Stany() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    QString Zlecenie(const char* kolumny) {
        return Db()
            .Select(
                QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = :k").arg(QString::fromLatin1(kolumny)),
                {klucz})
            .toString();
    }

    // The order's P1 history: operation and status of each row.
    QString Dziennik() {
        return Db()
            .Select(QStringLiteral(
                        "SELECT LIST(OPERACJA || ':' || COALESCE(STATUS, ''), ',') FROM (SELECT OPERACJA, "
                        "STATUS FROM Skierowania_P1 WHERE ZLECENIE = :k ORDER BY LP)"),
                    {klucz})
            .toString();
    }

    QString Ostatni() {
        return interakcja.Script().Messages().value(interakcja.Script().Messages().size() - 1);
    }

    FakeP1Service& Serwis() { return p1->Serwis(); }

    std::unique_ptr<P1Srodowisko> p1;
    int pobyt = 0;
    int klucz = 0;
    QPointer<TOkno> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
};
