#pragma once

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "registers/records/dmHistoria.h"

#include <memory>

// The hospital-stay object as the admission room's main window makes it at login, for the room
// "Izba" and its admitting doctor, with the examination and current-order modules.
inline std::unique_ptr<TobjSzpitala> ObiektIzby(TdmDataBase& module, int izba, int lekarz) {
    auto obj = std::make_unique<TobjSzpitala>();
    obj->SetState(QStringLiteral("WROTNIA"));
    obj->SetTypInstalacji(QStringLiteral("I"));
    obj->UserKey = module.UserKey();
    obj->ConnectionId = module.ConnectionId();
    obj->SetZaklad(izba);
    obj->FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(izba);
    obj->FieldByName(QStringLiteral("NazwaWrotnii"))->SetAsString(QStringLiteral("Izba"));
    obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(lekarz);
    obj->SetdmZlecenieBiezace(new TdmZlecenia());
    obj->dmBadanie = new TdmHistoria();
    obj->dmBadanie->objDaneWizyty = obj.get();
    obj->dmBadanie->PodlaczMemo();
    return obj;
}
