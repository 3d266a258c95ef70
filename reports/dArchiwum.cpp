#include "reports/dArchiwum.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnectOptions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

struct TOpisTabeli {
    const char* zbior;
    const char* tabela;
};

// Dataset names and tables, in the order of TArchiwumTabela.
constexpr std::array<TOpisTabeli, kArchiwumTabel> kTabele{{
    {"Pobyty", "POBYTY"},
    {"Historia", "HISTORIA"},
    {"Zlecenia", "ZLECENIA"},
    {"ProceduryZlecenia", "PROCEDURY_ZLECENIA"},
    {"RezerwacjaAparatury", "REZERWACJE_APARATURY"},
    {"HistoriaXML", "HISTORIAXML"},
    {"PozHistoriiXML", "POZYCJEHISTORIXML"},
    {"NaglowekRecepty", "NAGLOWEKRECEPTY"},
    {"Recepta", "RECEPTY"},
    {"Zwolnienia", "ZWOLNIENIA"},
    {"PlatnicyZwolnienia", "PLATNICY_ZWOLNIENIA"},
    {"WysylkaZwolnienia", "WYSYLKA_ZWOLNIENIA"},
    {"DokZwolnienia", "DOKUMENTY_ZWOLNIENIA"},
    {"DaneRuchuSzpit", "DANERUCHUSZPITALNEGO"},
    {"NumeryRuchuSzpit", "NUMERYRUCHUSZPITALNEGO"},
    {"RuchOddzialowy", "RUCHODDZIALOWY"},
    {"PozZlecLekow", "POZ_ZLEC_LEKOW"},
    {"PrzepustkiOddzialu", "PRZEPUSTKIODDZIALU"},
    {"RuchPrzychodni", "RUCHPRZYCHODNI"},
    {"RuchLaboratorium", "RUCHLABORATORIUM"},
    {"ProbkiLabor", "PROBKILABOR"},
    {"ZleceniaPracLab", "ZLECENIAPRACLAB"},
    {"PomiaryLabor", "POMIARYLABOR"},
    {"SwiadczeniaPacjenta", "SWIADCZENIA_PACJENTA"},
    {"RozliczeniaSwiadczen", "ROZLICZENIA_SWIADCZEN"},
    {"ObceProcedury", "JGP_AOS_OBCE_PROCEDURY"},
    {"PozycjaObrotu", "POZYCJAOBROTU"},
    {"Uprawnienia", "UPRAWNIENIA"},
}};

FbTransactionOptions ArchiveTransactions() {
    FbTransactionOptions options = FbTransactionOptions::Waiting();
    options.isolation = FbTransactionOptions::Isolation::ReadCommitted;
    return options;
}

void Wykonaj(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    TdmDataBase::GlobalRequired().QuickExecSQL(query, sql, params);
}

// "(1, 2, 3)" of a column of every row of an opened query; empty without rows. Only integers
// reach the text, so it is safe to put after IN.
QString ListaIN(TKvnSqlQuery& query, const QString& pole) {
    QStringList values;
    for (query.First(); !query.Eof(); query.Next()) {
        const TKvnRecordField field = query.FieldByName(pole);
        if (!field.IsNull())
            values << QString::number(field.AsInteger());
    }
    return values.isEmpty() ? QString() : u'(' + values.join(QStringLiteral(", ")) + u')';
}

QString Rodzaj(const KvnRecordFields& pobyt) {
    const int index = pobyt.FieldIndex(QStringLiteral("RODZAJ"));
    return index < 0 ? QString() : pobyt.FieldData(index).toString().trimmed().toUpper();
}

bool RodzajJest(const QString& rodzaj, const char* rodzaje) {
    return !rodzaj.isEmpty() && QString::fromLatin1(rodzaje).contains(rodzaj);
}

} // namespace

TdmArchiwum::TdmArchiwum(QObject* owner)
    : QObject(owner), m_connection(std::make_shared<TKvnSqlConnection>(ArchiveTransactions())) {
    m_bazaArchiwum =
        PodmiotVariables(0).ReadAsString(QStringLiteral("Firma"), QStringLiteral("BazaArchiwum")).trimmed();
    UtworzZbiory();
}

TdmArchiwum::~TdmArchiwum() {
    m_connection->Close();
}

void TdmArchiwum::SkonfigurujZbior(TKvnClientDataSet& dataSet, const QString& name) {
    dataSet.setObjectName(name);
    dataSet.KvnTranslateMode = kvntrDOS852;
    dataSet.KvnCalcMode = kvncmStandard;
    dataSet.KvnDeleteToLog = false;
    // Copied rows keep who made and changed them, and when.
    dataSet.SaveUserDataOnChanges = false;
}

void TdmArchiwum::UtworzZbiory() {
    TdmDataBase& dataBase = TdmDataBase::GlobalRequired();
    for (int i = 0; i < kArchiwumTabel; ++i) {
        const QString name = QString::fromLatin1(kTabele.at(size_t(i)).zbior);
        auto* glowny = new TKvnClientDataSet(this);
        SkonfigurujZbior(*glowny, name);
        glowny->SetProvider(new TKvnDataSetProvider(dataBase.NewQuery(), glowny));
        m_glowne.at(size_t(i)) = glowny;
        auto* archiwalny = new TKvnClientDataSet(this);
        SkonfigurujZbior(*archiwalny, u'A' + name);
        archiwalny->SetProvider(NewProvider());
        m_archiwalne.at(size_t(i)) = archiwalny;
    }
}

TKvnClientDataSet& TdmArchiwum::Glowny(TArchiwumTabela tabela) const {
    return *m_glowne.at(size_t(tabela));
}

TKvnClientDataSet& TdmArchiwum::Archiwalny(TArchiwumTabela tabela) const {
    return *m_archiwalne.at(size_t(tabela));
}

QString TdmArchiwum::NazwaTabeli(TArchiwumTabela tabela) {
    return QString::fromLatin1(kTabele.at(size_t(tabela)).tabela);
}

bool TdmArchiwum::OtwarcieArchiwum() {
    if (m_bazaArchiwum.isEmpty() || m_connected)
        return false;
    TdmDataBase& dataBase = TdmDataBase::GlobalRequired();
    FbConnectOptions options;
    options.database = m_bazaArchiwum;
    options.role = dataBase.ConnectRole();
    // The same credentials the main login sends; an operating-system login sends none.
    if (!dataBase.Trusted()) {
        const TKvnProgram* program = TKvnProgram::Current();
        options.user = program && !program->UserId.isEmpty() ? program->UserId : dataBase.SessionLogin();
        options.password = DataBasePassword(options.user, dataBase.Password());
    }
    try {
        m_connection->Open(options);
    } catch (...) {
        m_connection->Close();
        throw;
    }
    m_connected = true;
    return true;
}

TKvnSqlQuery* TdmArchiwum::NewQuery() {
    m_queries.push_back(std::make_unique<TKvnSqlQuery>(m_connection));
    return m_queries.back().get();
}

TKvnDataSetProvider* TdmArchiwum::NewProvider() {
    return new TKvnDataSetProvider(std::make_unique<TKvnSqlQuery>(m_connection), this);
}

void TdmArchiwum::FreeProvider(TKvnDataSetProvider*& provider) {
    delete provider;
    provider = nullptr;
}

int TdmArchiwum::FetchKey(const QString& procedure) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(procedure.trimmed()).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawna nazwa procedury: %1").arg(procedure));
    TKvnSqlQuery query(m_connection);
    query.SQL = {QStringLiteral("EXECUTE PROCEDURE ") + procedure.trimmed()};
    query.ExecSQL();
    return query.Fields(0).AsInteger();
}

void TdmArchiwum::StartTransaction() {
    m_connection->StartTransaction();
}

void TdmArchiwum::CommitTransaction() {
    m_connection->Commit();
}

void TdmArchiwum::RollbackTransaction() {
    m_connection->Rollback();
}

bool TdmArchiwum::RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                                 const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback) {
    try {
        StartTransaction();
        if (WhenExecuting)
            WhenExecuting(Sender);
        CommitTransaction();
    } catch (...) {
        try {
            RollbackTransaction();
        } catch (const std::exception&) {
            // The work's own error is the one to report.
        }
        if (WhenRollback)
            WhenRollback(Sender);
        throw;
    }
    if (WhenCommit)
        WhenCommit(Sender);
    return true;
}

void TdmArchiwum::PrzywrocDateArchiwum(int APobyt, const QVariant& AData) {
    TKvnClientDataSet& pobyty = Pobyty();
    TdmDataBase::GlobalRequired().RunTransaction(
        this,
        [&](QObject*) {
            pobyty.QuickExecSQL({QStringLiteral("SELECT * FROM POBYTY WHERE KLUCZ = :klucz")}, {APobyt});
            if (pobyty.IsEmpty())
                return;
            pobyty.Edit();
            pobyty.FieldByName(QStringLiteral("W_ARCHIWUM_OD")).SetValue(AData);
            pobyty.Post();
            Zapisz(pobyty);
        },
        nullptr, nullptr);
}

// --- Copying ----------------------------------------------------------------------------------

void TdmArchiwum::Zapisz(TKvnClientDataSet& dataSet) {
    if (dataSet.ChangeCount() == 0)
        return;
    if (dataSet.ApplyUpdates(0) > 0)
        throw EKvnError(QStringLiteral("Nie zapisano danych tabeli %1").arg(dataSet.TableName()));
}

void TdmArchiwum::PrzepiszRekord(const KvnRecordFields& ASkad, TKvnClientDataSet& ADokad, bool AZgodnoscTabel,
                                 bool ABezZapisu) {
    ADokad.Append();
    auto cancel = qScopeGuard([&] { ADokad.Cancel(); });
    for (int i = 0; i < ASkad.FieldCount(); ++i) {
        if (!ASkad.IsDataField(i))
            continue;
        QVariant value = ASkad.FieldData(i);
        if (value.isNull())
            continue;
        const QString name = ASkad.FieldName(i);
        KvnField* field = ADokad.FindField(name);
        if (!field) {
            if (AZgodnoscTabel)
                throw EKvnError(QStringLiteral("Brak pola ") + name + QStringLiteral(" z tabeli ") +
                                ADokad.TableName());
            continue;
        }
        // The query gives text as stored; the dataset stores what it is given in its own way.
        if (value.typeId() == QMetaType::QString)
            value = TranslatePolish(value.toString(), false);
        field->SetValue(value);
    }
    cancel.dismiss();
    if (ABezZapisu)
        return;
    ADokad.Post();
    Zapisz(ADokad);
}

QString TdmArchiwum::PrzepiszDane(TKvnSqlQuery& ASkad, TKvnClientDataSet& ADokad, bool AZgodnoscTabel,
                                  const QString& APoleIN) {
    QStringList values;
    for (; !ASkad.Eof(); ASkad.Next()) {
        PrzepiszRekord(ASkad, ADokad, AZgodnoscTabel, true);
        ADokad.Post();
        if (!APoleIN.isEmpty())
            values << QString::number(ASkad.FieldByName(APoleIN).AsInteger());
    }
    Zapisz(ADokad);
    return values.isEmpty() ? QString() : u'(' + values.join(QStringLiteral(", ")) + u')';
}

// --- Deleting a stay --------------------------------------------------------------------------

void TdmArchiwum::UsunLaboratorium(int APacjent, int APobyt, TKvnSqlQuery& AQuery) {
    Wykonaj(AQuery, {QStringLiteral("SELECT ZLECENIE FROM RUCHLABORATORIUM WHERE POBYT = :pobyt")}, {APobyt});
    const QString zlecenia = ListaIN(AQuery, QStringLiteral("ZLECENIE"));
    if (zlecenia.isEmpty())
        return;
    for (const char* tabela : {"POMIARYLABOR", "PROBKILABOR", "ZLECENIAPRACLAB"})
        Wykonaj(AQuery,
                {QStringLiteral("DELETE FROM %1 WHERE PACJENT = :pacjent AND ZLECENIE IN %2")
                     .arg(QLatin1String(tabela), zlecenia)},
                {APacjent});
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM RUCHLABORATORIUM WHERE POBYT = :pobyt")}, {APobyt});
}

void TdmArchiwum::UsunRuchSzpitalny(int APacjent, int APobyt, TKvnSqlQuery& AQuery) {
    Wykonaj(AQuery,
            {QStringLiteral(
                "SELECT KLUCZ FROM DANERUCHUSZPITALNEGO WHERE PACJENT = :pacjent AND POBYT = :pobyt")},
            {APacjent, APobyt});
    const int dane = AQuery.Eof() ? 0 : AQuery.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    // Without the movement row the ward rows stay where they are, as they always have.
    if (dane <= 0)
        return;
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = :dane")}, {dane});
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = :dane")}, {dane});
    Wykonaj(AQuery,
            {QStringLiteral("DELETE FROM RUCHODDZIALOWY WHERE PACJENT = :pacjent AND POBYT = :pobyt")},
            {APacjent, APobyt});
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM POZ_ZLEC_LEKOW WHERE POBYT = :pobyt")}, {APobyt});
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM PRZEPUSTKIODDZIALU WHERE POBYT = :pobyt")}, {APobyt});
}

void TdmArchiwum::UsunPozycjeObrotu(int APacjent, int APobyt, TKvnSqlQuery& AQuery, bool AOryginal) {
    if (!AOryginal) {
        Wykonaj(AQuery,
                {QStringLiteral("DELETE FROM POZYCJAOBROTU WHERE PACJENT = :pacjent AND POBYT = :pobyt")},
                {APacjent, APobyt});
        return;
    }
    // The stock documents stay in the main database; their lines only leave the stay.
    TKvnClientDataSet& pozycje = PozycjaObrotu();
    pozycje.QuickExecSQL(
        {QStringLiteral("SELECT * FROM POZYCJAOBROTU WHERE PACJENT = :pacjent AND POBYT = :pobyt")},
        {APacjent, APobyt});
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        pozycje.Edit();
        pozycje.FieldByName(QStringLiteral("POBYT")).SetValue(QVariant());
        pozycje.FieldByName(QStringLiteral("HISTORIA")).SetValue(QVariant());
        pozycje.Post();
    }
    Zapisz(pozycje);
}

void TdmArchiwum::UsunPobyt(int APacjent, int APobyt, const KvnRecordFields& QPobyty, TKvnSqlQuery& AQuery,
                            bool AOryginal) {
    const QString rodzaj = Rodzaj(QPobyty);
    const QVariantList pacjentPobyt{APacjent, APobyt};
    const auto usunPacjentPobyt = [&](const char* tabela) {
        Wykonaj(AQuery,
                {QStringLiteral("DELETE FROM %1 WHERE PACJENT = :pacjent AND POBYT = :pobyt")
                     .arg(QLatin1String(tabela))},
                pacjentPobyt);
    };
    // Keys of the stay's rows of a table and, when there are any, its children by those keys
    // before the rows themselves.
    const auto usunZDziecmi = [&](const char* tabela, const char* klucz,
                                  std::initializer_list<const char*> dzieci, const char* pole) {
        Wykonaj(AQuery,
                {QStringLiteral("SELECT %1 FROM %2 WHERE PACJENT = :pacjent AND POBYT = :pobyt")
                     .arg(QLatin1String(klucz), QLatin1String(tabela))},
                pacjentPobyt);
        const QString lista = ListaIN(AQuery, QLatin1String(klucz));
        if (lista.isEmpty())
            return;
        for (const char* dziecko : dzieci)
            Wykonaj(AQuery,
                    {QStringLiteral("DELETE FROM %1 WHERE %2 IN %3")
                         .arg(QLatin1String(dziecko), QLatin1String(pole), lista)},
                    {});
        usunPacjentPobyt(tabela);
    };

    UsunLaboratorium(APacjent, APobyt, AQuery);
    if (RodzajJest(rodzaj, "SIOD"))
        UsunRuchSzpitalny(APacjent, APobyt, AQuery);
    if (RodzajJest(rodzaj, "AIODS"))
        usunPacjentPobyt("RUCHPRZYCHODNI");
    if (RodzajJest(rodzaj, "ISODA")) {
        usunZDziecmi("SWIADCZENIA_PACJENTA", "KLUCZ", {"ROZLICZENIA_SWIADCZEN"}, "SWIADCZENIE_PACJENTA");
        usunZDziecmi("HISTORIAXML", "KLUCZ", {"POZYCJEHISTORIXML"}, "HISTORIAXML");
        UsunPozycjeObrotu(APacjent, APobyt, AQuery, AOryginal);
    }
    usunPacjentPobyt("JGP_AOS_OBCE_PROCEDURY");
    usunPacjentPobyt("HISTORIA");
    usunZDziecmi("ZLECENIA", "KLUCZ", {"PROCEDURY_ZLECENIA", "REZERWACJE_APARATURY"}, "ZLECENIE");
    usunZDziecmi("ZWOLNIENIA", "NUMER", {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"},
                 "NUMER");
    usunZDziecmi("NAGLOWEKRECEPTY", "KLUCZ", {"RECEPTY"}, "RECEPTA");
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM UPRAWNIENIA WHERE POBYT = :pobyt")}, {APobyt});
    Wykonaj(AQuery, {QStringLiteral("DELETE FROM POBYTY WHERE KLUCZ = :pobyt")}, {APobyt});
}

// --- Restoring a stay -------------------------------------------------------------------------

namespace {

const QString kPacjentPobyt = QStringLiteral("PACJENT = :pacjent AND POBYT = :pobyt");

} // namespace

bool TdmArchiwum::SaPobytyPacjenta(TKvnSqlQuery& AQuery, int APacjent) {
    return TdmDataBase::GlobalRequired().IsRecord(
        AQuery, {QStringLiteral("SELECT FIRST 1 KLUCZ FROM POBYTY WHERE PACJENT = :pacjent")}, {APacjent});
}

void TdmArchiwum::PobytyOkresuOtworz(TKvnSqlQuery& APobyty, const QDate& AOd, const QDate& ADo,
                                     int APacjent) {
    QStringList sql{QStringLiteral("SELECT * FROM POBYTY"),
                    QStringLiteral("WHERE ZGL_DATA >= :od AND ZGL_DATA < :do")};
    QVariantList params{QDateTime(AOd, QTime(0, 0)), QDateTime(ADo.addDays(1), QTime(0, 0))};
    if (APacjent > 0) {
        sql << QStringLiteral("AND PACJENT = :pacjent");
        params << APacjent;
    }
    sql << QStringLiteral("ORDER BY ZGL_DATA");
    TdmDataBase::GlobalRequired().QuickExecSQL(APobyty, sql, params);
}

bool TdmArchiwum::PobytWBazieGlownej(int APobyt) {
    TKvnClientDataSet& pobyty = Pobyty();
    pobyty.QuickExecSQL({QStringLiteral("SELECT * FROM POBYTY WHERE KLUCZ = :klucz")}, {APobyt});
    return !pobyty.IsEmpty();
}

QString TdmArchiwum::Kopiuj(TKvnSqlQuery& AQuery, TArchiwumTabela ATabela, const QString& AWarunek,
                            const QVariantList& AParams, const QString& APoleIN, const QString& AKluczPusty) {
    const QString nazwa = NazwaTabeli(ATabela);
    TdmDataBase::GlobalRequired().QuickExecSQL(
        AQuery, {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(nazwa, AWarunek)}, AParams);
    if (AQuery.IsEmpty())
        return {};
    // The rows are new to the main database, so the same condition opens the table empty; a
    // table chosen by a list of parent keys opens on its key 0, which no row has.
    TKvnClientDataSet& glowny = Glowny(ATabela);
    if (AKluczPusty.isEmpty())
        glowny.QuickExecSQL({QStringLiteral("SELECT * FROM %1 WHERE %2").arg(nazwa, AWarunek)}, AParams);
    else
        glowny.QuickExecSQL({QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(nazwa, AKluczPusty)});
    return PrzepiszDane(AQuery, glowny, true, APoleIN);
}

void TdmArchiwum::PrzywrocPobyt(TKvnSqlQuery& AQuery, int APacjent, int APobyt, const QString& ARodzaj,
                                bool ABezDatyArchiwum,
                                const std::function<void(int APozycja)>& ABrakPozycji) {
    using T = TArchiwumTabela;
    const QVariantList pacjentPobyt{APacjent, APobyt};
    const QVariantList pobyt{APobyt};
    const QVariantList pacjent{APacjent};
    const auto wLiscie = [](const char* pole, const QString& lista) {
        return QStringLiteral("%1 IN %2").arg(QLatin1String(pole), lista);
    };

    // 1. The stay itself, saved at once.
    TKvnClientDataSet& pobyty = Pobyty();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        AQuery, {QStringLiteral("SELECT * FROM POBYTY WHERE KLUCZ = :klucz")}, pobyt);
    PrzepiszRekord(AQuery, pobyty, true, false);
    if (ABezDatyArchiwum) {
        pobyty.Edit();
        pobyty.FieldByName(QStringLiteral("W_ARCHIWUM_OD")).SetValue(QVariant());
        pobyty.Post();
        Zapisz(pobyty);
    }
    // 2. Laboratory movements and what hangs on their orders.
    const QString zleceniaLab =
        Kopiuj(AQuery, T::RuchLaboratorium, kPacjentPobyt, pacjentPobyt, QStringLiteral("ZLECENIE"));
    if (!zleceniaLab.isEmpty())
        for (T tabela : {T::ProbkiLabor, T::ZleceniaPracLab, T::PomiaryLabor})
            Kopiuj(AQuery, tabela,
                   QStringLiteral("PACJENT = :pacjent AND ") + wLiscie("ZLECENIE", zleceniaLab), pacjent, {},
                   QStringLiteral("KLUCZ"));
    // 3. The hospital movement group.
    if (RodzajJest(ARodzaj, "SIOD")) {
        TdmDataBase::GlobalRequired().QuickExecSQL(
            AQuery, {QStringLiteral("SELECT * FROM DANERUCHUSZPITALNEGO WHERE ") + kPacjentPobyt},
            pacjentPobyt);
        if (!AQuery.IsEmpty()) {
            const int dane = AQuery.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            TKvnClientDataSet& glowny = Glowny(T::DaneRuchuSzpit);
            glowny.QuickExecSQL({QStringLiteral("SELECT * FROM DANERUCHUSZPITALNEGO WHERE ") + kPacjentPobyt},
                                pacjentPobyt);
            PrzepiszRekord(AQuery, glowny, true, false);
            Kopiuj(AQuery, T::NumeryRuchuSzpit, QStringLiteral("KLUCZDANYCH = :dane"), {dane});
            Kopiuj(AQuery, T::RuchOddzialowy, kPacjentPobyt, pacjentPobyt);
            Kopiuj(AQuery, T::PozZlecLekow, QStringLiteral("POBYT = :pobyt"), pobyt);
            Kopiuj(AQuery, T::PrzepustkiOddzialu, QStringLiteral("POBYT = :pobyt"), pobyt);
        }
    }
    // 4. Clinic movements.
    if (RodzajJest(ARodzaj, "AIODS"))
        Kopiuj(AQuery, T::RuchPrzychodni, kPacjentPobyt, pacjentPobyt);
    if (RodzajJest(ARodzaj, "ISODA")) {
        // 5. XML documents with their positions.
        const QString xml =
            Kopiuj(AQuery, T::HistoriaXML, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
        if (!xml.isEmpty())
            Kopiuj(AQuery, T::PozHistoriiXML, wLiscie("HISTORIAXML", xml), {}, {},
                   QStringLiteral("HISTORIAXML"));
        // 6. Services with their settlements.
        const QString swiadczenia =
            Kopiuj(AQuery, T::SwiadczeniaPacjenta, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
        if (!swiadczenia.isEmpty())
            Kopiuj(AQuery, T::RozliczeniaSwiadczen, wLiscie("SWIADCZENIE_PACJENTA", swiadczenia), {}, {},
                   QStringLiteral("KLUCZ"));
    }
    // 7, 8. Medical-record entries and outside procedures.
    Kopiuj(AQuery, T::Historia, kPacjentPobyt, pacjentPobyt);
    Kopiuj(AQuery, T::ObceProcedury, kPacjentPobyt, pacjentPobyt);
    // 9. Stock lines go back to the stay.
    if (RodzajJest(ARodzaj, "ISODA"))
        PrzywrocPozycjeObrotu(AQuery, APacjent, APobyt, ABrakPozycji);
    // 10. Orders with their procedures and equipment bookings.
    const QString zlecenia =
        Kopiuj(AQuery, T::Zlecenia, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
    if (!zlecenia.isEmpty()) {
        Kopiuj(AQuery, T::ProceduryZlecenia, wLiscie("ZLECENIE", zlecenia), {}, {}, QStringLiteral("KLUCZ"));
        Kopiuj(AQuery, T::RezerwacjaAparatury, wLiscie("ZLECENIE", zlecenia), {}, {},
               QStringLiteral("KLUCZ"));
    }
    // 11. Sick-leave certificates with their payers, dispatches and documents.
    const QString zwolnienia =
        Kopiuj(AQuery, T::Zwolnienia, kPacjentPobyt, pacjentPobyt, QStringLiteral("NUMER"));
    if (!zwolnienia.isEmpty())
        for (T tabela : {T::PlatnicyZwolnienia, T::WysylkaZwolnienia, T::DokZwolnienia})
            Kopiuj(AQuery, tabela, wLiscie("NUMER", zwolnienia), {}, {}, QStringLiteral("KLUCZ"));
    // 12. Prescriptions.
    const QString recepty =
        Kopiuj(AQuery, T::NaglowekRecepty, kPacjentPobyt, pacjentPobyt, QStringLiteral("KLUCZ"));
    if (!recepty.isEmpty())
        Kopiuj(AQuery, T::Recepta, wLiscie("RECEPTA", recepty), {}, {}, QStringLiteral("KLUCZ"));
    // 13. Entitlements.
    Kopiuj(AQuery, T::Uprawnienia, QStringLiteral("POBYT = :pobyt"), pobyt);
}

void TdmArchiwum::PrzywrocPozycjeObrotu(TKvnSqlQuery& AQuery, int APacjent, int APobyt,
                                        const std::function<void(int APozycja)>& ABrakPozycji) {
    TdmDataBase::GlobalRequired().QuickExecSQL(
        AQuery, {QStringLiteral("SELECT KLUCZ, POBYT, HISTORIA FROM POZYCJAOBROTU WHERE ") + kPacjentPobyt},
        {APacjent, APobyt});
    TKvnClientDataSet& pozycje = PozycjaObrotu();
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
        const int klucz = AQuery.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        pozycje.QuickExecSQL({QStringLiteral("SELECT * FROM POZYCJAOBROTU WHERE KLUCZ = :klucz")}, {klucz});
        // The stock document may have lost the line since: the stay is restored without it.
        if (pozycje.IsEmpty()) {
            if (ABrakPozycji)
                ABrakPozycji(klucz);
            continue;
        }
        pozycje.Edit();
        pozycje.FieldByName(QStringLiteral("POBYT"))
            .SetValue(AQuery.FieldByName(QStringLiteral("POBYT")).Value());
        pozycje.FieldByName(QStringLiteral("HISTORIA"))
            .SetValue(AQuery.FieldByName(QStringLiteral("HISTORIA")).Value());
        pozycje.Post();
        Zapisz(pozycje);
    }
}
