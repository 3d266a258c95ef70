#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// What printout tests read of an exported PDF file.
namespace KvnPdfText {

// The file's text as pdftotext reads it; layout keeps a page's rows, so texts of one row in
// different columns read together. A text no printout has when pdftotext cannot run.
inline QString Read(const QString& pdf, bool layout = false) {
    QProcess p;
    QStringList args = {pdf, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished() || p.exitCode() != 0)
        return QStringLiteral("<pdftotext nie działa>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The parts appear in the text in this order.
inline ::testing::AssertionResult InOrder(const QString& text, const QStringList& parts) {
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0)
            return ::testing::AssertionFailure()
                   << "brak \"" << part.toStdString() << "\" po pozycji " << at << " w:\n"
                   << text.toStdString();
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace KvnPdfText
