#include "orders/windows/rKartaOnkologiczna.h"

#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QHBoxLayout>
#include <QLabel>

TrKartaOnkologiczna::TrKartaOnkologiczna(QWidget* parent) : QWidget(parent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("K. onkolog."), this));
    eKarta = new TKvnDBEdit(this);
    eKarta->setObjectName(QStringLiteral("eOnkologiaKarta"));
    eKarta->SetDataField(QStringLiteral("ONKOLOGIA_KARTA"));
    l->addWidget(eKarta);
    l->addWidget(new QLabel(QStringLiteral("Etap"), this));
    cbEtap = new TKvnDBComboBox(this);
    cbEtap->setObjectName(QStringLiteral("cbONKOLOGIA_ETAP"));
    cbEtap->SetDataField(QStringLiteral("ONKOLOGIA_ETAP"));
    cbEtap->SetDictionary(QStringLiteral("EtapKartyOnkologicznej"));
    l->addWidget(cbEtap);
    l->addStretch(1);
}

void TrKartaOnkologiczna::SetDataSource(KvnDataSource* ASource) {
    eKarta->SetDataSource(ASource);
    cbEtap->SetDataSource(ASource);
}

void TrKartaOnkologiczna::SetReadOnly(bool AValue) {
    eKarta->SetReadOnly(AValue);
    cbEtap->SetReadOnly(AValue);
}
