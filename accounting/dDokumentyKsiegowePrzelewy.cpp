#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"

#include <tuple>

// Bank transfer orders and their items: the list variants, their storing, the rules that keep a
// transfer's amount equal to its items' and the texts a transfer is printed or sent with.

namespace {

using ksiegi::JestData;
using ksiegi::UstawKwote;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;

const char* const kNazwyPrzelewu[] = {"NazwaPodmiotu", "NazwaFirmy"};

// The columns of a transfer with the names of the entity and of the recipient firm; a transfer
// without an entity is the own firm's.
const QStringList kListaPrzelewow = {
    QStringLiteral("SELECT P.*, CAST(SUBSTRING(FP.Nazwa FROM 1 FOR 60) AS VARCHAR(60)) AS NazwaPodmiotu,"),
    QStringLiteral("  CAST(SUBSTRING(F.Nazwa FROM 1 FOR 60) AS VARCHAR(60)) AS NazwaFirmy"),
    QStringLiteral("FROM Przelewy P"),
    QStringLiteral("  JOIN Firmy F ON F.Klucz = P.Dotyczy"),
    QStringLiteral("  LEFT JOIN Firmy FP ON FP.Klucz = CASE WHEN COALESCE(P.Podmiot_finansowy, 0) > 0"),
    QStringLiteral("    THEN P.Podmiot_finansowy ELSE :wlasna END"),
    QStringLiteral("WHERE P.TypDotyczy = 'K'")};

const QString kPorzadekListy = QStringLiteral("NazwaPodmiotu;NazwaFirmy;Data");

int WlasnaFirma() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"))
                         .trimmed()
                         .toInt()
                   : 0;
}

QString Fragment(const QString& text, int od, int ile) {
    return text.mid(od, ile);
}

} // namespace

void TdmDokumentyKsiegowe::UstawZdarzeniaPrzelewow() {
    TKvnClientDataSet& p = *FPrzelewy;
    const auto pole = [&p](const char* nazwa, KvnFieldType typ, int rozmiar) {
        p.AddField(QString::fromLatin1(nazwa), typ, rozmiar, KvnFieldKind::Calculated);
    };
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"KwotaDoDruku", S, 20}, {"KwotaGroszy", I, 0},  {"OdbPrefix", S, 2},
                {"OdbBank", S, 8},       {"OdbRachunek", S, 40}, {"ZlcPrefix", S, 2},
                {"ZlcBank", S, 8},       {"ZlcRachunek", S, 40}, {"TytulemRazem", S, 109},
                {"Tytulem1a", S, 27},    {"Tytulem1b", S, 27},   {"Tytulem2a", S, 27},
                {"Tytulem2b", S, 27},    {"ODBNAZWA1", S, 54},   {"OdbNazwa1a", S, 27},
                {"OdbNazwa1b", S, 27},   {"ODBNAZWA2", S, 54},   {"OdbNazwa2a", S, 27},
                {"OdbNazwa2b", S, 27},   {"TypEliksir", S, 2},   {"OpisLubSplit", S, 150}};
    for (const auto& f : pola)
        pole(f.nazwa, f.typ, f.rozmiar);
    p.OnCalcFields = [this](KvnDataSet& d) { PrzelewObliczenia(d); };
    p.AfterOpen = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("TYPDOTYCZY")).OnChange = [&d](KvnField&) {
            d.FieldByName(QStringLiteral("DOTYCZY")).Clear();
            d.FieldByName(QStringLiteral("ODBKONTO")).Clear();
        };
        d.FieldByName(QStringLiteral("DOTYCZY")).OnChange = [this, &d](KvnField& f) {
            const QString typ = Tekst(d, "TYPDOTYCZY");
            if ((typ != u"K" && typ != u"C") || f.AsInteger() <= 0)
                return;
            auto query = NewQuery();
            const QString sql = typ == u"K" ? QStringLiteral("SELECT Konto FROM Firmy WHERE Klucz = :k")
                                            : QStringLiteral("SELECT Konto FROM Pacjenci WHERE Klucz = :k");
            UstawLubWyczysc(d, "ODBKONTO",
                            Czytaj(*query, sql, f.AsInteger()) ? Tekst(*query, "Konto") : QString());
        };
    };
    p.AfterScroll = [this](KvnDataSet& d) {
        if (!SynchronizacjaPrzelewow)
            return;
        const int klucz = MaWiersz(d) ? Liczba(d, "KLUCZ") : 0;
        if (klucz > 0)
            PozycjePrzelewowOtwarcie(klucz);
        else
            PozycjePrzelewowWyczysc();
    };
    p.BeforePost = [](KvnDataSet& d) {
        KvnField& kwota = d.FieldByName(QStringLiteral("KWOTA"));
        if (kwota.IsNull())
            kwota.SetAsInteger(0);
        const KvnCurrency vat = KwotaPola(d, "VAT");
        if (kwota.AsCurrency() > KvnCurrency() || vat > KvnCurrency())
            UstawLubWyczysc(d, "SPLITPAYMENT", vat > KvnCurrency() ? QStringLiteral("T") : QString());
    };
    p.BeforeDelete = [this](KvnDataSet& d) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("DELETE FROM PozycjePrzelewow WHERE Dokument = :d")};
        query->Params = {Liczba(d, "KLUCZ")};
        query->ExecSQL();
    };

    TKvnClientDataSet& pp = *FPozycjePrzelewow;
    pp.AfterEdit = [this](KvnDataSet& d) {
        FKwotaPP = KwotaPola(d, "KWOTA");
        FVatPP = KwotaPola(d, "VAT");
    };
    pp.AfterInsert = [this](KvnDataSet&) {
        FKwotaPP = {};
        FVatPP = {};
    };
    pp.BeforePost = [this](KvnDataSet& d) {
        for (const char* nazwa : {"KWOTA", "WYPLACONO", "VAT", "WYPLACONOVAT"}) {
            KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
            if (f.IsNull())
                f.SetAsInteger(0);
        }
        DoKwotyPrzelewu(1, KwotaPola(d, "VAT") - FVatPP, KwotaPola(d, "KWOTA") - FKwotaPP);
    };
    pp.BeforeDelete = [this](KvnDataSet& d) {
        DoKwotyPrzelewu(-1, KwotaPola(d, "VAT"), KwotaPola(d, "KWOTA"));
    };
}

void TdmDokumentyKsiegowe::PrzelewObliczenia(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsString(wartosc);
    };
    const QString typ = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    QString nip;
    if ((typ == u"K" || typ == u"C") && dotyczy > 0) {
        auto query = NewQuery();
        QString nazwa = OpisObiektuZapytaniem(*query, typ, dotyczy);
        QString adres;
        if (CzytajObiekt(*query, typ, dotyczy)) {
            if (typ == u"K") {
                const QString doPrzelewu = TekstPola(*query, QStringLiteral("NAZWAPRZ"));
                if (!doPrzelewu.isEmpty())
                    nazwa = doPrzelewu;
                nip = BezKresekISpacji(TekstPola(*query, QStringLiteral("NIP")));
            }
            adres = Adres(*query);
        }
        ustaw("ODBNAZWA1", nazwa.left(54));
        ustaw("OdbNazwa1a", Fragment(nazwa, 0, 27));
        ustaw("OdbNazwa1b", Fragment(nazwa, 27, 27));
        ustaw("ODBNAZWA2", adres.left(54));
        ustaw("OdbNazwa2a", Fragment(adres, 0, 27));
        ustaw("OdbNazwa2b", Fragment(adres, 27, 27));
    }
    const KvnCurrency kwota = KwotaPola(d, "KWOTA");
    ustaw("KwotaDoDruku", QStringLiteral("**") +
                              KvnFormat::FormatCurrency(QStringLiteral("##########0.00"), kwota) +
                              QStringLiteral("**"));
    d.FieldByName(QStringLiteral("KwotaGroszy")).SetAsInteger(int(kwota.Rounded(2).Units() / 100));
    for (const auto& [konto, prefix, bank, rachunek] :
         {std::tuple{"ODBKONTO", "OdbPrefix", "OdbBank", "OdbRachunek"},
          std::tuple{"ZLCKONTO", "ZlcPrefix", "ZlcBank", "ZlcRachunek"}}) {
        QString kontrolne;
        QString numerBanku;
        QString czescKonta;
        RozbierzNumerKonta(Tekst(d, konto), kontrolne, numerBanku, czescKonta);
        ustaw(prefix, kontrolne);
        ustaw(bank, numerBanku);
        ustaw(rachunek, czescKonta);
    }
    const QString tytul1 = Tekst(d, "TYTULEM1");
    const QString tytul2 = Tekst(d, "TYTULEM2");
    const QString czesci[] = {Fragment(tytul1, 0, 27), Fragment(tytul1, 27, 27), Fragment(tytul2, 0, 27),
                              Fragment(tytul2, 27, 27)};
    ustaw("Tytulem1a", czesci[0]);
    ustaw("Tytulem1b", czesci[1]);
    ustaw("Tytulem2a", czesci[2]);
    ustaw("Tytulem2b", czesci[3]);
    ustaw("TytulemRazem", tytul1 + u' ' + tytul2);
    const KvnCurrency vat = KwotaPola(d, "VAT");
    if (typ == u"K" && Tekst(d, "SPLITPAYMENT") == u"T" && vat > KvnCurrency() && !nip.isEmpty() &&
        !tytul1.isEmpty()) {
        ustaw("TypEliksir", QStringLiteral("53"));
        ustaw("OpisLubSplit", QStringLiteral("/VAT/") + vat.ToFixed(2, QLatin1Char(',')) +
                                  QStringLiteral("/IDC/") + nip + QStringLiteral("/INV/") + tytul1.left(35) +
                                  QStringLiteral("/TXT/") + tytul2.left(33));
    } else {
        QString opis;
        for (const QString& czesc : czesci)
            AddText(opis, QStringLiteral("|"), czesc);
        ustaw("TypEliksir", QStringLiteral("51"));
        ustaw("OpisLubSplit", opis);
    }
}

void TdmDokumentyKsiegowe::UstawNazwyPrzelewow(bool AObliczane) {
    TKvnClientDataSet& p = *FPrzelewy;
    if (p.Active())
        p.Close();
    FNazwyPrzelewowObliczane = AObliczane;
    for (const char* nazwa : kNazwyPrzelewu) {
        KvnField* f = p.FindField(QString::fromLatin1(nazwa));
        if (AObliczane && !f)
            p.AddField(QString::fromLatin1(nazwa), S, 60, KvnFieldKind::Calculated);
        else if (!AObliczane && f && f->FieldKind() == KvnFieldKind::Calculated)
            p.DetachField(f);
    }
}

QString TdmDokumentyKsiegowe::WarunekPodmiotowGrupy(bool AGrupowo, int APodmiot,
                                                    const QString& AAlias) const {
    if (!AGrupowo)
        return WarunekPodmiotuFinansowego(APodmiot, AAlias);
    if (FSysdba)
        return {};
    // The keys go into the text as numbers only.
    QStringList klucze{GlownyPodmiot ? QStringLiteral("0") : QStringLiteral("-1")};
    for (const QString& k : WykazWspolnot) {
        bool ok = false;
        const int klucz = k.trimmed().toInt(&ok);
        if (ok)
            klucze << QString::number(klucz);
    }
    return AAlias + QStringLiteral(".Podmiot_finansowy IN (") + klucze.join(QStringLiteral(", ")) + u')';
}

void TdmDokumentyKsiegowe::OtworzPrzelewy(const QStringList& sql, const QVariantList& params, bool ALista) {
    UstawNazwyPrzelewow(!ALista);
    FPrzelewy->SetIndexFieldNames(ALista ? kPorzadekListy : QString());
    FPrzelewy->QuickExecSQL(sql, params);
}

void TdmDokumentyKsiegowe::PrzelewyOtwarcie(TKvnOpenDataObject& AOpenDataObject) {
    QStringList warunki;
    QVariantList params{WlasnaFirma()};
    const QString podmiot = WarunekPodmiotowGrupy(GrupowaObslugaPodmiotow, FPodmiot, QStringLiteral("P"));
    if (!podmiot.trimmed().isEmpty())
        warunki << podmiot;
    const QDateTime pocz = Data(AOpenDataObject, "PrzelewowDataPocz");
    if (JestData(pocz)) {
        warunki << QStringLiteral("P.Data >= :pocz");
        params << QDateTime(pocz.date(), QTime(0, 0));
    }
    const QDateTime kon = Data(AOpenDataObject, "PrzelewowDataKon");
    if (JestData(kon)) {
        warunki << QStringLiteral("P.Data < :kon");
        params << QDateTime(kon.date().addDays(1), QTime(0, 0));
    }
    switch (Liczba(AOpenDataObject, "PrzelewowStatus")) {
    case 1:
        warunki << QStringLiteral("P.Druk = 'D'");
        break;
    case 2:
        warunki << QStringLiteral("P.Druk = 'E'");
        break;
    case 3:
        warunki << QStringLiteral("(P.Druk IS NULL OR P.Druk = '')");
        break;
    default:
        break;
    }
    const QString reszta = QStringLiteral("(SELECT SUM(I.Kwota - I.Wyplacono) FROM PozycjePrzelewow I "
                                          "WHERE I.Dokument = P.Klucz)");
    switch (Liczba(AOpenDataObject, "PrzelewowZaplata")) {
    case 1:
        warunki << reszta + QStringLiteral(" = 0");
        break;
    case 2:
        warunki << reszta + QStringLiteral(" > 0");
        break;
    case 3:
        warunki << QStringLiteral("NOT EXISTS(SELECT 1 FROM PozycjePrzelewow I WHERE I.Dokument = P.Klucz)");
        break;
    default:
        break;
    }
    const int firma = Liczba(AOpenDataObject, "PrzelewowFirma");
    if (firma > 0) {
        warunki << QStringLiteral("P.Dotyczy = :firma");
        params << firma;
    }
    if (warunki.isEmpty()) {
        PrzelewyWyczysc();
        return;
    }
    QStringList sql = kListaPrzelewow;
    sql << QStringLiteral("  AND ") + warunki.join(QStringLiteral(" AND "))
        << QStringLiteral("ORDER BY NazwaPodmiotu, NazwaFirmy, P.Data");
    OtworzPrzelewy(sql, params, true);
}

void TdmDokumentyKsiegowe::PrzelewyOtwarcie(int APodmiot, const QDateTime& APocz, const QDateTime& AKon,
                                            int ATryb) {
    QStringList sql = kListaPrzelewow;
    const QString podmiot = WarunekPodmiotowGrupy(GrupowaObslugaPodmiotow, APodmiot, QStringLiteral("P"));
    if (!podmiot.trimmed().isEmpty())
        sql << QStringLiteral("  AND ") + podmiot;
    sql << QStringLiteral("  AND P.Data >= :pocz AND P.Data < :kon AND P.Przelew_z_list IS NULL");
    const QString niewystawiony = QStringLiteral("(P.Druk IS NULL OR P.Druk = '')");
    switch (ATryb) {
    case 1:
        sql << QStringLiteral("  AND ") + niewystawiony;
        break;
    case 2:
        sql << QStringLiteral("  AND P.Druk IN ('D', 'E')");
        break;
    case 3:
        sql << QStringLiteral("  AND ") + niewystawiony +
                   QStringLiteral(" AND P.Kwota > 0 AND COALESCE(P.ZlcKonto, '') <> '' AND "
                                  "COALESCE(P.OdbKonto, '') <> ''");
        break;
    default:
        break;
    }
    sql << QStringLiteral("ORDER BY NazwaPodmiotu, NazwaFirmy, P.Data");
    OtworzPrzelewy(
        sql,
        {WlasnaFirma(), QDateTime(APocz.date(), QTime(0, 0)), QDateTime(AKon.date().addDays(1), QTime(0, 0))},
        true);
}

void TdmDokumentyKsiegowe::PrzelewyOtwarcie(const QString& ATypDotyczy, int ADotyczy,
                                            const QString& AKlucze) {
    OtworzPrzelewy(
        {QStringLiteral("SELECT P.* FROM Przelewy P"),
         QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("P")),
         QStringLiteral("  AND P.TypDotyczy = :typ AND P.Dotyczy = :dotyczy AND P.Klucze LIKE :klucze"),
         QStringLiteral("ORDER BY P.Data, P.Klucz")},
        {ATypDotyczy, ADotyczy, AKlucze}, false);
}

void TdmDokumentyKsiegowe::PrzelewyAppend() {
    PrzelewyAppend(FPodmiot);
}

void TdmDokumentyKsiegowe::PrzelewyAppend(int Apodmiot) {
    TKvnClientDataSet& p = *FPrzelewy;
    if (!p.Active())
        PrzelewyOtwarcie(QString(), -1, QString());
    p.Append();
    p.FieldByName(QStringLiteral("KLUCZ"))
        .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_PRZELEW")));
    p.FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(Apodmiot);
    p.FieldByName(QStringLiteral("DATA")).SetAsDateTime(KvnClock::Instance().Now().date().startOfDay());
}

void TdmDokumentyKsiegowe::PrzelewyZapisz(bool ARefresh) {
    TKvnClientDataSet& p = *FPrzelewy;
    if (!Edytowany(p))
        return;
    if (FNazwyPrzelewowObliczane) {
        WTransakcji(this, [&p] {
            p.Post();
            p.ApplyUpdates(0);
        });
        return;
    }
    const QString pominiete = QStringLiteral(";NAZWAPODMIOTU;NAZWAFIRMY;");
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    WTransakcji(this, [&] {
        if (p.State() == KvnDataSetState::Insert)
            baza.BuildInsertSQL(QStringLiteral("Przelewy"), p, nullptr, pominiete);
        else
            baza.BuildUpdateSQL(QStringLiteral("Przelewy"), QStringLiteral(";KLUCZ;"), p, nullptr, pominiete);
    });
    p.Cancel();
    if (ARefresh)
        p.Refresh();
}

void TdmDokumentyKsiegowe::PrzelewyAnuluj() {
    KvnRegisterDataSet(this, *FPrzelewy).Cancel();
}

void TdmDokumentyKsiegowe::PrzelewyUsun() {
    TKvnClientDataSet& p = *FPrzelewy;
    if (!MaWiersz(p))
        return;
    if (FNazwyPrzelewowObliczane) {
        UsunBiezacyWiersz(this, p);
        return;
    }
    const int klucz = Liczba(p, "KLUCZ");
    WTransakcji(this, [klucz] {
        auto query = NewQuery();
        for (const char* sql :
             {"DELETE FROM PozycjePrzelewow WHERE Dokument = :k", "DELETE FROM Przelewy WHERE Klucz = :k"}) {
            query->Close();
            query->SQL = {QString::fromLatin1(sql)};
            query->Params = {klucz};
            query->ExecSQL();
        }
    });
    p.Refresh();
    if (SynchronizacjaPrzelewow) {
        const int biezacy = MaWiersz(p) ? Liczba(p, "KLUCZ") : 0;
        if (biezacy > 0)
            PozycjePrzelewowOtwarcie(biezacy);
        else
            PozycjePrzelewowWyczysc();
    }
}

void TdmDokumentyKsiegowe::PrzelewyWyczysc() {
    PozycjePrzelewowWyczysc();
    if (Edytowany(*FPrzelewy))
        FPrzelewy->Cancel();
    FPrzelewy->Close();
}

void TdmDokumentyKsiegowe::PozycjePrzelewowOtwarcie(int ADokument) {
    FPozycjePrzelewow->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PozycjePrzelewow WHERE Dokument = :d ORDER BY Lp")}, {ADokument});
}

void TdmDokumentyKsiegowe::PozycjePrzelewowOtwarcie(const QString& ATypDotyczy, int ADotyczy,
                                                    const QString& ASymbol, const QString& AKlucze,
                                                    const QString& AWar) {
    QStringList sql{
        QStringLiteral("SELECT * FROM PozycjePrzelewow P"),
        QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("P")),
        QStringLiteral("  AND P.TypDotyczy = :typ AND P.Dotyczy = :dotyczy AND P.Symbol = :symbol")};
    QVariantList params{ATypDotyczy, ADotyczy, ASymbol};
    if (!AKlucze.isEmpty()) {
        sql << QStringLiteral("  AND P.Klucze = :klucze");
        params << AKlucze;
    }
    if (!AWar.trimmed().isEmpty())
        sql << QStringLiteral("  AND (") + AWar + u')';
    sql << QStringLiteral("ORDER BY P.Lp");
    FPozycjePrzelewow->QuickExecSQL(sql, params);
}

void TdmDokumentyKsiegowe::PozycjePrzelewowAppend() {
    TKvnClientDataSet& p = *FPrzelewy;
    if (!MaWiersz(p) || Liczba(p, "KLUCZ") <= 0)
        throw EKvnError(QStringLiteral("Brak przelewu, do którego można dopisać pozycję"));
    const int dokument = Liczba(p, "KLUCZ");
    TKvnClientDataSet& pp = *FPozycjePrzelewow;
    if (!pp.Active())
        PozycjePrzelewowOtwarcie(dokument);
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT COALESCE(MAX(Lp), 0) FROM PozycjePrzelewow WHERE Dokument = :d")};
    query->Params = {dokument};
    query->Open();
    const int lp = query->Fields(0).AsInteger() + 1;
    pp.Append();
    pp.FieldByName(QStringLiteral("DOKUMENT")).SetAsInteger(dokument);
    pp.FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
    for (const char* nazwa : {"PODMIOT_FINANSOWY", "TYPDOTYCZY", "DOTYCZY", "KLUCZE"})
        pp.FieldByName(QString::fromLatin1(nazwa))
            .SetAsVariant(p.FieldByName(QString::fromLatin1(nazwa)).AsVariant());
    FKwotaPP = {};
    FVatPP = {};
}

void TdmDokumentyKsiegowe::PozycjePrzelewowZapisz() {
    TKvnClientDataSet& pp = *FPozycjePrzelewow;
    if (!Edytowany(pp))
        return;
    WTransakcji(this, [&pp] {
        pp.Post();
        pp.ApplyUpdates(0);
    });
}

void TdmDokumentyKsiegowe::PozycjePrzelewowAnuluj() {
    KvnRegisterDataSet(this, *FPozycjePrzelewow).Cancel();
}

void TdmDokumentyKsiegowe::PozycjePrzelewowUsun() {
    if (MaWiersz(*FPozycjePrzelewow))
        UsunBiezacyWiersz(this, *FPozycjePrzelewow);
}

void TdmDokumentyKsiegowe::PozycjePrzelewowWyczysc() {
    if (Edytowany(*FPozycjePrzelewow))
        FPozycjePrzelewow->Cancel();
    FPozycjePrzelewow->Close();
}
