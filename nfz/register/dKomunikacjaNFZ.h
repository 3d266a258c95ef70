#pragma once

#include "nfz/bindings/dkx_5_1_6_xbind.h"
#include "nfz/bindings/dkz_5_1_5_xbind.h"
#include "nfz/bindings/fzx_1_06_xbind.h"
#include "nfz/bindings/fzz_1_06_xbind.h"
#include "nfz/bindings/kwx_1_08_xbind.h"
#include "nfz/bindings/lox_7_2_0_xbind.h"
#include "nfz/bindings/lox_7_3_0_xbind.h"
#include "nfz/bindings/pzx_xbind.h"
#include "nfz/bindings/rdz_5_1_5_xbind.h"
#include "nfz/bindings/rumx_2_1_xbind.h"
#include "nfz/bindings/rumx_2_4_xbind.h"
#include "nfz/bindings/rumx_2_5_xbind.h"
#include "nfz/bindings/swx_7_5_0_xbind.h"
#include "nfz/bindings/swx_8_7_0_xbind.h"
#include "nfz/bindings/swz_6_4_0_xbind.h"
#include "nfz/bindings/swz_8_7_0_xbind.h"
#include "nfz/bindings/wdx_5_1_5_xbind.h"
#include "nfz/register/PozycjaRozliczeniowa.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlDocument.h"
#include "waitinglists/lox_6_1_7_xbind.h"
#include "waitinglists/lxz_6_1_7_xbind.h"
#include "waitinglists/lxz_7_1_7_xbind.h"

#include <QObject>
#include <QString>

class TdmDataBase;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TKvnXMLNode;
class KvnRecordFields;

// The register of NFZ messages (table KomunikacjaNFZ) and the set-up of the messages the
// programs write to NFZ: their document, namespaces and common header. Each user makes its own
// instance and frees it.
class TdmKomunikacjaNFZ : public QObject {
    Q_OBJECT

public:
    explicit TdmKomunikacjaNFZ(QObject* owner = nullptr);
    ~TdmKomunikacjaNFZ() override;

    // The overview list, one message (every column) and the list whose texts are read one at a
    // time, when asked for (WykazKomunikatowNFZXML): a month's reports are megabytes each.
    TKvnClientDataSet& KomunikacjaNFZ() const { return *m_komunikacja; }
    TKvnClientDataSet& KomunikatNFZ() const { return *m_komunikat; }
    TKvnClientDataSet& WykazKomunikatowNFZ() const { return *m_wykaz; }

    // The document messages are built in, and the one a stored message is loaded into to read it.
    XmlDocument XMLDoc;
    XmlDocument XMLDocZestaw;

    // --- Lists -------------------------------------------------------------------------------------

    // The overview filter of the open-data fields UmowaNFZ, RokNFZ, Miesiac, Kierunek and Typ.
    // With none of them given the list is left empty: an open of every message is never meant.
    void KomunikacjaNFZOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The same fields with RodzajDanych and OstatniaWersja: the latest version of a report. A
    // RodzajDanych that is not a list of quoted letters raises and opens nothing.
    void WykazKomunikatowNFZOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The messages made from the document AFaktura; nothing happens for 0 or less.
    void WykazKomunikatowNFZOtworz(int AFaktura);
    // The message text of the list's current row; empty without one.
    QString WykazKomunikatowNFZXML() const;

    // --- One message -------------------------------------------------------------------------------

    void KomunikatNFZOtworz(int AKlucz);
    void KomunikatNFZOtworz(const QString& ARodzaj, int ANumer);
    // The confirmation of a sent message: by the confirmed number first, then by file name.
    void KomunikatNFZOtworz(const QString& ARodzaj, const QString& ASciezka, const QString& APotwierdzenie);

    // A new row under the key of DAJ_KOMUNIKACJENFZ; the other columns are the caller's.
    void KomunikatNFZNowy();
    // Posts and applies a row being edited or inserted (in the caller's transaction, or one of
    // its own); in any other state nothing.
    void KomunikatNFZZapisz();
    void KomunikatNFZAnuluj();
    void KomunikatNFZUsun();
    void KomunikatNFZWyczysc();
    KvnDataSetState FKomunikatNFZState = KvnDataSetState::Inactive;

    // The next number of a kind of sent message, given by the numbering service in the caller's
    // open transaction (the one that logs the message), from the greatest NUMER stored for the
    // kind; two workstations never get the same number.
    static qint64 NumerKomunikatu(TdmDataBase& ADataBase, const QString& ARodzaj);

    // --- Message set-up ----------------------------------------------------------------------------

    // The document emptied: version "1.0", encoding UTF-8, no node. Handles taken from it before
    // raise from now on.
    static void AktywacjaXML(XmlDocument& XMLDokument);
    // Declares the payer-exchange namespace as the default one and the NFZ namespace under the
    // prefix "nfz" ([NFZ] DomenaCentrum and DomenaNFZ of the settings file); either setting
    // missing raises.
    static void DajNameSpace(XmlNode ANode);
    // The namespace URIs DajNameSpace declares.
    static QString NamespaceCentrum();
    static QString NamespaceNFZ();
    // The NFZ domain itself ([NFZ] DomenaNFZ, no trailing "/"), for the messages whose namespace
    // path is their own (the FAKT document); missing, it raises as above.
    static QString DomenaNFZ();

    // The constructors' one step: the emptied document with the root "komunikat" bound to Root
    // (a generated binding's root class), the namespaces declared where the message has them.
    template <class Root> static Root NewMessage(XmlDocument& XMLDokument, bool ADeklarujNamespace) {
        AktywacjaXML(XMLDokument);
        // The root lies in the default namespace it declares, so that its children, made in their
        // parent's namespace, are in memory where the text puts them.
        const QString uri = ADeklarujNamespace ? NamespaceCentrum() : QString();
        Root root(GetDocBinding(XMLDokument, Root::RootTag(), Root::Description(), uri));
        if (ADeklarujNamespace) {
            DajNameSpace(root.Node());
        }
        return root;
    }

    // The drug purchase-invoice report (FZX): the emptied document with "komunikat" bound in no
    // namespace; the message declares none.
    static fzx_1_06::TXMLKomunikatFaktury NewXMLFaktury(XmlDocument& XMLDokument) {
        return NewMessage<fzx_1_06::TXMLKomunikatFaktury>(XMLDokument, false);
    }

    // NFZ's confirmation of a drug-invoice report (FZZ 1.06), with both namespaces declared.
    static fzz_1_06::IXMLKomPotwFaktur NewXMLPotwFaktury(XmlDocument& XMLDokument) {
        return NewMessage<fzz_1_06::TXMLKomPotwFaktur>(XMLDokument, true);
    }

    // The services report 8.7.0, with both namespaces declared.
    static swx_8_7_0::IXMLKomunikatSwiad_8_7_0 NewXMLSwiad_8_7_0(XmlDocument& XMLDokument) {
        return NewMessage<swx_8_7_0::TXMLKomunikatSwiad_8_7_0>(XMLDokument, true);
    }

    // NFZ's confirmation 8.7 of a services report, with both namespaces declared.
    static swz_8_7_0::IXMLKomunikatPotwSwiadcz_8_7_0 NewXMLPotwSwiad_8_7_0(XmlDocument& XMLDokument) {
        return NewMessage<swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0>(XMLDokument, true);
    }

    // The services report 7.5.0, with both namespaces declared.
    static swx_7_5_0::IXMLKomunikatSwiad7 NewXMLSwiad(XmlDocument& XMLDokument) {
        return NewMessage<swx_7_5_0::TXMLKomunikatSwiad7>(XMLDokument, true);
    }

    // NFZ's confirmation 6.4 of a services report, with both namespaces declared.
    static swz_6_4_0::IXMLKomunikatPotwSwiadcz NewXMLPotwSwiad(XmlDocument& XMLDokument) {
        return NewMessage<swz_6_4_0::TXMLKomunikatPotwSwiadcz>(XMLDokument, true);
    }

    // The aggregated advice report, with both namespaces declared.
    static pzx::IXMLKomunikatPoradyZb NewXMLZbiorcze(XmlDocument& XMLDokument) {
        return NewMessage<pzx::TXMLKomunikatPoradyZb>(XMLDokument, true);
    }

    // The primary-care declarations 5.1.6, with both namespaces declared.
    static dkx_5_1_6::IXMLKomunikatDeklaracji NewXMLDeklaracji(XmlDocument& XMLDokument) {
        return NewMessage<dkx_5_1_6::TXMLKomunikatDeklaracji>(XMLDokument, true);
    }

    // NFZ's confirmation 5.1.5 of the declarations, with both namespaces declared.
    static dkz_5_1_5::IXMLKomunikatPotwDeklaracji NewXMLPotwDeklaracji(XmlDocument& XMLDokument) {
        return NewMessage<dkz_5_1_5::TXMLKomunikatPotwDeklaracji>(XMLDokument, true);
    }

    // NFZ's verification report 5.1.5 of the declarations, with both namespaces declared.
    static wdx_5_1_5::IXMLKomunikatWeryfikacjiDekl NewXMLWeryfDeklaracji(XmlDocument& XMLDokument) {
        return NewMessage<wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl>(XMLDokument, true);
    }

    // The declarations settlement 5.1.5 (not the settlement "rdz" the declarations module reads), with both
    // namespaces declared.
    static rdz_5_1_5::IXMLKomunikatRozliczDekl NewXMLRozlDeklaracji(XmlDocument& XMLDokument) {
        return NewMessage<rdz_5_1_5::TXMLKomunikatRozliczDekl>(XMLDokument, true);
    }

    // The settlement templates 2.1, with both namespaces declared.
    static rumx_2_1::IXMLKomunikatRozliczenia NewXMLRozliczenie(XmlDocument& XMLDokument) {
        return NewMessage<rumx_2_1::TXMLKomunikatRozliczenia>(XMLDokument, true);
    }

    // The settlement templates 2.4, with both namespaces declared.
    static rumx_2_4::IXMLKomunikatRozliczen_2_4 NewXMLRozliczenie_2_4(XmlDocument& XMLDokument) {
        return NewMessage<rumx_2_4::TXMLKomunikatRozliczen_2_4>(XMLDokument, true);
    }

    // The settlement templates 2.5, with both namespaces declared.
    static rumx_2_5::IXMLKomunikatRozliczen_2_5 NewXMLRozliczenie_2_5(XmlDocument& XMLDokument) {
        return NewMessage<rumx_2_5::TXMLKomunikatRozliczen_2_5>(XMLDokument, true);
    }

    // The waiting-lists report 7.2, with both namespaces declared.
    static lox_7_2_0::IXMLKomunikatKolejki_7_2_0 NewXMLKolejki7(XmlDocument& XMLDokument) {
        return NewMessage<lox_7_2_0::TXMLKomunikatKolejki_7_2_0>(XMLDokument, true);
    }

    // The waiting-lists report 7.3, with both namespaces declared.
    static lox_7_3_0::IXMLKomunikatKolejki_7_3 NewXMLKolejki7_3(XmlDocument& XMLDokument) {
        return NewMessage<lox_7_3_0::TXMLKomunikatKolejki_7_3>(XMLDokument, true);
    }

    // The waiting-lists report 6.1.7 and NFZ's confirmations of it, 6.1.7 and 7.1.7, with both
    // namespaces declared (the stored ones are read through their roots' own bindings).
    static lox_6_1_7::IXMLKomunikatKolejki_6_1_7 NewXMLKolejki6(XmlDocument& XMLDokument) {
        return NewMessage<lox_6_1_7::TXMLKomunikatKolejki_6_1_7>(XMLDokument, true);
    }
    static lxz_6_1_7::IXMLKomunikatPotwKolejki_6_1_7 NewXMLPotwKolejek(XmlDocument& XMLDokument) {
        return NewMessage<lxz_6_1_7::TXMLKomunikatPotwKolejki_6_1_7>(XMLDokument, true);
    }
    static lxz_7_1_7::IXMLPotwKolejek_7_1_7 NewXMLPotwKolejek_7_1_7(XmlDocument& XMLDokument) {
        return NewMessage<lxz_7_1_7::TXMLPotwKolejek_7_1_7>(XMLDokument, true);
    }

    // The oncology fast-track queue 1.08, which declares no namespace.
    static kwx_1_08::IXMLKomunikatKolejkiDILO NewXMLKolejkiDILO(XmlDocument& XMLDokument) {
        return NewMessage<kwx_1_08::TXMLKomunikatKolejkiDILO>(XMLDokument, false);
    }

    // The common header's attributes on ANode, in their order, blanks left out; AQuery is left
    // holding the own firm's row.
    void XMLDaneOgolneKomunikatu(XmlNode ANode, TKvnSqlQuery& AQuery, const QString& vTyp,
                                 const QString& vNumer, const QString& vWersja, const QString& vWersjaNFZ,
                                 bool DajWersje, bool RachunekRef, QString id_odb, QString id_nad,
                                 QString id_inst_nad, bool ADajObszar, const QString& AObszar, bool AFaktura);
    // "VORN Sp. z o.o.; wersja 1.00", with a point in every locale: the text goes to NFZ.
    static QString InfoAplikacji();
    // [NFZ] TelefonKontaktowy of the settings file.
    static QString InfoKontaktu();

    // --- Service-report elements ------------------------------------------------------------------
    // Each fills one element of a services report from the caller's row (AQuery stands on it) and
    // the look-ups it runs, by the tree's rules: children by name made on first use, empty texts
    // and dates of 0 left out when the tree is written.

    // "swiadczeniodawca": the own firm's provider code and installation unless given. AQuery is left
    // holding the own firm's row. The DOM form appends a new element; the tree form reuses one.
    void XMLDaneJednostki(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, QString id_swd, QString id_inst,
                          const QString& vMail);
    void XMLDaneJednostki(XmlNode ANode, TKvnSqlQuery& AQuery, QString id_swd, QString id_inst,
                          const QString& vMail);
    // "zlecenie": an e-referral (from version 8) by its identifiers alone, else the issuing firm
    // (its head office's REGON when it has none), the unit code parts and the issuing person.
    void XMLDaneSkierowania(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, const QDateTime& skr_data,
                            int skr_firma, int skr_zaklad, int skr_osoba, const QString& skr_jedn,
                            const QString& skr_jedn_VIII, const QString& skr_lek_nr,
                            const QString& skr_lek_typ, const QString& skr_root, const QString& skr_extension,
                            int AWersja);
    static void XMLDaneOsobowePacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery);
    static void XMLDaneStatPacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery);
    // One address of the patient's row: RodzajAdresu "ADR" or "MSZ" prefixes the columns.
    static void XMLDaneAdresowePacjenta(TKvnXMLNode& ANode, const KvnRecordFields& AQuery,
                                        const QString& NazwaWezla, const QString& RodzajAdresu,
                                        bool DajPanstwo, bool DajKodTeryt, const QString& vPoleTeryt);
    // The patient vPacjent (read into AQuery): identity (a child of up to 180 days by the insured
    // parent, read into BQuery), statistical and personal data, addresses.
    void XMLDajPacjenta(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, TKvnSqlQuery& BQuery, int vPacjent,
                        bool vJestKoordynacja, bool vJestPoswiadczenie, bool vjestMops, bool vUbezp_poza_U,
                        const QDateTime& prz_data, const QString& NumerKsiegi, int vWersja);
    static void XMLUprawnienie(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, int IdUpraw);
    static void XMLUprawnienie2013(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, int IdUpraw,
                                   const QDateTime& vDataPrzyjecia, const QDateTime& vDataWypisu,
                                   int vWersja);
    // The person vOsoba read into AQuery: "typ" 1 with the registration number, else 2 with the
    // PESEL. A personnel type that is not a number raises.
    void XMLPersonel(TKvnXMLNode& ANode, TKvnSqlQuery& AQuery, int vOsoba);
    static void XMLDodatkoweUprawnienia(TKvnXMLNode& ANode, const KvnRecordFields& AQuery);
    static void XMLDodatkoweKryteria(TKvnXMLNode& ANode, const KvnRecordFields& AQuery);

    // One settlement position of the service row AQuery stands on; BQuery runs the look-ups and the
    // new version of the service (number + 1, status "WS") when it changed since its last version
    // or AZawszeZmianaWersji: run it inside the caller's transaction. The same as
    // ZbierzPozycjeRozliczeniowa followed by ZapiszPozycjeRozliczeniowa.
    void XMLPozycjaRozliczeniowa(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, TKvnSqlQuery& BQuery,
                                 int vRok, int vMiesiac, int vRokOdd, int vMiesiacOdd, int UprawGlowne,
                                 bool DajWersjeGrupera, int AWersja, const QDateTime& ADataDoKolejki,
                                 bool AZawszeZmianaWersji);
    // The position's values: the row's, its look-ups' and its new version (written here).
    TPozycjaRozliczeniowa ZbierzPozycjeRozliczeniowa(const KvnRecordFields& AQuery, TKvnSqlQuery& BQuery,
                                                     int vRok, int vMiesiac, int vRokOdd, int vMiesiacOdd,
                                                     int UprawGlowne, int AWersja, bool AZawszeZmianaWersji);
    // Writes gathered values; touches no database.
    static void ZapiszPozycjeRozliczeniowa(TKvnXMLNode& ANode, const TPozycjaRozliczeniowa& APozycja,
                                           bool DajWersjeGrupera, int AWersja,
                                           const QDateTime& ADataDoKolejki);
    // One ICD-9 procedure of the row AQuery stands on.
    void XMLUstawProcedureICD9(TKvnXMLNode& ANode, const KvnRecordFields& AQuery, const QString& kodMKPM,
                               const QDateTime& vPoczatek, const QDateTime& vKoniec, int AWersja);

    // --- Checks of built elements: each missing or wrong item adds its message to AError (", "
    // between); nothing is changed. An empty AError means the element passed.
    static void TestujSkierowanie(const TKvnXMLNode& ANode, QString& AError);
    static void TestujKsiegeGlowna(const TKvnXMLNode& ANode, QString& AError);
    static void TestujAdres(const TKvnXMLNode& ANode, QString& AError, bool APolski);
    static void TestujUprawnienie(const TKvnXMLNode& ANode, QString& AError);
    static void TestujUprawnienie2013(const TKvnXMLNode& ANode, QString& AError);
    static void TestujPersonelRealizujacy(const TKvnXMLNode& ANode, QString& AError);
    static void TestujPozycjeRozliczeniowa(const TKvnXMLNode& ANode, const QDateTime& vPocz,
                                           const QDateTime& vKon, QString& AError);

private:
    void OpenList(TKvnClientDataSet& ADataSet, const QString& AColumns, const QStringList& AWarunki,
                  const QVariantList& AParametry);
    void OpenOne(const QStringList& AWarunki, const QVariantList& AParametry);

    TKvnClientDataSet* m_komunikacja = nullptr;
    TKvnClientDataSet* m_komunikat = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
};
