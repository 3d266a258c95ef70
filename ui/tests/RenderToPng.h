#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Renders a window offscreen to a PNG for a person to look at; the file goes to the folder named
// by KVN_SCREENSHOT_DIR, else to the system's temporary folder, and is never part of the sources.
inline QString RenderToPng(QWidget& widget, const QString& name) {
    QString folder = qEnvironmentVariable("KVN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget.grab().save(path) ? path : QString();
}
