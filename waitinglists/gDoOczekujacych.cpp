#include "waitinglists/gDoOczekujacych.h"

#include "admission/PolaDialogu.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/shell/KvnUnitMenus.h"
#include "waitinglists/KvnCalendar.h"
#include "waitinglists/dDoOczekujacych.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <map>
#include <optional>

namespace {

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

QDateTime Poczatek(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

int PoleObiektu(const TobjSzpitala& o, const char* name) {
    const TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

QString TekstObiektu(const TobjSzpitala& o, const char* name) {
    const TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

const QStringList kDniTygodnia = {QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
                                  QStringLiteral("Środa"),        QStringLiteral("Czwartek"),
                                  QStringLiteral("Piątek"),       QStringLiteral("Sobota"),
                                  QStringLiteral("Niedziela")};

const QStringList kMiesiace = {
    QStringLiteral("stycznia"),     QStringLiteral("lutego"),    QStringLiteral("marca"),
    QStringLiteral("kwietnia"),     QStringLiteral("maja"),      QStringLiteral("czerwca"),
    QStringLiteral("lipca"),        QStringLiteral("sierpnia"),  QStringLiteral("września"),
    QStringLiteral("października"), QStringLiteral("listopada"), QStringLiteral("grudnia")};

QString DataSlownie(const QDate& d) {
    return QString::number(d.day()) + u' ' + kMiesiace.value(d.month() - 1) + u' ' +
           QString::number(d.year());
}

// An "X" button at the end of a choice field's row: it empties the field.
QToolButton* PrzyciskCzyszczenia(QWidget* AWiersz, const char* APole) {
    auto* b = new QToolButton(AWiersz);
    b->setObjectName(QStringLiteral("btnWyczysc") + QLatin1String(APole));
    b->setText(QStringLiteral("X"));
    b->setToolTip(QStringLiteral("Wyczyść"));
    AWiersz->layout()->addWidget(b);
    return b;
}

} // namespace

TdlgDoOczekujacych::TdlgDoOczekujacych(QWidget* parent)
    : TdlgDialogs(parent), FdmZleceniaOddzialu(std::make_unique<TdmZlecenia>()),
      FOpenDataOZlecen(std::make_unique<TKvnOpenDataObject>()),
      FdmZleceniaBloku(std::make_unique<TdmZlecenia>()),
      FOpenDataBZlecen(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wpisanie na listę oczekujących"));
    FOpenDataOZlecen->SetState(QStringLiteral("ZLECENIANAODDZIAL"));
    FOpenDataBZlecen->SetState(QStringLiteral("ZLECENIANABLOK"));
    for (KvnDataSource** s : {&srcPacjenci, &srcZlecenie, &srcOddzialu, &srcBloku})
        *s = new KvnDataSource(this);
    // A date, room or doctor typed into the fields refreshes what depends on it.
    srcZlecenie->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole || !FPokazany || FZmianaPola)
            return;
        FZmianaPola = true;
        const auto koniec = qScopeGuard([this] { FZmianaPola = false; });
        const QString nazwa = pole->FieldName().toUpper();
        RunReported([this, &nazwa] {
            if (nazwa == u"CHOROBA" || nazwa == u"PROCEDURA" || nazwa == u"DO_KOGO" ||
                nazwa == u"BLOK_DO_KOGO")
                TestFormy();
            const KvnDataSet& z = *FdmZlecenia->Zlecenia();
            if (nazwa == u"NA_KIEDY") {
                OdswiezListeOddzialu();
                if (Liczba(z, "PODTYP") == 2 && !PoleZbioru(z, "BLOK_NA_KIEDY").IsNull() &&
                    !PoleZbioru(z, "NA_KIEDY").IsNull() &&
                    Data(z, "BLOK_NA_KIEDY").date() < Data(z, "NA_KIEDY").date())
                    UstawBlokNaKiedy(Data(z, "NA_KIEDY").date());
            } else if ((nazwa == u"BLOK_NA_KIEDY" || nazwa == u"SALA") && !FObslugaBloku) {
                OdswiezListeBloku();
                BudujGrafik(Data(z, "BLOK_NA_KIEDY").date());
            } else if (nazwa == u"DO_KOGO") {
                OdswiezPrzyjecia();
            } else if (nazwa == u"BLOK_DO_KOGO") {
                OdswiezListeBloku();
            }
        });
    };
    srcOddzialu->SetDataSet(FdmZleceniaOddzialu->WykazZlecen());
    srcBloku->SetDataSet(FdmZleceniaBloku->WykazZlecen());
    BudujOkno();
}

TdlgDoOczekujacych::~TdlgDoOczekujacych() = default;

void TdlgDoOczekujacych::BudujOkno() {
    const auto uruchom = [this](auto&& f) { return [this, f] { RunReported(f); }; };
    DataLayout()->addWidget(PoleOdczytu(this, srcPacjenci, QStringLiteral("NazwImieAdres")));
    auto* gora = new QFormLayout;
    DataLayout()->addLayout(gora);
    gora->addRow(QStringLiteral("Dnia"), DzienIGodzina(this, srcZlecenie, QStringLiteral("DATA")));
    gora->addRow(QStringLiteral("Wpisuje"),
                 PoleWyboru(this, srcZlecenie, QStringLiteral("zlc_OsobyNazwImie"), btnWpisuje));
    btnWpisuje->setObjectName(QStringLiteral("btnWpisuje"));
    connect(btnWpisuje, &QToolButton::clicked, this, uruchom([this] {
                if (const int o = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'),
                                                                PoleObiektu(*FobjSzpitala, "Wrotnia"),
                                                                TekstObiektu(*FobjSzpitala, "NazwaWrotnii"));
                    o > 0)
                    UstawOsobe("ZLC_OSOBA", o);
            }));
    gbPodtyp = new QGroupBox(QStringLiteral("Pacjent jest wpisywany na listę"), this);
    auto* lp = new QHBoxLayout(gbPodtyp);
    rgPodtyp = new QButtonGroup(this);
    int i = 0;
    for (const QString& t :
         {QStringLiteral("Oddziału"), QStringLiteral("Bloku operac."), QStringLiteral("Obydwu")}) {
        auto* r = new QRadioButton(t, gbPodtyp);
        rgPodtyp->addButton(r, i++);
        lp->addWidget(r);
    }
    connect(rgPodtyp, &QButtonGroup::idClicked, this,
            [this](int id) { RunReported([this, id] { UstawPodtyp(id); }); });
    DataLayout()->addWidget(gbPodtyp);
    auto* dane = new QFormLayout;
    DataLayout()->addLayout(dane);
    auto* rozpoznanie = PoleWyboru(this, srcZlecenie, QStringLiteral("CHOROBA"), btnICD10);
    btnCzyscICD10 = PrzyciskCzyszczenia(rozpoznanie, "CHOROBA");
    dane->addRow(QStringLiteral("Rozpoznanie"), rozpoznanie);
    connect(btnICD10, &QToolButton::clicked, this, uruchom([this] {
                const QString kod = TtrSeekICD10::Wybierz(this);
                if (!kod.isEmpty()) {
                    DoEdycji(*FdmZlecenia->Zlecenia());
                    PoleZbioru(*FdmZlecenia->Zlecenia(), "CHOROBA").SetAsString(kod);
                }
            }));
    auto* procedura = PoleWyboru(this, srcZlecenie, QStringLiteral("OpisProcedury"), btnProcedura);
    btnCzyscProcedura = PrzyciskCzyszczenia(procedura, "PROCEDURA");
    dane->addRow(QStringLiteral("Procedura"), procedura);
    connect(btnProcedura, &QToolButton::clicked, this, uruchom([this] {
                if (const int p = TskProcedury::Wybierz(this); p > 0) {
                    DoEdycji(*FdmZlecenia->Zlecenia());
                    PoleZbioru(*FdmZlecenia->Zlecenia(), "PROCEDURA").SetAsInteger(p);
                }
            }));
    auto* strona = new TKvnDBComboBox(this);
    strona->SetLocalDictionary({QStringLiteral("L=Lewa"), QStringLiteral("P=Prawa"),
                                QStringLiteral("N=Nie dotyczy"), QStringLiteral("B=Brak")});
    strona->SetDataSource(srcZlecenie);
    strona->SetDataField(QStringLiteral("OPEROWANA_STRONA"));
    dane->addRow(QStringLiteral("Oper.strona"), strona);
    auto* karta = new TKvnDBEdit(this);
    karta->SetDataSource(srcZlecenie);
    karta->SetDataField(QStringLiteral("ONKOLOGIA_KARTA"));
    dane->addRow(QStringLiteral("K. onkolog."), karta);
    auto* typ = new TKvnDBComboBox(this);
    typ->setObjectName(QStringLiteral("cbTypPobytu"));
    typ->SetDataSource(srcZlecenie);
    typ->SetDataField(QStringLiteral("TYPWIZYTY"));
    dane->addRow(QStringLiteral("Typ pobytu"), typ);

    // The ward.
    auto* gbOddzial = new QGroupBox(QStringLiteral("Oddział"), this);
    auto* fo = new QFormLayout(gbOddzial);
    fo->addRow(QStringLiteral("Na oddział"),
               PoleWyboru(this, srcZlecenie, QStringLiteral("zlc_NazwaZakladu"), btnOddzial));
    btnOddzial->setObjectName(QStringLiteral("btnOddzial"));
    mnOddzialy = MenuPrzycisku(btnOddzial);
    auto* doKogo = PoleWyboru(this, srcZlecenie, QStringLiteral("Do_OsobyNazwImie"), btnDoKogo);
    btnCzyscDoKogo = PrzyciskCzyszczenia(doKogo, "DO_KOGO");
    fo->addRow(QStringLiteral("Do kogo"), doKogo);
    connect(btnDoKogo, &QToolButton::clicked, this, uruchom([this] {
                const int oddzial = Liczba(*FdmZlecenia->Zlecenia(), "ZLC_ZAKLAD");
                if (const int o = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), oddzial, QString()); o > 0)
                    UstawOsobe("DO_KOGO", o);
            }));
    auto* naKiedy = new TKvnDBDateTimePicker(this);
    dNaKiedy = naKiedy;
    naKiedy->setObjectName(QStringLiteral("dNA_KIEDY"));
    naKiedy->SetDataSource(srcZlecenie);
    naKiedy->SetDataField(QStringLiteral("NA_KIEDY"));
    fo->addRow(QStringLiteral("Na dzień"), naKiedy);
    auto* kolejka = new TKvnDBComboBox(this);
    cbKolejka = kolejka;
    kolejka->setObjectName(QStringLiteral("cbW_KOLEJCE"));
    kolejka->SetLocalDictionary({QStringLiteral("T=Tak"), QStringLiteral("K=AP-KOLCE"),
                                 QStringLiteral("N=Nie"), QStringLiteral("S=Statystyka")});
    kolejka->SetDataSource(srcZlecenie);
    kolejka->SetDataField(QStringLiteral("W_KOLEJCE"));
    fo->addRow(QStringLiteral("Kolejka"), kolejka);
    auto* przypadek = new TKvnDBComboBox(this);
    cbPrzypadek = przypadek;
    przypadek->setObjectName(QStringLiteral("cbPRZYPADEK"));
    przypadek->SetLocalDictionary(
        {QStringLiteral("1=Przypadek stabilny"), QStringLiteral("2=Przypadek pilny")});
    przypadek->SetDataSource(srcZlecenie);
    przypadek->SetDataField(QStringLiteral("PRZYPADEK"));
    fo->addRow(QStringLiteral("Przypadek"), przypadek);
    eAktualniePacjentow = new QLineEdit(this);
    eAktualniePacjentow->setReadOnly(true);
    fo->addRow(QStringLiteral("Aktualnie pacjentów"), eAktualniePacjentow);
    lblWolneLozka = new QLabel(QStringLiteral("Aktualnie wolnych łóżek"), this);
    eWolneLozka = new QLineEdit(this);
    eWolneLozka->setReadOnly(true);
    fo->addRow(lblWolneLozka, eWolneLozka);

    // The block.
    gbBlok = new QGroupBox(QStringLiteral("Blok operacyjny"), this);
    auto* fb = new QFormLayout(gbBlok);
    fb->addRow(QStringLiteral("Blok oper."),
               PoleWyboru(this, srcZlecenie, QStringLiteral("blok_NazwaZakladu"), btnBlok));
    btnBlok->setObjectName(QStringLiteral("btnBlok"));
    mnBloki = MenuPrzycisku(btnBlok);
    auto* blokDoKogo = PoleWyboru(this, srcZlecenie, QStringLiteral("Blok_OsobyNazwImie"), btnBlokDoKogo);
    btnCzyscBlokDoKogo = PrzyciskCzyszczenia(blokDoKogo, "BLOK_DO_KOGO");
    fb->addRow(QStringLiteral("Do kogo"), blokDoKogo);
    connect(btnBlokDoKogo, &QToolButton::clicked, this, uruchom([this] {
                if (const int o = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), FKluczBloku, QString());
                    o > 0)
                    UstawOsobe("BLOK_DO_KOGO", o);
            }));
    auto* blokNaKiedy = new TKvnDBDateTimePicker(this);
    dBlokNaKiedy = blokNaKiedy;
    blokNaKiedy->SetDataSource(srcZlecenie);
    blokNaKiedy->SetDataField(QStringLiteral("BLOK_NA_KIEDY"));
    fb->addRow(QStringLiteral("Na dzień"), blokNaKiedy);
    cbSala = new TKvnDBComboBox(this);
    cbSala->SetDataSource(srcZlecenie);
    cbSala->SetDataField(QStringLiteral("SALA"));
    fb->addRow(QStringLiteral("Sala bloku"), cbSala);
    auto* boksy = new QHBoxLayout;
    boksy->addWidget(gbOddzial);
    boksy->addWidget(gbBlok);
    DataLayout()->addLayout(boksy);

    for (const auto& [przycisk, pole] :
         {std::pair{btnCzyscICD10, "CHOROBA"}, std::pair{btnCzyscProcedura, "PROCEDURA"},
          std::pair{btnCzyscDoKogo, "DO_KOGO"}, std::pair{btnCzyscBlokDoKogo, "BLOK_DO_KOGO"}})
        connect(przycisk, &QToolButton::clicked, this, uruchom([this, pole = pole] { WyczyscPole(pole); }));

    // The pages.
    pcStrony = new QTabWidget(this);
    const auto kalendarz = [&](const QString& tytul, TKvnCalendar*& k, QSpinBox*& rok, QSpinBox*& miesiac) {
        auto* strona = new QWidget(pcStrony);
        auto* l = new QVBoxLayout(strona);
        l->addWidget(new QLabel(tytul, strona));
        auto* wybor = new QHBoxLayout;
        rok = new QSpinBox(strona);
        rok->setRange(1900, 2999);
        miesiac = new QSpinBox(strona);
        miesiac->setRange(1, 12);
        wybor->addWidget(rok);
        wybor->addWidget(miesiac);
        wybor->addStretch(1);
        l->addLayout(wybor);
        k = new TKvnCalendar(strona);
        k->SetStartOfWeek(1);
        QFont wolne = k->font();
        k->SetFreeDaysFont(wolne);
        k->FreeDaysColor = Qt::red;
        QFont dane = k->font();
        dane.setItalic(true);
        k->SetDataFont(dane);
        k->DataColor = QColor(0x00, 0x00, 0x80);
        k->IsDayFree = [](const QDate& d, bool& wolny) {
            if (!wolny && JestSwieto(nullptr, Poczatek(d)))
                wolny = true;
        };
        k->OnDblClick = [this, k] {
            RunReported([this, k] {
                const QDate d = k->CellDate(k->ActiveCol(), k->ActiveRow());
                // A cell without a day hands no date over.
                if (d.isValid())
                    UstawNaKiedy(d);
            });
        };
        k->setMinimumSize(300, 200);
        l->addWidget(k, 1);
        const auto zmiana = [this, rok, miesiac] {
            if (!FZmianyMiesiaca)
                RunReported([this, rok, miesiac] { UstawMiesiac(rok->value(), miesiac->value()); });
        };
        connect(rok, &QSpinBox::valueChanged, this, zmiana);
        connect(miesiac, &QSpinBox::valueChanged, this, zmiana);
        return strona;
    };
    pcStrony->addTab(kalendarz(QStringLiteral("Planowane przyjęcia w miesiącu"), Kalendarz, Rok, Miesiac),
                     QStringLiteral("Kalendarz oczekujących"));
    cbUwzglednijLekarza = new QCheckBox(QStringLiteral("Uwzględnij lekarza"), this);
    pcStrony->widget(0)->layout()->addWidget(cbUwzglednijLekarza);
    connect(cbUwzglednijLekarza, &QCheckBox::toggled, this, uruchom([this] { OdswiezPrzyjecia(); }));
    pcStrony->addTab(kalendarz(QStringLiteral("Prognoza obłożenia łóżek w miesiącu (cały oddział)"),
                               LKalendarz, LRok, LMiesiac),
                     QStringLiteral("Obłożenie łóżek"));
    lblIloscLozek = new QLabel(QStringLiteral("Ilość łóżek oddziału"), this);
    eIloscLozek = new QLineEdit(this);
    eIloscLozek->setReadOnly(true);
    pcStrony->widget(1)->layout()->addWidget(lblIloscLozek);
    pcStrony->widget(1)->layout()->addWidget(eIloscLozek);
    const auto lista = [&](KvnDataSource* src, const char* naKiedy, const char* doKogo) {
        auto* g = new TKvnDBGrid(pcStrony);
        g->SetDataSource(src);
        g->AddColumn(QString::fromLatin1(naKiedy), QStringLiteral("Na kiedy"));
        g->AddColumn(QStringLiteral("NazwImieAdres"), QStringLiteral("Pacjent"));
        g->AddColumn(QString::fromLatin1(doKogo), QStringLiteral("Do kogo"));
        g->AddColumn(QStringLiteral("CHOROBA"), QStringLiteral("ICD-10"));
        g->AddColumn(QStringLiteral("OpisChoroby"), QStringLiteral("Rozpoznanie"));
        g->AddColumn(QStringLiteral("KodBadaniaNFZ"), QStringLiteral("Kod"));
        g->AddColumn(QStringLiteral("OpisProcedury"), QStringLiteral("Procedura"));
        return g;
    };
    pcStrony->addTab(lista(srcOddzialu, "NA_KIEDY", "Do_OsobyNazwImie"),
                     QStringLiteral("Lista oczekujących oddziału"));
    pcStrony->addTab(lista(srcBloku, "BLOK_NA_KIEDY", "Blok_OsobyNazwImie"),
                     QStringLiteral("Lista oczekujących bloku"));
    auto* grafik = new QWidget(pcStrony);
    auto* lg = new QVBoxLayout(grafik);
    auto* tydzien = new QHBoxLayout;
    auto* wstecz = new QPushButton(QStringLiteral("< tydzień"), grafik);
    auto* naprzod = new QPushButton(QStringLiteral("tydzień >"), grafik);
    lblTydzien = new QLabel(grafik);
    tydzien->addWidget(wstecz);
    tydzien->addWidget(lblTydzien, 1, Qt::AlignCenter);
    tydzien->addWidget(naprzod);
    lg->addLayout(tydzien);
    connect(wstecz, &QPushButton::clicked, this, uruchom([this] { TydzienWstecz(); }));
    connect(naprzod, &QPushButton::clicked, this, uruchom([this] { TydzienNaprzod(); }));
    GrafikBloku = new QStandardItemModel(this);
    WykazGrafiku = new QTableView(grafik);
    WykazGrafiku->setModel(GrafikBloku);
    WykazGrafiku->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(WykazGrafiku, &QTableView::clicked, this,
            [this](const QModelIndex& i) { RunReported([this, i] { KlikGrafiku(i.row(), i.column()); }); });
    lg->addWidget(WykazGrafiku, 1);
    pcStrony->addTab(grafik, QStringLiteral("Grafik bloku operacyjnego"));
    DataLayout()->addWidget(pcStrony, 1);

    acnZapisz = AkcjaZapisu(
        *this, [this] { Sprawdz(); }, [this] { Zapisz(); });
    acnCancel()->OnExecute = [this](QObject*) {
        Anuluj();
        reject();
    };
    resize(900, 760);
}

int TdlgDoOczekujacych::LiczbaMenu(QMenu* AMenu) const {
    int n = 0;
    for (const QAction* a : AMenu->actions())
        if (!a->isSeparator() && a->data().toInt() > 0)
            ++n;
    return n;
}

int TdlgDoOczekujacych::JedynyZMenu(QMenu* AMenu) const {
    if (LiczbaMenu(AMenu) != 1)
        return 0;
    for (const QAction* a : AMenu->actions())
        if (!a->isSeparator() && a->data().toInt() > 0)
            return a->data().toInt();
    return 0;
}

int TdlgDoOczekujacych::Podtyp() const {
    return MaWiersz(FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr)
               ? Liczba(*FdmZlecenia->Zlecenia(), "PODTYP")
               : 0;
}

bool TdlgDoOczekujacych::Edytowany() const {
    return ::Edytowany(*FdmZlecenia->Zlecenia());
}

TKontekstWpisuOczekujacego TKontekstWpisuOczekujacego::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {&ObiektSzpitala(AParam), AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1)};
}

void TdlgDoOczekujacych::Install() {
    if (!Installed) {
        const auto& k = Kontekst<TKontekstWpisuOczekujacego>();
        FobjSzpitala = k.Szpital;
        TobjSzpitala& obj = *FobjSzpitala;
        // 1.
        pcStrony->setCurrentIndex(2);
        // 2. The wards and blocks the user may open.
        const TKvnProgram* program = TKvnProgram::Current();
        const int user = program ? program->UserKey : 0;
        TKvnUnitMenus(this, mnOddzialy, nullptr, nullptr)
            .Fill(
                Baza(), {QStringLiteral("O"), QString(), QString(), user, false},
                [this](int z) { RunReported([this, z] { WyborOddzialu(z); }); }, false);
        TKvnUnitMenus(this, mnBloki, nullptr, nullptr)
            .Fill(
                Baza(), {QStringLiteral("B"), QString(), QString(), user, false},
                [this](int z) { RunReported([this, z] { WyborBloku(z); }); }, false);
        FJestBlok = LiczbaMenu(mnBloki) > 0;
        gbBlok->setVisible(FJestBlok);
        for (int strona : {3, 4})
            pcStrony->setTabVisible(strona, FJestBlok);
        // 3.
        for (QWidget* w : {static_cast<QWidget*>(lblWolneLozka), static_cast<QWidget*>(eWolneLozka),
                           static_cast<QWidget*>(lblIloscLozek), static_cast<QWidget*>(eIloscLozek)})
            w->setVisible(false);
        // 4.
        FdmPobyty = obj.dmPobyty();
        FdmZlecenia = obj.dmZlecenieBiezace();
        if (!FdmZlecenia)
            throw EKvnError(QStringLiteral("Brak modułu zleceń pobytu"));
        srcPacjenci->SetDataSet(obj.dmPacjenci()->Pacjenci());
        srcZlecenie->SetDataSet(FdmZlecenia->Zlecenia());
        FPacjent = Liczba(*obj.dmPacjenci()->Pacjenci(), "KLUCZ");
        const KvnDataSet& pobyt = *FdmPobyty->Pobyty();
        FPobyt = Liczba(pobyt, "KLUCZ");
        if (auto* typ = findChild<TKvnDBComboBox*>(QStringLiteral("cbTypPobytu")))
            typ->SetLocalDictionary(SlownikTypowPobytow().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        // 5.
        int podtyp = k.Podtyp;
        WymagalnoscPrzyjecia = k.WymagalnoscPrzyjecia;
        if (WymagalnoscPrzyjecia == -1) {
            if (!FJestBlok)
                throw EKvnError(QStringLiteral("Brak bloku operacyjnego"));
            gbPodtyp->setEnabled(false);
            podtyp = 1;
        } else if (!FJestBlok) {
            gbPodtyp->setEnabled(false);
            podtyp = 0;
        }
        if (podtyp < 0 || podtyp > 2)
            podtyp = 0;
        // 6.
        PoczatkowaData = Data(pobyt, "ZGL_DATA").date();
        if (!PoczatkowaData.isValid())
            PoczatkowaData = Dzis();
        FZmianyMiesiaca = true;
        for (QSpinBox* s : {Rok, LRok})
            s->setValue(PoczatkowaData.year());
        for (QSpinBox* s : {Miesiac, LMiesiac})
            s->setValue(PoczatkowaData.month());
        FZmianyMiesiaca = false;
        // 7.
        FdmZlecenia->ZleceniaOczekujacePobytuOtworz(FPobyt);
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        if (MaWiersz(z)) {
            DoEdycji(z);
            FKluczBloku = Liczba(z, "BLOK");
            if (const int oddzial = Liczba(z, "ZLC_ZAKLAD"); oddzial > 0)
                WyborOddzialu(oddzial, false);
            gbPodtyp->setEnabled(false);
            FNoweZlecenie = false;
            podtyp = Liczba(z, "PODTYP");
            if (FKluczBloku > 0)
                WyborBloku(FKluczBloku);
        } else {
            FdmZlecenia->ZleceniaAppend();
            PoleZbioru(z, "PACJENT").SetAsInteger(FPacjent);
            PoleZbioru(z, "POBYT").SetAsInteger(FPobyt);
            PoleZbioru(z, "DATA").SetAsDateTime(Data(pobyt, "ZGL_DATA"));
            PoleZbioru(z, "RODZAJ").SetAsString(QStringLiteral("J"));
            PoleZbioru(z, "TYP").SetAsString(QStringLiteral("C"));
            PoleZbioru(z, "PODTYP").SetAsInteger(podtyp);
            PoleZbioru(z, "STAN").SetAsString(QStringLiteral("D"));
            PoleZbioru(z, "OPEROWANA_STRONA").SetAsString(QStringLiteral("N"));
            if (const int osoba = Liczba(pobyt, "ZGL_OSOBA"); osoba > 0)
                PoleZbioru(z, "ZLC_OSOBA").SetAsInteger(osoba);
            for (const char* f :
                 {"TYPWIZYTY", "PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
                if (!Tekst(pobyt, f).isEmpty())
                    PoleZbioru(z, f).SetAsString(Tekst(pobyt, f));
            if (const QString choroba = Tekst(pobyt, "CHOROBAZAS1"); !choroba.isEmpty())
                PoleZbioru(z, "CHOROBA").SetAsString(choroba);
            FNoweZlecenie = true;
        }
        rgPodtyp->button(podtyp)->setChecked(true);
        UstawPodtyp(podtyp);
        FPokazany = true;
        UstawMiesiac(PoczatkowaData.year(), PoczatkowaData.month());
        if (FNoweZlecenie)
            DoEdycji(*FdmPobyty->Pobyty());
        else
            OdswiezListeOddzialu();
        TestFormy();
    }
    TdlgDialogs::Install();
}

void TdlgDoOczekujacych::UstawPodtyp(int APodtyp) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (FNoweZlecenie && Liczba(z, "PODTYP") != APodtyp) {
        DoEdycji(z);
        PoleZbioru(z, "PODTYP").SetAsInteger(APodtyp);
    }
    switch (APodtyp) {
    case 1:
        DomyslneBloku();
        CzyscOddzial();
        break;
    case 2:
        DomyslneOddzialu();
        DomyslneBloku();
        break;
    default:
        DomyslneOddzialu();
        CzyscBlok();
    }
    TestFormy();
}

void TdlgDoOczekujacych::DomyslneOddzialu() {
    if (!Edytowany())
        return;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (Liczba(z, "ZLC_ZAKLAD") == 0)
        if (const int jedyny = JedynyZMenu(mnOddzialy); jedyny > 0)
            WyborOddzialu(jedyny, FPokazany);
    if (PoleZbioru(z, "NA_KIEDY").IsNull())
        PoleZbioru(z, "NA_KIEDY").SetAsDateTime(Poczatek(PoczatkowaData.addDays(1)));
    if (Tekst(z, "W_KOLEJCE").isEmpty())
        PoleZbioru(z, "W_KOLEJCE").SetAsString(QStringLiteral("T"));
    if (Tekst(z, "PRZYPADEK").isEmpty())
        PoleZbioru(z, "PRZYPADEK").SetAsString(QStringLiteral("1"));
}

void TdlgDoOczekujacych::CzyscOddzial() {
    if (Edytowany()) {
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        for (const char* f : {"ZLC_ZAKLAD", "DO_KOGO", "NA_KIEDY", "W_KOLEJCE", "PRZYPADEK"})
            PoleZbioru(z, f).Clear();
    }
    FdmZleceniaOddzialu->WykazZlecen()->Close();
}

void TdlgDoOczekujacych::DomyslneBloku() {
    if (!Edytowany())
        return;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (Liczba(z, "BLOK") == 0)
        if (const int jedyny = JedynyZMenu(mnBloki); jedyny > 0)
            WyborBloku(jedyny);
    if (PoleZbioru(z, "BLOK_NA_KIEDY").IsNull())
        PoleZbioru(z, "BLOK_NA_KIEDY")
            .SetAsDateTime(PoleZbioru(z, "NA_KIEDY").IsNull() ? Poczatek(PoczatkowaData.addDays(1))
                                                              : Data(z, "NA_KIEDY"));
    if (Tekst(z, "SALA").isEmpty() && !m_sale.isEmpty())
        PoleZbioru(z, "SALA").SetAsString(m_sale.first().ID);
}

void TdlgDoOczekujacych::CzyscBlok() {
    if (Edytowany()) {
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        for (const char* f : {"BLOK", "BLOK_DO_KOGO", "BLOK_NA_KIEDY", "SALA"})
            PoleZbioru(z, f).Clear();
    }
    FKluczBloku = 0;
    m_sale.clear();
    FdmZleceniaBloku->WykazZlecen()->Close();
    BudujGrafik(PoczatkowaData.addDays(1));
}

void TdlgDoOczekujacych::TestFormy() {
    const int podtyp = Podtyp();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    btnOddzial->setEnabled(podtyp != 1);
    btnDoKogo->setVisible(podtyp != 1);
    for (TKvnControl* c : {static_cast<TKvnControl*>(dNaKiedy), static_cast<TKvnControl*>(cbKolejka),
                           static_cast<TKvnControl*>(cbPrzypadek)})
        c->SetReadOnly(podtyp == 1);
    btnBlok->setEnabled(podtyp != 0);
    btnBlokDoKogo->setVisible(podtyp != 0);
    dBlokNaKiedy->SetReadOnly(podtyp == 0);
    cbSala->SetReadOnly(podtyp == 0);
    // A clear button shows only beside a chosen value (and where its choice button shows).
    const auto ustawiony = [&z](const char* pole) {
        return MaWiersz(z) && !PoleZbioru(z, pole).IsNull() && !Tekst(z, pole).isEmpty() &&
               Tekst(z, pole) != u"0";
    };
    btnCzyscICD10->setVisible(ustawiony("CHOROBA"));
    btnCzyscProcedura->setVisible(ustawiony("PROCEDURA"));
    btnCzyscDoKogo->setVisible(podtyp != 1 && ustawiony("DO_KOGO"));
    btnCzyscBlokDoKogo->setVisible(podtyp != 0 && ustawiony("BLOK_DO_KOGO"));
    SetFormState(QStringLiteral("EDIT"),
                 Edytowany() || FdmPobyty->Pobyty()->State() == KvnDataSetState::Edit);
}

void TdlgDoOczekujacych::WyczyscPole(const char* APole) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, APole).Clear();
    if (qstrcmp(APole, "DO_KOGO") == 0)
        OdswiezPrzyjecia();
    else if (qstrcmp(APole, "BLOK_DO_KOGO") == 0)
        OdswiezListeBloku();
    TestFormy();
}

void TdlgDoOczekujacych::WyborOddzialu(int AZaklad, bool AOdswiez) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "ZLC_ZAKLAD").SetAsInteger(AZaklad);
    FWolneLozka = 0;
    FIloscLozek = 0;
    FDlugoscPobytu = 31;
    FAktualniePacjentow = TdmDoOczekujacych::PacjenciOddzialu(AZaklad);
    eAktualniePacjentow->setText(QString::number(FAktualniePacjentow));
    const TOddzialOczekujacych ustawienia = TdmDoOczekujacych::UstawieniaOddzialu(AZaklad);
    FObslLozek = ustawienia.ObslugaLozek;
    FDlugoscPobytu = ustawienia.DlugoscPobytu;
    if (FObslLozek) {
        const TLozkaOddzialu lozka = TdmDoOczekujacych::LozkaOddzialu(AZaklad, FPacjent);
        FIloscLozek = lozka.Ilosc;
        FWolneLozka = lozka.Wolne;
    }
    eIloscLozek->setText(QString::number(FIloscLozek));
    eWolneLozka->setText(QString::number(FWolneLozka));
    for (QWidget* w : {static_cast<QWidget*>(lblWolneLozka), static_cast<QWidget*>(eWolneLozka),
                       static_cast<QWidget*>(lblIloscLozek), static_cast<QWidget*>(eIloscLozek)})
        w->setVisible(FObslLozek);
    if (AOdswiez && FPokazany) {
        OdswiezListeOddzialu();
        OdswiezPrzyjecia();
        OdswiezPrognoze();
    }
}

void TdlgDoOczekujacych::WyborBloku(int ABlok) {
    FKluczBloku = ABlok;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    m_sale.clear();
    TKvnParamList ustawienia;
    ustawienia.SetParamText(TdmDoOczekujacych::DaneZakladu(ABlok));
    QStringList slownik;
    for (const QString& linia : ustawienia.SectionText(QStringLiteral("SaleBlokuOperacyjnego"))
                                    .split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (linia.trimmed().isEmpty())
            continue;
        const QStringList pola = linia.split(u'\t');
        TSalaBloku s{pola.value(0).trimmed().left(5), pola.value(1).trimmed().left(30),
                     pola.value(2).trimmed().toInt()};
        m_sale << s;
        slownik << s.ID + u'=' + s.Nazwa;
    }
    cbSala->SetLocalDictionary(slownik);
    if (Tekst(z, "SALA").isEmpty() && !m_sale.isEmpty())
        PoleZbioru(z, "SALA").SetAsString(m_sale.first().ID);
    cbSala->LocalRefresh();
    PoleZbioru(z, "BLOK").SetAsInteger(ABlok);
    BudujGrafik(PoleZbioru(z, "BLOK_NA_KIEDY").IsNull() ? PoczatkowaData.addDays(1)
                                                        : Data(z, "BLOK_NA_KIEDY").date());
    OdswiezListeBloku();
}

void TdlgDoOczekujacych::UstawNaKiedy(const QDate& ADzien) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "NA_KIEDY").SetAsDateTime(Poczatek(ADzien));
    OdswiezListeOddzialu();
    if (Liczba(z, "PODTYP") == 2 && !PoleZbioru(z, "BLOK_NA_KIEDY").IsNull() &&
        Data(z, "BLOK_NA_KIEDY").date() < ADzien)
        UstawBlokNaKiedy(ADzien);
}

void TdlgDoOczekujacych::UstawBlokNaKiedy(const QDate& ADzien) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "BLOK_NA_KIEDY").SetAsDateTime(Poczatek(ADzien));
    if (!FObslugaBloku) {
        OdswiezListeBloku();
        BudujGrafik(ADzien);
    }
}

void TdlgDoOczekujacych::UstawSale(const QString& AID) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "SALA").SetAsString(AID);
    cbSala->LocalRefresh();
    if (!FObslugaBloku) {
        OdswiezListeBloku();
        BudujGrafik(Data(z, "BLOK_NA_KIEDY").date());
    }
}

void TdlgDoOczekujacych::UstawOsobe(const char* APole, int AOsoba) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, APole).SetAsInteger(AOsoba);
    if (qstrcmp(APole, "DO_KOGO") == 0)
        OdswiezPrzyjecia();
    else if (qstrcmp(APole, "BLOK_DO_KOGO") == 0)
        OdswiezListeBloku();
}

void TdlgDoOczekujacych::OdswiezListeOddzialu() {
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    // Without a ward the list has no condition at all: it stays closed.
    if (!MaWiersz(z) || Liczba(z, "ZLC_ZAKLAD") <= 0) {
        FdmZleceniaOddzialu->WykazZlecen()->Close();
        return;
    }
    FOpenDataOZlecen->FieldByName(QStringLiteral("Roduroz"))->SetAsInteger(Liczba(z, "ZLC_ZAKLAD"));
    FOpenDataOZlecen->FieldByName(QStringLiteral("NaKiedy"))->SetAsDateTime(Data(z, "NA_KIEDY"));
    FdmZleceniaOddzialu->WykazZlecenOtworz(*FOpenDataOZlecen);
}

void TdlgDoOczekujacych::OdswiezListeBloku() {
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (!MaWiersz(z) || Liczba(z, "BLOK") <= 0) {
        FdmZleceniaBloku->WykazZlecen()->Close();
        return;
    }
    FOpenDataBZlecen->FieldByName(QStringLiteral("Blok"))->SetAsInteger(Liczba(z, "BLOK"));
    FOpenDataBZlecen->FieldByName(QStringLiteral("Osoba"))->SetAsInteger(Liczba(z, "BLOK_DO_KOGO"));
    FOpenDataBZlecen->FieldByName(QStringLiteral("NaKiedy"))->SetAsDateTime(Data(z, "BLOK_NA_KIEDY"));
    FOpenDataBZlecen->FieldByName(QStringLiteral("SalaBloku"))->SetAsString(Tekst(z, "SALA"));
    FdmZleceniaBloku->WykazZlecenOtworz(*FOpenDataBZlecen);
}

void TdlgDoOczekujacych::UstawMiesiac(int ARok, int AMiesiac) {
    FZmianyMiesiaca = true;
    Rok->setValue(ARok);
    LRok->setValue(ARok);
    Miesiac->setValue(AMiesiac);
    LMiesiac->setValue(AMiesiac);
    FZmianyMiesiaca = false;
    if (ARok == FRok && AMiesiac == FMiesiac)
        return;
    FRok = ARok;
    FMiesiac = AMiesiac;
    for (TKvnCalendar* k : {Kalendarz, LKalendarz})
        k->SetKvCalendarDate(QDate(ARok, AMiesiac, 1));
    OdswiezPrzyjecia();
    OdswiezPrognoze();
}

int TdlgDoOczekujacych::DlugoscTypu(const QString& ATyp) const {
    const int dni = DlugoscTypuPobytu(ATyp);
    return dni > 0 ? dni : FDlugoscPobytu;
}

void TdlgDoOczekujacych::OdswiezPrzyjecia() {
    Kalendarz->ClearData();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int oddzial = MaWiersz(z) ? Liczba(z, "ZLC_ZAKLAD") : 0;
    if (oddzial <= 0 || FRok == 0)
        return;
    const QDate p(FRok, FMiesiac, 1);
    const QDate od = qMax(p, Dzis());
    const QDate doDnia = p.addMonths(1);
    std::optional<int> lekarz;
    if (cbUwzglednijLekarza->isChecked() && Liczba(z, "DO_KOGO") > 0)
        lekarz = Liczba(z, "DO_KOGO");
    std::map<int, int> dni;
    for (const TPrzyjeciaDnia& p :
         TdmDoOczekujacych::PrzyjeciaOddzialu(oddzial, Poczatek(od), Poczatek(doDnia), lekarz))
        if (p.Dzien.isValid() && p.Dzien >= Dzis())
            dni[p.Dzien.day()] += p.Ilosc;
    for (const auto& [dzien, ile] : dni)
        Kalendarz->SetDayData(dzien, QStringLiteral("  ") + QString::number(ile));
}

void TdlgDoOczekujacych::OdswiezPrognoze() {
    LKalendarz->ClearData();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int oddzial = MaWiersz(z) ? Liczba(z, "ZLC_ZAKLAD") : 0;
    if (oddzial <= 0 || FRok == 0)
        return;
    const QDate p(FRok, FMiesiac, 1);
    const QDate q = p.addMonths(1).addDays(-1);
    const QDate dzis = Dzis();
    std::vector<int> licznik(p.daysInMonth() + 1, 0);
    const auto dodaj = [&](QDate start, QDate koniec) {
        for (QDate d = start; d <= koniec; d = d.addDays(1))
            if (d >= p && d <= q)
                ++licznik[d.day()];
    };
    // Stays on the ward.
    for (const TPobytNaOddziale& w :
         TdmDoOczekujacych::PobytyOddzialu(oddzial, Poczatek(p), Poczatek(q.addDays(1)))) {
        QDate start = qMax(w.Przyjecie.date(), p);
        QDate koniec =
            w.Wypis.isValid() ? w.Wypis.date() : w.Przyjecie.date().addDays(DlugoscTypu(w.TypWizyty));
        koniec = qMin(koniec.addDays(-1), q);
        start = qMax(start, dzis);
        if (start <= q && koniec >= p)
            dodaj(start, koniec);
    }
    // Planned admissions of any doctor.
    for (const TPlanowanePrzyjecie& w :
         TdmDoOczekujacych::PlanowanePrzyjecia(oddzial, Poczatek(dzis), Poczatek(q.addDays(1)))) {
        QDate start = w.NaKiedy;
        QDate koniec = start.addDays(DlugoscTypu(w.TypWizyty) - 1);
        if (start > q || koniec < p)
            continue;
        start = std::max({start, p, dzis});
        koniec = qMin(koniec, q);
        dodaj(start, koniec);
    }
    for (int d = 1; d < static_cast<int>(licznik.size()); ++d)
        if (licznik[d] > 0)
            LKalendarz->SetDayData(d, QStringLiteral("  ") + QString::number(licznik[d]));
}

void TdlgDoOczekujacych::BudujGrafik(const QDate& AData) {
    const QDate x = AData.isValid() ? AData : PoczatkowaData.addDays(1);
    const QDate dzis = Dzis();
    DzienTygodnia = x.dayOfWeek();
    const QDate poniedzialek = x.addDays(1 - DzienTygodnia);
    const QDate niedziela = poniedzialek.addDays(6);
    m_startTygodnia = Poczatek(qMax(poniedzialek, dzis));
    m_koniecTygodnia = QDateTime(niedziela, QTime(23, 59, 59, 999));
    lblTydzien->setText(DataSlownie(m_startTygodnia.date()) + QStringLiteral("  -  ") +
                        DataSlownie(niedziela));
    GrafikBloku->clear();
    QStringList naglowki{QStringLiteral("Data_grafiku"), QStringLiteral("Data"),
                         QStringLiteral("Dzień tygodnia")};
    if (FKluczBloku > 0) {
        if (m_sale.isEmpty())
            naglowki << QStringLiteral("Sala bloku");
        for (const TSalaBloku& s : m_sale)
            naglowki << s.Nazwa;
    }
    GrafikBloku->setColumnCount(naglowki.size());
    GrafikBloku->setHorizontalHeaderLabels(naglowki);
    WykazGrafiku->setColumnHidden(0, true);
    if (FKluczBloku <= 0)
        return;
    for (QDate d = m_startTygodnia.date(); d <= niedziela; d = d.addDays(1)) {
        QList<QStandardItem*> wiersz{new QStandardItem(d.toString(Qt::ISODate)),
                                     new QStandardItem(d.toString(QStringLiteral("dd-MM-yyyy"))),
                                     new QStandardItem(kDniTygodnia.value(d.dayOfWeek() - 1))};
        for (int i = 3; i < naglowki.size(); ++i) {
            auto* komorka = new QStandardItem;
            komorka->setTextAlignment(Qt::AlignCenter);
            wiersz << komorka;
        }
        GrafikBloku->appendRow(wiersz);
    }
    std::map<std::pair<int, int>, int> liczby;
    for (const TOperacjeSali& w :
         TdmDoOczekujacych::OperacjeBloku(FKluczBloku, m_startTygodnia, Poczatek(niedziela.addDays(1)))) {
        int kolumna = 3;
        if (!m_sale.isEmpty()) {
            kolumna = -1;
            for (int i = 0; i < m_sale.size(); ++i)
                if (m_sale[i].ID == w.Sala)
                    kolumna = 3 + i;
        }
        const int r = static_cast<int>(m_startTygodnia.date().daysTo(w.Dzien));
        // A room not in the list has no column.
        if (kolumna >= 0 && r >= 0 && r < GrafikBloku->rowCount())
            liczby[{r, kolumna}] += w.Ilosc;
    }
    for (int r = 0; r < GrafikBloku->rowCount(); ++r)
        for (int c = 3; c < GrafikBloku->columnCount(); ++c) {
            const auto it = liczby.find({r, c});
            const QString ile = it == liczby.end() ? QString() : QString::number(it->second);
            GrafikBloku->item(r, c)->setText(m_sale.isEmpty() ? ile
                                                              : (ile.isEmpty() ? QStringLiteral("0") : ile) +
                                                                    QStringLiteral(" / ") +
                                                                    QString::number(m_sale[c - 3].Limit));
        }
}

void TdlgDoOczekujacych::KlikGrafiku(int AWiersz, int AKolumna) {
    if (AWiersz < 0 || AWiersz >= GrafikBloku->rowCount())
        return;
    FObslugaBloku = true;
    struct Koniec {
        bool& f;
        ~Koniec() { f = false; }
    } koniec{FObslugaBloku};
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    bool zmiana = false;
    const QDate d = QDate::fromString(GrafikBloku->item(AWiersz, 0)->text(), Qt::ISODate);
    if (d > Dzis() && Data(z, "BLOK_NA_KIEDY").date() != d) {
        UstawBlokNaKiedy(d);
        zmiana = true;
    }
    if (FKluczBloku > 0 && !m_sale.isEmpty() && AKolumna >= 3 && AKolumna - 3 < m_sale.size() &&
        m_sale[AKolumna - 3].ID != Tekst(z, "SALA").trimmed()) {
        UstawSale(m_sale[AKolumna - 3].ID);
        zmiana = true;
    }
    if (zmiana)
        OdswiezListeBloku();
}

void TdlgDoOczekujacych::TydzienWstecz() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const QDate jutro = Dzis().addDays(1);
    QDate d = Data(z, "BLOK_NA_KIEDY").date();
    if (!d.isValid())
        d = jutro;
    d = d.addDays(-7) >= jutro ? d.addDays(-7) : jutro;
    UstawBlokNaKiedy(d);
}

void TdlgDoOczekujacych::TydzienNaprzod() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    QDate d = Data(z, "BLOK_NA_KIEDY").date();
    if (!d.isValid())
        d = Dzis().addDays(1);
    UstawBlokNaKiedy(d.addDays(7));
}

void TdlgDoOczekujacych::Sprawdz() {
    btnOK()->setFocus();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int podtyp = Liczba(z, "PODTYP");
    if (Liczba(z, "ZLC_ZAKLAD") == 0 && podtyp != 1)
        throw EKvnError(QStringLiteral("Nie podano oddziału"));
    if (FKluczBloku == 0 && (podtyp == 1 || podtyp == 2))
        throw EKvnError(QStringLiteral("Nie podano bloku operacyjnego"));
    if (WymagalnoscPrzyjecia == 1 && podtyp == 1)
        throw EKvnError(QStringLiteral("Brak danych o przyjęciu do szpitala"));
    if (Liczba(z, "ZLC_OSOBA") == 0)
        throw EKvnError(QStringLiteral("Brak danych o osobie zapisującej pacjenta"));
    if ((podtyp == 1 || podtyp == 2) && Liczba(z, "PROCEDURA") == 0 &&
        !Question(QStringLiteral("Nie podano operacji do wykonania, czy kontynuować pracę ?")))
        throw EKvnAbort();
    const QString nl = QStringLiteral("\n\r");
    if (podtyp == 2) {
        const QDate blok = Data(z, "BLOK_NA_KIEDY").date();
        const QDate przyjecie = Data(z, "NA_KIEDY").date();
        if (blok < przyjecie)
            throw EKvnError(QStringLiteral("Termin operacji przed przyjęciem do szpitala ?"));
        if (blok > przyjecie.addDays(6) &&
            !Question(QStringLiteral("Termin operacji po tygodniu od przyjęcia do szpitala") + nl +
                      QStringLiteral("Czy tak ma zostać ?")))
            throw EKvnAbort();
    }
    if (!FNoweZlecenie)
        return;
    if ((podtyp == 0 || podtyp == 2) &&
        TdmDoOczekujacych::OczekujeNaOddzial(FPacjent, Liczba(z, "ZLC_ZAKLAD"), FPobyt) &&
        !Question(QStringLiteral("Pacjent już oczekuje na przyjęcie na podanym oddziale") + nl +
                  QStringLiteral("czy kontynuować pracę ?")))
        throw EKvnAbort();
    if ((podtyp == 1 || podtyp == 2) && TdmDoOczekujacych::OczekujeNaOperacje(FPacjent, FPobyt) &&
        !Question(QStringLiteral("Pacjent już oczekuje na operację") + nl +
                  QStringLiteral("czy kontynuować pracę ?")))
        throw EKvnAbort();
}

void TdlgDoOczekujacych::Zapisz() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (Edytowany()) {
        const int podtyp = Liczba(z, "PODTYP");
        if (podtyp == 0 || podtyp == 2)
            PoleZbioru(z, "WYK_ZAKLAD").SetAsInteger(PoleObiektu(*FobjSzpitala, "Wrotnia"));
        if (podtyp == 1 || podtyp == 2)
            PoleZbioru(z, "BLOK_ZLC_ZAKLAD").SetAsInteger(FobjSzpitala->Zaklad());
        if (podtyp == 1)
            PoleZbioru(z, "NA_KIEDY").SetAsDateTime(Data(z, "BLOK_NA_KIEDY"));
        FdmZlecenia->ZleceniaZapisz();
    }
    KvnDataSet& pobyt = *FdmPobyty->Pobyty();
    if (FobjSzpitala->State().compare(QStringLiteral("WROTNIA"), Qt::CaseInsensitive) == 0 &&
        pobyt.State() == KvnDataSetState::Edit) {
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("O"));
        FdmPobyty->PobytyZapisz();
    }
}

void TdlgDoOczekujacych::Anuluj() {
    if (!FdmZlecenia)
        return;
    if (FdmPobyty && FdmPobyty->Pobyty()->State() == KvnDataSetState::Edit)
        FdmPobyty->Pobyty()->Cancel();
    FdmZlecenia->ZleceniaAnuluj();
    FdmZlecenia->Zlecenia()->Close();
}
