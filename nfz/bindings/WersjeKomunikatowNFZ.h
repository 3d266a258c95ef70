#pragma once

#include <QDate>
#include <QString>

// The schema versions of the NFZ messages that change with the settlement period or the date,
// and the text form the FAKT document is finished to.
namespace WersjeKomunikatowNFZ {

// The REF bill: "2.2" for a settlement year before 2013, "2.3" from 2013 on (the tree is the
// same for both).
QString WersjaRachunkuRef(int ARokRozliczenia);

// The FAKT document: "2.0" before 1 October 2014, "2.1" from that day on.
QString WersjaFaktury(const QDate& ADzien);
// Its default namespace: the NFZ namespace base ([NFZ] DomenaNFZ) followed by the path of the
// version of that day.
QString NamespaceFaktury(const QString& ADomenaNFZ, const QDate& ADzien);

// The serialised FAKT document as it is saved: no empty default-namespace declaration (with the
// blank after it, where there is one), so that every element lies in the root's namespace, and
// the encoding "UTF-8" named in the XML declaration.
QString WykonczTekstFaktury(QString ATekst);

} // namespace WersjeKomunikatowNFZ
