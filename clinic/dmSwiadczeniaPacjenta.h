#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <map>

class KvnDataSet;
class TKvnClientDataSet;

// The services module of the outpatient side, as far as the registers use it: the entitlements
// of a stay or visit (UPRAWNIENIA) in Uprawnienia. A row is added with UprawnieniaAppend, which
// gives it its key at once; posting checks the title, the period and that it does not overlap
// another period of the same stay and visit; ApplyUpdates writes the posted rows.
class TdmSwiadczeniaPacjenta : public QObject {
    Q_OBJECT

public:
    explicit TdmSwiadczeniaPacjenta(QObject* owner = nullptr);
    ~TdmSwiadczeniaPacjenta() override;

    TKvnClientDataSet* Uprawnienia() const { return m_uprawnienia; }

    // The entitlements of the stay and visit, by the start of their periods.
    void UprawnieniaOtworz(int APobyt, int AWizyta);
    // A new row keyed from DAJ_POBYT: an NFZ entitlement of the patient's NFZ branch, or a private
    // one when the patient has none.
    void UprawnieniaAppend();
    // Writes the posted rows in the caller's transaction, or in one of its own.
    void UprawnieniaZapisz();

    // Rows brought in from outside skip the checks before post.
    bool ImportZZewnatrz = false;

private:
    void PrzedZapisem();
    void PoZapisie();

    struct Okres {
        QDateTime poczatek;
        QDateTime koniec; // invalid: open to the future
    };

    TKvnClientDataSet* m_uprawnienia = nullptr;
    int m_pobyt = 0;
    int m_wizyta = 0;
    // The periods of the rows of the open stay and visit, posted or read, by key: posted rows
    // are not in the database yet, so the overlap test looks here.
    std::map<int, Okres> m_okresy;
};
