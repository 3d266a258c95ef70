#include "sickleave/fZwolnienia.h"

#include "sickleave/dZUS_2020.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/pZwolnienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/visit/oDaneWizyty.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/KvnRodzajJednostki.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSystem = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n");
const QString kForm = QStringLiteral("[FORM]\n");
const QString kPoleceniaZus = QStringLiteral("BIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n");

QDateTime Polnoc(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// A duration of at most a day as HH:nn:ss.
QString Czas(const QDateTime& od, const QDateTime& teraz) {
    const qint64 s = od.isValid() ? qMax<qint64>(0, od.secsTo(teraz)) : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600 % 24, 2, 10, QChar(u'0'))
        .arg(s / 60 % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

} // namespace

TfrmZwolnienia::TfrmZwolnienia(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Zwolnienia"));
    resize(970, 656);
    srcPacjenci = new KvnDataSource(this);
    srcZwolnienia = new KvnDataSource(this);
    srcPlatnicy = new KvnDataSource(this);
    srcWysylki = new KvnDataSource(this);
    srcDokumenty = new KvnDataSource(this);
    ActionList()->Params = TKvnParamList(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=RECEPTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    BudujOkno();
    BudujAkcje();
}

TfrmZwolnienia::~TfrmZwolnienia() {
    // The printout reads this window's module.
    delete FprnZwolnienia.data();
    // Unregistering leaves the context's values at zero: the filter is written back after it.
    if (!Installed() || !ParamObject() || !FOpenDataObject)
        return;
    TKvnOpenDataObject& o = *FOpenDataObject;
    const bool tylko = cbTylkoZakladu->isChecked();
    const int warunki = Liczba(o, "WarunkiZwolnienPacjenta");
    const QDateTime od = Data(o, "DataOdZwolnienPacjenta"), doDnia = Data(o, "DataDoZwolnienPacjenta");
    rgWarunki->UnRegisterOpenDataObject(QStringLiteral("OpisWarunkowZwolnienPacjenta"), &o);
    cbTylkoZakladu->UnRegisterOpenDataObject(QStringLiteral("TylkoZwolnieniaBiezacegoZakladu"), &o);
    dOd->UnRegisterOpenDataObject(QStringLiteral("DataOdZwolnienPacjenta"), &o);
    dDo->UnRegisterOpenDataObject(QStringLiteral("DataDoZwolnienPacjenta"), &o);
    o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(warunki);
    o.FieldByName(QStringLiteral("TylkoZwolnieniaBiezacegoZakladu"))->SetAsBoolean(tylko);
    o.FieldByName(QStringLiteral("DataOdZwolnienPacjenta"))->SetAsDateTime(od);
    o.FieldByName(QStringLiteral("DataDoZwolnienPacjenta"))->SetAsDateTime(doDnia);
}

// --- Layout ----------------------------------------------------------------------------------

void TfrmZwolnienia::BudujOkno() {
    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);

    lPacjent = new QLabel(panel);
    lPacjent->setObjectName(QStringLiteral("lPacjent"));
    lPacjent->setStyleSheet(QStringLiteral("color: navy; font-size: 15px;"));
    uklad->addWidget(lPacjent);

    auto* filtr = new QWidget(panel);
    auto* f = new QHBoxLayout(filtr);
    f->setContentsMargins(0, 0, 0, 0);
    rgWarunki = new TKvnRadioGroup(QStringLiteral("Zwolnienia"), filtr);
    rgWarunki->setObjectName(QStringLiteral("rgWarunki"));
    rgWarunki->SetColumns(3);
    rgWarunki->SetLocalDictionary(
        {QStringLiteral("0=Bieżące"), QStringLiteral("1=Wszystko"), QStringLiteral("2=Za okres")});
    f->addWidget(rgWarunki);
    lOd = new QLabel(QStringLiteral("Od"), filtr);
    dOd = new TKvnDate(filtr);
    dOd->setObjectName(QStringLiteral("dOd"));
    lDo = new QLabel(QStringLiteral("Do"), filtr);
    dDo = new TKvnDate(filtr);
    dDo->setObjectName(QStringLiteral("dDo"));
    for (QWidget* w : std::initializer_list<QWidget*>{lOd, dOd, lDo, dDo})
        f->addWidget(w);
    cbTylkoZakladu = new TKvnCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), filtr);
    cbTylkoZakladu->setObjectName(QStringLiteral("cbTylkoZakladu"));
    f->addWidget(cbTylkoZakladu);
    f->addStretch(1);
    uklad->addWidget(filtr);
    rgWarunki->OnClick = [this](QWidget*) { WarunkiZwolnienClick(); };
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget*) { WarunkiZwolnienClick(); };
    cbTylkoZakladu->OnClick = [this](QWidget*) { WarunkiZwolnienClick(); };

    auto* info = new QWidget(panel);
    auto* i = new QHBoxLayout(info);
    i->setContentsMargins(0, 0, 0, 0);
    for (const char* pole : {"DATA", "LekOpis"}) {
        auto* e = new TKvnDBEdit(info);
        e->setObjectName(QStringLiteral("i") + QString::fromLatin1(pole));
        e->SetDataSource(srcZwolnienia);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        i->addWidget(e);
    }
    lPolaczenie = new QLabel(info);
    lPolaczenie->setObjectName(QStringLiteral("lPolaczenie"));
    lPolaczenie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    i->addWidget(lPolaczenie, 1);
    Nawigator = new TKvnDBNavigator(info);
    Nawigator->SetDataSource(srcZwolnienia);
    i->addWidget(Nawigator);
    uklad->addWidget(info);

    pcStrony = new QTabWidget(panel);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    uklad->addWidget(pcStrony, 1);
    auto* wykaz = new QWidget(pcStrony);
    auto* w = new QVBoxLayout(wykaz);
    gZwolnienia = new TKvnDBGrid(wykaz);
    gZwolnienia->setObjectName(QStringLiteral("gZwolnienia"));
    gZwolnienia->SetDataSource(srcZwolnienia);
    gZwolnienia->SetReadOnly(true);
    gZwolnienia->setSelectionBehavior(QAbstractItemView::SelectRows);
    const std::pair<const char*, const char*> kolumny[] = {
        {"DATA", "Data"}, {"LekOpis", "Lekarz"}, {"NazwaZakladu", "Jednostka"}, {"ODDNIA", "Od"},
        {"DODNIA", "Do"}, {"Dni", "Dni"},        {"CHOROBA", "Choroba"},        {"UbNazwiskoImie", "Dla"}};
    for (const auto& [pole, tytul] : kolumny)
        gZwolnienia->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    w->addWidget(gZwolnienia, 1);
    pcZwolnienie = new QTabWidget(wykaz);
    pcZwolnienie->setObjectName(QStringLiteral("pcZwolnienie"));
    pcZwolnienie->addTab(BudujPodstawowe(pcZwolnienie), QStringLiteral("Podstawowe dane zwolnienia"));
    pcZwolnienie->addTab(BudujUzupelniajace(pcZwolnienie), QStringLiteral("Dane uzupełniające"));
    pcZwolnienie->addTab(BudujBledy(pcZwolnienie), QStringLiteral("Obsługa błędnych zwolnień"));
    w->addWidget(pcZwolnienie, 2);
    pcStrony->addTab(wykaz, QStringLiteral("Wykaz zwolnień"));
    pcStrony->addTab(BudujWysylki(pcStrony), QStringLiteral("Wysyłki do ZUS"));

    for (TKvnControl* c : m_edycja + m_tryb + m_bledy + m_dokument)
        c->SetReadOnly(true);
}

QWidget* TfrmZwolnienia::BudujPodstawowe(QWidget* parent) {
    auto* strona = new QWidget(parent);
    auto* g = new QGridLayout(strona);
    int wiersz = 0;
    const auto etykieta = [&](const QString& text, int kolumna = 0) {
        g->addWidget(new QLabel(text, strona), wiersz, kolumna);
    };
    const auto edycja = [&](const char* pole, int kolumna, bool tylkoDoOdczytu = false) {
        auto* e = new TKvnDBEdit(strona);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcZwolnienia);
        e->SetDataField(QString::fromLatin1(pole));
        if (tylkoDoOdczytu)
            e->SetReadOnly(true);
        else
            m_edycja << e;
        g->addWidget(e, wiersz, kolumna);
        return e;
    };
    const auto lista = [&](const char* pole, int kolumna, const QString& slownik, const QStringList& lokalny,
                           QList<TKvnControl*>* grupa) {
        auto* c = new TKvnDBComboBox(strona);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        if (lokalny.isEmpty())
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(lokalny);
        c->SetDataSource(srcZwolnienia);
        c->SetDataField(QString::fromLatin1(pole));
        if (grupa)
            *grupa << c;
        else
            c->SetReadOnly(true);
        g->addWidget(c, wiersz, kolumna);
        return c;
    };
    const auto data = [&](const char* pole, int kolumna, QList<TKvnControl*>& grupa) {
        auto* d = new TKvnDBDate(strona);
        d->setObjectName(QStringLiteral("d") + QString::fromLatin1(pole));
        d->SetDataSource(srcZwolnienia);
        d->SetDataField(QString::fromLatin1(pole));
        grupa << d;
        g->addWidget(d, wiersz, kolumna);
        return d;
    };

    lInformacja = new QLabel(strona);
    lInformacja->setObjectName(QStringLiteral("lInformacja"));
    lInformacja->setStyleSheet(QStringLiteral("color: red;"));
    g->addWidget(lInformacja, wiersz++, 0, 1, 6);
    etykieta(QStringLiteral("Tryb wystawienia"));
    lista("TRYB", 1, {},
          {QStringLiteral("B=Bieżące zwolnienie (domyślnie)"),
           QStringLiteral(
               "A=Utworzone w celu przesłania do ZUS wcześniej wystawionego zwolnienia papierowego")},
          &m_tryb);
    etykieta(QStringLiteral("Przypadek"), 2);
    lista("PRZYPADEK", 3, QStringLiteral("ZwolnieniaPrzypadki"), {}, nullptr);
    g->addWidget(new QLabel(QStringLiteral("(obsługuje program)"), strona), wiersz++, 4);

    etykieta(QStringLiteral("Ubezpieczony (-a)"));
    eUbezpieczony = new TKvnDBButtonedEdit(strona);
    eUbezpieczony->setObjectName(QStringLiteral("eUbezpieczony"));
    eUbezpieczony->SetDataSource(srcZwolnienia);
    eUbezpieczony->SetDataField(QStringLiteral("UbNazwiskoImie"));
    eUbezpieczony->SetReadOnly(true);
    eUbezpieczony->RightButton()->setVisible(false);
    connect(eUbezpieczony->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborUbezpieczonego(); }); });
    g->addWidget(eUbezpieczony, wiersz, 1);
    etykieta(QStringLiteral("Pesel"), 2);
    edycja("UbPesel", 3, true);
    ++wiersz;
    etykieta(QStringLiteral("Dokument"));
    lista("UbTypDowodu", 1, QStringLiteral("ZwolnieniaTypDokumentu"), {}, nullptr);
    edycja("UbDowod", 2, true);
    etykieta(QStringLiteral("Ubezp. w"), 3);
    lista("UBEZPIECZONY", 4, QStringLiteral("ZwolnieniaUbezpieczenie"), {}, &m_edycja);
    ++wiersz;
    etykieta(QStringLiteral("Zwolnienie od"));
    data("ODDNIA", 1, m_edycja);
    etykieta(QStringLiteral("do"), 2);
    data("DODNIA", 3, m_edycja);
    etykieta(QStringLiteral("dni"), 4);
    edycja("Dni", 5, true);
    ++wiersz;
    auto* szpital = new TKvnDBCheckBox(QStringLiteral("W szpitalu od"), strona);
    szpital->setObjectName(QStringLiteral("cbSZPITAL"));
    szpital->ValueChecked = QStringLiteral("1");
    szpital->ValueUnchecked = QStringLiteral("0");
    szpital->SetDataSource(srcZwolnienia);
    szpital->SetDataField(QStringLiteral("SZPITAL"));
    m_edycja << szpital;
    g->addWidget(szpital, wiersz, 0);
    m_szpital << data("SzpitalOd", 1, m_edycja);
    auto* szpitalDo = new QLabel(QStringLiteral("do"), strona);
    g->addWidget(szpitalDo, wiersz, 2);
    m_szpital << szpitalDo << data("SzpitalDo", 3, m_edycja);
    etykieta(QStringLiteral("Chory"), 4);
    lista("WSKAZANIA", 5, QStringLiteral("ZwolnieniaWskazania"), {}, &m_edycja);
    ++wiersz;
    etykieta(QStringLiteral("Kody"));
    for (int k = 1; k <= 4; ++k) {
        const QByteArray pole = "KOD" + QByteArray::number(k);
        lista(pole.constData(), k, QStringLiteral("ZwolnieniaKody"), {}, &m_edycja);
    }
    ++wiersz;
    etykieta(QStringLiteral("Choroba"));
    // The statistical code: a letter and two digits, typed in upper case (Qt's "A" is a letter).
    edycja("CHOROBA", 1)->setInputMask(QStringLiteral(">A<99"));
    etykieta(QStringLiteral("Zwolnienie dla"), 2);
    lista("KREWNY", 3, QStringLiteral("ZwolnieniaPokrewienstwo"), {}, &m_tryb);
    ++wiersz;
    etykieta(QStringLiteral("Firma"));
    edycja("PLT_NAZWA", 1);
    lista("PLT_NIP_TYP", 2, {},
          {QStringLiteral("0=NIP"), QStringLiteral("1=Pesel"), QStringLiteral("2=Paszport")}, &m_edycja);
    edycja("PLT_NIP", 3);
    ++wiersz;
    etykieta(QStringLiteral("Wystawiono"));
    data("DATA", 1, m_tryb);
    etykieta(QStringLiteral("Lekarz"), 2);
    edycja("LekOpis", 3, true);
    etykieta(QStringLiteral("Nr prawa"), 4);
    edycja("LekSymbol", 5, true);
    ++wiersz;
    etykieta(QStringLiteral("Kontynuacja"));
    edycja("OpisKontynuacji", 1, true)->setStyleSheet(QStringLiteral("color: navy;"));
    ++wiersz;
    lOpisZmian = new QLabel(strona);
    lOpisZmian->setObjectName(QStringLiteral("lOpisZmian"));
    lOpisZmian->setStyleSheet(QStringLiteral("color: navy;"));
    lOpisZmian->setWordWrap(true);
    g->addWidget(lOpisZmian, wiersz, 0, 1, 6);
    g->setRowStretch(wiersz + 1, 1);
    return strona;
}

QWidget* TfrmZwolnienia::BudujUzupelniajace(QWidget* parent) {
    auto* strona = new QWidget(parent);
    auto* f = new QFormLayout(strona);
    auto* uzasadnienie = new TKvnDBMemo(strona);
    uzasadnienie->setObjectName(QStringLiteral("mUZASADNIENIE"));
    uzasadnienie->SetDataSource(srcZwolnienia);
    uzasadnienie->SetDataField(QStringLiteral("UZASADNIENIE"));
    m_edycja << uzasadnienie;
    f->addRow(QStringLiteral("Uzasadnienie wstecznego wystawienia zwolnienia"), uzasadnienie);
    // The reasons come from ZUS once the doctor logs in.
    auto* kod = cbKodAnulowania = new TKvnDBComboBox(strona);
    kod->setObjectName(QStringLiteral("cbKODANULOWANIA"));
    kod->setMaxVisibleItems(20);
    kod->SetDataSource(srcZwolnienia);
    kod->SetDataField(QStringLiteral("KODANULOWANIA"));
    auto* przyczyna = new TKvnDBEdit(strona);
    przyczyna->setObjectName(QStringLiteral("ePRZYCZYNAANULOWANIA"));
    przyczyna->SetDataSource(srcZwolnienia);
    przyczyna->SetDataField(QStringLiteral("PRZYCZYNAANULOWANIA"));
    m_edycja << kod << przyczyna;
    auto* anulowanie = new QWidget(strona);
    auto* a = new QHBoxLayout(anulowanie);
    a->setContentsMargins(0, 0, 0, 0);
    a->addWidget(kod);
    a->addWidget(przyczyna, 1);
    f->addRow(QStringLiteral("Przyczyna anulowania zwolnienia"), anulowanie);
    return strona;
}

QWidget* TfrmZwolnienia::BudujBledy(QWidget* parent) {
    auto* strona = new QWidget(parent);
    auto* f = new QFormLayout(strona);
    for (const char* linia :
         {"Niniejsze dane i przyciski służą obsłudze błędów zwolnień  które zostały wystawione u pacjenta "
          "poza "
          "systemem i które należy anulować / poprawić w systemie ZUS",
          "W pierwszej kolejności należy wypełnić zwolnienie zgodnie z błędnym oryginałem i przepisać "
          "(przycisk "
          "poniżej) do błędów",
          "Następnie, jeśli przewidujemy wystawienie nowego zwolnienia w miejsce błędnego, należy wypełnić "
          "zwolnienie poprawnymi danymi",
          "UWAGA : Dane płatnika dla anulowanego zwolnienia pobierane są z opisu w zwolnieniu a nie z "
          "systemu "
          "ZUS"}) {
        auto* l = new QLabel(QString::fromUtf8(linia), strona);
        l->setWordWrap(true);
        f->addRow(l);
    }
    for (const auto& [pole, tytul] :
         {std::pair<const char*, const char*>{"BSERIADOK", "Seria błędnego zwolnienia"},
          std::pair<const char*, const char*>{"BNUMERDOK", "Numer błędnego zwolnienia"}}) {
        auto* e = new TKvnDBEdit(strona);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcZwolnienia);
        e->SetDataField(QString::fromLatin1(pole));
        m_bledy << e;
        f->addRow(QString::fromUtf8(tytul), e);
    }
    return strona;
}

QWidget* TfrmZwolnienia::BudujWysylki(QWidget* parent) {
    auto* strona = new QWidget(parent);
    auto* u = new QVBoxLayout(strona);
    const auto siatka = [&](const QString& tytul, const char* nazwa, KvnDataSource* zrodlo,
                            std::initializer_list<std::pair<const char*, const char*>> kolumny) {
        u->addWidget(new QLabel(tytul, strona));
        auto* g = new TKvnDBGrid(strona);
        g->setObjectName(QString::fromLatin1(nazwa));
        g->SetDataSource(zrodlo);
        g->SetReadOnly(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (const auto& [pole, kolumna] : kolumny)
            g->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(kolumna));
        return g;
    };
    gPlatnicy = siatka(QStringLiteral("  Płatnicy pacjenta"), "gPlatnicy", srcPlatnicy,
                       {{"OpisAktualny", "Aktualny"},
                        {"LP", "Płatnik"},
                        {"OpisPlatnika", "Nazwa płatnika"},
                        {"IdPlatnika", "NIP / Pesel / paszport"},
                        {"OpisPUE", "W PUE"},
                        {"OpisPowiadamianie", "Powiadamiaj"},
                        {"EOpis", "Status wysyłki"}});
    u->addWidget(gPlatnicy, 1);
    connect(gPlatnicy, &QAbstractItemView::doubleClicked, this, [this] {
        if (actAktualnoscPlatnika->isEnabled())
            actAktualnoscPlatnika->trigger();
    });
    gWysylki = siatka(QStringLiteral("  Wysyłki do ZUS"), "gWysylki", srcWysylki,
                      {{"PLATNIK", "Płatnik"},
                       {"WYSYLKA", "Wysyłka"},
                       {"WYSTAWIONO", "Wystawiono"},
                       {"WYSLANO", "Wysłano"},
                       {"OpisPrzypadku", "Status wysyłki"}});
    u->addWidget(gWysylki, 1);
    gDokumenty = siatka(QStringLiteral("  Dokumenty w wysyłce"), "gDokumenty", srcDokumenty,
                        {{"PLATNIK", "Płatnik"},
                         {"WYSYLKA", "Wysyłka"},
                         {"LP", "Lp"},
                         {"RODZAJ", "Rodzaj"},
                         {"ODDNIA", "Od dnia"},
                         {"DODNIA", "Do dnia"},
                         {"OpisStatusu", "Status dokumentu"},
                         {"OPISBLEDU", "Uwagi / błędy"}});
    auto* dokumenty = new QWidget(strona);
    auto* d = new QHBoxLayout(dokumenty);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(gDokumenty, 1);
    auto* dokument = new QWidget(dokumenty);
    auto* f = new QFormLayout(dokument);
    for (const auto& [pole, tytul] : {std::pair<const char*, const char*>{"SERIADOK", "Seria"},
                                      std::pair<const char*, const char*>{"NUMERDOK", "Numer"}}) {
        auto* e = new TKvnDBEdit(dokument);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcDokumenty);
        e->SetDataField(QString::fromLatin1(pole));
        m_dokument << e;
        f->addRow(QString::fromUtf8(tytul), e);
    }
    d->addWidget(dokument);
    u->addWidget(dokumenty, 1);
    return strona;
}

// --- Actions ---------------------------------------------------------------------------------

void TfrmZwolnienia::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const auto przelacznik = [list](const QString& states) {
        auto* a = new TKvnCustomAction(list);
        a->SetActionStates(states);
        // Off until the first test of the states, so that its outcome always reaches the controls.
        a->setEnabled(false);
        return a;
    };
    actKoniec->SetActionStates(kForm + QStringLiteral("!EDIT\n!WCZASIEOPERACJI\n"));
    const QByteArray stanyNowego =
        (kSystem + kForm + QStringLiteral("!EDIT\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n[USER]\nNEW\n"))
            .toUtf8();
    const QByteArray stanyUsuniecia = (kSystem + kForm +
                                       QStringLiteral("!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                                                      "!SADANEZUS\n!WYSLANODOZUS\n!WCZASIEOPERACJI\n"
                                                      "[USER]\nNEW\n"))
                                          .toUtf8();
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { Nowe(); },
            .Save =
                [this] {
                    FdmZwolnienia->ZwolnieniaZapisz();
                    if (FdmZwolnienia->Dokumenty()->Active())
                        FdmZwolnienia->DokumentyZapisz();
                },
            .Cancel =
                [this] {
                    FdmZwolnienia->ZwolnieniaAnuluj();
                    FdmZwolnienia->DokumentyAnuluj();
                },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { FdmZwolnienia->ZwolnieniaUsun(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć zwolnienie ?",
                                     .Commands = {{{"Nowe", stanyNowego.constData()},
                                                   {.Built = false},
                                                   {},
                                                   {},
                                                   {.States = stanyUsuniecia.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNowe = m_komendy->New;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actDrukuj = akcja(QStringLiteral("Drukuj"),
                      kForm + QStringLiteral("!EDIT\nBIEZACEZWOLNIENIE\n!WCZASIEOPERACJI\n"));
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };

    actCanEdit = przelacznik(kSystem + kForm +
                             QStringLiteral("BIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n"
                                            "!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n[USER]\nEDIT\n"));
    actGridEnabled = przelacznik(kForm + QStringLiteral("!EDIT\n!WCZASIEOPERACJI\n"));
    actDokCanEdit =
        przelacznik(kSystem + kForm +
                    QStringLiteral("BIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                                   "TRYBALTERNATYWNY\nOSTATNIAWYSYLKA\n!WYSLANYDOZUS\nJESTDOKUMENT\n"
                                   "!DOANULOWANIA\n!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT\n"));
    actTrybCanEdit =
        przelacznik(kSystem + kForm +
                    QStringLiteral("BIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n!SADANEZUS\n"
                                   "!WCZASIEOPERACJI\n[USER]\nEDIT\n"));
    actBledyCanEdit =
        przelacznik(kSystem + kForm +
                    QStringLiteral("BIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n!SADANEZUS\n"
                                   "TRYBALTERNATYWNY\n!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n"
                                   "[USER]\nEDIT\n"));
    const QString platnik = kSystem + kForm +
                            QStringLiteral("BIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n!EDIT\n"
                                           "AKTUALNOSCPLATNIKA\n!WCZASIEOPERACJI\n[USER]\nEDIT\n");
    actAktualnoscPlatnika = transakcja(QStringLiteral("Przełączenie aktualności płatnika"), platnik);
    actAktualnoscPlatnika->InsideTransaction = [this](QObject*) { PrzelaczPlatnika("AKTUALNY"); };
    actPowiadamianiePlatnika = transakcja(QStringLiteral("Przełączenie powiadamiania płatnika"), platnik);
    actPowiadamianiePlatnika->InsideTransaction = [this](QObject*) { PrzelaczPlatnika("POWIADAMIANIE"); };
    for (TKvnDBAction* a : {actAktualnoscPlatnika, actPowiadamianiePlatnika})
        a->AfterCommit = [this](QObject*) { FdmZwolnienia->Zwolnienia()->Refresh(); };
    actPolaczZUS = akcja(QStringLiteral("Zaloguj do ZUS"),
                         kForm + QStringLiteral("!EDIT\n!ZALOGOWANY\n!WCZASIEOPERACJI\n[USER]\nEDIT\n"));
    actPolaczZUS->OnExecute = [this](QObject*) { ZalogujZUS(); };
    actOdlaczZUS = akcja(QStringLiteral("Wyloguj z ZUS"),
                         kForm + QStringLiteral("!EDIT\nZALOGOWANY\n!WCZASIEOPERACJI\n"));
    actOdlaczZUS->OnExecute = [this](QObject*) { WylogujZUS(); };
    BudujAkcjeWysylek();

    const auto przelacz = [this](TKvnCustomAction* a, const QList<TKvnControl*>& kontrolki) {
        connect(a, &QAction::changed, this, [a, kontrolki] {
            for (TKvnControl* c : kontrolki)
                c->SetReadOnly(!a->isEnabled());
        });
    };
    przelacz(actCanEdit, m_edycja);
    przelacz(actTrybCanEdit, m_tryb);
    przelacz(actBledyCanEdit, m_bledy);
    przelacz(actDokCanEdit, m_dokument);
    connect(actGridEnabled, &QAction::changed, this, [this] {
        for (TKvnDBGrid* g : {gZwolnienia, gPlatnicy, gWysylki, gDokumenty})
            g->setEnabled(actGridEnabled->isEnabled());
    });

    // The ZUS exchange's actions (logging in, preparing and sending dispatches) join these
    // groups with Sick leave's e-ZLA dispatches.
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    layout->addWidget(new QLabel(QStringLiteral("Zwolnienie"), TopCategoryPanelGroup));
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Zwolnienia"));
    const auto pozycja = [&](TKvnCustomAction* a, const QString& tekst) {
        for (QMenu* m : {menu, frmPopupMenu}) {
            QAction* p = m->addAction(tekst.isEmpty() ? a->text() : tekst);
            connect(p, &QAction::triggered, a, &QAction::trigger);
            connect(a, &QAction::changed, p, [p, a] {
                p->setEnabled(a->isEnabled());
                p->setVisible(a->isVisible());
            });
            p->setVisible(a->isVisible());
        }
    };
    pozycja(actDrukuj, QStringLiteral("Drukuj zwolnienie"));
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actNowe, QStringLiteral("&Nowe zwolnienie"));
    pozycja(actZapisz, QStringLiteral("&Zapisz zmiany"));
    pozycja(actAnuluj, QStringLiteral("&Anuluj zmiany"));
    pozycja(actUsun, QStringLiteral("Usuń zwolnienie"));
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actPolaczZUS, {});
    pozycja(actOdlaczZUS, {});
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actUtworzDaneWysylki, QStringLiteral("Utwórz dane wysyłki"));
    pozycja(actPlatnikZeZwolnienia, {});
    pozycja(actAktualnoscPlatnika, {});
    pozycja(actPowiadamianiePlatnika, {});
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actAnulowanieZLA, QStringLiteral("Anulowanie wystawionego zwolnienia"));
    pozycja(actKorekta, QStringLiteral("Korekta wystawionego zwolnienia"));
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actPobranieNumerow, QStringLiteral("Pobierz numery dokumentów z ZUS"));
    pozycja(actPodpis, QStringLiteral("Podpisz dokumenty do wysłania"));
    pozycja(actTestuj, QStringLiteral("Testuj dokumenty w systemie ZUS"));
    pozycja(actWyslij, {});
    pozycja(actUsunDaneZUS, {});
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    pozycja(actDoBledow, {});
    pozycja(actPokazOBledy, {});
    pozycja(actPokazKBledy, {});
    for (QMenu* m : {menu, frmPopupMenu})
        m->addSeparator();
    for (TKvnCustomAction* a :
         std::initializer_list<TKvnCustomAction*>{actOryginal, actKopia, actPOryginal, actPKopia, actUPP})
        pozycja(a, {});
    for (TKvnCustomAction* a :
         std::initializer_list<TKvnCustomAction*>{actNowe, actZapisz, actAnuluj, actUsun, actDrukuj}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->setObjectName(QStringLiteral("btn") + a->text().remove(u'&'));
        b->SetKvnAction(a);
        b->setVisible(a->isVisible());
        layout->addWidget(b);
    }
    layout->addWidget(new QLabel(QStringLiteral("Wysyłka do ZUS"), TopCategoryPanelGroup));
    for (TKvnCustomAction* a :
         std::initializer_list<TKvnCustomAction*>{actPolaczZUS, actOdlaczZUS, actUtworzDaneWysylki,
                                                  actAnulowanieZLA, actKorekta, actWyslij, actUsunDaneZUS}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->setObjectName(QStringLiteral("btn") + a->text().remove(u' '));
        b->SetKvnAction(a);
        layout->addWidget(b);
    }
}

void TfrmZwolnienia::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                   const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                   const QString& ADomyslne) {
    PrawaRodzajuJednostki(ActionList()->Params, RodzajJednostki());
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
}

// --- Opening ---------------------------------------------------------------------------------

TKontekstZwolnien TKontekstZwolnien::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    auto* obiekt = dynamic_cast<TKvnOpenDataObject*>(AParam);
    const QString znak = AArgs.ArgsAsChar(0);
    return {.Obiekt = obiekt,
            .Zwolnienia = obiekt ? TdmZwolnienia::ZarejestrowanyW(*obiekt) : nullptr,
            .RodzajJednostki = (znak.isEmpty() ? AArgs.ArgsAsString(0).left(1) : znak).toUpper(),
            .Zaklad = AArgs.ArgsAsInteger(1),
            .NazwaZakladu = AArgs.ArgsAsString(2)};
}

void TfrmZwolnienia::Install() {
    if (!Installed()) {
        const auto& k = TkvnForm::Kontekst<TKontekstZwolnien>();
        FOpenDataObject = k.Obiekt;
        if (!FOpenDataObject)
            throw EKvnError(QStringLiteral("Brak danych wizyty pacjenta"));
        TKvnOpenDataObject& o = *FOpenDataObject;
        FdmZwolnienia = k.Zwolnienia;
        if (!FdmZwolnienia)
            throw EKvnError(QStringLiteral("Brak modułu zwolnień"));
        FdmZwolnienia->SetSynchronizacjaZwolnienia(true);
        FskPacjenci = nullptr;
        srcPacjenci->SetDataSet(FdmZwolnienia->Pacjenci);
        srcZwolnienia->SetDataSet(FdmZwolnienia->Zwolnienia());
        srcPlatnicy->SetDataSet(FdmZwolnienia->Platnicy());
        srcWysylki->SetDataSet(FdmZwolnienia->Wysylki());
        srcDokumenty->SetDataSet(FdmZwolnienia->Dokumenty());
        FdmZUS = FdmZwolnienia->dmZUS();
        // The documents are built from the rows the window stands on.
        FdmZUS->Pacjent = FdmZwolnienia->Pacjenci;
        FdmZUS->Zwolnienie = FdmZwolnienia->Zwolnienia();
        FdmZUS->Platnicy = FdmZwolnienia->Platnicy();
        FdmZUS->Wysylka = FdmZwolnienia->Wysylki();
        // Registering writes the control's value into the context: the filter is read first.
        const int warunki = Liczba(o, "WarunkiZwolnienPacjenta");
        const bool tylko = Logiczne(o, "TylkoZwolnieniaBiezacegoZakladu");
        const QDate dzis = KvnClock::Instance().Now().date();
        const auto dzien = [&](const char* nazwa) {
            const QDateTime d = Data(o, nazwa);
            return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.date() : dzis;
        };
        const QDate od = dzien("DataOdZwolnienPacjenta"), doDnia = dzien("DataDoZwolnienPacjenta");
        rgWarunki->RegisterOpenDataObject(QStringLiteral("OpisWarunkowZwolnienPacjenta"),
                                          QStringLiteral("WarunkiZwolnienPacjenta"), &o);
        dOd->RegisterOpenDataObject(QStringLiteral("DataOdZwolnienPacjenta"), &o);
        dDo->RegisterOpenDataObject(QStringLiteral("DataDoZwolnienPacjenta"), &o);
        cbTylkoZakladu->RegisterOpenDataObject(QStringLiteral("TylkoZwolnieniaBiezacegoZakladu"), &o);
        o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(warunki);
        o.FieldByName(QStringLiteral("DataOdZwolnienPacjenta"))->SetAsDateTime(Polnoc(od));
        o.FieldByName(QStringLiteral("DataDoZwolnienPacjenta"))->SetAsDateTime(Polnoc(doDnia));
        o.FieldByName(QStringLiteral("TylkoZwolnieniaBiezacegoZakladu"))->SetAsBoolean(tylko);
        cbTylkoZakladu->setText(TylkoZBiezacejJednostki(RodzajJednostki()));
        pcStrony->setCurrentIndex(0);
        pcZwolnienie->setCurrentIndex(0);
        lPolaczenie->clear();
    }
    TkvnEditForm::Install();
    FZaklad = TkvnForm::Kontekst<TKontekstZwolnien>().Zaklad;
    FNazwaZakladu = TkvnForm::Kontekst<TKontekstZwolnien>().NazwaZakladu;
    WarunkiZwolnienClick();
}

void TfrmZwolnienia::WarunkiZwolnienClick() {
    if (!Installed() || !FdmZwolnienia)
        return;
    FdmZwolnienia->ZwolnieniaOtworz(*FOpenDataObject, true);
}

void TfrmZwolnienia::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FdmZwolnienia)
        FdmZwolnienia->SetSynchronizacjaZwolnienia(false);
    // A ZUS session outlives no window: the next one signs its own declaration.
    try {
        WylogujZUS();
    } catch (const EKvnError&) {
        // The session ends at ZUS by its own expiry; closing the window must not fail on it.
    }
}

QString TfrmZwolnienia::RodzajJednostki() const {
    return TkvnForm::Kontekst<TKontekstZwolnien>().RodzajJednostki;
}

int TfrmZwolnienia::Kontekst(const char* ANazwa) const {
    return FOpenDataObject ? Liczba(*FOpenDataObject, ANazwa) : 0;
}

// --- States ----------------------------------------------------------------------------------

void TfrmZwolnienia::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FdmZwolnienia)
        return;
    const KvnDataSet* z = FdmZwolnienia->Zwolnienia();
    const KvnDataSet* p = FdmZwolnienia->Platnicy();
    const KvnDataSet* w = FdmZwolnienia->Wysylki();
    const KvnDataSet* d = FdmZwolnienia->Dokumenty();
    const bool jest = MaWiersz(z);
    const auto logiczne = [&](const char* pole) { return jest && PoleZbioru(*z, pole).AsBoolean(); };
    const auto biezace = [&] {
        for (const auto& [pole, wartosc] : {std::pair<const char*, const char*>{"PACJENT", "Pacjent"},
                                            {"POBYT", "Pobyt"},
                                            {"ZAKLAD", "Zaklad"},
                                            {"WIZYTA", "Wizyta"}})
            if (PoleZbioru(*z, pole).AsInteger() != Kontekst(wartosc))
                return false;
        return true;
    };
    const auto* wizyta = dynamic_cast<const TobjDaneWizyty*>(FOpenDataObject);
    const QString tryb = TekstZWiersza(z, "TRYB");
    const int przypadek = jest ? PoleZbioru(*z, "PRZYPADEK").AsInteger() : 0;
    const bool saDaneZus = MaWiersz(p);
    const bool wyslano = logiczne("WyslanoDoZus");
    const bool bledy = TekstZWiersza(z, "OBSLUGABLEDOW") == u"T";
    const bool doAnulowania =
        (saDaneZus && wyslano && QList<int>{1, 3, 4}.contains(przypadek) && tryb != u"A") ||
        (!logiczne("SaDaneWysylki") && tryb == u"A" && bledy);
    // A cancellation ZUS accepted is corrected too: the correction of a cancelled certificate
    // takes its case from the dispatch the cancellation annulled.
    const bool doKorekty = doAnulowania || (saDaneZus && wyslano && przypadek == 2 && tryb != u"A");
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const std::pair<const char*, bool> stany[] = {
        {"ANULOWANAWIZYTA", wizyta && wizyta->WizytaAnulowana},
        {"JESTLEKARZ", FdmZwolnienia->Lekarz > 0},
        {"JESTZWOLNIENIE", jest},
        {"BIEZACEZWOLNIENIE", jest && biezace()},
        {"TRYBALTERNATYWNY", tryb == u"A"},
        {"EDIT", (z->Active() && Edytowany(*z)) || (d->Active() && d->State() == KvnDataSetState::Edit)},
        {"ZALOGOWANY", FdmZUS && FdmZUS->Zalogowany()},
        {"SADANEZUS", saDaneZus},
        {"SADANEWYSYLKI", logiczne("SaDaneWysylki")},
        {"WYSLANODOZUS", wyslano},
        {"SADOWYSLANIA", logiczne("SaDoWyslania")},
        {"SABLEDY", logiczne("SaBledy")},
        {"BRAKNUMERACJI", logiczne("BrakNumeracji")},
        {"WYSLANYDOZUS", TekstZWiersza(w, "STATUS") == u"P" || TekstZWiersza(w, "STATUS") == u"O"},
        {"OSTATNIAWYSYLKA", MaWiersz(w) && PoleZbioru(*w, "OstatniaWysylka").AsBoolean()},
        {"JESTDOKUMENT", MaWiersz(d)},
        {"JESTKOPIA", MaWiersz(d) && !PoleZbioru(*d, "KOPIA").IsNull()},
        {"PODPISANYDOKUMENT", MaWiersz(d) && !PoleZbioru(*d, "PORYGINAL").IsNull()},
        {"JESTUPP", MaWiersz(d) && !PoleZbioru(*d, "UPPO").IsNull()},
        {"DONUMEROW", (QList<int>{1, 3, 4, 5, 6, 11, 12, 13}.contains(przypadek) && tryb != u"A") ||
                          ((przypadek == 8 || przypadek == 9) && tryb == u"A")},
        {"DOTESTOW", QList<int>{1, 3, 4, 5, 6, 8, 9, 11, 12, 13}.contains(przypadek)},
        {"DOANULOWANIA", doAnulowania},
        {"DOKOREKTY", doKorekty},
        {"AKTUALNOSCPLATNIKA",
         saDaneZus && TekstZWiersza(p, "STATUS") != u"P" && pcStrony->currentIndex() == 1},
        {"PRZEKAZANEDOBLEDOW", bledy},
        {"WCZASIEOPERACJI", FWCzasieOperacji}};
    for (const auto& [stan, wartosc] : stany)
        SetFormState(QString::fromLatin1(stan), wartosc);

    const bool okres = rgWarunki->ItemIndex() == 2;
    for (QWidget* c : std::initializer_list<QWidget*>{lOd, dOd, lDo, dDo})
        c->setVisible(okres);
    Nawigator->setEnabled(!GetFormState(QStringLiteral("EDIT")));
    eUbezpieczony->LeftButton()->setVisible(GetFormState(QStringLiteral("BIEZACEZWOLNIENIE")) && jest &&
                                            !saDaneZus && !wyslano && !(wizyta && wizyta->WizytaAnulowana));
    const bool wSzpitalu = TekstZWiersza(z, "SZPITAL") == u"1";
    for (QWidget* c : m_szpital)
        c->setVisible(wSzpitalu);
    if (FdmZUS && FdmZUS->Zalogowany()) {
        const QDateTime teraz = KvnClock::Instance().Now();
        lPolaczenie->setText(QStringLiteral("Czas połączenia : ") + Czas(FdmZUS->StartSesji, teraz) +
                             QStringLiteral(", bezczynność : ") + Czas(FdmZUS->OstatniaAktywnosc, teraz));
    } else {
        lPolaczenie->setText(QStringLiteral("Brak połączenia z ZUS"));
    }
    actDoBledow->setText(bledy ? QStringLiteral("Usuń informację o błędnym zwolnieniu")
                               : QStringLiteral("Zapamiętaj dane zwolnienia jako błędne"));
    lPacjent->setText(TekstZWiersza(FdmZwolnienia->Pacjenci, "NazwiskoImieWiek"));
    lOpisZmian->setText(TekstZWiersza(z, "OpisZmianZUS"));
    lInformacja->setText(TekstZWiersza(z, "InformacjaDlaLekarza"));
}

void TfrmZwolnienia::PokazOperacje(const QString& AText) {
    StatusBar->showMessage(AText);
    FWCzasieOperacji = !AText.isEmpty();
    ActionList()->UpdateFormState(true, true);
    QApplication::processEvents();
}

// --- The actions' work -----------------------------------------------------------------------

bool TfrmZwolnienia::ZalogujZUS() {
    if (FdmZUS->Zalogowany())
        return true;
    KvnWaitCursor kursor;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Pobieranie oświadczenia do podpisu ..."));
    QByteArray oswiadczenie;
    KvnOutsideCall::Run(QStringLiteral("Pobieranie oświadczenia do podpisu"), [&] {
        FdmZUS->Inicjowanie();
        oswiadczenie = FdmZUS->OswiadczenieLogowania();
    });
    if (oswiadczenie.isEmpty())
        throw EKvnError(FdmZUS->LastError);

    bool zapamietany = false;
    // The declaration is signed in memory: a signed login lying in a temporary file could be
    // picked up and replayed by anyone who reads it.
    {
        const auto zapomnij = qScopeGuard([] { ZapomnijCertyfikat(); });
        CertyfikatLekarza();
        PokazOperacje(QStringLiteral("Podpisywanie oświadczenia ..."));
        zapamietany = JestZapamietanyCertyfikat();
        if (zapamietany) {
            // An expired or unreadable certificate is said, not passed over in silence.
            if (!PodpiszXML(oswiadczenie, false, true, false, true, false, {}, true, false)) {
                if (BladPodpisu.isEmpty())
                    return false;
                throw EKvnError(BladPodpisu);
            }
            PodpisanyDokument = PodpisanyXML;
        } else if (!PodpiszDokumentElektroniczny(QStringLiteral("Podpis oświadczenia logowania do ZUS"),
                                                 oswiadczenie, {}, true)) {
            return false;
        }
    }

    PokazOperacje(QStringLiteral("Logowanie do ZUS ..."));
    const QByteArray podpisane = PodpisanyDokument;
    // A trusted-profile signature logs in by its own method; the kind is the dialog's only.
    const int metoda = !zapamietany && RodzajPodpisu >= 2 ? 1 : 0;
    bool zalogowany = false, uprawniony = false, sprawdzono = false;
    KvnOutsideCall::Run(QStringLiteral("Logowanie do ZUS"), [&] {
        zalogowany = FdmZUS->Logowanie(podpisane, metoda);
        if (zalogowany)
            sprawdzono = FdmZUS->UprawnieniaLekarza(KvnClock::Instance().Now(), uprawniony);
    });
    if (!zalogowany || !sprawdzono)
        throw EKvnError(FdmZUS->LastError);
    if (!uprawniony) {
        WylogujZUS();
        throw EKvnError(QStringLiteral("Brak uprawnień do wystawiania zwolnień lekarskich"));
    }
    if (cbKodAnulowania->LocalDictionary().IsEmpty())
        WczytajPrzyczynyAnulowania();
    return true;
}

void TfrmZwolnienia::CertyfikatLekarza() {
    QByteArray cert;
    QString haslo;
    if (const TKvnProgram* program = TKvnProgram::Current())
        CertyfikatOsoby(program->UserKey, cert, haslo);
    if (!cert.isEmpty())
        OdczytajCertyfikat(cert, haslo.toUtf8());
    else
        ZapamietujCertyfikat();
    haslo.fill(u'\0');
}

void TfrmZwolnienia::WylogujZUS() {
    if (!FdmZUS || !FdmZUS->Zalogowany())
        return;
    KvnWaitCursor kursor;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Wylogowywanie ..."));
    KvnOutsideCall::Run(QStringLiteral("Wylogowywanie z ZUS"), [this] { FdmZUS->Wylogowanie(); });
}

void TfrmZwolnienia::WczytajPrzyczynyAnulowania() {
    QString slownik;
    KvnOutsideCall::Run(QStringLiteral("Słownik przyczyn anulowania"),
                        [&] { slownik = FdmZUS->SlownikPrzyczynyAnulowania(); });
    cbKodAnulowania->SetLocalDictionary(slownik.split(u'\n', Qt::SkipEmptyParts));
}

// A period that leaves out the stay's date would hide the new certificate: the list goes back
// to the current stay.
void TfrmZwolnienia::KontrolaWarunkow() {
    TKvnOpenDataObject& o = *FOpenDataObject;
    if (rgWarunki->ItemIndex() != 2)
        return;
    const QDateTime data = Data(o, "DataPrzyjecia");
    const QDateTime od = Polnoc(dOd->date()), doDnia = Polnoc(dDo->date());
    if ((data.isValid() && (data < od || data > doDnia)) || od > doDnia) {
        o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(0);
        WarunkiZwolnienClick();
    }
}

void TfrmZwolnienia::Nowe() {
    KontrolaWarunkow();
    TKvnOpenDataObject& o = *FOpenDataObject;
    // The stay's diagnosis is a full ICD-10 code ("I21.9"); the certificate carries its category,
    // the statistical code of three signs.
    const auto* choroba = o.GetKvnObject<KvnField>(QStringLiteral("Choroba"));
    FdmZwolnienia->ZwolnieniaAppend(o, choroba ? choroba->AsString().trimmed().left(3) : QString());
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const KvnDataSet* pacjent = FdmZwolnienia->Pacjenci;
    int ubezpieczony = PoleZbioru(z, "PACJENT").AsInteger();
    const int ubezpieczyciel = MaWiersz(pacjent) ? PoleZbioru(*pacjent, "UBEZPIECZYCIEL").AsInteger() : 0;
    const bool czlonekRodziny = TekstZWiersza(pacjent, "UBEZPIECZENIE") == u"B" && ubezpieczyciel > 0;
    if (czlonekRodziny)
        ubezpieczony = ubezpieczyciel;
    FdmZwolnienia->OpiszUbezpieczonego(ubezpieczony);
    if (czlonekRodziny) {
        PoleZbioru(z, "KREWNY")
            .SetAsString(PoleZbioru(*pacjent, "Wiek").AsInteger() > 18 ? QStringLiteral("2")
                                                                       : QStringLiteral("1"));
        PoleZbioru(z, "WSKAZANIA").SetAsString(QStringLiteral("2"));
    }
    PoleZbioru(z, "TRYB").SetAsString(QStringLiteral("B"));
    const QString firma = TKvnParamList(TekstZWiersza(pacjent, "DANE"))
                              .ReadAsString(QStringLiteral("Ubezpieczenia"), QStringLiteral("Firma"));
    PoleZbioru(z, "UBEZPIECZONY")
        .SetAsString(firma.trimmed().isEmpty() ? QStringLiteral("1") : firma.trimmed());
    const auto* wizyta = dynamic_cast<const TobjDaneWizyty*>(FOpenDataObject);
    if (wizyta && wizyta->RodzajObiektu() == u"S") {
        const QDateTime od = Data(o, "WSzpitaluOd"), doDnia = Data(o, "WSzpitaluDo");
        PoleZbioru(z, "SZPITAL").SetAsString(QStringLiteral("1"));
        PoleZbioru(z, "SZPITALOD").SetAsDateTime(od);
        PoleZbioru(z, "SZPITALDO")
            .SetAsDateTime(doDnia.isValid() ? doDnia : Polnoc(KvnClock::Instance().Now().date()));
        PoleZbioru(z, "ODDNIA").SetAsDateTime(od);
    }
}

TprnZwolnienia* TfrmZwolnienia::prnZwolnienia() const {
    return FprnZwolnienia.data();
}

void TfrmZwolnienia::Drukuj() {
    if (FprnZwolnienia && FprnZwolnienia->isVisible()) {
        FprnZwolnienia->activateWindow();
        return;
    }
    OpenForm(FprnZwolnienia, {.ParamObject = ParamObject(), .DeleteAfterClose = true, .MasterForm = this});
}

void TfrmZwolnienia::WyborUbezpieczonego() {
    const int klucz = TskPacjenci::SzukajModalnie(FskPacjenci, nullptr, {});
    if (klucz > 0)
        FdmZwolnienia->OpiszUbezpieczonego(klucz);
}

void TfrmZwolnienia::PrzelaczPlatnika(const char* APole) {
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    DoEdycji(p);
    KvnField& f = PoleZbioru(p, APole);
    f.SetAsString(f.AsString().trimmed() == u"N" ? QStringLiteral("T") : QStringLiteral("N"));
    FdmZwolnienia->PlatnicyZapisz();
}
