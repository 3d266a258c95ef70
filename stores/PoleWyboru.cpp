#include "stores/PoleWyboru.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QLineEdit* PoleWyboru(QWidget* AStrona, QFormLayout* AForm, const QString& AEtykieta, QToolButton*& AWybor,
                      QToolButton*& ACzysc) {
    auto* wiersz = new QHBoxLayout();
    auto* pole = new QLineEdit(AStrona);
    pole->setReadOnly(true);
    AWybor = new QToolButton(AStrona);
    AWybor->setText(QStringLiteral("..."));
    ACzysc = new QToolButton(AStrona);
    ACzysc->setText(QStringLiteral("X"));
    wiersz->addWidget(pole, 1);
    wiersz->addWidget(AWybor);
    wiersz->addWidget(ACzysc);
    AForm->addRow(AEtykieta, wiersz);
    return pole;
}
