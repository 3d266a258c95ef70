#include "waitinglists/lOczekujacyTemplate.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/sZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnPanel.h"
#include "ui/grid/KvnDBGrid.h"
#include "waitinglists/dOsobyFiltru.h"
#include "waitinglists/gPrzyczynaSkreslenia.h"
#include "waitinglists/gPrzyczynaZmianyTerminu.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

// The columns a moved entry does not take over: its own key and date, the audit columns, and
// what the central waiting-list service was told of the replaced entry, so that the copy is sent
// as a date change of it.
const QString kBezKopii = QStringLiteral(
    ",KLUCZ,NA_KIEDY,UTWORZYL,UTWORZONO,ZMIENIAL,ZMIENIANO,W_AP_KOLCE,DATA_AP_KOLCE,ID_KOLCE,W_AP_DILO,"
    "DATA_AP_DILO,ID_DILO,");

// The queue checks are off while an entry of a sent report is closed or copied, and on again
// whatever happens.
struct BezTestuKolejki {
    explicit BezTestuKolejki(TdmZlecenia& m)
        : m(m), a(m.BlokadaTestuKolejki), b(m.BlokadaTestuKolejkiZZapisem) {
        m.BlokadaTestuKolejki = true;
        m.BlokadaTestuKolejkiZZapisem = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BezTestuKolejki() {
        m.BlokadaTestuKolejki = a;
        m.BlokadaTestuKolejkiZZapisem = b;
        QApplication::restoreOverrideCursor();
    }
    TdmZlecenia& m;
    bool a, b;
};

} // namespace

TlstOczekujacyTemplate::TlstOczekujacyTemplate(QWidget* parent)
    : TkvnListForm(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()),
      FobjZlecen(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Lista oczekujących"));
    ReadOnActivate = false;
    FobjZlecen->SetState(QStringLiteral("LISTYOCZEKUJACYCH"));
    m_src = new KvnDataSource(this);
    m_src->SetDataSet(FdmZlecenia->Zlecenia());
    SetDataSource(m_src);
    BudujWarunki();
    BudujAkcje();
}

TlstOczekujacyTemplate::~TlstOczekujacyTemplate() = default;

void TlstOczekujacyTemplate::BudujWarunki() {
    auto* g = new QGridLayout;
    if (auto* l = pnGlowny->layout())
        static_cast<QBoxLayout*>(l)->insertLayout(0, g);
    else
        pnGlowny->setLayout(g);
    OdDnia = new TKvnDate(pnGlowny);
    DoDnia = new TKvnDate(pnGlowny);
    StanZlecenia = new TKvnComboBox(pnGlowny);
    StanZlecenia->SetDictionary(QStringLiteral("StanZleceniaSkrocone"));
    KolejkiNFZ = new TKvnComboBox(pnGlowny);
    KolejkiNFZ->SetLocalDictionary({QStringLiteral("0=Wszystko"), QStringLiteral("1=Kolejki NFZ"),
                                    QStringLiteral("2=AP-KOLCE"), QStringLiteral("3=Bez kolejek")});
    KategoriaKolejki = new TKvnComboBox(pnGlowny);
    KategoriaKolejki->SetLocalDictionary(
        {QStringLiteral("0=Wszyscy"), QStringLiteral("1=Stabilny"), QStringLiteral("2=Pilny")});
    int r = 0;
    const auto wiersz = [&](const QString& etykieta, QWidget* w) {
        g->addWidget(new QLabel(etykieta, pnGlowny), r, 0);
        g->addWidget(w, r++, 1);
    };
    wiersz(QStringLiteral("Od dnia"), OdDnia);
    wiersz(QStringLiteral("Do dnia"), DoDnia);
    wiersz(QStringLiteral("Stan zlecenia"), StanZlecenia);
    const auto wybor = [&](const QString& etykieta, const QString& nazwa, QLineEdit*& e, int& klucz,
                           std::function<void()> wybierz) {
        auto* box = new QWidget(pnGlowny);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        e = new QLineEdit(box);
        e->setReadOnly(true);
        auto* b = new QToolButton(box);
        b->setObjectName(QStringLiteral("btnWybierz") + nazwa);
        b->setText(QStringLiteral("..."));
        auto* c = new QToolButton(box);
        c->setObjectName(QStringLiteral("btnWyczysc") + nazwa);
        c->setText(QStringLiteral("X"));
        h->addWidget(e, 1);
        h->addWidget(b);
        h->addWidget(c);
        QLineEdit* pole = e;
        int* k = &klucz;
        connect(b, &QToolButton::clicked, this, [this, wybierz] { RunReported(wybierz); });
        connect(c, &QToolButton::clicked, this, [pole, k] {
            *k = 0;
            pole->clear();
        });
        connect(e, &QLineEdit::textChanged, c, [c, k] { c->setVisible(*k > 0); });
        c->setVisible(false);
        wiersz(etykieta, box);
    };
    wybor(QStringLiteral("Gdzie"), QStringLiteral("Jednostka"), Jednostka, KluczJednostki, [this] {
        QPointer<TskZaklady> sk;
        const auto zwolnij = qScopeGuard([&sk] { ReleaseForm(sk); });
        TVarRecsArray args;
        if (FTyp == u"S")
            args = {QChar(u'O')};
        OpenForm(
            sk,
            {.Args = args, .Modal = true, .MasterForm = this, .OnSetResult = [this](QObject*, KvnDataSet* w) {
                 if (!MaWiersz(w))
                     return;
                 KluczJednostki = Liczba(*w, "KLUCZ");
                 Jednostka->setText(Tekst(*w, "NAZWA").trimmed());
             }});
    });
    wybor(QStringLiteral("Do kogo"), QStringLiteral("Osoba"), Osoba, KluczOsoby, [this] {
        if (const int o = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), KluczJednostki, Jednostka->text());
            o > 0) {
            KluczOsoby = o;
            Osoba->setText(QString::number(o));
            Osoba->setText(TdmOsobyFiltru::NazwiskoImieOsoby(o));
        }
    });
    wybor(QStringLiteral("Pacjent"), QStringLiteral("Pacjent"), Pacjent, KluczPacjenta, [this] {
        QPointer<TskPacjenci> sk;
        const auto zwolnij = qScopeGuard([&sk] { ReleaseForm(sk); });
        if (const int p = TskPacjenci::SzukajModalnie(sk, nullptr, {}); p > 0) {
            KluczPacjenta = p;
            Pacjent->setText(QString::number(p));
            Pacjent->setText(TdmOsobyFiltru::NazwiskoImiePacjenta(p));
        }
    });
    wiersz(QStringLiteral("Kolejki NFZ"), KolejkiNFZ);
    wiersz(QStringLiteral("Kategoria"), KategoriaKolejki);
    lblPacjent = new QLabel(TopPanel);
    if (auto* top = qobject_cast<QBoxLayout*>(TopPanel->layout()))
        top->insertWidget(0, lblPacjent, 1);
}

void TlstOczekujacyTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const QString stany = QStringLiteral("[FORM]\nSADANE\nDOREALIZACJI\n[USER]\nEDIT\n");
    actZmianaTerminu = new TKvnAction(list, QStringLiteral("Zmiana terminu"));
    actZmianaTerminu->setObjectName(QStringLiteral("actZmianaTerminu"));
    actZmianaTerminu->SetActionStates(stany);
    actZmianaTerminu->OnExecute = [this](QObject*) {
        if (FTyp != u"S") {
            RunOpenData(true);
            return;
        }
        QPointer<TdlgPrzyczynaZmianyTerminu> dialog;
        if (!ExecuteDialog(dialog, {}, nullptr, true, this))
            return;
        ZmianaTerminu(TdlgPrzyczynaZmianyTerminu::NowaData, TdlgPrzyczynaZmianyTerminu::KodZmiany,
                      TdlgPrzyczynaZmianyTerminu::OpisZmiany, 0);
    };
    actRezygnacja = new TKvnAction(list, QStringLiteral("Rezygnacja"));
    actRezygnacja->setObjectName(QStringLiteral("actRezygnacja"));
    actRezygnacja->SetActionStates(stany);
    actRezygnacja->OnExecute = [this](QObject*) {
        PrzyczynaSkreslenia(FPrzyczynaRezygnacjiInna, FPrzyczynaRezygnacjiOpis, FPrzyczynaRezygnacji, this);
        if (FPrzyczynaRezygnacji.isEmpty())
            return;
        Rezygnacja(FPrzyczynaRezygnacji, FPrzyczynaRezygnacjiInna, FPrzyczynaRezygnacjiOpis);
    };
    actZmianaProcedury = new TKvnAction(list, QStringLiteral("Uzupełnienie/zmiana procedury w kolejce"));
    actZmianaProcedury->setObjectName(QStringLiteral("actZmianaProcedury"));
    actZmianaProcedury->SetActionStates(stany);
    actZmianaProcedury->OnExecute = [this](QObject*) {
        const int procedura = TskProcedury::Wybierz(this);
        if (procedura <= 0)
            return;
        if (FTyp != u"S") {
            RunOpenData(true);
            return;
        }
        ZmianaTerminu(Data(*FdmZlecenia->Zlecenia(), "NA_KIEDY").date(), QStringLiteral("10"),
                      QStringLiteral("Uzupełnienie/zmiana procedury"), procedura);
    };
    actAP_KOLCE = new TKvnAction(list, QStringLiteral("AP-KOLCE"));
    actAP_KOLCE->setObjectName(QStringLiteral("actAP_KOLCE"));
    actAP_KOLCE->SetActionStates(QStringLiteral("[FORM]\nSADANE\n[USER]\nEDIT\n"));
    actAP_KOLCE->OnExecute = [this](QObject*) {
        QPointer<TdlgAP_KOLCE> dialog;
        ExecuteDialog(dialog, {QChar(u'L'), BiezacyKlucz()}, ParamObject(), true, this);
        RunOpenData(true);
    };
    auto* przyciski = new QWidget(TopPanel);
    auto* h = new QHBoxLayout(przyciski);
    h->setContentsMargins(0, 0, 0, 0);
    for (TKvnAction* a : {actZmianaTerminu, actRezygnacja, actZmianaProcedury, actAP_KOLCE}) {
        auto* b = new TKvnBitBtn(a->text(), przyciski);
        b->SetKvnAction(a);
        h->addWidget(b);
    }
    m_przyciski = przyciski;
    if (auto* top = qobject_cast<QBoxLayout*>(TopPanel->layout()))
        top->addWidget(przyciski);
}

TKontekstListyOczekujacych TKontekstListyOczekujacych::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    QString typ = AArgs.ArgsAsChar(0).trimmed().toUpper();
    if (typ.isEmpty())
        typ = AArgs.ArgsAsString(0).trimmed().left(1).toUpper();
    return {typ, dynamic_cast<TobjDaneWizyty*>(AParam)};
}

void TlstOczekujacyTemplate::Install() {
    if (!Installed()) {
        const auto& k = Kontekst<TKontekstListyOczekujacych>();
        FobjDaneWizyty = k.Wizyta;
        FTyp = k.Typ;
        const QDate dzis = Dzis();
        OdDnia->setDate(QDate(dzis.year(), dzis.month(), 1));
        DoDnia->setDate(QDate(dzis.year(), dzis.month(), dzis.daysInMonth()));
        StanZlecenia->SetValue(QStringLiteral("D"));
        KolejkiNFZ->SetValue(QStringLiteral("0"));
        KategoriaKolejki->SetValue(QStringLiteral("0"));
        DataList->AddColumn(QStringLiteral("NA_KIEDY"), QStringLiteral("Na kiedy"));
        DataList->AddColumn(QStringLiteral("DATA"), QStringLiteral("Z dnia"));
        DataList->AddColumn(QStringLiteral("OpisStanu"), QStringLiteral("Stan"));
        if (FTyp == u"S")
            DataList->AddColumn(QStringLiteral("WYK_DATA"), QStringLiteral("Wykonano"));
        DataList->AddColumn(QStringLiteral("NazwImieAdres"), QStringLiteral("Pacjent"));
        if (FTyp == u"S") {
            DataList->AddColumn(QStringLiteral("zlc_NazwaZakladu"), QStringLiteral("Oddział szpitala"));
            DataList->AddColumn(QStringLiteral("OpisPrzypadku"), QStringLiteral("Kategoria"));
            DataList->AddColumn(QStringLiteral("Do_OsobyNazwImie"), QStringLiteral("Do kogo"));
            DataList->AddColumn(QStringLiteral("CHOROBA"), QStringLiteral("ICD-10"));
            DataList->AddColumn(QStringLiteral("OpisProcedury"), QStringLiteral("Procedura"));
        } else {
            DataList->AddColumn(QStringLiteral("wyk_OsobyNazwImie"), QStringLiteral("Do kogo"));
        }
    }
    TkvnListForm::Install();
}

void TlstOczekujacyTemplate::OpenData(bool ARefresh) {
    TkvnListForm::OpenData(ARefresh);
    TKvnOpenDataObject& o = *FobjZlecen;
    const auto ustaw = [&o](const char* nazwa, const QVariant& v) {
        o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(v);
    };
    ustaw("TypListyOczekujacych", FTyp);
    if (FTyp == u"S" && FobjDaneWizyty)
        if (const TKvnOpenDataField* f = FobjDaneWizyty->FindField(QStringLiteral("Wrotnia")))
            ustaw("WrotniaOczekujacych", f->AsInteger());
    ustaw("DataOdOczekujacych", QDateTime(OdDnia->date(), QTime(0, 0)));
    ustaw("DataDoOczekujacych", QDateTime(DoDnia->date(), QTime(0, 0)));
    ustaw("StanZlecOczekujacych", StanZlecenia->Value());
    ustaw("ZakladOczekujacych", KluczJednostki);
    ustaw("OsobaOczekujacych", KluczOsoby);
    ustaw("PacjentOczekujacych", KluczPacjenta);
    ustaw("KolejkiNFZ", KolejkiNFZ->IValue());
    ustaw("KolejkiNFZKategoria", KategoriaKolejki->IValue());
    FdmZlecenia->ZleceniaOtworz(o, false, QString(), QString());
    KvnTestForm();
}

int TlstOczekujacyTemplate::BiezacyKlucz() const {
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    return MaWiersz(z) ? Liczba(z, "KLUCZ") : 0;
}

void TlstOczekujacyTemplate::KvnTestForm() {
    TkvnListForm::KvnTestForm();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const bool sa = MaWiersz(z);
    SetFormState(QStringLiteral("SADANE"), sa);
    SetFormState(QStringLiteral("DOREALIZACJI"), sa && Tekst(z, "STAN").trimmed() == u"D");
    if (lblPacjent)
        lblPacjent->setText(sa ? Tekst(z, "NazwImieAdres").trimmed() + QStringLiteral("  ") +
                                     Tekst(z, "PESEL").trimmed()
                               : QString());
}

void TlstOczekujacyTemplate::WTransakcji(const std::function<void()>& AKrok) {
    // The list is read again whatever the outcome, so that it shows what the database holds.
    const auto odswiez = qScopeGuard([this] { RunOpenData(true); });
    TdmDataBase::GlobalRequired().RunTransaction(this, [&AKrok](QObject*) { AKrok(); }, {}, {});
}

void TlstOczekujacyTemplate::ZmianaTerminu(const QDate& ANowaData, const QString& AKod, const QString& AOpis,
                                           int AProcedura) {
    const int klucz = BiezacyKlucz();
    if (klucz <= 0 || FTyp != u"S")
        return;
    FProcedura = AProcedura;
    WTransakcji([&] {
        TdmZlecenia stare;
        TdmZlecenia nowe;
        BezTestuKolejki b1(stare);
        BezTestuKolejki b2(nowe);
        BezTestuKolejki b3(*FdmZlecenia);
        // 3. The entry as the database holds it now.
        stare.ZleceniaOtworz(klucz);
        KvnDataSet& s = *stare.Zlecenia();
        if (!MaWiersz(s) || Tekst(s, "STAN").trimmed() != u"D")
            throw EKvnError(QStringLiteral("Pozycja kolejki nie oczekuje już na realizację"));
        // 5. prepared first: the copy is made of the entry before it is closed.
        nowe.ZleceniaAppend();
        KvnDataSet& n = *nowe.Zlecenia();
        KopiujPola(s, n, QString(), kBezKopii, false, false, true, false);
        // 4.
        DoEdycji(s);
        PoleZbioru(s, "STAN").SetAsString(QStringLiteral("T"));
        PoleZbioru(s, "PRZYCZYNA_REZYGNACJI").SetAsString(QStringLiteral("5"));
        PoleZbioru(s, "PRZYCZ_ZT").SetAsString(QStringLiteral("Przeniesione w izbie przyjęć"));
        if (const TKvnProgram* p = TKvnProgram::Current(); p && p->UserKey > 0)
            PoleZbioru(s, "WYK_OSOBA").SetAsInteger(p->UserKey);
        PoleZbioru(s, "ZMIANA_TERMINU_KOD").SetAsString(AKod);
        PoleZbioru(s, "ZMIANA_TERMINU_OPIS").SetAsString(AOpis);
        PoleZbioru(s, "WYK_DATA").SetAsDateTime(KvnClock::Instance().Now());
        stare.ZleceniaZapisz(true);
        PoleZbioru(n, "PRZENIESIENIE").SetAsInteger(klucz);
        PoleZbioru(n, "NA_KIEDY").SetAsDateTime(QDateTime(ANowaData, QTime(0, 0)));
        if (FProcedura > 0)
            PoleZbioru(n, "PROCEDURA").SetAsInteger(FProcedura);
        nowe.ZleceniaZapisz(true);
    });
}

void TlstOczekujacyTemplate::Rezygnacja(const QString& AKod, const QString& AKodInny, const QString& AOpis) {
    const int klucz = BiezacyKlucz();
    if (klucz <= 0)
        return;
    WTransakcji([&] {
        TdmZlecenia m;
        BezTestuKolejki b1(m);
        BezTestuKolejki b2(*FdmZlecenia);
        m.ZleceniaOtworz(klucz);
        KvnDataSet& z = *m.Zlecenia();
        if (!MaWiersz(z))
            throw EKvnError(QStringLiteral("Brak pozycji kolejki"));
        DoEdycji(z);
        PoleZbioru(z, "STAN").SetAsString(QStringLiteral("R"));
        PoleZbioru(z, "PRZYCZ_ZT").SetAsString(QStringLiteral("Rezygnacja"));
        PoleZbioru(z, "PRZYCZYNA_REZYGNACJI").SetAsString(AKod);
        PoleZbioru(z, "PRZYCZYNA_REZYGNACJI_INNA").SetAsString(AKodInny);
        PoleZbioru(z, "PRZYCZYNA_REZYGNACJI_OPIS").SetAsString(AOpis);
        const QDateTime teraz = KvnClock::Instance().Now();
        const QDateTime naKiedy = Data(z, "NA_KIEDY");
        PoleZbioru(z, "WYK_DATA").SetAsDateTime(naKiedy.isValid() && teraz >= naKiedy ? naKiedy : teraz);
        m.ZleceniaZapisz(true);
    });
}
