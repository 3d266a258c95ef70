// The orders module: the model vaccination schedule, the definitions of patient cards with their
// components, and the P1 history of a referral.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/core/KvnError.h"

#include <QScopeGuard>
#include <QSet>

namespace {

constexpr KvnFieldType S = KvnFieldType::String;

void Dodaj(KvnDataSet& d, std::initializer_list<std::pair<const char*, int>> pola) {
    for (const auto& [name, size] : pola)
        d.AddField(QString::fromLatin1(name), S, size, KvnFieldKind::Calculated);
}

void Ustaw(TKvnFields& f, const char* name, const QString& value) {
    TKvnField& field = f.FieldByName(QString::fromLatin1(name));
    const int size = field.Field ? field.Field->Size() : 0;
    field.FValue = size > 0 ? value.left(size) : value;
}

int Licz(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, sql, params);
    return q->IsEmpty() || q->Fields(0).IsNull() ? 0 : q->Fields(0).AsInteger();
}

// The procedure's name, symbol and MKPM code; false when there is no such procedure.
bool Procedura(int procedura, QString& nazwa, QString& symbol, QString& mkpm) {
    if (procedura <= 0)
        return false;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q,
                     {QStringLiteral("SELECT MKPM, Symbol, Nazwa FROM Procedury"),
                      QStringLiteral("WHERE klucz = :klucz")},
                     {procedura}))
        return false;
    nazwa = Tekst(*q, "NAZWA");
    symbol = Tekst(*q, "SYMBOL");
    mkpm = Tekst(*q, "MKPM");
    return true;
}

void HarmonogramOblicz(TKvnFields& f) {
    QString nazwa, symbol, mkpm;
    if (Procedura(Liczba(f, "PROCEDURA"), nazwa, symbol, mkpm)) {
        Ustaw(f, "MKPM", mkpm);
        Ustaw(f, "SYMBOL", symbol);
        Ustaw(f, "Nazwa", nazwa);
    }
    Ustaw(f, "OpisAktywne", Tekst(f, "AKTYWNE") == u"N" ? QStringLiteral("N") : QString());
}

QString OpisTypuDzialania(const QString& typ) {
    static const QHash<QString, QString> opisy = {
        {QStringLiteral("DB"), QStringLiteral("Badanie lekarskie")},
        {QStringLiteral("DG"), QStringLiteral("Diagnostyka")},
        {QStringLiteral("DL"), QStringLiteral("Laboratorium")},
        {QStringLiteral("DA"), QStringLiteral("Zabieg")},
        {QStringLiteral("DI"), QStringLiteral("Inne")},
    };
    return opisy.value(typ);
}

// The names of the laboratory tests chosen for a component come from the laboratory module,
// which the module is handed when it describes laboratory card items; without it they stay empty.
void SkladnikOblicz(TKvnFields& f, TdmLaboratorium* lab) {
    const QString typ = Tekst(f, "TYP");
    Ustaw(f, "OpisAktywne", Tekst(f, "AKTYWNE") == u"N" ? QStringLiteral("N") : QString());
    Ustaw(f, "OpisTypu", OpisTypuDzialania(typ));
    const int gabinet = Liczba(f, "GABINET");
    if (gabinet > 0) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        Ustaw(f, "OpisGabinetu", OpisObiektuZapytaniem(*q, QStringLiteral("M"), gabinet));
    }
    QString nazwa, symbol, mkpm;
    if (typ != u"DL" && Procedura(Liczba(f, "PROCEDURA"), nazwa, symbol, mkpm))
        Ustaw(f, "OpisProcedury", nazwa);
    else if (typ == u"DL" && lab)
        Ustaw(f, "OpisProcedury", lab->NazwyWybranychProcedur(Tekst(f, "LABORATORIUM"), true));
}

QString OpisOperacjiP1(const QString& kod) {
    static const QHash<QString, QString> opisy = {
        {QStringLiteral("WYS"), QStringLiteral("Wysłano do P1")},
        {QStringLiteral("PBL"), QStringLiteral("Odczyt danych po błędzie")},
        {QStringLiteral("ODC"), QStringLiteral("Odczyt statusu w P1")},
        {QStringLiteral("ANL"), QStringLiteral("Anulowanie w P1")},
        {QStringLiteral("ODM"), QStringLiteral("Odmowa realizacji skierowania")},
        {QStringLiteral("POB"), QStringLiteral("Przyjęcie do realizacji skierowania")},
        {QStringLiteral("INF"), QStringLiteral("Informacja o brakach dokumentacji")},
        {QStringLiteral("REZ"), QStringLiteral("Rezygnacja z realizacji")},
        {QStringLiteral("ZRZ"), QStringLiteral("Zakończenie realizacji")},
    };
    return opisy.value(kod);
}

const QStringList kSkladnikiSql = {QStringLiteral("SELECT * FROM SKL_DEFINICJI_KARTYPAC"),
                                   QStringLiteral("WHERE definicja = :definicja")};

} // namespace

void TdmZlecenia::UstawRejestry() {
    // The vaccination schedule.
    m_harmonogram->KvnCalcMode = kvncmOnBoth;
    Dodaj(*m_harmonogram, {{"MKPM", 15}, {"SYMBOL", 30}, {"Nazwa", 100}, {"OpisAktywne", 1}});
    m_harmonogram->OnCalcFields = [this](KvnDataSet&) { HarmonogramOblicz(m_harmonogram->KvnFields()); };
    m_harmonogram->BeforePost = [](KvnDataSet& d) {
        if (Liczba(d, "PROCEDURA") <= 0)
            throw EKvnError(QStringLiteral("Brak danych procedury"));
        if (Liczba(d, "ROK") <= 0 && Liczba(d, "MIESIAC") <= 0 && Liczba(d, "DZIEN") <= 0)
            throw EKvnError(QStringLiteral("Brak danych o dacie szczepienia"));
        for (const char* name : {"ROK", "MIESIAC", "DZIEN"})
            if (d.FieldByName(QString::fromLatin1(name)).IsNull())
                d.FieldByName(QString::fromLatin1(name)).SetAsInteger(0);
    };
    m_harmonogram->BeforeDelete = [](KvnDataSet& d) {
        if (Licz({QStringLiteral("SELECT COUNT(Klucz) FROM Zlecenia"),
                  QStringLiteral("WHERE typ = 'E' AND InnyKlucz = :inny")},
                 {Liczba(d, "KLUCZ")}) > 0)
            throw EKvnError(
                QStringLiteral("Pozycja harmonogramu jest używana w indywidualnym grafiku szczepień"));
    };
    m_harmonogram->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                             KvnReconcileAction&) {
        BladPozycji(*m_harmonogram, error, nullptr);
    };

    // Definitions of patient cards: moving to another one shows its components.
    m_definicje->BeforePost = [](KvnDataSet& d) {
        if (Tekst(d, "NAZWA").isEmpty())
            throw EKvnError(QStringLiteral("Brak nazwy"));
    };
    m_definicje->BeforeDelete = [](KvnDataSet& d) {
        const int definicja = Liczba(d, "KLUCZ");
        if (Licz({QStringLiteral("SELECT COUNT(Lp) FROM SKL_DEFINICJI_KARTYPAC"),
                  QStringLiteral("WHERE definicja = :definicja")},
                 {definicja}) > 0)
            throw EKvnError(QStringLiteral("Definicja posiada składniki"));
        if (Licz({QStringLiteral("SELECT COUNT(Klucz) FROM KARTA_PACJENTA"),
                  QStringLiteral("WHERE definicja = :definicja")},
                 {definicja}) > 0)
            throw EKvnError(QStringLiteral("Utworzono karty pacjenta według definicji"));
    };
    m_definicje->AfterScroll = [this](KvnDataSet&) { SynchronizujDefKartyPac(); };
    m_definicje->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                           KvnReconcileAction&) {
        BladPozycji(*m_definicje, error, nullptr);
    };

    // Their components, kept in the order of the time they fall at.
    m_sklDefinicji->KvnCalcMode = kvncmOnBoth;
    Dodaj(*m_sklDefinicji,
          {{"OpisTypu", 30}, {"OpisGabinetu", 80}, {"OpisProcedury", 120}, {"OpisAktywne", 1}});
    m_sklDefinicji->OnCalcFields = [this](KvnDataSet&) {
        SkladnikOblicz(m_sklDefinicji->KvnFields(), dmLaboratorium);
    };
    m_sklDefinicji->AfterOpen = [this](KvnDataSet& d) {
        d.SetIndexFieldNames(QStringLiteral("ROK;MIESIAC;DZIEN;LP"));
        // Another kind of action keeps nothing of the previous one's details.
        d.FieldByName(QStringLiteral("TYP")).OnChange = [this](KvnField&) {
            for (const char* name : {"GABINET", "PROCEDURA", "LABORATORIUM", "TYPWIZYTY"})
                m_sklDefinicji->FieldByName(QString::fromLatin1(name)).Clear();
        };
    };
    m_sklDefinicji->BeforePost = [](KvnDataSet& d) {
        const QString typ = Tekst(d, "TYP");
        if (typ.isEmpty())
            throw EKvnError(QStringLiteral("Brak typu działania"));
        if (typ == u"DL" && Tekst(d, "LABORATORIUM").isEmpty())
            throw EKvnError(QStringLiteral("Nie podano żadnego badania laboratoryjnego"));
        if (typ != u"DL" && typ != u"DB" && typ != u"DI" && Liczba(d, "PROCEDURA") <= 0)
            throw EKvnError(QStringLiteral("Brak procedury do realizacji"));
    };
    m_sklDefinicji->BeforeDelete = [](KvnDataSet& d) {
        if (Licz({QStringLiteral("SELECT COUNT(Lp) FROM SKLADNIKI_KARTYPAC"),
                  QStringLiteral("WHERE Definicja = :definicja AND Lp = :lp")},
                 {Liczba(d, "DEFINICJA"), Liczba(d, "LP")}) > 0)
            throw EKvnError(QStringLiteral("Opis działania jest wykorzystywany w kartach pacjenta"));
    };
    m_sklDefinicji->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                              KvnReconcileAction&) {
        BladPozycji(*m_sklDefinicji, error, "LP");
    };

    // The P1 history of a referral.
    m_skierowaniaP1->KvnCalcMode = kvncmOnBoth;
    Dodaj(*m_skierowaniaP1, {{"OpisOperacji", 100}});
    m_skierowaniaP1->OnCalcFields = [this](KvnDataSet&) {
        TKvnFields& f = m_skierowaniaP1->KvnFields();
        Ustaw(f, "OpisOperacji", OpisOperacjiP1(Tekst(f, "OPERACJA")));
    };
    m_skierowaniaP1->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy HH:nn"));
    };
    m_skierowaniaP1->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                               KvnReconcileAction&) {
        BladPozycji(*m_skierowaniaP1, error, "LP");
    };
}

// --- The vaccination schedule ----------------------------------------------------------------

void TdmZlecenia::HarmonogramSzczepienOtworz(bool AAktualne) {
    m_harmonogram->Close();
    QStringList sql = {QStringLiteral("SELECT * FROM HARMONOGRAM_SZCZEPIEN")};
    if (AAktualne)
        sql << QStringLiteral("WHERE Aktywne = 'T'");
    sql << QStringLiteral("ORDER BY Rok, Miesiac, Dzien");
    m_harmonogram->QuickExecSQL(sql);
}

void TdmZlecenia::HarmonogramSzczepienAppend() {
    KvnRegisterDataSet(this, *m_harmonogram, QStringLiteral("HARMONOGRAM_SZCZEPIEN"),
                       QStringLiteral("DAJ_ZLECENIE"))
        .AppendWithKey();
    m_harmonogram->FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("D"));
    m_harmonogram->FieldByName(QStringLiteral("AKTYWNE")).SetAsString(QStringLiteral("T"));
}

void TdmZlecenia::HarmonogramSzczepienZapisz() {
    ZapiszPozycje(*m_harmonogram, nullptr, {});
}

void TdmZlecenia::HarmonogramSzczepienAnuluj() {
    KvnRegisterDataSet(this, *m_harmonogram).Cancel();
}

void TdmZlecenia::HarmonogramSzczepienUsun() {
    KvnRegisterDataSet(this, *m_harmonogram).Delete();
}

// --- Patient-card definitions and their components -------------------------------------------

void TdmZlecenia::DefinicjeKartPacjentaOtworz(const QString& ATyp) {
    m_definicje->Close();
    m_definicje->QuickExecSQL({QStringLiteral("SELECT * FROM DEFINICJE_KART_PACJENTA"),
                               QStringLiteral("WHERE typ = :typ"),
                               QStringLiteral("ORDER BY Nazwa_PL, Nazwa")},
                              {ATyp});
}

void TdmZlecenia::DefinicjeKartPacjentaAppend(const QString& ATyp) {
    KvnRegisterDataSet(this, *m_definicje, QStringLiteral("DEFINICJE_KART_PACJENTA"),
                       QStringLiteral("GET_UNIQUE_KEY_GEN"))
        .AppendWithKey();
    m_definicje->FieldByName(QStringLiteral("TYP")).SetAsString(ATyp);
}

void TdmZlecenia::DefinicjeKartPacjentaZapisz() {
    ZapiszPozycje(*m_definicje, nullptr, {});
}

void TdmZlecenia::DefinicjeKartPacjentaAnuluj() {
    KvnRegisterDataSet(this, *m_definicje).Cancel();
}

void TdmZlecenia::DefinicjeKartPacjentaUsun() {
    KvnRegisterDataSet(this, *m_definicje).Delete();
}

void TdmZlecenia::SklDefinicjiKartPacjentaOtworz(int ADefinicja, bool ATylkoAktywne) {
    m_sklDefinicji->Close();
    QStringList sql = kSkladnikiSql;
    if (ATylkoAktywne)
        sql.last() += QStringLiteral(" AND (Aktywne IS NULL OR Aktywne = 'T') ");
    sql << QStringLiteral("ORDER BY lp");
    m_sklDefinicji->QuickExecSQL(sql, {ADefinicja});
}

void TdmZlecenia::SynchronizujDefKartyPac() {
    const int definicja =
        MaWiersz(*m_definicje) ? m_definicje->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    SklDefinicjiKartPacjentaOtworz(definicja, false);
}

namespace {

int NastepneLp(int definicja) {
    return Licz({QStringLiteral("SELECT MAX(Lp) FROM SKL_DEFINICJI_KARTYPAC"),
                 QStringLiteral("WHERE definicja = :definicja")},
                {definicja}) +
           10;
}

int NastepneLpP1(int zlecenie) {
    return Licz({QStringLiteral("SELECT MAX(Lp) FROM Skierowania_P1"),
                 QStringLiteral("WHERE zlecenie = :zlecenie")},
                {zlecenie}) +
           1;
}

} // namespace

void TdmZlecenia::SklDefinicjiKartPacjentaAppend() {
    if (!m_definicje->Active() || m_definicje->IsEmpty())
        throw EKvnError(QStringLiteral("Brak definicji karty pacjenta"));
    const int definicja = m_definicje->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (!m_sklDefinicji->Active())
        SklDefinicjiKartPacjentaOtworz(definicja, false);
    m_sklDefinicji->Append();
    m_sklDefinicji->FieldByName(QStringLiteral("DEFINICJA")).SetAsInteger(definicja);
    m_sklDefinicji->FieldByName(QStringLiteral("LP")).SetAsInteger(NastepneLp(definicja));
    m_sklDefinicji->FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("DB"));
}

void TdmZlecenia::SklDefinicjiKartPacjentaZapisz() {
    ZapiszPozycje(*m_sklDefinicji, "LP", [this] { return NastepneLp(Liczba(*m_sklDefinicji, "DEFINICJA")); });
}

void TdmZlecenia::SklDefinicjiKartPacjentaAnuluj() {
    KvnRegisterDataSet(this, *m_sklDefinicji).Cancel();
}

void TdmZlecenia::SklDefinicjiKartPacjentaUsun() {
    KvnRegisterDataSet(this, *m_sklDefinicji).Delete();
}

// --- The P1 history of a referral ------------------------------------------------------------

void TdmZlecenia::Skierowania_P1Otwarcie() {
    const int zlecenie = KluczBiezacegoZlecenia();
    if (zlecenie <= 0)
        return;
    if (MaWiersz(*m_skierowaniaP1) && Liczba(*m_skierowaniaP1, "ZLECENIE") == zlecenie)
        return;
    m_skierowaniaP1->Close();
    m_skierowaniaP1->QuickExecSQL({QStringLiteral("SELECT * FROM Skierowania_P1"),
                                   QStringLiteral("WHERE zlecenie = :zlecenie"),
                                   QStringLiteral("ORDER BY Zlecenie, Lp")},
                                  {zlecenie});
}

void TdmZlecenia::Skierowania_P1Append() {
    const int zlecenie = KluczBiezacegoZlecenia();
    if (zlecenie <= 0)
        throw EKvnError(QStringLiteral("Brak zlecenia"));
    Skierowania_P1Otwarcie();
    m_skierowaniaP1->Append();
    m_skierowaniaP1->FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(zlecenie);
    m_skierowaniaP1->FieldByName(QStringLiteral("LP")).SetAsInteger(NastepneLpP1(zlecenie));
}

void TdmZlecenia::Skierowania_P1Zapisz() {
    ZapiszPozycje(*m_skierowaniaP1, "LP",
                  [this] { return NastepneLpP1(Liczba(*m_skierowaniaP1, "ZLECENIE")); });
}

void TdmZlecenia::Skierowania_P1Wyczysc() {
    if (m_skierowaniaP1->Active())
        m_skierowaniaP1->Close();
}

void TdmZlecenia::Skierowania_P1Usun() {
    if (MaWiersz(*m_skierowaniaP1))
        UsunBiezacyWiersz(this, *m_skierowaniaP1);
}

QString TdmZlecenia::TransformataP1() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("SELECT P1_TRANSFORMATA FROM SYSTEMU_DANE")}, {});
    return q->IsEmpty() || q->Fields(0).IsNull() ? QString() : q->Fields(0).AsString();
}

std::map<int, TdmZlecenia::TStanProduktu>
TdmZlecenia::StanyProduktow(int AZaklad, const QList<int>& AProdukty, const QDate& ADzien) {
    std::map<int, TStanProduktu> wynik;
    if (AProdukty.isEmpty())
        return wynik;
    // Each product's rows are reached through the unit-and-product index by a correlated sum.
    // Summing the unit's whole stock and keeping the listed products reads every stock row of the
    // unit; an IN list on the index's second column is not taken through it either (the
    // optimiser uses only the unit's part of the key), nor is a GROUP BY over such a list.
    // The list goes in batches of one size, the last padded with its last product, so one
    // statement text serves every call.
    constexpr int kPaczka = 64;
    QString znaki;
    for (int i = 0; i < kPaczka; ++i)
        znaki += i ? QStringLiteral(", ?") : QStringLiteral("?");
    const QStringList sql = {
        QStringLiteral("SELECT P.Klucz,"),
        QStringLiteral(
            "  (SELECT SUM(W.Ilosc) FROM WMagazynie W WHERE W.Zaklad = ? AND W.Produkt = P.Klucz AND"),
        QStringLiteral("     (W.Data_waznosci IS NULL OR W.Data_waznosci >= ?)),"),
        QStringLiteral("  (SELECT MAX(ZP.Minimum) FROM Zaklady_produktow ZP WHERE ZP.Zaklad = ? AND "
                       "ZP.Produkt = P.Klucz)"),
        QStringLiteral("FROM Produkty P WHERE P.Klucz IN (") + znaki + u')'};
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const QDateTime dzien(ADzien, QTime(0, 0));
    for (qsizetype od = 0; od < AProdukty.size(); od += kPaczka) {
        QVariantList params = {AZaklad, dzien, AZaklad};
        for (qsizetype i = 0; i < kPaczka; ++i)
            params << AProdukty.at(std::min(od + i, AProdukty.size() - 1));
        db.QuickExecSQL(*q, sql, params);
        for (; !q->Eof(); q->Next()) {
            const bool stan = !q->Fields(1).IsNull();
            const bool minimum = !q->Fields(2).IsNull();
            if (!stan && !minimum)
                continue;
            TStanProduktu& s = wynik[q->Fields(0).AsInteger()];
            s.stan = stan ? RoundValue(q->Fields(1).AsFloat(), 4) : 0;
            s.minimum = minimum ? RoundValue(q->Fields(2).AsFloat(), 4) : 0;
        }
    }
    return wynik;
}
