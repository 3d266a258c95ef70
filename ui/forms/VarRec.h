#pragma once

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

// One tagged argument handed to a window or a dialog.
enum class TVarRecKind { Integer, Boolean, Char, String, Pointer, Object, Float };

struct TVarRec {
    TVarRecKind Kind = TVarRecKind::Pointer;
    qint64 Integer = 0;
    bool Boolean = false;
    QChar Char;
    QString String;
    void* Pointer = nullptr;
    QPointer<QObject> Object;
    double Float = 0;

    TVarRec() = default;
    // The implicit forms let callers write an argument list as {12, true, "tekst", u'X'}.
    TVarRec(int value) : Kind(TVarRecKind::Integer), Integer(value) {}
    TVarRec(qint64 value) : Kind(TVarRecKind::Integer), Integer(value) {}
    TVarRec(bool value) : Kind(TVarRecKind::Boolean), Boolean(value) {}
    TVarRec(QChar value) : Kind(TVarRecKind::Char), Char(value) {}
    TVarRec(char16_t value) : Kind(TVarRecKind::Char), Char(value) {}
    TVarRec(const QString& value) : Kind(TVarRecKind::String), String(value) {}
    TVarRec(const char* value) : Kind(TVarRecKind::String), String(QString::fromUtf8(value)) {}
    TVarRec(QObject* value) : Kind(TVarRecKind::Object), Object(value) {}
    TVarRec(double value) : Kind(TVarRecKind::Float), Float(value) {}
    static TVarRec FromPointer(void* value) {
        TVarRec rec;
        rec.Pointer = value;
        return rec;
    }
};

using TVarRecsArray = std::vector<TVarRec>;
