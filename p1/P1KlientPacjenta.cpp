#include "p1/P1KlientPacjenta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlNode.h"
#include "registers/patients/dmPacjenci.h"

const QString TP1KlientPacjenta::kMiejscePracyRoot = QStringLiteral("2.16.840.1.113883.3.4424.2.3.2");
const QString TP1KlientPacjenta::kWspolne = QStringLiteral("/p1/wspolne/mt/v20180509");

TP1KlientPacjenta::TP1KlientPacjenta(const TP1Usluga& AUsluga, QObject* owner)
    : QObject(owner), m_wywolanie(std::make_unique<TP1Wywolanie>(AUsluga)) {}

TP1KlientPacjenta::~TP1KlientPacjenta() = default;

const QString& TP1KlientPacjenta::Response() const {
    return m_wywolanie->Response;
}

QString NazwImiePacjenta(const TdmPacjenci* ApmPacjenci) {
    return ApmPacjenci != nullptr && MaWiersz(ApmPacjenci->Pacjenci())
               ? TekstJesliJest(*ApmPacjenci->Pacjenci(), QStringLiteral("NazwImie"))
               : QString();
}

int TP1KlientPacjenta::UstawModuly(QObject* AParametr, TdmPacjenci* AOsoba) {
    dmPacjenci = qobject_cast<TdmPacjenci*>(AParametr);
    dmOpiekun = AOsoba;
    if (dmPacjenci == nullptr || !MaWiersz(dmPacjenci->Pacjenci()))
        throw EKvnError(QStringLiteral("Brak danych pacjenta"));
    const KvnDataSet& pacjent = *dmPacjenci->Pacjenci();
    const int opiekun = LiczbaJesliJest(pacjent, QStringLiteral("UBEZPIECZYCIEL"));
    return TekstJesliJest(pacjent, QStringLiteral("UBEZPIECZENIE")) == u"B" && opiekun > 0 ? opiekun : 0;
}

void TP1KlientPacjenta::ZmienWiersz(TKvnClientDataSet& AZbior, int AKlucz,
                                    const std::function<void()>& AOtworz,
                                    const std::function<void()>& AZmiana, const QString& ABrak) {
    WTransakcji(this, [&] {
        if (!AZbior.Active() || !AZbior.Locate(QStringLiteral("KLUCZ"), AKlucz))
            AOtworz();
        if (!AZbior.Locate(QStringLiteral("KLUCZ"), AKlucz))
            throw EKvnError(ABrak);
        DoEdycji(AZbior);
        AZmiana();
        KvnRegisterDataSet(this, AZbior).Save();
    });
}

int TP1KlientPacjenta::ZalogowanyUzytkownik() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->UserKey : 0;
}

void TP1KlientPacjenta::PobierzNadawce() {
    if (m_nadawca.Zaladowany())
        return;
    m_nadawca.Wczytaj(*m_wywolanie, false);
    // These services know the workplace by the unit's own extension under a fixed root.
    m_wywolanie->Kontekst.MiejscePracyRoot = kMiejscePracyRoot;
    m_wywolanie->Kontekst.MiejscePracyExt = m_nadawca.Zaklad->Id_miejscepracy_ext;
}

void TP1KlientPacjenta::PobierzDaneP1(bool AZOpiekunem) {
    PobierzNadawce();
    const auto osoba = [](TdmPacjenci* dm, const QString& brak) {
        if (dm == nullptr || dm->Pacjenci() == nullptr)
            throw EKvnError(brak);
        auto p = std::make_unique<TP1_Pacjent>(*dm->Pacjenci(), dm->PacjenciMemo(), nullptr);
        p->WywalBledy();
        return p;
    };
    m_pacjent = osoba(dmPacjenci, QStringLiteral("Brak danych pacjenta"));
    if (AZOpiekunem)
        m_opiekun = osoba(dmOpiekun, QStringLiteral("Brak danych opiekuna"));
}

void TP1KlientPacjenta::ZwolnijDaneP1() {
    m_pacjent.reset();
    m_opiekun.reset();
}

void TP1KlientPacjenta::SprawdzIdentyfikatory(const QString& ABrakOpiekuna) {
    if (m_pacjent && (m_pacjent->Root.isEmpty() || m_pacjent->Extension.isEmpty()))
        FOstatniBlad = QStringLiteral("Brak danych identyfikacyjnych pacjenta");
    if (m_opiekun && (m_opiekun->Root.isEmpty() || m_opiekun->Extension.isEmpty()))
        FOstatniBlad = ABrakOpiekuna;
}

void TP1KlientPacjenta::Identyfikator(XmlNode ARodzic, const QString& ANazwa, const QString& AMt,
                                      const QString& AExtension, const QString& ARoot) const {
    XmlNode n = ARodzic.AddElement(ANazwa, m_wywolanie->Przestrzen(AMt));
    n.AddElement(QStringLiteral("extension"), m_wywolanie->Przestrzen(kWspolne)).SetText(AExtension);
    n.AddElement(QStringLiteral("root"), m_wywolanie->Przestrzen(kWspolne)).SetText(ARoot);
}

void TP1KlientPacjenta::Identyfikator(XmlNode ARodzic, const QString& ANazwa, const QString& AMt,
                                      const TP1_Pacjent& AOsoba) const {
    Identyfikator(ARodzic, ANazwa, AMt, AOsoba.Extension, AOsoba.Root);
}
