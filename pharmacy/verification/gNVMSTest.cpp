#include "pharmacy/verification/gNVMSTest.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "helpers/medfunc/MedFunc.h"
#include "pharmacy/verification/dNMVS.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "registers/persons/dmOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/shell/KvnChangePassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

int OstatniProdukt = 0;
QString OstatniKodKreskowy;
QString OstatniaSeria;
QDate OstatniaWaznosc;
int OstatnieDzialanie = 1;
bool OstatniAutomat = true;

namespace {

const QString kSekcja = QStringLiteral("NMVS");
const QString kBrakDanych = QStringLiteral("BRAK DANYCH");
const QChar kSeparatorGrupy(29);

const char* const kDzialania[TdmNMVS::kOperacji] = {
    "0=Weryfikacja ",
    "1=Rejestracja pobrania",
    "2=Rejestracja próbki",
    "3=Rejestracja zniszczenia",
    "4=Rejestracja kradzieży",
    "5=Wycofanie rejestracji pobrania",
    "6=Wycofanie rejestracji próbki",
};

// A comment of the library in one line.
QString JednaLinia(const QString& tekst) {
    QStringList linie = QString(tekst).replace(u'\r', u'\n').split(u'\n', Qt::SkipEmptyParts);
    for (QString& l : linie)
        l = l.trimmed();
    linie.removeAll(QString());
    return linie.join(u' ');
}

void Przycisk(QLayout* layout, QWidget* parent, QAction* akcja, const char* nazwa) {
    auto* b = new QPushButton(akcja->text(), parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    QObject::connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
    QObject::connect(akcja, &QAction::changed, b, [b, akcja] {
        b->setEnabled(akcja->isEnabled());
        b->setVisible(akcja->isVisible());
        b->setText(akcja->text());
    });
    b->setEnabled(akcja->isEnabled());
    b->setVisible(akcja->isVisible());
    layout->addWidget(b);
}

QLineEdit* Pole(QFormLayout* form, QWidget* parent, const QString& etykieta, const char* nazwa,
                bool tylkoOdczyt) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(tylkoOdczyt);
    form->addRow(etykieta, e);
    return e;
}

} // namespace

TdlgNVMSTest::TdlgNVMSTest(QWidget* parent) : TdlgDialogs(parent), m_dm(std::make_unique<TdmNMVS>()) {
    FdmNMVS = m_dm.get();
    PodajNoweHaslo = [](const QString& stare, QString& nowe) { return ChangePasswordDialog(stare, nowe); };
    setWindowTitle(QStringLiteral("Identyfikacja leku"));
    resize(980, 760);
    Buduj();
}

TdlgNVMSTest::~TdlgNVMSTest() {
    m_srcOdczyty->SetDataSet(nullptr);
    m_srcGrupy->SetDataSet(nullptr);
}

void TdlgNVMSTest::Buduj() {
    TKvnActionList* lista = ActionList();
    const auto akcja = [lista](const QString& tytul, const char* stany, const char* nazwa) {
        auto* a = new TKvnAction(lista, tytul);
        a->setObjectName(QString::fromLatin1(nazwa));
        if (*stany)
            a->SetActionStates(QStringLiteral("[FORM]\n") + QString::fromLatin1(stany));
        return a;
    };
    actPobierz = akcja(QStringLiteral("&Pobierz"), "JESTKOD\n", "actPobierz");
    actPobierz->OnExecute = [this](QObject*) { PobierzKod(); };
    actWykonaj = akcja(QStringLiteral("&Wykonaj"), "SADANE\nJESTLOGIN\n", "actWykonaj");
    actWykonaj->OnExecute = [this](QObject*) { Wykonaj(false); };
    actWyczysc = akcja(QStringLiteral("wy&Czyść"), "DOCZYSZCZENIA\n", "actWyczysc");
    actWyczysc->OnExecute = [this](QObject*) {
        for (QLineEdit* e : {Kod, edEAN, edOpakowanie, edSeria, edWaznosc})
            e->clear();
        lblNazwa->clear();
        UstawStatus(QString());
        TypKodu->setText(QStringLiteral("GTIN"));
        Kod->setFocus();
        FdmNMVS->OdczytyWyczysc();
    };
    actZapamietajLogin =
        akcja(QStringLiteral("Zapamiętaj login i hasło"), "JESTLOGIN\n", "actZapamietajLogin");
    actZapamietajLogin->OnExecute = [this](QObject*) {
        const bool usun = FLoginZapamietany;
        if (!Question(usun ? QStringLiteral("Czy usunąć dane logowania ?")
                           : QStringLiteral("Czy zapamiętać dane logowania ?")))
            return;
        if (usun)
            ZapiszLogin(QString(), QString());
        else
            ZapiszLogin(edLogin->text(), edHaslo->text());
        ShowMsg(usun ? QStringLiteral("Usunięto") : QStringLiteral("Zapamiętano"));
    };
    actZmienHaslo = akcja(QStringLiteral("Zmień hasło"), "JESTLOGIN\n", "actZmienHaslo");
    actZmienHaslo->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy zmienić hasło w systemie NMVS ?")))
            return;
        QString nowe;
        if (!PodajNoweHaslo || !PodajNoweHaslo(edHaslo->text(), nowe))
            return;
        nowe = nowe.trimmed();
        const QString blad = BladNowegoHasla(nowe);
        if (!blad.isEmpty())
            throw EKvnError(blad);
        Zainstaluj();
        QString error, komentarz;
        if (!FdmNMVS->NVMSZmianaHasla(edHaslo->text(), nowe, error, komentarz))
            throw EKvnError(error);
        if (FLoginZapamietany)
            ZapiszLogin(edLogin->text(), nowe);
        else
            edHaslo->setText(nowe);
        ShowMsg(JednaLinia(komentarz).isEmpty() ? QStringLiteral("Hasło zmieniono") : JednaLinia(komentarz));
    };

    actPobierzGrupe = new TKvnDBAction(lista, QStringLiteral("Pobierz dane do grupowego wysłania"));
    actPobierzGrupe->setObjectName(QStringLiteral("actPobierzGrupe"));
    actPobierzGrupe->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy pobrać dane grupowej wysyłki ?")))
            throw EKvnAbort();
        for (QLineEdit* e : {Kod, edEAN, edOpakowanie, edSeria, edWaznosc})
            e->clear();
        lblNazwa->clear();
        UstawStatus(QString());
    };
    actPobierzGrupe->InsideTransaction = [this](QObject*) { PobierzGrupe(); };
    actPobierzGrupe->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Dane pobrane")); };
    actPobierzGrupe->AfterRollback = [this](QObject*) {
        FdmNMVS->OdczytyAnuluj();
        FdmNMVS->GrupyAnuluj();
        FdmNMVS->OdczytyWyczysc();
        FdmNMVS->GrupyWyczysc();
    };

    actWyslijGrupe = akcja(QStringLiteral("Wyślij bieżącą grupę do ponownego sprawdzenia"),
                           "GRUPADOWYSLANIA\n", "actWyslijGrupe");
    actWyslijGrupe->OnExecute = [this](QObject*) { WyslijGrupe(); };

    actWynikiGrupy = new TKvnDBAction(lista, QStringLiteral("Odbierz wyniki sprawdzenia"));
    actWynikiGrupy->setObjectName(QStringLiteral("actWynikiGrupy"));
    actWynikiGrupy->SetActionStates(QStringLiteral("[FORM]\nGRUPADOPOBRANIA\n"));
    actWynikiGrupy->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy odebrać wyniki sprawdzenia ?")))
            throw EKvnAbort();
    };
    actWynikiGrupy->InsideTransaction = [this](QObject*) { WynikiGrupy(); };
    const auto odblokuj = [this] {
        grdOdczyty->setEnabled(true);
        grdGrupy->setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    actWynikiGrupy->AfterCommit = [this, odblokuj](QObject*) {
        odblokuj();
        if (FOk)
            ShowMsg(JednaLinia(FKomentarz).isEmpty() ? QStringLiteral("Dane pobrano")
                                                     : JednaLinia(FKomentarz));
        else
            ShowMsgList({QStringLiteral("Wystąpił błąd"), FError});
    };
    actWynikiGrupy->AfterRollback = [this, odblokuj](QObject*) {
        odblokuj();
        FdmNMVS->OdczytyAnuluj();
        FdmNMVS->GrupyAnuluj();
        if (MaWiersz(FdmNMVS->Grupy()))
            FdmNMVS->OdczytyGrupyOtworz(Liczba(FdmNMVS->Grupy(), "KLUCZ"));
    };

    const auto ping = [this, &akcja](const char* tytul, const char* nazwa, const char* ok,
                                     bool (TdmNMVS::*wywolanie)(QString&)) {
        TKvnAction* a = akcja(QString::fromLatin1(tytul), "", nazwa);
        a->setVisible(false);
        a->OnExecute = [this, ok, wywolanie](QObject*) {
            Zainstaluj();
            QString blad;
            ShowMsg((FdmNMVS->*wywolanie)(blad) ? QString::fromLatin1(ok) : blad);
        };
        return a;
    };
    actPingSupport =
        ping("Ping support", "actPingSupport", "PingSupport_pack OK", &TdmNMVS::NVMSPingSupport_pack);
    actPingSingle = ping("Ping s.pack", "actPingSingle", "PingSingle_pack OK", &TdmNMVS::NVMSPingSingle_pack);
    actPingMixed = ping("Ping mix-bulk", "actPingMixed", "PingMixed_bulk OK", &TdmNMVS::NVMSPingMixed_bulk);

    // --- Controls ----------------------------------------------------------------------------------
    auto* splitter = new QSplitter(Qt::Vertical, this);
    pgcStrony = new QTabWidget(splitter);
    pgcStrony->setObjectName(QStringLiteral("pgcStrony"));

    auto* indywidualna = new QWidget(pgcStrony);
    auto* uklad = new QHBoxLayout(indywidualna);
    auto* form = new QFormLayout();
    edLogin = Pole(form, indywidualna, QStringLiteral("Login"), "edLogin", false);
    edHaslo = Pole(form, indywidualna, QStringLiteral("Hasło"), "edHaslo", false);
    edHaslo->setEchoMode(QLineEdit::Password);
    edHaslo->installEventFilter(this);
    Kod = Pole(form, indywidualna, QStringLiteral("DataMatrix"), "Kod", false);
    TypKodu = Pole(form, indywidualna, QStringLiteral("Typ kodu"), "TypKodu", true);
    TypKodu->setText(QStringLiteral("GTIN"));
    edEAN = Pole(form, indywidualna, QStringLiteral("EAN"), "edEAN", true);
    edOpakowanie = Pole(form, indywidualna, QStringLiteral("Opakowanie"), "edOpakowanie", true);
    edSeria = Pole(form, indywidualna, QStringLiteral("Seria"), "edSeria", true);
    edWaznosc = Pole(form, indywidualna, QStringLiteral("Ważność"), "edWaznosc", true);
    lblNazwa = new QLabel(indywidualna);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    form->addRow(QStringLiteral("Nazwa leku"), lblNazwa);
    lblStatus = new QLabel(indywidualna);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont gruba = lblStatus->font();
    gruba.setBold(true);
    lblStatus->setFont(gruba);
    form->addRow(QStringLiteral("Status"), lblStatus);
    Dzialanie = new QComboBox(indywidualna);
    Dzialanie->setObjectName(QStringLiteral("Dzialanie"));
    for (const char* d : kDzialania)
        Dzialanie->addItem(QString::fromUtf8(d));
    form->addRow(QStringLiteral("Działanie"), Dzialanie);
    Automat = new QCheckBox(QStringLiteral("Automatycznie wykonuj działanie po pobraniu kodu"), indywidualna);
    Automat->setObjectName(QStringLiteral("Automat"));
    form->addRow(Automat);
    uklad->addLayout(form, 1);
    auto* przyciski = new QVBoxLayout();
    for (auto [a, n] : {std::pair<QAction*, const char*>{actPobierz, "btnPobierz"},
                        {actWykonaj, "btnWykonaj"},
                        {actWyczysc, "btnWyczysc"},
                        {actZapamietajLogin, "btnZapamietajLogin"},
                        {actZmienHaslo, "btnZmienHaslo"},
                        {actPingSupport, "btnPingSupport"},
                        {actPingSingle, "btnPingSingle"},
                        {actPingMixed, "btnPingMixed"}})
        Przycisk(przyciski, indywidualna, a, n);
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    pgcStrony->addTab(indywidualna, QStringLiteral("Weryfikacja indywidualna"));

    auto* grupowa = new QWidget(pgcStrony);
    auto* ukladGrupy = new QVBoxLayout(grupowa);
    auto* uwaga1 = new QLabel(
        QStringLiteral(
            "UWAGA : Działania na tej zakładce służą do powtórnego wysłania zapytań, które wcześniej nie "
            "powiodły się z powodu braku połączenia z internetem lub innych błędów. Odbywa się to w trzech "
            "krokach odpowiadających poniższym przyciskom. Obsługiwane są zawsze dane tylko z ostatniego "
            "tygodnia"),
        grupowa);
    uwaga1->setWordWrap(true);
    ukladGrupy->addWidget(uwaga1);
    m_srcGrupy = new KvnDataSource(this);
    m_srcGrupy->SetDataSet(&FdmNMVS->Grupy());
    grdGrupy = new TKvnDBGrid(grupowa);
    grdGrupy->setObjectName(QStringLiteral("grdGrupy"));
    grdGrupy->SetDataSource(m_srcGrupy);
    grdGrupy->AddColumn(QStringLiteral("Utworzono"), QStringLiteral("Utworzono"));
    grdGrupy->AddColumn(QStringLiteral("Wyslano"), QStringLiteral("Wysłano"));
    grdGrupy->AddColumn(QStringLiteral("Pobrano"), QStringLiteral("Pobrano"));
    grdGrupy->AddColumn(QStringLiteral("Poprawnosc"), QStringLiteral("Poprawność"));
    grdGrupy->SetReadOnly(true);
    ukladGrupy->addWidget(grdGrupy, 1);
    auto* przyciskiGrupy = new QHBoxLayout();
    Przycisk(przyciskiGrupy, grupowa, actPobierzGrupe, "btnPobierzGrupe");
    Przycisk(przyciskiGrupy, grupowa, actWyslijGrupe, "btnWyslijGrupe");
    Przycisk(przyciskiGrupy, grupowa, actWynikiGrupy, "btnWynikiGrupy");
    ukladGrupy->addLayout(przyciskiGrupy);
    auto* uwaga2 =
        new QLabel(QStringLiteral("UWAGA : Zalecane jest, aby pomiędzy wysłaniem danych do ponownego "
                                  "sprawdzenia a odbiorem wyników minęła conajmniej JEDNA minuta. "),
                   grupowa);
    uwaga2->setWordWrap(true);
    ukladGrupy->addWidget(uwaga2);
    pgcStrony->addTab(grupowa, QStringLiteral("Weryfikacja grupowa po błędach komunikacji"));

    auto* dol = new QTabWidget(splitter);
    dol->setObjectName(QStringLiteral("pgcWykaz"));
    m_srcOdczyty = new KvnDataSource(this);
    m_srcOdczyty->SetDataSet(&FdmNMVS->Odczyty());
    grdOdczyty = new TKvnDBGrid(dol);
    grdOdczyty->setObjectName(QStringLiteral("grdOdczyty"));
    grdOdczyty->SetDataSource(m_srcOdczyty);
    for (auto [pole, tytul] : {std::pair<const char*, const char*>{"Wykonano", "Czas"},
                               {"PROCEDURA", "Działanie"},
                               {"BLAD", "Błąd"},
                               {"Poprawnosc", "Poprawnie"},
                               {"KOD_KRESKOWY", "EAN"},
                               {"SERIA", "Seria"},
                               {"NR_OPAK", "Nr opakowania"},
                               {"VORN_STATUS", "Status"},
                               {"NMVS_PRZYCZYNA", "Przyczyna"}})
        grdOdczyty->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    grdOdczyty->SetReadOnly(true);
    dol->addTab(grdOdczyty, QStringLiteral("Wykaz weryfikacji "));
    memUwagi = new QPlainTextEdit(dol);
    memUwagi->setObjectName(QStringLiteral("memUwagi"));
    memUwagi->setReadOnly(true);
    dol->addTab(memUwagi, QStringLiteral("Uwagi"));
    memBledy = new QPlainTextEdit(dol);
    memBledy->setObjectName(QStringLiteral("memBledy"));
    memBledy->setReadOnly(true);
    dol->addTab(memBledy, QStringLiteral("Błędy"));
    splitter->addWidget(pgcStrony);
    splitter->addWidget(dol);
    DataLayout()->addWidget(splitter, 1);
    btnCancel()->hide();

    m_srcOdczyty->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            PokazPamiec();
    };
    // A scanner sends the group separator as character 29: it reads as the "^" the parser knows.
    connect(Kod, &QLineEdit::textChanged, this, [this](const QString& tekst) {
        if (!tekst.contains(kSeparatorGrupy))
            return;
        const int kursor = Kod->cursorPosition();
        Kod->setText(QString(tekst).replace(kSeparatorGrupy, u'^'));
        Kod->setCursorPosition(kursor);
    });
    connect(Kod, &QLineEdit::returnPressed, this, [this] {
        ActionList()->UpdateFormState(true, true);
        if (actPobierz->isEnabled())
            actPobierz->trigger();
    });
}

// --- Rules -------------------------------------------------------------------------------------------

QString TdlgNVMSTest::BladNowegoHasla(const QString& AHaslo) {
    if (AHaslo.size() < 8)
        return QStringLiteral("Minimalna długość hasła to 8 znaków");
    bool male = false, duze = false, cyfry = false, inne = false;
    for (const QChar c : AHaslo) {
        if (c.isDigit())
            cyfry = true;
        else if (c.isLower())
            male = true;
        else if (c.isUpper())
            duze = true;
        else if (!c.isLetter())
            inne = true;
    }
    if (!(male && duze && cyfry && inne))
        return QStringLiteral("W haśle muszą wystąpić małe i duże litery, cyfry oraz znaki specjalne");
    return {};
}

bool TdlgNVMSTest::DzialanieDozwolone(int ADzialanie, const QString& AStatus) {
    if (ADzialanie == TdmNMVS::opWeryfikacja)
        return true;
    if (AStatus.isEmpty())
        return false;
    switch (ADzialanie) {
    case TdmNMVS::opPobranie:
    case TdmNMVS::opProbka:
    case TdmNMVS::opZniszczenie:
    case TdmNMVS::opKradziez:
        return QStringLiteral("BRAK DANYCH;AKTYWNY").contains(AStatus);
    case TdmNMVS::opWycofaniePobrania:
        return QStringLiteral("POBRANY").contains(AStatus);
    case TdmNMVS::opWycofanieProbki:
        return QStringLiteral("PRÓBKA").contains(AStatus);
    default:
        return false;
    }
}

// --- Installation and state ------------------------------------------------------------------------

void TdlgNVMSTest::Install() {
    TdlgDialogs::Install();
    pgcStrony->setCurrentIndex(0);
    TypKodu->setText(QStringLiteral("GTIN"));
    Dzialanie->setCurrentIndex(qBound(0, OstatnieDzialanie, TdmNMVS::kOperacji - 1));
    Automat->setChecked(OstatniAutomat);
    const TKvnParamList& zmienne = PodmiotVariables(0);
    FNumerCert = zmienne.ReadAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_TLS")).trimmed();
    FClientLogin = zmienne.ReadAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_Login")).trimmed();
    if (FNumerCert.isEmpty() || FClientLogin.isEmpty())
        throw EKvnError(QStringLiteral("Brak numeru certyfikatu / loginu do NMVS"));
    const TKvnParamList parametry(TdmNMVS::ParametryOsoby(TdmDataBase::GlobalRequired().UserKey()));
    FUserLogin = parametry.ReadAsString(kSekcja, QStringLiteral("USR")).trimmed();
    // An older value is the password as typed, read as it stands (never decoded, whatever it
    // looks like) and sealed at the next save.
    FPassword = KvnSekrety::OdczytajJawne(parametry.ReadAsString(kSekcja, QStringLiteral("PAS")).trimmed());
    FLoginZapamietany = !FUserLogin.isEmpty() && !FPassword.isEmpty();
    edLogin->setText(FUserLogin);
    edHaslo->setText(FPassword);
    PokazLogin();
}

void TdlgNVMSTest::showEvent(QShowEvent* event) {
    TdlgDialogs::showEvent(event);
    Kod->setFocus();
}

void TdlgNVMSTest::done(int r) {
    OstatnieDzialanie = Dzialanie->currentIndex();
    OstatniAutomat = Automat->isChecked();
    TdlgDialogs::done(r);
}

bool TdlgNVMSTest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edHaslo && event->type() == QEvent::MouseButtonDblClick) {
        edHaslo->setEchoMode(edHaslo->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                        : QLineEdit::Password);
        return true;
    }
    return TdlgDialogs::eventFilter(watched, event);
}

void TdlgNVMSTest::KvnTestForm() {
    TdlgDialogs::KvnTestForm();
    if (!Installed)
        return;
    const auto jest = [](const QLineEdit* e) { return !e->text().isEmpty(); };
    SetFormState(QStringLiteral("JESTLOGIN"), jest(edLogin) && jest(edHaslo));
    SetFormState(QStringLiteral("JESTKOD"), jest(Kod));
    SetFormState(QStringLiteral("SADANE"),
                 jest(edEAN) && jest(edSeria) && jest(edOpakowanie) && jest(edWaznosc));
    SetFormState(QStringLiteral("DOCZYSZCZENIA"), jest(Kod) || jest(edEAN) || jest(edSeria) ||
                                                      jest(edOpakowanie) || jest(edWaznosc) ||
                                                      MaWiersz(FdmNMVS->Odczyty()));
    const TKvnClientDataSet& grupy = FdmNMVS->Grupy();
    const bool grupa = MaWiersz(grupy);
    const bool wyslana = grupa && !grupy.FieldByName(QStringLiteral("DATA_WYSLANIA")).IsNull();
    const bool pobrana = grupa && !grupy.FieldByName(QStringLiteral("DATA_POBRANIA")).IsNull();
    SetFormState(QStringLiteral("GRUPADOWYSLANIA"), grupa && !wyslana);
    SetFormState(QStringLiteral("GRUPADOPOBRANIA"), wyslana && !pobrana);
}

void TdlgNVMSTest::PokazLogin() {
    edLogin->setReadOnly(FLoginZapamietany);
    edHaslo->setReadOnly(FLoginZapamietany);
    actZapamietajLogin->setText(FLoginZapamietany ? QStringLiteral("Usuń login i hasło")
                                                  : QStringLiteral("Zapamiętaj login i hasło"));
}

void TdlgNVMSTest::ZapiszLogin(const QString& ALogin, const QString& AHaslo) {
    const int osoba = TdmDataBase::GlobalRequired().UserKey();
    // Osoby.PRAWA decides rights: a plain user writes only these two lines of his own row, through
    // the server's procedure; the password goes sealed.
    const QString zapisane = KvnSekrety::Zabezpiecz(AHaslo);
    WTransakcji(this, [&] {
        TdmOsoby::ZapiszHasloUslugi(osoba, kSekcja, ALogin, QStringLiteral("USR"));
        TdmOsoby::ZapiszHasloUslugi(osoba, kSekcja, zapisane, QStringLiteral("PAS"));
    });
    FUserLogin = ALogin;
    FPassword = AHaslo;
    FLoginZapamietany = !ALogin.isEmpty() && !AHaslo.isEmpty();
    edLogin->setText(ALogin);
    edHaslo->setText(AHaslo);
    PokazLogin();
}

void TdlgNVMSTest::UstawStatus(const QString& AStatus) {
    lblStatus->setText(AStatus);
    static const QStringList zielone = {QStringLiteral("AKTYWNY"), QStringLiteral("POBRANY"),
                                        QStringLiteral("PRÓBKA"), QStringLiteral("ZNISZCZONY"),
                                        QStringLiteral("SKRADZIONY")};
    QPalette paleta = palette();
    if (zielone.contains(AStatus))
        paleta.setColor(QPalette::WindowText, Qt::darkGreen);
    else if (AStatus == u"NIEAKTYWNY" || AStatus == u"???")
        paleta.setColor(QPalette::WindowText, Qt::red);
    lblStatus->setPalette(paleta);
}

QString TdlgNVMSTest::Status() const {
    return lblStatus->text();
}

void TdlgNVMSTest::PokazPamiec() {
    const TKvnClientDataSet& d = FdmNMVS->Odczyty();
    memUwagi->setPlainText(MaWiersz(d) ? Tekst(d, "NMVS_UWAGI") : QString());
    memBledy->setPlainText(MaWiersz(d) ? Tekst(d, "NMVS_BLAD") : QString());
}

// --- The library connection -----------------------------------------------------------------------

void TdlgNVMSTest::Zainstaluj() {
    if (FInstalowano)
        return;
    const TKvnProgram* program = TKvnProgram::Current();
    const QString wersja = QString::number(program ? program->ProgVersion : 0.0, 'f', 2);
    QString blad;
    if (!FdmNMVS->NVMSInstalacja(FNumerCert, wersja, FClientLogin, edLogin->text(), edHaslo->text(), blad))
        throw EKvnError(blad.isEmpty() ? QStringLiteral("Wystąpił błąd") : blad);
    FInstalowano = true;
}

// --- One pack ------------------------------------------------------------------------------------

void TdlgNVMSTest::PobierzKod() {
    const QString tekst = QString(Kod->text()).replace(kSeparatorGrupy, u'^');
    TKodOpakowania kod;
    if (!RozbierzKodOpakowania(tekst, kod))
        throw EKvnError(QStringLiteral("Nie rozpoznano kodu"));
    TypKodu->setText(kod.Rodzaj);
    edEAN->setText(kod.Numer);
    edSeria->setText(kod.Seria);
    edWaznosc->setText(kod.DataWaznosci);
    edOpakowanie->setText(kod.NumerSeryjny);
    OstatniKodKreskowy = kod.Numer;
    OstatniaSeria = kod.Seria;
    OstatniaWaznosc = TextToDateYMD(kod.DataWaznosci, true);
    OstatniProdukt = 0;
    lblNazwa->clear();
    if (const auto produkt = TdmNMVS::ProduktKoduZNazwa(kod.Numer)) {
        OstatniProdukt = produkt->Klucz;
        lblNazwa->setText(produkt->Nazwa);
    }
    FdmNMVS->GrupyWyczysc();
    FdmNMVS->OdczytyOpakowaniaOtworz(kod.NumerSeryjny, kod.Numer, kod.Seria);
    TKvnClientDataSet& odczyty = FdmNMVS->Odczyty();
    QString status = kBrakDanych;
    if (MaWiersz(odczyty)) {
        odczyty.Last();
        status = Tekst(odczyty, "VORN_STATUS");
    }
    UstawStatus(status);
    if (Automat->isChecked()) {
        FBezKomunikatu = true;
        Wykonaj(true);
    }
}

void TdlgNVMSTest::Wykonaj(bool AAutomatycznie) {
    if (!AAutomatycznie) {
        const int d = Dzialanie->currentIndex();
        const QString nazwa = d >= 0 ? QString::fromUtf8(kDzialania[d]).mid(2) : QString();
        if (!QuestionLines({QStringLiteral("Czy wykonać działanie"), nazwa + QStringLiteral(" ?")}))
            return;
        FBezKomunikatu = false;
    }
    const auto koniec = qScopeGuard([this] { FBezKomunikatu = false; });
    FdmNMVS->GrupyWyczysc();
    // The call stands outside any transaction: the module commits the log row before it and the
    // outcome after it, each on its own.
    WykonajDzialanie();
    PoWykonaniu();
}

void TdlgNVMSTest::WykonajDzialanie() {
    const int d = Dzialanie->currentIndex();
    if (d < 0 || d >= TdmNMVS::kOperacji)
        throw EKvnError(QStringLiteral("Nie wybrano rodzaju działania"));
    if (!DzialanieDozwolone(d, Status()))
        throw EKvnError(QStringLiteral("Działanie niedostępne dla bieżącego statusu opakowania"));
    Zainstaluj();
    QString status = Status();
    QString przyczyna;
    FError.clear();
    FKomentarz.clear();
    FOk = FdmNMVS->NVMSOperacja(d, edEAN->text(), TypKodu->text(), edSeria->text(), edWaznosc->text(),
                                edOpakowanie->text(), FError, status, przyczyna, FKomentarz);
    if (FOk)
        UstawStatus(status.isEmpty() ? QStringLiteral("???") : status);
    if (FBezKomunikatu) {
        Kod->clear();
        Kod->setFocus();
    }
}

void TdlgNVMSTest::PoWykonaniu() {
    if (!FOk)
        ShowMsgList({QStringLiteral("Wystąpił błąd"), FError});
    else if (!JednaLinia(FKomentarz).isEmpty())
        ShowMsg(JednaLinia(FKomentarz));
    else if (!FBezKomunikatu)
        ShowMsg(QStringLiteral("Działanie wykonano"));
    Kod->clear();
    Kod->setFocus();
}

// --- Bulk resend ----------------------------------------------------------------------------------

void TdlgNVMSTest::PobierzGrupe() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QDateTime odKiedy(QDate::currentDate().addDays(-7), QTime(0, 0));
    FdmNMVS->SynchronizacjaGrupy = false;
    FdmNMVS->OdczytyDoGrupyOtworz(odKiedy);
    FdmNMVS->GrupyOtworz(odKiedy);
    TKvnClientDataSet& odczyty = FdmNMVS->Odczyty();
    if (MaWiersz(odczyty)) {
        const int grupa = FetchKey(QStringLiteral("DAJ_WMAGAZYNIE"));
        FdmNMVS->GrupyAppend(grupa);
        FdmNMVS->GrupyZapisz();
        for (odczyty.First(); !odczyty.Eof(); odczyty.Next()) {
            DoEdycji(odczyty);
            odczyty.FieldByName(QStringLiteral("GRUPA_KLUCZ")).SetAsInteger(grupa);
            FdmNMVS->OdczytyZapisz();
        }
    }
    FdmNMVS->SynchronizacjaGrupy = true;
    TKvnClientDataSet& grupy = FdmNMVS->Grupy();
    grupy.Last();
    if (MaWiersz(grupy))
        FdmNMVS->OdczytyGrupyOtworz(Liczba(grupy, "KLUCZ"));
    else
        FdmNMVS->OdczytyWyczysc();
}

void TdlgNVMSTest::WyslijGrupe() {
    if (!Question(QStringLiteral("Czy wysłać dane do ponownego sprawdzenia ?")))
        return;
    Zainstaluj();
    TKvnClientDataSet& grupy = FdmNMVS->Grupy();
    const QString linie = MaWiersz(grupy) ? FdmNMVS->LinieWyslaniaGrupowego() : QString();
    if (linie.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do wysłania"));
    bool zarejestrowano = false;
    QString trans, blad, komentarz;
    const bool wynik = FdmNMVS->NVMSWyslanieGrupowe(TdmNMVS::ClientTransactionId(Liczba(grupy, "KLUCZ")),
                                                    linie, zarejestrowano, trans, blad, komentarz);
    // A call the system did not accept counts as failed, its comment being the reason.
    if (wynik && !zarejestrowano)
        blad = komentarz;
    const bool wyslano = wynik && zarejestrowano;
    DoEdycji(grupy);
    if (wyslano) {
        grupy.FieldByName(QStringLiteral("DATA_WYSLANIA")).SetAsDateTime(QDateTime::currentDateTime());
        UstawLubWyczysc(grupy, "NMVS_UWAGI", komentarz);
        grupy.FieldByName(QStringLiteral("NMVS_BLAD")).Clear();
        UstawLubWyczysc(grupy, "NMVS_TRANS", trans);
    } else {
        UstawLubWyczysc(grupy, "NMVS_BLAD", blad);
    }
    try {
        FdmNMVS->GrupyZapisz();
    } catch (...) {
        FdmNMVS->GrupyAnuluj();
        throw;
    }
    if (wyslano)
        ShowMsg(JednaLinia(komentarz).isEmpty() ? QStringLiteral("Dane wysłano") : JednaLinia(komentarz));
    else
        ShowMsgList({QStringLiteral("Wystąpił błąd"), blad});
}

void TdlgNVMSTest::WynikiGrupy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grdOdczyty->setEnabled(false);
    grdGrupy->setEnabled(false);
    Zainstaluj();
    TKvnClientDataSet& grupy = FdmNMVS->Grupy();
    if (!MaWiersz(grupy))
        throw EKvnError(QStringLiteral("Brak danych do wysłania"));
    bool zarejestrowano = false;
    QString dane, trans;
    FError.clear();
    FKomentarz.clear();
    const bool wynik = FdmNMVS->NVMSPobranieGrupowe(Tekst(grupy, "NMVS_TRANS"), zarejestrowano, dane, trans,
                                                    FError, FKomentarz);
    FOk = wynik && zarejestrowano;
    if (wynik && !zarejestrowano && FError.isEmpty())
        FError = FKomentarz;
    if (FOk)
        FdmNMVS->PrzyjmijWynikiGrupy(dane, FKomentarz);
}
