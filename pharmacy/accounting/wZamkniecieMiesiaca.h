#pragma once

#include "reports/tmpKvnWorkForm.h"

#include <QDate>
#include <QElapsedTimer>

class QLabel;
class QWidget;
class TobjFinanse;
class TdmZamkniecieMiesiaca;

// "Zamknięcie miesiąca" of a ward pharmacy: reserves the system, the financial month and the
// store's month (dropping what the connection held), opens the closing window modally and
// releases every reservation afterwards. True when the window was closed with OK. Refused
// reservations raise "Zamknięcie miesiąca niemożliwe z powodu pracy innych".
bool ZamkniecieMiesiaca(TobjFinanse& objFinanse, QWidget* master = nullptr);

// The names the closing reserves for the store's processed month, in the form of every register
// and definitions name of that store, so that they exclude each other by the prefix rule.
QStringList ZasobyZamknieciaMiesiaca(int APodmiot, int AZaklad, int ARok, int AMiesiac);

// The side test of the closing: the debit and credit of the posting lines of the unit's accounting
// documents of the type, the year and months 0 to AMiesiac, summed by account, without the
// accounts whose synthetic account is marked off balance ("Z"); each addition rounded to 2
// places. False when there are no posting lines at all.
bool SumyStronKsiegowan(int AZaklad, int ARok, int AMiesiac, const QString& ATyp, double& AWinien,
                        double& AMa);

// What the closing window is opened on: the store's financial context and the month it closes.
struct TKontekstZamknieciaMiesiaca {
    static constexpr const char* Opis = "kontekst finansowy i zamykany miesiąc";
    TobjFinanse* Finanse = nullptr;
    int Rok = 0;
    int Miesiac = 0;
    // Arguments 0 the year, 1 the month; the parameter object the financial context.
    static TKontekstZamknieciaMiesiaca ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The closing window: tests the store's accounting documents of the year up to the month,
// approves the unapproved ones and moves the store's processed period to the next month.
class TwrkZamkniecieMiesiaca : public TkvnWorkForm {
    Q_OBJECT

public:
    explicit TwrkZamkniecieMiesiaca(QWidget* parent = nullptr);
    ~TwrkZamkniecieMiesiaca() override;

    void Install() override;

    int Rok() const { return m_rok; }
    int Miesiac() const { return m_miesiac; }
    const QDate& NaDzien() const { return m_naDzien; }
    // "E" for a clinical unit's pharmacy, "M" for any other store.
    const QString& TypDok() const { return m_typDok; }
    int Zaklad() const { return m_zaklad; }
    int Etap() const { return m_etap; }

    QLabel* LOpisMiesiaca = nullptr;

protected:
    void DoExecute() override;
    void DoDBExecute() override;

private:
    void Blad(const QString& tekst);
    void Uwagi(qint64 start);
    QString Czas() const;

    // The store's documents of the year up to the month, of its type.
    TdmZamkniecieMiesiaca* m_dm = nullptr;
    TobjFinanse* m_objFinanse = nullptr;
    int m_rok = 0;
    int m_miesiac = 0;
    QDate m_naDzien;
    QString m_typDok;
    int m_zaklad = 0;
    int m_etap = 0;
    QElapsedTimer m_start;
};
