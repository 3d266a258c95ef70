#include "orders/windows/fSkierowanie.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "p1/P1PodgladDokumentu.h"
#include "p1/dE_skierowania.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kBladWysylki = QStringLiteral("BŁĄD_WYSYŁKI");

bool Pytanie(const QString& tekst) {
    return KvnInteraction::Current().AskQuestion(tekst);
}

QString UzytkownikNazwa() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserName : QString();
}

} // namespace

TfrmSkierowanie::TfrmSkierowanie(QWidget* parent) : TfrmZleceniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Skierowanie na zewnątrz"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    srcMemo = new KvnDataSource(this);
    srcP1 = new KvnDataSource(this);
    m_p1 = std::make_unique<TdmE_skierowania>();
    BudujStrony();
    BudujAkcjeP1();
}

TfrmSkierowanie::~TfrmSkierowanie() {
    srcMemo->SetDataSet(nullptr);
    srcP1->SetDataSet(nullptr);
    m_podglad.Usun();
}

void TfrmSkierowanie::BudujStrony() {
    auto* form = static_cast<QFormLayout*>(OpisPanel->layout());
    UkryjWykonanie();
    PageControl->setTabText(PageControl->indexOf(tsOpisZlecenia), QStringLiteral("Opis skierowania"));
    // The procedure and the diagnosis the referral carries to P1, chosen in their look-ups.
    const auto wybor = [this, form](const QString& tytul, std::initializer_list<const char*> pola,
                                    QToolButton*& wybierz, QToolButton*& czysc, const char* pole,
                                    const std::function<void()>& AWybor) {
        auto* w = new QWidget(OpisPanel);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (const char* nazwa : pola)
            l->addWidget(PoleTylkoDoOdczytu(w, QString::fromLatin1(nazwa)),
                         QByteArray(nazwa).startsWith("Opis") ? 1 : 0);
        PrzyciskiWyboru(l, wybierz, czysc, AWybor, [this, pole] {
            KvnDataSet& z = *dmZlecenia()->Zlecenia();
            DoEdycji();
            z.FieldByName(QString::fromLatin1(pole)).Clear();
            KvnTestForm();
        });
        form->addRow(tytul, w);
    };
    wybor(QStringLiteral("Procedura (ICD-9)"), {"OpisProcedury"}, btnProcedura, btnProceduraCzysc,
          "PROCEDURA", [this] { WybierzProcedure(); });
    wybor(QStringLiteral("Rozpoznanie (ICD-10)"), {"CHOROBA", "OpisChoroby"}, btnChoroba, btnChorobaCzysc,
          "CHOROBA", [this] { WybierzRozpoznanie(); });
    WierszeTylkoDoOdczytu(
        *form, OpisPanel,
        {{"OpisP1", "P1"}, {"OpisStatusuP1", "Status w P1"}, {"OpisRodzajuP1", "Rodzaj w P1"}});
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(tsOpisZlecenia);
    rmkPodstawaPrzyjecia->setObjectName(QStringLiteral("rmkPodstawaPrzyjecia"));
    tsOpisZlecenia->layout()->addWidget(rmkPodstawaPrzyjecia);

    // The referral's texts by kind: free texts, texts offered to choose from and dictionary codes.
    enum class Rodzaj { Tekst, Podpowiedzi, Pilnosc, Slownik };
    struct Pole {
        const char* pole;
        const char* opis;
        Rodzaj rodzaj = Rodzaj::Tekst;
        QStringList lista = {};
    };
    const QStringList rodzajePorady = {
        QStringLiteral("Proszę o objęcie leczeniem w poradni specjalistycznej."),
        QStringLiteral("Proszę o udzielenie konsultacji specjalistycznej.")};
    const QStringList pilnosc = {QStringLiteral("RUTYNOWE=RUTYNOWE"), QStringLiteral("PILNE!=PILNE!")};
    const auto strona = [this](const QString& tytul, std::initializer_list<Pole> pola) {
        auto* s = new QWidget(PageControl);
        PageControl->addTab(s, tytul);
        auto* f = new QFormLayout(s);
        for (const Pole& p : pola) {
            const QString nazwa = QString::fromLatin1(p.pole);
            if (p.rodzaj == Rodzaj::Pilnosc || p.rodzaj == Rodzaj::Slownik) {
                auto* c = new TKvnDBComboBox(s);
                c->setObjectName(nazwa);
                if (p.rodzaj == Rodzaj::Pilnosc)
                    c->SetLocalDictionary(p.lista);
                else
                    c->SetDictionary(p.lista.value(0));
                c->SetDataSource(srcMemo);
                c->SetDataField(nazwa);
                actCanEdit->RegisterControl(c);
                f->addRow(QString::fromUtf8(p.opis), c);
                continue;
            }
            auto* m = new TKvnDBMemo(s);
            m->setObjectName(nazwa);
            m->SetDataSource(srcMemo);
            m->SetDataField(nazwa);
            m->setMaximumHeight(60);
            actCanEdit->RegisterControl(m);
            if (p.rodzaj == Rodzaj::Tekst) {
                f->addRow(QString::fromUtf8(p.opis), m);
                continue;
            }
            // The offered texts replace the field's text; it may still be written by hand.
            auto* w = new QWidget(s);
            auto* l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(m, 1);
            auto* b = new QToolButton(w);
            b->setObjectName(QStringLiteral("btn") + nazwa);
            b->setText(QStringLiteral("..."));
            b->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(b);
            for (const QString& tekst : p.lista)
                connect(menu->addAction(tekst), &QAction::triggered, m, [m, tekst] {
                    if (m->ReadOnly())
                        return;
                    m->setPlainText(tekst);
                    m->CommitPending();
                });
            b->setMenu(menu);
            l->addWidget(b, 0, Qt::AlignTop);
            m_podpowiedzi << b;
            f->addRow(QString::fromUtf8(p.opis), w);
        }
    };
    strona(QStringLiteral("Skierowanie do specjalisty"),
           {{"Spc_rodzaj", "Rodzaj porady", Rodzaj::Podpowiedzi, rodzajePorady},
            {"Spc_poradnia_kod", "Do poradni", Rodzaj::Slownik, {QStringLiteral("PoradnieSpecjalistyczne")}},
            {"Spc_pilnosc", "Pilność", Rodzaj::Pilnosc, pilnosc},
            {"Spc_cel", "Cel porady"},
            {"Spc_wykonano", "Badania dotychczas wykonane"}});
    strona(QStringLiteral("Skierowanie na badanie / zabieg"),
           {{"Dgn_rodzaj", "Rodzaj badania / zabiegu"},
            {"Dgn_poradnia_kod",
             "Pracownia",
             Rodzaj::Slownik,
             {QStringLiteral("PracownieDiagnostyczneZabiegowe")}},
            {"Dgn_pilnosc", "Pilność", Rodzaj::Pilnosc, pilnosc},
            {"Dgn_cel", "Cel badania / zabiegu"},
            {"Dgn_wykonano", "Badania dotychczas wykonane"}});
    strona(QStringLiteral("Skierowanie do szpitala"),
           {{"Szp_nazwa", "Nazwa szpitala"},
            {"Szp_opis", "Opis"},
            {"Szp_adres", "Adres"},
            {"Szp_oddzial_kod", "Oddział", Rodzaj::Slownik, {QStringLiteral("OddzialySzpitalne")}},
            {"Szp_przyjecie", "Uzg.termin przyj."}});

    tsP1 = new QWidget(PageControl);
    PageControl->addTab(tsP1, QStringLiteral("Komunikacja z systemem P1"));
    auto* p = new QVBoxLayout(tsP1);
    auto* kody = new QWidget(tsP1);
    auto* k = new QFormLayout(kody);
    for (const auto& [pole, tytul] :
         {std::pair{"OpisStatusuP1", "Status"}, std::pair{"P1_KOD_DOSTEPU", "Kod dostępu"},
          std::pair{"P1_KLUCZ", "Klucz dostępu"}}) {
        auto* e = new TKvnDBEdit(kody);
        e->SetDataSource(srcZlecenia);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        k->addRow(QString::fromUtf8(tytul), e);
    }
    cbWPrzegladarce = new QCheckBox(QStringLiteral("W przeglądarce"), kody);
    cbWPrzegladarce->setChecked(true);
    k->addRow(QString(), cbWPrzegladarce);
    p->addWidget(kody);
    gP1 = new TKvnDBGrid(tsP1);
    gP1->setObjectName(QStringLiteral("gP1"));
    gP1->SetDataSource(srcP1);
    for (const auto& [pole, tytul] :
         {std::pair{"DATA", "Data"}, std::pair{"NAZWIMIE_WYSTAWCY", "Kto"},
          std::pair{"OpisOperacji", "Działanie"}, std::pair{"STATUS", "Status w P1"}})
        gP1->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gP1->ColumnsChanged();
    p->addWidget(gP1, 1);
    for (const auto& [pole, tytul] :
         {std::pair{"KOMENTARZE", "Komentarze"}, std::pair{"WERYFIKACJA", "Ostrzeżenia i błędy z P1"}}) {
        p->addWidget(new QLabel(QString::fromUtf8(tytul), tsP1));
        auto* m = new TKvnDBMemo(tsP1);
        m->SetDataSource(srcP1);
        m->SetDataField(QString::fromLatin1(pole));
        m->SetReadOnly(true);
        m->setMaximumHeight(60);
        p->addWidget(m);
    }
    // The remarks page of the template comes last.
    PageControl->tabBar()->moveTab(PageControl->indexOf(tsUwagi), PageControl->count() - 1);
}

void TfrmSkierowanie::BudujAkcjeP1() {
    TKvnActionList* list = ActionList();
    const QString wizyta = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n");
    actUsun->SetActionStates(wizyta +
                             QStringLiteral("!EDIT\nZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n"
                                            "CANEDIT\n!WYSLANEDOP1\n[USER]\nEDIT\n"));
    actCanEdit->SetActionStates(
        wizyta +
        QStringLiteral("ZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nCANEDIT\n!WYSLANEDOP1\n"
                       "[USER]\nEDIT\n"));
    const QString wysylka =
        wizyta + QStringLiteral("ZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n"
                                "CANEDIT\n!P1_ERROR\n!EDIT\nP1\n");
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const struct {
        TKvnAction** akcja;
        const char* tytul;
        const char* rodzaj;
    } wysylki[] = {{&actP1_specjalistyka, "Wyślij do P1 - skierowanie do specjalisty", "SPC"},
                   {&actP1_diagnostyka, "Wyślij do P1 - skierowanie na badanie diagnostyczne", "DGN"},
                   {&actP1_zabieg, "Wyślij do P1 - skierowanie na zabieg", "ZBG"},
                   {&actP1_szpital, "Wyślij do P1 - skierowanie do szpitala", "SZP"}};
    for (const auto& w : wysylki) {
        *w.akcja =
            akcja(QString::fromUtf8(w.tytul), wysylka + QStringLiteral("!WYSLANEDOP1\n[USER]\nEDIT\n"));
        const QString rodzaj = QString::fromLatin1(w.rodzaj);
        (*w.akcja)->OnExecute = [this, rodzaj](QObject*) { Wyslij(rodzaj); };
    }
    // A waiting referral counts as sent, which editing excludes: sending it again asks for every
    // other condition of editing.
    QString ponowna = wysylka;
    ponowna.replace(QStringLiteral("\nCANEDIT\n"), QStringLiteral("\nCANEDIT_SWIAD\n"));
    actP1_ponowneWyslanie = akcja(QStringLiteral("Ponów wysłanie skierowania do systemu P1"),
                                  ponowna + QStringLiteral("OCZEKUJACEWP1\n[USER]\nEDIT\n"));
    actP1_ponowneWyslanie->OnExecute = [this](QObject*) {
        Wyslij(TekstJesliJest(*dmZlecenia()->Zlecenia(), "P1_RODZAJ"));
    };
    actP1_PoBledzie =
        akcja(QStringLiteral("Odczyt danych skierowania po błędzie wysyłki"),
              wizyta + QStringLiteral("ZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n"
                                      "!OCZEKUJACEWP1\nP1_ERROR\n!EDIT\nP1\n[USER]\nEDIT\n"));
    actP1_PoBledzie->OnExecute = [this](QObject*) { PoBledzie(); };
    actP1_odczytSkierowania =
        akcja(QStringLiteral("Pobierz dane o aktualnym statusie skierowania"),
              wizyta + QStringLiteral("!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nWYSLANEDOP1\n!ZREALIZOWANEWP1\n"
                                      "!P1_ANULOWANE\n!EDIT\nP1\n[USER]\nEDIT\n"));
    actP1_odczytSkierowania->OnExecute = [this](QObject*) { OdczytStatusu(); };
    actP1_anulowanie =
        akcja(QStringLiteral("Anuluj skierowanie w P1"),
              wizyta + QStringLiteral("ZLECENIELEKARZA\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n"
                                      "WYSLANEDOP1\n!P1_ERROR\n!ZREALIZOWANEWP1\n!U_REALIZATORA\n"
                                      "!P1_ANULOWANE\n!EDIT\nP1\n[USER]\nEDIT\n"));
    actP1_anulowanie->OnExecute = [this](QObject*) { AnulowanieWP1(); };
    actP1_PokazDokument =
        akcja(QStringLiteral("Pokaż dokument"), QStringLiteral("[FORM]\n!EDIT\nP1_JEST\nP1\n"));
    actP1_PokazDokument->OnExecute = [this](QObject*) { PokazDokument(); };
    for (TKvnAction* a :
         {actP1_specjalistyka, actP1_diagnostyka, actP1_zabieg, actP1_szpital, actP1_ponowneWyslanie,
          actP1_PoBledzie, actP1_odczytSkierowania, actP1_anulowanie, actP1_PokazDokument})
        DodajPrzycisk(a);
    actDrukuj->setText(QStringLiteral("&Drukuj"));

    actDopiszSwiadczenie =
        akcja(QStringLiteral("Dopisz"),
              wizyta + QStringLiteral(
                           "ZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nCANEDIT_SWIAD\n!EDIT\n"
                           "[USER]\nEDIT\n"));
    actDopiszSwiadczenie->setObjectName(QStringLiteral("actDopiszSwiadczenie"));
    actDopiszSwiadczenie->setToolTip(QStringLiteral("Świadczenie NFZ"));
    actDopiszSwiadczenie->OnExecute = [this](QObject*) { DopiszSwiadczenie(); };
    DodajPrzycisk(actDopiszSwiadczenie, QStringLiteral("Świadczenie NFZ"));
    // Only a clinic visit records its services here.
    actDopiszSwiadczenie->AlterVisible = false;
    actDopiszSwiadczenie->setVisible(false);
}

void TfrmSkierowanie::DopiszSwiadczenie() {
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty);
    if (!przychodnia || !przychodnia->dmSwiadczeniaPacjenta())
        return;
    TWybraneSwiadczenie wybrane;
    const int dzis = int(KvnDays::FromDate(KvnClock::Instance().Now().date()));
    if (!TskSwiadczenia::Wybierz(this,
                                 {TVarRec(0), TVarRec(ZakladOrg()), TVarRec(NazwaZakladuOrg()), TVarRec(dzis),
                                  TVarRec(QString()), TVarRec(true)},
                                 wybrane))
        return;
    TdmSwiadczeniaPacjenta& sw = *przychodnia->dmSwiadczeniaPacjenta();
    const int pacjent = przychodnia->Pacjent();
    const int pobyt = przychodnia->Pobyt();
    const int wizyta = przychodnia->Wizyta();
    sw.SwiadczeniaTestNFZiPodpisuBeforeInsert(pacjent, pobyt, wizyta);
    sw.SwiadczeniaPacjentaOtworz(pacjent, pobyt, przychodnia->Zaklad(), wizyta);
    KvnDataSet& uslugi = *sw.SwiadczeniaPacjenta();
    for (uslugi.First(); !uslugi.Eof(); uslugi.Next())
        if (Liczba(uslugi, "SWIADCZENIE") == wybrane.Swiadczenie &&
            Liczba(uslugi, "PRODUKT") == wybrane.Produkt) {
            if (!KvnInteraction::Current().AskQuestion(
                    QStringLiteral("Wybrane świadczenie jest już zarejestrowane\nCzy kontynuować zapis ?")))
                return;
            break;
        }
    try {
        sw.SwiadczeniaPacjentaUtworz(*przychodnia, wybrane.Swiadczenie, wybrane.Umowa, wybrane.Produkt,
                                     wybrane.Wyroznik, wybrane.Punkty, QString(), wybrane.SchemKrotn, {}, {},
                                     przychodnia->RodzajObiektu());
        const int klucz = Liczba(uslugi, "KLUCZ");
        sw.SwiadczeniaZapisz();
        sw.SwiadczeniaPacjentaOtworz(pacjent, pobyt, przychodnia->Zaklad(), wizyta);
        uslugi.Locate(QStringLiteral("KLUCZ"), klucz);
        sw.FakturyZakupuOtworz(klucz, 0);
    } catch (...) {
        sw.SwiadczeniaAnuluj();
        throw;
    }
    przychodnia->Powiadom();
}

bool TfrmSkierowanie::PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka,
                                  QString& ATypDotyczy) const {
    const QString stan = AWizyta.State();
    if (stan == u"WROTNIA") {
        AZakladka = QStringLiteral("WROTNII");
        ATypDotyczy = QStringLiteral("I");
    } else if (stan == u"ODDZIAL" || AWizyta.GrupaZakladow().trimmed() == u"O") {
        AZakladka = QStringLiteral("ODDZIALY");
        ATypDotyczy = QStringLiteral("O");
    } else {
        return false;
    }
    return true;
}

void TfrmSkierowanie::Install() {
    if (!Installed()) {
        SetFormState(QStringLiteral("P1"), true);
        PodlaczZleceniaWizyty();
        srcMemo->SetDataSet(dmZlecenia()->ZleceniaMemo());
        srcP1->SetDataSet(dmZlecenia()->Skierowania_P1());
        KvnDataSet& z = *dmZlecenia()->Zlecenia();
        if (auto* szpital = dynamic_cast<TobjSzpitala*>(FobjDaneWizyty)) {
            KvnDataSet* ruch = szpital->dmRuchSzpitalny()->RuchOddzialowy();
            if (m_p1) {
                m_p1->dmZlecenia = dmZlecenia();
                m_p1->dmPacjenci = szpital->dmPacjenci();
                m_p1->DaneUbezpieczenia = szpital->dmPobyty()->Pobyty();
                m_p1->DaneRozpoznania = ruch;
            }
            if (z.State() == KvnDataSetState::Insert && MaWiersz(ruch))
                UstawLubWyczysc(z, "CHOROBA", TekstJesliJest(*ruch, "CHOROBAZAS1"));
        }
        PageControl->setCurrentIndex(0);
        actDrukuj->setVisible(DrukSzpitalny());
    }
    TfrmZleceniaTemplate::Install();
    FBlokada = Kontekst<TKontekstZlecenia>().Blokada;
    actDopiszSwiadczenie->setVisible(dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty) != nullptr);
    lNa_kiedy->hide();
    Na_kiedy->hide();
    FZleceniaState = dmZlecenia()->Zlecenia()->State();
    // The basis of the referral is edited on the order itself, open only while the referral is.
    KvnDataSet* zlecenia = dmZlecenia()->Zlecenia();
    rmkPodstawaPrzyjecia->SetBlokada(true);
    rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, zlecenia, zlecenia, true,
                                  FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu().trimmed() == u"P", false);
    dmZlecenia()->Skierowania_P1Otwarcie();
    const KvnDataSet& log = *dmZlecenia()->Skierowania_P1();
    m_dokument.clear();
    if (MaWiersz(&log)) {
        auto* d = const_cast<KvnDataSet*>(&log);
        d->First();
        m_dokument = log.FieldByName(QStringLiteral("DOKUMENT")).AsString();
    }
    KvnTestForm();
}

void TfrmSkierowanie::WybierzProcedure() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const int procedura =
        TskProcedury::Wybierz(this, {Liczba(z, "WYK_ZAKLAD"), TekstJesliJest(z, "wyk_NazwaZakladu")});
    if (procedura <= 0)
        return;
    DoEdycji();
    z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
    KvnTestForm();
}

void TfrmSkierowanie::WybierzRozpoznanie() {
    const QString kod = TtrSeekICD10::Wybierz(this).trimmed();
    if (kod.isEmpty())
        return;
    DoEdycji();
    dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("CHOROBA")).SetAsString(kod);
    KvnTestForm();
}

void TfrmSkierowanie::FormCleanup() {
    TfrmZleceniaTemplate::FormCleanup();
    dmZlecenia()->Skierowania_P1Wyczysc();
    m_podglad.Usun();
}

void TfrmSkierowanie::KvnTestForm() {
    TfrmZleceniaTemplate::KvnTestForm();
    SetFormState(QStringLiteral("P1"), m_p1 != nullptr);
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), FobjDaneWizyty != nullptr);
    if (!dmZlecenia())
        return;
    const KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    const QString status = dane ? TekstJesliJest(z, "P1_STATUS") : QString();
    const bool wyslane =
        dane && (!TekstJesliJest(z, "P1_KLUCZ").isEmpty() || !TekstJesliJest(z, "P1_ID_ZADANIA").isEmpty());
    const bool blad = status == kBladWysylki;
    const bool anulowanaWizyta = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    const bool anulowane = dane && TekstJesliJest(z, "ANULOWANO") == u"T";
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), anulowanaWizyta);
    SetFormState(QStringLiteral("ANULOWANEZLECENIE"), anulowane);
    SetFormState(QStringLiteral("WYSLANEDOP1"), wyslane);
    SetFormState(QStringLiteral("OCZEKUJACEWP1"), dane && !TekstJesliJest(z, "P1_ID_ZADANIA").isEmpty());
    SetFormState(QStringLiteral("ZREALIZOWANEWP1"), status == u"ZREALIZOWANE");
    SetFormState(QStringLiteral("U_REALIZATORA"), status == u"U_REALIZATORA");
    SetFormState(QStringLiteral("P1_ERROR"), blad);
    SetFormState(QStringLiteral("P1_ANULOWANE"), status == u"ANULOWANE");
    const QString rodzaj = dane ? TekstJesliJest(z, "P1_RODZAJ") : QString();
    SetFormState(QStringLiteral("P1_SPC"), rodzaj == u"SPC");
    SetFormState(QStringLiteral("P1_DGN"), rodzaj == u"DGN" || rodzaj == u"ZBG");
    SetFormState(QStringLiteral("P1_SZP"), rodzaj == u"SZP");
    SetFormState(QStringLiteral("P1_JEST"), !m_dokument.isEmpty());
    const bool swiad = !FBlokada && dane && GetUserState(QStringLiteral("EDIT")) &&
                       GetFormState(QStringLiteral("ZLECENIEZGABINETU")) && FobjDaneWizyty &&
                       !anulowanaWizyta && !anulowane;
    SetFormState(QStringLiteral("CANEDIT_SWIAD"), swiad);
    const bool canEdit = swiad && !wyslane && !blad;
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    btnProcedura->setVisible(canEdit);
    btnProceduraCzysc->setVisible(canEdit && Liczba(z, "PROCEDURA") > 0);
    btnChoroba->setVisible(canEdit);
    btnChorobaCzysc->setVisible(canEdit && !TekstJesliJest(z, "CHOROBA").isEmpty());
    for (QToolButton* b : std::as_const(m_podpowiedzi))
        b->setEnabled(canEdit);
    if (rmkPodstawaPrzyjecia->dsPodstawa()->DataSet() && rmkPodstawaPrzyjecia->Blokada() == canEdit) {
        rmkPodstawaPrzyjecia->SetBlokada(!canEdit);
        rmkPodstawaPrzyjecia->ActionListKvnTestForm();
    }
}

// --- Sending -------------------------------------------------------------------------------------------

QString TfrmSkierowanie::Dokument(const QString& ARodzaj) {
    if (ARodzaj == u"SPC")
        return m_p1->UtworzSkierSpecjalistyka();
    if (ARodzaj == u"DGN" || ARodzaj == u"ZBG")
        return m_p1->UtworzSkierDiagZab(ARodzaj);
    if (ARodzaj == u"SZP")
        return m_p1->UtworzSkierDoSzpitala();
    throw EKvnError(QStringLiteral("Nieznany rodzaj skierowania : ") + ARodzaj);
}

QString TfrmSkierowanie::Weryfikacja() const {
    return (m_p1->Bledy + m_p1->Ostrzezenia).join(QStringLiteral("\r\n"));
}

void TfrmSkierowanie::DoEdycji() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    if (!Edytowany(z))
        z.Edit();
}

void TfrmSkierowanie::ZapiszSkierowanie() {
    dmZlecenia()->ZleceniaZapisz();
}

void TfrmSkierowanie::Wpis(const QString& AOperacja, const QString& AStatus, const QString& ADokument,
                           bool AZKomentarzami) {
    TdmZlecenia& dm = *dmZlecenia();
    dm.Skierowania_P1Append();
    KvnDataSet& p = *dm.Skierowania_P1();
    UstawLubWyczysc(p, "OPERACJA", AOperacja);
    UstawLubWyczysc(p, "DATA", KvnClock::Instance().Now());
    UstawLubWyczysc(p, "STATUS", AStatus);
    UstawLubWyczysc(p, "NAZWIMIE_WYSTAWCY", UzytkownikNazwa());
    UstawLubWyczysc(p, "DOKUMENT", ADokument);
    if (AZKomentarzami)
        UstawLubWyczysc(p, "KOMENTARZE", m_p1->Komentarze);
    UstawLubWyczysc(p, "WERYFIKACJA", Weryfikacja());
    dm.Skierowania_P1Zapisz();
}

void TfrmSkierowanie::Wyslij(const QString& ARodzaj) {
    if (!Pytanie(QStringLiteral("Czy wysłać skierowanie do systemu P1 ?")))
        return;
    KvnWaitCursor kursor;
    TdmZlecenia& dm = *dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    const int klucz = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const QString dokument = Dokument(ARodzaj);
    if (m_p1->Blad) {
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy przetwarzaniu skierowania")} +
                     m_p1->Bledy);
        return;
    }
    m_dokument = dokument;
    const QString poprzedni = TekstJesliJest(z, "P1_STATUS");
    // What goes to P1 is stored first: until its answer is stored the referral counts as a failed
    // sending, which "Po błędzie" settles with P1.
    WTransakcji(this, [&] {
        DoEdycji();
        UstawLubWyczysc(z, "SKR_ROOT", m_p1->IdentyfikatorP1 + QStringLiteral(".4.1"));
        UstawLubWyczysc(z, "SKR_EXTENSION", m_p1->NumerSkierowania);
        UstawLubWyczysc(z, "P1_RODZAJ", ARodzaj);
        UstawLubWyczysc(z, "P1_STATUS", kBladWysylki);
        ZapiszSkierowanie();
        Wpis(QStringLiteral("WYS"), kBladWysylki, dokument, false);
    });
    const int wpis = dm.Skierowania_P1()->FieldByName(QStringLiteral("LP")).AsInteger();
    QString zadanie = TekstJesliJest(z, "P1_ID_ZADANIA");
    bool zakonczone = false;
    m_zaakceptowane = m_p1->ZapisSkierowania(dokument, zadanie, zakonczone);
    WTransakcji(this, [&] {
        z.Locate(QStringLiteral("KLUCZ"), klucz);
        DoEdycji();
        if (m_p1->Blad) {
            UstawLubWyczysc(z, "P1_STATUS", kBladWysylki);
        } else if (zakonczone) {
            UstawLubWyczysc(z, "P1_ID_ZADANIA", QString());
            UstawLubWyczysc(z, "P1_KOD_DOSTEPU", m_p1->KodDostepu);
            UstawLubWyczysc(z, "P1_KLUCZ", m_p1->Klucz);
            UstawLubWyczysc(z, "P1_STATUS", QStringLiteral("WYSTAWIONE"));
            UstawLubWyczysc(z, "NA_KIEDY", QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0)));
        } else {
            UstawLubWyczysc(z, "P1_ID_ZADANIA", zadanie);
            UstawLubWyczysc(z, "P1_STATUS", poprzedni);
        }
        ZapiszSkierowanie();
        KvnDataSet& log = *dm.Skierowania_P1();
        dm.Skierowania_P1Otwarcie();
        if (log.Locate(QStringLiteral("LP"), wpis)) {
            log.Edit();
            UstawLubWyczysc(log, "STATUS", TekstJesliJest(z, "P1_STATUS"));
            UstawLubWyczysc(log, "WERYFIKACJA", Weryfikacja());
            dm.Skierowania_P1Zapisz();
        }
    });
    KvnTestForm();
    if (m_p1->Blad) {
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy przetwarzaniu skierowania")} +
                     m_p1->Bledy);
        return;
    }
    QStringList tekst{m_zaakceptowane
                          ? QStringLiteral("Skierowanie zostało wysłane i zaakceptowane w P1")
                          : QStringLiteral("Skierowanie zostało wysłane i oczekuje na akceptację w P1")};
    if (m_p1->Ostrzezenie)
        tekst << QStringLiteral("Wystąpiły ostrzeżenia") << m_p1->Ostrzezenia;
    ShowMsgLines(tekst);
}

// The identifiers after a failed sending: found, the referral is issued; P1 answering that it has
// none clears the sending; a failing exchange keeps everything. Each reading is logged.
void TfrmSkierowanie::PoBledzie() {
    if (!Pytanie(QStringLiteral("Czy odczytać dane skierowania w systemie P1 ?")))
        return;
    KvnWaitCursor kursor;
    TdmZlecenia& dm = *dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    const bool odczyt = m_p1->OdczytDanychSkierowania();
    const bool znalezione = odczyt && !m_p1->Blad && !m_p1->Klucz.isEmpty() && !m_p1->KodDostepu.isEmpty();
    const bool brak = !znalezione && !m_p1->Blad;
    WTransakcji(this, [&] {
        if (znalezione) {
            DoEdycji();
            UstawLubWyczysc(z, "P1_ID_ZADANIA", QString());
            UstawLubWyczysc(z, "P1_KOD_DOSTEPU", m_p1->KodDostepu);
            UstawLubWyczysc(z, "P1_KLUCZ", m_p1->Klucz);
            UstawLubWyczysc(z, "P1_STATUS", QStringLiteral("WYSTAWIONE"));
            UstawLubWyczysc(z, "NA_KIEDY", QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0)));
            ZapiszSkierowanie();
        } else if (brak) {
            DoEdycji();
            for (const char* pole : {"P1_ID_ZADANIA", "P1_KOD_DOSTEPU", "P1_KLUCZ", "P1_STATUS", "NA_KIEDY",
                                     "SKR_ROOT", "SKR_EXTENSION", "P1_RODZAJ"})
                z.FieldByName(QString::fromLatin1(pole)).Clear();
            ZapiszSkierowanie();
        }
        Wpis(QStringLiteral("PBL"), TekstJesliJest(z, "P1_STATUS"), m_dokument, false);
    });
    if (brak)
        m_dokument.clear();
    KvnTestForm();
    if (znalezione)
        ShowMsgLines({QStringLiteral("Pobrano dane identyfikacyjne skierowania w P1"),
                      QStringLiteral("można teraz odczytać jego status")});
    else if (brak)
        ShowMsgLines({QStringLiteral("Brak danych skierowania w P1 lub błąd"),
                      QStringLiteral("Usunieto dane o jego wysłaniu")});
    else
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy odczycie danych skierowania")} +
                     m_p1->Bledy);
}

void TfrmSkierowanie::OdczytStatusu() {
    if (!Pytanie(QStringLiteral("Czy pobrać dane o aktualnym statusie skierowania w systemie P1 ?")))
        return;
    KvnWaitCursor kursor;
    TdmZlecenia& dm = *dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    m_p1->OdczytDokumentuSkierowania();
    const QString status = m_p1->Status.trimmed();
    if (!m_p1->Blad && !status.isEmpty()) {
        WTransakcji(this, [&] {
            DoEdycji();
            UstawLubWyczysc(z, "P1_STATUS", status);
            const QString stan = TekstJesliJest(z, "STAN");
            const auto przejdz = [&](const char* nowy, bool zData) {
                if (stan == QString::fromLatin1(nowy))
                    return;
                UstawLubWyczysc(z, "STAN", QString::fromLatin1(nowy));
                UstawLubWyczysc(z, "WYK_DATA", zData ? QVariant(KvnClock::Instance().Now()) : QVariant());
            };
            if (status == u"WYSTAWIONE")
                przejdz("D", false);
            else if (status == u"U_REALIZATORA")
                przejdz("O", false);
            else if (status == u"ZREALIZOWANE")
                przejdz("W", true);
            else if (status == u"ANULOWANE")
                przejdz("R", true);
            ZapiszSkierowanie();
        });
    }
    WTransakcji(this, [&] { Wpis(QStringLiteral("ODC"), m_p1->Blad ? QString() : status, QString(), true); });
    KvnTestForm();
    if (m_p1->Blad) {
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy odczycie danych o statusie")} +
                     m_p1->Bledy);
        return;
    }
    QStringList tekst{QStringLiteral("Odczytano aktualne dane o skierowaniu w P1")};
    if (m_p1->Ostrzezenie)
        tekst << QStringLiteral("Wystąpiły ostrzeżenia") << m_p1->Ostrzezenia;
    ShowMsgLines(tekst);
}

void TfrmSkierowanie::AnulowanieWP1() {
    if (!Pytanie(QStringLiteral("Czy anulować skierowanie w systemie P1 ?")))
        return;
    KvnWaitCursor kursor;
    TdmZlecenia& dm = *dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    QString root;
    QString extension;
    const QString dokument = m_p1->UtworzAnulowanieSkierowania(root, extension);
    if (!m_p1->Blad)
        m_p1->AnulowanieSkierowania(dokument);
    if (m_p1->Blad) {
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy anulowaniu skierowania")} +
                     m_p1->Bledy);
        return;
    }
    WTransakcji(this, [&] {
        DoEdycji();
        UstawLubWyczysc(z, "P1_STATUS", QStringLiteral("ANULOWANE"));
        UstawLubWyczysc(z, "ANULOWANO", QStringLiteral("T"));
        UstawLubWyczysc(z, "STAN", QStringLiteral("R"));
        UstawLubWyczysc(z, "WYK_DATA", KvnClock::Instance().Now());
        ZapiszSkierowanie();
        Wpis(QStringLiteral("ANL"), QStringLiteral("ANULOWANE"), QString(), false);
    });
    KvnTestForm();
    QStringList tekst{QStringLiteral("Skierowanie zostało anulowane w P1")};
    if (m_p1->Ostrzezenie)
        tekst << QStringLiteral("Wystąpiły ostrzeżenia") << m_p1->Ostrzezenia;
    ShowMsgLines(tekst);
}

// --- Showing the document ------------------------------------------------------------------------------

QString TfrmSkierowanie::NazwaArkusza(const QString& AHref) {
    return TP1PodgladDokumentu::NazwaArkusza(AHref);
}

QString TfrmSkierowanie::FolderDokumentow() const {
    return m_podglad.Folder();
}

void TfrmSkierowanie::PokazDokument() {
    if (TdmZlecenia::TransformataP1().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("Brak w systemie transformaty dokumentów P1 (*.xsl)"));
        return;
    }
    m_podglad.Pokaz(m_dokument, cbWPrzegladarce->isChecked());
}
