#include "helpers/medfunc/MedFuncCodes.h"

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncSql.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

namespace {

// Line feed first, then carriage return: the order the coding messages have always had.
const QString kBreak = QStringLiteral("\n\r");
const QString kStay = QStringLiteral("Czy tak ma pozostać ?");

QString Category(const QString& code) {
    return code.left(3).trimmed();
}

QString Subcode(const QString& code) {
    return code.mid(4, 2).trimmed();
}

bool HasSubcodes(TKvnSqlQuery& query, const QString& category) {
    const auto count = QuickExecSQL(
        query, {QStringLiteral("SELECT COUNT(*) FROM ICD_10 WHERE kod = :kod AND COALESCE(kod4, '') <> ''")},
        {category}, QStringLiteral("COUNT"));
    return count && count->AsInteger() > 0;
}

// The row of the category and subcode (the category row itself for an empty subcode).
bool ReadCode(TKvnSqlQuery& query, const QString& code) {
    return FinSql::Open(query,
                        {QStringLiteral("SELECT odnosnik, etykieta FROM ICD_10"),
                         QStringLiteral("WHERE kod = :kod AND COALESCE(kod4, '') = :kod4")},
                        {Category(code), Subcode(code)});
}

bool Blocked() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->Variables.ReadAsBoolean(QStringLiteral("Firma"),
                                                       QStringLiteral("BlokadaBledowICD"), false);
}

// With the block an error; otherwise the question, and a "no" ends the caller's save silently.
void Report(const QString& header, const QString& message) {
    const QString text = header.isEmpty() ? message : header + kBreak + message;
    if (Blocked())
        throw EKvnError(text);
    if (!Question(text + kBreak + kStay))
        throw EKvnAbort();
}

bool IsExternalCause(QChar c) {
    return c == u'V' || c == u'W' || c == u'X' || c == u'Y';
}

// The description field of the record when the record has both fields and may recalculate it.
TKvnField* DescriptionToCalculate(TKvnFields& record, const QString& codeField,
                                  const QString& descriptionField) {
    if (!record.FindField(codeField))
        return nullptr;
    TKvnField* description = record.FindField(descriptionField);
    if (!description || !record.CanCalculate(descriptionField))
        return nullptr;
    return description;
}

// A mobile client shows only the main diagnosis and the first comorbidity, and saves the rest.
bool MobileCalculation(const TKvnFields& record) {
    return record.KvnDataSetCustomState && record.KvnDataSetCustomState->ReadAsBoolean(
                                               QStringLiteral("CALCULATE"), QStringLiteral("MOBILE"), false);
}

} // namespace

void PoprawKod(KvnField* field) {
    if (!field || field->IsNull())
        return;
    QVariant value = field->AsString();
    if (!PoprawKod(value))
        return;
    if (value.isNull())
        field->Clear();
    else
        field->SetAsString(value.toString());
}

void PoprawKodyRozpoznanIProcedur(KvnDataSet& dataset) {
    if (!KvnIsEditState(dataset.State()))
        return;
    for (const char* name :
         {"Procedury1", "Procedury2", "Procedury3", "Procedury4", "Procedury5", "ChorobaZas1", "ChorobaZas2",
          "ChorobaZas3", "ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3", "ChorobaWsp4", "ChorobaWsp5",
          "PrzZgonu1", "PrzZgonu2", "PrzZgonu3"})
        PoprawKod(dataset.FindField(QString::fromLatin1(name)));
}

QString OpisICD10(const QString& code) {
    if (code.trimmed().isEmpty())
        return {};
    const auto query = NewQuery();
    if (!ReadCode(*query, code))
        return {};
    return FinSql::Text(*query, QStringLiteral("odnosnik")).trimmed() +
           FinSql::Text(*query, QStringLiteral("etykieta"));
}

void OpisICD10Zbioru(KvnDataSet& dataset, const QString& codeField, const QString& descriptionField) {
    const KvnField* code = dataset.FindField(codeField);
    KvnField* description = dataset.FindField(descriptionField);
    if (code && description)
        description->SetAsString(OpisICD10(code->AsString()));
}

void OpisyRozpoznan(KvnDataSet& dataset) {
    const QList<std::pair<const char*, const char*>> pairs = {
        {"CHOROBAZAS1", "OpisChZas1"},  {"CHOROBAZAS2", "OpisChZas2"},  {"CHOROBAZAS3", "OpisChZas3"},
        {"CHOROBAWSP1", "OpisChWsp1"},  {"CHOROBAWSP2", "OpisChWsp2"},  {"CHOROBAWSP3", "OpisChWsp3"},
        {"CHOROBAWSP4", "OpisChWsp4"},  {"CHOROBAWSP5", "OpisChWsp5"},  {"PRZZGONU1", "OpisPRZZGONU1"},
        {"PRZZGONU2", "OpisPRZZGONU2"}, {"PRZZGONU3", "OpisPRZZGONU3"}, {"PRZZGONUSEK", "OpisPRZZGONUSEK"}};
    for (const auto& [code, description] : pairs)
        OpisICD10Zbioru(dataset, QString::fromLatin1(code), QString::fromLatin1(description));
}

void OpisICD10Rekordu(TKvnFields& record, const QString& codeField, const QString& descriptionField) {
    if (TKvnField* description = DescriptionToCalculate(record, codeField, descriptionField))
        description->SetAsString(OpisICD10(record.FieldByName(codeField).AsString()));
}

void OpisyRozpoznanRekordu(TKvnFields& record) {
    OpisICD10Rekordu(record, QStringLiteral("CHOROBAZAS1"), QStringLiteral("OpisChZas1"));
    OpisICD10Rekordu(record, QStringLiteral("CHOROBAWSP1"), QStringLiteral("OpisChWsp1"));
    if (MobileCalculation(record))
        return;
    const QList<std::pair<const char*, const char*>> pairs = {
        {"CHOROBAZAS2", "OpisChZas2"},     {"CHOROBAZAS3", "OpisChZas3"},  {"CHOROBAWSP2", "OpisChWsp2"},
        {"CHOROBAWSP3", "OpisChWsp3"},     {"CHOROBAWSP4", "OpisChWsp4"},  {"CHOROBAWSP5", "OpisChWsp5"},
        {"PRZZGONU1", "OpisPRZZGONU1"},    {"PRZZGONU2", "OpisPRZZGONU2"}, {"PRZZGONU3", "OpisPRZZGONU3"},
        {"PRZZGONUSEK", "OpisPRZZGONUSEK"}};
    for (const auto& [code, description] : pairs)
        OpisICD10Rekordu(record, QString::fromLatin1(code), QString::fromLatin1(description));
}

void OpisProceduryRekordu(TKvnFields& record, const QString& codeField, const QString& descriptionField) {
    TKvnField* description = record.FindField(descriptionField);
    if (!description || !record.CanCalculate(descriptionField))
        return;
    const TKvnField* codeValue = record.FindField(codeField);
    const QString code = codeValue ? codeValue->AsString().trimmed() : QString();
    // An empty text, not null: a null is never written back and would leave the old name shown.
    if (PustyKod(code)) {
        description->SetAsString({});
        return;
    }
    const auto query = NewQuery();
    const auto name = QuickExecSQL(*query, {QStringLiteral("SELECT nazwa FROM Procedury WHERE mkpm = :mkpm")},
                                   {code}, QStringLiteral("NAZWA"));
    description->SetAsString(name ? TranslatePolish(name->AsString(), false) : QString());
}

void OpisyProcedurRekordu(TKvnFields& record) {
    for (int i = 1; i <= 5; ++i)
        OpisProceduryRekordu(record, QStringLiteral("Procedury%1").arg(i),
                             QStringLiteral("OpisProc%1").arg(i));
}

QString OpisProcedury(int key) {
    if (key < 1)
        return {};
    const auto query = NewQuery();
    FinSql::Open(*query, {QStringLiteral("SELECT nazwa, mkpm, symbol FROM Procedury WHERE klucz = :klucz")},
                 {key});
    const QString name = FinSql::Text(*query, QStringLiteral("nazwa"));
    const QString code = FinSql::Text(*query, QStringLiteral("mkpm"));
    const QString symbol = FinSql::Text(*query, QStringLiteral("symbol"));
    if (!code.isEmpty())
        return code + QStringLiteral(" : ") + name;
    if (!symbol.isEmpty())
        return symbol + QStringLiteral(" : ") + name;
    return name;
}

bool PoprawnyKodICD10(const QString& code, bool fourCharacters) {
    const QString category = Category(code);
    if (category.isEmpty())
        return true;
    if (category.size() < 3)
        return false;
    const QChar first = code.at(0);
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return false;
    if (fourCharacters && Subcode(code).isEmpty()) {
        const auto query = NewQuery();
        return !HasSubcodes(*query, category);
    }
    return true;
}

void SprawdzKodICD10(const QString& code, const QString& label, bool externalCause, bool asteriskAllowed,
                     bool asteriskExpected) {
    if (PustyKod(code))
        return;
    const QString header = label + QStringLiteral(" : ") + code;
    const auto query = NewQuery();
    if (Subcode(code).isEmpty() && HasSubcodes(*query, Category(code)))
        Report(header, QStringLiteral("kod powinien być czteroznakowy"));
    const QChar first = code.at(0);
    if (!IsExternalCause(first) && externalCause)
        Report(header, QStringLiteral("to nie jest kod V-Y"));
    else if (IsExternalCause(first) && !externalCause)
        Report(header, QStringLiteral("to jest kod V-Y"));
    if (first.isDigit() || first == u' ')
        Report(header, QStringLiteral("kod powinien zaczynać się od litery"));
    ReadCode(*query, code);
    const QString mark = FinSql::Text(*query, QStringLiteral("odnosnik"));
    if (asteriskExpected && mark != QLatin1String("*"))
        Report(header, QStringLiteral("to nie jest kod opisowy (z gwiazdką)"));
    else if (!asteriskExpected && mark == QLatin1String("*") && !asteriskAllowed)
        Report(header, QStringLiteral("to jest kod opisowy (z gwiazdką)"));
}

void SprawdzRozpoznania(KvnDataSet& dataset) {
    for (const char* name : {"ChorobaZas1", "ChorobaZas2", "ChorobaZas3", "ChorobaWsp1", "ChorobaWsp2",
                             "ChorobaWsp3", "PrzZgonu1", "PrzZgonu2", "PrzZgonu3"}) {
        KvnField* field = dataset.FindField(QString::fromLatin1(name));
        if (field && field->AsString().trimmed() == QLatin1String("."))
            field->Clear();
    }
    struct Check {
        const char* field;
        QString label;
        bool externalCause, asteriskAllowed, asteriskExpected;
    };
    const QString comorbidity = QStringLiteral("Rozpoznanie : choroba współistniejąca");
    const QList<Check> checks = {
        {"ChorobaZas1", QStringLiteral("Rozpoznanie : choroba zasadnicza"), false, false, false},
        {"ChorobaZas2", QStringLiteral("Rozpoznanie : kod V-Y"), true, false, false},
        {"ChorobaZas3", QStringLiteral("Rozpoznanie : kod dodatkowy"), false, false, true},
        {"ChorobaWsp1", comorbidity, false, true, false},
        {"ChorobaWsp2", comorbidity, false, true, false},
        {"ChorobaWsp3", comorbidity, false, true, false},
        {"PrzZgonu1", QStringLiteral("Przyczyna zgonu bezpośrednia"), false, false, false},
        {"PrzZgonu2", QStringLiteral("Przyczyna zgonu wtórna"), false, false, false},
        {"PrzZgonu3", QStringLiteral("Przyczyna zgonu wyjściowa"), false, false, false}};
    for (const Check& check : checks)
        SprawdzKodICD10(TekstSurowyJesliJest(dataset, QString::fromLatin1(check.field)), check.label,
                        check.externalCause, check.asteriskAllowed, check.asteriskExpected);

    const QString main = TekstSurowyJesliJest(dataset, QStringLiteral("ChorobaZas1"));
    const QString cause = TekstSurowyJesliJest(dataset, QStringLiteral("ChorobaZas2"));
    const bool injury = main.startsWith(u'S') || main.startsWith(u'T');
    if (injury && (cause.isEmpty() || !IsExternalCause(cause.at(0))))
        Report({}, QStringLiteral("Brak kodu V - Y"));
}
