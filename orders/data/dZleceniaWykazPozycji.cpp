// The orders module: the nurse's drug list, built in memory from the loaded drug positions.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "orders/data/dZlecenia.h"
#include "orders/data/dZleceniaLekiUnit.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "registers/RejestrDane.h"

#include <QDate>
#include <QScopeGuard>
#include <QSet>

namespace {

struct PoleListy {
    const char* name;
    KvnFieldType type;
    int size;
};

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType F = KvnFieldType::Float;
constexpr KvnFieldType DT = KvnFieldType::DateTime;

// The columns of a drug position, then what the list keeps of its descriptions and the stores.
const PoleListy kPolaListy[] = {
    {"POBYT", I, 0},
    {"ZLECENIE", I, 0},
    {"POZYCJA", I, 0},
    {"MATERIAL", I, 0},
    {"PRODUKT", I, 0},
    {"NAZWAIOPIS", S, 120},
    {"ILOSC", F, 0},
    {"JM", S, 25},
    {"DROGA_PODANIA", S, 1},
    {"PORA_PODANIA", S, 1},
    {"DAWKOWANIE", KvnFieldType::Memo, 0},
    {"DATA_OD", DT, 0},
    {"DATA_DO", DT, 0},
    {"UTWORZYL", I, 0},
    {"ZMIENIAL", I, 0},
    {"UTWORZONO", DT, 0},
    {"ZMIENIANO", DT, 0},
    {"ZUZYCIE", F, 0},
    {"JM_ZUZYCIA", S, 25},
    {"GODZ_PODANIA", S, 100},
    {"CO_DNI", I, 0},
    {"OpisDaty", S, 10},
    {"DrogaPodaniaLeku", S, 30},
    {"PoraPodaniaLeku", S, 30},
    {"WykazGodzin", S, 50},
    {"Grupa", S, 3},
    {"OpisGrupy", S, 30},
    {"Dawka", F, 0},
    {"ILOSC_J_MIARY", F, 0},
    {"ILOSC_W_OPAK", F, 0},
    {"JestUwaga", S, 1},
    {"Wybrane", KvnFieldType::Boolean, 0},
    {"Stan", F, 0},
    {"StanOpak", F, 0},
    {"JM_OPAK", S, 3},
    {"PHI_kod", S, 12},
};

int PoleInt(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

QString Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

QList<int> Lista(const QSet<int>& klucze) {
    QList<int> lista(klucze.begin(), klucze.end());
    std::sort(lista.begin(), lista.end());
    return lista;
}

} // namespace

void TdmZlecenia::UstawWykazPozycjiLekow() {
    KvnDataSet& w = *m_wykazPozLekow;
    // The list keeps the positions' own audit values; it is never written anywhere.
    m_wykazPozLekow->SaveUserDataOnChanges = false;
    for (const PoleListy& p : kPolaListy)
        w.AddField(QString::fromLatin1(p.name), p.type, p.size);
    w.AddField(QStringLiteral("BrakNaStanie"), S, 1, KvnFieldKind::Calculated);
    w.FieldByName(QStringLiteral("ZUZYCIE")).SetDisplayFormat(QStringLiteral("0.####"));
    w.FieldByName(QStringLiteral("ZUZYCIE")).SetEditFormat(QStringLiteral("0.####"));
    w.FieldByName(QStringLiteral("StanOpak")).SetDisplayFormat(QStringLiteral("### ##0.00"));
    m_wykazPozLekow->SetKvnDictionaryList(
        {QStringLiteral("JM=JednostkiMiaryLekow"), QStringLiteral("JM_ZUZYCIA=JednostkiMiaryLekow")});
    w.OnCalcFields = [](KvnDataSet& d) {
        const double reszta = RoundValue(d.FieldByName(QStringLiteral("Stan")).AsFloat() -
                                             d.FieldByName(QStringLiteral("ZUZYCIE")).AsFloat(),
                                         4);
        d.FieldByName(QStringLiteral("BrakNaStanie")).SetAsString(reszta < 0 ? QStringLiteral("!") : QString());
    };
    w.FieldByName(QStringLiteral("Wybrane")).OnChange = [this](KvnField& f) {
        if (m_pozLekowDoWykazu)
            return;
        const bool wybrane = f.AsBoolean();
        if (wybrane == m_wybraneWEdycji)
            return;
        PL_wybrano += wybrane ? 1 : -1;
        m_wybraneWEdycji = wybrane;
    };
    w.AfterEdit = [this](KvnDataSet& d) { m_wybraneWEdycji = d.FieldByName(QStringLiteral("Wybrane")).AsBoolean(); };
    w.AfterInsert = [this](KvnDataSet&) { m_wybraneWEdycji = false; };
    w.FieldByName(QStringLiteral("ILOSC")).OnChange = [this](KvnField&) { DawkaZlecenia(*m_wykazPozLekow, true); };
    w.FieldByName(QStringLiteral("ZUZYCIE")).OnChange = [this](KvnField&) { DawkaZlecenia(*m_wykazPozLekow, false); };
    w.OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept = true;
        if (!m_filtrPozLekow)
            return;
        if (!m_filtrGrupaLekow.isEmpty()) {
            const QString grupa = Pole(d, "Grupa");
            if (!grupa.isEmpty() && grupa != m_filtrGrupaLekow) {
                accept = false;
                return;
            }
        }
        if (!m_filtrPoraPodania.isEmpty() && !KodyListy(m_filtrPoraPodania).contains(Pole(d, "PORA_PODANIA"))) {
            accept = false;
            return;
        }
        if (!m_filtrGodzPodania.isEmpty() && !IsInDelimitedList(Pole(d, "GODZ_PODANIA"), m_filtrGodzPodania, u';'))
            accept = false;
    };
}

void TdmZlecenia::Poz_zlec_lekow_DoWykazu(int APacjent, int AZaklad, const QDateTime& /*AData*/,
                                          const QString& ATypWizyty) {
    KvnDataSet& w = *m_wykazPozLekow;
    m_pozLekowDoWykazu = true;
    const bool synchronizacja = WCzasieSynchronizacji;
    // Walking the positions moves no order: the list is built from the positions alone.
    WCzasieSynchronizacji = true;
    const auto koniec = qScopeGuard([this, synchronizacja] {
        m_pozLekowDoWykazu = false;
        m_danePozycji.reset();
        WCzasieSynchronizacji = synchronizacja;
        m_wykazPozLekow->EnableControls();
        m_pozLekow->EnableControls();
    });
    w.DisableControls();
    m_pozLekow->DisableControls();
    m_filtrPozLekow = false;
    w.SetFiltered(false);
    if (w.Active())
        w.EmptyDataSet();
    else
        w.CreateDataSet();
    w.SetLogChanges(false);
    PL_wybrano = 0;
    if (!m_pozLekow->Active() || m_pozLekow->IsEmpty())
        return;

    // What the rows read of the stores, read once for all of them. The values are those each
    // row's own statement would give.
    QSet<int> zlecenia, produkty, materialy, pobyty;
    const KvnBookmark poczatek = m_pozLekow->GetBookmark();
    for (; !m_pozLekow->Eof(); m_pozLekow->Next()) {
        zlecenia << PoleInt(*m_pozLekow, "ZLECENIE");
        if (PoleInt(*m_pozLekow, "PRODUKT") > 0)
            produkty << PoleInt(*m_pozLekow, "PRODUKT");
        if (PoleInt(*m_pozLekow, "MATERIAL") > 0)
            materialy << PoleInt(*m_pozLekow, "MATERIAL");
        if (PoleInt(*m_pozLekow, "CO_DNI") >= 2 && PoleInt(*m_pozLekow, "PRODUKT") > 0)
            pobyty << PoleInt(*m_pozLekow, "POBYT");
    }
    m_pozLekow->GotoBookmark(poczatek);

    auto dane = std::make_shared<TDanePozycjiLekow>();
    const QList<int> listaProduktow = Lista(produkty);
    CzytajWgKluczy(QStringLiteral("SELECT zlecenie, MIN(pozycja) FROM POZ_ZLEC_LEKOW WHERE zlecenie IN %1 GROUP BY zlecenie"),
                   {}, Lista(zlecenia), {},
                   [&](TKvnSqlQuery& q) { dane->PierwszePozycje.insert(q.Fields(0).AsInteger(), q.Fields(1).AsInteger()); });
    CzytajWgKluczy(QStringLiteral("SELECT klucz, dawka, ilosc_j_miary, ILOSC_W_OPAK, JM_OPAK FROM produkty WHERE klucz IN %1"),
                   {}, listaProduktow, {}, [&](TKvnSqlQuery& q) {
                       TDaneProduktu& p = dane->Produkty[q.Fields(0).AsInteger()];
                       p.Dawka = q.Fields(1).AsFloat();
                       p.IloscJMiary = q.Fields(2).AsFloat();
                       p.IloscWOpak = q.Fields(3).AsFloat();
                       p.JmOpak = Tekst(q, "JM_OPAK");
                   });
    CzytajWgKluczy(QStringLiteral("SELECT produkt, kod FROM Kody_produktow WHERE typ = 'PHI' AND produkt IN %1"), {},
                   listaProduktow, {}, [&](TKvnSqlQuery& q) {
                       auto p = dane->Produkty.find(q.Fields(0).AsInteger());
                       if (p != dane->Produkty.end() && p->PhiKod.isEmpty())
                           p->PhiKod = Tekst(q, "KOD");
                   });
    QHash<int, QString> grupy;
    CzytajWgKluczy(QStringLiteral("SELECT klucz, grupa FROM indeks WHERE klucz IN %1"), {}, Lista(materialy), {},
                   [&](TKvnSqlQuery& q) { grupy.insert(q.Fields(0).AsInteger(), Tekst(q, "GRUPA")); });
    QHash<QPair<int, int>, QDateTime> ostatnie;
    for (const int pobyt : Lista(pobyty))
        CzytajWgKluczy(QStringLiteral("SELECT M.Produkt, Max(H.Data) FROM Historia H, PozycjaObrotu P, WMagazynie M "
                                      "WHERE H.Pobyt = ? AND H.Rodzaj = 'L' AND P.Historia = H.Klucz AND "
                                      "M.Klucz = P.WMagazynie AND M.Produkt IN %1 GROUP BY M.Produkt"),
                       {pobyt}, listaProduktow, {}, [&](TKvnSqlQuery& q) {
                           if (!q.Fields(1).IsNull())
                               ostatnie.insert({pobyt, q.Fields(0).AsInteger()}, q.Fields(1).AsDateTime());
                       });
    // Stock held for this patient or for nobody in particular, not expired.
    const bool zeStanem = APacjent > 0 && AZaklad > 0;
    QHash<int, double> stany;
    if (zeStanem) {
        const QDateTime dzis(KvnClock::Instance().Now().date(), QTime(0, 0));
        const QString typWizyty = ATypWizyty.trimmed();
        QVariantList po = {APacjent, dzis};
        QString sql = QStringLiteral("SELECT produkt, SUM(ilosc) FROM WMagazynie WHERE zaklad = ? AND produkt IN %1 AND "
                                     "(pacjent = ? OR pacjent IS NULL) AND (Data_waznosci IS NULL OR Data_waznosci >= ?)");
        if (!typWizyty.isEmpty()) {
            sql += QStringLiteral(" AND TypWizyty = ?");
            po << typWizyty;
        }
        CzytajWgKluczy(sql + QStringLiteral(" GROUP BY produkt"), {AZaklad}, listaProduktow, po,
                       [&](TKvnSqlQuery& q) { stany.insert(q.Fields(0).AsInteger(), q.Fields(1).AsFloat()); });
    }
    m_danePozycji = dane;

    for (; !m_pozLekow->Eof(); m_pozLekow->Next()) {
        w.Append();
        KopiujPola(*m_pozLekow, w, QString(), QString(), false, false, false, true);
        w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(false);
        const int material = PoleInt(w, "MATERIAL");
        if (material > 0) {
            const QString grupa = grupy.value(material);
            w.FieldByName(QStringLiteral("Grupa")).SetAsString(grupa);
            w.FieldByName(QStringLiteral("OpisGrupy"))
                .SetAsString(grupa.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QStringLiteral("GrupyLeku"), grupa));
        }
        const int produkt = PoleInt(w, "PRODUKT");
        const int coDni = PoleInt(w, "CO_DNI");
        if (coDni >= 2) {
            KvnField& dawkowanie = w.FieldByName(QStringLiteral("DAWKOWANIE"));
            QString tekst = dawkowanie.AsString();
            const QString przypomnienie =
                produkt > 0 ? OpisCoDni(coDni, ostatnie.value({PoleInt(w, "POBYT"), produkt}))
                            : QStringLiteral("Lek podawany co dni ") + QString::number(coDni);
            AddText(tekst, kvnCrLf, przypomnienie);
            dawkowanie.SetAsString(tekst);
            w.FieldByName(QStringLiteral("JestUwaga")).SetAsString(QStringLiteral("!"));
        }
        if (zeStanem && produkt > 0) {
            const double stan = RoundValue(stany.value(produkt), 4);
            w.FieldByName(QStringLiteral("Stan")).SetAsFloat(stan);
            const double wOpak = w.FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
            if (wOpak > 0)
                w.FieldByName(QStringLiteral("StanOpak")).SetAsFloat(RoundValue(stan / wOpak, 2));
        }
        w.Post();
    }
    w.First();
}

void TdmZlecenia::FiltrujWykazPoz_zlec_lekow(bool AFiltr, const QString& AGrupaLekow, const QString& APoraPodania,
                                             const QString& AGodz_podania) {
    KvnDataSet& w = *m_wykazPozLekow;
    w.SetFiltered(false);
    m_filtrGrupaLekow = AGrupaLekow.trimmed();
    m_filtrPoraPodania = APoraPodania.trimmed();
    m_filtrGodzPodania = AGodz_podania.trimmed();
    m_filtrPozLekow = AFiltr;
    PL_wybrano = 0;
    if (!w.Active())
        return;
    if (AFiltr)
        w.SetFiltered(true);
    w.DisableControls();
    const auto koniec = qScopeGuard([&w] { w.EnableControls(); });
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName(QStringLiteral("Wybrane")).AsBoolean())
            ++PL_wybrano;
    w.First();
}
