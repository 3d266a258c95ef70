#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// The hourglass for the life of the object, when there is a screen to show it on (tools and
// tests without a GUI application run the same code without it).
class KvnWaitCursor {
public:
    KvnWaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~KvnWaitCursor() {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    KvnWaitCursor(const KvnWaitCursor&) = delete;
    KvnWaitCursor& operator=(const KvnWaitCursor&) = delete;

private:
    bool m_shown;
};
