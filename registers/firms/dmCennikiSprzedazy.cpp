#include "registers/firms/dmCennikiSprzedazy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "registers/firms/ZapytaniaCen.h"
#include "registers/firms/dCennikiSprzedazyUnit.h"
#include "registers/persons/dmOsoby.h"

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

KvnField& Pole(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

bool Jest(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, sql, params);
}

QVariant Dzien(const KvnField& field) {
    return field.IsNull() ? QVariant() : QVariant(field.AsDateTime());
}

// The ';'-list of packages of a firm price: each element between bars, or a plain identifier.
QStringList Pakiety(const QString& lista) {
    QStringList wynik;
    for (const QString& e : lista.split(u';', Qt::SkipEmptyParts)) {
        QString s = e.trimmed();
        if (s.startsWith(u'|') && s.endsWith(u'|') && s.size() >= 2)
            s = s.mid(1, s.size() - 2);
        if (!s.isEmpty())
            wynik << s;
    }
    return wynik;
}

} // namespace

TdmCennikiSprzedazy::TdmCennikiSprzedazy(QObject* owner)
    : QObject(owner), m_zapytaniaCen(std::make_unique<TZapytaniaCen>()) {
    Utworz();
}

TdmCennikiSprzedazy::~TdmCennikiSprzedazy() = default;

void TdmCennikiSprzedazy::Utworz() {
    TKvnDataSetProvider* provider = nullptr;
    const auto zbior = [this, &provider](const char* name) {
        TKvnClientDataSet* d = NowyZbiorRejestru(this, QString::fromLatin1(name), provider);
        d->KvnCalcMode = kvncmOnBoth;
        return d;
    };
    m_cenniki = zbior("CennikiSprzedazy");
    m_cenniki->KvnCalcMode = kvncmOnDataSet;
    m_cenniki->KvnKeyCalcFields = kKlucz;
    m_cenniki->AddField(QStringLiteral("OpisRodzaju"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
    m_cenniki->SetKvnCalcDependency({QStringLiteral("OpisRodzaju=Typ")});
    m_cenniki->OnCalcFields = [](KvnDataSet& d) {
        const TKvnProgram* program = TKvnProgram::Current();
        Pole(d, "OpisRodzaju")
            .SetAsString(
                program
                    ? program->Params.ReadAsString(QStringLiteral("TypyCennikow"), Tekst(d, "TYP")).left(30)
                    : QString());
    };
    m_cenniki->BeforePost = [this](KvnDataSet&) { CennikPrzedZapisem(); };
    m_cenniki->BeforeDelete = [](KvnDataSet& d) {
        if (Jest({QStringLiteral("SELECT 1 FROM CenySprzedazy WHERE Cennik = :c")}, {Liczba(d, "KLUCZ")}))
            throw EKvnError(QStringLiteral("Cennik nie jest pusty"));
    };

    m_ceny = zbior("CenySprzedazy");
    m_ceny->KvnKeyCalcFields = kKlucz;
    m_ceny->SetKvnCalcDependency(ZaleznosciCen());
    DodajPolaCen(*m_ceny);
    m_ceny->OnCalcFields = [this](KvnDataSet&) {
        CenySprzedazyOblicz(m_ceny->KvnFields(), m_zapytaniaCen.get());
    };
    m_ceny->AfterOpen = [this](KvnDataSet& d) {
        if (KvnField* rodzaj = d.FindField(QStringLiteral("RODZAJ")))
            rodzaj->OnChange = [this](KvnField&) { RodzajZmieniony(); };
        if (KvnField* tele = d.FindField(QStringLiteral("TELEDZIALANIE")))
            tele->OnChange = [this](KvnField&) { TeledzialanieZmienione(); };
    };
    m_ceny->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept =
            m_nazwaFiltruCeny.isEmpty() || ContainsAllWords(m_nazwaFiltruCeny, Tekst(d, "NAZWA").toUpper());
    };
    m_ceny->BeforePost = [this](KvnDataSet&) { CenaPrzedZapisem(); };
    m_ceny->BeforeDelete = [this](KvnDataSet&) { CenaPrzedUsunieciem(); };

    m_skladniki = zbior("SkladnikiCen");
    DodajPolaSkladnikowCen(*m_skladniki);
    m_skladniki->OnCalcFields = [this](KvnDataSet&) { SkladnikiCenOblicz(m_skladniki->KvnFields()); };
    // The components show in the order of their names, whatever they point to.
    m_skladniki->SetIndexFieldNames(QStringLiteral("NazwaSkladnika"));
    m_jednostki = zbior("JednostkiWykonujace");
    m_osoby = zbior("OsobyWykonujace");

    m_rodzajeCen = new TKvnMemoFileDataSet(this);
    m_rodzajeCen->setObjectName(QStringLiteral("RodzajeCen"));
    m_rodzajeCen->AddField(QStringLiteral("Ident"), KvnFieldType::String, 3, KvnFieldKind::Data);
    m_rodzajeCen->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 25, KvnFieldKind::Data);
    m_rodzajeCen->AddField(QStringLiteral("Marza"), KvnFieldType::Float, 0, KvnFieldKind::Data);
    m_rodzajeCen->SetDelimiterChar(u';');
    const TKvnProgram* program = TKvnProgram::Current();
    m_rodzajeCen->LoadFromStrings(
        program ? TextToLines(program->Params.SectionText(QStringLiteral("RodzajeCen"))) : QStringList());

    m_cenyFirmowe = zbior("CenyFirmowe");
    m_cenyFirmowe->AfterOpen = [this](KvnDataSet& d) {
        if (KvnField* pakiet = d.FindField(QStringLiteral("PAKIET")))
            pakiet->OnChange = [this](KvnField&) { PakietZmieniony(false); };
        if (KvnField* pakiety = d.FindField(QStringLiteral("PAKIETY")))
            pakiety->OnChange = [this](KvnField&) { PakietZmieniony(true); };
    };
    m_cenyFirmowe->BeforePost = [this](KvnDataSet&) { CenaFirmowaPrzedZapisem(); };
    m_wykaz = zbior("WykazCenFirmowych");
    m_wykaz->KvnKeyCalcFields = QStringLiteral("UMOWA;WERSJA;PAKIET;CENASPRZEDAZY");
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuCenFirmowych());
    DodajPolaWykazuCenFirmowych(*m_wykaz);
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazCenFirmowychOblicz(m_wykaz->KvnFields()); };
    m_wykaz->AfterScroll = [this](KvnDataSet&) {
        if (SynchronizacjaCenyFirmowej)
            PodlaczCeneFirmowa();
    };
    m_wykaz->AfterClose = [this](KvnDataSet&) {
        if (SynchronizacjaCenyFirmowej)
            m_cenyFirmowe->Close();
    };

    m_pakiety = zbior("PakietyPacjentow");
    m_pakiety->KvnKeyCalcFields = QStringLiteral("PACJENT;FIRMA;PAKIET;DATA_OD");
    m_pakiety->SetKvnCalcDependency(ZaleznosciPakietowPacjentow());
    DodajPolaPakietowPacjentow(*m_pakiety);
    m_pakiety->OnCalcFields = [this](KvnDataSet&) { PakietyPacjentowOblicz(m_pakiety->KvnFields()); };
    m_pakiety->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    // A day no real package starts on: a new row is compared with every other one.
    m_pakiety->AfterInsert = [this](KvnDataSet&) { m_dataPakietu = QDate(1899, 12, 31); };
    m_pakiety->AfterEdit = [this](KvnDataSet& d) { m_dataPakietu = Pole(d, "DATA_OD").AsDateTime().date(); };
    m_pakiety->BeforePost = [this](KvnDataSet&) { PakietPrzedZapisem(); };

    m_grupy = zbior("GrupyProwizyjne");
    m_grupy->KvnKeyCalcFields = kKlucz;
    DodajPolaGrupProwizyjnych(*m_grupy);
    m_grupy->OnCalcFields = [this](KvnDataSet&) { GrupyProwizyjneOblicz(m_grupy->KvnFields()); };
    m_grupy->BeforePost = [](KvnDataSet& d) {
        if (Tekst(d, "NAZWA").isEmpty())
            throw EKvnError(QStringLiteral("Brak nazwy"));
    };
    m_grupy->BeforeDelete = [](KvnDataSet& d) {
        ExecWithParams({QStringLiteral("UPDATE Osoby SET GrupaProwizyjna = NULL WHERE GrupaProwizyjna = :g")},
                       {Liczba(d, "KLUCZ")});
    };
    m_grupy->AfterScroll = [this](KvnDataSet&) {
        PodlaczOsobyGrupy();
        PodlaczProwizje();
    };
    m_grupy->AfterClose = [this](KvnDataSet&) {
        PodlaczOsobyGrupy();
        m_prowizje->Close();
        m_pozycje->Close();
    };
    m_prowizje = zbior("Prowizje");
    m_prowizje->KvnKeyCalcFields = kKlucz;
    DodajPolaProwizji(*m_prowizje);
    m_prowizje->OnCalcFields = [this](KvnDataSet&) { ProwizjeOblicz(m_prowizje->KvnFields()); };
    m_prowizje->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_prowizje->BeforePost = [this](KvnDataSet&) { ProwizjaPrzedZapisem(); };
    m_prowizje->BeforeDelete = [](KvnDataSet& d) {
        ExecWithParams({QStringLiteral("DELETE FROM PozycjeProwizji WHERE Prowizja = :p")},
                       {Liczba(d, "KLUCZ")});
    };
    m_prowizje->AfterScroll = [this](KvnDataSet&) { PodlaczPozycjeProwizji(); };
    m_pozycje = zbior("PozycjeProwizji");
    m_pozycje->KvnKeyCalcFields = QStringLiteral("PROWIZJA;CENNIK;CENASPRZEDAZY");
    DodajPolaPozycjiProwizji(*m_pozycje);
    m_pozycje->OnCalcFields = [this](KvnDataSet& d) {
        PozycjeProwizjiOblicz(m_pozycje->KvnFields(), FirmaProwizji(Liczba(d, "PROWIZJA")),
                              m_zapytaniaCen.get());
    };
    m_pozycje->BeforeInsert = [this](KvnDataSet&) {
        if (!WstawianiePozycjiProwizji || !m_wstawianiePozycji)
            throw EKvnAbort();
    };
}

// --- Lists ---------------------------------------------------------------------------------------

void TdmCennikiSprzedazy::CennikiOtworz(int APodmiot) {
    m_cenniki->QuickExecSQL(
        {QStringLiteral("SELECT * FROM CennikiSprzedazy C"),
         QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("C")),
         QStringLiteral("ORDER BY C.Nazwa_PL, C.Nazwa")});
}

void TdmCennikiSprzedazy::CennikiAppend() {
    KvnRegisterDataSet(this, *m_cenniki, QStringLiteral("CennikiSprzedazy"),
                       QStringLiteral("DAJ_CENNIKISPRZEDAZY"))
        .AppendWithKey();
    Pole(*m_cenniki, "TYP").SetAsString(QStringLiteral("O"));
    Pole(*m_cenniki, "TYPCENY").SetAsString(QStringLiteral("N"));
    if (Podmiot > 0)
        Pole(*m_cenniki, "PODMIOT_FINANSOWY").SetAsInteger(Podmiot);
}

void TdmCennikiSprzedazy::CennikiZapisz() {
    KvnRegisterDataSet(this, *m_cenniki).SaveRow();
}

void TdmCennikiSprzedazy::CennikiAnuluj() {
    KvnRegisterDataSet(this, *m_cenniki).Cancel();
}

void TdmCennikiSprzedazy::CennikiUsun() {
    UsunBiezacyWiersz(this, *m_cenniki);
}

QString TdmCennikiSprzedazy::SlownikCennikow(const QString& ATypy) const {
    QStringList lines;
    if (!m_cenniki->Active())
        return {};
    KvnDataSet& d = *m_cenniki;
    const int pozycja = d.RecNo();
    for (d.First(); !d.Eof(); d.Next())
        if (ATypy.isEmpty() || (!Tekst(d, "TYP").isEmpty() && ATypy.contains(Tekst(d, "TYP"))))
            lines << QStringLiteral("%1=%2").arg(Liczba(d, "KLUCZ")).arg(Tekst(d, "NAZWA"));
    if (pozycja > 0)
        d.SetRecNo(pozycja);
    return lines.join(QStringLiteral("\r\n"));
}

void TdmCennikiSprzedazy::CennikPrzedZapisem() {
    KvnDataSet& d = *m_cenniki;
    if (Tekst(d, "IDENT").isEmpty() || Tekst(d, "NAZWA").isEmpty() || Tekst(d, "TYP").isEmpty())
        throw EKvnError(QStringLiteral("Niekompletny opis cennika"));
    if (Jest({QStringLiteral("SELECT 1 FROM CennikiSprzedazy C"),
              QStringLiteral("WHERE C.Ident = :i AND C.Klucz <> :k AND ") +
                  WarunekPodmiotuFinansowego(Podmiot, QStringLiteral("C"))},
             {Tekst(d, "IDENT"), Liczba(d, "KLUCZ")}))
        throw EKvnError(QStringLiteral("Istnieje już podany identyfikator"));
    const QString typ = Tekst(d, "TYP");
    if (typ == QLatin1String("P") || typ == QLatin1String("M")) {
        if (Liczba(d, "ZAKLAD") <= 0)
            throw EKvnError(QStringLiteral("Brak jednostki"));
    } else if (!Pole(d, "ZAKLAD").IsNull()) {
        Pole(d, "ZAKLAD").Clear();
    }
}

// --- Items ---------------------------------------------------------------------------------------

void TdmCennikiSprzedazy::CenyOtworz(int AKlucz) {
    m_ceny->QuickExecSQL({QStringLiteral("SELECT * FROM CenySprzedazy WHERE Klucz = :k")}, {AKlucz});
}

void TdmCennikiSprzedazy::CenyOtworz(TKvnOpenDataObject& o) {
    m_ceny->Close();
    ZamknijFiltrCeny();
    const auto wartosc = [&o](const char* name) -> const TKvnOpenDataField* {
        return o.FindField(QString::fromLatin1(name));
    };
    const auto tekst = [&](const char* name) {
        return wartosc(name) ? wartosc(name)->AsString().trimmed() : QString();
    };
    const auto liczba = [&](const char* name) { return wartosc(name) ? wartosc(name)->AsInteger() : 0; };
    const QString pakiet = tekst("CSPakiet");
    const int firma = liczba("CSFirma");
    const QDate data = wartosc("CSData") ? wartosc("CSData")->AsDateTime().date() : QDate();
    const bool jestData = data.isValid() && data > QDate(1899, 12, 30);
    TKvnParamList& stan = m_ceny->KvnDataSetCustomState();
    const QString sekcja = QStringLiteral("CALCULATE");
    stan.WriteAsString(sekcja, QStringLiteral("Pakiet"), pakiet);
    stan.WriteAsInteger(sekcja, QStringLiteral("RokVAT"), liczba("CSRokVAT"));
    stan.WriteAsInteger(sekcja, QStringLiteral("Firma"), firma);
    if (jestData)
        stan.WriteAsDate(sekcja, QStringLiteral("Data"), data);
    else
        stan.WriteAsString(sekcja, QStringLiteral("Data"), QString());
    stan.WriteAsFloat(sekcja, QStringLiteral("Marza"),
                      wartosc("CSMarza") ? wartosc("CSMarza")->AsFloat() : 0);
    m_ceny->ClearCalcData();

    QStringList warunki;
    QVariantList params;
    if (liczba("CSCennik") > 0) {
        warunki << QStringLiteral("CS.Cennik = :c");
        params << liczba("CSCennik");
    }
    if (liczba("CSCena") > 0) {
        warunki << QStringLiteral("CS.Klucz = :k");
        params << liczba("CSCena");
    }
    if (!tekst("CSRodzaj").isEmpty()) {
        warunki << QStringLiteral("CS.Rodzaj = :r");
        params << tekst("CSRodzaj");
    }
    if (tekst("CSAktualne") == QLatin1String("T"))
        warunki << QStringLiteral("(CS.Aktualne IS NULL OR CS.Aktualne = '' OR CS.Aktualne = 'T')");
    else if (tekst("CSAktualne") == QLatin1String("N"))
        warunki << QStringLiteral("CS.Aktualne = 'N'");
    if (firma > 0 && !pakiet.isEmpty()) {
        // Without a day no contract is valid, so nothing is found.
        warunki << QStringLiteral(
            "EXISTS(SELECT 1 FROM CenyFirmowe CF JOIN UmowyStale U ON U.Klucz = CF.Umowa AND U.Wersja = "
            "CF.Wersja "
            "WHERE CF.CenaSprzedazy = CS.Klucz AND (TRIM(CF.Pakiet) = :p OR CF.Pakiety CONTAINING :pk) "
            "AND U.Firma = :f AND U.Data_pocz <= :d AND (U.Data_kon IS NULL OR U.Data_kon >= :d))");
        params << pakiet << SymbolWKreskach(pakiet) << firma << (jestData ? QVariant(data) : QVariant())
               << (jestData ? QVariant(data) : QVariant());
    }
    if (liczba("CSBezPozycjiDlaProwizji") > 0) {
        warunki << QStringLiteral("NOT EXISTS(SELECT 1 FROM PozycjeProwizji PP WHERE PP.Prowizja = :w AND "
                                  "PP.CenaSprzedazy = CS.Klucz)");
        params << liczba("CSBezPozycjiDlaProwizji");
    }
    if (warunki.isEmpty())
        return;
    // The order is code of the callers, never a text typed by a person.
    const QString order =
        tekst("ORDER").isEmpty() ? QStringLiteral("CS.Ident, CS.Nazwa_PL, CS.Nazwa") : tekst("ORDER");
    m_ceny->QuickExecSQL({QStringLiteral("SELECT CS.* FROM CenySprzedazy CS"),
                          QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
                          QStringLiteral("ORDER BY ") + order},
                         params);
}

void TdmCennikiSprzedazy::CenyAppend() {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_CENNIKISPRZEDAZY"));
    const bool lista = MaWiersz(*m_cenniki);
    const QString typ = lista ? Tekst(*m_cenniki, "TYP") : QString();
    CenyOtworz(klucz);
    m_ceny->Append();
    Pole(*m_ceny, "KLUCZ").SetAsInteger(klucz);
    if (lista)
        Pole(*m_ceny, "CENNIK").SetAsInteger(Liczba(*m_cenniki, "KLUCZ"));
    Pole(*m_ceny, "TYP").SetAsString(typ);
    if (typ == QLatin1String("D") || typ == QLatin1String("P")) {
        const TKvnProgram* program = TKvnProgram::Current();
        const QString stawka =
            program ? program->Params
                          .ReadAsString(QStringLiteral("%1:ProcentyVat").arg(QDate::currentDate().year()),
                                        QStringLiteral("E"))
                          .trimmed()
                    : QString();
        bool liczbowa = false;
        const int wartosc = stawka.toInt(&liczbowa);
        const bool zwolniona = !stawka.isEmpty() && (!liczbowa || wartosc == 0);
        Pole(*m_ceny, "VAT").SetAsString(zwolniona ? QStringLiteral("E") : QStringLiteral("Z"));
        Pole(*m_ceny, "SWW").SetAsString(QStringLiteral("86"));
    } else {
        Pole(*m_ceny, "VAT").SetAsString(QStringLiteral("A"));
    }
    if (typ == QLatin1String("D")) {
        Pole(*m_ceny, "RODZAJ").SetAsString(QStringLiteral("R"));
        Pole(*m_ceny, "ROZLICZENIE").SetAsString(QStringLiteral("W"));
    }
}

void TdmCennikiSprzedazy::RodzajZmieniony() {
    const QString rodzaj = Tekst(*m_ceny, "RODZAJ");
    if (rodzaj == QLatin1String("S"))
        Pole(*m_ceny, "PUNKTY_ZL").SetAsString(QStringLiteral("P"));
    else if (rodzaj != QLatin1String("R"))
        Pole(*m_ceny, "PUNKTY_ZL").SetAsString(QStringLiteral("Z"));
    if (rodzaj == QLatin1String("O") || rodzaj == QLatin1String("L") || rodzaj == QLatin1String("S"))
        Pole(*m_ceny, "ROZLICZENIE").SetAsString(QStringLiteral("S"));
    else if (rodzaj != QLatin1String("W") && rodzaj != QLatin1String("R"))
        Pole(*m_ceny, "ROZLICZENIE").SetAsString(QStringLiteral("W"));
}

void TdmCennikiSprzedazy::TeledzialanieZmienione() {
    if (m_ceny->State() != KvnDataSetState::Insert)
        return;
    const QString kod = Tekst(*m_ceny, "TELEDZIALANIE");
    if (Tekst(*m_ceny, "IDENT").isEmpty())
        Pole(*m_ceny, "IDENT").SetAsString(kod.left(15));
    const TKvnProgram* program = TKvnProgram::Current();
    if (Tekst(*m_ceny, "NAZWA").isEmpty() && program)
        Pole(*m_ceny, "NAZWA")
            .SetAsString(program->Params.ReadAsString(QStringLiteral("Teledzialania"), kod));
}

void TdmCennikiSprzedazy::CenaPrzedZapisem() {
    KvnDataSet& d = *m_ceny;
    if (Tekst(d, "NAZWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy"));
    const QString ident = Tekst(d, "IDENT");
    if (ident.isEmpty())
        return;
    if (Jest({QStringLiteral("SELECT 1 FROM CenySprzedazy WHERE Cennik = :c AND Ident = :i AND Klucz <> :k")},
             {Liczba(d, "CENNIK"), ident, Liczba(d, "KLUCZ")})) {
        ShowMsg(QStringLiteral("istnieje już podany identyfikator w cenniku"));
        throw EKvnAbort();
    }
    const QString tele = Tekst(d, "TELEDZIALANIE");
    if (!tele.isEmpty() &&
        Jest({QStringLiteral("SELECT 1 FROM CenySprzedazy WHERE Teledzialanie = :t AND Klucz <> :k")},
             {tele, Liczba(d, "KLUCZ")})) {
        ShowMsg(QStringLiteral("Istnieje już pozycja cennika dla podanego teledziałania"));
        throw EKvnAbort();
    }
}

void TdmCennikiSprzedazy::CenaPrzedUsunieciem() {
    const int klucz = Liczba(*m_ceny, "KLUCZ");
    if (Jest({QStringLiteral("SELECT 1 FROM SkladnikiCen WHERE Typ = 'I' AND Skladnik = :k")}, {klucz}))
        throw EKvnError(QStringLiteral("Cena jest elementem innej ceny"));
    if (Jest({QStringLiteral("SELECT 1 FROM CenyFirmowe WHERE CenaSprzedazy = :k")}, {klucz}) ||
        Jest({QStringLiteral("SELECT 1 FROM SpecyfikacjaUmowy WHERE PozycjaCennika = :k")}, {klucz}))
        throw EKvnError(QStringLiteral("Cena jest wykorzystana w umowach"));
    if (Jest({QStringLiteral("SELECT 1 FROM SpecyfikacjaFaktury WHERE PozycjaCennika = :k")}, {klucz}))
        throw EKvnError(QStringLiteral("Cena jest wykorzystana w fakturach"));
}

void TdmCennikiSprzedazy::CenyZapisz() {
    KvnRegisterDataSet(this, *m_ceny).SaveRow();
}

void TdmCennikiSprzedazy::CenyAnuluj() {
    KvnRegisterDataSet(this, *m_ceny).Cancel();
}

void TdmCennikiSprzedazy::CenyUsun() {
    UsunBiezacyWiersz(this, *m_ceny);
}

void TdmCennikiSprzedazy::CenyWyczysc() {
    KvnRegisterDataSet(this, *m_ceny).Clear();
}

void TdmCennikiSprzedazy::FiltrujCene(const QString& ANazwa) {
    m_nazwaFiltruCeny = ANazwa.trimmed().toUpper();
    if (!m_ceny->Active())
        return;
    m_ceny->SetFiltered(false);
    m_ceny->SetFiltered(true);
    m_ceny->First();
}

void TdmCennikiSprzedazy::ZamknijFiltrCeny() {
    m_nazwaFiltruCeny.clear();
    if (!m_ceny->Active())
        return;
    m_ceny->SetFiltered(false);
    m_ceny->First();
}

void TdmCennikiSprzedazy::SkladnikiCenOtworz(int ACena) {
    if (ACena <= 0) {
        m_skladniki->Close();
        return;
    }
    m_skladniki->QuickExecSQL(
        {QStringLiteral("SELECT S.*, P.Nazwa AS NazwaProcedury, P.Symbol, P.Mkpm, P.Cena, C.Nazwa AS "
                        "NazwaCeny, C.Ident"),
         QStringLiteral("FROM SkladnikiCen S"),
         QStringLiteral("LEFT JOIN Procedury P ON S.Typ = 'R' AND P.Klucz = S.Skladnik"),
         QStringLiteral("LEFT JOIN CenySprzedazy C ON S.Typ = 'I' AND C.Klucz = S.Skladnik"),
         QStringLiteral("WHERE S.CenaSprzedazy = :c")},
        {ACena});
}

void TdmCennikiSprzedazy::SkladnikiCenWyczysc() {
    m_skladniki->Close();
}

void TdmCennikiSprzedazy::SkladnikiCenDolacz(int ACena, int ASkladnik, const QString& ATyp) {
    ExecWithParams(
        {QStringLiteral("INSERT INTO SkladnikiCen (CenaSprzedazy, Skladnik, Typ, Utworzyl, Utworzono)"),
         QStringLiteral("VALUES (:c, :s, :t, :u, CURRENT_TIMESTAMP)")},
        {ACena, ASkladnik, ATyp, TKvnProgram::Current() ? TKvnProgram::Current()->UserKey : 0});
    if (m_skladniki->Active())
        SkladnikiCenOtworz(ACena);
}

void TdmCennikiSprzedazy::SkladnikiCenOdlacz(int ACena, int ASkladnik, const QString& ATyp) {
    ExecWithParams(
        {QStringLiteral("DELETE FROM SkladnikiCen WHERE CenaSprzedazy = :c AND Skladnik = :s AND Typ = :t")},
        {ACena, ASkladnik, ATyp});
    if (m_skladniki->Active())
        SkladnikiCenOtworz(ACena);
}

void TdmCennikiSprzedazy::JednostkiWykonujaceOtworz(int ACena) {
    if (ACena <= 0) {
        m_jednostki->Close();
        return;
    }
    m_jednostki->QuickExecSQL({QStringLiteral("SELECT J.*, Z.Nazwa FROM JednostkiWykonujace J"),
                               QStringLiteral("JOIN Zaklady Z ON Z.Klucz = J.Zaklad"),
                               QStringLiteral("WHERE J.CenaSprzedazy = :c ORDER BY Z.Nazwa_PL, Z.Nazwa")},
                              {ACena});
}

void TdmCennikiSprzedazy::JednostkiWykonujaceWyczysc() {
    m_jednostki->Close();
}

void TdmCennikiSprzedazy::JednostkiWykonujacePodlacz(int ACena, int AZaklad) {
    ExecWithParams(
        {QStringLiteral("INSERT INTO JednostkiWykonujace (CenaSprzedazy, Zaklad, Utworzyl, Utworzono)"),
         QStringLiteral("VALUES (:c, :z, :u, CURRENT_TIMESTAMP)")},
        {ACena, AZaklad, TKvnProgram::Current() ? TKvnProgram::Current()->UserKey : 0});
    if (m_jednostki->Active())
        JednostkiWykonujaceOtworz(ACena);
}

void TdmCennikiSprzedazy::JednostkiWykonujaceOdlacz(int ACena, int AZaklad) {
    ExecWithParams(
        {QStringLiteral("DELETE FROM JednostkiWykonujace WHERE CenaSprzedazy = :c AND Zaklad = :z")},
        {ACena, AZaklad});
    if (m_jednostki->Active())
        JednostkiWykonujaceOtworz(ACena);
}

void TdmCennikiSprzedazy::OsobyWykonujaceOtworz(int ACena) {
    if (ACena <= 0) {
        m_osoby->Close();
        return;
    }
    m_osoby->QuickExecSQL(
        {QStringLiteral("SELECT W.*, O.Nazwisko, O.Imie FROM OsobyWykonujace W"),
         QStringLiteral("JOIN Osoby O ON O.Klucz = W.Osoba"),
         QStringLiteral("WHERE W.CenaSprzedazy = :c ORDER BY O.Nazwisko_PL, O.Nazwisko, O.Imie_PL, O.Imie")},
        {ACena});
}

void TdmCennikiSprzedazy::OsobyWykonujaceWyczysc() {
    m_osoby->Close();
}

void TdmCennikiSprzedazy::OsobyWykonujacePodlacz(int ACena, int AOsoba) {
    ExecWithParams({QStringLiteral("INSERT INTO OsobyWykonujace (CenaSprzedazy, Osoba, Utworzyl, Utworzono)"),
                    QStringLiteral("VALUES (:c, :o, :u, CURRENT_TIMESTAMP)")},
                   {ACena, AOsoba, TKvnProgram::Current() ? TKvnProgram::Current()->UserKey : 0});
    if (m_osoby->Active())
        OsobyWykonujaceOtworz(ACena);
}

void TdmCennikiSprzedazy::OsobyWykonujaceOdlacz(int ACena, int AOsoba) {
    ExecWithParams({QStringLiteral("DELETE FROM OsobyWykonujace WHERE CenaSprzedazy = :c AND Osoba = :o")},
                   {ACena, AOsoba});
    if (m_osoby->Active())
        OsobyWykonujaceOtworz(ACena);
}

// --- Price kinds ---------------------------------------------------------------------------------

QString TdmCennikiSprzedazy::SlownikRodzajowCen() const {
    QStringList lines;
    KvnDataSet& d = *m_rodzajeCen;
    if (!d.Active())
        return {};
    for (d.First(); !d.Eof(); d.Next())
        lines << Tekst(d, "Ident") + u'=' + Tekst(d, "Nazwa");
    return lines.join(QStringLiteral("\r\n"));
}

double TdmCennikiSprzedazy::MarzaCeny(const QString& ARodzajCeny) const {
    KvnDataSet& d = *m_rodzajeCen;
    if (!d.Active())
        return 0;
    for (d.First(); !d.Eof(); d.Next())
        if (Tekst(d, "Ident") == ARodzajCeny.trimmed())
            return Pole(d, "Marza").AsFloat();
    return 0;
}

// --- Firm prices and patients' packages ----------------------------------------------------------

void TdmCennikiSprzedazy::WykazCenFirmowychOtworz(int AFirma, const QString& APakiet, const QDate& AData_od,
                                                  const QDate& AData_do) {
    m_wykaz->Close();
    if (AFirma <= 0)
        return;
    QString waznosc = QStringLiteral("(U.Data_pocz <= :d1 AND (U.Data_kon IS NULL OR U.Data_kon >= :d1))");
    QVariantList params = {AFirma, APakiet, AData_od, AData_od};
    if (AData_do.isValid()) {
        waznosc = QStringLiteral("(") + waznosc +
                  QStringLiteral(" OR (U.Data_pocz <= :d2 AND (U.Data_kon IS NULL OR U.Data_kon >= :d2)))");
        params << AData_do << AData_do;
    }
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT FIRST 1 U.Klucz, U.Wersja FROM UmowyStale U"),
         QStringLiteral("WHERE U.Firma = :f AND EXISTS(SELECT 1 FROM PakietyUmowy P WHERE P.Umowa = U.Klucz "
                        "AND P.Wersja = U.Wersja AND P.Ident = :p) AND ") +
             waznosc,
         QStringLiteral("ORDER BY U.Klucz DESC, U.Wersja DESC")},
        params);
    if (query->IsEmpty())
        return;
    const int umowa = query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const int wersja = query->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    m_wykaz->QuickExecSQL(
        {QStringLiteral(
             "SELECT CF.*, CN.Ident AS CN_IDENT, CN.Nazwa AS CN_NAZWA, CS.Cennik, CS.Ident AS CS_IDENT,"),
         QStringLiteral("CS.Nazwa AS CS_NAZWA, CS.Jm, CS.Aktualne FROM CenyFirmowe CF"),
         QStringLiteral("JOIN CenySprzedazy CS ON CS.Klucz = CF.CenaSprzedazy"),
         QStringLiteral("LEFT JOIN CennikiSprzedazy CN ON CN.Klucz = CS.Cennik"),
         QStringLiteral("WHERE CF.Umowa = :u AND CF.Wersja = :w AND (TRIM(CF.Pakiet) = :p OR CF.Pakiety "
                        "CONTAINING :pk)"),
         QStringLiteral("ORDER BY CN.Nazwa_PL, CN.Nazwa, CS.Ident")},
        {umowa, wersja, APakiet, SymbolWKreskach(APakiet)});
    if (SynchronizacjaCenyFirmowej)
        PodlaczCeneFirmowa();
}

void TdmCennikiSprzedazy::WykazCenFirmowychOtworz(int AUmowa, int AWersja, const QString& APakiety) {
    m_wykaz->Close();
    if (AUmowa <= 0 || AWersja <= 0)
        return;
    QStringList sql = {
        QStringLiteral(
            "SELECT CF.*, CN.Ident AS CN_IDENT, CN.Nazwa AS CN_NAZWA, CS.Cennik, CS.Ident AS CS_IDENT,"),
        QStringLiteral("CS.Nazwa AS CS_NAZWA, CS.Jm, CS.Aktualne FROM CenyFirmowe CF"),
        QStringLiteral("JOIN CenySprzedazy CS ON CS.Klucz = CF.CenaSprzedazy"),
        QStringLiteral("LEFT JOIN CennikiSprzedazy CN ON CN.Klucz = CS.Cennik"),
        QStringLiteral("WHERE CF.Umowa = :u AND CF.Wersja = :w")};
    QVariantList params = {AUmowa, AWersja};
    const QString lista = APakiety.trimmed();
    if (!lista.isEmpty() && lista != QLatin1String(";")) {
        QStringList czesci;
        for (const QString& pakiet : lista.split(u';', Qt::SkipEmptyParts)) {
            czesci << QStringLiteral("TRIM(CF.Pakiet) = :p OR CF.Pakiety CONTAINING :pk");
            params << pakiet.trimmed() << SymbolWKreskach(pakiet);
        }
        sql << QStringLiteral("AND (") + czesci.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    sql << QStringLiteral("ORDER BY CN.Nazwa_PL, CN.Nazwa, CS.Nazwa_PL, CS.Nazwa");
    m_wykaz->QuickExecSQL(sql, params);
    if (SynchronizacjaCenyFirmowej)
        PodlaczCeneFirmowa();
}

void TdmCennikiSprzedazy::WykazCenFirmowychWyczysc() {
    KvnRegisterDataSet(this, *m_wykaz).Clear();
}

void TdmCennikiSprzedazy::PodlaczCeneFirmowa() {
    if (!m_wykaz->Active() || m_wykaz->IsEmpty()) {
        m_cenyFirmowe->Close();
        return;
    }
    m_cenyFirmowe->QuickExecSQL(
        {QStringLiteral("SELECT * FROM CenyFirmowe"),
         QStringLiteral("WHERE Umowa = :u AND Wersja = :w AND Pakiet = :p AND CenaSprzedazy = :c")},
        {Liczba(*m_wykaz, "UMOWA"), Liczba(*m_wykaz, "WERSJA"), Pole(*m_wykaz, "PAKIET").AsString(),
         Liczba(*m_wykaz, "CENASPRZEDAZY")});
}

void TdmCennikiSprzedazy::CenyFirmoweAppend(int AUmowa, int AWersja, int ACenaSprzedazy) {
    m_cenyFirmowe->QuickExecSQL(
        {QStringLiteral("SELECT * FROM CenyFirmowe WHERE Umowa = :u AND Wersja = :w AND CenaSprzedazy = :c")},
        {AUmowa, AWersja, ACenaSprzedazy});
    m_cenyFirmowe->Append();
    Pole(*m_cenyFirmowe, "UMOWA").SetAsInteger(AUmowa);
    Pole(*m_cenyFirmowe, "WERSJA").SetAsInteger(AWersja);
    Pole(*m_cenyFirmowe, "CENASPRZEDAZY").SetAsInteger(ACenaSprzedazy);
}

void TdmCennikiSprzedazy::PakietZmieniony(bool lista) {
    if (m_obslugaPakietow)
        return;
    KvnField& zmienione = Pole(*m_cenyFirmowe, lista ? "PAKIETY" : "PAKIET");
    if (zmienione.AsString().trimmed().isEmpty())
        return;
    m_obslugaPakietow = true;
    Pole(*m_cenyFirmowe, lista ? "PAKIET" : "PAKIETY").SetAsString(QStringLiteral(" "));
    m_obslugaPakietow = false;
}

void TdmCennikiSprzedazy::CenaFirmowaPrzedZapisem() {
    KvnDataSet& d = *m_cenyFirmowe;
    KvnField& pakietPole = Pole(d, "PAKIET");
    KvnField& pakietyPole = Pole(d, "PAKIETY");
    // Both columns are required: the unused one holds a single blank.
    m_obslugaPakietow = true;
    if (pakietPole.AsString().trimmed().isEmpty())
        pakietPole.SetAsString(QStringLiteral(" "));
    if (pakietyPole.AsString().trimmed().isEmpty() || pakietyPole.AsString().trimmed() == QLatin1String(";"))
        pakietyPole.SetAsString(QStringLiteral(" "));
    m_obslugaPakietow = false;
    const int umowa = Liczba(d, "UMOWA");
    const int wersja = Liczba(d, "WERSJA");
    const int cena = Liczba(d, "CENASPRZEDAZY");
    const QString pakiet = pakietPole.AsString();
    const QStringList lista = Pakiety(pakietyPole.AsString());
    // A row with a package list has PAKIET a single blank, so two such rows always collide.
    QStringList warunki;
    QVariantList params = {umowa, wersja, cena};
    const bool wstawiany = d.State() == KvnDataSetState::Insert;
    if (wstawiany) {
        warunki << QStringLiteral("CF.Pakiet = :p");
        params << pakiet;
    }
    warunki << QStringLiteral("(CF.Pakiet <> :p2 AND CF.Pakiety CONTAINING :pk)");
    params << pakiet << SymbolWKreskach(pakiet);
    for (const QString& p : lista) {
        warunki << QStringLiteral("TRIM(CF.Pakiet) = :l");
        params << p;
    }
    QStringList sql = {QStringLiteral("SELECT 1 FROM CenyFirmowe CF"),
                       QStringLiteral("WHERE CF.Umowa = :u AND CF.Wersja = :w AND CF.CenaSprzedazy = :c"),
                       QStringLiteral("AND (") + warunki.join(QStringLiteral(" OR ")) + QStringLiteral(")")};
    if (!wstawiany) {
        sql << QStringLiteral("AND CF.Pakiet <> :ja");
        params << pakiet;
    }
    if (Jest(sql, params))
        throw EKvnError(QStringLiteral("Istnieje już dla pakietu pozycja cennika"));
    if (Jest({QStringLiteral("SELECT 1 FROM UmowyStale T JOIN UmowyStale O ON O.Firma = T.Firma"),
              QStringLiteral("AND NOT (O.Klucz = T.Klucz AND O.Wersja = T.Wersja)"),
              QStringLiteral("JOIN CenyFirmowe CF ON CF.Umowa = O.Klucz AND CF.Wersja = O.Wersja AND "
                             "CF.CenaSprzedazy = :c"),
              QStringLiteral("WHERE T.Klucz = :u AND T.Wersja = :w AND ("),
              QStringLiteral(
                  " (O.Data_pocz <= T.Data_pocz AND (O.Data_kon IS NULL OR O.Data_kon >= T.Data_pocz))"),
              QStringLiteral(
                  " OR (T.Data_pocz <= O.Data_pocz AND (T.Data_kon IS NULL OR T.Data_kon >= O.Data_pocz)))")},
             {cena, umowa, wersja}))
        throw EKvnError(QStringLiteral("Pozycja cennika występuje w innej umowie dla tej samej firmy"));
}

void TdmCennikiSprzedazy::CenyFirmoweZapisz() {
    KvnRegisterDataSet(this, *m_cenyFirmowe).SaveRow();
}

void TdmCennikiSprzedazy::CenyFirmoweAnuluj() {
    KvnRegisterDataSet(this, *m_cenyFirmowe).Cancel();
}

void TdmCennikiSprzedazy::CenyFirmoweUsun() {
    UsunBiezacyWiersz(this, *m_cenyFirmowe);
}

void TdmCennikiSprzedazy::NowaWersjaCenFirmowych(int AUmowa, int AWersja) {
    TKvnClientDataSet zrodlo;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* stare = NowyZbiorRejestru(&zrodlo, QStringLiteral("StareCenyFirmowe"), provider);
    stare->QuickExecSQL({QStringLiteral("SELECT * FROM CenyFirmowe WHERE Umowa = :u AND Wersja = :w")},
                        {AUmowa, AWersja});
    m_cenyFirmowe->QuickExecSQL(
        {QStringLiteral("SELECT * FROM CenyFirmowe WHERE Umowa = :u AND Wersja = :w")},
        {AUmowa, AWersja + 1});
    for (stare->First(); !stare->Eof(); stare->Next()) {
        m_cenyFirmowe->Append();
        Pole(*m_cenyFirmowe, "UMOWA").SetAsInteger(AUmowa);
        Pole(*m_cenyFirmowe, "WERSJA").SetAsInteger(AWersja + 1);
        m_obslugaPakietow = true;
        KopiujPola(*stare, *m_cenyFirmowe, {},
                   QStringLiteral(",UMOWA,WERSJA,UTWORZYL,UTWORZONO,ZMIENIAL,ZMIENIANO,"), true, false, false,
                   false);
        m_obslugaPakietow = false;
        CenyFirmoweZapisz();
    }
}

QString TdmCennikiSprzedazy::SlownikPakietowUmowy(int AUmowa, int AWersja) const {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT Ident, Nazwa FROM PakietyUmowy WHERE Umowa = :u AND Wersja = :w "
                                    "ORDER BY Nazwa_PL, Nazwa")},
                    {AUmowa, AWersja});
    QStringList lines;
    for (query->First(); !query->Eof(); query->Next())
        lines << query->FieldByName(QStringLiteral("IDENT")).AsString().trimmed() + u'=' +
                     TranslatePolish(query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false);
    return lines.join(QStringLiteral("\r\n"));
}

void TdmCennikiSprzedazy::PakietyPacjentowOtworz(int APacjent) {
    m_pakiety->Close();
    if (APacjent <= 0)
        return;
    m_pakiety->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PakietyPacjentow WHERE Pacjent = :p ORDER BY Firma, Pakiet")},
        {APacjent});
}

void TdmCennikiSprzedazy::PakietPrzedZapisem() {
    KvnDataSet& d = *m_pakiety;
    if (Tekst(d, "PAKIET").isEmpty())
        throw EKvnError(QStringLiteral("Brak pakietu"));
    if (Pole(d, "DATA_OD").IsNull())
        throw EKvnError(QStringLiteral("Brak daty początku"));
    const QVariant od = Dzien(Pole(d, "DATA_OD"));
    const QVariant doDnia = Dzien(Pole(d, "DATA_DO"));
    QStringList sql = {
        QStringLiteral("SELECT 1 FROM PakietyPacjentow"),
        QStringLiteral("WHERE Pacjent = :p AND Firma = :f AND Pakiet = :k AND CAST(Data_od AS DATE) <> :s"),
        QStringLiteral("AND (Data_do IS NULL OR Data_do >= :od)")};
    QVariantList params = {Liczba(d, "PACJENT"), Liczba(d, "FIRMA"), Tekst(d, "PAKIET"), m_dataPakietu, od};
    if (!doDnia.isNull()) {
        sql << QStringLiteral("AND Data_od <= :do");
        params << doDnia;
    }
    if (Jest(sql, params))
        throw EKvnError(QStringLiteral("Istnieje już wybrany pakiet dla firmy"));
}

void TdmCennikiSprzedazy::PakietyZapisz() {
    KvnRegisterDataSet(this, *m_pakiety).SaveRow();
}

void TdmCennikiSprzedazy::PakietyAnuluj() {
    KvnRegisterDataSet(this, *m_pakiety).Cancel();
}

void TdmCennikiSprzedazy::PakietyUsun() {
    UsunBiezacyWiersz(this, *m_pakiety);
}

// --- Commission and promotion groups -------------------------------------------------------------

void TdmCennikiSprzedazy::GrupyProwizyjneOtworz(const QString& ATyp) {
    m_grupy->Close();
    m_typGrupyProwizyjnej = ATyp;
    m_grupy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM GrupyProwizyjne WHERE Typ = :t ORDER BY Nazwa_PL, Nazwa")}, {ATyp});
}

void TdmCennikiSprzedazy::GrupyProwizyjneAppend(int AOsoba) {
    KvnRegisterDataSet(this, *m_grupy, QStringLiteral("GrupyProwizyjne"),
                       QStringLiteral("GET_UNIQUE_KEY_GEN"))
        .AppendWithKey();
    Pole(*m_grupy, "TYP").SetAsString(m_typGrupyProwizyjnej);
    if (m_typGrupyProwizyjnej != QLatin1String("I") || AOsoba <= 0)
        return;
    try {
        WTransakcji(this, [&] {
            Pole(*m_grupy, "NAZWA").SetAsString(DolaczDoGrupy(AOsoba).left(50));
            GrupyProwizyjneZapisz();
        });
    } catch (...) {
        KvnRegisterDataSet(this, *m_grupy).CancelChanges();
        throw;
    }
}

void TdmCennikiSprzedazy::GrupyProwizyjneZapisz() {
    KvnRegisterDataSet(this, *m_grupy).SaveRow();
}

void TdmCennikiSprzedazy::GrupyProwizyjneAnuluj() {
    KvnRegisterDataSet(this, *m_grupy).Cancel();
}

void TdmCennikiSprzedazy::GrupyProwizyjneUsun() {
    UsunBiezacyWiersz(this, *m_grupy);
}

void TdmCennikiSprzedazy::PodlaczOsobyGrupy() {
    if (!dmOsoby)
        return;
    dmOsoby->OsobyWyczysc();
    if (!m_grupy->Active() || m_grupy->IsEmpty() || Tekst(*m_grupy, "TYP") == QLatin1String("P") ||
        Liczba(*m_grupy, "KLUCZ") <= 0)
        return;
    dmOsoby->OsobyDlaGrupyProwizyjnej(Liczba(*m_grupy, "KLUCZ"));
}

QString TdmCennikiSprzedazy::DolaczDoGrupy(int AOsoba) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT O.Nazwisko, O.Imie, O.GrupaProwizyjna, G.Nazwa FROM Osoby O"),
                     QStringLiteral("LEFT JOIN GrupyProwizyjne G ON G.Klucz = O.GrupaProwizyjna"),
                     QStringLiteral("WHERE O.Klucz = :o")},
                    {AOsoba});
    if (query->IsEmpty())
        throw EKvnError(QStringLiteral("Brak osoby"));
    if (query->FieldByName(QStringLiteral("GRUPAPROWIZYJNA")).AsInteger() > 0)
        throw EKvnError(
            QStringLiteral("Osoba jest już podłączona do grupy : ") +
            TranslatePolish(query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), false));
    const QString nazwa =
        TranslatePolish(query->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                            query->FieldByName(QStringLiteral("IMIE")).AsString().trimmed(),
                        false);
    ExecWithParams({QStringLiteral("UPDATE Osoby SET GrupaProwizyjna = :g WHERE Klucz = :o")},
                   {Liczba(*m_grupy, "KLUCZ"), AOsoba});
    return nazwa;
}

void TdmCennikiSprzedazy::OdlaczOdGrupy(int AOsoba) {
    ExecWithParams({QStringLiteral("UPDATE Osoby SET GrupaProwizyjna = NULL WHERE Klucz = :o")}, {AOsoba});
}

void TdmCennikiSprzedazy::PodlaczProwizje() {
    m_prowizje->Close();
    m_pozycje->Close();
    if (!m_grupy->Active() || m_grupy->IsEmpty() || Liczba(*m_grupy, "KLUCZ") <= 0)
        return;
    QStringList sql = {QStringLiteral("SELECT * FROM Prowizje WHERE Grupa = :g")};
    QVariantList params = {Liczba(*m_grupy, "KLUCZ")};
    const QDateTime d(ProwizjeNaDzien, QTime());
    if (AktualnoscProwizji == 1) {
        sql << QStringLiteral("AND Data_od <= :d AND (Data_do IS NULL OR Data_do >= :d)");
        params << d << d;
    } else if (AktualnoscProwizji == 2) {
        sql << QStringLiteral("AND Data_do IS NOT NULL AND Data_do < :d");
        params << d;
    } else if (AktualnoscProwizji == 3) {
        sql << QStringLiteral("AND Data_od >= :d");
        params << d;
    }
    sql << QStringLiteral("ORDER BY Data_od, Dotyczy, DlaZakladu, SaDni");
    m_prowizje->QuickExecSQL(sql, params);
    PodlaczPozycjeProwizji();
}

void TdmCennikiSprzedazy::ProwizjeAppend() {
    KvnRegisterDataSet(this, *m_prowizje, QStringLiteral("Prowizje"), QStringLiteral("GET_UNIQUE_KEY_GEN"))
        .AppendWithKey();
    Pole(*m_prowizje, "GRUPA").SetAsInteger(Liczba(*m_grupy, "KLUCZ"));
    Pole(*m_prowizje, "DATA_OD").SetAsDateTime(QDateTime(ProwizjeNaDzien, QTime()));
    Pole(*m_prowizje, "DOTYCZY").SetAsString(QStringLiteral("5"));
    Pole(*m_prowizje, "PROCENT").SetAsFloat(100);
}

void TdmCennikiSprzedazy::ProwizjaPrzedZapisem() {
    KvnDataSet& d = *m_prowizje;
    const QString dotyczy = Tekst(d, "DOTYCZY");
    if (dotyczy != QLatin1String("2"))
        Pole(d, "FIRMA").Clear();
    else if (Liczba(d, "FIRMA") <= 0)
        throw EKvnError(QStringLiteral("Brak firmy"));
    KvnField& koniec = Pole(d, "DATA_DO");
    if (!koniec.IsNull() && koniec.AsDateTime() < Pole(d, "DATA_OD").AsDateTime())
        throw EKvnError(QStringLiteral("Data końca wcześniejsza od początku"));
    if (!koniec.IsNull() && !koniec.AsDateTime().date().isValid())
        koniec.Clear();
    Pole(d, "SADNI")
        .SetAsString(Tekst(d, "DNITYGODNIA").isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    Pole(d, "DLAZAKLADU").SetAsString(Liczba(d, "ZAKLAD") < 1 ? QStringLiteral("2") : QStringLiteral("1"));
    QStringList sql = {QStringLiteral("SELECT 1 FROM Prowizje"),
                       QStringLiteral("WHERE Grupa = :g AND Dotyczy = :t AND Klucz <> :k")};
    QVariantList params = {Liczba(d, "GRUPA"), dotyczy, Liczba(d, "KLUCZ")};
    if (Liczba(d, "FIRMA") > 0) {
        sql << QStringLiteral("AND Firma = :f");
        params << Liczba(d, "FIRMA");
    }
    sql << QStringLiteral("AND (Data_do IS NULL OR Data_do >= :od)");
    params << Dzien(Pole(d, "DATA_OD"));
    if (!koniec.IsNull()) {
        sql << QStringLiteral("AND Data_od <= :do");
        params << Dzien(koniec);
    }
    if (Jest(sql, params) &&
        !QuestionLines({QStringLiteral("UWAGA"),
                        QStringLiteral("Okres wazności opisu prowizji pokrywa się z innym opisem,"),
                        QStringLiteral("co może spowodować niejednoznaczność i błędy w rozliczeniach"),
                        QString(), QStringLiteral("Czy kontynuować zapis ?")}))
        throw EKvnAbort();
}

void TdmCennikiSprzedazy::ProwizjeZapisz() {
    KvnRegisterDataSet(this, *m_prowizje).SaveRow();
}

void TdmCennikiSprzedazy::ProwizjeAnuluj() {
    KvnRegisterDataSet(this, *m_prowizje).Cancel();
}

void TdmCennikiSprzedazy::ProwizjeUsun() {
    UsunBiezacyWiersz(this, *m_prowizje);
}

void TdmCennikiSprzedazy::PodlaczPozycjeProwizji() {
    m_pozycje->Close();
    if (!m_prowizje->Active() || m_prowizje->IsEmpty() || Liczba(*m_prowizje, "KLUCZ") <= 0)
        return;
    QStringList sql = {QStringLiteral("SELECT P.* FROM PozycjeProwizji P"),
                       QStringLiteral("LEFT JOIN CennikiSprzedazy C ON C.Klucz = P.Cennik"),
                       QStringLiteral("LEFT JOIN CenySprzedazy S ON S.Klucz = P.CenaSprzedazy"),
                       QStringLiteral("WHERE P.Prowizja = :p")};
    QVariantList params = {Liczba(*m_prowizje, "KLUCZ")};
    if (CennikProwizji > 0) {
        sql << QStringLiteral("AND P.Cennik = :c");
        params << CennikProwizji;
    }
    // In the order of the positions' list and item names, an item without a name under its
    // procedure's.
    sql << QStringLiteral(
               "ORDER BY C.Nazwa_PL, C.Nazwa, COALESCE(NULLIF(TRIM(S.Nazwa_PL), ''), (SELECT FIRST 1 "
               "PR.Nazwa_PL")
        << QStringLiteral("  FROM SkladnikiCen SK JOIN Procedury PR ON PR.Klucz = SK.Skladnik")
        << QStringLiteral("  WHERE SK.CenaSprzedazy = S.Klucz AND SK.Typ = 'R' ORDER BY SK.Skladnik))");
    m_pozycje->QuickExecSQL(sql, params);
}

void TdmCennikiSprzedazy::PozycjeProwizjiDolacz(int ACennik, int ACenaSprzedazy, double ACena, bool AApply) {
    if (!WstawianiePozycjiProwizji || !m_prowizje->Active() || m_prowizje->IsEmpty())
        return;
    const int prowizja = Liczba(*m_prowizje, "KLUCZ");
    if (!m_pozycje->Active())
        m_pozycje->QuickExecSQL({QStringLiteral("SELECT * FROM PozycjeProwizji WHERE Prowizja = :p")},
                                {prowizja});
    m_wstawianiePozycji = true;
    try {
        m_pozycje->Append();
    } catch (...) {
        m_wstawianiePozycji = false;
        throw;
    }
    m_wstawianiePozycji = false;
    Pole(*m_pozycje, "PROWIZJA").SetAsInteger(prowizja);
    Pole(*m_pozycje, "CENNIK").SetAsInteger(ACennik);
    Pole(*m_pozycje, "CENASPRZEDAZY").SetAsInteger(ACenaSprzedazy);
    Pole(*m_pozycje, "CENA").SetAsFloat(ACena);
    m_pozycje->Post();
    if (AApply)
        WTransakcji(this, [this] { m_pozycje->ApplyUpdates(0); });
}

// The firm of the definition of a position: the current definition's, read from the database only
// for another one.
int TdmCennikiSprzedazy::FirmaProwizji(int AProwizja) const {
    if (AProwizja <= 0)
        return 0;
    if (MaWiersz(*m_prowizje) && Liczba(*m_prowizje, "KLUCZ") == AProwizja)
        return Liczba(*m_prowizje, "FIRMA");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto firma =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT Firma FROM Prowizje WHERE Klucz = :p")}, {AProwizja},
                        QStringLiteral("FIRMA"));
    return firma && !query->IsEmpty() ? firma->AsInteger() : 0;
}

void TdmCennikiSprzedazy::PozycjeProwizjiUsun() {
    UsunBiezacyWiersz(this, *m_pozycje);
}
