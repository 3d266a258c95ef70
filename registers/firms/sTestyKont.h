#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPlainTextEdit;
class QStackedWidget;
class TKvnAction;
class TKvnClientDataSet;
class TdmFirmy;

// Whose bank account checks the history shows: the firm's key, its description for the caption,
// and the firm module that reads the answers.
struct TKontekstTestowKont {
    static constexpr const char* Opis = "firma historii sprawdzeń kont i moduł firm";
    int Firma = 0;
    QString OpisFirmy;
    TdmFirmy* Firmy = nullptr;
    // Arguments 0 the firm's key, 1 its description; the parameter object the firm module.
    static TKontekstTestowKont ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Historia sprawdzeń kont bankowych": the White List requests of the context's firm, oldest first, with the
// data of the current row's answer below the grid, printable.
class TskTestyKont : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskTestyKont(QWidget* parent = nullptr);

    void Install() override;
    void KvnTestForm() override;
    // The history printed on the device: the caption, an empty line, one wrapped entry a row, each
    // followed by the accounts of its answer or the result of its account check.
    void Drukuj(QPagedPaintDevice& device);

    TKvnAction* actKomunikat = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnClientDataSet* TestyKont() const { return m_testy; }

    // The page of the taxpayer's data and the page of an account check; one of them is shown.
    QStackedWidget* Strony = nullptr;
    QLineEdit* Nazwa = nullptr;
    QLineEdit* NIP = nullptr;
    QLineEdit* Regon = nullptr;
    QLineEdit* KRS = nullptr;
    QLineEdit* StatusVat = nullptr;
    QPlainTextEdit* Reprezentanci = nullptr;
    QPlainTextEdit* Konta = nullptr;
    QLabel* WynikSprawdzenia = nullptr;

private:
    void BudujStrony();
    void PokazDane();
    bool Sprawdzenie() const;
    TdmFirmy* dmFirmy() const;

    TKvnClientDataSet* m_testy = nullptr;
    QWidget* m_stronaDanych = nullptr;
    QWidget* m_stronaSprawdzenia = nullptr;
};
