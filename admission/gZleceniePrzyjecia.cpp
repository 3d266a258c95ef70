#include "admission/gZleceniePrzyjecia.h"

#include "admission/dZleceniePrzyjecia.h"

#include "clinic/dAparaturaMedyczna.h"
#include "clinic/dRuchPrzychodniUnit.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/booking/dZnanyLekarz.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/rKartaOnkologiczna.h"
#include "orders/windows/rZakladGrafiku.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kLfCr = QStringLiteral("\n\r");

QDateTime Dzien(const QDate& d, const QTime& t) {
    return QDateTime(d, t);
}

TKvnClientDataSet* ZbiorWPamieci(QObject* owner, const QString& name,
                                 std::initializer_list<std::tuple<const char*, KvnFieldType, int>> pola) {
    auto* d = new TKvnClientDataSet(owner);
    d->setObjectName(name);
    for (const auto& [pole, typ, rozmiar] : pola)
        d->FieldDefs().Add(QString::fromLatin1(pole), typ, rozmiar);
    d->CreateDataSet();
    return d;
}

// The basis of admission: what the booking orders take over by name, with the referral's and
// the insurance document's columns the admission-basis frame edits.
const std::tuple<const char*, KvnFieldType, int> kPolaPodstawy[] = {
    {"TYPWIZYTY", KvnFieldType::String, 5},
    {"PODSTAWA", KvnFieldType::String, 1},
    {"SKR_FIRMA", KvnFieldType::Integer, 0},
    {"SKR_LEK_NI", KvnFieldType::String, 60},
    {"SKR_LEK_NR", KvnFieldType::String, 15},
    {"SKR_KONTRAKT", KvnFieldType::String, 40},
    {"SKR_JEDN", KvnFieldType::String, 15},
    {"SKR_JEDN_VIII", KvnFieldType::String, 15},
    {"SKR_RUM", KvnFieldType::String, 20},
    {"SKR_DATA", KvnFieldType::DateTime, 0},
    {"SKR_OSOBA", KvnFieldType::Integer, 0},
    {"SKR_ZAKLAD", KvnFieldType::Integer, 0},
    {"SKR_LEK_TP", KvnFieldType::String, 3},
    {"SKR_NUMERZGL", KvnFieldType::String, 25},
    {"SKR_DOSTARCZONE", KvnFieldType::String, 1},
    {"SKR_ROOT", KvnFieldType::String, 60},
    {"SKR_EXTENSION", KvnFieldType::String, 22},
    {"UBEZP_PODSTAWA", KvnFieldType::String, 1},
    {"DECYZJA_NR", KvnFieldType::String, 20},
    {"DECYZJA_OD", KvnFieldType::DateTime, 0},
    {"DECYZJA_DO", KvnFieldType::DateTime, 0},
    {"SYGN_PISMA_ZGODY", KvnFieldType::String, 30},
    {"DOK_UBEZP_TYP_DOKUM", KvnFieldType::String, 1},
    {"DOK_UBEZP_TYP_INSTYTUCJI", KvnFieldType::String, 1},
    {"DOK_UBEZP_ODDZIAL_NFZ", KvnFieldType::String, 3},
    {"DOK_UBEZP_NUMER", KvnFieldType::String, 30},
    {"DOK_UBEZP_NAZWA", KvnFieldType::String, 100},
    {"DOK_UBEZP_PODMIOT", KvnFieldType::String, 100},
    {"DOK_UBEZP_DATA_WYST", KvnFieldType::DateTime, 0},
    {"DOK_UBEZP_DATA_OD", KvnFieldType::DateTime, 0},
    {"DOK_UBEZP_DATA_DO", KvnFieldType::DateTime, 0},
    {"DOK_UBEZP_POCZATEK", KvnFieldType::DateTime, 0},
    {"DOK_UBEZP_KONIEC", KvnFieldType::DateTime, 0},
    {"DOK_UBEZP_ROK", KvnFieldType::Integer, 0},
    {"DOK_UBEZP_MIESIAC", KvnFieldType::Integer, 0},
    {"DOK_UBEZP_NPWZ", KvnFieldType::String, 10},
    {"DOK_UBEZP_GMINA", KvnFieldType::String, 7},
    {"DOK_UBEZP_GMINA_ORGAN", KvnFieldType::String, 60},
    {"DOK_UBEZP_PANSTWO", KvnFieldType::String, 3},
    {"DOK_UBEZP_RODZAJ_E", KvnFieldType::String, 5},
    {"DOK_UBEZP_FIRMA_AKRONIM", KvnFieldType::String, 15},
    {"DOK_UBEZP_FIRMA_CWU", KvnFieldType::String, 30},
    {"DOK_UBEZP_FIRMA_KOD", KvnFieldType::String, 10},
    {"DOK_UBEZP_TYTUL_UBEZP", KvnFieldType::String, 3},
    {"DOK_UBEZP_ZUS", KvnFieldType::String, 5},
    {"DOK_UBEZP_OSW_TYP", KvnFieldType::String, 1},
    {"DOK_UBEZP_OSW_PDST", KvnFieldType::String, 1},
    {"DOK_UBEZP_ZGLOSZENIE", KvnFieldType::String, 3},
    {"PROGRAMMED", KvnFieldType::String, 5},
    {"W_KOLEJCE", KvnFieldType::String, 1},
    {"PRZYPADEK", KvnFieldType::String, 1},
    {"PROCEDURA", KvnFieldType::Integer, 0},
    {"CHOROBA", KvnFieldType::String, 10},
    {"ONKOLOGIA_KARTA", KvnFieldType::String, 20},
    {"ONKOLOGIA_ETAP", KvnFieldType::String, 1},
    {"PRZYWROCENIE", KvnFieldType::String, 1},
    {"OPEROWANA_STRONA", KvnFieldType::String, 1},
    {"DODATKOWE_KRYTERIUM", KvnFieldType::String, 100},
};
// The descriptions the referral routine fills: disease, procedure, referring doctor and firm, unit,
// commune.
const char* const kOpisyPodstawy[] = {"OpisChoroby",         "OpisProcedury",           "KodBadaniaNFZ",
                                      "OpisPrzypadku",       "OpisSkierowania",         "skr_firma_opis",
                                      "skr_firma_regon",     "skr_osoba_opis",          "skr_osoba_pesel",
                                      "skr_osoba_prawo",     "skr_osoba_typ_personelu", "skr_zaklad_opis",
                                      "OPIS_DOK_UBEZP_GMINA"};

QString Hhmm(const QTime& t) {
    return t.toString(QStringLiteral("hh:mm"));
}

} // namespace

// The duty grid over the dialog's own rows: it reads a row only to paint it, so a period of
// thousands of duties is shown as soon as it is read.
class TModelDyzurow : public QAbstractTableModel {
public:
    TModelDyzurow(QObject* owner, const std::vector<TdlgZleceniePrzyjecia::Wiersz>& AWiersze)
        : QAbstractTableModel(owner), m_wiersze(AWiersze) {
        const QLocale polski(QLocale::Polish);
        for (int d = 1; d <= 7; ++d)
            m_dni[d] = polski.dayName(d);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_wiersze.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const tytuly[] = {"Data",     "Dzień",   "od",         "do",
                                             "Zlecenia", "Komplet", "Zaznaczono", "Dyżur"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 8)
            return {};
        return QString::fromUtf8(tytuly[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        const TdlgZleceniePrzyjecia::Wiersz& w = m_wiersze[static_cast<size_t>(index.row())];
        switch (index.column()) {
        case 0:
            return w.od.date().toString(QStringLiteral("dd-MM-yyyy"));
        case 1:
            return m_dni[w.od.date().dayOfWeek()];
        case 2:
            return Hhmm(w.od.time());
        case 3:
            return Hhmm(w.do_.time());
        case 4:
            return w.zlecenia;
        case 5:
            return w.komplet;
        case 6:
            return w.OpisZaznaczenia;
        case 7:
            return w.opis;
        default:
            return {};
        }
    }
    void Przeladuj() {
        beginResetModel();
        endResetModel();
    }
    void Zmieniono(int AWiersz) { emit dataChanged(index(AWiersz, 0), index(AWiersz, columnCount() - 1)); }

private:
    const std::vector<TdlgZleceniePrzyjecia::Wiersz>& m_wiersze;
    QString m_dni[8];
};

namespace {

// The patient's warnings: a click shows the whole text.
class TEtykietaUwag : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (OnClick)
            OnClick();
        QLabel::mousePressEvent(event);
    }
};

} // namespace

int TdlgZleceniePrzyjecia::Wiersz::IloscZaznaczen() const {
    return static_cast<int>(
        std::count_if(std::begin(zaznaczone), std::end(zaznaczone), [](int z) { return z != 0; }));
}

TdlgZleceniePrzyjecia::TdlgZleceniePrzyjecia(QWidget* parent)
    : TdlgDialogs(parent), m_warunki(std::make_unique<TKvnOpenDataObject>()),
      m_dmAparatura(std::make_unique<TdmAparaturaMedyczna>()) {
    setWindowTitle(QStringLiteral("Zlecenie przyjęcia do gabinetu - rezerwacja terminów"));
    using T = KvnFieldType;
    m_skierowania = new TKvnClientDataSet(this);
    m_skierowania->setObjectName(QStringLiteral("Skierowania"));
    for (const auto& [pole, typ, rozmiar] : kPolaPodstawy)
        m_skierowania->AddField(QString::fromLatin1(pole), typ, rozmiar, KvnFieldKind::Data);
    for (const char* opis : kOpisyPodstawy)
        m_skierowania->AddField(QString::fromLatin1(opis), T::String, 150, KvnFieldKind::Calculated);
    m_skierowania->CreateDataSet();
    // A change of the basis proposes the queue again (by the duty's start).
    for (KvnField* pole : m_skierowania->Fields())
        if (pole->FieldKind() == KvnFieldKind::Data && pole->FieldName() != u"W_KOLEJCE")
            pole->OnChange = [this](KvnField&) { UstawKolejke(false); };
    m_skierowania->KvnCalcMode = kvncmOnDataSet;
    m_skierowania->OnCalcFields = [this](KvnDataSet&) { SkierowaniaOblicz(m_skierowania->KvnFields()); };
    m_skierowania->OnNewRecord = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("PRZYPADEK")).SetAsString(QStringLiteral("1"));
        d.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        d.FieldByName(QStringLiteral("OPEROWANA_STRONA")).SetAsString(QStringLiteral("N"));
    };
    m_procedury = ZbiorWPamieci(this, QStringLiteral("Procedury"),
                                {{"PROCEDURA", T::Integer, 0},
                                 {"OpisProcedury", T::String, 150},
                                 {"MKPM", T::String, 10},
                                 {"Symbol", T::String, 20},
                                 {"UWAGI", T::String, 500}});
    m_platnicy = TdmZleceniePrzyjecia::PlatnicyRodzajowUslug();
    BudujOkno();
}

TdlgZleceniePrzyjecia::~TdlgZleceniePrzyjecia() = default;

void TdlgZleceniePrzyjecia::BudujOkno() {
    srcSkierowania = new KvnDataSource(this);
    srcSkierowania->SetDataSet(m_skierowania);
    srcProcedury = new KvnDataSource(this);
    srcProcedury->SetDataSet(m_procedury);
    srcRezerwacje = new KvnDataSource(this);
    srcRezerwacje->SetDataSet(m_dmAparatura->RezerwacjeAparatury());

    auto* gora = new QHBoxLayout;
    lRodzaj = new QLabel(this);
    gora->addWidget(lRodzaj);
    lDyzur = new QLabel(this);
    lDyzur->setObjectName(QStringLiteral("lDyzur"));
    gora->addWidget(lDyzur);
    lZaklad = new QLabel(this);
    lZaklad->setObjectName(QStringLiteral("lZaklad"));
    gora->addWidget(lZaklad);
    lUwagiPacjenta = new TEtykietaUwag(this);
    lUwagiPacjenta->setObjectName(QStringLiteral("lUwagiPacjenta"));
    lUwagiPacjenta->setStyleSheet(QStringLiteral("color: red"));
    static_cast<TEtykietaUwag*>(lUwagiPacjenta)->OnClick = [this] {
        if (FobjSzpitala && FobjSzpitala->dmPacjenci())
            KvnInteraction::Current().ShowMessage(FobjSzpitala->dmPacjenci()->KompletUwagPacjenta());
    };
    gora->addWidget(lUwagiPacjenta, 1);
    DataLayout()->addLayout(gora);

    pcStrony = new QTabWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    DataLayout()->addWidget(pcStrony, 1);

    // --- "Dane zlecenia": the conditions, the duties and their hours ---
    tsDaneZlecenia = new QWidget(pcStrony);
    pcStrony->addTab(tsDaneZlecenia, QStringLiteral("Dane zlecenia"));
    auto* dane = new QVBoxLayout(tsDaneZlecenia);
    auto* warunki = new QHBoxLayout;
    btnLekarz = new QToolButton(tsDaneZlecenia);
    btnLekarz->setObjectName(QStringLiteral("btnLekarz"));
    btnLekarz->setPopupMode(QToolButton::InstantPopup);
    mnLekarze = new QMenu(btnLekarz);
    btnLekarz->setMenu(mnLekarze);
    warunki->addWidget(btnLekarz);
    btnZaklad = new TrZakladGrafiku(tsDaneZlecenia);
    mnZaklady = btnZaklad->Menu();
    btnZaklad->OnWybor = [this](int AZaklad) { WybierzZaklad(AZaklad); };
    warunki->addWidget(btnZaklad);
    warunki->addWidget(new QLabel(QStringLiteral("Od"), tsDaneZlecenia));
    deOd = new QDateEdit(tsDaneZlecenia);
    deOd->setObjectName(QStringLiteral("deOd"));
    deOd->setCalendarPopup(true);
    deOd->setMinimumDate(KvnClock::Instance().Now().date());
    warunki->addWidget(deOd);
    warunki->addWidget(new QLabel(QStringLiteral("do"), tsDaneZlecenia));
    deDo = new QDateEdit(tsDaneZlecenia);
    deDo->setObjectName(QStringLiteral("deDo"));
    deDo->setCalendarPopup(true);
    warunki->addWidget(deDo);
    connect(deOd, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_odczyt)
            ZmienPoczatekOkresu(d);
    });
    connect(deDo, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_odczyt)
            ZmienKoniecOkresu(d);
    });
    for (TKvnAction** akcja : {&actZastosuj, &actPierwszaWolna, &actZaznaczWszystko, &actOdznaczWszystko}) {
        auto* przycisk = new QToolButton(tsDaneZlecenia);
        przyciski << przycisk;
        warunki->addWidget(przycisk);
        (void)akcja;
    }
    warunki->addStretch(1);
    chbPokazWarunek =
        new QCheckBox(QStringLiteral("Pokaż warunek na dni tygodnia i godziny"), tsDaneZlecenia);
    chbPokazWarunek->setObjectName(QStringLiteral("chbPokazWarunek"));
    chbPokazWarunek->setVisible(false);
    warunki->addWidget(chbPokazWarunek);
    dane->addLayout(warunki);

    // The upper panel: the day and hour conditions, or (equipment mode) the devices to book.
    swGora = new QStackedWidget(tsDaneZlecenia);
    swGora->setMaximumHeight(110);
    auto* pnlWarunki = new QWidget(swGora);
    auto* wl = new QHBoxLayout(pnlWarunki);
    lbDniTygodnia = new QListWidget(pnlWarunki);
    lbDniTygodnia->setObjectName(QStringLiteral("lbDniTygodnia"));
    for (const char* dzien : {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(dzien), lbDniTygodnia);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(lbDniTygodnia, &QListWidget::itemChanged, this, [this] {
        if (m_odczyt)
            return;
        QList<int> dni;
        for (int i = 0; i < lbDniTygodnia->count(); ++i)
            if (lbDniTygodnia->item(i)->checkState() == Qt::Checked)
                dni << i + 1;
        UstawDniTygodnia(dni);
    });
    wl->addWidget(lbDniTygodnia);
    auto* godziny = new QVBoxLayout;
    chbWGodz = new QCheckBox(QStringLiteral("W godz"), pnlWarunki);
    chbWGodz->setObjectName(QStringLiteral("chbWGodz"));
    teOd = new QTimeEdit(pnlWarunki);
    teOd->setObjectName(QStringLiteral("teOd"));
    teOd->setDisplayFormat(QStringLiteral("HH:mm"));
    teDo = new QTimeEdit(pnlWarunki);
    teDo->setObjectName(QStringLiteral("teDo"));
    teDo->setDisplayFormat(QStringLiteral("HH:mm"));
    teDo->setTime(QTime(23, 59));
    teOd->setVisible(false);
    teDo->setVisible(false);
    const auto godzinyZmiana = [this] {
        if (!m_odczyt)
            UstawWarunekGodzin(chbWGodz->isChecked(), teOd->time(), teDo->time());
    };
    connect(chbWGodz, &QCheckBox::toggled, this, godzinyZmiana);
    connect(teOd, &QTimeEdit::timeChanged, this, godzinyZmiana);
    connect(teDo, &QTimeEdit::timeChanged, this, godzinyZmiana);
    godziny->addWidget(chbWGodz);
    godziny->addWidget(teOd);
    godziny->addWidget(teDo);
    godziny->addStretch(1);
    wl->addLayout(godziny);
    wl->addStretch(1);
    swGora->addWidget(pnlWarunki);
    lbAparaty = new QListWidget(swGora);
    lbAparaty->setObjectName(QStringLiteral("lbAparaty"));
    connect(lbAparaty, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_odczyt)
            ZaznaczAparat(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    swGora->addWidget(lbAparaty);
    connect(chbPokazWarunek, &QCheckBox::toggled, this,
            [this](bool on) { swGora->setCurrentIndex(on || !TrybAparatury() ? 0 : 1); });
    dane->addWidget(swGora);

    auto* srodek = new QHBoxLayout;
    m_model = new TModelDyzurow(this, m_dyzury);
    gDyzury = new QTableView(tsDaneZlecenia);
    gDyzury->setObjectName(QStringLiteral("gDyzury"));
    gDyzury->setModel(m_model);
    gDyzury->setSelectionBehavior(QAbstractItemView::SelectRows);
    gDyzury->setSelectionMode(QAbstractItemView::SingleSelection);
    gDyzury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gDyzury->verticalHeader()->setDefaultSectionSize(gDyzury->fontMetrics().height() + 4);
    gDyzury->verticalHeader()->hide();
    connect(gDyzury->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& biezacy) {
                if (!m_odczyt && biezacy.isValid())
                    UstawBiezacy(biezacy.row());
            });
    connect(gDyzury, &QTableView::doubleClicked, this, [this] {
        try {
            if (TrybAparatury()) {
                const bool wszystkie = ZaznaczAparaty();
                OdswiezAparatyPozniej();
                if (!wszystkie)
                    KvnInteraction::Current().ShowMessage(
                        QStringLiteral("UWAGA\n\rnie obsłużono części/wszystkich aparatów"));
            } else {
                ZaznaczPierwszeWolne();
            }
        } catch (const EKvnError& e) {
            KvnInteraction::Current().ShowMessage(e.Message());
        }
    });
    srodek->addWidget(gDyzury, 3);
    auto* prawy = new QVBoxLayout;
    cbJednorazowo = new QComboBox(tsDaneZlecenia);
    cbJednorazowo->setObjectName(QStringLiteral("cbJednorazowo"));
    cbJednorazowo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    connect(cbJednorazowo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_odczyt)
            UstawIloscJednorazowo(i + 1);
    });
    lJednorazowo = new QLabel(QStringLiteral("Ilość zleceń jednorazowo"), tsDaneZlecenia);
    prawy->addWidget(lJednorazowo);
    prawy->addWidget(cbJednorazowo);
    // The duty's hours, or (equipment mode) the patient's devices and the chosen device's hours.
    swGodziny = new QStackedWidget(tsDaneZlecenia);
    lbGodziny = new QListWidget(swGodziny);
    lbGodziny->setObjectName(QStringLiteral("lbGodziny"));
    connect(lbGodziny, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_odczyt)
            return;
        try {
            ZaznaczGodzine(lbGodziny->row(item), item->checkState() == Qt::Checked);
        } catch (const EKvnError& e) {
            KvnInteraction::Current().ShowMessage(e.Message());
            PokazGodziny();
        }
    });
    swGodziny->addWidget(lbGodziny);
    auto* pnlAparaty = new QWidget(swGodziny);
    auto* al = new QVBoxLayout(pnlAparaty);
    al->setContentsMargins(0, 0, 0, 0);
    lbAparatyPacjenta = new QListWidget(pnlAparaty);
    lbAparatyPacjenta->setObjectName(QStringLiteral("lbAparatyPacjenta"));
    connect(lbAparatyPacjenta, &QListWidget::currentRowChanged, this, [this](int wiersz) {
        if (!m_odczyt && wiersz >= 0)
            PokazGodzinyAparatu(lbAparatyPacjenta->item(wiersz)->data(Qt::UserRole).toInt());
    });
    al->addWidget(lbAparatyPacjenta);
    lbGodzinyAparatu = new QListWidget(pnlAparaty);
    lbGodzinyAparatu->setObjectName(QStringLiteral("lbGodzinyAparatu"));
    connect(lbGodzinyAparatu, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_odczyt)
            return;
        const int aparat = m_pokazanyAparat;
        try {
            ZarezerwujGodzineAparatu(aparat, lbGodzinyAparatu->row(item), item->checkState() == Qt::Checked);
        } catch (const EKvnError& e) {
            KvnInteraction::Current().ShowMessage(e.Message());
        }
        OdswiezAparatyPozniej();
    });
    al->addWidget(lbGodzinyAparatu, 1);
    swGodziny->addWidget(pnlAparaty);
    prawy->addWidget(swGodziny, 1);
    chbKoniecKolejki = new QCheckBox(QStringLiteral("Dopisz na końcu kolejki"), tsDaneZlecenia);
    chbKoniecKolejki->setObjectName(QStringLiteral("chbKoniecKolejki"));
    connect(chbKoniecKolejki, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_odczyt)
            DopiszNaKoncuKolejki(on);
    });
    prawy->addWidget(chbKoniecKolejki);
    chbZnanyLekarz = new QCheckBox(QStringLiteral("Znany lekarz"), tsDaneZlecenia);
    chbZnanyLekarz->setChecked(true);
    chbZnanyLekarz->setVisible(false);
    prawy->addWidget(chbZnanyLekarz);
    srodek->addLayout(prawy, 1);
    dane->addLayout(srodek, 1);

    // The queue, the case and the diagnosis of the basis.
    auto* podstawa = new QHBoxLayout;
    const auto combo = [&](const char* pole, const char* tytul, const QStringList& slownik) {
        auto* c = new TKvnDBComboBox(tsDaneZlecenia);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        c->SetDataSource(srcSkierowania);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetLocalDictionary(slownik);
        podstawa->addWidget(new QLabel(QString::fromUtf8(tytul), tsDaneZlecenia));
        podstawa->addWidget(c);
        return c;
    };
    cbWKolejce = combo(
        "W_KOLEJCE", "Kolejka",
        {QStringLiteral("T=Do kolejki"), QStringLiteral("N=Bez kolejki"), QStringLiteral("K=AP KOLCE")});
    cbPrzypadek = combo("PRZYPADEK", "Przypadek",
                        {QStringLiteral("1=przyp. Stabilny"), QStringLiteral("2=przyp. Pilny")});
    combo("PRZYWROCENIE", "Przywrócenie",
          {QStringLiteral("1=Po niezgłoszeniu się"), QStringLiteral("2=Z innej przychodni")});
    combo("OPEROWANA_STRONA", "Strona",
          {QStringLiteral("L=Lewa"), QStringLiteral("P=Prawa"), QStringLiteral("N=Nie dotyczy"),
           QStringLiteral("B=Brak")});
    podstawa->addWidget(new QLabel(QStringLiteral("Rozpoznanie"), tsDaneZlecenia));
    eChoroba = new TKvnDBEdit(tsDaneZlecenia);
    eChoroba->setObjectName(QStringLiteral("eChoroba"));
    eChoroba->SetDataSource(srcSkierowania);
    eChoroba->SetDataField(QStringLiteral("CHOROBA"));
    eChoroba->setInputMask(TtrSeekICD10::MaskaKodu());
    podstawa->addWidget(eChoroba);
    btnChoroba = new QToolButton(tsDaneZlecenia);
    btnChoroba->setObjectName(QStringLiteral("btnChoroba"));
    btnChoroba->setText(QStringLiteral("..."));
    btnChoroba->setToolTip(QStringLiteral("Wybór rozpoznania ICD-10"));
    connect(btnChoroba, &QToolButton::clicked, this, [this] {
        if (const QString kod = TtrSeekICD10::Wybierz(FtrSeekICD10); !kod.isEmpty()) {
            DoEdycji(*m_skierowania);
            m_skierowania->FieldByName(QStringLiteral("CHOROBA")).SetAsString(kod);
            Odswiez();
        }
    });
    podstawa->addWidget(btnChoroba);
    btnChorobaCzysc = new QToolButton(tsDaneZlecenia);
    btnChorobaCzysc->setObjectName(QStringLiteral("btnChorobaCzysc"));
    btnChorobaCzysc->setText(QStringLiteral("X"));
    connect(btnChorobaCzysc, &QToolButton::clicked, this, [this] {
        DoEdycji(*m_skierowania);
        m_skierowania->FieldByName(QStringLiteral("CHOROBA")).Clear();
        Odswiez();
    });
    podstawa->addWidget(btnChorobaCzysc);
    podstawa->addStretch(1);
    dane->addLayout(podstawa);
    // The oncology fast-track card the booking is made on.
    rKartaOnkologiczna = new TrKartaOnkologiczna(tsDaneZlecenia);
    rKartaOnkologiczna->SetDataSource(srcSkierowania);
    eOnkologiaKarta = rKartaOnkologiczna->eKarta;
    cbOnkologiaEtap = rKartaOnkologiczna->cbEtap;
    dane->addWidget(rKartaOnkologiczna);
    dane->addWidget(new QLabel(QStringLiteral("Uwagi do zlecenia"), tsDaneZlecenia));
    mUwagi = new QPlainTextEdit(tsDaneZlecenia);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setMaximumHeight(60);
    dane->addWidget(mUwagi);

    // --- "Podstawa przyjęcia" ---
    tsPodstawa = new QWidget(pcStrony);
    auto* pl = new QVBoxLayout(tsPodstawa);
    rmkPodstawa = new TrmkPodstawaPrzyjecia(tsPodstawa);
    rmkPodstawa->setObjectName(QStringLiteral("rmkPodstawa"));
    pl->addWidget(rmkPodstawa);
    pcStrony->addTab(tsPodstawa, QStringLiteral("Podstawa przyjęcia"));

    // --- "Procedury do wykonania" ---
    tsProcedury = new QWidget(pcStrony);
    auto* prl = new QVBoxLayout(tsProcedury);
    auto* prPrzyciski = new QHBoxLayout;
    prl->addLayout(prPrzyciski);
    gProcedury = new TKvnDBGrid(tsProcedury);
    gProcedury->setObjectName(QStringLiteral("gProcedury"));
    gProcedury->SetDataSource(srcProcedury);
    for (const auto& [pole, tytul] : {std::pair{"OpisProcedury", "Procedura"}, std::pair{"MKPM", "ICD-9"},
                                      std::pair{"Symbol", "Symbol"}, std::pair{"UWAGI", "Uwagi"}})
        gProcedury->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gProcedury->ColumnsChanged();
    prl->addWidget(gProcedury, 1);
    pcStrony->addTab(tsProcedury, QStringLiteral("Procedury do wykonania"));

    // --- "Rezerwacje aparatury" ---
    tsRezerwacjeAparatury = new QWidget(pcStrony);
    auto* ral = new QVBoxLayout(tsRezerwacjeAparatury);
    gRezerwacjeAparatury = new TKvnDBGrid(tsRezerwacjeAparatury);
    gRezerwacjeAparatury->setObjectName(QStringLiteral("gRezerwacjeAparatury"));
    gRezerwacjeAparatury->SetDataSource(srcRezerwacje);
    for (const auto& [pole, tytul] :
         {std::pair{"DATA_OD", "Od"}, std::pair{"NAZWA", "Aparat"}, std::pair{"PC_NAZWISKOIMIE", "Pacjent"}})
        gRezerwacjeAparatury->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gRezerwacjeAparatury->ColumnsChanged();
    gRezerwacjeAparatury->OnTitleClick = [](TKvnDBGrid& siatka, TKvnGridColumn* kolumna) {
        GridColumnDialog(siatka, kolumna);
    };
    ral->addWidget(gRezerwacjeAparatury);
    pcStrony->addTab(tsRezerwacjeAparatury, QStringLiteral("Rezerwacje aparatury"));

    lZaznaczono = new QLabel(QStringLiteral(" Zaznaczono: 0"), this);
    DataLayout()->addWidget(lZaznaczono);

    TKvnActionList* list = ActionList();
    actZapamietaj = new TKvnDBAction(list, QStringLiteral("&Rezerwacja"));
    actZapamietaj->setObjectName(QStringLiteral("actZapamietaj"));
    actZapamietaj->SetActionStates(QStringLiteral("[FORM]\nJESTPACJENT\nDOREZERWACJI\n"));
    actZapamietaj->BeforeTransaction = [this](QObject*) { SprawdzPrzedZapisem(); };
    actZapamietaj->InsideTransaction = [this](QObject*) { Zapisz(); };
    actZapamietaj->AfterCommit = [this](QObject*) { PoZapisie(); };
    actZapamietaj->AfterRollback = [this](QObject*) {
        m_rezerwacje.clear();
        m_utworzone.clear();
    };
    const auto akcja = [list](const char* tekst, const char* stany, std::function<void()> praca) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        if (*stany)
            a->SetActionStates(QString::fromLatin1(stany));
        a->OnExecute = [praca](QObject*) { praca(); };
        return a;
    };
    actZastosuj = akcja("Zastosuj / odśwież", "", [this] { Zastosuj(); });
    actPierwszaWolna = akcja("Pierwszy wolny termin", "", [this] { PierwszaWolna(); });
    actPierwszaWolna->setToolTip(QStringLiteral("Pierwszy wolny od daty z lewej strony"));
    actZaznaczWszystko = akcja("Zaznacz wszystko", "[FORM]\nPELNYOPIS\n", [this] { ZaznaczWszystko(); });
    actOdznaczWszystko = akcja("Odznacz wszystko", "[FORM]\nZAZNACZONE\n", [this] { OdznaczWszystko(); });
    {
        const TKvnAction* akcje[] = {actZastosuj, actPierwszaWolna, actZaznaczWszystko, actOdznaczWszystko};
        for (int i = 0; i < przyciski.size(); ++i)
            przyciski[i]->setDefaultAction(const_cast<TKvnAction*>(akcje[i]));
    }
    actNowaProcedura = akcja("Nowa procedura", "[FORM]\nJESTPACJENT\n!EDYCJAPROCEDURY\n", [this] {
        if (const int klucz =
                TskProcedury::Wybierz(this, {m_zakladGrafiku, TdmZaklady::NazwaZakladu(m_zakladGrafiku)});
            klucz > 0)
            DodajProcedure(klucz);
    });
    actNowaProcedura->setToolTip(QStringLiteral("Nowa procedura"));
    actZapiszProcedure = akcja("Zapisz", "[FORM]\nJESTPACJENT\nEDYCJAPROCEDURY\n", [this] {
        m_procedury->Post();
        Odswiez();
    });
    actZapiszProcedure->setToolTip(QStringLiteral("Zapisz zmiany"));
    actAnulujProcedure = akcja("Anuluj", "[FORM]\nJESTPACJENT\nEDYCJAPROCEDURY\n", [this] {
        m_procedury->Cancel();
        Odswiez();
    });
    actAnulujProcedure->setToolTip(QStringLiteral("Anuluj zmiany"));
    actUsunProcedure =
        akcja("Usuń procedurę z wykazu", "[FORM]\nJESTPACJENT\nJESTPROCEDURA\n!EDYCJAPROCEDURY\n",
              [this] { UsunProcedure(); });
    for (TKvnAction* a : {actNowaProcedura, actZapiszProcedure, actAnulujProcedure, actUsunProcedure}) {
        auto* przycisk = new QToolButton(tsProcedury);
        przycisk->setDefaultAction(a);
        prPrzyciski->addWidget(przycisk);
    }
    prPrzyciski->addStretch(1);
    actCanEdit = new TKvnAction(list);
    actCanEdit->setObjectName(QStringLiteral("actCanEdit"));
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nCANEDIT\n[USER]\nEDIT\n"));
    actCanEdit->AlterEnabled = false;
    actCanEdit->AlterReadOnly = true;
    for (QWidget* c : std::initializer_list<QWidget*>{eChoroba, cbWKolejce, cbPrzypadek})
        actCanEdit->RegisterControl(c);
    actAparaturaEnabled = new TKvnAction(list);
    actAparaturaEnabled->setObjectName(QStringLiteral("actAparaturaEnabled"));
    actAparaturaEnabled->SetActionStates(QStringLiteral("[FORM]\n!ZAZNACZONE\n"));
    actAparaturaEnabled->RegisterControl(lbAparaty);
    btnOK()->setText(actZapamietaj->text());
    btnOK()->SetKvnAction(actZapamietaj);

    tmMiganie = new QTimer(this);
    tmMiganie->setInterval(1200);
    connect(tmMiganie, &QTimer::timeout, this, [this] {
        m_uwagiWidoczne = !m_uwagiWidoczne;
        QString uwagi;
        if (m_uwagiWidoczne && FobjSzpitala && FobjSzpitala->dmPacjenci())
            uwagi = FobjSzpitala->dmPacjenci()->KompletUwagPacjenta();
        lUwagiPacjenta->setText(uwagi);
    });
    resize(1000, 680);
}

bool TdlgZleceniePrzyjecia::UwagiWidoczne() const {
    return m_uwagiWidoczne;
}

QString TdlgZleceniePrzyjecia::TypZlecenia() const {
    const TKvnOpenDataField* f =
        FobjSzpitala ? FobjSzpitala->FindField(QStringLiteral("TypZleceniaGrafiku")) : nullptr;
    return f ? f->AsString() : QStringLiteral("R");
}

int TdlgZleceniePrzyjecia::PrzenoszoneZlecenie() const {
    const TKvnOpenDataField* f =
        FobjSzpitala ? FobjSzpitala->FindField(QStringLiteral("PrzenoszoneZlecenie")) : nullptr;
    return f ? f->AsInteger() : 0;
}

TKontekstZleceniaPrzyjecia TKontekstZleceniaPrzyjecia::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstZleceniaPrzyjecia k{.Szpital = dynamic_cast<TobjSzpitala*>(AParam),
                                 .Procedura = AArgs.ArgsAsInteger(0)};
    if (AArgs.ArgsCount() > 1)
        k.Uwagi = AArgs.ArgsAsString(1);
    return k;
}

void TdlgZleceniePrzyjecia::Install() {
    if (!Installed) {
        const TKontekstZleceniaPrzyjecia& kontekst = Kontekst<TKontekstZleceniaPrzyjecia>();
        FobjSzpitala = &ObiektSzpitala(kontekst.Szpital);
        TDyzurLekPiel* d = FobjSzpitala->DyzurLekPiel;
        if (!d || d->klucz <= 0)
            throw EKvnError(QStringLiteral("Brak wybranego dyżuru"));
        m_odczyt = true;
        const QString typ = TypZlecenia();
        const bool przeniesienie = typ == u"P" || typ == u"Y";
        lRodzaj->setText(typ == u"P"   ? QStringLiteral("Przeniesienie")
                         : typ == u"Y" ? QStringLiteral("Z rezerwy")
                                       : QStringLiteral("Rejestracja"));
        SetFormState(QStringLiteral("PRZENIESIENIE"), przeniesienie);
        if (przeniesienie && PrzenoszoneZlecenie() > 0)
            FobjSzpitala->dmZlecenia()->PrzepiszProcedury(PrzenoszoneZlecenie(), *m_procedury);
        lDyzur->setText(QStringLiteral("   ") +
                        (d->OpisZakladu.trimmed().isEmpty() ? TdmZaklady::NazwaZakladu(d->zaklad).trimmed()
                                                            : d->OpisZakladu.trimmed()) +
                        u' ' + d->NazwiskoImie.trimmed());
        m_zakladGrafiku = d->zaklad;
        // A unit that allows it lets the booking go to another served unit of its group.
        btnZaklad->Przygotuj(d->zaklad);
        m_warunki->FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(d->zaklad);
        m_warunki->FieldByName(QStringLiteral("OsobaGrafiku"))->SetAsInteger(d->osoba);
        m_warunki->FieldByName(QStringLiteral("BezNieobecnosciBlokad"))->SetAsBoolean(true);
        // Equipment mode: the active devices of the duty's person.
        m_aparaty = TdmZleceniePrzyjecia::AparatyOsoby(d->osoba);
        {
            // The platform box shows on duties with a platform service where the facility is set.
            const TdmZnanyLekarz platforma;
            m_platforma = !platforma.Facility().isEmpty() && !platforma.BaseUrl().isEmpty();
        }
        if (const TKvnProgram* program = TKvnProgram::Current()) {
            m_dniBezKolejki =
                program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("DniBezKolejki"), 7);
            m_domyslnieBezKolejki =
                program->Variables.ReadAsString(QStringLiteral("Firma"),
                                                QStringLiteral("DomyslnieBezKolejki")) == u"T";
        }
        // Equipment mode: the devices above, the patient's devices and a device's hours below.
        lbAparaty->clear();
        for (const TOpisAparatu& a : m_aparaty) {
            auto* item = new QListWidgetItem(a.nazwa, lbAparaty);
            item->setData(Qt::UserRole, a.klucz);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        chbPokazWarunek->setVisible(TrybAparatury());
        swGora->setCurrentIndex(TrybAparatury() ? 1 : 0);
        swGodziny->setCurrentIndex(TrybAparatury() ? 1 : 0);
        cbJednorazowo->setVisible(!TrybAparatury());
        lJednorazowo->setVisible(!TrybAparatury());
        pcStrony->setTabVisible(pcStrony->indexOf(tsRezerwacjeAparatury), TrybAparatury());
        pcStrony->setTabVisible(pcStrony->indexOf(tsProcedury),
                                d->GrupaZakladu == u"D" || d->GrupaZakladu == u"Z");
        pcStrony->setCurrentWidget(tsDaneZlecenia);
        m_odczyt = false;
        UstawOkresGrafiku(d->data_od.date());
        Zastosuj();
        for (size_t i = 0; i < m_dyzury.size(); ++i)
            if (m_dyzury[i].klucz == d->klucz)
                UstawBiezacy(static_cast<int>(i));
        rmkPodstawa->SetBlokada(FobjSzpitala->Pacjent() <= 0);
        rmkPodstawa->Install(FobjSzpitala, m_skierowania, m_skierowania, true, false, false);
        rmkPodstawa->SetSkierowaniaDlaZakladu(m_zakladGrafiku);
        MenuLekarzy();
        btnLekarz->setText(d->NazwiskoImie.trimmed().isEmpty() ? QStringLiteral("Lekarz")
                                                               : d->NazwiskoImie.trimmed());
        WypelnijPodstawe();
        if (kontekst.Procedura > 0) {
            DoEdycji(*m_skierowania);
            m_skierowania->FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(kontekst.Procedura);
        }
        if (kontekst.Uwagi)
            mUwagi->setPlainText(*kontekst.Uwagi);
        if (!TrybAparatury() && typ == u"R" && BiezacyWiersz() && BiezacyWiersz()->komplet.isEmpty())
            ZaznaczPierwszeWolne();
        SetUserState(QStringLiteral("EDIT"), true);
        m_zewnetrzne.Podlacz(
            QStringLiteral("ZLECENIEPRZYJECIA"), this, FobjSzpitala,
            [this](const QString& ANazwa, const QVariantList& AArgumenty) {
                if (ANazwa.compare(QStringLiteral("AKCEPTACJAREZERWACJI"), Qt::CaseInsensitive) != 0)
                    return false;
                m_akceptacja = AArgumenty.value(0).toBool();
                return true;
            },
            [this](const QString& ANazwa, const QVariantList&) { return DaneDlaRozszerzenia(ANazwa); });
        tmMiganie->start();
    }
    TdlgDialogs::Install();
    Odswiez();
}

void TdlgZleceniePrzyjecia::Odswiez() {
    const int zaznaczono = Zaznaczono();
    SetFormState(QStringLiteral("JESTPACJENT"), FobjSzpitala && FobjSzpitala->Pacjent() > 0);
    SetFormState(QStringLiteral("ZAZNACZONE"), zaznaczono > 0);
    SetFormState(QStringLiteral("DOREZERWACJI"), zaznaczono > 0);
    SetFormState(QStringLiteral("PELNYOPIS"), !TrybAparatury() || !m_zaznaczoneAparaty.isEmpty());
    SetFormState(QStringLiteral("JESTPROCEDURA"), MaWiersz(m_procedury));
    SetFormState(QStringLiteral("EDYCJAPROCEDURY"), Edytowany(*m_procedury));
    SetFormState(QStringLiteral("CANEDIT"),
                 FobjSzpitala && FobjSzpitala->Pacjent() > 0 && !(rmkPodstawa && rmkPodstawa->Blokada()));
    // The diagnosis's choice shows with CANEDIT; its clear button only when there is a code.
    if (btnChoroba) {
        const bool edycja = GetFormState(QStringLiteral("CANEDIT"));
        btnChoroba->setVisible(edycja);
        btnChorobaCzysc->setVisible(edycja && MaWiersz(m_skierowania) &&
                                    !Tekst(*m_skierowania, "CHOROBA").isEmpty());
    }
    lZaznaczono->setText(QStringLiteral(" Zaznaczono: %1").arg(zaznaczono));
    // Pushes actCanEdit's read-only and actAparaturaEnabled's state to their controls too.
    ActionList()->UpdateFormState(true, true);
}

// --- Period and duties ---------------------------------------------------------------------------

void TdlgZleceniePrzyjecia::UstawOkresGrafiku(const QDate& ADate) {
    m_poczatek = ADate;
    const int swieta = TdmZleceniePrzyjecia::SwietaWOkresie(m_poczatek, m_poczatek.addDays(14));
    m_koniec = std::max(m_poczatek.addDays(13 + swieta), m_poczatek.addDays(1));
    m_warunki->FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(Dzien(m_poczatek, QTime(0, 0)));
    m_warunki->FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(Dzien(m_koniec, QTime(0, 0)));
    PokazOkres();
}

void TdlgZleceniePrzyjecia::PokazOkres() {
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    deOd->setMinimumDate(std::min(m_poczatek, KvnClock::Instance().Now().date()));
    deOd->setDate(m_poczatek);
    deDo->setDate(m_koniec);
    m_odczyt = odczyt;
}

void TdlgZleceniePrzyjecia::ZmienPoczatekOkresu(const QDate& ADate) {
    m_poczatek = ADate;
    if (!(m_koniec > m_poczatek))
        m_koniec = m_poczatek.addDays(1);
    m_warunki->FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(Dzien(m_poczatek, QTime(0, 0)));
    m_warunki->FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(Dzien(m_koniec, QTime(0, 0)));
    PokazOkres();
}

void TdlgZleceniePrzyjecia::ZmienKoniecOkresu(const QDate& ADate) {
    m_koniec = ADate;
    if (!(m_poczatek < m_koniec))
        m_poczatek = m_koniec.addDays(-1);
    m_warunki->FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(Dzien(m_poczatek, QTime(0, 0)));
    m_warunki->FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(Dzien(m_koniec, QTime(0, 0)));
    PokazOkres();
}

void TdlgZleceniePrzyjecia::UstawDniTygodnia(const QList<int>& ADni) {
    static const char* const nazwy[] = {"",         "Poniedziałek", "Wtorek", "Środa",
                                        "Czwartek", "Piątek",       "Sobota"};
    QStringList numery;
    QStringList opisy;
    for (int d : ADni)
        if (d >= 1 && d <= 6) {
            numery << QString::number(d);
            opisy << QString::fromUtf8(nazwy[d]);
        }
    m_warunki->FieldByName(QStringLiteral("DniTygodniaGrafiku"))->SetAsString(numery.join(u','));
    m_warunki->FieldByName(QStringLiteral("OpisDniTygodniaGrafiku"))
        ->SetAsString(opisy.join(QStringLiteral(", ")));
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    for (int i = 0; i < lbDniTygodnia->count(); ++i)
        lbDniTygodnia->item(i)->setCheckState(ADni.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
    m_odczyt = odczyt;
    Zastosuj();
}

void TdlgZleceniePrzyjecia::UstawWarunekGodzin(bool AWGodz, const QTime& AOd, const QTime& ADo) {
    m_warunki->FieldByName(QStringLiteral("WarunekGodzinGrafiku"))->SetAsBoolean(AWGodz);
    m_warunki->FieldByName(QStringLiteral("GodzinaOdGrafiku"))
        ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), AOd));
    m_warunki->FieldByName(QStringLiteral("GodzinaDoGrafiku"))
        ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), ADo));
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    chbWGodz->setChecked(AWGodz);
    teOd->setTime(AOd);
    teDo->setTime(ADo);
    teOd->setVisible(AWGodz);
    teDo->setVisible(AWGodz);
    m_odczyt = odczyt;
    Zastosuj();
}

void TdlgZleceniePrzyjecia::MenuLekarzy() {
    mnLekarze->clear();
    const QDate dzis = KvnClock::Instance().Now().date();
    for (const auto& [osoba, nazwa] : TdmZleceniePrzyjecia::OsobyZDyzurami(
             m_zakladGrafiku, QDateTime(dzis.addDays(1 - dzis.dayOfWeek()), QTime(0, 0)))) {
        QAction* a = mnLekarze->addAction(nazwa);
        a->setData(osoba);
        connect(a, &QAction::triggered, this, [this, osoba, nazwa] { WybierzLekarza(osoba, nazwa); });
    }
}

void TdlgZleceniePrzyjecia::WybierzLekarza(int AOsoba, const QString& ANazwa) {
    m_warunki->FieldByName(QStringLiteral("OsobaGrafiku"))->SetAsInteger(AOsoba);
    btnLekarz->setText(QString(ANazwa).remove(u'&'));
    Zastosuj();
}

void TdlgZleceniePrzyjecia::WybierzZaklad(int AZaklad) {
    m_zakladGrafiku = AZaklad;
    lZaklad->setText(QStringLiteral("   ") + TdmZaklady::NazwaZakladu(AZaklad).trimmed());
    rmkPodstawa->SetSkierowaniaDlaZakladu(AZaklad);
}

QDate TdlgZleceniePrzyjecia::PoczatekOkresu() const {
    return m_poczatek;
}

QDate TdlgZleceniePrzyjecia::KoniecOkresu() const {
    return m_koniec;
}

void TdlgZleceniePrzyjecia::Zastosuj() {
    TdmGrafiki& grafiki = *FobjSzpitala->dmGrafiki();
    grafiki.WykazGrafikowOtworz(*m_warunki);
    m_dyzury.clear();
    TKvnClientDataSet& d = *grafiki.WykazDyzorow();
    // The fields are found once, not on every row.
    const auto pole = [&d](const char* n) { return &d.FieldByName(QString::fromLatin1(n)); };
    KvnField* const fKlucz = pole("KLUCZ");
    KvnField* const fOsoba = pole("OSOBA");
    KvnField* const fZaklad = pole("ZAKLAD");
    KvnField* const fTyp = pole("TYP_DYZURU");
    KvnField* const fOd = pole("DATA_OD");
    KvnField* const fDo = pole("DATA_DO");
    KvnField* const fLimit = pole("LIMIT_W");
    KvnField* const fJednorazowo = pole("JEDNORAZOWO");
    KvnField* const fLpStart = pole("LP_START");
    KvnField* const fZnanyLekarz = pole("ZnanyLekarz");
    KvnField* const fWPortalu = pole("WPortalu");
    KvnField* const fOgolem = pole("PacjenciOgolem");
    KvnField* const fNorma = pole("NormaPacjentow");
    KvnField* const fKomplet = pole("Komplet");
    KvnField* const fZlecenia = pole("Zlecenia");
    KvnField* const fOpis = pole("Opis_dyzuru");
    m_dyzury.reserve(static_cast<size_t>(std::max(0, d.RecordCount())));
    for (d.First(); !d.Eof(); d.Next()) {
        Wiersz w;
        w.klucz = fKlucz->AsInteger();
        w.osoba = fOsoba->AsInteger();
        w.zaklad = fZaklad->AsInteger();
        w.typDyzuru = fTyp->AsString().trimmed();
        w.od = fOd->AsDateTime();
        w.do_ = fDo->AsDateTime();
        w.limitW = fLimit->AsInteger();
        w.jednorazowo = fJednorazowo->AsInteger();
        w.lpStart = fLpStart->AsInteger();
        w.znanyLekarz = fZnanyLekarz->AsInteger();
        w.wPortalu = fWPortalu->AsInteger();
        w.pacjenciOgolem = fOgolem->AsInteger();
        w.norma = fNorma->AsInteger();
        w.komplet = fKomplet->AsString().trimmed();
        w.zlecenia = fZlecenia->AsString().trimmed();
        w.opis = fOpis->AsString().trimmed();
        m_dyzury.push_back(std::move(w));
    }
    m_odczytanyKlucz = 0;
    m_biezacy = m_dyzury.empty() ? -1 : 0;
    PokazDyzury();
    if (m_biezacy >= 0)
        OdczytajGodzinyDyzuru();
    Odswiez();
}

void TdlgZleceniePrzyjecia::PokazDyzury() {
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    // The grid reads the rows themselves: thousands of duties cost nothing until painted.
    m_model->Przeladuj();
    if (m_biezacy >= 0)
        gDyzury->setCurrentIndex(m_model->index(m_biezacy, 0));
    m_odczyt = odczyt;
}

void TdlgZleceniePrzyjecia::PokazWiersz(const Wiersz& w) {
    const int i = static_cast<int>(&w - m_dyzury.data());
    if (i >= 0 && i < static_cast<int>(m_dyzury.size()))
        m_model->Zmieniono(i);
}

TdlgZleceniePrzyjecia::Wiersz* TdlgZleceniePrzyjecia::BiezacyWiersz() {
    return m_biezacy >= 0 && m_biezacy < static_cast<int>(m_dyzury.size()) ? &m_dyzury[m_biezacy] : nullptr;
}

void TdlgZleceniePrzyjecia::UstawBiezacy(int wiersz) {
    if (wiersz < 0 || wiersz >= static_cast<int>(m_dyzury.size()))
        return;
    m_biezacy = wiersz;
    chbZnanyLekarz->setVisible(m_platforma && m_dyzury[wiersz].znanyLekarz > 0);
    OdczytajGodzinyDyzuru();
    if (TrybAparatury()) {
        m_dmAparatura->RezerwacjeAparaturyOtworz(0, m_dyzury[wiersz].klucz, 0);
        OdswiezAparatyPozniej();
    }
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    gDyzury->setCurrentIndex(m_model->index(wiersz, 0));
    m_odczyt = odczyt;
}

int TdlgZleceniePrzyjecia::Zaznaczono() const {
    int n = 0;
    for (const Wiersz& w : m_dyzury)
        n += w.IloscZaznaczen();
    return n;
}

// --- Hours ----------------------------------------------------------------------------------------

void TdlgZleceniePrzyjecia::OdczytajGodzinyDyzuru() {
    Wiersz* w = BiezacyWiersz();
    if (!w || w->klucz == m_odczytanyKlucz)
        return;
    m_odczytanyKlucz = w->klucz;
    if (!w->PamiecDyzurow) {
        TListaGodzinDyzuru lista;
        TdmGrafiki& grafiki = *FobjSzpitala->dmGrafiki();
        if (TrybAparatury()) {
            for (const TOpisAparatu& a : m_aparaty)
                grafiki.PobierzListeZlecenAparatu(a.klucz, lista, w->Data(), w->od.time(), w->do_.time(),
                                                  w->klucz, a.limit_w, a.jednorazowo, a.ilosc, w->lpStart,
                                                  true, false);
        } else {
            grafiki.PobierzListeZlecenDyzuru(lista, w->Data(), w->od.time(), w->do_.time(), w->klucz,
                                             w->limitW, w->jednorazowo, w->lpStart, true, false);
        }
        // Each duty's hours are read once: the row keeps them for the rest of the booking.
        w->PamiecDyzurow = std::move(lista);
    }
    m_godziny.clear();
    for (const TGodzinaDyzuru& g : *w->PamiecDyzurow)
        if (!TrybAparatury() || g.aparat == 0)
            m_godziny.push_back(g);
    if (!TrybAparatury()) {
        const bool odczyt = m_odczyt;
        m_odczyt = true;
        cbJednorazowo->setCurrentIndex(
            std::clamp(std::max(w->IloscZaznaczen(), m_iloscJednorazowo) - 1, 0, 2));
        m_odczyt = odczyt;
    }
    PokazGodziny();
}

bool TdlgZleceniePrzyjecia::GodzinaOferowana(int AIndeks) const {
    if (AIndeks < 0 || AIndeks >= static_cast<int>(m_godziny.size()))
        return false;
    const TGodzinaDyzuru& g = m_godziny[AIndeks];
    return g.Zlecenie >= 0 && g.ilZlecen < std::max(1, g.jednorazowo);
}

bool TdlgZleceniePrzyjecia::KoniecKolejkiDostepny() const {
    const Wiersz* w = const_cast<TdlgZleceniePrzyjecia*>(this)->BiezacyWiersz();
    if (!w)
        return false;
    TDyzurLekPiel* d = FobjSzpitala->DyzurLekPiel;
    return !(d && d->BlokadaNadmiarowychPrzyjec()) && w->pacjenciOgolem >= w->norma;
}

void TdlgZleceniePrzyjecia::PokazGodziny() {
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    lbGodziny->clear();
    const Wiersz* w = BiezacyWiersz();
    for (int i = 0; i < static_cast<int>(m_godziny.size()); ++i) {
        const TGodzinaDyzuru& g = m_godziny[i];
        QString tekst = Hhmm(g.godzina);
        if (w && w->jednorazowo > 1)
            tekst += QStringLiteral("   (  %1 / %2)").arg(g.ilZlecen).arg(w->jednorazowo);
        auto* item = new QListWidgetItem(tekst, lbGodziny);
        const bool oferowana = GodzinaOferowana(i);
        const bool wlasna = w && std::find(std::begin(w->zaznaczone), std::end(w->zaznaczone), i + 1) !=
                                     std::end(w->zaznaczone);
        item->setFlags(oferowana ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        item->setCheckState(!oferowana || wlasna ? Qt::Checked : Qt::Unchecked);
    }
    chbKoniecKolejki->setEnabled(KoniecKolejkiDostepny());
    chbKoniecKolejki->setChecked(w && std::find(std::begin(w->zaznaczone), std::end(w->zaznaczone), -1) !=
                                          std::end(w->zaznaczone));
    m_odczyt = odczyt;
}

int TdlgZleceniePrzyjecia::IloscJednorazowo() const {
    return m_iloscJednorazowo;
}

void TdlgZleceniePrzyjecia::UstawIloscJednorazowo(int AIlosc) {
    m_iloscJednorazowo = std::clamp(AIlosc, 1, 3);
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    cbJednorazowo->setCurrentIndex(m_iloscJednorazowo - 1);
    m_odczyt = odczyt;
    Wiersz* w = BiezacyWiersz();
    if (!w)
        return;
    // Fewer marks allowed: hours go first, in slot order.
    while (w->IloscZaznaczen() > m_iloscJednorazowo) {
        int slot = -1;
        for (int s = 0; s < 3 && slot < 0; ++s)
            if (w->zaznaczone[s] > 0)
                slot = s;
        if (slot < 0)
            break;
        ZwolnijSlot(*w, slot);
    }
    OpisZaznaczenia(*w);
}

void TdlgZleceniePrzyjecia::ZwolnijSlot(Wiersz& w, int slot) {
    w.zaznaczone[slot] = 0;
    w.zaznaczonaGodz[slot] = QDateTime();
}

int TdlgZleceniePrzyjecia::WolnySlot(const Wiersz& w) const {
    for (int s = 0; s < 3; ++s)
        if (w.zaznaczone[s] == 0)
            return s;
    return -1;
}

void TdlgZleceniePrzyjecia::ZaznaczGodzine(int AIndeks, bool AZaznacz) {
    Wiersz* w = BiezacyWiersz();
    if (!w || AIndeks < 0 || AIndeks >= static_cast<int>(m_godziny.size()))
        return;
    if (AZaznacz) {
        if (!GodzinaOferowana(AIndeks))
            return;
        while (w->IloscZaznaczen() > m_iloscJednorazowo - 1) {
            int slot = -1;
            for (int s = 0; s < 3 && slot < 0; ++s)
                if (w->zaznaczone[s] > 0)
                    slot = s;
            // With only the end-of-queue place marked, that place gives way as an hour would.
            for (int s = 0; s < 3 && slot < 0; ++s)
                if (w->zaznaczone[s] < 0)
                    slot = s;
            if (slot < 0)
                break;
            ZwolnijSlot(*w, slot);
        }
        const int slot = WolnySlot(*w);
        if (slot < 0)
            return;
        w->zaznaczone[slot] = AIndeks + 1;
        w->zaznaczonaGodz[slot] = Dzien(w->Data(), m_godziny[AIndeks].godzina);
    } else {
        for (int s = 0; s < 3; ++s)
            if (w->zaznaczone[s] == AIndeks + 1)
                ZwolnijSlot(*w, s);
    }
    OpisZaznaczenia(*w);
}

void TdlgZleceniePrzyjecia::DopiszNaKoncuKolejki(bool AZaznacz) {
    Wiersz* w = BiezacyWiersz();
    if (!w)
        return;
    if (AZaznacz) {
        if (std::find(std::begin(w->zaznaczone), std::end(w->zaznaczone), -1) != std::end(w->zaznaczone))
            return;
        const int slot = WolnySlot(*w);
        if (slot < 0)
            return;
        w->zaznaczone[slot] = -1;
        w->zaznaczonaGodz[slot] = Dzien(w->Data(), w->do_.time());
    } else {
        for (int s = 0; s < 3; ++s)
            if (w->zaznaczone[s] == -1)
                ZwolnijSlot(*w, s);
    }
    OpisZaznaczenia(*w);
}

void TdlgZleceniePrzyjecia::OpisZaznaczenia(Wiersz& w) {
    QStringList godziny;
    std::vector<int> indeksy;
    for (int z : w.zaznaczone)
        if (z > 0)
            indeksy.push_back(z);
    std::sort(indeksy.begin(), indeksy.end());
    const TListaGodzinDyzuru& lista = w.PamiecDyzurow ? *w.PamiecDyzurow : m_godziny;
    for (int z : indeksy)
        if (z - 1 < static_cast<int>(lista.size()))
            godziny << Hhmm(lista[z - 1].godzina);
    if (std::find(std::begin(w.zaznaczone), std::end(w.zaznaczone), -1) != std::end(w.zaznaczone))
        godziny << Hhmm(w.do_.time());
    const bool bylo = Zaznaczono() > 0;
    w.OpisZaznaczenia = godziny.join(QStringLiteral(", "));
    if (!bylo)
        UstawKolejke(true);
    if (&w == BiezacyWiersz())
        PokazGodziny();
    PokazWiersz(w);
    Odswiez();
}

void TdlgZleceniePrzyjecia::ZaznaczPierwszeWolneWiersza(Wiersz& w) {
    if (w.IloscZaznaczen() > 0) {
        for (int s = 0; s < 3; ++s)
            ZwolnijSlot(w, s);
        OpisZaznaczenia(w);
        return;
    }
    if (KoniecKolejkiDostepny()) {
        DopiszNaKoncuKolejki(true);
        return;
    }
    const bool wGodz = m_warunki->FindField(QStringLiteral("WarunekGodzinGrafiku")) &&
                       m_warunki->FieldByName(QStringLiteral("WarunekGodzinGrafiku"))->AsBoolean();
    const auto czas = [this](const char* nazwa) {
        const TKvnOpenDataField* f = m_warunki->FindField(QString::fromLatin1(nazwa));
        return f ? f->AsDateTime().time() : QTime();
    };
    const QTime od = czas("GodzinaOdGrafiku");
    const QTime do_ = czas("GodzinaDoGrafiku");
    while (w.IloscZaznaczen() < m_iloscJednorazowo) {
        int wybrana = -1;
        for (int i = 0; i < static_cast<int>(m_godziny.size()) && wybrana < 0; ++i) {
            if (!GodzinaOferowana(i) ||
                std::find(std::begin(w.zaznaczone), std::end(w.zaznaczone), i + 1) != std::end(w.zaznaczone))
                continue;
            const QTime t = m_godziny[i].godzina;
            if (wGodz && ((od.isValid() && t.addSecs(60) < od) || (do_.isValid() && !(t < do_))))
                continue;
            wybrana = i;
        }
        if (wybrana < 0)
            break;
        ZaznaczGodzine(wybrana, true);
    }
}

void TdlgZleceniePrzyjecia::ZaznaczPierwszeWolne() {
    if (Wiersz* w = BiezacyWiersz())
        ZaznaczPierwszeWolneWiersza(*w);
}

void TdlgZleceniePrzyjecia::ZaznaczWszystko() {
    if (Zaznaczono() > 0)
        OdznaczWszystko();
    const int ilosc = m_iloscJednorazowo;
    gDyzury->setEnabled(false);
    QDate zrobiony;
    bool wszystkieAparaty = true;
    for (int i = 0; i < static_cast<int>(m_dyzury.size()); ++i) {
        if ((zrobiony.isValid() && m_dyzury[i].Data() <= zrobiony) || !m_dyzury[i].komplet.isEmpty())
            continue;
        UstawBiezacy(i);
        Wiersz& w = m_dyzury[i];
        if (TrybAparatury()) {
            if (!wszystkieAparaty)
                break;
            wszystkieAparaty = ZaznaczAparaty();
            zrobiony = w.Data();
            continue;
        }
        m_iloscJednorazowo = ilosc;
        ZaznaczPierwszeWolneWiersza(w);
        if (w.IloscZaznaczen() > 0)
            zrobiony = w.Data();
    }
    gDyzury->setEnabled(true);
    if (!m_dyzury.empty())
        UstawBiezacy(0);
    if (!wszystkieAparaty)
        KvnInteraction::Current().ShowMessage(
            QStringLiteral("UWAGA\n\rnie obsłużono części/wszystkich aparatów"));
}

void TdlgZleceniePrzyjecia::OdznaczWszystko() {
    for (Wiersz& w : m_dyzury) {
        if (w.IloscZaznaczen() == 0 && w.GodzAparatow.isEmpty())
            continue;
        for (int s = 0; s < 3; ++s)
            ZwolnijSlot(w, s);
        w.OpisZaznaczenia.clear();
        w.GodzAparatow.clear();
    }
    if (!m_dyzury.empty())
        UstawBiezacy(0);
    PokazDyzury();
    PokazGodziny();
    Odswiez();
}

void TdlgZleceniePrzyjecia::PierwszaWolna() {
    std::vector<TOpisAparatu> aparaty;
    for (const TOpisAparatu& a : m_aparaty)
        if (m_zaznaczoneAparaty.contains(a.klucz))
            aparaty.push_back(a);
    const QDate wolna = FobjSzpitala->dmGrafiki()->PierwszaWolna(*m_warunki, m_poczatek, false, aparaty);
    if (!wolna.isValid())
        throw EKvnError(QStringLiteral("Nie znaleziono wolnego terminu"));
    UstawOkresGrafiku(wolna);
    Zastosuj();
}

// --- Equipment ------------------------------------------------------------------------------------

void TdlgZleceniePrzyjecia::ZaznaczAparat(int AAparat, bool AZaznacz) {
    m_zaznaczoneAparaty.removeAll(AAparat);
    if (AZaznacz)
        m_zaznaczoneAparaty.append(AAparat);
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    for (int i = 0; i < lbAparaty->count(); ++i)
        if (lbAparaty->item(i)->data(Qt::UserRole).toInt() == AAparat)
            lbAparaty->item(i)->setCheckState(AZaznacz ? Qt::Checked : Qt::Unchecked);
    m_odczyt = odczyt;
    OdswiezAparatyPozniej();
    Odswiez();
}

TListaGodzinDyzuru TdlgZleceniePrzyjecia::GodzinyAparatu(int AAparat) {
    TListaGodzinDyzuru wynik;
    if (Wiersz* w = BiezacyWiersz(); w && w->PamiecDyzurow)
        for (const TGodzinaDyzuru& g : *w->PamiecDyzurow)
            if (g.aparat == AAparat)
                wynik.push_back(g);
    return wynik;
}

std::vector<TdlgZleceniePrzyjecia::GodzinaAparatu> TdlgZleceniePrzyjecia::GodzinyAparatowPacjenta() const {
    std::vector<GodzinaAparatu> wynik;
    const Wiersz* w = const_cast<TdlgZleceniePrzyjecia*>(this)->BiezacyWiersz();
    if (!w || !w->PamiecDyzurow)
        return wynik;
    for (auto it = w->GodzAparatow.begin(); it != w->GodzAparatow.end(); ++it) {
        int n = 0;
        for (const TGodzinaDyzuru& g : *w->PamiecDyzurow) {
            if (g.aparat != it.key())
                continue;
            if (n++ == it.value()) {
                const auto a = std::find_if(m_aparaty.begin(), m_aparaty.end(),
                                            [&](const TOpisAparatu& o) { return o.klucz == it.key(); });
                const int minuty = a != m_aparaty.end() ? a->limit_w : 10;
                wynik.push_back({it.key(), it.value(), g.godzina, g.godzina.addSecs(60 * minuty)});
                break;
            }
        }
    }
    std::sort(wynik.begin(), wynik.end(),
              [](const GodzinaAparatu& a, const GodzinaAparatu& b) { return a.od < b.od; });
    return wynik;
}

void TdlgZleceniePrzyjecia::ZarezerwujGodzineAparatu(int AAparat, int AIndeks, bool AZaznacz) {
    Wiersz* w = BiezacyWiersz();
    if (!w)
        return;
    if (!AZaznacz) {
        w->GodzAparatow.remove(AAparat);
    } else {
        const TListaGodzinDyzuru godziny = GodzinyAparatu(AAparat);
        if (AIndeks < 0 || AIndeks >= static_cast<int>(godziny.size()))
            return;
        const auto a = std::find_if(m_aparaty.begin(), m_aparaty.end(),
                                    [&](const TOpisAparatu& o) { return o.klucz == AAparat; });
        const QTime od = godziny[AIndeks].godzina;
        const QTime do_ = od.addSecs(60 * (a != m_aparaty.end() ? a->limit_w : 10));
        for (const GodzinaAparatu& inna : GodzinyAparatowPacjenta())
            if (inna.aparat != AAparat && od < inna.do_ && do_ > inna.od)
                throw EKvnError(QStringLiteral("Zazębienie czasu z innym aparatem"));
        w->GodzAparatow.insert(AAparat, AIndeks);
    }
    // The row's mark follows the earliest chosen device hour.
    const std::vector<GodzinaAparatu> wybrane = GodzinyAparatowPacjenta();
    if (wybrane.empty()) {
        ZwolnijSlot(*w, 0);
        w->OpisZaznaczenia.clear();
    } else {
        w->zaznaczone[0] = 1;
        w->zaznaczonaGodz[0] = Dzien(w->Data(), wybrane.front().od);
        w->OpisZaznaczenia = Hhmm(wybrane.front().od);
    }
    PokazWiersz(*w);
    OdswiezAparatyPozniej();
    Odswiez();
}

bool TdlgZleceniePrzyjecia::ZaznaczAparaty() {
    Wiersz* w = BiezacyWiersz();
    if (!w)
        return false;
    if (w->IloscZaznaczen() > 0) {
        w->GodzAparatow.clear();
        ZwolnijSlot(*w, 0);
        w->OpisZaznaczenia.clear();
        PokazWiersz(*w);
        Odswiez();
        return true;
    }
    std::vector<TOpisAparatu> aparaty;
    for (const TOpisAparatu& a : m_aparaty)
        if (m_zaznaczoneAparaty.contains(a.klucz))
            aparaty.push_back(a);
    // The longest uses find their hours first.
    std::stable_sort(aparaty.begin(), aparaty.end(), [](const TOpisAparatu& a, const TOpisAparatu& b) {
        return QString::number(1000 - a.limit_w) < QString::number(1000 - b.limit_w);
    });
    bool wszystkie = true;
    for (const TOpisAparatu& a : aparaty) {
        const TListaGodzinDyzuru godziny = GodzinyAparatu(a.klucz);
        bool dostal = false;
        for (int i = 0; i < static_cast<int>(godziny.size()) && !dostal; ++i) {
            const TGodzinaDyzuru& g = godziny[i];
            if (g.Zlecenie < 0 || g.ilZlecen >= std::max(1, g.jednorazowo))
                continue;
            try {
                ZarezerwujGodzineAparatu(a.klucz, i, true);
                dostal = true;
            } catch (const EKvnError&) {
                // Overlaps another device's hour: the next hour is tried.
            }
        }
        wszystkie = wszystkie && dostal;
    }
    return wszystkie;
}

std::vector<std::pair<QString, int>> TdlgZleceniePrzyjecia::WierszeAparatowPacjenta() const {
    const std::vector<GodzinaAparatu> godziny = GodzinyAparatowPacjenta();
    std::vector<std::pair<QString, int>> wiersze;
    for (const TOpisAparatu& a : m_aparaty) {
        if (!m_zaznaczoneAparaty.contains(a.klucz))
            continue;
        const auto g = std::find_if(godziny.begin(), godziny.end(),
                                    [&a](const GodzinaAparatu& h) { return h.aparat == a.klucz; });
        const QString czas =
            g != godziny.end() ? Hhmm(g->od) + QStringLiteral(" - ") + Hhmm(g->do_) : QString(13, u' ');
        wiersze.emplace_back(czas + u' ' + a.nazwa, a.klucz);
    }
    std::sort(wiersze.begin(), wiersze.end());
    return wiersze;
}

QStringList TdlgZleceniePrzyjecia::OpisyAparatowPacjenta() const {
    QStringList wynik;
    for (const auto& [tekst, klucz] : WierszeAparatowPacjenta())
        wynik << tekst;
    return wynik;
}

void TdlgZleceniePrzyjecia::PokazAparatyPacjenta() {
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    const int pokazany = m_pokazanyAparat;
    lbAparatyPacjenta->clear();
    int wybrany = -1;
    for (const auto& [tekst, klucz] : WierszeAparatowPacjenta()) {
        auto* item = new QListWidgetItem(tekst, lbAparatyPacjenta);
        item->setData(Qt::UserRole, klucz);
        if (klucz == pokazany)
            wybrany = lbAparatyPacjenta->count() - 1;
    }
    if (wybrany < 0 && lbAparatyPacjenta->count() > 0)
        wybrany = 0;
    lbAparatyPacjenta->setCurrentRow(wybrany);
    m_odczyt = odczyt;
    PokazGodzinyAparatu(wybrany >= 0 ? lbAparatyPacjenta->item(wybrany)->data(Qt::UserRole).toInt() : 0);
}

void TdlgZleceniePrzyjecia::OdswiezAparatyPozniej() {
    // The lists change after the signal that asked for it has returned.
    QMetaObject::invokeMethod(
        this, [this] { PokazAparatyPacjenta(); }, Qt::QueuedConnection);
}

void TdlgZleceniePrzyjecia::PokazGodzinyAparatu(int AAparat) {
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    m_pokazanyAparat = AAparat;
    lbGodzinyAparatu->clear();
    const Wiersz* w = BiezacyWiersz();
    const auto a = std::find_if(m_aparaty.begin(), m_aparaty.end(),
                                [AAparat](const TOpisAparatu& o) { return o.klucz == AAparat; });
    if (w && a != m_aparaty.end()) {
        const TListaGodzinDyzuru godziny = GodzinyAparatu(AAparat);
        const int wlasna = w->GodzAparatow.value(AAparat, -1);
        for (int i = 0; i < static_cast<int>(godziny.size()); ++i) {
            const TGodzinaDyzuru& g = godziny[i];
            QString tekst = Hhmm(g.godzina);
            if (a->jednorazowo > 1)
                tekst += QStringLiteral("   (  %1 / %2)").arg(g.ilZlecen).arg(a->jednorazowo);
            auto* item = new QListWidgetItem(tekst, lbGodzinyAparatu);
            const bool oferowana = g.Zlecenie >= 0 && g.ilZlecen < std::max(1, g.jednorazowo);
            item->setFlags(oferowana ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
            item->setCheckState(!oferowana || i == wlasna ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_odczyt = odczyt;
}

// --- Procedures to do -----------------------------------------------------------------------------

void TdlgZleceniePrzyjecia::DodajProcedure(int AProcedura) {
    if (AProcedura <= 0)
        return;
    if (Edytowany(*m_procedury))
        m_procedury->Post();
    if (MaWiersz(m_procedury) && m_procedury->Locate(QStringLiteral("PROCEDURA"), AProcedura))
        throw EKvnError(QStringLiteral("W wykazie jest już wybrana procedura"));
    const auto procedura = TdmZleceniePrzyjecia::Procedura(AProcedura);
    if (!procedura)
        return;
    m_procedury->Append();
    m_procedury->FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(AProcedura);
    m_procedury->FieldByName(QStringLiteral("OpisProcedury")).SetAsString(procedura->Nazwa);
    m_procedury->FieldByName(QStringLiteral("MKPM")).SetAsString(procedura->Mkpm);
    m_procedury->FieldByName(QStringLiteral("Symbol")).SetAsString(procedura->Symbol);
    m_procedury->Post();
    Odswiez();
}

void TdlgZleceniePrzyjecia::UsunProcedure() {
    if (!MaWiersz(m_procedury) || !KvnInteraction::Current().AskQuestion(
                                      QStringLiteral("Czy usunąć procedurę z wykazu do wykonania ?")))
        return;
    m_procedury->Delete();
    Odswiez();
}

// --- Basis, queue and payer -----------------------------------------------------------------------

QString TdlgZleceniePrzyjecia::DomyslnaKolejka(bool AWgWiersza) {
    TDyzurLekPiel* d = FobjSzpitala ? FobjSzpitala->DyzurLekPiel : nullptr;
    if (!d || !MaWiersz(m_skierowania))
        return QStringLiteral("N");
    if (Tekst(*m_skierowania, "DOK_UBEZP_TYP_INSTYTUCJI") == u"P" ||
        Tekst(*m_skierowania, "PODSTAWA") == u"K")
        return QStringLiteral("N");
    if (d->ModulObslugi != u"T")
        return QStringLiteral("T");
    const int dni = d->DniBezKolejki != 0 ? d->DniBezKolejki : m_dniBezKolejki;
    QDate dzien = d->data_od.date();
    if (AWgWiersza) {
        const Wiersz* w = BiezacyWiersz();
        for (const Wiersz& r : m_dyzury)
            if (r.IloscZaznaczen() > 0) {
                w = &r;
                break;
            }
        if (w)
            dzien = w->Data();
    }
    const qint64 doDnia = KvnClock::Instance().Now().date().daysTo(dzien);
    if (m_domyslnieBezKolejki || dni > 30 || dni >= doDnia)
        return QStringLiteral("N");
    return QStringLiteral("TWOBP").contains(d->Kolejki_ocz) && !d->Kolejki_ocz.isEmpty()
               ? QStringLiteral("T")
               : QStringLiteral("N");
}

void TdlgZleceniePrzyjecia::UstawKolejke(bool AWgWiersza) {
    if (m_odczyt || !Edytowany(*m_skierowania) || Tekst(*m_skierowania, "W_KOLEJCE") == u"K")
        return;
    m_skierowania->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(DomyslnaKolejka(AWgWiersza));
}

void TdlgZleceniePrzyjecia::UstawPlatnika(KvnDataSet& ADataSet) {
    if (!Edytowany(ADataSet))
        return;
    const Wiersz* w = BiezacyWiersz();
    TDyzurLekPiel* d = FobjSzpitala->DyzurLekPiel;
    const QString typ = w ? w->typDyzuru : d ? d->typ_dyzuru : QString();
    const QString platnik = m_platnicy.value(typ);
    if (platnik == u"P") {
        ADataSet.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("P"));
        ADataSet.FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).SetAsString(QString());
    } else if (platnik == u"N") {
        const QString oddzial = Tekst(FobjSzpitala->dmPacjenci()->Pacjenci(), QStringLiteral("KASACHORYCH"));
        if (!oddzial.isEmpty()) {
            ADataSet.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
            ADataSet.FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).SetAsString(oddzial);
        }
    }
}

void TdlgZleceniePrzyjecia::WypelnijPodstawe() {
    if (Edytowany(*m_skierowania))
        m_skierowania->Cancel();
    m_skierowania->EmptyDataSet();
    m_skierowania->Append();
    const auto kopiuj = [this](const KvnDataSet& zrodlo) {
        for (int i = 0; i < m_skierowania->FieldCount(); ++i) {
            KvnField& pole = *m_skierowania->Field(i);
            if (pole.FieldKind() != KvnFieldKind::Data)
                continue;
            if (const KvnField* z = zrodlo.FindField(pole.FieldName()); z && !z->IsNull())
                pole.SetAsVariant(z->AsVariant());
        }
    };
    if (TypZlecenia() != u"R") {
        KvnDataSet& zlecenia = *FobjSzpitala->dmZlecenia()->Zlecenia();
        if (MaWiersz(zlecenia) && zlecenia.Locate(QStringLiteral("KLUCZ"), PrzenoszoneZlecenie()))
            kopiuj(zlecenia);
    } else if (const KvnDataSet* pobyty =
                   FobjSzpitala->dmPobyty() ? FobjSzpitala->dmPobyty()->Pobyty() : nullptr;
               pobyty && MaWiersz(*pobyty)) {
        kopiuj(*pobyty);
        if (const KvnField* choroba = pobyty->FindField(QStringLiteral("CHOROBAZAS1")))
            m_skierowania->FieldByName(QStringLiteral("CHOROBA")).SetAsString(choroba->AsString());
    }
    // The kind of visit of the schedule unit, unless a moved order brought its own.
    if (Edytowany(*m_skierowania) &&
        (TypZlecenia() == u"R" || Tekst(*m_skierowania, "TYPWIZYTY").isEmpty())) {
        const QString typ = TdmZaklady::UstawieniaZakladu(m_zakladGrafiku)
                                .ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("typWizyty"))
                                .trimmed();
        if (!typ.isEmpty())
            m_skierowania->FieldByName(QStringLiteral("TYPWIZYTY")).SetAsString(typ);
    }
    UstawPlatnika(*m_skierowania);
    const bool odczyt = m_odczyt;
    m_odczyt = false;
    UstawKolejke(Zaznaczono() > 0);
    m_odczyt = odczyt;
}

QVariant TdlgZleceniePrzyjecia::DaneDlaRozszerzenia(const QString& ANazwa) {
    const Wiersz* pierwszy = nullptr;
    for (const Wiersz& w : m_dyzury)
        if (w.IloscZaznaczen() > 0) {
            pierwszy = &w;
            break;
        }
    const QString nazwa = ANazwa.toUpper();
    if (nazwa == u"ZAKLADGRAFIKU")
        return m_zakladGrafiku > 0 ? QVariant(m_zakladGrafiku) : QVariant();
    if (nazwa == u"TYPDYZURU")
        return pierwszy ? QVariant(pierwszy->typDyzuru) : QVariant();
    if (nazwa == u"DATAGRAFIKU")
        return pierwszy ? QVariant(pierwszy->Data()) : QVariant();
    return {};
}
