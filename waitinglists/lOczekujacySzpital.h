#pragma once

#include "waitinglists/lOczekujacyTemplate.h"

// "Lista oczejujących do szpitala": the admission room's waiting-list entries (TYP 'C' whose
// executing unit is the room), with the change of category. Rights of the admission room's
// visits (tab WROTNII, right WIZYTY).
class TlstOczekujacySzpital : public TlstOczekujacyTemplate {
    Q_OBJECT

public:
    explicit TlstOczekujacySzpital(QWidget* parent = nullptr);

    void Install() override;
    void KvnTestForm() override;
    void ZmianaKategorii();

    TKvnAction* actZmianaKategorii = nullptr;
};
