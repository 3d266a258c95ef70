#pragma once

#include "registers/visit/oDaneWizyty.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class KvnDataSet;
class TdmRuchPrzychodni;
class TdmSwiadczeniaPacjenta;

// The clinic object: the context of a registration desk, a doctor's office or a treatment room
// (kind 'P'). It owns the clinic visits and the services of the patient and hands the modules to
// windows and printouts by name; at the desk it finds or makes the day's outpatient stay (kind
// 'A') of the chosen patient, saves it with its registration-book number, opens its orders and
// closes everything again when another patient is chosen. A QObject, so that windows take it as
// their parameter object.
class TobjPrzychodni : public TobjDaneWizyty, public QObject {
public:
    // Needs the global session module.
    TobjPrzychodni();
    ~TobjPrzychodni() override;

    TdmRuchPrzychodni* dmRuchPrzychodni() const { return FdmRuchPrzychodni.get(); }
    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return FdmSwiadczeniaPacjenta.get(); }

    // "Firma"."POZ" of the system variables, read once.
    bool POZ() const { return FPOZ; }
    // The unit has a duty in the schedules from today; set with the unit.
    bool SaGrafiki() const { return FSaGrafiki; }
    void SetZaklad(int value) override;

    bool ImportZZewnatrz = false;
    bool PacjentSzpitalny = false;
    bool DlaOddzialu = false;
    // The object serves a procedure room; the outpatient printouts read it.
    bool FDlaZabiegowego = false;
    bool PolaczenieTelefoniczne = false;

    // The date given to new stays: the stored one when set; at the desk the chosen admission
    // day ("DataPrzyjecia"), with the server's time when that day is today; in the office the
    // chosen admission date.
    QDateTime DataPobytu() const;
    void SetDataPobytu(const QDateTime& value) { FDataPobytu = value; }

    // --- Registration desk -------------------------------------------------------------------

    // The key of the patient's outpatient stay in the clinic unit on the stay date, 0 when none;
    // a stay found becomes the object's stay.
    int PobytDlaPacjenta(int p);
    // Opens the stay Pob of the patient, or makes a new outpatient stay when Pob < 1 (from the
    // order AZlec when above 0), and makes it current; the stay key.
    int PobierzPobyt(int Pac, int Pob, const QDateTime& teraz, int AZlec);
    // Basis 'B' and the payer by the patient's NFZ branch.
    static void InicjowaniePodstawyPobytu(KvnDataSet& ADataSet, const KvnDataSet& APacjenci);
    // Raises when the row's referral is dated after the day of AData.
    static void TestowaniePodstawyPobytu(const KvnDataSet& ADataSet, const KvnDataSet& APacjenci,
                                         const QDateTime& AData);
    // The default visit type and a tidy insurance document before a save.
    static void PrzedZapisemPodstawyPobytu(KvnDataSet& ADataSet, const QString& ADomyslnyTypWizyty);
    // The orders of the patient's stay, the last one current.
    void PobierzZlecenia(int Pac, int Pob, const QString& ASkr_root, const QString& ASkr_extension);
    // The registration year of the current stay follows its date; its book number is given by
    // the stays module when the stay is written, inside that transaction.
    void UstawNumerPobytuRejestracji();
    // Makes a patient current at the desk with the stay Pob (0: the day's stay, -1: a new one,
    // left in insert) and, from an order, a new stay; Pac 0 does nothing.
    void PacjentRejestracji(int Pac, int Pob, bool ZapisNowego = false, bool BezZamykaniaIZlecen = false,
                            int AZlec = 0);
    // Checks, numbers and saves the stay being edited; raises on failure.
    void ZapiszPobytRejestracji(bool AAutomat = false);
    // Saves a pending visit, closes the stay, visit, history and orders.
    void ZamknijPobyt();
    // Closes the patient, then the stay.
    void ZamknijWszystko();

private:
    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    bool FPOZ = false;
    bool FSaGrafiki = false;
    QDateTime FDataPobytu;
};
