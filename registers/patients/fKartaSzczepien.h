#pragma once

#include "registers/patients/tmpKartaPacjenta.h"

#include <QPointer>
#include <memory>

class QTabWidget;
class TKvnAction;
class TKvnDBAction;
class TKvnDBDate;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnRecordLink;
class TKvnRegisterActions;
class TdmZlecenia;
class TskProcedury;

// The patient's vaccination card ("Karta szczepień"): every patient gets one card of kind 'S' on
// the first opening; its vaccinations are orders of kind 'J' and type 'E' linked to the card by
// components of type 'SH'. The schedule is generated from the active rows of the model schedule
// (only while the card has no vaccinations), single vaccinations are added, planned ones re-dated
// or removed; a performed one stays as it is. Opened by the patients form with argument 0 = 'P'
// and its TdmPacjenci as the parameter object.
class TfrmKartaSzczepien : public TfrmKartaPacjentaTemplate {
    Q_OBJECT

public:
    explicit TfrmKartaSzczepien(QWidget* parent = nullptr);
    ~TfrmKartaSzczepien() override;

    // Opens (not modally) or brings back the card of the caller's current patient in the caller's
    // variable; the caller frees it with ReleaseForm when it closes.
    static bool Otworz(QPointer<TfrmKartaSzczepien>& okno, TdmPacjenci* ADmPacjenci);

    void Install() override;
    void KvnTestForm() override;

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    // The key of the card shown; 0 before the set-up.
    int KluczKarty() const;

    TKvnDBAction* actUtworz = nullptr;
    TKvnDBAction* actNowe = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actGridEnabled = nullptr;
    TKvnAction* actCanEditKarta = nullptr;
    TKvnAction* actCanEditZlecenie = nullptr;

    QTabWidget* PageControl = nullptr;
    TKvnDBGrid* gSzczepienia = nullptr;
    TKvnDBDate* eNaKiedy = nullptr;
    TKvnDBMemo* mUwagiZlecenia = nullptr;
    TKvnDBMemo* mUwagiRealizacji = nullptr;
    TKvnDBMemo* mUwagiKarty = nullptr;
    QPointer<TskProcedury> skProcedury;

private:
    void BudujStrony();
    void BudujAkcje();
    void OtworzSzczepienia();
    void ZmianaSzczepienia();
    void Generuj();
    // An order of the card's patient for the day and procedure with its 'SH' component.
    void NoweZlecenie(const QDateTime& naKiedy, int procedura, const QVariant& innyKlucz,
                      const QVariant& uwagi);

    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    KvnDataSource* srcSzczepienia = nullptr;
    KvnDataSource* srcZlecenia = nullptr;
    std::unique_ptr<TKvnRecordLink> m_link;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    bool FStart = false;
    int m_pacjentKarty = 0;
};
