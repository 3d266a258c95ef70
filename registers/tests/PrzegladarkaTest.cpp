#include "registers/lookups/tXML.h"
#include "testsupport/WidokTestowy.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* kArkusz = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/>
<xsl:template match="/"><html><body><h1><xsl:value-of select="/dok/tytul"/></h1></body></html></xsl:template>
</xsl:stylesheet>)";

// Every file below the folder, by name.
QStringList Pliki(const QString& folder) {
    QStringList nazwy;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        nazwy << QFileInfo(it.next()).fileName();
    return nazwy;
}

bool ZamknijOk(QWidget& window) {
    auto& okno = dynamic_cast<TtekstXML&>(window);
    okno.btnOK->click();
    return okno.result() == QDialog::Accepted;
}

TEST(PrzegladarkaTest, TheStylesheetIsAppliedInMemoryAndNothingIsWrittenUnderItsHref) {
    WidokTestowy::Zakres widok;
    KvnModalScope modal;
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    for (const char* href : {"arkusz-z-dokumentu.xsl", "../../arkusz-z-dokumentu.xsl"}) {
        SCOPED_TRACE(href);
        const QString xml =
            QStringLiteral("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>"
                           "<dok><tytul>Skierowanie żółte</tytul></dok>")
                .arg(QLatin1String(href));
        QString plik;
        modal.Next([&](QWidget& window) {
            const WidokTestowy& w = *WidokTestowy::Ostatni;
            plik = w.Adres.toLocalFile();
            EXPECT_TRUE(w.Ograniczony);
            EXPECT_TRUE(plik.endsWith(QStringLiteral(".html")));
            EXPECT_EQ(QFileInfo(plik).absolutePath(), QFileInfo(KatalogPrzegladarki()).absoluteFilePath());
            EXPECT_TRUE(QString::fromUtf8(w.Tresc).contains(QStringLiteral("<h1>Skierowanie żółte</h1>")))
                << w.Tresc.toStdString();
            EXPECT_FALSE(Pliki(temp).contains(QStringLiteral("arkusz-z-dokumentu.xsl")));
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("arkusz-z-dokumentu.xsl")));
            return ZamknijOk(window);
        });
        EXPECT_TRUE(PokazXMLZArkuszem(xml, QString::fromUtf8(kArkusz)));
        EXPECT_FALSE(QFileInfo::exists(plik));
    }
    // The owner alone may enter the folder.
    const QFileDevice::Permissions prawa = QFileInfo(KatalogPrzegladarki()).permissions();
    EXPECT_EQ(prawa & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(int(prawa & 0x77), 0);

    // Without a stylesheet instruction the document itself is shown.
    modal.Next([](QWidget& window) {
        const WidokTestowy& w = *WidokTestowy::Ostatni;
        EXPECT_TRUE(w.Adres.toLocalFile().endsWith(QStringLiteral(".xml")));
        EXPECT_EQ(w.Tresc, QByteArray("<dok/>"));
        return ZamknijOk(window);
    });
    EXPECT_TRUE(PokazXMLZArkuszem(QStringLiteral("<dok/>"), QString::fromUtf8(kArkusz)));
    EXPECT_TRUE(Pliki(KatalogPrzegladarki()).isEmpty());
}

TEST(PrzegladarkaTest, TheBoxReadsFalseAfterClosingByTheWindowButton) {
    WidokTestowy::Zakres widok;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TtekstXML&>(window);
        EXPECT_FALSE(okno.CheckBox->isHidden());
        okno.CheckBox->setChecked(true);
        return ZamknijOk(window);
    });
    EXPECT_TRUE(PokazTekstXML(QStringLiteral("<a/>"), true, QStringLiteral("Uzupełnij dane firmy")));
    EXPECT_TRUE(ZaznaczenieCheckBoxa);
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TtekstXML&>(window);
        okno.CheckBox->setChecked(true);
        okno.close();
        return okno.result() == QDialog::Accepted;
    });
    EXPECT_FALSE(PokazTekstXML(QStringLiteral("<a/>"), true, QStringLiteral("Uzupełnij dane firmy")));
    EXPECT_FALSE(ZaznaczenieCheckBoxa);
    modal.Next([](QWidget& window) {
        EXPECT_TRUE(dynamic_cast<TtekstXML&>(window).CheckBox->isHidden());
        return ZamknijOk(window);
    });
    EXPECT_TRUE(PokazTekstXML(QStringLiteral("<a/>"), true, QString()));
    EXPECT_FALSE(ZaznaczenieCheckBoxa);
}

TEST(PrzegladarkaTest, ThePageGetsTheTextOnceAndItsHtmlIsSavedOnOk) {
    WidokTestowy::Zakres widok;
    KvnModalScope modal;
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("strona.html"));
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TtekstXML&>(window);
        WidokTestowy& w = *WidokTestowy::Ostatni;
        EXPECT_FALSE(w.Ograniczony);
        EXPECT_EQ(w.Adres, QUrl(QStringLiteral("https://strona.test/nip?link=NIP&;")));
        for (int i = 0; i < 2; ++i) {
            w.OnLoadStarted();
            w.OnLoadProgress(50);
            w.OnUrlChanged(QUrl(QStringLiteral("https://strona.test/wynik")));
            w.OnLoadFinished(true);
        }
        EXPECT_EQ(okno.Postep->text(), QStringLiteral("Pobieranie zakończone"));
        EXPECT_EQ(w.Wpisane, QStringList{QStringLiteral("4440001111")});
        w.Html = QStringLiteral("<html><body>Czynny – zażółć</body></html>");
        return ZamknijOk(window);
    });
    EXPECT_TRUE(PokazWPrzegladarce(QStringLiteral("https://strona.test/nip?link=NIP&;"),
                                   QStringLiteral("4440001111"), html));
    EXPECT_EQ(OstatniAdresPrzegladarki, QStringLiteral("https://strona.test/wynik"));
    QFile plik(html);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(plik.readAll()), QStringLiteral("<html><body>Czynny – zażółć</body></html>"));
}

} // namespace
