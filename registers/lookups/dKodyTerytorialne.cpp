#include "registers/lookups/dKodyTerytorialne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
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
