#include "registers/patients/dmPacjenci.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncPersonFields.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbError.h"
#include "registers/lookups/KolumnyTabeli.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "registers/patients/dPacjenciSatelity.h"
#include "registers/patients/dPacjenciUnit.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

// A search lists only the columns the look-up shows and computes its texts from (the name with
// the date of death, PESEL, number, identity document, address; the phones and declarations come
// by key), and those a pick reads: a whole row of the table is many times wider, and the engine
// sorts what it reads. The chosen patient is read whole by key where it is picked to.
const QString kKolumnyListy = QStringLiteral(
    "SELECT P.KLUCZ, P.NAZWISKO, P.IMIE, P.DATAZGONU, P.PESEL, P.NUMER, P.DOWOD, P.ADRKODPOCZTOWY, "
    "P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL FROM Pacjenci P");
const QString kWszystkieKolumny = QStringLiteral("SELECT P.* FROM Pacjenci P");
// The dataset of such a list keeps the rest of its statement and its values, to read the same
// rows whole before one of them is changed.
const char* const kResztaSzukania = "kvnResztaSzukania";
const char* const kWartosciSzukania = "kvnWartosciSzukania";

// The memo record of PACJENCI.DANE: field; type; size; section; key.
const QStringList kStrukturaDanych = [] {
    QStringList lines = {
        QStringLiteral("ImieOjca;C;30;Osobowe;ImieOjca"),
        QStringLiteral("ImieMatki;C;30;Osobowe;ImieMatki"),
        QStringLiteral("StanCywilny;C;1;Osobowe;StanCywilny"),
        QStringLiteral("NazwiskoPanienskie;C;30;Osobowe;NazwiskoPanienskie"),
        QStringLiteral("Wyksztalcenie;C;1;Osobowe;Wyksztalcenie"),
        QStringLiteral("GrupaKrwi;C;5;Medyczne;GrupaKrwi"),
        QStringLiteral("Firma;C;3;Ubezpieczenia;Firma"),
        QStringLiteral("Roduroz;C;30;Ubezpieczenia;Roduroz"),
        QStringLiteral("Legitymacja;C;30;Ubezpieczenia;Legitymacja"),
        QStringLiteral("Frm_nazwa;C;50;MiejscePracy;Frm_nazwa"),
        QStringLiteral("Frm_NIP;C;20;MiejscePracy;Frm_NIP"),
        QStringLiteral("Frm_NIP_TYP;C;1;MiejscePracy;Frm_NIP_TYP"),
        QStringLiteral("Frm_KodPoczt;C;6;MiejscePracy;Frm_KodPoczt"),
        QStringLiteral("Frm_Miejsc;C;30;MiejscePracy;Frm_Miejsc"),
        QStringLiteral("Frm_ulica;C;30;MiejscePracy;Frm_ulica"),
        QStringLiteral("Frm_dom;C;10;MiejscePracy;Frm_dom"),
        QStringLiteral("Frm_lokal;C;10;MiejscePracy;Frm_lokal"),
        QStringLiteral("Frm_telefon;C;30;MiejscePracy;Frm_telefon"),
        QStringLiteral("Zawod;C;30;MiejscePracy;Zawod"),
        QStringLiteral("Narazenia;C;30;MiejscePracy;Narazenia"),
    };
    for (const char* quadrant : {"LG", "LD", "PG", "PD"}) {
        for (const char* tooth : {"1", "2", "3", "4", "5", "6", "7", "8", "I", "II", "III", "IV", "V"}) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(quadrant), QLatin1String(tooth));
            lines << QStringLiteral("%1;C;3;Stomatologia;%1").arg(name);
        }
    }
    lines << QStringLiteral("Uzebienie_Uwagi;U;0;Stomatologia;Uzebienie_Uwagi");
    return lines;
}();

TKvnParamList* Zmienne() {
    TKvnProgram* program = TKvnProgram::Current();
    return program ? &program->Variables : nullptr;
}

bool ZmiennaLogiczna(const char* section, const char* key) {
    const TKvnParamList* v = Zmienne();
    return v && v->ReadAsBoolean(QString::fromLatin1(section), QString::fromLatin1(key), false);
}

// Trims a text in place; a null stays null.
void Przytnij(KvnField& field) {
    if (field.IsNull())
        return;
    const QString trimmed = field.AsString().trimmed();
    if (trimmed != field.AsString())
        field.SetAsString(trimmed);
}

// The named field of the first row; null when there is none.
QVariant Jeden(const QStringList& sql, const QVariantList& params, const QString& field) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto own = db.NewQuery();
    const auto value = db.QuickExecSQL(*own, sql, params, field);
    return value && !own->IsEmpty() ? value->Value() : QVariant();
}

bool Istnieje(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, sql, params);
}

// The patients whose phone contains the value, driven from the phones and joined to the patients
// by key, never a look into the phones for every patient. A value of at least four characters
// that has no letters (CONTAINING ignores case only for letters) is first narrowed to the
// patients holding its first four characters in TELEFONY_FRAGMENTY; the phones found are then
// tested as every phone would be, so the answer is the same as that of the plain scan.
QString TelefonZawiera(const QString& value, QVariantList& params) {
    // Characters outside the basic plane take two places in a QString but one in the database.
    const bool bezLiter = value.toUpper() == value && value.toLower() == value &&
                          std::none_of(value.begin(), value.end(), [](QChar c) { return c.isSurrogate(); });
    if (value.size() >= 4 && bezLiter) {
        params << value.left(4) << value;
        return QStringLiteral(
            "JOIN (SELECT DISTINCT F.Dotyczy FROM Telefony_fragmenty F JOIN Telefony T ON T.TypDotyczy = 'C' "
            "AND T.Dotyczy = F.Dotyczy WHERE F.Fragment = :p AND T.Telefon CONTAINING :p) TT ON TT.Dotyczy = "
            "P.Klucz");
    }
    params << value;
    // The owner-kind index would read every patient's phones in key order, slower than the
    // table in its own order: the kind is compared as an expression to keep it out.
    return QStringLiteral(
        "JOIN (SELECT DISTINCT T.Dotyczy FROM Telefony T WHERE T.TypDotyczy || '' = 'C' AND "
        "T.Telefon CONTAINING :p) TT ON TT.Dotyczy = P.Klucz");
}

// The four forms in which a typed word may begin a name: first letter capitalised, as typed,
// the upper-cased column against the upper-cased word, the column against the upper-cased word.
QString PoczatekSlowa(const QString& column, const QString& word, QVariantList& params) {
    const QString stored = TranslatePolish(word, true);
    params << TranslatePolish(CapitalizeFirst(word), true) << stored << stored.toUpper() << stored.toUpper();
    return QStringLiteral("(%1 STARTING WITH :p OR %1 STARTING WITH :p OR UPPER(%1) STARTING WITH :p OR %1 "
                          "STARTING WITH :p)")
        .arg(column);
}

// A list of a search holds only some columns: before a row of it is changed, the same rows are
// read again whole (as another workstation left them) and the row is found again by its key.
void UzupelnijListe(TKvnClientDataSet& pacjenci) {
    const QVariant reszta = pacjenci.property(kResztaSzukania);
    if (!reszta.isValid() || !pacjenci.Active())
        return;
    const QVariant klucz = pacjenci.IsEmpty() ? QVariant() : pacjenci.FieldByName(kKlucz).AsVariant();
    const QVariantList params = pacjenci.property(kWartosciSzukania).toList();
    pacjenci.Close();
    pacjenci.setProperty(kResztaSzukania, QVariant());
    pacjenci.setProperty(kWartosciSzukania, QVariant());
    pacjenci.QuickExecSQL(QStringList{kWszystkieKolumny} + reszta.toStringList(), params);
    if (klucz.isValid() && !pacjenci.Locate(kKlucz, klucz))
        throw EKvnError(
            QStringLiteral("Pacjenta zmieniono lub usunięto na innym stanowisku, wyszukaj go ponownie"));
}

} // namespace

const QString TdmPacjenci::kSeriaNumerowPacjentow = QStringLiteral("PACJENCI.NUMER");

void TdmPacjenci::OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz) {
    AZbior.QuickExecSQL(
        {QStringLiteral("SELECT * FROM Pacjenci P"), QStringLiteral("WHERE P.Klucz = :klucz")}, {AKlucz});
}

bool TdmPacjenci::PoradniaMaPacjentow(int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QDateTime dzisiaj(db.ServerTime().date(), QTime(0, 0));
    auto q = db.NewQuery();
    const auto ile =
        db.QuickExecSQL(*q,
                        {QStringLiteral("SELECT COUNT(pacjent) AS Ile FROM PacjenciPoradni"),
                         QStringLiteral("WHERE zaklad = :zaklad AND (koniec IS NULL OR koniec > :koniec)")},
                        {AZaklad, dzisiaj}, QStringLiteral("ILE"));
    return ile && ile->AsInteger() > 0;
}

TdmPacjenci::TdmPacjenci(QObject* owner) : QObject(owner) {
    TKvnProgram* program = TKvnProgram::Current();
    m_programId = program ? program->ProgramId : QString();
    UtworzPacjentow();
    UtworzSatelity();
    UtworzKarty();
}

TdmPacjenci::~TdmPacjenci() = default;

TKvnClientDataSet* TdmPacjenci::NowyZbior(const QString& name, TKvnDataSetProvider*& provider) {
    return NowyZbiorRejestru(this, name, provider);
}

void TdmPacjenci::UtworzPacjentow() {
    TKvnDataSetProvider* provider = nullptr;
    m_pacjenci = NowyZbior(QStringLiteral("Pacjenci"), provider);
    m_pacjenci->KvnCalcMode = kvncmOnProvider;
    m_pacjenci->KvnRemoteCalcCount = 20;
    m_pacjenci->KvnKeyCalcFields = kKlucz;
    m_pacjenci->SetKvnCalcDependency(ZaleznosciPacjentow());
    m_pacjenci->SetKvnDictionaryList({QStringLiteral("Zwrot_grzeczn=ZwrotyGrzecznosciowe")});
    m_pacjenci->SavePostDataToLog = true;
    m_pacjenci->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaPacjentow(*m_pacjenci);

    m_pacjenci->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (!PoOtwarciuPacjenta)
            return;
        try {
            PoOtwarciuPacjenta(d);
        } catch (...) {
            // A failing outside hook must not keep the patient from opening; it is not called again.
            PoOtwarciuPacjenta = nullptr;
        }
    };
    m_pacjenci->AfterClose = [this](KvnDataSet&) { PoZamknieciu(); };
    m_pacjenci->BeforeInsert = [this](KvnDataSet&) { UzupelnijListe(*m_pacjenci); };
    m_pacjenci->AfterInsert = [this](KvnDataSet&) { PoWstawieniu(); };
    m_pacjenci->BeforeEdit = [this](KvnDataSet&) {
        UzupelnijListe(*m_pacjenci);
        // A handler of its own takes the place of the dataset's data test before an edit.
        m_pacjenci->KvnDataTest(kvntmBeforeEdit);
    };
    m_pacjenci->AfterEdit = [this](KvnDataSet&) { PoEdycji(); };
    m_pacjenci->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_pacjenci->BeforeDelete = [this](KvnDataSet&) {
        UzupelnijListe(*m_pacjenci);
        PrzedUsunieciem();
    };
    m_pacjenci->AfterScroll = [this](KvnDataSet&) {
        if (SynchronizacjaTelefonow)
            PodlaczTelefonyPacjenta();
    };
    m_pacjenci->OnCalcFields = [this](KvnDataSet&) {
        TKvnFields& fields = m_pacjenci->KvnFields();
        PacjenciOblicz(fields);
        TKvnField* kiedy = fields.FindField(QStringLiteral("Zl_na_kiedy"));
        if (!kiedy || kiedy->IsNull())
            return;
        const QDateTime czas = kiedy->AsDateTime();
        fields.FieldByName(QStringLiteral("Zl_na_kiedy_bez_godz")).FValue = czas.date();
        fields.FieldByName(QStringLiteral("Zl_na_kiedy_godz")).FValue = czas.time();
    };
    m_pacjenci->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                              TKvnDataSetTestResult& result) {
        TestDanych(fields, mode, error, result);
    };
    m_pacjenci->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                          KvnReconcileAction&) { BladZapisu(error); };
    m_pacjenci->FieldByName(QStringLiteral("NazwImie")); // the calculated fields exist before the first open

    m_srcPacjenci = ZrodloZbioru(this, QStringLiteral("srcPacjenci"), m_pacjenci);
    m_pacjenciMemo = NowyZapisPola(this, QStringLiteral("PacjenciMemo"), kStrukturaDanych, m_srcPacjenci,
                                   QStringLiteral("DANE"));

    m_kopiaPacjentow = new TKvnClientDataSet(this);
    m_kopiaPacjentow->setObjectName(QStringLiteral("KopiaPacjentow"));
    m_kopiaPacjentow->KvnCalcMode = kvncmStandard;
}

void TdmPacjenci::UtworzSatelity() {
    TKvnDataSetProvider* provider = nullptr;
    m_telefony = NowyZbior(QStringLiteral("TelefonyPacjenta"), provider);
    m_odpowiedzi = NowyZbior(QStringLiteral("Odpowiedzi_EWUS"), provider);
    m_poradnie = NowyZbior(QStringLiteral("PacjenciPoradni"), provider);
    m_apKolce = NowyZbior(QStringLiteral("Ap_kolce"), provider);
    m_uprawnienia = NowyZbior(QStringLiteral("UprawnieniaDodPacjenta"), provider);
    m_pomiary = NowyZbior(QStringLiteral("PomiaryPacjentow"), provider);
    m_eRozliczenia = NowyZbior(QStringLiteral("ERozliczenia"), provider);
    m_wydanieDok = NowyZbior(QStringLiteral("WydanieDok"), provider);
    m_telefony->SaveUserDataOnChanges = true;

    m_telefony->AfterInsert = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QStringLiteral("C"));
        d.FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(m_klucz);
        if (ZmiennaLogiczna("Wskazniki", "NowyTelDoSMS"))
            d.FieldByName(QStringLiteral("SMSY")).SetAsString(QStringLiteral("T"));
    };
    m_telefony->BeforePost = [this](KvnDataSet&) { TelefonPrzedZapisem(); };
    m_telefony->BeforeDelete = [](KvnDataSet&) {
        if (!Question(QStringLiteral("Czy usunąć telefon ?")))
            throw EKvnAbort();
    };
    m_telefony->AfterPost = [this](KvnDataSet&) {
        ZapiszSatelite(*m_telefony);
        UzgodnijTelefonPacjenta();
    };
    m_telefony->AfterDelete = m_telefony->AfterPost;

    DodajPolaSatelitow(*m_poradnie, *m_uprawnienia, *m_apKolce, *m_pomiary, *m_eRozliczenia, *m_odpowiedzi);
    m_poradnie->AfterInsert = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(m_klucz);
        d.FieldByName(QStringLiteral("REJESTRACJA")).SetAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    };
    m_poradnie->BeforePost = [this](KvnDataSet&) { PoradniaPrzedZapisem(); };
    m_poradnie->OnCalcFields = [](KvnDataSet& d) { PacjenciPoradniLicz(d); };

    m_uprawnienia->AfterInsert = [this](KvnDataSet& d) {
        d.FieldByName(kKlucz).SetAsInteger(
            TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PACJENTA")));
        d.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(m_klucz);
    };
    m_uprawnienia->BeforePost = [this](KvnDataSet&) { UprawnieniePrzedZapisem(); };
    m_uprawnienia->BeforeDelete = [](KvnDataSet&) {
        if (!Question(QStringLiteral("Czy usunąć dodatkowe uprawnienie ?")))
            throw EKvnAbort();
    };
    m_uprawnienia->AfterPost = [this](KvnDataSet&) {
        ZapiszSatelite(*m_uprawnienia);
        UzgodnijTelefonPacjenta();
    };
    m_uprawnienia->AfterDelete = m_uprawnienia->AfterPost;
    m_uprawnienia->OnCalcFields = [](KvnDataSet& d) { UprawnieniaLicz(d); };
    m_apKolce->OnCalcFields = [](KvnDataSet& d) { ApKolceLicz(d); };
    m_pomiary->OnCalcFields = [](KvnDataSet& d) { PomiaryLicz(d); };
    m_eRozliczenia->OnCalcFields = [](KvnDataSet& d) { ERozliczeniaLicz(d); };
    m_odpowiedzi->OnCalcFields = [](KvnDataSet& d) { OdpowiedziLicz(d); };

    for (TKvnClientDataSet* d : {m_odpowiedzi, m_poradnie, m_wydanieDok, m_uprawnienia})
        d->AfterOpen = [](KvnDataSet& opened) { UstawFormatDaty(opened); };
    for (TKvnClientDataSet* d : {m_eRozliczenia, m_apKolce, m_pomiary})
        d->AfterOpen = [](KvnDataSet& opened) { UstawFormatDatyCzasu(opened); };
}

KvnDataSetState TdmPacjenci::StanPrzedZapisem() const {
    return static_cast<KvnDataSetState>(m_stanPrzedZapisem);
}

// --- Opening ---------------------------------------------------------------------------------

void TdmPacjenci::UstawPolaZlecen(bool dane, bool szczepienia) {
    const QStringList wszystkie = {QStringLiteral("Zl_na_kiedy"), QStringLiteral("ZK_nazwa"),
                                   QStringLiteral("OS_Nazwisko"), QStringLiteral("OS_Imie"),
                                   QStringLiteral("SzczNazwa")};
    QStringList zDanych;
    if (dane) {
        zDanych << QStringLiteral("Zl_na_kiedy") << QStringLiteral("ZK_nazwa");
        if (szczepienia)
            zDanych << QStringLiteral("SzczNazwa");
        else
            zDanych << QStringLiteral("OS_Nazwisko") << QStringLiteral("OS_Imie");
    }
    // A calculated field of a column's name hides the column, so a list query that fills these
    // fields gets them as data fields; every other opening makes them calculated again.
    for (const QString& name : wszystkie) {
        KvnField* field = m_pacjenci->FindField(name);
        const bool calculated = field && field->FieldKind() == KvnFieldKind::Calculated;
        const bool wanted = !zDanych.contains(name);
        if (field && calculated == wanted)
            continue;
        if (field)
            m_pacjenci->DetachField(field);
        if (!wanted)
            continue;
        const KvnFieldType type =
            name == QLatin1String("Zl_na_kiedy") ? KvnFieldType::DateTime : KvnFieldType::String;
        const int size = name == QLatin1String("ZK_nazwa")      ? 60
                         : name == QLatin1String("OS_Nazwisko") ? 60
                         : name == QLatin1String("OS_Imie")     ? 50
                         : name == QLatin1String("SzczNazwa")   ? 100
                                                                : 0;
        m_pacjenci->AddField(name, type, size, KvnFieldKind::Calculated);
    }
}

void TdmPacjenci::OtworzPacjentow(const QStringList& sql, const QVariantList& params) {
    m_pacjenci->Close();
    m_pacjenci->setProperty(kResztaSzukania, QVariant());
    m_pacjenci->setProperty(kWartosciSzukania, QVariant());
    m_pacjenci->QuickExecSQL(sql, params);
}

void TdmPacjenci::SetKluczPacjenta(int key) {
    m_klucz = key == 0 ? TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PACJENTA")) : key;
    // Read again also when the patient is current already: the caller acts on what the database
    // holds now, which another workstation may have changed since.
    m_pacjenci->Close();
    UstawPolaZlecen(false, false);
    OtworzPacjentow({QStringLiteral("SELECT * FROM Pacjenci"), QStringLiteral("WHERE klucz = :klucz")},
                    {m_klucz});
    if (key != 0)
        return;
    m_pacjenci->Append();
    m_pacjenci->FieldByName(kKlucz).SetAsInteger(m_klucz);
}

void TdmPacjenci::PacjenciOtworz(const QString& APeselNumer, const QString& ATyp) {
    m_pacjenci->Close();
    UstawPolaZlecen(false, false);
    const QString warunek = ATyp == QLatin1String("P") ? QStringLiteral("WHERE pesel = :ps")
                                                       : QStringLiteral("WHERE numer = :ps");
    OtworzPacjentow({QStringLiteral("SELECT * FROM Pacjenci"), warunek}, {APeselNumer});
    m_klucz = m_pacjenci->IsEmpty() ? 0 : m_pacjenci->FieldByName(kKlucz).AsInteger();
}

void TdmPacjenci::PacjenciOtworz(TKvnOpenDataObject& o) {
    m_pacjenci->Close();
    UstawPolaZlecen(false, false);
    const QString stan = o.State();
    if (stan == QLatin1String("SMSMAIL")) {
        OtworzSmsMail(o);
        return;
    }
    QVariantList params;
    if (stan == QLatin1String("SZUKANIE")) {
        QString join;
        const QString warunek = WarunekSzukania(o, params, join);
        if (warunek.isEmpty())
            return;
        const QStringList reszta = {join, QStringLiteral("WHERE P.Klucz <> 0 AND ") + warunek,
                                    QStringLiteral("ORDER BY P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie")};
        OtworzPacjentow(QStringList{kKolumnyListy} + reszta, params);
        m_pacjenci->setProperty(kResztaSzukania, reszta);
        m_pacjenci->setProperty(kWartosciSzukania, params);
        return;
    }
    if (stan != QLatin1String("DRUKWYKAZUPACJENTOW"))
        return;
    const QString warunek = WarunekWykazu(o, params);
    QString order = o.FieldByName(QStringLiteral("Order"))->AsString();
    if (order.isEmpty())
        order = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie");
    OtworzPacjentow({QStringLiteral("SELECT P.* FROM Pacjenci P"),
                     QStringLiteral("WHERE P.Klucz > 0") +
                         (warunek.isEmpty() ? QString() : QStringLiteral(" AND ") + warunek),
                     QStringLiteral("ORDER BY ") + order},
                    params);
}

const QHash<QString, bool>& TdmPacjenci::KolumnyPacjentow() {
    if (m_kolumny.isEmpty())
        m_kolumny = KolumnyTabeli(QStringLiteral("PACJENCI"));
    return m_kolumny;
}

QString TdmPacjenci::WarunekRodzaju(const QString& rodzaj, const QString& wartosc, QVariantList& params,
                                    QString& join) {
    const QString stored = TranslatePolish(wartosc, true);
    if (rodzaj == QLatin1String("DEKLARACJA")) {
        bool ok = false;
        const int numer = wartosc.trimmed().toInt(&ok);
        if (!ok || numer == 0)
            throw EKvnError(QStringLiteral("Brak lub błędny numer deklaracji"));
        params << QString::number(numer);
        return QStringLiteral(
            "EXISTS (SELECT 1 FROM DeklaracjeNFZ D WHERE D.Pacjent = P.Klucz AND D.Numer = :p)");
    }
    if (rodzaj == QLatin1String("INNE_DOKUMENTY")) {
        params << stored.toUpper();
        return QStringLiteral("UPPER(P.Inne_dokumenty) CONTAINING :p");
    }
    if (rodzaj == QLatin1String("TELEFON")) {
        join = TelefonZawiera(stored, params);
        return QStringLiteral("TT.Dotyczy = P.Klucz");
    }
    if (rodzaj == QLatin1String("CZLONEK")) {
        params << stored;
        return QStringLiteral("EXISTS (SELECT 1 FROM Czlonkowie_spoldzielni C WHERE C.TypDotyczy = 'C' AND "
                              "C.Dotyczy = P.Klucz AND CAST(C.Numer AS VARCHAR(20)) CONTAINING :p)");
    }
    // Any other kind must name a column of the table; the name reaches the text only then.
    const auto column = KolumnyPacjentow().constFind(rodzaj);
    if (column == KolumnyPacjentow().constEnd())
        throw EKvnError(QStringLiteral("Nieznany rodzaj wyszukiwania : ") + rodzaj);
    QString value = stored;
    if (rodzaj == QLatin1String("PESEL") && value.contains(u';'))
        value = value.left(value.indexOf(u';'));
    if (column.value()) {
        params << value.toUpper();
        return QStringLiteral("UPPER(P.%1) STARTING WITH :p").arg(rodzaj);
    }
    params << value.trimmed();
    return QStringLiteral("P.%1 = :p").arg(rodzaj);
}

QString TdmPacjenci::WarunekSzukania(TKvnOpenDataObject& o, QVariantList& params, QString& join) {
    QStringList warunki;
    QString slowa = o.FieldByName(QStringLiteral("NazwiskoImie"))->AsString().trimmed();
    const QString rodzaj = o.FieldByName(QStringLiteral("Rodzaj"))->AsString().trimmed().toUpper();
    const QString pozostale = o.FieldByName(QStringLiteral("Pozostale"))->AsString().trimmed();
    if (!slowa.isEmpty()) {
        const QString nazwisko = CutToken(slowa, u' ');
        const QString imie = CutToken(slowa, u' ').trimmed();
        const QString ulica = CutToken(slowa, u' ').trimmed();
        warunki << PoczatekSlowa(QStringLiteral("P.Nazwisko"), nazwisko, params);
        if (!imie.isEmpty())
            warunki << PoczatekSlowa(QStringLiteral("P.Imie"), imie, params);
        if (!ulica.isEmpty()) {
            const QString adr = PoczatekSlowa(QStringLiteral("P.AdrUlica"), ulica, params);
            const QString msz = PoczatekSlowa(QStringLiteral("P.MszUlica"), ulica, params);
            warunki << QStringLiteral("(%1 OR %2)").arg(adr, msz);
        }
    } else if (!rodzaj.isEmpty() && !pozostale.isEmpty()) {
        warunki << WarunekRodzaju(rodzaj, pozostale, params, join);
    }
    const int poradnia = o.FieldByName(QStringLiteral("PoradniaPacjenta"))->AsInteger();
    if (o.FieldByName(QStringLiteral("PacjenciPoradni"))->AsBoolean() && poradnia > 0) {
        bool ok = false;
        const int numer = o.FieldByName(QStringLiteral("NumerPoradni"))->AsString().trimmed().toInt(&ok);
        QString warunek = QStringLiteral(
            "EXISTS (SELECT 1 FROM PacjenciPoradni PP WHERE PP.Pacjent = P.Klucz AND PP.Zaklad = :p");
        params << poradnia;
        if (ok && numer >= 1) {
            warunek += QStringLiteral(" AND PP.Numer = :p");
            params << numer;
        }
        warunki << warunek + u')';
    }
    if (warunki.isEmpty())
        return {};
    const QString aktywnosc = o.FieldByName(QStringLiteral("Aktywnosc"))->AsString().trimmed();
    if (aktywnosc == QLatin1String("T"))
        warunki << QStringLiteral("(P.Aktywny IS NULL OR P.Aktywny = 'T')");
    else if (aktywnosc == QLatin1String("N"))
        warunki << QStringLiteral("P.Aktywny = 'N'");
    return warunki.join(QStringLiteral(" AND "));
}

QString TdmPacjenci::WarunekWykazu(TKvnOpenDataObject& o, QVariantList& params) {
    QStringList warunki;
    const QDate dzien = o.FieldByName(QStringLiteral("DataEWUS"))->AsDateTime().date();
    const QDateTime od(dzien, QTime());
    const QDateTime doDnia(dzien.addDays(1), QTime());
    const QString odpowiedz = QStringLiteral(
        "EXISTS (SELECT 1 FROM Odpowiedzi_ewus E WHERE E.Pacjent = P.Klucz AND E.Data_cwu >= :p AND "
        "E.Data_cwu < :p AND %1)");
    const auto dzienOdpowiedzi = [&](const QString& warunek) {
        params << od << doDnia;
        return odpowiedz.arg(warunek);
    };
    const QString brakPotwierdzenia = QStringLiteral("E.Test_cwu IN ('11', 'OSW', 'OSO')");
    switch (o.FieldByName(QStringLiteral("TrybEWUS"))->AsInteger()) {
    case 1:
        warunki << dzienOdpowiedzi(QStringLiteral("E.Test_cwu = '11'"));
        break;
    case 2:
        warunki << dzienOdpowiedzi(QStringLiteral("E.Test_cwu = 'OSW'"));
        break;
    case 3:
        warunki << dzienOdpowiedzi(QStringLiteral("E.Test_cwu = 'OSO'"));
        break;
    case 4:
        warunki << dzienOdpowiedzi(QStringLiteral("E.Test_cwu IN ('10', '0')"));
        break;
    case 5:
        warunki << QStringLiteral("NOT ") + dzienOdpowiedzi(brakPotwierdzenia);
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM Zlecenia Z WHERE Z.Pacjent = P.Klucz AND Z.Typ IN ('B', 'G', "
            "'A') AND Z.Na_kiedy >= :p AND Z.Na_kiedy < :p AND Z.Dok_ubezp_typ_inst IS NOT NULL "
            "AND Z.Dok_ubezp_typ_inst <> '' AND Z.Dok_ubezp_typ_inst <> 'P')");
        params << od << doDnia;
        break;
    case 6:
        warunki << QStringLiteral("NOT ") + dzienOdpowiedzi(brakPotwierdzenia);
        warunki << QStringLiteral(
            "EXISTS (SELECT 1 FROM RuchPrzychodni R WHERE R.Pacjent = P.Klucz AND R.Prz_data >= :p "
            "AND R.Prz_data < :p AND R.Dok_ubezp_typ_inst IS NOT NULL AND "
            "R.Dok_ubezp_typ_inst <> '' AND R.Dok_ubezp_typ_inst <> 'P')");
        params << od << doDnia;
        break;
    case 7:
        warunki << dzienOdpowiedzi(
            QStringLiteral("(E.Dane CONTAINING 'nazwisko>[KW' OR UPPER(E.Dane) CONTAINING 'KWARANTANNA')"));
        break;
    default:
        break;
    }
    const QString sql = o.FieldByName(QStringLiteral("Sql"))->AsString().trimmed();
    if (!sql.isEmpty()) {
        warunki << u'(' + sql + u')';
        for (const QString& line : o.FieldByName(QStringLiteral("SqlParams"))->AsString().split(u'\n'))
            if (!line.trimmed().isEmpty())
                params << line.trimmed();
    }
    return warunki.join(QStringLiteral(" AND "));
}

void TdmPacjenci::OtworzSmsMail(TKvnOpenDataObject& o) {
    const auto pole = [&o](const char* name) { return o.FieldByName(QString::fromLatin1(name)); };
    QStringList warunki{QStringLiteral("P.Klucz > 0")};
    QVariantList params;
    const QString telefonSms =
        QStringLiteral("EXISTS (SELECT 1 FROM Telefony T WHERE T.TypDotyczy = 'C' AND T.Dotyczy = "
                       "P.Klucz AND T.Smsy = 'T' AND (T.Aktualny IS NULL OR T.Aktualny = 'T'))");
    const QString mail = QStringLiteral("(P.AdrMail IS NOT NULL AND P.AdrMail <> '')");
    if (pole("UwzgledniacTypSMSMail")->AsBoolean()) {
        const QString typ = pole("TypSMSMail")->AsString().trimmed();
        if (typ == QLatin1String("O"))
            warunki << QStringLiteral("(%1 OR %2)").arg(mail, telefonSms);
        else if (typ == QLatin1String("S"))
            warunki << telefonSms;
        else if (typ == QLatin1String("M"))
            warunki << mail;
    }
    const QString plec = pole("PlecPacjenta")->AsString().trimmed();
    if (!plec.isEmpty()) {
        warunki << QStringLiteral("P.Plec = :p");
        params << plec;
    }
    const int wiekOd = pole("WiekOd")->AsInteger();
    const int wiekDo = pole("WiekDo")->AsInteger();
    if (pole("WiekPacjenta")->AsBoolean() && (wiekOd > 0 || wiekDo > 0)) {
        const QString jednostka = pole("WiekDni")->AsBoolean()        ? QStringLiteral("DAY")
                                  : pole("WiekMiesiace")->AsBoolean() ? QStringLiteral("MONTH")
                                                                      : QStringLiteral("YEAR");
        const QString wiek =
            QStringLiteral("DATEDIFF(%1 FROM P.DataUrodzenia TO CURRENT_TIMESTAMP)").arg(jednostka);
        if (wiekOd > 0) {
            warunki << wiek + QStringLiteral(" >= :p");
            params << wiekOd;
        }
        if (wiekDo > 0) {
            warunki << wiek + QStringLiteral(" <= :p");
            params << wiekDo;
        }
    }
    const bool kolejki = pole("SMSMailUwzgledniajKolejki")->AsBoolean();
    const bool szczepienia = !kolejki && pole("SMSMailSzczepienia")->AsBoolean();
    QString from = QStringLiteral("FROM Pacjenci P");
    QString select = QStringLiteral("SELECT P.*");
    QString order = pole("Order")->AsString().trimmed();
    if (order.isEmpty())
        order = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie");
    QVariantList joinParams;
    if (kolejki) {
        select += QStringLiteral(", Zl.Na_kiedy AS Zl_na_kiedy, ZK.Nazwa AS ZK_nazwa, OS.Nazwisko AS "
                                 "OS_Nazwisko, OS.Imie AS OS_Imie");
        from += QStringLiteral(
            " JOIN Zlecenia Zl ON Zl.Pacjent = P.Klucz AND Zl.Typ IN ('B', 'G', 'A') AND Zl.Stan = :p"
            " LEFT JOIN Zaklady ZK ON ZK.Klucz = Zl.Wyk_zaklad LEFT JOIN Osoby OS ON OS.Klucz = Zl.Do_kogo");
        joinParams << (pole("SMSMailStan")->AsString().trimmed() == QLatin1String("E") ? QStringLiteral("E")
                                                                                       : QStringLiteral("D"));
        warunki << QStringLiteral("Zl.Na_kiedy >= :p AND Zl.Na_kiedy < :p");
        params << QDateTime(pole("SMSMailDataPocz")->AsDateTime().date(), QTime())
               << QDateTime(pole("SMSMailDataKon")->AsDateTime().date().addDays(1), QTime());
        if (pole("SMSMailZaklad")->AsInteger() > 0) {
            warunki << QStringLiteral("Zl.Wyk_zaklad = :p");
            params << pole("SMSMailZaklad")->AsInteger();
        }
        if (pole("SMSMailOsoba")->AsInteger() > 0) {
            warunki << QStringLiteral("Zl.Do_kogo = :p");
            params << pole("SMSMailOsoba")->AsInteger();
        }
        if (pole("SMSMailUrlopChoroba")->AsBoolean()) {
            const TKvnParamList* v = Zmienne();
            const int rodzaj = v ? v->ReadAsInteger(QStringLiteral("Wskazniki"),
                                                    QStringLiteral("RodzajNieobecnosciPrzychodni"), 0)
                                 : 0;
            const QString angaz = rodzaj <= 1   ? QStringLiteral(" AND N.Angaz > 0")
                                  : rodzaj == 2 ? QStringLiteral(" AND N.Angaz = 0")
                                                : QString();
            warunki
                << QStringLiteral(
                       "EXISTS (SELECT 1 FROM Nieobecnosci N WHERE N.Osoba = Zl.Do_kogo AND N.Poczatek <= "
                       "Zl.Na_kiedy AND N.Koniec >= CAST(Zl.Na_kiedy AS DATE)%1)")
                       .arg(angaz);
        }
        if (pole("BezTeleVorn")->AsBoolean())
            warunki << QStringLiteral(
                "((P.Teleklucz IS NULL OR P.Teleklucz = 0) OR (Zl.WPortalu IS NULL OR Zl.WPortalu = 0))");
        order = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, Zl.Na_kiedy");
        UstawPolaZlecen(true, false);
    } else if (szczepienia) {
        select += QStringLiteral(", Zl.Na_kiedy AS Zl_na_kiedy, ZK.Nazwa AS ZK_nazwa, PR.Nazwa AS SzczNazwa");
        from += QStringLiteral(
            " JOIN Zlecenia Zl ON Zl.Pacjent = P.Klucz AND Zl.Typ = 'E' AND Zl.Stan = 'D'"
            " JOIN Karta_pacjenta K ON K.Pacjent = P.Klucz AND K.Typ = 'S'"
            " JOIN Skladniki_kartyPac S ON S.Karta = K.Klucz AND S.Dotyczy = Zl.Klucz"
            " LEFT JOIN Zaklady ZK ON ZK.Klucz = Zl.Zlc_zaklad LEFT JOIN Procedury PR ON PR.Klucz = "
            "Zl.Procedura");
        warunki << QStringLiteral("Zl.Na_kiedy >= :p AND Zl.Na_kiedy < :p");
        params << QDateTime(pole("SMSMailSzczPocz")->AsDateTime().date(), QTime())
               << QDateTime(pole("SMSMailSzczKon")->AsDateTime().date().addDays(1), QTime());
        order = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, Zl.Na_kiedy");
        UstawPolaZlecen(true, true);
    }
    const int marketing = pole("SMSMarketing")->AsInteger();
    if (marketing == 1)
        warunki << QStringLiteral("P.Zgoda_marketing = 'T'");
    else if (marketing == 2)
        warunki << QStringLiteral("(P.Zgoda_marketing IS NULL OR P.Zgoda_marketing <> 'N')");
    const QString sql = pole("Sql")->AsString().trimmed();
    if (!sql.isEmpty()) {
        warunki << u'(' + sql + u')';
        for (const QString& line : pole("SqlParams")->AsString().split(u'\n'))
            if (!line.trimmed().isEmpty())
                params << line.trimmed();
    }
    OtworzPacjentow({select, from, QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
                     QStringLiteral("ORDER BY ") + order},
                    joinParams + params);
}

// --- Events of Pacjenci ----------------------------------------------------------------------

void TdmPacjenci::PoWstawieniu() {
    m_zgonPrzyEdycji = false;
    m_peselPrzyEdycji.clear();
    if (!m_pacjenci->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("IMPORT"),
                                                           false)) {
        m_pacjenci->FieldByName(QStringLiteral("UBEZPIECZENIE")).SetAsString(QStringLiteral("A"));
        if (ZmiennaLogiczna("Wskazniki", "NowiPacDoNFZ")) {
            TKvnProgram* program = TKvnProgram::Current();
            QString oddzial;
            if (program && program->OrgUnitKey() > 0) {
                const auto value =
                    Jeden({QStringLiteral("SELECT I.Oddzial FROM Zaklady Z"),
                           QStringLiteral("JOIN Instalacje_NFZ I ON I.Klucz = Z.Instalacja_nfz"),
                           QStringLiteral("WHERE Z.Klucz = :k")},
                          {program->OrgUnitKey()}, QStringLiteral("ODDZIAL"));
                oddzial = value.toString().trimmed();
            }
            if (oddzial.isEmpty() && Zmienne())
                oddzial = Zmienne()->ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"));
            m_pacjenci->FieldByName(QStringLiteral("KASACHORYCH")).SetAsString(oddzial.left(2));
        }
    }
    if (OZ_PoUtworzeniuPacjenta)
        OZ_PoUtworzeniuPacjenta(*m_pacjenci);
}

void TdmPacjenci::PoEdycji() {
    const KvnField& zgon = m_pacjenci->FieldByName(QStringLiteral("DATAZGONU"));
    m_zgonPrzyEdycji = !zgon.IsNull() && zgon.AsDateTime().isValid();
    m_peselPrzyEdycji = Tekst(m_pacjenci->FieldByName(QStringLiteral("PESEL")));
}

void TdmPacjenci::PoZamknieciu() {
    if (SynchronizacjaTelefonow)
        m_telefony->Close();
    m_odpowiedzi->Close();
    m_poradnie->Close();
    m_pomiary->Close();
}

void TdmPacjenci::PrzedZapisem() {
    KvnDataSet& d = *m_pacjenci;
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "ADRULICA", "ADRDOM", "ADRLOKAL", "PESEL",
                             "NIP", "NUMER", "DOWOD"})
        Przytnij(d.FieldByName(QString::fromLatin1(name)));
    // A patient without a number holds NULL: the unique index covers the given numbers only.
    KvnField& numer = d.FieldByName(QStringLiteral("NUMER"));
    if (!numer.IsNull() && numer.AsString().isEmpty())
        numer.Clear();
    KvnField& panstwo = d.FieldByName(QStringLiteral("ADRPANSTWO"));
    if (!panstwo.IsNull())
        panstwo.SetAsString(panstwo.AsString().toUpper());
    for (const char* name : {"ZAPISDOKCH", "UBEZPWAZNOSC"}) {
        KvnField& field = d.FieldByName(QString::fromLatin1(name));
        if (!field.IsNull() && field.AsFloat() == 0)
            field.Clear();
    }
    if (ImportZZewnatrz || BlokadaTestow)
        return;
    const TKvnParamList& stan = m_pacjenci->KvnDataSetCustomState();
    const auto flaga = [&stan](const char* key) {
        return stan.ReadAsBoolean(QStringLiteral("STAN"), QString::fromLatin1(key), false);
    };
    if (flaga("MEDYCZNE")) {
        QString bledy;
        TestyNFZPacjenta(*m_pacjenci, bledy);
        d.FieldByName(QStringLiteral("BLEDY_NFZ")).SetAsString(bledy.left(100));
        d.FieldByName(QStringLiteral("SPRAWDZONO_NFZ"))
            .SetAsDateTime(QDateTime::currentDateTime().addSecs(5));
    }
    if (!flaga("IMPORT") && !flaga("PRZETWARZANIE"))
        SprawdzDanePacjenta();
    if (OZ_PrzedZapisemPacjenta)
        OZ_PrzedZapisemPacjenta(*m_pacjenci);
}

void TdmPacjenci::SprawdzDanePacjenta() {
    KvnDataSet& d = *m_pacjenci;
    const auto pole = [&d](const char* name) -> KvnField& {
        return d.FieldByName(QString::fromLatin1(name));
    };
    UstalPlec(pole("IMIE"), pole("PESEL"), pole("PLEC"));
    if (PobierzIstniejacego())
        throw EKvnAbort();
    if (Tekst(pole("NAZWISKO")).isEmpty() || Tekst(pole("IMIE")).isEmpty() || Tekst(pole("PLEC")).isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwiska/imienia lub płci"));
    SprawdzIdentyfikacje();
    QString komunikat;
    if (!SprawdzPesel(d, komunikat))
        throw EKvnError(komunikat);
    if (!Tekst(pole("DOWOD")).isEmpty() && Tekst(pole("TYPDOWODU")).isEmpty())
        throw EKvnError(QStringLiteral("Brak typu dokumentu tożsamości"));
    SprawdzKodyTerytorialne();
    const TKvnParamList& stan = m_pacjenci->KvnDataSetCustomState();
    if (stan.ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"), false)) {
        static const QRegularExpression kodMiasta(QStringLiteral("^[0-9 ]*$"));
        if (!kodMiasta.match(pole("ADRKOD_MIASTA").AsString()).hasMatch() ||
            !kodMiasta.match(pole("MSZKOD_MIASTA").AsString()).hasMatch())
            throw EKvnError(QStringLiteral("Kod miejscowości musi być numeryczny"));
    }
    if (stan.ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("FINANSOWE"), false) &&
        !SprawdzNumerKonta(pole("KONTO").AsString()))
        throw EKvnError(QStringLiteral("Budowa konta nie spełnia standardu NBP"));
    SprawdzZmianePesel();
    NumerujPacjenta();
    m_pacjenci->KvnDataTest(kvntmBeforePost);
    ZamknijDeklaracjeZmarlego();
}

bool TdmPacjenci::PobierzIstniejacego() {
    const QString pesel = Tekst(m_pacjenci->FieldByName(QStringLiteral("PESEL")));
    if (!PobranieDlaPesel || m_pacjenci->State() != KvnDataSetState::Insert || pesel.isEmpty())
        return false;
    const auto inny =
        Jeden({QStringLiteral("SELECT klucz FROM Pacjenci"), QStringLiteral("WHERE Pesel = :pesel")}, {pesel},
              kKlucz);
    if (inny.toInt() <= 0)
        return false;
    if (!QuestionLines(
            {QStringLiteral("Istnieje już osoba o podanym PESEL"), QStringLiteral("Czy pobrać jego dane ?")}))
        return false;
    const int klucz = inny.toInt();
    m_pacjenci->Cancel();
    SetKluczPacjenta(klucz);
    return true;
}

void TdmPacjenci::SprawdzIdentyfikacje() {
    KvnDataSet& d = *m_pacjenci;
    const auto tekst = [&d](const char* name) { return Tekst(d.FieldByName(QString::fromLatin1(name))); };
    const bool szpital = m_pacjenci->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"),
                                                                           QStringLiteral("SZPITAL"), false);
    const KvnField& urodzony = d.FieldByName(QStringLiteral("DATAURODZENIA"));
    const QDate dzis = QDate::currentDate();
    const QDate pierwszy(dzis.year(), dzis.month(), 1);
    if (!szpital && tekst("PESEL").isEmpty() && !urodzony.IsNull() &&
        urodzony.AsDateTime().date().daysTo(pierwszy) > 181) {
        const bool dokument = !tekst("TYPDOWODU").isEmpty() && !tekst("DOWOD").isEmpty();
        if (!dokument && tekst("NUMER").isEmpty() &&
            !QuestionLines({QStringLiteral("Brak danych identyfikacyjnych osoby"),
                            QStringLiteral("(Pesel, dowód, paszport, numer, koordynacja, inne)"),
                            QStringLiteral("Czy NA PEWNO zapamiętać jej dane ?")}))
            throw EKvnAbort();
    }
    const QString typ = tekst("TYPDOWODU");
    if (typ != QLatin1String("2") && typ != QLatin1String("3"))
        return;
    if (tekst("ADRPANSTWO").isEmpty() &&
        !QuestionLines({QStringLiteral("Osoba jest identyfikowana na podstawie"),
                        QStringLiteral("paszportu / nr koordynacji a nie podano państwa"),
                        QStringLiteral("Czy tak ma zostać ?")}))
        throw EKvnAbort();
    if (!tekst("KASACHORYCH").isEmpty() &&
        !QuestionLines({QStringLiteral("Osoba jest identyfikowana na podstawie "),
                        QStringLiteral("paszportu / nr koordynacji i jednocześnie podano oddział NFZ"),
                        QStringLiteral("Czy tak ma zostać ?"),
                        QStringLiteral("(odpowiedź Nie spowoduje usunięcie danych o oddziale NFZ)")}))
        d.FieldByName(QStringLiteral("KASACHORYCH")).Clear();
}

void TdmPacjenci::SprawdzKodyTerytorialne() {
    KvnDataSet& d = *m_pacjenci;
    const QString a = Tekst(d.FieldByName(QStringLiteral("ADRKODTERYT")));
    const QString m = Tekst(d.FieldByName(QStringLiteral("MSZKODTERYT")));
    const auto gminaMiejskoWiejska = [](const QString& kod) { return kod.size() >= 7 && kod.at(6) == u'3'; };
    const QString bladTypu =
        QStringLiteral("W kodzie terytorialnym nie może występować\n\rtyp gminy 3 - gmina miejsko-wiejska");
    if (m_pacjenci->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("SZPITAL"),
                                                          false)) {
        if (Tekst(d.FieldByName(QStringLiteral("PESEL"))).isEmpty() &&
            !Question(QStringLiteral("Brak numeru Pesel, czy jest to pacjent NN ?")))
            throw EKvnAbort();
        if ((a.size() < 7 && m.size() < 7) || !PoprawnyKodTerytorialny(a) || !PoprawnyKodTerytorialny(m))
            throw EKvnError(
                QStringLiteral("Brak/błedny kod terytorialny\n\rPrzy braku danych proszę wpisać siedem "
                               "dziewiątek - 9999999"));
        if (gminaMiejskoWiejska(a) || gminaMiejskoWiejska(m))
            throw EKvnError(bladTypu);
        return;
    }
    if (a.isEmpty() && m.isEmpty())
        return;
    if (!PoprawnyKodTerytorialny(a) || !PoprawnyKodTerytorialny(m))
        throw EKvnError(QStringLiteral("Brak/błedny kod terytorialny"));
    if (gminaMiejskoWiejska(a) || gminaMiejskoWiejska(m))
        throw EKvnError(bladTypu);
}

void TdmPacjenci::SprawdzZmianePesel() {
    const QString pesel = Tekst(m_pacjenci->FieldByName(QStringLiteral("PESEL")));
    if (m_peselPrzyEdycji.isEmpty() || m_peselPrzyEdycji == pesel)
        return;
    if (!Istnieje({QStringLiteral("SELECT 1 FROM HistoriaXML"),
                   QStringLiteral("WHERE Pacjent = :p AND (Typ IS NULL OR Typ <> 'D')")},
                  {m_pacjenci->FieldByName(kKlucz).AsInteger()}))
        return;
    const TKvnParamList* v = Zmienne();
    const int zmiana =
        v ? v->ReadAsInteger(QStringLiteral("Wskazniki"), QStringLiteral("ZmianaPesela"), 0) : 0;
    if (zmiana == 0)
        throw EKvnError(
            QStringLiteral("Nie można zmienić numeru PESEL dla pacjenta, \n\rktórego wizyty w przychodni lub "
                           "hospitalizacje były już wysyłane do NFZ ! "));
    if (!Question(
            QStringLiteral("Istnieją wizyty w przychodni lub hospitalizacje dla pacjenta,\n\rktóre były już "
                           "wysyłane do NFZ ! \n\rCzy na pewno zmienić numer PESEL dla pacjenta ? ")))
        throw EKvnAbort();
}

void TdmPacjenci::NumerujPacjenta() {
    const bool automat = ZmiennaLogiczna("Domyslne", "AutomatNrPacjenta");
    KvnField& numer = m_pacjenci->FieldByName(QStringLiteral("NUMER"));
    const QString tekst = Tekst(numer);
    TKvnNumerator numerator(TdmDataBase::GlobalRequired());
    if (!tekst.isEmpty()) {
        bool ok = false;
        const qint64 wpisany = tekst.toLongLong(&ok);
        if (!ok) {
            if (automat)
                throw EKvnError(QStringLiteral("Numerem osoby musi być liczba"));
            return;
        }
        // A typed number raises the counter, so that the next automatic one follows it; without
        // automatic numbers too, since the database keeps no patient number above the counter.
        const bool nowy =
            m_pacjenci->State() == KvnDataSetState::Insert || numer.OldValue().toString().trimmed() != tekst;
        if (wpisany > 0 && automat)
            numerator.Next(kSeriaNumerowPacjentow, 0, wpisany);
        else if (wpisany > 0 && nowy)
            WTransakcji(this, [&] { numerator.Next(kSeriaNumerowPacjentow, 0, wpisany); });
        return;
    }
    if (!automat)
        return;
    // Numbers stored before the counter existed (or typed elsewhere) lift it; texts that are no
    // number are left out rather than converted.
    const auto najwiekszy =
        Jeden({QStringLiteral("SELECT MAX(CAST(TRIM(Numer) AS BIGINT)) AS NAJWIEKSZY FROM Pacjenci"),
               QStringLiteral("WHERE Klucz <> :k AND TRIM(Numer) SIMILAR TO '[0-9]{1,18}'")},
              {m_pacjenci->FieldByName(kKlucz).AsInteger()}, QStringLiteral("NAJWIEKSZY"));
    const qint64 floor = najwiekszy.toLongLong();
    numer.SetAsString(QString::number(numerator.Next(kSeriaNumerowPacjentow, floor)));
}

void TdmPacjenci::ZamknijDeklaracjeZmarlego() {
    if (!m_pacjenci->KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"),
                                                           false))
        return;
    const KvnField& zgon = m_pacjenci->FieldByName(QStringLiteral("DATAZGONU"));
    if (m_zgonPrzyEdycji || zgon.IsNull())
        return;
    const QDate dzien = zgon.AsDateTime().date();
    const int klucz = m_pacjenci->FieldByName(kKlucz).AsInteger();
    const QStringList warunek = {QStringLiteral("WHERE Pacjent = :p AND (Koniec IS NULL OR Koniec > :d)")};
    if (!Istnieje(QStringList{QStringLiteral("SELECT 1 FROM DeklaracjeNFZ")} + warunek, {klucz, dzien}))
        return;
    if (!Question(
            QStringLiteral(
                "Dla zmarłego pacjenta istnieją aktywne deklaracje !\n\rCzy zamknąć deklaracje z dniem ") +
            dzien.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ?")))
        return;
    ExecWithParams(QStringList{QStringLiteral("UPDATE DeklaracjeNFZ SET Koniec = :k")} + warunek,
                   {dzien, klucz, dzien});
}

void TdmPacjenci::TestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                             TKvnDataSetTestResult& result) {
    const int klucz = f.FieldByName(kKlucz).AsInteger();
    const auto tekst = [&f](const char* name) {
        return f.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    if (mode == kvntmBeforeDelete) {
        QString komunikat;
        if (!MoznaUsunac(QStringLiteral("C"), klucz, tekst("NAZWISKO") + u' ' + tekst("IMIE"), komunikat)) {
            error = komunikat;
            result = kvntrAbort;
        }
        return;
    }
    if (mode != kvntmBeforePost || ImportZZewnatrz)
        return;
    const struct {
        const char* kolumna;
        const char* komunikat;
    } unikalne[] = {{"PESEL", "Istnieje już Pesel : "},
                    {"NUMER", "Istnieje już numer : "},
                    {"NRUBEZPIECZ", "Istnieje już nr ubezpieczenia : "}};
    for (const auto& u : unikalne) {
        const QString wartosc = tekst(u.kolumna);
        if (wartosc.isEmpty())
            continue;
        if (Istnieje({QStringLiteral("SELECT 1 FROM Pacjenci WHERE %1 = :w AND Klucz <> :k")
                          .arg(QLatin1String(u.kolumna))},
                     {wartosc, klucz})) {
            error = QString::fromUtf8(u.komunikat) + wartosc;
            result = kvntrAbort;
            return;
        }
    }
    const QString dowod = tekst("DOWOD");
    if (!dowod.isEmpty() &&
        Istnieje(
            {QStringLiteral("SELECT 1 FROM Pacjenci WHERE Dowod = :d AND TypDowodu = :t AND Klucz <> :k")},
            {dowod, tekst("TYPDOWODU"), klucz})) {
        error = QStringLiteral("Istnieje już dokument tożsamości : ") + dowod;
        result = kvntrAbort;
    }
}

void TdmPacjenci::BladZapisu(const EKvnError& error) {
    const auto* fb = dynamic_cast<const FbError*>(&error);
    if (fb && fb->IsUniqueViolation() &&
        fb->Message().contains(QStringLiteral("PACJENCI_NUMER"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Istnieje już numer : ") +
                        Tekst(m_pacjenci->FieldByName(QStringLiteral("NUMER"))));
    throw EKvnError(error.Message());
}

void TdmPacjenci::PrzedUsunieciem() {
    m_pacjenci->KvnDataTest(kvntmBeforeDelete);
    const int klucz = m_pacjenci->FieldByName(kKlucz).AsInteger();
    ExecWithParams({QStringLiteral("DELETE FROM Telefony WHERE TypDotyczy = 'C' AND Dotyczy = :k")}, {klucz});
    for (const char* tabela : {"PacjenciPoradni", "UPRAWNIENIA_DODATKOWE", "WYSYLKI_PACJENTA", "POBRANE_SMS"})
        ExecWithParams({QStringLiteral("DELETE FROM %1 WHERE Pacjent = :k").arg(QLatin1String(tabela))},
                       {klucz});
}

// --- Save, cancel, delete, clear -------------------------------------------------------------

void TdmPacjenci::PacjenciZapisz() {
    const KvnDataSetState stan = m_pacjenci->State();
    m_stanPrzedZapisem = static_cast<int>(stan);
    WTransakcji(this, [this] {
        if (Edytowany(*m_pacjenci) && !m_pacjenci->KvnDataSetCustomState().ReadAsBoolean(
                                          QStringLiteral("STAN"), QStringLiteral("IMPORT"), false))
            UzupelnijDateUrodzenia(m_pacjenci->FieldByName(QStringLiteral("PESEL")),
                                   m_pacjenci->FieldByName(QStringLiteral("DATAURODZENIA")));
        KvnRegisterDataSet(this, *m_pacjenci).Save();
    });
    if (stan == KvnDataSetState::Insert && SynchronizacjaTelefonow)
        PodlaczTelefonyPacjenta();
}

void TdmPacjenci::PacjenciAnuluj() {
    const KvnDataSetState stan = AnulujWiersz(*m_pacjenci);
    m_stanPrzedZapisem = static_cast<int>(stan);
    if (stan == KvnDataSetState::Insert)
        m_klucz = 0;
}

void TdmPacjenci::PacjenciUsun() {
    // The patient is forgotten also when the database refused the deletion.
    const auto zapomnij = qScopeGuard([this] { m_klucz = 0; });
    UsunWiersz(this, *m_pacjenci);
}

void TdmPacjenci::PacjenciWyczysc() {
    KvnRegisterDataSet(this, *m_pacjenci).Clear();
    m_klucz = 0;
}

void TdmPacjenci::KopiujDanePacjenta() {
    if (!m_pacjenci->Active())
        return;
    if (!m_kopiaPacjentow->Active()) {
        m_kopiaPacjentow->ClearFields();
        static const QStringList pominiete = {QStringLiteral("STUDENT"), QStringLiteral("SZCZNAZWA"),
                                              QStringLiteral("BRAKEWUS"), QStringLiteral("CZLONEK"),
                                              QStringLiteral("NAZWIMIEWIEKADRESTEL")};
        for (const KvnField* field : m_pacjenci->Fields()) {
            if (pominiete.contains(field->FieldName().toUpper()))
                continue;
            m_kopiaPacjentow->AddField(field->FieldName(), field->DataType(), field->Size(),
                                       KvnFieldKind::Data);
        }
        m_kopiaPacjentow->CreateDataSet();
    }
    m_kopiaPacjentow->SetLogChanges(false);
    m_kopiaPacjentow->EmptyDataSet();
    m_kopiaPacjentow->Append();
    for (KvnField* target : m_kopiaPacjentow->Fields()) {
        const KvnField* source = m_pacjenci->FindField(target->FieldName());
        if (source && !source->IsNull())
            target->SetAsVariant(source->AsVariant());
    }
    m_kopiaPacjentow->Post();
}

// --- Phones and satellites -------------------------------------------------------------------

void TdmPacjenci::ZapiszSatelite(TKvnClientDataSet& dataSet) {
    if (dataSet.ChangeCount() == 0)
        return;
    WTransakcji(this, [&dataSet] { dataSet.ApplyUpdates(0); });
}

void TdmPacjenci::PodlaczTelefonyPacjenta() {
    m_telefony->Close();
    const int klucz = MaWiersz(*m_pacjenci) ? m_pacjenci->FieldByName(kKlucz).AsInteger() : 0;
    if (klucz > 0)
        m_telefony->QuickExecSQL({QStringLiteral("SELECT * FROM Telefony"),
                                  QStringLiteral("WHERE TypDotyczy = 'C' AND dotyczy = :dotyczy")},
                                 {klucz});
    m_odpowiedzi->Close();
    m_poradnie->Close();
    m_uprawnienia->Close();
    if (klucz <= 0)
        return;
    m_uprawnienia->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Uprawnienia_dodatkowe"), QStringLiteral("WHERE Pacjent = :p")},
        {klucz});
    m_uprawnienia->Last();
    m_odpowiedzi->QuickExecSQL({QStringLiteral("SELECT * FROM ODPOWIEDZI_EWUS"),
                                QStringLiteral("WHERE Pacjent = :p"), QStringLiteral("ORDER BY Data_cwu")},
                               {klucz});
    m_odpowiedzi->Last();
}

void TdmPacjenci::TelefonPrzedZapisem() {
    const QString telefon = m_telefony->FieldByName(QStringLiteral("TELEFON")).AsString().trimmed();
    if (telefon.isEmpty())
        throw EKvnError(QStringLiteral("Brak numeru telefonu"));
    if (m_telefony->FieldByName(QStringLiteral("ZAGRANICZNY")).AsString() == QLatin1String("T"))
        return;
    if (!IsPhoneNumber(telefon))
        throw EKvnError(QStringLiteral("Błędny numer telefonu"));
}

void TdmPacjenci::UzgodnijTelefonPacjenta() {
    if (!m_pacjenci->Active() || m_pacjenci->IsEmpty())
        return;
    QString tekst;
    if (MaWiersz(*m_telefony)) {
        const KvnBookmark biezacy = m_telefony->GetBookmark();
        m_telefony->DisableControls();
        for (m_telefony->First(); !m_telefony->Eof(); m_telefony->Next()) {
            if (m_telefony->FieldByName(QStringLiteral("AKTUALNY")).AsString() == QLatin1String("N"))
                continue;
            if (tekst.size() < 28)
                AddText(tekst, QStringLiteral(", "),
                        m_telefony->FieldByName(QStringLiteral("TELEFON")).AsString().trimmed());
        }
        m_telefony->GotoBookmark(biezacy);
        m_telefony->EnableControls();
    }
    KvnField& adrTelefon = m_pacjenci->FieldByName(QStringLiteral("ADRTELEFON"));
    tekst = tekst.left(30);
    if (tekst == adrTelefon.AsString())
        return;
    if (Edytowany(*m_pacjenci)) {
        adrTelefon.SetAsString(tekst);
        return;
    }
    m_pacjenci->Edit();
    adrTelefon.SetAsString(tekst);
    PacjenciZapisz();
}

QString TdmPacjenci::TelefonSMS() {
    if (!SynchronizacjaTelefonow || !m_telefony->Active())
        return {};
    for (m_telefony->First(); !m_telefony->Eof(); m_telefony->Next()) {
        if (m_telefony->FieldByName(QStringLiteral("AKTUALNY")).AsString() == QLatin1String("N") ||
            m_telefony->FieldByName(QStringLiteral("SMSY")).AsString() != QLatin1String("T"))
            continue;
        const QString numer = NormalizePhone(m_telefony->FieldByName(QStringLiteral("TELEFON")).AsString());
        if (!numer.isEmpty())
            return numer;
    }
    return {};
}

void TdmPacjenci::PoradniaPrzedZapisem() {
    KvnField& numer = m_poradnie->FieldByName(QStringLiteral("NUMER"));
    KvnField& koniec = m_poradnie->FieldByName(QStringLiteral("KONIEC"));
    if (!numer.IsNull() && numer.AsInteger() == 0)
        numer.Clear();
    if (!koniec.IsNull() && koniec.AsFloat() == 0)
        koniec.Clear();
    const int zaklad = m_poradnie->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
    const QString seria = QStringLiteral("PACJENCIPORADNI.NUMER.") + QString::number(zaklad);
    TKvnNumerator numerator(TdmDataBase::GlobalRequired());
    if (numer.AsInteger() < 1) {
        const auto najwiekszy = Jeden({QStringLiteral("SELECT MAX(Numer) AS NAJWIEKSZY FROM PacjenciPoradni"),
                                       QStringLiteral("WHERE Zaklad = :z")},
                                      {zaklad}, QStringLiteral("NAJWIEKSZY"));
        numer.SetAsInteger(int(numerator.Next(seria, najwiekszy.toLongLong())));
        return;
    }
    // Under the clinic's series lock: no other workstation can store the same number meanwhile.
    numerator.Next(seria, 0, numer.AsInteger());
    if (Istnieje({QStringLiteral("SELECT 1 FROM PacjenciPoradni"),
                  QStringLiteral("WHERE Zaklad = :z AND Numer = :n AND Pacjent <> :p")},
                 {zaklad, numer.AsInteger(), m_poradnie->FieldByName(QStringLiteral("PACJENT")).AsInteger()}))
        throw EKvnError(QStringLiteral("Istnieje już podany numer pacjenta poradni"));
}

void TdmPacjenci::PacjenciPoradniZapisz() {
    KvnRegisterDataSet(this, *m_poradnie).Save();
}

void TdmPacjenci::UprawnieniePrzedZapisem() {
    const auto tekst = [this](const char* name) {
        return m_uprawnienia->FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    const QString kod = tekst("UPRAWNIENIE_PO");
    if (kod.isEmpty())
        throw EKvnError(QStringLiteral("Brak rodzaju uprawnienia"));
    if (tekst("DOK_PO_NAZWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy dokumentu potwierdzającego uprawnienia"));
    const KvnField& wystawiony = m_uprawnienia->FieldByName(QStringLiteral("DOK_PO_DATA_WYST"));
    if (wystawiony.IsNull() || wystawiony.AsFloat() == 0)
        throw EKvnError(QStringLiteral("Brak daty wystawienia dokumentu potwierdzającego uprawnienia"));
    if (kod.size() == 1 && QStringLiteral("ABCDEFG").contains(kod))
        throw EKvnError(QStringLiteral("Wybrano nagłówek zamiast właściwego uprawnienia"));
    if (Istnieje({QStringLiteral("SELECT 1 FROM Uprawnienia_dodatkowe"),
                  QStringLiteral("WHERE Pacjent = :p AND Uprawnienie_po = :u AND Klucz <> :k")},
                 {m_uprawnienia->FieldByName(QStringLiteral("PACJENT")).AsInteger(), kod,
                  m_uprawnienia->FieldByName(kKlucz).AsInteger()}))
        throw EKvnError(QStringLiteral("Istnieje już takie uprawnienie dla pacjenta"));
}

// --- Measurements and documentation release --------------------------------------------------

void TdmPacjenci::PomiaryOtworz(TKvnOpenDataObject& o) {
    const QDate od = o.FieldByName(QStringLiteral("PoczatekPomiarow"))->AsDateTime().date();
    const QDate koniec = o.FieldByName(QStringLiteral("KoniecPomiarow"))->AsDateTime().date();
    QStringList sql = {QStringLiteral("SELECT * FROM Pomiary_pacjentow"),
                       QStringLiteral("WHERE Pacjent = :p AND Czas >= :p AND Czas < :p")};
    QVariantList params = {m_klucz, QDateTime(od, QTime()), QDateTime(koniec.addDays(1), QTime())};
    QStringList rodzaje;
    for (const QString& rodzaj : o.FieldByName(QStringLiteral("RodzajePomiarow"))->AsString().split(u';'))
        if (!rodzaj.trimmed().isEmpty())
            rodzaje << rodzaj.trimmed();
    if (!rodzaje.isEmpty()) {
        QStringList znaki;
        for (const QString& rodzaj : rodzaje) {
            znaki << QStringLiteral(":p");
            params << rodzaj;
        }
        sql << QStringLiteral("AND Rodzaj IN (") + znaki.join(QStringLiteral(", ")) + u')';
    }
    sql << QStringLiteral("ORDER BY czas");
    m_pomiary->QuickExecSQL(sql, params);
    m_pomiary->Last();
}

void TdmPacjenci::WydanieDokOtworz() {
    m_wydanieDok->QuickExecSQL({QStringLiteral("SELECT * FROM WYDANIE_DOKUMENTACJI"),
                                QStringLiteral("WHERE Pacjent = :p"), QStringLiteral("ORDER BY Pacjent, Lp")},
                               {m_klucz});
    m_wydanieDok->Last();
}

void TdmPacjenci::WydanieDokAppend() {
    if (!m_wydanieDok->Active())
        WydanieDokOtworz();
    const auto lp =
        Jeden({QStringLiteral("SELECT MAX(Lp) AS LP FROM WYDANIE_DOKUMENTACJI WHERE Pacjent = :p")},
              {m_klucz}, QStringLiteral("LP"));
    const QDate dzis = QDate::currentDate();
    m_wydanieDok->Append();
    const auto pole = [this](const char* name) -> KvnField& {
        return m_wydanieDok->FieldByName(QString::fromLatin1(name));
    };
    pole("PACJENT").SetAsInteger(m_klucz);
    pole("LP").SetAsInteger(lp.toInt() + 1);
    pole("DATA").SetAsDateTime(QDateTime(dzis, QTime()));
    pole("SPOSOB").SetAsString(QStringLiteral("W"));
    pole("OKRES_OD").SetAsDateTime(QDateTime(dzis.addDays(-90), QTime()));
    pole("OKRES_DO").SetAsDateTime(QDateTime(dzis, QTime()));
    if (MaWiersz(*m_pacjenci))
        pole("KOMU").SetAsString(m_pacjenci->FieldByName(QStringLiteral("NazwImieAdres")).AsString());
    TKvnProgram* program = TKvnProgram::Current();
    if (program)
        pole("KTO").SetAsString(program->UserName);
    pole("PODSTAWA").SetAsString(QStringLiteral("Prawa pacjenta"));
}

void TdmPacjenci::WydanieDokZapisz() {
    KvnRegisterDataSet(this, *m_wydanieDok).Save();
}

void TdmPacjenci::WydanieDokAnuluj() {
    KvnRegisterDataSet(this, *m_wydanieDok).Cancel();
}

void TdmPacjenci::WydanieDokUsun() {
    UsunBiezacyWiersz(this, *m_wydanieDok);
}

void TdmPacjenci::WydanieDokWyczysc() {
    KvnRegisterDataSet(this, *m_wydanieDok).Clear();
}
