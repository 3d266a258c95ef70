#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class KvnRecordFields;
class TKvnSqlQuery;

struct TOpisDefinicjiKonta;
using TPOpisDefinicjiKonta = TOpisDefinicjiKonta*;

// One child of a component under its symbol; the parent owns it.
struct TPodrzednyKonta {
    QString Symbol;
    std::unique_ptr<TOpisDefinicjiKonta> Opis;
};

// One component of the chart: a synthetic account, an analytic level, a dictionary or its entry.
struct TOpisDefinicjiKonta {
    int Klucz = 0;
    int Rok = 0;
    QString Typ;
    QString Rodzaj;
    QString Nazwa;
    QString Symbol;
    QString Bilans;
    int Nadrzedny = 0;
    int Dotyczy = 0;
    QString OpisDotyczy;
    QString TypPozycji;
    std::vector<TPodrzednyKonta> Podrzedne;
};

std::unique_ptr<TOpisDefinicjiKonta> NowyOpisDefinicjiKonta();
// The ten columns of the current row; descriptions of concerned objects are filled by the plan.
void CzytajOpisDefinicjiKonta(const KvnRecordFields& row, TOpisDefinicjiKonta& opis);

// Key paths: every key as at least six digits, each preceded by ';'.
QString KluczNaTekst(int key);
int PierwszyKluczSciezki(const QString& path);
// Account templates: '?' any one character, '|' where the symbol must end.
QString StalaCzescWzorca(const QString& pattern);
bool KontoZgodneZWzorcem(const QString& symbol, const QString& pattern, QChar wildcard = u'?',
                         QChar end = u'|');
bool KontoZgodneZWzorcami(const QString& symbol, const QString& patterns, QChar wildcard = u'?',
                          QChar end = u'|');
QString WypelnijWzorzec(const QString& symbol, const QString& pattern, QChar wildcard = u'?');
bool ZgodnyZMaska(const QString& text, const QString& masked, QChar mask = u'?');

// The chart of accounts of one financial entity and one year, held whole in memory so that key
// paths and symbols convert without queries.
class TPlanKont {
public:
    TPlanKont(int APodmiot, int ARok);
    ~TPlanKont();
    TPlanKont(const TPlanKont&) = delete;
    TPlanKont& operator=(const TPlanKont&) = delete;

    int Podmiot() const { return m_podmiot; }
    int Rok() const { return m_rok; }
    QDateTime OstatniaZmianaPlanuKont() const { return m_ostatniaZmiana; }
    QDateTime OstatniOdczyt() const { return m_ostatniOdczyt; }
    bool ZmianyPlanuKont() const { return m_zmiany; }
    bool WczasieEdycji() const { return m_wCzasieEdycji; }
    void SetWczasieEdycji(bool value) { m_wCzasieEdycji = value; }

    QString TypDotyczyZeStrukturyKonta() const { return m_typDotyczyZeStruktury; }
    int DotyczyZeStrukturyKonta() const { return m_dotyczyZeStruktury; }
    QString TypPozycji_z_SymbolNazwaKonta() const { return m_typPozycji; }
    QString OpisDotyczy_z_SymbolNazwaKonta() const { return m_opisDotyczy; }
    QString NazwaBezDotyczy_z_SymbolNazwaKonta() const { return m_nazwaBezDotyczy; }
    QString ANalitykaBezDotyczy_z_SymbolNazwaKonta() const { return m_analitykaBezDotyczy; }

    // The root; nullptr when the plan has no root row.
    TPOpisDefinicjiKonta Syntetyka() const { return m_syntetyka.get(); }
    // The dictionaries by key text.
    const std::vector<TPodrzednyKonta>& Slowniki() const { return m_slowniki; }

    bool JestDefinicjaPlanuKont(bool ABezKont);
    void ZmienianoPlanKont();
    bool OdswiezPlanKont(bool Zawsze);
    QString SzablonDoKluczy(const QString& szablon, const QString& TypDotyczy, int dotyczy) const;
    QString SyntetykaDoKluczy(const QString& szablon) const;
    QString ListaSzablonowDoKluczy(const QString& pole, const QString& szablon, const QString& TypDotyczy,
                                   int dotyczy) const;
    QString OpisDotyczyKonta(const QString& typ, int dotyczy);
    bool SymbolNazwaKonta(const QString& klucze, const QString& typDotyczy, int dotyczy, QString& symbol,
                          QString& nazwa, QString& snazwa, QString& anazwa, QString& dnazwa, QString& bilans,
                          bool& ewidencja, bool KomBledu, bool OpiszKonto);
    bool SymbolNazwaKonta(const QString& klucze, const QString& typDotyczy, int dotyczy, QString& symbol,
                          QString& nazwa, QString& anazwa, QString& bilans, bool& ewidencja, bool KomBledu,
                          bool OpiszKonto);
    QString SymbolKontaZKluczy(const QString& klucze, const QString& typDotyczy, int dotyczy);
    QString NazwaKontaZKluczy(const QString& klucze, const QString& typDotyczy, int dotyczy);
    TPOpisDefinicjiKonta OpisSyntetyki(const QString& AKlucze) const;
    QString SlownikSlownikow(const QString& ARodzaj) const;
    void KopiujDoNastepnegoRoku(TPOpisDefinicjiKonta ASyntetyka);

private:
    void Load();
    void Clear();
    QString EntityCondition() const;
    const TOpisDefinicjiKonta* Slownik(int key) const;
    void Attach(std::unique_ptr<TOpisDefinicjiKonta> opis, TOpisDefinicjiKonta& parent);
    void FillDescription(TOpisDefinicjiKonta& opis);
    TKvnSqlQuery& DescriptionQuery();

    int m_podmiot = 0;
    int m_rok = 0;
    std::unique_ptr<TOpisDefinicjiKonta> m_syntetyka;
    std::vector<TPodrzednyKonta> m_slowniki;
    QHash<int, TOpisDefinicjiKonta*> m_byKey;
    QDateTime m_ostatniaZmiana;
    QDateTime m_ostatniOdczyt;
    bool m_zmiany = false;
    bool m_wCzasieEdycji = false;
    QString m_typDotyczyZeStruktury;
    int m_dotyczyZeStruktury = 0;
    QString m_typPozycji;
    QString m_opisDotyczy;
    QString m_nazwaBezDotyczy;
    QString m_analitykaBezDotyczy;
    std::unique_ptr<TKvnSqlQuery> m_queryOpisu;
};
