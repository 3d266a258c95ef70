// The stocktaking documents of a store: numbering, the period and same-day checks, the two-unit
// count and the book stock of each line at the end of the counted day.
#include "pharmacy/dInwentaryzacja.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/ModulApteczki.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "stores/MagFunc.h"
#include "stores/oMagazynu.h"

#include <QScopeGuard>
#include <map>

namespace {

constexpr int kDlugoscNumeru = 15;

// The flags are read through the module's session, as is everything else of its documents.
void DodajPolaNaglowka(TKvnClientDataSet& d, const TdmInwentaryzacja& modul) {
    using namespace KvnFieldTypes;
    AddFields(d, {{"OpisInwent", S, 30}, {"Przeksiegowany", B, 0}, {"Nadwyzki", B, 0}, {"Niedobory", B, 0}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    d.OnCalcFields = [&d, &modul](KvnDataSet&) { InwentaryzacjaOblicz(d.KvnFields(), modul.Session()); };
}

} // namespace

TdmInwentaryzacja::TdmInwentaryzacja(TdmDataBase* session, QObject* parent)
    : TdmModulApteczki(session, parent) {
    m_inwentaryzacja = ZbiorModulu(this, Session(), QStringLiteral("Inwentaryzacja"));
    m_wykaz = ZbiorModulu(this, Session(), QStringLiteral("WykazInwent"));
    m_pozycje = ZbiorModulu(this, Session(), QStringLiteral("PozycjaInwent"));
    m_srcInwentaryzacja = new KvnDataSource(this);
    m_srcInwentaryzacja->setObjectName(QStringLiteral("srcInwentaryzacja"));
    m_srcInwentaryzacja->SetDataSet(m_inwentaryzacja);
    m_srcPozycje = new KvnDataSource(this);
    m_srcPozycje->setObjectName(QStringLiteral("srcPozycjaInwent"));
    m_srcPozycje->SetDataSet(m_pozycje);
    m_memo = MemoUwag(this, QStringLiteral("InwentaryzacjaMemo"), m_srcInwentaryzacja);
    m_blokady = std::make_unique<TdmDokumentyMagazynowe>(m_session);
    UstawZdarzenia();
}

TdmInwentaryzacja::~TdmInwentaryzacja() = default;

QString TdmInwentaryzacja::TypMaterialu() const {
    return FobjMagazynu ? FobjMagazynu->TypMaterialu() : QString();
}

void TdmInwentaryzacja::UstawZdarzenia() {
    using namespace KvnFieldTypes;
    DodajPolaNaglowka(*m_inwentaryzacja, *this);
    DodajPolaNaglowka(*m_wykaz, *this);

    TKvnClientDataSet& h = *m_inwentaryzacja;
    h.BeforeEdit = [this](KvnDataSet& d) {
        FDataInwent = d.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime();
    };
    h.BeforePost = [this](KvnDataSet& d) {
        const QDate data = PoleZbioru(d, "DATA_WYST").AsDateTime().date();
        if (!data.isValid() || data.year() != PoleZbioru(d, "ROK").AsInteger() ||
            data.month() != PoleZbioru(d, "MIESIAC").AsInteger())
            throw EKvnError(QStringLiteral("Data dokumentu niezgodna z okresem rozliczeniowym"));
        const QString numer = PoleZbioru(d, "NR_DOKUM").AsString().trimmed();
        PoleZbioru(d, "NR_DOKUM").SetAsString(numer.rightJustified(kDlugoscNumeru, u' '));
        if (Session().IsRecord(
                Zapytanie(),
                {QStringLiteral("SELECT FIRST 1 1 FROM Inwentaryzacja WHERE ZAKLAD = :z AND ROK = :r"),
                 QStringLiteral("  AND MIESIAC = :m AND TRIM(NR_DOKUM) = :n AND KLUCZ <> :k")},
                {PoleZbioru(d, "ZAKLAD").AsInteger(), PoleZbioru(d, "ROK").AsInteger(),
                 PoleZbioru(d, "MIESIAC").AsInteger(), numer, PoleZbioru(d, "KLUCZ").AsInteger()}))
            throw EKvnError(QStringLiteral("Podany numer dokumentu już istnieje"));
    };

    TKvnClientDataSet& l = *m_pozycje;
    AddFields(l,
              {{"Grupa", S, 3},
               {"OpisGrupy", S, 30},
               {"Symbol", S, 40},
               {"JM", S, 3},
               {"OpisJM", S, 30},
               {"Nazwa", S, 120},
               {"Nazwa_mnar", S, 60},
               {"Seria", S, 40},
               {"Kod_Kreskowy", S, 15},
               {"Data_waznosci", DT, 0},
               {"JM_ewid", S, 3},
               {"OpisJM_ewid", S, 30},
               {"JM_opak", S, 3},
               {"OpisJM_opak", S, 30},
               {"Ilosc_w_opak", F, 0},
               {"DawkaProd", F, 0},
               {"Postac", S, 40},
               {"Ilosc_j_miary", F, 0},
               {"Nazwa_handlowa", S, 120},
               {"Producent", S, 120},
               {"Opis", S, 84},
               {"Vat", S, 1},
               {"OpisPacjenta", S, 120},
               {"OpisPozycji", S, 200},
               {"OpisPelny", S, 200},
               {"NdwIlosc", F, 0},
               {"NdwWartosc", F, 0},
               {"NdbIlosc", F, 0},
               {"NdbWartosc", F, 0},
               {"IloscOpakowan", F, 0},
               {"CenaOpak", F, 0},
               {"NdwIloscOpakowan", F, 0},
               {"NdbIloscOpakowan", F, 0}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    // The description is read again only when the line's stock record changes.
    l.SetKvnCalcDependency({QStringLiteral("OpisPelny=WMAGAZYNIE")});
    l.OnCalcFields = [this, &l](KvnDataSet&) { PozycjaInwentOblicz(l.KvnFields(), Session()); };
    l.BeforePost = [this](KvnDataSet& d) {
        if (d.State() != KvnDataSetState::Insert)
            return;
        if (Session().IsRecord(
                Zapytanie(),
                {QStringLiteral("SELECT FIRST 1 1 FROM PozycjaInwent P JOIN Inwentaryzacja I ON I.KLUCZ = "
                                "P.INWENTARYZACJA"),
                 QStringLiteral("WHERE P.WMAGAZYNIE = :w AND I.DATA_WYST = :d")},
                {PoleZbioru(d, "WMAGAZYNIE").AsInteger(),
                 PoleZbioru(*m_inwentaryzacja, "DATA_WYST").AsDateTime()}))
            throw EKvnError(QStringLiteral("Pozycja została już spisana w dniu dzisiejszym"));
    };
    l.AfterOpen = [this](KvnDataSet& d) {
        // The count in evidence units and in packages follow each other, unrounded.
        const auto regula = [this, &d](const char* zmienione, const char* drugie, bool mnoz) {
            PoleZbioru(d, zmienione).OnChange = [this, &d, drugie, mnoz, zmienione](KvnField&) {
                if (m_przeliczanieIlosci)
                    return;
                const double wOpak = LiczbaRzeczywista(d, "Ilosc_w_opak");
                if (PoleZbioru(d, "JM_opak").AsString().trimmed().isEmpty() || wOpak <= 0)
                    return;
                m_przeliczanieIlosci = true;
                const auto zwolnij = qScopeGuard([this] { m_przeliczanieIlosci = false; });
                const double v = LiczbaRzeczywista(d, zmienione);
                PoleZbioru(d, drugie).SetAsFloat(mnoz ? v * wOpak : v / wOpak);
            };
        };
        regula("SPISANO", "SPISANOOPAK", false);
        regula("SPISANOOPAK", "SPISANO", true);
    };
}

// --- Documents --------------------------------------------------------------------------------

void TdmInwentaryzacja::InwentaryzacjaOtworz(int AKlucz) {
    m_pozycje->Close();
    m_inwentaryzacja->Close();
    if (AKlucz <= 0)
        return;
    m_inwentaryzacja->QuickExecSQL({QStringLiteral("SELECT * FROM Inwentaryzacja WHERE KLUCZ = :k")},
                                   {AKlucz});
    m_pozycje->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PozycjaInwent WHERE INWENTARYZACJA = :k ORDER BY POZYCJA")}, {AKlucz});
}

std::optional<TdmInwentaryzacja::TDokumentInwentaryzacji>
TdmInwentaryzacja::DokumentInwentaryzacji(int AInwentaryzacja, bool APrzychod) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT FIRST 1 KLUCZ, ROK, MIESIAC FROM ObrotyMagazynu WHERE INWENT = :i AND"),
              APrzychod ? QStringLiteral("  PRZYCH_ROZCH = '+'") : QStringLiteral("  PRZYCH_ROZCH <> '+'")};
    q->Params = {AInwentaryzacja};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TDokumentInwentaryzacji{q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                   q->FieldByName(QStringLiteral("ROK")).AsInteger(),
                                   q->FieldByName(QStringLiteral("MIESIAC")).AsInteger()};
}

QString TdmInwentaryzacja::DaneDokumentuMagazynowego(int ADokument) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto dane =
        db.QuickExecSQL(*q, {QStringLiteral("SELECT DANE FROM ObrotyMagazynu WHERE KLUCZ = :k")}, {ADokument},
                        QStringLiteral("DANE"));
    return dane ? dane->AsString() : QString();
}

void TdmInwentaryzacja::DokumentRoznicOznacz(int ADokument, int AInwentaryzacja, const QString& ADane) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("UPDATE ObrotyMagazynu SET INWENT = :i, DANE = :d WHERE KLUCZ = :k")},
                    {AInwentaryzacja, ADane, ADokument});
}

void TdmInwentaryzacja::WykazInwentOtworz(int ARok, int AMiesiac) {
    m_wykaz->Close();
    m_wykaz->QuickExecSQL({QStringLiteral("SELECT * FROM Inwentaryzacja WHERE ZAKLAD = :z AND ROK = :r AND "
                                          "MIESIAC = :m ORDER BY NR_DOKUM")},
                          {Magazyn(), ARok, AMiesiac});
}

void TdmInwentaryzacja::InwentaryzacjaWyczysc() {
    if (m_pozycje->Active())
        m_pozycje->Close();
    if (m_inwentaryzacja->Active())
        m_inwentaryzacja->Close();
}

qint64 TdmInwentaryzacja::NajwyzszyNumer(int ARok, int AMiesiac) {
    TKvnSqlQuery& q = Zapytanie();
    q.SQL = {
        QStringLiteral("SELECT NR_DOKUM FROM Inwentaryzacja WHERE ZAKLAD = :z AND ROK = :r AND MIESIAC = :m"),
        QStringLiteral("ORDER BY NR_DOKUM DESC")};
    q.Params = {Magazyn(), ARok, AMiesiac};
    qint64 numer = 0;
    for (q.Open(); !q.Eof() && numer <= 0; q.Next())
        numer = NumerDokumentu(q.FieldByName(QStringLiteral("NR_DOKUM")).AsString());
    q.Close();
    return numer;
}

void TdmInwentaryzacja::InwentaryzacjaUtworz(int ARok, int AMiesiac) {
    const int klucz = Session().FetchKey(QStringLiteral("DAJ_OBROTYMAGAZYNU"));
    InwentaryzacjaOtworz(klucz);
    KvnDataSet& h = *m_inwentaryzacja;
    h.Append();
    PoleZbioru(h, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(h, "ZAKLAD").SetAsInteger(Magazyn());
    PoleZbioru(h, "ROK").SetAsInteger(ARok);
    PoleZbioru(h, "MIESIAC").SetAsInteger(AMiesiac);
    PoleZbioru(h, "TYP").SetAsString(TypMaterialu());
    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate pocz = PeriodFirstDay(ARok, AMiesiac);
    const QDate kon = PeriodLastDay(ARok, AMiesiac);
    PoleZbioru(h, "DATA_WYST").SetAsDateTime((dzis > kon ? kon : dzis < pocz ? pocz : dzis).startOfDay());
    PoleZbioru(h, "NR_DOKUM").SetAsString(QString::number(NajwyzszyNumer(ARok, AMiesiac) + 1));
    FDataInwent = PoleZbioru(h, "DATA_WYST").AsDateTime();
}

void TdmInwentaryzacja::InwentaryzacjaZapisz() {
    TKvnClientDataSet& h = *m_inwentaryzacja;
    if (!Edytowany(h) && h.ChangeCount() == 0)
        return;
    WSesji([&] {
        // A new document takes its number from the series' counter, held until the transaction
        // ends, so two workstations never store one number; a higher number typed stays.
        if (h.State() == KvnDataSetState::Insert) {
            const QString tekst = PoleZbioru(h, "NR_DOKUM").AsString().trimmed();
            const qint64 wpisany = NumerDokumentu(tekst);
            if (tekst.isEmpty() || wpisany > 0) {
                const int rok = PoleZbioru(h, "ROK").AsInteger();
                const int miesiac = PoleZbioru(h, "MIESIAC").AsInteger();
                const QString seria = QStringLiteral("INWENTARYZACJA.%1.%2.%3")
                                          .arg(PoleZbioru(h, "ZAKLAD").AsInteger())
                                          .arg(rok)
                                          .arg(miesiac);
                TKvnNumerator numerator(Session());
                const qint64 numer = numerator.Next(seria, [&] { return NajwyzszyNumer(rok, miesiac); });
                if (wpisany < numer)
                    PoleZbioru(h, "NR_DOKUM").SetAsString(QString::number(numer));
            }
        }
        Zapisz(h);
    });
}

void TdmInwentaryzacja::InwentaryzacjaAnuluj() {
    TKvnClientDataSet& h = *m_inwentaryzacja;
    if (!Edytowany(h))
        return;
    const bool nowy = h.State() == KvnDataSetState::Insert;
    KvnRegisterDataSet(this, h).CancelChanges();
    if (nowy)
        InwentaryzacjaWyczysc();
}

void TdmInwentaryzacja::InwentaryzacjaUsun() {
    const int klucz = PoleZbioru(*m_inwentaryzacja, "KLUCZ").AsInteger();
    WSesji([&] {
        auto q = Session().NewQuery();
        Session().QuickExecSQL(*q, {QStringLiteral("DELETE FROM PozycjaInwent WHERE INWENTARYZACJA = :k")},
                               {klucz});
        Session().QuickExecSQL(*q, {QStringLiteral("DELETE FROM Inwentaryzacja WHERE KLUCZ = :k")}, {klucz});
    });
    InwentaryzacjaWyczysc();
}

// --- Lines ------------------------------------------------------------------------------------

int TdmInwentaryzacja::NajwyzszaPozycja() {
    const auto wynik = Session().QuickExecSQL(
        Zapytanie(),
        {QStringLiteral("SELECT MAX(POZYCJA) AS POZYCJA FROM PozycjaInwent WHERE INWENTARYZACJA = :k")},
        {PoleZbioru(*m_inwentaryzacja, "KLUCZ").AsInteger()}, QStringLiteral("POZYCJA"));
    return wynik && !wynik->IsNull() ? wynik->AsInteger() : 0;
}

void TdmInwentaryzacja::PozycjaInwentAppend(int APozycja) {
    const int pozycja = APozycja > 0 ? APozycja : NajwyzszaPozycja() + 1;
    KvnDataSet& l = *m_pozycje;
    l.Append();
    PoleZbioru(l, "INWENTARYZACJA").SetAsInteger(PoleZbioru(*m_inwentaryzacja, "KLUCZ").AsInteger());
    PoleZbioru(l, "POZYCJA").SetAsInteger(pozycja);
}

void TdmInwentaryzacja::PozycjaInwentZapisz() {
    TKvnClientDataSet& l = *m_pozycje;
    if (!Edytowany(l) && l.ChangeCount() == 0)
        return;
    const int stan = PoleZbioru(l, "WMAGAZYNIE").AsInteger();
    if (l.State() != KvnDataSetState::Insert || stan <= 0) {
        Zapisz(l);
        return;
    }
    // The same-day check and the insert run while this workstation holds the stock record, the
    // ledger's reservation: a second workstation counting it waits and then finds this line.
    WSesji([&] { m_blokady->PodRezerwacjaStanu(stan, [&] { Zapisz(l); }); });
}

void TdmInwentaryzacja::PozycjaInwentAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

void TdmInwentaryzacja::PozycjaInwentUsun() {
    if (!MaWiersz(*m_pozycje))
        return;
    WSesji([this] {
        m_pozycje->Delete();
        if (m_pozycje->ChangeCount() > 0)
            m_pozycje->ApplyUpdates(0);
    });
}

double TdmInwentaryzacja::CenaOstatniegoPrzychodu(int AWMagazynie, const QDate& ADzien) {
    TKvnSqlQuery& q = Zapytanie();
    q.SQL = {QStringLiteral("SELECT FIRST 1 P.ILOSC, P.WARTOSC FROM PozycjaObrotu P"),
             QStringLiteral("WHERE P.WMAGAZYNIE = :w AND P.PRZYCH_ROZCH = '+' AND P.OBROTYMAGAZYNU ="),
             QStringLiteral("  (SELECT MAX(O.KLUCZ) FROM ObrotyMagazynu O WHERE O.PRZYCH_ROZCH = '+' AND"),
             QStringLiteral("   O.DATA_WYST < :d AND O.MIESIAC > 0 AND EXISTS(SELECT 1 FROM PozycjaObrotu L"),
             QStringLiteral(
                 "   WHERE L.OBROTYMAGAZYNU = O.KLUCZ AND L.WMAGAZYNIE = :w2 AND L.PRZYCH_ROZCH = '+'))"),
             QStringLiteral("ORDER BY P.POZYCJA")};
    q.Params = {AWMagazynie, ADzien.startOfDay(), AWMagazynie};
    q.Open();
    double cena = 0;
    if (!q.Eof()) {
        const double ilosc = RoundValue(q.FieldByName(QStringLiteral("ILOSC")).AsFloat(), 4);
        const double wartosc = RoundValue(q.FieldByName(QStringLiteral("WARTOSC")).AsFloat(), 2);
        if (ilosc > 0)
            cena = wartosc / ilosc;
    }
    q.Close();
    return cena;
}

void TdmInwentaryzacja::PozycjaInwentPrzelicz() {
    KvnDataSet& l = *m_pozycje;
    const int stan = PoleZbioru(l, "WMAGAZYNIE").AsInteger();
    if (!Edytowany(l) || stan <= 0)
        return;
    const QDate nastepny = PoleZbioru(*m_inwentaryzacja, "DATA_WYST").AsDateTime().date().addDays(1);
    double ilosc = 0;
    double wartosc = 0;
    StanWMagazynieNaDzien(Session(), stan, ilosc, wartosc, nastepny);
    PoleZbioru(l, "ILOSC").SetAsFloat(ilosc);
    PoleZbioru(l, "WARTOSC").SetAsFloat(RoundValue(wartosc, 2));
    PoleZbioru(l, "CENA").SetAsFloat(
        RoundValue(ilosc > 0 ? wartosc / ilosc : CenaOstatniegoPrzychodu(stan, nastepny), 4));
}

void TdmInwentaryzacja::PrzeliczPozycje() {
    TKvnClientDataSet& l = *m_pozycje;
    if (!l.Active())
        return;
    WSesji([&] {
        l.KvnCalculateDisable(QString());
        const auto wlacz = qScopeGuard([&] { l.KvnCalculateEnable(QString()); });
        for (l.First(); !l.Eof(); l.Next()) {
            l.Edit();
            PozycjaInwentPrzelicz();
            l.Post();
        }
        if (l.ChangeCount() > 0)
            l.ApplyUpdates(0);
    });
    l.First();
}

int TdmInwentaryzacja::UzupelnijStany(const std::function<void(int)>& ACo) {
    TKvnClientDataSet& l = *m_pozycje;
    int utworzono = 0;
    WSesji([&] {
        l.KvnCalculateDisable(QString());
        const auto wlacz = qScopeGuard([&] { l.KvnCalculateEnable(QString()); });
        int n = NajwyzszaPozycja() + 1;
        const QDateTime data = PoleZbioru(*m_inwentaryzacja, "DATA_WYST").AsDateTime();
        auto q = Session().NewQuery();
        q->SQL = {
            QStringLiteral("SELECT D.KLUCZ, D.MATERIAL FROM DO_INWENTARYZACJI(:z, :d, :n) D"),
            QStringLiteral("  JOIN Produkty P ON P.KLUCZ = D.PRODUKT JOIN WMagazynie W ON W.KLUCZ = D.KLUCZ"),
            QStringLiteral("ORDER BY P.NAZWA_HANDLOWA, W.DATA_WAZNOSCI, D.KLUCZ")};
        q->Params = {PoleZbioru(*m_inwentaryzacja, "ZAKLAD").AsInteger(), data,
                     data.date().addDays(1).startOfDay()};
        // The book stock of every record of the store at the end of the day, read in one pass;
        // a record without stock then gets no line, so no price of its last receipt is needed.
        const std::map<int, std::pair<double, double>> stany = StanyZakladuNaDzien(
            Session(), PoleZbioru(*m_inwentaryzacja, "ZAKLAD").AsInteger(), data.date().addDays(1));
        for (q->Open(); !q->Eof(); q->Next()) {
            const int stan = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            const auto it = stany.find(stan);
            const double ilosc = it == stany.end() ? 0 : it->second.first;
            if (ilosc <= 0)
                continue;
            const double wartosc = it->second.second;
            PozycjaInwentAppend(n);
            PoleZbioru(l, "MATERIAL").SetAsInteger(q->FieldByName(QStringLiteral("MATERIAL")).AsInteger());
            PoleZbioru(l, "WMAGAZYNIE").SetAsInteger(stan);
            PoleZbioru(l, "ILOSC").SetAsFloat(ilosc);
            PoleZbioru(l, "WARTOSC").SetAsFloat(RoundValue(wartosc, 2));
            PoleZbioru(l, "CENA").SetAsFloat(RoundValue(wartosc / ilosc, 4));
            l.Post();
            ++utworzono;
            ++n;
            if (ACo && utworzono % 10 == 0)
                ACo(utworzono);
        }
        if (l.ChangeCount() > 0)
            l.ApplyUpdates(0);
    });
    return utworzono;
}

void TdmInwentaryzacja::ZapiszDokument() {
    TKvnClientDataSet& h = *m_inwentaryzacja;
    const bool nowy = h.State() == KvnDataSetState::Insert;
    const QDateTime przed = FDataInwent;
    WSesji([&] {
        InwentaryzacjaZapisz();
        if (!nowy && PoleZbioru(h, "DATA_WYST").AsDateTime() != przed)
            PrzeliczPozycje();
    });
    FDataInwent = PoleZbioru(h, "DATA_WYST").AsDateTime();
}

// --- States -----------------------------------------------------------------------------------

bool TdmInwentaryzacja::JestDokument() const {
    return MaWiersz(*m_inwentaryzacja);
}

bool TdmInwentaryzacja::EdycjaDokumentu() const {
    return Edytowany(*m_inwentaryzacja);
}

bool TdmInwentaryzacja::EdycjaPozycji() const {
    return Edytowany(*m_pozycje);
}

bool TdmInwentaryzacja::JestPozycja() const {
    return MaWiersz(*m_pozycje);
}

bool TdmInwentaryzacja::Przeksiegowany() const {
    return JestDokument() && m_inwentaryzacja->FieldByName(QStringLiteral("Przeksiegowany")).AsBoolean();
}

bool TdmInwentaryzacja::Nadwyzki() const {
    return JestDokument() && m_inwentaryzacja->FieldByName(QStringLiteral("Nadwyzki")).AsBoolean();
}

bool TdmInwentaryzacja::Niedobory() const {
    return JestDokument() && m_inwentaryzacja->FieldByName(QStringLiteral("Niedobory")).AsBoolean();
}
