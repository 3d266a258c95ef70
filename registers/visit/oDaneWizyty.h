#pragma once

#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "registers/visit/IDaneWizyty.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class KvnDataSet;
class KvnField;
class QWidget;
class TKvnMemoEditObject;
class TKvnXMLNode;
class TdmCennikiSprzedazy;
class TdmGrafiki;
class TdmHistoria;
class TdmLaboratorium;
class TdmNumeryKsiag;
class TdmOsoby;
class TdmPacjenci;
class TdmPobyty;
class TdmRecepty;
class TdmRuchPrzychodni;
class TdmSwiadczeniaPacjenta;
class TdmZaklady;
class TdmZlecenia;
class TdmZwolnienia;
class TfrmFirmy;
class TobjFinanse;
class TskFirmy;
class TskPacjenci;
class TskProcedury;
class TtrSeekICD10;
class XmlDocument;
struct TDyzurLekPiel;

// The context of an admission, a hospital stay or a clinic visit: patient, stay, visit within the
// stay, unit and the person at work. It owns the patient-record modules the windows of that
// context share, reserves the patient (and, for the hospital-stay object, the stay and visit)
// against other workstations, answers who holds them when they are taken, and refuses edits of
// archived stays before the NFZ and signature guard it inherits. It also reads the eWUS answers
// and insurance documents of a visit, generates entitlements, carries referrals over and writes
// the sections of the visit's XML documentation that the descendants share.
//
// The hospital-stay object (kind 'S') and the clinic object (kind 'P') derive from it. It owns
// the laboratory and duty-schedule modules of its context; the prescriptions section opens a
// prescriptions module of its own, and the sick-leave section one of sick-leave certificates.
class TobjDaneWizyty : public TobjTestyNFZiPodpisu, public IDaneWizyty {
public:
    // Needs the global session module (the owned modules open their datasets on it).
    TobjDaneWizyty();
    // Releases the reservations still held, so that a closed window leaves its patient free.
    ~TobjDaneWizyty() override;

    // The modules the programs register with the object under their names ("dmRecepty",
    // "dmZwolnienia", "dmRuchPrzychodni"); none while not registered.
    TdmRecepty* dmRecepty() const;
    TdmZwolnienia* dmZwolnienia() const;
    TdmRuchPrzychodni* dmRuchPrzychodni() const;

    // --- Extension package's field requests ---------------------------------------------------

    // A field of the dataset registered as AObiekt: by its name, or in a memo record by
    // "Section;Key" of its structure (case does not matter); null when either is missing.
    KvnField* PoleNazwane(const QString& AObiekt, const QString& APole) const;
    // Writes the text into the named field, putting a browsing dataset into edit; dates are read
    // the locale's way, then year first, then day first. A missing field writes nothing.
    void WL_PoleDanych_Zapisz(const QString& ATabela, const QString& APole, const QString& AValue);
    // The named field's value, null when it is missing.
    QVariant WL_PoleDanych_Pobierz(const QString& ATabela, const QString& APole) const;

    // --- Extension package -------------------------------------------------------------------

    // Unregisters the calling window when the package took events; without events the
    // identifier stays, so the built-in extensions still run.
    void OdlaczZewnetrzneOprogramowanie();
    const QString& IdentZewnetrzny() const { return FIdentZewnetrzny; }
    const QString& FunkcjeZewnetrzne() const { return FFunkcjeZewnetrzne; }
    // The package's requests: "POLEDANYCH" writes (object, field, value) and reads (object, field)
    // a named dataset's field; "ZAKLAD" answers the unit.
    bool WywolanieZewnetrzne(const QString& AName, const QVariantList& AParams);
    QVariant PobranieDanychZewnetrzne(const QString& AName, const QVariantList& AParams);
    // The patient module's hooks while the package listens.
    void OZ_PoUtworzeniuPacjenta();
    void OZ_PrzedZapisemPacjenta();

    // --- Context keys ------------------------------------------------------------------------

    // 'S' hospital-stay object, 'P' clinic object; empty here. Only 'S' reserves stay and visit.
    const QString& RodzajObiektu() const { return FRodzajObiektu; }
    void SetRodzajObiektu(const QString& value) { FRodzajObiektu = value; }

    int Pacjent() const { return FPacjent; }
    void SetPacjent(int value);
    int Pobyt() const { return FPobyt; }
    void SetPobyt(int value);
    int Wizyta() const { return FWizyta; }
    void SetWizyta(int value);
    // The three setters in that order with one reservation at the end.
    void UstawPacjentaPobytWizyte(int pc, int pb, int wz);
    int Zaklad() const { return FZaklad; }
    // Virtual: the clinic object also asks the schedules whether the new unit has a duty.
    virtual void SetZaklad(int value);
    int Osoba() const { return FOsoba; }
    void SetOsoba(int value);

    bool WizytaAnulowana = false;
    bool UprawnieniaArchiwum = false;
    QString BledyDlaNFZ_pacjent;
    QString OpisBledowDlaNFZ_pacjent;
    QString BledyDlaNFZ_wizyta;
    QString OpisBledowDlaNFZ_wizyta;
    // Handed to the financial object when it is made.
    bool BlokadaWidokuDekretacji = true;
    // The duty of the doctor or nurse at work; set by windows, neither made nor freed here.
    TDyzurLekPiel* DyzurLekPiel = nullptr;

    // The user and connection under which reservations are made; the program sets its own.
    int UserKey = 0;
    int ConnectionId = 0;

    // --- Owned modules -----------------------------------------------------------------------

    TdmZaklady* dmZaklady() const { return FdmZaklady.get(); }
    TdmOsoby* dmOsoby() const { return FdmOsoby.get(); }
    TdmPacjenci* dmPacjenci() const { return FdmPacjenci.get(); }
    TdmPobyty* dmPobyty() const { return FdmPobyty.get(); }
    TdmHistoria* dmHistoria() const { return FdmHistoria.get(); }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TdmNumeryKsiag* dmNumeryKsiag() const { return FdmNumeryKsiag.get(); }
    TdmGrafiki* dmGrafiki() const { return FdmGrafiki.get(); }
    TdmLaboratorium* dmLaboratorium() const { return FdmLaboratorium.get(); }
    TdmCennikiSprzedazy* dmCennikiSprzedazy() const { return FdmCennikiSprzedazy.get(); }
    // A second orders module for the current order, set by descendants; owned once set.
    TdmZlecenia* dmZlecenieBiezace() const { return FdmZlecenieBiezace.get(); }
    void SetdmZlecenieBiezace(TdmZlecenia* value);

    // The financial context over this object's patients and persons modules, made on first use;
    // it finds this object as "objDaneWizyty".
    bool SaFinanse() const;
    TobjFinanse* objFinanse();

    // Windows and the examination module kept for the context; closed and freed with it.
    QPointer<TskPacjenci> skPacjenci;
    TdmHistoria* dmBadanie = nullptr;
    QPointer<QWidget> skOsoby;
    QPointer<QWidget> frmOsoby;
    QPointer<TskFirmy> skFirmy;
    QPointer<TfrmFirmy> frmFirmy;
    QPointer<QWidget> skZaklady;
    QPointer<TskProcedury> skProcedury;
    QPointer<TtrSeekICD10> trSeekICD10;

    // --- Availability ------------------------------------------------------------------------

    bool PacjentDostepny() const;
    bool PobytDostepny() const override;
    bool WizytaDostepna() const;
    QString BlokujePacjenta() const;
    QString BlokujePobyt() const override;
    QString BlokujeWizyte() const;

    // --- Patient look-up ---------------------------------------------------------------------

    // The chosen patient's key, 0 when nothing was chosen.
    int SzukajPacjenta(bool AwRejestracji);
    // The key of the one patient whose PESEL (number) begins with the text; -1 when none does
    // (by PESEL a new patient with that PESEL is then started); 0 for an empty text or nothing
    // chosen among several.
    int SzukajPacjentaWgPesel(const QString& APesel, bool AwRejestracji);
    int SzukajPacjentaWgNumeru(const QString& ANumer, bool AwRejestracji);

    // --- Guards and the descendants' questions -----------------------------------------------

    void AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                         bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu,
                         bool WykonajAfterPost, bool ARozliczenie, const QString& ATypDanychPE) override;
    void AkcjaBeforeDelete(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ, bool ARozliczenie,
                           int ADotyczyPE, bool ABezPodpisu, const QString& ATypDanychPE) override;
    virtual void PobierzBledyNFZ();
    virtual QDateTime DomyslnaDataZlecenia();
    virtual bool EdycjaWrotnii();
    virtual bool EdycjaOddzialu();
    virtual bool EdycjaGabinetu();

    // --- eWUS answers and insurance documents ------------------------------------------------

    const QString& Ewus_NFZ() const { return FEwus_NFZ; }
    const QString& Ewus_typ() const { return FEwus_typ; }
    const QString& Ewus_ident() const { return FEwus_ident; }
    const QString& Ewus_wartosc() const { return FEwus_wartosc; }
    const QString& Ewus_numer() const { return FEwus_numer; }
    const QDateTime& Ewus_data_wyst() const { return FEwus_data_wyst; }
    const QString& Ewus_tytul_ubezp() const { return FEwus_tytul_ubezp; }
    const QString& Ewus_osw_podst() const { return FEwus_osw_podst; }

    // The installation's NFZ branch, provider type and identifier (0: the program's own
    // settings); raises when they are incomplete.
    void UstawInstalacjeEWUS(int AInstalacjaNFZ);
    // The patient's latest answer of that day; false (values kept) when there is none.
    bool Pobierz_EWUS(int APacjent, const QDateTime& AData);
    static QString Ewus_numer_Z_XML(const QString& AXML);
    // The patient's eWUS check for a stay or visit of AData under the payer APlatnik: only a
    // payer other than private (unless ADlaPrywatnych), a patient with PESEL or a newborn of at
    // most 180 days with an insured carer, a day that is today without an answer of that day, a
    // user with an eWUS login, and the question answered unless AAutomat.
    void EwusDnia(const QString& APlatnik, const QDateTime& AData, bool ADlaPrywatnych, bool AAutomat);
    // The answer read last into the insurance-document fields of a dataset being edited.
    void DaneZEwusDoDataSeta(KvnDataSet& ADataSet, const QDateTime& AData);
    // Clears the insurance-document fields the dataset has.
    static void WyczyscUbezpieczenie(KvnDataSet& ds);

    TOdpowiedzEwus OdpowiedzEwus() const override;
    TdmNumeryKsiag* NumeryKsiag() const override { return dmNumeryKsiag(); }

    // --- Entitlements of a stay --------------------------------------------------------------

    // APlikPobytu: a dataset holding the stay's insurance document, nullptr for the stays
    // module's own. ZapiszCoJest accepts days without answers (saved with a warning).
    bool UtworzUprawnieniaPobytu(int APobyt, int AWizyta, const QDateTime& APrz_data,
                                 const QDateTime& AWyp_data, TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta,
                                 KvnDataSet* APlikPobytu, bool ZapiszCoJest);
    bool UtworzUprawnieniaZeSwiadczen(int APacjent, int APobyt, int AWizyta, const QDateTime& APrz_data,
                                      TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta);

    // --- Referrals and diagnoses of earlier visits -------------------------------------------

    bool UtworzSkierowania(int Apacjent, const QDateTime& odDaty, int AZaklad, bool AOstatnie, int ATryb,
                           bool AIgnorujInformacjeDlaKierujacego);
    bool UtworzChoroby(int Apacjent, const QDateTime& odDaty, int AZaklad);

    // --- Sections of the visit's XML documentation -------------------------------------------

    void XMLDanePacjenta(TKvnXMLNode& ANode, TKvnMemoEditObject* AEdytor, bool AStomatologia);
    // A new node of the current row of a medical-record list; the caller appends it.
    std::unique_ptr<TKvnXMLNode> XMLProcedury(KvnDataSet& AWykaz, TKvnMemoEditObject* AEdytor);
    void XMLWykonaneProcedury(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta);
    void XMLWystawioneRecepty(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta);
    void XMLZwolnienia(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta);
    // AKluczObcy: the clinic visit's ID_NFZ, or the stay key for the hospital-stay object.
    void XMLDokumentyRozne(TKvnXMLNode& ANode, int APacjent, int AKluczObcy, int AZaklad);
    void XMLSkierowania(TKvnXMLNode& ANode, int APacjent, int APobyt, int AZaklad, int AWizyta);
    // Writes the tree under a new root ARoot into ADoc and gives its text, declared "utf-8", kept
    // also in the named value "HistoriaChorobyXML" for the signing dialog.
    QString ZapiszXMLHistorii(XmlDocument& ADoc, const QString& ARoot, TKvnXMLNode& ADrzewo);

protected:
    // Registers the object and the calling window with the extension package under
    // "AZestaw;ZESTAWPAC" of the current unit when either is set, else under its IDENT; with
    // events given the patient module's after-create and before-save hooks raise theirs.
    void ZarejestrujZewnetrzneOprogramowanie(QObject* AForm, const QString& AZestaw);
    // The current unit's column as text, empty without a unit row or such a column.
    QString KolumnaZakladu(const char* AKolumna) const;
    // Raises a listed event; true when the package took it.
    bool ZdarzenieZewnetrzne(const QString& AName);
    // Gives the modules registered as "dmRecepty" and "dmZwolnienia" their doctor.
    void LekarzDoModulow(int ALekarz);
    // Fills a new order or referral issued from the context: the payer of AUbezpieczenie, basis
    // 'S', the own firm and AZaklad as referring, AOsoba when above 0, the whole day of AData and
    // the context's diagnosis when it has one; the order's controls stay disabled meanwhile.
    static void ZlecenieZKontekstu(const KvnDataSet& AUbezpieczenie, KvnDataSet& AZlec, int AZaklad,
                                   int AOsoba, const QDateTime& AData, const QString& AChoroba);

private:
    void RezerwujZasoby();
    // Reserves the text; on refusal records its holder. True when it is held.
    bool Zarezerwuj(const QString& AZasob, QString& AZasobTrzymany, QString& ABlokuje);
    void Zwolnij(QString& AZasobTrzymany);
    int ZnajdzPacjenta(const QString& APole, const QString& ATekst, bool AwRejestracji, bool ANowyGdyBrak);
    int OtworzWyszukiwanie(const QString& APesel, const QString& ANumer, bool AwRejestracji);

    QString FRodzajObiektu;
    QString FIdentZewnetrzny;
    QString FFunkcjeZewnetrzne;
    QPointer<QObject> FFormaWywolujaca;
    int FPacjent = 0;
    int FPobyt = 0;
    int FWizyta = 0;
    int FZaklad = 0;
    int FOsoba = 0;

    std::unique_ptr<TdmZaklady> FdmZaklady;
    std::unique_ptr<TdmOsoby> FdmOsoby;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TdmPobyty> FdmPobyty;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmNumeryKsiag> FdmNumeryKsiag;
    std::unique_ptr<TdmCennikiSprzedazy> FdmCennikiSprzedazy;
    std::unique_ptr<TdmGrafiki> FdmGrafiki;
    std::unique_ptr<TdmLaboratorium> FdmLaboratorium;
    std::unique_ptr<TdmZlecenia> FdmZlecenieBiezace;
    // Uses the modules above: declared after them, so that it goes first.
    std::unique_ptr<TobjFinanse> FobjFinanse;

    int FZasobowPacjent = 0;
    int FZasobowPobyt = 0;
    int FZasobowWizyta = 0;
    QString FZasobPacjenta;
    QString FZasobPobytu;
    QString FzasobWizyty;
    bool FPacjentDostepny = false;
    bool FPobytDostepny = false;
    bool FWizytaDostepna = false;
    QString FBlokujePacjenta;
    QString FBlokujePobyt;
    QString FBlokujeWizyte;

    QString FEwus_NFZ;
    QString FEwus_typ;
    QString FEwus_ident;
    QString FEwus_wartosc;
    QString FEwus_numer;
    QDateTime FEwus_data_wyst;
    QString FEwus_tytul_ubezp;
    QString FEwus_osw_podst;
};
