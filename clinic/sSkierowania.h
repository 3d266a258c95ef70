#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class TKvnClientDataSet;

// The referrals the look-up shows.
struct TKontekstSkierowan {
    static constexpr const char* Opis = "skierowania pacjenta";
    TKvnClientDataSet* Skierowania = nullptr;
};

// "Wybór skierowania": the patient's earlier referrals prepared by the outpatient-visit module,
// shown over that module's referrals dataset (the context above); the pick is the dataset's
// current row.
class TskSkierowania : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSkierowania(QWidget* parent = nullptr);

    // Opens the look-up modally over the referrals and frees it afterwards; true when one was
    // chosen, the dataset standing on it.
    static bool Wybierz(QWidget* parent, TKvnClientDataSet& ASkierowania);

    void Install() override;
};
