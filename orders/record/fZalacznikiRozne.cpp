#include "orders/record/fZalacznikiRozne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/ward/dlgSkanowanie.h"
#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomWysylanie.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/documents/dDokumenty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"
#include "ui/viewers/KvnMediaView.h"
#include "ui/viewers/KvnPdfView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kFiltrPdf = QStringLiteral("Pliki PDF (*.pdf);;Wszystkie pliki (*)");
const QString kFiltrDicom = QStringLiteral("Pliki DICOM (*.dcm);;Wszystkie pliki (*)");
const QString kFiltrVideo = QStringLiteral(
    "Pliki video (*.avi *.mpg *.mpeg *.wmv);;Pliki avi (*.Avi);;Pliki mpg (*.mpg *.mpeg);;Pliki wmv (*.wmv)");
const QString kFiltrGrafiki =
    QStringLiteral("Wszystkie obrazy (*.jpg *.jpeg *.bmp *.png *.tif);;Pliki jpg (*.jpg);;"
                   "Pliki jpeg (*.jpeg);;Pliki bmp (*.bmp);;Pliki png (*.png);;Pliki tif (*.tif)");

bool Video(const QString& z) {
    return z == u"A" || z == u"M" || z == u"N" || z == u"V";
}

// The colour schemes of the second viewer applied to a grey picture.
QImage Kolory(const QImage& szary, int schemat) {
    if (schemat == 0 || szary.isNull())
        return szary;
    const QImage zrodlo = szary.convertToFormat(QImage::Format_Grayscale8);
    QImage wynik(zrodlo.size(), QImage::Format_RGB32);
    for (int y = 0; y < zrodlo.height(); ++y) {
        const uchar* in = zrodlo.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(wynik.scanLine(y));
        for (int x = 0; x < zrodlo.width(); ++x) {
            int v = in[x];
            if (schemat >= 2)
                v = 255 - v;
            if (schemat == 1 || schemat == 3)
                out[x] = qRgb(qMin(255, v * 3), qBound(0, v * 3 - 255, 255), qBound(0, v * 3 - 510, 255));
            else
                out[x] = qRgb(v, v, v);
        }
    }
    return wynik;
}

QImage Przeksztalc(const QImage& obraz, int odbicie, int rotacja) {
    if (obraz.isNull())
        return obraz;
    QImage wynik = obraz.mirrored(odbicie == 1 || odbicie == 3, odbicie == 2 || odbicie == 3);
    if (rotacja % 4 != 0)
        wynik = wynik.transformed(QTransform().rotate(90.0 * (rotacja % 4)));
    return wynik;
}

} // namespace

TfrmZalacznikiRozne::CelWysylki TfrmZalacznikiRozne::Cel() {
    CelWysylki cel;
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        const TKvnParamList& ini = program->IniFile;
        cel.host = ini.ReadAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijHost"), cel.host);
        cel.port = ini.ReadAsInteger(QStringLiteral("DICOM"), QStringLiteral("WyslijPort"), cel.port);
        cel.ae = ini.ReadAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijAE"), cel.ae);
    }
    return cel;
}

TfrmZalacznikiRozne::TfrmZalacznikiRozne(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmDokumenty>()) {
    setWindowTitle(QStringLiteral("Załączniki"));
    lPacjent = new QLabel(this);
    cbZalacznik = new QComboBox(this);
    cbZalacznik->setObjectName(QStringLiteral("cbZalacznik"));
    eOpis = new QLineEdit(this);
    eOpis->setObjectName(QStringLiteral("OPIS"));
    eOpis->setMaxLength(100);
    cbDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), this);
    cbDopasowanie->setChecked(true);
    auto* wiersz = new QHBoxLayout();
    wiersz->addWidget(cbZalacznik, 1);
    wiersz->addWidget(eOpis, 2);
    DataLayout()->addWidget(lPacjent);
    DataLayout()->addLayout(wiersz);

    pcStrony = new QTabWidget(this);
    tsDicom1 = BudujDicom1();
    tsDicom2 = BudujDicom2();
    tsPdf = new QWidget(this);
    m_pdf = KvnPdfView::Create(tsPdf);
    m_pdf->MultiPage();
    (new QVBoxLayout(tsPdf))->addWidget(m_pdf->Widget());
    tsGrafika = new QScrollArea(this);
    imgGrafika = new QLabel();
    imgGrafika->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    static_cast<QScrollArea*>(tsGrafika)->setWidget(imgGrafika);
    static_cast<QScrollArea*>(tsGrafika)->setWidgetResizable(true);
    // The player is made when the first video is shown: its media backend is loaded then.
    tsVideo = new QWidget(this);
    (new QVBoxLayout(tsVideo))->setContentsMargins(0, 0, 0, 0);
    tsPusta = new QWidget(this);
    lUwagi = new QLabel(tsPusta);
    lUwagi->setObjectName(QStringLiteral("lUwagi"));
    lUwagi->setWordWrap(true);
    (new QVBoxLayout(tsPusta))->addWidget(lUwagi);
    pcStrony->addTab(tsDicom1, QStringLiteral("DICOM 1"));
    pcStrony->addTab(tsDicom2, QStringLiteral("DICOM 2"));
    pcStrony->addTab(tsPdf, QStringLiteral("PDF"));
    pcStrony->addTab(tsGrafika, QStringLiteral("Grafika"));
    pcStrony->addTab(tsVideo, QStringLiteral("Video"));
    pcStrony->addTab(tsPusta, QString());
    DataLayout()->addWidget(cbDopasowanie);
    DataLayout()->addWidget(pcStrony, 1);

    m_cine = new QTimer(this);
    connect(m_cine, &QTimer::timeout, this, &TfrmZalacznikiRozne::KrokCine);
    BudujAkcje();
    connect(cbZalacznik, &QComboBox::activated, this, [this](int indeks) {
        TKvnClientDataSet* d = m_dm->Dane_dokumentu();
        if (d->Active() && d->Locate(QStringLiteral("LP"), cbZalacznik->itemData(indeks)))
            PokazZalacznik();
    });
    connect(eOpis, &QLineEdit::editingFinished, this, [this] {
        TKvnClientDataSet* d = m_dm->Dane_dokumentu();
        if (!d->Active() || d->IsEmpty() || !GetFormState(QStringLiteral("CANEDIT")) ||
            d->FieldByName(QStringLiteral("OPIS")).AsString() == eOpis->text())
            return;
        d->Edit();
        d->FieldByName(QStringLiteral("OPIS")).SetAsString(eOpis->text());
        m_dm->DaneZapisz();
        WczytajZalaczniki(false);
    });
    connect(cbDopasowanie, &QCheckBox::toggled, this, [this] {
        if (!m_grafika.isNull())
            PokazZalacznik();
    });
    btnOK()->hide();
    btnCancel()->setText(QStringLiteral("Zamknij"));
    resize(900, 700);
}

TfrmZalacznikiRozne::~TfrmZalacznikiRozne() {
    if (m_player)
        m_player->Stop();
    UsunPlikDICOM();
}

QWidget* TfrmZalacznikiRozne::BudujDicom1() {
    auto* strona = new QWidget(this);
    auto* uklad = new QHBoxLayout(strona);
    auto* obrazy = new QScrollArea(strona);
    imgDicom1 = new QLabel();
    imgDicom1->setAlignment(Qt::AlignCenter);
    imgDicom1->installEventFilter(this);
    obrazy->setWidget(imgDicom1);
    obrazy->setWidgetResizable(true);
    m_pdfDicom = KvnPdfView::Create(strona);
    m_pdfDicom->Widget()->hide();
    m_dicom1Obraz = obrazy;
    uklad->addWidget(obrazy, 1);
    uklad->addWidget(m_pdfDicom->Widget(), 1);
    pnlDicom1Sterowanie = new QWidget(strona);
    auto* form = new QFormLayout(pnlDicom1Sterowanie);
    const auto suwak = [this](int od, int doo) {
        auto* s = new QSlider(Qt::Horizontal, pnlDicom1Sterowanie);
        s->setRange(od, doo);
        return s;
    };
    const auto licznik = [this](int od, int doo) {
        auto* s = new QSpinBox(pnlDicom1Sterowanie);
        s->setRange(od, doo);
        return s;
    };
    cbDicomDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), pnlDicom1Sterowanie);
    cbDicomDopasowanie->setChecked(true);
    tbZoom = suwak(10, 500);
    tbZoom->setValue(100);
    tbRamka = suwak(0, 0);
    tbSzerokosc = suwak(0, 512);
    tbPoziom = suwak(0, 1024);
    seObraz = licznik(0, 0);
    seSzybkosc = licznik(1, 5);
    seOdbicie = licznik(0, 3);
    seRotacja = licznik(0, 3);
    seKolumny = licznik(1, 1000000);
    seWiersze = licznik(1, 1000000);
    btnVideo = new QPushButton(QStringLiteral("Video"), pnlDicom1Sterowanie);
    auto* cine = new QMenu(btnVideo);
    for (const auto& [tekst, tryb] : {std::pair{QStringLiteral("> Do przodu"), 1},
                                      {QStringLiteral("< Do tyłu"), 2},
                                      {QStringLiteral(">> Powtarzaj do przodu"), 3},
                                      {QStringLiteral("<> Oscylacje"), 4},
                                      {QStringLiteral("<< Powtarzaj do tyłu"), 5},
                                      {QStringLiteral("Stop"), 0}}) {
        connect(cine->addAction(tekst), &QAction::triggered, this, [this, tryb = tryb] {
            FCine = tryb;
            m_kierunekCine = (tryb == 2 || tryb == 5) ? -1 : 1;
            if (tryb == 0)
                m_cine->stop();
            else
                m_cine->start(100 * seSzybkosc->value());
        });
    }
    btnVideo->setMenu(cine);
    btnReset = new QPushButton(QStringLiteral("Reset"), pnlDicom1Sterowanie);
    form->addRow(cbDicomDopasowanie);
    form->addRow(QStringLiteral("Wielkość zdjęcia (zoom)"), tbZoom);
    form->addRow(QStringLiteral("Wybór ramki filmu"), tbRamka);
    form->addRow(btnVideo);
    form->addRow(QStringLiteral("Prędkość wyświetlania, 1 - szybko, 5 - wolno"), seSzybkosc);
    form->addRow(QStringLiteral("Odbicie zwierciadlane"), seOdbicie);
    form->addRow(QStringLiteral("Rotacja"), seRotacja);
    form->addRow(QStringLiteral("Ilosc kolumn wyswietlania"), seKolumny);
    form->addRow(QStringLiteral("Ilosc wierszy wyswietlania"), seWiersze);
    form->addRow(QStringLiteral("Zdjęcie"), seObraz);
    form->addRow(QStringLiteral("Width"), tbSzerokosc);
    form->addRow(QStringLiteral("Level"), tbPoziom);
    form->addRow(btnReset);
    uklad->addWidget(pnlDicom1Sterowanie);

    connect(cbDicomDopasowanie, &QCheckBox::toggled, this, [this](bool dopasuj) {
        tbZoom->setEnabled(!dopasuj);
        RysujDicom1();
    });
    connect(tbZoom, &QSlider::valueChanged, this, [this] { RysujDicom1(); });
    connect(tbRamka, &QSlider::valueChanged, this, [this](int v) {
        if (v >= 1)
            m_klatka = v - 1;
        RysujDicom1();
    });
    connect(tbSzerokosc, &QSlider::valueChanged, this, [this](int v) {
        m_szerokosc = v;
        RysujDicom1();
    });
    connect(tbPoziom, &QSlider::valueChanged, this, [this](int v) {
        m_poziom = v;
        RysujDicom1();
    });
    for (QSpinBox* s : {seOdbicie, seRotacja})
        connect(s, &QSpinBox::valueChanged, this, [this] { RysujDicom1(); });
    connect(seSzybkosc, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_cine->isActive())
            m_cine->start(100 * v);
    });
    connect(btnReset, &QPushButton::clicked, this, &TfrmZalacznikiRozne::ResetDICOM);
    return strona;
}

QWidget* TfrmZalacznikiRozne::BudujDicom2() {
    auto* strona = new QWidget(this);
    auto* uklad = new QVBoxLayout(strona);
    auto* pasek = new QHBoxLayout();
    cbTrybMyszy2 = new QComboBox(strona);
    cbTrybMyszy2->addItems(
        {QStringLiteral("Kontrast"), QStringLiteral("Dopasowanie kontrastu do wskazanego regionu"),
         QStringLiteral("Powiększenie w miejscu wskazanym myszą"), QStringLiteral("Pomiar odległości")});
    cbRozmiar2 = new QComboBox(strona);
    cbRozmiar2->addItems({QStringLiteral("Dopasuj"), QStringLiteral("50%"), QStringLiteral("100%"),
                          QStringLiteral("150%"), QStringLiteral("200%")});
    cbKolory2 = new QComboBox(strona);
    cbKolory2->addItems(
        {QStringLiteral("B&W"), QStringLiteral("Hot"), QStringLiteral("(-) B&W"), QStringLiteral("(-) Hot")});
    pasek->addWidget(cbTrybMyszy2);
    pasek->addWidget(cbRozmiar2);
    pasek->addWidget(cbKolory2);
    uklad->addLayout(pasek);
    auto* obrazy = new QScrollArea(strona);
    imgDicom2 = new QLabel();
    imgDicom2->setAlignment(Qt::AlignCenter);
    imgDicom2->installEventFilter(this);
    obrazy->setWidget(imgDicom2);
    obrazy->setWidgetResizable(true);
    uklad->addWidget(obrazy, 1);
    lPomiar2 = new QLabel(strona);
    uklad->addWidget(lPomiar2);
    connect(cbRozmiar2, &QComboBox::currentIndexChanged, this, [this] {
        m_rozmiar2 = 0;
        RysujDicom2();
    });
    connect(cbKolory2, &QComboBox::currentIndexChanged, this, [this] { RysujDicom2(); });
    return strona;
}

void TfrmZalacznikiRozne::BudujAkcje() {
    const auto akcja = [this](const char* nazwa, const QString& tekst, const QString& stany) {
        auto* a = new TKvnAction(ActionList(), tekst);
        a->setObjectName(QString::fromLatin1(nazwa));
        if (!stany.isEmpty())
            a->SetActionStates(kForm + stany);
        return a;
    };
    actNowy = akcja("actNowy", QStringLiteral("Nowy"), QStringLiteral("CANEDIT\n"));
    actGrafika = akcja("actGrafika", QStringLiteral("Plik graficzny"), {});
    actPDF = akcja("actPDF", QStringLiteral("Plik PDF"), {});
    actDICOM = akcja("actDICOM", QStringLiteral("Plik w standardzie DICOM"), {});
    actVideo = akcja("actVideo", QStringLiteral("Plik video"), {});
    actSkanuj = akcja("actSkanuj", QStringLiteral("Skanuj"), QStringLiteral("CANEDIT\n"));
    actDoPliku = akcja("actDoPliku", QStringLiteral("Do pliku"), QStringLiteral("ISDATA\n"));
    actUsun = akcja("actUsun", QStringLiteral("Usuń"), QStringLiteral("CANEDIT\nISDATA\n"));
    actZapisz = akcja("actZapisz", QStringLiteral("Zapisz"), QStringLiteral("EDIT\n"));
    actCanEdit = akcja("actCanEdit", {}, QStringLiteral("CANEDIT\nISDATA\n"));
    actWyslij = akcja("actWyslij", QStringLiteral("Wyślij"), QStringLiteral("ISDATA\nDICOM\n!DICOMPDF\n"));
    actPoprzedni2 = akcja("actPoprzedni2", QStringLiteral("Poprzedni"), {});
    actNastepny2 = akcja("actNastepny2", QStringLiteral("Następny"), {});
    actAtrybuty2 = akcja("actAtrybuty2", QStringLiteral("Atrybuty"), {});

    actGrafika->OnExecute = [this](QObject*) { DodajZPliku({}, kFiltrGrafiki, true); };
    actPDF->OnExecute = [this](QObject*) { DodajZPliku(QStringLiteral("P"), kFiltrPdf, false); };
    actDICOM->OnExecute = [this](QObject*) { DodajZPliku(QStringLiteral("D"), kFiltrDicom, false); };
    actVideo->OnExecute = [this](QObject*) { DodajZPliku({}, kFiltrVideo, true); };
    actDoPliku->OnExecute = [this](QObject*) {
        const QString z = Zawartosc();
        QString filtr;
        QString rozszerzenie;
        if (z == u"D") {
            filtr = kFiltrDicom;
            rozszerzenie = QStringLiteral("dcm");
        } else if (z == u"P") {
            filtr = kFiltrPdf;
            rozszerzenie = QStringLiteral("pdf");
        } else if (Video(z)) {
            static const QHash<QString, QPair<QString, QString>> video{
                {QStringLiteral("A"), {QStringLiteral("Avi (*.Avi)"), QStringLiteral("avi")}},
                {QStringLiteral("M"), {QStringLiteral("Mpg (*.mpg)"), QStringLiteral("mpg")}},
                {QStringLiteral("N"), {QStringLiteral("Mpeg (*.mpeg)"), QStringLiteral("mpeg")}},
                {QStringLiteral("V"), {QStringLiteral("Wmv (*.wmv)"), QStringLiteral("wmv")}}};
            filtr = video.value(z).first;
            rozszerzenie = video.value(z).second;
        } else if (z == u"B") {
            filtr = QStringLiteral("Pliki bmp (*.bmp)");
            rozszerzenie = QStringLiteral("bmp");
        } else if (z == u"G") {
            filtr = QStringLiteral("Pliki jpg (*.jpg)");
            rozszerzenie = QStringLiteral("jpg");
        } else {
            filtr = kFiltrGrafiki;
        }
        QString plik = WybierzPlik(true, filtr, rozszerzenie);
        if (plik.isEmpty())
            return;
        // A video name typed without its extension gets the kind's.
        if (Video(z) && (QFileInfo(plik).suffix().isEmpty() || plik.endsWith(u'.'))) {
            if (!plik.endsWith(u'.'))
                plik += u'.';
            plik += rozszerzenie;
        }
        ZapiszDoPliku(plik);
    };
    actUsun->OnExecute = [this](QObject*) { Usun(); };
    actZapisz->OnExecute = [this](QObject*) { eOpis->clearFocus(); };
    actWyslij->OnExecute = [this](QObject*) { Wyslij(); };
    actSkanuj->OnExecute = [this](QObject*) {
        QPointer<TdlgSkanowanie> skaner = new TdlgSkanowanie();
        const bool ok = ExecuteDialog(skaner, {true}, m_dm.get(), true, this);
        const QStringList strony = m_dm->WykazPlikow;
        m_dm->WykazPlikow.clear();
        for (const QString& strona : strony) {
            const QString plik = strona.section(u'=', 1);
            if (ok)
                DodajZalacznik(m_dm->ScanFormat, plik, false);
            QFile::remove(plik);
        }
        if (ok)
            PokazZalacznik();
    };
    actPoprzedni2->OnExecute = [this](QObject*) {
        const int n = m_dicom.Klatki();
        if (n > 0) {
            m_obraz2 = (m_obraz2 - 1 + n) % n;
            RysujDicom2();
        }
    };
    actNastepny2->OnExecute = [this](QObject*) {
        const int n = m_dicom.Klatki();
        if (n > 0) {
            m_obraz2 = (m_obraz2 + 1) % n;
            RysujDicom2();
        }
    };
    actAtrybuty2->OnExecute = [this](QObject*) {
        QDialog okno(this);
        okno.setWindowTitle(QStringLiteral("Atrybuty"));
        auto* tekst = new QPlainTextEdit(m_dicom.Atrybuty(), &okno);
        tekst->setReadOnly(true);
        (new QVBoxLayout(&okno))->addWidget(tekst);
        okno.resize(700, 500);
        KvnModal::Run(okno, [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; });
    };

    auto* menu = new QMenu(this);
    for (TKvnAction* a : {actGrafika, actPDF, actDICOM, actVideo})
        menu->addAction(a);
    auto* przyciski = new QHBoxLayout();
    for (TKvnAction* a : {actNowy, actSkanuj, actDoPliku, actUsun, actWyslij}) {
        auto* b = new TKvnBitBtn(a->text(), this);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        b->SetKvnAction(a);
        if (a == actNowy)
            b->setMenu(menu);
        przyciski->addWidget(b);
    }
    auto* zapisz = new TKvnBitBtn(QStringLiteral("Zapisz"), this);
    zapisz->SetKvnAction(actZapisz);
    przyciski->addWidget(zapisz);
    DataLayout()->addLayout(przyciski);
    auto* dicom2 = new QHBoxLayout();
    for (TKvnAction* a : {actPoprzedni2, actNastepny2, actAtrybuty2}) {
        auto* b = new TKvnBitBtn(a->text(), tsDicom2);
        b->SetKvnAction(a);
        dicom2->addWidget(b);
    }
    static_cast<QVBoxLayout*>(tsDicom2->layout())->insertLayout(1, dicom2);
}

int TfrmZalacznikiRozne::Pokaz(int AKlucz, int AOryginal, bool AMozeEdytowac, const QString& APlikiDICOM,
                               TobjDaneWizyty* AObiekt, QWidget* AMaster,
                               std::function<void(TKvnClientDataSet*)> AOnSetResult) {
    QPointer<TfrmZalacznikiRozne> okno = new TfrmZalacznikiRozne();
    okno->objDaneWizyty = AObiekt;
    okno->OnSetResult = std::move(AOnSetResult);
    int klucz = AKlucz;
    auto ostatni = okno->OnSetResult;
    okno->OnSetResult = [&klucz, ostatni, okno](TKvnClientDataSet* d) {
        klucz = okno ? okno->FKlucz : 0;
        if (ostatni)
            ostatni(d);
    };
    ExecuteDialog(
        okno,
        TKontekstZalacznikow{
            .Klucz = AKlucz, .Oryginal = AOryginal, .MozeEdytowac = AMozeEdytowac, .PlikiDICOM = APlikiDICOM},
        true, AMaster);
    return klucz;
}

TKontekstZalacznikow TKontekstZalacznikow::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {.Klucz = AArgs.ArgsAsInteger(0),
            .Oryginal = AArgs.ArgsAsInteger(1),
            .MozeEdytowac = AArgs.ArgsAsBoolean(2),
            .PlikiDICOM = AArgs.ArgsAsString(3)};
}

void TfrmZalacznikiRozne::Install() {
    TdlgDialogs::Install();
    if (!m_zainstalowany) {
        if (objDaneWizyty && objDaneWizyty->dmPacjenci() &&
            objDaneWizyty->dmPacjenci()->Pacjenci()->Active()) {
            const KvnDataSet* p = objDaneWizyty->dmPacjenci()->Pacjenci();
            lPacjent->setText(p->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                              p->FieldByName(QStringLiteral("IMIE")).AsString().trimmed());
        }
        m_zainstalowany = true;
    }
    const TKontekstZalacznikow& k = Kontekst<TKontekstZalacznikow>();
    FKlucz = k.Klucz;
    FOryginal = k.Oryginal;
    SetFormState(QStringLiteral("CANEDIT"), k.MozeEdytowac);
    WczytajZalaczniki(true);
    for (const QString& plik : k.PlikiDICOM.split(u'\n', Qt::SkipEmptyParts)) {
        DodajZalacznik(QStringLiteral("D"), plik.trimmed(), false);
        QFile::remove(plik.trimmed());
    }
    PokazZalacznik();
}

QString TfrmZalacznikiRozne::Zawartosc() const {
    const TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    return MaWiersz(*d) ? d->FieldByName(QStringLiteral("ZAWARTOSC")).AsString().trimmed() : QString();
}

void TfrmZalacznikiRozne::WczytajZalaczniki(bool AZPrzeladowaniem) {
    TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    const int lp = MaWiersz(*d) ? d->FieldByName(QStringLiteral("LP")).AsInteger() : 0;
    if (FKlucz > 0 && (AZPrzeladowaniem || !d->Active()))
        m_dm->OtworzDaneDokumentu(FKlucz, false);
    else if (FKlucz <= 0)
        m_dm->DaneWyczysc();
    const QSignalBlocker blokada(cbZalacznik);
    cbZalacznik->clear();
    if (d->Active()) {
        d->First();
        while (!d->Eof()) {
            cbZalacznik->addItem(d->FieldByName(QStringLiteral("LP")).AsString() + u'=' +
                                     d->FieldByName(QStringLiteral("OPIS")).AsString(),
                                 d->FieldByName(QStringLiteral("LP")).AsInteger());
            d->Next();
        }
        if (lp > 0 && d->Locate(QStringLiteral("LP"), lp))
            cbZalacznik->setCurrentIndex(cbZalacznik->findData(lp));
        else if (!d->IsEmpty()) {
            d->First();
            cbZalacznik->setCurrentIndex(0);
        }
    }
    if (!d->Active() || d->IsEmpty()) {
        UstawStrony(tsPusta, {tsPusta});
        lUwagi->clear();
        cbDopasowanie->hide();
    }
    Odswiez();
}

void TfrmZalacznikiRozne::DodajZalacznik(const QString& AZawartosc, const QString& APlik, bool AOpis) {
    const QString zawartosc = AZawartosc.isEmpty() ? TdmDokumenty::ZawartoscPliku(APlik) : AZawartosc;
    const bool nowaGrupa = FKlucz <= 0;
    const int klucz =
        m_dm->UtworzDaneDokumentu(qMax(0, FKlucz), FOryginal, zawartosc, APlik, false, AOpis, false);
    if (klucz <= 0)
        throw EKvnError(QStringLiteral("Brak pliku : ") + APlik);
    if (nowaGrupa) {
        FKlucz = klucz;
        if (OnSetResult)
            OnSetResult(m_dm->Dane_dokumentu());
    }
    WczytajZalaczniki(true);
    TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    d->Last();
    cbZalacznik->setCurrentIndex(cbZalacznik->count() - 1);
}

QString TfrmZalacznikiRozne::WybierzPlik(bool AZapis, const QString& AFiltr, const QString& ARozszerzenie) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(AZapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(AZapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(AFiltr);
    if (!ARozszerzenie.isEmpty())
        dialog.setDefaultSuffix(ARozszerzenie);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (!ok || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TfrmZalacznikiRozne::DodajZPliku(const QString& AZawartosc, const QString& AFiltr, bool) {
    const QString plik = WybierzPlik(false, AFiltr, {});
    if (plik.isEmpty())
        return;
    DodajZalacznik(AZawartosc, plik, true);
    PokazZalacznik();
}

QString TfrmZalacznikiRozne::PlikRoboczy(const QString& AZawartosc) const {
    return TdmDokumenty::NowyPlikRoboczy(AZawartosc);
}

void TfrmZalacznikiRozne::UstawStrony(QWidget* aktywna, const QList<QWidget*>& widoczne) {
    for (QWidget* strona : {tsDicom1, tsDicom2, tsPdf, tsGrafika, tsVideo, tsPusta})
        pcStrony->setTabVisible(pcStrony->indexOf(strona), widoczne.contains(strona));
    pcStrony->setCurrentWidget(aktywna);
}

KvnMediaView* TfrmZalacznikiRozne::Odtwarzacz() {
    if (m_player)
        return m_player.get();
    m_player = KvnMediaView::Create(tsVideo);
    tbPozycja = new QSlider(Qt::Horizontal, tsVideo);
    auto* video = static_cast<QVBoxLayout*>(tsVideo->layout());
    video->addWidget(m_player->Widget(), 1);
    auto* sterowanie = new QHBoxLayout();
    for (const auto& [tekst, krok] : {std::pair{QStringLiteral("Odtwórz"), 0},
                                      {QStringLiteral("Pauza"), 1},
                                      {QStringLiteral("Stop"), 2},
                                      {QStringLiteral("Poprzedni"), 3}}) {
        auto* b = new QPushButton(tekst, tsVideo);
        connect(b, &QPushButton::clicked, this, [this, krok = krok] {
            if (krok == 0)
                m_player->Play();
            else if (krok == 1)
                m_player->Pause();
            else if (krok == 2)
                m_player->Stop();
            else
                m_player->SetPosition(0);
        });
        sterowanie->addWidget(b);
    }
    sterowanie->addWidget(tbPozycja, 1);
    video->addLayout(sterowanie);
    m_player->OnDurationChanged = [this](qint64 d) { tbPozycja->setRange(0, int(d)); };
    m_player->OnPositionChanged = [this](qint64 p) {
        const QSignalBlocker b(tbPozycja);
        tbPozycja->setValue(int(p));
    };
    connect(tbPozycja, &QSlider::sliderMoved, this, [this](int p) { m_player->SetPosition(p); });
    return m_player.get();
}

void TfrmZalacznikiRozne::UsunPlikDICOM() {
    m_cine->stop();
    m_dicom.Zamknij();
    if (!FPlikDICOM.isEmpty())
        QFile::remove(FPlikDICOM);
    FPlikDICOM.clear();
    if (!m_plikVideo.isEmpty()) {
        if (m_player)
            m_player->SetSource({});
        QFile::remove(m_plikVideo);
        m_plikVideo.clear();
    }
}

void TfrmZalacznikiRozne::PokazZalacznik() {
    if (m_player)
        m_player->Stop();
    TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    if (!d->Active() || d->IsEmpty()) {
        UstawStrony(tsPusta, {tsPusta});
        cbDopasowanie->hide();
        Odswiez();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    UsunPlikDICOM();
    m_grafika = QImage();
    const QString z = Zawartosc();
    const int klucz = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const int lp = d->FieldByName(QStringLiteral("LP")).AsInteger();
    eOpis->setText(d->FieldByName(QStringLiteral("OPIS")).AsString());
    const QString plik = PlikRoboczy(z);
    m_dm->PobierzDaneDokumentu(klucz, lp, plik);
    if (QFileInfo(plik).size() <= 0) {
        QFile::remove(plik);
        throw EKvnError(QStringLiteral("Brak/błędne dane graficzne/DICOM/PDF"));
    }
    FDicomPDF = false;
    if (z == u"D") {
        cbDopasowanie->hide();
        if (m_dicom.Wczytaj(plik)) {
            FPlikDICOM = plik;
            FDicomPDF = m_dicom.EncapsulatedPdf();
            pnlDicom1Sterowanie->setVisible(!FDicomPDF);
            m_dicom1Obraz->setVisible(!FDicomPDF);
            m_pdfDicom->Widget()->setVisible(FDicomPDF);
            QList<QWidget*> strony{tsDicom1};
            if (FDicomPDF) {
                m_pdfDicom->LoadData(m_dicom.Dokument());
            } else {
                ZapamietajUstawieniaDICOM();
                if (m_dicom.Klatki() > 0) {
                    m_obraz2 = 0;
                    cbKolory2->setCurrentIndex(0);
                    RysujDicom2();
                    strony << tsDicom2;
                }
            }
            UstawStrony(tsDicom1, strony);
        } else {
            QFile::remove(plik);
            FOstatniBlad = m_dicom.Blad();
            lUwagi->setText(QStringLiteral("Brak możliwości obsługi danych DICOM") + QStringLiteral(" : ") +
                            FOstatniBlad);
            FOstatniBlad.clear();
            UstawStrony(tsPusta, {tsPusta});
        }
    } else if (z == u"P") {
        cbDopasowanie->hide();
        QFile file(plik);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        file.close();
        QFile::remove(plik);
        if (!m_pdf->LoadData(bytes).isEmpty()) {
            m_bladPdf = QStringLiteral("dokument PDF nie daje się odczytać");
            lUwagi->setText(QStringLiteral("Błąd instalacji Acrobata dla plików PDF : ") + m_bladPdf);
            UstawStrony(tsPusta, {tsPusta});
        } else {
            UstawStrony(tsPdf, {tsPdf});
        }
    } else if (Video(z)) {
        cbDopasowanie->hide();
        m_plikVideo = plik;
        Odtwarzacz()->SetSource(plik);
        UstawStrony(tsVideo, {tsVideo});
    } else {
        cbDopasowanie->show();
        m_grafika.load(plik);
        QFile::remove(plik);
        if (m_grafika.isNull()) {
            // EMF and WMF have no reader here; "Do pliku" still gives the file back.
            lUwagi->setText(QStringLiteral("Brak możliwości wyświetlenia pliku tego rodzaju (") +
                            TdmDokumenty::OpisZawartosci(z) + QStringLiteral("), można go zapisać do pliku"));
            UstawStrony(tsPusta, {tsPusta});
        } else {
            const QPixmap obraz = QPixmap::fromImage(m_grafika);
            imgGrafika->setScaledContents(cbDopasowanie->isChecked());
            imgGrafika->setPixmap(obraz);
            UstawStrony(tsGrafika, {tsGrafika});
        }
    }
    Odswiez();
}

void TfrmZalacznikiRozne::ZapamietajUstawieniaDICOM() {
    m_klatka = 0;
    m_szerokosc = m_dicom.SzerokoscOkna();
    m_poziom = m_dicom.PoziomOkna();
    m_reset = {m_szerokosc, m_poziom, 0, 0, 0};
    seKolumny->setValue(1);
    seWiersze->setValue(1);
    PoZmianieDanychDICOM();
}

void TfrmZalacznikiRozne::PoZmianieDanychDICOM() {
    const int klatki = m_dicom.Klatki();
    const QSignalBlocker b1(tbRamka), b2(tbSzerokosc), b3(tbPoziom), b4(seObraz), b5(seOdbicie),
        b6(seRotacja);
    if (klatki <= 0) {
        seObraz->setRange(0, 0);
        tbRamka->setRange(0, 0);
        seSzybkosc->setValue(1);
    } else {
        seObraz->setRange(1, 1);
        seObraz->setValue(1);
        tbRamka->setRange(1, klatki);
        tbRamka->setValue(m_klatka + 1);
        tbSzerokosc->setValue(int(qRound(m_szerokosc)));
        tbPoziom->setValue(int(qRound(m_poziom)));
    }
    btnVideo->setEnabled(klatki > 1);
    RysujDicom1();
}

void TfrmZalacznikiRozne::RysujDicom1() {
    if (!m_dicom.Wczytany() || m_dicom.Klatki() <= 0) {
        imgDicom1->clear();
        return;
    }
    QImage obraz = Przeksztalc(m_dicom.Renderuj(m_klatka, m_szerokosc, m_poziom), seOdbicie->value(),
                               seRotacja->value());
    if (obraz.isNull())
        return;
    if (cbDicomDopasowanie->isChecked()) {
        const QSize miejsce = m_dicom1Obraz->size() - QSize(4, 4);
        if (miejsce.isValid() && !miejsce.isEmpty())
            obraz = obraz.scaled(miejsce, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        obraz = obraz.scaled(obraz.size() * (tbZoom->value() / 100.0), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    imgDicom1->setPixmap(QPixmap::fromImage(obraz));
}

void TfrmZalacznikiRozne::RysujDicom2() {
    if (!m_dicom.Wczytany() || m_dicom.Klatki() <= 0) {
        imgDicom2->clear();
        return;
    }
    QImage obraz = Kolory(m_dicom.Renderuj(m_obraz2, m_szerokosc, m_poziom), cbKolory2->currentIndex());
    static const double skale[] = {0, 0.5, 1.0, 1.5, 2.0};
    const double skala = m_rozmiar2 > 0 ? m_rozmiar2 : skale[qBound(0, cbRozmiar2->currentIndex(), 4)];
    if (skala <= 0)
        obraz =
            obraz.scaled(imgDicom2->parentWidget()->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        obraz = obraz.scaled(obraz.size() * skala, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgDicom2->setPixmap(QPixmap::fromImage(obraz));
}

void TfrmZalacznikiRozne::KrokCine() {
    const int n = m_dicom.Klatki();
    if (n <= 1) {
        m_cine->stop();
        return;
    }
    int nastepna = m_klatka + m_kierunekCine;
    if (nastepna < 0 || nastepna >= n) {
        switch (FCine) {
        case 3:
            nastepna = 0;
            break;
        case 5:
            nastepna = n - 1;
            break;
        case 4:
            m_kierunekCine = -m_kierunekCine;
            nastepna = m_klatka + m_kierunekCine;
            break;
        default:
            m_cine->stop();
            return;
        }
    }
    m_klatka = nastepna;
    const QSignalBlocker b(tbRamka);
    tbRamka->setValue(m_klatka + 1);
    RysujDicom1();
}

void TfrmZalacznikiRozne::ResetDICOM() {
    m_cine->stop();
    FCine = 0;
    m_szerokosc = m_reset.szerokosc;
    m_poziom = m_reset.poziom;
    m_klatka = m_reset.klatka;
    {
        const QSignalBlocker b1(seOdbicie), b2(seRotacja), b3(tbZoom), b4(seSzybkosc);
        seOdbicie->setValue(m_reset.odbicie);
        seRotacja->setValue(m_reset.rotacja);
        tbZoom->setValue(100);
        seSzybkosc->setValue(1);
    }
    PoZmianieDanychDICOM();
}

bool TfrmZalacznikiRozne::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == imgDicom1 || watched == imgDicom2) && m_dicom.Klatki() > 0) {
        auto* mysz = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mysz->button() == Qt::LeftButton) {
            m_mysz = mysz->position().toPoint();
            return true;
        }
        const int tryb = watched == imgDicom2 ? cbTrybMyszy2->currentIndex() : 0;
        if (event->type() == QEvent::MouseMove && (mysz->buttons() & Qt::LeftButton) &&
            (tryb == 0 || tryb == 1)) {
            const QPoint ruch = mysz->position().toPoint() - m_mysz;
            m_mysz = mysz->position().toPoint();
            const auto* widok = static_cast<QWidget*>(watched);
            // Dragging changes the width by minus its range times the move across the viewer,
            // the level likewise down it.
            m_szerokosc =
                qBound(0.0, m_szerokosc - qRound(512.0 * ruch.x() / qMax(1, widok->width())), 512.0 * 64);
            m_poziom = m_poziom - qRound(1024.0 * ruch.y() / qMax(1, widok->height()));
            PoZmianieDanychDICOM();
            RysujDicom2();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && watched == imgDicom2) {
            const QPoint koniec = mysz->position().toPoint();
            if (tryb == 2) {
                m_rozmiar2 = (m_rozmiar2 > 0 ? m_rozmiar2 : 1.0) * 1.5;
                RysujDicom2();
            } else if (tryb == 3) {
                const double piksele =
                    std::hypot(double(koniec.x() - m_mysz.x()), double(koniec.y() - m_mysz.y()));
                lPomiar2->setText(QStringLiteral("Odległość : %1 pikseli obrazu").arg(qRound(piksele)));
            }
            return true;
        }
    }
    return TdlgDialogs::eventFilter(watched, event);
}

void TfrmZalacznikiRozne::ZapiszDoPliku(const QString& APlik) {
    TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    if (!d->Active() || d->IsEmpty())
        return;
    if (QFileInfo::exists(APlik) &&
        !Question(QStringLiteral("Wskazany plik istnieje, zapisać dane na jego miejsce ?")))
        return;
    m_dm->PobierzDaneDokumentu(d->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                               d->FieldByName(QStringLiteral("LP")).AsInteger(), APlik);
}

void TfrmZalacznikiRozne::Usun() {
    TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    if (!d->Active() || d->IsEmpty() || !Question(QStringLiteral("Czy usunąć załącznik ?")))
        return;
    UsunPlikDICOM();
    m_dm->DaneUsun();
    m_dm->OtworzDaneDokumentu(FKlucz, false);
    if (d->IsEmpty()) {
        FKlucz = 0;
        if (OnSetResult)
            OnSetResult(d);
    }
    WczytajZalaczniki(false);
    PokazZalacznik();
}

void TfrmZalacznikiRozne::Wyslij() {
    if (FPlikDICOM.isEmpty() || FDicomPDF)
        return;
    const CelWysylki cel = Cel();
    // A node that refuses the association has no status to give: its reason is shown instead.
    int status = 0;
    try {
        status = KvnDicomWysylanie::Wyslij(FPlikDICOM, cel.host, cel.port, cel.ae, cel.ae);
    } catch (const EKvnError& e) {
        ShowMsg(QStringLiteral("Błąd wysyłania : ") + e.Message());
        return;
    }
    if (status == 0)
        ShowMsg(QStringLiteral("Dane wysłano"));
    else
        ShowMsg(QStringLiteral("Błąd wysyłania : ") + QString::number(status));
}

void TfrmZalacznikiRozne::Odswiez() {
    const TKvnClientDataSet* d = m_dm->Dane_dokumentu();
    const bool dane = MaWiersz(*d);
    SetFormState(QStringLiteral("ISDATA"), dane);
    SetFormState(QStringLiteral("DICOM"), dane && Zawartosc() == u"D");
    SetFormState(QStringLiteral("DICOMPDF"), FDicomPDF);
    SetFormState(QStringLiteral("EDIT"), eOpis->hasFocus());
    eOpis->setReadOnly(!(dane && GetFormState(QStringLiteral("CANEDIT"))));
}
