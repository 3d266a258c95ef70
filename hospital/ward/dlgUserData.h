#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/dialogs/KvnDialogs.h"

class QLineEdit;
class TDaneLogowania;
class TdmOsoby;

// "Dane użytkownika": a user name, a password and its repetition. Mode 0 works on a credentials
// object (TDaneLogowania); modes 1 (e-WUŚ), 2 (AP-KOLCE) and 3 (DiLO) on a persons module
// positioned on a person, whose rights text keeps the service's login in the section of the
// service, suffixed ".n" for NFZ installation n above 0. There OK stores the password sealed
// under "PSW"; without the installation key nothing is stored.
class TdlgUserData : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgUserData(QWidget* parent = nullptr);

    QLineEdit* Uzytkownik() const { return m_uzytkownik; }
    QLineEdit* Haslo() const { return m_haslo; }
    QLineEdit* Powtorzenie() const { return m_powtorzenie; }
    // The section of the rights text the modes 1 to 3 write; empty in mode 0.
    const QString& Sekcja() const { return FSekcja; }

    void Install() override;
    void KvnTestForm() override;

    // The section of a service ("EWUS", "KOLCE", "DILO") for an NFZ installation.
    static QString SekcjaUslugi(const QString& AUsluga, int AInstalacjaNFZ);

protected:
    void OkExecute() override;

private:
    int FTryb = 0;
    QString FSekcja;
    QLineEdit* m_uzytkownik = nullptr;
    QLineEdit* m_haslo = nullptr;
    QLineEdit* m_powtorzenie = nullptr;
};

// The e-WUŚ login of the person for the NFZ installation, in a persons module of its own; true
// when the password was changed.
bool EdytujDaneUzytkownika(int AOsoba, int AInstalacjaNFZ);
