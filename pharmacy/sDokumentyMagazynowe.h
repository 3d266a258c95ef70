#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPalette>

class TKvnComboBox;
class TKvnEdit;
class TdmDokumentyMagazynowe;

// What the stock-document look-up is opened on.
struct TKontekstWyboruDokumentuApteczki {
    static constexpr const char* Opis = "moduł dokumentów magazynowych i warunki wyboru";
    // The caller's stock-document module, whose document list the look-up shows.
    TdmDokumentyMagazynowe* Dokumenty = nullptr;
    // The register dictionary (key=name lines), read at the first opening.
    QString Rejestry;
    // The period shown and the register selected; empty: kept as they are.
    QString Rok;
    QString Miesiac;
    QString Rejestr;
    // The register cannot be changed.
    bool RejestrStaly = false;
    // The firm whose documents are listed (0 all).
    int Firma = 0;
    // Above 0: only this sending store's accepted issue transfers to this store not taken yet.
    int Wysylajacy = 0;
    // Errors of the caller's choice are shown and the window stays open.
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
