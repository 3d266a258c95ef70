#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiLinie.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QScopeGuard>
#include <QVariant>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

using namespace srodki;

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaNaglowka[] = {
    {"OpisDokumentu", S, 30},   {"OpisFirmy", S, 60},   {"OpisZakladu", S, 40},
    {"OpisZakladuPoch", S, 40}, {"OpisImportu", S, 10},
};
const KvnFieldSpec kPolaPozycji[] = {
    {"OpisSrodka", S, 70},  {"OpisSrodkaPrzeniesionego", S, 70},
    {"Ksiegowosc", S, 15},  {"Wartosc", F, 0},
    {"Amortyzacja", F, 0},  {"Wartosc1", F, 0},
    {"Amortyzacja1", F, 0},
};

// The 22 amounts a line remembers when it is put into edit.
const char* const kKwotyPozycji[] = {
    "WPRZYCHOD",  "WROZCHOD",  "APRZYCHOD", "AROZCHOD", "WBO",       "ABO",       "WKOREKTA",   "AKOREKTA",
    "KUP",        "NKUP",      "NKUP8",     "AKUP",     "ANKUP",     "ANKUP8",    "WPRZYCHOD1", "WROZCHOD1",
    "APRZYCHOD1", "AROZCHOD1", "WBO1",      "ABO1",     "WKOREKTA1", "AKOREKTA1", "VAT",        "BRUTTO"};

// Their names, made once: a line's memory and zero-filling walk them at every line.
const std::array<QString, std::size(kKwotyPozycji)>& KwotyPozycji() {
    static const auto nazwy = [] {
        std::array<QString, std::size(kKwotyPozycji)> n;
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = QString::fromLatin1(kKwotyPozycji[i]);
        return n;
    }();
    return nazwy;
}

const int kDlugoscNumeru = 15;

// A number stored right-aligned; the text read as a whole number, 0 when it is not one.
qint64 NumerCalkowity(const QString& tekst) {
    bool ok = false;
    const qint64 n = tekst.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

double Cztery(double value) {
    return KvnCurrency::FromDouble(value).ToDouble();
}

struct Straz {
    bool& flaga;
    bool poprzednia;
    explicit Straz(bool& f) : flaga(f), poprzednia(f) { flaga = true; }
    ~Straz() { flaga = poprzednia; }
};

} // namespace

// --- Headers -------------------------------------------------------------------------------------------

void TdmSrodki::UstawZdarzeniaDokumentow() {
    KvnDataSet& d = *m_dokumenty;
    m_dokumenty->KvnCalcMode = kvncmOnDataSet;
    AddFields(d, kPolaNaglowka, KvnFieldKind::Calculated, KvnAddFields::Missing);
    d.OnCalcFields = [this](KvnDataSet& h) { DokumentySrodkowOblicz(h); };
    d.AfterInsert = [this](KvnDataSet&) {
        TKvnParamList& stan = m_dokumenty->KvnDataSetCustomState();
        stan.WriteAsString(QStringLiteral("VAT"), QStringLiteral("VATTYP"), QString());
        stan.WriteAsString(QStringLiteral("VAT"), QStringLiteral("DLAURZEDU"), QString());
    };
    d.AfterEdit = [this](KvnDataSet& h) {
        TKvnParamList& stan = m_dokumenty->KvnDataSetCustomState();
        stan.WriteAsString(QStringLiteral("VAT"), QStringLiteral("VATTYP"),
                           TekstJesliJest(h, QStringLiteral("VATTYP")));
        stan.WriteAsString(QStringLiteral("VAT"), QStringLiteral("DLAURZEDU"),
                           TekstJesliJest(h, QStringLiteral("DLAURZEDU")));
    };
    d.BeforePost = [this](KvnDataSet& h) {
        for (const char* pole : {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WPRZYCHOD1", "WROZCHOD1",
                                 "APRZYCHOD1", "AROZCHOD1"})
            if (PoleZbioru(h, QString::fromLatin1(pole)).IsNull())
                PoleZbioru(h, QString::fromLatin1(pole)).SetAsInteger(0);
        PoleZbioru(h, QStringLiteral("NR_DOKUM"))
            .SetAsString(PadLeft(TekstJesliJest(h, QStringLiteral("NR_DOKUM")), kDlugoscNumeru, u' '));
        UzgodnijNumerKsiegowy();
    };
    d.AfterScroll = [this](KvnDataSet&) {
        if (SynchronizacjaDokumentow)
            SynchronizujDokument();
    };
}

void TdmSrodki::DokumentySrodkowOblicz(KvnDataSet& h) {
    if (WCzasieImportu)
        return;
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    QString numer = TekstJesliJest(h, QStringLiteral("NR_DOKUM")) + u'/' +
                    TekstJesliJest(h, QStringLiteral("TYP_NALICZENIA")) + u'/' +
                    TekstJesliJest(h, QStringLiteral("TYP_DOKUM")) + u'/' +
                    QString::number(LiczbaJesliJest(h, QStringLiteral("MIESIAC"))) + u'/' +
                    QString::number(LiczbaJesliJest(h, QStringLiteral("ROK")));
    if (TekstJesliJest(h, QStringLiteral("KOREKTA")) == u"T")
        numer += QStringLiteral("/K");
    UstawJesliJest(h, QStringLiteral("OpisDokumentu"), numer);
    UstawJesliJest(
        h, QStringLiteral("OpisFirmy"),
        OpisObiektuZapytaniem(q, QStringLiteral("K"), LiczbaJesliJest(h, QStringLiteral("FIRMA"))));
    UstawJesliJest(
        h, QStringLiteral("OpisZakladu"),
        OpisObiektuZapytaniem(q, QStringLiteral("M"), LiczbaJesliJest(h, QStringLiteral("ZAKLAD"))));
    UstawJesliJest(
        h, QStringLiteral("OpisZakladuPoch"),
        OpisObiektuZapytaniem(q, QStringLiteral("M"), LiczbaJesliJest(h, QStringLiteral("ZAKLAD_POCH"))));
    UstawJesliJest(h, QStringLiteral("OpisImportu"),
                   TekstJesliJest(h, QStringLiteral("ZIMPORTU")) == u"T" ? QStringLiteral("Z importu")
                                                                         : QString());
}

void TdmSrodki::DokumentySrodkowOtwarcie(int ADok) {
    m_dokumenty->Close();
    m_dokumenty->QuickExecSQL({QStringLiteral("SELECT * FROM DokumentySrodkow WHERE Klucz = :k")}, {ADok});
}

bool TdmSrodki::DotyczyVat() const {
    return m_dk && m_dk->DefinicjaDokKsiegowego() > 0 && m_dk->OpisDefDokksiegowego() &&
           m_dk->OpisDefDokksiegowego()->DotyczyRejestruVat();
}

void TdmSrodki::DokumentySrodkowAppend(int AZaklad, bool AKorekta) {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_DOKUMENTYSRODKOW"));
    if (!m_dokumenty->Active())
        DokumentySrodkowOtwarcie(klucz);
    KvnDataSet& h = *m_dokumenty;
    h.Append();
    PoleZbioru(h, QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    PoleZbioru(h, QStringLiteral("ROK")).SetAsInteger(m_rok);
    PoleZbioru(h, QStringLiteral("MIESIAC")).SetAsInteger(m_miesiac);
    PoleZbioru(h, QStringLiteral("TYP_NALICZENIA")).SetAsString(Typ_naliczenia);
    PoleZbioru(h, QStringLiteral("TYP_DOKUM")).SetAsString(Typ_dokum);
    PoleZbioru(h, QStringLiteral("TYPSRODKOW"))
        .SetAsString(CzyWyposazenie ? QStringLiteral("W") : QStringLiteral("S"));
    QDate data = KvnClock::Instance().Now().date();
    if (const QDate pierwszy = PeriodFirstDay(m_rok, m_miesiac); pierwszy > data)
        data = pierwszy;
    if (const QDate ostatni = PeriodLastDay(m_rok, m_miesiac); ostatni < data)
        data = ostatni;
    PoleZbioru(h, QStringLiteral("DATA_WYST")).SetAsDateTime(data.startOfDay());
    if (AZaklad > 0)
        PoleZbioru(h, QStringLiteral("ZAKLAD")).SetAsInteger(AZaklad);
    if (Typ_naliczenia == u"P" && DotyczyVat()) {
        if (MaWiersz(m_dk->DokumentyKsiegowe()))
            PoleZbioru(h, QStringLiteral("VATTYP"))
                .SetAsString(TekstJesliJest(*m_dk->DokumentyKsiegowe(), QStringLiteral("VATTYP")));
        PoleZbioru(h, QStringLiteral("DLAURZEDU")).SetAsString(QStringLiteral("ZP"));
    }
    if (AKorekta)
        PoleZbioru(h, QStringLiteral("KOREKTA")).SetAsString(QStringLiteral("T"));
    PobierzNumerDokumentu();
}

void TdmSrodki::PobierzNumerDokumentu() {
    KvnDataSet& h = *m_dokumenty;
    const bool korekta = TekstJesliJest(h, QStringLiteral("KOREKTA")) == u"T";
    TKvnSqlQuery& q = Zapytanie(m_qDokumenty);
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT Nr_dokum FROM DokumentySrodkow WHERE Rok = :r AND Miesiac = :m AND"),
         QStringLiteral("  Typ_naliczenia = :t AND Typ_dokum = :p AND"),
         korekta ? QStringLiteral("  Korekta = 'T'") : QStringLiteral("  COALESCE(Korekta, '') <> 'T'"),
         QStringLiteral("ORDER BY Nr_dokum DESC")},
        {LiczbaJesliJest(h, QStringLiteral("ROK")), LiczbaJesliJest(h, QStringLiteral("MIESIAC")),
         TekstJesliJest(h, QStringLiteral("TYP_NALICZENIA")),
         TekstJesliJest(h, QStringLiteral("TYP_DOKUM"))});
    qint64 numer = 0;
    for (; !q.Eof() && numer <= 0; q.Next())
        numer = NumerCalkowity(TekstKolumny(q, QStringLiteral("NR_DOKUM")));
    PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(QString::number(numer + 1));
}

void TdmSrodki::DokumentySrodkowTestuj() {
    KvnDataSet& h = *m_dokumenty;
    const QDateTime data = PoleZbioru(h, QStringLiteral("DATA_WYST")).AsDateTime();
    if (!data.isValid() || data.date().year() != LiczbaJesliJest(h, QStringLiteral("ROK")) ||
        data.date().month() != LiczbaJesliJest(h, QStringLiteral("MIESIAC")))
        throw EKvnError(QStringLiteral("Niezgodność daty z okresem ewidencyjnym"));
    if (LiczbaJesliJest(h, QStringLiteral("ZAKLAD")) == 0)
        throw EKvnError(QStringLiteral("Brak jednostki organizacyjnej"));
    const bool nowy = h.State() == KvnDataSetState::Insert;
    if (nowy && TekstJesliJest(h, QStringLiteral("NR_DOKUM")).isEmpty())
        PobierzNumerDokumentu();
    if (TekstJesliJest(h, QStringLiteral("NR_DOKUM")).isEmpty())
        throw EKvnError(QStringLiteral("Brak numeru dokumentu"));
    PoleZbioru(h, QStringLiteral("NR_DOKUM"))
        .SetAsString(PadLeft(TekstJesliJest(h, QStringLiteral("NR_DOKUM")), kDlugoscNumeru, u' '));
    const QString kind = TekstJesliJest(h, QStringLiteral("TYP_NALICZENIA"));
    if (kind == u"-" && nowy &&
        LiczbaJesliJest(h, QStringLiteral("ZAKLAD")) == LiczbaJesliJest(h, QStringLiteral("ZAKLAD_POCH")) &&
        !Question(QStringLiteral("Czy przeniesienie w ramach jednostki ?")))
        throw EKvnAbort();
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    TKvnSqlQuery& q = Zapytanie(m_qDokumenty);
    const bool korekta = TekstJesliJest(h, QStringLiteral("KOREKTA")) == u"T";
    if (baza.IsRecord(
            q,
            {QStringLiteral("SELECT FIRST 1 1 FROM DokumentySrodkow WHERE Rok = :r AND Miesiac = :m AND"),
             QStringLiteral(
                 "  Typ_naliczenia = :t AND Typ_dokum = :p AND TRIM(Nr_dokum) = :n AND Klucz <> :k AND"),
             korekta ? QStringLiteral("  Korekta = 'T'") : QStringLiteral("  COALESCE(Korekta, '') <> 'T'")},
            {LiczbaJesliJest(h, QStringLiteral("ROK")), LiczbaJesliJest(h, QStringLiteral("MIESIAC")), kind,
             TekstJesliJest(h, QStringLiteral("TYP_DOKUM")), TekstJesliJest(h, QStringLiteral("NR_DOKUM")),
             LiczbaJesliJest(h, QStringLiteral("KLUCZ"))}))
        throw EKvnError(QStringLiteral("Powtórzony numer dokumentu"));
    if (kind == u"A" &&
        baza.IsRecord(
            q,
            {QStringLiteral("SELECT FIRST 1 1 FROM DokumentySrodkow WHERE Typ_naliczenia = 'A' AND"),
             QStringLiteral("  Zaklad = :z AND Rok = :r AND Miesiac = :m AND Klucz <> :k")},
            {LiczbaJesliJest(h, QStringLiteral("ZAKLAD")), LiczbaJesliJest(h, QStringLiteral("ROK")),
             LiczbaJesliJest(h, QStringLiteral("MIESIAC")), LiczbaJesliJest(h, QStringLiteral("KLUCZ"))}))
        throw EKvnError(QStringLiteral("Istnieje już dokument amortyzacyjny dla jednostki w danym miesiącu"));
}

void TdmSrodki::DokumentySrodkowZapisz() {
    KvnDataSet& h = *m_dokumenty;
    if (!Edytowany(h))
        return;
    WTransakcji(this, [&] {
        // A new document takes its number from the series' counter, locked until the transaction
        // ends, so two workstations never store one number; a depreciation document of the unit
        // and month is looked for again under that lock.
        if (h.State() == KvnDataSetState::Insert) {
            const bool korekta = TekstJesliJest(h, QStringLiteral("KOREKTA")) == u"T";
            const QString seria = QStringLiteral("DOKUMENTYSRODKOW.%1.%2.%3.%4.%5")
                                      .arg(LiczbaJesliJest(h, QStringLiteral("ROK")))
                                      .arg(LiczbaJesliJest(h, QStringLiteral("MIESIAC")))
                                      .arg(TekstJesliJest(h, QStringLiteral("TYP_NALICZENIA")),
                                           TekstJesliJest(h, QStringLiteral("TYP_DOKUM")),
                                           korekta ? QStringLiteral("K") : QStringLiteral("Z"));
            const QString tekst = TekstJesliJest(h, QStringLiteral("NR_DOKUM"));
            const qint64 wpisany = NumerCalkowity(tekst);
            // A number that is no plain number is the person's own: it stays, checked by the test.
            if (tekst.isEmpty() || wpisany > 0) {
                TKvnNumerator numerator(TdmDataBase::GlobalRequired());
                const qint64 numer = numerator.Next(seria, [this] {
                    const QString zapamietany = TekstJesliJest(*m_dokumenty, QStringLiteral("NR_DOKUM"));
                    PobierzNumerDokumentu();
                    const qint64 n =
                        NumerCalkowity(TekstJesliJest(*m_dokumenty, QStringLiteral("NR_DOKUM"))) - 1;
                    PoleZbioru(*m_dokumenty, QStringLiteral("NR_DOKUM")).SetAsString(zapamietany);
                    return n;
                });
                // A number typed above the counter's stays; the proposal gives way to the counter.
                if (wpisany < numer)
                    PoleZbioru(h, QStringLiteral("NR_DOKUM")).SetAsString(QString::number(numer));
            }
            if (TekstJesliJest(h, QStringLiteral("TYP_NALICZENIA")) == u"A")
                DokumentySrodkowTestuj();
        } else {
            // The lines read with their document's period and date are read anew when these move.
            for (const char* pole : {"ROK", "MIESIAC", "DATA_WYST"})
                if (PoleZbioru(h, QString::fromLatin1(pole)).OldValue() !=
                    PoleZbioru(h, QString::fromLatin1(pole)).AsVariant()) {
                    ZapomnijSrodkiDokumentu();
                    break;
                }
        }
        KvnRegisterDataSet(this, *m_dokumenty).Save();
    });
}

void TdmSrodki::DokumentySrodkowAnuluj() {
    KvnRegisterDataSet(this, *m_dokumenty).Cancel();
}

void TdmSrodki::DokumentySrodkowUsun() {
    ZapomnijSrodkiDokumentu();
    WTransakcji(this, [this] { UsunBiezacyWiersz(this, *m_dokumenty); });
}

void TdmSrodki::DokumentySrodkowWyczysc() {
    m_srodkiDokumentu.reset();
    if (m_dokumenty->Active())
        m_dokumenty->Close();
    PozycjeDokSrodkowWyczysc();
}

void TdmSrodki::SynchronizujDokument() {
    m_pozycje->Close();
    const int klucz = MaWiersz(*m_dokumenty) ? LiczbaJesliJest(*m_dokumenty, QStringLiteral("KLUCZ")) : 0;
    if (klucz < 1)
        return;
    PozycjeDokSrodkowOtwarcie(klucz);
    if (m_modulZestawu)
        m_modulZestawu->PozycjeDokSrodkowOtwarcie(klucz, true);
}

void TdmSrodki::SynchronizujPozycje() {
    SrodkiWyczysc();
    if (const int s = LiczbaJesliJest(*m_pozycje, QStringLiteral("SRODEKWEWIDENCJI")); s > 0)
        SrodkiOtworz(s);
    if (m_przeniesienie) {
        m_przeniesienie->SrodkiWyczysc();
        if (const int p = LiczbaJesliJest(*m_pozycje, QStringLiteral("SRODEKPRZENIESIONY")); p > 0)
            m_przeniesienie->SrodkiOtworz(p);
    }
}

// --- Lines ----------------------------------------------------------------------------------------------

void TdmSrodki::PozycjeDoPamieci(bool zero) {
    // The same names every time: their entries are written over rather than made again.
    for (const QString& pole : KwotyPozycji())
        m_pamiec[pole] = zero ? 0.0 : Cztery(LiczbaRzeczywistaJesliJest(*m_pozycje, pole));
    FIlosc = zero ? 0 : LiczbaJesliJest(*m_pozycje, QStringLiteral("ILOSC"));
    FTypVat = zero ? QString() : TekstJesliJest(*m_pozycje, QStringLiteral("TYPVAT"));
}

void TdmSrodki::UstawZdarzeniaPozycji() {
    KvnDataSet& d = *m_pozycje;
    m_pozycje->KvnCalcMode = kvncmOnDataSet;
    AddFields(d, kPolaPozycji, KvnFieldKind::Calculated, KvnAddFields::Missing);
    d.OnCalcFields = [this](KvnDataSet& l) { PozycjeDokSrodkowOblicz(l); };
    d.AfterInsert = [this](KvnDataSet&) { PozycjeDoPamieci(true); };
    d.AfterEdit = [this](KvnDataSet&) { PozycjeDoPamieci(false); };
    d.BeforePost = [](KvnDataSet& l) {
        for (const QString& pole : KwotyPozycji())
            if (KvnField& f = PoleZbioru(l, pole); f.IsNull())
                f.SetAsInteger(0);
        if (KvnField& f = PoleZbioru(l, QStringLiteral("ILOSC")); f.IsNull())
            f.SetAsInteger(0);
    };
    d.AfterDelete = [this](KvnDataSet&) { PozycjaPoUsunieciu(); };
    d.AfterScroll = [this](KvnDataSet&) {
        if (SynchronizacjaDokumentow)
            SynchronizujPozycje();
    };
    d.AfterOpen = [this](KvnDataSet& l) {
        PoleZbioru(l, QStringLiteral("ILOSC")).OnChange = [this](KvnField&) { ZmianaIlosci(); };
        PoleZbioru(l, QStringLiteral("WPRZYCHOD")).OnChange = [this, &l](KvnField&) {
            ZmianaVatu("WPRZYCHOD");
            if (TekstJesliJest(l, QStringLiteral("Ksiegowosc")) == u"2" ||
                TekstJesliJest(*m_srodki, QStringLiteral("KSIEGOWOSC")) == u"2")
                PoleZbioru(l, QStringLiteral("APRZYCHOD"))
                    .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD")));
        };
        for (const QString& s : {QString(), QStringLiteral("1")}) {
            PoleZbioru(l, QStringLiteral("WROZCHOD") + s).OnChange = [this, &l, s](KvnField&) {
                const double wr = Cztery(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WROZCHOD") + s));
                if (l.State() == KvnDataSetState::Insert &&
                    TekstJesliJest(l, QStringLiteral("TYP_NALICZENIA")) == u"K" && wr != 0) {
                    const double w = LiczbaRzeczywistaJesliJest(*m_srodki, QStringLiteral("Wart_ogolem") + s);
                    const double udzial = w > 0 ? wr / w : 0;
                    PoleZbioru(l, QStringLiteral("AROZCHOD") + s)
                        .SetAsFloat(
                            R2(LiczbaRzeczywistaJesliJest(*m_srodki, QStringLiteral("Amort_ogolem") + s) *
                               udzial));
                }
                if (s.isEmpty() && !FZmianyIlosci && (Typ_naliczenia == u"-" || Typ_naliczenia == u"U") &&
                    TekstJesliJest(*m_srodki, QStringLiteral("KSIEGOWOSC")) == u"2")
                    PoleZbioru(l, QStringLiteral("AROZCHOD")).SetAsFloat(wr);
            };
        }
        PoleZbioru(l, QStringLiteral("TYPVAT")).OnChange = [this](KvnField&) { ZmianaVatu("TYPVAT"); };
        PoleZbioru(l, QStringLiteral("VAT")).OnChange = [this](KvnField&) { ZmianaVatu("VAT"); };
        PoleZbioru(l, QStringLiteral("BRUTTO")).OnChange = [this](KvnField&) { ZmianaVatu("BRUTTO"); };
        PoleZbioru(l, QStringLiteral("WBO")).OnChange = [&l](KvnField&) {
            PoleZbioru(l, QStringLiteral("ABO"))
                .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WBO")));
        };
        PoleZbioru(l, QStringLiteral("WPRZYCHOD1")).OnChange = [this, &l](KvnField&) {
            if (l.State() == KvnDataSetState::Insert &&
                TekstJesliJest(*m_srodki, QStringLiteral("KSIEGOWOSC")) == u"2")
                PoleZbioru(l, QStringLiteral("APRZYCHOD1"))
                    .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD1")));
        };
        PoleZbioru(l, QStringLiteral("WBO1")).OnChange = [this, &l](KvnField&) {
            if (!WCzasieImportu)
                PoleZbioru(l, QStringLiteral("ABO1"))
                    .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WBO1")));
        };
    };
}

void TdmSrodki::PozycjeDokSrodkowOblicz(KvnDataSet& l) {
    if (WCzasieImportu)
        return;
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    // The asset of a depreciation document's line was read with the document's others.
    const int s = LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI"));
    const TSrodekDokumentu* dokumentu = SrodekDokumentu(s, 0);
    QString opis;
    if (const int srodek = LiczbaJesliJest(l, QStringLiteral("SRODEK"));
        dokumentu && dokumentu->srodek == srodek) {
        opis = dokumentu->nazwa;
    } else if (TKvnSqlQuery& q = Zapytanie("nazwaIndeksu");
               srodek > 0 &&
               baza.IsRecord(q, {QStringLiteral("SELECT Nazwa FROM Indeks WHERE Klucz = :k")}, {srodek})) {
        opis = Tekst(q, "NAZWA");
    }
    std::optional<std::pair<QString, QString>> srodek;
    if (dokumentu) {
        srodek.emplace(dokumentu->nrInwent, dokumentu->ksiegowosc);
    } else if (TKvnSqlQuery& q = Zapytanie("opisSrodka");
               s > 0 &&
               baza.IsRecord(
                   q, {QStringLiteral("SELECT Nr_inwent, Ksiegowosc FROM SrodkiTrwale WHERE Klucz = :k")},
                   {s})) {
        srodek.emplace(Tekst(q, "NR_INWENT"), Tekst(q, "KSIEGOWOSC"));
    }
    if (srodek) {
        const QString& nr = srodek->first;
        if (!opis.isEmpty() && !nr.isEmpty())
            opis += QStringLiteral(", nr inwent. ");
        opis += nr;
        UstawJesliJest(l, QStringLiteral("Ksiegowosc"), srodek->second);
    }
    UstawJesliJest(l, QStringLiteral("OpisSrodka"), opis);
    TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
    if (const int p = LiczbaJesliJest(l, QStringLiteral("SRODEKPRZENIESIONY"));
        p > 0 && baza.IsRecord(q,
                               {QStringLiteral("SELECT I.Nazwa, S.Nr_inwent FROM SrodkiTrwale S LEFT JOIN "
                                               "Indeks I ON I.Klucz = S.Srodek WHERE S.Klucz = :k")},
                               {p}))
        UstawJesliJest(l, QStringLiteral("OpisSrodkaPrzeniesionego"),
                       Tekst(q, "NAZWA") + QStringLiteral(", nr_inwent. ") + Tekst(q, "NR_INWENT"));
    for (const QString& s : {QString(), QStringLiteral("1")}) {
        UstawJesliJest(l, QStringLiteral("Wartosc") + s,
                       LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD") + s) -
                           LiczbaRzeczywistaJesliJest(l, QStringLiteral("WROZCHOD") + s));
        UstawJesliJest(l, QStringLiteral("Amortyzacja") + s,
                       LiczbaRzeczywistaJesliJest(l, QStringLiteral("APRZYCHOD") + s) -
                           LiczbaRzeczywistaJesliJest(l, QStringLiteral("AROZCHOD") + s));
    }
}

void TdmSrodki::ZmianaIlosci() {
    if (Typ_naliczenia != u"-" && Typ_naliczenia != u"U")
        return;
    Straz straz(FZmianyIlosci);
    KvnDataSet& l = *m_pozycje;
    const KvnDataSet& s = *m_srodki;
    const QString ustawienie =
        Typ_naliczenia == u"U"
            ? UstawienieDefinicji(QStringLiteral("Likwidacja"), QStringLiteral("Wyksiegowanie"))
            : UstawienieDefinicji(QStringLiteral("Przeniesienie"), QStringLiteral("Wartosc"));
    const bool ogolem = ustawienie == u"B";
    const int Q = LiczbaJesliJest(s, QStringLiteral("ILOSC")) + FIlosc;
    const double udzial = Q > 0 ? double(LiczbaJesliJest(l, QStringLiteral("ILOSC"))) / Q : 1.0;
    for (const QString& p : {QString(), QStringLiteral("1")}) {
        const double w = ogolem ? LiczbaRzeczywistaJesliJest(s, QStringLiteral("Wart_ogolem") + p)
                                : LiczbaRzeczywistaJesliJest(s, QStringLiteral("WART_BIEZACA") + p);
        const double a = ogolem ? LiczbaRzeczywistaJesliJest(s, QStringLiteral("Amort_ogolem") + p)
                                : LiczbaRzeczywistaJesliJest(s, QStringLiteral("AMORT_BIEZACA") + p);
        PoleZbioru(l, QStringLiteral("WROZCHOD") + p)
            .SetAsFloat(R2((w + m_pamiec[QStringLiteral("WROZCHOD") + p]) * udzial));
        PoleZbioru(l, QStringLiteral("AROZCHOD") + p)
            .SetAsFloat(R2((a + m_pamiec[QStringLiteral("AROZCHOD") + p]) * udzial));
    }
}

double TdmSrodki::StawkaVat() const {
    return ProcentVat(m_rok, TekstJesliJest(*m_pozycje, QStringLiteral("TYPVAT")));
}

void TdmSrodki::ZmianaVatu(const char* pole) {
    KvnDataSet& l = *m_pozycje;
    if (FZmianyVat || TekstJesliJest(l, QStringLiteral("TYPVAT")).isEmpty())
        return;
    Straz straz(FZmianyVat);
    const QString p = QString::fromLatin1(pole);
    const double stawka = StawkaVat();
    const double netto = Cztery(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD")));
    if (p == u"WPRZYCHOD" || p == u"TYPVAT") {
        const double vat = R2(netto * stawka / 100);
        PoleZbioru(l, QStringLiteral("VAT")).SetAsFloat(vat);
        PoleZbioru(l, QStringLiteral("BRUTTO")).SetAsFloat(R2(vat + netto));
    } else if (p == u"VAT") {
        PoleZbioru(l, QStringLiteral("BRUTTO"))
            .SetAsFloat(R2(netto + Cztery(LiczbaRzeczywistaJesliJest(l, QStringLiteral("VAT")))));
    } else if (p == u"BRUTTO") {
        const double brutto = Cztery(LiczbaRzeczywistaJesliJest(l, QStringLiteral("BRUTTO")));
        const double wp = R2(brutto * 100 / (stawka + 100));
        PoleZbioru(l, QStringLiteral("WPRZYCHOD")).SetAsFloat(wp);
        PoleZbioru(l, QStringLiteral("VAT")).SetAsFloat(R2(brutto - wp));
    }
}

void TdmSrodki::PozycjeDokSrodkowOtwarcie(int ADok, bool AZestaw, int APozycja) {
    QStringList sql = {QStringLiteral("SELECT * FROM PozycjeDokSrodkow WHERE Dokument = :d")};
    QVariantList par = {ADok};
    if (AZestaw)
        sql << QStringLiteral("  AND Pozycja > 1");
    if (APozycja > 0) {
        sql << QStringLiteral("  AND Pozycja = :p");
        par << APozycja;
    }
    sql << QStringLiteral("ORDER BY Pozycja");
    m_pozycje->Close();
    m_pozycje->QuickExecSQL(sql, par);
}

void TdmSrodki::PozycjeDokSrodkowAppend(int ADok, bool AKorekta, int APozycja) {
    if (!m_pozycje->Active())
        PozycjeDokSrodkowOtwarcie(ADok);
    int pozycja = APozycja;
    if (pozycja <= 0) {
        TKvnSqlQuery& q = Zapytanie("najwyzszaPozycja");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            q,
            {QStringLiteral("SELECT MAX(Pozycja) AS NAJWYZSZA FROM PozycjeDokSrodkow WHERE Dokument = :d")},
            {ADok});
        pozycja = (q.Eof() ? 0 : LiczbaKolumny(q, QStringLiteral("NAJWYZSZA"))) + 1;
        // Lines appended and not yet stored count too.
        for (m_pozycje->First(); !m_pozycje->Eof(); m_pozycje->Next())
            pozycja = std::max(pozycja, LiczbaJesliJest(*m_pozycje, QStringLiteral("POZYCJA")) + 1);
    }
    KvnDataSet& l = *m_pozycje;
    l.Append();
    PoleZbioru(l, QStringLiteral("DOKUMENT")).SetAsInteger(ADok);
    PoleZbioru(l, QStringLiteral("POZYCJA")).SetAsInteger(pozycja);
    PoleZbioru(l, QStringLiteral("TYP_NALICZENIA")).SetAsString(Typ_naliczenia);
    if (Typ_naliczenia == u"P" && !AKorekta) {
        PoleZbioru(l, QStringLiteral("ILOSC")).SetAsInteger(1);
        if (DotyczyVat())
            PoleZbioru(l, QStringLiteral("TYPVAT"))
                .SetAsString(m_dk->OpisDefDokksiegowego()->DomyslnaStawkaVAT);
    }
}

double TdmSrodki::ZmianaPola(const char* pole) const {
    const QString nazwa = QString::fromLatin1(pole);
    const auto it = m_pamiec.find(nazwa);
    return Cztery(LiczbaRzeczywistaJesliJest(*m_pozycje, nazwa)) - (it == m_pamiec.end() ? 0.0 : it->second);
}

double TdmSrodki::ZmianaWPrzychodu() const {
    return ZmianaPola("WPRZYCHOD");
}
double TdmSrodki::ZmianaWRozchodu() const {
    return ZmianaPola("WROZCHOD");
}
double TdmSrodki::ZmianaAPrzychodu() const {
    return ZmianaPola("APRZYCHOD");
}
double TdmSrodki::ZmianaARozchodu() const {
    return ZmianaPola("AROZCHOD");
}
double TdmSrodki::ZmianaWPrzychodu1() const {
    return ZmianaPola("WPRZYCHOD1");
}
double TdmSrodki::ZmianaWRozchodu1() const {
    return ZmianaPola("WROZCHOD1");
}
double TdmSrodki::ZmianaAPrzychodu1() const {
    return ZmianaPola("APRZYCHOD1");
}
double TdmSrodki::ZmianaARozchodu1() const {
    return ZmianaPola("AROZCHOD1");
}
double TdmSrodki::ZmianaVat() const {
    return ZmianaPola("VAT");
}
double TdmSrodki::ZmianaBrutto() const {
    return ZmianaPola("BRUTTO");
}

void TdmSrodki::DoDokumentu(KvnDataSet& h, double wp, double wr, double ap, double ar, const QString& b) {
    const BezPrzeliczania bezNaglowka(h);
    const auto dodaj = [&h, &b](const char* pole, double w) {
        KvnField& f = PoleZbioru(h, QString::fromLatin1(pole) + b);
        f.SetAsFloat(R2(f.AsFloat() + w));
    };
    dodaj("WPRZYCHOD", wp);
    dodaj("WROZCHOD", wr);
    dodaj("APRZYCHOD", ap);
    dodaj("AROZCHOD", ar);
}

void TdmSrodki::PozycjeDokSrodkowTestujIPrzelicz(TKvnClientDataSet& ADokument) {
    KvnDataSet& l = *m_pozycje;
    const BezPrzeliczania bezLinii(l);
    const KvnDataSet& s = *m_srodki;
    const QString& k = Typ_naliczenia;
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    if (((k == u"P" && TekstJesliJest(ADokument, QStringLiteral("KOREKTA")) != u"T") || k == u"-" ||
         k == u"U") &&
        LiczbaJesliJest(l, QStringLiteral("ILOSC")) == 0)
        throw EKvnError(QStringLiteral("Brak ilości"));
    if (k == u"P") {
        bool wartosci = false;
        for (const char* pole : {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WPRZYCHOD1", "WROZCHOD1",
                                 "APRZYCHOD1", "AROZCHOD1"})
            wartosci = wartosci || LiczbaRzeczywistaJesliJest(l, QString::fromLatin1(pole)) != 0;
        if (wartosci &&
            baza.IsRecord(Zapytanie("czlonkowie"),
                          {QStringLiteral("SELECT FIRST 1 1 FROM SrodkiTrwale WHERE Zestaw = :z")},
                          {LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI"))}))
            throw EKvnError(QStringLiteral("W zestawie środków wartości występują tylko dla składników"));
    }
    if (k == u"A" && l.State() == KvnDataSetState::Insert) {
        const int srodek = LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI"));
        // The lines of a depreciation document's asset were read with the document's others.
        bool jest = false;
        if (const TSrodekDokumentu* dokumentu = SrodekDokumentu(srodek, 0)) {
            for (const TLiniaSrodka& linia : dokumentu->linie)
                jest = jest || (linia.typ == u'A' && linia.wEwidencji == srodek && linia.rok == m_rok &&
                                linia.miesiac == m_miesiac);
        } else {
            jest = baza.IsRecord(
                Zapytanie("amortyzacjaWMiesiacu"),
                {QStringLiteral(
                     "SELECT FIRST 1 1 FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = "
                     "P.Dokument + 0"),
                 QStringLiteral("WHERE P.Typ_naliczenia = 'A' AND P.SrodekWEwidencji = :s AND D.Rok = :r AND "
                                "D.Miesiac = :m")},
                {srodek, m_rok, m_miesiac});
        }
        if (jest)
            throw EKvnError(
                QStringLiteral("Istnieje już dokument amortyzacyjny dla środka w danym miesiącu"));
    }
    if ((k == u"U" || k == u"-") && TekstJesliJest(s, QStringLiteral("KSIEGOWOSC")) == u"2") {
        const double T = R2(LiczbaRzeczywistaJesliJest(s, QStringLiteral("Wart_ogolem")) +
                            m_pamiec[QStringLiteral("WROZCHOD")]);
        const double wr = R2(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WROZCHOD")));
        const int stan = LiczbaJesliJest(s, QStringLiteral("ILOSC")) + FIlosc;
        if (wr > T)
            throw EKvnError(QStringLiteral("Podana wartość przekracza wartość całkowitą"));
        if (LiczbaJesliJest(l, QStringLiteral("ILOSC")) > stan)
            throw EKvnError(QStringLiteral("Podana ilość przekracza aktualny stan"));
        if (LiczbaJesliJest(l, QStringLiteral("ILOSC")) == stan && wr < T)
            throw EKvnError(QStringLiteral("Podana wartość jest za mała"));
    }
    if (k == u"-") {
        for (const QString& p : {QString(), QStringLiteral("1")}) {
            PoleZbioru(l, QStringLiteral("WPRZYCHOD") + p)
                .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("WROZCHOD") + p));
            PoleZbioru(l, QStringLiteral("APRZYCHOD") + p)
                .SetAsFloat(LiczbaRzeczywistaJesliJest(l, QStringLiteral("AROZCHOD") + p));
        }
    }
    {
        Straz vat(FZmianyVat);
        Straz ilosci(FZmianyIlosci);
        for (const char* pole : {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WKOREKTA", "AKOREKTA",
                                 "WBO", "ABO", "WPRZYCHOD1", "WROZCHOD1", "APRZYCHOD1", "AROZCHOD1",
                                 "WKOREKTA1", "AKOREKTA1", "WBO1", "ABO1", "VAT", "BRUTTO"}) {
            KvnField& f = PoleZbioru(l, QString::fromLatin1(pole));
            if (!f.IsNull())
                f.SetAsFloat(R2(f.AsFloat()));
        }
    }
    const QString kl = TekstJesliJest(l, QStringLiteral("TYP_NALICZENIA"));
    if (kl == u"R" || kl == u"W")
        return;
    const auto D = [this, &l](const char* pole) {
        const QString nazwa = QString::fromLatin1(pole);
        return R2(Cztery(LiczbaRzeczywistaJesliJest(l, nazwa)) - m_pamiec[nazwa]);
    };
    const int ilosc = LiczbaJesliJest(l, QStringLiteral("ILOSC")) - FIlosc;
    DoEdycji(*m_srodki);
    TZmianaSrodka z{D("WPRZYCHOD"), D("WROZCHOD"), D("APRZYCHOD"), D("AROZCHOD"), D("VAT"), D("BRUTTO"),
                    D("WBO"),       D("ABO"),      D("WKOREKTA"),  D("AKOREKTA"), D("KUP"), D("NKUP"),
                    D("NKUP8"),     D("AKUP"),     D("ANKUP"),     D("ANKUP8"),   ilosc,    false};
    DoSrodka(z, QString());
    TZmianaSrodka z1{D("WPRZYCHOD1"),
                     D("WROZCHOD1"),
                     D("APRZYCHOD1"),
                     D("AROZCHOD1"),
                     D("VAT"),
                     D("BRUTTO"),
                     D("WBO1"),
                     D("ABO1"),
                     D("WKOREKTA1"),
                     D("AKOREKTA1"),
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     ilosc,
                     false};
    DoSrodka(z1, QStringLiteral("1"));
    DoEdycji(ADokument);
    DoDokumentu(ADokument, z.wp, z.wr, z.ap, z.ar, QString());
    DoDokumentu(ADokument, z1.wp, z1.wr, z1.ap, z1.ar, QStringLiteral("1"));
    if (kl == u"P" && DotyczyVat())
        PozycjeDokSrodkowPrzeliczVat(ADokument);
}

void TdmSrodki::PozycjeDokSrodkowPrzeliczVat(TKvnClientDataSet& ADokument) {
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const KvnDataSet& l = *m_pozycje;
    const int rok = LiczbaJesliJest(h, QStringLiteral("VATROK"));
    const bool wstawiany = h.State() == KvnDataSetState::Insert;
    DoEdycji(h);
    const auto kw = [](double v) { return KvnCurrency::FromDouble(R2(v)); };
    const double wp = LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD")),
                 vat = LiczbaRzeczywistaJesliJest(l, QStringLiteral("VAT")),
                 br = LiczbaRzeczywistaJesliJest(l, QStringLiteral("BRUTTO"));
    const double fwp = m_pamiec[QStringLiteral("WPRZYCHOD")], fvat = m_pamiec[QStringLiteral("VAT")],
                 fbr = m_pamiec[QStringLiteral("BRUTTO")];
    m_dk->DoNaglowkaVAT(kw(wp - fwp), kw(vat - fvat), kw(br - fbr), KvnCurrency(), KvnCurrency());
    const TKvnParamList& stan = ADokument.KvnDataSetCustomState();
    if (!wstawiany && !FTypVat.isEmpty())
        m_dk->DoRozliczeniaVAT(rok, FTypVat,
                               stan.ReadAsString(QStringLiteral("VAT"), QStringLiteral("VATTYP")),
                               stan.ReadAsString(QStringLiteral("VAT"), QStringLiteral("DLAURZEDU")),
                               stan.ReadAsString(QStringLiteral("VAT"), QStringLiteral("WIERSZVAT7")),
                               kw(-fwp), kw(-fvat), kw(-fbr), KvnCurrency());
    m_dk->DoRozliczeniaVAT(rok, TekstJesliJest(l, QStringLiteral("TYPVAT")),
                           TekstJesliJest(ADokument, QStringLiteral("VATTYP")),
                           TekstJesliJest(ADokument, QStringLiteral("DLAURZEDU")), QString(), kw(wp), kw(vat),
                           kw(br), KvnCurrency());
}

void TdmSrodki::PozycjeDokSrodkowUsunVat(TKvnClientDataSet& ADokument) {
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const KvnDataSet& l = *m_pozycje;
    DoEdycji(h);
    const auto kw = [](double v) { return KvnCurrency::FromDouble(R2(v)); };
    const double wp = LiczbaRzeczywistaJesliJest(l, QStringLiteral("WPRZYCHOD")),
                 vat = LiczbaRzeczywistaJesliJest(l, QStringLiteral("VAT")),
                 br = LiczbaRzeczywistaJesliJest(l, QStringLiteral("BRUTTO"));
    m_dk->DoNaglowkaVAT(kw(-wp), kw(-vat), kw(-br), KvnCurrency(), KvnCurrency());
    const TKvnParamList& stan = ADokument.KvnDataSetCustomState();
    m_dk->DoRozliczeniaVAT(LiczbaJesliJest(h, QStringLiteral("VATROK")),
                           TekstJesliJest(l, QStringLiteral("TYPVAT")),
                           stan.ReadAsString(QStringLiteral("VAT"), QStringLiteral("VATTYP")),
                           stan.ReadAsString(QStringLiteral("VAT"), QStringLiteral("DLAURZEDU")), QString(),
                           kw(-wp), kw(-vat), kw(-br), KvnCurrency());
}

void TdmSrodki::PozycjeDokSrodkowPrzeliczUsuniecie(TKvnClientDataSet& ADokument, bool ABezDokumentu,
                                                   bool AZawszeDoSrodka) {
    const KvnDataSet& l = *m_pozycje;
    const QString k = TekstJesliJest(l, QStringLiteral("TYP_NALICZENIA"));
    if (k == u"R" || k == u"W")
        return;
    const auto m = [&l](const char* pole) {
        return -LiczbaRzeczywistaJesliJest(l, QString::fromLatin1(pole));
    };
    if (AZawszeDoSrodka || TekstJesliJest(ADokument, QStringLiteral("KOREKTA")) == u"T") {
        DoEdycji(*m_srodki);
        const int ilosc = -LiczbaJesliJest(l, QStringLiteral("ILOSC"));
        DoSrodka({m("WPRZYCHOD1"), m("WROZCHOD1"), m("APRZYCHOD1"), m("AROZCHOD1"), m("VAT"), m("BRUTTO"),
                  m("WBO1"), m("ABO1"), m("WKOREKTA1"), m("AKOREKTA1"), 0, 0, 0, 0, 0, 0, ilosc, true},
                 QStringLiteral("1"));
        const bool doUsuniecia = FSrodekPrzeniesionyDoUsuniecia;
        DoSrodka({m("WPRZYCHOD"), m("WROZCHOD"), m("APRZYCHOD"), m("AROZCHOD"), m("VAT"), m("BRUTTO"),
                  m("WBO"), m("ABO"), m("WKOREKTA"), m("AKOREKTA"), m("KUP"), m("NKUP"), m("NKUP8"),
                  m("AKUP"), m("ANKUP"), m("ANKUP8"), ilosc, true},
                 QString());
        FSrodekPrzeniesionyDoUsuniecia = FSrodekPrzeniesionyDoUsuniecia || doUsuniecia;
        SrodkiZapisz();
    }
    if (ABezDokumentu)
        return;
    DoEdycji(ADokument);
    DoDokumentu(ADokument, m("WPRZYCHOD"), m("WROZCHOD"), m("APRZYCHOD"), m("AROZCHOD"), QString());
    DoDokumentu(ADokument, m("WPRZYCHOD1"), m("WROZCHOD1"), m("APRZYCHOD1"), m("AROZCHOD1"),
                QStringLiteral("1"));
    if (k == u"P" && DotyczyVat())
        PozycjeDokSrodkowUsunVat(ADokument);
}

void TdmSrodki::PozycjeDokSrodkowZapisz() {
    KvnDataSet& l = *m_pozycje;
    if (!Edytowany(l) && l.ChangeCount() == 0)
        return;
    // The line's assets, before and after an edit, are read anew once it is stored (its own
    // calculation on posting still reads them as they were); lines kept unsaved earlier may concern
    // any asset.
    const auto przed = [&l](const char* pole) {
        return PoleZbioru(l, QString::fromLatin1(pole)).OldValue().toInt();
    };
    const int srodki[] = {LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI")),
                          LiczbaJesliJest(l, QStringLiteral("SRODEKPRZENIESIONY")), przed("SRODEKWEWIDENCJI"),
                          przed("SRODEKPRZENIESIONY")};
    const bool wszystkie = l.ChangeCount() > 0;
    const auto zapomnij = qScopeGuard([&] {
        if (wszystkie)
            ZapomnijSrodkiDokumentu();
        else
            ZapomnijSrodki({srodki[0], srodki[1], srodki[2], srodki[3]});
    });
    KvnRegisterDataSet(this, *m_pozycje).Save();
}

void TdmSrodki::PozycjeDokSrodkowAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

void TdmSrodki::PozycjeDokSrodkowUsun() {
    m_pozycje->Delete();
}

void TdmSrodki::PozycjaPoUsunieciu() {
    ZapomnijSrodkiDokumentu();
    WTransakcji(this, [this] {
        m_pozycje->ApplyUpdates(0);
        if (FSrodekPrzeniesionyDoUsuniecia && MaWiersz(*m_srodekPrzeniesiony)) {
            m_srodekPrzeniesiony->Delete();
            m_srodekPrzeniesiony->ApplyUpdates(0);
        }
    });
    FSrodekPrzeniesionyDoUsuniecia = false;
}

void TdmSrodki::PozycjeDokSrodkowWyczysc() {
    if (m_pozycje->Active())
        m_pozycje->Close();
}
