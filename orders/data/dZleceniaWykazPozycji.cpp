// The orders module: the nurse's drug list, built in memory from the loaded drug positions.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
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

#include <QDate>
#include <QScopeGuard>
#include <QSet>

namespace {

using namespace KvnFieldTypes;

// The columns of a drug position, then what the list keeps of its descriptions and the stores.
const KvnFieldSpec kPolaListy[] = {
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
    AddFields(w, kPolaListy, KvnFieldKind::Data);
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
        d.FieldByName(QStringLiteral("BrakNaStanie"))
            .SetAsString(reszta < 0 ? QStringLiteral("!") : QString());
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
    w.AfterEdit = [this](KvnDataSet& d) {
        m_wybraneWEdycji = d.FieldByName(QStringLiteral("Wybrane")).AsBoolean();
    };
    w.AfterInsert = [this](KvnDataSet&) { m_wybraneWEdycji = false; };
    w.FieldByName(QStringLiteral("ILOSC")).OnChange = [this](KvnField&) {
        DawkaZlecenia(*m_wykazPozLekow, true);
    };
    w.FieldByName(QStringLiteral("ZUZYCIE")).OnChange = [this](KvnField&) {
        DawkaZlecenia(*m_wykazPozLekow, false);
    };
    w.OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        accept = true;
        if (!m_filtrPozLekow)
            return;
        if (!m_filtrGrupaLekow.isEmpty()) {
            const QString grupa = Tekst(d, "Grupa");
            if (!grupa.isEmpty() && grupa != m_filtrGrupaLekow) {
                accept = false;
                return;
            }
        }
        if (!m_filtrPoraPodania.isEmpty() &&
            !KodyListy(m_filtrPoraPodania).contains(Tekst(d, "PORA_PODANIA"))) {
            accept = false;
            return;
        }
        if (!m_filtrGodzPodania.isEmpty() &&
            !IsInDelimitedList(Tekst(d, "GODZ_PODANIA"), m_filtrGodzPodania, u';'))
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

    // What the rows read of the stores, read for all of them by one statement over their orders'
    // positions: each value is the one the row's own statement would give. A row the statement
    // did not see (a position not saved yet) reads its values by itself. The last administration
    // is looked for from the product's stock movements, never by walking the stay's entries
    // (hence the stay compared as an expression).
    QSet<int> zlecenia;
    const KvnBookmark poczatek = m_pozLekow->GetBookmark();
    for (; !m_pozLekow->Eof(); m_pozLekow->Next())
        zlecenia << Liczba(*m_pozLekow, "ZLECENIE");
    m_pozLekow->GotoBookmark(poczatek);

    const bool zeStanem = APacjent > 0 && AZaklad > 0;
    const QString typWizyty = ATypWizyty.trimmed();
    const QDateTime dzis(KvnClock::Instance().Now().date(), QTime(0, 0));
    QVariantList przed;
    QString stan = QStringLiteral("NULL");
    if (zeStanem) {
        stan = QStringLiteral(
            "(SELECT SUM(M.Ilosc) FROM WMagazynie M WHERE M.Zaklad = ? AND M.Produkt = PR.Klucz AND "
            "(M.Pacjent = ? OR M.Pacjent IS NULL) AND (M.Data_waznosci IS NULL OR M.Data_waznosci >= ?)");
        przed << AZaklad << APacjent << dzis;
        if (!typWizyty.isEmpty()) {
            stan += QStringLiteral(" AND M.TypWizyty = ?");
            przed << typWizyty;
        }
        stan += u')';
    }
    auto dane = std::make_shared<TDanePozycjiLekow>();
    QHash<int, QString> grupy;
    QHash<QPair<int, int>, QDateTime> ostatnie;
    QHash<int, double> stany;
    if (!m_zapytanieWykazu)
        m_zapytanieWykazu = TdmDataBase::GlobalRequired().NewQuery();
    CzytajWgKluczy(
        *m_zapytanieWykazu,
        QStringLiteral(
            "SELECT PZL.Zlecenie, PZL.Pobyt, PZL.Co_dni,"
            " (SELECT MIN(P2.Pozycja) FROM Poz_zlec_lekow P2 WHERE P2.Zlecenie = PZL.Zlecenie) AS Pierwsza,"
            " PR.Klucz AS Produkt, PR.Dawka, PR.Ilosc_j_miary, PR.Ilosc_w_opak, PR.Jm_opak,"
            " (SELECT FIRST 1 K.Kod FROM Kody_produktow K WHERE K.Typ = 'PHI' AND K.Produkt = PR.Klucz) AS "
            "Phi,"
            " I.Klucz AS Material, I.Grupa,"
            " CASE WHEN PZL.Co_dni >= 2 THEN (SELECT MAX(H.Data) FROM Historia H, PozycjaObrotu P, "
            "WMagazynie M"
            "  WHERE H.Pobyt + 0 = PZL.Pobyt AND H.Rodzaj = 'L' AND P.Historia = H.Klucz AND"
            "  M.Klucz = P.WMagazynie AND M.Produkt = PR.Klucz) END AS Ostatnie, ") +
            stan +
            QStringLiteral(" AS Stan"
                           " FROM Poz_zlec_lekow PZL"
                           " LEFT JOIN Produkty PR ON PR.Klucz = PZL.Produkt"
                           " LEFT JOIN Indeks I ON I.Klucz = PZL.Material"
                           " WHERE PZL.Zlecenie IN %1"),
        przed, Lista(zlecenia), {}, [&](TKvnSqlQuery& q) {
            const auto pole = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)); };
            dane->PierwszePozycje.insert(pole("ZLECENIE").AsInteger(), pole("PIERWSZA").AsInteger());
            if (!pole("PRODUKT").IsNull()) {
                const int produkt = pole("PRODUKT").AsInteger();
                TDaneProduktu& p = dane->Produkty[produkt];
                p.Dawka = pole("DAWKA").AsFloat();
                p.IloscJMiary = pole("ILOSC_J_MIARY").AsFloat();
                p.IloscWOpak = pole("ILOSC_W_OPAK").AsFloat();
                p.JmOpak = Tekst(q, "JM_OPAK");
                p.PhiKod = Tekst(q, "PHI");
                if (zeStanem)
                    stany.insert(produkt, pole("STAN").AsFloat());
                if (pole("CO_DNI").AsInteger() >= 2)
                    ostatnie.insert({pole("POBYT").AsInteger(), produkt},
                                    pole("OSTATNIE").IsNull() ? QDateTime() : pole("OSTATNIE").AsDateTime());
            }
            if (!pole("MATERIAL").IsNull())
                grupy.insert(pole("MATERIAL").AsInteger(), Tekst(q, "GRUPA"));
        });
    m_danePozycji = dane;
    // The values of a row the statement did not see.
    const auto grupa = [&](int material) {
        if (!grupy.contains(material)) {
            auto q = TdmDataBase::GlobalRequired().NewQuery();
            grupy.insert(material,
                         Czytaj(*q, QStringLiteral("SELECT grupa FROM indeks WHERE klucz = :klucz"), material)
                             ? Tekst(*q, "GRUPA")
                             : QString());
        }
        return grupy.value(material);
    };
    const auto ostatniePodanie = [&](int pobyt, int produkt) {
        const QPair<int, int> klucz{pobyt, produkt};
        if (!ostatnie.contains(klucz))
            ostatnie.insert(klucz, OstatniePodanie(pobyt, produkt));
        return ostatnie.value(klucz);
    };
    const auto stanProduktu = [&](int produkt) {
        if (!stany.contains(produkt)) {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto q = db.NewQuery();
            QStringList sql = {
                QStringLiteral("SELECT SUM(ilosc) FROM WMagazynie"), QStringLiteral("WHERE"),
                QStringLiteral("  zaklad = :mag AND produkt = :produkt AND (pacjent = :pacjent OR pacjent IS "
                               "NULL) AND"),
                QStringLiteral("  (Data_waznosci IS NULL OR Data_waznosci >= :data)")};
            QVariantList params = {AZaklad, produkt, APacjent, dzis};
            if (!typWizyty.isEmpty()) {
                sql << QStringLiteral(" AND TypWizyty = :typ");
                params << typWizyty;
            }
            db.QuickExecSQL(*q, sql, params);
            stany.insert(produkt, q->IsEmpty() ? 0 : q->Fields(0).AsFloat());
        }
        return stany.value(produkt);
    };

    for (; !m_pozLekow->Eof(); m_pozLekow->Next()) {
        w.Append();
        KopiujPola(*m_pozLekow, w, QString(), QString(), false, false, false, true);
        w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(false);
        const int material = Liczba(w, "MATERIAL");
        if (material > 0) {
            const QString kod = grupa(material);
            w.FieldByName(QStringLiteral("Grupa")).SetAsString(kod);
            w.FieldByName(QStringLiteral("OpisGrupy"))
                .SetAsString(kod.isEmpty() ? QString()
                                           : PodmiotParams(0).ReadAsString(QStringLiteral("GrupyLeku"), kod));
        }
        const int produkt = Liczba(w, "PRODUKT");
        const int coDni = Liczba(w, "CO_DNI");
        if (coDni >= 2) {
            KvnField& dawkowanie = w.FieldByName(QStringLiteral("DAWKOWANIE"));
            QString tekst = dawkowanie.AsString();
            const QString przypomnienie =
                produkt > 0 ? OpisCoDni(coDni, ostatniePodanie(Liczba(w, "POBYT"), produkt))
                            : QStringLiteral("Lek podawany co dni ") + QString::number(coDni);
            AddText(tekst, kvnCrLf, przypomnienie);
            dawkowanie.SetAsString(tekst);
            w.FieldByName(QStringLiteral("JestUwaga")).SetAsString(QStringLiteral("!"));
        }
        if (zeStanem && produkt > 0) {
            const double stan = RoundValue(stanProduktu(produkt), 4);
            w.FieldByName(QStringLiteral("Stan")).SetAsFloat(stan);
            const double wOpak = w.FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
            if (wOpak > 0)
                w.FieldByName(QStringLiteral("StanOpak")).SetAsFloat(RoundValue(stan / wOpak, 2));
        }
        w.Post();
    }
    w.First();
}

void TdmZlecenia::FiltrujWykazPoz_zlec_lekow(bool AFiltr, const QString& AGrupaLekow,
                                             const QString& APoraPodania, const QString& AGodz_podania) {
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
