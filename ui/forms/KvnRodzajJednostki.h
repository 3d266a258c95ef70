#pragma once

#include <QString>

class TKvnParamList;

// The windows of a patient's visit opened for a unit of a kind ("G" clinic office, "O" ward, "Z"
// procedure room, "I" admission room; argument 0 of the window) take their rights from that
// kind's tab and describe their "only this unit" filter by it.

// Writes ZAKLADKA and TYPDOTYCZY of [USERRIGHTS] by the kind, and PRAWO "WIZYTY" for a doctor
// (the logged-in user's group "L"); any other kind leaves the tab as it is.
void PrawaRodzajuJednostki(TKvnParamList& AParams, const QString& ARodzaj);
// "Tylko z bieżącego oddziału" and the like; "Tylko z bieżącej jednostki" for any other kind.
QString TylkoZBiezacejJednostki(const QString& ARodzaj);
