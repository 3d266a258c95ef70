#include "signing/gPodpisXML.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "signing/dXMLSecure.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>

QByteArray PodpisanyDokument;
int RodzajPodpisu = 0;

namespace {

// Where the set-up finds the document of the run being prepared.
QByteArray DokumentDoPodpisu;

} // namespace

TdlgPodpisXML::TdlgPodpisXML(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Podpis dokumentu elektronicznego"));
    resize(800, 600);
    Tytul = new QLabel(this);
    Tytul->setObjectName(QStringLiteral("Tytul"));
    Tytul->setStyleSheet(QStringLiteral("color: navy; font-family: Tahoma; font-size: 13px;"));
    DataLayout()->addWidget(Tytul);
    xmlDokumentu = new TrmkXML(this);
    xmlDokumentu->setObjectName(QStringLiteral("xmlDokumentu"));
    DataLayout()->addWidget(xmlDokumentu, 1);

    auto* rodzaj = new QHBoxLayout;
    const TRodzajePodpisu rodzaje = DodajRodzajePodpisu(this, rodzaj);
    rbEPUAP = rodzaje.EPUAP;
    rbZCzasem = rodzaje.ZCzasem;
    rbKwalifikowany = rodzaje.Kwalifikowany;
    rbKwalifikowany->setChecked(true);
    rodzaj->addStretch(1);
    DataLayout()->addLayout(rodzaj);
    acnOK()->setText(QStringLiteral("Podpisz"));
    btnOK()->setText(QStringLiteral("Podpisz"));
}

TKontekstPodpisuXML TKontekstPodpisuXML::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsString(1), AArgs.ArgsAsBoolean(2)};
}

void TdlgPodpisXML::Install() {
    if (Installed)
        return;
    TdlgDialogs::Install();
    const auto& k = Kontekst<TKontekstPodpisuXML>();
    Tytul->setText(QStringLiteral("  ") + k.Tytul);
    FFileName = k.Plik;
    FEnveloped = k.Otoczony;
    FXML = DokumentDoPodpisu;
    xmlDokumentu->SetXML(FXML);
    QString adres;
    AdresSerweraZnakowaniaCzasem(adres);
    rbZCzasem->setVisible(!adres.isEmpty() || RodzajPodpisu == 1);
    QRadioButton* wybrany[] = {rbKwalifikowany, rbZCzasem, rbEPUAP};
    wybrany[std::clamp(RodzajPodpisu, 0, 2)]->setChecked(true);
}

void TdlgPodpisXML::OkExecute() {
    if (rbEPUAP->isChecked())
        throw EKvnError(QStringLiteral("Funkcjonalność w trakcie implementacji"));
    if (!Question(QStringLiteral("Czy podpisać dokument ?")))
        throw EKvnAbort();
    bool podpisany = false;
    if (rbZCzasem->isChecked()) {
        RodzajPodpisu = 1;
        podpisany = PodpiszXML(FXML, true, true, false, true, false);
    } else {
        RodzajPodpisu = 0;
        // Enveloped for the caller's own transform; with a file and no transform the file holds
        // the document inside the signature.
        const bool otaczajacy = !FEnveloped && !FFileName.isEmpty();
        podpisany = PodpiszXML(FXML, false, true, otaczajacy, true, false, FFileName, FEnveloped);
    }
    if (!podpisany)
        throw EKvnError(BladPodpisu);
    PodpisanyDokument = PodpisanyXML;
    accept();
}

TRodzajePodpisu DodajRodzajePodpisu(QWidget* parent, QHBoxLayout* row) {
    row->addWidget(new QLabel(QStringLiteral("Rodzaj podpisu :"), parent));
    const auto przycisk = [&](const char* tekst, const char* nazwa) {
        auto* rb = new QRadioButton(QString::fromUtf8(tekst), parent);
        rb->setObjectName(QString::fromLatin1(nazwa));
        row->addWidget(rb);
        return rb;
    };
    TRodzajePodpisu wynik{przycisk("e-PUAP", "rbEPUAP"), przycisk("Z czasem", "rbZCzasem"),
                          przycisk("Kwalifikowany", "rbKwalifikowany")};
    wynik.EPUAP->hide();
    return wynik;
}

bool PodpiszDokumentElektroniczny(const QString& ATytul, const QByteArray& AXML, const QString& AFileName,
                                  bool AEnveloped) {
    PodpisanyDokument.clear();
    DokumentDoPodpisu = AXML;
    const auto koniec = qScopeGuard([] { DokumentDoPodpisu.clear(); });
    QPointer<TdlgPodpisXML> dialog;
    return ExecuteDialog(dialog, TKontekstPodpisuXML{ATytul, AFileName, AEnveloped});
}
