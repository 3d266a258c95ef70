#pragma once

#include "ui/controls/KvnDictionaryLines.h"

#include <QObject>
#include <QString>

// The dictionary of a dictionary control: a program dictionary Group:Dictionary of the
// application object, followed while the control lives, or a local list.
class TKvnDictionaryClient {
public:
    TKvnDictionaryClient() = default;
    virtual ~TKvnDictionaryClient() = default;
    TKvnDictionaryClient(const TKvnDictionaryClient&) = delete;
    TKvnDictionaryClient& operator=(const TKvnDictionaryClient&) = delete;

    const QString& Group() const { return m_group; }
    void SetGroup(const QString& group);
    const QString& Dictionary() const { return m_dictionary; }
    void SetDictionary(const QString& dictionary);
    const TKvnDictionaryLines& LocalDictionary() const { return m_lines; }
    // Copies the text and rebuilds the control.
    void SetLocalDictionary(const QStringList& lines);

protected:
    virtual QObject* DictionaryOwner() = 0;
    // The dictionary's text changed: the control keeps its key when it can.
    virtual void DictionaryChanged(const QString& text) = 0;
    void LeaveDictionary();
    TKvnDictionaryLines m_lines;

private:
    void Follow(const QString& group, const QString& dictionary);

    QString m_group;
    QString m_dictionary;
    bool m_following = false;
};
