#include "nfz/bindings/WersjeKomunikatowNFZ.h"

namespace WersjeKomunikatowNFZ {

QString WersjaRachunkuRef(int ARokRozliczenia) {
    return ARokRozliczenia < 2013 ? QStringLiteral("2.2") : QStringLiteral("2.3");
}

} // namespace WersjeKomunikatowNFZ
