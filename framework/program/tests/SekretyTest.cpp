#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program whose settings name an installation key made for the test.
class SekretyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString plik = m_folder.filePath(QStringLiteral("kvn.key"));
        QFile klucz(plik);
        ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
        klucz.write(QByteArray(32, '\x3c').toHex());
        klucz.close();
        m_program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);
    }

    QTemporaryDir m_folder;
    TKvnProgram m_program;
};

// The sealed form is marked and opens under both readings; an unmarked value is read in the older
// form of its setting, so a typed password that happens to be valid Base64 stays itself where
// passwords were kept as typed.
TEST_F(SekretyTest, EachStoredFormIsReadAsWhatItIs) {
    const QString zapieczetowane = KvnSekrety::Zabezpiecz(QStringLiteral("QUJD"));
    const struct {
        const char* what;
        QString zapisane;
        QString base64LubJawne;
        QString jawne;
    } cases[] = {
        {"sealed", zapieczetowane, QStringLiteral("QUJD"), QStringLiteral("QUJD")},
        {"typed password that is valid Base64", QStringLiteral("QUJD"), QStringLiteral("ABC"),
         QStringLiteral("QUJD")},
        {"older Base64 form", QStringLiteral("c21zb3dl"), QStringLiteral("smsowe"),
         QStringLiteral("c21zb3dl")},
        {"typed password that is not Base64", QStringLiteral("Tajne hasło"), QStringLiteral("Tajne hasło"),
         QStringLiteral("Tajne hasło")},
        {"nothing", QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KvnSekrety::OdczytajZapisane(c.zapisane), c.base64LubJawne);
        EXPECT_EQ(KvnSekrety::OdczytajJawne(c.zapisane), c.jawne);
    }
    EXPECT_TRUE(zapieczetowane.startsWith(QStringLiteral("kvn1:")));
    // A sealed value this workstation cannot open gives no password, never the sealed text.
    m_program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                    m_folder.filePath(QStringLiteral("brak.key")));
    EXPECT_EQ(KvnSekrety::OdczytajJawne(zapieczetowane), QString());
    EXPECT_EQ(KvnSekrety::OdczytajZapisane(zapieczetowane), QString());
}

// What is written is always the marked, sealed form: an unchanged older value is sealed from what
// its setting's readers take it for.
TEST_F(SekretyTest, AnUnchangedOlderValueIsSealedAsItsSettingReadsIt) {
    const struct {
        const char* what;
        QString stara;
        QString (*odczyt)(const QString&);
        QString haslo;
    } cases[] = {
        {"typed, kept as typed", QStringLiteral("zn-sekret"), &KvnSekrety::OdczytajJawne,
         QStringLiteral("zn-sekret")},
        {"typed and valid Base64, kept as typed", QStringLiteral("QUJD"), &KvnSekrety::OdczytajJawne,
         QStringLiteral("QUJD")},
        {"Base64, kept as Base64", QStringLiteral("c3RhcmU="), &KvnSekrety::Odczytaj,
         QStringLiteral("stare")},
        {"Base64 or typed", QStringLiteral("Tajne hasło"), &KvnSekrety::OdczytajZapisane,
         QStringLiteral("Tajne hasło")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& nowa : {c.stara, KvnSekrety::kMaska}) {
            const QString zapis = KvnSekrety::DoZapisu(nowa, c.stara, c.odczyt);
            EXPECT_TRUE(KvnSekrety::Zabezpieczone(zapis)) << zapis.toStdString();
            EXPECT_EQ(KvnSekrety::Odczytaj(zapis), c.haslo);
        }
    }
    // Typed text is sealed as typed; a sealed value stays as it is.
    const QString nowa = KvnSekrety::DoZapisu(QStringLiteral("QUJD"), QStringLiteral("stare"));
    EXPECT_EQ(KvnSekrety::Odczytaj(nowa), QStringLiteral("QUJD"));
    EXPECT_EQ(KvnSekrety::DoZapisu(nowa, QStringLiteral("stare")), nowa);
}

} // namespace
