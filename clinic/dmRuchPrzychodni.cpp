#include "clinic/dmRuchPrzychodni.h"

#include "clinic/dRuchPrzychodniUnit.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

struct Kolumna {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
};

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType T = KvnFieldType::DateTime;

const Kolumna kKolumny[] = {
    {"KLUCZ", I, 0},
    {"CHOROBA", S, 8},
    {"CHOROBAZAS1", S, 8},
    {"CHOROBAZAS2", S, 8},
    {"CHOROBAZAS3", S, 8},
    {"CHOROBAWSP1", S, 8},
    {"CHOROBAWSP2", S, 8},
    {"CHOROBAWSP3", S, 8},
    {"PRZYPADEK", S, 1},
    {"PODSTAWA", S, 2},
    {"SKR_ZAKLAD", I, 0},
    {"SKR_OSOBA", I, 0},
    {"SKR_FIRMA", I, 0},
    {"SKR_LEK_NI", S, 60},
    {"SKR_LEK_NR", S, 20},
    {"SKR_LEK_TP", S, 5},
    {"SKR_KONTRAKT", S, 40},
    {"SKR_JEDN", S, 15},
    {"SKR_JEDN_VIII", S, 15},
    {"SKR_DATA", T, 0},
    {"SKR_ROOT", S, 60},
    {"SKR_EXTENSION", S, 22},
    {"TYPWIZYTY", S, 5},
    {"PROGRAMMED", S, 5},
    {"SYGN_PISMA_ZGODY", S, 30},
    {"UBEZP_PODSTAWA", S, 1},
    {"DECYZJA_NR", S, 20},
    {"DECYZJA_OD", T, 0},
    {"DECYZJA_DO", T, 0},
    {"DOK_UBEZP_PANSTWO", S, 3},
    {"DOK_UBEZP_TYP_INSTYTUCJI", S, 1},
    {"DOK_UBEZP_ODDZIAL_NFZ", S, 5},
    {"DOK_UBEZP_GMINA", S, 60},
    {"DOK_UBEZP_GMINA_ORGAN", S, 60},
    {"DOK_UBEZP_FIRMA_KOD", S, 20},
    {"DOK_UBEZP_FIRMA_AKRONIM", S, 40},
    {"DOK_UBEZP_FIRMA_CWU", S, 30},
    {"DOK_UBEZP_TYP_DOKUM", S, 2},
    {"DOK_UBEZP_RODZAJ_E", S, 10},
    {"DOK_UBEZP_NUMER", S, 40},
    {"DOK_UBEZP_DATA_WYST", T, 0},
    {"DOK_UBEZP_DATA_OD", T, 0},
    {"DOK_UBEZP_DATA_DO", T, 0},
    {"DOK_UBEZP_TYTUL_UBEZP", S, 5},
    {"DOK_UBEZP_PODMIOT", S, 100},
    {"DOK_UBEZP_NPWZ", S, 10},
    {"DOK_UBEZP_NAZWA", S, 100},
    {"DOK_UBEZP_MIESIAC", I, 0},
    {"DOK_UBEZP_ROK", I, 0},
    {"DOK_UBEZP_ZUS", S, 20},
    {"DOK_UBEZP_ZGLOSZENIE", S, 3},
    {"DOK_UBEZP_OSW_TYP", S, 5},
    {"DOK_UBEZP_OSW_PDST", S, 5},
    {"DOK_UBEZP_POCZATEK", T, 0},
    {"DOK_UBEZP_KONIEC", T, 0},
    {"DLA_ZAKLAD", I, 0},
    {"DLA_NAZWA", S, 100},
    {"INFORMACJADLAKIERUJACEGO", S, 1},
};

QDateTime Dzien(const QDateTime& value) {
    return QDateTime(value.date(), QTime(0, 0));
}

// The columns of the visit list: the visit with its patient, unit, stay and receiving person.
QStringList KolumnyWykazu() {
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("  P.Nazwisko, P.Imie, P.Pesel, P.DrugieImie, P.plec, P.DataUrodzenia, "),
        QStringLiteral(
            "  P.dowod, P.TypDowodu, P.Ubezpieczyciel, P.MszKodTeryt, P.AdrKodTeryt, P.KasaChorych, "),
        QStringLiteral("  P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal,"),
        QStringLiteral("  P.uprawnienie_po, P.dok_po_nazwa, P.dok_po_numer, P.Bledy_NFZ AS Pac_Bledy_NFZ, "),
        QStringLiteral("  P.dok_po_data_wyst, P.dok_po_data_do, "),
        QStringLiteral("  Z.Nazwa AS NazwaZakladu, Z.NrJednostki, Z.kod_oddz_nfz, "),
        QStringLiteral("  Z.Jednostka AS zKod_V, Z.NrJednostki AS zKod_VII, Z.Symbol AS zKod_VIII, "
                       "Z.Kod_oddz_NFZ AS zKod_NFZ,"),
        QStringLiteral("  Z.ZESTAW, Z.ZESTAWPAC, Z.POZ, Z.kolejki_ocz, "),
        QStringLiteral("  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, "
                       "O.Symbol AS OsobySymbol,"),
        QStringLiteral("  RP.*, RP.Utworzyl AS KtoUtworzyl,"),
        QStringLiteral(
            "  B.ChorobaZas1 as rozp_wstepne, B.utworzono AS PBUtworzono, B.zmieniano AS PBZmieniano"),
        QStringLiteral("FROM"),
        QStringLiteral("  RuchPrzychodni RP"),
        QStringLiteral("  JOIN Pacjenci P ON P.Klucz = RP.Pacjent"),
        QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = RP.Zaklad"),
        QStringLiteral("  JOIN Pobyty B ON B.Klucz = RP.Pobyt"),
        QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = RP.Prz_osoba")};
}

// The free-text parts of a visit the previous-visit summary shows, by their keys in section "Inne".
const char* const kMemaPoprzedniej[] = {"Rozpoznanie", "WywiadLekarski", "BadanieLekarskie",
                                        "WynikiBadan", "Zalecenia",      "Leczenie"};
const char* const kRozpoznaniaPoprzedniej[] = {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1",
                                               "CHOROBAWSP2", "CHOROBAWSP3", "CHOROBAWSP4", "CHOROBAWSP5"};

// The insurance document a visit takes over from the patient's previous one.
const QString kKolumnyUbezpieczenia = QStringLiteral(
    ",DECYZJA_NR,DECYZJA_OD,DECYZJA_DO,DOK_UBEZP_GMINA,DOK_UBEZP_GMINA_ORGAN,DOK_UBEZP_FIRMA_KOD,"
    "DOK_UBEZP_FIRMA_AKRONIM,DOK_UBEZP_FIRMA_CWU,DOK_UBEZP_TYP_DOKUM,DOK_UBEZP_RODZAJ_E,DOK_UBEZP_NUMER,"
    "DOK_UBEZP_DATA_WYST,DOK_UBEZP_DATA_OD,DOK_UBEZP_DATA_DO,DOK_UBEZP_TYTUL_UBEZP,DOK_UBEZP_PODMIOT,"
    "DOK_UBEZP_NPWZ,DOK_UBEZP_NAZWA,DOK_UBEZP_MIESIAC,DOK_UBEZP_ROK,DOK_UBEZP_ZUS,DOK_UBEZP_ZGLOSZENIE,"
    "DOK_UBEZP_OSW_TYP,DOK_UBEZP_OSW_PDST,");

const QString kBezAnulowanych = QStringLiteral("(RP.Anulowano IS NULL OR RP.Anulowano <> 'T')");

// The conditions of a list with their bound values, in the order they appear.
struct Warunki {
    QStringList czesci;
    QVariantList params;

    void Dodaj(const QString& text, const QVariantList& values = {}) {
        czesci << text;
        params << values;
    }
    QString Tekst() const { return czesci.join(QStringLiteral(" AND ")); }
};

// --- The lists and statements of a request ---------------------------------------------------

// The statement a request builds its conditions for.
enum class TZestawienie { Wykaz, Procedury, ProceduryZlaczone, Swiadczenia };

// The dates of a request are none when not given or 0 (Data).

// The period of a request: its days, both ends included, or the year "rok" (this year when 0) or
// its month "miesiac"; the end is the day after the last.
struct TOkres {
    QDateTime od;
    QDateTime doDnia;
};

TOkres Okres(const TKvnOpenDataObject& o) {
    const QDateTime pocz = Data(o, "data_pocz");
    const QDateTime kon = Data(o, "data_kon");
    if (pocz.isValid() || kon.isValid())
        return {Dzien(pocz), Dzien(kon).addDays(1)};
    int rok = Liczba(o, "rok");
    int miesiac = Liczba(o, "miesiac");
    if (rok <= 0) {
        rok = KvnClock::Instance().Now().date().year();
        miesiac = 0;
    }
    if (miesiac < 1 || miesiac > 12)
        return {QDateTime(QDate(rok, 1, 1), QTime(0, 0)), QDateTime(QDate(rok + 1, 1, 1), QTime(0, 0))};
    const QDate od(rok, miesiac, 1);
    return {QDateTime(od, QTime(0, 0)), QDateTime(od.addMonths(1), QTime(0, 0))};
}

bool OkresPodany(const TKvnOpenDataObject& o) {
    return Data(o, "data_pocz").isValid() && Data(o, "data_kon").isValid();
}

void DodajOkres(Warunki& w, const QString& kolumna, const QDateTime& od, const QDateTime& doDnia) {
    w.Dodaj(QStringLiteral(" %1 >= :od AND  %1 < :do").arg(kolumna), {od, doDnia});
}

// The NFZ test codes to look for: digits only, so that a code is a value and never a pattern.
QStringList KodyNFZ(const TKvnOpenDataObject& o) {
    static const QRegularExpression kKod(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    QStringList kody;
    for (const QString& czesc : Tekst(o, "ListaBledowNFZ").split(u';', Qt::SkipEmptyParts)) {
        const QString kod = czesc.trimmed();
        if (kod.isEmpty())
            continue;
        if (!kKod.match(kod).hasMatch())
            throw EKvnError(QStringLiteral("Błędny kod testu NFZ : ") + kod);
        kody << kod;
    }
    return kody;
}

void DodajKodyNFZ(Warunki& w, const TKvnOpenDataObject& o) {
    if (!Logiczne(o, "UwzgledniajBledyNFZ"))
        return;
    const QStringList kody = KodyNFZ(o);
    if (kody.isEmpty())
        return;
    QVariantList wzorce;
    const auto lista = [&](const QString& pole) {
        QStringList czesci;
        for (const QString& kod : kody) {
            czesci << pole + QStringLiteral(" LIKE :kod");
            wzorce << u'%' + kod + u'%';
        }
        return u'(' + czesci.join(QStringLiteral(" OR ")) + u')';
    };
    const QString ruchu = lista(QStringLiteral("RP.Bledy_NFZ"));
    const QString pacjenta = lista(QStringLiteral("P.Bledy_NFZ"));
    w.Dodaj(QStringLiteral(" (") + ruchu + QStringLiteral(" OR ") + pacjenta + QStringLiteral(") "), wzorce);
}

// The conditions of an office statement after its period: codes, receiving person, payer, visit
// type, referral, unit group, first or repeat visit, age.
void DodajWarunkiZestawienia(Warunki& w, const TKvnOpenDataObject& o, TZestawienie z) {
    DodajKodyNFZ(w, o);
    if (const int osoba = Liczba(o, "osoba"); osoba > 0) {
        const QString kolumna = z == TZestawienie::Procedury ? QStringLiteral(" H.Osoba = :osoba")
                                : z == TZestawienie::ProceduryZlaczone
                                    ? QStringLiteral(" RP.Prz_Osoba = :osoba")
                                    : QStringLiteral(" RP.prz_osoba = :osoba");
        w.Dodaj(kolumna, {osoba});
    }
    if (const QString platnik = Tekst(o, "platnik"); !platnik.isEmpty())
        w.Dodaj(QStringLiteral("RP.DOK_UBEZP_TYP_INSTYTUCJI = :platnik "), {platnik});
    if (const QString typ = Tekst(o, "TypWizyty"); !typ.isEmpty())
        w.Dodaj(QStringLiteral("RP.TypWizyty = :typ "), {typ});
    const bool zlecenia = z == TZestawienie::Procedury;
    const int firma = Liczba(o, "Skr_firma");
    if (Logiczne(o, "BezFirmKierujacych"))
        w.Dodaj(zlecenia ? QStringLiteral(" RP.Skr_firma IS NULL AND ZL.Skr_firma IS NULL")
                         : QStringLiteral(" RP.Skr_firma IS NULL"));
    else if (firma > 0)
        w.Dodaj(zlecenia ? QStringLiteral(
                               " (RP.Skr_firma = :firma OR RP.Skr_firma IS NULL AND ZL.Skr_firma = :firma)")
                         : QStringLiteral(" RP.Skr_firma = :firma"),
                zlecenia ? QVariantList{firma, firma} : QVariantList{firma});
    if (const int zaklad = Liczba(o, "Skr_zaklad"); zaklad > 0)
        w.Dodaj(zlecenia ? QStringLiteral(" (RP.Skr_zaklad = :skrz OR ZL.Skr_zaklad = :skrz)")
                         : QStringLiteral(" RP.Skr_zaklad = :skrz"),
                zlecenia ? QVariantList{zaklad, zaklad} : QVariantList{zaklad});
    if (const int osoba = Liczba(o, "Skr_osoba"); osoba > 0)
        w.Dodaj(zlecenia ? QStringLiteral(" (RP.Skr_osoba = :skro OR ZL.Skr_osoba = :skro)")
                         : QStringLiteral(" RP.Skr_osoba = :skro"),
                zlecenia ? QVariantList{osoba, osoba} : QVariantList{osoba});
    if (z != TZestawienie::ProceduryZlaczone && Liczba(o, "zaklad") <= 0) {
        // "TypZakladu" 1 to 3 names the unit groups 'P', 'D' and 'Z'.
        if (const int typ = Liczba(o, "TypZakladu"); typ >= 1 && typ <= 3)
            w.Dodaj(QStringLiteral(" Z.Grupa = '%1' ").arg(QChar(u"PDZ"[typ - 1])));
    }
    // Strictly earlier visits count: a second visit at the same moment is a first one too. The
    // engine stops at the first earlier visit it finds instead of counting them all.
    const QString wczesniejsze = QStringLiteral(
        "EXISTS (SELECT 1 FROM RuchPrzychodni RPW WHERE RPW.Pacjent = RP.Pacjent AND RPW.Zaklad = RP.Zaklad "
        "AND RPW.Prz_data < RP.Prz_data AND RPW.Pobyt IS NOT NULL) ");
    switch (Liczba(o, "KtoraWizyta")) {
    case 1:
        w.Dodaj(QStringLiteral(" NOT ") + wczesniejsze);
        break;
    case 2:
        w.Dodaj(u' ' + wczesniejsze);
        break;
    default:
        break;
    }
    if (Logiczne(o, "WiekWCzasieWizyty")) {
        const QString jednostka = Logiczne(o, "WiekDni")        ? QStringLiteral("DAY")
                                  : Logiczne(o, "WiekMiesiace") ? QStringLiteral("MONTH")
                                                                : QStringLiteral("YEAR");
        const QString wiek =
            QStringLiteral("DATEDIFF( %1 FROM P.DataUrodzenia TO RP.Prz_data)").arg(jednostka);
        if (const int od = Liczba(o, "WiekOd"); od > 0)
            w.Dodaj(wiek + QStringLiteral(" >= :wiekod"), {od});
        if (const int doLat = Liczba(o, "WiekDo"); doLat > 0)
            w.Dodaj(wiek + QStringLiteral(" <= :wiekdo"), {doLat});
    }
}

int UmowaNFZ(const TKvnOpenDataObject& o) {
    return Tekst(o, "UmowaNFZ").section(u';', 0, 0).trimmed().toInt();
}

// The visits of the NFZ identifiers of a set.
void DodajZestawNFZ(Warunki& w, const TKvnOpenDataObject& o) {
    if (const QString ident = Tekst(o, "IdentyfikatoryZestawuNFZ"); !ident.trimmed().isEmpty()) {
        const QVariantList lista = KluczeListy(ident, QStringLiteral("Błędny identyfikator zestawu NFZ : "));
        w.Dodaj(QStringLiteral("RP.Id_NFZ IN (") + ZnacznikiListy(QStringLiteral("id"), lista.size()) + u')',
                lista);
    }
}

// The NFZ status of a service in the statements, by "NumerStatusuWizyty"; empty for none.
QString StatusSwiadczenia(int status) {
    switch (status) {
    case 1:
        return QStringLiteral(
            " (   (SELECT COUNT(HX.Klucz) FROM HistoriaXML HX    WHERE      HX.Klucz = SP.HistoriaXML AND    "
            "  "
            "HX.Status_NFZ IS NOT NULL AND HX.Status_NFZ <> '') = 0  OR SP.Zmieniano IS NOT NULL AND (SELECT "
            "COUNT(HX.Klucz) FROM HistoriaXML HX  WHERE     HX.Klucz = SP.HistoriaXML AND     "
            "HX.Ostatnio_wyslane "
            "IS NOT NULL AND     HX.Ostatnio_wyslane < SP.Zmieniano AND     HX.Status_NFZ IS NOT NULL AND "
            "HX.Status_NFZ <> '') >= 1  ) ");
    case 2:
        return QStringLiteral(
            " (   SP.Status_NFZ IN ('PS', 'PR') AND   (SELECT COUNT(PX.HistoriaXML) FROM PozycjeHistoriXML "
            "PX   "
            "WHERE      PX.HistoriaXML = SP.HistoriaXML AND      PX.Lp = SP.Lp_aktualne AND PX.Poprawnosc = "
            "'N') = "
            "1 OR  (SELECT COUNT(*) FROM Bledy_portalu BP   WHERE BP.Swiad_pac = SP.Klucz) > 0  ) ");
    case 3:
        return QStringLiteral(
            " (  SP.Status_NFZ IN ('WS', 'WR')  OR  SP.Status_NFZ IN ('PS', 'PR') AND  (SELECT "
            "COUNT(PX.HistoriaXML) FROM PozycjeHistoriXML PX  WHERE     PX.HistoriaXML = SP.HistoriaXML AND  "
            "   "
            "PX.Lp = SP.Lp_aktualne AND PX.Poprawnosc = 'T') = 1  AND  (SELECT "
            "COUNT(RS.Swiadczenie_pacjenta) "
            "FROM Rozliczenia_swiadczen RS   WHERE SP.klucz = RS.Swiadczenie_pacjenta AND "
            "RS.Szablon_rachunku IS "
            "NOT NULL) = 0  ) ");
    case 4:
        return QStringLiteral(
            " (SELECT COUNT(*) FROM Bledy_portalu BP   WHERE BP.Swiad_pac = SP.Klucz) > 0 ");
    case 5:
        return QStringLiteral(
            "  SP.Status_NFZ IN ('PS', 'PR') AND   (SELECT COUNT(PX.HistoriaXML) FROM PozycjeHistoriXML PX   "
            "WHERE      PX.HistoriaXML = SP.HistoriaXML AND      PX.Lp = SP.Lp_aktualne AND PX.Poprawnosc = "
            "'N') = "
            "1");
    default:
        return {};
    }
}

const QString kPublicznyPlatnik =
    QStringLiteral("RP.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND RP.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' ");

// The NFZ part of the visit list: a public payer, the set, the sending status, the services.
void DodajNFZWykazu(Warunki& w, const TKvnOpenDataObject& o, bool& bledyZNFZ) {
    w.Dodaj(QStringLiteral("((RP.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND RP.DOK_UBEZP_TYP_INSTYTUCJI <> "
                           "'P') OR  (SELECT COUNT(*) "
                           "FROM Uprawnienia UP WHERE UP.pobyt = RP.pobyt AND UP.wizyta = RP.wizyta AND   "
                           "UP.DOK_UBEZP_TYP_INSTYTUCJI "
                           "IS NOT NULL AND UP.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' ) > 0 )"));
    DodajZestawNFZ(w, o);
    const int status = Liczba(o, "NumerStatusuWizyty");
    bledyZNFZ = status == 2 || status == 4 || status == 5;
    const QString wysylki =
        QStringLiteral(" (SELECT COUNT(*) FROM wysylki_xml(RP.pacjent, RP.pobyt, RP.wizyta, 'A') W ");
    const QString portal = QStringLiteral("(SELECT COUNT(BP.swiad_pac) FROM Bledy_portalu BP "
                                          "  WHERE BP.pobyt = RP.pobyt AND BP.wizyta = RP.wizyta) > 0 ");
    const QString odrzucone = QStringLiteral("  WHERE W.poprawnosc = 'N' AND W.HistoriaXML > 0) > 0 ");
    switch (status) {
    case 1:
        w.Dodaj(wysylki +
                QStringLiteral("  WHERE W.poprawnosc = 'N' OR W.ostatnia_zmiana > W.ostatnia_wysylka OR "
                               "   W.ostatnia_zmiana_rozl > W.ostatnia_wysylka OR W.historiaxml = 0) > 0 "));
        break;
    case 2:
        w.Dodaj(u'(' + portal + QStringLiteral("OR ") + wysylki + odrzucone + u')');
        break;
    case 3:
        w.Dodaj(QStringLiteral("  (((SELECT COUNT(*) FROM Wysylki_XML(RP.pacjent, RP.pobyt, RP.wizyta, 'A') "
                               "W      WHERE W.status_nfz "
                               "= 'WS') > 0) OR    ((SELECT COUNT(R.miesiac) FROM Rozliczenia_swiadczen R, "
                               "Swiadczenia_pacjenta SX      "
                               "WHERE SX.pobyt = RP.pobyt AND SX.Wizyta = RP.wizyta AND       "
                               "R.swiadczenie_pacjenta = SX.klucz AND "
                               "R.szablon_rachunku IS NOT NULL) = 0)) "));
        break;
    case 4:
        w.Dodaj(portal);
        break;
    case 5:
        w.Dodaj(wysylki + odrzucone);
        break;
    default:
        break;
    }
    const int umowa = UmowaNFZ(o);
    int rodzaj = Liczba(o, "RodzajZestawu");
    if (rodzaj == 0 && umowa > 0)
        rodzaj = 1;
    const QString uslugi = QStringLiteral(
        "    SP.Pobyt = RP.Pobyt AND SP.Zaklad = RP.Zaklad AND     SP.Wizyta = RP.Wizyta AND "
        "SP.pacjent = RP.pacjent AND     SP.DoKasy = 'T' AND (SP.BlokadaNFZ IS NULL OR SP.BlokadaNFZ "
        "<> 'T'))");
    const QString liczba = QStringLiteral(" (SELECT COUNT(SP.klucz) FROM Swiadczenia_pacjenta SP   WHERE ");
    if (rodzaj == 1) {
        // Services of the contract, or with no contract whose product belongs to it.
        QString umowy;
        QVariantList params;
        if (umowa > 0) {
            umowy = QStringLiteral(
                "(SP.Umowa_NFZ = :umowa OR ((SELECT COUNT(PK.Klucz)   FROM Produkty_umowy PU, "
                "Produkty_kontraktu PK "
                "  WHERE    PU.Umowa = :umowa AND    PU.Produkt = PK.Klucz AND PU.Wyroznik = PK.Wyroznik AND "
                "   "
                "PK.Klucz = SP.Produkt) > 0) AND (SP.Umowa_NFZ = 0 OR SP.umowa_NFZ IS NULL)) AND ");
            params << umowa << umowa;
        }
        w.Dodaj(liczba + umowy + uslugi + QStringLiteral(" > 0"), params);
    } else if (rodzaj == 2) {
        w.Dodaj(liczba + uslugi + QStringLiteral(" = 0"));
    }
}

void DodajAnulowanie(Warunki& w, const TKvnOpenDataObject& o, const QString& drugaTabela) {
    switch (Liczba(o, "WskaznikAnulowania")) {
    case 1:
        w.Dodaj(
            drugaTabela.isEmpty()
                ? kBezAnulowanych
                : kBezAnulowanych +
                      QStringLiteral(" AND (%1.Anulowano IS NULL OR %1.Anulowano <> 'T')").arg(drugaTabela));
        break;
    case 2:
        w.Dodaj(drugaTabela.isEmpty()
                    ? QStringLiteral("RP.Anulowano = 'T'")
                    : QStringLiteral("(RP.Anulowano = 'T' OR %1.Anulowano = 'T') ").arg(drugaTabela));
        break;
    default:
        break;
    }
}

// The caller's own condition comes last; its values are the lines of "SqlParams".
bool DodajWarunekWywolujacego(Warunki& w, const TKvnOpenDataObject& o) {
    const QString sql = Tekst(o, "Sql");
    if (sql.trimmed().isEmpty())
        return false;
    QVariantList wartosci;
    for (const QString& linia :
         Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
        wartosci << linia.trimmed();
    w.Dodaj(u'(' + sql + u')', wartosci);
    return true;
}

// Opens the dataset with the built text; a condition from outside the code runs read-only.
void OtworzZbior(TKvnClientDataSet& zbior, const QStringList& sql, const QVariantList& params,
                 bool warunekWywolujacego) {
    const auto otworz = [&] { zbior.QuickExecSQL(sql, params); };
    TdmDataBase* db = TdmDataBase::Global();
    if (warunekWywolujacego && db && db->Connected() && !db->InTransaction())
        db->RunReadOnly(otworz);
    else
        otworz();
}

QString Porzadek(const TKvnOpenDataObject& o, const QString& AOrder, const QString& domyslny) {
    if (!AOrder.trimmed().isEmpty())
        return AOrder;
    if (const QString porzadek = Tekst(o, "Order"); !porzadek.trimmed().isEmpty())
        return porzadek;
    return domyslny;
}

// The columns of both procedure statements.
const QString kKolumnyProcedur = QStringLiteral(
    "  P.Nazwisko, P.Imie, P.Pesel, P.DrugieImie, P.plec, P.DataUrodzenia,   P.AdrMiejscowosc, P.AdrUlica, "
    "P.AdrDom, P.AdrLokal, P.uprawnienie_po, P.dok_po_nazwa, P.dok_po_numer,   Z.Nazwa AS NazwaZakladu, "
    "Z.NrJednostki, Z.kod_oddz_nfz,   Z.Jednostka AS zKod_V, Z.NrJednostki AS zKod_VII, Z.Symbol AS "
    "zKod_VIII, "
    "Z.Kod_oddz_NFZ AS zKod_NFZ,   O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, "
    "O.Symbol AS OsobySymbol,   B.ChorobaZas1 as rozp_wstepne, B.utworzono AS PBUtworzono, B.zmieniano AS "
    "PBZmieniano,   H.Pacjent, H.Pobyt, H.Wizyta, H.Zaklad, H.Osoba AS H_Osoba,   H.Data, H.Procedura AS "
    "ProceduraHistorii, H.Ilosc,   H.Zestaw AS ZestawHistorii, H.Dane AS DaneHistorii, H.Uwagi AS "
    "UwagiHistorii,   "
    "H.Il_ekspozycji, H.Opis_ekspozycji, H.Utworzyl AS KtoUtworzyl,   H.Szcz_nazwa, H.Szcz_seria, "
    "H.Szcz_waznosc,   "
    "RP.*,   PR.MKPM, PR.Symbol AS SymbolHistorii, PR.Nazwa AS NazwaHistorii,   PR.Punkty, PR.Cena, "
    "PR.KodBadaniaNFZ ");

// The four sources of the joined procedure statement: the visit's own procedures not assigned to
// another visit, those assigned to it from elsewhere, those done in another unit for its orders,
// and those of their continuation orders.
const char* const kBlokiProcedur[] = {
    "  JOIN Historia H ON H.Pobyt = RP.Pobyt AND H.Wizyta = RP.Wizyta AND H.Zaklad = RP.Zaklad AND\n"
    "    ((SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY OP \n"
    "     WHERE \n"
    "       OP.Historia = H.Klucz AND OP.Pacjent = RP.Pacjent AND (\n"
    "       OP.Pobyt <> RP.Pobyt OR OP.Wizyta <> RP.Wizyta OR OP.Zaklad <> RP.Zaklad)\n"
    "     ) = 0) ",
    "  JOIN JGP_AOS_OBCE_PROCEDURY OP ON\n"
    "    OP.Pacjent = RP.Pacjent AND OP.Pobyt = RP.Pobyt AND\n"
    "    OP.Wizyta = RP.Wizyta AND OP.Zaklad = RP.Zaklad\n"
    "  JOIN Historia H ON H.Klucz = OP.Historia",
    "  JOIN Zlecenia ZL1 ON\n"
    "    ZL1.Pobyt = RP.Pobyt AND ZL1.Wizyta = RP.Wizyta AND ZL1.Zaklad = RP.Zaklad AND\n"
    "    ZL1.Stan = 'W' AND ZL1.Rodzaj = 'J' AND \n"
    "    (ZL1.Procedura > 0 OR ZL1.Typ IN ('L', 'G', 'A')) AND ZL1.Zaklad <> ZL1.Wyk_zaklad\n"
    "  JOIN Historia H ON H.Zlecenie = ZL1.Klucz",
    "  JOIN Zlecenia ZL1 ON\n"
    "    ZL1.Pobyt = RP.Pobyt AND ZL1.Wizyta = RP.Wizyta AND ZL1.Zaklad = RP.Zaklad AND\n"
    "    (ZL1.Stan = 'W' OR ZL1.Rodzaj = 'S') AND \n"
    "    (ZL1.Procedura > 0 OR ZL1.Typ IN ('L', 'G', 'A')) AND ZL1.Zaklad <> ZL1.Wyk_zaklad\n"
    "  JOIN Zlecenia ZL2 ON ZL2.Pacjent = ZL1.Pacjent AND ZL2.Kontynuacja = ZL1.Klucz\n"
    "  JOIN Historia H ON H.Zlecenie = ZL2.Klucz ",
};

} // namespace

// The free-text record of a visit, laid out as the stored records are.
const QStringList TdmRuchPrzychodni::kStrukturaDanych = [] {
    QStringList linie = {
        QStringLiteral("Prz_lek_nr;C;15;Inne;Prz_lek_nr"),
        QStringLiteral("Rozpoznanie;U;0;Inne;Rozpoznanie"),
        QStringLiteral("WywiadLekarski;U;0;Inne;WywiadLekarski"),
        QStringLiteral("BadanieLekarskie;U;0;Inne;BadanieLekarskie"),
        QStringLiteral("WynikiBadan;U;0;Inne;WynikiBadan"),
        QStringLiteral("Zalecenia;U;0;Inne;Zalecenia"),
        QStringLiteral("Leczenie;U;0;Inne;Leczenie"),
        QStringLiteral("LK_opis;U;0;LekKier;LK_opis"),
        QStringLiteral("LK_skier_spec;I;0;LekKier:LK_skier_spec"),
        QStringLiteral("LK_skier_spec_gdzie;C;100;LekKier;LK_skier_spec_gdzie"),
        QStringLiteral("LK_wsk_diag;U;0;LekKier;LK_wsk_diag"),
        QStringLiteral("LK_wsk_farm;U;0;LekKier;LK_wsk_farm"),
        QStringLiteral("LK_wsk_inne;U;0;LekKier;LK_wsk_inne"),
        QStringLiteral("RehPilnosc;C;20;Rehabilitacja;RehPilnosc"),
        QStringLiteral("RehCelZabiegow;M;0;Rehabilitacja;RehCelZabiegow"),
    };
    for (int i = 1; i <= 5; ++i)
        linie << QStringLiteral("RehRodzaj%1;C;500;Rehabilitacja;RehRodzaj%1").arg(i)
              << QStringLiteral("RehIlosc%1;C;20;Rehabilitacja;RehIlosc%1").arg(i)
              << QStringLiteral("RehParametry%1;M;0;Rehabilitacja;RehParametry%1").arg(i)
              << QStringLiteral("RehOkolica%1;M;0;Rehabilitacja;RehOkolica%1").arg(i);
    linie << QStringLiteral("Kontynuacja;W;3;Rehabilitacja;Kontynuacja")
          << QStringLiteral("SeriaZabiegow;W;3;Rehabilitacja;SeriaZabiegow")
          << QStringLiteral("Poprawa;W;3;Rehabilitacja;Poprawa")
          << QStringLiteral("RehUwagi;U;0;Rehabilitacja;RehUwagi")
          << QStringLiteral("RehPoczatek;D;0;Rehabilitacja;RehPoczatek")
          << QStringLiteral("RehKoniec;D;0;Rehabilitacja;RehKoniec")
          << QStringLiteral("Zakwaterowanie;U;0;Chemioterapia;Zakwaterowanie");
    return linie;
}();

void TdmRuchPrzychodni::DawneMiejscaDanych(TKvnMemoRecordDataSet& memo) {
    // Records written before the further-treatment choice had its own section keep it as a key of
    // [LekKier]; the first write moves it.
    memo.KvnSetFormerPlace(QStringLiteral("LK_skier_spec"), QStringLiteral("LekKier"),
                           QStringLiteral("LK_skier_spec"));
}

TdmRuchPrzychodni::TdmRuchPrzychodni(QObject* owner) : QObject(owner) {
    m_skierowania = new TKvnClientDataSet(this);
    m_skierowania->setObjectName(QStringLiteral("Skierowania"));
    for (const Kolumna& k : kKolumny)
        m_skierowania->AddField(QString::fromLatin1(k.nazwa), k.typ, k.rozmiar, KvnFieldKind::Data);
    m_skierowania->CreateDataSet();
    // The list is chosen from, never written to the database.
    m_skierowania->SetLogChanges(false);
    UtworzRuch();
    UtworzWykaz();
    m_poprzednia = new TKvnClientDataSet(this);
    m_poprzednia->setObjectName(QStringLiteral("PoprzRuchPrzychMemo"));
    for (const char* memo : kMemaPoprzedniej)
        m_poprzednia->AddField(QString::fromLatin1(memo), KvnFieldType::Memo, 0, KvnFieldKind::Data);
    m_poprzednia->AddField(QStringLiteral("PoprzWizyta"), S, 150, KvnFieldKind::Data);
    for (const char* kod : kRozpoznaniaPoprzedniej)
        m_poprzednia->AddField(QString::fromLatin1(kod), S, 8, KvnFieldKind::Data);
    m_poprzednia->AddField(QStringLiteral("ORPHANET"), S, 12, KvnFieldKind::Data);
    m_poprzednia->AddField(QStringLiteral("PoprzWizyta1"), S, 500, KvnFieldKind::Data);
    m_poprzednia->AddField(QStringLiteral("Prz_osoba"), I, 0, KvnFieldKind::Data);
}

TdmRuchPrzychodni* TdmRuchPrzychodni::ZarejestrowanyW(const TKvnOpenDataObject& AObiekt) {
    return AObiekt.GetKvnObject<TdmRuchPrzychodni>(QStringLiteral("dmRuchPrzychodni"));
}

TdmRuchPrzychodni::~TdmRuchPrzychodni() {
    // The list goes after the members: its handlers must not reach them then.
    if (!m_wykaz)
        return;
    m_wykaz->AfterClose = nullptr;
    m_wykaz->OnCalcFields = nullptr;
}

void TdmRuchPrzychodni::UtworzRuch() {
    TKvnDataSetProvider* provider = nullptr;
    m_ruch = NowyZbiorRejestru(this, QStringLiteral("RuchPrzychodni"), provider);
    m_ruch->KvnCalcMode = kvncmOnBoth;
    m_ruch->SetKvnCalcDependency(ZaleznosciRuchuPrzychodni());
    m_ruch->SavePostDataToLog = true;
    m_ruch->PostDataLogKey = QStringLiteral("ID_NFZ");
    DodajPolaRuchuPrzychodni(*m_ruch);
    m_ruch->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (const QString f =
                SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasDlaPrzychodni"));
            !f.isEmpty())
            d.FieldByName(QStringLiteral("PRZ_DATA")).SetDisplayFormat(f);
    };
    m_ruch->AfterInsert = [this](KvnDataSet& d) {
        m_ostatniTytulUbezp.clear();
        d.FieldByName(QStringLiteral("ID_NFZ"))
            .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_POBYT")));
    };
    m_ruch->AfterClose = [this](KvnDataSet&) { ZamknijDanePoprzedniejWizyty(); };
    m_ruch->BeforeEdit = [this](KvnDataSet&) { PrzedEdycja(); };
    m_ruch->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_ruch->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_ruch->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_ruch->OnCalcFields = [this](KvnDataSet&) { RuchPrzychodniOblicz(m_ruch->KvnFields()); };
    m_ruch->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                          TKvnDataSetTestResult& result) {
        if (!ImportZZewnatrz)
            RuchPrzychodniTestDanych(fields, mode, error, result);
    };

    m_srcRuch = new KvnDataSource(this);
    m_srcRuch->setObjectName(QStringLiteral("srcRuchPrzychodni"));
    m_srcRuch->SetDataSet(m_ruch);
    m_ruchMemo = new TKvnMemoRecordDataSet(this);
    m_ruchMemo->setObjectName(QStringLiteral("RuchPrzychodniMemo"));
    m_ruchMemo->SetKvnMemoStructure(kStrukturaDanych);
    m_ruchMemo->KvnCreateFieldStructure(nullptr, nullptr);
    DawneMiejscaDanych(*m_ruchMemo);
    m_ruchMemo->Close();
    m_ruchMemo->SetDataSource(m_srcRuch);
    m_ruchMemo->SetDataField(QStringLiteral("DANE"));

    m_fizjoterapia = new TKvnMemoFileDataSet(this);
    m_fizjoterapia->setObjectName(QStringLiteral("ProceduryFizjoterapii"));
    m_fizjoterapia->AddField(QStringLiteral("Klucz"), KvnFieldType::Integer, 0, KvnFieldKind::Data);
    m_fizjoterapia->AddField(QStringLiteral("ICD9"), KvnFieldType::String, 15, KvnFieldKind::Data);
    m_fizjoterapia->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 100, KvnFieldKind::Data);
    m_fizjoterapia->AddField(QStringLiteral("Ilosc"), KvnFieldType::Integer, 0, KvnFieldKind::Data);
    m_fizjoterapia->SetDelimiterChar(u'|');
    m_fizjoterapia->SetKeyField(QStringLiteral("Klucz"));
    m_fizjoterapia->SetDataSource(m_srcRuch);
    m_fizjoterapia->SetSectionName(QStringLiteral("Rehabilitacja.Procedury"));
    m_fizjoterapia->SetDataField(QStringLiteral("DANE"));
}

void TdmRuchPrzychodni::UtworzWykaz() {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazRuchuPrzychodni"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuRuchuPrzychodni());
    DodajPolaWykazuRuchuPrzychodni(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (const QString f =
                SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasDlaPrzychodni"));
            !f.isEmpty())
            d.FieldByName(QStringLiteral("PRZ_DATA")).SetDisplayFormat(f);
    };
    // One query for the rows' look-ups, made with the first row that needs it and dropped with the
    // rows, so that it never outlives the session it was made on.
    m_wykaz->AfterClose = [this](KvnDataSet&) { m_zapytanieWykazu.reset(); };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) {
        if (!m_zapytanieWykazu)
            m_zapytanieWykazu = TdmDataBase::GlobalRequired().NewQuery();
        WykazRuchuPrzychodniOblicz(m_wykaz->KvnFields(), *m_zapytanieWykazu);
    };
    m_procedury = NowyZbiorRejestru(this, QStringLiteral("RuchPrzychodniIProcedury"), provider);
    m_procedury->KvnCalcMode = kvncmOnBoth;
    m_procedury->SetKvnCalcDependency(ZaleznosciRuchuPrzychodniIProcedur());
    DodajPolaRuchuPrzychodniIProcedur(*m_procedury);
    m_procedury->AfterClose = [this](KvnDataSet&) { m_zapytanieProcedur.reset(); };
    m_procedury->OnCalcFields = [this](KvnDataSet&) {
        if (!m_zapytanieProcedur)
            m_zapytanieProcedur = TdmDataBase::GlobalRequired().NewQuery();
        RuchPrzychodniIProceduryOblicz(m_procedury->KvnFields(), *m_zapytanieProcedur);
    };
    m_swiadczenia = NowyZbiorRejestru(this, QStringLiteral("RuchPrzychodniISwiadczenia"), provider);
    m_swiadczenia->KvnCalcMode = kvncmOnBoth;
    m_swiadczenia->SetKvnCalcDependency(ZaleznosciRuchuPrzychodniISwiadczen());
    DodajPolaRuchuPrzychodniISwiadczen(*m_swiadczenia);
    m_swiadczenia->AfterClose = [this](KvnDataSet&) { m_zapytanieSwiadczen.reset(); };
    m_swiadczenia->OnCalcFields = [this](KvnDataSet&) {
        if (!m_zapytanieSwiadczen)
            m_zapytanieSwiadczen = TdmDataBase::GlobalRequired().NewQuery();
        RuchPrzychodniISwiadczeniaOblicz(m_swiadczenia->KvnFields(), *m_zapytanieSwiadczen);
    };
}

// --- Opening ---------------------------------------------------------------------------------

void TdmRuchPrzychodni::RuchPrzychodniOtworz(int APobyt, int AZaklad, int AWizyta, bool BezAnulowanych) {
    QStringList sql = {
        QStringLiteral("SELECT RP.*"), QStringLiteral("FROM RuchPrzychodni RP"),
        QStringLiteral("WHERE RP.Pobyt = :pobyt AND RP.Zaklad = :zaklad AND RP.Wizyta = :Wizyta")};
    if (BezAnulowanych)
        sql << QStringLiteral(" AND ") + kBezAnulowanych;
    m_ruch->Close();
    m_ruch->QuickExecSQL(sql, {APobyt, AZaklad, AWizyta});
}

void TdmRuchPrzychodni::RuchPrzychodniOtworz(int AID_NFZ) {
    m_ruch->Close();
    m_ruch->QuickExecSQL({QStringLiteral("SELECT RP.*"), QStringLiteral("FROM RuchPrzychodni RP"),
                          QStringLiteral("WHERE RP.ID_NFZ = :ID_NFZ")},
                         {AID_NFZ});
}

void TdmRuchPrzychodni::RuchPrzychodniOtworz(TKvnOpenDataObject& o, bool BezAnulowanych) {
    Warunki w;
    if (BezAnulowanych)
        w.Dodaj(kBezAnulowanych);
    if (const int pacjent = Liczba(o, "pacjent"); pacjent > 0)
        w.Dodaj(QStringLiteral("RP.Pacjent = :pacjent"), {pacjent});
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral("RP.Zaklad = :zaklad"), {zaklad});
    w.Dodaj(QStringLiteral(" RP.Prz_data >= :pocz AND RP.Prz_data < :kon"),
            {Dzien(Data(o, "HistoriaOd")), Dzien(Data(o, "HistoriaDo")).addDays(1)});
    m_ruch->Close();
    m_ruch->QuickExecSQL({QStringLiteral("SELECT RP.*"), QStringLiteral("FROM RuchPrzychodni RP"),
                          QStringLiteral("WHERE"), w.Tekst(), QStringLiteral("ORDER BY RP.Prz_data")},
                         w.params);
}

// --- Saving ----------------------------------------------------------------------------------

KvnDataSetState TdmRuchPrzychodni::RuchPrzychodniState() const {
    return static_cast<KvnDataSetState>(m_stanRuchu);
}

void TdmRuchPrzychodni::RuchPrzychodniZapisz() {
    m_stanRuchu = static_cast<int>(m_ruch->State());
    KvnRegisterDataSet(this, *m_ruch).SaveRow();
}

void TdmRuchPrzychodni::RuchPrzychodniAnuluj() {
    m_stanRuchu = static_cast<int>(AnulujWiersz(*m_ruch));
}

void TdmRuchPrzychodni::RuchPrzychodniWyczysc() {
    KvnRegisterDataSet(this, *m_ruch).Clear();
}

void TdmRuchPrzychodni::PrzedEdycja() {
    if (ObslugaBledowDlaNFZ)
        return;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(Liczba(*m_ruch, "PACJENT"), Liczba(*m_ruch, "POBYT"),
                                       Liczba(*m_ruch, "WIZYTA"), true, true, 0, false, false, false,
                                       QString());
    m_ruch->KvnDataTest(kvntmBeforeEdit);
    m_ostatniTytulUbezp = Tekst(*m_ruch, "DOK_UBEZP_TYTUL_UBEZP");
}

void TdmRuchPrzychodni::PrzedZapisem() {
    m_wstawiany = m_ruch->State() == KvnDataSetState::Insert;
    if (ObslugaBledowDlaNFZ)
        return;
    const bool liczyl = m_ruch->AutoCalcFields();
    m_ruch->SetAutoCalcFields(false);
    auto wlacz = qScopeGuard([this, liczyl] { m_ruch->SetAutoCalcFields(liczyl); });
    for (const char* pole : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
        if (KvnField& f = m_ruch->FieldByName(QString::fromLatin1(pole)); !f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    PoprawKodyRozpoznanIProcedur(*m_ruch);
    NumerNFZ();
    UporzadkujDokumentUbezpieczenia(*m_ruch);
    m_ruch->KvnDataTest(kvntmBeforePost);
    Ewus();
    if (!ImportZZewnatrz && Pacjenci && MaWiersz(*Pacjenci)) {
        QString bledy;
        TestyNFZWizyty(*Pacjenci, *m_ruch, bledy);
        m_ruch->FieldByName(QStringLiteral("BLEDY_NFZ")).SetAsString(bledy.left(100));
        m_ruch->FieldByName(QStringLiteral("SPRAWDZONO_NFZ"))
            .SetAsDateTime(KvnClock::Instance().Now().addSecs(5));
    }
    if (!ImportZZewnatrz && objDaneWizyty)
        objDaneWizyty->FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(Tekst(*m_ruch, "CHOROBAZAS1"));
    NumerZgloszenia();
}

void TdmRuchPrzychodni::NumerNFZ() {
    KvnField& numer = m_ruch->FieldByName(QStringLiteral("NUMER_NFZ"));
    // A visit without a number holds NULL, which the unique index of the numbers skips.
    if (!numer.IsNull() && numer.AsInteger() <= 0)
        numer.Clear();
    if (Tekst(*m_ruch, "DOK_UBEZP_TYP_INSTYTUCJI") != u"N") {
        numer.Clear();
        return;
    }
    if (ImportZZewnatrz || Liczba(*m_ruch, "NUMER") <= 0)
        return;
    const QVariantList wizyta{Liczba(*m_ruch, "ROK"), Liczba(*m_ruch, "ZAKLAD"), Liczba(*m_ruch, "ID_NFZ")};
    const QString innych = QStringLiteral("WHERE rok = :rok AND zaklad = :zaklad AND id_nfz <> :id");
    // A number the visit has is kept unless another visit of the year and unit has it too.
    if (const int wpisany = numer.AsInteger();
        wpisany > 0 && LiczbaZapytania({QStringLiteral("SELECT COUNT(numer_NFZ) FROM RuchPrzychodni"), innych,
                                        QStringLiteral("AND numer_NFZ = :numer")},
                                       QVariantList(wizyta) << wpisany) == 0)
        return;
    // One series per year and unit; the highest stored number is read under the series' lock, so
    // two workstations never take the same one.
    TKvnNumerator numerator(TdmDataBase::GlobalRequired());
    numer.SetAsInteger(int(numerator.Next(
        QStringLiteral("RUCHPRZYCHODNI.NFZ.%1.%2").arg(wizyta.at(0).toInt()).arg(wizyta.at(1).toInt()), [&] {
            return LiczbaZapytania({QStringLiteral("SELECT MAX(numer_NFZ) FROM RuchPrzychodni"), innych},
                                   wizyta);
        })));
}

void TdmRuchPrzychodni::Ewus() {
    if (ImportZZewnatrz || !objDaneWizyty)
        return;
    const QString platnik = Tekst(*m_ruch, "DOK_UBEZP_TYP_INSTYTUCJI");
    const TKvnMemoRecordDataSet* ustawienia =
        objDaneWizyty->dmZaklady() ? objDaneWizyty->dmZaklady()->ZakladyMemo() : nullptr;
    const KvnField* dlaPrywatnych = ustawienia && ustawienia->Active()
                                        ? ustawienia->FindField(QStringLiteral("EWUS_DlaPrywatnych"))
                                        : nullptr;
    if (!(dlaPrywatnych && dlaPrywatnych->AsBoolean()) && (platnik.isEmpty() || platnik == u"P"))
        return;
    if (!Tekst(*m_ruch, "DOK_UBEZP_TYP_DOKUM").isEmpty())
        return;
    if (EwusWGabinecie) {
        try {
            EwusWGabinecie();
        } catch (const EKvnError& e) {
            KvnInteraction::Current().ShowMessage(e.Message());
        }
    }
    if (objDaneWizyty->Pobierz_EWUS(Liczba(*m_ruch, "PACJENT"), Data(*m_ruch, "PRZ_DATA")))
        DaneZEwusDoGabinetu();
}

void TdmRuchPrzychodni::DaneZEwusDoGabinetu() {
    if (objDaneWizyty && Edytowany(*m_ruch))
        objDaneWizyty->DaneZEwusDoDataSeta(*m_ruch, Data(*m_ruch, "PRZ_DATA"));
}

void TdmRuchPrzychodni::NumerZgloszenia() {
    if (Tekst(*m_ruch, "PODSTAWA") != u"D" || !Tekst(*m_ruch, "SKR_NUMERZGL").isEmpty())
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const int pacjent = Liczba(*m_ruch, "PACJENT");
    QString numer;
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT skr_numerzgl FROM RuchPrzychodni"),
                     QStringLiteral("WHERE pacjent = :pac AND id_nfz <> :id AND podstawa = 'D' "),
                     QStringLiteral("ORDER BY prz_data DESC")},
                    {pacjent, Liczba(*m_ruch, "ID_NFZ")}))
        numer = Tekst(*query, "SKR_NUMERZGL");
    if (numer.isEmpty() &&
        db.IsRecord(*query,
                    {QStringLiteral("SELECT skr_numerzgl FROM pobyty"),
                     QStringLiteral("WHERE pacjent = :pac AND klucz <> :pob AND rodzaj = 'S' "),
                     QStringLiteral("ORDER BY klucz DESC")},
                    {pacjent, Liczba(*m_ruch, "POBYT")}))
        numer = Tekst(*query, "SKR_NUMERZGL");
    m_ruch->FieldByName(QStringLiteral("SKR_NUMERZGL")).SetAsString(numer);
}

void TdmRuchPrzychodni::PoZapisie() {
    if (!ObslugaBledowDlaNFZ && objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(Tekst(*m_ruch, "DOK_UBEZP_TYTUL_UBEZP") != m_ostatniTytulUbezp, 0,
                                      false, true, QString());
    if (m_wstawiany)
        PobierzDanePoprzedniejWizyty();
}

void TdmRuchPrzychodni::PrzedUsunieciem() {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeDelete(Liczba(*m_ruch, "PACJENT"), Liczba(*m_ruch, "POBYT"),
                                         Liczba(*m_ruch, "WIZYTA"), true, false, 0, false, QString());
    m_ruch->KvnDataTest(kvntmBeforeDelete);
    // The order the visit executed is waiting again, and the card components it did are open.
    if (const int zlecenie = Liczba(*m_ruch, "ZLECENIE"); zlecenie > 0) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("UPDATE zlecenia"), QStringLiteral("SET"),
                         QStringLiteral("  wyk_data = NULL,"), QStringLiteral("  wyk_osoba = NULL,"),
                         QStringLiteral("  stan = 'D' "),
                         QStringLiteral("WHERE stan = 'W' AND klucz = :klucz")},
                        {zlecenie});
        db.QuickExecSQL(*query,
                        {QStringLiteral("UPDATE SKLADNIKI_KARTYPAC"), QStringLiteral("SET Wykonanie = NULL"),
                         QStringLiteral("WHERE Wykonanie = :wykonanie AND zlecenie = :zlecenie")},
                        {QString::number(Liczba(*m_ruch, "ID_NFZ")), zlecenie});
    }
}

void TdmRuchPrzychodni::RuchPrzychodniUsun() {
    if (!MaWiersz(*m_ruch))
        return;
    // The data test's deletions and the before-delete updates run inside the delete's own
    // transaction: a refused or failed delete takes them back with it.
    UsunBiezacyWiersz(this, *m_ruch);
    m_ruch->Close();
}

// --- The previous visit ----------------------------------------------------------------------

void TdmRuchPrzychodni::PobierzPoprzednieUbezpieczenie() {
    QObject wlasciciel;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* poprzednia = NowyZbiorRejestru(&wlasciciel, QStringLiteral("Ubezpieczenie"), provider);
    const QDateTime rokTemu(KvnClock::Instance().Now().date().addDays(-365), QTime(0, 0));
    // Only the insurance columns below are taken from the row.
    poprzednia->QuickExecSQL(
        {QStringLiteral("SELECT RP.*"), QStringLiteral("FROM RuchPrzychodni RP"), QStringLiteral("WHERE"),
         QStringLiteral("  RP.Pacjent = :pacjent AND"),
         QStringLiteral("  RP.ID_NFZ <> :id AND RP.prz_data >= :data1 AND"),
         QStringLiteral("  RP.DOK_UBEZP_TYP_DOKUM IS NOT NULL AND RP.DOK_UBEZP_TYP_DOKUM <> 'W' "),
         QStringLiteral("ORDER BY RP.Prz_data DESC, RP.ID_NFZ DESC")},
        {Liczba(*m_ruch, "PACJENT"), Liczba(*m_ruch, "ID_NFZ"), rokTemu});
    if (poprzednia->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych o ubezpieczeniu"));
    DoEdycji(*m_ruch);
    KopiujPola(*poprzednia, *m_ruch, kKolumnyUbezpieczenia, {}, true, false, false, false);
    const QDateTime dzien = Dzien(Data(*m_ruch, "PRZ_DATA"));
    if (KvnField& f = m_ruch->FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")); f.IsNull())
        f.SetAsDateTime(dzien);
    if (KvnField& f = m_ruch->FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")); f.IsNull())
        f.SetAsDateTime(dzien.addDays(1).addMSecs(-1));
}

void TdmRuchPrzychodni::PobierzDanePoprzedniejWizyty() {
    if (!MaWiersz(*m_ruch))
        return;
    if (!m_poprzednia->Active())
        m_poprzednia->CreateDataSet();
    m_poprzednia->SetLogChanges(false);
    m_poprzednia->EmptyDataSet();
    m_poprzednia->Append();
    Warunki w;
    // A visit without a receiving person matches the visits without one.
    if (PoprzRuchPrzychMemoOsobaBiezaca)
        w.Dodaj(QStringLiteral(" RP.Prz_osoba IS NOT DISTINCT FROM CAST(:osoba AS INTEGER)"),
                {m_ruch->FieldByName(QStringLiteral("PRZ_OSOBA")).IsNull()
                     ? QVariant()
                     : QVariant(Liczba(*m_ruch, "PRZ_OSOBA"))});
    w.Dodaj(kBezAnulowanych);
    w.Dodaj(
        QStringLiteral(
            "  RP.Pacjent = :pacjent AND RP.Zaklad = :zaklad AND RP.ID_NFZ <> :id AND RP.Prz_data < :data"),
        {Liczba(*m_ruch, "PACJENT"), Liczba(*m_ruch, "ZAKLAD"), Liczba(*m_ruch, "ID_NFZ"),
         Data(*m_ruch, "PRZ_DATA")});
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto pole = [this](const char* name) -> KvnField& {
        return m_poprzednia->FieldByName(QString::fromLatin1(name));
    };
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT"), QStringLiteral("  RP.Prz_data, RP.Prz_osoba, RP.Dane,"),
                      QStringLiteral("  RP.ChorobaZas1, RP.ChorobaZas2, RP.ChorobaZas3, RP.ChorobaWsp1, "
                                     "RP.ChorobaWsp2, RP.ChorobaWsp3,"),
                      QStringLiteral("  RP.ChorobaWsp4, RP.ChorobaWsp5, RP.Orphanet"),
                      QStringLiteral("FROM RuchPrzychodni RP"), QStringLiteral("WHERE"), w.Tekst(),
                      QStringLiteral("ORDER BY RP.Prz_data DESC, RP.ID_NFZ DESC")},
                     w.params)) {
        pole("PoprzWizyta").SetAsString(QStringLiteral("Brak danych o poprzedniej wizycie"));
        m_poprzednia->Post();
        return;
    }
    const QString glowa =
        QStringLiteral("Poprzednio ") +
        query->FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().toString(QStringLiteral("dd-MM-yyyy")) +
        QStringLiteral(", ") +
        OpisObiektu(QStringLiteral("P"), query->FieldByName(QStringLiteral("PRZ_OSOBA")).AsInteger());
    const auto rozpoznanie = [](const QString& kod) {
        return kod.isEmpty() || kod == u"." ? QString() : kod + u' ' + OpisICD10(kod);
    };
    QStringList wszystkie;
    for (const char* kod : kRozpoznaniaPoprzedniej) {
        const QString wartosc = Tekst(*query, kod);
        pole(kod).SetAsString(wartosc);
        if (const QString t = rozpoznanie(wartosc); !t.isEmpty())
            wszystkie << t;
    }
    const QString orphanet = Tekst(*query, "ORPHANET");
    pole("ORPHANET").SetAsString(orphanet);
    if (!orphanet.isEmpty())
        wszystkie << QStringLiteral("Orphanet : ") + orphanet;
    const QString pierwsze = rozpoznanie(Tekst(*query, "CHOROBAZAS1"));
    pole("PoprzWizyta")
        .SetAsString(glowa + u' ' +
                     (pierwsze.isEmpty() ? QString() : QStringLiteral(", rozp.: ") + pierwsze));
    pole("PoprzWizyta1")
        .SetAsString(glowa + u' ' +
                     (wszystkie.isEmpty()
                          ? QString()
                          : QStringLiteral(", rozp.: ") + wszystkie.join(QStringLiteral(", "))));
    if (const auto osoba = query->FieldByName(QStringLiteral("PRZ_OSOBA")); !osoba.IsNull())
        pole("Prz_osoba").SetAsInteger(osoba.AsInteger());
    const TKvnParamList dane(query->FieldByName(QStringLiteral("DANE")).AsString());
    for (const char* memo : kMemaPoprzedniej)
        pole(memo).SetAsString(dane.ReadAsMemo(QStringLiteral("Inne.") + QString::fromLatin1(memo)));
    m_poprzednia->Post();
}

void TdmRuchPrzychodni::ZamknijDanePoprzedniejWizyty() {
    if (m_poprzednia && m_poprzednia->Active())
        m_poprzednia->Close();
}

// --- The visit list --------------------------------------------------------------------------

void TdmRuchPrzychodni::WykazRuchuPrzychodniOtworz(const QString& AWar, const QString& AOrder) {
    QStringList sql = KolumnyWykazu();
    sql << QStringLiteral("WHERE ") + AWar;
    if (!AOrder.trimmed().isEmpty())
        sql << QStringLiteral("ORDER BY ") + AOrder;
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql);
}

void TdmRuchPrzychodni::WykazRuchuPrzychodniOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    Warunki w;
    const QString stan = o.State().trimmed().toUpper();
    if (stan == u"POBYTYGABINETU") {
        const QDateTime dzien = Data(o, "DataRejestracji");
        const TOkres okres = dzien.isValid() ? TOkres{Dzien(dzien), Dzien(dzien).addDays(1)} : Okres(o);
        DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
        if (const int osoba = Liczba(o, "osoba"); osoba > 0)
            w.Dodaj(QStringLiteral(" RP.prz_osoba = :osoba"), {osoba});
    } else if (stan == u"ZESTAWIENIAGABINETU") {
        const TOkres okres = Okres(o);
        DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
        DodajWarunkiZestawienia(w, o, TZestawienie::Wykaz);
    } else if (stan != u"POBYTYPACJENTA" && stan != u"HISTORIAPACJENTA" && OkresPodany(o)) {
        const TOkres okres = Okres(o);
        DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
    }
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral(" RP.zaklad = :zaklad"), {zaklad});
    if (stan == u"POBYTYPACJENTA") {
        if (const int pacjent = Liczba(o, "pacjent"); pacjent > 0)
            w.Dodaj(QStringLiteral(" RP.pacjent = :pacjent"), {pacjent});
    } else if (stan == u"HISTORIAPACJENTA") {
        w.Dodaj(QStringLiteral(" RP.pacjent = :pacjent"), {Liczba(o, "pacjent")});
        if (const int karta = Liczba(o, "KartaPacjenta"); karta > 0)
            w.Dodaj(
                QStringLiteral("(SELECT COUNT(SK.Karta) FROM Skladniki_KartyPac SK  WHERE SK.Karta = :karta "
                               "AND SK.Wykonanie = RP.Id_NFZ) > 0 "),
                {karta});
    }
    bool ok = false;
    if (const int instalacja = Tekst(o, "InstalacjaNFZ").toInt(&ok); ok && instalacja > 0)
        w.Dodaj(QStringLiteral(
                    " (Z.instalacja_nfz = :instalacja OR Z.instalacja_nfz = 0 OR Z.instalacja_nfz IS NULL) "),
                {instalacja});
    bool bledyZNFZ = false;
    if (stan == u"EKSPORTNFZ" || (stan == u"ZESTAWIENIAGABINETU" && Logiczne(o, "UwzgledniacNFZ")))
        DodajNFZWykazu(w, o, bledyZNFZ);
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("BLEDYZNFZ"),
                                                    bledyZNFZ);
    DodajAnulowanie(w, o, {});
    const bool wlasny = DodajWarunekWywolujacego(w, o);
    // A request that names nothing to look for lists nothing rather than every visit.
    if (w.czesci.isEmpty())
        return;
    QStringList sql = KolumnyWykazu();
    sql << QStringLiteral("WHERE ") + w.Tekst()
        << QStringLiteral("ORDER BY ") + Porzadek(o, {}, QStringLiteral("RP.Prz_data, RP.Numer"));
    OtworzZbior(*m_wykaz, sql, w.params, wlasny);
}

void TdmRuchPrzychodni::RuchPrzychodniIProceduryOtworz(TKvnOpenDataObject& o, const QString& AOrder) {
    m_procedury->Close();
    m_procedury->SetIndexFieldNames({});
    const bool zlaczone = Logiczne(o, "DolaczajProceduryZlecone");
    const TZestawienie z = zlaczone ? TZestawienie::ProceduryZlaczone : TZestawienie::Procedury;
    const QString stan = o.State().trimmed().toUpper();
    const bool zestawienie = stan == u"ZESTAWIENIAGABINETU";
    Warunki w;
    if (zestawienie) {
        const TOkres okres = Okres(o);
        if (zlaczone && Logiczne(o, "OkresWgWizyty")) {
            DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
        } else {
            DodajOkres(w, QStringLiteral("H.Data"), okres.od, okres.doDnia);
            // A procedure done for a visit elsewhere falls near the visit, not necessarily on its day.
            if (zlaczone)
                DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od.addDays(-50), okres.doDnia.addDays(50));
        }
        DodajWarunkiZestawienia(w, o, z);
    } else if (OkresPodany(o)) {
        const TOkres okres = Okres(o);
        DodajOkres(w, QStringLiteral("H.Data"), okres.od, okres.doDnia);
    }
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0)
        w.Dodaj(zlaczone ? QStringLiteral(" RP.zaklad = :zaklad") : QStringLiteral(" H.zaklad = :zaklad"),
                {zaklad});
    if (const int procedura = Liczba(o, "Procedura"); procedura > 0)
        w.Dodaj(QStringLiteral(" H.Procedura = :procedura"), {procedura});
    if (zestawienie && Logiczne(o, "UwzgledniacNFZ")) {
        w.Dodaj(kPublicznyPlatnik);
        DodajZestawNFZ(w, o);
        QString umowy;
        QVariantList params;
        if (const int umowa = UmowaNFZ(o); umowa > 0) {
            umowy = QStringLiteral(
                "(SP.Umowa_NFZ = :umowa OR (SELECT COUNT(PK.Klucz)  FROM Produkty_umowy PU, "
                "Produkty_kontraktu PK  "
                "WHERE   PU.Umowa = :umowa AND   PU.Produkt = PK.Klucz AND PU.Wyroznik = PK.Wyroznik AND   "
                "PK.Klucz = SP.Produkt) > 0) AND ");
            params << umowa << umowa;
        }
        if (const QString status = StatusSwiadczenia(Liczba(o, "NumerStatusuWizyty")); !status.isEmpty())
            umowy += status + QStringLiteral(" AND ");
        w.Dodaj(QStringLiteral(" (SELECT COUNT(SP.Klucz) FROM Swiadczenia_pacjenta SP   WHERE ") + umowy +
                    QStringLiteral(
                        "    SP.Pobyt = RP.Pobyt AND SP.Zaklad = RP.Zaklad AND SP.Wizyta = RP.Wizyta AND "
                        "    SP.DoKasy = 'T' AND (SP.BlokadaNFZ IS NULL OR SP.BlokadaNFZ <> 'T')) > 0 "),
                params);
    }
    DodajAnulowanie(w, o, QStringLiteral("H"));
    const bool wlasny = DodajWarunekWywolujacego(w, o);
    if (w.czesci.isEmpty())
        return;
    QStringList sql;
    QVariantList params;
    if (!zlaczone) {
        sql << QStringLiteral("SELECT ") + kKolumnyProcedur << QStringLiteral("FROM")
            << QStringLiteral("  Historia H")
            << QStringLiteral("  JOIN Procedury PR ON PR.Klucz = H.Procedura")
            << QStringLiteral("  JOIN Pacjenci P ON P.Klucz = H.Pacjent")
            << QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = H.Zaklad")
            << QStringLiteral("  JOIN Pobyty B ON B.Klucz = H.Pobyt")
            << QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = H.Osoba")
            << QStringLiteral("  LEFT JOIN RuchPrzychodni RP")
            << QStringLiteral("    ON RP.Pobyt = H.Pobyt AND RP.Wizyta = H.Wizyta AND RP.Zaklad = H.Zaklad")
            << QStringLiteral("  LEFT JOIN Zlecenia ZL ON Zl.Klucz = H.Zlecenie")
            << QStringLiteral("WHERE ") + w.Tekst()
            << QStringLiteral("ORDER BY ") +
                   Porzadek(
                       o, AOrder,
                       QStringLiteral("EXTRACT(YEAR FROM H.Data), EXTRACT(MONTH FROM H.Data), EXTRACT(DAY "
                                      "FROM H.Data), P.Nazwisko, P.Imie, H.Pacjent, H.Pobyt, H.Wizyta"));
        params = w.params;
    } else {
        for (const char* blok : kBlokiProcedur) {
            if (!sql.isEmpty())
                sql << QStringLiteral("UNION");
            sql << QStringLiteral("SELECT DISTINCT ") + kKolumnyProcedur << QStringLiteral("FROM")
                << QStringLiteral("  RuchPrzychodni RP")
                << QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = RP.Zaklad AND Z.Grupa = 'P' ")
                << QString::fromLatin1(blok)
                << QStringLiteral("  JOIN Procedury PR ON PR.Klucz = H.Procedura")
                << QStringLiteral("  JOIN Pacjenci P ON P.Klucz = RP.Pacjent")
                << QStringLiteral("  JOIN Pobyty B ON B.Klucz = RP.Pobyt")
                << QStringLiteral("  JOIN Osoby O ON O.Klucz = RP.Prz_osoba")
                << QStringLiteral("WHERE ") + w.Tekst();
            params << w.params;
        }
    }
    OtworzZbior(*m_procedury, sql, params, wlasny);
    // The union is ordered on the workstation: the engine orders a union only by column position.
    if (zlaczone) {
        const QString porzadek = Porzadek(o, AOrder, {});
        m_procedury->SetIndexFieldNames(porzadek.isEmpty() ? QStringLiteral("Prz_data;Nazwisko;Imie;ID_NFZ")
                                                           : porzadek);
    }
}

void TdmRuchPrzychodni::RuchPrzychodniISwiadczeniaOtworz(TKvnOpenDataObject& o, const QString& AOrder) {
    m_swiadczenia->Close();
    const QString stan = o.State().trimmed().toUpper();
    const bool zestawienie = stan == u"ZESTAWIENIAGABINETU";
    Warunki w;
    if (zestawienie) {
        const TOkres okres = Okres(o);
        DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
        DodajWarunkiZestawienia(w, o, TZestawienie::Swiadczenia);
    } else if (OkresPodany(o)) {
        const TOkres okres = Okres(o);
        DodajOkres(w, QStringLiteral("RP.Prz_data"), okres.od, okres.doDnia);
    }
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral(" RP.zaklad = :zaklad"), {zaklad});
    if (zestawienie && Logiczne(o, "UwzgledniacNFZ")) {
        w.Dodaj(kPublicznyPlatnik);
        DodajZestawNFZ(w, o);
        if (const int umowa = UmowaNFZ(o); umowa > 0)
            w.Dodaj(QStringLiteral(
                        "(SP.Umowa_NFZ = :umowa OR (SELECT COUNT(PU.Klucz)  FROM Produkty_umowy PU  WHERE "
                        "  PU.Umowa = :umowa AND   PU.Produkt = PK.Klucz AND PU.Wyroznik = PK.Wyroznik) "
                        "> 0) "),
                    {umowa, umowa});
        if (const QString status = StatusSwiadczenia(Liczba(o, "NumerStatusuWizyty")); !status.isEmpty())
            w.Dodaj(status);
    }
    DodajAnulowanie(w, o, QStringLiteral("SP"));
    const bool wlasny = DodajWarunekWywolujacego(w, o);
    if (w.czesci.isEmpty())
        return;
    const QStringList sql = {
        QStringLiteral("SELECT"),
        QStringLiteral("  P.Nazwisko, P.Imie, P.Pesel, P.DrugieImie, P.plec, P.DataUrodzenia, "),
        QStringLiteral(
            "  P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal, P.uprawnienie_po, P.dok_po_nazwa, "
            "P.dok_po_numer, "),
        QStringLiteral("  P.Bledy_NFZ AS Pac_Bledy_NFZ,"),
        QStringLiteral("  Z.Nazwa AS NazwaZakladu, Z.NrJednostki, Z.kod_oddz_nfz, "),
        QStringLiteral("  Z.Jednostka AS zKod_V, Z.NrJednostki AS zKod_VII, Z.Symbol AS zKod_VIII, "
                       "Z.Kod_oddz_NFZ AS zKod_NFZ,"),
        QStringLiteral("  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, "
                       "O.Symbol AS OsobySymbol,"),
        QStringLiteral("  RP.*,"),
        QStringLiteral(
            "  B.ChorobaZas1 as rozp_wstepne, B.utworzono AS PBUtworzono, B.zmieniano AS PBZmieniano,"),
        QStringLiteral("  S.symbol, PS.Nazwa AS NazwaSwiadczenia, PK.kod_prod, PK.Nazwa_prod,"),
        QStringLiteral("  SP.Swiadczenie, SP.Punkty, SP.Ilosc, SP.Ilosc_rozl,"),
        QStringLiteral(
            "  SP.Punkty * SP.Ilosc AS SumaPunktow, SP.Punkty * SP.Ilosc_rozl AS SumaPunktow_rozl, "
            "SP.Utworzyl AS KtoUtworzyl"),
        QStringLiteral("FROM"),
        QStringLiteral("  RuchPrzychodni RP"),
        QStringLiteral("  JOIN Pacjenci P ON P.Klucz = RP.Pacjent"),
        QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = RP.Zaklad"),
        QStringLiteral("  JOIN Pobyty B ON B.Klucz = RP.Pobyt"),
        QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = RP.Prz_osoba"),
        QStringLiteral("  JOIN Swiadczenia_pacjenta SP"),
        QStringLiteral("  ON SP.Pobyt = RP.Pobyt AND SP.Pacjent = RP.Pacjent AND SP.Wizyta = RP.Wizyta AND "
                       "SP.Zaklad = RP.Zaklad"),
        QStringLiteral("  JOIN Swiadczenia S ON S.Klucz = SP.Swiadczenie"),
        QStringLiteral("  LEFT JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt"),
        QStringLiteral("  LEFT JOIN Punkty_swiadczen PS ON PS.Swiadczenie = SP.Swiadczenie AND"),
        QStringLiteral("    PS.status_akt = 'A' AND PS.Rok = EXTRACT(YEAR FROM SP.Data_do) AND"),
        QStringLiteral("    PS.Id_pakietu ="),
        QStringLiteral("      (SELECT MAX(PS1.Id_pakietu) FROM Punkty_swiadczen PS1"),
        QStringLiteral(
            "       WHERE PS1.Swiadczenie = PS.Swiadczenie AND PS1.Rok = PS.Rok AND PS1.status_akt = "
            "'A') "),
        QStringLiteral("WHERE ") + w.Tekst(),
        QStringLiteral("ORDER BY ") + Porzadek(o, AOrder, QStringLiteral("RP.Prz_data, RP.Numer"))};
    OtworzZbior(*m_swiadczenia, sql, w.params, wlasny);
}

void TdmRuchPrzychodni::WykazRuchuPrzychodniWyczysc() {
    KvnRegisterDataSet(this, *m_wykaz).Clear();
}
