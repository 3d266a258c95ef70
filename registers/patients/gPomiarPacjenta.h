#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDateTime>
#include <QString>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTimeEdit;
class TKvnComboBox;
class TKvnEdit;

// The last measurement taken by PobierzPomiarPacjenta: the kind ("OBS", "PCK", "CKR", "TMP",
// "MSA" or "TYT"), the time, the description line and the JSON text of the values.
inline QString PomiarRodzaj;
inline QDateTime PomiarCzas;
inline QString PomiarOpis;
inline QString PomiarDane;

// Runs the measurement dialog modally and frees it; true after OK, with the measurement in the
// four variables above.
bool PobierzPomiarPacjenta();

// The dialog of one measurement of a patient ("Nowy pomiar"): the kind chooses the page of input;
// OK checks the values of the kind and keeps the dialog open with the kind's message when they
// are incomplete. No measurement is dated after today.
class TdlgPomiarPacjenta : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPomiarPacjenta(QWidget* parent = nullptr);
    ~TdlgPomiarPacjenta() override;

    void Install() override;

    // Shows the page of the kind.
    void SetRodzaj(const QString& rodzaj);
    // BMI of the typed mass and height; empty when the height is not above 0.
    void PrzeliczBMI();

    TKvnComboBox* cbRodzaj = nullptr;
    QDateEdit* dtData = nullptr;
    QTimeEdit* tmCzas = nullptr;
    QStackedWidget* Strony = nullptr;
    QPlainTextEdit* mObserwacja = nullptr;
    TKvnEdit* eSkurczowe = nullptr;
    TKvnEdit* eRozkurczowe = nullptr;
    TKvnEdit* ePuls = nullptr;
    QCheckBox* cbArytmia = nullptr;
    TKvnEdit* eCukier = nullptr;
    TKvnEdit* eTemperatura = nullptr;
    TKvnEdit* eMasa = nullptr;
    TKvnEdit* eWzrost = nullptr;
    TKvnEdit* eBMI = nullptr;
    TKvnComboBox* cbTyton = nullptr;

protected:
    void OkExecute() override;

private:
    void Sprawdz(const QString& rodzaj) const;
};
