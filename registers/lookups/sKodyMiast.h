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

    // The town picked in a look-up opened modally and freed afterwards: its name, the town's code
    // and the commune's code. False after Cancel (the texts are then left as they were).
    static bool Wybierz(QString& AMiasto, QString& AKodMiasta, QString& AKodGminy);

    void OpenData(bool ARefresh) override;

    TdmKodyTerytorialne* dmKodyTerytorialne() const { return m_dm.get(); }

    TKvnEdit* eMiasto = nullptr;

private:
    std::unique_ptr<TdmKodyTerytorialne> m_dm;
};
