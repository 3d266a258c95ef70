#pragma once

#include <QWidget>

class KvnDataSource;
class TKvnDBComboBox;
class TKvnDBEdit;

// "K. onkolog.": the oncology fast-track card an order is made on, its number (ONKOLOGIA_KARTA) and
// stage (ONKOLOGIA_ETAP, program dictionary "EtapKartyOnkologicznej"), on any dataset with those
// columns: the order itself or the basis a booking writes into its orders.
class TrKartaOnkologiczna : public QWidget {
    Q_OBJECT

public:
    explicit TrKartaOnkologiczna(QWidget* parent = nullptr);

    void SetDataSource(KvnDataSource* ASource);
    void SetReadOnly(bool AValue);

    TKvnDBEdit* eKarta = nullptr;
    TKvnDBComboBox* cbEtap = nullptr;
};
