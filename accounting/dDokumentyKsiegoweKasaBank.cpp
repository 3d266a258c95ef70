#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

// The entries of cash reports and bank statements: each change of an entry is posted at once on
// the register's cash or bank account (an advance settled on the employee's advance account) and
// its VAT account, and carried into the header's receipts and payments.

namespace {

using ksiegi::UstawKwote;

// The codes of an entry's automatic lines.
constexpr int kWplata = -1;
constexpr int kWyplata = -2;
constexpr int kVatWplaty = -3;
constexpr int kVatWyplaty = -4;
constexpr int kOdjetyVatWplaty = -5;
constexpr int kOdjetyVatWyplaty = -6;
constexpr int kCzerwonyVatWplaty = -7;
constexpr int kCzerwonyVatWyplaty = -8;

constexpr int kZwrotZaliczki = -11;
constexpr int kPobranieZaliczki = -12;

const QString kStan = QStringLiteral("CALCULATE");

bool TypKasy(const TKvnClientDataSet& h) {
    return Tekst(h, "TYP") == u"K";
}

QString Laczenie(QString a, const QString& separator, const QString& b) {
    AddText(a, separator, b);
    return a;
}

} // namespace

void TdmDokumentyKsiegowe::UstawZdarzeniaKasyBanku() {
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    const auto pole = [&kb](const char* nazwa, KvnFieldType typ, int rozmiar = 0) {
        kb.AddField(QString::fromLatin1(nazwa), typ, rozmiar, KvnFieldKind::Calculated);
    };
    for (const char* kwota : {"Wplata", "Wplata_VAT", "Wyplata", "Wyplata_VAT"})
        pole(kwota, KvnFieldType::Currency);
    pole("OpisDotyczy", KvnFieldType::String, 80);
    pole("OpisDokumentu", KvnFieldType::String, 140);
    pole("OpisZaliczkobiorcy", KvnFieldType::String, 60);
    pole("WplacajacyWyplacajacy", KvnFieldType::String, 80);
    pole("NiezgodnoscStron", KvnFieldType::String, 1);
    pole("KPKW", KvnFieldType::String, 50);
    pole("OpisAutomatu", KvnFieldType::String, 40);
    pole("OpisAutomatuIKto", KvnFieldType::String, 80);
    pole("OpisAutomatuISymbol", KvnFieldType::String, 70);
    kb.OnCalcFields = [this](KvnDataSet& d) { KasaBankObliczenia(d); };

    kb.BeforeOpen = [this](KvnDataSet&) {
        FDokumentyKasyBanku->KvnDataSetCustomState().WriteAsString(
            kStan, QStringLiteral("KASABANK"),
            MaWiersz(*FDokumentyKsiegowe) ? Tekst(*FDokumentyKsiegowe, "TYP") : QString());
    };
    kb.AfterOpen = [this](KvnDataSet& d) {
        const auto zmiana = [&d](const char* nazwa, std::function<void(KvnField&)> regula) {
            d.FieldByName(QString::fromLatin1(nazwa)).OnChange = std::move(regula);
        };
        zmiana("TYP", [&d](KvnField&) { d.FieldByName(QStringLiteral("DEFINICJA")).Clear(); });
        zmiana("TYPDOTYCZY", [&d](KvnField&) { d.FieldByName(QStringLiteral("DOTYCZY")).Clear(); });
        zmiana("DEFINICJA", [&d](KvnField&) {
            d.FieldByName(QStringLiteral("ZALICZKOBIORCA")).Clear();
            d.FieldByName(QStringLiteral("SYMBOLZAL")).Clear();
        });
        // An amount in currency and its złoty amount follow each other by the rate, one rule at a
        // time; a new currency or rate leaves the currency amount to be typed again.
        const auto wWalucie = [this, &d](const std::function<void(KvnCurrency kurs)>& regula) {
            if (FObslugaWalutyKB)
                return;
            const KvnCurrency kurs = KwotaPola(d, "WLT_KURS");
            if (Tekst(d, "WLT_KRAJ").trimmed().isEmpty() || kurs <= KvnCurrency())
                return;
            FObslugaWalutyKB = true;
            try {
                regula(kurs);
            } catch (...) {
                FObslugaWalutyKB = false;
                throw;
            }
            FObslugaWalutyKB = false;
        };
        zmiana("KWOTA", [&d, wWalucie](KvnField&) {
            wWalucie([&d](KvnCurrency kurs) {
                UstawKwote(d, "WLT_RAZEM",
                           KwotaPola(d, "KWOTA")
                               .MulDiv(KvnCurrency::FromInteger(1).Units(), kurs.Units())
                               .Rounded());
            });
        });
        zmiana("WLT_RAZEM", [&d, wWalucie](KvnField&) {
            wWalucie([&d](KvnCurrency kurs) {
                UstawKwote(d, "KWOTA",
                           kurs.MulDiv(KwotaPola(d, "WLT_RAZEM").Units(), KvnCurrency::FromInteger(1).Units())
                               .Rounded());
            });
        });
        for (const char* nazwa : {"WLT_KRAJ", "WLT_KURS"})
            zmiana(nazwa, [this, &d](KvnField&) {
                if (FObslugaWalutyKB)
                    return;
                FObslugaWalutyKB = true;
                d.FieldByName(QStringLiteral("WLT_RAZEM")).Clear();
                FObslugaWalutyKB = false;
            });
    };
    kb.AfterInsert = [this](KvnDataSet&) {
        KwotaKB = VatKB = WKwotaKB = {};
        FZaliczkobiorca = 0;
        FSymbolZaliczki.clear();
        FZZaliczki = false;
    };
    kb.BeforeEdit = [this](KvnDataSet&) {
        if (!FObslugaWinienMaDlaKB)
            TestNotyOdsetkowejKB();
    };
    kb.AfterEdit = [this](KvnDataSet& d) {
        if (FObslugaWinienMaDlaKB)
            return;
        KwotaKB = KwotaPola(d, "KWOTA");
        VatKB = KwotaPola(d, "VAT");
        WKwotaKB = KwotaPola(d, "WLT_RAZEM");
        FZaliczkobiorca = Liczba(d, "ZALICZKOBIORCA");
        FSymbolZaliczki = Tekst(d, "SYMBOLZAL");
        FZZaliczki = ZaliczkaKB();
    };
    kb.BeforePost = [this](KvnDataSet& d) {
        if (!FObslugaWinienMaDlaKB)
            KasaBankPrzedZapisem(d);
    };
    kb.AfterPost = [this](KvnDataSet& d) {
        if (const QDateTime data = Data(d, "DATA_WYST"); data.isValid())
            FData_wystKB = data;
    };
    kb.BeforeDelete = [this](KvnDataSet& d) {
        TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
        const int lp = Liczba(d, "LP");
        FUsuwanieKB = true;
        p.DisableControls();
        try {
            LinieWpisuKB(lp);
            DekretujKB(-1, Tekst(d, "TYP"), KwotaPola(d, "VAT"), KwotaPola(d, "KWOTA"));
            // What is left of the entry's lines, those typed by hand too, goes with it.
            p.First();
            while (!p.Eof()) {
                if (Liczba(p, "KASABANK") == lp)
                    p.Delete();
                else
                    p.Next();
            }
            ZastosujPozycje();
        } catch (...) {
            FUsuwanieKB = false;
            p.EnableControls();
            throw;
        }
        FUsuwanieKB = false;
        p.EnableControls();
    };
    kb.OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind, KvnReconcileAction&) {
        const auto* blad = dynamic_cast<const FbError*>(&error);
        if (blad && blad->IsUniqueViolation() && error.Message().contains(u"DOKUMENTYKASYBANKU_NUMER"))
            throw EKvnError(TypKasy(*FDokumentyKsiegowe)
                                ? QStringLiteral("Istnieje już podany numer KP/KW")
                                : QStringLiteral("Istnieje już podany numer pozycji wyciągu"));
        if (blad && ksiegi::KonfliktZapisuSalda(*blad))
            throw *blad;
        throw EKvnError(error.Message());
    };
}

void TdmDokumentyKsiegowe::KasaBankOtwarcie(int ADokument) {
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    kb.Close();
    kb.QuickExecSQL(
        {QStringLiteral("SELECT * FROM DokumentyKasyBanku WHERE Dokument = :dokument ORDER BY Lp")},
        {ADokument});
}

void TdmDokumentyKsiegowe::KasaBankAppend() {
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const int dokument = Liczba(h, "KLUCZ");
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT MAX(Lp) FROM DokumentyKasyBanku WHERE Dokument = :dokument")};
    query->Params = {dokument};
    query->Open();
    const int lp = query->Fields(0).AsInteger() + 1;
    kb.Append();
    ksiegi::UstawLiczbe(kb, "DOKUMENT", dokument);
    ksiegi::UstawLiczbe(kb, "LP", lp);
    ksiegi::UstawLiczbe(kb, "ROK", Liczba(h, "ROK"));
    ksiegi::UstawLiczbe(kb, "MIESIAC", Liczba(h, "MIESIAC"));
    ksiegi::UstawTekst(kb, "TYPDOTYCZY", QStringLiteral("K"));
    ksiegi::UstawLiczbe(kb, "PODMIOT_FINANSOWY", FPodmiot);
    if (FData_wystKB.isValid())
        kb.FieldByName(QStringLiteral("DATA_WYST")).SetValue(FData_wystKB);
    KwotaKB = VatKB = WKwotaKB = {};
    FZaliczkobiorca = 0;
    FSymbolZaliczki.clear();
    FZZaliczki = false;
}

void TdmDokumentyKsiegowe::KasaBankAnuluj() {
    KvnRegisterDataSet(this, *FDokumentyKasyBanku).Cancel();
}

void TdmDokumentyKsiegowe::KasaBankUsun() {
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    if (!MaWiersz(kb))
        return;
    const bool naglowekEdytowany = Edytowany(*FDokumentyKsiegowe);
    FDekretacjaKB = false;
    try {
        WTransakcji(this, [&kb] {
            kb.Delete();
            kb.ApplyUpdates(0);
        });
    } catch (...) {
        // The write went back whole: the entry, header and lines are read again as stored.
        kb.CancelUpdates();
        if (FDekretacjaKB && !naglowekEdytowany)
            CzytajDokumentKB();
        throw;
    }
}

void TdmDokumentyKsiegowe::KasaBankWyczysc() {
    if (FDokumentyKasyBanku->Active())
        FDokumentyKasyBanku->Close();
}

void TdmDokumentyKsiegowe::TestNotyOdsetkowejKB() {
    const TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    const int dokument = Liczba(*FDokumentyKsiegowe, "KLUCZ");
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM Pozycje_not_odsetkowych N, Pozycje_sald P"),
                  QStringLiteral("WHERE N.Saldo = P.Saldo AND N.Nota > 0 AND N.Max_dok >= :d1"),
                  QStringLiteral("  AND P.Dokument = :d2 AND P.KasaBank = :lp")};
    query->Params = {dokument, dokument, Liczba(kb, "LP")};
    query->Open();
    if (query->Fields(0).AsInteger() > 0)
        throw EKvnError(QStringLiteral("Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową"));
}

bool TdmDokumentyKsiegowe::ZaliczkaKB() {
    const TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    FKontoZaliczki.clear();
    const int zaliczkobiorca = Liczba(kb, "ZALICZKOBIORCA");
    if (Tekst(kb, "TYP") != u"Y" || Liczba(kb, "DEFINICJA") < 0 || zaliczkobiorca <= 0 ||
        !FOpisDefDokksiegowego || FOpisDefDokksiegowego->Zaliczki.trimmed().isEmpty() || !PlanKont())
        return false;
    KontaDekretu.EmptyDataSet();
    if (RozpakujSzablon(FOpisDefDokksiegowego->Zaliczki, QStringLiteral("P"), zaliczkobiorca, true) != 1)
        return false;
    KontaDekretu.First();
    FKontoZaliczki = Tekst(KontaDekretu, "Klucze");
    return true;
}

int TdmDokumentyKsiegowe::NrKpKw() {
    const TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const int dokument = Liczba(kb, "DOKUMENT");
    const QString typ = Tekst(kb, "TYP");
    // The highest voucher of the type stored in the report, or for the first one with continuous
    // numbering in the previous report of the register and year (the highest key below this one).
    const auto najwyzszy = [&]() -> qint64 {
        auto query = NewQuery();
        query->SQL = {
            QStringLiteral("SELECT MAX(Numer) FROM DokumentyKasyBanku WHERE Dokument = :d AND Typ = :t")};
        query->Params = {dokument, typ};
        query->Open();
        const qint64 n = query->Fields(0).AsInteger();
        if (n > 0 || !FOpisDefDokksiegowego || !FOpisDefDokksiegowego->NumeracjaKpKw)
            return n;
        query->Close();
        query->SQL = {
            QStringLiteral("SELECT FIRST 1 KB.Numer FROM DokumentyKsiegowe DK"),
            QStringLiteral("  JOIN DokumentyKasyBanku KB ON KB.Dokument = DK.Klucz AND KB.Typ = :t"),
            QStringLiteral("WHERE DK.Rok = :rok AND DK.Klucz < :klucz AND DK.Definicja = :definicja"),
            QStringLiteral("ORDER BY DK.Klucz DESC, KB.Numer DESC")};
        query->Params = {typ, Liczba(kb, "ROK"), Liczba(h, "KLUCZ"), Liczba(h, "DEFINICJA")};
        query->Open();
        return query->Eof() ? 0 : query->Fields(0).AsInteger();
    };
    qint64 numer = 0;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        numer = numerator.Next(TKvnNumerator::SeriesRow(QStringLiteral("KPKW.%1.%2").arg(dokument).arg(typ)),
                               najwyzszy, 0, TKvnFloorRule::Follow);
    });
    return static_cast<int>(numer);
}

void TdmDokumentyKsiegowe::NumerWpisuKasyBanku(KvnDataSet& d, bool AKasa) {
    const int dokument = Liczba(d, "DOKUMENT");
    const QString typ = Tekst(d, "TYP");
    const int numer = Liczba(d, "NUMER");
    if (numer <= 0 && AKasa) {
        ksiegi::UstawLiczbe(d, "NUMER", NrKpKw());
        return;
    }
    // Receipts and payments of a report number apart, the entries of a statement together.
    const QString seria = AKasa ? QStringLiteral("KPKW.%1.%2").arg(dokument).arg(typ)
                                : QStringLiteral("WYCIAG.%1").arg(dokument);
    const auto najwyzszy = [&]() -> qint64 {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT MAX(Numer) FROM DokumentyKasyBanku WHERE Dokument = :d")};
        query->Params = {dokument};
        if (AKasa) {
            query->SQL << QStringLiteral("  AND Typ = :t");
            query->Params << typ;
        }
        query->Open();
        return query->Fields(0).AsInteger();
    };
    if (numer > 0) {
        auto query = NewQuery();
        query->SQL = {
            QStringLiteral("SELECT COUNT(*) FROM DokumentyKasyBanku WHERE Dokument = :d AND Lp <> :lp"),
            QStringLiteral("  AND Numer = :n")};
        query->Params = {dokument, Liczba(d, "LP"), numer};
        if (AKasa) {
            query->SQL << QStringLiteral("  AND Typ = :t");
            query->Params << typ;
        }
        query->Open();
        if (query->Fields(0).AsInteger() > 0)
            throw EKvnError(AKasa ? QStringLiteral("Istnieje już podany numer KP/KW")
                                  : QStringLiteral("Istnieje już podany numer pozycji wyciągu"));
    }
    qint64 nadany = 0;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        nadany = numerator.Next(TKvnNumerator::SeriesRow(seria), najwyzszy, std::max(numer, 0),
                                TKvnFloorRule::Follow);
    });
    ksiegi::UstawLiczbe(d, "NUMER", static_cast<int>(nadany));
}

void TdmDokumentyKsiegowe::KasaBankPrzedZapisem(KvnDataSet& d) {
    for (const char* pole : {"KWOTA", "VAT"})
        if (d.FieldByName(QString::fromLatin1(pole)).IsNull())
            UstawKwote(d, pole, {});
    if (KwotaPola(d, "KWOTA") == KvnCurrency() && KwotaPola(d, "VAT") == KvnCurrency())
        throw EKvnError(QStringLiteral("Brak kwoty"));
    if (d.FieldByName(QStringLiteral("DATA_WYST")).IsNull())
        throw EKvnError(QStringLiteral("Brak daty dokumentu"));
    const QString typ = Tekst(d, "TYP");
    // An entry that is neither would be stored posted nowhere and counted in no total.
    if (typ != u"W" && typ != u"Y")
        throw EKvnError(QStringLiteral("Brak rodzaju pozycji (wpłata lub wypłata)"));
    const int zaliczkobiorca = Liczba(d, "ZALICZKOBIORCA");
    if (Liczba(d, "DEFINICJA") < 0 && zaliczkobiorca == 0)
        throw EKvnError(QStringLiteral("Brak zaliczkobiorcy"));
    if (zaliczkobiorca == 0)
        d.FieldByName(QStringLiteral("SYMBOLZAL")).Clear();
    const QString typDokumentu = Tekst(*FDokumentyKsiegowe, "TYP");
    if (typDokumentu == u"K" || typDokumentu == u"B")
        NumerWpisuKasyBanku(d, typDokumentu == u"K");
    const int lp = Liczba(d, "LP");
    LinieWpisuKB(lp);
    DekretujKB(1, typ, KwotaPola(d, "VAT") - VatKB, KwotaPola(d, "KWOTA") - KwotaKB);
}

void TdmDokumentyKsiegowe::LinieWpisuKB(int ALp) {
    // Read as stored: a line typed and stored meanwhile has its key from the database only.
    const int dokument = Liczba(*FDokumentyKsiegowe, "KLUCZ");
    FOtwarcieDlaKasyBanku = true;
    FKasaBank = ALp;
    PozDokumentowOtworz(dokument, ALp, true);
}

void TdmDokumentyKsiegowe::KontoLiniiKB(KvnDataSet& p, bool AKontoVat) {
    const TOpisDefDokksiegowego& def = *FOpisDefDokksiegowego;
    const TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    QString klucze = def.Klucze, typ = def.TypDotyczy, symbol = Tekst(kb, "SYMBOL");
    int dotyczy = def.Dotyczy;
    if (AKontoVat) {
        klucze = def.Klucze_VAT;
        typ = def.TypDotyczy_VAT;
        dotyczy = def.Dotyczy_VAT;
    } else if (!FKontoZaliczki.isEmpty()) {
        klucze = FKontoZaliczki;
        typ = QStringLiteral("P");
        dotyczy = Liczba(kb, "ZALICZKOBIORCA");
        symbol = Tekst(kb, "SYMBOLZAL");
    }
    ksiegi::UstawTekst(p, "KLUCZE", klucze);
    ksiegi::UstawTekst(p, "TYPDOTYCZY", typ);
    ksiegi::UstawLiczbe(p, "DOTYCZY", dotyczy);
    ksiegi::UstawTekst(p, "SYMBOL", symbol);
}

void TdmDokumentyKsiegowe::ZmienLinieKB(int AKod, bool AWinien, KvnCurrency AZmiana, bool AKontoVat,
                                        bool AWaluta) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    const TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    const int lp = Liczba(kb, "LP");
    const char* strona = AWinien ? "WINIEN" : "MA";
    bool jest = false;
    for (p.First(); !p.Eof(); p.Next())
        if (Liczba(p, "LPDEFINICJI") == AKod && Liczba(p, "KASABANK") == lp) {
            jest = true;
            break;
        }
    const KvnCurrency nowa = ((jest ? KwotaPola(p, strona) : KvnCurrency()) + AZmiana).Rounded();
    if (jest && nowa == KvnCurrency()) {
        p.Delete();
        ZastosujPozycje();
        return;
    }
    if (jest) {
        p.Edit();
    } else {
        NowaPozDok(false);
        ksiegi::UstawLiczbe(p, "LPDEFINICJI", AKod);
        ksiegi::UstawLiczbe(p, "KASABANK", lp);
    }
    KontoLiniiKB(p, AKontoVat);
    UstawKwote(p, strona, nowa);
    if (AWaluta) {
        ksiegi::UstawTekst(p, "WLT_KRAJ", Tekst(kb, "WLT_KRAJ"));
        UstawKwote(p, AWinien ? "WLT_WINIEN" : "WLT_MA", KwotaPola(kb, "WLT_RAZEM"));
    }
    p.Post();
    ZastosujPozycje();
    // A stored new line is read back with the key the database gave it, so it can change again.
    if (!jest)
        PozDokumentowOtworz(Liczba(kb, "DOKUMENT"), lp, true);
}

void TdmDokumentyKsiegowe::DekretujKB(int AZnak, const QString& ATyp, KvnCurrency AZmianaVat,
                                      KvnCurrency AZmianaKwoty) {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    TKvnClientDataSet& kb = *FDokumentyKasyBanku;
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    if (!FOpisDefDokksiegowego)
        throw EKvnError(QStringLiteral("Brak definicji rejestru dokumentu kasy/banku"));
    const TOpisDefDokksiegowego& def = *FOpisDefDokksiegowego;
    const bool naglowekEdytowany = Edytowany(h);
    FDekretacjaKB = true;
    DoEdycji(h);
    const bool z = ZaliczkaKB();
    const KvnCurrency a = AZmianaKwoty * AZnak;
    const KvnCurrency v = AZmianaVat * AZnak;

    // What the entry changes in the cash totals: an advance settled passes by the cash account.
    KvnCurrency zmianaKwoty, zmianaVat;
    if (AZnak == 1) {
        UstawKwote(kb, "KASABANK", z ? KvnCurrency() : KwotaPola(kb, "KWOTA"));
        UstawKwote(kb, "KASABANK_VAT", z ? KvnCurrency() : KwotaPola(kb, "VAT"));
        if (!FZZaliczki) {
            zmianaKwoty = -KwotaKB;
            zmianaVat = -VatKB;
        }
        if (!z) {
            zmianaKwoty += KwotaPola(kb, "KWOTA");
            zmianaVat += KwotaPola(kb, "VAT");
        }
    } else if (!z) {
        zmianaKwoty = -KwotaPola(kb, "KWOTA");
        zmianaVat = -KwotaPola(kb, "VAT");
    }
    if (def.Odejmowac_VAT)
        zmianaKwoty -= zmianaVat;
    const bool wplata = ATyp == u"W";
    const bool wyplata = ATyp == u"Y";
    const KvnCurrency d1 = wplata ? a.Rounded() : KvnCurrency();
    const KvnCurrency dv = wplata ? v.Rounded() : KvnCurrency();
    const KvnCurrency c1 = wyplata ? a.Rounded() : KvnCurrency();
    const KvnCurrency cv = wyplata ? v.Rounded() : KvnCurrency();
    const auto doSumy = [&h](const char* nazwa, KvnCurrency zmiana) {
        if (zmiana != KvnCurrency())
            UstawKwote(h, nazwa, (KwotaPola(h, nazwa) + zmiana).Rounded());
    };
    if (wplata) {
        doSumy("WPLATY", zmianaKwoty);
        doSumy("WPLATY_VAT", zmianaVat);
    } else if (wyplata) {
        doSumy("WYPLATY", zmianaKwoty);
        doSumy("WYPLATY_VAT", zmianaVat);
    }

    const bool kasa = !def.Klucze.trimmed().isEmpty();
    const bool kontoVat = !def.Klucze_VAT.trimmed().isEmpty();
    if (kasa || kontoVat) {
        p.DisableControls();
        try {
            const KvnCurrency zero;
            if (d1 != zero && kasa)
                ZmienLinieKB(kWplata, true, d1, false, true);
            if (dv != zero && kontoVat) {
                if (def.Odejmowac_VAT && kasa) {
                    if (def.Czerwony_VAT)
                        ZmienLinieKB(kCzerwonyVatWplaty, true, -dv, false, false);
                    else
                        ZmienLinieKB(kOdjetyVatWplaty, false, dv, false, false);
                }
                ZmienLinieKB(kVatWplaty, true, dv, true, false);
            }
            if (c1 != zero && kasa)
                ZmienLinieKB(kWyplata, false, c1, false, true);
            if (cv != zero && kontoVat) {
                if (def.Odejmowac_VAT && kasa) {
                    if (def.Czerwony_VAT)
                        ZmienLinieKB(kCzerwonyVatWyplaty, false, -cv, false, false);
                    else
                        ZmienLinieKB(kOdjetyVatWyplaty, true, cv, false, false);
                }
                ZmienLinieKB(kVatWyplaty, false, cv, true, false);
            }
            const bool zmianaOsoby =
                FZaliczkobiorca != Liczba(kb, "ZALICZKOBIORCA") || FSymbolZaliczki != Tekst(kb, "SYMBOLZAL");
            if (d1 == zero && c1 == zero) {
                if (zmianaOsoby && kasa && AZnak == 1) {
                    // The line follows the new recipient or advance symbol.
                    for (const int kod : {kWplata, kWyplata}) {
                        bool jest = false;
                        for (p.First(); !p.Eof(); p.Next())
                            if (Liczba(p, "LPDEFINICJI") == kod &&
                                Liczba(p, "KASABANK") == Liczba(kb, "LP")) {
                                jest = true;
                                break;
                            }
                        if (!jest)
                            continue;
                        p.Edit();
                        KontoLiniiKB(p, false);
                        p.Post();
                        ZastosujPozycje();
                        break;
                    }
                } else {
                    // A new date of the entry reaches its lines.
                    const QDateTime data = Data(kb, "DATA_WYST");
                    for (p.First(); !p.Eof(); p.Next())
                        if (Liczba(p, "KASABANK") == Liczba(kb, "LP") && Data(p, "DATA_WYST") != data) {
                            p.Edit();
                            p.Post();
                        }
                    ZastosujPozycje();
                }
            }
        } catch (...) {
            p.EnableControls();
            throw;
        }
        p.EnableControls();
    }
    if (!naglowekEdytowany)
        DokumentyZapisz();
}

void TdmDokumentyKsiegowe::KasaBankObliczenia(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc, int rozmiar) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsString(wartosc.left(rozmiar));
    };
    const bool wplata = Tekst(d, "TYP") == u"W";
    const bool wyplata = Tekst(d, "TYP") == u"Y";
    UstawKwote(d, "Wplata", wplata ? KwotaPola(d, "KASABANK") : KvnCurrency());
    UstawKwote(d, "Wplata_VAT", wplata ? KwotaPola(d, "KASABANK_VAT") : KvnCurrency());
    UstawKwote(d, "Wyplata", wyplata ? KwotaPola(d, "KASABANK") : KvnCurrency());
    UstawKwote(d, "Wyplata_VAT", wyplata ? KwotaPola(d, "KASABANK_VAT") : KvnCurrency());

    auto query = NewQuery();
    const QString typDotyczy = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    const QString opisDotyczy =
        !typDotyczy.isEmpty() && dotyczy > 0 ? OpisObiektuZapytaniem(*query, typDotyczy, dotyczy) : QString();
    const int zaliczkobiorca = Liczba(d, "ZALICZKOBIORCA");
    const QString opisZaliczkobiorcy =
        zaliczkobiorca > 0 ? OpisObiektuZapytaniem(*query, QStringLiteral("P"), zaliczkobiorca) : QString();
    const QString kto = opisZaliczkobiorcy.trimmed().isEmpty() ? opisDotyczy : opisZaliczkobiorcy;
    ustaw("OpisDotyczy", opisDotyczy, 80);
    ustaw("OpisZaliczkobiorcy", opisZaliczkobiorcy, 60);
    ustaw("WplacajacyWyplacajacy", kto, 80);

    const int definicja = Liczba(d, "DEFINICJA");
    QString automat;
    if (definicja == kZwrotZaliczki) {
        automat = QStringLiteral("Zwrot zaliczki");
    } else if (definicja == kPobranieZaliczki) {
        automat = QStringLiteral("Pobranie zaliczki");
    } else if (definicja > 0) {
        const auto klucz = std::make_pair(definicja, Liczba(d, "ROK"));
        auto it = FNazwyDefinicjiKB.find(klucz);
        if (it == FNazwyDefinicjiKB.end()) {
            query->Close();
            query->SQL = {
                QStringLiteral("SELECT Nazwa FROM DefinicjeDokKsiegowych WHERE Klucz = :k AND Rok = :r")};
            query->Params = {klucz.first, klucz.second};
            query->Open();
            it = FNazwyDefinicjiKB.emplace(klucz, query->Eof() ? QString() : Tekst(*query, "NAZWA").trimmed())
                     .first;
        }
        automat = it->second;
    }
    ustaw("OpisAutomatu", automat, 40);
    QString automatIKto = Laczenie(automat, QStringLiteral(", "), kto);
    if (automatIKto.trimmed().isEmpty())
        automatIKto = Tekst(d, "SYMBOL").trimmed().isEmpty() ? Tekst(d, "OPIS") : Tekst(d, "SYMBOL");
    ustaw("OpisAutomatuIKto", automatIKto, 80);
    const QString symbol =
        Tekst(d, "SYMBOLZAL").trimmed().isEmpty() ? Tekst(d, "SYMBOL") : Tekst(d, "SYMBOLZAL");
    ustaw("OpisAutomatuISymbol", Laczenie(automat, QStringLiteral(" "), symbol), 70);

    const bool kasa = FDokumentyKasyBanku->KvnDataSetCustomState().ReadAsString(
                          kStan, QStringLiteral("KASABANK"), {}) == u"K";
    const QString prefiks = !kasa ? QString() : (wplata ? QStringLiteral("KP ") : QStringLiteral("KW "));
    const QString numer =
        d.FieldByName(QStringLiteral("NUMER")).IsNull() ? QString() : QString::number(Liczba(d, "NUMER"));
    ustaw("KPKW", Laczenie(prefiks, QStringLiteral(" nr "), numer), 50);
    QString opis = prefiks + numer;
    AddText(opis, QStringLiteral(" : "), opisDotyczy);
    for (const QString& czesc : {opisZaliczkobiorcy, Tekst(d, "SYMBOL"), Tekst(d, "OPIS")})
        AddText(opis, QStringLiteral(", "), czesc);
    ustaw("OpisDokumentu", opis, 140);
    ustaw("NiezgodnoscStron", KwotaPola(d, "MA") != KwotaPola(d, "WINIEN") ? QStringLiteral("?") : QString(),
          1);
}
