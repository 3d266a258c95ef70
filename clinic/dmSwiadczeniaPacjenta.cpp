#include "clinic/dmSwiadczeniaPacjenta.h"

#include "clinic/dSwiadczeniaPacjentaUnit.h"
#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");
const QString kFormatIlosci = QStringLiteral("### ### ##0.00##");

const KvnFieldSpec kFakturyWstepnie[] = {
    {"SWIADCZENIE_PACJENTA", KvnFieldTypes::I, 0},
    {"POZYCJA_OBROTU", KvnFieldTypes::I, 0},
    {"ILOSC_SUBST_CZ", KvnFieldTypes::F, 0},
    {"SprzedajacyNazwa", KvnFieldTypes::S, 200},
    {"SprzedajacyNIP", KvnFieldTypes::S, 13},
    {"NrFaktury", KvnFieldTypes::S, 40},
    {"NrPozycji", KvnFieldTypes::I, 0},
    {"AKCEPTACJA", KvnFieldTypes::B, 0},
    {"Pozostalo", KvnFieldTypes::F, 0},
    {"Ilosc_jm", KvnFieldTypes::F, 0},
    {"Seria", KvnFieldTypes::S, 20},
};

QDateTime Dzien(const QDateTime& value) {
    return value.isValid() ? QDateTime(value.date(), QTime(0, 0)) : QDateTime();
}

QDateTime Dzien(const KvnField& field) {
    return field.IsNull() ? QDateTime() : Dzien(field.AsDateTime());
}

void Ustaw(KvnDataSet& d, const char* name, const QVariant& value) {
    d.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
}

// Two periods share a day; an open end reaches every later day.
bool Zazebiaja(const QDateTime& od1, const QDateTime& do1, const QDateTime& od2, const QDateTime& do2) {
    const bool przed = do1.isValid() && do1 < od2;
    const bool po = do2.isValid() && do2 < od1;
    return !przed && !po;
}

// The unit's per-diem services count working days only.
bool OsobodniBezWolnych(const TobjDaneWizyty* obj) {
    if (!obj || !obj->dmZaklady())
        return false;
    const TKvnMemoRecordDataSet* memo = obj->dmZaklady()->ZakladyMemo();
    return memo && memo->Active() && memo->FindField(QStringLiteral("OsobodniBezWolnych")) &&
           memo->FieldByName(QStringLiteral("OsobodniBezWolnych")).AsBoolean();
}

} // namespace

TdmSwiadczeniaPacjenta::TdmSwiadczeniaPacjenta(QObject* owner)
    : QObject(owner), m_odpowiedzi(std::make_unique<TOdpowiedziNFZ>()) {
    UtworzSwiadczenia();
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazSwiadczenPacjenta"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->KvnRemoteCalcCount = 20;
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuSwiadczen());
    DodajPolaWykazuSwiadczen(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { PolaWykazuSwiadczen(m_wykaz->KvnFields(), *m_odpowiedzi); };
    m_uprawnienia = NowyZbiorRejestru(this, QStringLiteral("Uprawnienia"), provider);
    m_uprawnienia->KvnCalcMode = kvncmOnBoth;
    m_uprawnienia->SetKvnCalcDependency(ZaleznosciUprawnien());
    DodajPolaUprawnien(*m_uprawnienia);
    m_uprawnienia->OnCalcFields = [this](KvnDataSet&) { PolaUprawnien(m_uprawnienia->KvnFields()); };
    m_uprawnienia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_uprawnienia->BeforeEdit = [this](KvnDataSet&) { PrzedEdycjaUprawnienia(false); };
    m_uprawnienia->BeforeDelete = [this](KvnDataSet&) { PrzedEdycjaUprawnienia(true); };
    m_uprawnienia->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_uprawnienia->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
}

TdmSwiadczeniaPacjenta::~TdmSwiadczeniaPacjenta() = default;

void TdmSwiadczeniaPacjenta::UtworzSwiadczenia() {
    TKvnDataSetProvider* provider = nullptr;
    m_swiadczenia = NowyZbiorRejestru(this, QStringLiteral("SwiadczeniaPacjenta"), provider);
    m_swiadczenia->KvnCalcMode = kvncmOnBoth;
    m_swiadczenia->SetKvnCalcDependency(ZaleznosciSwiadczenPacjenta());
    DodajPolaSwiadczenPacjenta(*m_swiadczenia);
    m_swiadczenia->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        for (const char* pole : {"DATA_OD", "DATA_DO"})
            d.FieldByName(QString::fromLatin1(pole)).OnChange = [this](KvnField&) { IloscZDat(); };
        for (const char* pole : {"ILOSC", "SPEC_ROZL", "WSPOLCZYNNIK"})
            d.FieldByName(QString::fromLatin1(pole)).OnChange = [this](KvnField& f) { PrzeliczIlosc(f); };
        d.FieldByName(QStringLiteral("MODYFIKATOR")).OnChange = [this](KvnField&) { ZmianaModyfikatora(); };
        d.FieldByName(QStringLiteral("WERSJA_GRUPERA")).OnChange = [this](KvnField& f) {
            if (f.AsString() == u"CHEMIA")
                UzupelnijDILO();
        };
    };
    m_swiadczenia->OnCalcFields = [this](KvnDataSet&) {
        PolaSwiadczeniaPacjenta(m_swiadczenia->KvnFields());
    };
    m_swiadczenia->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                                 TKvnDataSetTestResult& result) {
        if (!ImportZZewnatrz)
            TestSwiadczeniaPacjenta(fields, mode, error, result);
    };
    m_swiadczenia->BeforeEdit = [this](KvnDataSet&) { PrzedEdycjaSwiadczenia(); };
    m_swiadczenia->BeforePost = [this](KvnDataSet&) { PrzedZapisemSwiadczenia(); };
    m_swiadczenia->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciemSwiadczenia(); };
    m_swiadczenia->AfterDelete = [this](KvnDataSet&) { PoUsunieciuSwiadczenia(); };
    m_swiadczenia->AfterPost = [this](KvnDataSet&) { PoZapisieSwiadczenia(); };
    m_swiadczenia->AfterScroll = [this](KvnDataSet& d) {
        if (!d.IsEmpty() && Liczba(d, "KLUCZ") > 0)
            FakturyZakupuOtworz(Liczba(d, "KLUCZ"), 0);
    };
    m_faktury = NowyZbiorRejestru(this, QStringLiteral("FakturyZakupu"), provider);
    m_faktury->KvnCalcMode = kvncmOnBoth;
    DodajPolaFakturZakupu(*m_faktury);
    m_faktury->AfterOpen = [](KvnDataSet& d) { UstawFormatyFakturZakupu(d); };
    m_faktury->OnCalcFields = [this](KvnDataSet&) { PolaFakturZakupu(m_faktury->KvnFields()); };
    m_fakturyWstepnie = new TKvnClientDataSet(this);
    m_fakturyWstepnie->setObjectName(QStringLiteral("FakturyZakupuWstepnie"));
    AddFields(*m_fakturyWstepnie, kFakturyWstepnie, KvnFieldKind::Data);
    m_fakturyWstepnie->CreateDataSet();
    // Only chosen from: what is accepted is written as invoice links of the service.
    m_fakturyWstepnie->SetLogChanges(false);
    m_fakturyWstepnie->FieldByName(QStringLiteral("ILOSC_SUBST_CZ")).SetDisplayFormat(kFormatIlosci);
    m_specRozliczenie = NowyZbiorRejestru(this, QStringLiteral("SpecRozliczenie"), provider);
    m_specRozliczenieWsp = NowyZbiorRejestru(this, QStringLiteral("SpecRozliczenieWsp"), provider);
    m_specRozliczenieWsp->AfterOpen = [](KvnDataSet& d) {
        for (const char* pole : {"DATA_OD", "DATA_DO"})
            if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
                f->SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
    };
}

// --- The list of services ----------------------------------------------------------------------

void TdmSwiadczeniaPacjenta::OtworzWykaz(const QStringList& warunki, const QVariantList& params,
                                         const QString& porzadek, bool zeStanem, bool tylkoOdczyt,
                                         bool bledyPortalu) {
    m_wykaz->Close();
    m_odpowiedzi->Wyczysc();
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("BLEDY"), QStringLiteral("NFZ"), zeStanem);
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("BLEDY"), QStringLiteral("PORTAL"),
                                                    bledyPortalu);
    // Every join is by a key, so each service is one row already (one per error the portal gave
    // it): no DISTINCT to sort them by.
    QStringList sql = {
        QStringLiteral("SELECT P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom,"),
        QStringLiteral("  P.AdrLokal, Z.Nazwa AS NazwaZakladu, Z.Grupa AS GrupaZakladu, S.Symbol,"),
        QStringLiteral(
            "  (SELECT FIRST 1 PS.Nazwa FROM Punkty_swiadczen PS WHERE PS.Swiadczenie = SP.Swiadczenie"),
        QStringLiteral("     AND PS.Rok = EXTRACT(YEAR FROM SP.Data_do) AND PS.Status_akt = 'A'"),
        QStringLiteral("     ORDER BY PS.Id_pakietu DESC) AS NazwaSwiadczenia,"),
        QStringLiteral("  PK.Kod_prod, PK.Nazwa_prod, SP.*, SP.Punkty * SP.Ilosc AS SumaPunktow,"),
        QStringLiteral("  SP.Punkty * SP.Ilosc_rozl AS SumaPunktow_rozl"),
        QStringLiteral("FROM Swiadczenia_pacjenta SP"),
        QStringLiteral("  JOIN Pacjenci P ON P.Klucz = SP.Pacjent"),
        QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = SP.Zaklad"),
        QStringLiteral("  JOIN Swiadczenia S ON S.Klucz = SP.Swiadczenie"),
        QStringLiteral("  JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt"),
        QStringLiteral("  LEFT JOIN HistoriaXML H ON H.Klucz = SP.HistoriaXML"),
        QStringLiteral(
            "  LEFT JOIN PozycjeHistoriXML PX ON PX.HistoriaXML = SP.HistoriaXML AND PX.Lp = SP.Lp_aktualne"),
        QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
        QStringLiteral("ORDER BY ") + (porzadek.isEmpty() ? QStringLiteral("SP.Data_od") : porzadek)};
    if (bledyPortalu) {
        sql[6] += QStringLiteral(",");
        sql.insert(
            7, QStringLiteral("  CAST(SUBSTRING(BP.Opis FROM 1 FOR 5000) AS VARCHAR(5000)) AS Opis_portalu"));
        sql.insert(sql.size() - 2, QStringLiteral("  JOIN Bledy_portalu BP ON BP.Swiad_pac = SP.Klucz"));
    }
    const auto czytaj = [this, &sql, &params] { m_wykaz->QuickExecSQL(sql, params); };
    if (tylkoOdczyt)
        TdmDataBase::GlobalRequired().RunReadOnly(czytaj);
    else
        czytaj();
}

void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaOtworz(const QString& AWar, const QString& AOrder) {
    OtworzWykaz({u'(' + AWar + u')'}, {}, AOrder, false, false, false);
}

void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaOtworz(TKvnOpenDataObject& o) {
    QStringList warunki = {QStringLiteral("SP.Dokasy = 'T'"),
                           QStringLiteral("COALESCE(SP.Blokadanfz, '') <> 'T'")};
    QVariantList params;
    // 1. The period.
    const QDate dzis = KvnClock::Instance().Now().date();
    int rok = Liczba(o, "rokNFZ");
    int miesiac = Liczba(o, "miesiac");
    if (rok == 0) {
        rok = dzis.year();
        miesiac = 0;
    }
    const QDate poczatekRoku(rok, 1, 1);
    const QDate koniecRoku(rok, 12, 31);
    const QDate poczatekMiesiaca = miesiac >= 1 ? QDate(rok, miesiac, 1) : poczatekRoku;
    const QDate koniecMiesiaca = miesiac >= 1 ? poczatekMiesiaca.addMonths(1).addDays(-1) : koniecRoku;
    QDate od = poczatekRoku;
    QDate doDnia = koniecRoku;
    const QString stan = o.State();
    if (miesiac >= 1 && (stan == u"MIESIAC" || stan == u"ZAKLAD")) {
        od = poczatekMiesiaca;
        doDnia = koniecMiesiaca;
    } else if (stan == u"ROK") {
        const QDateTime okresOd = Data(o, "OkresOd");
        const QDateTime okresDo = Data(o, "OkresDo");
        od = okresOd.isValid() ? okresOd.date() : poczatekMiesiaca;
        doDnia = okresDo.isValid() ? okresDo.date() : koniecMiesiaca;
    }
    warunki << QStringLiteral("SP.Data_do >= :od AND SP.Data_do < :do");
    params << od.startOfDay() << doDnia.addDays(1).startOfDay();
    // 2. The contract product, or the contract and annex.
    if (const int produkt = Liczba(o, "Produkt"); produkt > 0) {
        warunki << QStringLiteral("SP.Produkt = :produkt");
        params << produkt;
    } else if (const QString umowa = Tekst(o, "UmowaNFZ"); !umowa.isEmpty()) {
        const QStringList czesci = umowa.split(u';');
        const int klucz = czesci.value(0).trimmed().toInt();
        const int aneks = czesci.value(1).trimmed().toInt();
        warunki << QStringLiteral(
            "(SP.Umowa_nfz = :umowa OR (COALESCE(SP.Umowa_nfz, 0) = 0 AND EXISTS (SELECT 1 FROM "
            "Produkty_umowy PU WHERE PU.Produkt = SP.Produkt AND PU.Umowa = :umowa2 AND "
            "PU.Aneks = :aneks AND PU.Wyroznik = SP.Wyroznik)))");
        params << klucz << klucz << aneks;
    }
    // 3. The unit.
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0) {
        warunki << QStringLiteral("SP.Zaklad = :zaklad");
        params << zaklad;
    }
    // 4. The status.
    const QString odpowiedz = QStringLiteral("SP.Status_nfz IN ('PS', 'PR') AND PX.Poprawnosc = '%1'");
    const QString naSzablonie = QStringLiteral(
        "EXISTS (SELECT 1 FROM Rozliczenia_swiadczen R WHERE R.Swiadczenie_pacjenta = SP.Klucz AND "
        "R.Szablon_rachunku IS NOT NULL)");
    const QString zmienione =
        QStringLiteral("COALESCE(H.Status_nfz, '') <> '' AND SP.Zmieniano > H.Ostatnio_wyslane");
    const int status = Liczba(o, "NumerStatusuSwiadczenia");
    switch (status) {
    case 1:
        warunki << QStringLiteral("COALESCE(H.Status_nfz, '') = ''");
        break;
    case 2:
        warunki << QStringLiteral("SP.Status_nfz IN ('WS', 'WR')");
        break;
    case 3:
        warunki << odpowiedz.arg(QStringLiteral("N"));
        break;
    case 4:
        warunki << odpowiedz.arg(QStringLiteral("T"));
        break;
    case 5:
        warunki << odpowiedz.arg(QStringLiteral("T")) << QStringLiteral("NOT ") + naSzablonie;
        break;
    case 6:
        warunki << naSzablonie;
        break;
    case 8:
        warunki << zmienione << QStringLiteral("NOT ") + naSzablonie;
        break;
    case 9:
        warunki << zmienione << naSzablonie;
        break;
    case 10:
        warunki << QStringLiteral("NOT (") + odpowiedz.arg(QStringLiteral("T")) + QStringLiteral(" AND ") +
                       naSzablonie + u')';
        break;
    default:
        break;
    }
    // 5. The payer, on the visit of a clinic and on the stay of a ward or the admission room.
    QStringList platnik;
    QVariantList platnikParams;
    for (auto [pole, kolumna] : {std::pair{"WykazSwiadczenPlatnik", "Dok_ubezp_typ_instytucji"},
                                 std::pair{"WykazSwiadczenOddzialNFZ", "Dok_ubezp_oddzial_nfz"},
                                 std::pair{"WykazSwiadczenTypDokumentuUb", "Dok_ubezp_typ_dokum"}})
        if (const QString wartosc = Tekst(o, pole); !wartosc.isEmpty()) {
            platnik << QStringLiteral("X.%1 = ?").arg(QString::fromLatin1(kolumna));
            platnikParams << wartosc;
        }
    if (!platnik.isEmpty()) {
        const QString tez = platnik.join(QStringLiteral(" AND "));
        warunki << QStringLiteral(
                       "((Z.Grupa IN ('P', 'D', 'Z') AND EXISTS (SELECT 1 FROM RuchPrzychodni X WHERE "
                       "X.Pacjent = SP.Pacjent AND X.Pobyt = SP.Pobyt AND X.Zaklad = SP.Zaklad AND "
                       "X.Wizyta = SP.Wizyta AND %1)) OR (Z.Grupa IN ('I', 'O') AND EXISTS (SELECT 1 "
                       "FROM Pobyty X WHERE X.Klucz = SP.Pobyt AND %1)))")
                       .arg(tez);
        params << platnikParams << platnikParams;
    }
    // 6. The caller's own condition.
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty()) {
        warunki << u'(' + sql + u')';
        for (const QString& wartosc : Tekst(o, "SqlParams").split(u'\n'))
            if (!wartosc.isEmpty())
                params << wartosc;
    }
    // The order names columns only.
    QString porzadek = Tekst(o, "Order");
    static const QRegularExpression kolumny(QStringLiteral("^[A-Za-z0-9_., ]*$"));
    if (!kolumny.match(porzadek).hasMatch())
        porzadek.clear();
    OtworzWykaz(warunki, params, porzadek, status == 3, !sql.isEmpty(), status == 7);
}

void TdmSwiadczeniaPacjenta::WykazSwiadczenPacjentaWyczysc() {
    if (m_wykaz->Active())
        m_wykaz->Close();
    m_odpowiedzi->Wyczysc();
}

// --- Services --------------------------------------------------------------------------------

void TdmSwiadczeniaPacjenta::OtworzSwiadczenia(const QString& warunek, const QVariantList& params) {
    m_warunekSwiadczen = warunek;
    m_parametrySwiadczen = params;
    m_swiadczenia->Close();
    m_swiadczenia->QuickExecSQL(
        {QStringLiteral("SELECT SP.*"), QStringLiteral("FROM Swiadczenia_pacjenta SP"),
         QStringLiteral("WHERE ") + warunek, QStringLiteral("ORDER BY SP.Data_od, SP.Klucz")},
        params);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(int AKlucz) {
    OtworzSwiadczenia(QStringLiteral("SP.klucz = :klucz"), {AKlucz});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(int APacjent, int APobyt) {
    OtworzSwiadczenia(QStringLiteral("SP.pacjent = :pc AND SP.pobyt = :pb"), {APacjent, APobyt});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta) {
    OtworzSwiadczenia(QStringLiteral("SP.pacjent = :pc AND SP.pobyt = :pb AND SP.Zaklad = :zaklad AND "
                                     "SP.Wizyta = :wizyta"),
                      {APacjent, APobyt, AZaklad, AWizyta});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(TKvnOpenDataObject& o) {
    const int pacjent = Liczba(o, "Pacjent");
    QStringList warunki = {QStringLiteral("SP.pacjent = :pacjent")};
    QVariantList params = {pacjent};
    if (pacjent > 0) {
        if (Logiczne(o, "TylkoSwiadczeniaBiezacegoZakladu")) {
            warunki << QStringLiteral("SP.zaklad = :zaklad");
            params << Liczba(o, "Zaklad");
        }
        const auto okres = [&](const QDateTime& od, const QDateTime& doDnia) {
            warunki << QStringLiteral("SP.data_do >= :od") << QStringLiteral("SP.data_od < :do");
            params << Dzien(od) << Dzien(doDnia).addDays(1);
        };
        switch (Liczba(o, "WarunkiSwiadczenPacjenta")) {
        case 0:
            if (const int pobyt = Liczba(o, "Pobyt"); pobyt > 0) {
                warunki << QStringLiteral("SP.pobyt = :pobyt");
                params << pobyt;
            } else {
                okres(Data(o, "DataPrzyjecia"), Data(o, "DataPrzyjecia"));
            }
            if (const int wizyta = Liczba(o, "Wizyta"); wizyta > 0) {
                warunki << QStringLiteral("SP.wizyta = :wizyta");
                params << wizyta;
            }
            break;
        case 2:
            okres(Data(o, "DataOdSwiadczenPacjenta"), Data(o, "DataDoSwiadczenPacjenta"));
            break;
        default:
            break;
        }
        if (const QString sql = Tekst(o, "Sql"); !sql.isEmpty())
            warunki << u'(' + sql + u')';
    }
    OtworzSwiadczenia(warunki.join(QStringLiteral(" AND ")), params);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaWyczysc() {
    if (m_swiadczenia->Active())
        m_swiadczenia->Close();
    if (m_faktury->Active())
        m_faktury->Close();
}

void TdmSwiadczeniaPacjenta::SwiadczeniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta) {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, true, true, 0, true, false, false,
                                       QString());
}

void TdmSwiadczeniaPacjenta::SwiadczeniaTestNFZiPodpisuBeforeInsert() {
    if (objDaneWizyty)
        SwiadczeniaTestNFZiPodpisuBeforeInsert(objDaneWizyty->Pacjent(), objDaneWizyty->Pobyt(),
                                               objDaneWizyty->Wizyta());
}

void TdmSwiadczeniaPacjenta::SwiadczeniaAppend() {
    KvnRegisterDataSet(this, *m_swiadczenia, {}, QStringLiteral("DAJ_HISTORIA")).AppendWithKey();
    Ustaw(*m_swiadczenia, "ILOSC", 1.0);
    Ustaw(*m_swiadczenia, "NR_WERSJI", 0);
    m_swiadczenia->FieldByName(QStringLiteral("DATA_WERSJI")).Clear();
    Ustaw(*m_swiadczenia, "DOKASY", QStringLiteral("T"));
    Ustaw(*m_swiadczenia, "WSPOLCZYNNIK", 1.0);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaUtworz(TKvnOpenDataObject& o, int ASwiadczenie, int AUmowa,
                                                       int AProdukt, int AWyroznik, double APunkty,
                                                       const QString& AGrupper, const QString& ASchemKrotn,
                                                       const QDateTime& APocz, const QDateTime& AKon,
                                                       const QString& ARodzajObiektu) {
    const int pacjent = Liczba(o, "pacjent");
    const int pobyt = Liczba(o, "pobyt");
    const int wizyta = Liczba(o, "wizyta");
    if (!ImportZZewnatrz)
        SwiadczeniaTestNFZiPodpisuBeforeInsert(pacjent, pobyt, wizyta);
    const QDateTime pocz = Dzien(APocz.isValid() ? APocz : Data(o, "PoczatekPobytu"));
    const QDateTime kon = Dzien(AKon.isValid() ? AKon : Data(o, "KoniecPobytu"));
    if (!m_swiadczenia->Active())
        SwiadczeniaPacjentaOtworz(pacjent, pobyt, Liczba(o, "zaklad"), wizyta);
    SwiadczeniaAppend();
    KvnDataSet& d = *m_swiadczenia;
    {
        const bool liczyl = d.AutoCalcFields();
        d.SetAutoCalcFields(false);
        auto wlacz = qScopeGuard([&d, liczyl] { d.SetAutoCalcFields(liczyl); });
        Ustaw(d, "PACJENT", pacjent);
        Ustaw(d, "POBYT", pobyt);
        Ustaw(d, "WIZYTA", wizyta);
        Ustaw(d, "ZAKLAD", Liczba(o, "zaklad"));
        Ustaw(d, "SWIADCZENIE", ASwiadczenie);
        if (AUmowa > 0)
            Ustaw(d, "UMOWA_NFZ", AUmowa);
        if (AProdukt > 0)
            Ustaw(d, "PRODUKT", AProdukt);
        Ustaw(d, "WYROZNIK", AWyroznik);
        Ustaw(d, "PUNKTY", APunkty);
        Ustaw(d, "WERSJA_GRUPERA", AGrupper);
        Ustaw(d, "DATA_OD", pocz);
        Ustaw(d, "DATA_DO", kon);
    }
    const QString rodzaj = objDaneWizyty ? objDaneWizyty->RodzajObiektu() : ARodzajObiektu;
    if (rodzaj == u"P" || rodzaj == u"S") {
        const qint64 dni = pocz.isValid() && kon.isValid() ? pocz.daysTo(kon) : 0;
        if (OsobodniBezWolnych(objDaneWizyty) && pocz.isValid() && kon.isValid())
            Ustaw(d, "ILOSC", double(LiczbaDniRoboczych(pocz.date(), kon.date())));
        else if (ASchemKrotn == u"OB")
            Ustaw(d, "ILOSC", double(dni > 0 ? dni : 1));
        else if (ASchemKrotn == u"OZ")
            Ustaw(d, "ILOSC", double(dni + 1));
    }
    Ustaw(d, "FL_LEK_DO_DOMU", QStringLiteral("N"));
    Ustaw(d, "KOSZT_UE", 0.0);
    Ustaw(d, "OPLATA_PACJENTA", 0.0);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (pacjent > 0 &&
        db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 nfz_zgoda_platnika, nfz_zgoda_platnika_typ"),
                     QStringLiteral("FROM Swiadczenia_pacjenta"), QStringLiteral("WHERE pacjent = :pacjent"),
                     QStringLiteral("ORDER BY klucz DESC")},
                    {pacjent})) {
        const QString zgoda = Tekst(*query, "NFZ_ZGODA_PLATNIKA");
        const QString typ = Tekst(*query, "NFZ_ZGODA_PLATNIKA_TYP");
        if (!zgoda.isEmpty() && !typ.isEmpty()) {
            Ustaw(d, "NFZ_ZGODA_PLATNIKA", zgoda);
            Ustaw(d, "NFZ_ZGODA_PLATNIKA_TYP", typ);
        }
    }
    Ustaw(d, "FL_RATUJACE_ZYCIE", QStringLiteral("N"));
}

void TdmSwiadczeniaPacjenta::SwiadczeniaZapisz(bool ABezRefresh) {
    KvnRegisterDataSet(this, *m_swiadczenia, QStringLiteral("Swiadczenia_pacjenta"))
        .SaveByStatement(ABezRefresh);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaAnuluj() {
    KvnRegisterDataSet(this, *m_swiadczenia).CancelChanges();
}

void TdmSwiadczeniaPacjenta::SwiadczeniaUsun() {
    if (!MaWiersz(m_swiadczenia))
        return;
    PrzedUsunieciemSwiadczenia();
    if (TKvnProgram* program = TKvnProgram::Current())
        program->OnDeleteRecord(*m_swiadczenia);
    ExecWithParams({QStringLiteral("DELETE FROM Swiadczenia_pacjenta WHERE klucz = :klucz")},
                   {m_ostatnie.klucz});
    OtworzSwiadczenia(m_warunekSwiadczen, m_parametrySwiadczen);
}

void TdmSwiadczeniaPacjenta::ZapamietajSwiadczenie() {
    const KvnDataSet& d = *m_swiadczenia;
    m_ostatnie = {Liczba(d, "ID_UPRAW"), Liczba(d, "POBYT"), Liczba(d, "WIZYTA"), Liczba(d, "KLUCZ")};
}

void TdmSwiadczeniaPacjenta::PrzedEdycjaSwiadczenia() {
    if (ObslugaBledowDlaNFZ)
        return;
    ZapamietajSwiadczenie();
    const KvnDataSet& d = *m_swiadczenia;
    if (objDaneWizyty) {
        if (objDaneWizyty->RodzajObiektu() == u"S" && Tekst(d, "STATUS_NFZ") == u"PR" &&
            !objDaneWizyty->PobytZakonczony()) {
            if (!Question(QStringLiteral("Świadczenie jest rozliczone\n\rCzy na pewno kontynuować pracę ?")))
                throw EKvnAbort();
        } else {
            objDaneWizyty->AkcjaBeforeEdit(Liczba(d, "PACJENT"), Liczba(d, "POBYT"), Liczba(d, "WIZYTA"),
                                           true, true, 0, true, false, false, QString());
        }
    }
    m_swiadczenia->KvnDataTest(kvntmBeforeEdit);
}

void TdmSwiadczeniaPacjenta::PrzedZapisemSwiadczenia() {
    if (ObslugaBledowDlaNFZ || ImportZZewnatrz)
        return;
    m_swiadczenia->KvnDataTest(kvntmBeforePost);
    if (!objDaneWizyty)
        return;
    KvnDataSet& d = *m_swiadczenia;
    QString bledy;
    TestyNFZSwiadczen(*m_swiadczenia, Tekst(*objDaneWizyty, "Rozpoznanie"), bledy,
                      Data(*objDaneWizyty, "PoczatekPobytu").date(),
                      Data(*objDaneWizyty, "KoniecPobytu").date());
    d.FieldByName(QStringLiteral("BLEDY_NFZ")).SetAsString(bledy.left(100));
    d.FieldByName(QStringLiteral("SPRAWDZONO_NFZ")).SetAsDateTime(KvnClock::Instance().Now().addMSecs(5000));
}

void TdmSwiadczeniaPacjenta::PoZapisieSwiadczenia() {
    if (ImportZZewnatrz)
        return;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(true, 0, true, true, QString());
    if (m_ostatnie.uprawnienie > 0 && m_ostatnie.uprawnienie != Liczba(*m_swiadczenia, "ID_UPRAW"))
        UsunNieuzywaneUprawnienie();
}

void TdmSwiadczeniaPacjenta::PrzedUsunieciemSwiadczenia() {
    const KvnDataSet& d = *m_swiadczenia;
    if (objDaneWizyty) {
        if (!Tekst(d, "STATUS_NFZ").isEmpty())
            objDaneWizyty->AkcjaBeforeDelete(Liczba(d, "PACJENT"), Liczba(d, "POBYT"), Liczba(d, "WIZYTA"),
                                             true, true, 0, true, QString());
        else
            objDaneWizyty->AkcjaBeforeEdit(Liczba(d, "PACJENT"), Liczba(d, "POBYT"), Liczba(d, "WIZYTA"),
                                           true, true, 0, true, true, true, QString());
    }
    m_swiadczenia->KvnDataTest(kvntmBeforeDelete);
    ZapamietajSwiadczenie();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("DELETE FROM Rozliczenia_swiadczen WHERE swiadczenie_pacjenta = :s")},
                    {m_ostatnie.klucz});
}

void TdmSwiadczeniaPacjenta::PoUsunieciuSwiadczenia() {
    if (m_ostatnie.uprawnienie > 0)
        UsunNieuzywaneUprawnienie();
}

void TdmSwiadczeniaPacjenta::UsunNieuzywaneUprawnienie() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 klucz FROM Swiadczenia_pacjenta"),
                     QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta AND id_upraw = :upr"),
                     QStringLiteral("  AND klucz <> :klucz")},
                    {m_ostatnie.pobyt, m_ostatnie.wizyta, m_ostatnie.uprawnienie, m_ostatnie.klucz}))
        return;
    db.QuickExecSQL(*query, {QStringLiteral("DELETE FROM Uprawnienia WHERE klucz = :klucz")},
                    {m_ostatnie.uprawnienie});
    m_okresy.erase(m_ostatnie.uprawnienie);
}

void TdmSwiadczeniaPacjenta::IloscZDat() {
    KvnDataSet& d = *m_swiadczenia;
    if (!Edytowany(d))
        return;
    const QString schemat = TekstJesliJest(d, QStringLiteral("SchematKrotnosci"));
    const QString rodzaj = objDaneWizyty ? objDaneWizyty->RodzajObiektu() : QString();
    if ((schemat != u"OB" && schemat != u"OZ") || (rodzaj != u"P" && rodzaj != u"S"))
        return;
    const QDateTime od = Dzien(d.FieldByName(QStringLiteral("DATA_OD")));
    const QDateTime doDnia = Dzien(d.FieldByName(QStringLiteral("DATA_DO")));
    if (!od.isValid() || !doDnia.isValid())
        return;
    const qint64 dni = od.daysTo(doDnia);
    double ilosc = 0;
    if (OsobodniSw || OsobodniBezWolnych(objDaneWizyty))
        ilosc = LiczbaDniRoboczych(od.date(), doDnia.date());
    else if (schemat == u"OB")
        ilosc = dni > 0 ? dni : 1;
    else
        ilosc = dni + 1;
    Ustaw(d, "ILOSC", ilosc);
}

double TdmSwiadczeniaPacjenta::PunktySwiadczenia(double podstawa) const {
    const KvnDataSet& d = *m_swiadczenia;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const QDateTime doDnia = Data(d, "DATA_DO");
    const QString symbol = TekstJesliJest(d, QStringLiteral("SYMBOL"));
    if (!symbol.isEmpty() &&
        db.IsRecord(*query,
                    {QStringLiteral("SELECT FIRST 1 kod_prod FROM JGP_AOS_Grupy WHERE kod_prod = :s")},
                    {symbol})) {
        const auto punkty =
            db.QuickExecSQL(*query,
                            {QStringLiteral("SELECT FIRST 1 G.punkty FROM JGP_AOS_Grupy G"),
                             QStringLiteral("  JOIN JGP_AOS_Wersje W ON W.wersja = G.wersja"),
                             QStringLiteral("WHERE G.kod_prod = :symbol AND W.obowiazujeod <= :dzien"),
                             QStringLiteral("ORDER BY W.obowiazujeod DESC")},
                            {symbol, doDnia}, QStringLiteral("PUNKTY"));
        return punkty ? punkty->AsFloat() : 0;
    }
    if (!Tekst(d, "WERSJA_GRUPERA").isEmpty())
        return podstawa;
    const auto punkty = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT FIRST 1 PS.punkty FROM Punkty_swiadczen PS"),
         QStringLiteral("  JOIN Produkty_umowy PU ON PU.id_pakietu = PS.id_pakietu"),
         QStringLiteral("WHERE PS.swiadczenie = :swiadczenie AND PS.rok = :rok AND PU.produkt = :produkt"),
         QStringLiteral("  AND PU.miesiac = :miesiac AND PU.umowa = :umowa")},
        {Liczba(d, "SWIADCZENIE"), doDnia.date().year(), Liczba(d, "PRODUKT"), doDnia.date().month(),
         Liczba(d, "UMOWA_NFZ")},
        QStringLiteral("PUNKTY"));
    return punkty ? punkty->AsFloat() : 0;
}

void TdmSwiadczeniaPacjenta::PrzeliczIlosc(const KvnField& zmienione) {
    KvnDataSet& d = *m_swiadczenia;
    if (!Edytowany(d))
        return;
    const QString pole = zmienione.FieldName().toUpper();
    const double wspolczynnik = d.FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsFloat();
    const double w = wspolczynnik == 0 ? 1 : wspolczynnik;
    const TKvnProgram* program = TKvnProgram::Current();
    const bool powtorne =
        program && program->Variables.ReadAsBoolean(QStringLiteral("Wskazniki"),
                                                    QStringLiteral("PowtorneWyliczeniaPunktow"), false);
    // A new service keeps the points it was created with.
    if (d.State() == KvnDataSetState::Edit && (pole == u"WSPOLCZYNNIK" || (pole == u"ILOSC" && powtorne)) &&
        (pole != u"ILOSC" || Question(QStringLiteral("Czy wyliczyć na nowo ilość punktów ?")))) {
        const double bezWsp = d.FieldByName(QStringLiteral("PUNKTY_BEZ_WSP")).AsFloat();
        const double podstawa = bezWsp > 0 ? bezWsp : d.FieldByName(QStringLiteral("PUNKTY")).AsFloat();
        Ustaw(d, "PUNKTY", RoundValue(PunktySwiadczenia(podstawa) * w, 4));
        Ustaw(d, "PUNKTY_BEZ_WSP", podstawa);
    }
    const double ilosc = d.FieldByName(QStringLiteral("ILOSC")).AsFloat();
    if (ilosc <= 0)
        return;
    double mnoznik = d.FieldByName(QStringLiteral("SPEC_ROZL_WSP")).AsFloat();
    if (mnoznik == 0)
        mnoznik = 1;
    if (mnoznik == 1) {
        const QString kod = Tekst(d, "SPEC_ROZL");
        if (kod == u"UJ1")
            mnoznik = 1.54;
        else if (kod == u"UJ2")
            mnoznik = 1.78;
        else if (kod == u"UJ3")
            mnoznik = 1.85;
    }
    Ustaw(d, "ILOSC_ROZL", RoundValue(ilosc * mnoznik, 4));
}

void TdmSwiadczeniaPacjenta::FakturyZakupuOtworz(int ASwiadczenie, int APozycja) {
    QStringList warunki;
    QVariantList params;
    if (ASwiadczenie > 0) {
        warunki << QStringLiteral("swiadczenie_pacjenta = :swiadczenie");
        params << ASwiadczenie;
    }
    if (APozycja > 0) {
        warunki << QStringLiteral("pozycja_obrotu = :pozycja");
        params << APozycja;
    }
    QStringList sql = {QStringLiteral("SELECT * FROM Faktury_swiadczenia_pacjenta")};
    sql << KlauzulaWhere(warunki);
    m_faktury->Close();
    m_faktury->QuickExecSQL(sql, params);
}

void TdmSwiadczeniaPacjenta::FakturyZakupuUsun() {
    TKvnClientDataSet& f = *m_faktury;
    if (!f.Active())
        return;
    if (Edytowany(f))
        f.Cancel();
    bool zmiany = false;
    for (f.Last(); !f.IsEmpty(); f.Last()) {
        f.Delete();
        zmiany = true;
    }
    if (zmiany)
        WTransakcji(this, [&f] { f.ApplyUpdates(0); });
}

// --- Entitlements ----------------------------------------------------------------------------

void TdmSwiadczeniaPacjenta::OtworzUprawnienia(const QString& warunek, const QVariantList& params) {
    m_okresy.clear();
    m_uprawnienia->Close();
    m_uprawnienia->QuickExecSQL({QStringLiteral("SELECT * FROM Uprawnienia"),
                                 QStringLiteral("WHERE ") + warunek,
                                 QStringLiteral("ORDER BY Dok_ubezp_poczatek")},
                                params);
    for (m_uprawnienia->First(); !m_uprawnienia->Eof(); m_uprawnienia->Next())
        PoZapisie();
    m_uprawnienia->First();
}

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(int APobyt) {
    m_pobyt = APobyt;
    m_wizyta = 0;
    OtworzUprawnienia(QStringLiteral("pobyt = :pobyt"), {APobyt});
}

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(int APobyt, int AWizyta) {
    m_pobyt = APobyt;
    m_wizyta = AWizyta;
    OtworzUprawnienia(QStringLiteral("pobyt = :pobyt AND wizyta = :wizyta"), {APobyt, AWizyta});
}

int TdmSwiadczeniaPacjenta::WizytaUprawnien(TKvnOpenDataObject& o) const {
    return objDaneWizyty && objDaneWizyty->RodzajObiektu() == u"S" ? 0 : Liczba(o, "wizyta");
}

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(TKvnOpenDataObject& o) {
    UprawnieniaOtworz(Liczba(o, "pobyt"), WizytaUprawnien(o));
}

void TdmSwiadczeniaPacjenta::UprawnieniaWyczysc() {
    KvnRegisterDataSet(this, *m_uprawnienia).Clear();
    m_okresy.clear();
}

void TdmSwiadczeniaPacjenta::UprawnieniaAppend() {
    if (!m_uprawnienia->Active())
        UprawnieniaOtworz(m_pobyt, m_wizyta);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int klucz = db.FetchKey(QStringLiteral("DAJ_POBYT"));
    auto query = db.NewQuery();
    const auto oddzial = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT P.KasaChorych FROM Pobyty PB JOIN Pacjenci P ON P.Klucz = PB.Pacjent"),
         QStringLiteral("WHERE PB.klucz = :pobyt")},
        {m_pobyt}, QStringLiteral("KASACHORYCH"));
    const QString nfz = oddzial ? oddzial->AsString().trimmed() : QString();
    m_uprawnienia->Append();
    m_uprawnienia->FieldByName(kKlucz).SetAsInteger(klucz);
    m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"))
        .SetAsString(nfz.isEmpty() ? QStringLiteral("P") : QStringLiteral("N"));
    if (!nfz.isEmpty())
        m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).SetAsString(nfz);
}

void TdmSwiadczeniaPacjenta::UprawnieniaUtworz(TKvnOpenDataObject& o) {
    const int pobyt = Liczba(o, "pobyt");
    const int wizyta = WizytaUprawnien(o);
    if (!m_uprawnienia->Active() || m_pobyt != pobyt || m_wizyta != wizyta)
        UprawnieniaOtworz(pobyt, wizyta);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto lp = db.QuickExecSQL(*query,
                                    {QStringLiteral("SELECT MAX(lp) AS lp FROM Uprawnienia"),
                                     QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta")},
                                    {pobyt, wizyta}, QStringLiteral("LP"));
    int nastepny = lp && !lp->IsNull() ? lp->AsInteger() : 0;
    // Rows posted but not yet written count too.
    for (const auto& [klucz, okres] : m_okresy) {
        Q_UNUSED(klucz);
        if (okres.pobyt == pobyt && okres.wizyta == wizyta)
            nastepny = std::max(nastepny, okres.lp);
    }
    UprawnieniaAppend();
    m_uprawnienia->FieldByName(QStringLiteral("POBYT")).SetAsInteger(pobyt);
    m_uprawnienia->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(wizyta);
    m_uprawnienia->FieldByName(QStringLiteral("LP")).SetAsInteger(nastepny + 1);
}

void TdmSwiadczeniaPacjenta::UprawnieniaZapisz() {
    if (Edytowany(*m_uprawnienia))
        m_uprawnienia->Post();
    if (m_uprawnienia->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] { m_uprawnienia->ApplyUpdates(0); });
}

void TdmSwiadczeniaPacjenta::UprawnieniaAnuluj() {
    if (!KvnRegisterDataSet(this, *m_uprawnienia).CancelChanges())
        return;
    // The periods held for rows that are no longer there go with them.
    OtworzUprawnienia(QStringLiteral("pobyt = :pobyt AND wizyta = :wizyta"), {m_pobyt, m_wizyta});
}

void TdmSwiadczeniaPacjenta::UprawnieniaUsun() {
    if (!m_uprawnienia->Active() || m_uprawnienia->IsEmpty())
        return;
    const int klucz = m_uprawnienia->FieldByName(kKlucz).AsInteger();
    UsunBiezacyWiersz(this, *m_uprawnienia);
    m_okresy.erase(klucz);
}

void TdmSwiadczeniaPacjenta::PrzedEdycjaUprawnienia(bool AUsuwanie) {
    if (ObslugaBledowDlaNFZ || !objDaneWizyty || !Pacjenci || !Pacjenci->Active() || Pacjenci->IsEmpty())
        return;
    const int pacjent = Pacjenci->FieldByName(kKlucz).AsInteger();
    if (pacjent < 1)
        return;
    objDaneWizyty->AkcjaBeforeEdit(pacjent, Liczba(*m_uprawnienia, "POBYT"), Liczba(*m_uprawnienia, "WIZYTA"),
                                   true, true, 0, true, AUsuwanie, AUsuwanie, QString());
}

void TdmSwiadczeniaPacjenta::PrzedZapisem() {
    if (ImportZZewnatrz)
        return;
    const KvnDataSet& d = *m_uprawnienia;
    if (d.FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak tytułu ubezpieczenia"));
    const QDateTime poczatek = Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")));
    const QDateTime koniec = Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")));
    if (!poczatek.isValid())
        throw EKvnError(QStringLiteral("Brak daty początku uprawnienia"));
    if (koniec.isValid() && koniec < poczatek)
        throw EKvnError(QStringLiteral("Błedne daty początku/końca uprawnienia"));
    if (!koniec.isValid()) {
        if (d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).AsString().trimmed() == u"W")
            throw EKvnError(QStringLiteral("Brak daty końca uprawnienia"));
        if (!Question(QStringLiteral("Brak daty końca uprawnienia\n\rCzy tak ma pozostać ?")))
            throw EKvnAbort();
    }
    const int klucz = d.FieldByName(kKlucz).AsInteger();
    const int pobyt = Liczba(d, "POBYT");
    const int wizyta = Liczba(d, "WIZYTA");
    for (const auto& [inny, okres] : m_okresy)
        if (inny != klucz && okres.pobyt == pobyt && okres.wizyta == wizyta &&
            Zazebiaja(poczatek, koniec, okres.poczatek, okres.koniec))
            throw EKvnError(QStringLiteral("Okres uprawnienia zazębia się z innym"));
}

void TdmSwiadczeniaPacjenta::PoZapisie() {
    const KvnDataSet& d = *m_uprawnienia;
    m_okresy[d.FieldByName(kKlucz).AsInteger()] = {Liczba(d, "POBYT"), Liczba(d, "WIZYTA"), Liczba(d, "LP"),
                                                   Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK"))),
                                                   Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")))};
}

QString TdmSwiadczeniaPacjenta::WykazSwiadczenNFZ(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    query->SQL = {QStringLiteral("SELECT S.symbol FROM Swiadczenia_pacjenta SP"),
                  QStringLiteral("  JOIN Swiadczenia S ON S.klucz = SP.swiadczenie"),
                  QStringLiteral("WHERE SP.pobyt = :pobyt")};
    query->Params = {APobyt};
    query->Open();
    QStringList symbole;
    for (; !query->Eof(); query->Next())
        symbole << query->FieldData(0).toString();
    query->Close();
    return symbole.join(QStringLiteral(", "));
}

void TdmSwiadczeniaPacjenta::UsunUprawnieniaPobytu(int APobyt) {
    UprawnieniaOtworz(APobyt);
    TKvnClientDataSet& u = *m_uprawnienia;
    if (u.IsEmpty())
        return;
    for (u.Last(); !u.IsEmpty(); u.Last())
        u.Delete();
    m_okresy.clear();
    WTransakcji(this, [&u] { u.ApplyUpdates(0); });
}

// --- Grouper -----------------------------------------------------------------------------------

void TdmSwiadczeniaPacjenta::ZmianaModyfikatora() {
    KvnDataSet& d = *m_swiadczenia;
    const QString kod = Tekst(d, "MODYFIKATOR");
    const TKvnProgram* program = TKvnProgram::Current();
    const double wartosc =
        program && !kod.isEmpty() ? program->Params.ReadAsFloat(QStringLiteral("ModyfikatorJGP"), kod, 0) : 0;
    double punkty = d.FieldByName(QStringLiteral("PUNKTY")).AsFloat();
    const double poprzednia = d.FieldByName(QStringLiteral("MODYF_WARTOSC")).AsFloat();
    if (poprzednia > 0)
        punkty = RoundValue(punkty / poprzednia, 4);
    Ustaw(d, "MODYF_WARTOSC", wartosc);
    if (wartosc > 0)
        punkty = RoundValue(punkty * wartosc, 4);
    // A modifier taken off gives the points back without the factor it had added.
    Ustaw(d, "PUNKTY", punkty);
}

void TdmSwiadczeniaPacjenta::UzupelnijDILO() {
    if (!MaWiersz(m_swiadczenia))
        return;
    KvnDataSet& d = *m_swiadczenia;
    if (!Edytowany(d))
        d.Edit();
    const KvnDataSet* przyjecie = nullptr;
    if (objDaneWizyty && objDaneWizyty->RodzajObiektu() == u"S") {
        if (objDaneWizyty->dmPobyty())
            przyjecie = objDaneWizyty->dmPobyty()->Pobyty();
    } else if (const auto* przychodnia = dynamic_cast<const TobjPrzychodni*>(objDaneWizyty);
               przychodnia && przychodnia->dmRuchPrzychodni()) {
        przyjecie = przychodnia->dmRuchPrzychodni()->RuchPrzychodni();
    }
    if (MaWiersz(przyjecie)) {
        const QString numer = TekstJesliJest(*przyjecie, QStringLiteral("SKR_NUMERZGL"));
        if (TekstJesliJest(*przyjecie, QStringLiteral("PODSTAWA")) == u"D" && !numer.isEmpty()) {
            Ustaw(d, "DOD_DOKUMENTACJA", numer);
            Ustaw(d, "DOD_DOKUMENTACJA_KOD", QStringLiteral("DILO"));
            return;
        }
    }
    if (!Tekst(d, "DOD_DOKUMENTACJA").isEmpty())
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT FIRST 1 dod_dokumentacja, dod_dokumentacja_kod"),
                      QStringLiteral("FROM Swiadczenia_pacjenta"),
                      QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta AND klucz <> :klucz AND"),
                      QStringLiteral("  wersja_grupera = 'CHEMIA' AND COALESCE(dod_dokumentacja, '') <> ''"),
                      QStringLiteral("ORDER BY klucz")},
                     {Liczba(d, "POBYT"), Liczba(d, "WIZYTA"), Liczba(d, "KLUCZ")}))
        return;
    Ustaw(d, "DOD_DOKUMENTACJA", Tekst(*query, "DOD_DOKUMENTACJA"));
    Ustaw(d, "DOD_DOKUMENTACJA_KOD", Tekst(*query, "DOD_DOKUMENTACJA_KOD"));
}
