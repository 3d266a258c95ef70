#include "orders/record/fRiririvozeduOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/data/KvnDataSource.h"
#include "registers/records/dmHistoria.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmRiririvozeduOddzialu::TfrmRiririvozeduOddzialu(QWidget* parent)
    : TfrmObserwacjeOddzialu({.tytul = QStringLiteral("Obserwacje i działania pielęgniarki"),
                              .typ = QStringLiteral("C"),
                              .zestaw = QStringLiteral("ZESTAWPIEL"),
                              .warunki = QStringLiteral("WarunkiPielegniarkiOddzialu"),
                              .dataOd = QStringLiteral("DataOdPielegniarkiOddzialu"),
                              .dataDo = QStringLiteral("DataDoPielegniarkiOddzialu"),
                              .tylkoOddzial = QStringLiteral("TylkoRiririvozeduBiezacegoOddzialu"),
                              .nowa = QStringLiteral("&Nowe"),
                              .pytanieUsun = QStringLiteral("Czy usunąć dane pielęgnacji z systemu ?"),
                              .pytanieAnuluj = false,
                              .grupaOsob = u'P',
                              .zdarzenie = QStringLiteral("PRZEDZAPISEMPIELEGNIARKI")},
                             parent) {
    srcKarta = new KvnDataSource(this);
    auto* karta = new QWidget(PageControl);
    PageControl->insertTab(1, karta, QStringLiteral("Karta gorączkowa"));
    auto* f = new QFormLayout(karta);
    const auto edycja = [this, karta](const char* pole) {
        auto* e = new TKvnDBEdit(karta);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcKarta);
        e->SetDataField(QString::fromLatin1(pole));
        return e;
    };
    f->addRow(QStringLiteral("Ciepłota"), edycja("CieplotaCiala"));
    f->addRow(QStringLiteral("Tętno"), edycja("Tetno"));
    f->addRow(QStringLiteral("Ciężar ciała"), edycja("CiezarCiala"));
    auto* cisnienie = new QHBoxLayout();
    cisnienie->addWidget(edycja("Cisnienie1"));
    cisnienie->addWidget(new QLabel(QStringLiteral("/"), karta));
    cisnienie->addWidget(edycja("Cisnienie2"));
    f->addRow(QStringLiteral("Ciśnienie"), cisnienie);
    auto* dieta = new QHBoxLayout();
    auto* cbDieta = new TKvnDBComboBox(karta);
    cbDieta->setObjectName(QStringLiteral("cbDieta"));
    cbDieta->SetDataSource(srcKarta);
    cbDieta->SetDataField(QStringLiteral("Dieta"));
    cbDieta->SetDictionary(QStringLiteral("RodzajeDiet"));
    dieta->addWidget(cbDieta);
    dieta->addWidget(edycja("OpisDiety"), 1);
    f->addRow(QStringLiteral("Dieta"), dieta);
    f->addRow(QStringLiteral("Stolec"), edycja("Stolec"));

    const QString zmiany =
        QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
    actKopiuj = new TKvnAction(ActionList(), QStringLiteral("Kopiuj bieżące działanie/obserwację"));
    actKopiuj->setObjectName(QStringLiteral("actKopiuj"));
    actKopiuj->SetActionStates(QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\n") + zmiany +
                               QStringLiteral("[USER]\nEDIT\n"));
    actKopiuj->OnExecute = [this](QObject*) {
        KopiujBiezace();
        mUwagi->setFocus();
    };
    // The lower buttons belong to the ward's own record: in the admission room they stay hidden.
    pnlPrzyciski = new QWidget(pnlEdycja);
    auto* przyciski = new QHBoxLayout(pnlPrzyciski);
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actNowa), static_cast<TKvnCustomAction*>(actKopiuj),
          static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj)}) {
        auto* b = new TKvnBitBtn(a->text(), pnlPrzyciski);
        b->SetKvnAction(a);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    static_cast<QVBoxLayout*>(pnlEdycja->layout())->addWidget(pnlPrzyciski);
    frmPopupMenu->addAction(actKopiuj);
}

TfrmRiririvozeduOddzialu::~TfrmRiririvozeduOddzialu() = default;

void TfrmRiririvozeduOddzialu::Install() {
    if (!Installed()) {
        TfrmObserwacjeOddzialu::Install();
        if (FdmHistoria)
            srcKarta->SetDataSet(FdmHistoria->HistoriaMemo());
        const struct {
            const char* pole;
            const char* tytul;
        } kolumny[] = {{"DATA", "Data"},          {"CieplotaCiala", "Ciepłota"}, {"Tetno", "Tętno"},
                       {"CiezarCiala", "Ciężar"}, {"Cisnienie", "Ciśnienie"},    {"NazwaZakladu", "Gdzie"},
                       {"OsobyNazwImie", "Kto"}};
        DataList->ClearColumns();
        for (const auto& k : kolumny)
            DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
        DataList->ColumnsChanged();
    } else {
        TfrmObserwacjeOddzialu::Install();
    }
    pnlPrzyciski->setVisible(FobjSzpitala && FobjSzpitala->State().trimmed().toUpper() == u"ODDZIAL");
}

TdmHistoria* TfrmRiririvozeduOddzialu::ModulWpisow(TobjSzpitala& AobjSzpitala) const {
    return AobjSzpitala.dmRiririvozedu.get();
}

void TfrmRiririvozeduOddzialu::OtworzWpisy() {
    FdmHistoria->PielegniarkeOtworz(*FobjSzpitala);
}

void TfrmRiririvozeduOddzialu::UtworzWpis() {
    FobjSzpitala->UtworzPielegniarkeOddzialu();
}

void TfrmRiririvozeduOddzialu::ZapiszWpis() {
    FobjSzpitala->ZapiszPielegniarkeOddzialu();
    OtworzListe();
}

void TfrmRiririvozeduOddzialu::KopiujBiezace() {
    const int wzor = FdmHistoria->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    QString dane;
    QString uwagi;
    TdmHistoria::DaneIUwagi(wzor, dane, uwagi);
    UtworzWpis();
    KvnDataSet& h = *FdmHistoria->Historia();
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane);
    h.FieldByName(QStringLiteral("UWAGI")).SetAsString(uwagi);
}
