#include "registers/patients/dPacjenciUnit.h"
#include "registers/patients/HasloPortalu.h"

#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "registers/lookups/ObliczeniaRejestru.h"

#include <memory>

namespace {

const KvnFieldSpec kPolaPacjentow[] = {
    {"NazwImie", KvnFieldType::String, 50},
    {"NazwImieZgon", KvnFieldType::String, 70},
    {"OpisZmarly", KvnFieldType::String, 20},
    {"DataZgonuText", KvnFieldType::String, 10},
    {"PoprawnyPesel", KvnFieldType::String, 1},
    {"Adres", KvnFieldType::String, 100},
    {"AdresMsz", KvnFieldType::String, 80},
    {"AdresKoresp", KvnFieldType::String, 80},
    {"AdresUlDomLokal", KvnFieldType::String, 60},
    {"NazwImieAdres", KvnFieldType::String, 150},
    {"PeselNazwImieAdres", KvnFieldType::String, 150},
    {"OpisUrodzenia", KvnFieldType::String, 60},
    {"Wiek", KvnFieldType::Integer, 0},
    {"NazwiskoImieWiek", KvnFieldType::String, 60},
    {"NazwiskoImieRecepta", KvnFieldType::String, 60},
    {"PlecM", KvnFieldType::String, 1},
    {"PlecK", KvnFieldType::String, 1},
    {"PlecN", KvnFieldType::String, 1},
    {"Gmina", KvnFieldType::String, 30},
    {"AdrKodTeryt_opis", KvnFieldType::String, 60},
    {"MszKodTeryt_opis", KvnFieldType::String, 60},
    {"OpisUbezpieczyciela", KvnFieldType::String, 120},
    {"PeselUbezpieczyciela", KvnFieldType::String, 11},
    {"DataUrUbezpieczyciela", KvnFieldType::Date, 0},
    {"TypDowoduUbezpieczyciela", KvnFieldType::String, 1},
    {"DowodUbezpieczyciela", KvnFieldType::String, 20},
    {"NazwiskoUbezpieczyciela", KvnFieldType::String, 50},
    {"ImieUbezpieczyciela", KvnFieldType::String, 20},
    {"UbezpMiejscowosc", KvnFieldType::String, 40},
    {"UbezpUlica", KvnFieldType::String, 25},
    {"UbezpDom", KvnFieldType::String, 10},
    {"UbezpLokal", KvnFieldType::String, 5},
    {"UbezpKodPoczt", KvnFieldType::String, 6},
    {"UbezpTelefon", KvnFieldType::String, 30},
    {"OpisZglaszajacego", KvnFieldType::String, 100},
    {"Opis_cwu", KvnFieldType::String, 50},
    {"BrakEWUS", KvnFieldType::String, 1},
    {"OpisAP_KOLCE", KvnFieldType::String, 100},
    {"OpisAP_DILO", KvnFieldType::String, 100},
    {"DeklaracjaLekarzaOpis", KvnFieldType::String, 100},
    {"DeklaracjaPielegniarkiOpis", KvnFieldType::String, 100},
    {"DeklaracjaPoloznejOpis", KvnFieldType::String, 100},
    {"DeklaracjaSzkolaOpis", KvnFieldType::String, 100},
    {"DeklaracjaLekarzaData", KvnFieldType::Date, 0},
    {"DeklaracjaPielegniarkiData", KvnFieldType::Date, 0},
    {"DeklaracjaPoloznejData", KvnFieldType::Date, 0},
    {"DeklaracjaSzkolaData", KvnFieldType::Date, 0},
    {"SaUwagiDeklaracji", KvnFieldType::Boolean, 0},
    {"OdrzuconeDeklaracje", KvnFieldType::Boolean, 0},
    {"NieaktywnyOpiekun", KvnFieldType::Boolean, 0},
    {"SaPakiety", KvnFieldType::Boolean, 0},
    {"IloscDeklaracji", KvnFieldType::Integer, 0},
    {"wPOZ", KvnFieldType::String, 4},
    {"iLoginKlucz", KvnFieldType::String, 30},
    {"iLoginHaslo", KvnFieldType::String, 30},
    {"iLoginHasloDod", KvnFieldType::String, 30},
    {"TelefonyZWykazu", KvnFieldType::String, 50},
    {"NazwImieAdresTel", KvnFieldType::String, 200},
    {"NazwImieWiekAdresTel", KvnFieldType::String, 200},
    {"OpisWlasciciela", KvnFieldType::String, 100},
    {"Czlonek", KvnFieldType::String, 15},
    {"Zl_na_kiedy", KvnFieldType::DateTime, 0},
    {"ZK_nazwa", KvnFieldType::String, 60},
    {"OS_Nazwisko", KvnFieldType::String, 60},
    {"OS_Imie", KvnFieldType::String, 50},
    {"SzczNazwa", KvnFieldType::String, 100},
    {"Zl_na_kiedy_bez_godz", KvnFieldType::Date, 0},
    {"Zl_na_kiedy_godz", KvnFieldType::Time, 0},
};

class Obliczenia : public TObliczeniaRejestru {
public:
    using TObliczeniaRejestru::TObliczeniaRejestru;

    void Licz();

private:
    TKvnSqlQuery& Zapytanie() {
        if (!m_query)
            m_query = TdmDataBase::GlobalRequired().NewQuery();
        return *m_query;
    }

    void Nazwy();
    void Zmarly(const QString& nazwImie);
    void Czynsze(const QString& nazwImie);
    void Portal(int klucz);
    void Medyczne(int klucz, const QString& nazwImie);
    void Ubezpieczyciel();
    void Zglaszajacy();
    void Wiek(const QString& nazwImie);
    void Status();
    void Kolejki();
    void Deklaracje(int klucz);
    void Telefony(int klucz);

    std::unique_ptr<TKvnSqlQuery> m_query;
};

QString FormatDaty(const QDate& date) {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString picture =
        program ? program->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"))
                : QString();
    return KvnFormat::FormatDateTime(picture.isEmpty() ? QStringLiteral("dd/mm/yyyy") : picture,
                                     QDateTime(date, QTime()));
}

QString FormatDatyCzasu(const QDateTime& value) {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString picture =
        program ? program->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateTimeFormat"))
                : QString();
    return KvnFormat::FormatDateTime(picture.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : picture, value);
}

void Obliczenia::Licz() {
    const int klucz = Liczba("KLUCZ");
    Nazwy();
    const QString nazwImie = Tekst("NazwImie");
    Zmarly(nazwImie);
    if (Stan("STAN", "CZYNSZE"))
        Czynsze(nazwImie);
    if (!Stan("STAN", "SZUKANIE") && Stan("PRAWA", "IPACJENT"))
        Portal(klucz);
    if (Stan("STAN", "MEDYCZNE"))
        Medyczne(klucz, nazwImie);
    if (Mozna("TelefonyZWykazu") && klucz > 0)
        Telefony(klucz);
}

void Obliczenia::Nazwy() {
    Ustaw("NazwImie", NazwiskoImieRekordu(rekord));
    if (Mozna("PoprawnyPesel"))
        Ustaw("PoprawnyPesel", SumaKontrolnaPesel(Tekst("PESEL"), false) ? QString() : QStringLiteral("?"));
    if (Mozna("Adres") || Mozna("AdresMsz")) {
        const QString adres = AdresRekordu(rekord);
        const QString adresMsz = AdresZamieszkaniaRekordu(rekord);
        Ustaw("Adres", adres);
        Ustaw("AdresMsz", adresMsz);
        Ustaw("AdresKoresp", adresMsz.isEmpty() ? adres : adresMsz);
        Ustaw("AdresUlDomLokal", UlicaDomLokalRekordu(rekord));
    }
    const QString nazwImieAdres = NazwiskoImieAdresRekordu(rekord);
    Ustaw("NazwImieAdres", nazwImieAdres);
    Ustaw("PeselNazwImieAdres", Tekst("PESEL") + u' ' + nazwImieAdres);
    Ustaw("OpisUrodzenia", Tekst("MIEJSCEURODZ") + u' ' + FormatDaty(Data("DATAURODZENIA")));
}

void Obliczenia::Zmarly(const QString& nazwImie) {
    const QDate zgon = Data("DATAZGONU");
    if (!zgon.isValid()) {
        Ustaw("NazwImieZgon", nazwImie);
        return;
    }
    const QString tekst = FormatDaty(zgon);
    const QString opis = QStringLiteral(" (zm. ") + tekst + QStringLiteral(") ");
    Ustaw("DataZgonuText", tekst);
    Ustaw("OpisZmarly", opis);
    Ustaw("NazwImieZgon", nazwImie + opis);
}

void Obliczenia::Czynsze(const QString& nazwImie) {
    const QString wlasciciele = Tekst("NAZWISKA_WLASCICIELI");
    Ustaw("OpisWlasciciela", wlasciciele.isEmpty() ? nazwImie : wlasciciele);
    const auto numer = TdmDataBase::GlobalRequired().QuickExecSQL(
        Zapytanie(),
        {QStringLiteral("SELECT Numer FROM Czlonkowie_spoldzielni"),
         QStringLiteral("WHERE TypDotyczy = 'C' AND Dotyczy = :k")},
        {Liczba("KLUCZ")}, QStringLiteral("NUMER"));
    Ustaw("Czlonek", numer ? numer->AsString() : QString());
}

void Obliczenia::Portal(int klucz) {
    const QString login = EncodeNumber(klucz);
    LoginPortalu(login, [klucz] { return DomyslneHasloPortalu(klucz); });
    Ustaw("iLoginHasloDod", ScrambleText(login + u'C', RotatedKey(klucz % 19)));
}

void Obliczenia::Medyczne(int klucz, const QString& nazwImie) {
    if (Mozna("OpisUbezpieczyciela") && Liczba("UBEZPIECZYCIEL") > 0)
        Ubezpieczyciel();
    if (Mozna("OpisZglaszajacego"))
        Zglaszajacy();
    Wiek(nazwImie);
    const QString plec = Tekst("PLEC");
    Ustaw("PlecM", plec == QLatin1String("M") ? QStringLiteral("X") : QString());
    Ustaw("PlecK", plec == QLatin1String("K") ? QStringLiteral("X") : QString());
    Ustaw("PlecN",
          plec != QLatin1String("M") && plec != QLatin1String("K") ? QStringLiteral("X") : QString());
    if (Mozna("AdrKodTeryt_opis") || Mozna("MszKodTeryt_opis")) {
        QString wojewodztwo;
        QString powiat;
        QString gmina;
        NazwyTerytorialne(Tekst("ADRKODTERYT"), wojewodztwo, powiat, gmina);
        Ustaw("Gmina", gmina);
        Ustaw("AdrKodTeryt_opis", OpisKoduTerytorialnego(Tekst("ADRKODTERYT")));
        Ustaw("MszKodTeryt_opis", OpisKoduTerytorialnego(Tekst("MSZKODTERYT")));
    }
    if (Mozna("Opis_cwu"))
        Status();
    if (!Stan("CALCULATE", "MOBILE"))
        Kolejki();
    const TKvnProgram* program = TKvnProgram::Current();
    if (klucz > 0 && program &&
        program->Variables.ReadAsBoolean(QStringLiteral("Firma"), QStringLiteral("POZ"), false) &&
        Mozna("Deklaracje"))
        Deklaracje(klucz);
}

void Obliczenia::Ubezpieczyciel() {
    TKvnSqlQuery& q = Zapytanie();
    if (!CzytajPacjenta(q, Liczba("UBEZPIECZYCIEL")))
        return;
    const auto text = [&q](const char* name) {
        const auto field = q.FindField(QString::fromLatin1(name));
        return field ? field->AsString().trimmed() : QString();
    };
    Ustaw("OpisUbezpieczyciela", NazwiskoImie(q));
    Ustaw("PeselUbezpieczyciela", text("PESEL"));
    const auto urodzony = q.FindField(QStringLiteral("DATAURODZENIA"));
    Ustaw("DataUrUbezpieczyciela",
          urodzony && !urodzony->IsNull() ? QVariant(urodzony->AsDateTime().date()) : QVariant());
    Ustaw("TypDowoduUbezpieczyciela", text("TYPDOWODU"));
    Ustaw("DowodUbezpieczyciela", text("DOWOD"));
    Ustaw("NazwiskoUbezpieczyciela", text("NAZWISKO"));
    Ustaw("ImieUbezpieczyciela", text("IMIE"));
    Ustaw("UbezpMiejscowosc", text("ADRMIEJSCOWOSC"));
    Ustaw("UbezpUlica", text("ADRULICA"));
    Ustaw("UbezpDom", text("ADRDOM"));
    Ustaw("UbezpLokal", text("ADRLOKAL"));
    Ustaw("UbezpKodPoczt", text("ADRKODPOCZTOWY"));
    Ustaw("UbezpTelefon", text("ADRTELEFON"));
}

void Obliczenia::Zglaszajacy() {
    const int zglaszajacy = Liczba("ZGLASZAJACY");
    if (zglaszajacy <= 0)
        return;
    TKvnSqlQuery& q = Zapytanie();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q, {QStringLiteral("SELECT imie, drugieimie, nazwisko FROM pacjenci WHERE klucz = :kl")},
        {zglaszajacy});
    if (q.IsEmpty())
        return;
    QString opis;
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE"})
        AddText(opis, QStringLiteral(" "), q.FieldByName(QString::fromLatin1(name)).AsString().trimmed());
    Ustaw("OpisZglaszajacego", opis);
}

void Obliczenia::Wiek(const QString& nazwImie) {
    const QDate urodzony = Data("DATAURODZENIA");
    if (!urodzony.isValid()) {
        Ustaw("Wiek", 0);
        Ustaw("NazwiskoImieWiek", nazwImie);
        Ustaw("NazwiskoImieRecepta", nazwImie);
        return;
    }
    const QDate dzis = QDate::currentDate();
    Ustaw("Wiek", int(LataMiedzy(dzis, urodzony)));
    Ustaw("NazwiskoImieWiek",
          nazwImie + QStringLiteral(", lat ") + QString::number(LataMiedzy(dzis, urodzony)));
    Ustaw("NazwiskoImieRecepta", NazwiskoImieRecepta(nazwImie, urodzony, dzis));
}

void Obliczenia::Status() {
    const QString test = Tekst("TEST_CWU");
    QString opis = Tekst("PESEL").isEmpty() ? QStringLiteral("Brak Pesel")
                                            : QStringLiteral("Weryfikacja nie była wykonywana");
    if (!test.isEmpty())
        opis = FormatDaty(Data("DATA_CWU")) + QStringLiteral(" : ") + OpisStatusuEWUS(test, QString());
    Ustaw("Opis_cwu", opis);
    Ustaw("BrakEWUS", test != QLatin1String("11") ? QStringLiteral("?") : QString());
}

void Obliczenia::Kolejki() {
    const auto czas = [this](const char* name) {
        const TKvnField* field = f.FindField(QString::fromLatin1(name));
        return field ? FormatDatyCzasu(field->AsDateTime()) : QString();
    };
    if (Tekst("W_AP_KOLCE") == QLatin1String("T"))
        Ustaw("OpisAP_KOLCE", QStringLiteral("Wpisany(-a) do kolejek centralnych, ostatnia zmiana z ") +
                                  czas("DATA_AP_KOLCE"));
    if (Tekst("W_AP_DILO") == QLatin1String("T"))
        Ustaw("OpisAP_DILO", QStringLiteral("Wpisany(-a) do kolejki onkologicznej, ostatnia zmiana z ") +
                                 czas("DATA_AP_DILO"));
}

void Obliczenia::Deklaracje(int klucz) {
    const TKvnParamList* stan = f.KvnDataSetCustomState;
    const auto dodStan = [stan](const char* key) {
        return stan && stan->ReadAsBoolean(QStringLiteral("DODSTAN"), QString::fromLatin1(key), false);
    };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QDate dzien = db.ServerTime().date();
    TKvnSqlQuery& q = Zapytanie();
    const QStringList warunek = {QStringLiteral("WHERE D.Pacjent = :p AND D.Poczatek <= :d1"),
                                 QStringLiteral("AND (D.Koniec IS NULL OR D.Koniec >= :d2)")};
    if (dodStan("SZUKANIEPRZYCHODNIA")) {
        db.QuickExecSQL(q,
                        QStringList{QStringLiteral("SELECT D.Lista FROM DeklaracjeNFZ D")} + warunek +
                            QStringList{QStringLiteral("ORDER BY D.Lista")},
                        {klucz, dzien, dzien});
        QString litery;
        int ile = 0;
        for (q.First(); !q.Eof(); q.Next(), ++ile)
            litery += q.FieldByName(QStringLiteral("LISTA")).AsString().trimmed();
        Ustaw("IloscDeklaracji", ile);
        Ustaw("wPOZ", litery);
        return;
    }
    if (!dodStan("PRZYCHODNIA") && !dodStan("LABORATORIUM") && !dodStan("GABINET") && !dodStan("SZPITAL"))
        return;
    db.QuickExecSQL(q,
                    QStringList{QStringLiteral("SELECT D.Lista, D.Poczatek, D.SaUwagi, O.Nazwisko, O.Imie,"),
                                QStringLiteral("O.DrugieImie, O.Aktywna FROM DeklaracjeNFZ D"),
                                QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = D.Opiekun")} +
                        warunek + QStringList{QStringLiteral("ORDER BY D.Lista")},
                    {klucz, dzien, dzien});
    const struct {
        const char* lista;
        const char* opis;
        const char* data;
    } pary[] = {{"L", "DeklaracjaLekarzaOpis", "DeklaracjaLekarzaData"},
                {"P", "DeklaracjaPielegniarkiOpis", "DeklaracjaPielegniarkiData"},
                {"O", "DeklaracjaPoloznejOpis", "DeklaracjaPoloznejData"},
                {"S", "DeklaracjaSzkolaOpis", "DeklaracjaSzkolaData"}};
    int ile = 0;
    bool uwagi = false;
    bool nieaktywny = false;
    for (q.First(); !q.Eof(); q.Next(), ++ile) {
        const QString lista = q.FieldByName(QStringLiteral("LISTA")).AsString().trimmed();
        QString opiekun;
        for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE"})
            AddText(opiekun, QStringLiteral(" "),
                    q.FieldByName(QString::fromLatin1(name)).AsString().trimmed());
        for (const auto& para : pary) {
            if (lista != QLatin1String(para.lista))
                continue;
            Ustaw(para.opis, opiekun);
            Ustaw(para.data, q.FieldByName(QStringLiteral("POCZATEK")).AsDateTime().date());
        }
        uwagi = uwagi || q.FieldByName(QStringLiteral("SAUWAGI")).AsString().trimmed() == QLatin1String("T");
        nieaktywny =
            nieaktywny || q.FieldByName(QStringLiteral("AKTYWNA")).AsString().trimmed() == QLatin1String("N");
    }
    Ustaw("SaUwagiDeklaracji", uwagi);
    Ustaw("NieaktywnyOpiekun", nieaktywny);
    Ustaw("IloscDeklaracji", ile);
    Ustaw("wPOZ", ile > 0 ? QStringLiteral("Tak") : QString());
    auto pakiety = db.NewQuery();
    Ustaw(
        "SaPakiety",
        db.IsRecord(*pakiety,
                    {QStringLiteral("SELECT 1 FROM PakietyPacjentow PP"),
                     QStringLiteral("JOIN UmowyStale U ON U.Firma = PP.Firma AND U.Data_pocz <= :d1 AND "
                                    "(U.Data_kon IS NULL OR U.Data_kon >= :d2)"),
                     QStringLiteral("JOIN PakietyUmowy PU ON PU.Umowa = U.Klucz AND PU.Wersja = U.Wersja AND "
                                    "PU.Ident = PP.Pakiet"),
                     QStringLiteral("WHERE PP.Pacjent = :p AND PP.Data_od <= :d3 AND (PP.Data_do IS NULL OR "
                                    "PP.Data_do >= :d4)")},
                    {dzien, dzien, klucz, dzien, dzien}));
}

void Obliczenia::Telefony(int klucz) {
    TKvnSqlQuery& q = Zapytanie();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT Telefon FROM Telefony"),
         QStringLiteral("WHERE TypDotyczy = 'C' AND Dotyczy = :k AND (Aktualny IS NULL OR Aktualny <> 'N')")},
        {klucz});
    QString telefony;
    for (q.First(); !q.Eof(); q.Next())
        AddText(telefony, QStringLiteral(", "),
                q.FieldByName(QStringLiteral("TELEFON")).AsString().trimmed());
    Ustaw("TelefonyZWykazu", telefony);
    Ustaw("NazwImieAdresTel", Tekst("NazwImieAdres") + QStringLiteral(" tel. ") + telefony);
    Ustaw("NazwImieWiekAdresTel", Tekst("NazwiskoImieWiek") + QStringLiteral(", ") + Tekst("Adres") +
                                      QStringLiteral(" tel. ") + telefony);
}

} // namespace

QStringList ZaleznosciPacjentow() {
    return {QStringLiteral("NazwImie=NAZWISKO;IMIE"),
            QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("AdresMsz=MSZMIEJSCOWOSC;MSZULICA;MSZDOM;MSZLOKAL"),
            QStringLiteral("NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
            QStringLiteral("PoprawnyPesel=PESEL"),
            QStringLiteral("OpisUbezpieczyciela=Ubezpieczyciel"),
            QStringLiteral("Wiek=DataUrodzenia"),
            QStringLiteral("Deklaracje=Klucz"),
            QStringLiteral("AdrKodTeryt_opis=AdrKodTeryt"),
            QStringLiteral("MszKodTeryt_opis=MszKodTeryt"),
            QStringLiteral("TelefonyZWykazu=klucz"),
            QStringLiteral("OpisZglaszajacego=zglaszajacy"),
            QStringLiteral("Opis_cwu=TEST_CWU;DATA_CWU")};
}

void DodajPolaPacjentow(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaPacjentow);
    dataSet.FieldByName(QStringLiteral("Zl_na_kiedy")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    dataSet.FieldByName(QStringLiteral("Zl_na_kiedy_bez_godz"))
        .SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    dataSet.FieldByName(QStringLiteral("Zl_na_kiedy_godz")).SetDisplayFormat(QStringLiteral("hh:nn"));
}

void PacjenciOblicz(TKvnFields& fields) {
    Obliczenia(fields).Licz();
}

QString NazwiskoImieRecepta(const QString& nazwImie, const QDate& urodzony, const QDate& dzis) {
    if (!urodzony.isValid())
        return nazwImie;
    qint64 lata = 0;
    qint64 miesiace = 0;
    LataIMiesiaceMiedzy(dzis, urodzony, lata, miesiace);
    if (lata > 18 || (lata == 18 && miesiace > 0))
        return nazwImie;
    QString tekst = nazwImie + QStringLiteral(", lat ") + QString::number(lata);
    if (miesiace > 0)
        tekst += QStringLiteral(" + ") + QString::number(miesiace) + QStringLiteral("/12");
    return tekst;
}

void PacjenciPoradniOblicz(TKvnFields& fields) {
    TKvnField* opis = fields.FindField(QStringLiteral("OpisZakladu"));
    TKvnField* zaklad = fields.FindField(QStringLiteral("ZAKLAD"));
    if (!opis || !zaklad)
        return;
    opis->FValue =
        zaklad->AsInteger() > 0 ? OpisObiektu(QStringLiteral("M"), zaklad->AsInteger()).left(80) : QString();
}
