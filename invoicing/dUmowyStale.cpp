#include "invoicing/dUmowyStale.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnWartoscNumeru.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"

#include <QScopeGuard>
#include <QVariantMap>
#include <algorithm>
#include <vector>

namespace {

constexpr int kSzerokoscNumeru = 15;

const QStringList kStrukturaDanych = {QStringLiteral("Uwagi;M;0;Uwagi;Uwagi"),
                                      QStringLiteral("RodzajeCen;C;5;Ogolne;RodzajeCen")};

const QStringList kAudyt = {QStringLiteral("UTWORZYL"), QStringLiteral("ZMIENIAL"),
                            QStringLiteral("UTWORZONO"), QStringLiteral("ZMIENIANO")};

KvnField& P(const KvnDataSet& d, const char* nazwa) {
    return d.FieldByName(QString::fromLatin1(nazwa));
}

double R2(double x) {
    return RoundValue(x, 2);
}

QString Wyrownany(const QString& numer) {
    return numer.trimmed().rightJustified(kSzerokoscNumeru, u' ', true).right(kSzerokoscNumeru);
}

// The row's data columns but those named, to copy into another row.
QVariantMap Wiersz(const KvnDataSet& d, const QStringList& pomin) {
    QVariantMap wiersz;
    for (KvnField* f : d.Fields())
        if (f->FieldKind() == KvnFieldKind::Data && !pomin.contains(f->FieldName(), Qt::CaseInsensitive) &&
            !kAudyt.contains(f->FieldName(), Qt::CaseInsensitive))
            wiersz.insert(f->FieldName(), f->IsNull() ? QVariant() : f->AsVariant());
    return wiersz;
}

void Wpisz(KvnDataSet& d, const QVariantMap& wiersz) {
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
        KvnField& f = d.FieldByName(it.key());
        if (it.value().isValid())
            f.SetAsVariant(it.value());
        else
            f.Clear();
    }
}

void Zapisz(QObject* sender, TKvnClientDataSet& d) {
    if (Edytowany(d))
        d.Post();
    if (d.ChangeCount() > 0)
        WTransakcji(sender, [&d] { d.ApplyUpdates(0); });
}

void Anuluj(TKvnClientDataSet& d) {
    if (Edytowany(d))
        d.Cancel();
}

} // namespace

TdmUmowyStale::TdmUmowyStale(QObject* parent) : QObject(parent) {
    FUmowyStale = NowyZbiorRejestru(this, QStringLiteral("UmowyStale"), FprvUmowyStale);
    FSpecyfikacjaUmowy = NowyZbiorRejestru(this, QStringLiteral("SpecyfikacjaUmowy"), FprvSpecyfikacjaUmowy);
    FPakietyUmowy = NowyZbiorRejestru(this, QStringLiteral("PakietyUmowy"), FprvPakietyUmowy);
    FDefinicjeUmowStalych =
        NowyZbiorRejestru(this, QStringLiteral("DefinicjeUmowStalych"), FprvDefinicjeUmowStalych);
    FWykazUmow = NowyZbiorRejestru(this, QStringLiteral("WykazUmow"), FprvWykazUmow);

    TKvnClientDataSet& u = *FUmowyStale;
    u.AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 80, KvnFieldKind::Calculated);
    u.AddField(QStringLiteral("OpisFirmy"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    u.AddField(QStringLiteral("OpisDokumentu"), KvnFieldType::String, 40, KvnFieldKind::Calculated);
    u.AddField(QStringLiteral("OstatniaWersja"), KvnFieldType::Boolean, 0, KvnFieldKind::Calculated);
    u.AddField(QStringLiteral("OpisOstatnia"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    u.OnCalcFields = [this](KvnDataSet&) { UmowyOblicz(); };
    u.BeforePost = [this](KvnDataSet&) { UmowyPrzedZapisem(); };
    u.AfterOpen = [](KvnDataSet& d) {
        // Another year of the contract's date renumbers it on saving.
        P(d, "ZDNIA").OnChange = [&d](KvnField& f) {
            if (f.IsNull())
                return;
            const int rok = f.AsDateTime().date().year();
            if (P(d, "ROK").AsInteger() != rok) {
                P(d, "ROK").SetAsInteger(rok);
                P(d, "NR_DOKUM").Clear();
            }
        };
    };
    FsrcUmowyStale = new KvnDataSource(this);
    FsrcUmowyStale->setObjectName(QStringLiteral("srcUmowyStale"));
    FsrcUmowyStale->SetDataSet(FUmowyStale);
    FUmowyStaleMemo = new TKvnMemoRecordDataSet(this);
    FUmowyStaleMemo->setObjectName(QStringLiteral("UmowyStaleMemo"));
    FUmowyStaleMemo->SetKvnMemoStructure(kStrukturaDanych);
    FUmowyStaleMemo->KvnCreateFieldStructure(nullptr, nullptr);
    FUmowyStaleMemo->Close();
    FUmowyStaleMemo->SetDataSource(FsrcUmowyStale);
    FUmowyStaleMemo->SetDataField(QStringLiteral("DANE"));

    TKvnClientDataSet& s = *FSpecyfikacjaUmowy;
    s.AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 80, KvnFieldKind::Calculated);
    s.AddField(QStringLiteral("NazwaPozCennika"), KvnFieldType::String, 80, KvnFieldKind::Calculated);
    s.AddField(QStringLiteral("OpisStawki"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    s.OnCalcFields = [this](KvnDataSet&) { SpecyfikacjaOblicz(); };
    s.OnNewRecord = [this](KvnDataSet&) { FNetto = FVat = FBrutto = 0; };
    s.BeforeEdit = [this](KvnDataSet& d) {
        FNetto = P(d, "NETTO").AsFloat();
        FVat = P(d, "VAT").AsFloat();
        FBrutto = P(d, "BRUTTO").AsFloat();
    };
    s.BeforePost = [this](KvnDataSet& d) {
        if (!ImportSpecyfikacji)
            DodajDoSum(P(d, "NETTO").AsFloat() - FNetto, P(d, "VAT").AsFloat() - FVat,
                       P(d, "BRUTTO").AsFloat() - FBrutto);
    };
    s.BeforeDelete = [this](KvnDataSet& d) {
        DodajDoSum(-P(d, "NETTO").AsFloat(), -P(d, "VAT").AsFloat(), -P(d, "BRUTTO").AsFloat());
    };
    s.AfterOpen = [this](KvnDataSet& d) {
        P(d, "ILOSC").OnChange = [this](KvnField&) { PrzeliczWartosc(); };
        P(d, "CENA").OnChange = [this](KvnField&) { PrzeliczWartosc(); };
        P(d, "NETTO").OnChange = [this](KvnField&) { PrzeliczNetto(); };
        P(d, "VAT").OnChange = [this](KvnField&) { PrzeliczVat(); };
        P(d, "BRUTTO").OnChange = [this](KvnField&) { PrzeliczBrutto(); };
        P(d, "TYPVAT").OnChange = [this](KvnField&) { PrzeliczStawke(); };
        P(d, "CENNIK").OnChange = [&d](KvnField&) { P(d, "POZYCJACENNIKA").Clear(); };
    };

    FPakietyUmowy->OnNewRecord = [this](KvnDataSet& d) {
        P(d, "UMOWA").SetAsInteger(P(*FUmowyStale, "KLUCZ").AsInteger());
        P(d, "WERSJA").SetAsInteger(P(*FUmowyStale, "WERSJA").AsInteger());
    };
    FPakietyUmowy->BeforePost = [this](KvnDataSet&) { PakietPrzedZapisem(); };

    FWykazUmow->AddField(QStringLiteral("OpisDokumentu"), KvnFieldType::String, 40, KvnFieldKind::Calculated);
    FWykazUmow->OnCalcFields = [this](KvnDataSet& d) {
        P(d, "OpisDokumentu")
            .SetAsString(NumerDokumentuUmowyStalej(nullptr, P(d, "DEFINICJA").AsInteger(),
                                                   P(d, "WERSJA").AsInteger(), P(d, "ROK").AsInteger(),
                                                   P(d, "NR_DOKUM").AsString().trimmed())
                             .left(40));
    };
    FWykazUmow->SetReadOnly(true);
}

TdmUmowyStale::~TdmUmowyStale() = default;

bool TdmUmowyStale::FakturowanaWMiesiacu(const QString& AMiesiace, int AMiesiac) {
    const QString m = AMiesiace.trimmed();
    return m.isEmpty() || m == QLatin1String(";") ||
           m.contains(QString::number(AMiesiac).rightJustified(2, u'0'));
}

void TdmUmowyStale::UmowaOtwarcie(int AUmowa, int AWersja) {
    FUmowyStale->Close();
    FUmowyStale->QuickExecSQL({QStringLiteral("SELECT * FROM UmowyStale WHERE klucz = :k AND wersja = :w")},
                              {AUmowa, AWersja});
    SpecyfikacjaUmowyOtwarcie(AUmowa, AWersja);
    PakietyUmowyOtwarcie(AUmowa, AWersja);
}

void TdmUmowyStale::UmowaOtwarcie(int ARejestr, int ARok, int AMiesiac, bool DoFakturowania, int AFirma) {
    const QDate pierwszy(ARok, AMiesiac, 1);
    QStringList sql{QStringLiteral("SELECT * FROM UmowyStale WHERE definicja = :r AND data_pocz < :nastepny"),
                    QStringLiteral("AND (data_kon IS NULL OR data_kon >= :pierwszy)")};
    QVariantList params{ARejestr, pierwszy.addMonths(1).startOfDay(), pierwszy.startOfDay()};
    if (DoFakturowania) {
        sql << QStringLiteral("AND (miesiacefaktur IS NULL OR TRIM(miesiacefaktur) IN ('', ';') OR "
                              "miesiacefaktur CONTAINING :m)");
        params << QString::number(AMiesiac).rightJustified(2, u'0');
    }
    if (AFirma > 0) {
        sql << QStringLiteral("AND firma = :f");
        params << AFirma;
    }
    sql << QStringLiteral("ORDER BY klucz, wersja");
    FUmowyStale->Close();
    FUmowyStale->QuickExecSQL(sql, params);
}

void TdmUmowyStale::UmowaAppend(int AUmowa, int AWersja, int AFirma) {
    UmowaOtwarcie(AUmowa, AWersja);
    FUmowyStale->Append();
    P(*FUmowyStale, "KLUCZ").SetAsInteger(AUmowa);
    P(*FUmowyStale, "WERSJA").SetAsInteger(AWersja);
    if (AFirma > 0)
        P(*FUmowyStale, "FIRMA").SetAsInteger(AFirma);
}

void TdmUmowyStale::UmowyPrzedZapisem() {
    const TKvnClientDataSet& u = *FUmowyStale;
    if (P(u, "ZDNIA").IsNull() || P(u, "DATA_POCZ").IsNull())
        throw EKvnError(QStringLiteral("Brak daty umowy/początku"));
    if (!P(u, "DATA_KON").IsNull() && P(u, "DATA_KON").AsDateTime() <= P(u, "DATA_POCZ").AsDateTime())
        throw EKvnError(QStringLiteral("Data zakończenia umowy musi być późniejsza od początku !!!"));
    if (P(u, "ROK").AsInteger() == 0)
        P(u, "ROK").SetAsInteger(P(u, "ZDNIA").AsDateTime().date().year());
    // Another contract of the firm valid on this start, or starting within this version.
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT FIRST 1 klucz FROM UmowyStale WHERE firma = :f AND klucz <> :k AND"),
        QStringLiteral("((data_pocz <= :p AND (data_kon IS NULL OR data_kon >= :p2)) OR"),
        QStringLiteral("(data_pocz >= :p3 AND (CAST(:kon AS TIMESTAMP) IS NULL OR data_pocz <= :kon2)))")};
    const QVariant poczatek = P(u, "DATA_POCZ").AsDateTime();
    const QVariant koniec = P(u, "DATA_KON").IsNull() ? QVariant() : QVariant(P(u, "DATA_KON").AsDateTime());
    q->Params = {
        P(u, "FIRMA").AsInteger(), P(u, "KLUCZ").AsInteger(), poczatek, poczatek, poczatek, koniec, koniec};
    q->Open();
    if (!q->Eof() && !KvnInteraction::Current().AskQuestion(
                         QStringLiteral("Okres ważności pokrywa się z inną umową dla firmy\n"
                                        "czy kontynuować pracę ?")))
        throw EKvnAbort();
}

void TdmUmowyStale::NumerujIZapisz() {
    TKvnClientDataSet& u = *FUmowyStale;
    const int rejestr = P(u, "DEFINICJA").AsInteger();
    const int rok = P(u, "ROK").AsInteger();
    const int klucz = P(u, "KLUCZ").AsInteger();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    QString numer = P(u, "NR_DOKUM").AsString();
    if (!KopieUmow) {
        // One series per register and year; versions of a contract share its number, so the
        // series' lock, not an index, keeps two workstations from giving out one number.
        const QString seria = QStringLiteral("UMOWYSTALE.%1.%2").arg(rejestr).arg(rok);
        const auto najwyzszy = [&]() -> qint64 {
            auto q = db.NewQuery();
            q->SQL = {QStringLiteral("SELECT nr_dokum FROM UmowyStale WHERE rok = :r AND definicja = :d AND"),
                      QStringLiteral("TRIM(nr_dokum) SIMILAR TO '0*[1-9][0-9]*' ORDER BY nr_dokum DESC")};
            q->Params = {rok, rejestr};
            q->Open();
            for (; !q->Eof(); q->Next())
                if (const qint64 n = KvnWartoscNumeru(q->Fields(0).AsString()); n > 0)
                    return n;
            return 0;
        };
        TKvnNumerator numerator(db);
        if (numer.trimmed().isEmpty())
            numer = QString::number(numerator.Next(seria, najwyzszy));
        else if (const qint64 wpisany = KvnWartoscNumeru(numer); wpisany > 0)
            numerator.Next(seria, 0, wpisany);
    }
    numer = Wyrownany(numer);
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT FIRST 1 klucz FROM UmowyStale WHERE rok = :r AND definicja = :d AND"),
              QStringLiteral("nr_dokum = :n AND klucz <> :k")};
    q->Params = {rok, rejestr, numer, klucz};
    q->Open();
    if (!q->Eof())
        throw EKvnError(QStringLiteral("Podany numer występuje już dla innej umowy"));
    if (P(u, "NR_DOKUM").AsString() != numer) {
        const auto przed = u.BeforePost;
        u.BeforePost = nullptr;
        const auto przywroc = qScopeGuard([&] { u.BeforePost = przed; });
        u.Edit();
        P(u, "NR_DOKUM").SetAsString(numer);
        u.Post();
    }
    const int wersja = P(u, "WERSJA").AsInteger();
    if (wersja > 1) {
        auto k = db.NewQuery();
        k->SQL = {QStringLiteral("UPDATE UmowyStale SET data_kon = :kon WHERE klucz = :k AND wersja = :w")};
        k->Params = {P(u, "DATA_POCZ").AsDateTime().date().addDays(-1).startOfDay(), klucz, wersja - 1};
        k->ExecSQL();
    }
    u.ApplyUpdates(0);
}

void TdmUmowyStale::UmowaZapisz() {
    TKvnClientDataSet& u = *FUmowyStale;
    if (Edytowany(u))
        u.Post();
    if (u.ChangeCount() > 0)
        WTransakcji(this, [this] { NumerujIZapisz(); });
}

void TdmUmowyStale::UmowaAnuluj() {
    Anuluj(*FUmowyStale);
}

void TdmUmowyStale::UmowaUsun() {
    TKvnClientDataSet& u = *FUmowyStale;
    const int klucz = P(u, "KLUCZ").AsInteger();
    const int wersja = P(u, "WERSJA").AsInteger();
    WTransakcji(this, [&] {
        UsunBiezacyWiersz(this, u);
        if (wersja > 1) {
            auto k = TdmDataBase::GlobalRequired().NewQuery();
            k->SQL = {
                QStringLiteral("UPDATE UmowyStale SET data_kon = NULL WHERE klucz = :k AND wersja = :w")};
            k->Params = {klucz, wersja - 1};
            k->ExecSQL();
        }
    });
}

void TdmUmowyStale::UmowaWyczysc() {
    for (TKvnClientDataSet* d : {FUmowyStale, FSpecyfikacjaUmowy, FPakietyUmowy})
        d->Close();
}

void TdmUmowyStale::SpecyfikacjaUmowyOtwarcie(int AUmowa, int AWersja) {
    FSpecyfikacjaUmowy->Close();
    FSpecyfikacjaUmowy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM SpecyfikacjaUmowy WHERE umowa = :u AND wersja = :w ORDER BY lp")},
        {AUmowa, AWersja});
}

void TdmUmowyStale::SpecyfikacjaUmowyAppend() {
    TKvnClientDataSet& s = *FSpecyfikacjaUmowy;
    const int umowa = P(*FUmowyStale, "KLUCZ").AsInteger();
    const int wersja = P(*FUmowyStale, "WERSJA").AsInteger();
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT MAX(lp) FROM SpecyfikacjaUmowy WHERE umowa = :u AND wersja = :w")};
    q->Params = {umowa, wersja};
    q->Open();
    int lp = q->Eof() ? 0 : q->Fields(0).AsInteger();
    for (s.First(); !s.Eof(); s.Next())
        lp = std::max(lp, P(s, "LP").AsInteger());
    s.Append();
    P(s, "UMOWA").SetAsInteger(umowa);
    P(s, "WERSJA").SetAsInteger(wersja);
    P(s, "LP").SetAsInteger(lp + 1);
    P(s, "TYPCENY").SetAsString(QStringLiteral("N"));
    if (const int zaklad = P(*FUmowyStale, "ZAKLAD").AsInteger(); zaklad > 0)
        P(s, "ZAKLAD").SetAsInteger(zaklad);
}

void TdmUmowyStale::SpecyfikacjaUmowyZapisz() {
    Zapisz(this, *FSpecyfikacjaUmowy);
}

void TdmUmowyStale::SpecyfikacjaUmowyAnuluj() {
    Anuluj(*FSpecyfikacjaUmowy);
}

void TdmUmowyStale::SpecyfikacjaUmowyUsun() {
    UsunBiezacyWiersz(this, *FSpecyfikacjaUmowy);
}

double TdmUmowyStale::Stawka() const {
    return ProcentVat(P(*FUmowyStale, "ROK").AsInteger(),
                      P(*FSpecyfikacjaUmowy, "TYPVAT").AsString().trimmed());
}

void TdmUmowyStale::PrzeliczWartosc() {
    if (ZmianyIlosciCenyUmowy)
        return;
    ZmianyIlosciCenyUmowy = true;
    const auto koniec = qScopeGuard([this] { ZmianyIlosciCenyUmowy = false; });
    const KvnDataSet& s = *FSpecyfikacjaUmowy;
    const double wartosc = R2(P(s, "ILOSC").AsFloat() * P(s, "CENA").AsFloat());
    P(s, P(s, "TYPCENY").AsString().trimmed() == QLatin1String("N") ? "NETTO" : "BRUTTO").SetAsFloat(wartosc);
}

void TdmUmowyStale::PrzeliczNetto() {
    if (ZmianyWartosci)
        return;
    ZmianyWartosci = true;
    const auto koniec = qScopeGuard([this] { ZmianyWartosci = false; });
    const KvnDataSet& s = *FSpecyfikacjaUmowy;
    const double netto = P(s, "NETTO").AsFloat();
    const double ilosc = P(s, "ILOSC").AsFloat();
    if (P(s, "TYPCENY").AsString().trimmed() == QLatin1String("N") && ilosc > 0 && !ZmianyIlosciCenyUmowy) {
        ZmianyIlosciCenyUmowy = true;
        P(s, "CENA").SetAsFloat(netto / ilosc);
        ZmianyIlosciCenyUmowy = false;
    }
    ZmianyVat = true;
    const double vat = R2(netto * Stawka() / 100);
    P(s, "VAT").SetAsFloat(vat);
    P(s, "BRUTTO").SetAsFloat(R2(netto + vat));
    ZmianyVat = false;
}

void TdmUmowyStale::PrzeliczVat() {
    if (ZmianyVat)
        return;
    ZmianyVat = true;
    const auto koniec = qScopeGuard([this] { ZmianyVat = false; });
    const KvnDataSet& s = *FSpecyfikacjaUmowy;
    ZmianyWartosci = true;
    P(s, "BRUTTO").SetAsFloat(R2(P(s, "NETTO").AsFloat() + P(s, "VAT").AsFloat()));
    ZmianyWartosci = false;
}

void TdmUmowyStale::PrzeliczBrutto() {
    if (ZmianyWartosci)
        return;
    ZmianyWartosci = true;
    const auto koniec = qScopeGuard([this] { ZmianyWartosci = false; });
    const KvnDataSet& s = *FSpecyfikacjaUmowy;
    const double brutto = P(s, "BRUTTO").AsFloat();
    const double ilosc = P(s, "ILOSC").AsFloat();
    if (P(s, "TYPCENY").AsString().trimmed() == QLatin1String("B") && ilosc > 0 && !ZmianyIlosciCenyUmowy) {
        ZmianyIlosciCenyUmowy = true;
        P(s, "CENA").SetAsFloat(brutto / ilosc);
        ZmianyIlosciCenyUmowy = false;
    }
    const double netto = R2(brutto * 100 / (Stawka() + 100));
    ZmianyVat = true;
    P(s, "NETTO").SetAsFloat(netto);
    P(s, "VAT").SetAsFloat(R2(brutto - netto));
    ZmianyVat = false;
}

void TdmUmowyStale::PrzeliczStawke() {
    if (ZmianyVat)
        return;
    const KvnDataSet& s = *FSpecyfikacjaUmowy;
    P(s, "VAT").SetAsFloat(R2(P(s, "NETTO").AsFloat() * Stawka() / 100));
}

void TdmUmowyStale::DodajDoSum(double netto, double vat, double brutto) {
    if (netto == 0 && vat == 0 && brutto == 0)
        return;
    TKvnClientDataSet& u = *FUmowyStale;
    const bool edytowana = Edytowany(u);
    if (!edytowana)
        u.Edit();
    P(u, "NETTO").SetAsFloat(R2(P(u, "NETTO").AsFloat() + netto));
    P(u, "VAT").SetAsFloat(R2(P(u, "VAT").AsFloat() + vat));
    P(u, "RAZEM").SetAsFloat(R2(P(u, "RAZEM").AsFloat() + brutto));
    if (edytowana)
        return;
    // Only the totals move: the version's own checks passed when it was saved.
    const auto przed = u.BeforePost;
    u.BeforePost = nullptr;
    const auto przywroc = qScopeGuard([&] { u.BeforePost = przed; });
    u.Post();
    WTransakcji(this, [&u] { u.ApplyUpdates(0); });
}

void TdmUmowyStale::PakietyUmowyOtwarcie(int AUmowa, int AWersja) {
    FPakietyUmowy->Close();
    FPakietyUmowy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PakietyUmowy WHERE umowa = :u AND wersja = :w ORDER BY nazwa")},
        {AUmowa, AWersja});
}

void TdmUmowyStale::PakietyUmowyAppend() {
    FPakietyUmowy->Append();
}

void TdmUmowyStale::PakietPrzedZapisem() {
    const TKvnClientDataSet& p = *FPakietyUmowy;
    const QString ident = P(p, "IDENT").AsString().trimmed();
    if (ident.isEmpty() || P(p, "NAZWA").AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Niekomletny opis pakietu"));
    if (p.State() != KvnDataSetState::Insert)
        return;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT FIRST 1 1 FROM PakietyUmowy WHERE umowa = :u AND wersja = :w AND ident = :i")};
    q->Params = {P(p, "UMOWA").AsInteger(), P(p, "WERSJA").AsInteger(), ident};
    q->Open();
    if (!q->Eof())
        throw EKvnError(QStringLiteral("Istnieje już pakiet o podanym identyfikatorze"));
}

void TdmUmowyStale::PakietyUmowyZapisz() {
    Zapisz(this, *FPakietyUmowy);
}

void TdmUmowyStale::PakietyUmowyUsun() {
    TKvnClientDataSet& p = *FPakietyUmowy;
    const QString ident = P(p, "IDENT").AsString().trimmed();
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT FIRST 1 1 FROM CenyFirmowe WHERE umowa = :u AND wersja = :w AND"),
              QStringLiteral("(pakiet = :i OR pakiety CONTAINING :z)")};
    q->Params = {P(p, "UMOWA").AsInteger(), P(p, "WERSJA").AsInteger(), ident,
                 QStringLiteral("|") + ident + QStringLiteral("|")};
    q->Open();
    if (!q->Eof())
        throw EKvnError(QStringLiteral("Pakiet występuje w cenniku"));
    if (!KvnInteraction::Current().AskQuestion(QStringLiteral("Czy usunąć pakiet ?")))
        return;
    // The table has no key of its own and its audit columns are written by the database: the
    // package is found by its identifier, which is unique within the version.
    const int umowa = P(p, "UMOWA").AsInteger();
    const int wersja = P(p, "WERSJA").AsInteger();
    WTransakcji(this, [&] {
        auto d = TdmDataBase::GlobalRequired().NewQuery();
        d->SQL = {QStringLiteral("DELETE FROM PakietyUmowy WHERE umowa = :u AND wersja = :w AND ident = :i")};
        d->Params = {umowa, wersja, ident};
        d->ExecSQL();
    });
    PakietyUmowyOtwarcie(umowa, wersja);
}

void TdmUmowyStale::NowaWersjaUmowy() {
    TKvnClientDataSet& u = *FUmowyStale;
    const int klucz = P(u, "KLUCZ").AsInteger();
    const int wersja = P(u, "WERSJA").AsInteger();
    const int firma = P(u, "FIRMA").AsInteger();
    const QDate poczatek = P(u, "DATA_POCZ").IsNull() ? QDate() : P(u, "DATA_POCZ").AsDateTime().date();
    const QVariantMap umowa =
        Wiersz(u, {QStringLiteral("KLUCZ"), QStringLiteral("WERSJA"), QStringLiteral("FIRMA"),
                   QStringLiteral("DATA_POCZ"), QStringLiteral("ZDNIA"), QStringLiteral("DATA_KON"),
                   QStringLiteral("NETTO"), QStringLiteral("VAT"), QStringLiteral("RAZEM")});
    std::vector<QVariantMap> skladniki;
    std::vector<QVariantMap> pakiety;
    TKvnClientDataSet& s = *FSpecyfikacjaUmowy;
    for (s.First(); !s.Eof(); s.Next())
        skladniki.push_back(Wiersz(s, {QStringLiteral("UMOWA"), QStringLiteral("WERSJA")}));
    TKvnClientDataSet& p = *FPakietyUmowy;
    for (p.First(); !p.Eof(); p.Next())
        pakiety.push_back(Wiersz(p, {QStringLiteral("UMOWA"), QStringLiteral("WERSJA")}));

    const QDate dzis = KvnClock::Instance().Now().date();
    UmowaAppend(klucz, wersja + 1, firma);
    Wpisz(u, umowa);
    P(u, "ZDNIA").SetAsDateTime(dzis.startOfDay());
    P(u, "DATA_POCZ")
        .SetAsDateTime((poczatek.isValid() && poczatek >= dzis ? poczatek.addDays(1) : dzis).startOfDay());
    UmowaZapisz();
    for (const QVariantMap& wiersz : skladniki) {
        SpecyfikacjaUmowyAppend();
        {
            // The copied amounts stand as they are; only the totals are rebuilt on saving.
            ZmianyIlosciCenyUmowy = ZmianyVat = ZmianyWartosci = true;
            const auto koniec =
                qScopeGuard([this] { ZmianyIlosciCenyUmowy = ZmianyVat = ZmianyWartosci = false; });
            Wpisz(s, wiersz);
        }
        SpecyfikacjaUmowyZapisz();
    }
    for (const QVariantMap& wiersz : pakiety) {
        PakietyUmowyAppend();
        Wpisz(p, wiersz);
        PakietyUmowyZapisz();
    }
}

void TdmUmowyStale::DefinicjeUmowStalychOtwarcie() {
    FDefinicjeUmowStalych->Close();
    FDefinicjeUmowStalych->QuickExecSQL(
        {QStringLiteral("SELECT * FROM DefinicjeUmowStalych ORDER BY nazwa")});
}

void TdmUmowyStale::DefinicjeUmowStalychAppend() {
    if (!FDefinicjeUmowStalych->Active())
        DefinicjeUmowStalychOtwarcie();
    FDefinicjeUmowStalych->Append();
    P(*FDefinicjeUmowStalych, "KLUCZ")
        .SetAsInteger(TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_CENNIKISPRZEDAZY")));
}

void TdmUmowyStale::DefinicjeUmowStalychZapisz() {
    Zapisz(this, *FDefinicjeUmowStalych);
}

void TdmUmowyStale::DefinicjeUmowStalychAnuluj() {
    Anuluj(*FDefinicjeUmowStalych);
}

void TdmUmowyStale::DefinicjeUmowStalychUsun() {
    UsunBiezacyWiersz(this, *FDefinicjeUmowStalych);
}

void TdmUmowyStale::WykazUmowOtwarcie(const TKvnOpenDataObject& AOpenDataObject) {
    FWykazUmow->Close();
    const int rejestr = Liczba(AOpenDataObject, "WykazUmowRejestr");
    const int zakres = Liczba(AOpenDataObject, "WykazUmowZakres");
    QStringList warunki;
    QVariantList params;
    if (rejestr > 0) {
        warunki << QStringLiteral("U.definicja = :r");
        params << rejestr;
    }
    if (zakres > 0) {
        const QDate dzien = zakres == 1 ? KvnClock::Instance().Now().date()
                                        : Data(AOpenDataObject, "WykazUmowNaDzien").date();
        warunki << QStringLiteral("U.data_pocz <= :d AND (U.data_kon IS NULL OR U.data_kon >= :d2)");
        params << dzien.startOfDay() << dzien.startOfDay();
    }
    if (warunki.isEmpty())
        return;
    FWykazUmow->QuickExecSQL(
        {QStringLiteral("SELECT U.*, F.nazwa AS NazwaFirmy, Z.nazwa AS NazwaZakladu FROM UmowyStale U"),
         QStringLiteral("LEFT JOIN Firmy F ON F.klucz = U.firma LEFT JOIN Zaklady Z ON Z.klucz = U.zaklad"),
         QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY 2, U.klucz, U.wersja")},
        params);
}

void TdmUmowyStale::UmowyOblicz() {
    const TKvnClientDataSet& u = *FUmowyStale;
    const int klucz = P(u, "KLUCZ").AsInteger();
    const int wersja = P(u, "WERSJA").AsInteger();
    const int zaklad = P(u, "ZAKLAD").AsInteger();
    const int firma = P(u, "FIRMA").AsInteger();
    P(u, "OpisZakladu")
        .SetAsString(zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad).left(80) : QString());
    P(u, "OpisFirmy").SetAsString(firma > 0 ? OpisObiektu(QStringLiteral("K"), firma).left(100) : QString());
    P(u, "OpisDokumentu")
        .SetAsString(NumerDokumentuUmowyStalej(nullptr, P(u, "DEFINICJA").AsInteger(), wersja,
                                               P(u, "ROK").AsInteger(), P(u, "NR_DOKUM").AsString().trimmed())
                         .left(40));
    bool ostatnia = klucz <= 0 || wersja <= 0;
    if (!ostatnia) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        q->SQL = {QStringLiteral("SELECT FIRST 1 1 FROM UmowyStale WHERE klucz = :k AND wersja > :w")};
        q->Params = {klucz, wersja};
        q->Open();
        ostatnia = q->Eof();
    }
    P(u, "OstatniaWersja").SetAsBoolean(ostatnia);
    P(u, "OpisOstatnia").SetAsString(ostatnia ? QStringLiteral("Ostatnia") : QStringLiteral("Zamknięta"));
}

void TdmUmowyStale::SpecyfikacjaOblicz() {
    const TKvnClientDataSet& s = *FSpecyfikacjaUmowy;
    const int zaklad = P(s, "ZAKLAD").AsInteger();
    const int pozycja = P(s, "POZYCJACENNIKA").AsInteger();
    P(s, "OpisZakladu")
        .SetAsString(zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad).left(80) : QString());
    QString nazwa;
    if (pozycja > 0) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        if (Czytaj(*q, QStringLiteral("SELECT nazwa FROM CenySprzedazy WHERE klucz = :k"), pozycja))
            nazwa = Tekst(*q, "nazwa");
    }
    P(s, "NazwaPozCennika").SetAsString(nazwa.left(80));
    P(s, "OpisStawki")
        .SetAsString(
            FUmowyStale->Active()
                ? StawkaVat(P(*FUmowyStale, "ROK").AsInteger(), P(s, "TYPVAT").AsString().trimmed()).left(10)
                : QString());
}

std::optional<QString> TdmUmowyStale::DaneUmowyWOkresie(int AFirma, const QDateTime& APrzed,
                                                        const QDateTime& AOd) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(
            *q,
            {QStringLiteral("SELECT FIRST 1 DANE FROM UmowyStale WHERE Firma = :f AND Data_pocz < :po"),
             QStringLiteral("AND (Data_kon IS NULL OR Data_kon >= :od) ORDER BY Data_pocz DESC")},
            {AFirma, APrzed, AOd}))
        return std::nullopt;
    return q->FieldByName(QStringLiteral("DANE")).AsString();
}

std::optional<TdmUmowyStale::TPlatnoscUmowy> TdmUmowyStale::PlatnoscJedynejUmowy(int AFirma,
                                                                                 const QDateTime& ADzien) {
    const QStringList warunek = {QStringLiteral("FROM UmowyStale WHERE Firma = :f AND Data_pocz <= :d"),
                                 QStringLiteral("AND (Data_kon IS NULL OR Data_kon >= :d2)")};
    const QVariantList params = {AFirma, ADzien, ADzien};
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto ile = db.QuickExecSQL(*q, QStringList{QStringLiteral("SELECT COUNT(*) AS ILE")} + warunek,
                                     params, QStringLiteral("ILE"));
    if (!ile || ile->AsInteger() != 1)
        return std::nullopt;
    if (!db.IsRecord(*q, QStringList{QStringLiteral("SELECT TypPlatnosci, Termin_plat")} + warunek, params))
        return std::nullopt;
    return TPlatnoscUmowy{q->FieldByName(QStringLiteral("TYPPLATNOSCI")).AsString().trimmed(),
                          q->FieldByName(QStringLiteral("TERMIN_PLAT")).AsInteger()};
}

std::optional<TdmUmowyStale::TWersjaUmowy> TdmUmowyStale::UmowaNaDzien(int AFirma, const QDateTime& ADzien) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(
            *q,
            {QStringLiteral(
                 "SELECT FIRST 1 klucz, wersja FROM UmowyStale WHERE firma = :f AND data_pocz <= :d"),
             QStringLiteral(
                 "AND (data_kon IS NULL OR data_kon >= :d2) ORDER BY data_pocz DESC, wersja DESC")},
            {AFirma, ADzien, ADzien}))
        return std::nullopt;
    return TWersjaUmowy{q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                        q->FieldByName(QStringLiteral("WERSJA")).AsInteger()};
}

void TdmUmowyStale::UmowyFirmyNaDzienOtworz(int AFirma, const QDateTime& ADzien) {
    FUmowyStale->Close();
    FUmowyStale->QuickExecSQL(
        {QStringLiteral("SELECT * FROM UmowyStale WHERE firma = :f AND data_pocz <= :d AND"),
         QStringLiteral("(data_kon IS NULL OR data_kon >= :d2) ORDER BY klucz, wersja")},
        {AFirma, ADzien, ADzien});
}
