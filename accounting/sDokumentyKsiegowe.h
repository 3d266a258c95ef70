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

// What the document look-up is opened on: the module, the entity, the register type letter, year,
// month and register, the opening and closing months, the year fixed, the corrected object, and
// advance-payment registers only.
struct TKontekstWyboruDokumentuKsiegowego {
    static constexpr const char* Opis = "rejestr i moduł dokumentów księgowych";
    TdmDokumentyKsiegowe* Dokumenty = nullptr;
    int Podmiot = 0;
    QString Typ;
    int Rok = 0;
    int Miesiac = 0;
    int Rejestr = 0;
    bool BilansOtwarciaZamkniecia = false;
    bool StalyRok = false;
    QString TypDotyczyKorekt;
    int DotyczyKorekt = 0;
    bool Zaliczkowe = false;
    // Arguments 0 the financial entity, 1 the register type letter, 2 the year, 3 the month, 4 the
    // register definition key, 5 opening and closing months offered (type P), 6 the year fixed,
    // 7 the object kind and 8 the object key for corrections, 9 advance-payment registers only;
    // the parameter object the module.
    static TKontekstWyboruDokumentuKsiegowego ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór dokumentu": the document list of an accounting module (its WykazDokumentow) by
// register, year and month, with a quick search by number, on the context above.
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
