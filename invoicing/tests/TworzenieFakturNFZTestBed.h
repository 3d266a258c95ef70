#pragma once

#include "invoicing/nfz/PozycjeFakturyNFZ.h"
#include "invoicing/tests/SprzedazZakupyTestBed.h"

#include <QString>
#include <ostream>
#include <vector>

// What a test compares of an NFZ line.
struct LiniaNFZ {
    double Ilosc = 0;
    double Cena = 0;
    QString Kapitacja;
    int Wyroznik = 0;
    double Waga = 0;
    bool operator==(const LiniaNFZ&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LiniaNFZ& l) {
    return os << "{" << l.Ilosc << ", " << l.Cena << ", " << l.Kapitacja.toStdString() << ", w" << l.Wyroznik
              << ", waga " << l.Waga << "}";
}

// One NFZ contract (annex 1 and 2) with a services product, a declarations product of two
// distinguishers, a transport product and a lump-sum product without cells, priced for May; the
// settlement rows of a few templates and two declaration-settlement messages.
class TworzenieFakturNFZTest : public SprzedazZakupyTest {
protected:
    static constexpr int Umowa = 900;
    static constexpr const char* NumerUmowy = "07-24-00123-01-01";
    static constexpr int ProduktSwiadczen = 910;
    static constexpr int ProduktRyczaltu = 911;
    static constexpr int ProduktDeklaracji = 912;
    static constexpr int Swiadczenie = 930;
    static constexpr int Laboratorium = 7700;
    static constexpr int Poradnia = 7701;

    static void Wstaw(const QString& sql, const QVariantList& params) { database->Exec(sql, params); }

    static void SetUpTestSuite() {
        SprzedazZakupyTest::SetUpTestSuite();
        for (int aneks : {1, 2})
            Wstaw(QStringLiteral(
                      "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA, KOD_PLATNIKA) "
                      "VALUES (:k, :a, :n, :r, '01', '1')"),
                  {Umowa, aneks, QString::fromLatin1(NumerUmowy), Rok});
        Wstaw(QStringLiteral(
                  "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (:k, 'Laboratorium', 'O', "
                  "'LAB')"),
              {Laboratorium});
        Wstaw(QStringLiteral(
                  "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (:k, 'Poradnia', 'O', 'POR')"),
              {Poradnia});
        const auto produkt = [](int k, const char* kod, const char* nazwa, const char* ryczalt,
                                const char* zaklad) {
            Wstaw(QStringLiteral(
                      "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD, ROK, WYROZNIK, RYCZALT, "
                      "ZAKLAD) VALUES (:k, :kod, :n, :r, 1, :ry, :z)"),
                  {k, QString::fromLatin1(kod), QString::fromUtf8(nazwa), Rok,
                   ryczalt ? QVariant(QString::fromLatin1(ryczalt)) : QVariant(),
                   QString::fromLatin1(zaklad)});
        };
        produkt(ProduktSwiadczen, "5.01.00.0000089", "Porada", nullptr, "POR");
        produkt(ProduktRyczaltu, "5.04.00.0000001", "Ryczałt laboratorium", "R", "LAB");
        produkt(ProduktDeklaracji, "01.0010.094.01", "Stawka kapitacyjna", nullptr, "POR");
        int klucz = 920;
        const auto umowy = [&klucz](int produkt, int wyroznik, int miesiac, double cena, double ilosc) {
            Wstaw(QStringLiteral(
                      "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, CENA, "
                      "ILOSC, ID_PAKIETU) VALUES (:k, :u, 1, :p, :m, :w, :c, :i, 3)"),
                  {klucz++, Umowa, produkt, miesiac, wyroznik, cena, ilosc});
        };
        umowy(ProduktSwiadczen, 1, 5, 10, 100);
        umowy(ProduktRyczaltu, 1, 5, 500, 1);
        umowy(ProduktDeklaracji, 1, 5, 8.5, 1000);
        umowy(ProduktDeklaracji, 2, 5, 9, 1000);
        Wstaw(QStringLiteral("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (:k, '5.01.00.0000001', "
                             "'Kapitacja')"),
              {Swiadczenie});
        for (const auto& [rok, punkty] : {std::pair{Rok, 1.5}, std::pair{2024, 9.0}})
            Wstaw(QStringLiteral(
                      "INSERT INTO PUNKTY_SWIADCZEN (SWIADCZENIE, ID_PAKIETU, ROK, PUNKTY) VALUES (:s, 3, "
                      ":r, :p)"),
                  {Swiadczenie, rok, punkty});
    }

    // A declaration-settlement message of the contract number, year and month: one position of
    // the declarations product with two categories (10 and 40), and one of a product the contract
    // lacks. ladny lays the elements out on lines of their own.
    static QString Komunikat(const char* umowa, int rok, int miesiac, bool ladny = false) {
        const QString nl = ladny ? QStringLiteral("\n  ") : QString();
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>%5"
                   "<komunikat xmlns=\"urn:test:centrum\" xmlns:nfz=\"urn:test:nfz\" typ=\"RDZ\">%5"
                   "<swiadczeniodawca id-swd=\"1\"/>%5"
                   "<nfz:szablon-rach-dekl-poz umowa=\"%1\" rok=\"%2\" miesiac=\"%3\">%5"
                   "<pozyc-rach-poz prod-kontr=\"01.0010.094.01\" prod-jedn=\"5.01.00.0000001\">%5"
                   "<stat-rach-poz>%5<stat-rach-poz-kateg lb-dekl=\"10\"/>%5"
                   "<stat-rach-poz-kateg lb-dekl=\"40\"/>%5</stat-rach-poz>%5</pozyc-rach-poz>%5"
                   "<pozyc-rach-poz prod-kontr=\"09.9999.999.99\" prod-jedn=\"x\">%5<stat-rach-poz>"
                   "<stat-rach-poz-kateg lb-dekl=\"5\"/></stat-rach-poz></pozyc-rach-poz>%5"
                   "</nfz:szablon-rach-dekl-poz>%5</komunikat>%4")
            .arg(QString::fromLatin1(umowa))
            .arg(rok)
            .arg(miesiac)
            .arg(ladny ? QStringLiteral("\n") : QString(), nl);
    }
    static void WstawKomunikat(int klucz, int numer, int rok, int miesiac, const QString& xml) {
        Wstaw(QStringLiteral(
                  "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, XML) VALUES "
                  "(:k, 'Z_RDP', :n, :r, :m, :p, :x)"),
              {klucz, numer, rok, miesiac, QStringLiteral("C:\\NFZ\\RDZ_%1.xml").arg(numer), xml});
    }

    // The document's lines in their order.
    std::vector<LiniaNFZ> Linie() {
        std::vector<LiniaNFZ> wynik;
        dm->SpecyfikacjaFakturyOtworz(Liczba(H(), "KLUCZ"), false);
        for (S().First(); !S().Eof(); S().Next())
            wynik.push_back({Pole("ILOSC").ToDouble(), S().FieldByName(QStringLiteral("CENA")).AsFloat(),
                             Tekst(S(), "KAPITACJA_NFZ"), Liczba(S(), "WYROZNIK_NFZ"),
                             S().FieldByName(QStringLiteral("WAGA_NFZ")).AsFloat()});
        return wynik;
    }

    TArgumentyPozycjiNFZ Argumenty(int rok = Rok, int miesiac = 5) const {
        TArgumentyPozycjiNFZ a;
        a.Umowa = Umowa;
        a.Aneks = 1;
        a.Rok = rok;
        a.Miesiac = miesiac;
        a.JednMiary = QStringLiteral("pkt");
        a.Pkwiu = QStringLiteral("86");
        a.StawkaVat = QStringLiteral("A");
        return a;
    }
};
