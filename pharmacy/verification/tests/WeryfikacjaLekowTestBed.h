#pragma once

#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

// The verification library's stand-in answering from a script of the test and logging its
// calls, loaded from the path of the settings, over an embedded database of the suite.
class WeryfikacjaLekowTest : public SysdbaSessionTest {
protected:
    WeryfikacjaLekowTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(katalog.isValid());
        qputenv("VORN_NMVS_SKRYPT", katalog.filePath(QStringLiteral("skrypt.txt")).toLocal8Bit());
        qputenv("VORN_NMVS_DZIENNIK", katalog.filePath(QStringLiteral("dziennik.txt")).toLocal8Bit());
        Biblioteka(QStringLiteral(KVN_VORN_NMVS));
        Skrypt({});
        for (const char* t : {"DELETE FROM ODCZYTY_NMVS", "DELETE FROM GRUPY_NMVS"})
            Db().Exec(QString::fromLatin1(t));
    }

    void TearDown() override {
        qunsetenv("VORN_NMVS_SKRYPT");
        qunsetenv("VORN_NMVS_DZIENNIK");
        SysdbaSessionTest::TearDown();
    }

    void Biblioteka(const QString& sciezka) {
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("BibliotekaNMVS"), sciezka);
    }

    // The answers of the next calls, one line each ("<export> key=value|...").
    void Skrypt(const QStringList& linie) {
        QFile plik(katalog.filePath(QStringLiteral("skrypt.txt")));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(linie.join(u'\n').toUtf8());
    }

    // The calls made so far, one line each ("<export>|<input>|..."), and the log emptied.
    QStringList Wywolania() {
        QFile plik(katalog.filePath(QStringLiteral("dziennik.txt")));
        if (!plik.open(QIODevice::ReadOnly))
            return {};
        QStringList linie = QString::fromUtf8(plik.readAll()).split(u'\n', Qt::SkipEmptyParts);
        plik.close();
        plik.remove();
        return linie;
    }

    QVariant Kolumna(const char* kolumna, int klucz) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM ODCZYTY_NMVS WHERE KLUCZ = :k").arg(QLatin1String(kolumna)),
            {klucz});
    }

    int OstatniKlucz() { return Db().Select(QStringLiteral("SELECT MAX(KLUCZ) FROM ODCZYTY_NMVS")).toInt(); }

    QTemporaryDir katalog;
};
