#include "registers/lookups/dKodyTerytorialne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncWorkdays.h"

TdmKodyTerytorialne::TdmKodyTerytorialne(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_gminy = NowyZbiorRejestru(this, QStringLiteral("Gminy"), provider);
    m_powiaty = NowyZbiorRejestru(this, QStringLiteral("Powiaty"), provider);
    m_kodyMiast = NowyZbiorRejestru(this, QStringLiteral("KodyMiast"), provider);
    m_ubezpUE = NowyZbiorRejestru(this, QStringLiteral("Ubezp_UE"), provider);

    m_kodyMiast->AddField(QStringLiteral("OpisKoduTer"), KvnFieldType::String, 80, KvnFieldKind::Calculated);
    m_kodyMiast->OnCalcFields = [](KvnDataSet& d) {
        const QString kod = d.FieldByName(QStringLiteral("KOD_GMINY")).AsString().trimmed();
        d.FieldByName(QStringLiteral("OpisKoduTer")).SetAsString(OpisKoduTerytorialnego(kod).left(80));
    };
}

TdmKodyTerytorialne::~TdmKodyTerytorialne() = default;

void TdmKodyTerytorialne::KodyMiastOtworz(const QString& ATekst) {
    m_kodyMiast->Close();
    if (ATekst.isEmpty()) {
        m_kodyMiast->QuickExecSQL(
            {QStringLiteral("SELECT * FROM Kody_miast"), QStringLiteral("ORDER BY Miasto_PL, Miasto")});
        return;
    }
    const auto wzor = [](const QString& s) {
        return QVariant(QStringLiteral("%") + TranslatePolish(s, true) + QStringLiteral("%"));
    };
    m_kodyMiast->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Kody_miast"),
         QStringLiteral("WHERE Miasto LIKE :a OR Miasto LIKE :b OR Miasto LIKE :c"),
         QStringLiteral("  OR UPPER(Miasto) LIKE :d"), QStringLiteral("ORDER BY Miasto_PL, Miasto")},
        {wzor(CapitalizeFirst(ATekst)), wzor(ATekst), wzor(ATekst.toUpper()), wzor(ATekst.toUpper())});
}

void TdmKodyTerytorialne::Ubezp_UEOtworz(const QString& AKraj, const QString& ANazwa, const QString& AKod) {
    QStringList warunki;
    QVariantList wartosci;
    if (const QString kraj = AKraj.trimmed(); !kraj.isEmpty()) {
        warunki << QStringLiteral("Kraj = :kraj");
        wartosci << kraj;
    }
    if (const QString nazwa = ANazwa.trimmed(); !nazwa.isEmpty()) {
        warunki << QStringLiteral("UPPER(Nazwa) CONTAINING :nazwa");
        wartosci << nazwa.toUpper();
    }
    if (const QString kod = AKod.trimmed(); !kod.isEmpty()) {
        warunki << QStringLiteral("Kod_inst CONTAINING :kod");
        wartosci << kod;
    }
    QStringList sql{QStringLiteral("SELECT * FROM UBEZPIECZYCIELE_UE")};
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY Kraj, Nazwa, Miasto");
    m_ubezpUE->Close();
    m_ubezpUE->QuickExecSQL(sql, wartosci);
}
