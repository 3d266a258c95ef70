#include "framework/session/KvnSystemData.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnDictionaryHooks.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnSystemSections.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <algorithm>

namespace {

const QString kYearParams = QStringLiteral(
    "JEDNOSTKIKALKULACYJNE;KALKULACJAPRZYCHODNI;KLASYFIKACJAWPLAT;KLASYFIKACJAWYPLAT;PROCENTYVAT");
const QString kYearVariables = QStringLiteral(
    "PLACE.PODATKI;PLACE.KCH;PLACE.ZUS;PLACE.INNE;KRAGKOSZTOW;ZGODNOSCKOSZTOW;INNEPARAMETRY;NFZ");
const QString kEntityVariables = QStringLiteral("CZYNSZE;SPOLDZIELNIE;WINDYKACJE");
const QString kEntityParams = QStringLiteral("BANKI");
const QString kOverridable =
    QStringLiteral("GrupyFirm;Czynsze_typ_lokalu_spoldzielnia;CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia;"
                   "CZYNSZE_MEDIA;CZYNSZE_MEDIA_BEZ_DODATKU;RodzajeZuzycia;JM");
const QString kYearOverridable =
    QStringLiteral("GrupyFirm;Czynsze_typ_lokalu_spoldzielnia;CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia");
// How long a save of the shared system rows waits out another workstation saving them.
constexpr int kSharedRowWaitMs = 5000;
const QString kMissingSystemRow = QStringLiteral("Błędne dane w pliku SYSTEM");
const QString kMedia = QStringLiteral("CZYNSZE_MEDIA");
const QString kMediaPlain = QStringLiteral("CZYNSZE_MEDIA_BEZ_DODATKU");

const QStringList kSystemRows = {QStringLiteral("SELECT * FROM System "),
                                 QStringLiteral("ORDER BY Rok, Miesiac")};

QString ToStorage(const QString& text) {
    return TranslatePolish(text, true);
}

QString FromStorage(const QString& text) {
    return TranslatePolish(text, false);
}

QStringList SectionLines(const TKvnParamList& list, const QString& section) {
    return TextToLines(list.SectionText(section));
}

QString NfzContractDictionaries(int year) {
    const auto& hooks = TKvnDictionaryHooks::Current();
    return hooks.SlownikiUmowNFZ ? hooks.SlownikiUmowNFZ(year) : QString();
}

// Positions the query on the current year's row; false when there is none.
bool LocateCurrentYear(TKvnSqlQuery& system) {
    for (system.First(); !system.Eof(); system.Next()) {
        if (system.FieldByName(QStringLiteral("BIEZACY")).AsString().trimmed() == QLatin1String("T"))
            return true;
    }
    return false;
}

// Positions the query on the year's row, or on the last row when the year comes after every
// stored one (a new year borrows the last one's data); false when the year has no data.
bool LocateYear(TKvnSqlQuery& system, int year) {
    for (; !system.Eof(); system.Next()) {
        if (system.FieldByName(QStringLiteral("ROK")).AsInteger() == year)
            return true;
    }
    if (system.IsEmpty())
        return false;
    system.First();
    for (int i = 1; i < system.RecordCount(); ++i)
        system.Next();
    return system.FieldByName(QStringLiteral("ROK")).AsInteger() < year;
}

// The sections stored whole in Systemu_dane replace the built-in ones.
void TakeStoredSections(TKvnParamList& params, const TKvnParamList& stored) {
    for (const QString& name :
         {QStringLiteral("GrupyFirm"), QStringLiteral("Czynsze_typ_lokalu_spoldzielnia"),
          QStringLiteral("CZYNSZE_TYP_LOKALU_PELNE_Spoldzielnia"), QStringLiteral("RodzajeZuzycia"),
          QStringLiteral("JM")}) {
        if (stored.IsSection(name))
            params.SetSection(name, SectionLines(stored, name), aplmClear);
    }
    if (stored.IsSection(kMedia)) {
        params.SetSection(kMedia, SectionLines(stored, kMedia), aplmOverWrite);
        params.SetSection(kMediaPlain, SectionLines(stored, kMediaPlain), aplmOverWrite);
    }
}

void JoinRentCharges(TKvnParamList& params) {
    const QString other = QStringLiteral("Inne_oplaty_czynszu");
    const QString other1 = QStringLiteral("Inne_oplaty_czynszu1");
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem_bez_dodatku"),
                      SectionLines(params, other) + SectionLines(params, kMediaPlain), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem_bez_dodatku1"),
                      SectionLines(params, other1) + SectionLines(params, kMediaPlain), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem"),
                      SectionLines(params, other) + SectionLines(params, kMedia), aplmClear);
    params.SetSection(QStringLiteral("Oplaty_czynszu_razem1"),
                      SectionLines(params, other1) + SectionLines(params, kMedia), aplmClear);
}

} // namespace

TKvnSystemData::TKvnSystemData(TKvnSessionState& state, TKvnSqlHelpers& sql) : m_state(state), m_sql(sql) {}

TKvnProgram& TKvnSystemData::Program() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak obiektu programu"));
    return *program;
}

QString TKvnSystemData::GeneratedSections() const {
    const auto& hooks = TKvnDictionaryHooks::Current();
    return JoinSemicolon({hooks.SlownikiFinansowe ? hooks.SlownikiFinansowe() : QString(),
                          QStringLiteral("Lata"),
                          QStringLiteral("Oplaty_czynszu_razem_bez_dodatku;Oplaty_czynszu_razem")});
}

void TKvnSystemData::LoadSystemData(QString& AParams, QString& AVariables, QString& AFormats,
                                    int& AStartedYear, int& AProcessedYear, int& AProcessedMonth) {
    Load(AParams, AVariables, AFormats, AStartedYear, AProcessedYear, AProcessedMonth, true);
}

void TKvnSystemData::Load(QString& AParams, QString& AVariables, QString& AFormats, int& AStartedYear,
                          int& AProcessedYear, int& AProcessedMonth, bool dictionaries) {
    const auto system = m_sql.Exec(kSystemRows);
    const auto data = m_sql.Exec({QStringLiteral("SELECT * FROM Systemu_dane")});
    const int startedYear = system->FieldByName(QStringLiteral("ROK")).AsInteger();
    if (!LocateCurrentYear(*system))
        throw EKvnError(kMissingSystemRow);
    m_state.processedYear = system->FieldByName(QStringLiteral("ROK")).AsInteger();
    m_state.processedMonth = system->FieldByName(QStringLiteral("MIESIAC")).AsInteger();
    const int year = m_state.processedYear;
    const QString group = QString::number(year);
    if (!m_baseParams)
        m_baseParams = AParams;

    TKvnParamList params(*m_baseParams);
    const QString yearParams = FromStorage(system->FieldByName(QStringLiteral("WYKAZYDANYCH")).AsString());
    params.ReadFromString(KeepSections(SelectStoredSections(params, yearParams, {}), kYearParams) +
                              NfzContractDictionaries(year),
                          aplmOverWrite, group);
    const QString storedParams = FromStorage(data->FieldValue(QStringLiteral("WYKAZYDANYCH")).toString());
    params.ReadFromString(
        CopyDefaultSections(DropSections(SelectStoredSections(params, storedParams, {}), kYearParams),
                            kEntityParams),
        aplmOverWrite);
    const auto& fill = TKvnDictionaryHooks::Current().WczytajSlownikFinansowy;
    if (dictionaries && fill)
        fill(params, 0);

    QStringList years;
    const int lastYear = std::max(KvnClock::Instance().Now().date().year(), year) + 1;
    for (int y = startedYear; y <= lastYear; ++y)
        years << QString::number(y) + u'=' + QString::number(y);
    params.SetSection(QStringLiteral("Lata"), years, aplmClear);
    TakeStoredSections(params, TKvnParamList(storedParams));
    if (dictionaries || !fill)
        JoinRentCharges(params);

    TKvnParamList variables(AVariables);
    const QString yearVariables = FromStorage(system->FieldByName(QStringLiteral("ZMIENNE")).AsString());
    variables.ReadFromString(KeepSections(yearVariables, kYearVariables), aplmOverWrite, group);
    variables.ReadFromString(
        CopyDefaultSections(KeepSections(yearVariables, kEntityVariables), kEntityVariables), aplmOverWrite);
    variables.ReadFromString(
        DropSections(FromStorage(data->FieldValue(QStringLiteral("ZMIENNE")).toString()), kYearVariables),
        aplmOverWrite);

    TKvnParamList formats(AFormats);
    formats.ReadFromString(FromStorage(data->FieldValue(QStringLiteral("FORMATY")).toString()),
                           aplmOverWrite);

    AParams = params.ParamText();
    AVariables = variables.ParamText();
    AFormats = formats.ParamText();
    AStartedYear = startedYear;
    AProcessedYear = m_state.processedYear;
    AProcessedMonth = m_state.processedMonth;
}

void TKvnSystemData::SaveSystemData(const QString& AParams, const QString& AVariables,
                                    const QString& AFormats) {
    const auto system = m_sql.Exec(kSystemRows);
    if (!LocateCurrentYear(*system))
        throw EKvnError(kMissingSystemRow);
    const int year = system->FieldByName(QStringLiteral("ROK")).AsInteger();

    const TKvnParamList base(m_baseParams.value_or(QString()));
    const QString selection =
        SelectStoredSections(base, DropDefaultSections(AParams, kEntityParams), kOverridable);
    const QString yearParams = ToStorage(KeepSections(TakeGroupSections(selection, year), kYearParams));
    const QString dataParams =
        ToStorage(DropSections(DropGroupSections(selection, year), GeneratedSections()));

    const QString variables = DropDefaultSections(AVariables, kEntityVariables);
    const QString yearVariables = ToStorage(KeepSections(TakeGroupSections(variables, year), kYearVariables) +
                                            KeepSections(variables, kEntityVariables));
    const QString dataVariables = ToStorage(
        DropSections(DropSections(DropGroupSections(variables, year), kYearVariables), kEntityVariables));
    const QString dataFormats = ToStorage(AFormats);

    TKvnTransactionScope transaction(*m_state.main);
    // The rows are shared by every workstation: one saving them this moment is waited out, and
    // the later save is the one kept, as when the two come one after the other.
    TKvnBackOff::RetryWhileHeld(kSharedRowWaitMs, [&] {
        m_sql.Exec({QStringLiteral("UPDATE System SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne"),
                    QStringLiteral("WHERE ROK = :rok")},
                   {yearParams, yearVariables, year});
    });
    std::unique_ptr<TKvnSqlQuery> data;
    TKvnBackOff::RetryWhileHeld(kSharedRowWaitMs, [&] {
        data = m_sql.Exec(
            {QStringLiteral("UPDATE Systemu_dane"),
             QStringLiteral("SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne, FORMATY = :formaty")},
            {dataParams, dataVariables, dataFormats});
    });
    if (data->RowsAffected() == 0)
        m_sql.Exec({QStringLiteral("INSERT INTO Systemu_dane (KLUCZ, WYKAZYDANYCH, ZMIENNE, FORMATY)"),
                    QStringLiteral("VALUES (1, :wykazydanych, :zmienne, :formaty)")},
                   {dataParams, dataVariables, dataFormats});
    transaction.Commit();
}

void TKvnSystemData::LoadYearData(int AYear, QString& AParams, QString& AVariables) {
    const auto system = m_sql.Exec(kSystemRows);
    if (!LocateYear(*system, AYear))
        return;
    const QString group = QString::number(AYear);
    const QString rowParams = FromStorage(system->FieldByName(QStringLiteral("WYKAZYDANYCH")).AsString());
    TKvnParamList params;
    params.ReadFromString(KeepSections(rowParams, kYearParams) + NfzContractDictionaries(AYear),
                          aplmOverWrite, group);
    const TKvnParamList row(rowParams);
    const QString vat = QStringLiteral("PROCENTYVAT");
    if (row.IsSection(vat))
        params.SetSection(vat, SectionLines(row, vat), aplmClear);
    AParams = params.ParamText();

    TKvnParamList variables;
    variables.ReadFromString(
        KeepSections(FromStorage(system->FieldByName(QStringLiteral("ZMIENNE")).AsString()), kYearVariables),
        aplmOverWrite, group);
    AVariables = variables.ParamText();
}

void TKvnSystemData::SaveYearData(int AYear, const QString& AParams, const QString& AVariables) {
    const TKvnParamList base(m_baseParams.value_or(QString()));
    const QString params = ToStorage(KeepSections(
        TakeGroupSections(SelectStoredSections(base, AParams, kYearOverridable), AYear), kYearParams));
    const QString variables = ToStorage(KeepSections(TakeGroupSections(AVariables, AYear), kYearVariables) +
                                        KeepSections(AVariables, kEntityVariables));
    std::unique_ptr<TKvnSqlQuery> update;
    TKvnBackOff::RetryWhileHeld(kSharedRowWaitMs, [&] {
        update =
            m_sql.Exec({QStringLiteral("UPDATE System SET WYKAZYDANYCH = :wykazydanych, ZMIENNE = :zmienne"),
                        QStringLiteral("WHERE ROK = :rok")},
                       {params, variables, AYear});
    });
    if (update->RowsAffected() == 0)
        throw EKvnError(QStringLiteral("Brak roku %1 w pliku SYSTEM").arg(AYear));
}

void TKvnSystemData::ReloadSystemData() {
    TKvnProgram& program = Program();
    QString params = program.StartedParams();
    QString formats = program.StartedFormats();
    QString variables;
    int startedYear = 0;
    int year = 0;
    int month = 0;
    const auto& hooks = TKvnDictionaryHooks::Current();
    const auto fill = hooks.WczytajSlownikFinansowy;
    Load(params, variables, formats, startedYear, year, month, !fill);
    program.Params.SetParamText(params);
    if (fill) {
        // The sums of the rent charges are made from the generated charges, so they wait with them.
        QStringList names =
            (hooks.SlownikiFinansowe ? hooks.SlownikiFinansowe() : QString()).split(u';', Qt::SkipEmptyParts);
        names << QStringLiteral("Inne_oplaty_czynszu1") << QStringLiteral("Oplaty_czynszu_razem_bez_dodatku")
              << QStringLiteral("Oplaty_czynszu_razem_bez_dodatku1") << QStringLiteral("Oplaty_czynszu_razem")
              << QStringLiteral("Oplaty_czynszu_razem1");
        program.Params.SetPendingSections(names, [fill](TKvnParamList& list) {
            fill(list, 0);
            JoinRentCharges(list);
        });
    }
    program.Variables.SetParamText(variables);
    program.Formats.SetParamText(formats);
    program.StartedYear = startedYear;
    program.SystemYear = year;
    program.SystemMonth = month;
    program.AddGroup(QString::number(year));
    program.DictionaryChange({}, {});
}

void TKvnSystemData::ReloadSystemDataAndPodmiot() {
    ReloadSystemData();
    LoadPodmiotData();
    TKvnProgram& program = Program();
    program.LoadPodmiot(program.PodmiotFinansowy());
}

void TKvnSystemData::LoadPodmiotData() {
    TKvnProgram& program = Program();
    const int entity = program.PodmiotFinansowy();
    if (entity < 1) {
        program.PodmiotYear = 0;
        program.PodmiotMonth = 0;
        program.PodmiotVariables.clear();
        program.PodmiotParams.clear();
        program.PodmiotYearData.clear();
        return;
    }
    const auto row = m_sql.Exec(
        {QStringLiteral("SELECT * FROM Podmioty_finansowe"), QStringLiteral("WHERE firma = :firma")},
        {entity});
    TPodmiotRecord record;
    record.Podmiot = entity;
    record.PodmiotYear = row->FieldByName(QStringLiteral("rok")).AsInteger();
    record.PodmiotMonth = row->FieldByName(QStringLiteral("miesiac")).AsInteger();
    record.PodmiotVariables = FromStorage(row->FieldByName(QStringLiteral("zmienne")).AsString());
    record.PodmiotParams = FromStorage(row->FieldByName(QStringLiteral("WykazyDanych")).AsString());
    record.PodmiotYearData = FromStorage(row->FieldByName(QStringLiteral("roczne")).AsString());
    program.PodmiotYear = record.PodmiotYear;
    program.PodmiotMonth = record.PodmiotMonth;
    program.PodmiotVariables = record.PodmiotVariables;
    program.PodmiotParams = record.PodmiotParams;
    program.PodmiotYearData = record.PodmiotYearData;
    program.StorePodmiotRecord(record);
}
