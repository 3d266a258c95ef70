#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnCheckBox;
class TKvnDate;
class TKvnOpenDataObject;
class TdmPobyty;

// What the admission room's stays look-up is opened on: the room, the mode, and the patient of
// the archive with his name.
struct TKontekstPobytowWrotnii {
    static constexpr const char* Opis = "izba przyjęć i tryb wyboru pobytu";
    int Izba = 0;
    int Tryb = 0;
    int Pacjent = 0;
    QString NazwaPacjenta;
    // Arguments 0 to 3 in the order of the members.
    static TKontekstPobytowWrotnii ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The admission room's stays look-up. Arguments: 0 the admission-room unit, 1 the mode (0 the
// day's admissions, 1 waiting for a decision, 2 waiting for admission to hospital, 3 the archive
// of one patient), 2 and 3 the patient of mode 3 and his name. Another mode, or the archive,
// reads the list anew; the same mode again only refreshes it. The pick goes to the caller's
// OnSetResult.
class TskPobytyWrotnii : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskPobytyWrotnii(QWidget* parent = nullptr);
    ~TskPobytyWrotnii() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmPobyty* dmPobyty() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    int Tryb() const { return m_tryb; }

    TKvnDate* dData = nullptr;
    TKvnCheckBox* cbWszystko = nullptr;

private:
    std::unique_ptr<TdmPobyty> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    int m_tryb = -1;
};
