#pragma once

#include <QString>

// The installation's settings of the signing service, section [PodpisElektroniczny] of the
// settings file.
class SigningSettings {
public:
    // PlikCA: a PEM file of authorities trusted besides the system's (a private or test
    // authority); empty when not set.
    static QString CaFile();
};
