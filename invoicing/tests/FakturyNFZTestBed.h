#pragma once

#include "invoicing/tests/SprzedazZakupyTestBed.h"
#include "platform/os/KvnClock.h"
#include "testsupport/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

// NFZ invoices of one contract on the sales register: the own firm as seller, an NFZ branch with
// its head office, the contract's installation, products of the settlement years (product 2 bought
// under two distinguishers each month) and three services. Invoices and their lines are written
// by statement, as the NFZ invoice dialog leaves them.
class FakturyNFZTest : public SprzedazZakupyTest {
protected:
    static constexpr int Umowa = 300;
    static constexpr int Instalacja = 301;
    static constexpr int OddzialNFZ = 310;
    static constexpr int CentralaNFZ = 311;
    static constexpr int S1 = 401, S2 = 402, S3 = 403;

    // The contract product i (1-4) of the year.
    static int P(int rok, int i) { return 3000 + (rok - 2000) * 10 + i; }

    static void SetUpTestSuite() {
        SprzedazZakupyTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("UPDATE Firmy SET NAZWA1 = 'Szpital Miejski', NAZWA2 = NULL, NAZWA3 = NULL, NIP = "
                "'725-123-45-67', "
                "REGON = '470123456', ADRKODPOCZTOWY = '90-001', ADRMIEJSCOWOSC = ' Łódź ', ADRULICA = 'ul. "
                "Szpitalna', "
                "ADRDOM = '1', ADRLOKAL = '', KOD_SWIADCZ = '071234567' WHERE KLUCZ = :k",
                {WlasnaFirma});
        db.Exec(
            "INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NAZWA2, NAZWA3, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
            "ADRULICA, ADRDOM, ADRTELEFON, KORFAX, CENTRALA) VALUES (:k, 'NFZ Łódź', 'Łódzki Oddział', "
            "'Wojewódzki', 'NFZ', '107 000 10 57', '90-418', 'Łódź', 'ul. Piłsudskiego', '8', '', '42 275 40 "
            "00', :c)",
            {OddzialNFZ, CentralaNFZ});
        db.Exec(
            "INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1, NIP, REGON, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
            "ADRDOM, ADRLOKAL, ADRTELEFON) VALUES (:k, 'NFZ', 'Centrala NFZ', '1070001057', '015817010', "
            "'02-390', 'Warszawa', 'ul. Grójecka', '186', '2', '22 572 60 00')",
            {CentralaNFZ});
        db.Exec("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ) VALUES (:k, "
                "'07', '12', "
                "'07-0012-001', '071234567')",
                {Instalacja});
        db.Exec("INSERT INTO Umowy_nfz (KLUCZ, NUMER, PIERWOTNY_NUMER, ROK, INSTALACJA_NFZ) VALUES (:k, "
                "'07-14-00123-03-01', '07-12-00123-03', 2014, :i)",
                {Umowa, Instalacja});
        const char* const nazwy[] = {"Leczenie szpitalne", "Świadczenia w izbie przyjęć",
                                     "Porady specjalistyczne", "Podstawowa opieka zdrowotna"};
        for (const int rok : {2012, 2013, 2014, Rok}) {
            for (int i = 1; i <= 4; ++i) {
                db.Exec("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD) VALUES (:k, :r, "
                        ":kod, :n)",
                        {P(rok, i), rok, QStringLiteral("03.4000.%1.02").arg(100 + i),
                         QString::fromUtf8(nazwy[i - 1])});
                for (int m = 1; m <= 12; ++m) {
                    db.Exec("INSERT INTO Produkty_umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK) VALUES "
                            "(:u, 1, "
                            ":p, :m, '1')",
                            {Umowa, P(rok, i), m});
                    if (i == 2)
                        db.Exec("INSERT INTO Produkty_umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK) "
                                "VALUES (:u, "
                                "1, :p, :m, '2')",
                                {Umowa, P(rok, i), m});
                }
            }
        }
        db.Exec("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, 'S1', 'Porada lekarska')", {S1});
        db.Exec("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, 'S2', 'Stawka kapitacyjna')",
                {S2});
        db.Exec("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA) VALUES (:k, 'S3', 'Transport sanitarny')",
                {S3});
    }

    void SetUp() override {
        SprzedazZakupyTest::SetUp();
        const QString vat = QString::number(Rok) + QStringLiteral(":ProcentyVat");
        program->Params.WriteAsString(vat, "Z", "zw");
        program->Params.WriteAsString(vat, "C", "5.5");
        program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"),
                                       QStringLiteral("https://nfz.test/"));
        program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("TelefonKontaktowy"),
                                       QStringLiteral("42 100 20 30"));
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("05"));
    }

    // The administrator of the session works in the program on May of the ledger's year.
    void PracaWMaju() {
        program->UserId = QStringLiteral("SYSDBA");
        program->UserKey = module->UserKey();
        program->SetProcessedYear(Rok);
        program->SetProcessedMonth(5);
    }

    // The header of an NFZ invoice; the accounting period is May of the ledger's year.
    struct TNaglowekNFZ {
        int rokRozl = 2014, miesiacRozl = 3;
        QString typRach = QStringLiteral("1");
        QString kapitacja = QStringLiteral("N");
        int szablon = 0;
        QString opis = QStringLiteral("Rachunek za marzec");
        double razem = 0;
        int korygowany = 0;
        QString przyczyna;
        // Empty: the next number of the suite, from 1000.
        QString numer;
        QString aneks;
    };
    // One line: LP, product (1-4 of the settlement year), distinguisher, capitation kind, service,
    // VAT symbol, quantity, price, net, VAT, gross, patient payment, weight and the "was" LP.
    struct TLiniaNFZ {
        int lp, produkt;
        const char* wyroznik;
        const char* kapitacja;
        int swiadczenie;
        const char* typVat;
        double ilosc, cena, netto, vat, brutto, doplata = 0, waga = 0;
        int lpOryginalu = 0;
    };

    int FakturaNFZ(const TNaglowekNFZ& n, const std::vector<TLiniaNFZ>& linie) {
        static int kolejny = 1000;
        // Numbers of their own series: the register's numbering never reaches them.
        const QString numer =
            QStringLiteral("NFZ") + (n.numer.isEmpty() ? QString::number(kolejny++) : n.numer);
        const int klucz = Nowy(101);
        Db().Exec("UPDATE DokumentyKsiegowe SET UMOWA_NFZ = :u, ROK_ROZL_NFZ = :rr, MIESIAC_ROZL_NFZ = :mr, "
                  "TYP_RACH_NFZ = :t, ODDZIAL_NFZ = '07', OPIS = :o, DATA_WYST = :dw, DATA_SPRZ = :ds, "
                  "VATMIESIAC = "
                  ":vm, VATROK = :vr, RAZEM = :r, KAPITACJA = :kap, SZABLON_RACH_NFZ = :sz, FIRMA = :f, "
                  "VATORYGKLUCZ = :vk, NFZ_PRZYCZYNA_KOREKTY = :p, NR_DOKUM = :nr, ANEKS_UGODOWY = :an WHERE "
                  "KLUCZ = :k",
                  {Umowa, n.rokRozl, n.miesiacRozl, n.typRach, n.opis, QDateTime(QDate(Rok, 5, 10), QTime()),
                   QDateTime(QDate(Rok, 4, 30), QTime()), 4, Rok, n.razem, n.kapitacja, n.szablon, OddzialNFZ,
                   n.korygowany, n.przyczyna, numer, n.aneks.isEmpty() ? QVariant() : QVariant(n.aneks),
                   klucz});
        for (const TLiniaNFZ& l : linie) {
            const int rok = n.rokRozl > 0 && n.miesiacRozl > 0 ? n.rokRozl : Rok;
            Db().Exec(
                "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, PRODUKT_UMOWY, WYROZNIK_NFZ, KAPITACJA_NFZ, "
                "SWIADCZENIE, TYPVAT, ILOSC, CENA, NETTO, VAT, BRUTTO, DOPLATA_PACJ, WAGA_NFZ, LPORYGINALU, "
                "DO_FRY) VALUES (:d, :lp, :p, :w, :kap, :s, :t, :i, :c, :n, :v, :b, :dp, :wg, :lo, 'T')",
                {klucz, l.lp, P(rok, l.produkt), QString::fromLatin1(l.wyroznik),
                 QString::fromLatin1(l.kapitacja), l.swiadczenie > 0 ? QVariant(l.swiadczenie) : QVariant(),
                 QString::fromLatin1(l.typVat), l.ilosc, l.cena, l.netto, l.vat, l.brutto, l.doplata, l.waga,
                 l.lpOryginalu > 0 ? QVariant(l.lpOryginalu) : QVariant()});
        }
        Otworz(klucz);
        return klucz;
    }

    // The document's REF and FAKT text as saved (byte-order mark, CR LF), czas-gen fixed.
    static QByteArray BezCzasu(QByteArray bajty) {
        static const QRegularExpression czas(QStringLiteral("czas-gen=\"[^\"]*\""));
        const QByteArray bom("\xEF\xBB\xBF");
        const bool zBom = bajty.startsWith(bom);
        QString tekst = QString::fromUtf8(zBom ? bajty.mid(3) : bajty);
        tekst.replace(czas, QStringLiteral("czas-gen=\"2014-10-15T12:00:00\""));
        return (zBom ? bom : QByteArray()) + tekst.toUtf8();
    }

    static QByteArray Czytaj(const QString& plik) {
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        return f.readAll();
    }

    // The values of an attribute on every element of that name, in the text's order.
    static QStringList Atrybuty(const QString& tekst, const QString& element, const QString& atrybut) {
        const QRegularExpression re(
            QStringLiteral("<%1\\b[^>]*?\\s%2=\"([^\"]*)\"")
                .arg(QRegularExpression::escape(element), QRegularExpression::escape(atrybut)));
        QStringList wynik;
        for (auto it = re.globalMatch(tekst); it.hasNext();)
            wynik << it.next().captured(1);
        return wynik;
    }

    static int Ile(const QString& tekst, const QString& element) {
        return static_cast<int>(tekst.count(QRegularExpression(QStringLiteral("<%1[ />]").arg(element))));
    }

    // xmllint's verdict on a written file: empty when it is well-formed.
    static QString Xmllint(const QString& plik) {
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), plik});
        if (!p.waitForFinished(60000))
            return QStringLiteral("xmllint nie zakończył pracy");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QString::fromUtf8(p.readAllStandardError()) +
                   QStringLiteral(" (kod %1)").arg(p.exitCode());
        return QString();
    }

    QTemporaryDir katalog;
};
