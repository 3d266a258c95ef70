#include "framework/program/KvnInteraction.h"
#include "programs/pDoravizi.h"
#include "programs/prgOddzial.h"
#include "programs/prgRiririvozedu.h"
#include "programs/prgWrotnia.h"
#include "programs/tests/DemoRoadTest.h"
#include "programs/tests/PrzegladOkien.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/ScreenFit.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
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

    void Przejdz(const std::function<std::unique_ptr<TkvnProg>(const QStringList&)>& utworz,
                 const QString& programu, const QString& uzytkownik,
                 const std::function<void(TkvnProg&, const QList<QAction*>&)>& przygotuj) {
        SCOPED_TRACE((programu + u' ' + uzytkownik).toStdString());
        Uruchom(programu, uzytkownik, utworz);
        ASSERT_TRUE(okno && okno->IsConnected());
        TkvnProg& w = *okno;
        w.showMaximized();
        Przetworz();
        const auto stany = [&w] {
            if (auto* szpitala = dynamic_cast<TprgSzpitalaTemplate*>(&w))
                szpitala->TestujStany();
            w.MainForm()->ActionList()->UpdateFormState(true, true);
        };
        stany();
        QList<QAction*> polecenia = Polecenia(w);
        przygotuj(w, polecenia);
        stany();
        Przetworz();
        Zapisz(Przeglad(w, programu));
        // Unit items change the session's unit: the walk stays on the one chosen.
        polecenia = Polecenia(w);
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

    void Komunikaty() {
        for (const QString& k : interakcja.Script().Messages() + interakcja.Script().Questions()) {
            Zapisz(KvnPrzegladOkien::ZlyKomunikat(k));
            if (qEnvironmentVariableIsSet("KVN_LISTA_OKIEN"))
                std::cout << "komunikat: " << k.toStdString() << std::endl;
        }
        interakcja.Script().Clear();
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

private:
    bool Uruchom(QWidget& okno) {
        if (m_glebokosc > 0)
            return false;
        ++m_glebokosc;
        okno.show();
        Przetworz();
        m_sprawdz(okno);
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
    int m_glebokosc = 0;
};

QAction* Jednostka(const QList<QAction*>& polecenia, int klucz) {
    for (QAction* a : polecenia)
        if (a->data().toInt() == klucz)
            return a;
    return nullptr;
}

TEST_F(OknaNaEkranieTest, EveryWindowTheMenusReachFitsTheScreenWithWholeControlsAndPolishTexts) {
    if (!NaEkranieStanowiska()) {
        // The same test again in a process of its own whose screen is 1366×768.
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
        return;
    }
    Odpowiedzi();
    ModalneOkna modalne([this](QWidget& o) { Zapisz(Przeglad(o, QStringLiteral("okno modalne"))); });

    const auto oddzial = [](TkvnProg& w, const QList<QAction*>& polecenia) {
        QAction* jednostka = Jednostka(polecenia, kOddzial);
        ASSERT_TRUE(jednostka);
        jednostka->trigger();
        Przetworz();
        if (auto* oddzialu = dynamic_cast<TprgOddzial*>(&w))
            oddzialu->OtworzPobyt(kPacjent, kPobyt, 0);
        else if (auto* pielegniarki = dynamic_cast<TprgRiririvozedu*>(&w))
            pielegniarki->OtworzPobytPielegniarki(kPacjent, kPobyt, 0, kOddzial);
    };
    const auto izba = [](TkvnProg&, const QList<QAction*>&) {};
    const auto roduroz = [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); };
    const auto wrotnia = [](const QStringList& a) { return std::make_unique<TprgWrotnia>(a); };
    const auto riririvozedu = [](const QStringList& a) { return std::make_unique<TprgRiririvozedu>(a); };
    const auto doravizi = [](const QStringList& a) { return std::make_unique<TprgDoravizi>(a); };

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

} // namespace
