#pragma once

#include "pharmacy/ptmpZestawieniaProduktow.h"

// "Zestawienia produktów farmaceutycznych" of the ward pharmacy, granted by the store's unit kind.
class TprnZestawieniaProduktowApteczne : public TprnZestawieniaProduktowTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaProduktowApteczne(QWidget* parent = nullptr);
    ~TprnZestawieniaProduktowApteczne() override;

    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
};
