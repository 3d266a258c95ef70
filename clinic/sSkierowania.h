#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class TKvnClientDataSet;

// "Wybór skierowania": the patient's earlier referrals prepared by the outpatient-visit module,
// shown over that module's referrals dataset (the window's parameter object); the pick is the
// dataset's current row.
class TskSkierowania : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSkierowania(QWidget* parent = nullptr);

    // Opens the look-up modally over the referrals and frees it afterwards; true when one was
    // chosen, the dataset standing on it.
    static bool Wybierz(QWidget* parent, TKvnClientDataSet& ASkierowania);

    void Install() override;
};
