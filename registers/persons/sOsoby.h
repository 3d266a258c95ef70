#pragma once

#include "registers/lookups/SzukanieRejestru.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmOsoby;

// What the person look-up is opened on: the users mode, the doctors mode, a group to preset, the
// kind of place of work ("F" a firm, else a unit) and its key (0 none), the caption of
// "Pracownik", the telephone column, and the caller's data set the pick is opened in.
struct TKontekstWyboruOsoby {
    static constexpr const char* Opis = "warunki wyboru osoby";
    bool Uzytkownicy = false;
    bool Lekarze = false;
    QString Grupa;
    QString TypPracodawcy;
    int Pracodawca = 0;
    QString NazwaPracodawcy;
    bool Telefon = false;
    TKvnClientDataSet* Wywolujacy = nullptr;
    // Arguments 0 users, 1 doctors, 2 the group letter, 3 the kind letter of the place of work,
    // 4 its key, 5 the caption, 6 the telephone column; the parameter object the caller's data set.
    static TKontekstWyboruOsoby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The person look-up ("Wybór osoby"): by surname and first name (and street), by one chosen
// identifier, by group, users only, activity and staff of a place of work, on the conditions of
// the context above.
// Callers keep the window and reopen it; the place-of-work filter of the previous opening
// decides whether the list is only refreshed or opened anew.
class TskOsoby : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskOsoby(QWidget* parent = nullptr);
    ~TskOsoby() override;

    // The person a user picks among those of the group working in the unit, in doctors mode, the
    // unit's name in the caption; 0 when none is picked.
    static int WybierzOsobeZakladu(QWidget* AMaster, QChar AGrupa, int AZaklad, const QString& ANazwaZakladu);

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;
    void FormActivate() override;

    TdmOsoby* dmOsoby() const { return m_dmOsoby.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* NazwiskoImie = nullptr;
    TKvnComboBox* Rodzaj = nullptr;
    TKvnEdit* Pozostale = nullptr;
    TKvnComboBox* Grupa = nullptr;
    TKvnCheckBox* Uzytkownicy = nullptr;
    TKvnComboBox* Aktywnosc = nullptr;
    TKvnCheckBox* Pracownik = nullptr;

private:
    std::unique_ptr<TdmOsoby> m_dmOsoby;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    TPolaSzukania m_pola{*m_openDataObject};
    QWidget* m_grupaPanel = nullptr;
    // The place-of-work filter of the previous installation.
    bool m_jestPrac = false;
    QString m_typPracodawcy;
    int m_pracodawca = 0;
    bool m_start = true;
    bool m_aktywacja = false;
};
