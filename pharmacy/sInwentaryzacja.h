#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QString>

class TKvnComboBox;
class TdmInwentaryzacja;

// What the stocktaking look-up is opened on: the stocktaking module and the period it starts on.
struct TKontekstWyboruInwentaryzacji {
    static constexpr const char* Opis = "moduł inwentaryzacji i okres";
    TdmInwentaryzacja* Inwentaryzacja = nullptr;
    QString Rok;
    QString Miesiac;
    // Arguments 0 the year, 1 the month (texts); the parameter object the stocktaking module.
    static TKontekstWyboruInwentaryzacji ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór dokumentu inwentaryzacyjnego": the store's stocktaking documents of a period, over the
// context's stocktaking module. The pick's klucz, rok and miesiac go back to the caller.
class TskInwentaryzacja : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskInwentaryzacja(QWidget* parent = nullptr);
    ~TskInwentaryzacja() override;

    void Install() override;
    void OpenData(bool ARefresh) override;

    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;

private:
    TdmInwentaryzacja* FdmInwentaryzacja = nullptr;
    int FMagazyn = -1;
    bool FWstrzymaj = false;
};
