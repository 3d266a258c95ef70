#pragma once

class TKvnClientDataSet;

// The rows of ZAKLADY_FIRM: the units of a referring firm with their ministry codes.
class TdmJednostkiFirm {
public:
    // Opens ADane on the firm's units, by the codes VII and VIII.
    static void OtworzJednostki(TKvnClientDataSet& ADane, int AFirma);
};
