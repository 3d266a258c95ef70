#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnEdit;
class TdmKodyTerytorialne;

// The town look-up ("Wybór miasta"): every town of Kody_miast at creation, narrowed by a fragment
// of the town's name in any letter case. Opened modally; after OK the caller reads MIASTO,
// KOD_MIASTA and KOD_GMINY of the chosen row from SeekResultDataSet (the module's KodyMiast). It
// owns its territorial module.
class TskKodyMiast : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskKodyMiast(QWidget* parent = nullptr);
    ~TskKodyMiast() override;

    void OpenData(bool ARefresh) override;

    TdmKodyTerytorialne* dmKodyTerytorialne() const { return m_dm.get(); }

    TKvnEdit* eMiasto = nullptr;

private:
    std::unique_ptr<TdmKodyTerytorialne> m_dm;
};
