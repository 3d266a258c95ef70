#include "helpers/medfunc/MedFuncLab.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncSql.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"

namespace {

// The current record of a plain dataset for the name and address texts of the registers.
class DataSetRecord : public KvnRecordFields {
public:
    explicit DataSetRecord(const KvnDataSet& dataset) : m_dataset(dataset) {}

    int FieldCount() const override { return m_dataset.FieldCount(); }
    int FieldIndex(const QString& name) const override {
        const auto& fields = m_dataset.Fields();
        for (int i = 0; i < int(fields.size()); ++i)
            if (fields[size_t(i)]->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString FieldName(int index) const override { return Field(index).FieldName(); }
    TKvnFieldKind FieldKind(int index) const override {
        return Field(index).DataType() == KvnFieldType::String ? TKvnFieldKind::String : TKvnFieldKind::Other;
    }
    bool IsDataField(int index) const override { return Field(index).FieldKind() == KvnFieldKind::Data; }
    QVariant FieldData(int index) const override { return Field(index).Value(); }

private:
    const KvnField& Field(int index) const { return *m_dataset.Fields()[size_t(index)]; }

    const KvnDataSet& m_dataset;
};

bool IsCodeCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool AfterZeroDate(const QVariant& value) {
    if (value.isNull())
        return false;
    const QDateTime time = value.toDateTime();
    return time.isValid() && KvnDays::FromDateTime(time) > 0;
}

bool AfterZeroDate(const KvnField* field) {
    return field && !field->IsNull() && AfterZeroDate(field->Value());
}

// The dataset may lack some of the fields a routine fills: those are passed over.
void Set(KvnDataSet& dataset, const QString& name, const QVariant& value) {
    if (KvnField* field = dataset.FindField(name))
        field->SetValue(value);
}

QString Dictionary(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

QString Converted(const QString& text) {
    return TranslatePolish(text, false);
}

// The hospital-book number of the stay's latest year, with a newborn's sub-number.
QString HospitalBookNumber(TKvnSqlQuery& query, int stay) {
    if (!FinSql::Open(query,
                      {QStringLiteral("SELECT FIRST 1 numer, rok, noworodek FROM RuchSzpitalny"),
                       QStringLiteral("WHERE pobyt = :pobyt ORDER BY rok DESC")},
                      {stay}))
        return {};
    QString number = FinSql::Text(query, QStringLiteral("numer")) + QStringLiteral("/") +
                     FinSql::Text(query, QStringLiteral("rok"));
    const int newborn = FinSql::Integer(query, QStringLiteral("noworodek"));
    if (newborn > 0)
        number += QStringLiteral("/") + QString::number(newborn);
    return number;
}

// Material of the item: the test code with its name, or an external laboratory's own material.
QString Material(const QString& testCode, const QString& symbol) {
    const QString name = Dictionary(QStringLiteral("MaterialyProbek"), testCode);
    const qsizetype colon = symbol.indexOf(u':');
    if (!name.isEmpty() || colon < 0)
        return testCode + QStringLiteral(": ") + name;
    return Dictionary(QStringLiteral("MaterialyProbekZewnetrzne"), symbol.mid(colon + 1).trimmed());
}

void ProcedureOfItem(KvnDataSet& dataset, TKvnSqlQuery& query, int procedure, QString& code,
                     QString& symbol) {
    if (procedure <= 0)
        return;
    FinSql::Open(query,
                 {QStringLiteral("SELECT nazwa, mkpm, zestaw, symbol FROM Procedury WHERE klucz = :klucz")},
                 {procedure});
    code = FinSql::Text(query, QStringLiteral("mkpm"));
    symbol = FinSql::Text(query, QStringLiteral("symbol"));
    Set(dataset, QStringLiteral("OpisProcedury"), Converted(FinSql::Text(query, QStringLiteral("nazwa"))));
    Set(dataset, QStringLiteral("Symbol"), symbol);
    Set(dataset, QStringLiteral("MKPM"), code);
    Set(dataset, QStringLiteral("zestaw"), FinSql::Value(query, QStringLiteral("zestaw")));
    const TKvnProgram* program = TKvnProgram::Current();
    FinSql::Open(query,
                 {QStringLiteral("SELECT import FROM ProceduryZakladu"),
                  QStringLiteral("WHERE procedura = :procedura AND zaklad = :zaklad")},
                 {procedure, program ? program->OrgUnitKey() : 0});
    Set(dataset, QStringLiteral("import"), FinSql::Value(query, QStringLiteral("import")));
}

void SampleTime(KvnDataSet& dataset, TKvnSqlQuery& query, const QString& testCode) {
    FinSql::Open(query,
                 {QStringLiteral("SELECT MAX(data) AS data FROM ProbkiLabor"),
                  QStringLiteral("WHERE zlecenie = :zlecenie AND material = :material")},
                 {LiczbaJesliJest(dataset, QStringLiteral("Zlecenie")), testCode});
    const QVariant time = FinSql::Value(query, QStringLiteral("data"));
    if (AfterZeroDate(time))
        Set(dataset, QStringLiteral("CzasProbki"), time);
}

// The unit's name when it is a laboratory (group "C"), else empty.
QString Laboratory(TKvnSqlQuery& query, int unit) {
    if (unit <= 0 ||
        !FinSql::Open(query, {QStringLiteral("SELECT grupa, nazwa FROM Zaklady WHERE klucz = :klucz")},
                      {unit}))
        return {};
    if (FinSql::Text(query, QStringLiteral("grupa")).trimmed() != QLatin1String("C"))
        return {};
    return Converted(FinSql::Text(query, QStringLiteral("nazwa")));
}

} // namespace

QString KodBadaniaZMKPM(const QString& code) {
    const QString text = code.trimmed();
    qsizetype start = text.indexOf(u'.');
    if (start < 0)
        start = text.indexOf(u' ');
    if (start >= 0) {
        ++start;
    } else {
        int seen = 0;
        for (qsizetype i = 0; i < text.size() && seen < 3; ++i) {
            if (IsCodeCharacter(text.at(i)) && ++seen == 3)
                start = i + 1;
        }
        if (start < 0)
            return {};
    }
    while (start < text.size() && !IsCodeCharacter(text.at(start)))
        ++start;
    qsizetype end = start;
    while (end < text.size() && IsCodeCharacter(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

void OpisyZleceniaLab(KvnDataSet& dataset) {
    Set(dataset, QStringLiteral("OpisFirmy"),
        OpisObiektuZAdresem(QStringLiteral("K"), LiczbaJesliJest(dataset, QStringLiteral("SKR_FIRMA"))));
    Set(dataset, QStringLiteral("Prz_osoba_opis"),
        OpisObiektu(QStringLiteral("P"), LiczbaJesliJest(dataset, QStringLiteral("Prz_osoba"))));
    const int number = LiczbaJesliJest(dataset, QStringLiteral("Numer"));
    Set(dataset, QStringLiteral("Ksiega"),
        number >= 1 ? QString::number(number) + QStringLiteral("/") +
                          TekstSurowyJesliJest(dataset, QStringLiteral("Rok"))
                    : QString());
}

void OpisStanuZleceniaLab(KvnDataSet& dataset) {
    const QString state = TekstSurowyJesliJest(dataset, QStringLiteral("Stan")).trimmed();
    QString stateText = Dictionary(QStringLiteral("StanZlecenia"), state);
    if (AfterZeroDate(dataset.FindField(QStringLiteral("Wyslano")))) {
        if (state == QLatin1String("W"))
            stateText = QStringLiteral("Odebrano wyniki");
        else if (state == QLatin1String("R"))
            stateText = QStringLiteral("Wysłane, rezygnacja");
        else
            stateText = QStringLiteral("Wysłane");
    }
    Set(dataset, QStringLiteral("OpisStanu"), stateText);
    if (TekstSurowyJesliJest(dataset, QStringLiteral("Anulowane")).trimmed() != QLatin1String("T")) {
        Set(dataset, QStringLiteral("OpisAnulowania"), QString());
        return;
    }
    const QString cancellation = AfterZeroDate(dataset.FindField(QStringLiteral("AWyslano")))
                                     ? QStringLiteral("Wysłano anulowanie")
                                     : QStringLiteral("Anulowane (po wysłaniu)");
    Set(dataset, QStringLiteral("OpisAnulowania"), cancellation);
    Set(dataset, QStringLiteral("OpisStanu"), cancellation);
}

void OpisyPozycjiZleceniaLab(KvnDataSet& dataset) {
    OpisStanuZleceniaLab(dataset);
    const auto query = NewQuery();
    QString code;
    QString symbol;
    ProcedureOfItem(dataset, *query, LiczbaJesliJest(dataset, QStringLiteral("procedura")), code, symbol);

    const QString testCode = KodBadaniaZMKPM(code);
    Set(dataset, QStringLiteral("Material"), Material(testCode, symbol));
    SampleTime(dataset, *query, testCode);

    const int firm = LiczbaJesliJest(dataset, QStringLiteral("Do_firmy"));
    const QString firmText =
        firm > 0 ? OpisObiektuZAdresemZapytaniem(*query, QStringLiteral("K"), firm) : QString();
    if (firm > 0)
        Set(dataset, QStringLiteral("OpisFirmy"), firmText);
    const QString laboratory = Laboratory(*query, LiczbaJesliJest(dataset, QStringLiteral("Zaklad")));
    Set(dataset, QStringLiteral("OpisPracowni"), laboratory);
    // An order sent out is done by the firm, whatever unit it was also given.
    Set(dataset, QStringLiteral("KtoWykonuje"), firm >= 1 ? firmText : laboratory);
    Set(dataset, QStringLiteral("Ksiega"),
        TekstSurowyJesliJest(dataset, QStringLiteral("numer")) + QStringLiteral("/") +
            TekstSurowyJesliJest(dataset, QStringLiteral("rok")));

    const int stay = LiczbaJesliJest(dataset, QStringLiteral("pobyt"));
    if (stay > 0)
        Set(dataset, QStringLiteral("ksiegaSzpitala"), HospitalBookNumber(*query, stay));
}

void OpisyZleceniaLabPacjenta(KvnDataSet& dataset) {
    OpisStanuZleceniaLab(dataset);
    // The dataset's texts are already converted from the stored encoding.
    const DataSetRecord record(dataset);
    Set(dataset, QStringLiteral("NazwImie"), NazwiskoImieRekordu(record));
    Set(dataset, QStringLiteral("Adres"), AdresRekordu(record));
    Set(dataset, QStringLiteral("NazwImieAdres"), NazwiskoImieAdresRekordu(record));
    Set(dataset, QStringLiteral("AdrUlDomLokal"), UlicaDomLokalRekordu(record));
    Set(dataset, QStringLiteral("OpisPilnosci"),
        Dictionary(QStringLiteral("PilnoscZlecenia"),
                   TekstSurowyJesliJest(dataset, QStringLiteral("Pilnosc")).trimmed()));
}

void OpisyProbkiLab(KvnDataSet& dataset) {
    const QString material = TekstSurowyJesliJest(dataset, QStringLiteral("Material"));
    Set(dataset, QStringLiteral("OpisProbki"),
        material + QStringLiteral(" : ") + Dictionary(QStringLiteral("MaterialyProbek"), material.trimmed()));
    const int person = LiczbaJesliJest(dataset, QStringLiteral("Osoba"));
    if (person <= 0)
        return;
    const auto query = NewQuery();
    FinSql::Open(*query, {QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :klucz")}, {person});
    const QString surname = Converted(FinSql::Text(*query, QStringLiteral("nazwisko")));
    const QString name = Converted(FinSql::Text(*query, QStringLiteral("imie")));
    Set(dataset, QStringLiteral("Nazwisko"), surname);
    Set(dataset, QStringLiteral("imie"), name);
    Set(dataset, QStringLiteral("NazwImie"), surname + QStringLiteral(" ") + name);
}
