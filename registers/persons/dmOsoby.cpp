#include "registers/persons/dmOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncPersonFields.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/KolumnyTabeli.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "registers/persons/HCert.h"
#include "registers/persons/dOsobyUnit.h"

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

// The user's rights and switches in Osoby.PRAWA: field; type; size; section; key.
const QStringList kStrukturaPraw = {
    QStringLiteral("Ogolny;B;0;EWUS;Ogolny"),
    QStringLiteral("Kolce;B;0;KOLCE;Ogolny"),
    QStringLiteral("Dilo;B;0;DILO;Ogolny"),
    QStringLiteral("IdntLek;C;30;EWUS;IdntLek"),
    QStringLiteral("Tylko1Program;B;0;Ogolne;Tylko1Program"),
    QStringLiteral("ProgramTylkoRaz;B;0;Ogolne;ProgramTylkoRaz"),
    QStringLiteral("TylkoWlasniPacjenci;B;0;Ogolne;TylkoWlasniPacjenci"),
    QStringLiteral("PotwierdzenieAnulowania;B;0;Ogolne;PotwierdzenieAnulowania"),
    QString(),
    QStringLiteral("SerwerZnakowaniaCzasem;C;100;PodpisElektroniczny;SerwerZnakowaniaCzasem"),
    QString(),
    QStringLiteral("ZNL_Ident;C;20;ZnanyLekarz;ZNL_Ident"),
    QStringLiteral("ZNL_Specjalnosci;U;0;ZnanyLekarz;ZNL_Specjalnosci"),
    QStringLiteral("ZNL_Gabinety;U;0;ZnanyLekarz;ZNL_Gabinety"),
    QString(),
    QStringLiteral("SERWIS_WWW;B;0;CZYNSZE;SERWIS_WWW"),
    QStringLiteral("ZARZAD_WWW;B;0;CZYNSZE;ZARZAD_WWW"),
    QStringLiteral("OSIEDLA;C;250;CZYNSZE;OSIEDLA"),
    QString(),
};

// The person columns a change document records, with their widths (0: a date).
const struct {
    const char* kolumna;
    int szerokosc;
} kKolumnyZmian[] = {
    {"IMIE", 20},         {"DRUGIEIMIE", 20},   {"NAZWISKO", 50}, {"PLEC", 1},       {"MIEJSCEURODZ", 40},
    {"DATAURODZENIA", 0}, {"NUMER", 10},        {"PESEL", 11},    {"NIP", 13},       {"TYPDOWODU", 1},
    {"DOWOD", 9},         {"OBYWATELSTWO", 30}, {"SYMBOL", 15},   {"GRUPASPEC", 15}, {"SPECJALNOSC", 40},
    {"SPEC1", 5},         {"SPEC2", 5},         {"GRUPA", 1},     {"AKTYWNA", 1},
};

const struct {
    const char* przyrostek;
    int szerokosc;
} kAdres[] = {{"KODTERYT", 7}, {"KODPOCZTOWY", 6}, {"MIEJSCOWOSC", 40}, {"ULICA", 25},       {"DOM", 10},
              {"LOKAL", 5},    {"GMINA", 25},      {"POWIAT", 40},      {"WOJEWODZTWO", 40}, {"KRAJ", 15},
              {"POCZTA", 40},  {"SKRYTKA", 25},    {"TELEFON", 30},     {"FAX", 30},         {"MAIL", 100}};

QStringList StrukturaZmian() {
    QStringList lines;
    const auto dodaj = [&lines](const QString& kolumna, int szerokosc) {
        const QString typ = szerokosc > 0 ? QStringLiteral("C;%1").arg(szerokosc) : QStringLiteral("D;0");
        lines << QStringLiteral("AKT%1;%2;Osobowe.Nowe;%1").arg(kolumna, typ);
        // The old residence territorial code has kept its historical field name.
        const QString stara = kolumna == QLatin1String("MSZKODTERYT") ? QStringLiteral("STRTMSZKODTERYT")
                                                                      : QStringLiteral("STR") + kolumna;
        lines << QStringLiteral("%1;%2;Osobowe.Stare;%3").arg(stara, typ, kolumna);
    };
    for (const auto& k : kKolumnyZmian)
        dodaj(QString::fromLatin1(k.kolumna), k.szerokosc);
    for (const char* prefiks : {"ADR", "MSZ", "KOR"})
        for (const auto& a : kAdres)
            dodaj(QString::fromLatin1(prefiks) + QString::fromLatin1(a.przyrostek), a.szerokosc);
    return lines;
}

QVariant Jeden(const QStringList& sql, const QVariantList& params, const QString& field) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto value = db.QuickExecSQL(*query, sql, params, field);
    return value && !query->IsEmpty() ? value->Value() : QVariant();
}

QString PoczatekSlowa(const QString& column, const QString& word, QVariantList& params) {
    params << CapitalizeFirst(word) << word << word.toUpper() << word.toUpper();
    return QStringLiteral("(%1 STARTING WITH :a OR %1 STARTING WITH :b OR UPPER(%1) STARTING WITH :c OR %1 "
                          "STARTING WITH :d)")
        .arg(column);
}

QDateTime Dzien(const QDate& date) {
    return QDateTime(date, QTime());
}

} // namespace

QString TdmOsoby::NazwiskoImie(int AOsoba) {
    if (AOsoba <= 0)
        return {};
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query,
                QStringLiteral(
                    "SELECT Nazwisko || ' ' || COALESCE(Imie, '') AS Opis FROM Osoby WHERE Klucz = :k"),
                AOsoba))
        return {};
    return Tekst(*query, "OPIS");
}

void TdmOsoby::OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz) {
    AZbior.QuickExecSQL({QStringLiteral("SELECT * FROM Osoby WHERE Klucz = :k")}, {AKlucz});
}

void TdmOsoby::ZapiszHasloUslugi(int AOsoba, const QString& ASekcja, const QString& AZapisane,
                                 const QString& AWpis) {
    // Both land as lines of the rights text: a line end or a section heading would add rights.
    const auto liniaKonczy = [](const QString& tekst) {
        return tekst.contains(u'\r') || tekst.contains(u'\n');
    };
    if (liniaKonczy(AZapisane) || liniaKonczy(ASekcja) || ASekcja.contains(u'[') || ASekcja.contains(u']') ||
        ASekcja.trimmed().isEmpty() || liniaKonczy(AWpis) || AWpis.contains(u'[') || AWpis.contains(u']') ||
        AWpis.contains(u'=') || AWpis.trimmed().isEmpty())
        throw EKvnError(QStringLiteral(
            "Hasło usługi nie może zawierać końca wiersza, a nazwa sekcji także nawiasów kwadratowych"));
    auto query = NewQuery();
    QuickExecSQL(*query,
                 {QStringLiteral("EXECUTE PROCEDURE ZAPIS_HASLA_USLUGI(:klucz, :sekcja, :haslo, :wpis)")},
                 {AOsoba, ASekcja, AZapisane, AWpis});
}

void TdmOsoby::ZapiszTypSzablonu(int AOsoba, int ATyp) {
    auto query = NewQuery();
    QuickExecSQL(*query, {QStringLiteral("EXECUTE PROCEDURE ZAPIS_TYPU_SZABLONU(:klucz, :typ)")},
                 {AOsoba, ATyp});
}

TdmOsoby::TdmOsoby(QObject* owner) : QObject(owner) {
    UtworzOsoby();
    UtworzKadry();
}

TdmOsoby::~TdmOsoby() = default;

TKvnClientDataSet* TdmOsoby::NowyZbior(const QString& name, TKvnDataSetProvider*& provider) {
    return NowyZbiorRejestru(this, name, provider);
}

void TdmOsoby::UtworzOsoby() {
    TKvnDataSetProvider* provider = nullptr;
    m_osoby = NowyZbior(QStringLiteral("Osoby"), provider);
    m_osoby->KvnCalcMode = kvncmOnProvider;
    m_osoby->KvnKeyCalcFields = kKlucz;
    m_osoby->KvnRemoteCalcCount = 20;
    m_osoby->SetKvnCalcDependency(ZaleznosciOsob());
    m_osoby->SavePostDataToLog = true;
    m_osoby->PostDataLogKey = QStringLiteral("Klucz");
    // The password hash, the certificate and the screen memory never reach the change history;
    // the password hash, the certificate and its password not even the audit row of a deleted
    // person.
    m_osoby->SaveLogWithout =
        QStringLiteral("haslo;cert;hcert;dane;OSTATNIAZMHASLA;WPORTALU;ZNL_IDENT;IDENT_P1;PRAWA;ekran");
    m_osoby->NeverLogged = QStringLiteral("haslo;cert;hcert");
    DodajPolaOsob(*m_osoby);
    m_osoby->BeforeOpen = [this](KvnDataSet&) {
        m_osoby->KvnDataSetCustomState().WriteAsBoolean(
            QStringLiteral("CALCULATE"), QStringLiteral("OBSLUGANIESPRAWNOSCI"), ObslugaNiesprawnosci);
    };
    m_osoby->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (KvnField* haslo = d.FindField(QStringLiteral("HASLO")))
            haslo->OnGetText = [](KvnField&, QString& text, bool) { text = QStringLiteral("***"); };
    };
    m_osoby->AfterScroll = [this](KvnDataSet& d) {
        if (ObslugaNiesprawnosci && !d.IsEmpty())
            Osoby_niesprawnoscOtworz(d.FieldByName(kKlucz).AsInteger());
    };
    m_osoby->AfterClose = [this](KvnDataSet&) {
        if (ObslugaNiesprawnosci)
            m_niesprawnosc->Close();
    };
    m_osoby->OnCalcFields = [this](KvnDataSet&) { OsobyOblicz(m_osoby->KvnFields()); };
    m_osoby->OnKvnDataSetDataTest = OsobyTest;
    m_osoby->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_osoby->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };

    m_srcOsoby = ZrodloZbioru(this, QStringLiteral("srcOsoby"), m_osoby);
    m_prawaMemo = NowyZapisPola(this, QStringLiteral("OsobyPrawaMemo"), kStrukturaPraw, m_srcOsoby,
                                QStringLiteral("PRAWA"));
}

void TdmOsoby::UtworzKadry() {
    TKvnDataSetProvider* provider = nullptr;
    m_pracownicy = NowyZbior(QStringLiteral("Pracownicy"), provider);
    m_pracownicy->KvnCalcMode = kvncmOnBoth;
    m_pracownicy->KvnKeyCalcFields = kKlucz;
    m_pracownicy->SetKvnCalcDependency(ZaleznosciOsob());
    DodajPolaOsob(*m_pracownicy);
    m_pracownicy->OnCalcFields = [this](KvnDataSet&) { OsobyOblicz(m_pracownicy->KvnFields()); };

    m_zmiany = NowyZbior(QStringLiteral("PracownicyZmiany"), provider);
    m_zmiany->AddField(QStringLiteral("OpisZmieniajacego"), KvnFieldType::String, 50,
                       KvnFieldKind::Calculated);
    m_zmiany->AddField(QStringLiteral("OstatnieZmiany"), KvnFieldType::Boolean, 0, KvnFieldKind::Calculated);
    m_zmiany->OnCalcFields = [](KvnDataSet& d) {
        const int kto = d.FieldByName(QStringLiteral("ZMIENIAL")).AsInteger() > 0
                            ? d.FieldByName(QStringLiteral("ZMIENIAL")).AsInteger()
                            : d.FieldByName(QStringLiteral("UTWORZYL")).AsInteger();
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        d.FieldByName(QStringLiteral("OpisZmieniajacego"))
            .SetAsString(kto > 0 ? OpisObiektu(QStringLiteral("P"), kto).left(50) : QString());
        d.FieldByName(QStringLiteral("OstatnieZmiany"))
            .SetAsBoolean(!db.IsRecord(
                *query,
                {QStringLiteral("SELECT 1 FROM Dokumenty_kadrowe WHERE Osoba = :o AND Rodzaj = 'OSB'"),
                 QStringLiteral("AND Data >= :d AND Klucz <> :k")},
                {d.FieldByName(QStringLiteral("OSOBA")).AsInteger(),
                 d.FieldByName(QStringLiteral("DATA")).AsDateTime(), d.FieldByName(kKlucz).AsInteger()}));
    };
    m_srcZmiany = ZrodloZbioru(this, {}, m_zmiany);
    m_zmianyMemo = NowyZapisPola(this, QStringLiteral("ZmianyMemo"), StrukturaZmian(), m_srcZmiany,
                                 QStringLiteral("TRESC"));

    m_naDzien = new TKvnClientDataSet(this);
    m_naDzien->setObjectName(QStringLiteral("OsobaNaDzien"));
    m_naDzien->KvnCalcMode = kvncmStandard;
    m_naDzien->OnCalcFields = [](KvnDataSet& d) { OsobaNaDzienOblicz(d); };

    m_niesprawnosc = NowyZbior(QStringLiteral("Osoby_niesprawnosc"), provider);
    m_niesprawnosc->AddField(QStringLiteral("Opis"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    m_niesprawnosc->OnCalcFields = [](KvnDataSet& d) {
        const TKvnProgram* program = TKvnProgram::Current();
        const QString stopien = d.FieldByName(QStringLiteral("NIEPELNOSPRAWNOSC")).AsString().trimmed();
        d.FieldByName(QStringLiteral("Opis"))
            .SetAsString(
                program && !stopien.isEmpty()
                    ? program->Params.ReadAsString(QStringLiteral("StopienNiepelnosprawnosci"), stopien)
                          .left(50)
                    : QString());
    };
    m_niesprawnosc->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };

    m_ppk = NowyZbior(QStringLiteral("Deklaracje_PPK"), provider);
    m_ppk->AddField(QStringLiteral("OstatniaWersja"), KvnFieldType::Boolean, 0, KvnFieldKind::Calculated);
    m_ppk->AddField(QStringLiteral("OpisTypu"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
    m_ppk->OnCalcFields = [](KvnDataSet& d) {
        const QVariant najwyzsza =
            Jeden({QStringLiteral("SELECT MAX(Wersja) AS W FROM Deklaracje_PPK WHERE Osoba = :o")},
                  {d.FieldByName(QStringLiteral("OSOBA")).AsInteger()}, QStringLiteral("W"));
        d.FieldByName(QStringLiteral("OstatniaWersja"))
            .SetAsBoolean(d.FieldByName(QStringLiteral("WERSJA")).AsInteger() >= najwyzsza.toInt());
        const TKvnProgram* program = TKvnProgram::Current();
        const QString typ = d.FieldByName(QStringLiteral("TYP")).AsString().trimmed();
        d.FieldByName(QStringLiteral("OpisTypu"))
            .SetAsString(program && !typ.isEmpty()
                             ? program->Params.ReadAsString(QStringLiteral("TypDeklaracjiPPK"), typ).left(30)
                             : QString());
    };
    m_ppk->BeforePost = [this](KvnDataSet&) { DeklaracjaPrzedZapisem(); };
    m_ppk->AfterPost = [this](KvnDataSet&) { DeklaracjaPoZapisie(); };
    m_ppk->BeforeDelete = [this](KvnDataSet&) { DeklaracjaPrzedUsunieciem(); };
}

KvnDataSetState TdmOsoby::StanPrzedZapisem() const {
    return static_cast<KvnDataSetState>(m_stanPrzedZapisem);
}

// --- The current person ----------------------------------------------------------------------

void TdmOsoby::SetKluczOsoby(int key) {
    m_cert.reset();
    m_hcert.reset();
    m_kluczOsoby = key == 0 ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_OSOBE")) : key;
    m_osoby->QuickExecSQL({QStringLiteral("SELECT * FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                          {m_kluczOsoby});
    DeklaracjePPKOtworz(m_kluczOsoby);
    if (key != 0)
        return;
    m_osoby->Append();
    m_osoby->FieldByName(kKlucz).SetAsInteger(m_kluczOsoby);
}

KvnField& TdmOsoby::OsobyIMIE() const {
    return m_osoby->FieldByName(QStringLiteral("IMIE"));
}

KvnField& TdmOsoby::OsobyNAZWISKO() const {
    return m_osoby->FieldByName(QStringLiteral("NAZWISKO"));
}

KvnField& TdmOsoby::OsobyDRUGIEIMIE() const {
    return m_osoby->FieldByName(QStringLiteral("DRUGIEIMIE"));
}

KvnField& TdmOsoby::OsobyHASLO() const {
    return m_osoby->FieldByName(QStringLiteral("HASLO"));
}

KvnField& TdmOsoby::OsobyOSTATNIAZMHASLA() const {
    return m_osoby->FieldByName(QStringLiteral("OSTATNIAZMHASLA"));
}

void TdmOsoby::OsobyOtworz(TKvnOpenDataObject& o) {
    if (o.State() != QLatin1String("SZUKANIE"))
        return;
    const auto tekst = [&o](const char* name) {
        return o.FieldByName(QString::fromLatin1(name))->AsString().trimmed();
    };
    QStringList warunki;
    QVariantList params;
    QString slowa = TranslatePolish(tekst("NazwiskoImie"), true);
    const QString rodzaj = tekst("Rodzaj").toUpper();
    const QString pozostale = TranslatePolish(tekst("Pozostale"), true);
    if (!slowa.isEmpty()) {
        const QString nazwisko = CutToken(slowa, u' ').trimmed();
        const QString imie = CutToken(slowa, u' ').trimmed();
        const QString ulica = CutToken(slowa, u' ').trimmed();
        warunki << PoczatekSlowa(QStringLiteral("O.Nazwisko"), nazwisko, params);
        if (!imie.isEmpty())
            warunki << PoczatekSlowa(QStringLiteral("O.Imie"), imie, params);
        if (!ulica.isEmpty()) {
            const QString adr = PoczatekSlowa(QStringLiteral("O.AdrUlica"), ulica, params);
            warunki << QStringLiteral("(%1 OR %2)")
                           .arg(adr, PoczatekSlowa(QStringLiteral("O.MszUlica"), ulica, params));
        }
    } else if (!pozostale.isEmpty() && !rodzaj.isEmpty()) {
        const QHash<QString, bool> kolumny = KolumnyTabeli(QStringLiteral("OSOBY"));
        const auto kolumna = kolumny.constFind(rodzaj);
        // Only a column of the table may be named; HASLO is never searched by.
        if (kolumna == kolumny.constEnd() || rodzaj == QLatin1String("HASLO") ||
            rodzaj == QLatin1String("HCERT"))
            throw EKvnError(QStringLiteral("Nieznany rodzaj wyszukiwania : ") + rodzaj);
        if (kolumna.value()) {
            warunki << QStringLiteral("UPPER(O.%1) STARTING WITH :w").arg(rodzaj);
            params << pozostale.toUpper();
        } else {
            warunki << QStringLiteral("O.%1 = :w").arg(rodzaj);
            params << pozostale;
        }
    }
    if (o.FieldByName(QStringLiteral("Uzytkownik"))->AsBoolean())
        warunki << QStringLiteral("O.CzyUzytkownik = 'T'");
    if (!tekst("Grupa").isEmpty()) {
        warunki << QStringLiteral("O.Grupa = :g");
        params << tekst("Grupa");
    }
    const int pracodawca = o.FieldByName(QStringLiteral("pracodawca"))->AsInteger();
    const QString typPracodawcy = tekst("TypPracodawcy");
    if (o.FieldByName(QStringLiteral("JestPracodawca"))->AsBoolean() && !typPracodawcy.isEmpty() &&
        pracodawca > 0) {
        if (typPracodawcy == QLatin1String("F")) {
            warunki << QStringLiteral("EXISTS (SELECT 1 FROM Pracownicy P WHERE P.Osoba = O.Klucz AND P.Typ "
                                      "= 'F' AND P.Gdzie = :f)");
            params << pracodawca;
        } else {
            const QDate dzis = QDate::currentDate();
            warunki << QStringLiteral(
                "(EXISTS (SELECT 1 FROM Pracownicy P WHERE P.Osoba = O.Klucz AND P.Typ = 'Z' AND "
                "P.Gdzie = :z) OR EXISTS (SELECT 1 FROM Angaze A WHERE A.Osoba = O.Klucz AND "
                "A.Zaklad = :z2 AND A.Pocz_angazu <= :jutro AND (A.Kon_angazu IS NULL OR "
                "A.Kon_angazu >= :dzis)))");
            params << pracodawca << pracodawca << Dzien(dzis.addDays(1)) << Dzien(dzis);
        }
    }
    const QString aktywna = tekst("Aktywna");
    if (aktywna == QLatin1String("T"))
        warunki << QStringLiteral("(O.Aktywna IS NULL OR O.Aktywna = '' OR O.Aktywna = 'T')");
    else if (aktywna == QLatin1String("N"))
        warunki << QStringLiteral("O.Aktywna = 'N'");
    QStringList sql = {QStringLiteral("SELECT O.* FROM Osoby O")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie");
    m_osoby->QuickExecSQL(sql, params);
}

void TdmOsoby::OsobyDlaGrupyProwizyjnej(int AGrupa) {
    m_osoby->QuickExecSQL({QStringLiteral("SELECT * FROM Osoby WHERE GrupaProwizyjna = :g"),
                           QStringLiteral("ORDER BY Nazwisko_PL, Nazwisko, Imie_PL, Imie")},
                          {AGrupa});
}

void TdmOsoby::OsobyZapisz() {
    const KvnDataSetState state = m_osoby->State();
    m_stanPrzedZapisem = static_cast<int>(state);
    if (state == KvnDataSetState::Edit || state == KvnDataSetState::Insert)
        m_osoby->Post();
    // A row the caller posted itself is saved as well, not left behind in the change log.
    if (m_osoby->ChangeCount() == 0 && !m_cert && !m_hcert)
        return;
    WTransakcji(this, [this] {
        if (m_osoby->ChangeCount() > 0)
            m_osoby->ApplyUpdates(0);
        ZapiszCertyfikat();
    });
    m_cert.reset();
    m_hcert.reset();
}

void TdmOsoby::ZapiszCertyfikat() {
    if (!m_cert && !m_hcert)
        return;
    const int osoba = m_osoby->FieldByName(kKlucz).AsInteger();
    QByteArray cert = m_cert.value_or(QByteArray());
    QString hcert = m_hcert.value_or(QString());
    // What is not set now stays as stored.
    if (!m_cert || !m_hcert) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query, {QStringLiteral("SELECT CERT, HCERT FROM CERTYFIKAT_OSOBY(:o)")}, {osoba});
        if (!m_cert)
            cert = query->FieldByName(QStringLiteral("CERT")).Value().toByteArray();
        if (!m_hcert)
            hcert = query->FieldByName(QStringLiteral("HCERT")).AsString();
    }
    // An empty value is stored as none.
    ExecWithParams({QStringLiteral("EXECUTE PROCEDURE ZAPIS_CERTYFIKATU_OSOBY(:o, :c, :h)")},
                   {osoba, cert.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(cert),
                    hcert.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(hcert)});
}

void TdmOsoby::OsobyAnuluj() {
    m_stanPrzedZapisem = static_cast<int>(AnulujWiersz(*m_osoby));
    m_cert.reset();
    m_hcert.reset();
}

void TdmOsoby::OsobyUsun() {
    UsunWiersz(this, *m_osoby);
}

void TdmOsoby::OsobyWyczysc() {
    KvnRegisterDataSet(this, *m_osoby).Clear();
    m_kluczOsoby = 0;
    DeklaracjePPKWyczysc();
}

void TdmOsoby::ZapiszHCert(const QString& AHaslo) {
    if (!Edytowany(*m_osoby))
        throw EKvnError(QStringLiteral("Hasło certyfikatu można zapisać tylko w edytowanych danych osoby"));
    if (AHaslo.isEmpty()) {
        m_hcert = QString();
        return;
    }
    const QString tekst = THCert::Zapisz(AHaslo, m_osoby->FieldByName(kKlucz).AsInteger(), THCert::Biezace());
    // The width of OSOBY_CERTYFIKATY.HCERT.
    if (tekst.size() > 300)
        throw EKvnError(QStringLiteral("Hasło certyfikatu jest za długie, aby je zapisać"));
    m_hcert = tekst;
}

void TdmOsoby::ZapiszCert(const QByteArray& ACert) {
    if (!Edytowany(*m_osoby))
        throw EKvnError(QStringLiteral("Certyfikat można zapisać tylko w edytowanych danych osoby"));
    m_cert = ACert;
}

void CertyfikatOsoby(int AOsoba, QByteArray& ACert, QString& AHaslo) {
    ACert.clear();
    AHaslo.clear();
    if (AOsoba <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, {QStringLiteral("SELECT CERT, HCERT FROM CERTYFIKAT_OSOBY(:o)")}, {AOsoba});
    ACert = query->FieldByName(QStringLiteral("CERT")).Value().toByteArray();
    AHaslo =
        THCert::Odczytaj(query->FieldByName(QStringLiteral("HCERT")).AsString(), AOsoba, THCert::Biezace());
}

void TdmOsoby::PrzedZapisem() {
    if (ZmianaHasla)
        return;
    KvnDataSet& d = *m_osoby;
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "ADRULICA", "ADRDOM", "ADRLOKAL", "PESEL",
                             "NIP", "NUMER", "DOWOD"})
        TrimStringField(d.FieldByName(QString::fromLatin1(name)));
    if (m_osoby->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("IMPORT"),
                                                       false))
        return;
    const bool pelneTesty = d.FieldByName(kKlucz).AsInteger() > 1;
    if (pelneTesty) {
        if (Tekst(d, "NAZWISKO").isEmpty() ||
            (Tekst(d, "TYP").isEmpty() && (Tekst(d, "IMIE").isEmpty() || Tekst(d, "PLEC").isEmpty())))
            throw EKvnError(QStringLiteral("Brak nazwiska/imienia lub płci"));
        const bool dokument = !Tekst(d, "TYPDOWODU").isEmpty() && !Tekst(d, "DOWOD").isEmpty();
        if (Tekst(d, "PESEL").isEmpty() && !dokument && Tekst(d, "NUMER").isEmpty() &&
            Tekst(d, "SYMBOL").isEmpty() &&
            !QuestionLines({QStringLiteral("Brak danych identyfikacyjnych osoby"),
                            QStringLiteral("(Pesel, dowód, paszport, numer, prawo wyk. zawodu)"),
                            QStringLiteral("Czy NA PEWNO zapamiętać jej dane ?")}))
            throw EKvnAbort();
        if (Tekst(d, "GRUPA") == QLatin1String("L") && Tekst(d, "SYMBOL").isEmpty() &&
            !QuestionLines({QStringLiteral("Brak numeru prawa wykonywania zawodu lekarza"),
                            QStringLiteral("Czy NA PEWNO zapamiętać jego dane ?")}))
            throw EKvnAbort();
    }
    QString komunikat;
    if (!SprawdzPesel(d, komunikat))
        throw EKvnError(komunikat);
    if (pelneTesty && !Tekst(d, "DOWOD").isEmpty() && Tekst(d, "TYPDOWODU").isEmpty())
        throw EKvnError(QStringLiteral("Brak typu dokumentu tożsamości"));
    if (PobierzIstniejaca())
        throw EKvnAbort();
    m_osoby->KvnDataTest(kvntmBeforePost);
}

bool TdmOsoby::PobierzIstniejaca() {
    if (!PobraniePeselSymbol || m_osoby->State() != KvnDataSetState::Insert)
        return false;
    const QString pesel = Tekst(*m_osoby, "PESEL");
    const QString symbol = Tekst(*m_osoby, "SYMBOL");
    QVariant inna;
    QStringList pytanie;
    if (!pesel.isEmpty()) {
        inna = Jeden({QStringLiteral("SELECT Klucz FROM Osoby WHERE Pesel = :p AND Klucz <> :k")},
                     {pesel, m_osoby->FieldByName(kKlucz).AsInteger()}, kKlucz);
        pytanie = {QStringLiteral("Istnieje już osoba o podanym PESEL"),
                   QStringLiteral("Czy pobrać jej dane ?")};
    } else if (!symbol.isEmpty()) {
        inna = Jeden({QStringLiteral("SELECT Klucz FROM Osoby WHERE Symbol = :s AND Klucz <> :k")},
                     {symbol, m_osoby->FieldByName(kKlucz).AsInteger()}, kKlucz);
        pytanie = {QStringLiteral("Istnieje już osoba o podanym symbolu (nr prawa wyk.zawodu)"),
                   QStringLiteral("Czy pobrać jej dane ?")};
    }
    if (inna.toInt() <= 0 || !QuestionLines(pytanie))
        return false;
    m_osoby->Cancel();
    SetKluczOsoby(inna.toInt());
    return true;
}

void TdmOsoby::PrzedUsunieciem() {
    if (Tekst(*m_osoby, "WPORTALU") == QLatin1String("T"))
        throw EKvnError(QStringLiteral("Osoba jest podłaczona do portalu telemedycznego"));
    m_osoby->KvnDataTest(kvntmBeforeDelete);
    const int klucz = m_osoby->FieldByName(kKlucz).AsInteger();
    ExecWithParams({QStringLiteral("DELETE FROM Dokumenty_kadrowe WHERE Osoba = :o AND Rodzaj = 'OSB'")},
                   {klucz});
    ExecWithParams({QStringLiteral("DELETE FROM Skladki_roczne_osoby WHERE Osoba = :o")}, {klucz});
}

void TdmOsoby::Zapisz(TKvnClientDataSet& dataSet) {
    KvnRegisterDataSet(this, dataSet).Save();
}

// --- Staff of a unit -------------------------------------------------------------------------

void TdmOsoby::PracownicyOtworz(int AZaklad) {
    m_zakladPracownikow = AZaklad;
    // Every person column but the portal, P1, certificate, specialty, work-phone, video and PPK
    // ones; the password hash has no place in a staff list either.
    static const QStringList pominiete = {
        QStringLiteral("IDENT_P1"),    QStringLiteral("WPORTALU"),    QStringLiteral("CERT"),
        QStringLiteral("HCERT"),       QStringLiteral("SPEC1"),       QStringLiteral("SPEC2"),
        QStringLiteral("SLBTELEFON"),  QStringLiteral("LINK_LIVI"),   QStringLiteral("OBYW_PPK"),
        QStringLiteral("ADRKRAJ_PPK"), QStringLiteral("MSZKRAJ_PPK"), QStringLiteral("KORKRAJ_PPK"),
        QStringLiteral("IDENT_PPK"),   QStringLiteral("KONTO_PPK"),   QStringLiteral("HASLO")};
    if (m_kolumnyPracownikow.isEmpty()) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NAZWA FROM RDB$RELATION_FIELDS"),
                         QStringLiteral("WHERE RDB$RELATION_NAME = 'OSOBY' ORDER BY RDB$FIELD_POSITION")},
                        {});
        QStringList kolumny;
        for (query->First(); !query->Eof(); query->Next()) {
            const QString nazwa = query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
            if (!pominiete.contains(nazwa))
                kolumny << QStringLiteral("O.") + nazwa;
        }
        m_kolumnyPracownikow = kolumny.join(QStringLiteral(", "));
    }
    m_pracownicy->QuickExecSQL(
        {QStringLiteral("SELECT ") + m_kolumnyPracownikow + QStringLiteral(","),
         QStringLiteral("P.Osoba, P.Gdzie, P.Typ AS TypPracownika"),
         QStringLiteral("FROM Osoby O JOIN Pracownicy P ON P.Osoba = O.Klucz"),
         QStringLiteral(
             "WHERE P.Typ = 'Z' AND P.Gdzie = :z ORDER BY O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie")},
        {AZaklad});
}

void TdmOsoby::PracownicyDolacz(int AOsoba) {
    if (m_pracownicy->Active() && m_pracownicy->Locate(QStringLiteral("OSOBA"), AOsoba))
        return;
    try {
        WTransakcji(this, [&] {
            ExecWithParams(
                {QStringLiteral("INSERT INTO Pracownicy (Osoba, Gdzie, Typ) VALUES (:o, :z, 'Z')")},
                {AOsoba, m_zakladPracownikow});
        });
    } catch (...) {
        PracownicyOtworz(m_zakladPracownikow);
        throw;
    }
    PracownicyOtworz(m_zakladPracownikow);
}

void TdmOsoby::PracownicyOdlacz(int AOsoba) {
    try {
        WTransakcji(this, [&] {
            ExecWithParams(
                {QStringLiteral("DELETE FROM Pracownicy WHERE Osoba = :o AND Gdzie = :z AND Typ = 'Z'")},
                {AOsoba, m_zakladPracownikow});
        });
    } catch (...) {
        PracownicyOtworz(m_zakladPracownikow);
        throw;
    }
    PracownicyOtworz(m_zakladPracownikow);
}

// --- Personal-data change documents ----------------------------------------------------------

void TdmOsoby::PracownicyZmianyOtworz(int AOsoba) {
    m_zmiany->QuickExecSQL({QStringLiteral("SELECT * FROM Dokumenty_kadrowe"),
                            QStringLiteral("WHERE Osoba = :o AND Rodzaj = 'OSB' ORDER BY Data")},
                           {AOsoba});
}

void TdmOsoby::PracownicyZmianyAppend() {
    m_zmiany->Append();
    m_zmiany->FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("OSB"));
    m_zmiany->FieldByName(kKlucz).SetAsInteger(
        TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    m_zmiany->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(1);
    m_zmiany->FieldByName(QStringLiteral("OSOBA")).SetAsInteger(m_kluczOsoby);
}

void TdmOsoby::PracownicyZmianyZapisz() {
    Zapisz(*m_zmiany);
}

void TdmOsoby::PracownicyZmianyUsun() {
    UsunBiezacyWiersz(this, *m_zmiany);
}

// --- The person as of a day ------------------------------------------------------------------

void TdmOsoby::OsobaNaDzienOtworz(const QDate& AData) {
    if (!m_naDzien->Active()) {
        m_naDzien->ClearFields();
        static const QStringList pominiete = {
            QStringLiteral("GRUPAPROWIZYJNA"), QStringLiteral("WPORTALU"),    QStringLiteral("IDENT_P1"),
            QStringLiteral("ZNL_IDENT"),       QStringLiteral("CERT"),        QStringLiteral("HCERT"),
            QStringLiteral("SPEC1"),           QStringLiteral("SPEC2"),       QStringLiteral("SLBTELEFON"),
            QStringLiteral("LINK_LIVI"),       QStringLiteral("OBYW_PPK"),    QStringLiteral("ADRKRAJ_PPK"),
            QStringLiteral("MSZKRAJ_PPK"),     QStringLiteral("KORKRAJ_PPK"), QStringLiteral("IDENT_PPK"),
            QStringLiteral("KONTO_PPK"),       QStringLiteral("HASLO")};
        for (const KvnField* field : m_osoby->Fields()) {
            if (field->FieldKind() != KvnFieldKind::Data || pominiete.contains(field->FieldName().toUpper()))
                continue;
            m_naDzien->AddField(field->FieldName(), field->DataType(), field->Size(), KvnFieldKind::Data);
        }
        DodajPolaOsobyNaDzien(*m_naDzien);
        m_naDzien->CreateDataSet();
    }
    m_naDzien->SetLogChanges(false);
    m_naDzien->EmptyDataSet();
    m_naDzien->SetAutoCalcFields(false);
    try {
        m_naDzien->Append();
        KopiujPola(*m_osoby, *m_naDzien, {}, {}, false, false, false, false);
        // Of several documents of one day, the earlier key: the one made first.
        const QVariant tresc = Jeden({QStringLiteral("SELECT FIRST 1 Tresc FROM Dokumenty_kadrowe"),
                                      QStringLiteral("WHERE Osoba = :o AND Rodzaj = 'OSB' AND Data >= :d"),
                                      QStringLiteral("ORDER BY Data, Klucz")},
                                     {m_kluczOsoby, Dzien(AData)}, QStringLiteral("TRESC"));
        if (!tresc.isNull()) {
            TKvnParamList dane;
            dane.SetParamText(tresc.toString());
            // A value the document does not record keeps the current one.
            const QString sekcja = QStringLiteral("Osobowe.Stare");
            QString pominiete = QStringLiteral(";");
            for (const KvnField* field : m_naDzien->Fields())
                if (!dane.IsKey(sekcja, field->FieldName()))
                    pominiete += field->FieldName().toUpper() + u';';
            PolaZParametrow(*m_naDzien, dane, sekcja, pominiete);
        }
    } catch (...) {
        m_naDzien->SetAutoCalcFields(true);
        throw;
    }
    m_naDzien->SetAutoCalcFields(true);
    m_naDzien->Post();
}

void TdmOsoby::OsobaNaDzienOtworz(int AOsoba, const QDate& AData) {
    if (AOsoba != m_kluczOsoby)
        SetKluczOsoby(AOsoba);
    OsobaNaDzienOtworz(AData);
}

void TdmOsoby::OsobaNaDzienOtworz(KvnDataSet& AAngaz, bool AKoniec) {
    const auto data = [&AAngaz](const char* name) {
        const KvnField* field = AAngaz.FindField(QString::fromLatin1(name));
        return field && !field->IsNull() ? field->AsDateTime().date() : QDate();
    };
    QDate dzien = data("POCZ_ANGAZU");
    if (AKoniec) {
        dzien = data("KON_ANGAZU");
        if (!dzien.isValid()) {
            const KvnField* naCzas = AAngaz.FindField(QStringLiteral("NA_CZAS"));
            const bool okreslony = !naCzas || naCzas->AsString().trimmed() != QLatin1String("N");
            dzien = okreslony && data("DO_DNIA").isValid() ? data("DO_DNIA") : QDate::currentDate();
        }
    }
    OsobaNaDzienOtworz(dzien);
}

// --- Disability history ----------------------------------------------------------------------

void TdmOsoby::Osoby_niesprawnoscOtworz(int AOsoba) {
    m_niesprawnosc->QuickExecSQL({QStringLiteral("SELECT * FROM Osoby_niesprawnosc WHERE Osoba = :o"),
                                  QStringLiteral("ORDER BY NiesprawnoscPocz")},
                                 {AOsoba});
    m_niesprawnosc->Last();
}

void TdmOsoby::Osoby_niesprawnoscDopisz() {
    const QString stopien = Tekst(*m_osoby, "NIEPELNOSPRAWNOSC");
    const KvnField& poczPole = m_osoby->FieldByName(QStringLiteral("NIESPRAWNOSCPOCZ"));
    const KvnField& konPole = m_osoby->FieldByName(QStringLiteral("NIESPRAWNOSCKON"));
    if (stopien.isEmpty() || poczPole.IsNull())
        throw EKvnError(QStringLiteral("Brak danych o niepełnosprawności (początek, rodzaj)"));
    const QDateTime poczatek = poczPole.AsDateTime();
    const QDateTime koniec = konPole.IsNull() ? QDateTime() : konPole.AsDateTime();
    const int osoba = m_osoby->FieldByName(kKlucz).AsInteger();
    if (!m_niesprawnosc->Active())
        Osoby_niesprawnoscOtworz(osoba);
    m_niesprawnosc->Last();
    if (!m_niesprawnosc->IsEmpty()) {
        KvnField& ostatniKon = m_niesprawnosc->FieldByName(QStringLiteral("NIESPRAWNOSCKON"));
        const QDateTime ostatniKoniec = ostatniKon.IsNull() ? QDateTime() : ostatniKon.AsDateTime();
        if (m_niesprawnosc->FieldByName(QStringLiteral("NIESPRAWNOSCPOCZ")).AsDateTime() == poczatek &&
            Tekst(*m_niesprawnosc, "NIEPELNOSPRAWNOSC") == stopien && ostatniKoniec != koniec) {
            m_niesprawnosc->Edit();
            ostatniKon.SetAsVariant(koniec.isValid() ? QVariant(koniec) : QVariant());
            Zapisz(*m_niesprawnosc);
            return;
        }
    }
    if (m_niesprawnosc->Locate(QStringLiteral("NIESPRAWNOSCPOCZ"), poczatek))
        throw EKvnError(QStringLiteral("Są już dane o niepełnosprawności od podanego dnia"));
    WTransakcji(this, [&] {
        m_niesprawnosc->Append();
        m_niesprawnosc->FieldByName(QStringLiteral("OSOBA")).SetAsInteger(osoba);
        m_niesprawnosc->FieldByName(QStringLiteral("NIESPRAWNOSCPOCZ")).SetAsDateTime(poczatek);
        m_niesprawnosc->FieldByName(QStringLiteral("NIEPELNOSPRAWNOSC")).SetAsString(stopien);
        if (koniec.isValid())
            m_niesprawnosc->FieldByName(QStringLiteral("NIESPRAWNOSCKON")).SetAsDateTime(koniec);
        m_niesprawnosc->Post();
        m_niesprawnosc->ApplyUpdates(0);
        // The latest open period before this one ends the day before it.
        ExecWithParams(
            {QStringLiteral("UPDATE Osoby_niesprawnosc SET NiesprawnoscKon = :kon"),
             QStringLiteral("WHERE Osoba = :o AND NiesprawnoscKon IS NULL AND NiesprawnoscPocz = (SELECT "
                            "MAX(N.NiesprawnoscPocz)"),
             QStringLiteral("FROM Osoby_niesprawnosc N WHERE N.Osoba = :o2 AND N.NiesprawnoscKon IS NULL AND "
                            "N.NiesprawnoscPocz < :p)")},
            {poczatek.addDays(-1), osoba, osoba, poczatek});
    });
    Osoby_niesprawnoscOtworz(osoba);
}

void TdmOsoby::Osoby_niesprawnoscUsun() {
    WTransakcji(this, [this] {
        m_niesprawnosc->Delete();
        m_niesprawnosc->ApplyUpdates(0);
    });
}

void TdmOsoby::Osoby_niesprawnoscWyczysc() {
    m_niesprawnosc->Close();
}

// --- PPK declarations ------------------------------------------------------------------------

void TdmOsoby::DeklaracjePPKOtworz(int AOsoba) {
    m_ppk->QuickExecSQL({QStringLiteral("SELECT * FROM Deklaracje_PPK WHERE Osoba = :o ORDER BY Wersja")},
                        {AOsoba});
    m_ppk->Last();
}

void TdmOsoby::DeklaracjePPKAppend(int AOsoba) {
    const bool otwarteDlaOsoby =
        m_ppk->Active() &&
        (m_ppk->IsEmpty() || m_ppk->FieldByName(QStringLiteral("OSOBA")).AsInteger() == AOsoba);
    if (!otwarteDlaOsoby || (m_ppk->IsEmpty() && m_kluczOsoby != AOsoba))
        DeklaracjePPKOtworz(AOsoba);
    const int wersja = Jeden({QStringLiteral("SELECT MAX(Wersja) AS W FROM Deklaracje_PPK WHERE Osoba = :o")},
                             {AOsoba}, QStringLiteral("W"))
                           .toInt() +
                       1;
    double pracownik = 0;
    double firma = 0;
    if (wersja > 1 && m_ppk->Locate(QStringLiteral("WERSJA"), wersja - 1)) {
        pracownik = m_ppk->FieldByName(QStringLiteral("PROCENT_PRAC_DOD")).AsFloat();
        firma = m_ppk->FieldByName(QStringLiteral("PROCENT_FIRMA_DOD")).AsFloat();
    }
    m_ppk->Append();
    m_ppk->FieldByName(QStringLiteral("OSOBA")).SetAsInteger(AOsoba);
    m_ppk->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(wersja);
    m_ppk->FieldByName(QStringLiteral("TYP"))
        .SetAsString(wersja == 1 ? QStringLiteral("R") : QStringLiteral("Z"));
    m_ppk->FieldByName(QStringLiteral("PROCENT_PRAC_DOD")).SetAsFloat(pracownik);
    m_ppk->FieldByName(QStringLiteral("PROCENT_FIRMA_DOD")).SetAsFloat(firma);
    m_ppk->FieldByName(QStringLiteral("WAZNE_OD")).SetAsDateTime(Dzien(QDate::currentDate()));
}

void TdmOsoby::DeklaracjaPrzedZapisem() {
    KvnDataSet& d = *m_ppk;
    const QString typ = Tekst(d, "TYP");
    if (typ.isEmpty())
        throw EKvnError(QStringLiteral("Brak typu deklaracji"));
    KvnField& wazneDo = d.FieldByName(QStringLiteral("WAZNE_DO"));
    if (!wazneDo.IsNull() && wazneDo.AsFloat() == 0)
        wazneDo.Clear();
    const int wersja = d.FieldByName(QStringLiteral("WERSJA")).AsInteger();
    KvnField& wazneOd = d.FieldByName(QStringLiteral("WAZNE_OD"));
    if (wersja < 2) {
        if (typ != QLatin1String("R"))
            throw EKvnError(QStringLiteral("Pierwsza deklaracja musi być rejestracją"));
    } else {
        if (typ != QLatin1String("W")) {
            const QDate od = wazneOd.AsDateTime().date();
            wazneOd.SetAsDateTime(Dzien(QDate(od.year(), od.month(), 1)));
        }
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(
            *query,
            {QStringLiteral("SELECT Typ, Wazne_od FROM Deklaracje_PPK WHERE Osoba = :o AND Wersja = :w")},
            {d.FieldByName(QStringLiteral("OSOBA")).AsInteger(), wersja - 1});
        if (!query->IsEmpty()) {
            const QString poprzedniTyp = query->FieldByName(QStringLiteral("TYP")).AsString().trimmed();
            if (wazneOd.AsDateTime() <= query->FieldByName(QStringLiteral("WAZNE_OD")).AsDateTime())
                throw EKvnError(
                    QStringLiteral("Data początku deklararacji wcześniejsza/równa od poprzedniej"));
            if (typ == QLatin1String("R"))
                throw EKvnError(QStringLiteral("Rejestracja może wystąpić tylko jeden raz"));
            if (typ == QLatin1String("W") && poprzedniTyp != QLatin1String("Y"))
                throw EKvnError(QStringLiteral("Wznowienie musi być poprzedzone rezygnacją"));
            if (typ == QLatin1String("Y") && poprzedniTyp == QLatin1String("Y"))
                throw EKvnError(QStringLiteral("Rezygnacja już jest zarejestrowana"));
        }
    }
    if (typ == QLatin1String("Y")) {
        wazneDo.SetAsDateTime(wazneOd.AsDateTime());
        d.FieldByName(QStringLiteral("PROCENT_PRAC_DOD")).SetAsFloat(0);
        d.FieldByName(QStringLiteral("PROCENT_FIRMA_DOD")).SetAsFloat(0);
    }
    if (d.FieldByName(QStringLiteral("PROCENT_FIRMA_DOD")).AsFloat() < 0)
        throw EKvnError(QStringLiteral("Procenty dodatkowe dla firmy nie mogą być ujemne"));
    m_poprzedniaWersja = typ != QLatin1String("W") && wersja >= 2 ? wersja - 1 : 0;
}

void TdmOsoby::DeklaracjaPoZapisie() {
    if (m_poprzedniaWersja <= 0)
        return;
    const int osoba = m_ppk->FieldByName(QStringLiteral("OSOBA")).AsInteger();
    const QDateTime koniec = m_ppk->FieldByName(QStringLiteral("WAZNE_OD")).AsDateTime().addDays(-1);
    const int wersja = m_poprzedniaWersja;
    m_poprzedniaWersja = 0;
    // The declaration itself is applied first by DeklaracjePPKZapisz; the previous one's end is
    // written beside it in the same transaction.
    m_ppkKoniecPoprzedniej = {osoba, wersja, koniec};
}

void TdmOsoby::DeklaracjaPrzedUsunieciem() {
    const int wersja = m_ppk->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    if (wersja < 2 || Tekst(*m_ppk, "TYP") == QLatin1String("W"))
        return;
    ExecWithParams(
        {QStringLiteral("UPDATE Deklaracje_PPK SET Wazne_do = NULL WHERE Osoba = :o AND Wersja = :w")},
        {m_ppk->FieldByName(QStringLiteral("OSOBA")).AsInteger(), wersja - 1});
}

void TdmOsoby::DeklaracjePPKZapisz() {
    WTransakcji(this, [this] {
        KvnRegisterDataSet(this, *m_ppk).Save();
        if (m_ppkKoniecPoprzedniej.osoba > 0)
            ExecWithParams(
                {QStringLiteral("UPDATE Deklaracje_PPK SET Wazne_do = :d WHERE Osoba = :o AND Wersja = :w")},
                {m_ppkKoniecPoprzedniej.koniec, m_ppkKoniecPoprzedniej.osoba, m_ppkKoniecPoprzedniej.wersja});
        m_ppkKoniecPoprzedniej = {};
    });
    const int osoba = m_ppk->FieldByName(QStringLiteral("OSOBA")).AsInteger();
    const int wersja = m_ppk->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    DeklaracjePPKOtworz(osoba);
    m_ppk->Locate(QStringLiteral("WERSJA"), wersja);
}

void TdmOsoby::DeklaracjePPKAnuluj() {
    m_ppkKoniecPoprzedniej = {};
    KvnRegisterDataSet(this, *m_ppk).Cancel();
}

void TdmOsoby::DeklaracjePPKUsun() {
    const int osoba = m_ppk->FieldByName(QStringLiteral("OSOBA")).AsInteger();
    UsunBiezacyWiersz(this, *m_ppk);
    DeklaracjePPKOtworz(osoba);
}

void TdmOsoby::DeklaracjePPKWyczysc() {
    KvnRegisterDataSet(this, *m_ppk).Clear();
}
