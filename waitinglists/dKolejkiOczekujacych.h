#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <memory>

class QStatusBar;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TdmGrafiki;
class TdmKomunikacjaNFZ;

// One month's waiting-list report of the hospital, in memory: the statistics of each list (unit,
// procedure and category of case), the persons on the lists, the first free dates and the
// admission schedule. The datasets are filled from a report stored in the NFZ message register
// with its confirmation, or computed from the database, and the reports window prints them.
class TdmKolejkiOczekujacych : public QObject {
    Q_OBJECT

public:
    explicit TdmKolejkiOczekujacych(QObject* owner = nullptr);
    ~TdmKolejkiOczekujacych() override;

    TKvnClientDataSet* Kolejki() const { return m_kolejki; }
    TKvnClientDataSet* KolejkiWykazOsob() const { return m_wykazOsob; }
    TKvnClientDataSet* KolejkiWolneTerminy() const { return m_wolneTerminy; }
    TKvnClientDataSet* HarmonogramPrzyjec() const { return m_harmonogram; }
    TKvnClientDataSet* KolejkiNFZMiesiecznie() const { return m_miesiecznie; }

    TdmKomunikacjaNFZ* dmKomunikacjaNFZ() const { return FdmKomunikacjaNFZ.get(); }
    TdmGrafiki* dmGrafiki() const { return FdmGrafiki.get(); }

    // Set while a stored report is read: the rows keep what the report says, with no unit checks.
    bool WCzasieOdczytu() const { return FWCzasieOdczytu; }
    void SetWCzasieOdczytu(bool AValue) { FWCzasieOdczytu = AValue; }

    // The preparation date of a computed report and the conditions of the last computation (the
    // caller's, not owned).
    QDate vDataPrzygotowania;
    TKvnOpenDataObject* OpenDataObject = nullptr;

    // Cancels a pending edit and empties Kolejki, KolejkiWykazOsob, HarmonogramPrzyjec and
    // KolejkiWolneTerminy.
    void KolejkiZamknij();
    // The monthly statistics rows of the year and month.
    void KolejkiMiesieczneOtworz(int ARok, int AMiesiac);
    // One more row read; every 50 rows the status bar (when given) tells the count and the window
    // loop runs.
    static void PokazPostep(int& ALicznik, QStatusBar* AStatus);

    // A stored waiting-lists report 6.1.7 into the three datasets, every list not yet confirmed.
    void KolejkiOtworzZXML(const QString& xml);
    // The verdicts of a stored confirmation 6.1.7 or 7.1.7 into the rows of its lists.
    void PotwierdzenieOtworz(const QString& xml);
    void Potwierdzenie_7_1_7Otworz(const QString& xml);
    // A report of the register with its confirmation (empty: none): read with the unit checks off
    // for this report only; the confirmation's reader follows the leading digits of its version
    // (below 7, or none, the 6.1.7 one).
    void PokazKomunikat(const QString& ARaport, const QString& APotwierdzenie);

    // The queue of entries with an oncology fast-track card or of first visits at the end of the
    // month (Rok, Miesiac, DataPrzygotowania, InstalacjaNFZ of the object) into KolejkiWykazOsob:
    // of one unit (0 or less: all), without the cards with ABezDilo.
    void KolejkiDILOOtworz(TKvnOpenDataObject& AOpenDataObject, int AZaklad, QStatusBar* AStatusBar,
                           int ARodzajWysylki, const QString& ARodzajePracy, bool ABezDilo);
    // One KolejkiWykazOsob row per entry of the open query (repeated entries of one person on one
    // list within the unit's interval left out); an entry done on or after the limit is waiting.
    void DodajWykazOsob(TKvnSqlQuery& AQuery, TKvnSqlQuery& APomocnicze, QStatusBar* AStatusBar,
                        const QDate& ALimit);

    // The monthly report of Rok/Miesiac computed from the entries in the database: statistics per
    // list and category (ARodzajWysylki 0 and 1), first free dates (0 and 2), the admission
    // schedule and the persons on the lists.
    // The list a computed row belongs to, as its source query gave it.
    struct TZrodlo {
        int Zaklad = 0, Procedura = 0, MinOdstep = 0;
        QString Symbol, Nazwa, NrJednostki, KodNFZ, KolejkiOcz, SwiadDlaDzieci, KodBadania;
    };

    void KolejkiOtworz(TKvnOpenDataObject& AOpenDataObject, QStatusBar* AStatusBar, int ARodzajWysylki,
                       const QString& ARodzajePracy);

private:
    // The lists closed and the working datasets made where they are not open, before a report
    // is read into them; the status bar, when given, says so.
    void PrzygotujZbiory(std::initializer_list<TKvnClientDataSet*> AZbiory, QStatusBar* AStatusBar);

    struct TSumaCzasu {
        int Obsluzeni = 0;
        qint64 Dni = 0;
    };
    void DodajKolejke(const TZrodlo& AZrodlo, const QString& AKategoria, TKvnSqlQuery& APomocnicze);
    void ObsluzeniWMiesiacu(const TZrodlo& AZrodlo, const QString& AKategoria, const QDate& AMiesiac,
                            TKvnSqlQuery& APomocnicze);
    void DodajHarmonogram(const TZrodlo& AZrodlo, const QString& AKategoria);
    void DodajWolnyTermin(const TZrodlo& AZrodlo, const QString& AKategoria);
    void PoliczZlecenia(TKvnSqlQuery& AQuery, TKvnSqlQuery& APomocnicze, QStatusBar* AStatusBar);
    void PoliczPrzyjecia(TKvnSqlQuery& AQuery, QStatusBar* AStatusBar);
    void DodajCzas(const QDateTime& AWpis, const QDateTime& AWykonanie, bool AMiesiac);
    void HarmonogramDla(const TZrodlo& AZrodlo, const QString& AKategoria);
    // Working values of one computation.
    QDate FPierwszy, FNastepny;
    int FOdstep = 7, FInstalacja = 0, FRodzajWysylki = 0;
    bool FPilneZPierwszego = false;
    QString FRodzajePracy;
    QHash<QString, TSumaCzasu> m_czasy;

    void PrzedZapisemKolejki(TKvnClientDataSet& d, bool AHarmonogram);
    // The unit of a list by its NFZ code: symbol, part VII and name; each code read once a report.
    struct TJednostka {
        QString Symbol, NrJednostki, Nazwa;
    };
    const TJednostka& JednostkaNFZ(const QString& AKodNFZ);
    void ZapiszWerdykt(const QString& AIdentyfikator, const QString& AKodProcedury, const QString& AWerdykt,
                       bool AKolejki, bool AWolneTerminy);
    void WerdyktWszystkim(const QString& AWerdykt);

    TKvnClientDataSet* m_kolejki = nullptr;
    TKvnClientDataSet* m_wykazOsob = nullptr;
    TKvnClientDataSet* m_wolneTerminy = nullptr;
    TKvnClientDataSet* m_harmonogram = nullptr;
    TKvnClientDataSet* m_miesiecznie = nullptr;
    TKvnDataSetProvider* prvKolejkiNFZMiesiecznie = nullptr;
    std::unique_ptr<TdmKomunikacjaNFZ> FdmKomunikacjaNFZ;
    std::unique_ptr<TdmGrafiki> FdmGrafiki;
    bool FWCzasieOdczytu = false;
    QHash<QString, TJednostka> m_jednostkiNFZ;
    QHash<QString, std::pair<int, QString>> m_jednostkiKodow;
};
