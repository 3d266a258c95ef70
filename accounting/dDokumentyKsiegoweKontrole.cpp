#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

// Checks and repairs of the current document and its lines, and the communities a user may
// work with beside the main entity.

namespace {

using ksiegi::UstawKwote;

// Sets a flag of the module for one operation and clears it whatever happens.
class TFlaga {
public:
    explicit TFlaga(bool& flaga) : m_flaga(flaga), m_poprzednia(flaga) { m_flaga = true; }
    ~TFlaga() { m_flaga = m_poprzednia; }
    TFlaga(const TFlaga&) = delete;
    TFlaga& operator=(const TFlaga&) = delete;

private:
    bool& m_flaga;
    bool m_poprzednia;
};

// Freezes the controls of a dataset for one operation.
class TZamrozenie {
public:
    explicit TZamrozenie(KvnDataSet& d) : m_d(d) { m_d.DisableControls(); }
    ~TZamrozenie() { m_d.EnableControls(); }
    TZamrozenie(const TZamrozenie&) = delete;
    TZamrozenie& operator=(const TZamrozenie&) = delete;

private:
    KvnDataSet& m_d;
};

void Zapytaj(const QString& pytanie) {
    if (!Question(pytanie))
        throw EKvnAbort();
}

} // namespace

QString Konto4Z5(const QString& ASymbol, const QString& ASzablon) {
    QString konto;
    const qsizetype n = std::min(ASymbol.size(), ASzablon.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar t = ASzablon.at(i);
        if (t == u'?')
            konto += ASymbol.at(i);
        else if ((t == u'-' || t == u'.') && !konto.isEmpty())
            konto += t;
    }
    return konto;
}

void TdmDokumentyKsiegowe::TestPoprawnosciDanych() {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (FKluczDokumentu <= 0 || !TestyPoprawnosci || !MaWiersz(h) || Liczba(h, "ZATWIERDZIL") > 0)
        return;
    // Exact four-place amounts: a difference of a ten-thousandth is a difference.
    if (KwotaPola(h, "WINIEN") != KwotaPola(h, "MA"))
        Zapytaj(QStringLiteral("Niezgodność stron dekretacji, czy tak ma zostać ?"));
    QString war4, war56;
    if (FRoczneDaneFinansowe &&
        FRoczneDaneFinansowe->WarunekBleduKosztow(QStringLiteral(":dokument"), war4, war56)) {
        for (const QString& sql : {war4, war56}) {
            auto query = NewQuery();
            query->SQL = {sql};
            query->Params = {FKluczDokumentu};
            query->Open();
            if (AsCurrency(query->Fields(0)).Rounded() != KvnCurrency()) {
                Zapytaj(QStringLiteral("Niezgodność kręgu kosztów, czy tak ma zostać ?"));
                break;
            }
        }
    }
    if (TestyBrakuDekretacji && FPozDokumentowKsiegowych->Active() &&
        FPozDokumentowKsiegowych->RecordCount() == 0 && FOpisDefDokksiegowego &&
        !FOpisDefDokksiegowego->Skladniki.empty())
        Zapytaj(QStringLiteral("Brak dekretacji, czy tak ma zostać ?"));
}

void TdmDokumentyKsiegowe::TestPoprawnosciDlaSprzedazy(bool AZawszeGdyWDefinicji) {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (FKluczDokumentu < 1 || !MaWiersz(h) || Liczba(h, "ZATWIERDZIL") > 0 ||
        !(AZawszeGdyWDefinicji || !TestyPoprawnosci) || !FOpisDefDokksiegowego ||
        !FOpisDefDokksiegowego->BlokadaBledowDekretacji)
        return;
    const bool bezLinii = FPozDokumentowKsiegowych->Active() &&
                          FPozDokumentowKsiegowych->RecordCount() == 0 &&
                          !FOpisDefDokksiegowego->Skladniki.empty();
    if (KwotaPola(h, "WINIEN") != KwotaPola(h, "MA") || bezLinii)
        Zapytaj(QStringLiteral("Dokument jest niekompletny lub błędnie wypełniony, czy tak ma zostać ?"));
}

void TdmDokumentyKsiegowe::PrzenumerujPK() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    if (!p.Active())
        return;
    TFlaga automat(ZapisAutomatyczny);
    TFlaga bezSum(FWCzasieZapisuPozycji);
    TZamrozenie zamrozenie(p);
    KvnWaitCursor kursor;
    int lp = 1;
    for (p.First(); !p.Eof(); p.Next(), ++lp)
        if (Liczba(p, "LP") != lp) {
            p.Edit();
            ksiegi::UstawLiczbe(p, "LP", lp);
            p.Post();
        }
    PozDokumentowZapisz();
}

void TdmDokumentyKsiegowe::UzgodnijObroty() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (!p.Active() || !MaWiersz(h))
        return;
    TFlaga automat(ZapisAutomatyczny);
    TZamrozenie zamrozenie(p);
    KvnWaitCursor kursor;
    KvnCurrency w, m;
    for (p.First(); !p.Eof(); p.Next()) {
        if (OpisKontaPozycji(p).Bilans.trimmed() == u"Z")
            continue;
        w = (w + KwotaPola(p, "WINIEN")).Rounded();
        m = (m + KwotaPola(p, "MA")).Rounded();
    }
    if (KwotaPola(h, "WINIEN") == w && KwotaPola(h, "MA") == m)
        return;
    DoEdycji(h);
    UstawKwote(h, "WINIEN", w);
    UstawKwote(h, "MA", m);
    DokumentyZapisz();
}

void TdmDokumentyKsiegowe::KopiowaniePK(int AKlucz) {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    if (!p.Active() || !MaWiersz(*FDokumentyKsiegowe))
        return;
    QObject wlasciciel;
    TKvnDataSetProvider* dostawca = nullptr;
    TKvnClientDataSet& zrodlo = *NowyZbiorRejestru(&wlasciciel, QStringLiteral("KopiowanePK"), dostawca);
    zrodlo.QuickExecSQL({QStringLiteral("SELECT * FROM PozDokumentowKsiegowych WHERE Dokument = :dokument")},
                        {AKlucz});
    {
        TFlaga automat(ZapisAutomatyczny);
        TZamrozenie zamrozenieLinii(p);
        TZamrozenie zamrozenieNaglowka(*FDokumentyKsiegowe);
        KvnWaitCursor kursor;
        // The copies go after the lines the document has, so no number is met twice.
        int lp = BiezaceLpPozycji(FKluczDokumentu);
        for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
            NowaPozDok(false, lp++);
            // The line keeps its own key, document, number and period; a copy is a line typed
            // by hand.
            KopiujPola(zrodlo, p, {}, QStringLiteral(",KLUCZ,DEFINICJA,LPDEFINICJI,"), false, true, false,
                       false);
            p.FieldByName(QStringLiteral("DEFINICJA")).Clear();
            p.FieldByName(QStringLiteral("LPDEFINICJI")).Clear();
            p.Post();
        }
        PozDokumentowZapisz();
    }
    PozDokumentowOtworz(FKluczDokumentu, true);
}

void TdmDokumentyKsiegowe::Ksieguj_5_do_4() {
    TKvnClientDataSet& p = *FPozDokumentowKsiegowych;
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    TKvnClientDataSet& k = K5_do_4;
    if (!k.Active()) {
        k.CreateDataSet();
        k.SetLogChanges(false);
    }
    k.EmptyDataSet();
    const QString szablon =
        PodmiotVariables(0)
            .ReadAsString(QString::number(Liczba(h, "ROK")) + QStringLiteral(":ZgodnoscKosztow"),
                          QStringLiteral("5ki"), {})
            .trimmed();
    if (szablon.isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu szablonów kont zespołu 5-tego (w parametrach rocznych)"));
    if (!p.Active())
        return;
    TZamrozenie zamrozenieLinii(p);
    TZamrozenie zamrozenieNaglowka(h);
    const auto naKoniec = qScopeGuard([this] { DokumentyZapisz(); });
    for (p.First(); !p.Eof(); p.Next()) {
        const QString symbol = OpisKontaPozycji(p).Symbol;
        if (!symbol.startsWith(u'5'))
            continue;
        const QString konto = Konto4Z5(symbol, szablon);
        if (konto.isEmpty())
            continue;
        if (!k.Locate(QStringLiteral("Konto"), konto)) {
            k.Append();
            ksiegi::UstawTekst(k, "Konto", konto);
            UstawKwote(k, "Winien", {});
            UstawKwote(k, "Ma", {});
        } else {
            k.Edit();
        }
        UstawKwote(k, "Winien", (KwotaPola(k, "Winien") + KwotaPola(p, "WINIEN")).Rounded());
        UstawKwote(k, "Ma", (KwotaPola(k, "Ma") + KwotaPola(p, "MA")).Rounded());
        k.Post();
    }
    const QString symbolDokumentu = Tekst(h, "SYMBOL");
    for (k.First(); !k.Eof(); k.Next()) {
        KontaDekretu.EmptyDataSet();
        if (RozpakujSzablon(Tekst(k, "Konto"), QString(), 0, true) != 1)
            continue;
        KontaDekretu.First();
        const QString klucze = Tekst(KontaDekretu, "Klucze");
        for (const bool winien : {true, false}) {
            const KvnCurrency kwota = KwotaPola(k, winien ? "Winien" : "Ma");
            if (kwota == KvnCurrency())
                continue;
            NowaPozDok(false);
            ksiegi::UstawTekst(p, "KLUCZE", klucze);
            UstawKwote(p, winien ? "WINIEN" : "MA", kwota);
            UstawKwote(p, winien ? "MA" : "WINIEN", {});
            ksiegi::UstawTekst(p, "SYMBOL", symbolDokumentu);
            PozDokumentowZapisz();
        }
    }
}

void TdmDokumentyKsiegowe::UtworzWykazWspolnot() {
    if (FSysdba)
        return;
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT N.Wspolnota FROM Nieruchomosci N JOIN Firmy F ON F.Klucz = N.Wspolnota"),
        QStringLiteral("WHERE N.Rodzaj_wlasnosci = 'WSG'")};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString klucz = QString::number(query->Fields(0).AsInteger());
        if (HasUserRight(QStringLiteral("WSPOLNOTY"), QStringLiteral("WSP_") + klucz, 0,
                         QStringLiteral("YES"), false, false))
            WykazWspolnot << klucz;
    }
}

bool TdmDokumentyKsiegowe::TestWspolnoty(int AWspolnota) const {
    return AWspolnota == 0 || FSysdba || WykazWspolnot.contains(QString::number(AWspolnota));
}
