#include "prescriptions/printout/pRecepty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/notifications/WydrukPacjentowi.h"
#include "reports/notifications/dmSMSMail.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kBrakDanych = QStringLiteral("Brak danych recepty");

} // namespace

TprnRecepty::TprnRecepty(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Drukowanie recept"));
    ActionList()->Info = QStringLiteral("RCP");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNRECEPTY\nDOMYSLNIE=SEEK\nRODZAJ=R\nTYPDOTYCZY=\n"));
    FdmReceptyDruk = std::make_unique<TdmRecepty>();
    FdmOsoby = std::make_unique<TdmOsoby>();
    FdmSMSMail = std::make_unique<TdmSMSMail>();
    if (const TdmDataBase* db = TdmDataBase::Global(); db && db->Connected())
        FDostepnyMail = UstawieniaPowiadomienWydruku(*FdmSMSMail, PodmiotVariables(0));

    DodajZrodlo(QStringLiteral("NagłówekRecepty"), FdmReceptyDruk->NaglowekRecepty());
    DodajZrodlo(QStringLiteral("PozycjeRecepty"), FdmReceptyDruk->Recepty());
    DodajZrodlo(QStringLiteral("PusteRecepty"), FdmReceptyDruk->PusteRecepty());
    DodajZrodlo(QStringLiteral("Lekarz"), FdmOsoby->Osoby());
    DodajZrodlo(QStringLiteral("Pacjent"));
    DodajZrodlo(QStringLiteral("BiezacyZaklad"));

    BudujWarunki();
    const struct {
        const char* kod;
        const char* glowny;
    } raporty[] = {{"RC1", "PozycjeRecepty"},
                   {"RPC", "PozycjeRecepty"},
                   {"RP1", "PozycjeRecepty"},
                   {"PST", "PusteRecepty"},
                   {"WKZ", "PusteRecepty"}};
    for (const auto& r : raporty) {
        const QString kod = QString::fromLatin1(r.kod);
        TKvnReport* raport = DodajRaport(kod, QStringLiteral(":/prescriptions/printout/RCP_%1.xml").arg(kod),
                                         QString::fromLatin1(r.glowny), FWarunki);
        if (kod == u"PST")
            raport->OnBegin = [this](TKvnReport*) { PustaBegin(); };
        else if (kod == u"WKZ")
            raport->OnBegin = [this](TKvnReport*) { WykazBegin(); };
        else
            raport->OnBegin = [this, kod](TKvnReport*) { ReceptaBegin(kod); };
        if (kod == u"RC1")
            raport->AfterPrint = [this](TKvnReport*) { ReceptaAfterPrint(); };
    }

    // Each prescription prints its own doctor.
    auto* naglowek = m_srcNaglowek = new KvnDataSource(this);
    naglowek->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (pole || !Installed())
            return;
        const int lekarz = Liczba(FdmReceptyDruk->NaglowekRecepty(), QStringLiteral("LEKARZ"));
        if (lekarz > 0 && lekarz != FdmOsoby->KluczOsoby())
            FdmOsoby->SetKluczOsoby(lekarz);
    };
    naglowek->SetDataSet(FdmReceptyDruk->NaglowekRecepty());
}

TprnRecepty::~TprnRecepty() {
    // The window's sources outlive the modules it owns: they let go of the datasets first.
    m_srcNaglowek->SetDataSet(nullptr);
    for (const char* nazwa :
         {"NagłówekRecepty", "PozycjeRecepty", "PusteRecepty", "Lekarz", "Pacjent", "BiezacyZaklad"})
        if (RptDataSource* z = Zrodlo(QString::fromUtf8(nazwa)))
            z->SetDataSet(nullptr);
}

void TprnRecepty::BudujWarunki() {
    FWarunki = new QWidget;
    FWarunki->setObjectName(QStringLiteral("NStandardTab"));
    auto* g = new QGridLayout(FWarunki);
    Zakres = new TKvnRadioGroup(QStringLiteral("Zakres"), FWarunki);
    Zakres->setObjectName(QStringLiteral("Zakres"));
    Zakres->SetItems({QStringLiteral("Bieżąca recepta"), QStringLiteral("Wszystkie z bieżącej wizyty")});
    Zakres->SetItemIndex(1);
    g->addWidget(Zakres, 0, 0, 1, 2);
    LIloscRecept = new QLabel(QStringLiteral("Ilość recept"), FWarunki);
    IloscRecept = new QSpinBox(FWarunki);
    IloscRecept->setObjectName(QStringLiteral("IloscRecept"));
    IloscRecept->setRange(0, 1000);
    g->addWidget(LIloscRecept, 1, 0);
    g->addWidget(IloscRecept, 1, 1);
    LUwaga = new QLabel(
        QStringLiteral(
            "UWAGA : Każdorazowo wydruk/podgląd generuje puste recepty pobierając numery recept z "
            "dostępnej puli. Aby uniknąć ponownego generowania należy wpisać zerową ilość recept - w "
            "takim przypadku wydruk/podgląd będzie dotyczył poprzednio wygenerowanych recept"),
        FWarunki);
    LUwaga->setWordWrap(true);
    g->addWidget(LUwaga, 2, 0, 1, 2);
    const auto data = [this](const char* nazwa) {
        auto* e = new QDateEdit(FWarunki);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
        return e;
    };
    LPocz = new QLabel(QStringLiteral("Od dnia"), FWarunki);
    Pocz = data("Pocz");
    LKon = new QLabel(QStringLiteral("do dnia"), FWarunki);
    Kon = data("Kon");
    g->addWidget(LPocz, 3, 0);
    g->addWidget(Pocz, 3, 1);
    g->addWidget(LKon, 4, 0);
    g->addWidget(Kon, 4, 1);
    g->setRowStretch(5, 1);
}

TKontekstDrukuRecept TKontekstDrukuRecept::NaWizycie(TKvnOpenDataObject* AWizyta, TdmRecepty* ARecepty) {
    TKontekstDrukuRecept k;
    k.Wizyta = AWizyta;
    k.Recepty = ARecepty;
    if (!AWizyta)
        return k;
    k.Pacjenci = AWizyta->GetKvnObject<TdmPacjenci>(QStringLiteral("dmPacjenci"));
    k.Zaklady = AWizyta->GetKvnObject<TdmZaklady>(QStringLiteral("dmZaklady"));
    // A visit's context holds its patient and unit modules itself.
    if (auto* wizyta = dynamic_cast<TobjDaneWizyty*>(AWizyta)) {
        if (!k.Pacjenci)
            k.Pacjenci = wizyta->dmPacjenci();
        if (!k.Zaklady)
            k.Zaklady = wizyta->dmZaklady();
    }
    if (!k.Recepty)
        k.Recepty = AWizyta->GetKvnObject<TdmRecepty>(QStringLiteral("dmRecepty"));
    return k;
}

TKontekstDrukuRecept TKontekstDrukuRecept::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    if (!AArgs.ArgsAsBoolean(3))
        return NaWizycie(dynamic_cast<TKvnOpenDataObject*>(AParam), nullptr);
    TKontekstDrukuRecept k;
    k.PusteRecepty = true;
    k.Recepty = qobject_cast<TdmRecepty*>(AParam);
    return k;
}

void TprnRecepty::Install() {
    const TKontekstDrukuRecept& kontekst = Kontekst<TKontekstDrukuRecept>();
    FPusteRecepty = kontekst.PusteRecepty;
    if (!Installed()) {
        if (FPusteRecepty) {
            FdmReceptyBiezace = kontekst.Recepty;
            if (!FdmReceptyBiezace)
                throw EKvnError(QStringLiteral("Brak puli numerów recept"));
            IloscRecept->setValue(10);
            const QDate dzis = KvnClock::Instance().Now().date();
            Pocz->setDate(dzis.addDays(-30));
            Kon->setDate(dzis);
        } else {
            FobjZewnetrzny = kontekst.Wizyta;
            if (!FobjZewnetrzny)
                throw EKvnError(QStringLiteral("Brak danych wizyty pacjenta"));
            FdmPacjenci = kontekst.Pacjenci;
            FdmZaklady = kontekst.Zaklady;
            FdmReceptyBiezace = kontekst.Recepty;
            if (!FdmReceptyBiezace || !FdmPacjenci)
                throw EKvnError(QStringLiteral("Brak modułu recept"));
            Dane(QStringLiteral("Pacjent")) = FdmPacjenci->Pacjenci();
            Dane(QStringLiteral("BiezacyZaklad")) = FdmZaklady ? FdmZaklady->Zaklady() : nullptr;
            PodlaczDane();
            SetWysylkaMaila(FDostepnyMail);
        }
    }
    TkvnPrintoutForm::Install();
}

void TprnRecepty::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                const QString& ADomyslne) {
    TkvnPrintoutForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    // Doctors print their prescriptions whatever their rights say.
    if (const TKvnProgram* program = TKvnProgram::Current(); program && program->UserGroup == u"L")
        SetUserState(QStringLiteral("SEEK"), true);
}

void TprnRecepty::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const QString typ = GetReportType();
    const bool puste = typ == u"PST", wykaz = typ == u"WKZ";
    Zakres->setVisible(!puste && !wykaz);
    for (QWidget* w : {static_cast<QWidget*>(LIloscRecept), static_cast<QWidget*>(IloscRecept),
                       static_cast<QWidget*>(LUwaga)})
        w->setVisible(puste);
    for (QWidget* w : {static_cast<QWidget*>(LPocz), static_cast<QWidget*>(Pocz), static_cast<QWidget*>(LKon),
                       static_cast<QWidget*>(Kon)})
        w->setVisible(wykaz);
}

bool TprnRecepty::BlokadaWielokrotnegoDruku() const {
    if (!FobjZewnetrzny)
        return false;
    return TdmZaklady::UstawieniaZakladu(Liczba(*FobjZewnetrzny, "Zaklad"))
        .ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("BlokadaWielokrotnegoDrRecept"), false);
}

QString TprnRecepty::KCh() const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"))
                   : QString();
}

QString TprnRecepty::NumerPustejRecepty(const QString& APoczatek, const QString& AKCh, double ANumer,
                                        const QString& ATyp) {
    return TdmRecepty::NumerReceptyTekst(APoczatek, AKCh, ANumer, ATyp);
}

// --- Prescriptions -------------------------------------------------------------------------------

void TprnRecepty::ReceptaBegin(const QString& ATyp) {
    FobjRecepty.Copy(*FobjZewnetrzny);
    FobjRecepty.FieldByName(QStringLiteral("TylkoReceptyBiezacegoZakladu"))->SetAsBoolean(true);
    if (Zakres->ItemIndex() == 1) {
        FobjRecepty.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(0);
    } else {
        FobjRecepty.FieldByName(QStringLiteral("KluczRecepty"))
            ->SetAsInteger(Liczba(FdmReceptyBiezace->NaglowekRecepty(), QStringLiteral("KLUCZ")));
        FobjRecepty.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(3);
    }
    QString blad = kBrakDanych;
    bool tylkoNiedrukowane = false;
    if (ATyp != u"RPC" && BlokadaWielokrotnegoDruku()) {
        tylkoNiedrukowane = true;
        blad = QStringLiteral("Brak danych recepty lub została już wydrukowana");
    }
    FdmReceptyDruk->FPacjenci = FdmPacjenci ? FdmPacjenci->Pacjenci() : nullptr;
    FdmReceptyDruk->FLekarz = FdmReceptyBiezace->FLekarz;
    FdmReceptyDruk->ReceptyPacjentaOtworz(FobjRecepty, false, QStringLiteral("P"), true, tylkoNiedrukowane,
                                          true);
    if (!MaWiersz(FdmReceptyDruk->Recepty()))
        throw EKvnError(blad);
    FdmReceptyDruk->Recepty()->First();
    const int lekarz = Liczba(FdmReceptyDruk->NaglowekRecepty(), QStringLiteral("LEKARZ"));
    if (lekarz > 0 && lekarz != FdmOsoby->KluczOsoby())
        FdmOsoby->SetKluczOsoby(lekarz);
}

void TprnRecepty::ReceptaAfterPrint() {
    if (BlokadaWielokrotnegoDruku() && !Question(QStringLiteral("Czy wydruk jest poprawny ?")))
        return;
    TdmRecepty& dm = *FdmReceptyDruk;
    KvnDataSet& n = *dm.NaglowekRecepty();
    dm.Synchronizuj(QString());
    bool zmiana = false;
    TdmDataBase::GlobalRequired().RunTransaction(
        this,
        [&](QObject*) {
            for (n.First(); !n.Eof(); n.Next()) {
                const QString wydrukowana = Tekst(n, "WYDRUKOWANA");
                if (wydrukowana == u"T" || wydrukowana == u"A")
                    continue;
                n.Edit();
                n.FieldByName(QStringLiteral("WYDRUKOWANA")).SetAsString(QStringLiteral("T"));
                dm.NaglowekZapisz();
                zmiana = true;
            }
        },
        {}, {});
    if (zmiana && FdmReceptyBiezace && MaWiersz(FdmReceptyBiezace->NaglowekRecepty()))
        FdmReceptyBiezace->NaglowekRecepty()->Refresh();
}

// --- Blank prescriptions -------------------------------------------------------------------------

void TprnRecepty::PustaBegin() {
    TdmRecepty& pule = *FdmReceptyBiezace;
    KvnDataSet& pula = *pule.NumeryRecept();
    if (!MaWiersz(pula))
        throw EKvnError(QStringLiteral("Brak puli numerów recept"));
    const int ilosc = IloscRecept->value();
    if (pula.FieldByName(QStringLiteral("Wolne")).AsFloat() < ilosc)
        throw EKvnError(QStringLiteral("Brak wystarczającej puli numerów"));
    if (ilosc == 0) {
        if (!FWygenerowano)
            throw EKvnError(QStringLiteral("Brak ilości recept do wygenerowania"));
        return;
    }
    const int lp = Liczba(pula, "LP");
    // The pools shown are read again however the generation ends.
    const auto odswiez = [&] {
        pule.NumeryRecept()->Refresh();
        pule.NumeryRecept()->Locate(QStringLiteral("LP"), lp);
    };
    TdmRecepty& dm = *FdmReceptyDruk;
    TKvnClientDataSet& puste = *dm.PusteRecepty();
    dm.PusteReceptyBezWierszy();
    FWygenerowano = true;
    const int lekarz = Liczba(pula, "LEKARZ");
    const QString kasa = Tekst(pula, "KASACHORYCH");
    const QString typ = Tekst(pula, "TYPRECEPTY");
    const QString kch = KCh();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    try {
        for (int i = 0; i < ilosc; ++i) {
            // Each form's number and row are written at once, in a transaction of their own.
            db.RunTransaction(
                this,
                [&](QObject*) {
                    const int klucz = db.FetchKey(QStringLiteral("DAJ_NAGLOWEKRECEPTY"));
                    const double numer = dm.NumerRecepty(lekarz, kch, typ);
                    if (numer == 0)
                        throw EKvnError(QStringLiteral("Brak numeru recepty"));
                    puste.Append();
                    puste.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
                    puste.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(lekarz);
                    puste.FieldByName(QStringLiteral("TYPRECEPTY")).SetAsString(typ);
                    puste.FieldByName(QStringLiteral("DATAWYSTAWIENIA"))
                        .SetAsDateTime(QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0)));
                    puste.FieldByName(QStringLiteral("KASACHORYCH"))
                        .SetAsString(dm.FKasaRecepty.isEmpty() ? kasa : dm.FKasaRecepty);
                    puste.FieldByName(QStringLiteral("NR_NFZ")).SetAsFloat(numer);
                    puste.FieldByName(QStringLiteral("NUMER"))
                        .SetAsString(NumerPustejRecepty(dm.FCyfryPoczatkoweRecepty, kch, numer, typ));
                    KvnRegisterDataSet(this, puste, QStringLiteral("PusteRecepty")).Save();
                },
                {}, [&](QObject*) { puste.CancelUpdates(); });
        }
    } catch (...) {
        odswiez();
        throw;
    }
    odswiez();
    puste.First();
}

void TprnRecepty::WykazBegin() {
    const KvnDataSet& pula = *FdmReceptyBiezace->NumeryRecept();
    if (!MaWiersz(pula))
        throw EKvnError(QStringLiteral("Brak puli numerów recept"));
    WarunekZakresu = Tekst(pula, "OsobyNazwImie");
    const QString format = KvnDateDisplay::EditFormat();
    WarunekOkresu = Pocz->date().toString(format) + QStringLiteral("   -    ") + Kon->date().toString(format);
    FdmReceptyDruk->PusteReceptyOtworz(Liczba(pula, "LEKARZ"), Tekst(pula, "TYPRECEPTY"), Pocz->date(),
                                       Kon->date());
}

// --- E-mail ---------------------------------------------------------------------------------------

void TprnRecepty::BeforeMail() {
    const QString adres = Tekst(FdmPacjenci->Pacjenci(), QStringLiteral("ADRMAIL"));
    if (!ZwyklyAdresMailowy(adres))
        throw EKvnError(QStringLiteral("Brak adresu mailowego pacjenta"));
    QString temat = KvnReport() ? KvnReport()->ReportName() : QString();
    QString tresc = QStringLiteral("Mail z receptą z systemu S.VORN");
    if (!AskMailData(temat, tresc))
        throw EKvnAbort();
    FTematMaila = temat;
    FTrescMaila = tresc;
}

void TprnRecepty::SendMail(const QString& fileName) {
    const KvnDataSet& pacjent = *FdmPacjenci->Pacjenci();
    WyslijWydrukPacjentowi(
        *FdmSMSMail, pacjent.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), FdmPacjenci->TelefonSMS(),
        pacjent.FieldByName(QStringLiteral("ADRMAIL")).AsString(), FTematMaila, FTrescMaila, fileName);
}
