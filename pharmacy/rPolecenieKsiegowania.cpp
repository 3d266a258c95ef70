#include "pharmacy/rPolecenieKsiegowania.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/sSymbolSalda.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/data/KvnDataSource.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kKolumnaWaluty = QStringLiteral("Wlt_opis");

} // namespace

TrmkPolecenieKsiegowania::TrmkPolecenieKsiegowania(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rmkPolecenieKsiegowania"));
    m_source = new KvnDataSource(this);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);

    WykazPK = new TKvnDBGrid(this);
    WykazPK->setObjectName(QStringLiteral("WykazPK"));
    WykazPK->SetReadOnly(true);
    WykazPK->SetDataSource(m_source);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"LP", "Lp"},
                   {"SYMBOL", "Symbol dokumentu"},
                   {"SymbolKonta", "Konto księgowe"},
                   {"WINIEN", "WINIEN"},
                   {"MA", "MA"},
                   {"Wlt_opis", "Waluta"},
                   {"NazwaKonta", "Nazwa konta"},
                   {"OpisDotyczy", "Dotyczy"},
                   {"OPISPK", "Opis"}};
    for (const auto& k : kolumny)
        WykazPK->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    WykazPK->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
    uklad->addWidget(WykazPK, 1);

    auto* edycja = new QGridLayout();
    uklad->addLayout(edycja);
    const auto edit = [this](const char* nazwa, const char* pole) {
        auto* e = new TKvnDBEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(m_source);
        e->SetDataField(QString::fromLatin1(pole));
        return e;
    };
    const auto data = [this](const char* nazwa, const char* pole) {
        auto* d = new TKvnDBDate(this);
        d->setObjectName(QString::fromLatin1(nazwa));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->SetDataSource(m_source);
        d->SetDataField(QString::fromLatin1(pole));
        return d;
    };
    const auto etykieta = [this](const QString& tekst, QWidget* dla) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(dla);
        return l;
    };

    Lp = edit("Lp", "LP");
    WskAutomatu = new QLabel(this);
    WskAutomatu->setObjectName(QStringLiteral("WskAutomatu"));
    Symbol = new TKvnDBButtonedEdit(this);
    Symbol->setObjectName(QStringLiteral("Symbol"));
    Symbol->KvnButtonedEditMode = kvnBEdStringEdit;
    Symbol->SetDataSource(m_source);
    Symbol->SetDataField(QStringLiteral("SYMBOL"));
    Opis = edit("Opis", "OPISPK");
    Konto = new TKvnDBButtonedEdit(this);
    Konto->setObjectName(QStringLiteral("Konto"));
    Konto->SetDataSource(m_source);
    Konto->SetDataField(QStringLiteral("KLUCZE"));
    Konto->DescriptionDataField = QStringLiteral("SymbolKonta");
    Konto->AlwaysShowDescription = true;
    connect(Konto->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { KontoLeftButtonClick(); }); });
    connect(Konto, &QLineEdit::returnPressed, this, [this] {
        if (!Konto->ReadOnly() && QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            RunReported([this] { RozpakujKonto(); });
    });
    connect(Konto, &QLineEdit::editingFinished, this, [this] {
        if (Konto->ReadOnly() || Konto->text().trimmed() == m_ostatniTekstKonta.trimmed())
            return;
        const KvnDataSet* d = m_source->DataSet();
        if (d && MaWiersz(d) && Konto->text().trimmed() != TekstJesliJest(*d, QStringLiteral("SymbolKonta")))
            RunReported([this] { RozpakujKonto(); });
    });
    connect(Symbol->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { SymbolLeftButtonClick(); }); });
    NazwaKonta = edit("NazwaKonta", "NazwaKonta");
    NazwaKonta->SetReadOnly(true);
    Winien = edit("Winien", "WINIEN");
    Ma = edit("Ma", "MA");
    TypPozycji = new TKvnDBComboBox(this);
    TypPozycji->setObjectName(QStringLiteral("TypPozycji"));
    TypPozycji->SetDictionary(QStringLiteral("TypyPozycjiKsiegowych"));
    TypPozycji->SetDataSource(m_source);
    TypPozycji->SetDataField(QStringLiteral("TYPPOZYCJI"));
    DataWyst = data("DataWyst", "DATA_WYST");
    DataOtrz = data("DataOtrz", "DATA_OTRZ");
    DataPlat = data("DataPlat", "DATA_PLAT");
    DataZaplaty = data("DataZaplaty", "DATA_ZAPLATY");
    WltKraj = new TKvnDBComboBox(this);
    WltKraj->setObjectName(QStringLiteral("WltKraj"));
    WltKraj->SetDictionary(QStringLiteral("WLT_KRAJ"));
    WltKraj->SetDataSource(m_source);
    WltKraj->SetDataField(QStringLiteral("WLT_KRAJ"));
    WltWn = edit("WltWn", "WLT_WINIEN");
    WltMa = edit("WltMa", "WLT_MA");

    edycja->addWidget(etykieta(QStringLiteral("Lp"), Lp), 0, 0);
    edycja->addWidget(Lp, 0, 1);
    edycja->addWidget(WskAutomatu, 0, 2);
    edycja->addWidget(etykieta(QStringLiteral("s&Ymbol / opis"), Symbol), 1, 0);
    edycja->addWidget(Symbol, 1, 1);
    edycja->addWidget(Opis, 1, 2, 1, 3);
    edycja->addWidget(etykieta(QStringLiteral("kon&To"), Konto), 2, 0);
    edycja->addWidget(Konto, 2, 1);
    edycja->addWidget(NazwaKonta, 2, 2, 1, 3);
    edycja->addWidget(etykieta(QStringLiteral("&Winien"), Winien), 3, 0);
    edycja->addWidget(Winien, 3, 1);
    edycja->addWidget(etykieta(QStringLiteral("&Ma"), Ma), 3, 2);
    edycja->addWidget(Ma, 3, 3);
    edycja->addWidget(TypPozycji, 3, 4);
    edycja->addWidget(etykieta(QStringLiteral("Data wyst"), DataWyst), 4, 0);
    edycja->addWidget(DataWyst, 4, 1);
    edycja->addWidget(etykieta(QStringLiteral("Data otrz"), DataOtrz), 4, 2);
    edycja->addWidget(DataOtrz, 4, 3);
    edycja->addWidget(etykieta(QStringLiteral("Data plat"), DataPlat), 5, 0);
    edycja->addWidget(DataPlat, 5, 1);
    edycja->addWidget(etykieta(QStringLiteral("Zapłata"), DataZaplaty), 5, 2);
    edycja->addWidget(DataZaplaty, 5, 3);
    edycja->addWidget(WltKraj, 6, 1);
    edycja->addWidget(WltWn, 6, 2);
    edycja->addWidget(WltMa, 6, 3);
}

TrmkPolecenieKsiegowania::~TrmkPolecenieKsiegowania() = default;

void TrmkPolecenieKsiegowania::Instalacja(TobjFinanse* AobjFinanse,
                                          TdmDokumentyKsiegowe* AdmDokumentyKsiegowe) {
    FobjFinanse = AobjFinanse;
    FdmDokumentyKsiegowe = AdmDokumentyKsiegowe;
    m_source->SetDataSet(AdmDokumentyKsiegowe ? AdmDokumentyKsiegowe->PozDokumentowKsiegowych() : nullptr);
}

void TrmkPolecenieKsiegowania::Testowanie(bool AEdycjaPozycjiDostepna, bool AEdycjaAutomatuDostepna,
                                          bool /*AEdycjaNowejPozycjiDostepna*/, bool ARozrachunkowe) {
    const TOpisDefDokksiegowego* definicja =
        FdmDokumentyKsiegowe && FdmDokumentyKsiegowe->DefinicjaDokKsiegowego() > 0
            ? FdmDokumentyKsiegowe->OpisDefDokksiegowego()
            : nullptr;
    FWaluta = definicja && definicja->Waluta;
    if (TKvnGridColumn* kolumna = WykazPK->ColumnByFieldName(kKolumnaWaluty)) {
        kolumna->Visible = FWaluta;
        WykazPK->ColumnsChanged();
    }
    for (QWidget* w :
         {static_cast<QWidget*>(WltKraj), static_cast<QWidget*>(WltWn), static_cast<QWidget*>(WltMa)})
        w->setVisible(FWaluta);
    Symbol->LeftButton()->setVisible(AEdycjaAutomatuDostepna && ARozrachunkowe);
    Konto->LeftButton()->setVisible(AEdycjaPozycjiDostepna);
}

// --- Account and balance picks ---------------------------------------------------------------------

void TrmkPolecenieKsiegowania::WezKonto(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy) {
    KvnDataSet* d = m_source->DataSet();
    if (!d || !MaWiersz(d))
        return;
    m_source->Edit();
    DoEdycji(*d);
    d->FieldByName(QStringLiteral("DOTYCZY")).Clear();
    d->FieldByName(QStringLiteral("TYPDOTYCZY")).Clear();
    d->FieldByName(QStringLiteral("KLUCZE")).SetAsString(AKlucze);
    UstawLubWyczysc(*d, "TYPDOTYCZY", ATypDotyczy);
    UstawLubWyczysc(*d, "DOTYCZY", ADotyczy > 0 ? QVariant(ADotyczy) : QVariant());
    m_ostatniTekstKonta = Konto->text();
}

bool TrmkPolecenieKsiegowania::WyborKonta(const QString& AOd) {
    if (!FobjFinanse || !FdmDokumentyKsiegowe || !FdmDokumentyKsiegowe->RoczneDaneFinansowe())
        return false;
    TRoczneDaneFinansowe& dane = *FdmDokumentyKsiegowe->RoczneDaneFinansowe();
    if (!FobjFinanse->WyborKonta(dane, {AOd}))
        return false;
    WezKonto(dane.KluczeKonta, dane.TypObiektu, dane.DotyczyObiektu);
    return true;
}

void TrmkPolecenieKsiegowania::KontoLeftButtonClick() {
    const KvnDataSet* d = m_source->DataSet();
    WyborKonta(d && MaWiersz(d) ? TekstJesliJest(*d, QStringLiteral("SymbolKonta")) : QString());
}

void TrmkPolecenieKsiegowania::RozpakujKonto() {
    if (!FdmDokumentyKsiegowe)
        return;
    const QString tekst = Konto->text().trimmed();
    QString klucze;
    QString typ;
    int dotyczy = 0;
    if (FdmDokumentyKsiegowe->RozpakujSymbolKonta(tekst, klucze, typ, dotyczy)) {
        WezKonto(klucze, typ, dotyczy);
        return;
    }
    WyborKonta(tekst);
}

void TrmkPolecenieKsiegowania::SymbolLeftButtonClick() {
    KvnDataSet* d = m_source->DataSet();
    if (!d || !MaWiersz(d) || !FdmDokumentyKsiegowe)
        return;
    QPointer<TskSymbolSalda> salda;
    const auto zwolnij = qScopeGuard([&salda] { ReleaseForm(salda); });
    WybranySymbolSalda.clear();
    if (!OpenForm(salda, {.Args = {TekstJesliJest(*d, QStringLiteral("KLUCZE")),
                                   TekstJesliJest(*d, QStringLiteral("TYPDOTYCZY")),
                                   LiczbaJesliJest(*d, QStringLiteral("DOTYCZY")),
                                   TekstJesliJest(*d, QStringLiteral("OpisDotyczy"))},
                          .ParamObject = FdmDokumentyKsiegowe,
                          .Modal = true}))
        return;
    const KvnDataSet* s = FdmDokumentyKsiegowe->WykazSald();
    const auto kwota = [s](const char* pole) {
        const KvnField* f = s && MaWiersz(s) ? s->FindField(QString::fromLatin1(pole)) : nullptr;
        return f ? f->AsFloat() : 0.0;
    };
    WezSymbolSalda(WybranySymbolSalda, kwota("SWINIEN"), kwota("SMA"), kwota("Przelew"));
}

void TrmkPolecenieKsiegowania::WezSymbolSalda(const QString& ASymbol, double ASWinien, double ASMa,
                                              double APrzelew) {
    KvnDataSet* d = m_source->DataSet();
    if (!d || !MaWiersz(d))
        return;
    DoEdycji(*d);
    d->FieldByName(QStringLiteral("SYMBOL")).SetAsString(ASymbol);
    if (LiczbaJesliJest(*d, QStringLiteral("LPDEFINICJI")) != 0)
        return;
    if (ASMa >= ASWinien) {
        double winien = ASMa - ASWinien;
        const KvnDataSet* h = FdmDokumentyKsiegowe ? FdmDokumentyKsiegowe->DokumentyKsiegowe() : nullptr;
        if (h && MaWiersz(h) && TekstJesliJest(*h, QStringLiteral("TYP")).trimmed() == u"P")
            winien -= APrzelew;
        d->FieldByName(QStringLiteral("WINIEN")).SetAsFloat(RoundValue(winien, 4));
    } else {
        d->FieldByName(QStringLiteral("MA")).SetAsFloat(RoundValue(ASWinien - ASMa, 4));
    }
}
