#pragma once

#include "pharmacy/ptmpZestawieniaDokumentow.h"

class QComboBox;
class QLabel;
class TKvnRadioGroup;

// "Zestawienia dokumentów magazynowych" of the ward pharmacy: the document summaries with the NFZ
// chemotherapy and ZSMOPL reporting filters and, where the store keeps stock by stay type, that
// type; granted by the store's unit kind.
class TprnZestawieniaDokumentowApteczne : public TprnZestawieniaDokumentowTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaDokumentowApteczne(QWidget* parent = nullptr);
    ~TprnZestawieniaDokumentowApteczne() override;

    void Install() override;
    void UstawWarunkiRaportu() override;
    QString WzorzecRaportu(const QString& AKod) const override;

    TKvnRadioGroup* DoNFZ = nullptr;
    TKvnRadioGroup* DoZSMOPL = nullptr;
    QLabel* lTypWizyty = nullptr;
    QComboBox* TypWizyty = nullptr;

protected:
    void UstawWarunkiWykazu() override;
};
