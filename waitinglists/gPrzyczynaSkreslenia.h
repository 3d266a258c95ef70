#pragma once

#include "ui/dialogs/KvnDialogs.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;

// "Przyczyna skreślenia z kolejki oczekujących": the NFZ reason of removing an entry from the
// waiting list, with the detailed reason of "Inna przyczyna" and its description. Codes are kept
// as text without leading zeros.
class TdlgPrzyczynaSkreslenia : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPrzyczynaSkreslenia(QWidget* parent = nullptr);

    void Install() override;
    void UstawPrzyczyne(int APozycja);
    void UstawSzczegoly(int APozycja);
    void UstawOpis(const QString& AOpis);
    void TestFormy();

    static QString Kod;
    static QString KodInny;
    static QString Opis;

    QListWidget* Przyczyny = nullptr;
    QGroupBox* gbInna = nullptr;
    QListWidget* PrzyczynyInne = nullptr;
    QPlainTextEdit* OpisInnej = nullptr;

protected:
    void OkExecute() override;

private:
    QString KodPrzyczyny() const;
    QString KodSzczegolow() const;
};

// Runs the dialog: after OK the code, the detailed code (the detailed list's selection whatever
// the reason) and the description; after Cancel all three empty.
void PrzyczynaSkreslenia(QString& AKodInny, QString& AOpis, QString& AKod, QWidget* AMaster = nullptr);
