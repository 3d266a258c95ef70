// Fixed-asset inventories: the counts of one unit and month, their money and the settlement of
// a period against the whole register.
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QDate>
#include <QScopeGuard>
#include <QVariant>

using namespace srodki;

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");
constexpr int kDlugoscNumeru = 15;

// A number kept right-aligned read as a whole number; 0 when it is not one.
qint64 Numer(const QString& tekst) {
    bool ok = false;
    const qint64 n = tekst.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString TypInwentaryzacji(const KvnDataSet& d) {
    return TekstJesliJest(d, QStringLiteral("TYPSRODKOW"));
}

QString OpisInwentaryzacji(const KvnDataSet& d, const char* nr, const char* typ) {
    QString opis = TekstJesliJest(d, QString::fromLatin1(nr)) + u'/';
    if (const QString t = TekstJesliJest(d, QString::fromLatin1(typ)); !t.isEmpty())
        opis += t + u'/';
    return opis + QString::number(LiczbaJesliJest(d, QStringLiteral("MIESIAC"))) + u'/' +
           QString::number(LiczbaJesliJest(d, QStringLiteral("ROK")));
}

// The money of a count: the gross of the register's value, the unit value, and the surplus or
// shortage of the counted quantity against the register's.
void PieniadzeSpisu(KvnDataSet& d, double brutto, int ilosc, int ewidencja) {
    UstawJesliJest(d, QStringLiteral("Brutto"), R2(brutto));
    const double jednostkowa = ewidencja != 0 ? brutto / ewidencja : 0.0;
    const int roznica = ilosc - ewidencja;
    if (roznica > 0)
        UstawJesliJest(d, QStringLiteral("Nadwyzki"), ewidencja < 1 ? R2(brutto) : R2(roznica * jednostkowa));
    else if (roznica < 0)
        UstawJesliJest(d, QStringLiteral("Niedobory"), R2(-roznica * jednostkowa));
}

} // namespace

void TdmSrodki::UstawZdarzeniaInwentaryzacji() {
    using namespace KvnFieldTypes;
    TKvnClientDataSet& h = *m_inwentaryzacja;
    h.KvnCalcMode = kvncmOnDataSet;
    AddFields(h, {{"OpisZakladu", S, 40}, {"OpisDokumentu", S, 40}}, KvnFieldKind::Calculated,
              KvnAddFields::Missing);
    h.OnCalcFields = [this](KvnDataSet& d) {
        const int zaklad = LiczbaJesliJest(d, QStringLiteral("ZAKLAD"));
        auto it = m_opisy.find({QStringLiteral("M"), zaklad});
        if (it == m_opisy.end())
            it = m_opisy
                     .emplace(std::make_pair(QStringLiteral("M"), zaklad),
                              OpisObiektu(QStringLiteral("M"), zaklad))
                     .first;
        UstawJesliJest(d, QStringLiteral("OpisZakladu"), it->second);
        UstawJesliJest(d, QStringLiteral("OpisDokumentu"), OpisInwentaryzacji(d, "NR_DOKUM", "TYPSRODKOW"));
    };
    h.BeforePost = [this](KvnDataSet& d) {
        PoleZbioru(d, QStringLiteral("NR_DOKUM"))
            .SetAsString(PadLeft(TekstJesliJest(d, QStringLiteral("NR_DOKUM")), kDlugoscNumeru, u' '));
        if (TdmDataBase::GlobalRequired().IsRecord(
                Zapytanie("inwentaryzacjaNumer"),
                {QStringLiteral(
                     "SELECT FIRST 1 1 FROM InwentaryzacjaSrodkow WHERE Rok = :r AND Miesiac = :m AND"),
                 QStringLiteral("  COALESCE(TypSrodkow, '') = :t AND TRIM(Nr_dokum) = :n AND Klucz <> :k")},
                {LiczbaJesliJest(d, QStringLiteral("ROK")), LiczbaJesliJest(d, QStringLiteral("MIESIAC")),
                 TypInwentaryzacji(d), TekstJesliJest(d, QStringLiteral("NR_DOKUM")),
                 LiczbaJesliJest(d, QStringLiteral("KLUCZ"))}))
            throw EKvnError(QStringLiteral("Powtórzenie numeru dokumentu"));
    };
    h.BeforeDelete = [this](KvnDataSet& d) {
        TdmDataBase::GlobalRequired().QuickExecSQL(
            Zapytanie("inwentaryzacjaUsun"),
            {QStringLiteral("DELETE FROM PozycjeInwSrodkow WHERE Dokument = :k")},
            {LiczbaJesliJest(d, QStringLiteral("KLUCZ"))});
    };

    TKvnClientDataSet& l = *m_pozycjeInwent;
    l.KvnCalcMode = kvncmOnDataSet;
    AddFields(l, {{"Brutto", F, 0}, {"Nadwyzki", F, 0}, {"Niedobory", F, 0}, {"Wartosc_ewid", F, 0}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    l.OnCalcFields = [](KvnDataSet& d) {
        const double brutto = LiczbaRzeczywistaJesliJest(d, QStringLiteral("WARTOSC")) +
                              LiczbaRzeczywistaJesliJest(d, QStringLiteral("AMORTYZACJA"));
        const int ewidencja = LiczbaJesliJest(d, QStringLiteral("EWIDENCJA"));
        PieniadzeSpisu(d, brutto, LiczbaJesliJest(d, QStringLiteral("ILOSC")), ewidencja);
        if (ewidencja >= 1)
            UstawJesliJest(d, QStringLiteral("Wartosc_ewid"), R2(brutto));
    };
    l.OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        const bool rowne =
            LiczbaJesliJest(d, QStringLiteral("ILOSC")) == LiczbaJesliJest(d, QStringLiteral("EWIDENCJA"));
        accept = (FZakresRoznicInwent == 1 && !rowne) || (FZakresRoznicInwent == 2 && rowne);
    };
    l.BeforePost = [this](KvnDataSet& d) {
        if (LiczbaJesliJest(d, QStringLiteral("ILOSC")) <= 0)
            throw EKvnError(QStringLiteral("Brak ilości"));
        const int srodek = LiczbaJesliJest(d, QStringLiteral("SRODEKWEWIDENCJI"));
        if (srodek <= 0) {
            if (TekstJesliJest(d, QStringLiteral("INNYSRODEK")).isEmpty())
                throw EKvnError(QStringLiteral("Brak opisu środka"));
            return;
        }
        if (TdmDataBase::GlobalRequired().IsRecord(
                Zapytanie("inwentaryzacjaSrodek"),
                {QStringLiteral("SELECT FIRST 1 1 FROM PozycjeInwSrodkow P JOIN InwentaryzacjaSrodkow N ON "
                                "N.Klucz = P.Dokument"),
                 QStringLiteral("WHERE P.SrodekWEwidencji = :s AND N.Rok = :r AND N.Miesiac = :m AND"),
                 QStringLiteral("  NOT (P.Dokument = :d AND P.Pozycja = :p)")},
                {srodek, LiczbaJesliJest(*m_inwentaryzacja, QStringLiteral("ROK")),
                 LiczbaJesliJest(*m_inwentaryzacja, QStringLiteral("MIESIAC")),
                 LiczbaJesliJest(d, QStringLiteral("DOKUMENT")),
                 LiczbaJesliJest(d, QStringLiteral("POZYCJA"))}))
            throw EKvnError(QStringLiteral("Środek jest już wpisany do inwentaryzacji za bieżący miesiąc"));
    };

    TKvnClientDataSet& r = *m_rozliczenieInwent;
    r.KvnCalcMode = kvncmOnDataSet;
    std::vector<KvnFieldSpec> pola = {{"OpisDokumentu", S, 40},     {"Brutto", F, 0},
                                      {"Nadwyzki", F, 0},           {"Niedobory", F, 0},
                                      {"Wartosc_ewid", F, 0},       {"OpisRodzaju", S, 60},
                                      {"OpisKlasyfikacji", S, 100}, {"Poziom1", S, 100},
                                      {"Poziom2", S, 100},          {"Brutto1", F, 0},
                                      {"Wart_srodka", F, 0},        {"Amort_srodka", F, 0},
                                      {"Ewid_srodka", I, 0}};
    for (const KvnFieldSpec& p : PolaSrodka())
        pola.push_back(p);
    AddFields(r, KvnFieldTable(pola.data(), pola.size()), KvnFieldKind::Calculated, KvnAddFields::Missing);
    r.OnCalcFields = [this](KvnDataSet& d) { RozliczenieInwentOblicz(d); };
    r.OnFilterRecord = [this](KvnDataSet& d, bool& accept) { accept = RozliczenieInwentFiltr(d); };
}

// --- Inventories
// -----------------------------------------------------------------------------------------------

void TdmSrodki::InwentaryzacjaOtwarcie(int AKlucz) {
    m_inwentaryzacja->Close();
    m_inwentaryzacja->QuickExecSQL({QStringLiteral("SELECT * FROM InwentaryzacjaSrodkow WHERE Klucz = :k")},
                                   {AKlucz});
    m_pozycjeInwent->Close();
    m_pozycjeInwent->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PozycjeInwSrodkow WHERE Dokument = :k ORDER BY Pozycja")}, {AKlucz});
}

void TdmSrodki::InwentaryzacjaOtwarcie(int ARok, int AMiesiac, bool ACzyWyposazenie) {
    m_inwentaryzacja->Close();
    m_inwentaryzacja->QuickExecSQL(
        {QStringLiteral("SELECT * FROM InwentaryzacjaSrodkow WHERE Rok = :r AND Miesiac = :m AND"),
         QStringLiteral("  COALESCE(TypSrodkow, '') IN ('', :t) ORDER BY Nr_dokum")},
        {ARok, AMiesiac, ACzyWyposazenie ? QStringLiteral("W") : QStringLiteral("S")});
}

void TdmSrodki::InwentaryzacjaAppend(int AZaklad) {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_INDEKS"));
    InwentaryzacjaOtwarcie(klucz);
    KvnDataSet& h = *m_inwentaryzacja;
    h.Append();
    PoleZbioru(h, QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    PoleZbioru(h, QStringLiteral("ROK")).SetAsInteger(m_rok);
    PoleZbioru(h, QStringLiteral("MIESIAC")).SetAsInteger(m_miesiac);
    PoleZbioru(h, QStringLiteral("ZAKLAD")).SetAsInteger(AZaklad);
    PoleZbioru(h, QStringLiteral("TYPSRODKOW"))
        .SetAsString(CzyWyposazenie ? QStringLiteral("W") : QStringLiteral("S"));
    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate pocz = PeriodFirstDay(m_rok, m_miesiac);
    const QDate kon = PeriodLastDay(m_rok, m_miesiac);
    PoleZbioru(h, QStringLiteral("DATA_WYST"))
        .SetAsDateTime((dzis < pocz  ? pocz
                        : dzis > kon ? kon
                                     : dzis)
                           .startOfDay());
    PobierzNumerInwentaryzacji();
}

void TdmSrodki::PobierzNumerInwentaryzacji() {
    KvnDataSet& h = *m_inwentaryzacja;
    TKvnSqlQuery& q = Zapytanie("inwentaryzacjaNumery");
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT Nr_dokum FROM InwentaryzacjaSrodkow WHERE Rok = :r AND Miesiac = :m AND"),
         QStringLiteral("  COALESCE(TypSrodkow, '') = :t ORDER BY Nr_dokum DESC")},
        {LiczbaJesliJest(h, QStringLiteral("ROK")), LiczbaJesliJest(h, QStringLiteral("MIESIAC")),
         TypInwentaryzacji(h)});
    qint64 numer = 0;
    for (; !q.Eof() && numer <= 0; q.Next())
        numer = Numer(TekstKolumny(q, QStringLiteral("NR_DOKUM")));
    PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(QString::number(numer + 1));
}

void TdmSrodki::InwentaryzacjaZapisz() {
    KvnDataSet& h = *m_inwentaryzacja;
    if (!Edytowany(h) && m_inwentaryzacja->ChangeCount() == 0)
        return;
    WTransakcji(this, [&] {
        // A new inventory takes its number from the series' counter, locked until the transaction
        // ends, so two workstations never store one number.
        if (h.State() == KvnDataSetState::Insert) {
            const QString tekst = TekstJesliJest(h, QStringLiteral("NR_DOKUM"));
            const qint64 wpisany = Numer(tekst);
            if (tekst.isEmpty() || wpisany > 0) {
                const QString seria = QStringLiteral("INWENTARYZACJASRODKOW.%1.%2.%3")
                                          .arg(LiczbaJesliJest(h, QStringLiteral("ROK")))
                                          .arg(LiczbaJesliJest(h, QStringLiteral("MIESIAC")))
                                          .arg(TypInwentaryzacji(h));
                TKvnNumerator numerator(TdmDataBase::GlobalRequired());
                const qint64 numer = numerator.Next(seria, [this] {
                    const QString zapamietany = TekstJesliJest(*m_inwentaryzacja, QStringLiteral("NR_DOKUM"));
                    PobierzNumerInwentaryzacji();
                    const qint64 n = Numer(TekstJesliJest(*m_inwentaryzacja, QStringLiteral("NR_DOKUM"))) - 1;
                    PoleZbioru(*m_inwentaryzacja, QStringLiteral("NR_DOKUM")).SetAsString(zapamietany);
                    return n;
                });
                if (wpisany < numer)
                    PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(QString::number(numer));
            }
        }
        KvnRegisterDataSet(this, *m_inwentaryzacja).Save();
    });
}

void TdmSrodki::InwentaryzacjaAnuluj() {
    if (!Edytowany(*m_inwentaryzacja))
        return;
    const bool nowa = m_inwentaryzacja->State() == KvnDataSetState::Insert;
    m_inwentaryzacja->Cancel();
    if (nowa)
        InwentaryzacjaWyczysc();
}

void TdmSrodki::InwentaryzacjaUsun() {
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_inwentaryzacja); });
    if (m_pozycjeInwent->Active())
        m_pozycjeInwent->Close();
}

void TdmSrodki::InwentaryzacjaWyczysc() {
    if (m_inwentaryzacja->Active())
        m_inwentaryzacja->Close();
    if (m_pozycjeInwent->Active())
        m_pozycjeInwent->Close();
}

void TdmSrodki::PozycjeInwentAppend() {
    const int dokument = LiczbaJesliJest(*m_inwentaryzacja, QStringLiteral("KLUCZ"));
    TKvnSqlQuery& q = Zapytanie("inwentaryzacjaPozycja");
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q, {QStringLiteral("SELECT MAX(Pozycja) AS POZYCJA FROM PozycjeInwSrodkow WHERE Dokument = :d")},
        {dokument});
    const int pozycja = q.Eof() ? 0 : LiczbaKolumny(q, QStringLiteral("POZYCJA"));
    KvnDataSet& l = *m_pozycjeInwent;
    l.Append();
    PoleZbioru(l, QStringLiteral("DOKUMENT")).SetAsInteger(dokument);
    PoleZbioru(l, QStringLiteral("POZYCJA")).SetAsInteger(pozycja + 1);
    for (const char* pole : {"EWIDENCJA", "WARTOSC", "AMORTYZACJA"})
        PoleZbioru(l, QString::fromLatin1(pole)).SetAsInteger(0);
}

void TdmSrodki::PozycjeInwentZapisz() {
    if (!Edytowany(*m_pozycjeInwent) && m_pozycjeInwent->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] {
        // The month's inventories are locked first, so that two workstations counting one asset
        // are put in line and the second finds the first one's line.
        if (LiczbaJesliJest(*m_pozycjeInwent, QStringLiteral("SRODEKWEWIDENCJI")) > 0 &&
            Edytowany(*m_pozycjeInwent))
            TdmDataBase::GlobalRequired().QuickExecSQL(
                Zapytanie("inwentaryzacjaBlokada"),
                {QStringLiteral(
                    "UPDATE InwentaryzacjaSrodkow SET Klucz = Klucz WHERE Rok = :r AND Miesiac = :m")},
                {LiczbaJesliJest(*m_inwentaryzacja, QStringLiteral("ROK")),
                 LiczbaJesliJest(*m_inwentaryzacja, QStringLiteral("MIESIAC"))});
        KvnRegisterDataSet(this, *m_pozycjeInwent).Save();
    });
}

void TdmSrodki::PozycjeInwentAnuluj() {
    KvnRegisterDataSet(this, *m_pozycjeInwent).Cancel();
}

void TdmSrodki::PozycjeInwentUsun() {
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_pozycjeInwent); });
}

void TdmSrodki::RozniceInwentaryzacyjne(int AZakresRoznicInwent) {
    InwentaryzacjaWyczysc();
    FZakresRoznicInwent = AZakresRoznicInwent;
    m_pozycjeInwent->SetFiltered(AZakresRoznicInwent > 0);
}

// --- The settlement
// -----------------------------------------------------------------------------------------------

void TdmSrodki::RozlInwentWgStanu(const QString& AStan, bool AFiltrujZawsze) {
    m_rozliczenieInwent->Close();
    FStanRozlInwent = AStan.trimmed();
    m_rozliczenieInwent->SetFiltered(AFiltrujZawsze || !FStanRozlInwent.isEmpty());
}

namespace {

// The columns of the settlement before and after the asset record's, as both parts select them.
const QStringList kPrzedSrodkiem = {QStringLiteral("I.Klucz AS I_KLUCZ"),
                                    QStringLiteral("I.Grupa"),
                                    QStringLiteral("I.Symbol"),
                                    QStringLiteral("I.Nazwa"),
                                    QStringLiteral("I.Producent"),
                                    QStringLiteral("I.Opis"),
                                    QStringLiteral("I.Sww")};
const QStringList kPoSrodku = {QStringLiteral("Z.Nazwa AS Z_NAZWA"),
                               QStringLiteral("O.Nazwisko"),
                               QStringLiteral("O.Imie"),
                               QStringLiteral("N.Rok"),
                               QStringLiteral("N.Miesiac"),
                               QStringLiteral("N.Nr_dokum"),
                               QStringLiteral("N.Data_wyst"),
                               QStringLiteral("ZN.Nazwa AS NAZWA_INW"),
                               QStringLiteral("N.Zaklad AS IN_ZAKLAD"),
                               QStringLiteral("N.TypSrodkow"),
                               QStringLiteral("P.Dokument"),
                               QStringLiteral("P.Pozycja"),
                               QStringLiteral("P.SrodekWEwidencji"),
                               QStringLiteral("P.InnySrodek"),
                               QStringLiteral("P.Ilosc AS ILOSC_1"),
                               QStringLiteral("P.Wartosc"),
                               QStringLiteral("P.Amortyzacja AS AMORTYZACJA_1"),
                               QStringLiteral("P.Nr_inwent AS NR_INWENT_1"),
                               QStringLiteral("P.Ewidencja")};

// The settlement's sort as the positions of its columns: the two parts of the statement are one
// list only by position. The asset record's columns are read from the database's description.
QString PorzadekRozliczenia(const QString& porzadek, TKvnSqlQuery& q) {
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) AS POLE FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
            "'SRODKITRWALE' ORDER BY RDB$FIELD_POSITION")},
        {});
    QStringList srodek;
    for (; !q.Eof(); q.Next())
        srodek << TekstKolumny(q, QStringLiteral("POLE")).trimmed().toUpper();
    const auto pozycja = [&](const QString& kolumna) {
        const QString k = kolumna.trimmed().toUpper();
        const auto w = [&k](const QStringList& lista) {
            for (int i = 0; i < int(lista.size()); ++i)
                if (lista[i].section(u' ', 0, 0).toUpper() == k)
                    return i;
            return -1;
        };
        if (const int i = w(kPrzedSrodkiem); i >= 0)
            return i + 1;
        if (k.startsWith(QStringLiteral("S."))) {
            if (const int i = int(srodek.indexOf(k.mid(2))); i >= 0)
                return int(kPrzedSrodkiem.size()) + i + 1;
        }
        if (const int i = w(kPoSrodku); i >= 0)
            return int(kPrzedSrodkiem.size() + srodek.size()) + i + 1;
        throw EKvnError(QStringLiteral("Niepoprawny porządek rozliczenia inwentaryzacji: ") + porzadek);
    };
    QStringList wynik;
    for (const QString& czesc : porzadek.split(u',')) {
        const QStringList slowa = czesc.simplified().split(u' ');
        QString element = QString::number(pozycja(slowa.value(0)));
        if (slowa.size() > 1)
            element += u' ' + slowa.mid(1).join(u' ');
        wynik << element;
    }
    return wynik.join(QStringLiteral(", "));
}

} // namespace

void TdmSrodki::RozliczenieInwentOtwarcie(const TKvnOpenDataObject& o) {
    const QString porzadek = PorzadekListy(
        Tekst(o, "SrodkiOrder"), QStringLiteral("I.Nazwa"),
        {QStringLiteral("I.Nazwa"), QStringLiteral("I.Grupa"), QStringLiteral("I.Sww"),
         QStringLiteral("S.Nr_inwent"), QStringLiteral("S.Zaklad"), QStringLiteral("Z.Nazwa"),
         QStringLiteral("N.Nr_dokum"), QStringLiteral("P.Pozycja"), QStringLiteral("P.InnySrodek")},
        QStringLiteral("Niepoprawny porządek rozliczenia inwentaryzacji: "));
    FZakresRoznicRozliczInwent = Liczba(o, "ZakresRoznicInwent");
    FZgodnoscZakladowRozliczInwent = Liczba(o, "ZgodnoscZakladowInwent");
    const bool wyposazenie = Logiczne(o, "Wyposazenie");
    const int rok = Liczba(o, "RokInwent");
    const int miesiac = Liczba(o, "MiesiacInwent");
    // The register's side: the assets that the conditions select.
    QVariantList parS;
    QStringList warS;
    if (const QString w = WarunkiSrodkow(o, parS); !w.isEmpty())
        warS << w;
    const QStringList warunkiRejestru = warS;
    const QString kolumny = kPrzedSrodkiem.join(QStringLiteral(", ")) + QStringLiteral(", S.*, ") +
                            kPoSrodku.join(QStringLiteral(", "));
    // The counted side: the lines of the period's inventories of the kind.
    const QString spis = QStringLiteral("N.Klucz = P.Dokument AND N.Rok = :rok AND N.Miesiac = :miesiac AND "
                                        "COALESCE(N.TypSrodkow, '') IN ('', :typ)");
    const QVariantList parL = {rok, miesiac, wyposazenie ? QStringLiteral("W") : QStringLiteral("S")};
    // Further conditions of both parts.
    QStringList dalsze;
    QVariantList parD;
    if (const int zaklad = Liczba(o, "ZakladSrodka"); zaklad > 0) {
        dalsze << QStringLiteral("(S.Zaklad = :zs OR N.Zaklad = :zi)");
        parD << zaklad << zaklad;
    }
    if (const QString s = Tekst(o, "Sql"); !s.isEmpty()) {
        dalsze << u'(' + s + u')';
        for (const QString& linia : Tekst(o, "SqlParams").split(u'\n', Qt::SkipEmptyParts))
            parD << linia.trimmed();
    }
    // Every asset of the register once per line that counts it, or once without a line; then every
    // line of an item outside the register, without an asset.
    QStringList warunkiSrodkow = warunkiRejestru;
    warunkiSrodkow << dalsze;
    QStringList warunkiInnych = {QStringLiteral("COALESCE(P.SrodekWEwidencji, 0) <= 0")};
    warunkiInnych << dalsze;
    QStringList sql = {QStringLiteral("SELECT ") + kolumny,
                       QStringLiteral("FROM Indeks I JOIN SrodkiTrwale S ON S.Srodek = I.Klucz"),
                       QStringLiteral("LEFT JOIN Zaklady Z ON Z.Klucz = S.Zaklad"),
                       QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = S.Odpowiedzialny"),
                       QStringLiteral("LEFT JOIN (PozycjeInwSrodkow P JOIN InwentaryzacjaSrodkow N ON ") +
                           spis + QStringLiteral(") ON P.SrodekWEwidencji = S.Klucz"),
                       QStringLiteral("LEFT JOIN Zaklady ZN ON ZN.Klucz = N.Zaklad"),
                       QStringLiteral("WHERE ") + warunkiSrodkow.join(QStringLiteral("\n  AND ")),
                       QStringLiteral("UNION ALL"),
                       QStringLiteral("SELECT ") + kolumny,
                       QStringLiteral("FROM PozycjeInwSrodkow P JOIN InwentaryzacjaSrodkow N ON ") + spis,
                       QStringLiteral("LEFT JOIN Zaklady ZN ON ZN.Klucz = N.Zaklad"),
                       QStringLiteral("LEFT JOIN SrodkiTrwale S ON S.Klucz = P.SrodekWEwidencji"),
                       QStringLiteral("LEFT JOIN Indeks I ON I.Klucz = S.Srodek"),
                       QStringLiteral("LEFT JOIN Zaklady Z ON Z.Klucz = S.Zaklad"),
                       QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = S.Odpowiedzialny"),
                       QStringLiteral("WHERE ") + warunkiInnych.join(QStringLiteral("\n  AND ")),
                       QStringLiteral("ORDER BY ") +
                           PorzadekRozliczenia(porzadek, Zapytanie("kolumnySrodka"))};
    const QVariantList par = parL + parS + parD + parL + parD;
    TKvnClientDataSet& d = *m_rozliczenieInwent;
    d.Close();
    const bool uzytkownika = !Tekst(o, "Sql").isEmpty();
    // The lines of every listed asset are read at once for the sums and the state filter.
    QStringList zrodlo = {QStringLiteral("FROM Indeks I JOIN SrodkiTrwale S ON S.Srodek = I.Klucz"),
                          QStringLiteral("WHERE ") + warunkiRejestru.join(QStringLiteral(" AND "))};
    ZapomnijOpisyWykazu();
    m_odczytRozliczenia.reset();
    m_odczytRozliczenia = CzytajLinieWykazu(zrodlo.join(u'\n'), parS, uzytkownika);
    OtworzWykaz(d, sql, par, uzytkownika);
    if (const QString indeks = Tekst(o, "IndexFieldNames"); !indeks.isEmpty())
        d.SetIndexFieldNames(indeks);
}

void TdmSrodki::RozliczenieInwentOblicz(KvnDataSet& d) {
    if (LiczbaJesliJest(d, QStringLiteral("DOKUMENT")) > 0)
        UstawJesliJest(d, QStringLiteral("OpisDokumentu"), OpisInwentaryzacji(d, "NR_DOKUM", "TYPSRODKOW"));
    const bool jestSrodek = LiczbaJesliJest(d, QStringLiteral("KLUCZ")) > 0;
    TSumySrodka sumy;
    if (jestSrodek) {
        m_biezacyOdczyt = m_odczytRozliczenia.get();
        const auto bezOdczytu = qScopeGuard([this] { m_biezacyOdczyt = nullptr; });
        sumy = SumySrodka(d);
        for (const auto& [pole, wartosc] : sumy.Wartosci)
            UstawJesliJest(d, pole, wartosc);
        UstawJesliJest(d, QStringLiteral("DataDostawy"),
                       sumy.DataDostawy.isValid() ? QVariant(sumy.DataDostawy) : QVariant());
        UstawJesliJest(d, QStringLiteral("DataLikwidacji"),
                       sumy.DataLikwidacji.isValid() ? QVariant(sumy.DataLikwidacji) : QVariant());
        UstawKwote(d, QStringLiteral("Brutto1"),
                   LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BO1")) +
                       LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BIEZACA1")));
    }
    double wartosc = 0, amortyzacja = 0;
    int ewidencja = 0;
    if (LiczbaJesliJest(d, QStringLiteral("DOKUMENT")) < 1) {
        wartosc = sumy[QStringLiteral("Wart_netto")];
        amortyzacja = sumy[QStringLiteral("Amort_ogolem")];
        ewidencja = int(sumy[QStringLiteral("IStan")]);
    } else {
        wartosc = LiczbaRzeczywistaJesliJest(d, QStringLiteral("WARTOSC"));
        amortyzacja = LiczbaRzeczywistaJesliJest(d, QStringLiteral("AMORTYZACJA_1"));
        ewidencja = LiczbaJesliJest(d, QStringLiteral("EWIDENCJA"));
    }
    UstawJesliJest(d, QStringLiteral("Wart_srodka"), wartosc);
    UstawJesliJest(d, QStringLiteral("Amort_srodka"), amortyzacja);
    UstawJesliJest(d, QStringLiteral("Ewid_srodka"), ewidencja);
    const double brutto = wartosc + amortyzacja;
    PieniadzeSpisu(d, brutto, LiczbaJesliJest(d, QStringLiteral("ILOSC_1")), ewidencja);
    if (LiczbaJesliJest(d, QStringLiteral("EWIDENCJA")) > 0)
        UstawJesliJest(d, QStringLiteral("Wartosc_ewid"), R2(brutto));
    if (!jestSrodek)
        return;
    QString klasyfikacja;
    const QString opisRodzaju = OpisRodzajuIKlasyfikacji(d, klasyfikacja);
    UstawJesliJest(d, QStringLiteral("OpisRodzaju"), opisRodzaju);
    UstawJesliJest(d, QStringLiteral("OpisKlasyfikacji"), klasyfikacja);
    const int poziom = m_rozliczenieInwent->KvnDataSetCustomState().ReadAsInteger(
        kCalculate, QStringLiteral("GRUPOWANIE"), 0);
    const QString grupa = TekstJesliJest(d, QStringLiteral("GRUPA")) + u' ' + opisRodzaju;
    const auto poziomy = [&d](const QString& p1, const QString& p2) {
        UstawJesliJest(d, QStringLiteral("Poziom1"), p1);
        UstawJesliJest(d, QStringLiteral("Poziom2"), p2);
    };
    if (poziom == 1)
        poziomy(TekstJesliJest(d, QStringLiteral("Z_NAZWA")), grupa);
    else if (poziom == 2)
        poziomy(grupa, TekstJesliJest(d, QStringLiteral("Z_NAZWA")));
    else if (poziom == 3)
        poziomy(grupa, TekstJesliJest(d, QStringLiteral("SWW")) + u' ' + klasyfikacja);
}

bool TdmSrodki::RozliczenieInwentFiltr(KvnDataSet& d) {
    const bool linia = LiczbaJesliJest(d, QStringLiteral("DOKUMENT")) > 0;
    const bool rowne =
        LiczbaJesliJest(d, QStringLiteral("ILOSC_1")) == LiczbaJesliJest(d, QStringLiteral("EWIDENCJA"));
    switch (FZakresRoznicRozliczInwent) {
    case 1:
        if (linia && rowne)
            return false;
        break;
    case 2:
        if (!linia || !rowne)
            return false;
        break;
    case 3:
        if (!linia)
            return false;
        break;
    case 4:
        if (linia)
            return false;
        break;
    default:
        break;
    }
    const bool zgodne =
        LiczbaJesliJest(d, QStringLiteral("ZAKLAD")) == LiczbaJesliJest(d, QStringLiteral("IN_ZAKLAD"));
    if (FZgodnoscZakladowRozliczInwent == 1 && !(linia && zgodne))
        return false;
    if (FZgodnoscZakladowRozliczInwent == 2 && !(linia && !zgodne))
        return false;
    if (LiczbaJesliJest(d, QStringLiteral("KLUCZ")) <= 0)
        return true;
    return StanPrzyjety(d, FStanRozlInwent, m_odczytRozliczenia.get());
}
