#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/RejestrDane.h"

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

// The NFZ set identifiers the user typed: positive numbers separated by commas.
QVariantList IdentyfikatoryZestawu(const QString& tekst) {
    QVariantList lista;
    for (const QString& czesc : tekst.split(u',')) {
        bool ok = false;
        const qlonglong liczba = czesc.trimmed().toLongLong(&ok);
        if (!ok || liczba <= 0)
            throw EKvnError(QStringLiteral("Błędny identyfikator zestawu NFZ : ") + tekst);
        lista << liczba;
    }
    return lista;
}

QString Znaczniki(const QString& prefiks, int ile) {
    QStringList znaczniki;
    for (int i = 0; i < ile; ++i)
        znaczniki << QStringLiteral(":%1%2").arg(prefiks).arg(i);
    return znaczniki.join(QStringLiteral(", "));
}

// Step 6 of the ward list: the stays of the NFZ reporting set.
void ZestawNFZ(TWarunki& w, const TKvnOpenDataObject& o, TZapytanieListy& z) {
    const int umowa = Tekst(o, "UmowaNFZ").section(u';', 0, 0).trimmed().toInt();
    w.Dodaj(QStringLiteral("B.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND B.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' "));
    if (const QString ident = Tekst(o, "IdentyfikatoryZestawuNFZ"); !ident.isEmpty()) {
        const QVariantList lista = IdentyfikatoryZestawu(ident);
        w.Dodaj(QStringLiteral("O.Pobyt IN (") + Znaczniki(QStringLiteral("zestaw"), int(lista.size())) +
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

TZapytanieListy TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(TKvnOpenDataObject& o,
                                                                   const QDate& ADzis) {
    TZapytanieListy z;
    QString porzadek = Tekst(o, "RuchOddzialuOrder");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("P.Nazwisko, P.Imie, O.Prz_data ");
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
        {"NazwImie", KvnFieldType::String, 50},       {"Adres", KvnFieldType::String, 100},
        {"NazwImieAdres", KvnFieldType::String, 150}, {"OpisStanu", KvnFieldType::String, 40},
        {"KsiegaOddzialu", KvnFieldType::String, 25}, {"KsiegaSzpitala", KvnFieldType::String, 25},
        {"NumerSzpitala", KvnFieldType::Integer, 0},  {"RokSzpitala", KvnFieldType::Integer, 0},
        {"ZakladSzpitala", KvnFieldType::Integer, 0}, {"Noworodek", KvnFieldType::Integer, 0},
        {"OSOBYNAZWISKO", KvnFieldType::String, 50},  {"OSOBYIMIE", KvnFieldType::String, 20},
        {"OSOBYPESEL", KvnFieldType::String, 11},     {"OSOBYSYMBOL", KvnFieldType::String, 20},
        {"OsobyNazwImie", KvnFieldType::String, 71},  {"SPrz_data", KvnFieldType::DateTime, 0},
        {"SWyp_data", KvnFieldType::DateTime, 0},     {"OpisAnulowania", KvnFieldType::String, 1},
        {"PlatnikFirma", KvnFieldType::String, 10},   {"RokUrodzenia", KvnFieldType::String, 10},
    };
    for (const auto& p : pola)
        m_wykaz->AddField(QString::fromLatin1(p.name), p.type, p.size, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [this](KvnDataSet& d) { WykazOblicz(d); };
    // What was read for the rows goes with them.
    m_wykaz->AfterClose = [this](KvnDataSet&) {
        m_ksiegiWczytane = false;
        m_ksiegi.clear();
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
    QString platnik = tekst("DOK_UBEZP_TYP_INSTYTUCJI");
    if (platnik.isEmpty())
        platnik = QStringLiteral("P");
    if (platnik == u"P" && liczba("SKR_FIRMA") > 0)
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
            const auto it = m_ksiegi.constFind(pobyt);
            jest = it != m_ksiegi.cend();
            if (jest)
                ksiega = *it;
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
    const TZapytanieListy z =
        ZapytanieWykazuRuchuOddzialowego(AOpenDataObject, KvnClock::Instance().Now().date());
    m_wykaz->KvnDataSetCustomState().WriteAsBoolean(kStan, QStringLiteral("BLEDYZNFZ"), z.bledyZNFZ);
    const bool ksiegi =
        m_wykaz->KvnDataSetCustomState().ReadAsBoolean(kStan, QStringLiteral("SZUKANIEODDZIALOWE"), false) ||
        m_wykaz->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STATE"),
                                                       QStringLiteral("HISTORIAPACJENTA"), false) ||
        m_wykaz->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STATE"),
                                                       QStringLiteral("PACJENCIODDZIALU"), false);
    const auto otworz = [&] {
        if (ksiegi)
            WczytajKsiegiWykazu(z);
        m_wykaz->QuickExecSQL(z.sql, z.params);
    };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // A condition a person typed may read and never write.
    if (z.warunekUzytkownika && db.Connected() && !db.InTransaction())
        db.RunReadOnly(otworz);
    else
        otworz();
}

// The latest-year book row of every stay of the list, by one statement over the list's own
// condition, so that the rows need no look-up each.
void TdmRuchSzpitalny::WczytajKsiegiWykazu(const TZapytanieListy& z) {
    m_ksiegi.clear();
    QStringList sql = {
        QStringLiteral("SELECT O.Pobyt AS KPobyt, N.Numer AS KNumer, N.Rok AS KRok, N.Zaklad AS KZaklad, "
                       "N.Noworodek AS KNoworodek, S.Prz_data AS KPrz, S.Wyp_data AS KWyp"),
        QStringLiteral("FROM RuchOddzialowy O, Zaklady Z, Pacjenci P, Pobyty B, DaneRuchuSzpitalnego S "
                       "JOIN NumeryRuchuSzpitalnego N ON N.KluczDanych = S.Klucz ")};
    for (const QString& linia : z.sql)
        if (linia.startsWith(QStringLiteral("WHERE ")))
            sql << linia;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, sql, z.params);
    for (; !query->Eof(); query->Next()) {
        const int pobyt = query->FieldByName(QStringLiteral("KPOBYT")).AsInteger();
        const int rok = query->FieldByName(QStringLiteral("KROK")).AsInteger();
        auto it = m_ksiegi.find(pobyt);
        if (it != m_ksiegi.end() && it->rok >= rok)
            continue;
        const auto wyp = query->FieldByName(QStringLiteral("KWYP"));
        m_ksiegi.insert(pobyt, {query->FieldByName(QStringLiteral("KNUMER")).AsInteger(), rok,
                                query->FieldByName(QStringLiteral("KZAKLAD")).AsInteger(),
                                query->FieldByName(QStringLiteral("KNOWORODEK")).AsInteger(),
                                query->FieldByName(QStringLiteral("KPRZ")).AsDateTime(),
                                wyp.IsNull() ? QVariant() : QVariant(wyp.AsDateTime())});
    }
    m_ksiegiWczytane = true;
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoWyczysc() {
    if (m_wykaz->Active())
        m_wykaz->Close();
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
