#include "registers/records/dmPobyty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbError.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "registers/records/dPobytyUnit.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/visit/IDaneWizyty.h"

#include <QDateTime>
#include <QScopeGuard>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

QDateTime Dzien(const QDateTime& value) {
    return QDateTime(value.date(), QTime(0, 0));
}

void Wykonaj(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, sql, params);
}

qint64 Najwiekszy(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto value = db.QuickExecSQL(*query, sql, params, QStringLiteral("MAKS"));
    return value && !query->IsEmpty() && !value->IsNull() ? value->AsLargeInt() : 0;
}

// The highest number of a stays' series (book or NFZ) other than the stay's own: the first row
// of the descending index.
qint64 NajwiekszyNumer(const QString& kolumna, int klucz, const QString& rodzaj, int zaklad, int rok) {
    return Najwiekszy(
        {QStringLiteral("SELECT FIRST 1 %1 AS MAKS FROM Pobyty").arg(kolumna), QStringLiteral("WHERE"),
         QStringLiteral("  zgl_rok = :rok AND zgl_zaklad = :zgl_zaklad AND rodzaj = :rodzaj AND"),
         QStringLiteral("  Klucz <> :klucz AND %1 IS NOT NULL").arg(kolumna),
         QStringLiteral("ORDER BY zgl_rok DESC, zgl_zaklad DESC, rodzaj DESC, %1 DESC").arg(kolumna)},
        {rok, zaklad, rodzaj, klucz});
}

// A field of the open-data object; absent fields read as 0, empty or false.
// A text holding an integer; not a number reads as 0.
int Calkowita(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The conditions of a list with their bound values, in the order they appear.
struct Warunki {
    QStringList czesci;
    QVariantList params;

    void Dodaj(const QString& text, const QVariantList& values = {}) {
        czesci << text;
        params << values;
    }
    void Dzien(const QDateTime& d) {
        const QDateTime pocz = ::Dzien(d);
        Dodaj(QStringLiteral(" PB.Zgl_data >= :d AND  PB.Zgl_data < :d1 "), {pocz, pocz.addDays(1)});
    }
    void Zakres(const QDateTime& od, const QDateTime& doDnia) {
        Dodaj(QStringLiteral(" PB.Zgl_data >= :d AND  PB.Zgl_data < :d1 "),
              {::Dzien(od), ::Dzien(doDnia).addDays(1)});
    }
    QString Tekst() const { return czesci.join(QStringLiteral(" AND ")); }
};

const QString kZleceniaWizyty = QStringLiteral(
    "  (SELECT COUNT(ZL.Klucz) FROM Zlecenia ZL    WHERE      ZL.Pobyt = PB.Klucz AND "
    "ZL.Wyk_zaklad = PB.Zgl_zaklad AND      ZL.stan = 'D' AND ZL.typ = 'C' AND ZL.PodTyp <> 1");

const QString kWysylkiDoWyslania =
    QStringLiteral(" (SELECT COUNT(*) FROM wysylki_xml(PB.pacjent, PB.klucz, 0, 'I') W "
                   "  WHERE W.poprawnosc = 'N' OR W.ostatnia_zmiana > W.ostatnia_wysylka OR "
                   "   W.ostatnia_zmiana_rozl > W.ostatnia_wysylka OR W.historiaxml = 0) > 0 ");
const QString kWysylkiBledne =
    QStringLiteral(" (SELECT COUNT(*) FROM wysylki_xml(PB.pacjent, PB.klucz, 0, 'I') W "
                   "  WHERE W.poprawnosc = 'N' AND W.HistoriaXML > 0) > 0 ");
const QString kBledyPortalu =
    QStringLiteral("(SELECT COUNT(BP.swiad_pac) FROM Bledy_portalu BP   WHERE BP.pobyt = PB.klucz) > 0 ");

void EksportNFZ(const TKvnOpenDataObject& o, Warunki& w) {
    w.Zakres(Data(o, "data_pocz"), Data(o, "data_kon"));
    w.czesci.last() = QStringLiteral(" PB.rodzaj = 'D' AND ") + w.czesci.last();
    const int instalacja = Calkowita(Tekst(o, "InstalacjaNFZ"));
    if (instalacja > 0)
        w.Dodaj(
            QStringLiteral(" (Z.instalacja_nfz = :i OR Z.instalacja_nfz = 0 OR Z.instalacja_nfz IS NULL)"),
            {instalacja});
    w.Dodaj(QStringLiteral(
        "((PB.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND PB.DOK_UBEZP_TYP_INSTYTUCJI <> 'P') OR "
        " (SELECT COUNT(*) FROM Uprawnienia UP WHERE UP.Pobyt = PB.klucz AND "
        "   UP.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND UP.DOK_UBEZP_TYP_INSTYTUCJI <> 'P') > 0 )"));
    const int umowa = Calkowita(Tekst(o, "UmowaNFZ").section(u';', 0, 0));
    QString umowaTekst;
    QVariantList umowaParams;
    if (umowa > 0) {
        umowaTekst =
            QStringLiteral("(SP.Umowa_NFZ = :u OR ((SELECT COUNT(PK.Klucz)   FROM Produkty_umowy PU, "
                           "Produkty_kontraktu PK   WHERE    PU.Umowa = :u2 AND    PU.Produkt = PK.Klucz "
                           "AND PU.Wyroznik = PK.Wyroznik AND    PK.Klucz = SP.Produkt) > 0 AND "
                           "(SP.Umowa_NFZ = 0 OR SP.Umowa_NFZ IS NULL))) AND ");
        umowaParams = {umowa, umowa};
    }
    QString status = QStringLiteral(" ");
    switch (Liczba(o, "NumerStatusuWizyty")) {
    case 1:
        w.Dodaj(kWysylkiDoWyslania);
        status.clear();
        break;
    case 2:
        w.Dodaj(QStringLiteral("(") + kBledyPortalu + QStringLiteral(" OR ") + kWysylkiBledne +
                QStringLiteral(")"));
        break;
    case 3:
        w.Dodaj(QStringLiteral("  (SELECT COUNT(*) FROM Wysylki_XML(PB.pacjent, PB.klucz, 0, 'I') W "
                               "   WHERE W.status_nfz = 'WS') > 0"));
        status = QStringLiteral(
            " (SELECT COUNT(R.miesiac) FROM Rozliczenia_swiadczen R   WHERE "
            "R.swiadczenie_pacjenta = SP.klucz AND    R.szablon_rachunku IS NOT NULL) = 0 AND ");
        break;
    case 4:
        w.Dodaj(kBledyPortalu);
        break;
    case 5:
        w.Dodaj(kWysylkiBledne);
        break;
    default:
        break;
    }
    const QString uslugi =
        QStringLiteral("    SP.Pobyt = PB.klucz AND SP.Zaklad = PB.zgl_Zaklad AND "
                       "    SP.pacjent = PB.pacjent AND "
                       "    SP.DoKasy = 'T' AND (SP.BlokadaNFZ IS NULL OR SP.BlokadaNFZ <> 'T')");
    switch (Liczba(o, "RodzajZestawu")) {
    case 1:
        w.Dodaj(QStringLiteral(" (SELECT COUNT(SP.klucz) FROM Swiadczenia_pacjenta SP   WHERE ") +
                    umowaTekst + status + uslugi + QStringLiteral(") > 0"),
                umowaParams);
        break;
    case 2:
        w.Dodaj(QStringLiteral(" (SELECT COUNT(SP.klucz) FROM Swiadczenia_pacjenta SP   WHERE ") + uslugi +
                QStringLiteral(") = 0"));
        break;
    default:
        break;
    }
}

void PobytyWrotnii(const TKvnOpenDataObject& o, Warunki& w) {
    const int tryb = Liczba(o, "TrybWyboruPobytuWIzbie");
    w.Dodaj(tryb == 0 || tryb == 3 ? QStringLiteral("PB.Rodzaj IN ('I', 'S', 'O', 'D') ")
            : tryb == 1            ? QStringLiteral("PB.Rodzaj = 'I' ")
                                   : QStringLiteral("PB.Rodzaj = 'O' "));
    const int zaklad = Liczba(o, "zaklad");
    if (zaklad > 0)
        w.Dodaj(QStringLiteral(" PB.Zgl_zaklad = :z"), {zaklad});
    const QDateTime dzien = Data(o, "DataRejestracji");
    const bool wszyscy = Logiczne(o, "WszyscyOczekujacy");
    switch (tryb) {
    case 0:
        if (dzien.isValid())
            w.Dzien(dzien);
        break;
    case 1:
        if (dzien.isValid() && !wszyscy)
            w.Dzien(dzien);
        break;
    case 2:
        if (!dzien.isValid() || wszyscy) {
            w.Dodaj(kZleceniaWizyty + QStringLiteral(") = 1 "));
        } else {
            const QDateTime pocz = Dzien(dzien);
            w.Dodaj(kZleceniaWizyty +
                        QStringLiteral(" AND      ZL.Na_kiedy >= :d AND      ZL.Na_kiedy < :d1) = 1 "),
                    {pocz, pocz.addDays(1)});
        }
        break;
    case 3:
        w.Dodaj(QStringLiteral("PB.Pacjent = :p"), {Liczba(o, "PacjentArchiwalnyIzby")});
        break;
    default:
        break;
    }
}

} // namespace

const QStringList TdmPobyty::kStrukturaDanych = {
    QStringLiteral("Zawiadomic;U;0;Inne;Zawiadomic"),
    QStringLiteral("PowodOdmowy;U;0;Inne;PowodOdmowy"),
    QStringLiteral("RozpSkierowania;U;0;Skierowanie;Rozpoznanie"),
    QStringLiteral("RozpPrzyjecia;U;0;Rozpoznanie;Rozpoznanie"),
    QStringLiteral("Rozpoznanie;U;0;Inne;Rozpoznanie"),
    QStringLiteral("WynikiBadan;U;0;Inne;WynikiBadan"),
    QStringLiteral("Leczenie;U;0;Inne;Leczenie"),
    QStringLiteral("Zalecenia;U;0;Inne;Zalecenia"),
    QStringLiteral("Skierowania;U;0;Inne;Skierowania"),
    QString(),
    QStringLiteral("Zakwaterowanie;U;0;Chemioterapia;Zakwaterowanie"),
};

TdmPobyty::TdmPobyty(QObject* owner) : QObject(owner) {
    UtworzPobyty();
    UtworzWykaz();
}

TdmPobyty::~TdmPobyty() = default;

KvnDataSetState TdmPobyty::PobytyState() const {
    return static_cast<KvnDataSetState>(m_pobytyState);
}

void TdmPobyty::UtworzPobyty() {
    TKvnDataSetProvider* provider = nullptr;
    m_pobyty = NowyZbiorRejestru(this, QStringLiteral("Pobyty"), provider);
    m_pobyty->KvnCalcMode = kvncmOnBoth;
    m_pobyty->SetKvnCalcDependency(ZaleznosciPobytow());
    m_pobyty->SavePostDataToLog = true;
    m_pobyty->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaPobytow(*m_pobyty);
    m_pobyty->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        const QString format =
            SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasRejestracji"));
        if (!format.isEmpty())
            d.FieldByName(QStringLiteral("ZGL_DATA")).SetDisplayFormat(format);
        d.FieldByName(QStringLiteral("CHOROBASKR")).OnChange = [&d](KvnField& skierowanie) {
            const QString rodzaj = Tekst(d, "RODZAJ");
            const QString kod = skierowanie.AsString().trimmed();
            KvnField& zasadnicze = d.FieldByName(QStringLiteral("CHOROBAZAS1"));
            if (!rodzaj.isEmpty() && QStringLiteral("ISOD").contains(rodzaj) && !kod.isEmpty() &&
                zasadnicze.IsNull())
                zasadnicze.SetAsString(kod);
        };
    };
    m_pobyty->BeforeEdit = [this](KvnDataSet&) { PrzedEdycja(); };
    m_pobyty->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_pobyty->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_pobyty->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_pobyty->AfterInsert = [this](KvnDataSet&) { m_ostatniTytulUbezp.clear(); };
    m_pobyty->OnCalcFields = [this](KvnDataSet&) { PobytyOblicz(m_pobyty->KvnFields()); };
    m_pobyty->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                            TKvnDataSetTestResult& result) {
        if (!ImportZZewnatrz)
            PobytyTestDanych(fields, mode, error, result);
    };
    m_pobyty->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                        KvnReconcileAction&) { BladZapisu(error.Message()); };

    m_srcPobyty = ZrodloZbioru(this, QStringLiteral("srcPobyty"), m_pobyty);
    m_pobytyMemo = NowyZapisPola(this, QStringLiteral("PobytyMemo"), kStrukturaDanych, m_srcPobyty,
                                 QStringLiteral("DANE"));
}

void TdmPobyty::UtworzWykaz() {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazPobytow"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuPobytow());
    DodajPolaWykazuPobytow(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("SKR_DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        const QString format =
            SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasRejestracji"));
        if (!format.isEmpty())
            d.FieldByName(QStringLiteral("ZGL_DATA")).SetDisplayFormat(format);
    };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazPobytowOblicz(m_wykaz->KvnFields()); };
}

TdmNumeryKsiag& TdmPobyty::NumeryKsiag() {
    const auto* dane = dynamic_cast<const IDaneWizyty*>(objDaneWizyty);
    if (dane && dane->NumeryKsiag())
        return *dane->NumeryKsiag();
    // A module opened without a workflow object (lists, a stay by key) numbers with its own.
    if (!m_numeryKsiag)
        m_numeryKsiag = new TdmNumeryKsiag(this);
    return *m_numeryKsiag;
}

bool TdmPobyty::GrupaRejestracji() const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->OrgUnitGroup.trimmed() == u"R";
}

// --- Opening ---------------------------------------------------------------------------------

void TdmPobyty::SetKluczPobytu(int value) {
    m_klucz = value > 0 ? value : TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_POBYT"));
    m_pobyty->Close();
    m_pobyty->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Pobyty PB"), QStringLiteral("WHERE PB.klucz = :klucz")}, {m_klucz});
    if (value > 0)
        return;
    m_pobyty->Append();
    m_pobyty->FieldByName(kKlucz).SetAsInteger(m_klucz);
}

void TdmPobyty::PobytyOtworz(TKvnOpenDataObject& o) {
    Warunki w;
    const QDateTime data = Data(o, "PobytyZglData");
    if (data.isValid())
        w.Dodaj(QStringLiteral(" PB.Zgl_data = :d"), {data});
    if (const int pacjent = Liczba(o, "PobytyPacjent"); pacjent > 0)
        w.Dodaj(QStringLiteral(" PB.pacjent = :p"), {pacjent});
    if (const int zaklad = Liczba(o, "PobytyZaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral("PB.zgl_zaklad = :z"), {zaklad});
    if (const QString rodzaj = Tekst(o, "PobytyRodzaj"); !rodzaj.isEmpty())
        w.Dodaj(QStringLiteral("PB.rodzaj = :r"), {rodzaj});
    if (w.czesci.isEmpty())
        return;
    m_pobyty->Close();
    m_pobyty->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty PB"), QStringLiteral("WHERE ") + w.Tekst(),
                            QStringLiteral("ORDER BY PB.Zgl_data")},
                           w.params);
}

void TdmPobyty::WykazPobytowOtworz(TKvnOpenDataObject& o, bool AWszystkieTypyPobytow) {
    Warunki w;
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, PB.Zgl_data");
    const QString stan = o.State().trimmed().toUpper();
    const int zaklad = Liczba(o, "zaklad");
    const int pacjent = Liczba(o, "pacjent");
    const auto warunekZakladu = [&] {
        if (zaklad > 0)
            w.Dodaj(QStringLiteral(" PB.Zgl_zaklad = :z"), {zaklad});
    };
    if (stan == u"POBYTYREJESTRACJI") {
        w.Dodaj(QStringLiteral("PB.Rodzaj = 'A' "));
        warunekZakladu();
        if (const QDateTime dzien = Data(o, "DataRejestracji"); dzien.isValid())
            w.Dzien(dzien);
    } else if (stan == u"PACJENCIWROTNII") {
        porzadek = QStringLiteral(" PB.Zgl_data, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie");
        static const QStringList rodzaje = {
            QStringLiteral("PB.Rodzaj IN ('I', 'S', 'O', 'D') "), QStringLiteral("PB.Rodzaj = 'I' "),
            QStringLiteral("PB.Rodzaj = 'S' "), QStringLiteral("PB.Rodzaj = 'D' "),
            QStringLiteral("PB.Rodzaj = 'O' ")};
        const int zakres = Liczba(o, "ZakresPobytowIzby");
        if (zakres >= 0 && zakres < rodzaje.size())
            w.Dodaj(rodzaje.at(zakres));
        warunekZakladu();
        w.Zakres(Data(o, "data_pocz"), Data(o, "data_kon"));
    } else if (stan == u"POBYTYWROTNII") {
        PobytyWrotnii(o, w);
    } else if (stan == u"REJESTRACJAPRZYCHODNI") {
        if (!AWszystkieTypyPobytow || pacjent <= 0)
            w.Dodaj(QStringLiteral("PB.Rodzaj = 'A' "));
        if (pacjent > 0)
            w.Dodaj(QStringLiteral(" PB.Pacjent = :p"), {pacjent});
    } else if (stan == u"HISTORIAPACJENTA") {
        if (pacjent > 0)
            w.Dodaj(QStringLiteral(" PB.Pacjent = :p"), {pacjent});
    } else if (stan == u"EKSPORTNFZ") {
        EksportNFZ(o, w);
    }
    // The extra condition and its values come from the program's own code.
    if (const QString sql = Tekst(o, "Sql"); !sql.isEmpty()) {
        QVariantList wartosci;
        for (const QString& linia : Tekst(o, "SqlParams").split(u'\n', Qt::SkipEmptyParts))
            wartosci << linia.trimmed();
        w.Dodaj(QStringLiteral("(") + sql + QStringLiteral(")"), wartosci);
    }
    if (w.czesci.isEmpty())
        return;
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(
        {QStringLiteral("SELECT"),
         QStringLiteral("  P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal, "
                        "P.DataUrodzenia,"),
         QStringLiteral("  P.zmieniano as PZmieniano, P.uprawnienie_po, P.dok_po_nazwa, P.dok_po_numer, "),
         QStringLiteral("  P.dok_po_data_wyst, P.dok_po_data_do, "),
         QStringLiteral("  Z.Nazwa AS NazwaZakladu, Z.NrJednostki, Z.kod_oddz_nfz, "),
         QStringLiteral(
             "  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol AS "
             "OsobySymbol,"),
         QStringLiteral("  F.Nazwa AS Skr_firma_opis, F.Regon AS Skr_firma_regon,"), QStringLiteral("  PB.*"),
         QStringLiteral("FROM"), QStringLiteral("  Pobyty PB"),
         QStringLiteral("  JOIN Pacjenci P ON P.Klucz = PB.Pacjent"),
         QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = PB.Zgl_Zaklad"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = PB.Zgl_Osoba"),
         QStringLiteral("  LEFT JOIN Firmy F ON F.Klucz = PB.Skr_firma"),
         QStringLiteral("WHERE ") + w.Tekst(), QStringLiteral("ORDER BY ") + porzadek},
        w.params);
}

// --- Saving ----------------------------------------------------------------------------------

void TdmPobyty::PobytyZapisz() {
    const KvnDataSetState stan = m_pobyty->State();
    m_pobytyState = static_cast<int>(stan);
    if (!Edytowany(*m_pobyty))
        return;
    // A row posted but not stored goes back into edit through the journal of the transaction,
    // with what the person typed and without the numbers drawn for it.
    WTransakcji(this, [this] {
        m_pobyty->Post();
        m_pobyty->ApplyUpdates(0);
    });
}

void TdmPobyty::BladZapisu(const QString& message) const {
    if (message.contains(QStringLiteral("POBYTY_NUMER_NFZ"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Istnieje już podany numer pobytu NFZ"));
    if (message.contains(QStringLiteral("POBYTY_KSIEGA"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
    throw EKvnError(message);
}

void TdmPobyty::PobytyAnuluj() {
    m_pobytyState = static_cast<int>(AnulujWiersz(*m_pobyty));
}

void TdmPobyty::PobytyUsun() {
    UsunWiersz(this, *m_pobyty);
}

void TdmPobyty::PobytyWyczysc() {
    KvnRegisterDataSet(this, *m_pobyty).Clear();
    m_klucz = 0;
}

void TdmPobyty::WykazPobytowWyczysc() {
    KvnRegisterDataSet(this, *m_wykaz).Clear();
}

void TdmPobyty::DaneZEwusDoPobytu() {
    const auto* dane = dynamic_cast<const IDaneWizyty*>(objDaneWizyty);
    if (!dane || !Edytowany(*m_pobyty))
        return;
    const TOdpowiedzEwus ewus = dane->OdpowiedzEwus();
    const QString wartosc = ewus.Ewus_wartosc.trimmed();
    const auto ustaw = [this](const char* name, const QVariant& value) {
        m_pobyty->FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    if (wartosc == u"11") {
        ustaw("DOK_UBEZP_TYP_DOKUM", QStringLiteral("W"));
        ustaw("DOK_UBEZP_TYTUL_UBEZP", QStringLiteral("EL"));
    } else if (wartosc == u"OSW" || wartosc == u"OSO") {
        ustaw("DOK_UBEZP_TYP_DOKUM", QStringLiteral("O"));
        ustaw("DOK_UBEZP_TYTUL_UBEZP", ewus.Ewus_tytul_ubezp);
        ustaw("DOK_UBEZP_OSW_TYP", wartosc == u"OSW" ? QStringLiteral("P") : QStringLiteral("O"));
        ustaw("DOK_UBEZP_OSW_PDST", ewus.Ewus_osw_podst);
    } else {
        return;
    }
    ustaw("DOK_UBEZP_NUMER", ewus.Ewus_numer);
    ustaw("DOK_UBEZP_DATA_WYST", ewus.Ewus_data_wyst);
    const QDateTime dzien = Dzien(m_pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime());
    ustaw("DOK_UBEZP_POCZATEK", dzien);
    ustaw("DOK_UBEZP_KONIEC", dzien);
}

// --- Dataset events --------------------------------------------------------------------------

void TdmPobyty::PrzedEdycja() {
    if (ObslugaBledowDlaNFZ)
        return;
    if (objDaneWizyty && !GrupaRejestracji())
        objDaneWizyty->AkcjaBeforeEdit(Liczba(*m_pobyty, "PACJENT"), Liczba(*m_pobyty, "KLUCZ"), Wizyta, true,
                                       true, 0, false, false, false, QString());
    if (const auto* dane = dynamic_cast<const IDaneWizyty*>(objDaneWizyty); dane && !dane->PobytDostepny())
        throw EKvnError(QStringLiteral("Dane zablokowane przez : ") + dane->BlokujePobyt());
    m_pobyty->KvnDataTest(kvntmBeforeEdit);
    m_ostatniTytulUbezp = Tekst(*m_pobyty, "DOK_UBEZP_TYTUL_UBEZP");
}

void TdmPobyty::PrzedZapisem() {
    if (ObslugaBledowDlaNFZ)
        return;
    const bool liczyl = m_pobyty->AutoCalcFields();
    m_pobyty->SetAutoCalcFields(false);
    auto wlacz = qScopeGuard([this, liczyl] { m_pobyty->SetAutoCalcFields(liczyl); });
    PrzedZapisemKroki();
}

void TdmPobyty::PrzedZapisemKroki() {
    for (const char* pole : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"}) {
        KvnField& f = m_pobyty->FieldByName(QString::fromLatin1(pole));
        if (!f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    }
    KvnField& rok = m_pobyty->FieldByName(QStringLiteral("ZGL_ROK"));
    if (rok.AsInteger() == 0) {
        const QDateTime data = m_pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime();
        if (data.isValid())
            rok.SetAsInteger(data.date().year());
    }
    NumerKsiegi();
    NumerNFZ();
    m_pobyty->KvnDataTest(kvntmBeforePost);
    NumerZgloszenia();
}

void TdmPobyty::NumerKsiegi() {
    KvnField& numer = m_pobyty->FieldByName(QStringLiteral("ZGL_NUMER"));
    const QString rodzaj = Tekst(*m_pobyty, "RODZAJ");
    // A stay without a book number holds NULL, so that the book's unique index skips it.
    if (numer.AsInteger() == 0 && !numer.IsNull())
        numer.Clear();
    if (rodzaj.isEmpty() || !QStringLiteral("DOA").contains(rodzaj))
        return;
    const int rok = Liczba(*m_pobyty, "ZGL_ROK");
    const int zaklad = Liczba(*m_pobyty, "ZGL_ZAKLAD");
    TdmNumeryKsiag& ksiegi = NumeryKsiag();
    if (numer.AsInteger() != 0) {
        // A number typed, or taken into another book, raises that book's counter: the database
        // keeps no book number above it. A number the stay keeps in its book is left alone.
        const auto stary = [this](const char* pole) {
            return m_pobyty->FieldByName(QString::fromLatin1(pole)).OldValue();
        };
        const bool zachowany = m_pobyty->State() != KvnDataSetState::Insert &&
                               stary("ZGL_NUMER").toInt() == numer.AsInteger() &&
                               stary("ZGL_ROK").toInt() == rok && stary("ZGL_ZAKLAD").toInt() == zaklad &&
                               stary("RODZAJ").toString().trimmed() == rodzaj;
        if (!zachowany && numer.AsInteger() > 0)
            ksiegi.NowyNumer(rok, zaklad, rodzaj, numer.AsInteger(), m_pobyty);
        return;
    }
    int nowy = ksiegi.NowyNumer(rok, zaklad, rodzaj, 0, m_pobyty);
    const qint64 maks =
        NajwiekszyNumer(QStringLiteral("zgl_numer"), Liczba(*m_pobyty, "KLUCZ"), rodzaj, zaklad, rok);
    if (maks >= nowy)
        nowy = ksiegi.NowyNumer(rok, zaklad, rodzaj, int(maks + 1), m_pobyty);
    numer.SetAsInteger(nowy);
}

void TdmPobyty::NumerNFZ() {
    KvnField& numer = m_pobyty->FieldByName(QStringLiteral("ZGL_NUMER_NFZ"));
    if (numer.AsInteger() <= 0 && !numer.IsNull())
        numer.Clear();
    const QString rodzaj = Tekst(*m_pobyty, "RODZAJ");
    const bool nfz = Tekst(*m_pobyty, "DOK_UBEZP_TYP_INSTYTUCJI") == u"N";
    const QString typ = TypWizyty.trimmed();
    if (nfz && !typ.isEmpty() && QStringLiteral("ISR").contains(typ) && numer.AsInteger() <= 0 &&
        !ImportZZewnatrz && rodzaj != u"I") {
        const int rok = Liczba(*m_pobyty, "ZGL_ROK");
        const int zaklad = Liczba(*m_pobyty, "ZGL_ZAKLAD");
        const int klucz = Liczba(*m_pobyty, "KLUCZ");
        // One series per year, unit and kind; its highest stored number is read under the
        // series' lock, so two workstations never take the same one.
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        const QString seria = QStringLiteral("POBYTY.NFZ.%1.%2.%3").arg(rok).arg(zaklad).arg(rodzaj);
        numer.SetAsInteger(int(numerator.Next(seria, [&] {
            return NajwiekszyNumer(QStringLiteral("zgl_numer_NFZ"), klucz, rodzaj, zaklad, rok);
        })));
        return;
    }
    if (!nfz && numer.AsInteger() > 0)
        numer.Clear();
}

void TdmPobyty::NumerZgloszenia() {
    if (Tekst(*m_pobyty, "PODSTAWA") != u"D" || !Tekst(*m_pobyty, "SKR_NUMERZGL").isEmpty())
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const QVariantList params{Liczba(*m_pobyty, "PACJENT"), Liczba(*m_pobyty, "KLUCZ")};
    QString numer;
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT skr_numerzgl FROM pobyty"),
                     QStringLiteral("WHERE pacjent = :pac AND klucz <> :pob AND rodzaj = 'S' "),
                     QStringLiteral("ORDER BY klucz DESC")},
                    params))
        numer = query->FieldByName(QStringLiteral("SKR_NUMERZGL")).AsString().trimmed();
    if (numer.isEmpty() &&
        db.IsRecord(*query,
                    {QStringLiteral("SELECT skr_numerzgl FROM RuchPrzychodni"),
                     QStringLiteral("WHERE pacjent = :pac AND pobyt <> :pob AND podstawa = 'D' "),
                     QStringLiteral("ORDER BY prz_data DESC")},
                    params))
        numer = query->FieldByName(QStringLiteral("SKR_NUMERZGL")).AsString().trimmed();
    m_pobyty->FieldByName(QStringLiteral("SKR_NUMERZGL")).SetAsString(numer);
}

void TdmPobyty::PrzedUsunieciem() {
    const int pacjent = Liczba(*m_pobyty, "PACJENT");
    const int klucz = Liczba(*m_pobyty, "KLUCZ");
    if (objDaneWizyty && !GrupaRejestracji())
        objDaneWizyty->AkcjaBeforeDelete(pacjent, klucz, Wizyta, true, false, 0, false, QString());
    m_pobyty->KvnDataTest(kvntmBeforeDelete);
    Wykonaj({QStringLiteral("DELETE FROM Historia"), QStringLiteral("WHERE"),
             QStringLiteral("  (procedura IS NULL AND typ = 'B' AND rodzaj = 'B') AND "),
             QStringLiteral("  pobyt = :pobyt")},
            {klucz});
    if (Tekst(*m_pobyty, "RODZAJ") != u"I")
        return;
    const QDateTime dzien = Dzien(m_pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime());
    Wykonaj({QStringLiteral("UPDATE Zlecenia"), QStringLiteral("SET"), QStringLiteral("  stan = 'D', "),
             QStringLiteral("  wyk_data = NULL"), QStringLiteral("WHERE"),
             QStringLiteral("  pacjent = :pac AND typ = 'J' AND wyk_zaklad = :zaklad AND stan = 'W' AND"),
             QStringLiteral("  na_kiedy >= :pocz AND na_kiedy < :kon")},
            {pacjent, Liczba(*m_pobyty, "ZGL_ZAKLAD"), dzien, dzien.addDays(1)});
}

void TdmPobyty::PoZapisie() {
    if (ImportZZewnatrz)
        return;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(Tekst(*m_pobyty, "DOK_UBEZP_TYTUL_UBEZP") != m_ostatniTytulUbezp, 0,
                                      false, true, QString());
    if (PobytyState() != KvnDataSetState::Insert || Tekst(*m_pobyty, "RODZAJ") != u"I")
        return;
    const QDateTime dzien = Dzien(m_pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime());
    Wykonaj({QStringLiteral("UPDATE Zlecenia"), QStringLiteral("SET"), QStringLiteral("  stan = 'W', "),
             QStringLiteral("  wyk_data = :data"), QStringLiteral("WHERE"),
             QStringLiteral("  pacjent = :pac AND typ = 'J' AND wyk_zaklad = :zaklad AND stan = 'D' AND"),
             QStringLiteral("  na_kiedy >= :pocz AND na_kiedy < :kon")},
            {dzien, Liczba(*m_pobyty, "PACJENT"), Liczba(*m_pobyty, "ZGL_ZAKLAD"), dzien, dzien.addDays(1)});
}
