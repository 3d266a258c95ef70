#pragma once

#include <QString>

class TKvnParamList;

// Settings that must be equal in all four programs and on every workstation of an installation,
// because stored data depend on them: the partner and patient identifiers shown to outside
// parties (EncodeNumber) and the passwords the database server keeps for program users
// (DataBasePassword). They are read from section [INSTALACJA] of the settings file:
//
//   Klucz=73911371391793179713   20 decimal digits: the scrambler's key
//   Wagi=73911371391793179713    20 decimal digits: weights of the identifiers' check digit
//                                (the key's digits when not given)
//   Alfabet=6NVhyvsdYRZwpODbe93m0fB2gClITWjAaLcGzKto8nkFr4xQqMSEuH5XJiUP17
//                                the 62 ASCII letters and digits, each once, in the scrambler's order
//   Przesuniecie=1000000         added to a number before its check digit is computed
//
// The defaults above hold when a key is missing. Changing any of them on a working installation
// changes every identifier already given out and every program user's server password.
class KvnInstallation {
public:
    QString Key;
    QString Weights;
    QString Alphabet;
    qint64 Offset = 0;

    static KvnInstallation Defaults();
    // Raises EKvnError naming the setting when a value is malformed.
    static KvnInstallation FromParams(const TKvnParamList& settings);
    void Validate() const;

    static const KvnInstallation& Current();
    static void Install(const KvnInstallation& settings);
};

// RAII for tests: other installation settings for the scope, the previous ones restored after it.
class KvnInstallationScope {
public:
    explicit KvnInstallationScope(const KvnInstallation& settings);
    ~KvnInstallationScope();
    KvnInstallationScope(const KvnInstallationScope&) = delete;
    KvnInstallationScope& operator=(const KvnInstallationScope&) = delete;

private:
    KvnInstallation m_previous;
};
