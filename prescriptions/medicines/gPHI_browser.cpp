#include "prescriptions/medicines/gPHI_browser.h"

#include "framework/program/KvnProgram.h"
#include "ui/controls/KvnBitBtn.h"

#include <QTextBrowser>
#include <QVBoxLayout>

QString PrzygotujHTML(const QString& ATekst, int AFontSizeShift) {
    QString tekst = ATekst;
    tekst.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return QStringLiteral("<HTML><HEAD></HEAD><style>  BODY {      background: #F2F2F2; color: #000000;      "
                          "font-family: Verdana,Times New Roman, Arial, Helvetica;      font-size:") +
           QString::number(11 + AFontSizeShift) + QStringLiteral("px;  }</style><BODY>    <P>") + tekst +
           QStringLiteral("</P></BODY></HTML>");
}

TdlgPHI_browser::TdlgPHI_browser(QWidget* parent) : TdlgDialogs(parent) {
    resize(640, 480);
    // A rich-text view: it runs no scripts and loads nothing from outside the page.
    m_przegladarka = new QTextBrowser(this);
    m_przegladarka->setObjectName(QStringLiteral("Przegladarka"));
    m_przegladarka->setOpenLinks(false);
    DataLayout()->addWidget(m_przegladarka, 1);
    btnCancel()->setVisible(false);
}

void TdlgPHI_browser::Install() {
    TdlgDialogs::Install();
    const TKontekstTekstuPharmindex& k = Kontekst<TKontekstTekstuPharmindex>();
    setWindowTitle(k.Tytul);
    const TKvnProgram* program = TKvnProgram::Current();
    m_przegladarka->setHtml(PrzygotujHTML(k.Tekst, program ? program->FontSizeShift() : 0));
}

void PokazTekstPharmindex(QWidget* AParent, const QString& ATytul, const QString& ATekst) {
    QPointer<TdlgPHI_browser> okno;
    ExecuteDialog(okno, TKontekstTekstuPharmindex{ATytul, ATekst}, true,
                  AParent ? AParent->window() : nullptr);
}
