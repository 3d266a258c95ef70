#pragma once

#include "framework/extensions/KvnAPIImplementation.h"

#include <QLibrary>
#include <QStringList>
#include <gtest/gtest.h>

// The record windows' stand-in extension package, loaded for one test: it asks for the events
// given, makes the writes given on each, and logs registrations, events and withdrawals.
class PakietRozszerzen {
    using TLog = const QStringList* (*)();

public:
    PakietRozszerzen(const QString& AZdarzenia, const QList<QStringList>& AZapisy)
        : m_pakiet(QStringLiteral(KVN_EXT_RECORD)) {
        m_zainstalowany = ExtPackageInstall(QStringLiteral(KVN_EXT_RECORD));
        using Konfiguracja = void (*)(const QString*, const QList<QStringList>*);
        if (const auto konfiguracja = reinterpret_cast<Konfiguracja>(m_pakiet.resolve("StandInConfigure")))
            konfiguracja(&AZdarzenia, &AZapisy);
        m_log = reinterpret_cast<TLog>(m_pakiet.resolve("StandInLog"));
    }
    ~PakietRozszerzen() { ExtPackageUnInstall(); }
    PakietRozszerzen(const PakietRozszerzen&) = delete;
    PakietRozszerzen& operator=(const PakietRozszerzen&) = delete;

    bool Gotowy() const { return m_zainstalowany && m_log; }
    QStringList Log() const { return m_log ? *m_log() : QStringList(); }

private:
    QLibrary m_pakiet;
    bool m_zainstalowany = false;
    TLog m_log = nullptr;
};
