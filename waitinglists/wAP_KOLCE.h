#pragma once

#include "reports/tmpKvnWorkForm.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TKvnDate;
class TKvnRadioGroup;
class TdmAP_KOLCE;
class TdmPacjenci;
class TdmZlecenia;
class TobjDaneWizyty;

// The visit context the job runs in.
struct TKontekstWysylkiKolejek {
    static constexpr const char* Opis = "dane wizyty";
    // The parameter object the visit context.
    static TKontekstWysylkiKolejek ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);

    TobjDaneWizyty* Wizyta = nullptr;
};

// "Grupwe wysyłanie danych do kolejek centralnych ": for a period and optionally one unit, sends
// to AP-KOLCE the waiting entries whose state it does not know yet (executions, non-appearances,
// removals, date changes), books the entries not yet registered, or asks which of them it holds.
// The client commits each order's outcome itself and refuses an open transaction, so the job runs
// outside one. Every order handled counts; a remark line says what happened to it.
class TwrkAP_KOLCE : public TkvnWorkForm {
    Q_OBJECT

public:
    enum TZakres { zWykonane, zNiewykonane, zRezygnacje, zZmianyTerminu, zRezerwacje, zSynchronizacja };

    explicit TwrkAP_KOLCE(QWidget* parent = nullptr);
    ~TwrkAP_KOLCE() override;

    void Install() override;
    void KvnTestForm() override;
    // The checks before the run.
    void Sprawdz();
    void UstawProcedure(int AProcedura);
    // The job (also what the run button starts after its question).
    void Wykonaj();

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }

    TKvnDate* Data_od = nullptr;
    TKvnDate* Data_do = nullptr;
    QLineEdit* Zaklad = nullptr;
    TKvnRadioGroup* Zakres = nullptr;
    QLabel* LWedlug = nullptr;
    QLineEdit* Procedura = nullptr;
    QLineEdit* KodProcedury = nullptr;
    QCheckBox* BezKolejek = nullptr;
    QCheckBox* UwzgledniacSerie = nullptr;
    QCheckBox* TylkoBledy = nullptr;
    QPlainTextEdit* Uzasadnienie = nullptr;
    QToolButton *btnZaklad = nullptr, *btnProcedura = nullptr;
    int KluczZakladu = 0;
    int KluczProcedury = 0;

protected:
    void DoExecute() override;

private:
    void Postep(TdmAP_KOLCE& AKolce);
    QString RodzajObiektu() const;

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmAP_KOLCE> FdmAP_KOLCE;
    int m_zakres = 0;
};
