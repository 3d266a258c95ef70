// The viewer over the real web engine: needs a display, so it runs under xvfb-run (see the
// folder's build file); everything else about the viewer is tested over a view double.

#include "registers/lookups/tXML.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Generous: the first start of the engine's processes on a loaded machine is slow.
constexpr int kCzekanieMs = 60000;

// The text of the page's element, read through the page's script engine.
QString TekstElementu(QWebEngineView& widok, const QString& id) {
    QString wynik;
    bool gotowe = false;
    widok.page()->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById('%1');return e?e.textContent:'';})()")
            .arg(id),
        [&](const QVariant& v) {
            wynik = v.toString();
            gotowe = true;
        });
    return QTest::qWaitFor([&] { return gotowe; }, 5000) ? wynik : QString();
}

TEST(PrzegladarkaSilnikTest, TheTypedTextLandsInTheFocusedFieldAndTheHtmlIsSavedOnOk) {
    QTemporaryDir dir;
    const QString strona = dir.filePath(QStringLiteral("strona.html"));
    const QString wynik = dir.filePath(QStringLiteral("wynik.html"));
    {
        QFile plik(strona);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        // What is typed into the field is copied into the document, where the saved HTML shows it.
        plik.write("<html><body><input id=\"nip\" autofocus "
                   "oninput=\"document.getElementById('kopia').textContent=this.value\">"
                   "<p id=\"kopia\"></p></body></html>");
    }
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TtekstXML&>(window);
        okno.show();
        okno.activateWindow();
        auto* widok = okno.findChild<QWebEngineView*>();
        EXPECT_TRUE(widok);
        if (!widok)
            return false;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return okno.Postep->text() == QStringLiteral("Pobieranie zakończone"); }, kCzekanieMs));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return TekstElementu(*widok, QStringLiteral("kopia")) == QStringLiteral("4440001111"); },
            kCzekanieMs))
            << TekstElementu(*widok, QStringLiteral("kopia")).toStdString();
        okno.btnOK->click();
        return okno.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(PokazWPrzegladarce(strona, QStringLiteral("4440001111"), wynik));
    QFile plik(wynik);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(plik.readAll()).contains(QStringLiteral("<p id=\"kopia\">4440001111</p>")));
}

} // namespace
