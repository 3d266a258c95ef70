#pragma once

#include "nfz/tmpSwiadczenia.h"

// "Świadczenia pacjenta" of the admission room: the services window on the hospital-stay object,
// under the admission room's rights for visits; a stay the user may no longer change (an older
// one without the archive right) shows its services read-only.
class TfrmSwiadczeniaWrotnii : public TfrmSwiadczeniaTemplate {
    Q_OBJECT

public:
    explicit TfrmSwiadczeniaWrotnii(QWidget* parent = nullptr);

    void Install() override;

protected:
    void TestStanuWariantu() override;
};
