#include "portal/dmTeleClient.h"

TdmTeleClient::Maker& TdmTeleClient::Tworca() {
    static Maker maker;
    return maker;
}

std::unique_ptr<TdmTeleClient> TdmTeleClient::Utworz() {
    return Tworca() ? Tworca()() : nullptr;
}
