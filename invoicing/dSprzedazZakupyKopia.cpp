#include "invoicing/dSprzedazZakupy.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "stores/MagFunc.h"
#include "stores/oMagazynu.h"

#include <QScopeGuard>

#include <memory>
#include <utility>
#include <vector>

// The lines of a correction (each line of the corrected invoice mirrored, then repeated as the
// line the user changes) and of a copy of another invoice.

namespace {

// The stock documents of the source in the order its lines first name them, each with its key.
using TMapa = std::vector<std::pair<int, int>>;
int* Wpis(TMapa& m, int klucz) {
    for (auto& [k, v] : m)
        if (k == klucz)
            return &v;
    return nullptr;
}

} // namespace

struct TdmSprzedazZakupy::TKopia {
    bool ZerujKorekte = false;
    TMapa Korekty;
    TMapa Stany;
};

void TdmSprzedazZakupy::KopiujSpecyfikacjeFaktury(bool ZerujKorekte, bool kopiowanie, bool tylkoOryginal,
                                                  int AZrodlo) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const int zrodlo = kopiowanie ? AZrodlo : Liczba(h, "VATORYGKLUCZ");
    if (zrodlo <= 0)
        return;
    auto q = db.NewQuery();
    if (Czytaj(*q,
               QStringLiteral(
                   "SELECT Umowa_nfz, Kapitacja, Rok_rozl_nfz, Miesiac_rozl_nfz, Typ_rach_nfz, Oddzial_nfz "
                   "FROM DokumentyKsiegowe WHERE Klucz = :k"),
               zrodlo) &&
        q->FieldByName(QStringLiteral("UMOWA_NFZ")).AsInteger() > 0) {
        DoEdycji(h);
        for (const char* k :
             {"UMOWA_NFZ", "KAPITACJA", "ROK_ROZL_NFZ", "MIESIAC_ROZL_NFZ", "TYP_RACH_NFZ", "ODDZIAL_NFZ"})
            PoleZbioru(h, k).SetAsVariant(q->FieldByName(QString::fromLatin1(k)).Value());
        m_dk->DokumentyZapisz();
    }
    q->Close();
    TKvnDataSetProvider* prv = nullptr;
    QObject wlasciciel;
    TKvnClientDataSet* zr = NowyZbiorRejestru(&wlasciciel, QStringLiteral("ZrodloSpecyfikacji"), prv);
    zr->QuickExecSQL(
        {QStringLiteral("SELECT * FROM SpecyfikacjaFaktury WHERE Dokument = :d AND LpOryginalu IS NULL"),
         QStringLiteral("ORDER BY Lp")},
        {zrodlo});
    if (zr->IsEmpty())
        return;
    if (kopiowanie)
        for (zr->First(); !zr->Eof(); zr->Next())
            if (Liczba(*zr, "WMAGAZYNIE") > 0)
                throw EKvnError(
                    QStringLiteral("Faktura zawiera pozycje magazynowe - kopiowanie nie jest możliwe"));

    TKvnClientDataSet& s = *m_spec;
    h.DisableControls();
    s.DisableControls();
    const bool obliczaneN = h.AutoCalcFields();
    const bool obliczaneS = s.AutoCalcFields();
    h.SetAutoCalcFields(false);
    s.SetAutoCalcFields(false);
    ZmianyIlosciCeny = ZmianyOpak = ZmianyWartosci = ZmianyVat = ImportSpecyfikacji = true;
    TKopia kopia;
    kopia.ZerujKorekte = ZerujKorekte;
    const auto koniec = qScopeGuard([&] {
        ZmianyIlosciCeny = ZmianyOpak = ZmianyWartosci = ZmianyVat = ImportSpecyfikacji = false;
        BlokadaWaluty = false;
        s.EnableControls();
        h.EnableControls();
        s.SetAutoCalcFields(obliczaneS);
        h.SetAutoCalcFields(obliczaneN);
        OdczytajNaglowek();
    });
    DoEdycji(h);
    const bool korekta = !kopiowanie;
    for (zr->First(); !zr->Eof(); zr->Next()) {
        if (korekta)
            BlokadaWaluty = true;
        KopiujPozycjeSpecyfikacji(kopia, *zr, korekta);
        BlokadaWaluty = false;
        const int r = Liczba(*zr, "OBROTYMAGAZYNU");
        if (!korekta || r <= 0)
            continue;
        if (Tekst(*zr, "ZDJETOZESTANU") != u"T") {
            if (Wpis(kopia.Korekty, r))
                continue;
            const auto kor = db.QuickExecSQL(
                *q,
                {QStringLiteral(
                    "SELECT FIRST 1 Klucz FROM ObrotyMagazynu WHERE OrygKlucz = :r ORDER BY Klucz")},
                {r}, QStringLiteral("KLUCZ"));
            if (!kor || kor->IsNull()) {
                TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
                dm.ObrotyMagazynuOtworz(r);
                throw EKvnError(QStringLiteral("Brak dokumentu korygującego do ") +
                                NumerDokumentuMagazynowego(*dm.ObrotyMagazynu()) + QStringLiteral("\n\r") +
                                QStringLiteral("na podstawie którego utworzono oryginalne pozycje faktury"));
            }
            kopia.Korekty.emplace_back(r, kor->AsInteger());
        } else if (!Wpis(kopia.Stany, r)) {
            kopia.Stany.emplace_back(r, Liczba(*zr, "WMAGAZYNIE"));
        }
    }
    if (korekta && !tylkoOryginal) {
        const bool sprzedaz = Tekst(h, "TYP") == u"F";
        for (auto& [r, wpis] : kopia.Stany) {
            int magazyn = 0;
            if (Czytaj(*q, QStringLiteral("SELECT Zaklad FROM WMagazynie WHERE Klucz = :k"), wpis))
                magazyn = q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
            q->Close();
            ZamknijMiesiacMagazynu(magazyn);
            m_objMagazynu->SetPrzych_rozch(sprzedaz ? QStringLiteral("-") : QStringLiteral("+"));
            m_objMagazynu->SetTyp_dokum(sprzedaz ? QStringLiteral("WZ") : QStringLiteral("PZ"));
            m_objMagazynu->SetPodTyp_dokum(QStringLiteral("XXX"));
            TObrotFaktury obrot;
            obrot.Faktura = Liczba(h, "KLUCZ");
            obrot.DataWyst = Data(h, "DATA_REJ");
            obrot.Opis = Tekst(h, "OPIS");
            obrot.Firma = Liczba(h, "FIRMA");
            obrot.OrygKlucz = r;
            TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
            const int nowy = dm.ObrotyMagazynuAppend(0, obrot);
            dm.PobierzPozycjeOryginalu(nowy);
            wpis = nowy;
        }
        for (zr->First(); !zr->Eof(); zr->Next())
            KopiujPozycjeSpecyfikacji(kopia, *zr, false);
    }
    DoEdycji(h);
    m_dk->DokumentyZapisz();
}

void TdmSprzedazZakupy::KopiujPozycjeSpecyfikacji(TKopia& k, const KvnDataSet& zr, bool AByl) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    TKvnClientDataSet& s = *m_spec;
    NowaPozSpecyfikacji(0, false);
    if (AByl)
        PoleZbioru(s, "LPORYGINALU").SetAsInteger(Liczba(zr, "LP"));
    for (const char* n :
         {"CENNIK", "POZYCJACENNIKA", "OPIS", "DANE", "FRA_ZAL", "LP_ZAL", "JM", "SWW", "TYPVAT", "VATTYP",
          "DLAURZEDU", "WIERSZVAT7", "TYPCENY", "NARZUTY", "KAPITACJA_NFZ", "DOPLATA_PACJ", "WAGA_NFZ"})
        PoleZbioru(s, n).SetAsVariant(PoleZbioru(zr, n).AsVariant());
    for (const char* n : {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"})
        if (Liczba(zr, n) > 0)
            PoleZbioru(s, n).SetAsInteger(Liczba(zr, n));
    for (const char* n : {"ZAKLAD", "PRODUKT_UMOWY", "WYROZNIK_NFZ", "SWIADCZENIE", "AUTOMAT"})
        if (!PoleZbioru(zr, n).IsNull())
            PoleZbioru(s, n).SetAsVariant(PoleZbioru(zr, n).AsVariant());
    // A write with the recalculation of its field, the other guards staying as they were.
    const auto zPrzeliczeniem = [this](const std::function<void()>& zapis) {
        const bool i = ImportSpecyfikacji, c = ZmianyIlosciCeny, w = ZmianyWartosci, v = ZmianyVat,
                   o = ZmianyOpak;
        ImportSpecyfikacji = ZmianyIlosciCeny = ZmianyWartosci = ZmianyVat = ZmianyOpak = false;
        const auto przywroc = qScopeGuard([&] {
            ImportSpecyfikacji = i;
            ZmianyIlosciCeny = c;
            ZmianyWartosci = w;
            ZmianyVat = v;
            ZmianyOpak = o;
        });
        zapis();
    };
    const int r = Liczba(zr, "OBROTYMAGAZYNU");
    const bool zeStanu = Tekst(zr, "ZDJETOZESTANU") == u"T";
    bool kwoty = true;
    if (Liczba(zr, "WMAGAZYNIE") > 0) {
        for (const char* n : {"WMAGAZYNIE", "ILOSC_W_OPAK", "JM_EWID"})
            PoleZbioru(s, n).SetAsVariant(PoleZbioru(zr, n).AsVariant());
        const auto pierwszaKorekty = [&db](int AOrygKlucz, int AObrot, double* AIlosc) {
            auto q = db.NewQuery();
            q->SQL = {QStringLiteral("SELECT FIRST 1 Klucz, Ilosc FROM PozycjaObrotu WHERE OrygKlucz = :o"),
                      QStringLiteral("  AND ObrotyMagazynu = :d ORDER BY Klucz")};
            q->Params = {AOrygKlucz, AObrot};
            q->Open();
            if (q->IsEmpty())
                return 0;
            if (AIlosc)
                *AIlosc = q->FieldByName(QStringLiteral("ILOSC")).AsFloat();
            return q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        };
        if (!AByl && !zeStanu && r > 0) {
            const int korekta = Wpis(k.Korekty, r) ? *Wpis(k.Korekty, r) : 0;
            PoleZbioru(s, "OBROTYMAGAZYNU").SetAsInteger(korekta);
            if (PoleZbioru(zr, "WLT_CENA").AsFloat() > 0)
                zPrzeliczeniem(
                    [&] { PoleZbioru(s, "WLT_CENA").SetAsFloat(PoleZbioru(zr, "WLT_CENA").AsFloat()); });
            else
                PoleZbioru(s, "CENA").SetAsFloat(PoleZbioru(zr, "CENA").AsFloat());
            PoleZbioru(s, "BONIFIKATA").SetAsFloat(PoleZbioru(zr, "BONIFIKATA").AsFloat());
            double ilosc = 0;
            const int pozycja = pierwszaKorekty(Liczba(zr, "POZYCJAOBROTU"), korekta, &ilosc);
            zPrzeliczeniem([&] {
                if (pozycja > 0)
                    PoleZbioru(s, "POZYCJAOBROTU").SetAsInteger(pozycja);
                PoleZbioru(s, "ILOSC_EWID").SetAsFloat(ilosc);
            });
            PoleZbioru(s, "ZDJETOZESTANU").SetAsString(QStringLiteral("N"));
            kwoty = false;
        } else if (!AByl && zeStanu) {
            const int obrot = Wpis(k.Stany, r) ? *Wpis(k.Stany, r) : 0;
            PoleZbioru(s, "OBROTYMAGAZYNU").SetAsInteger(obrot);
            if (const int pozycja = pierwszaKorekty(Liczba(zr, "POZYCJAOBROTU"), obrot, nullptr); pozycja > 0)
                PoleZbioru(s, "POZYCJAOBROTU").SetAsInteger(pozycja);
            PoleZbioru(s, "ZDJETOZESTANU").SetAsString(QStringLiteral("T"));
            PoleZbioru(s, "ILOSC_EWID").SetAsVariant(PoleZbioru(zr, "ILOSC_EWID").AsVariant());
        } else {
            if (r > 0)
                PoleZbioru(s, "OBROTYMAGAZYNU").SetAsInteger(r);
            PoleZbioru(s, "POZYCJAOBROTU").SetAsVariant(PoleZbioru(zr, "POZYCJAOBROTU").AsVariant());
            PoleZbioru(s, "ZDJETOZESTANU").SetAsString(QStringLiteral("N"));
            PoleZbioru(s, "ILOSC_EWID").SetAsVariant(PoleZbioru(zr, "ILOSC_EWID").AsVariant());
        }
    }
    if (kwoty) {
        const bool zerowa = !AByl && k.ZerujKorekte;
        PoleZbioru(s, "ILOSC").SetAsFloat(zerowa ? 0.0 : PoleZbioru(zr, "ILOSC").AsFloat());
        if (!AByl && PoleZbioru(zr, "WLT_CENA").AsFloat() > 0)
            zPrzeliczeniem(
                [&] { PoleZbioru(s, "WLT_CENA").SetAsFloat(PoleZbioru(zr, "WLT_CENA").AsFloat()); });
        else
            PoleZbioru(s, "CENA").SetAsFloat(PoleZbioru(zr, "CENA").AsFloat());
        PoleZbioru(s, "BONIFIKATA").SetAsFloat(PoleZbioru(zr, "BONIFIKATA").AsFloat());
        if (zerowa) {
            for (const char* n : {"NETTO", "VAT", "BRUTTO"})
                PoleZbioru(s, n).SetAsCurrency({});
        } else if (!AByl && PoleZbioru(zr, "WLT_NETTO").AsCurrency() > KvnCurrency()) {
            zPrzeliczeniem(
                [&] { PoleZbioru(s, "WLT_NETTO").SetAsCurrency(PoleZbioru(zr, "WLT_NETTO").AsCurrency()); });
        } else {
            for (const char* n : {"NETTO", "VAT", "BRUTTO"})
                PoleZbioru(s, n).SetAsCurrency(PoleZbioru(zr, n).AsCurrency());
        }
        if (AByl) {
            PoleZbioru(s, "WLT_CENA").SetAsVariant(PoleZbioru(zr, "WLT_CENA").AsVariant());
            PoleZbioru(s, "WLT_NETTO").SetAsVariant(PoleZbioru(zr, "WLT_NETTO").AsVariant());
        }
    }
    SpecyfikacjaFakturyZapisz();
}
