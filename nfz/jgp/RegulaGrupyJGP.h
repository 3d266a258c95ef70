#pragma once

#include "nfz/jgp/ParametryJGP.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class XmlNode;

// What the rule test of a candidate group reads of a grouping run: the working lists the
// preparation made of the input message, and its patient, admission and discharge.
struct TStanRegulJGP {
    // "kod;data-wyk" of each performed procedure → the times it was performed that day.
    QMap<QString, int> lprocedur;
    // Main and co-morbid diagnoses, trimmed, each once.
    QStringList lrzas;
    QStringList lrwsp;
    // "pacjent-stat" "plec": 1 man, 2 woman, 9 unknown.
    QString plec;
    // "pacjent" "wsk-zgoda", when the input has it.
    std::optional<QString> wskZgoda;
    QString trybPrzyjecia;
    QString trybWypisu;
    QDate urodzenie;
    QDate przyjecie;
    // The length of stay of the run (TdmJGP_Oddzial::ObliczDniPobytu), at least 1.
    int dniPobytu = 1;

    // The codes of the lists above in lower case, as every candidate's rule test compares them:
    // made at the first test of a run, and again when a list has changed since.
    struct MaleKody {
        QMap<QString, int> lprocedur;
        QStringList lrzas;
        QStringList lrwsp;
        // Each key's parts before a ';' with the times they occur in a row of keys (a code of
        // several days); prefiksyAscii false when a key is not ASCII.
        // In blocks below a kilobyte: an allocation above one makes glibc merge its free lists,
        // which slows every allocation of the run after it.
        std::deque<std::pair<QString, int>> prefiksy;
        bool prefiksyAscii = true;
        // The diagnoses in their order up to the first that is not ASCII; whether there is none.
        std::vector<QString> lrzasMale;
        bool lrzasAscii = true;
        std::vector<QString> lrwspMale;
        bool lrwspAscii = true;
        // The excluded procedure last asked of the rule test and whether the stay performed it;
        // kept with the codes it was worked out from.
        mutable QString wylaczona;
        mutable bool wylaczonaWykonana = false;
    };
    const MaleKody& Male() const;

private:
    mutable std::shared_ptr<const MaleKody> m_male;
};

// What the rule test found: whether the conditions hold, and the message of the first condition
// that failed, if it has one (the working-group entry's attribute and its text). Most candidates
// of a batch fail and nobody reads their messages: the verdict keeps what a message names and
// the texts are made when they are read.
struct TWerdyktRegulyJGP {
    enum class Warunek {
        brak,
        czasPobytu,
        wiek,
        procedury,
        rozpoznanie,
        plec,
        negatywneProcedury,
        negatywneRozpoznania
    };
    bool poprawna = false;
    Warunek warunek = Warunek::brak;
    // The list's code, or the limit's unit; the attribute of a diagnosis list's message.
    QString kod;
    const char* atrybutRozpoznania = nullptr;
    // The length of stay or the age in the limit's unit.
    int liczba = 0;

    // Empty when no condition with a message failed.
    QString Atrybut() const;
    QString Komunikat() const;
};

// The rule test of a candidate group: the conditions of its rule row checked in their order
// against the run. The procedure or diagnosis through which the group was found (empty: none)
// counts one time fewer on its rule's lists.
TWerdyktRegulyJGP TestRegulyGrupy(const TParametryJGP& parametry, const TStanRegulJGP& stan,
                                  const TParametryJGP::Kolumny& kolumny, const QString& wylaczonaProcedura,
                                  const QString& wylaczoneRozpoznanie);
// The same over a working-group entry ("OpisGrupy") holding the rule columns: the entry gets
// "poprawna" and the message of the first condition that failed.
bool TestRegulyGrupy(const TParametryJGP& parametry, const TStanRegulJGP& stan, XmlNode& wpis,
                     const QString& wylaczonaProcedura, const QString& wylaczoneRozpoznanie);

// The distinct days on which the procedure was performed, less one for the excluded code.
int LiczbaProcedur(const TStanRegulJGP& stan, const QString& kod, const QString& wylaczony);
// Full years and days between the birth and the admission.
int WiekWLatach(const TStanRegulJGP& stan);
int WiekWDniach(const TStanRegulJGP& stan);
