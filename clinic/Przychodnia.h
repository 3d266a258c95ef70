#pragma once

// The modules and windows of the clinic that the registers name; they are built with the clinic
// visits and services. Until then the actions that need them are hidden. The clinic visits module
// (clinic/dmRuchPrzychodni.h) and the services module (clinic/dmSwiadczeniaPacjenta.h) hold as
// much as the registers use of them.
class TskSkierowania;   // "Wybór skierowania"
class TskJednFirm;      // "Wybór jednostki firmy kierującej"
class TskUbezp_UE;      // "Wybór ubezpieczyciela UE"
class TprnRejestracja;  // the clinic registration printouts
class TdlgERozliczenia; // the patient's online payments
