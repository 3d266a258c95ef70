#include "registers/dmOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"

namespace {} // namespace

TdmOsoby::TdmOsoby(QObject* owner) : QObject(owner) {
    m_provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    m_osoby = new TKvnClientDataSet(this);
    m_osoby->setObjectName(QStringLiteral("Osoby"));
    m_osoby->SetProvider(m_provider);
}

TdmOsoby::~TdmOsoby() = default;

void TdmOsoby::SetKluczOsoby(int key) {
    int klucz = key;
    if (klucz == 0)
        klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
    m_osoby->QuickExecSQL({QStringLiteral("SELECT * FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                          {klucz});
    if (key == 0) {
        m_osoby->Append();
        m_osoby->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    }
    m_kluczOsoby = klucz;
}

KvnField& TdmOsoby::OsobyIMIE() const {
    return m_osoby->FieldByName(QStringLiteral("IMIE"));
}

KvnField& TdmOsoby::OsobyNAZWISKO() const {
    return m_osoby->FieldByName(QStringLiteral("NAZWISKO"));
}

KvnField& TdmOsoby::OsobyDRUGIEIMIE() const {
    return m_osoby->FieldByName(QStringLiteral("DRUGIEIMIE"));
}

KvnField& TdmOsoby::OsobyHASLO() const {
    return m_osoby->FieldByName(QStringLiteral("HASLO"));
}

KvnField& TdmOsoby::OsobyOSTATNIAZMHASLA() const {
    return m_osoby->FieldByName(QStringLiteral("OSTATNIAZMHASLA"));
}

void TdmOsoby::OsobyZapisz() {
    const KvnDataSetState state = m_osoby->State();
    if (state == KvnDataSetState::Edit || state == KvnDataSetState::Insert)
        m_osoby->Post();
    // A row the caller posted itself is saved as well, not left behind in the change log.
    if (m_osoby->ChangeCount() == 0)
        return;
    TdmDataBase& module = TdmDataBase::GlobalRequired();
    if (module.InTransaction()) {
        m_osoby->ApplyUpdates(-1);
        return;
    }
    module.RunTransaction(
        this, [this](QObject*) { m_osoby->ApplyUpdates(-1); }, nullptr, nullptr);
}
