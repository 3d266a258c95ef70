#pragma once

// The modules and windows of the clinic that the registers name; they are built with the clinic
// visits and services windows. Until then the actions that need them are hidden.
class TprnRejestracja; // the clinic registration printouts
