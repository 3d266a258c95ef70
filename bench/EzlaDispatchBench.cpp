// The signing of an e-ZLA dispatch: the 40 KEDU documents of a retroactive certificate for ten
// payers (two certificates per payer, original and copy each) signed in one call of the signing
// service (XAdES-BES, enveloped, key value, RSA-2048 and SHA-1), against the bare xmlsec1 library
// signing the same 40 documents with an enveloped signature in the same run. Then the sending: the
// 40 signed documents in one wyslijDokumenty call to the fake ZUS over HTTPS (the request written,
// the answer of twenty pairs and their receipts read), against a bare libcurl post of the same
// envelope to the same fake, in the same run.

#include "bench/BareXmlSec.h"
#include "bench/BenchSigner.h"
#include "bench/BenchSupport.h"
#include "sickleave/dZUS_2020.h"
#include "sickleave/tests/PolaczenieZUS.h"
#include "signing/dXMLSecure.h"
#include "testsupport/net/FakeZusService.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <curl/curl.h>

namespace {

// A certificate document of the size and shape the e-ZLA client builds.
QByteArray Kedu(int i) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1\" "
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" wersja_schematu=\"1\">\r\n"
        "<naglowek.KEDU><program><producent>VORN</producent><symbol>eZLA</symbol><wersja>1.0</wersja>"
        "</program></naglowek.KEDU>\r\n<ZUSZLA id_dokumentu=\"ID" +
        QByteArray::number(i) + "\">\r\n";
    for (const char* sekcja : {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"}) {
        xml += QByteArray("<") + sekcja + ">\r\n";
        for (int p = 1; p <= 6; ++p)
            xml += "<p" + QByteArray::number(p) + ">Wartość pola " + QByteArray::number(p) +
                   " zażółć gęślą jaźń</p" + QByteArray::number(p) + ">\r\n";
        xml += QByteArray("</") + sekcja + ">\r\n";
    }
    return xml + "</ZUSZLA>\r\n</KEDU>\r\n";
}

// The service's answer to a dispatch: each pair of documents accepted with its two receipts.
QString OdpowiedzWysylki(int count) {
    QString odpowiedz =
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"
                       "<RezultatWalidacji><Rezultat>POZYTYWNY</Rezultat></RezultatWalidacji>");
    for (int i = 1; i < count; i += 2)
        odpowiedz +=
            QStringLiteral("<RezultatWysylki><NrRef>%1</NrRef><NrRef>%2</NrRef><Wynik>POZYTYWNY</Wynik>"
                           "<UtworzoneUPP><UPP>&lt;upp&gt;%1&lt;/upp&gt;</UPP></UtworzoneUPP>"
                           "<UtworzoneUPP><UPP>&lt;upp&gt;%2&lt;/upp&gt;</UPP></UtworzoneUPP>"
                           "</RezultatWysylki>")
                .arg(i)
                .arg(i + 1);
    return odpowiedz;
}

size_t Odbierz(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        TKvnProgram program;
        const bench::Signer podpis(program);

        const int count = bench::Size(40, 4);
        QList<QByteArray> sources;
        for (int i = 0; i < count; ++i)
            sources << Kedu(i);
        QList<QByteArray> signedDocuments;
        const auto ours = [&] {
            // As the window does: the doctor's certificate read for the batch and forgotten after.
            OdczytajCertyfikat(podpis.certificate.CertificatePem() + podpis.certificate.KeyPem(), {});
            const bool dobrze =
                PodpiszDokumentyXML(sources, signedDocuments, false, true, false, true, false, true);
            ZapomnijCertyfikat();
            if (!dobrze || signedDocuments.size() != count)
                throw EKvnError(BladPodpisu);
        };
        // The first signature brings the library up; the baseline then uses it as it stands.
        ours();
        const QByteArray keyPath = podpis.keyFile.toLocal8Bit(), certPath = podpis.certFile.toLocal8Bit();
        QList<QByteArray> bare;
        const auto baseline = [&] {
            xmlSecKeyPtr key = bench::KluczXmlsec(keyPath, certPath);
            bare.clear();
            for (const QByteArray& source : sources)
                bare << bench::PodpisXmlsec(source, key);
            xmlSecKeyDestroy(key);
        };
        const bench::Alternated figure = bench::Alternate(9, baseline, ours);
        std::printf("%d KEDU documents of %.1f KB\n", count, double(sources.first().size()) / 1024.0);
        bench::PrintRatio("40 XAdES signatures / bare xmlsec1 library", figure, 1.3);
        std::printf("one batch: %.0f ms (aim < 3000 ms)%s\n", figure.oursMs,
                    figure.oursMs < 3000 ? "" : "  MISSED");

        // The sending: logged in once, as the window is before it sends.
        FakeZusService zus(podpis.caFile);
        // The fake's validation against the published description would be timed with the client.
        zus.SetZgodnoscZOpisem(false);
        zus.Start();
        UstawPolaczenieZUS(program, zus);
        zus.SetAnswer(QStringLiteral("wyslijDokumenty"), OdpowiedzWysylki(count));
        TdmZUS_2020 modul;
        modul.Inicjowanie();
        OdczytajCertyfikat(podpis.certificate.CertificatePem() + podpis.certificate.KeyPem(), {});
        QList<QByteArray> oswiadczenie;
        if (!PodpiszDokumentyXML({modul.OswiadczenieLogowania()}, oswiadczenie, false, true, false, true,
                                 false, true) ||
            !modul.Logowanie(oswiadczenie.value(0), 0))
            throw EKvnError(QStringLiteral("Logowanie do ZUS: ") + modul.LastError + BladPodpisu);
        ZapomnijCertyfikat();
        const auto wyslij = [&] {
            std::vector<zus_2020::docTypeRef_Dokument> dokumenty(size_t(signedDocuments.size()));
            for (int i = 0; i < signedDocuments.size(); ++i) {
                dokumenty[size_t(i)].NrRef = QString::number(i + 1);
                dokumenty[size_t(i)].KEDU = std::make_unique<zus_2020::docTypeRef_KEDU>();
                dokumenty[size_t(i)].KEDU->KEDU = QString::fromUtf8(signedDocuments[i]);
            }
            std::unique_ptr<zus_2020::wyslijDokumentyResponse> odpowiedz;
            if (!modul.WysylkaDokumentow(zus_2020::TrybWystawianiaEnumeracja::Biezacy, std::move(dokumenty),
                                         odpowiedz))
                throw EKvnError(QStringLiteral("wyslijDokumenty: ") + modul.LastError);
            if (odpowiedz->RezultatWysylki.size() != size_t(count / 2))
                throw EKvnError(QStringLiteral("wyslijDokumenty: niepełna odpowiedź"));
        };
        // One dispatch first: the connection and the body element the baseline posts.
        wyslij();
        const QByteArray koperta =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
            "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body>" +
            zus.LastRequest(QStringLiteral("wyslijDokumenty")) + "</soapenv:Body></soapenv:Envelope>";
        const TKvnParamList ustawienia(zus.SettingsText());
        const QByteArray adres =
            QStringLiteral("https://127.0.0.1:%1/ws/zus.channel.gabinetoweV2:zla").arg(zus.Port()).toUtf8();
        const QByteArray plikCa =
            QFile::encodeName(ustawienia.ReadAsString(QStringLiteral("ZUS"), QStringLiteral("PlikCA")));
        const QByteArray haslo = (FakeZusService::Uzytkownik + u':' + FakeZusService::Haslo).toUtf8();
        CURL* curl = curl_easy_init();
        curl_slist* naglowki = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
        naglowki = curl_slist_append(naglowki, "SOAPAction: \"zus_channel_zla_Binder_wyslijDokumenty\"");
        // No waiting for "100 Continue" before the body: the client of the program does not wait either.
        naglowki = curl_slist_append(naglowki, "Expect:");
        QByteArray odebrane;
        for (const auto& [opcja, tekst] : {std::pair{CURLOPT_URL, &adres}, std::pair{CURLOPT_CAINFO, &plikCa},
                                           std::pair{CURLOPT_USERPWD, &haslo}})
            curl_easy_setopt(curl, opcja, tekst->constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, naglowki);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, koperta.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(koperta.size()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Odbierz);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &odebrane);
        bool gole = true;
        const auto post = [&] {
            odebrane.clear();
            long status = 0;
            gole = curl_easy_perform(curl) == CURLE_OK && gole;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            gole = gole && status == 200;
        };
        const bench::Alternated wysylka = bench::Alternate(9, post, wyslij);
        curl_slist_free_all(naglowki);
        curl_easy_cleanup(curl);
        modul.Wylogowanie();
        const QStringList odrzucone = zus.Bledy();
        if (!gole || !odrzucone.isEmpty())
            throw EKvnError(gole ? QStringLiteral("Fałszywy ZUS odrzucił zapytanie: ") + odrzucone.first()
                                 : QStringLiteral("Wysyłka libcurl do fałszywego ZUS nie powiodła się"));
        std::printf("one dispatch of %.0f KB\n", double(koperta.size()) / 1024.0);
        bench::PrintRatio("wyslijDokumenty of 40 documents / bare libcurl post", wysylka, 2.0);
        return 0;
    });
}
