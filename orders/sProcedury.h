#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmProcedury;

// The procedures look-up ("Wybór procedury"): a fragment of the name, the beginning of the ICD-9
// code, of the symbol or of the NFZ code, and active or inactive procedures. The pick's key is the
// chosen procedure's; a client dataset handed as the parameter object is opened on that procedure.
class TskProcedury : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskProcedury(QWidget* parent = nullptr);
    ~TskProcedury() override;

    void OpenData(bool ARefresh) override;
    void SetResult() override;

    TdmProcedury* dmProcedury() const { return m_dmProcedury.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* eNazwa = nullptr;
    TKvnEdit* eMKPM = nullptr;
    TKvnEdit* eSymbol = nullptr;
    TKvnEdit* eKodBadaniaNFZ = nullptr;
    TKvnComboBox* cbAktywna = nullptr;

private:
    std::unique_ptr<TdmProcedury> m_dmProcedury;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
};
