#pragma once

#include "testsupport/db/SessionTestBed.h"

#include <QString>
#include <QVariantList>
#include <vector>

// A test a laboratory performs: a procedure with its ICD-9 code and the measured concepts of its
// form, as identifier and name.
struct TestLabTest {
    int key = 0;
    QString name;
    QString code;
    std::vector<std::pair<QString, QString>> concepts;
};

// Writes an active laboratory unit (group 'L', served by the programs) with the tests it
// performs. Each test's form and form set take the test's key; its concepts the keys following
// key * 10.
inline void AddTestLaboratory(SessionDatabase& db, int laboratory, const std::vector<TestLabTest>& tests) {
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) "
                           "VALUES (:k, 'Laboratorium', 'L', 'T', 'T')"),
            {laboratory});
    for (const TestLabTest& t : tests) {
        const QVariant set = t.concepts.empty() ? QVariant() : QVariant(QString::number(t.key));
        db.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) "
                               "VALUES (:k, :n, :m, :s, 'L', :z)"),
                {t.key, t.name, t.code, t.code, set});
        db.Exec(QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (:l, :p)"),
                {laboratory, t.key});
        if (t.concepts.empty())
            continue;
        db.Exec(QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (:k, :i, :n, '')"),
                {t.key, t.code, t.name});
        db.Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (:z, :f)"), {t.key, t.key});
        int conceptKey = t.key * 10;
        for (const auto& [ident, name] : t.concepts) {
            db.Exec(QStringLiteral(
                        "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (:k, :i, :n, 'N')"),
                    {++conceptKey, ident, name});
            db.Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (:f, :p)"),
                    {t.key, conceptKey});
        }
    }
}
