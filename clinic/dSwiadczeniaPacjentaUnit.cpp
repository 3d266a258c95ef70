#include "clinic/dSwiadczeniaPacjentaUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"

#include <QDateTime>
#include <tuple>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaSwiadczen[] = {
    {"NAZWAZAKLADU", S, 100},
    {"PunktyRazem", F, 0},
    {"SaKorekty", B, 0},
    {"OpisStatusuNFZ", S, 150},
    {"OpisStatusuSwiadczenia", S, 50},
    {"OstatniSzablon", I, 0},
    {"SYMBOL", S, 20},
    {"NAZWASWIADCZENIA", S, 2000},
    {"WymaganySchemat", S, 1},
    {"SchematKrotnosci", S, 3},
    {"SPRAWDZANIEDEKLARACJI", S, 3},
    {"Kod_prod", S, 20},
    {"Nazwa_prod", S, 200},
    {"OpisUprawnien", S, 50},
    {"OpisBleduDlaNFZ", S, 200},
    {"OpisBledu", S, 5000},
    {"WskDatySwiadczenia", S, 1},
    {"Kod_kreskowy", S, 15},
    {"EAN", S, 200},
    {"OpisSpecRozl", S, 250},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"NazwImie", S, 50},        {"Adres", S, 100},
    {"NazwImieAdres", S, 150},  {"PunktyRazem", F, 0},
    {"OpisStatusuNFZ", S, 150}, {"OpisBleduDlaNFZ", S, 200},
    {"OpisBledu", S, 5000},     {"Rok", I, 0},
    {"Miesiac", I, 0},          {"WskDatySwiadczenia", S, 1},
    {"LekNazwImie", S, 50},     {"LekSymbol", S, 15},
};

const KvnFieldSpec kPolaUprawnien[] = {
    {"DokUbezpGminaNazwa", S, 50}, {"OpisUprawnien", S, 50},         {"OpisPlatnika", S, 30},
    {"OpisDokumentu", S, 50},      {"DOK_UBEZP_KONIEC_Opis", DT, 0},
};

const KvnFieldSpec kPolaFakturZakupu[] = {
    {"SprzedajacyNazwa", S, 200},
    {"SprzedajacyNIP", S, 13},
    {"NrPz", S, 40},
    {"NrFaktury", S, 40},
    {"NrPozycji", I, 0},
    {"Pozostalo", F, 0},
    {"Ilosc_jm", F, 0},
    {"Pozostalo_jm", F, 0},
    {"Wartosc", F, 0},
    {"Produkt", I, 0},
    {"Seria", S, 20},
    {"Data_wyst", DT, 0},
};

const QString kPotwierdzenie = QStringLiteral("<nfz:potw-pozycji-rozl");
const QString kKoniecPotwierdzenia = QStringLiteral("</nfz:potw-pozycji-rozl");

// A calculated field the record carries and may compute now.
TKvnField* Wynik(TKvnFields& f, const char* name) {
    const QString pole = QString::fromLatin1(name);
    TKvnField* field = f.FindField(pole);
    return field && f.CanCalculate(pole) ? field : nullptr;
}

void Wpisz(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField* field = Wynik(f, name);
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    field->FValue =
        value.typeId() == QMetaType::QString && size > 0 ? QVariant(value.toString().left(size)) : value;
}

double Ulamek(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsFloat() : 0;
}

QDate Dzien(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsDateTime().date() : QDate();
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

// The column of the query's row, empty when the query has no such column.
QString Kolumna(const TKvnSqlQuery& query, const char* name) {
    const auto field = query.FindField(QString::fromLatin1(name));
    return field ? Tekst(query, name) : QString();
}

bool Wiersz(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    return TdmDataBase::GlobalRequired().IsRecord(query, sql, params);
}

// Whether the position of a stored document that answered the service was correct: 'T', 'N',
// or empty when the service points to none.
QString PoprawnoscOdpowiedzi(TKvnSqlQuery& query, int historia, int lp) {
    if (historia <= 0 || lp <= 0)
        return {};
    if (!Wiersz(query,
                {QStringLiteral("SELECT poprawnosc FROM PozycjeHistoriXML"),
                 QStringLiteral("WHERE historiaxml = :h AND lp = :lp")},
                {historia, lp}))
        return {};
    return Tekst(query, "POPRAWNOSC");
}

QString Data(const QDate& day) {
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnFormat::FormatDateTime(format, QDateTime(day, QTime(0, 0)));
}

QString SchematKrotnosci(TKvnSqlQuery& query, int swiadczenie) {
    if (swiadczenie <= 0 ||
        !Wiersz(query, {QStringLiteral("SELECT schem_krotn FROM Swiadczenia WHERE klucz = :k")},
                {swiadczenie}))
        return {};
    return Tekst(query, "SCHEM_KROTN");
}

// The description of the NFZ errors of a wrongly answered service, and the earlier
// registrations of the same service that a repeated one is usually refused for.
QString OpisBleduSwiadczenia(TKvnFields& f, TKvnSqlQuery& query, TOdpowiedziNFZ* odpowiedzi) {
    const int klucz = Liczba(f, "KLUCZ");
    QString opis;
    const int historia = Liczba(f, "HISTORIAXML");
    const int lp = Liczba(f, "LP_AKTUALNE");
    if (odpowiedzi)
        opis = odpowiedzi->OpisBledu(query, historia, lp, klucz);
    else if (historia > 0 && lp > 0 &&
             Wiersz(query,
                    {QStringLiteral("SELECT xml FROM PozycjeHistoriXML"),
                     QStringLiteral("WHERE historiaxml = :h AND lp = :lp AND poprawnosc = 'N'")},
                    {historia, lp})) {
        const QString xml = query.FieldByName(QStringLiteral("XML")).AsString();
        opis = OpisProblemu(ZnajdzPotwierdzeniePozycji(xml, klucz));
        if (opis.isEmpty())
            opis = OpisProblemu(xml);
    }
    const int swiadczenie = Liczba(f, "SWIADCZENIE");
    const QString schemat =
        odpowiedzi ? odpowiedzi
                         ->Slownik(QStringLiteral("S%1").arg(swiadczenie),
                                   [&] { return QStringList{SchematKrotnosci(query, swiadczenie)}; })
                         .value(0)
                   : SchematKrotnosci(query, swiadczenie);
    if (!schemat.isEmpty() && QStringLiteral("OB;OZ").contains(schemat))
        return opis;
    const QDate od = Dzien(f, "DATA_OD");
    if (!od.isValid())
        return opis;
    QStringList daty;
    query.SQL = {
        QStringLiteral("SELECT data_od FROM Swiadczenia_pacjenta"),
        QStringLiteral("WHERE pacjent = :pacjent AND zaklad = :zaklad AND swiadczenie = :swiadczenie"),
        QStringLiteral("  AND klucz <> :klucz AND data_do >= :od AND data_do < :do"),
        QStringLiteral("ORDER BY data_od")};
    query.Params = {Liczba(f, "PACJENT"),
                    Liczba(f, "ZAKLAD"),
                    Liczba(f, "SWIADCZENIE"),
                    klucz,
                    QDateTime(od.addDays(-730), QTime(0, 0)),
                    QDateTime(od.addDays(1), QTime(0, 0))};
    query.Open();
    for (; !query.Eof(); query.Next())
        daty << Data(query.FieldByName(QStringLiteral("DATA_OD")).AsDateTime().date());
    query.Close();
    if (daty.isEmpty())
        return opis;
    if (!opis.isEmpty())
        opis += QStringLiteral("\n\r");
    return opis + QStringLiteral("W ciągu ostatniego roku świadczenie zarejestrowano : ") +
           daty.join(QStringLiteral(", "));
}

bool SaKorekty(TKvnSqlQuery& query, int klucz, int pacjent) {
    return klucz > 0 && pacjent > 0 &&
           Wiersz(query,
                  {QStringLiteral("SELECT FIRST 1 klucz FROM Swiadczenia_pacjenta"),
                   QStringLiteral("WHERE pacjent = :pacjent AND oryginal = :klucz")},
                  {pacjent, klucz});
}

// Where the settlement of an answered service stands: the month of its bill for a phase-II
// answer, the settlement it waits for after a correct phase-I one.
QString StanRozliczenia(TKvnFields& f, TKvnSqlQuery& query) {
    const QString bledne = QStringLiteral("Błedne");
    const int klucz = Liczba(f, "KLUCZ");
    if (Tekst(f, "STATUS_NFZ") == u"PR") {
        if (!Wiersz(query,
                    {QStringLiteral(
                         "SELECT FIRST 1 R.miesiac, R.rok, R.szablon_rachunku FROM Rozliczenia_swiadczen R"),
                     QStringLiteral("WHERE R.swiadczenie_pacjenta = :s AND R.status = 'R' AND"),
                     QStringLiteral("  R.szablon_rachunku IS NOT NULL"),
                     QStringLiteral("ORDER BY R.szablon_rachunku DESC")},
                    {klucz}))
            return bledne;
        const int miesiac = query.FieldByName(QStringLiteral("MIESIAC")).AsInteger();
        if (miesiac < 1)
            return bledne;
        const int szablon = query.FieldByName(QStringLiteral("SZABLON_RACHUNKU")).AsInteger();
        Wpisz(f, "OstatniSzablon", szablon);
        const QString okres = PeriodMonthName(miesiac) + u' ' +
                              QString::number(query.FieldByName(QStringLiteral("ROK")).AsInteger());
        // The invoice the bill template was turned into, when it was.
        if (!Wiersz(
                query,
                {QStringLiteral("SELECT FIRST 1 zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum,"),
                 QStringLiteral("  nr_dokum FROM DokumentyKsiegowe WHERE szablon_rach_nfz = :s"),
                 QStringLiteral("ORDER BY klucz DESC")},
                {szablon}))
            return okres + QStringLiteral(", brak faktury");
        return okres + QStringLiteral(", f-ra: ") + NumerDokumentuZRekordu(query, true);
    }
    if (PoprawnoscOdpowiedzi(query, Liczba(f, "HISTORIAXML"), Liczba(f, "LP_AKTUALNE")) != u"T")
        return bledne;
    if (!Wiersz(query,
                {QStringLiteral("SELECT FIRST 1 R.status, R.miesiac, U.numer FROM Rozliczenia_swiadczen R"),
                 QStringLiteral("  LEFT JOIN Umowy_NFZ U ON U.klucz = R.umowa"),
                 QStringLiteral("WHERE R.swiadczenie_pacjenta = :s AND R.ostatnia_wersja = 'T'"),
                 QStringLiteral("ORDER BY U.aneks DESC")},
                {klucz}))
        return QStringLiteral("Poprawne");
    const QString stan = Tekst(query, "STATUS");
    const QString gdzie = Tekst(query, "NUMER") + u' ' +
                          PeriodMonthName(query.FieldByName(QStringLiteral("MIESIAC")).AsInteger());
    if (stan == u"R")
        return QStringLiteral("Do rozliczenia w: ") + gdzie;
    if (stan == u"N")
        return QStringLiteral("Nadwyżka w: ") + gdzie;
    if (stan == u"Z")
        return QStringLiteral("Nadwyżka nierozliczana w: ") + gdzie;
    return QStringLiteral("Poprawne");
}

// The bar code of a chemotherapy drug, and the line it is shown by: the bar code, its trade
// name and its NFZ code, each when it has one.
QStringList OpisLekuChemii(TKvnSqlQuery& query, int produkt) {
    if (produkt < 1 || !Wiersz(query,
                               {QStringLiteral("SELECT kod_kreskowy, nazwa_handlowa, kod_nfz FROM Produkty"),
                                QStringLiteral("WHERE klucz = :k")},
                               {produkt}))
        return {};
    const QString kod = Tekst(query, "KOD_KRESKOWY");
    QString opis = kod;
    if (const QString nazwa = Tekst(query, "NAZWA_HANDLOWA"); !nazwa.isEmpty())
        opis = opis.isEmpty() ? nazwa : opis + QStringLiteral(" :") + nazwa;
    if (const QString nfz = Tekst(query, "KOD_NFZ"); !nfz.isEmpty()) {
        const QString czesc = QStringLiteral("(kod wg NFZ : ") + nfz + u')';
        opis = opis.isEmpty() ? czesc : opis + u' ' + czesc;
    }
    return {kod, opis};
}

void Odmowa(QString& error, TKvnDataSetTestResult& result, const QString& text) {
    error = text;
    result = kvntrAbort;
}

} // namespace

void DodajPolaSwiadczenPacjenta(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaSwiadczen);
}

QStringList ZaleznosciSwiadczenPacjenta() {
    return {QStringLiteral("NAZWAZAKLADU=ZAKLAD"),
            QStringLiteral("PunktyRazem=ILOSC_ROZL;PUNKTY"),
            QStringLiteral("SaKorekty=KLUCZ"),
            QStringLiteral("OpisStatusuNFZ=KLUCZ;STATUS_NFZ"),
            QStringLiteral("OpisStatusuSwiadczenia=KLUCZ;ANULOWANO;BLOKADANFZ"),
            QStringLiteral("SYMBOL=SWIADCZENIE"),
            QStringLiteral("NAZWASWIADCZENIA=SWIADCZENIE"),
            QStringLiteral("Kod_prod=PRODUKT"),
            QStringLiteral("Nazwa_prod=PRODUKT"),
            QStringLiteral("OpisUprawnien=ID_UPRAW"),
            QStringLiteral("OpisBleduDlaNFZ=BLEDY_NFZ"),
            QStringLiteral("OpisBledu=KLUCZ"),
            QStringLiteral("WskDatySwiadczenia=ZAKLAD"),
            QStringLiteral("Kod_kreskowy=PRODUKT_CHEMII"),
            QStringLiteral("EAN=PRODUKT_CHEMII")};
}

QString OpisStatusuNFZ(const QString& status) {
    if (status == u"WS")
        return QStringLiteral("Wysłane sprawozdanie I fazy");
    if (status == u"PS")
        return QStringLiteral("Potwierdzone sprawozdanie I fazy");
    if (status == u"WR")
        return QStringLiteral("Wysłane rozliczenie II fazy");
    if (status == u"PR")
        return QStringLiteral("Potwierdzone rozliczenie II fazy");
    return QStringLiteral("Nierozliczone");
}

QString ZnajdzPotwierdzeniePozycji(const QString& xml, int klucz) {
    const QString cytat = u'"' + QString::number(klucz) + u'"';
    for (qsizetype od = xml.indexOf(kPotwierdzenie); od >= 0; od = xml.indexOf(kPotwierdzenie, od + 1)) {
        const qsizetype koniec = xml.indexOf(kKoniecPotwierdzenia, od);
        const QString element = xml.mid(od, koniec < 0 ? -1 : koniec - od);
        if (element.contains(cytat))
            return element;
        if (koniec < 0)
            break;
    }
    return {};
}

QString OpisProblemu(const QString& text) {
    qsizetype problem = text.indexOf(QStringLiteral("<problem"));
    if (problem < 0)
        problem = text.indexOf(QStringLiteral("<nfz:problem"));
    if (problem < 0)
        return {};
    const QString atrybut = QStringLiteral("opis=\"");
    const qsizetype od = text.indexOf(atrybut, problem);
    if (od < 0)
        return {};
    const qsizetype poczatek = od + atrybut.size();
    const qsizetype koniec = text.indexOf(u'"', poczatek);
    return text.mid(poczatek, koniec < 0 ? -1 : koniec - poczatek);
}

QString TOdpowiedziNFZ::OpisBledu(TKvnSqlQuery& query, int historia, int lp, int klucz) {
    if (historia <= 0 || lp <= 0)
        return {};
    const std::pair<int, int> pozycja{historia, lp};
    auto it = m_odpowiedzi.find(pozycja);
    if (it == m_odpowiedzi.end()) {
        Odpowiedz odpowiedz;
        if (Wiersz(query,
                   {QStringLiteral("SELECT xml FROM PozycjeHistoriXML"),
                    QStringLiteral("WHERE historiaxml = :h AND lp = :lp AND poprawnosc = 'N'")},
                   {historia, lp})) {
            const QString xml = query.FieldByName(QStringLiteral("XML")).AsString();
            odpowiedz.ogolny = OpisProblemu(xml);
            // Every value an element quotes may be the key it confirms; the first element wins.
            for (qsizetype od = xml.indexOf(kPotwierdzenie); od >= 0;
                 od = xml.indexOf(kPotwierdzenie, od + 1)) {
                const qsizetype koniec = xml.indexOf(kKoniecPotwierdzenia, od);
                const QString element = xml.mid(od, koniec < 0 ? -1 : koniec - od);
                const QString problem = OpisProblemu(element);
                for (qsizetype q = element.indexOf(u'"'); q >= 0;) {
                    const qsizetype z = element.indexOf(u'"', q + 1);
                    if (z < 0)
                        break;
                    bool liczba = false;
                    const int wartosc = QStringView(element).mid(q + 1, z - q - 1).toInt(&liczba);
                    if (liczba && !odpowiedz.pozycje.contains(wartosc))
                        odpowiedz.pozycje.insert(wartosc, problem);
                    q = element.indexOf(u'"', z + 1);
                }
                if (koniec < 0)
                    break;
            }
        }
        it = m_odpowiedzi.insert(pozycja, std::move(odpowiedz));
    }
    const QString problem = it->pozycje.value(klucz);
    return problem.isEmpty() ? it->ogolny : problem;
}

QStringList TOdpowiedziNFZ::Slownik(const QString& klucz, const std::function<QStringList()>& czytaj) {
    auto it = m_slownik.find(klucz);
    if (it == m_slownik.end())
        it = m_slownik.insert(klucz, czytaj());
    return *it;
}

void PolaWspolneSwiadczen(TKvnFields& f, TKvnSqlQuery& query, TOdpowiedziNFZ* odpowiedzi) {
    Wpisz(f, "PunktyRazem", Ulamek(f, "ILOSC_ROZL") * Ulamek(f, "PUNKTY"));
    Wpisz(f, "OpisStatusuNFZ", OpisStatusuNFZ(Tekst(f, "STATUS_NFZ")));
    const int zaklad = Liczba(f, "ZAKLAD");
    const auto wskaznik = [&] {
        return QStringList{Wiersz(query,
                                  {QStringLiteral("SELECT wsk_daty_swiadczen FROM Zaklady WHERE klucz = :k")},
                                  {zaklad})
                               ? Tekst(query, "WSK_DATY_SWIADCZEN")
                               : QString()};
    };
    if (Wynik(f, "WskDatySwiadczenia") && zaklad > 0)
        Wpisz(f, "WskDatySwiadczenia",
              (odpowiedzi ? odpowiedzi->Slownik(QStringLiteral("Z%1").arg(zaklad), wskaznik) : wskaznik())
                  .value(0));
    if (Stan(f, "BLEDY", "PORTAL"))
        Wpisz(f, "OpisBledu", Tekst(f, "OPIS_PORTALU"));
    else if (Wynik(f, "OpisBledu") && Stan(f, "BLEDY", "NFZ"))
        Wpisz(f, "OpisBledu", OpisBleduSwiadczenia(f, query, odpowiedzi));
    if (Liczba(f, "KLUCZ") > 0)
        Wpisz(f, "OpisBleduDlaNFZ", OpisyBledowNFZ(Tekst(f, "BLEDY_NFZ"), QString(), QStringLiteral("\n")));
}

void PolaSwiadczeniaPacjenta(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    PolaWspolneSwiadczen(f, *query);
    const int swiadczenie = Liczba(f, "SWIADCZENIE");
    if (swiadczenie > 0 && (Wynik(f, "SYMBOL") || Wynik(f, "NAZWASWIADCZENIA")) &&
        Wiersz(*query, {QStringLiteral("SELECT * FROM Swiadczenia WHERE klucz = :k")}, {swiadczenie})) {
        const QString nazwa = Kolumna(*query, "NAZWA");
        Wpisz(f, "SYMBOL", Kolumna(*query, "SYMBOL"));
        Wpisz(f, "WymaganySchemat", Kolumna(*query, "SCHEM_LECZ"));
        Wpisz(f, "SchematKrotnosci", Kolumna(*query, "SCHEM_KROTN"));
        Wpisz(f, "SPRAWDZANIEDEKLARACJI", Kolumna(*query, "SPRAWDZANIEDEKLARACJI"));
        // The name within the package of the year, when the package gives one.
        const QDate doDnia = Dzien(f, "DATA_DO");
        QString pakietu;
        if (doDnia.isValid() &&
            Wiersz(*query,
                   {QStringLiteral("SELECT FIRST 1 nazwa FROM Punkty_swiadczen"),
                    QStringLiteral("WHERE swiadczenie = :s AND rok = :rok AND status_akt = 'A'"),
                    QStringLiteral("ORDER BY id_pakietu DESC")},
                   {swiadczenie, doDnia.year()}))
            pakietu = Tekst(*query, "NAZWA").split(u'\n').join(u' ').simplified();
        Wpisz(f, "NAZWASWIADCZENIA", pakietu.isEmpty() ? nazwa : pakietu);
    }
    const int produkt = Liczba(f, "PRODUKT");
    if (produkt > 0 && (Wynik(f, "Kod_prod") || Wynik(f, "Nazwa_prod")) &&
        Wiersz(*query,
               {QStringLiteral("SELECT kod_prod, nazwa_prod FROM Produkty_kontraktu WHERE klucz = :k")},
               {produkt})) {
        Wpisz(f, "Kod_prod", Tekst(*query, "KOD_PROD"));
        Wpisz(f, "Nazwa_prod", Tekst(*query, "NAZWA_PROD"));
    }
    const QString specRozl = Tekst(f, "SPEC_ROZL");
    if (!specRozl.isEmpty() &&
        Wiersz(*query, {QStringLiteral("SELECT nazwa FROM Spec_rozliczenie WHERE kod = :k")}, {specRozl}))
        Wpisz(f, "OpisSpecRozl", Tekst(*query, "NAZWA"));
    if (Wynik(f, "EAN") || Wynik(f, "Kod_kreskowy")) {
        const QStringList lek = OpisLekuChemii(*query, Liczba(f, "PRODUKT_CHEMII"));
        Wpisz(f, "Kod_kreskowy", lek.value(0));
        Wpisz(f, "EAN", lek.value(1));
    }
    const int zaklad = Liczba(f, "ZAKLAD");
    if (zaklad > 0 && Wynik(f, "NAZWAZAKLADU") &&
        Wiersz(*query, {QStringLiteral("SELECT nazwa FROM Zaklady WHERE klucz = :k")}, {zaklad}))
        Wpisz(f, "NAZWAZAKLADU", Tekst(*query, "NAZWA"));
    const int uprawnienie = Liczba(f, "ID_UPRAW");
    if (uprawnienie > 0 && Wynik(f, "OpisUprawnien") &&
        Wiersz(*query, {QStringLiteral("SELECT dok_ubezp_tytul_ubezp FROM Uprawnienia WHERE klucz = :k")},
               {uprawnienie}))
        Wpisz(f, "OpisUprawnien",
              PodmiotParams(0).ReadAsString(QStringLiteral("DokUbezp_Tytul_ubezp"),
                                            Tekst(*query, "DOK_UBEZP_TYTUL_UBEZP")));
    const int klucz = Liczba(f, "KLUCZ");
    if (klucz <= 0)
        return;
    const QString status = Tekst(f, "STATUS_NFZ");
    if ((status == u"PS" || status == u"PR") && Wynik(f, "OpisStatusuNFZ"))
        Wpisz(f, "OpisStatusuNFZ",
              OpisStatusuNFZ(status) + QStringLiteral(", ") + StanRozliczenia(f, *query));
    const bool korekty = SaKorekty(*query, klucz, Liczba(f, "PACJENT"));
    Wpisz(f, "SaKorekty", korekty);
    QStringList opis;
    if (korekty)
        opis << QStringLiteral("są korekty");
    if (Tekst(f, "ANULOWANO") == u"T")
        opis << QStringLiteral("anulowane");
    if (Tekst(f, "BLOKADANFZ") == u"T")
        opis << QStringLiteral("bez wysyłki do NFZ");
    Wpisz(f, "OpisStatusuSwiadczenia", opis.join(QStringLiteral(", ")));
}

void DodajPolaWykazuSwiadczen(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaWykazu);
}

QStringList ZaleznosciWykazuSwiadczen() {
    return {QStringLiteral("NazwImie=NAZWISKO;IMIE"),
            QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("PunktyRazem=ILOSC_ROZL;PUNKTY"),
            QStringLiteral("OpisStatusuNFZ=STATUS_NFZ"),
            QStringLiteral("OpisBleduDlaNFZ=BLEDY_NFZ"),
            QStringLiteral("OpisBledu=KLUCZ"),
            QStringLiteral("WskDatySwiadczenia=ZAKLAD")};
}

void PolaWykazuSwiadczen(TKvnFields& f, TOdpowiedziNFZ& odpowiedzi) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    const TKvnFieldsRecord rekord(f);
    Wpisz(f, "NazwImie", NazwiskoImieRekordu(rekord));
    Wpisz(f, "Adres", AdresRekordu(rekord));
    Wpisz(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
    const QDate doDnia = Dzien(f, "DATA_DO");
    Wpisz(f, "Rok", doDnia.isValid() ? doDnia.year() : 0);
    Wpisz(f, "Miesiac", doDnia.isValid() ? doDnia.month() : 0);
    const QString grupa = Tekst(f, "GRUPAZAKLADU");
    if (!grupa.isEmpty() && (Wynik(f, "LekNazwImie") || Wynik(f, "LekSymbol"))) {
        QStringList sql;
        QVariantList params;
        if (grupa == u"O") {
            sql = {QStringLiteral("SELECT O.nazwisko, O.imie, O.symbol FROM RuchOddzialowy R"),
                   QStringLiteral("  JOIN Osoby O ON O.klucz = R.lekarz"),
                   QStringLiteral("WHERE R.pobyt = :pobyt AND R.zaklad = :zaklad AND R.wizyta = :wizyta")};
            params = {Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), Liczba(f, "WIZYTA")};
        } else if (grupa == u"I") {
            sql = {QStringLiteral("SELECT O.nazwisko, O.imie, O.symbol FROM Pobyty P"),
                   QStringLiteral("  JOIN Osoby O ON O.klucz = P.zgl_osoba"),
                   QStringLiteral("WHERE P.klucz = :pobyt")};
            params = {Liczba(f, "POBYT")};
        } else {
            sql = {QStringLiteral("SELECT O.nazwisko, O.imie, O.symbol FROM RuchPrzychodni R"),
                   QStringLiteral("  JOIN Osoby O ON O.klucz = R.prz_osoba"),
                   QStringLiteral("WHERE R.pobyt = :pobyt AND R.zaklad = :zaklad AND R.wizyta = :wizyta")};
            params = {Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), Liczba(f, "WIZYTA")};
        }
        QString klucz = grupa;
        for (const QVariant& p : params)
            klucz += u':' + p.toString();
        const QStringList osoba = odpowiedzi.Slownik(klucz, [&] {
            return Wiersz(*query, sql, params)
                       ? QStringList{Tekst(*query, "NAZWISKO") + u' ' + Tekst(*query, "IMIE"),
                                     Tekst(*query, "SYMBOL")}
                       : QStringList();
        });
        Wpisz(f, "LekNazwImie", osoba.value(0));
        Wpisz(f, "LekSymbol", osoba.value(1));
    }
    PolaWspolneSwiadczen(f, *query, &odpowiedzi);
}

void DodajPolaUprawnien(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaUprawnien);
}

QStringList ZaleznosciUprawnien() {
    return {QStringLiteral("DokUbezpGminaNazwa=DOK_UBEZP_GMINA"),
            QStringLiteral("OpisUprawnien=DOK_UBEZP_TYTUL_UBEZP"),
            QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI"),
            QStringLiteral("OpisDokumentu=DOK_UBEZP_TYP_DOKUM"),
            QStringLiteral("DOK_UBEZP_KONIEC_Opis=DOK_UBEZP_KONIEC")};
}

void PolaUprawnien(TKvnFields& f) {
    if (Wynik(f, "DokUbezpGminaNazwa")) {
        const QString gmina = Tekst(f, "DOK_UBEZP_GMINA");
        Wpisz(f, "DokUbezpGminaNazwa", gmina.isEmpty() ? QString() : OpisKoduTerytorialnego(gmina));
    }
    const TKvnParamList& parametry = PodmiotParams(0);
    for (auto [pole, sekcja, kolumna] :
         {std::tuple{"OpisUprawnien", "DokUbezp_Tytul_ubezp", "DOK_UBEZP_TYTUL_UBEZP"},
          std::tuple{"OpisPlatnika", "DokUbezp_TypPlatnika", "DOK_UBEZP_TYP_INSTYTUCJI"},
          std::tuple{"OpisDokumentu", "DokUbezp_TypDokumentu", "DOK_UBEZP_TYP_DOKUM"}})
        if (Wynik(f, pole))
            Wpisz(f, pole, parametry.ReadAsString(QString::fromLatin1(sekcja), Tekst(f, kolumna)));
    const TKvnField* koniec = f.FindField(QStringLiteral("DOK_UBEZP_KONIEC"));
    Wpisz(f, "DOK_UBEZP_KONIEC_Opis",
          koniec && !koniec->IsNull() ? QVariant(koniec->AsDateTime()) : QVariant());
}

void DodajPolaFakturZakupu(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaFakturZakupu);
}

void UstawFormatyFakturZakupu(KvnDataSet& dataSet) {
    const QString ilosci = QStringLiteral("### ### ##0.00##");
    for (const char* pole : {"Pozostalo", "Ilosc_jm", "Pozostalo_jm", "Wartosc"})
        dataSet.FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(ilosci);
    dataSet.FieldByName(QStringLiteral("Data_wyst")).SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
}

void PolaFakturZakupu(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    // The line, its receipt, seller, stock item and product, and what every link took of the line,
    // in one statement.
    if (!Wiersz(
            *query,
            {QStringLiteral("SELECT P.OBROTYMAGAZYNU, P.POZYCJA, P.ILOSC, P.CENA, O.FAKTURA, O.DATA_WYST, "
                            "F.NAZWA1, F.NAZWA2, F.NAZWA3, F.NIP, W.PRODUKT, W.SERIA, R.ILOSC_J_MIARY, "
                            "(SELECT SUM(L.ILOSC_SUBST_CZ) FROM Faktury_swiadczenia_pacjenta L "
                            "WHERE L.POZYCJA_OBROTU = P.KLUCZ) AS WYDANO"),
             QStringLiteral("FROM PozycjaObrotu P LEFT JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
             QStringLiteral("LEFT JOIN Firmy F ON F.KLUCZ = O.FIRMA"),
             QStringLiteral("LEFT JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE"),
             QStringLiteral("LEFT JOIN Produkty R ON R.KLUCZ = W.PRODUKT"),
             QStringLiteral("WHERE P.KLUCZ = :pozycja")},
            {Liczba(f, "POZYCJA_OBROTU")}))
        return;
    const TKvnSqlQuery& q = *query;
    QStringList nazwa;
    for (const char* linia : {"NAZWA1", "NAZWA2", "NAZWA3"})
        if (const QString czesc = Tekst(q, linia).trimmed(); !czesc.isEmpty())
            nazwa << czesc;
    Wpisz(f, "SprzedajacyNazwa", nazwa.join(u' '));
    Wpisz(f, "SprzedajacyNIP", Tekst(q, "NIP"));
    Wpisz(f, "NrFaktury", Tekst(q, "FAKTURA"));
    Wpisz(f, "NrPozycji", LiczbaKolumny(q, QStringLiteral("POZYCJA")));
    Wpisz(f, "Produkt", LiczbaKolumny(q, QStringLiteral("PRODUKT")));
    Wpisz(f, "Seria", Tekst(q, "SERIA"));
    Wpisz(f, "Data_wyst", WartoscKolumny(q, QStringLiteral("DATA_WYST")));
    const int obrot = LiczbaKolumny(q, QStringLiteral("OBROTYMAGAZYNU"));
    Wpisz(f, "NrPz", obrot > 0 ? NumerObrotuMagazynu(obrot) : QString());
    const double jMiary = LiczbaRzeczywistaKolumny(q, QStringLiteral("ILOSC_J_MIARY"));
    const double pozostalo = LiczbaRzeczywistaKolumny(q, QStringLiteral("ILOSC")) -
                             LiczbaRzeczywistaKolumny(q, QStringLiteral("WYDANO"));
    const double ilosc = Ulamek(f, "ILOSC_SUBST_CZ");
    Wpisz(f, "Pozostalo", pozostalo);
    Wpisz(f, "Pozostalo_jm", IloscSubstancjiCzynnej(pozostalo, jMiary));
    Wpisz(f, "Ilosc_jm", IloscSubstancjiCzynnej(ilosc, jMiary));
    Wpisz(f, "Wartosc", RoundValue(ilosc * LiczbaRzeczywistaKolumny(q, QStringLiteral("CENA")), 4));
}

double IloscSubstancjiCzynnej(double AIlosc, double AIloscJMiary) {
    return RoundValue(AIlosc * AIloscJMiary, 4);
}

void TestSwiadczeniaPacjenta(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                             TKvnDataSetTestResult& result) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    const int klucz = Liczba(f, "KLUCZ");
    switch (mode) {
    case kvntmBeforeEdit:
        if (SaKorekty(*query, klucz, Liczba(f, "PACJENT")))
            Odmowa(error, result, QStringLiteral("Nie można zmieniać pozycji, dla których istnieją korekty"));
        return;
    case kvntmBeforePost: {
        const QDate od = Dzien(f, "DATA_OD");
        const QDate doDnia = Dzien(f, "DATA_DO");
        if (!doDnia.isValid())
            return;
        if (od.isValid() && od > doDnia)
            return Odmowa(error, result, QStringLiteral("Data końcowa wcześniejsza od początkowej"));
        if (doDnia > KvnClock::Instance().Now().date() &&
            !Question(QStringLiteral("Data zakończenia świadczenia późniejsza od bieżącej daty\n\r"
                                     "czy tak ma pozostać ?")))
            throw EKvnAbort();
        // A one-off service is checked whatever its date, a future one too.
        QString schemat = Tekst(f, "SchematKrotnosci");
        if (schemat.isEmpty())
            schemat = SchematKrotnosci(*query, Liczba(f, "SWIADCZENIE"));
        if (schemat == u"K1" && Ulamek(f, "ILOSC") != 1)
            Odmowa(error, result,
                   QStringLiteral(
                       "Możliwe jest tylko jednorazowe wykonanie\n\rpodanego swiadczenia dla pacjenta"));
        return;
    }
    case kvntmBeforeDelete: {
        const QString status = Tekst(f, "STATUS_NFZ");
        if (status.isEmpty())
            return;
        const QString wyslana = QStringLiteral("Pozycja wysłana do NFZ. Nie można jej usunąć");
        if (status == u"WS")
            return Odmowa(error, result, wyslana);
        const QDate utworzono = Dzien(f, "UTWORZONO");
        QVariantList params = {Liczba(f, "POBYT"), Liczba(f, "WIZYTA")};
        QStringList sql = {QStringLiteral("SELECT FIRST 1 P.lp FROM HistoriaXML H"),
                           QStringLiteral("  JOIN PozycjeHistoriXML P ON P.historiaxml = H.klucz"),
                           QStringLiteral("WHERE H.pobyt = :pobyt AND H.wizyta = :wizyta"),
                           QStringLiteral("  AND P.opis_komunikatu = 'PS' AND P.poprawnosc = 'T'")};
        if (utworzono.isValid()) {
            sql << QStringLiteral("  AND P.utworzono >= :dzien");
            params << QDateTime(utworzono.addDays(1), QTime(0, 0));
        }
        if (Wiersz(*query, sql, params))
            Odmowa(error, result, wyslana);
        return;
    }
    }
}
