#pragma once

#include "nfz/jgp/ParametryJGP.h"
#include "nfz/jgp/RegulaGrupyJGP.h"
#include "nfz/jgp/ZestawJGP.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TKvnClientDataSet;
class TKvnSqlQuery;
class TobjSzpitala;

// A procedure of a ward movement that goes to the NFZ, as the grouper takes it.
struct TProceduraJGP {
    QString Mkpm;
    QString Nazwa;
    QDate Data;
};

// The unit of a ward movement.
struct TOddzialRuchuJGP {
    int Zaklad = 0;
    QString Symbol;
    QString Symbol1;
};

// A contract product of a year.
struct TProduktKontraktuJGP {
    int Klucz = 0;
    QString KodProd;
    QString NazwaProd;
};

// The local JGP grouper of a hospital stay: the grouper versions a contract prescribes for the
// settlement month, and which units the rules exclude from grouping. It needs the global
// database module and no widget. The rule tables of the parameter version are read once per
// instance, at the first question that needs them, and again only when the version changes.
class TdmJGP_Oddzial : public QObject {
public:
    explicit TdmJGP_Oddzial(QObject* owner = nullptr);
    ~TdmJGP_Oddzial() override;

    // The reads the group's dialog makes of a movement and of the contracts.
    static std::vector<TProceduraJGP> ProceduryDoKasy(int APobyt, int AZaklad, int AWizyta);
    static std::optional<TOddzialRuchuJGP> OddzialRuchu(int APobyt, int AWizyta);
    // The shown name of the movement's unit (empty when there is none).
    static QString NazwaOddzialuRuchu(int APobyt, int AWizyta);
    // The service of the symbol (0: none).
    static int SwiadczenieOSymbolu(const QString& ASymbol);
    // The year's products of the service, of the units of the symbols when asked, by code.
    static std::vector<TProduktKontraktuJGP> ProduktyKontraktu(int ARok, int ASwiadczenie, bool AWgKomorki,
                                                               const QString& ASymbol,
                                                               const QString& ASymbol1);
    // The distinctions and contracts of the product in the month for the unit.
    static std::vector<std::pair<QString, int>> WyroznikiUmow(int AProdukt, int AMiesiac, int AZaklad);
    static std::optional<QString> DaneZakladu(int AZaklad);
    // The coefficient of the group's range (0: none).
    static double WspolczynnikZakresu(const QString& AGrupa, const QString& AKodProd, int AWersja);

    // The stay the input message is built from; assigned once by the caller, not owned.
    TobjSzpitala* objSzpitala = nullptr;

    // The working record of the stay (one row the caller holds), the procedures of the current
    // ward movement, and the stay's ward movements while the message is built.
    TKvnClientDataSet* Dane() const { return m_dane; }
    TKvnClientDataSet* Procedury() const { return m_procedury; }
    TKvnClientDataSet* Oddzialy() const { return m_oddzialy; }

    // The stay as the input message carries it: the patient, admission and stay rows of
    // objSzpitala, the working record and the current ward's procedures of Dane and Procedury,
    // the ward movements and the other wards' settled procedures from the database.
    TPobytJGP PobytDoJGP();
    // Writes PobytDoJGP into an empty input set; true when a ward service with a main diagnosis
    // was written, or for a simulation.
    bool UtworzZestawHospitalizacjiDoJGP(jgp_wej::TXMLZestawswiadczenJGP Node, int ANrWersji,
                                         bool ASymulacja);
    // Reads a stored input set back into the current row of Dane (in insert or edit state) and
    // Procedury: the discharge, the modes and diagnoses, and the procedures of the current ward
    // (or of every service that names no unit).
    void PobierzDaneZestawuHospitalizacjiDoJGP(jgp_wej::TXMLZestawswiadczenJGP Node);

    // The contract (Umowy_NFZ key and annex; 0 none) candidates are tested against.
    int Umowa = 0;
    int Aneks = 0;
    int Wersja_ICD_9 = 5;
    int Wersja_grupera = 16;
    // Every look-up of the rule tables is by this version.
    int Wersja_parametrow = 50;
    // Written into the result as "nr-wersji-grupera".
    QString Nrwersjigrupera = QStringLiteral("5.16.50");

    // The contract and the versions for the year and month: the grouper the contract's annex
    // prescribes for the month ("ICD-9.grouper.parameters", a missing or unreadable part taken
    // as 5, 16 or 50), else the latest versions in force.
    void PrzygotujWersje(int pumowa, int paneks, int ARok, int AMc);
    // Whether the unit of an input service ("swiadczenie" with "spec-kom" and "kod_swiad") is not
    // excluded from grouping for the kind: 0 all, 9 its procedures, 10 its diagnoses.
    bool TestWykluczenia(const XmlNode& og, int pICD);

    // The rule tables of Wersja_parametrow.
    const TParametryJGP& Parametry();

    // The length of stay of the run in days, at least 1: discharge less admission, less the days
    // of the stay's closed movements on wards excluded from grouping (kind 0, for the
    // movement's service code or every code). Computed once per run; ZacznijPrzebieg forgets it.
    int ObliczDniPobytu(int pPobyt, const QDate& przyjecie, const QDate& wypis);
    void ZacznijPrzebieg() { m_dniPobytu = 0; }

    // A grouping run: PrzygotujDaneJGP takes an input set ("zestaw-swiadczen" of the input
    // message) and an empty result set, and gathers the stay's diagnoses and procedures;
    // PobierzJGP finds the candidate groups of every service, tests each against its rule and
    // the contract, writes the working-group list and the chosen groups into the result set, and
    // answers the number chosen.
    void PrzygotujDaneJGP(const XmlNode& Wejscie, const XmlNode& Wyjscie);
    int PobierzJGP(int pPobyt);

    // The working-group list of the last run (root "ListaGrup"), one "OpisGrupy" per candidate.
    // A run keeps its candidates as plain records: the list is written when it is first read.
    const XmlDocument& XMLWykazGrup() const;
    XmlNode XMLWGListaGrup() const { return XMLWykazGrup().Root(); }
    int IloscGrupRoboczych = 0;
    int uraz_wielonarzadowy = 0;

private:
    // A candidate group of the run: what its working-group entry ("OpisGrupy") is written from.
    struct Wpis {
        int iswiadczen = 0;
        int iprocedur = -1;
        const TParametryJGP::Regula* regula = nullptr;
        // Found through a procedure: a simulation's note comes before the rule's columns, and
        // the procedure's code is written.
        bool wgProcedury = false;
        bool symulacja = false;
        // The code of the list row the group was found through.
        QString kod;
        std::optional<QString> specKom;
        double punkty = 0;
        TWerdyktRegulyJGP werdykt;
        std::optional<double> taryfaDod;
        QString umowa;
        std::optional<bool> wybrana;

        // The texts are made only when the entry is written.
        QString Pokazany() const;
        QString Nazwa() const;
        QString Uwaga() const;
    };

    void PrzygotujWersjeDomyslne(int ARok, int AMc);
    // The days of the stay's closed movements on units excluded from grouping (kind 0).
    qint64 DniWykluczonychOddzialow(int pPobyt);
    int Dni();
    void SzukajGrupWgProcedur(int i, const XmlNode& swiadczenie, bool symulacja);
    void SzukajGrupWgRozpoznan(int i, const XmlNode& swiadczenie, bool symulacja);
    Wpis& NowyWpis(int i, int iprocedur, const TParametryJGP::Regula& regula, const QString& kod,
                   bool symulacja, const std::optional<QString>& specKom);
    double TaryfaDodatkowa(const Wpis& wpis);
    bool TestUmowyGrupy(const QString& grupa);
    bool TestUmowyOddzialu(const QString& grupa, const QString& symbol);
    void ZapiszWynik(int wybrane);

    TKvnClientDataSet* m_dane = nullptr;
    TKvnClientDataSet* m_procedury = nullptr;
    TKvnClientDataSet* m_oddzialy = nullptr;
    std::shared_ptr<const TParametryJGP> m_parametry;
    // The versions the records' rules belong to, kept while the records are.
    std::vector<std::shared_ptr<const TParametryJGP>> m_parametryWpisow;
    int m_dniPobytu = 0;
    std::unique_ptr<TKvnSqlQuery> m_ruchyPobytu;

    XmlNode m_wejscie;
    XmlNode m_wyjscie;
    std::vector<Wpis> m_wpisy;
    mutable XmlDocument m_wykazGrup;
    mutable bool m_wykazDoZapisu = false;
    // A run began since the list was last made: it is made anew, empty, when first read.
    mutable bool m_wykazNowy = false;
    TStanRegulJGP m_stan;
    QStringList m_lrOgol;
    QString m_charakter;
    QString m_trybHospitalizacji;
    int m_pobyt = 0;
    int m_numerProcedury = 0;
    int m_poprawneProcedur = 0;
    int m_poprawneRozpoznan = 0;
    // The groups a contract's month holds (key: contract, annex, month) and a unit may give.
    QHash<QString, QSet<QString>> m_grupyUmowy;
    QHash<QString, QSet<QString>> m_grupyOddzialu;
};
