#pragma once

#include <QObject>

class TKvnClientDataSet;

// The territorial registers: communes and counties, the towns with their commune and town codes
// and the insurance institutions of the EU countries. Each dataset has its own provider on the
// session's database; the module opens none of them: the town look-up opens KodyMiast, the EU
// insurer look-up Ubezp_UE. Needs the global session module.
class TdmKodyTerytorialne : public QObject {
    Q_OBJECT

public:
    explicit TdmKodyTerytorialne(QObject* owner = nullptr);
    ~TdmKodyTerytorialne() override;

    TKvnClientDataSet* Gminy() const { return m_gminy; }
    TKvnClientDataSet* Powiaty() const { return m_powiaty; }
    // KOD_GMINY, KOD_MIASTA, MIASTO and the calculated OpisKoduTer (the commune's description).
    TKvnClientDataSet* KodyMiast() const { return m_kodyMiast; }
    TKvnClientDataSet* Ubezp_UE() const { return m_ubezpUE; }

    // Opens KodyMiast on the towns whose name holds the text (with its first letter capitalised,
    // as typed, or in capitals, and in capitals against the name in capitals), by name; every
    // town for an empty text.
    void KodyMiastOtworz(const QString& ATekst);
    // Opens Ubezp_UE on the insurers of the country, whose name (in capitals) and institution
    // code hold the texts, by country, name and town; an empty (trimmed) value does not filter.
    void Ubezp_UEOtworz(const QString& AKraj, const QString& ANazwa, const QString& AKod);

private:
    TKvnClientDataSet* m_gminy = nullptr;
    TKvnClientDataSet* m_powiaty = nullptr;
    TKvnClientDataSet* m_kodyMiast = nullptr;
    TKvnClientDataSet* m_ubezpUE = nullptr;
};
