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
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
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
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <algorithm>

namespace {

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

} // namespace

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
    QString nazwa;
    {
        auto q = Baza().NewQuery();
        const auto n = Baza().QuickExecSQL(*q, {QStringLiteral("SELECT NAZWA FROM Zaklady WHERE KLUCZ = :k")},
                                           {Magazyn()}, QStringLiteral("NAZWA"));
        nazwa = n ? n->AsString().trimmed() : QString();
    }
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
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    if (FMaterial <= 0) {
        const auto m = db.QuickExecSQL(*q, {QStringLiteral("SELECT MATERIAL FROM Produkty WHERE KLUCZ = :k")},
                                       {AProdukt}, QStringLiteral("MATERIAL"));
        FMaterial = m ? m->AsInteger() : 0;
    }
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
    const auto kod =
        db.QuickExecSQL(*q, {QStringLiteral("SELECT KOD_KRESKOWY FROM Produkty WHERE KLUCZ = :k")},
                        {AProdukt}, QStringLiteral("KOD_KRESKOWY"));
    edKodKreskowy->setText(kod ? kod->AsString().trimmed() : QString());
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
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    const QDateTime data = Naglowek("DATA_WYST").AsDateTime();
    const int pacjent =
        MaWiersz(dmDokumentyMagazynowe()->PozycjaObrotu()) ? Pozycja("PACJENT").AsInteger() : 0;
    q->SQL = {QStringLiteral("SELECT KLUCZ, SERIA, KOD_KRESKOWY, DATA_WAZNOSCI FROM WMagazynie"),
              QStringLiteral(
                  "WHERE ZAKLAD = :z AND PRODUKT = :p AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :d)"),
              pacjent > 0 ? QStringLiteral("  AND PACJENT = :pac") : QString(),
              QStringLiteral("ORDER BY SERIA, KLUCZ")};
    q->Params = {Magazyn(), FProdukt, Dzien(data.date())};
    if (pacjent > 0)
        q->Params << pacjent;
    q->Open();
    for (; !q->Eof(); q->Next())
        FSerieIKody.push_back({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                               q->FieldByName(QStringLiteral("SERIA")).AsString().trimmed(),
                               q->FieldByName(QStringLiteral("KOD_KRESKOWY")).AsString().trimmed(),
                               q->FieldByName(QStringLiteral("DATA_WAZNOSCI")).AsDateTime().date()});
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
        const int znaleziony =
            SzukajStanuMagazynowego(Magazyn(), FProdukt, 0, seria, kod, pacjent, typWizyty);
        if (znaleziony < 1) {
            // 2.
            TdmStanyMagazynowe* st = dmStanyMagazynowe();
            st->WMagazynieAppend();
            KvnDataSet& w = *st->WMagazynie();
            const auto pole = [&w](const char* nazwa) -> KvnField& {
                return w.FieldByName(QString::fromLatin1(nazwa));
            };
            pole("PRODUKT").SetAsInteger(FProdukt);
            pole("MATERIAL").SetAsInteger(FMaterial);
            pole("SERIA").SetAsString(seria);
            TdmDataBase& db = Baza();
            auto q = db.NewQuery();
            const auto wlasny =
                db.QuickExecSQL(*q, {QStringLiteral("SELECT KOD_KRESKOWY FROM Produkty WHERE KLUCZ = :k")},
                                {FProdukt}, QStringLiteral("KOD_KRESKOWY"));
            const QString kodProduktu = wlasny ? wlasny->AsString().trimmed() : QString();
            if (!kodProduktu.isEmpty()) {
                pole("KOD_KRESKOWY").SetAsString(kodProduktu);
            } else if (!kod.isEmpty()) {
                if (db.IsRecord(
                        *q,
                        {QStringLiteral("SELECT 1 FROM Produkty WHERE KOD_KRESKOWY = :kod AND KLUCZ <> :k")},
                        {kod, FProdukt})) {
                    st->WMagazynieAnuluj();
                    throw EKvnError(QStringLiteral("Podany kod kreskowy dotyczy innego produktu"));
                }
                db.QuickExecSQL(*q,
                                {QStringLiteral("UPDATE Produkty SET KOD_KRESKOWY = :kod WHERE KLUCZ = :k")},
                                {kod, FProdukt});
                pole("KOD_KRESKOWY").SetAsString(kod);
            }
            if (edWaznosc->date() > edWaznosc->minimumDate())
                pole("DATA_WAZNOSCI").SetAsDateTime(Dzien(edWaznosc->date()));
            if (pacjent > 0)
                pole("PACJENT").SetAsInteger(pacjent);
            if (!typWizyty.isEmpty())
                pole("TYPWIZYTY").SetAsString(typWizyty);
            for (const char* zero : {"ILOSC", "WARTOSC"})
                if (KvnField* f = w.FindField(QString::fromLatin1(zero)); f && f->IsNull())
                    f->SetAsFloat(0);
            const int nowy = pole("KLUCZ").AsInteger();
            st->WMagazynieZapisz();
            Pozycja("WMAGAZYNIE").SetAsInteger(nowy);
        } else {
            // 3.
            Pozycja("WMAGAZYNIE").SetAsInteger(znaleziony);
        }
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
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    // Two workstations importing one transfer: the first holds the source header until it commits,
    // the second meets the hold or the header already taken.
    try {
        db.QuickExecSQL(*q, {QStringLiteral("SELECT KLUCZ FROM ObrotyMagazynu WHERE KLUCZ = :k WITH LOCK")},
                        {AZrodlo});
    } catch (const std::exception&) {
        throw EKvnError(QStringLiteral("Z wybranego dokumentu utworzono MM+"));
    }
    q->Close();
    if (db.IsRecord(*q,
                    {QStringLiteral("SELECT 1 FROM ObrotyMagazynu WHERE DOKUMENT_MM = :k AND KLUCZ <> :o")},
                    {AZrodlo, FBiezacyDokumentObrotu}))
        throw EKvnError(QStringLiteral("Z wybranego dokumentu utworzono MM+"));
    const auto odswiez = qScopeGuard([dm, this] { dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu); });
    // 2.
    q->SQL = {
        QStringLiteral("SELECT P.POZYCJA, P.MATERIAL, P.ILOSC, P.WARTOSC, P.PACJENT, W.PRODUKT, W.SERIA,"),
        QStringLiteral("  W.DATA_WAZNOSCI, W.KOD_KRESKOWY, PR.ILOSC_W_OPAK, PR.ILOSC_J_MIARY, PR.DAWKA"),
        QStringLiteral("FROM PozycjaObrotu P LEFT JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE"),
        QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
        QStringLiteral("WHERE P.OBROTYMAGAZYNU = :k ORDER BY P.POZYCJA")};
    q->Params = {AZrodlo};
    q->Open();
    FZnalezionoImport = !q->Eof();
    if (!FZnalezionoImport)
        return false;
    // 3.
    EdycjaNaglowka();
    Naglowek("DOKUMENT_MM").SetAsInteger(AZrodlo);
    dm->ObrotyMagazynuZapisz();
    const QString typWizyty = Naglowek("TYPWIZYTY").AsString().trimmed();
    // 4. Each line's stock record: found, or made. The search of each line runs first; a line
    // whose record another line of the transfer is to make takes that one, as the search would
    // find it once made. The new records' keys are drawn together.
    struct TStanLinii {
        int stan = 0;
        int nowy = -1;
    };
    struct TNowyStan {
        int material, produkt, pacjent;
        QString seria, kod;
        QDateTime waznosc;
    };
    std::vector<TStanLinii> stany;
    std::vector<TNowyStan> nowe;
    QHash<QString, int> nowePoSzukaniu;
    auto szukaj = db.NewQuery();
    for (; !q->Eof(); q->Next()) {
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        const int produkt = pole("PRODUKT").AsInteger();
        const int pacjent = pole("PACJENT").AsInteger();
        const QString seria = pole("SERIA").AsString().trimmed();
        const QString kod = pole("KOD_KRESKOWY").AsString().trimmed();
        TStanLinii s;
        s.stan = SzukajStanuMagazynowego(*szukaj, Magazyn(), produkt, 0, seria, kod, pacjent, typWizyty);
        if (s.stan < 1) {
            // What the search compares: the bar code only for a record without a series.
            const QString klucz = QStringLiteral("%1|%2|%3|%4")
                                      .arg(produkt)
                                      .arg(pacjent > 0 ? pacjent : 0)
                                      .arg(seria, seria.isEmpty() ? kod : QString());
            const auto it = nowePoSzukaniu.constFind(klucz);
            if (it != nowePoSzukaniu.constEnd()) {
                s.nowy = *it;
            } else {
                s.nowy = static_cast<int>(nowe.size());
                nowePoSzukaniu.insert(klucz, s.nowy);
                nowe.push_back({pole("MATERIAL").AsInteger(), produkt, pacjent, seria, kod,
                                pole("DATA_WAZNOSCI").AsDateTime()});
            }
        }
        stany.push_back(s);
    }
    const std::vector<int> klucze = dm->NoweKluczeStanow(static_cast<int>(nowe.size()));
    if (klucze.size() != nowe.size())
        throw EKvnError(QStringLiteral("Błąd wewnętrzny - brak kluczy stanów magazynowych"));
    auto zapis = db.NewQuery();
    for (std::size_t i = 0; i < nowe.size(); ++i) {
        const TNowyStan& n = nowe[i];
        db.QuickExecSQL(
            *zapis,
            {QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, KOD_KRESKOWY,"),
             QStringLiteral("  DATA_WAZNOSCI, PACJENT, TYPWIZYTY, ILOSC, WARTOSC, CENA)"),
             QStringLiteral("VALUES (:k, :z, :m, :p, :s, :kod, :d, :pac, :tw, 0, 0, 0)")},
            {klucze[i], Magazyn(), n.material, n.produkt, n.seria.isEmpty() ? QVariant() : QVariant(n.seria),
             n.kod.isEmpty() ? QVariant() : QVariant(n.kod),
             n.waznosc.isValid() ? QVariant(n.waznosc) : QVariant(),
             n.pacjent > 0 ? QVariant(n.pacjent) : QVariant(),
             typWizyty.isEmpty() ? QVariant() : QVariant(typWizyty)});
    }
    // The rules of the lines take each record's product data from the transfer's lines: a ward's
    // record is of the product its line names. Its index entry counts only for a line without one.
    std::map<int, TdmDokumentyMagazynowe::TDaneProduktuStanu> dane;
    q->First();
    for (TStanLinii& s : stany) {
        if (s.nowy >= 0)
            s.stan = klucze[static_cast<std::size_t>(s.nowy)];
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        if (const int material = pole("MATERIAL").AsInteger(); material > 0)
            dane[s.stan] = {material, pole("ILOSC_W_OPAK").AsFloat(), pole("ILOSC_J_MIARY").AsFloat(),
                            pole("DAWKA").AsFloat()};
        q->Next();
    }
    dm->UstawDaneStanow(std::move(dane));
    const auto zapomnij = qScopeGuard([dm] { dm->ZapomnijDaneStanow(); });
    std::vector<TLiniaObrotu> linie;
    // The lines are filled one by one and shown once, read again at the end.
    dm->PozycjaObrotu()->DisableControls();
    const auto pokaz = qScopeGuard([dm] { dm->PozycjaObrotu()->EnableControls(); });
    std::size_t n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        const int pacjent = pole("PACJENT").AsInteger();
        dm->PozycjaObrotuAppend(pole("POZYCJA").AsInteger(), true);
        Pozycja("MATERIAL").SetAsInteger(pole("MATERIAL").AsInteger());
        Pozycja("WMAGAZYNIE").SetAsInteger(stany[n].stan);
        Pozycja("ILOSC").SetAsFloat(pole("ILOSC").AsFloat());
        Pozycja("WARTOSC").SetAsFloat(RoundValue(pole("WARTOSC").AsFloat(), 4));
        if (pacjent > 0)
            Pozycja("PACJENT").SetAsInteger(pacjent);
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
    TdmDataBase& db = Baza();
    auto q = db.NewQuery();
    // The document's day as a bound date: a record expiring on it is expired.
    const QDate dzien = Naglowek("DATA_WYST").AsDateTime().date();
    q->SQL = {QStringLiteral("SELECT W.KLUCZ, W.MATERIAL, W.PRODUKT, W.ILOSC, W.PACJENT, P.ILOSC_W_OPAK,"),
              QStringLiteral("  P.ILOSC_J_MIARY, P.DAWKA FROM WMagazynie W LEFT JOIN Produkty P ON P.KLUCZ = "
                             "W.PRODUKT"),
              QStringLiteral("WHERE W.ZAKLAD = :z AND W.ILOSC > 0.00001 AND W.DATA_WAZNOSCI < :d"),
              QStringLiteral("ORDER BY W.DATA_WAZNOSCI, W.KLUCZ")};
    q->Params = {Magazyn(), Dzien(dzien.addDays(1))};
    q->Open();
    if (q->Eof())
        throw EKvnError(QStringLiteral("Brak przeterminowanych stanów"));
    auto n = db.NewQuery();
    const auto ostatnia = db.QuickExecSQL(
        *n, {QStringLiteral("SELECT MAX(POZYCJA) AS P FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
        {FBiezacyDokumentObrotu}, QStringLiteral("P"));
    int numer = ostatnia && !ostatnia->IsNull() ? ostatnia->AsInteger() : 0;
    // The rules of the lines take the records' product data read with them.
    std::map<int, TdmDokumentyMagazynowe::TDaneProduktuStanu> dane;
    for (; !q->Eof(); q->Next()) {
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        dane[pole("KLUCZ").AsInteger()] = {pole("MATERIAL").AsInteger(), pole("ILOSC_W_OPAK").AsFloat(),
                                           pole("ILOSC_J_MIARY").AsFloat(), pole("DAWKA").AsFloat()};
    }
    dm->UstawDaneStanow(std::move(dane));
    const auto zapomnij = qScopeGuard([dm] { dm->ZapomnijDaneStanow(); });
    std::vector<TLiniaObrotu> linie;
    // The lines are filled one by one and shown once, read again at the end.
    dm->PozycjaObrotu()->DisableControls();
    const auto pokaz = qScopeGuard([dm] { dm->PozycjaObrotu()->EnableControls(); });
    for (q->First(); !q->Eof(); q->Next()) {
        dm->PozycjaObrotuAppend(++numer, false);
        Pozycja("WMAGAZYNIE").SetAsInteger(q->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        Pozycja("MATERIAL").SetAsInteger(q->FieldByName(QStringLiteral("MATERIAL")).AsInteger());
        Pozycja("ILOSC").SetAsFloat(q->FieldByName(QStringLiteral("ILOSC")).AsFloat());
        const int pacjent = q->FieldByName(QStringLiteral("PACJENT")).AsInteger();
        if (pacjent > 0)
            Pozycja("PACJENT").SetAsInteger(pacjent);
        ZapiszLinieZbioru(linie);
    }
    dm->PozycjeObrotuZapisz(linie);
    dm->PozycjaObrotuOtworz(FBiezacyDokumentObrotu);
    dm->ObrotyMagazynuOtworz(FBiezacyDokumentObrotu);
    dm->DekretujDokumentObrotu(FBiezacyDokumentObrotu);
}
