#pragma once

#include "testsupport/db/SessionTestBed.h"

#include <QString>
#include <QStringList>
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

// A laboratory with two workshops: two tests of haematology (keys APierwszeBadanie and the next),
// one of biochemistry (the one after), each ordered through the laboratory.
inline void LaboratoriumZPracowniami(SessionDatabase& db, int ALaboratorium, int AHematologia, int ABiochemia,
                                     int APierwszeBadanie) {
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) "
                           "VALUES (:k, 'Laboratorium', 'L', 'T', 'T')"),
            {ALaboratorium});
    for (auto [k, n] : {std::pair{AHematologia, "Hematologia"}, std::pair{ABiochemia, "Biochemia"}})
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI, NADRZEDNY) "
                               "VALUES (:k, :n, 'C', 'T', 'T', :l)"),
                {k, QString::fromLatin1(n), ALaboratorium});
    const struct {
        const char* nazwa;
        const char* mkpm;
        int pracownia;
    } badania[] = {{"Morfologia", "C55.01", AHematologia},
                   {"Hematokryt", "C53.01", AHematologia},
                   {"Glukoza", "L43.02", ABiochemia}};
    int klucz = APierwszeBadanie;
    for (const auto& b : badania) {
        db.Exec(
            QStringLiteral(
                "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (:k, :n, :m, :m2, 'L')"),
            {klucz, QString::fromLatin1(b.nazwa), QString::fromLatin1(b.mkpm), QString::fromLatin1(b.mkpm)});
        db.Exec(QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA, IMPORT, WYK_ZAKLAD) "
                               "VALUES (:z, :p, 'LIS', :w)"),
                {ALaboratorium, klucz, b.pracownia});
        ++klucz;
    }
}

// What a laboratory printout over that laboratory lists when Morfologia and Glukoza are ordered and
// one workshop is ticked (none: every workshop counts): the tests it names and those it leaves out.
struct PracowniaNaWydruku {
    const char* zaznaczona;
    QStringList sa;
    QStringList nie;
};
inline const PracowniaNaWydruku kPracownieNaWydruku[] = {
    {"", {"Morfologia", "Glukoza"}, {"Hematokryt"}},
    {"Hematologia", {"Morfologia"}, {"Glukoza", "Hematokryt"}},
    {"Biochemia", {"Glukoza"}, {"Morfologia", "Hematokryt"}},
};

// Ticks in a window's list of workshops only the one named AZaznaczona.
template <class L> void ZaznaczTylkoPracownie(L& ALista, const char* AZaznaczona) {
    for (int i = 0; i < ALista.count(); ++i) {
        auto* item = ALista.item(i);
        item->setCheckState(item->text() == QString::fromUtf8(AZaznaczona) ? Qt::Checked : Qt::Unchecked);
    }
}
