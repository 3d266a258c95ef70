#pragma once

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "reports/wZArchiwumMed.h"
#include "testsupport/db/SessionTestBed.h"

#include "ui/controls/KvnComboBox.h"
#include <QDate>
#include <QLineEdit>
#include <QPair>
#include <QVariantList>
#include <memory>

// Statements on a test database's own attachment.
inline void ExecOn(FbConnection& connection, const QString& sql, const QVariantList& params = {}) {
    FbStatement statement(connection, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        statement.SetParam(static_cast<int>(i), params.at(i));
    statement.Execute();
}

inline QVariant SelectOn(FbConnection& connection, const QString& sql, const QVariantList& params = {}) {
    FbStatement statement(connection, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        statement.SetParam(static_cast<int>(i), params.at(i));
    statement.Execute();
    const QVariant value = statement.Fetch() ? statement.Value(0) : QVariant();
    statement.Close();
    return value;
}

// The tables of a stay with the condition that finds the stay's rows, for a stay archived by
// ArchiwizujPobyt (its rows carry keys from the stay's key up).
inline QList<QPair<QString, QString>> TabelePobytu(int p) {
    const QString pp = QStringLiteral("PACJENT = %1 AND POBYT = %2").arg(p + 90).arg(p);
    const QString lab = QStringLiteral("PACJENT = %1 AND ZLECENIE = %2").arg(p + 90).arg(p + 50);
    return {
        {"POBYTY", QStringLiteral("KLUCZ = %1").arg(p)},
        {"RUCHLABORATORIUM", pp},
        {"PROBKILABOR", lab},
        {"ZLECENIAPRACLAB", lab},
        {"POMIARYLABOR", lab},
        {"DANERUCHUSZPITALNEGO", pp},
        {"NUMERYRUCHUSZPITALNEGO", QStringLiteral("KLUCZDANYCH = %1").arg(p + 5)},
        {"RUCHODDZIALOWY", pp},
        {"POZ_ZLEC_LEKOW", QStringLiteral("POBYT = %1").arg(p)},
        {"PRZEPUSTKIODDZIALU", QStringLiteral("POBYT = %1").arg(p)},
        {"RUCHPRZYCHODNI", pp},
        {"HISTORIAXML", pp},
        {"POZYCJEHISTORIXML", QStringLiteral("HISTORIAXML = %1").arg(p + 11)},
        {"SWIADCZENIA_PACJENTA", pp},
        {"ROZLICZENIA_SWIADCZEN", QStringLiteral("SWIADCZENIE_PACJENTA = %1").arg(p + 12)},
        {"HISTORIA", pp},
        {"JGP_AOS_OBCE_PROCEDURY", pp},
        {"ZLECENIA", pp},
        {"PROCEDURY_ZLECENIA", QStringLiteral("ZLECENIE = %1").arg(p + 17)},
        {"REZERWACJE_APARATURY", QStringLiteral("ZLECENIE = %1").arg(p + 17)},
        {"ZWOLNIENIA", pp},
        {"WYSYLKA_ZWOLNIENIA", QStringLiteral("NUMER = %1").arg(p + 20)},
        {"DOKUMENTY_ZWOLNIENIA", QStringLiteral("NUMER = %1").arg(p + 20)},
        {"NAGLOWEKRECEPTY", pp},
        {"RECEPTY", QStringLiteral("RECEPTA = %1").arg(p + 23)},
        {"UPRAWNIENIA", QStringLiteral("POBYT = %1").arg(p)},
    };
}

// The number of the stay's rows per table, in the order of TabelePobytu.
inline QList<int> WierszePobytu(FbConnection& connection, int p) {
    QList<int> counts;
    for (const auto& [table, where] : TabelePobytu(p))
        counts << SelectOn(connection, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
                      .toInt();
    return counts;
}

// A stay of the patient p + 90 in the archive with a row in every table of a stay its kind
// uses (a sick-leave certificate without payers), and the stock line it took, which stays in
// the main database without the stay.
inline void ArchiwizujPobyt(FbConnection& archive, FbConnection& main, int p, const QString& rodzaj,
                            const QDate& data) {
    const int pac = p + 90;
    const auto ins = [&](const QString& table, const QString& columns, const QVariantList& values) {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        ExecOn(archive,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(u',')),
               values);
    };
    ins("POBYTY", "KLUCZ, PACJENT, RODZAJ, ZGL_DATA, W_ARCHIWUM_OD, UTWORZYL, UTWORZONO",
        {p, pac, rodzaj, QDateTime(data, QTime(10, 30)), QDate(2025, 1, 15), 7,
         QDateTime(QDate(2019, 5, 6), QTime(8, 0))});
    ins("RUCHLABORATORIUM", "KLUCZ, PACJENT, POBYT, ZLECENIE", {p + 1, pac, p, p + 50});
    ins("PROBKILABOR", "KLUCZ, PACJENT, ZLECENIE", {p + 2, pac, p + 50});
    // A sample of the patient for another order stays in the archive.
    ins("PROBKILABOR", "KLUCZ, PACJENT, ZLECENIE", {p + 30, pac, p + 51});
    ins("ZLECENIAPRACLAB", "KLUCZ, PACJENT, ZLECENIE", {p + 3, pac, p + 50});
    ins("POMIARYLABOR", "KLUCZ, PACJENT, ZLECENIE", {p + 4, pac, p + 50});
    ins("DANERUCHUSZPITALNEGO", "KLUCZ, PACJENT, POBYT", {p + 5, pac, p});
    ins("NUMERYRUCHUSZPITALNEGO", "KLUCZ, KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK",
        {p + 6, p + 5, data.year(), 0, p + 6, 0});
    ins("RUCHODDZIALOWY", "PACJENT, POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT",
        {pac, p, 1, data.year(), 0, p + 7, 0});
    ins("POZ_ZLEC_LEKOW", "KLUCZ, POBYT", {p + 8, p});
    ins("PRZEPUSTKIODDZIALU", "KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD",
        {p + 9, p, 0, 1, QDateTime(data, QTime(11, 0))});
    ins("RUCHPRZYCHODNI", "KLUCZ, PACJENT, POBYT", {p + 10, pac, p});
    ins("HISTORIAXML", "KLUCZ, PACJENT, POBYT", {p + 11, pac, p});
    ins("POZYCJEHISTORIXML", "HISTORIAXML, LP", {p + 11, 1});
    ins("POZYCJEHISTORIXML", "HISTORIAXML, LP", {p + 11, 2});
    ins("SWIADCZENIA_PACJENTA", "KLUCZ, PACJENT, POBYT", {p + 12, pac, p});
    ins("ROZLICZENIA_SWIADCZEN", "KLUCZ, SWIADCZENIE_PACJENTA", {p + 13, p + 12});
    ins("HISTORIA", "KLUCZ, PACJENT, POBYT, UTWORZYL, UTWORZONO",
        {p + 14, pac, p, 7, QDateTime(QDate(2019, 5, 6), QTime(8, 5))});
    ins("JGP_AOS_OBCE_PROCEDURY", "KLUCZ, PACJENT, POBYT", {p + 15, pac, p});
    ins("POZYCJAOBROTU", "KLUCZ, PACJENT, POBYT, HISTORIA", {p + 16, pac, p, p + 14});
    ExecOn(main, "INSERT INTO POZYCJAOBROTU (KLUCZ, PACJENT) VALUES (?, ?)", {p + 16, pac});
    ins("ZLECENIA", "KLUCZ, PACJENT, POBYT", {p + 17, pac, p});
    ins("PROCEDURY_ZLECENIA", "KLUCZ, ZLECENIE", {p + 18, p + 17});
    ins("REZERWACJE_APARATURY", "KLUCZ, ZLECENIE", {p + 19, p + 17});
    ins("ZWOLNIENIA", "NUMER, PACJENT, POBYT", {p + 20, pac, p});
    ins("WYSYLKA_ZWOLNIENIA", "KLUCZ, NUMER", {p + 21, p + 20});
    ins("DOKUMENTY_ZWOLNIENIA", "KLUCZ, NUMER", {p + 22, p + 20});
    ins("NAGLOWEKRECEPTY", "KLUCZ, PACJENT, POBYT", {p + 23, pac, p});
    ins("RECEPTY", "KLUCZ, RECEPTA", {p + 24, p + 23});
    ins("UPRAWNIENIA", "KLUCZ, PACJENT, POBYT", {p + 25, pac, p});
}

// The year dictionary the program builds at login, from an early start year to the next one.
inline void UstawLata(TKvnProgram& program) {
    QStringList lines;
    for (int y = 1990; y <= KvnClock::Instance().Now().date().year() + 1; ++y)
        lines << QStringLiteral("%1=%1").arg(y);
    program.SetDictionary({}, QStringLiteral("Lata"), lines.join(u'\n'), aplmClear);
}

// The restore window for one patient, installed, asking nothing.
inline std::unique_ptr<TwrkZArchiwumMed> OknoPrzywracania(int pacjent, int rok) {
    auto form = std::make_unique<TwrkZArchiwumMed>();
    form->SetArgs({pacjent, QStringLiteral("Kowalski Jan, Długa 1")});
    form->Install();
    form->SetBezKomunikatow(true);
    form->RokOd->SetIValue(rok);
    form->RokDo->SetIValue(rok);
    return form;
}
