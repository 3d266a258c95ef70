#pragma once

#include "helpers/expressions/WykazWyrazen.h"
#include "helpers/expressions/Wyrazenia.h"
#include "helpers/finfunc/PlanKont.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

// The context of one financial entity and one year that the accounting engine works in: the
// year's chart of accounts, the expression module bound to it with its caches, and the yearly
// parameters of the postings.
class TRoczneDaneFinansowe {
public:
    TRoczneDaneFinansowe(int APodmiot, int ARok);
    ~TRoczneDaneFinansowe();
    TRoczneDaneFinansowe(const TRoczneDaneFinansowe&) = delete;
    TRoczneDaneFinansowe& operator=(const TRoczneDaneFinansowe&) = delete;

    int Rok() const { return m_rok; }
    int Podmiot() const { return m_podmiot; }
    TPlanKont& PlanKont() { return *m_planKont; }
    IWyrazenia& dmWyrazenia() { return *m_wyrazenia; }

    TWykazWyrazen& WykazWyrazen() { return m_wykazWyrazen; }
    TWykazWyrazen& WykazKontWyrazen() { return m_wykazKont; }
    TWykazWyrazen& WykazSaldWyrazen() { return m_wykazSald; }
    TWykazWyrazen& WykazRejestrowWyrazen() { return m_wykazRejestrow; }
    TWykazWyrazen& WykazFCZ() { return m_wykazFCZ; }
    TWykazWyrazen& WykazNCZ() { return m_wykazNCZ; }

    int LicznikObliczen = 0;
    double ProcentKosztow() const { return m_procentKosztow; }
    double SplitPayment() const { return m_splitPayment; }
    QString kk4() const { return m_kk4; }
    QString kk490() const { return m_kk490; }
    QString kk56() const { return m_kk56; }

    // The account being worked on, kept for the callers.
    QString SymbolKonta;
    QString KluczeKonta;
    QString NazwaKonta;
    QString TypKsiegowy;
    bool Ewidencyjne = false;
    QString TypObiektu;
    QString NazwaObiektu;
    int DotyczyObiektu = 0;

    // The financial context that owns this object, and the account look-up window opened for it
    // (closed with it).
    QObject* objFinanse = nullptr;
    QPointer<QObject> skWyborKonta;

    bool OdswiezDaneRoczne(bool Zawsze);
    // dok: the SQL expression of the document key in the caller's query.
    bool WarunekBleduKosztow(const QString& dok, QString& war4, QString& war56);
    QString WarunekBleduKosztow(const QString& dok);
    QString SlownikRejestrowVAT();

private:
    void CzytajParametryRoczne();

    int m_podmiot = 0;
    int m_rok = 0;
    double m_procentKosztow = 0;
    double m_splitPayment = 0;
    QString m_kk4;
    QString m_kk490;
    QString m_kk56;
    // Declared before the module: it works on them and must go first.
    TWykazWyrazen m_wykazWyrazen;
    TWykazWyrazen m_wykazKont;
    TWykazWyrazen m_wykazSald;
    TWykazWyrazen m_wykazRejestrow;
    TWykazWyrazen m_wykazFCZ;
    TWykazWyrazen m_wykazNCZ;
    std::unique_ptr<TPlanKont> m_planKont;
    std::unique_ptr<IWyrazenia> m_wyrazenia;
};
