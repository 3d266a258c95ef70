#pragma once

#include <QString>

// A patient's default password of the remote patient portal, made from the patient's portal login
// (EncodeNumber of the key): the login with the database kind and the suffix letter, scrambled by
// the installation's key rotated by the key modulo 17. The older form, still accepted by the
// portal's patient check, leaves out the database kind. The patient register shows it to staff;
// it is never stored.
QString DomyslneHasloPortalu(int klucz, bool zRodzajemBazy = true);
