#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QColor>
#include <memory>

class TdmDokumentyKsiegowe;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;

// The registers of a year the logged-in user may see, as lines key=name ordered by name: those of
// the financial entity and the register type, with AZaliczki only the advance-payment ones. Every
// user but SYSDBA sees a register only with a right on the tab REJESTRY ("REJESTR_<key>") or
// FAKTURY ("FAKTURY_<key>"), also while a financial entity is chosen.
QStringList RejestryDokumentow(int APodmiot, const QString& ATyp, int ARok, bool AZaliczki);

// The grid columns of the document look-up shown for a register type.
bool KolumnaDokumentuWidoczna(const QString& APole, const QString& ATyp);

// "Wybór dokumentu": the document list of an accounting module (its WykazDokumentow) by
// register, year and month, with a quick search by number. Opened with the module as parameter
// object and the arguments: [0] financial entity, [1] register type letter, [2] year, [3] month,
// [4] register definition key, [5] opening and closing months offered (type P), [6] year fixed,
// [7] object kind and [8] object key for corrections, [9] advance-payment registers only.
class TskDokumentyKsiegowe : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskDokumentyKsiegowe(QWidget* parent = nullptr);
    ~TskDokumentyKsiegowe() override;

    void Install() override;
    void OpenData(bool ARefresh) override;

    // Locates the first document whose number begins with the text (any letter case); the number
    // field turns red when there is none and the row stays.
    void SzukajNumeru();
    // Rebuilds the register list for the chosen year and selects its first register.
    void ZmienionoRok();

    TKvnOpenDataObject& Warunki() const { return *FOpenDataObject; }

    TKvnComboBox* Rejestr = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnComboBox* ORok = nullptr;
    TKvnEdit* Numer = nullptr;

private:
    void UstawKolumny();
    void UstawWarunki();

    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataObject;
    int FPodmiot = 0;
    QString FTyp;
    QColor FFontOrygColor;
    QString FTypDotyczyKorekt;
    int FDotyczyKorekt = 0;
    bool FWstrzymaj = false;
};
