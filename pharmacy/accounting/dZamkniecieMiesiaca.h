#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class TdmDataBase;

// The reads and writes of a ward pharmacy's month closing over one store's accounting documents:
// those of the year, months 1 to the closed one, of the store's document type. The caller runs
// the writing ones in its transaction.
class TdmZamkniecieMiesiaca : public QObject {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmZamkniecieMiesiaca(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmZamkniecieMiesiaca() override;

    // The store's document type: "E" for a clinical unit's pharmacy (a unit of group R, I, O, B,
    // P, D, Z or T), "M" for any other store.
    QString TypDokumentowZakladu(int AZaklad);
    // The documents the closing works on.
    void UstawDokumenty(int AZaklad, int ARok, int AMiesiac, const QString& ATyp);

    // How many documents have a debit other than their credit.
    int DokumentyNiezbilansowane();
    // The side test: the debit and credit of the posting lines of the documents of months 0 to
    // the month, summed by account, without the accounts whose synthetic account is marked off
    // balance ("Z"); each addition rounded to 2 places. False when there are no posting lines.
    bool SumyStron(double& AWinien, double& AMa);
    // The numbers of the unapproved documents without posting lines, by month and number.
    QStringList DokumentyBezDekretacji();
    int DokumentyNiezatwierdzone();
    // Approves the unapproved documents by the user at the time.
    void ZatwierdzDokumenty(int AUzytkownik, const QDateTime& ACzas);
    // Moves the store's processed period to the month, through the procedure granted for it.
    void ZapiszOkresMagazynu(int ARok, int AMiesiac);

private:
    TdmDataBase& Session() const;
    // AOdZera: months from 0 instead of 1.
    QString Warunek(bool AOdZera) const;
    QVariantList Parametry() const;

    TdmDataBase* m_session = nullptr;
    int m_zaklad = 0;
    int m_rok = 0;
    int m_miesiac = 0;
    QString m_typ;
};
