#pragma once

#include "p1/tests/P1OknoTestBed.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

// The patient's ward stay with the fake P1 (P1OknoTest), for the clients of a patient's data
// rights and consents: the other patient of the bed can be made the person concerned.
class P1DanePacjentaTest : public P1OknoTest<QWidget> {
protected:
    // The other patient of the bed, with his own identifier, as the patient's guardian.
    void Opiekun() {
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '60010154321', DATAURODZENIA = '1960-01-01', "
                                 "PLEC = 'K', ADRPANSTWO = 'PL', MSZKODPOCZTOWY = '02-001', "
                                 "MSZMIEJSCOWOSC = 'Warszawa', MSZULICA = 'ul. Polna', MSZDOM = '12' "
                                 "WHERE KLUCZ = :k"),
                  {kInny});
        opiekun = std::make_unique<TdmPacjenci>();
        opiekun->SetKluczPacjenta(kInny);
    }

    // The dialog D over the patient's module, worked by the step while it is open.
    template <class D> void Okno(KvnModalScope& modal, const std::function<void(D&)>& krok) {
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<D&>(okno);
            d.ActionList()->UpdateFormState(true, true);
            krok(d);
            return false;
        });
        QPointer<D> dialog;
        ExecuteDialog(dialog, {}, obj->dmPacjenci());
        EXPECT_TRUE(modal.AllUsed());
    }

    // The request's WS-Security signature, checked by xmlsec1 on its own with the provider's
    // certificate.
    bool PodpisPoprawny(const QByteArray& zadanie) {
        const QByteArray pem =
            Db().Select(QStringLiteral("SELECT P1_CERT_P1 FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 1"))
                .toByteArray();
        const QByteArray koniec = "-----END CERTIFICATE-----";
        QTemporaryDir katalog;
        const auto plik = [&katalog](const char* nazwa, const QByteArray& tresc) {
            QFile f(katalog.filePath(QLatin1String(nazwa)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
            return f.fileName();
        };
        QProcess xmlsec;
        xmlsec.start(QStringLiteral("xmlsec1"),
                     {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                      plik("wss.pem", pem.left(pem.indexOf(koniec) + koniec.size())),
                      QStringLiteral("--id-attr:Id"), QStringLiteral("Body"), QStringLiteral("--id-attr:Id"),
                      QStringLiteral("kontekstWywolania"), plik("zadanie.xml", zadanie)});
        return xmlsec.waitForFinished(60000) && xmlsec.exitCode() == 0;
    }

    std::unique_ptr<TdmPacjenci> opiekun;
};
