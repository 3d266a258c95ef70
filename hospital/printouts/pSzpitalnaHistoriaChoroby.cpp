#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/prescriptions/dRecepty.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "reports/documents/dDokumenty.h"
#include "sickleave/dZwolnienia.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTekstyRodzajuZlecenia[] = {
    QStringLiteral("Wszystko"),        QStringLiteral("Na badanie lekarskie"),
    QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
    QStringLiteral("Na zabieg"),       QStringLiteral("Skierowanie inne")};
const QString kTekstyWarunkowZlecen[] = {QStringLiteral("Bieżące"), QStringLiteral("Do realizacji"),
                                         QStringLiteral("Wystawione w okresie")};
const QString kTekstyRodzajuProcedury[] = {QStringLiteral("Wszystkie"),
                                           QStringLiteral("Badanie lekarskie"),
                                           QStringLiteral("Badanie laboratoryjne"),
                                           QStringLiteral("Badanie diagnostyczne"),
                                           QStringLiteral("Zabieg"),
                                           QStringLiteral("Operacja")};

// The report datasets as the templates name them.
const char* const kZrodla[] = {"Pacjent",
                               "PacjentMemoStandard",
                               "PacjentMemoDefiniowane",
                               "Pobyt",
                               "PobytyMemo",
                               "NumerySzpitala",
                               "DaneSzpitalne",
                               "DaneOddzialowe",
                               "Przepustki",
                               "DaneSzpitalneMemo",
                               "DaneOddzialoweMemo",
                               "BadanieOddzialu",
                               "BadanieOddzialuMemo",
                               "Wrotnia",
                               "Roduroz",
                               "BiezacyZaklad",
                               "BadanieIzbyMemo",
                               "ProceduryIzby",
                               "ProceduraIzby",
                               "FarmakoterapiaIzby",
                               "ProceduryOddzialu",
                               "PielegnacjaMemoStandard",
                               "ObserwacjeMemo",
                               "PielegnacjaMemo",
                               "ProceduraMemo",
                               "ProceduryDolaczane",
                               "PodanieLekow",
                               "FarmakoterapiaOddzialu",
                               "SumyLekow",
                               "ZleceniaLekarskie",
                               "ZlecenieLeku",
                               "Zlecenia",
                               "ZleceniaMemo",
                               "ProceduryZlecenia",
                               "LeczDojelit",
                               "SkladnikiZlecLabor",
                               "Laboratorium",
                               "LaboratoriumMemo",
                               "BadaniaLaboratorium",
                               "Recepty",
                               "Zwolnienia",
                               "DokumentyRozne"};

void NaPoczatek(KvnDataSet* d) {
    if (d && d->Active())
        d->First();
}

} // namespace

using T = TprnSzpitalnaHistoriaChoroby;

// Code, report name (the template's own), limited, conditions page, selection step, run step.
const T::Opis T::kRaporty[] = {
    {"OSB", "Pacjent", false, &T::tsDaneDoWydruku, nullptr, &T::R1},
    {"HCI", "Pobyt", true, nullptr, &T::S1, &T::R2},
    {"HCO", "Pacjent", true, nullptr, &T::S1, &T::R3},
    {"HCP", "DaneOddzialowe", true, nullptr, &T::S2, &T::R4},
    {"KIP", "DaneOddzialowe", false, nullptr, &T::S2, &T::R4},
    {"EPK", "DaneOddzialowe", true, nullptr, &T::S2, &T::R4},
    {"KIO", "DaneOddzialowe", true, nullptr, &T::S2, &T::R5},
    {"KIS", "DaneOddzialowe", true, nullptr, &T::S2, &T::R5},
    {"ZFT", "ZlecenieLeku", true, nullptr, &T::S2, &T::R6},
    {"FKT", "FarmakoterapiaOddzialu", true, nullptr, &T::S2, &T::R7},
    {"SFK", "SumyLekow", true, nullptr, &T::S2, &T::R8},
    {"OBS", "ProceduryOddzialu", true, nullptr, &T::S2, &T::R9},
    {"PLG", "ProceduryOddzialu", true, nullptr, &T::S2, &T::R10},
    {"PRC", "ProceduryOddzialu", false, &T::tsProcedury, &T::S2, &T::R11},
    {"WLB", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S3, &T::R12},
    {"WZL", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"LBZ", "BadaniaLaboratorium", true, nullptr, &T::S2, &T::R13},
    {"PRZ", "Przepustki", true, nullptr, &T::S2, &T::R14},
    {"MZS", "Pacjent", false, &T::tsDaneDoWydruku, nullptr, &T::R1},
    {"SKS", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"KS1", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"SKD", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"KD1", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"SKH", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"KH1", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R12},
    {"PRI", "ProceduraIzby", true, &T::tsProcedury, &T::S1, &T::R15},
    {"LDJ", "Zlecenia", false, &T::tsWarunkiZlecen, &T::S4, &T::R16},
};

// --- Creation ------------------------------------------------------------------------------------

TprnSzpitalnaHistoriaChoroby::TprnSzpitalnaHistoriaChoroby(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Drukowanie historii choroby i innych danych pacjenta"));
    ActionList()->Info = QStringLiteral("SHC");
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=\nPRAWO=\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=NOT\n"));

    m_zakladWrotnii = std::make_unique<TdmZaklady>();
    m_zakladOddzialu = std::make_unique<TdmZaklady>();
    m_zlecenia1 = std::make_unique<TdmZlecenia>();
    m_dokumenty = std::make_unique<TdmDokumenty>();
    m_dokumenty->TypTeczek = QStringLiteral("M");
    m_historia1 = std::make_unique<TdmHistoria>();
    m_historia2 = std::make_unique<TdmHistoria>();
    m_historia2->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                    QStringLiteral("BADANIE"), true);
    m_magazyn1 = std::make_unique<TdmDokumentyMagazynowe>();
    m_historia3 = std::make_unique<TdmHistoria>();
    m_historia4 = std::make_unique<TdmHistoria>();
    m_historia5 = std::make_unique<TdmHistoria>();
    m_historia5->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                    QStringLiteral("FARMAKOTERAPIA"), true);
    m_magazyn2 = std::make_unique<TdmDokumentyMagazynowe>();
    m_zlecenia2 = std::make_unique<TdmZlecenia>();
    m_zlecenia2->Zlecenia()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("ZLECENIALEKARSKIE"), true);
    m_recepty = std::make_unique<TdmRecepty>();
    m_zwolnienia = std::make_unique<TdmZwolnienia>();

    m_skladnikiDruk = new TKvnClientDataSet(this);
    TdmLaboratorium::UtworzSkladnikiDruku(*m_skladnikiDruk);

    UtworzMemo(m_pacjentMemo, QStringLiteral("PacjentMemoDefiniowane"));
    UtworzMemo(m_badanieOddzialuMemo, QStringLiteral("BadanieOddzialuMemo"));
    UtworzMemo(m_badanieIzbyMemo, QStringLiteral("BadanieIzbyMemo"));
    UtworzMemo(m_obserwacjeMemo, QStringLiteral("ObserwacjeMemo"));
    UtworzMemo(m_pielegnacjaMemo, QStringLiteral("PielegnacjaMemo"));
    // The procedure's pages print through their dataset only: the memo functions do not offer them.
    UtworzMemo(m_proceduraMemo, QStringLiteral("ProceduraMemo"), false);

    for (const char* nazwa : kZrodla)
        DodajZrodlo(QString::fromLatin1(nazwa));

    BudujStrony();
    for (const Opis& opis : kRaporty)
        Dodaj(opis);
}

TprnSzpitalnaHistoriaChoroby::~TprnSzpitalnaHistoriaChoroby() {
    if (m_srcZlecenia)
        m_srcZlecenia->SetDataSet(nullptr);
    if (m_srcFarmakoterapii)
        m_srcFarmakoterapii->SetDataSet(nullptr);
    // The memo datasets read the modules of the stay object, which may go after this window.
    OdlaczMemo();
}

void TprnSzpitalnaHistoriaChoroby::BudujStrony() {
    tsDaneDoWydruku = new QWidget;
    auto* dane = new QVBoxLayout(tsDaneDoWydruku);
    dane->addWidget(new QLabel(QStringLiteral("Dane do wydruku"), tsDaneDoWydruku));
    mmDanePacjenta = new QPlainTextEdit(tsDaneDoWydruku);
    mmDanePacjenta->setObjectName(QStringLiteral("mmDanePacjenta"));
    dane->addWidget(mmDanePacjenta);
    ConditionPageControl->addTab(tsDaneDoWydruku, QStringLiteral("Dane do wydruku"));

    tsWarunkiZlecen = new QWidget;
    auto* zlecenia = new QGridLayout(tsWarunkiZlecen);
    RodzajZlecenia = new TKvnRadioGroup(QStringLiteral("Rodzaj zlecenia"), tsWarunkiZlecen);
    RodzajZlecenia->SetItems({std::begin(kTekstyRodzajuZlecenia), std::end(kTekstyRodzajuZlecenia)});
    RodzajZlecenia->SetItemIndex(0);
    WarunkiZlecenGroup = new TKvnRadioGroup(QStringLiteral("Zlecenia"), tsWarunkiZlecen);
    WarunkiZlecenGroup->setObjectName(QStringLiteral("WarunkiZlecen"));
    WarunkiZlecenGroup->SetItems({std::begin(kTekstyWarunkowZlecen), std::end(kTekstyWarunkowZlecen)});
    WarunkiZlecenGroup->SetItemIndex(1);
    LDataOd = new QLabel(QStringLiteral("Od dnia"), tsWarunkiZlecen);
    LDataDo = new QLabel(QStringLiteral("Do"), tsWarunkiZlecen);
    Zlc_dt_od = new QDateEdit(tsWarunkiZlecen);
    Zlc_dt_do = new QDateEdit(tsWarunkiZlecen);
    for (QDateEdit* e : {Zlc_dt_od, Zlc_dt_do}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    LPracownieLab = new QLabel(QStringLiteral("Pracownie laboratorium"), tsWarunkiZlecen);
    PracownieLab = new TListaPracowni(tsWarunkiZlecen);
    PracownieLab->setObjectName(QStringLiteral("PracownieLab"));
    zlecenia->addWidget(RodzajZlecenia, 0, 0, 4, 1);
    zlecenia->addWidget(WarunkiZlecenGroup, 0, 1, 1, 2);
    zlecenia->addWidget(LDataOd, 1, 1);
    zlecenia->addWidget(Zlc_dt_od, 1, 2);
    zlecenia->addWidget(LDataDo, 2, 1);
    zlecenia->addWidget(Zlc_dt_do, 2, 2);
    zlecenia->addWidget(LPracownieLab, 0, 3);
    zlecenia->addWidget(PracownieLab, 1, 3, 3, 1);
    ConditionPageControl->addTab(tsWarunkiZlecen, QStringLiteral("Warunki zleceń"));

    tsProcedury = new QWidget;
    auto* procedury = new QGridLayout(tsProcedury);
    RodzajProcedury = new TKvnRadioGroup(QStringLiteral("Rodzaj procedury"), tsProcedury);
    RodzajProcedury->SetItems({std::begin(kTekstyRodzajuProcedury), std::end(kTekstyRodzajuProcedury)});
    RodzajProcedury->SetItemIndex(0);
    TylkoProceduryOddzialu = new QCheckBox(QStringLiteral("Tylko procedury oddziału"), tsProcedury);
    TylkoProceduryOddzialu->setChecked(true);
    Procedura = new TKvnButtonedEdit(tsProcedury);
    Procedura->setObjectName(QStringLiteral("Procedura"));
    Procedura->setReadOnly(true);
    procedury->addWidget(RodzajProcedury, 0, 0, 3, 1);
    procedury->addWidget(TylkoProceduryOddzialu, 0, 1);
    procedury->addWidget(new QLabel(QStringLiteral("Procedura"), tsProcedury), 1, 1);
    procedury->addWidget(Procedura, 2, 1);
    ConditionPageControl->addTab(tsProcedury, QStringLiteral("Procedury"));

    connect(Procedura->LeftButton(), &QAction::triggered, this, [this] {
        const int klucz = TskProcedury::Wybierz(this);
        if (klucz <= 0)
            return;
        Procedura->SetKeyValue(klucz);
        Procedura->setText(TdmHistoria::NazwaProcedury(klucz));
        RodzajProcedury->SetItemIndex(0);
        ZestawProcedury();
    });
    connect(Procedura->RightButton(), &QAction::triggered, this, [this] {
        Procedura->SetKeyValue(0);
        Procedura->clear();
        ZestawProcedury();
    });
}

void TprnSzpitalnaHistoriaChoroby::Dodaj(const Opis& opis) {
    const QString kod = QString::fromLatin1(opis.kod);
    TKvnReport* raport =
        DodajRaport(kod, QStringLiteral(":/hospital/printouts/SHC_%1.xml").arg(kod),
                    QString::fromLatin1(opis.glowny), opis.strona ? this->*opis.strona : nullptr);
    raport->SetExtraKey(opis.ograniczony);
    if (opis.wybor) {
        const auto wybor = opis.wybor;
        raport->OnSelect = [this, wybor](TKvnReport*) { (this->*wybor)(); };
    }
    const auto uruchomienie = opis.uruchomienie;
    raport->OnBegin = [this, uruchomienie](TKvnReport*) {
        m_ostatnieZlecenie = -1;
        (this->*uruchomienie)();
    };
}

// --- Installation ------------------------------------------------------------------------------

void TprnSzpitalnaHistoriaChoroby::PodlaczZrodla() {
    TobjSzpitala& o = *FobjSzpitala;
    TdmRuchSzpitalny& ruch = *o.dmRuchSzpitalny();
    Dane("Pacjent") = o.dmPacjenci()->KopiaPacjentow();
    Dane("PacjentMemoStandard") = o.dmPacjenci()->PacjenciMemo();
    Dane("Pobyt") = o.dmPobyty()->Pobyty();
    Dane("PobytyMemo") = o.dmPobyty()->PobytyMemo();
    Dane("NumerySzpitala") = ruch.NumeryRuchuSzpitalnego();
    Dane("DaneSzpitalne") = ruch.DaneRuchuSzpitalnego();
    Dane("DaneOddzialowe") = ruch.RuchOddzialowy();
    Dane("Przepustki") = ruch.PrzepustkiOddzialu();
    if (o.dmBadanie) {
        Dane("DaneSzpitalneMemo") = ruch.DaneRuchuSzpitalnegoMemo();
        Dane("DaneOddzialoweMemo") = ruch.RuchOddzialowyMemo();
        Dane("BadanieOddzialu") = o.dmBadanie->Historia();
        m_badanieOddzialuMemo.Podlacz(o.dmBadanie->Historia());
    }
    Dane("Wrotnia") = m_zakladWrotnii->Zaklady();
    Dane("Roduroz") = m_zakladOddzialu->Zaklady();
    Dane("BiezacyZaklad") = o.dmZaklady()->Zaklady();
    m_pacjentMemo.Podlacz(o.dmPacjenci()->KopiaPacjentow());
    m_badanieIzbyMemo.Podlacz(m_historia2->Historia());
    Dane("ProceduryIzby") = m_historia1->WykazHistorii();
    Dane("ProceduraIzby") = m_historia1->Historia();
    Dane("FarmakoterapiaIzby") = m_magazyn1->PozycjaObrotu();
    Dane("ProceduryOddzialu") = m_historia3->Historia();
    Dane("PielegnacjaMemoStandard") = m_historia3->HistoriaMemo();
    m_obserwacjeMemo.Podlacz(m_historia3->Historia());
    m_pielegnacjaMemo.Podlacz(m_historia3->Historia());
    Dane("ProceduryDolaczane") = m_historia4->WykazHistorii();
    Dane("PodanieLekow") = m_historia5->Historia();
    Dane("FarmakoterapiaOddzialu") = m_magazyn2->PozycjaObrotu();
    Dane("SumyLekow") = m_magazyn2->SumyLekow();
    Dane("ZleceniaLekarskie") = m_zlecenia2->Zlecenia();
    Dane("ZlecenieLeku") = m_zlecenia2->Poz_zlec_lekow();
    Dane("Zlecenia") = m_zlecenia1->Zlecenia();
    Dane("ZleceniaMemo") = m_zlecenia1->ZleceniaMemo();
    Dane("ProceduryZlecenia") = m_zlecenia1->Procedury_zlecenia();
    Dane("LeczDojelit") = m_zlecenia1->PozLeczDojelit();
    Dane("SkladnikiZlecLabor") = m_skladnikiDruk;
    if (TdmLaboratorium* lab = o.dmLaboratorium()) {
        lab->PodlaczMemoWykazuBadan(0);
        Dane("Laboratorium") = lab->WykazBadanLaboratorium();
        Dane("LaboratoriumMemo") = lab->WykazBadanMemo();
        Dane("BadaniaLaboratorium") = lab->BadaniaDoCrossTab();
    }
    Dane("Recepty") = m_recepty->Recepty();
    Dane("DokumentyRozne") = m_dokumenty->Dokumenty_teczki();
    Dane("Zwolnienia") = m_zwolnienia->Zwolnienia();
    PodlaczDane();

    m_srcZlecenia = new KvnDataSource(this);
    m_srcZlecenia->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaZlecenia();
    };
    m_srcZlecenia->SetDataSet(m_zlecenia1->Zlecenia());

    m_srcFarmakoterapii = new KvnDataSource(this);
    m_srcFarmakoterapii->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            srcFamakoterapiiOddzialuDataChange();
    };
    m_srcFarmakoterapii->SetDataSet(m_magazyn2->PozycjaObrotu());
}

TKontekstSzpitalnejHistoriiChoroby TKontekstSzpitalnejHistoriiChoroby::ZArgumentow(const TKvnArgs& AArgs,
                                                                                   QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsInteger(1), AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsInteger(4)};
}

void TprnSzpitalnaHistoriaChoroby::Install() {
    const TKontekstSzpitalnejHistoriiChoroby& kontekst = Kontekst<TKontekstSzpitalnejHistoriiChoroby>();
    if (!Installed()) {
        FobjSzpitala = WymaganyObiekt(kontekst.Szpital, "Brak danych pobytu szpitalnego");
        PodlaczZrodla();
        if (TdmLaboratorium* lab = FobjSzpitala->dmLaboratorium())
            PracownieLab->Wypelnij(*lab);
        const QDate dzis = QDate::currentDate();
        Zlc_dt_od->setDate(dzis);
        Zlc_dt_do->setDate(dzis);
        if (TKvnReport* wzl = Raport(QStringLiteral("WZL")))
            wzl->SetOpenDataObject(&FWarunkiZlecen);
        WlaczDokumenty(m_dokumenty.get(), QStringLiteral("M"));
        FWarunkiOddzialu.FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->SetAsInteger(0);
    }
    TobjSzpitala& o = *FobjSzpitala;
    // The procedure printed comes from the ward's entry, or the admission room's in its state.
    FKluczProcedury = kontekst.KluczProcedury;
    FKluczZlecenia = kontekst.KluczZlecenia;
    TdmHistoria* wpisy = StanWrotnii() ? m_historia1.get() : m_historia3.get();
    m_proceduraMemo.Podlacz(wpisy->Historia());
    ZestawProcedury();
    if (TKvnReport* prc = Raport(QStringLiteral("PRC")))
        prc->SetExtraKey(FKluczProcedury > 0);

    TkvnPrintoutForm::Install();

    if (MaWiersz(*o.dmPacjenci()->Pacjenci()))
        o.dmPacjenci()->KopiujDanePacjenta();
    if (o.Pacjent() > 0) {
        FWarunkiDokumentow.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(o.Pacjent());
        try {
            m_dokumenty->TeczkiOtworz(QStringLiteral("M"), QStringLiteral("C"), o.Pacjent());
        } catch (const EKvnError&) {
            // Without the documents database the printouts still print; storing them says why not.
        }
    }
    KrokWrotnii();
    KrokOddzialu();
}

void TprnSzpitalnaHistoriaChoroby::SetUserRights(const QString&, const QString&, const QString&,
                                                 const QString&, int, const QString& APrefix,
                                                 const QString&) {
    const TKontekstSzpitalnejHistoriiChoroby& kontekst = Kontekst<TKontekstSzpitalnejHistoriiChoroby>();
    TobjSzpitala* o = kontekst.Szpital;
    const int ograniczenie = kontekst.Ograniczenie;
    QString zakladka, prawo, grupa;
    int zaklad = 0;
    if (ograniczenie > 0 && o) {
        KvnDataSet& z = *o->dmZaklady()->Zaklady();
        grupa = MaWiersz(z) ? z.FieldByName(QStringLiteral("GRUPA")).AsString() : QString();
        zakladka = grupa == u"I" ? QStringLiteral("WROTNII") : QStringLiteral("ODDZIALY");
        prawo = grupa == u"I" ? QStringLiteral("PRNIZBA") : QStringLiteral("PRNODDZIAL");
        zaklad = o->Zaklad();
    }
    TKvnParamList& p = ActionList()->Params;
    const QString s = QStringLiteral("USERRIGHTS");
    p.WriteAsString(s, QStringLiteral("ZAKLADKA"), zakladka);
    p.WriteAsString(s, QStringLiteral("PRAWO"), prawo);
    p.WriteAsString(s, QStringLiteral("TYPDOTYCZY"), grupa);
    if (zakladka.isEmpty())
        TkvnPrintoutForm::SetUserRights({}, {}, {}, {}, 0, APrefix, {});
    else
        TkvnPrintoutForm::SetUserRights(zakladka, prawo, QStringLiteral("R"), grupa, zaklad, APrefix,
                                        QStringLiteral("NOT"));
    if (const TKvnProgram* program = TKvnProgram::Current(); program && program->UserGroup == u"L")
        SetUserState(QStringLiteral("SEEK"), true);
}

void TprnSzpitalnaHistoriaChoroby::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const bool okres = WarunkiZlecenGroup->ItemIndex() == 2;
    for (QWidget* w : {static_cast<QWidget*>(LDataOd), static_cast<QWidget*>(LDataDo),
                       static_cast<QWidget*>(Zlc_dt_od), static_cast<QWidget*>(Zlc_dt_do)})
        w->setVisible(okres);
    const bool wlb = GetReportType() == u"WLB";
    LPracownieLab->setVisible(wlb);
    PracownieLab->setVisible(wlb);
    RodzajZlecenia->setEnabled(!wlb);
    const bool bezWpisu = FKluczProcedury == 0;
    RodzajProcedury->setVisible(bezWpisu);
    TylkoProceduryOddzialu->setVisible(bezWpisu);
    Procedura->setVisible(bezWpisu);
    Procedura->RightButton()->setVisible(Procedura->KeyValue() > 0);
}

// --- Unit memo sets ------------------------------------------------------------------------------

bool TprnSzpitalnaHistoriaChoroby::StanWrotnii() const {
    return FobjSzpitala && FobjSzpitala->State() == u"WROTNIA";
}

int TprnSzpitalnaHistoriaChoroby::Liczba(KvnDataSet* d, const char* pole) const {
    if (!d || !d->Active() || d->IsEmpty())
        return 0;
    return d->FieldByName(QString::fromLatin1(pole)).AsInteger();
}

int TprnSzpitalnaHistoriaChoroby::ZakladWrotnii() const {
    return Liczba(FobjSzpitala->dmPobyty()->Pobyty(), "ZGL_ZAKLAD");
}

int TprnSzpitalnaHistoriaChoroby::ZakladOddzialu() const {
    return Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "ZAKLAD");
}

void TprnSzpitalnaHistoriaChoroby::UstawZestaw(TKvnMemoEditObject& edytor, const QString& zestaw,
                                               int zaklad) {
    for (Memo* m : {&m_pacjentMemo, &m_badanieOddzialuMemo, &m_badanieIzbyMemo, &m_obserwacjeMemo,
                    &m_pielegnacjaMemo, &m_proceduraMemo})
        if (m->edytor == &edytor)
            m->zaklad = zaklad;
    edytor.SetZestaw(zestaw);
}

void TprnSzpitalnaHistoriaChoroby::KrokWrotnii() {
    const int wrotnia = ZakladWrotnii();
    const int oddzial = ZakladOddzialu();
    m_zakladWrotnii->ZakladyOtworz(wrotnia < 1 ? -1 : wrotnia);
    m_zakladOddzialu->ZakladyOtworz(oddzial < 1 ? -1 : oddzial);
    KvnDataSet& z = *m_zakladWrotnii->Zaklady();
    const auto kolumna = [&z](const char* pole) {
        return z.IsEmpty() ? QString() : z.FieldByName(QString::fromLatin1(pole)).AsString();
    };
    UstawZestaw(*m_pacjentMemo.edytor, kolumna("ZESTAWPAC"), wrotnia);
    UstawZestaw(*m_badanieIzbyMemo.edytor, kolumna("ZESTAW"), wrotnia);
}

void TprnSzpitalnaHistoriaChoroby::KrokOddzialu() {
    const int oddzial = ZakladOddzialu();
    m_zakladOddzialu->ZakladyOtworz(oddzial < 1 ? -1 : oddzial);
    KvnDataSet& z = *m_zakladOddzialu->Zaklady();
    const auto kolumna = [&z](const char* pole) {
        return z.IsEmpty() ? QString() : z.FieldByName(QString::fromLatin1(pole)).AsString();
    };
    UstawZestaw(*m_pacjentMemo.edytor, kolumna("ZESTAWPAC"), oddzial);
    QStringList badanie;
    for (const char* pole : {"ZESTAW", "ZESTAW1"})
        if (const QString zestaw = kolumna(pole); !zestaw.isEmpty())
            badanie << zestaw;
    UstawZestaw(*m_badanieOddzialuMemo.edytor, badanie.join(u';'), oddzial);
    UstawZestaw(*m_obserwacjeMemo.edytor, kolumna("ZESTAWOBS"), oddzial);
    UstawZestaw(*m_pielegnacjaMemo.edytor, kolumna("ZESTAWPIEL"), oddzial);
}

void TprnSzpitalnaHistoriaChoroby::ZestawProcedury() {
    const int procedura = Procedura->KeyValue();
    const QString zestaw = procedura > 0 ? TdmHistoria::ZestawProcedury(procedura, 0)
                                         : TdmHistoria::ZestawProcedury(0, FKluczProcedury);
    UstawZestaw(*m_proceduraMemo.edytor, zestaw, StanWrotnii() ? ZakladWrotnii() : ZakladOddzialu());
}

// --- Selection steps -----------------------------------------------------------------------------

void TprnSzpitalnaHistoriaChoroby::S1() {
    KrokWrotnii();
}

void TprnSzpitalnaHistoriaChoroby::S2() {
    KrokOddzialu();
}

void TprnSzpitalnaHistoriaChoroby::S3() {
    RodzajZlecenia->SetItemIndex(2);
    WarunkiZlecenGroup->SetItemIndex(1);
}

void TprnSzpitalnaHistoriaChoroby::S4() {
    if (FKluczZlecenia <= 0)
        return;
    if (TKvnReport* wzl = Raport(QStringLiteral("WZL")))
        wzl->SetConditionTab(nullptr);
    ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(tsWarunkiZlecen), false);
}

// --- Run steps -----------------------------------------------------------------------------------

void TprnSzpitalnaHistoriaChoroby::BrakPacjenta() const {
    KvnDataSet* p = FobjSzpitala->dmPacjenci()->Pacjenci();
    if (!p->Active() || p->IsEmpty())
        throw EKvnError(QStringLiteral("Brak pacjenta"));
}

void TprnSzpitalnaHistoriaChoroby::R1() {
    if (!FobjSzpitala->dmPacjenci()->Pacjenci()->Active())
        throw EKvnError(QStringLiteral("Brak pacjenta"));
}

void TprnSzpitalnaHistoriaChoroby::BadanieWrotnii() {
    const int klucz =
        TdmRuchSzpitalny::BadanieIzbyPrzyjec(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), ZakladWrotnii());
    if (klucz > 0)
        m_historia2->HistoriaOtworz(klucz);
    else
        m_historia2->Historia()->Close();
}

void TprnSzpitalnaHistoriaChoroby::R2() {
    KvnDataSet* pobyt = FobjSzpitala->dmPobyty()->Pobyty();
    if (!pobyt->Active() || pobyt->IsEmpty() ||
        pobyt->FieldByName(QStringLiteral("RODZAJ")).AsString() != u"S")
        throw EKvnError(QStringLiteral("Pacjent nie jest przyjęty do szpitala"));
    KrokWrotnii();
    BadanieWrotnii();
}

void TprnSzpitalnaHistoriaChoroby::WarunkiWrotnii(const QString& stan) {
    TKvnOpenDataObject& o = FWarunkiWrotnii;
    o.SetState(stan);
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
}

void TprnSzpitalnaHistoriaChoroby::R3() {
    KvnDataSet* pobyt = FobjSzpitala->dmPobyty()->Pobyty();
    if (!pobyt->Active() || pobyt->IsEmpty() ||
        pobyt->FieldByName(QStringLiteral("RODZAJ")).AsString() != u"D")
        throw EKvnError(QStringLiteral("Brak decyzji o odmowie przyjęcia"));
    BadanieWrotnii();
    WarunkiWrotnii(QStringLiteral("WYKAZBADAN"));
    FWarunkiWrotnii.FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(ZakladWrotnii());
    m_historia1->WykazHistoriiOtworz(FWarunkiWrotnii);
    WarunkiFarmakoterapii(FWarunkiWrotnii, ZakladWrotnii());
    m_magazyn1->PozycjaObrotuOtworz(FWarunkiWrotnii);
    NaPoczatek(m_magazyn1->PozycjaObrotu());
}

void TprnSzpitalnaHistoriaChoroby::R4() {
    KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    m_recepty->ReceptyPacjentaOtworz(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), ZakladOddzialu(),
                                     Liczba(ruch, "WIZYTA"));
    m_zwolnienia->ZwolnieniaOtworz(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), ZakladOddzialu(),
                                   Liczba(ruch, "WIZYTA"));
}

void TprnSzpitalnaHistoriaChoroby::WypelnijWarunkiProcedur() {
    TKvnOpenDataObject& o = FWarunkiOddzialu;
    const int rodzaj = RodzajProcedury->ItemIndex() < 0 ? 0 : RodzajProcedury->ItemIndex();
    o.FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->SetAsInteger(rodzaj);
    o.FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
        ->SetAsString(kTekstyRodzajuProcedury[rodzaj]);
    o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))
        ->SetAsBoolean(TylkoProceduryOddzialu->isChecked());
    o.FieldByName(QStringLiteral("Procedura"))->SetAsInteger(Procedura->KeyValue());
    o.FieldByName(QStringLiteral("OpisProcedury"))->SetAsString(Procedura->text());
}

void TprnSzpitalnaHistoriaChoroby::R5() {
    R4();
    WypelnijWarunkiProcedur();
    TKvnOpenDataObject& o = FWarunkiOddzialu;
    o.SetState(QStringLiteral("WYKAZBADAN"));
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("Historia_do_wypisu"))->SetAsBoolean(true);
    m_historia4->WykazHistoriiOtworz(o);
    o.FieldByName(QStringLiteral("Historia_do_wypisu"))->SetAsBoolean(false);
    if (TdmLaboratorium* lab = FobjSzpitala->dmLaboratorium()) {
        TKvnOpenDataObject w;
        w.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
        w.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
        lab->WykazBadanOtworz(w);
    }
}

void TprnSzpitalnaHistoriaChoroby::R6() {
    R4();
    m_zlecenia2->ZleceniaLekarskieOtworz(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(),
                                         FobjSzpitala->Zaklad(), true, false, QStringLiteral("P"));
    NaPoczatek(m_zlecenia2->Zlecenia());
}

void TprnSzpitalnaHistoriaChoroby::WarunkiFarmakoterapii(TKvnOpenDataObject& o, int zaklad) {
    o.SetState(QStringLiteral("FARMAKOTERAPIA"));
    o.FieldByName(QStringLiteral("PacjentFarmakoterapii"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("PobytFarmakoterapii"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("ZakladFarmakoterapii"))->SetAsInteger(zaklad);
    o.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(true);
}

void TprnSzpitalnaHistoriaChoroby::R7() {
    R4();
    WarunkiFarmakoterapii(FWarunkiOddzialu, ZakladOddzialu());
    FWarunkiOddzialu.FieldByName(QStringLiteral("WizytaFarmakoterapii"))
        ->SetAsInteger(Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "WIZYTA"));
    m_historia5->HistoriaOtworz(FWarunkiOddzialu);
    m_magazyn2->PozycjaObrotuOtworz(FWarunkiOddzialu);
    NaPoczatek(m_magazyn2->PozycjaObrotu());
    srcFamakoterapiiOddzialuDataChange();
}

void TprnSzpitalnaHistoriaChoroby::srcFamakoterapiiOddzialuDataChange() {
    if (GetReportType() != u"FKT")
        return;
    KvnDataSet* pozycje = m_magazyn2->PozycjaObrotu();
    KvnDataSet* podania = m_historia5->Historia();
    if (!pozycje->Active() || pozycje->IsEmpty() || !podania->Active() || podania->IsEmpty())
        return;
    const int historia = pozycje->FieldByName(QStringLiteral("HISTORIA")).AsInteger();
    if (podania->FieldByName(QStringLiteral("KLUCZ")).AsInteger() != historia)
        podania->Locate(QStringLiteral("KLUCZ"), historia);
}

void TprnSzpitalnaHistoriaChoroby::R8() {
    R4();
    WarunkiFarmakoterapii(FWarunkiOddzialu, ZakladOddzialu());
    FWarunkiOddzialu.FieldByName(QStringLiteral("WizytaFarmakoterapii"))
        ->SetAsInteger(Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "WIZYTA"));
    m_magazyn2->SumyLekowOtworz(FWarunkiOddzialu);
    NaPoczatek(m_magazyn2->SumyLekow());
}

void TprnSzpitalnaHistoriaChoroby::R9() {
    R4();
    TKvnOpenDataObject& o = FWarunkiOddzialu;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(ZakladOddzialu());
    o.FieldByName(QStringLiteral("Wizyta"))
        ->SetAsInteger(Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "WIZYTA"));
    o.FieldByName(QStringLiteral("TylkoObserwacjeBiezacegoOddzialu"))->SetAsBoolean(true);
    m_historia3->ObserwacjeOtworz(o);
}

void TprnSzpitalnaHistoriaChoroby::R10() {
    R4();
    TKvnOpenDataObject& o = FWarunkiOddzialu;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(ZakladOddzialu());
    o.FieldByName(QStringLiteral("Wizyta"))
        ->SetAsInteger(Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "WIZYTA"));
    o.FieldByName(QStringLiteral("TylkoRiririvozeduBiezacegoOddzialu"))->SetAsBoolean(true);
    m_historia3->PielegniarkeOtworz(o);
}

void TprnSzpitalnaHistoriaChoroby::R11() {
    R4();
    WypelnijWarunkiProcedur();
    TKvnOpenDataObject& o = FWarunkiOddzialu;
    o.SetState(QStringLiteral("ODDZIAL"));
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(ZakladOddzialu());
    o.FieldByName(QStringLiteral("Wizyta"))
        ->SetAsInteger(Liczba(FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy(), "WIZYTA"));
    o.FieldByName(QStringLiteral("Historia"))->SetAsInteger(FKluczProcedury);
    m_historia3->HistoriaOtworz(o);
    NaPoczatek(m_historia3->Historia());
}

void TprnSzpitalnaHistoriaChoroby::WypelnijWarunkiZlecen() {
    TKvnOpenDataObject& o = FWarunkiZlecen;
    TobjSzpitala& s = *FobjSzpitala;
    o.SetState(s.State());
    const int rodzaj = RodzajZlecenia->ItemIndex() < 0 ? 0 : RodzajZlecenia->ItemIndex();
    const int warunki = WarunkiZlecenGroup->ItemIndex() < 0 ? 0 : WarunkiZlecenGroup->ItemIndex();
    o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(rodzaj);
    o.FieldByName(QStringLiteral("OpisRodzajuZlecenGabinetu"))->SetAsString(kTekstyRodzajuZlecenia[rodzaj]);
    o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(warunki);
    o.FieldByName(QStringLiteral("OpisWarunkowZlecenGabinetu"))->SetAsString(kTekstyWarunkowZlecen[warunki]);
    o.FieldByName(QStringLiteral("TylkoZleceniaBiezacegoGabinetu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("DataOdZlecenGabinetu"))->SetAsDateTime(Zlc_dt_od->date().startOfDay());
    o.FieldByName(QStringLiteral("DataDoZlecenGabinetu"))->SetAsDateTime(Zlc_dt_do->date().startOfDay());
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(s.Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(s.Pobyt());
    if (StanWrotnii()) {
        o.FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(s.Zaklad());
    } else {
        o.FieldByName(QStringLiteral("OddzialSzpitala"))
            ->SetAsInteger(s.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
        o.FieldByName(QStringLiteral("Wizyta"))->SetAsInteger(s.Wizyta());
    }
    o.FieldByName(QStringLiteral("OpisGabinetu"))
        ->SetAsString(s.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString());
}

void TprnSzpitalnaHistoriaChoroby::R12() {
    BrakPacjenta();
    WypelnijWarunkiZlecen();
    if (FKluczZlecenia > 0) {
        m_zlecenia1->ZleceniaOtworz(FKluczZlecenia);
        return;
    }
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayDateFormat();
    switch (WarunkiZlecenGroup->ItemIndex()) {
    case 0:
        WarunekOkresu = QStringLiteral("Bieżące");
        break;
    case 1:
        WarunekOkresu = QStringLiteral("Do realizacji");
        break;
    default:
        WarunekOkresu = KvnFormat::FormatDateTime(format, Zlc_dt_od->date().startOfDay()) +
                        QStringLiteral(" - ") +
                        KvnFormat::FormatDateTime(format, Zlc_dt_do->date().startOfDay());
    }
    m_zlecenia1->ZleceniaOtworz(FWarunkiZlecen, false, {}, {});
    NaPoczatek(m_zlecenia1->Zlecenia());
    ZmianaZlecenia();
}

void TprnSzpitalnaHistoriaChoroby::R13() {
    R4();
    TdmLaboratorium* lab = FobjSzpitala->dmLaboratorium();
    if (!lab)
        return;
    TKvnOpenDataObject w;
    w.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    w.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    lab->UtworzTabeleBadan(lab->GetLaboratorium());
    lab->WykazBadanOtworz(w);
    lab->WykazDoTabeli();
    lab->TabelaDoCrossTab();
}

void TprnSzpitalnaHistoriaChoroby::R14() {
    R4();
    KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    FobjSzpitala->dmRuchSzpitalny()->PrzepustkiOddzialuOtwarcie(FobjSzpitala->Pobyt(), ZakladOddzialu(),
                                                                Liczba(ruch, "WIZYTA"), true);
    NaPoczatek(FobjSzpitala->dmRuchSzpitalny()->PrzepustkiOddzialu());
}

void TprnSzpitalnaHistoriaChoroby::R15() {
    m_proceduraMemo.Podlacz(m_historia1->Historia());
    KrokWrotnii();
    BadanieWrotnii();
    WarunkiWrotnii(QStringLiteral("WROTNIA"));
    FWarunkiWrotnii.FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(ZakladWrotnii());
    FWarunkiWrotnii.FieldByName(QStringLiteral("Historia"))->SetAsInteger(FKluczProcedury);
    m_historia1->HistoriaOtworz(FWarunkiWrotnii);
    NaPoczatek(m_historia1->Historia());
}

void TprnSzpitalnaHistoriaChoroby::R16() {
    BrakPacjenta();
    m_zlecenia1->ZleceniaOtworz(FKluczZlecenia);
    m_zlecenia1->PozLeczDojelitOpenZlec(FKluczZlecenia, true, false);
}

// --- Laboratory order components -----------------------------------------------------------------

void TprnSzpitalnaHistoriaChoroby::ZmianaZlecenia() {
    if (!InOpening() && !InProgress())
        return;
    KvnDataSet* z = m_zlecenia1->Zlecenia();
    const int klucz = MaWiersz(*z) ? z->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    if (klucz == m_ostatnieZlecenie)
        return;
    m_ostatnieZlecenie = klucz;
    const QString typ = GetReportType();
    if (typ != u"WLB") {
        m_skladnikiDruk->Close();
        if (typ == u"WZL" && klucz > 0)
            m_zlecenia1->OtwarcieProcedurZlecenia();
        return;
    }
    SkladnikiLaboratorium();
}

void TprnSzpitalnaHistoriaChoroby::SkladnikiLaboratorium() {
    if (!m_skladnikiDruk->Active())
        m_skladnikiDruk->Open();
    m_skladnikiDruk->EmptyDataSet();
    TdmLaboratorium* lab = FobjSzpitala->dmLaboratorium();
    KvnDataSet* z = m_zlecenia1->Zlecenia();
    if (!lab || !z->Active() || z->IsEmpty())
        return;
    lab->OdczytZleceniaLab(z->FieldByName(QStringLiteral("WYK_ZAKLAD")).AsInteger(),
                           z->FieldByName(QStringLiteral("DANE")).AsString());
    lab->SkladnikiDoDruku(*m_skladnikiDruk, PracownieLab->Zaznaczone(), PracownieLab->Wszystkie());
}

// --- Values the templates ask for ----------------------------------------------------------------

void TprnSzpitalnaHistoriaChoroby::GetReportValue(const QString& name, QVariant& value) {
    const QString n = name.toUpper();
    if (n == u"DANEPACJENTA")
        value = mmDanePacjenta->toPlainText();
    else if (n == u"WYKAZSWIADCZENNFZ")
        value = FobjSzpitala && FobjSzpitala->Pobyt() > 0
                    ? TdmSwiadczeniaPacjenta::WykazSwiadczenNFZ(FobjSzpitala->Pobyt())
                    : QString();
}
