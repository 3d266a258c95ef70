#include "orders/dmProcedury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "registers/RejestrDane.h"

TdmProcedury::TdmProcedury(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazProcedur"), provider);
    m_wykaz->AddField(QStringLiteral("OpisAktywna"), KvnFieldType::String, 1, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [](KvnDataSet& d) {
        const bool nieaktywna =
            d.FieldByName(QStringLiteral("AKTYWNA")).AsString().trimmed() == QLatin1String("N");
        d.FieldByName(QStringLiteral("OpisAktywna"))
            .SetAsString(nieaktywna ? QStringLiteral("N") : QString());
    };
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        for (const char* pole : {"DATA_OD", "DATA_DO"})
            if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
                f->SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
        if (KvnField* cena = d.FindField(QStringLiteral("CENA")))
            cena->SetDisplayFormat(QStringLiteral("### ### ##0.00"));
    };
}

TdmProcedury::~TdmProcedury() = default;

void TdmProcedury::WykazProcedurOtworz(TKvnOpenDataObject& o) {
    QStringList warunki;
    QVariantList params;
    const auto poczatek = [&](const char* kolumna, const char* nazwa) {
        const QString wartosc = Tekst(o, nazwa);
        if (wartosc.isEmpty())
            return false;
        warunki << QStringLiteral("UPPER(P.%1) STARTING WITH :p").arg(QLatin1String(kolumna));
        params << TranslatePolish(wartosc.toUpper(), true);
        return true;
    };
    const bool mkpm = poczatek("MKPM", "MKPM");
    const bool symbol = poczatek("Symbol", "Symbol");
    poczatek("KodBadaniaNFZ", "KodBadaniaNFZ");
    const QString nazwa = Tekst(o, "Nazwa");
    if (!nazwa.isEmpty()) {
        const QString stored = TranslatePolish(nazwa, true);
        warunki << QStringLiteral(
            "(P.Nazwa CONTAINING :p OR P.Nazwa CONTAINING :p OR P.Nazwa CONTAINING :p OR "
            "UPPER(P.Nazwa) CONTAINING :p)");
        params << stored << TranslatePolish(CapitalizeFirst(nazwa), true) << stored.toUpper()
               << stored.toUpper();
    }
    const QString typ = Tekst(o, "Typ");
    if (!typ.isEmpty()) {
        warunki << QStringLiteral("P.Typ = :typ");
        params << typ;
    }
    const QString aktywna = Tekst(o, "Aktywna");
    if (aktywna == QLatin1String("T"))
        warunki << QStringLiteral("(P.Aktywna IS NULL OR P.Aktywna = 'T')");
    else if (aktywna == QLatin1String("N"))
        warunki << QStringLiteral("P.Aktywna = 'N'");
    const QString porzadek = mkpm     ? QStringLiteral("P.MKPM")
                             : symbol ? QStringLiteral("P.Symbol")
                                      : QStringLiteral("P.Nazwa");
    QStringList sql = {
        QStringLiteral("SELECT P.Klucz, P.Typ, P.Symbol, P.MKPM, P.Nazwa, P.Cena, P.Aktywna, P.Wersja, "
                       "P.Stara_nazwa, P.KodBadaniaNFZ, P.NFZ, P.Data_od, P.Data_do FROM Procedury P")};
    if (!warunki.isEmpty())
        sql << QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND "));
    sql << QStringLiteral("ORDER BY ") + porzadek;
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
}
