#include "orders/laboratory/dLaboratorium.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/memodata/KvnMemoRecordField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFuncLab.h"
#include "orders/data/WarunkiZapytania.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace {

// The module's conditions name their parameters "w0", "w1", ...; none reads as always true.
struct Warunki : TWarunkiZapytania {
    Warunki() : TWarunkiZapytania(QStringLiteral("w")) {}
    QString Tekst() const { return Puste() ? QStringLiteral("1 = 1") : TWarunkiZapytania::Tekst(); }
};

QDateTime Polnoc(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

bool JestData(const TKvnOpenDataObject& o, const char* name) {
    const QDateTime d = Data(o, name);
    return d.isValid() && d.date() > QDate(1899, 12, 30);
}

QString TekstZapytania(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

// The identifier a chosen-tests text keeps for a procedure or concept.
QString Identyfikator(const QString& text) {
    QString wynik = UsunCudzyslowy(text.trimmed());
    wynik.remove(u'=');
    return wynik;
}

TKvnClientDataSet* NowyLokalny(QObject* owner, const QString& name,
                               std::initializer_list<KvnFieldSpec> pola) {
    auto* d = new TKvnClientDataSet(owner);
    d->setObjectName(name);
    AddFields(*d, pola, KvnFieldKind::Data);
    return d;
}

// The components of an order: its procedures and their notions; the printout's copy keeps a
// shorter procedure name.
std::vector<KvnFieldSpec> PolaSkladnikow(int dlugoscNazwyProcedury) {
    return {{"Procedura", KvnFieldType::Integer, 0},
            {"IdentProc", KvnFieldType::String, 15},
            {"NazwaProc", KvnFieldType::String, dlugoscNazwyProcedury},
            {"StatusProc", KvnFieldType::String, 1},
            {"WybranaProc", KvnFieldType::Boolean, 0},
            {"Pojecie", KvnFieldType::Integer, 0},
            {"IdentPojecia", KvnFieldType::String, 10},
            {"NazwaPojecia", KvnFieldType::String, 40},
            {"WybranePojecie", KvnFieldType::Boolean, 0},
            {"TypWartosci", KvnFieldType::String, 1},
            {"IdentFormatki", KvnFieldType::String, 10},
            {"Zakres", KvnFieldType::Memo, 0},
            {"JM", KvnFieldType::String, 15},
            {"Pracownia", KvnFieldType::Integer, 0},
            {"Import", KvnFieldType::String, 30},
            {"KodyImportu", KvnFieldType::Memo, 0},
            {"Normy", KvnFieldType::Memo, 0}};
}

void Otworz(TKvnClientDataSet& d) {
    if (!d.Active())
        d.CreateDataSet();
}

void Zamknij(TKvnClientDataSet& d) {
    if (d.Active())
        d.Close();
}

const QString kZestaw = QStringLiteral("Zestaw_");

} // namespace

TdmLaboratorium::TdmLaboratorium(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_wykazProcedurLab = NowyZbiorRejestru(this, QStringLiteral("WykazProcedurLab"), provider);
    AddFields(*m_wykazProcedurLab,
              {{"OpisStatusu", KvnFieldType::String, 60}, {"OpisImportu", KvnFieldType::String, 60}},
              KvnFieldKind::Calculated);
    m_wykazProcedurLab->OnCalcFields = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("OpisStatusu"))
            .SetAsString(PodmiotParams(0).ReadAsString(QStringLiteral("StatusProceduryLaboratorium"),
                                                       Tekst(d, "STATUS")));
        const QString import = Tekst(d, "IMPORT");
        d.FieldByName(QStringLiteral("OpisImportu"))
            .SetAsString(import.isEmpty() ? QString()
                                          : SchematyImportu().ReadAsString(import, QStringLiteral("nazwa")));
    };
    m_wykazProcedurLab->AfterScroll = [this](KvnDataSet&) {
        if (m_podlaczanieSkladnikowProc)
            FiltrujSkladniki();
    };

    m_wykazPojec = NowyZbiorRejestru(this, QStringLiteral("WykazPojec"), provider);

    m_skladniki = NowyLokalny(this, QStringLiteral("SkladnikiZlecenia"), {});
    AddFields(*m_skladniki, PolaSkladnikow(120), KvnFieldKind::Data);
    m_skladniki->SetLogChanges(false);

    m_wykazBadan = NowyZbiorRejestru(this, QStringLiteral("WykazBadanLaboratorium"), provider);
    m_srcWykazBadan = new KvnDataSource(this);
    m_wykazBadanMemo = new TKvnMemoRecordDataSet(this);
    m_wykazBadanMemo->setObjectName(QStringLiteral("WykazBadanMemo"));
    m_memoEdit = std::make_unique<TKvnMemoEditObject>();
    m_memoEdit->setObjectName(QStringLiteral("MemoEditWykazuBadan"));
    m_memoEdit->OnOdczytZestawu = [this](QObject*) { WczytajZestawStron(*m_memoEdit, GetLaboratorium()); };

    m_wykazBadanWTabeli = new TKvnClientDataSet(this);
    m_wykazBadanWTabeli->setObjectName(QStringLiteral("WykazBadanWTabeli"));
    m_badaniaWgRodzaju = new TKvnClientDataSet(this);
    m_badaniaWgRodzaju->setObjectName(QStringLiteral("BadaniaWgRodzaju"));
    m_badaniaDoCrossTab = NowyLokalny(this, QStringLiteral("BadaniaDoCrossTab"),
                                      {{"Procedura", KvnFieldType::Integer, 0},
                                       {"Badanie", KvnFieldType::String, 40},
                                       {"BadanieANSI", KvnFieldType::String, 40},
                                       {"Pomiar", KvnFieldType::String, 40},
                                       {"OpisPomiaru", KvnFieldType::String, 40},
                                       {"Data", KvnFieldType::DateTime, 0},
                                       {"OpisDaty", KvnFieldType::String, 20},
                                       {"Wartosc", KvnFieldType::String, 60}});
    m_badaniaDoCrossTab->SetLogChanges(false);

    m_ruchLaboratorium = NowyZbiorRejestru(this, QStringLiteral("RuchLaboratorium"), provider);
    AddFields(*m_ruchLaboratorium,
              {{"OpisFirmy", KvnFieldType::String, 80},
               {"Prz_osoba_opis", KvnFieldType::String, 60},
               {"Ksiega", KvnFieldType::String, 20}},
              KvnFieldKind::Calculated);
    m_ruchLaboratorium->OnCalcFields = [](KvnDataSet& d) { OpisyZleceniaLab(d); };
    m_ruchLaboratorium->BeforePost = [](KvnDataSet& d) {
        const KvnField& data = d.FieldByName(QStringLiteral("PRZ_DATA"));
        if (data.IsNull() || data.AsDateTime().date().year() != Liczba(d, "ROK"))
            throw EKvnError(QStringLiteral("Rok ewidencyjny niezgodny z datą"));
    };

    m_zleceniaPracLab = NowyZbiorRejestru(this, QStringLiteral("ZleceniaPracLab"), provider);
    AddFields(*m_zleceniaPracLab,
              {{"KtoWykonuje", KvnFieldType::String, 100},
               {"OpisStanu", KvnFieldType::String, 60},
               {"OpisProcedury", KvnFieldType::String, 250},
               {"OpisPracowni", KvnFieldType::String, 100},
               {"OpisFirmy", KvnFieldType::String, 100},
               {"Ksiega", KvnFieldType::String, 20},
               {"MKPM", KvnFieldType::String, 15},
               {"Zestaw", KvnFieldType::String, 10},
               {"Import", KvnFieldType::String, 15},
               {"KsiegaSzpitala", KvnFieldType::String, 30},
               {"Symbol", KvnFieldType::String, 30},
               {"OpisAnulowania", KvnFieldType::String, 60},
               {"CzasProbki", KvnFieldType::DateTime, 0},
               {"Material", KvnFieldType::String, 100}},
              KvnFieldKind::Calculated);
    m_zleceniaPracLab->OnCalcFields = [](KvnDataSet& d) { OpisyPozycjiZleceniaLab(d); };
    m_zleceniaPracLab->AfterOpen = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("CzasProbki")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy HH:nn"));
    };
    m_zleceniaPracLab->BeforeEdit = [this](KvnDataSet& d) { m_zakladPrzedEdycja = Liczba(d, "ZAKLAD"); };
    m_zleceniaPracLab->BeforePost = [this](KvnDataSet&) { PrzedZapisemPozycji(); };

    m_probkiLabor = NowyZbiorRejestru(this, QStringLiteral("ProbkiLabor"), provider);
    AddFields(*m_probkiLabor,
              {{"Nazwisko", KvnFieldType::String, 60},
               {"Imie", KvnFieldType::String, 40},
               {"NazwImie", KvnFieldType::String, 100},
               {"OpisProbki", KvnFieldType::String, 100}},
              KvnFieldKind::Calculated);
    m_probkiLabor->OnCalcFields = [](KvnDataSet& d) { OpisyProbkiLab(d); };
    m_pomiaryLabor = NowyZbiorRejestru(this, QStringLiteral("PomiaryLabor"), provider);

    const std::initializer_list<KvnFieldSpec> opisyListy = {
        {"NazwImie", KvnFieldType::String, 100},      {"Adres", KvnFieldType::String, 200},
        {"NazwImieAdres", KvnFieldType::String, 300}, {"AdrUlDomLokal", KvnFieldType::String, 100},
        {"OpisPilnosci", KvnFieldType::String, 40},   {"OpisStanu", KvnFieldType::String, 60},
        {"OpisAnulowania", KvnFieldType::String, 60}};
    m_wykazZlecenPracLab = NowyZbiorRejestru(this, QStringLiteral("WykazZlecenPracLab"), provider);
    AddFields(*m_wykazZlecenPracLab, opisyListy, KvnFieldKind::Calculated);
    m_wykazZlecenPracLab->OnCalcFields = [](KvnDataSet& d) { OpisyZleceniaLabPacjenta(d); };
    m_wykonaneBadaniaLab = NowyZbiorRejestru(this, QStringLiteral("WykonaneBadaniaLab"), provider);
    AddFields(*m_wykonaneBadaniaLab, opisyListy, KvnFieldKind::Calculated);
    m_wykonaneBadaniaLab->OnCalcFields = [](KvnDataSet& d) { OpisyZleceniaLabPacjenta(d); };

    m_buforZlecen = new TKvnClientDataSet(this);
    m_buforZlecen->setObjectName(QStringLiteral("BuforZlecen"));
}

TdmLaboratorium::~TdmLaboratorium() {
    // The memo dataset leaves its source before either goes.
    m_wykazBadanMemo->SetDataSource(nullptr);
    m_memoEdit.reset();
}

// --- The laboratory and its components ------------------------------------------------------

int TdmLaboratorium::LaboratoriumInstalacji() {
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 Klucz FROM Zaklady"),
        QStringLiteral("WHERE Grupa = 'L' AND (Aktywny IS NULL OR Aktywny = 'T') AND ModulObslugi = 'T'"),
        QStringLiteral("ORDER BY Klucz")};
    query->Open();
    return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
}

int TdmLaboratorium::GetLaboratorium() {
    if (m_laboratorium == 0) {
        const int lab = LaboratoriumInstalacji();
        if (lab != 0)
            SetLaboratorium(lab);
    }
    return m_laboratorium;
}

void TdmLaboratorium::SetLaboratorium(int Value) {
    if (Value == m_laboratorium && m_skladniki->Active())
        return;
    m_laboratorium = Value;
    m_schematyWczytane = false;
    BudujSkladniki();
}

const TKvnParamList& TdmLaboratorium::SchematyImportu() {
    if (!m_schematyWczytane) {
        m_schematyWczytane = true;
        m_schematy.ClearAll();
        auto query = NewQuery();
        if (m_laboratorium > 0 &&
            Czytaj(*query, QStringLiteral("SELECT Dane FROM Zaklady WHERE Klucz = :k"), m_laboratorium)) {
            // The multi-line value is a memo section of the unit's settings.
            const TKvnParamList dane(TranslatePolish(query->Fields(0).AsString(), false));
            m_schematy.SetParamText(dane.ReadAsMemo(QStringLiteral("SchematyImportu")));
        }
    }
    return m_schematy;
}

void TdmLaboratorium::SetPodlaczanieSkladnikowProc(bool value) {
    m_podlaczanieSkladnikowProc = value;
    FiltrujSkladniki();
}

void TdmLaboratorium::FiltrujSkladniki() {
    if (!m_skladniki->Active())
        return;
    if (!m_podlaczanieSkladnikowProc || !m_wykazProcedurLab->Active() || m_wykazProcedurLab->IsEmpty()) {
        m_skladniki->SetFiltered(false);
        return;
    }
    const int procedura = Liczba(*m_wykazProcedurLab, "PROCEDURA");
    m_skladniki->OnFilterRecord = [procedura](KvnDataSet& d, bool& accept) {
        accept = Liczba(d, "Procedura") == procedura;
    };
    m_skladniki->SetFiltered(true);
    m_skladniki->Refilter();
}

void TdmLaboratorium::BudujSkladniki() {
    TKvnClientDataSet& s = *m_skladniki;
    Otworz(s);
    s.DisableControls();
    s.EmptyDataSet();
    if (m_laboratorium > 0) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT P.Klucz AS Procedura, P.MKPM, P.Nazwa AS NazwaProc, PZ.Status, "
                                     "PZ.Wyk_zaklad AS Pracownia,"),
                      QStringLiteral(
                          "  PO.Klucz AS Pojecie, PO.Ident, PO.Nazwa AS NazwaPojecia, PO.TypWartosci, "
                          "F.Ident AS IdentFormatki, PO.Zakres, PO.Normy, PO.JM, PO.Import, PO.Kody_importu"),
                      QStringLiteral("FROM ProceduryZakladu PZ"),
                      QStringLiteral("  JOIN Procedury P ON P.Klucz = PZ.Procedura"),
                      QStringLiteral("  LEFT JOIN Zaklady PRC ON PRC.Klucz = PZ.Wyk_zaklad"),
                      QStringLiteral("  LEFT JOIN Firmy FI ON FI.Klucz = PZ.Wyk_firma"),
                      QStringLiteral("  LEFT JOIN Zestawy ZS ON ZS.Zestaw = P.Zestaw"),
                      QStringLiteral("  LEFT JOIN Formatki F ON F.Klucz = ZS.Formatka"),
                      QStringLiteral("  LEFT JOIN Pola PL ON PL.Formatka = F.Klucz"),
                      QStringLiteral("  LEFT JOIN Pojecia PO ON PO.Klucz = PL.Pojecie"),
                      QStringLiteral("WHERE PZ.Zaklad = :lab AND (P.Aktywna IS NULL OR P.Aktywna <> 'N')"),
                      QStringLiteral("ORDER BY P.Nazwa_PL, P.Nazwa, P.Symbol, PO.Nazwa_PL, PO.Nazwa")};
        query->Params = {m_laboratorium};
        query->Open();
        for (; !query->Eof(); query->Next()) {
            const QString mkpm = TekstZapytania(*query, "MKPM");
            if (mkpm.isEmpty())
                continue;
            s.Append();
            s.FieldByName(QStringLiteral("Procedura"))
                .SetAsInteger(query->FieldByName(QStringLiteral("PROCEDURA")).AsInteger());
            s.FieldByName(QStringLiteral("IdentProc")).SetAsString(mkpm);
            s.FieldByName(QStringLiteral("NazwaProc")).SetAsString(Tekst(*query, "NAZWAPROC"));
            s.FieldByName(QStringLiteral("StatusProc")).SetAsString(TekstZapytania(*query, "STATUS"));
            s.FieldByName(QStringLiteral("WybranaProc")).SetAsBoolean(false);
            s.FieldByName(QStringLiteral("WybranePojecie")).SetAsBoolean(false);
            s.FieldByName(QStringLiteral("Pracownia"))
                .SetValue(query->FieldByName(QStringLiteral("PRACOWNIA")).Value());
            if (!query->FieldByName(QStringLiteral("POJECIE")).IsNull()) {
                s.FieldByName(QStringLiteral("Pojecie"))
                    .SetAsInteger(query->FieldByName(QStringLiteral("POJECIE")).AsInteger());
                s.FieldByName(QStringLiteral("IdentPojecia")).SetAsString(TekstZapytania(*query, "IDENT"));
                s.FieldByName(QStringLiteral("NazwaPojecia")).SetAsString(Tekst(*query, "NAZWAPOJECIA"));
                s.FieldByName(QStringLiteral("TypWartosci"))
                    .SetAsString(TekstZapytania(*query, "TYPWARTOSCI"));
                s.FieldByName(QStringLiteral("IdentFormatki"))
                    .SetAsString(TekstZapytania(*query, "IDENTFORMATKI"));
                s.FieldByName(QStringLiteral("Zakres")).SetAsString(Tekst(*query, "ZAKRES"));
                s.FieldByName(QStringLiteral("Normy")).SetAsString(Tekst(*query, "NORMY"));
                const TKvnProgram* program = TKvnProgram::Current();
                s.FieldByName(QStringLiteral("JM"))
                    .SetAsString(program ? program->Params.ReadAsString(QStringLiteral("JednostkiMiary"),
                                                                        TekstZapytania(*query, "JM"))
                                         : QString());
                s.FieldByName(QStringLiteral("Import")).SetAsString(TekstZapytania(*query, "IMPORT"));
                s.FieldByName(QStringLiteral("KodyImportu")).SetAsString(Tekst(*query, "KODY_IMPORTU"));
            }
            s.Post();
        }
    }
    s.First();
    s.EnableControls();
    FiltrujSkladniki();
}

QString TdmLaboratorium::SlownikPracowni() {
    QStringList linie;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT Klucz, Nazwa FROM Zaklady"),
                  QStringLiteral(
                      "WHERE Nadrzedny = :lab AND (Aktywny IS NULL OR Aktywny = 'T') AND ModulObslugi = 'T'"),
                  QStringLiteral("ORDER BY Nazwa_PL, Nazwa")};
    query->Params = {GetLaboratorium()};
    query->Open();
    for (; !query->Eof(); query->Next())
        linie << query->Fields(0).AsString() + u'=' + Tekst(*query, "NAZWA");
    return linie.join(QStringLiteral("\r\n"));
}

QString TdmLaboratorium::SlownikSchematowImportu() {
    const TKvnParamList& schematy = SchematyImportu();
    QStringList linie;
    for (const QString& sekcja : schematy.SectionNames())
        linie << sekcja + u'=' + schematy.ReadAsString(sekcja, QStringLiteral("nazwa"));
    return linie.join(QStringLiteral("\r\n"));
}

void TdmLaboratorium::WykazProcedurLabOtworz(int ALab, const QString& ASchemat) {
    Warunki w;
    w.Dodaj(QStringLiteral("PZ.Zaklad = ?"), {ALab});
    if (!ASchemat.isEmpty())
        w.Dodaj(QStringLiteral("(';' || UPPER(PZ.Import) || ';') CONTAINING ?"),
                {QStringLiteral(";") + ASchemat.toUpper() + u';'});
    m_wykazProcedurLab->Close();
    m_wykazProcedurLab->QuickExecSQL(
        {QStringLiteral(
             "SELECT P.Symbol, P.MKPM, P.Nazwa, P.Typ, P.Zestaw, PZ.Zaklad, PZ.Procedura, PZ.Status,"),
         QStringLiteral("  PZ.Wyk_zaklad, PZ.Wyk_firma, PZ.Import, Z.Nazwa AS NazwaZakladu, PRC.Nazwa AS "
                        "NazwaPracowni,"),
         QStringLiteral("  F.Nazwa AS NazwaFirmy, P.Punkty, P.Cena"),
         QStringLiteral("FROM ProceduryZakladu PZ"),
         QStringLiteral("  JOIN Procedury P ON P.Klucz = PZ.Procedura"),
         QStringLiteral("  JOIN Zaklady Z ON Z.Klucz = PZ.Zaklad"),
         QStringLiteral("  LEFT JOIN Zaklady PRC ON PRC.Klucz = PZ.Wyk_zaklad"),
         QStringLiteral("  LEFT JOIN Firmy F ON F.Klucz = PZ.Wyk_firma"),
         QStringLiteral("WHERE ") + w.Tekst(), QStringLiteral("ORDER BY P.Nazwa_PL, P.Nazwa")},
        w.params);
}

void TdmLaboratorium::WykazPojecOtworz(const QString& AZest) {
    m_wykazPojec->Close();
    m_wykazPojec->QuickExecSQL(
        {QStringLiteral("SELECT PO.*, F.Ident AS IdentFormatki, F.Nazwa AS NazwaFormatki"),
         QStringLiteral("FROM Zestawy ZS JOIN Formatki F ON F.Klucz = ZS.Formatka"),
         QStringLiteral("  JOIN Pola PL ON PL.Formatka = F.Klucz JOIN Pojecia PO ON PO.Klucz = PL.Pojecie"),
         QStringLiteral("WHERE CAST(ZS.Zestaw AS VARCHAR(20)) = :z"),
         QStringLiteral("ORDER BY PO.Nazwa_PL, PO.Nazwa")},
        {AZest.trimmed().isEmpty() ? QStringLiteral("\x01") : AZest.trimmed()});
}

QString TdmLaboratorium::IdentyfikatorWyboru(const QString& AIdent) {
    return Identyfikator(AIdent);
}

void TdmLaboratorium::OdczytZleceniaLab(int ALab, const QString& ADane) {
    SetLaboratorium(ALab);
    const TKvnParamList dane(ADane);
    TKvnClientDataSet& s = *m_skladniki;
    const bool filtr = s.Filtered();
    s.SetFiltered(false);
    s.DisableControls();
    for (s.First(); !s.Eof(); s.Next()) {
        const QString proc = Identyfikator(Tekst(s, "IdentProc"));
        s.Edit();
        s.FieldByName(QStringLiteral("WybranaProc"))
            .SetAsBoolean(dane.ReadAsBoolean(proc, QStringLiteral("Cale:") + proc, false));
        const QString pojecie = Identyfikator(Tekst(s, "IdentPojecia"));
        s.FieldByName(QStringLiteral("WybranePojecie"))
            .SetAsBoolean(!pojecie.isEmpty() && dane.ReadAsBoolean(proc, pojecie, false));
        s.Post();
    }
    s.SetFiltered(filtr);
    s.First();
    s.EnableControls();
}

QString TdmLaboratorium::NazwyWybranychProcedur(const QString& AWybor, bool AZPojeciami) {
    const int laboratorium = Laboratorium();
    if (laboratorium <= 0)
        return {};
    OdczytZleceniaLab(laboratorium, AWybor);
    TKvnClientDataSet& s = *m_skladniki;
    const bool filtr = s.Filtered();
    s.SetFiltered(false);
    QStringList nazwy;
    for (s.First(); !s.Eof(); s.Next()) {
        if (!s.FieldByName(QStringLiteral("WybranaProc")).AsBoolean() &&
            !(AZPojeciami && s.FieldByName(QStringLiteral("WybranePojecie")).AsBoolean()))
            continue;
        const QString nazwa = Tekst(s, "NazwaProc");
        if (nazwy.isEmpty() || nazwy.last() != nazwa)
            nazwy << nazwa;
    }
    s.SetFiltered(filtr);
    s.First();
    return nazwy.join(QStringLiteral(", "));
}

// --- Results: the memo, the flat table, the pivot and the cross-table -------------------------

void TdmLaboratorium::PodlaczMemoWykazuBadan(int ALab) {
    if (m_memoPodlaczone)
        return;
    SetLaboratorium(ALab == 0 ? LaboratoriumInstalacji() : ALab);
    m_srcWykazBadan->SetDataSet(m_wykazBadan);
    m_wykazBadanMemo->SetDataSource(m_srcWykazBadan);
    m_wykazBadanMemo->SetDataField(QStringLiteral("DANE"));
    m_memoEdit->SetKvnMemoRecordDataSet(m_wykazBadanMemo);
    m_memoEdit->SetZestaw(kZestaw + QString::number(m_laboratorium));
    m_memoPodlaczone = true;
}

void TdmLaboratorium::OdlaczMemoWykazuBadan() {
    m_wykazBadanMemo->SetDataSource(nullptr);
    m_memoPodlaczone = false;
}

namespace {
const KvnFieldSpec kStaleTabeli[] = {
    {"NAZWISKO", KvnFieldType::String, 60}, {"IMIE", KvnFieldType::String, 40},
    {"PESEL", KvnFieldType::String, 11},    {"ADRMIEJSCOWOSC", KvnFieldType::String, 60},
    {"ADRULICA", KvnFieldType::String, 60}, {"ADRDOM", KvnFieldType::String, 10},
    {"ADRLOKAL", KvnFieldType::String, 10}, {"KLUCZ", KvnFieldType::Integer, 0},
    {"PACJENT", KvnFieldType::Integer, 0},  {"POBYT", KvnFieldType::Integer, 0},
    {"DATA", KvnFieldType::DateTime, 0},    {"PROCEDURA", KvnFieldType::Integer, 0},
    {"MKPM", KvnFieldType::String, 15},     {"NAZWAPROCEDURY", KvnFieldType::String, 250},
    {"UWAGI", KvnFieldType::Memo, 0}};
constexpr int kStalych = int(sizeof(kStaleTabeli) / sizeof(kStaleTabeli[0]));
} // namespace

void TdmLaboratorium::UtworzTabeleBadan(int ALab) {
    if (m_tabelaUtworzona)
        return;
    PodlaczMemoWykazuBadan(ALab);
    TKvnClientDataSet& t = *m_wykazBadanWTabeli;
    Zamknij(t);
    t.ClearFields();
    AddFields(t, kStaleTabeli, KvnFieldKind::Data);
    t.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (int i = 0; i < m_wykazBadanMemo->FieldCount(); ++i) {
        const KvnField& m = *m_wykazBadanMemo->Field(i);
        if (t.FindField(m.FieldName()))
            continue;
        KvnField* f =
            t.AddField(m.FieldName(), m.DataType(), m.DataType() == KvnFieldType::String ? m.Size() : 0);
        f->SetDisplayLabel(m.DisplayLabel());
        f->SetTag(reinterpret_cast<void*>(qintptr(i + 1)));
    }
    t.CreateDataSet();
    t.SetLogChanges(false);
    m_tabelaUtworzona = true;
}

void TdmLaboratorium::WykazBadanOtworz(TKvnOpenDataObject& AOpenDataObject) {
    Warunki w;
    const int pacjent = Liczba(AOpenDataObject, "pacjent");
    const int pobyt = Liczba(AOpenDataObject, "pobyt");
    if (pacjent > 0)
        w.Dodaj(QStringLiteral("HP.Pacjent = ?"), {pacjent});
    if (pobyt > 0) {
        w.Dodaj(QStringLiteral("HP.Pobyt = ?"), {pobyt});
    } else if (JestData(AOpenDataObject, "DataOdBadanLab") && JestData(AOpenDataObject, "DataDoBadanLab")) {
        w.Dodaj(QStringLiteral("HP.Data >= ? AND HP.Data < ?"),
                {Polnoc(Data(AOpenDataObject, "DataOdBadanLab").date()),
                 Polnoc(Data(AOpenDataObject, "DataDoBadanLab").date().addDays(1))});
    }
    m_wykazBadan->Close();
    if (w.czesci.isEmpty())
        return;
    QString porzadek = Tekst(AOpenDataObject, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("HP.Data, HP.Pobyt");
    m_wykazBadan->QuickExecSQL(
        {QStringLiteral("SELECT PC.Nazwisko, PC.Imie, PC.Pesel, PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, "
                        "PC.AdrLokal,"),
         QStringLiteral("  HP.*, PR.MKPM, PR.MKPM_NFZ, PR.Nazwa AS NazwaProcedury,"),
         QStringLiteral("  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol "
                        "AS OsobySymbol,"),
         QStringLiteral("  Z.Nazwa AS NazwaZakladu, F.Nazwa AS NazwaFirmy"),
         QStringLiteral("FROM Historia HP"),
         QStringLiteral("  JOIN Procedury PR ON PR.Klucz = HP.Procedura AND PR.Typ = 'L'"),
         QStringLiteral("  JOIN Pacjenci PC ON PC.Klucz = HP.Pacjent"),
         QStringLiteral("  LEFT JOIN Zlecenia ZL ON ZL.Klucz = HP.Zlecenie"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = ZL.Zlc_osoba"),
         QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = ZL.Zlc_zaklad"),
         QStringLiteral("  LEFT JOIN Firmy F ON F.Klucz = ZL.Zlc_firma"),
         QStringLiteral("WHERE ") + w.Tekst(), QStringLiteral("ORDER BY ") + porzadek},
        w.params);
}

void TdmLaboratorium::WykazBadanOtworz(int AZlecenie) {
    m_wykazBadan->Close();
    m_wykazBadan->QuickExecSQL(
        {QStringLiteral("SELECT PC.Nazwisko, PC.Imie, PC.Pesel, PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, "
                        "PC.AdrLokal,"),
         QStringLiteral("  HP.*, PR.MKPM, PR.MKPM_NFZ, PR.Nazwa AS NazwaProcedury,"),
         QStringLiteral("  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol "
                        "AS OsobySymbol,"),
         QStringLiteral("  Z.Nazwa AS NazwaZakladu, F.Nazwa AS NazwaFirmy"),
         QStringLiteral("FROM Historia HP"),
         QStringLiteral("  JOIN Procedury PR ON PR.Klucz = HP.Procedura AND PR.Typ = 'L'"),
         QStringLiteral("  JOIN Pacjenci PC ON PC.Klucz = HP.Pacjent"),
         QStringLiteral("  LEFT JOIN Zlecenia ZL ON ZL.Klucz = HP.Zlecenie"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = ZL.Zlc_osoba"),
         QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = ZL.Zlc_zaklad"),
         QStringLiteral("  LEFT JOIN Firmy F ON F.Klucz = ZL.Zlc_firma"),
         QStringLiteral("WHERE HP.Zlecenie = :z"), QStringLiteral("ORDER BY HP.Data, HP.Pobyt")},
        {AZlecenie});
}

void TdmLaboratorium::WykazDoTabeli() {
    TKvnClientDataSet& t = *m_wykazBadanWTabeli;
    if (!t.Active())
        return;
    t.DisableControls();
    t.EmptyDataSet();
    for (KvnField* f : t.Fields())
        f->SetVisible(f->FieldName() == u"DATA");
    if (m_wykazBadan->Active()) {
        TKvnClientDataSet& w = *m_wykazBadan;
        for (w.First(); !w.Eof(); w.Next()) {
            t.Append();
            for (int i = 0; i < kStalych; ++i) {
                const QString nazwa = QString::fromLatin1(kStaleTabeli[i].name);
                if (const KvnField* z = w.FindField(nazwa))
                    t.FieldByName(nazwa).SetValue(z->Value());
            }
            for (int i = kStalych; i < t.FieldCount(); ++i) {
                KvnField& f = *t.Field(i);
                const KvnField* m = m_wykazBadanMemo->FindField(f.FieldName());
                if (!m || m->IsNull() || m->AsString().trimmed().isEmpty())
                    continue;
                if (f.DataType() == KvnFieldType::String)
                    f.SetAsString(m->DisplayText());
                else
                    f.SetValue(m->Value());
                if (f.DataType() != KvnFieldType::Memo)
                    f.SetVisible(true);
            }
            t.Post();
        }
        w.First();
    }
    t.First();
    t.EnableControls();
}

namespace {

// The value as the result tables show it, with the concept's unit.
QString WartoscZJednostka(const KvnField& f, const TKvnMemoRecordDataSet& memo) {
    QString tekst = f.DataType() == KvnFieldType::String ? f.AsString() : f.DisplayText();
    if (tekst.isEmpty())
        tekst = f.AsString();
    const TKvnMemoRecordField* opis = memo.KvnRecordFields().FindField(f.FieldName());
    if (opis && !opis->OpisJM.trimmed().isEmpty())
        tekst += QStringLiteral(" [") + opis->OpisJM.trimmed() + u']';
    return tekst;
}

QString NazwaDnia(const QDate& d) {
    return QStringLiteral("N_") + d.toString(QStringLiteral("dd_MM_yyyy"));
}

} // namespace

void TdmLaboratorium::TabelaDoUkladuRodzajowego() {
    TKvnClientDataSet& t = *m_wykazBadanWTabeli;
    TKvnClientDataSet& b = *m_badaniaWgRodzaju;
    Zamknij(b);
    // The day columns are the results' own: the stored definitions of the last build go too.
    b.ClearFields();
    b.FieldDefs().Clear();
    b.IndexDefs().Clear();
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
        const char* etykieta;
        bool widoczne;
    } stale[] = {{"Procedura", KvnFieldType::Integer, 0, "", false},
                 {"Badanie", KvnFieldType::String, 40, "Nazwa badania", true},
                 {"BadanieANSI", KvnFieldType::String, 40, "", false},
                 {"UwagiBadania", KvnFieldType::Memo, 0, "Uwagi", false},
                 {"Pomiar", KvnFieldType::String, 40, "", false},
                 {"OpisPomiaru", KvnFieldType::String, 40, "Nazwa pomiaru", true}};
    for (const auto& s : stale) {
        KvnField* f = b.AddField(QString::fromLatin1(s.nazwa), s.typ, s.rozmiar);
        if (*s.etykieta)
            f->SetDisplayLabel(QString::fromUtf8(s.etykieta));
        f->SetVisible(s.widoczne);
    }
    QString formatDaty = DisplayDateFormat();
    if (formatDaty.isEmpty())
        formatDaty = QStringLiteral("dd/mm/yyyy");
    QList<QDate> dni;
    if (t.Active())
        for (t.First(); !t.Eof(); t.Next()) {
            const QDate d = t.FieldByName(QStringLiteral("DATA")).AsDateTime().date();
            if (d.isValid() && !dni.contains(d))
                dni << d;
        }
    for (const QDate& d : dni) {
        KvnField* f = b.AddField(NazwaDnia(d), KvnFieldType::String, 20);
        f->SetDisplayLabel(KvnFormat::FormatDateTime(formatDaty, QDateTime(d, QTime(0, 0))));
    }
    b.CreateDataSet();
    b.SetLogChanges(false);
    b.SetIndexFieldNames(QStringLiteral("BadanieANSI;Pomiar"));
    if (!t.Active())
        return;
    // Gathered first and written once a row: a record as wide as the days are many is not
    // edited once for every value.
    struct Wiersz {
        int procedura = 0;
        QString badanie;
        QString pomiar;
        QString opis;
        QString uwagi;
        QHash<QString, QString> wartosci;
    };
    std::vector<Wiersz> wiersze;
    QHash<QPair<int, QString>, size_t> indeks;
    for (t.First(); !t.Eof(); t.Next()) {
        const int procedura = Liczba(t, "PROCEDURA");
        const QString badanie = Tekst(t, "NAZWAPROCEDURY");
        const QString uwagi = t.FieldByName(QStringLiteral("UWAGI")).AsString();
        const QString dzien = NazwaDnia(t.FieldByName(QStringLiteral("DATA")).AsDateTime().date());
        for (int i = kStalych; i < t.FieldCount(); ++i) {
            const KvnField& f = *t.Field(i);
            if (!f.Visible() || f.IsNull() || f.AsString().trimmed().isEmpty())
                continue;
            const QPair<int, QString> klucz(procedura, f.FieldName());
            auto it = indeks.find(klucz);
            if (it == indeks.end()) {
                it = indeks.insert(klucz, wiersze.size());
                wiersze.push_back({procedura, badanie, f.FieldName(), f.DisplayName(), {}, {}});
            }
            Wiersz& w = wiersze[*it];
            w.uwagi = uwagi;
            w.wartosci.insert(dzien, WartoscZJednostka(f, *m_wykazBadanMemo).left(20));
        }
    }
    b.DisableControls();
    for (const Wiersz& w : wiersze) {
        b.Append();
        b.FieldByName(QStringLiteral("Procedura")).SetAsInteger(w.procedura);
        b.FieldByName(QStringLiteral("Badanie")).SetAsString(w.badanie.left(40));
        b.FieldByName(QStringLiteral("BadanieANSI")).SetAsString(ToElementName(w.badanie, false).left(40));
        b.FieldByName(QStringLiteral("Pomiar")).SetAsString(w.pomiar);
        b.FieldByName(QStringLiteral("OpisPomiaru")).SetAsString(w.opis.left(40));
        b.FieldByName(QStringLiteral("UwagiBadania")).SetAsString(w.uwagi);
        for (auto it = w.wartosci.cbegin(); it != w.wartosci.cend(); ++it)
            b.FieldByName(it.key()).SetAsString(it.value());
        b.Post();
    }
    b.First();
    b.EnableControls();
}

void TdmLaboratorium::TabelaDoCrossTab() {
    TKvnClientDataSet& t = *m_wykazBadanWTabeli;
    TKvnClientDataSet& c = *m_badaniaDoCrossTab;
    Otworz(c);
    c.DisableControls();
    c.EmptyDataSet();
    if (t.Active())
        for (t.First(); !t.Eof(); t.Next()) {
            const QDateTime wynik = t.FieldByName(QStringLiteral("DATA")).AsDateTime();
            // Rounded by adding whole hours to the day's midnight: from 23:30 on the result
            // falls on the next day's midnight.
            const qint64 godziny = std::llround(wynik.time().msecsSinceStartOfDay() / 3600000.0);
            const QDateTime data = Polnoc(wynik.date()).addSecs(godziny * 3600);
            const QString badanie = Tekst(t, "NAZWAPROCEDURY");
            const QString ansi = ToElementName(badanie, false).left(40);
            for (int i = kStalych; i < t.FieldCount(); ++i) {
                const KvnField& f = *t.Field(i);
                if (!f.Visible() || f.IsNull() || f.AsString().trimmed().isEmpty())
                    continue;
                if (c.Locate(QStringLiteral("BadanieANSI;Pomiar;Data"),
                             QVariantList{ansi, f.FieldName(), data})) {
                    c.Edit();
                } else {
                    c.Append();
                    c.FieldByName(QStringLiteral("BadanieANSI")).SetAsString(ansi);
                    c.FieldByName(QStringLiteral("Pomiar")).SetAsString(f.FieldName());
                    c.FieldByName(QStringLiteral("Data")).SetAsDateTime(data);
                    c.FieldByName(QStringLiteral("Procedura")).SetAsInteger(Liczba(t, "PROCEDURA"));
                    c.FieldByName(QStringLiteral("Badanie")).SetAsString(badanie.left(40));
                    c.FieldByName(QStringLiteral("OpisPomiaru")).SetAsString(f.DisplayName().left(40));
                    c.FieldByName(QStringLiteral("OpisDaty"))
                        .SetAsString(data.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
                }
                c.FieldByName(QStringLiteral("Wartosc"))
                    .SetAsString(WartoscZJednostka(f, *m_wykazBadanMemo).left(60));
                c.Post();
            }
        }
    c.First();
    c.EnableControls();
}

// --- Items to send and the work lists ------------------------------------------------------

void TdmLaboratorium::OtworzWykazZlecen(TKvnClientDataSet& d, const QString& warunki,
                                        const QVariantList& params, const QString& porzadek,
                                        const QString& sql) {
    const bool wykonane = &d == m_wykonaneBadaniaLab;
    QStringList zapytanie = {
        QStringLiteral(
            "SELECT ZP.*, PC.Nazwisko, PC.Imie, PC.Pesel, PC.DataUrodzenia, PC.Plec, PC.AdrKodPocztowy,"),
        QStringLiteral("  PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, PC.AdrLokal,"),
        QStringLiteral("  PR.Nazwa AS Nazwa_procedury, PR.MKPM, PR.Zestaw, PR.Symbol, PR.Punkty, PR.Cena,"),
        QStringLiteral(
            "  ZL.Zlc_zaklad, ZL.Zlc_firma, ZL.KodKreskowy, ZL.Pilnosc, ZL.Zlc_osoba, ZL.Data AS ZL_Data,"),
        QStringLiteral("  ZL.Skr_zaklad, ZL.Skr_osoba,"),
        QStringLiteral(
            "  O.Nazwisko AS ZLC_OsobyNazwisko, O.Imie AS ZLC_OsobyImie, O.Pesel AS ZLC_OsobyPesel,"),
        QStringLiteral(
            "  O.Symbol AS ZLC_OsobySymbol, Z.Nazwa AS ZLC_NazwaZakladu, Z.Ident AS ZLC_IdentZakladu")};
    if (wykonane)
        zapytanie << QStringLiteral("  , H.Data, H.Uwagi, H.Kom_lab, H.Dod_bad_lab");
    else
        zapytanie << QStringLiteral(
            "  , ZL.Mat_lab_pobrano, ZL.Mat_lab_pobral, ZL.Wyk_zaklad, PZ.Uwagi AS Konwersja");
    if (wykonane)
        zapytanie
            << QStringLiteral("FROM Historia H")
            << QStringLiteral("  JOIN PomiaryLabor PM ON PM.Historia = H.Klucz")
            << QStringLiteral(
                   "  JOIN ZleceniaPracLab ZP ON ZP.Zlecenie = H.Zlecenie AND ZP.Procedura = H.Procedura");
    else
        zapytanie << QStringLiteral("FROM ZleceniaPracLab ZP");
    zapytanie << QStringLiteral("  JOIN Pacjenci PC ON PC.Klucz = ZP.Pacjent")
              << QStringLiteral("  JOIN Zlecenia ZL ON ZL.Klucz = ZP.Zlecenie")
              << QStringLiteral("  JOIN Procedury PR ON PR.Klucz = ZP.Procedura")
              << QStringLiteral(
                     "  JOIN ProceduryZakladu PZ ON PZ.Procedura = ZP.Procedura AND PZ.Zaklad = :lab")
              << QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = ZL.Zlc_osoba")
              << QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = ZL.Zlc_zaklad")
              << QStringLiteral("WHERE ") + warunki << QStringLiteral("ORDER BY ") + porzadek;
    QVariantList wartosci = {GetLaboratorium()};
    wartosci << params;
    d.Close();
    const auto otworz = [&] { d.QuickExecSQL(zapytanie, wartosci); };
    TdmDataBase* db = TdmDataBase::Global();
    // A condition a person wrote may read and never write.
    if (!sql.isEmpty() && db && db->Connected() && !db->InTransaction())
        db->RunReadOnly(otworz);
    else
        otworz();
}

namespace {
const QString kPorzadekWysylki =
    QStringLiteral("PC.Nazwisko_PL, PC.Nazwisko, PC.Imie_PL, PC.Imie, ZP.Zlecenie, ZP.Zlec_zewnetrzne, "
                   "PR.Nazwa_PL, PR.Nazwa");
}

void TdmLaboratorium::ZleceniaDoWysylki(const QString& ASchemat, int AOpoznienieMin) {
    const QDateTime granica = ServerTime().addSecs(-qint64(AOpoznienieMin) * 60);
    Warunki w;
    w.Dodaj(QStringLiteral(
        "ZP.Stan = 'D' AND (ZP.Wyslano IS NULL OR ZP.Anulowane = 'T' AND ZP.Awyslano IS NULL)"));
    w.Dodaj(QStringLiteral("(UPPER(ZL.Eksport) = ? OR COALESCE(TRIM(ZL.Eksport), '') = '' AND "
                           "(';' || UPPER(PZ.Import) || ';') CONTAINING ?)"),
            {ASchemat.toUpper(), QStringLiteral(";") + ASchemat.toUpper() + u';'});
    // A row whose times are not known is old enough.
    w.Dodaj(QStringLiteral(
                "(ZP.Utworzono IS NULL OR ZP.Utworzono <= ?) AND (ZP.Zmieniano IS NULL OR ZP.Zmieniano <= ?) "
                "AND (ZL.Utworzono IS NULL OR ZL.Utworzono <= ?) AND (ZL.Zmieniano IS NULL OR ZL.Zmieniano "
                "<= ?)"),
            {granica, granica, granica, granica});
    OtworzWykazZlecen(*m_wykazZlecenPracLab, w.Tekst(), w.params, kPorzadekWysylki);
}

void TdmLaboratorium::ZleceniaDoWysylki(int APacjent, int APobyt, int AZlecenie, int AZlecZew,
                                        const QString& ASymbolProc) {
    Warunki w;
    w.Dodaj(
        QStringLiteral("ZP.Pacjent = ? AND ZP.Pobyt = ? AND ZP.Zlecenie = ? AND ZP.Zlec_zewnetrzne = ? AND "
                       "PR.Symbol = ?"),
        {APacjent, APobyt, AZlecenie, AZlecZew, ASymbolProc});
    OtworzWykazZlecen(*m_wykazZlecenPracLab, w.Tekst(), w.params, kPorzadekWysylki);
}

void TdmLaboratorium::ZleceniaDoWysylki(int APacjent, int, int AZlecenie, int AZlecZew,
                                        const QString& ASymbolProc, const QString& ASchemat) {
    Warunki w;
    w.Dodaj(QStringLiteral("ZP.Pacjent = ? AND ZP.Zlecenie = ? AND ZP.Zlec_zewnetrzne = ? AND "
                           "(PR.Symbol = ? OR UPPER(PZ.Uwagi) CONTAINING ?)"),
            {APacjent, AZlecenie, AZlecZew, ASymbolProc, (ASchemat + u'=' + ASymbolProc).toUpper()});
    OtworzWykazZlecen(*m_wykazZlecenPracLab, w.Tekst(), w.params, kPorzadekWysylki);
}

namespace {

// The bound values of "SqlParams": one a line, name=value, in the order the names appear.
void ParametryUzytkownika(const TKvnOpenDataObject& o, QString& sql, QVariantList& params) {
    const QStringList linie =
        Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& linia : linie) {
        const qsizetype rowna = linia.indexOf(u'=');
        if (rowna <= 0)
            continue;
        const QString nazwa = linia.left(rowna).trimmed();
        const QString nowa = QStringLiteral(":u%1").arg(params.size());
        const QRegularExpression wzor(QStringLiteral(":") + QRegularExpression::escape(nazwa) +
                                          QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        if (!sql.contains(wzor))
            continue;
        sql.replace(wzor, nowa);
        params << linia.mid(rowna + 1);
    }
}

void WarunkiWspolne(Warunki& w, const TKvnOpenDataObject& o, const char* const* liczby, int ile) {
    if (Liczba(o, "BezFirmKierujacych") != 0)
        w.Dodaj(QStringLiteral("ZL.Skr_firma IS NULL"));
    else if (Liczba(o, "Skr_firma") > 0)
        w.Dodaj(QStringLiteral("ZL.Skr_firma = ?"), {Liczba(o, "Skr_firma")});
    for (int i = 0; i < ile; ++i) {
        const int wartosc = Liczba(o, liczby[i]);
        if (wartosc <= 0)
            continue;
        const QString nazwa = QString::fromLatin1(liczby[i]);
        QString kolumna = nazwa == u"Procedura" ? QStringLiteral("ZP.Procedura")
                          : nazwa == u"Pacjent" ? QStringLiteral("ZP.Pacjent")
                                                : QStringLiteral("ZL.") + nazwa;
        w.Dodaj(kolumna + QStringLiteral(" = ?"), {wartosc});
    }
}

void DodajSqlUzytkownika(Warunki& w, const TKvnOpenDataObject& o, QString& sql) {
    sql = Tekst(o, "Sql");
    if (sql.isEmpty())
        return;
    QString tekst = sql;
    ParametryUzytkownika(o, tekst, w.params);
    w.czesci << QStringLiteral("(") + tekst + u')';
}

} // namespace

void TdmLaboratorium::WykazZlecenOtworz(TKvnOpenDataObject& o) {
    Warunki w;
    const QString kolumna =
        Liczba(o, "ZRodzajOkresu") != 0 ? QStringLiteral("ZP.Wyk_data") : QStringLiteral("ZP.Prz_data");
    if (JestData(o, "data_pocz"))
        w.Dodaj(kolumna + QStringLiteral(" >= ?"), {Polnoc(Data(o, "data_pocz").date())});
    if (JestData(o, "data_kon"))
        w.Dodaj(kolumna + QStringLiteral(" < ?"), {Polnoc(Data(o, "data_kon").date().addDays(1))});
    static const char* const liczby[] = {"Skr_zaklad", "Skr_osoba", "Procedura", "Pacjent"};
    WarunkiWspolne(w, o, liczby, 4);
    const QString stan = Tekst(o, "StanZlecenia");
    if (!stan.isEmpty())
        w.Dodaj(QStringLiteral("ZL.Stan = ?"), {stan});
    QString sql;
    DodajSqlUzytkownika(w, o, sql);
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral(
            "ZP.Prz_data, PC.Nazwisko_PL, PC.Nazwisko, PC.Imie_PL, PC.Imie, PC.Klucz, PR.Nazwa_PL, PR.Nazwa");
    OtworzWykazZlecen(*m_wykazZlecenPracLab, w.Tekst(), w.params, porzadek, sql);
}

void TdmLaboratorium::WykonaneBadaniaLabOtworz(TKvnOpenDataObject& o) {
    Warunki w;
    w.Dodaj(QStringLiteral("H.Zaklad = ? AND H.Typ = 'L' AND H.Rodzaj = 'W'"), {GetLaboratorium()});
    w.Dodaj(QStringLiteral("ZP.Wyk_data >= ? AND ZP.Wyk_data < ?"),
            {Polnoc(Data(o, "data_pocz").date()), Polnoc(Data(o, "data_kon").date().addDays(1))});
    w.Dodaj(QStringLiteral("H.Data >= ? AND H.Data < ?"),
            {Polnoc(Data(o, "Pdata_pocz").date()), Polnoc(Data(o, "Pdata_kon").date().addDays(1))});
    static const char* const liczby[] = {"Skr_zaklad", "Zlc_zaklad", "Skr_osoba", "Procedura", "Pacjent"};
    WarunkiWspolne(w, o, liczby, 5);
    const int bledy = Liczba(o, "Bledy");
    if (bledy == 1)
        w.Dodaj(QStringLiteral("COALESCE(H.Kom_lab, '') <> 'T'"));
    else if (bledy == 2)
        w.Dodaj(QStringLiteral("H.Kom_lab = 'T'"));
    const int rozszerzone = Liczba(o, "Rozszerzone");
    if (rozszerzone == 1)
        w.Dodaj(QStringLiteral("COALESCE(H.Dod_bad_lab, '') <> 'T'"));
    else if (rozszerzone == 2)
        w.Dodaj(QStringLiteral("H.Dod_bad_lab = 'T'"));
    const int saWyniki = Liczba(o, "SaWyniki");
    if (saWyniki == 1)
        w.Dodaj(QStringLiteral("PM.Lab_OK = 'T'"));
    else if (saWyniki == 2)
        w.Dodaj(QStringLiteral("COALESCE(PM.Lab_OK, '') <> 'T'"));
    const QString schemat = Tekst(o, "SchematLab");
    if (!schemat.isEmpty())
        w.Dodaj(QStringLiteral("UPPER(PM.Eksport) = ?"), {schemat.toUpper()});
    QString sql;
    DodajSqlUzytkownika(w, o, sql);
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral(
            "H.Data, PC.Nazwisko_PL, PC.Nazwisko, PC.Imie_PL, PC.Imie, PC.Klucz, PR.Nazwa_PL, PR.Nazwa");
    OtworzWykazZlecen(*m_wykonaneBadaniaLab, w.Tekst(), w.params, porzadek, sql);
}

// --- Closing an order and the buffer -------------------------------------------------------

void TdmLaboratorium::ZakonczenieZlecenia(int AZlecenie, const QDateTime& AWyk_data) {
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 1 FROM ZleceniaPracLab"),
        QStringLiteral("WHERE Zlecenie = :z AND (Stan IN ('D', 'O') AND COALESCE(Anulowane, '') <> 'T' OR"),
        QStringLiteral("  Anulowane = 'T' AND Awyslano IS NULL AND Wyslano IS NOT NULL)")};
    query->Params = {AZlecenie};
    query->Open();
    if (!query->IsEmpty())
        return;
    query->SQL = {QStringLiteral("SELECT FIRST 1 1 FROM ZleceniaPracLab WHERE Zlecenie = :z AND Stan = 'W'")};
    query->Params = {AZlecenie};
    query->Open();
    const QString stan = query->IsEmpty() ? QStringLiteral("R") : QStringLiteral("W");
    WTransakcji(this, [&] {
        auto zmiana = NewQuery();
        zmiana->SQL = {QStringLiteral("UPDATE Zlecenia SET Stan = :s, Wyk_data = :d WHERE Klucz = :z")};
        zmiana->Params = {stan, AWyk_data, AZlecenie};
        zmiana->ExecSQL();
    });
}

void TdmLaboratorium::WyczyscBufor() {
    TKvnClientDataSet& b = *m_buforZlecen;
    if (!b.Active()) {
        b.ClearFields();
        if (m_wykazZlecenPracLab->Active())
            for (const KvnField* f : m_wykazZlecenPracLab->Fields())
                b.AddField(f->FieldName(), f->DataType(),
                           f->DataType() == KvnFieldType::String ? f->Size() : 0);
        b.CreateDataSet();
    }
    b.SetLogChanges(false);
    b.EmptyDataSet();
}

void TdmLaboratorium::ZlecenieDoBufora() {
    if (!m_wykazZlecenPracLab->Active() || m_wykazZlecenPracLab->IsEmpty())
        return;
    if (!m_buforZlecen->Active() || m_buforZlecen->FieldCount() == 0)
        WyczyscBufor();
    m_buforZlecen->Append();
    KopiujPola(*m_wykazZlecenPracLab, *m_buforZlecen, QString(), QString(), true, false, false, true);
    m_buforZlecen->Post();
}

// --- The four dataset families -------------------------------------------------------------

namespace {
// A row made here has no row key of the dataset's own (the database gives it), so rows are
// deleted by their book key.
void UsunPoNumerze(QObject* sender, TKvnClientDataSet& d, const QString& tabela,
                   const std::function<void()>& przed = {}) {
    if (!d.Active() || d.IsEmpty())
        return;
    if (Edytowany(d))
        d.Cancel();
    WTransakcji(sender, [&] {
        if (przed)
            przed();
        auto query = NewQuery();
        query->SQL = {QStringLiteral("DELETE FROM ") + tabela +
                      QStringLiteral(" WHERE Rok = :rok AND Zaklad = :zaklad AND Numer = :numer")};
        query->Params = {Liczba(d, "ROK"), Liczba(d, "ZAKLAD"), Liczba(d, "NUMER")};
        query->ExecSQL();
    });
    d.Delete();
    d.MergeChangeLog();
}

void OtworzPuste(TKvnClientDataSet& d, const QString& tabela, const QString& warunek,
                 const QVariantList& params) {
    if (d.Active())
        return;
    d.QuickExecSQL({QStringLiteral("SELECT * FROM ") + tabela, QStringLiteral("WHERE ") + warunek}, params);
}
} // namespace

void TdmLaboratorium::RuchLaboratoriumAppend() {
    OtworzPuste(*m_ruchLaboratorium, QStringLiteral("RuchLaboratorium"), QStringLiteral("1 = 0"), {});
    m_ruchLaboratorium->Append();
}

void TdmLaboratorium::RuchLaboratoriumZapisz() {
    TKvnClientDataSet& d = *m_ruchLaboratorium;
    const bool nowy = d.State() == KvnDataSetState::Insert;
    WTransakcji(this, [&] {
        KvnRegisterDataSet(this, d).Save();
        if (nowy)
            PoZapisieRuchu(true);
    });
}

void TdmLaboratorium::PoZapisieRuchu(bool) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral(
        "UPDATE Skladniki_kartypac SET Wykonanie = :p WHERE Wykonanie IS NULL AND Zlecenie = :z")};
    query->Params = {Liczba(*m_ruchLaboratorium, "POBYT"), Liczba(*m_ruchLaboratorium, "ZLECENIE")};
    query->ExecSQL();
}

void TdmLaboratorium::PrzedUsunieciemRuchu() {
    auto query = NewQuery();
    query->SQL = {QStringLiteral(
        "UPDATE Skladniki_kartypac SET Wykonanie = NULL WHERE Wykonanie = :p AND Zlecenie = :z")};
    query->Params = {Liczba(*m_ruchLaboratorium, "POBYT"), Liczba(*m_ruchLaboratorium, "ZLECENIE")};
    query->ExecSQL();
}

void TdmLaboratorium::RuchLaboratoriumAnuluj() {
    KvnRegisterDataSet(this, *m_ruchLaboratorium).Cancel();
}

void TdmLaboratorium::RuchLaboratoriumUsun() {
    UsunPoNumerze(this, *m_ruchLaboratorium, QStringLiteral("RuchLaboratorium"),
                  [this] { PrzedUsunieciemRuchu(); });
}

void TdmLaboratorium::RuchLaboratoriumWyczysc() {
    KvnRegisterDataSet(this, *m_ruchLaboratorium).Clear();
}

void TdmLaboratorium::ZleceniaPracLabAppend() {
    OtworzPuste(*m_zleceniaPracLab, QStringLiteral("ZleceniaPracLab"), QStringLiteral("1 = 0"), {});
    m_zleceniaPracLab->Append();
}

void TdmLaboratorium::PrzedZapisemPozycji() {
    if (m_zleceniaPracLab->State() == KvnDataSetState::Insert)
        NumerZewnetrzny();
}

void TdmLaboratorium::NumerZewnetrzny() {
    KvnDataSet& d = *m_zleceniaPracLab;
    KvnField& numer = d.FieldByName(QStringLiteral("ZLEC_ZEWNETRZNE"));
    if (numer.AsInteger() != 0)
        return;
    const int zlecenie = Liczba(d, "ZLECENIE");
    const int rok = Liczba(d, "ROK");
    const int zaklad = Liczba(d, "ZAKLAD");
    const int numerPozycji = Liczba(d, "NUMER");
    const int procedura = Liczba(d, "PROCEDURA");
    // The scheme of an item: the import list of its procedure at the laboratory above its unit
    // (the unit itself when it has none above it).
    const QString schematPozycji = QStringLiteral(
        "(SELECT COALESCE(PZ.Import, '') FROM Zaklady ZK JOIN ProceduryZakladu PZ ON "
        "PZ.Zaklad = COALESCE(ZK.Nadrzedny, ZK.Klucz) AND PZ.Procedura = %1 WHERE ZK.Klucz = %2)");
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT ") +
                  schematPozycji.arg(QStringLiteral(":proc"), QStringLiteral(":zaklad")) +
                  QStringLiteral(" FROM RDB$DATABASE")};
    query->Params = {procedura, zaklad};
    query->Open();
    const QString schemat = query->IsEmpty() ? QString() : query->Fields(0).AsString().trimmed();
    query->SQL = {QStringLiteral("SELECT Mkpm FROM Procedury WHERE Klucz = :p")};
    query->Params = {procedura};
    query->Open();
    const QString probka = query->IsEmpty() ? QString() : KodBadaniaZMKPM(query->Fields(0).AsString());

    const QString innaPozycja =
        QStringLiteral("NOT (ZP.Rok = :rok AND ZP.Zaklad = :zaklad AND ZP.Numer = :numer)");
    query->SQL = {QStringLiteral("SELECT ZP.Zlec_zewnetrzne, PR.Mkpm,"),
                  schematPozycji.arg(QStringLiteral("ZP.Procedura"), QStringLiteral("ZP.Zaklad")) +
                      QStringLiteral(" AS Schemat"),
                  QStringLiteral("FROM ZleceniaPracLab ZP JOIN Procedury PR ON PR.Klucz = ZP.Procedura"),
                  QStringLiteral("WHERE ZP.Zlecenie = :zlecenie AND ZP.Zlec_zewnetrzne > 0 AND ") +
                      innaPozycja};
    query->Params = {zlecenie, rok, zaklad, numerPozycji};
    query->Open();
    for (; !query->Eof(); query->Next())
        if (TekstZapytania(*query, "SCHEMAT") == schemat &&
            KodBadaniaZMKPM(query->Fields(1).AsString()) == probka) {
            numer.SetAsInteger(query->Fields(0).AsInteger());
            return;
        }
    // One series per scheme and year, so that two workstations never give one number to two
    // external orders; its floor keeps "the highest of the year + 1".
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    TKvnNumerator numerator(db);
    const qint64 nowy =
        numerator.Next(QStringLiteral("ZLECENIAPRACLAB.ZEWNETRZNE.%1.%2").arg(schemat).arg(rok), [&] {
            auto q = NewQuery();
            q->SQL = {QStringLiteral("SELECT MAX(ZP.Zlec_zewnetrzne) FROM ZleceniaPracLab ZP"),
                      QStringLiteral("WHERE ZP.Rok = :rok AND ") + innaPozycja + QStringLiteral(" AND ") +
                          schematPozycji.arg(QStringLiteral("ZP.Procedura"), QStringLiteral("ZP.Zaklad")) +
                          QStringLiteral(" = :schemat")};
            q->Params = {rok, rok, zaklad, numerPozycji, schemat};
            q->Open();
            return q->IsEmpty() ? qint64(0) : qint64(q->Fields(0).AsInteger());
        });
    numer.SetAsInteger(int(nowy));
}

void TdmLaboratorium::ZleceniaPracLabZapisz() {
    TKvnClientDataSet& d = *m_zleceniaPracLab;
    if (!Edytowany(d) && d.ChangeCount() == 0)
        return;
    const KvnDataSetState stan = d.State();
    if (stan != KvnDataSetState::Edit) {
        KvnRegisterDataSet(this, d).Save();
        return;
    }
    const int stary = m_zakladPrzedEdycja;
    WTransakcji(this, [&] {
        d.Post();
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        const int zaklad = Liczba(d, "ZAKLAD");
        const int rok = Liczba(d, "ROK");
        if (stary != 0 && stary != zaklad) {
            // The item keeps its number in the new unit's book, whose counter is raised to it
            // first: the database keeps no book number above its counter.
            if (Liczba(d, "NUMER") > 0)
                TKvnNumerator(db).Next(TKvnCounterRow{QStringLiteral("NUMERYKSIAG"),
                                                      {QStringLiteral("ROK"), QStringLiteral("ZAKLAD"),
                                                       QStringLiteral("RODZAJ")},
                                                      {rok, zaklad, QStringLiteral("R")},
                                                      QStringLiteral("NUMER")},
                                       {}, Liczba(d, "NUMER"), TKvnFloorRule::Raise);
            // The item moves to the new unit first, so that the edit finds it by its new key.
            auto przeniesienie = NewQuery();
            przeniesienie->SQL = {
                QStringLiteral("UPDATE ZleceniaPracLab SET Zaklad = :nowy WHERE Rok = :rok AND "
                               "Zaklad = :stary AND Numer = :numer")};
            przeniesienie->Params = {zaklad, rok, stary, Liczba(d, "NUMER")};
            przeniesienie->ExecSQL();
        }
        auto query = db.NewQuery();
        db.BuildUpdateSQL(QStringLiteral("ZLECENIAPRACLAB"), QStringLiteral("ROK;ZAKLAD;NUMER"), d,
                          query.get(), QStringLiteral(";KLUCZ;"));
        if (stary != 0 && stary != zaklad) {
            // The old unit's counter goes back to its book's highest number, set through the
            // numbering's procedure: the books' counters are no user's to write directly.
            auto maks = NewQuery();
            maks->SQL = {
                QStringLiteral("SELECT COALESCE(MAX(Numer), 0) FROM ZleceniaPracLab WHERE Rok = :rok "
                               "AND Zaklad = :zaklad")};
            maks->Params = {rok, stary};
            maks->Open();
            const qint64 najwyzszy = maks->IsEmpty() ? 0 : maks->Fields(0).AsLargeInt();
            auto licznik = NewQuery();
            licznik->SQL = {
                QStringLiteral("EXECUTE PROCEDURE USTAW_LICZNIK_KSIEGI(:rok, :zaklad, 'R', :numer)")};
            licznik->Params = {rok, stary, najwyzszy};
            licznik->ExecSQL();
        }
    });
    // The row is written by the statement above; the dataset reads it back instead.
    d.CancelUpdates();
    d.Refresh();
}

void TdmLaboratorium::ZleceniaPracLabAnuluj() {
    KvnRegisterDataSet(this, *m_zleceniaPracLab).Cancel();
}

void TdmLaboratorium::ZleceniaPracLabUsun() {
    UsunPoNumerze(this, *m_zleceniaPracLab, QStringLiteral("ZleceniaPracLab"));
}

void TdmLaboratorium::ZleceniaPracLabWyczysc() {
    KvnRegisterDataSet(this, *m_zleceniaPracLab).Clear();
}

void TdmLaboratorium::ProbkiLaborAppend() {
    KvnRegisterDataSet(this, *m_probkiLabor, QStringLiteral("ProbkiLabor"), QStringLiteral("DAJ_PROBKILABOR"))
        .AppendWithKey();
}

void TdmLaboratorium::ProbkiLaborZapisz() {
    KvnRegisterDataSet(this, *m_probkiLabor).Save();
}

void TdmLaboratorium::ProbkiLaborAnuluj() {
    KvnRegisterDataSet(this, *m_probkiLabor).Cancel();
}

void TdmLaboratorium::ProbkiLaborUsun() {
    KvnRegisterDataSet(this, *m_probkiLabor).Delete();
}

void TdmLaboratorium::ProbkiLaborWyczysc() {
    KvnRegisterDataSet(this, *m_probkiLabor).Clear();
}

void TdmLaboratorium::PomiaryAppend() {
    KvnRegisterDataSet(this, *m_pomiaryLabor, QStringLiteral("PomiaryLabor"),
                       QStringLiteral("DAJ_POMIARYLABOR"))
        .AppendWithKey();
}

void TdmLaboratorium::PomiaryZapisz() {
    KvnRegisterDataSet(this, *m_pomiaryLabor).Save();
}

void TdmLaboratorium::PomiaryAnuluj() {
    KvnRegisterDataSet(this, *m_pomiaryLabor).Cancel();
}

void TdmLaboratorium::PomiaryUsun() {
    KvnRegisterDataSet(this, *m_pomiaryLabor).Delete();
}

void TdmLaboratorium::PomiaryWyczysc() {
    KvnRegisterDataSet(this, *m_pomiaryLabor).Clear();
}

// --- Components for printouts --------------------------------------------------------------------

void TdmLaboratorium::UtworzSkladnikiDruku(TKvnClientDataSet& ADruk) {
    ADruk.setObjectName(QStringLiteral("SkladnikiZleceniaDruk"));
    AddFields(ADruk, PolaSkladnikow(60), KvnFieldKind::Data);
    ADruk.CreateDataSet();
    ADruk.SetLogChanges(false);
}

void TdmLaboratorium::SkladnikiDoDruku(TKvnClientDataSet& ADruk, const QList<int>& AZaznaczone,
                                       const QList<int>& AWszystkie) {
    if (!ADruk.Active())
        ADruk.Open();
    ADruk.EmptyDataSet();
    KvnDataSet& s = *m_skladniki;
    if (!s.Active())
        return;
    int ostatnia = 0;
    bool pierwsza = true;
    for (s.First(); !s.Eof(); s.Next()) {
        if (!s.FieldByName(QStringLiteral("WybranaProc")).AsBoolean())
            continue;
        const int pracownia = s.FieldByName(QStringLiteral("Pracownia")).AsInteger();
        // Nothing checked: every unit; a unit missing from the list never prints.
        if (AZaznaczone.isEmpty() ? !AWszystkie.contains(pracownia) && !AWszystkie.isEmpty()
                                  : !AZaznaczone.contains(pracownia))
            continue;
        const int procedura = s.FieldByName(QStringLiteral("Procedura")).AsInteger();
        if (!pierwsza && procedura == ostatnia)
            continue;
        pierwsza = false;
        ostatnia = procedura;
        ADruk.Append();
        for (KvnField* pole : ADruk.Fields())
            if (KvnField* zrodlo = s.FindField(pole->FieldName()))
                pole->SetValue(zrodlo->Value());
        ADruk.Post();
    }
    ADruk.First();
}
