#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "registers/persons/dmOsoby.h"
#include "signing/gCertOsoby.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

class CertOsobyTest : public SysdbaSessionTest {
protected:
    CertOsobyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        osoba = database->AddUser({}).key;
        database->Exec(QStringLiteral("UPDATE Osoby SET PLEC = 'K', NUMER = :n WHERE KLUCZ = :k"),
                       {QStringLiteral("C%1").arg(osoba), osoba});
        program->UserKey = osoba;
    }

    // Runs the dialog for the person; the work sees it set up.
    bool Uruchom(const std::function<void(TdlgCertOsoby&)>& praca) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgCertOsoby&>(okno);
            d.ActionList()->UpdateFormState(true, true);
            praca(d);
            return d.result() == QDialog::Accepted;
        });
        QPointer<TdlgCertOsoby> dialog;
        return ExecuteDialog(dialog, {osoba});
    }

    static void Wczytaj(TdlgCertOsoby& d, const QString& plik) {
        KvnModal::Install([plik](QWidget& okno) {
            dynamic_cast<QFileDialog&>(okno).selectFile(plik);
            return true;
        });
        d.acnPobierz->trigger();
        KvnModal::Install({});
    }

    QVariant Kolumna(const char* nazwa) {
        return database->Select(
            QStringLiteral("SELECT %1 FROM OSOBY_CERTYFIKATY WHERE OSOBA = :k").arg(QLatin1String(nazwa)),
            {osoba});
    }

    int osoba = 0;
    TestCertificateAuthority ca;
    KvnInteractionScope interakcja;
};

TEST_F(CertOsobyTest, ACertificateIsKeptOnlyWithThePasswordThatOpensIt) {
    QTemporaryDir dir;
    const QString haslo = QStringLiteral("Tajne-Hasło-9");
    const QString plik = dir.filePath(QStringLiteral("podpis.p12"));
    const QByteArray pfx = ca.IssueClient(QStringLiteral("Jan Lekarz")).Pkcs12(haslo);
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pfx);
    }
    const bool zapisany = Uruchom([&](TdlgCertOsoby& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Zapamiętanie/usunięcie certyfikatu"));
        EXPECT_EQ(d.btnOK()->text(), QStringLiteral("Zapisz"));
        EXPECT_FALSE(d.acnOK()->isEnabled());
        EXPECT_TRUE(d.acnPobierz->isEnabled());
        EXPECT_FALSE(d.acnUsun->isEnabled());
        Wczytaj(d, plik);
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.acnOK()->isEnabled());
        EXPECT_FALSE(d.acnPobierz->isEnabled());
        // Without its password the file cannot be opened: nothing is saved, the row stays in edit.
        d.acnOK()->trigger();
        EXPECT_EQ(interakcja.Script().Messages().value(0), QStringLiteral("Błędny certyfikat/hasło"));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(Kolumna("CERT").isValid());
        d.HCert->setText(haslo);
        d.acnOK()->trigger();
    });
    ASSERT_TRUE(zapisany);
    for (const QString& tekst : interakcja.Script().Messages())
        EXPECT_FALSE(tekst.contains(haslo));
    QByteArray cert;
    QString odczytane;
    CertyfikatOsoby(osoba, cert, odczytane);
    EXPECT_EQ(cert, pfx);
    EXPECT_EQ(odczytane, haslo);

    // Shown again: the stored password is not in the dialog, only removal is offered.
    const bool usuniety = Uruchom([&](TdlgCertOsoby& d) {
        EXPECT_TRUE(d.HCert->text().isEmpty());
        EXPECT_FALSE(d.acnOK()->isEnabled());
        EXPECT_FALSE(d.acnPobierz->isEnabled());
        EXPECT_TRUE(d.acnUsun->isEnabled());
        d.acnUsun->trigger();
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.acnPobierz->isEnabled());
        d.acnOK()->trigger();
    });
    ASSERT_TRUE(usuniety);
    EXPECT_TRUE(Kolumna("CERT").isNull());
    EXPECT_TRUE(Kolumna("HCERT").isNull());
}
