// The line level of the stock-document window: new lines from a stock record or a product, the
// batches of a receipt, saving and deleting a line with its posting, the transfer import and the
// write-off of expired stock.

#include "pharmacy/tmpObrotyMagazynu.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnFuncNumbers.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <algorithm>

void TfrmObrotyMagazynuTemplate::CzyscDatyWaznosci() {
    edWaznosc->setDate(edWaznosc->minimumDate());
}

// --- New lines -------------------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::SzukajStanu(bool ANowa) {
    FNowaPozycja = ANowa;
    OpenForm(skStanyMagazynowe, {.Args = {QString(objMagazynu()->CTypMaterialu()), Magazyn(), true, 0, 0,
                                          false, Przych_rozch() == u"/"},
                                 .ParamObject = dmStanyMagazynowe(),
                                 .Modal = true,
                                 .MasterForm = this,
                                 .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                                     if (wiersz)
                                         WybranoStan(*wiersz, FNowaPozycja);
                                 }});
}

void TfrmObrotyMagazynuTemplate::WybranoStan(const KvnDataSet& w, bool ANowa) {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    const auto liczba = [&w](const char* pole) { return LiczbaJesliJest(w, QString::fromLatin1(pole)); };
    const auto ulamek = [&w](const char* pole) {
        const KvnField* f = w.FindField(QString::fromLatin1(pole));
        return f ? f->AsFloat() : 0.0;
    };
    // 1.
    if (ANowa)
        dm->PozycjaObrotuAppend(0, true);
    KvnDataSet& p = *dm->PozycjaObrotu();
    DoEdycji(p);
    // 2.
    Pozycja("ILOSC").Clear();
    Pozycja("MATERIAL").SetAsInteger(liczba("material"));
    Pozycja("WMAGAZYNIE").SetAsInteger(liczba("klucz"));
    const bool przeszacowanie = Przych_rozch() == u"/";
    for (const char* pole : {"PACJENT", "POBYT"}) {
        const int v = liczba(pole[1] == u'A' ? "pacjent" : "pobyt");
        if (v > 0)
            p.FieldByName(QString::fromLatin1(pole)).SetAsInteger(v);
        else if (przeszacowanie)
            p.FieldByName(QString::fromLatin1(pole)).Clear();
    }
    // 3.
    if (przeszacowanie) {
        Pozycja("ILOSC").SetAsFloat(RoundValue(ulamek("ilosc"), 4));
        Pozycja("STARACENA").SetAsFloat(RoundValue(ulamek("cena"), 4));
        Pozycja("CENA").SetAsFloat(RoundValue(ulamek("cena"), 4));
        Pozycja("WARTOSC").SetAsFloat(RoundValue(-ulamek("odchylenie"), 4));
    }
    // 4.
    pcDokument->setCurrentWidget(tsSpecyfikacja);
    if (edIloscOpak->isVisible() && edIloscOpak->isEnabled())
        edIloscOpak->setFocus();
}

void TfrmObrotyMagazynuTemplate::WyborProduktu(bool AGrupa) {
    const auto wybrano = [this](QObject*, KvnDataSet* wiersz) {
        if (wiersz)
            RunReported([this, wiersz] {
                WybranoProdukt(LiczbaJesliJest(*wiersz, QStringLiteral("klucz")),
                               LiczbaJesliJest(*wiersz, QStringLiteral("material")),
                               TekstJesliJest(*wiersz, QStringLiteral("OpisPelny")));
            });
    };
    const QString typ(objMagazynu()->CTypMaterialu());
    const QString nazwa = dmDokumentyMagazynowe()->NazwaZakladu(Magazyn());
    QPointer<TskProdukty> produkty;
    if (!AGrupa) {
        OpenForm(produkty, {.Args = {typ, objFinanse() ? objFinanse()->Zaklad() : Magazyn(), nazwa, false},
                            .ParamObject = dmProduktyMagazynu(),
                            .DeleteAfterClose = true,
                            .MasterForm = this,
                            .OnSetResult = wybrano});
        return;
    }
    QPointer<TskIndeks> indeks;
    const auto zwolnij = qScopeGuard([&indeks] { ReleaseForm(indeks); });
    int grupa = 0;
    QString nazwaGrupy;
    if (!OpenForm(indeks, {.Args = {typ},
                           .Modal = true,
                           .MasterForm = this,
                           .OnSetResult =
                               [&](QObject*, KvnDataSet* wiersz) {
                                   if (wiersz) {
                                       grupa = LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ"));
                                       nazwaGrupy = TekstJesliJest(*wiersz, QStringLiteral("NAZWA"));
                                   }
                               }}) ||
        grupa <= 0)
        return;
    OpenForm(produkty, {.Args = {typ, Magazyn(), nazwa, false, grupa, nazwaGrupy, true},
                        .ParamObject = dmProduktyMagazynu(),
                        .DeleteAfterClose = true,
                        .MasterForm = this,
                        .OnSetResult = wybrano});
}

void TfrmObrotyMagazynuTemplate::WybranoProdukt(int AProdukt, int AMaterial, const QString& AOpis) {
    if (AProdukt <= 0)
        return;
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    TKvnClientDataSet& p = *dm->PozycjaObrotu();
    // 1.
    if (!Edytowany(p))
        dm->PozycjaObrotuAppend(0, true);
    // 2.
    FProdukt = AProdukt;
    FMaterial = AMaterial;
    if (FMaterial <= 0)
        FMaterial = dm->MaterialProduktu(AProdukt);
    p.KvnDataSetCustomState().WriteAsString(QStringLiteral("CALCULATE"), QStringLiteral("Produkt"),
                                            QString::number(FProdukt));
    p.KvnDataSetCustomState().WriteAsString(QStringLiteral("CALCULATE"), QStringLiteral("Material"),
                                            QString::number(FMaterial));
    // 3.
    for (const char* pole : {"WMAGAZYNIE", "MATERIAL", "ILOSC", "ILOSCOPAK"})
        Pozycja(pole).Clear();
    edSeria->clear();
    CzyscDatyWaznosci();
    FSerieIKody.clear();
    // 4.
    edKodKreskowy->setText(dm->KodKreskowyProduktu(AProdukt));
    // 5.
    OtworzPozycjeProduktu();
    // 6.
    PrzebudujMenuSerii();
    // 7.
    edProdukt->setText(u' ' + AOpis);
    pcDokument->setCurrentWidget(tsSpecyfikacja);
    if (edIloscOpak->isVisible() && edIloscOpak->isEnabled())
        edIloscOpak->setFocus();
}

void TfrmObrotyMagazynuTemplate::OtworzPozycjeProduktu() {
    FSerieIKody.clear();
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    const QDateTime data = Naglowek("DATA_WYST").AsDateTime();
    const int pacjent = MaWiersz(dm->PozycjaObrotu()) ? Pozycja("PACJENT").AsInteger() : 0;
    for (const auto& s : dm->SerieProduktu(Magazyn(), FProdukt, data.date(), pacjent))
        FSerieIKody.push_back({s.WMagazynie, s.Seria, s.Kod_kreskowy, s.Data_waznosci});
}

void TfrmObrotyMagazynuTemplate::PrzebudujMenuSerii() {
    pmSerie->clear();
    std::vector<const TSeriaIKod*> wg;
    for (const TSeriaIKod& s : FSerieIKody)
        if (!s.Seria.isEmpty())
            wg.push_back(&s);
    std::stable_sort(wg.begin(), wg.end(),
                     [](const TSeriaIKod* a, const TSeriaIKod* b) { return a->Seria < b->Seria; });
    for (const TSeriaIKod* s : wg) {
        QAction* a = pmSerie->addAction(s->Seria);
        a->setData(s->WMagazynie);
        const int klucz = s->WMagazynie;
        connect(a, &QAction::triggered, this,
                [this, klucz] { RunReported([this, klucz] { WybierzSerie(klucz); }); });
    }
}

void TfrmObrotyMagazynuTemplate::WybierzSerie(int AWMagazynie) {
    const auto it = std::find_if(FSerieIKody.begin(), FSerieIKody.end(),
                                 [AWMagazynie](const TSeriaIKod& s) { return s.WMagazynie == AWMagazynie; });
    if (it == FSerieIKody.end())
        return;
    FSeria = int(it - FSerieIKody.begin());
    DoEdycji(*dmDokumentyMagazynowe()->PozycjaObrotu());
    Pozycja("WMAGAZYNIE").SetAsInteger(AWMagazynie);
    Pozycja("MATERIAL").SetAsInteger(FMaterial);
    edSeria->setText(it->Seria);
    if (it->Data_waznosci.isValid())
        edWaznosc->setDate(it->Data_waznosci);
    else
        CzyscDatyWaznosci();
}

// --- Saving and deleting lines ---------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::TestyZapisuPozycji() {
    KvnDataSet& p = *dmDokumentyMagazynowe()->PozycjaObrotu();
    if (Przych_rozch() != u"+" || p.State() != KvnDataSetState::Insert)
        return;
    const int stan = Pozycja("WMAGAZYNIE").AsInteger();
    if (stan <= 0)
        return;
    const auto it = std::find_if(FSerieIKody.begin(), FSerieIKody.end(),
                                 [stan](const TSeriaIKod& s) { return s.WMagazynie == stan; });
    // An edited series makes a new batch, not the one picked.
    if (it != FSerieIKody.end() && edSeria->text().trimmed() != it->Seria) {
        Pozycja("WMAGAZYNIE").Clear();
        Pozycja("MATERIAL").Clear();
    }
}

void TfrmObrotyMagazynuTemplate::ZapiszPozycje() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    KvnDataSet& p = *dm->PozycjaObrotu();
    if (!Edytowany(p))
        return;
    KvnWaitCursor kursor;
    const bool nowaPrzychodu = Przych_rozch() == u"+" && p.State() == KvnDataSetState::Insert;
    if (nowaPrzychodu && Pozycja("WMAGAZYNIE").AsInteger() <= 0) {
        if (FProdukt <= 0)
            throw EKvnError(QStringLiteral("Nie wybrano produktu"));
        // 1.
        const int pacjent = Naglowek("PACJENT").AsInteger();
        const QString seria = edSeria->text().trimmed();
        const QString kod = edKodKreskowy->text().trimmed();
        const QString typWizyty = Naglowek("TYPWIZYTY").AsString().trimmed();
        // 2. and 3.
        TdmDokumentyMagazynowe::TStanPrzychodu stan;
        stan.Produkt = FProdukt;
        stan.Material = FMaterial;
        stan.Pacjent = pacjent;
        stan.Seria = seria;
        stan.Kod = kod;
        stan.TypWizyty = typWizyty;
        if (edWaznosc->date() > edWaznosc->minimumDate())
            stan.Waznosc = edWaznosc->date();
        Pozycja("WMAGAZYNIE").SetAsInteger(dm->StanPrzychodu(*dmStanyMagazynowe(), Magazyn(), stan));
        // 4.
        Pozycja("MATERIAL").SetAsInteger(FMaterial);
        if (pacjent > 0)
            Pozycja("PACJENT").SetAsInteger(pacjent);
    }
    // 5.
    dm->PozycjaObrotuZapisz(true);
    PoZmianiePozycji();
    // 6.
    DekretujPozycje(false);
}

void TfrmObrotyMagazynuTemplate::DekretujPozycje(bool AUsuwanie) {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    TdmDokumentyKsiegowe* dk = dmDokumentyKsiegowe();
    if (DefinicjaDokKsiegowego() <= 0 || !dk || !dk->OpisDefDokksiegowego() || BiezacyDokument() <= 0)
        return;
    TOpisDefDokksiegowego& def = *dk->OpisDefDokksiegowego();
    def.WyczyscKsiegowania(true);
    const TRekordPozycjiObrotu przed = dm->RekordPozycjiObrotu();
    dm->DekretujPozycjeObrotu(-1, przed);
    if (!AUsuwanie) {
        const KvnDataSet* p = dm->PozycjaObrotu();
        if (MaWiersz(p)) {
            const TLiniaObrotu linia = dm->PozycjaObrotuPobierz(Liczba(*p, "KLUCZ"));
            dm->DekretujPozycjeObrotu(1, dm->PozycjaObrotuDoRekordu(linia));
        }
    }
    dk->Dekretuj(def, 0, false);
    dk->PrzenumerujPK();
}

void TfrmObrotyMagazynuTemplate::UsunPozycje() {
    KvnWaitCursor kursor;
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    dm->PozycjaObrotuUsun(true);
    PoZmianiePozycji();
    DekretujPozycje(true);
}

// --- Transfer import -------------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::ZapiszLinieZbioru(std::vector<TLiniaObrotu>& ALinie) {
    // The line as the field rules filled it, kept for one post of all of them: a document of
    // hundreds of lines reserves its stock records together and is read once, at the end.
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    ALinie.push_back(dm->BiezacaLinia());
    dm->PozycjaObrotuAnuluj();
}

bool TfrmObrotyMagazynuTemplate::ImportMM(int AZrodlo) {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    if (!dm->ZrodloMMWolne(AZrodlo, FBiezacyDokumentObrotu))
        throw EKvnError(QStringLiteral("Z wybranego dokumentu utworzono MM+"));
    const auto odswiez = qScopeGuard([dm, this] { dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu); });
    // 2.
    const std::vector<TdmDokumentyMagazynowe::TLiniaZrodlaMM> zrodlo = dm->LinieZrodlaMM(AZrodlo);
    FZnalezionoImport = !zrodlo.empty();
    if (!FZnalezionoImport)
        return false;
    // 3.
    EdycjaNaglowka();
    Naglowek("DOKUMENT_MM").SetAsInteger(AZrodlo);
    dm->ObrotyMagazynuZapisz();
    const QString typWizyty = Naglowek("TYPWIZYTY").AsString().trimmed();
    // 4. Each line's stock record: found, or made.
    std::vector<int> klucze;
    const std::vector<int> stany = dm->StanyLiniiMM(Magazyn(), typWizyty, zrodlo, klucze);
    // The rules of the lines take each record's product data from the transfer's lines: a ward's
    // record is of the product its line names. Its index entry counts only for a line without one.
    std::map<int, TdmDokumentyMagazynowe::TDaneProduktuStanu> dane;
    for (std::size_t i = 0; i < stany.size(); ++i)
        if (const auto& l = zrodlo[i]; l.Material > 0)
            dane[stany[i]] = {l.Material, l.IloscWOpak, l.IloscJMiary, l.Dawka};
    dm->UstawDaneStanow(std::move(dane));
    const auto zapomnij = qScopeGuard([dm] { dm->ZapomnijDaneStanow(); });
    std::vector<TLiniaObrotu> linie;
    // The lines are filled one by one and shown once, read again at the end.
    dm->PozycjaObrotu()->DisableControls();
    const auto pokaz = qScopeGuard([dm] { dm->PozycjaObrotu()->EnableControls(); });
    for (std::size_t i = 0; i < zrodlo.size(); ++i) {
        const auto& l = zrodlo[i];
        dm->PozycjaObrotuAppend(l.Pozycja, true);
        Pozycja("MATERIAL").SetAsInteger(l.Material);
        Pozycja("WMAGAZYNIE").SetAsInteger(stany[i]);
        Pozycja("ILOSC").SetAsFloat(l.Ilosc);
        Pozycja("WARTOSC").SetAsFloat(RoundValue(l.Wartosc, 4));
        if (l.Pacjent > 0)
            Pozycja("PACJENT").SetAsInteger(l.Pacjent);
        ZapiszLinieZbioru(linie);
    }
    // The records made above are this transaction's own: only the found ones are reserved.
    dm->PozycjeObrotuZapisz(linie, klucze);
    // 5.
    dm->ObrotyMagazynuOtworz(FBiezacyDokumentObrotu);
    dm->DekretujDokumentObrotu(FBiezacyDokumentObrotu);
    return true;
}

// --- Expired write-off -----------------------------------------------------------------------------

void TfrmObrotyMagazynuTemplate::ZdjeciePrzeterminowanych() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    KvnWaitCursor kursor;
    // A record expiring on the document's day is expired.
    const auto stany = dm->StanyPrzeterminowane(Magazyn(), Naglowek("DATA_WYST").AsDateTime().date());
    if (stany.empty())
        throw EKvnError(QStringLiteral("Brak przeterminowanych stanów"));
    int numer = dm->OstatniaPozycjaObrotu(FBiezacyDokumentObrotu);
    // The rules of the lines take the records' product data read with them.
    std::map<int, TdmDokumentyMagazynowe::TDaneProduktuStanu> dane;
    for (const auto& s : stany)
        dane[s.WMagazynie] = s.Dane;
    dm->UstawDaneStanow(std::move(dane));
    const auto zapomnij = qScopeGuard([dm] { dm->ZapomnijDaneStanow(); });
    std::vector<TLiniaObrotu> linie;
    // The lines are filled one by one and shown once, read again at the end.
    dm->PozycjaObrotu()->DisableControls();
    const auto pokaz = qScopeGuard([dm] { dm->PozycjaObrotu()->EnableControls(); });
    for (const auto& s : stany) {
        dm->PozycjaObrotuAppend(++numer, false);
        Pozycja("WMAGAZYNIE").SetAsInteger(s.WMagazynie);
        Pozycja("MATERIAL").SetAsInteger(s.Dane.material);
        Pozycja("ILOSC").SetAsFloat(s.Ilosc);
        if (s.Pacjent > 0)
            Pozycja("PACJENT").SetAsInteger(s.Pacjent);
        ZapiszLinieZbioru(linie);
    }
    dm->PozycjeObrotuZapisz(linie);
    dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu);
    dm->ObrotyMagazynuOtworz(FBiezacyDokumentObrotu);
    dm->DekretujDokumentObrotu(FBiezacyDokumentObrotu);
}
