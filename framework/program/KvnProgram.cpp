#include "framework/program/KvnProgram.h"

#include "framework/program/KvnInstallation.h"
#include "framework/program/KvnSekrety.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

thread_local TKvnProgram* t_program = nullptr;

const QString kDefaultsGroup = QStringLiteral("PF_0:");
const QString kPeriodSection = QStringLiteral("Systemowe");
const QString kYearPrefix = QStringLiteral("Rok.");
const QString kMonthPrefix = QStringLiteral("Miesiac.");
constexpr qsizetype kLogLineLimit = 100000;

// --- Look and dictionary registries (module level, main thread) ------------------------------

struct LookRegistration {
    quint64 id;
    QPointer<QObject> control;
    TKvnLookListener listener;
};

struct DictionaryRegistration {
    quint64 id;
    QString key;
    QPointer<QObject> control;
    TKvnDictionaryListener listener;
};

quint64 NextRegistrationId() {
    static quint64 id = 0;
    return ++id;
}

std::vector<LookRegistration>& LookRegistry() {
    static std::vector<LookRegistration> registry;
    return registry;
}

std::vector<DictionaryRegistration>& DictionaryRegistry() {
    static std::vector<DictionaryRegistration> registry;
    return registry;
}

template <typename Registration> void DropDestroyedControls(std::vector<Registration>& registry) {
    std::erase_if(registry, [](const Registration& r) { return r.control.isNull(); });
}

template <typename Registration>
const Registration* FindRegistration(const std::vector<Registration>& registry, quint64 id) {
    for (const Registration& r : registry) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

void NotifyDictionary(TKvnProgram& program, const QString& key) {
    auto& registry = DictionaryRegistry();
    DropDestroyedControls(registry);
    std::vector<quint64> ids;
    for (const auto& r : registry) {
        if (r.key.compare(key, Qt::CaseInsensitive) == 0)
            ids.push_back(r.id);
    }
    if (ids.empty())
        return;
    const qsizetype colon = key.indexOf(u':');
    const QString group = colon < 0 ? QString() : key.left(colon);
    const QString name = colon < 0 ? key : key.mid(colon + 1);
    const QString text = program.GetDictionary(group, name);
    for (const quint64 id : ids) {
        // A listener may unregister or destroy a later control while we run.
        const DictionaryRegistration* r = FindRegistration(DictionaryRegistry(), id);
        if (!r || r->control.isNull() || !r->listener)
            continue;
        const TKvnDictionaryListener listener = r->listener;
        listener(r->control.data(), group, text, name);
    }
}

bool StartsWithDefaultsGroup(const QString& name) {
    return name.startsWith(kDefaultsGroup, Qt::CaseInsensitive);
}

QStringList SectionLines(const TKvnParamList& list, const QString& section) {
    return TextToLines(list.SectionText(section));
}

QStringList DefaultsSections(const TKvnParamList& list) {
    QStringList names;
    for (const QString& name : list.SectionNames()) {
        if (StartsWithDefaultsGroup(name))
            names << name.mid(kDefaultsGroup.size());
    }
    return names;
}

} // namespace

// --- Life and access -----------------------------------------------------------------------------

TKvnProgram::TKvnProgram(QObject* parent) : QObject(parent) {
    if (t_program)
        throw EKvnError(QStringLiteral("Tylko jeden KvnProgram może wystąpić w programie"));
    ColorPassive = QColor(Qt::white);
    ColorActive = QColor(Qt::white);
    ColorWarning = QColor(Qt::red);
    ColorReadOnly = QColor(Qt::white);
    ColorGrid = QColor(Qt::white);
    t_program = this;
}

TKvnProgram::~TKvnProgram() {
    for (const QString& file : std::as_const(TempFiles)) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
    }
    try {
        LogWrite();
    } catch (...) {
        // A log that cannot be read must not stop the program from ending.
    }
    if (t_program == this)
        t_program = nullptr;
}

TKvnProgram* TKvnProgram::Current() {
    return t_program;
}

// --- Parameter sets ------------------------------------------------------------------------------

void TKvnProgram::SetBuiltInParams(const QString& text) {
    m_laterSection.reset();
    m_startedParams = text;
    Params.SetParamText(text);
}

const QString& TKvnProgram::StartedParams() const {
    if (m_laterSection && !m_laterSection->inStarted) {
        const QStringList& lines = LaterSectionLines();
        TKvnParamList started(m_startedParams);
        started.SetSection(m_laterSection->name, lines, aplmClear);
        m_startedParams = started.ParamText();
        m_laterSection->inStarted = true;
    }
    return m_startedParams;
}

void TKvnProgram::SetBuiltInSectionLater(const QString& name, std::function<QStringList()> make) {
    m_laterSection = LaterSection{.name = name, .make = std::move(make)};
    // A reload of the system data replaces Params whole, and with it this pending section: by then
    // StartedParams has made the lines.
    Params.SetPendingSections({name}, [this, name](TKvnParamList& list) {
        if (m_laterSection && m_laterSection->name == name)
            list.SetSection(name, LaterSectionLines(), aplmClear);
    });
}

const QStringList& TKvnProgram::LaterSectionLines() const {
    if (!m_laterSection->lines)
        m_laterSection->lines = m_laterSection->make();
    return *m_laterSection->lines;
}

void TKvnProgram::SetBuiltInFormats(const QString& text) {
    m_startedFormats = text;
    Formats.SetParamText(text);
}

QString TKvnProgram::ReadSettingsFile(const QStringList& arguments) {
    const QString fileName =
        arguments.size() > 1 ? arguments.at(1) : ProgDirectory() + QStringLiteral("system.ini");
    try {
        IniFile.ReadFromFile(fileName, aplmClear);
    } catch (const EKvnError&) {
        IniFile.ClearAll();
    }
    KvnInstallation::Install(KvnInstallation::FromParams(IniFile));
    return fileName;
}

// --- Parameter groups and dictionaries -----------------------------------------------------------

void TKvnProgram::AddGroup(const QString& group) {
    if (!group.isEmpty() && !IsGroup(group))
        m_groups << group;
}

void TKvnProgram::DeleteGroup(const QString& group) {
    m_groups.removeIf([&group](const QString& g) { return g.compare(group, Qt::CaseInsensitive) == 0; });
}

bool TKvnProgram::IsGroup(const QString& group) const {
    return m_groups.contains(group, Qt::CaseInsensitive);
}

void TKvnProgram::ClearGroups() {
    m_groups.clear();
}

void TKvnProgram::LoadGroup(const QString& group, bool always) {
    if (group.isEmpty() || (IsGroup(group) && !always) || !OnGroupWanted)
        return;
    const std::optional<TKvnGroupTexts> texts = OnGroupWanted(group);
    if (!texts)
        return;
    Params.ReadFromString(texts->Params, aplmOverWrite);
    Variables.ReadFromString(texts->Variables, aplmOverWrite);
    AddGroup(group);
}

QString TKvnProgram::GetDictionary(const QString& group, const QString& name) {
    LoadGroup(group, false);
    return LinesToText(Params.GetSection(DictionaryKey(group, name)));
}

void TKvnProgram::SetDictionary(const QString& group, const QString& name, const QString& text,
                                TKvnParamLoadMode mode) {
    AddGroup(group);
    Params.SetSection(DictionaryKey(group, name), text, mode);
    DictionaryChange(group, name);
}

void TKvnProgram::DictionaryChange(const QString& group, const QString& name) {
    const QString key = DictionaryKey(group, name);
    if (!key.isEmpty()) {
        NotifyDictionary(*this, key);
        return;
    }
    QStringList keys;
    for (const auto& r : DictionaryRegistry()) {
        if (!keys.contains(r.key, Qt::CaseInsensitive))
            keys << r.key;
    }
    for (const QString& k : std::as_const(keys))
        NotifyDictionary(*this, k);
}

void TKvnProgram::ReconcileError(const QString& error) {
    if (OnReconcileError)
        OnReconcileError(error);
}

void TKvnProgram::OnPostRecord(TKvnClientDataSet& dataset) {
    if (BeforePostRecord)
        BeforePostRecord(dataset);
}

void TKvnProgram::OnDeleteRecord(TKvnClientDataSet& dataset) {
    if (BeforeDeleteRecord)
        BeforeDeleteRecord(dataset);
}

std::unique_ptr<KvnQuery> TKvnProgram::RunQuery(const QStringList& sql, const QVariantList& params) {
    std::unique_ptr<KvnQuery> query = OnNewQuery();
    if (!query)
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych."));
    OnExecSql(*query, sql, params);
    return query;
}

QDateTime TKvnProgram::ServerTime() {
    if (!HasDatabaseEvents())
        return KvnClock::Instance().Now();
    return RunQuery({QStringLiteral("SELECT czas FROM Czas_serwera")}, {})
        ->FieldValue(QStringLiteral("czas"))
        .toDateTime();
}

// --- Processed period ----------------------------------------------------------------------------

QString TKvnProgram::ProcessedPeriodName() const {
    if (m_processedPeriodName.isEmpty() && ProcessOrgUnitPeriod && m_orgUnitKey > 0)
        return QString::number(m_orgUnitKey);
    return m_processedPeriodName;
}

int TKvnProgram::ProcessedYear() const {
    const bool entity = m_podmiotFinansowy > 0;
    const int base = entity ? PodmiotYear : SystemYear;
    const QString name = ProcessedPeriodName();
    if (name.isEmpty())
        return base;
    const TKvnParamList entityVariables(entity ? PodmiotVariables : QString());
    const TKvnParamList& list = entity ? entityVariables : Variables;
    const int value = list.ReadAsInteger(kPeriodSection, kYearPrefix + name, 0);
    return value > 0 ? value : base;
}

int TKvnProgram::ProcessedMonth() const {
    const bool entity = m_podmiotFinansowy > 0;
    const int base = entity ? PodmiotMonth : SystemMonth;
    const QString name = ProcessedPeriodName();
    if (name.isEmpty())
        return base;
    const TKvnParamList entityVariables(entity ? PodmiotVariables : QString());
    const TKvnParamList& list = entity ? entityVariables : Variables;
    const int value = list.ReadAsInteger(kPeriodSection, kMonthPrefix + name, 0);
    return value > 0 ? value : base;
}

void TKvnProgram::WritePeriodValue(const QString& prefix, int value, int& base) {
    const QString name = ProcessedPeriodName();
    if (name.isEmpty()) {
        base = value;
        return;
    }
    if (m_podmiotFinansowy <= 0) {
        Variables.WriteAsInteger(kPeriodSection, prefix + name, value);
        return;
    }
    TKvnParamList entityVariables(PodmiotVariables);
    entityVariables.WriteAsInteger(kPeriodSection, prefix + name, value);
    PodmiotVariables = entityVariables.ParamText();
}

void TKvnProgram::SetProcessedYear(int year) {
    WritePeriodValue(kYearPrefix, year, m_podmiotFinansowy > 0 ? PodmiotYear : SystemYear);
}

void TKvnProgram::SetProcessedMonth(int month) {
    WritePeriodValue(kMonthPrefix, month, m_podmiotFinansowy > 0 ? PodmiotMonth : SystemMonth);
}

int TKvnProgram::ReadPeriodValue(const QString& prefix, const QString& periodName, int entity) {
    const bool year = prefix == kYearPrefix;
    int base = 0;
    TKvnParamList entityVariables;
    const TKvnParamList* list = &entityVariables;
    if (entity <= 0) {
        base = year ? SystemYear : SystemMonth;
        list = &Variables;
    } else if (entity == m_podmiotFinansowy) {
        base = year ? PodmiotYear : PodmiotMonth;
        entityVariables.SetParamText(PodmiotVariables);
    } else if (const TPodmiotRecord* record = GetPodmiotRecord(entity, false)) {
        base = year ? record->PodmiotYear : record->PodmiotMonth;
        entityVariables.SetParamText(record->PodmiotVariables);
    }
    if (periodName.isEmpty())
        return base;
    const int value = list->ReadAsInteger(kPeriodSection, prefix + periodName, 0);
    return value > 0 ? value : base;
}

int TKvnProgram::ReadProcessedYear(const QString& periodName, int entity) {
    return ReadPeriodValue(kYearPrefix, periodName, entity);
}

int TKvnProgram::ReadProcessedMonth(const QString& periodName, int entity) {
    return ReadPeriodValue(kMonthPrefix, periodName, entity);
}

bool TKvnProgram::IsProcessedPeriodName(const QString& periodName, int entity) {
    if (periodName.isEmpty())
        return false;
    TKvnParamList entityVariables;
    const TKvnParamList* list = &entityVariables;
    if (entity <= 0)
        list = &Variables;
    else if (entity == m_podmiotFinansowy)
        entityVariables.SetParamText(PodmiotVariables);
    else if (const TPodmiotRecord* record = GetPodmiotRecord(entity, false))
        entityVariables.SetParamText(record->PodmiotVariables);
    return list->ReadAsInteger(kPeriodSection, kYearPrefix + periodName, 0) > 0 ||
           list->ReadAsInteger(kPeriodSection, kMonthPrefix + periodName, 0) > 0;
}

bool TKvnProgram::IsMonthOpen(int month, int year) const {
    const int processedYear = ProcessedYear();
    const int processedMonth = ProcessedMonth();
    if (year == processedYear - 1 && month == 13)
        return true;
    if (year == processedYear && (month == 0 || month >= processedMonth))
        return true;
    return year > processedYear;
}

// --- Financial entity ----------------------------------------------------------------------------

void TKvnProgram::SetPodmiotFinansowy(int entity) {
    if (entity == m_podmiotFinansowy)
        return;
    m_podmiotFinansowy = entity;
    if (OnLoadPodmiot)
        OnLoadPodmiot(*this);
    LoadPodmiot(entity);
    if (GdyZmianyPodmiotu)
        GdyZmianyPodmiotu(*this);
    // Listeners may register or unregister others while we run: walk by position.
    for (std::size_t i = 0; i < m_entityListeners.size(); ++i) {
        const EntityListener listener = m_entityListeners[i];
        if (!listener.object.isNull() && listener.event)
            listener.event(listener.object.data());
    }
}

void TKvnProgram::LoadPodmiot(int entity) {
    const TKvnParamList entityVariables(PodmiotVariables);
    for (const QString& name : DefaultsSections(Variables)) {
        const bool own = entity > 0 && entityVariables.IsSection(name);
        const QStringList lines =
            own ? SectionLines(entityVariables, name) : SectionLines(Variables, kDefaultsGroup + name);
        Variables.SetSection(name, lines, aplmClear);
    }
    const TKvnParamList entityParams(PodmiotParams);
    for (const QString& name : DefaultsSections(Params)) {
        const QStringList lines =
            entity > 0 ? SectionLines(entityParams, name) : SectionLines(Params, kDefaultsGroup + name);
        Params.SetSection(name, lines, aplmClear);
    }
}

void TKvnProgram::SavePodmiot(int entity) {
    if (entity <= 0) {
        for (const QString& name : DefaultsSections(Variables))
            Variables.SetSection(kDefaultsGroup + name, SectionLines(Variables, name), aplmClear);
        for (const QString& name : DefaultsSections(Params))
            Params.SetSection(kDefaultsGroup + name, SectionLines(Params, name), aplmClear);
        return;
    }
    TKvnParamList entityVariables(PodmiotVariables);
    for (const QString& name : DefaultsSections(Variables))
        entityVariables.SetSection(name, SectionLines(Variables, name), aplmClear);
    PodmiotVariables = entityVariables.ParamText();
    TKvnParamList entityParams(PodmiotParams);
    for (const QString& name : DefaultsSections(Params))
        entityParams.SetSection(name, SectionLines(Params, name), aplmClear);
    PodmiotParams = entityParams.ParamText();
}

const TPodmiotRecord* TKvnProgram::GetPodmiotRecord(int entity, bool refresh) {
    TPodmiotRecord* record = nullptr;
    for (const auto& r : m_podmiotRecords) {
        if (r->Podmiot == entity)
            record = r.get();
    }
    if (!HasDatabaseEvents() || (record && !refresh))
        return record;
    if (!record) {
        m_podmiotRecords.push_back(std::make_unique<TPodmiotRecord>());
        record = m_podmiotRecords.back().get();
        record->Podmiot = entity;
    }
    const auto query =
        RunQuery({QStringLiteral("SELECT * FROM Podmioty_finansowe"), QStringLiteral("WHERE firma = :firma")},
                 {entity});
    const auto text = [&query](const char* column) {
        return TranslatePolish(query->FieldValue(QString::fromLatin1(column)).toString(), false);
    };
    record->PodmiotYear = query->FieldValue(QStringLiteral("Rok")).toInt();
    record->PodmiotMonth = query->FieldValue(QStringLiteral("Miesiac")).toInt();
    record->PodmiotVariables = text("Zmienne");
    record->PodmiotParams = text("WykazyDanych");
    record->PodmiotYearData = text("Roczne");
    return record;
}

void TKvnProgram::StorePodmiotRecord(const TPodmiotRecord& record) {
    for (const auto& r : m_podmiotRecords) {
        if (r->Podmiot == record.Podmiot) {
            *r = record;
            return;
        }
    }
    m_podmiotRecords.push_back(std::make_unique<TPodmiotRecord>(record));
}

void TKvnProgram::ClearPodmiotRecord(int entity) {
    std::erase_if(m_podmiotRecords, [entity](const auto& r) { return r->Podmiot == entity; });
}

void TKvnProgram::ClearPodmiotList() {
    m_podmiotRecords.clear();
}

int TKvnProgram::FirmaPodmiotuFinansowego() const {
    if (m_podmiotFinansowy > 0)
        return m_podmiotFinansowy;
    return Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
}

void TKvnProgram::RejestrujObiektPodmiotu(QObject* object, TKvnEntityListener event) {
    m_entityListeners.push_back({object, std::move(event)});
}

void TKvnProgram::WyRejestrujObiektPodmiotu(QObject* object) {
    const auto it = std::find_if(m_entityListeners.begin(), m_entityListeners.end(),
                                 [object](const EntityListener& l) { return l.object.data() == object; });
    if (it != m_entityListeners.end())
        m_entityListeners.erase(it);
}

// --- Organisational unit -------------------------------------------------------------------------

std::pair<bool, double> TKvnProgram::Dokumenty() const {
    if (m_dokumenty)
        return *m_dokumenty;
    return OnDokumenty ? OnDokumenty() : std::pair{false, 0.0};
}

bool TKvnProgram::DokumentyConnected() const {
    return Dokumenty().first;
}

double TKvnProgram::WersjaDokumentow() const {
    return Dokumenty().second;
}

void TKvnProgram::SetDokumenty(bool connected, double version) {
    m_dokumenty = std::pair{connected, version};
}

void TKvnProgram::SetOrgUnitKey(int key) {
    m_orgUnitKey = key;
    if (key == 0) {
        m_orgUnitOwner = 0;
        return;
    }
    if (!HasDatabaseEvents())
        return;
    const auto query = RunQuery(
        {QStringLiteral("SELECT Firma FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")}, {key});
    m_orgUnitOwner = query->FieldValue(QStringLiteral("Firma")).toInt();
}

// --- Look ----------------------------------------------------------------------------------------

void TKvnProgram::SetFont(TKvnFontRole role, const KvnFont& font) {
    m_fonts[role] = font;
    LookRefresh();
}

void TKvnProgram::SetFontSizeShift(int shift) {
    m_fontSizeShift = shift;
    m_fontSizeShifted = true;
    LookRefresh();
    m_fontSizeShifted = false;
}

void TKvnProgram::LookRefresh() {
    auto& registry = LookRegistry();
    DropDestroyedControls(registry);
    std::vector<quint64> ids;
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        ids.push_back(it->id);
    for (const quint64 id : ids) {
        const LookRegistration* r = FindRegistration(LookRegistry(), id);
        if (!r || r->control.isNull() || !r->listener)
            continue;
        const TKvnLookListener listener = r->listener;
        try {
            listener(r->control.data());
        } catch (...) {
            // A control whose look fails is left alone from now on; the others still follow.
            std::erase_if(LookRegistry(), [id](const LookRegistration& x) { return x.id == id; });
        }
    }
}

void RegisterLookControl(QObject* control, TKvnLookListener listener) {
    auto& registry = LookRegistry();
    DropDestroyedControls(registry);
    const bool known = std::any_of(registry.begin(), registry.end(),
                                   [control](const LookRegistration& r) { return r.control == control; });
    if (known || !control)
        return;
    registry.push_back({NextRegistrationId(), control, listener});
    if (TKvnProgram::Current() && listener)
        listener(control);
}

void UnRegisterLookControl(QObject* control) {
    auto& registry = LookRegistry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
        if (it->control.data() == control) {
            registry.erase(std::next(it).base());
            return;
        }
    }
}

// --- Dictionary registry -------------------------------------------------------------------------

QString DictionaryKey(const QString& group, const QString& name) {
    QString key = group;
    AddText(key, QStringLiteral(":"), name);
    return key;
}

void RegisterDictionaryControl(const QString& group, const QString& name, QObject* control,
                               TKvnDictionaryListener listener) {
    DictionaryRegistry().push_back({NextRegistrationId(), DictionaryKey(group, name), control, listener});
    if (TKvnProgram* program = TKvnProgram::Current(); program && listener)
        listener(control, group, program->GetDictionary(group, name), name);
}

void UnRegisterDictionaryControl(const QString& group, const QString& name, QObject* control) {
    auto& registry = DictionaryRegistry();
    const QString key = DictionaryKey(group, name);
    const auto it = std::find_if(registry.begin(), registry.end(), [&](const DictionaryRegistration& r) {
        return r.control.data() == control && r.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (it != registry.end())
        registry.erase(it);
}

// --- Log and work files --------------------------------------------------------------------------

namespace {

QString LogTime() {
    return KvnClock::Instance().Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
}

QString WithFinalSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

void TKvnProgram::LogAppend(const QString& text) {
    m_log << LogTime() + QStringLiteral("   ") + text;
}

void TKvnProgram::LogAppend(const QStringList& lines) {
    m_log << LogTime() << QStringLiteral("-----------------------") << QString();
    m_log << lines;
    m_log << QString();
}

bool TKvnProgram::MoveLogAside(const QString& fileName) const {
    const QString stamp = KvnClock::Instance().Now().toString(QStringLiteral("yyMMddHHss"));
    QString target = fileName + u'.' + stamp + QStringLiteral(".log");
    // The dated name has no minutes: a second move within the hour must not overwrite the first.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = fileName + u'.' + stamp + u'_' + QString::number(n) + QStringLiteral(".log");
    return QFile::rename(fileName, target);
}

void TKvnProgram::LogWrite() {
    const QString fileName = IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("LOG")).trimmed();
    if (m_log.isEmpty() || fileName.isEmpty())
        return;
    QStringList lines;
    if (QFileInfo::exists(fileName)) {
        lines = TextToLines(LoadTextFromFile(fileName));
        // A log that cannot be moved aside keeps growing rather than losing its lines.
        if (lines.size() > kLogLineLimit && MoveLogAside(fileName))
            lines.clear();
    }
    lines << m_log;
    m_log.clear();
    try {
        // The log tells patients' names and what was done with them: for the user alone.
        SavePrivateTextToFile(LinesToText(lines), fileName);
    } catch (const EKvnError&) {
        // The log never stops the work it records.
    }
}

QString TKvnProgram::ProgDirectory() {
    if (!QCoreApplication::instance())
        return QStringLiteral("/");
    return WithFinalSlash(QCoreApplication::applicationDirPath());
}

QString TKvnProgram::TempDirectory() const {
    const QString configured =
        IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("KatalogRoboczy")).trimmed();
    if (!configured.isEmpty())
        return WithFinalSlash(configured);
    const QString system = QDir::tempPath();
    if (QFileInfo(system).isDir())
        return WithFinalSlash(system);
    return ProgDirectory();
}

QString TKvnProgram::TempFileName() const {
    const QDateTime now = KvnClock::Instance().Now();
    const int today = int(KvnDays::FromDate(now.date()));
    const int random = today > 0 ? int(QRandomGenerator::global()->bounded(today)) : 0;
    return TempDirectory() + RemovePolishLetters(UserId) + u'_' + QString::number(random) + u'_' +
           QString::number(now.time().msecsSinceStartOfDay());
}

QString TKvnProgram::VersionDesc() const {
    // A printout tells the version of the database it was made from; before a login only the
    // version the program needs is known.
    const double baza = Connected && WersjaBazy > 0 ? WersjaBazy : DataBaseVersion;
    return QStringLiteral("Prog : ") + KvnLocale::FixedText(ProgVersion, 2) + QStringLiteral(", ") +
           QStringLiteral("Baza : ") + KvnLocale::FixedText(baza, 2) + QStringLiteral(", ") + DateOfVersion;
}

// --- Service logins ------------------------------------------------------------------------------

void TKvnProgram::ReadServiceLogin(const QString& service, int installation, int userKey,
                                   const ServiceLogin& target) {
    if (!HasDatabaseEvents())
        return;
    const auto query =
        RunQuery({QStringLiteral("SELECT Prawa FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                 {userKey > 0 ? userKey : UserKey});
    const TKvnParamList rights(query->FieldValue(QStringLiteral("Prawa")).toString());
    const QString suffix = installation > 0 ? u'.' + QString::number(installation) : QString();
    *target.instNFZ = installation > 0 ? installation : 0;
    *target.usr = rights.ReadAsString(service + suffix, QStringLiteral("USR"));
    *target.psw = KvnSekrety::OdczytajZapisane(rights.ReadAsString(service + suffix, QStringLiteral("PSW")));
    if (target.idntLek)
        *target.idntLek = rights.ReadAsString(service, QStringLiteral("idntLek"));
    if (!suffix.isEmpty() && target.usr->isEmpty()) {
        *target.usr = rights.ReadAsString(service, QStringLiteral("USR"));
        *target.psw = KvnSekrety::OdczytajZapisane(rights.ReadAsString(service, QStringLiteral("PSW")));
        *target.instNFZ = 0;
    }
    *target.jestUSR = !target.usr->isEmpty();
    if (!*target.jestUSR && rights.ReadAsBoolean(service, QStringLiteral("Ogolny"), false)) {
        // The institution's general login, kept in the system variables.
        const QString firm = QStringLiteral("Firma");
        *target.instNFZ = installation > 0 ? installation : 0;
        *target.usr = Variables.ReadAsString(firm, service + suffix + QStringLiteral(".USR"));
        *target.psw = KvnSekrety::OdczytajZapisane(
            Variables.ReadAsString(firm, service + suffix + QStringLiteral(".PSW")));
        if (!suffix.isEmpty() && target.usr->isEmpty()) {
            *target.usr = Variables.ReadAsString(firm, service + QStringLiteral(".USR"));
            *target.psw =
                KvnSekrety::OdczytajZapisane(Variables.ReadAsString(firm, service + QStringLiteral(".PSW")));
            *target.instNFZ = 0;
        }
    }
    *target.jestDOSTEP = !target.usr->isEmpty();
}

void TKvnProgram::OdczytEwus(int installation, int userKey) {
    ReadServiceLogin(QStringLiteral("EWUS"), installation, userKey,
                     {&eWUS_usr, &eWUS_psw, &eWUS_idntLek, &eWUS_instNFZ, &eWUS_jestUSR, &eWUS_jestDOSTEP});
}

void TKvnProgram::OdczytKolce(int installation) {
    ReadServiceLogin(QStringLiteral("KOLCE"), installation, 0,
                     {&KOLCE_usr, &KOLCE_psw, nullptr, &KOLCE_instNFZ, &KOLCE_jestUSR, &KOLCE_jestDOSTEP});
}

void TKvnProgram::OdczytDilo(int installation) {
    ReadServiceLogin(QStringLiteral("DILO"), installation, 0,
                     {&DILO_usr, &DILO_psw, nullptr, &DILO_instNFZ, &DILO_jestUSR, &DILO_jestDOSTEP});
}
