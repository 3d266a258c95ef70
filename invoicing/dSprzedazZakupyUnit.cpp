#include "invoicing/dSprzedazZakupyUnit.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"

#include "platform/core/KvnFormatSettings.h"

namespace {

using namespace KvnFieldTypes;
constexpr KvnFieldType C = KvnFieldType::Currency;

// The fields both the lines and the listing rows carry.
const KvnFieldSpec kPolaWspolne[] = {{"RokVatBiezacy", I, 0},
                                     {"VatOpis", S, 7},
                                     {"VatProcent", F, 0},
                                     {"OpisZakladu", S, 80},
                                     {"OpisAutomatu", S, 10},
                                     {"IdentPozCennika", S, 5},
                                     {"NazwaPozCennika", S, 60},
                                     {"KodProduktuKontr", S, 30},
                                     {"OpisProduktuKontr", S, 200},
                                     {"KodSwiadczenia", S, 20},
                                     {"OpisSwiadczenia", S, 200},
                                     {"OpisKorekty", S, 30},
                                     {"KomentarzKorekty", S, 60},
                                     {"CenaNetto", F, 0},
                                     {"CenaBrutto", F, 0},
                                     {"CenaBezBonifikaty", F, 0},
                                     {"Nazwa_Handlowa", S, 120},
                                     {"Producent", S, 120},
                                     {"SymbolProduktu", S, 40},
                                     {"Material", I, 0},
                                     {"Magazyn", I, 0},
                                     {"Seria", S, 40},
                                     {"Data_waznosci", DT, 0},
                                     {"WartoscWZ", F, 0},
                                     {"Cena_ewid_opak", F, 0},
                                     {"SP_netto", C, 0},
                                     {"SP_vat", C, 0},
                                     {"SP_brutto", C, 0}};

const KvnFieldSpec kPolaSpecyfikacji[] = {
    {"DlaUrzeduOpis", S, 30}, {"OpisERozliczenia", S, 100}, {"RodzajRozliczenia", S, 10}};

const KvnFieldSpec kPolaWykazu[] = {
    {"FR_NIP_wydruku", S, 13},   {"FR_Adres", S, 100},       {"OpisDokumentu", S, 40},
    {"OpisKontrahenta", S, 100}, {"NiezgodnoscStron", S, 1}, {"SP_ilosc", F, 0},
    {"SP_vat_koszty", C, 0},     {"TypPlatnosci", S, 1},     {"OpisTypuPlatnosci", S, 25}};

const QString kCalc = QStringLiteral("CALCULATE");

TKvnParamList* Stan(KvnDataSet& d) {
    auto* c = dynamic_cast<TKvnClientDataSet*>(&d);
    return c ? &c->KvnDataSetCustomState() : nullptr;
}
int StanLiczba(KvnDataSet& d, const char* klucz) {
    TKvnParamList* s = Stan(d);
    return s ? s->ReadAsInteger(kCalc, QString::fromLatin1(klucz), 0) : 0;
}
QString StanTekst(KvnDataSet& d, const char* klucz) {
    TKvnParamList* s = Stan(d);
    return s ? s->ReadAsString(kCalc, QString::fromLatin1(klucz)) : QString();
}
bool DlugiWykaz(KvnDataSet& d) {
    TKvnParamList* s = Stan(d);
    return s && s->ReadAsBoolean(kCalc, QStringLiteral("SPRZEDAZZAKUPY"), false);
}

// A field the dataset may lack (the listing's names of line columns differ).
KvnField* Pole(KvnDataSet& d, const char* name) {
    return d.FindField(QString::fromLatin1(name));
}
void Ustaw(KvnDataSet& d, const char* name, const QString& value) {
    if (KvnField* f = Pole(d, name))
        f->SetAsString(f->Size() > 0 ? value.left(f->Size()) : value);
}
void UstawLiczbe(KvnDataSet& d, const char* name, double value) {
    if (KvnField* f = Pole(d, name))
        f->SetAsFloat(value);
}
void UstawKwote(KvnDataSet& d, const char* name, KvnCurrency value) {
    if (KvnField* f = Pole(d, name))
        f->SetAsCurrency(value);
}
int L(KvnDataSet& d, const char* name) {
    const KvnField* f = Pole(d, name);
    return f ? f->AsInteger() : 0;
}
double R(KvnDataSet& d, const char* name) {
    const KvnField* f = Pole(d, name);
    return f ? f->AsFloat() : 0.0;
}
KvnCurrency K(KvnDataSet& d, const char* name) {
    const KvnField* f = Pole(d, name);
    return f ? f->AsCurrency() : KvnCurrency();
}
QString T(KvnDataSet& d, const char* name) {
    const KvnField* f = Pole(d, name);
    return f ? f->AsString().trimmed() : QString();
}

std::unique_ptr<TKvnSqlQuery> Zapytanie() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

// The rate fields of a VAT symbol in a year; the rate used by the prices (0 without a symbol).
double StawkaPozycji(KvnDataSet& d, int rokVat, const QString& typVat) {
    if (typVat.isEmpty())
        return 0;
    const QString opis = StawkaVat(rokVat, typVat);
    const double procent = TextToFloat(opis.trimmed(), 0);
    Ustaw(d, "VatOpis", opis);
    UstawLiczbe(d, "VatProcent", procent);
    if (KvnField* f = Pole(d, "RokVatBiezacy"))
        f->SetAsInteger(rokVat);
    return procent;
}

void Ceny(KvnDataSet& d, double stawka) {
    const double cena = R(d, "CENA");
    const QString typ = T(d, "TYPCENY");
    const double ilosc = R(d, "ILOSC");
    const double netto = typ == u"N" ? cena : RoundValue(cena * 100 / (stawka + 100), 4);
    UstawLiczbe(d, "CenaNetto", netto);
    const KvnCurrency brutto = K(d, "BRUTTO");
    UstawLiczbe(d, "CenaBrutto",
                ilosc > 0     ? RoundValue(brutto.ToDouble() / ilosc, 4)
                : typ == u"B" ? cena
                              : RoundValue((stawka + 100) * cena / 100, 4));
    const double bonifikata = R(d, "BONIFIKATA");
    UstawLiczbe(d, "CenaBezBonifikaty",
                bonifikata > 0 && bonifikata < 100 ? RoundValue(netto * 100 / (100 - bonifikata), 2) : netto);
    if (T(d, "AUTOMAT") == u"T")
        Ustaw(d, "OpisAutomatu", QStringLiteral("Automat"));
}

} // namespace

void DodajPolaSpecyfikacji(KvnDataSet& d) {
    AddFields(d, kPolaWspolne);
    AddFields(d, kPolaSpecyfikacji);
}

void DodajPolaWykazu(KvnDataSet& d) {
    AddFields(d, kPolaWspolne, KvnFieldKind::Calculated, KvnAddFields::Missing);
    AddFields(d, kPolaWykazu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void OpisyPozycjiSpecyfikacji(int AZaklad, int ARok, int AMiesiac, KvnDataSet& d, const QString& APodRodzaj) {
    auto q = Zapytanie();
    if (AZaklad > 0)
        Ustaw(d, "OpisZakladu", OpisObiektuZapytaniem(*q, QStringLiteral("M"), AZaklad));
    const int wmagazynie = L(d, "WMAGAZYNIE");
    const int produkt = L(d, "PRODUKT");
    const bool dlugi = DlugiWykaz(d);
    if (wmagazynie > 0 || produkt > 0) {
        const bool zeStanu = wmagazynie > 0;
        const QString sql =
            zeStanu
                ? QStringLiteral(
                      "SELECT P.Nazwa_handlowa, P.Producent, I.Klucz AS Indeks, I.Symbol, W.Zaklad, "
                      "W.Seria, W.Data_waznosci FROM WMagazynie W JOIN Produkty P ON P.Klucz = "
                      "W.Produkt LEFT JOIN Indeks I ON I.Klucz = P.Material WHERE W.Klucz = :k")
                : QStringLiteral("SELECT P.Nazwa_handlowa, P.Producent, I.Klucz AS Indeks, I.Symbol FROM "
                                 "Produkty P LEFT JOIN Indeks I ON I.Klucz = P.Material WHERE P.Klucz = :k");
        if (Czytaj(*q, sql, zeStanu ? wmagazynie : produkt)) {
            const QString nazwa = Tekst(*q, "NAZWA_HANDLOWA");
            const QString producent = Tekst(*q, "PRODUCENT");
            Ustaw(d, "Nazwa_Handlowa", nazwa);
            Ustaw(d, "Producent", producent);
            QString opis = nazwa;
            AddText(opis, QStringLiteral(", "), producent);
            Ustaw(d, "NazwaPozCennika", opis);
            Ustaw(d, "SymbolProduktu", Tekst(*q, "SYMBOL"));
            if (KvnField* f = Pole(d, "Material"))
                f->SetAsInteger(q->FieldByName(QStringLiteral("INDEKS")).AsInteger());
            if (zeStanu) {
                if (KvnField* f = Pole(d, "Magazyn"))
                    f->SetAsInteger(q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger());
                Ustaw(d, "Seria", Tekst(*q, "SERIA"));
                const QDateTime waznosc = q->FieldByName(QStringLiteral("DATA_WAZNOSCI")).AsDateTime();
                if (KvnField* f = Pole(d, "Data_waznosci");
                    f && waznosc.isValid() && waznosc.date() > QDate(1899, 12, 30))
                    f->SetAsDateTime(waznosc);
            }
        }
        if (const int po = L(d, "POZYCJAOBROTU");
            po > 0 &&
            Czytaj(*q, QStringLiteral("SELECT Wartosc, OrygWartosc FROM PozycjaObrotu WHERE Klucz = :k"),
                   po)) {
            const double wz = RoundValue(q->FieldByName(QStringLiteral("WARTOSC")).AsFloat() -
                                             q->FieldByName(QStringLiteral("ORYGWARTOSC")).AsFloat(),
                                         2);
            UstawLiczbe(d, "WartoscWZ", wz);
            if (const double ilosc = R(d, "ILOSC"); ilosc > 0)
                UstawLiczbe(d, "Cena_ewid_opak", RoundValue(wz / ilosc, 4));
        }
    } else if (const int poz = L(d, "POZYCJACENNIKA"); poz >= 1) {
        if (Czytaj(*q, QStringLiteral("SELECT Ident, Nazwa FROM CenySprzedazy WHERE Klucz = :k"), poz)) {
            Ustaw(d, "IdentPozCennika", Tekst(*q, "IDENT"));
            Ustaw(d, "NazwaPozCennika", Tekst(*q, "NAZWA"));
        }
    } else if (const int proc = L(d, "PROCEDURA"); proc >= 1) {
        if (Czytaj(*q, QStringLiteral("SELECT Nazwa FROM Procedury WHERE Klucz = :k"), proc))
            Ustaw(d, "NazwaPozCennika", Tekst(*q, "NAZWA"));
    } else if (const int pu = L(d, "PRODUKT_UMOWY"); pu >= 1) {
        if (!dlugi) {
            q->SQL = {
                QStringLiteral("SELECT FIRST 1 PK.Kod_prod, PK.Nazwa_prod FROM Produkty_umowy PU"),
                QStringLiteral("JOIN Produkty_kontraktu PK ON PK.Kod_prod = PU.Kod_prod AND PK.Rok = :r"),
                QStringLiteral("WHERE PU.Klucz = :k AND PU.Miesiac = :m")};
            q->Params = {ARok, pu, AMiesiac};
            try {
                q->Open();
                if (!q->IsEmpty()) {
                    const QString kod = Tekst(*q, "KOD_PROD");
                    const QString nazwa = Tekst(*q, "NAZWA_PROD");
                    Ustaw(d, "NazwaPozCennika", nazwa);
                    Ustaw(d, "KodProduktuKontr", kod);
                    Ustaw(d, "OpisProduktuKontr", kod + QStringLiteral(": ") + nazwa);
                }
            } catch (const std::exception&) {
                // A contract product without its contract tables names nothing.
            }
            q->Close();
            if (const int sw = L(d, "SWIADCZENIE");
                sw > 0 &&
                Czytaj(*q, QStringLiteral("SELECT Symbol, Nazwa FROM Swiadczenia WHERE Klucz = :k"), sw)) {
                Ustaw(d, "KodSwiadczenia", Tekst(*q, "SYMBOL"));
                Ustaw(d, "OpisSwiadczenia", Tekst(*q, "SYMBOL") + QStringLiteral(": ") + Tekst(*q, "NAZWA"));
            }
        }
    } else if (L(d, "CENNIK") == -1) {
        Ustaw(d, "NazwaPozCennika", QStringLiteral("Przedpłata"));
    }
    if (dlugi)
        return;
    Ustaw(d, "KomentarzKorekty", QStringLiteral("Powinno być"));
    Ustaw(d, "OpisKorekty", {});
    const int dokument = L(d, "DOKUMENT");
    const int lp = L(d, "LP");
    if (APodRodzaj != u"ZAL") {
        if (const int lpo = L(d, "LPORYGINALU"); lpo > 0) {
            Ustaw(d, "OpisKorekty", QStringLiteral("Pozycja %1 oryginału").arg(lpo));
            Ustaw(d, "KomentarzKorekty", QStringLiteral("W oryginale było"));
        } else if (dokument > 0 && lp > 0) {
            q->SQL = {
                QStringLiteral("SELECT FIRST 1 D.Zaklad, D.Definicja, D.Rok, D.Miesiac, D.Oryginal, D.Typ,"),
                QStringLiteral(
                    "  D.Typ_dokum, D.Nr_dokum FROM DokumentyKsiegowe D WHERE D.VatOrygKlucz = :d"),
                QStringLiteral("  AND EXISTS(SELECT 1 FROM SpecyfikacjaFaktury S WHERE S.Dokument = D.Klucz"),
                QStringLiteral("    AND S.LpOryginalu = :lp) ORDER BY D.Klucz")};
            q->Params = {dokument, lp};
            q->Open();
            if (!q->IsEmpty())
                Ustaw(d, "OpisKorekty", QStringLiteral("Korekta w ") + NumerDokumentuZRekordu(*q, true));
            q->Close();
        }
        return;
    }
    Ustaw(d, "KomentarzKorekty",
          L(d, "CENNIK") == -1
              ? QStringLiteral("Przedpłaty na wymienione towary/usługi")
              : QStringLiteral("Towary/usługi, na które wystawiana jest faktura zaliczkowa"));
    if (lp > 0) {
        q->SQL = {QStringLiteral(
            "SELECT SUM(Brutto) AS S FROM SpecyfikacjaFaktury WHERE Fra_zal = :d AND Lp_zal = :lp")};
        q->Params = {dokument, lp};
        q->Open();
        const KvnCurrency suma = AsCurrency(q->FieldByName(QStringLiteral("S")));
        q->Close();
        if (suma < KvnCurrency())
            Ustaw(d, "OpisKorekty",
                  QStringLiteral("Rozliczono ") +
                      QString::number((-suma).ToDouble(), 'f', 2)
                          .replace(u'.', KvnFormatSettings::Current().DecimalSeparator()) +
                      QStringLiteral(" zł"));
    }
}

void SpecyfikacjaFakturyOblicz(KvnDataSet& d) {
    const int rokDokumentu = StanLiczba(d, "ROKDOKUMENTU");
    const int rokVat = L(d, "ROKVAT") > 0 ? L(d, "ROKVAT") : rokDokumentu;
    OpisyPozycjiSpecyfikacji(L(d, "ZAKLAD"), StanLiczba(d, "ROKNFZ"), StanLiczba(d, "MIESIACNFZ"), d,
                             StanTekst(d, "PODRODZAJ"));
    const double stawka = StawkaPozycji(d, rokVat, T(d, "TYPVAT"));
    if (const QString dla = T(d, "DLAURZEDU"); !dla.isEmpty())
        Ustaw(d, "DlaUrzeduOpis",
              PodmiotParams(L(d, "PODMIOT_FINANSOWY")).ReadAsString(QStringLiteral("VatDlaUrzedu"), dla));
    Ceny(d, stawka);
    const qint64 znak = L(d, "LPORYGINALU") != 0 ? -1 : 1;
    UstawKwote(d, "SP_netto", K(d, "NETTO") * znak);
    UstawKwote(d, "SP_vat", K(d, "VAT") * znak);
    UstawKwote(d, "SP_brutto", K(d, "BRUTTO") * znak);
    if (const int e = L(d, "EROZLICZENIE"); e > 0) {
        auto q = Zapytanie();
        if (Czytaj(*q,
                   QStringLiteral(
                       "SELECT P.Nazwisko, P.Imie, E.Dzialanie FROM ERozliczenia E LEFT JOIN Pacjenci P ON "
                       "P.Klucz = E.Pacjent WHERE E.Klucz = :k"),
                   e)) {
            Ustaw(d, "OpisERozliczenia", Tekst(*q, "NAZWISKO") + u' ' + Tekst(*q, "IMIE"));
            Ustaw(d, "RodzajRozliczenia", Tekst(*q, "DZIALANIE"));
        }
    }
}

void WykazDokumentowSprzedazyZakupuOblicz(KvnDataSet& d) {
    const bool dlugi = DlugiWykaz(d);
    auto q = Zapytanie();
    QString numer =
        NumerDokumentuKsiegowego(q.get(), L(d, "ZAKLAD"), L(d, "DEFINICJA"), L(d, "ROK"), L(d, "MIESIAC"),
                                 L(d, "ORYGINAL"), T(d, "TYP"), T(d, "TYP_DOKUM"), T(d, "NR_DOKUM"));
    if (T(d, "VATKOREKTA") == u"T")
        numer += QStringLiteral("/K");
    Ustaw(d, "OpisDokumentu", numer);
    if (!dlugi) {
        QString nip = T(d, "FR_NIP");
        if (nip.isEmpty() && L(d, "FR_CENTRALA") > 0 &&
            Czytaj(*q, QStringLiteral("SELECT Nip FROM Firmy WHERE Klucz = :k"), L(d, "FR_CENTRALA")))
            nip = Tekst(*q, "NIP");
        Ustaw(d, "FR_NIP_wydruku", nip);
    }
    const QString typPlatnosci =
        TKvnParamList(T(d, "DANE")).ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("TypPlatnosci"));
    Ustaw(d, "TypPlatnosci", typPlatnosci);
    if (!typPlatnosci.isEmpty())
        Ustaw(d, "OpisTypuPlatnosci",
              PodmiotParams(L(d, "PODMIOT_FINANSOWY"))
                  .ReadAsString(QStringLiteral("TypyPlatnosci"), typPlatnosci));
    const bool nfz = L(d, "ROK_ROZL_NFZ") > 0;
    const int rok = dlugi ? 0 : nfz ? L(d, "ROK_ROZL_NFZ") : L(d, "ROK");
    const int miesiac = dlugi ? 0 : nfz ? L(d, "MIESIAC_ROZL_NFZ") : L(d, "MIESIAC");
    OpisyPozycjiSpecyfikacji(L(d, "ZAKLAD_1"), rok, miesiac, d, dlugi ? QString() : T(d, "DF_PODRODZAJ"));
}

void WykazDokumentowOblicz(KvnDataSet& d) {
    WykazDokumentowSprzedazyZakupuOblicz(d);
    const qint64 znak = L(d, "LPORYGINALU") > 0 ? -1 : 1;
    UstawLiczbe(d, "SP_ilosc", R(d, "ILOSC") * double(znak));
    UstawKwote(d, "SP_netto", K(d, "NETTO_1") * znak);
    UstawKwote(d, "SP_vat", K(d, "VAT_1") * znak);
    UstawKwote(d, "SP_vat_koszty", K(d, "VAT_KOSZTY") * znak);
    UstawKwote(d, "SP_brutto", K(d, "BRUTTO") * znak);
    Ustaw(d, "NiezgodnoscStron",
          (K(d, "WINIEN") - K(d, "MA")).Rounded() != KvnCurrency() ? QStringLiteral("?") : QString());
    QString osoba = (T(d, "NAZWISKO") + u' ' + T(d, "IMIE")).trimmed();
    Ustaw(d, "OpisKontrahenta", osoba + T(d, "FR_NAZWA"));
    const int rokVat = L(d, "ROKVAT_1") > 0 ? L(d, "ROKVAT_1")
                       : L(d, "ROKVAT") > 0 ? L(d, "ROKVAT")
                                            : L(d, "ROK");
    Ceny(d, StawkaPozycji(d, rokVat, T(d, "TYPVAT")));
}
