#include "signing/rHistoriaKomunikatow.h"

#include "platform/data/KvnDataSource.h"
#include "signing/rXML.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

TWidokHistoriiKomunikatow ZbudujHistorieKomunikatow(TdlgDialogs& ADialog, KvnDataSet* AZbior,
                                                    const QString& ANazwaSiatki, const QString& APoleDaty,
                                                    const QString& APoleOpisu,
                                                    std::function<void()> APokazPozycje) {
    TWidokHistoriiKomunikatow w;
    auto* splitter = new QSplitter(Qt::Vertical, &ADialog);
    w.Zrodlo = new KvnDataSource(&ADialog);
    w.Zrodlo->SetDataSet(AZbior);
    w.Siatka = new TKvnDBGrid(splitter);
    w.Siatka->setObjectName(ANazwaSiatki);
    w.Siatka->SetDataSource(w.Zrodlo);
    w.Siatka->AddColumn(APoleDaty, QStringLiteral("Data"));
    w.Siatka->AddColumn(APoleOpisu, QStringLiteral("Opis"));
    w.Siatka->SetReadOnly(true);
    w.Xml = new TrmkXML(splitter);
    w.Xml->setObjectName(QStringLiteral("rmkXML"));
    splitter->addWidget(w.Siatka);
    splitter->addWidget(w.Xml);
    ADialog.DataLayout()->addWidget(splitter, 1);
    w.Informacja = new QLabel(ADialog.pnlButtons());
    w.Informacja->setObjectName(QStringLiteral("lblInformacja"));
    static_cast<QHBoxLayout*>(ADialog.pnlButtons()->layout())->insertWidget(0, w.Informacja);
    ADialog.btnCancel()->hide();
    w.Zrodlo->OnDataChange = [pokaz = std::move(APokazPozycje)](KvnDataSource&, KvnField* field) {
        if (!field)
            pokaz();
    };
    return w;
}
