#pragma once

#include "orders/record/RejestracjaZewnetrzna.h"
#include "orders/schedules/dGrafiki.h"
#include "orders/windows/rZakladGrafiku.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class KvnDataSource;
class QDateEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QTimer;
class QToolButton;
class TKvnAction;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TModelDyzurow;
class TrKartaOnkologiczna;
class TrmkPodstawaPrzyjecia;
class TtrSeekICD10;
class TKvnClientDataSet;
class TKvnDBAction;
class TKvnOpenDataObject;
class TdmAparaturaMedyczna;
class TdmTeleSerwer;
class TdmZlecenia;
class TdmZnanyLekarz;
class TobjSzpitala;

// What the booking is opened on: the hospital-stay object with its duty data, a procedure key
// for the basis (0 none) and the remarks (none: the field stays as it is).
struct TKontekstZleceniaPrzyjecia {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego z dyżurem rezerwacji";
    TobjSzpitala* Szpital = nullptr;
    int Procedura = 0;
    std::optional<QString> Uwagi;
    // Arguments 0 the procedure key, 1 the remarks; the parameter object the stay object.
    static TKontekstZleceniaPrzyjecia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Zlecenie przyjęcia do gabinetu - rezerwacja terminów": books a patient's visits on the duty
// schedule of one doctor or nurse of a clinic. It shows the duties of a period with their hours,
// lets the user mark free hours (up to "Ilość zleceń jednorazowo" on one duty) or a place at the
// end of a duty's queue, finds the first free date, reserves the devices of a duty owner who
// works with equipment, and keeps the basis of admission and the procedures to do. "&Rezerwacja"
// writes one booking order per mark in one transaction, the hours reserved by the database's
// REZERWACJA_WIZYTY; the bookings on the online platform and the patient portal are made after
// the commit, each outcome written in a transaction of its own.
//
// Opened modally with the hospital-stay object whose duty data (DyzurLekPiel) the caller filled,
// and its named value "TypZleceniaGrafiku" ("R" registration, "P" transfer, "Y" from the reserve,
// with "PrzenoszoneZlecenie"). Arguments: 0 a procedure key for the basis, 1 remarks.
class TdlgZleceniePrzyjecia : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZleceniePrzyjecia(QWidget* parent = nullptr);
    ~TdlgZleceniePrzyjecia() override;

    void Install() override;

    // One row of the duty list with its marks: three slots, each 0 free, n > 0 the n-th hour of
    // the row's hour list, -1 a place at the end of the queue.
    struct Wiersz {
        int klucz = 0;
        int osoba = 0;
        int zaklad = 0;
        QString typDyzuru;
        QDateTime od;
        QDateTime do_;
        int limitW = 0;
        int jednorazowo = 0;
        int lpStart = 0;
        int znanyLekarz = 0;
        int wPortalu = 0;
        int pacjenciOgolem = 0;
        int norma = 0;
        QString komplet;
        QString zlecenia;
        QString opis;
        int zaznaczone[3] = {0, 0, 0};
        QDateTime zaznaczonaGodz[3];
        QString OpisZaznaczenia;
        // Equipment mode: device key → index of its chosen hour among the device's hours.
        QMap<int, int> GodzAparatow;
        std::optional<TListaGodzinDyzuru> PamiecDyzurow;
        QDate Data() const { return od.date(); }
        int IloscZaznaczen() const;
    };
    // A device hour the patient chose: the device, the hour's index, its start and end.
    struct GodzinaAparatu {
        int aparat = 0;
        int indeks = 0;
        QTime od;
        QTime do_;
    };

    std::vector<Wiersz>& Dyzury() { return m_dyzury; }
    Wiersz* BiezacyWiersz();
    int Biezacy() const { return m_biezacy; }
    void UstawBiezacy(int wiersz);
    const TListaGodzinDyzuru& Godziny() const { return m_godziny; }
    // The marks of every row.
    int Zaznaczono() const;
    bool TrybAparatury() const { return !m_aparaty.empty(); }
    const std::vector<TOpisAparatu>& Aparaty() const { return m_aparaty; }
    TKvnOpenDataObject& Warunki() { return *m_warunki; }
    TKvnClientDataSet* Skierowania() const { return m_skierowania; }
    TKvnClientDataSet* Procedury() const { return m_procedury; }
    TdmAparaturaMedyczna* dmAparaturaMedyczna() const { return m_dmAparatura.get(); }

    // The period from the day of the date: to start + 13 + the holidays of the next 14 days.
    void UstawOkresGrafiku(const QDate& ADate);
    QDate PoczatekOkresu() const;
    QDate KoniecOkresu() const;
    // Reloads the duty list from the conditions; no marks afterwards.
    void Zastosuj();
    void OdczytajGodzinyDyzuru();
    // "Ilość zleceń jednorazowo": marks one duty row may hold (1-3).
    int IloscJednorazowo() const;
    void UstawIloscJednorazowo(int AIlosc);
    // Ticks or unticks the hour of the current row (index in its hour list).
    void ZaznaczGodzine(int AIndeks, bool AZaznacz);
    bool GodzinaOferowana(int AIndeks) const;
    bool KoniecKolejkiDostepny() const;
    void DopiszNaKoncuKolejki(bool AZaznacz);
    void ZaznaczPierwszeWolne();
    void ZaznaczWszystko();
    void OdznaczWszystko();
    // The first free date from the period's start; "Nie znaleziono wolnego terminu" when none.
    void PierwszaWolna();

    // Equipment mode: ticks the devices the patient needs, and gives a device an hour.
    void ZaznaczAparat(int AAparat, bool AZaznacz);
    TListaGodzinDyzuru GodzinyAparatu(int AAparat);
    void ZarezerwujGodzineAparatu(int AAparat, int AIndeks, bool AZaznacz);
    std::vector<GodzinaAparatu> GodzinyAparatowPacjenta() const;
    bool ZaznaczAparaty();

    // The default NFZ queue ("T"/"N") and its setting into the basis.
    QString DomyslnaKolejka(bool AWgWiersza);
    void UstawKolejke(bool AWgWiersza = false);
    void UstawPlatnika(KvnDataSet& ADataSet);

    // The value the extension package asks for under the name.
    QVariant DaneDlaRozszerzenia(const QString& ANazwa);

    // The unit whose schedule is booked: the duty's, or the one the unit popup chose; the new
    // orders' executing unit.
    int ZakladGrafiku() const { return m_zakladGrafiku; }
    // The doctor popup: the persons with duties on the schedule unit from this week's Monday; a
    // choice shows that person's duties.
    void MenuLekarzy();
    void WybierzLekarza(int AOsoba, const QString& ANazwa);
    // The unit popup's choice: the executing unit of the new orders and the basis's referral unit.
    void WybierzZaklad(int AZaklad);
    // The day and hour conditions of the duty list, applied at once.
    void UstawDniTygodnia(const QList<int>& ADni);
    void UstawWarunekGodzin(bool AWGodz, const QTime& AOd, const QTime& ADo);
    // The period's pickers: a start not before the end moves the end, and the other way round.
    void ZmienPoczatekOkresu(const QDate& ADate);
    void ZmienKoniecOkresu(const QDate& ADate);

    // The procedures to do: the procedure appended ("W wykazie jest już wybrana procedura" when
    // listed already), and the current one removed after the question.
    void DodajProcedure(int AProcedura);
    void UsunProcedure();

    // Equipment mode: the patient's devices as the list shows them ("HH:nn - HH:nn name", 13 blanks
    // for a device without an hour), ordered by that text; and a device's hours in the lower list.
    QStringList OpisyAparatowPacjenta() const;
    void PokazAparatyPacjenta();
    void PokazGodzinyAparatu(int AAparat);

    TKvnDBAction* actZapamietaj = nullptr;
    TKvnAction* actZastosuj = nullptr;
    TKvnAction* actPierwszaWolna = nullptr;
    TKvnAction* actZaznaczWszystko = nullptr;
    TKvnAction* actOdznaczWszystko = nullptr;
    TKvnAction* actNowaProcedura = nullptr;
    TKvnAction* actZapiszProcedure = nullptr;
    TKvnAction* actAnulujProcedure = nullptr;
    TKvnAction* actUsunProcedure = nullptr;
    // Switches without a command of their own: the diagnosis code, the queue and the case are
    // editable only with CANEDIT and the user's EDIT; the device list is closed while anything is
    // marked.
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actAparaturaEnabled = nullptr;
    QTableView* gDyzury = nullptr;
    QToolButton* btnLekarz = nullptr;
    QMenu* mnLekarze = nullptr;
    TrZakladGrafiku* btnZaklad = nullptr;
    QMenu* mnZaklady = nullptr;
    QDateEdit* deOd = nullptr;
    QDateEdit* deDo = nullptr;
    QCheckBox* chbWGodz = nullptr;
    QTimeEdit* teOd = nullptr;
    QTimeEdit* teDo = nullptr;
    QListWidget* lbDniTygodnia = nullptr;
    QCheckBox* chbPokazWarunek = nullptr;
    QStackedWidget* swGora = nullptr;
    QStackedWidget* swGodziny = nullptr;
    QListWidget* lbAparaty = nullptr;
    QListWidget* lbAparatyPacjenta = nullptr;
    QListWidget* lbGodzinyAparatu = nullptr;
    QLabel* lJednorazowo = nullptr;
    QLabel* lDyzur = nullptr;
    QLabel* lZaklad = nullptr;
    TKvnDBComboBox* cbWKolejce = nullptr;
    TKvnDBComboBox* cbPrzypadek = nullptr;
    TKvnDBEdit* eChoroba = nullptr;
    QToolButton* btnChoroba = nullptr;
    QToolButton* btnChorobaCzysc = nullptr;
    // The oncology fast-track card of the basis: its number and stage.
    TrKartaOnkologiczna* rKartaOnkologiczna = nullptr;
    TKvnDBEdit* eOnkologiaKarta = nullptr;
    TKvnDBComboBox* cbOnkologiaEtap = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawa = nullptr;
    TKvnDBGrid* gProcedury = nullptr;
    TKvnDBGrid* gRezerwacjeAparatury = nullptr;
    QListWidget* lbGodziny = nullptr;
    QComboBox* cbJednorazowo = nullptr;
    QCheckBox* chbKoniecKolejki = nullptr;
    QCheckBox* chbZnanyLekarz = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QLabel* lUwagiPacjenta = nullptr;
    QLabel* lZaznaczono = nullptr;
    QLabel* lRodzaj = nullptr;
    QTimer* tmMiganie = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsDaneZlecenia = nullptr;
    QWidget* tsPodstawa = nullptr;
    QWidget* tsProcedury = nullptr;
    QWidget* tsRezerwacjeAparatury = nullptr;
    // Whether the blinking label shows the patient's warnings now.
    bool UwagiWidoczne() const;

    // Kept by the save for the outside bookings after the commit: one order per mark.
    struct Rezerwacja {
        int zlecenie = 0;
        int dyzur = 0;
        int osoba = 0;
        int zaklad = 0;
        QDateTime naKiedy;
        int znanyLekarz = 0;
        int wPortalu = 0;
        int platforma = 0;
        int portal = 0;
    };
    const std::vector<Rezerwacja>& Rezerwacje() const { return m_rezerwacje; }

private:
    void BudujOkno();
    void PokazDyzury();
    void PokazWiersz(const Wiersz& w);
    void PokazGodziny();
    void PokazOkres();
    void OdswiezAparatyPozniej();
    std::vector<std::pair<QString, int>> WierszeAparatowPacjenta() const;
    void OpisZaznaczenia(Wiersz& w);
    void ZwolnijSlot(Wiersz& w, int slot);
    int WolnySlot(const Wiersz& w) const;
    void ZaznaczPierwszeWolneWiersza(Wiersz& w);
    void WypelnijPodstawe();
    void Odswiez();
    QString TypZlecenia() const;
    int PrzenoszoneZlecenie() const;

    // The save: the checks before, the writes inside, the outside bookings after the commit.
    void SprawdzPrzedZapisem();
    // A queue booking needs the patient's PESEL or identity document (a child under one year's:
    // the insured person's).
    bool PacjentZidentyfikowany() const;
    // Where the unit asks for it: the question on the basis, then the referral's tests.
    void SprawdzPodstawe();
    // The patient's other orders on the day of a mark or within ten minutes of it.
    void SprawdzKolizje();
    void Zapisz();
    void PoZapisie();
    int RezerwacjaTerminu(const Wiersz& w, const QDateTime& ANaKiedy);
    void UtworzZlecenie(TdmZlecenia& dm, Wiersz& w, int slot, int AKlucz, int AKontynuacja, bool& APierwsze);
    void ZamknijPrzenoszoneZlecenie();
    // Takes back the whole booking after a refused outside booking: orders, procedures,
    // equipment rows and the moved order, in one transaction, and cancels what the outside holds.
    void WycofajRezerwacje();

    TobjSzpitala* FobjSzpitala = nullptr;
    TModelDyzurow* m_model = nullptr;
    KvnDataSource* srcSkierowania = nullptr;
    KvnDataSource* srcProcedury = nullptr;
    KvnDataSource* srcRezerwacje = nullptr;
    QList<QToolButton*> przyciski;
    int m_zakladGrafiku = 0;
    int m_pokazanyAparat = 0;
    QPointer<TtrSeekICD10> FtrSeekICD10;
    std::unique_ptr<TKvnOpenDataObject> m_warunki;
    std::unique_ptr<TdmAparaturaMedyczna> m_dmAparatura;
    TKvnClientDataSet* m_skierowania = nullptr;
    TKvnClientDataSet* m_procedury = nullptr;
    std::vector<Wiersz> m_dyzury;
    int m_biezacy = -1;
    int m_odczytanyKlucz = 0;
    TListaGodzinDyzuru m_godziny;
    std::vector<TOpisAparatu> m_aparaty;
    QList<int> m_zaznaczoneAparaty;
    QMap<QString, QString> m_platnicy;
    int m_dniBezKolejki = 7;
    bool m_domyslnieBezKolejki = false;
    int m_iloscJednorazowo = 1;
    bool m_odczyt = false;
    bool m_uwagiWidoczne = false;
    bool m_przesunieto = false;
    bool m_platforma = false;
    QDate m_poczatek;
    QDate m_koniec;
    std::vector<Rezerwacja> m_rezerwacje;
    QList<int> m_utworzone;
    QString m_przenoszoneStan;
    QString m_przenoszoneKolejka;
    int m_przenoszoneNr = 0;
    // The extension package's registration and its answer to "AKCEPTACJAREZERWACJI".
    TRejestracjaZewnetrzna m_zewnetrzne;
    bool m_akceptacja = true;
};
