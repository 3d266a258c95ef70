#pragma once

#include <QDialog>
#include <memory>

class KvnWebView;
class QCheckBox;
class QLabel;
class QPushButton;

// The address of the last completed navigation of the viewer.
inline QString OstatniAdresPrzegladarki;
// The state of the viewer's check box when it was last closed with OK; false when it was closed
// otherwise.
inline bool ZaznaczenieCheckBoxa = false;

// "Przeglądarka": a modal window around a web view. It can type a text into the loaded page, offer
// one check box and save the HTML of the page it ends on.
class TtekstXML : public QDialog {
    Q_OBJECT

public:
    explicit TtekstXML(QWidget* parent = nullptr);
    ~TtekstXML() override;

    // File or address to open, and the caption of the check box (empty hides it).
    QString NazwaPliku;
    QString NazwaCheckBox;
    // Text typed into the page once it has loaded; file that receives the page's HTML on OK.
    QString Komunikat;
    QString PlikHTML;
    // Documents from outside are shown with no scripts and no network.
    bool TylkoLokalnie = false;

    // Shows the check box and starts the navigation; run before the window is shown.
    void Aktywuj();
    // The OK button: asks while a download is in progress, remembers the box, saves the HTML.
    void OkClick();

    KvnWebView* Widok() const { return m_widok.get(); }
    QLabel* Postep = nullptr;
    QCheckBox* CheckBox = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void PoczatekPobierania();
    void PostepPobierania();
    void KoniecPobierania(bool ok);

    std::unique_ptr<KvnWebView> m_widok;
    bool m_wTrakciePobierania = false;
    int m_iloscKropek = 0;
    bool m_kursor = false;
    bool m_wpisany = false;
};

// The program's private folder of working files (KvnPrivateFolder).
QString KatalogPrzegladarki();

// Shows the XML text; true when the window was closed with OK. An empty caption hides the box.
bool PokazTekstXML(const QString& AXml, bool AUtf8, const QString& ANazwaCheckBox);
// Shows the XML document through its stylesheet, transformed in memory; without a stylesheet
// instruction the document is shown as it is. True on OK.
bool PokazXMLZArkuszem(const QString& AXml, const QString& AXsl);
// Shows a file or web address, typing AKomunikat once the page has loaded and saving its HTML
// into APlikHTML on OK (both may be empty). True on OK.
bool PokazWPrzegladarce(const QString& ANazwaPliku, const QString& AKomunikat, const QString& APlikHTML);
