#include "pharmacy/tmpObrotyMagazynu.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/rPolecenieKsiegowania.h"
#include "pharmacy/sDokumentyMagazynowe.h"
#include "pharmacy/tmpProduktyMagazynu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/sZaklady.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kOgolne = QStringLiteral("Dane ogólne dokumentu");
const QString kSpecyfikacja = QStringLiteral("Specyfikacja dokumentu");

QString Stany(const char* form, const char* user = nullptr) {
    return QStringLiteral("[FORM]\n") + QString::fromLatin1(form) +
           (user ? QStringLiteral("[USER]\n") + QString::fromLatin1(user) : QString());
}

// The rights tab of a unit of the group.
QString ZakladkaGrupy(const QString& AGrupa) {
    static const struct {
        const char* grupa;
        const char* zakladka;
    } kZakladki[] = {{"R", "REJESTRACJA"}, {"I", "WROTNII"},     {"O", "ODDZIALY"}, {"B", "BLOKOPERACYJNY"},
                     {"P", "GABINETY"},    {"D", "DIAGNOSTYKA"}, {"Z", "ZABIEGI"}};
    for (const auto& z : kZakladki)
        if (AGrupa == QLatin1String(z.grupa))
            return QString::fromLatin1(z.zakladka);
    return QStringLiteral("MAGAZYNY");
}

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

} // namespace

bool PrawoMagazynuSiega(const QString& APrawo, const QString& APoziom) {
    const QString poziom = APoziom.trimmed().toUpper();
    const QString lista = poziom == u"SEEK"   ? QStringLiteral("SEEK;EDIT;NEW")
                          : poziom == u"EDIT" ? QStringLiteral("EDIT;NEW")
                                              : QStringLiteral("NEW");
    return PrawoRejestruConajmniej(APrawo, lista);
}

TfrmObrotyMagazynuTemplate::TfrmObrotyMagazynuTemplate(QWidget* parent)
    : TfrmDokumentyMagazynoweTemplate(parent) {
    TypZasobu = QStringLiteral("N");
    NazwaZasobu = QStringLiteral("MAGAZYN");
    BudujAkcje();
    BudujKontrolki();
}

TfrmObrotyMagazynuTemplate::~TfrmObrotyMagazynuTemplate() {
    ReleaseForm(skDokumentyMagazynowe);
}

KvnField& TfrmObrotyMagazynuTemplate::Naglowek(const char* APole) const {
    return dmDokumentyMagazynowe()->ObrotyMagazynu()->FieldByName(QString::fromLatin1(APole));
}

KvnField& TfrmObrotyMagazynuTemplate::Pozycja(const char* APole) const {
    return dmDokumentyMagazynowe()->PozycjaObrotu()->FieldByName(QString::fromLatin1(APole));
}

void TfrmObrotyMagazynuTemplate::EdycjaNaglowka() {
    KvnDataSet* h = dmDokumentyMagazynowe()->ObrotyMagazynu();
    if (!MaWiersz(h))
        throw EKvnError(QStringLiteral("Brak dokumentu magazynowego"));
    DoEdycji(*h);
}

// --- Building ------------------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](TKvnAction*& a, const char* nazwa, const char* tekst, const QString& stany) {
        if (!a) {
            a = new TKvnAction(list, QString::fromUtf8(tekst));
            a->setObjectName(QString::fromLatin1(nazwa));
        } else {
            a->setText(QString::fromUtf8(tekst));
        }
        a->SetActionStates(stany);
        return a;
    };
    const auto wykonaj = [this](TKvnAction* a, std::function<void()> f) {
        a->OnExecute = [f](QObject*) { f(); };
    };
    const char* naglowek = "!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDYCJAPOZYCJAOBROTU\n!EDYCJASTANU\n"
                           "!EDYCJAKSIEGOWA\n";

    akcja(actOMNowy, "actOMNowy", "Nowy dokument", Stany("!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n", "DODNEW\n"));
    wykonaj(actOMNowy, [this] { NowyDokument(false); });
    akcja(actOMKorekta, "actOMKorekta", "Korekta dokumentu",
          Stany("!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n", "DODNEW\n"));
    wykonaj(actOMKorekta, [this] { NowyDokument(true); });
    akcja(actOMSzukaj, "actOMSzukaj", "Wyszukanie dokumentu", Stany("!EDIT\n!SEEKING\n", "DODSEEK\n"));
    wykonaj(actOMSzukaj, [this] { SzukajDokumentu(); });
    akcja(actOMZapisz, "actOMZapisz", "Zapisz zmiany dokumentu",
          Stany("EDYCJAOBROTMAGAZYNU\n!TYLKODOODCZYTU\n", "EDIT\nDODEDIT\n"));
    wykonaj(actOMZapisz, [this] {
        TestyZapisuDokumentu();
        ZapiszDokumentWTransakcji();
    });
    akcja(actOMAnuluj, "actOMAnuluj", "Anuluj zmiany dokumentu", Stany("EDYCJAOBROTMAGAZYNU\n"));
    wykonaj(actOMAnuluj, [this] { AnulujDokument(); });
    akcja(actOMUsun, "actOMUsun", "Usuń dokument",
          Stany("JESTOBROTMAGAZYNU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDIT\n!SEEKING\n", "DODNEW\n"));
    wykonaj(actOMUsun, [this] {
        TestyUsunieciaDokumentu();
        const int klucz = FBiezacyDokumentObrotu;
        const int ksiegowy = BiezacyDokument();
        WTransakcji([this] { UsunDokument(); },
                    [this] {
                        WyczyscDane();
                        KvnTestForm();
                    },
                    [this, klucz, ksiegowy] {
                        objMagazynu()->OtworzDokumentObrotu(klucz);
                        if (ksiegowy > 0)
                            SetBiezacyDokument(ksiegowy);
                    });
    });
    akcja(actOMWyczysc, "actOMWyczysc", "Wyczyść formę", Stany("JESTOBROTMAGAZYNU\n!EDIT\n!SEEKING\n"));
    wykonaj(actOMWyczysc, [this] { WyczyscDane(); });
    akcja(actOMDrukuj, "actOMDrukuj", "Drukuj dokument", Stany("JESTOBROTMAGAZYNU\n!EDIT\n"));
    akcja(actOMPobierzDaneKorekty, "actOMPobierzDaneKorekty", "Pobierz dane korekty",
          Stany("OMCANEDIT\nDOKUMENTKOREKTY\n!JESTPOZYCJAOBROTU\nJESTKORYGOWANYOBROT\n!EDIT\n", "DODEDIT\n"));
    wykonaj(actOMPobierzDaneKorekty, [this] {
        if (!Question(QStringLiteral("Czy pobrać dane z oryginalnego dokumentu ?")))
            return;
        WTransakcji([this] {
            dmDokumentyMagazynowe()->PobierzPozycjeOryginalu(FBiezacyDokumentObrotu);
            dmDokumentyMagazynowe()->PozycjaObrotuOtworz(FBiezacyDokumentObrotu);
        });
    });
    const QString kontrahent = Stany("JESTOBROTMAGAZYNU\n") + QString::fromLatin1(naglowek);
    akcja(actWyborKontrahenta, "actWyborKontrahenta", "Wybór sprzedawcy", kontrahent + "[USER]\nDODEDIT\n");
    wykonaj(actWyborKontrahenta, [this] { WyborKontrahenta(); });
    akcja(actNowyKontrahent, "actNowyKontrahent", "Nowy sprzedawca", kontrahent + "[USER]\nDODEDIT\n");
    wykonaj(actNowyKontrahent, [this] { NowyKontrahent(); });
    akcja(actEdycjaKontrahenta, "actEdycjaKontrahenta", "Dane sprzedawcy",
          Stany("JESTOBROTMAGAZYNU\n!EDYCJAPOZYCJAOBROTU\n!EDYCJASTANU\n!EDYCJAKSIEGOWA\nJESTSPRZEDAWCA\n"));
    wykonaj(actEdycjaKontrahenta, [this] { EdycjaKontrahenta(); });
    const char* import = "JESTOBROTMAGAZYNU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDIT\n!SEEKING\n"
                         "!JESTPOZYCJAOBROTU\n";
    akcja(actImportDokumentow, "actImportDokumentow", "Import dokumentu", Stany(import, "DODNEW\n"));
    wykonaj(actImportDokumentow, [this] {
        if (ImportZPliku)
            ImportZPliku(*this);
    });
    // Offered once the import module gives its window.
    actImportDokumentow->setVisible(false);
    akcja(actImportMM, "actImportMM", "Import dokumentu MM-", Stany(import, "DODNEW\n"));
    wykonaj(actImportMM, [this] {
        const int zaklad = Naglowek("ZAKLAD_PRZYJ").AsInteger();
        if (zaklad <= 0)
            throw EKvnError(QStringLiteral("Brak jednostki organizacyjnej"));
        QPointer<TskDokumentyMagazynowe> wybor;
        const auto zwolnij = qScopeGuard([&wybor] { ReleaseForm(wybor); });
        int zrodlo = 0;
        TOpenFormParams params;
        // The look-up keeps the period it shows: the transfers are chosen by their sender.
        params.Kontekst =
            TKontekstWyboruDokumentuApteczki{.Dokumenty = dmDokumentyMagazynowe(), .Wysylajacy = zaklad};
        params.Modal = true;
        params.MasterForm = this;
        params.OnSetResult = [&zrodlo](QObject*, KvnDataSet* wiersz) {
            if (wiersz)
                zrodlo = LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ"));
        };
        SeekResultKey = 0;
        if (!OpenForm(wybor, params))
            return;
        if (zrodlo <= 0)
            zrodlo = SeekResultKey;
        if (zrodlo <= 0)
            return;
        bool znaleziono = false;
        WTransakcji([&] { znaleziono = ImportMM(zrodlo); },
                    [&] {
                        ShowMsg(znaleziono ? QStringLiteral("Import zakończony")
                                           : QStringLiteral("Brak danych do importu"));
                    });
    });
    akcja(actZdjeciePrzeterminowanych, "actZdjeciePrzeterminowanych", "Zdjęcie przeterminowanych stanów",
          Stany("JESTOBROTMAGAZYNU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDIT\n", "DODEDIT\n"));
    wykonaj(actZdjeciePrzeterminowanych, [this] {
        if (!Question(QStringLiteral("Czy wyksięgować przeterminowane stany ?")))
            return;
        WTransakcji([this] { ZdjeciePrzeterminowanych(); });
    });
    akcja(actDekretacjaDokumentu, "actDekretacjaDokumentu", "Dekretuj dokument",
          Stany("JESTDOKUMENT\n!EDIT\n!TYLKODOODCZYTU\n", "EDIT\nPKEDIT\n"));
    wykonaj(actDekretacjaDokumentu, [this] {
        if (!Question(QStringLiteral("Czy ponownie dekretować dokument ?")))
            return;
        WTransakcji([this] {
            KvnWaitCursor kursor;
            dmDokumentyMagazynowe()->DekretujDokumentObrotu(FBiezacyDokumentObrotu);
        });
    });

    // The lines.
    akcja(actPONowa, "actPONowa", "Nowa pozycja obrotu",
          Stany("JESTOBROTMAGAZYNU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDIT\n", "DODEDIT\n"));
    wykonaj(actPONowa, [this] {
        if (Przych_rozch() == u"+") {
            if (pmProdukt && isVisible())
                pmProdukt->exec(QCursor::pos());
            return;
        }
        SzukajStanu(true);
    });
    akcja(actPOZapisz, "actPOZapisz", "Zapisz pozycję obrotu", Stany("EDYCJAPOZYCJAOBROTU\n", "DODEDIT\n"));
    wykonaj(actPOZapisz, [this] {
        TestyZapisuPozycji();
        const bool nowaPrzychodu =
            Przych_rozch() == u"+" &&
            dmDokumentyMagazynowe()->PozycjaObrotu()->State() == KvnDataSetState::Insert;
        WTransakcji([this] { ZapiszPozycje(); }, {},
                    [this, nowaPrzychodu] {
                        // The batch made in the failed transaction does not exist.
                        if (nowaPrzychodu && Edytowany(*dmDokumentyMagazynowe()->PozycjaObrotu())) {
                            Pozycja("WMAGAZYNIE").Clear();
                            Pozycja("MATERIAL").Clear();
                        }
                    });
    });
    akcja(actPOAnuluj, "actPOAnuluj", "Anuluj zmiany pozycji obrotu", Stany("EDYCJAPOZYCJAOBROTU\n"));
    wykonaj(actPOAnuluj, [this] { dmDokumentyMagazynowe()->PozycjaObrotuAnuluj(); });
    akcja(actPOUsun, "actPOUsun", "Usuń pozycję obrotu",
          Stany("JESTOBROTMAGAZYNU\nJESTPOZYCJAOBROTU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n!EDIT\n"
                "!POZYCJADOFAKTURY\n",
                "DODEDIT\n"));
    wykonaj(actPOUsun, [this] {
        if (!Question(QStringLiteral("Czy usunąć pozycję dokumentu ?")))
            return;
        if (Przych_rozch() == u"+" && Pozycja("ZDJETO_ILOSCI").AsFloat() > 0)
            throw EKvnError(QStringLiteral("Występują rozchody z bieżącej partii przychodu"));
        WTransakcji([this] { UsunPozycje(); });
    });
    actOMCanEdit->SetActionStates(Stany("JESTOBROTMAGAZYNU\n") + QString::fromLatin1(naglowek) +
                                  QStringLiteral("[USER]\nDODEDIT\n"));
    actPOCanEdit->SetActionStates(
        Stany("JESTOBROTMAGAZYNU\nJESTPOZYCJAOBROTU\n!TYLKODOODCZYTU\n!JESTKOREKTAOBROTU\n"
              "!EDYCJAOBROTMAGAZYNU\n!EDYCJASTANU\n!EDYCJAKSIEGOWA\n!POZYCJADOFAKTURY\n",
              "DODEDIT\n"));
    actSeriaKodWaznoscCanEdit = new TKvnCustomAction(list);
    actSeriaKodWaznoscCanEdit->setObjectName(QStringLiteral("actSeriaKodWaznoscCanEdit"));
    actSeriaKodWaznoscCanEdit->SetActionStates(Stany("POCANEDIT\nPRZYCHODY\nNOWAPOZYCJAOBROTU\n"));
    if (actSterowanieDostepne)
        actSterowanieDostepne->SetActionStates(Stany("!EDIT\n!SEEKING\n!JESTDOKUMENT\n!JESTOBROTMAGAZYNU\n"));
}

void TfrmObrotyMagazynuTemplate::BudujKontrolki() {
    auto* glowny = new QWidget(this);
    glowny->setObjectName(QStringLiteral("pnObroty"));
    auto* uklad = new QVBoxLayout(glowny);
    if (auto* l = qobject_cast<QVBoxLayout*>(layout()))
        l->addWidget(glowny, 1);
    else if (layout())
        layout()->addWidget(glowny);

    auto* okres = new QHBoxLayout();
    uklad->addLayout(okres);
    const auto combo = [this, okres](QComboBox*& c, const char* nazwa, const char* etykieta) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nazwa));
        auto* l = new QLabel(QString::fromUtf8(etykieta), this);
        l->setBuddy(c);
        okres->addWidget(l);
        okres->addWidget(c);
    };
    combo(cbRejestr, "Rejestr", "Rejestr");
    combo(cbLata, "Lata", "Rok");
    combo(cbMiesiace, "Miesiace", "Miesiąc");
    okres->addStretch(1);
    const int rok = QDate::currentDate().year();
    for (int r = rok - 5; r <= rok + 1; ++r)
        cbLata->addItem(QString::number(r), r);
    for (int m = 1; m <= 12; ++m)
        cbMiesiace->addItem(QString::number(m), m);
    connect(cbRejestr, &QComboBox::activated, this,
            [this] { RunReported([this] { WybierzRejestr(cbRejestr->currentData().toString()); }); });
    connect(cbLata, &QComboBox::activated, this,
            [this] { RunReported([this] { WybierzRok(cbLata->currentData().toInt()); }); });
    connect(cbMiesiace, &QComboBox::activated, this,
            [this] { RunReported([this] { WybierzMiesiac(cbMiesiace->currentData().toInt()); }); });

    pcDokument = new QTabWidget(this);
    pcDokument->setObjectName(QStringLiteral("pcDokument"));
    uklad->addWidget(pcDokument, 1);
    const auto strona = [this](QWidget*& w, const char* nazwa, const QString& tytul) {
        w = new QWidget(pcDokument);
        w->setObjectName(QString::fromLatin1(nazwa));
        pcDokument->addTab(w, tytul);
        return new QFormLayout(w);
    };
    const auto edit = [this](TKvnDBEdit*& e, const char* nazwa, const char* pole, KvnDataSource* ds) {
        e = new TKvnDBEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(pole));
        return e;
    };
    const auto data = [this](TKvnDBDate*& d, const char* nazwa, const char* pole) {
        d = new TKvnDBDate(this);
        d->setObjectName(QString::fromLatin1(nazwa));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        d->SetDataSource(dsObrotyMagazynu);
        d->SetDataField(QString::fromLatin1(pole));
        return d;
    };
    const auto wybor = [this](TKvnDBButtonedEdit*& e, const char* nazwa, const char* pole, const char* opis,
                              std::function<void()> f) {
        e = new TKvnDBButtonedEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(dsObrotyMagazynu);
        e->SetDataField(QString::fromLatin1(pole));
        e->DescriptionDataField = QString::fromLatin1(opis);
        e->AlwaysShowDescription = true;
        connect(e->LeftButton(), &QAction::triggered, this, [f] { RunReported(f); });
        return e;
    };

    QFormLayout* ogolne = strona(tsOgolne, "tsOgolne", kOgolne);
    ogolne->addRow(QStringLiteral("Numer"), edit(edNrDokum, "NR_DOKUM", "NR_DOKUM", dsObrotyMagazynu));
    ogolne->addRow(QStringLiteral("Data"), data(edDataWyst, "DATA_WYST", "DATA_WYST"));
    cbKorekta = new QCheckBox(QStringLiteral("Korekta"), this);
    cbKorekta->setObjectName(QStringLiteral("KOREKTA"));
    connect(cbKorekta, &QCheckBox::clicked, this, [this](bool zaznaczony) {
        if (!Installed() || FUstawianie || !Edytowany(*dmDokumentyMagazynowe()->ObrotyMagazynu()))
            return;
        if (zaznaczony)
            Naglowek("KOREKTA").SetAsString(QStringLiteral("T"));
        else
            Naglowek("KOREKTA").Clear();
    });
    ogolne->addRow(QString(), cbKorekta);
    ogolne->addRow(QStringLiteral("Oryginał"), wybor(edOryginal, "ORYGKLUCZ", "ORYGKLUCZ", "OpisOryginalu",
                                                     [this] { WyborOryginalu(); }));
    lbFirmaZaklad = new QLabel(QStringLiteral("Zakład"), this);
    pmSprzedawca = new QMenu(this);
    pmSprzedawca->setObjectName(QStringLiteral("pmSprzedawca"));
    pmSprzedawca->addActions({actWyborKontrahenta, actNowyKontrahent, actEdycjaKontrahenta});
    ogolne->addRow(lbFirmaZaklad,
                   wybor(edFirmaZaklad, "FirmaZaklad", "ZAKLAD_PRZYJ", "OpisZakladu_przyj", [this] {
                       const QString typ = Typ_dokum();
                       if (typ == u"PZ" || typ == u"WZ")
                           pmSprzedawca->exec(QCursor::pos());
                       else if (typ == u"IP" && PodTyp_dokum() == u"LPC")
                           WyborPacjenta();
                       else
                           WyborZakladu();
                   }));
    lbOdbierajacy = new QLabel(QStringLiteral("Przyjmuje"), this);
    ogolne->addRow(lbOdbierajacy, wybor(edOdbierajacy, "ODBIERAJACY", "ODBIERAJACY", "OpisWydajacego",
                                        [this] { WyborOsoby(QStringLiteral("ODBIERAJACY")); }));
    lbPobral = new QLabel(QStringLiteral("Zwraca"), this);
    ogolne->addRow(lbPobral, wybor(edPobral, "POBRAL", "POBRAL", "OpisPobierajacego",
                                   [this] { WyborOsoby(QStringLiteral("POBRAL")); }));
    ogolne->addRow(QStringLiteral("Opis"), edit(edOpis, "OPIS", "OPIS", dsObrotyMagazynu));
    ogolne->addRow(QStringLiteral("Uwagi"), edit(edDane, "DANE", "DANE", dsObrotyMagazynu));
    ogolne->addRow(QStringLiteral("Kwota"), edit(edKwota, "Kwota", "Kwota", dsObrotyMagazynu));
    edKwota->SetReadOnly(true);

    QFormLayout* dodatkowe = strona(tsDodatkowe, "tsDodatkowe", QStringLiteral("Dane dodatkowe"));
    dodatkowe->addRow(QStringLiteral("Faktura"), edit(edFaktura, "FAKTURA", "FAKTURA", dsObrotyMagazynu));
    dodatkowe->addRow(QStringLiteral("Umowa"), edit(edUmowa, "UMOWA", "UMOWA", dsObrotyMagazynu));
    dodatkowe->addRow(QStringLiteral("Termin płatności"), data(edDataPlat, "DATA_PLAT", "DATA_PLAT"));
    dodatkowe->addRow(QStringLiteral("Zamówienie"),
                      edit(edZamowienie, "ZAMOWIENIE", "ZAMOWIENIE", dsObrotyMagazynu));
    dodatkowe->addRow(QStringLiteral("Pacjent"),
                      wybor(edPacjent, "PACJENT", "PACJENT", "OpisPacjenta", [this] { WyborPacjenta(); }));
    QFormLayout* zlecenie = strona(tsZlecenie, "tsZlecenie", QStringLiteral("Dane dodatkowe"));
    zlecenie->addRow(QStringLiteral("Zlecenie"), edit(edZlecenie, "ZLECENIE", "ZLECENIE", dsObrotyMagazynu));

    // The lines and the line being edited.
    tsSpecyfikacja = new QWidget(pcDokument);
    tsSpecyfikacja->setObjectName(QStringLiteral("tsSpecyfikacja"));
    pcDokument->addTab(tsSpecyfikacja, kSpecyfikacja);
    auto* stronaPozycji = new QVBoxLayout(tsSpecyfikacja);
    grPozycje = new TKvnDBGrid(tsSpecyfikacja);
    grPozycje->setObjectName(QStringLiteral("grPozycje"));
    grPozycje->SetReadOnly(true);
    grPozycje->SetDataSource(dsPozycjeObrotu);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"POZYCJA", "Lp"},
                   {"OpisPozycji", "Produkt"},
                   {"Seria", "Seria"},
                   {"ILOSC", "Ilość ew."},
                   {"OpisJM_ewid", "J.m."},
                   {"CENA", "Cena ew."},
                   {"WARTOSC", "Wartość"},
                   {"ILOSCOPAK", "Opak."},
                   {"CENAOPAK", "Cena op."},
                   {"OrygIloscOpak", "Opak.oryg."},
                   {"ORYGWARTOSC", "Wart. oryg."},
                   {"OpisPacjenta", "Pacjent"}};
    for (const auto& k : kolumny)
        grPozycje->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    stronaPozycji->addWidget(grPozycje, 1);
    auto* linia = new QGridLayout();
    stronaPozycji->addLayout(linia);
    edProdukt = new TKvnDBButtonedEdit(this);
    edProdukt->setObjectName(QStringLiteral("Produkt"));
    edProdukt->SetDataSource(dsPozycjeObrotu);
    edProdukt->SetDataField(QStringLiteral("WMAGAZYNIE"));
    edProdukt->DescriptionDataField = QStringLiteral("OpisPozycji");
    edProdukt->AlwaysShowDescription = true;
    connect(edProdukt->LeftButton(), &QAction::triggered, this, [this] {
        RunReported([this] {
            if (Przych_rozch() == u"+")
                pmProdukt->exec(QCursor::pos());
            else if (Przych_rozch() == u"-" || Przych_rozch() == u"/")
                SzukajStanu(false);
        });
    });
    const auto pozycja = [&](TKvnDBEdit*& e, const char* nazwa, const char* pole, const char* etykieta, int w,
                             int k) {
        linia->addWidget(new QLabel(QString::fromUtf8(etykieta), this), w, k);
        linia->addWidget(edit(e, nazwa, pole, dsPozycjeObrotu), w, k + 1);
    };
    linia->addWidget(new QLabel(QStringLiteral("Produkt"), this), 0, 0);
    linia->addWidget(edProdukt, 0, 1, 1, 5);
    pozycja(edIloscOpak, "ILOSCOPAK", "ILOSCOPAK", "Opakowań", 1, 0);
    pozycja(edIlosc, "ILOSC", "ILOSC", "Ilość", 1, 2);
    pozycja(edWartosc, "WARTOSC", "WARTOSC", "WARTOŚĆ", 1, 4);
    pozycja(edCenaOpak, "CENAOPAK", "CENAOPAK", "Cena", 2, 0);
    pozycja(edCena, "CENA", "CENA", "Cena", 2, 2);
    edKodKreskowy = new QLineEdit(this);
    edKodKreskowy->setObjectName(QStringLiteral("KodKreskowy"));
    edSeria = new QLineEdit(this);
    edSeria->setObjectName(QStringLiteral("Seria"));
    btnSeria = new QToolButton(this);
    btnSeria->setObjectName(QStringLiteral("btnSeria"));
    btnSeria->setText(QStringLiteral("..."));
    pmSerie = new QMenu(this);
    pmSerie->setObjectName(QStringLiteral("pmSerie"));
    btnSeria->setMenu(pmSerie);
    btnSeria->setPopupMode(QToolButton::InstantPopup);
    edWaznosc = new QDateEdit(this);
    edWaznosc->setObjectName(QStringLiteral("Waznosc"));
    edWaznosc->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edWaznosc->setSpecialValueText(QStringLiteral(" "));
    edWaznosc->setMinimumDate(QDate(1900, 1, 1));
    CzyscDatyWaznosci();
    linia->addWidget(new QLabel(QStringLiteral("Kod kreskowy"), this), 3, 0);
    linia->addWidget(edKodKreskowy, 3, 1);
    linia->addWidget(new QLabel(QStringLiteral("Seria"), this), 3, 2);
    linia->addWidget(edSeria, 3, 3);
    linia->addWidget(btnSeria, 3, 4);
    linia->addWidget(new QLabel(QStringLiteral("Ważność"), this), 3, 5);
    linia->addWidget(edWaznosc, 3, 6);
    // Under the line: the invoice it was put on (such a line is neither edited nor deleted) and
    // the reports its product goes to.
    linia->addWidget(edit(edOpisFaktury, "OpisFaktury", "OpisFaktury", dsPozycjeObrotu), 4, 1, 1, 3);
    linia->addWidget(edit(edDoZSMOPL, "DoZSMOPL", "DoZSMOPL", dsPozycjeObrotu), 4, 4, 1, 3);
    edOpisFaktury->SetReadOnly(true);
    edDoZSMOPL->SetReadOnly(true);

    pmProdukt = new QMenu(this);
    pmProdukt->setObjectName(QStringLiteral("pmProdukt"));
    const auto produkt = [this](const char* tekst, std::function<void()> f) {
        QAction* a = pmProdukt->addAction(QString::fromUtf8(tekst));
        connect(a, &QAction::triggered, this, [f] { RunReported(f); });
        return a;
    };
    produkt("Istniejący produkt", [this] { WyborProduktu(false); });
    produkt("Produkt ze wskazanej grupy", [this] { WyborProduktu(true); });
    const auto nowy = [this](int tryb) {
        if (NowyProdukt(tryb))
            WybranoProdukt(TfrmProduktyMagazynuTemplate::WybranyProdukt,
                           TfrmProduktyMagazynuTemplate::WybranyMaterial,
                           TfrmProduktyMagazynuTemplate::WybranyOpisProduktu);
    };
    produkt("Nowy produkt", [nowy] { nowy(1); });
    produkt("Nowy produkt ze wskazanej grupy", [nowy] { nowy(2); });

    tsDekretacja = new QWidget(pcDokument);
    tsDekretacja->setObjectName(QStringLiteral("tsDekretacja"));
    pcDokument->addTab(tsDekretacja, QStringLiteral("Dekretacja"));
    auto* dekretacja = new QVBoxLayout(tsDekretacja);
    // The accounting document's totals; they turn red while they do not balance.
    auto* sumy = new QHBoxLayout();
    dekretacja->addLayout(sumy);
    for (const auto& [e, pole, etykieta] :
         {std::tuple{&edWinien, "WINIEN", "Winien"}, std::tuple{&edMa, "MA", "Ma"}}) {
        sumy->addWidget(new QLabel(QString::fromLatin1(etykieta), tsDekretacja));
        sumy->addWidget(edit(*e, pole, pole, dsDokumenty));
        (*e)->SetReadOnly(true);
    }
    sumy->addStretch(1);
    FKolorSumy = edWinien->palette().color(QPalette::Text);
    pnPozycjePK = new QWidget(tsDekretacja);
    pnPozycjePK->setObjectName(QStringLiteral("pnPozycjePK"));
    auto* pk = new QVBoxLayout(pnPozycjePK);
    rmkPolecenieKsiegowania = new TrmkPolecenieKsiegowania(pnPozycjePK);
    pk->addWidget(rmkPolecenieKsiegowania);
    dekretacja->addWidget(pnPozycjePK);
    pnPozycjePK->setVisible(false);

    pmNaglowek = new QMenu(this);
    pmNaglowek->setObjectName(QStringLiteral("pmNaglowek"));
    pmNaglowek->addActions({actOMNowy, actOMKorekta, actOMSzukaj, actOMZapisz, actOMAnuluj, actOMUsun});
    if (actAkceptacja)
        pmNaglowek->addAction(actAkceptacja);
    pmNaglowek->addActions({actOMWyczysc, actOMDrukuj, actOMPobierzDaneKorekty});
    pmNaglowek->addSeparator();
    pmNaglowek->addActions({actPONowa, actPOZapisz, actPOAnuluj, actPOUsun});
    pmNaglowek->addSeparator();
    // The posting actions, shown with the posting view only.
    for (QAction* a :
         std::initializer_list<QAction*>{actDekretacjaDokumentu, actPKUsun, actPozDokNowa, actPozDokZapisz,
                                         actPozDokAnuluj, actPozDokUsun, actPrzenumerowaniePozycji,
                                         actUzgodnienieObrotow, actDefinicjaDekretacji, actDrukujPK})
        if (a)
            pmNaglowek->addAction(a);
    // The register, year and month change only while no document is shown or edited.
    if (actSterowanieDostepne)
        for (QWidget* c : std::initializer_list<QWidget*>{cbRejestr, cbLata, cbMiesiace})
            actSterowanieDostepne->RegisterControl(c);
    // A line's stock record opens with a double click on the grid or the product.
    connect(grPozycje, &QAbstractItemView::doubleClicked, this,
            [this] { RunReported([this] { DwuklikPozycji(); }); });
    edProdukt->installEventFilter(this);

    // A change of the lines closes the stock window; another current line shows its expiry.
    dsPozycjeObrotu->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (FUstawianie)
            return;
        PoZmianieDanychPozycji();
        if (pole)
            return;
        const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
        if (!MaWiersz(p) || p->State() != KvnDataSetState::Browse)
            return;
        const KvnField* w = p->FindField(QStringLiteral("Data_waznosci"));
        if (w && w->AsDateTime().isValid() && w->AsDateTime().date() > QDate(1900, 1, 1))
            edWaznosc->setDate(w->AsDateTime().date());
        else
            CzyscDatyWaznosci();
    };
}

// --- Installation, rights and period ---------------------------------------------------------------

int TfrmObrotyMagazynuTemplate::ApteczkaSzpitalna() {
    return TdmDokumentyMagazynowe::ApteczkaSzpitalna(Baza());
}

void TfrmObrotyMagazynuTemplate::PrawaMagazynu(int AMagazyn, QString& APrawoPK, QString& APrawoAkceptacji,
                                               QString& APrawoObrotow) {
    TdmDataBase& db = Baza();
    if (TKvnSystemData::Program().UserId.trimmed().toUpper() == u"SYSDBA") {
        APrawoPK = QStringLiteral("NEW");
        APrawoObrotow = QStringLiteral("NEW");
        APrawoAkceptacji = QStringLiteral("YES");
        return;
    }
    const QString g = TdmDokumentyMagazynowe::GrupaZakladu(db, AMagazyn);
    const int zaklad = g == u"T" ? 0 : AMagazyn;
    const QString zakladka = g == u"T" ? QStringLiteral("MEDYCYNA") : ZakladkaGrupy(g);
    const auto prawo = [&](const char* nazwa) {
        return TdmDokumentyMagazynowe::PrawoOsoby(db, TKvnSystemData::Program().UserKey, zaklad, zakladka,
                                                  QString::fromLatin1(nazwa));
    };
    APrawoPK = prawo("PKMAGAZYNU");
    APrawoAkceptacji = prawo("AKCMAGAZYNU");
    APrawoObrotow = prawo("OBROTYMAGAZYNU");
}

void TfrmObrotyMagazynuTemplate::PierwszaInstalacja() {
    // 1.
    TfrmDokumentyMagazynoweTemplate::PierwszaInstalacja();
    SetMagazyn(objFinanse() ? objFinanse()->Zaklad() : 0);
    dmDokumentyMagazynowe()->dmDokumentyKsiegowe = dmDokumentyKsiegowe();
    // 2.
    const QDate dzis = QDate::currentDate();
    cbLata->setCurrentIndex(cbLata->findData(dzis.year()));
    cbMiesiace->setCurrentIndex(cbMiesiace->findData(dzis.month()));
    if (cbRejestr->count() > 0)
        cbRejestr->setCurrentIndex(0);
    // 3.
    rmkPolecenieKsiegowania->Instalacja(objFinanse(), dmDokumentyKsiegowe());
    // 4.
    if (TKvnGridColumn* k = grPozycje->ColumnByFieldName(QStringLiteral("OpisPacjenta")))
        k->Visible = TypMaterialu() == u"L";
    // 5.
    const bool przychod = Przych_rozch() == u"+";
    lbOdbierajacy->setText(przychod ? QStringLiteral("Przyjmuje") : QStringLiteral("Wydaje"));
    // Read from the direction, not from the label: before the window is first shown no child of
    // it counts as visible, and the box would stay hidden beside its label.
    const bool osoba = przychod || Przych_rozch() == u"-";
    lbOdbierajacy->setVisible(osoba);
    edOdbierajacy->setVisible(osoba);
    // 6.
    for (const char* pole : {"OrygIloscOpak", "ORYGWARTOSC"})
        if (TKvnGridColumn* k = grPozycje->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = false;
    grPozycje->ColumnsChanged();
    // 7.
    if (Typ == u"E" || Typ == u"M") {
        PrawaMagazynu(Magazyn(), FPrawoPK, FPrawoAkceptacji, FPrawoObrotow);
        // These registers carry no rights of their own: the store's are the register's, so that
        // the reservation lets a user with EDIT or more write.
        PrawaDoRejestru = FPrawoPK;
        PrawaDoAkceptacji = FPrawoAkceptacji;
        PrawaDodatkowe = FPrawoObrotow;
        for (const char* poziom : {"SEEK", "EDIT", "NEW"}) {
            const bool pk = PrawoMagazynuSiega(FPrawoPK, QString::fromLatin1(poziom));
            const bool dod = PrawoMagazynuSiega(FPrawoObrotow, QString::fromLatin1(poziom));
            SetUserState(QString::fromLatin1(poziom), pk || dod);
            SetUserState(QStringLiteral("PK") + QString::fromLatin1(poziom), pk);
            SetUserState(QStringLiteral("DOD") + QString::fromLatin1(poziom), dod);
        }
        SetUserState(QStringLiteral("AKCEPTACJA"), FPrawoAkceptacji.trimmed().toUpper() == u"YES");
    }
    // 8.
    ZmianaRoku(cbLata->currentData().toInt());
    UstawRodzajDokumentu();
    SetMiesiac(cbMiesiace->currentData().toInt());
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::UstawRejestry(const QString& ASlownik) {
    FSlownikObrotow = ASlownik;
    cbRejestr->clear();
    for (const QString& linia :
         ASlownik.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString klucz = linia.section(u'=', 0, 0).trimmed();
        if (klucz.isEmpty())
            continue;
        const QString nazwa = linia.section(u'=', 1);
        cbRejestr->addItem(nazwa.isEmpty() ? klucz : klucz + QStringLiteral(" - ") + nazwa, klucz);
    }
    if (cbRejestr->count() > 0)
        cbRejestr->setCurrentIndex(0);
}

QString TfrmObrotyMagazynuTemplate::WartoscRejestru() const {
    return cbRejestr->currentData().toString();
}

void TfrmObrotyMagazynuTemplate::ZmianaRoku(int ARok) {
    if (ARok == Rok())
        return;
    PobierzWykazDefinicji(ARok, Typ, {});
    SetRok(ARok);
    DefinicjaKsiegowaWgRodzaju(Magazyn(), Typ_dokum(), PodTyp_dokum());
}

void TfrmObrotyMagazynuTemplate::UstawRodzajDokumentu() {
    const QString wartosc = WartoscRejestru();
    const int srednik = wartosc.indexOf(u';');
    const QString typ = srednik < 0 ? wartosc : wartosc.left(srednik);
    QString podtyp = srednik < 0 ? QString() : wartosc.mid(srednik + 1);
    if (podtyp.isEmpty() && TypMaterialu() == u"M")
        podtyp = QStringLiteral("XXX");
    if (typ == Typ_dokum() && podtyp == PodTyp_dokum())
        return;
    SetTyp_dokum(typ);
    SetPodTyp_dokum(podtyp);
    if (Rok() > 0)
        DefinicjaKsiegowaWgRodzaju(Magazyn(), typ, podtyp);
}

void TfrmObrotyMagazynuTemplate::WybierzRejestr(const QString& AWartosc) {
    WyczyscDane();
    const int i = cbRejestr->findData(AWartosc);
    if (i >= 0)
        cbRejestr->setCurrentIndex(i);
    UstawRodzajDokumentu();
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::WybierzRok(int ARok) {
    WyczyscDane();
    const int i = cbLata->findData(ARok);
    if (i < 0)
        cbLata->addItem(QString::number(ARok), ARok);
    cbLata->setCurrentIndex(cbLata->findData(ARok));
    ZmianaRoku(ARok);
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::WybierzMiesiac(int AMiesiac) {
    WyczyscDane();
    cbMiesiace->setCurrentIndex(cbMiesiace->findData(AMiesiac));
    SetMiesiac(AMiesiac);
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::OdswiezRezerwacje() {
    TfrmDokumentyMagazynoweTemplate::OdswiezRezerwacje();
    if (Rok() > 0 && !Typ_dokum().isEmpty() && !PodTyp_dokum().isEmpty())
        RezerwacjaZasobow(Rok(), Miesiac(), Typ_dokum(), PodTyp_dokum(), Magazyn(), FBiezacyDokumentObrotu);
    else
        ZwolnienieZasobow();
}

void TfrmObrotyMagazynuTemplate::SetBiezacyDokumentObrotu(int value) {
    FBiezacyDokumentObrotu = value;
    if (value > 0) {
        objMagazynu()->OtworzDokumentObrotu(value);
        if (objFinanse() && MaWiersz(dmDokumentyMagazynowe()->ObrotyMagazynu()))
            objFinanse()->SetFirma(Naglowek("FIRMA").AsInteger());
    } else {
        objMagazynu()->ZamknijDokumentObrotu();
    }
}

bool TfrmObrotyMagazynuTemplate::NowyProdukt(int) {
    return false;
}

// --- Layout and states -----------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::UstawWidokDokumentu(bool AWymus) {
    const KvnDataSet* h = dmDokumentyMagazynowe()->ObrotyMagazynu();
    const QString korekta = MaWiersz(h) ? Tekst(*h, "KOREKTA") : QString();
    if (korekta != FWidokKorekta) {
        FWidokKorekta = korekta;
        for (const char* pole : {"OrygIloscOpak", "ORYGWARTOSC"})
            if (TKvnGridColumn* k = grPozycje->ColumnByFieldName(QString::fromLatin1(pole)))
                k->Visible = korekta == u"T";
        grPozycje->ColumnsChanged();
    }
    const QString typ = Typ_dokum();
    const QString podtyp = PodTyp_dokum();
    if (!AWymus && typ == FWidokTyp && podtyp == FWidokPodtyp && Rok() == FWidokRok)
        return;
    FWidokTyp = typ;
    FWidokPodtyp = podtyp;
    FWidokRok = Rok();
    const auto jest = [&typ](std::initializer_list<const char*> typy) {
        for (const char* t : typy)
            if (typ == QLatin1String(t))
                return true;
        return false;
    };
    // 3.
    const bool pacjentIP = typ == u"IP" && podtyp == u"LPC";
    const bool kontrahent = jest({"PZ", "RW", "ZW", "MM+", "MM-", "WZ"}) || pacjentIP;
    lbFirmaZaklad->setVisible(kontrahent);
    edFirmaZaklad->setVisible(kontrahent);
    if (typ == u"PZ" || typ == u"WZ") {
        lbFirmaZaklad->setText(typ == u"PZ" ? QStringLiteral("Sprzedawca") : QStringLiteral("Firma"));
        edFirmaZaklad->SetDataField(QStringLiteral("FIRMA"));
        edFirmaZaklad->DescriptionDataField = QStringLiteral("OpisFirmy");
    } else if (pacjentIP) {
        lbFirmaZaklad->setText(QStringLiteral("Pacjent"));
        edFirmaZaklad->SetDataField(QStringLiteral("PACJENT"));
        edFirmaZaklad->DescriptionDataField = QStringLiteral("OpisPacjenta");
    } else {
        lbFirmaZaklad->setText(QStringLiteral("Zakład"));
        edFirmaZaklad->SetDataField(QStringLiteral("ZAKLAD_PRZYJ"));
        edFirmaZaklad->DescriptionDataField = QStringLiteral("OpisZakladu_przyj");
    }
    // 4.
    lbPobral->setText(Przych_rozch() == u"+" ? QStringLiteral("Zwraca") : QStringLiteral("Odbiera"));
    const bool drugaOsoba = jest({"RW", "ZW", "MM+", "MM-"});
    lbPobral->setVisible(drugaOsoba);
    edPobral->setVisible(drugaOsoba);
    // 5.
    const auto strona = [this](QWidget* w, bool widoczna) {
        pcDokument->setTabVisible(pcDokument->indexOf(w), widoczna);
    };
    strona(tsOgolne, typ != u"SL");
    strona(tsDodatkowe, typ == u"PZ" || (typ == u"MM-" && podtyp == u"PNO"));
    edFaktura->setVisible(typ == u"PZ");
    edUmowa->setVisible(typ == u"PZ");
    edDataPlat->setVisible(typ == u"PZ" && podtyp != u"DRY");
    edZamowienie->setVisible(typ == u"MM-" && podtyp == u"PNO");
    edPacjent->setVisible(typ == u"PZ" && podtyp == u"IMD");
    strona(tsZlecenie, (typ == u"RW" || typ == u"ZW") && TypMaterialu() == u"M");
    // 6.
    actImportMM->setVisible(typ == u"MM+");
    // 7.
    FWidokKsiegowy = DefinicjaDokKsiegowego() > 0 && PrawoMagazynuSiega(FPrawoPK, QStringLiteral("SEEK"));
    for (QAction* a : std::initializer_list<QAction*>{
             actPozDokNowa, actPozDokZapisz, actPozDokAnuluj, actPozDokUsun, actPrzenumerowaniePozycji,
             actUzgodnienieObrotow, actDefinicjaDekretacji, actDrukujPK, actDekretacjaDokumentu, actPKUsun})
        if (a)
            a->setVisible(FWidokKsiegowy);
    strona(tsDekretacja, FWidokKsiegowy);
    pnPozycjePK->setVisible(FWidokKsiegowy);
    WidokDekretacji = FWidokKsiegowy;
}

void TfrmObrotyMagazynuTemplate::KvnTestForm() {
    TfrmDokumentyMagazynoweTemplate::KvnTestForm();
    if (!Installed())
        return;
    UstawWidokDokumentu(false);
    if (!pcDokument->isTabVisible(pcDokument->currentIndex()))
        pcDokument->setCurrentWidget(tsOgolne);
    const KvnDataSet* h = dmDokumentyMagazynowe()->ObrotyMagazynu();
    const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    const bool jestObrot = MaWiersz(h);
    const bool pozycje = MaWiersz(p) && p->State() != KvnDataSetState::Insert;
    const bool naglowekEdytowalny = actOMCanEdit->KvnActionActive();
    const bool sprzedawcy = Typ_dokum() == u"PZ" || Typ_dokum() == u"WZ";
    edFirmaZaklad->LeftButton()->setVisible((naglowekEdytowalny && !pozycje) ||
                                            (sprzedawcy && jestObrot && Naglowek("FIRMA").AsInteger() > 0));
    edPacjent->LeftButton()->setVisible(naglowekEdytowalny && !pozycje);
    edOdbierajacy->LeftButton()->setVisible(naglowekEdytowalny);
    edPobral->LeftButton()->setVisible(naglowekEdytowalny);
    edOryginal->LeftButton()->setVisible(GetFormState(QStringLiteral("OMCANEDIT")) &&
                                         GetFormState(QStringLiteral("DOKUMENTKOREKTY")) && !pozycje);
    const bool wstawiana = MaWiersz(p) && p->State() == KvnDataSetState::Insert;
    edProdukt->LeftButton()->setVisible(wstawiana);
    btnSeria->setVisible(Przych_rozch() == u"+" && wstawiana && !pmSerie->isEmpty());
    cbKorekta->setEnabled(naglowekEdytowalny && !pozycje);
    // The read-only switches of the header's and the line's controls.
    for (TKvnControl* c : std::initializer_list<TKvnControl*>{
             edNrDokum, edDataWyst, edOpis, edDane, edFaktura, edUmowa, edDataPlat, edZamowienie, edZlecenie,
             edFirmaZaklad, edOdbierajacy, edPobral, edPacjent, edOryginal})
        c->SetReadOnly(!naglowekEdytowalny);
    const bool liniaEdytowalna = actPOCanEdit->KvnActionActive() || wstawiana;
    std::vector<TKvnDBEdit*> linia{edIloscOpak, edIlosc};
    // Issue prices come from the batches; a revaluation's old price from the record.
    if (Przych_rozch() != u"-")
        linia.insert(linia.end(), {edCena, edWartosc});
    if (Przych_rozch() == u"+")
        linia.push_back(edCenaOpak);
    for (TKvnDBEdit* e : linia)
        e->SetReadOnly(!liniaEdytowalna);
    const bool seria = actSeriaKodWaznoscCanEdit->KvnActionActive();
    edSeria->setReadOnly(!seria);
    edKodKreskowy->setReadOnly(!seria);
    edWaznosc->setReadOnly(!seria);
    const KvnDataSet* dk = dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const bool niezgodne = MaWiersz(dk) && RoundValue(dk->FieldByName(QStringLiteral("WINIEN")).AsFloat() -
                                                          dk->FieldByName(QStringLiteral("MA")).AsFloat(),
                                                      2) != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edWinien, edMa}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, niezgodne ? QColor(Qt::red) : FKolorSumy);
        w->setPalette(p);
    }
    FUstawianie = true;
    cbKorekta->setChecked(jestObrot && Naglowek("KOREKTA").AsString() == u"T");
    FUstawianie = false;
    rmkPolecenieKsiegowania->Testowanie(
        actEdycjaPozycjiDostepna && actEdycjaPozycjiDostepna->KvnActionActive(),
        actEdycjaPozycjiAutomatuDostepna && actEdycjaPozycjiAutomatuDostepna->KvnActionActive(),
        actEdycjaNowejPozycjiDostepna && actEdycjaNowejPozycjiDostepna->KvnActionActive(),
        KontoRozrachunkowe());
}

// --- Opening and clearing --------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::OtworzDokumentMagazynowy(const QString& ATyp, const QString& APodtyp,
                                                          int AKlucz, int AMiesiac, int ARok) {
    // 1.
    WyczyscDane();
    // 2.
    const QString wartosc =
        TypMaterialu() == u"M" ? ATyp.trimmed() : ATyp.trimmed() + u';' + APodtyp.trimmed();
    const int i = cbRejestr->findData(wartosc);
    if (i >= 0)
        cbRejestr->setCurrentIndex(i);
    if (cbLata->findData(ARok) < 0)
        cbLata->addItem(QString::number(ARok), ARok);
    cbLata->setCurrentIndex(cbLata->findData(ARok));
    cbMiesiace->setCurrentIndex(cbMiesiace->findData(AMiesiac));
    // 3.
    UstawRodzajDokumentu();
    ZmianaRoku(ARok);
    SetMiesiac(AMiesiac);
    UstawWidokDokumentu(true);
    // 4.
    SetBiezacyDokumentObrotu(AKlucz);
    // 5.
    DokumentWgOryginalu(ARok, AMiesiac, AKlucz);
    // 6.
    if (AKlucz > 0 && BiezacyDokument() <= 0 && DefinicjaDokKsiegowego() > 0 && !TylkoDoOdczytu())
        WTransakcji([this] { UtworzDokumentKsiegowy(); });
    // 7.
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::DokumentWybrany(KvnDataSet* ADataSet) {
    TfrmDokumentyMagazynoweTemplate::DokumentWybrany(ADataSet);
    if (!ADataSet)
        return;
    OtworzDokumentMagazynowy(TekstJesliJest(*ADataSet, QStringLiteral("Typ_dokum")),
                             TekstJesliJest(*ADataSet, QStringLiteral("PodTyp_dokum")),
                             LiczbaJesliJest(*ADataSet, QStringLiteral("klucz")),
                             LiczbaJesliJest(*ADataSet, QStringLiteral("miesiac")),
                             LiczbaJesliJest(*ADataSet, QStringLiteral("rok")));
}

void TfrmObrotyMagazynuTemplate::WyczyscDane() {
    PoZmianieDanychPozycji();
    TfrmDokumentyMagazynoweTemplate::WyczyscDane();
    SetBiezacyDokumentObrotu(0);
    FProdukt = 0;
    FMaterial = 0;
    FSerieIKody.clear();
    PrzebudujMenuSerii();
}

void TfrmObrotyMagazynuTemplate::DwuklikPozycji() {
    if (!Installed() || GetFormState(QStringLiteral("EDIT")) ||
        !MaWiersz(dmDokumentyMagazynowe()->PozycjaObrotu()))
        return;
    PokazStanPozycji();
}

bool TfrmObrotyMagazynuTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edProdukt && event->type() == QEvent::MouseButtonDblClick)
        RunReported([this] { DwuklikPozycji(); });
    return TfrmDokumentyMagazynoweTemplate::eventFilter(watched, event);
}

void TfrmObrotyMagazynuTemplate::UtworzDokumentKsiegowy() {
    TdmDokumentyKsiegowe* dk = dmDokumentyKsiegowe();
    if (DefinicjaDokKsiegowego() <= 0 || BiezacyDokument() > 0 || FBiezacyDokumentObrotu <= 0)
        return;
    SetBiezacyDokument(0);
    KvnDataSet& d = *dk->DokumentyKsiegowe();
    if (!MaWiersz(d))
        return;
    DoEdycji(d);
    dk->PobierzNumerDokumentu();
    d.FieldByName(QStringLiteral("ORYGINAL")).SetAsInteger(FBiezacyDokumentObrotu);
    d.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(Magazyn());
    d.FieldByName(QStringLiteral("SYMBOL")).SetAsString(Naglowek("OpisDokumentu").AsString());
    dk->DokumentyZapisz();
    OdswiezRezerwacje();
}

// --- Header actions --------------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::SzukajDokumentu() {
    dmDokumentyKsiegowe()->TestPoprawnosciDanych();
    OpenForm(skDokumentyMagazynowe,
             {.Kontekst = TKontekstWyboruDokumentuApteczki{.Dokumenty = dmDokumentyMagazynowe(),
                                                           .Rejestry = FSlownikObrotow,
                                                           .Rok = QString::number(Rok()),
                                                           .Miesiac = QString::number(Miesiac()),
                                                           .Rejestr = WartoscRejestru()},
              .MasterForm = this,
              .OnSetResult = [this](QObject*, KvnDataSet* wiersz) { DokumentWybrany(wiersz); }});
}

void TfrmObrotyMagazynuTemplate::NowyDokument(bool AKorekta) {
    WyczyscDane();
    UstawRodzajDokumentu();
    // The header is written by its save: a cancel leaves no empty numbered document behind.
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    const int klucz = dm->ObrotyMagazynuAppend(true);
    dm->PozycjaObrotuOtworz(klucz);
    Naglowek("ODBIERAJACY").SetAsInteger(TKvnSystemData::Program().UserKey);
    if (AKorekta)
        Naglowek("KOREKTA").SetAsString(QStringLiteral("T"));
    OdswiezRezerwacje();
}

void TfrmObrotyMagazynuTemplate::AnulujDokument() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    const bool nowy = dm->ObrotyMagazynu()->State() == KvnDataSetState::Insert;
    dm->ObrotyMagazynuAnuluj();
    if (nowy) {
        WyczyscDane();
        OdswiezRezerwacje();
    } else if (objFinanse() && MaWiersz(dm->ObrotyMagazynu())) {
        objFinanse()->SetFirma(Naglowek("FIRMA").AsInteger());
    }
}

void TfrmObrotyMagazynuTemplate::TestyZapisuDokumentu() {
    const KvnDataSet& h = *dmDokumentyMagazynowe()->ObrotyMagazynu();
    const QString typ = Tekst(h, "TYP_DOKUM");
    const QString podtyp = Tekst(h, "PODTYP_DOKUM");
    const int zaklad = Liczba(h, "ZAKLAD_PRZYJ");
    const int firma = Liczba(h, "FIRMA");
    if ((typ == u"ZW" || typ == u"MM+") && zaklad <= 0)
        throw EKvnError(QStringLiteral("Brak jednostki organizacyjnej"));
    if (typ == u"PZ" && firma <= 0)
        throw EKvnError(QStringLiteral("Brak danych sprzedawcy"));
    if (((typ == u"PZ" && podtyp == u"IMD") || (typ == u"IP" && podtyp == u"LPC")) &&
        Liczba(h, "PACJENT") <= 0)
        throw EKvnError(QStringLiteral("Brak danych pacjenta"));
    if ((typ == u"RW" || typ == u"MM-") && zaklad <= 0)
        throw EKvnError(QStringLiteral("Brak jednostki organizacyjnej"));
    if (typ == u"WZ" && firma <= 0)
        throw EKvnError(QStringLiteral("Brak firmy"));
    const QString faktura = Tekst(h, "FAKTURA");
    if (firma > 0 && !faktura.isEmpty()) {
        if (dmDokumentyMagazynowe()->FakturaFirmyWRoku(Liczba(h, "KLUCZ"), Liczba(h, "ROK"), firma,
                                                       faktura) &&
            !QuestionLines({QStringLiteral("UWAGA"),
                            QStringLiteral("Istnieje już podany numer faktury dla firmy w bieżącym roku"),
                            QStringLiteral("Czy NA PEWNO kontynuować zapis ?")}))
            throw EKvnAbort();
    }
}

void TfrmObrotyMagazynuTemplate::ZapiszDokumentWTransakcji() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    KvnDataSet& h = *dm->ObrotyMagazynu();
    // A new document's values, to start it again as it was when its save is rolled back after
    // the header was written.
    QVariantList nowy;
    if (h.State() == KvnDataSetState::Insert)
        for (const KvnField* f : h.Fields())
            nowy << (f->FieldKind() == KvnFieldKind::Data ? f->AsVariant() : QVariant());
    WTransakcji([this] { ZapiszDokument(); },
                [this] {
                    if (objFinanse())
                        objFinanse()->SetFirma(MaWiersz(dmDokumentyMagazynowe()->ObrotyMagazynu())
                                                   ? Naglowek("FIRMA").AsInteger()
                                                   : 0);
                    OdswiezRezerwacje();
                },
                [this, dm, &h, nowy] {
                    if (nowy.isEmpty() || Edytowany(h))
                        return;
                    FBiezacyDokumentObrotu = 0;
                    dm->ObrotyMagazynuAppend(true);
                    for (int i = 0; i < h.FieldCount() && i < nowy.size(); ++i)
                        if (h.Field(i)->FieldKind() == KvnFieldKind::Data && !nowy[i].isNull())
                            h.Field(i)->SetAsVariant(nowy[i]);
                    dm->PozycjaObrotuOtworz(Naglowek("KLUCZ").AsInteger());
                });
}

void TfrmObrotyMagazynuTemplate::ZapiszDokument() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    if (!dm->ObrotEdytowany())
        return;
    KvnWaitCursor kursor;
    const bool nowy = dm->ObrotyMagazynu()->State() == KvnDataSetState::Insert;
    // 1.
    dm->ObrotyMagazynuZapisz();
    if (nowy) {
        FBiezacyDokumentObrotu = Naglowek("KLUCZ").AsInteger();
        dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu);
    } else if (!MaWiersz(dm->PozycjaObrotu())) {
        dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu);
    }
    // 2.
    UtworzDokumentKsiegowy();
    // 3.
    dm->DekretujDokumentObrotu(FBiezacyDokumentObrotu);
    // 4.
    KvnDataSet* dk = dmDokumentyKsiegowe()->DokumentyKsiegowe();
    if (BiezacyDokument() > 0 && MaWiersz(dk)) {
        const QString opis = Naglowek("OPIS").AsString();
        const QString symbol = Naglowek("OpisDokumentu").AsString();
        if (Tekst(*dk, "OPIS") != opis.trimmed() || Tekst(*dk, "SYMBOL") != symbol.trimmed()) {
            DoEdycji(*dk);
            dk->FieldByName(QStringLiteral("OPIS")).SetAsString(opis);
            dk->FieldByName(QStringLiteral("SYMBOL")).SetAsString(symbol);
            dmDokumentyKsiegowe()->DokumentyZapisz();
        }
    }
}

void TfrmObrotyMagazynuTemplate::TestyUsunieciaDokumentu() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    if (Typ_dokum() == u"WZ" && dm->DokumentZafakturowany(FBiezacyDokumentObrotu))
        throw EKvnError(QStringLiteral("Wystawiono fakturę do bieżącego dokumentu"));
    KvnDataSet* p = dm->PozycjaObrotu();
    if (MaWiersz(p)) {
        if (!Question(QStringLiteral("Dokument nie jest pusty, czy na pewno go usunąć ?")))
            throw EKvnAbort();
        if (Przych_rozch() == u"+") {
            // Read from the database: the lines shown may be older than another workstation's issue.
            if (const int klucz = dm->PierwszaWydanaPartia(FBiezacyDokumentObrotu); klucz > 0) {
                QString opis;
                if (p->Locate(QStringLiteral("KLUCZ"), klucz))
                    opis = p->FindField(QStringLiteral("OpisPelny"))
                               ? Tekst(*p, "OpisPelny")
                               : TekstJesliJest(*p, QStringLiteral("OpisPozycji"));
                throw EKvnError(QStringLiteral("Występują rozchody z bieżącej partii przychodu\n\rdla : ") +
                                opis);
            }
        }
    } else if (!Question(QStringLiteral("Czy usunąć dokument ?"))) {
        throw EKvnAbort();
    }
}

void TfrmObrotyMagazynuTemplate::UsunDokument() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    KvnDataSet* p = dm->PozycjaObrotu();
    p->DisableControls();
    const auto wlacz = qScopeGuard([p] { p->EnableControls(); });
    if (dm->ObrotEdytowany())
        dm->ObrotyMagazynuAnuluj();
    while (MaWiersz(p)) {
        p->First();
        dm->PozycjaObrotuUsun(false);
    }
    dm->ObrotyMagazynuUsun(FBiezacyDokumentObrotu);
    if (BiezacyDokument() > 0)
        dmDokumentyKsiegowe()->DokumentyUsun();
    PoWyczyszczeniuDanych();
}

void TfrmObrotyMagazynuTemplate::WyborOryginalu() {
    TdmDokumentyMagazynowe wszystkie;
    wszystkie.TypMaterialu = TypMaterialu();
    wszystkie.Przych_rozch = Przych_rozch();
    wszystkie.Typ_dokum = Typ_dokum();
    wszystkie.PodTyp_dokum = PodTyp_dokum();
    wszystkie.Rok = Rok();
    wszystkie.Miesiac = Miesiac();
    QPointer<TskDokumentyMagazynowe> wybor;
    const auto zwolnij = qScopeGuard([&wybor] { ReleaseForm(wybor); });
    OpenForm(wybor, {.Kontekst = TKontekstWyboruDokumentuApteczki{.Dokumenty = &wszystkie,
                                                                  .Rejestry = FSlownikObrotow,
                                                                  .Rok = QString::number(Rok()),
                                                                  .Miesiac = QString::number(Miesiac()),
                                                                  .Rejestr = WartoscRejestru(),
                                                                  .RejestrStaly = true,
                                                                  .Firma = Naglowek("FIRMA").AsInteger(),
                                                                  .PokazBledy = true},
                     .Modal = true,
                     .MasterForm = this,
                     .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                         if (wiersz)
                             WybranoOryginal(*wiersz);
                     }});
}

void TfrmObrotyMagazynuTemplate::WybranoOryginal(const KvnDataSet& w) {
    const int klucz = LiczbaJesliJest(w, QStringLiteral("klucz"));
    const auto liczba = [&w](const char* pole) { return LiczbaJesliJest(w, QString::fromLatin1(pole)); };
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    // 1. to 3.
    int mm = liczba("Dokument_mm");
    int faktura = liczba("Do_faktury");
    if (!w.FindField(QStringLiteral("Dokument_mm")) || !w.FindField(QStringLiteral("Do_faktury"))) {
        if (const auto zrodlo = dm->ZrodloDokumentu(klucz)) {
            mm = zrodlo->Dokument_mm;
            faktura = zrodlo->Do_faktury;
        }
    }
    if (mm > 0 || faktura > 0)
        throw EKvnError(QStringLiteral("Wybrany dokument powstał automatycznie"));
    if (dm->DokumentKorygowany(klucz))
        throw EKvnError(QStringLiteral("Wybrany dokument był już korygowany"));
    if (dm->DokumentPrzyjetyMM(klucz))
        throw EKvnError(QStringLiteral("Z wybranego dokumentu utworzono MM+"));
    // 4.
    const auto oryginal = dm->DaneOryginalu(klucz);
    const TdmDokumentyMagazynowe::TDaneOryginalu o =
        oryginal.value_or(TdmDokumentyMagazynowe::TDaneOryginalu{});
    EdycjaNaglowka();
    KvnDataSet& h = *dm->ObrotyMagazynu();
    h.FieldByName(QStringLiteral("ORYGKLUCZ")).SetAsInteger(klucz);
    const std::pair<const char*, int> przejete[] = {
        {"ZAKLAD_PRZYJ", o.Zaklad_przyj}, {"FIRMA", o.Firma}, {"PACJENT", o.Pacjent}, {"POBYT", o.Pobyt}};
    for (const auto& [pole, v] : przejete)
        UstawLubWyczysc(h, pole, v > 0 ? QVariant(v) : QVariant());
    const std::pair<const char*, int> osoby[] = {{"ODBIERAJACY", o.Odbierajacy}, {"POBRAL", o.Pobral}};
    for (const auto& [pole, v] : osoby)
        if (v > 0 && h.FieldByName(QString::fromLatin1(pole)).AsInteger() <= 0)
            h.FieldByName(QString::fromLatin1(pole)).SetAsInteger(v);
    if ((Typ_dokum() == u"RW" || Typ_dokum() == u"ZW") && oryginal)
        h.FieldByName(QStringLiteral("PODTYP_DOKUM")).SetAsString(o.Podtyp_dokum);
}

// --- Counterparty and persons ----------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::WyborKontrahenta() {
    if (!objFinanse())
        return;
    SeekResultKey = 0;
    if (!OpenForm(objFinanse()->skFirmy, {.Modal = true, .MasterForm = this}) || SeekResultKey <= 0)
        return;
    EdycjaNaglowka();
    Naglowek("FIRMA").SetAsInteger(SeekResultKey);
    objFinanse()->SetFirma(SeekResultKey);
}

void TfrmObrotyMagazynuTemplate::NowyKontrahent() {
    if (!objFinanse())
        return;
    const int poprzednia = objFinanse()->Firma();
    int nowa = 0;
    if (OknoFirmy) {
        nowa = OknoFirmy(*this, 0);
    } else {
        objFinanse()->SetFirma(-1);
        QPointer<TfrmFirmy> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        KluczNowejFirmy = 0;
        const bool ok =
            OpenForm(okno, {.Args = {0}, .Modal = true, .DeleteAfterClose = true, .MasterForm = this});
        nowa = ok ? KluczNowejFirmy : 0;
    }
    if (nowa <= 0) {
        objFinanse()->SetFirma(poprzednia);
        return;
    }
    EdycjaNaglowka();
    Naglowek("FIRMA").SetAsInteger(nowa);
    objFinanse()->SetFirma(nowa);
}

void TfrmObrotyMagazynuTemplate::EdycjaKontrahenta() {
    const int firma = Naglowek("FIRMA").AsInteger();
    if (firma < 1)
        return;
    if (OknoFirmy) {
        OknoFirmy(*this, firma);
        return;
    }
    QPointer<TfrmFirmy> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {firma}, .Modal = true, .DeleteAfterClose = true, .MasterForm = this});
}

void TfrmObrotyMagazynuTemplate::WyborOsoby(const QString& APole) {
    if (!objFinanse())
        return;
    SeekResultKey = 0;
    if (!OpenForm(objFinanse()->skOsoby, {.Modal = true, .MasterForm = this}) || SeekResultKey <= 0)
        return;
    EdycjaNaglowka();
    dmDokumentyMagazynowe()->ObrotyMagazynu()->FieldByName(APole).SetAsInteger(SeekResultKey);
}

void TfrmObrotyMagazynuTemplate::WyborZakladu() {
    if (!objFinanse())
        return;
    SeekResultKey = 0;
    if (!OpenForm(objFinanse()->skZaklady,
                  {.Args = {QChar(), false, Podmiot(), false}, .Modal = true, .MasterForm = this}) ||
        SeekResultKey <= 0)
        return;
    EdycjaNaglowka();
    Naglowek("ZAKLAD_PRZYJ").SetAsInteger(SeekResultKey);
}

void TfrmObrotyMagazynuTemplate::WyborPacjenta() {
    if (!objFinanse())
        return;
    SeekResultKey = 0;
    if (!OpenForm(objFinanse()->skPacjenci, {.Modal = true, .MasterForm = this}) || SeekResultKey <= 0)
        return;
    EdycjaNaglowka();
    Naglowek("PACJENT").SetAsInteger(SeekResultKey);
}

// --- Transactions ----------------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::WTransakcji(const std::function<void()>& AWewnatrz,
                                             const std::function<void()>& APoZatwierdzeniu,
                                             const std::function<void()>& APoWycofaniu) {
    TdmDataBase& db = Baza();
    if (db.InTransaction()) {
        AWewnatrz();
        if (APoZatwierdzeniu)
            APoZatwierdzeniu();
        return;
    }
    db.StartTransaction();
    try {
        AWewnatrz();
        db.CommitTransaction();
    } catch (...) {
        db.RollbackTransaction();
        if (APoWycofaniu)
            APoWycofaniu();
        throw;
    }
    if (APoZatwierdzeniu)
        APoZatwierdzeniu();
}
