// The preparing of e-prescription packages: 100 headers of 5 positions each through
// PrzygotujPakiet (every position's CDA document built from its rows, signed with the doctor's
// remembered RSA-2048 certificate as an enveloped XAdES signature, and put into base64), against
// the bare libxml2 + xmlsec1 library path on the same unsigned documents in the same run (parsed,
// an enveloped signature template signed by xmlSecDSigCtxSign, serialised). Printed: the time per
// document of both and their ratio (aim: at most 1.5).
#include "bench/BareXmlSec.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "prescriptions/eprescription/dE_recepta.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/HCert.h"
#include "signing/dXMLSecure.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kNaglowki = bench::Size(100, 2);
constexpr int kPozycje = 5;
constexpr int kLekarz = 501;
constexpr int kPacjent = 4711;
const QString kHaslo = QStringLiteral("klucz-lekarza");

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    bench::CreateWithMainSchema(connection, options);
}

void Sql(const QString& sql, const QVariantList& params = {}) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    db.QuickExecSQL(*db.NewQuery(), {sql}, params);
}

// The provider, its clinic, the doctor with his signing certificate, the patient and the
// prescriptions of this run (the authority is new each run).
void Dane(const TestCertificate& wss, const TestCertificate& lekarz) {
    TdmDataBase::GlobalRequired().RunTransaction(
        nullptr,
        [&](QObject*) {
            for (const char* t : {"DELETE FROM Recepty", "DELETE FROM NaglowekRecepty"})
                Sql(QString::fromLatin1(t));
            Sql(QStringLiteral(
                "UPDATE OR INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
                "ADRDOM, "
                "ADRTELEFON, TYP_SWD, KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14, "
                "P1_TLS_NUMER) VALUES (1, 'Szpital Miejski', '00-950', 'Warszawa', 'UL. "
                "Długa', '5', "
                "'22 123 45 67', 'PL', '071234567', '000000012345', '2.16.840.1.113883.3.4424.2.7.321', "
                "'012345678', '01234567800012', '5A0B1C') MATCHING (KLUCZ)"));
            Sql(QStringLiteral("UPDATE OR INSERT INTO FIRMY_POSWIADCZENIA (FIRMA, P1_CERT_P1, P1_HASLO) "
                               "VALUES (1, ?, ?) MATCHING (FIRMA)"),
                {QString::fromLatin1(wss.CertificatePem() + wss.KeyPem(kHaslo)),
                 QString::fromLatin1(kHaslo.toUtf8().toBase64())});
            Sql(QStringLiteral(
                "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA, JEDNOSTKA, NRJEDNOSTKI, SYMBOL, "
                "UMOWA, TELEFON, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM) VALUES "
                "(10, 'Poradnia Kardiologiczna', 1, '01', '021', '1100', '07/123/2026', '221234568', "
                "'00-951', 'Warszawa', 'ul.', 'Krótka', '7') MATCHING (KLUCZ)"));
            Sql(QStringLiteral(
                    "UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWA, GRUPA, TYP_PERSONELU, SYMBOL, IMIE, "
                    "NAZWISKO, SPEC1, SLBTELEFON, PESEL) VALUES (?, 'P1_501', 'L', '11', '1234567', 'Jan', "
                    "'Kowalski', '07', '600 100 200', '70010112345') MATCHING (KLUCZ)"),
                {kLekarz});
            Sql(QStringLiteral(
                    "UPDATE OR INSERT INTO OSOBY_CERTYFIKATY (OSOBA, CERT, HCERT) VALUES (?, ?, ?) "
                    "MATCHING (OSOBA)"),
                {kLekarz, QString::fromLatin1(lekarz.CertificatePem() + lekarz.KeyPem(kHaslo)),
                 THCert::Zapisz(kHaslo, kLekarz, THCert::Biezace())});
            Sql(QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA, "
                               "PESEL, ADRPANSTWO, "
                               "KASACHORYCH, MSZKODPOCZTOWY, MSZMIEJSCOWOSC, MSZULICA, MSZDOM) VALUES (?, "
                               "'Pacjentowska', "
                               "'Barbara', 'K', '1985-06-15', '85061512345', 'PL', '07', '02-001', "
                               "'Warszawa', 'ul. Polna', "
                               "'12') MATCHING (KLUCZ)"),
                {kPacjent});
            for (int n = 1; n <= kNaglowki; ++n) {
                Sql(QStringLiteral(
                        "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LEKARZ, TYPRECEPTY, "
                        "DATAWYSTAWIENIA, DATAREALIZACJI, KASACHORYCH, P1_WERSJA) VALUES (?, ?, 10, ?, '8', "
                        "'2026-03-05 09:00', '2026-03-05 09:00', '07', 0)"),
                    {n, kPacjent, kLekarz});
                for (int p = 1; p <= kPozycje; ++p)
                    Sql(QStringLiteral(
                            "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, PRODUKT, KOD, KOD_KRESKOWY, "
                            "IDPROD, NAZWAIOPIS, NAZWA, DAWKA, POSTAC, WOPAKOWANIU, ILOSC, JM, ODPLATNOSC, "
                            "DAWKOWANIE) VALUES (?, ?, ?, 77, '77', ?, ?, ?, 'Polopiryna S', '500 mg', "
                            "'tabletki', '20 tabl.', '2', 'OP', '50', ?)"),
                        {n * 10 + p, n, p, QStringLiteral("590999073382%1").arg(p),
                         QStringLiteral("10001234%1").arg(p),
                         QStringLiteral("Polopiryna S 500 mg, 20 tabl. (poz. %1)").arg(p),
                         QStringLiteral("1 tabl. 3 x dziennie\npo posiłku")});
            }
        },
        {}, {});
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        QTemporaryDir dom;
        qputenv("XDG_DATA_HOME", dom.path().toUtf8());
        TestCertificateAuthority ca;
        const TestCertificate wss =
            ca.Issue({QStringLiteral("Szpital WSS"), {}, QStringLiteral("critical,digitalSignature"), true});
        const TestCertificate lekarz = ca.Issue({QStringLiteral("Jan Kowalski"),
                                                 {},
                                                 QStringLiteral("critical,digitalSignature,nonRepudiation"),
                                                 true});
        const QString caFile = ca.Root().WriteCertificate(dom.filePath(QStringLiteral("ca.pem")));
        const QString certFile = lekarz.WriteCertificate(dom.filePath(QStringLiteral("cert.pem")));
        const QString keyFile = lekarz.WriteKey(dom.filePath(QStringLiteral("key.pem")));

        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("EPrescriptionBench.fdb"), Generate);
        TKvnProgram program;
        program.IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                      caFile);
        bench::RequiredSession session(options.database, &program);
        program.Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                        QStringLiteral("1"));
        program.Params.SetSection(QStringLiteral("JednostkiMiaryLekow"), QStringLiteral("OP=op."),
                                  aplmOverWrite);
        program.Params.SetSection(QStringLiteral("KodyPanstwISO"), QStringLiteral("PL=616"), aplmOverWrite);
        Dane(wss, lekarz);
        // The unit's firm is read when the unit is set: after its row exists.
        program.SetOrgUnitKey(10);
        program.UserKey = kLekarz;
        program.UserGroup = QStringLiteral("L");

        // The headers open as the prescriptions windows hold them, one module each.
        TdmPacjenci pacjenci;
        pacjenci.SetKluczPacjenta(kPacjent);
        std::vector<std::unique_ptr<TdmRecepty>> recepty;
        for (int n = 1; n <= kNaglowki; ++n) {
            recepty.push_back(std::make_unique<TdmRecepty>());
            recepty.back()->ReceptyPacjentaOtworz(n);
        }
        TdmE_recepta modul;
        modul.dmPacjenci = &pacjenci;
        QList<QByteArray> dokumenty;
        // The doctor's certificate remembered for the whole run, as a batch of the window has it.
        OdczytajCertyfikat(lekarz.CertificatePem() + lekarz.KeyPem(kHaslo), kHaslo.toUtf8());
        const auto nasze = [&] {
            for (const auto& r : recepty) {
                modul.dmRecepty = r.get();
                modul.PodpiszPakiet();
                if (modul.Pakiet().size() != kPozycje)
                    throw EKvnError(QStringLiteral("Pakiet bez wszystkich pozycji"));
                if (dokumenty.size() < kNaglowki * kPozycje)
                    dokumenty << modul.DokumentyPakietu().values();
            }
        };
        // One run first: the library up, the parties read and the documents the baseline signs.
        nasze();
        const QByteArray keyPath = keyFile.toLocal8Bit(), certPath = certFile.toLocal8Bit();
        const auto gole = [&] {
            xmlSecKeyPtr key = bench::KluczXmlsec(keyPath, certPath);
            for (const QByteArray& d : dokumenty)
                bench::PodpisXmlsec(d, key);
            xmlSecKeyDestroy(key);
        };
        const int ile = int(dokumenty.size());
        const bench::Alternated wynik = bench::Alternate(bench::Small() ? 1 : 5, gole, nasze);
        std::printf("%d headers of %d positions, documents of %.1f KB\n", kNaglowki, kPozycje,
                    double(dokumenty.value(0).size()) / 1024.0);
        bench::PrintRatio("e-prescription document built and signed / bare xmlsec1 signing, per document",
                          {wynik.baselineMs / ile, wynik.oursMs / ile, wynik.ratio}, 1.5);
        // What a send adds once per header: the doctor's stored certificate unlocked (its password
        // kept under an iterated OpenPGP key derivation) and loaded, then forgotten.
        ZapomnijCertyfikat();
        modul.dmRecepty = recepty.front().get();
        const double naglowek = bench::Best(3, {}, [&] { modul.PrzygotujPakiet(); });
        std::printf("%-78s %9.2f ms\n", "PrzygotujPakiet of one header with the stored certificate",
                    naglowek);
        return 0;
    });
}
