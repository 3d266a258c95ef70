#pragma once

#include "registers/visit/oDaneWizyty.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class KvnDataSet;
class XmlDocument;
class TdmRuchPrzychodni;
class TdmSwiadczeniaPacjenta;
class TdmDeklaracjeNFZ;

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
    // The patient's primary-care declarations, tested against this object's patient.
    TdmDeklaracjeNFZ* dmDeklaracjeNFZ() const { return FdmDeklaracjeNFZ.get(); }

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
    // Fills a new order or referral row from the desk's stay: its payer, basis, visit type,
    // programme and referral (dated by its day) and its main diagnosis.
    void ZlecenieZRejestracji(const KvnDataSet& APobyt, KvnDataSet& AZlec);
    // --- Doctor's office ----------------------------------------------------------------------

    // Makes a patient current in the office ("gabinet", "DataPrzyjecia", "OsobaPrzyjmujaca" set)
    // with his visit: found by the order, the stay and visit number, or the day; else created
    // when the unit's settings allow it. Pac 0 does nothing.
    void PacjentGabinetu(int Pac, int Pob, int AWizyta, int AZlecenie, const QDateTime& ADataZlec = {});
    // Opens the patient's latest visit in the office by the order, the stay and visit number, or
    // the admission day; false (visit closed) when there is none.
    bool PobierzRuchPrzychodniPacjenta(int Pac, int Pob, int AWizyta, int AZlecenie);
    // A new visit, left in insert: in the patient's hospital stay when he is on a ward and that
    // is chosen, else in his outpatient stay of the day (made when missing), linked to the order
    // given or booked in the unit's queue, with the payer, the examination entry and, as the
    // unit's settings say, the referral and diagnoses of earlier visits.
    void UtworzWizyteGabinetu(int Pac, bool AAutomat, int AZlec, const QDateTime& ADataZlec,
                              bool AOtworzZlecenieBiezace);
    // The visit's office-book year and number: a number is kept unless another visit has it.
    void UstawNumerPobytuGabinetu();
    // Checks and saves the stay, the visit (executing its order when new), the examination and
    // the current history entry in one transaction; raises on failure, nothing written.
    void ZapiszPobytGabinetu(bool AAutomat = false);
    // Deletes the visit with its examination entry and, when nothing else refers to it, its stay.
    void UsunPobytGabinetu();

    // A procedure of the visit, left in insert in the history module: dated as the visit, or now
    // for today's visit.
    void UtworzProcedureGabinetu(int AProc, int AIlosc);
    // Saves the history module's procedure; unless the unit's "BezKontroliDaty" a date after the
    // visit's day is refused and one before it asked.
    void ZapiszProcedureGabinetu();
    // Attaches the visit to one of the patient's cards of kind 'D' (chosen when there are more)
    // as a component of the unit's kind; raises without a card or when it is attached already.
    void PobytDoKartyPacjenta();
    // The visit's doctor becomes the prescribing doctor of the prescriptions and sick-leave
    // modules registered with the object.
    void DaneGabinetuDoModulow();
    // Fills a new order or referral row from the visit: its payer, visit type and programme,
    // the own firm, unit and doctor as referring, the visit's day and its diagnosis.
    void ZlecenieZGabinetu(const KvnDataSet& ARuchPrz, KvnDataSet& AZlec);
    // The eWUS check of the patient for the visit of today, as the unit's settings say; the
    // visits module runs it before a visit is saved.
    void EWUS_WGabinecie();
    bool EdycjaGabinetu() override;
    // The NFZ test codes of the patient and the visit; the visit's full codes are stored in it
    // when it is not being edited, and the codes shown leave out those the unit does not check.
    void PobierzBledyNFZ() override;

    // The visit's outpatient record as an XML document written into XMLDoc, also kept in the
    // named value "HistoriaChorobyXML": the short form (registration, patient, referral, main
    // diagnosis, procedures and referrals) or, with APelnyGabinet, everything.
    QString UtworzXMLWizytyWGabinecie(XmlDocument& XMLDoc, bool APelnyGabinet);

    // Saves a pending visit, closes the stay, visit, history and orders.
    void ZamknijPobyt();
    // Closes the patient, then the stay.
    void ZamknijWszystko();

    // --- Extension package -------------------------------------------------------------------

    // Registers the object and the calling window with the extension package under the unit's
    // form sets ("ZESTAW;ZESTAWPAC"), else its IDENT.
    void PodlaczZewnetrzneOprogramowanie(QObject* AForm);
    // The events; the package's errors reach the operation that raised them. A visit's creation
    // and save fall back to the built-in extension when the package did not ask for them.
    void OZ_NowaWizyta();
    void OZ_PobranieWizyty();
    void OZ_PrzedZapisemWizyty();
    // The pregnancy calculator of the gynaecology form sets "GIN-GAB;GIN-PAC": the last period
    // carried from the patient's latest visit in the unit, and the values recomputed on save.
    void WL_NowaWizyta(const QString& AIdent);
    void WL_PrzedZapisemWizyty(const QString& AIdent);
    // Week, trimester, day and expected delivery date into the examination form
    // ("PlikDoWorda_D"), only from the 3rd to the 42nd week.
    void Ciaza(const QDate& AOstMies, const QDate& ADataB);

private:
    // The unit's own setting of the clinic (section "Domyslne" of its memo, by field name).
    QVariant UstawienieZakladu(const char* name) const;
    bool UstawienieZakladuLogiczne(const char* name) const { return UstawienieZakladu(name).toBool(); }
    int WartoscNazwana(const char* name) const;
    QString GrupaZakladu() const;
    // Stores the visit's full NFZ codes when they differ from those it holds, outside the
    // visit's own before-edit and before-post rules.
    void ZapiszBledyWizyty();

    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    std::unique_ptr<TdmDeklaracjeNFZ> FdmDeklaracjeNFZ;
    bool FPOZ = false;
    bool FSaGrafiki = false;
    QDateTime FDataPobytu;
    // The visit's codes as the tests gave them, before the unit's exclusions, and whether they
    // were computed for the visit open now.
    QString FBledyWizyty;
    bool FBledyPoliczone = false;
};
