#pragma once

#include "framework/program/KvnFont.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

// How lines come into an existing list: replace, merge with the incoming line winning, or merge
// with the existing line winning.
enum TKvnParamLoadMode { aplmClear, aplmOverWrite, aplmAdd };

// The one text store for settings: the workstation's settings file, the system parameters,
// variables and formats, the dictionaries, a user's rights, the settings held in memo columns.
//
// Text form: "[Section]" headers, each followed by its lines. A key line is key=value (read
// trimmed around the "="); any line without "=", and every line beginning with ".", is a free
// line kept exactly (memo texts and dictionary texts). Section names and keys are compared
// without regard to letter case; sections keep their order and nothing is sorted. A section
// "G:Name" belongs to group G (years such as 2020:PROCENTYVAT, program-wide defaults PF_0:).
// Numbers are written in the workstation's locale and read with either decimal separator; dates
// are day numbers counted from 30 December 1899.
//
// Reads never create sections and never raise: a missing or unreadable value gives the default.
// An instance belongs to one thread at a time.
class TKvnParamList {
public:
    TKvnParamList();
    explicit TKvnParamList(const QString& text);
    TKvnParamList(const TKvnParamList& other);
    TKvnParamList& operator=(const TKvnParamList& other);
    TKvnParamList(TKvnParamList&&) noexcept;
    TKvnParamList& operator=(TKvnParamList&&) noexcept;
    ~TKvnParamList();

    int Count() const;
    QString SectionName(int index) const;
    QStringList SectionNames() const;

    // Without a group every section goes; with one, the sections of that group.
    void ClearAll(const QString& group = {});
    void CopyGroup(const QString& source, const QString& dest);

    void ReadFromString(const QString& text, TKvnParamLoadMode mode, const QString& group = {});
    void ReadFromStrings(const QStringList& lines, TKvnParamLoadMode mode, const QString& group = {});
    // With a group only that group's sections, each header without the group prefix.
    QStringList WriteToStrings(const QString& group = {}) const;
    // Raises EKvnError when the file cannot be read; the list is then unchanged.
    void ReadFromFile(const QString& fileName, TKvnParamLoadMode mode);
    void WriteToFile(const QString& fileName) const;

    bool IsSection(const QString& section) const;
    bool IsKey(const QString& section, const QString& key) const;
    // The section's lines, created empty (appended) when missing; owned by the list.
    QStringList& GetSection(const QString& section);
    // The section's lines as one text (each line followed by a line break), empty when missing.
    QString SectionText(const QString& section) const;
    void DelSection(const QString& section);
    void DelKey(const QString& section, const QString& key);
    void SetSection(const QString& section, const QStringList& lines, TKvnParamLoadMode mode);
    void SetSection(const QString& section, const QString& text, TKvnParamLoadMode mode);

    QString ReadAsString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A blank value deletes the key (the section stays); the value is stored as given.
    void WriteAsString(const QString& section, const QString& key, const QString& value);
    QString ReadAsMemo(const QString& section) const;
    void WriteAsMemo(const QString& section, const QString& text);
    bool ReadAsBoolean(const QString& section, const QString& key, bool defaultValue) const;
    void WriteAsBoolean(const QString& section, const QString& key, bool value);
    int ReadAsInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteAsInteger(const QString& section, const QString& key, int value);
    double ReadAsFloat(const QString& section, const QString& key, double defaultValue) const;
    void WriteAsFloat(const QString& section, const QString& key, double value);
    QDate ReadAsDate(const QString& section, const QString& key, const QDate& defaultValue) const;
    QTime ReadAsTime(const QString& section, const QString& key, const QTime& defaultValue) const;
    // Also reads "yyyy-mm-dd hh:nn:ss" by position when the value is not a number.
    QDateTime ReadAsDateTime(const QString& section, const QString& key, const QDateTime& defaultValue) const;
    void WriteAsDate(const QString& section, const QString& key, const QDate& value);
    void WriteAsTime(const QString& section, const QString& key, const QTime& value);
    void WriteAsDateTime(const QString& section, const QString& key, const QDateTime& value);
    QColor ReadAsColor(const QString& section, const QString& key, const QColor& defaultValue) const;
    void WriteAsColor(const QString& section, const QString& key, const QColor& value);
    // Keys key.Name, key.Size, key.Style.Bold, .Italic, .Underline, .Strikeout and key.Color; what
    // is missing keeps the font's current value.
    void ReadAsFont(const QString& section, const QString& key, KvnFont& font) const;
    void WriteAsFont(const QString& section, const QString& key, const KvnFont& font);

    QString ParamText() const;
    void SetParamText(const QString& text);

    // Sections made by `fill` only when one of them, or the list as a whole, is first used: a read
    // or write of a named one, a copy, the text or the names of all. A list cleared whole drops
    // them unmade. A fill that fails is tried again at the next use, the read going on without it.
    void SetPendingSections(const QStringList& names, std::function<void(TKvnParamList&)> fill);

private:
    struct Section {
        QString name;
        QStringList lines;
    };

    struct Pending;

    // Makes the pending sections (all of them, or only when `name` is one).
    void FillPending() const;
    void FillPending(const QString& name) const;
    const Section* Find(const QString& name) const;
    Section* Find(const QString& name);
    void Remove(const Section* section);
    void Reindex();
    const QString* FindValueLine(const QString& section, const QString& key) const;

    std::vector<std::unique_ptr<Section>> m_sections;
    QHash<QString, Section*> m_index;
    mutable std::shared_ptr<Pending> m_pending;
};
