#pragma once

#include "ui/forms/tmpKvnListForm.h"

class KvnDataSource;
class QLabel;
class QPagedPaintDevice;
class TdmSVorn;
class TKvnComboBox;
class TKvnDate;
class TKvnDBEdit;
class TKvnDBMemo;
class TKvnRadioGroup;

// The system messages addressed to the program, the user, the user's group and unit: by period,
// task and read state, with the text of the current one, which may be marked read, saved to a
// file or printed.
class TfrmOdebraneKomunikaty : public TkvnListForm {
    Q_OBJECT

public:
    explicit TfrmOdebraneKomunikaty(QWidget* parent = nullptr);
    ~TfrmOdebraneKomunikaty() override;

    TdmSVorn* dmSVorn() const { return m_dmSVorn; }

    QWidget* NTresc = nullptr;
    TKvnDBMemo* Tresc = nullptr;
    TKvnDBEdit* Tytul = nullptr;
    TKvnDBEdit* Utworzony = nullptr;
    TKvnComboBox* Zadanie = nullptr;
    TKvnDate* DataOd = nullptr;
    TKvnDate* DataDo = nullptr;
    TKvnRadioGroup* Zakres = nullptr;
    QLabel* lblUwaga = nullptr;

    TKvnDBAction* actOdczytany = nullptr;
    TKvnAction* actZapiszDoPliku = nullptr;
    TKvnAction* actDrukuj = nullptr;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    void ZapiszDoPliku();
    // The file's name is asked for; an existing file is overwritten only after a "yes".
    void ZapiszDoPliku(const QString& fileName);
    // Asks, then prints on the default printer.
    void DrukujExecute();
    // The printout of the text on the given device.
    void Drukuj(QPagedPaintDevice& device);
    // The lines of the current message's text.
    QStringList LinieTresci() const;
    // Whether a typed or saved condition stays one condition inside the brackets it is put in:
    // its brackets balance outside quoted text, and it holds no comment and no statement end.
    static bool JedenWarunek(const QString& warunek);

private:
    void BuildWindow();
    void BuildActions();
    void ZaznaczOdczytany();

    TdmSVorn* m_dmSVorn = nullptr;
    KvnDataSource* m_source = nullptr;
};

// Opens a new received-messages window (non-modal, freed when closed) under the master window.
TfrmOdebraneKomunikaty* OtworzOdebraneKomunikaty(TkvnForm* masterForm = nullptr);
