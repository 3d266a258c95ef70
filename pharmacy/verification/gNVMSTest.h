#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TKvnAction;
class TKvnBitBtn;
class TKvnDBAction;
class TKvnDBGrid;
class TdmNMVS;

// The last pack the verification dialog read, kept for the program run: the receipts window
// offers its product as the last verified one.
extern int OstatniProdukt;
extern QString OstatniKodKreskowy;
extern QString OstatniaSeria;
extern QDate OstatniaWaznosc;
// The operation chosen and the automatic check box when the dialog last closed.
extern int OstatnieDzialanie;
extern bool OstatniAutomat;

// "Identyfikacja leku": scanning a medicine pack's code, its last known status and one
// operation on it in the national verification system; a second page resends in bulk what failed
// for lack of connection. Owns its verification module; does not open without the library or
// the installation's certificate number and login (section NVMS of the system variables).
class TdlgNVMSTest : public TdlgDialogs {
    Q_OBJECT

public:
    // Raises "Brak biblioteki VornNMVS" (or the missing export) when the library cannot serve.
    explicit TdlgNVMSTest(QWidget* parent = nullptr);
    ~TdlgNVMSTest() override;

    void Install() override;
    void KvnTestForm() override;

    // The message of a new password that breaks the rules; empty for a good one.
    static QString BladNowegoHasla(const QString& AHaslo);
    // Whether the operation (0-6) may be asked for a pack of that status.
    static bool DzialanieDozwolone(int ADzialanie, const QString& AStatus);

    // The new password of the change: the change-password dialog, replaceable for tests.
    std::function<bool(const QString& AStare, QString& ANowe)> PodajNoweHaslo;

    TdmNMVS* FdmNMVS = nullptr;
    QString FNumerCert;
    QString FClientLogin;
    QString FUserLogin;
    QString FPassword;
    bool FLoginZapamietany = false;
    bool FInstalowano = false;
    QString FKomentarz;
    QString FError;
    bool FOk = false;
    bool FBezKomunikatu = false;

    QTabWidget* pgcStrony = nullptr;
    QLineEdit* edLogin = nullptr;
    QLineEdit* edHaslo = nullptr;
    QLineEdit* Kod = nullptr;
    QLineEdit* TypKodu = nullptr;
    QLineEdit* edEAN = nullptr;
    QLineEdit* edOpakowanie = nullptr;
    QLineEdit* edSeria = nullptr;
    QLineEdit* edWaznosc = nullptr;
    QLabel* lblNazwa = nullptr;
    QLabel* lblStatus = nullptr;
    QComboBox* Dzialanie = nullptr;
    QCheckBox* Automat = nullptr;
    TKvnDBGrid* grdOdczyty = nullptr;
    TKvnDBGrid* grdGrupy = nullptr;
    QPlainTextEdit* memUwagi = nullptr;
    QPlainTextEdit* memBledy = nullptr;

    TKvnAction* actPobierz = nullptr;
    TKvnAction* actWykonaj = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actZapamietajLogin = nullptr;
    TKvnAction* actZmienHaslo = nullptr;
    TKvnDBAction* actPobierzGrupe = nullptr;
    TKvnAction* actWyslijGrupe = nullptr;
    TKvnDBAction* actWynikiGrupy = nullptr;
    TKvnAction* actPingSupport = nullptr;
    TKvnAction* actPingSingle = nullptr;
    TKvnAction* actPingMixed = nullptr;

    // The status shown; its colour follows it.
    void UstawStatus(const QString& AStatus);
    QString Status() const;
    void PobierzKod();
    void Zainstaluj();

protected:
    void done(int r) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Buduj();
    void ZapiszLogin(const QString& ALogin, const QString& AHaslo);
    void PokazLogin();
    void Wykonaj(bool AAutomatycznie);
    void WykonajDzialanie();
    void PoWykonaniu();
    void PobierzGrupe();
    void WyslijGrupe();
    void WynikiGrupy();
    void PokazPamiec();

    std::unique_ptr<TdmNMVS> m_dm;
    KvnDataSource* m_srcOdczyty = nullptr;
    KvnDataSource* m_srcGrupy = nullptr;
};
