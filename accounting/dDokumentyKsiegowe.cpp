#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/PolaZbioru.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"
#include "platform/os/KvnClock.h"

#include <QRandomGenerator>
#include <QThread>

namespace {

// A document that met another workstation's write of a balance it settles is tried this many
// times in all, after pauses that grow from about a tenth of a second.
constexpr int kProbyZapisuSalda = 5;
constexpr int kPierwszaPrzerwaMs = 100;

} // namespace

bool ksiegi::KonfliktZapisuSalda(const std::exception& error) {
    const auto* blad = dynamic_cast<const FbError*>(&error);
    return blad && (blad->IsLockConflict() ||
                    (blad->IsUniqueViolation() && blad->Message().contains(u"SALDA_TOZSAMOSC")));
}

void TdmDokumentyKsiegowe::ZapisDokumentu(const std::function<void()>& work) {
    // Inside the caller's transaction the conflict is the caller's: its whole unit goes back.
    if (TdmDataBase::GlobalRequired().InTransaction()) {
        WTransakcji(this, work);
        return;
    }
    for (int proba = 1;; ++proba) {
        try {
            WTransakcji(this, work);
            return;
        } catch (const EKvnError& error) {
            if (!ksiegi::KonfliktZapisuSalda(error))
                throw;
            if (proba >= kProbyZapisuSalda)
                throw EKvnError(
                    QStringLiteral("Rozrachunek tego dokumentu zapisuje w tej chwili inne stanowisko: "
                                   "dokument nie został zapisany.\nProszę spróbować ponownie za chwilę."));
        }
        const int przerwa = kPierwszaPrzerwaMs << (proba - 1);
        QThread::msleep(
            static_cast<unsigned long>(przerwa + QRandomGenerator::global()->bounded(przerwa / 2)));
    }
}

TdmDokumentyKsiegowe::TdmDokumentyKsiegowe(QObject* parent) : QObject(parent) {
    FDokumentyKsiegowe = NowyZbiorRejestru(this, QStringLiteral("DokumentyKsiegowe"), FprvDokumentyKsiegowe);
    UstawZdarzeniaNaglowka();
    FDokumentyKsiegowe->AfterPost = [this](KvnDataSet& d) {
        // The next new document starts from the dates of the last one.
        FData_rej = Data(d, "DATA_REJ");
        FData_wyst = Data(d, "DATA_WYST");
        FData_sprzed = Data(d, "DATA_SPRZ");
        FData_otrz = Data(d, "DATA_OTRZ");
        FData_plat = Data(d, "DATA_PLAT");
        FZbiorczo = Tekst(d, "ZBIORCZO");
        FData_wystKB = FData_rej;
    };
    FPozDokumentowKsiegowych =
        NowyZbiorRejestru(this, QStringLiteral("PozDokumentowKsiegowych"), FprvPozDokumentowKsiegowych);
    UstawZdarzeniaPozycji();
    UtworzZbiory();
    UstawZdarzeniaKasyBanku();
    UstawZdarzeniaPrzelewow();
    UstawZdarzeniaSaldDoRozliczenia();
    UtworzPolaWykazuSald();
    UtworzPolaPozycjiSald();
    UtworzPolaWykazow();
    UtworzMemo();
    UtworzPolaObliczaneNaglowka();
    FdmRejestryVAT = new TdmRejestryVAT(this);
    UtworzKontaDekretu();
    UstawDomyslneDaty();
}

TdmDokumentyKsiegowe::~TdmDokumentyKsiegowe() = default;

void TdmDokumentyKsiegowe::UstawZdarzeniaNaglowka() {
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    FSysdba = baza.User().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
    GlownyPodmiot = HasUserRight(QStringLiteral("CZYNSZE"), QStringLiteral("GLOWNYPODMIOT"), 0,
                                 QStringLiteral("YES"), true, false);
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    h.BeforeOpen = [this](KvnDataSet&) {
        // The header's calculated fields read the register's subkind from here.
        FDokumentyKsiegowe->KvnDataSetCustomState().WriteAsString(
            QStringLiteral("CALCULATE"), QStringLiteral("PODRODZAJ"),
            FOpisDefDokksiegowego ? FOpisDefDokksiegowego->PodRodzaj : QString());
    };
    h.AfterInsert = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("WINIEN")).SetAsInteger(0);
        d.FieldByName(QStringLiteral("MA")).SetAsInteger(0);
        FVatKosztowy = {};
    };
    h.AfterOpen = [this](KvnDataSet& d) { UstawZmianyNaglowka(d); };
    h.BeforePost = [this](KvnDataSet& d) {
        NaglowekPrzedZapisem(d);
        // The number's scope goes with the row, where the unique index checks it.
        if (KvnField* seria = d.FindField(QStringLiteral("SERIA_NUMERU"))) {
            if (const QString s = SeriaNumeruDokumentu(); s.isEmpty())
                seria->Clear();
            else
                seria->SetAsString(s);
        }
    };
    h.OnReconcileError = [](KvnDataSet&, const EKvnError& error, KvnUpdateKind, KvnReconcileAction&) {
        const auto* blad = dynamic_cast<const FbError*>(&error);
        if (blad && blad->IsUniqueViolation() && error.Message().contains(u"DOKUMENTYKSIEGOWE_NUMER"))
            throw EKvnError(QStringLiteral("Istnieje już podany numer dokumentu"));
        // A balance another workstation writes: the document is tried again whole.
        if (blad && ksiegi::KonfliktZapisuSalda(*blad))
            throw *blad;
        throw EKvnError(error.Message());
    };
    h.BeforeEdit = [this](KvnDataSet& d) {
        if (!ZapisAutomatyczny && !FWCzasieZapisuPozycji && !WCzasieWydruku &&
            Tekst(d, "WYSLANO_XML") == u"T" &&
            !QuestionLines({QStringLiteral("UWAGA"), QStringLiteral("Dokument wysłano do pliku XML"),
                            QStringLiteral("Czy pozwolić na zmiany dokumentu ?")}))
            throw EKvnAbort();
        FVatKosztowy = d.FieldByName(QStringLiteral("VATKOSZTOWY")).AsCurrency();
    };
}

TPlanKont* TdmDokumentyKsiegowe::PlanKont() const {
    return FRoczneDaneFinansowe ? &FRoczneDaneFinansowe->PlanKont() : nullptr;
}

void TdmDokumentyKsiegowe::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value) {
    if (!value)
        return;
    FRoczneDaneFinansowe = value;
    FRok = value->Rok();
    FPodmiot = value->Podmiot();
    if (FdmRejestryVAT)
        FdmRejestryVAT->SetPodmiot(FPodmiot);
    UstawDomyslneDaty();
}

void TdmDokumentyKsiegowe::SetMiesiac(int value) {
    if (value == FMiesiac)
        return;
    FMiesiac = value;
    UstawDomyslneDaty();
}

void TdmDokumentyKsiegowe::SetDefinicjaDokKsiegowego(int value) {
    if (value == FDefinicjaDokKsiegowego)
        return;
    FOpisDefDokksiegowego = nullptr;
    FWlasnyOpisDef.reset();
    FDefinicjaDokKsiegowego = value;
    if (value > 0) {
        FWlasnyOpisDef = std::make_unique<TOpisDefDokksiegowego>(value, FRok, PodTypZewnetrzny);
        FOpisDefDokksiegowego = FWlasnyOpisDef.get();
    }
    PrzygotujPolaRejestru();
}

void TdmDokumentyKsiegowe::UstawObiektyModulu(TOpisDefDokksiegowego* AOpisDefDokksiegowego,
                                              TRoczneDaneFinansowe* ARoczneDaneFinansowe) {
    SetRoczneDaneFinansowe(ARoczneDaneFinansowe);
    FWlasnyOpisDef.reset();
    FOpisDefDokksiegowego = AOpisDefDokksiegowego;
    FDefinicjaDokKsiegowego = AOpisDefDokksiegowego ? AOpisDefDokksiegowego->Klucz : 0;
    PrzygotujPolaRejestru();
    FZewnetrzneUstawienia = true;
}

void TdmDokumentyKsiegowe::UstawObiektyModulu(int ADefDokksiegowego,
                                              TRoczneDaneFinansowe* ARoczneDaneFinansowe) {
    SetRoczneDaneFinansowe(ARoczneDaneFinansowe);
    // A description the caller handed in is not the module's to keep, whatever its key.
    if (!FWlasnyOpisDef)
        FDefinicjaDokKsiegowego = 0;
    SetDefinicjaDokKsiegowego(ADefDokksiegowego);
    FZewnetrzneUstawienia = true;
}

void TdmDokumentyKsiegowe::UstawDateSprzed() {
    FData_sprzed = QDateTime();
    if (FRok <= 0 || FMiesiac <= 0)
        return;
    const QDate pierwszy = PeriodFirstDay(FRok, FMiesiac);
    const QDate ostatni = PeriodLastDay(FRok, FMiesiac);
    if (!pierwszy.isValid() || !ostatni.isValid())
        return;
    FData_sprzed = std::clamp(KvnClock::Instance().Now().date(), pierwszy, ostatni).startOfDay();
}

void TdmDokumentyKsiegowe::UstawDomyslneDaty() {
    FData_rej = FData_wyst = FData_sprzed = FData_otrz = FData_plat = QDateTime();
    const int miesiac = FMiesiac == 0 ? 1 : (FMiesiac == 13 ? 12 : FMiesiac);
    if (FRok > 0 && miesiac > 0 && miesiac <= 12) {
        const QDate pierwszy(FRok, miesiac, 1);
        const QDate ostatni = pierwszy.addMonths(1).addDays(-1);
        const QDate dzis = KvnClock::Instance().Now().date();
        const QDate data = std::clamp(dzis, pierwszy, ostatni);
        FData_rej = FData_wyst = FData_sprzed = FData_otrz = FData_plat = data.startOfDay();
    }
    FData_wystKB = FData_rej;
}

void TdmDokumentyKsiegowe::SetKluczDokumentu(int value) {
    FKluczDokumentu =
        value != 0 ? value : TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_DOKUMENTYKSIEGOWE"));
    if (!(FPrzeliczenieVAT && value != 0 && NaglowekPartii(value))) {
        FDokumentyKsiegowe->Close();
        FDokumentyKsiegowe->QuickExecSQL(
            {QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE klucz = :klucz")}, {FKluczDokumentu});
    }
    if (value != 0) {
        if (const QDateTime data = Data(*FDokumentyKsiegowe, "DATA_REJ"); data.isValid())
            FData_wystKB = data;
    } else {
        NowyNaglowek();
    }
    if (!FPrzeliczenieVAT)
        PozDokumentowOtworz(FKluczDokumentu, true);
    FdmRejestryVAT->RejestryVatWyczysc();
    if (FOpisDefDokksiegowego && FOpisDefDokksiegowego->DotyczyRejestruVat())
        FdmRejestryVAT->RejestryVatOtworz(FKluczDokumentu, 0, FRok, FMiesiac,
                                          Data(*FDokumentyKsiegowe, "DATA_REJ"), value != 0);
}

void TdmDokumentyKsiegowe::NowyNaglowek() {
    TKvnClientDataSet& d = *FDokumentyKsiegowe;
    const auto pole = [&d](const char* name) -> KvnField& {
        return d.FieldByName(QString::fromLatin1(name));
    };
    const auto data = [&pole](const char* name, const QDateTime& value) {
        if (value.isValid())
            pole(name).SetValue(value);
    };
    d.Append();
    pole("KLUCZ").SetAsInteger(FKluczDokumentu);
    pole("PODMIOT_FINANSOWY").SetAsInteger(FPodmiot);
    pole("DEFINICJA").SetAsInteger(FDefinicjaDokKsiegowego);
    pole("ROK").SetAsInteger(FRok);
    pole("MIESIAC").SetAsInteger(FMiesiac);
    pole("VATROK").SetAsInteger(FRok);
    pole("VATMIESIAC").SetAsInteger(FMiesiac);
    if (const TOpisDefDokksiegowego* opis = FOpisDefDokksiegowego) {
        pole("TYP").SetAsString(opis->Typ);
        pole("TYP_DOKUM").SetAsString(opis->Rodzaj);
        pole("VATTYP").SetAsString(opis->RozliczenieVAT);
    }
    pole("TYP_TER_PLAT").SetAsString(QStringLiteral("W"));
    data("DATA_REJ", FData_rej);
    data("DATA_WYST", FData_wyst);
    data("DATA_SPRZ", FData_sprzed);
    data("DATA_OTRZ", FData_otrz);
    data("DATA_PLAT", FData_plat);
    if (!FZbiorczo.isEmpty())
        pole("ZBIORCZO").SetAsString(FZbiorczo);
}

void TdmDokumentyKsiegowe::PrzedUsunieciemPK(bool ADodatkoweOstrzezenie) {
    const int dokument = FKluczDokumentu;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM Pozycje_not_odsetkowych N, Pozycje_sald P"),
                  QStringLiteral("WHERE N.saldo = P.Saldo AND (P.Dokument = :d1 OR P.BZ_Dokument = :d2)"),
                  QStringLiteral("  AND N.max_dok >= :d3")};
    query->Params = {dokument, dokument, dokument};
    query->Open();
    if (query->Fields(0).AsInteger() > 0) {
        QString tekst = QStringLiteral("Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową");
        if (ADodatkoweOstrzezenie)
            tekst += QStringLiteral(
                "\n\r\n\r(UWAGA : po tym komunikacie dokument może być źle wyświetlany i należy go "
                "odświeżyć)");
        throw EKvnError(tekst);
    }
    if (Liczba(FDokumentyKsiegowe, QStringLiteral("MIESIAC")) != 0 || !MaWiersz(*FDokumentyKsiegowe))
        return;
    // The items of an opening balance not yet charged go with the balance.
    query->Close();
    query->SQL = {QStringLiteral("DELETE FROM Pozycje_not_odsetkowych WHERE Nota = 0 AND Saldo IN"),
                  QStringLiteral("  (SELECT P.Saldo FROM Pozycje_sald P WHERE P.Dokument = :d)")};
    query->Params = {dokument};
    query->ExecSQL();
}

void TdmDokumentyKsiegowe::TestNotyOdsetkowejPozycji() {
    const TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const QString typ = Tekst(p, "TYPDOTYCZY");
    if (typ.isEmpty() || !QStringLiteral("KPC").contains(typ))
        return;
    const int dokument = Liczba(p, "DOKUMENT");
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM Pozycje_not_odsetkowych N, Pozycje_sald P"),
                  QStringLiteral("WHERE N.saldo = P.Saldo AND (P.Dokument = :d1 OR P.BZ_Dokument = :d2)"),
                  QStringLiteral("  AND N.max_dok >= :d3 AND P.TypDotyczy = :typ AND P.Dotyczy = :dotyczy")};
    query->Params = {dokument, dokument, dokument, typ, Liczba(p, "DOTYCZY")};
    query->Open();
    if (query->Fields(0).AsInteger() > 0)
        throw EKvnError(QStringLiteral("Dokument uwzględniono w nocie odsetkowej"));
}

void TdmDokumentyKsiegowe::UtworzKontaDekretu() {
    TKvnClientDataSet& d = KontaDekretu;
    const auto tekst = [&d](const char* name, int size) {
        d.AddField(QString::fromLatin1(name), KvnFieldType::String, size);
    };
    const auto pole = [&d](const char* name, KvnFieldType type) {
        d.AddField(QString::fromLatin1(name), type);
    };
    tekst("Klucze", 106);
    tekst("Konto", 40);
    tekst("TypDotyczy", 1);
    pole("Dotyczy", KvnFieldType::Integer);
    pole("Winien", KvnFieldType::Currency);
    pole("Ma", KvnFieldType::Currency);
    tekst("Wlt_kraj", 3);
    pole("Wlt_winien", KvnFieldType::Currency);
    pole("Wlt_ma", KvnFieldType::Currency);
    pole("Wskaznik", KvnFieldType::Integer);
    pole("Wspolczynnik", KvnFieldType::Currency);
    tekst("Opis", 40);
    tekst("Symbol", 40);
    pole("SumaKlasyfikacji", KvnFieldType::Integer);
    pole("Data", KvnFieldType::Date);
    pole("SrodekTrwaly", KvnFieldType::Integer);
    d.CreateDataSet();
    d.SetLogChanges(false);
}

namespace {

// Posts the row being edited and applies what the dataset holds unsaved.
void ZapiszZbior(TKvnClientDataSet& d) {
    if (Edytowany(d))
        d.Post();
    if (d.ChangeCount() > 0)
        d.ApplyUpdates(0);
}

} // namespace

void TdmDokumentyKsiegowe::DokumentyZapisz() {
    ZapisDokumentu([this] {
        TKvnClientDataSet& h = *FDokumentyKsiegowe;
        const bool zmianaKosztow =
            Edytowany(h) && h.FieldByName(QStringLiteral("VATKOSZTOWY")).AsCurrency() != FVatKosztowy;
        ZapiszZbior(h);
        if (!FdmRejestryVAT->RejestryVAT()->Active() || !MaWiersz(h))
            return;
        if (Tekst(h, "TYP") == u"R")
            FdmRejestryVAT->UzgodnijRozliczenie(Tekst(h, "VATTYP"), zmianaKosztow);
        FdmRejestryVAT->RejestryVatZapisz(Liczba(h, "VATROK"), Liczba(h, "VATMIESIAC"), Data(h, "DATA_REJ"));
    });
}

void TdmDokumentyKsiegowe::RozpocznijPrzeliczenieVAT() {
    if (FPrzeliczenieVAT)
        return;
    // No posting lines of an earlier document may stay open beside the batch's headers.
    DokumentyWyczysc();
    FPrzeliczenieVAT = true;
    FdmRejestryVAT->OdczytPoZapisie = false;
    FDokumentyKsiegowe->DisableControls();
    // The headers of the module's definition and month come in one statement, in the order the
    // batch takes them; a document outside it is read alone.
    FDokumentyKsiegowe->QuickExecSQL(
        {QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE definicja = :d AND rok = :r AND miesiac = :m"),
         QStringLiteral("  ORDER BY nr_dokum, klucz")},
        {FDefinicjaDokKsiegowego, FRok, FMiesiac});
    if (FOpisDefDokksiegowego && FOpisDefDokksiegowego->DotyczyRejestruVat())
        FdmRejestryVAT->RejestryVatPartia(FDefinicjaDokKsiegowego, FRok, FMiesiac);
}

bool TdmDokumentyKsiegowe::NaglowekPartii(int AKlucz) {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (!h.Active() || Edytowany(h) || h.ChangeCount() > 0)
        return false;
    if (MaWiersz(h) && Liczba(h, "KLUCZ") == AKlucz)
        return true;
    if (MaWiersz(h)) {
        h.Next();
        if (!h.Eof() && Liczba(h, "KLUCZ") == AKlucz)
            return true;
    }
    return h.Locate(QStringLiteral("KLUCZ"), AKlucz, {});
}

void TdmDokumentyKsiegowe::ZakonczPrzeliczenieVAT() {
    if (!FPrzeliczenieVAT)
        return;
    FdmRejestryVAT->RejestryVatPartiaKoniec();
    DokumentyWyczysc();
    FPrzeliczenieVAT = false;
    FdmRejestryVAT->OdczytPoZapisie = true;
    FDokumentyKsiegowe->EnableControls();
}

void TdmDokumentyKsiegowe::ZapiszDokumentIPozycje() {
    ZapisDokumentu([this] {
        DokumentyZapisz();
        PozDokumentowZapisz();
    });
}

void TdmDokumentyKsiegowe::DokumentyAnuluj() {
    if (!Edytowany(*FDokumentyKsiegowe))
        return;
    const bool nowy = FDokumentyKsiegowe->State() == KvnDataSetState::Insert;
    KvnRegisterDataSet(this, *FDokumentyKsiegowe).Cancel();
    FdmRejestryVAT->RejestryVatAnuluj();
    if (nowy)
        DokumentyWyczysc();
}

void TdmDokumentyKsiegowe::DokumentyUsun() {
    ZapisDokumentu([this] {
        PKUsun(true);
        FdmRejestryVAT->RejestryVatUsun();
        FDokumentyKsiegowe->Delete();
        FDokumentyKsiegowe->ApplyUpdates(0);
    });
    DokumentyWyczysc();
}

void TdmDokumentyKsiegowe::KasaBankZapisz() {
    const bool naglowekEdytowany = Edytowany(*FDokumentyKsiegowe);
    FDekretacjaKB = false;
    try {
        WTransakcji(this, [this] { ZapiszZbior(*FDokumentyKasyBanku); });
    } catch (...) {
        // A refused entry stays in edit; what its posting wrote went back with the transaction,
        // so the header and lines are read again as they are stored.
        if (FDekretacjaKB && !naglowekEdytowany && !FObslugaWinienMaDlaKB)
            CzytajDokumentKB();
        throw;
    }
}

void TdmDokumentyKsiegowe::CzytajDokumentKB() {
    const int klucz = Liczba(*FDokumentyKsiegowe, "KLUCZ");
    FDokumentyKsiegowe->Close();
    FDokumentyKsiegowe->QuickExecSQL({QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE klucz = :klucz")},
                                     {klucz});
    PozDokumentowOtworz(klucz, true);
}

void TdmDokumentyKsiegowe::DoKwotyPrzelewu(int AZnak, KvnCurrency AVat, KvnCurrency AKwota) {
    if (FRealizacjaPrzelewu || !MaWiersz(*FPrzelewy))
        return;
    const bool edytowany = Edytowany(*FPrzelewy);
    DoEdycji(*FPrzelewy);
    const auto dodaj = [this, AZnak](const char* nazwa, KvnCurrency kwota) {
        KvnField& f = FPrzelewy->FieldByName(QString::fromLatin1(nazwa));
        f.SetAsCurrency((f.AsCurrency() + kwota * AZnak).Rounded());
    };
    dodaj("KWOTA", AKwota);
    dodaj("VAT", AVat);
    if (edytowany)
        return;
    WTransakcji(this, [this] { ZapiszZbior(*FPrzelewy); });
}

void TdmDokumentyKsiegowe::UstawWpisKasyBanku(bool AOtwarcie, int AKasaBank) {
    if (AOtwarcie == FOtwarcieDlaKasyBanku && AKasaBank == FKasaBank)
        return;
    FOtwarcieDlaKasyBanku = AOtwarcie;
    FKasaBank = AKasaBank;
    if (FKluczDokumentu > 0)
        PozDokumentowOtworz(FKluczDokumentu, true);
}

void TdmDokumentyKsiegowe::DokumentyWyczysc() {
    FKluczDokumentu = 0;
    FdmRejestryVAT->RejestryVatWyczysc();
    FDokumentyKsiegowe->Close();
    if (FPozDokumentowKsiegowych->Active()) {
        if (Edytowany(*FPozDokumentowKsiegowych))
            FPozDokumentowKsiegowych->Cancel();
        FPozDokumentowKsiegowych->CancelUpdates();
        FPozDokumentowKsiegowych->Close();
    }
}

void TdmDokumentyKsiegowe::PKUsun(bool BezOtwierania, const QString& AWar, const QVariantList& AParams) {
    if (!FPozDokumentowKsiegowych->Active() || FPozDokumentowKsiegowych->RecordCount() == 0)
        return;
    PrzedUsunieciemPK(false);
    ZapisDokumentu([&] {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("DELETE FROM PozDokumentowKsiegowych PK WHERE PK.dokument = :dokument")};
        query->Params = {Liczba(*FDokumentyKsiegowe, "KLUCZ")};
        if (!AWar.trimmed().isEmpty()) {
            query->SQL << QStringLiteral("  AND (") + AWar + QStringLiteral(")");
            query->Params << AParams;
        }
        query->ExecSQL();
    });
    if (!BezOtwierania)
        PozDokumentowOtworz(FKluczDokumentu, true);
}

void TdmDokumentyKsiegowe::PKUsunPozycje(bool Automat, int ASrodek) {
    TKvnClientDataSet& pozycje = *FPozDokumentowKsiegowych;
    if (!pozycje.Active() || pozycje.RecordCount() == 0)
        return;
    PrzedUsunieciemPK(false);
    pozycje.DisableControls();
    FDokumentyKsiegowe->DisableControls();
    const bool edytowany = Edytowany(*FDokumentyKsiegowe);
    try {
        DoEdycji(*FDokumentyKsiegowe);
        pozycje.First();
        while (!pozycje.Eof()) {
            const bool innySrodek = ASrodek != 0 && Liczba(pozycje, "SRODEK") != ASrodek;
            const bool zDefinicji = Liczba(pozycje, "LPDEFINICJI") != 0;
            if (!innySrodek && zDefinicji == Automat)
                pozycje.Delete();
            else
                pozycje.Next();
        }
        if (pozycje.ChangeCount() > 0)
            ZapisDokumentu([this, &pozycje] {
                pozycje.ApplyUpdates(0);
                DokumentyZapisz();
            });
    } catch (...) {
        pozycje.CancelUpdates();
        if (!edytowany && Edytowany(*FDokumentyKsiegowe))
            FDokumentyKsiegowe->Cancel();
        pozycje.EnableControls();
        FDokumentyKsiegowe->EnableControls();
        throw;
    }
    if (!edytowany && Edytowany(*FDokumentyKsiegowe))
        FDokumentyKsiegowe->Cancel();
    pozycje.EnableControls();
    FDokumentyKsiegowe->EnableControls();
}

void TdmDokumentyKsiegowe::DoSumNaglowka(int ATryb, KvnCurrency AStaryWinien, KvnCurrency AStaryMa,
                                         KvnCurrency ANowyWinien, KvnCurrency ANowyMa,
                                         const QString& ABilans) {
    if (FWCzasieZapisuPozycji || ABilans.trimmed() == u"Z")
        return;
    // A deleted line takes its amounts away; a new one has nothing before it.
    if (ATryb < 0)
        ANowyWinien = ANowyMa = {};
    if (ATryb > 0)
        AStaryWinien = AStaryMa = {};
    const KvnCurrency winien = (ANowyWinien - AStaryWinien).Rounded();
    const KvnCurrency ma = (ANowyMa - AStaryMa).Rounded();
    if (winien == KvnCurrency() && ma == KvnCurrency())
        return;
    FWCzasieZapisuPozycji = true;
    try {
        if (Liczba(*FPozDokumentowKsiegowych, "DOKUMENT") != Liczba(*FDokumentyKsiegowe, "KLUCZ"))
            throw EKvnError(QStringLiteral("Błąd systemu - niezgodność pozycji dokumentu z nagłówkiem"));
        // A line of another cash entry is refused before the header takes anything of it.
        const QString typ = FOpisDefDokksiegowego ? FOpisDefDokksiegowego->Typ : QString();
        const bool kasaBank = (typ == u"K" || typ == u"B") && !FUsuwanieKB;
        if (kasaBank && (!MaWiersz(*FDokumentyKasyBanku) ||
                         Liczba(*FPozDokumentowKsiegowych, "KASABANK") != Liczba(*FDokumentyKasyBanku, "LP")))
            throw EKvnError(QStringLiteral("Błąd systemu - niezgodność pozycji z dokumentem kasy/banku"));
        const bool edytowany = Edytowany(*FDokumentyKsiegowe);
        DoEdycji(*FDokumentyKsiegowe);
        KvnField& w = FDokumentyKsiegowe->FieldByName(QStringLiteral("WINIEN"));
        KvnField& m = FDokumentyKsiegowe->FieldByName(QStringLiteral("MA"));
        w.SetAsCurrency((w.AsCurrency() + winien).Rounded());
        m.SetAsCurrency((m.AsCurrency() + ma).Rounded());
        if (!edytowany && !FSumyNaglowkaNaKoniec)
            DokumentyZapisz();
        if (kasaBank)
            DoSumWpisuKasyBanku(winien, ma);
    } catch (...) {
        FWCzasieZapisuPozycji = false;
        throw;
    }
    FWCzasieZapisuPozycji = false;
}

void TdmDokumentyKsiegowe::DoSumWpisuKasyBanku(KvnCurrency AWinien, KvnCurrency AMa) {
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    FObslugaWinienMaDlaKB = true;
    try {
        const bool edytowany = Edytowany(kb);
        DoEdycji(kb);
        KvnField& w = kb.FieldByName(QStringLiteral("WINIEN"));
        KvnField& m = kb.FieldByName(QStringLiteral("MA"));
        w.SetAsCurrency((w.AsCurrency() + AWinien).Rounded());
        m.SetAsCurrency((m.AsCurrency() + AMa).Rounded());
        if (!edytowany)
            KasaBankZapisz();
    } catch (...) {
        FObslugaWinienMaDlaKB = false;
        throw;
    }
    FObslugaWinienMaDlaKB = false;
}
