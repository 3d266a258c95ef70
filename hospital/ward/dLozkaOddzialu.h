#pragma once

class TKvnSqlQuery;

// The beds a ward's bed look-up lists.
class TdmLozkaOddzialu {
public:
    // Opens AQuery on the beds of the ward: those of its rooms that have no unit of their own or
    // the room's, those given to the ward in any room, and those of no unit in rooms of no unit,
    // with the room's building, the patient lying in the bed and the patient's open stay on a
    // ward; by building, room and bed number.
    static void OtworzLozka(TKvnSqlQuery& AQuery, int AOddzial);
};
