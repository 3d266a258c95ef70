#include "pharmacy/accounting/dZamkniecieMiesiaca.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "pharmacy/accounting/FunkcjeKsiegowe.h"

#include <QHash>

namespace {

const QString kNiezatwierdzone = QStringLiteral(" AND (D.zatwierdzil = 0 OR D.zatwierdzil IS NULL)");

} // namespace

TdmZamkniecieMiesiaca::TdmZamkniecieMiesiaca(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session) {}

TdmZamkniecieMiesiaca::~TdmZamkniecieMiesiaca() = default;

TdmDataBase& TdmZamkniecieMiesiaca::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

QString TdmZamkniecieMiesiaca::TypDokumentowZakladu(int AZaklad) {
    auto q = Session().NewQuery();
    const QString grupa = Czytaj(*q, QStringLiteral("SELECT GRUPA FROM Zaklady WHERE KLUCZ = :k"), AZaklad)
                              ? Tekst(*q, "GRUPA")
                              : QString();
    return !grupa.isEmpty() && QStringLiteral("RIOBPDZT").contains(grupa) && grupa.size() == 1
               ? QStringLiteral("E")
               : QStringLiteral("M");
}

void TdmZamkniecieMiesiaca::UstawDokumenty(int AZaklad, int ARok, int AMiesiac, const QString& ATyp) {
    m_zaklad = AZaklad;
    m_rok = ARok;
    m_miesiac = AMiesiac;
    m_typ = ATyp;
}

QString TdmZamkniecieMiesiaca::Warunek(bool AOdZera) const {
    return QStringLiteral("D.zaklad = :zaklad AND D.rok = :rok AND D.miesiac BETWEEN ") +
           (AOdZera ? QStringLiteral("0") : QStringLiteral("1")) +
           QStringLiteral(" AND :miesiac AND D.typ = :typ");
}

QVariantList TdmZamkniecieMiesiaca::Parametry() const {
    return {m_zaklad, m_rok, m_miesiac, m_typ};
}

int TdmZamkniecieMiesiaca::DokumentyNiezbilansowane() {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto ile = db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT COUNT(*) AS ILE FROM DokumentyKsiegowe D WHERE ") + Warunek(false),
         QStringLiteral("  AND COALESCE(D.winien, 0) <> COALESCE(D.ma, 0)")},
        Parametry(), QStringLiteral("ILE"));
    return ile ? ile->AsInteger() : 0;
}

bool TdmZamkniecieMiesiaca::SumyStron(double& AWinien, double& AMa) {
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT P.klucze, SUM(P.winien) AS winien, SUM(P.ma) AS ma"),
        QStringLiteral("FROM DokumentyKsiegowe D JOIN PozDokumentowKsiegowych P ON P.dokument = D.klucz"),
        QStringLiteral("WHERE ") + Warunek(true), QStringLiteral("GROUP BY P.klucze")};
    q->Params = Parametry();
    q->Open();
    const bool sa = !q->IsEmpty();
    AWinien = 0;
    AMa = 0;
    // Groups of one synthetic account read its balance mark once.
    QHash<int, bool> pozabilansowe;
    for (; !q->Eof(); q->Next()) {
        const int syntetyka = PierwszyKluczSciezki(q->FieldByName(QStringLiteral("KLUCZE")).AsString());
        auto it = pozabilansowe.find(syntetyka);
        if (it == pozabilansowe.end()) {
            TOpisDefinicjiKonta opis;
            PobierzSkladnikKonta(opis, m_rok, syntetyka);
            it = pozabilansowe.insert(syntetyka, opis.Bilans.trimmed() == u"Z");
        }
        if (*it)
            continue;
        AWinien = RoundValue(AWinien + q->FieldByName(QStringLiteral("WINIEN")).AsFloat(), 2);
        AMa = RoundValue(AMa + q->FieldByName(QStringLiteral("MA")).AsFloat(), 2);
    }
    return sa;
}

QStringList TdmZamkniecieMiesiaca::DokumentyBezDekretacji() {
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, D.typ_dokum, "
                       "D.nr_dokum"),
        QStringLiteral("FROM DokumentyKsiegowe D WHERE ") + Warunek(false) + kNiezatwierdzone,
        QStringLiteral(
            "  AND NOT EXISTS (SELECT 1 FROM PozDokumentowKsiegowych P WHERE P.dokument = D.klucz)"),
        QStringLiteral("ORDER BY D.miesiac, D.nr_dokum")};
    q->Params = Parametry();
    q->Open();
    QStringList numery;
    for (; !q->Eof(); q->Next())
        numery << NumerDokumentuZRekordu(*q, true);
    q->Close();
    return numery;
}

int TdmZamkniecieMiesiaca::DokumentyNiezatwierdzone() {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    const auto ile =
        db.QuickExecSQL(*q,
                        {QStringLiteral("SELECT COUNT(*) AS ILE FROM DokumentyKsiegowe D WHERE ") +
                         Warunek(false) + kNiezatwierdzone},
                        Parametry(), QStringLiteral("ILE"));
    return ile ? ile->AsInteger() : 0;
}

void TdmZamkniecieMiesiaca::ZatwierdzDokumenty(int AUzytkownik, const QDateTime& ACzas) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    QVariantList params = {AUzytkownik, AUzytkownik, ACzas};
    params << Parametry();
    db.QuickExecSQL(*q,
                    {QStringLiteral("UPDATE DokumentyKsiegowe D SET zatwierdzil = :u, zmienial = :z, "
                                    "zmieniano = :czas"),
                     QStringLiteral("WHERE ") + Warunek(false) + kNiezatwierdzone},
                    params);
}

void TdmZamkniecieMiesiaca::ZapiszOkresMagazynu(int ARok, int AMiesiac) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("EXECUTE PROCEDURE ZAPIS_OKRESU_MAGAZYNU(:zaklad, :rok, :miesiac)")},
                    {m_zaklad, ARok, AMiesiac});
}
