#pragma once

#include <QDateTime>
#include <QString>

class TdmNumeryKsiag;

// The last eWUS answer of the visit: "11" insured, "OSW" the patient's statement, "OSO" a
// guardian's statement.
struct TOdpowiedzEwus {
    QString Ewus_wartosc;
    QString Ewus_numer;
    QDateTime Ewus_data_wyst;
    QString Ewus_tytul_ubezp;
    QString Ewus_osw_podst;
};

// What the stays module reads of the visit-data object that owns it (the guard object that also
// reserves the patient and stay in Zasoby). The visit-data object implements it beside its NFZ
// and signature guard.
class IDaneWizyty {
public:
    virtual ~IDaneWizyty() = default;

    // False while another workstation holds the stay; BlokujePobyt names the holder.
    virtual bool PobytDostepny() const = 0;
    virtual QString BlokujePobyt() const = 0;
    virtual TOdpowiedzEwus OdpowiedzEwus() const = 0;
    // The owner's book-number module; nullptr when it has none.
    virtual TdmNumeryKsiag* NumeryKsiag() const = 0;
};
