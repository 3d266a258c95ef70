#pragma once

#include "framework/program/KvnFont.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnQuery.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class TKvnClientDataSet;

// The cached texts of one financial entity (a row of Podmioty_finansowe).
struct TPodmiotRecord {
    int Podmiot = 0;
    int PodmiotYear = 0;
    int PodmiotMonth = 0;
    QString PodmiotVariables;
    QString PodmiotParams;
    QString PodmiotYearData;
};

// What OnGroupWanted answers for a loaded parameter group: texts that carry their own group prefix.
struct TKvnGroupTexts {
    QString Params;
    QString Variables;
};

// The fonts of the look scheme that every control follows.
enum TKvnFontRole {
    kfPassive,
    kfActive,
    kfReadOnly,
    kfTitle,
    kfLabels,
    kfGrid,
    kfGridTitle,
    kfBtnPassive,
    kfBtnActive,
    kfMessage,
    kfWarning,
    kfAsk,
    kfRoleCount
};

using TKvnLookListener = std::function<void(QObject* control)>;
using TKvnDictionaryListener =
    std::function<void(QObject* control, const QString& group, const QString& text, const QString& name)>;
using TKvnEntityListener = std::function<void(QObject* sender)>;

// The one application object of a program, owned by its main window: the settings file, the
// system parameters, variables and formats, dictionaries, loaded parameter groups, the user, the
// processed period, the financial entity and the organisational unit, the look, the log and the
// work files. Modules reach it through TKvnProgram::Current(), a slot of the thread that made it,
// so only that thread (the main one) uses it.
//
// It never opens a connection: what it needs from the database it asks through its events,
// which the session module binds at start-up. While they are unbound, everything that needs the
// database keeps its base value and does nothing else; errors raised by the events pass on.
class TKvnProgram : public QObject {
    Q_OBJECT

public:
    // Raises EKvnError when the thread already has an application object.
    explicit TKvnProgram(QObject* parent = nullptr);
    // Deletes the work files, writes the log and frees the thread's slot.
    ~TKvnProgram() override;

    // The calling thread's application object; nullptr when there is none.
    static TKvnProgram* Current();

    // --- Events through which the object reaches the database --------------------------------

    // A new query on the main connection; the caller owns it.
    std::function<std::unique_ptr<KvnQuery>()> OnNewQuery;
    // Runs the SQL lines on the query with the values bound to its parameters by position; a
    // statement beginning with SELECT is opened.
    std::function<void(KvnQuery& query, const QStringList& sql, const QVariantList& params)> OnExecSql;
    // The next key of a generator procedure (the system's keys come from "GET_UNIQUE_KEY_GEN").
    std::function<int(const QString& procedure)> OnFetchKey;
    // A client dataset's reconcile error during a transaction; the session rolls the unit back.
    std::function<void(const QString& error)> OnReconcileError;
    // Loads a parameter group on demand; std::nullopt when the group cannot be loaded.
    std::function<std::optional<TKvnGroupTexts>(const QString& group)> OnGroupWanted;
    // Loads the chosen financial entity's row into PodmiotYear ... PodmiotYearData.
    std::function<void(TKvnProgram& sender)> OnLoadPodmiot;
    // Whether the session has its documents database, and its version (0 without one); the
    // session module attaches the database at the first question.
    std::function<std::pair<bool, double>()> OnDokumenty;
    // After the financial entity changed.
    std::function<void(TKvnProgram& sender)> GdyZmianyPodmiotu;
    // Run by client datasets before a post and before a delete.
    std::function<void(TKvnClientDataSet& dataset)> BeforePostRecord;
    std::function<void(TKvnClientDataSet& dataset)> BeforeDeleteRecord;
    // Lets the program replace the hint entries of a memo's pop-up menu.
    std::function<void(QMenu* menu, TKvnParamList& entries, const QString& address)> OnMemoPopUp;

    bool HasDatabaseEvents() const { return OnNewQuery && OnExecSql; }

    // --- Program identity --------------------------------------------------------------------

    QString ProgramId;
    QString ProgramName;
    QString Author;
    QString Distributor;
    QString CopyOwner;
    double ProgVersion = 0;
    // The version the program needs of a database (0: any); the connected one's is WersjaBazy.
    double DataBaseVersion = 0;
    QString DateOfVersion;
    QString BaseName;

    // --- Parameter sets ----------------------------------------------------------------------

    TKvnParamList Params;
    TKvnParamList Formats;
    TKvnParamList Variables;
    TKvnParamList IniFile;
    TKvnParamList UserRights;

    // The built-in texts the main window carries; Params and Formats are loaded from them, and
    // every reload of the system data starts again from StartedParams and StartedFormats.
    void SetBuiltInParams(const QString& text);
    void SetBuiltInFormats(const QString& text);
    const QString& StartedParams() const;
    const QString& StartedFormats() const { return m_startedFormats; }
    // A section of the built-in parameters whose lines take long to make (the machine's devices
    // listed): `make` runs once, when the section is first needed, by a read of it in Params or by
    // StartedParams (the first reload of the system data), not on the way to the login dialog.
    // Until then the section is as SetBuiltInParams gave it; a later SetBuiltInParams drops it.
    void SetBuiltInSectionLater(const QString& name, std::function<QStringList()> make);

    // Reads the settings file into IniFile: the first argument after the program's own name, else
    // "system.ini" in the program's folder; a file that cannot be read gives an empty list. Then
    // installs the installation settings of its [INSTALACJA] section. Returns the file name.
    QString ReadSettingsFile(const QStringList& arguments);

    // --- Parameter groups and dictionaries ---------------------------------------------------

    void AddGroup(const QString& group);
    void DeleteGroup(const QString& group);
    bool IsGroup(const QString& group) const;
    void ClearGroups();
    const QStringList& Groups() const { return m_groups; }
    void LoadGroup(const QString& group, bool always);
    // The dictionary's text (key lines code=description); the section is created when missing.
    QString GetDictionary(const QString& group, const QString& name);
    void SetDictionary(const QString& group, const QString& name, const QString& text,
                       TKvnParamLoadMode mode);
    // Tells the listeners of one dictionary, or of every dictionary when both are empty.
    void DictionaryChange(const QString& group, const QString& name);

    void ReconcileError(const QString& error);
    void OnPostRecord(TKvnClientDataSet& dataset);
    void OnDeleteRecord(TKvnClientDataSet& dataset);
    // The database server's time, or the workstation's while the events are unbound.
    QDateTime ServerTime();

    // --- Processed period --------------------------------------------------------------------

    bool ProcessOrgUnitPeriod = false;
    bool ShowPeriod = false;
    int StartedYear = 0;
    int LoadedYear = 0;
    int SystemYear = 0;
    int SystemMonth = 0;

    // The stored name; when empty and ProcessOrgUnitPeriod is on, the unit's key as text.
    QString ProcessedPeriodName() const;
    void SetProcessedPeriodName(const QString& name) { m_processedPeriodName = name; }
    int ProcessedYear() const;
    void SetProcessedYear(int year);
    int ProcessedMonth() const;
    void SetProcessedMonth(int month);
    bool IsProcessedPeriodName(const QString& periodName, int entity);
    int ReadProcessedYear(const QString& periodName, int entity);
    int ReadProcessedMonth(const QString& periodName, int entity);
    // Whether the period may still be changed against the processed year and month.
    bool IsMonthOpen(int month, int year) const;

    // --- Financial entity --------------------------------------------------------------------

    int PodmiotFinansowy() const { return m_podmiotFinansowy; }
    // A new value loads the entity and tells the listeners; the current value does nothing.
    void SetPodmiotFinansowy(int entity);
    bool SaPodmioty = false;
    int PodmiotYear = 0;
    int PodmiotMonth = 0;
    QString PodmiotVariables;
    QString PodmiotParams;
    QString PodmiotYearData;

    // Sections X with a program-wide default "PF_0:X" switched to the entity's copy and back.
    void LoadPodmiot(int entity);
    void SavePodmiot(int entity);
    // The cached record; nullptr when none is cached and the events are unbound.
    const TPodmiotRecord* GetPodmiotRecord(int entity, bool refresh);
    // Puts the entity's texts into its cached record, making the record when there is none.
    void StorePodmiotRecord(const TPodmiotRecord& record);
    void ClearPodmiotRecord(int entity);
    void ClearPodmiotList();
    int FirmaPodmiotuFinansowego() const;
    void RejestrujObiektPodmiotu(QObject* object, TKvnEntityListener event);
    void WyRejestrujObiektPodmiotu(QObject* object);

    // --- User and session --------------------------------------------------------------------

    QString UserId;
    QString UserPassword;
    QString UserFirstName;
    QString UserLastName;
    QString UserName;
    QString UserGroup;
    int UserKey = 0;
    bool UserPotwAnuluj = false;
    bool UserWPortalu = false;
    bool UserVideo = false;

    int ConnectionId = 0;
    int SessionId = 0;
    QDateTime ConnectionTime;
    QString ComputerName;
    bool Connected = false;
    // The session's documents database, asked of OnDokumenty (none without it) unless
    // SetDokumenty named it.
    bool DokumentyConnected() const;
    double WersjaDokumentow() const;
    // For work with no session module bound: the facts told instead of asking.
    void SetDokumenty(bool connected, double version);
    // Baza.wersja of the database of this session.
    double WersjaBazy = 0;

    // --- Organisational unit -----------------------------------------------------------------

    QString OrgUnitId;
    QString OrgUnitName;
    QString OrgUnitGroup;
    bool WPortalu = false;
    bool OrgUnitWPortalu = false;
    int OrgUnitKey() const { return m_orgUnitKey; }
    // Also reads the unit's owner firm (when the events are bound).
    void SetOrgUnitKey(int key);
    int OrgUnitOwner() const { return m_orgUnitOwner; }

    // --- Look --------------------------------------------------------------------------------

    QColor ColorPassive;
    QColor ColorActive;
    QColor ColorWarning;
    QColor ColorReadOnly;
    QColor ColorGrid;

    const KvnFont& Font(TKvnFontRole role) const { return m_fonts[role]; }
    // Copies the font and refreshes the look of every registered control.
    void SetFont(TKvnFontRole role, const KvnFont& font);
    const KvnFont& FontPassive() const { return Font(kfPassive); }
    const KvnFont& FontActive() const { return Font(kfActive); }
    const KvnFont& FontReadOnly() const { return Font(kfReadOnly); }
    const KvnFont& FontTitle() const { return Font(kfTitle); }
    const KvnFont& FontLabels() const { return Font(kfLabels); }
    const KvnFont& FontGrid() const { return Font(kfGrid); }
    const KvnFont& FontGridTitle() const { return Font(kfGridTitle); }
    const KvnFont& FontBtnPassive() const { return Font(kfBtnPassive); }
    const KvnFont& FontBtnActive() const { return Font(kfBtnActive); }
    const KvnFont& FontMessage() const { return Font(kfMessage); }
    const KvnFont& FontWarning() const { return Font(kfWarning); }
    const KvnFont& FontAsk() const { return Font(kfAsk); }

    int FontSizeShift() const { return m_fontSizeShift; }
    // Refreshes the look with FontSizeShifted on, so that controls change only their font size.
    void SetFontSizeShift(int shift);
    bool FontSizeShifted() const { return m_fontSizeShifted; }
    // Calls every registered look listener, the last registered first; a listener that raises
    // is dropped from the registry and the others still run.
    void LookRefresh();

    // --- Log and work files ------------------------------------------------------------------

    void LogClear() { m_log.clear(); }
    void LogAppend(const QString& text);
    void LogAppend(const QStringList& lines);
    // Appends the buffer to the file named by [PROGRAM] LOG; a file of more than 100000 lines is
    // first moved aside under a dated name. Raises EKvnError when the existing file cannot be read
    // (the buffer keeps its lines); a failed save is ignored and the buffer emptied.
    void LogWrite();
    const QStringList& LogLines() const { return m_log; }

    // Files deleted (when they exist) when the object goes.
    QStringList TempFiles;
    // The program's folder, ending with "/".
    static QString ProgDirectory();
    // [PROGRAM] KatalogRoboczy, else the system's temporary folder, else the program's folder;
    // always ending with "/".
    QString TempDirectory() const;
    // A new work-file name without extension: user, random number and milliseconds of the day.
    QString TempFileName() const;
    QString VersionDesc() const;

    // --- Service logins from the user's rights -----------------------------------------------

    QString eWUS_usr;
    QString eWUS_psw;
    QString eWUS_idntLek;
    int eWUS_instNFZ = 0;
    bool eWUS_jestUSR = false;
    bool eWUS_jestDOSTEP = false;
    QString KOLCE_usr;
    QString KOLCE_psw;
    int KOLCE_instNFZ = 0;
    bool KOLCE_jestUSR = false;
    bool KOLCE_jestDOSTEP = false;
    QString DILO_usr;
    QString DILO_psw;
    int DILO_instNFZ = 0;
    bool DILO_jestUSR = false;
    bool DILO_jestDOSTEP = false;

    // installation: the NFZ installation (0 for the general one); userKey 0: the logged-in user.
    void OdczytEwus(int installation, int userKey);
    void OdczytKolce(int installation);
    void OdczytDilo(int installation);

private:
    std::optional<std::pair<bool, double>> m_dokumenty;
    std::pair<bool, double> Dokumenty() const;

    struct ServiceLogin {
        QString* usr;
        QString* psw;
        QString* idntLek;
        int* instNFZ;
        bool* jestUSR;
        bool* jestDOSTEP;
    };
    struct EntityListener {
        QPointer<QObject> object;
        TKvnEntityListener event;
    };

    std::unique_ptr<KvnQuery> RunQuery(const QStringList& sql, const QVariantList& params);
    void ReadServiceLogin(const QString& service, int installation, int userKey, const ServiceLogin& target);
    int ReadPeriodValue(const QString& prefix, const QString& periodName, int entity);
    void WritePeriodValue(const QString& prefix, int value, int& base);
    bool MoveLogAside(const QString& fileName) const;

    // The lines of the section SetBuiltInSectionLater gave, made on the first call.
    const QStringList& LaterSectionLines() const;

    mutable QString m_startedParams;
    QString m_startedFormats;
    struct LaterSection {
        QString name;
        std::function<QStringList()> make;
        std::optional<QStringList> lines;
        bool inStarted = false;
    };
    mutable std::optional<LaterSection> m_laterSection;
    QStringList m_groups;
    QString m_processedPeriodName;
    int m_podmiotFinansowy = 0;
    int m_orgUnitKey = 0;
    int m_orgUnitOwner = 0;
    std::vector<std::unique_ptr<TPodmiotRecord>> m_podmiotRecords;
    std::vector<EntityListener> m_entityListeners;
    std::array<KvnFont, kfRoleCount> m_fonts;
    int m_fontSizeShift = 0;
    bool m_fontSizeShifted = false;
    QStringList m_log;
};

// The look registry: controls that follow the application object's colours and fonts. A control
// registered twice stays registered once; registration calls the listener at once when an
// application object exists. A destroyed control drops out by itself.
void RegisterLookControl(QObject* control, TKvnLookListener listener);
void UnRegisterLookControl(QObject* control);

// The dictionary registry: controls showing a dictionary, told when its text changes.
// Registration calls the listener at once with the current text when an application object exists.
void RegisterDictionaryControl(const QString& group, const QString& name, QObject* control,
                               TKvnDictionaryListener listener);
void UnRegisterDictionaryControl(const QString& group, const QString& name, QObject* control);
// "Group:Name", or the name (or group) alone when the other is empty: the dictionary's section.
QString DictionaryKey(const QString& group, const QString& name);
