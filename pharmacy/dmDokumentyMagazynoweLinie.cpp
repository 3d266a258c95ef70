// The reads and writes of the stock-document window's line work: the store's name, a product's
// index entry and bar code, the batches of a product, the stock record a new receipt line takes
// (found or made), a transfer's source lines and their records, the expired records of a
// write-off.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "stores/dmStanyMagazynowe.h"

#include <QHash>

namespace {

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

QVariant LubNull(const QString& v) {
    return v.isEmpty() ? QVariant() : QVariant(v);
}

} // namespace

QString TdmDokumentyMagazynowe::NazwaZakladu(int AZaklad) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto n = db.QuickExecSQL(*q, {QStringLiteral("SELECT NAZWA FROM Zaklady WHERE KLUCZ = :k")},
                                   {AZaklad}, QStringLiteral("NAZWA"));
    return n ? n->AsString().trimmed() : QString();
}

int TdmDokumentyMagazynowe::MaterialProduktu(int AProdukt) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto m = db.QuickExecSQL(*q, {QStringLiteral("SELECT MATERIAL FROM Produkty WHERE KLUCZ = :k")},
                                   {AProdukt}, QStringLiteral("MATERIAL"));
    return m ? m->AsInteger() : 0;
}

QString TdmDokumentyMagazynowe::KodKreskowyProduktu(int AProdukt) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto kod =
        db.QuickExecSQL(*q, {QStringLiteral("SELECT KOD_KRESKOWY FROM Produkty WHERE KLUCZ = :k")},
                        {AProdukt}, QStringLiteral("KOD_KRESKOWY"));
    return kod ? kod->AsString().trimmed() : QString();
}

int TdmDokumentyMagazynowe::StanPrzychodu(TdmStanyMagazynowe& AStany, int AZaklad,
                                          const TStanPrzychodu& AStan) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const int znaleziony = SzukajStanuMagazynowego(*q, AZaklad, AStan.Produkt, 0, AStan.Seria, AStan.Kod,
                                                   AStan.Pacjent, AStan.TypWizyty);
    if (znaleziony >= 1)
        return znaleziony;
    AStany.WMagazynieAppend();
    KvnDataSet& w = *AStany.WMagazynie();
    const auto pole = [&w](const char* nazwa) -> KvnField& {
        return w.FieldByName(QString::fromLatin1(nazwa));
    };
    pole("PRODUKT").SetAsInteger(AStan.Produkt);
    pole("MATERIAL").SetAsInteger(AStan.Material);
    pole("SERIA").SetAsString(AStan.Seria);
    const QString kodProduktu = KodKreskowyProduktu(AStan.Produkt);
    if (!kodProduktu.isEmpty()) {
        pole("KOD_KRESKOWY").SetAsString(kodProduktu);
    } else if (!AStan.Kod.isEmpty()) {
        if (db.IsRecord(*q,
                        {QStringLiteral("SELECT 1 FROM Produkty WHERE KOD_KRESKOWY = :kod AND KLUCZ <> :k")},
                        {AStan.Kod, AStan.Produkt})) {
            AStany.WMagazynieAnuluj();
            throw EKvnError(QStringLiteral("Podany kod kreskowy dotyczy innego produktu"));
        }
        db.QuickExecSQL(*q, {QStringLiteral("UPDATE Produkty SET KOD_KRESKOWY = :kod WHERE KLUCZ = :k")},
                        {AStan.Kod, AStan.Produkt});
        pole("KOD_KRESKOWY").SetAsString(AStan.Kod);
    }
    if (AStan.Waznosc.isValid())
        pole("DATA_WAZNOSCI").SetAsDateTime(Dzien(AStan.Waznosc));
    if (AStan.Pacjent > 0)
        pole("PACJENT").SetAsInteger(AStan.Pacjent);
    if (!AStan.TypWizyty.isEmpty())
        pole("TYPWIZYTY").SetAsString(AStan.TypWizyty);
    for (const char* zero : {"ILOSC", "WARTOSC"})
        if (KvnField* f = w.FindField(QString::fromLatin1(zero)); f && f->IsNull())
            f->SetAsFloat(0);
    const int nowy = pole("KLUCZ").AsInteger();
    AStany.WMagazynieZapisz();
    return nowy;
}

std::vector<TdmDokumentyMagazynowe::TSeriaStanu>
TdmDokumentyMagazynowe::SerieProduktu(int AZaklad, int AProdukt, const QDate& ADzien, int APacjent) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT KLUCZ, SERIA, KOD_KRESKOWY, DATA_WAZNOSCI FROM WMagazynie"),
              QStringLiteral(
                  "WHERE ZAKLAD = :z AND PRODUKT = :p AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :d)"),
              APacjent > 0 ? QStringLiteral("  AND PACJENT = :pac") : QString(),
              QStringLiteral("ORDER BY SERIA, KLUCZ")};
    q->Params = {AZaklad, AProdukt, Dzien(ADzien)};
    if (APacjent > 0)
        q->Params << APacjent;
    q->Open();
    std::vector<TSeriaStanu> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                         q->FieldByName(QStringLiteral("SERIA")).AsString().trimmed(),
                         q->FieldByName(QStringLiteral("KOD_KRESKOWY")).AsString().trimmed(),
                         q->FieldByName(QStringLiteral("DATA_WAZNOSCI")).AsDateTime().date()});
    return wynik;
}

bool TdmDokumentyMagazynowe::ZrodloMMWolne(int AZrodlo, int ADokument) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    // Two workstations importing one transfer: the first holds the source header until it commits,
    // the second meets the hold or the header already taken.
    try {
        db.QuickExecSQL(*q, {QStringLiteral("SELECT KLUCZ FROM ObrotyMagazynu WHERE KLUCZ = :k WITH LOCK")},
                        {AZrodlo});
    } catch (const std::exception&) {
        return false;
    }
    q->Close();
    return !db.IsRecord(
        *q, {QStringLiteral("SELECT 1 FROM ObrotyMagazynu WHERE DOKUMENT_MM = :k AND KLUCZ <> :o")},
        {AZrodlo, ADokument});
}

std::vector<TdmDokumentyMagazynowe::TLiniaZrodlaMM> TdmDokumentyMagazynowe::LinieZrodlaMM(int AZrodlo) {
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT P.POZYCJA, P.MATERIAL, P.ILOSC, P.WARTOSC, P.PACJENT, W.PRODUKT, W.SERIA,"),
        QStringLiteral("  W.DATA_WAZNOSCI, W.KOD_KRESKOWY, PR.ILOSC_W_OPAK, PR.ILOSC_J_MIARY, PR.DAWKA"),
        QStringLiteral("FROM PozycjaObrotu P LEFT JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE"),
        QStringLiteral("  LEFT JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
        QStringLiteral("WHERE P.OBROTYMAGAZYNU = :k ORDER BY P.POZYCJA")};
    q->Params = {AZrodlo};
    q->Open();
    std::vector<TLiniaZrodlaMM> wynik;
    for (; !q->Eof(); q->Next()) {
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        wynik.push_back({pole("POZYCJA").AsInteger(), pole("MATERIAL").AsInteger(), pole("ILOSC").AsFloat(),
                         pole("WARTOSC").AsFloat(), pole("PACJENT").AsInteger(), pole("PRODUKT").AsInteger(),
                         pole("SERIA").AsString().trimmed(), pole("DATA_WAZNOSCI").AsDateTime(),
                         pole("KOD_KRESKOWY").AsString().trimmed(), pole("ILOSC_W_OPAK").AsFloat(),
                         pole("ILOSC_J_MIARY").AsFloat(), pole("DAWKA").AsFloat()});
    }
    return wynik;
}

std::vector<int> TdmDokumentyMagazynowe::StanyLiniiMM(int AZaklad, const QString& ATypWizyty,
                                                      const std::vector<TLiniaZrodlaMM>& ALinie,
                                                      std::vector<int>& ANoweStany) {
    struct TNowyStan {
        int material, produkt, pacjent;
        QString seria, kod;
        QDateTime waznosc;
    };
    // The search of each line runs first, the records are made after it.
    std::vector<int> stany;
    std::vector<int> doNowego;
    std::vector<TNowyStan> nowe;
    QHash<QString, int> nowePoSzukaniu;
    TdmDataBase& db = Session();
    auto szukaj = db.NewQuery();
    for (const TLiniaZrodlaMM& l : ALinie) {
        int stan = SzukajStanuMagazynowego(*szukaj, AZaklad, l.Produkt, 0, l.Seria, l.Kod_kreskowy, l.Pacjent,
                                           ATypWizyty);
        int nowy = -1;
        if (stan < 1) {
            // What the search compares: the bar code only for a record without a series.
            const QString klucz = QStringLiteral("%1|%2|%3|%4")
                                      .arg(l.Produkt)
                                      .arg(l.Pacjent > 0 ? l.Pacjent : 0)
                                      .arg(l.Seria, l.Seria.isEmpty() ? l.Kod_kreskowy : QString());
            const auto it = nowePoSzukaniu.constFind(klucz);
            if (it != nowePoSzukaniu.constEnd()) {
                nowy = *it;
            } else {
                nowy = static_cast<int>(nowe.size());
                nowePoSzukaniu.insert(klucz, nowy);
                nowe.push_back({l.Material, l.Produkt, l.Pacjent, l.Seria, l.Kod_kreskowy, l.Data_waznosci});
            }
        }
        stany.push_back(stan);
        doNowego.push_back(nowy);
    }
    const std::vector<int> klucze = NoweKluczeStanow(static_cast<int>(nowe.size()));
    if (klucze.size() != nowe.size())
        throw EKvnError(QStringLiteral("Błąd wewnętrzny - brak kluczy stanów magazynowych"));
    auto zapis = db.NewQuery();
    for (std::size_t i = 0; i < nowe.size(); ++i) {
        const TNowyStan& n = nowe[i];
        db.QuickExecSQL(
            *zapis,
            {QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, KOD_KRESKOWY,"),
             QStringLiteral("  DATA_WAZNOSCI, PACJENT, TYPWIZYTY, ILOSC, WARTOSC, CENA)"),
             QStringLiteral("VALUES (:k, :z, :m, :p, :s, :kod, :d, :pac, :tw, 0, 0, 0)")},
            {klucze[i], AZaklad, n.material, n.produkt, LubNull(n.seria), LubNull(n.kod),
             n.waznosc.isValid() ? QVariant(n.waznosc) : QVariant(),
             n.pacjent > 0 ? QVariant(n.pacjent) : QVariant(), LubNull(ATypWizyty)});
    }
    for (std::size_t i = 0; i < stany.size(); ++i)
        if (doNowego[i] >= 0)
            stany[i] = klucze[static_cast<std::size_t>(doNowego[i])];
    ANoweStany = klucze;
    return stany;
}

std::vector<TdmDokumentyMagazynowe::TStanPrzeterminowany>
TdmDokumentyMagazynowe::StanyPrzeterminowane(int AZaklad, const QDate& ADzien) {
    auto q = Session().NewQuery();
    // The day as a bound date: a record expiring on it is expired.
    q->SQL = {QStringLiteral("SELECT W.KLUCZ, W.MATERIAL, W.PRODUKT, W.ILOSC, W.PACJENT, P.ILOSC_W_OPAK,"),
              QStringLiteral("  P.ILOSC_J_MIARY, P.DAWKA FROM WMagazynie W LEFT JOIN Produkty P ON P.KLUCZ = "
                             "W.PRODUKT"),
              QStringLiteral("WHERE W.ZAKLAD = :z AND W.ILOSC > 0.00001 AND W.DATA_WAZNOSCI < :d"),
              QStringLiteral("ORDER BY W.DATA_WAZNOSCI, W.KLUCZ")};
    q->Params = {AZaklad, Dzien(ADzien.addDays(1))};
    q->Open();
    std::vector<TStanPrzeterminowany> wynik;
    for (; !q->Eof(); q->Next()) {
        const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)); };
        wynik.push_back({pole("KLUCZ").AsInteger(),
                         pole("ILOSC").AsFloat(),
                         pole("PACJENT").AsInteger(),
                         {pole("MATERIAL").AsInteger(), pole("ILOSC_W_OPAK").AsFloat(),
                          pole("ILOSC_J_MIARY").AsFloat(), pole("DAWKA").AsFloat()}});
    }
    return wynik;
}

int TdmDokumentyMagazynowe::OstatniaPozycjaObrotu(int ADokument) {
    TdmDataBase& db = Session();
    auto n = db.NewQuery();
    const auto ostatnia = db.QuickExecSQL(
        *n, {QStringLiteral("SELECT MAX(POZYCJA) AS P FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
        {ADokument}, QStringLiteral("P"));
    return ostatnia && !ostatnia->IsNull() ? ostatnia->AsInteger() : 0;
}

int TdmDokumentyMagazynowe::LiczbaPozycjiPodania(int AHistoria) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const auto linie = db.QuickExecSQL(
        *query, {QStringLiteral("SELECT COUNT(klucz) AS ILE FROM PozycjaObrotu WHERE historia = :k")},
        {AHistoria}, QStringLiteral("ILE"));
    return linie ? linie->AsInteger() : 0;
}
