#include "pharmacy/fZamowieniaApteczki.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/fInwentaryzacja.h"
#include "pharmacy/pZamowieniaApteczne.h"
#include "pharmacy/sZamowienia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "stores/oMagazynu.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Every action of the window waits while the automatic order runs.
QString Stany(const char* forma, const char* uzytkownik = nullptr) {
    QString s = QStringLiteral("[FORM]\n!IMPORTZAMOWIENIA\n") +
                QString::fromLatin1(forma).replace(u' ', u'\n') + u'\n';
    if (uzytkownik)
        s += QStringLiteral("[USER]\n") + QString::fromLatin1(uzytkownik) + u'\n';
    return s;
}

} // namespace

TfrmZamowieniaApteczki::TfrmZamowieniaApteczki(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Zamówienia środków farmaceutycznych"));
    BudujOkno();
    BudujAkcje();
}

TfrmZamowieniaApteczki::~TfrmZamowieniaApteczki() {
    ReleaseForm(FskZamowienia);
    ReleaseForm(FskProdukty);
    for (KvnDataSource* s : {srcZamowienia, srcMemo, srcPozycje})
        s->SetDataSet(nullptr);
}

void TfrmZamowieniaApteczki::BudujOkno() {
    srcZamowienia = new KvnDataSource(this);
    srcMemo = new KvnDataSource(this);
    srcPozycje = new KvnDataSource(this);
    const auto pole = [](QWidget* parent, KvnDataSource* src, const char* nazwa, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(parent);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(src);
        e->SetDataField(QString::fromLatin1(nazwa));
        e->SetReadOnly(tylkoOdczyt);
        return e;
    };
    auto* gora = new QHBoxLayout(TopPanel);
    for (const auto& [etykieta, nazwa] : {std::pair{"Dokument", "OpisDokum"},
                                          {"WARTOŚĆ", "WARTOSC"},
                                          {"Realizacja", "Dok_realizacji"},
                                          {"W dniu", "Data_realizacji"}}) {
        gora->addWidget(new QLabel(QString::fromUtf8(etykieta), TopPanel));
        gora->addWidget(pole(TopPanel, srcZamowienia, nazwa, true));
    }
    auto* tresc = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, tresc, 1);
    auto* uklad = new QVBoxLayout(tresc);
    auto* dane = new QFormLayout;
    dane->addRow(QStringLiteral("Numer"), pole(tresc, srcZamowienia, "NR_DOKUM", false));
    dane->addRow(QStringLiteral("Data"), pole(tresc, srcZamowienia, "DATA_WYST", false));
    dane->addRow(QStringLiteral("Wystawiono w"), pole(tresc, srcZamowienia, "OpisZakladu", true));
    // A picker's button sits beside its read-only description; BudujAkcje gives it its action.
    const auto zWyborem = [&](const char* nazwa, QWidget*& przycisk) {
        auto* wiersz = new QWidget(tresc);
        auto* h = new QHBoxLayout(wiersz);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(pole(wiersz, srcZamowienia, nazwa, true), 1);
        auto* b = new QToolButton(wiersz);
        b->setObjectName(QStringLiteral("Wybor") + QString::fromLatin1(nazwa));
        h->addWidget(b);
        przycisk = b;
        return wiersz;
    };
    dane->addRow(QStringLiteral("Wystawił (-a)"), zWyborem("OpisZlecajacego", FWystawil));
    dane->addRow(QStringLiteral("Pacjent"), zWyborem("OpisPacjenta", FPacjent));
    auto* uwagi = new TKvnDBMemo(tresc);
    uwagi->setObjectName(QStringLiteral("Uwagi"));
    uwagi->SetDataSource(srcMemo);
    uwagi->SetDataField(QStringLiteral("Uwagi"));
    uwagi->setMaximumHeight(50);
    dane->addRow(QStringLiteral("Uwagi"), uwagi);
    uklad->addLayout(dane);
    auto* linia = new QHBoxLayout;
    linia->addWidget(pole(tresc, srcPozycje, "OpisPozycji", true), 1);
    for (const auto& [etykieta, nazwa, odczyt] : {std::tuple{"Ilość ewid.", "ILOSC", false},
                                                  {"Opakowań", "ILOSCOPAK", false},
                                                  {"STAN", "StanZlecOpak", true},
                                                  {"W APTECE", "StanWykOpak", true},
                                                  {"Wartość szacunkowa zamówienia", "WARTOSC", true}}) {
        linia->addWidget(new QLabel(QString::fromUtf8(etykieta), tresc));
        linia->addWidget(pole(tresc, srcPozycje, nazwa, odczyt));
    }
    uklad->addLayout(linia);
    Pozycje = new TKvnDBGrid(tresc);
    Pozycje->setObjectName(QStringLiteral("grdPozycje"));
    Pozycje->SetDataSource(srcPozycje);
    for (const auto& [p, t] : {std::pair{"POZYCJA", "Lp"},
                               {"Symbol", "Symbol"},
                               {"Kod_kreskowy", "EAN"},
                               {"OpisPozycji", "Produkt"},
                               {"ILOSCOPAK", "Zamówienie"},
                               {"JM_opak", "JM_opak"},
                               {"WARTOSC", "Wartość"},
                               {"StanZlecOpak", "Stan"},
                               {"StanWykOpak", " W aptece"},
                               {"BrakujeOpak", "Brakuje"}})
        Pozycje->AddColumn(QString::fromLatin1(p), QString::fromUtf8(t));
    Pozycje->SetReadOnly(true);
    Pozycje->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
    uklad->addWidget(Pozycje, 1);
    for (KvnDataSource* s : {srcZamowienia, srcPozycje})
        s->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmZamowieniaApteczki::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& stany, std::function<void()> f) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(stany);
        if (f)
            a->OnExecute = [f = std::move(f)](QObject*) { f(); };
        return a;
    };
    const auto akcjaBazy = [list](const QString& caption, const QString& stany) {
        auto* a = new TKvnDBAction(list, caption);
        a->SetActionStates(stany);
        return a;
    };
    actKoniec->SetActionStates(Stany("!EDIT"));
    actSzukanie = akcja(QStringLiteral("Wyszukaj zamówienie"), Stany("!EDIT !SEEKING", "SEEK"), [this] {
        TOpenFormParams p;
        p.Args = {QString::number(FRokZamowienia), FobjMagazynu->Magazyn(), 0, false};
        p.ParamObject = FdmZamowienia.get();
        p.Modal = true;
        p.OnSetResult = [this](QObject*, KvnDataSet* d) {
            if (!d || !d->Active() || d->IsEmpty())
                return;
            const int rok = Liczba(*d, "ROK");
            if (rok != FRokZamowienia)
                SetRokZamowienia(rok);
            OtworzZamowienie(Liczba(*d, "KLUCZ"));
        };
        OpenForm(FskZamowienia, p);
        KvnTestForm();
    });
    actWyczysc = akcja(QStringLiteral("Wyczyść"), Stany("JESTDOKUMENTZLECENIA !EDIT !SEEKING"),
                       [this] { ZamknijZamowienie(); });
    actDrukuj = akcja(QStringLiteral("Drukuj"), Stany("JESTDOKUMENTZLECENIA !EDIT"), [this] {
        TOpenFormParams p;
        p.Args = {QStringLiteral("APT;FRM")};
        p.ParamObject = FdmZamowienia.get();
        p.DeleteAfterClose = true;
        p.ZakladOrg = FobjMagazynu->Magazyn();
        OpenForm(FprnZamowienia, p);
    });
    actZamNowe = akcja(QStringLiteral("&Nowe"), Stany("!EDIT", "NEW"), [this] {
        ZamknijZamowienie();
        FdmZamowienia->ZamowieniaAppend(0);
        KvnTestForm();
    });
    actZamZapisz = akcjaBazy(QStringLiteral("&Zapisz"), Stany("EDYCJADOKUMENTUZLECENIA", "EDIT"));
    actZamZapisz->InsideTransaction = [this](QObject*) { FdmZamowienia->ZamowieniaZapisz(); };
    actZamAnuluj = akcja(QStringLiteral("&Anuluj"), Stany("EDYCJADOKUMENTUZLECENIA"), [this] {
        FdmZamowienia->ZamowieniaAnuluj();
        KvnTestForm();
    });
    actZamUsun = akcjaBazy(QStringLiteral("Usuń"), Stany("JESTDOKUMENTZLECENIA !ZREALIZOWANY !EDIT", "NEW"));
    actZamUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć zamówienie leków ?")))
            throw EKvnAbort();
    };
    actZamUsun->InsideTransaction = [this](QObject*) { FdmZamowienia->ZamowieniaUsun(); };
    actZamPNowa =
        akcja(QStringLiteral("&Nowa"), Stany("JESTDOKUMENTZLECENIA !ZREALIZOWANY !EDIT", "EDIT"), [this] {
            TOpenFormParams p;
            p.Args = {QString(FobjMagazynu->CTypMaterialu()), FobjMagazynu->Magazyn(), QString(), false};
            p.Modal = true;
            p.OnSetResult = [this](QObject*, KvnDataSet* d) {
                if (d && d->Active() && !d->IsEmpty())
                    WybranoProdukt(Liczba(*d, "KLUCZ"), Liczba(*d, "MATERIAL"), Tekst(*d, "NAZWA_HANDLOWA"),
                                   Tekst(*d, "OPIS"), Tekst(*d, "PRODUCENT"));
            };
            OpenForm(FskProdukty, p);
            KvnTestForm();
        });
    actZamPZapisz = akcjaBazy(
        QStringLiteral("&Zapisz"),
        Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !ZREALIZOWANY EDYCJAPOZYCJIZLECENIA", "EDIT"));
    actZamPZapisz->BeforeTransaction = [this](QObject*) { setFocus(); };
    actZamPZapisz->InsideTransaction = [this](QObject*) { FdmZamowienia->PozycjaZamowieniaZapisz(); };
    actZamPAnuluj = akcja(QStringLiteral("&Anuluj"), Stany("EDYCJAPOZYCJIZLECENIA"), [this] {
        FdmZamowienia->PozycjaZamowieniaAnuluj();
        KvnTestForm();
    });
    actZamPUsun = akcjaBazy(QStringLiteral("Usuń"),
                            Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !ZREALIZOWANY !EDIT", "EDIT"));
    actZamPUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć pozycję zamówienia ?")))
            throw EKvnAbort();
    };
    actZamPUsun->InsideTransaction = [this](QObject*) { FdmZamowienia->PozycjaZamowieniaUsun(); };
    actZamAutomatyczne =
        akcjaBazy(QStringLiteral("Wypełnij zamówienie automatycznie"),
                  Stany("JESTDOKUMENTZLECENIA !JESTPOZYCJAZLECENIA !ZREALIZOWANY !EDIT !PACJENT", "EDIT"));
    actZamAutomatyczne->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy utworzyć zamówienie automatycznie ?")))
            throw EKvnAbort();
    };
    actZamAutomatyczne->InsideTransaction = [this](QObject*) {
        FImport = true;
        KvnTestForm();
        const auto koniec = qScopeGuard([this] {
            FImport = false;
            KvnTestForm();
        });
        KvnWaitCursor kursor;
        FdmZamowienia->ZamowienieAutomatyczne();
    };
    actZamAutomatyczne->AfterCommit = [this](QObject*) {
        OtworzZamowienie(Liczba(*FdmZamowienia->Zamowienia(), "KLUCZ"));
    };
    actDokumentEditable =
        akcja(QString(), Stany("JESTDOKUMENTZLECENIA !EDYCJAPOZYCJIZLECENIA !ZREALIZOWANY", "EDIT"), {});
    actPozycjaEditable = akcja(
        QString(),
        Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !EDYCJADOKUMENTUZLECENIA !ZREALIZOWANY", "EDIT"), {});
    // The person and patient pickers show only while they can be used.
    const auto wybor = [](TKvnAction* a, QWidget* przycisk) {
        auto* b = static_cast<QToolButton*>(przycisk);
        b->setDefaultAction(a);
        b->setText(QStringLiteral("..."));
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isEnabled()); });
        b->setVisible(a->isEnabled());
    };
    actWybierzOsobe =
        akcja(QStringLiteral("Wybierz wystawiającego"),
              Stany("JESTDOKUMENTZLECENIA !EDYCJAPOZYCJIZLECENIA !ZREALIZOWANY", "EDIT"), [this] {
                  TOpenFormParams p;
                  // Without users, with the medical-staff columns.
                  p.Args = {false, true};
                  p.Modal = true;
                  p.OnSetResult = [this](QObject*, KvnDataSet* d) {
                      if (d && d->Active() && !d->IsEmpty())
                          WybranoOsobe(Liczba(*d, "KLUCZ"));
                  };
                  OpenForm(FskOsoby, p);
              });
    wybor(actWybierzOsobe, FWystawil);
    actWybierzPacjenta =
        akcja(QStringLiteral("Wybierz pacjenta"),
              Stany("JESTDOKUMENTZLECENIA !EDYCJAPOZYCJIZLECENIA !ZREALIZOWANY !JESTPOZYCJAZLECENIA", "EDIT"),
              [this] {
                  TOpenFormParams p;
                  p.Modal = true;
                  p.OnSetResult = [this](QObject*, KvnDataSet* d) {
                      if (d && d->Active() && !d->IsEmpty())
                          WybranoPacjenta(Liczba(*d, "KLUCZ"));
                  };
                  OpenForm(FskPacjenci, p);
              });
    wybor(actWybierzPacjenta, FPacjent);
    frmPopupMenu->addActions(
        {actSzukanie, actZamNowe, actZamZapisz, actZamAnuluj, actZamUsun, actDrukuj, actWyczysc});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addActions({actZamPNowa, actZamPZapisz, actZamPAnuluj, actZamPUsun});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addAction(actZamAutomatyczne);
}

void TfrmZamowieniaApteczki::Install() {
    if (!Installed()) {
        FobjFinanse = qobject_cast<TobjFinanse*>(ParamObject());
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->SetobjFinanse(FobjFinanse);
        FdmZamowienia = std::make_unique<TdmZamowienia>();
        FdmZamowienia->SetobjMagazynu(FobjMagazynu.get());
        srcZamowienia->SetDataSet(FdmZamowienia->Zamowienia());
        srcMemo->SetDataSet(FdmZamowienia->ZamowieniaMemo());
        srcPozycje->SetDataSet(FdmZamowienia->PozycjaZamowienia());
        SetRokZamowienia(KvnClock::Instance().Now().date().year());
    }
    TkvnEditForm::Install();
    // The register right of the store's unit, as the stocktaking window reads it.
    if (FobjMagazynu->TypMaterialu() == u"L") {
        const QString prawo = PrawoDoRejestruZakladu(FobjMagazynu->Magazyn());
        for (const char* poziom : {"SEEK", "EDIT", "NEW"})
            SetUserState(QString::fromLatin1(poziom),
                         PrawoRejestruObejmuje(prawo, QString::fromLatin1(poziom)));
    }
    KvnTestForm();
}

void TfrmZamowieniaApteczki::SetRokZamowienia(int value) {
    FRokZamowienia = value;
    FdmZamowienia->FRok = value;
}

void TfrmZamowieniaApteczki::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FdmZamowienia)
        return;
    TdmZamowienia& m = *FdmZamowienia;
    SetFormState(QStringLiteral("SEEKING"), FskZamowienia && FskZamowienia->isVisible());
    SetFormState(QStringLiteral("EDYCJADOKUMENTUZLECENIA"), m.EdycjaZamowienia());
    SetFormState(QStringLiteral("EDYCJAPOZYCJIZLECENIA"), m.EdycjaPozycji());
    SetFormState(QStringLiteral("EDIT"), m.EdycjaZamowienia() || m.EdycjaPozycji());
    SetFormState(QStringLiteral("JESTDOKUMENTZLECENIA"), m.JestZamowienie());
    SetFormState(QStringLiteral("JESTPOZYCJAZLECENIA"), MaWiersz(m.PozycjaZamowienia()));
    SetFormState(QStringLiteral("NOWYDOKUMENTZLECENIA"), m.Zamowienia()->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("NOWAPOZYCJAZLECENIA"),
                 m.PozycjaZamowienia()->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("ZREALIZOWANY"), m.Zrealizowane());
    SetFormState(QStringLiteral("IMPORTZAMOWIENIA"), FImport);
    SetFormState(QStringLiteral("PACJENT"), m.JestZamowienie() && Liczba(*m.Zamowienia(), "PACJENT") > 0);
}

void TfrmZamowieniaApteczki::WybranoProdukt(int AProdukt, int AMaterial, const QString& ANazwa,
                                            const QString& AOpis, const QString& AProducent) {
    FdmZamowienia->DodajProdukt(AProdukt, AMaterial, ANazwa, AOpis, AProducent);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::WybranoOsobe(int AOsoba) {
    if (AOsoba <= 0)
        return;
    KvnDataSet& z = *FdmZamowienia->Zamowienia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("ZLECAJACY")).SetAsInteger(AOsoba);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::WybranoPacjenta(int APacjent) {
    if (APacjent <= 0)
        return;
    KvnDataSet& z = *FdmZamowienia->Zamowienia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(APacjent);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::OtworzZamowienie(int AKlucz) {
    ZamknijZamowienie();
    FdmZamowienia->ZamowieniaOtworz(AKlucz);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::ZamknijZamowienie() {
    FdmZamowienia->ZamowieniaZamknij();
    KvnTestForm();
}
