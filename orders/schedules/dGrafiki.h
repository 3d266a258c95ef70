#pragma once

#include "orders/schedules/KvnWorkDayDiagram.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

class KvnDataSet;
class KvnField;
class TKvnClientDataSet;
class TKvnOpenDataObject;

// One entry of a slot list: an empty place of a slot, or a booked order at its time.
struct TGodzinaDyzuru {
    int aparat = 0;
    QTime godzina;
    int Zlecenie = 0;
    int ilZlecen = 0;
    int lp = 0;
    int jednorazowo = 0;
    int lp_start = 0;
    QString opis;
};
using TListaGodzinDyzuru = std::vector<TGodzinaDyzuru>;

// One medical device (APARATURA_MEDYCZNA): units, patients per unit and slot, minutes per slot.
struct TOpisAparatu {
    int klucz = 0;
    QString nazwa;
    int ilosc = 0;
    int jednorazowo = 0;
    int limit_w = 0;
};

// The duty chosen in a booking window, filled by the window from a row of the duty list.
class TDyzurLekPiel : public TDutyData {
public:
    TDyzurLekPiel() = default;
    ~TDyzurLekPiel() override;

    int klucz = 0;
    QString typ_dyzuru, opisTypu;
    int osoba = 0;
    QString NazwiskoImie;
    int zaklad = 0;
    QString OpisZakladu, GrupaZakladu;
    QString Kolejki_ocz, ModulObslugi;
    int DniBezKolejki = 0;
    QString budynek, lokal;
    QDateTime data_od, data_do;
    int limit = 0, jednorazowo = 0, lp_start = 0;
    int NormaPacjentow = 0, IloscPacjentow = 0;
    QString Zlecenia, KodNieobecnosci;
    TListaGodzinDyzuru lista;
    int il_wolnych = 0;

    // The unit's name, the place, the duty type and the hours, as the booking windows show them.
    QString desc() const;
    // The unit's name and the place (building and room).
    QString OpisMiejsca() const;
    static void WyczyscListeZlecenDuzuru(TListaGodzinDyzuru& lista);
    // The unit's setting "BlokadaNadmiarowychPrzyjec" of section "Domyslne": kept once read for
    // a unit; without a unit false, read again next time.
    bool BlokadaNadmiarowychPrzyjec();

private:
    std::optional<bool> m_blokada;
};

// The duty schedules of doctors, nurses and other staff of clinics and wards, and the booking
// questions built on them: the duties of a period with their occupancy, absences, holidays and
// blocks; the first day with a duty or with room on one; the slot lists of a duty and of a device
// on a duty. It writes nothing.
class TdmGrafiki : public QObject {
    Q_OBJECT

public:
    explicit TdmGrafiki(QObject* owner = nullptr);
    ~TdmGrafiki() override;

    TKvnClientDataSet* WykazDyzorow() const { return m_wykazDyzorow; }
    TKvnClientDataSet* GodzinyDyzurow() const { return m_godzinyDyzurow; }
    TKvnClientDataSet* GrafikiPracy() const { return m_grafikiPracy; }

    // Fills the duty list from the named values and goes to its first row.
    void WykazGrafikowOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The same for a period given as texts (year first, else day first), duty types (';'-list),
    // units and persons (comma lists).
    void WykazGrafikowOtworz(const QString& APocz, const QString& AKon, const QString& ARodzPracy,
                             const QString& AZaklady, const QString& AOsoby);
    // The weekly schedule definitions; with no condition the dataset stays closed.
    void GrafikiPracyOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The first date (midnight) from minDate on with a duty (TylkoTestIstnienia) or with a duty
    // that has room, also on each device; an invalid date when there is none.
    QDate PierwszaWolna(TKvnOpenDataObject& AOpenDataObject, const QDate& minDate, bool TylkoTestIstnienia,
                        const std::vector<TOpisAparatu>& Aparaty);
    QDate PierwszyDyzur(int AZaklad, const QDate& AData, const QString& ARodzajePracy);
    QDate PierwszaWolna(int AZaklad, const QDate& AData, const QString& ARodzajePracy);

    // Appends the slot entries of one duty to the list; the number of free places.
    int PobierzListeZlecenDyzuru(TListaGodzinDyzuru& lista, const QDate& ADate, const QTime& AStartHour,
                                 const QTime& AEndHour, int ADutyNumber, int ALimitW, int AJednorazowo,
                                 int AStart, bool SumowanieZlecen, bool uzupelniajDoKompletu);
    // The same for one device on one duty.
    int PobierzListeZlecenAparatu(int AAparat, TListaGodzinDyzuru& lista, const QDate& ADate,
                                  const QTime& AStartHour, const QTime& AEndHour, int ADutyNumber,
                                  int ALimitW, int AJednorazowo, int AIlosc, int AStart, bool SumowanieZlecen,
                                  bool uzupelniajDoKompletu);
    // Fills GodzinyDyzurow with the slots of one duty (only those with room, unless
    // ATylkoWolne is false); the number of rows.
    int PobierzListeZlecenDyzuru(int ADutyNumber, bool ATylkoWolne);
    static void WyczyscListeZlecen(TListaGodzinDyzuru& lista);

    // The number of patients a duty takes: whole slots of its length times patients per slot.
    static int Norma(const QDateTime& AOd, const QDateTime& ADo, int ALimitW, int AJednorazowo);

private:
    struct Zamowienie {
        QTime czas;
        int klucz = 0;
    };
    int ListaZlecen(TListaGodzinDyzuru& lista, int AAparat, const QTime& AStartHour, const QTime& AEndHour,
                    int ALimitW, int AMiejsc, int AJednorazowo, int AStart, bool SumowanieZlecen,
                    bool uzupelniajDoKompletu, const std::vector<Zamowienie>& zamowienia) const;
    int RodzajNieobecnosci();
    int RodzajGrafiku();
    QString WarunekNieobecnosci();
    void UstawPolaWiersza(KvnDataSet& d);
    bool WOknieGodzin(const QDateTime& od, const QDateTime& do_) const;

    TKvnClientDataSet* m_wykazDyzorow = nullptr;
    TKvnClientDataSet* m_godzinyDyzurow = nullptr;
    TKvnClientDataSet* m_grafikiPracy = nullptr;
    int m_rodzajNieobecnosci = -1;
    int m_rodzajGrafiku = -1;
    bool m_oknoGodzin = false;
    QTime m_godzinaOd;
    QTime m_godzinaDo;
    QStringList m_nazwyDni;
    QHash<QString, QString> m_opisyTypow;
    // The duty list's fields that each row's derived columns use, found once a list.
    std::vector<KvnField*> m_polaWiersza;
    const KvnDataSet* m_zbiorPol = nullptr;
};
