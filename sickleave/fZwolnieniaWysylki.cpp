// The sick-leave window's dispatches to ZUS: the payers, the identifiers and the KEDU documents
// of a certificate, and the series and numbers ZUS gives them. Calls that only read or hand out
// run before the transaction that writes what they fetched; the answers that ZUS keeps on its
// side (numbers) are stored right after each one, so that a later failure loses none of them.
#include "sickleave/fZwolnienia.h"

#include "sickleave/dZUS_2020.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/zus_2020.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncXml.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/persons/dmOsoby.h"
#include "signing/dXML.h"
#include "signing/dXMLSecure.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dbcontrols/KvnDBComboBox.h"

#include <QScopeGuard>
#include <QTabWidget>

namespace {

// Identifiers ZUS hands out in one request at most, and packages it numbers in one request.
constexpr int kIdentyfikatorowNaZapytanie = 7;
constexpr int kPaczekNaZapytanie = 5;

bool Wsteczny(int przypadek) {
    return QList<int>{4, 5, 6, 9, 12, 13}.contains(przypadek);
}

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// Every "-" and blank of an identifier left out.
QString BezSeparatorow(QString id) {
    return id.remove(u'-').remove(u' ');
}

// The identifier written on the certificate, into the payer's column for its kind.
void IdentyfikatorPlatnika(KvnDataSet& platnik, const QString& typ, const QString& id) {
    PoleZbioru(platnik, typ == u"1"   ? "PESEL"
                        : typ == u"2" ? "PASZPORT"
                                      : "NIP")
        .SetAsString(BezSeparatorow(id));
}

} // namespace

// --- Dates and cases -------------------------------------------------------------------------

QDateTime TfrmZwolnienia::DataOdniesienia() const {
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const QDateTime data = Data(z, "DATA");
    if (Liczba(z, "SZPITAL") > 0) {
        const QDateTime od = Data(z, "SZPITALOD");
        if (od.isValid() && od < data)
            return od;
    }
    return data;
}

bool TfrmZwolnienia::ZwolnienieWsteczne() const {
    const QDateTime od = Data(*FdmZwolnienia->Zwolnienia(), "ODDNIA");
    const QDateTime odniesienie = DataOdniesienia();
    return od.isValid() && odniesienie.isValid() && od.addSecs(72 * 3600) < Dzien(odniesienie.date());
}

bool TfrmZwolnienia::PrzypadekWsrod(std::initializer_list<int> APrzypadki) const {
    const int przypadek = Liczba(*FdmZwolnienia->Zwolnienia(), "PRZYPADEK");
    return std::find(APrzypadki.begin(), APrzypadki.end(), przypadek) != APrzypadki.end();
}

void TfrmZwolnienia::SprawdzUzasadnienie() const {
    if (!ZwolnienieWsteczne())
        return;
    QStringList linie = Tekst(*FdmZwolnienia->Zwolnienia(), "UZASADNIENIE").split(u'\n');
    for (QString& l : linie)
        l = l.trimmed();
    if (linie.join(u' ').trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak uzasadnienia dla wstecznego zwolnienia"));
}

int TfrmZwolnienia::PrzypadekDokumentow(int APrzypadek) const {
    if (APrzypadek != 0)
        return APrzypadek;
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const QDate koniec = Data(z, "DODNIA").date();
    return ZwolnienieWsteczne() && koniec >= DataOdniesienia().date() ? 4 : 1;
}

void TfrmZwolnienia::ZapiszCicho(const std::function<void()>& AZmiana) {
    TKvnClientDataSet& z = *FdmZwolnienia->Zwolnienia();
    const bool blokada = FdmZwolnienia->BlokadaTestuZwolnienia;
    const bool zapis = z.SaveUserDataOnChanges;
    FdmZwolnienia->BlokadaTestuZwolnienia = true;
    z.SaveUserDataOnChanges = false;
    const auto przywroc = qScopeGuard([&] {
        FdmZwolnienia->BlokadaTestuZwolnienia = blokada;
        z.SaveUserDataOnChanges = zapis;
    });
    DoEdycji(z);
    AZmiana();
    FdmZwolnienia->ZwolnieniaZapisz();
}

bool TfrmZwolnienia::FirmyBezPUE() const {
    const KvnDataSet* z = FdmZwolnienia->Zwolnienia();
    return MaWiersz(z) && z->FieldByName(QStringLiteral("FirmyBezPUE")).AsBoolean();
}

// --- Payers ----------------------------------------------------------------------------------

bool TfrmZwolnienia::PobierzPlatnikowZUS(bool AZawsze) {
    FPlatnicyZUS.clear();
    FPobranoPlatnikow = false;
    if (MaWiersz(FdmZwolnienia->Platnicy()) && !AZawsze)
        return false;
    if (!ZalogujZUS())
        throw EKvnAbort();
    KvnWaitCursor kursor;
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const int dlaKogo = Liczba(z, "DLAKOGO");
    std::unique_ptr<zus_2020::docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony;
    const KvnDataSet* pacjent = FdmZwolnienia->Pacjenci;
    if (MaWiersz(pacjent) && Liczba(*pacjent, "KLUCZ") == dlaKogo) {
        ubezpieczony = TdmZUS_2020::UtworzUbezpieczonego(*pacjent);
    } else {
        const auto q = TdmZwolnienia::PacjentOtworz(dlaKogo);
        if (!q->IsEmpty())
            ubezpieczony = TdmZUS_2020::UtworzUbezpieczonego(*q);
    }
    if (!ubezpieczony)
        throw EKvnError(QStringLiteral("Brak danych identyfikacyjnych pacjenta : Pesel / paszport"));
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Pobieranie danych o płatnikach ubezpieczonego ..."));
    std::unique_ptr<zus_2020::pobierzPlatnikowUbezpieczonegoResponse> odpowiedz;
    bool dobrze = false;
    KvnOutsideCall::Run(QStringLiteral("Płatnicy ubezpieczonego"),
                        [&] { dobrze = FdmZUS->PlatnicyUbezpieczonego(std::move(ubezpieczony), odpowiedz); });
    if (!dobrze)
        throw EKvnError(FdmZUS->LastError);
    FPlatnicyZUS = std::move(odpowiedz->Platnik);
    FPobranoPlatnikow = true;
    // Nothing is stored without a payer: the certificate's own is the last resort.
    if (FPlatnicyZUS.empty() &&
        (Tekst(z, "PLT_NAZWA").isEmpty() || BezSeparatorow(Tekst(z, "PLT_NIP")).isEmpty()))
        throw EKvnError(QStringLiteral("Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)"));
    return !FPlatnicyZUS.empty();
}

bool TfrmZwolnienia::ZapiszPlatnikowZUS() {
    FPlatnikZeZwolnieniaZapisany = false;
    if (!FPobranoPlatnikow)
        return false;
    FPobranoPlatnikow = false;
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    for (const zus_2020::docTypeRef_Platnik_Ubezpieczonego& platnik : FPlatnicyZUS) {
        FdmZwolnienia->PlatnicyAppend();
        PoleZbioru(p, "WRAZLIWY")
            .SetAsString(platnik.PlatnikIstnieje.value_or(false) ? QStringLiteral("T") : QStringLiteral("N"));
        PoleZbioru(p, "AKTUALNY").SetAsString(QStringLiteral("T"));
        UstawLubWyczysc(p, "NAZWA", platnik.Nazwa.value_or(QString()));
        UstawLubWyczysc(p, "NAZWISKO", platnik.Nazwisko.value_or(QString()));
        UstawLubWyczysc(p, "IMIE", platnik.Imie.value_or(QString()));
        UstawLubWyczysc(p, "NIP", platnik.NIP.value_or(QString()));
        UstawLubWyczysc(p, "PESEL", platnik.Pesel.value_or(QString()));
        UstawLubWyczysc(p, "PASZPORT", platnik.SeriaNumerPaszportu.value_or(QString()));
        PoleZbioru(p, "PUE").SetAsString(platnik.ProfilPUE ? QStringLiteral("T") : QStringLiteral("N"));
        PoleZbioru(p, "POWIADAMIANIE").SetAsString(QStringLiteral("T"));
        FdmZwolnienia->PlatnicyZapisz();
    }
    if (FPlatnicyZUS.empty()) {
        if (!PlatnikZeZwolnienia())
            throw EKvnError(QStringLiteral("Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)"));
        FPlatnikZeZwolnieniaZapisany = true;
    }
    FPlatnicyZUS.clear();
    return true;
}

bool TfrmZwolnienia::PlatnikZeZwolnienia() {
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const QString nazwa = Tekst(z, "PLT_NAZWA"), id = BezSeparatorow(Tekst(z, "PLT_NIP"));
    if (nazwa.isEmpty() || id.isEmpty())
        return false;
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    FdmZwolnienia->PlatnicyAppend();
    PoleZbioru(p, "WRAZLIWY").SetAsString(QStringLiteral("N"));
    PoleZbioru(p, "PUE").SetAsString(QStringLiteral("N"));
    PoleZbioru(p, "POWIADAMIANIE").SetAsString(QStringLiteral("T"));
    PoleZbioru(p, "NAZWA").SetAsString(nazwa);
    IdentyfikatorPlatnika(p, Tekst(z, "PLT_NIP_TYP"), id);
    FdmZwolnienia->PlatnicyZapisz();
    return true;
}

// --- Identifiers -----------------------------------------------------------------------------

int TfrmZwolnienia::IdentyfikatorowZLA(int APrzypadek, bool ATylkoBiezacy) const {
    // Two per document, two documents per payer in a retroactive case: counted from what will be
    // built, so that no document takes an identifier that was never asked for.
    const int naPlatnika = Wsteczny(PrzypadekDokumentow(APrzypadek)) ? 4 : 2;
    int platnikow = 0;
    if (ATylkoBiezacy || FPlatnikZeZwolnieniaZapisany) {
        platnikow = 1;
    } else if (FPobranoPlatnikow) {
        platnikow = FPlatnicyZUS.empty() ? 1 : int(FPlatnicyZUS.size());
    } else if (Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER") > 0) {
        platnikow = TdmZwolnienia::LiczbaPlatnikow(Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER"));
    }
    return platnikow * naPlatnika;
}

void TfrmZwolnienia::PobierzIdentyfikatory(int AIlosc) {
    FIdentyfikatory.clear();
    FIndeksIdentyfikatora = 0;
    if (AIlosc <= 0)
        return;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Pobieranie identyfikatorów dokumentów z ZUS ..."));
    while (FIdentyfikatory.size() < AIlosc) {
        const int ile = qMin<int>(kIdentyfikatorowNaZapytanie, AIlosc - int(FIdentyfikatory.size()));
        std::unique_ptr<zus_2020::pobierzIdentyfikatorDokumentuResponse> odpowiedz;
        bool dobrze = false;
        KvnOutsideCall::Run(QStringLiteral("Identyfikatory dokumentów"),
                            [&] { dobrze = FdmZUS->IdentyfikatoryDokumentu(ile, odpowiedz); });
        if (!dobrze)
            throw EKvnError(FdmZUS->LastError);
        // An answer short of what was asked would leave documents without identifiers.
        if (int(odpowiedz->IdDokumentu.size()) < ile)
            throw EKvnError(QStringLiteral("ZUS nie przekazał wszystkich identyfikatorów dokumentów"));
        for (int i = 0; i < ile; ++i)
            FIdentyfikatory << odpowiedz->IdDokumentu[i];
        PokazOperacje(QStringLiteral("Pobrano identyfikatorów : ") + QString::number(FIdentyfikatory.size()));
    }
}

QString TfrmZwolnienia::Identyfikator() {
    if (FIndeksIdentyfikatora >= FIdentyfikatory.size())
        throw EKvnError(QStringLiteral("Brak identyfikatora dokumentu z ZUS"));
    return FIdentyfikatory.at(FIndeksIdentyfikatora++);
}

// --- Documents -------------------------------------------------------------------------------

void TfrmZwolnienia::UtworzDokumentyZLA(int APrzypadek, bool ATylkoBiezacy) {
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const int przypadek = PrzypadekDokumentow(APrzypadek);
    if (APrzypadek == 0 || APrzypadek == 11 || APrzypadek == 12 || APrzypadek == 13)
        ZapiszCicho([&] { PoleZbioru(z, "PRZYPADEK").SetAsInteger(przypadek); });
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    if (ATylkoBiezacy) {
        UtworzDokumentyPlatnika(APrzypadek, przypadek);
        return;
    }
    QList<int> platnicy;
    for (p.First(); !p.Eof(); p.Next())
        if (Tekst(p, "AKTUALNY") != u"N" && Liczba(p, "LP") > 0)
            platnicy << Liczba(p, "LP");
    for (int lp : platnicy) {
        if (!p.Locate(QStringLiteral("LP"), lp))
            continue;
        UtworzDokumentyPlatnika(APrzypadek, przypadek);
    }
}

void TfrmZwolnienia::UtworzDokumentyPlatnika(int APrzypadek, int AWlasciwy) {
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Tworzenie dokumentów dla płatnika : ") + Tekst(p, "OpisPlatnika"));
    QDate od = Data(z, "ODDNIA").date();
    const QDate koniec = Data(z, "DODNIA").date();
    const QDate odniesienie = DataOdniesienia().date();
    if (QList<int>{0, 8, 9, 11, 12, 13}.contains(APrzypadek)) {
        const QDateTime wystawiono = Tekst(z, "TRYB") != u"A" ? Data(z, "DATA") : KvnClock::Instance().Now();
        FdmZwolnienia->WysylkiAppend(AWlasciwy, wystawiono);
        FdmZwolnienia->WysylkiZapisz();
        const int wysylka = Liczba(*FdmZwolnienia->Wysylki(), "WYSYLKA");
        DoEdycji(p);
        PoleZbioru(p, "PRZYPADEK").SetAsInteger(AWlasciwy);
        PoleZbioru(p, "WYSYLKA").SetAsInteger(wysylka);
        PoleZbioru(p, "STATUS").SetAsString(QStringLiteral("D"));
        FdmZwolnienia->PlatnicyZapisz();
    } else {
        FdmZwolnienia->Wysylki()->Last();
    }
    try {
        if (Wsteczny(AWlasciwy)) {
            DodajDokumentZLA(APrzypadek, true, od, odniesienie.addDays(-4));
            od = odniesienie.addDays(-3);
        }
        DodajDokumentZLA(APrzypadek, false, od, koniec);
    } catch (...) {
        FdmZwolnienia->DokumentyAnuluj();
        throw;
    }
}

void TfrmZwolnienia::DodajDokumentZLA(int APrzypadek, bool AWsteczny, const QDate& AOd, const QDate& ADo) {
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    FdmZwolnienia->DokumentyAppend();
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    PoleZbioru(d, "RODZAJ").SetAsString(QStringLiteral("ZLA"));
    PoleZbioru(d, "ODDNIA").SetAsDateTime(Dzien(AOd));
    PoleZbioru(d, "DODNIA").SetAsDateTime(Dzien(ADo));
    const QDateTime szpitalOd = Data(z, "SZPITALOD");
    double szpital = 0;
    if (Liczba(z, "SZPITAL") > 0 && szpitalOd.isValid() && szpitalOd.date() >= AOd) {
        szpital = 1;
        PoleZbioru(d, "SZPITAL").SetAsFloat(1);
        PoleZbioru(d, "SZPITALOD").SetAsDateTime(szpitalOd);
        PoleZbioru(d, "SZPITALDO").SetAsDateTime(Data(z, "SZPITALDO"));
    }
    const QString idOryg = Identyfikator(), idKopia = Identyfikator();
    PoleZbioru(d, "IDORYG").SetAsString(idOryg);
    PoleZbioru(d, "IDKOPIA").SetAsString(idKopia);
    QString seria, numer;
    if (QList<int>{3, 5, 6, 11, 12, 13}.contains(APrzypadek)) {
        const int wstecz = APrzypadek >= 11 ? 2 : 1;
        const int lp = QList<int>{3, 5, 11, 12}.contains(APrzypadek) || AWsteczny ? 1 : 2;
        if (const auto sn = TdmZwolnienia::SeriaNumerDokumentu(Liczba(p, "NUMER"), Liczba(p, "LP"),
                                                               Liczba(p, "WYSYLKA") - wstecz, lp)) {
            seria = sn->first;
            numer = sn->second;
        }
    }
    const QDateTime od = Data(d, "ODDNIA"), doDnia = Data(d, "DODNIA");
    const QDateTime sOd = Data(d, "SZPITALOD"), sDo = Data(d, "SZPITALDO");
    PoleZbioru(d, "ORYGINAL")
        .SetAsString(QString::fromUtf8(
            FdmZUS->UtworzZLA(true, idOryg, od, doDnia, szpital, sOd, sDo, {}, {}, false, seria, numer)));
    PoleZbioru(d, "KOPIA")
        .SetAsString(QString::fromUtf8(
            FdmZUS->UtworzZLA(false, idKopia, od, doDnia, szpital, sOd, sDo, {}, {}, false, seria, numer)));
    FdmZwolnienia->DokumentyZapisz();
}

// --- Numbering -------------------------------------------------------------------------------

bool TfrmZwolnienia::NaDokumencie(int APlatnik, int AWysylka, int ALp) {
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    KvnDataSet& w = *FdmZwolnienia->Wysylki();
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    return p.Active() && p.Locate(QStringLiteral("LP"), APlatnik) && w.Active() &&
           w.Locate(QStringLiteral("WYSYLKA"), AWysylka) && d.Active() && d.Locate(QStringLiteral("LP"), ALp);
}

void TfrmZwolnienia::UstawStatusDokumentu(const QString& ARefLubId, const QString& AStatus, QString& AOpis,
                                          bool APoIdentyfikatorze, const QString& ABlad) {
    AOpis.clear();
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    const auto miejsce = TdmZwolnienia::DokumentOstatniejWysylki(numer, ARefLubId, APoIdentyfikatorze);
    if (!miejsce)
        return;
    const int platnik = miejsce->platnik, wysylka = miejsce->wysylka, lp = miejsce->lp;
    AOpis = miejsce->rodzaj + QStringLiteral(" (") + QString::number(platnik) + u':' +
            QString::number(wysylka) + u':' + QString::number(lp) + QStringLiteral(" - ");
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    KvnDataSet& w = *FdmZwolnienia->Wysylki();
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    if (!NaDokumencie(platnik, wysylka, lp))
        return;
    const auto ustaw = [&](KvnDataSet& zbior, const std::function<void()>& zapisz, bool zBledem) {
        const QString teraz = Tekst(zbior, "STATUS");
        const bool zmiana = teraz != AStatus && (AStatus == u"D" || AStatus == u"P" || AStatus == u"B" ||
                                                 (AStatus == u"O" && teraz != u"B"));
        if (!zmiana && !zBledem)
            return;
        DoEdycji(zbior);
        if (zmiana)
            PoleZbioru(zbior, "STATUS").SetAsString(AStatus);
        if (zBledem)
            UstawLubWyczysc(zbior, "OPISBLEDU", ABlad.left(100));
        WTransakcji(this, zapisz);
    };
    ustaw(
        p, [this] { FdmZwolnienia->PlatnicyZapisz(); }, false);
    ustaw(
        w, [this] { FdmZwolnienia->WysylkiZapisz(); }, false);
    ustaw(
        d, [this] { FdmZwolnienia->DokumentyZapisz(); }, true);
    // Found by identifier, the original is the one of its own identifier.
    const bool oryginal = Tekst(d, APoIdentyfikatorze ? "IDORYG" : "NRREFORYG") == ARefLubId;
    AOpis += oryginal ? QStringLiteral("oryginał)") : QStringLiteral("kopia)");
}

bool TfrmZwolnienia::PobierzNumery(bool AWWysylce) {
    if (!ZalogujZUS())
        throw EKvnAbort();
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    struct Paczka {
        QString idOryg, idKopia;
    };
    std::vector<Paczka> paczki;
    for (const TDokumentWysylki& dok :
         TdmZwolnienia::DokumentyOstatnichWysylek(numer, {QStringLiteral("D"), QStringLiteral("B")}))
        if (dok.status != u"P" && dok.Zla() && dok.seria.isEmpty() && dok.numer.isEmpty())
            paczki.push_back({dok.idOryg, dok.idKopia});
    if (paczki.empty()) {
        if (AWWysylce)
            return true;
        throw EKvnError(QStringLiteral("Brak dokumentów bez numeracji"));
    }
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    QStringList bledy;
    int pobrano = 0;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Pobieranie numerów dokumentów z ZUS ..."));
    for (size_t start = 0; start < paczki.size(); start += kPaczekNaZapytanie) {
        const size_t koniec = qMin(paczki.size(), start + kPaczekNaZapytanie);
        std::vector<zus_2020::KolekcjaPaczekDokumentowZla> zapytanie;
        for (size_t i = start; i < koniec; ++i) {
            zus_2020::KolekcjaPaczekDokumentowZla k;
            k.Oryginal = std::make_unique<zus_2020::Dokument>();
            k.Oryginal->idDokumentu = paczki[i].idOryg;
            k.Kopia = std::make_unique<zus_2020::Dokument>();
            k.Kopia->idDokumentu = paczki[i].idKopia;
            zapytanie.push_back(std::move(k));
        }
        std::unique_ptr<zus_2020::pobierzSeriaNumerZlaResponse> odpowiedz;
        bool dobrze = false;
        KvnOutsideCall::Run(QStringLiteral("Numery dokumentów"), [&] {
            dobrze = FdmZUS->PobierzSeriaINumerDokumentu(std::move(zapytanie), odpowiedz);
        });
        const zus_2020::docTypeRef_Rezultat* rezultat =
            odpowiedz && odpowiedz->out_ ? odpowiedz->out_->Rezultat.get() : nullptr;
        // What earlier answers numbered is stored already.
        if (!dobrze && !rezultat)
            throw EKvnError(FdmZUS->LastError);
        const bool sukces =
            rezultat && ((rezultat->KodBledu.isEmpty() && rezultat->OpisBledu.isEmpty()) ||
                         (rezultat->KodBledu == u"0" && rezultat->OpisBledu == u"OK") || dobrze);
        if (sukces) {
            for (const zus_2020::KolekcjaPaczekDokumentowZla& k :
                 odpowiedz->out_->KolekcjaPaczekDokumentowZla) {
                const QString id = k.Oryginal ? k.Oryginal->idDokumentu.value_or(QString()) : QString();
                const QString seriaNumer = k.SeriaNumer.value_or(QString());
                if (id.isEmpty() || seriaNumer.trimmed().isEmpty())
                    continue;
                QString opis;
                WTransakcji(this, [&] {
                    UstawStatusDokumentu(id, QStringLiteral("D"), opis, true, {});
                    if (opis.isEmpty())
                        return;
                    DoEdycji(d);
                    QString seria, nr;
                    PoleZbioru(d, "ORYGINAL")
                        .SetAsString(QString::fromUtf8(FdmZUS->NumeryZLA(
                            PoleZbioru(d, "ORYGINAL").AsString().toUtf8(), seriaNumer, seria, nr)));
                    PoleZbioru(d, "KOPIA")
                        .SetAsString(QString::fromUtf8(FdmZUS->NumeryZLA(
                            PoleZbioru(d, "KOPIA").AsString().toUtf8(), seriaNumer, seria, nr)));
                    PoleZbioru(d, "SERIADOK").SetAsString(seria);
                    PoleZbioru(d, "NUMERDOK").SetAsString(nr);
                    FdmZwolnienia->BlokadaNumeracji = true;
                    const auto odblokuj = qScopeGuard([this] { FdmZwolnienia->BlokadaNumeracji = false; });
                    FdmZwolnienia->DokumentyZapisz();
                });
                if (!opis.isEmpty())
                    ++pobrano;
            }
            PokazOperacje(QStringLiteral("Pobrano numerów : ") + QString::number(pobrano));
            continue;
        }
        const QString tekst = QStringLiteral("Błąd ") + rezultat->KodBledu + u' ' + rezultat->OpisBledu;
        for (size_t i = start; i < koniec; ++i) {
            QString opis;
            UstawStatusDokumentu(paczki[i].idOryg, QStringLiteral("B"), opis, true, tekst);
            bledy << opis + QStringLiteral(" --> ") + tekst;
        }
    }
    QStringList linie;
    linie << (pobrano > 0 ? QStringLiteral("ILOŚĆ POBRANYCH NUMERÓW : ") + QString::number(pobrano)
                          : QStringLiteral("NIE POBRANO ŻADNYCH NUMERÓW"));
    if (!bledy.isEmpty())
        linie << QStringLiteral("WYSTĄPIŁY BŁĘDY") << bledy;
    if (!bledy.isEmpty() || !AWWysylce)
        ShowMsgLines(linie);
    return bledy.isEmpty();
}

// --- Signing, testing and sending -----------------------------------------------------------

namespace {

const QString kBrakOdpowiedzi = QStringLiteral("Wysłano, brak odpowiedzi ZUS");

zus_2020::docTypeRef_Dokument DokumentZUS(const QString& nrRef, const QByteArray& kedu) {
    zus_2020::docTypeRef_Dokument d;
    d.NrRef = nrRef;
    d.KEDU = std::make_unique<zus_2020::docTypeRef_KEDU>();
    d.KEDU->KEDU = QString::fromUtf8(kedu);
    return d;
}

} // namespace

int TfrmZwolnienia::PodpiszDokumenty(bool AWWysylce) {
    FIloscDoPodpisu = 0;
    const bool wsteczny = PrzypadekWsrod({4, 5, 6, 9, 12, 13});
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    KvnWaitCursor kursor;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Przygotowywanie danych do podpisania ..."));
    const std::vector<TDokumentWysylki> dokumenty = TdmZwolnienia::DokumentyOstatnichWysylek(
        numer, {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("O")});
    QList<QByteArray> doPodpisu;
    for (size_t i = 0; i < dokumenty.size(); ++i) {
        const TDokumentWysylki& dok = dokumenty[i];
        const bool powiadamianie = dok.powiadamianie != u"T";
        if (!dok.Zla()) {
            doPodpisu << dok.oryginal;
        } else {
            doPodpisu << FdmZUS->PowiadamianieZLA(dok.oryginal, powiadamianie)
                      << FdmZUS->PowiadamianieZLA(dok.kopia, powiadamianie);
        }
        const bool koniecWysylki = i + 1 == dokumenty.size() || dokumenty[i + 1].platnik != dok.platnik ||
                                   dokumenty[i + 1].wysylka != dok.wysylka;
        if (!wsteczny || !koniecWysylki || dok.platnik <= 0)
            continue;
        // The two certificates of a retroactive dispatch name each other; a dispatch holding
        // another count of them has no pair to link.
        std::vector<const TDokumentWysylki*> zla;
        for (const TDokumentWysylki& d : dokumenty)
            if (d.platnik == dok.platnik && d.wysylka == dok.wysylka && d.Zla())
                zla.push_back(&d);
        if (zla.size() != 2 || doPodpisu.size() < 4)
            continue;
        const qsizetype n = doPodpisu.size();
        for (qsizetype k = n - 4; k < n; ++k) {
            const TDokumentWysylki& inny = *zla[k < n - 2 ? 1 : 0];
            doPodpisu[k] = FdmZUS->NumeryPowiazaneZLA(doPodpisu[k], inny.seria, inny.numer);
        }
    }
    if (doPodpisu.isEmpty()) {
        if (AWWysylce)
            return 0;
        throw EKvnError(QStringLiteral("Brak dokumentów do podpisu"));
    }
    QList<QByteArray> podpisane;
    {
        const auto zapomnij = qScopeGuard([] { ZapomnijCertyfikat(); });
        CertyfikatLekarza();
        PokazOperacje(QStringLiteral("Podpisywanie dokumentów ..."));
        if (!PodpiszDokumentyXML(doPodpisu, podpisane, false, true, false, true, false, true)) {
            if (BladPodpisu.isEmpty())
                throw EKvnAbort();
            throw EKvnError(BladPodpisu);
        }
    }
    if (podpisane.size() != doPodpisu.size())
        throw EKvnError(QStringLiteral("Nie podpisano wszystkich dokumentów"));
    PokazOperacje(QStringLiteral("Zapamiętywanie podpisanych dokumentów ..."));
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    // Signatures are kept before anything goes out.
    WTransakcji(this, [&] {
        FdmZwolnienia->BlokadaNumeracji = true;
        const auto odblokuj = qScopeGuard([this] { FdmZwolnienia->BlokadaNumeracji = false; });
        qsizetype k = 0;
        for (const TDokumentWysylki& dok : dokumenty) {
            if (!NaDokumencie(dok.platnik, dok.wysylka, dok.lp)) {
                k += dok.Zla() ? 2 : 1;
                continue;
            }
            DoEdycji(d);
            PoleZbioru(d, "PORYGINAL").SetAsString(QString::fromUtf8(podpisane.at(k++)));
            if (dok.Zla())
                PoleZbioru(d, "PKOPIA").SetAsString(QString::fromUtf8(podpisane.at(k++)));
            FdmZwolnienia->DokumentyZapisz();
        }
    });
    FIloscDoPodpisu = int(podpisane.size());
    return FIloscDoPodpisu;
}

// Each validation error or warning as the status of the documents it names, and its result lines.
QStringList TfrmZwolnienia::BledyWalidacji(const zus_2020::docTypeRef_RezultatWalidacji& AWalidacja) {
    QStringList linie;
    for (const zus_2020::docTypeRef_BladWalidacji& blad : AWalidacja.BladWalidacji) {
        const bool bladWalidacji = blad.Rodzaj == zus_2020::RodzajBleduWalidacjiEnumeracja::BLAD;
        QString tekst = blad.KodBledu + QStringLiteral(" : ") + blad.OpisBledu;
        if (!blad.KodBledu.isEmpty() && !blad.OpisBledu.isEmpty() && blad.Lokalizacja)
            tekst += QStringLiteral(", ") + *blad.Lokalizacja;
        const QString przedrostek = bladWalidacji ? QStringLiteral("Błąd ") : QStringLiteral("Ostrzeżenie ");
        for (const QString& ref : blad.NrRef) {
            QString opis;
            UstawStatusDokumentu(ref, bladWalidacji ? QStringLiteral("B") : QStringLiteral("O"), opis, false,
                                 przedrostek + tekst);
            linie << opis + QStringLiteral(" --> ") + przedrostek + tekst;
        }
    }
    return linie;
}

void TfrmZwolnienia::Testuj() {
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    KvnWaitCursor kursor;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Przygotowywanie danych do testowania ..."));
    const std::vector<TDokumentWysylki> dokumenty = TdmZwolnienia::DokumentyOstatnichWysylek(
        numer, {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("O")});
    zus_2020::docTypeRef_ListaDokumentow lista;
    for (const TDokumentWysylki& dok : dokumenty) {
        lista.push_back(DokumentZUS(dok.nrRefOryg, dok.pOryginal.isEmpty() ? dok.oryginal : dok.pOryginal));
        if (dok.Zla())
            lista.push_back(DokumentZUS(dok.nrRefKopia, dok.pKopia.isEmpty() ? dok.kopia : dok.pKopia));
        QString opis;
        if (dok.status == u"B" || dok.status == u"O")
            UstawStatusDokumentu(dok.nrRefOryg, QStringLiteral("D"), opis, false, {});
    }
    if (lista.empty())
        throw EKvnError(QStringLiteral("Brak dokumentów do testowania"));
    PokazOperacje(QStringLiteral("Testowanie dokumentów w ZUS ..."));
    const auto tryb = Tekst(*FdmZwolnienia->Zwolnienia(), "TRYB") == u"A"
                          ? zus_2020::TrybWystawianiaEnumeracja::Alternatywny
                          : zus_2020::TrybWystawianiaEnumeracja::Biezacy;
    std::unique_ptr<zus_2020::walidujDokumentyResponse> odpowiedz;
    bool dobrze = false;
    KvnOutsideCall::Run(QStringLiteral("Testowanie dokumentów"),
                        [&] { dobrze = FdmZUS->WalidacjaDokumentow(tryb, std::move(lista), odpowiedz); });
    QStringList linie;
    if (!dobrze)
        linie << FdmZUS->LastError;
    if (odpowiedz) {
        const auto& walidacja = odpowiedz->RezultatWalidacji;
        const bool pozytywny =
            walidacja ? walidacja->Rezultat == zus_2020::RezultatWalidacjiEnumeracja::POZYTYWNY
                      : (odpowiedz->Rezultat ? odpowiedz->Rezultat->KodBledu.trimmed().toInt() : 0) == 0;
        if (dobrze && pozytywny) {
            ShowMsg(QStringLiteral("Dokumenty są poprawne"));
            return;
        }
        if (walidacja)
            linie << BledyWalidacji(*walidacja);
    }
    if (linie.isEmpty()) {
        ShowMsg(QStringLiteral("Dokumenty są poprawne"));
        return;
    }
    linie.prepend(QStringLiteral("WYSTĄPIŁY BŁĘDY"));
    ShowMsgLines(linie);
}

// The dispatch and the payer of the window's current document take "P"; the first receipt
// dates the dispatch, whoever set its status.
void TfrmZwolnienia::PrzyjetaWysylka() {
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    KvnDataSet& w = *FdmZwolnienia->Wysylki();
    if (Tekst(w, "STATUS") != u"P" || PoleZbioru(w, "WYSLANO").IsNull()) {
        DoEdycji(w);
        PoleZbioru(w, "STATUS").SetAsString(QStringLiteral("P"));
        if (PoleZbioru(w, "WYSLANO").IsNull())
            PoleZbioru(w, "WYSLANO").SetAsDateTime(KvnClock::Instance().Now());
        FdmZwolnienia->WysylkiZapisz();
    }
    if (Tekst(p, "STATUS") != u"P") {
        DoEdycji(p);
        PoleZbioru(p, "STATUS").SetAsString(QStringLiteral("P"));
        FdmZwolnienia->PlatnicyZapisz();
    }
}

void TfrmZwolnienia::UzupelnijNiepotwierdzone() {
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    const std::vector<TDokumentBezOdpowiedzi> wyslane =
        TdmZwolnienia::DokumentyBezOdpowiedzi(numer, kBrakOdpowiedzi);
    if (wyslane.empty())
        return;
    const auto koniecOperacji = qScopeGuard([this] { PokazOperacje({}); });
    PokazOperacje(QStringLiteral("Pobieranie brakujących Urzędowych Potwierdzeń Pobrania ..."));
    for (const TDokumentBezOdpowiedzi& w : wyslane) {
        QString upp;
        bool dobrze = false;
        KvnOutsideCall::Run(QStringLiteral("Potwierdzenie dokumentu"), [&] {
            dobrze = FdmZUS->UppDokumentu(w.rodzaj == u"AZLA" ? zus_2020::RodzajDokumentuEnumeracja::AZLA
                                                              : zus_2020::RodzajDokumentuEnumeracja::ZLA,
                                          w.seria, w.numer, upp);
        });
        // Without a receipt the document goes out again with the others.
        if (!dobrze || upp.trimmed().isEmpty() || !NaDokumencie(w.platnik, w.wysylka, w.lp))
            continue;
        WTransakcji(this, [&] {
            KvnDataSet& d = *FdmZwolnienia->Dokumenty();
            DoEdycji(d);
            PoleZbioru(d, "UPPO").SetAsString(StripCDATA(upp));
            PoleZbioru(d, "UPPK").SetAsString(StripCDATA(upp));
            PoleZbioru(d, "STATUS").SetAsString(QStringLiteral("P"));
            PoleZbioru(d, "OPISBLEDU").Clear();
            FdmZwolnienia->DokumentyZapisz();
            PrzyjetaWysylka();
        });
        FWynikWysylki << w.rodzaj + u'(' + QString::number(w.platnik) + u':' + QString::number(w.wysylka) +
                             u':' + QString::number(w.lp) + QStringLiteral(") --> Przyjęty do ZUS");
    }
}

bool TfrmZwolnienia::WyslijDokumenty() {
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    FdmZwolnienia->BlokadaNumeracji = true;
    const auto koniec = qScopeGuard([this] {
        FdmZwolnienia->BlokadaNumeracji = false;
        PokazOperacje({});
    });
    KvnWaitCursor kursor;
    PokazOperacje(QStringLiteral("Przygotowywanie danych do wysłania ..."));
    const std::vector<TDokumentWysylki> dokumenty = TdmZwolnienia::DokumentyOstatnichWysylek(
        numer, {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("O")});
    std::vector<zus_2020::docTypeRef_Dokument> lista;
    std::vector<const TDokumentWysylki*> wysylane;
    for (const TDokumentWysylki& dok : dokumenty) {
        if (dok.pOryginal.isEmpty() || (dok.Zla() && dok.pKopia.isEmpty()))
            continue;
        lista.push_back(DokumentZUS(dok.nrRefOryg, dok.pOryginal));
        if (dok.Zla())
            lista.push_back(DokumentZUS(dok.nrRefKopia, dok.pKopia));
        wysylane.push_back(&dok);
    }
    if (lista.empty())
        return false;
    // The intent is kept first: a dispatch whose answer never came is asked about, not sent twice.
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    WTransakcji(this, [&] {
        for (const TDokumentWysylki* dok : wysylane) {
            QString opis;
            if (dok->status == u"B" || dok->status == u"O")
                UstawStatusDokumentu(dok->nrRefOryg, QStringLiteral("D"), opis, false, {});
            if (!NaDokumencie(dok->platnik, dok->wysylka, dok->lp))
                continue;
            DoEdycji(d);
            PoleZbioru(d, "OPISBLEDU").SetAsString(kBrakOdpowiedzi);
            FdmZwolnienia->DokumentyZapisz();
        }
    });
    PokazOperacje(QStringLiteral("Wysyłanie dokumentów do ZUS ..."));
    const auto tryb = Tekst(*FdmZwolnienia->Zwolnienia(), "TRYB") == u"A"
                          ? zus_2020::TrybWystawianiaEnumeracja::Alternatywny
                          : zus_2020::TrybWystawianiaEnumeracja::Biezacy;
    std::unique_ptr<zus_2020::wyslijDokumentyResponse> odpowiedz;
    bool dobrze = false;
    KvnOutsideCall::Run(QStringLiteral("Wysyłanie dokumentów"),
                        [&] { dobrze = FdmZUS->WysylkaDokumentow(tryb, std::move(lista), odpowiedz); });
    if (!dobrze)
        FWynikWysylki << FdmZUS->LastError;
    if (!odpowiedz)
        return true;
    PokazOperacje(QStringLiteral("Obsługa ewentualnych błędów ..."));
    const QStringList bledy =
        odpowiedz->RezultatWalidacji ? BledyWalidacji(*odpowiedz->RezultatWalidacji) : QStringList();
    if (!bledy.isEmpty())
        FWynikWysylki << QStringLiteral("WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA") << bledy << QString();
    PokazOperacje(QStringLiteral("Zapamiętywanie statusów dokumentów ..."));
    FWynikWysylki << QStringLiteral("WYSŁANE DOKUMENTY");
    for (const zus_2020::docTypeRef_kmdk_RezultatWysylkiPakietu& wynik : odpowiedz->RezultatWysylki) {
        const bool negatywny = wynik.Wynik == zus_2020::RezultatWalidacjiEnumeracja::NEGATYWNY;
        const bool ostrzezenie = wynik.Wynik == zus_2020::RezultatWalidacjiEnumeracja::OSTRZEZENIE;
        const QString litera = negatywny     ? QStringLiteral("B")
                               : ostrzezenie ? QStringLiteral("O")
                                             : QStringLiteral("P");
        const QString przedrostek = negatywny     ? QStringLiteral("Błąd ")
                                    : ostrzezenie ? QStringLiteral("Ostrzeżenie ")
                                                  : QStringLiteral("Przyjęty do ZUS ");
        const QString tekst = !wynik.Blad || (!negatywny && !ostrzezenie)
                                  ? QString()
                                  : wynik.Blad->KodBledu + QStringLiteral(" : ") + wynik.Blad->OpisBledu;
        for (size_t k = 0; k < wynik.NrRef.size(); ++k) {
            const QString& ref = wynik.NrRef[k];
            const bool upp = k < wynik.UtworzoneUPP.size() && !wynik.UtworzoneUPP[k].UPP.trimmed().isEmpty();
            QString opis;
            UstawStatusDokumentu(ref, litera, opis, false, litera == u"P" ? QString() : przedrostek + tekst);
            FWynikWysylki << opis + QStringLiteral(" --> ") + przedrostek + tekst;
            if (negatywny || !upp || opis.isEmpty())
                continue;
            KvnDataSet& dok = *FdmZwolnienia->Dokumenty();
            WTransakcji(this, [&] {
                PrzyjetaWysylka();
                DoEdycji(dok);
                PoleZbioru(dok, Tekst(dok, "NRREFORYG") == ref ? "UPPO" : "UPPK")
                    .SetAsString(StripCDATA(wynik.UtworzoneUPP[k].UPP));
                PoleZbioru(dok, "STATUS").SetAsString(QStringLiteral("P"));
                FdmZwolnienia->DokumentyZapisz();
            });
        }
    }
    if (!odpowiedz->RezultatWysylki.empty() || !dobrze)
        return true;
    // An answer without the dispatch's results: the receipts are asked for one by one, and only
    // a document whose receipt came is taken as accepted.
    PokazOperacje(QStringLiteral("Pobieranie brakujących Urzędowych Potwierdzeń Pobrania ..."));
    for (const TDokumentWysylki& dok :
         TdmZwolnienia::DokumentyOstatnichWysylek(numer, {QStringLiteral("D"), QStringLiteral("O")})) {
        QString upp;
        bool jest = false;
        KvnOutsideCall::Run(QStringLiteral("Potwierdzenie dokumentu"), [&] {
            jest = FdmZUS->UppDokumentu(dok.Zla() ? zus_2020::RodzajDokumentuEnumeracja::ZLA
                                                  : zus_2020::RodzajDokumentuEnumeracja::AZLA,
                                        dok.seria, dok.numer, upp);
        });
        if (!NaDokumencie(dok.platnik, dok.wysylka, dok.lp))
            continue;
        const bool przyjety = jest && !upp.trimmed().isEmpty();
        const QString blad = FdmZUS->LastError.isEmpty()
                                 ? QStringLiteral("Nie pobrano Urzędowego Poświadczenia Przedłożenia")
                                 : FdmZUS->LastError;
        WTransakcji(this, [&] {
            DoEdycji(d);
            if (przyjety) {
                PoleZbioru(d, "UPPO").SetAsString(StripCDATA(upp));
                PoleZbioru(d, "UPPK").SetAsString(StripCDATA(upp));
                PoleZbioru(d, "STATUS").SetAsString(QStringLiteral("P"));
                PoleZbioru(d, "OPISBLEDU").Clear();
            } else {
                PoleZbioru(d, "OPISBLEDU").SetAsString(blad.left(100));
            }
            FdmZwolnienia->DokumentyZapisz();
            if (!przyjety)
                return;
            PrzyjetaWysylka();
        });
        FWynikWysylki << dok.rodzaj + u'(' + QString::number(dok.platnik) + u':' +
                             QString::number(dok.wysylka) + u':' + QString::number(dok.lp) +
                             (przyjety ? QStringLiteral(") --> Przyjęty do ZUS")
                                       : QStringLiteral(") --> ") + blad);
    }
    return true;
}

void TfrmZwolnienia::NotyfikujAnulowanie() {
    UbezpieczonyStatusWysylki = false;
    const int numer = Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER");
    auto notyfikacja = std::make_unique<zus_2020::docTypeRef_NotyfikujAnulowanieZlaIn>();
    for (const TDokumentWysylki& dok :
         TdmZwolnienia::DokumentyOstatnichWysylek(numer, {QStringLiteral("P")})) {
        if (dok.Zla())
            continue;
        zus_2020::docTypeRef_SeriaNumerZla sn;
        sn.Seria = dok.seria;
        sn.Numer = dok.numer;
        notyfikacja->SeriaNumerZla.push_back(std::move(sn));
    }
    if (notyfikacja->SeriaNumerZla.empty())
        return;
    const TKvnProgram* program = TKvnProgram::Current();
    int firma = program ? program->OrgUnitOwner() : 0;
    if (firma == 0 && program)
        firma = program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    const QString adres = TdmZwolnienia::MiejscowoscFirmy(firma);
    const QString miejscowosc = adres.isEmpty() ? QString() : TranslatePolish(adres, false);
    notyfikacja->MiejsceWykonywaniaZawodu = miejscowosc.left(26);
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    notyfikacja->DodatkoweInformacje =
        Tekst(z, "KODANULOWANIA") + QStringLiteral(", ") + Tekst(z, "PRZYCZYNAANULOWANIA");
    std::unique_ptr<zus_2020::notyfikujAnulowanieZlaResponse> odpowiedz;
    bool dobrze = false;
    KvnOutsideCall::Run(QStringLiteral("Powiadomienie o anulowaniu"),
                        [&] { dobrze = FdmZUS->AnulowanieZLA(std::move(notyfikacja), odpowiedz); });
    if (!dobrze)
        throw EKvnError(FdmZUS->LastError);
    UbezpieczonyStatusWysylki = odpowiedz->UbezpieczonyStatusWysylki.toUpper() == u"TRUE";
}

// --- Cancellations and corrections -------------------------------------------------------------

void TfrmZwolnienia::SprawdzPrzyczyneAnulowania() {
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const auto strony = [this] {
        pcStrony->setCurrentIndex(0);
        pcZwolnienie->setCurrentIndex(1);
    };
    if (cbKodAnulowania->LocalDictionary().IsEmpty()) {
        strony();
        ShowMsgLines({QStringLiteral("Proszę najpierw zalogować się do ZUS"),
                      QStringLiteral("w celu pobrania słownika przyczyn anulowania"),
                      QStringLiteral("a następnie opisać przyczynę anulowania")});
        throw EKvnAbort();
    }
    if (Tekst(z, "KODANULOWANIA").isEmpty() || Tekst(z, "PRZYCZYNAANULOWANIA").isEmpty()) {
        strony();
        throw EKvnError(QStringLiteral("Brak opisu przyczyny anulowania"));
    }
}

bool TfrmZwolnienia::ObslugaBledow() const {
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    return !z.FieldByName(QStringLiteral("SaDaneWysylki")).AsBoolean() && Tekst(z, "TRYB") == u"A" &&
           Tekst(z, "OBSLUGABLEDOW") == u"T";
}

int TfrmZwolnienia::DokumentowDoAnulowania() const {
    int ile = 0;
    for (const TDokumentWysylki& dok : TdmZwolnienia::DokumentyOstatnichWysylek(
             Liczba(*FdmZwolnienia->Zwolnienia(), "NUMER"), {QStringLiteral("P")}))
        ile += dok.Zla() ? 1 : 0;
    if (ile == 0)
        throw EKvnError(QStringLiteral("Brak dokumentów do anulowania"));
    return ile;
}

void TfrmZwolnienia::UtworzDokumentyAnulowania(int APrzypadek) {
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    std::vector<TDokumentWysylki> anulowane;
    for (TDokumentWysylki& dok :
         TdmZwolnienia::DokumentyOstatnichWysylek(Liczba(z, "NUMER"), {QStringLiteral("P")}))
        if (dok.Zla())
            anulowane.push_back(std::move(dok));
    if (anulowane.empty())
        throw EKvnError(QStringLiteral("Brak dokumentów do anulowania"));
    ZapiszCicho([&] { PoleZbioru(z, "PRZYPADEK").SetAsInteger(APrzypadek); });
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    int poprzedni = -1;
    for (const TDokumentWysylki& dok : anulowane) {
        if (dok.platnik != poprzedni) {
            poprzedni = dok.platnik;
            if (!p.Locate(QStringLiteral("LP"), dok.platnik))
                throw EKvnError(QStringLiteral("Brak płatnika"));
            FdmZwolnienia->WysylkiAppend(APrzypadek, KvnClock::Instance().Now());
            FdmZwolnienia->WysylkiZapisz();
            const int wysylka = Liczba(*FdmZwolnienia->Wysylki(), "WYSYLKA");
            DoEdycji(p);
            PoleZbioru(p, "PRZYPADEK").SetAsInteger(APrzypadek);
            PoleZbioru(p, "STATUS").SetAsString(QStringLiteral("D"));
            PoleZbioru(p, "WYSYLKA").SetAsInteger(wysylka);
            FdmZwolnienia->PlatnicyZapisz();
        }
        FdmZwolnienia->BlokadaNumeracji = true;
        const auto odblokuj = qScopeGuard([this] { FdmZwolnienia->BlokadaNumeracji = false; });
        FdmZwolnienia->DokumentyAppend();
        const QString id = Identyfikator();
        PoleZbioru(d, "RODZAJ").SetAsString(QStringLiteral("AZLA"));
        PoleZbioru(d, "IDORYG").SetAsString(id);
        PoleZbioru(d, "SERIADOK").SetAsString(dok.seria);
        PoleZbioru(d, "NUMERDOK").SetAsString(dok.numer);
        PoleZbioru(d, "ORYGINAL")
            .SetAsString(QString::fromUtf8(FdmZUS->UtworzAZLA(id, dok.seria, dok.numer)));
        FdmZwolnienia->DokumentyZapisz();
    }
}

void TfrmZwolnienia::UtworzDokumentyBledow(int APrzypadek) {
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const QString id1 = Identyfikator(), id2 = Identyfikator(), id3 = Identyfikator();
    ZapiszCicho([&] { PoleZbioru(z, "PRZYPADEK").SetAsInteger(APrzypadek); });
    KvnDataSet& p = *FdmZwolnienia->Platnicy();
    FdmZwolnienia->PlatnicyAppend();
    // LP 0: the payer of the paper certificate, left out of every other preparation.
    PoleZbioru(p, "LP").SetAsInteger(0);
    PoleZbioru(p, "WRAZLIWY").SetAsString(QStringLiteral("N"));
    PoleZbioru(p, "PUE").SetAsString(QStringLiteral("N"));
    PoleZbioru(p, "POWIADAMIANIE").SetAsString(QStringLiteral("T"));
    const QString nazwa = Tekst(z, "PLT_NAZWA");
    PoleZbioru(p, "NAZWA").SetAsString(nazwa.isEmpty() ? QStringLiteral("Płatnik nieznany") : nazwa);
    if (!Tekst(z, "PLT_NIP").isEmpty())
        IdentyfikatorPlatnika(p, Tekst(z, "PLT_NIP_TYP"), Tekst(z, "PLT_NIP"));
    PoleZbioru(p, "PRZYPADEK").SetAsInteger(APrzypadek);
    PoleZbioru(p, "STATUS").SetAsString(QStringLiteral("D"));
    FdmZwolnienia->PlatnicyZapisz();
    FdmZwolnienia->WysylkiAppend(APrzypadek, KvnClock::Instance().Now());
    FdmZwolnienia->WysylkiZapisz();
    const QString seria = Tekst(z, "BSERIADOK"), numer = Tekst(z, "BNUMERDOK");
    const QByteArray bledyO = PoleZbioru(z, "BLEDYO").AsString().toUtf8(),
                     bledyK = PoleZbioru(z, "BLEDYK").AsString().toUtf8();
    FdmZwolnienia->BlokadaNumeracji = true;
    const auto odblokuj = qScopeGuard([this] { FdmZwolnienia->BlokadaNumeracji = false; });
    KvnDataSet& d = *FdmZwolnienia->Dokumenty();
    FdmZwolnienia->DokumentyAppend();
    QDate od, doDnia;
    FdmZUS->PobierzDatyZLA(bledyO, od, doDnia);
    PoleZbioru(d, "RODZAJ").SetAsString(QStringLiteral("ZLA"));
    PoleZbioru(d, "ODDNIA").SetAsDateTime(Dzien(od));
    PoleZbioru(d, "DODNIA").SetAsDateTime(Dzien(doDnia));
    PoleZbioru(d, "IDORYG").SetAsString(id1);
    PoleZbioru(d, "IDKOPIA").SetAsString(id2);
    PoleZbioru(d, "SERIADOK").SetAsString(seria);
    PoleZbioru(d, "NUMERDOK").SetAsString(numer);
    PoleZbioru(d, "ORYGINAL").SetAsString(QString::fromUtf8(FdmZUS->IdentyfikatorZLA(bledyO, id1)));
    PoleZbioru(d, "KOPIA").SetAsString(QString::fromUtf8(FdmZUS->IdentyfikatorZLA(bledyK, id2)));
    FdmZwolnienia->DokumentyZapisz();
    FdmZwolnienia->DokumentyAppend();
    PoleZbioru(d, "RODZAJ").SetAsString(QStringLiteral("AZLA"));
    PoleZbioru(d, "IDORYG").SetAsString(id3);
    PoleZbioru(d, "SERIADOK").SetAsString(seria);
    PoleZbioru(d, "NUMERDOK").SetAsString(numer);
    PoleZbioru(d, "ORYGINAL").SetAsString(QString::fromUtf8(FdmZUS->UtworzAZLA(id3, seria, numer)));
    FdmZwolnienia->DokumentyZapisz();
}

int TfrmZwolnienia::PrzypadekKorekty() const {
    const bool w = ZwolnienieWsteczne();
    const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
    const int przypadek = Liczba(z, "PRZYPADEK");
    const QString wsteczny =
        QStringLiteral("Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi");
    if ((przypadek == 1 || przypadek == 3) && !w)
        return 3;
    if (przypadek == 1 && w)
        return 5;
    if (przypadek == 4)
        return w ? 6 : throw EKvnError(wsteczny);
    const KvnDataSet* p = FdmZwolnienia->Platnicy();
    int poprzedni = 0;
    if (MaWiersz(p)) {
        poprzedni =
            TdmZwolnienia::PrzypadekWysylki(Liczba(*p, "NUMER"), Liczba(*p, "LP"), Liczba(*p, "WYSYLKA") - 1);
    }
    if (poprzedni == 1)
        return w ? 12 : 11;
    if (poprzedni == 4)
        return w ? 13 : throw EKvnError(wsteczny);
    throw EKvnError(QStringLiteral("Nieobsługiwany przypadek (nie powinien wystąpić)"));
}

void TfrmZwolnienia::BudujAkcjeAnulowania(const QString& AStany, const QString& ANowe) {
    TKvnActionList* list = ActionList();
    const auto odswiez = [this](QObject*) {
        FdmZwolnienia->Zwolnienia()->Refresh();
        FdmZwolnienia->SynchronizujZUS();
    };
    actAnulowanieZLA = NowaAkcja<TKvnDBAction>(
        list, QStringLiteral("Anulowanie"), AStany + QStringLiteral("!SADOWYSLANIA\nDOANULOWANIA\n") + ANowe);
    actAnulowanieZLA->BeforeTransaction = [this](QObject*) {
        SprawdzPrzyczyneAnulowania();
        pcStrony->setCurrentIndex(1);
        if (!Question(QStringLiteral("Czy utworzyć dokumenty anulujące wystawione zwolnienie ?")) ||
            !ZalogujZUS())
            throw EKvnAbort();
        FBledy = ObslugaBledow();
        PobierzIdentyfikatory(FBledy ? 3 : DokumentowDoAnulowania());
    };
    actAnulowanieZLA->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        if (FBledy)
            UtworzDokumentyBledow(7);
        else
            UtworzDokumentyAnulowania(2);
    };
    actAnulowanieZLA->AfterCommit = odswiez;
    actAnulowanieZLA->AfterRollback = odswiez;

    actKorekta = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Korekta"),
                                         AStany + QStringLiteral("!SADOWYSLANIA\nDOKOREKTY\n") + ANowe);
    actKorekta->BeforeTransaction = [this](QObject*) {
        FBledy = ObslugaBledow();
        if (PrzypadekWsrod({1, 3, 4, 8, 9}) || FBledy)
            SprawdzPrzyczyneAnulowania();
        SprawdzUzasadnienie();
        pcStrony->setCurrentIndex(1);
        const QString pytanie =
            PrzypadekWsrod({1, 3, 4})
                ? QStringLiteral("Czy anulować zwolnienie i utworzyć dokumenty korygujące ?")
            : PrzypadekWsrod({8, 9})
                ? QStringLiteral("Czy anulować błędne zwolnienie i utworzyć nowe na jego miejsce ?")
                : QStringLiteral("Czy utworzyć dokumenty korygujące anulowanego zwolnienia ?");
        if (!Question(pytanie) || !ZalogujZUS())
            throw EKvnAbort();
        if (FBledy) {
            FPrzypadekKorekty = ZwolnienieWsteczne() ? 9 : 8;
            PobierzPlatnikowZUS(true);
            PobierzIdentyfikatory(3 + IdentyfikatorowZLA(FPrzypadekKorekty, false));
            return;
        }
        FPrzypadekKorekty = PrzypadekKorekty();
        const bool anulowanie = !PrzypadekWsrod({2});
        FPobranoPlatnikow = false;
        PobierzIdentyfikatory((anulowanie ? DokumentowDoAnulowania() : 0) +
                              IdentyfikatorowZLA(FPrzypadekKorekty, false));
    };
    actKorekta->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        if (FBledy) {
            UtworzDokumentyBledow(FPrzypadekKorekty);
            ZapiszPlatnikowZUS();
        } else if (!PrzypadekWsrod({2})) {
            UtworzDokumentyAnulowania(FPrzypadekKorekty);
        }
        UtworzDokumentyZLA(FPrzypadekKorekty, false);
    };
    actKorekta->AfterCommit = odswiez;
    actKorekta->AfterRollback = odswiez;

    actDoBledow = NowaAkcja<TKvnAction>(
        list, QStringLiteral("Przekaż dane ze zwolnienia do błędów"),
        QStringLiteral(
            "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
            "!SADANEZUS\nTRYBALTERNATYWNY\n!WCZASIEOPERACJI\n[USER]\nEDIT\n"));
    actDoBledow->OnExecute = [this](QObject*) {
        KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
        const bool przekazane = Tekst(z, "OBSLUGABLEDOW") == u"T";
        if (!przekazane && (Tekst(z, "BSERIADOK").isEmpty() || Tekst(z, "BNUMERDOK").isEmpty()))
            throw EKvnError(QStringLiteral("Brak serii / numeru błędnego zwolnienia"));
        DoEdycji(z);
        if (przekazane) {
            for (const char* pole : {"OBSLUGABLEDOW", "BLEDYO", "BLEDYK"})
                PoleZbioru(z, pole).Clear();
            return;
        }
        PoleZbioru(z, "OBSLUGABLEDOW").SetAsString(QStringLiteral("T"));
        const double szpital = Liczba(z, "SZPITAL");
        for (const bool oryginal : {true, false})
            PoleZbioru(z, oryginal ? "BLEDYO" : "BLEDYK")
                .SetAsString(QString::fromUtf8(
                    FdmZUS->UtworzZLA(oryginal, QStringLiteral("0"), Data(z, "ODDNIA"), Data(z, "DODNIA"),
                                      szpital, Data(z, "SZPITALOD"), Data(z, "SZPITALDO"),
                                      Tekst(z, "BSERIADOK"), Tekst(z, "BNUMERDOK"), true, {}, {})));
    };
}

// --- Actions ---------------------------------------------------------------------------------

void TfrmZwolnienia::BudujAkcjeWysylek() {
    TKvnActionList* list = ActionList();
    const QString system = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n");
    const QString wspolne = QStringLiteral("!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n");
    const QString nowe = QStringLiteral("!WCZASIEOPERACJI\n[USER]\nNEW\n");
    const auto odswiez = [this](QObject*) {
        FdmZwolnienia->Zwolnienia()->Refresh();
        FdmZwolnienia->SynchronizujZUS();
    };
    const auto stronaWysylek = [this] { pcStrony->setCurrentIndex(1); };

    actUtworzDaneWysylki = NowaAkcja<TKvnDBAction>(
        list, QStringLiteral("Utwórz"),
        system + wspolne + QStringLiteral("!SADANEWYSYLKI\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n") + nowe);
    actUtworzDaneWysylki->BeforeTransaction = [this, stronaWysylek](QObject*) {
        const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
        if (Tekst(z, "CHOROBA").isEmpty() && Tekst(z, "KREWNY") == u"0")
            throw EKvnError(QStringLiteral("Brak kodu choroby"));
        if (Tekst(z, "KREWNY") != u"0" && Tekst(z, "UbPesel").isEmpty() &&
            (Tekst(z, "UbTypDowodu").isEmpty() || Tekst(z, "UbDowod").isEmpty()))
            throw EKvnError(QStringLiteral("Brak danych identyfikacyjnych pacjenta : Pesel / paszport"));
        if (Data(z, "ODDNIA") > Data(z, "DODNIA"))
            throw EKvnError(QStringLiteral("Nieprawidłowy okres zwolnienia"));
        if (Liczba(z, "SZPITAL") > 0) {
            if (Data(z, "SZPITALOD") > Data(z, "SZPITALDO"))
                throw EKvnError(QStringLiteral("Nieprawidłowy okres pobytu w szpitalu"));
            if (Data(z, "ODDNIA") > Data(z, "SZPITALOD") || Data(z, "DODNIA") < Data(z, "SZPITALDO"))
                throw EKvnError(
                    QStringLiteral("Okres pobytu w szpitalu nie pokrywa sie z okresem zwolnienia"));
        }
        SprawdzUzasadnienie();
        stronaWysylek();
        if (!Question(QStringLiteral("Czy utworzyć dane do wysyłki do ZUS ?")) || !ZalogujZUS())
            throw EKvnAbort();
        // What ZUS hands out is fetched before the transaction that stores it.
        PobierzPlatnikowZUS(false);
        PobierzIdentyfikatory(IdentyfikatorowZLA(0, false));
    };
    actUtworzDaneWysylki->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        ZapiszPlatnikowZUS();
        if (MaWiersz(FdmZwolnienia->Platnicy()))
            UtworzDokumentyZLA(0, false);
    };
    actUtworzDaneWysylki->AfterCommit = [this, odswiez](QObject* sender) {
        odswiez(sender);
        if (FPlatnikZeZwolnieniaZapisany)
            ShowMsgLines({QStringLiteral("Brak w ZUS danych o płatnikach pacjenta"),
                          QStringLiteral("Pobrano z danych zwolnienia")});
        if (Tekst(*FdmZwolnienia->Zwolnienia(), "TRYB") == u"A")
            ShowMsgLines(
                {QStringLiteral("UWAGA"),
                 QStringLiteral("Proszę wprowadzić serie i numery dokumentów dla wystawionych zwolnień")});
        if (FirmyBezPUE())
            ShowMsgLines({QStringLiteral("UWAGA"),
                          QStringLiteral("Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE")});
    };
    actUtworzDaneWysylki->AfterRollback = odswiez;

    actPlatnikZeZwolnienia = NowaAkcja<TKvnDBAction>(
        list, QStringLiteral("Utwórz dane dla płatnika ze zwolnienia"),
        system + wspolne + QStringLiteral("!WYSLANODOZUS\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n") + nowe);
    actPlatnikZeZwolnienia->BeforeTransaction = [this, stronaWysylek](QObject*) {
        const KvnDataSet& z = *FdmZwolnienia->Zwolnienia();
        if (Tekst(z, "CHOROBA").isEmpty())
            throw EKvnError(QStringLiteral("Brak kodu choroby"));
        if (Tekst(z, "UbPesel").isEmpty() &&
            (Tekst(z, "UbTypDowodu").isEmpty() || Tekst(z, "UbDowod").isEmpty()))
            throw EKvnError(QStringLiteral("Brak identyfikatora pacjenta"));
        const QString typ = Tekst(z, "PLT_NIP_TYP"), id = Tekst(z, "PLT_NIP");
        if (Tekst(z, "PLT_NAZWA").isEmpty() || id.isEmpty() || typ.isEmpty())
            throw EKvnError(QStringLiteral("Brak danych płatnika"));
        KvnDataSet& p = *FdmZwolnienia->Platnicy();
        if (p.Active()) {
            const char* kolumna = typ == u"1" ? "PESEL" : typ == u"2" ? "PASZPORT" : "NIP";
            for (p.First(); !p.Eof(); p.Next())
                if (Tekst(p, kolumna) == id || Tekst(p, kolumna) == BezSeparatorow(id))
                    throw EKvnError(QStringLiteral("Płatnik ze zwolnienia jest już zdefiniowany"));
        }
        SprawdzUzasadnienie();
        stronaWysylek();
        if (!Question(QStringLiteral("Czy utworzyć dane do wysyłki do ZUS dla płatnika ze zwolnienia ?")) ||
            !ZalogujZUS())
            throw EKvnAbort();
        FPobranoPlatnikow = false;
        PobierzIdentyfikatory(IdentyfikatorowZLA(0, true));
    };
    actPlatnikZeZwolnienia->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        if (!PlatnikZeZwolnienia())
            throw EKvnError(QStringLiteral("Brak danych płatnika"));
        UtworzDokumentyZLA(0, true);
    };
    actPlatnikZeZwolnienia->AfterCommit = [this, odswiez](QObject* sender) {
        odswiez(sender);
        if (Tekst(*FdmZwolnienia->Zwolnienia(), "TRYB") == u"A")
            ShowMsgLines(
                {QStringLiteral("UWAGA"),
                 QStringLiteral("Proszę wprowadzić serie i numery dokumentów dla wystawionych zwolnień")});
    };
    actPlatnikZeZwolnienia->AfterRollback = odswiez;

    actUsunDaneZUS = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Usuń dane ZUS"),
                                             system + wspolne + QStringLiteral("SADANEZUS\n") + nowe);
    actUsunDaneZUS->BeforeTransaction = [stronaWysylek](QObject*) {
        stronaWysylek();
        if (!QuestionLines({QStringLiteral("Czy usunąć dane do wysyłki do ZUS ?"),
                            QStringLiteral("(Usunięte zostaną tylko dokumenty nie wysłane do ZUS)")}))
            throw EKvnAbort();
    };
    actUsunDaneZUS->InsideTransaction = [this](QObject*) { FdmZwolnienia->UsunDaneZus(); };

    // Each answer of the numbering is stored in a transaction of its own: ZUS has given those
    // numbers whatever happens to the next request.
    actPobranieNumerow = NowaAkcja<TKvnAction>(
        list, QStringLiteral("Numery z ZUS"),
        system + wspolne + QStringLiteral("SADANEZUS\nBRAKNUMERACJI\nSADOWYSLANIA\nDONUMEROW\n") + nowe);
    BudujAkcjeWysylania(system + wspolne, nowe);
    BudujAkcjeAnulowania(system + QStringLiteral("!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n"), nowe);
    actPobranieNumerow->OnExecute = [this, stronaWysylek, odswiez](QObject* sender) {
        if (Tekst(*FdmZwolnienia->Zwolnienia(), "CHOROBA").isEmpty())
            throw EKvnError(QStringLiteral("Brak kodu choroby"));
        stronaWysylek();
        if (!Question(QStringLiteral("Czy pobrać numery dokumentów z systemu ZUS ?")) || !ZalogujZUS())
            return;
        const auto poWszystkim = qScopeGuard([&] { odswiez(sender); });
        KvnWaitCursor kursor;
        PobierzNumery(false);
    };
}

void TfrmZwolnienia::BudujAkcjeWysylania(const QString& AStany, const QString& ANowe) {
    TKvnActionList* list = ActionList();
    const auto odswiez = [this] {
        FdmZwolnienia->Zwolnienia()->Refresh();
        FdmZwolnienia->SynchronizujZUS();
    };
    const QString doWyslania = QStringLiteral("SADANEZUS\nSADOWYSLANIA\n");

    actPodpis = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Podpisz"), AStany + doWyslania + ANowe);
    actPodpis->BeforeTransaction = [this](QObject*) {
        FdmZwolnienia->Zwolnienia()->Refresh();
        pcStrony->setCurrentIndex(1);
        if (PrzypadekWsrod({1, 3, 4, 5, 6, 8, 9, 11, 12, 13}) &&
            FdmZwolnienia->Zwolnienia()->FieldByName(QStringLiteral("BrakNumeracji")).AsBoolean())
            throw EKvnError(QStringLiteral("Występują dokumenty bez numeracji"));
        if (!Question(QStringLiteral("Czy podpisać dane do wysyłki do ZUS ?")))
            throw EKvnAbort();
    };
    actPodpis->InsideTransaction = [this](QObject*) { PodpiszDokumenty(false); };
    actPodpis->AfterCommit = [this, odswiez](QObject*) {
        odswiez();
        ShowMsg(QStringLiteral("Podpisanych dokumentów : ") + QString::number(FIloscDoPodpisu));
    };
    actPodpis->AfterRollback = [odswiez](QObject*) { odswiez(); };

    actTestuj = NowaAkcja<TKvnAction>(list, QStringLiteral("Testuj w ZUS"),
                                      AStany + doWyslania + QStringLiteral("DOTESTOW\n") + ANowe);
    actTestuj->setVisible(false);
    actTestuj->OnExecute = [this, odswiez](QObject*) {
        pcStrony->setCurrentIndex(1);
        if (!Question(QStringLiteral("Czy testować dokumenty w systemie ZUS ?")) || !ZalogujZUS())
            return;
        const auto poWszystkim = qScopeGuard(odswiez);
        Testuj();
    };

    // Each step keeps what ZUS answered in a transaction of its own, so that nothing it has
    // accepted is lost to a later failure nor sent again.
    actWyslij = NowaAkcja<TKvnAction>(list, QStringLiteral("Wyślij do ZUS"), AStany + doWyslania + ANowe);
    actWyslij->OnExecute = [this, odswiez](QObject*) {
        pcStrony->setCurrentIndex(1);
        const bool saBledy = FdmZwolnienia->Zwolnienia()->FieldByName(QStringLiteral("SaBledy")).AsBoolean();
        const bool tak =
            saBledy ? QuestionLines(
                          {QStringLiteral("UWAGA"),
                           QStringLiteral("Dokumenty zawierają błędy i prawdopodobnie zostaną odrzucone "
                                          "przez ZUS"),
                           QStringLiteral("Czy kontynuować wysyłkę ?")})
                    : Question(QStringLiteral("Czy wysłać dokumenty do ZUS ?"));
        if (!tak || !ZalogujZUS())
            return;
        const auto poWszystkim = qScopeGuard(odswiez);
        FWynikWysylki.clear();
        UzupelnijNiepotwierdzone();
        if (!PobierzNumery(true))
            return;
        PodpiszDokumenty(true);
        if (!WyslijDokumenty()) {
            if (FWynikWysylki.isEmpty())
                throw EKvnError(QStringLiteral("Brak dokumentów do wysłania"));
        } else if (PrzypadekWsrod({2, 3, 5, 6, 7, 8, 9})) {
            NotyfikujAnulowanie();
            WTransakcji(this, [this] {
                ZapiszCicho([this] {
                    FdmZwolnienia->Zwolnienia()
                        ->FieldByName(QStringLiteral("MAPROFILPUE"))
                        .SetAsString(UbezpieczonyStatusWysylki ? QStringLiteral("T") : QStringLiteral("N"));
                });
            });
            if (!UbezpieczonyStatusWysylki)
                FWynikWysylki << QString() << QStringLiteral("UWAGA")
                              << QStringLiteral("Pacjenta należy powiadomić o anulowaniu zwolnienia");
        } else if (FirmyBezPUE()) {
            FWynikWysylki << QString() << QStringLiteral("UWAGA")
                          << QStringLiteral("Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE");
        }
        ShowMsgLines(FWynikWysylki);
    };

    const QString widok =
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTZWOLNIENIE\n!EDIT\nJESTDOKUMENT\n"
                       "!WCZASIEOPERACJI\n");
    const auto pokaz = [this, list](const QString& tytul, const QString& stany, const char* pole,
                                    bool zDokumentu, const QString& tytulOkna) {
        auto* a = NowaAkcja<TKvnAction>(list, tytul, stany);
        a->OnExecute = [this, pole, zDokumentu, tytulOkna](QObject*) {
            const KvnDataSet& zbior = zDokumentu ? *FdmZwolnienia->Dokumenty() : *FdmZwolnienia->Zwolnienia();
            PokazXML(zbior.FieldByName(QString::fromLatin1(pole)).AsString(), tytulOkna);
        };
        return a;
    };
    actOryginal = pokaz(QStringLiteral("Pokaż oryginał"), widok, "ORYGINAL", true,
                        QStringLiteral("Oryginał dokumentu"));
    actKopia = pokaz(QStringLiteral("Pokaż kopię"), widok + QStringLiteral("JESTKOPIA\n"), "KOPIA", true,
                     QStringLiteral("Kopia dokumentu"));
    actPOryginal =
        pokaz(QStringLiteral("Pokaż podpisany oryginał"), widok + QStringLiteral("PODPISANYDOKUMENT\n"),
              "PORYGINAL", true, QStringLiteral("Podpisany oryginał dokumentu"));
    actPKopia = pokaz(QStringLiteral("Pokaż podpisaną kopię"),
                      widok + QStringLiteral("JESTKOPIA\nPODPISANYDOKUMENT\n"), "PKOPIA", true,
                      QStringLiteral("Podpisana kopia dokumentu"));
    actUPP = pokaz(QStringLiteral("Pokaż Urzędowe Poświadczenie Przedłożenia"),
                   widok + QStringLiteral("JESTUPP\n"), "UPPO", true,
                   QStringLiteral("Urzędowe Poświadczenie Przedłożenia"));
    const QString bledy =
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTZWOLNIENIE\nTRYBALTERNATYWNY\n"
                       "PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT\n");
    actPokazOBledy = pokaz(QStringLiteral("Pokaż oryginał dokumentu błędnego zwolnienia"), bledy, "BLEDYO",
                           false, QStringLiteral("Oryginał dokumentu dla błędnego zwolnienia"));
    actPokazKBledy = pokaz(QStringLiteral("Pokaż kopię dokumentu błędnego zwolnienia"), bledy, "BLEDYK",
                           false, QStringLiteral("Kopia dokumentu dla błędnego zwolnienia"));
}
