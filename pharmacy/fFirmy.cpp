#include "pharmacy/fFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dialogs/KvnGetDate.h"
#include "ui/grid/KvnDBGrid.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pharmacy {

namespace {

QString Cyfry(const QString& AKonto) {
    QString cyfry;
    for (const QChar c : AKonto)
        if (c.isDigit())
            cyfry += c;
    return cyfry;
}

QToolButton* Przycisk(QWidget* parent, const QString& tekst) {
    auto* b = new QToolButton(parent);
    b->setText(tekst);
    return b;
}

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

} // namespace

QString TfrmFirmy::FormatKonta(const QString& AKonto) {
    const QString cyfry = Cyfry(AKonto);
    if (cyfry.size() <= 2)
        return cyfry;
    QStringList grupy{cyfry.left(2)};
    for (qsizetype i = 2; i < cyfry.size(); i += 4)
        grupy << cyfry.mid(i, 4);
    return grupy.join(u' ');
}

TfrmFirmy::TfrmFirmy(QWidget* parent) : TfrmFirmyTemplate(parent) {
    setWindowTitle(QStringLiteral("Dane firmy"));
    QFormLayout* opis = UkladOpisu();
    DodajEdycje(opis, QStringLiteral("Telefon"), QStringLiteral("ADRTELEFON"));
    DodajEdycje(opis, QStringLiteral("Skr. pocztowa"), QStringLiteral("ADRSKRYTKA"));
    DodajEdycje(opis, QStringLiteral("Poczta"), QStringLiteral("ADRPOCZTA"));
    DodajListe(tsOpis, opis, QStringLiteral("Urząd skarbowy"), QStringLiteral("KOD_US"),
               QStringLiteral("KodyUrzedowSkarbowych"));
    wKodUS = Lista(QStringLiteral("KOD_US"));
    Blokada = new TKvnDBCheckBox(QStringLiteral("Blokada"), tsOpis);
    Blokada->setObjectName(QStringLiteral("Blokada"));
    Blokada->ValueChecked = QStringLiteral("N");
    Blokada->ValueUnchecked = QStringLiteral("T");
    Blokada->SetDataField(QStringLiteral("AKTYWNA"));
    opis->addRow(QString(), Blokada);
    DodajEdycje(opis, QStringLiteral("Kod terytorialny"), QStringLiteral("ADRKODTERYT"));
    btnKodTeryt = Przycisk(tsOpis, QStringLiteral("..."));
    btnBezKodTeryt = Przycisk(tsOpis, QStringLiteral("X"));
    auto* wiersz = new QHBoxLayout();
    wiersz->addWidget(btnKodTeryt);
    wiersz->addWidget(btnBezKodTeryt);
    wiersz->addStretch(1);
    opis->addRow(QString(), wiersz);
    DodajEdycje(opis, QStringLiteral("J.admin."), QStringLiteral("ADRKODKRAJU"));
    DodajListe(tsOpis, opis, QStringLiteral("Powiązanie pomiędzy nabywcą i sprzedawcą (wsk. TP w JPK)"),
               QStringLiteral("TP"), {}, {QStringLiteral("T=Tak"), QStringLiteral("N=Nie")});

    // Correspondence address and the rest.
    tsKorespondencja = new QWidget;
    auto* kor = new QFormLayout(tsKorespondencja);
    const struct {
        const char* etykieta;
        const char* kolumna;
    } adres[] = {{"Kraj", "KORKRAJ"},
                 {"Województwo", "KORWOJEWODZTWO"},
                 {"Gmina", "KORGMINA"},
                 {"Powiat", "KORPOWIAT"},
                 {"Kod pocztowy", "KORKODPOCZTOWY"},
                 {"Miejscowość", "KORMIEJSCOWOSC"},
                 {"Ulica", "KORULICA"},
                 {"Dom", "KORDOM"},
                 {"Lokal", "KORLOKAL"},
                 {"Telefon", "KORTELEFON"},
                 {"Fax", "KORFAX"},
                 {"Adres e-mail", "KORMAIL"},
                 {"Skr. pocztowa", "KORSKRYTKA"},
                 {"Poczta", "KORPOCZTA"},
                 {"Regon 14", "REGON14"}};
    for (const auto& a : adres)
        DodajEdycje(kor, QString::fromUtf8(a.etykieta), QString::fromLatin1(a.kolumna));
    DodajListe(tsKorespondencja, kor, QStringLiteral("Podmiot"), QStringLiteral("ZSMOPL_PODMIOT"),
               QStringLiteral("ZSMOPL_PODMIOT"));
    DodajListe(tsKorespondencja, kor, QStringLiteral("Rodzaj"), QStringLiteral("ZSMOPL_RODZAJ"),
               QStringLiteral("ZSMOPL_RODZAJ"));
    DodajEdycje(kor, QStringLiteral("Identyfikator w Rejestrze Aptek lub Hurtowni farmaceutycznych"),
                QStringLiteral("ZSMOPL_ID"));
    PageControl->addTab(tsKorespondencja, QStringLiteral("Adres korespondencyjny i inne"));

    // Bank accounts.
    tsKonta = new QWidget;
    auto* konta = new QVBoxLayout(tsKonta);
    auto* k = new QFormLayout();
    konta->addLayout(k);
    DodajEdycje(k, QStringLiteral("Nazwa banku"), QStringLiteral("BANK"));
    DodajEdycje(k, QStringLiteral("Konto"), QStringLiteral("KONTO"));
    DodajEdycje(k, QStringLiteral("Na przelewie"), QStringLiteral("NAZWAPRZ"));
    DodajListe(tsKonta, k, QStringLiteral("Mechanizm podzielonej płatności - split payment"),
               QStringLiteral("SPLITPAYMENT"), {}, {QStringLiteral("T=Tak"), QStringLiteral("N=Nie")});
    KontaBankowe = new TKvnDBGrid(tsKonta);
    KontaBankowe->setObjectName(QStringLiteral("KontaBankowe"));
    KontaBankowe->AddColumn(QStringLiteral("Konto"), QStringLiteral("Konto"));
    KontaBankowe->AddColumn(QStringLiteral("Bank"), QStringLiteral("Bank"));
    konta->addWidget(KontaBankowe, 1);
    PageControl->addTab(tsKonta, QStringLiteral("Konta bankowe"));

    // Head office and branches.
    tsCentrala = new QWidget;
    auto* centrala = new QVBoxLayout(tsCentrala);
    auto* c = new QFormLayout();
    centrala->addLayout(c);
    Centrala = DodajEdycje(c, QStringLiteral("Centrala"), QStringLiteral("CENTRALA"));
    btnCentrala = Przycisk(tsCentrala, QStringLiteral("..."));
    btnBezCentrali = Przycisk(tsCentrala, QStringLiteral("X"));
    auto* cw = new QHBoxLayout();
    cw->addWidget(btnCentrala);
    cw->addWidget(btnBezCentrali);
    cw->addStretch(1);
    c->addRow(QString(), cw);
    centrala->addWidget(new QLabel(QStringLiteral("Oddziały :"), tsCentrala));
    Oddzialy = new TKvnDBGrid(tsCentrala);
    Oddzialy->setObjectName(QStringLiteral("Oddzialy"));
    Oddzialy->AddColumn(QStringLiteral("OpisOddzialu"), QStringLiteral("Nazwa i adres oddziału"));
    centrala->addWidget(Oddzialy, 1);
    PageControl->addTab(tsCentrala, QStringLiteral("Centrala i oddziały"));
    Centrala->installEventFilter(this);
    connect(Oddzialy, &QAbstractItemView::doubleClicked, this, [this] {
        const TKvnClientDataSet* o = dmFirmy() ? dmFirmy()->Oddzialy() : nullptr;
        if (MaWiersz(o))
            PokazPowiazana(o->FieldByName(QStringLiteral("ODDZIAL")).AsInteger());
    });

    // Notes.
    tsUwagi = new QWidget;
    auto* u = new QVBoxLayout(tsUwagi);
    Uwagi = new TKvnDBMemo(tsUwagi);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->SetDataField(QStringLiteral("UWAGI"));
    u->addWidget(Uwagi, 1);
    PageControl->addTab(tsUwagi, QStringLiteral("Uwagi"));
    PageControl->setCurrentWidget(tsOpis);

    const auto akcja = [this](const char* nazwa, const QString& caption, const QString& states,
                              std::function<void()> work) {
        auto* a = new TKvnAction(ActionList(), caption);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(states);
        a->OnExecute = [work = std::move(work)](QObject*) { work(); };
        return a;
    };
    const QString zNip = QStringLiteral("[FORM]\nISDATA\nJESTNIP\n");
    actPodlaczCentrale = akcja("actPodlaczCentrale", QString(), QString(), [this] { PodlaczCentrale(); });
    actUsunCentrale = akcja("actUsunCentrale", QString(), QString(), [this] {
        if (!Question(QStringLiteral("Czy usunąć dane o centrali firmy ?")))
            return;
        WTransakcji(this, [this] { dmFirmy()->UsunCentrale(); });
    });
    btnCentrala->setDefaultAction(actPodlaczCentrale);
    btnBezCentrali->setDefaultAction(actUsunCentrale);
    btnCentrala->setText(QStringLiteral("..."));
    btnBezCentrali->setText(QStringLiteral("X"));
    actFirmyDoHistorii =
        akcja("actFirmyDoHistorii", QStringLiteral("Dane firm do historii zmian"),
              QStringLiteral("[FORM]\n!ISDATA\n"), [this] {
                  if (!Question(QStringLiteral("Czy przepisać aktualne dane firm do historii "
                                               "zmian\nz datą ostatniej zmiany ?")))
                      return;
                  {
                      const KvnWaitCursor kursor;
                      dmFirmy()->FirmyDoHistorii(nullptr);
                  }
                  ShowMsg(QStringLiteral("Przepisano"));
              });
    actSprawdzNIP = akcja("actSprawdzNIP", QStringLiteral("Sprawdzenie statusu podmiotu w VAT - na dzisiaj"),
                          zNip, [this] { SprawdzenieNip(); });
    actSprawdzNIPNaDzien = akcja("actSprawdzNIPNaDzien",
                                 QStringLiteral("Sprawdzenie statusu podmiotu w VAT - na wskazany dzień"),
                                 zNip, [this] { SprawdzenieNipNaDzien(); });
    actHistoriaSprawdzenNIP =
        akcja("actHistoriaSprawdzenNIP", QStringLiteral("Historia sprawdzania statusu podmiotu w VAT"), zNip,
              [this] { dmFirmy()->HistoriaSprawdzaniaNIP(); });
    actSprawdzNipPrzegladarka = akcja("actSprawdzNipPrzegladarka",
                                      QStringLiteral("Sprawdzenie statusu podmiotu w VAT - w przeglądarce"),
                                      zNip, [this] { SprawdzenieNipPrzegladarka(); });
    actDaneRegon = akcja("actDaneRegon", QStringLiteral("Dane o firmie w systemie REGON (wg NIP)"), zNip,
                         [this] { PobierzDaneRegon(); });
    actPelnyRegon = akcja("actPelnyRegon", QStringLiteral("Pełne dane o firmie w systemie REGON (wg REGON)"),
                          QStringLiteral("[FORM]\nISDATA\nJESTREGON\n"), [this] { PobierzDanePelnyRegon(); });
    actPodatnikNIP = akcja("actPodatnikNIP", QStringLiteral("Konta bankowe i inne dane wg NIP"), zNip,
                           [this] { PodatnikNIP(Dzis()); });
    actPodatnikNIPNaDzien =
        akcja("actPodatnikNIPNaDzien", QStringLiteral("Konta bankowe i inne dane wg NIP na podany dzień"),
              zNip, [this] {
                  const QDate dzien = AskForDate(Dzis(), Dzis());
                  if (dzien.isValid())
                      PodatnikNIP(dzien);
              });
    actHistoriaSprawdzenKonta =
        akcja("actHistoriaSprawdzenKonta", QStringLiteral("Historia pobierania / sprawdzania kont bankowych"),
              zNip, [this] { dmFirmy()->HistoriaSprawdzaniaKont(); });
    actPowiadomienia = akcja(
        "actPowiadomienia", QStringLiteral("Wysłane/odebrane powiadomienia SMS i e-mail"),
        QStringLiteral("[FORM]\nISDATA\n!EDIT\n"), [this] {
            QPointer<TdlgPowiadomieniaPacjenta> dialog;
            ExecuteDialog(dialog, {-dmFirmy()->KluczFirmy(), OpisFirmyZAdresem(dmFirmy()->KluczFirmy())});
        });
    actKodTeryt = akcja("actKodTeryt", QString(), QString(), [this] {
        const QString kod = TtrSeekKodTeryt::Wybierz(FskKodTeryt);
        if (kod.isEmpty())
            return;
        KvnDataSet& f = *dmFirmy()->Firmy();
        f.Edit();
        f.FieldByName(QStringLiteral("ADRKODTERYT")).SetAsString(kod);
    });
    actBezKodTeryt = akcja("actBezKodTeryt", QString(), QString(), [this] {
        KvnDataSet& f = *dmFirmy()->Firmy();
        f.Edit();
        f.FieldByName(QStringLiteral("ADRKODTERYT")).Clear();
    });
    btnKodTeryt->setDefaultAction(actKodTeryt);
    btnBezKodTeryt->setDefaultAction(actBezKodTeryt);
    btnKodTeryt->setText(QStringLiteral("..."));
    btnBezKodTeryt->setText(QStringLiteral("X"));

    auto* menu = new QMenu(btnNip);
    menu->addActions(
        {actSprawdzNIP, actSprawdzNIPNaDzien, actHistoriaSprawdzenNIP, actSprawdzNipPrzegladarka});
    menu->addSeparator();
    menu->addActions({actDaneRegon, actPelnyRegon});
    menu->addSeparator();
    menu->addActions({actPodatnikNIP, actPodatnikNIPNaDzien});
    mnKontaNaDzis = menu->addMenu(QStringLiteral("Sprawdzenie wg NIP konta bankowego"));
    mnKontaNaDzis->setObjectName(QStringLiteral("mnKontaNaDzis"));
    mnKontaNaDzien = menu->addMenu(QStringLiteral("Sprawdzenie wg NIP konta bankowego na podany dzień"));
    mnKontaNaDzien->setObjectName(QStringLiteral("mnKontaNaDzien"));
    menu->addAction(actHistoriaSprawdzenKonta);
    btnNip->setMenu(menu);
    btnNip->show();

    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(actFirmyDoHistorii);
    mnVorn = new QMenu(QStringLiteral("VORN"), this);
    mnVorn->addActions({actFirmaDoSerwera, actIdentTarselFirmy});
    addAction(mnVorn->menuAction());
    addAction(actPowiadomienia);
}

TfrmFirmy::~TfrmFirmy() {
    ReleaseForm(FskCentrala);
    ReleaseForm(FskKodTeryt);
}

bool TfrmFirmy::eventFilter(QObject* AObiekt, QEvent* AZdarzenie) {
    if (AObiekt == Centrala && AZdarzenie->type() == QEvent::MouseButtonDblClick)
        PokazPowiazana(Pole("CENTRALA").toInt());
    return TfrmFirmyTemplate::eventFilter(AObiekt, AZdarzenie);
}

void TfrmFirmy::PokazPowiazana(int AKlucz) {
    if (AKlucz <= 0 || !JestFirma() || GetFormState(QStringLiteral("EDIT")))
        return;
    TdmFirmy& firmy = *dmFirmy();
    if (firmy.Firmy()->State() != KvnDataSetState::Browse)
        return;
    firmy.SetKluczFirmy(AKlucz);
    firmy.PodlaczOddzialy();
    OdswiezMenuKont();
    KvnTestForm();
}

bool TfrmFirmy::JestFirma() const {
    const TKvnClientDataSet* f = dmFirmy() ? dmFirmy()->Firmy() : nullptr;
    return MaWiersz(f);
}

QString TfrmFirmy::Pole(const char* AKolumna) const {
    if (!JestFirma())
        return {};
    const KvnField* f = dmFirmy()->Firmy()->FindField(QString::fromLatin1(AKolumna));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

void TfrmFirmy::Install() {
    const bool pierwsza = !Installed();
    if (pierwsza) {
        TdmDataBase* db = TdmDataBase::Global();
        const TKvnProgram* program = TKvnProgram::Current();
        actFirmyDoHistorii->setVisible(db && db->Dokumenty() && db->WersjaDokumentow() >= 15 && program &&
                                       program->UserId.toUpper() == u"SYSDBA");
    }
    TfrmFirmyTemplate::Install();
    mnVorn->menuAction()->setVisible(GetFormState(QStringLiteral("VORN")));
    if (pierwsza) {
        TdmFirmy& firmy = *dmFirmy();
        firmy.PodlaczKonta();
        auto* konta = new KvnDataSource(this);
        konta->SetDataSet(firmy.KontaBankowe());
        KontaBankowe->SetDataSource(konta);
        firmy.Firmy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                              QStringLiteral("FINANSOWE"), true);
        firmy.PodlaczanieOddzialow = true;
        firmy.PodlaczOddzialy();
        auto* oddzialy = new KvnDataSource(this);
        oddzialy->SetDataSet(firmy.Oddzialy());
        Oddzialy->SetDataSource(oddzialy);
        Blokada->SetDataSource(firmy.srcFirmy());
        Uwagi->SetDataSource(firmy.srcFirmy());
        const auto poZmianie = [this](KvnDataSet&) { OdswiezMenuKont(); };
        firmy.Firmy()->AfterScroll = poZmianie;
        firmy.Firmy()->AfterPost = poZmianie;
    }
    OdswiezMenuKont();
}

void TfrmFirmy::PodlaczCentrale() {
    int wybrana = 0;
    TOpenFormParams params;
    params.Modal = true;
    params.OnSetResult = [&wybrana](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            wybrana = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    OpenForm(FskCentrala, params);
    if (wybrana <= 0)
        return;
    WTransakcji(this, [this, wybrana] { dmFirmy()->PodlaczCentrale(wybrana); });
}

void TfrmFirmy::OdswiezMenuKont() {
    mnKontaNaDzis->clear();
    mnKontaNaDzien->clear();
    QStringList konta;
    const QString konto = Pole("KONTO");
    if (!konto.isEmpty())
        konta << konto;
    if (JestFirma() && dmFirmy()->KontaBankowe() && dmFirmy()->KontaBankowe()->Active()) {
        TKvnMemoFileDataSet& lista = *dmFirmy()->KontaBankowe();
        for (lista.First(); !lista.Eof(); lista.Next()) {
            const QString inne = lista.FieldByName(QStringLiteral("Konto")).AsString().trimmed();
            if (!Cyfry(inne).isEmpty() && Cyfry(inne) != Cyfry(konto))
                konta << inne;
        }
        lista.First();
    }
    for (const QString& k : konta) {
        const QString cyfry = Cyfry(k);
        QAction* dzis = mnKontaNaDzis->addAction(FormatKonta(k));
        dzis->setObjectName(QStringLiteral("menu1") + QString::number(mnKontaNaDzis->actions().size() - 1));
        connect(dzis, &QAction::triggered, this,
                [this, cyfry] { RunReported([&] { PodatnikNIPKonto(Dzis(), cyfry); }); });
        QAction* dzien = mnKontaNaDzien->addAction(FormatKonta(k));
        dzien->setObjectName(QStringLiteral("menu1") + QString::number(mnKontaNaDzien->actions().size() - 1));
        connect(dzien, &QAction::triggered, this, [this, cyfry] {
            RunReported([&] {
                const QDate d = AskForDate(Dzis(), Dzis());
                if (d.isValid())
                    PodatnikNIPKonto(d, cyfry);
            });
        });
    }
    KvnTestForm();
}

void TfrmFirmy::KvnTestForm() {
    TfrmFirmyTemplate::KvnTestForm();
    const bool jest = JestFirma();
    const bool kontoListy = jest && dmFirmy()->KontaBankowe() && dmFirmy()->KontaBankowe()->Active() &&
                            dmFirmy()->KontaBankowe()->RecordCount() > 0;
    SetFormState(QStringLiteral("JESTKONTO"), !Pole("KONTO").isEmpty() || kontoListy);
    btnNip->setEnabled(GetFormState(QStringLiteral("ISDATA")) && (GetFormState(QStringLiteral("JESTNIP")) ||
                                                                  GetFormState(QStringLiteral("JESTREGON"))));
    const bool kontaMenu = GetFormState(QStringLiteral("ISDATA")) &&
                           GetFormState(QStringLiteral("JESTNIP")) &&
                           GetFormState(QStringLiteral("JESTKONTO"));
    mnKontaNaDzis->setEnabled(kontaMenu);
    mnKontaNaDzien->setEnabled(kontaMenu);
    const bool grupaU = Pole("GRUPA") == u"U";
    if (wKodUS) {
        wKodUS->setVisible(grupaU);
        if (QWidget* l = UkladOpisu()->labelForField(wKodUS))
            l->setVisible(grupaU);
    }
    const bool edycja = GetFormState(QStringLiteral("EDIT"));
    const bool moznaEdytowac =
        GetFormState(QStringLiteral("CANEDIT")) && GetUserState(QStringLiteral("EDIT"));
    const int centrala = Pole("CENTRALA").toInt();
    btnCentrala->setVisible(jest && !edycja && moznaEdytowac && centrala == 0);
    btnBezCentrali->setVisible(jest && !edycja && moznaEdytowac && centrala > 0);
    btnKodTeryt->setVisible(jest && moznaEdytowac);
    btnBezKodTeryt->setVisible(jest && moznaEdytowac && !Pole("ADRKODTERYT").isEmpty());
    if (mnVorn)
        mnVorn->menuAction()->setVisible(GetFormState(QStringLiteral("VORN")));
}

int PokazFirme(QWidget* AParent, int AFirma, bool ANowa) {
    (void)AParent;
    QPointer<TfrmFirmy> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {ANowa ? 0 : AFirma}, .Modal = true});
    if (!okno)
        return 0;
    if (ANowa)
        return KluczNowejFirmy;
    return okno->dmFirmy() ? okno->dmFirmy()->KluczFirmy() : 0;
}

} // namespace pharmacy
