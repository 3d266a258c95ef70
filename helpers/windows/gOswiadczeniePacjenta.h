#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QString>

class QCalendarWidget;
class QCheckBox;
class TKvnListBox;

// The patient's statement of entitlement to publicly funded care, asked when the insurance check
// does not confirm it, opened on the kind below. OK leaves the choice in the values below.
struct TKontekstOswiadczeniaPacjenta {
    static constexpr const char* Opis = "rodzaj oświadczenia";
    // "OSW" the patient's own statement, anything else the guardian's.
    QString Rodzaj;
};

class TdlgOswiadczeniePacjenta : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgOswiadczeniePacjenta(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar() const { return m_monthCalendar; }
    TKvnListBox* TytulOswiadczenia() const { return m_tytulOswiadczenia; }
    QCheckBox* OswTel() const { return m_oswTel; }

    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;

private:
    QCalendarWidget* m_monthCalendar = nullptr;
    TKvnListBox* m_tytulOswiadczenia = nullptr;
    QCheckBox* m_oswTel = nullptr;
};

// The choice of the last statement confirmed; the recording of the statement reads them.
extern QDate OswiadczenieData;
extern QString OswiadczeniePodstawa; // the legal-basis number, e.g. 5
extern QString OswiadczenieTytul;    // the title code, e.g. BU
extern bool OswiadczenieTelefonicznie;

// The titles offered for the kind, as lines basis;code=name.
QStringList TytulyOswiadczenia(const QString& kind);

// Asks for the statement's data; true when the user confirmed.
bool PobierzOswiadczenie(const QString& kind);
