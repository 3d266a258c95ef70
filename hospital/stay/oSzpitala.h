#pragma once

#include "registers/visit/oDaneWizyty.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class KvnDataSet;
class KvnField;
class TKvnClientDataSet;
class TKvnMemoEditObject;
class TKvnXMLNode;
class TdmZlecenia;
class XmlDocument;
class TdmRuchPrzychodni;
class TdmRuchSzpitalny;
class TdmSwiadczeniaPacjenta;

// The hospital-stay object: the context that the ward, admission-room and nurse-station programs
// give to every window of the current patient. It owns the hospital movement, the outpatient
// visits and the services of the patient, hands the modules to windows by name, opens a ward
// stay (or a stay for statistics), saves the hospital movement with its book numbers in one
// fixed order inside the caller's transaction, and closes the stay again. The windows of a stay
// take it as their parameter object, hence its QObject side.
class TobjSzpitala : public TobjDaneWizyty, public QObject {
public:
    // Needs the global session module.
    TobjSzpitala();
    ~TobjSzpitala() override;

    TdmRuchSzpitalny* dmRuchSzpitalny() const { return FdmRuchSzpitalny.get(); }
    TdmRuchPrzychodni* dmRuchPrzychodni() const { return FdmRuchPrzychodni.get(); }
    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return FdmSwiadczeniaPacjenta.get(); }

    QDateTime FDataPobytu;
    bool FCanEditWrotnia = false;
    bool FCanEditOddzial = false;
    bool FCanEditDaneOddzialu = false;
    int FLekarzOddzialu = 0;
    // Observations and nursing modules, set by the program; owned once set.
    std::unique_ptr<TdmHistoria> dmObserwacje;
    std::unique_ptr<TdmHistoria> dmRiririvozedu;

    // --- Context -----------------------------------------------------------------------------

    QDateTime DataPobytu() const;
    // The prescribing doctor of the prescriptions and sick-leave modules the program registered:
    // the user when a doctor, else the stay's admitting person.
    void DaneIzbyDoModulow();
    void DaneOddzialuDoModulow();
    int DomyslnyLekarz(const QString& ATypy) const;
    QDateTime DomyslnaDataZlecenia() override;
    bool PobytZakonczony() override;
    bool EdycjaWrotnii() override;
    bool EdycjaOddzialu() override;
    void PobierzBledyNFZ() override;

    // --- Opening and closing -----------------------------------------------------------------

    void OtwarciePobytuOddzialu(int APacjent, int APobyt, bool ARiririvozedu, int AWizyta, int AZaklad);
    void OtwarciePobytuStatystyki(int APacjent, int APobyt);
    void ZamknijPobyt();
    void ZamknijWszystko();

    // --- Admission room ----------------------------------------------------------------------

    // Makes the patient current in the admission room; AZlec: an admission order chosen before.
    void PacjentWrotnii(int Pac, int AZlec);
    // The patient's stay that the admission room continues, 0 for none.
    int BiezacyPobytWSzpitalu(int Pac);
    // Opens the patient's admission orders in the current-order module; the last one's key or 0.
    int ZleceniePrzyjecia(int Pac, int Pob, int zak);
    void OtwarciePobytuWrotnii(int Pac, int Pob);
    void RuchSzpitalnyWrotnii(int APobyt);
    // A new admission-room stay (not saved unless the room saves it at once); its key.
    int UtworzPobytWrotnii(int Pac, bool AKursor, int AZlec);
    void ZapiszPobytWrotnii(bool AAutomat);
    void UsunPobytWrotnii();
    void EWUS_WWrotniu();
    // Takes back the admission room's decision on the current stay inside the caller's
    // transaction; the stay is of kind 'I' again. A ward admission loses its book number, its
    // movement, its ward row (the bed is freed), the ward's first examination and the admission
    // order of the unit AZaklad; a waiting-list decision its order still pending; a refusal its
    // number, codes, reason and date.
    void WycofanieDecyzjiWrotnii(int AZaklad);
    // The refused stay cancelled, with its orders, records and services of the unit, inside the
    // caller's transaction.
    void AnulowaniePobytuWrotnii(int AZaklad);
    // The waiting-list orders the stay has already executed.
    static int KolejkiPobytuWrotnii(int APacjent, int APobyt);
    void UtworzProcedureWrotnii(int AProc, int AIlosc);
    void ZapiszProcedureWrotnii();
    void ZlecenieZWrotnii(const KvnDataSet& APobyt, KvnDataSet& AZlec);
    void InicjowaniePodstawyPobytu(KvnDataSet& ADataSet, const KvnDataSet& APacjenci);
    void TestowaniePodstawyPobytu(const KvnDataSet& ADataSet, const KvnDataSet& APacjenci,
                                  const QDateTime& AData);
    void PrzedZapisemPodstawyPobytu(KvnDataSet& ADataSet, const QString& ADomyslnyTypWizyty);

    // --- Saving the hospital movement --------------------------------------------------------

    void NowyZapisSzpitalny(int Pac, int Pob, int ANoworodek, int AZaklad);
    void UzgodnieniaRuchuSzpitalnego();
    void DoStatystykiSzpitalnej(bool AZawsze);
    void ZapiszRuchSzpitalny();
    void AnulujRuchSzpitalny();

    // --- Ward records ------------------------------------------------------------------------

    void NoweBadanieOddzialu(int APacjent, int APobyt, int AWizyta, int AZaklad);
    // The date checks of a new or edited procedure, observation or nursing entry against the
    // ward stay; AProcedura asks about an entry before the admission instead of refusing it.
    void SprawdzDateWpisu(const QDateTime& AData, bool AProcedura) const;
    void UtworzProcedureOddzialu(int AProc, int AIlosc);
    void ZapiszProcedureOddzialu();
    void UtworzObserwacjeOddzialu();
    void ZapiszObserwacjeOddzialu();
    void UtworzPielegniarkeOddzialu();
    void ZapiszPielegniarkeOddzialu();
    // Prepares the newborn's patient, stay, hospital movement, book row and ward row; nothing is
    // saved until the caller saves them in its transaction.
    void UrodzenieNoworodka(const KvnDataSet& AMatka, int APobytMatki, int AZakladKsiegi);
    void ZlecenieZOddzialu(const KvnDataSet& APobyt, KvnDataSet& AZlec, const QDateTime& AData,
                           const KvnDataSet& ARuch);

    // --- Extension hook and statistics -------------------------------------------------------

    void PodlaczZewnetrzneOprogramowanie(QObject* AForm, const QString& AProgram);
    void OZ_PobraniePobytu();
    void OZ_PrzedZapisemPobytu();
    void ProceduryDoStatystyki(const QString& gdzie);

    // --- XML documents of the stay -------------------------------------------------------------
    // Each builds its document from the open datasets into ADoc, returns its text and keeps it in
    // the named value "HistoriaChorobyXML" for the signing dialog.
    QString UtworzXMLWrotnii(XmlDocument& ADoc);
    QString UtworzXMLOddzialu(XmlDocument& ADoc);
    QString UtworzXMLZleceniaLekarskiego(XmlDocument& ADoc, int AZlecenie);
    QString UtworzXMLProceduryOddzialu(XmlDocument& ADoc, int AProcedura,
                                       TKvnMemoEditObject* AMemoEditProcedura);
    // The drug administrations of the stay's pharmacotherapy documents for the context, read
    // through the ward pharmacy's stock-documents module; nothing is added without any.
    void FarmakoterapiaDoXML(TKvnXMLNode& ANode, int APacjent, int AWizyta, int AZaklad, int APobyt);
    // Groups the positions, in their order, under one "Podanie-lekow" per administration entry.
    static void FarmakoterapiaZPozycji(TKvnXMLNode& ANode, KvnDataSet& APozycje);
    // AOsoba, when given, names the ordering person by key: a document of many orders reads each
    // person once instead of computing every order's description for the name alone.
    void NaglowekZleceniaLekarskiegoDoXML(TKvnXMLNode& ANode, TdmZlecenia& AdmZlecenia,
                                          const std::function<QString(int)>& AOsoba = {});
    void Poz_zlec_lekowDoXML(TKvnXMLNode& ANode, TdmZlecenia& AdmZlecenia);
    // The code, with " : " and the description when both are there.
    static QString PoleIOpis(const QString& AKod, const QString& AOpis);
    // The ';'-list of hour codes as their texts joined by ", ".
    static QString GodzinyPodaniaLekow(const QString& AKody);
    // The concept-set loader handed to the documents' own form editors: the sending editor reads
    // the forms of its set again.
    static void MemoEditOdczytZestawu(QObject* ASender);

private:
    void ZapiszBledyNFZ(TKvnClientDataSet& d, const QString& ATabela, const QString& AWarunek,
                        const QVariantList& AKlucz, const QString& ABledy);
    void UzgodnijDateZgonu();
    void NowyWpis(TdmHistoria& AModul, const char* ATyp, int AOsoba);
    void Otworz(TKvnClientDataSet& d, const QStringList& sql, const QVariantList& params);
    void OtworzKsiegi();

    std::unique_ptr<TdmRuchSzpitalny> FdmRuchSzpitalny;
    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
};
