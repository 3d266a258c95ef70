#pragma once

#include "reports/KontekstPacjentaZOpisem.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QString>
#include <memory>

class KvnDataSource;
class QLabel;
class QTabWidget;
class TKvnDBGrid;
class TKvnOpenDataObject;
class TdmSMSMail;

// One patient's notifications, read-only: the SMS and e-mails sent to the patient successfully
// with their texts, and the SMS received from the patient. Opened on TKontekstPacjentaZOpisem
// (the description in the top panel).
class TdlgPowiadomieniaPacjenta : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPowiadomieniaPacjenta(QWidget* parent = nullptr);
    ~TdlgPowiadomieniaPacjenta() override;

    void Install() override;

    TdmSMSMail* dmSMSMail() const { return m_dm; }
    QTabWidget* Strony() const { return m_strony; }
    QLabel* Naglowek() const { return m_naglowek; }
    TKvnDBGrid* GridWyslane() const { return m_gridWyslane; }
    TKvnDBGrid* GridOdebrane() const { return m_gridOdebrane; }

private:
    TdmSMSMail* m_dm = nullptr;
    std::unique_ptr<TKvnOpenDataObject> m_openData;
    KvnDataSource* m_srcWykaz = nullptr;
    KvnDataSource* m_srcPobrane = nullptr;
    QLabel* m_naglowek = nullptr;
    QTabWidget* m_strony = nullptr;
    TKvnDBGrid* m_gridWyslane = nullptr;
    TKvnDBGrid* m_gridOdebrane = nullptr;
    int m_pacjent = 0;
    bool m_pierwszy = true;
};
