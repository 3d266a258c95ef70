#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "reports/documents/dDokumenty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <zip.h>

#include <gtest/gtest.h>

// The office program replaced by a script: it records its arguments (one a line, each run closed
// by "---"), converts by copying the file under the asked extension, and otherwise writes the
// file's mode into "tryb", puts the bytes of "zmiana" into the file unless it is read-only (as
// the office program honours the mode), says "uruchomiony" and runs until "koniec" appears; then
// it saves the bytes of "pozno" into the file (the user saving on closing) and ends.
class ZastepcaBiura {
public:
    ZastepcaBiura() {
        const QString skrypt =
            QStringLiteral(
                "#!/bin/sh\n"
                "d='%1'\n"
                "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo ---; } >> \"$d/argumenty\"\n"
                "plik=''; fmt=''; outdir=''; prev=''\n"
                "for a in \"$@\"; do\n"
                "  case \"$prev\" in --convert-to) fmt=\"$a\";; --outdir) outdir=\"$a\";; esac\n"
                "  prev=\"$a\"; plik=\"$a\"\n"
                "done\n"
                "if [ -n \"$fmt\" ]; then\n"
                "  base=$(basename \"$plik\"); cp \"$plik\" \"$outdir/${base%.*}.$fmt\"; exit 0\n"
                "fi\n"
                "tryb=$(stat -c %a \"$plik\")\n"
                "echo \"$tryb\" > \"$d/tryb\"\n"
                "case \"$tryb\" in 4*) ;; *) [ -f \"$d/zmiana\" ] && cat \"$d/zmiana\" > \"$plik\";; esac\n"
                "echo $$ > \"$d/pid\"\n"
                "touch \"$d/uruchomiony\"\n"
                "while [ ! -f \"$d/koniec\" ]; do sleep 0.05; done\n"
                "[ -f \"$d/pozno\" ] && cat \"$d/pozno\" > \"$plik\"\n"
                "rm -f \"$d/koniec\" \"$d/uruchomiony\"\n")
                .arg(m_dir.path());
        QFile f(Program());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(skrypt.toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Program() const { return m_dir.filePath(QStringLiteral("soffice")); }
    QString Plik(const char* nazwa) const { return m_dir.filePath(QString::fromLatin1(nazwa)); }

    // The edit the next run makes.
    void Zmiana(const QByteArray& bytes) const {
        QFile f(Plik("zmiana"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The edit the next run saves when the user closes it.
    void ZmianaPrzyZamknieciu(const QByteArray& bytes) const {
        QFile f(Plik("pozno"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool Uruchomiony() const { return QFileInfo::exists(Plik("uruchomiony")); }
    // The last run's process is still alive (nobody stopped it).
    bool Dziala() const {
        QFile f(Plik("pid"));
        const qint64 pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        return pid > 0 && ::kill(pid_t(pid), 0) == 0;
    }
    // The user closes the office window.
    void Zakoncz() const {
        QFile f(Plik("koniec"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The runs, each its arguments.
    QList<QStringList> Uruchomienia() const {
        QFile f(Plik("argumenty"));
        QList<QStringList> runs;
        if (!f.open(QIODevice::ReadOnly))
            return runs;
        QStringList run;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line == QLatin1String("---")) {
                runs << run;
                run.clear();
            } else {
                run << line;
            }
        }
        return runs;
    }
    QString Tryb() const {
        QFile f(Plik("tryb"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir m_dir;
};

// Lets events run until the condition holds; false when it never did (a generous bound that only
// ends a hung test).
inline bool Czekaj(const std::function<bool()>& warunek) {
    QDeadlineTimer koniec(120000);
    while (!warunek()) {
        if (koniec.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

inline QByteArray CzytajPlik(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void ZapiszPlik(const QString& plik, const QByteArray& bytes) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// One member of a ZIP package; empty when missing.
inline QByteArray CzescPaczki(const QString& plik, const char* nazwa) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(archive, nazwa, 0, &stat) == 0)
        if (zip_file_t* file = zip_fopen(archive, nazwa, 0)) {
            data.resize(qsizetype(stat.size));
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
    zip_close(archive);
    return data;
}

// The main and documents databases for the suite, a session per test.
class RoboczeTest : public SysdbaSessionTest {
protected:
    RoboczeTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
    }
    static void TearDownTestSuite() {
        documents.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        ASSERT_TRUE(folder.isValid());
    }

    // The patient's folder opened as the documents window opens it.
    void Otworz(TdmDokumenty& dm, int pacjent, int warunki = 1) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(pacjent);
        o.FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(warunki);
        o.FieldByName(QStringLiteral("OtwarciePustegoDokumentu"))->SetAsBoolean(true);
        dm.TypTeczek = QStringLiteral("M");
        dm.TeczkiOtworz(o);
    }

    // A saved document of the kind whose part 1 holds the bytes; the data key.
    int Zapisany(TdmDokumenty& dm, const char* zawartosc, const QByteArray& bytes) {
        dm.UtworzDokumentMedyczny(QStringLiteral("Teczka"), false);
        const int dokument = dm.Dokumenty_teczki()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        const QString plik = folder.filePath(QStringLiteral("zrodlo.bin"));
        ZapiszPlik(plik, bytes);
        const int dane =
            dm.UtworzDaneDokumentu(0, dokument, QString::fromLatin1(zawartosc), plik, true, true, false);
        KvnDataSet& d = *dm.Dokumenty_teczki();
        d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(QString::fromLatin1(zawartosc));
        d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(dane);
        d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("P"));
        dm.DokumentyZapisz();
        return dane;
    }

    QByteArray Czesc1(TdmDokumenty& dm, int dane) {
        const QString kopia = folder.filePath(QStringLiteral("czesc1.bin"));
        QFile::remove(kopia);
        dm.PobierzDaneDokumentu(dane, 1, kopia);
        return CzytajPlik(kopia);
    }

    QTemporaryDir folder;
    static inline std::unique_ptr<FbTestDatabase> documents;
};
