#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

class KvnDataSet;
class QLineEdit;
class TKvnComboBox;
class TKvnEdit;
class TdmDokumentyMagazynowe;

// What the stock-document look-up is opened on: the caller's stock-document module (the window
// never frees it), the register dictionary and the store dictionary (lines code=name; each box
// starts on its first item), year, month (0 each: as the box stands), the register to preselect
// and the firm whose documents are listed.
struct TKontekstWyboruDokumentuMagazynowego {
    static constexpr const char* Opis = "rejestry, magazyny i moduł dokumentów magazynowych";
    TdmDokumentyMagazynowe* DokumentyMagazynowe = nullptr;
    QString Rejestry;
    QString Magazyny;
    int Rok = 0;
    int Miesiac = 0;
    QString Rejestr;
    int Firma = 0;
    // Arguments 0 the registers, 1 the stores, 2 year, 3 month, 4 the register, 5 the firm; the
    // parameter object the module.
    static TKontekstWyboruDokumentuMagazynowego ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The stock-document look-up ("Wybór dokumentu") over the document list of the context's module.
// Typing a number moves to the first document whose number begins with it.
class TskDokumentyDlaMagazynuTypu : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskDokumentyDlaMagazynuTypu(QWidget* parent = nullptr);
    ~TskDokumentyDlaMagazynuTypu() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TKvnOpenDataObject& Warunki() { return FWarunki; }

    TKvnComboBox* Rejestr = nullptr;
    TKvnComboBox* Magazyny = nullptr;
    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnEdit* Numer = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);
    void SzukajNumeru();

    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TKvnOpenDataObject FWarunki;
    QPalette FKolorNumeru;
    bool FInstalacja = false;
};

// The look-ups' number search: moves the list to the first document whose trimmed number
// (nr_dokum_trim) starts with the text, in any letter case, and shows the edit's text red when
// none does (the list stays where it was); an empty text finds. True when found.
bool SzukajNumeruDokumentu(KvnDataSet* AWykaz, QLineEdit& ANumer, const QPalette& AKolor,
                           const QString& ATekst);
