#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "pharmacy/ModulApteczki.h"
#include "pharmacy/accounting/FunkcjeKsiegowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmCennikiSprzedazy.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType B = KvnFieldType::Boolean;

const QString kNl = QStringLiteral("\n\r");
const QString kDekretacja = QStringLiteral("Dekretacja");

// Field name; kind letter; size; section; key.
const QStringList kStrukturaDefinicji = {
    QStringLiteral("KorektyNumeracja;C;1;Korekty;Numeracja"),
    QStringLiteral("KorektySymbol;C;1;Korekty;Symbol"),
    QStringLiteral("TypPlatnosci;C;1;Ogolne;TypPlatnosci"),
    QStringLiteral("TerminPlatnosci;I;0;Ogolne;TerminPlatnosci"),
    QStringLiteral("RozliczenieVat;C;1;Domyslne;RozliczenieVat"),
    QStringLiteral("Wielodostep;C;1;Domyslne;Wielodostep"),
    QStringLiteral("BlokadaBledowDekretacji;B;0;Domyslne;BlokadaBledowDekretacji"),
    QStringLiteral("KluczRejestru;I;0;DanePomocnicze;Klucz"),
    QStringLiteral("Procent;C;30;Wyksiegowanie;Procent"),
    QStringLiteral("Waluta;C;1;Waluta;Waluta"),
    QStringLiteral("Cenniki;U;0;Cenniki;Cenniki"),
    QStringLiteral("SymbolDowodu;C;1;Domyslne;SymbolDowodu"),
    QStringLiteral("Blokada;C;3;Blokada;Blokada"),
    QStringLiteral("TypDotyczy;C;1;Domyslne;TypDotyczy"),
    QStringLiteral("NumeracjaRoczna;C;1;Domyslne;NumeracjaRoczna"),
    QStringLiteral("NumeracjaKpKw;C;1;Domyslne;NumeracjaKpKw"),
    QStringLiteral("WartoscPZ;C;1;Domyslne;WartoscPZ"),
    QStringLiteral("FiskalTyp;C;10;Fiskal;Typ"),
    QStringLiteral("FiskalPort;C;3;Fiskal;Port"),
    QStringLiteral("FiskalParam;C;30;Fiskal;Param"),
    QStringLiteral("RodzajeFaktur;C;15;Domyslne;RodzajFaktury"),
    QStringLiteral("BlokadaKwota;C;3;Blokada;Kwota"),
    QStringLiteral("WplataWyplataTyp;C;1;WplataWyplata;Typ"),
    QStringLiteral("Liczenie;C;1;Amortyzacja;Liczenie"),
    QStringLiteral("WartoscSrodka;C;1;PrzyjecieDoEwidencji;WartoscSrodka"),
    QStringLiteral("TypSrodkow;C;1;Srodki;TypSrodkow"),
    QStringLiteral("Wyksiegowanie;C;1;Likwidacja;Wyksiegowanie"),
    QStringLiteral("Wartosc;C;1;Przeniesienie;Wartosc"),
    QStringLiteral("Dotyczy;C;1;Vat;Dotyczy"),
};

// The keys of a line's "Dekretacja" memo with their kinds and widths.
const char* const kPolaPozycji[][3] = {
    {"Znak", "C", "1"},
    {"Kwota", "C", "15"},
    {"PoleListy", "C", "50"},
    {"Procent", "N", "0"},
    {"EwidencjaPomocnicza", "C", "5"},
    {"MiesiacVat", "C", "1"},
    {"DotyczyVat", "C", "1"},
    {"DlaUrzedu", "C", "2"},
    {"TypRejestruVat", "C", "1"},
    {"RejestrVat", "I", "0"},
    {"SzablonKonta", "C", "40"},
    {"StronaSzablonu", "C", "3"},
    {"Korekta", "C", "1"},
    {"KorektaVat", "C", "1"},
    {"DzialanieRejestruVat", "C", "1"},
    {"DaneCzynszowe", "C", "15"},
    {"WartosciZnak", "C", "1"},
    {"Miesieczne_lub_media", "C", "1"},
    {"TypBudynku", "C", "3"},
    {"TypLokalu", "C", "3"},
    {"TypZasiedlenia", "C", "5"},
    {"TypZasiedleniaDod", "C", "5"},
    {"Osiedle", "I", "0"},
    {"Typ_MPK", "C", "1"},
    {"Nieruchomosc", "C", "30"},
    {"Budynek", "C", "30"},
    {"WindykacjaOperacja", "C", "15"},
    {"RodzajePomieszczen", "C", "3"},
    {"WindykacjaDane", "C", "10"},
    {"WindykacjaDzialanie", "C", "5"},
    {"WindykacjaSalda", "C", "1"},
    {"WindykacjaPodzial", "C", "1"},
    {"KlasyfikacjaWkladow", "C", "10"},
    {"GrupyFirm", "C", "1"},
    {"VatKoszty", "C", "1"},
    {"RodzajeFaktur", "C", "15"},
    {"TypPlatnosci", "C", "1"},
    {"PozycjaCennika", "I", "0"},
    {"GrupaMaterialow", "C", "3"},
    {"PodTypyRwZw", "C", "3"},
    {"MiesiacPodatkowy", "C", "1"},
    {"WgCzasuKarty", "C", "1"},
    {"Procent_kup", "C", "50"},
    {"GrupaSrodkow", "C", "1"},
    {"KST", "C", "5"},
    {"PodzialSrodkowKsiegowosc", "C", "1"},
    {"Bilansowy", "C", "1"},
    {"TypAmo", "C", "1"},
    {"PodzialSrodkow", "C", "5"},
    {"Srodek", "I", "0"},
    {"AmoBilansowe", "C", "1"},
    {"TypWlasnosci", "C", "5"},
    {"DaneSpoldzielcze", "C", "5"},
    {"DzialaniaSpoldzielcze", "C", "5"},
    {"DzialanieNaLokalu", "C", "7"},
    {"TypWizyty", "C", "5"},
};

QStringList StrukturaPozycji() {
    QStringList s;
    for (const auto& p : kPolaPozycji)
        s << QString::fromLatin1(p[0]) + u';' + QString::fromLatin1(p[1]) + u';' + QString::fromLatin1(p[2]) +
                 u';' + kDekretacja + u';' + QString::fromLatin1(p[0]);
    return s;
}

const KvnFieldSpec kPolaDefinicji[] = {
    {"Konto", S, 40},           {"NazwaKonta", S, 120},         {"Bilans", S, 1},
    {"Ewidencja", B, 0},        {"KontoSzablon", S, 250},       {"OpisDotyczy", S, 80},
    {"OpisStrony", S, 10},      {"KontoSzablonStrona", S, 260}, {"OpisKwoty", S, 50},
    {"OpisZakladu", S, 80},     {"Konto_vat", S, 40},           {"NazwaKonta_vat", S, 120},
    {"Konto_drk", S, 40},       {"NazwaKonta_drk", S, 120},     {"Konto_urk", S, 40},
    {"NazwaKonta_urk", S, 120}, {"OpisProcentu", S, 80},        {"OpisWplataWyplata", S, 20},
};

const KvnFieldSpec kPolaLinii[] = {
    {"Konto", S, 40},
    {"NazwaKonta", S, 120},
    {"Bilans", S, 1},
    {"Ewidencja", B, 0},
    {"KontoSzablon", S, 250},
    {"OpisDotyczy", S, 80},
    {"OpisStrony", S, 10},
    {"KontoSzablonStrona", S, 260},
    {"OpisKwoty", S, 80},
    {"OpisOperacji", S, 80},
    {"OpisEwidencjiPomocniczej", S, 80},
    {"OpisSzablonuKonta", S, 50},
    {"EwidencjaLubSzablon", S, 80},
    {"OpisRodzajuDanych", S, 100},
    {"OpisZakladu", S, 80},
    {"OpisMiesiacaVat", S, 25},
    {"OpisRodzajuVat", S, 25},
    {"OpisRozliczeniaVat", S, 25},
    {"OpisTypuRejestruVat", S, 25},
    {"OpisRejestruVat", S, 50},
    {"OpisDzialaniaRejestruVAT", S, 30},
    {"OpisDekretacji", S, 150},
    {"LiczycDla", S, 100},
    {"OpisSrodka", S, 100},
    {"PozycjaCennika", S, 80},
};

// The value of the dictionary text's key ("key=description" lines).
QString ZeSlownika(const QString& slownik, const QString& klucz) {
    if (klucz.isEmpty())
        return {};
    for (const QString& linia : TextToLines(slownik)) {
        const qsizetype rowna = linia.indexOf(u'=');
        if (rowna >= 0 && linia.left(rowna).trimmed() == klucz)
            return linia.mid(rowna + 1).trimmed();
    }
    return {};
}

TKvnParamList DekretacjaZ(const KvnDataSet& d) {
    TKvnParamList dane;
    dane.SetParamText(d.FieldByName(QStringLiteral("DANE")).AsString());
    return dane;
}

} // namespace

TdmDefinicjeDokKsiegowych::TdmDefinicjeDokKsiegowych(QObject* parent) : QObject(parent) {
    UtworzZbiory();
}

TdmDefinicjeDokKsiegowych::~TdmDefinicjeDokKsiegowych() = default;

TKvnClientDataSet* TdmDefinicjeDokKsiegowych::Zbior(const char* nazwa, TKvnDataSetProvider*& provider) {
    TKvnClientDataSet* d = NowyZbiorRejestru(this, QString::fromLatin1(nazwa), provider);
    d->KvnCalcMode = kvncmOnDataSet;
    return d;
}

void TdmDefinicjeDokKsiegowych::UtworzZbiory() {
    m_automaty = Zbior("AutomatyPK", m_prvAutomaty);
    m_definicje = Zbior("DefinicjeDokKsiegowych", m_prvDefinicje);
    m_pozycje = Zbior("PozDefinicjiDokKsiegowych", m_prvPozycje);
    AddFields(*m_definicje, kPolaDefinicji, KvnFieldKind::Calculated, KvnAddFields::Missing);
    AddFields(*m_pozycje, kPolaLinii, KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_srcAutomaty = new KvnDataSource(this);
    m_srcAutomaty->SetDataSet(m_automaty);
    m_srcDefinicje = new KvnDataSource(this);
    m_srcDefinicje->SetDataSet(m_definicje);
    m_srcPozycje = new KvnDataSource(this);
    m_srcPozycje->SetDataSet(m_pozycje);

    m_automaty->BeforePost = [this](KvnDataSet& d) { AutomatPrzedZapisem(d); };
    m_automaty->BeforeDelete = [this](KvnDataSet& d) { AutomatPrzedUsunieciem(d); };
    m_definicje->BeforePost = [this](KvnDataSet& d) { DefinicjaPrzedZapisem(d); };
    m_definicje->BeforeDelete = [this](KvnDataSet& d) { DefinicjaPrzedUsunieciem(d); };
    m_definicje->OnCalcFields = [this](KvnDataSet& d) { DefinicjaOblicz(d); };
    m_definicje->AfterScroll = [this](KvnDataSet& d) {
        if (KopiowanieDefinicji || !MaWiersz(d))
            return;
        const int klucz = Liczba(d, "KLUCZ");
        if (klucz > 0 &&
            (!m_pozycje->Active() || !MaWiersz(*m_pozycje) || Liczba(*m_pozycje, "DEFINICJA") != klucz))
            SynchronizujPozDefinicjiDokKsiegowych();
    };
    m_definicje->AfterOpen = [this](KvnDataSet& d) {
        // An account and a template exclude each other.
        PoleZbioru(d, "KLUCZE").OnChange = [&d](KvnField& f) {
            if (!f.IsNull() && !f.AsString().isEmpty())
                PoleZbioru(d, "SZABLON").Clear();
        };
        PoleZbioru(d, "SZABLON").OnChange = [&d](KvnField& f) {
            if (!f.IsNull() && !f.AsString().isEmpty()) {
                PoleZbioru(d, "KLUCZE").Clear();
                PoleZbioru(d, "DOTYCZY").Clear();
            }
        };
    };
    m_pozycje->BeforePost = [this](KvnDataSet& d) { PozycjaPrzedZapisem(d); };
    m_pozycje->BeforeDelete = [this](KvnDataSet& d) { PozycjaPrzedUsunieciem(d); };
    m_pozycje->OnCalcFields = [this](KvnDataSet& d) { PozycjaOblicz(d); };
    m_pozycje->AfterOpen = [](KvnDataSet& d) {
        PoleZbioru(d, "KLUCZE").OnChange = [&d](KvnField& f) {
            if (!f.IsNull() && !f.AsString().isEmpty())
                PoleZbioru(d, "SZABLON").Clear();
        };
        PoleZbioru(d, "SZABLON").OnChange = [&d](KvnField& f) {
            if (!f.IsNull() && !f.AsString().isEmpty()) {
                const bool bylo = !Tekst(d, "KLUCZE").isEmpty();
                PoleZbioru(d, "KLUCZE").Clear();
                if (bylo)
                    PoleZbioru(d, "DOTYCZY").Clear();
            }
        };
    };

    DefinicjeDokKsiegowychMemo.setObjectName(QStringLiteral("DefinicjeDokKsiegowychMemo"));
    DefinicjeDokKsiegowychMemo.SetKvnMemoStructure(kStrukturaDefinicji);
    DefinicjeDokKsiegowychMemo.KvnCreateFieldStructure(nullptr, nullptr);
    DefinicjeDokKsiegowychMemo.Close();
    DefinicjeDokKsiegowychMemo.SetDataSource(m_srcDefinicje);
    DefinicjeDokKsiegowychMemo.SetDataField(QStringLiteral("DANE"));

    PozDefinicjiDokKsiegowychMemo.setObjectName(QStringLiteral("PozDefinicjiDokKsiegowychMemo"));
    PozDefinicjiDokKsiegowychMemo.SetKvnMemoStructure(StrukturaPozycji());
    PozDefinicjiDokKsiegowychMemo.KvnCreateFieldStructure(nullptr, nullptr);
    PozDefinicjiDokKsiegowychMemo.Close();
    PozDefinicjiDokKsiegowychMemo.SetDataSource(m_srcPozycje);
    PozDefinicjiDokKsiegowychMemo.SetDataField(QStringLiteral("DANE"));

    PolaRejestru.setObjectName(QStringLiteral("PolaRejestru"));
    PolaRejestru.AddField(QStringLiteral("Klucz"), KvnFieldType::Integer, 0, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("Ident"), S, 5, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("Blokada"), S, 1, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("Nazwa"), S, 40, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("Vat"), S, 1, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("DoPola1"), KvnFieldType::Integer, 0, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("WspPola1"), KvnFieldType::Float, 0, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("DoPola2"), KvnFieldType::Integer, 0, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("WspPola2"), KvnFieldType::Float, 0, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("Waluta"), S, 1, KvnFieldKind::Data);
    PolaRejestru.AddField(QStringLiteral("OpisStawki"), S, 15, KvnFieldKind::Calculated);
    PolaRejestru.AddField(QStringLiteral("OpisDoPola1"), S, 5, KvnFieldKind::Calculated);
    PolaRejestru.AddField(QStringLiteral("OpisDoPola2"), S, 5, KvnFieldKind::Calculated);
    PolaRejestru.SetDelimiterChar(u'\t');
    PolaRejestru.SetKeyField(QStringLiteral("Ident"));
    PolaRejestru.SetSectionName(QStringLiteral("PolaRejestru"));
    PolaRejestru.BeforePost = [this](KvnDataSet& d) { PolePrzedZapisem(d); };
    PolaRejestru.OnCalcFields = [this](KvnDataSet& d) { PoleOblicz(d); };

    RodzajeFaktur.setObjectName(QStringLiteral("RodzajeFaktur"));
    RodzajeFaktur.AddField(QStringLiteral("Ident"), S, 15, KvnFieldKind::Data);
    RodzajeFaktur.AddField(QStringLiteral("Nazwa"), S, 60, KvnFieldKind::Data);
    RodzajeFaktur.SetDelimiterChar(u'=');
    RodzajeFaktur.SetKeyField(QStringLiteral("Ident"));
    RodzajeFaktur.SetSectionName(QStringLiteral("RodzajeFaktur"));
    RodzajeFaktur.BeforeDelete = [](KvnDataSet&) {
        if (!Question(QStringLiteral("UWAGA") + kNl +
                      QStringLiteral("Program nie sprawdza, czy usuwany opis rodzaju faktury") + kNl +
                      QStringLiteral("nie jest wykorzystywany we wprowadzonych fakturach") + kNl +
                      QStringLiteral("oraz w opisie dekretacji") + kNl + kNl +
                      QStringLiteral("Czy na pewno usunąć opis ?")))
            throw EKvnAbort();
    };
}

void TdmDefinicjeDokKsiegowych::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value) {
    m_dane = value;
    m_rok = value ? value->Rok() : 0;
    m_podmiot = value ? value->Podmiot() : 0;
}

TPlanKont* TdmDefinicjeDokKsiegowych::PlanKont() const {
    return m_dane ? &m_dane->PlanKont() : nullptr;
}

QString TdmDefinicjeDokKsiegowych::WarunekPodmiotu(const QString& alias) const {
    return WarunekPodmiotuFinansowego(m_podmiot, alias);
}

const TKvnParamList& TdmDefinicjeDokKsiegowych::Parametry() const {
    return PodmiotParams(m_podmiot);
}

void TdmDefinicjeDokKsiegowych::Zapisz(TKvnClientDataSet& d) {
    if (!d.Active())
        return;
    if (Edytowany(d))
        d.Post();
    if (d.ChangeCount() > 0)
        WTransakcji(this, [&d] { d.ApplyUpdates(0); });
}

// --- Automata --------------------------------------------------------------------------------------

void TdmDefinicjeDokKsiegowych::AutomatyPKOtworz(int AKlucz) {
    m_automaty->Close();
    m_automaty->QuickExecSQL({QStringLiteral("SELECT * FROM AutomatyPK WHERE ") + WarunekPodmiotu({}) +
                              QStringLiteral(" AND rok = :rok AND klucz = :klucz")},
                             {m_rok, AKlucz});
    m_definicje->Close();
    m_definicje->QuickExecSQL({QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE rok = :rok AND "
                                              "automatPK = :a ORDER BY lp")},
                              {m_rok, AKlucz});
    Typ = QStringLiteral("A");
    Rodzaj.clear();
    PodRodzaj.clear();
}

void TdmDefinicjeDokKsiegowych::AutomatyPKOtworzZaRok(int ARok) {
    m_automaty->Close();
    m_automaty->QuickExecSQL({QStringLiteral("SELECT * FROM AutomatyPK WHERE ") + WarunekPodmiotu({}) +
                              QStringLiteral(" AND rok = :rok")},
                             {ARok});
}

void TdmDefinicjeDokKsiegowych::AutomatyPKAppend() {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_DEFINICJEDOKKSIEGOWYCH"));
    m_automaty->Close();
    m_automaty->QuickExecSQL({QStringLiteral("SELECT * FROM AutomatyPK WHERE klucz = :k")}, {klucz});
    m_automaty->Append();
    PoleZbioru(*m_automaty, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(*m_automaty, "ROK").SetAsInteger(m_rok);
    PoleZbioru(*m_automaty, "PODMIOT_FINANSOWY").SetAsInteger(m_podmiot);
    PoleZbioru(*m_automaty, "NAZWA").SetAsString(QStringLiteral("Automat"));
}

void TdmDefinicjeDokKsiegowych::AutomatyPKZapisz() {
    Zapisz(*m_automaty);
}

void TdmDefinicjeDokKsiegowych::AutomatyPKAnuluj() {
    if (AnulujWiersz(*m_automaty) == KvnDataSetState::Insert)
        AutomatyPKWyczysc();
}

void TdmDefinicjeDokKsiegowych::AutomatyPKUsun() {
    UsunBiezacyWiersz(this, *m_automaty);
    AutomatyPKWyczysc();
}

void TdmDefinicjeDokKsiegowych::AutomatyPKWyczysc() {
    m_automaty->Close();
    DefinicjeDokKsiegowychWyczysc();
}

void TdmDefinicjeDokKsiegowych::AutomatPrzedZapisem(KvnDataSet& d) {
    if (Tekst(d, "NAZWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy automatu"));
}

void TdmDefinicjeDokKsiegowych::AutomatPrzedUsunieciem(KvnDataSet& d) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (TdmDataBase::GlobalRequired().IsRecord(
            *q, {QStringLiteral("SELECT FIRST 1 1 FROM DokumentyKsiegowe WHERE rok = :r AND AutomatPK = :a")},
            {Liczba(d, "ROK"), Liczba(d, "KLUCZ")}))
        throw EKvnError(QStringLiteral("Istnieją dokumenty dla automatu"));
}

// --- Definitions ---------------------------------------------------------------------------------

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychOtworz(int AKlucz) {
    m_definicje->Close();
    m_definicje->QuickExecSQL(
        {QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE rok = :rok AND klucz = :k")},
        {m_rok, AKlucz});
    SaDokumentyDefinicji = MaWiersz(*m_definicje) && RSaDokumentyDefinicji();
    if (Typ == u"R")
        OdczytWykazuPolRejestru();
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychOtworz(const QString& ARodzaj,
                                                             const QString& APodrodzaj, int AZaklad) {
    DefinicjeDokKsiegowychWyczysc();
    Rodzaj = ARodzaj;
    PodRodzaj = APodrodzaj;
    QStringList sql = {QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE ") + WarunekPodmiotu({}),
                       QStringLiteral("  AND rok = :rok AND typ = :typ")};
    QVariantList params = {m_rok, Typ};
    if (!ARodzaj.isEmpty()) {
        sql << QStringLiteral("  AND rodzaj = :rodzaj");
        params << ARodzaj;
    }
    if (!APodrodzaj.isEmpty()) {
        sql << QStringLiteral("  AND podrodzaj = :podrodzaj");
        params << APodrodzaj;
    }
    if (AZaklad > 0) {
        sql << QStringLiteral("  AND zaklad = :zaklad");
        params << AZaklad;
    }
    sql << QStringLiteral("ORDER BY klucz");
    m_definicje->QuickExecSQL(sql, params);
    SaDokumentyDefinicji = MaWiersz(*m_definicje) && RSaDokumentyDefinicji();
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychOtworzZaRok(int ARok) {
    m_definicje->Close();
    m_definicje->QuickExecSQL({QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE ") +
                               WarunekPodmiotu({}) + QStringLiteral(" AND rok = :rok ORDER BY klucz")},
                              {ARok});
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychAppend() {
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_DEFINICJEDOKKSIEGOWYCH"));
    if (!m_definicje->Active())
        m_definicje->QuickExecSQL({QStringLiteral("SELECT * FROM DefinicjeDokKsiegowych WHERE klucz = :k")},
                                  {klucz});
    KvnDataSet& d = *m_definicje;
    d.Append();
    PoleZbioru(d, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(d, "ROK").SetAsInteger(m_rok);
    PoleZbioru(d, "PODMIOT_FINANSOWY").SetAsInteger(m_podmiot);
    if (MaWiersz(*m_automaty) && Liczba(*m_automaty, "KLUCZ") > 0)
        PoleZbioru(d, "AUTOMATPK").SetAsInteger(Liczba(*m_automaty, "KLUCZ"));
    if (!Typ.isEmpty())
        PoleZbioru(d, "TYP").SetAsString(Typ);
    if (!Rodzaj.isEmpty())
        PoleZbioru(d, "RODZAJ").SetAsString(Rodzaj);
    if (!PodRodzaj.isEmpty())
        PoleZbioru(d, "PODRODZAJ").SetAsString(PodRodzaj);
    SaDokumentyDefinicji = false;
    if (Typ == u"R")
        OdczytWykazuPolRejestru();
    if (Typ == u"A") {
        PoleZbioru(d, "RODZAJ").SetAsString(QStringLiteral("M_PSW"));
        PoleZbioru(d, "STRONA").SetAsString(QStringLiteral("M"));
    }
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychZapisz() {
    if (!m_definicje->Active())
        return;
    const KvnDataSetState stan = m_definicje->State();
    Zapisz(*m_definicje);
    if (stan == KvnDataSetState::Insert && m_definicje->AfterScroll)
        m_definicje->AfterScroll(*m_definicje);
    if ((stan == KvnDataSetState::Insert || stan == KvnDataSetState::Edit) && Typ == u"R")
        OdczytWykazuPolRejestru();
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychAnuluj() {
    const KvnDataSetState stan = AnulujWiersz(*m_definicje);
    if (QStringLiteral("PAKBkb").contains(Typ) && Typ.size() == 1)
        return;
    if (stan == KvnDataSetState::Insert)
        DefinicjeDokKsiegowychWyczysc();
    else if (stan == KvnDataSetState::Edit && Typ == u"R")
        OdczytWykazuPolRejestru();
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychUsun() {
    UsunBiezacyWiersz(this, *m_definicje);
    if (Typ != u"P" && (!m_definicje->Active() || m_definicje->IsEmpty())) {
        m_pozycje->Close();
        if (Typ == u"R")
            WykazPolRejestru.clear();
    }
}

void TdmDefinicjeDokKsiegowych::DefinicjeDokKsiegowychWyczysc() {
    m_definicje->Close();
    m_pozycje->Close();
    if (Typ == u"R") {
        WykazPolRejestru.clear();
        VatPolRejestru.clear();
        m_usunietePola = false;
    }
}

void TdmDefinicjeDokKsiegowych::SynchronizujPozDefinicjiDokKsiegowych() {
    m_pozycje->Close();
    PozDefinicjiDokKsiegowychOtworz(Liczba(*m_definicje, "KLUCZ"));
    SaDokumentyDefinicji = RSaDokumentyDefinicji();
}

bool TdmDefinicjeDokKsiegowych::RSaDokumentyDefinicji() {
    if (!MaWiersz(*m_definicje))
        return false;
    const QString typ = Tekst(*m_definicje, "TYP");
    const QString tabela = typ == u"k" || typ == u"b" ? QStringLiteral("DokumentyKasyBanku")
                                                      : QStringLiteral("DokumentyKsiegowe");
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    return TdmDataBase::GlobalRequired().IsRecord(
        *q,
        {QStringLiteral("SELECT FIRST 1 1 FROM ") + tabela +
         QStringLiteral(" WHERE rok = :r AND definicja = :d")},
        {Liczba(*m_definicje, "ROK"), Liczba(*m_definicje, "KLUCZ")});
}

void TdmDefinicjeDokKsiegowych::DefinicjaPrzedZapisem(KvnDataSet& d) {
    if (KopiowanieDefinicji)
        return;
    const QString typ = Tekst(d, "TYP");
    const QString rodzaj = Tekst(d, "RODZAJ");
    if (typ != u"C" && typ != u"V" && rodzaj.startsWith(u'_'))
        throw EKvnError(QStringLiteral("Znak '_' na początku symbolu jest zastrzeżony"));
    if (rodzaj.isEmpty())
        throw EKvnError(QStringLiteral("Brak rodzaju/symbolu/kwoty"));
    if (Tekst(d, "NAZWA").isEmpty())
        throw EKvnError(QStringLiteral("Brak nazwy"));
    if (Tekst(d, "PODRODZAJ").isEmpty())
        PoleZbioru(d, "PODRODZAJ").SetAsString(QStringLiteral("XXX"));
    if (Tekst(d, "ODEJMOWAC_VAT") != u"T")
        PoleZbioru(d, "CZERWONY_VAT").Clear();
    const int k1 = Liczba(d, "KLASYFIKACJA1");
    const int k2 = Liczba(d, "KLASYFIKACJA2");
    const int k3 = Liczba(d, "KLASYFIKACJA3");
    if ((k1 >= 1 && (k1 == k2 || k1 == k3)) || (k2 > 0 && k2 == k3))
        throw EKvnError(QStringLiteral("Powtórzenie klasyfikacji dokumentu"));
    for (int i = 1; i <= 3; ++i)
        if (Liczba(d, QStringLiteral("KLASYFIKACJA%1").arg(i).toLatin1().constData()) == 0)
            d.FieldByName(QStringLiteral("WYMAGANE%1").arg(i)).Clear();
    const QString klucze = Tekst(d, "KLUCZE");
    const QString szablon = Tekst(d, "SZABLON");
    if ((typ == u"K" || typ == u"B") && klucze.isEmpty() && szablon.isEmpty())
        throw EKvnError(QStringLiteral("Brak konta lub szablonu"));
    if (typ == u"R")
        PowiazaniaPolRejestru(d);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (typ != u"M" && typ != u"E" && typ != u"A") {
        QStringList sql = {QStringLiteral("SELECT FIRST 1 1 FROM DefinicjeDokKsiegowych WHERE ") +
                               WarunekPodmiotu({}),
                           QStringLiteral("  AND rok = :rok AND klucz <> :k AND rodzaj = :rodzaj")};
        QVariantList params = {Liczba(d, "ROK"), Liczba(d, "KLUCZ"), rodzaj};
        if (typ != u"F" && typ != u"Z") {
            sql << QStringLiteral("  AND podrodzaj = :podrodzaj");
            params << Tekst(d, "PODRODZAJ");
        }
        if (db.IsRecord(*q, sql, params))
            throw EKvnError(QStringLiteral("Istnieje już grupa dokumentów o podanej symbolice"));
        if ((typ == u"K" || typ == u"B") &&
            db.IsRecord(*q,
                        {QStringLiteral(
                             "SELECT FIRST 1 1 FROM DefinicjeDokKsiegowych WHERE rok = :rok AND klucz <> :k"),
                         QStringLiteral(
                             "  AND klucze IS NOT DISTINCT FROM :klucze AND typdotyczy IS NOT DISTINCT FROM "
                             ":td AND dotyczy IS NOT DISTINCT FROM :d")},
                        {m_rok, Liczba(d, "KLUCZ"), klucze.isEmpty() ? QVariant() : QVariant(klucze),
                         Tekst(d, "TYPDOTYCZY").isEmpty() ? QVariant() : QVariant(Tekst(d, "TYPDOTYCZY")),
                         PoleZbioru(d, "DOTYCZY").IsNull() ? QVariant() : QVariant(Liczba(d, "DOTYCZY"))}))
            throw EKvnError(QStringLiteral("Podane konto występuje już w definicji wyciągu/raportu"));
    }
    if (typ == u"A") {
        if (!klucze.isEmpty())
            SprawdzKontoEwidencyjne(klucze, d);
        if ((rodzaj == u"M_WR" || rodzaj == u"R_WR") && klucze.isEmpty())
            throw EKvnError(QStringLiteral("Przy księgowaniu kwoty wyrażenia należy podać konto"));
        TKvnParamList dane;
        dane.SetParamText(Tekst(d, "DANE"));
        if ((rodzaj == u"M_WR" || rodzaj == u"R_WR") &&
            dane.ReadAsString(QStringLiteral("Wyksiegowanie"), QStringLiteral("Procent")).trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Brak kwoty wyrażenia"));
        SprawdzKonto(klucze, szablon, Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"));
    }
}

void TdmDefinicjeDokKsiegowych::DefinicjaPrzedUsunieciem(KvnDataSet&) {
    if (RSaDokumentyDefinicji())
        throw EKvnError(QStringLiteral("Istnieja dokumenty związane z definicją"));
}

void TdmDefinicjeDokKsiegowych::SprawdzKontoEwidencyjne(const QString& AKlucze, const KvnDataSet& d) const {
    if (!PlanKont())
        return;
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = true;
    PlanKont()->SymbolNazwaKonta(AKlucze, Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"), symbol, nazwa, anazwa,
                                 bilans, ewidencja, false, false);
    if (!ewidencja)
        throw EKvnError(QStringLiteral("Konto nie jest typu ewidencyjnego - posiada subkonta"));
}

void TdmDefinicjeDokKsiegowych::SprawdzKonto(const QString& AKlucze, const QString& ASzablon,
                                             const QString& ATypDotyczy, int ADotyczy) {
    if (!AKlucze.isEmpty()) {
        SprawdzKontoKasyBanku(AKlucze, m_rok, m_podmiot, ADotyczy);
        return;
    }
    if (ASzablon.isEmpty() || !dmDokumentyKsiegowe)
        return;
    dmDokumentyKsiegowe->RozpakujSzablony(ASzablon, ATypDotyczy, ADotyczy, false);
    for (dmDokumentyKsiegowe->Wyksiegowania.First(); !dmDokumentyKsiegowe->Wyksiegowania.Eof();
         dmDokumentyKsiegowe->Wyksiegowania.Next())
        SprawdzKontoKasyBanku(Tekst(dmDokumentyKsiegowe->Wyksiegowania, "Klucze"), dmDokumentyKsiegowe->Rok(),
                              dmDokumentyKsiegowe->Podmiot(),
                              Liczba(dmDokumentyKsiegowe->Wyksiegowania, "Dotyczy"));
}

// --- Register fields -------------------------------------------------------------------------------

void TdmDefinicjeDokKsiegowych::OdczytWykazuPolRejestru() {
    WykazPolRejestru.clear();
    VatPolRejestru.clear();
    m_usunietePola = false;
    if (!MaWiersz(*m_definicje))
        return;
    TKvnParamList dane;
    dane.SetParamText(Tekst(*m_definicje, "DANE"));
    for (const QString& linia : TextToLines(dane.SectionText(QStringLiteral("PolaRejestru")))) {
        const QStringList p = linia.split(u'\t');
        if (p.size() < 2 || p.value(0).trimmed().isEmpty())
            continue;
        WykazPolRejestru << p.value(0).trimmed() + u'=' + p.value(1).trimmed() + QStringLiteral(" : ") +
                                p.value(3).trimmed();
        VatPolRejestru << p.value(0).trimmed() + u'=' + p.value(4).trimmed();
    }
}

void TdmDefinicjeDokKsiegowych::PodlaczPolaRejestru() {
    PolaRejestru.SetDataSource(m_srcDefinicje);
    PolaRejestru.SetDataField(QStringLiteral("DANE"));
}

void TdmDefinicjeDokKsiegowych::PolaRejestruAppend() {
    DoEdycji(*m_definicje);
    DoEdycji(DefinicjeDokKsiegowychMemo);
    KvnField& klucz = DefinicjeDokKsiegowychMemo.FieldByName(QStringLiteral("KluczRejestru"));
    const int nowy = klucz.AsInteger() + 1;
    klucz.SetAsInteger(nowy);
    DefinicjeDokKsiegowychMemo.Post();
    PolaRejestru.Append();
    PolaRejestru.FieldByName(QStringLiteral("Klucz")).SetAsInteger(nowy);
    PolaRejestru.FieldByName(QStringLiteral("Vat")).SetAsString(QStringLiteral("-"));
}

void TdmDefinicjeDokKsiegowych::PolaRejestruZapisz() {
    const bool nowe = PolaRejestru.State() == KvnDataSetState::Insert;
    PolaRejestru.Post();
    const QString klucz = QString::number(Liczba(PolaRejestru, "Klucz"));
    const QString wpis =
        klucz + u'=' + Tekst(PolaRejestru, "Ident") + QStringLiteral(" : ") + Tekst(PolaRejestru, "Nazwa");
    const qsizetype i = WykazPolRejestru.indexOf(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(klucz) + QStringLiteral("=.*")));
    if (nowe || i < 0)
        WykazPolRejestru << wpis;
    else
        WykazPolRejestru[i] = wpis;
}

void TdmDefinicjeDokKsiegowych::PolaRejestruAnuluj() {
    if (Edytowany(PolaRejestru))
        PolaRejestru.Cancel();
}

void TdmDefinicjeDokKsiegowych::PolaRejestruUsun() {
    const QString klucz = QString::number(Liczba(PolaRejestru, "Klucz")) + u'=';
    for (qsizetype i = WykazPolRejestru.size() - 1; i >= 0; --i)
        if (WykazPolRejestru.at(i).startsWith(klucz))
            WykazPolRejestru.removeAt(i);
    PolaRejestru.Delete();
    m_usunietePola = true;
}

void TdmDefinicjeDokKsiegowych::PolePrzedZapisem(KvnDataSet& d) {
    if (Tekst(d, "Ident").isEmpty() || Tekst(d, "Nazwa").isEmpty())
        throw EKvnError(QStringLiteral("Brak identyfikatora lub nazwy"));
    for (const char* i : {"1", "2"}) {
        KvnField& cel = d.FieldByName(QStringLiteral("DoPola") + QLatin1String(i));
        KvnField& wsp = d.FieldByName(QStringLiteral("WspPola") + QLatin1String(i));
        if (cel.AsInteger() != 0 && wsp.AsFloat() == 0)
            wsp.SetAsFloat(1);
        else if (cel.AsInteger() == 0)
            wsp.Clear();
    }
}

void TdmDefinicjeDokKsiegowych::PoleOblicz(KvnDataSet& d) {
    const QString vat = Tekst(d, "Vat");
    d.FieldByName(QStringLiteral("OpisStawki"))
        .SetAsString(vat.isEmpty() || vat == u"-" ? QStringLiteral("-") : StawkaVat(m_rok, vat));
    for (const char* i : {"1", "2"}) {
        const QString cel =
            QString::number(d.FieldByName(QStringLiteral("DoPola") + QLatin1String(i)).AsInteger());
        d.FieldByName(QStringLiteral("OpisDoPola") + QLatin1String(i))
            .SetAsString(ZeSlownika(WykazPolRejestru.join(u'\n'), cel).section(QStringLiteral(" : "), 0, 0));
    }
}

void TdmDefinicjeDokKsiegowych::PowiazaniaPolRejestru(KvnDataSet& d) {
    QSet<int> klucze;
    for (const QString& w : WykazPolRejestru)
        klucze.insert(w.section(u'=', 0, 0).toInt());
    // 1. A field taken away may still be posted by a line.
    if (m_usunietePola && d.State() == KvnDataSetState::Edit) {
        if (!Question(QStringLiteral("Zostały usunięte pola rejestru, co może spowodować,") + kNl +
                      QStringLiteral("że istniejące dokumenty nie zostaną poprawnie odczytane") + kNl +
                      QStringLiteral("Czy kontynuować zapis zmian ?")))
            throw EKvnAbort();
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        q->SQL = {
            QStringLiteral("SELECT dane FROM PozDefinicjiDokKsiegowych WHERE rok = :r AND definicja = :d")};
        q->Params = {Liczba(d, "ROK"), Liczba(d, "KLUCZ")};
        q->Open();
        for (; !q->Eof(); q->Next()) {
            TKvnParamList dane;
            dane.SetParamText(q->FieldByName(QStringLiteral("DANE")).AsString());
            QString kwota = dane.ReadAsString(kDekretacja, QStringLiteral("Kwota")).trimmed();
            if (kwota.startsWith(u'v') || kwota.startsWith(u'b'))
                kwota = kwota.mid(1);
            bool liczba = false;
            const int pole = kwota.toInt(&liczba);
            if (liczba && pole > 0 && !klucze.contains(pole))
                throw EKvnError(QStringLiteral("Usunięte pola rejestru występują w dekretacji"));
        }
    }
    // 2. and 3. The links form no cycle.
    TKvnParamList dane;
    dane.SetParamText(Tekst(d, "DANE"));
    QStringList linie = TextToLines(dane.SectionText(QStringLiteral("PolaRejestru")));
    QList<QPair<int, int>> powiazania;
    for (const QString& l : linie) {
        const QStringList p = l.split(u'\t');
        const int klucz = p.value(0).trimmed().toInt();
        for (int i : {5, 7})
            if (const int cel = p.value(i).trimmed().toInt(); cel > 0)
                powiazania << qMakePair(klucz, cel);
    }
    QList<int> sciezka;
    std::function<void(int)> idz = [&](int od) {
        sciezka << od;
        for (const auto& [zrodlo, cel] : powiazania) {
            if (zrodlo != od)
                continue;
            if (sciezka.contains(cel))
                throw EKvnError(QStringLiteral("Występują cykliczne powiązania między polami"));
            idz(cel);
        }
        sciezka.removeLast();
    };
    for (const auto& [zrodlo, cel] : powiazania) {
        if (zrodlo == cel)
            throw EKvnError(QStringLiteral("Występują cykliczne powiązania między polami"));
        idz(cel);
    }
    // 4. A target that is gone loses the link and its factor.
    bool zmiana = false;
    for (QString& l : linie) {
        QStringList p = l.split(u'\t');
        while (p.size() < 10)
            p << QString();
        for (int i : {5, 7}) {
            const int cel = p.at(i).trimmed().toInt();
            if (cel != 0 && !klucze.contains(cel)) {
                p[i] = QStringLiteral("0");
                p[i + 1].clear();
                zmiana = true;
            }
        }
        l = p.join(u'\t');
    }
    if (zmiana) {
        dane.SetSection(QStringLiteral("PolaRejestru"), linie, aplmOverWrite);
        PoleZbioru(d, "DANE").SetAsString(dane.ParamText());
    }
}

// --- Lines ---------------------------------------------------------------------------------------

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychOtworz(int ADefinicja) {
    if (Typ == u"R")
        OdczytWykazuPolRejestru();
    m_pozycje->Close();
    m_pozycje->QuickExecSQL({QStringLiteral("SELECT * FROM PozDefinicjiDokKsiegowych WHERE rok = :rok AND "
                                            "definicja = :d ORDER BY ident")},
                            {m_rok, ADefinicja});
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychOtworzZaRok(int ARok) {
    m_pozycje->Close();
    m_pozycje->QuickExecSQL({QStringLiteral("SELECT * FROM PozDefinicjiDokKsiegowych WHERE ") +
                             WarunekPodmiotu({}) +
                             QStringLiteral(" AND rok = :rok ORDER BY definicja, ident")},
                            {ARok});
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychAppend() {
    const int definicja = Liczba(*m_definicje, "KLUCZ");
    if (!m_pozycje->Active())
        PozDefinicjiDokKsiegowychOtworz(definicja);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto lp = db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT COALESCE(MAX(lp), 0) AS LP FROM PozDefinicjiDokKsiegowych WHERE rok = :r AND "
                        "definicja = :d")},
        {m_rok, definicja}, QStringLiteral("LP"));
    KvnDataSet& d = *m_pozycje;
    d.Append();
    PoleZbioru(d, "ROK").SetAsInteger(m_rok);
    PoleZbioru(d, "DEFINICJA").SetAsInteger(definicja);
    PoleZbioru(d, "PODMIOT_FINANSOWY").SetAsInteger(m_podmiot);
    PoleZbioru(d, "LP").SetAsInteger((lp ? lp->AsInteger() : 0) + 1);
    if (KvnField* klucz = d.FindField(QStringLiteral("KLUCZ")))
        klucz->SetAsInteger(db.FetchKey(QStringLiteral("DAJ_DEFINICJEDOKKSIEGOWYCH")));
    DomyslnePozycji(d);
}

void TdmDefinicjeDokKsiegowych::DomyslnePozycji(KvnDataSet& d) {
    PoleZbioru(d, "STRONA").SetAsString(QStringLiteral("W"));
    PoleZbioru(d, "OPERACJA").SetAsString(QStringLiteral("Ksg"));
    TKvnParamList dane;
    if (Typ == u"V" || Typ == u"R" || Typ == u"F" || Typ == u"Z")
        dane.WriteAsString(kDekretacja, QStringLiteral("Kwota"), QStringLiteral("B_"));
    else if (Typ == u"C" && Rodzaj == u"_CZ")
        dane.WriteAsString(kDekretacja, QStringLiteral("DaneCzynszowe"), QStringLiteral("B_"));
    else if (Typ == u"C")
        dane.WriteAsString(kDekretacja, QStringLiteral("WindykacjaOperacja"),
                           TextToLines(SlownikKwoty()).value(0).section(u'=', 0, 0));
    if (!dane.ParamText().trimmed().isEmpty())
        PoleZbioru(d, "DANE").SetAsString(dane.ParamText());
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychZapisz() {
    Zapisz(*m_pozycje);
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychUsun() {
    UsunBiezacyWiersz(this, *m_pozycje);
}

void TdmDefinicjeDokKsiegowych::PozDefinicjiDokKsiegowychWyczysc() {
    m_pozycje->Close();
}

bool TdmDefinicjeDokKsiegowych::SaDokumentyDoPozycji() {
    if (!MaWiersz(*m_pozycje) || !MaWiersz(*m_definicje))
        return false;
    const QString typ = Tekst(*m_definicje, "TYP");
    const QString kolumna = typ == u"k" || typ == u"b" || typ == u"A" ? QStringLiteral("P.definicja")
                                                                      : QStringLiteral("D.definicja");
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    return TdmDataBase::GlobalRequired().IsRecord(
        *q,
        {QStringLiteral("SELECT FIRST 1 1 FROM DokumentyKsiegowe D JOIN PozDokumentowKsiegowych P ON "
                        "P.dokument = D.klucz"),
         QStringLiteral("WHERE D.rok = :r AND P.lpdefinicji = :lp AND ") + kolumna + QStringLiteral(" = :d")},
        {Liczba(*m_pozycje, "ROK"), Liczba(*m_pozycje, "LP"), Liczba(*m_definicje, "KLUCZ")});
}

void TdmDefinicjeDokKsiegowych::PozycjaPrzedZapisem(KvnDataSet& d) {
    if (KopiowanieDefinicji)
        return;
    const QString klucze = Tekst(d, "KLUCZE");
    const QString szablon = Tekst(d, "SZABLON");
    if (klucze.isEmpty() && szablon.isEmpty())
        throw EKvnError(QStringLiteral("Brak konta/Szablonu"));
    if (d.State() == KvnDataSetState::Edit && SaDokumentyDoPozycji()) {
        if (!Question(QStringLiteral("UWAGA") + kNl +
                      QStringLiteral("Występują księgowania utworzone automatycznie") + kNl +
                      QStringLiteral("na podstawie bieżącego opisu dekretacji") + kNl +
                      QStringLiteral("Zmiany w opisie spowodują niezgodność między opisem dekretacji") + kNl +
                      QStringLiteral("a faktyczną dekretacją dokumentów, stąd zalecana jest ostrożność") +
                      kNl + QStringLiteral("Czy kontynuować zapis zmian ?")) ||
            !Question(QStringLiteral("Czy na pewno zapamiętać zmiany definicji ?")))
            throw EKvnAbort();
    }
    SprawdzKonto(klucze, szablon, Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"));
    TKvnParamList dane = DekretacjaZ(d);
    const auto pole = [&dane](const char* k) {
        return dane.ReadAsString(kDekretacja, QString::fromLatin1(k)).trimmed();
    };
    const QString operacja = Tekst(d, "OPERACJA");
    if (operacja == u"Ksg" && !klucze.isEmpty())
        SprawdzKontoEwidencyjne(klucze, d);
    const bool ewidencja = !pole("EwidencjaPomocnicza").isEmpty();
    const bool wgSzablonu = !pole("SzablonKonta").isEmpty() || !pole("StronaSzablonu").isEmpty();
    if (operacja == u"Ksg" && (ewidencja || wgSzablonu))
        throw EKvnError(
            QStringLiteral("Dane o ewidencji/wg.szablonu są zbędne przy bezpośrednim ksiegowaniu"));
    if (operacja == u"KEM" || operacja == u"KER") {
        if (!ewidencja)
            throw EKvnError(QStringLiteral("Brak danych o ewidencji pomocniczej"));
        if (wgSzablonu)
            throw EKvnError(QStringLiteral("Dane wg.szablonu są zbędne przy ksiegowaniu wg ewidencji"));
    }
    if (operacja == u"KKM" || operacja == u"KKR") {
        if (pole("SzablonKonta").isEmpty() || pole("StronaSzablonu").isEmpty())
            throw EKvnError(QStringLiteral("Brak danych o szablonie konta / stronie szablonu"));
        if (ewidencja)
            throw EKvnError(QStringLiteral("Dane o ewidencji są zbędne przy ksiegowaniu wg szablonu"));
    }
    if ((operacja == u"KEM" || operacja == u"KER" || operacja == u"KKM" || operacja == u"KKR") &&
        (szablon.isEmpty() || Tekst(d, "TYPDOTYCZY") != u"M"))
        throw EKvnError(QStringLiteral(
            "Księgowanie wg.ewidencji/wg.szablonu tylko z szablonem dla jednostek organizacyjnych"));
    bool zmiana = false;
    if (Tekst(d, "TYPDOTYCZY") != u"K" && !pole("GrupyFirm").isEmpty()) {
        dane.WriteAsString(kDekretacja, QStringLiteral("GrupyFirm"), QString());
        zmiana = true;
    }
    if (TextToFloat(pole("Procent"), 0) > 0 && operacja != u"Ksg")
        throw EKvnError(QStringLiteral("Procent tylko dla bezpośrednich księgowań na koncie"));
    if (Typ == u"C" && Rodzaj == u"_CZ") {
        if (Tekst(d, "TYPDOTYCZY") != u"M" && !pole("Typ_MPK").isEmpty()) {
            dane.WriteAsString(kDekretacja, QStringLiteral("Typ_MPK"), QString());
            zmiana = true;
        } else if (Tekst(d, "TYPDOTYCZY") == u"M" && pole("Typ_MPK").isEmpty()) {
            throw EKvnError(QStringLiteral("Brak typu MPK"));
        }
    }
    if (zmiana)
        PoleZbioru(d, "DANE").SetAsString(dane.ParamText());
}

void TdmDefinicjeDokKsiegowych::PozycjaPrzedUsunieciem(KvnDataSet& d) {
    if (!SaDokumentyDoPozycji())
        return;
    if (!Question(QStringLiteral("Definicja jest używana w dokumentach") + kNl +
                  QStringLiteral("Czy odłączyć dekretację od definicji ?")) ||
        !Question(QStringLiteral("Czy na pewno usunąć opis dekretacji ?")))
        throw EKvnAbort();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("UPDATE PozDokumentowKsiegowych P SET P.lpdefinicji = NULL WHERE P.rok = :r AND "
                        "P.lpdefinicji = :lp"),
         QStringLiteral("  AND EXISTS (SELECT 1 FROM DokumentyKsiegowe D WHERE D.klucz = P.dokument AND "
                        "D.rok = :r2 AND D.definicja = :d)")},
        {Liczba(d, "ROK"), Liczba(d, "LP"), Liczba(d, "ROK"), Liczba(*m_definicje, "KLUCZ")});
}

// --- Dictionaries ---------------------------------------------------------------------------------

QString TdmDefinicjeDokKsiegowych::SlownikKwoty() {
    QStringList s;
    const QStringList stawki = TextToLines(ProcentyVatRoku(m_rok));
    const auto vatowe = [&](bool kosztowy) {
        for (const QString& l : stawki)
            if (l.contains(u'='))
                s << u'N' + l.section(u'=', 0, 0).trimmed() + QStringLiteral("= Netto ") +
                         l.section(u'=', 1).trimmed();
        s << QStringLiteral("N_=RAZEM NETTO");
        for (const QString& l : stawki) {
            if (!l.contains(u'='))
                continue;
            bool liczba = false;
            const double stawka = l.section(u'=', 1).trimmed().toDouble(&liczba);
            if (liczba && stawka > 0)
                s << u'V' + l.section(u'=', 0, 0).trimmed() + QStringLiteral("= Vat ") +
                         l.section(u'=', 1).trimmed();
        }
        s << QStringLiteral("V_=RAZEM VAT");
        if (kosztowy)
            s << QStringLiteral("VK_=VAT KOSZTOWY") << QStringLiteral("VO_=VAT DO ODLICZENIA");
        s << QStringLiteral("B_=BRUTTO");
    };
    if (Typ == u"V" || Typ == u"R" || Typ == u"F" || Typ == u"Z" || (Typ == u"C" && Rodzaj == u"_CZ"))
        vatowe(Typ == u"V");
    if (Typ == u"R") {
        s << WykazPolRejestru;
        for (const QString& v : VatPolRejestru)
            if (v.section(u'=', 1).trimmed() != u"-") {
                const QString klucz = v.section(u'=', 0, 0);
                const QString opis = ZeSlownika(WykazPolRejestru.join(u'\n'), klucz);
                s << u'v' + klucz + QStringLiteral("=Vat ") + opis;
            }
        for (const QString& v : VatPolRejestru)
            if (v.section(u'=', 1).trimmed() != u"-") {
                const QString klucz = v.section(u'=', 0, 0);
                s << u'b' + klucz + QStringLiteral("=Brutto ") +
                         ZeSlownika(WykazPolRejestru.join(u'\n'), klucz);
            }
    } else if (Typ == u"F" || Typ == u"Z") {
        KwotyFaktur(s, stawki);
    } else if (Typ == u"C" && Rodzaj != u"_CZ") {
        return Parametry().SectionText(Rodzaj == u"_WN" ? QStringLiteral("DekretacjaKB_Kwoty_Windykacja")
                                                        : QStringLiteral("DekretacjaKB_Kwoty_Dokumenty"));
    } else if (Typ == u"M") {
        s << QStringLiteral("_D+=Kwota przychodu dokumentu")
          << QStringLiteral("_DN+=Kwota przychodu dokumentu - netto")
          << QStringLiteral("_DV+=Kwota przychodu dokumentu - vat")
          << QStringLiteral("_D-=Kwota rozchodu dokumentu")
          << QStringLiteral("_DN-=Kwota rozchodu dokumentu - netto")
          << QStringLiteral("_DV-=Kwota rozchodu dokumentu - vat");
    } else if (Typ == u"E") {
        s << QStringLiteral("_D+=Kwota przychodu dokumentu")
          << QStringLiteral("_D-=Kwota rozchodu dokumentu");
    } else if (Typ == u"L") {
        return KwotyPlacowe;
    } else if (Typ == u"T") {
        s << QStringLiteral("_W+=Zwiększenie wartości") << QStringLiteral("_W-=Zmniejszenie wartości")
          << QStringLiteral("_A+=Zwiększenie umorzenia") << QStringLiteral("_A-=Zmniejszenie umorzenia")
          << QStringLiteral("_L+=Netto zwiększenia") << QStringLiteral("_L-=Netto zmniejszenia");
        if (Rodzaj == u"P")
            vatowe(false);
    }
    return s.isEmpty() ? QString() : s.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TdmDefinicjeDokKsiegowych::KwotyFaktur(QStringList& s, const QStringList& stawki) const {
    const bool sprzedaz = Typ == u"F";
    const bool wntImp = PodRodzaj == u"WNT" || PodRodzaj == u"IMP";
    const bool import = PodRodzaj == u"IMP";
    const bool memo = DefinicjeDokKsiegowychMemo.Active();
    const QString waluta =
        memo ? DefinicjeDokKsiegowychMemo.FieldByName(QStringLiteral("Waluta")).AsString().trimmed()
             : QString();
    const QString zaznaczone =
        memo ? DefinicjeDokKsiegowychMemo.FieldByName(QStringLiteral("Cenniki")).AsString() : QString();
    // The sales price lists marked in the definition, in the lists' order.
    struct Cennik {
        QString klucz;
        QString nazwa;
        bool magazynowy;
    };
    QList<Cennik> cenniki;
    if (dmCennikiSprzedazy && dmCennikiSprzedazy->CennikiSprzedazy()->Active()) {
        KvnDataSet& c = *dmCennikiSprzedazy->CennikiSprzedazy();
        const KvnBookmark miejsce = c.GetBookmark();
        for (c.First(); !c.Eof(); c.Next()) {
            const QString klucz = QString::number(Liczba(c, "KLUCZ"));
            if (ZeSlownika(zaznaczone, klucz) == u"T")
                cenniki.push_back({klucz, Tekst(c, "NAZWA"), Tekst(c, "TYP") == u"M"});
        }
        c.GotoBookmark(miejsce);
    }
    s << QStringLiteral("Z_=ZAPŁATA");
    if (sprzedaz)
        s << QStringLiteral("EZ_=E-ZAPŁATA");
    if ((PodRodzaj != u"XXX" && PodRodzaj != u"NFZ") || waluta == u"T")
        s << QStringLiteral("W_=WALUTA");
    if (import)
        s << QStringLiteral("PV_=Podstawa VAT od importu") << QStringLiteral("IV_=VAT od importu");
    // The invoice's own charges: the advance payment, transport, customs duty.
    const auto oplaty = [&](const QString& przed) {
        if (sprzedaz)
            s << przed.arg(QStringLiteral("-1"), QStringLiteral("Przedpłata"));
        if (wntImp)
            s << przed.arg(QStringLiteral("-10"), QStringLiteral("Stat.k-ty transportu"))
              << przed.arg(QStringLiteral("-12"), QStringLiteral("Inne k-ty transportu"));
        if (import)
            s << przed.arg(QStringLiteral("-11"), QStringLiteral("Cło"));
    };
    oplaty(QStringLiteral("%1=%2"));
    for (const Cennik& c : cenniki)
        s << c.klucz + u'=' + c.nazwa;
    oplaty(QStringLiteral("v%1=Vat : %2"));
    for (const Cennik& c : cenniki) {
        s << u'v' + c.klucz + QStringLiteral("=Vat : ") + c.nazwa;
        for (const QString& l : stawki) {
            if (!l.contains(u'='))
                continue;
            const QString stawka = l.section(u'=', 1).trimmed();
            bool liczba = false;
            if (stawka.toDouble(&liczba) > 0 && liczba)
                s << u'v' + l.section(u'=', 0, 0).trimmed() + c.klucz + QStringLiteral("= Vat ") + stawka +
                         QStringLiteral(" : ") + c.nazwa;
        }
    }
    oplaty(QStringLiteral("b%1=Brutto : %2"));
    for (const Cennik& c : cenniki)
        s << u'b' + c.klucz + QStringLiteral("=Brutto : ") + c.nazwa;
    for (const Cennik& c : cenniki)
        if (c.magazynowy)
            s << u'w' + c.klucz + QStringLiteral("=Wartość WZ/PZ : ") + c.nazwa;
}

QString TdmDefinicjeDokKsiegowych::SlownikOperacji() {
    QStringList s;
    if (Typ.size() == 1 && QStringLiteral("VRFZkb").contains(Typ)) {
        s << QStringLiteral("Ksg=Księgowanie na koncie") << QStringLiteral("KEM=Wg.ew.pom.za m-c księgowania")
          << QStringLiteral("KER=Wg.ew.pom.od pocz.roku");
        if (Typ == u"R")
            s << QStringLiteral("KKM=Wg.szablonu konta za m-c księgowania")
              << QStringLiteral("KKR=Wg.szablonu konta od początku roku");
    } else if (Typ == u"A") {
        return Parametry().SectionText(QStringLiteral("OperacjeAutomatuKsiegowego"));
    } else if (Typ.size() == 1 && QStringLiteral("CMEL").contains(Typ)) {
        s << QStringLiteral("Ksg=Księgowanie na koncie");
    } else if (Typ == u"T") {
        s << QStringLiteral("Ksg=Księgowanie na koncie")
          << QStringLiteral("KEM=Wg.ew. pomoc. za m-c księgowania (lub stałej)")
          << QStringLiteral("KER=Wg.ew. pomoc. od początku roku (lub stałej)")
          << QStringLiteral("KKS=Wg.wykazu kont środka");
    }
    return s.isEmpty() ? QString() : s.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString TdmDefinicjeDokKsiegowych::SlownikDokumentowRozrachunkowych(const QString& ARej,
                                                                    const QString& AOper) {
    if (m_saRozrachunki && ARej == m_rozrachunkiRej && AOper == m_rozrachunkiOper)
        return m_rozrachunki;
    QStringList s = {QStringLiteral("C_CZM=Opłata miesięczna"), QStringLiteral("C_FKT=Faktury czynszowe"),
                     QStringLiteral("C_WCZ=Udział członkowski"), QStringLiteral("C_WBD=Wkład budowlany"),
                     QStringLiteral("C_WMS=Wkład mieszkaniowy")};
    if (ARej != u"_") {
        s << QStringLiteral("C_DWJ=Do wyjaśnienia");
        ++m_odczytyRozrachunkow;
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        q->SQL = {QStringLiteral("SELECT id, typ, rodzaj, nazwa FROM DokumentyPozaCzynszowe ORDER BY nazwa")};
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const QString rodzaj = Tekst(*q, "RODZAJ");
            if (rodzaj != ARej && !(rodzaj == u"/" && ARej != u"I"))
                continue;
            const QString typ = Tekst(*q, "TYP");
            const QString id = Tekst(*q, "ID");
            const QString nazwa = Tekst(*q, "NAZWA");
            if (AOper == u"MA" && typ == u"WPL")
                s << QStringLiteral("W_") + id + u'=' + nazwa;
            else if (AOper == u"WN" && typ == u"WYP")
                s << QStringLiteral("Y_") + id + u'=' + nazwa;
            else if (typ == u"INN")
                s << QStringLiteral("I_") + id + u'=' + nazwa;
        }
    }
    m_rozrachunkiRej = ARej;
    m_rozrachunkiOper = AOper;
    m_rozrachunki = s.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    m_saRozrachunki = true;
    return m_rozrachunki;
}

QString TdmDefinicjeDokKsiegowych::SlownikRodzajowFaktur() {
    if (!RodzajeFaktur.Active())
        return {};
    QStringList s;
    const KvnBookmark miejsce = RodzajeFaktur.GetBookmark();
    for (RodzajeFaktur.First(); !RodzajeFaktur.Eof(); RodzajeFaktur.Next())
        s << Tekst(RodzajeFaktur, "Ident") + u'=' + Tekst(RodzajeFaktur, "Nazwa");
    RodzajeFaktur.GotoBookmark(miejsce);
    return s.join(QStringLiteral("\r\n"));
}

// --- Descriptions ---------------------------------------------------------------------------------

QString TdmDefinicjeDokKsiegowych::OpisKwoty(const QString& ADane) {
    TKvnParamList dane;
    dane.SetParamText(ADane);
    const auto pole = [&dane](const char* k) {
        return dane.ReadAsString(kDekretacja, QString::fromLatin1(k)).trimmed();
    };
    QString kod = pole("Kwota");
    if (Typ == u"L")
        kod = pole("PoleListy");
    else if (Typ == u"C")
        kod = Rodzaj == u"_CZ" ? pole("DaneCzynszowe") : pole("WindykacjaOperacja");
    QString opis = ZeSlownika(SlownikKwoty(), kod);
    if (Typ == u"C" && Rodzaj == u"_CZ") {
        if (pole("WartosciZnak") == u"+")
            opis += QStringLiteral(" (dodatnie)");
        else if (pole("WartosciZnak") == u"-")
            opis += QStringLiteral(" (ujemne)");
    }
    if (Typ == u"T" && !pole("Procent_kup").isEmpty())
        opis = Polacz({opis, Parametry().ReadAsString(QStringLiteral("Procent_kup"), pole("Procent_kup"))});
    if (Typ == u"F" || Typ == u"Z") {
        if (pole("VatKoszty") == u"K")
            opis = Polacz({opis, QStringLiteral("Vat kosztowy")});
        else if (pole("VatKoszty") == u"O")
            opis = Polacz({opis, QStringLiteral("Vat odliczany")});
    }
    const QString znak = pole("Znak");
    if (!znak.isEmpty())
        opis = znak + u' ' + opis;
    const QString procent = pole("Procent");
    if (!procent.isEmpty())
        opis += QStringLiteral(", ") + procent + QStringLiteral(" %");
    return opis;
}

void TdmDefinicjeDokKsiegowych::OpiszKonto(KvnDataSet& d) {
    QString symbol, nazwa, anazwa, bilans;
    bool ewidencja = false;
    const QString klucze = Tekst(d, "KLUCZE");
    if (!klucze.isEmpty() && PlanKont())
        PlanKont()->SymbolNazwaKonta(klucze, Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"), symbol, nazwa,
                                     anazwa, bilans, ewidencja, false, true);
    PoleZbioru(d, "Konto").SetAsString(symbol);
    PoleZbioru(d, "NazwaKonta").SetAsString(nazwa);
    PoleZbioru(d, "Bilans").SetAsString(bilans);
    PoleZbioru(d, "Ewidencja").SetAsBoolean(ewidencja);
    const QString kontoSzablon = symbol.isEmpty() ? Tekst(d, "SZABLON") : symbol;
    PoleZbioru(d, "KontoSzablon").SetAsString(kontoSzablon);
    const QString strona = Parametry().ReadAsString(QStringLiteral("StronyKsiegowe"), Tekst(d, "STRONA"));
    PoleZbioru(d, "OpisStrony").SetAsString(strona);
    PoleZbioru(d, "KontoSzablonStrona").SetAsString(kontoSzablon + u' ' + strona);
}

void TdmDefinicjeDokKsiegowych::DefinicjaOblicz(KvnDataSet& d) {
    if (KopiowanieDefinicji)
        return;
    OpiszKonto(d);
    if (Tekst(d, "TYP") == u"A")
        PoleZbioru(d, "OpisKwoty")
            .SetAsString(
                Parametry().ReadAsString(QStringLiteral("KwotaAutomatuKsiegowego"), Tekst(d, "RODZAJ")));
    const int zaklad = Liczba(d, "ZAKLAD");
    PoleZbioru(d, "OpisZakladu")
        .SetAsString(zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad) : QString());
    // The VAT, cash-report and bank-statement accounts, each with its own analytic object.
    for (const char* konto : {"vat", "drk", "urk"}) {
        const QString przyrostek = QString::fromLatin1(konto);
        const QString klucze =
            d.FieldByName(QStringLiteral("KLUCZE_") + przyrostek.toUpper()).AsString().trimmed();
        QString symbol, nazwa, anazwa, bilans;
        bool ewidencja = false;
        if (!klucze.isEmpty() && PlanKont())
            PlanKont()->SymbolNazwaKonta(
                klucze, d.FieldByName(QStringLiteral("TYPDOTYCZY_") + przyrostek.toUpper()).AsString(),
                d.FieldByName(QStringLiteral("DOTYCZY_") + przyrostek.toUpper()).AsInteger(), symbol, nazwa,
                anazwa, bilans, ewidencja, false, true);
        d.FieldByName(QStringLiteral("Konto_") + przyrostek).SetAsString(symbol);
        d.FieldByName(QStringLiteral("NazwaKonta_") + przyrostek).SetAsString(nazwa);
    }
    const QString typ = Tekst(d, "TYP");
    TKvnParamList dane;
    dane.SetParamText(d.FieldByName(QStringLiteral("DANE")).AsString());
    QString procent;
    if (typ == u"A") {
        const QString wyrazenie =
            dane.ReadAsString(QStringLiteral("Wyksiegowanie"), QStringLiteral("Procent")).trimmed();
        if (!wyrazenie.isEmpty())
            procent = wyrazenie + QStringLiteral(" : ") + ZeSlownika(SlownikBiezacychWyrazen, wyrazenie);
    }
    PoleZbioru(d, "OpisProcentu").SetAsString(procent);
    PoleZbioru(d, "OpisWplataWyplata")
        .SetAsString(
            typ == u"k" || typ == u"b"
                ? Parametry().ReadAsString(
                      QStringLiteral("WplataWyplata"),
                      dane.ReadAsString(QStringLiteral("WplataWyplata"), QStringLiteral("Typ")).trimmed())
                : QString());
}

void TdmDefinicjeDokKsiegowych::PozycjaOblicz(KvnDataSet& d) {
    if (KopiowanieDefinicji)
        return;
    OpiszKonto(d);
    const QString tekst = d.FieldByName(QStringLiteral("DANE")).AsString();
    PoleZbioru(d, "OpisKwoty").SetAsString(OpisKwoty(tekst));
    PoleZbioru(d, "OpisOperacji").SetAsString(ZeSlownika(SlownikOperacji(), Tekst(d, "OPERACJA")));
    TKvnParamList dane;
    dane.SetParamText(tekst);
    const auto pole = [&dane](const char* k) {
        return dane.ReadAsString(kDekretacja, QString::fromLatin1(k)).trimmed();
    };
    const TKvnParamList& par = Parametry();
    const QString ewidencjaPom =
        par.ReadAsString(QStringLiteral("EwidencjaPomocnicza"), pole("EwidencjaPomocnicza"));
    PoleZbioru(d, "OpisEwidencjiPomocniczej").SetAsString(ewidencjaPom);
    const QString szablonKonta =
        pole("SzablonKonta").isEmpty()
            ? QString()
            : pole("SzablonKonta") + QStringLiteral(" : ") +
                  par.ReadAsString(QStringLiteral("StronySzablonuKonta"), pole("StronaSzablonu"));
    PoleZbioru(d, "OpisSzablonuKonta").SetAsString(szablonKonta);
    PoleZbioru(d, "EwidencjaLubSzablon")
        .SetAsString(pole("EwidencjaPomocnicza").isEmpty() ? szablonKonta : ewidencjaPom);
    // A section of the entity's parameters read with the memo's value as key.
    const auto sekcja = [&par, &pole](const char* nazwa, const char* klucz) {
        return par.ReadAsString(QString::fromLatin1(nazwa), pole(klucz));
    };
    const QString miesiacVat = sekcja("MiesiacVat", "MiesiacVat");
    const QString rodzajVat = sekcja("VatDlaUrzedu", "DlaUrzedu");
    const QString rozliczenieVat = sekcja("RozliczenieVat", "DotyczyVat");
    PoleZbioru(d, "OpisMiesiacaVat").SetAsString(miesiacVat);
    PoleZbioru(d, "OpisRodzajuVat").SetAsString(rodzajVat);
    PoleZbioru(d, "OpisRozliczeniaVat").SetAsString(rozliczenieVat);
    PoleZbioru(d, "OpisTypuRejestruVat").SetAsString(sekcja("TypyDokumentowKsiegowych", "TypRejestruVat"));
    PoleZbioru(d, "OpisRejestruVat").SetAsString(OpisRejestruVat(pole("RejestrVat").toInt()));
    const QString dzialanieVat = pole("DzialanieRejestruVat");
    PoleZbioru(d, "OpisDzialaniaRejestruVAT")
        .SetAsString(Typ != u"V"            ? QString()
                     : dzialanieVat == u"0" ? QStringLiteral("Zaksięgowanie VAT")
                     : dzialanieVat == u"1" ? QStringLiteral("Wyksięgowanie VAT")
                                            : QString());
    QString dekretacja = sekcja("Dzialania_na_lokalach_dekretacja", "DzialanieNaLokalu");
    if (const QString wklad = sekcja("Opis_wkladow_udzialow_najem", "DaneSpoldzielcze"); !wklad.isEmpty())
        dekretacja += QStringLiteral(" > ") + wklad;
    if (const QString operacja = sekcja("Operacje_na_wkladach_dekret", "DzialaniaSpoldzielcze");
        !operacja.isEmpty())
        dekretacja += QStringLiteral(" : ") + operacja;
    PoleZbioru(d, "OpisDekretacji").SetAsString(dekretacja);
    const QString srodek = OpisSrodka(pole("Srodek").toInt());
    PoleZbioru(d, "OpisSrodka").SetAsString(srodek);
    PoleZbioru(d, "PozycjaCennika")
        .SetAsString(Typ == u"F" || Typ == u"Z" ? NazwaPozycjiCennika(pole("PozycjaCennika").toInt())
                                                : QString());
    QString rodzajDanych;
    if (Typ == u"E")
        rodzajDanych = sekcja("GrupyLeku", "GrupaMaterialow");
    else if (Typ == u"M")
        rodzajDanych =
            Polacz({sekcja("GrupyMaterialow", "GrupaMaterialow"), sekcja("PodTypyRwZw", "PodTypyRwZw")});
    else if (Typ == u"F" || Typ == u"Z")
        rodzajDanych = Polacz({ZeSlownika(SlownikRodzajowFaktur(), pole("RodzajeFaktur")), miesiacVat,
                               rodzajVat, rozliczenieVat});
    else if (Typ == u"L")
        rodzajDanych = Polacz({ZeSlownika(DictMiesPod.join(u'\n'), pole("MiesiacPodatkowy")),
                               ZeSlownika(DictPodzialCzasu.join(u'\n'), pole("WgCzasuKarty"))});
    else if (Typ == u"T")
        rodzajDanych = Polacz({sekcja("PodzialSrodkowKsiegowy", "PodzialSrodkowKsiegowosc"),
                               pole("Bilansowy") == u"T" ? QStringLiteral("bilansowy") : QString(),
                               sekcja("TypAmortyzacji", "TypAmo"), sekcja("GrupySrodkow", "GrupaSrodkow"),
                               NazwaKlasyfikacji(pole("GrupaSrodkow"), pole("KST")),
                               sekcja("PodzialSrodkow", "PodzialSrodkow"), srodek});
    else if (Typ == u"C" && Rodzaj == u"_CZ")
        rodzajDanych =
            Polacz({sekcja("Miesieczne_lub_media", "Miesieczne_lub_media"),
                    sekcja("RodzajeBudowli", "TypBudynku"), sekcja("RodzajePomieszczen", "TypLokalu"),
                    sekcja("Czynsze_typ_lokalu_spoldzielnia", "TypZasiedlenia"),
                    sekcja("Czynsze_typ_lokalu_dodatkowe_spoldzielnia", "TypZasiedleniaDod")});
    else if (Typ == u"C")
        rodzajDanych = Polacz(
            {ZeSlownika(SlownikDokumentowRozrachunkowych(TypRejestruRozrachunkow, pole("WindykacjaOperacja")),
                        pole("WindykacjaDane")),
             sekcja("RodzajePomieszczen", "RodzajePomieszczen"),
             sekcja("Czynsze_typ_lokalu_spoldzielnia", "TypZasiedlenia"),
             sekcja("RodzajeWindykacji", "WindykacjaDzialanie"),
             sekcja("RodzajeSaldNaleznosci", "WindykacjaSalda"),
             sekcja("RodzajeNaleznosci", "WindykacjaPodzial"),
             sekcja("KlasyfikacjaWkladow", "KlasyfikacjaWkladow")});
    PoleZbioru(d, "OpisRodzajuDanych").SetAsString(rodzajDanych);
    QString liczycDla;
    if (Typ == u"C" && Rodzaj == u"_CZ") {
        QStringList czesci{sekcja("Osiedla", "Osiedle")};
        if (!pole("Nieruchomosc").isEmpty())
            czesci << QStringLiteral("Nieruchomość : ") + pole("Nieruchomosc")
                   << QStringLiteral("Budynek : ") + pole("Budynek");
        liczycDla = Polacz(czesci);
    } else if (Typ == u"C") {
        liczycDla = rodzajDanych;
    }
    PoleZbioru(d, "LiczycDla").SetAsString(liczycDla);
    const int zaklad = Liczba(d, "ZAKLAD");
    PoleZbioru(d, "OpisZakladu")
        .SetAsString(zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad) : QString());
}

// --- Look-ups of the descriptions ---------------------------------------------------------------

QString TdmDefinicjeDokKsiegowych::OpisRejestruVat(int ARejestr) const {
    if (ARejestr <= 0)
        return {};
    return ZeSlownika(WykazDefinicjiDokKsiegowych({}, m_podmiot, m_rok - 1, m_rok, true),
                      QString::number(ARejestr));
}

QString TdmDefinicjeDokKsiegowych::OpisSrodka(int ASrodek) const {
    if (ASrodek <= 0)
        return {};
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT I.Nazwa, S.Nr_inwent FROM SrodkiTrwale S"),
              QStringLiteral("  LEFT JOIN Indeks I ON I.Klucz = S.Srodek WHERE S.Klucz = :klucz")};
    q->Params = {ASrodek};
    q->Open();
    if (q->Eof())
        return {};
    return Tekst(*q, "NAZWA") + QStringLiteral(", nr inwent. ") + Tekst(*q, "NR_INWENT");
}

QString TdmDefinicjeDokKsiegowych::NazwaPozycjiCennika(int APozycja) const {
    if (APozycja < 1)
        return {};
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Nazwa FROM CenySprzedazy WHERE Klucz = :klucz")};
    q->Params = {APozycja};
    q->Open();
    return q->Eof() ? QString() : Tekst(*q, "NAZWA");
}

QString TdmDefinicjeDokKsiegowych::NazwaKlasyfikacji(const QString& AGrupa, const QString& AKst) const {
    if (AGrupa.isEmpty() && AKst.isEmpty())
        return {};
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Nazwa FROM KlasyfikacjaSrodkow WHERE Grupa = :g AND KST = :k")};
    q->Params = {AGrupa, AKst};
    q->Open();
    return q->Eof() ? QString() : Tekst(*q, "NAZWA");
}
