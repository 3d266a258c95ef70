#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "reports/tmpKvnWorkForm.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class KvnDataSet;
class KvnDataSource;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTimeEdit;
class QTimer;
class QToolButton;
class TKvnDBGrid;
class TKvnDBNavigator;
class TKvnParamList;
// The group work's actions are the module's lists (nfz/ewus/dGrupowyEWUS.h).
enum class TWykazEWUS;
class TdmPacjenci;
class TobjDaneWizyty;

// What the batch eWUS work is opened on: the main window's visit-data object and the user's eWUS
// login and password (held in memory only).
struct TKontekstGrupowegoEWUS {
    static constexpr const char* Opis = "dane wizyty i konto e-WUŚ";
    TobjDaneWizyty* Wizyta = nullptr;
    QString Login;
    QString Haslo;
    // Arguments 0 and 1 the login and password; the parameter object the visit-data object.
    static TKontekstGrupowegoEWUS ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The batch eWUS work: checks in eWUS the insurance of today's clinic patients, the patients in
// hospital today or a clinic's permanent patients not checked today, stores every answer as the
// patient's last check and a row of ODPOWIEDZI_EWUS, and completes the missing entitlements of
// clinic visits, finished stays and admission-room refusals from the answers and statements
// already stored. One action runs on demand, or at set times of day by a schedule kept while the
// window is open.
//
// Opened on the context below.
class TwrkGrupowyEWUS : public TkvnWorkForm {
    Q_OBJECT

public:
    static constexpr int kZInternetu = -1;

    explicit TwrkGrupowyEWUS(QWidget* parent = nullptr);
    ~TwrkGrupowyEWUS() override;

    void Install() override;
    void KvnTestForm() override;

    static QString TekstDzialania(TWykazEWUS dzialanie);
    // From the first of the month to yesterday; on the first of a month the whole month before.
    static std::pair<QDate, QDate> DomyslnyOkres(const QDate& dzis);
    // The patient's PESEL, or for a newborn of at most 180 days without one the insurer's.
    static QString PeselDoWeryfikacji(const QString& pesel, int ubezpieczyciel, const QDate& dataUrodzenia,
                                      const QDate& dzis);

    TWykazEWUS Dzialanie() const;
    void SetDzialanie(TWykazEWUS dzialanie);
    int Rejestracja() const { return m_rejestracja; }
    void WybierzRejestracje(int klucz, const QString& nazwa);
    int Gabinet() const { return m_gabinet; }
    void WybierzGabinet(int klucz, const QString& nazwa);
    int Instalacja() const;

    KvnDataSet& Wykaz() const { return *m_wykaz; }
    KvnDataSet& Harmonogram() const { return *m_harmonogram; }
    bool HRStarted() const { return FHRStarted; }
    bool HRWorked() const { return FHRWorked; }

    // One tick of the schedule: runs the due rows one after another.
    void TimerTimer();

    QButtonGroup* Zakres = nullptr;
    QCheckBox* TylkoNFZ = nullptr;
    QLabel* LRejestracja = nullptr;
    QLineEdit* eRejestracja = nullptr;
    QToolButton* btnRejestracja = nullptr;
    QToolButton* btnRejestracjaCzysc = nullptr;
    QMenu* mnRejestracje = nullptr;
    QLabel* LGabinet = nullptr;
    QLineEdit* eGabinet = nullptr;
    QToolButton* btnGabinet = nullptr;
    QMenu* mnGabinety = nullptr;
    QLabel* LOkresOd = nullptr;
    QDateEdit* OkresOd = nullptr;
    QLabel* LOkresDo = nullptr;
    QDateEdit* OkresDo = nullptr;
    QLabel* LInstalacja = nullptr;
    QComboBox* InstalacjaNFZ = nullptr;
    TKvnDBGrid* grdWykaz = nullptr;
    TKvnDBGrid* grdHarmonogram = nullptr;
    TKvnDBNavigator* navHarmonogram = nullptr;
    QTimeEdit* eGodzina = nullptr;
    QLineEdit* DoLogu = nullptr;
    TKvnAction* actHarmonogram = nullptr;
    QTimer* Timer = nullptr;

protected:
    void DoDBExecute() override;
    // Keeps the NFZ-only box as the unit's setting when it changed.
    void FormCleanup() override;

private:
    void BuildControls();
    void BuildWykaz();
    void BuildHarmonogram();
    void WczytajMenuZakladow(QMenu* menu, const QString& grupa, bool zInternetu, bool gabinet);
    void WczytajInstalacje();
    void ZakresClick();
    void actHarmonogramExecute();
    void HarmonogramBeforePost(KvnDataSet& ds);
    void UwagaCzasowa(const QString& text);
    void UwagaWiersza(const QString& kto, const QString& text, const QString& szczegoly);
    void Licznik(const QString& text);

    void Wybierz();
    void Wczytaj(class TKvnSqlQuery& query);
    void Sprawdz();
    void Zapamietaj();
    void Uzupelnij(TWykazEWUS dzialanie);
    void UzupelnijPobyty();
    // Saves the rows \p dotyczy picks (every row without it), each under a savepoint of the job's
    // transaction: a row whose save fails keeps none of it and shows its error, the others go on.
    // \p zapisz returns the row's status text, or a null text to leave it as it is.
    void UzupelnijWiersze(const std::function<bool(KvnDataSet&)>& dotyczy,
                          const std::function<QString(KvnDataSet&)>& zapisz);
    void DopiszDoLogu();
    QString OpisJednostki(int zaklad);
    bool UstawienieTylkoNFZ() const;

    std::unique_ptr<TdmPacjenci> m_dmPacjenci;
    std::unique_ptr<TKvnParamList> FPrawaOsoby;
    // A client dataset, so the column dialog of its grid can sort and filter it.
    std::unique_ptr<TKvnClientDataSet> m_wykaz;
    std::unique_ptr<KvnDataSet> m_harmonogram;
    KvnDataSource* m_srcWykaz = nullptr;
    KvnDataSource* m_srcHarmonogram = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    bool FHRStarted = false;
    bool FHRWorked = false;
    bool FBlokadaKomWygasnieciaHasla = false;
    bool FNiszczenie = false;
    int m_rejestracja = 0;
    int m_gabinet = 0;
    bool m_maInstalacje = false;
    QHash<int, QString> m_opisyJednostek;
};
