#pragma once

#include "pharmacy/ptmpZestawieniaStanow.h"

class QComboBox;
class QLabel;

// "Zestawienia stanów i obrotów magazynowych" of the ward pharmacy: the stock summaries with, where
// the store keeps stock by stay type, that type; granted by the store's unit kind.
class TprnZestawieniaStanowApteczne : public TprnZestawieniaStanowTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaStanowApteczne(QWidget* parent = nullptr);
    ~TprnZestawieniaStanowApteczne() override;

    void Install() override;
    void UstawWarunkiRaportu() override;

    QLabel* lTypWizyty = nullptr;
    QComboBox* TypWizyty = nullptr;

protected:
    void UstawWarunkiWykazu() override;
};
