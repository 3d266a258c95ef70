#include "nfz/ewus/dGrupowyEWUS.h"

#include "framework/session/dmDataBase.h"

namespace {

// The payer is set and is not a private one.
const QString kPlatnikNFZ =
    QStringLiteral("COALESCE(TRIM(%1.DOK_UBEZP_TYP_INSTYTUCJI), '') NOT IN ('', 'P')");
const QString kNieZweryfikowany =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM ODPOWIEDZI_EWUS O WHERE O.PACJENT = P.KLUCZ AND "
                   "O.DATA_CWU >= :dzis AND O.DATA_CWU < :jutro)");
const QString kKolumnyPacjenta = QStringLiteral(
    "SELECT P.KLUCZ AS PACJENT, P.PESEL, P.NAZWISKO, P.IMIE, P.UBEZPIECZYCIEL, P.DATAURODZENIA,");

} // namespace

std::unique_ptr<TKvnSqlQuery> TdmGrupowyEWUS::Wykaz(const TWarunkiWykazuEWUS& w) {
    QStringList sql;
    QVariantList params;
    const auto nieZweryfikowany = [&] {
        sql << QStringLiteral("AND ") + kNieZweryfikowany;
        params << w.Dzis << w.Jutro;
    };
    switch (w.Wykaz) {
    case TWykazEWUS::ZapisaniPrzychodni:
        sql << kKolumnyPacjenta + QStringLiteral(" Z.WYK_ZAKLAD AS ZAKLAD")
            << QStringLiteral("FROM ZLECENIA Z JOIN PACJENCI P ON P.KLUCZ = Z.PACJENT")
            << QStringLiteral("LEFT JOIN ZAKLADY W ON W.KLUCZ = Z.WYK_ZAKLAD")
            << QStringLiteral(
                   "WHERE Z.TYP IN ('B', 'G', 'A') AND Z.NA_KIEDY >= :dzis AND Z.NA_KIEDY < :jutro");
        params << w.Dzis << w.Jutro;
        nieZweryfikowany();
        if (w.TylkoNFZ) {
            sql << QStringLiteral("AND (Z.UTWORZYL <= :internet OR (") +
                       kPlatnikNFZ.arg(QStringLiteral("Z")) +
                       QStringLiteral(" AND COALESCE(W.BLOKADANFZ, '') <> 'T'))");
            params << w.ZInternetu;
        }
        if (w.Rejestracja > 0) {
            sql << QStringLiteral("AND Z.ZLC_ZAKLAD = :rejestracja");
            params << w.Rejestracja;
        } else if (w.Rejestracja == w.ZInternetu) {
            sql << QStringLiteral("AND Z.UTWORZYL <= :internet");
            params << w.ZInternetu;
        }
        if (w.Instalacja > 0) {
            sql << QStringLiteral("AND W.INSTALACJA_NFZ = :instalacja");
            params << w.Instalacja;
        }
        break;
    case TWykazEWUS::DzisiejsiPrzychodni:
        sql << kKolumnyPacjenta + QStringLiteral(" R.ZAKLAD")
            << QStringLiteral("FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON P.KLUCZ = R.PACJENT")
            << QStringLiteral("LEFT JOIN ZAKLADY W ON W.KLUCZ = R.ZAKLAD")
            << QStringLiteral("WHERE R.PRZ_DATA >= :dzis AND R.PRZ_DATA < :jutro");
        params << w.Dzis << w.Jutro;
        nieZweryfikowany();
        if (w.TylkoNFZ)
            sql << QStringLiteral("AND ") + kPlatnikNFZ.arg(QStringLiteral("R")) +
                       QStringLiteral(" AND COALESCE(W.BLOKADANFZ, '') <> 'T'");
        if (w.Instalacja > 0) {
            sql << QStringLiteral("AND W.INSTALACJA_NFZ = :instalacja");
            params << w.Instalacja;
        }
        break;
    case TWykazEWUS::BiezacySzpitala:
        sql << kKolumnyPacjenta + QStringLiteral(" COALESCE(R.ZAKLAD, B.ZGL_ZAKLAD) AS ZAKLAD")
            << QStringLiteral("FROM POBYTY B JOIN PACJENCI P ON P.KLUCZ = B.PACJENT")
            << QStringLiteral("LEFT JOIN RUCHODDZIALOWY R ON R.POBYT = B.KLUCZ")
            << QStringLiteral(
                   "WHERE ((B.RODZAJ IN ('I', 'D') AND B.ZGL_DATA >= :dzis AND B.ZGL_DATA < :jutro) OR")
            << QStringLiteral("  (B.RODZAJ = 'S' AND R.PRZ_DATA < :jutro AND")
            << QStringLiteral("   (R.WYP_DATA IS NULL OR R.WYP_DATA > :wczoraj)))");
        params << w.Dzis << w.Jutro << w.Jutro << w.Dzis.addDays(-1);
        nieZweryfikowany();
        if (w.TylkoNFZ)
            sql << QStringLiteral("AND ") + kPlatnikNFZ.arg(QStringLiteral("B"));
        break;
    case TWykazEWUS::UzupelnienieWizyt:
        sql << kKolumnyPacjenta +
                   QStringLiteral(" R.ZAKLAD, R.POBYT, R.WIZYTA, R.PRZ_DATA, R.PRZ_DATA AS WYP_DATA")
            << QStringLiteral("FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON P.KLUCZ = R.PACJENT")
            << QStringLiteral("WHERE R.PRZ_DATA >= :od AND R.PRZ_DATA < :koniec AND ") +
                   kPlatnikNFZ.arg(QStringLiteral("R"))
            << QStringLiteral("AND COALESCE(TRIM(R.DOK_UBEZP_TYP_DOKUM), '') = ''");
        params << w.Od << w.DoDnia;
        break;
    case TWykazEWUS::UzupelnieniePobytow:
        sql << kKolumnyPacjenta +
                   QStringLiteral(
                       " (SELECT FIRST 1 R.ZAKLAD FROM RUCHODDZIALOWY R WHERE R.POBYT = D.POBYT "
                       "ORDER BY R.WIZYTA DESC) AS ZAKLAD, D.POBYT, 0 AS WIZYTA, D.PRZ_DATA, D.WYP_DATA")
            << QStringLiteral("FROM DANERUCHUSZPITALNEGO D JOIN POBYTY B ON B.KLUCZ = D.POBYT")
            << QStringLiteral("JOIN PACJENCI P ON P.KLUCZ = B.PACJENT")
            << QStringLiteral("WHERE D.WYP_DATA >= :od AND D.WYP_DATA < :koniec AND ") +
                   kPlatnikNFZ.arg(QStringLiteral("B"));
        params << w.Od << w.DoDnia;
        break;
    case TWykazEWUS::UzupelnienieOdmow:
        sql << kKolumnyPacjenta +
                   QStringLiteral(
                       " B.ZGL_ZAKLAD AS ZAKLAD, B.KLUCZ AS POBYT, 0 AS WIZYTA, B.ZGL_DATA AS PRZ_DATA, "
                       "B.ZGL_DATA AS WYP_DATA")
            << QStringLiteral("FROM POBYTY B JOIN PACJENCI P ON P.KLUCZ = B.PACJENT")
            << QStringLiteral("WHERE B.RODZAJ = 'D' AND B.ZGL_DATA >= :od AND B.ZGL_DATA < :koniec AND ") +
                   kPlatnikNFZ.arg(QStringLiteral("B"))
            << QStringLiteral("AND COALESCE(TRIM(B.DOK_UBEZP_TYP_DOKUM), '') = ''");
        params << w.Od << w.DoDnia;
        break;
    case TWykazEWUS::StaliPoradni:
        if (w.Gabinet <= 0)
            return nullptr;
        sql << kKolumnyPacjenta + QStringLiteral(" PP.ZAKLAD")
            << QStringLiteral("FROM PACJENCIPORADNI PP JOIN PACJENCI P ON P.KLUCZ = PP.PACJENT")
            << QStringLiteral("WHERE PP.ZAKLAD = :gabinet AND PP.REJESTRACJA < :jutro AND")
            << QStringLiteral("  (PP.KONIEC IS NULL OR PP.KONIEC >= :jutro) AND P.DATAZGONU IS NULL");
        params << w.Gabinet << w.Jutro << w.Jutro;
        nieZweryfikowany();
        break;
    default:
        return nullptr;
    }
    sql << QStringLiteral("ORDER BY P.NAZWISKO, P.PESEL");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query, sql, params);
    return query;
}

std::optional<QString> TdmGrupowyEWUS::PrawaOsoby(int AOsoba) {
    TdmDataBase* db = TdmDataBase::Global();
    if (db == nullptr)
        return std::nullopt;
    auto query = db->NewQuery();
    db->QuickExecSQL(*query, {QStringLiteral("SELECT Prawa FROM Osoby WHERE Klucz = :klucz")}, {AOsoba});
    if (query->IsEmpty())
        return std::nullopt;
    return query->FieldByName(QStringLiteral("PRAWA")).AsString();
}

std::vector<std::pair<int, QString>> TdmGrupowyEWUS::Zaklady(const QString& AGrupa) {
    std::vector<std::pair<int, QString>> wynik;
    TdmDataBase* db = TdmDataBase::Global();
    if (db == nullptr)
        return wynik;
    auto query = db->NewQuery();
    db->QuickExecSQL(*query,
                     {QStringLiteral("SELECT Klucz, Nazwa FROM Zaklady"),
                      QStringLiteral("WHERE Grupa = :grupa AND ModulObslugi = 'T' AND"),
                      QStringLiteral("  (Aktywny IS NULL OR Aktywny = '' OR Aktywny = 'T')"),
                      QStringLiteral("ORDER BY Nazwa")},
                     {AGrupa});
    for (; !query->Eof(); query->Next())
        wynik.emplace_back(query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                           query->FieldByName(QStringLiteral("NAZWA")).AsString());
    return wynik;
}

std::vector<TInstalacjaEWUS> TdmGrupowyEWUS::Instalacje() {
    std::vector<TInstalacjaEWUS> wynik;
    TdmDataBase* db = TdmDataBase::Global();
    if (db == nullptr)
        return wynik;
    auto query = db->NewQuery();
    db->QuickExecSQL(*query,
                     {QStringLiteral("SELECT Klucz, kod_swiadcz, oddzial FROM Instalacje_NFZ"),
                      QStringLiteral("ORDER BY oddzial, kod_swiadcz")},
                     {});
    for (; !query->Eof(); query->Next())
        wynik.push_back({query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                         query->FieldByName(QStringLiteral("KOD_SWIADCZ")).AsString(),
                         query->FieldByName(QStringLiteral("ODDZIAL")).AsString()});
    return wynik;
}

std::optional<QString> TdmGrupowyEWUS::DaneZakladu(int AZaklad) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *query, {QStringLiteral("SELECT Dane FROM Zaklady WHERE Klucz = :klucz")}, {AZaklad});
    if (query->IsEmpty())
        return std::nullopt;
    return query->FieldByName(QStringLiteral("DANE")).AsString();
}

QString TdmGrupowyEWUS::PeselPacjenta(int APacjent) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *query, {QStringLiteral("SELECT Pesel FROM Pacjenci WHERE Klucz = :klucz")}, {APacjent});
    return query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("PESEL")).AsString().trimmed();
}

bool TdmGrupowyEWUS::MaUprawnieniaPobytu(int APobyt) {
    auto u = TdmDataBase::GlobalRequired().NewQuery();
    return TdmDataBase::GlobalRequired().IsRecord(
        *u, {QStringLiteral("SELECT 1 FROM Uprawnienia WHERE Pobyt = :pobyt")}, {APobyt});
}

TdmGrupowyEWUS::TZapisOdpowiedzi::TZapisOdpowiedzi() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // The rows are locked from the first write to the commit only, never during the eWUS calls.
    m_pacjent = db.NewQuery();
    m_pacjent->SQL = {
        QStringLiteral("UPDATE PACJENCI SET TEST_CWU = :test, DATA_CWU = :data, UPR_REC = :rec"),
        QStringLiteral("WHERE KLUCZ = :klucz")};
    m_odpowiedz = db.NewQuery();
    m_odpowiedz->SQL = {QStringLiteral("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE)"),
                        QStringLiteral("VALUES (:pacjent, :data, :test, :dane)")};
}

void TdmGrupowyEWUS::TZapisOdpowiedzi::Zapisz(int APacjent, const QString& AStatus, const QDateTime& ACzas,
                                              const QString& AOznRec, const QString& ADane) {
    m_pacjent->Params = {AStatus, ACzas, AOznRec, APacjent};
    m_pacjent->ExecSQL();
    m_odpowiedz->Params = {APacjent, ACzas, AStatus, ADane};
    m_odpowiedz->ExecSQL();
}
