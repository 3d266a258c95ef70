#include "pharmacy/fZamowieniaApteczki.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/pZamowieniaApteczne.h"
#include "platform/core/KvnError.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "stores/oMagazynu.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Every action of the window, the inherited ones too, waits while the automatic order runs.
QString Stany(const char* forma, const char* uzytkownik = nullptr) {
    QString s = QStringLiteral("[FORM]\n!IMPORTZAMOWIENIA\n") +
                QString::fromLatin1(forma).replace(u' ', u'\n') + u'\n';
    if (uzytkownik)
        s += QStringLiteral("[USER]\n") + QString::fromLatin1(uzytkownik) + u'\n';
    return s;
}

} // namespace

TfrmZamowieniaApteczki::TfrmZamowieniaApteczki(QWidget* parent) : TfrmZamowieniaMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Zamówienia środków farmaceutycznych"));
    BudujOkno();
    BudujAkcje();
}

TfrmZamowieniaApteczki::~TfrmZamowieniaApteczki() {
    ReleaseForm(FskProdukty);
}

void TfrmZamowieniaApteczki::BudujOkno() {
    // The execution period stays today's unless a chosen order moves it.
    DaneOgolne->setRowVisible(Okres, false);
    QWidget* ogolne = DaneOgolne->parentWidget();
    DaneOgolne->addRow(QStringLiteral("Pacjent"), PoleZWyborem(ogolne, "OpisPacjenta", FPacjent));
    lbStanWyk->setText(QStringLiteral("W APTECE"));
    Pozycje->ClearColumns();
    for (const auto& [p, t] : {std::pair{"POZYCJA", "Lp"},
                               {"Symbol", "Symbol"},
                               {"Kod_kreskowy", "EAN"},
                               {"OpisPozycji", "Produkt"},
                               {"ILOSCOPAK", "Zamówienie"},
                               {"JM_opak", "J.m. opak."},
                               {"WARTOSC", "Wartość"},
                               {"StanZlecOpak", "Stan"},
                               {"StanWykOpak", " W aptece"},
                               {"BrakujeOpak", "Brakuje"}})
        Pozycje->AddColumn(QString::fromLatin1(p), QString::fromUtf8(t));
    Pozycje->ColumnsChanged();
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
    actSzukanie->SetActionStates(Stany("!EDIT !SEEKING", "SEEK"));
    actWyczysc->SetActionStates(Stany("JESTDOKUMENTZLECENIA !EDIT !SEEKING"));
    actOtworzDokument->SetActionStates(Stany("JESTDOKUMENTZLECENIA !EDIT ZREALIZOWANY"));
    actDrukuj->SetActionStates(Stany("JESTDOKUMENTZLECENIA !EDIT"));
    actDrukuj->OnExecute = [this](QObject*) {
        TOpenFormParams p;
        p.Args = {QStringLiteral("APT;FRM")};
        p.ParamObject = dmZamowienia();
        p.Kontekst = TKontekstDrukuZamowienia{dmZamowienia(), QStringLiteral("APT")};
        p.DeleteAfterClose = true;
        p.ZakladOrg = Magazyn();
        p.NazwaZakladuOrg = TdmZaklady::NazwaZakladu(Magazyn());
        OpenForm(FprnZamowienia, p);
    };
    const QByteArray noweZamowienie = Stany("!EDIT", "NEW").toLatin1();
    const QByteArray zapisZamowienia = Stany("EDYCJADOKUMENTUZLECENIA", "EDIT").toLatin1();
    const QByteArray edycjaZamowienia = Stany("EDYCJADOKUMENTUZLECENIA").toLatin1();
    const QByteArray usuniecieZamowienia =
        Stany("JESTDOKUMENTZLECENIA !ZREALIZOWANY !EDIT", "NEW").toLatin1();
    TKvnRegisterActions::Operations zamowienie{
        .New =
            [this] {
                ZamknijZamowienie();
                dmZamowienia()->ZamowieniaAppend(0);
                KvnTestForm();
            },
        .Save = [this] { dmZamowienia()->ZamowieniaZapisz(); },
        .Cancel =
            [this] {
                dmZamowienia()->ZamowieniaAnuluj();
                KvnTestForm();
            },
        .CancelEndsModal = [] { return false; },
        .Delete = [this] { dmZamowienia()->ZamowieniaUsun(); },
        .AfterDelete = [this] { ZamknijZamowienie(); },
    };
    FKomendyZamowienia = std::make_unique<TKvnRegisterActions>(
        *this, std::move(zamowienie),
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć zamówienie leków ?",
                                     .Commands = {{{"&Nowe", noweZamowienie.constData()},
                                                   {.Built = false},
                                                   {"&Zapisz", zapisZamowienia.constData()},
                                                   {"&Anuluj", edycjaZamowienia.constData()},
                                                   {"Usuń", usuniecieZamowienia.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZamNowe = FKomendyZamowienia->New;
    actZamZapisz = FKomendyZamowienia->Save;
    actZamAnuluj = FKomendyZamowienia->Cancel;
    actZamUsun = FKomendyZamowienia->Delete;
    const QByteArray nowaPozycja = Stany("JESTDOKUMENTZLECENIA !ZREALIZOWANY !EDIT", "EDIT").toLatin1();
    const QByteArray zapisPozycji =
        Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !ZREALIZOWANY EDYCJAPOZYCJIZLECENIA", "EDIT")
            .toLatin1();
    const QByteArray edycjaPozycji = Stany("EDYCJAPOZYCJIZLECENIA").toLatin1();
    const QByteArray usunieciePozycji =
        Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !ZREALIZOWANY !EDIT", "EDIT").toLatin1();
    TKvnRegisterActions::Operations pozycja{
        .New =
            [this] {
                TOpenFormParams p;
                const QString typ = TypMaterialu().left(1);
                p.Args = {typ.isEmpty() ? QStringLiteral("M") : typ, Magazyn(),
                          TdmZaklady::NazwaZakladu(Magazyn()), false};
                p.Modal = true;
                p.OnSetResult = [this](QObject*, KvnDataSet* d) {
                    if (MaWiersz(d))
                        WybranoProdukt(Liczba(*d, "KLUCZ"), Liczba(*d, "MATERIAL"),
                                       Tekst(*d, "NAZWA_HANDLOWA"), Tekst(*d, "OPIS"),
                                       Tekst(*d, "PRODUCENT"));
                };
                OpenForm(FskProdukty, p);
                KvnTestForm();
            },
        .BeforeSave = [this] { setFocus(); },
        .Save = [this] { dmZamowienia()->PozycjaZamowieniaZapisz(); },
        .Cancel =
            [this] {
                dmZamowienia()->PozycjaZamowieniaAnuluj();
                KvnTestForm();
            },
        .CancelEndsModal = [] { return false; },
        .Delete = [this] { dmZamowienia()->PozycjaZamowieniaUsun(); },
    };
    FKomendyPozycji = std::make_unique<TKvnRegisterActions>(
        *this, std::move(pozycja),
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć pozycję zamówienia ?",
                                     .Commands = {{{"&Nowa", nowaPozycja.constData()},
                                                   {.Built = false},
                                                   {"&Zapisz", zapisPozycji.constData()},
                                                   {"&Anuluj", edycjaPozycji.constData()},
                                                   {"Usuń", usunieciePozycji.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZamPNowa = FKomendyPozycji->New;
    actZamPZapisz = FKomendyPozycji->Save;
    actZamPAnuluj = FKomendyPozycji->Cancel;
    actZamPUsun = FKomendyPozycji->Delete;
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
        pcDane->setEnabled(false);
        Pozycje->setEnabled(false);
        const auto koniec = qScopeGuard([this] {
            FImport = false;
            pcDane->setEnabled(true);
            Pozycje->setEnabled(true);
            KvnTestForm();
        });
        KvnWaitCursor kursor;
        dmZamowienia()->ZamowienieAutomatyczne();
    };
    actZamAutomatyczne->AfterCommit = [this](QObject*) {
        OtworzZamowienie(Liczba(*dmZamowienia()->Zamowienia(), "KLUCZ"));
    };
    auto* automat = new TKvnBitBtn(actZamAutomatyczne->text(), DaneOgolne->parentWidget());
    automat->setObjectName(QStringLiteral("btnZamAutomatyczne"));
    automat->SetKvnAction(actZamAutomatyczne);
    DaneOgolne->addRow(QString(), automat);
    actDokumentEditable =
        akcja(QString(), Stany("JESTDOKUMENTZLECENIA !EDYCJAPOZYCJIZLECENIA !ZREALIZOWANY", "EDIT"), {});
    actPozycjaEditable = akcja(
        QString(),
        Stany("JESTDOKUMENTZLECENIA JESTPOZYCJAZLECENIA !EDYCJADOKUMENTUZLECENIA !ZREALIZOWANY", "EDIT"), {});
    actRokZamowieniaEnabled->SetActionStates(Stany("!JESTDOKUMENTZLECENIA !EDIT"));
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
                      if (MaWiersz(d))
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
                      if (MaWiersz(d))
                          WybranoPacjenta(Liczba(*d, "KLUCZ"));
                  };
                  OpenForm(FskPacjenci, p);
              });
    wybor(actWybierzPacjenta, FPacjent);
    frmPopupMenu->addActions({actSzukanie, actZamNowe, actZamZapisz, actZamAnuluj, actZamUsun, actDrukuj,
                              actWyczysc, actOtworzDokument});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addActions({actZamPNowa, actZamPZapisz, actZamPAnuluj, actZamPUsun});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addAction(actZamAutomatyczne);
}

void TfrmZamowieniaApteczki::PierwszaInstalacja() {
    Typ = QStringLiteral("E");
    SetTypMaterialu(QStringLiteral("L"));
    SetPrzych_rozch(QStringLiteral("-"));
    FTrybZamowienia = 1;
    FImport = false;
    TfrmZamowieniaMagazynuTemplate::PierwszaInstalacja();
}

void TfrmZamowieniaApteczki::KvnTestForm() {
    TfrmZamowieniaMagazynuTemplate::KvnTestForm();
    if (!Installed())
        return;
    const TdmZamowienia& m = *dmZamowienia();
    SetFormState(QStringLiteral("IMPORTZAMOWIENIA"), FImport);
    SetFormState(QStringLiteral("PACJENT"), m.JestZamowienie() && Liczba(*m.Zamowienia(), "PACJENT") > 0);
}

void TfrmZamowieniaApteczki::ZamknijZamowienie() {
    TfrmZamowieniaMagazynuTemplate::ZamknijZamowienie();
    if (FprnZamowienia && FprnZamowienia->isVisible())
        FprnZamowienia->close();
    OdswiezStatus();
}

void TfrmZamowieniaApteczki::WybranoProdukt(int AProdukt, int AMaterial, const QString& ANazwa,
                                            const QString& AOpis, const QString& AProducent) {
    dmZamowienia()->DodajProdukt(AProdukt, AMaterial, ANazwa, AOpis, AProducent);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::WybranoOsobe(int AOsoba) {
    if (AOsoba <= 0)
        return;
    KvnDataSet& z = *dmZamowienia()->Zamowienia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("ZLECAJACY")).SetAsInteger(AOsoba);
    KvnTestForm();
}

void TfrmZamowieniaApteczki::WybranoPacjenta(int APacjent) {
    if (APacjent <= 0)
        return;
    KvnDataSet& z = *dmZamowienia()->Zamowienia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(APacjent);
    KvnTestForm();
}
