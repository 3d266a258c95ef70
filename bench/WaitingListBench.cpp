// The monthly report of March 2026 computed from 50,000 entries of 300 lists over eight months
// (5,000 entries under KVN_BENCH_SMALL), with 20,000 hospital stays and 5,000 clinic admissions from
// the units' queues for the admission schedule (2,000 and 500), against the library alone running
// the module's statements in one transaction and fetching their rows; medians of 3 pairs, aim at
// most 3 times.
//
// A stored NFZ waiting-lists report 6.1.7 of 300 lists (both categories, first free dates) and
// 10,000 persons, with its confirmation 7.1.7, read into the waiting-list statistics module as the
// reports window reads a message (30 lists and 1,000 persons under KVN_BENCH_SMALL), against
// libxml2 parsing the same two texts; run in turn, medians of 5 pairs. Aim: at most 5 times the
// parse. Also the statements one read prepares: each unit's NFZ code is looked up once.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/FbTestDatabase.h"
#include "waitinglists/dKolejkiOczekujacych.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <vector>

namespace {

const int kListy = bench::Size(300, 30);
const int kOsoby = bench::Size(10000, 1000);

void Jednostki(FbConnection& connection) {
    FbStatement insert(
        connection,
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, "
                       "NRJEDNOSTKI, KOD_ODDZ_NFZ, KOLEJKI_OCZ) VALUES (?, ?, 'P', 'T', ?, '001', ?, 'T')"));
    for (int i = 0; i < kListy; ++i) {
        insert.SetParam(0, 70000 + i);
        insert.SetParam(1, QStringLiteral("Poradnia %1").arg(i));
        insert.SetParam(2, QStringLiteral("%1").arg(1000 + i));
        insert.SetParam(3, QString::number(5000 + i));
        insert.Execute();
    }
}

const int kWpisy = bench::Size(50000, 5000);
const int kPacjenci = 2000;

// Entries of eight months, August 2025 to March 2026: most done, some waiting or removed.
void Wpisy(FbConnection& connection) {
    FbStatement pacjent(
        connection,
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, ?, 'Jan', ?)"));
    for (int i = 0; i < kPacjenci; ++i) {
        pacjent.SetParam(0, 80000 + i);
        pacjent.SetParam(1, QStringLiteral("Pacjent %1").arg(i));
        pacjent.SetParam(2, KvnTestPesel::Pesel(QDate(1940, 1, 1).addDays(i * 7), i % 1000));
        pacjent.Execute();
    }
    FbStatement wpis(connection,
                     QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, DATA, "
                                    "NA_KIEDY, WYK_DATA, W_KOLEJCE, PRZYPADEK) VALUES (?, ?, 'B', ?, ?, "
                                    "?, ?, ?, 'T', ?)"));
    const QDate poczatek(2025, 8, 1);
    for (int i = 0; i < kWpisy; ++i) {
        const QDate data = poczatek.addDays(i % 240);
        const QDate naKiedy = data.addDays(3 + i % 40);
        const int rodzaj = i % 10;
        wpis.SetParam(0, 100000 + i);
        wpis.SetParam(1, 80000 + (i * 7) % kPacjenci);
        wpis.SetParam(2, rodzaj < 7   ? QStringLiteral("W")
                         : rodzaj < 9 ? QStringLiteral("D")
                                      : QStringLiteral("R"));
        wpis.SetParam(3, 70000 + i % kListy);
        wpis.SetParam(4, QDateTime(data, QTime(9, 0)));
        wpis.SetParam(5, QDateTime(naKiedy, QTime(0, 0)));
        wpis.SetParam(6, rodzaj < 7 || rodzaj == 9 ? QVariant(QDateTime(naKiedy, QTime(12, 0))) : QVariant());
        wpis.SetParam(7, i % 3 == 0 ? QStringLiteral("2") : QStringLiteral("1"));
        wpis.Execute();
    }
}

const int kPobyty = bench::Size(20000, 2000);

// Hospital stays over the eight months, a quarter of them admitted in from a unit's queue (their
// entries queued 'S', so that they count in the admission schedule and on no list), and as many
// clinic admissions of such entries: the schedule's statements read the stays' last movements.
void Przyjecia(FbConnection& connection) {
    FbStatement procedura(connection,
                          QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ, "
                                         "KODBADANIANFZ) VALUES (60000, 'Zabieg', 'B', 'N', '9001')"));
    procedura.Execute();
    FbStatement pobyt(connection,
                      QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, PODSTAWA) VALUES (?, ?, ?)"));
    FbStatement ruch(connection, QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, "
                                                "PRZ_DATA) VALUES (?, ?, ?, ?)"));
    FbStatement wpis(
        connection, QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, ZLC_ZAKLAD, "
                                   "DATA, NA_KIEDY, WYK_DATA, W_KOLEJCE, PRZYPADEK, PROCEDURA, POBYT) VALUES "
                                   "(?, ?, 'B', 'W', ?, ?, ?, ?, ?, 'S', '1', 60000, ?)"));
    FbStatement wizyta(connection,
                       QStringLiteral("INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, POBYT, ZAKLAD, "
                                      "PRZ_DATA, PODSTAWA, ZLECENIE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QDate poczatek(2025, 8, 1);
    const QString podstawy[] = {QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("N"),
                                QStringLiteral("K"), QStringLiteral("X")};
    for (int i = 0; i < kPobyty; ++i) {
        const int klucz = 300000 + i;
        const int osoba = 80000 + (i * 11) % kPacjenci;
        const QDateTime przyjecie(poczatek.addDays(i % 240), QTime(10, 0));
        pobyt.SetParam(0, klucz);
        pobyt.SetParam(1, osoba);
        pobyt.SetParam(2, podstawy[i % 5]);
        pobyt.Execute();
        ruch.SetParam(0, klucz);
        ruch.SetParam(1, osoba);
        ruch.SetParam(2, klucz);
        ruch.SetParam(3, przyjecie);
        ruch.Execute();
        if (i % 4 != 0)
            continue;
        const int jednostka = 70000 + (i / 4) % kListy;
        wpis.SetParam(0, klucz);
        wpis.SetParam(1, osoba);
        wpis.SetParam(2, jednostka);
        wpis.SetParam(3, jednostka);
        wpis.SetParam(4, przyjecie.addDays(-20));
        wpis.SetParam(5, przyjecie);
        wpis.SetParam(6, przyjecie);
        wpis.SetParam(7, klucz);
        wpis.Execute();
        wizyta.SetParam(0, klucz);
        wizyta.SetParam(1, osoba);
        wizyta.SetParam(2, klucz);
        wizyta.SetParam(3, jednostka);
        wizyta.SetParam(4, przyjecie);
        wizyta.SetParam(5, podstawy[(i / 4) % 5]);
        wizyta.SetParam(6, klucz);
        wizyta.Execute();
    }
}

// The parts of the module's statements, written out again for the library alone.
const QString kLiczoneBare = QStringLiteral(
    "Z.W_KOLEJCE = 'T' AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO IN ('N', '')) AND (Z.TYP IN ('B', 'L', 'G', "
    "'A') OR (Z.TYP = 'C' AND Z.PODTYP <> 1))");
const QString kJednostkaBare = QStringLiteral(
    "JOIN Zaklady ZK ON ZK.KLUCZ = CASE WHEN Z.TYP = 'C' THEN Z.ZLC_ZAKLAD ELSE Z.WYK_ZAKLAD END");
const QString kProceduraBare =
    QStringLiteral("PR.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND COALESCE(TRIM(PR.KODBADANIANFZ), '') <> ''");
const QString kTozsamoscBare =
    QStringLiteral("(COALESCE(TRIM(PC.PESEL), '') <> '' OR (COALESCE(TRIM(PC.TYPDOWODU), '') <> '' AND "
                   "COALESCE(TRIM(PC.DOWOD), '') <> '') OR PC.UBEZPIECZYCIEL > 0)");
const QString kWpisyBare =
    QStringLiteral("((Z.WYK_ZAKLAD = ? AND Z.TYP <> 'C') OR (Z.ZLC_ZAKLAD = ? AND Z.TYP = 'C'))");
const QString kKolumnyBare = QStringLiteral(
    "ZK.KLUCZ AS ZAKLAD, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
    "ZK.MINODSTEPKOLEJKI, ZK.SWIAD_DLA_DZIECI");
const QString kObsluzeniBare =
    QStringLiteral("Z.STAN = 'W' AND Z.DATA < ? AND Z.WYK_DATA >= ? AND Z.WYK_DATA < ?");
const QString kCzekajacyBare = QStringLiteral(
    "Z.DATA < ? AND ((Z.STAN = 'W' AND Z.WYK_DATA >= ?) OR (Z.STAN IN ('D', 'R') AND Z.NA_KIEDY >= ? AND "
    "(Z.WYK_DATA IS NULL OR Z.WYK_DATA >= ?)))");
const QString kPrzyjecieBare = QStringLiteral(
    "Z.STAN = 'W' AND Z.W_KOLEJCE IS NOT NULL AND Z.W_KOLEJCE <> 'K' AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO "
    "IN ('N', '')) AND (Z.TYP IN ('B', 'L', 'G', 'A') OR (Z.TYP = 'C' AND Z.PODTYP <> 1))");
const QString kGrupaPrzyjecBare = QStringLiteral(
    " GROUP BY ZK.KLUCZ, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
    "ZK.MINODSTEPKOLEJKI, ZK.SWIAD_DLA_DZIECI, Z.PROCEDURA, PR.KODBADANIANFZ, ");

// The statements of the computation as the module runs them, each prepared once a run and run in
// one transaction: the units' lists, the earlier months of each list and category with the stored
// month, the month's served and waiting entries of each unit, the persons of every list, the
// clinic and hospital admissions of each unit and, for a unit without any, its row. With
// KVN_BENCH_PLANS set, one run prints each statement's plan and time, and the benchmark stops.
int Liczenie(bench::BareAttachment& c) {
    const bool plany = qEnvironmentVariableIsSet("KVN_BENCH_PLANS");
    Firebird::ITransaction* t = c.Start();
    int wiersze = 0;
    {
        const QString wybor =
            QStringLiteral("SELECT DISTINCT Z.KLUCZ, Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.PRZYPADEK, Z.STAN, "
                           "Z.PACJENT, PC.PESEL, ") +
            kKolumnyBare + QStringLiteral(", PR.KLUCZ AS PROCEDURA, PR.KODBADANIANFZ FROM Zlecenia Z ") +
            kJednostkaBare +
            QStringLiteral(" JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT + 0 LEFT JOIN Procedury PR ON "
                           "PR.KLUCZ = Z.PROCEDURA AND ") +
            kProceduraBare + QStringLiteral(" WHERE ZK.KLUCZ = ? AND ") + kWpisyBare +
            QStringLiteral(
                " AND (ZK.KOLEJKI_OCZ IN ('T', 'B', 'P') OR (ZK.KOLEJKI_OCZ = 'R' AND Z.PROCEDURA > "
                "0)) AND ") +
            kLiczoneBare + QStringLiteral(" AND ");
        const QString kolejnosc =
            QStringLiteral(" AND ") + kTozsamoscBare +
            QStringLiteral(" ORDER BY Z.WYK_ZAKLAD, Z.PACJENT, Z.NA_KIEDY, Z.PRZYPADEK, PR.KLUCZ");
        const QString osoby =
            QStringLiteral(
                "SELECT Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.NR_KOLEJKI, Z.CHOROBA, Z.PRZYPADEK, Z.STAN, "
                "Z.PACJENT, "
                "Z.PRZENIESIENIE, Z.ONKOLOGIA_KARTA, Z.ONKOLOGIA_ETAP, Z.ZMIANA_TERMINU_KOD, "
                "Z.ZMIANA_TERMINU_OPIS, "
                "Z.PRZYCZ_ZT, Z.PRZYCZYNA_REZYGNACJI, Z.PRZYCZYNA_REZYGNACJI_INNA, "
                "Z.PRZYCZYNA_REZYGNACJI_OPIS, "
                "Z.OPEROWANA_STRONA, Z.PRZYWROCENIE, ZK.KLUCZ AS ZAKLAD, ZK.SYMBOL, ZK.NAZWA, "
                "ZK.NRJEDNOSTKI, "
                "ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, ZK.MINODSTEPKOLEJKI, PR.KLUCZ AS PROCEDURA, "
                "PR.KODBADANIANFZ, "
                "PC.PESEL, PC.IMIE, PC.DRUGIEIMIE, PC.NAZWISKO, PC.ADRKODPOCZTOWY, PC.ADRMIEJSCOWOSC, "
                "PC.ADRKODTERYT, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL, PC.TYPDOWODU, PC.DOWOD, "
                "PC.UBEZPIECZYCIEL, "
                "TRIM(O.NAZWISKO) || ' ' || TRIM(O.IMIE) AS OPERATOR FROM Zlecenia Z ") +
            kJednostkaBare +
            QStringLiteral(
                " JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT LEFT JOIN Osoby O ON O.KLUCZ = Z.UTWORZYL "
                "LEFT JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND ") +
            kProceduraBare +
            QStringLiteral(" WHERE (ZK.KOLEJKI_OCZ IN ('W', 'O', 'B', 'P') OR (ZK.KOLEJKI_OCZ = 'R' AND "
                           "Z.PROCEDURA > 0)) AND ") +
            kLiczoneBare + QStringLiteral(" AND ");
        const QString kolejnoscOsob =
            QStringLiteral(" ORDER BY Z.WYK_ZAKLAD, Z.PACJENT, Z.NA_KIEDY, Z.PRZYPADEK, Z.PROCEDURA");
        const QStringList teksty = {
            QStringLiteral("SELECT ") + kKolumnyBare +
                QStringLiteral(
                    ", 0 AS PROCEDURA, CAST('' AS VARCHAR(15)) AS KODBADANIANFZ FROM Zaklady ZK "
                    "WHERE ZK.KOLEJKI_OCZ IN ('T', 'B', 'P') AND (ZK.AKTYWNY = 'T' OR ZK.AKTYWNY IS "
                    "NULL) ORDER BY ZK.SYMBOL, ZK.NAZWA"),
            QStringLiteral("SELECT ") + kKolumnyBare +
                QStringLiteral(
                    ", PR.KLUCZ AS PROCEDURA, PR.KODBADANIANFZ FROM ProceduryZakladu PZ JOIN Zaklady "
                    "ZK ON ZK.KLUCZ = PZ.ZAKLAD JOIN Procedury PR ON PR.KLUCZ = PZ.PROCEDURA AND "
                    "COALESCE(PR.TYP, '') NOT IN ('L', 'G') AND ") +
                kProceduraBare +
                QStringLiteral(" WHERE ZK.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND (ZK.AKTYWNY = 'T' OR "
                               "ZK.AKTYWNY IS NULL) ORDER BY ZK.SYMBOL, ZK.NAZWA, PR.KLUCZ"),
            QStringLiteral("SELECT DISTINCT Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.PACJENT, Z.PRZYPADEK, "
                           "ZK.MINODSTEPKOLEJKI, PC.PESEL FROM Zlecenia Z ") +
                kJednostkaBare +
                QStringLiteral(" JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT + 0 WHERE ZK.KLUCZ = ? AND ") +
                kWpisyBare + QStringLiteral(" AND ZK.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND ") +
                kLiczoneBare +
                QStringLiteral(
                    " AND Z.STAN = 'W' AND Z.PRZYPADEK = ? AND (Z.PROCEDURA IS NULL OR Z.PROCEDURA = 0 "
                    "OR NOT EXISTS (SELECT 1 FROM Procedury PR WHERE PR.KLUCZ = Z.PROCEDURA AND "
                    "COALESCE(PR.TYP, '') NOT IN ('L', 'G') AND ") +
                kProceduraBare +
                QStringLiteral(")) AND Z.DATA < ? AND Z.WYK_DATA >= ? AND Z.WYK_DATA < ? AND ") +
                kTozsamoscBare + QStringLiteral(" ORDER BY Z.PACJENT, Z.NA_KIEDY"),
            QStringLiteral("SELECT * FROM KolejkiNFZMiesiecznie WHERE ROK = ? AND MIESIAC = ?"),
            wybor + kObsluzeniBare + kolejnosc,
            wybor + kCzekajacyBare + kolejnosc,
            osoby + kObsluzeniBare + kolejnoscOsob,
            osoby + kCzekajacyBare + kolejnoscOsob,
            QStringLiteral("SELECT ") + kKolumnyBare +
                QStringLiteral(
                    ", Z.PROCEDURA, PR.KODBADANIANFZ, R.PODSTAWA, COUNT(R.POBYT) AS ILOSC FROM "
                    "RuchPrzychodni R JOIN Zaklady ZK ON ZK.KLUCZ = R.ZAKLAD JOIN Zlecenia Z ON "
                    "Z.KLUCZ = R.ZLECENIE JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND "
                    "COALESCE(TRIM(PR.KODBADANIANFZ), '') <> '' WHERE R.ZAKLAD = ? AND R.PRZ_DATA >= ? "
                    "AND R.PRZ_DATA < ? AND ") +
                kPrzyjecieBare + kGrupaPrzyjecBare + QStringLiteral("R.PODSTAWA"),
            QStringLiteral("SELECT ") + kKolumnyBare +
                QStringLiteral(
                    ", Z.PROCEDURA, PR.KODBADANIANFZ, P.PODSTAWA, COUNT(S.POBYT) AS ILOSC FROM "
                    "OstatniRuchSzpitalny S JOIN Pobyty P ON P.KLUCZ = S.POBYT JOIN Zlecenia Z ON "
                    "Z.POBYT = P.KLUCZ JOIN Zaklady ZK ON ZK.KLUCZ = Z.ZLC_ZAKLAD JOIN Procedury PR ON "
                    "PR.KLUCZ = Z.PROCEDURA AND COALESCE(TRIM(PR.KODBADANIANFZ), '') <> '' WHERE "
                    "Z.ZLC_ZAKLAD = ? AND S.PRZ_DATA >= ? AND S.PRZ_DATA < ? AND ") +
                kPrzyjecieBare + kGrupaPrzyjecBare + QStringLiteral("P.PODSTAWA"),
            QStringLiteral("SELECT ") + kKolumnyBare +
                QStringLiteral(", 0 AS PROCEDURA, CAST(' ' AS VARCHAR(15)) AS KODBADANIANFZ FROM Zaklady ZK "
                               "WHERE ZK.KLUCZ = ?"),
        };
        std::vector<std::unique_ptr<bench::BareStatement>> st;
        for (const QString& tekst : teksty)
            st.push_back(std::make_unique<bench::BareStatement>(c.Handle(), t, tekst.toUtf8().constData()));
        std::vector<qint64> czasy(st.size(), 0);
        const auto uruchom = [&](size_t i, const QVariantList& p) {
            QElapsedTimer zegar;
            zegar.start();
            st[i]->SetParams(p);
            st[i]->Execute(t);
            const int n = st[i]->FetchAll();
            wiersze += n;
            czasy[i] += zegar.nsecsElapsed();
            return n;
        };
        const QDateTime f(QDate(2026, 3, 1), QTime(0, 0)), n(QDate(2026, 4, 1), QTime(0, 0));
        std::vector<int> jednostki;
        st[0]->SetParams({});
        st[0]->Execute(t);
        while (st[0]->Fetch()) {
            ++wiersze;
            jednostki.push_back(int(st[0]->Int(0)));
        }
        uruchom(1, {});
        for (const int j : jednostki)
            for (const char* kat : {"1", "2"})
                for (const QDate m : {QDate(2026, 1, 1), QDate(2026, 2, 1)}) {
                    uruchom(3, {m.year(), m.month()});
                    uruchom(2, {j, j, j, QString::fromLatin1(kat), QDateTime(m.addMonths(1), QTime(0, 0)),
                                QDateTime(m, QTime(0, 0)), QDateTime(m.addMonths(1), QTime(0, 0))});
                }
        for (const int j : jednostki) {
            uruchom(4, {j, j, j, n, f, n});
            uruchom(5, {j, j, j, n, n, f, f});
        }
        uruchom(6, {n, f, n});
        uruchom(7, {n, n, f, f});
        for (const int j : jednostki) {
            const int sa = uruchom(8, {j, f, n}) + uruchom(9, {j, f, n});
            if (sa == 0)
                uruchom(10, {j});
        }
        if (plany)
            for (size_t i = 0; i < st.size(); ++i)
                std::fprintf(stderr, "statement %zu: %.1f ms\n%s\n\n", i, double(czasy[i]) / 1e6,
                             st[i]->Plan().c_str());
    }
    bench::BareAttachment::Commit(t);
    return wiersze;
}

QString Raport() {
    QString t = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<komunikat xmlns:nfz=\"urn:nfz\" "
        "typ=\"LIOCZ\" wersja=\"6.1.7\" nr-gen=\"1\"><spraw-l-oczek rok=\"2026\" miesiac=\"2\">");
    const int naListe = kOsoby / kListy;
    for (int l = 0; l < kListy; ++l) {
        t += QStringLiteral(
                 "<lista-oczek kod-res-7=\"001\" nfz:id-tech-kom-org=\"0%1\" data-oceny=\"2026-02-28\" "
                 "wersja=\"1\"><stat-listy-oczek>")
                 .arg(5000 + l);
        for (int k = 1; k <= 2; ++k)
            t += QStringLiteral("<podzbior-ocz kod-kateg=\"%1\" lb-oczekuj=\"12\" rzecz-czas-oczek=\"34\" "
                                "lb-skreslonych-msc=\"5\" lb-skreslonych-msc-wyk-s=\"4\" "
                                "lb-skreslonych-pol-wyk-s=\"11\"/>")
                     .arg(k);
        t += QStringLiteral("</stat-listy-oczek><lista-osob>");
        for (int o = 0; o < naListe; ++o)
            t += QStringLiteral(
                     "<oczekujacy><ident-pacj typ-id=\"P\" id-osoby=\"8001011%1\"/><dane-osob imie=\"Łucja\" "
                     "nazwisko=\"Żółkiewska-%2\"/><adres kod-pocztowy=\"00-950\" panstwo=\"Polska\" "
                     "miejscowosc=\"Łódź\" ulica=\"Długa\" nr-domu=\"1\"/><kontakt nr-tel=\"600100200\"/>"
                     "<lista kategoria=\"%3\"><lista-w nr-na-liscie=\"%2\" rozpoznanie=\"K80.1\"><termin "
                     "mom-zapisu=\"2026-01-15\" operator=\"Nowak Anna\" data-plan=\"2026-03-20\" "
                     "doklad-plan=\"1\"/>"
                     "</lista-w></lista></oczekujacy>")
                     .arg(l * naListe + o, 4, 10, QChar(u'0'))
                     .arg(o + 1)
                     .arg(o % 2 + 1);
        t += QStringLiteral("</lista-osob></lista-oczek>");
    }
    t += QStringLiteral("</spraw-l-oczek><spraw-l-termin>");
    for (int l = 0; l < kListy; ++l)
        t += QStringLiteral(
                 "<lista-oczek-pierw-wolny-termin kod-res-7=\"001\" nfz:id-tech-kom-org=\"%1\" "
                 "wersja=\"1\"><lista-termin data-przygotowania=\"2026-02-27\"><podzbior-kat kod-kateg=\"1\" "
                 "termin=\"2026-04-14\"/><podzbior-kat kod-kateg=\"2\" termin=\"2026-03-03\"/></lista-termin>"
                 "</lista-oczek-pierw-wolny-termin>")
                 .arg(5000 + l);
    return t + QStringLiteral("</spraw-l-termin></komunikat>");
}

QString Potwierdzenie() {
    QString t =
        QStringLiteral("<komunikat xmlns:nfz=\"urn:nfz\" typ=\"P_LIO\" wersja=\"7.1.7\"><potw-danych>");
    for (int l = 0; l < kListy; ++l)
        t += l % 3 == 0
                 ? QStringLiteral(
                       "<potw-lista rok=\"2026\" miesiac=\"2\" nfz:id-tech-kom-org=\"%1\"><lista-problem "
                       "opis=\"Niezgodna liczba oczekujących\"/></potw-lista>")
                       .arg(5000 + l)
                 : QStringLiteral("<potw-lista rok=\"2026\" miesiac=\"2\" nfz:id-tech-kom-org=\"%1\"/>")
                       .arg(5000 + l);
    return t + QStringLiteral("</potw-danych></komunikat>");
}

void Biblioteka(const QByteArray& raport, const QByteArray& potwierdzenie) {
    for (const QByteArray* tekst : {&raport, &potwierdzenie}) {
        xmlDocPtr doc = xmlReadMemory(tekst->constData(), int(tekst->size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
        if (!doc)
            std::abort();
        xmlFreeDoc(doc);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        bench::Seeded bed(Jednostki, QStringLiteral("WROTNIA"), nullptr, false);
        {
            Wpisy(bed.Database().Connection());
            Przyjecia(bed.Database().Connection());
            bench::UpdateIndexStatistics(bed.Database().Connection());
            bench::BareAttachment bare(bed.Database().Options());
            TKvnOpenDataObject warunki;
            warunki.FieldByName(QStringLiteral("Rok"))->SetAsInteger(2026);
            warunki.FieldByName(QStringLiteral("Miesiac"))->SetAsInteger(3);
            warunki.FieldByName(QStringLiteral("DataPrzygotowania"))
                ->SetAsDateTime(QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
            TdmKolejkiOczekujacych liczenie;
            int wiersze = 0;
            if (qEnvironmentVariableIsSet("KVN_BENCH_PLANS")) {
                wiersze = Liczenie(bare);
                std::printf("bare statements: %d rows\n", wiersze);
                return 0;
            }
            const bench::Alternated miesiac = bench::Alternate(
                3, [&] { wiersze = Liczenie(bare); },
                [&] { liczenie.KolejkiOtworz(warunki, nullptr, 1, QString()); });
            if (liczenie.Kolejki()->RecordCount() != 2 * kListy) {
                std::fprintf(stderr, "Wierszy kolejek: %d\n", liczenie.Kolejki()->RecordCount());
                return 1;
            }
            std::printf(
                "WaitingListBench: miesiąc z %d wpisów na %d listach (%d wierszy zapytań), mediana z 3 par\n",
                kWpisy, kListy, wiersze);
            bench::PrintRatio("monthly computation / bare counting statements", miesiac, 3.0);
        }
        const QString raport = Raport();
        const QString potwierdzenie = Potwierdzenie();
        const QByteArray raportUtf8 = raport.toUtf8();
        const QByteArray potwierdzenieUtf8 = potwierdzenie.toUtf8();
        TdmKolejkiOczekujacych modul;
        const bench::Alternated odczyt = bench::Alternate(
            5, [&] { Biblioteka(raportUtf8, potwierdzenieUtf8); },
            [&] { modul.PokazKomunikat(raport, potwierdzenie); });
        if (modul.Kolejki()->RecordCount() != 2 * kListy ||
            modul.KolejkiWykazOsob()->RecordCount() < kOsoby - kListy) {
            std::fprintf(stderr, "Wierszy: kolejek %d, osób %d\n", modul.Kolejki()->RecordCount(),
                         modul.KolejkiWykazOsob()->RecordCount());
            return 1;
        }
        std::printf(
            "WaitingListBench: raport %d list i %d osób (%.1f MB) z potwierdzeniem, mediana z 5 par\n",
            kListy, kOsoby, double(raportUtf8.size()) / 1048576.0);
        bench::PrintRatio("stored report and confirmation / libxml2 parse", odczyt, 5.0);
        const qint64 przed = KvnStatementCount();
        modul.PokazKomunikat(raport, potwierdzenie);
        std::printf("statements of one read: %lld for %d unit codes\n",
                    static_cast<long long>(KvnStatementCount() - przed), kListy);
        return 0;
    });
}
