#include "framework/messages/tSygnalizacjaKomunikatow.h"

#include "framework/messages/KvnNoweKomunikaty.h"
#include "framework/program/KvnParamList.h"
#include "platform/os/KvnClock.h"

#include <memory>

namespace {

const QString kSekcja = QStringLiteral("KOMUNIKATY");
const QString kIlosc = QStringLiteral("ILOSC");

struct StanSygnalizacji {
    // The list outlives the thread: it is declared first, so it is destroyed last.
    std::unique_ptr<TKvnParamList> parametry;
    std::unique_ptr<thrSygnalizacjaKomunikatow> watek;
};

StanSygnalizacji& Stan() {
    static StanSygnalizacji stan;
    return stan;
}

} // namespace

thrSygnalizacjaKomunikatow::thrSygnalizacjaKomunikatow(QObject* parent) : thrProcesProgramu(parent) {}

thrSygnalizacjaKomunikatow::~thrSygnalizacjaKomunikatow() {
    // Stopped here, while Process still belongs to this class.
    if (isRunning())
        Zakoncz();
}

void thrSygnalizacjaKomunikatow::Process() {
    // The first count comes at once.
    qint64 ostatnie = KvnClock::Instance().TickCount() - OdstepLiczeniaMs;
    while (!isInterruptionRequested()) {
        const qint64 teraz = KvnClock::Instance().TickCount();
        if (teraz - ostatnie >= OdstepLiczeniaMs) {
            if (!Synchronize([this] { PoliczKomunikaty(); }))
                return;
            ostatnie = teraz;
        }
        msleep(UspienieMs);
    }
}

void thrSygnalizacjaKomunikatow::PoliczKomunikaty() {
    const int ilosc = IloscNowychKomunikatow();
    if (Params)
        Params->WriteAsInteger(kSekcja, kIlosc, ilosc);
}

void StartSygnalizacjiKomunikatow() {
    StanSygnalizacji& stan = Stan();
    if (stan.watek)
        return;
    if (!stan.parametry)
        stan.parametry = std::make_unique<TKvnParamList>();
    auto watek = std::make_unique<thrSygnalizacjaKomunikatow>();
    watek->Params = stan.parametry.get();
    watek->start();
    stan.watek = std::move(watek);
}

void StopSygnalizacjiKomunikatow() {
    StanSygnalizacji& stan = Stan();
    if (!stan.watek)
        return;
    stan.watek->Zakoncz();
    stan.watek.reset();
}

bool SaNoweKomunikaty() {
    const TKvnParamList* parametry = Stan().parametry.get();
    return parametry && parametry->ReadAsInteger(kSekcja, kIlosc, 0) > 0;
}

thrSygnalizacjaKomunikatow* SygnalizacjaKomunikatow() {
    return Stan().watek.get();
}

TKvnParamList* ParametryKomunikatow() {
    return Stan().parametry.get();
}

void KoniecSygnalizacjiKomunikatow() {
    StopSygnalizacjiKomunikatow();
    Stan().parametry.reset();
}
