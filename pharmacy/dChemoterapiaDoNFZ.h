#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the chemotherapy drugs' message to NFZ (FZX) reads of a stock receipt and its supplier,
// and the marks its sending leaves on the document. Texts come trimmed; the marking runs in the
// caller's transaction, beside the message's register row.
class TdmChemoterapiaDoNFZ {
public:
    // The stock document: what the dialog shows of it and where it stands with NFZ.
    struct TDokument {
        QString TypDokum;
        QString NrDokum;
        QString Faktura;
        QDateTime DataWyst;
        int KomNfz = 0;
        QString UsuniecieNfz;
        int WersjaNfz = 0;
        int Firma = 0;
        QString Korekta;
        int OrygKlucz = 0;
    };
    // None when there is no such document.
    static std::optional<TDokument> Dokument(int ADokument);

    // The supplier as the message names it; none when there is no such firm.
    struct TSprzedawca {
        QString Nip;
        QString Nazwa1, Nazwa2, Nazwa3;
        QString Kraj, KodPocztowy, Miejscowosc, Ulica, Dom, Lokal, Teryt;
    };
    static std::optional<TSprzedawca> Sprzedawca(int AFirma);

    // The document's lines in their order, with the product each stock record holds.
    struct TPozycja {
        int Pozycja = 0;
        double IloscOpak = 0;
        double CenaOpak = 0;
        double Ilosc = 0;
        double Wartosc = 0;
        // A chemotherapy product of a line not marked as outside NFZ.
        bool Zgloszona = false;
        int KodNfz = 0;
        double Dawka = 0;
        QString KodKreskowy;
        QString NazwaHandlowa;
        double IloscJMiary = 0;
        double IloscWOpak = 0;
        // A receipt of an imported drug.
        bool Import = false;
    };
    static QList<TPozycja> Pozycje(int ADokument);

    // The highest number of the register's messages of the type, 0 for none.
    static qint64 OstatniNumerKomunikatu(const QString& ATyp);
    // The file an FZX message of the number was saved to; none when there is none.
    static std::optional<QString> PlikKomunikatu(qint64 ANumer);

    // The document is marked with the message's number and version, and as withdrawn or not.
    static void OznaczWyslanie(int ADokument, qint64 ANumer, int AWersja, bool AWycofanie);
};
