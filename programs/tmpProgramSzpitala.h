#pragma once

#include "reports/notifications/KvnOdbiorSms.h"
#include "ui/shell/KvnProg.h"

#include <QDate>
#include <QPointer>
#include <functional>
#include <memory>

class QCloseEvent;
class QLabel;
class TobjSzpitala;
class TfrmFaktury;
class TfrmRozliczaniePacjenta;

// The main window of a program that works over a hospital stay (the ward, the nurse station, the
// admission room): the stay object, the "EDYCJA" label that brings the edited window forward, the
// status bar's three panels, and the logout, the end of work and the close refused while something
// is edited.
class TprgSzpitalaTemplate : public TkvnProg {
    Q_OBJECT

public:
    // A patient account's new patient is made in the register's patient window; a program with
    // a person window of its own puts that one in its place.
    TprgSzpitalaTemplate(const QStringList& arguments, const QString& designCaption,
                         QWidget* parent = nullptr);
    ~TprgSzpitalaTemplate() override;

    // The form-state test of the main window's actions, the docked windows and the status bar.
    virtual void TestujStany() = 0;
    // The program's logout, refused while something is edited.
    virtual void Wylogowanie() = 0;

    // The settlement window while it is open.
    TfrmRozliczaniePacjenta* RozliczeniePacjenta() const;

    // One second of the program's own timer: the received SMS are fetched when due (the number
    // stored).
    int OdbiorSms();
    const TKvnOdbiorSms& OdbiorcaSms() const { return m_odbiorSms; }

    QLabel* LEdycja = nullptr;
    QLabel* StatusPanel[3] = {nullptr, nullptr, nullptr};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // "Wyloguj" runs Wylogowanie and "Koniec" ends the work only with nothing edited.
    void WylogowanieBezEdycji();
    // Raises "Najpierw proszę zakończyć lub anulować edycję" while something is edited.
    void BezEdycji();
    // False, with the close ignored and the user told why, while something is edited.
    bool ZamkniecieBezEdycji(QCloseEvent* event);
    // The status bar of the open stay: its signatures, the NFZ text ANfz gives of it and who holds
    // the visit; empty panels without a stay.
    void StanPobytuNaPasku(const std::function<QString(TobjSzpitala&)>& ANfz);

    // "Fakturowanie": the invoicing window over the stay's finances, owned by the main window,
    // with the stay's day (today without a stay), the patient, the stay's referring firm and the
    // unit's invoice register.
    // A visible settlement window is closed first.
    void OtworzFakturowanie(QPointer<TfrmFaktury>& AOkno, int AZaklad);
    // "Rozliczenie finansowe pacjenta": nothing while the settlement window shows; else a visible
    // invoicing window AFaktury is closed and the settlement window opens (released when it
    // closes) with the day, the patient, the stay's referring firm and the unit's invoice register.
    void OtworzRozliczeniePacjenta(QPointer<TfrmFaktury>& AFaktury, int AZaklad, const QDate& ADzien);
    // The day of the stay's registration, today without a stay.
    QDate DzienPobytu() const;

    QPointer<TfrmRozliczaniePacjenta> FRozliczeniePacjenta;

    std::unique_ptr<TobjSzpitala> FobjSzpitala;

private:
    TKvnOdbiorSms m_odbiorSms;
};
