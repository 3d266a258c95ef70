#include "registers/lookups/tXML.h"

#include "framework/program/KvnPrivateFolder.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncXml.h"
#include "platform/core/KvnError.h"
#include "platform/web/KvnWebView.h"
#include "platform/xml/XmlXslt.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <csignal>
#include <unistd.h>

namespace {

const QString kPobieranie = QStringLiteral("Pobieranie danych ");

// A file of the private folder that goes when the window is done with it.
class PlikPrzegladarki {
public:
    PlikPrzegladarki(const QByteArray& content, const char* suffix)
        : m_file(QDir(KatalogPrzegladarki()).filePath(QStringLiteral("XXXXXX") + QLatin1String(suffix))) {
        if (!m_file.open() || m_file.write(content) != content.size() || !m_file.flush())
            throw EKvnError(QStringLiteral("Nie można zapisać pliku przeglądarki : ") + m_file.errorString());
        m_file.close();
    }
    QString Nazwa() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};

bool Pokaz(TtekstXML& okno) {
    okno.Aktywuj();
    ZaznaczenieCheckBoxa = false;
    return KvnModal::Run(okno,
                         [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; });
}

bool PokazPlik(const QString& plik, const QString& checkBox) {
    TtekstXML okno;
    okno.TylkoLokalnie = true;
    okno.NazwaPliku = plik;
    okno.NazwaCheckBox = checkBox;
    return Pokaz(okno);
}

} // namespace

QString KatalogPrzegladarki() {
    return KvnPrivateFolder();
}

TtekstXML::TtekstXML(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Przeglądarka"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_kursor = true;
    auto* layout = new QVBoxLayout(this);
    m_widok = KvnWebView::Create(this);
    layout->addWidget(m_widok->Widget(), 1);
    auto* dol = new QHBoxLayout;
    Postep = new QLabel(QStringLiteral("Pobieranie danych"), this);
    CheckBox = new QCheckBox(this);
    CheckBox->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    dol->addWidget(Postep, 1);
    dol->addWidget(CheckBox);
    dol->addWidget(btnOK);
    layout->addLayout(dol);
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    m_widok->OnLoadStarted = [this] { PoczatekPobierania(); };
    m_widok->OnLoadProgress = [this](int) { PostepPobierania(); };
    m_widok->OnLoadFinished = [this](bool ok) { KoniecPobierania(ok); };
    m_widok->OnUrlChanged = [](const QUrl& url) { OstatniAdresPrzegladarki = url.toString(); };
    resize(900, 700);
}

TtekstXML::~TtekstXML() {
    if (m_kursor)
        QGuiApplication::restoreOverrideCursor();
}

void TtekstXML::Aktywuj() {
    if (!NazwaCheckBox.isEmpty()) {
        CheckBox->setText(NazwaCheckBox);
        CheckBox->show();
    }
    m_widok->SetRestricted(TylkoLokalnie);
    m_wTrakciePobierania = true;
    const QUrl adres = QUrl::fromUserInput(NazwaPliku, QDir::currentPath(), QUrl::AssumeLocalFile);
    m_widok->Navigate(adres);
}

void TtekstXML::PoczatekPobierania() {
    m_wTrakciePobierania = true;
    Postep->setText(kPobieranie);
    m_iloscKropek = 0;
}

void TtekstXML::PostepPobierania() {
    if (!m_wTrakciePobierania)
        return;
    if (m_iloscKropek > 50) {
        Postep->setText(kPobieranie);
        m_iloscKropek = 0;
    }
    Postep->setText(Postep->text() + u'.');
    ++m_iloscKropek;
}

void TtekstXML::KoniecPobierania(bool ok) {
    m_wTrakciePobierania = false;
    Postep->setText(QStringLiteral("Pobieranie zakończone"));
    if (m_kursor) {
        QGuiApplication::restoreOverrideCursor();
        m_kursor = false;
    }
    if (!ok) {
        ShowMsg(QStringLiteral("Wystąpił błąd podczas pobierania danych"));
        return;
    }
    // Typed once: a page that loads again (a redirect, a frame) must not get the text twice.
    if (!Komunikat.isEmpty() && !m_wpisany) {
        m_wpisany = true;
        m_widok->TypeText(Komunikat);
    }
}

void TtekstXML::OkClick() {
    if (m_wTrakciePobierania &&
        !Question(QStringLiteral("Dane w trakcie pobierania\n\rczy zakończyć pracę ?")))
        return;
    ZaznaczenieCheckBoxa = !CheckBox->isHidden() && CheckBox->isChecked();
    if (!PlikHTML.isEmpty()) {
        QSaveFile plik(PlikHTML);
        const QByteArray html = m_widok->OuterHtml().toUtf8();
        if (!plik.open(QIODevice::WriteOnly) || plik.write(html) != html.size() || !plik.commit())
            throw EKvnError(QStringLiteral("Nie można zapisać pliku ") + PlikHTML);
    }
    accept();
}

bool PokazTekstXML(const QString& AXml, bool AUtf8, const QString& ANazwaCheckBox) {
    const PlikPrzegladarki plik(AUtf8 ? AXml.toUtf8() : AXml.toLocal8Bit(), ".xml");
    return PokazPlik(plik.Nazwa(), ANazwaCheckBox);
}

bool PokazXMLZArkuszem(const QString& AXml, const QString& AXsl) {
    const QByteArray xml = AXml.toUtf8();
    // The document's own stylesheet name only says that it wants one: the stylesheet given by the
    // caller is applied here, and nothing is written under that name.
    const QString href = XMLAttrText(AXml, QStringLiteral("?xml-stylesheet"), QStringLiteral("href"));
    if (href.isEmpty()) {
        const PlikPrzegladarki plik(xml, ".xml");
        return PokazPlik(plik.Nazwa(), QString());
    }
    const PlikPrzegladarki plik(XmlXslt::Transform(xml, AXsl.toUtf8()), ".html");
    return PokazPlik(plik.Nazwa(), QString());
}

bool PokazWPrzegladarce(const QString& ANazwaPliku, const QString& AKomunikat, const QString& APlikHTML) {
    TtekstXML okno;
    okno.NazwaPliku = ANazwaPliku;
    okno.Komunikat = AKomunikat;
    okno.PlikHTML = APlikHTML;
    return Pokaz(okno);
}
