#include "signing/gCertOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "signing/dXMLSecure.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TdlgCertOsoby::TdlgCertOsoby(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Zapamiętanie/usunięcie certyfikatu"));
    acnOK()->setText(QStringLiteral("Zapisz"));
    btnOK()->setText(QStringLiteral("Zapisz"));
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nEDYCJA\n"));
    acnPobierz = new TKvnAction(ActionList(), QStringLiteral("Pobierz certyfikat"));
    acnPobierz->SetActionStates(QStringLiteral("[FORM]\n!JESTCERT\n"));
    acnPobierz->OnExecute = [this](QObject*) { Pobierz(); };
    acnUsun = new TKvnAction(ActionList(), QStringLiteral("Usuń certyfikat"));
    acnUsun->SetActionStates(QStringLiteral("[FORM]\nJESTCERT\n"));
    acnUsun->OnExecute = [this](QObject*) { Usun(); };

    auto* pola = new QFormLayout;
    HCert = new QLineEdit(this);
    HCert->setObjectName(QStringLiteral("HCert"));
    HCert->setEchoMode(QLineEdit::Password);
    pola->addRow(QStringLiteral("Hasło"), HCert);
    PokazHaslo = new QCheckBox(QStringLiteral("Pokaż hasło"), this);
    PokazHaslo->setObjectName(QStringLiteral("PokazHaslo"));
    connect(PokazHaslo, &QCheckBox::toggled, this,
            [this](bool jawne) { HCert->setEchoMode(jawne ? QLineEdit::Normal : QLineEdit::Password); });
    pola->addRow(QString(), PokazHaslo);
    DataLayout()->addLayout(pola);
    DataLayout()->addWidget(
        new QLabel(QStringLiteral("UWAGA : Hasło jest zapamiętywane w postaci zaszyfrowanej"), this));
    auto* przyciski = new QHBoxLayout;
    auto* btnPobierz = new TKvnBitBtn(QStringLiteral("Pobierz certyfikat"), this);
    btnPobierz->setObjectName(QStringLiteral("btnPobierz"));
    btnPobierz->SetKvnAction(acnPobierz);
    auto* btnUsun = new TKvnBitBtn(QStringLiteral("Usuń certyfikat"), this);
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    btnUsun->SetKvnAction(acnUsun);
    przyciski->addWidget(btnPobierz);
    przyciski->addWidget(btnUsun);
    DataLayout()->addLayout(przyciski);
}

TdlgCertOsoby::~TdlgCertOsoby() = default;

TKontekstCertyfikatuOsoby TKontekstCertyfikatuOsoby::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(0)};
}

void TdlgCertOsoby::Install() {
    TdlgDialogs::Install();
    HCert->clear();
    PokazHaslo->setChecked(false);
    m_osoby = std::make_unique<TdmOsoby>();
    const int osoba = Kontekst<TKontekstCertyfikatuOsoby>().Osoba;
    m_osoby->SetKluczOsoby(osoba);
    QString haslo;
    CertyfikatOsoby(osoba, m_cert, haslo);
    // The stored password is not this dialog's to show.
    haslo.fill(u'\0');
    ActionList()->UpdateFormState(true, true);
}

void TdlgCertOsoby::KvnTestForm() {
    const KvnDataSetState stan = m_osoby ? m_osoby->Osoby()->State() : KvnDataSetState::Inactive;
    SetFormState(QStringLiteral("EDYCJA"), stan == KvnDataSetState::Edit || stan == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("JESTCERT"), !m_cert.isEmpty());
}

void TdlgCertOsoby::Edytuj() {
    const KvnDataSetState stan = m_osoby->Osoby()->State();
    if (stan != KvnDataSetState::Edit && stan != KvnDataSetState::Insert)
        m_osoby->Osoby()->Edit();
}

void TdlgCertOsoby::Pobierz() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Pliki certyfikatów (*.pem *.pfx *.p12 *.cer)"),
                           QStringLiteral("Wszystkie pliki (*.*)")});
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (!ok || dialog.selectedFiles().isEmpty())
        return;
    QFile file(dialog.selectedFiles().constFirst());
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku %1").arg(file.fileName()));
    const QByteArray cert = file.readAll();
    Edytuj();
    m_osoby->ZapiszCert(cert);
    m_cert = cert;
    ActionList()->UpdateFormState(true, true);
}

void TdlgCertOsoby::Usun() {
    Edytuj();
    m_osoby->ZapiszCert({});
    m_osoby->ZapiszHCert({});
    m_cert.clear();
    HCert->clear();
    ActionList()->UpdateFormState(true, true);
}

void TdlgCertOsoby::OkExecute() {
    if (m_cert.isEmpty()) {
        m_osoby->ZapiszHCert({});
    } else {
        const QString haslo = HCert->text();
        OdczytajCertyfikat(m_cert, haslo.toUtf8());
        const bool otwarty = JestZapamietanyCertyfikat();
        ZapomnijCertyfikat();
        if (!otwarty)
            throw EKvnError(QStringLiteral("Błędny certyfikat/hasło"));
        m_osoby->ZapiszHCert(haslo);
    }
    m_osoby->OsobyZapisz();
    TdlgDialogs::OkExecute();
}
