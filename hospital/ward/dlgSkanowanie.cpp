#include "hospital/ward/dlgSkanowanie.h"

#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/ward/ObrazDokumentu.h"
#include "platform/core/KvnError.h"
#include "platform/scan/KvnSane.h"
#include "reports/documents/dDokumenty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The transfer formats of "Format": the content code of the pages and the picture writer's format.
struct Format {
    const char* opis;
    const char* zawartosc;
    const char* zapis;
};
constexpr Format kFormaty[] = {
    {"*.bmp", "B", "bmp"}, {"*.jpeg", "3", "jpeg"}, {"*.png", "1", "png"}, {"*.tiff", "6", "tiff"}};

const QString kBrakUrzadzen = QStringLiteral(" ---> brak danych o urządzeniach skanujących !!!");

} // namespace

TdlgSkanowanie::TdlgSkanowanie(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Skanowanie dokumentów"));
    resize(800, 600);
    m_sane = std::make_unique<KvnSane>();
    m_sane->PoStronie = [this](const QImage& strona) { DodajStrone(strona); };
    m_sane->PoBledzie = [](const QString& blad) { ShowMsg(blad); };
    m_sane->PoZakonczeniu = [this] {
        // The source is done with this page: the pages so far may be kept.
        m_zakonczono = true;
        ActionList()->UpdateFormState(true, true);
    };

    auto* uklad = new QHBoxLayout;
    DataLayout()->addLayout(uklad, 1);
    auto* lewa = new QVBoxLayout;
    uklad->addLayout(lewa);
    Sources = new QListWidget(this);
    Sources->setObjectName(QStringLiteral("Sources"));
    for (int i = 0; i < m_sane->Urzadzenia().size(); ++i)
        Sources->addItem(QString::number(i) + u'=' + m_sane->Urzadzenia().at(i));
    if (Sources->count() > 0)
        Sources->setCurrentRow(0);
    else
        setWindowTitle(windowTitle() + kBrakUrzadzen);
    lewa->addWidget(Sources);
    Wykaz = new QListWidget(this);
    Wykaz->setObjectName(QStringLiteral("Wykaz"));
    connect(Wykaz, &QListWidget::currentRowChanged, this, [this] {
        if (!m_sane->Pracuje())
            PokazStrone();
    });
    lewa->addWidget(Wykaz, 1);
    cbDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), this);
    cbDopasowanie->setChecked(true);
    connect(cbDopasowanie, &QCheckBox::toggled, this, [this] { PokazObraz(); });
    lewa->addWidget(cbDopasowanie);
    lewa->addWidget(new QLabel(QStringLiteral("Format"), this));
    cbFormat = new QComboBox(this);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    for (const Format& f : kFormaty)
        cbFormat->addItem(QString::fromLatin1(f.opis));
    lewa->addWidget(cbFormat);
    auto* uwaga = new QLabel(
        QStringLiteral(
            "UWAGA : W zależności od instalacji oraz wybranego sterownika część formatów wymienionych "
            "wyżej może być niedostępna lub ich wybranie może spowodować błąd. Zawsze powinien być "
            "dostępny format *.bmp"),
        this);
    uwaga->setWordWrap(true);
    uwaga->setMaximumWidth(220);
    lewa->addWidget(uwaga);

    m_przewijanie = new QScrollArea(this);
    Obraz = new QLabel(m_przewijanie);
    Obraz->setObjectName(QStringLiteral("Obraz"));
    Obraz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_przewijanie->setWidget(Obraz);
    uklad->addWidget(m_przewijanie, 1);

    acnSkanuj = new TKvnAction(ActionList(), QStringLiteral("Skanuj"));
    acnSkanuj->setObjectName(QStringLiteral("acnSkanuj"));
    acnSkanuj->SetActionStates(QStringLiteral("[FORM]\n!WORKING\nISTWAIN\n"));
    acnSkanuj->OnExecute = [this](QObject*) { Skanuj(); };
    acnPrzerwij = new TKvnAction(ActionList(), QStringLiteral("Przerwij"));
    acnPrzerwij->setObjectName(QStringLiteral("acnPrzerwij"));
    acnPrzerwij->SetActionStates(QStringLiteral("[FORM]\nWORKING\n"));
    acnPrzerwij->OnExecute = [this](QObject*) { Przerwij(); };
    acnOK()->setText(QStringLiteral("Zapamiętaj"));
    btnOK()->setText(QStringLiteral("Zapamiętaj"));
    acnOK()->SetActionStates(QStringLiteral("[FORM]\n!WORKING\nSCANCOMPLETED\nISSCAN\n"));
    acnCancel()->SetActionStates(QStringLiteral("[FORM]\n!WORKING\n"));
    auto* przyciski = static_cast<QHBoxLayout*>(pnlButtons()->layout());
    for (TKvnAction* a : {acnSkanuj, acnPrzerwij}) {
        auto* b = new TKvnBitBtn(a->text(), pnlButtons());
        b->SetKvnAction(a);
        przyciski->insertWidget(0, b);
    }
    ActionList()->OnKvnTestForm = [this] { TestujStany(); };
}

TdlgSkanowanie::~TdlgSkanowanie() = default;

void TdlgSkanowanie::Install() {
    TdlgDialogs::Install();
    m_dm = Kontekst<TKontekstDokumentow>().Dokumenty;
    if (!m_dm)
        throw EKvnError(QStringLiteral("Brak modułu dokumentów"));
}

void TdlgSkanowanie::TestujStany() {
    const bool pracuje = m_sane->Pracuje();
    SetFormState(QStringLiteral("WORKING"), pracuje);
    SetFormState(QStringLiteral("SCANCOMPLETED"), m_zakonczono);
    SetFormState(QStringLiteral("ISSCAN"), Wykaz->count() > 0);
    SetFormState(QStringLiteral("ISTWAIN"), Sources->count() > 0);
    Sources->setEnabled(!pracuje);
}

bool TdlgSkanowanie::Skanowanie() const {
    return m_sane->Pracuje();
}

QStringList TdlgSkanowanie::Strony() const {
    QStringList strony;
    for (int i = 0; i < Wykaz->count(); ++i)
        strony << Wykaz->item(i)->text();
    return strony;
}

void TdlgSkanowanie::Skanuj() {
    m_zakonczono = false;
    try {
        m_sane->Skanuj(Sources->currentRow());
    } catch (...) {
        m_zakonczono = true;
        ActionList()->UpdateFormState(true, true);
        throw;
    }
    ActionList()->UpdateFormState(true, true);
}

void TdlgSkanowanie::Przerwij() {
    if (!Question(QStringLiteral("Czy przerwać skanowanie ?")))
        return;
    m_sane->Przerwij();
    QCoreApplication::processEvents();
    ActionList()->UpdateFormState(true, true);
}

void TdlgSkanowanie::DodajStrone(const QImage& strona) {
    const int wybor = qBound(0, cbFormat->currentIndex(), int(std::size(kFormaty)) - 1);
    const Format& f = kFormaty[wybor];
    const QByteArray zapis(f.zapis);
    if (!QImageWriter::supportedImageFormats().contains(zapis)) {
        ShowMsg(QStringLiteral("Wybrany format nie jest obsługiwany"));
        return;
    }
    if (m_dm)
        m_dm->ScanFormat = QString::fromLatin1(f.zawartosc);
    QString plik = TdmDokumenty::NowyPlikRoboczy(QString::fromLatin1(f.zawartosc));
    // Two pages within one moment get the same working name: the second takes a number.
    for (int i = 2; QFileInfo::exists(plik) || Strony().join(u'\n').contains(plik); ++i) {
        const QFileInfo info(TdmDokumenty::NowyPlikRoboczy(QString::fromLatin1(f.zawartosc)));
        plik =
            info.dir().filePath(info.completeBaseName() + u'_' + QString::number(i) + u'.' + info.suffix());
    }
    QImageWriter writer(plik, zapis);
    if (!writer.write(strona)) {
        QFile::remove(plik);
        ShowMsg(QStringLiteral("Wybrany format nie jest obsługiwany"));
        return;
    }
    Wykaz->addItem(QString::number(Wykaz->count() + 1) + u'=' + plik);
    Wykaz->setCurrentRow(Wykaz->count() - 1);
    m_obraz = strona;
    PokazObraz();
}

void TdlgSkanowanie::PokazStrone() {
    const QListWidgetItem* pozycja = Wykaz->currentItem();
    if (!pozycja)
        return;
    const QString tekst = pozycja->text();
    m_obraz = QImage(tekst.mid(tekst.indexOf(u'=') + 1));
    PokazObraz();
}

void TdlgSkanowanie::PokazObraz() {
    PokazObrazDokumentu(*m_przewijanie, *Obraz, m_obraz, cbDopasowanie->isChecked());
}

void TdlgSkanowanie::PrzekazStrony() {
    if (m_dm)
        m_dm->WykazPlikow = Strony();
}

void TdlgSkanowanie::OkExecute() {
    PrzekazStrony();
    accept();
}

void TdlgSkanowanie::reject() {
    // A page under way is given up first: the dialog never leaves the scanner reading.
    if (m_sane->Pracuje())
        m_sane->Przerwij();
    PrzekazStrony();
    TdlgDialogs::reject();
}
