#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class QLabel;
class TKvnClientDataSet;
class TKvnDataSetProvider;

// The firm whose units are listed; in edit mode ("Edycja wykazu jednostek firmy") the list is
// kept and nothing is chosen.
struct TKontekstJednostekFirmy {
    static constexpr const char* Opis = "firma i tryb edycji";
    int Firma = 0;
    QString OpisFirmy;
    bool Edycja = false;
};

// "Wybór jednostki firmy kierującej": the units of a referring firm with their ministry codes
// (parts VII and VIII), kept in place in the grid: a new row at the end of the list, the name
// optional, both codes required. Opened on the context above.
class TskJednFirm : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskJednFirm(QWidget* parent = nullptr);
    ~TskJednFirm() override;

    // The codes of the unit of the last look-up that ended with OK; emptied when the program ends.
    static inline QString KodVII;
    static inline QString KodVIII;

    // Opens the look-up modally for the firm and frees it afterwards; true when a unit was chosen
    // (the results are emptied first).
    static bool Wybierz(QWidget* parent, int AFirma, const QString& AOpisFirmy, bool AEdycja = false);

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;
    // A pending row is saved on the way out; one that cannot be saved is dropped, the window
    // closes all the same.
    void CloseTest() override;

    TKvnClientDataSet* JednostkiFirm() const { return m_jednostki; }

    QLabel* lblFirma = nullptr;

private:
    // Posts a row being typed and writes every change the list holds.
    void ZapiszEdycje();

    TKvnClientDataSet* m_jednostki = nullptr;
    TKvnDataSetProvider* m_provider = nullptr;
    int m_firma = 0;
    bool m_edycja = false;
};
