#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TdmFirmy;

// The day the White List was asked for, and the firm module holding its answer and the firm row.
struct TKontekstKontBankowych {
    static constexpr const char* Opis = "dzień sprawdzenia i moduł firm";
    QDate Dzien;
    TdmFirmy* Firmy = nullptr;
    // Argument 0 the day as "dd.MM.yyyy"; the parameter object the firm module.
    static TKontekstKontBankowych ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Konta bankowe i inne dane na dzień": the White List data of the firm module's last answer
// on the context's day, from which the listed accounts or the selected one can be taken into the
// firm row. The firm is not saved here: the firm window's save does it.
class TdlgKontaBankowe : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgKontaBankowe(QWidget* parent = nullptr);

    void Install() override;

    QLineEdit* Nazwa = nullptr;
    QLineEdit* NIP = nullptr;
    QLineEdit* Regon = nullptr;
    QLineEdit* KRS = nullptr;
    QLineEdit* StatusVat = nullptr;
    QPlainTextEdit* Reprezentanci = nullptr;
    QListWidget* Konta = nullptr;
    QCheckBox* ZapamietajWykaz = nullptr;
    QCheckBox* ZapamietajKonto = nullptr;

protected:
    void OkExecute() override;

private:
    TdmFirmy* dmFirmy() const;
};
