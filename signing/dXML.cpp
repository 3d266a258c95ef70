#include "signing/dXML.h"

#include "signing/rXML.h"
#include "ui/controls/KvnBitBtn.h"

#include <QApplication>
#include <QScopeGuard>
#include <QVBoxLayout>

TdlgXML::TdlgXML(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Dane XML"));
    resize(800, 600);
    rmkXML = new TrmkXML(this);
    rmkXML->setObjectName(QStringLiteral("rmkXML"));
    DataLayout()->addWidget(rmkXML, 1);
    btnCancel()->hide();
}

TKontekstDanychXML TKontekstDanychXML::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsString(0), qobject_cast<const TXMLData*>(AParam)};
}

void TdlgXML::Install() {
    TdlgDialogs::Install();
    const auto& k = Kontekst<TKontekstDanychXML>();
    if (!k.Tytul.isEmpty())
        setWindowTitle(k.Tytul);
    const TXMLData* dane = k.Dane;
    if (!dane)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    rmkXML->SetXML(dane->xml.toUtf8());
}

// The hourglass is the set-up's, while the text is parsed: not over the dialog the user reads.
void PokazXML(const QString& AXML, const QString& ATytul) {
    TXMLData dane;
    dane.xml = AXML;
    QPointer<TdlgXML> dialog;
    ExecuteDialog(dialog, TKontekstDanychXML{ATytul, &dane});
}
