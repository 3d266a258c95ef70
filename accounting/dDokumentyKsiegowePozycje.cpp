#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <algorithm>

// The rules every posting line keeps, whether typed by hand or written by a posting run.

namespace {

using ksiegi::UstawKwote;

const QString kNowaLinia = QStringLiteral("\n\r");

// A typed symbol is compared and stored in one form: no apostrophes, no outer blanks, capitals.
QString NormalizujSymbol(const QString& symbol) {
    QString s = symbol;
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    return s.trimmed().toUpper();
}

bool TypKasyBanku(const QString& typ) {
    return !typ.isEmpty() && QStringLiteral("KB").contains(typ);
}

const char* const kDatyPozycji[] = {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"};

} // namespace

TdmDokumentyKsiegowe::OpisKonta TdmDokumentyKsiegowe::OpisKontaPozycji(const KvnDataSet& d) const {
    OpisKonta opis;
    TPlanKont* plan = PlanKont();
    const QString klucze = Tekst(d, "KLUCZE");
    if (!plan || klucze.isEmpty())
        return opis;
    QString anazwa;
    plan->SymbolNazwaKonta(klucze, Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"), opis.Symbol, opis.Nazwa,
                           anazwa, opis.Bilans, opis.Ewidencja, true, true);
    opis.TypPozycji = plan->TypPozycji_z_SymbolNazwaKonta();
    return opis;
}

void TdmDokumentyKsiegowe::OtworzPozycje(const QStringList& sql, const QVariantList& params) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    p.Close();
    FFiltrowaniePK = false;
    FFiltrBilansowe = 0;
    FFiltrSzablon.clear();
    p.SetFiltered(false);
    p.QuickExecSQL(sql, params);
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(int ADokument, bool ALast) {
    if (FOtwarcieDlaKasyBanku) {
        PozDokumentowOtworz(ADokument, FKasaBank, ALast);
        return;
    }
    OtworzPozycje(
        {QStringLiteral("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = :dokument ORDER BY lp")},
        {ADokument});
    if (ALast)
        FPozDokumentowKsiegowych->Last();
    FLpPozycji = Liczba(FPozDokumentowKsiegowych, QStringLiteral("LP"));
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(int ADokument, int AKasaBank, bool ALast) {
    OtworzPozycje({QStringLiteral("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = :dokument"),
                   QStringLiteral("  AND kasabank = :kasabank ORDER BY lp")},
                  {ADokument, AKasaBank});
    if (ALast)
        FPozDokumentowKsiegowych->Last();
    BiezaceLpPozycji(ADokument);
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(int ADokument, int ABilansowe, const QString& ASzablon,
                                               const QString& AOrder) {
    // The order is a column list of the calling code, never typed text.
    const QString porzadek = AOrder.trimmed().isEmpty() ? QStringLiteral("Lp") : AOrder;
    OtworzPozycje({QStringLiteral("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = :dokument"),
                   QStringLiteral("ORDER BY ") + porzadek},
                  {ADokument});
    if (ABilansowe > 0 || !ASzablon.isEmpty()) {
        FFiltrowaniePK = true;
        FFiltrBilansowe = ABilansowe;
        FFiltrSzablon = ASzablon;
        FPozDokumentowKsiegowych->SetFiltered(true);
        FPozDokumentowKsiegowych->First();
    }
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(int ADotyczy, const QString& ATypDotyczy,
                                               const QString& AKlucze, const QString& ASymbol) {
    OtworzPozycje({QStringLiteral("SELECT * FROM PozDokumentowKsiegowych P WHERE ") +
                       WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("P")),
                   QStringLiteral("  AND P.Rok = :rok AND P.Dotyczy = :dotyczy AND P.TypDotyczy = :typ"),
                   QStringLiteral("  AND P.Klucze = :klucze AND P.Symbol = :symbol ORDER BY P.Data_rej")},
                  {FRok, ADotyczy, ATypDotyczy, AKlucze, ASymbol});
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(int ADotyczy, const QString& ATypDotyczy,
                                               const QString& AKlucze, int ASaldo) {
    OtworzPozycje({QStringLiteral("SELECT * FROM PozDokumentowKsiegowych P WHERE ") +
                       WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("P")),
                   QStringLiteral("  AND P.Rok = :rok AND P.Dotyczy = :dotyczy AND P.TypDotyczy = :typ"),
                   QStringLiteral("  AND P.Klucze = :klucze AND EXISTS(SELECT 1 FROM Pozycje_sald S"),
                   QStringLiteral("    WHERE S.Saldo = :saldo AND S.Dokument = P.Dokument AND S.Lp = P.Lp)"),
                   QStringLiteral("ORDER BY P.Data_rej")},
                  {FRok, ADotyczy, ATypDotyczy, AKlucze, ASaldo});
}

void TdmDokumentyKsiegowe::ZastosujPozycje() {
    if (FPozDokumentowKsiegowych->ChangeCount() > 0)
        FPozDokumentowKsiegowych->ApplyUpdates(0);
}

void TdmDokumentyKsiegowe::PozDokumentowZapisz() {
    ZapisDokumentu([this] {
        if (Edytowany(*FPozDokumentowKsiegowych))
            FPozDokumentowKsiegowych->Post();
        ZastosujPozycje();
        if (FDokumentyKsiegowe->ChangeCount() > 0)
            FDokumentyKsiegowe->ApplyUpdates(0);
    });
}

void TdmDokumentyKsiegowe::PozDokumentowAnuluj() {
    KvnRegisterDataSet(this, *FPozDokumentowKsiegowych).Cancel();
}

void TdmDokumentyKsiegowe::PozDokumentowUsun() {
    ZapisDokumentu([this] {
        FPozDokumentowKsiegowych->Delete();
        ZastosujPozycje();
        if (FDokumentyKsiegowe->ChangeCount() > 0)
            FDokumentyKsiegowe->ApplyUpdates(0);
    });
}

void TdmDokumentyKsiegowe::PozDokumentowWyczysc() {
    if (FPozDokumentowKsiegowych->Active())
        FPozDokumentowKsiegowych->Close();
}

void TdmDokumentyKsiegowe::UzgodnienieDatDekretacji(bool AAutomaty) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (!p.Active())
        return;
    p.DisableControls();
    try {
        ZapisDokumentu([&] {
            p.First();
            while (!p.Eof()) {
                if (AAutomaty || Liczba(p, "LPDEFINICJI") == 0) {
                    bool rozne = false;
                    for (const char* pole : kDatyPozycji)
                        rozne = rozne || Data(p, pole) != Data(h, pole);
                    if (rozne) {
                        p.Edit();
                        for (const char* pole : kDatyPozycji)
                            p.FieldByName(QString::fromLatin1(pole))
                                .SetValue(h.FieldByName(QString::fromLatin1(pole)).Value());
                        p.Post();
                    }
                }
                p.Next();
            }
            ZastosujPozycje();
        });
    } catch (...) {
        p.EnableControls();
        throw;
    }
    p.EnableControls();
}

int TdmDokumentyKsiegowe::BiezaceLpPozycji(int dok) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT MAX(lp) FROM PozDokumentowKsiegowych WHERE dokument = :dokument")};
    query->Params = {dok};
    query->Open();
    int najwyzszy = query->Fields(0).AsInteger();
    // Lines entered and not yet saved hold their numbers too; the dataset may show only part of
    // the document (a cash entry's lines), so the stored lines count as well.
    const TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const KvnField* lp = p.Active() ? p.FindField(QStringLiteral("LP")) : nullptr;
    const KvnField* dokument = p.Active() ? p.FindField(QStringLiteral("DOKUMENT")) : nullptr;
    if (lp && dokument)
        for (const KvnDataSet::Change& c : p.Changes())
            if (c.Status != KvnUpdateStatus::Deleted && p.ChangeValue(c.Row, *dokument).toInt() == dok)
                najwyzszy = std::max(najwyzszy, p.ChangeValue(c.Row, *lp).toInt());
    FLpPozycji = najwyzszy + 1;
    return FLpPozycji;
}

void TdmDokumentyKsiegowe::NowaPozDok(bool DopelnianieStrony, int lp) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const int dokument = Liczba(h, "KLUCZ");
    p.Append();
    p.FieldByName(QStringLiteral("DOKUMENT")).SetAsInteger(dokument);
    p.FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(FPodmiot);
    p.FieldByName(QStringLiteral("LP")).SetAsInteger(lp >= 1 ? lp : BiezaceLpPozycji(dokument));
    p.FieldByName(QStringLiteral("ROK")).SetAsInteger(Liczba(h, "ROK"));
    p.FieldByName(QStringLiteral("MIESIAC")).SetAsInteger(Liczba(h, "MIESIAC"));
    const QString typ = Tekst(h, "TYP");
    p.FieldByName(QStringLiteral("TYP")).SetAsString(typ);
    const bool kasaBank = TypKasyBanku(typ);
    if (!kasaBank) {
        for (const char* pole : kDatyPozycji)
            if (const QDateTime data = Data(h, pole); data.isValid())
                p.FieldByName(QString::fromLatin1(pole)).SetValue(data);
    } else {
        DatyWpisuKasyBanku(p);
    }
    if (FOtwarcieDlaKasyBanku && FKasaBank > 0)
        p.FieldByName(QStringLiteral("KASABANK")).SetAsInteger(FKasaBank);
    if (!DopelnianieStrony)
        return;
    const KvnDataSet& sumy = kasaBank ? static_cast<const KvnDataSet&>(*FDokumentyKasyBanku) : h;
    const KvnCurrency w = MaWiersz(sumy) ? KwotaPola(sumy, "WINIEN") : KvnCurrency();
    const KvnCurrency m = MaWiersz(sumy) ? KwotaPola(sumy, "MA") : KvnCurrency();
    if (w > m)
        UstawKwote(p, "MA", (w - m).Rounded());
    else if (w < m)
        UstawKwote(p, "WINIEN", (m - w).Rounded());
}

void TdmDokumentyKsiegowe::DatyWpisuKasyBanku(KvnDataSet& p) {
    // A cash or bank line is dated by its entry.
    const QDateTime data =
        MaWiersz(*FDokumentyKasyBanku) ? Data(*FDokumentyKasyBanku, "DATA_WYST") : QDateTime();
    for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_OTRZ", "DATA_PLAT", "DATA_ZAPLATY"}) {
        KvnField& f = p.FieldByName(QString::fromLatin1(pole));
        if (data.isValid())
            f.SetValue(data);
        else
            f.Clear();
    }
}

QString TdmDokumentyKsiegowe::BilansKonta(const QString& klucze) const {
    const TPlanKont* plan = PlanKont();
    const TOpisDefinicjiKonta* syntetyka = plan ? plan->OpisSyntetyki(klucze) : nullptr;
    if (!syntetyka)
        throw EKvnError(QStringLiteral("Błędna struktura kluczy konta : ") + klucze);
    return syntetyka->Bilans;
}

void TdmDokumentyKsiegowe::UstawZdarzeniaPozycji() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    UstawZdarzeniaPozycjiObliczane();
    p.BeforeInsert = [this](KvnDataSet&) {
        if (RozliczanieSald)
            throw EKvnAbort();
    };
    p.AfterInsert = [this](KvnDataSet& d) {
        FWinien = FMa = {};
        FKlucze.clear();
        FSymbol.clear();
        FTypDotyczy.clear();
        FDotyczy = 0;
        FBilans.clear();
        if (TypKasyBanku(Tekst(*FDokumentyKsiegowe, "TYP")) && MaWiersz(*FDokumentyKasyBanku))
            d.FieldByName(QStringLiteral("OPISPK")).SetAsString(Tekst(*FDokumentyKasyBanku, "OPIS").left(40));
    };
    p.BeforeEdit = [this](KvnDataSet& d) {
        const bool bilansOtwarcia = Liczba(d, "MIESIAC") == 0;
        bool pozwolono = false;
        if (RozliczanieSald && bilansOtwarcia) {
            if (!QuestionLines({QStringLiteral("To jest pozycja z bilansu otwarcia i zmiana symbolu"),
                                QStringLiteral("spowoduje niezgodność z oryginalnym dokumentem"), QString(),
                                QStringLiteral("Czy pozwolić na zmianę symbolu ?")}))
                throw EKvnAbort();
            pozwolono = true;
        }
        if (ZapisAutomatyczny)
            return;
        if (bilansOtwarcia && Liczba(d, "LPDEFINICJI") == -200 && !pozwolono)
            throw EKvnError(QStringLiteral("Symboli BO zmieniać nie można"));
        TestNotyOdsetkowejPozycji();
    };
    p.AfterEdit = [this](KvnDataSet& d) {
        FWinien = KwotaPola(d, "WINIEN");
        FMa = KwotaPola(d, "MA");
        FSymbol = Tekst(d, "SYMBOL");
        FKlucze = Tekst(d, "KLUCZE");
        FTypDotyczy = Tekst(d, "TYPDOTYCZY");
        FDotyczy = Liczba(d, "DOTYCZY");
        FBilans = OpisKontaPozycji(d).Bilans;
    };
    p.BeforePost = [this](KvnDataSet&) { PozycjaPrzedZapisem(); };
    // A refused line stays in the dataset to be mended, and the whole write is undone.
    p.OnReconcileError = [](KvnDataSet&, const EKvnError& error, KvnUpdateKind, KvnReconcileAction&) {
        const auto* blad = dynamic_cast<const FbError*>(&error);
        // A balance another workstation writes: the document is tried again whole.
        if (blad && ksiegi::KonfliktZapisuSalda(*blad))
            throw *blad;
        // The trigger gives every line its own key: a duplicate can only be the line number.
        if (blad && blad->IsUniqueViolation())
            throw EKvnError(QStringLiteral("Pozycja o tym numerze (Lp) już istnieje w dokumencie") +
                            kNowaLinia + QStringLiteral("pozycje dokumentu nie zostały zapisane"));
        throw EKvnError(error.Message());
    };
    p.AfterPost = [this](KvnDataSet&) {
        if (RozliczanieSald)
            ZastosujPozycje();
    };
    p.BeforeDelete = [this](KvnDataSet& d) {
        if (RozliczanieSald)
            throw EKvnAbort();
        if (!ZapisAutomatyczny)
            TestNotyOdsetkowejPozycji();
        const QString klucze = Tekst(d, "KLUCZE");
        const QString bilans = ZapisAutomatyczny ? BilansKonta(klucze) : OpisKontaPozycji(d).Bilans;
        DoSumNaglowka(-1, KwotaPola(d, "WINIEN"), KwotaPola(d, "MA"), {}, {}, bilans);
    };
    p.AfterOpen = [this](KvnDataSet& d) {
        // A debit entered clears the credit and the other way round, in złoty and in currency.
        const auto wyklucz = [this, &d](const char* pole, const char* drugie) {
            d.FieldByName(QString::fromLatin1(pole)).OnChange = [this, &d, drugie](KvnField& f) {
                if (!FZaokraglanieKwot && f.AsCurrency() != KvnCurrency())
                    d.FieldByName(QString::fromLatin1(drugie)).SetAsCurrency({});
            };
        };
        wyklucz("WINIEN", "MA");
        wyklucz("MA", "WINIEN");
        wyklucz("WLT_WINIEN", "WLT_MA");
        wyklucz("WLT_MA", "WLT_WINIEN");
    };
}

void TdmDokumentyKsiegowe::PozycjaPrzedZapisem() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const QString klucze = Tekst(p, "KLUCZE");
    if (klucze.isEmpty())
        throw EKvnError(QStringLiteral("Brak konta księgowego"));
    const OpisKonta konto = OpisKontaPozycji(p);
    const KvnCurrency winien = KwotaPola(p, "WINIEN").Rounded();
    const KvnCurrency ma = KwotaPola(p, "MA").Rounded();
    if (winien == KvnCurrency() && ma == KvnCurrency())
        throw EKvnError(QStringLiteral("Brak kwoty dekretacji (konto : ") + konto.Symbol +
                        QStringLiteral(")"));
    // A key path outside the chart is refused in any case; a posting run knows its accounts, so
    // the mark of the synthetic account is enough for it.
    const QString bilansSyntetyki = BilansKonta(klucze);
    const QString bilans = ZapisAutomatyczny ? bilansSyntetyki : konto.Bilans;
    const bool wstawiana = p.State() == KvnDataSetState::Insert;
    if (!ZapisAutomatyczny) {
        if (!konto.Ewidencja)
            throw EKvnError(QStringLiteral("Konto nie jest do ewidencji - posiada subkonta") + kNowaLinia +
                            konto.Symbol + QStringLiteral(" : ") + konto.Nazwa);
        if (!wstawiana && (FBilans == u"Z") != (bilans == u"Z"))
            throw EKvnError(QStringLiteral("Dla zmiany konta z bilansowego na pozabilansowe lub na odwrót") +
                            kNowaLinia +
                            QStringLiteral("anuluj zmiany, usuń pozycję księgowania i wprowadź ponownie"));
        const int miesiac = Liczba(p, "MIESIAC");
        const int dotyczy = Liczba(p, "DOTYCZY");
        if (miesiac >= 1 && miesiac <= 12 && Liczba(p, "LPDEFINICJI") >= 0) {
            // The cash and bank accounts take their lines only from the cash report and statement.
            auto query = NewQuery();
            query->SQL = {QStringLiteral("SELECT COUNT(*) FROM DefinicjeDokKsiegowych D WHERE ") +
                              WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("D")),
                          QStringLiteral("  AND D.Rok = :rok AND D.Typ IN ('K', 'B')"),
                          QStringLiteral("  AND (D.Klucze = :klucze OR D.Klucze_VAT = :klucze_vat)")};
            query->Params = {FRok, klucze, klucze};
            if (dotyczy >= 1) {
                query->SQL << QStringLiteral("  AND D.Dotyczy = :dotyczy");
                query->Params << dotyczy;
            }
            query->Open();
            if (query->Fields(0).AsInteger() > 0)
                throw EKvnError(QStringLiteral("Konto kasy/banku księgowane jest automatycznie") +
                                kNowaLinia + QStringLiteral("w raporcie kasowym / wyciągu bankowym"));
        }
        const QString waluta = Tekst(p, "WLT_KRAJ");
        const KvnCurrency wltWinien = KwotaPola(p, "WLT_WINIEN");
        const KvnCurrency wltMa = KwotaPola(p, "WLT_MA");
        const bool wWalucie = wltWinien != KvnCurrency() || wltMa != KvnCurrency();
        if (waluta.isEmpty() && wWalucie)
            throw EKvnError(QStringLiteral("Brak rodzaju waluty"));
        if (!waluta.isEmpty() && wWalucie &&
            ((wltWinien == KvnCurrency()) != (winien == KvnCurrency()) ||
             (wltMa == KvnCurrency()) != (ma == KvnCurrency())))
            throw EKvnError(QStringLiteral("Niezgodność księgowań walutowych ze złotówkowymi") + kNowaLinia +
                            QStringLiteral("konto : ") + konto.Symbol + kNowaLinia +
                            QStringLiteral("dotyczy : ") + OpisDotyczyPozycji(p) + kNowaLinia +
                            QStringLiteral("symbol : ") + Tekst(p, "SYMBOL"));
    }
    QString symbol = NormalizujSymbol(Tekst(p, "SYMBOL"));
    if (!ZapisAutomatyczny)
        WalutaSymbolu(symbol);
    symbol = PolskieZnakiSymbolu(p, symbol);
    p.FieldByName(QStringLiteral("SYMBOL")).SetAsString(symbol);
    // Rounding a line that carries both sides (an off-balance one, say) keeps both.
    FZaokraglanieKwot = true;
    UstawKwote(p, "WINIEN", winien);
    UstawKwote(p, "MA", ma);
    UstawKwote(p, "WLT_WINIEN", KwotaPola(p, "WLT_WINIEN").Rounded());
    UstawKwote(p, "WLT_MA", KwotaPola(p, "WLT_MA").Rounded());
    FZaokraglanieKwot = false;
    for (const char* pole : {"DOTYCZY", "KASABANK"})
        if (p.FieldByName(QString::fromLatin1(pole)).IsNull())
            p.FieldByName(QString::fromLatin1(pole)).SetAsInteger(0);
    for (const char* pole : {"WLT_KRAJ", "TYPPOZYCJI"})
        if (p.FieldByName(QString::fromLatin1(pole)).IsNull())
            p.FieldByName(QString::fromLatin1(pole)).SetAsString(QString());
    if (Tekst(p, "TYPPOZYCJI").isEmpty() && Liczba(p, "DOTYCZY") > 0)
        p.FieldByName(QStringLiteral("TYPPOZYCJI")).SetAsString(konto.TypPozycji.left(1));
    if (TypKasyBanku(Tekst(*FDokumentyKsiegowe, "TYP")))
        DatyWpisuKasyBanku(p);
    if (RozliczanieSald)
        return;
    if (wstawiana)
        DoSumNaglowka(1, {}, {}, winien, ma, bilans);
    else
        DoSumNaglowka(0, FWinien, FMa, winien, ma, bilans);
}

QString TdmDokumentyKsiegowe::PolskieZnakiSymbolu(const KvnDataSet& p, const QString& symbol) {
    // Balances are settled by symbol, and a symbol with Polish letters is easily typed twice in
    // two forms; a posting run asks the same.
    const QString typ = Tekst(p, "TYPDOTYCZY");
    if (Liczba(p, "MIESIAC") <= 0 || Liczba(p, "DOTYCZY") <= 0 || typ == u"M")
        return symbol;
    const QString lacinski = PolishToLatin(symbol);
    if (lacinski == symbol)
        return symbol;
    if (Tekst(*FDokumentyKsiegowe, "TYP") != u"L" &&
        QuestionLines(
            {QStringLiteral("W symbolu występują polskie znaki co może"),
             QStringLiteral("spowodować problemy z późniejszym rozliczaniem sald."),
             QStringLiteral("Czy na pewno tak ma pozostać ?"),
             QStringLiteral("(odpowiedź NIE spowoduje usunięcie tych znaków, odpowiedź TAK pozostawi "
                            "symbol bez zmian)")})) {
        QString wpisany = Tekst(p, "SYMBOL");
        wpisany.replace(QLatin1Char('\''), QLatin1Char(' '));
        return wpisany.trimmed();
    }
    return lacinski;
}

QString TdmDokumentyKsiegowe::OpisDotyczyPozycji(const KvnDataSet& d) const {
    const QString typ = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    if (typ.isEmpty() || dotyczy <= 0)
        return {};
    auto query = NewQuery();
    return OpisObiektuZapytaniem(*query, typ, dotyczy);
}

void TdmDokumentyKsiegowe::UstawZdarzeniaPozycjiObliczane() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const auto pole = [&p](const char* nazwa, KvnFieldType typ, int rozmiar = 0) {
        p.AddField(QString::fromLatin1(nazwa), typ, rozmiar, KvnFieldKind::Calculated);
    };
    pole("SymbolKonta", KvnFieldType::String, 40);
    pole("NazwaKonta", KvnFieldType::String, 200);
    pole("Bilans", KvnFieldType::String, 1);
    pole("Ewidencja", KvnFieldType::Boolean);
    pole("OpisDotyczy", KvnFieldType::String, 100);
    pole("TypPozycjiZKonta", KvnFieldType::String, 1);
    pole("WskAutomatu", KvnFieldType::String, 7);
    pole("Wlt_opis", KvnFieldType::String, 25);
    pole("OpisDokumentu", KvnFieldType::String, 40);
    p.OnCalcFields = [this](KvnDataSet& d) { PozycjaObliczenia(d); };
    p.OnFilterRecord = [this](KvnDataSet& d, bool& accept) { accept = PozycjaPrzezFiltr(d); };
}

void TdmDokumentyKsiegowe::PozycjaObliczenia(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsString(wartosc);
    };
    const OpisKonta konto = OpisKontaPozycji(d);
    ustaw("SymbolKonta", konto.Symbol.left(40));
    ustaw("NazwaKonta", konto.Nazwa.left(200));
    ustaw("Bilans", konto.Bilans.left(1));
    d.FieldByName(QStringLiteral("Ewidencja")).SetAsBoolean(konto.Ewidencja);
    ustaw("TypPozycjiZKonta", konto.TypPozycji.left(1));
    QString opis = OpisDotyczyPozycji(d);
    if (const int srodek = Liczba(d, "SRODEK"); srodek > 0) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT S.Nr_inwent, I.Nazwa FROM SrodkiTrwale S"),
                      QStringLiteral("  LEFT JOIN Indeks I ON I.Klucz = S.Srodek WHERE S.Klucz = :klucz")};
        query->Params = {srodek};
        query->Open();
        if (!query->Eof())
            AddText(opis, QStringLiteral(" -> "),
                    query->Fields(0).AsString().trimmed() + QStringLiteral(", ") + Tekst(*query, "NAZWA"));
    }
    ustaw("OpisDotyczy", opis.left(100));
    const int lpDefinicji = Liczba(d, "LPDEFINICJI");
    ustaw("WskAutomatu", lpDefinicji == -100   ? QStringLiteral("Import")
                         : lpDefinicji == -200 ? QStringLiteral("Z BZ")
                         : lpDefinicji != 0    ? QStringLiteral("Automat")
                                               : QString());
    const QString waluta = Tekst(d, "WLT_KRAJ");
    const KvnCurrency wWalucie = KwotaPola(d, "WLT_WINIEN") + KwotaPola(d, "WLT_MA");
    ustaw("Wlt_opis", wWalucie != KvnCurrency() && !waluta.isEmpty()
                          ? wWalucie.ToFixed(2) + QStringLiteral(" ") + waluta
                          : waluta);
    const TKvnParamList& stan = FPozDokumentowKsiegowych->KvnDataSetCustomState();
    if (stan.ReadAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("OPISDOKUMENTU"), false)) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE Klucz = :klucz")};
        query->Params = {Liczba(d, "DOKUMENT")};
        query->Open();
        ustaw("OpisDokumentu", query->Eof() ? QString() : NumerDokumentuZRekordu(*query, true).left(40));
    }
}

bool TdmDokumentyKsiegowe::PozycjaPrzezFiltr(KvnDataSet& d) {
    if (!FFiltrowaniePK)
        return true;
    const OpisKonta konto = OpisKontaPozycji(d);
    const bool pozabilansowe = konto.Bilans == u"Z";
    if (FFiltrBilansowe == 1 && pozabilansowe)
        return false;
    if (FFiltrBilansowe == 2 && !pozabilansowe)
        return false;
    if (FFiltrBilansowe > 2)
        return false;
    return FFiltrSzablon.isEmpty() || KontoZgodneZWzorcami(konto.Symbol, FFiltrSzablon);
}

void TdmDokumentyKsiegowe::WalutaSymbolu(const QString& symbol) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const QString typ = Tekst(p, "TYPDOTYCZY");
    const int dotyczy = Liczba(p, "DOTYCZY");
    if (typ.isEmpty() || !QStringLiteral("KCP").contains(typ) || dotyczy <= 0)
        return;
    const QString waluta = Tekst(p, "WLT_KRAJ");
    if (!waluta.isEmpty() && waluta != u"PLN" && symbol.isEmpty())
        throw EKvnError(QStringLiteral("Brak symbolu dowodu dla waluty"));
    // One document symbol of a party's account is settled in one currency; the symbol is bound in
    // the form it is stored in.
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT COALESCE(P.Wlt_kraj, '') FROM PozDokumentowKsiegowych P WHERE ") +
            WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("P")),
        QStringLiteral("  AND P.Rok = :rok AND P.TypDotyczy = :typ AND P.Dotyczy = :dotyczy"),
        QStringLiteral(
            "  AND P.Klucze = :klucze AND P.Symbol = :symbol AND COALESCE(P.Wlt_kraj, '') <> :waluta"),
        QStringLiteral("GROUP BY 1")};
    query->Params = {FRok, typ, dotyczy, Tekst(p, "KLUCZE"), symbol, waluta};
    query->Open();
    if (query->Eof())
        return;
    const QString inna = query->Fields(0).AsString().trimmed();
    if (inna == u"PLN" && waluta.isEmpty()) {
        p.FieldByName(QStringLiteral("WLT_KRAJ")).SetAsString(inna);
        UstawKwote(p, "WLT_WINIEN", KwotaPola(p, "WINIEN"));
        UstawKwote(p, "WLT_MA", KwotaPola(p, "MA"));
    } else if (!inna.isEmpty() || waluta != u"PLN") {
        throw EKvnError(QStringLiteral("Podany symbol dowodu występuje już dla innej waluty"));
    } else {
        p.FieldByName(QStringLiteral("WLT_KRAJ")).SetAsString(QString());
        UstawKwote(p, "WLT_WINIEN", {});
        UstawKwote(p, "WLT_MA", {});
    }
}
