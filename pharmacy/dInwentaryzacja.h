#pragma once

#include "pharmacy/ModulApteczki.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class KvnDataSet;
class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TdmDokumentyMagazynowe;

// The stocktaking documents of one store: a header with the counted day and remarks, one line a
// stock record with the counted quantity beside the book quantity, price and value at the end of
// that day. The owner sets the store object before any operation and runs the writing ones in its
// transaction (without one each runs in a transaction of its own).
class TdmInwentaryzacja : public TdmModulApteczki {
    Q_OBJECT

public:
    // session: the module the SQL runs through; nullptr for the program's global one.
    explicit TdmInwentaryzacja(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmInwentaryzacja() override;

    TKvnClientDataSet* Inwentaryzacja() const { return m_inwentaryzacja; }
    TKvnClientDataSet* WykazInwent() const { return m_wykaz; }
    TKvnClientDataSet* PozycjaInwent() const { return m_pozycje; }
    // The remarks of the header (memo field "Uwagi" of DANE).
    TKvnMemoRecordDataSet* InwentaryzacjaMemo() const { return m_memo; }
    KvnDataSource* srcInwentaryzacja() const { return m_srcInwentaryzacja; }
    KvnDataSource* srcPozycjaInwent() const { return m_srcPozycje; }

    // The header's date as it was when the header entered edit.
    QDateTime FDataInwent;

    // Closes the document; with a key above 0 opens that header and its lines by number.
    void InwentaryzacjaOtworz(int AKlucz);
    // The store's documents of the period by number.
    void WykazInwentOtworz(int ARok, int AMiesiac);
    // The stock document a stocktaking was posted in: its receipt (the surpluses) or its other
    // direction (the shortages); none before it is posted.
    struct TDokumentInwentaryzacji {
        int Klucz = 0;
        int Rok = 0;
        int Miesiac = 0;
    };
    std::optional<TDokumentInwentaryzacji> DokumentInwentaryzacji(int AInwentaryzacja, bool APrzychod);
    // The remarks (DANE) of a stock document; empty for none.
    QString DaneDokumentuMagazynowego(int ADokument);
    // Marks a stock document as the one that posts the stocktaking's differences, with its remarks.
    void DokumentRoznicOznacz(int ADokument, int AInwentaryzacja, const QString& ADane);
    void InwentaryzacjaWyczysc();
    // A new document of the period dated today within it, numbered next in the store and period.
    void InwentaryzacjaUtworz(int ARok, int AMiesiac);
    // Posts the header and applies it; a new one takes the next number of its series unless a
    // higher one was typed.
    void InwentaryzacjaZapisz();
    void InwentaryzacjaAnuluj();
    // Deletes the lines (loaded or not) and the header.
    void InwentaryzacjaUsun();
    // A new line of the open document; number 0 takes the highest stored one plus 1.
    void PozycjaInwentAppend(int APozycja);
    // Posts the line and applies it. A new line is checked and written under its stock record's
    // reservation, so two workstations cannot count one record twice on one day.
    void PozycjaInwentZapisz();
    void PozycjaInwentAnuluj();
    void PozycjaInwentUsun();

    // The book stock of the line being edited at the end of the stocktaking day: quantity and
    // value, the price from them or, without stock, from the record's last receipt before the
    // next day (0 without one).
    void PozycjaInwentPrzelicz();
    // Every line recalculated for the header's date and applied.
    void PrzeliczPozycje();
    // Adds a line for every stock record of the store not yet counted on the day that has stock
    // at its end, numbered after the highest line; ACo gets the count at every tenth line. Gives
    // the number of lines made.
    int UzupelnijStany(const std::function<void(int)>& ACo = {});
    // A saved header whose date changed since it entered edit: saves it and recalculates every
    // line; otherwise only saves.
    void ZapiszDokument();

    // The header is loaded / being edited or inserted / the current line is being edited.
    bool JestDokument() const;
    bool EdycjaDokumentu() const;
    bool EdycjaPozycji() const;
    bool JestPozycja() const;
    // Header's calculated flags.
    bool Przeksiegowany() const;
    bool Nadwyzki() const;
    bool Niedobory() const;
    // The material kind of the store object (none without one).
    QString TypMaterialu() const;

private:
    void UstawZdarzenia();
    // The highest numeric number stored in the store and period (0 without one).
    qint64 NajwyzszyNumer(int ARok, int AMiesiac);
    int NajwyzszaPozycja();
    double CenaOstatniegoPrzychodu(int AWMagazynie, const QDate& ADzien);

    TKvnClientDataSet* m_inwentaryzacja = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    TKvnMemoRecordDataSet* m_memo = nullptr;
    KvnDataSource* m_srcInwentaryzacja = nullptr;
    KvnDataSource* m_srcPozycje = nullptr;
    // The reservations of stock records are those of the stock ledger.
    std::unique_ptr<TdmDokumentyMagazynowe> m_blokady;
    // Stops the two counted-quantity rules from running each other.
    bool m_przeliczanieIlosci = false;
};
