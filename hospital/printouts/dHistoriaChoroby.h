#pragma once

#include <QString>
#include <QVariant>
#include <vector>

struct TProceduraZlecenia {
    QString Nazwa;
    QString MKPM;
};

// A picture or document stored in the documents database.
struct TZalacznikDokumentu {
    int Lp = 0;
    QString Opis;
    // Trimmed: a single letter of the kind of content.
    QString Zawartosc;
    QVariant Dane;
};

// The reads of the medical-history printout that no register module gives: the visit's
// examination entry, an order's procedures and the attachments kept in the documents database.
class TdmHistoriaChoroby {
public:
    // The examination entry (TYP and RODZAJ 'B', no procedure) of the visit; 0 when there is none.
    static int BadanieWizyty(int APacjent, int APobyt, int AZaklad, int AWizyta);
    static std::vector<TProceduraZlecenia> ProceduryZlecenia(int AZlecenie);
    // The positions of a stored document, by position.
    static std::vector<TZalacznikDokumentu> ZalacznikiDokumentu(int AKlucz);
    // The positions stored for an original entry, by position.
    static std::vector<TZalacznikDokumentu> ZalacznikiOryginalu(int AOryginal);
};
