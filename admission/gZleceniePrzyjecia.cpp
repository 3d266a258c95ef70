#include "admission/gZleceniePrzyjecia.h"

#include "clinic/dAparaturaMedyczna.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/booking/dZnanyLekarz.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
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

QString Hhmm(const QTime& t) {
    return t.toString(QStringLiteral("hh:mm"));
}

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
    m_skierowania = ZbiorWPamieci(this, QStringLiteral("Skierowania"),
                                  {{"TYPWIZYTY", T::String, 2},
                                   {"PODSTAWA", T::String, 2},
                                   {"SKR_DATA", T::Date, 0},
                                   {"SKR_FIRMA", T::Integer, 0},
                                   {"SKR_OSOBA", T::Integer, 0},
                                   {"SKR_ZAKLAD", T::Integer, 0},
                                   {"SKR_LEK_NR", T::String, 20},
                                   {"SKR_NUMERZGL", T::String, 40},
                                   {"DOK_UBEZP_TYP_INSTYTUCJI", T::String, 1},
                                   {"DOK_UBEZP_ODDZIAL_NFZ", T::String, 5},
                                   {"W_KOLEJCE", T::String, 1},
                                   {"PRZYPADEK", T::String, 1},
                                   {"PROCEDURA", T::Integer, 0},
                                   {"CHOROBA", T::String, 10},
                                   {"PRZYWROCENIE", T::String, 1},
                                   {"OPEROWANA_STRONA", T::String, 1}});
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
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral(
        "SELECT ident, platnik FROM Slowniki_placowe WHERE typ = 'TDZ' AND Platnik IS NOT NULL "
        "AND Platnik <> '' ORDER BY ident")};
    query->Open();
    for (; !query->Eof(); query->Next())
        m_platnicy.insert(query->Fields(0).AsString().trimmed(), query->Fields(1).AsString().trimmed());
    BudujOkno();
}

TdlgZleceniePrzyjecia::~TdlgZleceniePrzyjecia() = default;

void TdlgZleceniePrzyjecia::BudujOkno() {
    auto* gora = new QHBoxLayout;
    lRodzaj = new QLabel(this);
    gora->addWidget(lRodzaj);
    lUwagiPacjenta = new QLabel(this);
    lUwagiPacjenta->setObjectName(QStringLiteral("lUwagiPacjenta"));
    lUwagiPacjenta->setStyleSheet(QStringLiteral("color: red"));
    gora->addWidget(lUwagiPacjenta, 1);
    DataLayout()->addLayout(gora);

    auto* srodek = new QHBoxLayout;
    gDyzury = new QTableWidget(this);
    gDyzury->setObjectName(QStringLiteral("gDyzury"));
    gDyzury->setColumnCount(7);
    gDyzury->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dzień"), QStringLiteral("od"),
                                        QStringLiteral("do"), QStringLiteral("Zlecenia"),
                                        QStringLiteral("Komplet"), QStringLiteral("Zaznaczono")});
    gDyzury->setSelectionBehavior(QAbstractItemView::SelectRows);
    gDyzury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(gDyzury, &QTableWidget::currentCellChanged, this, [this](int wiersz) {
        if (!m_odczyt && wiersz >= 0)
            UstawBiezacy(wiersz);
    });
    connect(gDyzury, &QTableWidget::cellDoubleClicked, this, [this] {
        try {
            if (TrybAparatury()) {
                if (!ZaznaczAparaty())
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
    cbJednorazowo = new QComboBox(this);
    cbJednorazowo->setObjectName(QStringLiteral("cbJednorazowo"));
    cbJednorazowo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    connect(cbJednorazowo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_odczyt)
            UstawIloscJednorazowo(i + 1);
    });
    prawy->addWidget(new QLabel(QStringLiteral("Ilość zleceń jednorazowo"), this));
    prawy->addWidget(cbJednorazowo);
    lbGodziny = new QListWidget(this);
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
    prawy->addWidget(lbGodziny, 1);
    chbKoniecKolejki = new QCheckBox(QStringLiteral("Dopisz na końcu kolejki"), this);
    chbKoniecKolejki->setObjectName(QStringLiteral("chbKoniecKolejki"));
    connect(chbKoniecKolejki, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_odczyt)
            DopiszNaKoncuKolejki(on);
    });
    prawy->addWidget(chbKoniecKolejki);
    chbZnanyLekarz = new QCheckBox(QStringLiteral("Znany lekarz"), this);
    chbZnanyLekarz->setChecked(true);
    chbZnanyLekarz->setVisible(false);
    prawy->addWidget(chbZnanyLekarz);
    srodek->addLayout(prawy, 1);
    DataLayout()->addLayout(srodek, 1);
    DataLayout()->addWidget(new QLabel(QStringLiteral("Uwagi do zlecenia"), this));
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setMaximumHeight(60);
    DataLayout()->addWidget(mUwagi);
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
    for (const auto& [tekst, akcja] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"Zastosuj / odśwież", [this] { Zastosuj(); }},
             {"Pierwszy wolny termin", [this] { PierwszaWolna(); }},
             {"Zaznacz wszystko", [this] { ZaznaczWszystko(); }},
             {"Odznacz wszystko", [this] { OdznaczWszystko(); }}}) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        a->OnExecute = [akcja](QObject*) { akcja(); };
    }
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
    resize(900, 600);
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

void TdlgZleceniePrzyjecia::Install() {
    if (!Installed) {
        FobjSzpitala = &ObiektSzpitala(ParamObject.data());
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
        m_warunki->FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(d->zaklad);
        m_warunki->FieldByName(QStringLiteral("OsobaGrafiku"))->SetAsInteger(d->osoba);
        m_warunki->FieldByName(QStringLiteral("BezNieobecnosciBlokad"))->SetAsBoolean(true);
        // Equipment mode: the active devices of the duty's person.
        auto query = TdmDataBase::GlobalRequired().NewQuery();
        query->SQL = {
            QStringLiteral("SELECT Klucz, Nazwa, Ilosc, Jednorazowo, Limit_w FROM Aparatura_medyczna"),
            QStringLiteral("WHERE (Aktywny IS NULL OR Aktywny = '' OR Aktywny = 'T') AND osoba = :osoba "
                           "ORDER BY Nazwa")};
        query->Params = {d->osoba};
        query->Open();
        m_aparaty.clear();
        for (; !query->Eof(); query->Next())
            m_aparaty.push_back(
                {query->Fields(0).AsInteger(), TranslatePolish(query->Fields(1).AsString(), false).trimmed(),
                 std::max(1, query->Fields(2).AsInteger()), std::max(1, query->Fields(3).AsInteger()),
                 query->Fields(4).AsInteger() > 0 ? query->Fields(4).AsInteger() : 10});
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
        m_odczyt = false;
        UstawOkresGrafiku(d->data_od.date());
        Zastosuj();
        for (size_t i = 0; i < m_dyzury.size(); ++i)
            if (m_dyzury[i].klucz == d->klucz)
                UstawBiezacy(static_cast<int>(i));
        WypelnijPodstawe();
        if (ArgsCount() > 0 && ArgsAsInteger(0) > 0) {
            DoEdycji(*m_skierowania);
            m_skierowania->FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(ArgsAsInteger(0));
        }
        if (ArgsCount() > 1)
            mUwagi->setPlainText(ArgsAsString(1));
        if (!TrybAparatury() && typ == u"R" && BiezacyWiersz() && BiezacyWiersz()->komplet.isEmpty())
            ZaznaczPierwszeWolne();
        SetUserState(QStringLiteral("EDIT"), true);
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
    lZaznaczono->setText(QStringLiteral(" Zaznaczono: %1").arg(zaznaczono));
    ActionList()->UpdateFormState(true, true);
}

// --- Period and duties ---------------------------------------------------------------------------

void TdlgZleceniePrzyjecia::UstawOkresGrafiku(const QDate& ADate) {
    m_poczatek = ADate;
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {
        QStringLiteral("SELECT COUNT(*) FROM Swieta WHERE typ = 'S' AND data >= :od AND data < :do")};
    query->Params = {m_poczatek, m_poczatek.addDays(14)};
    query->Open();
    const int swieta = query->Fields(0).AsInteger();
    m_koniec = std::max(m_poczatek.addDays(13 + swieta), m_poczatek.addDays(1));
    m_warunki->FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(Dzien(m_poczatek, QTime(0, 0)));
    m_warunki->FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(Dzien(m_koniec, QTime(0, 0)));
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
        w.wPortalu = fWPortalu->AsString().trimmed().toInt();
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
    // Thousands of rows: filled without painting, the day names made once.
    gDyzury->setUpdatesEnabled(false);
    const QSignalBlocker blokada(gDyzury);
    const QLocale polski(QLocale::Polish);
    QString dni[8];
    for (int d = 1; d <= 7; ++d)
        dni[d] = polski.dayName(d);
    gDyzury->setRowCount(static_cast<int>(m_dyzury.size()));
    for (int i = 0; i < static_cast<int>(m_dyzury.size()); ++i) {
        const Wiersz& w = m_dyzury[i];
        const QStringList komorki{w.od.date().toString(QStringLiteral("dd-MM-yyyy")),
                                  dni[w.od.date().dayOfWeek()],
                                  Hhmm(w.od.time()),
                                  Hhmm(w.do_.time()),
                                  w.zlecenia,
                                  w.komplet,
                                  w.OpisZaznaczenia};
        for (int k = 0; k < komorki.size(); ++k)
            gDyzury->setItem(i, k, new QTableWidgetItem(komorki[k]));
    }
    if (m_biezacy >= 0)
        gDyzury->setCurrentCell(m_biezacy, 0);
    gDyzury->setUpdatesEnabled(true);
    m_odczyt = odczyt;
}

void TdlgZleceniePrzyjecia::PokazWiersz(const Wiersz& w) {
    const int i = static_cast<int>(&w - m_dyzury.data());
    if (i < 0 || i >= gDyzury->rowCount())
        return;
    if (QTableWidgetItem* item = gDyzury->item(i, 6))
        item->setText(w.OpisZaznaczenia);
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
    if (TrybAparatury())
        m_dmAparatura->RezerwacjeAparaturyOtworz(0, m_dyzury[wiersz].klucz, 0);
    const bool odczyt = m_odczyt;
    m_odczyt = true;
    gDyzury->setCurrentCell(wiersz, 0);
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
        return f ? QTime::fromString(f->AsString(), QStringLiteral("HH:mm")) : QTime();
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
        return FobjSzpitala && FobjSzpitala->DyzurLekPiel ? QVariant(FobjSzpitala->DyzurLekPiel->zaklad)
                                                          : QVariant();
    if (nazwa == u"TYPDYZURU")
        return pierwszy ? QVariant(pierwszy->typDyzuru) : QVariant();
    if (nazwa == u"DATAGRAFIKU")
        return pierwszy ? QVariant(pierwszy->Data()) : QVariant();
    return {};
}
