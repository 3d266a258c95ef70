#include "signing/gWyborCertyfikatu.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/os/KvnClock.h"
#include "signing/SigningSettings.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The password of a sealed key in the store, asked once per program run.
bool AskPassword(const QString& fileName, QString& password) {
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Hasło certyfikatu"));
    dialog.setLabelText(QStringLiteral("Hasło klucza prywatnego (%1):").arg(fileName));
    dialog.setTextEchoMode(QLineEdit::Password);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    password = dialog.textValue();
    return ok;
}

} // namespace

std::unique_ptr<KvnCertificate> WybierzCertyfikat() {
    KvnCertStore::SetPasswordPrompt(AskPassword);
    KvnCertStore::SetPkcs11Module(SigningSettings::Pkcs11Module());
    QPointer<TdlgWyborCertyfikatu> dialog = new TdlgWyborCertyfikatu();
    const std::unique_ptr<TdlgWyborCertyfikatu> owner(dialog.data());
    dialog->Install();
    if (dialog->Ilosc == 0)
        return nullptr;
    if (dialog->Ilosc > 1 && !dialog->ExecuteSteps({}, nullptr, nullptr))
        return nullptr;
    return dialog->Certificate() ? dialog->Certificate()->Copy() : nullptr;
}

TdlgWyborCertyfikatu::TdlgWyborCertyfikatu(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybór certyfikatu"));
    acnOK()->setText(QStringLiteral("Pobierz"));
    btnOK()->setText(QStringLiteral("Pobierz"));
    grdCertyfikaty = new QTableWidget(0, 5, this);
    grdCertyfikaty->setObjectName(QStringLiteral("grdCertyfikaty"));
    grdCertyfikaty->setHorizontalHeaderLabels({QStringLiteral("Wystawiony dla"),
                                               QStringLiteral("Wystawiony przez"), QStringLiteral("Ważny od"),
                                               QStringLiteral("Ważny do"), QStringLiteral("Identyfikator")});
    grdCertyfikaty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCertyfikaty->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCertyfikaty->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCertyfikaty->verticalHeader()->hide();
    grdCertyfikaty->horizontalHeader()->setStretchLastSection(true);
    DataLayout()->addWidget(grdCertyfikaty);
    resize(720, 320);
    connect(grdCertyfikaty, &QTableWidget::currentCellChanged, this, [this] { DataChange(); });
    connect(grdCertyfikaty, &QTableWidget::cellDoubleClicked, this, [this] {
        if (acnOK()->isEnabled())
            acnOK()->trigger();
    });
}

TdlgWyborCertyfikatu::~TdlgWyborCertyfikatu() = default;

void TdlgWyborCertyfikatu::Install() {
    TdlgDialogs::Install();
    m_certificate = nullptr;
    m_odczyt = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_odczyt};
    m_store = std::make_unique<KvnCertStore>();
    UpdateCertificates();
    m_odczyt = false;
    if (Ilosc > 0)
        grdCertyfikaty->setCurrentCell(0, 0);
    DataChange();
}

void TdlgWyborCertyfikatu::UpdateCertificates() {
    grdCertyfikaty->setRowCount(0);
    Lp.clear();
    Ilosc = 0;
    m_store->Load();
    const QDateTime now = KvnClock::Instance().Now();
    for (int i = 0; i < m_store->Count(); ++i) {
        const KvnCertificate* certificate = m_store->At(i);
        if (!certificate->HasKey() || !certificate->IsValidAt(now))
            continue;
        const QString format = KvnDateDisplay::EditFormat() + QStringLiteral(" HH:mm");
        const QStringList cells = {
            certificate->SubjectDisplayName().left(50), certificate->IssuerDisplayName().left(50),
            certificate->ValidFrom().toLocalTime().toString(format),
            certificate->ValidTo().toLocalTime().toString(format), certificate->SerialText().left(50)};
        grdCertyfikaty->insertRow(Ilosc);
        for (int column = 0; column < cells.size(); ++column)
            grdCertyfikaty->setItem(Ilosc, column, new QTableWidgetItem(cells.at(column)));
        Lp << i + 1;
        ++Ilosc;
    }
    grdCertyfikaty->resizeColumnsToContents();
}

void TdlgWyborCertyfikatu::DataChange() {
    if (m_odczyt || Ilosc == 0)
        return;
    const int row = grdCertyfikaty->currentRow();
    const int lp = row >= 0 && row < Lp.size() ? Lp.at(row) : 0;
    m_certificate = lp > 0 ? m_store->At(lp - 1) : nullptr;
}

void TdlgWyborCertyfikatu::OkExecute() {
    if (m_certificate == nullptr)
        return;
    TdlgDialogs::OkExecute();
}
