#include "invoicing/fDrukParagonu.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmDrukParagonu::TfrmDrukParagonu(std::function<void()> APraca, QWidget* parent)
    : QDialog(parent), m_praca(std::move(APraca)) {
    setObjectName(QStringLiteral("frmDrukParagonu"));
    setWindowTitle(QStringLiteral("Drukowanie paragonu"));
    auto* uklad = new QVBoxLayout(this);
    m_tekst = new QLabel(QStringLiteral("Drukowanie paragonu ..."), this);
    uklad->addWidget(m_tekst);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setVisible(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    uklad->addWidget(m_ok);
}

TfrmDrukParagonu::~TfrmDrukParagonu() = default;

void TfrmDrukParagonu::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_wykonano)
        QTimer::singleShot(0, this, [this] { Drukuj(); });
}

void TfrmDrukParagonu::Drukuj() {
    if (m_wykonano)
        return;
    m_wykonano = true;
    // The text shows before the printer is spoken to.
    QCoreApplication::processEvents();
    try {
        if (m_praca)
            m_praca();
    } catch (const EKvnError& e) {
        ShowMsg(QStringLiteral("Wystąpił błąd\n\r") + e.Message());
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("Wystąpił błąd\n\r") + QString::fromLocal8Bit(e.what()));
    }
    m_tekst->setText(QStringLiteral("Drukowanie zakończone"));
    m_ok->setVisible(true);
}
