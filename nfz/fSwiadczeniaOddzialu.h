#pragma once

#include "nfz/tmpSwiadczenia.h"

class TobjSzpitala;

// "Świadczenia pacjenta" of the ward program: the services of the stay the ward program's main
// window holds, under the ward's right for visits. A stay the ward may no longer edit is an
// archive one: nothing can be added, deleted or typed in, while the NFZ cancellation, the lock
// and the replacement of the data stay open. The stay's accommodation periods and fitness
// assessment live in the stay row. Docked in the ward program's main window.
class TfrmSwiadczeniaOddzialu : public TfrmSwiadczeniaTemplate {
    Q_OBJECT

public:
    explicit TfrmSwiadczeniaOddzialu(QWidget* parent = nullptr);

    void Install() override;
    QString PobierzZakwaterowanie() override;
    void ZapiszZakwaterowanie(const QString& ASprawnosc) override;

    TobjSzpitala* objSzpitala() const;
    // A stay of a private payer, or of none, is no NFZ stay: raises.
    void SprawdzPlatnikaNFZ();
    // The per-diem settlement of a month of the stay ("Osobodni").
    TKvnAction* actOsobodni = nullptr;

protected:
    void TestStanuWariantu() override;

private:
    QLabel* m_pesel = nullptr;
};
