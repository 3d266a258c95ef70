#pragma once

#include "reports/tmpKvnWorkForm.h"

#include <QDate>
#include <QHash>

class QCheckBox;
class TKvnBitBtn;
class TdmNaprawaDanych;
class TkvnForm;

// "Naprawa błędów bazy danych": checks the stock ledger's derived figures of every store against
// the rows they come from (issue links of receipt batches, what each batch has given, the stock
// records, the monthly turnover, the documents' totals) and, with the box ticked, rewrites them.
// The whole run is one transaction of the work action: its repairs are kept or lost together.
class TwrkNaprawaDanych : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TwrkNaprawaDanych(QWidget* parent = nullptr);
    ~TwrkNaprawaDanych() override;

    void KvnTestForm() override;

    // The errors found by the last run.
    int IloscBledow() const { return FIloscBledow; }
    // The day before which every dated document counts towards a stock record (today + 2000).
    QDate DzienStanu() const;

    QCheckBox* AutomatycznaNaprawa = nullptr;
    TKvnBitBtn* btnWykonaj = nullptr;

protected:
    void DoDBExecute() override;

private:
    bool Naprawa() const;
    void UstawOpisAkcji();
    void Przerwanie() const;
    void Naglowek(const char* ATytul, const char* APodtytul);
    // Test by test, in the order the ledger derives its figures.
    void WiszaceRozchody();
    void PowiazaniaRekordow();
    void PartiePrzychodow();
    void StanyMagazynowe();
    void ObrotyMiesieczne();
    void DokumentyObrotowe();
    QString OpisRekordu(int AWMagazynie);

    // The ledger's reads and rewrites, through the program's session (that of the work action).
    TdmNaprawaDanych* FdmNaprawa = nullptr;
    int FIloscBledow = 0;
    QHash<int, QString> FOpisy;
};

// "Naprawa błędów w bazie danych" of the pharmacy's main window: the window, modal.
void OtworzNaprawaDanych(TkvnForm* AMaster, QObject* AObjFinanse);
