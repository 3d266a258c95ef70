#include "hospital/ward/dlgGrafika.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/ward/ObrazDokumentu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "reports/documents/dDokumenty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TdlgGrafika::TdlgGrafika(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Dane dokumentu"));
    resize(800, 600);
    cbDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), this);
    cbDopasowanie->setChecked(true);
    connect(cbDopasowanie, &QCheckBox::toggled, this, [this] { PokazObraz(); });
    DataLayout()->addWidget(cbDopasowanie);
    m_przewijanie = new QScrollArea(this);
    Obraz = new QLabel(m_przewijanie);
    Obraz->setObjectName(QStringLiteral("Obraz"));
    Obraz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_przewijanie->setWidget(Obraz);
    DataLayout()->addWidget(m_przewijanie, 1);

    acnZapisz = new TKvnAction(ActionList(), QStringLiteral("Zapisz"));
    acnZapisz->setObjectName(QStringLiteral("acnZapisz"));
    acnZapisz->OnExecute = [this](QObject*) { Zapisz(); };
    auto* b = new TKvnBitBtn(acnZapisz->text(), pnlButtons());
    b->SetKvnAction(acnZapisz);
    static_cast<QHBoxLayout*>(pnlButtons()->layout())->insertWidget(0, b);
    acnCancel()->setVisible(false);
    btnCancel()->hide();
}

TdlgGrafika::~TdlgGrafika() = default;

void TdlgGrafika::Install() {
    TdlgDialogs::Install();
    TdmDokumenty* dm = Kontekst<TKontekstDokumentow>().Dokumenty;
    const KvnDataSet* dane = dm ? dm->Dane_dokumentu() : nullptr;
    if (!dane || !dane->Active() || dane->IsEmpty())
        throw EKvnError(QStringLiteral("Brak dokumentu w bazie danych"));
    m_dane = dane->FieldByName(QStringLiteral("DANE")).AsBytes();
    // The picture reader takes the kind from the file's name, as for the file it was scanned to.
    const QString plik =
        TdmDokumenty::NowyPlikRoboczy(dane->FieldByName(QStringLiteral("ZAWARTOSC")).AsString());
    {
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_dane) != m_dane.size())
            throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + plik);
    }
    m_obraz = QImage(plik);
    QCoreApplication::processEvents();
    QFile::remove(plik);
    PokazObraz();
}

void TdlgGrafika::PokazObraz() {
    PokazObrazDokumentu(*m_przewijanie, *Obraz, m_obraz, cbDopasowanie->isChecked());
}

QString TdlgGrafika::AskFileName() {
    QFileDialog dialog(this, QStringLiteral("Zapisz"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!KvnModal::Run(dialog,
                       [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; }) ||
        dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TdlgGrafika::Zapisz() {
    const QString plik = AskFileName();
    if (plik.isEmpty())
        return;
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_dane) != m_dane.size())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku : ") + plik);
}
