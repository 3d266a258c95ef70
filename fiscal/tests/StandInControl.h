#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The script and the call log of a stand-in printer library, reached through the same library
// the driver loads (one copy in the process).
class StandInControl {
public:
    explicit StandInControl(const QString& path) : m_library(path) {
        EXPECT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        m_reset = reinterpret_cast<void (*)()>(m_library.resolve("StandIn_Reset"));
        m_set = reinterpret_cast<void (*)(const char*, const char*)>(m_library.resolve("StandIn_Set"));
        m_log = reinterpret_cast<const char* (*)()>(m_library.resolve("StandIn_Log"));
        if (m_reset)
            m_reset();
    }

    void Set(const char* key, const char* value) { m_set(key, value); }
    QStringList Log() const {
        return QString::fromUtf8(m_log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The log's lines that start with the prefix, without it.
    QStringList Calls(const QString& prefix) const {
        QStringList calls;
        for (const QString& line : Log()) {
            if (line.startsWith(prefix))
                calls << line.mid(prefix.size());
        }
        return calls;
    }

private:
    QLibrary m_library;
    void (*m_reset)() = nullptr;
    void (*m_set)(const char*, const char*) = nullptr;
    const char* (*m_log)() = nullptr;
};
