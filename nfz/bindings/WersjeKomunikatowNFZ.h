#pragma once

#include <QString>

// The schema versions of the NFZ messages that change with the settlement period or the date.
namespace WersjeKomunikatowNFZ {

// The REF bill: "2.2" for a settlement year before 2013, "2.3" from 2013 on (the tree is the
// same for both).
QString WersjaRachunkuRef(int ARokRozliczenia);

} // namespace WersjeKomunikatowNFZ
