// A stored NFZ waiting-lists report 6.1.7 of 300 lists (both categories, first free dates) and
// 10,000 persons, with its confirmation 7.1.7, read into the waiting-list statistics module as the
// reports window reads a message (30 lists and 1,000 persons under KVN_BENCH_SMALL), against
// libxml2 parsing the same two texts; run in turn, medians of 5 pairs. Aim: at most 5 times the
// parse. Also the statements one read prepares: each unit's NFZ code is looked up once.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"
#include "waitinglists/dKolejkiOczekujacych.h"

#include <QApplication>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

const int kListy = bench::Size(300, 30);
const int kOsoby = bench::Size(10000, 1000);

void Jednostki(FbConnection& connection) {
    FbStatement insert(connection,
                       QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, "
                                      "NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (?, ?, 'P', 'T', ?, '001', ?)"));
    for (int i = 0; i < kListy; ++i) {
        insert.SetParam(0, 70000 + i);
        insert.SetParam(1, QStringLiteral("Poradnia %1").arg(i));
        insert.SetParam(2, QStringLiteral("%1").arg(1000 + i));
        insert.SetParam(3, QString::number(5000 + i));
        insert.Execute();
    }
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
    QApplication app(argc, argv);
    return bench::Run([&] {
        FbTestDatabase database;
        Jednostki(database.Connection());
        bench::Session session(database.Database());
        if (!session.LoggedIn())
            return 1;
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
