#pragma once

class TKvnProgram;
class TdmDataBase;

// The portal flags of the system and of the logged-in user, read after login into the
// application object: WPortalu of the system data, and the user's WPortalu, video link and the
// general right to confirm cancellations (Ogolne.PotwierdzenieAnulowania of the person's rights).
class TKvnPortalFlags {
public:
    static void Load(TdmDataBase& dataBase, TKvnProgram& program);
};
