#include "helpers/windows/dlgZmianyDlaNFZ.h"

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Set by "Tak" of the last dialog; read right after it closes.
bool g_nieDotyczyNFZ = false;

} // namespace

TdlgZmianyDlaNFZ::TdlgZmianyDlaNFZ(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(ZmianyDlaNFZ::kTytul);

    m_naglowek = new QLabel(this);
    m_naglowek->setObjectName(QStringLiteral("Naglowek"));
    QFont bold = m_naglowek->font();
    bold.setBold(true);
    m_naglowek->setFont(bold);
    m_pytanie = new QLabel(ZmianyDlaNFZ::kPytanie, this);
    m_pytanie->setObjectName(QStringLiteral("Pytanie"));
    m_pytanie->setStyleSheet(QStringLiteral("color: red;"));
    m_uwaga = new QLabel(ZmianyDlaNFZ::kUwaga, this);
    m_uwaga->setObjectName(QStringLiteral("Uwaga"));
    m_uwaga->setWordWrap(true);
    m_nieDotyczyNFZ = new QCheckBox(ZmianyDlaNFZ::kNieDotyczyNFZ, this);
    m_nieDotyczyNFZ->setObjectName(QStringLiteral("NieDotyczyNFZ"));

    DataLayout()->addWidget(m_naglowek);
    DataLayout()->addWidget(m_pytanie);
    DataLayout()->addWidget(m_uwaga);
    DataLayout()->addWidget(m_nieDotyczyNFZ);
    DataLayout()->addStretch(1);

    acnOK()->setText(QStringLiteral("Tak"));
    acnCancel()->setText(QStringLiteral("Nie"));
    btnOK()->setText(QStringLiteral("Tak"));
    btnCancel()->setText(QStringLiteral("Nie"));
}

void TdlgZmianyDlaNFZ::Install() {
    TdlgDialogs::Install();
    m_naglowek->setText(ZmianyDlaNFZ::Naglowek(Kontekst<TKontekstZmianDlaNFZ>().Rodzaj));
}

void TdlgZmianyDlaNFZ::OkExecute() {
    g_nieDotyczyNFZ = m_nieDotyczyNFZ->isChecked();
    TdlgDialogs::OkExecute();
}

TOdpowiedzZmianDlaNFZ PokazOknoZmianDlaNFZ(const QString& kind) {
    g_nieDotyczyNFZ = false;
    QPointer<TdlgZmianyDlaNFZ> dialog;
    TOdpowiedzZmianDlaNFZ answer;
    answer.Tak = ExecuteDialog(dialog, TKontekstZmianDlaNFZ{kind});
    answer.NieDotyczyNFZ = answer.Tak && g_nieDotyczyNFZ;
    return answer;
}

void UstawOknoZmianDlaNFZ() {
    ZainstalujOknoZmianDlaNFZ(PokazOknoZmianDlaNFZ);
}
