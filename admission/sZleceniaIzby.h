#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QDate>
#include <memory>

class TKvnDate;
class TKvnOpenDataObject;
class TdmZlecenia;

// What the admission room's orders are opened on: the room and the working date (none: the
// window's day stays).
struct TKontekstZlecenIzby {
    static constexpr const char* Opis = "izba przyjęć i dzień roboczy zleceń";
    int Izba = 0;
    QDate DzienRoboczy;
    // Arguments 0 the room, 1 the serial day number of the working date (0 none).
    static TKontekstZlecenIzby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Zlecenia z gabinetu lekarskiego": the orders that doctors' offices sent to the admission room
// for a day. Arguments: 0 the admission-room unit, 1 the serial day number of the working date.
// Orders of a day after the server's today are shown but cannot be taken. The pick goes to the
// caller's OnSetResult.
class TskZleceniaIzby : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskZleceniaIzby(QWidget* parent = nullptr);
    ~TskZleceniaIzby() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmZlecenia* dmZlecenia() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnDate* dNaKiedy = nullptr;

private:
    std::unique_ptr<TdmZlecenia> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    // The server's day when the window was made.
    QDate m_dzis;
};
