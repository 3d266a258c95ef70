#pragma once

#include "pharmacy/ptmpZestawieniaProduktow.h"

// "Zestawienia produktów farmaceutycznych" of the ward pharmacy, granted by the store's unit kind.
class TprnZestawieniaProduktowApteczne : public TprnZestawieniaProduktowTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaProduktowApteczne(QWidget* parent = nullptr);
    ~TprnZestawieniaProduktowApteczne() override;
};
