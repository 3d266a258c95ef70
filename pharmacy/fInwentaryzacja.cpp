#include "pharmacy/fInwentaryzacja.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/dInwentaryzacja.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/pDokumentInwentaryzacyjny.h"
#include "pharmacy/sInwentaryzacja.h"
#include "pharmacy/wPrzeksiegowanieRoznicInwent.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/units/dmZaklady.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QString Stany(const char* forma, const char* uzytkownik = nullptr) {
    QString s = QStringLiteral("[FORM]\n") + QString::fromLatin1(forma).replace(u' ', u'\n') + u'\n';
    if (uzytkownik)
        s += QStringLiteral("[USER]\n") + QString::fromLatin1(uzytkownik) + u'\n';
    return s;
}

} // namespace

QString PrawoDoRejestruMagazynu(const QString& AGrupa, int AZaklad, const QString& ABezZakladki) {
    TKvnProgram* program = TKvnProgram::Current();
    if (program && program->UserId.toUpper() == u"SYSDBA")
        return QStringLiteral("NEW");
    const QString grupa = AGrupa.trimmed().toUpper();
    const struct {
        const char* grupa;
        const char* zakladka;
    } zakladki[] = {{"T", "MEDYCYNA"},       {"R", "REJESTRACJA"}, {"I", "WROTNII"},     {"O", "ODDZIALY"},
                    {"B", "BLOKOPERACYJNY"}, {"P", "GABINETY"},    {"D", "DIAGNOSTYKA"}, {"Z", "ZABIEGI"}};
    QString zakladka = ABezZakladki;
    for (const auto& z : zakladki)
        if (grupa == QString::fromLatin1(z.grupa))
            zakladka = QString::fromLatin1(z.zakladka);
    if (zakladka.isEmpty())
        return {};
    const int dotyczy = grupa == u"T" ? 0 : AZaklad;
    return TdmDokumentyMagazynowe::PrawoOsoby(TdmDataBase::GlobalRequired(), program ? program->UserKey : 0,
                                              dotyczy, zakladka, QStringLiteral("OBROTYMAGAZYNU"))
        .toUpper();
}

bool PrawoRejestruObejmuje(const QString& APrawo, const QString& APoziom) {
    // Whole values of the level list: an empty right or a fragment of a level grants nothing.
    static const QStringList seek{QStringLiteral("SEEK"), QStringLiteral("EDIT"), QStringLiteral("NEW")};
    static const QStringList edit{QStringLiteral("EDIT"), QStringLiteral("NEW")};
    static const QStringList nowy{QStringLiteral("NEW")};
    const QStringList& poziomy = APoziom == u"SEEK" ? seek : APoziom == u"EDIT" ? edit : nowy;
    return !APrawo.isEmpty() && poziomy.contains(APrawo);
}

QString PrawoDoRejestruZakladu(int AZaklad, const QString& ABezZakladki) {
    return PrawoDoRejestruMagazynu(
        TdmDokumentyMagazynowe::GrupaZakladu(TdmDataBase::GlobalRequired(), AZaklad), AZaklad, ABezZakladki);
}

TfrmInwentaryzacja::TfrmInwentaryzacja(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Inwentaryzacja stanów magazynowych"));
    BudujOkno();
    BudujAkcje();
}

TfrmInwentaryzacja::~TfrmInwentaryzacja() {
    ReleaseForm(FskInwentaryzacja);
    ReleaseForm(FskStany);
    if (FfrmStany)
        delete FfrmStany.data();
    if (FprnDokument)
        delete FprnDokument.data();
    for (KvnDataSource* s : {srcInwentaryzacja, srcMemo, srcPozycje})
        s->SetDataSet(nullptr);
}

void TfrmInwentaryzacja::BudujOkno() {
    srcInwentaryzacja = new KvnDataSource(this);
    srcMemo = new KvnDataSource(this);
    srcPozycje = new KvnDataSource(this);
    auto* gora = new QHBoxLayout(TopPanel);
    gora->addWidget(new QLabel(QStringLiteral("Okres"), TopPanel));
    OMiesiac = new TKvnComboBox(TopPanel);
    OMiesiac->setObjectName(QStringLiteral("OMiesiac"));
    OMiesiac->SetDictionary(QStringLiteral("Miesiace"));
    gora->addWidget(OMiesiac);
    ORok = new TKvnComboBox(TopPanel);
    ORok->setObjectName(QStringLiteral("ORok"));
    ORok->SetDictionary(QStringLiteral("Lata"));
    gora->addWidget(ORok);
    const auto edycja = [](QWidget* parent, KvnDataSource* src, const char* pole, const char* nazwa,
                           bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(parent);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(src);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(tylkoOdczyt);
        return e;
    };
    OpisInwent = edycja(TopPanel, srcInwentaryzacja, "OpisInwent", "OpisInwent", true);
    gora->addWidget(OpisInwent, 1);
    NrDokum = edycja(TopPanel, srcInwentaryzacja, "NR_DOKUM", "NrDokum", false);
    gora->addWidget(new QLabel(QStringLiteral("Numer"), TopPanel));
    gora->addWidget(NrDokum);
    DataWyst = edycja(TopPanel, srcInwentaryzacja, "DATA_WYST", "DataWyst", false);
    gora->addWidget(new QLabel(QStringLiteral("Data"), TopPanel));
    gora->addWidget(DataWyst);

    auto* tresc = new QWidget(MainPanel);
    // The window's content stands left of the template's button column.
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, tresc, 1);
    auto* glowny = new QVBoxLayout(tresc);
    Uwagi = new TKvnDBMemo(tresc);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->SetDataSource(srcMemo);
    Uwagi->SetDataField(QStringLiteral("Uwagi"));
    Uwagi->setMaximumHeight(60);
    glowny->addWidget(Uwagi);
    auto* linia = new QHBoxLayout;
    Pozycja = edycja(tresc, srcPozycje, "POZYCJA", "Pozycja", true);
    linia->addWidget(Pozycja);
    WMagazynie = new TKvnDBButtonedEdit(tresc);
    WMagazynie->setObjectName(QStringLiteral("WMagazynie"));
    WMagazynie->SetDataSource(srcPozycje);
    WMagazynie->SetDataField(QStringLiteral("OpisPelny"));
    linia->addWidget(WMagazynie, 1);
    Spisano = edycja(tresc, srcPozycje, "SPISANO", "Spisano", false);
    linia->addWidget(new QLabel(QStringLiteral("Spisano"), tresc));
    linia->addWidget(Spisano);
    SpisanoOpak = edycja(tresc, srcPozycje, "SPISANOOPAK", "SpisanoOpak", false);
    linia->addWidget(SpisanoOpak);
    for (const char* pole : {"Seria", "ILOSC", "IloscOpakowan", "CENA", "CenaOpak", "WARTOSC"})
        linia->addWidget(edycja(tresc, srcPozycje, pole, pole, true));
    glowny->addLayout(linia);
    Pozycje = new TKvnDBGrid(tresc);
    Pozycje->setObjectName(QStringLiteral("grdPozycje"));
    Pozycje->SetDataSource(srcPozycje);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"POZYCJA", "Lp"},           {"Symbol", "Symbol"},
                   {"OpisPelny", "Opis stanu"}, {"SPISANO", "Spisano"},
                   {"ILOSC", "W ewidencji"},    {"IloscOpakowan", "Opakowań"},
                   {"CenaOpak", "Cena opak"},   {"WARTOSC", "Wartość"},
                   {"Seria", "Seria"},          {"OpisPacjenta", "Dla pacjenta"}};
    for (const auto& k : kolumny)
        Pozycje->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    Pozycje->SetReadOnly(true);
    Pozycje->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) { GridColumnDialog(grid, column); };
    glowny->addWidget(Pozycje, 1);
    connect(Pozycje, &QAbstractItemView::doubleClicked, this,
            [this] { RunReported([this] { OtworzOknoStanow(); }); });

    for (TKvnComboBox* c : {ORok, OMiesiac})
        c->OnChange = [this](QWidget*) {
            if (!FWstrzymaj && !ORok->Value().isEmpty() && !OMiesiac->Value().isEmpty())
                UstawOkres(ORok->Value().toInt(), OMiesiac->Value().toInt());
        };
    srcInwentaryzacja->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
    srcPozycje->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
    // A move to another line or a change of it leaves the stock window of the old one behind.
    srcPozycje->OnDataChange = [this](KvnDataSource&, KvnField*) { ZamknijOknoStanow(); };
}

void TfrmInwentaryzacja::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& stany, std::function<void()> f) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(stany);
        if (f)
            a->OnExecute = [f = std::move(f)](QObject*) { f(); };
        return a;
    };
    const auto akcjaBazy = [list](const QString& caption, const QString& stany) {
        auto* a = new TKvnDBAction(list, caption);
        a->SetActionStates(stany);
        return a;
    };
    actKoniec->SetActionStates(Stany("!EDIT"));
    const QByteArray szukanie = Stany("!EDIT !SEEKING", "SEEK").toLatin1();
    const QByteArray nowyDokument = Stany("MIESIACDOZAPISU !EDIT", "NEW").toLatin1();
    const QByteArray zapisDokumentu =
        Stany("JESTDOKUMENT MIESIACDOZAPISU EDYCJADOKUMENTU", "EDIT").toLatin1();
    const QByteArray edycjaDokumentu = Stany("EDYCJADOKUMENTU").toLatin1();
    const QByteArray usuniecieDokumentu =
        Stany("JESTDOKUMENT MIESIACDOZAPISU !EDIT !SEEKING !PRZEKSIEGOWANY", "NEW").toLatin1();
    const QByteArray czyszczenie = Stany("JESTDOKUMENT !EDIT !SEEKING").toLatin1();
    TKvnRegisterActions::Operations dokument{
        .New =
            [this] {
                Wyczysc();
                FdmInwentaryzacja->InwentaryzacjaUtworz(FobjMagazynu->Rok(), FobjMagazynu->Miesiac());
                KvnTestForm();
            },
        .Search = [this]() -> TkvnForm* {
            TOpenFormParams p;
            p.Kontekst =
                TKontekstWyboruInwentaryzacji{FdmInwentaryzacja.get(), QString::number(FobjMagazynu->Rok()),
                                              QString::number(FobjMagazynu->Miesiac())};
            p.Modal = true;
            p.OnSetResult = [this](QObject*, KvnDataSet* d) {
                if (MaWiersz(d))
                    OtworzDokument(Liczba(*d, "KLUCZ"), Liczba(*d, "ROK"), Liczba(*d, "MIESIAC"));
            };
            OpenForm(FskInwentaryzacja, p);
            KvnTestForm();
            return nullptr;
        },
        .BeforeSave = [this] { setFocus(); },
        .Save = [this] { FdmInwentaryzacja->ZapiszDokument(); },
        .AfterSave = [this] { OdswiezStatus(); },
        .Cancel =
            [this] {
                FdmInwentaryzacja->InwentaryzacjaAnuluj();
                KvnTestForm();
            },
        .CancelEndsModal = [] { return false; },
        .BeforeDelete =
            [this] {
                if (FdmInwentaryzacja->JestPozycja() &&
                    !Question(QStringLiteral("Dokument nie jest pusty, czy na pewno go usunąć ?")))
                    throw EKvnAbort();
            },
        .Delete = [this] { FdmInwentaryzacja->InwentaryzacjaUsun(); },
        .AfterDelete =
            [this] {
                if (FprnDokument)
                    FprnDokument->close();
                OdswiezStatus();
            },
        .Clear = [this] { Wyczysc(); },
    };
    FKomendyDokumentu = std::make_unique<TKvnRegisterActions>(
        *this, std::move(dokument),
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć dokument ?",
                                     .Commands = {{{"Nowy dokument", nowyDokument.constData()},
                                                   {"&Szukaj", szukanie.constData()},
                                                   {"Zapisz", zapisDokumentu.constData()},
                                                   {"Anuluj", edycjaDokumentu.constData()},
                                                   {"Usuń", usuniecieDokumentu.constData()},
                                                   {"Wyczyść", czyszczenie.constData()}}},
                                     .Placed = false,
                                     .SearchDocks = false});
    FKomendyDokumentu->Publish(actNowyDokument, actWyborDokumentu, actZapiszDokument, actAnulujDokument,
                               actUsunDokument, actWyczysc);
    actDrukujDokument = akcja(QStringLiteral("Drukuj"), Stany("JESTDOKUMENT !EDIT"), [this] {
        TOpenFormParams p;
        const QString raport =
            FobjMagazynu->TypMaterialu() == u"M" ? QStringLiteral("MGZ") : QStringLiteral("APT");
        p.Args = {raport};
        p.ParamObject = FdmInwentaryzacja.get();
        p.Kontekst = TKontekstDrukuInwentaryzacji{FdmInwentaryzacja.get(), raport};
        p.DeleteAfterClose = true;
        p.ZakladOrg = FobjMagazynu->Magazyn();
        p.NazwaZakladuOrg = TdmZaklady::NazwaZakladu(FobjMagazynu->Magazyn());
        OpenForm(FprnDokument, p);
    });
    const QByteArray nowaPozycja =
        Stany("JESTDOKUMENT !EDIT MIESIACDOZAPISU !PRZEKSIEGOWANY", "EDIT").toLatin1();
    const QByteArray zapisPozycji = Stany("JESTDOKUMENT JESTPOZYCJA EDYCJAPOZYCJI", "EDIT").toLatin1();
    const QByteArray edycjaPozycji = Stany("EDYCJAPOZYCJI").toLatin1();
    const QByteArray usunieciePozycji =
        Stany("JESTDOKUMENT JESTPOZYCJA !EDIT MIESIACDOZAPISU !PRZEKSIEGOWANY", "EDIT").toLatin1();
    TKvnRegisterActions::Operations pozycja{
        .New = [this] { SzukajStanu(true); },
        .BeforeSave = [this] { setFocus(); },
        .Save = [this] { FdmInwentaryzacja->PozycjaInwentZapisz(); },
        .Cancel =
            [this] {
                FdmInwentaryzacja->PozycjaInwentAnuluj();
                KvnTestForm();
            },
        .CancelEndsModal = [] { return false; },
        .Delete = [this] { FdmInwentaryzacja->PozycjaInwentUsun(); },
    };
    FKomendyPozycji = std::make_unique<TKvnRegisterActions>(
        *this, std::move(pozycja),
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć pozycję dokumentu ?",
                                     .Commands = {{{"Nowa", nowaPozycja.constData()},
                                                   {.Built = false},
                                                   {"Zapisz", zapisPozycji.constData()},
                                                   {"Anuluj", edycjaPozycji.constData()},
                                                   {"Usuń", usunieciePozycji.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNowaPozycja = FKomendyPozycji->New;
    actZapiszPozycje = FKomendyPozycji->Save;
    actAnulujPozycje = FKomendyPozycji->Cancel;
    actUsunPozycje = FKomendyPozycji->Delete;
    actUzupelnienieStanow = akcjaBazy(QStringLiteral("Uzupełnij o niezinwentaryzowane stany"),
                                      Stany("JESTDOKUMENT !EDIT MIESIACDOZAPISU !PRZEKSIEGOWANY", "EDIT"));
    actUzupelnienieStanow->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral(
                "Czy uzupełnić dokument o niezinwentaryzowane\n\ri niezerowe stany magazynowe ?")))
            throw EKvnAbort();
        ZamknijOknoStanow();
    };
    actUzupelnienieStanow->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        FUtworzonoPozycji = FdmInwentaryzacja->UzupelnijStany([this](int n) {
            StatusBar->showMessage(QStringLiteral("Utworzono pozycji dokumentu : %1").arg(n));
            QCoreApplication::processEvents();
        });
    };
    actUzupelnienieStanow->AfterCommit = [this](QObject*) {
        FdmInwentaryzacja->InwentaryzacjaOtworz(Liczba(*FdmInwentaryzacja->Inwentaryzacja(), "KLUCZ"));
        StatusBar->clearMessage();
        ShowMsg(QStringLiteral("Utworzono pozycji dokumentu : %1").arg(FUtworzonoPozycji));
        OdswiezStatus();
    };
    actPrzeliczenieStanow =
        akcjaBazy(QStringLiteral("Przelicz stany magazynowe"),
                  Stany("JESTDOKUMENT JESTPOZYCJA !EDIT MIESIACDOZAPISU !PRZEKSIEGOWANY", "EDIT"));
    actPrzeliczenieStanow->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy ponownie przeliczyć stany magazynowe ?")))
            throw EKvnAbort();
        ZamknijOknoStanow();
    };
    actPrzeliczenieStanow->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        FdmInwentaryzacja->PrzeliczPozycje();
    };
    actPrzeliczenieStanow->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Przeliczono")); };
    actPrzeksiegujRoznice =
        akcjaBazy(QStringLiteral("Przeksięguj różnice inwentaryzacyjne"),
                  Stany("JESTDOKUMENT JESTPOZYCJA !EDIT MIESIACDOZAPISU !PRZEKSIEGOWANY", "NEW"));
    actPrzeksiegujRoznice->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy przeksięgować różnice inwentaryzacyjne ?")))
            throw EKvnAbort();
        ZamknijOknoStanow();
    };
    actPrzeksiegujRoznice->InsideTransaction = [this](QObject*) {
        QPointer<TwrkPrzeksiegowanieRoznicInwent> okno;
        TOpenFormParams p;
        p.Kontekst = TKontekstPrzeksiegowaniaRoznic{FdmInwentaryzacja.get()};
        p.Modal = true;
        OpenForm(okno, p);
    };
    actPrzeksiegujRoznice->AfterCommit = [this](QObject*) { OdswiezStatus(); };
    actDokNadwyzek = akcja(QStringLiteral("Pokaż dokument z przeksięgowaniem nadwyżek"),
                           Stany("JESTDOKUMENT JESTPOZYCJA !EDIT PRZEKSIEGOWANY NADWYZKI", "SEEK"),
                           [this] { PokazDokument(QStringLiteral("+")); });
    actDokNiedoborow = akcja(QStringLiteral("Pokaż dokument z przeksięgowaniem niedoborów"),
                             Stany("JESTDOKUMENT JESTPOZYCJA !EDIT PRZEKSIEGOWANY NIEDOBORY", "SEEK"),
                             [this] { PokazDokument(QStringLiteral("-")); });
    actSterowanieEnabled = akcja(QString(), Stany("!JESTDOKUMENT !EDIT", "SEEK"), {});
    actDokumentEnabled =
        akcja(QString(), Stany("JESTDOKUMENT MIESIACDOZAPISU !EDYCJAPOZYCJI !PRZEKSIEGOWANY", "EDIT"), {});
    actPozycjaEnabled =
        akcja(QString(),
              Stany("JESTDOKUMENT JESTPOZYCJA MIESIACDOZAPISU !EDYCJADOKUMENTU !PRZEKSIEGOWANY", "EDIT"), {});
    actGridEnabled = akcja(QString(), Stany("!EDYCJAPOZYCJI"), {});
    const auto sterowane = [](TKvnAction* a, std::initializer_list<QWidget*> kontrolki) {
        for (QWidget* k : kontrolki) {
            k->setEnabled(a->isEnabled());
            QObject::connect(a, &QAction::changed, k, [a, k] { k->setEnabled(a->isEnabled()); });
        }
    };
    sterowane(actSterowanieEnabled, {ORok, OMiesiac});
    sterowane(actDokumentEnabled, {NrDokum, DataWyst, Uwagi});
    sterowane(actPozycjaEnabled, {WMagazynie, Spisano, SpisanoOpak});
    sterowane(actGridEnabled, {Pozycje});
    if (QAction* przycisk = WMagazynie->RightButton())
        connect(przycisk, &QAction::triggered, this, [this] { RunReported([this] { SzukajStanu(false); }); });

    frmPopupMenu->addActions({actWyborDokumentu, actNowyDokument, actZapiszDokument, actAnulujDokument,
                              actUsunDokument, actDrukujDokument, actWyczysc});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addActions({actNowaPozycja, actZapiszPozycje, actAnulujPozycje, actUsunPozycje});
    frmPopupMenu->addSeparator();
    frmPopupMenu->addActions({actUzupelnienieStanow, actPrzeliczenieStanow, actPrzeksiegujRoznice,
                              actDokNadwyzek, actDokNiedoborow});
}

void TfrmInwentaryzacja::Install() {
    if (!Installed()) {
        FobjFinanse = Kontekst<TKontekstFinansowApteczki>().Obiekt;
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->SetobjFinanse(FobjFinanse);
        FdmInwentaryzacja = std::make_unique<TdmInwentaryzacja>();
        FdmInwentaryzacja->SetobjMagazynu(FobjMagazynu.get());
        srcInwentaryzacja->SetDataSet(FdmInwentaryzacja->Inwentaryzacja());
        srcMemo->SetDataSet(FdmInwentaryzacja->InwentaryzacjaMemo());
        srcPozycje->SetDataSet(FdmInwentaryzacja->PozycjaInwent());
        const QDate dzis = KvnClock::Instance().Now().date();
        FWstrzymaj = true;
        ORok->SetInit(QString::number(dzis.year()));
        ORok->SetValue(QString::number(dzis.year()));
        OMiesiac->SetInit(QString::number(dzis.month()));
        OMiesiac->SetValue(QString::number(dzis.month()));
        FWstrzymaj = false;
        FobjMagazynu->SetRok(dzis.year());
        FobjMagazynu->SetMiesiac(dzis.month());
        const bool leki = FobjMagazynu->TypMaterialu() == u"L";
        if (TKvnGridColumn* c = Pozycje->ColumnByFieldName(QStringLiteral("OpisPacjenta")))
            c->Visible = leki;
        if (TKvnGridColumn* c = Pozycje->ColumnByFieldName(QStringLiteral("Symbol")))
            c->Visible = FobjMagazynu->TypMaterialu() == u"M";
        Pozycje->ColumnsChanged();
    }
    TkvnEditForm::Install();
    UstawPrawa();
    OdswiezStatus();
}

void TfrmInwentaryzacja::UstawPrawa() {
    const QString typ = FobjMagazynu->TypMaterialu();
    if (typ != u"L" && typ != u"M")
        return;
    const int zaklad =
        FobjFinanse && FobjFinanse->Zaklad() > 0 ? FobjFinanse->Zaklad() : FobjMagazynu->Magazyn();
    FPrawaDoRejestru = PrawoDoRejestruZakladu(zaklad);
    for (const char* poziom : {"SEEK", "EDIT", "NEW"})
        SetUserState(QString::fromLatin1(poziom),
                     PrawoRejestruObejmuje(FPrawaDoRejestru, QString::fromLatin1(poziom)));
    KvnTestForm();
}

void TfrmInwentaryzacja::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FdmInwentaryzacja)
        return;
    TdmInwentaryzacja& m = *FdmInwentaryzacja;
    TKvnProgram* program = TKvnProgram::Current();
    FotwartyMiesiac = program && program->IsMonthOpen(FobjMagazynu->Miesiac(), FobjMagazynu->Rok());
    SetFormState(QStringLiteral("SEEKING"), FskInwentaryzacja && FskInwentaryzacja->isVisible());
    SetFormState(QStringLiteral("EDYCJADOKUMENTU"), m.EdycjaDokumentu());
    SetFormState(QStringLiteral("EDYCJAPOZYCJI"), m.EdycjaPozycji());
    SetFormState(QStringLiteral("EDIT"), m.EdycjaDokumentu() || m.EdycjaPozycji());
    SetFormState(QStringLiteral("JESTDOKUMENT"), m.JestDokument());
    SetFormState(QStringLiteral("JESTPOZYCJA"), m.JestPozycja());
    SetFormState(QStringLiteral("NOWYDOKUMENT"), m.Inwentaryzacja()->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("NOWAPOZYCJA"), m.PozycjaInwent()->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("MIESIACDOZAPISU"), FotwartyMiesiac);
    SetFormState(QStringLiteral("PRZEKSIEGOWANY"), m.Przeksiegowany());
    SetFormState(QStringLiteral("NADWYZKI"), m.Nadwyzki());
    SetFormState(QStringLiteral("NIEDOBORY"), m.Niedobory());
    if (QAction* przycisk = WMagazynie->RightButton())
        przycisk->setVisible(actPozycjaEnabled->isEnabled() &&
                             m.PozycjaInwent()->State() == KvnDataSetState::Insert);
}

void TfrmInwentaryzacja::UstawOkres(int ARok, int AMiesiac) {
    if (ARok != FobjMagazynu->Rok())
        FobjMagazynu->SetRok(ARok);
    FobjMagazynu->SetMiesiac(AMiesiac);
    FWstrzymaj = true;
    ORok->SetValue(QString::number(ARok));
    OMiesiac->SetValue(QString::number(AMiesiac));
    FWstrzymaj = false;
    OdswiezStatus();
}

void TfrmInwentaryzacja::OtworzDokument(int AKlucz, int ARok, int AMiesiac) {
    Wyczysc();
    if (ARok != FobjMagazynu->Rok() || AMiesiac != FobjMagazynu->Miesiac())
        UstawOkres(ARok, AMiesiac);
    FdmInwentaryzacja->InwentaryzacjaOtworz(AKlucz);
    OdswiezStatus();
}

void TfrmInwentaryzacja::Wyczysc() {
    FdmInwentaryzacja->InwentaryzacjaWyczysc();
    ZamknijOknoStanow();
    if (FprnDokument)
        FprnDokument->close();
    OdswiezStatus();
}

void TfrmInwentaryzacja::SzukajStanu(bool ANowy) {
    FNowyStan = ANowy;
    TOpenFormParams p;
    p.Args = {QString(FobjMagazynu->CTypMaterialu()), FobjMagazynu->Magazyn()};
    p.ParamObject = FobjMagazynu->dmStanyMagazynowe();
    p.Modal = true;
    p.OnSetResult = [this](QObject*, KvnDataSet*) {
        if (!FskStany)
            return;
        const QList<TWybranyStan> wybrane = FskStany->WybraneStany();
        if (!wybrane.isEmpty())
            WybranoStan(wybrane.first().Material, wybrane.first().Klucz, FNowyStan);
    };
    OpenForm(FskStany, p);
    KvnTestForm();
}

void TfrmInwentaryzacja::WybranoStan(int AMaterial, int AWMagazynie, bool ANowy) {
    KvnDataSet& l = *FdmInwentaryzacja->PozycjaInwent();
    if (ANowy)
        FdmInwentaryzacja->PozycjaInwentAppend(0);
    else
        DoEdycji(l);
    l.FieldByName(QStringLiteral("MATERIAL")).SetAsInteger(AMaterial);
    l.FieldByName(QStringLiteral("WMAGAZYNIE")).SetAsInteger(AWMagazynie);
    FdmInwentaryzacja->PozycjaInwentPrzelicz();
    if (Spisano->isVisible())
        Spisano->setFocus();
    KvnTestForm();
}

void TfrmInwentaryzacja::PokazDokument(const QString& AKierunek) {
    if (!OnNotModalOK())
        return;
    const auto dokument = FdmInwentaryzacja->DokumentInwentaryzacji(
        Liczba(*FdmInwentaryzacja->Inwentaryzacja(), "KLUCZ"), AKierunek == u"+");
    if (!dokument) {
        ShowMsg(QStringLiteral("Brak dokumentu"));
        return;
    }
    ZamknijOknoStanow();
    FTypDoOtwarcia = AKierunek;
    FDokDoOtwarcia = dokument->Klucz;
    FRokDoOtwarcia = dokument->Rok;
    FMiesiacDoOtwarcia = dokument->Miesiac;
    OnNotModalOK()(this);
}

void TfrmInwentaryzacja::OtworzOknoStanow() {
    if (FdmInwentaryzacja->EdycjaDokumentu() || FdmInwentaryzacja->EdycjaPozycji() ||
        !FdmInwentaryzacja->JestPozycja())
        return;
    TOpenFormParams p;
    p.Args = {Liczba(*FdmInwentaryzacja->PozycjaInwent(), "WMAGAZYNIE")};
    p.ParamObject = FobjFinanse;
    p.DeleteAfterClose = true;
    ZamknijOknoStanow();
    OpenForm(FfrmStany, p);
    if (FfrmStany)
        FfrmStany->setWindowTitle(QStringLiteral("Stany magazynowe produktów farmaceutycznych"));
}

void TfrmInwentaryzacja::ZamknijOknoStanow() {
    if (FfrmStany && FfrmStany->isVisible())
        FfrmStany->close();
}

QString TfrmInwentaryzacja::TekstStatusu() const {
    QStringList czesci;
    if (!FotwartyMiesiac)
        czesci << QStringLiteral("Zamknięty miesiąc");
    if (FdmInwentaryzacja && FdmInwentaryzacja->Przeksiegowany())
        czesci << QStringLiteral("Dokument przeksięgowany");
    return czesci.join(QStringLiteral(", "));
}

void TfrmInwentaryzacja::OdswiezStatus() {
    KvnTestForm();
    StatusBar->showMessage(TekstStatusu());
}
