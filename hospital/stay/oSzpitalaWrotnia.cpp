// The admission-room side of the hospital-stay object: the patient who arrives, his current stay,
// his admission orders, the admission-room stay with its examination and its admission basis.

#include "admission/gWyborZleceniaPrzyjecia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/SzpitalZapytania.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"

#include <QScopeGuard>
#include <optional>

using hospital::Policz;
using hospital::Wykonaj;

namespace {

// The fields an admission order hands to the stay created from it.
const QString kPolaZlecenia = QStringLiteral(
    ",PODSTAWA,TYPWIZYTY,PROGRAMMED,SKR_FIRMA,SKR_ZAKLAD,SKR_OSOBA,SKR_LEK_NI,SKR_LEK_NR,SKR_LEK_TP,"
    "SKR_KONTRAKT,SKR_JEDN,SKR_JEDN_VIII,SKR_RUM,SKR_DATA,SKR_NUMERZGL,SKR_ROOT,SKR_EXTENSION,"
    "UBEZP_PODSTAWA,DECYZJA_NR,DECYZJA_OD,DECYZJA_DO,SYGN_PISMA_ZGODY,DOK_UBEZP_PANSTWO,"
    "DOK_UBEZP_TYP_INSTYTUCJI,DOK_UBEZP_ODDZIAL_NFZ,DOK_UBEZP_GMINA,DOK_UBEZP_GMINA_ORGAN,"
    "DOK_UBEZP_FIRMA_KOD,DOK_UBEZP_FIRMA_AKRONIM,DOK_UBEZP_FIRMA_CWU,DOK_UBEZP_TYP_DOKUM,"
    "DOK_UBEZP_RODZAJ_E,DOK_UBEZP_NUMER,DOK_UBEZP_DATA_WYST,DOK_UBEZP_DATA_OD,DOK_UBEZP_DATA_DO,"
    "DOK_UBEZP_TYTUL_UBEZP,DOK_UBEZP_PODMIOT,DOK_UBEZP_NPWZ,DOK_UBEZP_NAZWA,DOK_UBEZP_MIESIAC,"
    "DOK_UBEZP_ROK,DOK_UBEZP_ZUS,DOK_UBEZP_ZGLOSZENIE,");

QDateTime Dzien(const QDateTime& d) {
    return d.isValid() ? QDateTime(d.date(), QTime(0, 0)) : QDateTime();
}

QString TekstZapytania(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

QDateTime DataZapytania(const TKvnSqlQuery& q, const char* name) {
    const TKvnRecordField f = q.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

TKvnParamList& Zmienne() {
    const TKvnProgram* program = TKvnProgram::Current();
    return PodmiotVariables(program ? program->PodmiotFinansowy() : 0);
}

// Calculated fields wait while the rows are filled and follow again afterwards, also on failure.
class BezKalkulacji {
public:
    explicit BezKalkulacji(TKvnClientDataSet& d) : m_d(d) { m_d.KvnCalculateDisable(QString()); }
    ~BezKalkulacji() { m_d.KvnCalculateEnable(QString()); }
    BezKalkulacji(const BezKalkulacji&) = delete;
    BezKalkulacji& operator=(const BezKalkulacji&) = delete;

private:
    TKvnClientDataSet& m_d;
};

// An order being marked runs no queue numbering.
class BezTestuKolejki {
public:
    explicit BezTestuKolejki(TdmZlecenia& z) : m_z(z), m_bylo(z.BlokadaTestuKolejki) {
        m_z.BlokadaTestuKolejki = true;
    }
    ~BezTestuKolejki() { m_z.BlokadaTestuKolejki = m_bylo; }
    BezTestuKolejki(const BezTestuKolejki&) = delete;
    BezTestuKolejki& operator=(const BezTestuKolejki&) = delete;

private:
    TdmZlecenia& m_z;
    bool m_bylo;
};

} // namespace

// --- The patient and his current stay ---------------------------------------------------------

namespace {

// A boolean of the admission room's own settings (its unit's settings memo).
bool UstawienieIzby(const TobjSzpitala& o, const char* name) {
    const TdmZaklady& zaklady = *o.dmZaklady();
    const TKvnMemoRecordDataSet* memo = zaklady.ZakladyMemo();
    if (!MaWiersz(zaklady.Zaklady()) || !memo || !memo->Active())
        return false;
    const KvnField* f = memo->FindField(QString::fromLatin1(name));
    return f && !f->IsNull() && f->AsBoolean();
}

int WartoscOtwarta(const TobjSzpitala& o, const char* name) {
    const TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

} // namespace

void TobjSzpitala::PacjentWrotnii(int Pac, int AZlec) {
    if (Pac <= 0)
        return;
    ZamknijPobyt();
    const KvnDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (!MaWiersz(&pacjenci) || Liczba(pacjenci, "KLUCZ") != Pac)
        dmPacjenci()->SetKluczPacjenta(Pac);
    SetPacjent(Pac);
    int pobyt = 0;
    {
        KvnWaitCursor klepsydra;
        try {
            pobyt = BiezacyPobytWSzpitalu(Pac);
        } catch (...) {
            ZamknijWszystko();
            throw;
        }
    }
    if (pobyt > 0) {
        OtwarciePobytuWrotnii(Pac, pobyt);
        return;
    }
    // 1. A pending admission order is offered; a refusal leaves no order current.
    if (ZleceniePrzyjecia(Pac, 0, 0) > 0 && !TdlgWyborZleceniaPrzyjecia::Wybierz(*this))
        dmZlecenieBiezace()->ZleceniaWyczysc();
    // 2. to 4.
    if (!dmHistoria()->Historia()->Active())
        dmHistoria()->HistoriaOtworz(*this);
    if (UstawienieIzby(*this, "AutomatyczneUtworzenieWizyty") &&
        WartoscOtwarta(*this, "OsobaPrzyjmujaca") > 0)
        UtworzPobytWrotnii(Pac, false, AZlec);
    dmZlecenia()->ZleceniaOtworz(*this, false, QString(), QString());
}

int TobjSzpitala::BiezacyPobytWSzpitalu(int Pac) {
    const QDate s = DataPobytu().date();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(
            *query,
            {QStringLiteral("SELECT B.klucz, B.rodzaj, B.zgl_data, B.Zgl_zaklad, R.Stan, R.Wyp_data"),
             QStringLiteral("FROM Pobyty B"),
             QStringLiteral("LEFT JOIN DaneRuchuSzpitalnego R ON B.Rodzaj = 'S' AND R.Pobyt = B.Klucz"),
             QStringLiteral("WHERE B.Pacjent = :pac AND B.rodzaj IN ('I', 'S', 'O', 'D') AND "
                            "B.zgl_data < :data"),
             QStringLiteral("ORDER BY B.zgl_data DESC")},
            {Pac, QDateTime(s.addDays(1), QTime(0, 0))}))
        return 0;
    const int klucz = query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const QString r = TekstZapytania(*query, "RODZAJ");
    const QString t = TekstZapytania(*query, "STAN");
    const QDate w = DataZapytania(*query, "WYP_DATA").date();
    const QDate z = DataZapytania(*query, "ZGL_DATA").date();
    const int izba = query->FieldByName(QStringLiteral("ZGL_ZAKLAD")).AsInteger();
    // 1. In hospital, or waiting for the ward.
    if (r == u"S" && ((!t.isEmpty() && t != u"Z" && !w.isValid()) || (t == u"Z" && w.isValid() && w > s))) {
        if (izba != Zaklad())
            throw EKvnError(QStringLiteral("Pacjent leży w szpitalu (przyjęcie z innej izby)"));
        return klucz;
    }
    // 2. Discharged today.
    if (r == u"S" && t == u"Z" && w == s) {
        if (!QuestionLines({QStringLiteral("Pacjent został dzisiaj wypisany ze szpitala"),
                            QStringLiteral("Czy kontynuować pracę ?")}))
            throw EKvnAbort();
        return Question(QStringLiteral("Czy pobrać dane zakończonego pobytu ?")) ? klucz : 0;
    }
    // 3. Put on the waiting list or advised today.
    if ((r == u"O" || r == u"D") && z == s) {
        const QString co = r == u"O" ? QStringLiteral("Zapisano go na listę oczekujących")
                                     : QStringLiteral("Udzielono mu porady");
        return Question(QStringLiteral("Pacjent był już dzisiaj przyjmowany\n\r") + co +
                        QStringLiteral("\n\r\n\rCzy pobrać dane wizyty ?"))
                   ? klucz
                   : 0;
    }
    // 4. Still in an admission room.
    if (r != u"I")
        return 0;
    if (izba != Zaklad())
        throw EKvnError(QStringLiteral("Pacjent jest przyjmowany w innej izbie przyjęć"));
    return klucz;
}

int TobjSzpitala::ZleceniePrzyjecia(int Pac, int Pob, int zak) {
    TdmZlecenia* biezace = dmZlecenieBiezace();
    if (!biezace)
        return 0;
    QStringList sql{
        QStringLiteral("SELECT * FROM zlecenia WHERE typ = 'C' AND PodTyp <> 1 AND pacjent = :pac")};
    QVariantList params{Pac};
    if (Pob < 1) {
        sql << QStringLiteral(" AND stan = 'D' ");
        if (zak > 0) {
            sql << QStringLiteral(" AND zlc_zaklad = :zak");
            params << zak;
        }
    } else {
        sql << QStringLiteral(" AND stan IN ('D', 'W') AND (  pobyt = :pob OR InnyKlucz = :inny) ");
        params << Pob << Pob;
    }
    sql << QStringLiteral("ORDER BY na_kiedy");
    TKvnClientDataSet& zlecenia = *biezace->Zlecenia();
    Otworz(zlecenia, sql, params);
    if (zlecenia.IsEmpty()) {
        zlecenia.Close();
        return 0;
    }
    zlecenia.Last();
    return Liczba(zlecenia, "KLUCZ");
}

void TobjSzpitala::OtwarciePobytuWrotnii(int Pac, int Pob) {
    const KvnDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (!MaWiersz(&pacjenci) || Liczba(pacjenci, "KLUCZ") != Pac) {
        dmPacjenci()->SetKluczPacjenta(Pac);
        SetPacjent(Pac);
    } else if (Pacjent() != Pac) {
        SetPacjent(Pac);
    }
    const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt) || Liczba(pobyt, "KLUCZ") != Pob) {
        dmPobyty()->SetKluczPobytu(Pob);
        SetPobyt(Pob);
    } else if (Pobyt() != Pob) {
        SetPobyt(Pob);
    }
    const QDateTime zgloszenie = MaWiersz(&pobyt) ? Data(pobyt, "ZGL_DATA") : QDateTime();
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(zgloszenie);
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(zgloszenie);
    ZleceniePrzyjecia(Pac, Pob, 0);
    RuchSzpitalnyWrotnii(Pob);
    if (dmBadanie) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        const auto klucz = db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "SELECT klucz FROM Historia WHERE procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND"),
             QStringLiteral(
                 "  pacjent = :pac AND pobyt = :pob AND (wizyta = 0 OR wizyta IS NULL) AND zaklad = :zak")},
            {Pac, Pob, WartoscOtwarta(*this, "Wrotnia")}, QStringLiteral("KLUCZ"));
        if (const int badanie = klucz && !klucz->IsNull() ? klucz->AsInteger() : 0; badanie > 0)
            dmBadanie->HistoriaOtworz(badanie);
    }
    dmHistoria()->HistoriaOtworz(*this);
    dmZlecenia()->ZleceniaOtworz(*this, false, MaWiersz(&pobyt) ? Tekst(pobyt, "SKR_ROOT") : QString(),
                                 MaWiersz(&pobyt) ? Tekst(pobyt, "SKR_EXTENSION") : QString());
    PobierzStatusyPobytu(Pac, Pob, 0, true);
}

void TobjSzpitala::RuchSzpitalnyWrotnii(int APobyt) {
    TdmRuchSzpitalny& r = *dmRuchSzpitalny();
    Otworz(*r.DaneRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego WHERE pobyt = :pob")}, {APobyt});
    const KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    Otworz(*r.NumeryRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM NumeryRuchuSzpitalnego WHERE KluczDanych = :Klucz")},
           {MaWiersz(&dane) ? Liczba(dane, "KLUCZ") : 0});
    if (!r.NumeryRuchuSzpitalnego()->IsEmpty())
        r.NumeryRuchuSzpitalnego()->Last();
    Otworz(*r.RuchOddzialowy(),
           {QStringLiteral("SELECT * FROM RuchOddzialowy WHERE pobyt = :pob ORDER BY prz_data")}, {APobyt});
}

// --- The admission-room stay ------------------------------------------------------------------

int TobjSzpitala::UtworzPobytWrotnii(int Pac, bool AKursor, int AZlec) {
    // 1.
    const QDateTime d = DataPobytu();
    std::optional<KvnWaitCursor> klepsydra;
    if (AKursor)
        klepsydra.emplace();
    // 2. The stay row.
    dmPobyty()->SetKluczPobytu(0);
    const int klucz = dmPobyty()->KluczPobytu();
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    const int osoba = WartoscOtwarta(*this, "OsobaPrzyjmujaca");
    const auto przyjmujacy = [&] {
        if (osoba > 0)
            PoleZbioru(pobyt, "ZGL_OSOBA").SetAsInteger(osoba);
    };
    try {
        BezKalkulacji bez(pobyt);
        PoleZbioru(pobyt, "PACJENT").SetAsInteger(Pac);
        if (d.isValid()) {
            PoleZbioru(pobyt, "ZGL_DATA").SetAsDateTime(d);
            PoleZbioru(pobyt, "ZGL_ROK").SetAsInteger(d.date().year());
        }
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("I"));
        PoleZbioru(pobyt, "ZGL_ZAKLAD").SetAsInteger(dmPobyty()->Zaklad);
        InicjowaniePodstawyPobytu(pobyt, *dmPacjenci()->Pacjenci());
        const KvnDataSet* biezace = dmZlecenieBiezace() ? dmZlecenieBiezace()->Zlecenia() : nullptr;
        if (!MaWiersz(biezace) || Liczba(*biezace, "KLUCZ") < 1) {
            PoleZbioru(pobyt, "ZGL_PLAN").SetAsString(QStringLiteral("N"));
            QString tryb = Zmienne()
                               .ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("TrybZgloszeniaIP"))
                               .trimmed();
            PoleZbioru(pobyt, "ZGL_TRYB").SetAsString(tryb.isEmpty() ? QStringLiteral("3") : tryb);
        } else {
            PoleZbioru(pobyt, "ZGL_PLAN").SetAsString(QStringLiteral("T"));
            PoleZbioru(pobyt, "ZGL_TRYB").SetAsString(QStringLiteral("6"));
        }
    } catch (...) {
        przyjmujacy();
        throw;
    }
    przyjmujacy();
    // 3. The admission basis: the chosen order, else a planned order of the day.
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (AZlec < 1) {
        auto query = db.NewQuery();
        const QDateTime pocz = Dzien(d);
        if (pocz.isValid() &&
            db.IsRecord(*query,
                        {QStringLiteral("SELECT * FROM Zlecenia WHERE pacjent = :pac AND typ = 'J' AND "
                                        "wyk_zaklad = :zaklad AND stan = 'D' AND"),
                         QStringLiteral("  na_kiedy >= :pocz AND na_kiedy < :kon")},
                        {Pac, Liczba(pobyt, "ZGL_ZAKLAD"), pocz, pocz.addDays(1)})) {
            const auto z = [&query](const char* name) {
                return query->FieldByName(QString::fromLatin1(name));
            };
            PoleZbioru(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsVariant(z("DOK_UBEZP_TYP_INSTYTUCJI").Value());
            PoleZbioru(pobyt, "DOK_UBEZP_ODDZIAL_NFZ").SetAsVariant(z("DOK_UBEZP_ODDZIAL_NFZ").Value());
            PoleZbioru(pobyt, "PODSTAWA").SetAsString(QStringLiteral("S"));
            PoleZbioru(pobyt, "SKR_FIRMA")
                .SetAsInteger(Zmienne().ReadAsInteger(QStringLiteral("firma"), QStringLiteral("klucz"), 0));
            PoleZbioru(pobyt, "SKR_ZAKLAD").SetAsVariant(z("ZLC_ZAKLAD").Value());
            PoleZbioru(pobyt, "SKR_OSOBA").SetAsVariant(z("ZLC_OSOBA").Value());
            const QDateTime data = DataZapytania(*query, "DATA");
            if (data.isValid())
                PoleZbioru(pobyt, "SKR_DATA").SetAsDateTime(Dzien(data));
            const QVariant choroba = z("CHOROBA").Value();
            PoleZbioru(pobyt, "CHOROBASKR").SetAsVariant(choroba);
            PoleZbioru(pobyt, "CHOROBAZAS1").SetAsVariant(choroba);
            PoleZbioru(pobyt, "TYPWIZYTY").SetAsVariant(z("TYPWIZYTY").Value());
        }
    } else {
        TdmZlecenia zlecenie;
        zlecenie.SetKluczZlecenia(AZlec);
        KvnDataSet& z = *zlecenie.Zlecenia();
        if (MaWiersz(&z)) {
            KopiujPola(z, pobyt, kPolaZlecenia, QString(), false, false, false, false);
            if (const KvnField& choroba = PoleZbioru(z, "CHOROBA"); !choroba.IsNull()) {
                PoleZbioru(pobyt, "CHOROBASKR").SetAsVariant(choroba.AsVariant());
                PoleZbioru(pobyt, "CHOROBAZAS1").SetAsVariant(choroba.AsVariant());
            }
        }
    }
    // 4. The context and the (empty) movement of the new stay.
    SetPobyt(klucz);
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(d);
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(d);
    RuchSzpitalnyWrotnii(klucz);
    // 5. The examination in the admission room.
    if (dmBadanie) {
        dmBadanie->SetKluczHistorii(0);
        KvnDataSet& h = *dmBadanie->Historia();
        PoleZbioru(h, "PACJENT").SetAsInteger(Pac);
        PoleZbioru(h, "POBYT").SetAsInteger(klucz);
        PoleZbioru(h, "ZAKLAD").SetAsInteger(Zaklad());
        if (Osoba() > 0)
            PoleZbioru(h, "OSOBA").SetAsInteger(Osoba());
        PoleZbioru(h, "TYP").SetAsString(QStringLiteral("B"));
        PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
        PoleZbioru(h, "ILOSC").SetAsInteger(1);
        if (d.isValid())
            PoleZbioru(h, "DATA").SetAsDateTime(d);
        const KvnDataSet* zaklady = dmZaklady()->Zaklady();
        if (MaWiersz(zaklady))
            PoleZbioru(h, "ZESTAW").SetAsString(Tekst(*zaklady, "ZESTAW"));
    }
    // 6.
    dmHistoria()->HistoriaOtworz(*this);
    dmZlecenia()->ZleceniaOtworz(*this, false, QString(), QString());
    if (UstawienieIzby(*this, "AutomatycznyZapisWizyty"))
        ZapiszPobytWrotnii(true);
    PobierzStatusyPobytu(Pac, klucz, 0, true);
    return klucz;
}

void TobjSzpitala::ZapiszPobytWrotnii(bool AAutomat) {
    std::optional<KvnWaitCursor> klepsydra;
    if (!AAutomat)
        klepsydra.emplace();
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    WTransakcji(nullptr, [&] {
        // 1.
        dmPacjenci()->PacjenciZapisz();
        EWUS_WWrotniu();
        // 2. The insurance document from the day's last eWUS answer, the basis checks.
        if (Edytowany(pobyt)) {
            const QString instytucja = Tekst(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI");
            const QDateTime zgloszenie = Data(pobyt, "ZGL_DATA");
            if (!instytucja.isEmpty() && instytucja != u"P" &&
                Tekst(pobyt, "DOK_UBEZP_TYP_DOKUM").isEmpty() &&
                Pobierz_EWUS(Liczba(pobyt, "PACJENT"), zgloszenie))
                DaneZEwusDoDataSeta(pobyt, zgloszenie);
            if (!AAutomat)
                TestowaniePodstawyPobytu(pobyt, *dmPacjenci()->Pacjenci(), zgloszenie);
            PrzedZapisemPodstawyPobytu(pobyt, QString());
        }
        // 3.
        ZapiszRuchSzpitalny();
        const int klucz = Liczba(pobyt, "KLUCZ");
        const QDateTime zgloszenie = Data(pobyt, "ZGL_DATA");
        const int osoba = Liczba(pobyt, "ZGL_OSOBA");
        // 4. The admission order is executed by this stay.
        if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && MaWiersz(biezace->Zlecenia())) {
            TKvnClientDataSet& z = *biezace->Zlecenia();
            BezTestuKolejki bezKolejki(*biezace);
            const QString stan = Tekst(z, "STAN");
            const auto wykonanie = [&] {
                PoleZbioru(z, "WYK_DATA").SetAsDateTime(zgloszenie);
                if (osoba > 0)
                    PoleZbioru(z, "WYK_OSOBA").SetAsInteger(osoba);
                else
                    PoleZbioru(z, "WYK_OSOBA").Clear();
            };
            if (stan == u"D") {
                {
                    BezKalkulacji bez(z);
                    DoEdycji(z);
                    PoleZbioru(z, "STAN").SetAsString(QStringLiteral("W"));
                    PoleZbioru(z, "PRZYCZYNA_REZYGNACJI").SetAsString(QStringLiteral("1"));
                    PoleZbioru(z, "INNYKLUCZ").SetAsInteger(klucz);
                    wykonanie();
                }
                biezace->ZleceniaZapisz();
            } else if (stan == u"W" && Liczba(z, "INNYKLUCZ") == klucz &&
                       (Data(z, "WYK_DATA") != zgloszenie || Liczba(z, "WYK_OSOBA") != osoba)) {
                {
                    BezKalkulacji bez(z);
                    DoEdycji(z);
                    wykonanie();
                }
                biezace->ZleceniaZapisz();
            }
        }
        // 5. The examination follows the stay's arrival and person.
        if (dmBadanie && MaWiersz(dmBadanie->Historia())) {
            KvnDataSet& badanie = *dmBadanie->Historia();
            if (zgloszenie.isValid() && Data(badanie, "DATA") != zgloszenie) {
                DoEdycji(badanie);
                PoleZbioru(badanie, "DATA").SetAsDateTime(zgloszenie);
            }
            if (osoba > 0 && Liczba(badanie, "OSOBA") != osoba) {
                DoEdycji(badanie);
                PoleZbioru(badanie, "OSOBA").SetAsInteger(osoba);
            }
            if (Edytowany(badanie))
                dmBadanie->HistoriaZapisz();
        }
    });
}

void TobjSzpitala::UsunPobytWrotnii() {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    // A stay never saved has nothing stored to delete: its pending rows are only dropped.
    if (pobyt.State() == KvnDataSetState::Insert) {
        if (dmBadanie)
            dmBadanie->HistoriaAnuluj();
        dmPobyty()->PobytyAnuluj();
        ZamknijWszystko();
        return;
    }
    const int klucz = Liczba(pobyt, "KLUCZ");
    WTransakcji(nullptr, [&] {
        if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && MaWiersz(biezace->Zlecenia())) {
            TKvnClientDataSet& z = *biezace->Zlecenia();
            if (Tekst(z, "STAN") == u"W" && Liczba(z, "INNYKLUCZ") == klucz) {
                BezTestuKolejki bezKolejki(*biezace);
                {
                    BezKalkulacji bez(z);
                    DoEdycji(z);
                    PoleZbioru(z, "STAN").SetAsString(QStringLiteral("D"));
                    for (const char* pole : {"PRZYCZYNA_REZYGNACJI", "INNYKLUCZ", "WYK_DATA", "WYK_OSOBA"})
                        PoleZbioru(z, pole).Clear();
                }
                biezace->ZleceniaZapisz();
            }
        }
        if (dmBadanie && MaWiersz(dmBadanie->Historia()))
            dmBadanie->HistoriaUsun();
        dmPobyty()->PobytyUsun();
    });
    ZamknijWszystko();
}

void TobjSzpitala::EWUS_WWrotniu() {
    const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    EwusDnia(Tekst(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI"), Data(pobyt, "ZGL_DATA"),
             UstawienieIzby(*this, "EWUS_DlaPrywatnych"), UstawienieIzby(*this, "AutomatycznyEWUS"));
}

// --- Procedures and orders of the admission room ------------------------------------------------

void TobjSzpitala::UtworzProcedureWrotnii(int AProc, int AIlosc) {
    const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    TdmHistoria& historia = *dmHistoria();
    historia.HistoriaTestNFZiPodpisuBeforeInsert(Pacjent(), Pobyt(), 1);
    historia.SetKluczHistorii(0);
    TKvnClientDataSet& h = *historia.Historia();
    {
        BezKalkulacji bez(h);
        PoleZbioru(h, "PACJENT").SetAsInteger(Pacjent());
        PoleZbioru(h, "POBYT").SetAsInteger(Pobyt());
        PoleZbioru(h, "WIZYTA").SetAsInteger(1);
        PoleZbioru(h, "ZAKLAD").SetAsInteger(Liczba(pobyt, "ZGL_ZAKLAD"));
        if (const QDateTime zgloszenie = Data(pobyt, "ZGL_DATA"); zgloszenie.isValid())
            PoleZbioru(h, "DATA").SetAsDateTime(zgloszenie);
        if (const int osoba = Liczba(pobyt, "ZGL_OSOBA"); osoba > 0)
            PoleZbioru(h, "OSOBA").SetAsInteger(osoba);
        PoleZbioru(h, "ILOSC").SetAsInteger(AIlosc);
        PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
    }
    PoleZbioru(h, "PROCEDURA").SetAsInteger(AProc);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query, {QStringLiteral("SELECT * FROM Procedury WHERE klucz = :klucz")}, {AProc}))
        return;
    if (const QString typ = TekstZapytania(*query, "TYP"); !typ.isEmpty())
        PoleZbioru(h, "TYP").SetAsString(typ);
    if (const QString zestaw = TekstZapytania(*query, "ZESTAW"); !zestaw.isEmpty())
        PoleZbioru(h, "ZESTAW").SetAsString(zestaw);
    if (Tekst(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") != u"P" && TekstZapytania(*query, "NFZ") == u"T")
        PoleZbioru(h, "DOKASY").SetAsString(QStringLiteral("T"));
    if (!TekstZapytania(*query, "MKPM").isEmpty())
        PoleZbioru(h, "DOSTATYSTYKI").SetAsString(QStringLiteral("T"));
}

void TobjSzpitala::ZapiszProcedureWrotnii() {
    TdmHistoria& historia = *dmHistoria();
    const KvnDataSet& h = *historia.Historia();
    if (!Edytowany(h))
        return;
    const QDate dzien = Data(*dmPobyty()->Pobyty(), "ZGL_DATA").date();
    const QDate data = Data(h, "DATA").date();
    if (data < dzien)
        throw EKvnError(QStringLiteral("Data wykonania wcześniejsza od daty wizyty"));
    if (data >= dzien.addDays(1))
        throw EKvnError(QStringLiteral("Data wykonania późniejsza od wizyty"));
    KvnWaitCursor klepsydra;
    WTransakcji(nullptr, [&historia] { historia.HistoriaZapisz(); });
}

void TobjSzpitala::ZlecenieZWrotnii(const KvnDataSet& APobyt, KvnDataSet& AZlec) {
    AZlec.DisableControls();
    auto wlacz = qScopeGuard([&AZlec] { AZlec.EnableControls(); });
    for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
        PoleZbioru(AZlec, pole).SetAsVariant(PoleZbioru(APobyt, pole).AsVariant());
    PoleZbioru(AZlec, "PODSTAWA").SetAsString(QStringLiteral("S"));
    PoleZbioru(AZlec, "SKR_FIRMA")
        .SetAsInteger(Zmienne().ReadAsInteger(QStringLiteral("firma"), QStringLiteral("klucz"), 0));
    PoleZbioru(AZlec, "SKR_ZAKLAD").SetAsVariant(PoleZbioru(APobyt, "ZGL_ZAKLAD").AsVariant());
    PoleZbioru(AZlec, "SKR_OSOBA").SetAsVariant(PoleZbioru(APobyt, "ZGL_OSOBA").AsVariant());
    if (const QDateTime zgloszenie = Data(APobyt, "ZGL_DATA"); zgloszenie.isValid())
        PoleZbioru(AZlec, "SKR_DATA").SetAsDateTime(Dzien(zgloszenie));
    if (const KvnField* choroba = APobyt.FindField(QStringLiteral("CHOROBAZAS1"));
        choroba && !choroba->AsString().trimmed().isEmpty())
        PoleZbioru(AZlec, "CHOROBA").SetAsString(choroba->AsString().trimmed());
}

// --- The admission basis of a stay record -----------------------------------------------------

void TobjSzpitala::InicjowaniePodstawyPobytu(KvnDataSet& ADataSet, const KvnDataSet& APacjenci) {
    PoleZbioru(ADataSet, "UBEZP_PODSTAWA").SetAsString(QStringLiteral("1"));
    PoleZbioru(ADataSet, "PODSTAWA").SetAsString(QStringLiteral("B"));
    const QString oddzial = MaWiersz(&APacjenci) ? Tekst(APacjenci, "KASACHORYCH") : QString();
    if (!oddzial.isEmpty()) {
        PoleZbioru(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("N"));
        PoleZbioru(ADataSet, "DOK_UBEZP_ODDZIAL_NFZ").SetAsString(oddzial);
    } else {
        PoleZbioru(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("P"));
    }
}

void TobjSzpitala::TestowaniePodstawyPobytu(const KvnDataSet& ADataSet, const KvnDataSet& /*APacjenci*/,
                                            const QDateTime& AData) {
    const QDateTime skierowanie = Data(ADataSet, "SKR_DATA");
    if (AData.isValid() && skierowanie.isValid() && AData.date() < skierowanie.date())
        throw EKvnError(QStringLiteral("Data skierowania późniejsza od daty wizyty"));
}

void TobjSzpitala::PrzedZapisemPodstawyPobytu(KvnDataSet& ADataSet, const QString& ADomyslnyTypWizyty) {
    if (Tekst(ADataSet, "TYPWIZYTY").isEmpty()) {
        const QString typ =
            Tekst(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI") != u"P"
                ? Zmienne()
                      .ReadAsString(QStringLiteral("Wskazniki"), QStringLiteral("TYPWIZYTYDLANFZ"))
                      .trimmed()
                : ADomyslnyTypWizyty;
        if (!typ.isEmpty())
            PoleZbioru(ADataSet, "TYPWIZYTY").SetAsString(typ);
    }
    UporzadkujDokumentUbezpieczenia(ADataSet);
}

// --- Decisions taken back ---------------------------------------------------------------------

void TobjSzpitala::WycofanieDecyzjiWrotnii(int AZaklad) {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    const QString rodzaj = Tekst(pobyt, "RODZAJ");
    const int klucz = Liczba(pobyt, "KLUCZ");
    if (rodzaj == u"S") {
        TdmRuchSzpitalny& r = *dmRuchSzpitalny();
        // The ward's first examination goes with its ward row: a later admission would find two.
        if (KvnDataSet& ruch = *r.RuchOddzialowy(); MaWiersz(&ruch)) {
            const int badanie =
                Policz({QStringLiteral(
                            "SELECT klucz FROM Historia WHERE pobyt = :pob AND zaklad = :zak AND wizyta = 1"),
                        QStringLiteral("  AND typ = 'B' AND rodzaj = 'B' AND procedura IS NULL")},
                       {klucz, Liczba(ruch, "ZAKLAD")});
            if (badanie > 0) {
                TdmHistoria h;
                h.objDaneWizyty = this;
                h.HistoriaOtworz(badanie);
                if (MaWiersz(h.Historia()))
                    h.HistoriaUsun();
            }
            r.RuchOddzialowyUsun();
        }
        if (MaWiersz(r.NumeryRuchuSzpitalnego()))
            r.NumeryRuchuSzpitalnegoUsun();
        if (MaWiersz(r.DaneRuchuSzpitalnego()))
            r.DaneRuchuSzpitalnegoUsun();
        DoEdycji(pobyt);
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("I"));
        dmPobyty()->PobytyZapisz();
        Wykonaj({QStringLiteral("DELETE FROM Zlecenia WHERE pobyt = :pob AND rodzaj = 'J' AND typ = 'I' AND "
                                "zlc_zaklad = :zak")},
                {klucz, AZaklad});
    } else if (rodzaj == u"D") {
        DoEdycji(pobyt);
        if (TKvnMemoRecordDataSet* memo = dmPobyty()->PobytyMemo(); memo && memo->Active()) {
            DoEdycji(*memo);
            if (KvnField* powod = memo->FindField(QStringLiteral("PowodOdmowy")))
                powod->Clear();
        }
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("I"));
        for (const char* pole : {"ZGL_NUMER", "KODSWIADCZMZ", "ODM_DATA"})
            PoleZbioru(pobyt, pole).Clear();
        dmPobyty()->PobytyZapisz();
    } else if (rodzaj == u"O") {
        DoEdycji(pobyt);
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("I"));
        for (const char* pole : {"ZGL_NUMER", "KODSWIADCZMZ", "KODSWIADCZMZ3"})
            PoleZbioru(pobyt, pole).Clear();
        dmPobyty()->PobytyZapisz();
        if (TdmZlecenia* biezace = dmZlecenieBiezace()) {
            TKvnClientDataSet& z = *biezace->Zlecenia();
            Otworz(z,
                   {QStringLiteral("SELECT * FROM Zlecenia WHERE pobyt = :pob AND typ = 'C' AND stan = 'D'")},
                   {klucz});
            if (MaWiersz(&z))
                biezace->ZleceniaUsun();
            z.Close();
        }
    }
}

void TobjSzpitala::AnulowaniePobytuWrotnii(int AZaklad) {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    const int klucz = Liczba(pobyt, "KLUCZ");
    DoEdycji(pobyt);
    PoleZbioru(pobyt, "ANULOWANO").SetAsString(QStringLiteral("T"));
    dmPobyty()->PobytyZapisz();
    for (const char* tabela : {"zlecenia", "historia", "swiadczenia_pacjenta"})
        Wykonaj({QStringLiteral("UPDATE ") + QString::fromLatin1(tabela) +
                 QStringLiteral(" SET anulowano = 'T' WHERE pobyt = :pobyt AND zaklad = :zaklad")},
                {klucz, AZaklad});
}

int TobjSzpitala::KolejkiPobytuWrotnii(int APacjent, int APobyt) {
    return Policz(
        {QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE pacjent = :pac AND typ = 'C' AND PodTyp <> 1"),
         QStringLiteral("  AND stan = 'W' AND InnyKlucz = :pob")},
        {APacjent, APobyt});
}
