#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnWartoscNumeru.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"

// Document numbers per register and period, given out through the series' counter.

namespace {

constexpr int kSzerokoscNumeru = 15;

QString NumerDoZapisu(qint64 numer) {
    return QString::number(numer).rightJustified(kSzerokoscNumeru, u' ', true).right(kSzerokoscNumeru);
}

} // namespace

QString TdmDokumentyKsiegowe::WarunekKorektyNumeracji() const {
    if (!FOpisDefDokksiegowego || FOpisDefDokksiegowego->KorektyNumeracja != QLatin1String("T"))
        return {};
    return Tekst(*FDokumentyKsiegowe, "VATKOREKTA") == QLatin1String("T")
               ? QStringLiteral("VatKorekta = 'T' AND")
               : QStringLiteral("(VatKorekta IS NULL OR VatKorekta <> 'T') AND");
}

QString TdmDokumentyKsiegowe::SeriaNumeracji() const {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const bool roczna = FOpisDefDokksiegowego && FOpisDefDokksiegowego->NumeracjaRoczna;
    const QString korekty = WarunekKorektyNumeracji();
    const QChar korekta = korekty.isEmpty() ? u'-' : (korekty.startsWith(u'V') ? u'K' : u'N');
    return QStringLiteral("DOKKS.%1.%2.%3.%4.%5.%6")
        .arg(FPodmiot)
        .arg(Liczba(h, "ROK"))
        .arg(roczna ? QStringLiteral("R") : QString::number(Liczba(h, "MIESIAC")))
        .arg(korekta)
        .arg(Tekst(h, "TYP"), Tekst(h, "TYP_DOKUM"));
}

QString TdmDokumentyKsiegowe::SeriaNumeruDokumentu() const {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (Tekst(h, "TYP") == QLatin1String("T") || Tekst(h, "NR_DOKUM").trimmed().isEmpty())
        return {};
    // Monthly also for a register numbered per year: a number may recur in another month.
    const QString korekty = WarunekKorektyNumeracji();
    const QChar korekta = korekty.isEmpty() ? u'-' : (korekty.startsWith(u'V') ? u'K' : u'N');
    return QStringLiteral("%1.%2.%3.%4.%5.%6")
        .arg(FPodmiot)
        .arg(Liczba(h, "ROK"))
        .arg(Liczba(h, "MIESIAC"))
        .arg(korekta)
        .arg(Tekst(h, "TYP"), Tekst(h, "TYP_DOKUM"));
}

void TdmDokumentyKsiegowe::PobierzNumerDokumentu() {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const bool roczna = FOpisDefDokksiegowego && FOpisDefDokksiegowego->NumeracjaRoczna;
    // The highest positive number stored, read down the descending text order: numbers are
    // right-aligned, so the first one that reads as a number is the highest; typed symbols are
    // passed over by the pattern, never cast, and only that one row is read.
    const auto najwyzszy = [&]() -> qint64 {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("SELECT FIRST 1 nr_dokum FROM DokumentyKsiegowe WHERE"),
                      QStringLiteral("TRIM(nr_dokum) SIMILAR TO '0*[1-9][0-9]*' AND"),
                      WarunekPodmiotuFinansowego(FPodmiot, {}) + QStringLiteral(" AND rok = :rok AND"),
                      roczna ? QString() : QStringLiteral("miesiac = :miesiac AND"),
                      WarunekKorektyNumeracji(), QStringLiteral("typ = :typ AND typ_dokum = :typ_dokum"),
                      // A month's series is read from the top of the register's descending index.
                      roczna ? QStringLiteral("ORDER BY nr_dokum DESC")
                             : QStringLiteral("ORDER BY rok DESC, miesiac DESC, typ DESC, typ_dokum DESC, "
                                              "nr_dokum DESC")};
        QVariantList params{Liczba(h, "ROK")};
        if (!roczna)
            params << Liczba(h, "MIESIAC");
        params << Tekst(h, "TYP") << Tekst(h, "TYP_DOKUM");
        query->Params = params;
        query->Open();
        for (; !query->Eof(); query->Next())
            if (const qint64 n = KvnWartoscNumeru(query->Fields(0).AsString()); n > 0)
                return n;
        return 0;
    };
    qint64 numer = 0;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        numer = numerator.Next(SeriaNumeracji(), najwyzszy);
    });
    DoEdycji(h);
    h.FieldByName(QStringLiteral("NR_DOKUM")).SetAsString(NumerDoZapisu(numer));
}

void TdmDokumentyKsiegowe::ZarejestrujNumerDokumentu() {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const qint64 wpisany = KvnWartoscNumeru(Tekst(h, "NR_DOKUM"));
    if (wpisany <= 0)
        return;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        numerator.Next(SeriaNumeracji(), 0, wpisany);
    });
    DoEdycji(h);
    h.FieldByName(QStringLiteral("NR_DOKUM")).SetAsString(NumerDoZapisu(wpisany));
}
