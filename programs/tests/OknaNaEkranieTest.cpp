#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "invoicing/fFaktury.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "nursing/gZlecenieLeku.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fFarmakoterapiaOddzialu.h"
#include "pharmacy/fObrotyApteczki.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/pDoravizi.h"
#include "programs/prgOddzial.h"
#include "programs/prgRiririvozedu.h"
#include "programs/prgWrotnia.h"
#include "programs/tests/DemoRoadTest.h"
#include "programs/tests/PrzegladOkien.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/ScreenFit.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>

namespace {

// The demo's internal ward: its unit in the ward programs, its store in the pharmacy.
constexpr int kOddzial = 103;
constexpr int kPacjent = 101;
constexpr int kPobyt = 201;

// Items a walk must not run: they end the session or ask for a password.
const QStringList kPominiete = {QStringLiteral("Logowanie do systemu"), QStringLiteral("Zmiana hasła"),
                                QStringLiteral("Wylogowanie z systemu"), QStringLiteral("Koniec pracy")};

// Items that leave the patient or the unit the walk chose.
const QStringList kNaKoniec = {QStringLiteral("Wyczyść"),
                               QStringLiteral("Pobierz pobyt na oddziale (z łóżka)"),
                               QStringLiteral("Pobierz pobyt na oddziale (z listy)"),
                               QStringLiteral("Oddział"),
                               QStringLiteral("Wybierz apteczkę"),
                               QStringLiteral("Izba przyjęć")};

// Every action a person reaches in the main window: the items of the menu bar, the buttons bound
// to actions and the items of the buttons' menus, each once, in the order met.
QList<QAction*> Polecenia(QMainWindow& w) {
    QList<QMenu*> menu;
    QList<QAction*> polecenia;
    const auto dodaj = [&polecenia](QAction* a) {
        if (a && !a->isSeparator() && !a->menu() && !polecenia.contains(a))
            polecenia << a;
    };
    for (QAction* m : w.menuBar()->actions())
        if (m->menu())
            menu << m->menu();
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (auto* k = dynamic_cast<TKvnControl*>(b))
            dodaj(k->KvnAction());
        if (b->menu())
            menu << b->menu();
        if (auto* k = qobject_cast<TKvnBitBtn*>(b); k && k->PopupMenu())
            menu << k->PopupMenu();
    }
    for (qsizetype i = 0; i < menu.size(); ++i)
        for (QAction* pozycja : menu.at(i)->actions()) {
            if (pozycja->menu() && !menu.contains(pozycja->menu()))
                menu << pozycja->menu();
            dodaj(pozycja);
        }
    return polecenia;
}

// The top-level windows shown now.
QSet<QWidget*> Pokazane() {
    QSet<QWidget*> okna;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            okna.insert(w);
    return okna;
}

void Przetworz() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Each window the demo users reach from the four programs' menus, shown on the workstation's
// screen and checked whole: its edge, its controls, its captions and values; the messages the
// walk met are checked for the same texts.
class OknaNaEkranieTest : public DemoRoadTest<TkvnProg> {
protected:
    // Runs in a child process of this suite whose offscreen screen is the workstation's: the
    // screen of the offscreen platform is set when the application starts.
    static bool NaEkranieStanowiska() {
        return QGuiApplication::primaryScreen()->size() == kWorkstationScreen;
    }

    // The running test again in a process of its own whose screen is 1366×768: its verdict is
    // this test's.
    static void UruchomNaEkranieStanowiska() {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile konfiguracja(folder.filePath(QStringLiteral("ekran.json")));
        ASSERT_TRUE(konfiguracja.open(QIODevice::WriteOnly));
        konfiguracja.write(QStringLiteral("{\"screens\": [{\"name\": \"stanowisko\", \"x\": 0, \"y\": 0, "
                                          "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, \"dpr\": 1}]}")
                               .arg(kWorkstationScreen.width())
                               .arg(kWorkstationScreen.height())
                               .toUtf8());
        konfiguracja.close();
        QProcess proces;
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"),
                          QStringLiteral("offscreen:configfile=") + konfiguracja.fileName());
        srodowisko.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        srodowisko.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        proces.setProcessEnvironment(srodowisko);
        proces.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        proces.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
        ASSERT_TRUE(proces.waitForFinished(1500000));
        const QString wynik = QString::fromUtf8(proces.readAll());
        EXPECT_EQ(proces.exitCode(), 0) << wynik.toStdString();
        EXPECT_TRUE(wynik.contains(QStringLiteral("[  PASSED  ] 1 test"))) << wynik.toStdString();
        if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
            std::cout << wynik.toStdString() << std::endl;
    }

    using Utworz = std::function<std::unique_ptr<TkvnProg>(const QStringList&)>;
    using Przygotuj = std::function<void(TkvnProg&, const QList<QAction*>&)>;

    // The states as the windows' timers would set them.
    static void Stany(TkvnProg& w) {
        if (auto* szpitala = dynamic_cast<TprgSzpitalaTemplate*>(&w))
            szpitala->TestujStany();
        w.MainForm()->ActionList()->UpdateFormState(true, true);
    }

    // The program started as the user logs in, maximised, on the unit (and the stay) the walk
    // works in.
    TkvnProg* Rozpocznij(const Utworz& utworz, const QString& programu, const QString& uzytkownik,
                         const Przygotuj& przygotuj) {
        Uruchom(programu, uzytkownik, utworz);
        if (!okno || !okno->IsConnected()) {
            ADD_FAILURE() << "no session";
            return nullptr;
        }
        TkvnProg& w = *okno;
        w.showMaximized();
        Przetworz();
        Stany(w);
        przygotuj(w, Polecenia(w));
        Stany(w);
        Przetworz();
        return &w;
    }

    void Przejdz(const Utworz& utworz, const QString& programu, const QString& uzytkownik,
                 const Przygotuj& przygotuj) {
        SCOPED_TRACE((programu + u' ' + uzytkownik).toStdString());
        TkvnProg* glowne = Rozpocznij(utworz, programu, uzytkownik, przygotuj);
        ASSERT_TRUE(glowne);
        TkvnProg& w = *glowne;
        const auto stany = [&w] { Stany(w); };
        Zapisz(Przeglad(w, programu));
        // Unit items change the session's unit: the walk stays on the one chosen.
        QList<QAction*> polecenia = Polecenia(w);
        // What ends the open stay or unit goes last, so that the patient's windows are reached.
        std::stable_partition(polecenia.begin(), polecenia.end(),
                              [](const QAction* a) { return !kNaKoniec.contains(a->text().remove(u'&')); });
        for (QAction* a : polecenia) {
            const QString tytul = a->text().remove(u'&');
            if (kPominiete.contains(tytul) || a->data().toInt() > 0)
                continue;
            stany();
            if (!a->isEnabled() || !a->isVisible()) {
                // KVN_LISTA_OKIEN lists what the walk ran, what it found disabled and the messages.
                if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
                    std::cout << "niedostępne: " << (programu + QStringLiteral(": ") + tytul).toStdString()
                              << std::endl;
                continue;
            }
            Uruchomione << programu + QStringLiteral(": ") + tytul;
            const QSet<QWidget*> przed = Pokazane();
            const int stron = w.PageDockSite()->count();
            a->trigger();
            Przetworz();
            // What the item opened: windows of their own, and the page docked last.
            for (QWidget* nowe : Pokazane() - przed)
                Zapisz(Przeglad(*nowe, programu + QStringLiteral(" → ") + tytul));
            Zapisz(Przeglad(w, programu + QStringLiteral(" → ") + tytul));
            for (QWidget* nowe : Pokazane() - przed)
                if (nowe != &w)
                    nowe->close();
            for (int i = w.PageDockSite()->count() - 1; i >= stron; --i)
                if (auto* forma = qobject_cast<TkvnForm*>(w.PageDockSite()->widget(i)))
                    forma->close();
            Przetworz();
            if (!okno || !okno->IsConnected())
                break;
        }
        Komunikaty();
        Wyloguj();
    }

    // A step the user takes inside a window of the program: every window it showed is checked,
    // the window itself and the main window with it (a page or an editor the step opened there).
    void Krok(TkvnProg& w, QWidget* forma, const QString& droga, const std::function<void()>& krok) {
        Uruchomione << droga;
        const QSet<QWidget*> przed = Pokazane();
        try {
            krok();
        } catch (const std::exception& e) {
            ADD_FAILURE() << droga.toStdString() << ": " << e.what();
        }
        Stany(w);
        if (auto* f = qobject_cast<TkvnForm*>(forma))
            f->ActionList()->UpdateFormState(true, true);
        Przetworz();
        for (QWidget* nowe : Pokazane() - przed)
            Zapisz(Przeglad(*nowe, droga));
        if (forma)
            Zapisz(Przeglad(*forma, droga));
        Zapisz(Przeglad(w, droga));
    }

    // An action of a window run as its button runs it: enabled first, its fault told as the
    // program tells it.
    static void Wykonaj(TkvnForm& forma, QAction* akcja) {
        forma.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(akcja);
        ASSERT_TRUE(akcja->isEnabled()) << akcja->text().toStdString();
        akcja->trigger();
        forma.ActionList()->UpdateFormState(true, true);
    }

    // The walk leaves windows in the middle of an edit it started ("Nowy"): they close unsaved.
    void Wyloguj() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* forma = qobject_cast<TkvnForm*>(w))
                forma->SetTestEditOnClose(false);
        Zakoncz();
    }

    // The window as a person sees it on the workstation's screen, under the name of the road.
    QStringList Przeglad(QWidget& o, const QString& droga) {
        QStringList bledy;
        for (const QString& b : KvnPrzegladOkien::Przeglad(o))
            bledy << droga + QStringLiteral(": ") + b;
        return bledy;
    }

    void Zapisz(const QStringList& bledy) {
        for (const QString& b : bledy)
            if (!Bledy.contains(b))
                Bledy << b;
    }

    // The messages and questions met so far checked; with ATak the next question is answered
    // "yes" as the user answers the one he expects (keeping a saved document unposted).
    void Komunikaty(bool ATak = false) {
        for (const QString& k : interakcja.Script().Messages() + interakcja.Script().Questions()) {
            Zapisz(KvnPrzegladOkien::ZlyKomunikat(k));
            if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
                std::cout << "komunikat: " << k.toStdString() << std::endl;
        }
        interakcja.Script().Clear();
        if (ATak)
            interakcja.Script().AnswerNext(true);
        Odpowiedzi();
    }

    // Every question answered "no", so that nothing of the demo changes on the way.
    void Odpowiedzi() {
        for (int i = 0; i < 2000; ++i)
            interakcja.Script().AnswerNext(false);
    }

    QStringList Bledy;
    QStringList Uruchomione;
};

// The modal windows of the walk: shown at once, checked, and closed as a person cancelling them.
class ModalneOkna {
public:
    explicit ModalneOkna(std::function<void(QWidget&)> sprawdz) : m_sprawdz(std::move(sprawdz)) {
        KvnModal::Install([this](QWidget& okno) { return Uruchom(okno); });
    }
    ~ModalneOkna() { KvnModal::Install({}); }
    ModalneOkna(const ModalneOkna&) = delete;
    ModalneOkna& operator=(const ModalneOkna&) = delete;

    // The next modal window, once checked, is worked by the step as the user works it (a pick
    // from a look-up) instead of being cancelled; the step answers whether it closed with OK.
    void Potem(KvnModal::Runner krok) { m_kroki.push_back(std::move(krok)); }
    bool Wykorzystane() const { return m_kroki.empty(); }

private:
    bool Uruchom(QWidget& okno) {
        if (m_glebokosc > 0)
            return false;
        ++m_glebokosc;
        okno.show();
        Przetworz();
        m_sprawdz(okno);
        bool ok = false;
        if (!m_kroki.empty()) {
            const KvnModal::Runner krok = std::move(m_kroki.front());
            m_kroki.pop_front();
            ok = krok(okno);
        }
        if (ok) {
            okno.hide();
            Przetworz();
            --m_glebokosc;
            return true;
        }
        if (auto* forma = qobject_cast<TkvnForm*>(&okno))
            forma->SetModalResult(mrCancel);
        else if (auto* dialog = qobject_cast<QDialog*>(&okno))
            dialog->reject();
        okno.hide();
        Przetworz();
        --m_glebokosc;
        return false;
    }

    std::function<void(QWidget&)> m_sprawdz;
    std::deque<KvnModal::Runner> m_kroki;
    int m_glebokosc = 0;
};

QAction* Jednostka(const QList<QAction*>& polecenia, int klucz) {
    for (QAction* a : polecenia)
        if (a->data().toInt() == klucz)
            return a;
    return nullptr;
}

// The demo's internal ward and, in the ward programs, Jan Łukasik's stay on it.
const auto oddzial = [](TkvnProg& w, const QList<QAction*>& polecenia) {
    QAction* jednostka = Jednostka(polecenia, kOddzial);
    ASSERT_TRUE(jednostka);
    jednostka->trigger();
    Przetworz();
    if (auto* oddzialu = dynamic_cast<TprgOddzial*>(&w))
        oddzialu->OtworzPobyt(kPacjent, kPobyt, 0);
    else if (auto* pielegniarki = dynamic_cast<TprgRiririvozedu*>(&w)) {
        // The visit of the stay on the ward, as the nurse's bed or list gives it: her windows
        // work in that visit.
        int pobyt = 0;
        int zaklad = 0;
        int wizyta = 0;
        ASSERT_TRUE(TdmRuchSzpitalny::OtwartyRuchNaOddziale(kPacjent, kOddzial, pobyt, zaklad, wizyta));
        ASSERT_EQ(pobyt, kPobyt);
        pielegniarki->OtworzPobytPielegniarki(kPacjent, pobyt, wizyta, zaklad);
    }
};
// The admission room needs no unit.
const auto izba = [](TkvnProg&, const QList<QAction*>&) {};
// The four programs' main windows.
const auto roduroz = [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); };
const auto wrotnia = [](const QStringList& a) { return std::make_unique<TprgWrotnia>(a); };
const auto riririvozedu = [](const QStringList& a) { return std::make_unique<TprgRiririvozedu>(a); };
const auto doravizi = [](const QStringList& a) { return std::make_unique<TprgDoravizi>(a); };

TEST_F(OknaNaEkranieTest, EveryWindowTheMenusReachFitsTheScreenWithWholeControlsAndPolishTexts) {
    if (!NaEkranieStanowiska()) {
        UruchomNaEkranieStanowiska();
        return;
    }
    Odpowiedzi();
    ModalneOkna modalne([this](QWidget& o) { Zapisz(Przeglad(o, QStringLiteral("okno modalne"))); });

    Przejdz(roduroz, QStringLiteral("Roduroz"), QStringLiteral("ADMINISTRATOR"), oddzial);
    Przejdz(roduroz, QStringLiteral("Roduroz"), QStringLiteral("TWISNIEWSKI"), oddzial);
    Przejdz(wrotnia, QStringLiteral("Wrotnia"), QStringLiteral("ADMINISTRATOR"), izba);
    Przejdz(riririvozedu, QStringLiteral("Riririvozedu"), QStringLiteral("BKACZMAREK"), oddzial);
    Przejdz(doravizi, QStringLiteral("Doravizi"), QStringLiteral("ADMINISTRATOR"), oddzial);

    // The look-ups the ward's drug windows open for a product and for a batch in stock.
    {
        Uruchom(QStringLiteral("Roduroz"), QStringLiteral("ADMINISTRATOR"), roduroz);
        for (TkvnForm* wybor :
             std::initializer_list<TkvnForm*>{new TskProdukty(), new TskStanyMagazynowe()}) {
            std::unique_ptr<TkvnForm> okno(wybor);
            okno->show();
            Przetworz();
            Zapisz(Przeglad(*okno, QStringLiteral("wybór")));
        }
        Wyloguj();
    }

    if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
        std::cout << Uruchomione.join(u'\n').toStdString() << std::endl;
    EXPECT_GT(Uruchomione.size(), 40) << Uruchomione.join(u'\n').toStdString();
    EXPECT_TRUE(Bledy.isEmpty()) << Bledy.size() << " findings\n" << Bledy.join(u'\n').toStdString();
}

// The windows the user opens from inside the programs' floating and docked windows, each reached
// as he reaches it, with a demo row where the window needs one, and checked by the same rules:
// the invoice's line editor, the pharmacy document's lines and their editor, the prescription
// form after a position is saved, the nurse's drugs of an order, the ward's drug issue.
TEST_F(OknaNaEkranieTest, TheWindowsOpenedInsideTheProgramsWindowsFitTheScreenWithPolishTexts) {
    if (!NaEkranieStanowiska()) {
        UruchomNaEkranieStanowiska();
        return;
    }
    Odpowiedzi();
    ModalneOkna modalne([this](QWidget& o) { Zapisz(Przeglad(o, QStringLiteral("okno modalne"))); });
    const auto otwarte = [](TkvnForm* forma, const char* okno) {
        EXPECT_TRUE(forma && forma->isVisible()) << okno;
        return forma && forma->isVisible();
    };

    // A person's invoice: a new header for Jan Łukasik, saved, and its first line in the editor.
    {
        SCOPED_TRACE("faktura");
        auto* w = dynamic_cast<TprgOddzial*>(
            Rozpocznij(roduroz, QStringLiteral("Roduroz"), QStringLiteral("ADMINISTRATOR"), oddzial));
        ASSERT_TRUE(w);
        Krok(*w, nullptr, QStringLiteral("Roduroz: Fakturowanie"), [w] { w->actFakturowanie->trigger(); });
        TfrmFaktury* f = w->FFaktury.data();
        ASSERT_TRUE(otwarte(f, "TfrmFaktury"));
        Krok(*w, f, QStringLiteral("Fakturowanie → Nowy"), [f] { Wykonaj(*f, f->actDokNowy); });
        QRadioButton* osoba = nullptr;
        if (auto* dotyczy = f->findChild<QWidget*>(QStringLiteral("TypDotyczy")))
            for (QRadioButton* r : dotyczy->findChildren<QRadioButton*>())
                if (r->text().remove(u'&') == u"Osoba")
                    osoba = r;
        ASSERT_TRUE(osoba);
        osoba->click();
        modalne.Potem([](QWidget&) {
            SeekResultKey = kPacjent;
            return true;
        });
        Krok(*w, f, QStringLiteral("Fakturowanie → Kontrahent"),
             [f] { Wykonaj(*f, f->actWyborKontrahenta); });
        EXPECT_TRUE(modalne.Wykorzystane());
        Krok(*w, f, QStringLiteral("Fakturowanie → Zapisz"), [f] { Wykonaj(*f, f->actDokZapisz); });
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
        Krok(*w, f, QStringLiteral("Fakturowanie → Nowa pozycja specyfikacji"),
             [f] { Wykonaj(*f, f->actSpcNowa); });
        EXPECT_TRUE(f->pnlEdycjaSpecyfikacji->isVisible()) << "the line editor is on the screen";
        // The demo register posts nothing: the invoice is kept unposted when its window closes.
        Komunikaty(true);
        Wyloguj();
    }

    // The ward's internal issue of the month with its lines, a line in the editor, a new line.
    {
        SCOPED_TRACE("dokument apteczki");
        auto* w = dynamic_cast<TprgDoravizi*>(
            Rozpocznij(doravizi, QStringLiteral("Doravizi"), QStringLiteral("ADMINISTRATOR"), oddzial));
        ASSERT_TRUE(w);
        Krok(*w, nullptr, QStringLiteral("Doravizi: Rozchody"), [w] { w->actRozchody->trigger(); });
        TfrmRozchodyApteczki* r = w->FRozchody.data();
        ASSERT_TRUE(otwarte(r, "TfrmRozchodyApteczki"));
        const QDate dzis = QDate::currentDate();
        Krok(*w, r, QStringLiteral("Rozchody → Szukaj: RW"), [r, dzis] {
            r->OtworzDokumentMagazynowy(QStringLiteral("RW"), QStringLiteral("XXX"), 16142, dzis.month(),
                                        dzis.year());
        });
        ASSERT_GT(r->BiezacyDokumentObrotu(), 0);
        Krok(*w, r, QStringLiteral("Rozchody → Specyfikacja"),
             [r] { r->pcDokument->setCurrentWidget(r->tsSpecyfikacja); });
        EXPECT_GT(r->grPozycje->model()->rowCount(), 0) << "the issue's lines";
        EXPECT_TRUE(r->edProdukt->isVisible()) << "the line editor is on the screen";
        Krok(*w, r, QStringLiteral("Rozchody → Pozycje obrotu: Nowa"), [r] { Wykonaj(*r, r->actPONowa); });
        // Not posted yet in this walk: the issue is kept so when its window closes.
        Komunikaty(true);
        Wyloguj();
    }

    // A prescription whose drug is typed by hand, saved: the form and both grids afterwards.
    {
        SCOPED_TRACE("recepta");
        auto* w = dynamic_cast<TprgOddzial*>(
            Rozpocznij(roduroz, QStringLiteral("Roduroz"), QStringLiteral("TWISNIEWSKI"), oddzial));
        ASSERT_TRUE(w);
        Krok(*w, nullptr, QStringLiteral("Roduroz: Recepty"), [w] { w->actRecepty->trigger(); });
        TfrmRecepty* r = w->FRecepty.data();
        ASSERT_TRUE(otwarte(r, "TfrmRecepty"));
        Krok(*w, r, QStringLiteral("Recepty → Nowa Rp"), [r] { Wykonaj(*r, r->actNowaRecepta); });
        ASSERT_TRUE(r->Produkt->isEnabled() && !r->Produkt->isReadOnly());
        r->Produkt->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(r->Produkt, QStringLiteral("Polopiryna S tabl. 300 mg"));
        auto* dawkowanie = r->findChild<TKvnDBMemo*>(QStringLiteral("mDAWKOWANIE"));
        ASSERT_TRUE(dawkowanie);
        dawkowanie->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(dawkowanie, QStringLiteral("1 tabletka 3 x dziennie"));
        Krok(*w, r, QStringLiteral("Recepty → Zapisz"), [r] { Wykonaj(*r, r->actZapiszPozycje); });
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
        EXPECT_EQ(r->Produkt->text(), QStringLiteral("Polopiryna S tabl. 300 mg"))
            << "the drug typed is kept";
        EXPECT_FALSE(r->NUwagi->isVisible()) << "no page of remarks over the header";
        Komunikaty();
        Wyloguj();
    }

    // The nurse gives the drugs of today's physician order: its positions to choose from.
    {
        SCOPED_TRACE("leki ze zlecenia");
        auto* w = dynamic_cast<TprgRiririvozedu*>(
            Rozpocznij(riririvozedu, QStringLiteral("Riririvozedu"), QStringLiteral("BKACZMAREK"), oddzial));
        ASSERT_TRUE(w);
        Krok(*w, nullptr, QStringLiteral("Riririvozedu: Farmakoterapia"),
             [w] { w->actFarmakoterapia->trigger(); });
        TfrmFarmakoterapiaPielegniarki* f = w->FFarmakoterapiaPielegniarki.data();
        ASSERT_TRUE(otwarte(f, "TfrmFarmakoterapiaPielegniarki"));
        Krok(*w, f, QStringLiteral("Farmakoterapia → Nowy"), [f] { Wykonaj(*f, f->actOMNowy); });
        int pozycji = -1;
        QStringList podac;
        modalne.Potem([&pozycji, &podac](QWidget& okienko) {
            auto* d = dynamic_cast<TdlgZlecenieLeku*>(&okienko);
            if (!d)
                return false;
            pozycji = d->dmZlecenia()->WykazPoz_zlec_lekow()->RecordCount();
            const QAbstractItemModel& model = *d->gPozycje->model();
            for (int k = 0; k < model.columnCount(); ++k)
                if (model.headerData(k, Qt::Horizontal).toString() == u"Podać")
                    for (int r = 0; r < model.rowCount(); ++r)
                        podac << model.index(r, k).data().toString();
            return false;
        });
        Krok(*w, f, QStringLiteral("Farmakoterapia → Ze zlecenia"), [f] { Wykonaj(*f, f->actZeZlecenia1); });
        EXPECT_TRUE(modalne.Wykorzystane());
        EXPECT_GT(pozycji, 0) << "the order's drugs were shown";
        EXPECT_EQ(podac, QStringList(pozycji > 0 ? pozycji : 0, QStringLiteral("Nie")))
            << "nothing chosen yet, told in words";
        Komunikaty();
        Wyloguj();
    }

    // The ward's drug issue to the patient: a new document and a new line from the ward's stock.
    {
        SCOPED_TRACE("podanie leku");
        auto* w = dynamic_cast<TprgOddzial*>(
            Rozpocznij(roduroz, QStringLiteral("Roduroz"), QStringLiteral("BKACZMAREK"), oddzial));
        ASSERT_TRUE(w);
        Krok(*w, nullptr, QStringLiteral("Roduroz: Farmakoterapia"),
             [w] { w->actFarmakoterapia->trigger(); });
        TfrmFarmakoterapiaOddzialu* f = w->FFarmakoterapiaOddzialu.data();
        ASSERT_TRUE(otwarte(f, "TfrmFarmakoterapiaOddzialu"));
        Krok(*w, f, QStringLiteral("Farmakoterapia → Nowy"), [f] { Wykonaj(*f, f->actOMNowy); });
        Krok(*w, f, QStringLiteral("Farmakoterapia → Pozycje obrotu: Nowa"),
             [f] { Wykonaj(*f, f->actPONowa); });
        Komunikaty();
        Wyloguj();
    }

    if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
        std::cout << Uruchomione.join(u'\n').toStdString() << std::endl;
    EXPECT_TRUE(Bledy.isEmpty()) << Bledy.size() << " findings\n" << Bledy.join(u'\n').toStdString();
}

} // namespace
