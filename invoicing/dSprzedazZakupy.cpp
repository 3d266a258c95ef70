#include "invoicing/dSprzedazZakupy.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFunc.h"
#include "invoicing/dSprzedazZakupyUnit.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "stores/oMagazynu.h"

#include <QScopeGuard>

#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace {

const QString kNowaLinia = QStringLiteral("\n\r");

// An amount written as the fixed-point value it is stored in: rounded to 2 places first.
void UstawKwote(KvnDataSet& d, const char* name, double value) {
    PoleZbioru(d, name).SetAsCurrency(KvnCurrency::FromDouble(RoundValue(value, 2)));
}

// A guard switched on for the scope and off afterwards, also when an error passes.
struct Straz {
    bool& flaga;
    explicit Straz(bool& f) : flaga(f) { flaga = true; }
    ~Straz() { flaga = false; }
};

} // namespace

TdmSprzedazZakupy::TdmSprzedazZakupy(QObject* parent) : QObject(parent) {
    m_spec = NowyZbiorRejestru(this, QStringLiteral("SpecyfikacjaFaktury"), m_prvSpec);
    m_spec->KvnCalcMode = kvncmOnDataSet;
    DodajPolaSpecyfikacji(*m_spec);
    m_spec->OnCalcFields = [this](KvnDataSet& d) { SpecyfikacjaFakturyOblicz(d); };
    m_spec->AfterOpen = [this](KvnDataSet& d) { UstawZdarzeniaPol(d); };
    m_spec->BeforeInsert = [this](KvnDataSet&) {
        if (!m_przenumerowanie)
            UstawKontekst(false);
    };
    m_spec->AfterInsert = [this](KvnDataSet&) {
        if (!m_przenumerowanie)
            SpecyfikacjaDoRekordu(m_rekord);
    };
    m_spec->BeforeEdit = [this](KvnDataSet& d) {
        if (m_przenumerowanie)
            return;
        if (Tekst(d, "AUTOMAT") == u"T" && !TworzenieSpecyfikacjiNFZ &&
            !QuestionLines({QStringLiteral("UWAGA"),
                            QStringLiteral("To jest faktura utwozona automatcznie dla NFZ"),
                            QStringLiteral("Czy na pewno ją poprawiać ?")}))
            throw EKvnAbort();
        SpecyfikacjaDoRekordu(m_rekord);
        UstawKontekst(false);
    };
    m_spec->BeforePost = [this](KvnDataSet& d) {
        if (!m_przenumerowanie)
            PrzedZapisem(d);
    };
    m_spec->AfterPost = [this](KvnDataSet&) {
        if (!m_przenumerowanie && !PozycjaLiczona())
            OdczytajNaglowek();
    };
    m_spec->BeforeDelete = [this](KvnDataSet& d) {
        if (!m_przenumerowanie)
            PrzedUsunieciem(d);
    };
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazDokumentow"), m_prvWykaz);
    m_wykaz->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWykazu(*m_wykaz);
    m_wykaz->OnCalcFields = [](KvnDataSet& d) { WykazDokumentowOblicz(d); };
}

TdmSprzedazZakupy::~TdmSprzedazZakupy() = default;

void TdmSprzedazZakupy::SetdmDokumentyKsiegowe(TdmDokumentyKsiegowe* value) {
    m_dk = value;
}

void TdmSprzedazZakupy::SetobjMagazynu(TobjMagazynu* value) {
    m_objMagazynu = value;
}

TdmDokumentyMagazynowe* TdmSprzedazZakupy::dmDokumentyMagazynowe() const {
    return m_objMagazynu ? m_objMagazynu->dmDokumentyMagazynowe() : nullptr;
}

// --- The header and the definition ---------------------------------------------------------------

QString TdmSprzedazZakupy::TypNaglowka() const {
    return Tekst(m_dk->DokumentyKsiegowe(), QStringLiteral("TYP"));
}

bool TdmSprzedazZakupy::Zaliczkowa() const {
    return m_dk && m_dk->OpisDefDokksiegowego() && m_dk->OpisDefDokksiegowego()->PodRodzaj == u"ZAL";
}

bool TdmSprzedazZakupy::Walutowa() const {
    return m_dk && m_dk->OpisDefDokksiegowego() && m_dk->OpisDefDokksiegowego()->Waluta;
}

bool TdmSprzedazZakupy::PozycjaLiczona() const {
    return !Zaliczkowa() || LiczbaJesliJest(*m_spec, QStringLiteral("CENNIK")) == -1;
}

void TdmSprzedazZakupy::OdczytajNaglowek() {
    TKvnClientDataSet* h = m_dk->DokumentyKsiegowe();
    if (MaWiersz(h) && !Edytowany(*h))
        h->Refresh();
}

void TdmSprzedazZakupy::UstawKontekst(bool AWszystko) {
    TKvnParamList& stan = m_spec->KvnDataSetCustomState();
    const QString c = QStringLiteral("CALCULATE");
    if (AWszystko) {
        stan.ClearAll();
        stan.WriteAsInteger(c, QStringLiteral("ROKDOKUMENTU"), m_dk->Rok());
    }
    const TKvnClientDataSet* h = m_dk->DokumentyKsiegowe();
    const bool nfz = Liczba(h, QStringLiteral("ROK_ROZL_NFZ")) > 0;
    stan.WriteAsInteger(c, QStringLiteral("ROKNFZ"),
                        Liczba(h, nfz ? QStringLiteral("ROK_ROZL_NFZ") : QStringLiteral("ROK")));
    stan.WriteAsInteger(c, QStringLiteral("MIESIACNFZ"),
                        Liczba(h, nfz ? QStringLiteral("MIESIAC_ROZL_NFZ") : QStringLiteral("MIESIAC")));
    stan.WriteAsString(c, QStringLiteral("PODRODZAJ"),
                       m_dk->OpisDefDokksiegowego() ? m_dk->OpisDefDokksiegowego()->PodRodzaj : QString());
}

// --- Opening and the line's life -----------------------------------------------------------------

void TdmSprzedazZakupy::SpecyfikacjaFakturyOtworz(int AKlucz, bool ALast) {
    UstawKontekst(true);
    m_spec->Close();
    m_spec->QuickExecSQL(
        {QStringLiteral("SELECT * FROM SpecyfikacjaFaktury WHERE Dokument = :d ORDER BY Lp")}, {AKlucz});
    if (ALast)
        m_spec->Last();
}

int TdmSprzedazZakupy::BiezaceLpSpecyfikacji(int dok) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    const auto lp = TdmDataBase::GlobalRequired().QuickExecSQL(
        *q, {QStringLiteral("SELECT MAX(Lp) AS LP FROM SpecyfikacjaFaktury WHERE Dokument = :d")}, {dok},
        QStringLiteral("LP"));
    int wynik = (lp && !lp->IsNull() ? lp->AsInteger() : 0) + 1;
    // Lines appended and not yet applied count too.
    if (m_spec->Active())
        for (int i = 1; i <= m_spec->RecordCount(); ++i) {
            m_spec->SetRecNo(i);
            wynik = std::max(wynik, Liczba(*m_spec, "LP") + 1);
        }
    return wynik;
}

void TdmSprzedazZakupy::NowaPozSpecyfikacji(int lp, bool DisableCalc) {
    TKvnClientDataSet& s = *m_spec;
    const TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const int dokument = Liczba(h, "KLUCZ");
    if (lp < 1)
        lp = BiezaceLpSpecyfikacji(dokument);
    s.Append();
    if (DisableCalc)
        s.SetAutoCalcFields(false);
    PoleZbioru(s, "DOKUMENT").SetAsInteger(dokument);
    PoleZbioru(s, "PODMIOT_FINANSOWY").SetAsInteger(m_dk->Podmiot());
    PoleZbioru(s, "LP").SetAsInteger(lp);
    PoleZbioru(s, "ROK").SetAsInteger(Liczba(h, "ROK"));
    PoleZbioru(s, "MIESIAC").SetAsInteger(Liczba(h, "MIESIAC"));
    if (const int r = Liczba(h, "ROKVAT"); r > 0)
        PoleZbioru(s, "ROKVAT").SetAsInteger(r);
    if (const int z = Liczba(h, "ZAKLAD"); z > 0)
        PoleZbioru(s, "ZAKLAD").SetAsInteger(z);
    PoleZbioru(s, "TYPCENY").SetAsString(QStringLiteral("N"));
    for (const char* k : {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"})
        if (const int v = Liczba(h, k); v != 0)
            PoleZbioru(s, k).SetAsInteger(v);
    PoleZbioru(s, "DO_FRY").SetAsString(QStringLiteral("T"));
    PoleZbioru(s, "VATTYP").SetAsString(Tekst(h, "VATTYP"));
    const bool sprzedaz = m_dk->OpisDefDokksiegowego() && m_dk->OpisDefDokksiegowego()->DotyczySprzedazy();
    PoleZbioru(s, "DLAURZEDU").SetAsString(sprzedaz ? QStringLiteral("FP") : QStringLiteral("ZP"));
    SpecyfikacjaDoRekordu(m_rekord);
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyZapisz() {
    if (Edytowany(*m_spec))
        m_spec->Post();
    if (m_spec->ChangeCount() > 0)
        m_spec->ApplyUpdates(0);
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyAnuluj() {
    KvnRegisterDataSet(this, *m_spec).Cancel();
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyUsun() {
    if (!MaWiersz(*m_spec))
        return;
    m_usuwanyObrot = 0;
    m_usuwanaPozycja = 0;
    m_spec->Delete();
    PoUsunieciu();
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyWyczysc() {
    if (m_spec->Active())
        m_spec->Close();
}

// --- The field rules -----------------------------------------------------------------------------

double TdmSprzedazZakupy::ProcentStawki() const {
    const int rok = Liczba(*m_spec, "ROKVAT") > 0 ? Liczba(*m_spec, "ROKVAT") : m_dk->Rok();
    const QString typ = Tekst(*m_spec, "TYPVAT");
    return typ.isEmpty() ? 0.0 : ProcentVat(rok, typ);
}

bool TdmSprzedazZakupy::WalutaLiczona(const KvnDataSet& d) const {
    if (BlokadaWaluty || Tekst(d, "DO_FRY") == u"N" || !Walutowa())
        return false;
    const int c = Liczba(d, "CENNIK");
    return c >= 0 || c == -10 || c == -12;
}

void TdmSprzedazZakupy::UstawZdarzeniaPol(KvnDataSet& d) {
    const auto waga = [&d] {
        const double w = LiczbaRzeczywista(d, "WAGA_NFZ");
        return w != 0 ? w : 1.0;
    };
    const auto wartoscZCeny = [this, &d] {
        if (ZmianyIlosciCeny || ImportSpecyfikacji)
            return;
        Straz s(ZmianyIlosciCeny);
        const double cena = LiczbaRzeczywista(d, "CENA");
        const double ilosc = LiczbaRzeczywista(d, "ILOSC");
        const double w = LiczbaRzeczywista(d, "WAGA_NFZ");
        const double wartosc =
            w != 0 ? RoundValue(ilosc * RoundValue(cena * w, 2), 2) : RoundValue(ilosc * cena, 2);
        UstawKwote(d, Tekst(d, "TYPCENY") == u"N" ? "NETTO" : "BRUTTO", wartosc);
    };
    PoleZbioru(d, "CENA").OnChange = [wartoscZCeny](KvnField&) { wartoscZCeny(); };
    PoleZbioru(d, "ILOSC").OnChange = [this, &d, wartoscZCeny](KvnField&) {
        wartoscZCeny();
        if (ZmianyOpak || ImportSpecyfikacji || LiczbaRzeczywista(d, "ILOSC_W_OPAK") <= 0)
            return;
        Straz s(ZmianyOpak);
        PoleZbioru(d, "ILOSC_EWID")
            .SetAsFloat(LiczbaRzeczywista(d, "ILOSC") * LiczbaRzeczywista(d, "ILOSC_W_OPAK"));
    };
    PoleZbioru(d, "ILOSC_EWID").OnChange = [this, &d](KvnField&) {
        if (ZmianyOpak || ImportSpecyfikacji || LiczbaRzeczywista(d, "ILOSC_W_OPAK") <= 0)
            return;
        Straz s(ZmianyOpak);
        PoleZbioru(d, "ILOSC")
            .SetAsFloat(LiczbaRzeczywista(d, "ILOSC_EWID") / LiczbaRzeczywista(d, "ILOSC_W_OPAK"));
    };
    PoleZbioru(d, "TYPVAT").OnChange = [this, &d](KvnField&) {
        if (ZmianyVat || ImportSpecyfikacji)
            return;
        Straz s(ZmianyVat);
        UstawKwote(d, "VAT", KwotaPola(d, "NETTO").ToDouble() * ProcentStawki() / 100);
    };
    const auto walutaZKwoty = [this, &d](const char* typ, const char* pole) {
        if (!WalutaLiczona(d) || ZmianyWltNetto || TypNaglowka() != QLatin1String(typ))
            return;
        const double kurs = LiczbaRzeczywista(*m_dk->DokumentyKsiegowe(), "WLT_KURS");
        if (kurs <= 0)
            return;
        Straz s(ZmianyWltNetto);
        UstawKwote(d, "WLT_NETTO", KwotaPola(d, pole).ToDouble() / kurs);
    };
    PoleZbioru(d, "NETTO").OnChange = [this, &d, waga, walutaZKwoty](KvnField&) {
        if (m_zaokraglanie)
            return;
        const double netto = KwotaPola(d, "NETTO").ToDouble();
        if (!ImportSpecyfikacji) {
            if (Tekst(d, "TYPCENY") == u"N" && !ZmianyIlosciCeny && LiczbaRzeczywista(d, "ILOSC") > 0) {
                Straz s(ZmianyIlosciCeny);
                PoleZbioru(d, "CENA").SetAsFloat(
                    RoundValue(netto / (LiczbaRzeczywista(d, "ILOSC") * waga()), 2));
            }
            if (!ZmianyWartosci) {
                Straz s(ZmianyWartosci);
                const double vat = RoundValue(netto * ProcentStawki() / 100, 2);
                UstawKwote(d, "VAT", vat);
                UstawKwote(d, "BRUTTO", netto + vat);
            }
        }
        walutaZKwoty("Z", "NETTO");
    };
    PoleZbioru(d, "VAT").OnChange = [this, &d](KvnField&) {
        if (ZmianyWartosci || ImportSpecyfikacji || m_zaokraglanie)
            return;
        Straz s(ZmianyWartosci);
        UstawKwote(d, "BRUTTO", (KwotaPola(d, "NETTO") + KwotaPola(d, "VAT")).ToDouble());
    };
    PoleZbioru(d, "BRUTTO").OnChange = [this, &d, waga, walutaZKwoty](KvnField&) {
        if (m_zaokraglanie)
            return;
        const double brutto = KwotaPola(d, "BRUTTO").ToDouble();
        if (!ImportSpecyfikacji) {
            if (Tekst(d, "TYPCENY") == u"B" && !ZmianyIlosciCeny && LiczbaRzeczywista(d, "ILOSC") > 0) {
                Straz s(ZmianyIlosciCeny);
                PoleZbioru(d, "CENA").SetAsFloat(
                    RoundValue(brutto / (LiczbaRzeczywista(d, "ILOSC") * waga()), 2));
            }
            if (!ZmianyWartosci && !ZmianyVat) {
                Straz s(ZmianyWartosci);
                const double netto = RoundValue(brutto * 100 / (ProcentStawki() + 100), 2);
                UstawKwote(d, "NETTO", netto);
                UstawKwote(d, "VAT", brutto - netto);
            }
        }
        walutaZKwoty("F", "BRUTTO");
    };
    PoleZbioru(d, "BONIFIKATA").OnChange = [this](KvnField& f) { ZmianaBonifikaty(f); };
    PoleZbioru(d, "WLT_CENA").OnChange = [this, &d](KvnField&) {
        if (ZmianyWltCeny || !WalutaLiczona(d))
            return;
        Straz s(ZmianyWltCeny);
        UstawKwote(d, "WLT_NETTO", LiczbaRzeczywista(d, "ILOSC") * LiczbaRzeczywista(d, "WLT_CENA"));
    };
    PoleZbioru(d, "WLT_NETTO").OnChange = [this, &d](KvnField&) {
        if (!WalutaLiczona(d))
            return;
        const double wlt = KwotaPola(d, "WLT_NETTO").ToDouble();
        if (!ZmianyWltCeny && LiczbaRzeczywista(d, "ILOSC") > 0) {
            Straz s(ZmianyWltCeny);
            PoleZbioru(d, "WLT_CENA").SetAsFloat(wlt / LiczbaRzeczywista(d, "ILOSC"));
        }
        if (!ZmianyWltNetto) {
            Straz s(ZmianyWltNetto);
            const double kurs = LiczbaRzeczywista(*m_dk->DokumentyKsiegowe(), "WLT_KURS");
            UstawKwote(d, TypNaglowka() == u"F" ? "BRUTTO" : "NETTO", kurs * wlt);
        }
    };
    PoleZbioru(d, "CENNIK").OnChange = [this, &d](KvnField&) {
        if (ZmianyWartosci || ImportSpecyfikacji)
            return;
        ZmianaCennika(d);
    };
}

void TdmSprzedazZakupy::ZmianaBonifikaty(KvnField& f) {
    if (ImportSpecyfikacji || m_bonifikata)
        return;
    KvnDataSet& d = *m_spec;
    const double stara = m_rekord.Bonifikata;
    const double nowa = f.AsFloat();
    if (stara >= 100) {
        // The price before a full discount is gone: the change cannot be worked out.
        Straz s(m_bonifikata);
        f.SetAsFloat(stara);
        throw EKvnAbort();
    }
    const double cena = KvnCurrency::FromDouble(LiczbaRzeczywista(d, "CENA")).ToDouble();
    const double wynik = RoundValue(cena * (100 - nowa) / (100 - stara), 5);
    m_rekord.Bonifikata = nowa;
    PoleZbioru(d, "CENA").SetAsFloat(KvnCurrency::FromDouble(wynik).ToDouble());
}

void TdmSprzedazZakupy::ZmianaCennika(KvnDataSet& d) {
    Straz wartosci(ZmianyWartosci);
    const bool obliczane = d.AutoCalcFields();
    d.SetAutoCalcFields(false);
    const auto przywroc = qScopeGuard([&d, obliczane] { d.SetAutoCalcFields(obliczane); });
    for (const char* k : {"PROCEDURA", "WMAGAZYNIE", "OBROTYMAGAZYNU", "POZYCJAOBROTU", "ZDJETOZESTANU"})
        PoleZbioru(d, k).Clear();
    if (Liczba(d, "EROZLICZENIE") <= 0)
        PoleZbioru(d, "OPIS").SetAsString({});
    {
        Straz ilosc(ZmianyIlosciCeny);
        PoleZbioru(d, "ILOSC").SetAsFloat(0);
        PoleZbioru(d, "CENA").SetAsFloat(0);
    }
    for (const char* k : {"NETTO", "VAT", "BRUTTO"})
        PoleZbioru(d, k).SetAsCurrency({});
    m_zakladCennika = 0;
    const int cennik = Liczba(d, "CENNIK");
    if (cennik > 0) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        if (Czytaj(*q, QStringLiteral("SELECT TypCeny, Zaklad FROM CennikiSprzedazy WHERE Klucz = :k"),
                   cennik)) {
            PoleZbioru(d, "TYPCENY").SetAsString(Tekst(*q, "TYPCENY"));
            m_zakladCennika = q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
        }
    }
    const std::map<int, QString> opisy = {{-1, QStringLiteral("Przedpłata")},
                                          {-10, QStringLiteral("Statystyczne koszty transportu")},
                                          {-12, QStringLiteral("Inne koszty transportu")},
                                          {-11, QStringLiteral("Cło")}};
    if (const auto o = opisy.find(cennik); o != opisy.end())
        PoleZbioru(d, "OPIS").SetAsString(o->second);
    if (cennik == -11) {
        Straz wlt(ZmianyWltNetto);
        Straz cena(ZmianyWltCeny);
        PoleZbioru(d, "WLT_CENA").SetAsFloat(0);
        PoleZbioru(d, "WLT_NETTO").SetAsCurrency({});
    }
    d.SetAutoCalcFields(obliczane);
    PoleZbioru(d, "POZYCJACENNIKA").Clear();
}

// --- Before a line is posted ---------------------------------------------------------------------

KvnCurrency TdmSprzedazZakupy::WltNettoPozycji() const {
    return Walutowa() && Liczba(*m_spec, "CENNIK") >= 0 ? KwotaPola(*m_spec, "WLT_NETTO") : KvnCurrency();
}

KvnCurrency TdmSprzedazZakupy::WltPLNPozycji() const {
    if (Tekst(*m_spec, "DO_FRY") == u"N" || !Walutowa() || Liczba(*m_spec, "CENNIK") < 0)
        return {};
    const QString typ = TypNaglowka();
    if (typ == u"Z")
        return KwotaPola(*m_spec, "NETTO");
    if (typ == u"F")
        return KwotaPola(*m_spec, "BRUTTO");
    return {};
}

void TdmSprzedazZakupy::PrzedZapisem(KvnDataSet& d) {
    const bool liczona = PozycjaLiczona();
    if (TypNaglowka() == u"Z") {
        const QString vt = Tekst(d, "VATTYP");
        if (vt == u"B" || vt == u"N" || vt == u"Z")
            PoleZbioru(d, "VAT_KOSZTY").SetAsCurrency(KwotaPola(d, "VAT"));
        else if (vt == u"P")
            UstawKwote(d, "VAT_KOSZTY",
                       m_dk->ProcentKosztowVat(m_dk->RokStawkiVatDokumentu()).ToDouble() *
                           KwotaPola(d, "VAT").ToDouble() / 100);
        else
            PoleZbioru(d, "VAT_KOSZTY").SetAsCurrency({});
    }
    {
        const bool obliczane = d.AutoCalcFields();
        d.SetAutoCalcFields(false);
        Straz wartosci(ZmianyWartosci);
        const auto przywroc = qScopeGuard([&d, obliczane] { d.SetAutoCalcFields(obliczane); });
        if (!ImportSpecyfikacji) {
            if (Liczba(d, "LPORYGINALU") < 0)
                throw EKvnError(QStringLiteral("Pozycja oryginału nie może być ujemna"));
            if (!PoleZbioru(d, "CENNIK").IsNull() && Liczba(d, "CENNIK") == 0)
                PoleZbioru(d, "CENNIK").Clear();
        }
        const bool towar =
            Liczba(d, "WMAGAZYNIE") >= 1 || (TypNaglowka() != u"F" && Liczba(d, "PRODUKT") >= 1);
        if (liczona && Tekst(d, "ZDJETOZESTANU") == u"T" && towar)
            PowiazanieMagazynowe(d);
        Straz zaokraglanie(m_zaokraglanie);
        for (const char* k : {"NETTO", "VAT", "BRUTTO", "VAT_KOSZTY"})
            PoleZbioru(d, k).SetAsCurrency(KwotaPola(d, k).Rounded());
    }
    if (liczona)
        AktualizacjaVatNaglowka(1, KwotaPola(d, "NETTO") - m_rekord.Netto, KwotaPola(d, "VAT") - m_rekord.Vat,
                                KwotaPola(d, "BRUTTO") - m_rekord.Brutto,
                                WltNettoPozycji() - m_rekord.WltNetto, WltPLNPozycji() - m_rekord.WltPLN);
}

int TdmSprzedazZakupy::MagazynPozycji(const KvnDataSet& d) const {
    if (const int m = LiczbaJesliJest(d, QStringLiteral("Magazyn")); m > 0)
        return m;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (const int wm = Liczba(d, "WMAGAZYNIE");
        wm > 0 && Czytaj(*q, QStringLiteral("SELECT Zaklad FROM WMagazynie WHERE Klucz = :k"), wm))
        return q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
    if (const int c = Liczba(d, "CENNIK");
        c > 0 && Czytaj(*q, QStringLiteral("SELECT Zaklad FROM CennikiSprzedazy WHERE Klucz = :k"), c))
        return q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
    return 0;
}

void TdmSprzedazZakupy::ZamknijMiesiacMagazynu(int AMagazyn) {
    const TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    if (!m_objMagazynu)
        throw EKvnError(QStringLiteral("Brak obiektu magazynu dla pozycji towarowej"));
    m_objMagazynu->UstawDaneMagazynu(AMagazyn, Liczba(h, "ROK"), Liczba(h, "MIESIAC"));
    if (!m_objMagazynu->MagazynOtwarty())
        throw EKvnError(QStringLiteral("Bieżący miesiąc jest już w magazynie zamknięty"));
}

void TdmSprzedazZakupy::PowiazanieMagazynowe(KvnDataSet& d) {
    const double ilosc = LiczbaRzeczywista(d, "ILOSC");
    if (ilosc < 0)
        throw EKvnError(QStringLiteral("Ujemna ilość"));
    if (ilosc == 0 && !Question(QStringLiteral("Zerowa ilość, czy tak ma pozostać ?")))
        throw EKvnError(QStringLiteral("Brak ilości"));
    ZamknijMiesiacMagazynu(MagazynPozycji(d));
    const TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const bool sprzedaz = TypNaglowka() == u"F";
    m_objMagazynu->SetPrzych_rozch(sprzedaz ? QStringLiteral("-") : QStringLiteral("+"));
    m_objMagazynu->SetTyp_dokum(sprzedaz ? QStringLiteral("WZ") : QStringLiteral("PZ"));
    m_objMagazynu->SetPodTyp_dokum(QStringLiteral("XXX"));
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    TObrotFaktury dokument;
    dokument.Faktura = Liczba(d, "DOKUMENT");
    dokument.DataWyst = Data(h, "DATA_REJ");
    dokument.Opis = Tekst(h, "OPIS");
    dokument.Firma = Liczba(h, "FIRMA");
    const int obrot = dm.ObrotyMagazynuAppend(Liczba(d, "OBROTYMAGAZYNU"), dokument);
    PoleZbioru(d, "OBROTYMAGAZYNU").SetAsInteger(obrot);
    TPozycjaFaktury pozycja;
    pozycja.Klucz = Liczba(d, "POZYCJAOBROTU");
    pozycja.WMagazynie = Liczba(d, "WMAGAZYNIE");
    pozycja.Produkt = Liczba(d, "PRODUKT");
    pozycja.Material = LiczbaJesliJest(d, QStringLiteral("Material"));
    pozycja.Ilosc = LiczbaRzeczywista(d, "ILOSC_EWID");
    if (!sprzedaz) {
        const QString wartoscPZ =
            m_dk->OpisDefDokksiegowego() ? m_dk->OpisDefDokksiegowego()->WartoscPZ : QString();
        const double narzuty = KwotaPola(d, "NARZUTY").ToDouble();
        const double podstawa = wartoscPZ == u"B" ? KwotaPola(d, "BRUTTO").ToDouble()
                                : wartoscPZ == u"K"
                                    ? (KwotaPola(d, "NETTO") + KwotaPola(d, "VAT_KOSZTY")).ToDouble()
                                    : KwotaPola(d, "NETTO").ToDouble();
        pozycja.Wartosc = RoundValue(podstawa + narzuty, 2);
    }
    dm.PozycjaObrotuZapisz(obrot, pozycja);
    PoleZbioru(d, "POZYCJAOBROTU").SetAsInteger(pozycja.Klucz);
    if (pozycja.WMagazynie > 0)
        PoleZbioru(d, "WMAGAZYNIE").SetAsInteger(pozycja.WMagazynie);
}

// --- Deleting --------------------------------------------------------------------------------------

void TdmSprzedazZakupy::PrzedUsunieciem(KvnDataSet& d) {
    const bool liczona = PozycjaLiczona();
    m_usuwanyObrot = 0;
    m_usuwanaPozycja = 0;
    if (liczona && Liczba(d, "WMAGAZYNIE") > 0 && Tekst(d, "ZDJETOZESTANU") == u"T") {
        ZamknijMiesiacMagazynu(MagazynPozycji(d));
        m_usuwanyObrot = Liczba(d, "OBROTYMAGAZYNU");
        m_usuwanaPozycja = Liczba(d, "POZYCJAOBROTU");
    }
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *q,
        {QStringLiteral("UPDATE Wykonania_prod_med SET Faktura = NULL, Lp = NULL, Rozliczono = NULL"),
         QStringLiteral("WHERE Faktura = :f AND Lp = :lp")},
        {Liczba(d, "DOKUMENT"), Liczba(d, "LP")});
    if (liczona) {
        m_rekord.Wyczysc();
        SpecyfikacjaDoRekordu(m_rekord);
        AktualizacjaVatNaglowka(-1, -KwotaPola(d, "NETTO"), -KwotaPola(d, "VAT"), -KwotaPola(d, "BRUTTO"),
                                -WltNettoPozycji(), -WltPLNPozycji());
    }
}

void TdmSprzedazZakupy::PoUsunieciu() {
    const int obrot = std::exchange(m_usuwanyObrot, 0);
    const int pozycja = std::exchange(m_usuwanaPozycja, 0);
    try {
        if (m_spec->ChangeCount() > 0)
            m_spec->ApplyUpdates(0);
        if (obrot > 0 && pozycja > 0) {
            TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
            if (!dm.PozycjaObrotuUsun(obrot, pozycja))
                throw EKvnError(QStringLiteral("Błąd systemu - brak pozycji obrotu"));
        }
    } catch (...) {
        // What stays in memory must be what the database holds once the caller rolls back.
        const int dokument = Liczba(m_dk->DokumentyKsiegowe(), QStringLiteral("KLUCZ"));
        m_dk->DokumentyKsiegowe()->Cancel();
        m_dk->DokumentyKsiegowe()->Refresh();
        SpecyfikacjaFakturyOtworz(dokument, false);
        throw;
    }
    if (Zaliczkowa())
        OdczytajNaglowek();
}

// --- The header in step ------------------------------------------------------------------------------

void TdmSprzedazZakupy::AktualizacjaVatNaglowka(int ATryb, KvnCurrency pNetto, KvnCurrency pVat,
                                                KvnCurrency pBrutto, KvnCurrency pWlt, KvnCurrency pWltPLN) {
    const KvnDataSet& d = *m_spec;
    if (Tekst(d, "DO_FRY") == u"N")
        return;
    const QString typVat = Tekst(d, "TYPVAT");
    const QString vatTyp = Tekst(d, "VATTYP");
    const QString dlaUrzedu = Tekst(d, "DLAURZEDU");
    const QString wiersz = Tekst(d, "WIERSZVAT7");
    const KvnCurrency zero;
    if (pNetto == zero && pVat == zero && pBrutto == zero && pWlt == zero && typVat == m_rekord.TypVat &&
        vatTyp == m_rekord.RozliczenieVat && dlaUrzedu == m_rekord.DlaUrzedu && wiersz == m_rekord.WierszVat7)
        return;
    const qint64 s = Liczba(d, "LPORYGINALU") >= 1 ? -1 : 1;
    const int rokStawki =
        Liczba(d, "ROKVAT") > 0 ? Liczba(d, "ROKVAT") : Liczba(*m_dk->DokumentyKsiegowe(), "ROK");
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    const bool edytowany = Edytowany(h);
    DoEdycji(h);
    m_dk->DoNaglowkaVAT(pNetto * s, pVat * s, pBrutto * s, pWlt * s, pWltPLN * s);
    if (ATryb == 1) {
        if (!m_rekord.TypVat.isEmpty())
            m_dk->DoRozliczeniaVAT(rokStawki, m_rekord.TypVat, m_rekord.RozliczenieVat, m_rekord.DlaUrzedu,
                                   m_rekord.WierszVat7, m_rekord.Netto * -s, m_rekord.Vat * -s,
                                   m_rekord.Brutto * -s, m_rekord.VatKoszty * -s);
        m_dk->DoRozliczeniaVAT(rokStawki, typVat, vatTyp, dlaUrzedu, wiersz, KwotaPola(d, "NETTO") * s,
                               KwotaPola(d, "VAT") * s, KwotaPola(d, "BRUTTO") * s,
                               KwotaPola(d, "VAT_KOSZTY") * s);
        if (Tekst(d, "FRASPLITPAYMENT") == u"T")
            PoleZbioru(h, "FRASPLITPAYMENT").SetAsString(QStringLiteral("T"));
    } else {
        m_dk->DoRozliczeniaVAT(rokStawki, typVat, vatTyp, dlaUrzedu, wiersz, KwotaPola(d, "NETTO") * -s,
                               KwotaPola(d, "VAT") * -s, KwotaPola(d, "BRUTTO") * -s,
                               KwotaPola(d, "VAT_KOSZTY") * -s);
    }
    if (!edytowany)
        m_dk->DokumentyZapisz();
}

void TdmSprzedazZakupy::UzgodnienieKwotDokumentu() {
    // Summed as the header update counts: mirrored lines negative, lines outside the VAT
    // settlement and the descriptive lines of an advance invoice left out.
    TKvnClientDataSet& s = *m_spec;
    KvnCurrency netto, vat, brutto;
    s.DisableControls();
    const auto wlacz = qScopeGuard([&s] { s.EnableControls(); });
    const bool zaliczkowa = Zaliczkowa();
    for (s.First(); !s.Eof(); s.Next()) {
        if (Tekst(s, "DO_FRY") == u"N" || (zaliczkowa && Liczba(s, "CENNIK") != -1))
            continue;
        const qint64 z = Liczba(s, "LPORYGINALU") >= 1 ? -1 : 1;
        netto = (netto + KwotaPola(s, "NETTO") * z).Rounded();
        vat = (vat + KwotaPola(s, "VAT") * z).Rounded();
        brutto = (brutto + KwotaPola(s, "BRUTTO") * z).Rounded();
    }
    TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    DoEdycji(h);
    PoleZbioru(h, "NETTO").SetAsCurrency(netto);
    PoleZbioru(h, "VAT").SetAsCurrency(vat);
    PoleZbioru(h, "RAZEM").SetAsCurrency(brutto);
    m_dk->DokumentyZapisz();
}

void TdmSprzedazZakupy::PrzenumerowanieSpecyfikacji() {
    TKvnClientDataSet& s = *m_spec;
    s.DisableControls();
    const bool zapis = s.SaveUserDataOnChanges;
    s.SaveUserDataOnChanges = false;
    m_przenumerowanie = true;
    const auto przywroc = qScopeGuard([&] {
        m_przenumerowanie = false;
        s.SaveUserDataOnChanges = zapis;
        s.EnableControls();
    });
    int i = 0;
    for (s.First(); !s.Eof(); s.Next()) {
        ++i;
        if (Liczba(s, "LP") != i) {
            s.Edit();
            PoleZbioru(s, "LP").SetAsInteger(i);
            s.Post();
        }
    }
    if (s.ChangeCount() > 0)
        s.ApplyUpdates(0);
}

// --- Snapshots -------------------------------------------------------------------------------------

void TdmSprzedazZakupy::NaglowekDoRekordu(TRekordSpecyfikacji& ARekord) const {
    const TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
    ARekord.UC_PVAT = KwotaPola(h, "UC_PODSTAWA_VAT");
    ARekord.UC_VAT = KwotaPola(h, "UC_VAT");
    ARekord.Zaplata = KwotaPola(h, "ZAPLATA");
}

void TdmSprzedazZakupy::SpecyfikacjaDoRekordu(TRekordSpecyfikacji& r) const {
    const KvnDataSet& d = *m_spec;
    r.Netto = KwotaPola(d, "NETTO");
    r.Vat = KwotaPola(d, "VAT");
    r.VatKoszty = KwotaPola(d, "VAT_KOSZTY");
    r.Brutto = KwotaPola(d, "BRUTTO");
    r.Bonifikata = LiczbaRzeczywista(d, "BONIFIKATA");
    r.Ilosc_ewid = LiczbaRzeczywista(d, "ILOSC_EWID");
    r.WartoscWZ =
        KvnCurrency::FromDouble(RoundValue(LiczbaRzeczywistaJesliJest(d, QStringLiteral("WartoscWZ")), 2));
    r.WltNetto = WltNettoPozycji();
    r.WltPLN = WltPLNPozycji();
    r.EZaplata = KwotaPola(d, "EZAPLATA");
    r.TypVat = Tekst(d, "TYPVAT");
    r.RozliczenieVat = Tekst(d, "VATTYP");
    r.DlaUrzedu = Tekst(d, "DLAURZEDU");
    if (r.DlaUrzedu.isEmpty())
        r.DlaUrzedu = m_dk->OpisDefDokksiegowego() && m_dk->OpisDefDokksiegowego()->DotyczySprzedazy()
                          ? QStringLiteral("FP")
                          : QStringLiteral("ZP");
    r.WierszVat7 = Tekst(d, "WIERSZVAT7");
    r.ZdjetoZeStanu = Tekst(d, "ZDJETOZESTANU");
    r.Zaklad = Liczba(d, "ZAKLAD");
    r.Cennik = Liczba(d, "CENNIK");
    r.PozCennika = Liczba(d, "POZYCJACENNIKA");
    r.Klasyfikacja1 = Liczba(d, "KLASYFIKACJA1");
    r.Klasyfikacja2 = Liczba(d, "KLASYFIKACJA2");
    r.Klasyfikacja3 = Liczba(d, "KLASYFIKACJA3");
}

// --- The VAT rebuild -------------------------------------------------------------------------------

void TdmSprzedazZakupy::AktualizujDaneVAT(const std::function<void(const QString&)>& AOpis,
                                          const std::function<void()>& APotem) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT Klucz FROM DokumentyKsiegowe WHERE Definicja = :d AND Rok = :r"),
              QStringLiteral("  AND Miesiac = :m ORDER BY Nr_dokum, Klucz")};
    q->Params = {m_dk->DefinicjaDokKsiegowego(), m_dk->Rok(), m_dk->Miesiac()};
    q->Open();
    QList<int> klucze;
    for (; !q->Eof(); q->Next())
        klucze << q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    q->Close();
    // The lines of one rate and settlement enter as one sum: each entry rewrites the header's
    // DANE, and the sum of amounts of two places is the same however it is grouped. The rebuild
    // reads stored amounts only, so the month's lines come in one statement, in line order.
    using TGrupa = std::tuple<int, QString, QString, QString, QString>;
    struct TSumyDokumentu {
        std::map<TGrupa, std::array<KvnCurrency, 4>> grupy;
        std::vector<TGrupa> porzadek;
    };
    std::map<int, TSumyDokumentu> sumy;
    const bool zaliczkowa = Zaliczkowa();
    q->SQL = {QStringLiteral("SELECT S.Dokument, S.Cennik, S.LpOryginalu, S.RokVat, S.TypVat, S.VatTyp,"),
              QStringLiteral("  S.DlaUrzedu, S.WierszVat7, S.Netto, S.Vat, S.Brutto, S.Vat_koszty"),
              QStringLiteral("FROM DokumentyKsiegowe D JOIN SpecyfikacjaFaktury S ON S.Dokument = D.Klucz"),
              QStringLiteral("WHERE D.Definicja = :d AND D.Rok = :r AND D.Miesiac = :m"),
              QStringLiteral("ORDER BY S.Dokument, S.Lp")};
    q->Open();
    const auto liczba = [&q](const char* kolumna) {
        return q->FieldByName(QString::fromLatin1(kolumna)).AsInteger();
    };
    const auto kwota = [&q](const char* kolumna) {
        return AsCurrency(q->FieldByName(QString::fromLatin1(kolumna)));
    };
    for (; !q->Eof(); q->Next()) {
        if (zaliczkowa && liczba("CENNIK") != -1)
            continue;
        const qint64 z = liczba("LPORYGINALU") >= 1 ? -1 : 1;
        const int rok = liczba("ROKVAT") > 0 ? liczba("ROKVAT") : m_dk->Rok();
        const TGrupa g{rok, Tekst(*q, "TYPVAT"), Tekst(*q, "VATTYP"), Tekst(*q, "DLAURZEDU"),
                       Tekst(*q, "WIERSZVAT7")};
        TSumyDokumentu& d = sumy[liczba("DOKUMENT")];
        auto [it, nowa] = d.grupy.try_emplace(g);
        if (nowa)
            d.porzadek.push_back(g);
        it->second[0] += kwota("NETTO") * z;
        it->second[1] += kwota("VAT") * z;
        it->second[2] += kwota("BRUTTO") * z;
        it->second[3] += kwota("VAT_KOSZTY") * z;
    }
    q->Close();
    m_dk->RozpocznijPrzeliczenieVAT();
    // Afterwards no document is current, nor lines of one.
    const auto koniec = qScopeGuard([this] {
        SpecyfikacjaFakturyWyczysc();
        m_dk->ZakonczPrzeliczenieVAT();
    });
    for (const int klucz : klucze) {
        m_dk->SetKluczDokumentu(klucz);
        if (AOpis)
            AOpis(Tekst(m_dk->DokumentyKsiegowe(), QStringLiteral("OpisDokumentu")));
        m_dk->dmRejestryVAT()->UsunPozycjeRejestru();
        TKvnClientDataSet& h = *m_dk->DokumentyKsiegowe();
        DoEdycji(h);
        m_dk->WyczyscDaneVAT();
        if (const auto d = sumy.find(klucz); d != sumy.end())
            for (const TGrupa& g : d->second.porzadek) {
                const auto& k = d->second.grupy.at(g);
                m_dk->DoRozliczeniaVAT(std::get<0>(g), std::get<1>(g), std::get<2>(g), std::get<3>(g),
                                       std::get<4>(g), k[0], k[1], k[2], k[3]);
            }
        m_dk->DokumentyZapisz();
        if (APotem)
            APotem();
    }
}
