#include "orders/laboratory/dlgWynikiLabDoKarty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnWaitCursor.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/record/KontekstWizyty.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnPanel.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString FWynikiLab;

const QString kJestTekst = QStringLiteral("JESTTEKST");
const QString kDzien = QStringLiteral("N_");
// A tab stop is as wide as these eight letters in the text area's font.
const QString kTabulator = QStringLiteral("aaaaaaaa");

// The text area's lines: an empty text has none.
struct Linie {
    QStringList linie;

    explicit Linie(const QString& tekst) {
        if (!tekst.isEmpty())
            linie = tekst.split(u'\n');
    }
    QString Tekst() const { return linie.join(u'\n'); }
};

// The width of a line as the text area shows it: each tab goes on to the next tab stop.
qreal SzerokoscLinii(const QFontMetricsF& fm, const QString& linia, qreal tabulator) {
    const QStringList czesci = linia.split(u'\t');
    qreal x = 0;
    for (qsizetype i = 0; i < czesci.size(); ++i) {
        if (i > 0)
            x = (std::floor(x / tabulator + 1e-9) + 1) * tabulator;
        x += fm.horizontalAdvance(czesci.at(i));
    }
    return x;
}

// The test and measurement columns on the background of an inactive border.
class KolumnaOpisu : public QStyledItemDelegate {
public:
    KolumnaOpisu(const QColor& kolor, QObject* parent) : QStyledItemDelegate(parent), m_kolor(kolor) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = m_kolor;
    }

private:
    QColor m_kolor;
};

} // namespace

TdlgWynikiLabDoKarty::TdlgWynikiLabDoKarty(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie wyników badań laboratoryjnych do karty informacyjnej"));
    srcPacjenci = new KvnDataSource(this);
    srcBadania = new KvnDataSource(this);
    BudujOkno();
}

TdlgWynikiLabDoKarty::~TdlgWynikiLabDoKarty() = default;

const QString& TdlgWynikiLabDoKarty::Wynik() {
    return FWynikiLab;
}

void TdlgWynikiLabDoKarty::BudujOkno() {
    resize(900, 640);
    auto* naglowek = new QWidget(this);
    auto* naglowekUklad = new QFormLayout(naglowek);
    auto* pacjent = new TKvnDBEdit(naglowek);
    pacjent->setObjectName(QStringLiteral("eNazwImieAdres"));
    pacjent->SetDataSource(srcPacjenci);
    pacjent->SetDataField(QStringLiteral("NazwImieAdres"));
    pacjent->SetReadOnly(true);
    naglowekUklad->addRow(QStringLiteral("Pacjent"), pacjent);
    auto* pomiar = new TKvnDBEdit(naglowek);
    pomiar->setObjectName(QStringLiteral("eOpisPomiaru"));
    pomiar->SetDataSource(srcBadania);
    pomiar->SetDataField(QStringLiteral("OpisPomiaru"));
    pomiar->SetReadOnly(true);
    naglowekUklad->addRow(QStringLiteral("Pomiar"), pomiar);
    DataLayout()->addWidget(naglowek);

    PageControl = new QTabWidget(this);
    auto* wykaz = new QWidget(PageControl);
    auto* wykazUklad = new QVBoxLayout(wykaz);
    grdBadania = new TKvnDBGrid(wykaz);
    grdBadania->setObjectName(QStringLiteral("grdBadania"));
    grdBadania->SetReadOnly(true);
    grdBadania->setToolTip(QStringLiteral("Kliknięcie na dacie, podwójne kliknięcie na wartości lub nazwie "
                                          "badania/pomiaru przepisuje dane do obszaru edycyjnego"));
    auto* opis = new KolumnaOpisu(palette().color(QPalette::Inactive, QPalette::Button), grdBadania);
    grdBadania->setItemDelegateForColumn(0, opis);
    grdBadania->setItemDelegateForColumn(1, opis);
    wykazUklad->addWidget(grdBadania);
    PageControl->addTab(wykaz, QStringLiteral("Wykaz badań i pomiarów"));

    auto* uwagi = new QWidget(PageControl);
    auto* uwagiUklad = new QVBoxLayout(uwagi);
    auto* pasek = new QHBoxLayout;
    auto* badanie = new TKvnDBEdit(uwagi);
    badanie->setObjectName(QStringLiteral("eBadanie"));
    badanie->SetDataSource(srcBadania);
    badanie->SetDataField(QStringLiteral("Badanie"));
    badanie->SetReadOnly(true);
    pasek->addWidget(badanie, 1);
    auto* nawigator = new TKvnDBNavigator(uwagi);
    nawigator->SetDataSource(srcBadania);
    pasek->addWidget(nawigator);
    uwagiUklad->addLayout(pasek);
    auto* uwagiBadania = new TKvnDBMemo(uwagi);
    uwagiBadania->setObjectName(QStringLiteral("mUwagiBadania"));
    uwagiBadania->SetDataSource(srcBadania);
    uwagiBadania->SetDataField(QStringLiteral("UwagiBadania"));
    uwagiBadania->SetReadOnly(true);
    uwagiUklad->addWidget(uwagiBadania, 1);
    PageControl->addTab(uwagi, QStringLiteral("Uwagi / opis badania (ostatniego)"));
    DataLayout()->addWidget(PageControl, 2);

    WynikiLab = new QPlainTextEdit(this);
    WynikiLab->setObjectName(QStringLiteral("WynikiLab"));
    DataLayout()->addWidget(WynikiLab, 1);

    auto* opcje = new QWidget(this);
    auto* opcjeUklad = new QHBoxLayout(opcje);
    cbxWynikiWKolumnach = new QCheckBox(QStringLiteral("Wyniki w kolumnach"), opcje);
    cbxWynikiWKolumnach->setChecked(true);
    opcjeUklad->addWidget(cbxWynikiWKolumnach);
    rgIloscKolumn = new TKvnRadioGroup(QStringLiteral("Ilość kolumn"), opcje);
    rgIloscKolumn->SetItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    rgIloscKolumn->SetColumns(3);
    rgIloscKolumn->SetItemIndex(1);
    opcjeUklad->addWidget(rgIloscKolumn);
    opcjeUklad->addStretch(1);
    DataLayout()->addWidget(opcje);

    acnOK()->setText(QStringLiteral("Pobierz do karty informacyjnej"));
    btnOK()->setText(acnOK()->text());
    acnOK()->SetActionStates(QStringLiteral("[FORM]\n") + kJestTekst + u'\n');
    acnWyczysc = new TKvnAction(ActionList(), QStringLiteral("Wyczyść"));
    acnWyczysc->setObjectName(QStringLiteral("acnWyczysc"));
    acnWyczysc->SetActionStates(QStringLiteral("[FORM]\n") + kJestTekst + u'\n');
    acnWyczysc->OnExecute = [this](QObject*) { WynikiLab->clear(); };
    auto* btnWyczysc = new TKvnBitBtn(acnWyczysc->text(), pnlButtons());
    btnWyczysc->SetKvnAction(acnWyczysc);
    if (auto* przyciski = qobject_cast<QHBoxLayout*>(pnlButtons()->layout()))
        przyciski->insertWidget(przyciski->indexOf(btnOK()) + 1, btnWyczysc);

    ActionList()->OnKvnTestForm = [this] {
        SetFormState(kJestTekst, !WynikiLab->toPlainText().trimmed().isEmpty());
    };
    connect(WynikiLab, &QPlainTextEdit::textChanged, this,
            [this] { ActionList()->UpdateFormState(true, true); });
    WynikiLab->setTabStopDistance(QFontMetricsF(WynikiLab->font()).horizontalAdvance(kTabulator));

    connect(grdBadania, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() < 0 || index.column() >= grdBadania->ColumnCount())
            return;
        const QString pole = grdBadania->Column(index.column())->FieldName;
        RunReported([this, pole] { PodwojneKlikniecie(pole); });
    });
    grdBadania->OnTitleClick = [this](TKvnDBGrid&, TKvnGridColumn* column) {
        if (column)
            RunReported([this, pole = column->FieldName] { KliknieciePrzyTytule(pole); });
    };
}

// --- Installation ------------------------------------------------------------------------------

void TdlgWynikiLabDoKarty::Install() {
    if (!Installed) {
        FobjDaneWizyty = Kontekst<TKontekstWizyty>().Wizyta;
        if (!FobjDaneWizyty || !FobjDaneWizyty->dmLaboratorium())
            throw EKvnError(QStringLiteral("Brak danych pacjenta dla wyników badań laboratoryjnych"));
        srcPacjenci->SetDataSet(FobjDaneWizyty->dmPacjenci()->Pacjenci());
        FdmLaboratorium = FobjDaneWizyty->dmLaboratorium();
        FDane.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjDaneWizyty->Pacjent());
        if (FobjDaneWizyty->State() != u"ODDZIAL") {
            // Before a stay: the results of the 90 days up to its arrival, the arrival day too.
            const QDate przyjecie = FobjDaneWizyty->dmPobyty()
                                        ->Pobyty()
                                        ->FieldByName(QStringLiteral("ZGL_DATA"))
                                        .AsDateTime()
                                        .date();
            FDane.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(0);
            if (przyjecie.isValid()) {
                FDane.FieldByName(QStringLiteral("DataOdBadanLab"))
                    ->SetAsDateTime(QDateTime(przyjecie.addDays(-90), QTime(0, 0)));
                FDane.FieldByName(QStringLiteral("DataDoBadanLab"))
                    ->SetAsDateTime(QDateTime(przyjecie, QTime(0, 0)));
            }
        } else {
            FDane.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjDaneWizyty->Pobyt());
        }
        KvnWaitCursor klepsydra;
        TdmLaboratorium& lab = *FdmLaboratorium;
        lab.UtworzTabeleBadan(lab.Laboratorium());
        lab.WykazBadanOtworz(FDane);
        lab.WykazDoTabeli();
        lab.TabelaDoUkladuRodzajowego();
        // The pivot's day columns are new each time: the grid takes them afresh.
        srcBadania->SetDataSet(nullptr);
        srcBadania->SetDataSet(lab.BadaniaWgRodzaju());
        grdBadania->SetDataSource(nullptr);
        grdBadania->SetDataSource(srcBadania);
        PageControl->setCurrentIndex(0);
    }
    TdlgDialogs::Install();
}

void TdlgWynikiLabDoKarty::OkExecute() {
    FWynikiLab = WynikiLab->toPlainText();
    TdlgDialogs::OkExecute();
}

// --- Composing -----------------------------------------------------------------------------------

QString TdlgWynikiLabDoKarty::Tekst(const char* AField) const {
    return srcBadania->DataSet()->FieldByName(QString::fromLatin1(AField)).AsString();
}

void TdlgWynikiLabDoKarty::DodajLinie(const QString& ALinia) {
    Linie l(WynikiLab->toPlainText());
    l.linie << ALinia;
    WynikiLab->setPlainText(l.Tekst());
}

void TdlgWynikiLabDoKarty::DodajWpis(const QString& AWpis) {
    Linie l(WynikiLab->toPlainText());
    const QFontMetricsF fm(WynikiLab->font());
    const qreal tabulator = fm.horizontalAdvance(kTabulator);
    WynikiLab->setTabStopDistance(tabulator);
    const int kolumn = 3 + std::max(0, rgIloscKolumn->ItemIndex());
    const qreal kolumna = (8 - kolumn) * tabulator;
    const bool nowaLinia = l.linie.isEmpty() || FNowaLinia || l.linie.last().trimmed().isEmpty() ||
                           SzerokoscLinii(fm, l.linie.last(), tabulator) > (kolumn - 1) * kolumna;
    if (nowaLinia) {
        l.linie << AWpis;
    } else {
        QString& ostatnia = l.linie.last();
        if (cbxWynikiWKolumnach->isChecked()) {
            const qreal b = fm.horizontalAdvance(ostatnia.mid(ostatnia.lastIndexOf(u'\t') + 1));
            const qreal odstep = b < kolumna ? kolumna - b : 2 * kolumna - b;
            // What follows the last tab, two columns wide or wider, is kept apart from the next entry by
            // one tab.
            const int taby = odstep > 0 ? int(std::ceil(odstep / tabulator - 1e-9)) : 1;
            ostatnia += QString(taby, u'\t');
        } else {
            ostatnia += QStringLiteral(";  ");
        }
        ostatnia += AWpis;
    }
    FNowaLinia = false;
    WynikiLab->setPlainText(l.Tekst());
    WynikiLab->moveCursor(QTextCursor::End);
}

void TdlgWynikiLabDoKarty::DodajWartosc(const QString& AField) {
    const QString wartosc = srcBadania->DataSet()->FieldByName(AField).AsString();
    if (!wartosc.trimmed().isEmpty())
        DodajWpis(Tekst("OpisPomiaru").trimmed() + QStringLiteral(": ") + wartosc);
}

void TdlgWynikiLabDoKarty::DodajOstatniaWartosc() {
    KvnDataSet& d = *srcBadania->DataSet();
    for (int i = d.FieldCount() - 1; i >= 0; --i) {
        const KvnField& f = *d.Field(i);
        if (!f.FieldName().startsWith(kDzien))
            break;
        if (!f.AsString().trimmed().isEmpty()) {
            DodajWartosc(f.FieldName());
            return;
        }
    }
}

void TdlgWynikiLabDoKarty::DodajBadanie() {
    KvnDataSet& d = *srcBadania->DataSet();
    const QString badanie = Tekst("BadanieANSI");
    d.DisableControls();
    // The pivot keeps a test's rows together: from its first row to the next test.
    d.Locate(QStringLiteral("BadanieANSI"), badanie);
    FNowaLinia = true;
    for (bool pierwszy = true; !d.Eof() && Tekst("BadanieANSI") == badanie; d.Next()) {
        if (pierwszy) {
            if (!WynikiLab->toPlainText().isEmpty())
                DodajLinie(QString());
            DodajLinie(Tekst("Badanie").trimmed());
            pierwszy = false;
        }
        DodajOstatniaWartosc();
    }
    d.Locate(QStringLiteral("BadanieANSI"), badanie);
    d.EnableControls();
}

void TdlgWynikiLabDoKarty::PodwojneKlikniecie(const QString& AField) {
    KvnDataSet* d = srcBadania->DataSet();
    if (!d || !d->Active() || d->IsEmpty())
        return;
    if (AField.startsWith(kDzien))
        DodajWartosc(AField);
    else if (AField.compare(QStringLiteral("OpisPomiaru"), Qt::CaseInsensitive) == 0)
        DodajOstatniaWartosc();
    else if (AField.compare(QStringLiteral("Badanie"), Qt::CaseInsensitive) == 0)
        DodajBadanie();
}

void TdlgWynikiLabDoKarty::KliknieciePrzyTytule(const QString& AField) {
    KvnDataSet* d = srcBadania->DataSet();
    if (!AField.startsWith(kDzien) || !d || !d->Active() || !d->FindField(AField))
        return;
    if (!WynikiLab->toPlainText().isEmpty()) {
        DodajLinie(QString());
        DodajLinie(QString());
    }
    DodajLinie(d->FieldByName(AField).DisplayName());
    const int biezacy = d->RecNo();
    d->DisableControls();
    QString badanie;
    bool pierwszy = false;
    for (d->First(); !d->Eof(); d->Next()) {
        if (Tekst("BadanieANSI") != badanie) {
            badanie = Tekst("BadanieANSI");
            pierwszy = true;
            FNowaLinia = true;
        }
        const QString wartosc = d->FieldByName(AField).AsString();
        if (wartosc.trimmed().isEmpty())
            continue;
        if (pierwszy) {
            DodajLinie(QString());
            DodajLinie(Tekst("Badanie").trimmed());
            pierwszy = false;
        }
        DodajWartosc(AField);
    }
    if (biezacy > 0)
        d->SetRecNo(biezacy);
    d->EnableControls();
}
