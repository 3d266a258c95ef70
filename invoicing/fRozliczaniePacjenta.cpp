#include "invoicing/fRozliczaniePacjenta.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "invoicing/ZdarzeniaDoRozliczenia.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/gPropProdMed.h"
#include "invoicing/gRozlProdMed.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/sFirmy.h"
#include "registers/firms/sWyborCeny.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

int DzienRozliczenia(const QDate& d) {
    return d.isValid() ? int(QDate(1899, 12, 30).daysTo(d)) : 0;
}

QString Stany(const QString& AForm, const QString& AUser = {}) {
    return QStringLiteral("[FORM]\n") + AForm +
           (AUser.isEmpty() ? QString() : QStringLiteral("[USER]\n") + AUser);
}

QString Linie(std::initializer_list<const char*> stany) {
    QString s;
    for (const char* l : stany)
        s += QString::fromLatin1(l) + u'\n';
    return s;
}

} // namespace

TfrmRozliczaniePacjenta::TfrmRozliczaniePacjenta(QWidget* parent) : TfrmFaktury(parent) {
    setObjectName(QStringLiteral("frmRozliczaniePacjenta"));
    setWindowTitle(QStringLiteral("Rozliczanie finansowe pacjenta"));
    FdmRozliczaniePacjenta = std::make_unique<TdmRozliczaniePacjenta>();
    OpenDataObject = std::make_unique<TKvnOpenDataObject>();
    FdmRozliczaniePacjenta->SynchronizacjaSkladnikow = true;
    dsZlecenia = new KvnDataSource(this);
    dsZlecenia->SetDataSet(FdmRozliczaniePacjenta->WykonaniaProdMed());
    dsWykonanie = new KvnDataSource(this);
    dsWykonanie->SetDataSet(FdmRozliczaniePacjenta->SklWykProdMed());
    BudujPanel();
    BudujAkcje();
    // The invoice lines are what the settlement writes: their page is the one shown.
    if (pcDane && tsSpecyfikacja)
        pcDane->setCurrentWidget(tsSpecyfikacja);
}

TfrmRozliczaniePacjenta::~TfrmRozliczaniePacjenta() {
    // The grids go before the module they show.
    dsZlecenia->SetDataSet(nullptr);
    dsWykonanie->SetDataSet(nullptr);
}

int TfrmRozliczaniePacjenta::PobytWizyty() const {
    return FobjDaneWizyty ? FobjDaneWizyty->Pobyt() : 0;
}

void TfrmRozliczaniePacjenta::BudujPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Rozliczenie"), this);
    panel->setObjectName(QStringLiteral("pnlRozliczenie"));
    auto* uklad = new QVBoxLayout(panel);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Rozliczenie dla pakietu"), panel));
    Pakiety = new TKvnComboBox(panel);
    Pakiety->setObjectName(QStringLiteral("Pakiety"));
    Pakiety->OnChange = [this](QObject*) { RunReported([this] { PakietyChange(); }); };
    gora->addWidget(Pakiety, 1);
    gora->addWidget(new QLabel(QStringLiteral("dla firmy"), panel));
    DaneFirmy = new TKvnButtonedEdit(panel);
    DaneFirmy->setObjectName(QStringLiteral("DaneFirmy"));
    DaneFirmy->setReadOnly(true);
    connect(DaneFirmy->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { DaneFirmyLeftButtonClick(); }); });
    connect(DaneFirmy->RightButton(), &QAction::triggered, this,
            [this] { RunReported([this] { DaneFirmyRightButtonClick(); }); });
    gora->addWidget(DaneFirmy, 1);
    uklad->addLayout(gora);

    auto* listy = new QHBoxLayout;
    RozlZlecenia = new TKvnDBGrid(panel);
    RozlZlecenia->setObjectName(QStringLiteral("RozlZlecenia"));
    RozlZlecenia->SetDataSource(dsZlecenia);
    RozlZlecenia->SetReadOnly(true);
    const std::pair<const char*, const char*> produkty[] = {
        {"OpisKorekty", " "},   {"DATA", "Zlecono"},    {"DATA_R", "Koniec"},       {"OpisCeny", "Opis"},
        {"Cena", "Cena"},       {"Wartosc", "Wartość"}, {"OpisFaktury", "Faktura"}, {"ROZLICZONO", " "},
        {"OpisFirmy", "Firma"}, {"PAKIET", "Pakiet"},   {"OpisUmowy", "Umowa"}};
    for (const auto& [pole, tytul] : produkty)
        RozlZlecenia->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    listy->addWidget(RozlZlecenia, 3);
    RozlWykonanie = new TKvnDBGrid(panel);
    RozlWykonanie->setObjectName(QStringLiteral("RozlWykonanie"));
    RozlWykonanie->SetDataSource(dsWykonanie);
    RozlWykonanie->SetReadOnly(true);
    const std::pair<const char*, const char*> skladniki[] = {
        {"Data", "Wykonano"}, {"Data_kon", "Zakończono"}, {"Opis", "Opis"},
        {"Ilosc", "Ilość"},   {"Punkty", "P-kty"},        {"OpisZakladu", "Jednostka"}};
    for (const auto& [pole, tytul] : skladniki)
        RozlWykonanie->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    listy->addWidget(RozlWykonanie, 2);
    auto* przyciski = new QVBoxLayout;
    przyciski->setObjectName(QStringLiteral("pnlPrzyciskiRozliczenia"));
    listy->addLayout(przyciski);
    uklad->addLayout(listy, 1);

    // Above the invoice's pages.
    if (auto* dane = findChild<QWidget*>(QStringLiteral("pnlDane")))
        if (auto* l = qobject_cast<QBoxLayout*>(dane->layout()))
            l->insertWidget(0, panel, 1);
}

void TfrmRozliczaniePacjenta::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const QString bez = QStringLiteral("!EDIT\n!DRUKOWANIEPARAGONU\n");
    const auto zwykla = [&](const char* nazwa, const char* tekst, const QString& stany) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(Stany(stany));
        return a;
    };
    const auto transakcyjna = [&](const char* nazwa, const char* tekst, const QString& stany) {
        auto* a = new TKvnDBAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(Stany(stany));
        return a;
    };
    const auto pytanie = [](const QString& tekst) {
        return [tekst](QObject*) {
            if (!Question(tekst))
                throw EKvnAbort();
        };
    };
    const auto odswiez = [this](QObject*) { OdswiezProdukty(); };

    actRNowyProdukt = zwykla("actRNowyProdukt", "Nowy produkt", bez);
    actRNowyProdukt->OnExecute = [this](QObject*) { NowyProdukt(); };
    actRProponuj = zwykla("actRProponuj", "Proponuj na podstawie wykonania", bez);
    actRProponuj->OnExecute = [this](QObject*) { Proponuj(); };

    actRDoFaktury =
        transakcyjna("actRDoFaktury", "Do faktury",
                     Linie({"!EDIT", "R_JESTROZLICZENIE", "!R_JESTFAKTURA", "R_JESTWARTOSC", "!R_SKORYGOWANY",
                            "!R_KOREKTA", "!TYLKODOODCZYTU", "!JESTKOREKTADODOKUMENTU", "!DRUKOWANIEPARAGONU",
                            "R_DOFAKTURY", "!JESTPARAGON"}));
    actRDoFaktury->BeforeTransaction = [this](QObject*) {
        const bool jest = MaWiersz(dmDokumentyKsiegowe()->DokumentyKsiegowe()) && BiezacyDokument() > 0;
        if (!Question(jest ? QStringLiteral("Czy dopisać do faktury bieżącą pozycję ?")
                           : QStringLiteral("Czy utworzyć fakturę i dopisać do niej bieżącą pozycję ?")))
            throw EKvnAbort();
    };
    actRDoFaktury->InsideTransaction = [this](QObject*) { DoFaktury(); };
    actRDoFaktury->AfterCommit = [this](QObject*) {
        OdswiezProdukty();
        OpisStatusu();
    };
    actRDoFaktury->AfterRollback = odswiez;

    actRZamknijZlecenie = transakcyjna("actRZamknijZlecenie", "Zamknij zlecenie",
                                       Linie({"!EDIT", "R_JESTROZLICZENIE", "R_JESTFIRMA", "R_ZLECENIE",
                                              "R_JESTSKLADNIK", "!DRUKOWANIEPARAGONU"}));
    actRZamknijZlecenie->BeforeTransaction =
        pytanie(QStringLiteral("Po zamknięciu nie będzie można wykonać żadnych zmian\n\r"
                               "Czy zamknąć zlecenie wykonania produktu ?"));
    actRZamknijZlecenie->InsideTransaction = [this](QObject*) {
        FdmRozliczaniePacjenta->ZamkniecieWykProdMed(PobytWizyty(), DataRozliczenia().startOfDay());
    };
    actRZamknijZlecenie->AfterRollback = odswiez;

    actRUsunZlecenie = transakcyjna("actRUsunZlecenie", "Usuń zlecenie",
                                    Linie({"!EDIT", "R_JESTROZLICZENIE", "R_ZLECENIE", "!R_JESTSKLADNIK",
                                           "!R_JESTFAKTURA", "!DRUKOWANIEPARAGONU"}));
    actRUsunZlecenie->BeforeTransaction = pytanie(QStringLiteral("Czy usunąć zlecenie wykonania produktu ?"));
    actRUsunZlecenie->InsideTransaction = [this](QObject*) {
        FdmRozliczaniePacjenta->WykonaniaProdMedUsun();
    };
    actRUsunZlecenie->AfterRollback = odswiez;

    actRozliczWykonanie = zwykla("actRozliczWykonanie", "Rozlicz wykonanie",
                                 Linie({"!EDIT", "R_JESTROZLICZENIE", "R_ZLECENIE", "!R_KOMPLET",
                                        "R_DOROZLICZENIA", "!DRUKOWANIEPARAGONU"}));
    actRozliczWykonanie->OnExecute = [this](QObject*) { RozliczWykonanie(); };

    actKorektaWykonania =
        transakcyjna("actKorektaWykonania", "Korekta wykonania",
                     Linie({"!EDIT", "R_JESTROZLICZENIE", "R_WYKONANE", "R_DOKOREKTY", "R_JESTSKLADNIK",
                            "!R_KOREKTA", "!R_SKORYGOWANY", "!DRUKOWANIEPARAGONU"}));
    actKorektaWykonania->BeforeTransaction =
        pytanie(QStringLiteral("Korekta wykonania SPOWODUJE utworzenie ujemnego\n\r"
                               "rozliczenia kompensującego dotychczasowe\n\r\n\rCzy wykonać korektę ?"));
    actKorektaWykonania->InsideTransaction = [this](QObject*) {
        FdmRozliczaniePacjenta->KorektaWykProdMed(PobytWizyty(), DataRozliczenia().startOfDay(), 0);
    };
    actKorektaWykonania->AfterCommit = odswiez;
    actKorektaWykonania->AfterRollback = odswiez;

    actRUsunwykonanie = transakcyjna("actRUsunwykonanie", "Usuń wykonanie",
                                     Linie({"!EDIT", "R_JESTROZLICZENIE", "R_JESTSKLADNIK", "R_ZLECENIE",
                                            "R_DOROZLICZENIA", "!DRUKOWANIEPARAGONU"}));
    actRUsunwykonanie->BeforeTransaction = pytanie(QStringLiteral("Czy usunąć opis wykonania produktu ?"));
    actRUsunwykonanie->InsideTransaction = [this](QObject*) { FdmRozliczaniePacjenta->SklWykProdMedUsun(); };
    actRUsunwykonanie->AfterRollback = odswiez;

    // The inherited document actions as the settlement uses them.
    actDokNowy->setVisible(false);
    actDokKorekta->setVisible(false);
    actDokWybor->setText(QStringLiteral("Pobierz dla rozliczenia"));
    actDokWybor->SetActionStates(
        Stany(Linie({"!EDIT", "!SEEKING", "!DRUKOWANIEPARAGONU", "R_JESTFAKTURA", "!R_BIEZACAFAKTURA"}),
              QStringLiteral("SEEK\n")));
    actDokWybor->OnExecute = [this](QObject*) { FakturaProduktu(); };
    // The invoice module clears the product of a deleted line: the list shows it.
    for (TKvnDBAction* a : {actDokUsun, actSpcUsun}) {
        const TKvnDBAction::Event poprzedni = a->AfterCommit;
        a->AfterCommit = [this, poprzedni](QObject* sender) {
            if (poprzedni)
                poprzedni(sender);
            OdswiezProdukty();
        };
    }

    const std::pair<TKvnCustomAction*, const char*> przyciski[] = {
        {actRNowyProdukt, "Nowy"},        {actRProponuj, "Proponuj"},    {actRozliczWykonanie, "Rozlicz"},
        {actRZamknijZlecenie, "Zamknij"}, {actRDoFaktury, "Do faktury"}, {actKorektaWykonania, "Korekta"}};
    auto* kolumna = findChild<QVBoxLayout*>(QStringLiteral("pnlPrzyciskiRozliczenia"));
    for (const auto& [akcja, tekst] : przyciski) {
        if (!kolumna)
            break;
        auto* b = new TKvnBitBtn(QString::fromUtf8(tekst), this);
        b->SetKvnAction(akcja);
        b->setText(QString::fromUtf8(tekst));
        kolumna->addWidget(b);
    }
    if (kolumna)
        kolumna->addStretch(1);
    if (frmPopupMenu) {
        frmPopupMenu->addSeparator();
        frmPopupMenu->addActions({actRNowyProdukt, actRProponuj, actRozliczWykonanie, actRZamknijZlecenie,
                                  actRUsunZlecenie, actRUsunwykonanie, actKorektaWykonania, actRDoFaktury});
    }
}

void TfrmRozliczaniePacjenta::Install() {
    TfrmFaktury::Install();
    FobjDaneWizyty = objFinanse() ? objFinanse()->objDaneWizyty() : nullptr;
    FFirmaWywolania = Firma();
    if (objFinanse() && objFinanse()->dmPacjenci())
        if (const KvnDataSet* p = objFinanse()->dmPacjenci()->Pacjenci(); MaWiersz(p))
            if (const QString nazwa = TekstJesliJest(*p, QStringLiteral("NazwImie")); !nazwa.isEmpty())
                setWindowTitle(nazwa);

    QString slownik = SlownikPakietowPacjenta(Pacjent(), DataRozliczenia());
    if (slownik.trimmed().isEmpty() && FFirmaWywolania > 0)
        slownik = SlownikPakietowFirmy(FFirmaWywolania, true, DataRozliczenia());
    Pakiety->SetLocalDictionary(slownik.split(u'\n', Qt::SkipEmptyParts));
    const QStringList linie = slownik.split(u'\n', Qt::SkipEmptyParts);
    QString wybrany;
    for (const QString& l : linie) {
        const QString wartosc = l.section(u'=', 0, 0);
        if (FFirmaWywolania <= 0 || wartosc.section(u'|', 1).toInt() == FFirmaWywolania) {
            wybrany = wartosc;
            break;
        }
    }
    {
        const QSignalBlocker cicho(Pakiety);
        Pakiety->SetValue(wybrany);
    }
    if (!wybrany.isEmpty())
        PakietyChange();
    else if (FFirmaWywolania > 0)
        PokazFirme(FFirmaWywolania, OpisObiektu(QStringLiteral("K"), FFirmaWywolania));
    else
        PokazFirme(0, {});

    OpenDataObject->FieldByName(QStringLiteral("WykonaniaProdMedPacjent"))->SetAsInteger(Pacjent());
    OpenDataObject->FieldByName(QStringLiteral("WykonaniaProdMedPobyt"))->SetAsInteger(PobytWizyty());
    FdmRozliczaniePacjenta->WykonaniaProdMedOtworz(*OpenDataObject);
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::PokazFirme(int AFirma, const QString& AOpis) {
    DaneFirmy->SetData(AFirma, AFirma > 0 ? AOpis : QString());
}

void TfrmRozliczaniePacjenta::PakietyChange() {
    const QString pakiet = Pakiety->Value();
    int firma = FFirmaWywolania;
    if (!pakiet.isEmpty())
        firma = pakiet.section(u'|', 1).toInt();
    if (firma != DaneFirmy->KeyValue() || firma != Firma()) {
        SetFirma(firma);
        PokazFirme(firma, OpisObiektu(QStringLiteral("K"), firma));
    }
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::DaneFirmyLeftButtonClick() {
    if (!FobjDaneWizyty)
        return;
    SeekResultKey = 0;
    if (OpenForm(FobjDaneWizyty->skFirmy, {.Modal = true, .MasterForm = this}) && SeekResultKey > 0) {
        SetFirma(SeekResultKey);
        PokazFirme(SeekResultKey, OpisObiektu(QStringLiteral("K"), SeekResultKey));
    }
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::DaneFirmyRightButtonClick() {
    SetFirma(0);
    PokazFirme(0, {});
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::NowyProdukt() {
    TdmCennikiSprzedazy& ceny = *dmCennikiSprzedazy();
    QStringList cenniki;
    if (KvnDataSet* c = ceny.CennikiSprzedazy(); c && c->Active())
        for (c->First(); !c->Eof(); c->Next())
            if (Tekst(*c, "TYP") == u"D")
                cenniki << QString::number(Liczba(*c, "KLUCZ")) + u'=' + Tekst(*c, "NAZWA");
    TOpenFormParams p;
    p.Args = {cenniki.join(u'\n'),
              0,
              DataRozliczenia().year(),
              FFirmaWywolania,
              OpisObiektu(QStringLiteral("K"), FFirmaWywolania),
              DzienRozliczenia(DataRozliczenia()),
              0,
              Pakiety->LocalDictionary().Text(),
              Pakiety->Value(),
              true};
    p.ParamObject = &ceny;
    p.Modal = true;
    p.MasterForm = this;
    if (!OpenForm(SkWyborCenyRozliczenia, p))
        return;
    NowyProduktZCeny();
}

void TfrmRozliczaniePacjenta::NowyProduktZCeny() {
    const KvnDataSet& cena = *dmCennikiSprzedazy()->CenySprzedazy();
    if (!MaWiersz(cena))
        return;
    TdmRozliczaniePacjenta& dm = *FdmRozliczaniePacjenta;
    TKvnClientDataSet& p = *dm.WykonaniaProdMed();
    const int klucz = Liczba(cena, "KLUCZ");
    const TKvnParamList& stan = dmCennikiSprzedazy()->CenySprzedazy()->KvnDataSetCustomState();
    const int firma = stan.ReadAsInteger(QStringLiteral("CALCULATE"), QStringLiteral("Firma"), 0);
    const QString pakiet = stan.ReadAsString(QStringLiteral("CALCULATE"), QStringLiteral("Pakiet")).trimmed();
    WTransakcji(this, [&] {
        dm.NoweWykonaniaProdMed();
        p.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(Pacjent());
        p.FieldByName(QStringLiteral("DATA")).SetAsDateTime(DataRozliczenia().startOfDay());
        p.FieldByName(QStringLiteral("CENASPRZEDAZY")).SetAsInteger(klucz);
        if (PobytWizyty() > 0)
            p.FieldByName(QStringLiteral("POBYT")).SetAsInteger(PobytWizyty());
        if (firma > 0) {
            p.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(firma);
            UstawLubWyczysc(p, "PAKIET", pakiet);
            const auto [umowa, wersja] = rozliczenie::UmowaDlaCeny(firma, DataRozliczenia(), klucz, pakiet);
            if (umowa > 0) {
                p.FieldByName(QStringLiteral("UMOWA")).SetAsInteger(umowa);
                p.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(wersja);
            }
        }
        dm.WykonaniaProdMedZapisz();
    });
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::Proponuj() {
    const int lekarz = FobjDaneWizyty ? Liczba(*FobjDaneWizyty, "LekarzDoRozliczenia") : 0;
    // An unset settlement date counts from day 0, as the day number always did.
    const QDate dzien = QDate(1899, 12, 30).addDays(DzienRozliczenia(DataRozliczenia()));
    if (ExecuteDialog(FdlgPropProdMed,
                      TKontekstPropozycjiProduktow{FdmRozliczaniePacjenta.get(), Pacjent(), PobytWizyty(),
                                                   Firma(), Pakiety->Value(), dzien, lekarz},
                      true, this))
        OdswiezProdukty();
}

void TfrmRozliczaniePacjenta::RozliczWykonanie() {
    const int produkt = Liczba(*FdmRozliczaniePacjenta->WykonaniaProdMed(), "KLUCZ");
    if (ExecuteDialog(FdlgRozlProdMed, TKontekstRozliczeniaProduktu{FdmRozliczaniePacjenta.get()}, true,
                      this))
        FdmRozliczaniePacjenta->SklWykProdMedOtworz(produkt);
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::OdswiezProdukty() {
    TKvnClientDataSet& p = *FdmRozliczaniePacjenta->WykonaniaProdMed();
    const int biezacy = MaWiersz(p) ? Liczba(p, "KLUCZ") : 0;
    FdmRozliczaniePacjenta->WykonaniaProdMedOtworz(*OpenDataObject);
    if (biezacy > 0 && p.Active())
        p.Locate(QStringLiteral("KLUCZ"), biezacy);
    if (MaWiersz(p))
        FdmRozliczaniePacjenta->SklWykProdMedOtworz(Liczba(p, "KLUCZ"));
    ActionList()->UpdateFormState(true, true);
}

void TfrmRozliczaniePacjenta::DoFaktury() {
    KvnWaitCursor kursor;
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    TdmSprzedazZakupy& sz = *dmSprzedazZakupy();
    TKvnClientDataSet& p = *FdmRozliczaniePacjenta->WykonaniaProdMed();
    const int produkt = Liczba(p, "KLUCZ");
    if (!MaWiersz(dk.DokumentyKsiegowe()) || BiezacyDokument() <= 0) {
        SetBiezacyDokument(0);
        dk.DokumentyZapisz();
        DekretacjaDokumentu();
        OdswiezRezerwacje();
    }
    const double marza = MarzaDokumentu();
    const double f = (100 + marza) / 100;

    // The components in their order: the value by component or flat, their descriptions, and the
    // one quantity and unit the line can take from them.
    TKvnClientDataSet& s = *FdmRozliczaniePacjenta->SklWykProdMed();
    FdmRozliczaniePacjenta->SklWykProdMedOtworz(produkt);
    const bool ryczalt = Tekst(p, "Rozliczenie") == u"W";
    double v = ryczalt ? p.FieldByName(QStringLiteral("Wartosc")).AsFloat() * f : 0;
    QStringList opisy;
    double ilosc = -1;
    int zaklad = -1;
    bool pierwszy = true;
    for (s.First(); !s.Eof(); s.Next()) {
        const double c = s.FieldByName(QStringLiteral("Cena")).AsFloat();
        const double il = s.FieldByName(QStringLiteral("Ilosc")).AsFloat();
        const bool punkty = Tekst(s, "Punkty_zl") != u"Z";
        if (!ryczalt)
            v = RoundValue(v + (punkty ? s.FieldByName(QStringLiteral("Punkty")).AsFloat() : il) * c * f, 2);
        QString opis = Tekst(s, "Opis");
        if (c > 0)
            opis += QStringLiteral(" ( ") + KvnFormat::FormatFloat(QStringLiteral("#0.##"), il) +
                    (Tekst(s, "Punkty_zl") == u"P" ? QStringLiteral(" pkt") : QString()) +
                    QStringLiteral(" * ") + KvnFormat::FormatFloat(QStringLiteral("#0.00"), c) +
                    QStringLiteral(" zł)");
        opisy << opis;
        const int z = Liczba(s, "ZAKLAD");
        if (pierwszy) {
            ilosc = il;
            zaklad = z;
            pierwszy = false;
        } else {
            ilosc = -1;
            if (z != zaklad)
                zaklad = -1;
        }
    }
    if (v == 0)
        return;

    NowaPozycja();
    TKvnClientDataSet& l = *sz.SpecyfikacjaFaktury();
    const TKvnParamList dane(dk.DokumentyKsiegowe()->FieldByName(QStringLiteral("DANE")).AsString());
    l.FieldByName(QStringLiteral("BONIFIKATA"))
        .SetAsFloat(dane.ReadAsFloat(QStringLiteral("Ogolne"), QStringLiteral("Bonifikata"), 0));
    const int cennik = Liczba(p, "Cennik");
    const int cena = Liczba(p, "CENASPRZEDAZY");
    l.FieldByName(QStringLiteral("CENNIK")).SetAsInteger(cennik);
    l.FieldByName(QStringLiteral("POZYCJACENNIKA")).SetAsInteger(cena);
    l.FieldByName(QStringLiteral("OPIS")).SetAsString(Tekst(p, "OpisZCennika"));
    l.FieldByName(QStringLiteral("DANE")).SetAsString(opisy.join(u'\n'));

    TdmCennikiSprzedazy& cm = *dmCennikiSprzedazy();
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("CSCennik"))->SetAsInteger(cennik);
    o.FieldByName(QStringLiteral("CSCena"))->SetAsInteger(cena);
    o.FieldByName(QStringLiteral("CSPakiet"))->SetAsString(Pakiety->Value().section(u'|', 0, 0));
    o.FieldByName(QStringLiteral("CSRokVAT"))->SetAsInteger(Rok());
    o.FieldByName(QStringLiteral("CSFirma"))->SetAsInteger(Firma());
    o.FieldByName(QStringLiteral("CSData"))->SetAsDateTime(DataRozliczenia().startOfDay());
    o.FieldByName(QStringLiteral("CSMarza"))->SetAsFloat(marza);
    cm.CenyOtworz(o);
    const KvnDataSet& c = *cm.CenySprzedazy();
    const bool jestCena = MaWiersz(c) && Liczba(c, "KLUCZ") == cena;
    UstawLubWyczysc(l, "SWW", jestCena ? Tekst(c, "SWW") : QString());
    const QString vat = jestCena ? Tekst(c, "VAT") : QString();
    l.FieldByName(QStringLiteral("TYPVAT")).SetAsString(vat.isEmpty() ? DomyslnaStawkaVAT() : vat);
    UstawLubWyczysc(l, "JM", jestCena ? Tekst(c, "JM") : QString());
    l.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(ilosc > 0 ? ilosc : 1);
    l.FieldByName(Tekst(p, "TypCeny") == u"N" ? QStringLiteral("NETTO") : QStringLiteral("BRUTTO"))
        .SetAsFloat(RoundValue(v, 4));
    if (zaklad > 0) {
        l.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(zaklad);
    } else if (const auto jedyny = TdmSprzedazZakupy::JedynyZakladWykonujacyCene(cena)) {
        l.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(*jedyny);
    }
    ZapiszPozycje();

    if (!p.Locate(QStringLiteral("KLUCZ"), produkt))
        throw EKvnError(QStringLiteral("Brak rozliczanego produktu"));
    DoEdycji(p);
    p.FieldByName(QStringLiteral("FAKTURA")).SetAsInteger(BiezacyDokument());
    p.FieldByName(QStringLiteral("LP")).SetAsInteger(Liczba(l, "LP"));
    p.FieldByName(QStringLiteral("ROZLICZONO")).SetAsString(QStringLiteral("I"));
    FdmRozliczaniePacjenta->WykonaniaProdMedZapisz();
}

void TfrmRozliczaniePacjenta::FakturaProduktu() {
    const KvnDataSet& p = *FdmRozliczaniePacjenta->WykonaniaProdMed();
    if (!MaWiersz(p))
        return;
    const int faktura = Liczba(p, "FAKTURA");
    const int rejestr = LiczbaJesliJest(p, QStringLiteral("RejestrFaktury"));
    const int rok = LiczbaJesliJest(p, QStringLiteral("RokFaktury"));
    const int miesiac = LiczbaJesliJest(p, QStringLiteral("MiesiacFaktury"));
    if (BiezacyDokument() > 0)
        WyczyscDane();
    if (faktura <= 0 || rejestr <= 0 || rok <= 0 || miesiac <= 0)
        return;
    OtwarcieDokumentu(rejestr, rok, miesiac, faktura);
}

void TfrmRozliczaniePacjenta::KvnTestForm() {
    TfrmFaktury::KvnTestForm();
    if (!Installed())
        return;
    const KvnDataSet& p = *FdmRozliczaniePacjenta->WykonaniaProdMed();
    const KvnDataSet& s = *FdmRozliczaniePacjenta->SklWykProdMed();
    const bool produkt = MaWiersz(p);
    const bool skladnik = MaWiersz(s);
    const int faktura = produkt ? Liczba(p, "FAKTURA") : 0;
    const QString etap = produkt ? Tekst(p, "ETAP") : QString();
    const QString rozliczenie = produkt ? TekstJesliJest(p, QStringLiteral("Rozliczenie")) : QString();
    const QString rodzaj = produkt ? TekstJesliJest(p, QStringLiteral("Rodzaj")) : QString();
    SetFormState(QStringLiteral("R_JESTPOBYT"), PobytWizyty() > 0);
    SetFormState(QStringLiteral("R_JESTROZLICZENIE"), produkt);
    SetFormState(QStringLiteral("R_JESTSKLADNIK"), skladnik);
    SetFormState(QStringLiteral("R_JESTFAKTURA"), faktura > 0);
    SetFormState(QStringLiteral("R_BIEZACAFAKTURA"), faktura > 0 && faktura == BiezacyDokument());
    SetFormState(QStringLiteral("R_JESTFIRMA"), produkt && Liczba(p, "FIRMA") > 0);
    SetFormState(QStringLiteral("R_JESTWARTOSC"),
                 produkt && p.FindField(QStringLiteral("Wartosc")) &&
                     p.FieldByName(QStringLiteral("Wartosc")).AsFloat() != 0);
    SetFormState(QStringLiteral("R_ZLECENIE"), etap == u"Z");
    SetFormState(QStringLiteral("R_WYKONANE"), etap == u"W");
    SetFormState(QStringLiteral("R_DOROZLICZENIA"), produkt && (rozliczenie == u"W" || faktura <= 0));
    SetFormState(QStringLiteral("R_DOKOREKTY"), produkt && (faktura <= 0 || Tekst(p, "ROZLICZONO") == u"Z"));
    SetFormState(QStringLiteral("R_KOREKTA"), produkt && Liczba(p, "ORYGINAL") > 0);
    SetFormState(QStringLiteral("R_SKORYGOWANY"),
                 produkt && LiczbaJesliJest(p, QStringLiteral("SkorygowanoW")) > 0);
    SetFormState(QStringLiteral("R_RYCZALT"), rozliczenie == u"W");
    SetFormState(QStringLiteral("R_KOMPLET"),
                 skladnik && (rodzaj == u"P" || rodzaj == u"Z" || rodzaj == u"D" || rodzaj == u"O"));
    SetFormState(QStringLiteral("R_SACENNIKI"), SaCennikiPodstawowe());
    bool doFaktury = false;
    // The two actions' own lines against the states just set: the hidden one is never refreshed.
    const auto czynna = [this](const TKvnCustomAction* a) {
        const TKvnActionList& l = *ActionList();
        const TKvnParamList& s = a->ActionStates();
        return l.IsInState(TKvnActionList::UserSection(), s) &&
               l.IsInState(TKvnActionList::FormSection(), s) &&
               l.IsInState(TKvnActionList::SystemSection(), s);
    };
    if (produkt && ((actDokNowy && czynna(actDokNowy)) || (actSpcNowa && czynna(actSpcNowa)))) {
        const QString cennik = QString::number(LiczbaJesliJest(p, QStringLiteral("Cennik")));
        for (const QString& l : SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts))
            doFaktury = doFaktury || l.section(u'=', 0, 0).trimmed() == cennik;
    }
    SetFormState(QStringLiteral("R_DOFAKTURY"), doFaktury);
    const bool edycja = GetFormState(QStringLiteral("EDIT"));
    DaneFirmy->LeftButton()->setVisible(!edycja && Pakiety->Value().isEmpty());
    DaneFirmy->RightButton()->setVisible(!edycja && Pakiety->Value().isEmpty() && DaneFirmy->KeyValue() > 0);
}
