#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPalette>

class TKvnComboBox;
class TKvnEdit;
class TdmDokumentyMagazynowe;

// What the stock-document look-up is opened on: the caller's stock-document module, the register
// dictionary (key=name lines, read at the first opening), the year and month and the register to
// select (empty: kept), whether the register is fixed, the firm whose documents are listed (0 all),
// the sending store (above 0: only its accepted issue transfers to this store not taken yet), and
// whether errors of the caller's choice are shown and the window stays open.
struct TKontekstWyboruDokumentuApteczki {
    static constexpr const char* Opis = "moduł dokumentów magazynowych i warunki wyboru";
    TdmDokumentyMagazynowe* Dokumenty = nullptr;
    QString Rejestry;
    QString Rok;
    QString Miesiac;
    QString Rejestr;
    bool RejestrStaly = false;
    int Firma = 0;
    int Wysylajacy = 0;
    bool PokazBledy = false;
    // Arguments 0 the dictionary, 1 year, 2 month, 3 the register, 4 fixed, 5 the firm, 6 the
    // sending store, 7 errors shown; the parameter object the stock-document module.
    static TKontekstWyboruDokumentuApteczki ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The stock-document look-up of the ward pharmacy ("Wybór dokumentu") over the document list of
// the context's stock-document module.
class TskDokumentyMagazynowe : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskDokumentyMagazynowe(QWidget* parent = nullptr);
    ~TskDokumentyMagazynowe() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TKvnOpenDataObject& Warunki() { return FWarunki; }
    int MagazynWysylajacy() const { return FWysylajacy; }
    // Moves to the first listed document whose number starts with the text, in any letter case;
    // false (the text red) when none does.
    bool SzukajNumeru(const QString& ATekst);

    TKvnComboBox* Rejestr = nullptr;
    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnEdit* Numer = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);

    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TKvnOpenDataObject FWarunki;
    QPalette FKolorNumeru;
    int FWysylajacy = 0;
    bool FPokazBledy = false;
    bool FInstalacja = false;
};
