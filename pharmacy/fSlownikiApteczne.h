#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <memory>

class QTabWidget;
class TKvnBitBtn;
class TKvnDBAction;
class TKvnAction;
class TKvnDBGrid;
class TKvnRegisterActions;
class TKvnMemoFileDataSet;
class TdmZmienneSystemu;

// "Słowniki apteczne": the units of measure of drugs, the packages and the kinds of drugs every
// workstation's product cards and printouts read, three sections of the system dictionaries
// edited as small tables. Opened only under the exclusive system reservation (OtworzSlownikiApteczne).
class TfrmSlownikiApteczne : public TkvnForm {
    Q_OBJECT

public:
    explicit TfrmSlownikiApteczne(QWidget* parent = nullptr);
    ~TfrmSlownikiApteczne() override;

    void Install() override;
    void CloseTest() override;
    void KvnTestForm() override;

    TdmZmienneSystemu* dmZmienneSystemu() const { return FdmZmienneSystemu.get(); }
    // The tables in the order of their tabs: units of measure, packages, kinds of drugs.
    TKvnMemoFileDataSet* Slownik(int AIndeks) const { return FSlowniki[AIndeks]; }
    TKvnDBGrid* Siatka(int AIndeks) const { return FSiatki[AIndeks]; }
    // The sections of the three tables.
    static const QStringList& Sekcje();

    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    QTabWidget* Strony = nullptr;
    TKvnBitBtn* btnZapisz = nullptr;
    TKvnBitBtn* btnAnuluj = nullptr;

private:
    // Every table being edited posts its row.
    void ZatwierdzWiersze();

    std::unique_ptr<TdmZmienneSystemu> FdmZmienneSystemu;
    std::unique_ptr<TKvnRegisterActions> FKomendy;
    TKvnMemoFileDataSet* FSlowniki[3] = {};
    TKvnDBGrid* FSiatki[3] = {};
};

// "Pozostałe słowniki apteczne": the window under the reservation "SYSTEM=1" of this connection,
// which is let go again afterwards; the other reservations of the connection stay as they are.
void OtworzSlownikiApteczne();
