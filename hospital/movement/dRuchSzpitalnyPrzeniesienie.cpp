#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "hospital/movement/dRuchSzpitalny.h"

namespace {

int Liczba(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, sql, params) ? query->FieldData(0).toInt() : 0;
}

} // namespace

bool TdmRuchSzpitalny::OddzialZLozkami(int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, {QStringLiteral("SELECT Lozka FROM Zaklady WHERE Klucz = :klucz")},
                       {AZaklad}) &&
           query->FieldData(0).toString().trimmed() == u"T";
}

int TdmRuchSzpitalny::WolneLozka(int AZaklad, int APacjent, const QString& APlec) {
    const QString plec = APlec.trimmed().toUpper();
    const bool wedlugPlci = plec.size() == 1 && QStringLiteral("K;M").contains(plec);
    QStringList sql{
        QStringLiteral("SELECT COUNT(*) FROM Lozka L"), QStringLiteral("WHERE L.Stan = 'W' AND"),
        QStringLiteral("  (L.Zaklad = :zak OR ((L.Zaklad IS NULL OR L.Zaklad = 0) AND EXISTS("),
        QStringLiteral("    SELECT 1 FROM Lokale K WHERE K.Budynek = L.Budynek AND K.Ident = L.Lokal AND "
                       "K.Zaklad = :zak2)))")};
    QVariantList params{AZaklad, AZaklad};
    if (wedlugPlci) {
        sql << QStringLiteral("  AND (L.Plec IS NULL OR L.Plec = '' OR L.Plec = :plec)");
        params << plec;
    }
    const int lozka = Liczba(sql, params);
    const int zlecenia =
        Liczba({QStringLiteral("SELECT COUNT(*) FROM Zlecenia"),
                QStringLiteral("WHERE Typ IN ('I', 'O') AND Stan = 'D' AND Wyk_zaklad = :zak AND "
                               "Pacjent <> :pac")},
               {AZaklad, APacjent});
    return lozka - zlecenia;
}

int TdmRuchSzpitalny::WolneLozkaOddzialu(int AZaklad, int APacjent, const QString& APlec,
                                         bool& AObslugaLozek) {
    AObslugaLozek = OddzialZLozkami(AZaklad);
    return AObslugaLozek ? WolneLozka(AZaklad, APacjent, APlec) : 0;
}

void TdmRuchSzpitalny::RuchOddzialowyOtworz(int APobyt, int AZaklad) {
    m_ruch->Close();
    m_ruch->QuickExecSQL({QStringLiteral("SELECT * FROM RuchOddzialowy"),
                          QStringLiteral("WHERE pobyt = :pob AND zaklad = :zak")},
                         {APobyt, AZaklad});
}
