#include "p1/fSkierowaniaZP1.h"

#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_zaklad.h"
#include "p1/dE_skierowania.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The lines of a memo without their outer blanks.
QStringList Linie(const QString& tekst) {
    QStringList linie;
    for (const QString& l : tekst.split(u'\n'))
        linie << QString(l).remove(u'\r').trimmed();
    while (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

// What each message says, asks, sends first and leaves on the order.
struct TOpisKomunikatu {
    const char* operacja;
    const char* pytanie;
    const char* pierwszaLinia;
    const char* opis;
    const char* stan;
    const char* status;
    const char* wyslano;
};

const TOpisKomunikatu& Opis(int k) {
    static const TOpisKomunikatu opisy[] = {
        {"INF", "Czy wysłać informację o brakach w dokumentacji skierowania ?",
         "Informacja o brakach w dokumentacji", "Informacja o brakach w dokumentacji", nullptr, nullptr,
         "Informację wysłano"},
        {"REZ", "Czy wysłać informację o rezygnacji z realizacji skierowania ?",
         "Rezygnacja z realizacji skierowania", "Rezygnacja z realizacji", "R", "WYSTAWIONE",
         "Wysłano informację o rezygnacji wykonania skierowania"},
        {"ZRZ", "Czy wysłać informację o zakończeniu realizacji skierowania ?",
         "Zakończenie realizacji skierowania", "Zakończenie realizacji", "W", "ZREALIZOWANE",
         "Wysłano informację o zakończeniu realizacji skierowania"},
    };
    return opisy[k];
}

} // namespace

TfrmSkierowaniaZP1::TfrmSkierowaniaZP1(QWidget* parent) : TfrmZleceniaTemplate(parent) {
    setWindowTitle(QStringLiteral("e-Skierowanie pobrane z P1"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    srcP1 = new KvnDataSource(this);
    m_p1 = std::make_unique<TdmE_skierowania>();
    BudujStrony();
    BudujAkcje();
}

TfrmSkierowaniaZP1::~TfrmSkierowaniaZP1() {
    srcP1->SetDataSet(nullptr);
}

QString TfrmSkierowaniaZP1::Pole(const QString& ANazwa) const {
    const QLineEdit* e = m_pola.value(ANazwa);
    return e ? e->text() : QString();
}

void TfrmSkierowaniaZP1::BudujStrony() {
    for (QWidget* w : {static_cast<QWidget*>(lNa_kiedy), static_cast<QWidget*>(Na_kiedy),
                       static_cast<QWidget*>(lWyk_zaklad), static_cast<QWidget*>(Wyk_zaklad),
                       static_cast<QWidget*>(lDo_kogo), pDo_kogo, static_cast<QWidget*>(zlc_zaklad),
                       static_cast<QWidget*>(zlc_osoba)})
        w->hide();
    const auto pole = [this](QFormLayout* f, const char* nazwa, const char* tytul) {
        auto* e = new QLineEdit(f->parentWidget());
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        f->addRow(QString::fromUtf8(tytul), e);
        m_pola.insert(QString::fromLatin1(nazwa), e);
    };
    auto* opis = static_cast<QFormLayout*>(OpisPanel->layout());
    auto* status = new TKvnDBEdit(OpisPanel);
    status->SetDataSource(srcZlecenia);
    status->SetDataField(QStringLiteral("OpisStatusuP1"));
    status->SetReadOnly(true);
    opis->addRow(QStringLiteral("Pobrano z P1"), status);
    auto* klucz = new TKvnDBEdit(OpisPanel);
    klucz->SetDataSource(srcZlecenia);
    klucz->SetDataField(QStringLiteral("P1_KLUCZ"));
    klucz->SetReadOnly(true);
    opis->addRow(QStringLiteral("Klucz dostępu"), klucz);
    for (const auto& [nazwa, tytul] :
         {std::pair{"Rola", ""}, std::pair{"Nazwisko", "Nazwisko"}, std::pair{"Imiona", "Imiona"},
          std::pair{"NrPrWykZaw", "Nr pr.wyk.zaw."}, std::pair{"Specjalnosc", "Specjalność"}})
        pole(opis, nazwa, tytul);
    // The payer's branch as the document gives it, shown by its name in the dictionary.
    OddzialNFZ = new TKvnDBComboBox(OpisPanel);
    OddzialNFZ->setObjectName(QStringLiteral("OddzialNFZ"));
    OddzialNFZ->SetDictionary(QStringLiteral("KasyChorych"));
    OddzialNFZ->setEnabled(false);
    opis->addRow(QStringLiteral("Oddział NFZ"), OddzialNFZ);
    for (const auto& [nazwa, tytul] :
         {std::pair{"RodzajPodmiotu", ""}, std::pair{"Nazwa", "Nazwa"},
          std::pair{"Miejscowosc", "Miejscowość"}, std::pair{"Ulica", "Ulica"},
          std::pair{"NrDomu", "Nr domu"}, std::pair{"NrLokalu", "Nr lokalu"}, std::pair{"Telefon", "Tel."},
          std::pair{"Jednostka", "Jednostka"}, std::pair{"KodyMZ", "Kody I/V/VII/VIII MZ"},
          std::pair{"TelefonJednostki", "Tel."}, std::pair{"NumerNFZ", "Numer w NFZ"}})
        pole(opis, nazwa, tytul);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(tsOpisZlecenia);
    tsOpisZlecenia->layout()->addWidget(rmkPodstawaPrzyjecia);
    PageControl->setTabText(PageControl->indexOf(tsOpisZlecenia), QStringLiteral("Opis skierowania"));

    auto* dane = new QWidget(PageControl);
    PageControl->addTab(dane, QStringLiteral("Dane skierowania"));
    auto* f = new QFormLayout(dane);
    for (const auto& [nazwa, tytul] :
         {std::pair{"Data", "Data"}, std::pair{"Tytul", "Tytuł"}, std::pair{"Rodzaj", "Rodzaj"},
          std::pair{"Rozpoznania", "Rozpoznania"}, std::pair{"OpisyRozpoznan", ""},
          std::pair{"Procedura", "Procedura"}, std::pair{"OpisProcedury", ""}, std::pair{"Gdzie", "Gdzie"},
          std::pair{"GdzieNazwa", ""}, std::pair{"Opis", "Szczegółowy opis"}})
        pole(f, nazwa, tytul);
    WczesniejszeKomentarze = new QPlainTextEdit(dane);
    WczesniejszeKomentarze->setObjectName(QStringLiteral("WczesniejszeKomentarze"));
    WczesniejszeKomentarze->setReadOnly(true);
    f->addRow(QStringLiteral("Komentarze"), WczesniejszeKomentarze);
    Przegladarka = new QCheckBox(QStringLiteral("W przeglądarce"), dane);
    Przegladarka->setChecked(true);
    f->addRow(QString(), Przegladarka);

    auto* p1 = new QWidget(PageControl);
    PageControl->addTab(p1, QStringLiteral("Komunikacja z systemem P1"));
    auto* v = new QVBoxLayout(p1);
    v->addWidget(new QLabel(QStringLiteral("Komentarz"), p1));
    Komentarz = new QPlainTextEdit(p1);
    Komentarz->setObjectName(QStringLiteral("Komentarz"));
    Komentarz->setMaximumHeight(80);
    v->addWidget(Komentarz);
    gP1 = new TKvnDBGrid(p1);
    gP1->setObjectName(QStringLiteral("gP1"));
    gP1->SetDataSource(srcP1);
    for (const auto& [pole, tytul] :
         {std::pair{"DATA", "Data"}, std::pair{"NAZWIMIE_WYSTAWCY", "Kto"},
          std::pair{"OpisOperacji", "Działanie"}, std::pair{"STATUS", "Status w P1"}})
        gP1->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gP1->ColumnsChanged();
    for (const auto& [pole, tytul] :
         {std::pair{"KOMENTARZE", "Komentarze"}, std::pair{"WERYFIKACJA", "Ostrzeżenia i błędy z P1"}}) {
        v->addWidget(new QLabel(QString::fromUtf8(tytul), p1));
        auto* m = new TKvnDBMemo(p1);
        m->SetDataSource(srcP1);
        m->SetDataField(QString::fromLatin1(pole));
        m->SetReadOnly(true);
        m->setMaximumHeight(60);
        v->addWidget(m);
    }
    v->addWidget(gP1, 1);
    PageControl->tabBar()->moveTab(PageControl->indexOf(tsUwagi), PageControl->count() - 1);
    PageControl->setTabText(PageControl->indexOf(tsUwagi), QStringLiteral("Uwagi do skierowania"));
}

void TfrmSkierowaniaZP1::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    actPokazSkierowanie =
        akcja(QStringLiteral("Pokaż skierowanie"), QStringLiteral("[FORM]\n!EDIT\nP1_JEST\n"));
    actPokazSkierowanie->OnExecute = [this](QObject*) { PokazSkierowanie(); };
    const QString realizacja = QStringLiteral("[FORM]\nREALIZACJA\nOBSLUGIWANE\n!EDIT\n");
    actBraki = akcja(QStringLiteral("Przekazanie informacji o brakach dokumentacji"), realizacja);
    actBraki->OnExecute = [this](QObject*) { Braki(); };
    actRezygnacjaZRealizacji = akcja(QStringLiteral("Rezygnacja z realizacji"), realizacja);
    actRezygnacjaZRealizacji->OnExecute = [this](QObject*) { RezygnacjaZRealizacji(); };
    actZakonczenieRealizacji = akcja(QStringLiteral("Zakończenie realizacji skierowania"), realizacja);
    actZakonczenieRealizacji->OnExecute = [this](QObject*) { ZakonczenieRealizacji(); };
    for (TKvnAction* a : {actPokazSkierowanie, actBraki, actRezygnacjaZRealizacji, actZakonczenieRealizacji})
        DodajPrzycisk(a);
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nOBSLUGIWANE\n[USER]\nEDIT\n"));
    actUsun->AlterVisible = false;
    actUsun->setVisible(false);
}

bool TfrmSkierowaniaZP1::PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka,
                                     QString& ATypDotyczy) const {
    const QString stan = AWizyta.State();
    const QString grupa = AWizyta.GrupaZakladow().trimmed();
    if (stan == u"WROTNIA") {
        AZakladka = QStringLiteral("WROTNII");
        ATypDotyczy = QStringLiteral("I");
    } else if (stan == u"ODDZIAL" || (grupa == u"O" && stan != u"REJESTRACJAPRZYCHODNI" &&
                                      stan != u"GABINETLEKARSKI" && stan != u"ZABIEGOWODIAGNOSTYCZNY")) {
        AZakladka = QStringLiteral("ODDZIALY");
        ATypDotyczy = QStringLiteral("O");
    } else if (stan == u"REJESTRACJAPRZYCHODNI") {
        AZakladka = QStringLiteral("REJESTRACJA");
        ATypDotyczy = QStringLiteral("R");
    } else if (stan == u"GABINETLEKARSKI") {
        AZakladka = QStringLiteral("GABINETY");
        ATypDotyczy = QStringLiteral("P");
    } else if (stan == u"ZABIEGOWODIAGNOSTYCZNY") {
        AZakladka = grupa == u"D"   ? QStringLiteral("DIAGNOSTYKA")
                    : grupa == u"Z" ? QStringLiteral("ZABIEGI")
                                    : QString();
        ATypDotyczy = grupa;
    } else {
        return false;
    }
    return true;
}

void TfrmSkierowaniaZP1::Install() {
    if (!Installed()) {
        FobjDaneWizyty = WizytaZlecenia();
        if (!FobjDaneWizyty)
            throw EKvnError(
                QStringLiteral("Okno e-skierowania pobranego z P1 wymaga danych wizyty lub pobytu"));
        UstawZlecenia(FobjDaneWizyty->dmZlecenia(), true);
        srcP1->SetDataSet(dmZlecenia()->Skierowania_P1());
        m_p1->dmZlecenia = dmZlecenia();
        m_p1->dmPacjenci = FobjDaneWizyty->dmPacjenci();
        if (FobjDaneWizyty->RodzajObiektu() == u"P") {
            if (auto* ruch = TdmRuchPrzychodni::ZarejestrowanyW(*FobjDaneWizyty)) {
                m_p1->DaneUbezpieczenia = ruch->RuchPrzychodni();
                m_p1->DaneRozpoznania = ruch->RuchPrzychodni();
            }
        } else if (auto* szpital = dynamic_cast<TobjSzpitala*>(FobjDaneWizyty)) {
            m_p1->DaneUbezpieczenia = szpital->dmPobyty()->Pobyty();
            m_p1->DaneRozpoznania = szpital->dmRuchSzpitalny()->RuchOddzialowy();
        }
        PageControl->setCurrentIndex(0);
    }
    TfrmZleceniaTemplate::Install();
    lNa_kiedy->hide();
    Na_kiedy->hide();
    KvnDataSet* zlecenia = dmZlecenia()->Zlecenia();
    rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, zlecenia, zlecenia, true,
                                  FobjDaneWizyty->RodzajObiektu() == u"P", false);
    rmkPodstawaPrzyjecia->lblUwagi->hide();
    rmkPodstawaPrzyjecia->btnSkierowanieP1->hide();
    FZleceniaState = dmZlecenia()->Zlecenia()->State();
    dmZlecenia()->Skierowania_P1Otwarcie();
    KvnDataSet& log = *dmZlecenia()->Skierowania_P1();
    FDokumentSkierowania.clear();
    Skierowanie = XmlDocument();
    if (MaWiersz(&log)) {
        log.First();
        FDokumentSkierowania = log.FieldByName(QStringLiteral("DOKUMENT")).AsString();
    }
    if (!FDokumentSkierowania.trimmed().isEmpty())
        Skierowanie = XmlDocument::Parse(FDokumentSkierowania.toUtf8());
    FP1_Firma = std::make_unique<TP1_Firma>(Skierowanie);
    FP1_zaklad = std::make_unique<TP1_zaklad>(Skierowanie, FP1_Firma.get());
    FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(Skierowanie);
    FP1_Zlecenie = std::make_unique<TP1_Zlecenie>(Skierowanie);
    WypelnijPola();
    WczesniejszeKomentarze->clear();
    if (MaWiersz(&log)) {
        log.Last();
        WczesniejszeKomentarze->setPlainText(log.FieldByName(QStringLiteral("KOMENTARZE")).AsString());
    }
    KvnTestForm();
}

void TfrmSkierowaniaZP1::WypelnijPola() {
    const TP1_Firma& f = *FP1_Firma;
    const TP1_zaklad& z = *FP1_zaklad;
    const TP1_LekarzPiel& l = *FP1_LekarzPiel;
    const TP1_Zlecenie& d = *FP1_Zlecenie;
    const auto ustaw = [this](const char* nazwa, const QString& tekst) {
        m_pola.value(QString::fromLatin1(nazwa))->setText(tekst);
    };
    ustaw("Rola", l.Nazwa);
    ustaw("Nazwisko", (l.Tytul + u' ' + l.Nazwisko).trimmed());
    ustaw("Imiona", l.Imie);
    ustaw("NrPrWykZaw", l.Id_uzytkownika_ext);
    ustaw("Specjalnosc", (l.KodSpecjalnosci + u' ' + l.NazwaSpecjalnosci).trimmed());
    OddzialNFZ->SetValue(d.Ubezp);
    ustaw("RodzajPodmiotu", f.Typ_swd == u"PL" ? QStringLiteral("PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ")
                            : f.Typ_swd == u"PR" ? QStringLiteral("PRAKTYKA LEKARSKA")
                                                 : QString());
    ustaw("Nazwa", f.Nazwa);
    ustaw("Miejscowosc", f.Miejscowosc);
    ustaw("Ulica", f.Ulica);
    ustaw("NrDomu", f.Dom);
    ustaw("NrLokalu", f.Lokal);
    ustaw("Telefon", f.Telefon);
    ustaw("Jednostka", z.Nazwa);
    ustaw("KodyMZ",
          QStringList{f.Id_podmiotu_ext, z.Id_miejscepracy_V, z.Id_miejscepracy_VII, z.Id_miejscepracy_VIII}
              .join(u'/'));
    ustaw("TelefonJednostki", z.Telefon);
    ustaw("NumerNFZ", f.NFZIdent);
    ustaw("Data", d.Data.isValid() ? d.Data.date().toString(QStringLiteral("dd.MM.yyyy")) : QString());
    ustaw("Tytul", d.Tytul);
    ustaw("Rodzaj", d.RodzajOpis);
    ustaw("Rozpoznania", d.Rozpoznania);
    ustaw("OpisyRozpoznan", d.OpisyRozpoznan);
    ustaw("Procedura", d.Proc);
    ustaw("OpisProcedury", d.OpisProc);
    ustaw("Gdzie", d.VIII);
    ustaw("GdzieNazwa", d.VIII_nazwa);
    ustaw("Opis", d.CelWykonano.isEmpty() ? d.Opis : d.Opis + QStringLiteral("\n\n") + d.CelWykonano);
}

void TfrmSkierowaniaZP1::FormCleanup() {
    TfrmZleceniaTemplate::FormCleanup();
    if (dmZlecenia())
        dmZlecenia()->Skierowania_P1Wyczysc();
    m_podglad.Usun();
}

void TfrmSkierowaniaZP1::KvnTestForm() {
    TfrmZleceniaTemplate::KvnTestForm();
    if (!dmZlecenia())
        return;
    const KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    SetFormState(QStringLiteral("P1_JEST"), !FDokumentSkierowania.trimmed().isEmpty());
    SetFormState(QStringLiteral("U_REALIZATORA"), dane && Tekst(z, "P1_STATUS") == u"U_REALIZATORA");
    SetFormState(QStringLiteral("REALIZACJA"), dane && Tekst(z, "P1_RODZAJ") == u"P1_RL");
    SetFormState(QStringLiteral("ODMOWA"), dane && Tekst(z, "P1_RODZAJ") == u"P1_OD");
    SetFormState(QStringLiteral("OBSLUGIWANE"), dane && Tekst(z, "STAN") == u"O");
}

// --- Messages ------------------------------------------------------------------------------------------

QString TfrmSkierowaniaZP1::BlokKomentarza(const QString& AOpis, const QStringList& ALinie) const {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString symbol = TdmE_skierowania::SymbolOsoby(program ? program->UserKey : 0);
    // The author as the client writes him: a doctor's or a nurse's identifier by his P1 role.
    const TP1_LekarzPiel* uzytkownik = m_p1->P1_LekarzPiel();
    const QString autor = TdmE_skierowania::OpisAutoraKomentarza(
        uzytkownik ? uzytkownik->Id_uzytkownika_root : QString(), symbol);
    QStringList blok{KvnClock::Instance().Now().toString(QStringLiteral("dd.MM.yyyy HH:mm")) +
                         QStringLiteral(" -> ") + autor,
                     QString(), AOpis, QString()};
    blok << ALinie;
    const QString wczesniejsze = WczesniejszeKomentarze->toPlainText();
    if (!wczesniejsze.trimmed().isEmpty())
        blok << QString() << QStringLiteral("...") << QString()
             << QString(wczesniejsze).remove(u'\r').split(u'\n');
    return blok.join(QStringLiteral("\r\n"));
}

void TfrmSkierowaniaZP1::Wyslij(Komunikat AKomunikat) {
    const TOpisKomunikatu& o = Opis(static_cast<int>(AKomunikat));
    if (!KvnInteraction::Current().AskQuestion(QString::fromUtf8(o.pytanie)))
        return;
    const QStringList linie = Linie(Komentarz->toPlainText());
    const QString razem = linie.join(u' ').simplified();
    if (AKomunikat == Komunikat::Zakonczenie) {
        if (razem.size() <= 5 && !KvnInteraction::Current().AskQuestion(
                                     QStringLiteral("Brak/krótki komentarz\nCzy kontynuować wysyłkę ?")))
            return;
    } else if (razem.size() < 5) {
        throw EKvnError(QStringLiteral("Brak/krótki komentarz (min 5 znaków)"));
    }
    KvnWaitCursor kursor;
    TdmZlecenia& dm = *dmZlecenia();
    KvnDataSet& z = *dm.Zlecenia();
    KvnDataSet& log = *dm.Skierowania_P1();
    const int klucz = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const QString operacja = QString::fromLatin1(o.operacja);
    const QString opis = QString::fromUtf8(o.opis);
    const QString tekst = (QStringList{QString::fromUtf8(o.pierwszaLinia), QString()} + linie).join(u'\n');
    const QString root = FP1_Zlecenie->NrSkierowaniaRoot;
    const QString numer = FP1_Zlecenie->NrSkierowania;

    // The row that says the message is on its way, in a transaction of its own before the call.
    int wpis = 0;
    WTransakcji(this, [&] {
        dm.Skierowania_P1Append();
        UstawLubWyczysc(log, "OPERACJA", operacja);
        UstawLubWyczysc(log, "DATA", KvnClock::Instance().Now());
        UstawLubWyczysc(log, "NAZWIMIE_WYSTAWCY",
                        TKvnProgram::Current() ? TKvnProgram::Current()->UserName : QString());
        UstawLubWyczysc(log, "STATUS", kWysylanie);
        dm.Skierowania_P1Zapisz();
        wpis = log.FieldByName(QStringLiteral("LP")).AsInteger();
    });
    const auto usunWpis = [&] {
        WTransakcji(this, [&] {
            dm.Skierowania_P1Otwarcie();
            if (log.Locate(QStringLiteral("LP"), wpis))
                dm.Skierowania_P1Usun();
        });
    };
    try {
        switch (AKomunikat) {
        case Komunikat::Braki:
            m_p1->ZgloszenieBrakow(root, numer, tekst);
            break;
        case Komunikat::Rezygnacja:
            m_p1->RezygnacjaZRealizacji(root, numer, tekst);
            break;
        case Komunikat::Zakonczenie:
            m_p1->ZakonczenieRealizacji(root, numer, tekst, QString(), QString());
            break;
        }
    } catch (...) {
        usunWpis();
        throw;
    }
    if (m_p1->Blad) {
        usunWpis();
        KvnTestForm();
        ShowMsgLines(QStringList{QStringLiteral("Wystąpiły błędy przy wysyłaniu do P1")} + m_p1->Bledy);
        return;
    }
    const QString komentarze = BlokKomentarza(opis, linie);
    WTransakcji(this, [&] {
        if (o.stan) {
            z.Locate(QStringLiteral("KLUCZ"), klucz);
            DoEdycji(z);
            UstawLubWyczysc(z, "STAN", QString::fromLatin1(o.stan));
            UstawLubWyczysc(z, "WYK_DATA", KvnClock::Instance().Now());
            UstawLubWyczysc(z, "P1_STATUS", QString::fromLatin1(o.status));
            dm.ZleceniaZapisz();
        }
        dm.Skierowania_P1Otwarcie();
        if (!log.Locate(QStringLiteral("LP"), wpis))
            throw EKvnError(QStringLiteral("Nie odnaleziono wpisu historii komunikatu P1"));
        log.Edit();
        UstawLubWyczysc(log, "STATUS", o.status ? QString::fromLatin1(o.status) : Tekst(z, "P1_STATUS"));
        UstawLubWyczysc(log, "WERYFIKACJA", (m_p1->Bledy + m_p1->Ostrzezenia).join(QStringLiteral("\r\n")));
        UstawLubWyczysc(log, "KOMENTARZE", komentarze);
        dm.Skierowania_P1Zapisz();
    });
    WczesniejszeKomentarze->setPlainText(komentarze);
    Komentarz->clear();
    KvnTestForm();
    ShowMsg(QString::fromUtf8(o.wyslano));
}

void TfrmSkierowaniaZP1::Braki() {
    Wyslij(Komunikat::Braki);
}

void TfrmSkierowaniaZP1::RezygnacjaZRealizacji() {
    Wyslij(Komunikat::Rezygnacja);
}

void TfrmSkierowaniaZP1::ZakonczenieRealizacji() {
    Wyslij(Komunikat::Zakonczenie);
}

void TfrmSkierowaniaZP1::PokazSkierowanie() {
    m_podglad.Pokaz(FDokumentSkierowania, Przegladarka->isChecked());
}
