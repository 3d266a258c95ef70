#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"

// The rules every posting line keeps, whether typed by hand or written by a posting run.

namespace {

const QString kNowaLinia = QStringLiteral("\n\r");

KvnCurrency Kwota(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsCurrency();
}

void UstawKwote(KvnDataSet& d, const char* name, KvnCurrency value) {
    d.FieldByName(QString::fromLatin1(name)).SetAsCurrency(value);
}

// A typed symbol is compared and stored in one form: no apostrophes, no outer blanks, capitals.
QString NormalizujSymbol(const QString& symbol) {
    QString s = symbol;
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    return s.trimmed().toUpper();
}

} // namespace

int TdmDokumentyKsiegowe::BiezaceLpPozycji(int dok) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT MAX(lp) FROM PozDokumentowKsiegowych WHERE dokument = :dokument")};
    query->Params = {dok};
    query->Open();
    FLpPozycji = query->Fields(0).AsInteger() + 1;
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
    p.FieldByName(QStringLiteral("TYP")).SetAsString(Tekst(h, "TYP"));
    for (const char* pole : {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"})
        if (const QDateTime data = Data(h, pole); data.isValid())
            p.FieldByName(QString::fromLatin1(pole)).SetValue(data);
    if (!DopelnianieStrony)
        return;
    const KvnCurrency w = Kwota(h, "WINIEN");
    const KvnCurrency m = Kwota(h, "MA");
    if (w > m)
        UstawKwote(p, "MA", (w - m).Rounded());
    else if (w < m)
        UstawKwote(p, "WINIEN", (m - w).Rounded());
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
    p.AfterInsert = [this](KvnDataSet&) {
        FWinien = FMa = {};
        FKlucze.clear();
        FBilans.clear();
    };
    p.AfterEdit = [this](KvnDataSet& d) {
        FWinien = Kwota(d, "WINIEN");
        FMa = Kwota(d, "MA");
        FKlucze = Tekst(d, "KLUCZE");
        const TOpisDefinicjiKonta* syntetyka = PlanKont() ? PlanKont()->OpisSyntetyki(FKlucze) : nullptr;
        FBilans = syntetyka ? syntetyka->Bilans : QString();
    };
    p.BeforePost = [this](KvnDataSet&) { PozycjaPrzedZapisem(); };
    p.BeforeDelete = [this](KvnDataSet& d) {
        DoSumNaglowka(-1, Kwota(d, "WINIEN"), Kwota(d, "MA"), {}, {}, BilansKonta(Tekst(d, "KLUCZE")));
    };
    p.AfterOpen = [this](KvnDataSet& d) {
        // A debit entered clears the credit and the other way round, in złoty and in currency.
        const auto wyklucz = [&d](const char* pole, const char* drugie) {
            d.FieldByName(QString::fromLatin1(pole)).OnChange = [&d, drugie](KvnField& f) {
                if (f.AsCurrency() != KvnCurrency())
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
    const KvnCurrency winien = Kwota(p, "WINIEN").Rounded();
    const KvnCurrency ma = Kwota(p, "MA").Rounded();
    if (winien == KvnCurrency() && ma == KvnCurrency())
        throw EKvnError(QStringLiteral("Brak kwoty dekretacji (konto : ") + klucze + QStringLiteral(")"));
    const QString bilans = BilansKonta(klucze);
    const bool wstawiana = p.State() == KvnDataSetState::Insert;
    if (!ZapisAutomatyczny) {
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
        const KvnCurrency wltWinien = Kwota(p, "WLT_WINIEN");
        const KvnCurrency wltMa = Kwota(p, "WLT_MA");
        const bool wWalucie = wltWinien != KvnCurrency() || wltMa != KvnCurrency();
        if (waluta.isEmpty() && wWalucie)
            throw EKvnError(QStringLiteral("Brak rodzaju waluty"));
        if (!waluta.isEmpty() && wWalucie &&
            ((wltWinien == KvnCurrency()) != (winien == KvnCurrency()) ||
             (wltMa == KvnCurrency()) != (ma == KvnCurrency())))
            throw EKvnError(QStringLiteral("Niezgodność księgowań walutowych ze złotówkowymi") + kNowaLinia +
                            QStringLiteral("konto : ") + klucze + kNowaLinia + QStringLiteral("symbol : ") +
                            Tekst(p, "SYMBOL"));
    }
    const QString symbol = NormalizujSymbol(Tekst(p, "SYMBOL"));
    if (!ZapisAutomatyczny)
        WalutaSymbolu(symbol);
    p.FieldByName(QStringLiteral("SYMBOL")).SetAsString(symbol);
    UstawKwote(p, "WINIEN", winien);
    UstawKwote(p, "MA", ma);
    UstawKwote(p, "WLT_WINIEN", Kwota(p, "WLT_WINIEN").Rounded());
    UstawKwote(p, "WLT_MA", Kwota(p, "WLT_MA").Rounded());
    if (wstawiana)
        DoSumNaglowka(1, {}, {}, winien, ma, bilans);
    else
        DoSumNaglowka(0, FWinien, FMa, winien, ma, bilans);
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
        UstawKwote(p, "WLT_WINIEN", Kwota(p, "WINIEN"));
        UstawKwote(p, "WLT_MA", Kwota(p, "MA"));
    } else if (!inna.isEmpty() || waluta != u"PLN") {
        throw EKvnError(QStringLiteral("Podany symbol dowodu występuje już dla innej waluty"));
    } else {
        p.FieldByName(QStringLiteral("WLT_KRAJ")).SetAsString(QString());
        UstawKwote(p, "WLT_WINIEN", {});
        UstawKwote(p, "WLT_MA", {});
    }
}
