#include "waitinglists/wAP_KOLCE.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/units/sZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

const QStringList kWedlug = {QStringLiteral("według daty wykonania"),
                             QStringLiteral("według planowanej daty wykonania"),
                             QStringLiteral("według daty rezygnacji/skreślenia"),
                             QStringLiteral("według daty zmiany terminu"),
                             QStringLiteral("według planowanej daty wykonania"),
                             QStringLiteral("według planowanej daty wykonania")};

// The range's buttons follow the queues' module's groups.
static_assert(static_cast<int>(TGrupaKolce::Wykonane) == TwrkAP_KOLCE::zWykonane &&
              static_cast<int>(TGrupaKolce::Niewykonane) == TwrkAP_KOLCE::zNiewykonane &&
              static_cast<int>(TGrupaKolce::Rezygnacje) == TwrkAP_KOLCE::zRezygnacje &&
              static_cast<int>(TGrupaKolce::ZmianyTerminu) == TwrkAP_KOLCE::zZmianyTerminu &&
              static_cast<int>(TGrupaKolce::Rezerwacje) == TwrkAP_KOLCE::zRezerwacje &&
              static_cast<int>(TGrupaKolce::Synchronizacja) == TwrkAP_KOLCE::zSynchronizacja);

} // namespace

TwrkAP_KOLCE::TwrkAP_KOLCE(QWidget* parent)
    : TkvnWorkForm(parent), FdmPacjenci(std::make_unique<TdmPacjenci>()),
      FdmZlecenia(std::make_unique<TdmZlecenia>()) {
    setWindowTitle(QStringLiteral("Grupwe wysyłanie danych do kolejek centralnych "));
    SetTekstPytania(QStringLiteral("Czy rozpocząć wysyłkę ?"));
    auto* f = new QFormLayout;
    if (auto* l = qobject_cast<QBoxLayout*>(pnlMain->layout()))
        l->insertLayout(0, f);
    else
        pnlMain->setLayout(f);
    auto* okres = new QHBoxLayout;
    Data_od = new TKvnDate(pnlMain);
    Data_do = new TKvnDate(pnlMain);
    Data_od->setDate(Dzis().addDays(-1));
    Data_do->setDate(Dzis().addDays(-1));
    okres->addWidget(Data_od);
    okres->addWidget(new QLabel(QStringLiteral("do"), pnlMain));
    okres->addWidget(Data_do);
    LWedlug = new QLabel(pnlMain);
    okres->addWidget(LWedlug, 1);
    f->addRow(QStringLiteral("Za okres od"), okres);
    const auto wybor = [&](QLineEdit*& e, QToolButton*& b, std::function<void()> wybierz,
                           std::function<void()> czysc) {
        auto* h = new QHBoxLayout;
        e = new QLineEdit(pnlMain);
        e->setReadOnly(true);
        b = new QToolButton(pnlMain);
        b->setText(QStringLiteral("..."));
        auto* c = new QToolButton(pnlMain);
        c->setText(QStringLiteral("X"));
        h->addWidget(e, 1);
        h->addWidget(b);
        h->addWidget(c);
        connect(b, &QToolButton::clicked, this, [this, wybierz] { RunReported(wybierz); });
        connect(c, &QToolButton::clicked, this, [this, czysc] {
            czysc();
            KvnTestForm();
        });
        connect(e, &QLineEdit::textChanged, c, [c, e] { c->setVisible(!e->text().isEmpty()); });
        c->setVisible(false);
        return h;
    };
    f->addRow(QStringLiteral("Jednostka"),
              wybor(
                  Zaklad, btnZaklad,
                  [this] {
                      QPointer<TskZaklady> sk;
                      const auto zwolnij = qScopeGuard([&sk] { ReleaseForm(sk); });
                      OpenForm(sk, {.Args = {QChar(RodzajObiektu() == u"P" ? u'P' : u'O')},
                                    .Modal = true,
                                    .MasterForm = this,
                                    .OnSetResult = [this](QObject*, KvnDataSet* w) {
                                        if (!MaWiersz(w))
                                            return;
                                        KluczZakladu = Liczba(*w, "KLUCZ");
                                        Zaklad->setText(Tekst(*w, "NAZWA").trimmed());
                                    }});
                  },
                  [this] {
                      KluczZakladu = 0;
                      Zaklad->clear();
                  }));
    Zakres = new TKvnRadioGroup(QStringLiteral("Zakres"), pnlMain);
    Zakres->SetItems({QStringLiteral("Wykonane wizyty w okresie"),
                      QStringLiteral("Niewykonane wizyty w okresie"),
                      QStringLiteral("Rezygnacje i skreślenia"), QStringLiteral("Zmiany terminu"),
                      QStringLiteral("Wcześniejsze rezerwacje kolejki NFZ na podany okres"),
                      QStringLiteral("Synchronizacja z AP-KOLCE")});
    Zakres->SetItemIndex(0);
    Zakres->OnClick = [this](QObject*) { KvnTestForm(); };
    f->addRow(Zakres);
    auto* proc = wybor(
        Procedura, btnProcedura,
        [this] {
            if (const int p = TskProcedury::Wybierz(this); p > 0)
                UstawProcedure(p);
        },
        [this] { UstawProcedure(0); });
    KodProcedury = new QLineEdit(pnlMain);
    KodProcedury->setReadOnly(true);
    proc->addWidget(KodProcedury);
    f->addRow(QStringLiteral("Procedura"), proc);
    BezKolejek = new QCheckBox(QStringLiteral("Także pacjenci do NFZ ale nie wpisani do kolejki"), pnlMain);
    UwzgledniacSerie = new QCheckBox(QStringLiteral("Uwzględniać pozycje serii zapisów"), pnlMain);
    TylkoBledy = new QCheckBox(QStringLiteral("Pokazuj tylko błędy"), pnlMain);
    for (QCheckBox* c : {BezKolejek, UwzgledniacSerie, TylkoBledy}) {
        f->addRow(c);
        connect(c, &QCheckBox::toggled, this, [this] { KvnTestForm(); });
    }
    Uzasadnienie = new QPlainTextEdit(pnlMain);
    Uzasadnienie->setVisible(false);
    f->addRow(Uzasadnienie);
    connect(Data_od, &TKvnDate::dateChanged, this, [this] { KvnTestForm(); });
    connect(Data_do, &TKvnDate::dateChanged, this, [this] { KvnTestForm(); });

    // The checks go before the template's question.
    const auto pytanie = actExecute->BeforeExecute;
    actExecute->BeforeExecute = [this, pytanie](QObject* s) {
        Sprawdz();
        if (pytanie)
            pytanie(s);
    };
    DodajPrzycisk(actExecute, QStringLiteral("&Wyślij dane do kolejek centralnych"));
}

TwrkAP_KOLCE::~TwrkAP_KOLCE() = default;

QString TwrkAP_KOLCE::RodzajObiektu() const {
    return FobjDaneWizyty ? FobjDaneWizyty->RodzajObiektu().trimmed() : QString();
}

TKontekstWysylkiKolejek TKontekstWysylkiKolejek::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {dynamic_cast<TobjDaneWizyty*>(AParam)};
}

void TwrkAP_KOLCE::Install() {
    if (!Installed())
        FobjDaneWizyty = Kontekst<TKontekstWysylkiKolejek>().Wizyta;
    TkvnWorkForm::Install();
    KvnTestForm();
}

void TwrkAP_KOLCE::UstawProcedure(int AProcedura) {
    KluczProcedury = AProcedura;
    Procedura->clear();
    KodProcedury->clear();
    if (AProcedura <= 0)
        return;
    if (const auto p = TdmAP_KOLCE::Procedura(AProcedura)) {
        Procedura->setText(p->Nazwa);
        KodProcedury->setText(p->KodNFZ);
    }
}

void TwrkAP_KOLCE::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
    if (!Zakres)
        return;
    const int z = Zakres->ItemIndex();
    const bool rezerwacje = z == zRezerwacje || z == zSynchronizacja;
    for (QWidget* w : {static_cast<QWidget*>(Procedura), static_cast<QWidget*>(KodProcedury),
                       static_cast<QWidget*>(btnProcedura), static_cast<QWidget*>(BezKolejek)})
        w->setVisible(rezerwacje);
    UwzgledniacSerie->setVisible(rezerwacje && Data_od->date() == Data_do->date() &&
                                 BezKolejek->isChecked() && RodzajObiektu() == u"P");
    Uzasadnienie->setVisible(false);
    actExecute->setText(z == zSynchronizacja ? QStringLiteral("&Pobierz dane z kolejek centralnych")
                                             : QStringLiteral("&Wyślij dane do kolejek centralnych"));
    LWedlug->setText(kWedlug.value(z));
}

void TwrkAP_KOLCE::Sprawdz() {
    const int z = Zakres->ItemIndex();
    if ((z == zRezerwacje || z == zSynchronizacja) &&
        (KluczProcedury <= 0 || KodProcedury->text().trimmed().isEmpty()))
        throw EKvnError(QStringLiteral("Brak domyślnej procedury lub kodu NFZ dla procedury"));
    const QDate dzis = Dzis();
    if (z == zNiewykonane && (Data_od->date() >= dzis || Data_do->date() >= dzis))
        throw EKvnError(QStringLiteral("Wizyty nie wykonane w przyszłości ?"));
}

void TwrkAP_KOLCE::DoExecute() {
    Wykonaj();
}

void TwrkAP_KOLCE::Wykonaj() {
    m_zakres = Zakres->ItemIndex();
    if (!FdmAP_KOLCE) {
        FdmAP_KOLCE = std::make_unique<TdmAP_KOLCE>();
        FdmAP_KOLCE->dmPacjenci = FdmPacjenci.get();
        FdmAP_KOLCE->dmZlecenia = FdmZlecenia.get();
    }
    TWarunkiGrupyKolce warunki;
    warunki.Grupa = static_cast<TGrupaKolce>(m_zakres);
    warunki.Klinika = RodzajObiektu() == u"P";
    warunki.Zaklad = KluczZakladu;
    warunki.Od = Data_od->date();
    warunki.Do = Data_do->date();
    warunki.BezKolejek = BezKolejek->isChecked();
    warunki.UwzgledniacSerie = UwzgledniacSerie->isVisibleTo(this) && UwzgledniacSerie->isChecked();
    const TKomunikatKolce postep = [this](TdmAP_KOLCE& k) { Postep(k); };
    if (m_zakres == zRezerwacje || m_zakres == zSynchronizacja) {
        const auto q = TdmAP_KOLCE::RezerwacjeGrupy(warunki);
        if (m_zakres == zRezerwacje)
            FdmAP_KOLCE->WyslijRezerwacje(postep, *q, KluczProcedury, KodProcedury->text().trimmed(),
                                          Uzasadnienie->toPlainText());
        else
            FdmAP_KOLCE->PobierzRezerwacje(postep, *q, KluczProcedury, KodProcedury->text().trimmed(),
                                           Uzasadnienie->toPlainText());
        FdmZlecenia->ZleceniaAnuluj();
        return;
    }
    TdmAP_KOLCE::ZleceniaGrupyOtworz(*FdmZlecenia, warunki);
    TKvnClientDataSet& z = *FdmZlecenia->Zlecenia();
    if (!MaWiersz(z))
        throw EKvnError(QStringLiteral("Brak danych"));
    z.First();
    const auto anuluj = qScopeGuard([this] { FdmZlecenia->ZleceniaAnuluj(); });
    switch (m_zakres) {
    case zWykonane:
        FdmAP_KOLCE->WyslijWykonania(postep);
        break;
    case zNiewykonane:
        FdmAP_KOLCE->WyslijWykreslenia(postep);
        break;
    case zRezygnacje:
        FdmAP_KOLCE->WyslijRezygnacje(postep);
        break;
    default:
        FdmAP_KOLCE->WyslijZmianyTerminu(postep);
        break;
    }
}

void TwrkAP_KOLCE::Postep(TdmAP_KOLCE& AKolce) {
    PlusLicznik();
    const bool blad = !AKolce.KOLCE_error.isEmpty();
    if (TylkoBledy->isChecked() && !blad)
        return;
    QString linia = blad                          ? QStringLiteral("BŁĄD ----> ")
                    : m_zakres != zSynchronizacja ? QStringLiteral("WYSŁANO -> ")
                    : AKolce.Synchronizacja()     ? QStringLiteral("POBRANO -> ")
                                                  : QStringLiteral("BRAK DANYCH -> ");
    const KvnDataSet* z = AKolce.dmZlecenia ? AKolce.dmZlecenia->Zlecenia() : nullptr;
    const auto pole = [](const KvnDataSet* d, const QString& nazwa) {
        return MaWiersz(d) && d->FindField(nazwa) ? d->FieldByName(nazwa).AsString().trimmed() : QString();
    };
    // The client reads a patient once for a group: the order's own patient is read here.
    QString nazwImie, pesel;
    if (MaWiersz(z))
        if (const auto p = TdmAP_KOLCE::Pacjent(Liczba(*z, "PACJENT"))) {
            nazwImie = p->NazwiskoImie;
            pesel = p->Pesel;
        }
    linia += nazwImie + QStringLiteral(" (") + pesel + QStringLiteral("), ") +
             pole(z, RodzajObiektu() == u"P" ? QStringLiteral("wyk_NazwaZakladu")
                                             : QStringLiteral("zlc_NazwaZakladu")) +
             QStringLiteral(", ");
    if (MaWiersz(z))
        linia +=
            Data(*z, m_zakres == zWykonane ? "WYK_DATA" : "NA_KIEDY").toString(QStringLiteral("dd-MM-yyyy"));
    if (blad)
        linia += QStringLiteral(" ---> ") + AKolce.KOLCE_error;
    DoUwag(linia);
}
