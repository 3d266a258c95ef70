#include "clinic/dDeklaracjeNFZUnit.h"

#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalnyUnit.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

GrupaWiekowaDeklaracji GrupaWiekowa(const QDate& urodzenie, const QDate& stanNaDzien, const GraniceWieku& g) {
    GrupaWiekowaDeklaracji w;
    if (!stanNaDzien.isValid() || !urodzenie.isValid())
        return w;
    const double dni = double(urodzenie.daysTo(stanNaDzien));
    w.wiekLata = int(std::trunc(dni / 365.25));
    w.wiekMiesiace = int(std::trunc(dni / 30.4375)) + 1;
    const int Y = w.wiekLata;
    const int M = w.wiekMiesiace;
    const int A = g.wiek6, B = g.wiek18, C = g.wiek40, D = g.wiek65;
    const bool lata = g.lWiek6 == u"L";
    const bool miesiace = g.lWiek6 == u"M";
    const QString jednostkaA = lata ? QStringLiteral("lat") : QStringLiteral("m-cy");
    const QString lat = QStringLiteral("lat");
    QString odJedn, doJedn;
    auto gorna = [](int v) { return v <= 0 ? -100 : v; };
    if (A > 0 && ((lata && Y <= A) || (miesiace && M <= A))) {
        w = {w.wiekLata, w.wiekMiesiace, 0, A, QStringLiteral("1"), {}};
        doJedn = jednostkaA;
    } else if (A > 0 && ((lata && A < Y) || (miesiace && A < M)) && (B == 0 || B >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, A, gorna(B), QStringLiteral("2"), {}};
        odJedn = jednostkaA;
        doJedn = lat;
    } else if (B > 0 && B < Y && (C == 0 || C >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, B, gorna(C), QStringLiteral("3"), {}};
        odJedn = doJedn = lat;
    } else if (C > 0 && C < Y && (D == 0 || D >= Y)) {
        w = {w.wiekLata, w.wiekMiesiace, C, gorna(D), QStringLiteral("4"), {}};
        odJedn = doJedn = lat;
    } else if (D > 0 && D < Y) {
        w = {w.wiekLata, w.wiekMiesiace, D, -100, QStringLiteral("5"), {}};
        odJedn = lat;
    } else {
        w = {w.wiekLata, w.wiekMiesiace, 0, 0, QStringLiteral("6"), {}};
    }
    if (w.zakresOd > 0)
        w.opis = QStringLiteral("Od %1 %2").arg(w.zakresOd + 1).arg(odJedn);
    if (w.zakresDo > 0)
        w.opis += w.zakresOd > 0 ? QStringLiteral("     do %1 %2").arg(w.zakresDo).arg(doJedn)
                                 : QStringLiteral("Do %1 %2").arg(w.zakresDo).arg(doJedn);
    return w;
}

bool PoprawnyPeselDeklaracji(const QString& pesel, const QString& poswDrukuE, const QString& umowaUbezpInd) {
    if (SumaKontrolnaPesel(pesel.trimmed(), false))
        return true;
    if (!poswDrukuE.trimmed().isEmpty())
        return true;
    return !umowaUbezpInd.trimmed().isEmpty();
}

bool Noworodek(const QDate& urodzenie, const QDate& dzis) {
    return urodzenie.isValid() && urodzenie.daysTo(dzis) <= 180;
}

// --- Calculated fields of the declaration datasets ------------------------------------------------

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaWykazu[] = {
    {"OpisListy", S, 100},      {"OSOBYNAZWIMIE", S, 50},
    {"DataZlozenia", DT, 0},    {"Bledna", B, 0},
    {"PoprawnyPesel", B, 0},    {"JestAdres", B, 0},
    {"Noworodek", B, 0},        {"NazwiskoImie", S, 80},
    {"WiekLata", I, 0},         {"WiekMiesiace", I, 0},
    {"ZakresOd", I, 0},         {"ZakresDo", I, 0},
    {"NrGrupyWiekowej", S, 1},  {"GrupaWiekowa", S, 100},
    {"OpisBledowNFZ", S, 1000}, {"OpisZglaszajacego", S, 100},
    {"Problem_NFZ", S, 300},    {"Uchodzca", S, 1},
    {"frm_nip", S, 14},         {"PacjentTypDowodu", S, 1},
    {"PacjentDowod", S, 20},
};

// The field when the record has it as a calculated one and it may be calculated now.
TKvnField* Cel(TKvnFields& f, const char* name) {
    const QString n = QString::fromLatin1(name);
    TKvnField* field = f.FindField(n);
    return field && field->FieldKind != KvnFieldKind::Data && f.CanCalculate(n) ? field : nullptr;
}

void Ustaw(TKvnField* field, const QVariant& value) {
    if (!field)
        return;
    const int size = field->Field && value.typeId() == QMetaType::QString ? field->Field->Size() : 0;
    field->FValue = size > 0 ? QVariant(value.toString().left(size)) : value;
}

QString T(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsString().trimmed() : QString();
}

int L(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsInteger() : 0;
}

QDateTime D(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    if (!field || field->IsNull())
        return {};
    const QDateTime t = field->AsDateTime();
    // The stored "none" of the end dates.
    return t.isValid() && t.date() > QDate(1899, 12, 30) ? t : QDateTime();
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

QString Kolumna(TKvnSqlQuery& q, const char* name) {
    return TranslatePolish(q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
}

} // namespace

QString ProblemyNFZZXml(const QString& AXml) {
    static const QRegularExpression kAtrybut(QStringLiteral("\\s(kod|opis|dod-wyjasnienia)=\"([^\"]*)\""));
    const QString kElement = QStringLiteral("nfz:problem-dekl");
    QStringList czesci;
    for (qsizetype i = AXml.indexOf(kElement); i >= 0; i = AXml.indexOf(kElement, i)) {
        i += kElement.size();
        const qsizetype koniec = AXml.indexOf(u'>', i);
        const QString znacznik = AXml.mid(i, koniec < 0 ? -1 : koniec - i);
        QString kod, opis, wyjasnienie;
        for (auto it = kAtrybut.globalMatch(znacznik); it.hasNext();) {
            const auto m = it.next();
            const QString nazwa = m.captured(1);
            (nazwa == u"kod" ? kod : nazwa == u"opis" ? opis : wyjasnienie) = m.captured(2);
        }
        if (!kod.isEmpty())
            czesci << QStringLiteral("Kod: ") + kod;
        if (!opis.isEmpty())
            czesci << QStringLiteral("Opis: ") + opis;
        if (!wyjasnienie.isEmpty())
            czesci << QStringLiteral("Dod.wyj.: ") + wyjasnienie;
    }
    return czesci.join(QStringLiteral(", "));
}

void DodajPolaWykazuDeklaracji(KvnDataSet& ADataSet) {
    AddFields(ADataSet, kPolaWykazu);
}

QStringList ZaleznosciWykazuDeklaracji() {
    return {
        QStringLiteral("OpisListy=Lista"), QStringLiteral("DataZlozenia=numer;opiekun"),
        QStringLiteral("Bledna=pacjent;numer;wersja;poczatek;koniec"), QStringLiteral("PoprawnyPesel=pesel"),
        QStringLiteral("JestAdres=AdrMiejscowosc;AdrDom;lista"), QStringLiteral("Noworodek=DataUrodzenia"),
        QStringLiteral("OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ"),
        QStringLiteral("OpisZglaszajacego=zglaszajacy"),
        QStringLiteral("OsobyNazwImie=OsobyNazwisko;OsobyImie"), QStringLiteral("NazwiskoImie=Nazwisko;Imie"),
        // The look-ups of a row that the declaration dataset reads by the same fields: the list
        // reads them once a row, not again at each move.
        QStringLiteral("Problem_NFZ=numer;wersja;pacjent"), QStringLiteral("Uchodzca=pacjent"),
        QStringLiteral("frm_nip=pacjent"), QStringLiteral("PacjentTypDowodu=pacjent"),
        QStringLiteral("PacjentDowod=pacjent")};
}

void DeklaracjaPolaWspolne(TKvnFields& f, TZapytaniaRuchu* z, bool ABezOdczytu) {
    const QDate dzis = KvnClock::Instance().Now().date();
    if (TKvnField* opis = Cel(f, "OpisListy"))
        Ustaw(opis, T(f, "LISTA").isEmpty()
                        ? QString()
                        : PodmiotParams(0).ReadAsString(QStringLiteral("Dekl_TypListy"), T(f, "LISTA")));
    Ustaw(Cel(f, "PoprawnyPesel"),
          PoprawnyPeselDeklaracji(T(f, "PESEL"), T(f, "POSW_DRUKU_E"), T(f, "UMOWA_UBEZP_IND")));
    Ustaw(Cel(f, "JestAdres"),
          (!T(f, "ADRMIEJSCOWOSC").isEmpty() && !T(f, "ADRDOM").isEmpty()) || T(f, "LISTA") == u"S");
    if (TKvnField* noworodek = Cel(f, "Noworodek"))
        Ustaw(noworodek, Noworodek(D(f, "DATAURODZENIA").date(), dzis));
    if (!z || ABezOdczytu)
        return;
    const int pacjent = L(f, "PACJENT");
    if (pacjent > 0 &&
        (Cel(f, "Uchodzca") || Cel(f, "frm_nip") || Cel(f, "PacjentTypDowodu") || Cel(f, "PacjentDowod")) &&
        z->Czytaj("pacjent",
                  {QStringLiteral("SELECT umowa_ubezp_ind, uchodzca, TypDowodu, Dowod, dane FROM Pacjenci"),
                   QStringLiteral("WHERE klucz = :klucz")},
                  {pacjent})) {
        TKvnSqlQuery& q = z->Zapytanie("pacjent");
        Ustaw(Cel(f, "umowa_ubezp_ind"), Kolumna(q, "UMOWA_UBEZP_IND"));
        Ustaw(Cel(f, "Uchodzca"), Kolumna(q, "UCHODZCA"));
        Ustaw(Cel(f, "PacjentTypDowodu"), Kolumna(q, "TYPDOWODU"));
        Ustaw(Cel(f, "PacjentDowod"), Kolumna(q, "DOWOD"));
        if (TKvnField* nip = Cel(f, "frm_nip")) {
            TKvnParamList dane;
            dane.SetParamText(q.FieldByName(QStringLiteral("DANE")).AsString());
            Ustaw(nip, dane.ReadAsString(QStringLiteral("MiejscePracy"), QStringLiteral("frm_nip")));
        }
    }
    if (TKvnField* zglaszajacy = Cel(f, "OpisZglaszajacego")) {
        QString opis;
        if (const int klucz = L(f, "ZGLASZAJACY");
            klucz > 0 && z->Czytaj("zglaszajacy",
                                   {QStringLiteral("SELECT imie, drugieimie, nazwisko FROM pacjenci WHERE "
                                                   "klucz = :kl")},
                                   {klucz})) {
            TKvnSqlQuery& q = z->Zapytanie("zglaszajacy");
            QStringList czesci{Kolumna(q, "NAZWISKO"), Kolumna(q, "IMIE"), Kolumna(q, "DRUGIEIMIE")};
            czesci.removeAll(QString());
            opis = czesci.join(u' ');
        }
        Ustaw(zglaszajacy, opis);
    }
    const int numer = T(f, "NUMER").toInt();
    const int wersja = L(f, "WERSJA");
    const QDateTime poczatek = D(f, "POCZATEK");
    const QDateTime koniec = D(f, "KONIEC");
    if (TKvnField* data = Cel(f, "DataZlozenia")) {
        QDateTime zlozenie;
        if (const int opiekun = L(f, "OPIEKUN"); numer > 0 && opiekun > 0 &&
                                                 z->Czytaj("zlozenie",
                                                           {QStringLiteral("SELECT MIN(poczatek) AS POCZATEK "
                                                                           "FROM DeklaracjeNFZ WHERE numer = "
                                                                           ":numer AND opiekun = :opiekun")},
                                                           {QString::number(numer), opiekun}))
            if (const auto p = z->Zapytanie("zlozenie").FieldByName(QStringLiteral("POCZATEK")); !p.IsNull())
                zlozenie = p.AsDateTime();
        Ustaw(data, zlozenie.isValid() ? zlozenie : (poczatek.isValid() ? QVariant(poczatek) : QVariant()));
    }
    if (TKvnField* bledna = Cel(f, "Bledna")) {
        bool jest = koniec.isValid() && poczatek.isValid() && poczatek >= koniec;
        if (!jest && poczatek.isValid()) {
            // Another declaration, or another version of this one, of the patient's list whose
            // period overlaps this one; an open end reaches as far as any.
            const QDateTime doKonca = koniec.isValid() ? koniec : QDateTime(QDate(9999, 12, 31), QTime());
            jest = z->Liczba("bledna",
                             {QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE"),
                              QStringLiteral("  (numer <> :n1 OR numer = :n2 AND wersja <> :w) AND"),
                              QStringLiteral("  pacjent = :p AND lista = :l AND poczatek <= :koniec AND"),
                              QStringLiteral("  (koniec IS NULL OR koniec >= :poczatek)")},
                             {QString::number(numer), QString::number(numer), wersja, pacjent, T(f, "LISTA"),
                              doKonca, poczatek}) > 0;
        }
        Ustaw(bledna, jest);
    }
}

void DeklaracjaProblemNFZ(TKvnFields& f, TZapytaniaRuchu& z) {
    TKvnField* problem = Cel(f, "Problem_NFZ");
    if (!problem)
        return;
    const int pacjent = L(f, "PACJENT");
    const int numer = T(f, "NUMER").toInt();
    const int wersja = L(f, "WERSJA");
    QString tekst;
    if (pacjent > 0 && numer > 0 && wersja > 0 &&
        z.Czytaj("problem",
                 {QStringLiteral("SELECT FIRST 1 PX.XML"),
                  QStringLiteral("FROM HistoriaXML HX, PozycjeHistoriXML PX"),
                  QStringLiteral("WHERE PX.HistoriaXML = HX.Klucz AND HX.Typ = 'D' AND"),
                  QStringLiteral("  PX.Deklaracja = :Numer AND PX.Wersja_deklaracji = :Wersja AND"),
                  QStringLiteral("  PX.Opis_komunikatu = 'WRD' AND HX.pacjent = :pacjent"),
                  QStringLiteral("ORDER BY PX.Rok DESC, PX.Miesiac DESC")},
                 {numer, wersja, pacjent}))
        tekst = TranslatePolish(
            ProblemyNFZZXml(z.Zapytanie("problem").FieldByName(QStringLiteral("XML")).AsString()), false);
    Ustaw(problem, tekst);
}

void WykazDeklaracjiOblicz(TKvnFields& f, TZapytaniaRuchu& z) {
    if (TKvnField* osoba = Cel(f, "OSOBYNAZWIMIE"))
        Ustaw(osoba, (T(f, "OSOBYNAZWISKO") + u' ' + T(f, "OSOBYIMIE")).trimmed());
    if (TKvnField* nazwisko = Cel(f, "NazwiskoImie"))
        Ustaw(nazwisko, (T(f, "NAZWISKO") + u' ' + T(f, "IMIE")).trimmed());
    if (f.KvnDataSetCustomState) {
        const TKvnParamList& stan = *f.KvnDataSetCustomState;
        const QDate naDzien = stan.ReadAsDate(QStringLiteral("STAN"), QStringLiteral("StanNaDzien"), QDate());
        if (naDzien.isValid() && naDzien > QDate(1899, 12, 30)) {
            const auto limit = [&stan](const char* key) {
                return stan.ReadAsInteger(QStringLiteral("STAN"), QString::fromLatin1(key), 0);
            };
            const GrupaWiekowaDeklaracji g =
                GrupaWiekowa(D(f, "DATAURODZENIA").date(), naDzien,
                             {limit("Wiek6"), limit("Wiek18"), limit("Wiek40"), limit("Wiek65"),
                              stan.ReadAsString(QStringLiteral("STAN"), QStringLiteral("LWiek6"))});
            Ustaw(Cel(f, "WiekLata"), g.wiekLata);
            Ustaw(Cel(f, "WiekMiesiace"), g.wiekMiesiace);
            Ustaw(Cel(f, "ZakresOd"), g.zakresOd);
            Ustaw(Cel(f, "ZakresDo"), g.zakresDo);
            Ustaw(Cel(f, "NrGrupyWiekowej"), g.nrGrupy);
            Ustaw(Cel(f, "GrupaWiekowa"), g.opis);
        }
    }
    if (TKvnField* bledy = Cel(f, "OpisBledowNFZ")) {
        QStringList kody{T(f, "BLEDY_NFZ"), T(f, "PAC_BLEDY_NFZ")};
        kody.removeAll(QString());
        Ustaw(bledy, kody.isEmpty()
                         ? QString()
                         : OpisyBledowNFZ(kody.join(u';'), QStringLiteral("DK"), QStringLiteral("\n")));
    }
    if (Stan(f, "STAN", "PODSUMOWANIE")) {
        DeklaracjaPolaWspolne(f, &z, true);
        return;
    }
    DeklaracjaPolaWspolne(f, &z, false);
    if (Stan(f, "CALCULATE", "PROBLEM_NFZ"))
        DeklaracjaProblemNFZ(f, z);
}

namespace {

const KvnFieldSpec kPolaDeklaracji[] = {
    {"OpisListy", S, 100},
    {"OSOBYNAZWISKO", S, 50},
    {"OSOBYIMIE", S, 30},
    {"OSOBYNAZWIMIE", S, 50},
    {"OSOBYPESEL", S, 11},
    {"OSOBYSYMBOL", S, 15},
    {"NAZWAZAKLADU", S, 100},
    {"SymbolZakladu", S, 15},
    {"KodTechNFZZakladu", S, 16},
    {"ZakladPOZ", S, 1},
    {"ZakladPOZTyp", S, 3},
    {"DataZlozenia", DT, 0},
    {"OstatniaWersja", B, 0},
    {"SaWczesniejszeWersje", B, 0},
    {"OstatniaDeklaracja", B, 0},
    {"Bledna", B, 0},
    {"DoWyjasnienia", S, 1},
    {"OpisKoduProduktu", S, 20},
    {"OpisProduktu", S, 2000},
    {"StatusNFZ", S, 3},
    {"OpisStatusuNFZ", S, 100},
    {"Opis", S, 200},
    {"DataStatusu", DT, 0},
    {"Problem_NFZ", S, 300},
    {"OpisSzkoly", S, 80},
    {"umowa_ubezp_ind", S, 20},
    {"PoprawnyPesel", B, 0},
    {"JestAdres", B, 0},
    {"Noworodek", B, 0},
    {"OpisZglaszajacego", S, 100},
    {"Ubezpieczyciel", I, 0},
    {"UbezpieczycielPesel", S, 11},
    {"UbezpieczycielTypDowodu", S, 1},
    {"UbezpieczycielDowod", S, 20},
    {"OpisPotwierdzen", S, 100},
    {"Uchodzca", S, 1},
    {"frm_nip", S, 14},
    {"PacjentTypDowodu", S, 1},
    {"PacjentDowod", S, 20},
    {"AdrPanstwo", S, 3},
};

// The status texts of the NFZ messages, the date following.
QString OpisStatusu(const QString& AStatus, const QDateTime& AData) {
    const QString data = AData.isValid() ? AData.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (AStatus.isEmpty())
        return QStringLiteral("Deklaracja nie była wysyłana do NFZ");
    if (AStatus == u"WD")
        return QStringLiteral("Deklaracja wysłana do NFZ dnia ") + data;
    if (AStatus == u"PD")
        return QStringLiteral("Deklaracja wysłana do NFZ i potwierdzona dnia ") + data;
    if (AStatus == u"WRD")
        return QStringLiteral("Deklaracja zweryfikowana dnia ") + data;
    if (AStatus == u"RD")
        return QStringLiteral("Deklaracja rozliczona z dniem ") + data;
    if (AStatus == u"UD")
        return QStringLiteral("Deklaracja wczytana z Pakietu dnia ") + data;
    return {};
}

} // namespace

void DodajPolaDeklaracji(KvnDataSet& ADataSet) {
    AddFields(ADataSet, kPolaDeklaracji);
}

QStringList ZaleznosciDeklaracji() {
    return {QStringLiteral("OpisListy=Lista"),
            QStringLiteral("OSOBYNAZWISKO=Opiekun"),
            QStringLiteral("OSOBYIMIE=Opiekun"),
            QStringLiteral("OSOBYNAZWIMIE=Opiekun"),
            QStringLiteral("OSOBYPESEL=Opiekun"),
            QStringLiteral("OSOBYSYMBOL=Opiekun"),
            QStringLiteral("NazwaZakladu=Placowka"),
            QStringLiteral("SymbolZakladu=Placowka"),
            QStringLiteral("KodTechNFZZakladu=Placowka"),
            QStringLiteral("ZakladPOZ=Placowka"),
            QStringLiteral("ZakladPOZTyp=Placowka"),
            QStringLiteral("DataZlozenia=numer;opiekun;poczatek"),
            QStringLiteral("OstatniaWersja=numer;wersja"),
            QStringLiteral("SaWczesniejszeWersje=numer;wersja"),
            QStringLiteral("OstatniaDeklaracja=numer;pacjent;lista;poczatek"),
            QStringLiteral("Bledna=pacjent;numer;wersja;poczatek;koniec;lista"),
            QStringLiteral("DoWyjasnienia=pacjent;numer;wersja;poczatek;koniec;SaUwagi;lista"),
            QStringLiteral("OpisKoduProduktu=produkt"),
            QStringLiteral("OpisProduktu=produkt"),
            QStringLiteral("StatusNFZ=numer;wersja;pacjent"),
            QStringLiteral("OpisStatusuNFZ=numer;wersja;pacjent"),
            QStringLiteral("DataStatusu=numer;wersja;pacjent"),
            QStringLiteral("Problem_NFZ=numer;wersja;pacjent"),
            QStringLiteral("OpisSzkoly=Szkola_regon"),
            QStringLiteral("PoprawnyPesel=pesel"),
            QStringLiteral("umowa_ubezp_ind=pacjent"),
            QStringLiteral("JestAdres=AdrMiejscowosc;AdrDom;lista"),
            QStringLiteral("Noworodek=DataUrodzenia"),
            QStringLiteral("OpisZglaszajacego=zglaszajacy"),
            QStringLiteral("Ubezpieczyciel=pacjent"),
            QStringLiteral("UbezpieczycielPesel=pacjent"),
            QStringLiteral("UbezpieczycielTypDowodu=pacjent"),
            QStringLiteral("UbezpieczycielDowod=pacjent"),
            QStringLiteral("AdrPanstwo=pacjent")};
}

void DeklaracjeNFZOblicz(TKvnFields& f, TZapytaniaRuchu& z) {
    const bool bezOdczytu = Stan(f, "STAN", "BLEDYDEKLARACJI");
    Ustaw(Cel(f, "OpisPotwierdzen"), L(f, "POBYT_UPRAWNIENIA") >= 1
                                         ? QStringLiteral("Istnieje potwierdzenie uprawnień do deklaracji")
                                         : QString());
    if (const int opiekun = L(f, "OPIEKUN");
        opiekun > 0 && Cel(f, "OSOBYNAZWIMIE") &&
        z.Czytaj("osoba", {QStringLiteral("SELECT * FROM Osoby WHERE klucz = :klucz")}, {opiekun})) {
        TKvnSqlQuery& q = z.Zapytanie("osoba");
        Ustaw(Cel(f, "OSOBYNAZWISKO"), Kolumna(q, "NAZWISKO"));
        Ustaw(Cel(f, "OSOBYIMIE"), Kolumna(q, "IMIE"));
        Ustaw(Cel(f, "OSOBYNAZWIMIE"), (Kolumna(q, "NAZWISKO") + u' ' + Kolumna(q, "IMIE")).trimmed());
        Ustaw(Cel(f, "OSOBYPESEL"), Kolumna(q, "PESEL"));
        Ustaw(Cel(f, "OSOBYSYMBOL"), Kolumna(q, "SYMBOL"));
    }
    if (const int placowka = L(f, "PLACOWKA");
        placowka > 0 && Cel(f, "NAZWAZAKLADU") &&
        z.Czytaj("placowka",
                 {QStringLiteral(
                     "SELECT nazwa, NrJednostki, Kod_oddz_nfz, poz, poz_typ FROM Zaklady WHERE klucz = "
                     ":klucz")},
                 {placowka})) {
        TKvnSqlQuery& q = z.Zapytanie("placowka");
        Ustaw(Cel(f, "NAZWAZAKLADU"), Kolumna(q, "NAZWA"));
        Ustaw(Cel(f, "SymbolZakladu"), Kolumna(q, "NRJEDNOSTKI"));
        Ustaw(Cel(f, "KodTechNFZZakladu"), Kolumna(q, "KOD_ODDZ_NFZ"));
        Ustaw(Cel(f, "ZakladPOZ"), Kolumna(q, "POZ"));
        Ustaw(Cel(f, "ZakladPOZTyp"), Kolumna(q, "POZ_TYP"));
    }
    const int pacjent = L(f, "PACJENT");
    const int numer = T(f, "NUMER").toInt();
    const int wersja = L(f, "WERSJA");
    if (!bezOdczytu) {
        if (TKvnField* szkola = Cel(f, "OpisSzkoly")) {
            QString opis;
            if (const QString regon = T(f, "SZKOLA_REGON");
                regon.size() == 14 &&
                z.Czytaj(
                    "szkola",
                    {QStringLiteral("SELECT nazwa, adrMiejscowosc, adrUlica, adrDom FROM Szkoly_POZ WHERE "
                                    "regon = :regon")},
                    {regon})) {
                TKvnSqlQuery& q = z.Zapytanie("szkola");
                QStringList czesci{Kolumna(q, "NAZWA"), Kolumna(q, "ADRMIEJSCOWOSC"),
                                   (Kolumna(q, "ADRULICA") + u' ' + Kolumna(q, "ADRDOM")).trimmed()};
                czesci.removeAll(QString());
                opis = czesci.join(QStringLiteral(", "));
            }
            Ustaw(szkola, opis);
        }
        bool ostatnia = true;
        if (Cel(f, "OstatniaWersja") || Cel(f, "OstatniaDeklaracja")) {
            ostatnia =
                numer < 1 || wersja < 1 ||
                z.Liczba("nowsza",
                         {QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = :n AND wersja > "
                                         ":w")},
                         {QString::number(numer), wersja}) == 0;
            Ustaw(Cel(f, "OstatniaWersja"), ostatnia);
        }
        Ustaw(Cel(f, "SaWczesniejszeWersje"),
              numer >= 1 && wersja >= 1 && Cel(f, "SaWczesniejszeWersje") &&
                  z.Liczba(
                      "starsza",
                      {QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = :n AND wersja < :w")},
                      {QString::number(numer), wersja}) > 0);
        if (TKvnField* ostatniaDeklaracja = Cel(f, "OstatniaDeklaracja"); ostatniaDeklaracja && pacjent > 0) {
            const QDateTime poczatek = D(f, "POCZATEK");
            Ustaw(ostatniaDeklaracja,
                  ostatnia &&
                      (!poczatek.isValid() ||
                       z.Liczba("pozniejsza",
                                {QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE pacjent = :p AND "
                                                "lista = :l AND numer <> :n AND poczatek >= :pocz")},
                                {pacjent, T(f, "LISTA"), QString::number(numer), poczatek}) == 0));
        }
        if (const int produkt = L(f, "PRODUKT");
            produkt > 0 && Cel(f, "OpisProduktu") &&
            z.Czytaj("produkt",
                     {QStringLiteral("SELECT kod_prod, nazwa_prod FROM "
                                     "Produkty_kontraktu WHERE klucz = :k")},
                     {produkt})) {
            TKvnSqlQuery& q = z.Zapytanie("produkt");
            const QString kod = Kolumna(q, "KOD_PROD");
            QString nazwa;
            for (const QString& linia : Kolumna(q, "NAZWA_PROD").split(u'\n'))
                nazwa += linia.trimmed() + u' ';
            Ustaw(Cel(f, "OpisKoduProduktu"), kod);
            Ustaw(Cel(f, "OpisProduktu"), kod + QStringLiteral(" : ") + nazwa);
        }
        if (Cel(f, "StatusNFZ") || Cel(f, "OpisStatusuNFZ")) {
            QString status;
            QDateTime data;
            if (pacjent > 0 && numer > 0 && wersja > 0 &&
                z.Czytaj(
                    "status",
                    {QStringLiteral("SELECT FIRST 1 P.opis_komunikatu, P.utworzono"),
                     QStringLiteral("FROM HistoriaXML H, PozycjeHistoriXML P"),
                     QStringLiteral("WHERE H.pacjent = :p AND P.historiaXML = H.klucz AND P.deklaracja = :n "
                                    "AND P.wersja_deklaracji = :w"),
                     QStringLiteral("ORDER BY P.lp DESC")},
                    {pacjent, numer, wersja})) {
                TKvnSqlQuery& q = z.Zapytanie("status");
                status = Kolumna(q, "OPIS_KOMUNIKATU");
                if (const auto u = q.FieldByName(QStringLiteral("UTWORZONO")); !u.IsNull())
                    data = u.AsDateTime();
            }
            Ustaw(Cel(f, "StatusNFZ"), status);
            Ustaw(Cel(f, "DataStatusu"), data.isValid() ? QVariant(data) : QVariant());
            Ustaw(Cel(f, "OpisStatusuNFZ"), OpisStatusu(status, data));
        }
        DeklaracjaProblemNFZ(f, z);
        if (pacjent > 0 && Cel(f, "Ubezpieczyciel") &&
            z.Czytaj("ubezpieczyciel",
                     {QStringLiteral("SELECT P.Ubezpieczyciel, U.Pesel, U.TypDowodu, U.Dowod, P.AdrPanstwo"),
                      QStringLiteral("FROM Pacjenci P LEFT JOIN Pacjenci U ON U.klucz = P.ubezpieczyciel"),
                      QStringLiteral("WHERE P.klucz = :p")},
                     {pacjent})) {
            TKvnSqlQuery& q = z.Zapytanie("ubezpieczyciel");
            Ustaw(Cel(f, "Ubezpieczyciel"), q.FieldByName(QStringLiteral("UBEZPIECZYCIEL")).AsInteger());
            Ustaw(Cel(f, "UbezpieczycielPesel"), Kolumna(q, "PESEL"));
            Ustaw(Cel(f, "UbezpieczycielTypDowodu"), Kolumna(q, "TYPDOWODU"));
            Ustaw(Cel(f, "UbezpieczycielDowod"), Kolumna(q, "DOWOD"));
            Ustaw(Cel(f, "AdrPanstwo"), Kolumna(q, "ADRPANSTWO"));
        }
    }
    DeklaracjaPolaWspolne(f, &z, bezOdczytu);
    if (TKvnField* wyjasnienie = Cel(f, "DoWyjasnienia")) {
        const TKvnField* bledna = f.FindField(QStringLiteral("Bledna"));
        Ustaw(wyjasnienie, T(f, "SAUWAGI") == u"T"         ? QStringLiteral("?")
                           : bledna && bledna->AsBoolean() ? QStringLiteral("B")
                                                           : QString());
    }
    if (TKvnField* opis = Cel(f, "Opis"))
        Ustaw(opis, QStringLiteral("Deklaracja nr: ") + T(f, "NUMER") + QStringLiteral("; ") +
                        T(f, "OpisListy") + QStringLiteral(": ") + T(f, "OSOBYNAZWIMIE"));
}
