#include "registers/records/dmNumeryKsiag.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

#include <QDateTime>

namespace {

// Where the entries of a book are stored, by kind and unit group.
struct Ksiega {
    const char* rodzaj;
    const char* grupy; // the unit groups, ';'-separated
    const char* tabela;
    const char* numer;
    const char* rok;
    const char* zaklad;
    const char* rodzajPobytu; // the kind of stay, for books kept in stays
    enum { Brak, KluczDanych, PobytWizyta, Klucz } wyklucz;
};

const Ksiega kKsiegi[] = {
    {"S", "I", "NumeryRuchuSzpitalnego", "numer", "rok", "zaklad", nullptr, Ksiega::KluczDanych},
    {"S", "O", "RuchOddzialowy", "numer", "rok", "zaklad", nullptr, Ksiega::PobytWizyta},
    {"O", "I", "Pobyty", "zgl_numer", "zgl_rok", "zgl_zaklad", "O", Ksiega::Klucz},
    {"D", "I", "Pobyty", "zgl_numer", "zgl_rok", "zgl_zaklad", "D", Ksiega::Klucz},
    {"A", "R", "Pobyty", "zgl_numer", "zgl_rok", "zgl_zaklad", "A", Ksiega::Klucz},
    {"G", "P;D;Z", "RuchPrzychodni", "numer", "rok", "zaklad", nullptr, Ksiega::PobytWizyta},
    {"L", "L", "RuchLaboratorium", "numer", "rok", "zaklad", nullptr, Ksiega::Brak},
    {"P", "L", "ProbkiLabor", "numer", "rok", "zaklad", nullptr, Ksiega::Brak},
    {"R", "C;L", "ZleceniaPracLab", "numer", "rok", "zaklad", nullptr, Ksiega::Brak},
};

const Ksiega* ZnajdzKsiege(const QString& rodzaj, const QString& grupa) {
    for (const Ksiega& k : kKsiegi) {
        if (rodzaj == QLatin1String(k.rodzaj) && QString::fromLatin1(k.grupy).split(u';').contains(grupa))
            return &k;
    }
    return nullptr;
}

} // namespace

TdmNumeryKsiag::TdmNumeryKsiag(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_numeryKsiag = NowyZbiorRejestru(this, QStringLiteral("NumeryKsiag"), provider);
    m_numeryKsiag->AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 80,
                            KvnFieldKind::Calculated);
    m_numeryKsiag->AddField(QStringLiteral("OpisRodzaju"), KvnFieldType::String, 50,
                            KvnFieldKind::Calculated);
    m_numeryKsiag->OnCalcFields = [this](KvnDataSet&) { Oblicz(); };
    m_numeryKsiag->BeforeInsert = [this](KvnDataSet&) {
        if (m_edycja)
            throw EKvnAbort();
    };
    // A corrected counter is set through the numbering's procedure, which keeps it inside the
    // numbers' range: the books' counters are no user's to write directly.
    m_numeryKsiag->AfterPost = [this](KvnDataSet& d) {
        if (!m_edycja)
            return;
        WTransakcji(this, [&d] {
            auto query = TdmDataBase::GlobalRequired().NewQuery();
            query->SQL = {
                QStringLiteral("EXECUTE PROCEDURE USTAW_LICZNIK_KSIEGI(:rok, :zaklad, :rodzaj, :numer)")};
            query->Params = {d.FieldByName(QStringLiteral("ROK")).AsInteger(),
                             d.FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                             d.FieldByName(QStringLiteral("RODZAJ")).AsString(),
                             d.FieldByName(QStringLiteral("NUMER")).AsLargeInt()};
            query->ExecSQL();
        });
        d.MergeChangeLog();
    };
}

TdmNumeryKsiag::~TdmNumeryKsiag() = default;

TKvnSqlQuery& TdmNumeryKsiag::Zapytanie(std::unique_ptr<TKvnSqlQuery>& query) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (m_baza != &db) {
        m_grupa.reset();
        m_maks.reset();
        m_baza = &db;
    }
    if (!query)
        query = db.NewQuery();
    return *query;
}

QString TdmNumeryKsiag::GrupaZakladu(int AZaklad) {
    if (AZaklad == 0)
        return QStringLiteral("I");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const auto grupa =
        db.QuickExecSQL(Zapytanie(m_grupa),
                        {QStringLiteral("SELECT grupa FROM zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                        {AZaklad}, QStringLiteral("GRUPA"));
    return grupa ? grupa->AsString().trimmed() : QString();
}

int TdmNumeryKsiag::BiezacyNumer(int ARok, int AZaklad, const QString& ARodzaj, const KvnDataSet* dsWyklucz) {
    const Ksiega* k = ZnajdzKsiege(ARodzaj, GrupaZakladu(AZaklad));
    if (!k)
        return 0;
    const QString numer = QString::fromLatin1(k->numer);
    const QString rok = QString::fromLatin1(k->rok);
    const QString zaklad = QString::fromLatin1(k->zaklad);
    QStringList sql{
        QStringLiteral("SELECT FIRST 1 %1 AS MAKS FROM %2 WHERE").arg(numer, QLatin1String(k->tabela)),
        QStringLiteral("  %1 = :rok AND %2 = :zaklad").arg(rok, zaklad)};
    QVariantList params{ARok, AZaklad};
    QString porzadek = QStringLiteral("ORDER BY %1 DESC, %2 DESC").arg(rok, zaklad);
    if (k->rodzajPobytu) {
        sql << QStringLiteral("  AND rodzaj = :rodzaj");
        params << QString::fromLatin1(k->rodzajPobytu);
        porzadek += QStringLiteral(", rodzaj DESC");
    }
    porzadek += QStringLiteral(", %1 DESC").arg(numer);
    if (dsWyklucz) {
        switch (k->wyklucz) {
        case Ksiega::KluczDanych:
            sql << QStringLiteral("  AND kluczDanych <> :kluczDanych");
            params << LiczbaJesliJest(*dsWyklucz, "KLUCZDANYCH");
            break;
        case Ksiega::PobytWizyta:
            sql << QStringLiteral("  AND (pobyt <> :pobyt OR pobyt = :pobyt2 AND wizyta <> :wizyta)");
            params << LiczbaJesliJest(*dsWyklucz, "POBYT") << LiczbaJesliJest(*dsWyklucz, "POBYT")
                   << LiczbaJesliJest(*dsWyklucz, "WIZYTA");
            break;
        case Ksiega::Klucz:
            sql << QStringLiteral("  AND klucz <> :klucz");
            params << LiczbaJesliJest(*dsWyklucz, "KLUCZ");
            break;
        case Ksiega::Brak:
            break;
        }
    }
    // Highest first over the book's columns: with the descending index of the stays' books the
    // highest number is one probe.
    sql << QStringLiteral("  AND %1 IS NOT NULL").arg(numer) << porzadek;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const auto maks = db.QuickExecSQL(Zapytanie(m_maks), sql, params, QStringLiteral("MAKS"));
    return maks && !maks->IsNull() ? maks->AsInteger() : 0;
}

int TdmNumeryKsiag::NowyNumer(int ARok, int AZaklad, const QString& ARodzaj, int AWpisano,
                              const KvnDataSet* dsWyklucz) {
    return Numeruj(ARok, AZaklad, ARodzaj, AWpisano, dsWyklucz);
}

int TdmNumeryKsiag::Numeruj(int ARok, int AZaklad, const QString& ARodzaj, int AWpisano,
                            const KvnDataSet* dsWyklucz) {
    int wynik = 0;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        const TKvnCounterRow wiersz{
            QStringLiteral("NUMERYKSIAG"),
            {QStringLiteral("ROK"), QStringLiteral("ZAKLAD"), QStringLiteral("RODZAJ")},
            {ARok, AZaklad, ARodzaj},
            QStringLiteral("NUMER")};
        // With the caller's dataset the counter follows the book; without it the book is read
        // only to seed a missing counter, so that the book's numbers are not given again.
        const auto ksiega = [&] { return qint64(BiezacyNumer(ARok, AZaklad, ARodzaj, dsWyklucz)); };
        wynik = int(numerator.Next(wiersz, ksiega, AWpisano > 0 ? AWpisano : 0,
                                   dsWyklucz ? TKvnFloorRule::Follow : TKvnFloorRule::Seed));
    });
    return wynik;
}

void TdmNumeryKsiag::NowyLabNumer(KvnDataSet& DataSet, const QString& typ) {
    NumerujRekord(DataSet, typ, QStringLiteral("PRZ_DATA"));
}

void TdmNumeryKsiag::NowyProbkiNumer(KvnDataSet& DataSet, const QString& typ) {
    NumerujRekord(DataSet, typ, QStringLiteral("DATA"));
}

void TdmNumeryKsiag::NumerujRekord(KvnDataSet& DataSet, const QString& typ, const QString& poleDaty) {
    const QDateTime data = DataSet.FieldByName(poleDaty).AsDateTime();
    int rok = LiczbaJesliJest(DataSet, "ROK");
    const int zaklad = LiczbaJesliJest(DataSet, "ZAKLAD");
    int numer = LiczbaJesliJest(DataSet, "NUMER");
    // A record moved into another year takes a number of that year's book.
    if (data.isValid() && data.date().year() != rok) {
        rok = data.date().year();
        numer = 0;
    }
    const int wynik = Numeruj(rok, zaklad, typ, numer, nullptr);
    if (LiczbaJesliJest(DataSet, "NUMER") == wynik && LiczbaJesliJest(DataSet, "ROK") == rok)
        return;
    if (DataSet.State() == KvnDataSetState::Browse)
        DataSet.Edit();
    DataSet.FieldByName(QStringLiteral("NUMER")).SetAsInteger(wynik);
    DataSet.FieldByName(QStringLiteral("ROK")).SetAsInteger(rok);
}

void TdmNumeryKsiag::DoEdycji() {
    m_edycja = true;
    m_numeryKsiag->SetAutoCalcFields(true);
    m_numeryKsiag->FieldByName(QStringLiteral("OpisZakladu")).SetFieldKind(KvnFieldKind::InternalCalc);
    m_numeryKsiag->FieldByName(QStringLiteral("OpisRodzaju")).SetFieldKind(KvnFieldKind::InternalCalc);
    m_numeryKsiag->SetIndexFieldNames(QStringLiteral("OpisRodzaju;OpisZakladu"));
}

void TdmNumeryKsiag::Oblicz() {
    const int zaklad = m_numeryKsiag->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
    const QString rodzaj = m_numeryKsiag->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed();
    QString opisZakladu;
    QString grupa;
    if (zaklad == 0 && rodzaj == u"S") {
        opisZakladu = QStringLiteral("Izba przyjęć (domyślna)");
    } else if (zaklad >= 1) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        if (db.IsRecord(
                *query,
                {QStringLiteral("SELECT nazwa, grupa FROM zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                {zaklad})) {
            opisZakladu = TranslatePolish(query->FieldByName(QStringLiteral("NAZWA")).AsString(), false);
            grupa = query->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed();
        }
    }
    if (zaklad == 0)
        grupa = QStringLiteral("I");
    const QString opisRodzaju =
        rodzaj == u"A" && grupa == u"I"
            ? QStringLiteral("Porada ambulatoryjna")
            : PodmiotParams(0).ReadAsString(QStringLiteral("RodzajeNumerowKsiag"), rodzaj);
    m_numeryKsiag->FieldByName(QStringLiteral("OpisZakladu")).SetAsString(opisZakladu.left(80));
    m_numeryKsiag->FieldByName(QStringLiteral("OpisRodzaju")).SetAsString(opisRodzaju.left(50));
}
