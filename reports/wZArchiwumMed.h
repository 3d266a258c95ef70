#pragma once

#include "reports/KontekstPacjentaZOpisem.h"
#include "reports/dArchiwum.h"
#include "reports/tmpKvnWorkForm.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class TKvnComboBox;
class TKvnSqlQuery;

// Restores stays admitted in a range of years, with all their medical data, from the archive
// database into the main database; stays the main database has already are skipped. Opened by
// the patient window for one patient (TKontekstPacjentaZOpisem) or, without a patient, for the
// whole installation. The database
// administrator restoring one patient may also remove the restored stays from the archive.
//
// Each stay is restored in a main-database transaction of its own. Its removal from the archive
// runs only after that transaction committed, as one archive transaction; when it fails, the
// stay keeps its archive date in the main database, a remark says so and the run ends.
class TwrkZArchiwumMed : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TwrkZArchiwumMed(QWidget* parent = nullptr);
    ~TwrkZArchiwumMed() override;

    void Install() override;

    TdmArchiwum& Archiwum() const { return *m_archiwum; }
    int Odczytano() const { return m_odczytano; }
    int Przywrocono() const { return m_przywrocono; }
    int Pominieto() const { return m_pominieto; }
    bool SaDaneArchiwum() const { return m_saDaneArchiwum; }
    bool UsunZArchiwumDostepne() const { return m_usunDostepne; }

    QLineEdit* AdresArchiwum = nullptr;
    QLineEdit* Dotyczy = nullptr;
    TKvnComboBox* RokOd = nullptr;
    TKvnComboBox* RokDo = nullptr;
    QLineEdit* OPobyty = nullptr;
    QLineEdit* PPobyty = nullptr;
    QLineEdit* EPominieto = nullptr;
    QCheckBox* UsunZArchiwum = nullptr;
    QLabel* LOpisBledu = nullptr;

protected:
    void BeforeWork() override;
    void DoExecute() override;
    void DoDBExecute() override;
    void AfterWork() override;

private:
    void BuildControls();
    void ZerujLiczniki();
    void PokazLiczniki();
    void PrzywrocJedenPobyt();
    void PrzywrocPobyt();
    void UsunPobytZArchiwum();
    bool UsuwacZArchiwum() const;
    static int BiezacyRok();

    TdmArchiwum* m_archiwum = nullptr;
    TKvnSqlQuery* m_qPobyty = nullptr;
    TKvnSqlQuery* m_query = nullptr;
    int m_pacjentRunu = 0;
    int m_odczytano = 0;
    int m_przywrocono = 0;
    int m_pominieto = 0;
    QDateTime m_start;
    QDate m_od;
    QDate m_do;
    int m_pacjent = 0;
    int m_pobyt = 0;
    QString m_rodzaj;
    bool m_saDaneArchiwum = false;
    bool m_usunDostepne = false;
    bool m_doUsuniecia = false;
};
