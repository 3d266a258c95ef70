#pragma once

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The import tests' input files and what a table read from one holds.
namespace PlikiImportu {

// The bytes as a file of the folder; its path.
inline QString Zapisz(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Every record as its fields' texts joined by "|".
inline QStringList Wiersze(KvnDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (const KvnField* f : ds.Fields())
            values << f->AsString();
        out << values.join(u'|');
    }
    return out;
}

} // namespace PlikiImportu
