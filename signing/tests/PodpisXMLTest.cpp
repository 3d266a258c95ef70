#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/xml/XmlDocument.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisXML.h"
#include "signing/rXML.h"
#include "signing/tests/SigningSessionTest.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const XmlNamespaces kNs{{QStringLiteral("ds"), kDs}};
const QByteArray kDokument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<skierowanie><pacjent>Jan Kowalski</pacjent><opis>Zażółć gęślą jaźń</opis>"
                             "</skierowanie>";

} // namespace

class PodpisXMLTest : public SigningSessionTest {
protected:
    void SetUp() override {
        SigningSessionTest::SetUp();
        RodzajPodpisu = 0;
        ZapamietajPodpisujacego();
    }

    void TearDown() override {
        RodzajPodpisu = 0;
        SigningSessionTest::TearDown();
    }

    // Runs the dialog over the document; the work sees it set up and answers for its user.
    bool Uruchom(const QString& plik, bool koperta, const std::function<void(TdlgPodpisXML&)>& praca) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgPodpisXML&>(okno);
            praca(d);
            return d.result() == QDialog::Accepted;
        });
        return PodpiszDokumentElektroniczny(QStringLiteral("Skierowanie"), kDokument, plik, koperta);
    }

    KvnInteractionScope interakcja;
};

TEST_F(PodpisXMLTest, TheCallersArgumentsChooseTheFormOfTheQualifiedSignature) {
    const QString plik = bed->Path(QStringLiteral("podpisany.xml"));
    const struct {
        const char* nazwa;
        bool koperta, zPlikiem;
        bool otaczajacy;
        const char* metoda;
    } przypadki[] = {
        {"enveloped", true, true, false, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"},
        {"bez pliku", false, false, false, "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
        {"otaczający do pliku", false, true, true, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QFile::remove(plik);
        PodpisanyDokument = "poprzedni";
        const bool podpisany = Uruchom(p.zPlikiem ? plik : QString(), p.koperta, [&](TdlgPodpisXML& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Podpis dokumentu elektronicznego"));
            EXPECT_EQ(d.Tytul->text(), QStringLiteral("  Skierowanie"));
            EXPECT_TRUE(PodpisanyDokument.isEmpty()) << "emptied when the run starts";
            EXPECT_EQ(d.xmlDokumentu->XML(), kDokument);
            EXPECT_TRUE(d.rbKwalifikowany->isChecked());
            interakcja.Script().AnswerNext(true);
            d.acnOK()->trigger();
        });
        ASSERT_TRUE(podpisany) << interakcja.Script().Messages().join(u'|').toStdString();
        EXPECT_EQ(interakcja.Script().Questions().last(), QStringLiteral("Czy podpisać dokument ?"));
        EXPECT_EQ(RodzajPodpisu, 0);
        const XmlDocument dokument = XmlDocument::Parse(PodpisanyDokument);
        EXPECT_EQ(dokument.Root().LocalName(),
                  p.otaczajacy ? QStringLiteral("Signature") : QStringLiteral("skierowanie"));
        EXPECT_EQ(dokument.XPathString(QStringLiteral("string(//ds:SignatureMethod/@Algorithm)"), kNs),
                  QString::fromLatin1(p.metoda));
        EXPECT_EQ(dokument
                      .XPathNodes(QStringLiteral("//ds:Transform[@Algorithm='") + kDs +
                                      QStringLiteral("enveloped-signature']"),
                                  kNs)
                      .size(),
                  p.otaczajacy ? 0u : 1u)
            << "a signature inside what it signs always carries the transform";
        EXPECT_EQ(QFile::exists(plik), p.zPlikiem);
        if (p.zPlikiem) {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), PodpisanyDokument);
        }
        const QString sprawdzany = bed->Path(QStringLiteral("dokument%1.xml").arg(++n));
        SigningTestBed::WriteFile(sprawdzany, PodpisanyDokument);
        EXPECT_EQ(bed->Xmlsec1Verify(sprawdzany), 0);
    }
}

TEST_F(PodpisXMLTest, ATimeStampedSignatureIsRememberedAndShownNextTime) {
    const bool podpisany = Uruchom({}, false, [&](TdlgPodpisXML& d) {
        ASSERT_TRUE(d.rbZCzasem->isVisibleTo(&d));
        d.rbZCzasem->setChecked(true);
        interakcja.Script().AnswerNext(true);
        d.acnOK()->trigger();
    });
    ASSERT_TRUE(podpisany) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(RodzajPodpisu, 1);
    EXPECT_TRUE(PodpisanyDokument.contains("EncapsulatedTimeStamp"));
    const QString sprawdzany = bed->Path(QStringLiteral("z-czasem.xml"));
    SigningTestBed::WriteFile(sprawdzany, PodpisanyDokument);
    EXPECT_EQ(bed->Xmlsec1Verify(sprawdzany), 0);

    // The address is gone since: the kind chosen last still shows, and its signature fails.
    UstawSerwerCzasu(false);
    const bool drugi = Uruchom({}, false, [&](TdlgPodpisXML& d) {
        EXPECT_TRUE(d.rbZCzasem->isVisibleTo(&d));
        EXPECT_TRUE(d.rbZCzasem->isChecked());
        interakcja.Script().AnswerNext(true);
        d.acnOK()->trigger();
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    EXPECT_FALSE(drugi);
    EXPECT_EQ(interakcja.Script().Messages().value(0),
              QStringLiteral("Brak adresu serwera znakowania czasem"));
    EXPECT_TRUE(PodpisanyDokument.isEmpty());
}

TEST_F(PodpisXMLTest, TheTimeStampKindShowsOnlyWithAnAddressOrWhenChosenLast) {
    const struct {
        bool serwer;
        int ostatni;
        bool widoczny;
        const char* zaznaczony;
    } przypadki[] = {
        {true, 0, true, "rbKwalifikowany"},
        {false, 0, false, "rbKwalifikowany"},
        {false, 1, true, "rbZCzasem"},
        {true, 1, true, "rbZCzasem"},
    };
    for (const auto& p : przypadki) {
        UstawSerwerCzasu(p.serwer);
        RodzajPodpisu = p.ostatni;
        Uruchom({}, false, [&](TdlgPodpisXML& d) {
            EXPECT_EQ(d.rbZCzasem->isVisibleTo(&d), p.widoczny) << p.serwer << p.ostatni;
            EXPECT_FALSE(d.rbEPUAP->isVisibleTo(&d));
            for (QRadioButton* rb : {d.rbKwalifikowany, d.rbZCzasem, d.rbEPUAP})
                EXPECT_EQ(rb->isChecked(), rb->objectName() == QLatin1String(p.zaznaczony));
        });
    }
}

TEST_F(PodpisXMLTest, TheTrustedProfileAndANoSignNothing) {
    const bool epuap = Uruchom({}, false, [&](TdlgPodpisXML& d) {
        d.rbEPUAP->setChecked(true);
        d.acnOK()->trigger();
        EXPECT_TRUE(interakcja.Script().Questions().isEmpty()) << "refused before the question";
        // "No" closes nothing either.
        d.rbKwalifikowany->setChecked(true);
        interakcja.Script().AnswerNext(false);
        d.acnOK()->trigger();
    });
    EXPECT_FALSE(epuap);
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Funkcjonalność w trakcie implementacji")});
    EXPECT_EQ(interakcja.Script().Questions(), QStringList{QStringLiteral("Czy podpisać dokument ?")});
    EXPECT_TRUE(PodpisanyDokument.isEmpty());
}
