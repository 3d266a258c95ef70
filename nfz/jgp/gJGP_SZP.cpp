#include "nfz/jgp/gJGP_SZP.h"

#include "clinic/dmHistoriaXML.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "nfz/bindings/jgp_wej_xbind.h"
#include "nfz/contracts/gWyborProduktuKontraktowego.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kZG = QStringLiteral("ZG");
const QString kRG = QStringLiteral("RG");
const QString kWG = QStringLiteral("WG");
const QString kOG = QStringLiteral("OG");
const char* const kRozpoznania[] = {"CHOROBAZAS1", "CHOROBAWSP1", "CHOROBAWSP2", "CHOROBAWSP3"};

// The lines of a program dictionary followed by the dialog's own entries.
QStringList Slownik(const QString& ASekcja, const QStringList& ALokalne = {}) {
    QStringList linie;
    if (TKvnProgram* program = TKvnProgram::Current(); program && program->Params.IsSection(ASekcja))
        linie = program->Params.GetSection(ASekcja);
    for (const QString& l : ALokalne)
        if (!linie.contains(l))
            linie << l;
    return linie;
}

QString PierwszyKlucz(const QStringList& linie) {
    for (const QString& l : linie)
        if (const qsizetype rowna = l.indexOf(u'='); rowna > 0)
            return l.left(rowna).trimmed();
    return {};
}

QString Punkty(double v) {
    // "#0.####": up to four decimals, no trailing zeros, a point as the separator.
    QString t = QString::number(RoundValue(v, 4), 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

} // namespace

double TjgpSZP::LiczbaKomunikatu(const QString& ATekst) {
    QString t = ATekst.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

TjgpSZP::TjgpSZP(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Jednorodne grupy pacjentów"));
    FdmHistoriaXML = std::make_unique<TdmHistoriaXML>();
    FdmJGP_SZP = std::make_unique<TdmJGP_Oddzial>();

    srcDane = new KvnDataSource(this);
    srcDane->SetDataSet(FdmJGP_SZP->Dane());
    srcProcedury = new KvnDataSource(this);
    srcProcedury->SetDataSet(FdmJGP_SZP->Procedury());
    srcPozycjeHistorii = new KvnDataSource(this);
    srcPozycjeHistorii->SetDataSet(FdmHistoriaXML->PozycjeHistoriXML());

    auto* naglowek = new QHBoxLayout;
    m_pacjent = new QLabel(this);
    m_pacjent->setObjectName(QStringLiteral("NazwImieAdres"));
    m_pesel = new QLabel(this);
    m_pesel->setObjectName(QStringLiteral("PESEL"));
    naglowek->addWidget(m_pacjent, 1);
    naglowek->addWidget(m_pesel);
    DataLayout()->addLayout(naglowek);

    const auto edycja = [this](const char* pole, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(this);
        e->setObjectName(QString::fromLatin1(pole));
        e->SetDataSource(srcDane);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(tylkoOdczyt);
        return e;
    };
    const auto lista = [this](const char* nazwa) {
        auto* c = new TKvnComboBox(this);
        c->setObjectName(QString::fromLatin1(nazwa));
        return c;
    };

    m_strony = new QTabWidget(this);
    // "Dane podstawowe".
    auto* podstawowe = new QWidget(m_strony);
    auto* fp = new QFormLayout(podstawowe);
    auto* daty = new QHBoxLayout;
    daty->addWidget(edycja("PRZ_DATA", true));
    daty->addWidget(new QLabel(QStringLiteral("do"), podstawowe));
    m_wypis = edycja("WYP_DATA", true);
    daty->addWidget(m_wypis);
    fp->addRow(QStringLiteral("W szpitalu od"), daty);
    fp->addRow(QStringLiteral("Dni pobytu"), edycja("Dni", true));
    m_charakter = lista("Charakter");
    fp->addRow(QStringLiteral("Charakter"), m_charakter);
    auto* wielonarzadowosc = lista("WIELONARZADOWOSC");
    wielonarzadowosc->SetLocalDictionary({QStringLiteral("UJ1=Urazy wielonarządowe 2 narządów"),
                                          QStringLiteral("UJ2=Urazy wielonarządowe 3 narządów"),
                                          QStringLiteral("UJ3=Urazy wielonarządowe 4 i więcej narządów")});
    wielonarzadowosc->setEnabled(false);
    fp->addRow(QStringLiteral("Wielonarządowość"), wielonarzadowosc);
    m_trybWypisu = lista("WYP_TRYB");
    fp->addRow(QStringLiteral("Tryb wypisu"), m_trybWypisu);
    m_tryb = lista("TRYB");
    fp->addRow(QStringLiteral("Tryb hospitalizacji"), m_tryb);
    auto* umowa = new QHBoxLayout;
    RokUmowy = new QLineEdit(podstawowe);
    RokUmowy->setObjectName(QStringLiteral("RokUmowy"));
    RokUmowy->setReadOnly(true);
    RokUmowy->setMaximumWidth(60);
    umowa->addWidget(RokUmowy);
    Umowa = lista("Umowa");
    umowa->addWidget(Umowa, 1);
    OstatniaWersja = new QCheckBox(QStringLiteral("Ostatnia wersja"), podstawowe);
    OstatniaWersja->setObjectName(QStringLiteral("OstatniaWersja"));
    OstatniaWersja->setChecked(true);
    umowa->addWidget(OstatniaWersja);
    fp->addRow(QStringLiteral("Umowa NFZ"), umowa);
    lblTryb = new QLabel(podstawowe);
    lblTryb->setObjectName(QStringLiteral("lblTryb"));
    lblTryb->setStyleSheet(QStringLiteral("color: red"));
    fp->addRow(lblTryb);
    m_strony->addTab(podstawowe, QStringLiteral("Dane podstawowe"));

    // "Rozpoznanie końcowe": each code with its look-up and its clearing button.
    auto* rozpoznanie = new QWidget(m_strony);
    auto* fr = new QFormLayout(rozpoznanie);
    const char* const opisy[] = {"OpisChZas1", "OpisChWsp1", "OpisChWsp2", "OpisChWsp3"};
    for (int i = 0; i < 4; ++i) {
        auto* wiersz = new QHBoxLayout;
        TKvnDBEdit* kod = edycja(kRozpoznania[i], false);
        kod->setMaxLength(7);
        kod->setMaximumWidth(90);
        wiersz->addWidget(kod);
        wiersz->addWidget(edycja(opisy[i], true), 1);
        auto* szukaj = new QToolButton(rozpoznanie);
        szukaj->setText(QStringLiteral("..."));
        szukaj->setToolTip(QStringLiteral("Wybór rozpoznania ICD-10"));
        const char* pole = kRozpoznania[i];
        connect(szukaj, &QToolButton::clicked, this, [this, pole] { WybierzRozpoznanie(pole); });
        wiersz->addWidget(szukaj);
        m_czysc[i] = new QToolButton(rozpoznanie);
        m_czysc[i]->setText(QStringLiteral("X"));
        m_czysc[i]->setObjectName(QStringLiteral("Czysc") + QString::fromLatin1(pole));
        connect(m_czysc[i], &QToolButton::clicked, this, [this, pole] {
            KvnDataSet& d = *FdmJGP_SZP->Dane();
            DoEdycji(d);
            PoleZbioru(d, pole).Clear();
            d.Post();
        });
        wiersz->addWidget(m_czysc[i]);
        fr->addRow(i == 0 ? QStringLiteral("Choroba zasadnicza")
                          : (i == 1 ? QStringLiteral("Choroby współistniejące") : QString()),
                   wiersz);
    }
    m_strony->addTab(rozpoznanie, QStringLiteral("Rozpoznanie końcowe"));

    // "Wykonane procedury (ostatni oddział)".
    auto* procedury = new QWidget(m_strony);
    auto* vp = new QVBoxLayout(procedury);
    m_procedury = new TKvnDBGrid(procedury);
    m_procedury->setObjectName(QStringLiteral("Procedury"));
    m_procedury->SetDataSource(srcProcedury);
    m_procedury->SetReadOnly(true);
    m_procedury->AddColumn(QStringLiteral("Data"), QStringLiteral("Data"));
    m_procedury->AddColumn(QStringLiteral("MKPM"), QStringLiteral("ICD-9"));
    m_procedury->AddColumn(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
    vp->addWidget(m_procedury, 1);
    auto* przyciskiProcedur = new QHBoxLayout;
    vp->addLayout(przyciskiProcedur);
    m_strony->addTab(procedury, QStringLiteral("Wykonane procedury (ostatni oddział)"));
    DataLayout()->addWidget(m_strony);

    // The stored positions, the viewer of the current one and the candidates.
    auto* dol = new QHBoxLayout;
    m_pozycje = new TKvnDBGrid(this);
    m_pozycje->setObjectName(QStringLiteral("PozycjeHistorii"));
    m_pozycje->SetDataSource(srcPozycjeHistorii);
    m_pozycje->SetReadOnly(true);
    m_pozycje->AddColumn(QStringLiteral("UTWORZONO"), QStringLiteral("Data"));
    m_pozycje->AddColumn(QStringLiteral("TrescKomunikatu"), QStringLiteral("Opis"));
    dol->addWidget(m_pozycje, 1);
    Podglad = new TrmkXML(this);
    dol->addWidget(Podglad, 2);
    auto* kandydaci = new QVBoxLayout;
    WybraneJGP = new QListWidget(this);
    WybraneJGP->setObjectName(QStringLiteral("WybraneJGP"));
    kandydaci->addWidget(WybraneJGP, 1);
    auto* przyciskiJGP = new QVBoxLayout;
    kandydaci->addLayout(przyciskiJGP);
    dol->addLayout(kandydaci, 2);
    DataLayout()->addLayout(dol, 1);

    lblSymulacja = new QLabel(QStringLiteral("SYMULACJA"), pnlButtons());
    lblSymulacja->setObjectName(QStringLiteral("lblSymulacja"));
    lblSymulacja->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblSymulacja->setVisible(false);
    lblPowody = new QLabel(pnlButtons());
    lblPowody->setObjectName(QStringLiteral("lblPowody"));
    lblPowody->setStyleSheet(QStringLiteral("color: red"));

    TKvnActionList* akcje = ActionList();
    const auto akcja = [&](const char* nazwa, const QString& tytul, const QString& stany) {
        auto* a = new TKvnAction(akcje, tytul);
        a->setObjectName(QString::fromLatin1(nazwa));
        if (!stany.isEmpty())
            a->SetActionStates(stany);
        return a;
    };
    const auto przycisk = [this](TKvnAction* a, QBoxLayout* uklad) {
        auto* b = new TKvnBitBtn(a->text(), this);
        b->SetKvnAction(a);
        uklad->addWidget(b);
    };
    acnOdswiez = akcja("acnOdswiez", QStringLiteral("Odśwież"), QStringLiteral("[FORM]\nZMIANY\n"));
    acnOdswiez->setToolTip(QStringLiteral("Odczyt oryginalnych danych pacjenta"));
    acnOdswiez->OnExecute = [this](QObject*) {
        OdczytajDanePobytu();
        TestStanu();
    };
    acnDaneDlaJGP = akcja("acnDaneDlaJGP", QStringLiteral("Przygotuj dane dla wyznaczenia JGP"), QString());
    acnDaneDlaJGP->OnExecute = [this](QObject*) { PrzygotujDane(); };
    acnUsunProcedure = akcja("acnUsunProcedure", QStringLiteral("Usuń procedurę"),
                             QStringLiteral("[FORM]\nJESTPROCEDURA\n"));
    acnUsunProcedure->OnExecute = [this](QObject*) { UsunProcedure(); };
    acnNowaProcedura = akcja("acnNowaProcedura", QStringLiteral("Dopisz procedurę"), QString());
    acnNowaProcedura->OnExecute = [this](QObject*) { NowaProcedura(); };
    acnPobierzDaneDlaJGP = akcja("acnPobierzDaneDlaJGP", QStringLiteral("Odczytaj dane dla wyznaczenia JGP"),
                                 QStringLiteral("[FORM]\nDANEJGP\n"));
    acnPobierzDaneDlaJGP->OnExecute = [this](QObject*) { PobierzDaneDlaJGP(); };
    acnWyznaczJGP = akcja("acnWyznaczJGP", QStringLiteral("Wyznacz jednorodną grupę pacjentów"),
                          QStringLiteral("[FORM]\nDANEJGP\nJESTUMOWANFZ\n"));
    acnWyznaczJGP->OnExecute = [this](QObject*) { WyznaczJGP(); };
    przycisk(acnNowaProcedura, przyciskiProcedur);
    przycisk(acnUsunProcedure, przyciskiProcedur);
    przyciskiProcedur->addStretch(1);
    for (TKvnAction* a : {acnDaneDlaJGP, acnPobierzDaneDlaJGP, acnWyznaczJGP})
        przycisk(a, przyciskiJGP);
    m_procedury->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_procedury->addAction(acnNowaProcedura);
    m_procedury->addAction(acnUsunProcedure);

    acnPobierz = new TKvnDBAction(akcje, QStringLiteral("Pobierz"));
    acnPobierz->setObjectName(QStringLiteral("acnPobierz"));
    acnPobierz->SetActionStates(
        QStringLiteral("[FORM]\n!SYMULACJA\n!WYNIKSYMULACJI\nWYPISANY\nJESTUMOWANFZ\nWYNIKJGP\nWSKAZANOJGP\n!"
                       "GRUPAZSYMULACJI\n"));
    acnPobierz->BeforeTransaction = [this](QObject*) {
        SprawdzZarejestrowane();
        if (!Question(QStringLiteral("Czy zapamiętać wskazaną JGP ?")))
            throw EKvnAbort();
    };
    acnPobierz->InsideTransaction = [this](QObject*) { ZapiszGrupe(); };
    acnPobierz->AfterCommit = [this](QObject*) { accept(); };
    acnPobierz->AfterRollback = [this](QObject*) {
        // A new row written before the failure went with the rollback.
        if (!FNadpisanie && FdmSwiadczeniaPacjenta && FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Active())
            FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Refresh();
    };
    btnOK()->setText(QStringLiteral("Pobierz"));
    btnOK()->SetKvnAction(acnPobierz);
    if (auto* uklad = qobject_cast<QBoxLayout*>(pnlButtons()->layout())) {
        auto* odswiez = new TKvnBitBtn(QStringLiteral("Odśwież"), pnlButtons());
        odswiez->SetKvnAction(acnOdswiez);
        uklad->insertWidget(0, odswiez);
        uklad->insertWidget(1, lblSymulacja);
        uklad->insertWidget(2, lblPowody, 1);
    }
    akcje->OnKvnTestForm = [this] { TestStanu(); };

    srcDane->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!m_przygotowany || FPobieranieDanych)
            return;
        FZmianyDanych = true;
        // The days and the contract year follow the discharge date on screen.
        if (pole && pole->FieldName().compare(QLatin1String("WYP_DATA"), Qt::CaseInsensitive) == 0)
            DaneWYP_DATAChange();
        ActionList()->UpdateFormState(true, true);
    };
    srcPozycjeHistorii->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole && m_przygotowany)
            OdczytajPozycjeJGP();
    };
    connect(OstatniaWersja, &QCheckBox::toggled, this, [this] { UmowyWgWersji(); });
    const auto doPola = [this](TKvnComboBox* c, const char* pole) {
        c->OnChange = [this, c, pole](QWidget*) {
            if (m_ustawianie || FPobieranieDanych)
                return;
            KvnDataSet& d = *FdmJGP_SZP->Dane();
            if (!MaWiersz(d))
                return;
            DoEdycji(d);
            PoleZbioru(d, pole).SetAsString(c->Value());
            d.Post();
        };
    };
    doPola(m_charakter, "Charakter");
    doPola(m_trybWypisu, "WYP_TRYB");
    doPola(m_tryb, "TRYB");
    Umowa->OnChange = [this](QWidget*) {
        if (!m_ustawianie && m_przygotowany)
            ActionList()->UpdateFormState(true, true);
    };
    connect(WybraneJGP, &QListWidget::currentRowChanged, this, [this] {
        if (m_przygotowany)
            ActionList()->UpdateFormState(true, true);
    });
    connect(WybraneJGP, &QListWidget::itemDoubleClicked, this, [this] {
        if (acnPobierz->isEnabled())
            acnPobierz->Execute();
    });
    resize(1000, 640);
}

TjgpSZP::~TjgpSZP() {
    for (KvnDataSource* s : {srcDane, srcProcedury, srcPozycjeHistorii}) {
        s->OnDataChange = nullptr;
        s->SetDataSet(nullptr);
    }
    ReleaseForm(FtrSeekICD10);
}

void TjgpSZP::Install() {
    if (!m_przygotowany) {
        FobjSzpitala = Kontekst<TKontekstJGP>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
        FdmSwiadczeniaPacjenta = FobjSzpitala->dmSwiadczeniaPacjenta();
        FdmJGP_SZP->objSzpitala = FobjSzpitala;
        const int pacjent = Liczba(*FobjSzpitala, "pacjent");
        const KvnDataSet* pacjenci = FobjSzpitala->dmPacjenci()->Pacjenci();
        if (MaWiersz(pacjenci)) {
            m_pacjent->setText(TekstJesliJest(*pacjenci, QStringLiteral("NazwImieAdres")));
            m_pesel->setText(TekstJesliJest(*pacjenci, QStringLiteral("PESEL")));
        }
        m_ustawianie = true;
        m_charakter->SetLocalDictionary(Slownik(QStringLiteral("CharakterHospitalizacjiNFZ"),
                                                {QStringLiteral("4.23=transport pacjenta")}));
        m_trybWypisu->SetLocalDictionary(Slownik(QStringLiteral("TrybWypisuMz2002")));
        m_tryb->SetLocalDictionary(
            Slownik(QStringLiteral("TrybHospitalizacjiNFZ"), {QStringLiteral("4.23=transport pacjenta")}));
        m_ustawianie = false;
        UmowyWgWersji();
        m_strony->setCurrentIndex(0);
        OdczytajDanePobytu();
        FNadpisanie = Kontekst<TKontekstJGP>().Nadpisanie;
        TdlgDialogs::Install();
        m_przygotowany = true;
        FdmHistoriaXML->OtworzLubUtworzJGP(pacjent, Liczba(*FobjSzpitala, "pobyt"));
        OdczytajPozycjeJGP();
    } else {
        TdlgDialogs::Install();
    }
    ActionList()->UpdateFormState(true, true);
}

// --- The stay's data -----------------------------------------------------------------------------

void TjgpSZP::OdczytajDanePobytu() {
    FPobieranieDanych = true;
    {
        const auto koniec = qScopeGuard([this] { FPobieranieDanych = false; });
        FWypisany = false;
        TKvnClientDataSet& dane = *FdmJGP_SZP->Dane();
        if (Edytowany(dane))
            dane.Cancel();
        if (MaWiersz(dane))
            dane.Delete();
        dane.Append();
        const KvnDataSet* szpital = FdmRuchSzpitalny->DaneRuchuSzpitalnego();
        const KvnDataSet* ruch = FdmRuchSzpitalny->RuchOddzialowy();
        PoleZbioru(dane, "PRZ_DATA").SetAsDateTime(Data(szpital, "PRZ_DATA"));
        const QDateTime wypis = Data(szpital, "WYP_DATA");
        if (wypis.isValid() && wypis == Data(ruch, "WYP_DATA")) {
            FWypisany = true;
            PoleZbioru(dane, "WYP_DATA").SetAsDateTime(wypis);
            PoleZbioru(dane, "TRYB").SetAsInteger(LiczbaJesliJest(*szpital, QStringLiteral("TRYB")));
            PoleZbioru(dane, "WYP_TRYB").SetAsString(TekstJesliJest(*szpital, QStringLiteral("WYP_TRYB")));
        } else {
            PoleZbioru(dane, "WYP_DATA").SetAsDateTime(KvnClock::Instance().Now().date().startOfDay());
            bool liczba = false;
            const int tryb = PierwszyKlucz(m_tryb->LocalDictionary().Lines()).toInt(&liczba);
            PoleZbioru(dane, "TRYB").SetAsInteger(liczba ? tryb : 1);
            PoleZbioru(dane, "WYP_TRYB").SetAsString(PierwszyKlucz(m_trybWypisu->LocalDictionary().Lines()));
        }
        if (MaWiersz(szpital))
            PoleZbioru(dane, "Charakter")
                .SetAsInteger(LiczbaJesliJest(*szpital, QStringLiteral("CHARAKTER")));
        for (const char* pole : kRozpoznania)
            if (MaWiersz(ruch))
                PoleZbioru(dane, pole).SetAsString(TekstJesliJest(*ruch, QString::fromLatin1(pole)));
        dane.Post();

        TKvnClientDataSet& procedury = *FdmJGP_SZP->Procedury();
        while (MaWiersz(procedury))
            procedury.Delete();
        for (const TProceduraJGP& p :
             TdmJGP_Oddzial::ProceduryDoKasy(Liczba(*FobjSzpitala, "pobyt"), Liczba(*FobjSzpitala, "zaklad"),
                                             Liczba(*FobjSzpitala, "wizyta"))) {
            procedury.Append();
            PoleZbioru(procedury, "MKPM").SetAsString(p.Mkpm);
            PoleZbioru(procedury, "Nazwa").SetAsString(p.Nazwa);
            PoleZbioru(procedury, "Data").SetAsDateTime(p.Data.startOfDay());
            procedury.Post();
        }
        procedury.First();
        FZmianyDanych = false;
        PokazListy();
    }
    DaneWYP_DATAChange();
}

void TjgpSZP::PokazListy() {
    const KvnDataSet& dane = *FdmJGP_SZP->Dane();
    m_ustawianie = true;
    m_charakter->SetValue(Tekst(dane, "Charakter"));
    m_trybWypisu->SetValue(Tekst(dane, "WYP_TRYB"));
    m_tryb->SetValue(Tekst(dane, "TRYB"));
    m_ustawianie = false;
}

void TjgpSZP::DaneWYP_DATAChange() {
    if (FPobieranieDanych)
        return;
    FPobieranieDanych = true;
    const auto koniec = qScopeGuard([this] { FPobieranieDanych = false; });
    KvnDataSet& dane = *FdmJGP_SZP->Dane();
    if (!MaWiersz(dane))
        return;
    const QDate przyjecie = Data(dane, "PRZ_DATA").date();
    const QDate wypis = Data(dane, "WYP_DATA").date();
    qint64 dni = przyjecie.isValid() && wypis.isValid() ? przyjecie.daysTo(wypis) : 0;
    if (dni == 0)
        dni = 1;
    else if (Tekst(dane, "WYP_TRYB") == u"9")
        ++dni;
    // A change of the user's own edit keeps the row in edit for the user to post.
    const bool edytowany = Edytowany(dane);
    DoEdycji(dane);
    PoleZbioru(dane, "Dni").SetAsInteger(int(dni));
    if (!edytowany)
        dane.Post();
    const QString rok = wypis.isValid() ? QString::number(wypis.year()) : QString();
    RokUmowy->setText(rok);
    m_ustawianie = true;
    Umowa->SetGroup(rok);
    m_ustawianie = false;
    UstawPierwszaUmowe();
}

void TjgpSZP::UmowyWgWersji() {
    m_ustawianie = true;
    Umowa->SetDictionary(OstatniaWersja->isChecked() ? QStringLiteral("OstatnieUmowyNFZ_SZP")
                                                     : QStringLiteral("UmowyNFZ_SZP"));
    m_ustawianie = false;
    UstawPierwszaUmowe();
}

void TjgpSZP::UstawPierwszaUmowe() {
    if (Umowa->currentIndex() < 0 && Umowa->count() > 0) {
        m_ustawianie = true;
        Umowa->setCurrentIndex(0);
        m_ustawianie = false;
    }
    if (m_przygotowany)
        ActionList()->UpdateFormState(true, true);
}

bool TjgpSZP::JestUmowa() const {
    return !Umowa->Value().isEmpty();
}

void TjgpSZP::PrzygotujWersjeUmowy() {
    QString wartosc = Umowa->Value();
    const QString przed = CutToken(wartosc, u';');
    const int umowa = przed.trimmed().toInt();
    const int aneks = wartosc.trimmed().toInt();
    const QDate wypis = Data(*FdmJGP_SZP->Dane(), "WYP_DATA").date();
    FdmJGP_SZP->PrzygotujWersje(umowa, aneks, wypis.year(), wypis.month());
}

// --- The state of the form ---------------------------------------------------------------------------

QString TjgpSZP::KodPozycji() const {
    const KvnDataSet* p = FdmHistoriaXML->PozycjeHistoriXML();
    return MaWiersz(p) ? Tekst(*p, "OPIS_KOMUNIKATU").trimmed() : QString();
}

QByteArray TjgpSZP::XMLPozycji() const {
    const KvnDataSet* p = FdmHistoriaXML->PozycjeHistoriXML();
    return MaWiersz(p) ? p->FieldByName(QStringLiteral("XML")).AsString().toUtf8() : QByteArray();
}

void TjgpSZP::TestStanu() {
    if (!m_przygotowany || FPobieranieDanych)
        return;
    const bool umowa = JestUmowa();
    FTylkoSymulacja = !(FWypisany && !FZmianyDanych && umowa);
    const QListWidgetItem* wybrany = WybraneJGP->currentItem();
    const bool wskazano = WybraneJGP->count() > 0 && wybrany;
    const bool zSymulacji =
        wybrany && (wybrany->data(Qt::UserRole).toString() + wybrany->text()).contains(QStringLiteral("(?)"));
    lblSymulacja->setVisible(FTylkoSymulacja || FWynikZSymulacji || zSymulacji || FDaneZsymulacji);
    const QString kod = KodPozycji();
    SetFormState(QStringLiteral("SYMULACJA"), FTylkoSymulacja);
    SetFormState(QStringLiteral("WYNIKSYMULACJI"), FWynikZSymulacji);
    SetFormState(QStringLiteral("WYPISANY"), FWypisany);
    SetFormState(QStringLiteral("ZMIANY"), FZmianyDanych);
    SetFormState(QStringLiteral("JESTUMOWANFZ"), umowa);
    SetFormState(QStringLiteral("JESTPROCEDURA"), MaWiersz(FdmJGP_SZP->Procedury()));
    SetFormState(QStringLiteral("DANEJGP"), kod == kZG);
    SetFormState(QStringLiteral("WYNIKJGP"), kod == kOG || kod == kWG);
    SetFormState(QStringLiteral("WSKAZANOJGP"), wskazano);
    SetFormState(QStringLiteral("GRUPAZSYMULACJI"), zSymulacji);
    m_wypis->SetReadOnly(FWypisany);

    const KvnDataSet& dane = *FdmJGP_SZP->Dane();
    const int dni = MaWiersz(dane) ? Liczba(dane, "Dni") : 0;
    const int tryb = MaWiersz(dane) ? Liczba(dane, "TRYB") : 0;
    lblTryb->setText((dni < 2 && tryb != 3) || (dni >= 2 && tryb == 3)
                         ? QStringLiteral("Niezgodność trybu hospitalizacji z dniami pobytu (hospitalizacja "
                                          "jednodniowa)")
                         : QString());
    QString powody;
    if (!FWypisany)
        AddText(powody, QStringLiteral(", "), QStringLiteral("Brak wypisu"));
    if (FZmianyDanych)
        AddText(powody, QStringLiteral(", "), QStringLiteral("zmieniono dane pacjenta"));
    const KvnDataSet* pobyty = FobjSzpitala ? FobjSzpitala->dmPobyty()->Pobyty() : nullptr;
    if (MaWiersz(pobyty) &&
        TekstJesliJest(*pobyty, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).trimmed() == u"P")
        AddText(powody, QStringLiteral(", "), QStringLiteral("Pacjent pełnopłatny"));
    if (!umowa)
        AddText(powody, QStringLiteral(", "), QStringLiteral("Brak umowy z NFZ"));
    if (FDaneZsymulacji)
        AddText(powody, QStringLiteral(", "), QStringLiteral("Dane dla grupera pochodzą z symulacji"));
    if (zSymulacji || FWynikZSymulacji)
        AddText(powody, QStringLiteral(", "), QStringLiteral("JGP wybrano na podstawie symulacji"));
    lblPowody->setText(powody);
    for (int i = 0; i < 4; ++i)
        m_czysc[i]->setVisible(MaWiersz(dane) && !Tekst(dane, kRozpoznania[i]).trimmed().isEmpty());
}

// --- Stored positions ----------------------------------------------------------------------------

void TjgpSZP::OdczytajPozycjeJGP() {
    FWersjaGrupera.clear();
    FWynikZSymulacji = false;
    FDaneZsymulacji = false;
    WybraneJGP->clear();
    for (QStringList* l : {&FPunktyZapisu, &FPunktyBazowe, &FGrupy, &FPobyty, &FWizyty, &FKodyICD9})
        l->clear();
    const KvnDataSet* pozycje = FdmHistoriaXML->PozycjeHistoriXML();
    if (!MaWiersz(pozycje)) {
        Podglad->SetXML({});
        Podglad->SetTytul({});
    } else {
        const QByteArray xml = XMLPozycji();
        const QString kod = KodPozycji();
        {
            FPobieranieDanych = true;
            const auto koniec = qScopeGuard([this] { FPobieranieDanych = false; });
            try {
                Podglad->SetXML(xml);
            } catch (const EKvnError&) {
                // A position that is no XML shows nothing; its code still counts.
            }
            Podglad->SetTytul(TekstJesliJest(*pozycje, QStringLiteral("TrescKomunikatu")));
        }
        KvnDataSet& dane = *FdmJGP_SZP->Dane();
        const auto wielonarzadowosc = [&](const QString& v) {
            if (!MaWiersz(dane))
                return;
            FPobieranieDanych = true;
            const auto koniec = qScopeGuard([this] { FPobieranieDanych = false; });
            DoEdycji(dane);
            PoleZbioru(dane, "WIELONARZADOWOSC").SetAsString(v);
            dane.Post();
        };
        if (kod == kZG) {
            FDaneZsymulacji = xml.contains("symulacja=\"Tak\"");
        } else if (kod == kOG || kod == kWG) {
            XMLWybraneJGP = XmlDocument::Parse(xml);
            const XmlNode zestaw = XMLWybraneJGP.Root().FindChild(QStringLiteral("zestaw-swiadczen"));
            FWynikZSymulacji = zestaw && zestaw.HasAttribute(QStringLiteral("symulacja"));
            const XmlNode daneZestawu = zestaw ? zestaw.FindChild(QStringLiteral("dane-zestawu")) : XmlNode();
            wielonarzadowosc(daneZestawu ? daneZestawu.Attribute(QStringLiteral("specj_rozlicz"))
                                         : QString());
            const std::vector<XmlNode> swiadczenia =
                daneZestawu ? daneZestawu.FindChildren(QStringLiteral("swiadczenie"))
                            : std::vector<XmlNode>{};
            for (size_t i = 0; i < swiadczenia.size(); ++i) {
                const std::vector<XmlNode> grupy = swiadczenia[i].FindChildren(QStringLiteral("jgp"));
                const QString id = swiadczenia[i].Attribute(QStringLiteral("id-swiad")).trimmed();
                const int wizyta = id.right(3).toInt();
                const int pobyt = id.left(std::max<qsizetype>(0, id.size() - 3)).toInt();
                const QString oddzial = TdmJGP_Oddzial::NazwaOddzialuRuchu(pobyt, wizyta);
                for (size_t j = 0; j < grupy.size(); ++j) {
                    const XmlNode& g = grupy[j];
                    if (FWersjaGrupera.isEmpty() && g.HasAttribute(QStringLiteral("nr-wersji-grupera")))
                        FWersjaGrupera = g.Attribute(QStringLiteral("nr-wersji-grupera"));
                    const QString produkt = g.Attribute(QStringLiteral("prod-jedn"));
                    const QString grupa = g.Attribute(QStringLiteral("kod-grupy"));
                    const QString nazwa = g.Attribute(QStringLiteral("nazwa"));
                    const QString icd9 = g.HasAttribute(QStringLiteral("kod-icd9"))
                                             ? g.Attribute(QStringLiteral("kod-icd9"))
                                             : QStringLiteral("---");
                    const double bazowe =
                        RoundValue(LiczbaKomunikatu(g.Attribute(QStringLiteral("taryfa"))), 2);
                    const double zapisu =
                        g.HasAttribute(QStringLiteral("taryfa-dod"))
                            ? RoundValue(LiczbaKomunikatu(g.Attribute(QStringLiteral("taryfa-dod"))) + bazowe,
                                         4)
                            : bazowe;
                    FKodyICD9 << icd9;
                    FPunktyBazowe << Punkty(bazowe);
                    FPunktyZapisu << Punkty(zapisu);
                    FGrupy << grupa;
                    FPobyty << QString::number(pobyt);
                    FWizyty << QString::number(wizyta);
                    auto* pozycja = new QListWidgetItem(grupa + QStringLiteral(" (") + Punkty(zapisu) +
                                                        QStringLiteral(" pkt) ") + nazwa +
                                                        QStringLiteral(" (") + oddzial + u')');
                    pozycja->setData(Qt::UserRole,
                                     produkt + u'|' + QString::number(i) + u'|' + QString::number(j));
                    WybraneJGP->addItem(pozycja);
                }
            }
        } else {
            wielonarzadowosc(QString());
        }
    }
    WybraneJGP->setCurrentRow(-1);
    if (m_przygotowany)
        ActionList()->UpdateFormState(true, true);
}

// --- Actions -------------------------------------------------------------------------------------

void TjgpSZP::PrzygotujDane() {
    if (!Question(QStringLiteral("Czy utworzyć nowy opis danych dla wyliczeń JGP ?")))
        throw EKvnAbort();
    PrzygotujWersjeUmowy();
    XMLDaneJGP = XmlDocument();
    jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(XMLDaneJGP);
    root.Set_Typ(QStringLiteral("JGP"));
    root.Set_Wersja(QStringLiteral("1.4"));
    if (!FdmJGP_SZP->UtworzZestawHospitalizacjiDoJGP(root.Add(), FdmHistoriaXML->Wersja_pobytu(),
                                                     FTylkoSymulacja))
        throw EKvnError(
            QStringLiteral("Brak możliwości utworzenia danych JGP : brak rozpoznania, trybu hospitalizacji"));
    FdmHistoriaXML->ZapiszJGP(kZG, QString::fromUtf8(XMLDaneJGP.ToUtf8()));
    OdczytajPozycjeJGP();
}

void TjgpSZP::PobierzDaneDlaJGP() {
    if (!Question(QStringLiteral("Czy pobrać na miejsce bieżących dane przygotowane dla JGP ?")))
        throw EKvnAbort();
    XMLDaneJGP = XmlDocument::Parse(XMLPozycji());
    jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(XMLDaneJGP);
    if (root.Count() == 0)
        throw EKvnError(QStringLiteral("Brak danych dla grupera"));
    {
        FPobieranieDanych = true;
        const auto koniec = qScopeGuard([this] { FPobieranieDanych = false; });
        KvnDataSet& dane = *FdmJGP_SZP->Dane();
        DoEdycji(dane);
        FdmJGP_SZP->PobierzDaneZestawuHospitalizacjiDoJGP(root.Get_Zestawswiadczen(0));
        if (Edytowany(dane))
            dane.Post();
        PokazListy();
    }
    DaneWYP_DATAChange();
    FZmianyDanych = true;
    ActionList()->UpdateFormState(true, true);
}

void TjgpSZP::WyznaczJGP() {
    if (!Question(QStringLiteral("Czy wyznaczyć jednorodną grupę pacjentów na podstawie bieżących danych ?")))
        throw EKvnAbort();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    PrzygotujWersjeUmowy();
    XMLDaneJGP = XmlDocument::Parse(XMLPozycji());
    const XmlNode wejscie = XMLDaneJGP.Root().FindChild(QStringLiteral("zestaw-swiadczen"));
    if (!wejscie)
        throw EKvnError(QStringLiteral("Brak danych dla grupera"));
    XMLWybraneJGP = XmlDocument::Create(QStringLiteral("komunikat"));
    const XmlNode wynik = XMLWybraneJGP.Root().AddElement(QStringLiteral("zestaw-swiadczen"));
    FdmJGP_SZP->PrzygotujDaneJGP(wejscie, wynik);
    const int n = FdmJGP_SZP->PobierzJGP(Liczba(*FobjSzpitala, "pobyt"));
    int k = 0;
    if (FdmJGP_SZP->IloscGrupRoboczych > 0) {
        XMLWykazGrupDoZapisu = XmlDocument::Create(QStringLiteral("ListaGrup"));
        XmlNode lista = XMLWykazGrupDoZapisu.Root();
        for (const XmlNode& grupa : FdmJGP_SZP->XMLWGListaGrup().ChildElements()) {
            XmlNode opis = lista.AddElement(QStringLiteral("OpisGrupy"));
            for (const XmlAttribute& a : grupa.Attributes())
                opis.SetAttribute(a.QualifiedName, a.Value);
            for (const XmlNode& dziecko : grupa.ChildElements())
                opis.AppendCopy(dziecko);
            ++k;
        }
        if (k > 0) {
            FdmHistoriaXML->ZapiszJGP(kRG, QString::fromUtf8(XMLWykazGrupDoZapisu.ToUtf8()));
            if (n > 0)
                FdmHistoriaXML->ZapiszJGP(kWG, QString::fromUtf8(XMLWybraneJGP.ToUtf8()));
            OdczytajPozycjeJGP();
        }
    }
    if (k == 0)
        throw EKvnError(QStringLiteral("Brak danych do wyboru JGP"));
    if (n == 0)
        throw EKvnError(QStringLiteral("Nie wybrano JGP, wstępny wykaz grup zawiera dane"));
}

void TjgpSZP::DodajProcedure(const QString& AMKPM, const QString& ANazwa) {
    KvnDataSet& procedury = *FdmJGP_SZP->Procedury();
    procedury.Append();
    PoleZbioru(procedury, "MKPM").SetAsString(AMKPM.trimmed());
    PoleZbioru(procedury, "Nazwa").SetAsString(ANazwa.trimmed());
    PoleZbioru(procedury, "Data").SetAsDateTime(Data(*FdmJGP_SZP->Dane(), "WYP_DATA"));
    procedury.Post();
    FZmianyDanych = true;
    ActionList()->UpdateFormState(true, true);
}

void TjgpSZP::NowaProcedura() {
    QPointer<TskProcedury> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    TOpenFormParams params;
    params.Args = {Liczba(*FobjSzpitala, "OddzialSzpitala"), Tekst(*FobjSzpitala, "NazwaOddzialuSzpitala")};
    params.Modal = true;
    params.OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
        if (MaWiersz(wiersz))
            DodajProcedure(Tekst(*wiersz, "MKPM"), Tekst(*wiersz, "NAZWA"));
    };
    OpenForm(okno, params);
}

void TjgpSZP::UsunProcedure() {
    if (!Question(QStringLiteral("Czy usunąć procedurę z wykazu ?")))
        throw EKvnAbort();
    FdmJGP_SZP->Procedury()->Delete();
    FZmianyDanych = true;
    ActionList()->UpdateFormState(true, true);
}

void TjgpSZP::WybierzRozpoznanie(const char* APole) {
    const QString kod = TtrSeekICD10::Wybierz(FtrSeekICD10);
    if (kod.isEmpty())
        return;
    KvnDataSet& d = *FdmJGP_SZP->Dane();
    DoEdycji(d);
    PoleZbioru(d, APole).SetAsString(kod);
    d.Post();
}

// --- Saving the chosen group ---------------------------------------------------------------------

void TjgpSZP::SprawdzZarejestrowane() {
    if (FNadpisanie)
        return;
    KvnDataSet& uslugi = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    if (!uslugi.Active())
        return;
    const int biezacy = uslugi.RecNo();
    const auto wroc = qScopeGuard([&] {
        if (biezacy > 0)
            uslugi.SetRecNo(biezacy);
    });
    for (uslugi.First(); !uslugi.Eof(); uslugi.Next())
        if (!Tekst(uslugi, "WERSJA_GRUPERA").trimmed().isEmpty() && Tekst(uslugi, "ANULOWANO") != u"T" &&
            Tekst(uslugi, "BLOKADANFZ") != u"T")
            throw EKvnError(QStringLiteral("Świadczenie JGP jest już zarejestrowane"));
}

void TjgpSZP::ZapiszGrupe() {
    const int idx = WybraneJGP->currentRow();
    if (idx < 0 || idx >= FGrupy.size())
        throw EKvnError(QStringLiteral("Nie wskazano JGP"));
    const QString kodProd = WybraneJGP->item(idx)->data(Qt::UserRole).toString().section(u'|', 0, 0);
    // The coefficient is read by the parameter version of the contract's month, also for a result
    // stored at an earlier opening.
    PrzygotujWersjeUmowy();
    QString wyroznik = QStringLiteral("1");
    int produkt = 0;
    int umowa = 0;
    const QDate wypis = Data(FdmRuchSzpitalny->DaneRuchuSzpitalnego(), "WYP_DATA").date();
    int zaklad = 0;
    QString symbol, symbol1;
    if (const auto ruch = TdmJGP_Oddzial::OddzialRuchu(FPobyty.at(idx).toInt(), FWizyty.at(idx).toInt())) {
        zaklad = ruch->Zaklad;
        symbol = ruch->Symbol;
        symbol1 = ruch->Symbol1;
    }
    const int swiadczenie = TdmJGP_Oddzial::SwiadczenieOSymbolu(kodProd);

    if (!symbol.isEmpty()) {
        const auto produkty = [&](bool wgKomorki) {
            QStringList linie;
            for (const TProduktKontraktuJGP& p :
                 TdmJGP_Oddzial::ProduktyKontraktu(wypis.year(), swiadczenie, wgKomorki, symbol, symbol1))
                linie << QString::number(p.Klucz) + u'=' + p.KodProd + u' ' + p.NazwaProd;
            return linie;
        };
        QStringList linie = produkty(true);
        if (linie.isEmpty())
            linie = produkty(false);
        if (linie.size() > 1)
            produkt = WybierzProduktKontraktowy(linie.join(u'\n'));
        else if (linie.size() == 1)
            produkt = linie.first().section(u'=', 0, 0).toInt();
        if (produkt <= 0)
            throw EKvnError(QStringLiteral("Brak umowy/produktu kontraktowego dla świadczenia"));
        const std::vector<std::pair<QString, int>> pary =
            TdmJGP_Oddzial::WyroznikiUmow(produkt, wypis.month(), zaklad);
        if (!pary.empty()) {
            wyroznik = pary.front().first;
            umowa = pary.front().second;
        }
        if (pary.size() > 1)
            ShowMsg(
                QStringLiteral("UWAGA\n\r\n\rDla produktu kontraktowego istnieje kilka wyróżników (umów), "
                               "WYBRANO PIERWSZY"));
    }
    bool liczba = false;
    int wyr = wyroznik.toInt(&liczba);
    if (!liczba)
        wyr = 1;
    const double punkty = FPunktyZapisu.at(idx).toDouble();

    KvnDataSet& uslugi = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    if (FNadpisanie) {
        if (!MaWiersz(uslugi))
            throw EKvnError(QStringLiteral("Brak świadczenia do podmiany"));
        DoEdycji(uslugi);
        PoleZbioru(uslugi, "SWIADCZENIE").SetAsInteger(swiadczenie);
        UstawLubWyczysc(uslugi, "UMOWA_NFZ", umowa >= 1 ? QVariant(umowa) : QVariant());
        UstawLubWyczysc(uslugi, "PRODUKT", produkt >= 1 ? QVariant(produkt) : QVariant());
        PoleZbioru(uslugi, "WYROZNIK").SetAsInteger(wyr);
        PoleZbioru(uslugi, "PUNKTY").SetAsFloat(punkty);
        PoleZbioru(uslugi, "WERSJA_GRUPERA").SetAsString(FWersjaGrupera);
    } else {
        FdmSwiadczeniaPacjenta->SwiadczeniaPacjentaUtworz(*FobjSzpitala, swiadczenie, umowa, produkt, wyr,
                                                          punkty, FWersjaGrupera, QString(), QDateTime(),
                                                          QDateTime(), QString());
        PoleZbioru(uslugi, "DATA_OD").SetAsDateTime(Data(*FobjSzpitala, "PoczatekPobytu"));
        PoleZbioru(uslugi, "DATA_DO").SetAsDateTime(Data(*FobjSzpitala, "KoniecPobytu"));
    }
    // A group is paid once for the stay, whatever days the unit counts.
    PoleZbioru(uslugi, "ILOSC").SetAsFloat(1);
    PoleZbioru(uslugi, "PUNKTY_BAZOWE").SetAsFloat(FPunktyBazowe.at(idx).toDouble());
    if (!FNadpisanie)
        PoleZbioru(uslugi, "NR_WERSJI").SetAsInteger(1);
    PoleZbioru(uslugi, "ILOSC_ROZL").SetAsFloat(PoleZbioru(uslugi, "ILOSC").AsFloat());
    const QString specRozl = Tekst(*FdmJGP_SZP->Dane(), "WIELONARZADOWOSC").trimmed();
    if (!specRozl.isEmpty())
        PoleZbioru(uslugi, "SPEC_ROZL").SetAsString(specRozl);
    const QString icd9 = FKodyICD9.at(idx).trimmed();
    if (!icd9.isEmpty() && icd9 != u"---")
        PoleZbioru(uslugi, "JGP_ICD9").SetAsString(icd9);
    if (Tekst(uslugi, "MODYFIKATOR").trimmed().isEmpty()) {
        if (const std::optional<QString> dane =
                TdmJGP_Oddzial::DaneZakladu(Liczba(*FobjSzpitala, "zaklad"))) {
            const QString modyfikator =
                TKvnParamList(*dane).ReadAsString(QStringLiteral("ModyfikatoryJGP"), kodProd).trimmed();
            if (!modyfikator.isEmpty())
                PoleZbioru(uslugi, "MODYFIKATOR").SetAsString(modyfikator);
        }
    }
    if (!FNadpisanie)
        FdmSwiadczeniaPacjenta->SwiadczeniaZapisz(false);
    const double wspolczynnik =
        TdmJGP_Oddzial::WspolczynnikZakresu(FGrupy.at(idx), kodProd, FdmJGP_SZP->Wersja_parametrow);
    if (wspolczynnik > 0) {
        DoEdycji(uslugi);
        // The grouper's points are the base the coefficient multiplies, also over a replaced
        // group's.
        if (KvnField* bezWsp = uslugi.FindField(QStringLiteral("PUNKTY_BEZ_WSP")))
            bezWsp->SetAsFloat(punkty);
        PoleZbioru(uslugi, "WSPOLCZYNNIK").SetAsFloat(wspolczynnik);
        if (!FNadpisanie)
            FdmSwiadczeniaPacjenta->SwiadczeniaZapisz(false);
    }
}

bool WykonajJGP(TobjSzpitala* AObjSzpitala, bool ANadpisanie) {
    QPointer<TjgpSZP> dialog;
    return ExecuteDialog(dialog, TKontekstJGP{AObjSzpitala, ANadpisanie}, true);
}
