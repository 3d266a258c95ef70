#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString kStan = QStringLiteral("CALCULATE");

QDate Dzien(const TKvnOpenDataObject& o, const char* name) {
    return Data(o, name).date();
}

// Conditions joined by " AND ", each with the values of its marks in the order they appear.
class TWarunki {
public:
    void Dodaj(const QString& text, const QVariantList& values = {}) {
        if (text.isEmpty())
            return;
        m_text = m_text.isEmpty() ? text : m_text + QStringLiteral(" AND ") + text;
        m_params << values;
    }
    const QString& Tekst() const { return m_text; }
    const QVariantList& Params() const { return m_params; }

private:
    QString m_text;
    QVariantList m_params;
};

// A name typed the way people type it: the stored text may begin with it with its first letter
// capitalised, as typed or in capitals, and the capitalised stored text with it in capitals.
void Nazwa(TWarunki& w, const QString& kolumna, const QString& wpisane, const QString& znacznik) {
    const QString wielka = wpisane.left(1).toUpper() + wpisane.mid(1);
    const QString duze = wpisane.toUpper();
    const auto wzorzec = [](const QString& t) { return TranslatePolish(t, true) + u'%'; };
    w.Dodaj(QStringLiteral("(%1 LIKE :%2a OR %1 LIKE :%2b OR %1 LIKE :%2c OR UPPER(%1) LIKE :%2d)")
                .arg(kolumna, znacznik),
            {wzorzec(wielka), wzorzec(wpisane), wzorzec(duze), wzorzec(duze)});
}

// Step 6 of the ward list: the stays of the NFZ reporting set.
void ZestawNFZ(TWarunki& w, const TKvnOpenDataObject& o, TZapytanieListy& z) {
    const int umowa = Tekst(o, "UmowaNFZ").section(u';', 0, 0).trimmed().toInt();
    w.Dodaj(QStringLiteral("B.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND B.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' "));
    if (const QString ident = Tekst(o, "IdentyfikatoryZestawuNFZ"); !ident.isEmpty()) {
        const QVariantList lista = KluczeListy(ident, QStringLiteral("Błędny identyfikator zestawu NFZ : "));
        w.Dodaj(QStringLiteral("O.Pobyt IN (") + ZnacznikiListy(QStringLiteral("zestaw"), lista.size()) +
                    u')',
                lista);
    }
    QString filtrUslug;
    QVariantList paramsUslug;
    if (umowa > 0) {
        filtrUslug = QStringLiteral("(SP.Umowa_NFZ = :umowa1 OR (SELECT COUNT(PK.Klucz) "
                                    " FROM Produkty_umowy PU, Produkty_kontraktu PK "
                                    " WHERE "
                                    "  PU.Umowa = :umowa2 AND "
                                    "  PU.Produkt = PK.Klucz AND PU.Wyroznik = PK.Wyroznik AND "
                                    "  PK.Klucz = SP.Produkt) > 0) AND ");
        paramsUslug << umowa << umowa;
    }
    const int status = Liczba(o, "NumerStatusuWizyty");
    z.bledyZNFZ = status == 2 || status > 3;
    const QString wysylki =
        QStringLiteral("(SELECT COUNT(*) FROM wysylki_xml(O.pacjent, O.pobyt, 0, 'S') W ");
    const QString portal = QStringLiteral("(SELECT COUNT(BP.swiad_pac) FROM Bledy_portalu BP "
                                          "  WHERE BP.pobyt = O.pobyt AND BP.wizyta = 0) > 0 ");
    switch (status) {
    case 1:
        w.Dodaj(QStringLiteral(" ") + wysylki +
                QStringLiteral("  WHERE W.poprawnosc = 'N' OR W.ostatnia_zmiana > W.ostatnia_wysylka OR "
                               "   W.ostatnia_zmiana_rozl > W.ostatnia_wysylka OR W.historiaxml = 0) > 0 "));
        break;
    case 2:
        w.Dodaj(QStringLiteral("(") + portal + QStringLiteral("OR ") + wysylki +
                QStringLiteral("  WHERE W.poprawnosc = 'N' ) > 0 )"));
        break;
    case 3:
        filtrUslug += QStringLiteral(" (SELECT COUNT(R.miesiac) FROM Rozliczenia_swiadczen R "
                                     "  WHERE R.swiadczenie_pacjenta = SP.klucz AND "
                                     "   R.szablon_rachunku IS NOT NULL) = 0 AND ");
        w.Dodaj(QStringLiteral("  (SELECT COUNT(*) FROM Wysylki_XML(O.pacjent, O.pobyt, 0, 'S') W "
                               "   WHERE W.status_nfz = 'WS') > 0"));
        break;
    case 4:
        w.Dodaj(portal);
        break;
    case 5:
        w.Dodaj(wysylki + QStringLiteral("  WHERE W.poprawnosc = 'N' ) > 0 "));
        break;
    default:
        break;
    }
    int rodzaj = Liczba(o, "RodzajZestawu");
    if (rodzaj == 0 && umowa > 0)
        rodzaj = 1;
    const QString uslugi =
        QStringLiteral("    SP.Pobyt = O.Pobyt AND SP.Zaklad = O.Zaklad AND "
                       "    SP.Wizyta = O.Wizyta AND SP.pacjent = O.pacjent AND "
                       "    SP.DoKasy = 'T' AND (SP.BlokadaNFZ IS NULL OR SP.BlokadaNFZ <> 'T'))");
    if (rodzaj == 1)
        w.Dodaj(QStringLiteral(" (SELECT COUNT(SP.klucz) FROM Swiadczenia_pacjenta SP "
                               "  WHERE ") +
                    filtrUslug + uslugi + QStringLiteral(" > 0"),
                paramsUslug);
    else if (rodzaj == 2)
        w.Dodaj(QStringLiteral(" (SELECT COUNT(SP.klucz) FROM Swiadczenia_pacjenta SP "
                               "  WHERE ") +
                uslugi + QStringLiteral(" = 0"));
}

} // namespace

TZapytanieListy TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(TKvnOpenDataObject& o, const QDate& ADzis,
                                                                   bool AKsiegi) {
    TZapytanieListy z;
    QString porzadek = Tekst(o, "RuchOddzialuOrder");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, O.Prz_data ");
    TWarunki w;
    w.Dodaj(QStringLiteral("Z.klucz = O.zaklad AND P.Klucz = O.Pacjent"));
    const QString nazwisko = Tekst(o, "RuchOddzialuNazwisko");
    const QString pesel = Tekst(o, "RuchOddzialuPesel");
    const int rok = Tekst(o, "RuchOddzialuRok").toInt();
    const int ksiega = Tekst(o, "RuchOddzialuKsiega").toInt();
    if (!nazwisko.isEmpty()) {
        const QStringList slowa = nazwisko.split(u' ', Qt::SkipEmptyParts);
        Nazwa(w, QStringLiteral("P.Nazwisko"), slowa.value(0), QStringLiteral("nazwisko"));
        if (slowa.size() > 1)
            Nazwa(w, QStringLiteral("P.Imie"), slowa.at(1), QStringLiteral("imie"));
    } else if (!pesel.isEmpty()) {
        w.Dodaj(QStringLiteral("P.Pesel LIKE :pesel"), {pesel + u'%'});
    } else if (rok >= 1 && ksiega >= 1) {
        w.Dodaj(
            QStringLiteral("S.Klucz IN   (SELECT N.KluczDanych FROM NumeryRuchuSzpitalnego N    WHERE      "
                           "N.Rok = :rok AND      N.Numer = :numer) "),
            {rok, ksiega});
    } else {
        const int tryb = Liczba(o, "TrybWyboruPobytuOddzialu");
        const int zaklad = Liczba(o, "RuchOddzialuZaklad");
        const int pacjent = Liczba(o, "RuchOddzialuPacjentArchiwalny");
        if (zaklad > 0 && tryb != 2)
            w.Dodaj(QStringLiteral("O.Zaklad = :zaklad"), {zaklad});
        if (const QString typ = Tekst(o, "TypPobytuSzpitalnego"); !typ.isEmpty())
            w.Dodaj(QStringLiteral("B.TypWizyty = :typ "), {typ});
        // The end day counts whole: up to, not including, the next day's midnight.
        const QDateTime od = Dzien(o, "RuchOddzialuPoczatek").startOfDay();
        const QDateTime doDnia = Dzien(o, "RuchOddzialuKoniec").addDays(1).startOfDay();
        if (tryb == 1 && pacjent > 0) {
            w.Dodaj(QStringLiteral("O.Stan = 'Z' AND O.Pacjent = :pacjent"), {pacjent});
        } else if (tryb == 2) {
            w.Dodaj(QStringLiteral("O.Stan = 'O' AND P.Plec = 'K' AND P.DataUrodzenia < :urodzona "),
                    {ADzis.addDays(-5)});
        } else {
            switch (Liczba(o, "RuchOddzialuZakres")) {
            case 1:
                w.Dodaj(QStringLiteral("O.Prz_data >= :od AND O.Prz_data < :do "), {od, doDnia});
                break;
            case 2:
                w.Dodaj(QStringLiteral("O.Wyp_data >= :od AND O.Wyp_data < :do "), {od, doDnia});
                break;
            case 3:
                w.Dodaj(QStringLiteral("O.Pacjent = :pacjent"), {pacjent});
                break;
            default:
                w.Dodaj(QStringLiteral("O.Stan = 'O' "));
                break;
            }
        }
        if (const int karta = Liczba(o, "KartaPacjenta"); karta > 0)
            w.Dodaj(
                QStringLiteral("(SELECT COUNT(SK.Karta) FROM Skladniki_KartyPac SK  WHERE SK.Karta = :karta "
                               "AND SK.Wykonanie = S.Klucz) > 0 "),
                {karta});
        if (const int lekarz = Liczba(o, "LekarzProwadzacy"); lekarz > 0)
            w.Dodaj(QStringLiteral("O.Lekarz = :lekarz"), {lekarz});
        if (Logiczne(o, "UwzgledniajBledyNFZ")) {
            const QStringList kody = Tekst(o, "ListaBledowNFZ").split(u';', Qt::SkipEmptyParts);
            if (!kody.isEmpty()) {
                QStringList ruch;
                QStringList pacjenta;
                QVariantList wzorce;
                for (int i = 0; i < kody.size(); ++i) {
                    ruch << QStringLiteral("O.Bledy_NFZ LIKE :blad%1").arg(i);
                    wzorce << u'%' + kody.at(i).trimmed() + u'%';
                }
                for (int i = 0; i < kody.size(); ++i) {
                    pacjenta << QStringLiteral("P.Bledy_NFZ LIKE :bladp%1").arg(i);
                    wzorce << u'%' + kody.at(i).trimmed() + u'%';
                }
                w.Dodaj(QStringLiteral(" ((") + ruch.join(QStringLiteral(" OR ")) + QStringLiteral(") OR (") +
                            pacjenta.join(QStringLiteral(" OR ")) + QStringLiteral(")) "),
                        wzorce);
            }
        }
        if (Logiczne(o, "UwzgledniacNFZ"))
            ZestawNFZ(w, o, z);
        switch (Liczba(o, "WskaznikAnulowania")) {
        case 1:
            w.Dodaj(QStringLiteral("(O.Anulowano IS NULL OR O.Anulowano <> 'T') AND (S.Anulowano IS NULL OR "
                                   "S.Anulowano <> 'T')"));
            break;
        case 2:
            w.Dodaj(QStringLiteral("(O.Anulowano = 'T' OR S.Anulowano = 'T') "));
            break;
        default:
            break;
        }
    }
    QString warunek = w.Tekst();
    z.params = w.Params();
    if (const QString sql = Tekst(o, "Sql"); !sql.isEmpty()) {
        warunek += QStringLiteral(" AND (") + sql + u')';
        z.warunekUzytkownika = true;
        for (const QString& linia :
             Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
            z.params << linia;
    }
    z.sql = {
        QStringLiteral("SELECT O.*,"),
        QStringLiteral("  P.Klucz, P.Nazwisko, P.Imie, P.DrugieImie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, "
                       "P.AdrDom, P.AdrLokal, "),
        QStringLiteral("  P.Plec, P.DataUrodzenia, P.Bledy_NFZ AS Pac_Bledy_NFZ,"),
        QStringLiteral(
            "  Z.NrJednostki, Z.kod_oddz_nfz, Z.centr_kod_kom, Z.nazwa, Z.kolejki_ocz, Z.TypOddzialu, "),
        QStringLiteral("  B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, B.SKR_FIRMA "),
        QStringLiteral("FROM RuchOddzialowy O, Zaklady Z, Pacjenci P, Pobyty B, DaneRuchuSzpitalnego S "),
        QStringLiteral("WHERE B.Klucz = O.Pobyt AND S.Pobyt = O.Pobyt AND ") + warunek,
        QStringLiteral("ORDER BY ") + porzadek};
    if (AKsiegi) {
        // The book row of the latest year (of one year, the first made) joined in the list's own
        // statement rather than read by a second pass over the same joins. The inner joins are
        // spelled out so that the engine still drives them by the list's condition and looks the
        // book row up last; the years and keys compared (+0) leave the look-up its one index.
        z.sql[4] += QStringLiteral(", N.KluczDanych AS KKsiega, N.Numer AS KNumer, N.Rok AS KRok, "
                                   "N.Zaklad AS KZaklad, N.Noworodek AS KNoworodek, S.Prz_data AS KPrz, "
                                   "S.Wyp_data AS KWyp ");
        z.sql[5] = QStringLiteral(
            "FROM RuchOddzialowy O JOIN Zaklady Z ON Z.Klucz = O.Zaklad JOIN Pacjenci P ON P.Klucz = "
            "O.Pacjent "
            "JOIN Pobyty B ON B.Klucz = O.Pobyt JOIN DaneRuchuSzpitalnego S ON S.Pobyt = O.Pobyt "
            "LEFT JOIN NumeryRuchuSzpitalnego N ON N.KluczDanych = S.Klucz AND NOT EXISTS (SELECT 1 FROM "
            "NumeryRuchuSzpitalnego N2 WHERE N2.KluczDanych = S.Klucz AND (N2.Rok + 0 > N.Rok OR "
            "N2.Rok + 0 = N.Rok AND N2.Klucz + 0 < N.Klucz)) ");
    }
    return z;
}

void TdmRuchSzpitalny::UtworzWykaz() {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazRuchuOddzialowego"), provider);
    m_wykaz->KvnCalcMode = kvncmStandard;
    const struct {
        const char* name;
        KvnFieldType type;
        int size;
    } pola[] = {
        {"NazwImie", KvnFieldType::String, 50},
        {"Adres", KvnFieldType::String, 100},
        {"NazwImieAdres", KvnFieldType::String, 150},
        {"OpisStanu", KvnFieldType::String, 40},
        {"KsiegaOddzialu", KvnFieldType::String, 25},
        {"KsiegaSzpitala", KvnFieldType::String, 25},
        {"NumerSzpitala", KvnFieldType::Integer, 0},
        {"RokSzpitala", KvnFieldType::Integer, 0},
        {"ZakladSzpitala", KvnFieldType::Integer, 0},
        {"Noworodek", KvnFieldType::Integer, 0},
        {"OSOBYNAZWISKO", KvnFieldType::String, 50},
        {"OSOBYIMIE", KvnFieldType::String, 20},
        {"OSOBYPESEL", KvnFieldType::String, 11},
        {"OSOBYSYMBOL", KvnFieldType::String, 20},
        {"OsobyNazwImie", KvnFieldType::String, 71},
        {"SPrz_data", KvnFieldType::DateTime, 0},
        {"SWyp_data", KvnFieldType::DateTime, 0},
        {"OpisAnulowania", KvnFieldType::String, 1},
        {"PlatnikFirma", KvnFieldType::String, 10},
        {"OpisChZas1", KvnFieldType::String, 200},
        {"OpisChZas2", KvnFieldType::String, 200},
        {"OpisChZas3", KvnFieldType::String, 200},
        {"OpisChWsp1", KvnFieldType::String, 200},
        {"OpisChWsp2", KvnFieldType::String, 200},
        {"OpisChWsp3", KvnFieldType::String, 200},
        {"OpisPRZZGONU1", KvnFieldType::String, 200},
        {"OpisPRZZGONU2", KvnFieldType::String, 200},
        {"OpisPRZZGONU3", KvnFieldType::String, 200},
        {"OpisPRZZGONUSEK", KvnFieldType::String, 200},
        {"OpisProc1", KvnFieldType::String, 200},
        {"OpisProc2", KvnFieldType::String, 200},
        {"OpisProc3", KvnFieldType::String, 200},
        {"OpisProc4", KvnFieldType::String, 200},
        {"OpisProc5", KvnFieldType::String, 200},
        {"Wyp_osobyNazwisko", KvnFieldType::String, 50},
        {"Wyp_osobyImie", KvnFieldType::String, 20},
        {"Wyp_osobyPesel", KvnFieldType::String, 11},
        {"Wyp_osobySymbol", KvnFieldType::String, 20},
        {"Wyp_osobyNazwImie", KvnFieldType::String, 71},
        {"OpisBledowNFZ", KvnFieldType::String, 1000},
        {"BledyZKomunikatuNFZ", KvnFieldType::String, 1000},
        {"BledyZPortaluNFZ", KvnFieldType::String, 1000},
        {"JGP", KvnFieldType::String, 5},
        {"JGP_opis", KvnFieldType::String, 250},
        {"RokUrodzenia", KvnFieldType::String, 10},
    };
    for (const auto& p : pola)
        m_wykaz->AddField(QString::fromLatin1(p.name), p.type, p.size, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [this](KvnDataSet& d) { WykazOblicz(d); };
    // What was read for the rows goes with them.
    m_wykaz->AfterClose = [this](KvnDataSet&) {
        m_ksiegiWczytane = false;
        m_lekarze.clear();
    };
}

void TdmRuchSzpitalny::WykazOblicz(KvnDataSet& d) {
    const auto tekst = [&d](const char* name) {
        KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsString().trimmed() : QString();
    };
    const auto liczba = [&d](const char* name) {
        KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsInteger() : 0;
    };
    const auto ustaw = [&d](const char* name, const QVariant& value) {
        if (KvnField* f = d.FindField(QString::fromLatin1(name)))
            f->SetAsVariant(value);
    };
    const TKvnParamList& stanZbioru = m_wykaz->KvnDataSetCustomState();
    if (stanZbioru.ReadAsBoolean(kStan, QStringLiteral("JGP"), false)) {
        GrupaJGP(d, m_zWykaz);
        ustaw("OpisAnulowania", tekst("ANULOWANO") == u"T" ? QStringLiteral("A") : QString());
        return;
    }
    QString platnik = tekst("DOK_UBEZP_TYP_INSTYTUCJI");
    if (platnik.isEmpty())
        platnik = QStringLiteral("P");
    if (platnik == u"P")
        platnik += QString::number(liczba("SKR_FIRMA"));
    ustaw("PlatnikFirma", platnik);
    // The patients' summary groups by the year, not the day, of birth.
    if (const KvnField* urodzenie = d.FindField(QStringLiteral("DATAURODZENIA"));
        urodzenie && !urodzenie->IsNull())
        ustaw("RokUrodzenia", QString::number(urodzenie->AsDateTime().date().year()));
    ustaw("NazwImie", NazwiskoImieRekordu(*m_wykaz));
    ustaw("Adres", AdresRekordu(*m_wykaz));
    ustaw("NazwImieAdres", NazwiskoImieAdresRekordu(*m_wykaz));
    QString stan;
    if (liczba("PRZEPUSTKA") >= 1)
        stan = QStringLiteral("Przepustka");
    else if (const TKvnProgram* program = TKvnProgram::Current())
        stan = program->Params.ReadAsString(QStringLiteral("StanyPobytuNaOddziale"), tekst("STAN"));
    ustaw("OpisStanu", stan);
    ustaw("KsiegaOddzialu", QStringLiteral("%1/%2").arg(liczba("NUMER")).arg(liczba("ROK")));
    const QString szukanie = QStringLiteral("SZUKANIEODDZIALOWE");
    const bool wLiscie = m_wykaz->KvnDataSetCustomState().ReadAsBoolean(kStan, szukanie, false);
    const bool historia =
        stanZbioru.ReadAsBoolean(QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"), false) ||
        stanZbioru.ReadAsBoolean(QStringLiteral("STATE"), QStringLiteral("PACJENCIODDZIALU"), false);
    if (historia)
        WykazOpisy(d);
    // Held in the list, the book and doctor texts are looked up once, when the rows arrive.
    if (wLiscie && !tekst("KsiegaSzpitala").isEmpty()) {
        ustaw("OpisAnulowania", tekst("ANULOWANO") == u"T" ? QStringLiteral("A") : QString());
        return;
    }
    if (wLiscie ||
        m_wykaz->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STATE"),
                                                       QStringLiteral("HISTORIAPACJENTA"), false) ||
        m_wykaz->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STATE"),
                                                       QStringLiteral("PACJENCIODDZIALU"), false)) {
        const int pobyt = liczba("POBYT");
        TKsiegaWykazu ksiega;
        bool jest = false;
        if (m_ksiegiWczytane) {
            const KvnField* wypis = d.FindField(QStringLiteral("KWYP"));
            jest = !d.FieldByName(QStringLiteral("KKSIEGA")).IsNull();
            if (jest)
                ksiega = {liczba("KNUMER"),
                          liczba("KROK"),
                          liczba("KZAKLAD"),
                          liczba("KNOWORODEK"),
                          d.FieldByName(QStringLiteral("KPRZ")).AsDateTime(),
                          wypis->IsNull() ? QVariant() : QVariant(wypis->AsDateTime())};
        } else if (m_zWykaz.Czytaj("ksiega",
                                   {QStringLiteral("SELECT N.*, D.Prz_data, D.Wyp_data"),
                                    QStringLiteral("FROM NumeryRuchuSzpitalnego N, DaneRuchuSzpitalnego D"),
                                    QStringLiteral("WHERE N.KluczDanych = D.Klucz AND D.Pobyt = :pob"),
                                    QStringLiteral("ORDER BY N.Rok DESC")},
                                   {pobyt})) {
            TKvnSqlQuery& k = m_zWykaz.Zapytanie("ksiega");
            jest = true;
            ksiega = {k.FieldByName(QStringLiteral("NUMER")).AsInteger(),
                      k.FieldByName(QStringLiteral("ROK")).AsInteger(),
                      k.FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                      k.FieldByName(QStringLiteral("NOWORODEK")).AsInteger(),
                      k.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime(),
                      k.FieldByName(QStringLiteral("WYP_DATA")).IsNull()
                          ? QVariant()
                          : QVariant(k.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime())};
        }
        if (jest) {
            QString opis = QStringLiteral("%1/%2").arg(ksiega.numer).arg(ksiega.rok);
            if (ksiega.noworodek > 0)
                opis += QStringLiteral("/N") + QString::number(ksiega.noworodek);
            ustaw("KsiegaSzpitala", opis);
            ustaw("NumerSzpitala", ksiega.numer);
            ustaw("RokSzpitala", ksiega.rok);
            ustaw("ZakladSzpitala", ksiega.zaklad);
            ustaw("Noworodek", ksiega.noworodek);
            ustaw("SPrz_data", ksiega.przyjecie);
            if (ksiega.wypis.isValid())
                ustaw("SWyp_data", ksiega.wypis);
        }
        if (const int lekarz = liczba("LEKARZ"); lekarz > 0) {
            // A ward has few doctors: each is read once for the list.
            auto it = m_lekarze.find(lekarz);
            if (it == m_lekarze.end() &&
                m_zWykaz.Czytaj(
                    "lekarz",
                    {QStringLiteral("SELECT Nazwisko, Imie, Pesel, Symbol FROM Osoby WHERE klucz = :k")},
                    {lekarz})) {
                TKvnSqlQuery& l = m_zWykaz.Zapytanie("lekarz");
                it = m_lekarze.insert(
                    lekarz,
                    {TranslatePolish(l.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed(), false),
                     TranslatePolish(l.FieldByName(QStringLiteral("IMIE")).AsString().trimmed(), false),
                     l.FieldByName(QStringLiteral("PESEL")).AsString().trimmed(),
                     l.FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed()});
            }
            if (it != m_lekarze.end()) {
                ustaw("OSOBYNAZWISKO", it->nazwisko);
                ustaw("OSOBYIMIE", it->imie);
                ustaw("OsobyNazwImie", (it->nazwisko + u' ' + it->imie).trimmed());
                ustaw("OSOBYPESEL", it->pesel);
                ustaw("OSOBYSYMBOL", it->symbol);
            }
        }
    }
    ustaw("OpisAnulowania", tekst("ANULOWANO") == u"T" ? QStringLiteral("A") : QString());
}

// The descriptions of a row of the history and printout modes: its codes, unless the list is read
// for the handheld also its discharging doctor and NFZ errors.
void TdmRuchSzpitalny::WykazOpisy(KvnDataSet& d) {
    const auto tekst = [&d](const char* name) {
        KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsString().trimmed() : QString();
    };
    const auto liczba = [&d](const char* name) {
        KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsInteger() : 0;
    };
    const auto ustaw = [&d](const char* name, const QVariant& value) {
        if (KvnField* f = d.FindField(QString::fromLatin1(name)))
            f->SetAsVariant(value);
    };
    OpisyRozpoznanRekordu(m_wykaz->KvnFields());
    OpisyProcedurRekordu(m_wykaz->KvnFields());
    const TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
    if (stan.ReadAsBoolean(kStan, QStringLiteral("MOBILE"), false))
        return;
    const int pobyt = liczba("POBYT");
    const bool wypisujacy =
        m_zWykaz.Czytaj("wypisujacy",
                        {QStringLiteral("SELECT O.*"), QStringLiteral("FROM Zlecenia Z, Osoby O"),
                         QStringLiteral("WHERE "), QStringLiteral("  Z.Typ IN ('Z', 'O') AND "),
                         QStringLiteral("  Z.Pobyt = :pobyt AND Z.Zlc_zaklad = :zaklad AND"),
                         QStringLiteral("  O.Klucz = Z.zlc_osoba")},
                        {pobyt, liczba("ZAKLAD")});
    TKvnSqlQuery* w = wypisujacy ? &m_zWykaz.Zapytanie("wypisujacy") : nullptr;
    const auto osoba = [w](const char* kolumna, bool polskie) {
        if (!w)
            return QString();
        const QString t = w->FieldByName(QString::fromLatin1(kolumna)).AsString().trimmed();
        return polskie ? TranslatePolish(t, false) : t;
    };
    ustaw("Wyp_osobyNazwisko", osoba("NAZWISKO", true));
    ustaw("Wyp_osobyImie", osoba("IMIE", true));
    ustaw("Wyp_osobyNazwImie", (osoba("NAZWISKO", true) + u' ' + osoba("IMIE", true)).trimmed());
    ustaw("Wyp_osobyPesel", osoba("PESEL", false));
    ustaw("Wyp_osobySymbol", osoba("SYMBOL", false));
    QString bledy = tekst("BLEDY_NFZ");
    AddText(bledy, QStringLiteral(";"), tekst("PAC_BLEDY_NFZ"));
    ustaw("OpisBledowNFZ", OpisyBledowNFZ(bledy, QStringLiteral("SZ"), QStringLiteral("\n")));
    if (!stan.ReadAsBoolean(kStan, QStringLiteral("BLEDYZNFZ"), false))
        return;
    if (m_zWykaz.Czytaj("komunikat",
                        {QStringLiteral("SELECT P.XML"),
                         QStringLiteral("FROM HistoriaXML H, PozycjeHistoriXML P"), QStringLiteral("WHERE"),
                         QStringLiteral("  H.Pacjent = :pacjent AND H.Pobyt = :pobyt AND"),
                         QStringLiteral("  P.HistoriaXML = H.Klucz AND P.Lp = H.Ostatni_lp_nfz AND"),
                         QStringLiteral("  P.Poprawnosc = 'N' AND P.Opis_komunikatu IN ('PS', 'PR') ")},
                        {liczba("PACJENT"), pobyt}))
        ustaw(
            "BledyZKomunikatuNFZ",
            OpisProblemowNFZ(m_zWykaz.Zapytanie("komunikat").FieldByName(QStringLiteral("XML")).AsString()));
    ustaw("BledyZPortaluNFZ", BledyPortalu(pobyt).join(QStringLiteral(", ")));
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoOtworz(const QString& AWar, const QString& AOrder,
                                                    const QVariantList& AParams) {
    m_wykaz->Close();
    m_ksiegiWczytane = false;
    QStringList sql = {
        QStringLiteral("SELECT O.*,"),
        QStringLiteral("  P.Klucz, P.Nazwisko, P.Imie, P.DrugieImie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, "
                       "P.AdrDom, P.AdrLokal, "),
        QStringLiteral("  P.Plec, P.DataUrodzenia,"),
        QStringLiteral(
            "  Z.NrJednostki, Z.kod_oddz_nfz, P.Bledy_NFZ AS Pac_Bledy_NFZ, Z.centr_kod_kom, Z.nazwa, "
            "Z.kolejki_ocz, Z.TypOddzialu, "),
        QStringLiteral("  B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, B.SKR_FIRMA "),
        QStringLiteral("FROM RuchOddzialowy O, Zaklady Z, Pacjenci P, Pobyty B "),
        QStringLiteral("WHERE Z.klucz = O.zaklad AND P.Klucz = O.Pacjent AND B.Klucz = O.Pobyt AND ") + AWar};
    if (!AOrder.isEmpty())
        sql << QStringLiteral("ORDER BY ") + AOrder;
    m_wykaz->QuickExecSQL(sql, AParams);
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoOtworz(TKvnOpenDataObject& AOpenDataObject) {
    m_wykaz->Close();
    const bool ksiegi = KsiegiWykazu();
    const TZapytanieListy z =
        ZapytanieWykazuRuchuOddzialowego(AOpenDataObject, KvnClock::Instance().Now().date(), ksiegi);
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(kStan, QStringLiteral("BLEDYZNFZ"), z.bledyZNFZ);
    const auto otworz = [&] {
        m_ksiegiWczytane = ksiegi;
        m_wykaz->QuickExecSQL(z.sql, z.params);
    };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // A condition a person typed may read and never write.
    if (z.warunekUzytkownika && db.Connected() && !db.InTransaction())
        db.RunReadOnly(otworz);
    else
        otworz();
}

bool TdmRuchSzpitalny::KsiegiWykazu() const {
    const TKvnParamList& stan = m_wykaz->KvnDataSetCustomState();
    return stan.ReadAsBoolean(kStan, QStringLiteral("SZUKANIEODDZIALOWE"), false) ||
           stan.ReadAsBoolean(QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"), false) ||
           stan.ReadAsBoolean(QStringLiteral("STATE"), QStringLiteral("PACJENCIODDZIALU"), false);
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoWyczysc() {
    KvnRegisterDataSet(this, *m_wykaz).Clear();
}

void TdmRuchSzpitalny::SzukanieOddzialowe() {
    WykazRuchuOddzialowegoWyczysc();
    // The book texts, and what their look-up brings along, are held in the list.
    for (const char* name : {"KsiegaOddzialu", "KsiegaSzpitala", "NumerSzpitala", "RokSzpitala",
                             "ZakladSzpitala", "Noworodek", "SPrz_data", "SWyp_data", "OSOBYNAZWISKO",
                             "OSOBYIMIE", "OSOBYPESEL", "OSOBYSYMBOL", "OsobyNazwImie"}) {
        KvnField* pole = m_wykaz->FindField(QString::fromLatin1(name));
        if (!pole || pole->FieldKind() == KvnFieldKind::InternalCalc)
            continue;
        const KvnFieldType typ = pole->DataType();
        const int rozmiar = pole->Size();
        m_wykaz->DetachField(pole);
        m_wykaz->AddField(QString::fromLatin1(name), typ, rozmiar, KvnFieldKind::InternalCalc);
    }
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(kStan, QStringLiteral("SZUKANIEODDZIALOWE"), true);
}

// --- Look-ups of the ward stay record -------------------------------------------------------------

QVariantMap TdmRuchSzpitalny::RozpoznaniaPoprzedniegoPobytu(int APacjent, int APobyt, int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QVariantMap kody;
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT O.*"), QStringLiteral("FROM RuchOddzialowy O"),
                      QStringLiteral("WHERE"), QStringLiteral("  O.Pacjent = :pac AND O.Stan = 'Z' AND"),
                      QStringLiteral("  O.Pobyt < :pob AND O.Zaklad = :zak"),
                      QStringLiteral("ORDER BY O.Prz_data DESC")},
                     {APacjent, APobyt, AZaklad}))
        return kody;
    for (const char* pole : {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2",
                             "CHOROBAWSP3", "ORPHANET"})
        kody.insert(QString::fromLatin1(pole),
                    query->FieldByName(QString::fromLatin1(pole)).AsString().trimmed());
    return kody;
}

bool TdmRuchSzpitalny::KartaPoprzedniegoPobytu(int APacjent, int APobyt, QString& ADane) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT Zgl_data, Dane"), QStringLiteral("FROM Pobyty"),
                      QStringLiteral("WHERE"), QStringLiteral("  Pacjent = :pac AND Rodzaj = 'S' AND"),
                      QStringLiteral("  klucz < :pob"), QStringLiteral("ORDER BY Zgl_data DESC")},
                     {APacjent, APobyt}))
        return false;
    ADane = query->FieldByName(QStringLiteral("DANE")).AsString();
    return true;
}

bool TdmRuchSzpitalny::BadaniePoprzedniegoPobytu(int APacjent, int APobyt, int AZaklad, const QDate& APrzed,
                                                 QString& ADane) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT H.Data, H.Pobyt, H.Wizyta, H.Dane"),
                      QStringLiteral("FROM Historia H"), QStringLiteral("WHERE"),
                      QStringLiteral("  H.Pacjent = :pac AND H.Pobyt <> :pob AND H.Zaklad = :zak AND"),
                      QStringLiteral("  H.Procedura IS NULL AND H.Typ = 'B' AND H.Rodzaj = 'B' AND"),
                      QStringLiteral("  H.Data < :data"),
                      QStringLiteral("ORDER BY H.Data DESC, H.Pobyt DESC, H.Wizyta DESC")},
                     {APacjent, APobyt, AZaklad, QDateTime(APrzed, QTime(0, 0))}))
        return false;
    ADane = query->FieldByName(QStringLiteral("DANE")).AsString();
    return true;
}

void TdmRuchSzpitalny::UsunZleceniaWypisu(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(
        *query, {QStringLiteral("DELETE FROM Zlecenia"), QStringLiteral("WHERE pobyt = :pob AND Typ = 'Z' ")},
        {APobyt});
}

QStringList TdmRuchSzpitalny::BledyPortalu(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT * FROM BLEDY_PORTALU"), QStringLiteral("WHERE pobyt = :pobyt")},
                    {APobyt});
    QStringList opisy;
    for (; !query->Eof(); query->Next())
        opisy << TranslatePolish(query->FieldByName(QStringLiteral("OPIS")).AsString().trimmed(), false);
    return opisy;
}

int TdmRuchSzpitalny::OstatniaWizytaNaOddziale(int APobyt, int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral(
                         "SELECT MAX(wizyta) FROM RuchOddzialowy WHERE pobyt = :pobyt AND zaklad = :zaklad")},
                     {APobyt, AZaklad}))
        return 0;
    const QVariant wizyta = query->FieldData(0);
    return wizyta.isNull() ? 0 : wizyta.toInt();
}

int TdmRuchSzpitalny::LozkoOtwartegoRuchu(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(
            *query,
            {QStringLiteral("SELECT FIRST 1 Lozko FROM RuchOddzialowy WHERE Pobyt = :pobyt AND Stan = 'O'")},
            {APobyt}))
        return 0;
    const QVariant lozko = query->FieldData(0);
    return lozko.isNull() ? 0 : lozko.toInt();
}

bool TdmRuchSzpitalny::OtwartyRuchNaOddziale(int APacjent, int AZaklad, int& APobyt, int& AZakladRuchu,
                                             int& AWizyta) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT pacjent, pobyt, zaklad, wizyta FROM RuchOddzialowy"),
                      QStringLiteral("WHERE Pacjent = :pac AND Zaklad = :zak AND stan = 'O'")},
                     {APacjent, AZaklad}))
        return false;
    APobyt = query->FieldData(1).toInt();
    AZakladRuchu = query->FieldData(2).toInt();
    AWizyta = query->FieldData(3).toInt();
    return true;
}

int TdmRuchSzpitalny::BadanieIzbyPrzyjec(int APacjent, int APobyt, int AZakladIzby) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(
            *query,
            {QStringLiteral("SELECT klucz FROM Historia"), QStringLiteral("WHERE"),
             QStringLiteral("  procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND "),
             QStringLiteral("  pacjent = :pac AND pobyt = :pob AND (wizyta = 0 OR wizyta IS NULL) AND "
                            "zaklad = :zak")},
            {APacjent, APobyt, AZakladIzby}))
        return 0;
    return query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

// --- The ward printouts' lists and the hospital-movement list ---------------------------------------

namespace {

const QString kPacjent =
    QStringLiteral("  P.Nazwisko, P.Imie, P.DrugieImie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, "
                   "P.AdrLokal, P.Plec, P.DataUrodzenia,");
const QString kWykonawca = QStringLiteral(
    "  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol AS OsobySymbol,");
// The latest hospital movement: the names a stay's own columns also have are told apart.
const QString kRuchSzpitalny = QStringLiteral(
    "  RS.Rok, RS.Numer, RS.Zaklad AS RSZaklad, RS.Noworodek, RS.Prz_data AS RSPrz_data, RS.Wyp_data AS "
    "RSWyp_data, RS.RSUtworzono, RS.RSZmieniano, RS.Wyp_tryb AS RSWyp_tryb, RS.Bledy_NFZ AS RSBledy_NFZ, "
    "RS.Sprawdzono_NFZ AS RSSprawdzono_NFZ, RS.PrzZgonu1 AS RSPrzZgonu1, RS.Charakter AS RSCharakter, "
    "RS.Tryb AS "
    "RSTryb, RS.Anulowano AS RSAnulowano, RS.Kolejka_zaklad, RS.Kolejka_procedura, RS.Kolejka_kategoria, "
    "RS.Kolejka_data_wpisu,");
const QString kPlatnik =
    QStringLiteral("  B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, B.SKR_FIRMA ");

// The period of the keys: from the start's midnight up to, not including, the day after the end.
void Okres(TWarunki& w, const QString& kolumna, const TKvnOpenDataObject& o) {
    w.Dodaj(kolumna + QStringLiteral(" >= :od AND ") + kolumna + QStringLiteral(" < :do "),
            {Dzien(o, "RuchOddzialuPoczatek").startOfDay(),
             Dzien(o, "RuchOddzialuKoniec").addDays(1).startOfDay()});
}

int ZakresListy(const TKvnOpenDataObject& o) {
    return Logiczne(o, "ZakresRozszerzony") ? Liczba(o, "RuchOddzialuZakresRozszerzony")
                                            : Liczba(o, "RuchOddzialuZakres");
}

// The caller's own condition and its values close the statement's condition.
QString WarunekUzytkownika(const TWarunki& w, const TKvnOpenDataObject& o, TZapytanieListy& z) {
    QString warunek = w.Tekst();
    z.params = w.Params();
    if (const QString sql = Tekst(o, "Sql"); !sql.isEmpty()) {
        warunek += QStringLiteral(" AND (") + sql + u')';
        z.warunekUzytkownika = true;
        for (const QString& linia :
             Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
            z.params << linia;
    }
    return warunek;
}

QString Porzadek(const TKvnOpenDataObject& o, const QString& domyslny) {
    const QString porzadek = Tekst(o, "Order");
    return porzadek.isEmpty() ? domyslny : porzadek;
}

void DodajPolaListy(TKvnClientDataSet& d, std::initializer_list<std::pair<const char*, int>> pola) {
    for (const auto& [nazwa, rozmiar] : pola)
        d.AddField(QString::fromLatin1(nazwa), rozmiar > 0 ? KvnFieldType::String : KvnFieldType::Float,
                   std::max(rozmiar, 0), KvnFieldKind::Calculated);
}

// The hospital-movement list up to its own condition: public payers only, units not blocked for
// NFZ, stays with a ward row on such a unit.
QStringList NaglowekRuchuSzpitalnego() {
    return {
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("  P.Nazwisko, P.Imie, P.DrugieImie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, "
                       "P.AdrLokal, P.Plec, P.DataUrodzenia,"),
        kRuchSzpitalny,
        QStringLiteral("  PB.*"),
        QStringLiteral("FROM OstatniRuchSzpitalny RS "),
        QStringLiteral("JOIN Pobyty PB ON PB.klucz = RS.pobyt "),
        QStringLiteral("JOIN Pacjenci P ON P.klucz = RS.pacjent "),
        QStringLiteral("JOIN Zaklady Z ON Z.klucz = PB.zgl_zaklad "),
        QStringLiteral("WHERE (NOT PB.dok_ubezp_typ_instytucji = 'P' OR "),
        QStringLiteral("  (SELECT COUNT(*) FROM Uprawnienia U "),
        QStringLiteral("   WHERE U.pobyt = PB.klucz AND U.wizyta = 0 AND "),
        QStringLiteral("   NOT U.dok_ubezp_typ_instytucji = 'P') > 0) AND "),
        QStringLiteral("  (Z.BlokadaNFZ IS NULL OR Z.BlokadaNFZ <> 'T') AND "),
        QStringLiteral("  (SELECT COUNT(*) FROM RuchOddzialowy RO JOIN Zaklady ZO ON ZO.Klucz = RO.Zaklad "),
        QStringLiteral(
            "   WHERE RO.Pobyt = PB.Klucz AND (ZO.BlokadaNFZ IS NULL OR ZO.BlokadaNFZ <> 'T')) > 0 AND "),
    };
}

} // namespace

TZapytanieListy TdmRuchSzpitalny::ZapytanieListyOddzialu(TKvnOpenDataObject& o, char ARodzaj) {
    TZapytanieListy z;
    TWarunki w;
    const QString ostatniaWizyta = QStringLiteral(
        "  R.Wizyta =     (SELECT MAX(R1.Wizyta) FROM RuchOddzialowy R1     WHERE R1.Pobyt = R.Pobyt AND "
        "R1.Zaklad = R.Zaklad) ");
    if (ARodzaj != 'S')
        w.Dodaj(ostatniaWizyta);
    if (const int zaklad = Liczba(o, "RuchOddzialuZaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral("R.Zaklad = :zaklad"), {zaklad});
    if (const QString typ = Tekst(o, "TypPobytuSzpitalnego"); !typ.isEmpty())
        w.Dodaj(
            ARodzaj == 'P'
                ? QStringLiteral("(SELECT B1.TypWizyty FROM Pobyty B1  WHERE B1.Klucz = H.Pobyt) = :typ ")
                : QStringLiteral("(SELECT B1.TypWizyty FROM Pobyty B1  WHERE B1.Klucz = R.Pobyt) = :typ "),
            {typ});
    switch (ZakresListy(o)) {
    case 1:
        Okres(w, QStringLiteral("R.Prz_data"), o);
        break;
    case 2:
        Okres(w, QStringLiteral("R.Wyp_data"), o);
        break;
    case 3:
        if (ARodzaj == 'S')
            w.Dodaj(QStringLiteral("SP.Data_do >= :od AND SP.Data_od < :do "),
                    {Dzien(o, "RuchOddzialuPoczatek").startOfDay(),
                     Dzien(o, "RuchOddzialuKoniec").addDays(1).startOfDay()});
        else
            Okres(w, QStringLiteral("H.Data"), o);
        break;
    default:
        w.Dodaj(QStringLiteral("R.Stan = 'O' "));
        break;
    }
    if (ARodzaj == 'P') {
        if (const QString typ = Tekst(o, "TypProcedury"); !typ.isEmpty())
            w.Dodaj(QStringLiteral("PR.Typ = :typprocedury "), {typ});
        if (const int osoba = Liczba(o, "AsystaOperacji"); osoba > 0)
            w.Dodaj(QStringLiteral(
                        "(H.ZO_asysta1 = :a1 OR H.ZO_asysta2 = :a2 OR H.ZO_Anestezjolog = :a3 OR "
                        "H.ZO_riririvozedu = :a4 OR H.ZO_riririvozedu1 = :a5 OR H.ZO_riririvozeduA = :a6)"),
                    {osoba, osoba, osoba, osoba, osoba, osoba});
        if (const int procedura = Liczba(o, "Procedura"); procedura > 0)
            w.Dodaj(QStringLiteral("H.Procedura = :procedura"), {procedura});
        if (const int wykonawca = Liczba(o, "Wykonawca"); wykonawca > 0)
            w.Dodaj(QStringLiteral("H.Osoba = :wykonawca"), {wykonawca});
        switch (Liczba(o, "WskaznikAnulowania")) {
        case 1:
            w.Dodaj(QStringLiteral("(H.Anulowano IS NULL OR H.Anulowano <> 'T') AND (R.Anulowano IS NULL OR "
                                   "R.Anulowano <> 'T') AND (S.Anulowano IS NULL OR S.Anulowano <> 'T')"));
            break;
        case 2:
            w.Dodaj(QStringLiteral("(H.Anulowano = 'T' OR R.Anulowano = 'T' OR S.Anulowano = 'T') "));
            break;
        default:
            break;
        }
    }
    QString warunek = WarunekUzytkownika(w, o, z);
    // The services' cancellation follows the caller's condition, as the services list has it.
    if (ARodzaj == 'S') {
        switch (Liczba(o, "WskaznikAnulowania")) {
        case 1:
            warunek +=
                QStringLiteral(" AND (SP.Anulowano IS NULL OR SP.Anulowano <> 'T') AND (R.Anulowano IS NULL "
                               "OR R.Anulowano <> 'T') AND (DS.Anulowano IS NULL OR DS.Anulowano <> 'T')");
            break;
        case 2:
            warunek +=
                QStringLiteral(" AND (SP.Anulowano = 'T' OR R.Anulowano = 'T' OR DS.Anulowano = 'T') ");
            break;
        default:
            break;
        }
    }
    if (warunek.isEmpty())
        warunek = QStringLiteral("1 = 1");
    switch (ARodzaj) {
    case 'P':
        z.sql = {
            QStringLiteral("SELECT"),
            kPacjent,
            kWykonawca,
            QStringLiteral("  H.Klucz, H.Zaklad AS ZakladHistorii, H.Osoba AS OsobaHistorii,"),
            QStringLiteral("  H.Data, H.Data_do, H.ZO_zniecz_od, H.ZO_zniecz_do, H.Procedura AS "
                           "ProceduraHistorii, H.Ilosc,"),
            QStringLiteral("  H.Zestaw AS ZestawHistorii, H.Dane AS DaneHistorii, H.Uwagi AS UwagiHistorii,"),
            QStringLiteral("  H.Il_ekspozycji, H.Opis_ekspozycji, H.Glowna,"),
            QStringLiteral("  H.ZO_asysta1, H.ZO_asysta2, H.ZO_riririvozedu, H.ZO_riririvozedu1, "
                           "H.ZO_riririvozeduA, H.ZO_Anestezjolog,"),
            QStringLiteral("  H.ZO_zniecz_rodz, H.ZO_ChorobaZas1, H.ZO_ChorobaZas2, H.ZO_ChorobaZas3,"),
            QStringLiteral("  H.ZO_rozpoznanie, H.ZO_zniecz_opis,"),
            QStringLiteral("  PR.Typ, PR.MKPM, PR.Symbol AS SymbolHistorii, PR.Nazwa AS NazwaHistorii,"),
            QStringLiteral("  PR.Punkty, PR.Cena,"),
            QStringLiteral("  R.*,"),
            kPlatnik,
            QStringLiteral("FROM"),
            QStringLiteral("  Historia H"),
            QStringLiteral("  JOIN Procedury PR ON PR.Klucz = H.Procedura"),
            QStringLiteral("  JOIN Pacjenci P ON P.Klucz = H.Pacjent"),
            QStringLiteral("  JOIN RuchOddzialowy R ON R.Pobyt = H.Pobyt"),
            QStringLiteral("  JOIN DaneRuchuSzpitalnego S ON S.Pobyt = H.Pobyt"),
            QStringLiteral("  JOIN Pobyty B ON B.Klucz = H.Pobyt"),
            QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = H.Osoba"),
            QStringLiteral("WHERE ") + warunek,
            QStringLiteral("ORDER BY ") + Porzadek(o, QStringLiteral("H.Data, H.Pobyt"))};
        break;
    case 'S':
        z.sql = {
            QStringLiteral("SELECT"),
            kPacjent,
            QStringLiteral("  S.symbol, PS.Nazwa AS NazwaSwiadczenia, PK.kod_prod, PK.Nazwa_prod,"),
            QStringLiteral("  SP.Swiadczenie, SP.Punkty, SP.Ilosc, SP.Ilosc_rozl,"),
            QStringLiteral(
                "  SP.Punkty * SP.Ilosc AS SumaPunktow, SP.Punkty * SP.Ilosc_rozl AS SumaPunktow_rozl,"),
            QStringLiteral("  R.*,"),
            kPlatnik,
            QStringLiteral("FROM"),
            QStringLiteral("  RuchOddzialowy R"),
            QStringLiteral("  JOIN DaneRuchuSzpitalnego DS ON DS.Pobyt = R.pobyt"),
            QStringLiteral("  JOIN Pacjenci P ON P.Klucz = R.Pacjent"),
            QStringLiteral("  JOIN Swiadczenia_pacjenta SP"),
            QStringLiteral("  ON SP.Pobyt = R.Pobyt AND SP.Pacjent = R.Pacjent AND SP.Wizyta = R.Wizyta AND "
                           "SP.Zaklad = R.Zaklad"),
            QStringLiteral("  JOIN Swiadczenia S ON S.Klucz = SP.Swiadczenie"),
            QStringLiteral("  JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt"),
            QStringLiteral("  JOIN Pobyty B ON B.Klucz = R.Pobyt"),
            QStringLiteral("  LEFT JOIN Punkty_swiadczen PS ON PS.Swiadczenie = SP.Swiadczenie AND"),
            QStringLiteral("    PS.status_akt = 'A' AND PS.Rok = EXTRACT(YEAR FROM SP.Data_do) AND"),
            QStringLiteral("    PS.Id_pakietu ="),
            QStringLiteral("      (SELECT MAX(PS1.Id_pakietu) FROM Punkty_swiadczen PS1"),
            QStringLiteral("       WHERE PS1.Swiadczenie = PS.Swiadczenie AND PS1.Rok = PS.Rok AND "
                           "PS1.status_akt = 'A') "),
            QStringLiteral("WHERE ") + warunek,
            QStringLiteral("ORDER BY ") + Porzadek(o, QStringLiteral("R.Pobyt"))};
        break;
    default:
        z.sql = {QStringLiteral("SELECT"),
                 kPacjent,
                 QStringLiteral(
                     "  M.Produkt, D.Nazwa_handlowa, D.Opis, D.Postac, D.Jm_ewid, I.JM, I.Grupa, D.Dawka,"),
                 QStringLiteral("  PO.Ilosc, PO.Ilosc_dawek, PO.Zuzycie, PO.Dawka As Podano, PO.Wartosc,"),
                 QStringLiteral("  H.Zaklad AS H_Zaklad, H.Procedura, H.Doravizi, H.ZO_zniecz_rodz, R.*,"),
                 kPlatnik,
                 QStringLiteral("FROM"),
                 QStringLiteral("  RuchOddzialowy R"),
                 QStringLiteral("  JOIN Pacjenci P ON P.Klucz = R.Pacjent"),
                 QStringLiteral("  JOIN Historia H ON H.Pobyt = R.pobyt "),
                 QStringLiteral("  JOIN Pobyty B ON B.Klucz = R.Pobyt"),
                 QStringLiteral("  JOIN PozycjaObrotu PO ON PO.Historia = H.Klucz"),
                 QStringLiteral("  JOIN WMagazynie M ON M.Klucz = PO.WMagazynie"),
                 QStringLiteral("  JOIN Produkty D ON D.Klucz = M.Produkt"),
                 QStringLiteral("  JOIN Indeks I ON I.Klucz = M.Material"),
                 QStringLiteral("WHERE ") + warunek,
                 QStringLiteral("ORDER BY ") + Porzadek(o, QStringLiteral("R.Pobyt"))};
        break;
    }
    return z;
}

TZapytanieListy TdmRuchSzpitalny::ZapytanieProceduryIzby(TKvnOpenDataObject& o) {
    TZapytanieListy z;
    TWarunki w;
    static const char* const zakresy[] = {"B.Rodzaj IN ('I', 'S', 'O', 'D') ", "B.Rodzaj = 'I' ",
                                          "B.Rodzaj = 'S' ", "B.Rodzaj = 'D' ", "B.Rodzaj = 'O' "};
    const int zakres = Liczba(o, "ZakresPobytowIzby");
    w.Dodaj(QString::fromLatin1(zakresy[zakres >= 0 && zakres <= 4 ? zakres : 0]));
    if (const int zaklad = Liczba(o, "zaklad"); zaklad > 0)
        w.Dodaj(QStringLiteral(" B.Zgl_zaklad = :zaklad"), {zaklad});
    w.Dodaj(QStringLiteral("B.Zgl_data >= :od AND B.Zgl_data < :do "),
            {Dzien(o, "data_pocz").startOfDay(), Dzien(o, "data_kon").addDays(1).startOfDay()});
    const QString warunek = WarunekUzytkownika(w, o, z);
    const QString porzadek =
        o.State().trimmed().toUpper() == u"PACJENCIWROTNII"
            ? QStringLiteral(" B.Zgl_data, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, H.Data")
            : Porzadek(o, QStringLiteral("H.Data, H.Pobyt"));
    z.sql = {
        QStringLiteral("SELECT"),
        kPacjent,
        kWykonawca,
        QStringLiteral(
            "  H.Pacjent AS H_Pacjent, H.Pobyt AS H_Pobyt, H.Wizyta, H.Zaklad AS H_Zaklad, H.Data, "
            "H.Procedura AS ProceduraHistorii, H.Ilosc,"),
        QStringLiteral("  H.Zestaw AS ZestawHistorii, H.Dane AS DaneHistorii, H.Uwagi AS UwagiHistorii,"),
        QStringLiteral("  H.Il_ekspozycji, H.Opis_ekspozycji,"),
        QStringLiteral("  PR.MKPM, PR.Symbol AS SymbolHistorii, PR.Nazwa AS NazwaHistorii,"),
        QStringLiteral("  PR.Punkty, PR.Cena,"),
        QStringLiteral("  B.*"),
        QStringLiteral("FROM"),
        QStringLiteral("  Historia H"),
        QStringLiteral("  JOIN Procedury PR ON PR.Klucz = H.Procedura"),
        QStringLiteral("  JOIN Pacjenci P ON P.Klucz = H.Pacjent"),
        QStringLiteral("  JOIN Pobyty B ON B.Klucz = H.Pobyt AND B.Zgl_zaklad = H.Zaklad"),
        QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = H.Osoba"),
        QStringLiteral("WHERE ") + warunek,
        QStringLiteral("ORDER BY ") + porzadek};
    return z;
}

TZapytanieListy TdmRuchSzpitalny::ZapytanieWykazuRuchuSzpitalnego(TKvnOpenDataObject& o, const QDate& ADzis) {
    TZapytanieListy z;
    TWarunki w;
    int rok = Liczba(o, "rok");
    int miesiac = Liczba(o, "miesiac");
    if (rok <= 0) {
        rok = ADzis.year();
        miesiac = 0;
    }
    QDate od = Dzien(o, "data_pocz");
    QDate doDnia = Dzien(o, "data_kon");
    if (!od.isValid() || !doDnia.isValid()) {
        od = PeriodFirstDay(rok, miesiac > 0 ? miesiac : 1);
        doDnia = PeriodLastDay(rok, miesiac > 0 ? miesiac : 12);
    }
    const QDateTime poczatek = od.startOfDay();
    const QDateTime koniec = doDnia.addDays(1).startOfDay();
    if (Logiczne(o, "OkresZestawu"))
        w.Dodaj(QStringLiteral(
                    "RS.Prz_data < :koniec AND (RS.Wyp_data IS NULL OR RS.Wyp_data >= :poczatek) AND "
                    "(SELECT COUNT(SP.Klucz) FROM Swiadczenia_pacjenta SP WHERE SP.Pobyt = PB.Klucz AND "
                    "SP.Data_do >= :sppoczatek AND SP.Data_od < :spkoniec) > 0"),
                {koniec, poczatek, poczatek, koniec});
    else
        w.Dodaj(QStringLiteral("RS.Wyp_data >= :poczatek AND RS.Wyp_data < :koniec"), {poczatek, koniec});
    if (const int instalacja = Liczba(o, "InstalacjaNFZ"); instalacja > 0)
        w.Dodaj(QStringLiteral(
                    "(Z.Instalacja_NFZ = :instalacja OR Z.Instalacja_NFZ IS NULL OR Z.Instalacja_NFZ = 0)"),
                {instalacja});
    if (Logiczne(o, "UwzgledniacNFZ") || o.State().trimmed().toUpper() == u"EKSPORTNFZ") {
        TWarunki nfz;
        TZapytanieListy zNfz;
        ZestawNFZ(nfz, o, zNfz);
        // The reporting set is asked of the stay, not of a ward row.
        QString tekst = nfz.Tekst();
        tekst.replace(QStringLiteral("SP.Zaklad = O.Zaklad AND "), QString())
            .replace(QStringLiteral("SP.Wizyta = O.Wizyta AND "), QString())
            .replace(QRegularExpression(QStringLiteral("\\bO\\.pobyt\\b"),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("PB.Klucz"))
            .replace(QRegularExpression(QStringLiteral("\\bO\\.pacjent\\b"),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("PB.Pacjent"))
            .replace(QRegularExpression(QStringLiteral("\\bB\\.DOK_UBEZP")), QStringLiteral("PB.DOK_UBEZP"));
        w.Dodaj(tekst, nfz.Params());
    }
    const QString warunek = WarunekUzytkownika(w, o, z);
    z.sql = NaglowekRuchuSzpitalnego();
    z.sql << (warunek.isEmpty() ? QStringLiteral("1 = 1") : warunek)
          << QStringLiteral("ORDER BY ") + Porzadek(o, QStringLiteral("RS.pobyt DESC"));
    return z;
}

void TdmRuchSzpitalny::UtworzListyOddzialu() {
    const auto lista = [this](const char* nazwa, char rodzaj) {
        TKvnDataSetProvider* provider = nullptr;
        TKvnClientDataSet* d = NowyZbiorRejestru(this, QString::fromLatin1(nazwa), provider);
        d->KvnCalcMode = kvncmStandard;
        d->OnCalcFields = [this, rodzaj](KvnDataSet& w) { ListaOddzialuOblicz(w, rodzaj); };
        return d;
    };
    m_proceduryOddzialu = lista("ProceduryOddzialu", 'P');
    DodajPolaListy(*m_proceduryOddzialu, {{"JGP", 5},
                                          {"JGP_opis", 250},
                                          {"Godz_oper", 0},
                                          {"Godz_zniecz", 0},
                                          {"PlatnikFirma", 10},
                                          {"ZO_OpisChZas1", 200},
                                          {"ZO_OpisChZas2", 200},
                                          {"ZO_OpisChZas3", 200}});
    m_swiadczeniaOddzialu = lista("SwiadczeniaOddzialu", 'S');
    DodajPolaListy(*m_swiadczeniaOddzialu, {{"PlatnikFirma", 10}});
    m_swiadczeniaOddzialu->AddField(QStringLiteral("OsobaGHistorii"), KvnFieldType::Integer, 0,
                                    KvnFieldKind::Calculated);
    m_lekiOddzialu = lista("LekiOddzialu", 'L');
    DodajPolaListy(*m_lekiOddzialu, {{"PlatnikFirma", 10}});
    m_proceduryIzby = lista("ProceduryIzby", 'I');
    DodajPolaListy(*m_proceduryIzby,
                   {{"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"OsobyNazwImie", 71}});
    m_wykazSzpitalny = lista("WykazRuchuSzpitalnego", 'R');
    DodajPolaListy(*m_wykazSzpitalny,
                   {{"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"OpisBledowNFZ", 1000}});
}

void TdmRuchSzpitalny::OtworzListe(TKvnClientDataSet& ALista, const TZapytanieListy& z) {
    ALista.Close();
    const auto otworz = [&] { ALista.QuickExecSQL(z.sql, z.params); };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // A condition a person typed may read and never write.
    if (z.warunekUzytkownika && db.Connected() && !db.InTransaction())
        db.RunReadOnly(otworz);
    else
        otworz();
}

void TdmRuchSzpitalny::ProceduryOddzialuOtworz(TKvnOpenDataObject& o) {
    OtworzListe(*m_proceduryOddzialu, ZapytanieListyOddzialu(o, 'P'));
}

void TdmRuchSzpitalny::SwiadczeniaOddzialuOtworz(TKvnOpenDataObject& o) {
    OtworzListe(*m_swiadczeniaOddzialu, ZapytanieListyOddzialu(o, 'S'));
}

void TdmRuchSzpitalny::LekiOddzialuOtworz(TKvnOpenDataObject& o) {
    OtworzListe(*m_lekiOddzialu, ZapytanieListyOddzialu(o, 'L'));
}

void TdmRuchSzpitalny::ProceduryIzbyOtworz(TKvnOpenDataObject& o) {
    OtworzListe(*m_proceduryIzby, ZapytanieProceduryIzby(o));
}

void TdmRuchSzpitalny::WykazRuchuSzpitalnegoOtworz(TKvnOpenDataObject& o) {
    OtworzListe(*m_wykazSzpitalny, ZapytanieWykazuRuchuSzpitalnego(o, KvnClock::Instance().Now().date()));
}

void TdmRuchSzpitalny::WykazRuchuSzpitalnegoOtworz(const QString& AWar, const QString& AOrder,
                                                   const QVariantList& AParams) {
    TZapytanieListy z;
    z.params = AParams;
    z.sql = NaglowekRuchuSzpitalnego();
    z.sql << QStringLiteral("  (RS.Anulowano IS NULL OR RS.Anulowano = '' OR RS.Anulowano = 'N') AND ") +
                 AWar;
    if (!AOrder.isEmpty())
        z.sql << QStringLiteral("ORDER BY ") + AOrder;
    OtworzListe(*m_wykazSzpitalny, z);
}

void TdmRuchSzpitalny::GrupaJGP(KvnDataSet& d, TZapytaniaRuchu& q) {
    const auto liczba = [&d](const char* name) {
        return d.FieldByName(QString::fromLatin1(name)).AsInteger();
    };
    const bool jest = q.Czytaj(
        "jgp",
        {QStringLiteral("SELECT G.Grupa, G.Nazwa FROM JGP_Grupy G, Swiadczenia SW, Swiadczenia_pacjenta SP"),
         QStringLiteral("WHERE"),
         QStringLiteral(
             "  SP.Pacjent = :pacjent AND SP.Pobyt = :pobyt AND SP.Zaklad = :zaklad AND SP.wizyta = "
             ":wizyta AND"),
         QStringLiteral("  (SP.Anulowano IS NULL OR SP.Anulowano <> 'T') AND"),
         QStringLiteral("  SW.Klucz = SP.Swiadczenie AND G.Kod_prod = SW.Symbol AND G.Wersja = "),
         QStringLiteral("    (SELECT MAX(JGP.Wersja) FROM JGP_grupy JGP"),
         QStringLiteral("     WHERE JGP.Kod_prod = SW.Symbol)")},
        {liczba("PACJENT"), liczba("POBYT"), liczba("ZAKLAD"), liczba("WIZYTA")});
    TKvnSqlQuery* g = jest ? &q.Zapytanie("jgp") : nullptr;
    d.FieldByName(QStringLiteral("JGP"))
        .SetAsString(g ? g->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed() : QString());
    d.FieldByName(QStringLiteral("JGP_opis"))
        .SetAsString(g ? TranslatePolish(g->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false)
                       : QString());
}

void TdmRuchSzpitalny::ListaOddzialuOblicz(KvnDataSet& d, char ARodzaj) {
    const auto tekst = [&d](const char* name) {
        KvnField* f = d.FindField(QString::fromLatin1(name));
        return f ? f->AsString().trimmed() : QString();
    };
    const auto ustaw = [&d](const char* name, const QVariant& value) {
        if (KvnField* f = d.FindField(QString::fromLatin1(name)))
            f->SetAsVariant(value);
    };
    auto* lista = qobject_cast<TKvnClientDataSet*>(&d);
    if (!lista)
        return;
    if (ARodzaj == 'I' || ARodzaj == 'R') {
        ustaw("NazwImie", NazwiskoImieRekordu(*lista));
        ustaw("Adres", AdresRekordu(*lista));
        ustaw("NazwImieAdres", NazwiskoImieAdresRekordu(*lista));
        if (ARodzaj == 'I')
            ustaw("OsobyNazwImie", (tekst("OSOBYNAZWISKO") + u' ' + tekst("OSOBYIMIE")).trimmed());
        else
            ustaw("OpisBledowNFZ",
                  OpisyBledowNFZ(tekst("RSBLEDY_NFZ"), QStringLiteral("RS"), QStringLiteral("\n")));
        return;
    }
    QString platnik = tekst("DOK_UBEZP_TYP_INSTYTUCJI");
    if (platnik.isEmpty())
        platnik = QStringLiteral("P");
    if (platnik == u"P")
        platnik += QString::number(d.FieldByName(QStringLiteral("SKR_FIRMA")).AsInteger());
    ustaw("PlatnikFirma", platnik);
    if (ARodzaj == 'P') {
        if (lista->KvnDataSetCustomState().ReadAsBoolean(kStan, QStringLiteral("JGP"), false))
            GrupaJGP(d, m_zListy);
        if (tekst("TYP") == u"O") {
            const auto godziny = [&d](const char* od, const char* doDnia) {
                const QDateTime a = d.FieldByName(QString::fromLatin1(od)).AsDateTime();
                const QDateTime b = d.FieldByName(QString::fromLatin1(doDnia)).AsDateTime();
                return a.isValid() && b.isValid() ? std::abs(a.msecsTo(b)) / 3600000.0 : 0.0;
            };
            ustaw("Godz_oper", godziny("DATA", "DATA_DO"));
            ustaw("Godz_zniecz", godziny("ZO_ZNIECZ_OD", "ZO_ZNIECZ_DO"));
            for (int n = 1; n <= 3; ++n)
                OpisICD10Rekordu(lista->KvnFields(), QStringLiteral("ZO_CHOROBAZAS%1").arg(n),
                                 QStringLiteral("ZO_OpisChZas%1").arg(n));
        }
    } else if (ARodzaj == 'S') {
        const auto liczba = [&d](const char* name) {
            return d.FieldByName(QString::fromLatin1(name)).AsInteger();
        };
        ustaw("OsobaGHistorii",
              m_zListy.Liczba("glowna",
                              {QStringLiteral("SELECT Osoba FROM Historia"), QStringLiteral("WHERE"),
                               QStringLiteral("  glowna = 'G' AND "),
                               QStringLiteral("  pacjent = :pacjent AND Pobyt = :pobyt AND "),
                               QStringLiteral("  zaklad = :zaklad AND wizyta = :wizyta")},
                              {liczba("PACJENT"), liczba("POBYT"), liczba("ZAKLAD"), liczba("WIZYTA")}));
    }
}
