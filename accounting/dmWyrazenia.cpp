#include "accounting/dmWyrazenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"

// The definitions of expressions and the cache of their descriptions: binding, editing with the
// checks before a save and a delete, the arguments, searching.

struct TdmWyrazenia::OwnLists {
    TWykazWyrazen wyrazenia;
    TWykazWyrazen konta;
    TWykazWyrazen salda;
    TWykazWyrazen rejestry;
    TWykazWyrazen fcz;
    TWykazWyrazen ncz;
};

namespace {

void ClearList(TWykazWyrazen* list) {
    if (list)
        list->Clear();
}

const QString kSelect = QStringLiteral("SELECT * FROM Wyrazenia");
const QString kPorzadek = QStringLiteral("ORDER BY ROK, IDENT, NAZWA");

// The operations with arguments, as the text the classes test against.
const QString kZeSkladnikami = QStringLiteral(
    "SUM;MN;DZ;PR;MAX;MIN;MAXZ;MINZ;INT;FRAC;IF;SRDO;$PRZ;$PRZ1;$KU;$STR1;$DW07;$DW08;$DW09;$DW10;$DW11;"
    "$DW12;$DW13;$DW15;$DW17;$DW18;$DW19;$DW20;$DW22;$DW24;$DW25;$OSPR;$ZW1;$ZW2;$OD28;$OD29;$OD31;$OD34;"
    "$OD37;$ZL41;$ZL42;$ZLUM;$INDC;$INKP;$INOD;$DN44");

bool KodZastrzezony(const QString& opr) {
    return opr.startsWith(u'$') || opr.startsWith(u'#');
}

} // namespace

void RejestrujModulWyrazen() {
    RejestrujWyrazenia([] { return std::make_unique<TdmWyrazenia>(); });
}

TdmWyrazenia::TdmWyrazenia() {
    // The yearly data may come before the session's database; the datasets wait for it then.
    if (TdmDataBase::Global())
        Zbiory();
}

void TdmWyrazenia::Zbiory() {
    if (m_wyrazenia)
        return;
    UtworzZbiory();
    UstawZdarzenia();
}

TdmWyrazenia::~TdmWyrazenia() {
    if (m_own)
        WyczyscWszystkie();
}

void TdmWyrazenia::WyczyscWszystkie() {
    WyczyscWyrazenia();
    WyczyscWykazKontWyrazen();
    WyczyscWykazSaldWyrazen();
    WyczyscWykazRejestrowWyrazen();
    WyczyscWykazFCZ();
    WyczyscWykazNCZ();
}

void TdmWyrazenia::UtworzZbiory() {
    m_wyrazenia = NowyZbiorRejestru(this, QStringLiteral("Wyrazenia"), m_prvWyrazenia);
    m_argumenty = NowyZbiorRejestru(this, QStringLiteral("Argumenty"), m_prvArgumenty);
    m_doOpisu = NowyZbiorRejestru(this, QStringLiteral("WyrazeniaDoOpisu"), m_prvDoOpisu);
    for (TKvnClientDataSet* d : {m_wyrazenia, m_doOpisu}) {
        const struct {
            const char* nazwa;
            int rozmiar;
        } pola[] = {{"SymbolKonta", 40}, {"NazwaKonta", 100},    {"NazwaAnalityki", 80}, {"OpisKonta", 120},
                    {"OpisDotyczy", 80}, {"OpisWyrazenia", 250}, {"NazwaOperacji", 80},  {"PelnyOpis", 300}};
        for (const auto& p : pola)
            d->AddField(QString::fromLatin1(p.nazwa), KvnFieldType::String, p.rozmiar,
                        KvnFieldKind::Calculated);
        d->OnCalcFields = [this](KvnDataSet& ds) { PolaObliczane(ds); };
    }
}

void TdmWyrazenia::UstawZdarzenia() {
    TKvnClientDataSet& w = *m_wyrazenia;
    w.BeforePost = [this](KvnDataSet& d) { PrzedZapisem(d); };
    w.BeforeDelete = [this](KvnDataSet& d) { PrzedUsunieciem(d); };
    w.OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        QStringList sciezka;
        accept = FiltrKonta(Liczba(d, "KLUCZ"), sciezka);
    };
    w.AfterScroll = [this](KvnDataSet& d) {
        m_biezace = nullptr;
        if (ObslugaBiezacegoWyrazenia && d.State() == KvnDataSetState::Browse && Liczba(d, "KLUCZ") >= 1)
            m_biezace = WyszukajWyrazenie(Liczba(d, "KLUCZ"), &d, false);
    };
    w.AfterOpen = [this](KvnDataSet& d) {
        // A row has either a key path or a template.
        d.FieldByName(QStringLiteral("KLUCZE")).OnChange = [&d](KvnField& f) {
            if (!f.IsNull())
                d.FieldByName(QStringLiteral("SZABLON")).Clear();
        };
        d.FieldByName(QStringLiteral("SZABLON")).OnChange = [&d](KvnField& f) {
            if (!f.IsNull() && !Tekst(d, "KLUCZE").isEmpty()) {
                d.FieldByName(QStringLiteral("KLUCZE")).Clear();
                d.FieldByName(QStringLiteral("TYPDOTYCZY")).Clear();
                d.FieldByName(QStringLiteral("DOTYCZY")).Clear();
            }
        };
        d.FieldByName(QStringLiteral("TYPDOTYCZY")).OnChange = [&d](KvnField&) {
            d.FieldByName(QStringLiteral("DOTYCZY")).Clear();
        };
        d.FieldByName(QStringLiteral("STRONA")).OnChange = [&d](KvnField&) {
            const QString symbol = Tekst(d, "SymbolKonta");
            if (!symbol.isEmpty() && Tekst(d, "IDENT").startsWith(symbol))
                d.FieldByName(QStringLiteral("IDENT")).SetAsString(symbol + u'/' + Tekst(d, "STRONA"));
        };
    };
}

// Binding -------------------------------------------------------------------------------------

void TdmWyrazenia::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) {
    m_dane = dane;
    m_planKont = dane ? &dane->PlanKont() : nullptr;
    m_rok = dane ? dane->Rok() : 0;
    m_podmiot = dane ? dane->Podmiot() : 0;
    if (WlasneWykazyDlaWyrazen) {
        if (!m_own)
            m_own = std::make_unique<OwnLists>();
        m_wykazWyrazen = &m_own->wyrazenia;
        m_wykazKont = &m_own->konta;
        m_wykazSald = &m_own->salda;
        m_wykazRejestrow = &m_own->rejestry;
        m_wykazFCZ = &m_own->fcz;
        m_wykazNCZ = &m_own->ncz;
        m_biezace = nullptr;
        WyczyscWszystkie();
        return;
    }
    m_wykazWyrazen = dane ? &dane->WykazWyrazen() : nullptr;
    m_wykazKont = dane ? &dane->WykazKontWyrazen() : nullptr;
    m_wykazSald = dane ? &dane->WykazSaldWyrazen() : nullptr;
    m_wykazRejestrow = dane ? &dane->WykazRejestrowWyrazen() : nullptr;
    m_wykazFCZ = dane ? &dane->WykazFCZ() : nullptr;
    m_wykazNCZ = dane ? &dane->WykazNCZ() : nullptr;
}

int TdmWyrazenia::LicznikObliczen() const {
    return m_dane ? m_dane->LicznikObliczen : m_wlasnyLicznik;
}

void TdmWyrazenia::SetLicznikObliczen(int value) {
    if (m_dane)
        m_dane->LicznikObliczen = value;
    else
        m_wlasnyLicznik = value;
}

void TdmWyrazenia::WyczyscWyrazenia() {
    m_biezace = nullptr;
    ClearList(m_wykazWyrazen);
}
void TdmWyrazenia::WyczyscWykazKontWyrazen() {
    ClearList(m_wykazKont);
}
void TdmWyrazenia::WyczyscWykazSaldWyrazen() {
    ClearList(m_wykazSald);
}
void TdmWyrazenia::WyczyscWykazRejestrowWyrazen() {
    ClearList(m_wykazRejestrow);
}
void TdmWyrazenia::WyczyscWykazFCZ() {
    ClearList(m_wykazFCZ);
}
void TdmWyrazenia::WyczyscWykazNCZ() {
    ClearList(m_wykazNCZ);
}

QString TdmWyrazenia::WarunekPodmiotu(const QString& alias) const {
    return WarunekPodmiotuFinansowego(m_podmiot, alias);
}

// Operation classes ---------------------------------------------------------------------------

bool TdmWyrazenia::WyrazenieDotyczyKonta(const QString& opr) {
    return !opr.isEmpty() && QStringLiteral("OBR;POBR;SLD;SLK;SLA").contains(opr);
}

bool TdmWyrazenia::WyrazenieMaSkladniki(const QString& opr) {
    return !opr.isEmpty() && kZeSkladnikami.contains(opr);
}

bool TdmWyrazenia::WyrazenieRejestrowe(const QString& opr) {
    return opr.startsWith(QStringLiteral("RJ"));
}

bool TdmWyrazenia::WyrazenieCzynszoweFaktur(const QString& opr) {
    return opr.startsWith(QStringLiteral("FCZ"));
}

bool TdmWyrazenia::WyrazenieCzynszoweNaliczen(const QString& opr) {
    return opr.startsWith(QStringLiteral("NCZ"));
}

// Editing -------------------------------------------------------------------------------------

void TdmWyrazenia::WyrazeniaAppend() {
    Zbiory();
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_WYRAZENIA"));
    TKvnClientDataSet& w = *m_wyrazenia;
    w.Close();
    w.SetFiltered(false);
    w.QuickExecSQL({kSelect, QStringLiteral("WHERE ROK = :rok AND KLUCZ = :klucz")}, {m_rok, klucz});
    w.Append();
    w.FieldByName(QStringLiteral("ROK")).SetAsInteger(m_rok);
    w.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    w.FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(m_podmiot);
    w.FieldByName(QStringLiteral("OPERACJA")).SetAsString(QStringLiteral("OBR"));
    w.FieldByName(QStringLiteral("STRONA")).SetAsString(QStringLiteral("W"));
    w.FieldByName(QStringLiteral("ZAOKRAGLENIE")).SetAsInteger(2);
    w.FieldByName(QStringLiteral("POCZ_OKRESU")).SetAsString(QStringLiteral("???"));
    w.FieldByName(QStringLiteral("KON_OKRESU")).SetAsString(QStringLiteral("???"));
    m_biezace = ObslugaBiezacegoWyrazenia ? WyszukajWyrazenie(klucz, &w, true) : nullptr;
}

void TdmWyrazenia::WyrazeniaZapisz() {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    if (!Edytowany(w))
        return;
    WTransakcji(this, [&w] {
        w.Post();
        w.ApplyUpdates(0);
    });
    if (ObslugaBiezacegoWyrazenia && m_biezace)
        OpiszWyrazenie(*m_biezace, w);
}

void TdmWyrazenia::WyrazeniaAnuluj() {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    if (!Edytowany(w))
        return;
    const bool nowy = w.State() == KvnDataSetState::Insert;
    w.Cancel();
    if (nowy) {
        if (ObslugaBiezacegoWyrazenia && m_biezace)
            UsunWyrazenieZWykazu(m_biezace);
        m_biezace = nullptr;
        WyrazeniaWyczysc();
    }
}

void TdmWyrazenia::WyrazeniaUsun() {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    const int klucz = Liczba(w, "KLUCZ");
    UsunBiezacyWiersz(this, w);
    if (m_wykazWyrazen)
        if (const int i = m_wykazWyrazen->IndexOf(QString::number(klucz)); i >= 0)
            UsunWyrazenieZWykazu(static_cast<TPOpisWyrazenia>(m_wykazWyrazen->Entry(i)));
    m_biezace = nullptr;
    WyrazeniaWyczysc();
}

void TdmWyrazenia::WyrazeniaWyczysc() {
    Zbiory();
    m_wyrazenia->Close();
    m_biezace = nullptr;
}

void TdmWyrazenia::UsunSkladnikiWyrazenia() {
    Zbiory();
    auto query = NewQuery();
    query->SQL = {QStringLiteral("DELETE FROM Argumenty WHERE ROK = :rok AND WYRAZENIE = :w")};
    query->Params = {m_rok, Liczba(*m_wyrazenia, "KLUCZ")};
    query->ExecSQL();
    if (ObslugaBiezacegoWyrazenia && m_biezace)
        m_biezace->argumenty.clear();
}

void TdmWyrazenia::PrzedZapisem(KvnDataSet& d) {
    const QString opr = Tekst(d, "OPERACJA");
    const bool zastrzezona = KodZastrzezony(opr);
    const QString ident = Tekst(d, "IDENT").toUpper();
    if (!zastrzezona && ident.isEmpty())
        throw EKvnError(QStringLiteral("Brak identyfikatora"));
    UstawLubWyczysc(d, "IDENT", ident);
    UstawLubWyczysc(d, "NAZWA", Tekst(d, "NAZWA"));
    if (Liczba(d, "DOTYCZY") == 0)
        d.FieldByName(QStringLiteral("DOTYCZY")).Clear();
    const int klucz = Liczba(d, "KLUCZ");
    auto query = NewQuery();
    if (!ident.isEmpty()) {
        query->SQL = {
            QStringLiteral("SELECT FIRST 1 KLUCZ FROM Wyrazenia WHERE ROK = :rok AND KLUCZ <> :k AND "
                           "IDENT = :ident AND ") +
            WarunekPodmiotu({})};
        query->Params = {m_rok, klucz, ident};
        query->Open();
        if (!query->Eof())
            throw EKvnError(QStringLiteral("Istnieje już podany identyfikator : ") + ident);
    }
    if (zastrzezona) {
        query->SQL = {QStringLiteral("SELECT COUNT(*) FROM Wyrazenia WHERE ROK = :rok AND KLUCZ <> :k AND "
                                     "OPERACJA = :opr AND ") +
                      WarunekPodmiotu({})};
        query->Params = {m_rok, klucz, opr};
        query->Open();
        if (query->Fields(0).AsInteger() > 0)
            throw EKvnError(QStringLiteral("Można definiować tylko jedno wyrażenie podanego typu"));
    }
}

void TdmWyrazenia::PrzedUsunieciem(KvnDataSet& d) {
    const int klucz = Liczba(d, "KLUCZ");
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT FIRST 1 WYRAZENIE FROM Argumenty WHERE ROK = :rok AND ARGUMENT = :k")};
    query->Params = {m_rok, klucz};
    query->Open();
    if (!query->Eof())
        throw EKvnError(QStringLiteral("Wyrażenie jest argumentem innego wyrażenia"));
    query->SQL = {QStringLiteral("DELETE FROM Argumenty WHERE ROK = :rok AND WYRAZENIE = :k")};
    query->ExecSQL();
}

// Opening and searching -----------------------------------------------------------------------

void TdmWyrazenia::WyrazeniaOtworz(int AKlucz) {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    w.Close();
    w.QuickExecSQL({kSelect, QStringLiteral("WHERE ROK = :rok AND KLUCZ = :klucz"), kPorzadek},
                   {m_rok, AKlucz});
}

void TdmWyrazenia::WyrazeniaOtworzZaRok(int ARok) {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    w.Close();
    w.SetFiltered(false);
    m_filtrowanieDlaKonta = false;
    w.QuickExecSQL({kSelect, QStringLiteral("WHERE ROK = :rok AND ") + WarunekPodmiotu({}), kPorzadek},
                   {ARok});
}

void TdmWyrazenia::WyrazeniaOtworz(const TKvnOpenDataObject& o) {
    Zbiory();
    TKvnClientDataSet& w = *m_wyrazenia;
    w.Close();
    w.SetFiltered(false);
    QStringList warunki = {QStringLiteral("ROK = :rok")};
    QVariantList params = {m_rok};
    const QString ident = Tekst(o, "IdentWyrazenia");
    const QString nazwa = Tekst(o, "NazwaWyrazenia");
    const QString opr = Tekst(o, "OperacjaWyrazenia");
    m_kluczeKonta = Tekst(o, "KluczeKontaWyrazenia");
    m_typDotyczyKonta = Tekst(o, "TypDotyczyKontaWyrazenia");
    m_dotyczyKonta = Liczba(o, "DotyczyKontaWyrazenia");
    m_symbolKonta = Tekst(o, "SymbolKontaWyrazenia");
    const int tablica = Tekst(o, "TablicaWyrazenWyrazenia").toInt();
    const int lp = Tekst(o, "LpTablicyWyrazenWyrazenia").toInt();
    m_filtrowanieDlaKonta = Logiczne(o, "FiltrowanieDlaKontaWyrazenia");
    m_filtrowanieSzablonu = Logiczne(o, "FiltrowanieSzablonWyrazenia");
    if (!ident.isEmpty()) {
        warunki << QStringLiteral("UPPER(IDENT) CONTAINING UPPER(:ident)");
        params << ident;
    }
    if (!nazwa.isEmpty()) {
        warunki << QStringLiteral("UPPER(NAZWA) CONTAINING UPPER(:nazwa)");
        params << nazwa;
    }
    if (!opr.isEmpty()) {
        warunki << QStringLiteral("OPERACJA = :opr");
        params << opr;
    }
    if (tablica > 0) {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT * FROM PozycjeTablicWyrazen WHERE TablicaWyrazen = :t")};
        query->Params = {tablica};
        if (lp > 0) {
            query->SQL << QStringLiteral("AND Lp = :lp");
            query->Params << lp;
        }
        query->Open();
        QStringList idents;
        for (; !query->Eof(); query->Next())
            for (const char* kolumna : {"IDENT", "IDENT1", "IDENT2", "IDENT3", "IDENT4", "IDENT5", "IDENT6",
                                        "IDENT7", "IDENT8", "IDENT9"})
                if (const QString i = Tekst(*query, kolumna); !i.isEmpty() && !idents.contains(i))
                    idents << i;
        if (!idents.isEmpty()) {
            QStringList znaki;
            for (const QString& i : idents) {
                znaki << QStringLiteral(":i%1").arg(znaki.size());
                params << i;
            }
            warunki << QStringLiteral("IDENT IN (") + znaki.join(QStringLiteral(", ")) + u')';
        }
    }
    warunki << WarunekPodmiotu({});
    w.QuickExecSQL({kSelect, QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")), kPorzadek},
                   params);
    w.SetFiltered(m_filtrowanieDlaKonta);
    if (m_filtrowanieDlaKonta)
        w.First();
}

bool TdmWyrazenia::FiltrKonta(int klucz, QStringList& sciezka) {
    const bool czynny = !m_kluczeKonta.isEmpty() || (m_filtrowanieSzablonu && !m_symbolKonta.isEmpty());
    if (!czynny)
        return true;
    const QString k = QString::number(klucz);
    // Definitions that refer to each other in a cycle stop the descent where it comes back, and a
    // chain deeper than the evaluator takes where the evaluator would stop.
    if (sciezka.contains(k) || sciezka.size() >= NajwiekszeZagniezdzenie)
        return false;
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return false;
    if (WyrazenieDotyczyKonta(ow->operacja)) {
        if (!ow->klucze.isEmpty() && m_kluczeKonta.startsWith(ow->klucze) &&
            ow->TypDotyczy == m_typDotyczyKonta && (ow->dotyczy == 0 || ow->dotyczy == m_dotyczyKonta))
            return true;
        if (m_filtrowanieSzablonu && !m_symbolKonta.isEmpty() && !ow->szablon.isEmpty() &&
            KontoZgodneZWzorcami(m_symbolKonta, ow->szablon, u'?', u'|'))
            return true;
    }
    if (!WyrazenieMaSkladniki(ow->operacja))
        return false;
    sciezka << k;
    std::vector<int> argumenty;
    for (const auto& a : ow->argumenty)
        argumenty.push_back(a->argument);
    bool przyjety = false;
    for (int a : argumenty)
        if ((przyjety = FiltrKonta(a, sciezka)))
            break;
    sciezka.removeLast();
    return przyjety;
}

void TdmWyrazenia::ArgumentyOtworz(int AArgument) {
    Zbiory();
    TKvnClientDataSet& a = *m_argumenty;
    const int klucz = Liczba(*m_wyrazenia, "KLUCZ");
    if (!a.Active() || a.IsEmpty() || Liczba(a, "WYRAZENIE") != klucz) {
        a.Close();
        a.QuickExecSQL(
            {QStringLiteral("SELECT * FROM Argumenty WHERE ROK = :rok AND WYRAZENIE = :w ORDER BY LP")},
            {m_rok, klucz});
    }
    a.Locate(QStringLiteral("ARGUMENT"), AArgument);
}

void TdmWyrazenia::ArgumentyOtworzZaRok(int ARok) {
    Zbiory();
    TKvnClientDataSet& a = *m_argumenty;
    a.Close();
    a.QuickExecSQL({QStringLiteral("SELECT * FROM Argumenty WHERE ROK = :rok AND ") + WarunekPodmiotu({}),
                    QStringLiteral("ORDER BY WYRAZENIE, LP")},
                   {ARok});
}

int TdmWyrazenia::WyszukajKluczWyrazenia(const QString& id, const QString& opr) {
    if (id.isEmpty() && opr.isEmpty())
        return 0;
    int zOperacji = 0;
    if (m_wykazWyrazen)
        for (int i = 0; i < m_wykazWyrazen->Count(); ++i) {
            const auto* ow = static_cast<const TOpisWyrazenia*>(m_wykazWyrazen->Entry(i));
            if (!id.isEmpty() && ow->ident == id)
                return ow->klucz;
            if (!opr.isEmpty() && ow->operacja == opr)
                zOperacji = ow->klucz;
        }
    auto query = NewQuery();
    const auto klucz = [&](const char* kolumna, const QString& wartosc) {
        query->SQL = {QStringLiteral("SELECT FIRST 1 KLUCZ FROM Wyrazenia WHERE ROK = :rok AND %1 = :v AND ")
                          .arg(QString::fromLatin1(kolumna)) +
                      WarunekPodmiotu({})};
        query->Params = {m_rok, wartosc};
        query->Open();
        return query->Eof() ? 0 : query->Fields(0).AsInteger();
    };
    if (!id.isEmpty())
        if (const int k = klucz("IDENT", id); k > 0)
            return k;
    if (zOperacji > 0)
        return zOperacji;
    return opr.isEmpty() ? 0 : klucz("OPERACJA", opr);
}

// The description cache -----------------------------------------------------------------------

TPOpisWyrazenia TdmWyrazenia::WyszukajWyrazenie(int klucz, KvnDataSet* AQuery, bool AOdswiez) {
    if (klucz < 1 || !m_wykazWyrazen)
        return nullptr;
    const QString nazwa = QString::number(klucz);
    if (const int i = m_wykazWyrazen->IndexOf(nazwa); i >= 0) {
        auto* ow = static_cast<TPOpisWyrazenia>(m_wykazWyrazen->Entry(i));
        if (AOdswiez && AQuery)
            OpiszWyrazenie(*ow, *AQuery);
        return ow;
    }
    auto ow = std::make_unique<TOpisWyrazenia>();
    Zbiory();
    if (AQuery) {
        OpiszWyrazenie(*ow, *AQuery);
    } else {
        TKvnClientDataSet& d = *m_doOpisu;
        d.Close();
        d.QuickExecSQL(
            {kSelect, QStringLiteral("WHERE ROK = :rok AND KLUCZ = :k AND ") + WarunekPodmiotu({})},
            {m_rok, klucz});
        if (d.IsEmpty())
            return nullptr;
        OpiszWyrazenie(*ow, d);
    }
    ow->klucz = klucz;
    TPOpisWyrazenia wynik = ow.get();
    m_wykazWyrazen->Add(nazwa, std::move(ow));
    return wynik;
}

void TdmWyrazenia::UsunWyrazenieZWykazu(TPOpisWyrazenia ow) {
    if (!ow || !m_wykazWyrazen)
        return;
    if (m_biezace == ow)
        m_biezace = nullptr;
    const int i = m_wykazWyrazen->IndexOf(QString::number(ow->klucz));
    if (i >= 0 && m_wykazWyrazen->Entry(i) == ow)
        m_wykazWyrazen->Remove(i);
}

void TdmWyrazenia::OpiszWyrazenie(TOpisWyrazenia& ow, const KvnDataSet& ds) {
    ow.klucz = Liczba(ds, "KLUCZ");
    ow.operacja = Tekst(ds, "OPERACJA");
    ow.ident = Tekst(ds, "IDENT");
    ow.nazwa = Tekst(ds, "NAZWA");
    ow.wspolczynnik = ds.FieldByName(QStringLiteral("WSPOLCZYNNIK")).AsFloat();
    ow.zaokraglenie = Liczba(ds, "ZAOKRAGLENIE");
    ow.klucze = Tekst(ds, "KLUCZE");
    ow.TypDotyczy = Tekst(ds, "TYPDOTYCZY");
    ow.dotyczy = Liczba(ds, "DOTYCZY");
    ow.szablon = Tekst(ds, "SZABLON");
    ow.strona = Tekst(ds, "STRONA");
    ow.pocz_okresu = Tekst(ds, "POCZ_OKRESU");
    ow.kon_okresu = Tekst(ds, "KON_OKRESU");
    ow.ewidencja = Tekst(ds, "EWIDENCJA");
    ow.rejestry = Tekst(ds, "REJESTRY");
    ow.rozl_vat = Tekst(ds, "ROZL_VAT");
    ow.rodzaj_vat = Tekst(ds, "RODZAJ_VAT");
    if (ow.rodzaj_vat.isEmpty())
        ow.rodzaj_vat = QStringLiteral("R");
    ow.wierszVat7 = Tekst(ds, "WIERSZVAT7");
    PobierzArgumenty(ow);
    ow.licznik = 0;
    ow.wartosc = 0;
    ow.opis = Tekst(ds, "OpisWyrazenia");
    ow.symbolKonta = Tekst(ds, "SymbolKonta");
}

void TdmWyrazenia::PobierzArgumenty(TOpisWyrazenia& ow) {
    if (!kZeSkladnikami.split(u';').contains(ow.operacja))
        return;
    ow.argumenty.clear();
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT ARGUMENT, LP, ZNAK FROM Argumenty WHERE ROK = :rok AND WYRAZENIE = :w AND ") +
            WarunekPodmiotu({}),
        QStringLiteral("ORDER BY LP")};
    query->Params = {m_rok, ow.klucz};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        auto a = std::make_unique<TOPisArgumentu>();
        a->argument = query->Fields(0).AsInteger();
        a->lp = query->Fields(1).AsInteger();
        a->znak = query->Fields(2).AsString().trimmed();
        ow.argumenty.push_back(std::move(a));
    }
}

// Arguments -----------------------------------------------------------------------------------

void TdmWyrazenia::ZapiszArgument(TKvnClientDataSet& a) {
    WTransakcji(this, [&a] {
        a.Post();
        a.ApplyUpdates(0);
    });
}

TPOpisArgumentu TdmWyrazenia::DolaczArgument(TPOpisWyrazenia ow, int arg, const QString& znak) {
    Zbiory();
    if (!ow)
        return nullptr;
    if (arg == ow->klucz)
        throw EKvnError(QStringLiteral("Dołączenie siebie jako argumentu ???"));
    for (const auto& a : ow->argumenty)
        if (a->argument == arg)
            throw EKvnError(QStringLiteral("Argument już występuje w wykazie"));
    auto nowy = std::make_unique<TOPisArgumentu>();
    nowy->argument = arg;
    nowy->lp = ow->argumenty.empty() ? 1 : ow->argumenty.back()->lp + 1;
    nowy->znak = znak;
    TKvnClientDataSet& a = *m_argumenty;
    ArgumentyOtworz(arg);
    a.Append();
    a.FieldByName(QStringLiteral("ROK")).SetAsInteger(m_rok);
    a.FieldByName(QStringLiteral("WYRAZENIE")).SetAsInteger(Liczba(*m_wyrazenia, "KLUCZ"));
    a.FieldByName(QStringLiteral("ARGUMENT")).SetAsInteger(arg);
    a.FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).SetAsInteger(m_podmiot);
    a.FieldByName(QStringLiteral("LP")).SetAsInteger(nowy->lp);
    a.FieldByName(QStringLiteral("ZNAK")).SetAsString(znak);
    try {
        ZapiszArgument(a);
    } catch (...) {
        if (Edytowany(a))
            a.Cancel();
        throw;
    }
    TPOpisArgumentu wynik = nowy.get();
    ow->argumenty.push_back(std::move(nowy));
    return wynik;
}

void TdmWyrazenia::OdlaczArgument(TPOpisWyrazenia ow, int arg) {
    if (!ow)
        return;
    for (auto it = ow->argumenty.begin(); it != ow->argumenty.end(); ++it) {
        if ((*it)->argument != arg)
            continue;
        ArgumentyOtworz(arg);
        if (!m_argumenty->IsEmpty() && Liczba(*m_argumenty, "ARGUMENT") == arg)
            UsunBiezacyWiersz(this, *m_argumenty);
        ow->argumenty.erase(it);
        return;
    }
}

void TdmWyrazenia::ZmianaZnakuArgumentu(TPOpisWyrazenia ow, TPOpisArgumentu oa) {
    if (!ow || !oa)
        return;
    oa->znak = oa->znak == u"+" ? QStringLiteral("-") : QStringLiteral("+");
    ArgumentyOtworz(oa->argument);
    TKvnClientDataSet& a = *m_argumenty;
    DoEdycji(a);
    a.FieldByName(QStringLiteral("ZNAK")).SetAsString(oa->znak);
    ZapiszArgument(a);
}

void TdmWyrazenia::ZamienArgumenty(TPOpisWyrazenia ow, TPOpisArgumentu oa1, TPOpisArgumentu oa2) {
    if (!ow || !oa1 || !oa2)
        return;
    std::swap(oa1->lp, oa2->lp);
    for (TPOpisArgumentu oa : {oa1, oa2}) {
        ArgumentyOtworz(oa->argument);
        DoEdycji(*m_argumenty);
        m_argumenty->FieldByName(QStringLiteral("LP")).SetAsInteger(oa->lp);
        ZapiszArgument(*m_argumenty);
    }
    auto& lista = ow->argumenty;
    const auto i1 = std::find_if(lista.begin(), lista.end(), [oa1](const auto& a) { return a.get() == oa1; });
    const auto i2 = std::find_if(lista.begin(), lista.end(), [oa2](const auto& a) { return a.get() == oa2; });
    if (i1 != lista.end() && i2 != lista.end())
        std::iter_swap(i1, i2);
}
