#include "pharmacy/pZestawieniaProduktowApteczne.h"

#include "ui/actions/KvnActionList.h"

TprnZestawieniaProduktowApteczne::TprnZestawieniaProduktowApteczne(QWidget* parent)
    : TprnZestawieniaProduktowTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia produktów farmaceutycznych"));
    NadajPrawaApteczki();
}

TprnZestawieniaProduktowApteczne::~TprnZestawieniaProduktowApteczne() = default;
