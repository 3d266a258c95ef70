#include "ui/controls/KvnDictionaryClient.h"

#include "framework/program/KvnProgram.h"

#include <exception>

void TKvnDictionaryClient::SetGroup(const QString& group) {
    Follow(group, m_dictionary);
}

void TKvnDictionaryClient::SetDictionary(const QString& dictionary) {
    Follow(m_group, dictionary);
}

void TKvnDictionaryClient::SetLocalDictionary(const QStringList& lines) {
    DictionaryChanged(lines.join(u'\n'));
}

void TKvnDictionaryClient::LeaveDictionary() {
    if (!m_following)
        return;
    m_following = false;
    try {
        UnRegisterDictionaryControl(m_group, m_dictionary, DictionaryOwner());
    } catch (const std::exception&) {
        // Leaving the listeners must never stop a window closing.
    }
}

void TKvnDictionaryClient::Follow(const QString& group, const QString& dictionary) {
    LeaveDictionary();
    m_group = group;
    m_dictionary = dictionary;
    if (dictionary.isEmpty())
        return;
    m_following = true;
    RegisterDictionaryControl(group, dictionary, DictionaryOwner(),
                              [this](QObject*, const QString& g, const QString& text, const QString& name) {
                                  if (g.compare(m_group, Qt::CaseInsensitive) == 0 &&
                                      name.compare(m_dictionary, Qt::CaseInsensitive) == 0)
                                      DictionaryChanged(text);
                              });
}
