#include "accounting/tmpDokumentyKsiegowe.h"

#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/pPK.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnQuery.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"

#include <QHash>
#include <QLabel>
#include <QStatusBar>
#include <utility>

namespace {

bool JestSysdba() {
    return TKvnSystemData::Program().UserId.trimmed().toUpper() == QLatin1String("SYSDBA");
}

const KvnField* PoleWiersza(const KvnDataSet* d, const char* name) {
    return MaWiersz(d) ? d->FindField(QString::fromLatin1(name)) : nullptr;
}

bool Zatwierdzony(const KvnDataSet* d) {
    const KvnField* f = PoleWiersza(d, "ZATWIERDZIL");
    return f && !f->IsNull();
}

// Padded on the right with '|' to the width, or cut to it.
QString DoSzerokosci(const QString& tekst, int szerokosc) {
    return tekst.left(szerokosc).leftJustified(szerokosc, u'|');
}

const QString kPoziomSeek = QStringLiteral("SEEK;EDIT;NEW");
const QString kPoziomEdit = QStringLiteral("EDIT;NEW");
const QString kPoziomNew = QStringLiteral("NEW");

} // namespace

bool PrawoRejestruConajmniej(const QString& APrawo, const QString& APoziom) {
    const QString prawo = APrawo.trimmed();
    return !prawo.isEmpty() && APoziom.split(u';').contains(prawo);
}

TfrmDokumentyKsiegoweTemplate::TfrmDokumentyKsiegoweTemplate(QWidget* parent) : TkvnEditForm(parent) {
    FdmDokumentyKsiegowe = new TdmDokumentyKsiegowe(nullptr);
    dsDokumenty = new KvnDataSource(this);
    dsDokumenty->SetDataSet(FdmDokumentyKsiegowe->DokumentyKsiegowe());
    dsDokumenty->OnDataChange = [this](KvnDataSource&, KvnField* field) { OstrzezenieOSymbolu(field); };
    dsDokumentyMemo = new KvnDataSource(this);
    dsDokumentyMemo->SetDataSet(&FdmDokumentyKsiegowe->DokumentyKsiegoweMemo);
    dsPozycje = new KvnDataSource(this);
    dsPozycje->SetDataSet(FdmDokumentyKsiegowe->PozDokumentowKsiegowych());

    FWykazDefinicji = new TKvnClientDataSet(this);
    FWykazDefinicji->setObjectName(QStringLiteral("WykazDefinicji"));
    KvnFieldDefs& pola = FWykazDefinicji->FieldDefs();
    pola.Add(QStringLiteral("Klucz"), KvnFieldType::Integer);
    pola.Add(QStringLiteral("Zaklad"), KvnFieldType::Integer);
    pola.Add(QStringLiteral("Rodzaj"), KvnFieldType::String, 5);
    pola.Add(QStringLiteral("PodRodzaj"), KvnFieldType::String, 5);
    pola.Add(QStringLiteral("Nazwa"), KvnFieldType::String, 40);
    pola.Add(QStringLiteral("Uprawnienia"), KvnFieldType::String, 15);
    pola.Add(QStringLiteral("UprawnieniaAkcept"), KvnFieldType::String, 15);
    pola.Add(QStringLiteral("UprawnieniaDod"), KvnFieldType::String, 15);
    pola.Add(QStringLiteral("DefCzynsz"), KvnFieldType::Integer);
    pola.Add(QStringLiteral("IdCzynsz"), KvnFieldType::String, 3);
    pola.Add(QStringLiteral("BlokadaCzynsz"), KvnFieldType::String, 1);
    pola.Add(QStringLiteral("Odejmowac_vat"), KvnFieldType::String, 1);
    FWykazDefinicji->CreateDataSet();
    FWykazDefinicji->SetLogChanges(false);

    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("OpisStatusu"));
    StatusPanel->setFixedWidth(500);
    StatusBar->addWidget(StatusPanel);

    BudujAkcje();
}

TfrmDokumentyKsiegoweTemplate::~TfrmDokumentyKsiegoweTemplate() {
    for (KvnDataSource* ds : {dsDokumenty, dsDokumentyMemo, dsPozycje})
        ds->SetDataSet(nullptr);
    ReleaseForm(skDokumentyKsiegowe);
    ReleaseForm(FprnPK);
    delete FdmDokumentyKsiegowe;
    FdmDokumentyKsiegowe = nullptr;
    if (FobjFinanse && FZarejestrowana)
        FobjFinanse->WyRejestrujForme(this);
    try {
        ZwolnienieZasobow();
    } catch (const std::exception&) {
        // A reservation left behind ends with the session.
    }
}

TprnPK* TfrmDokumentyKsiegoweTemplate::prnPK() const {
    return FprnPK.data();
}

TPlanKont* TfrmDokumentyKsiegoweTemplate::PlanKont() const {
    return FRoczneDaneFinansowe ? &FRoczneDaneFinansowe->PlanKont() : nullptr;
}

IWyrazenia* TfrmDokumentyKsiegoweTemplate::dmWyrazenia() const {
    return FRoczneDaneFinansowe ? &FRoczneDaneFinansowe->dmWyrazenia() : nullptr;
}

// --- Install and close ---------------------------------------------------------------------------

TKontekstDokumentuKsiegowego TKontekstDokumentuKsiegowego::ZArgumentow(const TKvnArgs& AArgs,
                                                                       QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1), AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsInteger(3), AArgs.ArgsAsBoolean(4), dynamic_cast<TobjFinanse*>(AParam),
            AArgs.ArgsAsInteger(5), AArgs.ArgsAsInteger(6), AArgs.ArgsAsInteger(7),
            AArgs.ArgsAsInteger(8)};
}

void TfrmDokumentyKsiegoweTemplate::Install() {
    const TKontekstDokumentuKsiegowego& kontekst = Kontekst<TKontekstDokumentuKsiegowego>();
    const int dzien = kontekst.DzienRozliczenia;
    FDataRozliczenia = dzien < 1 ? KvnClock::Instance().Now().date() : QDate(1899, 12, 30).addDays(dzien);
    // Stored as they come: a descendant's setter may act on a document, and none is open yet.
    FPacjent = kontekst.Pacjent;
    FFirma = kontekst.Firma;
    FdmDokumentyKsiegowe->Pacjent = FPacjent;
    FdmDokumentyKsiegowe->Firma = FFirma;
    FDomyslnyRejestr = kontekst.DomyslnyRejestr;
    FBezCzyszczeniaPacjentaFirmy = kontekst.BezCzyszczeniaPacjentaFirmy;
    actOdblokowanie->setVisible(JestSysdba());
    if (!Installed()) {
        FobjFinanse = kontekst.Finanse;
        if (!FobjFinanse) {
            FWlasnyObjFinanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
            FWlasnyObjFinanse->SetPodmiot(0);
            FobjFinanse = FWlasnyObjFinanse.get();
        }
        FobjFinanse->RejestrujForme(this);
        FZarejestrowana = true;
        FPodmiot = FobjFinanse->Podmiot();
        PierwszaInstalacja();
    }
    TkvnEditForm::Install();
}

void TfrmDokumentyKsiegoweTemplate::CloseTest() {
    TkvnEditForm::CloseTest();
    WyczyscDane();
}

void TfrmDokumentyKsiegoweTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    WyczyscDane();
    CloseFormIfVisible(FprnPK.data());
}

// --- Virtual operations ----------------------------------------------------------------------------

void TfrmDokumentyKsiegoweTemplate::DokumentWybrany(KvnDataSet*) {
    PoWyczyszczeniuDanych();
}

void TfrmDokumentyKsiegoweTemplate::PoWyczyszczeniuDanych() {
    CloseFormIfVisible(FprnPK.data());
    OdswiezRezerwacje();
}

void TfrmDokumentyKsiegoweTemplate::WyczyscDane() {
    if (!GetFormState(QStringLiteral("SEEKING")))
        FdmDokumentyKsiegowe->TestPoprawnosciDanych();
    FBiezacyDokument = 0;
    FdmDokumentyKsiegowe->DokumentyWyczysc();
    PoWyczyszczeniuDanych();
}

void TfrmDokumentyKsiegoweTemplate::UtworzNowyDokument() {
    WyczyscDane();
    SetBiezacyDokument(0);
    OdswiezRezerwacje();
}

// --- Registers -----------------------------------------------------------------------------------

void TfrmDokumentyKsiegoweTemplate::PobierzWykazDefinicji(int ARok, const QString& ATyp,
                                                          bool ARejestrySrodkow) {
    if (ARok == FRok && ATyp == Typ)
        return;
    SetRok(ARok);
    Typ = ATyp;
    FWykazDefinicji->EmptyDataSet();
    const bool zPrawami = ATyp != u"C" && ATyp != u"L" && Typ != u"E" && Typ != u"M";
    // Only an authenticated administrator passes the rights; a program working for a financial
    // entity reads the user's own rights like any other.
    const bool sysdba = JestSysdba();
    QHash<QString, QString> prawa;
    if (zPrawami && !sysdba)
        prawa = TdmDokumentyKsiegowe::PrawaRejestrow(TKvnSystemData::Program().UserKey);
    const auto prawo = [&prawa](const char* zakladka, const QString& nazwa) {
        return prawa.value(QString::fromLatin1(zakladka) + u'|' + nazwa.toUpper());
    };
    KvnDataSet& w = *FWykazDefinicji;
    for (const auto& d : TdmDokumentyKsiegowe::DefinicjeRejestrow(FPodmiot, ATyp, ARok)) {
        const int klucz = d.Klucz;
        w.Append();
        w.FieldByName(QStringLiteral("Klucz")).SetAsInteger(klucz);
        w.FieldByName(QStringLiteral("Zaklad")).SetAsInteger(d.Zaklad);
        w.FieldByName(QStringLiteral("Rodzaj")).SetAsString(d.Rodzaj.trimmed());
        w.FieldByName(QStringLiteral("PodRodzaj")).SetAsString(d.PodRodzaj.trimmed());
        w.FieldByName(QStringLiteral("Nazwa")).SetAsString(TranslatePolish(d.Nazwa, false));
        if (zPrawami) {
            QString rejestr, akcept, dod;
            const QString k = QString::number(klucz);
            if (sysdba) {
                rejestr = QStringLiteral("NEW");
                akcept = QStringLiteral("YES");
                dod = QStringLiteral("NEW");
            } else if (ARejestrySrodkow) {
                rejestr = prawo("SRODKI", QStringLiteral("DEKRETACJA"));
                akcept = prawo("SRODKI", QStringLiteral("AKCEPTACJA"));
                dod = QStringLiteral("NEW");
            } else {
                rejestr = prawo("REJESTRY", QStringLiteral("REJESTR_") + k);
                akcept = prawo("AKCEPTACJA", QStringLiteral("AKCEPT_") + k);
                dod = prawo("FAKTURY", QStringLiteral("FAKTURY_") + k);
            }
            w.FieldByName(QStringLiteral("Uprawnienia")).SetAsString(rejestr);
            w.FieldByName(QStringLiteral("UprawnieniaAkcept")).SetAsString(akcept);
            w.FieldByName(QStringLiteral("UprawnieniaDod")).SetAsString(dod);
        }
        w.Post();
    }
}

QString TfrmDokumentyKsiegoweTemplate::SlownikRejestrow() const {
    QStringList linie;
    KvnDataSet& w = *FWykazDefinicji;
    for (int i = 1; i <= w.RecordCount(); ++i) {
        w.SetRecNo(i);
        if (PrawoRejestruConajmniej(Tekst(w, "Uprawnienia"), kPoziomSeek) ||
            PrawoRejestruConajmniej(Tekst(w, "UprawnieniaDod"), kPoziomSeek))
            linie << QString::number(Liczba(w, "Klucz")) + u'=' + Tekst(w, "Nazwa");
    }
    return linie.join(u'\n');
}

void TfrmDokumentyKsiegoweTemplate::DefinicjaKsiegowaWgRodzaju(int AZaklad, const QString& ARodzaj,
                                                               const QString& APodRodzaj) {
    KvnDataSet& w = *FWykazDefinicji;
    for (int i = 1; i <= w.RecordCount(); ++i) {
        w.SetRecNo(i);
        if (Liczba(w, "Zaklad") == AZaklad && Tekst(w, "Rodzaj").trimmed() == ARodzaj.trimmed() &&
            Tekst(w, "PodRodzaj").trimmed() == APodRodzaj.trimmed()) {
            SetDefinicjaDokKsiegowego(Liczba(w, "Klucz"));
            return;
        }
    }
    SetDefinicjaDokKsiegowego(0);
}

void TfrmDokumentyKsiegoweTemplate::DokumentWgOryginalu(int ARok, int AMiesiac, int AOryginal) {
    if (FDefinicjaDokKsiegowego <= 0)
        return;
    if (const auto dokument =
            TdmDokumentyKsiegowe::DokumentWgOryginalu(FDefinicjaDokKsiegowego, ARok, AMiesiac, AOryginal))
        SetBiezacyDokument(*dokument);
}

void TfrmDokumentyKsiegoweTemplate::SetRok(int value) {
    if (value == FRok)
        return;
    FRok = value;
    FRoczneDaneFinansowe = FobjFinanse && value > 0 ? &FobjFinanse->DaneRoczne(FPodmiot, value) : nullptr;
    if (FRoczneDaneFinansowe) {
        FdmDokumentyKsiegowe->SetRoczneDaneFinansowe(FRoczneDaneFinansowe);
        FdmDokumentyKsiegowe->SetMiesiac(FMiesiac);
    }
    SetDefinicjaDokKsiegowego(0);
}

void TfrmDokumentyKsiegoweTemplate::SetMiesiac(int value) {
    if (value == FMiesiac)
        return;
    FMiesiac = value;
    FdmDokumentyKsiegowe->SetMiesiac(value);
}

void TfrmDokumentyKsiegoweTemplate::SetPacjent(int value) {
    FPacjent = value;
    FdmDokumentyKsiegowe->Pacjent = value;
}

void TfrmDokumentyKsiegoweTemplate::SetFirma(int value) {
    FFirma = value;
    FdmDokumentyKsiegowe->Firma = value;
}

void TfrmDokumentyKsiegoweTemplate::SetPodTypZewnetrzny(const QString& value) {
    FPodTypZewnetrzny = value;
    FdmDokumentyKsiegowe->PodTypZewnetrzny = value;
}

void TfrmDokumentyKsiegoweTemplate::SetDefinicjaDokKsiegowego(int value) {
    if (value == FDefinicjaDokKsiegowego)
        return;
    FDefinicjaDokKsiegowego = value;
    FWielodostep = false;
    const bool bezPraw = Typ == u"E" || Typ == u"M";
    if (bezPraw) {
        FWielodostep = true;
    } else {
        PrawaDoRejestru = PrawaDoAkceptacji = PrawaDodatkowe = QStringLiteral("???");
        FWielodostep = Typ == u"C";
    }
    Rodzaj.clear();
    PodRodzaj.clear();
    FZaklad = 0;
    FdmDokumentyKsiegowe->SetDefinicjaDokKsiegowego(value);
    OpisDefDokksiegowego = FdmDokumentyKsiegowe->OpisDefDokksiegowego();
    if (bezPraw || Typ == u"C" || Typ == u"L")
        return;
    if (value > 0) {
        FWielodostep = OpisDefDokksiegowego && OpisDefDokksiegowego->Wielodostep;
        if (FWykazDefinicji->Locate(QStringLiteral("Klucz"), value)) {
            const KvnDataSet& w = *FWykazDefinicji;
            PrawaDoRejestru = Tekst(w, "Uprawnienia").trimmed();
            PrawaDoAkceptacji = Tekst(w, "UprawnieniaAkcept").trimmed();
            PrawaDodatkowe = Tekst(w, "UprawnieniaDod").trimmed();
            Rodzaj = Tekst(w, "Rodzaj").trimmed();
            PodRodzaj = Tekst(w, "PodRodzaj").trimmed();
            FZaklad = Liczba(w, "Zaklad");
        }
    }
    UstawStanyUzytkownika();
}

void TfrmDokumentyKsiegoweTemplate::UstawStanyUzytkownika() {
    const auto stan = [this](const char* name, bool value) {
        SetUserState(QString::fromLatin1(name), value);
    };
    const auto co = [](const QString& prawo, const QString& poziom) {
        return PrawoRejestruConajmniej(prawo, poziom);
    };
    stan("SEEK", co(PrawaDoRejestru, kPoziomSeek) || co(PrawaDodatkowe, kPoziomSeek));
    stan("EDIT", co(PrawaDoRejestru, kPoziomEdit) || co(PrawaDodatkowe, kPoziomEdit));
    stan("NEW", co(PrawaDoRejestru, kPoziomNew) || co(PrawaDodatkowe, kPoziomNew));
    stan("AKCEPTACJA", PrawaDoAkceptacji.trimmed() == u"YES");
    stan("PKSEEK", co(PrawaDoRejestru, kPoziomSeek));
    stan("PKEDIT", co(PrawaDoRejestru, kPoziomEdit));
    stan("PKNEW", co(PrawaDoRejestru, kPoziomNew));
    stan("DODSEEK", co(PrawaDodatkowe, kPoziomSeek));
    stan("DODEDIT", co(PrawaDodatkowe, kPoziomEdit));
    stan("DODNEW", co(PrawaDodatkowe, kPoziomNew));
}

// --- Current document ------------------------------------------------------------------------------

void TfrmDokumentyKsiegoweTemplate::SetBiezacyDokument(int value) {
    if (FDefinicjaDokKsiegowego <= 0 || (value != 0 && value == FBiezacyDokument))
        return;
    FBiezacyDokument = value;
    FdmDokumentyKsiegowe->SetKluczDokumentu(value);
    if (value == 0)
        FBiezacyDokument = FdmDokumentyKsiegowe->KluczDokumentu();
    PoZmianieDokumentu();
}

QDateTime TfrmDokumentyKsiegoweTemplate::DatyBiezacegoDokumentu() const {
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    if (FBiezacyDokument <= 0 || !MaWiersz(h))
        return {};
    return Data(*h, "DATA_REJ");
}

void TfrmDokumentyKsiegoweTemplate::SetDatyBiezacegoDokumentu(const QDateTime& value) {
    KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    if (FBiezacyDokument <= 0 || !MaWiersz(h) || Data(*h, "DATA_REJ").date() == value.date())
        return;
    const bool edytowany = Edytowany(*h);
    DoEdycji(*h);
    for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_PLAT", "DATA_OTRZ", "DATA_SPRZ"})
        if (KvnField* f = h->FindField(QString::fromLatin1(pole)))
            f->SetAsDateTime(value);
    if (!edytowany)
        FdmDokumentyKsiegowe->DokumentyZapisz();
}

void TfrmDokumentyKsiegoweTemplate::OstrzezenieOSymbolu(KvnField* AField) {
    if (!AField || !isVisible())
        return;
    const QString nazwa = AField->FieldName().toUpper();
    if (nazwa != u"SYMBOL" && nazwa != u"FIRMA")
        return;
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    const int firma = Liczba(h, "FIRMA");
    const QString symbol = Tekst(h, "SYMBOL");
    if (firma <= 0 || symbol.isEmpty())
        return;
    if (TdmDokumentyKsiegowe::SymbolFirmyUzyty(FdmDokumentyKsiegowe->Podmiot(), FdmDokumentyKsiegowe->Rok(),
                                               Liczba(h, "KLUCZ"), Tekst(h, "TYPDOTYCZY"), firma, symbol))
        ShowMsgLines({QStringLiteral("UWAGA"), QStringLiteral("Wprowadzono już dokument o podanym symbolu")});
}

bool TfrmDokumentyKsiegoweTemplate::KontoRozrachunkowe() const {
    const KvnDataSet* p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych();
    const QString typ = Tekst(p, "TYPDOTYCZY");
    return (typ == u"K" || typ == u"P" || typ == u"C") && Liczba(p, "DOTYCZY") >= 1 &&
           !Tekst(p, "KLUCZE").isEmpty();
}

// --- States --------------------------------------------------------------------------------------

void TfrmDokumentyKsiegoweTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed())
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    const KvnDataSet* p = FdmDokumentyKsiegowe->PozDokumentowKsiegowych();
    const bool jestPozycja = MaWiersz(p);
    const auto logiczne = [h](const char* name) {
        return MaWiersz(h) && LogiczneJesliJest(*h, QString::fromLatin1(name));
    };
    const bool edycjaDokumentu = h->Active() && Edytowany(*h);
    const bool edycjaPozycji = p->Active() && Edytowany(*p);
    const bool zewnetrzna = EdycjaZewnetrzna();
    const bool miesiacDoZapisu = TKvnSystemData::Program().IsMonthOpen(FMiesiac, FRok);
    stan("SEEKING", SeekForm && SeekForm->isVisible());
    stan("JESTDEFINICJA", FDefinicjaDokKsiegowego > 0);
    stan("JESTDOKUMENT", FBiezacyDokument > 0);
    stan("KOREKTA", Tekst(h, "VATKOREKTA") == u"T");
    stan("JESTXML", Tekst(h, "WYSLANO_XML") == u"T");
    stan("JESTKORYGOWANYDOK", Liczba(h, "VATORYGKLUCZ") > 0);
    stan("JESTKOREKTADODOKUMENTU", !Tekst(h, "OpisKorekty").isEmpty());
    stan("JESTKOREKTAZWYKLA", logiczne("KorektaZwykla"));
    stan("JESTKOREKTAVAT", logiczne("KorektaVAT"));
    stan("JESTPOZYCJA", jestPozycja);
    stan("AUTOMAT", Liczba(p, "LPDEFINICJI") != 0);
    stan("JESTPARAGON", Liczba(h, "PARAGON") != 0);
    stan("PRZETWARZANIE", Przetwarzanie);
    stan("BLOKADAREJESTRU", FBlokadaRejestru);
    stan("ZATWIERDZONY", Zatwierdzony(h));
    stan("DOZATWIERDZENIA", BladAkceptacji().isEmpty());
    stan("TYLKODOODCZYTU", FTylkoDoOdczytu);
    stan("BLOKADAPOPRZEDNIEGO", BlokadaPoprzedniego);
    stan("MIESIACDOZAPISU", miesiacDoZapisu);
    // Agreeing the turnover stays open on the read-only documents of a closed month.
    stan("UZGADNIANIEOBROTOW", !(FTylkoDoOdczytu && miesiacDoZapisu));
    stan("EDYCJADOKUMENTU", edycjaDokumentu);
    stan("EDYCJAPOZYCJI", edycjaPozycji);
    stan("EDYCJAZEWNETRZNA", zewnetrzna);
    stan("EDYCJAKSIEGOWA", edycjaDokumentu || edycjaPozycji);
    stan("EDIT", edycjaDokumentu || edycjaPozycji || zewnetrzna);
    stan("NOWYDOKUMENT", h->Active() && h->State() == KvnDataSetState::Insert);
    stan("NOWAPOZYCJA", p->Active() && p->State() == KvnDataSetState::Insert);
    stan("JESTTYPKONTRAHENTA", !Tekst(h, "TYPDOTYCZY").isEmpty());
    stan("JESTKONTRAHENT", Liczba(h, "FIRMA") > 0 || Liczba(h, "PACJENT") > 0);
    stan("KONTOROZRACHUNKOWE", KontoRozrachunkowe());
    actDefinicjaDekretacji->setVisible(WidokDekretacji && JestSysdba());
}

// --- Reservations --------------------------------------------------------------------------------

bool TfrmDokumentyKsiegoweTemplate::RezerwacjaZasobow(int ARok, int AMiesiac, const QString& ARodzaj,
                                                      const QString& APodRodzaj, int AZaklad, int ADokument) {
    FBlokadaRejestru = false;
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    const bool zatwierdzony = h->Active() && Zatwierdzony(h);
    TKvnProgram& program = TKvnSystemData::Program();
    const bool prawoZapisu = Typ == u"C" || Typ == u"L" || Typ == u"T" ||
                             PrawoRejestruConajmniej(PrawaDoRejestru, kPoziomEdit) ||
                             PrawoRejestruConajmniej(PrawaDodatkowe, kPoziomEdit);
    bool wynik = false;
    if (TypZasobu.isEmpty() || NazwaZasobu.isEmpty()) {
        // Without resource names nothing is reserved, but the write right and the closed month
        // still decide, as they do for a reserved register.
        wynik = prawoZapisu && program.IsMonthOpen(AMiesiac, ARok);
    } else {
        const bool kasaBank = Typ == u"K" || Typ == u"B";
        const int dokument = kasaBank || FWielodostep ? ADokument : 0;
        if (!FZasobRejestru.isEmpty() && ARok == FZasobuRok && AMiesiac == FZasobuMiesiac &&
            ARodzaj == FZasobuRodzaj && APodRodzaj == FZasobuPodrodzaj && AZaklad == FZasobuZaklad &&
            dokument == FZasobuDokument) {
            wynik = true;
        } else if (!prawoZapisu || !program.IsMonthOpen(AMiesiac, ARok)) {
            wynik = false;
        } else {
            const QString planKont =
                NazwaZasobuOkresu(QStringLiteral("PLANKONT"), FPodmiot, 0, ARok) + QStringLiteral("=0");
            const QString finanse =
                NazwaZasobuOkresu(QStringLiteral("FINANSE"), FPodmiot, 0, ARok, AMiesiac) +
                QStringLiteral("=0");
            const QString rejestr = NazwaRejestru(ARok, AMiesiac, ARodzaj, APodRodzaj, AZaklad, dokument);
            const QStringList stare = ZarezerwowaneZasoby();
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            wynik =
                db.ResourceAssign(db.UserKey(), db.ConnectionId(), QStringList{planKont, finanse, rejestr},
                                  !stare.isEmpty(), true, TypZasobu, AZaklad, stare.join(u';'));
            // A refusal leaves the old names held: they go with the release below.
            if (wynik) {
                FZasobPlanKont = planKont;
                FZasobFinanse = finanse;
                FZasobRejestru = rejestr;
            }
        }
        if (wynik) {
            FZasobuRok = ARok;
            FZasobuMiesiac = AMiesiac;
            FZasobuRodzaj = ARodzaj;
            FZasobuPodrodzaj = APodRodzaj;
            FZasobuZaklad = AZaklad;
            FZasobuDokument = dokument;
        }
    }
    if (!wynik) {
        FBlokadaRejestru = true;
        ZwolnienieZasobow();
    }
    const bool zapis = wynik && !zatwierdzony;
    FTylkoDoOdczytu = !zapis;
    OpisStatusu();
    return zapis;
}

QString TfrmDokumentyKsiegoweTemplate::NazwaRejestru(int ARok, int AMiesiac, const QString& ARodzaj,
                                                     const QString& APodRodzaj, int AZaklad,
                                                     int ADokument) const {
    QString rejestr;
    if (Typ == u"K" || Typ == u"B") {
        rejestr = NazwaZasobuOkresu(NazwaZasobu, FPodmiot, 0, ARok, AMiesiac);
        if (ADokument > 0)
            rejestr += u'.' + Typ + u'.' + DoSzerokosci(ARodzaj, 5) + u'.' + QString::number(ADokument) +
                       QStringLiteral("*=1");
        return rejestr;
    }
    rejestr = NazwaZasobuOkresu(NazwaZasobu, FPodmiot, AZaklad, ARok, AMiesiac) + u'.' +
              (Typ == u"T" ? ARodzaj : DoSzerokosci(ARodzaj, 5));
    if (!APodRodzaj.isEmpty())
        rejestr += u'.' + DoSzerokosci(APodRodzaj, 5);
    if (ADokument > 0)
        rejestr += u'.' + DoSzerokosci(QString::number(ADokument), 10) + QStringLiteral("=1");
    else
        rejestr += FWielodostep ? QStringLiteral("=0") : QStringLiteral("=1");
    return rejestr;
}

QList<int> TfrmDokumentyKsiegoweTemplate::RezerwacjaDokumentow(const QList<int>& ADokumenty) {
    ZwolnienieDokumentow();
    const bool kasaBank = Typ == u"K" || Typ == u"B";
    // A register held exclusively holds its documents already; one not held, none.
    if (FZasobRejestru.isEmpty())
        return {};
    if (!kasaBank && !FWielodostep)
        return ADokumenty;
    QStringList nazwy;
    for (const int dokument : ADokumenty)
        nazwy.push_back(NazwaRejestru(FZasobuRok, FZasobuMiesiac, FZasobuRodzaj, FZasobuPodrodzaj,
                                      FZasobuZaklad, dokument));
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QList<bool> dane = db.ResourceAssignEach(db.UserKey(), db.ConnectionId(), nazwy);
    QList<int> zarezerwowane;
    for (qsizetype i = 0; i < ADokumenty.size(); ++i) {
        if (dane.value(i)) {
            zarezerwowane.push_back(ADokumenty.at(i));
            FZasobyDokumentow.push_back(nazwy.at(i));
        }
    }
    return zarezerwowane;
}

void TfrmDokumentyKsiegoweTemplate::ZwolnienieDokumentow() {
    if (FZasobyDokumentow.isEmpty())
        return;
    const QStringList zasoby = std::exchange(FZasobyDokumentow, {});
    if (TdmDataBase* db = TdmDataBase::Global())
        db->ResourceRelease(db->UserKey(), db->ConnectionId(), zasoby, false, QString(), FZaklad);
}

QString NazwaZasobuOkresu(const QString& ABaza, int APodmiot, int AZaklad, int ARok, int AMiesiac) {
    QString nazwa = ABaza + u'.';
    if (APodmiot > 0)
        nazwa += DoSzerokosci(QString::number(APodmiot), 7) + u'.';
    if (AZaklad > 0)
        nazwa += QString::number(AZaklad) + u'.';
    nazwa += QString::number(ARok);
    if (AMiesiac < 0)
        return nazwa;
    QString miesiac;
    if (const TKvnProgram* program = TKvnProgram::Current())
        miesiac = program->Params.ReadAsString(QStringLiteral("MiesiaceBoBz"), QString::number(AMiesiac));
    if (miesiac.isEmpty())
        miesiac = PeriodMonthName(AMiesiac);
    return nazwa + u'.' + miesiac;
}

QStringList TfrmDokumentyKsiegoweTemplate::ZarezerwowaneZasoby() const {
    if (FZasobPlanKont.isEmpty() || FZasobFinanse.isEmpty() || FZasobRejestru.isEmpty())
        return {};
    return {FZasobPlanKont, FZasobFinanse, FZasobRejestru};
}

void TfrmDokumentyKsiegoweTemplate::ZwolnienieZasobow() {
    // The documents go with the register they lie below.
    ZwolnienieDokumentow();
    const QStringList zasoby = ZarezerwowaneZasoby();
    if (TypZasobu.isEmpty() || NazwaZasobu.isEmpty() || zasoby.isEmpty())
        return;
    FZasobPlanKont.clear();
    FZasobFinanse.clear();
    FZasobRejestru.clear();
    FZasobuRok = FZasobuMiesiac = FZasobuZaklad = FZasobuDokument = 0;
    FZasobuRodzaj.clear();
    FZasobuPodrodzaj.clear();
    FTylkoDoOdczytu = true;
    if (TdmDataBase* db = TdmDataBase::Global())
        db->ResourceRelease(db->UserKey(), db->ConnectionId(), zasoby, true, QStringLiteral("G"), FZaklad);
}

// --- Status, copies, look-up -----------------------------------------------------------------------

void TfrmDokumentyKsiegoweTemplate::OpisStatusu() {
    if (BlokadaOpisuStatusu)
        return;
    const KvnDataSet* h = FdmDokumentyKsiegowe->DokumentyKsiegowe();
    QString tekst;
    if (FTylkoDoOdczytu || BlokadaPoprzedniego)
        tekst = Zatwierdzony(h) ? QStringLiteral("Tylko do odczytu, zatwierdzony")
                                : QStringLiteral("Tylko do odczytu");
    else
        tekst = QStringLiteral("Do odczytu i zapisu");
    if (Tekst(h, "WYSLANO_XML") == u"T")
        tekst += QStringLiteral(", wysłano XML");
    if (Liczba(h, "PARAGON") > 0)
        tekst += QStringLiteral(", wydrukowano paragon");
    if (Liczba(h, "DRUKOWAL") > 0)
        tekst += QStringLiteral(", wydrukowano fakturę");
    if (BlokadaPoprzedniego)
        tekst += QStringLiteral(", istnieją późniejsze dokumenty");
    StatusPanel->setText(tekst);
}

TdmDokumentyKsiegowe* TfrmDokumentyKsiegoweTemplate::KopiadmDokumentyKsiegowe() const {
    auto* kopia = new TdmDokumentyKsiegowe(nullptr);
    kopia->SetRoczneDaneFinansowe(FRoczneDaneFinansowe);
    kopia->SetMiesiac(FMiesiac);
    return kopia;
}

void TfrmDokumentyKsiegoweTemplate::OdswiezSzukanie() {
    if (skDokumentyKsiegowe && skDokumentyKsiegowe->isVisible())
        skDokumentyKsiegowe->OpenData(true);
}
