#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnCurrency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class KvnDataSet;
class KvnField;
class TKvnDataSetProvider;

// Interest on the overdue amounts of one balance: the items handed in (receivables with their due
// dates, payments with their dates) are merged with the dated rates of an interest table and
// simple interest accrues day by day on the open balance, period by period, up to an as-of date.
// Due dates on a weekend or a holiday move to the next working day. The module also edits the
// interest tables themselves (Odsetki).
class TdmOdsetki : public QObject {
    Q_OBJECT

public:
    // The description of a balance item, from its row.
    using TOpisPozycjiDoSalda = std::function<QString(KvnDataSet&)>;

    explicit TdmOdsetki(QObject* parent = nullptr);
    ~TdmOdsetki() override;

    // Opens the interest table of the three values, by date, unless it is open for them already;
    // also opens the holidays. Whether the table has rates.
    bool OdsetkiOtwarcieDoLiczenia(const QString& ATyp, const QString& ADTyp, int ADotyczy);
    // The same over the object's individual table (the database's TabelaOdsetkowa).
    bool OdsetkiOtwarcieIndywidualne(const QString& ATyp, const QString& ADTyp, int ADotyczy);
    void OtworzSwieta();

    // Fills DaneSalda from every row of ds and gives the earliest due date of its receivables
    // (none when there is no receivable). AZaplacono and AData_plat_sadu may be absent. The
    // holidays must be open.
    QDate UtworzDaneSalda(KvnDataSet& ds, KvnField& AData, KvnField& APlatne, KvnField& ANaleznosc,
                          KvnField& AZaplata, KvnField* AZaplacono, KvnField* AData_plat_sadu,
                          const TOpisPozycjiDoSalda& AOpisPozycjiDoSalda = {});
    // The interest of DaneSalda as at StanNa, accruing only after StartOd (none: from the
    // start). Mode 1 always, 2 only for a fully paid balance (up to its last event), 3 only for
    // one not fully paid. Fills DaneOdsetek and OdsetkiSalda.
    KvnCurrency KwotaOdsetek(const QDate& StanNa, int TrybLiczeniaOdsetek, const QDate& StartOd = {});
    void WyczyscDaneSalda();
    void WyczyscWynikiObliczen();

    // Every period goes into OdsetkiSalda, not only those bearing interest.
    bool PelneDaneOdsetek = false;
    // The decimal places of the total (0..2), from WINDYKACJE/ZAOKRAGLENIEODSETEK.
    int ZaokraglenieOdsetek() const { return FZaokraglenieOdsetek; }

    // The interest table now open and the holidays (Swieta of type S) by date.
    TKvnClientDataSet* Odsetki() const { return FOdsetki; }
    TKvnClientDataSet* Swieta() const { return FSwieta; }
    // A date typed into the current rate's DATA (day-month-year, as the mask takes it).
    void UstawDateOdsetek(const QString& AText);

    // Data, Platne, Naleznosc, Zaplata, Zaplacono, Wystawiono, Opis: the balance items.
    TKvnClientDataSet DaneSalda;
    // Data, Procent, Naleznosc, Zaplata, Wystawiono, Platnosc, Opis: the events by date.
    TKvnClientDataSet DaneOdsetek;
    // DataOd, DataDo, Dni, Podstawa, Procent, Odsetki, Naleznosc, Zaplata, Wystawiono, Platnosc,
    // Opis: the result periods.
    TKvnClientDataSet OdsetkiSalda;

private:
    bool OtworzTabele(const QStringList& sql, const QString& ATyp, const QString& ADTyp, int ADotyczy);
    bool Swieto(const QDate& d) const;

    TKvnDataSetProvider* FprvOdsetki = nullptr;
    TKvnClientDataSet* FOdsetki = nullptr;
    TKvnDataSetProvider* FprvSwieta = nullptr;
    TKvnClientDataSet* FSwieta = nullptr;
    QString FTyp;
    QString FDtyp;
    int FDotyczy = 0;
    bool FIndywidualne = false;
    int FZaokraglenieOdsetek = 2;
};
