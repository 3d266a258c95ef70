#pragma once

#include "p1/tests/P1UslugaTestBed.h"

#include "orders/prescriptions/dRecepty.h"
#include "p1/P1_Pacjent.h"
#include "platform/xml/XmlDocument.h"
#include "prescriptions/eprescription/P1_Recepta.h"
#include "prescriptions/eprescription/dE_recepta.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/HCert.h"

#include <QProcess>

// What the e-prescription documents are read with.
namespace erecepta {

inline const XmlNamespaces kNs = {{QStringLiteral("h"), QStringLiteral("urn:hl7-org:v3")},
                                  {QStringLiteral("pharm"), QStringLiteral("urn:ihe:pharm")}};

// A header of an ordinary prescription issued on the bed's standing day, payer "07".
inline QMap<QString, QVariant> Naglowek() {
    return {{QStringLiteral("KLUCZ"), 300},
            {QStringLiteral("TYPRECEPTY"), QStringLiteral("8")},
            {QStringLiteral("CITO"), QString()},
            {QStringLiteral("DATAWYSTAWIENIA"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
            {QStringLiteral("DATAREALIZACJI"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
            {QStringLiteral("KASACHORYCH"), QStringLiteral("07")},
            {QStringLiteral("UPRAWNIENIA"), QString()}};
}

// A ready-made drug the register knows by its identifier, 50% paid.
inline QMap<QString, QVariant> Pozycja() {
    return {{QStringLiteral("KLUCZ"), 3001},
            {QStringLiteral("RECEPTA"), 300},
            {QStringLiteral("POZYCJA"), 1},
            {QStringLiteral("P1_numer"), QStringLiteral("0000000000000P1W0R300")},
            {QStringLiteral("PRODUKT"), 77},
            {QStringLiteral("KOD"), QStringLiteral("77")},
            {QStringLiteral("KOD_KRESKOWY"), QStringLiteral("5909990733828")},
            {QStringLiteral("TYP_PRODUKTU"), QString()},
            {QStringLiteral("IDPROD"), QStringLiteral("100012345")},
            {QStringLiteral("WIELKOSC"), QString()},
            {QStringLiteral("NAZWAIOPIS"), QStringLiteral("Polopiryna S 500 mg, 20 tabl.")},
            {QStringLiteral("NAZWA"), QStringLiteral("Polopiryna S")},
            {QStringLiteral("DAWKA"), QStringLiteral("500 mg")},
            {QStringLiteral("POSTAC"), QStringLiteral("tabletki")},
            {QStringLiteral("WOPAKOWANIU"), QStringLiteral("20 tabl.")},
            {QStringLiteral("OPAK"), QStringLiteral("1 op.")},
            {QStringLiteral("ilosc"), QStringLiteral("1")},
            {QStringLiteral("Jm"), QStringLiteral("op")},
            {QStringLiteral("ODPLATNOSC"), QStringLiteral("50")},
            {QStringLiteral("DAWKOWANIE"), QStringLiteral("1 tabl. 3 x dziennie")},
            {QStringLiteral("NZ"), QString()},
            {QStringLiteral("SENIOR"), QString()},
            {QStringLiteral("CIAZA"), QString()},
            {QStringLiteral("R365"), QString()},
            {QStringLiteral("RECEPTURA"), QString()},
            {QStringLiteral("SUBST_CZ_ILOSC"), QString()},
            {QStringLiteral("SUBST_CZ_JEDN"), QString()},
            {QStringLiteral("NAZWA_PSYCHO"), QString()},
            {QStringLiteral("Opis_psycho"), QString()}};
}

inline QMap<QString, QVariant> Z(QMap<QString, QVariant> pola, const QMap<QString, QVariant>& zmiany) {
    for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
        pola[it.key()] = it.value();
    return pola;
}

} // namespace erecepta

// The documents of a position built from in-memory rows of the header, the position and the
// patient, with the program's units of measure.
class EReceptaDokumentTest : public P1Test {
protected:
    void SetUp() override {
        P1Test::SetUp();
        program->Params.SetSection(QStringLiteral("JednostkiMiaryLekow"), QStringLiteral("OP=op.\nG=g"),
                                   aplmOverWrite);
        Db().Exec(QStringLiteral("DELETE FROM Produkty_lecznicze"));
    }

    struct Wynik {
        std::unique_ptr<TP1_Recepta> dane;
        QByteArray tekst;
        XmlDocument dokument;
        QString Atrybut(const QString& xpath) const {
            return dokument.XPathString(QStringLiteral("string(") + xpath + u')', erecepta::kNs);
        }
        int Ile(const QString& xpath) const { return int(dokument.XPathNodes(xpath, erecepta::kNs).size()); }
    };

    // The e-prescription (or the cancelling document) of the position.
    Wynik Buduj(const QMap<QString, QVariant>& naglowek, const QMap<QString, QVariant>& pozycja,
                const QMap<QString, QVariant>& pacjent = {}, bool anulowanie = false) {
        const auto n = Wiersz(naglowek);
        const auto r = Wiersz(pozycja);
        const auto p = Pacjent(pacjent);
        TP1_Firma firma(0);
        TP1_zaklad zaklad(&firma, 0);
        TP1_LekarzPiel lekarz;
        lekarz.PobierzDane(0, {}, false);
        const TP1_Pacjent osoba(*p, nullptr, n.get());
        Wynik w;
        w.dane = std::make_unique<TP1_Recepta>(*n, *r, osoba, anulowanie);
        w.dane->WywalBledy();
        XmlDocument dom;
        if (anulowanie) {
            TP1_AnulowanieRecepty d(dom, firma, *w.dane);
            d.Wypelnij({firma, zaklad, lekarz, osoba}, *w.dane);
            w.tekst = d.Tekst();
        } else {
            TP1_DokumentRecepty d(dom, firma, *w.dane);
            d.Wypelnij({firma, zaklad, lekarz, osoba}, *w.dane);
            w.tekst = d.Tekst();
        }
        w.dokument = XmlDocument::Parse(w.tekst);
        return w;
    }
};

// P1's answer to a package saved under the key and code, with the documents' verification results.
inline QString PotwierdzenieZapisuPakietu(const char* AKlucz, const char* AKod, const QString& AWyniki) {
    return QStringLiteral("<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept>"
                          "<ns2:kluczPakietuRecept>%1</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>%2"
                          "</ns2:kodPakietuRecept><ns2:wynikWeryfikacji>%3</ns2:wynikWeryfikacji>"
                          "</ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>")
        .arg(QLatin1String(AKlucz), QLatin1String(AKod), AWyniki);
}

// P1's answer to a package taken as a task to be asked about later.
inline const QString kZadaniePakietu = QStringLiteral(
    "<potwierdzenieOperacjiZapisu><ns2:idZadania>ZAD-9</ns2:idZadania></potwierdzenieOperacjiZapisu>");

// The module against the fake platform: the doctor's own signing certificate is stored with his
// person, the patient and one header of three positions are rows of the database.
class EReceptaTest : public P1UslugaTest {
protected:
    static constexpr int kPacjent = 4711;
    static constexpr int kNaglowek = 300;

    void SetUp() override {
        P1UslugaTest::SetUp();
        osobisty = OsobistyCertyfikat();
        program->Params.SetSection(QStringLiteral("JednostkiMiaryLekow"), QStringLiteral("OP=op."),
                                   aplmOverWrite);
        for (const char* sql :
             {"DELETE FROM Recepty", "DELETE FROM NaglowekRecepty", "DELETE FROM Produkty_lecznicze"})
            Db().Exec(QString::fromLatin1(sql));
        Db().Exec(
            QStringLiteral(
                "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA, PESEL, "
                "ADRPANSTWO, "
                "KASACHORYCH, MSZKODPOCZTOWY, MSZMIEJSCOWOSC, MSZULICA, MSZDOM, ADRKODPOCZTOWY, "
                "ADRMIEJSCOWOSC, "
                "ADRULICA, ADRDOM) VALUES (:k, 'Pacjentowska', 'Barbara', 'K', '1985-06-15', '85061512345', "
                "'PL', '07', '02-001', 'Warszawa', 'ul. Polna', '12', '05-800', 'Pruszków', 'ul. Leśna', "
                "'1') "
                "MATCHING (KLUCZ)"),
            {kPacjent});
        Db().Exec(
            QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LEKARZ, TYPRECEPTY, "
                           "DATAWYSTAWIENIA, DATAREALIZACJI, KASACHORYCH, P1_WERSJA) VALUES (:k, :p, 10, :l, "
                           "'8', '2026-03-05 09:00', '2026-03-05 09:00', '07', 0)"),
            {kNaglowek, kPacjent, kLekarz});
        for (int i = 1; i <= 3; ++i)
            Pozycja(i, QStringLiteral("Lek %1 A&B").arg(i));
    }

    void TearDown() override {
        modul.reset();
        recepty.reset();
        pacjenci.reset();
        Db().Exec(QStringLiteral("DELETE FROM OSOBY_CERTYFIKATY WHERE OSOBA = :o"), {kLekarz});
        P1UslugaTest::TearDown();
    }

    void Pozycja(int nr, const QString& nazwa) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, PRODUKT, KOD, KOD_KRESKOWY, IDPROD, "
                      "NAZWAIOPIS, NAZWA, DAWKA, WOPAKOWANIU, ILOSC, JM, ODPLATNOSC, DAWKOWANIE) VALUES "
                      "(:k, :r, :p, 77, '77', :e, :i, :n, :n2, '500 mg', '20 tabl.', '1', 'OP', '50', "
                      "'1 x dziennie')"),
                  {kNaglowek * 10 + nr, kNaglowek, nr, QStringLiteral("590999073382%1").arg(nr),
                   QStringLiteral("10001234%1").arg(nr), nazwa, nazwa});
    }

    // The module over the header, opened as the prescriptions window holds it.
    TdmE_recepta& Modul() {
        if (!modul) {
            pacjenci = std::make_unique<TdmPacjenci>();
            pacjenci->SetKluczPacjenta(kPacjent);
            recepty = std::make_unique<TdmRecepty>();
            recepty->ReceptyPacjentaOtworz(kNaglowek);
            modul = std::make_unique<TdmE_recepta>();
            modul->dmRecepty = recepty.get();
            modul->dmPacjenci = pacjenci.get();
        }
        return *modul;
    }

    QVariant Naglowek(const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM NaglowekRecepty WHERE KLUCZ = :k").arg(QLatin1String(kolumna)),
            {kNaglowek});
    }
    // The column of each position in order, as text.
    QStringList Pozycje(const char* kolumna) {
        QStringList wynik;
        for (int i = 1; i <= 3; ++i)
            wynik << Db().Select(QStringLiteral("SELECT %1 FROM Recepty WHERE KLUCZ = :k")
                                     .arg(QLatin1String(kolumna)),
                                 {kNaglowek * 10 + i})
                         .toString();
        return wynik;
    }
    static QString Numer(int nr, int wersja = 0) {
        return QStringLiteral("P%1W%2R%3").arg(nr).arg(wersja).arg(kNaglowek).rightJustified(22, u'0');
    }

    static int Uruchom(const QString& program, const QStringList& argumenty, QByteArray* wyjscie = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, argumenty);
        if (!p.waitForFinished(60000))
            return -1;
        if (wyjscie)
            *wyjscie = p.readAll();
        return p.exitCode();
    }

    // xmlsec1's own verdict on a signed document, with the doctor's certificate.
    bool DokumentPodpisany(const QByteArray& dokument) {
        QByteArray wyjscie;
        const int kod = Uruchom(QStringLiteral("xmlsec1"),
                                {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                                 Plik(QStringLiteral("lekarz.pem"), osobisty.CertificatePem()),
                                 QStringLiteral("--id-attr:Id"),
                                 QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"),
                                 Plik(QStringLiteral("dokument.xml"), dokument)},
                                &wyjscie);
        EXPECT_EQ(kod, 0) << wyjscie.toStdString();
        return kod == 0;
    }

    // The envelope's WS-Security signature with the provider's certificate.
    bool KopertaPodpisana(const QByteArray& koperta) {
        QByteArray wyjscie;
        const int kod =
            Uruchom(QStringLiteral("xmlsec1"),
                    {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                     Plik(QStringLiteral("wss.pem"), wss.CertificatePem()), QStringLiteral("--id-attr:Id"),
                     QStringLiteral("Body"), QStringLiteral("--id-attr:Id"),
                     QStringLiteral("kontekstWywolania"), Plik(QStringLiteral("koperta.xml"), koperta)},
                    &wyjscie);
        EXPECT_EQ(kod, 0) << wyjscie.toStdString();
        return kod == 0;
    }

    XmlDocument Zadanie(qsizetype i) const { return XmlDocument::Parse(p1->Requests().value(i)); }
    XmlDocument Ostatnie() const { return Zadanie(p1->Requests().size() - 1); }

    TestCertificate osobisty;
    std::unique_ptr<TdmPacjenci> pacjenci;
    std::unique_ptr<TdmRecepty> recepty;
    std::unique_ptr<TdmE_recepta> modul;
};
