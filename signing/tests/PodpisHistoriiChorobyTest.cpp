#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "registers/visit/oDaneWizyty.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "signing/tests/SigningSessionTest.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QRadioButton>
#include <QTabWidget>
#include <atomic>
#include <gtest/gtest.h>

namespace {

const QString kDokument = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                         "<pobyt id=\"1\"><rozpoznanie>Zapalenie płuc</rozpoznanie></pobyt>");

// The visit object of a window, as the ward's stay object hands itself over.
class WizytaTestowa : public TobjDaneWizyty, public QObject {};

} // namespace

class PodpisHistoriiChorobyTest : public SigningSessionTest {
protected:
    void SetUp() override {
        SigningSessionTest::SetUp();
        RodzajPodpisuHistorii = -1;
        static int n = 0;
        pacjent = 7000 + ++n;
        pobyt = 7100 + n;
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Sowa', 'Ewa')"),
            {pacjent});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, :p)"),
                       {pobyt, pacjent});
        wizyta = std::make_unique<WizytaTestowa>();
        wizyta->SetTypInstalacji(QStringLiteral("S"));
        wizyta->SetPacjent(pacjent);
        wizyta->SetPobyt(pobyt);
        wizyta->SetWizyta(3);
        wizyta->FieldByName(QStringLiteral("HistoriaChorobyXML"))->SetAsString(kDokument);
    }

    void TearDown() override {
        wizyta.reset();
        RodzajPodpisuHistorii = -1;
        SigningSessionTest::TearDown();
    }

    // A user of the program, with the test signer's certificate kept on the person's record or not.
    void Uzytkownik(bool zCertyfikatem) {
        const int osoba = database->AddUser({}).key;
        program->UserKey = osoba;
        if (!zCertyfikatem)
            return;
        database->Exec(QStringLiteral("UPDATE Osoby SET PLEC = 'K', NUMER = :n WHERE KLUCZ = :k"),
                       {QStringLiteral("H%1").arg(osoba), osoba});
        TdmOsoby osoby;
        osoby.SetKluczOsoby(osoba);
        osoby.Osoby()->Edit();
        osoby.ZapiszCert(SigningTestBed::Pem(bed->signer));
        osoby.OsobyZapisz();
    }

    // Runs the dialog over the visit; the work sees it set up.
    bool Uruchom(bool wolno, const std::function<void(TdlgPodpisHistoriiChoroby&)>& praca) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
            praca(d);
            return d.result() == QDialog::Accepted;
        });
        QPointer<TdlgPodpisHistoriiChoroby> dialog;
        return ExecuteDialog(
            dialog,
            {QStringLiteral("S"), QString(), QString(), 0, QStringLiteral("Łucja Kowalska-Żółć"), wolno},
            wizyta.get());
    }

    // The signature positions stored for the stay.
    QStringList Zapisane() {
        const QString z =
            QStringLiteral("FROM PozycjeHistoriXML P JOIN HistoriaXML H ON H.KLUCZ = P.HISTORIAXML "
                           "WHERE H.POBYT = :p AND P.RODZAJ = 'PE'");
        QStringList wynik;
        const int n = database->Count(QStringLiteral("SELECT COUNT(*) ") + z, {pobyt});
        for (int i = 1; i <= n; ++i)
            wynik << database
                         ->Select(QStringLiteral("SELECT P.XML ") + z +
                                      QStringLiteral(" ORDER BY P.LP ROWS :i TO :i"),
                                  {pobyt, i, i})
                         .toString();
        return wynik;
    }

    static void Podpisz(TdlgPodpisHistoriiChoroby& d, KvnInteractionScope& interakcja) {
        interakcja.Script().AnswerNext(true);
        d.acnPodpisz->trigger();
    }

    KvnInteractionScope interakcja;
    std::unique_ptr<WizytaTestowa> wizyta;
    int pacjent = 0;
    int pobyt = 0;
};

TEST_F(PodpisHistoriiChorobyTest, AQualifiedSignatureIsStoredAndTheStatusesRefreshed) {
    Uzytkownik(true);
    const bool podpisany = Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        EXPECT_EQ(d.windowTitle(),
                  QStringLiteral("Podpis elektroniczny historii choroby - oddział szpitalny"));
        EXPECT_EQ(d.xmlBiezace->XML(), kDokument.toUtf8());
        EXPECT_EQ(d.xmlBiezace->Tytul(), QStringLiteral("Łucja Kowalska-Żółć"));
        EXPECT_EQ(d.Strony->currentIndex(), 0);
        EXPECT_TRUE(d.rbKwalifikowany->isChecked()) << "the user keeps a certificate";
        EXPECT_TRUE(JestZapamietanyCertyfikat());
        EXPECT_FALSE(d.actWeryfikuj->isVisible());
        EXPECT_FALSE(d.rbEPUAP->isVisibleTo(&d));
        Podpisz(d, interakcja);
    });
    ASSERT_TRUE(podpisany) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Czy podpisać dane historii choroby ?")});
    EXPECT_EQ(RodzajPodpisuHistorii, 1);
    EXPECT_FALSE(JestZapamietanyCertyfikat()) << "forgotten with the dialog";
    const QStringList zapisane = Zapisane();
    ASSERT_EQ(zapisane.size(), 1);
    const QString plik = bed->Path(QStringLiteral("historia.xml"));
    SigningTestBed::WriteFile(plik, zapisane.front().toUtf8());
    EXPECT_EQ(bed->Xmlsec1Verify(plik), 0);
    ASSERT_FALSE(wizyta->ListaStatusow().empty());
    EXPECT_EQ(wizyta->ListaStatusow().front()->StatusyPodpisow.size(), 1u) << "read with the new position";

    // The next run shows it among the earlier signatures, with its signature flag.
    Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        ASSERT_EQ(d.dmHistoriaXML()->PozycjeHistoriXML()->RecordCount(), 1);
        EXPECT_EQ(d.xmlWczesniejsze->XML(), zapisane.front().toUtf8());
        EXPECT_TRUE(d.xmlWczesniejsze->PodpisElektroniczny());
        EXPECT_EQ(d.xmlWczesniejsze->Tytul(), QStringLiteral("Kowalska-Żółć Łucja"));
    });
}

TEST_F(PodpisHistoriiChorobyTest, AFailingSignatureStoresNothing) {
    Uzytkownik(true);
    bed->tsaUp = false;
    const bool podpisany = Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        d.rbZCzasem->setChecked(true);
        Podpisz(d, interakcja);
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    EXPECT_FALSE(podpisany);
    EXPECT_EQ(interakcja.Script().Messages().size(), 1);
    EXPECT_TRUE(Zapisane().isEmpty());
    EXPECT_EQ(RodzajPodpisuHistorii, 1) << "the kind is kept only after a stored signature";
}

TEST_F(PodpisHistoriiChorobyTest, APlainEntryStoresTheUnsignedDocument) {
    Uzytkownik(false);
    const bool podpisany = Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        EXPECT_TRUE(d.rbZwykly->isChecked()) << "the user keeps no certificate";
        Podpisz(d, interakcja);
    });
    ASSERT_TRUE(podpisany) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(Zapisane(), QStringList{kDokument});
    EXPECT_EQ(RodzajPodpisuHistorii, 0);
}

TEST_F(PodpisHistoriiChorobyTest, ThePreselectionFollowsTheStoredCertificateUntilAKindIsChosen) {
    const struct {
        bool certyfikat;
        int ostatni;
        const char* zaznaczony;
    } przypadki[] = {
        {false, -1, "rbZwykly"},
        {true, -1, "rbKwalifikowany"},
        {true, 0, "rbZwykly"},
        {false, 2, "rbZCzasem"},
    };
    for (const auto& p : przypadki) {
        Uzytkownik(p.certyfikat);
        RodzajPodpisuHistorii = p.ostatni;
        Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
            for (QRadioButton* rb : {d.rbZwykly, d.rbKwalifikowany, d.rbZCzasem, d.rbEPUAP})
                EXPECT_EQ(rb->isChecked(), rb->objectName() == QLatin1String(p.zaznaczony))
                    << p.certyfikat << p.ostatni;
        });
    }
}

TEST_F(PodpisHistoriiChorobyTest, CancelStoresNothingAndForgetsTheCertificate) {
    Uzytkownik(false);
    ASSERT_FALSE(JestZapamietanyCertyfikat());
    const bool podpisany = Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        EXPECT_TRUE(PamietajCertyfikat) << "a certificate chosen now would serve the dialog's signatures";
        d.acnCancel()->trigger();
    });
    EXPECT_FALSE(podpisany);
    EXPECT_FALSE(PamietajCertyfikat);
    EXPECT_FALSE(JestZapamietanyCertyfikat());
    EXPECT_TRUE(Zapisane().isEmpty());
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
}

TEST_F(PodpisHistoriiChorobyTest, SigningNotAllowedSaysWhyInTwoLines) {
    Uzytkownik(false);
    Uruchom(false, [&](TdlgPodpisHistoriiChoroby& d) {
        EXPECT_FALSE(d.acnPodpisz->isEnabled());
        try {
            d.acnPodpisz->Execute();
            ADD_FAILURE() << "signed";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień do podpisywania historii choroby\n\r"
                                                  "lub dane wizyty zablokowane/anulowane"));
        }
    });
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
    EXPECT_TRUE(Zapisane().isEmpty());
}

// The time-stamp server is waited for before the transaction opens: a slow server holds no
// database transaction, and the store that follows is all the transaction does.
TEST_F(PodpisHistoriiChorobyTest, TheTimeStampIsFetchedOutsideTheTransaction) {
    Uzytkownik(true);
    std::atomic<int> wTransakcji{-1};
    bed->onTimeStamp = [&] { wTransakcji = TdmDataBase::GlobalRequired().InTransaction() ? 1 : 0; };
    const bool podpisany = Uruchom(true, [&](TdlgPodpisHistoriiChoroby& d) {
        d.rbZCzasem->setChecked(true);
        Podpisz(d, interakcja);
    });
    ASSERT_TRUE(podpisany) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(wTransakcji.load(), 0);
    ASSERT_EQ(Zapisane().size(), 1);
    EXPECT_TRUE(Zapisane().front().contains(QStringLiteral("EncapsulatedTimeStamp")));
    EXPECT_EQ(RodzajPodpisuHistorii, 2);
}
