// The classification of assets, the accounts of an asset and the conditions on assets that the
// lists and the look-up share.
#include "accounting/oFinanse.h"
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

#include <QVariant>

using namespace srodki;

namespace {

// A number of a list field: 0 when the named value is not a number.
int Wartosc(const TKvnOpenDataObject& o, const char* name) {
    return Liczba(o, name);
}

} // namespace

// --- Classification --------------------------------------------------------------------------------------

void TdmSrodki::KlasyfikacjaOtwarcie(const QString& AGrupa) {
    TKvnClientDataSet& d = *m_klasyfikacja;
    d.Close();
    if (AGrupa.trimmed().isEmpty())
        d.QuickExecSQL({QStringLiteral("SELECT * FROM KlasyfikacjaSrodkow ORDER BY Grupa, Kst")});
    else
        d.QuickExecSQL(
            {QStringLiteral("SELECT * FROM KlasyfikacjaSrodkow WHERE Grupa = :g ORDER BY Grupa, Kst")},
            {AGrupa.trimmed()});
}

void TdmSrodki::KlasyfikacjaAppend(const QString& AGrupa) {
    TKvnClientDataSet& d = *m_klasyfikacja;
    if (!d.Active())
        KlasyfikacjaOtwarcie(AGrupa);
    d.Append();
    if (!AGrupa.trimmed().isEmpty())
        PoleZbioru(d, QStringLiteral("GRUPA")).SetAsString(AGrupa.trimmed());
}

void TdmSrodki::KlasyfikacjaZapisz() {
    if (!Edytowany(*m_klasyfikacja) && m_klasyfikacja->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] { KvnRegisterDataSet(this, *m_klasyfikacja).Save(); });
    m_klasyfikacjeWczytane = false;
}

void TdmSrodki::KlasyfikacjaAnuluj() {
    KvnRegisterDataSet(this, *m_klasyfikacja).Cancel();
}

void TdmSrodki::KlasyfikacjaUsun() {
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_klasyfikacja); });
    m_klasyfikacjeWczytane = false;
}

QString TdmSrodki::SlownikKlasyfikacji() {
    KlasyfikacjaOtwarcie(QString());
    TKvnParamList slownik;
    TKvnClientDataSet& d = *m_klasyfikacja;
    for (d.First(); !d.Eof(); d.Next())
        slownik.WriteAsString(TekstJesliJest(d, QStringLiteral("GRUPA")),
                              TekstJesliJest(d, QStringLiteral("KST")),
                              TekstJesliJest(d, QStringLiteral("NAZWA")));
    d.First();
    return slownik.ParamText();
}

// --- Asset accounts --------------------------------------------------------------------------------------

void TdmSrodki::KontaSrodkowOtwarcie(int ASrodek, int ARok) {
    TKvnClientDataSet& d = *m_kontaSrodkow;
    d.Close();
    d.QuickExecSQL(
        {QStringLiteral("SELECT * FROM KontaSrodkow WHERE SrodekTrwaly = :s AND Rok = :r ORDER BY Lp")},
        {ASrodek, ARok});
}

void TdmSrodki::KontaSrodkowAppend(int ASrodek, int ARok) {
    TKvnClientDataSet& d = *m_kontaSrodkow;
    if (!d.Active())
        KontaSrodkowOtwarcie(ASrodek, ARok);
    TKvnSqlQuery& q = Zapytanie("kontaSrodkowSuma");
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT MAX(Lp) AS LP, SUM(Procent) AS PROCENT FROM KontaSrodkow"),
         QStringLiteral("WHERE SrodekTrwaly = :s AND Rok = :r")},
        {ASrodek, ARok});
    const int lp = q.Eof() ? 0 : LiczbaKolumny(q, QStringLiteral("LP"));
    const double suma = q.Eof() ? 0 : RoundValue(LiczbaRzeczywistaKolumny(q, QStringLiteral("PROCENT")), 6);
    d.Append();
    PoleZbioru(d, QStringLiteral("SRODEKTRWALY")).SetAsInteger(ASrodek);
    PoleZbioru(d, QStringLiteral("ROK")).SetAsInteger(ARok);
    if (m_objFinanse)
        PoleZbioru(d, QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(m_objFinanse->Podmiot());
    if (suma < 100)
        PoleZbioru(d, QStringLiteral("PROCENT")).SetAsFloat(RoundValue(100 - suma, 6));
    PoleZbioru(d, QStringLiteral("LP")).SetAsInteger(lp + 1);
}

void TdmSrodki::KontaSrodkowZapisz() {
    if (!Edytowany(*m_kontaSrodkow) && m_kontaSrodkow->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] { KvnRegisterDataSet(this, *m_kontaSrodkow).Save(); });
}

void TdmSrodki::KontaSrodkowAnuluj() {
    KvnRegisterDataSet(this, *m_kontaSrodkow).Cancel();
}

void TdmSrodki::KontaSrodkowUsun() {
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_kontaSrodkow); });
}

void TdmSrodki::KontaSrodkowWyczysc() {
    if (m_kontaSrodkow->Active())
        m_kontaSrodkow->Close();
}

// --- Conditions on assets ----------------------------------------------------------------------------------

QString TdmSrodki::WarunkiSrodkow(const TKvnOpenDataObject& o, QVariantList& par) const {
    QString w;
    const auto dodaj = [&w](const QString& warunek) { AddText(w, QStringLiteral(" AND "), warunek); };
    if (const QString lista = Tekst(o, "Ksiegowosc"); !lista.isEmpty()) {
        QStringList znaczniki;
        for (const QString& kod : lista.split(u';', Qt::SkipEmptyParts)) {
            znaczniki << QStringLiteral(":ks%1").arg(znaczniki.size());
            par << kod.trimmed();
        }
        if (!znaczniki.isEmpty())
            dodaj(QStringLiteral("S.Ksiegowosc IN (") + znaczniki.join(QStringLiteral(", ")) + u')');
    }
    const bool wyposazenie = Logiczne(o, "Wyposazenie");
    dodaj(wyposazenie ? QStringLiteral("S.Ksiegowosc = :wyp")
                      : QStringLiteral("COALESCE(S.Ksiegowosc, '') <> :wyp"));
    par << QStringLiteral("2");
    // A name is found by its beginning with a capital, by the text anywhere as typed or in
    // capitals, and in a name written in capitals.
    if (const QString nazwa = Tekst(o, "NazwaSrodka"); !nazwa.isEmpty()) {
        dodaj(QStringLiteral(
            "(I.Nazwa LIKE :n1 OR I.Nazwa LIKE :n2 OR I.Nazwa LIKE :n3 OR UPPER(I.Nazwa) LIKE :n4)"));
        par << CapitalizeFirst(nazwa) + u'%' << u'%' + nazwa + u'%' << u'%' + nazwa.toUpper() + u'%'
            << u'%' + nazwa.toUpper() + u'%';
    }
    if (const QString nr = Tekst(o, "NrInwentSrodka"); !nr.isEmpty()) {
        dodaj(QStringLiteral("(S.Nr_inwent LIKE :i1 OR S.Nr_inwent LIKE :i2 OR S.Nr_inwent LIKE :i3 OR "
                             "UPPER(S.Nr_inwent) LIKE :i4)"));
        par << CapitalizeFirst(nr) + u'%' << nr + u'%' << nr.toUpper() + u'%' << nr.toUpper() + u'%';
    }
    const auto rowne = [&](const char* nazwa, const char* kolumna) {
        if (const QString v = Tekst(o, nazwa); !v.isEmpty()) {
            dodaj(QString::fromLatin1(kolumna) + QStringLiteral(" = :") + QString::fromLatin1(nazwa));
            par << v;
        }
    };
    rowne("StanSrodka", "S.Stan");
    rowne("Podzial", "S.Podzial");
    if (!wyposazenie) {
        const QString rodzaj = Tekst(o, "RodzajSrodka");
        if (rodzaj == u"0;1") {
            dodaj(QStringLiteral("S.Ksiegowosc IN ('0', '1')"));
        } else if (!rodzaj.isEmpty()) {
            dodaj(QStringLiteral("S.Ksiegowosc = :rodzaj"));
            par << rodzaj;
        }
        if (rodzaj == u"0")
            rowne("GrupaSrodka", "I.Grupa");
        rowne("Bilansowy", "S.Bilansowy");
        rowne("Cennosc", "S.Cennosc");
        rowne("TypAmo", "S.Typ_Amo");
    }
    if (const int odp = Wartosc(o, "Odpowiedzialny"); odp > 0) {
        dodaj(QStringLiteral("S.Odpowiedzialny = :odp"));
        par << odp;
    }
    return w;
}

// --- Events of the classification and accounts
// ---------------------------------------------------------------

void TdmSrodki::UstawZdarzeniaKlasyfikacji() {
    using namespace KvnFieldTypes;
    m_klasyfikacja->KvnCalcMode = kvncmOnDataSet;
    AddFields(*m_klasyfikacja, {{"OpisGrupy", S, 50}}, KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_klasyfikacja->OnCalcFields = [this](KvnDataSet& d) {
        UstawJesliJest(d, QStringLiteral("OpisGrupy"),
                       ParametryPodmiotu().ReadAsString(QStringLiteral("GrupySrodkow"),
                                                        TekstJesliJest(d, QStringLiteral("GRUPA"))));
    };
    m_klasyfikacja->BeforePost = [this](KvnDataSet& d) {
        const QString grupa = TekstJesliJest(d, QStringLiteral("GRUPA"));
        const QString kst = TekstJesliJest(d, QStringLiteral("KST"));
        if (grupa.isEmpty() || kst.isEmpty() || TekstJesliJest(d, QStringLiteral("NAZWA")).isEmpty())
            throw EKvnError(QStringLiteral("Niekompletny opis klasyfikacji"));
        if (!kst.startsWith(grupa))
            throw EKvnError(QStringLiteral("Pierwszy znak klasyfikacji musi odpowiadać grupie"));
        if (kst.size() == 1)
            throw EKvnError(QStringLiteral("Za krótki symbol klasyfikacji"));
        // A code that is already there would make the name looked up by group and code ambiguous:
        // refused when a row is added and when an edit moves a row onto another's code.
        const bool nowy = d.State() == KvnDataSetState::Insert;
        const bool zmianaKodu =
            !nowy && (PoleZbioru(d, QStringLiteral("GRUPA")).OldValue().toString().trimmed() != grupa ||
                      PoleZbioru(d, QStringLiteral("KST")).OldValue().toString().trimmed() != kst);
        if ((nowy || zmianaKodu) &&
            TdmDataBase::GlobalRequired().IsRecord(
                Zapytanie("klasyfikacjaPowtorzenie"),
                {QStringLiteral("SELECT FIRST 1 1 FROM KlasyfikacjaSrodkow WHERE Grupa = :g AND Kst = :k")},
                {grupa, kst}))
            throw EKvnError(QStringLiteral("Występuje już pozycja dla podanej grupy i symbolu klasyfikacji"));
    };
    m_klasyfikacja->BeforeDelete = [this](KvnDataSet& d) {
        if (TdmDataBase::GlobalRequired().IsRecord(
                Zapytanie("klasyfikacjaUzywana"),
                {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale S JOIN Indeks I ON I.Klucz = S.Srodek"),
                 QStringLiteral("WHERE I.Grupa = :g AND I.Sww = :k")},
                {TekstJesliJest(d, QStringLiteral("GRUPA")), TekstJesliJest(d, QStringLiteral("KST"))}))
            throw EKvnError(QStringLiteral("Występują środki trwałe dla klasyfikacji"));
    };

    m_kontaSrodkow->KvnCalcMode = kvncmOnDataSet;
    AddFields(*m_kontaSrodkow, {{"NazwaKonta", S, 150}, {"SymbolKonta", S, 40}}, KvnFieldKind::Calculated,
              KvnAddFields::Missing);
    m_kontaSrodkow->BeforePost = [](KvnDataSet& d) {
        if (TekstJesliJest(d, QStringLiteral("KLUCZE")).isEmpty())
            throw EKvnError(QStringLiteral("Brak konta księgowego"));
        if (TekstJesliJest(d, QStringLiteral("EWIDENCJA")).isEmpty()) {
            const double procent = LiczbaRzeczywistaJesliJest(d, QStringLiteral("PROCENT"));
            if (PoleZbioru(d, QStringLiteral("PROCENT")).IsNull() || procent <= 0 || procent > 100)
                throw EKvnError(QStringLiteral("Brak lub błędny procent"));
        } else {
            PoleZbioru(d, QStringLiteral("PROCENT")).SetAsFloat(0);
        }
    };
    m_kontaSrodkow->OnCalcFields = [this](KvnDataSet& d) {
        if (!m_roczne)
            return;
        QString symbol, nazwa, anazwa, bilans;
        bool ewidencja = false;
        m_roczne->PlanKont().SymbolNazwaKonta(TekstJesliJest(d, QStringLiteral("KLUCZE")),
                                              TekstJesliJest(d, QStringLiteral("TYPDOTYCZY")),
                                              LiczbaJesliJest(d, QStringLiteral("DOTYCZY")), symbol, nazwa,
                                              anazwa, bilans, ewidencja, true, true);
        UstawJesliJest(d, QStringLiteral("SymbolKonta"), symbol);
        UstawJesliJest(d, QStringLiteral("NazwaKonta"), nazwa);
    };
}

TKvnParamList& TdmSrodki::ParametryPodmiotu() const {
    return PodmiotParams(m_objFinanse ? m_objFinanse->Podmiot() : 0);
}
