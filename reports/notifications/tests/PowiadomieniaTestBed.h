#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "reports/notifications/KvnHttp.h"
#include "reports/notifications/dmSMSMail.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeSmsGateway.h"

#include <QString>
#include <memory>

// The notification tests: a database of their own, the program's settings naming the fakes.
class PowiadomieniaTest : public SysdbaSessionTest {
protected:
    PowiadomieniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Wysylki_pacjenta"));
        Db().Exec(QStringLiteral("DELETE FROM Paczki_wysylek"));
        Db().Exec(QStringLiteral("DELETE FROM Lista_wysylek"));
        Db().Exec(QStringLiteral("DELETE FROM Pobrane_sms"));
        Db().Exec(QStringLiteral("DELETE FROM Telefony"));
    }

    void Ustawienia(const QString& tekst) {
        program->IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\n") + tekst);
    }

    static QString BibliotekaProjektu() {
        return qEnvironmentVariable("KVN_BINARY_DIR") + QStringLiteral("/programs/libVornHttp.so");
    }
    static QString BibliotekaZastepcza() {
        return qEnvironmentVariable("KVN_BINARY_DIR") + QStringLiteral("/reports/libVornHttpStandIn.so");
    }

    // A new list of the given channel with its text, saved and open with its messages.
    static void NowaLista(TdmSMSMail& dm, const QString& typ, const QString& tekst) {
        dm.Lista_wysylekWyczysc();
        dm.ListaWysylekOtwarciePustej(QStringLiteral("G"), 7);
        dm.Lista_wysylekAppend(typ);
        dm.Lista_wysylek().FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Wyniki badań"));
        dm.Lista_wysylek().FieldByName(QStringLiteral("MAIL")).SetAsString(tekst);
        dm.Lista_wysylekZapisz();
    }

    static void NowaWysylka(TdmSMSMail& dm, int pacjent, const QString& sms, const QString& mail = {},
                            const QString& wlasna = {}) {
        dm.Wysylki_pacjentaAppend();
        KvnDataSet& w = dm.Wysylki_pacjenta();
        w.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
        if (!sms.isEmpty())
            w.FieldByName(QStringLiteral("ADRSMS")).SetAsString(sms);
        if (!mail.isEmpty())
            w.FieldByName(QStringLiteral("ADRMAIL")).SetAsString(mail);
        if (!wlasna.isEmpty())
            w.FieldByName(QStringLiteral("MAIL")).SetAsString(wlasna);
        dm.Wysylki_pacjentaZapisz();
    }

    int Licz(const QString& sql, const QVariantList& params = {}) { return Db().Count(sql, params); }
    QString Tekst(const QString& sql, const QVariantList& params = {}) {
        return Db().Select(sql, params).toString().trimmed();
    }
};

// The PLUS gateway's stand-in on 127.0.0.1, named by the settings, with the hospital's client
// certificate in the system data; the program's own settings are empty.
class BramkaPlusTest : public PowiadomieniaTest {
protected:
    void SetUp() override {
        PowiadomieniaTest::SetUp();
        m_bramka = std::make_unique<FakeSmsGateway>(true);
        m_bramka->Start();
        Ustawienia(QStringLiteral("PLUS_URL=%1\r\nCA_PLIK=%2\r\n")
                       .arg(m_bramka->Bed().Url(QStringLiteral("/plus/")), m_bramka->Bed().CaFile()));
        const TestCertificate klient = m_bramka->Bed().Authority().IssueClient(QStringLiteral("Szpital"));
        Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
                  {QString::fromLatin1(klient.KeyPem() + klient.CertificatePem())});
        program->Variables.SetParamText(QString());
    }

    void Plus(TdmSMSMail& dm) {
        dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                         QStringLiteral("tajne"), false);
    }

    std::unique_ptr<FakeSmsGateway> m_bramka;
};
