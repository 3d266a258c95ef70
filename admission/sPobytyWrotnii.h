#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnCheckBox;
class TKvnDate;
class TKvnOpenDataObject;
class TdmPobyty;

// The admission room's stays look-up. Arguments: 0 the admission-room unit, 1 the mode (0 the
// day's admissions, 1 waiting for a decision, 2 waiting for admission to hospital, 3 the archive
// of one patient), 2 and 3 the patient of mode 3 and his name. Another mode, or the archive,
// reads the list anew; the same mode again only refreshes it. The pick goes to the caller's
// OnSetResult.
class TskPobytyWrotnii : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskPobytyWrotnii(QWidget* parent = nullptr);
    ~TskPobytyWrotnii() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmPobyty* dmPobyty() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    int Tryb() const { return m_tryb; }

    TKvnDate* dData = nullptr;
    TKvnCheckBox* cbWszystko = nullptr;

private:
    std::unique_ptr<TdmPobyty> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    int m_tryb = -1;
};
