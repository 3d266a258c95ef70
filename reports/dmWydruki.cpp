#include "reports/dmWydruki.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnCancelPoint.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/firebird/FbSqlGuard.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "ui/grid/KvnSecretFields.h"

#include <QScopeGuard>

namespace {

QString FromStorage(const QString& stored) {
    return TranslatePolish(stored, false);
}

QString PersonName(const QString& imie, const QString& nazwisko) {
    if (imie.isEmpty() && nazwisko.isEmpty())
        return {};
    return FromStorage(imie) + u' ' + FromStorage(nazwisko);
}

// The names of the persons a row's audit columns point at, joined in as OU_* and OZ_*.
const QString kAutorzy = QStringLiteral("SELECT W.*, OU.Nazwisko AS OU_NAZWISKO, OU.Imie AS OU_IMIE, "
                                        "OZ.Nazwisko AS OZ_NAZWISKO, OZ.Imie AS OZ_IMIE");

QString Utworzyl(const TKvnSqlQuery& query) {
    return PersonName(query.FieldByName(QStringLiteral("OU_IMIE")).AsString(),
                      query.FieldByName(QStringLiteral("OU_NAZWISKO")).AsString());
}

QString Zmienial(const TKvnSqlQuery& query) {
    return PersonName(query.FieldByName(QStringLiteral("OZ_IMIE")).AsString(),
                      query.FieldByName(QStringLiteral("OZ_NAZWISKO")).AsString());
}

TdmDataBase* ConnectedModule() {
    TdmDataBase* module = TdmDataBase::Global();
    return module && module->Connected() ? module : nullptr;
}

// A statement that writes, in the connection's open transaction or one of its own.
void Wykonaj(TdmDataBase& module, const QStringList& sql, const QVariantList& params) {
    auto query = module.NewQuery();
    module.QuickExecSQL(*query, sql, params);
}

int UserKey(TdmDataBase& module) {
    TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserKey : module.UserKey();
}

bool IsIntegerColumn(FbColumn::Type type) {
    return type == FbColumn::Type::SmallInt || type == FbColumn::Type::Integer ||
           type == FbColumn::Type::BigInt;
}

bool IsFloatColumn(FbColumn::Type type) {
    return type == FbColumn::Type::Numeric || type == FbColumn::Type::Float || type == FbColumn::Type::Double;
}

bool IsDateColumn(FbColumn::Type type) {
    return type == FbColumn::Type::Date || type == FbColumn::Type::Timestamp;
}

bool IsTextColumn(FbColumn::Type type) {
    return type == FbColumn::Type::Char || type == FbColumn::Type::VarChar ||
           type == FbColumn::Type::TextBlob;
}

} // namespace

TdmWydruki::TdmWydruki(QObject* owner) : QObject(owner) {}

TdmWydruki::~TdmWydruki() = default;

bool TdmWydruki::Polaczony() {
    return ConnectedModule() != nullptr;
}

bool TdmWydruki::PrawoEksportu() {
    TdmDataBase* module = ConnectedModule();
    if (!module)
        return false;
    if (module->User().toUpper() == QStringLiteral("SYSDBA"))
        return true;
    try {
        auto query = module->NewQuery();
        const auto value =
            module->QuickExecSQL(*query,
                                 {QStringLiteral("SELECT wartosc FROM Prawa_uzytkownikow"),
                                  QStringLiteral("WHERE"), QStringLiteral("osoba = :osoba AND kto = 'O' AND"),
                                  QStringLiteral("zakladka = 'ADMINISTRACYJNE' AND prawo = 'EXPORTRAPORT'")},
                                 {UserKey(*module)}, QStringLiteral("wartosc"));
        return value && value->AsString() == QStringLiteral("YES");
    } catch (const std::exception&) {
        return false;
    }
}

// --- Report definitions ---------------------------------------------------------------------

std::vector<TWydrukFr> TdmWydruki::Wydruki(const QString& typ, const QString& podtyp, bool glowny,
                                           std::optional<int> dotyczy) {
    if (!m_wydruki)
        m_wydruki = TdmDataBase::GlobalRequired().NewQuery();
    TKvnSqlQuery& query = *m_wydruki;
    QVariantList params;
    QString filter;
    if (dotyczy) {
        filter = QStringLiteral("(W.Dotyczy IS NULL OR W.Dotyczy = :dotyczy) AND ");
        params << *dotyczy;
    }
    params << typ << podtyp;
    const QString kind = glowny ? QStringLiteral("W.Glowny = 'T'") : QStringLiteral("W.Glowny IS NULL");
    query.SQL = {kAutorzy,
                 QStringLiteral("FROM WYDRUKI_FR W"),
                 QStringLiteral("LEFT JOIN Osoby OU ON OU.Klucz = W.Utworzyl"),
                 QStringLiteral("LEFT JOIN Osoby OZ ON OZ.Klucz = W.Zmienial"),
                 QStringLiteral("WHERE"),
                 filter + kind + QStringLiteral(" AND W.typ = :typ AND W.podtyp = :podtyp"),
                 QStringLiteral("ORDER BY W.nazwa_PL, W.nazwa")};
    query.Params = params;
    query.Open();
    const auto close = qScopeGuard([&query] { query.Close(); });
    std::vector<TWydrukFr> rows;
    for (; !query.Eof(); query.Next()) {
        TWydrukFr row;
        row.klucz = query.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        row.nazwa = FromStorage(query.FieldByName(QStringLiteral("NAZWA")).AsString());
        row.opis = FromStorage(query.FieldByName(QStringLiteral("OPIS")).AsString());
        row.raport = FromStorage(query.FieldByName(QStringLiteral("RAPORT")).AsString());
        row.dane = FromStorage(query.FieldByName(QStringLiteral("DANE")).AsString());
        row.dotyczy = query.FieldByName(QStringLiteral("DOTYCZY")).AsInteger();
        row.utworzyl = Utworzyl(query);
        row.zmienial = Zmienial(query);
        row.utworzono = query.FieldByName(QStringLiteral("UTWORZONO")).AsDateTime();
        row.zmieniano = query.FieldByName(QStringLiteral("ZMIENIANO")).AsDateTime();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The table is the administrators'; a holder of the window's right writes through the procedures,
// which check that right on the server.
void TdmWydruki::ZmienWydruk(int klucz, const QDateTime& zmieniano, const TWydrukFrDane& dane) {
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    Wykonaj(module,
            {QStringLiteral("EXECUTE PROCEDURE ZAPIS_WYDRUKU(:kl, NULL, NULL, NULL, :nazwa, :raport, :opis, "
                            ":dane, :dotyczy, :zmienial, :zmieniano)")},
            {klucz, dane.nazwa, dane.raport, dane.opis, dane.dane, dane.dotyczy, UserKey(module), zmieniano});
}

int TdmWydruki::DodajWydruk(const QString& typ, const QString& podtyp, bool glowny,
                            const QDateTime& utworzono, const TWydrukFrDane& dane) {
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    auto query = module.NewQuery();
    query->SQL = {QStringLiteral("EXECUTE PROCEDURE ZAPIS_WYDRUKU(NULL, :typ, :podtyp, :glowny, :nazwa, "
                                 ":raport, :opis, :dane, :dotyczy, :utworzyl, :utworzono)")};
    query->Params = {typ,        podtyp,       glowny ? QVariant(QStringLiteral("T")) : QVariant(),
                     dane.nazwa, dane.raport,  dane.opis,
                     dane.dane,  dane.dotyczy, UserKey(module),
                     utworzono};
    query->ExecSQL();
    return query->Fields(0).AsInteger();
}

void TdmWydruki::UsunWydruk(int klucz) {
    Wykonaj(TdmDataBase::GlobalRequired(), {QStringLiteral("EXECUTE PROCEDURE USUN_WYDRUKU(:kl)")}, {klucz});
}

// --- SQL conditions -------------------------------------------------------------------------

void TdmWydruki::Warunki(TConditionList& list, const QString& typ, const QString& podtyp) {
    TdmDataBase* module = ConnectedModule();
    if (!module)
        return;
    auto query = module->NewQuery();
    query->SQL = {kAutorzy,
                  QStringLiteral("FROM WARUNKI_FR W"),
                  QStringLiteral("LEFT JOIN Osoby OU ON OU.Klucz = W.Utworzyl"),
                  QStringLiteral("LEFT JOIN Osoby OZ ON OZ.Klucz = W.Zmienial"),
                  QStringLiteral("WHERE W.typ = :typ AND W.podtyp = :podtyp"),
                  QStringLiteral("ORDER BY W.nazwa_PL, W.nazwa")};
    query->Params = {typ, podtyp};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        auto desc = std::make_unique<TConditionDesc>();
        desc->klucz = query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        desc->typ = query->FieldByName(QStringLiteral("TYP")).AsString();
        desc->podTyp = query->FieldByName(QStringLiteral("PODTYP")).AsString();
        desc->nazwa = FromStorage(query->FieldByName(QStringLiteral("NAZWA")).AsString());
        desc->warunek = FromStorage(query->FieldByName(QStringLiteral("WARUNEK")).AsString());
        desc->opis = FromStorage(query->FieldByName(QStringLiteral("OPIS")).AsString());
        desc->utworzyl = Utworzyl(*query);
        desc->zmienial = Zmienial(*query);
        desc->utworzono = query->FieldByName(QStringLiteral("UTWORZONO")).AsDateTime();
        desc->zmieniano = query->FieldByName(QStringLiteral("ZMIENIANO")).AsDateTime();
        list.push_back(std::move(desc));
    }
    query->Close();
}

void TdmWydruki::ZmienWarunek(int klucz, const QString& nazwa, const QString& warunek, const QString& opis,
                              const QDateTime& zmieniano) {
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    Wykonaj(module,
            {QStringLiteral("UPDATE Warunki_fr SET NAZWA = :nazwa, WARUNEK = :warunek, OPIS = :opis, "
                            "ZMIENIAL = :zmienial, ZMIENIANO = :zmieniano"),
             QStringLiteral("WHERE klucz = :kl")},
            {nazwa, warunek, opis, UserKey(module), zmieniano, klucz});
}

int TdmWydruki::DodajWarunek(const QString& typ, const QString& podtyp, const QString& nazwa,
                             const QString& warunek, const QString& opis, const QDateTime& utworzono) {
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    const int klucz = module.FetchKey(QStringLiteral("DAJ_WYDRUK"));
    Wykonaj(module,
            {QStringLiteral("INSERT INTO Warunki_fr (KLUCZ, TYP, PODTYP, NAZWA, WARUNEK, OPIS, UTWORZYL, "
                            "UTWORZONO)"),
             QStringLiteral("VALUES (:kl, :typ, :podtyp, :nazwa, :warunek, :opis, :utworzyl, :utworzono)")},
            {klucz, typ, podtyp, nazwa, warunek, opis, UserKey(module), utworzono});
    return klucz;
}

void TdmWydruki::UsunWarunek(int klucz) {
    Wykonaj(TdmDataBase::GlobalRequired(),
            {QStringLiteral("DELETE FROM Warunki_fr"), QStringLiteral("WHERE klucz = :kl")}, {klucz});
}

// --- Pictures -------------------------------------------------------------------------------

std::unique_ptr<KvnDataSet> TdmWydruki::Rysunki() {
    auto grafika = std::make_unique<KvnDataSet>();
    QList<QVariant> values;
    if (TdmDataBase* module = ConnectedModule()) {
        auto query = module->NewQuery();
        const auto logo = module->QuickExecSQL(*query, {QStringLiteral("SELECT * FROM Systemu_dane")}, {},
                                               QStringLiteral("LOGO"));
        if (logo && !logo->IsNull()) {
            grafika->AddField(QStringLiteral("Logo"), KvnFieldType::Blob, 0);
            values << logo->Value();
        }
        query->SQL = {QStringLiteral("SELECT * FROM Rysunki"),
                      QStringLiteral("ORDER BY Ident, nazwa_PL, nazwa")};
        query->Params = {};
        query->Open();
        for (; !query->Eof(); query->Next()) {
            grafika->AddField(query->FieldByName(QStringLiteral("IDENT")).AsString().trimmed() + u'_' +
                                  query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
                              KvnFieldType::Blob, 0);
            values << query->FieldByName(QStringLiteral("RYSUNEK")).Value();
        }
        query->Close();
    }
    if (values.isEmpty()) {
        grafika->AddField(QStringLiteral("BrakRysunkow"), KvnFieldType::String, 1);
        grafika->CreateDataSet();
        return grafika;
    }
    grafika->CreateDataSet();
    grafika->Append();
    for (int i = 0; i < values.size(); ++i)
        grafika->Field(i)->SetValue(values.at(i));
    grafika->Post();
    return grafika;
}

// --- What a report's script reads -----------------------------------------------------------

void TdmWydruki::Zapomnij() {
    m_queryCache.clear();
    m_namesCache.clear();
}

QString TdmWydruki::UtworzylZmienial(int key) {
    if (key == 0)
        return {};
    if (const auto found = m_namesCache.constFind(key); found != m_namesCache.constEnd())
        return *found;
    const QString name = ReadPersonName(key);
    m_namesCache.insert(key, name);
    return name;
}

QString TdmWydruki::ReadPersonName(int key) {
    // A report calls it for every row: each query is prepared once and kept.
    std::unique_ptr<TKvnSqlQuery>& query = key > 0 ? m_osoby : m_pacjenci;
    if (!query) {
        query = TdmDataBase::GlobalRequired().NewQuery();
        query->SQL = {key > 0 ? QStringLiteral("SELECT Nazwisko, imie FROM Osoby")
                              : QStringLiteral("SELECT Nazwisko, imie FROM pacjenci"),
                      QStringLiteral("WHERE klucz = :klucz")};
    }
    query->Params = {key > 0 ? key : -key};
    query->Open();
    const auto close = qScopeGuard([&query] { query->Close(); });
    if (query->Eof())
        return {};
    return FromStorage(query->FieldByName(QStringLiteral("IMIE")).AsString()) + u' ' +
           FromStorage(query->FieldByName(QStringLiteral("NAZWISKO")).AsString());
}

QVariant TdmWydruki::QuerySql(const QString& sql, const QString& field) {
    if (!sql.trimmed().isEmpty() && m_queryCache.contains(sql)) {
        m_queryRow = m_queryCache.value(sql);
    } else if (!sql.trimmed().isEmpty()) {
        TdmDataBase& module = TdmDataBase::GlobalRequired();
        m_queryRow = {};
        FbConnection& connection = module.NewQuery()->SqlConnection().Connection();
        auto found = m_queryStatements.find(sql);
        if (found == m_queryStatements.end()) {
            FbSqlGuard::RefuseSequenceUse(sql);
            // Texts built per row would otherwise keep a statement each on the server.
            if (m_queryStatements.size() >= 256)
                m_queryStatements.clear();
            auto statement = std::make_unique<FbStatement>(connection, sql);
            if (statement->StatementKind() != FbStatement::Kind::Select)
                throw EKvnError(QStringLiteral("Funkcja QuerySql wykonuje tylko zapytania SELECT"));
            found = m_queryStatements.emplace(sql, std::move(statement)).first;
        }
        FbStatement& statement = *found->second;
        FbTransactionOptions options;
        options.readOnly = true;
        // A transaction of its own: whatever the report's SQL is, it reads and never writes.
        FbTransaction transaction(connection, options);
        bool row = false;
        {
            // The report's watchdog stops a statement that runs past the script's limit (a loop
            // of EXECUTE BLOCK, a recursive query) on the server.
            const KvnCancelPoint::Action cancel([&connection] { connection.CancelOperation(); });
            try {
                statement.Execute(&transaction);
                row = statement.Fetch();
            } catch (...) {
                // A statement stopped halfway is prepared anew the next time.
                m_queryStatements.erase(found);
                throw;
            }
        }
        if (row) {
            m_queryRow.open = true;
            for (int i = 0; i < statement.ColumnCount(); ++i) {
                const FbColumn& column = statement.Column(i);
                m_queryRow.names << column.alias;
                m_queryRow.origins << (column.relation.isEmpty() ? QString() : column.name);
                QVariant value = statement.Value(i);
                if (value.isNull()) {
                    if (IsIntegerColumn(column.type) || IsFloatColumn(column.type))
                        value = QStringLiteral("0");
                    else if (IsDateColumn(column.type))
                        value = QVariant();
                    else
                        value = QStringLiteral("''");
                } else if (IsTextColumn(column.type)) {
                    value = u'\'' + FromStorage(value.toString()) + u'\'';
                }
                m_queryRow.values << value;
            }
            statement.Close();
        } else {
            m_queryRow.open = true;
            for (int i = 0; i < statement.ColumnCount(); ++i) {
                m_queryRow.names << statement.Column(i).alias;
                m_queryRow.origins << statement.Column(i).name;
                m_queryRow.values << QVariant();
            }
        }
        transaction.Commit();
        m_queryCache.insert(sql, m_queryRow);
    }
    if (!m_queryRow.open)
        return {};
    const QString wanted = field.trimmed();
    int index = -1;
    for (int i = 0; i < m_queryRow.names.size() && index < 0; ++i)
        if (m_queryRow.names.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        return {};
    if (IsSecretFieldName(m_queryRow.names.at(index)) || IsSecretFieldName(m_queryRow.origins.at(index)))
        return {};
    return m_queryRow.values.at(index);
}
