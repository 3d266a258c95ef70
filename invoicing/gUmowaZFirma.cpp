#include "invoicing/gUmowaZFirma.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "invoicing/dUmowyStale.h"
#include "platform/data/KvnField.h"
#include "registers/firms/dmCennikiSprzedazy.h"

#include <QDate>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTytul = QStringLiteral("Umowa z firmą");

QTableWidget* Siatka(QWidget* parent, const QStringList& naglowki) {
    auto* t = new QTableWidget(0, int(naglowki.size()), parent);
    t->setHorizontalHeaderLabels(naglowki);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

QLineEdit* Pole(QFormLayout* f, QWidget* parent, const QString& etykieta) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    f->addRow(etykieta, e);
    return e;
}

QString Dzien(const QDateTime& chwila) {
    return chwila.isValid() ? chwila.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The amount with its two places; empty only when the row lacks the field.
QString Kwota(const KvnField* f) {
    return f ? QString::number(f->AsFloat(), 'f', 2) : QString();
}

void Wiersz(QTableWidget* t, const QStringList& wartosci) {
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < wartosci.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(wartosci.at(c)));
}

} // namespace

TdlgUmowaZFirma::TdlgUmowaZFirma(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(kTytul);
    FdmUmowyStale = new TdmUmowyStale(this);
    FdmCennikiSprzedazy = new TdmCennikiSprzedazy(this);

    auto* strona = new QWidget(this);
    auto* uklad = new QVBoxLayout(strona);
    FUmowy = Siatka(strona, {QStringLiteral("Umowa"), QStringLiteral("Ważna od"), QStringLiteral("do")});
    uklad->addWidget(FUmowy);
    auto* f = new QFormLayout();
    FZDnia = Pole(f, strona, QStringLiteral("Z dnia"));
    FSymbol = Pole(f, strona, QStringLiteral("Symbol"));
    FPlatnosc = Pole(f, strona, QStringLiteral("Płatność"));
    FZaDni = Pole(f, strona, QStringLiteral("Za dni"));
    FUwagi = new QPlainTextEdit(strona);
    FUwagi->setReadOnly(true);
    f->addRow(QStringLiteral("Uwagi"), FUwagi);
    uklad->addLayout(f);

    FStrony = new QTabWidget(strona);
    FStronaSkladnikow = new QWidget(FStrony);
    auto* us = new QVBoxLayout(FStronaSkladnikow);
    FSkladniki =
        Siatka(FStronaSkladnikow,
               {QStringLiteral("Lp"), QStringLiteral("Opis"), QStringLiteral("Ilość"), QStringLiteral("JM"),
                QStringLiteral("Netto"), QStringLiteral("VAT"), QStringLiteral("Brutto")});
    us->addWidget(FSkladniki);
    FStrony->addTab(FStronaSkladnikow, QStringLiteral("Stałe składniki umowy"));
    auto* stronaCen = new QWidget(FStrony);
    auto* uc = new QVBoxLayout(stronaCen);
    FPakiety = new QListWidget(stronaCen);
    FPakiety->setViewMode(QListView::IconMode);
    FPakiety->setFlow(QListView::LeftToRight);
    FPakiety->setWrapping(true);
    FPakiety->setGridSize(QSize(220, 22));
    FPakiety->setMaximumHeight(90);
    uc->addWidget(FPakiety);
    FCeny = Siatka(stronaCen, {QString(), QStringLiteral("Symbol"), QStringLiteral("Nazwa"),
                               QStringLiteral("JM"), QStringLiteral("Cena"), QStringLiteral("Pakiety")});
    uc->addWidget(FCeny);
    FStrony->addTab(stronaCen, QStringLiteral("Pakiety i cennik"));
    uklad->addWidget(FStrony);
    DataLayout()->addWidget(strona);

    connect(FUmowy, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) { PokazUmowe(r); });
    connect(FPakiety, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { PokazCeny(); });
    resize(820, 640);
}

TdlgUmowaZFirma::~TdlgUmowaZFirma() = default;

TKontekstUmowyZFirma TKontekstUmowyZFirma::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1),
            QDate(1899, 12, 30).addDays(AArgs.ArgsAsInteger(2)), AArgs.ArgsAsBoolean(5),
            AArgs.ArgsAsBoolean(6)};
}

void TdlgUmowaZFirma::Install() {
    TdlgDialogs::Install();
    const TKontekstUmowyZFirma& kontekst = Kontekst<TKontekstUmowyZFirma>();
    setWindowTitle(kTytul + QStringLiteral(" : ") + kontekst.OpisFirmy);
    const int firma = kontekst.Firma;
    const QDate dzien = kontekst.Dzien;
    const bool skladniki = kontekst.Skladniki;
    FStrony->setTabVisible(0, skladniki);
    FStrony->setCurrentIndex(skladniki ? 0 : 1);
    FCeny->setColumnHidden(4, !kontekst.KolumnaCen);

    TKvnClientDataSet& u = *FdmUmowyStale->UmowyStale();
    FdmUmowyStale->UmowyFirmyNaDzienOtworz(firma, dzien.startOfDay());
    FUmowy->setRowCount(0);
    for (u.First(); !u.Eof(); u.Next()) {
        Wiersz(FUmowy, {TekstJesliJest(u, "OpisDokumentu"), Dzien(DataJesliJest(u, "DATA_POCZ")),
                        Dzien(DataJesliJest(u, "DATA_KON"))});
        FUmowy->item(FUmowy->rowCount() - 1, 0)->setData(Qt::UserRole, Liczba(u, "KLUCZ"));
        FUmowy->item(FUmowy->rowCount() - 1, 0)->setData(Qt::UserRole + 1, Liczba(u, "WERSJA"));
    }
    if (FUmowy->rowCount() > 0)
        FUmowy->setCurrentCell(0, 0);
    PokazUmowe(FUmowy->rowCount() > 0 ? 0 : -1);
}

void TdlgUmowaZFirma::PokazUmowe(int wiersz) {
    FUmowa = FWersja = 0;
    if (wiersz >= 0 && wiersz < FUmowy->rowCount()) {
        FUmowa = FUmowy->item(wiersz, 0)->data(Qt::UserRole).toInt();
        FWersja = FUmowy->item(wiersz, 0)->data(Qt::UserRole + 1).toInt();
    }
    TKvnClientDataSet& u = *FdmUmowyStale->UmowyStale();
    const bool jest =
        FUmowa > 0 && u.Locate(QStringLiteral("KLUCZ;WERSJA"), QVariant(QVariantList{FUmowa, FWersja}));
    FZDnia->setText(jest ? Dzien(DataJesliJest(u, "ZDNIA")) : QString());
    FSymbol->setText(jest ? TekstJesliJest(u, "NUMER") : QString());
    FPlatnosc->setText(jest ? TekstJesliJest(u, "TYPPLATNOSCI") : QString());
    FZaDni->setText(jest ? TekstJesliJest(u, "TERMIN_PLAT") : QString());
    FUwagi->setPlainText(jest && FdmUmowyStale->UmowyStaleMemo()->Active()
                             ? TekstJesliJest(*FdmUmowyStale->UmowyStaleMemo(), "Uwagi")
                             : QString());
    FdmUmowyStale->SpecyfikacjaUmowyOtwarcie(FUmowa, FWersja);
    FdmUmowyStale->PakietyUmowyOtwarcie(FUmowa, FWersja);
    FSkladniki->setRowCount(0);
    TKvnClientDataSet& s = *FdmUmowyStale->SpecyfikacjaUmowy();
    for (s.First(); !s.Eof(); s.Next())
        Wiersz(FSkladniki,
               {TekstJesliJest(s, "LP"), TekstJesliJest(s, "OPIS"), TekstJesliJest(s, "ILOSC"),
                TekstJesliJest(s, "JM"), Kwota(s.FindField(QStringLiteral("NETTO"))),
                Kwota(s.FindField(QStringLiteral("VAT"))), Kwota(s.FindField(QStringLiteral("BRUTTO")))});
    const QSignalBlocker blokada(FPakiety);
    FPakiety->clear();
    TKvnClientDataSet& p = *FdmUmowyStale->PakietyUmowy();
    for (p.First(); !p.Eof(); p.Next()) {
        auto* item = new QListWidgetItem(TekstJesliJest(p, "NAZWA"), FPakiety);
        item->setData(Qt::UserRole, TekstJesliJest(p, "IDENT"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    PokazCeny();
}

void TdlgUmowaZFirma::PokazCeny() {
    QStringList pakiety;
    for (int i = 0; i < FPakiety->count(); ++i)
        if (FPakiety->item(i)->checkState() == Qt::Checked)
            pakiety << FPakiety->item(i)->data(Qt::UserRole).toString();
    FdmCennikiSprzedazy->WykazCenFirmowychOtworz(FUmowa, FWersja, pakiety.join(u';'));
    FCeny->setRowCount(0);
    TKvnClientDataSet& c = *FdmCennikiSprzedazy->WykazCenFirmowych();
    if (!c.Active())
        return;
    for (c.First(); !c.Eof(); c.Next())
        Wiersz(FCeny, {TekstJesliJest(c, "OpisAktualne"), TekstJesliJest(c, "CS_IDENT"),
                       TekstJesliJest(c, "CS_NAZWA"), TekstJesliJest(c, "OpisJM"),
                       Kwota(c.FindField(QStringLiteral("CENA"))), TekstJesliJest(c, "OpisPakietow")});
}
