// The ward pharmacy's orders: numbering by store and year, the addressee and year checks, the
// line rules of value and packages, and the order's value following its lines.
#include "pharmacy/dZamowienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/ModulApteczki.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"
#include "stores/oMagazynu.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <optional>

namespace {

constexpr int kDlugoscNumeru = 15;

void Ustaw(KvnDataSet& d, const char* name, const QVariant& v) {
    if (KvnField* f = d.FindField(QString::fromLatin1(name)))
        f->SetAsVariant(v);
}

void DodajPolaNaglowka(TKvnClientDataSet& d) {
    using namespace KvnFieldTypes;
    AddFields(d,
              {{"OpisFirmy", S, 80},
               {"DlaKogo", S, 60},
               {"OpisZlecajacego", S, 60},
               {"OpisZakladu", S, 60},
               {"OpisPacjenta", S, 80},
               {"OpisDokum", S, 20},
               {"Realizacja", I, 0},
               {"Data_realizacji", DT, 0},
               {"Dok_realizacji", S, 30},
               {"OpisStanu", S, 15}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void ObliczNaglowek(KvnDataSet& d, TKvnSqlQuery& q) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int firma = Liczba(d, "FIRMA");
    const int wykonawca = Liczba(d, "ZAKLAD_WYK");
    const int zaklad = Liczba(d, "ZAKLAD");
    const int zlecajacy = Liczba(d, "ZLECAJACY");
    const int pacjent = Liczba(d, "PACJENT");
    const QString opisFirmy = firma > 0 ? OpisObiektuZapytaniem(q, QStringLiteral("K"), firma) : QString();
    Ustaw(d, "OpisFirmy", opisFirmy);
    Ustaw(d, "DlaKogo",
          firma > 0       ? opisFirmy
          : wykonawca > 0 ? OpisObiektuZapytaniem(q, QStringLiteral("M"), wykonawca)
                          : QString());
    Ustaw(d, "OpisZlecajacego",
          zlecajacy > 0 ? OpisObiektuZapytaniem(q, QStringLiteral("P"), zlecajacy) : QString());
    Ustaw(d, "OpisPacjenta",
          pacjent > 0 ? OpisObiektuZAdresemZapytaniem(q, QStringLiteral("C"), pacjent) : QString());
    QString nazwa, ident;
    if (zaklad > 0) {
        q.SQL = {QStringLiteral("SELECT NAZWA, IDENT FROM Zaklady WHERE KLUCZ = :k")};
        q.Params = {zaklad};
        q.Open();
        if (!q.Eof()) {
            nazwa = TranslatePolish(q.FieldByName(QStringLiteral("NAZWA")).AsString(), false).trimmed();
            ident = q.FieldByName(QStringLiteral("IDENT")).AsString().trimmed();
        }
        q.Close();
    }
    Ustaw(d, "OpisZakladu", nazwa);
    Ustaw(d, "OpisDokum",
          PoleZbioru(d, "NR_DOKUM").AsString().trimmed() + u'/' + ident + u'/' +
              QString::number(Liczba(d, "ROK")));
    const int klucz = Liczba(d, "KLUCZ");
    int realizacja = 0;
    QVariant data;
    if (klucz > 0) {
        q.SQL = {QStringLiteral(
            "SELECT FIRST 1 KLUCZ, DATA_WYST FROM ObrotyMagazynu WHERE ZAMOWIENIE = :k ORDER BY KLUCZ")};
        q.Params = {klucz};
        q.Open();
        if (!q.Eof()) {
            realizacja = q.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            data = q.FieldValue(QStringLiteral("DATA_WYST"));
        }
        q.Close();
    }
    Q_UNUSED(db);
    Ustaw(d, "Realizacja", realizacja > 0 ? QVariant(realizacja) : QVariant());
    Ustaw(d, "Data_realizacji", data);
    Ustaw(d, "Dok_realizacji", realizacja > 0 ? NumerObrotuMagazynu(realizacja) : QString());
    Ustaw(d, "OpisStanu", realizacja > 0 ? QStringLiteral("Wykonane") : QStringLiteral("Do realizacji"));
}

} // namespace

TdmZamowienia::TdmZamowienia(TdmDataBase* session, QObject* parent) : TdmModulApteczki(session, parent) {
    m_zamowienia = ZbiorModulu(this, Session(), QStringLiteral("Zamowienia"));
    m_wykaz = ZbiorModulu(this, Session(), QStringLiteral("WykazZamowien"));
    m_pozycje = ZbiorModulu(this, Session(), QStringLiteral("PozycjaZamowienia"));
    m_srcZamowienia = new KvnDataSource(this);
    m_srcZamowienia->setObjectName(QStringLiteral("srcZamowienia"));
    m_srcZamowienia->SetDataSet(m_zamowienia);
    m_memo = MemoUwag(this, QStringLiteral("ZamowieniaMemo"), m_srcZamowienia);
    // The hospital pharmacy: only when exactly one unit qualifies.
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT KLUCZ FROM Zaklady WHERE GRUPA = 'T' AND (AKTYWNY IS NULL OR AKTYWNY = 'T')"),
        QStringLiteral("  AND MODULOBSLUGI = 'T'")};
    int ile = 0;
    for (q->Open(); !q->Eof(); q->Next()) {
        ++ile;
        FApteka = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    }
    if (ile != 1)
        FApteka = 0;
    FRok = KvnClock::Instance().Now().date().year();
    UstawZdarzenia();
}

TdmZamowienia::~TdmZamowienia() = default;

std::optional<TdmZamowienia::TDokumentRealizacji> TdmZamowienia::DokumentRealizacji(int AZamowienie) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT FIRST 1 KLUCZ, ROK, MIESIAC FROM ObrotyMagazynu WHERE ZAMOWIENIE = :z "
                             "ORDER BY KLUCZ")};
    q->Params = {AZamowienie};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TDokumentRealizacji{q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                               q->FieldByName(QStringLiteral("ROK")).AsInteger(),
                               q->FieldByName(QStringLiteral("MIESIAC")).AsInteger()};
}

void TdmZamowienia::UstawZdarzenia() {
    using namespace KvnFieldTypes;
    for (TKvnClientDataSet* d : {m_zamowienia, m_wykaz}) {
        DodajPolaNaglowka(*d);
        d->OnCalcFields = [this](KvnDataSet& ds) { ObliczNaglowek(ds, Zapytanie()); };
    }
    TKvnClientDataSet& h = *m_zamowienia;
    h.BeforePost = [](KvnDataSet& d) {
        if (Liczba(d, "FIRMA") <= 0 && Liczba(d, "ZAKLAD_WYK") <= 0)
            throw EKvnError(QStringLiteral("Brak adresata zamówienia"));
        if (PoleZbioru(d, "DATA_WYST").AsDateTime().date().year() != Liczba(d, "ROK"))
            throw EKvnError(QStringLiteral("Data zamówienia niezgodna z rokiem"));
        PoleZbioru(d, "NR_DOKUM")
            .SetAsString(PoleZbioru(d, "NR_DOKUM").AsString().trimmed().rightJustified(kDlugoscNumeru, u' '));
        PoleZbioru(d, "WARTOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "WARTOSC"), 2));
    };

    TKvnClientDataSet& l = *m_pozycje;
    AddFields(l, {{"Grupa", S, 3},           {"JM", S, 3},
                  {"Symbol", S, 40},         {"Kod_kreskowy", S, 15},
                  {"Nazwa_mnar", S, 60},     {"Nazwa_handlowa", S, 120},
                  {"PostacProduktu", S, 40}, {"OpisGrupy", S, 30},
                  {"OpisJM", S, 30},         {"JM_ewid", S, 3},
                  {"OpisJM_ewid", S, 30},    {"JM_opak", S, 3},
                  {"OpisJM_opak", S, 30},    {"Ilosc_w_opak", F, 0},
                  {"Ilosc_j_miary", F, 0},   {"OpisPozycji", S, 200},
                  {"OpisPacjenta", S, 120},  {"StanZlec", F, 0},
                  {"StanWyk", F, 0},         {"Brakuje", F, 0},
                  {"StanZlecOpak", F, 0},    {"StanWykOpak", F, 0},
                  {"BrakujeOpak", F, 0}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    l.OnCalcFields = [this](KvnDataSet& d) {
        TKvnSqlQuery& q = Zapytanie();
        const int produkt = Liczba(d, "PRODUKT");
        double wOpak = 0;
        if (produkt > 0) {
            q.SQL = {QStringLiteral("SELECT I.GRUPA, I.JM, I.SYMBOL, I.NAZWA_MNAR, I.TYP, P.KOD_KRESKOWY, "
                                    "P.NAZWA_HANDLOWA, P.POSTAC, P.JM_EWID,"),
                     QStringLiteral(
                         "  P.JM_OPAK, P.ILOSC_W_OPAK, P.ILOSC_J_MIARY, P.OPIS, P.PRODUCENT FROM Produkty P"),
                     QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = P.MATERIAL WHERE P.KLUCZ = :k")};
            q.Params = {produkt};
            q.Open();
            if (!q.Eof()) {
                const auto t = [&q](const char* c) {
                    return TranslatePolish(q.FieldByName(QString::fromLatin1(c)).AsString(), false).trimmed();
                };
                const QString typ = t("TYP") == u"M" ? QStringLiteral("M") : QStringLiteral("L");
                Ustaw(d, "Grupa", t("GRUPA"));
                Ustaw(d, "JM", t("JM"));
                Ustaw(d, "Symbol", t("SYMBOL"));
                Ustaw(d, "Kod_kreskowy", t("KOD_KRESKOWY"));
                Ustaw(d, "Nazwa_mnar", t("NAZWA_MNAR"));
                Ustaw(d, "Nazwa_handlowa", t("NAZWA_HANDLOWA"));
                Ustaw(d, "PostacProduktu", t("POSTAC"));
                Ustaw(d, "OpisGrupy", NazwaGrupyMaterialu(t("GRUPA"), typ));
                Ustaw(d, "OpisJM", NazwaJednostkiMiary(t("JM"), typ));
                Ustaw(d, "JM_ewid", t("JM_EWID"));
                Ustaw(d, "OpisJM_ewid", NazwaJednostkiMiary(t("JM_EWID"), typ));
                Ustaw(d, "JM_opak", t("JM_OPAK"));
                Ustaw(d, "OpisJM_opak",
                      t("JM_OPAK").isEmpty()
                          ? QString()
                          : PodmiotParams(0).ReadAsString(QStringLiteral("Opakowania"), t("JM_OPAK")));
                wOpak = q.FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
                Ustaw(d, "Ilosc_w_opak", wOpak);
                Ustaw(d, "Ilosc_j_miary", q.FieldByName(QStringLiteral("ILOSC_J_MIARY")).AsFloat());
                Ustaw(d, "OpisPozycji", Polacz({t("NAZWA_HANDLOWA"), t("OPIS"), t("PRODUCENT")}));
            }
            q.Close();
        }
        const int pacjent = Liczba(d, "PACJENT");
        Ustaw(d, "OpisPacjenta",
              pacjent > 0 ? OpisObiektuZAdresemZapytaniem(q, QStringLiteral("C"), pacjent) : QString());
        if (produkt <= 0 || Liczba(d, "ZAMOWIENIE") <= 0 || !MaWiersz(*m_zamowienia))
            return;
        const auto stan = [&](int zaklad) {
            q.SQL = {QStringLiteral(
                "SELECT SUM(ILOSC) AS ILOSC FROM WMagazynie WHERE ZAKLAD = :z AND PRODUKT = :p")};
            q.Params = {zaklad, produkt};
            q.Open();
            const double s = q.Eof() ? 0 : q.FieldByName(QStringLiteral("ILOSC")).AsFloat();
            q.Close();
            return RoundValue(s, 4);
        };
        const double zlec = stan(Liczba(*m_zamowienia, "ZAKLAD"));
        const double wyk = stan(Liczba(*m_zamowienia, "ZAKLAD_WYK"));
        const double brakuje = std::max(0.0, RoundValue(LiczbaRzeczywista(d, "ILOSC") - wyk, 4));
        Ustaw(d, "StanZlec", zlec);
        Ustaw(d, "StanWyk", wyk);
        Ustaw(d, "Brakuje", brakuje);
        Ustaw(d, "StanZlecOpak", wOpak > 0 ? RoundValue(zlec / wOpak, 4) : 0.0);
        Ustaw(d, "StanWykOpak", wOpak > 0 ? RoundValue(wyk / wOpak, 4) : 0.0);
        Ustaw(d, "BrakujeOpak", wOpak > 0 ? RoundValue(brakuje / wOpak, 4) : 0.0);
    };
    l.AfterInsert = [this](KvnDataSet&) { FWartoscPozZamowienia = 0; };
    l.AfterEdit = [this](KvnDataSet& d) { FWartoscPozZamowienia = LiczbaRzeczywista(d, "WARTOSC"); };
    l.BeforeDelete = [this](KvnDataSet& d) { ZmienWartoscZamowienia(-LiczbaRzeczywista(d, "WARTOSC")); };
    l.BeforePost = [this](KvnDataSet& d) {
        if (Liczba(d, "PRODUKT") <= 0 || Liczba(d, "MATERIAL") <= 0)
            throw EKvnError(QStringLiteral("Brak danych produktu"));
        if (LiczbaRzeczywista(d, "ILOSC") <= 0)
            throw EKvnError(QStringLiteral("Brak ilości"));
        {
            m_wyliczanieOpakowan = true;
            const auto zwolnij = qScopeGuard([this] { m_wyliczanieOpakowan = false; });
            PoleZbioru(d, "ILOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "ILOSC"), 4));
            PoleZbioru(d, "ILOSCOPAK").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "ILOSCOPAK"), 4));
        }
        PoleZbioru(d, "WARTOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "WARTOSC"), 2));
        ZmienWartoscZamowienia(LiczbaRzeczywista(d, "WARTOSC") - FWartoscPozZamowienia);
        const int pacjent = Liczba(*m_zamowienia, "PACJENT");
        if (pacjent > 0 && Liczba(d, "PACJENT") <= 0)
            PoleZbioru(d, "PACJENT").SetAsInteger(pacjent);
        const int pobyt = Liczba(*m_zamowienia, "POBYT");
        if (pobyt > 0 && Liczba(d, "POBYT") <= 0)
            PoleZbioru(d, "POBYT").SetAsInteger(pobyt);
    };
    l.AfterOpen = [this](KvnDataSet& d) {
        const auto wartosc = [this, &d] {
            if (m_wyliczanieWartosci)
                return;
            m_wyliczanieWartosci = true;
            const auto zwolnij = qScopeGuard([this] { m_wyliczanieWartosci = false; });
            PoleZbioru(d, "WARTOSC")
                .SetAsFloat(RoundValue(LiczbaRzeczywista(d, "CENA") * LiczbaRzeczywista(d, "ILOSC"), 2));
        };
        const auto opakowania = [this, &d](const std::function<void(double)>& f) {
            const double wOpak = LiczbaRzeczywista(d, "Ilosc_w_opak");
            if (m_wyliczanieOpakowan || PoleZbioru(d, "JM_opak").AsString().trimmed().isEmpty() || wOpak <= 0)
                return;
            m_wyliczanieOpakowan = true;
            const auto zwolnij = qScopeGuard([this] { m_wyliczanieOpakowan = false; });
            f(wOpak);
        };
        PoleZbioru(d, "ILOSC").OnChange = [&d, wartosc, opakowania](KvnField&) {
            wartosc();
            opakowania(
                [&d](double w) { PoleZbioru(d, "ILOSCOPAK").SetAsFloat(LiczbaRzeczywista(d, "ILOSC") / w); });
        };
        PoleZbioru(d, "CENA").OnChange = [&d, wartosc, opakowania](KvnField&) {
            wartosc();
            opakowania([&d](double w) {
                PoleZbioru(d, "CENAOPAK").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "CENA") * w, 4));
            });
        };
        PoleZbioru(d, "WARTOSC").OnChange = [this, &d](KvnField&) {
            if (m_wyliczanieWartosci || LiczbaRzeczywista(d, "ILOSC") == 0)
                return;
            m_wyliczanieWartosci = true;
            const auto zwolnij = qScopeGuard([this] { m_wyliczanieWartosci = false; });
            PoleZbioru(d, "CENA").SetAsFloat(
                RoundValue(LiczbaRzeczywista(d, "WARTOSC") / LiczbaRzeczywista(d, "ILOSC"), 4));
        };
        PoleZbioru(d, "ILOSCOPAK").OnChange = [&d, opakowania](KvnField&) {
            opakowania([&d](double w) {
                PoleZbioru(d, "ILOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "ILOSCOPAK") * w, 4));
            });
        };
        PoleZbioru(d, "CENAOPAK").OnChange = [&d, opakowania](KvnField&) {
            opakowania([&d](double w) {
                PoleZbioru(d, "CENA").SetAsFloat(RoundValue(LiczbaRzeczywista(d, "CENAOPAK") / w, 4));
            });
        };
    };
}

void TdmZamowienia::ZmienWartoscZamowienia(double AZmiana) {
    KvnDataSet& h = *m_zamowienia;
    if (!MaWiersz(h))
        return;
    if (Edytowany(h)) {
        PoleZbioru(h, "WARTOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(h, "WARTOSC") + AZmiana, 2));
        return;
    }
    h.Edit();
    PoleZbioru(h, "WARTOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(h, "WARTOSC") + AZmiana, 2));
    ZamowieniaZapisz();
}

// --- Orders -----------------------------------------------------------------------------------

void TdmZamowienia::ZamowieniaOtworz(int AKlucz) {
    m_pozycje->Close();
    m_zamowienia->Close();
    m_zamowienia->QuickExecSQL({QStringLiteral("SELECT * FROM Zamowienia WHERE KLUCZ = :k")}, {AKlucz});
    m_pozycje->QuickExecSQL({QStringLiteral("SELECT * FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k")},
                            {AKlucz});
}

void TdmZamowienia::ZamowieniaZamknij() {
    if (m_pozycje->Active())
        m_pozycje->Close();
    if (m_zamowienia->Active())
        m_zamowienia->Close();
}

qint64 TdmZamowienia::NajwyzszyNumer(int AMagazyn, int ARok) {
    TKvnSqlQuery& q = Zapytanie();
    q.SQL = {QStringLiteral(
        "SELECT NR_DOKUM FROM Zamowienia WHERE ZAKLAD = :z AND ROK = :r ORDER BY NR_DOKUM DESC")};
    q.Params = {AMagazyn, ARok};
    qint64 numer = 0;
    for (q.Open(); !q.Eof() && numer <= 0; q.Next())
        numer = NumerDokumentu(q.FieldByName(QStringLiteral("NR_DOKUM")).AsString());
    q.Close();
    return numer;
}

void TdmZamowienia::ZamowieniaAppend(int AKlucz) {
    const int klucz = AKlucz > 0 ? AKlucz : Session().FetchKey(QStringLiteral("DAJ_OBROTYMAGAZYNU"));
    if (!m_zamowienia->Active())
        ZamowieniaOtworz(klucz);
    KvnDataSet& h = *m_zamowienia;
    h.Append();
    PoleZbioru(h, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(h, "ZAKLAD").SetAsInteger(Magazyn());
    PoleZbioru(h, "ROK").SetAsInteger(FRok);
    PoleZbioru(h, "WARTOSC").SetAsFloat(0);
    PoleZbioru(h, "NR_DOKUM").SetAsString(QString::number(NajwyzszyNumer(Magazyn(), FRok) + 1));
    if (FApteka > 0)
        PoleZbioru(h, "ZAKLAD_WYK").SetAsInteger(FApteka);
    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate data = dzis.year() > FRok   ? QDate(FRok, 12, 31)
                       : dzis.year() < FRok ? QDate(FRok, 1, 1)
                                            : dzis;
    PoleZbioru(h, "DATA_WYST").SetAsDateTime(data.startOfDay());
    if (TKvnProgram* program = TKvnProgram::Current(); program && program->UserKey > 0)
        PoleZbioru(h, "ZLECAJACY").SetAsInteger(program->UserKey);
}

void TdmZamowienia::ZamowieniaZapisz() {
    TKvnClientDataSet& h = *m_zamowienia;
    if (!Edytowany(h) && h.ChangeCount() == 0)
        return;
    WSesji([&] {
        if (h.State() == KvnDataSetState::Insert) {
            const QString tekst = PoleZbioru(h, "NR_DOKUM").AsString().trimmed();
            const qint64 wpisany = NumerDokumentu(tekst);
            if (tekst.isEmpty() || wpisany > 0) {
                const int zaklad = Liczba(h, "ZAKLAD");
                const int rok = Liczba(h, "ROK");
                TKvnNumerator numerator(Session());
                const qint64 numer = numerator.Next(QStringLiteral("ZAMOWIENIA.%1.%2").arg(zaklad).arg(rok),
                                                    [&] { return NajwyzszyNumer(zaklad, rok); });
                if (wpisany < numer)
                    PoleZbioru(h, "NR_DOKUM").SetAsString(QString::number(numer));
            }
        }
        Zapisz(h);
    });
}

void TdmZamowienia::ZamowieniaAnuluj() {
    TKvnClientDataSet& h = *m_zamowienia;
    // Only a row being inserted is new: the cancel of a row not being edited changes nothing.
    const bool nowe = h.State() == KvnDataSetState::Insert;
    KvnRegisterDataSet(this, h).Cancel();
    if (nowe)
        ZamowieniaZamknij();
}

void TdmZamowienia::ZamowieniaUsun() {
    const int klucz = Liczba(*m_zamowienia, "KLUCZ");
    WSesji([&] {
        auto q = Session().NewQuery();
        Session().QuickExecSQL(*q, {QStringLiteral("DELETE FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k")},
                               {klucz});
        Session().QuickExecSQL(*q, {QStringLiteral("DELETE FROM Zamowienia WHERE KLUCZ = :k")}, {klucz});
    });
    ZamowieniaZamknij();
}

void TdmZamowienia::PozycjaZamowieniaAppend(int ALp) {
    int lp = ALp;
    if (lp <= 0) {
        const auto wynik = Session().QuickExecSQL(
            Zapytanie(),
            {QStringLiteral("SELECT MAX(POZYCJA) AS POZYCJA FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k")},
            {Liczba(*m_zamowienia, "KLUCZ")}, QStringLiteral("POZYCJA"));
        lp = (wynik && !wynik->IsNull() ? wynik->AsInteger() : 0) + 1;
    }
    // The line's own key is drawn now, so that it can be changed or deleted before it is read again;
    // keys drawn ahead by a fill are used first.
    int nowy = 0;
    if (m_kluczeOd <= m_kluczeDo) {
        nowy = m_kluczeOd++;
    } else {
        const auto klucz = Session().QuickExecSQL(
            Zapytanie(),
            {QStringLiteral("SELECT NEXT VALUE FOR POZYCJAZAMOWIENIA_GEN AS KLUCZ FROM RDB$DATABASE")}, {},
            QStringLiteral("KLUCZ"));
        nowy = klucz ? klucz->AsInteger() : 0;
    }
    KvnDataSet& l = *m_pozycje;
    l.Append();
    PoleZbioru(l, "KLUCZ").SetAsInteger(nowy);
    PoleZbioru(l, "ZAMOWIENIE").SetAsInteger(Liczba(*m_zamowienia, "KLUCZ"));
    PoleZbioru(l, "POZYCJA").SetAsInteger(lp);
    if (const int pacjent = Liczba(*m_zamowienia, "PACJENT"); pacjent > 0)
        PoleZbioru(l, "PACJENT").SetAsInteger(pacjent);
}

void TdmZamowienia::PozycjaZamowieniaZapisz() {
    TKvnClientDataSet& l = *m_pozycje;
    if (!Edytowany(l) && l.ChangeCount() == 0)
        return;
    WSesji([&] {
        Zapisz(l);
        ZamowieniaZapisz();
    });
}

void TdmZamowienia::PozycjaZamowieniaAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

void TdmZamowienia::PozycjaZamowieniaUsun() {
    if (!MaWiersz(*m_pozycje))
        return;
    WSesji([this] {
        m_pozycje->Delete();
        if (m_pozycje->ChangeCount() > 0)
            m_pozycje->ApplyUpdates(0);
        ZamowieniaZapisz();
    });
}

void TdmZamowienia::WykazZamowienOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    QString porzadek = Tekst(o, "WykazZamowienOrder");
    // The ordering is a list of the list's own columns only.
    static const QRegularExpression kolumny(
        QStringLiteral("^[A-Za-z_]+( (ASC|DESC))?(, *[A-Za-z_]+( (ASC|DESC))?)*$"));
    if (porzadek.isEmpty() || !kolumny.match(porzadek).hasMatch())
        porzadek = QStringLiteral("Nr_dokum");
    QStringList warunki;
    QVariantList parametry;
    const int rok = Tekst(o, "WykazZamowienRok").toInt();
    if (rok > 0) {
        warunki << QStringLiteral("ROK = ?");
        parametry << rok;
    }
    if (const int w = Liczba(o, "WykazZamowienWykonawca"); w > 0) {
        warunki << QStringLiteral("ZAKLAD_WYK = ?");
        parametry << w;
    }
    if (const int z = Liczba(o, "WykazZamowienZleceniodawca"); z > 0) {
        warunki << QStringLiteral("ZAKLAD = ?");
        parametry << z;
    }
    const int stan = Liczba(o, "WykazZamowienWarunki");
    if (stan == 1)
        warunki << QStringLiteral("NOT EXISTS(SELECT 1 FROM ObrotyMagazynu O WHERE O.ZAMOWIENIE = Z.KLUCZ)");
    else if (stan == 2)
        warunki << QStringLiteral("EXISTS(SELECT 1 FROM ObrotyMagazynu O WHERE O.ZAMOWIENIE = Z.KLUCZ)");
    if (warunki.isEmpty())
        return;
    m_wykaz->QuickExecSQL({QStringLiteral("SELECT Z.*, TRIM(Z.NR_DOKUM) AS NR_DOKUMTRIM FROM Zamowienia Z"),
                           KlauzulaWhere(warunki), QStringLiteral("ORDER BY ") + porzadek},
                          parametry);
}

// --- Lines from products ----------------------------------------------------------------------

void TdmZamowienia::DodajProdukt(int AProdukt, int AMaterial, const QString& ANazwa, const QString& AOpis,
                                 const QString& AProducent) {
    KvnDataSet& l = *m_pozycje;
    if (l.Active()) {
        const KvnBookmark zakladka = l.GetBookmark();
        bool jest = false;
        for (l.First(); !l.Eof() && !jest; l.Next())
            jest = Liczba(l, "PRODUKT") == AProdukt;
        if (l.BookmarkValid(zakladka))
            l.GotoBookmark(zakladka);
        if (jest)
            throw EKvnError(QStringLiteral("Wybrany produkt już jest w zamówieniu"));
    }
    PozycjaZamowieniaAppend(0);
    WypelnijPozycje(AProdukt, AMaterial, 0, AProducent, AOpis, ANazwa);
}

void TdmZamowienia::WypelnijPozycje(int AProdukt, int AMaterial, double AIlosc, const QString& AProducent,
                                    const QString& AOpis, const QString& ANazwa) {
    KvnDataSet& h = *m_zamowienia;
    const QDate data = PoleZbioru(h, "DATA_WYST").AsDateTime().date();
    const auto cena = [&](int zaklad) {
        QString klucze;
        double q = 0, v = 0;
        if (zaklad > 0)
            StanProduktuNaDzien(zaklad, AProdukt, klucze, data, q, v);
        return q > 0 ? v / q : 0.0;
    };
    double c = cena(Liczba(h, "ZAKLAD"));
    if (c == 0)
        c = cena(Liczba(h, "ZAKLAD_WYK"));
    WypelnijPozycje(AProdukt, AMaterial, AIlosc, AProducent, AOpis, ANazwa, c);
}

void TdmZamowienia::WypelnijPozycje(int AProdukt, int AMaterial, double AIlosc, const QString& AProducent,
                                    const QString& AOpis, const QString& ANazwa, double ACena) {
    KvnDataSet& l = *m_pozycje;
    KvnDataSet& h = *m_zamowienia;
    PoleZbioru(l, "MATERIAL").SetAsInteger(AMaterial);
    PoleZbioru(l, "PRODUKT").SetAsInteger(AProdukt);
    PoleZbioru(l, "NAZWA").SetAsString(ANazwa);
    PoleZbioru(l, "OPIS").SetAsString(AOpis);
    PoleZbioru(l, "PRODUCENT").SetAsString(AProducent);
    double ilosc = AIlosc;
    if (ilosc <= 0) {
        ilosc = 1;
        if (Liczba(h, "PACJENT") <= 0) {
            const auto partia = Session().QuickExecSQL(
                Zapytanie(),
                {QStringLiteral(
                    "SELECT FIRST 1 PARTIA FROM Zaklady_produktow WHERE ZAKLAD = :z AND PRODUKT = :p AND "
                    "PARTIA > 0")},
                {Liczba(h, "ZAKLAD"), AProdukt}, QStringLiteral("PARTIA"));
            if (partia && !partia->IsNull() && partia->AsFloat() > 0)
                ilosc = partia->AsFloat();
        }
    }
    PoleZbioru(l, "ILOSCOPAK").SetAsFloat(ilosc);
    if (ACena > 0)
        PoleZbioru(l, "CENA").SetAsFloat(ACena);
}

std::map<int, std::pair<double, double>> TdmZamowienia::StanyProduktowNaDzien(int AZaklad,
                                                                              const QDate& ADzien) {
    if (AZaklad <= 0)
        return {};
    return StanyProduktowZakladuNaDzien(AZaklad, ADzien);
}

int TdmZamowienia::ZamowienieAutomatyczne() {
    KvnDataSet& h = *m_zamowienia;
    KvnDataSet& l = *m_pozycje;
    int utworzono = 0;
    WSesji([&] {
        // The lines' descriptions and stocks are not needed while they are made: the package
        // rule is applied here from the product's own data.
        m_pozycje->KvnCalculateDisable(QString());
        const auto wlacz = qScopeGuard([this] { m_pozycje->KvnCalculateEnable(QString()); });
        DoEdycji(h);
        const QDate data = PoleZbioru(h, "DATA_WYST").AsDateTime().date();
        // The prices of the store's and, where it has none, of the executor's usable stock, each
        // read in one pass.
        const std::map<int, std::pair<double, double>> ceny =
            StanyProduktowNaDzien(Liczba(h, "ZAKLAD"), data);
        std::optional<std::map<int, std::pair<double, double>>> cenyWykonawcy;
        const auto cena = [&](int produkt) {
            const auto c = [](const std::map<int, std::pair<double, double>>& m, int p) {
                const auto it = m.find(p);
                return it != m.end() && it->second.first > 0 ? it->second.second / it->second.first : 0.0;
            };
            double wynik = c(ceny, produkt);
            if (wynik == 0) {
                if (!cenyWykonawcy)
                    cenyWykonawcy = StanyProduktowNaDzien(Liczba(h, "ZAKLAD_WYK"), data);
                wynik = c(*cenyWykonawcy, produkt);
            }
            return wynik;
        };
        auto q = Session().NewQuery();
        // By trade name, then key: the line numbers come out the same every time.
        q->SQL = {
            QStringLiteral(
                "SELECT P.KLUCZ, P.MATERIAL, P.NAZWA_HANDLOWA, P.OPIS, P.PRODUCENT, P.ILOSC_W_OPAK,"),
            QStringLiteral("  P.JM_OPAK, ZP.MINIMUM, ZP.PARTIA,"),
            QStringLiteral(
                "  (SELECT SUM(W.ILOSC) FROM WMagazynie W WHERE W.ZAKLAD = ZP.ZAKLAD AND W.PRODUKT = "
                "P.KLUCZ) AS STAN"),
            QStringLiteral("FROM Zaklady_produktow ZP JOIN Produkty P ON P.KLUCZ = ZP.PRODUKT"),
            QStringLiteral("WHERE ZP.ZAKLAD = :z AND ZP.MINIMUM > 0 ORDER BY P.NAZWA_HANDLOWA, P.KLUCZ")};
        q->Params = {Liczba(h, "ZAKLAD")};
        int lp = 0;
        // Unused keys drawn ahead are left: the sequence only has to give each line its own.
        const auto zwolnijKlucze = qScopeGuard([this] { m_kluczeDo = m_kluczeOd - 1; });
        for (q->Open(); !q->Eof(); q->Next()) {
            if (m_kluczeOd > m_kluczeDo) {
                constexpr int kBlok = 100;
                const auto ostatni = Session().QuickExecSQL(
                    Zapytanie(),
                    {QStringLiteral("SELECT GEN_ID(POZYCJAZAMOWIENIA_GEN, %1) AS KLUCZ FROM RDB$DATABASE")
                         .arg(kBlok)},
                    {}, QStringLiteral("KLUCZ"));
                m_kluczeDo = ostatni ? ostatni->AsInteger() : 0;
                m_kluczeOd = m_kluczeDo - kBlok + 1;
            }
            const double minimum = q->FieldByName(QStringLiteral("MINIMUM")).AsFloat();
            const double stan = RoundValue(q->FieldByName(QStringLiteral("STAN")).AsFloat(), 4);
            if (minimum <= stan)
                continue;
            double p = q->FieldByName(QStringLiteral("PARTIA")).AsFloat();
            const double wOpak = q->FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
            if (wOpak > 0) {
                const double potrzeba = RoundValue((minimum - stan) / wOpak, 4);
                if (potrzeba > p)
                    p = std::ceil(potrzeba);
            }
            const auto t = [&q](const char* c) {
                return TranslatePolish(q->FieldByName(QString::fromLatin1(c)).AsString(), false).trimmed();
            };
            const int produkt = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            PozycjaZamowieniaAppend(++lp);
            WypelnijPozycje(produkt, q->FieldByName(QStringLiteral("MATERIAL")).AsInteger(), p,
                            t("PRODUCENT"), t("OPIS"), t("NAZWA_HANDLOWA"), cena(produkt));
            // The packages give the evidence quantity only with the product's package data.
            if (!t("JM_OPAK").isEmpty() && wOpak > 0) {
                m_wyliczanieOpakowan = true;
                const auto zwolnij = qScopeGuard([this] { m_wyliczanieOpakowan = false; });
                PoleZbioru(l, "ILOSC").SetAsFloat(RoundValue(LiczbaRzeczywista(l, "ILOSCOPAK") * wOpak, 4));
                if (LiczbaRzeczywista(l, "CENA") > 0)
                    PoleZbioru(l, "CENAOPAK").SetAsFloat(RoundValue(LiczbaRzeczywista(l, "CENA") * wOpak, 4));
            }
            m_pozycje->Post();
            ++utworzono;
        }
        if (m_pozycje->ChangeCount() > 0)
            m_pozycje->ApplyUpdates(0);
        ZamowieniaZapisz();
    });
    if (utworzono == 0)
        throw EKvnError(QStringLiteral("Brak danych"));
    return utworzono;
}

bool TdmZamowienia::JestZamowienie() const {
    return MaWiersz(*m_zamowienia);
}

bool TdmZamowienia::Zrealizowane() const {
    return JestZamowienie() && m_zamowienia->FieldByName(QStringLiteral("Realizacja")).AsInteger() > 0;
}

bool TdmZamowienia::EdycjaZamowienia() const {
    return Edytowany(*m_zamowienia);
}

bool TdmZamowienia::EdycjaPozycji() const {
    return Edytowany(*m_pozycje);
}
