#include "platform/dicom/KvnDicomNasluch.h"

#include "platform/core/KvnError.h"

// The listener's reports, turned into the owner's signals on the listener's thread.
class KvnDicomNasluch::Zdarzenia : public KvnDicomZdarzenia {
public:
    explicit Zdarzenia(KvnDicomNasluch& owner) : m_owner(owner) {}

    void ObrazOdebrany(const QString& plik) override { emit m_owner.ObrazOdebrany(plik); }
    void WorklistaWyslana() override { emit m_owner.WorklistaWyslana(); }
    void PytanieNieWorklisty() override { emit m_owner.PytanieNieWorklisty(); }
    void PytanieNierozpoznane() override { emit m_owner.PytanieNierozpoznane(); }

private:
    KvnDicomNasluch& m_owner;
};

KvnDicomNasluch::KvnDicomNasluch(QObject* parent)
    : QObject(parent), m_zdarzenia(std::make_unique<Zdarzenia>(*this)) {}

KvnDicomNasluch::~KvnDicomNasluch() {
    Stop();
}

void KvnDicomNasluch::Start(const KvnDicomUrzadzenie& urzadzenie, const KvnDicomWorklista* worklista,
                            const QString& folder) {
    Stop();
    KvnDicomSerwer* serwer = nullptr;
    const QString blad = KvnDicomCzesc().Nasluchuj(urzadzenie, worklista, folder, *m_zdarzenia, serwer);
    if (!blad.isEmpty())
        throw EKvnError(blad);
    m_serwer.reset(serwer);
}

void KvnDicomNasluch::Stop() {
    m_serwer.reset();
}
