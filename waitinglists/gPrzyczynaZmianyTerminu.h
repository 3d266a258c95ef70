#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>

class QDateEdit;
class QListWidget;
class QPlainTextEdit;

// "Podaj nową datę i przyczynę zmiany terminu": the new date of a waiting-list entry (never before
// today) and the reason code the NFZ rules require, '1' to '10'; the reasons 8, 9 and 10 need a
// description. After OK the three results stay in the class until the next run.
class TdlgPrzyczynaZmianyTerminu : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPrzyczynaZmianyTerminu(QWidget* parent = nullptr);

    void Install() override;
    // The reason's position in the list, 0 for code 1.
    void UstawPrzyczyne(int APozycja);
    void UstawOpis(const QString& AOpis);
    void UstawDate(const QDate& ADzien);
    void TestFormy();

    static QDate NowaData;
    static QString KodZmiany;
    static QString OpisZmiany;

    QDateEdit* NowaDataPrzyjecia = nullptr;
    QListWidget* Przyczyny = nullptr;
    QPlainTextEdit* Opis = nullptr;

protected:
    void OkExecute() override;

private:
    bool OpisWymagany() const;
};
