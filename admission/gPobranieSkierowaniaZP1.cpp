#include "admission/gPobranieSkierowaniaZP1.h"

#include "admission/dPobranieSkierowaniaZP1.h"

#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/KontekstWizyty.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_zaklad.h"
#include "p1/dE_skierowania.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/fOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcSkierowania, "kvn.p1.skierowania")

const QString kLinia = QStringLiteral("\n\r");

// The shown fields of each page: name, caption.
const char* const kPacjent[][2] = {{"Nazwisko", "Nazwisko"},
                                   {"Imiona", "Imiona"},
                                   {"TypIdent", "Typ identyfikatora"},
                                   {"Ident", "Identyfikator"},
                                   {"Plec", "Płeć"},
                                   {"DataUr", "Data urodzenia"},
                                   {"Panstwo", "Kraj"},
                                   {"KodPoczt", "Kod pocztowy"},
                                   {"Teryt", "Jednostka adm."},
                                   {"Miejscowosc", "Miejscowość"},
                                   {"Ulica", "Ulica"},
                                   {"Dom", "Dom"},
                                   {"Lokal", "Lokal"},
                                   {"OpNazwisko", "Opiekun: nazwisko"},
                                   {"OpImiona", "Opiekun: imiona"},
                                   {"OpIdent", "Opiekun: identyfikator"},
                                   {"OpPanstwo", "Opiekun: kraj"},
                                   {"OddzialNFZ", "Oddział NFZ"},
                                   {"PacjentWSystemie", "W systemie"},
                                   {"OpiekunWSystemie", "Opiekun w systemie"}};
const char* const kKierujacy[][2] = {{"Rola", "Rola"},
                                     {"Tytul", "Tytuł"},
                                     {"LekNazwisko", "Nazwisko"},
                                     {"LekImie", "Imiona"},
                                     {"NPWZ", "Nr pr.wyk.zaw."},
                                     {"Specjalnosc", "Specjalność"},
                                     {"RodzajPodmiotu", "Podmiot"},
                                     {"Firma", "Nazwa"},
                                     {"Regon", "REGON"},
                                     {"Telefon", "Telefon"},
                                     {"Adres", "Adres"},
                                     {"FirmaNFZ", "Oddział NFZ"},
                                     {"NumerNFZ", "Numer w NFZ"},
                                     {"Jednostka", "JEDNOSTKA"},
                                     {"KodyMZ", "Kody I/V/VII/VIII MZ"},
                                     {"JednTelefon", "Telefon jednostki"},
                                     {"LekarzWSystemie", "Lekarz w systemie"},
                                     {"FirmaWSystemie", "Firma w systemie"},
                                     {"JednostkaWSystemie", "Jednostka w systemie"}};
const char* const kSkierowanie[][2] = {{"Data", "Data"},
                                       {"Tytul_", "Tytuł"},
                                       {"Rodzaj", "Rodzaj"},
                                       {"Gdzie", "Kod i nazwa"},
                                       {"Rozpoznania", "Rozpoznania"},
                                       {"OpisyRozpoznan", "Opis rozpoznań"},
                                       {"Procedura", "Procedura"},
                                       {"Opis", "Szczegółowy opis"}};

QString Adres(const TP1_PodmiotObject& o) {
    QStringList czesci = {o.KodPoczt + u' ' + o.Miejscowosc, o.Ulica + u' ' + o.Dom};
    if (!o.Lokal.isEmpty())
        czesci.last() += u'/' + o.Lokal;
    for (QString& c : czesci)
        c = c.trimmed();
    czesci.removeAll(QString());
    return czesci.join(QStringLiteral(", "));
}

} // namespace

TDlgPobranieSkierowaniaZP1::TDlgPobranieSkierowaniaZP1(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie skierowania z P1"));
    m_p1 = std::make_unique<TdmE_skierowania>();
    m_zlecenia = std::make_unique<TdmZlecenia>();
    // The patient and the guardian each in a patient module of their own, with the medical data.
    for (std::unique_ptr<TdmPacjenci>* modul : {&m_pacjenci, &m_opiekunowie}) {
        *modul = std::make_unique<TdmPacjenci>();
        (*modul)->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                     QStringLiteral("MEDYCZNE"), true);
    }
    m_osoby = std::make_unique<TdmOsoby>();
    m_firmy = std::make_unique<TdmFirmy>();
    m_jednostkiFirm = NowyZbiorRejestru(this, QStringLiteral("JednostkiFirm"), m_providerJednostek);
    Buduj();
    WyczyscDane();
}

TDlgPobranieSkierowaniaZP1::~TDlgPobranieSkierowaniaZP1() = default;

QLineEdit* TDlgPobranieSkierowaniaZP1::Pole(QWidget* AStrona, const QString& ANazwa,
                                            const QString& ACaption) {
    auto* e = new QLineEdit(AStrona);
    e->setObjectName(ANazwa);
    e->setReadOnly(true);
    static_cast<QFormLayout*>(AStrona->layout())->addRow(ACaption, e);
    Pola.insert(ANazwa, e);
    return e;
}

void TDlgPobranieSkierowaniaZP1::Buduj() {
    QVBoxLayout* l = DataLayout();
    auto* kody = new QGridLayout();
    l->addLayout(kody);
    const auto edycja = [this, kody](QLineEdit*& e, const char* nazwa, const QString& caption, int wiersz,
                                     int kolumna) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        kody->addWidget(new QLabel(caption, this), wiersz, kolumna);
        kody->addWidget(e, wiersz, kolumna + 1);
        connect(e, &QLineEdit::textChanged, this, [this] { KvnTestForm(); });
    };
    edycja(KluczDostepu, "KluczDostepu", QStringLiteral("Klucz dostępu "), 0, 0);
    edycja(KodDostepu, "KodDostepu", QStringLiteral("Kod dostępu "), 1, 0);
    edycja(PIN, "PIN", QStringLiteral("lub PIN"), 1, 2);
    edycja(Pesel, "Pesel", QStringLiteral("i Pesel"), 1, 4);
    cbWPrzegladarce = new QCheckBox(QStringLiteral("W przeglądarce"), this);
    cbWPrzegladarce->setChecked(true);
    kody->addWidget(cbWPrzegladarce, 2, 3);

    TKvnActionList* list = ActionList();
    const auto akcja = [this, list](const QString& caption, const QString& stany, const char* nazwa,
                                    void (TDlgPobranieSkierowaniaZP1::*wykonaj)()) {
        auto* a = new TKvnAction(list, caption);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(QStringLiteral("[FORM]\n") + stany);
        a->OnExecute = [this, wykonaj](QObject*) { (this->*wykonaj)(); };
        return a;
    };
    actPobierzSkierowanie =
        akcja(QStringLiteral("Pobierz skierowanie z P1"), QStringLiteral("!ODCZYTANO\nSAKODY\n"),
              "actPobierzSkierowanie", &TDlgPobranieSkierowaniaZP1::Pobierz);
    actPokazSkierowanie = akcja(QStringLiteral("Pokaż skierowanie"), QStringLiteral("ODCZYTANO\n"),
                                "actPokazSkierowanie", &TDlgPobranieSkierowaniaZP1::PokazSkierowanie);
    actWyczysc = akcja(QStringLiteral("Wyczyść"), QStringLiteral("ODCZYTANO\n"), "actWyczysc",
                       &TDlgPobranieSkierowaniaZP1::Wyczysc);
    actPacZWizyty = akcja(QStringLiteral("To jest bieżący pacjent"),
                          QStringLiteral("ODCZYTANO\n!JESTPACJENT\nJESTBIEZACYPACJENT\n"), "actPacZWizyty",
                          &TDlgPobranieSkierowaniaZP1::PacjentBiezacy);
    actPacNowy = akcja(QStringLiteral("Utwórz dane pacjenta"), QStringLiteral("ODCZYTANO\n!JESTPACJENT\n"),
                       "actPacNowy", &TDlgPobranieSkierowaniaZP1::UtworzPacjenta);
    actPacSzukaj = akcja(QStringLiteral("Wyszukaj pacjenta"), QStringLiteral("ODCZYTANO\n!JESTPACJENT\n"),
                         "actPacSzukaj", &TDlgPobranieSkierowaniaZP1::SzukajPacjentaWRejestrze);
    actPacWyczysc =
        akcja(QStringLiteral("X"), QStringLiteral("ODCZYTANO\nJESTPACJENT\n!ZGODNOSCDANYCHPACJENTA\n"),
              "actPacWyczysc", &TDlgPobranieSkierowaniaZP1::WyczyscPacjenta);
    const QString opiekun =
        QStringLiteral("ODCZYTANO\nJESTPACJENT\n!JESTOPIEKUN\nSADANEOPIEKUNA\n!JESTUBEZPIECZYCIEL\n");
    actOpSzukaj = akcja(QStringLiteral("Wyszukaj opiekuna"), opiekun, "actOpSzukaj",
                        &TDlgPobranieSkierowaniaZP1::SzukajOpiekunaWRejestrze);
    actOpUtworz = akcja(QStringLiteral("Utwórz dane opiekuna"), opiekun, "actOpUtworz",
                        &TDlgPobranieSkierowaniaZP1::UtworzOpiekuna);
    actOpPodlacz = akcja(QStringLiteral("Przypisz opiekuna do pacjenta"),
                         QStringLiteral("ODCZYTANO\nJESTPACJENT\nJESTOPIEKUN\n!JESTUBEZPIECZYCIEL\n"),
                         "actOpPodlacz", &TDlgPobranieSkierowaniaZP1::PrzypiszOpiekuna);
    actLekSzukaj = akcja(QStringLiteral("Wyszukaj lekarza"), QStringLiteral("ODCZYTANO\n!JESTLEKARZ\n"),
                         "actLekSzukaj", &TDlgPobranieSkierowaniaZP1::SzukajLekarzaWRejestrze);
    actFrmSzukaj = akcja(QStringLiteral("Wyszukaj firmę"), QStringLiteral("ODCZYTANO\n!JESTFIRMA\n"),
                         "actFrmSzukaj", &TDlgPobranieSkierowaniaZP1::SzukajFirmyWRejestrze);
    actPacPokaz = akcja(QStringLiteral("Pokaż dane pacjenta"), QStringLiteral("ODCZYTANO\nJESTPACJENT\n"),
                        "actPacPokaz", &TDlgPobranieSkierowaniaZP1::KartaPacjenta);
    actLekPokaz = akcja(QStringLiteral("Pokaż dane lekarza"), QStringLiteral("ODCZYTANO\nJESTLEKARZ\n"),
                        "actLekPokaz", &TDlgPobranieSkierowaniaZP1::KartaLekarza);
    actFrmPokaz = akcja(QStringLiteral("Pokaż dane firmy"), QStringLiteral("ODCZYTANO\nJESTFIRMA\n"),
                        "actFrmPokaz", &TDlgPobranieSkierowaniaZP1::KartaFirmy);
    actLekUtworz = akcja(QStringLiteral("Utwórz dane lekarza"), QStringLiteral("ODCZYTANO\n!JESTLEKARZ\n"),
                         "actLekUtworz", &TDlgPobranieSkierowaniaZP1::UtworzLekarza);
    actFrmUtworz = akcja(QStringLiteral("Utwórz dane firmy"), QStringLiteral("ODCZYTANO\n!JESTFIRMA\n"),
                         "actFrmUtworz", &TDlgPobranieSkierowaniaZP1::UtworzFirme);
    actOdmowa = akcja(QStringLiteral("Odmowa przyjęcia"), QStringLiteral("ODCZYTANO\n"), "actOdmowa",
                      &TDlgPobranieSkierowaniaZP1::Odmowa);
    actPrzyjecie = akcja(QStringLiteral("Przyjęcie do realizacji"), QStringLiteral("ODCZYTANO\n"),
                         "actPrzyjecie", &TDlgPobranieSkierowaniaZP1::Przyjecie);
    acnOK()->setText(QStringLiteral("Bez decyzji"));
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nODCZYTANO\n"));
    acnCancel()->SetActionStates(QStringLiteral("[FORM]\n!ODCZYTANO\n"));
    const auto przycisk = [this](QLayout* AGdzie, TKvnAction* a) {
        auto* b = new TKvnBitBtn(a->text(), this);
        b->SetKvnAction(a);
        AGdzie->addWidget(b);
    };
    auto* gora = new QHBoxLayout();
    l->addLayout(gora);
    for (TKvnAction* a : {actPobierzSkierowanie, actPokazSkierowanie, actWyczysc})
        przycisk(gora, a);
    Komentarz = new QPlainTextEdit(this);
    Komentarz->setObjectName(QStringLiteral("Komentarz"));
    l->addWidget(new QLabel(QStringLiteral("Komentarz"), this));
    l->addWidget(Komentarz);
    auto* decyzja = new QHBoxLayout();
    l->addLayout(decyzja);
    cbRefundowane = new QCheckBox(QStringLiteral("Jako refundowane"), this);
    decyzja->addWidget(cbRefundowane);
    auto* lDo = new QLabel(QStringLiteral("do"), this);
    lDo->setObjectName(QStringLiteral("lDlaJednostki"));
    decyzja->addWidget(lDo);
    DlaJednostki = new QComboBox(this);
    DlaJednostki->setObjectName(QStringLiteral("DlaJednostki"));
    decyzja->addWidget(DlaJednostki, 1);
    for (TKvnAction* a : {actPrzyjecie, actOdmowa})
        przycisk(decyzja, a);

    Strony = new QTabWidget(this);
    l->addWidget(Strony, 1);
    const auto strona = [this](const QString& tytul, const auto& pola,
                               std::initializer_list<TKvnAction*> akcje) {
        auto* w = new QWidget(Strony);
        auto* f = new QFormLayout(w);
        for (const auto& p : pola)
            Pole(w, QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        auto* przyciski = new QHBoxLayout();
        f->addRow(przyciski);
        for (TKvnAction* a : akcje) {
            auto* b = new TKvnBitBtn(a->text(), w);
            b->SetKvnAction(a);
            przyciski->addWidget(b);
        }
        Strony->addTab(w, tytul);
        return w;
    };
    strona(QStringLiteral("Dane pacjenta"), kPacjent,
           {actPacSzukaj, actPacZWizyty, actPacNowy, actPacPokaz, actPacWyczysc, actOpSzukaj, actOpUtworz,
            actOpPodlacz});
    strona(QStringLiteral("Dane kierującego"), kKierujacy,
           {actLekSzukaj, actLekUtworz, actLekPokaz, actFrmSzukaj, actFrmUtworz, actFrmPokaz});
    QWidget* skierowanie = strona(QStringLiteral("Dane Skierowania"), kSkierowanie, {});
    WczesniejszeKomentarze = new QPlainTextEdit(skierowanie);
    WczesniejszeKomentarze->setObjectName(QStringLiteral("WczesniejszeKomentarze"));
    WczesniejszeKomentarze->setReadOnly(true);
    static_cast<QFormLayout*>(skierowanie->layout())
        ->addRow(QStringLiteral("Wcześniejsze komentarze"), WczesniejszeKomentarze);
}

// --- Installation ----------------------------------------------------------------------------------

void TDlgPobranieSkierowaniaZP1::Install() {
    if (!Installed) {
        FobjDaneWizyty = Kontekst<TKontekstWizyty>().Wizyta;
        if (FobjDaneWizyty) {
            const KvnDataSet* pacjenci = FobjDaneWizyty->dmPacjenci()->Pacjenci();
            if (MaWiersz(pacjenci) && FobjDaneWizyty->Pacjent() > 0)
                Pesel->setText(pacjenci->FieldByName(QStringLiteral("PESEL")).AsString().trimmed());
            const int zaklad = FobjDaneWizyty->Zaklad();
            const QString grupa = TdmZaklady::PoleZakladu(zaklad, QStringLiteral("GRUPA")).trimmed();
            DlaJednostki->clear();
            DlaJednostki->addItem(QString(), QString());
            for (const TJednostkaSkierowania& j : TdmPobranieSkierowaniaZP1::Jednostki(grupa == u"I")) {
                DlaJednostki->addItem(j.Nazwa,
                                      j.Jednostka + u'|' + j.NrJednostki + u'|' + QString::number(j.Klucz));
                if (j.Klucz == zaklad && (grupa == u"P" || grupa == u"D" || grupa == u"Z"))
                    DlaJednostki->setCurrentIndex(DlaJednostki->count() - 1);
            }
        } else {
            DlaJednostki->hide();
            if (auto* l = findChild<QLabel*>(QStringLiteral("lDlaJednostki")))
                l->hide();
        }
        Strony->setCurrentIndex(0);
    }
    TdlgDialogs::Install();
    KvnTestForm();
}

// --- States ------------------------------------------------------------------------------------------

void TDlgPobranieSkierowaniaZP1::KvnTestForm() {
    const auto stan = [this](const char* nazwa, bool wartosc) {
        SetFormState(QString::fromLatin1(nazwa), wartosc);
    };
    stan("ODCZYTANO", FOdczytano);
    stan("SAKODY", !KodDostepu->text().trimmed().isEmpty() || !KluczDostepu->text().trimmed().isEmpty() ||
                       (!Pesel->text().trimmed().isEmpty() && !PIN->text().trimmed().isEmpty()));
    stan("SADANEPACJENTA", FP1_Pacjent && !FP1_Pacjent->TypIdent.isEmpty() && !FP1_Pacjent->Ident.isEmpty());
    stan("JESTPACJENT", FPacjent > 0);
    bool zgodnosc = false;
    int ubezpieczyciel = 0;
    if (FPacjent > 0 && FP1_Pacjent) {
        if (const auto p = TdmPobranieSkierowaniaZP1::IdentyfikacjaPacjenta(FPacjent)) {
            const QString typ = FP1_Pacjent->TypIdent;
            zgodnosc = (typ == u"P" && p->Pesel == FP1_Pacjent->Ident) ||
                       (typ == u"2" && p->TypDowodu == u"2" && p->Dowod == FP1_Pacjent->Ident);
            ubezpieczyciel = p->Ubezpieczyciel;
        }
    }
    stan("ZGODNOSCDANYCHPACJENTA", zgodnosc);
    stan("JESTUBEZPIECZYCIEL", ubezpieczyciel > 0);
    stan("SADANEOPIEKUNA",
         FP1_Pacjent && !FP1_Pacjent->OpTypIdent.isEmpty() && !FP1_Pacjent->OpIdent.isEmpty());
    stan("JESTOPIEKUN", FOpiekun > 0);
    stan("ZGODNOSCOPIEKUNA", FOpiekun > 0 && ubezpieczyciel == FOpiekun);
    stan("JESTBIEZACYPACJENT", FobjDaneWizyty && FobjDaneWizyty->Pacjent() > 0);
    stan("JESTLEKARZ", FLekarz > 0);
    stan("JESTFIRMA", FFirma > 0);
    stan("JESTZAKLAD", FZaklad > 0);
    Komentarz->setReadOnly(!FOdczytano);
    ActionList()->UpdateFormState(false, false);
}

// --- Download -------------------------------------------------------------------------------------------

QString TDlgPobranieSkierowaniaZP1::KodDoWyslania() const {
    const QString kod = KodDostepu->text().trimmed();
    const QString pin = PIN->text().trimmed();
    const QString pesel = Pesel->text().trimmed();
    if (kod.isEmpty() && !pin.isEmpty() && !pesel.isEmpty())
        return pin + pesel;
    return kod;
}

void TDlgPobranieSkierowaniaZP1::Pobierz() {
    if (KodDostepu->text().trimmed().isEmpty() && KluczDostepu->text().trimmed().isEmpty() &&
        (PIN->text().trimmed().isEmpty() || Pesel->text().trimmed().isEmpty()))
        throw EKvnError(
            QStringLiteral("Brak danych identyfikacyjnych : kod lub klucz dostępu lub PIN z Pesel"));
    if (!Question(QStringLiteral("Czy pobrać skierowanie z P1 ?")))
        return;
    ZwolnijObiektyP1();
    WyczyscDane();
    KvnTestForm();
    m_p1->OdczytSkierowaniaDoRealizacji(KluczDostepu->text().trimmed(), KodDoWyslania());
    if (m_p1->Blad) {
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy pobieraniu skierowania")} +
                     m_p1->Bledy);
        return;
    }
    m_ostrzezenia.clear();
    if (m_p1->Ostrzezenie)
        m_ostrzezenia =
            (QStringList{QStringLiteral("Wystąpiły ostrzeżenia")} + m_p1->Ostrzezenia).join(kLinia);
    m_klucz = m_p1->Klucz.trimmed();
    if (m_klucz.isEmpty())
        throw EKvnError(QStringLiteral("Błąd systemowy - brak klucza skierowania"));
    // Any order of this referral that was not refused (an unconfirmed one among them) stops a
    // second registration; a refused one leaves it free.
    if (TdmPobranieSkierowaniaZP1::ZarejestrowaneZlecenie(m_klucz) > 0)
        throw EKvnError(QStringLiteral("Wskazane skierowanie jest już zarejestrowane w systemie"));
    WczesniejszeKomentarze->setPlainText(m_p1->Komentarze);
    const XmlDocument& dokument = m_p1->Skierowanie;
    FP1_Pacjent = std::make_unique<TP1_Pacjent>(dokument);
    FP1_Firma = std::make_unique<TP1_Firma>(dokument);
    FP1_zaklad = std::make_unique<TP1_zaklad>(dokument, FP1_Firma.get());
    FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(dokument);
    FP1_Zlecenie = std::make_unique<TP1_Zlecenie>(dokument);
    PokazDane();
    SzukajPacjenta();
    PokazPacjenta();
    SzukajLekarza();
    PokazLekarza();
    SzukajFirmy();
    PokazFirme();
    FOdczytano = true;
    KvnTestForm();
    ShowMsg(m_ostrzezenia.isEmpty() ? QStringLiteral("Skierowanie zostało pobrane")
                                    : QStringLiteral("Skierowanie zostało pobrane") + kLinia + m_ostrzezenia);
}

void TDlgPobranieSkierowaniaZP1::PokazDane() {
    const TP1_Pacjent& p = *FP1_Pacjent;
    UstawPole(QStringLiteral("Nazwisko"), p.Nazwisko);
    UstawPole(QStringLiteral("Imiona"), (p.Imie1 + u' ' + p.Imie2).trimmed());
    UstawPole(QStringLiteral("TypIdent"), p.TypIdent == u"P"   ? QStringLiteral("P=Pesel")
                                          : p.TypIdent == u"2" ? QStringLiteral("2=Paszport")
                                                               : p.TypIdent);
    UstawPole(QStringLiteral("Ident"), p.Ident);
    UstawPole(QStringLiteral("Plec"), p.Plec == u"M"   ? QStringLiteral("M=Mężczyzna")
                                      : p.Plec == u"F" ? QStringLiteral("F=Kobieta")
                                                       : p.Plec);
    UstawPole(QStringLiteral("DataUr"),
              p.DataUr.isValid() ? p.DataUr.date().toString(u"yyyy-MM-dd") : QString());
    UstawPole(QStringLiteral("Panstwo"), p.Panstwo.isEmpty() ? p.PanstwoKod : p.Panstwo);
    UstawPole(QStringLiteral("KodPoczt"), p.KodPoczt);
    UstawPole(QStringLiteral("Teryt"), p.Teryt);
    UstawPole(QStringLiteral("Miejscowosc"), p.Miejscowosc);
    UstawPole(QStringLiteral("Ulica"), p.Ulica);
    UstawPole(QStringLiteral("Dom"), p.Dom);
    UstawPole(QStringLiteral("Lokal"), p.Lokal);
    UstawPole(QStringLiteral("OpNazwisko"), p.OpNazwisko);
    UstawPole(QStringLiteral("OpImiona"), (p.OpImie1 + u' ' + p.OpImie2).trimmed());
    UstawPole(QStringLiteral("OpIdent"), p.OpIdent);
    UstawPole(QStringLiteral("OpPanstwo"), p.OpPanstwoKod);
    const TP1_Zlecenie& z = *FP1_Zlecenie;
    UstawPole(QStringLiteral("OddzialNFZ"), z.Ubezp);
    const TP1_LekarzPiel& l = *FP1_LekarzPiel;
    UstawPole(QStringLiteral("Rola"), l.Id_rolabiznesowa);
    UstawPole(QStringLiteral("Tytul"), l.Tytul);
    UstawPole(QStringLiteral("LekNazwisko"), l.Nazwisko);
    UstawPole(QStringLiteral("LekImie"), l.Imie);
    UstawPole(QStringLiteral("NPWZ"), l.Id_uzytkownika_ext);
    UstawPole(QStringLiteral("Specjalnosc"), (l.KodSpecjalnosci + u' ' + l.NazwaSpecjalnosci).trimmed());
    const TP1_Firma& f = *FP1_Firma;
    UstawPole(QStringLiteral("RodzajPodmiotu"),
              f.Typ_swd == u"PL"   ? QStringLiteral("PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ")
              : f.Typ_swd == u"PR" ? QStringLiteral("PRAKTYKA LEKARSKA")
                                   : f.Typ_swd);
    UstawPole(QStringLiteral("Firma"), f.Nazwa);
    UstawPole(QStringLiteral("Regon"), f.Regon14.isEmpty() ? f.Regon9 : f.Regon14);
    UstawPole(QStringLiteral("Telefon"), f.Telefon);
    UstawPole(QStringLiteral("Adres"), Adres(f));
    UstawPole(QStringLiteral("FirmaNFZ"), f.NFZOddzial);
    UstawPole(QStringLiteral("NumerNFZ"), f.NFZIdent);
    const TP1_zaklad& j = *FP1_zaklad;
    UstawPole(QStringLiteral("Jednostka"), j.Nazwa);
    UstawPole(QStringLiteral("KodyMZ"), QStringList{f.Id_podmiotu_ext, j.Id_miejscepracy_V,
                                                    j.Id_miejscepracy_VII, j.Id_miejscepracy_VIII}
                                            .join(QStringLiteral(" / ")));
    UstawPole(QStringLiteral("JednTelefon"), j.Telefon);
    UstawPole(QStringLiteral("Data"), z.Data.isValid() ? z.Data.date().toString(u"yyyy-MM-dd") : QString());
    UstawPole(QStringLiteral("Tytul_"), z.Tytul);
    UstawPole(QStringLiteral("Rodzaj"), z.RodzajOpis);
    UstawPole(QStringLiteral("Gdzie"), (z.VIII + u' ' + z.VIII_nazwa).trimmed());
    UstawPole(QStringLiteral("Rozpoznania"), z.Rozpoznania);
    UstawPole(QStringLiteral("OpisyRozpoznan"), z.OpisyRozpoznan);
    UstawPole(QStringLiteral("Procedura"), (z.Proc + u' ' + z.OpisProc).trimmed());
    UstawPole(QStringLiteral("Opis"), z.CelWykonano.isEmpty() ? z.Opis : z.Opis + kLinia + z.CelWykonano);
}

void TDlgPobranieSkierowaniaZP1::UstawPole(const QString& ANazwa, const QString& AWartosc) {
    if (QLineEdit* e = Pola.value(ANazwa)) {
        e->setText(AWartosc);
        e->setCursorPosition(0);
    }
}

QString TDlgPobranieSkierowaniaZP1::Wartosc(const QString& ANazwa) const {
    const QLineEdit* e = Pola.value(ANazwa);
    return e ? e->text() : QString();
}

void TDlgPobranieSkierowaniaZP1::PokazSkierowanie() {
    // One view of P1 documents for every window: the stylesheet by its own file name only, in a
    // private folder of the view.
    m_podglad.Pokaz(QString::fromUtf8(m_p1->DokumentSkierowania), cbWPrzegladarce->isChecked());
}

void TDlgPobranieSkierowaniaZP1::Wyczysc() {
    KodDostepu->clear();
    KluczDostepu->clear();
    PIN->clear();
    m_p1->DokumentSkierowania.clear();
    ZwolnijObiektyP1();
    WyczyscDane();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::WyczyscDane() {
    FOdczytano = false;
    FPacjent = FOpiekun = FLekarz = FFirma = FZaklad = -1;
    FPobytZamiaru = FZlecenieZamiaru = 0;
    FPotwierdzoneP1.clear();
    for (QLineEdit* e : std::as_const(Pola))
        e->clear();
    if (WczesniejszeKomentarze)
        WczesniejszeKomentarze->clear();
    m_zlecenia->ZleceniaWyczysc();
    m_pacjenci->PacjenciWyczysc();
    m_opiekunowie->PacjenciWyczysc();
    m_osoby->OsobyWyczysc();
    m_firmy->FirmyWyczysc();
    m_jednostkiFirm->Close();
}

void TDlgPobranieSkierowaniaZP1::ZwolnijObiektyP1() {
    FP1_Pacjent.reset();
    FP1_Firma.reset();
    FP1_zaklad.reset();
    FP1_LekarzPiel.reset();
    FP1_Zlecenie.reset();
}

// --- Matching -----------------------------------------------------------------------------------------

void TDlgPobranieSkierowaniaZP1::SzukajPacjenta() {
    const auto szukaj = [this](const QString& typ, const QString& ident) {
        if (typ.isEmpty() || ident.isEmpty())
            return -1;
        if (typ == u"P")
            return TdmPobranieSkierowaniaZP1::PacjentPoPeselu(ident);
        if (typ == u"2")
            return TdmPobranieSkierowaniaZP1::PacjentPoPaszporcie(ident);
        return 0;
    };
    if (!FP1_Pacjent)
        return;
    if (FPacjent <= 0)
        FPacjent = szukaj(FP1_Pacjent->TypIdent, FP1_Pacjent->Ident);
    if (FOpiekun <= 0)
        FOpiekun = szukaj(FP1_Pacjent->OpTypIdent, FP1_Pacjent->OpIdent);
}

void TDlgPobranieSkierowaniaZP1::PokazPacjenta() {
    // The matched person opened in its module: its name and address as the register describes them.
    const auto otworz = [](TdmPacjenci& modul, int klucz) {
        modul.SetKluczPacjenta(klucz);
        const KvnDataSet& d = *modul.Pacjenci();
        if (!MaWiersz(d))
            return QString();
        return (d.FieldByName(QStringLiteral("NazwImie")).AsString().trimmed() + QStringLiteral(", ") +
                d.FieldByName(QStringLiteral("Adres")).AsString().trimmed())
            .trimmed();
    };
    if (FPacjent > 0) {
        UstawPole(QStringLiteral("PacjentWSystemie"), otworz(*m_pacjenci, FPacjent));
        if (FOpiekun <= 0 && MaWiersz(m_pacjenci->Pacjenci()))
            if (const int ubezpieczyciel = Liczba(*m_pacjenci->Pacjenci(), "UBEZPIECZYCIEL");
                ubezpieczyciel > 0)
                FOpiekun = ubezpieczyciel;
    } else {
        m_pacjenci->PacjenciWyczysc();
        UstawPole(QStringLiteral("PacjentWSystemie"),
                  FPacjent < 0 ? QStringLiteral("Brak pesela / paszportu pacjenta")
                               : QStringLiteral("Nie odnaleziono pacjenta w systemie"));
    }
    if (FOpiekun > 0) {
        UstawPole(QStringLiteral("OpiekunWSystemie"), otworz(*m_opiekunowie, FOpiekun));
    } else {
        m_opiekunowie->PacjenciWyczysc();
        UstawPole(QStringLiteral("OpiekunWSystemie"),
                  FOpiekun == 0 ? QStringLiteral("Nie odnaleziono opiekuna pacjenta w systemie") : QString());
    }
}

void TDlgPobranieSkierowaniaZP1::SzukajLekarza() {
    FLekarz = -1;
    if (FP1_LekarzPiel && !FP1_LekarzPiel->Id_uzytkownika_ext.isEmpty())
        FLekarz = TdmPobranieSkierowaniaZP1::OsobaPoSymbolu(FP1_LekarzPiel->Id_uzytkownika_ext);
}

void TDlgPobranieSkierowaniaZP1::PokazLekarza() {
    QString opis = QStringLiteral("Nie odnaleziono danych lekarza w systemie");
    if (FLekarz > 0) {
        m_osoby->SetKluczOsoby(FLekarz);
        if (MaWiersz(m_osoby->Osoby()))
            opis = m_osoby->Osoby()->FieldByName(QStringLiteral("NazwImie")).AsString().trimmed();
    } else {
        m_osoby->OsobyWyczysc();
    }
    UstawPole(QStringLiteral("LekarzWSystemie"), opis);
}

void TDlgPobranieSkierowaniaZP1::SzukajFirmy() {
    FFirma = FZaklad = -1;
    if (!FP1_Firma)
        return;
    FFirma = 0;
    if (!FP1_Firma->Regon14.isEmpty())
        FFirma = TdmPobranieSkierowaniaZP1::FirmaPoRegonie14(FP1_Firma->Regon14);
    if (FFirma <= 0 && !FP1_Firma->Regon9.isEmpty())
        FFirma = TdmPobranieSkierowaniaZP1::FirmaPoRegonie(FP1_Firma->Regon9);
    if (FFirma > 0 && FFirma == FirmKey() && FP1_zaklad && !FP1_zaklad->Id_miejscepracy_VII.isEmpty())
        FZaklad = TdmPobranieSkierowaniaZP1::ZakladPoNumerze(FP1_zaklad->Id_miejscepracy_VII);
}

void TDlgPobranieSkierowaniaZP1::PokazFirme() {
    QString opis = QStringLiteral("Nie odnaleziono danych firmy w systemie");
    if (FFirma > 0) {
        m_firmy->SetKluczFirmy(FFirma);
        if (MaWiersz(m_firmy->Firmy()))
            opis = m_firmy->Firmy()->FieldByName(QStringLiteral("NazwaIAdres")).AsString().trimmed();
    } else {
        m_firmy->FirmyWyczysc();
    }
    UstawPole(QStringLiteral("FirmaWSystemie"), opis);
    UstawPole(QStringLiteral("JednostkaWSystemie"),
              FZaklad > 0 ? OpisObiektu(QStringLiteral("M"), FZaklad) : QString());
}

// --- Patient, doctor and firm ----------------------------------------------------------------------------

void TDlgPobranieSkierowaniaZP1::SprawdzZgodnosc(int APacjent, const QString& ATyp,
                                                 const QString& AIdent) const {
    const auto p = TdmPobranieSkierowaniaZP1::IdentyfikacjaPacjenta(APacjent);
    if (!p)
        return;
    const QString& pesel = p->Pesel;
    if (ATyp == u"P" && !AIdent.isEmpty() && !pesel.isEmpty() && pesel != AIdent)
        throw EKvnError(QStringLiteral("Niezgodność numerów pesel"));
    if (ATyp == u"2" && p->TypDowodu == u"2" && p->Dowod != AIdent)
        throw EKvnError(QStringLiteral("Niezgodność numerów paszportów"));
}

int TDlgPobranieSkierowaniaZP1::WybierzPacjenta(const QString& ANazwisko, const QString& AImie) {
    QPointer<TskPacjenci> okno;
    const int klucz = TskPacjenci::SzukajModalnie(
        okno, nullptr, {QString(), QString(), false, (ANazwisko + u' ' + AImie).trimmed(), 0});
    delete okno.data();
    return klucz;
}

void TDlgPobranieSkierowaniaZP1::PacjentBiezacy() {
    const int biezacy = FobjDaneWizyty ? FobjDaneWizyty->Pacjent() : 0;
    if (biezacy <= 0 || !FP1_Pacjent)
        return;
    SprawdzZgodnosc(biezacy, FP1_Pacjent->TypIdent, FP1_Pacjent->Ident);
    FPacjent = biezacy;
    PokazPacjenta();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::SzukajWRejestrze(bool AOpiekun) {
    if (!FP1_Pacjent)
        return;
    const TP1_Pacjent& p = *FP1_Pacjent;
    const int klucz =
        AOpiekun ? WybierzPacjenta(p.OpNazwisko, p.OpImie1) : WybierzPacjenta(p.Nazwisko, p.Imie1);
    if (klucz <= 0)
        return;
    if (AOpiekun)
        SprawdzZgodnosc(klucz, p.OpTypIdent, p.OpIdent);
    else
        SprawdzZgodnosc(klucz, p.TypIdent, p.Ident);
    (AOpiekun ? FOpiekun : FPacjent) = klucz;
    PokazPacjenta();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::SzukajPacjentaWRejestrze() {
    SzukajWRejestrze(false);
}

void TDlgPobranieSkierowaniaZP1::WyczyscPacjenta() {
    FPacjent = FOpiekun = -1;
    SzukajPacjenta();
    PokazPacjenta();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::SzukajOpiekunaWRejestrze() {
    SzukajWRejestrze(true);
}

int TDlgPobranieSkierowaniaZP1::NowyWRejestrze(TdmPacjenci& AModul, bool AOpiekun) {
    const TP1_Pacjent& p = *FP1_Pacjent;
    const QString typ = AOpiekun ? p.OpTypIdent : p.TypIdent;
    const QString ident = AOpiekun ? p.OpIdent : p.Ident;
    AModul.SetKluczPacjenta(0);
    KvnDataSet& d = *AModul.Pacjenci();
    const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const auto ustaw = [&d](const char* pole, const QVariant& v) { UstawLubWyczysc(d, pole, v); };
    ustaw("NAZWISKO", AOpiekun ? p.OpNazwisko : p.Nazwisko);
    ustaw("IMIE", AOpiekun ? p.OpImie1 : p.Imie1);
    ustaw("DRUGIEIMIE", AOpiekun ? p.OpImie2 : p.Imie2);
    if (typ == u"P") {
        ustaw("PESEL", ident);
        if (AOpiekun)
            ustaw("PLEC", PlecZPesel(ident));
    } else if (typ == u"2") {
        ustaw("TYPDOWODU", QStringLiteral("2"));
        ustaw("DOWOD", ident);
        ustaw("ADRPANSTWO", AOpiekun ? p.OpPanstwoKod : p.PanstwoKod);
    }
    if (!AOpiekun) {
        if (typ != u"P" && p.DataUr.isValid())
            ustaw("DATAURODZENIA", p.DataUr);
        ustaw("ADRKODPOCZTOWY", p.KodPoczt);
        ustaw("ADRKODTERYT", p.Teryt);
        ustaw("ADRMIEJSCOWOSC", p.Miejscowosc);
        ustaw("ADRULICA", p.Ulica);
        ustaw("ADRDOM", p.Dom);
        ustaw("ADRLOKAL", p.Lokal);
        if (FP1_Zlecenie && !FP1_Zlecenie->Ubezp.isEmpty())
            ustaw("KASACHORYCH", FP1_Zlecenie->Ubezp);
    }
    AModul.PacjenciZapisz();
    return klucz;
}

void TDlgPobranieSkierowaniaZP1::UtworzOpiekuna() {
    if (!FP1_Pacjent || !Question(QStringLiteral("Czy utworzyć dane opiekuna w systemie ?")))
        return;
    int klucz = 0;
    try {
        WTransakcji(this, [&] {
            klucz = NowyWRejestrze(*m_opiekunowie, true);
            Przypisz(klucz);
        });
    } catch (...) {
        // Nothing of the guardian was kept: the modules show what the register holds.
        m_opiekunowie->PacjenciWyczysc();
        PokazPacjenta();
        throw;
    }
    FOpiekun = klucz;
    SzukajPacjenta();
    PokazPacjenta();
    KvnTestForm();
    ShowMsg(QStringLiteral("Dane opiekuna utworzono i przypisano go do pacjenta"));
}

void TDlgPobranieSkierowaniaZP1::Przypisz(int AOpiekun) {
    if (!MaWiersz(m_pacjenci->Pacjenci()) || m_pacjenci->KluczPacjenta() != FPacjent)
        m_pacjenci->SetKluczPacjenta(FPacjent);
    KvnDataSet& d = *m_pacjenci->Pacjenci();
    DoEdycji(d);
    d.FieldByName(QStringLiteral("UBEZPIECZENIE")).SetAsString(QStringLiteral("B"));
    d.FieldByName(QStringLiteral("UBEZPIECZYCIEL")).SetAsInteger(AOpiekun);
    m_pacjenci->PacjenciZapisz();
}

void TDlgPobranieSkierowaniaZP1::PrzypiszOpiekuna() {
    if (FOpiekun <= 0 || !Question(QStringLiteral("Czy przypisać opiekuna do pacjenta ?")))
        return;
    try {
        WTransakcji(this, [&] { Przypisz(FOpiekun); });
    } catch (...) {
        PokazPacjenta();
        throw;
    }
    SzukajPacjenta();
    PokazPacjenta();
    KvnTestForm();
    ShowMsg(QStringLiteral("Opiekuna przypisano do pacjenta"));
}

void TDlgPobranieSkierowaniaZP1::SzukajLekarzaWRejestrze() {
    if (!FP1_LekarzPiel)
        return;
    const int klucz = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), 0, QString());
    if (klucz <= 0)
        return;
    const auto osoba = TdmPobranieSkierowaniaZP1::Osoba(klucz);
    if (!osoba)
        return;
    const QString npwz = FP1_LekarzPiel->Id_uzytkownika_ext;
    const QString& symbol = osoba->Symbol;
    if (!symbol.isEmpty()) {
        if (symbol != npwz)
            throw EKvnError(QStringLiteral("Niezgodność numeru NPWZ"));
    } else {
        const QString nazwa = osoba->Nazwisko + u' ' + osoba->Imie;
        if (!Question(nazwa + kLinia + QStringLiteral("nie ma podanego numeru NPWZ") + kLinia +
                      QStringLiteral("Czy przypisać mu/jej numer NPWZ ze skierowania ?")))
            return;
        try {
            WTransakcji(this, [&] {
                m_osoby->SetKluczOsoby(klucz);
                KvnDataSet& d = *m_osoby->Osoby();
                DoEdycji(d);
                d.FieldByName(QStringLiteral("GRUPA")).SetAsString(QStringLiteral("L"));
                d.FieldByName(QStringLiteral("SYMBOL")).SetAsString(npwz);
                m_osoby->OsobyZapisz();
            });
        } catch (...) {
            m_osoby->OsobyWyczysc();
            throw;
        }
        FLekarz = klucz;
        PokazLekarza();
    }
    KvnTestForm();
    ShowMsg(QStringLiteral("Pobrano dane lekarza"));
}

void TDlgPobranieSkierowaniaZP1::SzukajFirmyWRejestrze() {
    if (!FP1_Firma)
        return;
    QPointer<TskFirmy> okno;
    int klucz = 0;
    const bool wybrano = OpenForm(
        okno,
        {.Modal = true, .DeleteAfterClose = true, .OnSetResult = [&klucz](QObject*, KvnDataSet* wiersz) {
             if (MaWiersz(wiersz))
                 klucz = wiersz->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
         }});
    if (!wybrano || klucz <= 0)
        return;
    const auto firma = TdmPobranieSkierowaniaZP1::Firma(klucz);
    if (!firma)
        return;
    const QString& regon = firma->Regon;
    const QString& regon14 = firma->Regon14;
    if ((!regon.isEmpty() && regon != FP1_Firma->Regon9) ||
        (!regon14.isEmpty() && regon14 != FP1_Firma->Regon14))
        throw EKvnError(QStringLiteral("Niezgodność numeru REGON"));
    if (regon.isEmpty() || regon14.isEmpty()) {
        if (!Question(firma->Nazwa + kLinia + QStringLiteral("nie ma podanego numeru REGON") + kLinia +
                      QStringLiteral("Czy przypisać numer REGON ze skierowania ?")))
            return;
        ZapiszFirme(klucz, [this](KvnDataSet& d) {
            UstawLubWyczysc(d, "REGON", FP1_Firma->Regon9);
            UstawLubWyczysc(d, "REGON14", FP1_Firma->Regon14);
        });
        FFirma = klucz;
        PokazFirme();
    }
    KvnTestForm();
    ShowMsg(QStringLiteral("Pobrano dane firmy"));
}

void TDlgPobranieSkierowaniaZP1::UtworzPacjenta() {
    if (!FP1_Pacjent || !Question(QStringLiteral("Czy utworzyć dane pacjenta w systemie ?")))
        return;
    int klucz = 0;
    try {
        WTransakcji(this, [&] { klucz = NowyWRejestrze(*m_pacjenci, false); });
    } catch (...) {
        m_pacjenci->PacjenciWyczysc();
        throw;
    }
    FPacjent = klucz;
    PokazPacjenta();
    KvnTestForm();
    ShowMsg(QStringLiteral("Dane pacjenta utworzono"));
}

void TDlgPobranieSkierowaniaZP1::KartaPacjenta() {
    if (FPacjent <= 0)
        return;
    m_pacjenci->SetKluczPacjenta(FPacjent);
    QPointer<TfrmPacjenci> okno;
    // The window goes before the module it shows, also when it ends with an error.
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno,
             {.Args = {false}, .ParamObject = m_pacjenci.get(), .Modal = true, .DeleteAfterClose = true});
    // The card may have changed the identification or the insuring person.
    FOpiekun = -1;
    SzukajPacjenta();
    PokazPacjenta();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::UtworzLekarza() {
    if (!FP1_LekarzPiel || !Question(QStringLiteral("Czy utworzyć dane lekarza na podstawie skierowania ?")))
        return;
    const TP1_LekarzPiel& l = *FP1_LekarzPiel;
    int klucz = 0;
    TKvnParamList& stan = m_osoby->Osoby()->KvnDataSetCustomState();
    // The referral names no sex nor any identifier but the licence number: the person is taken in
    // as imported data, without the checks of a person typed by hand.
    stan.WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("IMPORT"), true);
    const auto bezImportu = qScopeGuard(
        [&stan] { stan.WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("IMPORT"), false); });
    try {
        WTransakcji(this, [&] {
            m_osoby->SetKluczOsoby(0);
            KvnDataSet& d = *m_osoby->Osoby();
            klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            UstawLubWyczysc(d, "NAZWISKO", l.Nazwisko);
            UstawLubWyczysc(d, "IMIE", l.Imie);
            UstawLubWyczysc(d, "GRUPA", QStringLiteral("L"));
            UstawLubWyczysc(d, "SYMBOL", l.Id_uzytkownika_ext);
            UstawLubWyczysc(d, "SPEC1", l.KodSpecjalnosci.section(u'_', 0, 0));
            UstawLubWyczysc(d, "SPEC2", l.KodSpecjalnosci.section(u'_', 1, 1));
            m_osoby->OsobyZapisz();
        });
    } catch (...) {
        m_osoby->OsobyWyczysc();
        throw;
    }
    FLekarz = klucz;
    PokazLekarza();
    KvnTestForm();
    ShowMsg(QStringLiteral("Utworzono dane lekarza"));
}

void TDlgPobranieSkierowaniaZP1::DopiszJednostkeFirmy(int AFirma) {
    if (!FP1_zaklad || FP1_zaklad->Nazwa.isEmpty() || FP1_zaklad->Id_miejscepracy_VII.isEmpty())
        return;
    TKvnClientDataSet& d = *m_jednostkiFirm;
    TdmPobranieSkierowaniaZP1::JednostkiFirmyOtworz(d, AFirma);
    if (d.Locate(QStringLiteral("KOD_VII"), FP1_zaklad->Id_miejscepracy_VII))
        return;
    d.Append();
    d.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(AFirma);
    d.FieldByName(QStringLiteral("NAZWA")).SetAsString(FP1_zaklad->Nazwa.left(40));
    d.FieldByName(QStringLiteral("KOD_VII")).SetAsString(FP1_zaklad->Id_miejscepracy_VII);
    d.FieldByName(QStringLiteral("KOD_VIII")).SetAsString(QStringLiteral("0000"));
    KvnRegisterDataSet(this, d).Save();
}

int TDlgPobranieSkierowaniaZP1::ZapiszFirme(int AKlucz, const std::function<void(KvnDataSet&)>& AWypelnij) {
    int klucz = AKlucz;
    try {
        WTransakcji(this, [&] {
            m_firmy->SetKluczFirmy(AKlucz);
            KvnDataSet& d = *m_firmy->Firmy();
            if (AKlucz == 0)
                klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            DoEdycji(d);
            AWypelnij(d);
            m_firmy->FirmyZapisz();
            DopiszJednostkeFirmy(klucz);
        });
    } catch (...) {
        m_firmy->FirmyWyczysc();
        m_jednostkiFirm->Close();
        throw;
    }
    return klucz;
}

void TDlgPobranieSkierowaniaZP1::UtworzFirme() {
    if (!FP1_Firma || !Question(QStringLiteral("Czy utworzyć dane firmy na podstawie skierowania ?")))
        return;
    const TP1_Firma& f = *FP1_Firma;
    const int klucz = ZapiszFirme(0, [&f](KvnDataSet& d) {
        const auto ustaw = [&d](const char* pole, const QVariant& v) { UstawLubWyczysc(d, pole, v); };
        ustaw("NAZWA", f.Nazwa.left(100));
        ustaw("NAZWA1", f.Nazwa.left(100));
        ustaw("REGON", f.Regon9);
        ustaw("REGON14", f.Regon14);
        ustaw("TYP_SWD", f.Typ_swd);
        ustaw("KSIEGA_REJESTROWA", f.Id_podmiotu_ext);
        ustaw("ADRKRAJ", f.Kraj);
        ustaw("ADRKODPOCZTOWY", f.KodPoczt);
        ustaw("ADRKODTERYT", f.Teryt);
        ustaw("ADRMIEJSCOWOSC", f.Miejscowosc);
        ustaw("ADRULICA", f.Ulica);
        ustaw("ADRDOM", f.Dom);
        ustaw("ADRLOKAL", f.Lokal);
        ustaw("ADRTELEFON", f.Telefon);
    });
    FFirma = klucz;
    PokazFirme();
    KvnTestForm();
    ShowMsg(QStringLiteral("Utworzono dane firmy"));
}

void TDlgPobranieSkierowaniaZP1::KartaLekarza() {
    QPointer<TfrmOsoby> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {FLekarz, QChar(u'L')}, .ParamObject = m_osoby.get(), .Modal = true});
    PokazLekarza();
    KvnTestForm();
}

void TDlgPobranieSkierowaniaZP1::KartaFirmy() {
    QPointer<TfrmFirmy> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {FFirma}, .ParamObject = m_firmy.get(), .Modal = true});
    PokazFirme();
    KvnTestForm();
}

// --- Decisions
// ----------------------------------------------------------------------------------------------

void TDlgPobranieSkierowaniaZP1::SprawdzPacjenta(bool AZLekarzemIFirma) {
    if (FPacjent < 1)
        throw EKvnError(QStringLiteral("Pacjent nie jest zdefiniowany w systemie"));
    if (FobjDaneWizyty && FobjDaneWizyty->Pacjent() > 0 && FobjDaneWizyty->Pacjent() != FPacjent)
        throw EKvnError(QStringLiteral("Bieżący pacjent nie jest pacjentem ze skierowania"));
    if (AZLekarzemIFirma && (FLekarz <= 0 || FFirma <= 0) &&
        !Question(QStringLiteral("Lekara i/lub firmy kierującej nie zarejestrowano w systemie") + kLinia +
                  QStringLiteral("Czy kontynuować rejestrację ?")))
        throw EKvnAbort();
}

QString TDlgPobranieSkierowaniaZP1::TekstKomentarza() const {
    QStringList linie;
    for (const QString& linia : Komentarz->toPlainText().split(u'\n'))
        if (const QString t = linia.trimmed(); !t.isEmpty())
            linie << t;
    return linie.join(u' ');
}

void TDlgPobranieSkierowaniaZP1::Odmowa() {
    SprawdzPacjenta(false);
    if (!Question(QStringLiteral("Czy wysłać odmowę realizacji skierowania ?")))
        return;
    if (TekstKomentarza().size() <= 5 && !Question(QStringLiteral("Brak/krótki komentarz do odmowy") +
                                                   kLinia + QStringLiteral("Czy tak ma zostać ?")))
        return;
    Decyzja(false);
}

void TDlgPobranieSkierowaniaZP1::Przyjecie() {
    SprawdzPacjenta(true);
    if (FobjDaneWizyty && DlaJednostki->currentData().toString().isEmpty())
        throw EKvnError(QStringLiteral("Nie podano jednostki realizującej"));
    if (!Question(QStringLiteral("Czy wysłać informację o przyjęciu do realizacji skierowania ?")))
        return;
    if (TekstKomentarza().size() <= 5 &&
        !Question(QStringLiteral("Brak/krótki komentarz") + kLinia + QStringLiteral("Czy tak ma zostać ?")))
        return;
    Decyzja(true);
}

void TDlgPobranieSkierowaniaZP1::Decyzja(bool APrzyjecie) {
    const QString decyzja = APrzyjecie ? QStringLiteral("T") : QStringLiteral("N");
    if (!FPotwierdzoneP1.isEmpty() && FPotwierdzoneP1 != decyzja)
        throw EKvnError(QStringLiteral("Platforma P1 przyjęła już ") +
                        (FPotwierdzoneP1 == u"T" ? QStringLiteral("przyjęcie do realizacji")
                                                 : QStringLiteral("odmowę realizacji")) +
                        QStringLiteral(" skierowania - proszę ponowić jej zapis w systemie"));
    if (FPotwierdzoneP1.isEmpty()) {
        // What P1 is about to hold is on record first: a lost answer leaves the rows to be reused.
        ZapiszZamiar(APrzyjecie);
        const QString tekst = Komentarz->toPlainText().trimmed();
        if (APrzyjecie)
            m_p1->PrzyjecieDoRealizacji(m_klucz, QStringLiteral("PRZYJĘTO DO REALIZACJI") + kLinia + tekst,
                                        cbRefundowane->isChecked(), DlaJednostki->currentData().toString());
        else
            m_p1->OdmowaPrzyjeciaDoRealizacji(m_klucz, QStringLiteral("ODMOWA PRZYJĘCIA") + kLinia + tekst);
        if (m_p1->Blad) {
            UsunZamiar();
            ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy wysyłaniu do P1")} + m_p1->Bledy);
            KvnTestForm();
            return;
        }
        FPotwierdzoneP1 = decyzja;
        qCInfo(lcSkierowania) << "P1 confirmed" << (APrzyjecie ? "acceptance" : "refusal") << "of referral"
                              << m_klucz << "order" << FZlecenieZamiaru;
    }
    try {
        Potwierdz(APrzyjecie);
    } catch (const EKvnError& e) {
        // P1 holds the decision: its answer stays here and the next try writes it without a call.
        qCWarning(lcSkierowania) << "the P1 answer for referral" << m_klucz << "order" << FZlecenieZamiaru
                                 << "is not recorded:" << e.Message();
        KvnTestForm();
        throw EKvnError(
            QStringLiteral("Platforma P1 przyjęła decyzję, ale jej zapis w systemie nie powiódł się:") +
            kLinia + e.Message() + kLinia +
            QStringLiteral("Proszę ponowić decyzję - zapis zostanie dokończony bez ponownego "
                           "wysyłania do P1"));
    }
    const int zlecenie = FZlecenieZamiaru;
    FPotwierdzoneP1.clear();
    FPobytZamiaru = FZlecenieZamiaru = 0;
    if (APrzyjecie && FobjDaneWizyty) {
        const QString typ = FobjDaneWizyty->TypInstalacji();
        if (typ == u"I") {
            if (auto* szpital = dynamic_cast<TobjSzpitala*>(FobjDaneWizyty))
                szpital->PacjentWrotnii(FPacjent, zlecenie);
        } else if (typ == u"R") {
            if (auto* przychodnia = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty))
                przychodnia->PacjentRejestracji(FPacjent, 0, true, false, zlecenie);
        } else if (typ == u"A") {
            if (auto* przychodnia = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty))
                przychodnia->PacjentGabinetu(FPacjent, 0, 0, zlecenie);
        } else {
            throw EKvnError(QStringLiteral("Błąd systemu"));
        }
    }
    accept();
}

void TDlgPobranieSkierowaniaZP1::ZapiszZamiar(bool APrzyjecie) {
    TdmZlecenia& dm = *m_zlecenia;
    KvnDataSet& z = *dm.Zlecenia();
    const QDateTime teraz = KvnClock::Instance().Now();
    int pobyt = FPobytZamiaru;
    int zlecenie = FZlecenieZamiaru;
    WTransakcji(this, [&] {
        if (zlecenie > 0) {
            dm.ZleceniaPobytuOtworz(pobyt);
            if (!z.Locate(QStringLiteral("KLUCZ"), zlecenie))
                zlecenie = 0;
            else
                z.Edit();
        }
        if (zlecenie <= 0) {
            pobyt = TdmPobranieSkierowaniaZP1::NowyPobytZamiaru(FPacjent, teraz);
            dm.ZleceniaAppend();
            const auto ustaw = [&z](const char* pole, const QVariant& v) { UstawLubWyczysc(z, pole, v); };
            ustaw("PACJENT", FPacjent);
            ustaw("POBYT", pobyt);
            const TKvnProgram* program = TKvnProgram::Current();
            ustaw("ZAKLAD", program ? program->OrgUnitKey() : 0);
            ustaw("WIZYTA", FobjDaneWizyty ? FobjDaneWizyty->Wizyta() : 0);
            ustaw("SKR_DATA", FP1_Zlecenie->Data.isValid() ? QVariant(FP1_Zlecenie->Data) : QVariant());
            ustaw("DATA", teraz);
            ustaw("ROK", teraz.date().year());
            ustaw("MIESIAC", teraz.date().month());
            ustaw("RODZAJ", QStringLiteral("K"));
            ustaw("TYP", QStringLiteral("T"));
            ustaw("PODSTAWA", QStringLiteral("S"));
            ustaw("PRZYPADEK", QStringLiteral("1"));
            ustaw("CHOROBA", !FP1_Zlecenie->Zas1.isEmpty() ? FP1_Zlecenie->Zas1 : FP1_Zlecenie->Wsp1);
            ustaw("P1_KLUCZ", m_klucz);
            const QString oddzial = FP1_Zlecenie->Ubezp.trimmed();
            ustaw("DOK_UBEZP_TYP_INSTYTUCJI", oddzial.isEmpty() ? QStringLiteral("P") : QStringLiteral("N"));
            ustaw("DOK_UBEZP_ODDZIAL_NFZ", oddzial);
            const TP1_LekarzPiel& l = *FP1_LekarzPiel;
            if (FLekarz > 0)
                ustaw("SKR_OSOBA", FLekarz);
            ustaw("SKR_LEK_NI", (l.Nazwisko + u' ' + l.Imie).trimmed());
            ustaw("SKR_LEK_NR", l.Id_uzytkownika_ext);
            ustaw("SKR_LEK_TP", l.Id_rolabiznesowa == TP1_LekarzPiel::kRolaLekarz ? QStringLiteral("11")
                                                                                  : QStringLiteral("18"));
            ustaw("SKR_KONTRAKT", FP1_Firma->NFZIdent);
            if (FFirma > 0)
                ustaw("SKR_FIRMA", FFirma);
            if (FZaklad > 0)
                ustaw("SKR_ZAKLAD", FZaklad);
            if (!FP1_zaklad->Id_miejscepracy_VII.isEmpty())
                ustaw("SKR_JEDN", FP1_zaklad->Id_miejscepracy_VII);
            if (!FP1_zaklad->Id_miejscepracy_VIII.isEmpty())
                ustaw("SKR_JEDN_VIII", FP1_zaklad->Id_miejscepracy_VIII);
            ustaw("SKR_ROOT", FP1_Zlecenie->NrSkierowaniaRoot + QStringLiteral(".4.1"));
            ustaw("SKR_EXTENSION", FP1_Zlecenie->NrSkierowania);
            ustaw("P1_DO_ZAKLADU", DlaJednostki->currentData().toString().section(u'|', 2, 2).toInt());
            zlecenie = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        }
        // Unconfirmed until P1 answers: no status yet.
        UstawLubWyczysc(z, "P1_RODZAJ", APrzyjecie ? QStringLiteral("P1_RL") : QStringLiteral("P1_OD"));
        UstawLubWyczysc(z, "STAN", APrzyjecie ? QStringLiteral("O") : QStringLiteral("R"));
        UstawLubWyczysc(z, "P1_STATUS", QVariant());
        UstawLubWyczysc(z, "WYK_DATA", QVariant());
        dm.ZleceniaZapisz(true);
    });
    FPobytZamiaru = pobyt;
    FZlecenieZamiaru = zlecenie;
}

void TDlgPobranieSkierowaniaZP1::UsunZamiar() {
    if (FZlecenieZamiaru <= 0)
        return;
    WTransakcji(this, [&] { TdmPobranieSkierowaniaZP1::UsunZamiar(FZlecenieZamiaru, FPobytZamiaru); });
    m_zlecenia->ZleceniaWyczysc();
    FPobytZamiaru = FZlecenieZamiaru = 0;
}

void TDlgPobranieSkierowaniaZP1::Potwierdz(bool APrzyjecie) {
    TdmZlecenia& dm = *m_zlecenia;
    KvnDataSet& z = *dm.Zlecenia();
    const QDateTime teraz = KvnClock::Instance().Now();
    const TKvnProgram* program = TKvnProgram::Current();
    const QString status = APrzyjecie ? QStringLiteral("U_REALIZATORA") : QStringLiteral("WYSTAWIONE");
    WTransakcji(this, [&] {
        dm.ZleceniaPobytuOtworz(FPobytZamiaru);
        if (!z.Locate(QStringLiteral("KLUCZ"), FZlecenieZamiaru))
            throw EKvnError(QStringLiteral("Nie odnaleziono zlecenia skierowania"));
        z.Edit();
        UstawLubWyczysc(z, "P1_STATUS", status);
        UstawLubWyczysc(z, "WYK_DATA", APrzyjecie ? QVariant() : QVariant(teraz));
        dm.ZleceniaZapisz(true);
        QString symbol;
        if (program)
            symbol = TdmPobranieSkierowaniaZP1::SymbolOsoby(program->UserKey);
        QStringList komentarze = {
            teraz.toString(u"dd.MM.yyyy HH:mm") + QStringLiteral(" -> lek. ") + symbol, QString(),
            APrzyjecie ? QStringLiteral("Przyjęto do realizacji") : QStringLiteral("Odmowa realizacji"),
            QString()};
        komentarze << Komentarz->toPlainText().split(u'\n');
        if (const QString wczesniej = WczesniejszeKomentarze->toPlainText(); !wczesniej.trimmed().isEmpty())
            komentarze << QString() << QStringLiteral("...") << QString() << wczesniej;
        dm.Skierowania_P1Append();
        KvnDataSet& log = *dm.Skierowania_P1();
        UstawLubWyczysc(log, "DATA", teraz);
        UstawLubWyczysc(log, "NAZWIMIE_WYSTAWCY", program ? program->UserName : QString());
        UstawLubWyczysc(log, "OPERACJA", APrzyjecie ? QStringLiteral("POB") : QStringLiteral("ODM"));
        UstawLubWyczysc(log, "STATUS", status);
        UstawLubWyczysc(log, "DOKUMENT", QString::fromUtf8(m_p1->DokumentSkierowania));
        UstawLubWyczysc(log, "WERYFIKACJA", m_p1->Ostrzezenia.join(QStringLiteral("\r\n")));
        UstawLubWyczysc(log, "KOMENTARZE", komentarze.join(kLinia));
        dm.Skierowania_P1Zapisz();
    });
}
